// Point-wise and row-wise pre-treatments of CMatrix (normalisations, unit conversions, noise,
// computed expressions), baselines, the standard normal variate, centring and scaling.
//
// Every method takes its selection as one block (CSelectionBlock), transforms it through an engine
// kernel or pretreat::, and stores it back into exactly the cells it came from.

#include "base/Codes.h"
#include "kernels/ComputeExpr.h"
#include "kernels/TransformKernels.h"
#include "matrix/Matrix.h"
#include "matrix/PretreatFrame.h"
#include "matrix/PretreatKernels.h"
#include "sets/Set.h"

#include <cstring>
#include <string>

using namespace pretreat;

namespace {

// The engine frame for a kernel without a status: checks 1 to 4, 5 memory, copy, 6 buffer,
// kernel, write back.
template <class Kernel>
int32_t RunRowKernel(CMatrix& m, const CSet& ArCols, const CSet& ArRows, int32_t AnPln, const char* sBase,
                     Kernel kernel)
{
    // Both checks come before the block is built from these sets, and a refused selection skips
    // the memory check.
    if (!CheckSelection(m, ArCols, ArRows, AnPln, sBase) || !CheckMemory(m, sBase, 5))
        return CMatrix::PRETREAT_REFUSED;
    CSelectionBlock work(m, ArCols, ArRows, AnPln);
    // No cell has been changed up to here, so a refusal leaves the matrix as it was.
    if (!work.Load(true, sBase, 6))
        return CMatrix::PRETREAT_REFUSED;
    // The kernel sees a plain block of Rows() by Cols() values and knows nothing of the cells'
    // places in the matrix. It reports no failure, so the store follows without a test.
    kernel(work.Data(), work.Rows(), work.Cols());
    work.Store();
    return CMatrix::PRETREAT_DONE;
}

// The frame of the transformations computed here: the given checks have run; copy, transform,
// write back.
template <class Kernel>
int32_t RunHere(CMatrix& m, const CSet& ArCols, const CSet& ArRows, int32_t AnPln, Kernel kernel)
{
    // Makes no check on the sets, the plane or the storage: each caller must have done so, or the
    // block is built from an unchecked selection. Load gets no tag here, unlike in RunRowKernel.
    CSelectionBlock work(m, ArCols, ArRows, AnPln);
    if (!work.Load(true))
        return CMatrix::PRETREAT_REFUSED;
    kernel(work.Data(), work.Rows(), work.Cols());
    work.Store();
    return CMatrix::PRETREAT_DONE;
}

constexpr const char* kAreaTag = "CMatrix::NormalizeArea";

// The checks of the normalisations computed here (all under the tags of NormalizeArea).
bool CheckHereNormalization(const CMatrix& m, const CSet& ArCols, const CSet& ArRows, int32_t AnPln)
{
    return CheckSelection(m, ArCols, ArRows, AnPln, kAreaTag) && CheckMemory(m, kAreaTag, 5);
}

} // namespace

// ---- normalisations -------------------------------------------------------------------------

int32_t CMatrix::NormalizeArea(const CSet& ArCols, const CSet& ArRows, int32_t AnPln)
{
    if (!CheckHereNormalization(*this, ArCols, ArRows, AnPln))
        return PRETREAT_REFUSED;
    // The qualifier is needed: inside this member the bare name would find CMatrix::NormalizeArea
    // itself.
    return RunHere(*this, ArCols, ArRows, AnPln, pretreat::NormalizeArea);
}

int32_t CMatrix::NormalizeUnitVector(const CSet& ArCols, const CSet& ArRows, int32_t AnPln)
{
    if (!CheckHereNormalization(*this, ArCols, ArRows, AnPln))
        return PRETREAT_REFUSED;
    return RunHere(*this, ArCols, ArRows, AnPln, pretreat::NormalizeUnitVector);
}

int32_t CMatrix::NormalizePeak(const CSet& ArCols, const CSet& ArRows, int32_t AnPln, int32_t AnPeakVar)
{
    // A bad selection is reported under the NormalizeArea tag; only the peak position has a tag of
    // its own.
    if (!CheckHereNormalization(*this, ArCols, ArRows, AnPln) ||
        !VCHECK(AnPeakVar >= 1 && AnPeakVar <= ArCols.GetSize(), "CMatrix::NormalizePeak-1"))
        return PRETREAT_REFUSED;
    return RunHere(*this, ArCols, ArRows, AnPln, [AnPeakVar](float* a, int32_t nRows, int32_t nCols) {
        // AnPeakVar counts from 1 among the selected columns and is not a matrix column number,
        // while the kernel counts from 0. With columns 10, 20 and 30 selected, a value of 2
        // becomes index 1, which is column 20.
        pretreat::NormalizePeak(a, nRows, nCols, AnPeakVar - 1);
    });
}

int32_t CMatrix::NormalizeMean(const CSet& ArCols, const CSet& ArRows, int32_t AnPln)
{
    // RunRowKernel makes all the checks, under the tag given here, so nothing is tested
    // beforehand.
    return RunRowKernel(*this, ArCols, ArRows, AnPln, "CMatrix::NormalizeMean", EDTNORMMEAN);
}

int32_t CMatrix::NormalizeMaximum(const CSet& ArCols, const CSet& ArRows, int32_t AnPln)
{
    return RunRowKernel(*this, ArCols, ArRows, AnPln, "CMatrix::NormalizeMaximum", EDTNORMMAX);
}

int32_t CMatrix::NormalizeRange(const CSet& ArCols, const CSet& ArRows, int32_t AnPln)
{
    return RunRowKernel(*this, ArCols, ArRows, AnPln, "CMatrix::NormalizeRange", EDTNORMRANGE);
}

// ---- spectroscopic units ----------------------------------------------------------------------

int32_t CMatrix::SpectroscopicAbs2Ref(const CSet& ArCols, const CSet& ArRows, int32_t AnPln)
{
    // The unit conversions differ only in tag and kernel; checks, load and store are those of
    // RunRowKernel.
    return RunRowKernel(*this, ArCols, ArRows, AnPln, "CMatrix::SpectroscopicAbs2Ref", EDTABS2REF);
}

int32_t CMatrix::SpectroscopicRef2Abs(const CSet& ArCols, const CSet& ArRows, int32_t AnPln)
{
    return RunRowKernel(*this, ArCols, ArRows, AnPln, "CMatrix::SpectroscopicRef2Abs", EDTREF2ABS);
}

int32_t CMatrix::SpectroscopicRef2KM(const CSet& ArCols, const CSet& ArRows, int32_t AnPln)
{
    return RunRowKernel(*this, ArCols, ArRows, AnPln, "CMatrix::SpectroscopicRef2KM", EDTREF2KM);
}

// ---- noise and expressions ------------------------------------------------------------------

int32_t CMatrix::AddNoise(const CSet& ArCols, const CSet& ArRows, int32_t AnPln, float AfPropNoise,
                          float AfSDevAdditiveNoise)
{
    constexpr const char* kTag = "CMatrix::AddNoise";
    // Written out instead of using RunRowKernel because the noise checks take numbers 5 and 6,
    // which moves memory to 7 and the buffer to 8. A NaN fails these comparisons and is refused
    // too.
    if (!CheckSelection(*this, ArCols, ArRows, AnPln, kTag) ||
        !PRETREAT_CHECK_EXPR(AfSDevAdditiveNoise >= 0.0f, "AfSDevAdditiveNoise >= 0.0", kTag, 5) ||
        !PRETREAT_CHECK_EXPR(AfPropNoise >= 0.0f && AfPropNoise <= 100.0f,
                             "( AfPropNoise >= 0.0 ) && ( AfPropNoise <= 100.0 )", kTag, 6) ||
        !CheckMemory(*this, kTag, 7))
        return PRETREAT_REFUSED;
    CSelectionBlock work(*this, ArCols, ArRows, AnPln);
    if (!work.Load(true, kTag, 8))
        return PRETREAT_REFUSED;
    // The kernel takes the additive deviation before the proportional noise, the reverse of this
    // method's parameters. Both are floats, so a swap would compile unnoticed.
    EDTADDNOISE(work.Data(), work.Rows(), work.Cols(), AfSDevAdditiveNoise, AfPropNoise);
    work.Store();
    return PRETREAT_DONE;
}

int32_t CMatrix::Compute(const CSet& ArCols, const CSet& ArRows, int32_t AnPln, const char* AsExpression)
{
    constexpr const char* kTag = "CMatrix::Compute";
    // The order matters: strlen may only run once the null check has passed.
    if (!CheckSelection(*this, ArCols, ArRows, AnPln, kTag) ||
        !PRETREAT_CHECK_EXPR(AsExpression != nullptr, "AsExpression != NULL", kTag, 5) ||
        !PRETREAT_CHECK_EXPR(std::strlen(AsExpression) > 0, "strlen( AsExpression ) > 0", kTag, 6) ||
        !CheckMemory(*this, kTag, 7))
        return PRETREAT_REFUSED;
    // A failed expression may have changed part of the block: it works on a copy.
    CSelectionBlock work(*this, ArCols, ArRows, AnPln);
    // Passing false asks for the separate copy; the transformations without an error status pass
    // true.
    if (!work.Load(false, kTag, 8))
        return PRETREAT_REFUSED;
    const std::string sExpression(AsExpression);
    // The block's own positions do not tell which matrix rows and columns were selected, so their
    // numbers go in beside it. Only data pointers are passed, so both vectors must live until the
    // call ends.
    const std::vector<int32_t> rowNos = Members(ArRows);
    const std::vector<int32_t> colNos = Members(ArCols);
    int32_t nErrPos = 0, nErrCode = 0, nErrFlag = 0;
    EDTCOMPU(work.Data(), nullptr, work.Rows(), work.Cols(), 0, sExpression.c_str(),
             int32_t(sExpression.size()), 2, rowNos.data(), colNos.data(), nullptr, nErrPos, nErrCode,
             nErrFlag);
    // Returns before Store, so the copy is dropped and the matrix keeps its values. The flag
    // decides and the code only adds detail: a set flag with code 7 returns 7, with code 0 it
    // returns 1, so a failed expression gives a positive number.
    if (nErrFlag != 0)
        return nErrCode > 0 ? nErrCode : 1;
    work.Store();
    return PRETREAT_DONE;
}

// ---- baselines, SNV, centring and scaling ---------------------------------------------------
//
// The plane check of these comes after the others: a plane outside the matrix is refused
// before anything is read.

int32_t CMatrix::BaselineOffset(const CSet& ArCols, const CSet& ArRows, int32_t AnPln)
{
    constexpr const char* kTag = "CMatrix::BaselineOffset()";
    // RunHere tests none of this, so the checks are made here in full.
    if (!PRETREAT_CHECK(!ArCols.IsEmpty(), kTag, 1) || !PRETREAT_CHECK(!ArRows.IsEmpty(), kTag, 2) ||
        !CheckMemory(*this, kTag, 3) ||
        !PRETREAT_CHECK_EXPR(AnPln >= GetStartPln() && AnPln <= GetEndPln(), "AnPln in the matrix", kTag, 4))
        return PRETREAT_REFUSED;
    return RunHere(*this, ArCols, ArRows, AnPln, pretreat::BaselineOffset);
}

int32_t CMatrix::LinearBaselineCorr(const CSet& ArCols, const CSet& ArRows, int32_t AnPln,
                                    int32_t m_nFirstVarIdx, int32_t m_nSecondVarIdx)
{
    constexpr const char* kTag = "CMatrix::LinearBaselineCorr()";
    // Read before the empty check, which does no harm: the checks below refuse an empty set before
    // this count is used.
    const int32_t nCols = ArCols.GetSize();
    // The anchors are positions from 1 among the selected columns. They must differ, since one
    // column alone does not fix the slope of a line, but either may come first.
    if (!PRETREAT_CHECK(!ArCols.IsEmpty(), kTag, 1) || !PRETREAT_CHECK(!ArRows.IsEmpty(), kTag, 2) ||
        !PRETREAT_CHECK(m_nSecondVarIdx != m_nFirstVarIdx, kTag, 3) || !CheckMemory(*this, kTag, 4) ||
        !PRETREAT_CHECK_EXPR(m_nFirstVarIdx >= 1 && m_nFirstVarIdx <= nCols && m_nSecondVarIdx >= 1 &&
                                 m_nSecondVarIdx <= nCols,
                             "anchors among the selected columns", kTag, 5) ||
        !PRETREAT_CHECK_EXPR(AnPln >= GetStartPln() && AnPln <= GetEndPln(), "AnPln in the matrix", kTag, 6))
        return PRETREAT_REFUSED;
    // Capturing by reference works because RunHere calls the kernel before it returns. With 5
    // columns selected, anchors 1 and 5 become indices 0 and 4.
    return RunHere(*this, ArCols, ArRows, AnPln, [&](float* a, int32_t nR, int32_t nC) {
        pretreat::LinearBaseline(a, nR, nC, m_nFirstVarIdx - 1, m_nSecondVarIdx - 1);
    });
}

int32_t CMatrix::StandardNormalVariate(const CSet& ArCols, const CSet& ArRows, int32_t AnPln)
{
    constexpr const char* kTag = "CMatrix::StandardNormalVariate()";
    // The same checks in the same order as BaselineOffset; only the tag and the kernel differ.
    if (!PRETREAT_CHECK(!ArCols.IsEmpty(), kTag, 1) || !PRETREAT_CHECK(!ArRows.IsEmpty(), kTag, 2) ||
        !CheckMemory(*this, kTag, 3) ||
        !PRETREAT_CHECK_EXPR(AnPln >= GetStartPln() && AnPln <= GetEndPln(), "AnPln in the matrix", kTag, 4))
        return PRETREAT_REFUSED;
    return RunHere(*this, ArCols, ArRows, AnPln, pretreat::StandardNormalVariate);
}

int32_t CMatrix::CenterScale(const CSet& ArCols, const CSet& ArRows, int32_t AnPln, int32_t AnScaleMode)
{
    constexpr const char* kTag = "CMatrix::CenterScale()";
    // The mode is tested as a range, so the constants from CS_CENTER to CS_BOTH must stay
    // consecutive; a value put between them would be accepted here and reach the kernel.
    if (!PRETREAT_CHECK(!ArCols.IsEmpty(), kTag, 1) || !PRETREAT_CHECK(!ArRows.IsEmpty(), kTag, 2) ||
        !CheckMemory(*this, kTag, 3) ||
        !PRETREAT_CHECK_EXPR(AnPln >= GetStartPln() && AnPln <= GetEndPln(), "AnPln in the matrix", kTag,
                             4) ||
        !PRETREAT_CHECK_EXPR(AnScaleMode >= CS_CENTER && AnScaleMode <= CS_BOTH, "AnScaleMode in 0 to 2",
                             kTag, 5))
        return PRETREAT_REFUSED;
    return RunHere(*this, ArCols, ArRows, AnPln, [AnScaleMode](float* a, int32_t nR, int32_t nC) {
        // The block holds the selected cells only, so rows left out of ArRows have no influence on
        // the result. The mode goes through unchanged, as the kernel takes the same constants.
        pretreat::CenterScale(a, nR, nC, AnScaleMode);
    });
}
