/*
 * Turns parsed JSON into `ContentValue`s, with the reflected type deciding which shape is
 * accepted. `Read` switches on the type's kind and hands numbers, enums and references to helpers;
 * lists call it again per element and records go through `ReadFields`, which calls it per field,
 * so nesting is plain recursion. Failures end in `Fault`, which appends to the caller's list and
 * returns false, while lists, records and vectors keep going and merge the results. The pointer
 * grows by one step per level, so a fault names the exact spot.
 */
#include "platform/content/value_reader.h"

#include <cmath>

#include "platform/content/built_in_sprites.h"
#include "platform/content/json_path.h"

namespace platform {
namespace {

// Describes the offending value for a fault message. Strings of up to 40 bytes are quoted in full;
// longer ones are only called "a string", which keeps the message short.
std::string Found(JsonValue json) {
    if (json.IsNumber() || json.IsBoolean()) return json.Dump();
    if (json.IsString()) {
        const std::string_view s = json.GetString();
        return s.size() <= 40 ? "\"" + std::string(s) + "\"" : std::string("a string");
    }
    return std::string("an ") + json.TypeName();
}

// Joins the names as "A, B, C"; a type without a table of values gives an empty string.
std::string EnumChoices(const TypeDesc& type) {
    std::string names;
    if (type.enumValues == nullptr) return names;
    for (const auto& [name, value] : *type.enumValues) names += (names.empty() ? "" : ", ") + name;
    return names;
}

}  // namespace

// `faults` is kept by reference and must outlive the reader. An empty `checkAsset` turns asset
// checking off.
ValueReader::ValueReader(std::string file, ContentFaults& faults, AssetCheck checkAsset, bool allowObjectRefs)
    : file_(std::move(file)),
      faults_(faults),
      checkAsset_(std::move(checkAsset)),
      allowObjectRefs_(allowObjectRefs) {}

// The constant false lets callers report and fail in one expression, as in `return Fault(...)` or
// `ok = Fault(...)`.
bool ValueReader::Fault(const JsonPath& pointer, std::string message) {
    faults_.push_back({file_, pointer.ToString(), std::move(message)});
    return false;
}

bool ValueReader::Mismatch(JsonValue json, const std::string& expected, const JsonPath& pointer) {
    return Fault(pointer, "expected " + expected + ", found " + Found(json));
}

bool ValueReader::Read(JsonValue json, const TypeDesc& type, const JsonPath& pointer, ContentValue& out) {
    // Clears whatever `out` held and sets the kind up front, so a null reference still leaves a
    // typed value with empty text.
    out = ContentValue{};
    out.kind = type.kind;
    switch (type.kind) {
        case FieldKind::Bool:
            if (!json.IsBoolean()) return Mismatch(json, "true or false", pointer);
            out.boolean = json.GetBool();
            return true;
        case FieldKind::Int:
            return ReadInt(json, type, pointer, out);
        case FieldKind::Float:
            return ReadNumbers(json, 1, 1, type, pointer, out);
        case FieldKind::String:
            if (!json.IsString()) return Mismatch(json, "a string", pointer);
            out.text = json.GetString();
            return true;
        case FieldKind::Vec2:
            return ReadNumbers(json, 2, 2, type, pointer, out);
        case FieldKind::Vec3:
        case FieldKind::Quat:
            return ReadNumbers(json, 3, 3, type, pointer, out);
        case FieldKind::Color:
            // Alpha is optional: [1, 0, 0] fills only the first three numbers, and this preset
            // leaves the fourth at 1.
            out.numbers[3] = 1.0;
            return ReadNumbers(json, 3, 4, type, pointer, out);
        case FieldKind::Enum:
            return ReadEnum(json, type, pointer, out);
        case FieldKind::List: {
            if (!json.IsArray()) return Mismatch(json, "an array (" + type.Name() + ")", pointer);
            bool ok = true;
            out.items.resize(json.Size());
            for (std::size_t i = 0; i < json.Size(); ++i) {
                // `Read` stands before `&& ok` so that it runs even after an earlier element
                // failed; swapped, short-circuiting would hide later faults. A failed element
                // keeps its slot, so indexes match the JSON.
                ok = Read(json[i], *type.element, JsonPath(pointer, i), out.items[i]) && ok;
            }
            return ok;
        }
        case FieldKind::Record: {
            // The record's type comes from a callable that may be unset or return null; both are
            // reported as unregistered.
            const TypeInfo* record = type.record ? type.record() : nullptr;
            if (record == nullptr) return Fault(pointer, "record type " + type.label + " is not registered");
            return ReadFields(json, *record, pointer, out.fields);
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            return ReadReference(json, type, pointer, out);
        case FieldKind::AssetRef: {
            if (json.IsNull()) return true;
            if (!json.IsString()) return Mismatch(json, "an asset path (a string) or null", pointer);
            out.text = json.GetString();
            // A built-in sprite is drawn by the renderer and has no file to check.
            if (out.text.empty() || IsBuiltInSprite(out.text) || !checkAsset_) return true;
            if (std::string problem = checkAsset_(out.text); !problem.empty()) return Fault(pointer, problem);
            return true;
        }
    }
    // Reached only when the kind matches no case, since every case above returns.
    return Fault(pointer, "unsupported field kind");
}

// Appends to `out` without clearing it. A false result can still come with the good fields filled
// in.
bool ValueReader::ReadFields(JsonValue json, const TypeInfo& type, const JsonPath& pointer,
                             std::vector<FieldValue>& out) {
    if (!json.IsObject()) return Mismatch(json, "an object of " + type.name + " fields", pointer);
    bool ok = true;
    out.reserve(json.Size());
    for (std::size_t i = 0; i < json.Size(); ++i) {
        const std::string_view key = json.Key(i);
        const JsonValue value = json[i];
        const JsonPath at(pointer, key);
        const FieldInfo* field = type.FindField(key);
        if (field == nullptr) {
            ok = Fault(at, "unknown field '" + std::string(key) + "' in " + type.name);
            continue;
        }
        FieldValue fv{field, {}};
        // The nested call has already recorded the fault. A list or record with one bad part
        // returns false as a whole, so the entire field is left out.
        if (!Read(value, *field->type, at, fv.value)) {
            ok = false;
            continue;
        }
        // The rule runs only once the value fits its type, so it never sees a half-read one.
        if (field->rule) {
            if (std::string problem = field->rule(fv.value); !problem.empty()) {
                ok = Fault(at, "'" + field->name + "' " + problem);
                continue;
            }
        }
        out.push_back(std::move(fv));
    }
    return ok;
}

bool ValueReader::ReadNumbers(JsonValue json, std::size_t minCount, std::size_t maxCount,
                              const TypeDesc& type, const JsonPath& pointer, ContentValue& out) {
    // Numbers are stored as doubles, so the float limit has to be tested here: 1e39 is a valid
    // double but too big for a float. A Float field brings its own maximum; the other kinds use
    // the largest finite float.
    const double limit =
        type.kind == FieldKind::Float ? type.floatMax : static_cast<double>(3.4028234663852886e38);
    // The element's pointer is only spelled out for a fault.
    auto take = [&](JsonValue n, std::size_t i, bool element) {
        auto at = [&] { return element ? JsonPath(pointer, i) : pointer; };
        if (!n.IsNumber()) return Mismatch(n, "a number", at());
        const double v = n.GetDouble();
        if (!std::isfinite(v) || std::fabs(v) > limit)
            return Fault(at(), n.Dump() + " is out of range for a float");
        out.numbers[i] = v;
        return true;
    };
    // A single number must be bare: [5] is a mismatch for a Float field.
    if (maxCount == 1) return json.IsNumber() ? take(json, 0, false) : Mismatch(json, "a number", pointer);
    const char* shape = type.kind == FieldKind::Vec2    ? "[x, y]"
                        : type.kind == FieldKind::Quat  ? "Euler degrees [x, y, z]"
                        : type.kind == FieldKind::Color ? "[r, g, b] or [r, g, b, a]"
                                                        : "[x, y, z]";
    if (!json.IsArray() || json.Size() < minCount || json.Size() > maxCount) {
        return Mismatch(json, type.label + " as " + shape, pointer);
    }
    bool ok = true;
    // As with lists, `take` comes first, so ["a", 1, "b"] gives two faults, at indexes 0 and 2.
    for (std::size_t i = 0; i < json.Size(); ++i) ok = take(json[i], i, true) && ok;
    return ok;
}

bool ValueReader::ReadInt(JsonValue json, const TypeDesc& type, const JsonPath& pointer, ContentValue& out) {
    long long v = 0;
    if (json.IsUnsigned()) {
        const auto u = json.GetUnsigned();
        // Compared as unsigned before the cast, because a value beyond the signed range would turn
        // negative: 18446744073709551615 would become -1 and could slip past the range check
        // below.
        if (u > static_cast<unsigned long long>(type.intMax)) {
            return Fault(pointer, json.Dump() + " is out of range for this field (" +
                                      std::to_string(type.intMin) + ".." + std::to_string(type.intMax) + ")");
        }
        v = static_cast<long long>(u);
    } else if (json.IsInteger()) {
        v = json.GetInt();
    } else if (json.IsFloat()) {
        const double d = json.GetDouble();
        // Whole numbers written with a decimal point are fine; beyond ±2^63 they are not.
        if (d != std::floor(d) || std::fabs(d) >= 9.2e18) return Mismatch(json, "a whole number", pointer);
        // 3.0 becomes 3 here, while 3.5 was refused above. The 9.2e18 bound lies just under 2^63
        // (about 9.223e18), so the cast cannot overflow; NaN fails the `floor` comparison.
        v = static_cast<long long>(d);
    } else {
        return Mismatch(json, "a whole number", pointer);
    }
    // The only test of the lower bound: with a minimum of 1, an unsigned 0 passes its branch above
    // and is stopped here.
    if (v < type.intMin || v > type.intMax) {
        return Fault(pointer, json.Dump() + " is out of range for this field (" +
                                  std::to_string(type.intMin) + ".." + std::to_string(type.intMax) + ")");
    }
    out.integer = v;
    return true;
}

bool ValueReader::ReadEnum(JsonValue json, const TypeDesc& type, const JsonPath& pointer, ContentValue& out) {
    // Without listed names there is nothing to check a number against, so an integer is then taken
    // as it is.
    const bool named = type.enumValues != nullptr && !type.enumValues->empty();
    if (json.IsString()) {
        const long long* value = type.FindEnumValue(json.GetString());
        if (value == nullptr) {
            return Fault(pointer, "unknown " + type.label + " value " + Found(json) +
                                      (named ? " (expected one of " + EnumChoices(type) + ")" : ""));
        }
        out.integer = *value;
        return true;
    }
    if (json.IsInteger()) {
        out.integer = json.GetInt();
        if (named && type.FindEnumName(out.integer) == nullptr) {
            return Fault(pointer, json.Dump() + " is not a value of " + type.label + " (expected one of " +
                                      EnumChoices(type) + ")");
        }
        return true;
    }
    return Mismatch(json, "a name or number of " + type.label, pointer);
}

bool ValueReader::ReadReference(JsonValue json, const TypeDesc& type, const JsonPath& pointer,
                                ContentValue& out) {
    // Tested before null, so where object references are not allowed even a null is a fault.
    if (!allowObjectRefs_) return Fault(pointer, "data assets cannot reference objects");
    if (json.IsNull()) return true;
    const std::optional<JsonValue> id = json.Find("ref");
    // Exactly one key is allowed, so {"ref": "a", "x": 1} is refused and `x` is not silently lost.
    if (!json.IsObject() || json.Size() != 1 || !id) {
        return Mismatch(json, "{\"ref\": \"id\"} or null (" + type.Name() + ")", pointer);
    }
    // An empty id is refused because empty text already stands for null. Whether the id names an
    // existing object is not checked here.
    if (!id->IsString() || id->GetString().empty()) return Mismatch(*id, "an id", JsonPath(pointer, "ref"));
    out.text = id->GetString();
    return true;
}

}  // namespace platform
