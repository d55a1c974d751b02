/*
 * Turns the marks in a plot pane into sets of samples, X- and Y-variables, and rebuilds a raw data
 * table from the result with the chosen side kept out, extracted or passified. The constructor
 * checks document and pane once and caches orientation and counts; the operations do nothing
 * unless it succeeded. Marking sets number the main X-variables first, then the interaction terms,
 * then Y. KeepOut, Extract and Passivate shift Y down to start at 1 before restoring the table;
 * KeepOut and Passivate then move their sets to table columns with ToTableNumbers before touching
 * any property list.
 */
#include "viewer/MarkUtil.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "base/MissingValue.h"
#include "datatable/RawData.h"
#include "matrix/Matrix.h"
#include "platform/UserHooks.h"
#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "plotting/SubView.h"
#include "results/Res3DData.h"
#include "results/ResData.h"
#include "sets/InteractionTermSet.h"
#include "sets/SetTypes.h"
#include "store/KestStdFile.h"
#include "viewer/PreViewerDoc.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace {

/// The table classes a result can be rebuilt into, by the file type code of its source.
bool HasTableClass(int32_t nCode)
{
    // A code outside this list makes RestoreRawData return null before any object is created.
    switch (nCode) {
    case 1000:
    case 1001:
    case 1002:
    case 1004:
    case 1005:
    case 1006:
    case 1007:
    case 1060:
    case 1061:
    case 1062:
    case 1063:
    case 1070:
        return true;
    default:
        return false;
    }
}

// The interval a to b, or the empty set when b lies below a. With five X-variables and no Y, the Y
// interval 6 to 5 comes out empty, so callers need no test of their own.
CSet Range(int32_t a, int32_t b)
{
    return a <= b ? CSet(a, b) : CSet();
}

/// The members of a set within [a, b].
CSet Within(const CSet& s, int32_t a, int32_t b)
{
    // The same guard as in Range: an inverted interval gives an empty set and never reaches
    // GetSubSet.
    return a <= b ? s.GetSubSet(a, b) : CSet();
}

/// The set with every member moved by d (terms and name kept).
void Shift(CSet& s, int32_t d)
{
    if (d > 0)
        s.ShiftRight(d);
    else if (d < 0)
        s.ShiftLeft(-d);
}

/// Every run of digits in the interval text raised by d.
CSet RaiseByText(const CSet& s, int32_t d)
{
    // Kept-out Y-variables are numbered from 1, marked ones from the X count plus 1, so the
    // kept-out set is raised before the two are combined. With d at 10, a text "2-4,7" becomes
    // "12-14,17". The result is a new set built from the text alone.
    const std::string in = s.GetIntervalString();
    std::string out;
    for (size_t i = 0; i < in.size();) {
        if (std::isdigit(static_cast<unsigned char>(in[i]))) {
            size_t j = i;
            while (j < in.size() && std::isdigit(static_cast<unsigned char>(in[j])))
                ++j;
            out += std::to_string(std::stol(in.substr(i, j - i)) + d);
            i = j;
        } else {
            out += in[i++];
        }
    }
    return CSet(out);
}

// Members are 1-based positions in the list. A member outside the list is reported through the
// check and skipped, and the rest are still flagged. Flags are only set here, never cleared. It is
// a template because samples, variables and terms are kept in separate lists.
template <class List>
void FlagKeptOut(List& list, const CSet& members, const char* sTag)
{
    std::vector<int32_t> all;
    members.FillArray(all);
    for (int32_t n : all) {
        if (VCHECK_EXPR(n >= 1 && n <= static_cast<int32_t>(list.size()), "Pos != NULL", sTag))
            list[static_cast<size_t>(n - 1)]->SetKeptOut(true);
    }
}

/// On a designed table the predefined sets named as the result's become the default sets.
void DefaultToResultSets(CRawData& table, CResData& res)
{
    if (!IsDesignFileType(table.GetFileTypeCode()))
        return;
    const char* names[3] = {res.GetSamSet().GetSetName().c_str(), res.GetXVarSet().GetSetName().c_str(),
                            res.GetYVarSet().GetSetName().c_str()};
    // The sample set is looked up among the sample sets, the X and Y sets among the variable sets.
    // A name that is not found, or that belongs to a user's set, leaves that default as it was.
    for (int i = 0; i < 3; ++i) {
        CSet* s = i == 0 ? table.GetSamSet(names[i]) : table.GetVarSet(names[i]);
        if (!s || IsUserSetType(s->GetSetType()))
            continue;
        if (i == 0)
            table.SetDefSamSet(names[i]);
        else if (i == 1)
            table.SetDefXVarSet(names[i]);
        else
            table.SetDefYVarSet(names[i]);
    }
}

/// The largest of the row variances over the given columns of the table's first plane (n - 1 in
/// the denominator); the missing-value marker when no row has two values.
float LargestRowVariance(const CMatrix& m, const CSet& cols)
{
    // The column numbers in cols are 1-based and are added to the matrix's own start column. A
    // column set with fewer than two members can only give the missing-value marker, and the
    // passifying code relies on that to refuse.
    std::vector<int32_t> cs;
    cols.FillArray(cs);
    float best = fMissing;
    for (int32_t r = 0; r < m.GetHeight(); ++r) {
        double sum = 0, sq = 0;
        int32_t n = 0;
        for (int32_t c : cs) {
            const float v = m.GetValue(m.GetStartCol() + c - 1, m.GetStartRow() + r, m.GetStartPln());
            // Missing values are left out row by row, so n can differ between rows and a row with
            // fewer than two values takes no part.
            if (IsMiss(v))
                continue;
            sum += v;
            sq += double(v) * v;
            ++n;
        }
        if (n < 2)
            continue;
        // Values 1, 2, 3 give sum 6, square sum 14 and mean 2, so the variance is (14 - 12) / 2 =
        // 1. The lower bound of 0 catches a slightly negative difference that rounding can leave
        // in a nearly constant row.
        const double mean = sum / n;
        const float var = static_cast<float>(std::max(0.0, (sq - n * mean * mean) / (n - 1)));
        if (IsMiss(best) || var > best)
            best = var;
    }
    return best;
}

/// A variance that gives a finite, positive passified weight.
bool UsableVariance(float v)
{
    // The last test rejects variances so small that the division overflows a float: 1e-43 would
    // give about 1e39, which is infinite.
    return !IsMiss(v) && std::isfinite(v) && v > 0.0f && std::isfinite(0.0001f / v);
}

} // namespace

CMarkUtil::CMarkUtil(CPreViewerDoc* pDoc, CSubView* pSubView)
{
    // A failed check returns before m_bValid is set, and GetMarked, GetUnMarked, GetPassified and
    // the table operations test that flag before they use the document.
    if (!VCHECK(pDoc != nullptr, "CMarkUtil::CMarkUtil 1") ||
        !VCHECK(pDoc->GetDocType() == PM_PREDEFINED, "CMarkUtil::CMarkUtil 2") ||
        !VCHECK(pDoc->GetResult() != nullptr, "CMarkUtil::CMarkUtil 3") ||
        !VCHECK(pSubView != nullptr, "CMarkUtil::CMarkUtil 4") ||
        !VCHECK(pSubView->HasPlot(), "CMarkUtil::CMarkUtil 5"))
        return;
    m_pDoc = pDoc;
    m_pRes = pDoc->GetResult();
    const CPlot* plot = pSubView->GetFirstPlot();
    // The pane's first plot alone decides the orientation, even when the pane holds several.
    m_bSamOri = plot && plot->IsSampleOriented();
    m_bXVarOri = plot && plot->IsXVarOriented();
    m_bYVarOri = plot && plot->IsYVarOriented();
    const int32_t nFTC = pDoc->GetFTC();
    // These results count as Y-oriented whatever the plot says, so an X-oriented pane takes the
    // branch for both kinds of variable. GetMarked and GetUnMarked test the sample orientation
    // first, so it still wins there.
    if (nFTC == FTC_RES_PLS1 || nFTC == FTC_RES_PLS2 || nFTC == FTC_RES_PCR || nFTC == FTC_RES_3DPLS)
        m_bYVarOri = true;
    if (nFTC == FTC_RES_3DPLS) {
        m_bPriXVarOri = pSubView->IsXVarMode1();
        m_bSecXVarOri = pSubView->IsXVarMode2();
    }
    const CDocData& d = pDoc->m_DocData;
    m_nS = d.m_nNumSam;
    m_nX = d.m_nNumXVar;
    m_nM = d.m_nNumMainXVar;
    m_nY = pDoc->GetNoOfY();
    // The primary X count is read only when the result is of the three-way class.
    if (const auto* p3 = dynamic_cast<const CRes3DData*>(m_pRes))
        m_nP = p3->GetNumPriXVar();
    m_bValid = true;
}

CMarkUtil::~CMarkUtil() = default;

void CMarkUtil::Tell(const char* sText)
{
    plat::Hooks().MessageBox(sText, plat::MB_OK | plat::MB_ICONEXCLAMATION, 0);
}

// Fills the sets from the marks; the kinds the pane is not oriented to are filled completely.
// AbSilent drops the message for an empty marking in a pane of one orientation and returns true
// with that set empty. A pane of both variable kinds with nothing marked is refused either way.
bool CMarkUtil::GetMarked(CSet& ArSams, CSet& ArXVars, CSet& ArYVars, bool AbSilent)
{
    // Cleared before anything else, so that KeepOut does not act on flags left by an earlier call.
    m_bNoXMarked = m_bNoYMarked = false;
    if (!m_bValid)
        return false;
    const CSet allY = Range(m_nX + 1, m_nX + m_nY);
    if (m_bSamOri) {
        ArSams = m_pDoc->GetMarkedSams();
        ArXVars = Range(1, m_nX);
        if (m_nY > 0)
            ArYVars = allY;
        if (!AbSilent && ArSams.IsEmpty()) {
            Tell("No samples are currently marked in active subview");
            return false;
        }
    } else if (m_bXVarOri && !m_bYVarOri) {
        ArSams = Range(1, m_nS);
        ArXVars = m_pDoc->GetMarkedXVars();
        // A marked interaction term brings in the main variables it is made of, since the term
        // cannot be kept without them.
        ValidateXVarInclusion(&ArXVars);
        if (m_nY > 0)
            ArYVars = allY;
        if (!AbSilent && ArXVars.IsEmpty()) {
            Tell("No X-variables are currently marked in active subview");
            return false;
        }
    } else if (m_bYVarOri && !m_bXVarOri) {
        ArSams = Range(1, m_nS);
        ArXVars = Range(1, m_nX);
        ArYVars = m_pDoc->GetMarkedYVars();
        if (!AbSilent && ArYVars.IsEmpty()) {
            Tell("No Y-variables are currently marked in active subview");
            return false;
        }
    } else if (m_bXVarOri && m_bYVarOri) {
        ArSams = Range(1, m_nS);
        ArXVars = m_pDoc->GetMarkedXVars();
        ValidateXVarInclusion(&ArXVars);
        ArYVars = m_pDoc->GetMarkedYVars();
        if (ArXVars.IsEmpty() && ArYVars.IsEmpty()) {
            Tell("No variables are currently marked in active subview");
            return false;
        }
        // Marks of only one kind say nothing about the other. KeepOut reads these flags and then
        // leaves the unmarked kind alone, where it would otherwise keep out all of it. Extraction
        // takes just what is marked, so the flags stay off.
        if (!m_bExtract) {
            m_bNoXMarked = !AbSilent && ArXVars.IsEmpty();
            m_bNoYMarked = !AbSilent && ArYVars.IsEmpty();
        }
    } else {
        Tell("The active subview does not support marking");
        return false;
    }
    return true;
}

// The counterpart of GetMarked: the oriented kind is everything except the marks. Variables the
// result had already kept out are removed as well, so they do not count as unmarked.
bool CMarkUtil::GetUnMarked(CSet& ArSams, CSet& ArXVars, CSet& ArYVars)
{
    if (!m_bValid)
        return false;
    auto unmarkedX = [&] {
        // Works on a copy of the marks, widened by the terms that depend on them. Taking out a
        // main variable must take out its interactions and squares too.
        CSet removed = m_pDoc->GetMarkedXVars();
        ValidateXVarRemoval(&removed);
        CSet s = Range(1, m_nX);
        s -= removed;
        s -= m_pRes->GetKeepOutXVarSet();
        return s;
    };
    auto unmarkedY = [&] {
        CSet s = Range(m_nX + 1, m_nX + m_nY);
        s -= m_pDoc->GetMarkedYVars();
        // The kept-out Y set is numbered from 1, so it is raised by the X count to match the
        // marking numbers.
        s -= RaiseByText(m_pRes->GetKeepOutYVarSet(), m_nX);
        return s;
    };
    if (m_bSamOri) {
        ArSams = Range(1, m_nS);
        ArSams -= m_pDoc->GetMarkedSams();
        ArXVars = Range(1, m_nX);
        if (m_nY > 0)
            ArYVars = Range(m_nX + 1, m_nX + m_nY);
        if (ArSams.IsEmpty()) {
            Tell("No samples are currently unmarked in active subview");
            return false;
        }
    } else if (m_bXVarOri && !m_bYVarOri) {
        ArSams = Range(1, m_nS);
        ArXVars = unmarkedX();
        if (m_nY > 0)
            ArYVars = Range(m_nX + 1, m_nX + m_nY);
        if (ArXVars.IsEmpty()) {
            Tell("No X-variables are currently unmarked in active subview");
            return false;
        }
    } else if (m_bYVarOri && !m_bXVarOri) {
        ArSams = Range(1, m_nS);
        ArXVars = Range(1, m_nX);
        ArYVars = unmarkedY();
        if (ArYVars.IsEmpty()) {
            Tell("No Y-variables are currently unmarked in active subview");
            return false;
        }
    } else if (m_bXVarOri && m_bYVarOri) {
        ArSams = Range(1, m_nS);
        ArXVars = unmarkedX();
        ArYVars = unmarkedY();
        if (ArXVars.IsEmpty() && ArYVars.IsEmpty()) {
            Tell("All variables are currently marked in active subview");
            return false;
        }
        // A recalculation needs both kinds of variable left, while an extraction can do with one;
        // hence the two refusals apply only outside extraction.
        if (!m_bExtract && ArXVars.IsEmpty()) {
            Tell("Recalculating without any X-variable is not possible.\nMark/Unmark some of the X-variables "
                 "before recalculating");
            return false;
        }
        if (!m_bExtract && ArYVars.IsEmpty()) {
            Tell("Recalculating without any Y-variable is not possible.\nMark/Unmark some of the Y-variables "
                 "before recalculating");
            return false;
        }
    } else {
        Tell("The active subview does not support marking");
        return false;
    }
    return true;
}

// Adds to the set the main variables of each interaction or square term in it. An empty set is
// left as it is.
void CMarkUtil::ValidateXVarInclusion(CSet* ApXVarSubSet) const
{
    if (!VCHECK(ApXVarSubSet != nullptr, "CMarkUtil::ValidateXVarInclusion-1") || ApXVarSubSet->IsEmpty() ||
        !m_pRes)
        return;
    // Term columns follow the term set's order, not the stored array's.
    CInteractionTermSet terms;
    m_pRes->GetXVarSet().GetIntSquTerms(&terms);
    const int32_t N = terms.GetNumMainVars();
    // The additions are collected apart and merged after the loop, because the loop walks the set
    // by index and inserting would move the members under it.
    CSet extra;
    for (int32_t i = 1, n = ApXVarSubSet->GetMemberFromIndex(1); n > 0;
         n = ApXVarSubSet->GetMemberFromIndex(++i)) {
        // Term k is X-variable M + k here and column N + k in the term set.
        const int32_t k = n - m_nM;
        // Main variables give k below 1 and are skipped. With M at 5 and N at 3, member 7 is term
        // 2, which is column 5 in the term set.
        if (k < 1 || k > terms.GetNumTerms())
            continue;
        int32_t a = 0;
        int32_t b = 0;
        terms.ISIndexToMainIndices(N + k, &a, &b);
        // An index of 0 names no main variable and is not added.
        for (int32_t v : {a, b})
            if (v > 0)
                extra.Add(v);
    }
    *ApXVarSubSet += extra;
}

// Works in the opposite direction to ValidateXVarInclusion: from main variables to the terms built
// on them.
void CMarkUtil::ValidateXVarRemoval(CSet* ApXVarSubSet) const
{
    if (!VCHECK(ApXVarSubSet != nullptr, "CMarkUtil::ValidateXVarRemoval-1") || ApXVarSubSet->IsEmpty() ||
        !m_pRes)
        return;
    // Only main variables pull in terms. A set holding nothing but terms comes back unchanged.
    CSet t = Within(*ApXVarSubSet, 1, m_nM);
    if (t.IsEmpty())
        return;
    CInteractionTermSet terms;
    m_pRes->GetXVarSet().GetIntSquTerms(&terms);
    CSet cols = t;
    terms.AddDependentTerms(cols);
    // Dependent terms come back in the term set's column numbers and are moved to marking numbers.
    // With M at 5 and N at 3, a term in column 4 moves by 2 to 6, the first term number.
    Shift(cols, m_nM - terms.GetNumMainVars());
    *ApXVarSubSet += Within(cols, m_nM + 1, m_nM + terms.GetNumTerms());
}

// Builds an empty table of the class the result was made from and lets the result fill it. Samples
// and X-variables use the result's own numbers, and Y must already start at 1. At least one sample
// and one variable are required; on any failure the return is null. The caller owns the table.
std::unique_ptr<CRawData> CMarkUtil::RestoreRawData(const CSet& ArSams, const CSet& ArXVars,
                                                    const CSet& ArYVars)
{
    if (!m_pRes || !VCHECK(!ArSams.IsEmpty(), "CMarkUtil::RestoreRawData-3") ||
        !VCHECK(!ArXVars.IsEmpty() || !ArYVars.IsEmpty(), "CMarkUtil::RestoreRawData-4"))
        return nullptr;
    const int32_t nCode = m_pRes->GetDataSetInfo().GetFileTypeCode();
    if (!HasTableClass(nCode)) {
        VCHECK_EXPR(false, "!\"Unknown raw data type\"", "CMarkUtil::RestoreRawData-5");
        return nullptr;
    }
    // If the object is not a raw data table the cast gives null and obj frees it on return. After
    // a successful cast both pointers hold the same object, so obj has to let go before it leaves
    // scope, or the table would be deleted twice.
    std::unique_ptr<CFIB> obj = CQORAStdFile::NewFileableObject(nCode);
    std::unique_ptr<CRawData> table(dynamic_cast<CRawData*>(obj.get()));
    if (!table) {
        VCHECK_EXPR(false, "!\"Unknown raw data type\"", "CMarkUtil::RestoreRawData-5");
        return nullptr;
    }
    obj.release();
    table->Initialize();
    m_pRes->RestoreRawData(table.get(), ArSams, ArXVars, ArYVars);
    return table;
}

bool CMarkUtil::IsDesignedSource() const
{
    return m_pRes && IsDesignFileType(m_pRes->GetDataSetInfo().GetFileTypeCode());
}

// Reads the result without a null test. The callers here ask IsDesignedSource first, which is
// false without a result.
int32_t CMarkUtil::NumDesignVars() const
{
    const CResDataSetInfo& info = m_pRes->GetDataSetInfo();
    return info.GetNumDesignVar1() + info.GetNumDesignVar2();
}

// Puts the original sets at the front of the table's lists and makes them the defaults. XMain and
// YAll must already be in table column numbers, so ToTableNumbers comes first.
void CMarkUtil::SetupOriginalSets(CRawData& table, const CSet& XMain, const CSet& YAll) const
{
    auto sams = std::make_unique<CSet>(
        Range(1, table.GetSamPropsList().empty() ? 0 : static_cast<int32_t>(table.GetSamPropsList().size())));
    sams->SetSetType(SET_ANYSAMS);
    sams->SetSetName("Original Samples");
    CSetList& samSets = table.GetSamSets();
    samSets.insert(samSets.begin(), std::move(sams));
    table.SetDefSamSet(1);
    auto x = std::make_unique<CSet>(XMain);
    x->SetSetType(SET_ANYVARS);
    x->SetSpectraFlag(m_pRes->GetXVarSet().GetSpectraFlag());
    CSetList& varSets = table.GetVarSets();
    if (m_nY >= 1) {
        x->SetSetName("Original X-variables");
        auto y = std::make_unique<CSet>(YAll);
        y->SetSetType(SET_ANYVARS);
        y->SetSetName("Original Y-variables");
        y->SetSpectraFlag(m_pRes->GetYVarSet().GetSpectraFlag());
        // Both go in at the front, X before Y, so Y ends up first and X second. The 1-based
        // defaults below depend on this order.
        varSets.insert(varSets.begin(), std::move(x));
        varSets.insert(varSets.begin(), std::move(y));
        table.SetDefXVarSet(2);
        table.SetDefYVarSet(1);
    } else {
        x->SetSetName("Original Variables");
        varSets.insert(varSets.begin(), std::move(x));
        table.SetDefXVarSet(1);
    }
    table.SetupRawVectorNumbers();
    table.UpdatePredefinedSets();
}

// Converts the sets in place. Terms become positions in the term list, counted from 1, and Y
// follows the main X-variables: with four main variables, term 6 becomes 2 and Y 1 becomes 5. For
// a designed source everything except the terms also moves past the design columns. Call it once
// per set of numbers, as a second call would shift them again.
bool CMarkUtil::ToTableNumbers(CSet& XMain, CSet& Main, CSet& Int, CSet& YAll, CSet& Y,
                               const char* sTag) const
{
    Shift(Int, -m_nM);
    Shift(Y, m_nM);
    Shift(YAll, m_nM);
    if (!IsDesignedSource())
        return true;
    const int32_t D = NumDesignVars();
    for (CSet* s : {&XMain, &Main, &YAll, &Y})
        Shift(*s, D);
    const CSet& resX = m_pRes->GetXVarSet();
    // When the result's X set starts above the design columns, no design variable was used as X
    // and the plain shift is already right.
    if (resX.IsEmpty() || D < resX.GetMin())
        return true;
    const CSet DX = Within(resX, 1, D);
    if (!VCHECK_EXPR(!DX.IsEmpty(), "!pXDesVars->IsEmpty()", sTag))
        return false;
    // Design variables used as X keep their own columns. With three design variables as the only
    // X-variables, the shifted 4-6 is replaced by 1-3, and Y 1, which had moved to 7, goes back to
    // 4.
    XMain -= Range(D + 1, 2 * D);
    XMain += DX;
    // Only the design variables the marking names count, at their own numbers.
    CSet named = Within(Main, D + 1, 2 * D);
    Main -= Range(D + 1, 2 * D);
    Shift(named, -D);
    Main += named;
    Shift(YAll, -DX.GetSize());
    Shift(Y, -DX.GetSize());
    return true;
}

// Restores the whole table and flags samples or variables as kept out instead of dropping them.
// bKeepMarked tells which side stays active: the marked or the unmarked one.
std::unique_ptr<CRawData> CMarkUtil::KeepOut(bool bKeepMarked)
{
    const char* sTag = bKeepMarked ? "CMarkUtil::KeepOutUnMarked" : "CMarkUtil::KeepOutMarked";
    const std::string t2 = std::string(sTag) + "-2", t3 = std::string(sTag) + "-3",
                      t4 = std::string(sTag) + "-5";
    if (!m_bValid)
        return nullptr;
    return Reported("Unable to recalculate", [&]() -> std::unique_ptr<CRawData> {
        CSet UnSams, UnX, UnY;
        if (!(bKeepMarked ? GetMarked(UnSams, UnX, UnY, false) : GetUnMarked(UnSams, UnX, UnY)))
            return nullptr;
        Shift(UnY, -m_nX);
        CSet Sams = Range(1, m_nS);
        CSet XMain = Range(1, m_nM);
        // XMain later becomes the table's default X set in SetupOriginalSets, so it is given the
        // result's interaction terms here.
        XMain.GetVarInteractions() = m_pRes->GetXVarSet().GetVarInteractions();
        const CSet XInt = Range(m_nM + 1, m_nX);
        CSet YAll = Range(1, m_nY);
        // A prediction without Y references has no Y columns to restore, whatever the document's Y
        // count says.
        if (m_pDoc->GetFTC() == FTC_RES_PREDICTION && !m_pRes->GetIncludeYRef())
            YAll = CSet();
        // The kept-out sets are complements of what stays. With five samples, 2 and 4 marked and
        // the unmarked side staying, UnSams is 1, 3, 5 and KOSams is 2, 4.
        CSet KOSams = Sams - UnSams;
        CSet KOMain = XMain - UnX;
        CSet KOInt = XInt - UnX;
        CSet KOY = YAll - UnY;
        std::unique_ptr<CRawData> table = RestoreRawData(Sams, XMain + XInt, YAll);
        if (!VCHECK_EXPR(table != nullptr, "pExtractedRawData != NULL", t2.c_str()))
            return nullptr;
        // Has to follow RestoreRawData, which takes the result's numbers, and precede the
        // flagging, which indexes the table's own lists.
        if (!ToTableNumbers(XMain, KOMain, KOInt, YAll, KOY, t3.c_str()))
            return nullptr;
        FlagKeptOut(table->GetSamPropsList(), KOSams, t4.c_str());
        if (!(bKeepMarked && m_bNoXMarked)) {
            FlagKeptOut(table->GetVarPropsList(), KOMain, t4.c_str());
            FlagKeptOut(table->GetIntVarPropsList(), KOInt, t4.c_str());
        }
        if (!(bKeepMarked && m_bNoYMarked))
            FlagKeptOut(table->GetVarPropsList(), KOY, t4.c_str());
        SetupOriginalSets(*table, XMain, YAll);
        if (!bKeepMarked)
            DefaultToResultSets(*table, *m_pRes);
        return table;
    });
}

// Unlike KeepOut, the table holds only the selected samples and variables, and its columns are
// numbered afresh.
std::unique_ptr<CRawData> CMarkUtil::Extract(bool bMarked)
{
    const char* sTag = bMarked ? "CMarkUtil::ExtractMarked" : "CMarkUtil::ExtractUnMarked";
    const std::string t4 = std::string(sTag) + "-4";
    if (!m_bValid)
        return nullptr;
    return Reported("Unable to extract data", [&]() -> std::unique_ptr<CRawData> {
        // Must be set before the sets are collected: it lets GetUnMarked accept a selection
        // without X or without Y.
        m_bExtract = true;
        CSet Sams, XSel, YSel;
        if (!(bMarked ? GetMarked(Sams, XSel, YSel, false) : GetUnMarked(Sams, XSel, YSel)))
            return nullptr;
        Shift(YSel, -m_nX);
        if (m_pDoc->GetFTC() == FTC_RES_PREDICTION && !m_pRes->GetIncludeYRef())
            YSel = CSet();
        auto XMain = std::make_unique<CSet>(Within(XSel, 1, m_nM));
        XMain->SetSetType(SET_ANYVARS);
        XMain->SetSetName("X");
        XMain->SetSpectraFlag(m_pRes->GetXVarSet().GetSpectraFlag());
        auto YOut = std::make_unique<CSet>(YSel);
        YOut->SetSetType(SET_ANYVARS);
        YOut->SetSetName("Y");
        YOut->SetSpectraFlag(m_pRes->GetYVarSet().GetSpectraFlag());
        // Terms are counted from 1 here, apart from the main variables, as the term list expects
        // when it is copied for the selected ones.
        CSet XTerms = Within(XSel, m_nM + 1, m_nX);
        Shift(XTerms, -m_nM);
        const CVarInteractions terms = m_pRes->GetXVarSet().GetVarInteractions().CopyShift(*XMain, XTerms);
        std::unique_ptr<CRawData> table = RestoreRawData(Sams, XSel, YSel);
        if (!VCHECK_EXPR(table != nullptr, "pExtractedRawData != NULL", t4.c_str()))
            return nullptr;
        const int32_t nX = XMain->GetSize();
        const int32_t nY = YOut->GetSize();
        const std::string xName = XMain->GetSetName();
        // The selected columns close up in the new table. Main variables 2, 5 and 7 with two
        // Y-variables become X 1-3 and Y 4-5; a designed source moves both past its design
        // columns.
        CSet renX = Range(1, nX);
        CSet renY = Range(nX + 1, nX + nY);
        if (IsDesignedSource()) {
            Shift(renX, NumDesignVars());
            Shift(renY, NumDesignVars());
        }
        // Combines the new column numbers with the type, name and spectra flag of the set that was
        // selected.
        auto setOf = [](const CSet& members, const CSet& like) {
            auto s = std::make_unique<CSet>(members);
            s->SetSetType(like.GetSetType());
            s->SetSetName(like.GetSetName());
            s->SetSpectraFlag(like.GetSpectraFlag());
            return s;
        };
        auto x = setOf(renX, *XMain);
        x->GetVarInteractions() = terms;
        CSetList& varSets = table->GetVarSets();
        varSets.push_back(std::move(x));
        // Without selected Y-variables the table gets no "Y" set at all.
        if (nY > 0)
            varSets.push_back(setOf(renY, *YOut));
        return table;
    });
}

namespace {

// These texts serve both GetPassified, which refuses by the marks, and Passivate, which refuses
// once the table's weights are known.
const char* const kAllXPassive = "Passifying all X-variables is not possible.\nMark/Unmark some of the "
                                 "X-variables before recalculating.";
const char* const kAllYPassive = "Passifying all Y-variables is not possible.\nMark/Unmark some of the "
                                 "Y-variables before recalculating.";
const char* const kAllXYPassive = "Passifying all X and Y-variables is not possible.\nMark/Unmark some of "
                                  "the X and Y-variables before recalculating.";
const char* const kNoMarking = "The active subview does not support marking";

} // namespace

// The sets returned are the side that stays active, not the side to be passified: the unmarked one
// here, the marked one in GetPassifiedMarked.
bool CMarkUtil::GetPassifiedUnMarked(CSet& ArSams, CSet& ArXVars, CSet& ArYVars)
{
    return GetPassified(false, ArSams, ArXVars, ArYVars);
}

bool CMarkUtil::GetPassifiedMarked(CSet& ArSams, CSet& ArXVars, CSet& ArYVars)
{
    return GetPassified(true, ArSams, ArXVars, ArYVars);
}

// Works in two passes with one message for each refusal: first the side to be passified must have
// members, then the side that stays active must have some. ArXVars and ArYVars come back in
// marking numbers, with Y after X.
bool CMarkUtil::GetPassified(bool bKeepMarked, CSet& ArSams, CSet& ArXVars, CSet& ArYVars)
{
    if (!m_bValid)
        return false;
    const CSet allS = Range(1, m_nS), allX = Range(1, m_nX), allY = Range(m_nX + 1, m_nX + m_nY);
    // The marks are widened in two ways. As the active side they need the main variables of their
    // terms; as the passified side they take along the terms that depend on them.
    CSet MXPlus = m_pDoc->GetMarkedXVars();
    ValidateXVarInclusion(&MXPlus);
    CSet MXMinus = m_pDoc->GetMarkedXVars();
    ValidateXVarRemoval(&MXMinus);
    const CSet& MY = m_pDoc->GetMarkedYVars();
    const CSet unmarkedX = allX - MXMinus - m_pRes->GetKeepOutXVarSet();
    const CSet unmarkedY = allY - MY - RaiseByText(m_pRes->GetKeepOutYVarSet(), m_nX);
    // What stays active: the marked variables (bKeepMarked) or the unmarked ones.
    const CSet& actX = bKeepMarked ? MXPlus : unmarkedX;
    const CSet& actY = bKeepMarked ? MY : unmarkedY;
    // Phase 1: the marking the operation needs is there.
    const CSet& needX = bKeepMarked ? unmarkedX : MXPlus;
    const CSet& needY = bKeepMarked ? unmarkedY : MY;
    const char* which = bKeepMarked ? "unmarked" : "marked";
    auto refuse = [](const std::string& text) {
        Tell(text.c_str());
        return false;
    };
    const bool bX = m_bXVarOri, bY = m_bYVarOri;
    if (m_bSamOri) {
        ArSams = bKeepMarked ? CSet(m_pDoc->GetMarkedSams()) : allS - m_pDoc->GetMarkedSams();
        ArXVars = allX;
        if (m_nY > 0)
            ArYVars = allY;
        if (ArSams.IsEmpty())
            return refuse(std::string("No samples are currently ") + (bKeepMarked ? "marked" : "unmarked") +
                          " in active subview");
    } else if (bX && !bY) {
        if (needX.IsEmpty())
            return refuse(std::string("No X-variables are currently ") + which + " in active subview");
    } else if (bY && !bX) {
        if (needY.IsEmpty())
            return refuse(std::string("No Y-variables are currently ") + which + " in active subview");
    } else if (bX && bY) {
        // In a pane of both kinds, one kind with members to passify is enough.
        if (needX.IsEmpty() && needY.IsEmpty())
            return refuse(bKeepMarked ? "All variables are currently marked in active subview"
                                      : "No variables are currently marked in active subview");
    } else {
        return refuse(kNoMarking);
    }
    // Phase 2: something stays active.
    ArSams = allS;
    if (bX && !bY) {
        ArXVars = actX;
        if (m_nY > 0)
            ArYVars = allY;
        if (ArXVars.IsEmpty())
            return refuse(kAllXPassive);
    } else if (bY && !bX) {
        ArXVars = allX;
        ArYVars = actY;
        if (ArYVars.IsEmpty())
            return refuse(kAllYPassive);
    } else if (bX && bY) {
        ArXVars = actX;
        ArYVars = actY;
        // Both kinds empty is tested first, so that the user sees the joint text and not just the
        // one about X.
        if (ArXVars.IsEmpty() && ArYVars.IsEmpty())
            return refuse(kAllXYPassive);
        if (ArXVars.IsEmpty())
            return refuse(kAllXPassive);
        if (ArYVars.IsEmpty())
            return refuse(kAllYPassive);
    } else {
        // A pane with no variable orientation ends here, even if its samples passed the first
        // pass, since only variables can be passified.
        return refuse(kNoMarking);
    }
    return true;
}

// Restores the whole table and gives the inactive variables a passive weight, so they stay in the
// data. Any refusal returns null and the partly changed table is discarded; the result itself is
// not changed by these weights.
std::unique_ptr<CRawData> CMarkUtil::Passivate(bool bKeepMarked)
{
    const char* sTag = bKeepMarked ? "CMarkUtil::PassivateUnMarked" : "CMarkUtil::PassivateMarked";
    const std::string t2 = std::string(sTag) + "-2", t3 = std::string(sTag) + "-3",
                      t5 = std::string(sTag) + "-5";
    if (!m_bValid)
        return nullptr;
    return Reported("Unable to recalculate", [&]() -> std::unique_ptr<CRawData> {
        CSet ActSams, ActX, ActY;
        if (!GetPassified(bKeepMarked, ActSams, ActX, ActY))
            return nullptr;
        Shift(ActY, -m_nX);
        const CSet Sams = Range(1, m_nS);
        CSet XMain = Range(1, m_nM);
        XMain.GetVarInteractions() = m_pRes->GetXVarSet().GetVarInteractions();
        const CSet XInt = Range(m_nM + 1, m_nX);
        CSet YAll = Range(1, m_nY);
        // Everything not active goes here. When the unmarked side stays active, that includes
        // variables the result had kept out.
        CSet PMain = XMain - ActX;
        CSet PInt = XInt - ActX;
        CSet PY = YAll - ActY;
        std::unique_ptr<CRawData> table = RestoreRawData(Sams, XMain + XInt, YAll);
        if (!VCHECK_EXPR(table != nullptr, "pExtractedRawData != NULL", t2.c_str()))
            return nullptr;
        if (!ToTableNumbers(XMain, PMain, PInt, YAll, PY, t3.c_str()))
            return nullptr;
        CVarPropsList& vars = table->GetVarPropsList();
        auto props = [&](int32_t n) -> CVectorProps* {
            return VCHECK_EXPR(n >= 1 && n <= static_cast<int32_t>(vars.size()), "Pos != NULL", t5.c_str())
                       ? vars[static_cast<size_t>(n - 1)].get()
                       : nullptr;
        };
        // Weight code 4 counts as passive. Variables restored with it are not passified again and
        // do not count as active.
        auto passive = [&](int32_t n) {
            const CVectorProps* p = props(n);
            return p && p->GetWeight().GetCode() == 4;
        };
        auto members = [](const CSet& s) {
            std::vector<int32_t> v;
            s.FillArray(v);
            return v;
        };
        const CMatrix* m = table->GetRawDataMatrix();
        if (!VCHECK_EXPR(m != nullptr, "pMI != NULL", (std::string(sTag) + "-4").c_str()))
            return nullptr;
        // The variance the passified weights are made from, over the main variables that stay active.
        CSet NPX(1, 1);
        for (int32_t n : members(XMain))
            if (!passive(n) && !PMain.HasMember(n))
                NPX.Add(n);
        const float VX = LargestRowVariance(*m, NPX);
        // The variance matters only when there is something to passify, so an unusable one is no
        // obstacle otherwise.
        if (!PMain.IsEmpty() || !PInt.IsEmpty()) {
            // One active variable, or rows without spread, give no weight to passify with.
            if (!UsableVariance(VX)) {
                Tell(kAllXPassive);
                return nullptr;
            }
        }
        for (int32_t n : members(PMain))
            if (CVectorProps* p = props(n); p && p->GetWeight().GetCode() != 4)
                p->Passify(VX);
        int32_t nPassive = 0;
        // Counts variables that were passive from the start along with the new ones. Four main
        // variables that were all passive already are refused here even when nothing was added.
        for (int32_t n : members(XMain))
            nPassive += passive(n) ? 1 : 0;
        if (nPassive == XMain.GetSize()) {
            Tell(kAllXPassive);
            return nullptr;
        }
        CVarPropsList& terms = table->GetIntVarPropsList();
        // Terms have a property list of their own but share the variance taken from the main
        // variables.
        for (int32_t t : members(PInt)) {
            if (!VCHECK_EXPR(t >= 1 && t <= static_cast<int32_t>(terms.size()), "Pos != NULL", t5.c_str()))
                continue;
            CVectorProps& p = *terms[static_cast<size_t>(t - 1)];
            if (p.GetWeight().GetCode() != 4)
                p.Passify(VX);
        }
        const bool bPca = m_pDoc->GetFTC() == FTC_RES_PCA;
        CSet NPY;
        for (int32_t n : members(YAll))
            if (!passive(n) && !PY.HasMember(n))
                NPY.Add(n);
        std::vector<int32_t> toPassify;
        for (int32_t n : members(PY))
            if (!passive(n))
                toPassify.push_back(n);
        // Y is weighted from the active Y columns alone. With three Y-variables and two to
        // passify, one active column remains, no row has two values, and the request is refused.
        if (!NPY.IsEmpty() && !toPassify.empty()) {
            const float VY = LargestRowVariance(*m, NPY);
            if (!UsableVariance(VY)) {
                Tell(kAllYPassive);
                return nullptr;
            }
            for (int32_t n : toPassify)
                if (CVectorProps* p = props(n))
                    p->Passify(VY);
        }
        // A PCA result may go on without an active Y; other results need one. This also catches
        // the case skipped above, where no active Y was left to take a variance from.
        if (!bPca) {
            int32_t nY = 0;
            for (int32_t n : members(YAll))
                nY += passive(n) ? 1 : 0;
            if (NPY.IsEmpty() || nY == YAll.GetSize()) {
                Tell(kAllYPassive);
                return nullptr;
            }
        }
        SetupOriginalSets(*table, XMain, YAll);
        // The result's own sets become the defaults only when the unmarked side stays active, as
        // in KeepOut. This has to come after SetupOriginalSets, which sets defaults of its own.
        if (!bKeepMarked)
            DefaultToResultSets(*table, *m_pRes);
        return table;
    });
}
