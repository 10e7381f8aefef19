// The autoplay bot (merge-arena --autoplay): plays the running game through the input a finger
// gives. Every frame it looks at the screens and the level: the popup on top gets its button
// tapped, as ui.click taps it; while the fight runs and no popup is open it drags on the board,
// as board.drag does, to merge equal weapons and to equip the hands (BotChoice), unless it is
// idle. Each level end prints one line (LevelEndLine); after the asked number of them the run
// ends with exit code 0.
#pragma once
#include "game/bot/bot_choice.h"

#include "engine/core/object.h"
#include "engine/core/world.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {
class BaseScreen;
class Level;
class MergeBoard;
class Popup;
class Weapon;
class WeaponSlot;
} // namespace game

namespace game::bot {

enum class Mode {
    Bot,    // merges, equips and presses the popups' buttons
    Idle,   // only presses the popups' buttons: the player who never merges
    Random, // makes legal moves at random (drawn from the run's seed) and presses the buttons
};

struct Settings {
    Mode mode = Mode::Bot;
    std::optional<int64_t> levels; // end the run after this many level ends
};

class AutoplayBot final : public engine::Service {
public:
    explicit AutoplayBot(engine::World& world);
    ~AutoplayBot() override;

    // Starts the world's bot (made on first use) with these settings.
    static void Start(engine::World& world, const Settings& settings);

private:
    // The level being played: what the bot did in it and whether its end was printed.
    struct Tally {
        bool fightStarted = false;
        int32_t coinsAtStart = 0;
        int merges = 0;
        int equips = 0;
        bool reported = false;
    };
    // A drag on its way, checked once the gesture is over.
    struct PendingMove {
        Move::Kind kind = Move::Kind::None;
        engine::Ref<Weapon> target;   // Merge: the weapon dropped on, gone once merged
        engine::Ref<WeaponSlot> slot; // Equip: the slot dropped on
        engine::Ref<Weapon> held;     // Equip: what the slot showed before
        int64_t idleSinceFrame = -1;
    };

    void Frame();
    void FollowLevel(Level& level);
    void ReportLevelEnd(Level& level);
    // Taps the button of a popup on top; true while any popup is open.
    bool HandlePopups();
    void Press(Popup& popup);
    void PlayBoard(MergeBoard& board);
    bool Drag(MergeBoard& board, const Move& move);
    void CheckPendingMove();
    double Now() const;

    engine::World& _world;
    engine::World::HookId _hook = 0;
    bool _running = false;
    Settings _settings;
    Tally _tally;
    PendingMove _pending;
    int64_t _levelEnds = 0;
    engine::Ref<Popup> _topPopup;      // the popup on top, seen since _topSince
    std::vector<BaseScreen*> _screens; // reused every frame
    double _topSince = 0;
    double _lastPress = -1e9;
    double _lastMove = -1e9;
    std::string _unknownPopup; // the last popup named in a warning, to warn once
};

} // namespace game::bot
