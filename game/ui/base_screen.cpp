/*
 * Keeps two parallel stacks per screen, popups and the backgrounds behind them, and a list of
 * living screens shared by all of them. Opening runs as a task: it waits a frame, creates the
 * background, then the popup, wires the callbacks and only then stacks the popup and raises
 * PopupOpened. Closing pops both stacks through one helper, and the two closing methods differ
 * only in how they dismiss the background.
 */
#include "game/ui/base_screen.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/task.h"
#include "engine/core/world.h"
#include "engine/scene/instantiate.h"

#include <algorithm>

namespace game {

MA_REGISTER_ABSTRACT(BaseScreen, engine::Behaviour)

engine::Signal<Popup*> BaseScreen::PopupOpened;

namespace {
// A function-local static is built on first use, so the list exists whenever the first screen
// registers.
std::vector<engine::Ref<BaseScreen>>& Screens() {
    static std::vector<engine::Ref<BaseScreen>> screens;
    return screens;
}
} // namespace

void BaseScreen::Reflect(engine::reflect::TypeBuilder<BaseScreen>& t) {
    t.Field("popupsParentToScale", &BaseScreen::popupsParentToScale)
        .Method("ClosePopup", &BaseScreen::ClosePopup)
        .Method("FastClose", &BaseScreen::FastClose)
        .Method("CloseCurrentPopup", &BaseScreen::CloseCurrentPopup)
        .Method("CloseCurrentFast", &BaseScreen::CloseCurrentFast);
}

void BaseScreen::Awake() { Screens().emplace_back(this); }

void BaseScreen::OnDestroy() {
    // Entries whose screen is already gone are swept out along with this one.
    std::erase_if(Screens(), [this](const auto& s) { return !s || s.Get() == this; });
}

void BaseScreen::AllScreens(std::vector<BaseScreen*>& out) {
    out.clear();
    for (const auto& s : Screens())
        if (auto* screen = s.Get()) out.push_back(screen);
}

void BaseScreen::Open(Popup* templ, Opened onOpened, Closed onClose, bool skipBlackButton,
                      bool needFast) {
    if (!templ) return;
    // The template travels as a Ref because it may be destroyed during the wait; the task tests it
    // again after resuming.
    StartTask(OpenPopupAsync(engine::Ref<Popup>(templ), std::move(onOpened), std::move(onClose),
                             skipBlackButton, needFast));
}

void BaseScreen::CreateBackground() {
    PopupsConfig* config = PopupsConfig::InstanceOrNull();
    engine::GameObject* object =
        config ? engine::Instantiate(config->PopupsBackground.Get(), popupsParentToScale.Get())
               : nullptr;
    auto* background = object ? object->GetComponent<PopupBackground>() : nullptr;
    if (!background) {
        engine::Log::Error("PopupsConfig.PopupsBackground is missing or has no PopupBackground");
        // An instance without the component would never reach the stack, so nothing could close it
        // later.
        if (object) engine::Destroy(object);
        return;
    }
    background->OnOpen();
    // Static, so it holds the background opened last by any screen; popping the stacks does not
    // set it back to the one below.
    _currentBackground = background;
    _currentPanelsP.emplace_back(background);
}

engine::Task BaseScreen::OpenPopupAsync(engine::Ref<Popup> templ, Opened onOpened, Closed onClose,
                                        bool skipBlackButton, bool needFast) {
    co_await engine::NextFrame{};
    if (!templ) co_return;
    CreateBackground();
    Popup* popup = engine::Instantiate(templ.Get(), popupsParentToScale.Get());
    if (!popup) co_return;
    // At speed 100 a one-second animation takes about 0.01 seconds.
    if (auto* animator = popup->GetComponent<engine::Animator>())
        animator->SetSpeed(needFast ? 100.f : 1.f);
    popup->SetParentScreen(this);
    if (onClose) popup->Callbacks.Closed.AddListener(std::move(onClose));
    // Runs before the popup is stacked and announced, so PopupOpened listeners see it already set
    // up.
    if (onOpened) onOpened(popup);
    if (!skipBlackButton && !_currentPanelsP.empty())
        if (auto* button = _currentPanelsP.back() ? _currentPanelsP.back()->GetButton() : nullptr)
            button->OnClick().AddListener(engine::Delegate<void()>::Bind(popup, &Popup::Close));
    _currentPopupsP.emplace_back(popup);
    PopupOpened.Raise(popup);
}

PopupBackground* BaseScreen::PopTopPopup() {
    if (_currentPopupsP.empty()) return nullptr;
    // Copied, since a reference to the back element would dangle after pop_back.
    engine::Ref<Popup> top = _currentPopupsP.back();
    _currentPopupsP.pop_back();
    if (!top || _currentPanelsP.empty()) return nullptr;
    engine::Ref<PopupBackground> background = _currentPanelsP.back();
    _currentPanelsP.pop_back();
    return background.Get();
}

void BaseScreen::ClosePopup() {
    // Only the background is told to close; the popup itself is merely taken off the stack here.
    if (auto* b = PopTopPopup()) b->OnClose();
}

void BaseScreen::FastClose() {
    if (auto* b = PopTopPopup()) { // gone from the next drawn frame on
        b->gameObject().SetActive(false);
        engine::Destroy(&b->gameObject());
    }
}

// No game code closes "the current popup" blindly; a call with nothing open is a no-op, so a
// stray back press never throws.
void BaseScreen::CloseCurrentPopup() {
    if (_currentPopupsP.empty()) return engine::Log::Debug("CloseCurrentPopup: no popup is open");
    if (auto* top = _currentPopupsP.back().Get()) top->Close();
}

void BaseScreen::CloseCurrentFast() {
    if (_currentPopupsP.empty()) return engine::Log::Debug("CloseCurrentFast: no popup is open");
    if (auto* top = _currentPopupsP.back().Get()) top->FastClose();
}

} // namespace game
