// A callable stored inside the object (no heap), so that pooled tweens and delegates keep their
// callbacks without allocating. Too large a capture is a compile error rather than a hidden
// allocation.
#pragma once
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {
// Tells std::function apart from other callables, since it can be empty and must then leave the
// InplaceFunction empty too.
template <class D>
constexpr bool IsStdFunction = false;
template <class S>
constexpr bool IsStdFunction<std::function<S>> = true;
} // namespace detail

template <class Sig, size_t Capacity = 48>
class InplaceFunction;

// Keeps the callable's bytes in _storage and its type's operations in _ops. A null _ops means
// empty, and _storage then holds no live object; each constructor and assignment keeps the two in
// step.
template <class R, class... A, size_t Capacity>
class InplaceFunction<R(A...), Capacity> {
public:
    InplaceFunction() = default;
    InplaceFunction(std::nullptr_t) {}

    // The own type is excluded because this template would otherwise win over the copy constructor
    // for a non-const source and wrap the function inside itself.
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InplaceFunction> &&
                                       std::is_invocable_r_v<R, D&, A...>>>
    InplaceFunction(F&& f) {
        // With the default 48 bytes, a lambda capturing six 8-byte pointers just fits; a seventh
        // makes 56 and fails to compile.
        static_assert(sizeof(D) <= Capacity,
                      "callable too large for InplaceFunction: capture less");
        static_assert(alignof(D) <= alignof(std::max_align_t), "callable over-aligned");
        // The operations table includes a copy for every type, so a lambda that captures a
        // unique_ptr is rejected even if it is never copied.
        static_assert(std::is_copy_constructible_v<D>, "callable must be copyable");
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> ||
                      detail::IsStdFunction<D>) {
            if (!f) return; // an empty std::function or a null pointer stays empty
        }
        ::new (static_cast<void*>(_storage)) D(std::forward<F>(f));
        _ops = &OpsFor<D>;
    }

    InplaceFunction(const InplaceFunction& o) {
        if (o._ops) o._ops->copy(_storage, o._storage);
        _ops = o._ops;
    }
    // The source ends up empty, not merely moved from. Being noexcept, a callable whose move
    // throws ends the program.
    InplaceFunction(InplaceFunction&& o) noexcept {
        if (o._ops) o._ops->move(_storage, o._storage);
        _ops = o._ops;
        o.Reset();
    }
    InplaceFunction& operator=(const InplaceFunction& o) {
        if (this != &o) {
            Reset();
            // Reset has already cleared _ops, so if this copy throws, the target is left empty and
            // nothing is destroyed twice.
            if (o._ops) o._ops->copy(_storage, o._storage);
            _ops = o._ops;
        }
        return *this;
    }
    InplaceFunction& operator=(InplaceFunction&& o) noexcept {
        if (this != &o) {
            Reset();
            if (o._ops) o._ops->move(_storage, o._storage);
            _ops = o._ops;
            o.Reset();
        }
        return *this;
    }
    ~InplaceFunction() { Reset(); }

    // Clearing _ops makes a second call harmless, including the one from the destructor.
    void Reset() {
        if (_ops) _ops->destroy(_storage);
        _ops = nullptr;
    }
    explicit operator bool() const { return _ops != nullptr; }
    // Must not be called while empty, as _ops is dereferenced unchecked; test with operator bool
    // first. A const call may still change the callable's own state, such as the captures of a
    // mutable lambda.
    R operator()(A... args) const { return _ops->invoke(_storage, std::forward<A>(args)...); }

private:
    struct Ops {
        R (*invoke)(const void*, A&&...);
        void (*copy)(void*, const void*);
        void (*move)(void*, void*);
        void (*destroy)(void*);
    };
    // One constant table per callable type, shared by all functions holding that type; each entry
    // casts the raw storage back to D.
    template <class D>
    static constexpr Ops OpsFor{
        [](const void* s, A&&... args) -> R {
            return (*const_cast<D*>(static_cast<const D*>(s)))(std::forward<A>(args)...);
        },
        [](void* d, const void* s) { ::new (d) D(*static_cast<const D*>(s)); },
        [](void* d, void* s) { ::new (d) D(std::move(*static_cast<D*>(s))); },
        [](void* s) { static_cast<D*>(s)->~D(); },
    };

    alignas(std::max_align_t) mutable unsigned char _storage[Capacity];
    const Ops* _ops = nullptr;
};

} // namespace engine
