// A transformation component driven by its instance data: { mode, add, capabilities }.
#include "plugins/ComponentAbi.h"
#include "src/udplugin/ComponentHelper.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

enum Mode : int32_t {
    Add = 0,
    Fail = 1,
    Throw = 2,
    Crash = 3,
    InsertColumn = 4,
    HugeStorage = 5,
    DeleteColumn = 6,
    Loop = 7,       // ModifyParameters never returns (a dialog nobody answers)
    ForgedReply = 8 // once restored, the helper answers at once that a reply of `caps` bytes (as
                    // unsigned) is in the block, grown to that size, and ends
};

// Stored and restored as raw bytes, so field order and size are the format of the instance data:
// three fields of 4 bytes, 12 in all. Test data laid out for it has to change along with it.
struct State {
    int32_t mode = Add;
    float add = 1.0f;
    int32_t caps = VELT_CAP_PARAMETERS;
};

struct Comp {
    State s;
};

Comp* C(VeltComponent* p)
{
    return reinterpret_cast<Comp*>(p);
}

VeltComponent* Create()
{
    return reinterpret_cast<VeltComponent*>(new Comp);
}

void Destroy(VeltComponent* p)
{
    delete C(p);
}

int32_t GetCapabilities(VeltComponent* p, int32_t, int32_t, int32_t* pMap)
{
    *pMap = C(p)->s.caps;
    return 0;
}

int32_t ModifyParameters(VeltComponent* p, int32_t, int32_t)
{
    if (C(p)->s.mode == Crash)
        std::raise(SIGSEGV);
    // pause returns after a handled signal, so it is repeated for as long as the mode says so.
    while (C(p)->s.mode == Loop)
        pause();
    // The change is made before the result is chosen, so a failing call returns -7 and still
    // leaves add raised by 1.
    C(p)->s.add += 1.0f;
    return C(p)->s.mode == Fail ? -7 : 0;
}

// Keeps the counts as its "add" and whether the size text came whole as its capabilities.
int32_t ModifyParameters3D(VeltComponent* p, int32_t nPri, int32_t nSec, int32_t nSam, const char*,
                           const char*, const char*, const char*, const char* pszSize)
{
    // For 10 primaries, 4 secondaries and 3 samples add becomes 1000 + 40 + 3 = 1043, which a test
    // can read back from the parameter text or the stored state.
    C(p)->s.add = float(100 * nPri + 10 * nSec + nSam);
    C(p)->s.caps = std::strcmp(pszSize, "( 10 x 4 x 3 )") == 0 ? 1 : 0;
    return C(p)->s.mode == Fail ? -9 : 0;
}

int32_t GetParamString(VeltComponent* p, char* psz, size_t n)
{
    std::snprintf(psz, n, "Add= %g, Mode= %d", double(C(p)->s.add), int(C(p)->s.mode));
    return 0;
}

// In HugeStorage mode 2 to the power of 40 bytes are announced, although Store still writes no
// more than the state itself.
int32_t GetStorageSize(VeltComponent* p, size_t* pn)
{
    *pn = C(p)->s.mode == HugeStorage ? size_t(1) << 40 : sizeof(State);
    return 0;
}

int32_t Store(VeltComponent* p, size_t n, uint8_t* b)
{
    // A larger buffer is accepted and filled only at its start, whereas Restore insists on the
    // exact size.
    if (n < sizeof(State))
        return -1;
    std::memcpy(b, &C(p)->s, sizeof(State));
    return 0;
}

int32_t Restore(VeltComponent* p, size_t n, const uint8_t* b)
{
    if (n != sizeof(State))
        return -2;
    std::memcpy(&C(p)->s, b, sizeof(State));
    if (C(p)->s.mode == ForgedReply) {
        // Read as unsigned, so a caps of -1 asks for 4294967295 bytes.
        const uint32_t bytes = static_cast<uint32_t>(C(p)->s.caps);
        udplugin::helperwire::Answer a{};
        a.magic = udplugin::helperwire::kMagic;
        a.status = udplugin::helperwire::Status::Done;
        a.replyBytes = bytes;
        // The block is resized before the answer is written, so whoever reads the answer finds the
        // block already at the announced size. _exit then ends the process at once, without exit
        // handlers and without a regular answer; code 3 tells that a step failed.
        if (ftruncate(udplugin::helperwire::kBlockFd, off_t(bytes)) != 0 ||
            write(udplugin::helperwire::kResultFd, &a, sizeof a) != ssize_t(sizeof a))
            _exit(3);
        _exit(0);
    }
    return 0;
}

int32_t ApplyOn(VeltComponent* p, VeltDataArray* d, const VeltDataArrayOps* ops)
{
    const State& s = C(p)->s;
    int32_t nc = 0, nr = 0;
    ops->GetDimensions(d, &nc, &nr);
    // The addition comes before the mode is looked at, so the array has already changed when the
    // call fails, throws or crashes.
    for (int32_t c = 0; c < nc; ++c)
        for (int32_t r = 0; r < nr; ++r) {
            double v = 0;
            // Cells that cannot be read, and values of -1e20 or below, are left as they are.
            if (ops->GetValue(d, c, r, &v) == 0 && v > -1e20)
                ops->SetValue(d, c, r, v + s.add);
        }
    switch (s.mode) {
    case Fail:
        return -5;
    case Throw:
        throw std::runtime_error("scripted");
    case Crash:
        std::raise(SIGSEGV);
        return 0;
    case InsertColumn: {
        int32_t sc = ops->InsertColumns(d, 0, 1, "New");
        if (sc != 0)
            return sc;
        // The new column is filled at index 1 with 100, 101, 102 and so on, using the row count
        // taken before the insertion.
        for (int32_t r = 0; r < nr; ++r)
            ops->SetValue(d, 1, r, 100.0 + r);
        return 0;
    }
    case DeleteColumn:
        return ops->DeleteColumns(d, 0, 0);
    default:
        return 0;
    }
}

// Answers 1000 x (y columns) + 100 x primaries + 10 x secondaries + samples, or -5 when failing;
// crashes on request.
int32_t ApplyOn3D(VeltComponent* p, VeltDataArray3D* x, const VeltDataArray3DOps* xo, VeltDataArray* y,
                  const VeltDataArrayOps* yo)
{
    int32_t a = 0, b = 0, c = 0, yc = 0, yr = 0;
    xo->GetDimensions(x, &a, &b, &c);
    yo->GetDimensions(y, &yc, &yr);
    if (C(p)->s.mode == Fail)
        return -5;
    if (C(p)->s.mode == Crash)
        std::raise(SIGSEGV);
    // With 2 y columns and a 10 x 4 x 3 array the answer is 2000 + 1000 + 40 + 3 = 3043, so one
    // number shows whether both arrays arrived with their dimensions.
    return 1000 * yc + 100 * a + 10 * b + c;
}

// Both tables are filled by position, so the entries have to follow the member order of their
// structs. The analysis table has no entry for capabilities.
const VeltTransformationMembers kTrans = {Create,         Destroy,        GetCapabilities, ModifyParameters,
                                          GetParamString, GetStorageSize, Store,           Restore,
                                          ApplyOn};
const VeltAnalysis3DMembers kAnalysis = {Create, Destroy, ModifyParameters3D, GetParamString, GetStorageSize,
                                         Store,  Restore, ApplyOn3D};

#ifdef VELT_TESTCOMP_ANALYSIS
const VeltComponentInfo kInfo = {VELT_COMPONENT_ABI_VERSION, VELT_COMPONENT_ANALYSIS3D,
                                 "{0A1B2C3D-0000-4000-8000-000000000002}", "Test.Analysis", &kAnalysis};
#else
const VeltComponentInfo kInfo = {VELT_COMPONENT_ABI_VERSION, VELT_COMPONENT_TRANSFORMATION,
                                 "{0A1B2C3D-0000-4000-8000-000000000001}", "Test.Scripted", &kTrans};
#endif

} // namespace

// Another interface version gets null instead of a table it would misread. One of the two tables
// is unused in each build, and the casts to void keep the compiler from warning about it.
extern "C" __attribute__((visibility("default"))) const VeltComponentInfo* veltComponentEntry(uint32_t abi)
{
    (void)kTrans;
    (void)kAnalysis;
    return abi == VELT_COMPONENT_ABI_VERSION ? &kInfo : nullptr;
}
