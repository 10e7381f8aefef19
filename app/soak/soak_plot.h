// The soak plot: one panel per sampled metric over the levels played, with the parts the rule
// compares shaded and the limit drawn, by the game's own renderer offscreen, as a PNG.
#pragma once
#include "app/soak/soak_verdict.h"

#include <string>
#include <vector>

namespace app::soak {

inline constexpr int PLOT_WIDTH = 1200;
inline constexpr int PLOT_HEIGHT = 800;

// False with the reason in `error` when there is no offscreen drawing or no file written.
bool DrawSoakPlot(const std::vector<game::StatsSample>& samples, const Verdict& verdict,
                  const std::string& title, const std::string& path, std::string& error);

} // namespace app::soak
