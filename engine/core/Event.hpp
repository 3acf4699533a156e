#pragma once
// Multicast events. Handlers are kept in subscription order; raising calls them over a
// snapshot taken when raising starts, skips handlers whose object is gone, and does
// nothing when nobody listens. Handlers are identified by (object, member function)
// or, for lambdas, by the Delegate returned when subscribing.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.hpp"

namespace velmora {

template <typename... Args>
class Delegate {
public:
    Delegate() = default;

    // A member function of an object; skipped once the object is destroyed.
    template <typename T, typename C>
        requires std::is_base_of_v<C, T>
    Delegate(T* target, void (C::*method)(Args...))
        : call_([target = static_cast<C*>(target), method](Args... args) { (target->*method)(args...); }) {
        identity_.object = static_cast<C*>(target);
        static_assert(sizeof(method) <= sizeof(identity_.method));
        std::memcpy(identity_.method, &method, sizeof(method));
        identity_.methodSize = sizeof(method);
        if constexpr (std::is_base_of_v<Object, T>) alive_ = static_cast<const Object*>(target)->aliveToken();
    }

    // A callable with an identity of its own.
    template <typename F>
        requires std::is_invocable_v<F, Args...>
    explicit Delegate(F function) : call_(std::move(function)) {
        identity_.serial = NextSerial();
    }

    // A callable that stops being called once `owner` is destroyed.
    template <typename F>
        requires std::is_invocable_v<F, Args...>
    Delegate(const Object& owner, F function) : Delegate(std::move(function)) {
        alive_ = owner.aliveToken();
    }

    bool alive() const { return call_ && (!alive_ || *alive_); }
    explicit operator bool() const { return static_cast<bool>(call_); }
    void operator()(Args... args) const {
        if (alive()) call_(args...);
    }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a.identity_.object == b.identity_.object && a.identity_.serial == b.identity_.serial &&
               a.identity_.methodSize == b.identity_.methodSize &&
               std::memcmp(a.identity_.method, b.identity_.method, a.identity_.methodSize) == 0;
    }

private:
    static std::uint64_t NextSerial() {
        static std::atomic<std::uint64_t> serial{0};
        return ++serial;
    }

    struct Identity {
        const void* object = nullptr;
        std::uint64_t serial = 0;
        unsigned char method[2 * sizeof(void*)] = {};
        std::size_t methodSize = 0;
    };

    std::function<void(Args...)> call_;
    std::shared_ptr<bool> alive_;
    Identity identity_;
};

template <typename... Args>
class Event {
public:
    using Handler = Delegate<Args...>;

    Handler Subscribe(Handler handler) {
        auto next = std::make_shared<std::vector<Handler>>(*handlers_);
        next->push_back(handler);
        handlers_ = std::move(next);
        return handler;
    }
    template <typename T, typename C>
    void Subscribe(T* target, void (C::*method)(Args...)) { Subscribe(Handler(target, method)); }
    template <typename F>
        requires std::is_invocable_v<F, Args...>
    Handler Subscribe(F function) { return Subscribe(Handler(std::move(function))); }

    // Removes the most recent subscription equal to `handler`; unknown handlers are ignored.
    void Unsubscribe(const Handler& handler) {
        auto found = std::find(handlers_->rbegin(), handlers_->rend(), handler);
        if (found == handlers_->rend()) return;
        auto next = std::make_shared<std::vector<Handler>>(*handlers_);
        next->erase(next->begin() + (std::distance(found, handlers_->rend()) - 1));
        handlers_ = std::move(next);
    }
    template <typename T, typename C>
    void Unsubscribe(T* target, void (C::*method)(Args...)) { Unsubscribe(Handler(target, method)); }

    void Raise(Args... args) const {
        const auto snapshot = handlers_;
        for (const Handler& handler : *snapshot) handler(args...);
    }

    std::size_t size() const { return handlers_->size(); }
    bool empty() const { return handlers_->empty(); }
    void Clear() { handlers_ = std::make_shared<std::vector<Handler>>(); }

private:
    std::shared_ptr<const std::vector<Handler>> handlers_ = std::make_shared<std::vector<Handler>>();
};

using Action = Delegate<>;

}  // namespace velmora
