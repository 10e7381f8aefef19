// One-shot handles that undo a subscription, and the owner-side list that disposes them all.
#pragma once
#include <deque>
#include <functional>
#include <memory>

namespace game {

class EventDisposal;

// Copies share one action, so a handle disposed through any copy stays disposed.
class DisposeContainer {
public:
    DisposeContainer() = default;
    explicit DisposeContainer(std::function<void()> disposeAction);

    // Runs the dispose action once; later calls do nothing.
    void Invoke();
    // Adds this handle to the owner's disposal, so a subscription reads as one expression.
    DisposeContainer& AddTo(EventDisposal& disposal);

private:
    std::shared_ptr<std::function<void()>> _disposeAction;
};

// Owns subscriptions: they end when it is destroyed, so a member disposal ends its owner's
// subscriptions with the owner.
class EventDisposal {
public:
    EventDisposal() = default;
    EventDisposal(const EventDisposal&) = delete;
    EventDisposal& operator=(const EventDisposal&) = delete;
    ~EventDisposal() { Dispose(); }

    void Add(DisposeContainer container);
    // Disposes the handles in the order they were added, including handles added meanwhile.
    // The disposal is empty afterwards and can be reused.
    void Dispose();
    bool IsEmpty() const { return _disposeActions.empty(); }

private:
    std::deque<DisposeContainer> _disposeActions;
};

} // namespace game
