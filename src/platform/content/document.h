#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/content_value.h"
#include "platform/content/json_tree.h"
#include "platform/content/reflection.h"

namespace platform {

/// What a content file holds.
enum class DocumentKind { Template, Scene, Data };

/// Three authored numbers: a position, Euler degrees or a scale.
using DocumentVector = std::array<double, 3>;

/// A component of an object in a document, with its authored fields.
struct DocumentComponent {
    /// The registered type; nullptr when the name was not known (only in documents with faults).
    const TypeInfo* type = nullptr;
    std::string id;
    std::vector<FieldValue> fields;

    bool operator==(const DocumentComponent&) const = default;
};

/// An object of a scene or template: either a plain object or an instance of a template.
/// Only what is authored is set; the rest keeps the defaults.
struct DocumentObject {
    /// Non-empty: this node is an instance of the template at this path (relative to the
    /// content root); name, active and placement then override the template root's.
    std::string instance;
    std::string id;
    std::optional<std::string> name;
    std::optional<bool> active;
    std::optional<DocumentVector> position;
    /// Euler degrees.
    std::optional<DocumentVector> rotation;
    std::optional<DocumentVector> scale;
    /// Components (added after the template root's own for instances).
    std::vector<DocumentComponent> components;
    std::vector<DocumentObject> children;
    /// Instances: overrides keyed by an id (or a path of ids through nested instances) inside
    /// the template, as authored; they are checked against that template when it is built.
    JsonTree overrides;

    bool IsInstance() const { return !instance.empty(); }
    bool operator==(const DocumentObject&) const = default;
};

/// A parsed content file: a template (one root), a scene (several roots) or a data asset.
struct Document {
    DocumentKind kind = DocumentKind::Template;
    /// Scenes: the name the scene is given when loaded (optional).
    std::string name;
    /// Templates: exactly one, the root. Scenes: the root objects.
    std::vector<DocumentObject> objects;
    /// Data assets: the record type and its authored fields.
    const TypeInfo* record = nullptr;
    std::vector<FieldValue> fields;

    bool operator==(const Document&) const = default;
};

}  // namespace platform
