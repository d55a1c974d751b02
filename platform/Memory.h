#pragma once
// The memory the machine has left for the program.

#include <cstdint>
#include <optional>

namespace plat {

/// The bytes of memory the program may still take: the kernel's estimate of the memory available
/// without swapping (MemAvailable of /proc/meminfo, else the free pages), no more than the
/// process's address-space limit leaves beside what it maps already; 0 where nothing tells.
uint64_t AvailableMemory();

/// What AvailableMemory answers in place of the machine (tests of what a size needs; nullopt: the
/// machine's again).
void SetAvailableMemoryForTests(std::optional<uint64_t> nBytes);

} // namespace plat
