// Derivatives and smoothing filters of CMatrix. Each selected row of one plane is a signal over
// the selected columns in ascending order; a selection with holes is treated as if its columns
// were adjacent.

#include "base/Codes.h"
#include "base/Exceptions.h"
#include "engine/Threads.h"
#include "kernels/TransformKernels.h"
#include "matrix/Matrix.h"
#include "matrix/PretreatFrame.h"
#include "matrix/PretreatKernels.h"
#include "sets/Set.h"

#include <new>
#include <stdexcept>

using namespace pretreat;

namespace {

// Orders whose gap (or segment) must be odd.
bool IsOddOrder(int32_t nOrder)
{
    return nOrder == 1 || nOrder == 3;
}

// The factor that turns the Savitzky-Golay result (the derivative divided by the factorial of its
// order) into the derivative, for matrices of the current format.
float SGolayFactor(int32_t nFormatNumber, int32_t nDerivative)
{
    if (nFormatNumber < 18)
        return 1.0f;
    switch (nDerivative) {
    case 2:
        return 2.0f;
    case 3:
        return 6.0f;
    case 4:
        return 24.0f;
    default:
        return 1.0f;
    }
}

// The outcome of an engine kernel's status: memory statuses raise the memory exception, 0 is
// done, anything else is handed back with the matrix unchanged.
int32_t KernelOutcome(int32_t nStatus)
{
    if (nStatus == 1)
        throw CMemoryException();
    return nStatus == 0 ? CMatrix::PRETREAT_DONE : nStatus;
}

// Runs a filter computed here: an allocation that fails is the memory exception, never a bare
// std::bad_alloc; the selection is then unchanged.
template <class Body>
int32_t WithMemoryException(Body body)
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    } catch (const std::length_error&) {
        throw CMemoryException();
    }
}

// Copies the selection, applies the derivative filter and writes the result back.
template <class MakeFilter>
int32_t RunFilter(CMatrix& m, const CSet& ArCols, const CSet& ArRows, int32_t AnPln, MakeFilter makeFilter)
{
    return WithMemoryException([&] {
        const SDerivativeFilter f = makeFilter();
        CSelectionBlock work(m, ArCols, ArRows, AnPln);
        if (!work.Load(true))
            return CMatrix::PRETREAT_REFUSED;
        if (!ApplyDerivativeFilter(work.Data(), work.Rows(), work.Cols(), f))
            return CMatrix::PRETREAT_REFUSED;
        work.Store();
        return CMatrix::PRETREAT_DONE;
    });
}

// The refusals of a filter over an odd segment of at least 3 columns: checks 5 to 7 under sTag.
bool CheckOddSegment(const CMatrix& m, const CSet& ArCols, const CSet& ArRows, int32_t AnPln,
                     int32_t AnSegmentSize, const char* sTag)
{
    return CheckSelection(m, ArCols, ArRows, AnPln, sTag) && PRETREAT_CHECK(AnSegmentSize >= 3, sTag, 5) &&
           PRETREAT_CHECK((AnSegmentSize % 2) == 1, sTag, 6) && CheckMemory(m, sTag, 7);
}

// Checks the segment, then runs a window filter computed here (median, Gaussian) over a copy of
// the selection and writes the result back; a segment wider than MAX_FILTER_SEGMENT is refused.
int32_t RunWindowFilter(CMatrix& m, const CSet& ArCols, const CSet& ArRows, int32_t AnPln,
                        int32_t AnSegmentSize, const char* sTag,
                        void (*filter)(float*, int32_t, int32_t, int32_t))
{
    if (!CheckOddSegment(m, ArCols, ArRows, AnPln, AnSegmentSize, sTag))
        return CMatrix::PRETREAT_REFUSED;
    if (AnSegmentSize > CMatrix::MAX_FILTER_SEGMENT)
        return kKernelRefused;
    return WithMemoryException([&] {
        CSelectionBlock work(m, ArCols, ArRows, AnPln);
        if (!work.Load(true))
            return CMatrix::PRETREAT_REFUSED;
        filter(work.Data(), work.Rows(), work.Cols(), AnSegmentSize);
        work.Store();
        return CMatrix::PRETREAT_DONE;
    });
}

} // namespace

// ---- derivatives ----------------------------------------------------------------------------

int32_t CMatrix::DerivateNorris(const CSet& ArCols, const CSet& ArRows, int32_t AnPln, int32_t AnSegmentSize,
                                int32_t AnDifference)
{
    constexpr const char* kTag = "CMatrix::DerivateNorris";
    if (!CheckSelection(*this, ArCols, ArRows, AnPln, kTag) || !PRETREAT_CHECK(AnSegmentSize >= 3, kTag, 5) ||
        !PRETREAT_CHECK((AnSegmentSize % 2) == 1, kTag, 6) ||
        !PRETREAT_CHECK(AnDifference >= (AnSegmentSize - 1), kTag, 7) ||
        !PRETREAT_CHECK((AnDifference % 2) == 0, kTag, 8) || !CheckMemory(*this, kTag, 9))
        return PRETREAT_REFUSED;
    CSelectionBlock work(*this, ArCols, ArRows, AnPln);
    if (!work.Load(true, kTag, 10))
        return PRETREAT_REFUSED;
    const int32_t nCols = work.Cols();
    const int32_t nWork = 2 * nCols + 3;
    std::vector<float> w = WorkVector<float>(nWork), d = WorkVector<float>(nWork);
    int32_t nStatus = 0;
    EDTDERNORRIS(work.Data(), work.Rows(), nCols, AnSegmentSize, AnDifference, w.data(), d.data(), nWork,
                 nStatus, EngineRowSplit(int64_t{work.Rows()} * nCols));
    const int32_t nOutcome = KernelOutcome(nStatus);
    if (nOutcome == PRETREAT_DONE)
        work.Store();
    return nOutcome;
}

int32_t CMatrix::DerivateNorrisGap(const CSet& ArCols, const CSet& ArRows, int32_t AnPln,
                                   int32_t AnDerivateOrder, int32_t AnGapSize)
{
    constexpr const char* kTag = "CMatrix::DerivateNorrisGap";
    if (!CheckSelection(*this, ArCols, ArRows, AnPln, kTag) ||
        !PRETREAT_CHECK(AnDerivateOrder > 0 && AnDerivateOrder <= 4, kTag, 5) ||
        !PRETREAT_CHECK(AnGapSize >= 0, kTag, 6) ||
        !PRETREAT_CHECK_EXPR(
            int64_t{AnGapSize} <= ((int64_t{ArCols.GetSize()} - AnDerivateOrder - 1) / AnDerivateOrder),
            "AnGapSize <= ((ArCols.GetSize() - AnDerivateOrder - 1)/AnDerivateOrder)", kTag, 7) ||
        !PRETREAT_CHECK(!IsOddOrder(AnDerivateOrder) || (AnGapSize % 2) != 0, kTag, 8) ||
        !CheckMemory(*this, kTag, 9))
        return PRETREAT_REFUSED;
    return RunFilter(*this, ArCols, ArRows, AnPln,
                     [&] { return NorrisGapFilter(AnDerivateOrder, AnGapSize); });
}

int32_t CMatrix::DerivateGapSegment(const CSet& ArCols, const CSet& ArRows, int32_t AnPln,
                                    int32_t AnDerivateOrder, int32_t AnGapSize, int32_t AnSegmentSize)
{
    constexpr const char* kTag = "CMatrix::DerivateGapSegment";
    if (!CheckSelection(*this, ArCols, ArRows, AnPln, kTag) ||
        !PRETREAT_CHECK(AnDerivateOrder > 0 && AnDerivateOrder <= 4, kTag, 5) ||
        !PRETREAT_CHECK(AnGapSize >= 0, kTag, 6) || !PRETREAT_CHECK(AnSegmentSize >= 1, kTag, 7) ||
        !PRETREAT_CHECK_EXPR(
            (int64_t{AnGapSize} + AnSegmentSize) <= (int64_t{ArCols.GetSize()} / (AnDerivateOrder + 1)),
            "(AnGapSize + AnSegmentSize) <= (ArCols.GetSize() / (AnDerivateOrder + 1))", kTag, 8) ||
        !PRETREAT_CHECK(!IsOddOrder(AnDerivateOrder) || (AnGapSize % 2) != 0, kTag, 9) ||
        !PRETREAT_CHECK(IsOddOrder(AnDerivateOrder) || (AnSegmentSize % 2) != 0, kTag, 10) ||
        !CheckMemory(*this, kTag, 11))
        return PRETREAT_REFUSED;
    return RunFilter(*this, ArCols, ArRows, AnPln,
                     [&] { return GapSegmentFilter(AnDerivateOrder, AnGapSize, AnSegmentSize); });
}

int32_t CMatrix::DerivateSGolay(const CSet& ArCols, const CSet& ArRows, int32_t AnPln, int32_t AnIDerivate,
                                int32_t AnNumLeftPoints, int32_t AnNumRightPoints, int32_t AnOrder)
{
    constexpr const char* kTag = "CMatrix::DerivateSGolay";
    if (!CheckSelection(*this, ArCols, ArRows, AnPln, kTag) || !PRETREAT_CHECK(AnIDerivate >= 0, kTag, 5) ||
        !PRETREAT_CHECK_EXPR(int64_t{ArCols.GetSize()} > (int64_t{AnNumLeftPoints} + AnNumRightPoints + 1),
                             "ArCols.GetSize() > ( AnNumLeftPoints + AnNumRightPoints + 1 )", kTag, 6) ||
        !PRETREAT_CHECK_EXPR(AnOrder <= (int64_t{AnNumLeftPoints} + AnNumRightPoints),
                             "AnOrder <= ( AnNumLeftPoints + AnNumRightPoints )", kTag, 7) ||
        !PRETREAT_CHECK(AnIDerivate <= AnOrder, kTag, 8) || !CheckMemory(*this, kTag, 9))
        return PRETREAT_REFUSED;
    const float fFactor = SGolayFactor(GetFormatNumber(), AnIDerivate);
    CSelectionBlock work(*this, ArCols, ArRows, AnPln);
    // Every other row: the filter reads and writes those rows of the matrix itself.
    std::vector<float*> cols;
    if (int32_t nRows = 0; work.EveryOtherRow(cols, nRows)) {
        const int32_t nCols = static_cast<int32_t>(cols.size());
        const std::vector<float> edges =
            SGolayEdgesEveryOther(cols.data(), nRows, nCols, AnNumLeftPoints, AnNumRightPoints);
        std::vector<float> coef = WorkVector<float>(nCols);
        int32_t nStatus = 0;
        EDTSGOLAYEVERYOTHER(cols.data(), nRows, nCols, AnNumLeftPoints, AnNumRightPoints, AnOrder,
                            AnIDerivate, coef.data(), nStatus, EngineRowSplit(int64_t{nRows} * nCols));
        if (nStatus == kSGolaySingular)
            throw CStructuredException(SE_FLT_DIVIDE_BY_ZERO);
        if (nStatus == 0) {
            FinishSGolayEveryOther(cols.data(), nRows, nCols, AnNumLeftPoints, AnNumRightPoints, fFactor,
                                   edges);
            return PRETREAT_DONE;
        }
        // refused (its work memory, or arguments the copy's filter reports): the copy below
    }
    if (!work.Load(true, kTag, 10))
        return PRETREAT_REFUSED;
    float* a = work.Data();
    const int32_t nRows = work.Rows(), nCols = work.Cols();
    // The edge columns are kept so that a missing input there stays missing.
    const std::vector<float> edges = SGolayEdges(a, nRows, nCols, AnNumLeftPoints, AnNumRightPoints);
    std::vector<float> coef = WorkVector<float>(nCols), scratch = WorkVector<float>(nCols);
    int32_t nStatus = 0;
    EDTSGOLAY(a, nRows, nCols, AnNumLeftPoints, AnNumRightPoints, AnOrder, AnIDerivate, coef.data(),
              scratch.data(), nCols, nStatus, EngineRowSplit(int64_t{nRows} * nCols));
    if (nStatus == kSGolaySingular)
        throw CStructuredException(SE_FLT_DIVIDE_BY_ZERO);
    const int32_t nOutcome = KernelOutcome(nStatus);
    if (nOutcome != PRETREAT_DONE)
        return nOutcome;
    FinishSGolay(a, nRows, nCols, AnNumLeftPoints, AnNumRightPoints, fFactor, edges);
    work.Store();
    return PRETREAT_DONE;
}

// ---- smoothing ------------------------------------------------------------------------------

int32_t CMatrix::SmoothSGolay(const CSet& ArCols, const CSet& ArRows, int32_t AnPln, int32_t AnNumLeftPoints,
                              int32_t AnNumRightPoints, int32_t AnOrder)
{
    return DerivateSGolay(ArCols, ArRows, AnPln, 0, AnNumLeftPoints, AnNumRightPoints, AnOrder);
}

int32_t CMatrix::SmoothMovingAverage(const CSet& ArCols, const CSet& ArRows, int32_t AnPln,
                                     int32_t AnSegmentSize)
{
    constexpr const char* kTag = "CMatrix::SmoothMovingAverage";
    if (!CheckOddSegment(*this, ArCols, ArRows, AnPln, AnSegmentSize, kTag))
        return PRETREAT_REFUSED;
    CSelectionBlock work(*this, ArCols, ArRows, AnPln);
    if (!work.Load(true, kTag, 8))
        return PRETREAT_REFUSED;
    const int32_t nCols = work.Cols();
    std::vector<float> w = WorkVector<float>(nCols);
    int32_t nStatus = 0;
    EDTMOVINGAVG(work.Data(), work.Rows(), nCols, AnSegmentSize, w.data(), nCols, nStatus);
    const int32_t nOutcome = KernelOutcome(nStatus);
    if (nOutcome == PRETREAT_DONE)
        work.Store();
    return nOutcome;
}

int32_t CMatrix::MedianFilter(const CSet& ArCols, const CSet& ArRows, int32_t AnPln, int32_t AnSegmentSize)
{
    return RunWindowFilter(*this, ArCols, ArRows, AnPln, AnSegmentSize, "CMatrix::MedianFilter",
                           pretreat::MedianFilter);
}

int32_t CMatrix::GuassianFilter(const CSet& ArCols, const CSet& ArRows, int32_t AnPln, int32_t AnSegmentSize)
{
    return RunWindowFilter(*this, ArCols, ArRows, AnPln, AnSegmentSize, "CMatrix::GuassianFilter",
                           pretreat::GaussianFilter);
}
