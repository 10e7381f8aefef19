// A one-line progress bar on the terminal's standard error while the runs are played:
//   [##########..........]  120/240 runs  3 failed  12.3 s
// Drawn only when standard error is a terminal, at most ten times a second, and cleared at the
// end so the table starts on a clean line.
#pragma once
#include <chrono>
#include <cstdio>

namespace app::balance {

class ProgressBar {
public:
    ProgressBar(int total, std::FILE* stream);
    void Update(int done, int failed);
    void Finish();

private:
    void Draw(int done, int failed);

    int _total;
    std::FILE* _stream;
    bool _enabled;
    std::chrono::steady_clock::time_point _start, _lastDraw;
};

} // namespace app::balance
