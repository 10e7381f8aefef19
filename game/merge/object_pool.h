// ObjectPool: reusable objects handed out and taken back. The pool owns every object it ever
// made; Get() reuses an idle one or makes a new one with the constructor function.
#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace game {

template <class T>
class ObjectPool {
public:
    using Constructor = std::function<std::unique_ptr<T>()>;

    void Initialize(int count, Constructor constructor) {
        _constructor = std::move(constructor);
        _all.reserve(static_cast<size_t>(count));
        _idle.reserve(static_cast<size_t>(count));
        _handedOut.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) _idle.push_back(Make());
    }

    T* Get() {
        T* object = nullptr;
        if (!_idle.empty()) {
            object = _idle.back();
            _idle.pop_back();
        } else {
            object = Make();
        }
        _handedOut.push_back(object);
        return object;
    }

    // Takes back an object handed out by Get(); anything else (or a second return) is ignored.
    void Return(T* object) {
        auto it = std::find(_handedOut.begin(), _handedOut.end(), object);
        if (it == _handedOut.end()) return;
        _handedOut.erase(it);
        _idle.push_back(object);
    }

    size_t IdleCount() const { return _idle.size(); }
    size_t HandedOutCount() const { return _handedOut.size(); }

private:
    T* Make() {
        if constexpr (std::is_default_constructible_v<T>)
            _all.push_back(_constructor ? _constructor() : std::make_unique<T>());
        else
            _all.push_back(_constructor());
        return _all.back().get();
    }

    Constructor _constructor;
    std::vector<std::unique_ptr<T>> _all;
    std::vector<T*> _idle;
    std::vector<T*> _handedOut;
};

} // namespace game
