/*
 * Serves one component call inside the helper process. ComponentHelperMain reads the request from
 * the block, opens the library, checks and binds its function table, and lets Call create an
 * instance, restore it, run one member and collect the new instance data and text. The reply is
 * written into the same block before the short answer is sent, since the answer announces the
 * reply's size. Failures of the helper's own checks travel as CFailure to the main function, while
 * a negative status from the component goes back inside a normal reply.
 */
#include "udplugin/ComponentHelper.h"

#include "platform/plughost/Loader.h"
#include "plugins/ComponentAbi.h"
#include "udplugin/ComponentWire.h"
#include "udplugin/DataArray3D.h"
#include "udplugin/DataArrayOps.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace udplugin {

namespace {

using helperwire::Answer;
using helperwire::Status;

// Larger than what the component was told, so that writing past it harms nothing.
constexpr size_t kSlack = 4096;

void Send(const Answer& a)
{
    const char* p = reinterpret_cast<const char*>(&a);
    size_t left = sizeof a;
    // One write may take fewer bytes than offered, so the rest is sent in further rounds. A failed
    // write ends the sending without a report, as this descriptor is the channel for reports.
    while (left > 0) {
        ssize_t n = write(helperwire::kResultFd, p, left);
        if (n <= 0)
            return;
        p += n;
        left -= size_t(n);
    }
}

Answer Make(Status s, int32_t code = 0, const std::string& message = {})
{
    Answer a{};
    a.magic = helperwire::kMagic;
    a.status = s;
    a.code = code;
    // Longer texts are cut to 255 bytes and a terminating zero. Going through "%s" keeps percent
    // signs in a path or an exception text from being read as format codes.
    std::snprintf(a.message, sizeof a.message, "%s", message.c_str());
    return a;
}

// Thrown when no reply can be given; it carries the status, code and text for the answer. A
// negative status returned by a component is not such a failure.
class CFailure {
public:
    CFailure(Status s, std::string m, int32_t code = 0) : status(s), message(std::move(m)), code(code) {}
    Status status;
    std::string message;
    int32_t code;
};

std::vector<uint8_t> ReadBlock()
{
    struct stat st {};
    // The limit of 2 GiB is tested before any memory is set aside. The shift is made in 64 bits,
    // because 1 << 31 does not fit a 32-bit int.
    if (fstat(helperwire::kBlockFd, &st) != 0 || st.st_size < 0 || st.st_size > (int64_t(1) << 31))
        throw CFailure(Status::Failed, "No request");
    std::vector<uint8_t> b(size_t(st.st_size));
    size_t got = 0;
    while (got < b.size()) {
        ssize_t n = pread(helperwire::kBlockFd, b.data() + got, b.size() - got, off_t(got));
        // A return of 0 before the measured size is reached means that the block became shorter,
        // which counts as a failure like a read error.
        if (n <= 0)
            throw CFailure(Status::Failed, "No request");
        got += size_t(n);
    }
    return b;
}

void WriteBlock(const std::vector<uint8_t>& b)
{
    // The block still has the request's length, so it is set to the reply's: after a request of
    // 10000 bytes, a reply of 300 shrinks it to 300. The calling process rejects a block whose
    // length differs from the announced one.
    if (ftruncate(helperwire::kBlockFd, off_t(b.size())) != 0)
        throw CFailure(Status::Failed, "No memory for the reply");
    size_t done = 0;
    while (done < b.size()) {
        ssize_t n = pwrite(helperwire::kBlockFd, b.data() + done, b.size() - done, off_t(done));
        if (n <= 0)
            throw CFailure(Status::Failed, "No memory for the reply");
        done += size_t(n);
    }
}

// The component's members common to both kinds.
struct Members {
    VeltComponent* (*Create)(void) = nullptr;
    void (*Destroy)(VeltComponent*) = nullptr;
    int32_t (*GetParamString)(VeltComponent*, char*, size_t) = nullptr;
    int32_t (*GetStorageSize)(VeltComponent*, size_t*) = nullptr;
    int32_t (*Store)(VeltComponent*, size_t, uint8_t*) = nullptr;
    int32_t (*Restore)(VeltComponent*, size_t, const uint8_t*) = nullptr;
    // Bind sets exactly one of these two, and Call tests them to refuse a member of the other
    // kind.
    const VeltTransformationMembers* pTrans = nullptr;
    const VeltAnalysis3DMembers* pAnalysis = nullptr;
};

const VeltComponentInfo* Describe(const plughost::Library& lib)
{
    auto entry = reinterpret_cast<VeltComponentEntryFn>(lib.Symbol(VELT_COMPONENT_FN_ENTRY));
    if (!entry)
        throw CFailure(Status::Refused, "The library has no component entry");
    const VeltComponentInfo* info = entry(VELT_COMPONENT_ABI_VERSION);
    // The version is compared before the remaining fields are looked at, since another version may
    // lay them out differently.
    if (!info || info->abi != VELT_COMPONENT_ABI_VERSION || !info->members || !info->classId || !info->name)
        throw CFailure(Status::Refused, "The library does not speak this component interface version");
    if (info->kind != VELT_COMPONENT_TRANSFORMATION && info->kind != VELT_COMPONENT_ANALYSIS3D)
        throw CFailure(Status::Refused, "The library's component is of an unknown kind");
    return info;
}

// Copies the functions shared by both kinds into one table, so that Call can handle instance data
// and text without asking for the kind. It needs an info that passed Describe, because any kind
// but a transformation is read as an analysis table. One missing function refuses the library,
// even if the requested call would not use it.
Members Bind(const VeltComponentInfo& info)
{
    Members m;
    if (info.kind == VELT_COMPONENT_TRANSFORMATION) {
        const auto* t = static_cast<const VeltTransformationMembers*>(info.members);
        m = {t->Create, t->Destroy, t->GetParamString, t->GetStorageSize, t->Store, t->Restore, t};
        if (!t->GetCapabilities || !t->ModifyParameters || !t->ApplyOn)
            throw CFailure(Status::Refused, "The component lacks a member");
    } else {
        const auto* t = static_cast<const VeltAnalysis3DMembers*>(info.members);
        m = {t->Create, t->Destroy, t->GetParamString, t->GetStorageSize, t->Store, t->Restore, nullptr, t};
        if (!t->ModifyParameters || !t->ApplyOn)
            throw CFailure(Status::Refused, "The component lacks a member");
    }
    if (!m.Create || !m.Destroy || !m.GetParamString || !m.GetStorageSize || !m.Store || !m.Restore)
        throw CFailure(Status::Refused, "The component lacks a member");
    return m;
}

// Owns the component for the length of one call, so Destroy also runs when Call returns early or
// throws. When Create answers null the constructor throws, the destructor does not run, and
// Destroy is not called with null.
class CInstance {
public:
    explicit CInstance(const Members& m) : m_m(m), m_p(m.Create())
    {
        if (!m_p)
            throw CFailure(Status::Failed, "The component could not be created");
    }
    ~CInstance() { m_m.Destroy(m_p); }
    CInstance(const CInstance&) = delete;
    CInstance& operator=(const CInstance&) = delete;
    VeltComponent* Get() const { return m_p; }

private:
    Members m_m;
    VeltComponent* m_p;
};

SReply Call(const Members& m, const SRequest& q, CVeltDataArrayDrv* pData, CVeltDataArrayDrv3D* pData3D,
            std::string& name)
{
    CInstance inst(m);
    SReply a;
    a.name = name;
    if (q.bRestore) {
        // The component gets a padded copy together with the true size; reading a little past the
        // end finds zeros.
        std::vector<uint8_t> buf(q.instance.size() + kSlack);
        std::memcpy(buf.data(), q.instance.data(), q.instance.size());
        a.status = m.Restore(inst.Get(), q.instance.size(), buf.data());
        if (a.status < 0)
            return a;
    }
    switch (q.member) {
    // These two need no member call, as the instance data and text collected below are their
    // result.
    case Member::Describe:
    case Member::ParamString:
        break;
    case Member::Capabilities:
        if (!m.pTrans)
            throw CFailure(Status::Failed, "Not a transformation");
        a.status = m.pTrans->GetCapabilities(inst.Get(), q.nCols, q.nRows, &a.capabilities);
        break;
    case Member::ModifyParameters:
        if (!m.pTrans)
            throw CFailure(Status::Failed, "Not a transformation");
        a.status = m.pTrans->ModifyParameters(inst.Get(), q.nCols, q.nRows);
        break;
    case Member::ApplyOn:
        if (!m.pTrans || !pData)
            throw CFailure(Status::Failed, "Not a transformation");
        a.status = m.pTrans->ApplyOn(inst.Get(), AsComponentData(*pData), &DataArrayOps());
        pData->Detach();
        break;
    case Member::ModifyParameters3D: {
        // The count is tested here because the call below uses the fixed indexes 0 to 4.
        if (!m.pAnalysis || q.texts.size() != 5)
            throw CFailure(Status::Failed, "Not a three-way analysis");
        a.status = m.pAnalysis->ModifyParameters(inst.Get(), q.nCols, q.nRows, q.nSamples, q.texts[0].c_str(),
                                                 q.texts[1].c_str(), q.texts[2].c_str(), q.texts[3].c_str(),
                                                 q.texts[4].c_str());
        break;
    }
    case Member::ApplyOn3D:
        if (!m.pAnalysis || !pData || !pData3D)
            throw CFailure(Status::Failed, "Not a three-way analysis");
        a.status = m.pAnalysis->ApplyOn(inst.Get(), AsComponentData(*pData3D), &DataArray3DOps(),
                                        AsComponentData(*pData), &DataArrayOps());
        pData3D->Detach();
        pData->Detach();
        break;
    }
    // A failed member returns its status alone. The driver then keeps the instance data it had
    // before the call.
    if (a.status < 0)
        return a;
    // The instance data after the call.
    size_t nSize = 0;
    int32_t sc = m.GetStorageSize(inst.Get(), &nSize);
    if (sc < 0) {
        a.status = sc;
        return a;
    }
    // A negative size written through the size_t, such as -1, becomes a huge number and ends here
    // before a buffer is allocated.
    if (nSize > size_t(kMaxInstanceBytes) || static_cast<int64_t>(nSize) < 0)
        throw CFailure(Status::BadSize,
                       "The component asked for " + std::to_string(nSize) + " bytes of instance data");
    if (nSize > 0) {
        // Store is told nSize, not the larger real length, and the slack is left behind when the
        // data is copied out.
        std::vector<uint8_t> buf(nSize + kSlack, 0);
        sc = m.Store(inst.Get(), nSize, buf.data());
        if (sc < 0) {
            a.status = sc;
            return a;
        }
        a.instance.assign(buf.begin(), buf.begin() + std::ptrdiff_t(nSize));
    }
    std::vector<char> text(kMaxText + kSlack, '\0');
    // A failure to give the text does not fail the call: a.status keeps the member's result, and
    // paramStatus carries this one.
    a.paramStatus = m.GetParamString(inst.Get(), text.data(), kMaxText);
    if (a.paramStatus >= 0)
        a.paramText.assign(text.data(), strnlen(text.data(), kMaxText - 1));
    return a;
}

} // namespace

bool IsComponentOperation(const char* op)
{
    return op && std::strcmp(op, "comp-call") == 0;
}

int ComponentHelperMain(int argc, char** argv)
{
    // The four arguments are the program, the operation, the path and the hash. Wrong ones end
    // with exit code 2 and no answer; failures caught further down are reported in an answer, with
    // exit code 0.
    if (argc != 4 || !IsComponentOperation(argv[1]))
        return 2;
    const std::string path = argv[2];
    // The caller passes "-" for an empty hash.
    const std::string sha = std::strcmp(argv[3], "-") == 0 ? std::string() : argv[3];
    try {
        std::vector<uint8_t> block = ReadBlock();
        CWireReader reader(block.data(), block.size());
        std::unique_ptr<CVeltDataArrayDrv> pData;
        std::unique_ptr<CVeltDataArrayDrv3D> pData3D;
        // The request is parsed before the library is opened, so a malformed one is reported
        // without loading anything.
        SRequest q = ReadRequest(reader, pData, pData3D);
        plughost::LoadError error = plughost::LoadError::None;
        auto lib = plughost::Library::Open(path, sha, error);
        if (!lib) {
            Send(Make(Status::Refused, int32_t(error), plughost::LoadErrorText(error, path)));
            return 0;
        }
        const VeltComponentInfo* info = Describe(*lib);
        // Describe is exempt because it asks what the library holds, and its reply carries the
        // class and kind found. For other members the library must match the request.
        if (q.member != Member::Describe && (info->kind != q.kind || q.classId != info->classId))
            throw CFailure(Status::Refused, "The library's component is not the one registered");
        const Members m = Bind(*info);
        std::string name = info->name;
        SReply a = Call(m, q, pData.get(), pData3D.get(), name);
        a.classId = info->classId;
        a.kind = info->kind;
        CWireWriter w;
        // The data object goes back only after a successful ApplyOn.
        WriteReply(w, a, q.member == Member::ApplyOn && a.status >= 0 ? pData.get() : nullptr);
        WriteBlock(w.Data());
        Answer ans = Make(Status::Done);
        ans.replyBytes = uint32_t(w.Data().size());
        Send(ans);
    } catch (const CFailure& f) {
        Send(Make(f.status, f.code, f.message));
    } catch (const std::exception& e) {
        Send(Make(Status::Failed, 0, std::string("The component raised an exception: ") + e.what()));
    } catch (...) {
        // An exception leaving this function uncaught could end the process without an answer, so
        // types outside std::exception are caught too.
        Send(Make(Status::Failed, 0, "The component raised an exception"));
    }
    return 0;
}

} // namespace udplugin
