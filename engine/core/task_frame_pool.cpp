#include "engine/core/task_frame_pool.h"

#include <algorithm>
#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define MA_TASK_FRAMES_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MA_TASK_FRAMES_POISON 1
#endif
#endif
#ifdef MA_TASK_FRAMES_POISON
#include <sanitizer/asan_interface.h>
#endif

namespace engine::task_frames {
namespace {

// Frames are rounded up to 64 bytes; anything above 4 KiB (rare, large locals) uses the heap.
constexpr size_t GRAIN = 64;
constexpr size_t CLASSES = 64;

struct FreeFrame {
    FreeFrame* next;
};

// A pooled frame stays poisoned while it is free, so the sanitizers still catch a task frame
// used after its task ended.
void MarkFree([[maybe_unused]] void* frame, [[maybe_unused]] size_t bytes) {
#ifdef MA_TASK_FRAMES_POISON
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(frame) + sizeof(FreeFrame),
                              bytes - sizeof(FreeFrame));
#endif
}
void MarkUsed([[maybe_unused]] void* frame, [[maybe_unused]] size_t bytes) {
#ifdef MA_TASK_FRAMES_POISON
    ASAN_UNPOISON_MEMORY_REGION(frame, bytes);
#endif
}

// Set once the thread's lists are gone (frames of objects destroyed at exit go to the heap).
thread_local bool listsGone = false;

struct Lists {
    std::array<FreeFrame*, CLASSES> heads{};
    std::array<size_t, CLASSES> made{}; // frames of each class taken from the heap so far
    ~Lists() {
        listsGone = true;
        for (size_t c = 0; c < CLASSES; ++c)
            while (FreeFrame* f = heads[c]) {
                heads[c] = f->next;
                MarkUsed(f, (c + 1) * GRAIN);
                ::operator delete(f);
            }
    }
};
thread_local Lists lists;

size_t ClassOf(size_t size) { return (size + GRAIN - 1) / GRAIN - 1; }

void Push(size_t c, void* frame) {
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = lists.heads[c];
    lists.heads[c] = f;
    MarkFree(f, (c + 1) * GRAIN);
}

// A class that runs dry makes as many frames again as it has (32 at least): the pool reaches
// its size in a few steps, mostly while a level starts, not one frame at a time mid-fight.
constexpr size_t FIRST_FRAMES = 32;
void Refill(size_t c) {
    const size_t count = std::max(FIRST_FRAMES, lists.made[c]);
    for (size_t i = 0; i < count; ++i) Push(c, ::operator new((c + 1) * GRAIN));
    lists.made[c] += count;
}

} // namespace

void* Allocate(size_t size) {
    size_t c = ClassOf(size);
    if (c >= CLASSES || listsGone) return ::operator new(size);
    if (!lists.heads[c]) Refill(c);
    FreeFrame* f = lists.heads[c];
    MarkUsed(f, (c + 1) * GRAIN);
    lists.heads[c] = f->next;
    return f;
}

void Free(void* frame, size_t size) noexcept {
    size_t c = ClassOf(size);
    if (c >= CLASSES || listsGone) {
        ::operator delete(frame);
        return;
    }
    Push(c, frame);
}

} // namespace engine::task_frames
