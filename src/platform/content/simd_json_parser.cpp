#include "platform/content/simd_json_parser.h"

#include <simdjson.h>

#include <cstring>

namespace platform {
namespace {

// One parser per thread: it keeps its buffers between files, so that loading a level does not
// allocate them again for every file.
simdjson::dom::parser& ThreadParser() {
    thread_local simdjson::dom::parser parser;
    return parser;
}

// The JSON library skips a byte order mark at the start and reads a NUL byte as the end of the
// text (inside a string it is a fault either way, as the string is then never closed).
std::string_view AsTheLibraryReadsIt(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (const void* nul = std::memchr(text.data(), '\0', text.size()); nul != nullptr)
        text = text.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - text.data()));
    return text;
}

}  // namespace

SimdJsonParser::Result SimdJsonParser::Parse(std::string_view text, int maxDepth) {
    text = AsTheLibraryReadsIt(text);
    simdjson::dom::element root;
    const simdjson::error_code error = ThreadParser().parse(text.data(), text.size()).get(root);
    if (error == simdjson::NUMBER_ERROR) return {std::nullopt, true};
    if (error != simdjson::SUCCESS) return {};
    SimdJsonParser reader(maxDepth);
    if (!reader.Add(root)) return {};
    return {reader.builder_.Finish(), false};
}

bool SimdJsonParser::Add(const simdjson::dom::element& value) {
    using simdjson::dom::element_type;
    switch (value.type()) {
        case element_type::OBJECT:
            return AddObject(value);
        case element_type::ARRAY:
            return AddArray(value);
        case element_type::STRING:
            builder_.String(value.get_string().value_unsafe());
            return true;
        case element_type::INT64: {
            // Like the JSON library: whole numbers that are not negative are unsigned.
            const std::int64_t number = value.get_int64().value_unsafe();
            if (number >= 0) {
                builder_.Unsigned(static_cast<unsigned long long>(number));
            } else {
                builder_.Integer(number);
            }
            return true;
        }
        case element_type::UINT64:
            builder_.Unsigned(value.get_uint64().value_unsafe());
            return true;
        case element_type::DOUBLE:
            builder_.Float(value.get_double().value_unsafe());
            return true;
        case element_type::BOOL:
            builder_.Boolean(value.get_bool().value_unsafe());
            return true;
        case element_type::NULL_VALUE:
            builder_.Null();
            return true;
    }
    return false;
}

bool SimdJsonParser::AddObject(const simdjson::dom::element& value) {
    if (builder_.Depth() >= static_cast<std::size_t>(maxDepth_)) return false;
    builder_.BeginObject();
    // A copy, not a reference into the temporary result, which dies before the loop runs.
    const simdjson::dom::object object = value.get_object().value_unsafe();
    for (const simdjson::dom::key_value_pair member : object) {
        if (!builder_.Key(member.key) || !Add(member.value)) return false;
    }
    builder_.End();
    return true;
}

bool SimdJsonParser::AddArray(const simdjson::dom::element& value) {
    if (builder_.Depth() >= static_cast<std::size_t>(maxDepth_)) return false;
    builder_.BeginArray();
    const simdjson::dom::array array = value.get_array().value_unsafe();
    for (const simdjson::dom::element item : array) {
        if (!Add(item)) return false;
    }
    builder_.End();
    return true;
}

}  // namespace platform
