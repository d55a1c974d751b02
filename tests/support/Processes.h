#pragma once
// What a test sees of processes: whether one still runs, the ones a test library noted, the
// children of the test process, children released at one moment, and its standard streams held
// on a pipe nobody reads.

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace test {

/// True while `pid` runs; a zombie has ended.
inline bool IsRunning(pid_t pid)
{
    if (pid <= 0 || kill(pid, 0) != 0)
        return false;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z' &&
           line[close + 2] != 'X';
}

/// The processes of the lines "<word> N" of a file (a test library's notes), in order.
inline std::vector<pid_t> NotedPids(const std::string& path)
{
    std::vector<pid_t> pids;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream ls(line);
        std::string word;
        long pid = 0;
        if (ls >> word >> pid)
            pids.push_back(static_cast<pid_t>(pid));
    }
    return pids;
}

/// Those of `pids` that still run.
inline std::vector<pid_t> StillRunning(const std::vector<pid_t>& pids)
{
    std::vector<pid_t> left;
    for (pid_t p : pids)
        if (IsRunning(p))
            left.push_back(p);
    return left;
}

/// True when the test process has no child left, running or unreaped.
inline bool HasNoChild()
{
    return waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD;
}

/// Runs `child(i)` for i = 0 .. n-1 in n forked processes released at the same moment (each waits
/// until all are forked) and returns their exit codes in order, -1 for one that did not exit. A
/// child ends with _exit(child(i)), running no destructor of the test's.
inline std::vector<int> RunAtOnce(int n, const std::function<int(int)>& child)
{
    int gate[2] = {-1, -1};
    if (pipe2(gate, O_CLOEXEC) != 0)
        return std::vector<int>(size_t(n), -1);
    std::vector<pid_t> pids;
    for (int i = 0; i < n; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            close(gate[1]);
            char c = 0;
            while (read(gate[0], &c, 1) < 0 && errno == EINTR) {
            }
            _exit(child(i));
        }
        pids.push_back(pid);
    }
    close(gate[0]);
    close(gate[1]); // the end of the pipe releases every child at once
    std::vector<int> codes;
    for (pid_t pid : pids) {
        int status = 0;
        const bool bExited = pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status);
        codes.push_back(bExited ? WEXITSTATUS(status) : -1);
    }
    return codes;
}

/// For the life of the object the process's standard output and error are a pipe that nobody
/// reads: a write past its buffer blocks.
class UnreadStreams {
public:
    UnreadStreams()
    {
        if (pipe2(m_pipe, O_CLOEXEC) != 0)
            return;
        m_saved[0] = dup(1);
        m_saved[1] = dup(2);
        dup2(m_pipe[1], 1);
        dup2(m_pipe[1], 2);
    }
    ~UnreadStreams()
    {
        for (int i = 0; i < 2; ++i)
            if (m_saved[i] >= 0) {
                dup2(m_saved[i], i + 1);
                close(m_saved[i]);
            }
        for (int fd : m_pipe)
            if (fd >= 0)
                close(fd);
    }
    UnreadStreams(const UnreadStreams&) = delete;
    UnreadStreams& operator=(const UnreadStreams&) = delete;

private:
    int m_pipe[2] = {-1, -1};
    int m_saved[2] = {-1, -1};
};

} // namespace test
