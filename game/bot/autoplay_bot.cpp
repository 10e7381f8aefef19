#include "game/bot/autoplay_bot.h"

#include "engine/core/random.h"

#include "game/base/game_start_gate.h"
#include "game/bot/board_view.h"
#include "game/bot/level_end_line.h"
#include "game/bot/popup_buttons.h"
#include "game/damage/damageable.h"
#include "game/flow/game_context.h"
#include "game/flow/in_game_earned_currency.h"
#include "game/flow/levels_manager.h"
#include "game/merge/board_pointer.h"
#include "game/merge/merge_board.h"
#include "game/merge/merge_grid.h"
#include "game/merge/merge_tile.h"
#include "game/merge/weapon_merge_entity.h"
#include "game/merge/weapon_slot.h"
#include "game/ui/base_screen.h"
#include "game/ui/level_end_popups.h"
#include "game/units/level.h"
#include "game/units/player.h"
#include "game/weapons/weapon.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/screen.h"
#include "engine/ui/ui_inspect.h"

#include <fmt/format.h>

namespace game::bot {
namespace {

// A popup is pressed once it has been on top this long (its show animation is over), and
// presses are this far apart, so that a popup's next state (the daily reward's collect, then
// close) is seen before the next press. Unscaled seconds: the tutorial stops game time.
constexpr double POPUP_SETTLE_SECONDS = 0.6;
constexpr double PRESS_INTERVAL_SECONDS = 0.6;
// As board.drag moves the pointer; then a short look at the board before the next move.
constexpr float DRAG_SECONDS = 0.4f;
constexpr double MOVE_PAUSE_SECONDS = 0.15;

int32_t EarnedCoins() {
    GameContext* context = GameContext::Instance();
    InGameEarnedCurrency* earned = context ? context->GetEarnedCurrency() : nullptr;
    return earned ? earned->Count() : 0;
}

bool OutcomePopupOpen(std::vector<BaseScreen*>& screens) {
    BaseScreen::AllScreens(screens);
    for (BaseScreen* screen : screens)
        for (const auto& popup : screen->CurrentPopupsP())
            if (dynamic_cast<WinPopup*>(popup.Get()) || dynamic_cast<LosePopup*>(popup.Get()))
                return true;
    return false;
}

engine::Transform* FindNamed(engine::Transform& from, std::string_view name) {
    for (engine::Transform* child : from.Children()) {
        if (child->gameObject().Name() == name) return child;
        if (engine::Transform* found = FindNamed(*child, name)) return found;
    }
    return nullptr;
}

Weapon* WeaponOn(const MergeTile* tile) {
    const auto* entity = tile ? dynamic_cast<const WeaponMergeEntity*>(tile->Entity()) : nullptr;
    return entity ? entity->GetWeapon() : nullptr;
}

MergeTile* TileAt(const MergeBoard& board, int index) {
    const MergeGrid* grid = board.Grid();
    if (!grid || !grid->Grid()) return nullptr;
    const auto& tiles = grid->Grid()->GetAllTiles();
    if (index < 0 || index >= static_cast<int>(tiles.size())) return nullptr;
    return tiles[size_t(index)].Get();
}

} // namespace

AutoplayBot::AutoplayBot(engine::World& world) : _world(world) {
    _hook = world.AddHook(engine::Phase::EndOfFrame, [this] { Frame(); });
}

AutoplayBot::~AutoplayBot() { _world.RemoveHook(_hook); }

void AutoplayBot::Start(engine::World& world, const Settings& settings) {
    AutoplayBot& bot = world.GetService<AutoplayBot>();
    bot._settings = settings;
    bot._running = true;
}

double AutoplayBot::Now() const { return _world.GetTime().unscaledTime; }

// At the end of the frame: what the frame did is settled (drops handled, merged weapons
// destroyed), and the gestures queued now start with the next frame's input.
void AutoplayBot::Frame() {
    if (!_running) return;
    CheckPendingMove();
    Level* level = Level::Current();
    if (level && level->IsInitialized()) FollowLevel(*level);
    if (engine::Application::QuitRequested()) return;
    const bool popupOpen = HandlePopups();
    if (popupOpen || _settings.mode == Mode::Idle) return;
    if (!level || !level->IsInitialized() || level->Result() != Level::Outcome::None) return;
    if (GameStartGate::IsHeld() || _world.GetTime().timeScale <= 0) return;
    if (MergeBoard* board = level->Board()) PlayBoard(*board);
}

void AutoplayBot::FollowLevel(Level& level) {
    if (level.Result() == Level::Outcome::None) {
        if (_tally.reported) _tally = {}; // the next level, or the same one again
        // Coins counted from the start of the fight: the daily reward taken before is no
        // earning of the level.
        if (!_tally.fightStarted && !GameStartGate::IsHeld()) {
            _tally.fightStarted = true;
            _tally.coinsAtStart = EarnedCoins();
        }
        return;
    }
    // Reported once its popup is up: the outcome's coins and health are all in by then.
    if (!_tally.reported && OutcomePopupOpen(_screens)) ReportLevelEnd(level);
}

void AutoplayBot::ReportLevelEnd(Level& level) {
    GameContext* context = GameContext::Instance();
    LevelsManager* levels = context ? context->GetLevelsManager() : nullptr;
    const Player* hero = level.Player();
    const Damageable* health = hero ? hero->Damageable() : nullptr;
    LevelEnd end;
    end.level = levels ? int64_t(levels->LevelIndex()) + 1 : 0;
    end.scene = levels ? levels->CurrentSceneName() : std::string("?");
    end.won = level.Result() == Level::Outcome::Won;
    end.fightSeconds = level.FightTime();
    end.merges = _tally.merges;
    end.equips = _tally.equips;
    end.heroHealth = health ? health->HP() : 0;
    end.heroMaxHealth = health ? health->MAXHp() : 0;
    end.coins = EarnedCoins() - _tally.coinsAtStart;
    engine::Log::Info("{}", LevelEndLine(end));
    _tally.reported = true;
    ++_levelEnds;
    if (_settings.levels && _levelEnds >= *_settings.levels) engine::Application::Quit(0);
}

bool AutoplayBot::HandlePopups() {
    bool open = false;
    BaseScreen::AllScreens(_screens);
    for (BaseScreen* screen : _screens) {
        const auto& popups = screen->CurrentPopupsP();
        if (popups.empty()) continue;
        open = true;
        Popup* top = popups.back().Get();
        if (!top || top->IsClosed()) continue; // closing: the one below shows next
        if (_topPopup.Get() != top) {
            _topPopup.Reset(top);
            _topSince = Now();
        }
        const bool ready = Now() - _topSince >= POPUP_SETTLE_SECONDS &&
                           Now() - _lastPress >= PRESS_INTERVAL_SECONDS &&
                           _pending.kind == Move::Kind::None &&
                           engine::ScriptedInput::Of(_world).IsIdle();
        if (ready) Press(*top);
        break; // one popup at a time
    }
    return open;
}

void AutoplayBot::Press(Popup& popup) {
    const std::string& name = popup.gameObject().Name();
    auto warnOnce = [&](const std::string& why) {
        if (_unknownPopup == name) return;
        _unknownPopup = name;
        engine::Log::Warning("autoplay: {}; the bot waits", why);
    };
    const std::optional<std::string_view> button = ButtonToPress(name);
    if (!button) return warnOnce("no button is known for the popup " + name);
    engine::ScriptedInput& input = engine::ScriptedInput::Of(_world);
    _lastPress = Now();
    if (button->empty()) { // ends on a press anywhere
        input.Tap(engine::Screen::CanvasSize() * 0.5f);
        return;
    }
    engine::Transform* target = FindNamed(popup.transform(), *button);
    if (!target) return warnOnce(fmt::format("the popup {} has no {}", name, *button));
    const engine::ui::ClickCheck check = engine::ui::CheckClick(_world, target->Path());
    if (!check.clickable) {
        engine::Log::Debug("autoplay: not pressing yet: {}", check.reason);
        return;
    }
    engine::Log::Debug("autoplay: pressing {}", target->Path());
    input.Tap(check.point);
}

void AutoplayBot::PlayBoard(MergeBoard& board) {
    if (_pending.kind != Move::Kind::None || !engine::ScriptedInput::Of(_world).IsIdle()) return;
    if (Now() - _lastMove < MOVE_PAUSE_SECONDS) return;
    const BoardView view = ReadBoard(board);
    const Move move =
        _settings.mode == Mode::Random
            ? ChooseRandomMove(view, [](int count) { return engine::Random::Range(0, count); })
            : ChooseMove(view);
    if (move.kind == Move::Kind::None) return;
    _lastMove = Now();
    Drag(board, move);
}

bool AutoplayBot::Drag(MergeBoard& board, const Move& move) {
    Weapon* weapon = WeaponOn(TileAt(board, move.from));
    if (!weapon) return false;
    PendingMove pending;
    pending.kind = move.kind;
    engine::Vec3 drop;
    if (move.kind == Move::Kind::Merge) {
        MergeTile* tile = TileAt(board, move.to);
        Weapon* target = WeaponOn(tile);
        if (!target) return false;
        pending.target.Reset(target);
        drop = tile->Pos();
    } else {
        WeaponSlot* slot = board.GetSlot(move.hand);
        if (!slot) return false;
        pending.slot.Reset(slot);
        pending.held.Reset(slot->CurrentWeapon());
        drop = slot->transform().Position();
    }
    // Aimed now: the camera re-places the board from one frame to the next.
    std::string error;
    const std::optional<engine::Vec2> from = ReferencePointOf(GripPoint(*weapon), error);
    const std::optional<engine::Vec2> to = from ? ReferencePointOf(drop, error) : std::nullopt;
    if (!from || !to) {
        engine::Log::Debug("autoplay: no drag: {}", error);
        return false;
    }
    engine::ScriptedInput::Of(_world).Drag(*from, *to, DRAG_SECONDS);
    engine::Log::Debug("autoplay: {} tile {} (screen {:.0f},{:.0f} to {:.0f},{:.0f})",
                       move.kind == Move::Kind::Merge ? "merging" : "equipping", move.from, from->x,
                       from->y, to->x, to->y);
    _pending = pending;
    return true;
}

// A drag counts once the board shows it: the weapon dropped on is gone (merged), or the slot
// shows another weapon than before.
void AutoplayBot::CheckPendingMove() {
    if (_pending.kind == Move::Kind::None || !engine::ScriptedInput::Of(_world).IsIdle()) return;
    const int64_t frame = _world.GetTime().frameCount;
    if (_pending.idleSinceFrame < 0) {
        _pending.idleSinceFrame = frame;
        return;
    }
    if (frame <= _pending.idleSinceFrame) return;
    if (_pending.kind == Move::Kind::Merge) {
        const Weapon* target = _pending.target.Get();
        if (!target || !target->gameObject().ActiveInHierarchy())
            ++_tally.merges;
        else
            engine::Log::Debug("autoplay: a merge drag did not merge");
    } else {
        const WeaponSlot* slot = _pending.slot.Get();
        if (slot && slot->CurrentWeapon() != _pending.held.Get())
            ++_tally.equips;
        else
            engine::Log::Debug("autoplay: an equip drag did not equip");
    }
    _pending = {};
}

} // namespace game::bot
