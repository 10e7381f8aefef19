// Storage for components. Components of one size are carved out of shared blocks, side by side,
// instead of each coming from the heap among its object's other allocations: the frame loop
// walks thousands of behaviours a frame, and behaviours next to each other in memory are read
// far faster than ones scattered over the heap. A freed component's place is reused by the next
// component of its size class. Built with AddressSanitizer, every component comes from the heap,
// so that a component used after its deletion is still caught.
#pragma once
#include <cstddef>

namespace engine::component_storage {

void* Allocate(size_t size);
void Free(void* component, size_t size) noexcept;

} // namespace engine::component_storage
