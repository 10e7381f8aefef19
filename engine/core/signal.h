// Delegate: a comparable callable, either bound to an object and member function or a lambda
// that equals only its own copies; neither allocates. A delegate bound to an engine::Object
// holds the object's life token and does nothing once the object is gone.
// StableList: a handler list that may change while it is walked, handlers called in place.
// Signal: a callback list raised synchronously in subscription order, safe to change while it
// is being raised.
#pragma once
#include "engine/core/inplace_function.h"
#include "engine/core/object.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <type_traits>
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

    // A callable that fits the inline buffer is stored in it; a larger one is allocated once
    // here and shared by the delegate's copies. Calls and copies never allocate.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                                std::is_invocable_r_v<R, F&, A...>>>
    Delegate(F f) : _fn(Store(std::move(f))), _id(detail::NextDelegateId()) {}

    template <class T>
    static Delegate Bind(T* target, R (T::*method)(A...)) {
        Delegate d;
        d._target = target;
        static_assert(sizeof(method) <= sizeof(d._method));
        std::memcpy(d._method, &method, sizeof(method));
        d._invoke = &CallMember<T>;
        if constexpr (std::is_base_of_v<Object, T>) {
            if (target) {
                d._life = static_cast<const Object*>(target)->LifeToken();
                d._tracksLife = true;
            }
        }
        return d;
    }

    // A bound delegate whose object is gone does nothing (and gives R's default).
    R operator()(A... args) const {
        if (_invoke) {
            if (IsDead()) return R();
            return _invoke(*this, args...);
        }
        return _fn(args...);
    }
    explicit operator bool() const { return _invoke || _fn; }
    const void* Target() const { return _target; }
    // Bound to an engine::Object that has been destroyed.
    bool IsDead() const { return _tracksLife && _life.expired(); }

    bool operator==(const Delegate& o) const {
        if (_target || o._target)
            return _target == o._target && std::memcmp(_method, o._method, sizeof(_method)) == 0;
        return _id != 0 && _id == o._id;
    }

private:
    static constexpr size_t INLINE_CAPACITY = 48;
    using Function = InplaceFunction<R(A...), INLINE_CAPACITY>;

    template <class F>
    static Function Store(F f) {
        if constexpr (sizeof(F) <= INLINE_CAPACITY) {
            return Function(std::move(f));
        } else {
            auto shared = std::make_shared<F>(std::move(f));
            return Function([shared](A... args) -> R { return (*shared)(args...); });
        }
    }

    template <class T>
    static R CallMember(const Delegate& self, A... args) {
        R (T::*method)(A...);
        std::memcpy(&method, self._method, sizeof(method));
        return (static_cast<T*>(const_cast<void*>(self._target))->*method)(args...);
    }

    InplaceFunction<R(A...)> _fn;                  // a lambda or other callable
    R (*_invoke)(const Delegate&, A...) = nullptr; // a bound member: calls _method on _target
    const void* _target = nullptr;
    unsigned char _method[16] = {};
    std::weak_ptr<void> _life;
    bool _tracksLife = false;
    uint64_t _id = 0;
};

// The elements keep their address while a walk runs: Erase takes an element out of the order at
// once, but its storage is cleared and reused only after the outermost walk has ended. So a
// handler called in place may add or remove handlers, itself included, and a raise copies none.
template <class T>
class StableList {
public:
    // Marks a walk for as long as it lives (nested walks allowed, exceptions too). A handler may
    // destroy the list itself: the walk then reads ListGone and must not touch the list again.
    class Walk {
    public:
        explicit Walk(StableList& list) : _list(&list), _outer(list._innermost) {
            list._innermost = this;
        }
        ~Walk() {
            if (!_list) return;
            _list->_innermost = _outer;
            if (!_outer) _list->ReleaseErased();
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

        bool ListGone() const { return _list == nullptr; }
        bool Outermost() const { return _outer == nullptr; }

    private:
        friend class StableList;
        StableList* _list;
        Walk* _outer;
    };

    StableList() = default;
    // A copy holds copies of the elements in order, and no walk.
    StableList(const StableList& other) {
        for (size_t i = 0; i < other.Size(); ++i) PushBack(other[i]);
    }
    StableList& operator=(const StableList& other) {
        if (this != &other) {
            Clear();
            for (size_t i = 0; i < other.Size(); ++i) PushBack(other[i]);
        }
        return *this;
    }
    ~StableList() {
        for (Walk* walk = _innermost; walk; walk = walk->_outer) walk->_list = nullptr;
    }

    void PushBack(T value) {
        T* slot;
        if (!_free.empty()) {
            slot = _free.back();
            _free.pop_back();
            *slot = std::move(value);
        } else {
            slot = &_storage.emplace_back(std::move(value));
            KeepRoomFor(_storage.size());
        }
        _order.push_back(slot);
    }
    // Room for `count` elements in every list, so that adding (up to that many) and removing
    // never allocates.
    void Reserve(size_t count) {
        KeepRoomFor(count);
        while (_storage.size() < count) _free.push_back(&_storage.emplace_back());
    }
    void Erase(size_t index) {
        _erased.push_back(_order[index]);
        _order.erase(_order.begin() + static_cast<std::ptrdiff_t>(index));
        if (!Walking()) ReleaseErased();
    }
    void Clear() {
        while (!_order.empty()) Erase(_order.size() - 1);
    }
    size_t Size() const { return _order.size(); }
    T& operator[](size_t index) const { return *_order[index]; }
    bool Walking() const { return _innermost != nullptr; }

private:
    // Each list holds at most every slot of the storage; growing them with the storage (by
    // doubling) keeps removals and reuse free of allocations.
    void KeepRoomFor(size_t slots) {
        if (_free.capacity() >= slots && _order.capacity() >= slots && _erased.capacity() >= slots)
            return;
        const size_t room = std::max(slots, 2 * _free.capacity());
        _order.reserve(room);
        _erased.reserve(room);
        _free.reserve(room);
    }
    void ReleaseErased() {
        for (T* slot : _erased) {
            *slot = T();
            _free.push_back(slot);
        }
        _erased.clear();
    }

    std::deque<T> _storage; // never moves an element
    std::vector<T*> _order;
    std::vector<T*> _erased; // out of the order, storage kept until no walk runs
    std::vector<T*> _free;
    Walk* _innermost = nullptr;
};

template <class... A>
class Signal {
public:
    using Handler = Delegate<void(A...)>;

    void Subscribe(Handler h) { _slots.PushBack(Slot{std::move(h), true}); }
    void operator+=(Handler h) { Subscribe(std::move(h)); }
    void operator-=(const Handler& h) { Unsubscribe(h); }
    // Room for `count` subscriptions, so that subscribing up to that many allocates nothing.
    void Reserve(size_t count) { _slots.Reserve(count); }

    // Removes the first live subscription equal to h.
    void Unsubscribe(const Handler& h) {
        for (size_t i = 0; i < _slots.Size(); ++i) {
            if (_slots[i].live && _slots[i].handler == h) {
                _slots[i].live = false;
                break;
            }
        }
        if (!_slots.Walking()) Compact();
    }

    // Handlers added during a raise are called from the next raise on; one removed before its
    // turn is not called.
    void Raise(A... args) {
        typename StableList<Slot>::Walk walk(_slots);
        const size_t count = _slots.Size();
        for (size_t i = 0; i < count; ++i) {
            const Slot& slot = _slots[i];
            if (!slot.live) continue;
            slot.handler(args...);
            if (walk.ListGone()) return; // a handler destroyed this signal's owner
        }
        if (walk.Outermost()) Compact();
    }

    size_t Count() const {
        size_t n = 0;
        for (size_t i = 0; i < _slots.Size(); ++i)
            n += _slots[i].live && !_slots[i].handler.IsDead();
        return n;
    }
    void Clear() {
        for (size_t i = 0; i < _slots.Size(); ++i) _slots[i].live = false;
        if (!_slots.Walking()) Compact();
    }

private:
    struct Slot {
        Handler handler;
        bool live = false;
    };
    // Drops removed handlers and those of destroyed objects; only outside raises, so positions
    // stay put while one runs.
    void Compact() {
        for (size_t i = _slots.Size(); i-- > 0;)
            if (!_slots[i].live || _slots[i].handler.IsDead()) _slots.Erase(i);
    }
    StableList<Slot> _slots;
};

} // namespace engine
