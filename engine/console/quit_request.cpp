/*
 * Holds the quit flag and exit code in two globals without a lock, so callers must share one
 * thread; Clear lets Request take effect again.
 */
#include "engine/console/quit_request.h"

namespace engine {
namespace {
bool g_requested = false;
int g_exitCode = 0;
} // namespace

void QuitRequest::Request(int exitCode) {
    if (g_requested) return;
    g_requested = true;
    g_exitCode = exitCode;
}

bool QuitRequest::IsRequested() { return g_requested; }

int QuitRequest::ExitCode() { return g_exitCode; }

void QuitRequest::Clear() {
    g_requested = false;
    g_exitCode = 0;
}

} // namespace engine
