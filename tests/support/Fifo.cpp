#include "support/Fifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace test {

WatchedFifo::WatchedFifo(std::string path, std::chrono::milliseconds limit) : m_sPath(std::move(path))
{
    m_bMade = ::mkfifo(m_sPath.c_str(), 0600) == 0;
    if (m_bMade)
        m_thread =
            std::thread([this, deadline = std::chrono::steady_clock::now() + limit] { Watch(deadline); });
}

WatchedFifo::~WatchedFifo()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_stop.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void WatchedFifo::Watch(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_stop.wait_until(lock, deadline, [this] { return m_bStop; }))
        return;
    // A writer's open succeeds only while a reader has the pipe open: that reader waits, and the
    // writer's close ends its read.
    while (!m_stop.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_bStop; })) {
        const int fd = ::open(m_sPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ++m_nWaited;
            ::close(fd);
        }
    }
}

} // namespace test
