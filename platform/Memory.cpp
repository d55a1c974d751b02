/*
 * Answers how much memory is left by taking the smaller of the machine's estimate and the
 * process's own limit. An injected value, kept in one static optional, short-circuits all of it.
 * Inside, 0 means unknown for the machine's figure, while UINT64_MAX means unlimited for the
 * address space, so a plain minimum combines them.
 */
#include "platform/Memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string>

namespace plat {

namespace {

std::optional<uint64_t>& Injected()
{
    static std::optional<uint64_t> n;
    return n;
}

/// MemAvailable of /proc/meminfo in bytes, or 0.
uint64_t MemAvailable()
{
    std::ifstream in("/proc/meminfo");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("MemAvailable:", 0) != 0)
            continue;
        const size_t b = line.find_first_of("0123456789");
        uint64_t kB = 0;
        if (b == std::string::npos ||
            std::from_chars(line.data() + b, line.data() + line.size(), kB).ec != std::errc())
            return 0;
        // The figure is in units of 1024 bytes: 2048 becomes 2097152. Saturates instead of
        // wrapping.
        return kB > UINT64_MAX / 1024 ? UINT64_MAX : kB * 1024;
    }
    return 0;
}

/// What the address-space limit leaves beside what the process maps now; UINT64_MAX without one.
uint64_t AddressSpaceLeft()
{
    rlimit r{};
    if (getrlimit(RLIMIT_AS, &r) != 0 || r.rlim_cur == RLIM_INFINITY)
        return UINT64_MAX;
    std::ifstream statm("/proc/self/statm");
    uint64_t nPages = 0;
    statm >> nPages;
    const long page = sysconf(_SC_PAGESIZE);
    const uint64_t nMapped = nPages * uint64_t(page > 0 ? page : 4096);
    // A limit of 1073741824 with 1000 pages of 4096 mapped leaves 1069645824. The guard keeps the
    // unsigned subtraction from wrapping once the mapping reaches the limit.
    return uint64_t(r.rlim_cur) > nMapped ? uint64_t(r.rlim_cur) - nMapped : 0;
}

} // namespace

uint64_t AvailableMemory()
{
    if (Injected())
        return *Injected();
    uint64_t n = MemAvailable();
    if (n == 0) {
        const long pages = sysconf(_SC_AVPHYS_PAGES), page = sysconf(_SC_PAGESIZE);
        if (pages > 0 && page > 0)
            n = uint64_t(pages) * uint64_t(page);
    }
    return n == 0 ? 0 : std::min(n, AddressSpaceLeft());
}

void SetAvailableMemoryForTests(std::optional<uint64_t> nBytes)
{
    Injected() = nBytes;
}

} // namespace plat
