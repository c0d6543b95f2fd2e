#include "platform/content/document_reader.h"

#include <cmath>
#include <initializer_list>
#include <map>

#include "platform/content/json_pointer.h"
#include "platform/content/json_reader.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

class Reader {
public:
    Reader(const std::string& file, const ValueReader::AssetCheck& checkAsset, ContentFaults& faults)
        : file_(file), checkAsset_(checkAsset), faults_(faults) {}

    std::optional<Document> ReadDocument(const Json& json) {
        if (!json.is_object()) {
            Fault("", "a content file must hold a JSON object");
            return std::nullopt;
        }
        const Json* type = Find(json, "type");
        if (type == nullptr || !type->is_string()) {
            Fault(type != nullptr ? "/type" : "", "\"type\" must be \"template\", \"scene\" or \"data\"");
            return std::nullopt;
        }
        const std::string& kind = type->get_ref<const std::string&>();
        Document doc;
        if (kind == "template") {
            ReadTemplate(json, doc);
        } else if (kind == "scene") {
            ReadScene(json, doc);
        } else if (kind == "data") {
            ReadData(json, doc);
        } else {
            Fault("/type", "unknown document type \"" + kind + "\" (expected template, scene or data)");
            return std::nullopt;
        }
        return doc;
    }

private:
    void Fault(const std::string& pointer, std::string message) {
        faults_.push_back({file_, pointer, std::move(message)});
    }

    static const Json* Find(const Json& object, const char* key) {
        auto it = object.find(key);
        return it != object.end() ? &*it : nullptr;
    }

    void CheckKeys(const Json& object, const std::string& pointer, std::initializer_list<const char*> allowed,
                   const char* what) {
        for (const auto& [key, value] : object.items()) {
            bool known = false;
            for (const char* a : allowed) known = known || key == a;
            if (!known) Fault(JsonPointer::Append(pointer, key), "unknown key '" + key + "' in " + what);
        }
    }

    void ReadTemplate(const Json& json, Document& doc) {
        doc.kind = DocumentKind::Template;
        CheckKeys(json, "", {"type", "root"}, "a template");
        const Json* root = Find(json, "root");
        if (root == nullptr) {
            Fault("", "a template needs a \"root\" object");
            return;
        }
        doc.objects.resize(1);
        ReadObject(*root, "/root", doc.objects[0]);
    }

    void ReadScene(const Json& json, Document& doc) {
        doc.kind = DocumentKind::Scene;
        CheckKeys(json, "", {"type", "name", "objects"}, "a scene");
        if (const Json* name = Find(json, "name")) {
            if (name->is_string()) {
                doc.name = name->get<std::string>();
            } else {
                Fault("/name", "expected a string");
            }
        }
        const Json* objects = Find(json, "objects");
        if (objects == nullptr) return;
        if (!objects->is_array()) {
            Fault("/objects", "expected an array of objects");
            return;
        }
        doc.objects.resize(objects->size());
        for (std::size_t i = 0; i < objects->size(); ++i) {
            ReadObject((*objects)[i], JsonPointer::Append("/objects", i), doc.objects[i]);
        }
    }

    void ReadData(const Json& json, Document& doc) {
        doc.kind = DocumentKind::Data;
        CheckKeys(json, "", {"type", "record", "fields"}, "a data asset");
        const Json* record = Find(json, "record");
        if (record == nullptr || !record->is_string()) {
            Fault(record != nullptr ? "/record" : "",
                  "a data asset needs \"record\": the name of its record type");
            return;
        }
        const TypeInfo* info = TypeRegistry::Instance().Find(record->get<std::string>());
        if (info == nullptr || info->isComponent) {
            Fault("/record", "unknown record type '" + record->get<std::string>() + "'");
            return;
        }
        doc.record = info;
        const Json* fields = Find(json, "fields");
        if (fields == nullptr) return;
        ValueReader values(file_, faults_, checkAsset_, false);
        values.ReadFields(*fields, *info, "/fields", doc.fields);
    }

    void ReadId(const Json& json, const std::string& pointer, std::string& id) {
        const Json* value = Find(json, "id");
        if (value == nullptr) return;
        const std::string at = JsonPointer::Append(pointer, "id");
        if (!value->is_string() || value->get_ref<const std::string&>().empty()) {
            Fault(at, "an id must be a non-empty string");
            return;
        }
        const std::string& text = value->get_ref<const std::string&>();
        if (text.find('/') != std::string::npos) {
            Fault(at, "an id cannot contain '/' (it separates ids in paths through instances)");
            return;
        }
        auto [it, inserted] = ids_.emplace(text, at);
        if (!inserted) {
            Fault(at, "id '" + text + "' is used twice in this file (first at " + it->second + ")");
            return;
        }
        id = text;
    }

    bool ReadVector(const Json& json, const std::string& pointer, std::optional<DocumentVector>& out) {
        if (!json.is_array() || json.size() != 3) {
            Fault(pointer, "expected [x, y, z]");
            return false;
        }
        DocumentVector v{};
        for (std::size_t i = 0; i < 3; ++i) {
            const double limit = 3.4028234663852886e38;
            if (!json[i].is_number() || std::abs(json[i].get<double>()) > limit) {
                Fault(JsonPointer::Append(pointer, i), "expected a number in the range of a float");
                return false;
            }
            v[i] = json[i].get<double>();
        }
        out = v;
        return true;
    }

    void ReadObject(const Json& json, const std::string& pointer, DocumentObject& object) {
        if (!json.is_object()) {
            Fault(pointer, "expected an object");
            return;
        }
        const Json* instance = Find(json, "instance");
        if (instance != nullptr) {
            CheckKeys(json, pointer,
                      {"instance", "id", "name", "active", "position", "rotation", "scale", "overrides",
                       "components", "children"},
                      "an instance");
            ReadInstance(*instance, JsonPointer::Append(pointer, "instance"), object);
            if (const Json* overrides = Find(json, "overrides")) {
                if (overrides->is_object()) {
                    object.overrides = *overrides;
                } else {
                    Fault(JsonPointer::Append(pointer, "overrides"), "expected an object of overrides by id");
                }
            }
        } else {
            CheckKeys(json, pointer,
                      {"id", "name", "active", "position", "rotation", "scale", "components", "children"},
                      "an object");
        }
        ReadId(json, pointer, object.id);
        if (const Json* name = Find(json, "name")) {
            if (name->is_string()) {
                object.name = name->get<std::string>();
            } else {
                Fault(JsonPointer::Append(pointer, "name"), "expected a string");
            }
        }
        if (const Json* active = Find(json, "active")) {
            if (active->is_boolean()) {
                object.active = active->get<bool>();
            } else {
                Fault(JsonPointer::Append(pointer, "active"), "expected true or false");
            }
        }
        if (const Json* v = Find(json, "position"))
            ReadVector(*v, JsonPointer::Append(pointer, "position"), object.position);
        if (const Json* v = Find(json, "rotation"))
            ReadVector(*v, JsonPointer::Append(pointer, "rotation"), object.rotation);
        if (const Json* v = Find(json, "scale"))
            ReadVector(*v, JsonPointer::Append(pointer, "scale"), object.scale);
        if (const Json* components = Find(json, "components")) {
            ReadComponents(*components, JsonPointer::Append(pointer, "components"), object);
        }
        if (const Json* children = Find(json, "children")) {
            const std::string at = JsonPointer::Append(pointer, "children");
            if (!children->is_array()) {
                Fault(at, "expected an array of objects");
            } else {
                object.children.resize(children->size());
                for (std::size_t i = 0; i < children->size(); ++i) {
                    ReadObject((*children)[i], JsonPointer::Append(at, i), object.children[i]);
                }
            }
        }
    }

    void ReadInstance(const Json& json, const std::string& pointer, DocumentObject& object) {
        if (!json.is_string() || json.get_ref<const std::string&>().empty()) {
            Fault(pointer, "expected the path of a template");
            return;
        }
        const std::string& path = json.get_ref<const std::string&>();
        if (checkAsset_) {
            if (std::string problem = checkAsset_(path); !problem.empty()) {
                Fault(pointer, problem);
                return;
            }
        }
        object.instance = path;
    }

    void ReadComponents(const Json& json, const std::string& pointer, DocumentObject& object) {
        if (!json.is_array()) {
            Fault(pointer, "expected an array of components");
            return;
        }
        object.components.resize(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            ReadComponent(json[i], JsonPointer::Append(pointer, i), object.components[i]);
        }
    }

    void ReadComponent(const Json& json, const std::string& pointer, DocumentComponent& component) {
        if (!json.is_object()) {
            Fault(pointer, "expected a component object");
            return;
        }
        CheckKeys(json, pointer, {"type", "id", "fields"}, "a component");
        ReadId(json, pointer, component.id);
        const Json* type = Find(json, "type");
        if (type == nullptr || !type->is_string()) {
            Fault(type != nullptr ? JsonPointer::Append(pointer, "type") : pointer,
                  "a component needs \"type\": a registered component name");
            return;
        }
        const TypeInfo* info = TypeRegistry::Instance().Find(type->get<std::string>());
        if (info == nullptr || !info->isComponent) {
            Fault(JsonPointer::Append(pointer, "type"),
                  "unknown component type '" + type->get<std::string>() + "'");
            return;
        }
        component.type = info;
        if (const Json* fields = Find(json, "fields")) {
            ValueReader values(file_, faults_, checkAsset_, true);
            values.ReadFields(*fields, *info, JsonPointer::Append(pointer, "fields"), component.fields);
        }
    }

    const std::string& file_;
    const ValueReader::AssetCheck& checkAsset_;
    ContentFaults& faults_;
    std::map<std::string, std::string> ids_;
};

}  // namespace

std::optional<Document> DocumentReader::Read(std::string_view text, const std::string& file,
                                             const ValueReader::AssetCheck& checkAsset,
                                             ContentFaults& faults) {
    std::optional<nlohmann::ordered_json> json = JsonReader::Parse(text, file, faults);
    if (!json) return std::nullopt;
    return FromJson(*json, file, checkAsset, faults);
}

std::optional<Document> DocumentReader::FromJson(const nlohmann::ordered_json& json, const std::string& file,
                                                 const ValueReader::AssetCheck& checkAsset,
                                                 ContentFaults& faults) {
    Reader reader(file, checkAsset, faults);
    return reader.ReadDocument(json);
}

}  // namespace platform
