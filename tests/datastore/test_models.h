// Model classes and helpers shared by the data-store tests: a model with a property of every
// mapped kind (and some that must not be mapped), classes carrying the markers, and a capture of
// the error log.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "datastore/base_model.h"
#include "datastore/enum_type.h"
#include "platform/system/log.h"

namespace ak::test {

// The models describe themselves through a static ModelClass that lists member pointers under
// their stored names; Class() builds it on first use and GetClass() reaches it through a base
// pointer. Color does the same for its enumerators through DescribeEnum. The exact-text tests
// depend on these lists, so renaming or reordering an entry changes the expected text.
// ErrorCapture works on the process-wide Log, from its construction to its destruction.
enum class Color : int32_t { Red = 0, Green = 1, Blue = 5 };

// The parameter has no name because its value is unused: its type alone selects this overload.
inline const DataService::EnumType& DescribeEnum(Color) {
  // Names are paired with values explicitly since the values have a gap: Blue is third in the list
  // but stands for 5.
  static const DataService::EnumType type = DataService::EnumType::Of<Color>(
      "Color", {{"Red", Color::Red}, {"Green", Color::Green}, {"Blue", Color::Blue}});
  return type;
}

// A nested model: derives from BaseModel only.
class Part : public DataService::BaseModel {
 public:
  int32_t Size = 0;
  std::string Label;

  const DataService::ModelClass& GetClass() const override { return Class(); }
  static const DataService::ModelClass& Class() {
    using DataService::MakeProperty;
    // The second template argument names the base whose properties are inherited. With BaseModel
    // there is no Id, so a Part is stored as just {"Size":3,"Label":"n"}.
    static const DataService::ModelClass type = DataService::ModelClass::Define<Part, BaseModel>(
        "Part", {MakeProperty("Size", &Part::Size), MakeProperty("Label", &Part::Label)});
    return type;
  }
};

class Everything : public DataService::Model {
 public:
  int32_t Int = 0;
  int64_t Long = 0;
  std::string Text;
  bool Flag = false;
  float Single = 0;
  double Real = 0;
  Color Tint = Color::Red;
  std::shared_ptr<Part> Nested;
  std::vector<int32_t> Ints;
  std::vector<int64_t> Longs;
  std::vector<std::string> Texts;
  std::vector<bool> Flags;
  std::vector<float> Singles;
  std::vector<double> Reals;
  std::vector<std::shared_ptr<Part>> Parts;
  // None of these is mapped.
  int16_t Small = 0;
  std::optional<int32_t> Maybe;
  std::vector<Color> Tints;
  std::map<std::string, int32_t> Table;
  std::shared_ptr<DataService::BaseModel> Anything;
  // Calculated from Int, with no field to read a value back into; the exact-text test expects no
  // entry for it.
  int32_t Computed() const { return Int * 2; }

  const DataService::ModelClass& GetClass() const override { return Class(); }
  static const DataService::ModelClass& Class() {
    using DataService::MakeProperty;
    // The members that must stay unmapped are listed too, mixed in with the others, so that
    // leaving them out is the work of the property's kind and not of this list. Small stands
    // between Flag and Single, yet the stored text goes straight from one to the other.
    static const DataService::ModelClass type = DataService::ModelClass::Define<Everything, Model>(
        "Everything", {MakeProperty("Int", &Everything::Int),
                       MakeProperty("Long", &Everything::Long),
                       MakeProperty("Text", &Everything::Text),
                       MakeProperty("Flag", &Everything::Flag),
                       MakeProperty("Small", &Everything::Small),
                       MakeProperty("Single", &Everything::Single),
                       MakeProperty("Real", &Everything::Real),
                       MakeProperty("Tint", &Everything::Tint),
                       MakeProperty("Maybe", &Everything::Maybe),
                       MakeProperty("Nested", &Everything::Nested),
                       MakeProperty("Ints", &Everything::Ints),
                       MakeProperty("Longs", &Everything::Longs),
                       MakeProperty("Texts", &Everything::Texts),
                       MakeProperty("Flags", &Everything::Flags),
                       MakeProperty("Singles", &Everything::Singles),
                       MakeProperty("Reals", &Everything::Reals),
                       MakeProperty("Tints", &Everything::Tints),
                       MakeProperty("Parts", &Everything::Parts),
                       MakeProperty("Table", &Everything::Table),
                       MakeProperty("Anything", &Everything::Anything),
                       DataService::MakeReadOnlyProperty("Computed", &Everything::Computed)});
    return type;
  }
};

// Collects the error lines written while it lives, with the console copy silenced.
class ErrorCapture {
 public:
  ErrorCapture() {
    Log::SetConsole(false);
    // The callback holds this, so the capture must stay at its address, neither copied nor moved,
    // until the destructor has unsubscribed it.
    _id = Log::Subscribe([this](LogLevel level, const std::string& text) {
      if (level == LogLevel::Error) _lines.push_back(text);
    });
  }
  ~ErrorCapture() {
    // Unsubscribing comes while _lines still exists, as the callback appends to it.
    Log::Unsubscribe(_id);
    Log::SetConsole(true);
  }
  // The reference is valid only while the capture lives; copy the lines to keep them longer.
  const std::vector<std::string>& Lines() const { return _lines; }

 private:
  int64_t _id = 0;
  std::vector<std::string> _lines;
};

// A random identifier in the 8-4-4-4-12 lowercase hexadecimal form, as the game's ids are.
inline std::string NewTestGuid() {
  // One generator per thread needs no lock. The seed differs between runs, so a test must not
  // expect a particular id.
  static thread_local std::mt19937_64 random{std::random_device{}()};
  static const char kHex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) {
    // Hyphens go in before digits 8, 12, 16 and 20, which makes 36 characters in all.
    if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
    // Each digit takes four random bits, including those a standard UUID reserves for version and
    // variant, so code that checks these would refuse most ids.
    id += kHex[random() & 0xF];
  }
  return id;
}

}  // namespace ak::test
