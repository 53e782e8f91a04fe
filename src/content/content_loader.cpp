// ContentLoader: one reader per content file, in dependency order (stages name enemy kinds).
#include "content/content_loader.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "content/content_field.h"
#include "definitions/game_define.h"
#include "definitions/type_attack.h"
#include "platform/core/resources.h"
#include "platform/system/json_text.h"

namespace ak {

namespace {

using Json = nlohmann::ordered_json;

// One file's text, parsed. The field reads point into it, so it lives as long as they do.
struct ContentFile {
  // Fields hold the addresses of both members, so a ContentFile must not be moved or destroyed
  // while a field taken from root() is in use.
  std::string name;
  Json json;

  // The root field has an empty path, so its messages name just the file and its members start
  // their paths without a dot.
  ContentField root() const {
    ContentField field(name, json);
    if (!json.is_object()) field.Fail("must hold a JSON object");
    return field;
  }
};

ContentFile Open(const Resources& resources, const std::string& name) {
  // Asking for one byte past the limit lets the size test below tell a file of exactly 1048576
  // bytes, which is accepted, from a longer one.
  std::optional<std::string> text = resources.LoadText(name, ContentLoader::MaxFileBytes + 1);
  if (!text) throw ContentError(name + ": cannot be read from " + resources.assetsRoot());
  if (text->size() > ContentLoader::MaxFileBytes)
    throw ContentError(name + ": is larger than " + std::to_string(ContentLoader::MaxFileBytes) +
                       " bytes");
  std::string error;
  // Keys must be unique because the readers look a member up by name and would see only one of two
  // values given for it.
  std::optional<Json> json =
      ParseJsonText<Json>(*text, {.maxDepth = ContentLoader::MaxDepth, .uniqueKeys = true}, &error);
  if (!json) throw ContentError(name + ": not valid JSON: " + error);
  return ContentFile{name, std::move(*json)};
}

// Stricter than the rule for art names: '/' is refused, since the name forms a single part of the
// template path. An empty name would pass, but Text() has refused it by then.
bool IsPlainName(const std::string& name) {
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// Fills content.enemies in file order. A kind is added only once all its members have passed, and
// ReadStages later resolves its rows against this list.
void ReadEnemies(const ContentFile& file, GameContent& content) {
  ContentField root = file.root();
  root.ExpectOnly({"enemies"});
  for (const ContentField& item : root["enemies"].Items(1, "one enemy kind")) {
    item.ExpectOnly({"name", "speedMove", "hpMax", "dame", "bonus", "typeAttack", "colorGetHit",
                     "colorNormal", "sprite", "walk", "attack", "die"});
    auto kind = std::make_shared<EnemyKind>();
    ContentField name = item["name"];
    kind->name = name.Text();
    // The name is also the last part of the kind's template path, "Enemy/<name>".
    if (!IsPlainName(kind->name))
      name.Fail("must be made of lower-case letters, digits and '_', not \"" + kind->name + "\"");
    // The lookup comes before this kind is added, so a hit means that an earlier entry has the
    // same name.
    if (content.FindEnemy(kind->name)) name.Fail("\"" + kind->name + "\" names two enemy kinds");
    kind->prefab = "Enemy/" + kind->name;
    // Enemies walk towards increasing x, where the tower stands.
    kind->speedMove = item["speedMove"].PositiveNumber();
    kind->hpMax = item["hpMax"].PositiveNumber();
    // Zero damage is accepted, whereas speed and hit points must be above zero.
    kind->dame = item["dame"].NonNegativeNumber();
    kind->bonus = item["bonus"].Integer(0, ContentField::MaxCoins);
    kind->typeAttack = item["typeAttack"].Member<TypeAttack>();
    kind->colorGetHit = item["colorGetHit"].Colour();
    kind->colorNormal = item["colorNormal"].Colour();
    kind->sprite = item["sprite"].SpriteRef();
    kind->walk = item["walk"].Clip();
    kind->attack = item["attack"].Clip();
    kind->die = item["die"].Clip();
    content.enemies.push_back(std::move(kind));
  }
}

// Needs content.enemies filled, because each row names its enemy kind and is stored with the kind
// found under that name.
void ReadStages(const ContentFile& file, GameContent& content) {
  ContentField root = file.root();
  root.ExpectOnly({"hpMaxFactor1", "hpMaxFactor2", "speedMoveFactor1", "speedMoveFactor2", "path",
                   "backgrounds", "rows"});
  StageBuilderContent& stages = content.stages;
  stages.hpMaxFactor1 = root["hpMaxFactor1"].PositiveNumber();
  stages.hpMaxFactor2 = root["hpMaxFactor2"].PositiveNumber();
  stages.speedMoveFactor1 = root["speedMoveFactor1"].PositiveNumber();
  stages.speedMoveFactor2 = root["speedMoveFactor2"].PositiveNumber();

  ContentField path = root["path"];
  path.ExpectOnly({"x1", "x2", "round", "yMax"});
  stages.x1 = path["x1"].Number();
  stages.x2 = path["x2"].Number();
  stages.round = path["round"].Integer(0, 100);
  stages.yMax = path["yMax"].Number();

  for (const ContentField& item : root["backgrounds"].Items(1, "one background"))
    stages.backgrounds.push_back(item.SpriteRef());

  // The last stage a kind may enter at, one before the final stage.
  constexpr int lastEntry = GameDefine::TotalStage - 1;
  for (const ContentField& item : root["rows"].Items(1, "one row")) {
    item.ExpectOnly({"enemy", "FromStage", "Count1", "Count2", "GenTime1", "GenTime2"});
    EnemyData row;
    ContentField enemy = item["enemy"];
    std::string name = enemy.Text();
    row.Enemy = content.FindEnemy(name);
    if (!row.Enemy) {
      // Lists the kinds that do exist, so that a misspelt name can be corrected from the message
      // alone.
      std::string known;
      for (const EnemyTemplate& kind : content.enemies)
        known += (known.empty() ? "" : ", ") + kind->name;
      enemy.Fail("unknown enemy kind \"" + name + "\" (" + ContentLoader::EnemiesFile + " has " +
                 known + ")");
    }
    // The builder's fraction is 0 / 0 for a kind entering at the last stage, so such a row would
    // never spawn anything: refuse it here rather than ship a stage without it.
    ContentField from = item["FromStage"];
    // Together the two bounds match TotalStage alone, which gets a message with the reason; other
    // bad values fall through to Integer below. The integer test comes first because get would
    // throw the library's own error on a string.
    if (from.json().is_number_integer() && from.json().get<int64_t>() > lastEntry &&
        from.json().get<int64_t>() <= GameDefine::TotalStage)
      from.Fail("must be a whole number from 1 to " + std::to_string(lastEntry) + ", not " +
                from.json().dump() + ": a kind entering at the last stage never appears");
    row.FromStage = from.Integer(1, lastEntry);
    // Counts may be zero but generation times may not. The two values of a pair are checked
    // separately, so either may be the larger.
    row.Count1 = item["Count1"].Integer(0, 10000);
    row.Count2 = item["Count2"].Integer(0, 10000);
    row.GenTime1 = item["GenTime1"].PositiveNumber();
    row.GenTime2 = item["GenTime2"].PositiveNumber();
    stages.rows.push_back(row);
  }
}

// Levels keep their file order. The list needs at least one entry, and a cost of 0 is accepted.
void ReadArrows(const ContentFile& file, GameContent& content) {
  ContentField root = file.root();
  root.ExpectOnly({"speedMove", "levels"});
  content.arrowSpeed = root["speedMove"].PositiveNumber();
  for (const ContentField& item : root["levels"].Items(1, "one level")) {
    item.ExpectOnly({"Sprite", "Cost", "RequireStage"});
    ArrowData row;
    row.Sprite = item["Sprite"].SpriteRef();
    row.Cost = item["Cost"].Integer(0, ContentField::MaxCoins);
    // Runs from 0 up to and including TotalStage, unlike a row's FromStage, which starts at 1 and
    // stops one stage earlier.
    row.RequireStage = item["RequireStage"].Integer(0, GameDefine::TotalStage);
    content.arrows.push_back(row);
  }
}

// Splits each entry in two: the catalogue row goes to content.skills and the effect values to
// content.skillValues. On return each member of Skill has exactly one of each.
void ReadSkills(const ContentFile& file, GameContent& content) {
  ContentField root = file.root();
  root.ExpectOnly({"skills"});
  // Kept as a field of its own because later messages need its path, both for naming an earlier
  // row and for reporting a skill without one.
  ContentField list = root["skills"];
  std::vector<ContentField> items = list.Items(1, "one skill");
  for (size_t i = 0; i < items.size(); ++i) {
    const ContentField& item = items[i];
    item.ExpectOnly({"Type", "Name", "Cost", "Sprite", "RequireStage", "dame", "timeStopWithIce",
                     "radius", "effect"});
    SkillData row;
    ContentField type = item["Type"];
    row.Type = type.Member<Skill>();
    // Each entry adds one row, so j is also the earlier entry's index in the file: a repeat of the
    // first skill is reported as having a row already at "skills[0]". Reading the type as a string
    // cannot fail here, since Member has checked it.
    for (size_t j = 0; j < content.skills.size(); ++j)
      if (content.skills[j].Type == row.Type)
        type.Fail(type.json().get<std::string>() + " has a row already (" + list.path() + "[" +
                  std::to_string(j) + "])");
    row.Name = item["Name"].Text();
    row.Cost = item["Cost"].Integer(0, ContentField::MaxCoins);
    row.Sprite = item["Sprite"].SpriteRef();
    row.RequireStage = item["RequireStage"].Integer(0, GameDefine::TotalStage);
    SkillContent values;
    values.skill = row.Type;
    values.dame = item["dame"].NonNegativeNumber();
    // Required above zero for every skill, whatever its Type, as is the radius; only the damage
    // may be zero.
    values.timeStopWithIce = item["timeStopWithIce"].PositiveNumber();
    values.radius = item["radius"].PositiveNumber();
    values.effect = item["effect"].SpriteRef();
    // Both lists grow together, so the same index in each belongs to the same skill.
    content.skills.push_back(row);
    content.skillValues.push_back(values);
  }
  // The buttons and popups use a skill's row without testing for it.
  for (const DataService::EnumMember& member : DataService::EnumTypeOf<Skill>().Members()) {
    bool found = false;
    for (const SkillData& row : content.skills)
      found = found || static_cast<int64_t>(row.Type) == member.Number;
    // Reported against the whole list, as there is no entry to point at. With the duplicate test
    // above, this makes the rows match the enumeration one to one.
    if (!found) list.Fail("has no row for " + member.Name);
  }
}

// Reads the tower, archers, shot and field in turn; nothing here depends on the other files.
void ReadBattle(const ContentFile& file, GameContent& content) {
  ContentField root = file.root();
  root.ExpectOnly({"tower", "archers", "shot", "field"});

  ContentField tower = root["tower"];
  tower.ExpectOnly({"hpMax", "sprite", "spriteTower"});
  content.tower.hpMax = tower["hpMax"].PositiveNumber();
  content.tower.sprite = tower["sprite"].SpriteRef();
  ContentField pictures = tower["spriteTower"];
  const char* three = "three pictures (damaged, badly damaged, destroyed)";
  std::vector<ContentField> items = pictures.Items(3, three);
  // Items checks only the minimum, so without this a fourth picture would be dropped unnoticed.
  if (items.size() != 3) pictures.Fail(std::string("must hold exactly ") + three);
  // Position carries the meaning: 0 is damaged, 1 badly damaged, 2 destroyed.
  for (size_t i = 0; i < 3; ++i) content.tower.spriteTower[i] = items[i].SpriteRef();

  // The profile buys up to two extra archers, so the tower has room for three.
  for (const ContentField& item : root["archers"].Items(3, "three archers")) {
    item.ExpectOnly({"baseSpeed"});
    // Entries beyond the third are kept as well, up to the limit Items sets.
    content.archers.push_back({item["baseSpeed"].PositiveNumber()});
  }
  content.shot = root["shot"].Clip();

  ContentField field = root["field"];
  field.ExpectOnly({"genPoint", "towerX"});
  ContentField genPoint = field["genPoint"];
  genPoint.ExpectOnly({"x", "y"});
  content.field.genPoint = {genPoint["x"].Number(), genPoint["y"].Number()};
  ContentField towerX = field["towerX"];
  content.field.towerX = towerX.Number();
  // Compares two fields, so it has to wait until both are read. Equal values are refused too: with
  // genPoint.x at 5, a towerX of 5 fails.
  if (!(content.field.towerX > content.field.genPoint.x))
    towerX.Fail("must be greater than field.genPoint.x: enemies walk towards increasing x");
}

}  // namespace

// Enemies must be read before stages, whose rows look kinds up in content; the other three files
// could come in any order. Each opened file is a temporary that lives until its reader returns,
// which is as long as the fields pointing into it are used. A throw discards the partly filled
// content.
GameContent ContentLoader::Load(const std::string& assetsRoot) {
  Resources resources;
  resources.SetAssetsRoot(assetsRoot);
  GameContent content;
  ReadEnemies(Open(resources, EnemiesFile), content);
  ReadStages(Open(resources, StagesFile), content);
  ReadArrows(Open(resources, ArrowsFile), content);
  ReadSkills(Open(resources, SkillsFile), content);
  ReadBattle(Open(resources, BattleFile), content);
  return content;
}

}  // namespace ak
