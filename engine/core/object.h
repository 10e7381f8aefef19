// Base of everything the engine hands out by reference (objects, components, assets), and
// Ref<T>, the weak handle that reads as absent once its target has been destroyed.
#pragma once
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // Shared with every Ref to this object; expires when the object is deleted.
    const std::shared_ptr<void>& LifeToken() const { return _life; }

private:
    std::string _name;
    std::shared_ptr<void> _life = std::make_shared<char>(0);
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _token(other.Token()), _ptr(other.Raw()) {}

    void Reset(T* target = nullptr) {
        _ptr = target;
        if (target)
            _token = static_cast<const Object*>(target)->LifeToken();
        else
            _token.reset();
    }

    T* Get() const { return (_ptr && !_token.expired()) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

    // For conversions and containers; do not dereference Raw() without checking Get().
    const std::weak_ptr<void>& Token() const { return _token; }
    T* Raw() const { return _ptr; }

private:
    std::weak_ptr<void> _token;
    T* _ptr = nullptr;
};

template <class T, class U>
Ref<T> RefCast(const Ref<U>& ref) {
    return Ref<T>(dynamic_cast<T*>(ref.Get()));
}

} // namespace engine
