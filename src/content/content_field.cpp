// ContentField's checked reads and their messages.
#include "content/content_field.h"

#include <cmath>

namespace ak {

using Json = nlohmann::ordered_json;

// Reads pass through small fields that own only their path and point at a file name and JSON value
// held elsewhere. operator[] and Items step into a member or element and lengthen the path, while
// the typed reads check the kind through Expect, then the range, and leave through Fail. Larger
// reads such as SpriteRef and Clip are built from the smaller ones, so a fault is reported at the
// deepest path that has it.
ContentField::ContentField(const std::string& file, const Json& value, std::string path)
    : _file(&file), _value(&value), _path(std::move(path)) {}

// For example "content/enemies.json: enemies[2].hpMax: is missing". It never returns, so callers
// go on to use the value after a failed test without an else.
void ContentField::Fail(const std::string& what) const {
  throw ContentError(*_file + ": " + (_path.empty() ? "" : _path + ": ") + what);
}

// A boolean reads as its value, giving "must be a number, not true"; the default covers signed,
// unsigned and floating numbers alike.
std::string ContentField::KindOf(const Json& value) {
  switch (value.type()) {
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case Json::value_t::null:
      return "null";
    default:
      return "a number";
  }
}

std::string ContentField::TextOf(const Json& value) {
  // A list or an object by its kind: a message never holds a whole value, however large.
  if (value.is_structured()) return KindOf(value);
  // With the default handler dump throws on invalid UTF-8, which would replace the ContentError
  // being built; this one substitutes the bad bytes.
  std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  constexpr size_t longest = 80;
  // The limit includes the dots: 100 bytes of text become 77 plus "...".
  if (text.size() > longest) text = text.substr(0, longest - 3) + "...";
  return text;
}

// Runs before each get, since a get of the wrong kind would throw the JSON library's own error,
// without file or path.
void ContentField::Expect(bool isRightType, std::string_view typeText) const {
  if (!isRightType) Fail("must be " + std::string(typeText) + ", not " + KindOf(*_value));
}

ContentField ContentField::operator[](std::string_view key) const {
  Expect(_value->is_object(), "an object");
  auto it = _value->find(key);
  std::string path = _path.empty() ? std::string(key) : _path + "." + std::string(key);
  // No value exists to wrap, so the parent's stands in: Fail uses only the file and the path, and
  // the path must name the absent member.
  if (it == _value->end()) ContentField(*_file, *_value, path).Fail("is missing");
  return ContentField(*_file, *it, std::move(path));
}

// Unlike operator[], answers false on a value that is not an object instead of throwing.
bool ContentField::Has(std::string_view key) const {
  return _value->is_object() && _value->contains(key);
}

void ContentField::ExpectOnly(std::initializer_list<std::string_view> keys) const {
  Expect(_value->is_object(), "an object");
  for (const auto& [key, member] : _value->items()) {
    // The empty test must come first, as front() on an empty key is undefined; an empty key then
    // counts as unknown.
    if (!key.empty() && key.front() == '_') continue;
    bool known = false;
    for (std::string_view k : keys) known = known || k == key;
    if (known) continue;
    std::string list;
    for (std::string_view k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
    ContentField(*_file, member, _path.empty() ? key : _path + "." + key)
        .Fail("unknown field (expected " + list + ")");
  }
}

float ContentField::Number() const {
  Expect(_value->is_number(), "a number");
  double number = _value->get<double>();
  // Negating <= also refuses NaN, which a plain > would let through. The test is made on the
  // double: 1000000.01 is refused although it would round to 1000000 as a float.
  if (!(std::fabs(number) <= MaxMagnitude))
    Fail("must be a number from " + std::to_string(-MaxMagnitude) + " to " +
         std::to_string(MaxMagnitude) + ", not " + TextOf(*_value));
  return static_cast<float>(number);
}

float ContentField::PositiveNumber() const {
  float number = Number();
  // Tested after narrowing, so 1e-60, which becomes 0 as a float, is refused too.
  if (!(number > 0)) Fail("must be a positive number, not " + TextOf(*_value));
  return number;
}

float ContentField::NonNegativeNumber() const {
  float number = Number();
  if (number < 0) Fail("must be zero or a positive number, not " + TextOf(*_value));
  return number;
}

int ContentField::Integer(int min, int max) const {
  Expect(_value->is_number(), "a whole number");
  // A bound left at int's own limit counts as absent and is not mentioned; Integer(1, 1000) gives
  // " from 1 to 1000".
  std::string range;
  if (min != std::numeric_limits<int>::min() && max != std::numeric_limits<int>::max())
    range = " from " + std::to_string(min) + " to " + std::to_string(max);
  else if (min != std::numeric_limits<int>::min())
    range = " of at least " + std::to_string(min);
  else if (max != std::numeric_limits<int>::max())
    range = " of at most " + std::to_string(max);
  // Goes by how the number was written: 3.0 is stored as floating point and refused, although its
  // value is whole.
  if (!_value->is_number_integer())
    Fail("must be a whole number" + range + ", not " + TextOf(*_value));
  // Compared as 64-bit values, so a large JSON integer cannot wrap into range.
  bool inRange = false;
  // An unsigned value above the int64_t maximum skips the conversion and stays out of range;
  // 18446744073709551615 would otherwise turn into -1.
  if (!_value->is_number_unsigned() ||
      _value->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
    int64_t number = _value->get<int64_t>();
    inRange = number >= min && number <= max;
  }
  if (!inRange) Fail("must be a whole number" + range + ", not " + TextOf(*_value));
  return static_cast<int>(_value->get<int64_t>());
}

std::string ContentField::Text() const {
  Expect(_value->is_string(), "a string");
  std::string text = _value->get<std::string>();
  // SpriteRef relies on this when it takes the first and last character of the name.
  if (text.empty()) Fail("must not be empty");
  return text;
}

std::vector<ContentField> ContentField::Items(size_t minCount, std::string_view what) const {
  Expect(_value->is_array(), "a list");
  if (_value->size() < minCount) Fail("must hold at least " + std::string(what));
  if (_value->size() > MaxItems)
    Fail("holds " + std::to_string(_value->size()) + " entries; at most " +
         std::to_string(MaxItems) + " are allowed");
  std::vector<ContentField> items;
  // Indexes count from 0, so the third entry of "enemies" is "enemies[2]".
  for (size_t i = 0; i < _value->size(); ++i)
    items.emplace_back(*_file, (*_value)[i], _path + "[" + std::to_string(i) + "]");
  return items;
}

Color ContentField::Colour() const {
  const char* shape = "a list of 4 numbers from 0 to 1 (red, green, blue, alpha)";
  Expect(_value->is_array(), shape);
  // Items sets only a lower bound of 4, so a list of 5 has to be refused here.
  if (_value->size() != 4) Fail(std::string("must be ") + shape + ", not " + TextOf(*_value));
  float channel[4];
  std::vector<ContentField> items = Items(4, "4 numbers");
  for (size_t i = 0; i < 4; ++i) {
    channel[i] = items[i].Number();
    if (channel[i] < 0 || channel[i] > 1)
      items[i].Fail("must be a number from 0 to 1, not " + TextOf(items[i].json()));
  }
  return {channel[0], channel[1], channel[2], channel[3]};
}

SpritePtr ContentField::SpriteRef() const {
  ExpectOnly({"art", "width", "height"});
  ContentField art = (*this)["art"];
  // "enemy/goblin" passes; "/goblin", "enemy//goblin" and "../goblin" do not, the last because '.'
  // is outside the allowed set.
  std::string name = art.Text();
  // Art names become file names under assets/art: keep them to a plain relative path.
  bool plain = name.front() != '/' && name.back() != '/' && name.find("//") == std::string::npos;
  for (char c : name)
    plain = plain && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '/');
  if (!plain)
    art.Fail("must be an art name of lower-case letters, digits, '_' and '/', not " +
             TextOf(art.json()));
  int width = (*this)["width"].Integer(1, 8192);
  int height = (*this)["height"].Integer(1, 8192);
  return Sprite::Create(std::move(name), width, height);
}

ClipTiming ContentField::Clip() const {
  ExpectOnly({"frames", "frameDuration"});
  ClipTiming clip;
  clip.frames = (*this)["frames"].Integer(1, 1000);
  clip.frameDuration = (*this)["frameDuration"].PositiveNumber();
  return clip;
}

int64_t ContentField::MemberNumber(const DataService::EnumType& type) const {
  // Gathered before the checks because both messages list the names: a 5 gives "must be one of
  // normal, magic, not a number".
  std::string names;
  for (const DataService::EnumMember& m : type.Members())
    names += (names.empty() ? "" : ", ") + m.Name;
  Expect(_value->is_string(), "one of " + names);
  const DataService::EnumMember* member = type.FindByName(_value->get<std::string>());
  if (member == nullptr) Fail("must be one of " + names + ", not " + TextOf(*_value));
  return member->Number;
}

}  // namespace ak
