// Counts every heap allocation of a benchmark program by replacing the global operator new.
// Include it in exactly one file of the program; read AllocationCount() before and after the
// timed loop (allocations per frame or step must be 0 once warm).
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {

inline std::atomic<uint64_t>& AllocationCount() {
    static std::atomic<uint64_t> count{0};
    return count;
}

// For libraries with allocators of their own (Bullet's btAlignedAllocSetCustom).
inline void* CountedMalloc(size_t size) {
    AllocationCount().fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

} // namespace bench

void* operator new(size_t size) {
    if (void* p = bench::CountedMalloc(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
// The replaced new takes from malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
