#pragma once

#include <type_traits>

#include "platform/base/error.h"
#include "platform/base/object.h"

namespace platform {

/// Weak reference to a scene object or component (or an interface one implements). It reads
/// empty once the object is gone; the pointer is never handed out after that.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : handle_(other.Handle()), target_(other.Get()) {}

    void Reset(T* target = nullptr) {
        target_ = target;
        handle_ = {};
        if (target == nullptr) return;
        const Object* object;
        if constexpr (std::is_base_of_v<Object, T>) {
            object = target;
        } else {
            object = dynamic_cast<const Object*>(target);
        }
        if (object == nullptr) {
            target_ = nullptr;
            return;
        }
        handle_ = object->Handle();
    }

    /// The target, or nullptr when it is gone.
    T* Get() const { return Object::IsAlive(handle_) ? target_ : nullptr; }
    /// The target; throws `MissingReferenceError` when it is gone.
    T& Value() const {
        T* target = Get();
        if (target == nullptr)
            throw MissingReferenceError("The referenced object has been destroyed or was never set");
        return *target;
    }
    T* operator->() const { return &Value(); }
    T& operator*() const { return Value(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectHandle Handle() const { return handle_; }

    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    ObjectHandle handle_;
    T* target_ = nullptr;
};

}  // namespace platform
