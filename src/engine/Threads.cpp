#include "engine/Threads.h"

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/partitioner.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {
std::atomic<int32_t> g_threads{0};
thread_local bool t_serial = false;
/// Below this many values a pass stays on the calling thread.
constexpr int64_t kMinParallelElements = 1 << 16;

/// The arena of the current thread count, made again when the count changes.
tbb::task_arena& Arena(int32_t threads)
{
    static std::mutex guard;
    static std::unique_ptr<tbb::task_arena> arena;
    static int32_t arenaThreads = 0;
    std::lock_guard<std::mutex> lock(guard);
    if (!arena || arenaThreads != threads) {
        arena = std::make_unique<tbb::task_arena>(threads);
        arenaThreads = threads;
    }
    return *arena;
}
} // namespace

void SetEngineThreads(int32_t count)
{
    g_threads.store(count > 0 ? count : 0);
}

int32_t EngineThreads()
{
    const int32_t set = g_threads.load();
    if (set > 0)
        return set;
    // Asked once: the system answers from a file each time.
    static const int32_t cores = std::max(1, static_cast<int32_t>(std::thread::hardware_concurrency()));
    return cores;
}

int32_t PassThreads(int64_t elements)
{
    if (t_serial)
        return 1;
    return elements < kMinParallelElements ? 1 : EngineThreads();
}

RowSplit EngineRowSplit(int64_t elements)
{
    if (PassThreads(elements) <= 1)
        return {};
    return [](int64_t work, int32_t count, const std::function<void(int32_t, int32_t)>& body) {
        ParallelRange(work, count, body);
    };
}

void ParallelRange(int64_t elements, int32_t count, const std::function<void(int32_t, int32_t)>& body)
{
    if (count <= 0)
        return;
    const int32_t threads = PassThreads(elements);
    if (threads <= 1 || count == 1) {
        body(0, count);
        return;
    }
    // ranges handed out as threads come free (a thread the system holds back leaves its share to
    // the others); every value is the same whichever range holds it
    Arena(threads).execute([&] {
        tbb::parallel_for(
            tbb::blocked_range<int32_t>(0, count),
            [&](const tbb::blocked_range<int32_t>& r) { body(r.begin(), r.end()); }, tbb::auto_partitioner());
    });
}

CPassesOnThisThread::CPassesOnThisThread() : m_prev(t_serial)
{
    t_serial = true;
}

CPassesOnThisThread::~CPassesOnThisThread()
{
    t_serial = m_prev;
}

namespace {
/// Workers for a queue: the pool has one thread fewer than the cores.
int32_t QueueWorkers(int32_t workers)
{
    const int32_t pool = std::max(1, tbb::info::default_concurrency() - 1);
    return std::clamp(workers, 1, pool);
}
} // namespace

struct CTaskQueue::SImpl {
    // no slot kept for the calling thread: it only hands out tasks and waits
    explicit SImpl(int32_t workers) : arena(QueueWorkers(workers), 0) {}
    tbb::task_arena arena;
    std::mutex guard;
    std::condition_variable ended;
    int64_t running = 0;
};

CTaskQueue::CTaskQueue(int32_t workers) : m_impl(std::make_unique<SImpl>(workers)) {}

CTaskQueue::~CTaskQueue()
{
    Wait();
}

void CTaskQueue::Run(std::function<void()> task)
{
    SImpl* p = m_impl.get();
    {
        std::lock_guard<std::mutex> lock(p->guard);
        ++p->running;
    }
    p->arena.enqueue([p, task = std::move(task)] {
        task();
        std::lock_guard<std::mutex> lock(p->guard);
        --p->running;
        p->ended.notify_all();
    });
}

void CTaskQueue::Wait()
{
    std::unique_lock<std::mutex> lock(m_impl->guard);
    m_impl->ended.wait(lock, [this] { return m_impl->running == 0; });
}
