// The program's side of the fill-missing library.

#include "matrix/FillMissingInterface.h"

#include "base/MissingValue.h"

#include <bit>
#include <cstring>

// Compares bit patterns, not values, so the check also holds for a marker that does not compare
// equal to itself.
static_assert(std::bit_cast<uint32_t>(kBlockMissingMarker) == std::bit_cast<uint32_t>(fMissing),
              "the library and the program must share one missing-value marker");

namespace fillmissing {

namespace {

// Shared by all runs. Both pointers stay set, because InstallFactory replaces an incomplete pair.
SFillMissingFactory g_factory = {&VeltFillMissingNs::VeltFillMissingFactory::create,
                                 &VeltFillMissingNs::VeltFillMissingFactory::destroy};

// Releases whatever the library handed back, and destroys the object, whatever happens between.
class CRunGuard {
public:
    explicit CRunGuard(const SFillMissingFactory& factory) : m_factory(factory) {}
    ~CRunGuard()
    {
        // The records are released before the object that filled them is destroyed.
        FreeBlockData(filled);
        FreeBlockData(errorCode);
        if (m_bCreated && m_factory.pfnDestroy)
            m_factory.pfnDestroy();
    }
    // A copy would release the same records and destroy the object a second time.
    CRunGuard(const CRunGuard&) = delete;
    CRunGuard& operator=(const CRunGuard&) = delete;

    VeltFillMissingNs::VeltFillMissing* Create()
    {
        // Set before the call, so destroy also runs when create returns null or throws.
        m_bCreated = true;
        return m_factory.pfnCreate();
    }

    FloatMatrixBlock filled;
    FloatMatrixBlock errorCode;

private:
    // Held by value, so create and destroy come from the same pair even if another factory is
    // installed during the run.
    SFillMissingFactory m_factory;
    bool m_bCreated = false;
};

} // namespace

SFillMissingFactory LibraryFactory()
{
    return {&VeltFillMissingNs::VeltFillMissingFactory::create,
            &VeltFillMissingNs::VeltFillMissingFactory::destroy};
}

SFillMissingFactory CurrentFactory()
{
    return g_factory;
}

SFillMissingFactory InstallFactory(SFillMissingFactory factory)
{
    const SFillMissingFactory previous = g_factory;
    // A pair lacking either function brings back the library's own. The caller can hand the
    // returned pair back later to restore it.
    g_factory = (factory.pfnCreate && factory.pfnDestroy) ? factory : LibraryFactory();
    return previous;
}

int32_t RunFillMissing(const float* pBlock, int32_t nRows, int32_t nCols, int32_t nMethod, bool bScale,
                       bool bCenter, std::vector<float>& filled)
{
    // Emptied before the first check, so every failure return leaves the caller with an empty
    // result.
    filled.clear();
    if (!pBlock || nRows < 1 || nCols < 1)
        return VeltFillMissingNs::kFillMissingBadArgument;
    // Widened before multiplying: 50000 rows by 50000 columns exceed a 32-bit integer.
    const size_t n = size_t(nRows) * size_t(nCols);

    // The library reads its input only; a copy keeps the caller's block out of its reach.
    std::vector<float> input(pBlock, pBlock + n);
    // Borrows the local copy's memory, so it stays outside the guard, which frees only the output
    // records.
    FloatMatrixBlock in;
    in.nCols = nCols;
    in.nRows = nRows;
    in.nPages = 1;
    in.pData = input.data();

    CRunGuard guard(g_factory);
    VeltFillMissingNs::VeltFillMissing* pObject = guard.Create();
    if (!pObject)
        return kFillMissingNoObject;
    // Both output records start empty, so that nothing unwritten can be taken for a result.
    guard.filled = FloatMatrixBlock{};
    guard.errorCode = FloatMatrixBlock{};
    const int32_t nStatus =
        pObject->Run(&in, fMissing, nMethod, bScale, bCenter, &guard.filled, nullptr, &guard.errorCode);
    if (nStatus != VeltFillMissingNs::kFillMissingOk)
        return nStatus;
    // The shape must match before n values are read from the library's memory. A page count of 0
    // is accepted like 1.
    if (!guard.filled.pData || guard.filled.nRows != nRows || guard.filled.nCols != nCols ||
        guard.filled.nPages > 1)
        return kFillMissingWrongResult;
    // Copied out here because the guard frees the library's record on return.
    filled.assign(guard.filled.pData, guard.filled.pData + n);
    return VeltFillMissingNs::kFillMissingOk;
}

const char* StatusText(int32_t nStatus)
{
    switch (nStatus) {
    case kFillMissingNoObject:
        return "The fill-missing library could not be started.";
    case kFillMissingWrongResult:
        return "The fill-missing library returned no usable table.";
    // Codes other than the two added on this side belong to the library, which supplies their
    // text.
    default:
        return VeltFillMissingNs::FillMissingStatusText(nStatus);
    }
}

} // namespace fillmissing
