#include "platform/plughost/UdiHost.h"
#include "platform/plughost/Fd.h"

#include "platform/UserHooks.h"
#include "platform/plughost/Wire.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

extern char** environ;

namespace plughost {

namespace {

std::mutex g_pathLock;
std::string g_helperPath;

const std::array<const char*, 10> kFunctionNames = {
    "openHandleUDI",        "importDataUI",    "importData",    "addFileName", "getNumberOfSamples",
    "getNumberOfVariables", "getVariableName", "getSampleName", "getData",     "closeHandleUDI"};

using Fd = CFd;

struct Run {
    bool ok = false; // the helper answered a whole, well-formed answer
    wire::Answer answer{};
};

// Starts the helper with `args`, the pipe on descriptor 3 and `blockFd` on 4, and reads its answer.
Run RunHelper(const std::vector<std::string>& args, int blockFd)
{
    Run run;
    int p[2];
    if (pipe2(p, O_CLOEXEC) != 0)
        return run;
    Fd readEnd(p[0]);
    // Above the helper's fixed numbers, so that neither dup2 below overwrites the other's source.
    Fd writeEnd(fcntl(p[1], F_DUPFD_CLOEXEC, 10));
    close(p[1]);
    Fd block(blockFd >= 0 ? fcntl(blockFd, F_DUPFD_CLOEXEC, 10) : -1);
    if (writeEnd.Get() < 0 || (blockFd >= 0 && block.Get() < 0))
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.Get(), wire::kResultFd);
    if (blockFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, block.Get(), wire::kBlockFd);
    const std::string helper = HelperPath();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(helper.c_str()));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, helper.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    writeEnd.Reset();
    block.Reset();
    if (rc != 0)
        return run;
    std::size_t got = 0;
    bool tooLong = false;
    ReadHelperAnswer(readEnd.Get(), &run.answer, sizeof run.answer, got, tooLong);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const bool exitedWell = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.ok = exitedWell && !tooLong && got == sizeof run.answer && run.answer.magic == wire::kMagic;
    run.answer.message[sizeof run.answer.message - 1] = '\0';
    return run;
}

std::string FromFixed(const char* p, std::size_t bytes)
{
    return std::string(p, strnlen(p, bytes - 1));
}

UdiOutcome HelperFailed()
{
    UdiOutcome o;
    o.result = 3002;
    o.helperFailed = true;
    o.message = kUnableToProceed;
    return o;
}

} // namespace

void ReadHelperAnswer(int fd, void* dst, std::size_t bytes, std::size_t& got, bool& tooLong)
{
    char* out = static_cast<char*>(dst);
    std::array<char, 256> extra{};
    bool waiting = false;
    for (;;) {
        pollfd pfd{fd, POLLIN, 0};
        const int r = poll(&pfd, 1, 50);
        if (r < 0 && errno == EINTR)
            continue;
        if (r == 0) {
            if (!waiting) {
                plat::Hooks().BeginOutsideWait();
                waiting = true;
            }
            plat::Hooks().PumpMessages();
            continue;
        }
        ssize_t n = got < bytes ? read(fd, out + got, bytes - got) : read(fd, extra.data(), extra.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        if (got < bytes)
            got += static_cast<std::size_t>(n);
        else
            tooLong = true;
    }
    if (waiting)
        plat::Hooks().EndOutsideWait();
}

void SetHelperPath(const std::string& path)
{
    std::lock_guard lock(g_pathLock);
    g_helperPath = path;
}

std::string HelperPath()
{
    {
        std::lock_guard lock(g_pathLock);
        if (!g_helperPath.empty())
            return g_helperPath;
    }
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto beside = self.parent_path() / "veltrane-plughost";
        if (std::filesystem::is_regular_file(beside, ec))
            return beside.string();
    }
    return VELTRANE_PLUGHOST_BUILD_PATH;
}

int32_t UdiResultCode(int32_t libraryCode)
{
    switch (libraryCode) {
    case 0:
        return 0;
    case 4097:
    case 4099:
        return 3008;
    case 4100:
        return 3000;
    case 4101:
    case 4103:
        return 3006;
    case 4102:
        return 3007;
    default:
        return 3002;
    }
}

namespace {

UdiOutcome RunImport(const char* op, const std::string& path, const std::string& sha256, UdiTable& table)
{
    Fd block(memfd_create("veltrane-udi-cells", MFD_CLOEXEC));
    if (block.Get() < 0)
        return HelperFailed();
    Run run = RunHelper({op, path, sha256.empty() ? "-" : sha256}, block.Get());
    if (!run.ok)
        return HelperFailed();
    const wire::Answer& a = run.answer;
    UdiOutcome o;
    o.message = a.message;
    switch (a.status) {
    case wire::Status::Done:
        break;
    case wire::Status::Code:
        o.result = UdiResultCode(a.code);
        if (o.result == 0)
            o.result = 3002;
        return o;
    case wire::Status::Counts:
        o.result = a.code == 3006 || a.code == 3007 ? a.code : 3002;
        return o;
    case wire::Status::NoCode:
    case wire::Status::Refused:
        o.result = 3002;
        return o;
    default:
        return HelperFailed();
    }
    if (a.nSamples < 0 || a.nVariables < 0 || a.nVariables > wire::kMaxVariables ||
        a.nSamples > wire::kMaxSamples || static_cast<int64_t>(a.nSamples) * a.nVariables > wire::kMaxCells)
        return HelperFailed();
    int64_t grouped = 0;
    for (int32_t g : a.groups) {
        if (g < 0)
            return HelperFailed();
        grouped += g;
    }
    if (grouped > a.nVariables)
        return HelperFailed();
    const int64_t bytes = wire::BlockBytes(a.nSamples, a.nVariables);
    struct stat st {};
    if (fstat(block.Get(), &st) != 0 || st.st_size != bytes)
        return HelperFailed();
    UdiTable t;
    t.nSamples = a.nSamples;
    t.nVariables = a.nVariables;
    t.nIngredients = a.groups[0];
    t.nSensors = a.groups[1];
    t.nSpectra = a.groups[2];
    if (bytes > 0) {
        void* m = mmap(nullptr, static_cast<std::size_t>(bytes), PROT_READ, MAP_SHARED, block.Get(), 0);
        if (m == MAP_FAILED)
            return HelperFailed();
        const char* p = static_cast<const char*>(m);
        for (int32_t i = 0; i < a.nVariables; ++i, p += wire::kNameBytes)
            t.variableNames.push_back(FromFixed(p, wire::kNameBytes));
        for (int32_t j = 0; j < a.nSamples; ++j, p += wire::kNameBytes)
            t.sampleNames.push_back(FromFixed(p, wire::kNameBytes));
        const int64_t cells = static_cast<int64_t>(a.nSamples) * a.nVariables;
        t.cells.reserve(static_cast<std::size_t>(cells));
        for (int64_t c = 0; c < cells; ++c, p += wire::kValueBytes)
            t.cells.push_back(FromFixed(p, wire::kValueBytes));
        munmap(m, static_cast<std::size_t>(bytes));
    }
    table = std::move(t);
    o.result = 0;
    return o;
}

} // namespace

UdiOutcome RunUdiImport(const std::string& path, const std::string& sha256, UdiTable& table)
{
    return RunImport("udi-import", path, sha256, table);
}

UdiOutcome RunBff3Import(const std::string& path, UdiTable& table)
{
    return RunImport("bff-import", path, {}, table);
}

UdiProbe ProbeUdiLibrary(const std::string& path, const std::string& sha256)
{
    UdiProbe probe;
    Run run = RunHelper({"udi-probe", path, sha256.empty() ? "-" : sha256}, -1);
    if (!run.ok) {
        probe.helperFailed = true;
        probe.message = kUnableToProceed;
        return probe;
    }
    probe.message = run.answer.message;
    if (run.answer.status != wire::Status::Done)
        return probe;
    probe.loaded = true;
    for (std::size_t i = 0; i < kFunctionNames.size(); ++i)
        if (run.answer.missingMask & (1u << i))
            probe.missing.push_back(kFunctionNames[i]);
    return probe;
}

UdiValueKind ClassifyUdiValue(const std::string& text, float& number)
{
    number = 0.0f;
    if (text.empty())
        return UdiValueKind::Blank;
    if (text == "m")
        return UdiValueKind::Missing;
    // Read as "%f" would: leading white space, an optional sign, a number; the rest is ignored.
    const char* b = text.c_str();
    const char* e = b + text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(*b)))
        ++b;
    bool negative = false;
    if (b < e && (*b == '+' || *b == '-')) {
        negative = *b == '-';
        ++b;
    }
    if (b < e && *b != '+' && *b != '-') {
        float f = 0.0f;
        auto [ptr, ec] = std::from_chars(b, e, f);
        if (ptr != b && (ec == std::errc() || ec == std::errc::result_out_of_range)) {
            if (ec == std::errc::result_out_of_range || !std::isfinite(f))
                return UdiValueKind::Missing;
            number = negative ? -f : f;
            return UdiValueKind::Number;
        }
    }
    return UdiValueKind::Text;
}

} // namespace plughost
