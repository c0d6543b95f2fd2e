#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Component;

/// An authored object as a content check sees it: its name and stand-ins of its components
/// (made with their defaults and given the authored values; references are left empty), with
/// its children. Nothing here is in a world: a check reads fields and never calls hooks.
struct ContentObjectView {
    std::string name;
    std::vector<std::unique_ptr<Component>> components;
    std::vector<std::unique_ptr<ContentObjectView>> children;

    ContentObjectView();
    ~ContentObjectView();
    ContentObjectView(ContentObjectView&&) noexcept;
    ContentObjectView& operator=(ContentObjectView&&) noexcept;

    /// The first stand-in of that class or interface on this object; nullptr if none.
    template <typename T>
    const T* GetComponent() const {
        for (const auto& c : components) {
            if (const T* t = dynamic_cast<const T*>(c.get())) return t;
        }
        return nullptr;
    }
    /// Stand-ins of that class or interface on this object and below it, depth first.
    template <typename T>
    void GetComponentsInChildren(std::vector<const T*>& out) const {
        for (const auto& c : components) {
            if (const T* t = dynamic_cast<const T*>(c.get())) out.push_back(t);
        }
        for (const auto& child : children) child->GetComponentsInChildren(out);
    }
};

/// What a component type's content check is handed: the object it is on and a way to report
/// what is wrong. A fault names the field (its JSON pointer where it was authored, or the
/// component's when it was left at its default) with a fixed English message.
class ContentCheck {
public:
    using Report = std::function<void(std::string_view field, std::string message)>;
    using IsAuthored = std::function<bool(std::string_view field)>;

    ContentCheck(const ContentObjectView& object, Report report, IsAuthored isAuthored)
        : object_(object), report_(std::move(report)), isAuthored_(std::move(isAuthored)) {}

    /// The object the checked component is on.
    const ContentObjectView& Object() const { return object_; }
    /// Reports a fault at `field` (empty: the component as a whole).
    void Fault(std::string_view field, std::string message) const { report_(field, std::move(message)); }
    /// Whether the field was given a value (reference fields included) rather than left at
    /// its default.
    bool Authored(std::string_view field) const { return isAuthored_(field); }

private:
    const ContentObjectView& object_;
    Report report_;
    IsAuthored isAuthored_;
};

}  // namespace platform
