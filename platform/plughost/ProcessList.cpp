/*
 * Reads process states from /proc and closes or marks ranges of descriptors. Both descriptor
 * functions try close_range first and fall back to the numbers listed in /proc/self/fd, while the
 * process functions share one parser for the stat line.
 */
#include "platform/plughost/ProcessList.h"

#include "platform/plughost/Fd.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cstring>
#include <string>
#include <vector>

namespace plughost {

namespace {

// The whole text must be a number in range: "42" passes, "self" and "42a" do not, which filters
// the other entries of /proc.
bool ParseNumber(const char* s, pid_t& n)
{
    const char* end = s + std::strlen(s);
    auto [p, ec] = std::from_chars(s, end, n);
    return ec == std::errc() && p == end && s != end;
}

/// Reads /proc/<name>/stat: "pid (name) S ppid pgrp ..."; the name may hold anything, the last
/// ')' ends it.
bool ReadStat(const char* name, SProcessStat& st)
{
    const std::string path = std::string("/proc/") + name + "/stat";
    CFd f(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (f.Get() < 0)
        return false;
    std::array<char, 512> buf{};
    const ssize_t n = read(f.Get(), buf.data(), buf.size() - 1);
    if (n <= 0)
        return false;
    const char* last = buf.data() + n;
    const char* q = nullptr;
    for (const char* c = buf.data(); c < last; ++c)
        if (*c == ')')
            q = c;
    // In "42 (a) b) S 1 42" the last ')' is the one before " S", so q[2] is the state and the
    // numbers start after q + 3. Four bytes from q on keep both inside what was read.
    if (!q || last - q < 4)
        return false;
    st.state = q[2];
    const char* field = q + 3;
    pid_t* fields[2] = {&st.parent, &st.group};
    for (pid_t* v : fields) {
        while (field < last && *field == ' ')
            ++field;
        auto [r, ec] = std::from_chars(field, last, *v);
        if (ec != std::errc())
            return false;
        field = r;
    }
    return true;
}

/// The descriptors from `first` on that /proc/self/fd lists.
std::vector<int> OpenDescriptorsFrom(int first)
{
    std::vector<int> open;
    if (DIR* d = opendir("/proc/self/fd")) {
        const int own = dirfd(d);
        for (const dirent* e = readdir(d); e; e = readdir(d)) {
            pid_t fd = 0;
            // The listing's own descriptor is left out, as closedir closes it.
            if (ParseNumber(e->d_name, fd) && fd >= first && fd != own)
                open.push_back(fd);
        }
        closedir(d);
    }
    return open;
}

} // namespace

void ForEachProcess(const std::function<bool(const SProcessStat&)>& visit)
{
    DIR* d = opendir("/proc");
    if (!d)
        return;
    for (const dirent* e = readdir(d); e; e = readdir(d)) {
        SProcessStat st;
        // A process can end between the listing and the read; it is then skipped.
        if (!ParseNumber(e->d_name, st.pid) || !ReadStat(e->d_name, st))
            continue;
        if (!visit(st))
            break;
    }
    closedir(d);
}

bool ReadProcessStat(pid_t pid, SProcessStat& st)
{
    // Set before the read, so `st` is not untouched when the answer is false.
    st.pid = pid;
    return ReadStat(std::to_string(pid).c_str(), st);
}

void CloseDescriptorsFrom(int first)
{
    if (close_range(static_cast<unsigned>(first), ~0U, 0) == 0)
        return;
    // The list is complete before the first close, so closing does not disturb the directory being
    // read.
    for (int fd : OpenDescriptorsFrom(first))
        close(fd);
}

void MarkCloseOnExecFrom(int first)
{
    if (close_range(static_cast<unsigned>(first), ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    for (int fd : OpenDescriptorsFrom(first)) {
        // A negative answer means the descriptor is no longer open; otherwise its other flags are
        // kept.
        const int flags = fcntl(fd, F_GETFD);
        if (flags >= 0)
            fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
}

} // namespace plughost
