/*
 * Ends subscriptions by running stored undo actions, either through a single handle or by draining
 * an owner's queue of handles.
 */
#include "game/events/dispose_container.h"

namespace game {

DisposeContainer::DisposeContainer(std::function<void()> disposeAction)
    : _disposeAction(std::make_shared<std::function<void()>>(std::move(disposeAction))) {}

void DisposeContainer::Invoke() {
    if (!_disposeAction || !*_disposeAction) return;
    // The shared slot is emptied before the call, so a copy invoked from inside the action finds
    // nothing to run.
    auto action = std::move(*_disposeAction);
    *_disposeAction = nullptr;
    action();
}

DisposeContainer& DisposeContainer::AddTo(EventDisposal& disposal) {
    disposal.Add(*this);
    return *this;
}

void EventDisposal::Add(DisposeContainer container) {
    _disposeActions.push_back(std::move(container));
}

void EventDisposal::Dispose() {
    while (!_disposeActions.empty()) {
        // The handle leaves the queue before it runs, because its action may add handles or call
        // Dispose again.
        DisposeContainer next = std::move(_disposeActions.front());
        _disposeActions.pop_front();
        next.Invoke();
    }
}

} // namespace game
