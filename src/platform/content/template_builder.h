#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/content_fault.h"
#include "platform/content/json_path.h"
#include "platform/content/parsed_file.h"
#include "platform/content/value_reader.h"
#include "platform/scene/object_template.h"

namespace platform {

class Component;
struct ContentObjectView;

/// Turns a parsed template or scene into an `ObjectTemplate`: expands nested template
/// instances with their overrides, binds every reference to its target in the tree and checks
/// what only the whole tree can tell (missing ids, cycles, reference types), then runs the
/// component types' own content checks on stand-ins with the authored values. The components'
/// `configure` set the authored fields and point references at the copy being built.
///
/// Makes throwaway component instances to check reference types: main thread only.
class TemplateBuilder {
public:
    /// Deepest chain of templates instancing templates.
    static constexpr int kMaxInstanceDepth = 64;
    /// Most objects one template or scene may expand to.
    static constexpr std::size_t kMaxObjects = 100000;

    /// Gives the parsed file for a content path (the library's cache).
    using Source = std::function<std::shared_ptr<const ParsedFile>(const std::string& path)>;

    TemplateBuilder(Source source, ValueReader::AssetCheck checkAsset, ContentFaults& faults);
    ~TemplateBuilder();

    /// A template's tree, or for a scene a nameless holder whose children are the scene's
    /// root objects. Nothing when there was any fault (all of them are in `faults`).
    std::optional<ObjectTemplate> Build(const std::shared_ptr<const ParsedFile>& file);

private:
    struct Scope;
    struct Node;
    struct Target;
    struct PendingOverride;

    std::unique_ptr<Scope> Expand(const std::string& path, const Scope& from, const std::string& pointer,
                                  int depth);
    int ShapeObject(Scope& scope, const DocumentObject& object, const std::string& pointer, int depth);
    void AddComponents(Scope& scope, int node, const DocumentObject& object, const std::string& pointer);
    int NewNode();
    void BindScope(Scope& scope);
    void ApplyOverride(Scope& scope, PendingOverride& pending);
    void OverrideObject(int node, const PendingOverride& pending);
    std::string ResolveId(const Scope& scope, const std::string& path, Target& target, bool& unchecked) const;
    void BindValue(const Scope& scope, const std::string& file, ContentValue& value, const TypeDesc& type,
                   const JsonPath& pointer);
    void BindFields(const Scope& scope, const std::string& file, std::vector<FieldValue>& fields,
                    const JsonPath& pointer);
    const Component& Prototype(const TypeInfo& type);
    /// Runs the registered content checks of every component in the tree.
    void RunChecks(int root);
    bool HasChecks(int node) const;
    std::unique_ptr<ContentObjectView> MakeView(int node) const;
    void CheckNode(int node, const ContentObjectView& view);
    ObjectTemplate Emit(int node);
    void Fault(const std::string& file, const std::string& pointer, std::string message);
    void Fault(const std::string& file, const JsonPath& pointer, std::string message) {
        Fault(file, pointer.ToString(), std::move(message));
    }

    Source source_;
    ValueReader::AssetCheck checkAsset_;
    ContentFaults& faults_;
    std::size_t faultsAtStart_ = 0;
    std::vector<Node> nodes_;
    std::vector<std::string> chain_;
    bool tooLarge_ = false;
    std::map<const TypeInfo*, std::unique_ptr<Component>> prototypes_;
};

}  // namespace platform
