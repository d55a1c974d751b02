/*
 * Computes, copies and stores the numbers behind the multiple comparison, main-effect and
 * interaction graphs. Each Initialize takes the selection from the document data, reads vectors
 * from the result's matrices, reduces them to means, an effect or a p-value, and ends in
 * CalculatePlot, which sets the y range and the element count. The multiple comparison can also
 * regroup its means for another significance level without reading them again. Variables, levels,
 * samples and terms are numbered from 1, while vectors are indexed from 0, which explains the many
 * subtractions of 1. Reading from an archive fills a temporary plot and hands it over through
 * operator=, so a new member has to be added in both places.
 */
#include "tableplots/EffectPlots.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "matrix/VarLevel.h"
#include "matrix/VarProps.h"
#include "numeric/MathUtils.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "plotting/DocData.h"
#include "plotting/PaneFactories.h"
#include "results/ResAnOfEffData.h"
#include "results/ResData.h"
#include "sets/InteractionTermSet.h"

#include <algorithm>
#include <limits>
#include <memory>

// RUNTIME_CLASS in RegisterEffectPlots builds on these three lines.
IMPLEMENT_SERIAL(CMultCompPlot, plat::CObject, 0)
IMPLEMENT_SERIAL(CMainEffPlot, plat::CObject, 0)
IMPLEMENT_SERIAL(CIntEffPlot, plat::CObject, 0)

namespace {

// Dimension kinds of the matrices read here (the result's matrix catalogue).
constexpr int32_t K_NONE = 0, K_XVARS = 1, K_YVARS = 2, K_SAMPLES = 3, K_REFSAMS = 6, K_LEVELS = 18,
                  K_VALMETHOD = 20, K_ANOVACOLS = 22, K_XVARS2 = 27, K_SIGLEVELS = 30;
// Matrix ids.
constexpr int32_t ID_XRAW = 1, ID_YRAW = 2, ID_YREF = 4, ID_NSAMP = 64, ID_MEAN = 65, ID_T = 66,
                  ID_EFFECTS = 67, ID_PVALEFF = 69, ID_ANOVATAB = 75;

/// A column vector (the rows) at column nCol and plane nPln.
bool ReadColumn(CResData& res, int32_t nId, int32_t nCol, int32_t nPln, int32_t kr, int32_t kc, int32_t kp,
                CFloatArray& out)
{
    // The rows run, so the row index is 0 and only column and plane are chosen. The three kinds
    // state what the caller expects along each dimension.
    return CPlot::ReadResultData(&res, nId, 0, 0, kr, nCol, kc, nPln, kp, &out);
}

/// A row vector (the columns) at row nRow and plane nPln.
bool ReadRow(CResData& res, int32_t nId, int32_t nRow, int32_t nPln, int32_t kr, int32_t kc, int32_t kp,
             CFloatArray& out)
{
    // Here the columns run. The values still arrive as a vertical vector, since the callers pick
    // from it by row index through At.
    return CPlot::ReadResultData(&res, nId, 1, nRow, kr, 0, kc, nPln, kp, &out);
}

/// Element i of a vector, missing outside it.
float At(const CFloatArray& a, int32_t i)
{
    // Makes short and empty vectors harmless for the callers: they get a missing value and need no
    // size check of their own.
    return i >= 0 && i < a.Rows() && a.Cols() > 0 ? a(i, 0) : fMissing;
}

/// The significance level whose acceptance values are read: "None" reads the 5 % plane.
int32_t EffectiveSigLevel(int32_t n)
{
    // Levels 1 to 6 pass unchanged and others become 4: 2 stays 2, while 0 and 7 give 4.
    // Initialize and RecalculatePlot both apply this before they store or compare a level, so
    // m_nSigLevel holds a usable plane number.
    return n <= 0 || n > 6 ? 4 : n;
}

// A missing document is reported, a document without a result is not. Both give null, which the
// callers answer with PERR_NOTHING.
CResData* ResultOf(CPlot& plot, const char* sTag)
{
    if (!VCHECK_EXPR(plot.m_pDocData != nullptr, "m_pDocData", sTag))
        return nullptr;
    return plot.m_pDocData->ResData();
}

/// Level i of design variable nVar (from 1) of the result's level-variable list, or null.
const CVarLevel* LevelOf(CResData& res, int32_t nVar, size_t i)
{
    // The variable counts from 1 but the level from 0: the effect plots ask for 0 as low, 1 as
    // high and 2 as centre. The returned pointer still belongs to the result's list and must not
    // be deleted.
    CVarPropsList& list = res.GetLVarPropsList();
    if (nVar < 1 || static_cast<size_t>(nVar) > list.size() || !list[size_t(nVar - 1)])
        return nullptr;
    const CVarLevelList& levels = list[size_t(nVar - 1)]->GetLevels();
    return i < levels.size() ? levels[i].get() : nullptr;
}

std::string LevelText(const CVarLevel& l)
{
    std::string s;
    l.GetStrValue(&s);
    return s;
}

/// The value of a continuous level; fDefault for a category level.
float LevelValue(const CVarLevel& l, float fDefault)
{
    // A category level has no number of its own. The callers pass 0 for low and 1 for high, and
    // these are the values then searched for in the column of X values.
    if (const auto* c = dynamic_cast<const CVarLevelCont*>(&l))
        return c->GetValue();
    return fDefault;
}

/// The name of column (or row, plane) n of a result matrix view; empty without one.
std::string ViewName(CResData& res, int32_t nId, int32_t nDim, int32_t n)
{
    // The dimension is 0 for rows, 1 for columns and anything else for planes; n is the variable's
    // number as it stands, counted from 1.
    std::unique_ptr<CMatrixInfo> mi = res.GetResultMatrixInfo(nId);
    if (!mi)
        return {};
    return nDim == 0 ? mi->GetRowName(n) : nDim == 1 ? mi->GetColName(n) : mi->GetPlnName(n);
}

void WriteStrings(plat::CArchive& ar, const std::vector<std::string>& v)
{
    // The count goes first, because ReadStrings needs it to size its vector.
    ar.WriteCount(static_cast<uint32_t>(v.size()));
    for (const auto& s : v)
        ar << s;
}

std::vector<std::string> ReadStrings(plat::CArchive& ar)
{
    const uint32_t n = ar.ReadCount(1);
    std::vector<std::string> v(n);
    for (auto& s : v)
        ar >> s;
    return v;
}

// Does not return, so code after a check may rely on the checked value.
[[noreturn]] void Damaged()
{
    throw plat::CArchiveException(plat::CArchiveException::badIndex);
}

/// Smallest and largest non-missing value of a list; false when there is none.
bool Range(std::initializer_list<float> values, float& fMin, float& fMax)
{
    // The first usable value sets both ends and later ones widen them: missing, 3, 1 gives 3 to 3
    // and then 1 to 3. Without a usable value fMin and fMax are left untouched.
    bool any = false;
    for (float f : values) {
        if (IsMiss(f))
            continue;
        fMin = any ? std::min(fMin, f) : f;
        fMax = any ? std::max(fMax, f) : f;
        any = true;
    }
    return any;
}

} // namespace

// --- computations ---

void SortLevelMeans(std::vector<MEANLEVEL>& means)
{
    // Sorting is stable, so levels with equal means keep their order. MakeMultCompGroups depends
    // on the ascending order.
    std::stable_sort(means.begin(), means.end(),
                     [](const MEANLEVEL& a, const MEANLEVEL& b) { return a.fMean < b.fMean; });
}

// Finds the longest runs of means that lie within the acceptance value of their first member.
// Means 1, 2, 3 and 5 with an acceptance of 1.5 give the runs {1, 2}, {2, 3}, {3} and {5}; {3} is
// dropped because it lies inside {2, 3}. A level can therefore belong to more than one group. The
// input must be sorted in ascending order.
std::vector<CSet> MakeMultCompGroups(const std::vector<MEANLEVEL>& sorted, float fAcceptance)
{
    std::vector<CSet> groups;
    const int64_t n = static_cast<int64_t>(sorted.size());
    int64_t last = -1;
    for (int64_t i = 0; i < n; ++i) {
        CSet set;
        const float base = sorted[size_t(i)].fMean;
        int64_t j = i;
        // The distance is measured from the run's first mean and not from the neighbour, so the
        // smallest and largest members also differ by no more than the acceptance value. Since the
        // means ascend, the search can stop at the first one too far away.
        while (j < n && std::fabs(sorted[size_t(j)].fMean - base) <= fAcceptance) {
            set.Add(sorted[size_t(j)].nLevel);
            ++j;
        }
        const int64_t e = j - 1;
        // Starts only move to the right, so a run that does not end beyond the last kept one is
        // contained in it.
        if (e > last) {
            last = e;
            groups.push_back(std::move(set));
        }
    }
    return groups;
}

// Averages the responses of the samples set to one level. With x = 0, 1, 0 and y = 2, 5, 4, level
// 0 gives 6 / 2 = 3.
float LevelMean(const CFloatArray& x, const CFloatArray& y, float fLevel, const char* sTag)
{
    float sum = 0.0f;
    int32_t n = 0;
    // The vectors come from two matrices, so the shorter one sets the number of samples. The level
    // is compared exactly, without a tolerance, and therefore has to be the same float as in the X
    // column.
    const int32_t rows = std::min(x.Rows(), y.Rows());
    for (int32_t s = 0; s < rows; ++s)
        if (x(s, 0) == fLevel && !IsMiss(y(s, 0))) {
            sum += y(s, 0);
            ++n;
        }
    // A level without a usable response is reported and gives a missing mean instead of a division
    // by zero.
    if (!VCHECK_EXPR(n > 0, "nNumSam > 0", sTag))
        return fMissing;
    return sum / static_cast<float>(n);
}

// Sorts each sample into one of four cells. The index is 2 for the first variable's high level
// plus 1 for the second one's: with lows of 0 and highs of 1, a sample at (1, 0) goes to cell 2.
// The interaction layout relies on this order.
std::array<float, 4> CellMeans(const CFloatArray& x1, const CFloatArray& x2, const CFloatArray& y,
                               float fLow1, float fHigh1, float fLow2, float fHigh2,
                               const std::array<const char*, 4>& sTags)
{
    std::array<float, 4> sum{};
    std::array<int32_t, 4> cnt{};
    const int32_t rows = std::min({x1.Rows(), x2.Rows(), y.Rows()});
    for (int32_t s = 0; s < rows; ++s) {
        const float a = x1(s, 0), b = x2(s, 0), v = y(s, 0);
        if (IsMiss(v))
            continue;
        // Stays -1 for samples that match none of the four combinations, such as centre samples;
        // they are left out.
        int32_t c = -1;
        if (a == fLow1 && b == fLow2)
            c = 0;
        else if (a == fLow1 && b == fHigh2)
            c = 1;
        else if (a == fHigh1 && b == fLow2)
            c = 2;
        else if (a == fHigh1 && b == fHigh2)
            c = 3;
        if (c >= 0) {
            sum[size_t(c)] += v;
            ++cnt[size_t(c)];
        }
    }
    static const char* kExpr[4] = {"n1 > 0", "n2 > 0", "n3 > 0", "n4 > 0"};
    std::array<float, 4> out{};
    // Each cell is checked and reported on its own, so an empty one becomes missing while the
    // others keep their means.
    for (size_t c = 0; c < 4; ++c)
        out[c] = VCHECK_EXPR(cnt[c] > 0, kExpr[c], sTags[c]) ? sum[c] / static_cast<float>(cnt[c]) : fMissing;
    return out;
}

// Averages the chosen reference samples per reference point. If samples 1, 2 and 3 lie at points
// 0, 0 and 1 with values 4, 6 and 9, and 1 and 2 are chosen, the first point gets mean 5 and the
// second is left out. Names and means are filled in step, so equal positions belong together.
void ReferenceMeans(const std::vector<std::string>& pointNames, const std::vector<int32_t>& samplePoint,
                    const CFloatArray& yRef, const CSet& chosen, std::vector<std::string>& names,
                    std::vector<float>& means)
{
    names.clear();
    means.clear();
    const int32_t nSam = static_cast<int32_t>(samplePoint.size());
    for (size_t p = 0; p < pointNames.size(); ++p) {
        float sum = 0.0f;
        int32_t c = 0;
        for (int32_t k = 1; k <= chosen.GetSize(); ++k) {
            const int32_t r = chosen.GetMemberFromIndex(k);
            // Sample numbers start at 1 while samplePoint starts at 0. Numbers beyond the list are
            // skipped, and a sample without a point carries -1, which matches no p.
            if (r < 1 || r > nSam || samplePoint[size_t(r - 1)] != static_cast<int32_t>(p))
                continue;
            const float v = At(yRef, r - 1);
            if (IsMiss(v))
                continue;
            sum += v;
            ++c;
        }
        // A point without usable samples adds nothing, so the outputs can be shorter than
        // pointNames.
        if (c < 1)
            continue;
        // A mean over several samples shows their number, as in "name (2)"; a single sample shows
        // the plain name.
        names.push_back(c == 1 ? pointNames[p] : pointNames[p] + " (" + std::to_string(c) + ")");
        means.push_back(sum / static_cast<float>(c));
    }
}

// --- multiple comparison ---

CMultCompPlot::CMultCompPlot()
{
    m_nPlotType = PT_MULT_COMP;
}

CMultCompPlot::~CMultCompPlot() = default;

// The order matters: the level count is needed to check the means, the means and acceptance value
// are needed for the groups, and the groups and references are needed for the element count in
// CalculatePlot.
int32_t CMultCompPlot::Initialize(CDocData* pDocData, int32_t nPlotNo)
{
    // Comes first because ResultOf reads m_pDocData.
    CPlot::Initialize(pDocData, nPlotNo);
    CResData* pRes = ResultOf(*this, "CMultCompPlot::Initialize 1");
    if (!pRes)
        return PERR_NOTHING;
    m_nYVar = pDocData->m_nSelYVar;
    m_nXVar = pDocData->m_nSelXVar;
    // The mapped level is stored, so that RecalculatePlot compares like with like.
    m_nSigLevel = EffectiveSigLevel(pDocData->m_nSignificanceLevel);
    if (ReadLevels(*pRes) != 0)
        return PERR_NOTHING;
    ReadNames(*pRes);
    GetReferences(*pRes);
    if (GetMeanYValues(*pRes) != 0)
        return PERR_NOTHING;

    // A missing sample count is shown as missing, not rounded.
    CFloatArray v;
    // -1 marks an unknown count; the layout writes it as "m".
    m_nNumObs = -1;
    if (VCHECK_EXPR(ReadColumn(*pRes, ID_NSAMP, 0, 0, K_XVARS, K_NONE, K_NONE, v), "bRet",
                    "CMultCompPlot::Initialize 4")) {
        const float f = At(v, m_nXVar - 1);
        if (!IsMiss(f))
            m_nNumObs = nint(f);
    }
    m_fAcceptance = ReadAcceptance(*pRes, m_nSigLevel, "CMultCompPlot::Initialize 5");
    // A separate code, because the means and references are in place by now and just this level
    // lacks its value. The p-value and the groups are not set on this path.
    if (IsMiss(m_fAcceptance))
        return PERR_NO_ACCEPTANCE;
    // The p-value is element 4 of the variable's row in the table. If the row cannot be read it
    // stays missing, and the plot is still made.
    m_fPValue = fMissing;
    if (VCHECK_EXPR(ReadRow(*pRes, ID_ANOVATAB, m_nXVar, m_nYVar, K_XVARS2, K_ANOVACOLS, K_YVARS, v), "bRet",
                    "CMultCompPlot::Initialize 6"))
        m_fPValue = At(v, 4);
    MakeGroups();
    return CalculatePlot();
}

int32_t CMultCompPlot::ReadLevels(CResData& res)
{
    CVarPropsList& list = res.GetLVarPropsList();
    if (m_nXVar < 1 || static_cast<size_t>(m_nXVar) > list.size() || !list[size_t(m_nXVar - 1)])
        return PERR_NOTHING;
    const CVarLevelList& levels = list[size_t(m_nXVar - 1)]->GetLevels();
    if (levels.empty())
        return PERR_NOTHING;
    // The number of levels fixes the size of the name list and, later, of the means. A null level
    // keeps an empty name, so the index level - 1 stays right for the others.
    m_nNumLevels = static_cast<int32_t>(levels.size());
    m_LevelNames.assign(levels.size(), {});
    for (size_t i = 0; i < levels.size(); ++i)
        if (VCHECK_EXPR(levels[i] != nullptr, "Pos != NULL", "CMultCompPlot::Initialize 2"))
            m_LevelNames[i] = LevelText(*levels[i]);
    return 0;
}

void CMultCompPlot::ReadNames(CResData& res)
{
    std::unique_ptr<CMatrixInfo> mi = res.GetResultMatrixInfo(ID_MEAN);
    if (!VCHECK_EXPR(mi != nullptr, "pMI != NULL", "CMultCompPlot::ReadNames 2"))
        return;
    // The kinds are checked before any name is taken, since a matrix laid out differently would
    // give names of other things. The columns are the design variables and the planes the
    // responses.
    const CMatrix& m = mi->GetMatrix();
    if (!VCHECK_EXPR(m.GetColKind() == K_XVARS, "pMat->GetColType() == VEC_XVARS",
                     "CMultCompPlot::ReadNames 4") ||
        !VCHECK_EXPR(m.GetPlnKind() == K_YVARS, "pMat->GetPlnType() == VEC_YVARS",
                     "CMultCompPlot::ReadNames 5"))
        return;
    m_sXVarName = mi->GetColName(m_nXVar);
    m_sYVarName = mi->GetPlnName(m_nYVar);
}

void CMultCompPlot::GetReferences(CResData& res)
{
    // Set first, so that no chosen samples or a failed read counts as no references.
    m_nNumRefs = 0;
    const CSet chosen(m_pDocData->GetRefSamSetText());
    if (chosen.IsEmpty())
        return;
    CFloatArray v;
    if (!VCHECK_EXPR(ReadColumn(res, ID_YREF, m_nYVar, 0, K_REFSAMS, K_YVARS, K_NONE, v), "bRet",
                     "CMultCompPlot::GetReferences 1"))
        return;
    std::vector<std::string> pointNames;
    // A null point still gets an empty entry, because the samples refer to points by position.
    for (const auto& p : res.GetDataSetInfo().GetRefPoints())
        pointNames.push_back(p ? p->GetName() : std::string());
    std::vector<int32_t> samplePoint;
    // A sample without properties gets -1 and so belongs to no point.
    for (const auto& s : res.GetRefSamPropsList())
        samplePoint.push_back(s ? s->GetDesignPoint() : -1);
    std::vector<float> means;
    ReferenceMeans(pointNames, samplePoint, v, chosen, m_RefNames, means);
    // Taken from the means actually formed, not from the number of points, so it agrees with
    // m_RefNames and m_Refs.
    m_nNumRefs = static_cast<int32_t>(means.size());
    m_Refs.SetSize(m_nNumRefs, 1);
    for (int32_t i = 0; i < m_nNumRefs; ++i)
        m_Refs(i, 0) = means[size_t(i)];
}

int32_t CMultCompPlot::GetMeanYValues(CResData& res)
{
    CFloatArray v;
    if (!VCHECK_EXPR(ReadColumn(res, ID_MEAN, m_nXVar, m_nYVar, K_LEVELS, K_XVARS, K_YVARS, v), "bRet",
                     "CMultCompPlot::GetMeanYValues 1"))
        return PERR_NOTHING;
    // The means vector must hold every level of the variable.
    if (!VCHECK_EXPR(v.Rows() >= m_nNumLevels, "vMeans.GetSize() >= m_nNumLevels",
                     "CMultCompPlot::GetMeanYValues 2"))
        return PERR_NOTHING;
    m_pMeans.assign(size_t(m_nNumLevels), {});
    // Each mean gets its level number before the sort, because its position no longer tells the
    // level afterwards.
    for (int32_t i = 0; i < m_nNumLevels; ++i)
        m_pMeans[size_t(i)] = {v(i, 0), i + 1};
    SortLevelMeans(m_pMeans);
    return 0;
}

// The significance level selects the plane, the response the column and the design variable the
// element. A failed read and an absent value both give missing, so one test is enough for the
// callers.
float CMultCompPlot::ReadAcceptance(CResData& res, int32_t nSigLevel, const char* sTag) const
{
    CFloatArray v;
    if (!VCHECK_EXPR(ReadColumn(res, ID_T, m_nYVar, nSigLevel, K_XVARS, K_YVARS, K_SIGLEVELS, v), "bRet",
                     sTag))
        return fMissing;
    return At(v, m_nXVar - 1);
}

// Replaces the old groups. m_pMeans must be sorted and m_fAcceptance must fit m_nSigLevel.
void CMultCompPlot::MakeGroups()
{
    m_GroupList = MakeMultCompGroups(m_pMeans, m_fAcceptance);
}

int32_t CMultCompPlot::CalculatePlot()
{
    // The x and z ranges stay at zero; only y is set, in response units.
    m_fMin = {0.0f, 0.0f, 0.0f};
    m_fMax = {0.0f, 0.0f, 0.0f};
    float fMin = 0.0f, fMax = 0.0f;
    bool any = false;
    // The first usable value starts the range, so the zeros above do not pull it towards 0.
    auto take = [&](float f) {
        if (IsMiss(f))
            return;
        fMin = any ? std::min(fMin, f) : f;
        fMax = any ? std::max(fMax, f) : f;
        any = true;
    };
    for (const MEANLEVEL& m : m_pMeans)
        take(m.fMean);
    for (int32_t i = 0; i < m_Refs.Rows(); ++i)
        take(m_Refs(i, 0));
    // If all means and references are missing there is nothing to scale, and the y range stays at
    // zero.
    if (!VCHECK_EXPR(any, "!IsMiss( m_fMin[AX_Y] )", "CMultCompPlot::CalculatePlot() 1"))
        return PERR_NOTHING;
    m_fMin[1] = fMin;
    m_fMax[1] = fMax;
    // Counts a level once per group it belongs to, as each of its circles is an element: groups of
    // 2, 2 and 1 with 2 references give 7. The sum is kept in 64 bits and cut to the 32-bit range.
    int64_t n = m_nNumRefs;
    for (const CSet& g : m_GroupList)
        n += g.GetSize();
    m_nMissing = 0;
    m_nPresent = m_nElements =
        static_cast<int32_t>(std::min<int64_t>(n, std::numeric_limits<int32_t>::max()));
    return 0;
}

// Regroups the means already held. The layout calls this before each drawing, so an unchanged
// level has to return at once.
int32_t CMultCompPlot::RecalculatePlot(int32_t nSigLevel)
{
    const int32_t nLevel = EffectiveSigLevel(nSigLevel);
    if (nLevel == m_nSigLevel)
        return 0;
    CResData* pRes = m_pDocData ? m_pDocData->ResData() : nullptr;
    // Without a result no value can be looked up, which is answered like a level that has none.
    if (!pRes)
        return PERR_NO_ACCEPTANCE;
    // Read into a local first: if the value is missing, the acceptance value, the level and the
    // groups stay as they were and still fit each other.
    const float f = ReadAcceptance(*pRes, nLevel, "CMultCompPlot::RecalculatePlot 1");
    if (IsMiss(f))
        return PERR_NO_ACCEPTANCE;
    m_fAcceptance = f;
    m_nSigLevel = nLevel;
    MakeGroups();
    return CalculatePlot();
}

float CMultCompPlot::GetMeanValue(int32_t nLevel) const
{
    // Searched by level number, since the list is ordered by mean. A level not in the list gives a
    // missing value.
    for (const MEANLEVEL& m : m_pMeans)
        if (m.nLevel == nLevel)
            return m.fMean;
    return fMissing;
}

std::string CMultCompPlot::GetCellName(int32_t nIdxBI) const
{
    if (!VCHECK_EXPR(nIdxBI >= 0, "nIdxBI >= 0", "CPlot::GetCellName 1"))
        return {};
    // The elements are numbered with the group members first and the references last, as the
    // layout draws them.
    const int32_t nMembers = m_nElements - m_nNumRefs;
    if (nIdxBI >= nMembers) {
        const int32_t r = nIdxBI - nMembers;
        if (!VCHECK_EXPR(nIdxBI < m_nElements && r < static_cast<int32_t>(m_RefNames.size()), "FALSE",
                         "CPlot::GetCellName 3"))
            return {};
        return m_RefNames[size_t(r)];
    }
    // Runs through all the groups without starting again: with groups of 2, 2 and 1 members, index
    // 2 is the first member of the second group.
    int32_t k = 0;
    for (const CSet& g : m_GroupList)
        for (int32_t i = 1; i <= g.GetSize(); ++i, ++k)
            if (k == nIdxBI) {
                const int32_t lev = g.GetMemberFromIndex(i);
                if (lev >= 1 && lev <= static_cast<int32_t>(m_LevelNames.size()))
                    return m_LevelNames[size_t(lev - 1)];
                return {};
            }
    // Reached only if m_nElements and the group sizes disagree.
    VCHECK_EXPR(false, "FALSE", "CPlot::GetCellName 2");
    return {};
}

// The points form one list, so the vector and the axis make no difference.
std::string CMultCompPlot::GetCellName(int32_t /*nVec*/, int32_t nIndex, int32_t /*nAxis*/) const
{
    return GetCellName(nIndex);
}

// Copies the base part and then each member of this class. A source of another type is reported
// and changes nothing. Serialize takes over the plot it has read through this operator, so a
// member forgotten here is also lost on loading.
CPlot& CMultCompPlot::operator=(const CPlot& src)
{
    if (!CheckSameType(src, PT_MULT_COMP, "CMultCompPlot::operator=", "ASrc.GetType() == PT_MULT_COMP") ||
        &src == this)
        return *this;
    const auto* p = dynamic_cast<const CMultCompPlot*>(&src);
    if (!p)
        return *this;
    CPlot::operator=(src);
    m_nXVar = p->m_nXVar;
    m_sXVarName = p->m_sXVarName;
    m_nNumLevels = p->m_nNumLevels;
    m_LevelNames = p->m_LevelNames;
    m_nNumObs = p->m_nNumObs;
    m_nYVar = p->m_nYVar;
    m_sYVarName = p->m_sYVarName;
    m_pMeans = p->m_pMeans;
    m_nNumRefs = p->m_nNumRefs;
    m_RefNames = p->m_RefNames;
    m_Refs = p->m_Refs;
    m_GroupList = p->m_GroupList;
    m_nSigLevel = p->m_nSigLevel;
    m_fPValue = p->m_fPValue;
    m_fAcceptance = p->m_fAcceptance;
    return *this;
}

void CMultCompPlot::Serialize(plat::CArchive& ar)
{
    // The sequence written here is the file format: the reading part below has to take the same
    // fields in the same order.
    if (ar.IsStoring()) {
        CPlot::Serialize(ar);
        ar << m_nXVar << m_sXVarName << m_nNumLevels << m_nNumObs << m_nYVar << m_sYVarName << m_nNumRefs
           << m_nSigLevel << m_fPValue << m_fAcceptance;
        WriteStrings(ar, m_LevelNames);
        WriteStrings(ar, m_RefNames);
        ar.WriteCount(static_cast<uint32_t>(m_GroupList.size()));
        for (const CSet& g : m_GroupList)
            ar.WriteObject(&g);
        // The means have no count of their own; the reader takes it from m_nNumLevels.
        for (const MEANLEVEL& m : m_pMeans)
            ar << m.fMean << m.nLevel;
        // The matrix is stored from a copy, which leaves m_Refs out of the archive call.
        CFloatArray refs = m_Refs;
        refs.Serialize(ar);
        return;
    }
    // Everything goes into a new plot; this one takes it over only when it is whole and sound.
    auto p = std::make_unique<CMultCompPlot>();
    // The qualified call reads just the base fields and does not come back into this method.
    p->CPlot::Serialize(ar);
    ar >> p->m_nXVar >> p->m_sXVarName >> p->m_nNumLevels >> p->m_nNumObs >> p->m_nYVar >> p->m_sYVarName >>
        p->m_nNumRefs >> p->m_nSigLevel >> p->m_fPValue >> p->m_fAcceptance;
    // Tested before the casts below, since a negative count would turn into a huge unsigned size.
    if (p->m_nNumLevels < 0 || p->m_nNumRefs < 0)
        Damaged();
    p->m_LevelNames = ReadStrings(ar);
    p->m_RefNames = ReadStrings(ar);
    if (p->m_LevelNames.size() != size_t(p->m_nNumLevels) || p->m_RefNames.size() != size_t(p->m_nNumRefs))
        Damaged();
    const uint32_t nGroups = ar.ReadCount(8);
    for (uint32_t g = 0; g < nGroups; ++g) {
        // The unique_ptr owns the object, so it is also freed when a check throws; the list
        // receives a copy of the set.
        std::unique_ptr<plat::CObject> obj(ar.ReadNewObject(RUNTIME_CLASS(CSet)));
        auto* pSet = dynamic_cast<CSet*>(obj.get());
        if (!pSet)
            Damaged();
        // The members are level numbers and are used to look up names and means, so they must lie
        // between 1 and the level count. An empty set has no smallest or largest member to test.
        if (!pSet->IsEmpty() && (pSet->GetMin() < 1 || pSet->GetMax() > p->m_nNumLevels))
            Damaged();
        p->m_GroupList.push_back(*pSet);
    }
    // A mean takes 8 bytes, 4 for the float and 4 for the level number, so 5 levels need 40. The
    // check comes before the allocation, so a damaged count cannot ask for more memory than the
    // archive can fill.
    ar.CheckAvailable(uint64_t(p->m_nNumLevels) * 8u);
    p->m_pMeans.assign(size_t(p->m_nNumLevels), {});
    for (MEANLEVEL& m : p->m_pMeans) {
        ar >> m.fMean >> m.nLevel;
        if (m.nLevel < 1 || m.nLevel > p->m_nNumLevels)
            Damaged();
    }
    p->m_Refs.Serialize(ar);
    // With no references the column count does not matter; otherwise the matrix has to be a single
    // column.
    if (p->m_Refs.Rows() != p->m_nNumRefs || (p->m_nNumRefs > 0 && p->m_Refs.Cols() != 1))
        Damaged();
    // Recounts the elements as CalculatePlot does. GetCellName and the layout derive the start of
    // the references from m_nElements, so it has to agree with the lists.
    int64_t n = p->m_nNumRefs;
    for (const CSet& g : p->m_GroupList)
        n += g.GetSize();
    if (p->m_nElements != n)
        Damaged();
    // Reaches the operator= above, which copies this class's members too. An exception before this
    // line leaves the present plot unchanged.
    static_cast<CPlot&>(*this) = static_cast<const CPlot&>(*p);
}

// --- main effect ---

CMainEffPlot::CMainEffPlot()
{
    m_nPlotType = PT_MAIN_EFF;
}

// Reads the low, high and optional centre level, averages the raw responses at each, and takes the
// effect and p-value from the result. A missing effect or p-value is shown as missing and does not
// stop the plot.
int32_t CMainEffPlot::Initialize(CDocData* pDocData, int32_t nPlotNo)
{
    CPlot::Initialize(pDocData, nPlotNo);
    CResData* pRes = ResultOf(*this, "CMainEffPlot::Initialize 0");
    if (!pRes)
        return PERR_NOTHING;
    const auto* pEff = dynamic_cast<const CResAnOfEffData*>(pRes);
    // A design that is not of the two-level kind is reported, but the work goes on with its first
    // two levels.
    VCHECK_EXPR(pEff && pEff->GetIsTwoLevelDesign(), "pResult->GetIsTwoLevelDesign()",
                "CMainEffPlot::Initialize 1");
    m_nYVar = pDocData->m_nSelYVar;
    m_nXVar = pDocData->m_nSelXVar;
    m_nTestMethod = pDocData->m_nSignifTestMethod;
    m_bHasCenter = pRes->GetDataSetInfo().GetNumCenterSam() > 0;

    const CVarLevel* l0 = LevelOf(*pRes, m_nXVar, 0);
    if (!VCHECK_EXPR(l0 != nullptr, "pVarLevel != NULL", "CMainEffPlot::Initialize 2"))
        return PERR_NOTHING;
    // Category levels are refused for results whose format number is below 6.
    if (pRes->GetFormatNumber() < 6 && l0->GetLevelKind() == CVarLevel::LK_CATEGORY)
        return PERR_NOTHING;
    m_sLowName = LevelText(*l0);
    // A category variable counts as 0 at the low and 1 at the high level, which LevelMean looks
    // for below.
    m_fLow = LevelValue(*l0, 0.0f);
    const CVarLevel* l1 = LevelOf(*pRes, m_nXVar, 1);
    if (!VCHECK_EXPR(l1 != nullptr, "pVarLevel != NULL", "CMainEffPlot::Initialize 3"))
        return PERR_NOTHING;
    m_sHighName = LevelText(*l1);
    m_fHigh = LevelValue(*l1, 1.0f);
    if (m_bHasCenter) {
        // The centre is the third level of the list. If it is absent or not continuous, the plot
        // goes on with just the low and high points.
        const CVarLevel* l2 = LevelOf(*pRes, m_nXVar, 2);
        if (!VCHECK_EXPR(l2 != nullptr, "pVarLevel != NULL", "CMainEffPlot::Initialize 4") ||
            !VCHECK_EXPR(l2->GetLevelKind() == CVarLevel::LK_CONTINUOUS,
                         "pVarLevel->GetDataType() == DT_CONTINUOUS", "CMainEffPlot::Initialize 5"))
            m_bHasCenter = false;
        else {
            m_sCenterName = LevelText(*l2);
            m_fCenter = LevelValue(*l2, 0.0f);
        }
    }
    ReadNames(*pRes);

    CFloatArray x, y, v;
    if (!VCHECK_EXPR(ReadColumn(*pRes, ID_XRAW, m_nXVar, 0, K_SAMPLES, K_XVARS2, K_NONE, x), "bRet",
                     "CMainEffPlot::Initialize 6") ||
        !VCHECK_EXPR(ReadColumn(*pRes, ID_YRAW, m_nYVar, 0, K_SAMPLES, K_YVARS, K_NONE, y), "bRet",
                     "CMainEffPlot::Initialize 7"))
        return PERR_NOTHING;
    // The means come from the individual samples, so each level needs at least one sample with a
    // response.
    m_fMeanLow = LevelMean(x, y, m_fLow, "CMainEffPlot::Initialize 8");
    m_fMeanHigh = LevelMean(x, y, m_fHigh, "CMainEffPlot::Initialize 9");
    m_fMeanCenter = m_bHasCenter ? LevelMean(x, y, m_fCenter, "CMainEffPlot::Initialize 10") : fMissing;
    m_fEffect = m_fPValue = fMissing;
    if (VCHECK_EXPR(ReadRow(*pRes, ID_EFFECTS, m_nYVar, 0, K_YVARS, K_XVARS2, K_NONE, v), "bRet",
                    "CMainEffPlot::Initialize 11"))
        m_fEffect = At(v, m_nXVar - 1);
    // The chosen test method selects the plane, so the same effect can have different p-values.
    if (VCHECK_EXPR(ReadRow(*pRes, ID_PVALEFF, m_nYVar, m_nTestMethod, K_YVARS, K_XVARS2, K_VALMETHOD, v),
                    "bRet", "CMainEffPlot::Initialize 12"))
        m_fPValue = At(v, m_nXVar - 1);
    return CalculatePlot();
}

void CMainEffPlot::ReadNames(CResData& res)
{
    // In the effects matrix the rows are the responses and the columns the design variables and
    // terms.
    m_sYVarName = ViewName(res, ID_EFFECTS, 0, m_nYVar);
    m_sXVarName = ViewName(res, ID_EFFECTS, 1, m_nXVar);
}

int32_t CMainEffPlot::CalculatePlot()
{
    m_fMin = {0.0f, 0.0f, 0.0f};
    m_fMax = {0.0f, 0.0f, 0.0f};
    float lo = 0.0f, hi = 0.0f;
    // The centre mean takes part in the range only when there is one, so its point also fits the
    // axis.
    const bool any = m_bHasCenter ? Range({m_fMeanLow, m_fMeanHigh, m_fMeanCenter}, lo, hi)
                                  : Range({m_fMeanLow, m_fMeanHigh}, lo, hi);
    if (!any)
        return PERR_NOTHING;
    m_fMin[1] = lo;
    m_fMax[1] = hi;
    m_nMissing = 0;
    // Counts the points by the design and not by the values: a missing mean does not lower the
    // number.
    m_nPresent = m_nElements = m_bHasCenter ? 3 : 2;
    return 0;
}

// Copies nothing when the types differ or the source is this plot itself. The field list has to
// follow each change of the members.
CPlot& CMainEffPlot::operator=(const CPlot& src)
{
    if (!CheckSameType(src, PT_MAIN_EFF, "CMainEffPlot::operator=", "ASrc.GetType() == PT_MAIN_EFF") ||
        &src == this)
        return *this;
    const auto* p = dynamic_cast<const CMainEffPlot*>(&src);
    if (!p)
        return *this;
    CPlot::operator=(src);
    m_nXVar = p->m_nXVar;
    m_sXVarName = p->m_sXVarName;
    m_nYVar = p->m_nYVar;
    m_sYVarName = p->m_sYVarName;
    m_fEffect = p->m_fEffect;
    m_fPValue = p->m_fPValue;
    m_bHasCenter = p->m_bHasCenter;
    m_sLowName = p->m_sLowName;
    m_sHighName = p->m_sHighName;
    m_sCenterName = p->m_sCenterName;
    m_fLow = p->m_fLow;
    m_fHigh = p->m_fHigh;
    m_fCenter = p->m_fCenter;
    m_fMeanLow = p->m_fMeanLow;
    m_fMeanHigh = p->m_fMeanHigh;
    m_fMeanCenter = p->m_fMeanCenter;
    m_nTestMethod = p->m_nTestMethod;
    return *this;
}

void CMainEffPlot::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        CPlot::Serialize(ar);
        // Fields are written in the order in which the reading part takes them; the flag goes out
        // as a 32-bit value and has to be read back as one.
        ar << m_nXVar << m_sXVarName << m_nYVar << m_sYVarName << m_fEffect << m_fPValue;
        ar.WriteBool32(m_bHasCenter);
        ar << m_sLowName << m_sHighName << m_sCenterName << m_fLow << m_fHigh << m_fCenter << m_fMeanLow
           << m_fMeanHigh << m_fMeanCenter << m_nTestMethod;
        return;
    }
    // The values go into a separate plot, so an archive that ends early throws before this one is
    // touched.
    auto p = std::make_unique<CMainEffPlot>();
    p->CPlot::Serialize(ar);
    ar >> p->m_nXVar >> p->m_sXVarName >> p->m_nYVar >> p->m_sYVarName >> p->m_fEffect >> p->m_fPValue;
    p->m_bHasCenter = ar.ReadBool32();
    ar >> p->m_sLowName >> p->m_sHighName >> p->m_sCenterName >> p->m_fLow >> p->m_fHigh >> p->m_fCenter >>
        p->m_fMeanLow >> p->m_fMeanHigh >> p->m_fMeanCenter >> p->m_nTestMethod;
    static_cast<CPlot&>(*this) = static_cast<const CPlot&>(*p);
}

// --- interaction ---

CIntEffPlot::CIntEffPlot()
{
    m_nPlotType = PT_INT_EFF;
}

// Fills in the low values before it looks for the high level, so on failure the outputs may be
// half set; Initialize then gives up.
bool CIntEffPlot::GetVarLevels(CResData& res, int32_t nVar, float* pfLow, float* pfHigh, std::string* psLow,
                               std::string* psHigh) const
{
    const CVarLevel* l0 = LevelOf(res, nVar, 0);
    if (!VCHECK_EXPR(l0 != nullptr, "pVarLevel != NULL", "CIntEffPlot::GetVarLevels 1"))
        return false;
    *psLow = LevelText(*l0);
    *pfLow = LevelValue(*l0, 0.0f);
    const CVarLevel* l1 = LevelOf(res, nVar, 1);
    if (!VCHECK_EXPR(l1 != nullptr, "pVarLevel != NULL", "CIntEffPlot::GetVarLevels 2"))
        return false;
    *psHigh = LevelText(*l1);
    *pfHigh = LevelValue(*l1, 1.0f);
    return true;
}

// Finds the two variables of the interaction, reads both levels of each, and averages the raw
// responses in the four combinations. The effect and p-value belong to the term, not to either
// variable.
int32_t CIntEffPlot::Initialize(CDocData* pDocData, int32_t nPlotNo)
{
    CPlot::Initialize(pDocData, nPlotNo);
    CResData* pRes = ResultOf(*this, "CIntEffPlot::Initialize 0");
    if (!pRes)
        return PERR_NOTHING;
    const auto* pEff = dynamic_cast<const CResAnOfEffData*>(pRes);
    VCHECK_EXPR(pEff && pEff->GetIsTwoLevelDesign(), "pResult->GetIsTwoLevelDesign()",
                "CIntEffPlot::Initialize 1");
    m_nYVar = pDocData->m_nSelYVar;
    m_nTerm = pDocData->m_nSelXVar;
    m_nTestMethod = pDocData->m_nSignifTestMethod;
    // The document can name the pair directly; otherwise it is worked out from the number of the
    // selected term.
    if (pDocData->m_bIntVarsGiven) {
        m_nXVar1 = pDocData->m_nRSVar1;
        m_nXVar2 = pDocData->m_nRSVar2;
    } else {
        // Only an interaction term has two variables: a main or square term has nothing to draw.
        if (m_nTerm <= pRes->GetNumMainXVar() || m_nTerm > pRes->GetNumXVar())
            return PERR_NOTHING;
        // The model terms of the result's X-variable set (a result read from a file has no term
        // set of its run).
        CInteractionTermSet terms;
        pRes->GetXVarSet().GetIntSquTerms(&terms);
        // The run's own term set is used only when the variable set yields no terms.
        if (terms.GetNumTerms() == 0)
            terms = pRes->GetIntTermSet();
        // Terms are numbered after the main variables: with 3 main variables, term 5 is the second
        // one, so the set must hold at least 2.
        if (m_nTerm - pRes->GetNumMainXVar() > terms.GetNumTerms())
            return PERR_NOTHING;
        terms.ISIndexToMainIndices(m_nTerm, &m_nXVar1, &m_nXVar2);
    }
    // A square term gives the same variable twice and has no four combinations to compare.
    if (m_nXVar1 < 1 || m_nXVar2 < 1 || m_nXVar1 == m_nXVar2)
        return PERR_NOTHING;
    if (!GetVarLevels(*pRes, m_nXVar1, &m_fLow1, &m_fHigh1, &m_sLowName1, &m_sHighName1) ||
        !GetVarLevels(*pRes, m_nXVar2, &m_fLow2, &m_fHigh2, &m_sLowName2, &m_sHighName2))
        return PERR_NOTHING;
    // Samples are matched by the level values, and a missing low value cannot select any.
    if (IsMiss(m_fLow1) || IsMiss(m_fLow2))
        return PERR_NOTHING;
    ReadNames(*pRes);

    CFloatArray x1, x2, y, v;
    if (!VCHECK_EXPR(ReadColumn(*pRes, ID_XRAW, m_nXVar1, 0, K_SAMPLES, K_XVARS2, K_NONE, x1), "bRet",
                     "CIntEffPlot::Initialize 2") ||
        !VCHECK_EXPR(ReadColumn(*pRes, ID_XRAW, m_nXVar2, 0, K_SAMPLES, K_XVARS2, K_NONE, x2), "bRet",
                     "CIntEffPlot::Initialize 3") ||
        !VCHECK_EXPR(ReadColumn(*pRes, ID_YRAW, m_nYVar, 0, K_SAMPLES, K_YVARS, K_NONE, y), "bRet",
                     "CIntEffPlot::Initialize 4"))
        return PERR_NOTHING;
    // The result is ordered low-low, low-high, high-low, high-high, with the first variable named
    // first.
    m_fCellMean = CellMeans(x1, x2, y, m_fLow1, m_fHigh1, m_fLow2, m_fHigh2,
                            {"CIntEffPlot::Initialize 4", "CIntEffPlot::Initialize 5",
                             "CIntEffPlot::Initialize 6", "CIntEffPlot::Initialize 7"});
    m_fEffect = m_fPValue = fMissing;
    // The columns count the main variables first and then the terms, so the term's number selects
    // the value directly.
    if (VCHECK_EXPR(ReadRow(*pRes, ID_EFFECTS, m_nYVar, 0, K_YVARS, K_XVARS2, K_NONE, v), "bRet",
                    "CIntEffPlot::Initialize 8"))
        m_fEffect = At(v, m_nTerm - 1);
    if (VCHECK_EXPR(ReadRow(*pRes, ID_PVALEFF, m_nYVar, m_nTestMethod, K_YVARS, K_XVARS2, K_VALMETHOD, v),
                    "bRet", "CIntEffPlot::Initialize 9"))
        m_fPValue = At(v, m_nTerm - 1);
    return CalculatePlot();
}

void CIntEffPlot::ReadNames(CResData& res)
{
    m_sYVarName = ViewName(res, ID_EFFECTS, 0, m_nYVar);
    m_sXVar1Name = ViewName(res, ID_EFFECTS, 1, m_nXVar1);
    m_sXVar2Name = ViewName(res, ID_EFFECTS, 1, m_nXVar2);
    // The term has its own column in the same matrix and so brings its own name.
    m_sTermName = ViewName(res, ID_EFFECTS, 1, m_nTerm);
}

int32_t CIntEffPlot::CalculatePlot()
{
    m_fMin = {0.0f, 0.0f, 0.0f};
    m_fMax = {0.0f, 0.0f, 0.0f};
    float lo = 0.0f, hi = 0.0f;
    // One usable cell mean is enough for a range; the layout leaves out the points and lines whose
    // means are missing.
    if (!Range({m_fCellMean[0], m_fCellMean[1], m_fCellMean[2], m_fCellMean[3]}, lo, hi))
        return PERR_NOTHING;
    m_fMin[1] = lo;
    m_fMax[1] = hi;
    m_nMissing = 0;
    // The number is fixed at the four combinations, whether or not each has a mean.
    m_nPresent = m_nElements = 4;
    return 0;
}

// Follows the same rules as the other two plots: type check and self test first, then the base
// part, then the members in full, since loading depends on them.
CPlot& CIntEffPlot::operator=(const CPlot& src)
{
    if (!CheckSameType(src, PT_INT_EFF, "CIntEffPlot::operator=", "ASrc.GetType() == PT_INT_EFF") ||
        &src == this)
        return *this;
    const auto* p = dynamic_cast<const CIntEffPlot*>(&src);
    if (!p)
        return *this;
    CPlot::operator=(src);
    m_nTerm = p->m_nTerm;
    m_sTermName = p->m_sTermName;
    m_nXVar1 = p->m_nXVar1;
    m_sXVar1Name = p->m_sXVar1Name;
    m_nXVar2 = p->m_nXVar2;
    m_sXVar2Name = p->m_sXVar2Name;
    m_nYVar = p->m_nYVar;
    m_sYVarName = p->m_sYVarName;
    m_fEffect = p->m_fEffect;
    m_fPValue = p->m_fPValue;
    m_sLowName1 = p->m_sLowName1;
    m_sHighName1 = p->m_sHighName1;
    m_fLow1 = p->m_fLow1;
    m_fHigh1 = p->m_fHigh1;
    m_sLowName2 = p->m_sLowName2;
    m_sHighName2 = p->m_sHighName2;
    m_fLow2 = p->m_fLow2;
    m_fHigh2 = p->m_fHigh2;
    m_fCellMean = p->m_fCellMean;
    m_nTestMethod = p->m_nTestMethod;
    return *this;
}

void CIntEffPlot::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        CPlot::Serialize(ar);
        ar << m_nTerm << m_sTermName << m_nXVar1 << m_sXVar1Name << m_nXVar2 << m_sXVar2Name << m_nYVar
           << m_sYVarName << m_fEffect << m_fPValue << m_sLowName1 << m_sHighName1 << m_fLow1 << m_fHigh1
           << m_sLowName2 << m_sHighName2 << m_fLow2 << m_fHigh2;
        // The four means are written without a count; the array's fixed size tells the reader how
        // many to expect.
        for (float f : m_fCellMean)
            ar << f;
        ar << m_nTestMethod;
        return;
    }
    // Read completely before the assignment at the end, so a failure part of the way leaves the
    // current plot as it was.
    auto p = std::make_unique<CIntEffPlot>();
    p->CPlot::Serialize(ar);
    ar >> p->m_nTerm >> p->m_sTermName >> p->m_nXVar1 >> p->m_sXVar1Name >> p->m_nXVar2 >> p->m_sXVar2Name >>
        p->m_nYVar >> p->m_sYVarName >> p->m_fEffect >> p->m_fPValue >> p->m_sLowName1 >> p->m_sHighName1 >>
        p->m_fLow1 >> p->m_fHigh1 >> p->m_sLowName2 >> p->m_sHighName2 >> p->m_fLow2 >> p->m_fHigh2;
    for (float& f : p->m_fCellMean)
        ar >> f;
    ar >> p->m_nTestMethod;
    static_cast<CPlot&>(*this) = static_cast<const CPlot&>(*p);
}

// Announces each class twice: as a run-time class, and by plot type as a factory for new plots.
// Archives holding these plots should be read after this call.
void RegisterEffectPlots()
{
    plat::RegisterRuntimeClass(RUNTIME_CLASS(CMultCompPlot));
    plat::RegisterRuntimeClass(RUNTIME_CLASS(CMainEffPlot));
    plat::RegisterRuntimeClass(RUNTIME_CLASS(CIntEffPlot));
    RegisterPlot(PT_MULT_COMP, [] { return std::make_unique<CMultCompPlot>(); });
    RegisterPlot(PT_MAIN_EFF, [] { return std::make_unique<CMainEffPlot>(); });
    RegisterPlot(PT_INT_EFF, [] { return std::make_unique<CIntEffPlot>(); });
}
