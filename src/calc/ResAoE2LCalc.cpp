/*
 * Fits a two-level design by regression on its cube samples, then tests the effects and the
 * curvature. Calculate drives the run: it cuts the used rows out of the source matrices, fits,
 * saves the regression, doubles the coefficients in CalcEffects and hands the centre and reference
 * responses to CalcValidation and then CalcCurvature. The order matters, because CalcCurvature
 * runs the tests whose method flags CalcValidation has set, and both read the sample counts that
 * Calculate keeps in members. The static tests work on plain arrays; F, p and limits have one row
 * per response, and a value that can't be computed is stored as missing.
 */
#include "calc/ResAoE2LCalc.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "calc/DesignCalcSupport.h"
#include "calc/EigenArray.h"
#include "calc/ObjectWarner.h"
#include "calc/RawStatsArray.h"
#include "calc/ResMLRCalc.h"
#include "datatable/InteractionArray.h"
#include "kernels/Distributions.h"
#include "kernels/GuardedMath.h"
#include "matrix/Matrix.h"
#include "numeric/IndexSorter.h"
#include "numeric/MathUtils.h"
#include "results/ProgressModel.h"

#include <algorithm>
#include <cmath>
#include <set>

using namespace design_calc;

namespace {

/// Sum of squares of the smaller effects below this fraction of the response's total squared
/// effects counts as zero (effects that are zero up to rounding).
constexpr double kCoscindZeroFraction = 1e-6;

/// The variance of a response as its effects' sums of squares and an error sum of squares on nu
/// degrees of freedom give it (0 when they give none): the scale of its F tests.
double ResponseScale(const CFloatMatrix& B, const CFloatMatrix& diag, int32_t r, float ssErr, int32_t nu)
{
    // Each effect with a usable coefficient adds b*b/d on one degree of freedom: b = 1.5 and d =
    // 0.125 add 2.25 / 0.125 = 18. The error sum then joins on its nu degrees, so with an error
    // sum of 6 on 3 the scale is (18 + 6) / 4 = 6.
    double ss = 0.0;
    int32_t df = 0;
    for (int32_t k = 0; k < B.Rows(); ++k) {
        const float b = B(k, r), d = diag(k, 0);
        // An effect left out here must be left out of df as well, or the mean would be too small.
        // The test on d also keeps the division below away from zero.
        if (IsMiss(b) || IsMiss(d) || !(d > 0.0f))
            continue;
        ss += double(b) * b / d;
        ++df;
    }
    // A response without a usable error term still gets a scale, from its effects alone.
    if (!IsMiss(ssErr) && nu > 0) {
        ss += ssErr;
        df += nu;
    }
    return df > 0 && ss > 0.0 ? ss / df : 0.0;
}

// Gives a result its full size with every entry missing, so that a test has to write only the
// entries it can compute. The matrix is marked valid because missing entries are a legitimate
// result to store.
void FillMissing(CFloatMatrix* p, int32_t nRows, int32_t nCols)
{
    p->SetSize(nRows, nCols);
    p->Fill(fMissing);
    p->SetValid(true);
}

/// The F tests of response r's nKE effects against the error mean square s on nu degrees of
/// freedom (row r of F and P), and the response's limit at each significance level: the largest
/// 2 sqrt(Fc s d) over the effects, 0 without effects, missing without an error mean square
/// (bHaveErr false) or where a critical value fails. A negative product is reported under sTag.
void TestEffects(const CFloatMatrix& B, const CFloatMatrix& diag, int32_t r, int32_t nKE, float s, int32_t nu,
                 double scale, bool bHaveErr, const char* sTag, CFloatMatrix* pF, CFloatMatrix* pP,
                 CFloatMatrix* pLimits)
{
    // Zero is the starting value of the running maximum below. Without an error mean square the
    // limits start as missing and the loop over the levels is never entered, while F and p are
    // still asked of FTest.
    for (int32_t m = 0; m < NUM_SIGNIF_LEVELS; ++m)
        (*pLimits)(r, m) = bHaveErr ? 0.0f : fMissing;
    for (int32_t k = 0; k < nKE; ++k) {
        const float b = B(k, r), d = diag(k, 0);
        int32_t dok = 0;
        // With d the effect's entry on the dispersion diagonal, b*b/d is the sum of squares of the
        // effect on its one degree of freedom, which FTest sets against s.
        const float q = SAFEDIVIDE(MultiplyMissing(b, b), d, dok);
        FTest(q, 1, s, nu, &(*pF)(r, k), &(*pP)(r, k), scale);
        if (!bHaveErr)
            continue;
        for (int32_t m = 0; m < NUM_SIGNIF_LEVELS; ++m) {
            // Once one effect has made the limit of a level missing it stays missing, so a limit
            // is not quietly taken over the remaining effects.
            if (IsMiss((*pLimits)(r, m)))
                continue;
            int32_t st = 0;
            // The critical value belongs to the upper tail: a level of 0.05 asks for the 0.95
            // point.
            const float Fc = FINV(1.0f - kSignifLevels[size_t(m)], float(nu), 1.0f, st);
            if (st != 0 || IsMiss(Fc) || IsMiss(d)) {
                (*pLimits)(r, m) = fMissing;
                continue;
            }
            // An effect is significant when b*b / (s d) exceeds Fc, that is when |b| > sqrt(Fc s
            // d). The limit is meant for effects, which are 2b, hence the factor 2 below. With Fc
            // = 5.32, s = 2 and d = 0.125 the product is 1.33 and the limit about 2.31.
            const float v = Fc * s * d;
            if (!VCHECK_EXPR(v >= 0.0f, "f >= 0.0f", sTag))
                continue;
            (*pLimits)(r, m) = std::max((*pLimits)(r, m), 2.0f * std::sqrt(v));
        }
    }
}

} // namespace

CResAoE2LCalc::CResAoE2LCalc() : CDesignCalc(IDS_CAPTION_AOE2L, IDS_CALC_NEGATIVE_VALUES) {}

CResAoE2LCalc::~CResAoE2LCalc() = default;

// Runs the whole analysis and returns at the first step that stops or fails. Results saved before
// that point are not taken back here.
int32_t CResAoE2LCalc::Calculate()
{
    if (StepStopped(Text(11602), 0.0))
        return RS_ABORTED;

    // The coded levels (3) and the responses (2) are required. The reference responses (4) are
    // optional, so a null pMYRef is a normal case and is tested wherever it is used.
    CMatrix* pMLRaw = FindResultMatrix(3);
    CMatrix* pMYRaw = FindResultMatrix(2);
    CMatrix* pMYRef = FindResultMatrix(4);
    if (!VCHECK_EXPR(pMLRaw != nullptr, "pMLRaw != NULL", "CResAoE2LCalc::Calculate,2") ||
        !VCHECK_EXPR(pMYRaw != nullptr, "pMYRaw != NULL", "CResAoE2LCalc::Calculate,3"))
        return RS_INTERNAL;

    // Sets: used samples, reference rows, main X variables, Y columns.
    const CSet used = UsedNumbers(GetNumSam(), GetKeepOutSamSet());
    const CSet usedRef = pMYRef ? UsedNumbers(pMYRef->GetHeight(), GetKeepOutRefSamSet()) : CSet();
    const CSet usedMainX = UsedMainXVars(*this);
    const CSet yCols = UsedYCols(*pMYRaw, GetKeepOutYVarSet());
    const int32_t one = DPT_CUBE, four = DPT_CENTER;
    const std::unique_ptr<CSet> pCube = MakeSampleSet(&CResData::IsSampleType, &one, true);
    const std::unique_ptr<CSet> pCenter = MakeSampleSet(&CResData::IsSampleType, &four, false);

    // Kept-out cube samples would need made-up replicate rows: refused before anything is computed.
    for (SETPOS pos = pCube->GetHeadPosition(); int32_t n = pCube->GetNext(pos);)
        if (GetKeepOutSamSet().HasMember(n))
            return STATUS_KEPT_OUT_DESIGN;
    // Rows of XL and Y, both flag arrays and designPts all follow this one set. Building one of
    // them from another set would pair responses with the wrong samples.
    const CSet& design = used;

    // Copies: coded levels, Y, reference Y.
    CInteractionArray XL;
    {
        const CSet rows = ToMatrixRows(*pMLRaw, design), cols = ToMatrixCols(*pMLRaw, usedMainX);
        pMLRaw->CopyToArray(&XL, 0, &rows, &cols);
        // Turns level indices into the coded values -1 and +1. It has to come before XCube is cut
        // out of XL, since doubling a coefficient gives the effect only when low and high lie two
        // units apart.
        XL.LevelIdx2Normalized();
    }
    // YRawRef stays empty when there is no reference matrix or no used reference row. nIE is then
    // 0, which keeps the later steps from using it.
    CFloatMatrix Y, YRawRef;
    {
        const CSet rows = ToMatrixRows(*pMYRaw, design);
        pMYRaw->CopyToArray(&Y, 0, &rows, &yCols);
    }
    if (pMYRef && !usedRef.IsEmpty()) {
        const CSet rows = ToMatrixRows(*pMYRef, usedRef);
        CSet refCols;
        // Reference columns are found by their offset from the first response column, so both
        // matrices must hold the responses in the same order. If the responses start at column 5
        // and the reference at column 1, response column 7 maps to 3.
        for (SETPOS pos = yCols.GetHeadPosition(); int32_t c = yCols.GetNext(pos);)
            refCols.Add(pMYRef->GetStartCol() + (c - pMYRaw->GetStartCol()));
        pMYRef->CopyToArray(&YRawRef, 0, &rows, &refCols);
    }

    VCHECK_EXPR(!GetIncludeRefSamsInPCA(), "!GetIncludeRefSamsInPCA()", "CResAoE2LCalc::Calculate,8");
    SetNumPCs(0);
    SetIsTwoLevelDesign(true);
    SetMaxNumLevels(0);

    const int32_t nID = design.GetSize();
    const CDWordArray cubeFlags = FlagsOf(design, *pCube);
    const CDWordArray centerFlags = FlagsOf(design, *pCenter);
    int32_t nIB = 0, nIO = 0;
    for (int32_t i = 0; i < nID; ++i) {
        nIB += cubeFlags[i] ? 1 : 0;
        nIO += centerFlags[i] ? 1 : 0;
    }
    const int32_t nIE = usedRef.GetSize();
    // nK counts the main variables only, while nKE also counts the interactions. The levels copied
    // above have nK columns; the regression's X and coefficients have nKE.
    const int32_t nK = usedMainX.GetSize(), nJ = yCols.GetSize(), nKE = GetNumUsedXVar();
    // Kept in members because CalcValidation and CalcCurvature read the counts from there and not
    // from their arguments.
    m_nIB = nIB;
    m_nIO = nIO;
    m_nIE = nIE;
    VCHECK_EXPR(nK == GetNumUsedMainXVar(), "nK == GetNumUsedMainXVar()", "CResAoE2LCalc::Calculate,9");
    VCHECK_EXPR(nJ == GetNumUsedYVar(), "nJ == GetNumUsedYVar()", "CResAoE2LCalc::Calculate,10");
    // The mean and each main variable take one degree of freedom, so three variables need at least
    // four cube samples.
    VCHECK_EXPR(nIB - nK - 1 >= 0, "nIB - nK - 1 >= 0", "CResAoE2LCalc::Calculate,11");
    CFloatMatrix XCube, YCube;
    // Only cube rows enter the regression. The centre rows are held back for the pure error and
    // for the curvature test, which needs a centre mean that did not influence the fit.
    XCube.CopyRowVectors(XL, cubeFlags);
    YCube.CopyRowVectors(Y, cubeFlags);
    XCube.SetValid(true);
    YCube.SetValid(true);

    if (StepStopped(Text(11600), 0.1))
        return RS_ABORTED;

    CBasicMLRArray mlr;
    int32_t rc = FitNested(
        0.6f, mlr, RS_CONDITION,
        [&] {
            // XCube holds main variables only; the interaction set passed here is what brings the
            // fit up to nKE columns.
            return mlr.SetRawData(XCube, YCube, EMLRValidation::None, nullptr, &GetIntTermSet(), false,
                                  false);
        },
        [&] {
            // The broker has to exist before the first SaveResultMatrix call below and before
            // CalcValidation asks it for start planes, so it is created inside the fit, once the
            // data have been accepted.
            m_pMatrixBroker = CreateMatrixBroker();
            VCHECK_EXPR(mlr.HasFullRank(), "MA.HasFullRank()", "CResAoE2LCalc::Calculate,15");
            return mlr.Calculate();
        });
    if (rc != 0)
        return rc;
    WarnFit(*this, mlr);

    // "xRaw": the regression's X on the cube rows, the main columns in the table's units.
    mlr.SetResultsTransposed(false);
    // Held in a member because mlr is local to this call, while GetXRawInt must still return the
    // matrix after the run.
    XRawInt = CFloatMatrix(mlr.GetM_XRaw());
    VCHECK_EXPR(XRawInt.Cols() == nKE, "rXRawInt.Cols() == nKE", "CResAoE2LCalc::Calculate,16");
    {
        CFloatMatrix xRaw;
        // The fit has one row per cube sample, but the stored matrix has one per design sample.
        // The flags say where each fitted row goes: with flags 1, 0, 1 the two fitted rows become
        // rows 0 and 2 of three.
        xRaw.CopyRowsExpand(XRawInt, cubeFlags);
        VCHECK_EXPR(xRaw.Cols() == nKE, "XRawIntFile.Cols() == nKE", "CResAoE2LCalc::Calculate,17");
        VCHECK_EXPR(xRaw.Rows() == nID, "XRawIntFile.Rows() == nID", "CResAoE2LCalc::Calculate,17.3");
        // The preliminary table overwrites only the first nK columns, over all nID rows, so the
        // interaction columns keep the regression's values. A table that is absent or smaller than
        // nID x nK is not used, and the main columns then stay coded.
        const CFloatArray* pPre = GetPreliminaryXRaw();
        if (pPre && pPre->Rows() >= nID && pPre->Cols() >= nK && xRaw.Cols() >= nK)
            xRaw.CopySubmatrix(0, 0, *pPre, 0, 0, nID, nK);
        xRaw.SetValid(true);
        SaveResultMatrix(1, xRaw, 0);
        // Centres and weights of interactions are saved only when the model has interactions, that
        // is when more X variables are used than main ones.
        if (GetNumUsedMainXVar() < GetNumUsedXVar()) {
            SaveResultMatrix(103, mlr.GetM_CentIS(), 0);
            SaveResultMatrix(102, mlr.GetM_WeightIS(), 0);
        }
    }

    if (StepStopped(Text(11645), 0.75))
        return RS_ABORTED;
    SaveResultMatrices(mlr, cubeFlags);

    CalcProgress(Text(11622), 0.8);
    mlr.SetResultsTransposed(false);
    CFloatMatrix Effects;
    CalcEffects(mlr, Effects);
    if (CalcCheckAbort())
        return RS_ABORTED;

    CalcProgress(Text(11624), 0.85);
    mlr.SetResultsTransposed(false);
    CDWordArray designPts;
    GetPointNumbers(GetSamPropsList(), &design, &designPts);
    VCHECK_EXPR(designPts.GetSize() == nID, "anDsgPtNos.GetSize() == nID", "CResAoE2LCalc::Calculate,18");
    CFloatMatrix YRawCenter;
    YRawCenter.CopyRowVectors(Y, centerFlags);
    YRawCenter.SetValid(true);
    CDWordArray centerPts;
    int32_t nCube = 0, nCenter = 0;
    // Centre points are collected in the order of the design set, the same order in which
    // CopyRowVectors takes the rows of YRawCenter, so point i describes row i. A sample in both
    // sets would count as cube, because that flag is tested first.
    for (int32_t i = 0; i < nID && i < designPts.GetSize(); ++i) {
        if (cubeFlags[i]) {
            ++nCube;
        } else if (centerFlags[i]) {
            ++nCenter;
            centerPts.Add(designPts[i]);
        } else {
            VCHECK_EXPR(false, "!\"Sample not in any set!\"", "CResAoE2LCalc::Calculate,19");
        }
    }
    VCHECK_EXPR(nCube == nIB, "nCubeSamIdx == nIB", "CResAoE2LCalc::Calculate,20");
    VCHECK_EXPR(nCenter == nIO, "nCenterSamIdx == nIO", "CResAoE2LCalc::Calculate,21");
    CDWordArray refPts;
    GetPointNumbers(GetRefSamPropsList(), &usedRef, &refPts);
    VCHECK_EXPR(refPts.GetSize() == nIE, "anRefPtNos.GetSize() == nIE", "CResAoE2LCalc::Calculate,22");
    // Without reference rows this matrix stays empty; the pooled method, the one that reads it, is
    // then skipped.
    CFloatMatrix YRawCenterAndRef;
    if (nIE > 0) {
        YRawCenterAndRef.ConcatenateRows(YRawCenter, YRawRef);
        YRawCenterAndRef.SetValid(true);
    }
    // Centre points first and reference points after them, matching the row order of
    // YRawCenterAndRef. Swapping one of the two would attach point numbers to the wrong responses
    // when replicates are grouped.
    CDWordArray centerAndRefPts = centerPts;
    for (int32_t i = 0; i < refPts.GetSize(); ++i)
        centerAndRefPts.Add(refPts[i]);
    rc = CalcValidation(nK, mlr, Effects, YRawCenter, YRawRef, YRawCenterAndRef, centerPts, refPts,
                        centerAndRefPts);
    if (rc != 0)
        return rc;
    if (CalcCheckAbort())
        return RS_ABORTED;

    CalcProgress(Text(11623), 0.9);
    // Must follow CalcValidation, whose method flags decide which curvature columns are computed.
    rc = CalcCurvature(YCube, YRawCenter, YRawRef, YRawCenterAndRef, centerPts, refPts, centerAndRefPts);
    if (rc != 0)
        return rc;
    if (CalcCheckAbort())
        return RS_ABORTED;

    return FinishRun(0.95);
}

// A coefficient is the change per coded unit and low to high spans two units, so 1.5 becomes an
// effect of 3. Effects is indexed like B, one row per effect, which is why the caller first
// switches the results to untransposed.
int32_t CResAoE2LCalc::CalcEffects(CBasicMLRArray& mlr, CFloatMatrix& Effects)
{
    const CFloatMatrix& B = mlr.GetM_B();
    Effects.SetSize(B.Rows(), B.Cols());
    for (int32_t c = 0; c < B.Cols(); ++c)
        for (int32_t r = 0; r < B.Rows(); ++r)
            Effects(r, c) = MultiplyMissing(B(r, c), 2.0f);
    Effects.SetValid(true);
    SaveResultMatrix(67, Transposed(Effects), 0);
    return 0;
}

void CResAoE2LCalc::SaveResultMatrices(CBasicMLRArray& mlr, const CDWordArray& anCubeFlags)
{
    mlr.SetResultsTransposed(false);
    SaveResultMatrix(40, mlr.GetM_B0(), 0);
    // Transposed so that a row is a response, the same layout as the stored effects.
    SaveResultMatrix(39, Transposed(mlr.GetM_B()), 0);
    SaveCommonRegressionMatrices(*this, mlr, &anCubeFlags);
    SaveRegressionAnova(*this, mlr);
}

// Inserting a number that is already in the set reports failure, which ends the search at the
// first repeat: 4, 7, 4 gives true, 4, 7, 9 gives false. An empty list has no replicates.
bool CResAoE2LCalc::HasReplicates(const CDWordArray& AanPtNos)
{
    std::set<uint32_t> seen;
    for (int32_t i = 0; i < AanPtNos.GetSize(); ++i)
        if (!seen.insert(AanPtNos[i]).second)
            return true;
    return false;
}

// Each method either runs or is skipped, and in both cases it writes its own plane of the three
// result matrices and sets its flag. A method that returns an error ends the sequence, so the
// later ones are then neither stored nor flagged.
int32_t CResAoE2LCalc::CalcValidation(int32_t /*nK*/, CBasicMLRArray& mlr, const CFloatMatrix& Effects,
                                      const CFloatMatrix& YRawCenter, const CFloatMatrix& YRawRef,
                                      const CFloatMatrix& YRawCenterAndRef, const CDWordArray& AanCenterPtNos,
                                      const CDWordArray& AanRefPtNos, const CDWordArray& AanCenterAndRefPtNos)
{
    const char* tag = "CResAoE2LCalc::CalcValidation,";
    const int32_t nKE = mlr.GetNumXColumns(), nJ = mlr.GetNumYVars();
    const int32_t nIO = m_nIO, nIE = m_nIE, nIOE = nIO + nIE;
    // Reports a failed condition under a numbered tag and returns its outcome. In this method only
    // the check on the dispersion diagonal stops the run.
    auto check = [&](bool b, const char* expr, int n) {
        return VCHECK_EXPR(b, expr, (std::string(tag) + std::to_string(n)).c_str());
    };
    check(Effects.Rows() == nKE, "Effects.Rows() == nKE", 1);
    if (nIE > 0) {
        check(nIOE == nIO + nIE, "nIOE == nIO + nIE", 2);
        check(AanRefPtNos.GetSize() == nIE, "AanRefPtNos .GetSize() == nIE", 3);
        check(AanCenterAndRefPtNos.GetSize() == nIOE, "AanCenterAndRefPtNos.GetSize() == nIOE", 4);
        check(YRawRef.Cols() == nJ, "YRawRef.Cols() == nJ", 5);
        check(YRawCenterAndRef.Cols() == nJ, "YRawCenterAndRef.Cols() == nJ", 6);
    }
    if (nIO > 0) {
        check(AanCenterPtNos.GetSize() == nIO, "AanCenterPtNos.GetSize() == nIO", 7);
        check(YRawCenter.Cols() == nJ, "YRawCenter.Cols() == nJ", 8);
    }
    // The layout has to be set before B and the residual variances are fetched, since the tests
    // index B as effect by response.
    mlr.SetResultsTransposed(false);
    const CFloatMatrix& B = mlr.GetM_B();
    const CFloatMatrix& ResYCalVar = mlr.GetM_ResYCalVar();
    CSVDArray& svd = mlr.GetM_XCentSVD();
    check(B.IsValid(), "B.IsValid()", 9);
    check(!B.IsTransposed(), "!B.IsTransposed()", 10);
    check(ResYCalVar.IsValid(), "ResYCalVar.IsValid()", 11);
    check(!ResYCalVar.IsTransposed(), "!ResYCalVar.IsTransposed()", 12);
    check(svd.IsValid(), "XCentSVD.IsValid()", 13);
    // The diagonal is computed on demand. The F tests divide by its entries, so the run can't go
    // on when it is still invalid afterwards.
    if (svd.IsValid() && !svd.GetDispersionDiag().IsValid())
        svd.CalcDispersionDiag();
    const CFloatMatrix& diag = svd.GetDispersionDiag();
    if (!check(diag.IsValid(), "DispDiag.IsValid()", 14))
        return RS_INTERNAL;

    CMatrixBroker* pBroker = GetMatrixBroker();
    const int32_t s68 = pBroker ? pBroker->GetStartPln(68) : 1;
    const int32_t s69 = pBroker ? pBroker->GetStartPln(69) : 1;
    const int32_t s70 = pBroker ? pBroker->GetStartPln(70) : 1;
    // Method numbers start at 1, so method 4 goes to the start plane plus 3. Each matrix has its
    // own start plane, which is 1 when there is no broker.
    auto store = [&](int32_t nMethod, CFloatMatrix& F, CFloatMatrix& P, CFloatMatrix& L) {
        SaveResultMatrix(68, F, s68 + nMethod - 1);
        SaveResultMatrix(69, P, s69 + nMethod - 1);
        SaveResultMatrix(70, L, s70 + nMethod - 1);
    };
    // A method that does not apply still stores matrices of the usual size, filled with missing
    // values, so that its planes are defined. The cleared flag also keeps CalcCurvature from using
    // the method.
    auto skip = [&](int32_t nMethod) {
        CFloatMatrix F, P, L;
        FillMissing(&F, nJ, nKE);
        FillMissing(&P, nJ, nKE);
        FillMissing(&L, nJ, NUM_SIGNIF_LEVELS);
        SetValMethodFlag(nMethod, false);
        store(nMethod, F, P, L);
    };
    // Pools the squared deviations of the replicates for each response and tests the effects
    // against them. The flag and the planes are written before the return code is looked at, so a
    // failed test still leaves its output behind.
    auto replicates = [&](int32_t nMethod, const CFloatMatrix& YR, const CDWordArray& pts) -> int32_t {
        CRawStatsArray stats(const_cast<float*>(YR.GetBuffer()), YR.GetTotRows(), YR.GetTotCols());
        // The buffer is handed over as it lies in memory, with its total rows and columns, so the
        // transposition has to be passed on separately or samples and responses would be
        // exchanged.
        stats.SetTransposed(YR.IsTransposed());
        CFloatMatrix sqrSum;
        CDWordArray degFdm, numSams;
        stats.CalcReplicateSquareSum(pts, &sqrSum, &degFdm, &numSams);
        CFloatMatrix F, P, L;
        const int32_t r = CalcValReplicates(nKE, nJ, B, diag, sqrSum, degFdm, &F, &P, &L);
        SetValMethodFlag(nMethod, true);
        store(nMethod, F, P, L);
        return r;
    };

    // 1 COSCIND: saturated designs.
    if (mlr.GetNumCalSamples() == mlr.GetRank() + 1) {
        // A saturated fit, such as 8 samples with rank 7, has no residual to test against, so the
        // effects are judged against each other.
        CFloatMatrix F, P, L;
        const int32_t r = CalcValCOSCIND(Effects, &F, &P, &L);
        SetValMethodFlag(STM_COSCIND, true);
        store(STM_COSCIND, F, P, L);
        if (r != 0)
            return r;
    } else {
        skip(STM_COSCIND);
    }
    // 2 HOIE: residual degrees of freedom left.
    if (mlr.GetNumSamples() > nKE + 1) {
        // Here the residual has degrees of freedom: 8 samples and 4 effects leave 3.
        CFloatMatrix F, P, L;
        const int32_t r = CalcValHOIE(mlr.GetNumSamples(), nKE, nJ, B, ResYCalVar, diag, &F, &P, &L);
        SetValMethodFlag(STM_HOIE, true);
        store(STM_HOIE, F, P, L);
        if (r != 0)
            return r;
    } else {
        skip(STM_HOIE);
    }
    // 4 Center, 3 Reference, 5 both.
    const bool bCenter = nIO >= 2;
    // Reference samples may all be different points, so their number alone proves nothing; a
    // repeated point number does.
    const bool bRef = HasReplicates(AanRefPtNos);
    if (bCenter) {
        if (const int32_t r = replicates(STM_CENTER, YRawCenter, AanCenterPtNos); r != 0)
            return r;
    } else {
        skip(STM_CENTER);
    }
    if (bRef) {
        if (const int32_t r = replicates(STM_REFERENCE, YRawRef, AanRefPtNos); r != 0)
            return r;
    } else {
        skip(STM_REFERENCE);
    }
    // The pooled method runs only if both sources qualify. With one of them it is marked as
    // skipped, even though that source has its own result.
    if (bCenter && bRef) {
        if (const int32_t r = replicates(STM_REF_CENTER, YRawCenterAndRef, AanCenterAndRefPtNos); r != 0)
            return r;
    } else {
        skip(STM_REF_CENTER);
    }
    return 0;
}

// Takes the effects of a response from smallest to largest in absolute value and compares each
// with the root mean square of those before it. The smallest has nothing before it and keeps
// missing F and p. No limits are computed, so pLimits stays missing throughout.
int32_t CResAoE2LCalc::CalcValCOSCIND(const CFloatMatrix& ArEffects, CFloatMatrix* pF, CFloatMatrix* pP,
                                      CFloatMatrix* pLimits)
{
    VCHECK_EXPR(!ArEffects.IsTransposed(), "!ArEffects.IsTransposed()", "CResAoE2LCalc::CalcValCOSCIND,1");
    const int32_t nKE = ArEffects.Rows(), nJ = ArEffects.Cols();
    FillMissing(pF, nJ, nKE);
    FillMissing(pP, nJ, nKE);
    FillMissing(pLimits, nJ, NUM_SIGNIF_LEVELS);
    for (int32_t j = 0; j < nJ; ++j) {
        CFloatMatrix e(nKE, 1);
        double total = 0.0;
        for (int32_t k = 0; k < nKE; ++k) {
            e(k, 0) = ArEffects(k, j);
            if (!IsMiss(e(k, 0)))
                total += double(e(k, 0)) * double(e(k, 0));
        }
        e.SetValid(true);
        CDWordArray order;
        order.SetSize(nKE);
        for (int32_t k = 0; k < nKE; ++k)
            order[k] = static_cast<uint32_t>(k);
        // Sorting rearranges order and leaves e alone, so order[i] is still the effect's original
        // index and the results land in its own column.
        CIndexSorter sorter(e, order, &CompareAbsAscending);
        sorter.Sort();
        double S = 0.0;
        for (int32_t i = 0; i < nKE; ++i) {
            const int32_t k = static_cast<int32_t>(order[i]);
            const float ef = e(k, 0);
            if (IsMiss(ef))
                continue;
            if (i >= 1) {
                // Guards the division below against a sum that is only rounding noise. The bound
                // is relative to the response: effects 1, -2 and 4 have a total of 21, so a sum up
                // to 0.000021 counts as zero.
                const bool bZero = S <= total * kCoscindZeroFraction;
                float t = fMissing;
                if (!bZero) {
                    // For effects 1, -2 and 4, the second gives 2 / sqrt(1 / 1) = 2 and the third
                    // 4 / sqrt(5 / 2), about 2.53.
                    const double v = std::fabs(double(ef)) / std::sqrt(S / i);
                    t = std::isfinite(v) ? static_cast<float>(v) : fMissing;
                }
                (*pF)(j, k) = t;
                if (!IsMiss(t)) {
                    int status = 0;
                    // i + 1 counts the tested effect together with the smaller ones.
                    const double p = COSCINDPsiP(t, i + 1, &status);
                    (*pP)(j, k) = status == 0 && !IsMiss(p) ? static_cast<float>(p) : fMissing;
                }
            }
            // Added only after the test, so that an effect is never part of the yardstick it is
            // measured with.
            S += double(ef) * double(ef);
        }
    }
    return 0;
}

// Uses the residual variance of the fit as the error mean square, with the same degrees of freedom
// for every response.
int32_t CResAoE2LCalc::CalcValHOIE(int32_t AnI, int32_t AnKE, int32_t AnJ, const CFloatMatrix& ArB,
                                   const CFloatMatrix& ArResYCalVar, const CFloatMatrix& ArDispDiag,
                                   CFloatMatrix* pF, CFloatMatrix* pP, CFloatMatrix* pLimits)
{
    const char* tag = "CResAoE2LCalc::CalcValHOIE,";
    auto check = [&](bool b, const char* expr, int n) {
        return VCHECK_EXPR(b, expr, (std::string(tag) + std::to_string(n)).c_str());
    };
    bool ok = check(ArB.Rows() == AnKE, "ArB.Rows() == AnKE", 1);
    ok = check(ArB.Cols() == AnJ, "ArB.Cols() == AnJ", 2) && ok;
    ok = check(ArResYCalVar.Rows() == AnJ, "ArResYCalVar.Rows() == AnJ", 3) && ok;
    ok = check(ArResYCalVar.Cols() == 1, "ArResYCalVar.Cols() == 1", 4) && ok;
    ok = check(ArDispDiag.Rows() == AnKE, "ArDispDiag.Rows() == AnKE", 5) && ok;
    ok = check(!ArDispDiag.IsTransposed(), "!ArDispDiag.IsTransposed()", 6) && ok;
    // Filled before the dimension checks are acted on, so the caller gets matrices of the right
    // size to store even when the test gives up.
    FillMissing(pF, AnJ, AnKE);
    FillMissing(pP, AnJ, AnKE);
    FillMissing(pLimits, AnJ, NUM_SIGNIF_LEVELS);
    if (!ok)
        return 0;
    const int32_t nu = AnI - AnKE - 1;
    const std::string limitTag = std::string(tag) + "7";
    for (int32_t r = 0; r < AnJ; ++r) {
        const float s = ArResYCalVar(r, 0);
        // The scale needs a sum of squares, so the mean square is multiplied back: a variance of 2
        // on 3 degrees of freedom gives 6.
        const double scale = ResponseScale(ArB, ArDispDiag, r, MultiplyMissing(s, float(nu)), nu);
        TestEffects(ArB, ArDispDiag, r, AnKE, s, nu, scale, !IsMiss(s), limitTag.c_str(), pF, pP, pLimits);
    }
    return 0;
}

// Differs from CalcValHOIE in its error term: sum of squares and degrees of freedom come from the
// replicates and may differ between responses. A sum of 6 on 3 degrees gives a mean square of 2.
int32_t CResAoE2LCalc::CalcValReplicates(int32_t AnKE, int32_t AnJ, const CFloatMatrix& ArB,
                                         const CFloatMatrix& ArDispDiag, const CFloatMatrix& ArSqrSum,
                                         const CDWordArray& AanDegFdm, CFloatMatrix* pF, CFloatMatrix* pP,
                                         CFloatMatrix* pLimits)
{
    const char* tag = "CResAoE2LCalc::CalcValReplicates,";
    auto check = [&](bool b, const char* expr, int n) {
        return VCHECK_EXPR(b, expr, (std::string(tag) + std::to_string(n)).c_str());
    };
    bool ok = check(ArB.Rows() == AnKE, "ArB.Rows() == AnKE", 1);
    ok = check(ArB.Cols() == AnJ, "ArB.Cols() == AnJ", 2) && ok;
    ok = check(ArDispDiag.Rows() == AnKE, "ArDispDiag.Rows() == AnKE", 3) && ok;
    ok = check(!ArDispDiag.IsTransposed(), "!ArDispDiag.IsTransposed()", 4) && ok;
    ok = check(ArSqrSum.Rows() == AnJ, "ArSqrSum.Rows() == AnJ", 5) && ok;
    ok = check(ArSqrSum.Cols() == 1, "ArSqrSum.Cols() == 1", 6) && ok;
    ok = check(AanDegFdm.GetSize() == AnJ, "AanDegFdm.GetSize() == AnJ", 7) && ok;
    FillMissing(pF, AnJ, AnKE);
    FillMissing(pP, AnJ, AnKE);
    FillMissing(pLimits, AnJ, NUM_SIGNIF_LEVELS);
    if (!ok)
        return 0;
    const std::string limitTag = std::string(tag) + "8";
    for (int32_t r = 0; r < AnJ; ++r) {
        const int32_t nu = static_cast<int32_t>(AanDegFdm[r]);
        int32_t sok = 0;
        const float s = SAFEDIVIDE(ArSqrSum(r, 0), float(nu), sok);
        const double scale = ResponseScale(ArB, ArDispDiag, r, ArSqrSum(r, 0), nu);
        // When the division above did not succeed, sok is 0 and the limits of this response are
        // set to missing.
        TestEffects(ArB, ArDispDiag, r, AnKE, s, nu, scale, sok != 0, limitTag.c_str(), pF, pP, pLimits);
    }
    return 0;
}

// Fills one column of t and p for each validation method. The columns of COSCIND and HOIE always
// stay missing, because those methods have no replicates, and with fewer than two centre samples
// every column does. Both matrices are saved in either case.
int32_t CResAoE2LCalc::CalcCurvature(const CFloatMatrix& YCube, const CFloatMatrix& YRawCenter,
                                     const CFloatMatrix& YRawRef, const CFloatMatrix& YRawCenterAndRef,
                                     const CDWordArray& AanCenterPtNos, const CDWordArray& AanRefPtNos,
                                     const CDWordArray& AanCenterAndRefPtNos)
{
    const char* tag = "CResAoE2LCalc::CalcCurvature,";
    auto check = [&](bool b, const char* expr, int n) {
        return VCHECK_EXPR(b, expr, (std::string(tag) + std::to_string(n)).c_str());
    };
    const int32_t nJ = YCube.Cols(), nIB = YCube.Rows(), nIO = m_nIO, nIE = m_nIE, nIOE = nIO + nIE;
    if (nIE >= 1) {
        check(nIOE == nIO + nIE, "nIOE == nIO + nIE", 1);
        check(AanRefPtNos.GetSize() == nIE, "AanRefPtNos .GetSize() == nIE", 2);
        check(AanCenterAndRefPtNos.GetSize() == nIOE, "AanCenterAndRefPtNos.GetSize() == nIOE", 3);
        check(YRawRef.Cols() == nJ, "YRawRef.Cols() == nJ", 4);
        check(YRawCenterAndRef.Cols() == nJ, "YRawCenterAndRef.Cols() == nJ", 5);
    }
    if (nIO >= 1) {
        check(AanCenterPtNos.GetSize() == nIO, "AanCenterPtNos.GetSize() == nIO", 6);
        check(YRawCenter.Cols() == nJ, "YRawCenter.Cols() == nJ", 7);
    }
    CFloatMatrix T, P;
    FillMissing(&T, nJ, VECSIZE_VALMETHOD);
    FillMissing(&P, nJ, VECSIZE_VALMETHOD);
    if (nIO >= 2) {
        CFloatMatrix cubeMean, cubeSd, centerMean, centerSd;
        CRawStatsArray(const_cast<float*>(YCube.GetBuffer()), YCube.GetTotRows(), YCube.GetTotCols())
            .CalcMeanSDev(1, &cubeMean, &cubeSd);
        CRawStatsArray(const_cast<float*>(YRawCenter.GetBuffer()), YRawCenter.GetTotRows(),
                       YRawCenter.GetTotCols())
            .CalcMeanSDev(1, &centerMean, &centerSd);
        // The centre mean of a response is taken over its values that are not missing.
        CDWordArray centerCounts;
        for (int32_t j = 0; j < YRawCenter.Cols(); ++j) {
            uint32_t n = 0;
            for (int32_t i = 0; i < YRawCenter.Rows(); ++i)
                n += IsMiss(YRawCenter(i, j)) ? 0u : 1u;
            centerCounts.Add(n);
        }
        // The method number less one is the column, so the centre method, number 4, fills column
        // 3.
        if (GetValMethodFlag(STM_CENTER))
            CalcCurvReplicates(cubeMean, nIB, centerMean, nIO, YRawCenter, AanCenterPtNos, STM_CENTER - 1, &T,
                               &P, &centerCounts);
        // Only the error estimate comes from the reference rows; the means compared are still
        // those of cube and centre.
        if (GetValMethodFlag(STM_REFERENCE))
            CalcCurvReplicates(cubeMean, nIB, centerMean, nIO, YRawRef, AanRefPtNos, STM_REFERENCE - 1, &T,
                               &P, &centerCounts);
        if (GetValMethodFlag(STM_REF_CENTER))
            CalcCurvReplicates(cubeMean, nIB, centerMean, nIO, YRawCenterAndRef, AanCenterAndRefPtNos,
                               STM_REF_CENTER - 1, &T, &P, &centerCounts);
    }
    SaveResultMatrix(71, T, 0);
    SaveResultMatrix(72, P, 0);
    return 0;
}

// Computes t = (cube mean - centre mean) / sqrt(SS / v * (1 / AnIB + 1 / nO)) for each response.
// With means 10 and 12, SS = 6 on v = 3, 8 cube and 4 centre values, the root is sqrt(2 * 0.375) =
// 0.866 and t about -2.31. A negative t means that the centre lies above the cube mean.
int32_t CResAoE2LCalc::CalcCurvReplicates(const CFloatMatrix& YCubeMean, int32_t AnIB,
                                          const CFloatMatrix& YCenterMean, int32_t AnIO,
                                          const CFloatMatrix& YRC, const CDWordArray& AanPtNos,
                                          int32_t AnValMethod, CFloatMatrix* ApTValCurv,
                                          CFloatMatrix* ApPValCurv, const CDWordArray* pnCenterCounts)
{
    const char* tag = "CResAoE2LCalc::CalcCurvReplicates,";
    auto check = [&](bool b, const char* expr, int n) {
        return VCHECK_EXPR(b, expr, (std::string(tag) + std::to_string(n)).c_str());
    };
    const int32_t nJ = YCenterMean.Rows();
    bool ok = check(YCubeMean.Cols() == 1, "YCubeMean.Cols() == 1", 1);
    ok = check(YCenterMean.Cols() == 1, "YCenterMean.Cols() == 1", 2) && ok;
    ok = check(YCenterMean.Rows() == nJ && YCubeMean.Rows() == nJ, "YCenterMean.Rows() == nJ", 3) && ok;
    ok = check(YRC.Cols() == nJ, "YRC.Cols() == nJ", 4) && ok;
    ok = check(AnIB > 0, "AnIB > 0", 5) && ok;
    ok = check(AnIO > 0, "AnIO > 0", 6) && ok;
    ok = check(AnValMethod >= 0, "AnValMethod >= 0", 7) && ok;
    ok = check(AnValMethod < VECSIZE_VALMETHOD, "AnValMethod < VECSIZE_VALMETHOD", 8) && ok;
    ok = check(ApTValCurv != nullptr, "ApTValCurv != NULL", 9) && ok;
    ok = check(ApPValCurv != nullptr, "ApPValCurv != NULL", 10) && ok;
    if (!ok)
        return 0;
    // These checks dereference the two result pointers, so they can run only after the first group
    // has ruled out null.
    ok = check(ApTValCurv->Rows() == nJ, "ApTValCurv->Rows() == nJ", 11) && ok;
    ok = check(ApTValCurv->Cols() > AnValMethod, "ApTValCurv->Cols() > AnValMethod", 12) && ok;
    ok = check(ApPValCurv->Rows() == nJ, "ApPValCurv->Rows() == nJ", 13) && ok;
    ok = check(ApPValCurv->Cols() > AnValMethod, "ApPValCurv->Cols() > AnValMethod", 14) && ok;
    if (!ok)
        return 0;
    CRawStatsArray stats(const_cast<float*>(YRC.GetBuffer()), YRC.GetTotRows(), YRC.GetTotCols());
    stats.SetTransposed(YRC.IsTransposed());
    CFloatMatrix SS;
    CDWordArray nu, num;
    stats.CalcReplicateSquareSum(AanPtNos, &SS, &nu, &num);
    for (int32_t j = 0; j < nJ; ++j) {
        const float c = YCubeMean(j, 0), o = YCenterMean(j, 0);
        const float ss = SS.Rows() > j ? SS(j, 0) : fMissing;
        const int32_t v = nu.GetSize() > j ? static_cast<int32_t>(nu[j]) : 0;
        // The count of values behind the centre mean is used per response: if one of four centre
        // values is missing, 1 / 3 enters the variance instead of 1 / 4.
        const int32_t nO = pnCenterCounts && pnCenterCounts->GetSize() > j
                               ? static_cast<int32_t>((*pnCenterCounts)[j])
                               : AnIO;
        float& t = (*ApTValCurv)(j, AnValMethod);
        float& p = (*ApPValCurv)(j, AnValMethod);
        // Without both means, a positive pure error and at least one degree of freedom there is no
        // t, and the division and root below would not be defined.
        if (IsMiss(c) || IsMiss(o) || IsMiss(ss) || v < 1 || !(ss > 0.0f) || nO < 1) {
            t = p = fMissing;
            continue;
        }
        const double tv = (double(c) - double(o)) / std::sqrt((double(ss) / v) * (1.0 / AnIB + 1.0 / nO));
        if (!std::isfinite(tv)) {
            t = p = fMissing;
            continue;
        }
        t = static_cast<float>(tv);
        // The sign of t is dropped here, so a centre above the cube mean and one equally far below
        // it get the same p; the direction can be read only from t.
        const double st = StudentT(std::fabs(tv), v);
        p = IsMiss(st) ? fMissing : static_cast<float>(1.0 - st);
    }
    return 0;
}

bool CResAoE2LCalc::GenerateObjectWarnings()
{
    return GenerateEffectsWarnings(*this);
}
