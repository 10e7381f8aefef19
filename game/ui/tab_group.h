// Tab groups: buttons that each show one panel; selecting a tab shows its panel and hides the
// others. A group that may be inactive lets the selected tab be clicked off, leaving none.
#pragma once
#include "game/ui/root_provider.h"

#include "engine/core/component.h"
#include "engine/reflect/event_list.h"
#include "engine/reflect/reflect.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"

#include <vector>

namespace game {

class TabButton;

class TabGroupElement final : public engine::Behaviour {
    MA_TYPE(TabGroupElement)
    void Show();
    void Hide();

private:
    engine::Ref<RootProvider> _root;
};

class TabGroup final : public engine::Behaviour {
    MA_TYPE(TabGroup)

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    void OnTabSelected(TabButton* button);
    void ShowNextTab();
    // With no tab active, shows the first: "previous" of nothing reads best as the start.
    void ShowPreviousTab();
    void ResetTabs();
    void OnPanelClosed(TabGroupElement* panel);
    void Init(std::vector<engine::Ref<TabButton>> buttons,
              std::vector<engine::Ref<TabGroupElement>> panels);

    engine::Color TabIdleColor() const { return _tabIdleColor; }
    engine::Color TabActiveColor() const { return _tabActiveColor; }
    TabButton* ActiveTab() const { return _activeTab.Get(); }

private:
    void InitButtons();
    void Select(size_t index);
    int ActiveIndex() const;

    std::vector<engine::Ref<TabButton>> _tabButtons;
    std::vector<engine::Ref<TabGroupElement>> _elements;
    engine::Color _tabIdleColor{1, 1, 1, 1};
    engine::Color _tabActiveColor{1, 0, 0, 1};
    bool _isCanBeInactive = false;
    engine::Ref<TabButton> _activeTab;
    engine::Ref<TabButton> _lastSelectedTab;
};

class TabButton final : public engine::Behaviour,
                        public engine::ui::IPointerEnterHandler,
                        public engine::ui::IPointerExitHandler,
                        public engine::ui::IPointerClickHandler {
    MA_TYPE(TabButton)

    void Init(TabGroup* group, int index);
    void Select();
    void Deselect();
    void SetColor(engine::Color color);
    bool IsSelected() const { return _isSelected; }

    void OnPointerEnter(const engine::ui::PointerEventData&) override;
    void OnPointerExit(const engine::ui::PointerEventData&) override;
    void OnPointerClick(const engine::ui::PointerEventData&) override;

    int Index = 0;

private:
    engine::ui::Image* Background();

    engine::Ref<engine::ui::Image> _background;
    engine::EventList _onTabEnter;
    engine::EventList _onTabExit;
    engine::EventList _onTabSelected;
    engine::EventList _onTabDeselected;
    bool _isSelected = false;
    engine::Ref<TabGroup> _tabGroup;
};

} // namespace game
