// Every picture the game asks for by art name has an SVG under assets/art, at the size the
// content draws it, and every SVG there is one well-formed <svg> root with a viewBox. A renamed
// sprite or a broken file fails here instead of showing up as a magenta square in a battle.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "battle/battle_layout.h"
#include "ui/ui_art.h"

namespace ak {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kAssets = AK_DEFAULT_ASSETS_DIR;
const fs::path kArt = kAssets / "art";

// The size a sprite is drawn at, in pixels; {0, 0} where the code gives none to compare.
struct Size {
  int width = 0;
  int height = 0;
};

// Where a name comes from, for the failure message.
struct Use {
  Size size;
  std::string from;
};

using ArtNames = std::map<std::string, Use>;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

Json ReadContent(const std::string& file) {
  const fs::path path = kAssets / "content" / file;
  return Json::parse(ReadFile(path), nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/false);
}

// Every {"art": ..., "width": ..., "height": ...} anywhere in a content file.
void CollectContentArt(const Json& node, const std::string& file, ArtNames& names) {
  if (node.is_object()) {
    if (node.contains("art") && node["art"].is_string()) {
      Size size{node.value("width", 0), node.value("height", 0)};
      names[node["art"].get<std::string>()] = {size, file};
    }
    for (const auto& [key, value] : node.items()) CollectContentArt(value, file, names);
  } else if (node.is_array()) {
    for (const auto& value : node) CollectContentArt(value, file, names);
  }
}

// Every art name the shipped content and the code draw. The enemies' and the archers' own
// sprite names only give the frames' prefix and size; the frames are what is drawn.
ArtNames UsedArt() {
  ArtNames names;
  for (const char* file : {"arrows.json", "battle.json", "skills.json", "stages.json"})
    CollectContentArt(ReadContent(file), file, names);

  const Json enemies = ReadContent("enemies.json");
  for (const Json& kind : enemies.at("enemies")) {
    const Json& sprite = kind.at("sprite");
    const std::string art = sprite.at("art").get<std::string>();
    const Size size{sprite.at("width").get<int>(), sprite.at("height").get<int>()};
    for (const char* clip : {"walk", "attack", "die"}) {
      const int frames = kind.at(clip).at("frames").get<int>();
      for (int n = 1; n <= frames; ++n)
        names[art + "_" + clip + "_" + std::to_string(n)] = {size, "enemies.json"};
    }
  }

  const Json battle = ReadContent("battle.json");
  const int shotFrames = battle.at("shot").at("frames").get<int>();
  for (int n = 1; n <= shotFrames; ++n)
    names[std::string(BattleLayout::ArcherArt) + "_shot_" + std::to_string(n)] = {
        {BattleLayout::ArcherPixels, BattleLayout::ArcherPixels}, "BattleLayout::ArcherArt"};

  const Json arrows = ReadContent("arrows.json");
  for (size_t level = 0; level < arrows.at("levels").size(); ++level)
    names[BattleLayout::ArrowArt + std::to_string(level)] = {
        {BattleLayout::ArrowWidthPixels, BattleLayout::ArrowHeightPixels},
        "BattleLayout::ArrowArt"};
  names[BattleLayout::HpBarArt] = {
      {BattleLayout::HpBarWidthPixels, BattleLayout::HpBarHeightPixels}, "BattleLayout::HpBarArt"};

  for (const UIArtPiece& piece : UIArt::All)
    names[piece.name] = {{piece.width, piece.height}, "UIArt"};

  // The sprites that only name a prefix are not drawn themselves.
  for (const Json& kind : enemies.at("enemies")) names.erase(kind.at("sprite").at("art"));
  return names;
}

// A small well-formedness check: one root element, tags balanced and properly nested,
// comments, declarations and attribute values skipped. Returns "" or what is wrong.
struct SvgShape {
  std::string error;
  std::string rootAttributes;
};

SvgShape CheckXml(const std::string& text) {
  SvgShape shape;
  std::vector<std::string> open;
  bool rootSeen = false;
  size_t i = 0;
  auto fail = [&](const std::string& what) {
    shape.error = what + " at byte " + std::to_string(i);
    return shape;
  };
  while (i < text.size()) {
    if (text[i] != '<') {
      if (open.empty() && !std::isspace(static_cast<unsigned char>(text[i])))
        return fail("text outside the root element");
      ++i;
      continue;
    }
    if (text.compare(i, 4, "<!--") == 0) {
      size_t end = text.find("-->", i + 4);
      if (end == std::string::npos) return fail("unclosed comment");
      i = end + 3;
      continue;
    }
    if (text.compare(i, 2, "<?") == 0 || text.compare(i, 2, "<!") == 0) {
      size_t end = text.find('>', i);
      if (end == std::string::npos) return fail("unclosed declaration");
      i = end + 1;
      continue;
    }
    // A tag: find its end, skipping quoted attribute values.
    size_t j = i + 1;
    char quote = 0;
    while (j < text.size() && (quote || text[j] != '>')) {
      if (quote) {
        if (text[j] == quote) quote = 0;
      } else if (text[j] == '"' || text[j] == '\'') {
        quote = text[j];
      }
      ++j;
    }
    if (j >= text.size()) return fail("unclosed tag");
    std::string tag = text.substr(i + 1, j - i - 1);
    const bool closing = !tag.empty() && tag[0] == '/';
    const bool selfClosing = !tag.empty() && tag.back() == '/';
    std::string body =
        closing ? tag.substr(1) : (selfClosing ? tag.substr(0, tag.size() - 1) : tag);
    size_t nameEnd = 0;
    while (nameEnd < body.size() && !std::isspace(static_cast<unsigned char>(body[nameEnd])))
      ++nameEnd;
    const std::string name = body.substr(0, nameEnd);
    if (name.empty()) return fail("a tag without a name");
    if (closing) {
      if (open.empty() || open.back() != name)
        return fail("</" + name + "> closes " +
                    (open.empty() ? "nothing" : "<" + open.back() + ">"));
      open.pop_back();
    } else {
      if (open.empty()) {
        if (rootSeen) return fail("a second root element <" + name + ">");
        if (name != "svg") return fail("the root element is <" + name + ">, not <svg>");
        rootSeen = true;
        shape.rootAttributes = body.substr(nameEnd);
      }
      if (!selfClosing) open.push_back(name);
    }
    i = j + 1;
  }
  if (!rootSeen) return fail("no <svg> element");
  if (!open.empty()) return fail("<" + open.back() + "> is never closed");
  return shape;
}

// The viewBox's width and height, or {0, 0} if there is none that reads as four numbers.
Size ViewBoxSize(const std::string& rootAttributes) {
  const std::string key = "viewBox=\"";
  size_t at = rootAttributes.find(key);
  if (at == std::string::npos) return {};
  std::istringstream numbers(rootAttributes.substr(at + key.size()));
  double x = 0, y = 0, w = 0, h = 0;
  if (!(numbers >> x >> y >> w >> h) || w <= 0 || h <= 0) return {};
  return {static_cast<int>(w + 0.5), static_cast<int>(h + 0.5)};
}

std::vector<fs::path> AllSvgFiles() {
  std::vector<fs::path> files;
  if (!fs::is_directory(kArt)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(kArt))
    if (entry.is_regular_file() && entry.path().extension() == ".svg")
      files.push_back(entry.path());
  return files;
}

TEST(ArtChecks, TheXmlCheckCatchesBrokenFiles) {
  EXPECT_EQ(CheckXml("<svg viewBox=\"0 0 1 1\"><g><rect/></g></svg>").error, "");
  EXPECT_EQ(CheckXml("<!-- a --><svg a=\"x>y\"></svg>\n").error, "");
  EXPECT_NE(CheckXml("<svg><g></svg>").error, "");
  EXPECT_NE(CheckXml("<svg><g></g>").error, "");
  EXPECT_NE(CheckXml("<svg></svg><svg></svg>").error, "");
  EXPECT_NE(CheckXml("<png></png>").error, "");
  EXPECT_NE(CheckXml("<svg><rect </svg>").error, "");
  EXPECT_NE(CheckXml("").error, "");
  EXPECT_EQ(ViewBoxSize(" viewBox=\"0 0 110 130\"").width, 110);
  EXPECT_EQ(ViewBoxSize(" viewBox=\"0 0 110 130\"").height, 130);
  EXPECT_EQ(ViewBoxSize(" width=\"3\"").width, 0);
}

TEST(Art, TheGameNamesTheExpectedPictures) {
  const ArtNames names = UsedArt();
  // A spot check that the list is built from the right places: a background, a tower state,
  // enemy frames of each clip, the archer's last shot frame, the top arrow, the skill art.
  for (const char* name :
       {"background/meadow", "tower/destroyed", "enemy/goblin_walk_1", "enemy/giant_attack_10",
        "enemy/wolf_die_5", "archer/archer_shot_6", "arrow/arrow_7", "ui/arrow_7",
        "ui/skill_lighting", "effect/ice", "enemy/hp_bar", "ui/switch_on"})
    EXPECT_TRUE(names.count(name)) << name;
  EXPECT_FALSE(names.count("enemy/goblin"));
}

TEST(Art, EveryNamedPictureHasAnSvgAtItsDrawnSize) {
  for (const auto& [name, use] : UsedArt()) {
    const fs::path file = kArt / (name + ".svg");
    if (!fs::is_regular_file(file)) {
      ADD_FAILURE() << "no picture for '" << name << "' (named by " << use.from << "): " << file;
      continue;
    }
    if (use.size.width <= 0 || use.size.height <= 0) continue;
    const SvgShape shape = CheckXml(ReadFile(file));
    const Size box = ViewBoxSize(shape.rootAttributes);
    // The viewBox keeps the drawn aspect ratio, so the picture is not squashed.
    EXPECT_EQ(static_cast<long>(box.width) * use.size.height,
              static_cast<long>(box.height) * use.size.width)
        << name << ".svg has a viewBox of " << box.width << "x" << box.height << " but is drawn at "
        << use.size.width << "x" << use.size.height;
  }
}

TEST(Art, EverySvgIsOneWellFormedSvgWithAViewBox) {
  const std::vector<fs::path> files = AllSvgFiles();
  ASSERT_FALSE(files.empty()) << "no art under " << kArt;
  for (const fs::path& file : files) {
    const std::string text = ReadFile(file);
    size_t start = text.find_first_not_of(" \t\r\n");
    EXPECT_EQ(text.compare(start == std::string::npos ? 0 : start, 4, "<svg"), 0)
        << file << " does not start with <svg";
    const SvgShape shape = CheckXml(text);
    EXPECT_EQ(shape.error, "") << file;
    const Size box = ViewBoxSize(shape.rootAttributes);
    EXPECT_GT(box.width, 0) << file << " has no usable viewBox";
    EXPECT_GT(box.height, 0) << file << " has no usable viewBox";
    // Pictures are rasterised at run time; keep each one small.
    EXPECT_LT(text.size(), 24u * 1024u) << file << " is " << text.size() << " bytes";
  }
}

}  // namespace
}  // namespace ak
