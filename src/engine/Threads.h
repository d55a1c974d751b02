#pragma once
// The number of threads the engine's passes over the data use (oneTBB). Work is split so that
// every sum runs in the same order whatever the number of threads: one thread and eight give the
// same bytes. Callbacks are only ever made from the calling thread.

#include <cstdint>
#include <functional>

/// Sets the number of threads: 0 (the default) the cores present, 1 every pass on the calling
/// thread; negative counts are taken as 0.
void SetEngineThreads(int32_t count);

/// The number of threads a pass uses (at least 1).
int32_t EngineThreads();

/// The number of threads for a pass over `elements` values: 1 when the pass is too small to
/// gain from more.
int32_t PassThreads(int64_t elements);

/// Runs body(begin, end) over ranges that cover 0..count-1, on PassThreads(elements) threads
/// (on the calling thread alone when that is 1). The body must not call back to the user and
/// must write only what its own indices own.
void ParallelRange(int64_t elements, int32_t count, const std::function<void(int32_t, int32_t)>& body);
