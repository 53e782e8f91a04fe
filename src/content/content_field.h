// ContentField: one JSON value of a content file together with the path that names it ("enemies[2]
// .hpMax"), and the typed reads the loader makes of it. Every read either returns a value that
// passed its check or throws ContentError with the file, the path and the fault in one line; there
// are no defaults, so a missing or misspelt field is never silently replaced.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "content/content_error.h"
#include "datastore/enum_type.h"
#include "definitions/enemy_kind.h"
#include "platform/core/math.h"
#include "platform/render/sprite.h"

namespace ak {

class ContentField {
 public:
  // `file` and `value` must outlive the field and every field read from it.
  ContentField(const std::string& file, const nlohmann::ordered_json& value, std::string path = "");

  const std::string& path() const { return _path; }
  const nlohmann::ordered_json& json() const { return *_value; }

  // Throws "<file>: <path>: <what>" (or "<file>: <what>" for the whole file).
  [[noreturn]] void Fail(const std::string& what) const;

  // The member `key` of this object; it must be present.
  ContentField operator[](std::string_view key) const;
  bool Has(std::string_view key) const;
  // Refuses members other than `keys`, so a misspelt optional field cannot go unnoticed. Members
  // starting with '_' ("_notes") are the authors' own and are skipped.
  void ExpectOnly(std::initializer_list<std::string_view> keys) const;

  // Every number lies within ±MaxMagnitude, so the game can multiply and add them up as floats.
  static constexpr int MaxMagnitude = 1000000;
  float Number() const;
  float PositiveNumber() const;
  float NonNegativeNumber() const;
  int Integer(int min = std::numeric_limits<int>::min(),
              int max = std::numeric_limits<int>::max()) const;
  std::string Text() const;  // a non-empty string
  // No list may hold more entries than this: the game's lists are a few dozen long.
  static constexpr size_t MaxItems = 1000;
  // The largest coin amount a content file may name (a bonus, a cost).
  static constexpr int MaxCoins = 1000000;

  // The elements of a list that must hold at least `minCount` of them and at most MaxItems;
  // `what` completes the message "must hold at least <what>" ("one level").
  std::vector<ContentField> Items(size_t minCount, std::string_view what) const;

  // [r, g, b, a], each from 0 to 1.
  Color Colour() const;
  // {"art": "enemy/goblin", "width": 120, "height": 120}: a picture by art name and pixel size.
  SpritePtr SpriteRef() const;
  // {"frames": 6, "frameDuration": 0.1}
  ClipTiming Clip() const;
  // A member name of a described enumeration, spelled exactly.
  template <DataService::DescribedEnum E>
  E Member() const {
    return static_cast<E>(MemberNumber(DataService::EnumTypeOf<E>()));
  }

 private:
  // How a value reads in a message: its kind ("a string", "a list") or its text ("-5", "\"fire\"").
  static std::string KindOf(const nlohmann::ordered_json& value);
  static std::string TextOf(const nlohmann::ordered_json& value);
  void Expect(bool isRightType, std::string_view typeText) const;
  int64_t MemberNumber(const DataService::EnumType& type) const;

  const std::string* _file;
  const nlohmann::ordered_json* _value;
  std::string _path;
};

}  // namespace ak
