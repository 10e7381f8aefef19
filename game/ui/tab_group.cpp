/*
 * Keeps one tab button active and shows the panel at the same position in the element list.
 * Clicks, the next and previous steps and the automatic selection on enable and start all go
 * through OnTabSelected, which updates the buttons, the panels and the remembered tab together.
 * With _isCanBeInactive set, choosing the active tab again turns it off; otherwise some tab is
 * selected by default. Buttons hold a reference back to their group for colours and clicks, so
 * InitButtons must run first.
 */
#include "game/ui/tab_group.h"

#include "engine/core/game_object.h"

namespace game {

MA_REGISTER(TabGroupElement, engine::Behaviour)
MA_REGISTER(TabGroup, engine::Behaviour)
MA_REGISTER(TabButton, engine::Behaviour)

void TabGroupElement::Reflect(engine::reflect::TypeBuilder<TabGroupElement>& t) {
    t.Field("_root", &TabGroupElement::_root)
        .Method("Show", &TabGroupElement::Show)
        .Method("Hide", &TabGroupElement::Hide);
}

void TabGroup::Reflect(engine::reflect::TypeBuilder<TabGroup>& t) {
    t.Field("_tabButtons", &TabGroup::_tabButtons)
        .Field("_elements", &TabGroup::_elements)
        .Field("_tabIdleColor", &TabGroup::_tabIdleColor)
        .Field("_tabActiveColor", &TabGroup::_tabActiveColor)
        .Field("_isCanBeInactive", &TabGroup::_isCanBeInactive)
        .Method("ShowNextTab", &TabGroup::ShowNextTab)
        .Method("ShowPreviousTab", &TabGroup::ShowPreviousTab)
        .Method("ResetTabs", &TabGroup::ResetTabs);
}

void TabButton::Reflect(engine::reflect::TypeBuilder<TabButton>& t) {
    t.Field("_background", &TabButton::_background)
        .Field("_onTabEnter", &TabButton::_onTabEnter)
        .Field("_onTabExit", &TabButton::_onTabExit)
        .Field("_onTabSelected", &TabButton::_onTabSelected)
        .Field("_onTabDeselected", &TabButton::_onTabDeselected)
        .Method("Select", &TabButton::Select)
        .Method("Deselect", &TabButton::Deselect);
}

// ---------------------------------------------------------------- TabGroupElement

void TabGroupElement::Show() {
    // TryEnable ignores a root that is already active, so showing the same panel twice does not
    // restart its animation.
    if (auto* root = _root.Get()) root->TryEnable({});
}

void TabGroupElement::Hide() {
    if (auto* root = _root.Get()) root->TryDisable({});
}

// ---------------------------------------------------------------- TabGroup

void TabGroup::Awake() { InitButtons(); }

void TabGroup::InitButtons() {
    // The list position becomes the button's Index and picks its panel. Empty slots are skipped
    // but still use up a number, so later pairs stay aligned.
    for (size_t i = 0; i < _tabButtons.size(); ++i)
        if (auto* button = _tabButtons[i].Get()) button->Init(this, int(i));
}

void TabGroup::OnEnable() {
    if (_isCanBeInactive || _activeTab) return;
    // The last tab outlives the active one, for example after OnPanelClosed, so enabling the group
    // again returns to it; the first tab is the fallback.
    if (auto* last = _lastSelectedTab.Get())
        OnTabSelected(last);
    else
        ShowNextTab();
}

void TabGroup::Start() {
    if (!_isCanBeInactive && !_tabButtons.empty()) OnTabSelected(_tabButtons.front().Get());
}

void TabGroup::OnTabSelected(TabButton* button) {
    TabButton* active = _activeTab.Get();
    // Runs even when the same button is chosen again, so in a group that must keep a tab its
    // deselected event fires before the selected one. A null button ends here with the old one
    // deselected.
    if (active) active->Deselect();
    if (!button) return;
    if (button == active && _isCanBeInactive) {
        _activeTab.Reset();
        button->Deselect();
        // A tab may have no panel. A negative Index turns into a huge size_t and fails this test
        // too.
        if (size_t(button->Index) < _elements.size())
            if (auto* element = _elements[size_t(button->Index)].Get()) element->Hide();
    } else {
        _activeTab = button;
        button->Select();
        _lastSelectedTab = button;
        // With 3 panels and Index 1, panel 1 is shown and panels 0 and 2 are hidden.
        for (size_t i = 0; i < _elements.size(); ++i)
            if (auto* element = _elements[i].Get()) {
                if (int(i) == button->Index)
                    element->Show();
                else
                    element->Hide();
            }
    }
    ResetTabs();
}

// Searches by identity and gives -1 when no tab is active or the active one is not in the list.
int TabGroup::ActiveIndex() const {
    TabButton* active = _activeTab.Get();
    for (size_t i = 0; active && i < _tabButtons.size(); ++i)
        if (_tabButtons[i].Get() == active) return int(i);
    return -1;
}

// The index is not checked: it must be below the button count, which both stepping methods ensure
// by returning early on an empty list.
void TabGroup::Select(size_t index) { OnTabSelected(_tabButtons[index].Get()); }

void TabGroup::ShowNextTab() {
    if (_tabButtons.empty()) return;
    int active = ActiveIndex();
    // Wraps at the end: with 3 tabs, active 2 leads to 3 % 3 = 0. With none active the first is
    // chosen.
    Select(active < 0 ? 0 : size_t(active + 1) % _tabButtons.size());
}

void TabGroup::ShowPreviousTab() {
    if (_tabButtons.empty()) return;
    int active = ActiveIndex();
    if (active < 0) return Select(0);
    // Index 0 is handled apart because 0 - 1 would become a huge size_t; with 3 tabs it leads to
    // 2.
    Select(active == 0 ? _tabButtons.size() - 1 : size_t(active - 1));
}

void TabGroup::ResetTabs() {
    TabButton* active = _activeTab.Get();
    // Deselect also runs on buttons that were not selected, so listeners to the deselected event
    // must bear repeats.
    for (const auto& ref : _tabButtons)
        if (auto* button = ref.Get(); button && button != active) button->Deselect();
}

void TabGroup::OnPanelClosed(TabGroupElement* panel) {
    TabButton* active = _activeTab.Get();
    if (!active || size_t(active->Index) >= _elements.size()) return;
    // Only the active tab's own panel clears the selection; a panel closing because another tab
    // replaced it must not.
    if (_elements[size_t(active->Index)].Get() != panel) return;
    active->Deselect();
    _activeTab.Reset();
}

void TabGroup::Init(std::vector<engine::Ref<TabButton>> buttons,
                    std::vector<engine::Ref<TabGroupElement>> panels) {
    _tabButtons = std::move(buttons);
    _elements = std::move(panels);
    // The new buttons need their group and Index before a click on them can work.
    InitButtons();
}

// ---------------------------------------------------------------- TabButton

engine::ui::Image* TabButton::Background() {
    if (!_background) _background = GetComponent<engine::ui::Image>();
    return _background.Get();
}

void TabButton::Init(TabGroup* group, int index) {
    _tabGroup = group;
    Index = index;
    // The group must not be null here, unlike in the later methods, which check their reference.
    SetColor(group->TabIdleColor());
}

void TabButton::SetColor(engine::Color color) {
    if (auto* image = Background()) image->SetColor(color);
}

void TabButton::Select() {
    // The colour and flag are set before the event, so a listener sees the finished state and can
    // still override the colour.
    if (auto* group = _tabGroup.Get()) SetColor(group->TabActiveColor());
    _isSelected = true;
    _onTabSelected.Invoke();
}

void TabButton::Deselect() {
    if (auto* group = _tabGroup.Get()) SetColor(group->TabIdleColor());
    _isSelected = false;
    _onTabDeselected.Invoke();
}

void TabButton::OnPointerEnter(const engine::ui::PointerEventData&) { _onTabEnter.Invoke(); }

void TabButton::OnPointerExit(const engine::ui::PointerEventData&) {
    // The exit event is held back for the selected tab, so a hover effect's ending cannot undo its
    // selected look.
    if (!_isSelected) _onTabExit.Invoke();
}

void TabButton::OnPointerClick(const engine::ui::PointerEventData&) {
    // Goes through the group rather than calling Select directly, so the other buttons and the
    // panels follow.
    if (auto* group = _tabGroup.Get()) group->OnTabSelected(this);
}

} // namespace game
