/*
 * Redraws one terminal line in place as the work advances: a drawing starts with a carriage return
 * and covers the one before. Whether the stream is a terminal is asked once, at construction; on
 * any other stream Update and Finish do nothing.
 */
#include "app/balance/progress_bar.h"

#include <fmt/format.h>

#include <string>
#include <unistd.h>

namespace app::balance {
namespace {
constexpr int WIDTH = 30;
}

ProgressBar::ProgressBar(int total, std::FILE* stream)
    : _total(total), _stream(stream), _enabled(isatty(fileno(stream))),
      _start(std::chrono::steady_clock::now()), _lastDraw(_start) {}

void ProgressBar::Update(int done, int failed) {
    if (!_enabled) return;
    auto now = std::chrono::steady_clock::now();
    // The call that reaches the total skips the 100 ms limit, so the full bar is drawn.
    if (done < _total && now - _lastDraw < std::chrono::milliseconds(100)) return;
    _lastDraw = now;
    Draw(done, failed);
}

void ProgressBar::Draw(int done, int failed) {
    // Rounds down: 120 of 240 gives 120 * 30 / 240 = 15 marks. `done` must stay within 0 and the
    // total, because WIDTH - filled becomes an unsigned length below.
    int filled = _total > 0 ? done * WIDTH / _total : WIDTH;
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
    std::string line = fmt::format("\r[{}{}] {:>5}/{} runs", std::string(size_t(filled), '#'),
                                   std::string(size_t(WIDTH - filled), '.'), done, _total);
    if (failed > 0) line += fmt::format("  {} failed", failed);
    line += fmt::format("  {:.1f} s ", seconds);
    std::fputs(line.c_str(), _stream);
    std::fflush(_stream);
}

void ProgressBar::Finish() {
    if (!_enabled) return;
    std::fputs("\r\033[K", _stream); // back to the line's start and clear it
    std::fflush(_stream);
}

} // namespace app::balance
