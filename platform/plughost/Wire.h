#pragma once
// What the helper process answers over its pipe, and the layout of the cell block it fills.

#include <cstddef>
#include <cstdint>

namespace plughost::wire {

constexpr uint32_t kMagic = 0x56504831; // "VPH1"
constexpr int kResultFd = 3;            // the pipe's writing end in the helper
constexpr int kBlockFd = 4;             // the shared-memory cell block in the helper
constexpr int kEndedFd = 5;             // the keeper's alone: its report that the run has ended whole
/// What the keeper writes on kEndedFd once it has seen every process of its run end.
constexpr char kAllEnded = 'E';

// Largest counts the host takes; more is refused as too wide or too long.
constexpr int32_t kMaxVariables = 1'000'000;
constexpr int32_t kMaxSamples = 10'000'000;
constexpr int64_t kMaxCells = 16'000'000;

// Bytes per text in the cell block, terminating zero included.
constexpr std::size_t kNameBytes = 20;
constexpr std::size_t kValueBytes = 30;

enum class Status : int32_t {
    Done = 0,    // success
    Code = 1,    // the library answered `code`
    NoCode = 2,  // a failure that carries no code (missing function, handle 0, a throw)
    Refused = 3, // the library could not be loaded: `code` is the LoadError
    Counts = 4,  // counts out of range: `code` is the framework's result
};

struct Answer {
    uint32_t magic;
    Status status;
    int32_t code;
    int32_t nSamples;
    int32_t nVariables;
    uint32_t missingMask; // probe: bit i set when function i of the protocol is missing
    int32_t groups[3];    // BFF-3 import: ingredients, sensors, spectral points (0 for none)
    char message[256];
};

/// Bytes of a cell block for the counts (names of variables, of samples, then cells by sample).
inline int64_t BlockBytes(int32_t nSam, int32_t nVar)
{
    return (static_cast<int64_t>(nVar) + nSam) * static_cast<int64_t>(kNameBytes) +
           static_cast<int64_t>(nSam) * nVar * static_cast<int64_t>(kValueBytes);
}

} // namespace plughost::wire
