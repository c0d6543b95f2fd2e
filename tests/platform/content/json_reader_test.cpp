#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/content/json_reader.h"
#include "platform/content/simd_json_parser.h"

namespace {

using platform::ContentFaults;
using platform::JsonReader;
using platform::JsonTree;
using platform::SimdJsonParser;

std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// simdjson must take exactly what the JSON library takes without faults and read it to the same
// values (numbers of the same kind, keys in order), but for whole numbers beyond 64 bits, which it
// leaves to the library; everything else falls back to the library, which names the fault.
TEST(JsonReaderTest, SimdJsonAgreesWithTheJsonLibrary) {
    const std::vector<std::string> texts = {
        // Taken.
        R"({"a": [1, -2, 3.5, 1e3, -0, 0.0, true, false, null], "b": {}, "c": []})",
        " \t\r\n{\"k\" : \"v\"} \n",
        "\xEF\xBB\xBF{\"bom\": 1}",
        R"(["\"\\\/\b\f\n\r\t", "\u0041\u00e9\u20AC\uD83D\uDE00", "\u0000"])",
        "[\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \x7F\"]",
        "[18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809]",
        "[1e-400, 4.9e-324, 1.7976931348623157e308, 0.1, 123456789012345678901234567890]",
        "7",
        "\"lone\"",
        Nested(64),
        R"({"same": {"a": 1}, "other": {"a": 2}})",
        // Turned down.
        "",
        "   ",
        "{",
        "[1,]",
        R"({"a": 1,})",
        R"({"a" 1})",
        "[01]",
        "[1.]",
        "[.5]",
        "[+1]",
        "[1e]",
        "[-]",
        "[1e400]",
        "[-1e400]",
        "[tru]",
        "[nul]",
        "[] []",
        "[1] x",
        std::string("[1]\0 trailing", 13),
        std::string("[1,\0]", 5),
        std::string("[\"a\0\"]", 6),
        "// comment\n[]",
        "\xEF\xBB{}",
        "[\"\\x\"]",
        "[\"\\u12\"]",
        "[\"\\uDC00\"]",
        "[\"\\uD800\"]",
        "[\"\\uD800\\u0041\"]",
        "[\"tab\there\"]",
        "[\"unterminated]",
        "[\"\xC0\xAF\"]",
        "[\"\xE0\x80\xAF\"]",
        "[\"\xED\xA0\x80\"]",
        "[\"\xF4\x90\x80\x80\"]",
        "[\"\xC3\"]",
        "[\"\xFF\"]",
        R"({"a": 1, "a": 2})",
        R"({"outer": {"x": 1, "y": {"x": 2}, "x": 3}})",
        Nested(65),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const SimdJsonParser::Result fast = SimdJsonParser::Parse(text, JsonReader::kMaxDepth);
        ContentFaults faults;
        const std::optional<JsonTree> library = JsonReader::ParseWithLibrary(text, "t.json", faults);
        const bool libraryTakesIt = library.has_value() && faults.empty();
        if (!fast.libraryDecides) {
            ASSERT_EQ(fast.tree.has_value(), libraryTakesIt);
        }
        if (fast.tree) {
            EXPECT_EQ(fast.tree->ToJson().dump(), library->ToJson().dump());
        }
        // The combined reader says what the library says.
        ContentFaults combinedFaults;
        const std::optional<JsonTree> combined = JsonReader::Parse(text, "t.json", combinedFaults);
        ASSERT_EQ(combined.has_value(), library.has_value());
        ASSERT_EQ(combinedFaults.size(), faults.size());
        for (std::size_t i = 0; i < faults.size(); ++i)
            EXPECT_EQ(combinedFaults[i].ToString(), faults[i].ToString());
        if (combined) {
            EXPECT_EQ(combined->ToJson().dump(), library->ToJson().dump());
        }
    }
}

// Only texts with a number simdjson cannot read (out of its range or malformed: it does not say
// which) go to the library undecided; any other text it turns down is not JSON, and the library
// is asked only to name the fault.
TEST(JsonReaderTest, SimdJsonLeavesOnlyNumbersItCannotReadToTheLibrary) {
    const struct {
        std::string text;
        bool libraryDecides;
    } cases[] = {
        {"[18446744073709551616]", true},
        {"[-9223372036854775809]", true},
        {"[1e400]", true},
        {"[1,]", false},
        {"[01]", true},
        {"[1.5, tru]", false},
        {R"({"a": 1, "a": 2})", false},
        {Nested(65), false},
        {"[\"\xFF\"]", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const SimdJsonParser::Result read = SimdJsonParser::Parse(c.text, JsonReader::kMaxDepth);
        EXPECT_FALSE(read.tree);
        EXPECT_EQ(read.libraryDecides, c.libraryDecides);
    }
}

TEST(JsonReaderTest, KeepsNumberKindsAndDecodesStrings) {
    ContentFaults faults;
    const std::optional<JsonTree> tree = JsonReader::Parse(
        R"({"u": 5, "i": -5, "f": 5.0, "big": 18446744073709551616, "s": "a\u00e9\"b"})", "t.json", faults);
    ASSERT_TRUE(tree);
    EXPECT_TRUE(faults.empty());
    const platform::JsonValue root = tree->Root();
    EXPECT_TRUE(root.Find("u")->IsUnsigned());
    EXPECT_EQ(root.Find("i")->Type(), platform::JsonType::Integer);
    EXPECT_EQ(root.Find("i")->GetInt(), -5);
    EXPECT_TRUE(root.Find("f")->IsFloat());
    EXPECT_EQ(root.Find("f")->Dump(), "5.0");
    EXPECT_TRUE(root.Find("big")->IsFloat());
    EXPECT_EQ(root.Find("s")->GetString(), "a\xC3\xA9\"b");
    EXPECT_EQ(root.Key(4), "s");
    EXPECT_FALSE(root.Find("missing"));
}

// A repeated key is a fault at its pointer, but the rest of the file is read: the first value stays.
TEST(JsonReaderTest, RepeatedKeyIsAFaultButTheFileIsStillRead) {
    ContentFaults faults;
    const std::optional<JsonTree> tree =
        JsonReader::Parse(R"({"list": [{"a~/b": 1, "a~/b": 2}], "k": true})", "t.json", faults);
    ASSERT_TRUE(tree);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].pointer, "/list/0/a~0~1b");
    EXPECT_NE(faults[0].message.find("repeated key"), std::string::npos);
    EXPECT_EQ(tree->ToJson().dump(), R"({"list":[{"a~/b":1}],"k":true})");
}

}  // namespace
