#pragma once
// The number of threads the engine's passes over the data use (oneTBB). Work is split so that
// every sum runs in the same order whatever the number of threads: one thread and eight give the
// same bytes. Callbacks are only ever made from the calling thread.

#include "kernels/RowSplit.h"

#include <cstdint>
#include <functional>
#include <memory>

/// Sets the number of threads: 0 (the default) the cores present, 1 every pass on the calling
/// thread; negative counts are taken as 0.
void SetEngineThreads(int32_t count);

/// The number of threads a pass uses (at least 1).
int32_t EngineThreads();

/// The number of threads for a pass over `elements` values: 1 when the pass is too small to
/// gain from more.
int32_t PassThreads(int64_t elements);

/// Runs body(begin, end) over ranges that cover 0..count-1, on PassThreads(elements) threads
/// (on the calling thread alone when that is 1); the ranges differ from run to run. The body must
/// not call back to the user and must write only what its own indices own, each the same
/// whichever range holds it.
void ParallelRange(int64_t elements, int32_t count, const std::function<void(int32_t, int32_t)>& body);

/// ParallelRange as a kernel's split for a work of `elements` values; empty when the work runs on
/// one thread, so that the kernel takes its one-thread path.
RowSplit EngineRowSplit(int64_t elements);

/// While alive, the passes the constructing thread starts run on that thread alone (for work
/// that is itself one of several running side by side).
class CPassesOnThisThread {
public:
    CPassesOnThisThread();
    ~CPassesOnThisThread();
    CPassesOnThisThread(const CPassesOnThisThread&) = delete;
    CPassesOnThisThread& operator=(const CPassesOnThisThread&) = delete;

private:
    bool m_prev;
};

/// Runs tasks on up to `workers` threads besides the calling one, first given first started.
/// The tasks must not throw or call back to the user. The destructor waits for every task given.
class CTaskQueue {
public:
    explicit CTaskQueue(int32_t workers);
    ~CTaskQueue();
    CTaskQueue(const CTaskQueue&) = delete;
    CTaskQueue& operator=(const CTaskQueue&) = delete;

    void Run(std::function<void()> task);
    /// Waits until every task given so far has ended.
    void Wait();

private:
    struct SImpl;
    std::unique_ptr<SImpl> m_impl;
};
