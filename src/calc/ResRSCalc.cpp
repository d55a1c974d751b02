/*
 * Fits a response-surface model without validation and derives further tables from the fit.
 * Calculate sets the model type first, since it decides which later steps do any work: a linear
 * model gets an uncentred intercept, a model with cross or square terms gets stationary points and
 * a model check. Lack of fit depends on the table being a design with replicates instead. One
 * CBasicMLRArray carries the fit through all of these steps, and each step stores its own
 * matrices, so a stop or a failure partway leaves the earlier ones stored.
 */
#include "calc/ResRSCalc.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/MissingValue.h"
#include "calc/DesignCalcSupport.h"
#include "calc/EigenArray.h"
#include "calc/ObjectWarner.h"
#include "calc/RawStatsArray.h"
#include "calc/ResMLRCalc.h"
#include "kernels/GuardedMath.h"
#include "matrix/Matrix.h"
#include "numeric/MathUtils.h"
#include "numeric/SvdArray.h"
#include "results/ProgressModel.h"
#include "store/KestStdFile.h"

#include <cmath>

using namespace design_calc;

namespace {

// Internal code of StationaryPoint and CalcModel. CalcStationaryPoints turns it into
// RS_OWN_FAILURE, while CalcModCheck answers it with missing values.
constexpr int32_t kStatusStepFailed = 6;
/// Eigenvalues of Theta below this fraction of the largest (ten times the single-precision
/// epsilon, the rank tolerance of the set-up's full-rank test) count as zero.
constexpr float kZeroEigenTolerance = 1.1920929e-06f;

// Fills one table row in the fixed column order SS, DF, MS, F, P. The caller must have sized the
// table to five columns.
void Row(CFloatMatrix* p, int32_t r, float a, float b, float c, float d, float e)
{
    (*p)(r, 0) = a;
    (*p)(r, 1) = b;
    (*p)(r, 2) = c;
    (*p)(r, 3) = d;
    (*p)(r, 4) = e;
}

/// The row of a tested source: SS, DF, MS and the F test against the error mean square, whose
/// mean squares are judged against dScale (the response's variance) when it is positive.
void TestedRow(CFloatMatrix* p, int32_t r, float ss, int32_t df, float msErr, int32_t dfErr, double dScale)
{
    int32_t ok = 0;
    const float ms = SAFEDIVIDE(ss, float(df), ok);
    // Both start as missing, so a test that yields no value shows as missing and not as zero.
    float F = fMissing, P = fMissing;
    FTest(ms, df, msErr, dfErr, &F, &P, dScale);
    Row(p, r, ss, float(df), ms, F, P);
}

/// The point numbers of the analysed samples as GetPointNumbers gives them, except that the
/// mixture points (vertex, centroid, interior), for which it has no range, get ranges of their own
/// above the centre's, and that a non-design sample, no replicate of anything, gets a number of its
/// own (its sample number): the replicates of a design point share a number, nothing else does.
void PureErrorPointNumbers(const CSamPropsList& props, const CSet& samples, CDWordArray* pNumbers)
{
    pNumbers->SetSize(0);
    int32_t n = 0;
    for (const auto& p : props) {
        // Counted before the skip, so that n stays the sample number even past null entries and
        // samples left out.
        ++n;
        if (!p || !samples.HasMember(n))
            continue;
        const int32_t type = p->GetSampleType();
        if (type == DPT_NONDESIGN) {
            // Adding the sample number makes the value differ between any two non-design samples,
            // so they are not taken for replicates of each other.
            pNumbers->Add(static_cast<uint32_t>(int64_t(GetPointTypeBaseNo(type)) + n));
            continue;
        }
        // Each mixture type gets a block of 100 million numbers: design point 3 of type DPT_VERTEX
        // becomes 1600000003, and of the next type code 1700000003. The sum is made in 64 bits
        // because higher blocks can pass the signed 32-bit limit of 2147483647, and is then stored
        // unsigned.
        const int64_t base = type == DPT_VERTEX || type == DPT_CENTROID || type == DPT_INTERIOR
                                 ? 1600000000 + int64_t(type - DPT_VERTEX) * 100000000
                                 : GetPointTypeBaseNo(type);
        pNumbers->Add(static_cast<uint32_t>(base + p->GetDesignPoint()));
    }
}

} // namespace

CResRSCalc::CResRSCalc() : CDesignCalc(IDS_CAPTION_RS, IDS_CALC_STATIONARY_POINTS) {}

CResRSCalc::~CResRSCalc() = default;

// Decides three things: whether kept-out cube and star samples are refused, whether lack of fit is
// computed, and which kind of sample warnings is generated.
bool CResRSCalc::IsDesignedTable() const
{
    return IsDesignFileType(GetDataSetInfo().GetFileTypeCode());
}

// Results are stored as the steps go, so the refusals for kept-out design samples and missing data
// come before the first save. Each later step returns 0 both when it succeeded and when it does
// not apply to the model; another value ends the run and becomes its status.
int32_t CResRSCalc::Calculate()
{
    if (StepStopped(Text(11602), 0.0))
        return RS_ABORTED;
    CMatrix* pYRaw = FindResultMatrix(2);
    if (!VCHECK_EXPR(pYRaw != nullptr, "pYRaw != NULL", "CResRSCalc::Calculate(),2"))
        return RS_INTERNAL;
    const CSet used = UsedNumbers(GetNumSam(), GetKeepOutSamSet());
    const CSet usedMainX = UsedMainXVars(*this);
    const CSet yCols = UsedYCols(*pYRaw, GetKeepOutYVarSet());
    if (IsDesignedTable()) {
        // Kept-out cube or star samples would need made-up rows: refused before anything is computed.
        const int32_t cube = DPT_CUBE, star = DPT_STAR;
        const std::unique_ptr<CSet> pCube = MakeSampleSet(&CResData::IsSampleType, &cube, true);
        const std::unique_ptr<CSet> pStar = MakeSampleSet(&CResData::IsSampleType, &star, true);
        // The condition both fetches the next number and ends the loop at 0, which works because
        // samples are numbered from 1.
        for (SETPOS pos = GetKeepOutSamSet().GetHeadPosition(); int32_t n = GetKeepOutSamSet().GetNext(pos);)
            if (pCube->HasMember(n) || pStar->HasMember(n))
                return STATUS_KEPT_OUT_DESIGN;
    }
    const CSet& analysed = used;
    const CInteractionTermSet& terms = GetIntTermSet();
    // Has to be set before the fit's follow-up steps, which test it to see whether they apply.
    SetModelType(terms.GetNumTerms() > 0 ? RSMT_CUSTOMIZED : RSMT_LINEAR);

    CFloatMatrix Y;
    {
        // The used set holds sample numbers; the copy wants rows of the matrix, hence the
        // conversion.
        const CSet rows = ToMatrixRows(*pYRaw, analysed);
        pYRaw->CopyToArray(&Y, 0, &rows, &yCols);
    }
    const CFloatArray* pX = GetPreliminaryXRaw();
    if (!VCHECK_EXPR(pX != nullptr, "m_pafPreliminaryXRaw != NULL", "CResRSCalc::Calculate(),3"))
        return RS_INTERNAL;
    // Tested on the copied data, so missing values in kept-out samples or variables do not stop
    // the run.
    if (HasMissing(*pX) || HasMissing(Y))
        return STATUS_MISSING_DATA;
    SetNumPCs(0);
    SetReserved(0);
    const int32_t nID = analysed.GetSize(), nK = usedMainX.GetSize(), nJ = yCols.GetSize();
    VCHECK_EXPR(nK == GetNumUsedMainXVar(), "nK == GetNumUsedMainXVar()", "CResRSCalc::Calculate(),4");
    VCHECK_EXPR(nJ == GetNumUsedYVar(), "nJ == GetNumUsedYVar()", "CResRSCalc::Calculate(),5");
    // Degrees of freedom left by the main variables alone: 13 samples and 3 variables give 9.
    // Cross and square terms are not counted here; the later tables use the rank of the fit
    // instead.
    VCHECK_EXPR(nID - nK - 1 >= 0, "nID - nK - 1 >= 0", "CResRSCalc::Calculate(),6");

    if (StepStopped(Text(11760), 0.1))
        return RS_ABORTED;

    CBasicMLRArray mlr;
    // The set-up gets no validation method and no calibration flags, so the whole sample set is
    // fitted. The same term set later tells CalcStationaryPoints which coefficient belongs to
    // which term.
    int32_t rc = FitNested(
        0.5f, mlr, RS_CONDITION,
        [&] { return mlr.SetRawData(*pX, Y, EMLRValidation::None, nullptr, &terms, true, true); },
        [&] {
            // The count is set before the broker is created, and CalcStationaryPoints checks its
            // own variable count against it. As the broker is replaced here, start planes have to
            // be looked up after this point.
            SetNumEVs(nK);
            m_pMatrixBroker = CreateMatrixBroker();
            return mlr.Calculate();
        });
    if (rc != 0)
        return rc;
    // The warning number tells the models apart: 200 for a linear one, 201 for one with terms.
    WarnFit(*this, mlr, GetModelType() == RSMT_LINEAR ? 200 : 201,
            static_cast<float>(mlr.GetConditionNumber()));

    if (StepStopped(Text(11645), 0.65))
        return RS_ABORTED;
    mlr.SetResultsTransposed(false);
    {
        // A copy is changed so that the fit's own X stays as it is. The leading columns are
        // overwritten with the preliminary X and the term columns after them are kept: with 3 main
        // variables and 9 columns, 0 to 2 are replaced and 3 to 8 stay.
        CFloatMatrix xRaw(mlr.GetM_XRaw());
        if (pX->Rows() == xRaw.Rows() && pX->Cols() <= xRaw.Cols())
            xRaw.CopySubmatrix(0, 0, *pX, 0, 0, pX->Rows(), pX->Cols());
        xRaw.SetValid(true);
        SaveResultMatrix(1, xRaw, 0);
    }
    SaveResultMatrices(mlr);

    if (StepStopped(Text(11761), 0.85))
        return RS_ABORTED;
    CalcProgress(Text(11762), 0.87);
    if ((rc = CalcB0UnCentLinMod(mlr)) != 0)
        return rc;
    if (CalcCheckAbort())
        return RS_ABORTED;
    CalcProgress(Text(11763), 0.9);
    // Repeated before each step because the steps index the results untransposed, and several of
    // them check for it.
    mlr.SetResultsTransposed(false);
    if ((rc = CalcStationaryPoints(nK, mlr)) != 0)
        return rc;
    if (CalcCheckAbort())
        return RS_ABORTED;
    CalcProgress(Text(11764), 0.95);
    mlr.SetResultsTransposed(false);
    // Takes X and Y as well as the fit, since it refits smaller models on the same data.
    if ((rc = CalcModCheck(*pX, Y, mlr)) != 0)
        return rc;
    if (CalcCheckAbort())
        return RS_ABORTED;
    CalcProgress(Text(11765), 0.97);
    CDWordArray pts;
    // One number per analysed sample, in sample order, so that they line up with the rows of the
    // fit. CalcLackOfFit makes no table if the counts differ.
    PureErrorPointNumbers(GetSamPropsList(), analysed, &pts);
    VCHECK_EXPR(pts.GetSize() == mlr.GetNumSamples(), "anPointNos.GetSize() == MA.GetNumSamples()",
                "CResRSCalc::Calculate(),7");
    mlr.SetResultsTransposed(false);
    if ((rc = CalcLackOfFit(mlr, pts)) != 0)
        return rc;
    if (CalcCheckAbort())
        return RS_ABORTED;
    return FinishRun(0.99);
}

// Stores the results of the fit itself; the later steps add theirs. Part of the work is done by
// the shared helpers for the common matrices and the analysis of variance, the rest is written
// here.
void CResRSCalc::SaveResultMatrices(CBasicMLRArray& mlr)
{
    mlr.SetResultsTransposed(false);
    const int32_t J = mlr.GetNumYVars(), KE = mlr.GetNumXColumns();
    if (GetNumUsedMainXVar() < GetNumUsedXVar()) {
        SaveResultMatrix(103, mlr.GetM_CentIS(), 0);
        SaveResultMatrix(102, mlr.GetM_WeightIS(), 0);
    }
    // The same means that CalcB0UnCentLinMod uses to move the intercept and CalcStationaryPoints
    // to move the points back.
    SaveResultMatrix(9, mlr.GetM_XRawMean(), 0);
    SaveResultMatrix(40, mlr.GetM_B0(), 0);
    SaveResultMatrix(39, Transposed(mlr.GetM_B()), 0);
    SaveCommonRegressionMatrices(*this, mlr, nullptr);
    SaveResultMatrix(47, AsRow(mlr.GetM_RMSECal()), 0);
    SaveResultMatrix(51, mlr.GetM_yPredSTDErr(), 0);
    SaveResultMatrix(54, mlr.GetM_BStdError(), 0);
    SaveResultMatrix(55, mlr.GetM_BStdError0(), 0);
    CMatrixBroker* pBroker = GetMatrixBroker();
    // Gives the first plane of a matrix, or 1 without a broker. Matrices 56 and 57 then use three
    // planes each, for t, F and p, and matrix 76 one per response.
    auto start = [pBroker](int32_t id) { return pBroker ? pBroker->GetStartPln(id) : 1; };
    SaveResultMatrix(56, mlr.GetM_tValues(), start(56));
    SaveResultMatrix(56, mlr.GetM_FValues(), start(56) + 1);
    SaveResultMatrix(56, mlr.GetM_pValues(), start(56) + 2);
    SaveResultMatrix(57, mlr.GetM_tValues0(), start(57));
    SaveResultMatrix(57, mlr.GetM_FValues0(), start(57) + 1);
    SaveResultMatrix(57, mlr.GetM_pValues0(), start(57) + 2);
    SaveRegressionAnova(*this, mlr);
    const CFloatMatrix* cols0[5] = {&mlr.GetM_AnovaSS0(), &mlr.GetM_AnovaDF0(), &mlr.GetM_AnovaMS0(),
                                    &mlr.GetM_AnovaF0(), &mlr.GetM_AnovaP0()};
    for (int32_t j = 0; j < J; ++j) {
        CFloatMatrix tab0(1, 5);
        for (int32_t c = 0; c < 5; ++c)
            tab0(0, c) = cols0[c]->Rows() > j ? (*cols0[c])(j, 0) : fMissing;
        tab0.SetValid(true);
        SaveResultMatrix(76, tab0, start(76) + j);
    }
    (void)KE;
}

// Turns the intercept for centred X into the one for X as measured, by subtracting the sum of mean
// times coefficient. With b0 = 10, means 2 and 5 and coefficients 1.5 and -0.4 the sum is 3 - 2 =
// 1, so 9 is stored. With cross or square terms this shift alone would not be enough, so another
// model type returns 0 and matrix 78 is not written.
int32_t CResRSCalc::CalcB0UnCentLinMod(CBasicMLRArray& mlr)
{
    const CFloatMatrix& B0 = mlr.GetM_B0();
    const CFloatMatrix& B = mlr.GetM_B();
    VCHECK_EXPR(!B0.IsTransposed(), "!m_B0.IsTransposed()", "CResRSCalc::CalcB0UnCentLinMod(),1");
    VCHECK_EXPR(!B.IsTransposed(), "!m_B.IsTransposed()", "CResRSCalc::CalcB0UnCentLinMod(),1");
    if (GetModelType() != RSMT_LINEAR)
        return 0;
    const CFloatMatrix& m = mlr.GetM_XRawMean();
    const int32_t J = B.Cols(), KE = B.Rows();
    CFloatMatrix out(J, 1);
    for (int32_t j = 0; j < J; ++j) {
        double t = 0.0;
        bool bMiss = false;
        for (int32_t k = 0; k < KE; ++k) {
            // The means may come as a row or as a column. A coefficient past their end uses a mean
            // of 0 and so leaves the sum unchanged.
            const float mk =
                m.Rows() == 1 ? (k < m.Cols() ? m(0, k) : 0.0f) : (k < m.Rows() ? m(k, 0) : 0.0f);
            // One missing mean or coefficient makes the whole intercept missing, since a partial
            // sum would look like a real value.
            if (IsMiss(mk) || IsMiss(B(k, j)))
                bMiss = true;
            else
                t += double(mk) * B(k, j);
        }
        const float b0 = B0.Rows() > j ? B0(j, 0) : (B0.Cols() > j ? B0(0, j) : fMissing);
        out(j, 0) = bMiss ? fMissing : SubtractMissing(b0, static_cast<float>(t));
    }
    out.SetValid(true);
    SaveResultMatrix(78, out, 0);
    return 0;
}

// Finds where the surface b0 + u'b + u'Theta u is flat, with u measured from the means m. The
// gradient b + 2 Theta u is zero at u = -1/2 Theta+ b. For one variable with Theta = 2 and b = -8
// this gives u = 2, a value of b0 - 16 + 8 = b0 - 8, and code 1. Theta must be symmetric. A return
// of 0 with nCode 0 means that there is no usable point, which is no error; a nonzero return means
// that a decomposition failed.
int32_t CResRSCalc::StationaryPoint(const CFloatMatrix& Theta, const CFloatMatrix& b, float b0,
                                    const CFloatMatrix& m, SStationaryPoint* pOut)
{
    const int32_t K = Theta.Rows();
    SStationaryPoint& o = *pOut;
    // The outputs are sized and set to the no-point state first, so that each early return below
    // leaves them complete.
    o.nCode = 0;
    o.fYPred = fMissing;
    o.fCondNo = 0.0f;
    o.Coord.SetSize(1, K);
    o.Coord.Fill(fMissing);
    o.EigenValues.SetSize(K, 1);
    o.EigenValues.Fill(fMissing);
    o.Canon.SetSize(K, K);
    o.Canon.Fill(fMissing);
    // The eigenvalue routine gets a writable buffer, so it works on a copy; Theta itself is needed
    // again for the inverse and the quadratic form.
    CFloatMatrix work(Theta);
    CEigenArray eig;
    eig.SetArray(work.GetBuffer(), K);
    if (eig.Calc() != 0)
        return kStatusStepFailed;
    o.fCondNo = eig.GetCondNo();
    if (eig.GetNumNonZeroEVs() != K)
        return 0;
    const CFloatMatrix& ev = eig.GetEigenValues();
    // An eigenvalue within single-precision noise of the largest is a zero one (a ridge): the
    // point would be a far-off artefact of rounding, and its kind rests on the sign of noise.
    float fMaxAbs = 0.0f;
    for (int32_t k = 0; k < K; ++k)
        fMaxAbs = std::max(fMaxAbs, std::fabs(ev(k, 0)));
    // With a largest absolute eigenvalue of 50 the threshold is about 0.00006. The comparison
    // includes equality so that a Theta of zeros, where both sides are 0, also ends without a
    // point.
    for (int32_t k = 0; k < K; ++k)
        if (std::fabs(ev(k, 0)) <= kZeroEigenTolerance * fMaxAbs)
            return 0;
    bool bAllPos = true, bAllNeg = true;
    // Eigenvalues near zero have already led to a return, so the sign of those left is meaningful.
    for (int32_t k = 0; k < K; ++k) {
        bAllPos = bAllPos && ev(k, 0) >= 0.0f;
        bAllNeg = bAllNeg && ev(k, 0) < 0.0f;
    }
    // The point itself: u = -1/2 Theta+ b.
    CFloatMatrix svdBuf(Theta);
    CSVDArray svd;
    svd.SetArray(svdBuf.GetBuffer(), K, K);
    const int st = svd.SetArray(false, true);
    // This status is treated as having no point, while any other nonzero status counts as a
    // failure of the step.
    if (st == 102)
        return 0;
    if (st != 0)
        return kStatusStepFailed;
    CFloatMatrix q;
    svd.RMultiplyGenInv(b, &q);
    CFloatMatrix u(1, K);
    // Turns the product of the generalized inverse and b into the point; a missing element stays
    // missing.
    for (int32_t k = 0; k < K; ++k)
        u(0, k) = MultiplyMissing(-0.5f, q(k, 0));
    // Summed in double, with the linear part in y and the quadratic part in quad. A missing term
    // sets bMiss, which makes the prediction missing as a whole.
    double y = b0, quad = 0.0;
    bool bMiss = IsMiss(b0);
    for (int32_t a = 0; a < K; ++a) {
        if (IsMiss(u(0, a)) || IsMiss(b(a, 0)))
            bMiss = true;
        else
            y += double(u(0, a)) * b(a, 0);
        for (int32_t c = 0; c < K; ++c)
            quad += double(u(0, a)) * Theta(a, c) * u(0, c);
    }
    // All eigenvalues positive means the surface curves up in every direction, a minimum (1); all
    // negative a maximum (2); mixed signs a saddle (3).
    o.nCode = bAllPos ? 1 : (bAllNeg ? 2 : 3);
    for (int32_t k = 0; k < K; ++k) {
        o.EigenValues(k, 0) = ev(k, 0);
        // u is relative to the means, so the mean is added back to give the coordinate in the
        // variable's own units.
        o.Coord(0, k) = AddMissing(u(0, k), m.Cols() > k ? m(0, k) : fMissing);
        // Eigenvectors are columns in the source and become rows here: row k belongs to eigenvalue
        // k.
        for (int32_t c = 0; c < K; ++c)
            o.Canon(k, c) = eig.GetEigenVectors()(c, k);
    }
    o.fYPred = bMiss ? fMissing : static_cast<float>(y + quad);
    return 0;
}

// Rebuilds the quadratic form of each response from the term coefficients and locates its
// stationary point. Rows of B hold the K main variables first, then the cross terms, then the
// squares: with K = 3 and all terms present these are rows 0 to 2, 3 to 5 and 6 to 8. The two term
// loops must run in that order, as k just counts on. A response without a point still gets its row
// and plane, with code 0 and missing values.
int32_t CResRSCalc::CalcStationaryPoints(int32_t nE, CBasicMLRArray& mlr)
{
    const char* tag = "CResRSCalc::CalcStationaryPoints,";
    auto check = [&](bool bOk, const char* expr, int n) {
        return VCHECK_EXPR(bOk, expr, (std::string(tag) + std::to_string(n)).c_str());
    };
    check(nE == GetNumEVs(), "nE == GetNumEVs()", 1);
    const int32_t K = nE;
    if (GetModelType() != RSMT_CUSTOMIZED)
        return 0;
    check(GetMatrixBroker() != nullptr, "pMatrixBroker != NULL", 2);
    const CFloatMatrix& B = mlr.GetM_B();
    const CFloatMatrix& B0 = mlr.GetM_B0();
    const CFloatMatrix& W = mlr.GetM_WeightIS();
    const CFloatMatrix& XMean = mlr.GetM_XRawMean();
    const CInteractionTermSet& terms = GetIntTermSet();
    const int32_t J = mlr.GetNumYVars(), KE = mlr.GetNumXColumns();
    CFloatMatrix Coord(J, K), YPred(J, 1), Code(J, 1), EV(K, J);
    const int32_t s84 = GetMatrixBroker() ? GetMatrixBroker()->GetStartPln(84) : 1;
    // Accepts the weights as a row or a column; a variable past the end of a column has weight 1
    // and leaves the coefficient unchanged.
    auto weight = [&](int32_t a) {
        if (W.Rows() == 1 && a < W.Cols())
            return W(0, a);
        return a < W.Rows() ? W(a, 0) : 1.0f;
    };
    // 0-based main variable of a term word's index.
    auto mainOf = [&](int32_t idx) { return terms.GetSubSet().GetMemberFromIndex(idx + 1) - 1; };
    CFloatMatrix m(1, K);
    for (int32_t a = 0; a < K; ++a)
        m(0, a) = XMean.Rows() == 1 ? (a < XMean.Cols() ? XMean(0, a) : fMissing)
                                    : (a < XMean.Rows() ? XMean(a, 0) : fMissing);
    // A single category variable among the used main ones rules out a point for all responses.
    bool bCategory = false;
    {
        const CSet usedMain = UsedMainXVars(*this);
        const CVarPropsList& props = GetXVarPropsList();
        for (SETPOS pos = usedMain.GetHeadPosition(); int32_t n = usedMain.GetNext(pos);)
            if (size_t(n) <= props.size() && props[size_t(n - 1)] &&
                props[size_t(n - 1)]->GetDataType() == DT_CATEGORY)
                bCategory = true;
    }
    for (int32_t j = 0; j < J; ++j) {
        check(B.Rows() == KE, "m_B.Rows() == KE", 4);
        check(terms.GetNumMainVars() >= K, "K main variables", 6);
        check(K + terms.GetNumTerms() == KE, "K + terms == KE", 7);
        CFloatMatrix Theta(K, K);
        Theta.Fill(0.0f);
        // Notes which variables occur in a cross or square term. One that occurs in neither would
        // leave its row and column of Theta at zero, so there would be no unique point.
        std::vector<bool> bUsed(size_t(K), false);
        int32_t k = K;
        bool bValid = true;
        for (const CVarWord& w : terms.GetCrossTerms()) {
            std::vector<int32_t> v;
            for (int32_t n = -1; w.GetNextVar(&n);)
                v.push_back(n);
            // A term that cannot be placed makes the response invalid, but k still moves on so
            // that the next term reads its own coefficient.
            if (!check(v.size() == 2, "cross term of two variables", 8) || k >= B.Rows()) {
                bValid = false;
                ++k;
                continue;
            }
            const int32_t a = mainOf(v[0]), c = mainOf(v[1]);
            if (a < 0 || a >= K || c < 0 || c >= K) {
                bValid = false;
                ++k;
                continue;
            }
            // The weights of both variables are multiplied in, so that the term is on the scale of
            // the main coefficients, which are used without weights below.
            const float val = MultiplyMissing(MultiplyMissing(B(k, j), weight(a)), weight(c));
            ++k;
            // Half goes to each side of the diagonal, because the quadratic form meets the pair
            // twice: a coefficient of 3 becomes 1.5 in both places.
            Theta(a, c) = Theta(c, a) = MultiplyMissing(val, 0.5f);
            bUsed[size_t(a)] = bUsed[size_t(c)] = true;
        }
        for (int32_t n = -1; terms.GetSquareTerms().GetNextVar(&n);) {
            const int32_t a = mainOf(n);
            if (a < 0 || a >= K || k >= B.Rows()) {
                bValid = false;
                ++k;
                continue;
            }
            // A square meets the form once, so the whole coefficient goes on the diagonal, with
            // the weight applied twice.
            Theta(a, a) = MultiplyMissing(B(k, j), MultiplyMissing(weight(a), weight(a)));
            ++k;
            bUsed[size_t(a)] = true;
        }
        SStationaryPoint sp;
        // A rank-deficient fit leaves the coefficients, and so the point, undetermined; a category
        // variable has levels, not a continuum in which a point could be stationary.
        bool bPoint = bValid && mlr.HasFullRank() && !bCategory &&
                      std::all_of(bUsed.begin(), bUsed.end(), [](bool u) { return u; });
        if (bPoint) {
            check(k == KE, "k == KE", 9);
            // A missing coefficient would spoil the decompositions, so the response is then
            // treated as one without a point.
            if (!check(Theta.CalcNumMissing() == 0, "Theta holds no missing value", 6))
                bPoint = false;
        }
        if (bPoint) {
            CFloatMatrix bj(K, 1);
            for (int32_t a = 0; a < K; ++a)
                bj(a, 0) = B(a, j);
            const float b0 = B0.Rows() > j ? B0(j, 0) : (B0.Cols() > j ? B0(0, j) : fMissing);
            // A failed decomposition: the stationary-point step failed (its own message).
            if (StationaryPoint(Theta, bj, b0, m, &sp) != 0)
                return RS_OWN_FAILURE;
            // Issued for responses that do have a point. The response number in the warning counts
            // from 1.
            if (sp.nCode != 0 && sp.fCondNo > GetObjectWarnLimits().GetObjectWarnLimit(3)) {
                SetObjWarnUsedNos(true);
                SetObjWarnUnique(false);
                tOBJWARNING w;
                w.nWarning = 202;
                w.nVarNo2 = j + 1;
                w.fValue = sp.fCondNo;
                IssueObjectWarning(w);
            }
        } else {
            // Repeats the no-point state of StationaryPoint, which was not called; the sizes are
            // needed because Canon is saved below for every response.
            sp.Coord.SetSize(1, K);
            sp.Coord.Fill(fMissing);
            sp.EigenValues.SetSize(K, 1);
            sp.EigenValues.Fill(fMissing);
            sp.Canon.SetSize(K, K);
            sp.Canon.Fill(fMissing);
            sp.nCode = 0;
            sp.fYPred = fMissing;
        }
        // Code 0 is stored as a number and marks the response as having no point, while its other
        // results are missing.
        Code(j, 0) = static_cast<float>(sp.nCode);
        YPred(j, 0) = sp.nCode ? sp.fYPred : fMissing;
        for (int32_t a = 0; a < K; ++a) {
            Coord(j, a) = sp.nCode ? sp.Coord(0, a) : fMissing;
            EV(a, j) = sp.nCode ? sp.EigenValues(a, 0) : fMissing;
        }
        if (!sp.nCode)
            sp.Canon.Fill(fMissing);
        sp.Canon.SetValid(true);
        SaveResultMatrix(84, sp.Canon, s84 + j);
    }
    for (CFloatMatrix* p : {&Coord, &YPred, &Code, &EV})
        p->SetValid(true);
    // Saved once all responses are done. A failed decomposition returns earlier, so these four
    // matrices are then not written, though planes of matrix 84 may already be.
    SaveResultMatrix(81, Coord, 0);
    SaveResultMatrix(82, YPred, 0);
    SaveResultMatrix(83, Code, 0);
    SaveResultMatrix(85, EV, 0);
    return 0;
}

// Fits a smaller model on the same data and hands back its residual sum of squares per response. A
// null term set means main variables alone. On failure pRSS is left untouched, which is why
// CalcModCheck fills in missing values itself.
int32_t CResRSCalc::CalcModel(const CFloatArray& X, const CFloatArray& Y, const CInteractionTermSet* pTerms,
                              CFloatMatrix* pRSS)
{
    CBasicMLRArray fit;
    if (fit.SetRawData(X, Y, EMLRValidation::None, nullptr, pTerms, true, true) != 0)
        return kStatusStepFailed;
    int32_t rc = 0;
    // Runs just the parts needed for the sums of squares. The order is required: residuals need
    // the coefficients and the sums need the residuals. The first nonzero code ends the chain.
    if ((rc = fit.CalcBCoeff()) != 0 || (rc = fit.CalcYPredAndResidual()) != 0 ||
        (rc = fit.CalcSquareSums()) != 0)
        return rc;
    const double cond = fit.GetConditionNumber();
    // The smaller model is judged by the same limit as the stationary points and raises its own
    // warning 200.
    if (cond > GetObjectWarnLimits().GetObjectWarnLimit(3)) {
        SetObjWarnUsedNos(true);
        SetObjWarnUnique(false);
        tOBJWARNING w;
        w.nWarning = 200;
        w.fValue = static_cast<float>(cond);
        IssueObjectWarning(w);
    }
    fit.SetResultsTransposed(false);
    *pRSS = CFloatMatrix(fit.GetM_RSSCal());
    return 0;
}

// Shows what each group of terms adds, as the drop in residual sum of squares between nested
// models. With totals 100, linear 40, with cross terms 30, with squares 18 and full 10, the rows
// are main 60, cross 10, squares after cross 20, squares after main 22 and error 10. The tests use
// the full model's error mean square.
void CResRSCalc::ModCheckTable(float fTSS, float fRSSFull, float fRSSLin, float fRSSInt, float fRSSSqu,
                               int32_t nK, int32_t nCross, int32_t nSqu, int32_t nDFErr, CFloatMatrix* pTab,
                               double dScale)
{
    pTab->SetSize(5, 5);
    // Rows of groups the model lacks stay at zero, and CalcModCheck relies on their zero degrees
    // of freedom to tell them from real rows.
    pTab->Fill(0.0f);
    int32_t ok = 0;
    const float msErr = SAFEDIVIDE(fRSSFull, float(nDFErr), ok);
    Row(pTab, 4, fRSSFull, float(nDFErr), msErr, fMissing, fMissing);
    const float ssMain = SubtractMissing(fTSS, fRSSLin);
    Row(pTab, 0, ssMain, float(nK), SAFEDIVIDE(ssMain, float(nK), ok), fMissing, fMissing);
    if (nCross > 0)
        TestedRow(pTab, 1, SubtractMissing(fRSSLin, fRSSInt), nCross, msErr, nDFErr, dScale);
    // Squares on top of the cross terms; without cross terms this would repeat the next row, so it
    // is left at zero.
    if (nCross > 0 && nSqu > 0)
        TestedRow(pTab, 2, SubtractMissing(fRSSInt, fRSSFull), nSqu, msErr, nDFErr, dScale);
    if (nSqu > 0)
        TestedRow(pTab, 3, SubtractMissing(fRSSLin, fRSSSqu), nSqu, msErr, nDFErr, dScale);
    pTab->SetValid(true);
}

// Refits the smaller models where needed and stores one table per response in matrix 79. A model
// without terms has nothing to compare and returns at once.
int32_t CResRSCalc::CalcModCheck(const CFloatArray& X, const CFloatArray& Y, CBasicMLRArray& mlr)
{
    const CFloatMatrix& TSS = mlr.GetM_TSS();
    const CFloatMatrix& RSS = mlr.GetM_RSSCal();
    VCHECK_EXPR(!TSS.IsTransposed(), "!m_TSS.IsTransposed()", "CResRSCalc::CalcModCheck(),1");
    VCHECK_EXPR(TSS.IsValid(), "m_TSS.IsValid()", "CResRSCalc::CalcModCheck(),2");
    VCHECK_EXPR(!RSS.IsTransposed(), "!m_RSSCal.IsTransposed()", "CResRSCalc::CalcModCheck(),3");
    VCHECK_EXPR(RSS.IsValid(), "m_RSSCal.IsValid()", "CResRSCalc::CalcModCheck(),4");
    VCHECK_EXPR(GetMatrixBroker() != nullptr, "pMatrixBroker != NULL", "CResRSCalc::CalcModCheck-1");
    if (GetModelType() != RSMT_CUSTOMIZED)
        return 0;
    const int32_t J = mlr.GetNumYVars(), nI = mlr.GetNumSamples(), K = X.Cols();
    VCHECK_EXPR(nI == X.Rows(), "nI == X.Rows()", "CResRSCalc::CalcModCheck-2");
    const CInteractionTermSet& terms = GetIntTermSet();
    const int32_t nKI = terms.GetCrossTerms().GetCount(), nKS = terms.GetNumSquareTerms();
    // A sub-model whose fit fails leaves the rows that depend on it missing.
    auto fitOrMissing = [&](const CInteractionTermSet* pT, CFloatMatrix* pOut) {
        // A result with the wrong number of rows is treated like a failed fit, and the step goes
        // on with the other models.
        if (CalcModel(X, Y, pT, pOut) != 0 || pOut->Rows() != J) {
            pOut->SetSize(J, 1);
            pOut->Fill(fMissing);
        }
    };
    CFloatMatrix rssLin, rssInt, rssSqu;
    fitOrMissing(nullptr, &rssLin);
    // With both kinds of terms, two reduced models are fitted from copies of the term set, one
    // without squares and one without cross terms. With one kind, the full model already is that
    // model and its sums are reused without a refit.
    if (nKI > 0 && nKS > 0) {
        CInteractionTermSet intTerms(terms);
        intTerms.GetSquareTerms() = CVarWord();
        VCHECK_EXPR(intTerms.GetNumTerms() == nKI, "IntTerms.GetNumTerms() == nKI",
                    "CResRSCalc::CalcModCheck-3");
        fitOrMissing(&intTerms, &rssInt);
        CInteractionTermSet squTerms(terms);
        squTerms.GetCrossTerms() = CVarWordSet();
        VCHECK_EXPR(squTerms.GetNumTerms() == nKS, "SquTerms.GetNumTerms() == nKS",
                    "CResRSCalc::CalcModCheck-4");
        fitOrMissing(&squTerms, &rssSqu);
    } else if (nKI > 0) {
        rssInt = CFloatMatrix(RSS);
    } else if (nKS > 0) {
        rssSqu = CFloatMatrix(RSS);
    }
    const int32_t s79 = GetMatrixBroker() ? GetMatrixBroker()->GetStartPln(79) : 1;
    // A model that was not needed has an empty matrix, which reads as missing here.
    auto at = [](const CFloatMatrix& a, int32_t j) { return a.Rows() > j ? a(j, 0) : fMissing; };
    for (int32_t j = 0; j < J; ++j) {
        CFloatMatrix tab;
        // The error degrees of freedom come from the rank, not the column count: 20 samples and
        // rank 9 leave 10.
        ModCheckTable(at(TSS, j), at(RSS, j), at(rssLin, j), at(rssInt, j), at(rssSqu, j), K, nKI, nKS,
                      nI - mlr.GetRank() - 1, &tab, ResponseVariance(at(TSS, j), nI));
        // Dependent columns: the terms' degrees of freedom are not what they claim, no F test.
        if (!mlr.HasFullRank())
            for (int32_t r = 1; r <= 3; ++r)
                if (tab(r, 1) != 0.0f)
                    tab(r, 3) = tab(r, 4) = fMissing;
        SaveResultMatrix(79, tab, s79 + j);
    }
    return 0;
}

// Splits the residual into pure error, the spread among replicates, and lack of fit, what remains.
// A residual of 12 on 8 degrees of freedom with pure error 4 on 5 leaves 8 on 3; the mean squares
// are 2.67 and 0.8, so F is about 3.33. Rows are lack of fit, pure error and residual.
void CResRSCalc::LackOfFitTable(float fPureSS, int32_t nPureDF, float fRSS, int32_t nResDF,
                                CFloatMatrix* pTab, double dScale)
{
    pTab->SetSize(3, 5);
    int32_t ok = 0;
    const float msPure = SAFEDIVIDE(fPureSS, float(nPureDF), ok);
    Row(pTab, 1, fPureSS, float(nPureDF), msPure, fMissing, fMissing);
    Row(pTab, 2, fRSS, float(nResDF), SAFEDIVIDE(fRSS, float(nResDF), ok), fMissing, fMissing);
    const float ssLof = SubtractMissing(fRSS, fPureSS);
    const int32_t dfLof = nResDF - nPureDF;
    const float msLof = SAFEDIVIDE(ssLof, float(dfLof), ok);
    float F = fMissing, P = fMissing;
    // Without a pure-error mean square there is nothing to test against, so F and P stay missing.
    if (!IsMiss(msPure))
        FTest(msLof, dfLof, msPure, nPureDF, &F, &P, dScale);
    Row(pTab, 0, ssLof, float(dfLof), msLof, F, P);
    pTab->SetValid(true);
}

// Needs a designed table with at least two replicates or two centre samples, since pure error
// comes from repeated points. Otherwise it returns 0 and matrix 80 is not written.
int32_t CResRSCalc::CalcLackOfFit(CBasicMLRArray& mlr, const CDWordArray& anPointNos)
{
    const CFloatMatrix& YRaw = mlr.GetM_YRaw();
    const CFloatMatrix& RSS = mlr.GetM_RSSCal();
    VCHECK_EXPR(!YRaw.IsTransposed(), "!m_YRaw.IsTransposed()", "CResRSCalc::CalcLackOfFit,1");
    VCHECK_EXPR(YRaw.IsValid(), "m_YRaw.IsValid()", "CResRSCalc::CalcLackOfFit,2");
    VCHECK_EXPR(!RSS.IsTransposed(), "!m_RSSCal.IsTransposed()", "CResRSCalc::CalcLackOfFit,3");
    VCHECK_EXPR(RSS.IsValid(), "m_RSSCal.IsValid()", "CResRSCalc::CalcLackOfFit,4");
    if (!IsDesignedTable() ||
        (GetDataSetInfo().GetNumReplicates() < 2 && GetDataSetInfo().GetNumCenterSam() < 2))
        return 0;
    // The point numbers are matched to the rows of Y by position, so a different count would pair
    // samples with the wrong points.
    if (anPointNos.GetSize() != YRaw.Rows())
        return 0;
    // The cast is there because the constructor takes a non-const pointer, while the fit gives
    // read access.
    CRawStatsArray stats(const_cast<float*>(YRaw.GetBuffer()), YRaw.GetTotRows(), YRaw.GetTotCols());
    CFloatMatrix pure;
    CDWordArray df, num;
    // Rows with equal point numbers form one group of replicates, which is why
    // PureErrorPointNumbers keeps unrelated samples apart.
    stats.CalcReplicateSquareSum(anPointNos, &pure, &df, &num);
    const int32_t J = mlr.GetNumYVars(), nI = mlr.GetNumSamples();
    const CFloatMatrix& TSS = mlr.GetM_TSS();
    const int32_t s80 = GetMatrixBroker() ? GetMatrixBroker()->GetStartPln(80) : 1;
    for (int32_t j = 0; j < J; ++j) {
        CFloatMatrix tab;
        // A response beyond the computed sums gets a missing pure error with 0 degrees of freedom.
        LackOfFitTable(pure.Rows() > j ? pure(j, 0) : fMissing, df.GetSize() > j ? int32_t(df[j]) : 0,
                       RSS.Rows() > j ? RSS(j, 0) : fMissing, nI - mlr.GetRank() - 1, &tab,
                       ResponseVariance(TSS.Rows() > j ? TSS(j, 0) : fMissing, nI));
        SaveResultMatrix(80, tab, s80 + j);
    }
    return 0;
}

// Tells whether the columns of X are linearly independent once the first nMain are centred. X is
// changed in place: the caller gets those columns back with their means subtracted. Empty data or
// a failed decomposition counts as not of full rank.
bool CResRSCalc::IsFullRank(CFloatArray& X, int32_t nMain)
{
    const int32_t nRows = X.Rows(), nCols = X.Cols();
    if (nRows < 1 || nCols < 1)
        return false;
    CRawStatsArray stats(X.GetBuffer(), X.GetTotRows(), X.GetTotCols());
    stats.SetTransposed(X.IsTransposed());
    CFloatMatrix mean, sd;
    stats.CalcMeanSDev(1, &mean, &sd);
    // Columns from nMain on are left as they are.
    for (int32_t c = 0; c < nMain && c < nCols; ++c)
        for (int32_t r = 0; r < nRows; ++r)
            X(r, c) = SubtractMissing(X(r, c), mean(c, 0));
    // The decomposition is given a copy, so that X comes back centred but not otherwise altered.
    CFloatMatrix copy(X);
    CSVDArray svd;
    svd.SetArray(copy.GetBuffer(), nRows, nCols);
    if (svd.SetArray(true, false) != 0)
        return false;
    // Small singular values are cleared before the rank is counted, so nearly dependent columns
    // count as dependent. Four columns with one a copy of another give rank 3 and the answer
    // false; fewer rows than columns also gives false.
    svd.ZeroSmallSingularValues(1.1920929e-06f);
    return svd.GetRank() == nCols;
}

// A designed table has its samples judged by residual together with leverage, another table by
// leverage alone.
bool CResRSCalc::GenerateObjectWarnings()
{
    return GenerateDesignWarnings(*this, IsDesignedTable() ? ESampleWarnings::ResidualWithLeverage
                                                           : ESampleWarnings::Leverage);
}
