/*
 * Analyses the effects of a balanced multi-level factorial design. Calculate copies levels and
 * responses, refuses designs it cannot handle, builds the term list in m_MainAndInt, runs a
 * rank-limited regression on indicator columns and then derives the variance and multiple
 * comparison tables from cell means. The total sum of squares comes from that regression, so the
 * fit must precede CalcANOVA, whose error rows in turn feed CalcMultComp. The static methods work
 * on plain arrays as a chain: subspaces, their means, the contrasts, the sums of squares. That
 * chain relies on wider subspaces being listed ahead of the narrower ones inside them.
 */
#include "calc/ResAoENLCalc.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "calc/DesignCalcSupport.h"
#include "calc/EigenArray.h"
#include "calc/ObjectWarner.h"
#include "calc/ResMLRCalc.h"
#include "datatable/InteractionArray.h"
#include "kernels/GuardedMath.h"
#include "matrix/Matrix.h"
#include "numeric/MathUtils.h"
#include "numeric/StudentizedRange.h"
#include "results/ProgressModel.h"

#include <algorithm>
#include <cmath>
#include <map>

using namespace design_calc;

namespace {

/// Relative size below which a negative error sum of squares is rounding.
constexpr double kNegativeSSTolerance = 1.1920928955078125e-6;

/// The regression array whose rank can be cut to the model's degrees of freedom.
class CDummyMLRArray : public CBasicMLRArray {
public:
    // Cutting the decomposition changes its rank and condition number, so the copies held in the
    // base class are refreshed here. An invalid decomposition gives rank 0, and a missing
    // condition number is stored as 0.0.
    void ReduceRank(int32_t nRank)
    {
        m_XCentSVD.ReduceRank(nRank);
        m_nRank = m_XCentSVD.IsValid() ? m_XCentSVD.GetRank() : 0;
        m_dConditionNumber = m_XCentSVD.GetConditionNumber();
        if (IsMiss(m_dConditionNumber))
            m_dConditionNumber = 0.0;
    }
};

// Walks the word from -1, so that variable 0 is found too, and returns its variables in the order
// GetNextVar yields them. GenerateSubspaces turns the first of them fastest.
std::vector<int32_t> VarsOf(const CVarWord& w)
{
    std::vector<int32_t> v;
    for (int32_t n = -1; w.GetNextVar(&n);)
        v.push_back(n);
    return v;
}

// Levels are stored as floats and rounded back to an index. A missing level gives -1, which cannot
// equal a fixed level because those are 0 or more.
int32_t LevelAt(const CFloatArray& levels, int32_t i, int32_t d)
{
    const float f = levels(i, d);
    return IsMiss(f) ? -1 : static_cast<int32_t>(std::lround(f));
}

// Compares the fixed variables only; entries of -1 are skipped. The whole space, with -1
// everywhere, therefore takes in every sample.
bool InSubspace(const CSubspace& s, const CFloatArray& levels, int32_t i)
{
    for (size_t d = 0; d < s.size(); ++d)
        if (s[d] >= 0 && LevelAt(levels, i, static_cast<int32_t>(d)) != s[d])
            return false;
    return true;
}

// Averages the rows of Y whose levels lie in s. Sums are kept in double and narrowed once at the
// end, which limits rounding over many samples. With no sample in s, the means are missing rather
// than a division by zero. pOut needs room for one value per column of Y; pnCount may be null.
void MeansOf(const CFloatArray& levels, const CFloatArray& Y, const CSubspace& s, float* pOut,
             int32_t* pnCount)
{
    const int32_t nJ = Y.Cols();
    std::vector<double> sum(size_t(nJ), 0.0);
    int32_t n = 0;
    for (int32_t i = 0; i < Y.Rows(); ++i) {
        if (!InSubspace(s, levels, i))
            continue;
        ++n;
        for (int32_t j = 0; j < nJ; ++j)
            sum[size_t(j)] += Y(i, j);
    }
    for (int32_t j = 0; j < nJ; ++j)
        pOut[j] = n > 0 ? static_cast<float>(sum[size_t(j)] / n) : fMissing;
    if (pnCount)
        *pnCount = n;
}

} // namespace

CResAoENLCalc::CResAoENLCalc() : CDesignCalc(IDS_CAPTION_AOENL, IDS_CALC_NEGATIVE_VALUES) {}

CResAoENLCalc::~CResAoENLCalc() = default;

bool CResAoENLCalc::GenerateObjectWarnings()
{
    return GenerateEffectsWarnings(*this);
}

int32_t CResAoENLCalc::Calculate()
{
    const char* tag = "CResAoENLCalc::Calculate,";
    auto check = [&](bool b, const char* expr, int n) {
        return VCHECK_EXPR(b, expr, (std::string(tag) + std::to_string(n)).c_str());
    };
    if (StepStopped(Text(11602), 0.0))
        return RS_ABORTED;
    check(GetDataSetInfo().GetNumCenterSam() == 0 && GetDataSetInfo().GetNumStarSam() == 0,
          "no centre and star samples", 2);
    CMatrix* pL = FindResultMatrix(3);
    CMatrix* pY = FindResultMatrix(2);
    if (!check(pL != nullptr, "pMLRaw != NULL", 3) || !check(pY != nullptr, "pMYRaw != NULL", 4))
        return RS_INTERNAL;

    // The column order fixed here is the numbering used from now on: design variable d is column d
    // of levels, entry d of L and variable d in the words of m_MainAndInt.
    const CSet usedMainX = UsedMainXVars(*this);
    const CSet yCols = UsedYCols(*pY, GetKeepOutYVarSet());
    CFloatMatrix levels, ArYRaw;
    {
        const CSet cols = ToMatrixCols(*pL, usedMainX);
        pL->CopyToArray(&levels, 0, nullptr, &cols);
        pY->CopyToArray(&ArYRaw, 0, nullptr, &yCols);
    }
    // Kept-out samples would need made-up replicate rows: refused before anything is computed.
    if (!GetKeepOutSamSet().IsEmpty())
        return STATUS_KEPT_OUT_DESIGN;

    check(!GetIncludeRefSamsInPCA(), "!GetIncludeRefSamsInPCA()", 7);
    SetNumPCs(0);
    SetIsTwoLevelDesign(false);

    // Level counts are gathered from the designed variables in list order and must match the
    // columns of levels one to one, hence the size comparison with nK further down.
    std::vector<int32_t> L;
    for (const auto& p : GetLVarPropsList())
        if (p && p->IsDesignedVar())
            L.push_back(p->GetNumLevels());
    // The largest level count becomes the common row count of the level mean tables in
    // MultCompTables.
    SetMaxNumLevels(L.empty() ? 0 : *std::max_element(L.begin(), L.end()));

    const int32_t nI = ArYRaw.Rows(), nK = levels.Cols(), nJ = ArYRaw.Cols();
    check(nI == GetNumUsedSam(), "nI == GetNumUsedSam()", 9);
    check(nK == GetNumUsedMainXVar(), "nK == GetNumUsedMainXVar()", 9);
    check(nJ == GetNumUsedYVar(), "nJ == GetNumUsedYVar()", 9);
    // A variable with fewer than two levels would have no degrees of freedom (levels - 1 = 0), so
    // its mean square would have a zero divisor. Such designs are refused with the same status as
    // unbalanced ones.
    if (!check(static_cast<int32_t>(L.size()) == nK, "AranNumLevels.GetSize() == nK", 9) ||
        std::any_of(L.begin(), L.end(), [](int32_t n) { return n < 2; }))
        return STATUS_UNBALANCED;
    if (HasMissing(ArYRaw) || HasMissing(levels))
        return STATUS_MISSING_DATA;
    int32_t nR = 0;
    if (!IsBalanced(levels, L, &nR))
        return STATUS_UNBALANCED;

    CDWordArray anL;
    for (int32_t l : L)
        anL.Add(static_cast<uint32_t>(l));
    // Levels are first turned into indicator columns, then expanded with the interaction terms.
    // The regression works on X, while the variance tables are computed from levels directly.
    CInteractionArray dummies, X;
    dummies.CopyDummies(levels, anL);
    X.ExpandIntFromDummies(dummies, GetIntTermSet(), anL);
    X.SetValid(true);

    const CInteractionTermSet& terms = GetIntTermSet();
    const int32_t nMaxIntLength = terms.GetNumTerms() > 0 ? 2 : 1;
    check(m_MainAndInt.IsEmpty(), "m_MainAndInt.IsEmpty()", 10);
    m_MainAndInt = CVarWordSet();
    // Term words name positions in the term set's subset; the design variables are the used main
    // X variables in order.
    std::map<int32_t, int32_t> posOfMain;
    {
        // Maps the number of a used main variable to its column in levels. With variables 2, 3 and
        // 5 in use, the map is 2 to 0, 3 to 1 and 5 to 2. The loop condition tests n itself, so a
        // returned 0 ends it.
        int32_t k = 0;
        for (SETPOS pos = usedMainX.GetHeadPosition(); int32_t n = usedMainX.GetNext(pos);)
            posOfMain[n] = k++;
    }
    // Main effects go in before the cross terms. CalcSubspaceLMCs looks for the superspaces of a
    // cell among earlier entries only, so the reverse order would leave the main effects in the
    // interaction contrasts.
    for (int32_t d = 0; d < nK; ++d)
        m_MainAndInt.AddTail(CVarWord(d));
    for (const CVarWord& w : terms.GetCrossTerms()) {
        CVarWord mapped;
        bool bOk = true;
        // Term positions count from 0 while the subset lookup is given v + 1. With a term subset
        // of {2, 5} and used main variables {2, 3, 5}, the term on positions 0 and 1 names
        // variables 2 and 5 and becomes the word on columns 0 and 2.
        for (int32_t v : VarsOf(w)) {
            auto it = posOfMain.find(terms.GetSubSet().GetMemberFromIndex(v + 1));
            if (it == posOfMain.end()) {
                bOk = false;
                break;
            }
            mapped = mapped * CVarWord(it->second);
        }
        // A term that refers to a variable not in use, or does not end up with two variables, is
        // left out of the model; the run goes on without it.
        if (check(bOk && mapped.GetLength() == 2, "cross term of two design variables", 12))
            m_MainAndInt.AddTail(mapped);
    }
    (void)nMaxIntLength;

    // Created ahead of the tables because CalcANOVA and CalcMultComp ask the broker for the first
    // plane of each matrix they store.
    m_pMatrixBroker = CreateMatrixBroker();

    if (StepStopped(Text(11600), 0.1))
        return RS_ABORTED;

    CDummyMLRArray mlr;
    int32_t rc = FitNested(
        0.65f, mlr, RS_CONDITION,
        [&] {
            // The rank is cut only after the data were accepted. Indicator columns are linearly
            // dependent once centred, so the model spans no more directions than its degrees of
            // freedom. With 3 and 2 levels and their interaction that is 2 + 1 + 2 = 5; directions
            // beyond it would carry nothing but rounding. CalcNumSubspaces is called here for nDF
            // alone.
            const int32_t rcSet =
                mlr.SetRawData(X, ArYRaw, EMLRValidation::None, nullptr, nullptr, false, true);
            if (rcSet == 0) {
                int32_t nDF = 0;
                CalcNumSubspaces(m_MainAndInt, L, &nDF);
                mlr.ReduceRank(nDF);
            }
            return rcSet;
        },
        [&] { return mlr.CalculateWithoutTests(); });
    if (rc != 0)
        return rc;
    WarnFit(*this, mlr);

    if (StepStopped(Text(11645), 0.8))
        return RS_ABORTED;
    {
        // The stored raw X matrix has a column for each used X variable, but only the first nK
        // hold levels. The remaining columns are filled with missing values.
        const int32_t nX = GetNumUsedXVar();
        CFloatMatrix xRaw;
        xRaw.CopyExpand(nI, std::max(nX, nK), levels);
        for (int32_t c = nK; c < xRaw.Cols(); ++c)
            for (int32_t r = 0; r < nI; ++r)
                xRaw(r, c) = fMissing;
        xRaw.SetValid(true);
        SaveResultMatrix(1, xRaw, 0);
    }
    SaveCommonRegressionMatrices(*this, mlr, nullptr);

    CalcProgress(Text(11632), 0.85);
    // Set before the total sums of squares are fetched: AnovaTables reads them with one row per
    // response and checks that row count.
    mlr.SetResultsTransposed(false);
    CFloatMatrix err;
    // Fills err, which CalcMultComp needs for the error mean square and its degrees of freedom.
    // After a nonzero return err holds no usable rows, so the run ends here.
    rc = CalcANOVA(ArYRaw, levels, L, CFloatMatrix(mlr.GetM_TSS()), &err);
    if (rc != 0)
        return rc;
    if (CalcCheckAbort())
        return RS_ABORTED;

    CalcProgress(Text(11633), 0.9);
    CalcMultComp(ArYRaw, levels, L, err);
    if (CalcCheckAbort())
        return RS_ABORTED;

    return FinishRun(0.95);
}

// Leaves the computation to AnovaTables and stores its tables. Nothing is saved when that fails,
// so a partial set of responses is not left behind.
int32_t CResAoENLCalc::CalcANOVA(const CFloatArray& ArYRaw, const CFloatArray& ArLevels,
                                 const std::vector<int32_t>& AranNumLevels, CFloatArray ArTSS,
                                 CFloatMatrix* ApAnovaTabError)
{
    std::vector<CFloatMatrix> tabs, sums;
    const int32_t rc =
        AnovaTables(ArYRaw, ArLevels, AranNumLevels, m_MainAndInt, ArTSS, &tabs, &sums, ApAnovaTabError);
    if (rc != 0)
        return rc;
    CMatrixBroker* pBroker = GetMatrixBroker();
    // Response j goes to the starting plane plus j. Without a broker the planes are counted from
    // 1.
    const int32_t s75 = pBroker ? pBroker->GetStartPln(75) : 1;
    const int32_t s89 = pBroker ? pBroker->GetStartPln(89) : 1;
    for (size_t j = 0; j < tabs.size(); ++j) {
        SaveResultMatrix(75, tabs[j], s75 + static_cast<int32_t>(j));
        SaveResultMatrix(89, sums[j], s89 + static_cast<int32_t>(j));
    }
    return 0;
}

int32_t CResAoENLCalc::CalcMultComp(const CFloatArray& ArYRaw, const CFloatArray& ArLevels,
                                    const std::vector<int32_t>& AranNumLevels,
                                    const CFloatMatrix& ArAnovaTabError)
{
    CFloatMatrix nsamp;
    std::vector<CFloatMatrix> means, T;
    MultCompTables(ArYRaw, ArLevels, AranNumLevels, GetMaxNumLevels(), ArAnovaTabError, &nsamp, &means, &T);
    // The two stacks are indexed differently: matrix 65 has one plane per response, matrix 66 one
    // plane per significance level.
    CMatrixBroker* pBroker = GetMatrixBroker();
    const int32_t s65 = pBroker ? pBroker->GetStartPln(65) : 1;
    const int32_t s66 = pBroker ? pBroker->GetStartPln(66) : 1;
    SaveResultMatrix(64, nsamp, 0);
    for (size_t j = 0; j < means.size(); ++j)
        SaveResultMatrix(65, means[j], s65 + static_cast<int32_t>(j));
    for (size_t m = 0; m < T.size(); ++m)
        SaveResultMatrix(66, T[m], s66 + static_cast<int32_t>(m));
    return 0;
}

// Each term adds the product of its level counts to the subspaces and the product of (levels - 1)
// to the degrees of freedom. For two variables with 3 and 2 levels and the terms {0}, {1} and {0,
// 1}, the result is 1 + 3 + 2 + 6 = 12 subspaces and 2 + 1 + 2 = 5 degrees of freedom.
int32_t CResAoENLCalc::CalcNumSubspaces(const CVarWordSet& terms, const std::vector<int32_t>& AranNumLevels,
                                        int32_t* pnDF)
{
    int32_t nS = 1, nDF = 0;
    for (const CVarWord& w : terms) {
        // The highest variable number is checked first because the loop below uses the numbers as
        // indices into AranNumLevels. A term that fails adds nothing.
        const int32_t last = w.GetLastVarNo();
        if (!VCHECK_EXPR(last < static_cast<int32_t>(AranNumLevels.size()),
                         "AranNumLevels.GetSize() > nLastVar", "CResAoENLCalc::CalcNumSubspaces,1"))
            continue;
        int32_t p = 1, q = 1;
        for (int32_t v : VarsOf(w)) {
            p *= AranNumLevels[size_t(v)];
            q *= AranNumLevels[size_t(v)] - 1;
        }
        nS += p;
        nDF += q;
    }
    if (pnDF)
        *pnDF = nDF;
    return nS;
}

void CResAoENLCalc::GenerateSubspaces(CSubspaceArray* ApSubspaceArray, int32_t nD, const CVarWordSet& terms,
                                      const std::vector<int32_t>& AranNumLevels)
{
    ApSubspaceArray->clear();
    const int32_t nS = CalcNumSubspaces(terms, AranNumLevels);
    ApSubspaceArray->reserve(size_t(nS));
    // The whole space comes first; its contrast is the overall mean, from which the others are
    // built.
    ApSubspaceArray->push_back(CSubspace(size_t(nD), -1));
    int32_t nPrevLen = 0;
    for (const CVarWord& w : terms) {
        VCHECK_EXPR(w.GetLength() >= nPrevLen, "no term shorter than the one before",
                    "CResAoENLCalc::GenerateSubspaces,1");
        nPrevLen = w.GetLength();
        const std::vector<int32_t> vars = VarsOf(w);
        if (std::any_of(vars.begin(), vars.end(), [&](int32_t v) {
                return v >= nD || v >= static_cast<int32_t>(AranNumLevels.size());
            }))
            continue;
        CSubspace s(size_t(nD), -1);
        for (int32_t v : vars)
            s[size_t(v)] = 0;
        // Counts like an odometer: raise the first variable and stop if it is still in range,
        // otherwise reset it to 0 and carry to the next. For 3 and 2 levels this gives (0,0),
        // (1,0), (2,0), (0,1), (1,1), (2,1). A carry out of the last variable means all
        // combinations have been listed.
        for (;;) {
            ApSubspaceArray->push_back(s);
            size_t i = 0;
            for (; i < vars.size(); ++i) {
                const size_t v = size_t(vars[i]);
                if (++s[v] < AranNumLevels[v])
                    break;
                s[v] = 0;
            }
            if (i == vars.size())
                break;
        }
    }
    VCHECK_EXPR(static_cast<int32_t>(ApSubspaceArray->size()) == nS, "nAppended == nNumSubspaces",
                "CResAoENLCalc::GenerateSubspaces,2");
}

// Rows of the result follow the order of subspaces, which CalcSubspaceLMCs relies on to pair means
// with cells. The samples are scanned once per subspace.
void CResAoENLCalc::CalcSubspaceMeans(const CSubspaceArray& subspaces, const CFloatArray& ArLevels,
                                      const CFloatArray& ArYRaw, CFloatMatrix* ApYMean)
{
    const int32_t nS = static_cast<int32_t>(subspaces.size()), nJ = ArYRaw.Cols();
    ApYMean->SetSize(nS, nJ);
    std::vector<float> row(size_t(std::max(nJ, 1)));
    for (int32_t s = 0; s < nS; ++s) {
        MeansOf(ArLevels, ArYRaw, subspaces[size_t(s)], row.data(), nullptr);
        for (int32_t j = 0; j < nJ; ++j)
            (*ApYMean)(s, j) = row[size_t(j)];
    }
    ApYMean->SetValid(true);
}

// The contrast of a cell is its mean less the contrasts of all wider subspaces containing it. With
// an overall mean of 10 and level means of 12 and 9, the main contrasts are 2 and -1; a cell mean
// of 15 at those two levels leaves 15 - 10 - 2 + 1 = 4 as the interaction contrast.
void CResAoENLCalc::CalcSubspaceLMCs(const CSubspaceArray& subspaces, const CFloatArray& ArYMean,
                                     CFloatMatrix* ApLMC)
{
    const int32_t nS = static_cast<int32_t>(subspaces.size()), nJ = ArYMean.Cols();
    if (!VCHECK_EXPR(ArYMean.Rows() == nS, "ArYMean.Rows() == nS", "CResAoENLCalc::CalcSubspaceLMCs,1"))
        return;
    ApLMC->SetSize(nS, nJ);
    for (int32_t s = 0; s < nS; ++s) {
        const CSubspace& sub = subspaces[size_t(s)];
        for (int32_t j = 0; j < nJ; ++j)
            (*ApLMC)(s, j) = ArYMean(s, j);
        std::vector<size_t> fixed;
        for (size_t d = 0; d < sub.size(); ++d)
            if (sub[d] >= 0)
                fixed.push_back(d);
        // Each nonzero mask picks the fixed variables to set free, so every superspace is visited
        // once. Two fixed variables give masks 1 and 2 (one freed) and 3 (both freed, the whole
        // space).
        const uint32_t nMasks = 1u << fixed.size();
        for (uint32_t mask = 1; mask < nMasks; ++mask) {
            CSubspace sup = sub;
            for (size_t b = 0; b < fixed.size(); ++b)
                if (mask & (1u << b))
                    sup[fixed[b]] = -1;
            int32_t t = -1;
            // Only entries before s are searched, since the value subtracted must be a finished
            // contrast and not yet a plain mean.
            for (int32_t k = 0; k < s; ++k)
                if (subspaces[size_t(k)] == sup) {
                    t = k;
                    break;
                }
            // A superspace that is not in the list is skipped, and its share then stays in the
            // contrast of s.
            if (!VCHECK_EXPR(t >= 0, "superspace found", "CResAoENLCalc::CalcSubspaceLMCs,2"))
                continue;
            for (int32_t j = 0; j < nJ; ++j)
                (*ApLMC)(s, j) = SubtractMissing((*ApLMC)(s, j), (*ApLMC)(t, j));
        }
    }
    ApLMC->SetValid(true);
}

// Sums the squared contrasts over the cells of one term. The result is set to zero and marked
// valid before the size check, so a mismatch yields a row of zeros.
void CResAoENLCalc::CalcLMCSqrSum(const CSubspaceArray& subspaces, const CVarWord& term,
                                  const CFloatArray& ArLMC, CFloatMatrix* ApLMCSqrSum)
{
    const int32_t nJ = ArLMC.Cols();
    ApLMCSqrSum->SetSize(1, nJ);
    ApLMCSqrSum->Fill(0.0f);
    ApLMCSqrSum->SetValid(true);
    if (!VCHECK_EXPR(ArLMC.Rows() == static_cast<int32_t>(subspaces.size()), "ArLMC.Rows() == nS",
                     "CResAoENLCalc::CalcLMCSqrSum,1"))
        return;
    const std::vector<int32_t> vars = VarsOf(term);
    for (size_t s = 0; s < subspaces.size(); ++s) {
        const CSubspace& sub = subspaces[s];
        bool bExact = true;
        for (size_t d = 0; d < sub.size(); ++d) {
            // A subspace belongs to the term only if its fixed variables are exactly those of the
            // term. Cells of {0, 1} must not count towards {0}, nor the other way round.
            const bool bIn = std::find(vars.begin(), vars.end(), static_cast<int32_t>(d)) != vars.end();
            if (bIn != (sub[d] >= 0))
                bExact = false;
        }
        if (!bExact)
            continue;
        for (int32_t j = 0; j < nJ; ++j) {
            const float v = ArLMC(static_cast<int32_t>(s), j);
            (*ApLMCSqrSum)(0, j) = AddMissing((*ApLMCSqrSum)(0, j), MultiplyMissing(v, v));
        }
    }
}

// Scales each sum of squared contrasts by the number of samples in one cell of the term, which is
// nR times the level counts of the variables outside it. With 3 and 2 levels and nR = 2, a cell of
// {0} holds 2 * 2 = 4 samples. Contrasts -1, 0 and 1 then give a sum of squares of 2 * 4 = 8 with
// 3 - 1 = 2 degrees of freedom.
void CResAoENLCalc::CalcInteractionSSDF(const CSubspaceArray& subspaces, const CVarWordSet& terms,
                                        const CFloatArray& ArLMC, const std::vector<int32_t>& AranNumLevels,
                                        int32_t nR, CFloatMatrix* ApSS, CFloatMatrix* ApDF)
{
    const int32_t nT = terms.GetCount(), nJ = ArLMC.Cols();
    ApSS->SetSize(nT, nJ);
    ApDF->SetSize(nT, nJ);
    int32_t t = 0;
    for (const CVarWord& w : terms) {
        CFloatMatrix q;
        CalcLMCSqrSum(subspaces, w, ArLMC, &q);
        const std::vector<int32_t> vars = VarsOf(w);
        int64_t n = nR, df = 1;
        for (size_t d = 0; d < AranNumLevels.size(); ++d) {
            if (std::find(vars.begin(), vars.end(), static_cast<int32_t>(d)) != vars.end())
                df *= AranNumLevels[d] - 1;
            else
                n *= AranNumLevels[d];
        }
        for (int32_t j = 0; j < nJ; ++j) {
            (*ApSS)(t, j) = MultiplyMissing(q(0, j), static_cast<float>(n));
            (*ApDF)(t, j) = static_cast<float>(df);
        }
        ++t;
    }
    ApSS->SetValid(true);
    ApDF->SetValid(true);
}

// Counts the samples per combination of levels and requires all counts to be equal. The sums of
// squares of the terms can only be added up to a model sum because the design is balanced in this
// way.
bool CResAoENLCalc::IsBalanced(const CFloatArray& ArLevels, const std::vector<int32_t>& AranNumLevels,
                               int32_t* pnR)
{
    const int32_t nI = ArLevels.Rows(), nD = ArLevels.Cols();
    if (nD != static_cast<int32_t>(AranNumLevels.size()) || nI < 1)
        return false;
    std::map<std::vector<int32_t>, int32_t> cells;
    int64_t nCells = 1;
    for (int32_t d = 0; d < nD; ++d) {
        if (AranNumLevels[size_t(d)] < 1)
            return false;
        nCells *= AranNumLevels[size_t(d)];
    }
    for (int32_t i = 0; i < nI; ++i) {
        std::vector<int32_t> key(static_cast<size_t>(nD), 0);
        for (int32_t d = 0; d < nD; ++d) {
            const float f = ArLevels(i, d);
            // Accepts only whole numbers from 0 to the level count minus 1. The cast below is
            // therefore exact, and a design that passes cannot have a level that LevelAt rounds to
            // something else.
            if (IsMiss(f) || f != std::floor(f) || f < 0.0f || f >= float(AranNumLevels[size_t(d)]))
                return false;
            key[size_t(d)] = static_cast<int32_t>(f);
        }
        ++cells[key];
    }
    // All keys are in range at this point, so equal counts mean that no combination is empty.
    // Levels 3 and 2 need 6 distinct cells; 12 samples spread evenly over them give *pnR = 2.
    if (static_cast<int64_t>(cells.size()) != nCells)
        return false;
    const int32_t r = cells.begin()->second;
    for (const auto& c : cells)
        if (c.second != r)
            return false;
    if (pnR)
        *pnR = r;
    return true;
}

// The model sum of squares is built from the terms and the total is taken from ArTSS, so the error
// is obtained by subtraction. Results are collected in local tables and moved to the outputs at
// the end, which leaves the outputs untouched on an early return.
int32_t CResAoENLCalc::AnovaTables(const CFloatArray& ArYRaw, const CFloatArray& ArLevels,
                                   const std::vector<int32_t>& AranNumLevels, const CVarWordSet& terms,
                                   const CFloatArray& ArTSS, std::vector<CFloatMatrix>* pTabs,
                                   std::vector<CFloatMatrix>* pSums, CFloatMatrix* pError)
{
    const char* tag = "CResAoENLCalc::CalcANOVA,";
    auto check = [&](bool b, const char* expr, int n) {
        return VCHECK_EXPR(b, expr, (std::string(tag) + std::to_string(n)).c_str());
    };
    const int32_t nD = ArLevels.Cols(), nJ = ArYRaw.Cols(), nI = ArYRaw.Rows();
    bool ok = check(nD >= 1, "nD >= 1", 1);
    // The check stands to the left of && so that it still runs after an earlier one has failed.
    ok = check(nJ >= 1, "nJ >= 1", 2) && ok;
    ok = check(nI >= 1, "nI >= 1", 3) && ok;
    ok = check(ArYRaw.CalcNumMissing() == 0, "ArYRaw has no missing values", 5) && ok;
    ok = check(ArTSS.Rows() == nJ, "ArTSS.Rows() == nJ", 6) && ok;
    ok = check(std::all_of(AranNumLevels.begin(), AranNumLevels.end(), [](int32_t n) { return n >= 2; }),
               "every level count >= 2", 7) &&
         ok;
    int32_t nR = 0;
    ok = check(IsBalanced(ArLevels, AranNumLevels, &nR), "balanced full factorial", 8) && ok;
    if (!ok)
        return RS_INTERNAL;

    CSubspaceArray subspaces;
    GenerateSubspaces(&subspaces, nD, terms, AranNumLevels);
    CFloatMatrix means, lmc, SS, DF;
    CalcSubspaceMeans(subspaces, ArLevels, ArYRaw, &means);
    CalcSubspaceLMCs(subspaces, means, &lmc);
    CalcInteractionSSDF(subspaces, terms, lmc, AranNumLevels, nR, &SS, &DF);
    const int32_t nT = SS.Rows();

    std::vector<CFloatMatrix> tabs(static_cast<size_t>(nJ)), sums(static_cast<size_t>(nJ));
    CFloatMatrix err(nJ, VECSIZE_ANOVA);
    for (int32_t j = 0; j < nJ; ++j) {
        float ssM = 0.0f, dfM = 0.0f;
        for (int32_t t = 0; t < nT; ++t) {
            ssM += SS(t, j);
            dfM += DF(t, j);
        }
        const int32_t nDFM = nint(dfM);
        int32_t dok = 0;
        const float msM = SAFEDIVIDE(ssM, dfM, dok);
        const float ssT = ArTSS(j, 0);
        check(!(ssT < 0.0f), "ArTSS >= 0", 9);
        const int32_t nDFT = nI - 1;
        float ssE = ssT - ssM;
        // Subtracting two nearly equal floats can fall just below zero. A deficit within the
        // tolerance relative to the total becomes 0, as does any deficit when the total is 0. With
        // a total of 1000, a difference of -0.0005 has a ratio of 5e-7 and is cleared, while -0.01
        // has 1e-5 and ends the whole computation, for all responses.
        if (ssE < 0.0f) {
            int32_t rok = 0;
            const float rel = SAFEDIVIDE(ssE, ssT, rok);
            if ((ssT > 0.0f && rok && std::fabs(double(rel)) < kNegativeSSTolerance) || ssT == 0.0f)
                ssE = 0.0f;
            else
                return RS_OWN_FAILURE;
        }
        // This can be 0: six samples in a 3 by 2 design with the interaction have 5 total and 5
        // model degrees of freedom. The division for msE is guarded for that reason.
        const int32_t nDFE = nDFT - nDFM;
        check(nDFE >= 0, "dfE >= 0", 11);
        const float msE = SAFEDIVIDE(ssE, float(nDFE), dok);
        // Mean squares are judged against the response's variance, whatever its units.
        const double scale = ResponseVariance(ssT, nI);
        float fM = fMissing, pM = fMissing;
        FTest(msM, nDFM, msE, nDFE, &fM, &pM, scale);
        CFloatMatrix& sum = sums[size_t(j)];
        sum.SetSize(3, VECSIZE_ANOVA);
        // Rows are model, error and total; columns are SS, DF, MS, F and p. F and p apply to the
        // model row only.
        const float rows[3][5] = {{ssM, dfM, msM, fM, pM},
                                  {ssE, float(nDFE), msE, fMissing, fMissing},
                                  {ssT, float(nDFT), SAFEDIVIDE(ssT, float(nDFT), dok), fMissing, fMissing}};
        for (int32_t r = 0; r < 3; ++r)
            for (int32_t c = 0; c < VECSIZE_ANOVA; ++c)
                sum(r, c) = rows[r][c];
        sum.SetValid(true);
        // The error row is copied out per response. MultCompTables reads its column 1 as degrees
        // of freedom and column 2 as mean square, so the column order is shared between the two
        // methods.
        for (int32_t c = 0; c < VECSIZE_ANOVA; ++c)
            err(j, c) = rows[1][c];
        CFloatMatrix& tab = tabs[size_t(j)];
        tab.SetSize(nT, VECSIZE_ANOVA);
        // Each term is tested against the same error mean square and error degrees of freedom as
        // the whole model.
        for (int32_t t = 0; t < nT; ++t) {
            const float ms = SAFEDIVIDE(SS(t, j), DF(t, j), dok);
            float F = fMissing, p = fMissing;
            FTest(ms, nint(DF(t, j)), msE, nDFE, &F, &p, scale);
            tab(t, 0) = SS(t, j);
            tab(t, 1) = DF(t, j);
            tab(t, 2) = ms;
            tab(t, 3) = F;
            tab(t, 4) = p;
        }
        tab.SetValid(true);
    }
    err.SetValid(true);
    *pTabs = std::move(tabs);
    *pSums = std::move(sums);
    *pError = std::move(err);
    return 0;
}

// The limit for a variable is the studentized range quantile times sqrt(MSE / n), with n the
// samples per level. An error mean square of 4 and 4 samples per level give a factor of 1, so a
// quantile of 3.5 yields a limit of 3.5.
void CResAoENLCalc::MultCompTables(const CFloatArray& ArYRaw, const CFloatArray& ArLevels,
                                   const std::vector<int32_t>& AranNumLevels, int32_t nL,
                                   const CFloatMatrix& ArAnovaTabError, CFloatMatrix* pNSamp,
                                   std::vector<CFloatMatrix>* pMeans, std::vector<CFloatMatrix>* pT)
{
    const char* tag = "CResAoENLCalc::CalcMultComp,";
    auto check = [&](bool b, const char* expr, int n) {
        return VCHECK_EXPR(b, expr, (std::string(tag) + std::to_string(n)).c_str());
    };
    const int32_t nI = ArYRaw.Rows(), nJ = ArYRaw.Cols(), nD = static_cast<int32_t>(AranNumLevels.size());
    check(ArLevels.Cols() == nD && ArLevels.Rows() == nI, "ArLevels is nI x nD", 1);
    check(ArAnovaTabError.Rows() == nJ && ArAnovaTabError.Cols() == VECSIZE_ANOVA,
          "ArAnovaTabError is nJ x VECSIZE_ANOVA", 1);
    pNSamp->SetSize(nD, 1);
    std::vector<int32_t> nd(static_cast<size_t>(nD), 0);
    for (int32_t d = 0; d < nD; ++d) {
        const int32_t Ld = AranNumLevels[size_t(d)];
        check(Ld >= 0 && Ld <= nL, "0 <= L_d <= nL", 2);
        // The integer division is exact for a balanced design: 12 samples on 3 levels are 4 per
        // level. The count is compared with the samples actually found when the means are
        // computed.
        nd[size_t(d)] = Ld > 0 ? nI / Ld : 0;
        (*pNSamp)(d, 0) = static_cast<float>(nd[size_t(d)]);
    }
    pNSamp->SetValid(true);
    pMeans->assign(size_t(nJ), CFloatMatrix());
    // All variables share nL rows. With 3 and 2 levels, the third row of the second variable has
    // no level behind it and keeps the missing value.
    for (auto& m : *pMeans) {
        m.SetSize(std::max(nL, 0), nD);
        m.Fill(fMissing);
        m.SetValid(true);
    }
    std::vector<float> row(size_t(std::max(nJ, 1)));
    for (int32_t d = 0; d < nD; ++d) {
        for (int32_t l = 0; l < AranNumLevels[size_t(d)] && l < nL; ++l) {
            CSubspace s(size_t(nD), -1);
            s[size_t(d)] = l;
            int32_t n = 0;
            MeansOf(ArLevels, ArYRaw, s, row.data(), &n);
            check(n == nd[size_t(d)], "n_d samples in the level", 3);
            for (int32_t j = 0; j < nJ; ++j)
                (*pMeans)[size_t(j)](l, d) = row[size_t(j)];
        }
    }
    pT->assign(kSignifLevels.size(), CFloatMatrix());
    for (size_t m = 0; m < kSignifLevels.size(); ++m) {
        CFloatMatrix& T = (*pT)[m];
        T.SetSize(nD, nJ);
        T.Fill(fMissing);
        // The quantile lookup takes the cumulative probability: a significance level of 0.05 is
        // looked up at 0.95.
        const float prob = 1.0f - kSignifLevels[m];
        for (int32_t j = 0; j < nJ; ++j) {
            const float msE = ArAnovaTabError(j, 2);
            const int32_t dfE = IsMiss(ArAnovaTabError(j, 1)) ? 0 : nint(ArAnovaTabError(j, 1));
            for (int32_t d = 0; d < nD; ++d) {
                int32_t ok = 0;
                const float ratio = SAFEDIVIDE(msE, float(nd[size_t(d)]), ok);
                // Limits start out as missing and stay so when the error mean square cannot be
                // divided, for instance for want of error degrees of freedom, or when the quantile
                // lookup below reports a status or a missing value.
                if (!ok || !check(ratio >= 0.0f, "base >= 0", 4))
                    continue;
                const float base = std::sqrt(ratio);
                int status = 0;
                const float q = CCVSRND::CVSRNDTableQ(prob, AranNumLevels[size_t(d)], dfE, &status);
                if (status != 0 || IsMiss(q))
                    continue;
                T(d, j) = base * q;
            }
        }
        T.SetValid(true);
    }
}
