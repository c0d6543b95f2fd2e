/*
 * Turns content values back into JSON, with the shape chosen by the kind in the type description.
 * Write and WriteFields call each other, so lists and records nest as deep as the value does, each
 * element or field going with its own type. Ordered JSON keeps keys in the order they are added.
 */
#include "platform/content/value_writer.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

Json Numbers(const ContentValue& value, std::size_t count) {
    Json array = Json::array();
    for (std::size_t i = 0; i < count; ++i) array.push_back(value.numbers[i]);
    return array;
}

}  // namespace

Json ValueWriter::Write(const ContentValue& value, const TypeDesc& type) {
    switch (type.kind) {
        case FieldKind::Bool:
            return value.boolean;
        case FieldKind::Int:
            return value.integer;
        case FieldKind::Float:
            return value.numbers[0];
        case FieldKind::String:
            return value.text;
        case FieldKind::Vec2:
            return Numbers(value, 2);
        case FieldKind::Vec3:
        case FieldKind::Quat:
            return Numbers(value, 3);
        case FieldKind::Color:
            return Numbers(value, 4);
        case FieldKind::Enum:
            // A number the enum has no name for is written as the bare integer, so the value is
            // not lost.
            if (const std::string* name = type.FindEnumName(value.integer)) return *name;
            return value.integer;
        case FieldKind::List: {
            Json array = Json::array();
            for (const ContentValue& item : value.items) array.push_back(Write(item, *type.element));
            return array;
        }
        case FieldKind::Record:
            return WriteFields(value.fields);
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            if (value.text.empty()) return nullptr;
            // A braced pair led by a string makes an object: the id "x" becomes {"ref": "x"},
            // while an asset reference stays a plain string.
            return Json{{"ref", value.text}};
        case FieldKind::AssetRef:
            if (value.text.empty()) return nullptr;
            return value.text;
    }
    return nullptr;
}

Json ValueWriter::WriteFields(const std::vector<FieldValue>& fields) {
    Json object = Json::object();
    // A name met twice keeps its first place but takes the later value.
    for (const FieldValue& f : fields) object[f.field->name] = Write(f.value, *f.field->type);
    return object;
}

}  // namespace platform
