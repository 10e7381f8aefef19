// Counters of levels played and won, kept in the save system as decimal text.
#pragma once

namespace game {

class PlayerStats {
public:
    static double PlaysCount();
    static void SetPlaysCount(double value);
    static double WinsCount();
    static void SetWinsCount(double value);
};

} // namespace game
