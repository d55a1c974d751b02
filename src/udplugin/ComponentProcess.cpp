#include "udplugin/ComponentProcess.h"

#include "platform/plughost/Fd.h"
#include "platform/plughost/UdiHost.h"
#include "udplugin/ComponentHelper.h"
#include "udplugin/DataArray3D.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace udplugin {

namespace {

using plughost::CFd;

SCallOutcome Failed()
{
    SCallOutcome o;
    o.bHelperFailed = true;
    o.message = plughost::kUnableToProceed;
    return o;
}

bool WriteAll(int fd, const std::vector<uint8_t>& b)
{
    size_t done = 0;
    while (done < b.size()) {
        ssize_t n = pwrite(fd, b.data() + done, b.size() - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

} // namespace

SCallOutcome CallComponent(const std::string& path, const std::string& sha256, const SRequest& request,
                           CVeltDataArrayDrv* pData, const CVeltDataArrayDrv3D* pData3D)
{
    CFd block(memfd_create("veltrane-component", MFD_CLOEXEC));
    if (block.Get() < 0)
        return Failed();
    {
        CWireWriter w;
        WriteRequest(w, request, pData, pData3D);
        if (!WriteAll(block.Get(), w.Data()))
            return Failed();
    }
    int p[2];
    if (pipe2(p, O_CLOEXEC) != 0)
        return Failed();
    CFd readEnd(p[0]);
    CFd writeEnd(fcntl(p[1], F_DUPFD_CLOEXEC, 10));
    close(p[1]);
    CFd blockDup(fcntl(block.Get(), F_DUPFD_CLOEXEC, 10));
    if (writeEnd.Get() < 0 || blockDup.Get() < 0)
        return Failed();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.Get(), helperwire::kResultFd);
    posix_spawn_file_actions_adddup2(&actions, blockDup.Get(), helperwire::kBlockFd);
    const std::string helper = plughost::HelperPath();
    std::string op = "comp-call", sha = sha256.empty() ? "-" : sha256, lib = path;
    char* argv[] = {const_cast<char*>(helper.c_str()), op.data(), lib.data(), sha.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, helper.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    writeEnd.Reset();
    blockDup.Reset();
    if (rc != 0)
        return Failed();
    helperwire::Answer answer{};
    size_t got = 0;
    bool tooLong = false;
    plughost::ReadHelperAnswer(readEnd.Get(), &answer, sizeof answer, got, tooLong);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || tooLong || got != sizeof answer ||
        answer.magic != helperwire::kMagic)
        return Failed();
    answer.message[sizeof answer.message - 1] = '\0';
    SCallOutcome o;
    o.message = answer.message;
    switch (answer.status) {
    case helperwire::Status::Done:
        break;
    case helperwire::Status::Refused:
    case helperwire::Status::Failed:
    case helperwire::Status::BadSize:
        return o;
    default:
        return Failed();
    }
    struct stat st {};
    if (fstat(block.Get(), &st) != 0 || st.st_size != off_t(answer.replyBytes))
        return Failed();
    std::vector<uint8_t> reply(answer.replyBytes);
    size_t have = 0;
    while (have < reply.size()) {
        ssize_t n = pread(block.Get(), reply.data() + have, reply.size() - have, off_t(have));
        if (n <= 0)
            return Failed();
        have += size_t(n);
    }
    try {
        CWireReader r(reply.data(), reply.size());
        // The data object takes the component's result only through a whole, well-formed reply.
        // An analysis's data objects are not handed back.
        CVeltDataArrayDrv* pTarget = request.member == Member::ApplyOn ? pData : nullptr;
        std::unique_ptr<CVeltDataArrayDrv> pCheck;
        if (pTarget) {
            pCheck = std::make_unique<CVeltDataArrayDrv>(*pData);
            pTarget = pCheck.get();
        }
        o.reply = ReadReply(r, pTarget);
        if (pTarget && o.reply.status >= 0)
            *pData = std::move(*pCheck);
    } catch (const CWireError&) {
        return Failed();
    }
    o.bDone = true;
    return o;
}

} // namespace udplugin
