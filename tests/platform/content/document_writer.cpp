/*
 * Turns a document into JSON and then into indented text. ToJson chooses the layout by document
 * kind and descends through objects, components and children, mostly leaving out what is unset or
 * empty; Print then walks the finished tree and decides where lines break. ordered_json keeps
 * insertion order, so the order of the assignments here is the order of keys in the text.
 */
#include "platform/content/document_writer.h"

#include "platform/content/value_writer.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

Json Vector(const DocumentVector& v) {
    return Json::array({v[0], v[1], v[2]});
}

// A null type gives an empty type name instead of being dereferenced.
Json ComponentJson(const DocumentComponent& component) {
    Json json = Json::object();
    json["type"] = component.type != nullptr ? component.type->name : std::string();
    if (!component.id.empty()) json["id"] = component.id;
    if (!component.fields.empty()) json["fields"] = ValueWriter::WriteFields(component.fields);
    return json;
}

Json ObjectJson(const DocumentObject& object) {
    Json json = Json::object();
    if (object.IsInstance()) json["instance"] = object.instance;
    if (!object.id.empty()) json["id"] = object.id;
    // From here to scale the test is whether a value is set, not what it is, so an `active` of
    // false or an empty name is still written.
    if (object.name) json["name"] = *object.name;
    if (object.active) json["active"] = *object.active;
    if (object.position) json["position"] = Vector(*object.position);
    if (object.rotation) json["rotation"] = Vector(*object.rotation);
    if (object.scale) json["scale"] = Vector(*object.scale);
    if (object.IsInstance() && object.overrides.Root().IsObject())
        json["overrides"] = object.overrides.ToJson();
    if (!object.components.empty()) {
        Json components = Json::array();
        for (const DocumentComponent& c : object.components) components.push_back(ComponentJson(c));
        json["components"] = std::move(components);
    }
    if (!object.children.empty()) {
        Json children = Json::array();
        for (const DocumentObject& child : object.children) children.push_back(ObjectJson(child));
        json["children"] = std::move(children);
    }
    return json;
}

// Tells whether Print keeps a value on one line. An array may have up to 8 entries, none of them
// an array or object, so an empty one counts and prints as []. An object needs exactly one entry
// with a plain value; an empty object is not flat.
bool IsFlat(const Json& json) {
    // Vectors and colours, and one-entry objects such as {"ref": "id"}.
    if (json.is_object()) return json.size() == 1 && !json.begin().value().is_structured();
    if (!json.is_array() || json.size() > 8) return false;
    for (const Json& item : json) {
        if (item.is_structured()) return false;
    }
    return true;
}

// Indented like `dump(2)`, but short arrays of plain values (vectors, colours) stay on one line.
void Print(const Json& json, int depth, std::string& out) {
    // The caller has already indented the opening bracket, so only inner lines and the closing
    // bracket are padded: at depth 1, by 4 and 2 spaces.
    const std::string inner(static_cast<std::size_t>(depth + 1) * 2, ' ');
    if (IsFlat(json) && json.is_object()) {
        // Dumping the key as a JSON string adds the quotes and escapes.
        out += "{" + Json(json.begin().key()).dump() + ": " + json.begin().value().dump() + "}";
    } else if (IsFlat(json)) {
        out += '[';
        for (std::size_t i = 0; i < json.size(); ++i) out += (i > 0 ? ", " : "") + json[i].dump();
        out += ']';
    } else if (json.is_array() && !json.empty()) {
        out += "[\n";
        for (std::size_t i = 0; i < json.size(); ++i) {
            out += inner;
            Print(json[i], depth + 1, out);
            out += i + 1 < json.size() ? ",\n" : "\n";
        }
        out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + ']';
    } else if (json.is_object() && !json.empty()) {
        out += "{\n";
        std::size_t i = 0;
        for (const auto& [key, value] : json.items()) {
            out += inner + Json(key).dump() + ": ";
            Print(value, depth + 1, out);
            // Counting up before the comparison leaves the last entry without a comma.
            out += ++i < json.size() ? ",\n" : "\n";
        }
        out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + '}';
    } else {
        // Plain values and empty objects end up here.
        out += json.dump();
    }
}

}  // namespace

Json DocumentWriter::ToJson(const Document& document) {
    Json json = Json::object();
    switch (document.kind) {
        case DocumentKind::Template:
            json["type"] = "template";
            // A template has a single root, taken from the first object; with no objects the root
            // is an empty JSON object.
            json["root"] = document.objects.empty() ? Json::object() : ObjectJson(document.objects.front());
            break;
        case DocumentKind::Scene: {
            json["type"] = "scene";
            if (!document.name.empty()) json["name"] = document.name;
            Json objects = Json::array();
            for (const DocumentObject& object : document.objects) objects.push_back(ObjectJson(object));
            json["objects"] = std::move(objects);
            break;
        }
        case DocumentKind::Data:
            json["type"] = "data";
            json["record"] = document.record != nullptr ? document.record->name : std::string();
            json["fields"] = ValueWriter::WriteFields(document.fields);
            break;
    }
    return json;
}

std::string DocumentWriter::ToText(const Document& document) {
    std::string text;
    Print(ToJson(document), 0, text);
    return text + "\n";
}

}  // namespace platform
