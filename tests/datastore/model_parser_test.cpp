// ModelParser: which properties a class's table holds and in what order, the markers, and how
// stored members that are missing, of the wrong type or unusable are read.
#include <gtest/gtest.h>

#include <thread>

#include "datastore/json_writer.h"
#include "datastore/model_parser.h"
#include "datastore/parser.h"
#include "test_models.h"

namespace ak::DataService {
namespace {

using test::Color;
using test::Everything;
using test::Part;

// The class marker lowercases the first letter of each key that has no KeyNameAttribute, and it
// reaches the inherited Id too: MaxStage becomes "maxStage" and Id becomes "id", while "Custom"
// keeps its capital.
class Lowered : public Model {
 public:
  int32_t MaxStage = 0;
  int32_t Renamed = 0;

  const ModelClass& GetClass() const override { return Class(); }
  static const ModelClass& Class() {
    // A function-local static is built on the first call, and the language guards that step
    // against concurrent callers. Every call therefore returns the same object, which stays valid
    // for the rest of the run.
    static const ModelClass type = ModelClass::Define<Lowered, Model>(
        "Lowered",
        {MakeProperty("MaxStage", &Lowered::MaxStage),
         MakeProperty("Renamed", &Lowered::Renamed, KeyNameAttribute{"Custom"})},
        FirstLetterLowercaseAttribute{});
    return type;
  }
};

// The marker on the base counts for the subclass, whose own property comes first.
class LoweredChild : public Lowered {
 public:
  int32_t Extra = 0;

  const ModelClass& GetClass() const override { return Class(); }
  static const ModelClass& Class() {
    // Naming Lowered as the parent links the two classes. No marker is passed here, so the small
    // letter of "extra" comes from the parent's marker alone.
    static const ModelClass type = ModelClass::Define<LoweredChild, Lowered>(
        "LoweredChild", {MakeProperty("Extra", &LoweredChild::Extra)});
    return type;
  }
};

// Each scalar default differs from the member's initial value (Lives starts at 0 and defaults to
// 3), so a test can tell a default that was applied from a member that was never written.
class WithDefaults : public Model {
 public:
  int32_t Lives = 0;
  int64_t Score = 0;
  std::string Name;
  bool Sound = false;
  float Speed = 0;
  double Ratio = 0;
  Color Tint = Color::Red;

  const ModelClass& GetClass() const override { return Class(); }
  static const ModelClass& Class() {
    // The Score default of 2 to the power 40 does not fit in 32 bits. Were it narrowed to an
    // int32_t on the way, it would come out as 0 and the test would notice.
    static const ModelClass type = ModelClass::Define<WithDefaults, Model>(
        "WithDefaults",
        {MakeProperty("Lives", &WithDefaults::Lives, DefaultValueAttribute{3}),
         MakeProperty("Score", &WithDefaults::Score, DefaultValueAttribute{int64_t{1} << 40}),
         MakeProperty("Name", &WithDefaults::Name, DefaultValueAttribute{"anon"}),
         MakeProperty("Sound", &WithDefaults::Sound, DefaultValueAttribute{true}),
         MakeProperty("Speed", &WithDefaults::Speed, DefaultValueAttribute{1.5f}),
         MakeProperty("Ratio", &WithDefaults::Ratio, DefaultValueAttribute{0.25}),
         // Ignored: the marker only applies to the scalar kinds.
         MakeProperty("Tint", &WithDefaults::Tint, DefaultValueAttribute{Color::Blue})});
    return type;
  }
};

class Base : public Model {
 public:
  int32_t A = 0;
  int32_t B = 0;
  const ModelClass& GetClass() const override { return Class(); }
  static const ModelClass& Class() {
    static const ModelClass type = ModelClass::Define<Base, Model>(
        "Base", {MakeProperty("A", &Base::A), MakeProperty("B", &Base::B)});
    return type;
  }
};

// Redeclares B: it counts once, at the subclass's place, through the subclass's accessor.
class Derived : public Base {
 public:
  int32_t C = 0;
  // The accessor pair scales by ten so that the tests can see which accessor ran: a stored 7 is
  // written as 70, and a 30 in the text is stored as 3. Through the plain Base member these would
  // be 7 and 30.
  int32_t GetB() const { return B * 10; }
  void SetB(int32_t value) { B = value / 10; }
  const ModelClass& GetClass() const override { return Class(); }
  static const ModelClass& Class() {
    // The order of this list fixes the order of the table: C, then B, then what is left of the
    // inherited properties, A and Id.
    static const ModelClass type = ModelClass::Define<Derived, Base>(
        "Derived",
        {MakeProperty("C", &Derived::C), MakeProperty("B", &Derived::GetB, &Derived::SetB)});
    return type;
  }
};

class SameKey : public Model {
 public:
  int32_t First = 0;
  int32_t Second = 0;
  const ModelClass& GetClass() const override { return Class(); }
  static const ModelClass& Class() {
    static const ModelClass type = ModelClass::Define<SameKey, Model>(
        "SameKey", {MakeProperty("First", &SameKey::First, KeyNameAttribute{"k"}),
                    MakeProperty("Second", &SameKey::Second, KeyNameAttribute{"k"})});
    return type;
  }
};

// A model that holds models of its own class.
class Node : public BaseModel {
 public:
  int32_t Value = 0;
  // Children refers to the class being described. Class() must not be entered again while its
  // static is still being initialized, as that is undefined behaviour, so the element's class can
  // be asked for only after Define has returned.
  std::vector<std::shared_ptr<Node>> Children;
  const ModelClass& GetClass() const override { return Class(); }
  static const ModelClass& Class() {
    // The parent is BaseModel and not Model, so the table has no Id row and the JSON of a Node
    // holds just Value and Children.
    static const ModelClass type = ModelClass::Define<Node, BaseModel>(
        "Node", {MakeProperty("Value", &Node::Value), MakeProperty("Children", &Node::Children)});
    return type;
  }
};

// Collects the keys in table order, so one comparison checks the names, their order and their
// number.
std::vector<std::string> Keys(const ModelClass& type) {
  std::vector<std::string> keys;
  for (const ModelProperty& row : ModelParser::GetModelProperties(type))
    keys.push_back(row.KeyName);
  return keys;
}

// Text that is not a valid JSON object gives an empty Dict and no error. A typing mistake in a
// test's JSON would thus show up as members that read as missing.
Dict Read(std::string_view json) {
  return Parser::GetDict(json);
}

TEST(ModelParser, TableHoldsMappedPropertiesOwnFirstThenInheritedWithTheirKinds) {
  const auto& table = ModelParser::GetModelProperties(Everything::Class());
  std::vector<std::pair<std::string, PropertyType>> rows;
  for (const ModelProperty& row : table) rows.emplace_back(row.KeyName, row.PropertyType);
  std::vector<std::pair<std::string, PropertyType>> expected = {
      {"Int", PropertyType::Int},           {"Long", PropertyType::Long},
      {"Text", PropertyType::String},       {"Flag", PropertyType::Bool},
      {"Single", PropertyType::Float},      {"Real", PropertyType::Double},
      {"Tint", PropertyType::Enum},         {"Nested", PropertyType::Model},
      {"Ints", PropertyType::ListInt},      {"Longs", PropertyType::ListLong},
      {"Texts", PropertyType::ListString},  {"Flags", PropertyType::ListBool},
      {"Singles", PropertyType::ListFloat}, {"Reals", PropertyType::ListDouble},
      {"Parts", PropertyType::ListModel},   {"Id", PropertyType::String}};
  EXPECT_EQ(rows, expected);
  // The indexes follow the expected rows above: 8 is Ints, 14 is Parts and 0 is Int. Only the
  // lists among these carry an element type; the plain Int has a null one.
  EXPECT_EQ(table[8].FirstGenericType->Kind, DeclaredKind::Int);
  EXPECT_EQ(&table[14].FirstGenericType->ModelClassOf(), &Part::Class());
  EXPECT_EQ(table[0].FirstGenericType, nullptr);
  // Built once: every later look-up gives the same table.
  EXPECT_EQ(&ModelParser::GetModelProperties(Everything::Class()), &table);
}

TEST(ModelParser, UnmappedMembersInTheTextAreIgnored) {
  Everything model;
  // Small starts at 2 so that both taking the 9 from the text and resetting the member would be
  // seen. Int is the one mapped member in the text, and shows that the parse did run.
  model.Small = 2;
  Dict dict = Read(R"({"Small":9,"Maybe":1,"Computed":5,"Tints":["Blue"],"Int":4})");
  model.ParseDict(&dict);
  EXPECT_EQ(model.Small, 2);
  EXPECT_FALSE(model.Maybe.has_value());
  EXPECT_TRUE(model.Tints.empty());
  EXPECT_EQ(model.Int, 4);
}

TEST(ModelParser, MarkersSetTheKeys) {
  EXPECT_EQ(Keys(Lowered::Class()), (std::vector<std::string>{"maxStage", "Custom", "id"}));
  EXPECT_EQ(Keys(LoweredChild::Class()),
            (std::vector<std::string>{"extra", "maxStage", "Custom", "id"}));
  Lowered model;
  model.MaxStage = 4;
  model.Renamed = 5;
  model.Id = "x";
  EXPECT_EQ(JsonWriter::Write(model.GetDict()), R"({"maxStage":4,"Custom":5,"id":"x"})");
}

TEST(ModelParser, RedeclaredPropertyCountsOnceAtTheSubclassPlace) {
  EXPECT_EQ(Keys(Derived::Class()), (std::vector<std::string>{"C", "B", "A", "Id"}));
  Derived model;
  // Writing goes through GetB, so 7 appears as 70. Reading goes through SetB, so 30 ends up as 3.
  model.B = 7;
  EXPECT_EQ(JsonWriter::Write(model.GetDict()), R"({"C":0,"B":70,"A":0,"Id":""})");
  Dict dict = Read(R"({"B":30})");
  model.ParseDict(&dict);
  EXPECT_EQ(model.B, 3);
}

TEST(ModelParser, TwoPropertiesWithOneKeyFailToWrite) {
  // The model is built outside the EXPECT_THROW, so the exception has to come from GetDict, where
  // both properties claim the key "k".
  SameKey model;
  EXPECT_THROW(model.GetDict(), std::invalid_argument);
}

TEST(ModelParser, MissingOrUnusableMembersReadAsDefaultsEvenOverEarlierValues) {
  struct Case {
    const char* json;
    int32_t lives;
    int64_t score;
    const char* name;
    bool sound;
    float speed;
    double ratio;
  };
  // The rows are: all members missing, all present but unusable, and all usable. In the second,
  // 2.5 is not cut to 2 for the integer Score; in the third, the integer 2 is accepted for the
  // float Speed.
  const Case cases[] = {
      {"{}", 3, int64_t{1} << 40, "anon", true, 1.5f, 0.25},
      {R"({"Lives":"x","Score":2.5,"Name":null,"Sound":"yes","Speed":[],"Ratio":{}})", 3,
       int64_t{1} << 40, "anon", true, 1.5f, 0.25},
      {R"({"Lives":7,"Score":-9,"Name":"Ann","Sound":false,"Speed":2,"Ratio":1E-05})", 7, -9, "Ann",
       false, 2.0f, 1e-5},
  };
  for (const Case& c : cases) {
    WithDefaults model;
    // Values set beforehand must not survive a missing member. With "{}", Lives goes from 99 to
    // its default 3, not back to 99 or to 0.
    model.Lives = 99;
    model.Name = "before";
    model.Tint = Color::Green;
    Dict dict = Read(c.json);
    model.ParseDict(&dict);
    EXPECT_EQ(model.Lives, c.lives) << c.json;
    EXPECT_EQ(model.Score, c.score) << c.json;
    EXPECT_EQ(model.Name, c.name) << c.json;
    EXPECT_EQ(model.Sound, c.sound) << c.json;
    EXPECT_EQ(model.Speed, c.speed) << c.json;
    // Exact comparison works here because 0.25 has an exact binary form, and 1E-05 in the text
    // must round to the same double as the literal 1e-5.
    EXPECT_EQ(model.Ratio, c.ratio) << c.json;
    EXPECT_EQ(model.Tint, Color::Red) << c.json;  // the enumeration's zero value, not Blue
  }
}

TEST(ModelParser, ANullDictionaryResetsEveryProperty) {
  Everything model;
  model.Int = 5;
  model.Text = "t";
  model.Nested = std::make_shared<Part>();
  model.Ints = {1};
  model.Id = "keep?";
  // A null dictionary is treated like one with no members, not as a request to leave the model
  // alone. The inherited Id is cleared along with the rest.
  model.ParseDict(nullptr);
  EXPECT_EQ(model.Int, 0);
  EXPECT_EQ(model.Text, "");
  EXPECT_EQ(model.Nested, nullptr);
  EXPECT_TRUE(model.Ints.empty());
  EXPECT_EQ(model.Id, "");
}

TEST(ModelParser, NestedModelsAndListsOfModels) {
  Everything model;
  // A nested member that is not an object reads as null; list elements that are not objects
  // read as instances holding all defaults.
  Dict dict = Read(R"({"Nested":5,"Parts":[{"Size":2,"Label":"a"},7,null,"x"]})");
  model.ParseDict(&dict);
  EXPECT_EQ(model.Nested, nullptr);
  // Bad elements keep their place in the list: four go in and four come out, so positions still
  // match the text.
  ASSERT_EQ(model.Parts.size(), 4u);
  EXPECT_EQ(model.Parts[0]->Size, 2);
  EXPECT_EQ(model.Parts[0]->Label, "a");
  for (size_t i = 1; i < 4; ++i) {
    // An ASSERT, since the next line dereferences the pointer and a null must end the test first.
    ASSERT_NE(model.Parts[i], nullptr);
    EXPECT_EQ(model.Parts[i]->Size, 0);
  }
  // The same model is read again while it still holds four parts. A lone object where a list is
  // expected is not wrapped into a list of one, and the old parts are dropped.
  dict = Read(R"({"Parts":{"Size":1}})");
  model.ParseDict(&dict);
  EXPECT_TRUE(model.Parts.empty());
}

TEST(ModelParser, AModelMayHoldModelsOfItsOwnClass) {
  Dict dict = Read(R"({"Value":1,"Children":[{"Value":2,"Children":[{"Value":3}]}]})");
  Node root;
  root.ParseDict(&dict);
  ASSERT_EQ(root.Children.size(), 1u);
  ASSERT_EQ(root.Children[0]->Children.size(), 1u);
  EXPECT_EQ(root.Children[0]->Children[0]->Value, 3);
  // The innermost node had no Children in the text, yet it is written with an empty list: empty
  // lists are not left out of the output.
  EXPECT_EQ(JsonWriter::Write(root.GetDict()),
            R"({"Value":1,"Children":[{"Value":2,"Children":[{"Value":3,"Children":[]}]}]})");
}

TEST(ModelParser, LowerCaseFirstCharacter) {
  EXPECT_EQ(ModelParser::LowerCaseFirstCharacter("MaxStage"), "maxStage");
  EXPECT_EQ(ModelParser::LowerCaseFirstCharacter("id"), "id");
  // An underscore has no lower case, and the search does not move on to the X behind it. The empty
  // text below has no first character to change.
  EXPECT_EQ(ModelParser::LowerCaseFirstCharacter("_X"), "_X");
  EXPECT_EQ(ModelParser::LowerCaseFirstCharacter(""), "");
}

// Threads mapping classes for the first time at once must all get the one finished table (run
// under ThreadSanitizer, this also checks the cache's locking).
TEST(ModelParser, TypeCacheIsSharedSafelyBetweenThreads) {
  // Declared inside the test so that no other test can have mapped this class earlier; the threads
  // really do compete for the first look-up.
  class Fresh : public Model {
   public:
    int32_t Value = 0;
    const ModelClass& GetClass() const override { return Class(); }
    static const ModelClass& Class() {
      static const ModelClass type =
          ModelClass::Define<Fresh, Model>("Fresh", {MakeProperty("Value", &Fresh::Value)});
      return type;
    }
  };
  // Sized before any thread starts, so the vector never reallocates and each thread writes only
  // its own slot, which needs no lock.
  std::vector<const ModelParser::PropertyTable*> seen(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i) {
    // The index is captured by value because the loop goes on changing it; the vector is captured
    // by reference and outlives the threads, which are joined below.
    threads.emplace_back([&seen, i] {
      seen[i] = &ModelParser::GetModelProperties(Fresh::Class());
      Fresh model;
      model.Value = static_cast<int32_t>(i);
      Dict dict = model.GetDict();
      model.ParseDict(&dict);
    });
  }
  // Joining first makes the threads' writes visible here, so the slots can be compared without a
  // race.
  for (auto& thread : threads) thread.join();
  for (const auto* table : seen) EXPECT_EQ(table, seen[0]);
}

}  // namespace
}  // namespace ak::DataService
