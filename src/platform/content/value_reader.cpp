#include "platform/content/value_reader.h"

#include <cmath>

#include "platform/content/json_pointer.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

std::string Found(const Json& json) {
    if (json.is_number() || json.is_boolean()) return json.dump();
    if (json.is_string()) {
        const auto& s = json.get_ref<const std::string&>();
        return s.size() <= 40 ? "\"" + s + "\"" : std::string("a string");
    }
    return std::string("an ") + (json.is_object() ? "object" : json.is_array() ? "array" : json.type_name());
}

std::string EnumChoices(const TypeDesc& type) {
    std::string names;
    if (type.enumValues == nullptr) return names;
    for (const auto& [name, value] : *type.enumValues) names += (names.empty() ? "" : ", ") + name;
    return names;
}

}  // namespace

ValueReader::ValueReader(std::string file, ContentFaults& faults, AssetCheck checkAsset, bool allowObjectRefs)
    : file_(std::move(file)),
      faults_(faults),
      checkAsset_(std::move(checkAsset)),
      allowObjectRefs_(allowObjectRefs) {}

bool ValueReader::Fault(const std::string& pointer, std::string message) {
    faults_.push_back({file_, pointer, std::move(message)});
    return false;
}

bool ValueReader::Mismatch(const Json& json, const std::string& expected, const std::string& pointer) {
    return Fault(pointer, "expected " + expected + ", found " + Found(json));
}

bool ValueReader::Read(const Json& json, const TypeDesc& type, const std::string& pointer,
                       ContentValue& out) {
    out = ContentValue{};
    out.kind = type.kind;
    switch (type.kind) {
        case FieldKind::Bool:
            if (!json.is_boolean()) return Mismatch(json, "true or false", pointer);
            out.boolean = json.get<bool>();
            return true;
        case FieldKind::Int:
            return ReadInt(json, type, pointer, out);
        case FieldKind::Float:
            return ReadNumbers(json, 1, 1, type, pointer, out);
        case FieldKind::String:
            if (!json.is_string()) return Mismatch(json, "a string", pointer);
            out.text = json.get<std::string>();
            return true;
        case FieldKind::Vec2:
            return ReadNumbers(json, 2, 2, type, pointer, out);
        case FieldKind::Vec3:
        case FieldKind::Quat:
            return ReadNumbers(json, 3, 3, type, pointer, out);
        case FieldKind::Color:
            out.numbers[3] = 1.0;
            return ReadNumbers(json, 3, 4, type, pointer, out);
        case FieldKind::Enum:
            return ReadEnum(json, type, pointer, out);
        case FieldKind::List: {
            if (!json.is_array()) return Mismatch(json, "an array (" + type.Name() + ")", pointer);
            bool ok = true;
            out.items.resize(json.size());
            for (std::size_t i = 0; i < json.size(); ++i) {
                ok = Read(json[i], *type.element, JsonPointer::Append(pointer, i), out.items[i]) && ok;
            }
            return ok;
        }
        case FieldKind::Record: {
            const TypeInfo* record = type.record ? type.record() : nullptr;
            if (record == nullptr) return Fault(pointer, "record type " + type.label + " is not registered");
            return ReadFields(json, *record, pointer, out.fields);
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            return ReadReference(json, type, pointer, out);
        case FieldKind::AssetRef: {
            if (json.is_null()) return true;
            if (!json.is_string()) return Mismatch(json, "an asset path (a string) or null", pointer);
            out.text = json.get<std::string>();
            if (out.text.empty() || !checkAsset_) return true;
            if (std::string problem = checkAsset_(out.text); !problem.empty()) return Fault(pointer, problem);
            return true;
        }
    }
    return Fault(pointer, "unsupported field kind");
}

bool ValueReader::ReadFields(const Json& json, const TypeInfo& type, const std::string& pointer,
                             std::vector<FieldValue>& out) {
    if (!json.is_object()) return Mismatch(json, "an object of " + type.name + " fields", pointer);
    bool ok = true;
    out.reserve(json.size());
    for (const auto& [key, value] : json.items()) {
        const std::string at = JsonPointer::Append(pointer, key);
        const FieldInfo* field = type.FindField(key);
        if (field == nullptr) {
            ok = Fault(at, "unknown field '" + key + "' in " + type.name);
            continue;
        }
        FieldValue fv{field, {}};
        if (Read(value, *field->type, at, fv.value)) {
            out.push_back(std::move(fv));
        } else {
            ok = false;
        }
    }
    return ok;
}

bool ValueReader::ReadNumbers(const Json& json, std::size_t minCount, std::size_t maxCount,
                              const TypeDesc& type, const std::string& pointer, ContentValue& out) {
    const double limit =
        type.kind == FieldKind::Float ? type.floatMax : static_cast<double>(3.4028234663852886e38);
    auto take = [&](const Json& n, std::size_t i, const std::string& at) {
        if (!n.is_number()) return Mismatch(n, "a number", at);
        const double v = n.get<double>();
        if (!std::isfinite(v) || std::fabs(v) > limit)
            return Fault(at, n.dump() + " is out of range for a float");
        out.numbers[i] = v;
        return true;
    };
    if (maxCount == 1) return json.is_number() ? take(json, 0, pointer) : Mismatch(json, "a number", pointer);
    const std::string shape = type.kind == FieldKind::Vec2    ? "[x, y]"
                              : type.kind == FieldKind::Quat  ? "Euler degrees [x, y, z]"
                              : type.kind == FieldKind::Color ? "[r, g, b] or [r, g, b, a]"
                                                              : "[x, y, z]";
    if (!json.is_array() || json.size() < minCount || json.size() > maxCount) {
        return Mismatch(json, type.label + " as " + shape, pointer);
    }
    bool ok = true;
    for (std::size_t i = 0; i < json.size(); ++i)
        ok = take(json[i], i, JsonPointer::Append(pointer, i)) && ok;
    return ok;
}

bool ValueReader::ReadInt(const Json& json, const TypeDesc& type, const std::string& pointer,
                          ContentValue& out) {
    long long v = 0;
    if (json.is_number_unsigned()) {
        const auto u = json.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(type.intMax)) {
            return Fault(pointer, json.dump() + " is out of range for this field (" +
                                      std::to_string(type.intMin) + ".." + std::to_string(type.intMax) + ")");
        }
        v = static_cast<long long>(u);
    } else if (json.is_number_integer()) {
        v = json.get<long long>();
    } else if (json.is_number_float()) {
        const double d = json.get<double>();
        // Whole numbers written with a decimal point are fine; beyond ±2^63 they are not.
        if (d != std::floor(d) || std::fabs(d) >= 9.2e18) return Mismatch(json, "a whole number", pointer);
        v = static_cast<long long>(d);
    } else {
        return Mismatch(json, "a whole number", pointer);
    }
    if (v < type.intMin || v > type.intMax) {
        return Fault(pointer, json.dump() + " is out of range for this field (" +
                                  std::to_string(type.intMin) + ".." + std::to_string(type.intMax) + ")");
    }
    out.integer = v;
    return true;
}

bool ValueReader::ReadEnum(const Json& json, const TypeDesc& type, const std::string& pointer,
                           ContentValue& out) {
    const bool named = type.enumValues != nullptr && !type.enumValues->empty();
    if (json.is_string()) {
        const long long* value = type.FindEnumValue(json.get<std::string>());
        if (value == nullptr) {
            return Fault(pointer, "unknown " + type.label + " value " + Found(json) +
                                      (named ? " (expected one of " + EnumChoices(type) + ")" : ""));
        }
        out.integer = *value;
        return true;
    }
    if (json.is_number_integer()) {
        out.integer = json.get<long long>();
        if (named && type.FindEnumName(out.integer) == nullptr) {
            return Fault(pointer, json.dump() + " is not a value of " + type.label + " (expected one of " +
                                      EnumChoices(type) + ")");
        }
        return true;
    }
    return Mismatch(json, "a name or number of " + type.label, pointer);
}

bool ValueReader::ReadReference(const Json& json, const TypeDesc& type, const std::string& pointer,
                                ContentValue& out) {
    if (!allowObjectRefs_) return Fault(pointer, "data assets cannot reference objects");
    if (json.is_null()) return true;
    if (!json.is_object() || json.size() != 1 || !json.contains("ref")) {
        return Mismatch(json, "{\"ref\": \"id\"} or null (" + type.Name() + ")", pointer);
    }
    const Json& id = json["ref"];
    const std::string at = JsonPointer::Append(pointer, "ref");
    if (!id.is_string() || id.get_ref<const std::string&>().empty()) return Mismatch(id, "an id", at);
    out.text = id.get<std::string>();
    return true;
}

}  // namespace platform
