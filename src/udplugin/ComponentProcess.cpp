/*
 * Runs one component call from the program's side. CallComponent writes the request into an
 * anonymous memory file, lets a helper process work on it, and checks the answer, the block's size
 * and the reply before taking anything over. Failures become an outcome with bDone false and a
 * message, built by Failed or taken from the helper. The caller's data object is replaced last,
 * from a copy that the reply was read into.
 */
#include "udplugin/ComponentProcess.h"

#include "platform/plughost/Fd.h"
#include "platform/plughost/HelperProcess.h"
#include "platform/plughost/Wire.h"
#include "udplugin/ComponentHelper.h"
#include "udplugin/DataArray3D.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace udplugin {

namespace {

using plughost::CFd;
using plughost::EHelperEnd;

static_assert(helperwire::kResultFd == plughost::wire::kResultFd &&
                  helperwire::kBlockFd == plughost::wire::kBlockFd,
              "a component call runs on the helper's descriptors");

constexpr const char* kNoun = "component library";

// A stop by the user is kept apart from a helper failure, so exactly one of the two flags is set.
SCallOutcome Failed(EHelperEnd end, const std::string& path)
{
    SCallOutcome o;
    o.bStopped = end == EHelperEnd::Stopped;
    o.bHelperFailed = !o.bStopped;
    o.message = plughost::HelperFailureText(end, kNoun, path);
    return o;
}

bool WriteAll(int fd, const std::vector<uint8_t>& b)
{
    size_t done = 0;
    while (done < b.size()) {
        ssize_t n = pwrite(fd, b.data() + done, b.size() - done, off_t(done));
        // A signal that arrives before any byte is written is no failure, so the write is tried
        // again.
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
    // The block stays unsealed (the reply may be smaller than the request): it is read with
    // pread, which a shrunk block only cuts short.
    CFd block(memfd_create("veltrane-component", MFD_CLOEXEC));
    if (block.Get() < 0)
        return Failed(EHelperEnd::NotStarted, path);
    {
        // The inner scope frees the serialized request before the wait for the helper, as the
        // block already holds the same bytes.
        CWireWriter w;
        WriteRequest(w, request, pData, pData3D);
        if (!WriteAll(block.Get(), w.Data()))
            return Failed(EHelperEnd::NotStarted, path);
    }
    helperwire::Answer answer{};
    const EHelperEnd end =
        plughost::RunHelper({"comp-call", path, sha256.empty() ? "-" : sha256}, block.Get(), &answer,
                            sizeof answer, "Waiting for the component library:\n" + path);
    if (end != EHelperEnd::Answered)
        return Failed(end, path);
    if (answer.magic != helperwire::kMagic)
        return Failed(EHelperEnd::BadAnswer, path);
    // The bytes come from another process, so the terminator is set before the message is read as
    // a C string.
    answer.message[sizeof answer.message - 1] = '\0';
    SCallOutcome o;
    o.message = answer.message;
    switch (answer.status) {
    case helperwire::Status::Done:
        break;
    case helperwire::Status::Refused:
    case helperwire::Status::Failed:
    case helperwire::Status::BadSize:
        // The helper ran and declined: neither bStopped nor bHelperFailed is set, and the message
        // is the helper's own.
        return o;
    default:
        return Failed(EHelperEnd::BadAnswer, path);
    }
    // No more than the request can give back, read in pieces as it is parsed.
    struct stat st {};
    // The block must be exactly as long as announced, so 300 announced bytes in a block of 400 are
    // a bad answer.
    if (fstat(block.Get(), &st) != 0 || st.st_size != off_t(answer.replyBytes) ||
        answer.replyBytes > MaxReplyBytes(request, pData))
        return Failed(EHelperEnd::BadAnswer, path);
    const int fd = block.Get();
    auto piece = [fd](uint8_t* dst, size_t max, uint64_t offset) -> int64_t {
        for (;;) {
            const ssize_t n = pread(fd, dst, max, off_t(offset));
            if (n >= 0 || errno != EINTR)
                return n;
        }
    };
    try {
        CWireReader r(piece, answer.replyBytes);
        // The data object takes the component's result only through a whole, well-formed reply.
        // An analysis's data objects are not handed back.
        CVeltDataArrayDrv* pTarget = request.member == Member::ApplyOn ? pData : nullptr;
        std::unique_ptr<CVeltDataArrayDrv> pCheck;
        if (pTarget) {
            pCheck = std::make_unique<CVeltDataArrayDrv>(*pData);
            pTarget = pCheck.get();
        }
        o.reply = ReadReply(r, pTarget);
        // A negative status leaves the caller's data as it was, although the call itself still
        // counts as done.
        if (pTarget && o.reply.status >= 0)
            *pData = std::move(*pCheck);
    } catch (const CWireError&) {
        return Failed(EHelperEnd::BadAnswer, path);
    }
    o.bDone = true;
    return o;
}

} // namespace udplugin
