#include "engine/core/component_storage.h"

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define MA_COMPONENTS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MA_COMPONENTS_FROM_HEAP 1
#endif
#endif

namespace engine::component_storage {

#ifdef MA_COMPONENTS_FROM_HEAP
void* Allocate(size_t size) { return ::operator new(size); }
void Free(void* component, size_t) noexcept { ::operator delete(component); }
#else
namespace {

// Sizes are rounded up to 16 bytes (the heap's own alignment); larger components use the heap.
constexpr size_t GRAIN = 16;
constexpr size_t CLASSES = 64;
constexpr size_t BLOCK_BYTES = 64 * 1024;

struct FreeSlot {
    FreeSlot* next;
};

struct SizeClass {
    FreeSlot* free = nullptr;
    char* next = nullptr; // the unused rest of the newest block
    char* end = nullptr;
};

// Per thread, so no lock is taken. A block is never returned to the heap: a component may outlive
// the thread that made it (objects of static worlds), and its slot must stay valid; freed slots
// are reused instead, so the storage only grows to the most components alive at once.
thread_local std::array<SizeClass, CLASSES> classes;

size_t ClassOf(size_t size) { return (size + GRAIN - 1) / GRAIN - 1; }

void* Carve(SizeClass& c, size_t slotBytes) {
    if (c.next + slotBytes > c.end || !c.next) {
        c.next = static_cast<char*>(::operator new(BLOCK_BYTES));
        c.end = c.next + BLOCK_BYTES / slotBytes * slotBytes;
    }
    void* slot = c.next;
    c.next += slotBytes;
    return slot;
}

} // namespace

void* Allocate(size_t size) {
    size_t index = ClassOf(size);
    if (index >= CLASSES) return ::operator new(size);
    SizeClass& c = classes[index];
    if (FreeSlot* slot = c.free) {
        c.free = slot->next;
        return slot;
    }
    return Carve(c, (index + 1) * GRAIN);
}

void Free(void* component, size_t size) noexcept {
    size_t index = ClassOf(size);
    if (index >= CLASSES) {
        ::operator delete(component);
        return;
    }
    auto* slot = static_cast<FreeSlot*>(component);
    slot->next = classes[index].free;
    classes[index].free = slot;
}
#endif

} // namespace engine::component_storage
