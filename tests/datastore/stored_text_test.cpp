// The stored text: number forms, string escapes, enumerations, and the whole text of a model with
// every kind of property, read back to the same values.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "datastore/json_reader.h"
#include "datastore/json_writer.h"
#include "datastore/parser.h"
#include "test_models.h"

namespace ak::DataService {
namespace {

using test::Color;
using test::Everything;
using test::Part;

// Values are written with JsonWriter::Write and compared with literal text, and most are then read
// back and compared with what went in. The scalar tests wrap one value in a Dynamic; the model
// tests go through GetDict and ParseDict, so they also cover the class descriptions in
// test_models.h. The tests share no state and can run in any order. Since the expected strings are
// exact, a change in spacing, digit count, escaping or property order fails here even if the new
// text would still read back.
struct FloatCase {
  float value;
  const char* text;
};

// Seven digits are kept only if they give the same float again. 12345678 cut to seven digits is
// 1.234568E+07, which reads as 12345680, so nine digits are used. The float just above 0.1f would
// shorten to 0.1 and turn into its neighbour, hence 0.100000009.
TEST(StoredText, FloatsUseSevenDigitsOrNineWhenNeededToReadBack) {
  const FloatCase cases[] = {
      {1e-5f, "1E-05"},
      {1e-4f, "0.0001"},
      {0.00012345f, "0.00012345"},
      {0.1f, "0.1"},
      {1.5f, "1.5"},
      {-2.25f, "-2.25"},
      {100.0f, "100"},
      {0.0f, "0"},
      {1234567.0f, "1234567"},
      {1e7f, "1E+07"},  // 7 digits suffice, and exponent 7 is past digits - 1
      {1e20f, "1E+20"},
      {16777216.0f, "16777216"},  // 1.677722E+07 would read back as 16777220
      {12345678.0f, "12345678"},
      {std::nextafter(0.1f, 1.0f), "0.100000009"},
      {3.14159274f, "3.14159274"},
      {FLT_MAX, "3.40282347E+38"},
      {-0.0f, "-0"},
  };
  for (const FloatCase& c : cases) {
    std::string text = JsonWriter::Write(Dynamic(c.value));
    EXPECT_EQ(text, c.text) << "for " << c.text;
    auto back = JsonReader::Read(text);
    ASSERT_TRUE(back.has_value()) << text;
    // Parser looks values up by key, so the bare value is put in a one-entry Dict. The -1 passed
    // below occurs in no case, so getting it back can't pass for a successful read.
    Dict dict{{"v", *back}};
    float read = Parser::GetFloat(&dict, "v", -1);
    EXPECT_EQ(read, c.value) << text;
    // -0.0f == 0.0f is true, so the comparison above can't see a lost minus sign; only the sign
    // bit can.
    EXPECT_EQ(std::signbit(read), std::signbit(c.value)) << text;
  }
}

struct DoubleCase {
  double value;
  const char* text;
};

// 0.1 + 0.2 shows why fifteen digits may not do: they give 0.3, which is a different double. The
// digit count also moves the switch to exponent form: 1e15 fits in fifteen digits and its exponent
// 15 is past 14, while 1234567890123456 needs seventeen, where the limit is 16, and stays plain.
TEST(StoredText, DoublesUseFifteenDigitsOrSeventeenWhenNeededToReadBack) {
  const DoubleCase cases[] = {
      {1e-5, "1E-05"},
      {1e-4, "0.0001"},
      {0.1, "0.1"},
      {2.5, "2.5"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E+15"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1.0 / 3.0, "0.33333333333333331"},
      {1234567890123456.0, "1234567890123456"},
      {DBL_MAX, "1.7976931348623157E+308"},
      {-0.0, "-0"},
  };
  for (const DoubleCase& c : cases) {
    std::string text = JsonWriter::Write(Dynamic(c.value));
    EXPECT_EQ(text, c.text) << "for " << c.text;
    auto back = JsonReader::Read(text);
    ASSERT_TRUE(back.has_value()) << text;
    Dict dict{{"v", *back}};
    double read = Parser::GetDouble(&dict, "v", -1);
    EXPECT_EQ(read, c.value) << text;
    EXPECT_EQ(std::signbit(read), std::signbit(c.value)) << text;
  }
}

// JSON has no form for NaN or infinity, so writing either as a number would make the whole model
// unreadable.
TEST(StoredText, NonFiniteNumbersAreWrittenAsNullSoTheRestStillReads) {
  Everything model;
  model.Int = 7;
  model.Single = std::numeric_limits<float>::quiet_NaN();
  model.Real = -std::numeric_limits<double>::infinity();
  std::string text = JsonWriter::Write(model.GetDict());
  EXPECT_NE(text.find("\"Single\":null,\"Real\":null"), std::string::npos) << text;
  Everything back;
  Dict dict = Parser::GetDict(text);
  back.ParseDict(&dict);
  EXPECT_EQ(back.Int, 7);
  // A fresh model holds 0 in both fields, so 0 here means that null brought neither NaN nor
  // infinity back.
  EXPECT_EQ(back.Single, 0.0f);
  EXPECT_EQ(back.Real, 0.0);
}

TEST(StoredText, StringsAreEscapedToPureAsciiAndReadBackByteForByte) {
  struct Case {
    std::string value;
    const char* text;
  };
  // Values with control bytes are given an explicit length: without it the string would end at the
  // NUL and "nul\0in" would keep 3 bytes of its 6. The surrogate pair comes from 0x1F3F9 - 0x10000
  // = 0xF3F9: the upper bits 0x3C added to 0xD800 give d83c, the lower ten bits 0x3F9 added to
  // 0xDC00 give dff9.
  const Case cases[] = {
      {"plain", R"("plain")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"C:\\path\\", R"("C:\\path\\")"},
      {"it's", R"("it's")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {std::string("\x01\x1f\x7f", 3), R"("\u0001\u001f\u007f")"},
      {std::string("nul\0in", 6), R"("nul\u0000in")"},
      {"/<>&", R"("/<>&")"},
      {"caf\xc3\xa9", R"("caf\u00e9")"},                  // é, two bytes
      {"\xe4\xb8\xad\xe6\x96\x87", R"("\u4e2d\u6587")"},  // 中文
      {"\xef\xbf\xbf", R"("\uffff")"},
      {"\xf0\x9f\x8f\xb9", R"("\ud83c\udff9")"},  // U+1F3F9 bow and arrow: a surrogate pair
      {"'); DROP TABLE x; --", R"("'); DROP TABLE x; --")"},
  };
  for (const Case& c : cases) {
    std::string text = JsonWriter::Write(Dynamic(c.value));
    EXPECT_EQ(text, c.text);
    // A raw byte of 0x80 or more fails whether char is signed (negative, below 32) or unsigned
    // (above 126).
    for (char ch : text) EXPECT_TRUE(ch >= 32 && ch <= 126) << text;
    auto back = JsonReader::Read(text);
    ASSERT_TRUE(back && back->AsString()) << text;
    EXPECT_EQ(*back->AsString(), c.value) << text;
  }
}

// The input is split into several literals because a hex escape swallows every hex digit after it:
// \x80 directly followed by b would be read as \x80b.
TEST(StoredText, BytesThatAreNotUtf8BecomeReplacementCharactersNotUnreadableText) {
  // A lone continuation byte, a truncated sequence, an overlong form and an encoded surrogate.
  std::string bad =
      "a\x80"
      "b\xe4\xb8"
      "c\xc0\xaf"
      "d\xed\xa0\x80";
  std::string text = JsonWriter::Write(Dynamic(bad));
  // One replacement is written per bad byte, not per bad sequence: 1 + 2 + 2 + 3 = 8. Decoding
  // resumes at the very next byte, so the letters between them survive.
  EXPECT_EQ(text, R"("a\ufffdb\ufffd\ufffdc\ufffd\ufffdd\ufffd\ufffd\ufffd")");
  EXPECT_TRUE(JsonReader::Read(text).has_value());
}

TEST(StoredText, EnumerationsAreWrittenByNameOrByNumberWithoutAName) {
  EXPECT_EQ(JsonWriter::Write(Dynamic(Color::Blue)), R"("Blue")");
  // Color has no enumerator with value 3. The number is still written as a quoted string, so an
  // enumeration has the same JSON type either way.
  EXPECT_EQ(JsonWriter::Write(Dynamic(static_cast<Color>(3))), R"("3")");
}

TEST(StoredText, AModelWithEveryKindHasItsExactTextAndReadsBackTheSame) {
  Everything model;
  model.Id = "e1";
  model.Int = -12;
  model.Long = 9007199254740993;  // beyond a double's exact integers
  model.Text = "a\"b";
  model.Flag = true;
  model.Single = 0.5f;
  model.Real = 0.1 + 0.2;
  model.Tint = Color::Green;
  model.Nested = std::make_shared<Part>();
  model.Nested->Size = 3;
  model.Nested->Label = "n";
  model.Ints = {1, -2};
  model.Longs = {5000000000};
  model.Texts = {"x", ""};
  model.Flags = {true, false};
  model.Singles = {1e-5f};
  model.Reals = {1e300};
  auto part = std::make_shared<Part>();
  part->Size = 9;
  model.Parts = {part, nullptr};  // the null element is not written
  // This and the other unmapped members get values other than their defaults, so they would show
  // up in the exact text below if they were written.
  model.Small = 4;
  model.Maybe = 4;
  model.Tints = {Color::Blue};
  model.Table = {{"k", 1}};

  std::string text = JsonWriter::Write(model.GetDict());
  // Properties come in the order of the class description, with the inherited Id last.
  EXPECT_EQ(text,
            R"({"Int":-12,"Long":9007199254740993,"Text":"a\"b","Flag":true,"Single":0.5,)"
            R"("Real":0.30000000000000004,"Tint":"Green","Nested":{"Size":3,"Label":"n"},)"
            R"("Ints":[1,-2],"Longs":[5000000000],"Texts":["x",""],"Flags":[true,false],)"
            R"("Singles":[1E-05],"Reals":[1E+300],"Parts":[{"Size":9,"Label":""}],"Id":"e1"})");

  Everything back;
  back.Small = 8;  // not mapped, so reading leaves it alone
  Dict dict = Parser::GetDict(text);
  back.ParseDict(&dict);
  EXPECT_EQ(JsonWriter::Write(back.GetDict()), text);
  // A detour through double would turn 9007199254740993 into 9007199254740992.
  EXPECT_EQ(back.Long, model.Long);
  EXPECT_EQ(back.Real, model.Real);
  // Two elements went in and the null one was dropped; the assertion also guards the index below.
  ASSERT_EQ(back.Parts.size(), 1u);
  EXPECT_EQ(back.Parts[0]->Size, 9);
  EXPECT_EQ(back.Small, 8);
}

TEST(StoredText, EmptyAndNullPropertiesHaveTheirPlainForms) {
  Everything model;  // no nested model, empty lists
  // A null nested model keeps its key and is written as null, unlike a null list element, which
  // leaves no trace.
  EXPECT_EQ(JsonWriter::Write(model.GetDict()),
            R"({"Int":0,"Long":0,"Text":"","Flag":false,"Single":0,"Real":0,"Tint":"Red",)"
            R"("Nested":null,"Ints":[],"Longs":[],"Texts":[],"Flags":[],"Singles":[],)"
            R"("Reals":[],"Parts":[],"Id":""})");
}

}  // namespace
}  // namespace ak::DataService
