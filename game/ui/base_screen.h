// BaseScreen: a screen that opens popups on top of itself. Each popup is created from its
// template in PopupsConfig with a background behind it, both under popupsParentToScale, and
// both are stacked; closing always removes the top popup and the top background.
//   screen->OpenPopup<WinPopup>("WinPopup", [reward](WinPopup* p) { p->Initialize(reward); },
//                               {}, /*skipBlackButton*/ true);
#pragma once
#include "game/base/extended_behavior.h"
#include "game/ui/popup.h"
#include "game/ui/popup_background.h"
#include "game/ui/popups_config.h"

#include "engine/core/log.h"
#include "engine/core/signal.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

class BaseScreen : public ExtendedBehavior {
    MA_TYPE(BaseScreen)

    using Opened = std::function<void(Popup*)>;
    using Closed = std::function<void()>;

    // Opens the template named popupName one frame later. A name missing from PopupsConfig
    // (or a template that is not a T) is logged and nothing opens.
    template <class T>
    void OpenPopup(const std::string& popupName, std::function<void(T*)> onOpened = {},
                   Closed onClose = {}, bool skipBlackButton = false, bool needFast = false) {
        Open(Lookup([&](PopupsConfig& c) { return c.GetPopup<T>(popupName); }),
             Typed<T>(std::move(onOpened)), std::move(onClose), skipBlackButton, needFast);
    }
    // The same with the first template of type T.
    template <class T>
    void OpenPopup(std::function<void(T*)> onOpened = {}, Closed onClose = {},
                   bool skipBlackButton = false, bool needFast = false) {
        Open(Lookup([](PopupsConfig& c) { return c.GetPopup<T>(); }), Typed<T>(std::move(onOpened)),
             std::move(onClose), skipBlackButton, needFast);
    }

    void ClosePopup();
    void FastClose();
    // Close / FastClose on the popup on top; with no popup open only a debug line.
    void CloseCurrentPopup();
    void CloseCurrentFast();

    // Newest on top (the back of the vector).
    const std::vector<engine::Ref<Popup>>& CurrentPopupsP() const { return _currentPopupsP; }
    const std::vector<engine::Ref<PopupBackground>>& CurrentPanelsP() const {
        return _currentPanelsP;
    }
    engine::Transform* PopupsParent() const { return popupsParentToScale.Get(); }

    // Every screen alive (for the console's ui.popups and the bot), into a buffer the caller
    // keeps, so that asking every frame does not allocate.
    static void AllScreens(std::vector<BaseScreen*>& out);
    static PopupBackground* CurrentBackground() { return _currentBackground.Get(); }
    static engine::Signal<Popup*> PopupOpened;

    void Awake() override;
    void OnDestroy() override;

private:
    // Takes the top popup and its background off the stacks; the background, if both were alive.
    PopupBackground* PopTopPopup();

    template <class F>
    static Popup* Lookup(F get) {
        PopupsConfig* config = PopupsConfig::InstanceOrNull();
        if (!config) return nullptr;
        try {
            Popup* popup = get(*config);
            if (!popup) engine::Log::Error("the popup template is not of the asked type");
            return popup;
        } catch (const PopupLookupError& e) {
            engine::Log::Error("{}", e.what());
            return nullptr;
        }
    }
    template <class T>
    static Opened Typed(std::function<void(T*)> onOpened) {
        if (!onOpened) return {};
        return [onOpened = std::move(onOpened)](Popup* p) {
            if (auto* t = dynamic_cast<T*>(p)) onOpened(t);
        };
    }
    void Open(Popup* templ, Opened onOpened, Closed onClose, bool skipBlackButton, bool needFast);
    engine::Task OpenPopupAsync(engine::Ref<Popup> templ, Opened onOpened, Closed onClose,
                                bool skipBlackButton, bool needFast);
    void CreateBackground();

    engine::Ref<engine::Transform> popupsParentToScale;
    std::vector<engine::Ref<Popup>> _currentPopupsP;
    std::vector<engine::Ref<PopupBackground>> _currentPanelsP;
    static inline engine::Ref<PopupBackground> _currentBackground;
};

} // namespace game
