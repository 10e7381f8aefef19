// Storage for the coroutine frames of tasks. Frames are kept on free lists by size class once
// their task ends, so a task started again (an attack, a route, a wait) reuses a frame instead
// of touching the heap. The lists belong to the thread that frees a frame and are released
// when it ends.
#pragma once
#include <cstddef>

namespace engine::task_frames {

void* Allocate(size_t size);
void Free(void* frame, size_t size) noexcept;

} // namespace engine::task_frames
