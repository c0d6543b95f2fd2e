/*
 * Reads JSON text in one forward pass by recursive descent, with no token list in between. The
 * cursor `at_` moves towards `end_`, and each value goes straight to the tree builder, string text
 * included, as soon as it is recognised. `Value` picks a reader by the first byte, and `Container`
 * calls back into `Value` for its children. A reader that returns false may leave the cursor and
 * the builder half way, so a failure has to be passed up to `Parse`, which drops both.
 */
#include "platform/content/json_text_parser.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace platform {
namespace {

// Bytes that stand for themselves inside a string: printable ASCII but the quote and backslash.
constexpr std::array<bool, 256> kPlain = [] {
    // Bytes from 0x80 up stay false, so `String` stops at them and hands them to `Utf8`. DEL
    // (0x7F) counts as plain, since JSON bars only the control bytes below 0x20.
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();

constexpr std::array<bool, 256> kSpace = [] {
    std::array<bool, 256> space{};
    for (char c : {' ', '\n', '\r', '\t'}) space[static_cast<unsigned char>(c)] = true;
    return space;
}();

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Writes 1 to 4 bytes, six bits in each continuation byte: 0xE9 becomes C3 A9, because 0xE9 >> 6
// is 3 and 0xE9 & 0x3F is 0x29. `Escape` has already turned down lone surrogates, so none are
// encoded here.
void AppendUtf8(unsigned code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::optional<JsonTree> JsonTextParser::Parse(std::string_view text, int maxDepth) {
    JsonTextParser parser(text, maxDepth);
    // The mark is skipped only at the very start; anywhere else between tokens its bytes make the
    // parse fail.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") parser.at_ += 3;
    parser.SkipSpace();
    if (!parser.Value()) return std::nullopt;
    parser.SkipSpace();
    // The JSON library takes a NUL byte between tokens for the end of the text.
    if (parser.at_ != parser.end_ && *parser.at_ != '\0') return std::nullopt;
    return parser.builder_.Finish();
}

void JsonTextParser::SkipSpace() {
    for (;;) {
        // Indentation is most of the white space: take runs of spaces eight at a time.
        if constexpr (std::endian::native == std::endian::little) {
            while (end_ - at_ >= 8) {
                std::uint64_t word = 0;
                std::memcpy(&word, at_, sizeof word);
                // A byte that is a space turns into zero. In little-endian order the lowest byte
                // is the first character, so the trailing zero bits divided by 8 count the leading
                // spaces: three spaces and a quote give 0x02 in byte 3, 25 zero bits, and 25 / 8 =
                // 3.
                const std::uint64_t other = word ^ 0x2020202020202020ull;
                if (other != 0) {
                    at_ += std::countr_zero(other) / 8;
                    break;
                }
                at_ += 8;
            }
        }
        // Handles what the word loop leaves: the byte that ended a run, or the last seven bytes or
        // fewer. After a line break the outer loop goes back to fast skipping for the next line's
        // indentation.
        if (at_ == end_ || !kSpace[static_cast<unsigned char>(*at_)]) return;
        ++at_;
    }
}

bool JsonTextParser::Value() {
    if (at_ == end_) return false;
    switch (*at_) {
        case '{':
            return Container(true);
        case '[':
            return Container(false);
        case '"':
            return String(false);
        case 't':
            if (!Literal("true")) return false;
            builder_.Boolean(true);
            return true;
        case 'f':
            if (!Literal("false")) return false;
            builder_.Boolean(false);
            return true;
        case 'n':
            if (!Literal("null")) return false;
            builder_.Null();
            return true;
        default:
            return Number();
    }
}

bool JsonTextParser::Container(bool object) {
    // Checked before opening, so the limit also bounds the recursion between `Value` and
    // `Container`. With a limit of 2, `[[1]]` passes and the third bracket of `[[[1]]]` fails.
    if (builder_.Depth() >= static_cast<std::size_t>(maxDepth_)) return false;
    const char close = object ? '}' : ']';
    ++at_;
    object ? builder_.BeginObject() : builder_.BeginArray();
    SkipSpace();
    // The empty container is settled here, because the loop below demands a member first. That is
    // also why a trailing comma fails: after it, a closing bracket is neither a key nor the start
    // of a value.
    if (at_ != end_ && *at_ == close) {
        ++at_;
        builder_.End();
        return true;
    }
    for (;;) {
        if (object) {
            if (at_ == end_ || *at_ != '"' || !String(true)) return false;
            SkipSpace();
            if (at_ == end_ || *at_ != ':') return false;
            ++at_;
            SkipSpace();
        }
        if (!Value()) return false;
        SkipSpace();
        if (at_ == end_) return false;
        if (*at_ == close) {
            ++at_;
            builder_.End();
            return true;
        }
        if (*at_ != ',') return false;
        ++at_;
        SkipSpace();
    }
}

bool JsonTextParser::String(bool key) {
    ++at_;
    // Text is decoded in place at the end of the builder's buffer, with no temporary string.
    // Nothing else may append between taking `offset` and the `KeyFrom` or `StringFrom` call,
    // since both take all text from `offset` to the end as theirs.
    std::string& out = builder_.Strings();
    const std::size_t offset = out.size();
    for (;;) {
        const char* start = at_;
        while (at_ != end_ && kPlain[static_cast<unsigned char>(*at_)]) ++at_;
        out.append(start, at_);
        if (at_ == end_) return false;
        const auto c = static_cast<unsigned char>(*at_);
        if (c == '"') break;
        if (c == '\\') {
            if (!Escape(out)) return false;
        } else if (c < 0x20 || !Utf8(out)) {
            return false;
        }
    }
    ++at_;
    if (key) return builder_.KeyFrom(offset);
    builder_.StringFrom(offset);
    return true;
}

// Entered with the cursor on the backslash; on success it is left just past the whole escape, both
// halves of a surrogate pair included.
bool JsonTextParser::Escape(std::string& out) {
    ++at_;
    if (at_ == end_) return false;
    const char c = *at_++;
    switch (c) {
        case '"':
        case '\\':
        case '/':
            out += c;
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u':
            break;
        default:
            return false;
    }
    unsigned code = 0;
    if (!Hex4(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return false;
    if (code >= 0xD800 && code <= 0xDBFF) {
        // A high surrogate must be followed by an escaped low one.
        unsigned low = 0;
        if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') return false;
        at_ += 2;
        if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(code, out);
    return true;
}

// Adds digits onto `code`, so the caller must pass it in as zero. `00E9` runs 0, 0, 14, 14 * 16 +
// 9 = 233.
bool JsonTextParser::Hex4(unsigned& code) {
    if (end_ - at_ < 4) return false;
    for (int i = 0; i < 4; ++i) {
        const char c = *at_++;
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return false;
        }
        code = code * 16 + digit;
    }
    return true;
}

// One multi-byte UTF-8 sequence, checked as the JSON library checks it (no overlong forms, no
// surrogates, nothing past U+10FFFF).
bool JsonTextParser::Utf8(std::string& out) {
    const auto lead = static_cast<unsigned char>(*at_);
    int more = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 could only begin overlong forms, and 80 to BF are continuation bytes, so none of
    // them may lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        // The narrowed bounds apply to the second byte alone. E0 80 is overlong, ED A0 would begin
        // a surrogate, F0 80 is overlong and F4 90 would be U+110000.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return false;
    }
    // The lead byte is still unread, so `more + 1` bytes must remain.
    if (end_ - at_ <= more) return false;
    for (int i = 1; i <= more; ++i) {
        const auto c = static_cast<unsigned char>(at_[i]);
        if (c < low || c > high) return false;
        low = 0x80;
        high = 0xBF;
    }
    out.append(at_, static_cast<std::size_t>(more + 1));
    at_ += more + 1;
    return true;
}

bool JsonTextParser::Number() {
    const char* start = at_;
    if (at_ != end_ && *at_ == '-') ++at_;
    if (at_ == end_ || !IsDigit(*at_)) return false;
    // A leading zero ends the whole part. In `01` the cursor stops at the 1, and the caller fails
    // because it expects a comma, a closing bracket or the end.
    if (*at_++ != '0') {
        while (at_ != end_ && IsDigit(*at_)) ++at_;
    }
    bool whole = true;
    if (at_ != end_ && *at_ == '.') {
        whole = false;
        ++at_;
        if (at_ == end_ || !IsDigit(*at_)) return false;
        while (at_ != end_ && IsDigit(*at_)) ++at_;
    }
    if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
        whole = false;
        ++at_;
        if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
        if (at_ == end_ || !IsDigit(*at_)) return false;
        while (at_ != end_ && IsDigit(*at_)) ++at_;
    }
    if (whole) {
        // Like the JSON library: whole numbers out of range are read as floating point.
        if (*start == '-') {
            long long value = 0;
            if (std::from_chars(start, at_, value).ec == std::errc()) {
                builder_.Integer(value);
                return true;
            }
        } else {
            unsigned long long value = 0;
            // 18446744073709551615 still fits; one more is out of range and falls through to the
            // floating point path.
            if (std::from_chars(start, at_, value).ec == std::errc()) {
                builder_.Unsigned(value);
                return true;
            }
        }
    }
    double value = 0;
    const auto [end, error] = std::from_chars(start, at_, value);
    if (error == std::errc::result_out_of_range) {
        // Underflow: the library keeps what strtod gives (zero or a subnormal). Overflow is
        // turned down here and named by the library.
        const std::string token(start, at_);
        char* tokenEnd = nullptr;
        value = std::strtod(token.c_str(), &tokenEnd);
        // `strtod` follows the locale's decimal point and may stop early at the dot; such a
        // partial read is refused.
        if (tokenEnd != token.c_str() + token.size() || !std::isfinite(value)) return false;
    } else if (error != std::errc() || end != at_ || !std::isfinite(value)) {
        return false;
    }
    builder_.Float(value);
    return true;
}

// Matches only the word's own bytes. In `nullx` the x is left for the caller to refuse.
bool JsonTextParser::Literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word)
        return false;
    at_ += word.size();
    return true;
}

}  // namespace platform
