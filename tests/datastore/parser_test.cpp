// Parser: every getter reads through the value's text form. The JSON reader's number types and
// member order, and the list getters' handling of bad elements.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "datastore/json_reader.h"
#include "datastore/parser.h"
#include "test_models.h"

namespace ak::DataService {
namespace {

using test::Color;
using test::ErrorCapture;
using test::Part;

// Small dictionaries are searched in place and bigger ones through an index; both must behave
// alike, and a text with a repeated member keeps the later value in the first one's place.
TEST(Dict, FindsReplacesAndRefusesRepeatsAtEverySize) {
  // Each size must be at least 2, since the checks below rely on k1 being the second member.
  for (int size : {3, 15, 16, 17, 40}) {
    SCOPED_TRACE(size);
    Dict dict;
    std::string json = "{";
    for (int i = 0; i < size; ++i) {
      dict.Add("k" + std::to_string(i), i);
      json += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    }
    // Every loop step leaves a trailing comma, so this repeat of k1 completes the object. The text
    // then has size + 1 members, but the Dict read from it must count only size.
    json += "\"k1\":\"again\"}";
    for (int i = 0; i < size; ++i) {
      const Dynamic* member = dict.Find("k" + std::to_string(i));
      ASSERT_NE(member, nullptr);
      EXPECT_EQ(*member->AsInt(), i);
    }
    EXPECT_EQ(dict.Find("k" + std::to_string(size)), nullptr);
    // Add refuses a key that is already there, while Set below replaces its value and keeps its
    // position.
    EXPECT_THROW(dict.Add("k0", 1), std::invalid_argument);
    dict.Set("k1", "again");
    dict.Set("new", true);
    // Only "new" adds a member, as k1 was already present: 3 members become 4, with k1 still
    // second and "new" last.
    ASSERT_EQ(dict.Count(), static_cast<size_t>(size) + 1);
    EXPECT_EQ((dict.begin() + 1)->first, "k1");
    EXPECT_EQ((dict.end() - 1)->first, "new");
    EXPECT_TRUE(dict.Contains("new"));

    Dict read = Parser::GetDict(json);
    ASSERT_EQ(read.Count(), static_cast<size_t>(size));
    EXPECT_EQ((read.begin() + 1)->first, "k1");
    EXPECT_EQ(*read.Find("k1")->AsString(), "again");
  }
}

TEST(Parser, ScalarGettersGoThroughTheTextForm) {
  // Each row gives one JSON value and what every getter makes of it. 2147483648 is one too many
  // for an int32_t, so GetInt falls back to -1 while GetLong returns it. The number 12.0 has the
  // text "12" and so reads as an integer, whereas the text "1e3" reads only as a double.
  struct Case {
    const char* member;  // the JSON of the member's value; null for a missing member
    int32_t asInt;
    int64_t asLong;
    bool asBool;
    double asDouble;
    const char* asString;
  };
  // Defaults: -1, -1, false, -1, "def".
  const Case cases[] = {
      {"12", 12, 12, false, 12, "12"},
      {"2.5", -1, -1, false, 2.5, "2.5"},
      {"12.0", 12, 12, false, 12, "12"},
      {R"("12")", 12, 12, false, 12, "12"},
      {R"(" -7 ")", -7, -7, false, -7, " -7 "},
      {R"("+3")", 3, 3, false, 3, "+3"},
      {R"("1e3")", -1, -1, false, 1000, "1e3"},
      {"2147483648", -1, 2147483648, false, 2147483648.0, "2147483648"},
      {"-9223372036854775808", -1, INT64_MIN, false, -9223372036854775808.0,
       "-9223372036854775808"},
      {"true", -1, -1, true, -1, "True"},
      {R"(" FALSE ")", -1, -1, false, -1, " FALSE "},
      {R"(" True")", -1, -1, true, -1, " True"},
      {R"("yes")", -1, -1, false, -1, "yes"},
      {R"("")", -1, -1, false, -1, ""},
      {"null", -1, -1, false, -1, "def"},
      {"[1]", -1, -1, false, -1, "[1]"},
      {R"({"a":1})", -1, -1, false, -1, R"({"a":1})"},
      {nullptr, -1, -1, false, -1, "def"},
  };
  for (const Case& c : cases) {
    // A null member stands for an absent key and gives "{}"; the JSON text null is a different row
    // that gives {"k":null}. Both read as the default.
    std::string json = c.member ? std::string(R"({"k":)") + c.member + "}" : "{}";
    Dict dict = Parser::GetDict(json);
    SCOPED_TRACE(json);
    EXPECT_EQ(Parser::GetInt(&dict, "k", -1), c.asInt);
    EXPECT_EQ(Parser::GetLong(&dict, "k", -1), c.asLong);
    EXPECT_EQ(Parser::GetBool(&dict, "k", false), c.asBool);
    EXPECT_EQ(Parser::GetDouble(&dict, "k", -1), c.asDouble);
    EXPECT_EQ(Parser::GetString(&dict, "k", "def"), c.asString);
  }
  // A null dictionary behaves like one without the key: the caller's default comes back.
  EXPECT_EQ(Parser::GetInt(nullptr, "k", 4), 4);
  EXPECT_EQ(Parser::GetString(nullptr, "k", "d"), "d");
}

TEST(Parser, FloatsReadFromDoublesAndTextKeepTheirValue) {
  Dict dict{{"d", 0.1}, {"s", "3.25"}, {"big", "1e39"}, {"tiny", "1e-50"}, {"f", 0.1f}};
  EXPECT_EQ(Parser::GetFloat(&dict, "d", -1), 0.1f);
  EXPECT_EQ(Parser::GetFloat(&dict, "s", -1), 3.25f);
  EXPECT_EQ(Parser::GetFloat(&dict, "big", -1), -1);  // beyond a float
  EXPECT_EQ(Parser::GetFloat(&dict, "tiny", -1), 0);  // too small reads as zero
  // Widening 0.1f directly would give about 0.10000000149, which is not equal to 0.1. The
  // comparison holds only because the value passes through the text "0.1".
  EXPECT_EQ(Parser::GetDouble(&dict, "f", -1), 0.1);  // a float's text is its short form
}

TEST(Parser, EnumerationsByExactNameOrByNumber) {
  struct Case {
    // Held as a Dynamic and not as JSON text, so that a row can also hold an int64_t or an
    // enumeration value directly.
    Dynamic member;
    Color expected;
  };
  const Case cases[] = {
      {"Blue", Color::Blue},
      {"blue", Color::Red},  // letter case matters; the zero value otherwise
      {"BLUE", Color::Red},
      {"5", Color::Blue},
      {int64_t{1}, Color::Green},
      {" 1 ", Color::Green},
      {"3", static_cast<Color>(3)},  // a number without a member is still that value
      {"99999999999", Color::Red},   // does not fit the enumeration's type
      {"", Color::Red},
      {"Blue,Green", Color::Red},
      {nullptr, Color::Red},
      {Color::Green, Color::Green},
  };
  for (const Case& c : cases) {
    Dict dict{{"k", c.member}};
    // The member's text form is added to the message, since the rows have no name to tell which
    // one failed.
    EXPECT_EQ(Parser::GetEnum<Color>(&dict, "k"), c.expected) << Parser::TextOf(c.member);
  }
  EXPECT_EQ(Parser::ParseEnum<Color>("Green"), Color::Green);
  EXPECT_EQ(Parser::GetEnum<Color>(nullptr, "k"), Color::Red);
}

TEST(Parser, NumericListsKeepTheirLengthAndLogEachBadElement) {
  // Set up before the getters run, because the lines checked at the end are logged by those calls.
  ErrorCapture errors;
  Dict dict = Parser::GetDict(R"({"ints":[1,"x",3,2.5],"bools":[true,"False",0],)"
                              R"("floats":[1.5,"a"],"longs":[5000000000],"doubles":[null]})");
  // A bad element becomes 0 in its own place, so [1,"x",3,2.5] gives four numbers and two log
  // lines, one for "x" and one for 2.5.
  EXPECT_EQ(Parser::GetListInt(&dict, "ints"), (std::vector<int32_t>{1, 0, 3, 0}));
  // The text "False" is a valid value and is not logged. The number 0 also ends up as false, but
  // as a bad element, which accounts for the single bool line.
  EXPECT_EQ(Parser::GetListBool(&dict, "bools"), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Parser::GetListFloat(&dict, "floats"), (std::vector<float>{1.5f, 0}));
  EXPECT_EQ(Parser::GetListLong(&dict, "longs"), (std::vector<int64_t>{5000000000}));
  EXPECT_EQ(Parser::GetListDouble(&dict, "doubles"), (std::vector<double>{0}));
  // The lines follow the order of the calls above, so moving a getter changes this list. The longs
  // add none: 5000000000 fits in 64 bits.
  EXPECT_EQ(errors.Lines(),
            (std::vector<std::string>{"Parse int: ints", "Parse int: ints", "Parse bool: bools",
                                      "Parse float: floats", "Parse double: doubles"}));
}

TEST(Parser, ListGettersReturnNewListsAndEmptyOnesForMissingMembers) {
  Dict dict = Parser::GetDict(R"({"texts":["a",1,true,null],"notList":5})");
  // In a list of texts other scalars are converted, not rejected: 1 becomes "1", true becomes
  // "True" and null becomes an empty text, so the length stays at four.
  EXPECT_EQ(Parser::GetListString(&dict, "texts"),
            (std::vector<std::string>{"a", "1", "True", ""}));
  EXPECT_TRUE(Parser::GetListInt(&dict, "notList").empty());
  EXPECT_TRUE(Parser::GetListInt(&dict, "missing").empty());
  EXPECT_TRUE(Parser::GetListString(nullptr, "texts").empty());
  // GetListObj returns null for a member that is not a list, which lets a caller tell it from an
  // empty list; GetList below gives an empty list for the same member.
  EXPECT_EQ(Parser::GetListObj(&dict, "notList"), nullptr);
  EXPECT_EQ(Parser::GetList(&dict, "texts").size(), 4u);
  EXPECT_TRUE(Parser::GetList(&dict, "notList").empty());
}

TEST(Parser, ModelGetters) {
  Dict dict = Parser::GetDict(R"({"one":{"Size":4},"bad":[1],"many":[{"Size":1},3]})");
  auto one = Parser::GetModel<Part>(&dict, "one");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->Size, 4);
  EXPECT_EQ(Parser::GetModel<Part>(&dict, "bad"), nullptr);
  EXPECT_EQ(Parser::GetModel<Part>(nullptr, "one"), nullptr);
  auto many = Parser::GetListModel<Part>(&dict, "many");
  ASSERT_EQ(many.size(), 2u);
  EXPECT_EQ(many[0]->Size, 1);
  // The 3 is not an object, so its place is taken by a Part holding defaults. For a single model,
  // as with "bad" above, the result is null instead.
  EXPECT_EQ(many[1]->Size, 0);
  EXPECT_TRUE(Parser::GetListModel<Part>(nullptr).empty());
  // With the null added the list has three entries, and ConvertListModel leaves the null out, so
  // two remain.
  many.push_back(nullptr);
  EXPECT_EQ(Parser::ConvertListModel(many).size(), 2u);
}

TEST(Parser, GetDictOfTextThatIsNotAnObjectIsEmpty) {
  // The whole text has to be valid: {"a":1} followed by other words gives an empty Dict and not
  // the part that could be read. The last text holds half of a surrogate pair, which is not a
  // character by itself.
  for (const char* text : {"", "[1,2]", "5", "\"s\"", "null", "{", "{\"a\":}", "{'a':1}",
                           "{\"a\":1} trailing", "{\"a\":\"\\ud800\"}"}) {
    EXPECT_TRUE(Parser::GetDict(text).Empty()) << text;
  }
  Dict nested = Parser::GetDict(R"({"o":{"x":1},"n":2})");
  // This overload reads a nested object by key. A member of another type, such as the number n,
  // gives an empty Dict as well.
  EXPECT_EQ(Parser::GetDict(&nested, "o").Count(), 1u);
  EXPECT_TRUE(Parser::GetDict(&nested, "n").Empty());
}

TEST(JsonReader, NumberKindsAndMemberOrder) {
  // The type follows how a number is written: 1 is a Long, while 1.0 and 1e2 are Doubles. The keys
  // are deliberately out of alphabetical order, so a reader that sorted them would fail.
  auto value = JsonReader::Read(R"({"z":1,"a":1.0,"m":-3,"big":18446744073709551615,"e":1e2})");
  // Checks both that the text was read and that it is an object, as the next line dereferences the
  // result.
  ASSERT_TRUE(value && value->AsDict());
  const Dict& dict = *value->AsDict();
  std::vector<std::string> keys;
  for (const auto& [key, member] : dict) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "m", "big", "e"}));
  EXPECT_EQ(dict.Find("z")->Type(), DynamicType::Long);
  EXPECT_EQ(dict.Find("a")->Type(), DynamicType::Double);
  EXPECT_EQ(*dict.Find("m")->AsLong(), -3);
  EXPECT_EQ(dict.Find("big")->Type(), DynamicType::Double);  // beyond a 64-bit integer
  EXPECT_EQ(*dict.Find("e")->AsDouble(), 100.0);
}

TEST(JsonReader, RefusesNestingDeepEnoughToThreatenTheStack) {
  // Exactly MaxDepth nested arrays must still be read, so the limit itself is allowed.
  std::string ok(JsonReader::MaxDepth, '[');
  ok += std::string(JsonReader::MaxDepth, ']');
  EXPECT_TRUE(JsonReader::Read(ok).has_value());
  std::string deep(100000, '[');
  deep += std::string(100000, ']');
  EXPECT_FALSE(JsonReader::Read(deep).has_value());
  // Through GetDict the refusal looks like any other unreadable text: an empty Dict, with no
  // exception.
  EXPECT_TRUE(Parser::GetDict("{\"a\":" + deep + "}").Empty());
  // Another member after the deep one: the JSON library copies the members as the object grows.
  EXPECT_FALSE(JsonReader::Read("{\"a\":" + deep + ",\"b\":1}").has_value());
  EXPECT_TRUE(Parser::GetDict("{\"a\":" + deep + ",\"b\":1}").Empty());
}

}  // namespace
}  // namespace ak::DataService
