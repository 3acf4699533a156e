#pragma once
// Ref<T>: a weak handle to an object or component. It reads as empty once the target
// has been destroyed, so cross-object fields never dangle.
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.hpp"

namespace velmora {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target) alive_ = static_cast<const Object*>(target)->aliveToken();
    }
    Ref(T& target) : Ref(&target) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return (target_ && alive_ && *alive_) ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    void reset() { target_ = nullptr; alive_.reset(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    // Any pointer the target converts to; a template, so that `ref == rawPointer` picks this
    // over the built-in pointer comparison through `operator T*` (clang calls that ambiguous).
    template <typename U>
        requires std::is_convertible_v<U*, const T*>
    friend bool operator==(const Ref& a, U* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* target_ = nullptr;
    std::shared_ptr<bool> alive_;
};

}  // namespace velmora
