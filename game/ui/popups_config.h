// The popup templates a screen can open, looked up by the name of their root object or by type,
// and the background template created behind every popup. Also the names of the popups the
// start popup's hub buttons open (quests, skins, daily reward), so that each appears by adding
// its template here.
#pragma once
#include "game/base/object_config.h"
#include "game/ui/popup.h"

#include "engine/assets/template.h"
#include "engine/core/type_name.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace game {

// A popup name or type the configuration does not have.
class PopupLookupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PopupsConfig final : public ObjectConfig<PopupsConfig> {
    MA_TYPE(PopupsConfig)

    // The first template whose root object is named popupName, seen as a T (null when it is
    // not one). Throws "Popup With Name <name> not exist in config" when there is none.
    template <class T>
    T* GetPopup(const std::string& popupName) const {
        Popup* popup = FindByName(popupName);
        if (!popup) throw PopupLookupError("Popup With Name " + popupName + " not exist in config");
        return dynamic_cast<T*>(popup);
    }
    // The first template that is a T. Throws "Popup With Type <full name> not exist in config".
    template <class T>
    T* GetPopup() const {
        for (Popup* popup : Templates())
            if (auto* t = dynamic_cast<T*>(popup)) return t;
        throw PopupLookupError("Popup With Type " + std::string(engine::TypeNameOf(typeid(T))) +
                               " not exist in config");
    }
    bool HasPopup(const std::string& popupName) const { return FindByName(popupName) != nullptr; }

    std::vector<engine::Ref<engine::Template>> popups;
    engine::Ref<engine::Template> PopupsBackground;
    // The hub popups of the start popup, by template name.
    std::string QuestsPopup = "QuestsPopup";
    std::string SkinsPopup = "SkinsPopup";
    std::string StickyFactorPopup = "StickyFactorPopup";

private:
    // The Popup on the root of every present template, in order.
    std::vector<Popup*> Templates() const;
    Popup* FindByName(const std::string& popupName) const;
};

} // namespace game
