#pragma once
// A named pipe for the tests of readers that must never wait on one: a reader that does wait is let
// go after a limit and counted, so that such a test fails by its limit instead of hanging.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace test {

class WatchedFifo {
public:
    /// Makes a named pipe at `path` (mkfifo, mode 0600; Made tells whether it could). Once `limit`
    /// has passed, a reader that waits on it (in its open, which waits for a writer, or in a read)
    /// is let go by a writer that opens and closes the pipe, and counted.
    explicit WatchedFifo(std::string path, std::chrono::milliseconds limit = std::chrono::seconds(10));
    /// Ends the watch; the pipe stays.
    ~WatchedFifo();
    WatchedFifo(const WatchedFifo&) = delete;
    WatchedFifo& operator=(const WatchedFifo&) = delete;

    bool Made() const { return m_bMade; }
    const std::string& Path() const { return m_sPath; }
    /// How many readers waited on the pipe until the limit and were let go.
    int Waited() const { return m_nWaited.load(); }

private:
    void Watch(std::chrono::steady_clock::time_point deadline);

    std::string m_sPath;
    bool m_bMade = false;
    std::atomic<int> m_nWaited{0};
    std::mutex m_mutex;
    std::condition_variable m_stop;
    bool m_bStop = false;
    std::thread m_thread;
};

} // namespace test
