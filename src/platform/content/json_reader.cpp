#include "platform/content/json_reader.h"

#include <deque>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/json_pointer.h"
#include "platform/content/simd_json_parser.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

// Builds the value like the library's own DOM parser, but knows at every moment the JSON
// pointer of what it is reading, so that every fault can say where it is.
class TrackingSax {
public:
    TrackingSax(const std::string& file, ContentFaults& faults) : file_(file), faults_(faults) {}

    Json& Result() { return root_; }
    bool Failed() const { return failed_; }

    bool null() { return Scalar(nullptr); }
    bool boolean(bool v) { return Scalar(v); }
    bool number_integer(Json::number_integer_t v) { return Scalar(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Scalar(v); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Scalar(v); }
    bool string(Json::string_t& v) { return Scalar(std::move(v)); }
    bool binary(Json::binary_t&) { return Fail(Here(), "binary values are not allowed"); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(Json::string_t& k) {
        key_ = std::move(k);
        haveKey_ = true;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
        std::string what = error.what();
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        if (const auto end = what.find("] ");
            !what.empty() && what.front() == '[' && end != std::string::npos) {
            what.erase(0, end + 2);
        }
        return Fail(Here(), "malformed JSON: " + what);
    }

private:
    // An open array or object and where it sits in its parent. The pointer is only spelled out
    // when a fault needs it: building it for every container was most of the parse time.
    struct Level {
        Json* value;
        std::string key;
        std::size_t index;
    };

    // Pointer of the container at `depth` (levels_.size() for the value about to be read).
    std::string PointerTo(std::size_t depth) const {
        std::string pointer;
        for (std::size_t i = 1; i < depth; ++i) {
            const Level& level = levels_[i];
            pointer = levels_[i - 1].value->is_array() ? JsonPointer::Append(pointer, level.index)
                                                       : JsonPointer::Append(pointer, level.key);
        }
        return pointer;
    }

    // Pointer of the value about to be read.
    std::string Here() const {
        if (levels_.empty()) return "";
        const std::string pointer = PointerTo(levels_.size());
        const Json& top = *levels_.back().value;
        if (top.is_array()) return JsonPointer::Append(pointer, top.size());
        return haveKey_ ? JsonPointer::Append(pointer, key_) : pointer;
    }

    bool Fail(std::string pointer, std::string message) {
        if (!failed_) faults_.push_back({file_, std::move(pointer), std::move(message)});
        failed_ = true;
        return false;
    }

    // Where the next value goes; a repeated key is reported and its value read into scratch.
    Json* Slot() {
        if (levels_.empty()) return &root_;
        Json& top = *levels_.back().value;
        if (top.is_array()) {
            top.push_back(nullptr);
            return &top.back();
        }
        haveKey_ = false;
        auto [slot, added] = top.emplace(key_, nullptr);
        if (!added) {
            faults_.push_back(
                {file_, JsonPointer::Append(PointerTo(levels_.size()), key_), "repeated key '" + key_ + "'"});
            return &discarded_.emplace_back();
        }
        return &*slot;
    }

    template <typename V>
    bool Scalar(V&& v) {
        *Slot() = Json(std::forward<V>(v));
        return true;
    }

    bool Open(Json empty) {
        if (levels_.size() + 1 > static_cast<std::size_t>(JsonReader::kMaxDepth)) {
            return Fail(Here(), "nesting deeper than " + std::to_string(JsonReader::kMaxDepth) + " levels");
        }
        const bool inArray = !levels_.empty() && levels_.back().value->is_array();
        const std::size_t index = inArray ? levels_.back().value->size() : 0;
        std::string key = inArray ? std::string() : key_;
        Json* slot = Slot();
        *slot = std::move(empty);
        levels_.push_back({slot, std::move(key), index});
        return true;
    }

    bool Close() {
        levels_.pop_back();
        haveKey_ = false;
        return true;
    }

    const std::string& file_;
    ContentFaults& faults_;
    Json root_;
    std::vector<Level> levels_;
    std::deque<Json> discarded_;
    std::string key_;
    bool haveKey_ = false;
    bool failed_ = false;
};

}  // namespace

std::optional<JsonTree> JsonReader::Parse(std::string_view text, const std::string& file,
                                          ContentFaults& faults) {
    if (SimdJsonParser::Result read = SimdJsonParser::Parse(text, kMaxDepth); read.tree)
        return std::move(read.tree);
    return ParseWithLibrary(text, file, faults);
}

std::optional<JsonTree> JsonReader::ParseWithLibrary(std::string_view text, const std::string& file,
                                                     ContentFaults& faults) {
    TrackingSax sax(file, faults);
    const bool ok =
        Json::sax_parse(text.begin(), text.end(), &sax, nlohmann::json::input_format_t::json, true);
    if (!ok || sax.Failed()) return std::nullopt;
    // Repeated keys are faults, but the rest of the file is still read for more.
    return JsonTree::FromJson(sax.Result());
}

}  // namespace platform
