/*
 * Checks the JSON layer below the data cache, mainly its two additions: $type tags for lists of
 * base pointers, and $id/$ref marks for objects shared by several pointers. ToJsonText and
 * FromJsonText run a conversion, during which the functions of Drawing and Link call the list and
 * shared-pointer helpers. The tags come from a static registry, so the fixture registers Circle
 * and Square before each test and clears the registry afterwards. Bad syntax, tags, references and
 * member types all surface as DataCacheException.
 */
#include "korvet/core/data/DataCacheSerializer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using korvet::DataCacheException;
using korvet::DataCacheSerializer;
using nlohmann::json;

// A small polymorphic family, like the undo history of a saved game.
struct Shape {
    // The list owns its elements as unique_ptr<Shape>, so deleting through the base needs a
    // virtual destructor; it also makes dynamic_cast possible in the tests.
    virtual ~Shape() = default;
    int id = 0;
};
struct Circle : Shape {
    double radius = 0;
};
struct Square : Shape {
    int side = 0;
};
struct Hexagon : Shape {}; // never registered

// Shape has no JSON functions, so each derived type writes the inherited id itself. The $type tag
// is not written here; the list helper adds it.
void to_json(json& j, const Circle& c) { j = json{{"id", c.id}, {"radius", c.radius}}; }
void from_json(const json& j, Circle& c)
{
    j.at("id").get_to(c.id);
    j.at("radius").get_to(c.radius);
}
void to_json(json& j, const Square& s) { j = json{{"id", s.id}, {"side", s.side}}; }
void from_json(const json& j, Square& s)
{
    j.at("id").get_to(s.id);
    j.at("side").get_to(s.side);
}

struct Drawing {
    std::vector<std::unique_ptr<Shape>> shapes;
};
void to_json(json& j, const Drawing& d) { j = json{{"shapes", DataCacheSerializer::WritePolymorphicList(d.shapes)}}; }
// The base type is named explicitly because JSON gives nothing to deduce it from; the tag of each
// element then selects the derived type.
void from_json(const json& j, Drawing& d) { d.shapes = DataCacheSerializer::ReadPolymorphicList<Shape>(j.at("shapes")); }

// Two members that may point at one object.
struct Node {
    std::string name;
};
void to_json(json& j, const Node& n) { j = json{{"name", n.name}}; }
void from_json(const json& j, Node& n) { j.at("name").get_to(n.name); }

struct Link {
    std::shared_ptr<Node> from;
    std::shared_ptr<Node> to;
};
// The marks depend on both members together: the first node gets an $id only if the second member
// points to the same node.
void to_json(json& j, const Link& l)
{
    j = json{{"from", DataCacheSerializer::WriteShared(l.from)}, {"to", DataCacheSerializer::WriteShared(l.to)}};
}
// The order matters: a $ref can name only an object that was read earlier, so from, which carries
// the $id, has to come before to.
void from_json(const json& j, Link& l)
{
    l.from = DataCacheSerializer::ReadShared<Node>(j.at("from"));
    l.to = DataCacheSerializer::ReadShared<Node>(j.at("to"));
}

class DataCacheSerializerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing first keeps registrations made elsewhere in the test program from changing what
        // these tests accept.
        DataCacheSerializer::ResetForTests();
        DataCacheSerializer::RegisterType<Shape, Circle>("Circle");
        DataCacheSerializer::RegisterType<Shape, Square>("Square");
    }
    void TearDown() override { DataCacheSerializer::ResetForTests(); }

    static Drawing TwoShapes()
    {
        Drawing d;
        auto c = std::make_unique<Circle>();
        c->id = 1;
        c->radius = 2.5;
        auto s = std::make_unique<Square>();
        s->id = 2;
        s->side = 3;
        d.shapes.push_back(std::move(c));
        d.shapes.push_back(std::move(s));
        return d;
    }
};

TEST_F(DataCacheSerializerTest, PolymorphicListCarriesTypeTagsAndReadsBackTheSameTypes)
{
    const std::string text = DataCacheSerializer::ToJsonText(TwoShapes(), false);
    // The JSON library keeps object keys sorted, and '$' sorts before letters, so $type comes
    // first whatever order the code adds it in.
    EXPECT_EQ(text, R"({"shapes":[{"$type":"Circle","id":1,"radius":2.5},{"$type":"Square","id":2,"side":3}]})");

    const Drawing back = DataCacheSerializer::FromJsonText<Drawing>(text);
    ASSERT_EQ(back.shapes.size(), 2u);
    // The casts show that the real derived types were rebuilt, not just objects with equal
    // members.
    const auto* circle = dynamic_cast<const Circle*>(back.shapes[0].get());
    const auto* square = dynamic_cast<const Square*>(back.shapes[1].get());
    ASSERT_NE(circle, nullptr);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(circle->radius, 2.5);
    EXPECT_EQ(square->side, 3);
}

TEST_F(DataCacheSerializerTest, OnlyRegisteredTypeTagsAreHonoured)
{
    // The tag is looked up in the registry and nowhere else, so a type's name in the text cannot
    // cause an object of that type to be made. A tag that is not a string, a missing tag and an
    // element that is no object fail too.
    const char* const rejected[] = {
        R"({"shapes":[{"$type":"Hexagon","id":1}]})",                 // a real type, never registered
        R"({"shapes":[{"$type":"System.Diagnostics.Process","id":1}]})",
        R"({"shapes":[{"$type":7,"id":1}]})",
        R"({"shapes":[{"id":1}]})",                                    // a base without its own JSON form needs a tag
        R"({"shapes":[3]})",
    };
    for (const char* text : rejected) {
        SCOPED_TRACE(text);
        EXPECT_THROW(DataCacheSerializer::FromJsonText<Drawing>(text), DataCacheException);
    }
}

TEST_F(DataCacheSerializerTest, WritingAnUnregisteredTypeFails)
{
    Drawing d;
    d.shapes.push_back(std::make_unique<Hexagon>());
    // Failing at the write keeps out text that no reader could turn back into objects.
    EXPECT_THROW(DataCacheSerializer::ToJsonText(d, false), DataCacheException);
}

TEST_F(DataCacheSerializerTest, SharedObjectIsWrittenOnceAndReadBackAsOneObject)
{
    Link link;
    link.from = std::make_shared<Node>(Node{"pile"});
    link.to = link.from;
    const std::string text = DataCacheSerializer::ToJsonText(link, false);
    // The first occurrence carries the content and a new $id, and the second is just a $ref to it.
    EXPECT_EQ(text, R"({"from":{"$id":"1","name":"pile"},"to":{"$ref":"1"}})");

    const Link back = DataCacheSerializer::FromJsonText<Link>(text);
    ASSERT_NE(back.from, nullptr);
    // This compares addresses: two equal but separate nodes would fail, and a later change through
    // one pointer would not be seen through the other.
    EXPECT_EQ(back.from, back.to);
    EXPECT_EQ(back.from->name, "pile");
}

TEST_F(DataCacheSerializerTest, ObjectsReferencedOnceCarryNoMetadata)
{
    Link link{std::make_shared<Node>(Node{"a"}), std::make_shared<Node>(Node{"b"})};
    EXPECT_EQ(DataCacheSerializer::ToJsonText(link, false), R"({"from":{"name":"a"},"to":{"name":"b"}})");
    link.to = nullptr;
    // A null pointer becomes JSON null and takes no id.
    EXPECT_EQ(DataCacheSerializer::ToJsonText(link, false), R"({"from":{"name":"a"},"to":null})");
}

TEST_F(DataCacheSerializerTest, BrokenReferencesAndMalformedTextAreDecodeErrors)
{
    // In the third case the reference is a number, while ids are strings, so it is refused and not
    // converted.
    const char* const rejected[] = {
        R"({"from":{"$ref":"1"},"to":null})",                               // names no earlier object
        R"({"from":{"$id":"1","name":"a"},"to":{"$id":"1","name":"b"}})", // one id twice
        R"({"from":{"name":"a"},"to":{"$ref":1}})",
        R"({"from":{"name":"a"})",                                          // malformed
        R"({"from":{"name":5},"to":null})",                                 // wrong kind of member
    };
    for (const char* text : rejected) {
        SCOPED_TRACE(text);
        EXPECT_THROW(DataCacheSerializer::FromJsonText<Link>(text), DataCacheException);
    }
}

TEST_F(DataCacheSerializerTest, PrettyFormIsIndentedAndCompactFormHasNoWhitespace)
{
    const std::string compact = DataCacheSerializer::ToJsonText(json{{"a", 1.0}, {"b", "x y"}}, false);
    // 1.0 keeps its decimal point, so it reads back as a floating-point value, and the blank
    // inside the string is untouched.
    EXPECT_EQ(compact, R"({"a":1.0,"b":"x y"})");
    EXPECT_EQ(DataCacheSerializer::ToPrettyJson(compact), "{\n  \"a\": 1.0,\n  \"b\": \"x y\"\n}");
    // The pretty form is made by parsing the compact text again, so incomplete text is an error
    // here too.
    EXPECT_THROW(DataCacheSerializer::ToPrettyJson("{"), DataCacheException);
}

} // namespace
