/*
 * Turns the JSON text of a content file into a Document, adding a fault with its JSON pointer for
 * each problem it meets. DocumentReader::Read parses the text and gives the root value to a Reader
 * made for that one call, which picks the template, scene or data branch by "type" and descends
 * through objects and components. A faulty part is left at its defaults and reading goes on, so
 * one pass can report many faults. A returned Document can therefore be incomplete, and callers
 * must look at the faults as well as the result.
 */
#include "platform/content/document_reader.h"

#include <cmath>
#include <initializer_list>
#include <map>

#include "platform/content/json_path.h"
#include "platform/content/json_reader.h"
#include "platform/content/json_tree.h"

namespace platform {
namespace {

using Found = std::optional<JsonValue>;

// Reads one document. It keeps references to the caller's file name, asset check and fault list,
// so it must not outlive them, and its table of ids makes a second document through the same
// Reader clash with the first.
class Reader {
public:
    Reader(const std::string& file, const ValueReader::AssetCheck& checkAsset, ContentFaults& faults)
        : file_(file), checkAsset_(checkAsset), faults_(faults) {}

    // Gives nullopt just when the kind of document cannot be determined. Once a branch is chosen
    // the document is returned, even if that branch added faults.
    std::optional<Document> ReadDocument(JsonValue json) {
        if (!json.IsObject()) {
            Fault("", "a content file must hold a JSON object");
            return std::nullopt;
        }
        const Found type = json.Find("type");
        if (type == std::nullopt || !type->IsString()) {
            // A missing key has no pointer of its own, so the fault goes to the enclosing object,
            // here the root; a key with the wrong type is reported at the key itself. The other
            // required keys follow the same rule.
            Fault(type != std::nullopt ? "/type" : "",
                  "\"type\" must be \"template\", \"scene\" or \"data\"");
            return std::nullopt;
        }
        const std::string_view kind = type->GetString();
        Document doc;
        if (kind == "template") {
            ReadTemplate(json, doc);
        } else if (kind == "scene") {
            ReadScene(json, doc);
        } else if (kind == "data") {
            ReadData(json, doc);
        } else {
            Fault("/type",
                  "unknown document type \"" + std::string(kind) + "\" (expected template, scene or data)");
            return std::nullopt;
        }
        return doc;
    }

private:
    void Fault(const std::string& pointer, std::string message) {
        faults_.push_back({file_, pointer, std::move(message)});
    }
    void Fault(const JsonPath& pointer, std::string message) {
        Fault(pointer.ToString(), std::move(message));
    }

    void CheckKeys(JsonValue object, const JsonPath& pointer, std::initializer_list<std::string_view> allowed,
                   const char* what) {
        // An unknown key is a fault but does not stop the reading, so a misspelt optional key is
        // reported instead of silently leaving its default in place.
        for (std::size_t i = 0; i < object.Size(); ++i) {
            const std::string_view key = object.Key(i);
            bool known = false;
            for (std::string_view a : allowed) known = known || key == a;
            if (!known) Fault(JsonPath(pointer, key), "unknown key '" + std::string(key) + "' in " + what);
        }
    }

    void ReadTemplate(JsonValue json, Document& doc) {
        doc.kind = DocumentKind::Template;
        CheckKeys(json, JsonPath(), {"type", "root"}, "a template");
        const Found root = json.Find("root");
        if (root == std::nullopt) {
            Fault("", "a template needs a \"root\" object");
            return;
        }
        // Sized after the root was found, so a template without one has an empty `objects` list. A
        // root that is not an object still leaves one default entry.
        doc.objects.resize(1);
        const JsonPath document;
        ReadObject(*root, JsonPath(document, "root"), doc.objects[0]);
    }

    void ReadScene(JsonValue json, Document& doc) {
        doc.kind = DocumentKind::Scene;
        CheckKeys(json, JsonPath(), {"type", "name", "objects"}, "a scene");
        if (const Found name = json.Find("name")) {
            if (name->IsString()) {
                doc.name = std::string(name->GetString());
            } else {
                Fault("/name", "expected a string");
            }
        }
        const Found objects = json.Find("objects");
        // A scene without "objects" is accepted and simply has no root objects.
        if (objects == std::nullopt) return;
        if (!objects->IsArray()) {
            Fault("/objects", "expected an array of objects");
            return;
        }
        const JsonPath document;
        const JsonPath at(document, "objects");
        // Sized up front so that each entry keeps its index from the file: if entry 1 of 3 is
        // faulty, it stays as a default object and entry 2 is still read into slot 2.
        doc.objects.resize(objects->Size());
        for (std::size_t i = 0; i < objects->Size(); ++i) {
            ReadObject((*objects)[i], JsonPath(at, i), doc.objects[i]);
        }
    }

    void ReadData(JsonValue json, Document& doc) {
        doc.kind = DocumentKind::Data;
        CheckKeys(json, JsonPath(), {"type", "record", "fields"}, "a data asset");
        const Found record = json.Find("record");
        if (record == std::nullopt || !record->IsString()) {
            Fault(record != std::nullopt ? "/record" : "",
                  "a data asset needs \"record\": the name of its record type");
            return;
        }
        const TypeInfo* info = TypeRegistry::Instance().Find(record->GetString());
        // Components and records share one registry, so a component's name is found here as well
        // and has to be turned down.
        if (info == nullptr || info->isComponent) {
            Fault("/record", "unknown record type '" + std::string(record->GetString()) + "'");
            return;
        }
        doc.record = info;
        const Found fields = json.Find("fields");
        const JsonPath document;
        // Runs before the early return below, so that a data asset with no "fields" at all still
        // gets a fault for each required field.
        CheckRequired(*info, fields, document);
        if (fields == std::nullopt) return;
        ValueReader values(file_, faults_, checkAsset_, false);
        values.ReadFields(*fields, *info, JsonPath(document, "fields"), doc.fields);
    }

    // Takes the optional id of an object or a component. Both kinds go into one table, so a
    // component cannot reuse the id of an object anywhere in the file. On a fault `id` is left as
    // it was.
    void ReadId(JsonValue json, const JsonPath& pointer, std::string& id) {
        const Found value = json.Find("id");
        if (value == std::nullopt) return;
        const JsonPath at(pointer, "id");
        if (!value->IsString() || value->GetString().empty()) {
            Fault(at, "an id must be a non-empty string");
            return;
        }
        const std::string_view text = value->GetString();
        if (text.find('/') != std::string::npos) {
            Fault(at, "an id cannot contain '/' (it separates ids in paths through instances)");
            return;
        }
        // Inserts an empty position first and fills it in below if the id is new. With "door" at
        // /root/id and again at /root/children/0/id, the second insertion fails, the fault is
        // placed at the second and names the first, and the second object keeps an empty id.
        auto [it, inserted] = ids_.try_emplace(std::string(text));
        if (!inserted) {
            Fault(at,
                  "id '" + std::string(text) + "' is used twice in this file (first at " + it->second + ")");
            return;
        }
        it->second = at.ToString();
        id = text;
    }

    // `key` names the vector in the object at `pointer`; pointers are only spelled out for faults.
    bool ReadVector(JsonValue json, const JsonPath& pointer, const char* key,
                    std::optional<DocumentVector>& out) {
        if (!json.IsArray() || json.Size() != 3) {
            Fault(JsonPath(pointer, key), "expected [x, y, z]");
            return false;
        }
        DocumentVector v{};
        for (std::size_t i = 0; i < 3; ++i) {
            // The largest finite float. Numbers are kept as doubles here, but must fit a float:
            // [1, 2, 1e39] is a fault at index 2.
            const double limit = 3.4028234663852886e38;
            if (!json[i].IsNumber() || std::abs(json[i].GetDouble()) > limit) {
                Fault(JsonPath(JsonPath(pointer, key), i), "expected a number in the range of a float");
                return false;
            }
            v[i] = json[i].GetDouble();
        }
        // Assigned after all three numbers have passed, so a faulty vector leaves `out` unset
        // rather than half filled.
        out = v;
        return true;
    }

    // Reads an object and, by recursion, its children. A fault in one key does not keep the others
    // from being read. The object's own id is entered before those of its components and then its
    // children, so for a duplicate the earlier of these counts as the first use.
    void ReadObject(JsonValue json, const JsonPath& pointer, DocumentObject& object) {
        if (!json.IsObject()) {
            Fault(pointer, "expected an object");
            return;
        }
        const Found instance = json.Find("instance");
        // The presence of "instance" alone selects the wider key set, even if its value turns out
        // to be faulty. On a plain object, "overrides" is therefore an unknown key.
        if (instance != std::nullopt) {
            CheckKeys(json, pointer,
                      {"instance", "id", "name", "active", "position", "rotation", "scale", "overrides",
                       "components", "children"},
                      "an instance");
            ReadInstance(*instance, JsonPath(pointer, "instance"), object);
            if (const Found overrides = json.Find("overrides")) {
                if (overrides->IsObject()) {
                    // Needs a copy because the parsed JSON is a local of DocumentReader::Read,
                    // while the document is returned to the caller.
                    object.overrides = JsonTree::Copy(*overrides);
                } else {
                    Fault(JsonPath(pointer, "overrides"), "expected an object of overrides by id");
                }
            }
        } else {
            CheckKeys(json, pointer,
                      {"id", "name", "active", "position", "rotation", "scale", "components", "children"},
                      "an object");
        }
        ReadId(json, pointer, object.id);
        if (const Found name = json.Find("name")) {
            if (name->IsString()) {
                object.name = std::string(name->GetString());
            } else {
                Fault(JsonPath(pointer, "name"), "expected a string");
            }
        }
        if (const Found active = json.Find("active")) {
            if (active->IsBoolean()) {
                object.active = active->GetBool();
            } else {
                Fault(JsonPath(pointer, "active"), "expected true or false");
            }
        }
        // An absent vector stays unset, which keeps "not authored" distinct from an authored [0,
        // 0, 0].
        if (const Found v = json.Find("position")) ReadVector(*v, pointer, "position", object.position);
        if (const Found v = json.Find("rotation")) ReadVector(*v, pointer, "rotation", object.rotation);
        if (const Found v = json.Find("scale")) ReadVector(*v, pointer, "scale", object.scale);
        if (const Found components = json.Find("components")) {
            ReadComponents(*components, JsonPath(pointer, "components"), object);
        }
        if (const Found children = json.Find("children")) {
            const JsonPath at(pointer, "children");
            if (!children->IsArray()) {
                Fault(at, "expected an array of objects");
            } else {
                object.children.resize(children->Size());
                for (std::size_t i = 0; i < children->Size(); ++i) {
                    ReadObject((*children)[i], JsonPath(at, i), object.children[i]);
                }
            }
        }
    }

    void ReadInstance(JsonValue json, const JsonPath& pointer, DocumentObject& object) {
        if (!json.IsString() || json.GetString().empty()) {
            Fault(pointer, "expected the path of a template");
            return;
        }
        const std::string path(json.GetString());
        // The check is optional: an empty function skips it, and then any non-empty string is
        // taken as the path.
        if (checkAsset_) {
            if (std::string problem = checkAsset_(path); !problem.empty()) {
                Fault(pointer, problem);
                return;
            }
        }
        // Reached just for an accepted path. After a fault `instance` stays empty, so IsInstance()
        // is false for that object.
        object.instance = path;
    }

    void ReadComponents(JsonValue json, const JsonPath& pointer, DocumentObject& object) {
        if (!json.IsArray()) {
            Fault(pointer, "expected an array of components");
            return;
        }
        object.components.resize(json.Size());
        for (std::size_t i = 0; i < json.Size(); ++i) {
            ReadComponent(json[i], JsonPath(pointer, i), object.components[i]);
        }
    }

    void ReadComponent(JsonValue json, const JsonPath& pointer, DocumentComponent& component) {
        if (!json.IsObject()) {
            Fault(pointer, "expected a component object");
            return;
        }
        CheckKeys(json, pointer, {"type", "id", "fields"}, "a component");
        // Read before the type is looked up, so the id of a component with an unknown type still
        // takes part in the duplicate check.
        ReadId(json, pointer, component.id);
        const Found type = json.Find("type");
        if (type == std::nullopt || !type->IsString()) {
            Fault(type != std::nullopt ? JsonPath(pointer, "type") : pointer,
                  "a component needs \"type\": a registered component name");
            return;
        }
        const TypeInfo* info = TypeRegistry::Instance().Find(type->GetString());
        if (info == nullptr || !info->isComponent) {
            Fault(JsonPath(pointer, "type"),
                  "unknown component type '" + std::string(type->GetString()) + "'");
            return;
        }
        // Set once the name is known to be a component's; the early returns above leave `type`
        // null and the fields unread, since there is no type to read them against.
        component.type = info;
        if (const Found fields = json.Find("fields")) {
            componentValues_.ReadFields(*fields, *info, JsonPath(pointer, "fields"), component.fields);
        }
        // Also runs when "fields" is missing, so required fields are reported in that case too.
        CheckRequired(*info, json.Find("fields"), pointer);
    }

    /// Required fields the component (or data asset) at `pointer` leaves out.
    void CheckRequired(const TypeInfo& info, const Found& fields, const JsonPath& pointer) {
        for (const FieldInfo& field : info.fields) {
            if (!field.required) continue;
            // A "fields" value that is not an object counts as leaving everything out: with two
            // required fields it adds two faults. Each is placed at the owner, since an absent
            // field has no pointer.
            if (fields != std::nullopt && fields->IsObject() && fields->Find(field.name) != std::nullopt)
                continue;
            Fault(pointer, info.name + " needs its field '" + field.name + "'");
        }
    }

    const std::string& file_;
    const ValueReader::AssetCheck& checkAsset_;
    ContentFaults& faults_;
    // From each id to the pointer where it was first used, for the duplicate message.
    std::map<std::string, std::string> ids_;
    // One for all components of the file: it copies the file name and the asset check.
    ValueReader componentValues_{file_, faults_, checkAsset_, true};
};

}  // namespace

std::optional<Document> DocumentReader::Read(std::string_view text, const std::string& file,
                                             const ValueReader::AssetCheck& checkAsset,
                                             ContentFaults& faults) {
    // Must stay alive while the reader runs, because the reader works on values inside this tree.
    const std::optional<JsonTree> json = JsonReader::Parse(text, file, faults);
    if (!json) return std::nullopt;
    // A new reader for each call, so ids have to be unique within a file but may repeat between
    // files.
    Reader reader(file, checkAsset, faults);
    return reader.ReadDocument(json->Root());
}

}  // namespace platform
