// A game screen on a canvas with the real popup templates (content/), on a virtual clock, and
// helpers to set a component's authored fields as content would.
#pragma once
#include "flow_fixture.h"

#include "game/ui/game_screen.h"

#include "engine/core/game_object.h"
#include "engine/reflect/reflect.h"

#include <nlohmann/json.hpp>

namespace game::test {

// Sets authored fields from JSON text, as a content file would.
template <class T>
void Author(T& component, const std::string& json) {
    const engine::reflect::TypeInfo* type = engine::reflect::Registry::Of(component);
    ASSERT_NE(type, nullptr);
    engine::reflect::ReadContext ctx("test");
    ASSERT_TRUE(
        engine::reflect::ReadFields(*type, &component, engine::reflect::Json::parse(json), ctx));
}

class ScreenTest : public FlowTest {
protected:
    ScreenTest() {
        EXPECT_TRUE(LoadSceneText("Ui", R"({"objects": [
          {"name": "Screen", "components": [{"$type": "Canvas"},
             {"$type": "GameScreen", "popupsParentToScale": {"ref": "Screen/Popups"}}],
           "children": [{"name": "Popups", "components": [
             {"$type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]}]}
        ]})"));
        screen = GameScreen::Instance();
    }
    // Runs enough frames for an open request and its show animation.
    void Settle(int frames = 30) { world.RunFrames(frames); }
    template <class T>
    T* Top() const {
        auto& popups = screen->CurrentPopupsP();
        return popups.empty() ? nullptr : dynamic_cast<T*>(popups.back().Get());
    }
    size_t Popups() const { return screen->CurrentPopupsP().size(); }
    size_t Backgrounds() const { return screen->CurrentPanelsP().size(); }

    GameScreen* screen = nullptr;
};

} // namespace game::test
