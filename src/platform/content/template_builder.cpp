#include "platform/content/template_builder.h"

#include <algorithm>

#include "platform/content/content_check.h"
#include "platform/content/json_path.h"
#include "platform/content/json_pointer.h"
#include "platform/content/value_binder.h"
#include "platform/scene/component.h"

namespace platform {
namespace {

// Splits "turret/barrel" into "turret" and "barrel". The result has at least one element: text
// without a slash, even empty text, comes back as a single id.
std::vector<std::string> SplitIds(const std::string& path) {
    std::vector<std::string> ids;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        ids.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) return ids;
        start = slash + 1;
    }
}

Vec3 ToVec3(const DocumentVector& v) {
    return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

Quat ToQuat(const DocumentVector& v) {
    return Quat::Euler(ToVec3(v));
}

// Later values win; records are merged field by field, everything else is replaced whole.
void Merge(std::vector<FieldValue>& into, std::vector<FieldValue>&& over) {
    for (FieldValue& f : over) {
        // A field is identified by its FieldInfo address, so both lists must come from the same
        // registered type.
        auto same =
            std::find_if(into.begin(), into.end(), [&](const FieldValue& g) { return g.field == f.field; });
        if (same == into.end()) {
            into.push_back(std::move(f));
        } else if (f.value.kind == FieldKind::Record && same->value.kind == FieldKind::Record) {
            // With {x: 1, y: 2} below and {y: 5} above, the record becomes {x: 1, y: 5}.
            Merge(same->value.fields, std::move(f.value.fields));
        } else {
            same->value = std::move(f.value);
        }
    }
}

// A stand-in for a content check is not part of a tree: its references stay empty.
void StripReferences(ContentValue& value) {
    if (value.kind == FieldKind::ObjectRef || value.kind == FieldKind::ComponentRef) value.text.clear();
    // References can sit inside lists and records at any depth.
    for (ContentValue& item : value.items) StripReferences(item);
    for (FieldValue& f : value.fields) StripReferences(f.value);
}

}  // namespace

// One object of the expanded tree. Several documents can contribute to it: a template shapes its
// root, and the object that instances it then sets values and adds components and children on the
// same node.
struct TemplateBuilder::Node {
    /// Where a field's value was authored (its own file, or an override further up).
    struct FieldSource {
        const FieldInfo* field = nullptr;
        std::string file;
        std::string pointer;
    };
    struct Part {
        // May be null: binding and checks pass over such a part, which still holds its place so
        // that component indexes stay valid. Emit needs the type to be set.
        const TypeInfo* type = nullptr;
        std::vector<FieldValue> fields;
        /// Where the component was authored.
        std::string file;
        std::string pointer;
        // In the order the values were applied, weakest first; an overridden field appears more
        // than once.
        std::vector<FieldSource> sources;
    };
    std::string name = "Object";
    bool active = true;
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();
    std::vector<Part> components;
    // Indexes into nodes_, which stay valid when that vector grows.
    std::vector<int> children;
};

// What an id stands for in its scope: a plain object, a component (component and slot are set), or
// an instance, whose node is the root of the expanded template.
struct TemplateBuilder::Target {
    int node = -1;
    /// Index on the node, -1 for the object itself.
    int component = -1;
    /// A component authored in the scope: its index in `Scope::components`.
    int slot = -1;
    /// An instance node: the scope it expands to; nullptr with `brokenInstance` when the
    /// instanced template could not be expanded (its faults are reported on their own).
    Scope* instance = nullptr;
    bool brokenInstance = false;
};

// One entry of an instance's overrides on its way to the scope that owns its target.
struct TemplateBuilder::PendingOverride {
    /// Ids still to follow inside the scope it was handed to; empty for that scope's root.
    std::vector<std::string> path;
    JsonValue value;
    /// Where it was authored: references in it are looked up there.
    const Scope* origin = nullptr;
    std::string pointer;
};

// One document's share of the tree: a template instance, or the file being built.
struct TemplateBuilder::Scope {
    // A component authored in this document, with the node and index where it ended up.
    struct Slot {
        const DocumentComponent* doc = nullptr;
        int node = -1;
        int index = -1;
        std::string pointer;
        std::vector<std::size_t> overrides;  // indices into `incoming`
    };
    struct InstanceNode {
        const DocumentObject* object = nullptr;
        Scope* scope = nullptr;
        std::string pointer;
    };

    // Shared ownership keeps the document alive while slots and instance nodes point into it.
    std::shared_ptr<const ParsedFile> file;
    int root = -1;
    std::map<std::string, Target> ids;
    std::vector<Slot> components;
    std::vector<InstanceNode> instanceNodes;
    // Separate allocations keep scope addresses fixed; targets, instance nodes and pending
    // overrides hold plain pointers to them.
    std::vector<std::unique_ptr<Scope>> children;
    /// Overrides from the documents above, weakest first.
    std::vector<PendingOverride> incoming;

    const std::string& Path() const { return file->path; }
};

TemplateBuilder::TemplateBuilder(Source source, ValueReader::AssetCheck checkAsset, ContentFaults& faults)
    : source_(std::move(source)), checkAsset_(std::move(checkAsset)), faults_(faults) {}

// Defined here because Node must be complete when the nodes are destroyed.
TemplateBuilder::~TemplateBuilder() = default;

void TemplateBuilder::Fault(const std::string& file, const std::string& pointer, std::string message) {
    faults_.push_back({file, pointer, std::move(message)});
}

std::optional<ObjectTemplate> TemplateBuilder::Build(const std::shared_ptr<const ParsedFile>& file) {
    // The fault list belongs to the caller and may already hold entries; this mark separates them
    // from the faults of this build.
    faultsAtStart_ = faults_.size();
    nodes_.clear();
    tooLarge_ = false;
    if (!file || !file->document) return std::nullopt;
    const Document& doc = *file->document;
    if (doc.kind == DocumentKind::Data) {
        Fault(file->path, "", "a data asset has no objects to build");
        return std::nullopt;
    }
    if (doc.kind == DocumentKind::Template && doc.objects.empty()) return std::nullopt;
    // Starting the chain with the file itself lets a template that instances itself be caught.
    chain_ = {file->path};
    Scope top;
    top.file = file;
    if (doc.kind == DocumentKind::Template) {
        top.root = ShapeObject(top, doc.objects.front(), "/root", 0);
    } else {
        // There can be several top-level objects here, so an extra node named after the document
        // becomes their common parent.
        top.root = NewNode();
        nodes_[static_cast<std::size_t>(top.root)].name = doc.name;
        for (std::size_t i = 0; i < doc.objects.size(); ++i) {
            const int child = ShapeObject(top, doc.objects[i], JsonPointer::Append("/objects", i), 0);
            nodes_[static_cast<std::size_t>(top.root)].children.push_back(child);
        }
    }
    // Past the object limit the shape is incomplete, so its indexes must not be followed.
    if (!tooLarge_) BindScope(top);
    // Later faults repeat earlier ones when a broken template is instanced more than once.
    ContentFaults found(faults_.begin() + static_cast<std::ptrdiff_t>(faultsAtStart_), faults_.end());
    // This build's faults are taken out and put back one by one unless already present: A, B, A
    // becomes A, B. The search starts at the mark, so faults from before the build are neither
    // removed nor compared.
    faults_.erase(faults_.begin() + static_cast<std::ptrdiff_t>(faultsAtStart_), faults_.end());
    for (ContentFault& f : found) {
        if (std::find(faults_.begin() + static_cast<std::ptrdiff_t>(faultsAtStart_), faults_.end(), f) ==
            faults_.end()) {
            faults_.push_back(std::move(f));
        }
    }
    // Checks need fully bound fields and known types, so they run only when nothing has failed so
    // far.
    if (faults_.size() == faultsAtStart_ && file->faults.empty()) RunChecks(top.root);
    // The file's own faults make the build fail too, although they are not copied into the list
    // here.
    const bool failed = faults_.size() > faultsAtStart_ || !file->faults.empty();
    prototypes_.clear();
    if (failed) return std::nullopt;
    return Emit(top.root);
}

int TemplateBuilder::NewNode() {
    // The flag makes this fault appear once. The node is still added, so the returned index is
    // valid even then.
    if (nodes_.size() >= kMaxObjects && !tooLarge_) {
        tooLarge_ = true;
        Fault(chain_.front(), "", "expands to more than " + std::to_string(kMaxObjects) + " objects");
    }
    nodes_.emplace_back();
    return static_cast<int>(nodes_.size() - 1);
}

// Returns null when the instance cannot be expanded. Except when the object limit was already hit,
// a fault has then been recorded, which is why later steps stay silent about broken instances.
std::unique_ptr<TemplateBuilder::Scope> TemplateBuilder::Expand(const std::string& path, const Scope& from,
                                                                const std::string& pointer, int depth) {
    if (tooLarge_) return nullptr;
    if (depth > kMaxInstanceDepth) {
        Fault(from.Path(), pointer,
              "templates nest deeper than " + std::to_string(kMaxInstanceDepth) + " levels");
        return nullptr;
    }
    // The chain holds the files now being expanded. If a instances b and b instances a, the chain
    // is a, b and the message reads "a -> b -> a"; files that lead to the loop without being part
    // of it are left out.
    if (auto loop = std::find(chain_.begin(), chain_.end(), path); loop != chain_.end()) {
        std::string cycle;
        for (auto it = loop; it != chain_.end(); ++it) cycle += *it + " -> ";
        Fault(from.Path(), pointer, "template cycle: " + cycle + path);
        return nullptr;
    }
    std::shared_ptr<const ParsedFile> parsed = source_(path);
    if (!parsed) {
        Fault(from.Path(), pointer, "cannot read template '" + path + "'");
        return nullptr;
    }
    if (!parsed->faults.empty() || !parsed->document) {
        // The template's own faults say what is wrong; they name its file.
        for (const ContentFault& f : parsed->faults) Fault(f.file, f.pointer, f.message);
        if (parsed->faults.empty()) Fault(from.Path(), pointer, "cannot read template '" + path + "'");
        return nullptr;
    }
    const Document& doc = *parsed->document;
    if (doc.kind != DocumentKind::Template || doc.objects.empty()) {
        Fault(from.Path(), pointer, "'" + path + "' is not a template; only templates can be instanced");
        return nullptr;
    }
    auto scope = std::make_unique<Scope>();
    scope->file = parsed;
    // On the chain only while its own objects are shaped, so the same template can be instanced
    // again by a sibling.
    chain_.push_back(path);
    scope->root = ShapeObject(*scope, doc.objects.front(), "/root", depth);
    chain_.pop_back();
    return scope;
}

// Creates the node for an object and its whole subtree and returns the node's index. The depth
// counts nested instances, not children. The 0 returned past the object limit is only a filler;
// tooLarge_ has to be tested before relying on the index.
int TemplateBuilder::ShapeObject(Scope& scope, const DocumentObject& object, const std::string& pointer,
                                 int depth) {
    if (tooLarge_) return 0;
    int node = -1;
    if (object.IsInstance()) {
        std::unique_ptr<Scope> child =
            Expand(object.instance, scope, JsonPointer::Append(pointer, "instance"), depth + 1);
        Scope* expanded = child.get();
        // An instance gets no node of its own but takes over the root of its template. If
        // expansion failed, a blank node takes its place, so the rest of the document can still be
        // shaped and report its faults.
        node = expanded != nullptr ? expanded->root : NewNode();
        if (child) scope.children.push_back(std::move(child));
        scope.instanceNodes.push_back({&object, expanded, pointer});
        if (!object.id.empty()) {
            Target target;
            target.node = node;
            target.instance = expanded;
            target.brokenInstance = expanded == nullptr;
            scope.ids[object.id] = target;
        }
    } else {
        node = NewNode();
        if (!object.id.empty()) scope.ids[object.id] = Target{node, -1, -1, nullptr, false};
    }
    if (tooLarge_) return node;
    // Authored on this node: for an instance these override the template root's own values.
    Node& n = nodes_[static_cast<std::size_t>(node)];
    if (object.name) n.name = *object.name;
    if (object.active) n.active = *object.active;
    if (object.position) n.position = ToVec3(*object.position);
    if (object.rotation) n.rotation = ToQuat(*object.rotation);
    if (object.scale) n.scale = ToVec3(*object.scale);
    AddComponents(scope, node, object, pointer);
    for (std::size_t i = 0; i < object.children.size(); ++i) {
        const std::string at = JsonPointer::Append(JsonPointer::Append(pointer, "children"), i);
        // Shaping a child can grow nodes_ and move its elements, so the reference n must not be
        // used from here on; the parent is looked up again by index afterwards.
        const int child = ShapeObject(scope, object.children[i], at, depth);
        if (tooLarge_) return node;
        nodes_[static_cast<std::size_t>(node)].children.push_back(child);
    }
    return node;
}

void TemplateBuilder::AddComponents(Scope& scope, int node, const DocumentObject& object,
                                    const std::string& pointer) {
    for (std::size_t k = 0; k < object.components.size(); ++k) {
        const DocumentComponent& component = object.components[k];
        auto& parts = nodes_[static_cast<std::size_t>(node)].components;
        // Differs from k when an instance adds to its template's components: after two inherited
        // ones, the first added component has k 0 but index 2.
        const int index = static_cast<int>(parts.size());
        parts.push_back({component.type,
                         {},
                         scope.Path(),
                         JsonPointer::Append(JsonPointer::Append(pointer, "components"), k),
                         {}});
        // The slot belongs to the authoring scope, so an override can reach the component only
        // through an id of that document.
        const int slot = static_cast<int>(scope.components.size());
        scope.components.push_back({&component,
                                    node,
                                    index,
                                    JsonPointer::Append(JsonPointer::Append(pointer, "components"), k),
                                    {}});
        if (!component.id.empty()) scope.ids[component.id] = Target{node, index, slot, nullptr, false};
    }
}

// Binds a scope before its children. A child thus receives its parent's own overrides first and
// those forwarded from further up after them, which gives the weakest-first order that merging
// relies on.
void TemplateBuilder::BindScope(Scope& scope) {
    // The scope's own instance overrides come first: what the documents above say wins.
    for (const Scope::InstanceNode& instance : scope.instanceNodes) {
        const JsonValue overrides = instance.object->overrides.Root();
        if (instance.scope == nullptr || !overrides.IsObject()) continue;
        const std::string base = JsonPointer::Append(instance.pointer, "overrides");
        for (std::size_t i = 0; i < overrides.Size(); ++i) {
            const std::string key(overrides.Key(i));
            instance.scope->incoming.push_back(
                {SplitIds(key), overrides[i], &scope, JsonPointer::Append(base, key)});
        }
    }
    for (std::size_t i = 0; i < scope.incoming.size(); ++i) {
        // A copy, because the path may be shortened and moved on, while slots refer to the entries
        // of this list by index.
        PendingOverride pending = scope.incoming[i];
        if (pending.path.empty()) {
            OverrideObject(scope.root, pending);
            continue;
        }
        auto found = scope.ids.find(pending.path.front());
        if (found == scope.ids.end()) {
            Fault(pending.origin->Path(), pending.pointer,
                  "no object or component with id '" + pending.path.front() + "' in " + scope.Path());
            continue;
        }
        const Target& target = found->second;
        if (pending.path.size() > 1) {
            if (target.instance != nullptr) {
                // For "turret/barrel", this scope finds the instance "turret" and drops that id;
                // the turret's scope then looks up "barrel".
                pending.path.erase(pending.path.begin());
                target.instance->incoming.push_back(std::move(pending));
            } else if (!target.brokenInstance) {
                Fault(pending.origin->Path(), pending.pointer,
                      "'" + pending.path.front() + "' in " + scope.Path() +
                          " is not an instance; ids cannot follow it");
            }
            continue;
        }
        if (target.slot >= 0) {
            if (!pending.value.IsObject()) {
                Fault(pending.origin->Path(), pending.pointer, "expected an object of field values");
                continue;
            }
            // Only noted for now: the component's authored fields have to be bound first and the
            // overrides merged over them in order.
            scope.components[static_cast<std::size_t>(target.slot)].overrides.push_back(i);
        } else {
            OverrideObject(target.node, pending);
        }
    }
    for (Scope::Slot& slot : scope.components) {
        if (slot.doc->type == nullptr) continue;
        Node::Part& part =
            nodes_[static_cast<std::size_t>(slot.node)].components[static_cast<std::size_t>(slot.index)];
        // Copied because the parsed document is shared and const, and binding writes targets into
        // the values.
        std::vector<FieldValue> fields = slot.doc->fields;
        const JsonPath slotPath(slot.pointer);
        // Authored references are looked up in the document that contains them.
        BindFields(scope, scope.Path(), fields, JsonPath(slotPath, "fields"));
        const std::string fieldsPointer = JsonPointer::Append(slot.pointer, "fields");
        for (const FieldValue& f : fields) {
            part.sources.push_back(
                {f.field, scope.Path(), JsonPointer::Append(fieldsPointer, f.field->name)});
        }
        for (std::size_t index : slot.overrides) {
            const PendingOverride& pending = scope.incoming[index];
            std::vector<FieldValue> over;
            ValueReader reader(pending.origin->Path(), faults_, checkAsset_, true);
            // Override values stay JSON until this point, since only the target slot tells which
            // component type to read them against.
            reader.ReadFields(pending.value, *slot.doc->type, JsonPath(pending.pointer), over);
            // References in an override use the ids of the overriding document. They are resolved
            // before the merge, because afterwards values from different documents share one list.
            BindFields(*pending.origin, pending.origin->Path(), over, JsonPath(pending.pointer));
            for (const FieldValue& f : over) {
                part.sources.push_back(
                    {f.field, pending.origin->Path(), JsonPointer::Append(pending.pointer, f.field->name)});
            }
            Merge(fields, std::move(over));
        }
        part.fields = std::move(fields);
    }
    // Only now has each child scope received everything this scope passes down.
    for (const auto& child : scope.children) BindScope(*child);
}

// Keys are handled one by one: a bad one is reported and leaves its property unchanged, while the
// others still take effect.
void TemplateBuilder::OverrideObject(int node, const PendingOverride& pending) {
    const std::string& file = pending.origin->Path();
    const JsonValue value = pending.value;
    if (!value.IsObject()) {
        Fault(file, pending.pointer,
              "expected an object of overrides (name, active, position, rotation, scale)");
        return;
    }
    Node& n = nodes_[static_cast<std::size_t>(node)];
    for (std::size_t i = 0; i < value.Size(); ++i) {
        const std::string key(value.Key(i));
        const JsonValue v = value[i];
        const std::string at = JsonPointer::Append(pending.pointer, key);
        // Calls apply only once the value is known to be an array of exactly three numbers.
        auto vector = [&](auto apply) {
            if (!v.IsArray() || v.Size() != 3 || !v[0].IsNumber() || !v[1].IsNumber() || !v[2].IsNumber()) {
                Fault(file, at, "expected [x, y, z]");
                return;
            }
            apply(DocumentVector{v[0].GetDouble(), v[1].GetDouble(), v[2].GetDouble()});
        };
        if (key == "name") {
            if (v.IsString()) {
                n.name = std::string(v.GetString());
            } else {
                Fault(file, at, "expected a string");
            }
        } else if (key == "active") {
            if (v.IsBoolean()) {
                n.active = v.GetBool();
            } else {
                Fault(file, at, "expected true or false");
            }
        } else if (key == "position") {
            vector([&](const DocumentVector& d) { n.position = ToVec3(d); });
        } else if (key == "rotation") {
            vector([&](const DocumentVector& d) { n.rotation = ToQuat(d); });
        } else if (key == "scale") {
            vector([&](const DocumentVector& d) { n.scale = ToVec3(d); });
        } else {
            Fault(file, at,
                  "unknown key '" + key +
                      "' in an object override (override a component's fields by its own id)");
        }
    }
}

// Follows an id path through nested instances. The result is a problem text, or empty text with
// either the target filled in or unchecked set, when the path leads into a template that could not
// be expanded.
std::string TemplateBuilder::ResolveId(const Scope& scope, const std::string& path, Target& target,
                                       bool& unchecked) const {
    const std::vector<std::string> ids = SplitIds(path);
    const Scope* current = &scope;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        auto found = current->ids.find(ids[i]);
        if (found == current->ids.end()) {
            // The document is named only when the search has left the scope it started in.
            return "no object or component with id '" + ids[i] + "'" +
                   (current == &scope ? std::string() : " in " + current->Path());
        }
        if (i + 1 == ids.size()) {
            target = found->second;
            return "";
        }
        if (found->second.brokenInstance) {
            unchecked = true;
            return "";
        }
        if (found->second.instance == nullptr)
            return "'" + ids[i] + "' is not an instance; ids cannot follow it";
        current = found->second.instance;
    }
    return "empty reference";
}

void TemplateBuilder::BindFields(const Scope& scope, const std::string& file, std::vector<FieldValue>& fields,
                                 const JsonPath& pointer) {
    for (FieldValue& f : fields) {
        BindValue(scope, file, f.value, *f.field->type, JsonPath(pointer, f.field->name));
    }
}

// Walks down lists and records to the references inside and stores the node and component each one
// points at. Other kinds need no binding.
void TemplateBuilder::BindValue(const Scope& scope, const std::string& file, ContentValue& value,
                                const TypeDesc& type, const JsonPath& pointer) {
    switch (type.kind) {
        case FieldKind::List:
            for (std::size_t i = 0; i < value.items.size(); ++i) {
                BindValue(scope, file, value.items[i], *type.element, JsonPath(pointer, i));
            }
            return;
        case FieldKind::Record:
            BindFields(scope, file, value.fields, pointer);
            return;
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            break;
        default:
            return;
    }
    // Empty text is a null reference and keeps its target unset.
    if (value.text.empty()) return;
    const JsonPath at(pointer, "ref");
    Target target;
    bool unchecked = false;
    if (std::string problem = ResolveId(scope, value.text, target, unchecked); !problem.empty()) {
        Fault(file, at, problem);
        return;
    }
    if (unchecked) return;
    // The index also equals the node's preorder position in the emitted tree, as shaping creates a
    // parent before its children and completes each child before the next.
    value.targetNode = target.node;
    value.targetComponent = -1;
    if (type.kind == FieldKind::ObjectRef) return;
    const auto& parts = nodes_[static_cast<std::size_t>(target.node)].components;
    // The id names a component, so exactly that one must fit the field.
    if (target.component >= 0) {
        const TypeInfo* held = parts[static_cast<std::size_t>(target.component)].type;
        if (held == nullptr) return;
        if (!type.accepts(Prototype(*held))) {
            Fault(file, at, "'" + value.text + "' is a " + held->name + ", not a " + type.label);
            return;
        }
        value.targetComponent = target.component;
        return;
    }
    // The id names an object, so the first of its components that fits is taken; their order
    // decides when several do.
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (parts[k].type != nullptr && type.accepts(Prototype(*parts[k].type))) {
            value.targetComponent = static_cast<int>(k);
            return;
        }
    }
    Fault(file, at, "object '" + value.text + "' has no component that is a " + type.label);
}

// Accepting a component is decided by a dynamic_cast, which needs a real instance. One
// default-constructed component per type is kept for the build, however many references ask for
// it.
const Component& TemplateBuilder::Prototype(const TypeInfo& type) {
    auto& made = prototypes_[&type];
    if (!made) made = type.createComponent();
    return *made;
}

bool TemplateBuilder::HasChecks(int index) const {
    const Node& node = nodes_[static_cast<std::size_t>(index)];
    for (const Node::Part& part : node.components) {
        if (part.type != nullptr && !part.type->checks.empty()) return true;
    }
    return std::any_of(node.children.begin(), node.children.end(),
                       [&](int child) { return HasChecks(child); });
}

// Mirrors the node tree position by position, with null where a component has no type, so that
// CheckNode can walk both with the same indexes.
std::unique_ptr<ContentObjectView> TemplateBuilder::MakeView(int index) const {
    const Node& node = nodes_[static_cast<std::size_t>(index)];
    auto view = std::make_unique<ContentObjectView>();
    view->name = node.name;
    for (const Node::Part& part : node.components) {
        if (part.type == nullptr) {
            view->components.push_back(nullptr);
            continue;
        }
        std::unique_ptr<Component> standIn = part.type->createComponent();
        // Works on a copy, because Emit still needs the references that are stripped here.
        std::vector<FieldValue> fields = part.fields;
        for (FieldValue& f : fields) StripReferences(f.value);
        ValueBinder::ApplyFields(fields, part.type->self(standIn.get()), nullptr);
        view->components.push_back(std::move(standIn));
    }
    for (int child : node.children) view->children.push_back(MakeView(child));
    return view;
}

void TemplateBuilder::RunChecks(int root) {
    if (!HasChecks(root)) return;
    // The whole view exists before the first check runs, so a check gets its object with all
    // components and children in place.
    const std::unique_ptr<ContentObjectView> view = MakeView(root);
    CheckNode(root, *view);
}

void TemplateBuilder::CheckNode(int index, const ContentObjectView& view) {
    const Node& node = nodes_[static_cast<std::size_t>(index)];
    for (std::size_t k = 0; k < node.components.size(); ++k) {
        const Node::Part& part = node.components[k];
        if (part.type == nullptr || part.type->checks.empty()) continue;
        // The last source of a field is the one that set its value.
        auto source = [&part](std::string_view field) -> const Node::FieldSource* {
            for (auto it = part.sources.rbegin(); it != part.sources.rend(); ++it) {
                if (it->field->name == field) return &*it;
            }
            return nullptr;
        };
        // A complaint about an authored field goes to the place that set its value, which may be
        // an override in another file. A field nobody authored is reported at the component with
        // the field's name in front, and a complaint without a field gets the type's name. The
        // last callback tells a check whether a field was authored at all.
        const ContentCheck check(
            view,
            [&](std::string_view field, std::string message) {
                const Node::FieldSource* at = field.empty() ? nullptr : source(field);
                if (at != nullptr) {
                    Fault(at->file, at->pointer, std::move(message));
                } else if (field.empty()) {
                    Fault(part.file, part.pointer, part.type->name + ": " + std::move(message));
                } else {
                    Fault(part.file, part.pointer, std::string(field) + ": " + std::move(message));
                }
            },
            [&](std::string_view field) { return source(field) != nullptr; });
        Component* standIn = view.components[k].get();
        for (const auto& run : part.type->checks) run(part.type->self(standIn), check);
    }
    for (std::size_t c = 0; c < node.children.size(); ++c) CheckNode(node.children[c], *view.children[c]);
}

// Moves the field values out of the nodes, so it can run only once per build and has to come after
// the checks.
ObjectTemplate TemplateBuilder::Emit(int index) {
    Node& node = nodes_[static_cast<std::size_t>(index)];
    ObjectTemplate tree;
    tree.name = node.name;
    tree.active = node.active;
    tree.position = node.position;
    tree.rotation = node.rotation;
    tree.scale = node.scale;
    tree.components.reserve(node.components.size());
    for (Node::Part& part : node.components) {
        ComponentTemplate component;
        const TypeInfo* type = part.type;
        component.typeName = type->name;
        component.create = type->createComponent;
        // Without authored fields there is no configure step, and the component keeps its
        // constructor defaults.
        if (!part.fields.empty()) {
            // Shared and const, so copies of the template reuse one field list, which lives on
            // after the builder's nodes are gone.
            auto fields = std::make_shared<const std::vector<FieldValue>>(std::move(part.fields));
            component.configure = [type, fields](Component& c, const InstanceMap& map) {
                ValueBinder::ApplyFields(*fields, type->self(&c), &map);
            };
        }
        tree.components.push_back(std::move(component));
    }
    tree.children.reserve(node.children.size());
    for (int child : node.children) tree.children.push_back(Emit(child));
    return tree;
}

}  // namespace platform
