// Delegate: a comparable callable (bound to an object and member function, or a lambda that
// equals only its own copies). Signal: a callback list raised synchronously in subscription
// order, safe to change while it is being raised.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace engine {

template <class Sig>
class Delegate;

namespace detail {
inline uint64_t NextDelegateId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
} // namespace detail

template <class R, class... A>
class Delegate<R(A...)> {
public:
    Delegate() = default;

    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                                std::is_invocable_r_v<R, F&, A...>>>
    Delegate(F f) : _fn(std::move(f)), _id(detail::NextDelegateId()) {}

    template <class T>
    static Delegate Bind(T* target, R (T::*method)(A...)) {
        Delegate d;
        d._fn = [target, method](A... args) -> R { return (target->*method)(args...); };
        d._target = target;
        static_assert(sizeof(method) <= sizeof(d._method));
        std::memcpy(d._method, &method, sizeof(method));
        return d;
    }

    R operator()(A... args) const { return _fn(args...); }
    explicit operator bool() const { return static_cast<bool>(_fn); }
    const void* Target() const { return _target; }

    bool operator==(const Delegate& o) const {
        if (_target || o._target)
            return _target == o._target && std::memcmp(_method, o._method, sizeof(_method)) == 0;
        return _id != 0 && _id == o._id;
    }

private:
    std::function<R(A...)> _fn;
    const void* _target = nullptr;
    unsigned char _method[16] = {};
    uint64_t _id = 0;
};

template <class... A>
class Signal {
public:
    using Handler = Delegate<void(A...)>;

    void Subscribe(Handler h) { _handlers.push_back(Slot{std::move(h), true}); }
    void operator+=(Handler h) { Subscribe(std::move(h)); }
    void operator-=(const Handler& h) { Unsubscribe(h); }

    // Removes the first live subscription equal to h.
    void Unsubscribe(const Handler& h) {
        for (auto& s : _handlers) {
            if (s.live && s.handler == h) {
                s.live = false;
                break;
            }
        }
        if (_raising == 0) Compact();
    }

    // Handlers added during a raise are called from the next raise on.
    void Raise(A... args) {
        ++_raising;
        size_t count = _handlers.size();
        for (size_t i = 0; i < count && i < _handlers.size(); ++i) {
            if (!_handlers[i].live) continue;
            Handler h = _handlers[i].handler; // a copy: the list may grow during the call
            h(args...);
        }
        if (--_raising == 0) Compact();
    }

    size_t Count() const {
        size_t n = 0;
        for (auto& s : _handlers) n += s.live;
        return n;
    }
    void Clear() {
        for (auto& s : _handlers) s.live = false;
        if (_raising == 0) Compact();
    }

private:
    struct Slot {
        Handler handler;
        bool live;
    };
    void Compact() {
        std::erase_if(_handlers, [](const Slot& s) { return !s.live; });
    }
    std::vector<Slot> _handlers;
    int _raising = 0;
};

} // namespace engine
