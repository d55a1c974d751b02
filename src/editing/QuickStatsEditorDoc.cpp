/*
 * Computes six summary statistics for each variable or each sample of a mother editor and shows
 * them as a read-only table that follows the mother. The scope is a set on the opposite axis:
 * variable statistics run over a set of samples, sample statistics over a set of variables.
 * RebuildStatsTable makes the table and fills it through the Calc methods, which gather the
 * mother's cells into a buffer and pass it to CalcQuickStats. The link handler receives the
 * mother's notifications, recalculates as little as the change allows, refreshes the views and
 * passes a fitting notification on. A document must be attached to a mother before it can be
 * built.
 */
#include "editing/QuickStatsEditorDoc.h"

#include "appcore/AppCore.h"
#include "base/Assert.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "base/MissingValue.h"
#include "base/ProgressIndicator.h"
#include "calc/RawStatsArray.h"
#include "editing/StatsScope.h"
#include "grid/GridRenderer.h"
#include "numeric/Msg.h"
#include "store/UserDefs.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The sign of a set type is ignored: codes 1 to 20 of either sign count as variable sets, and
// IsSamSetType takes 21 to 37. A type outside both ranges, such as 0, is neither.
bool IsVarSetType(int32_t nType)
{
    const int32_t t = std::abs(nType);
    return t >= 1 && t <= 20;
}

bool IsSamSetType(int32_t nType)
{
    const int32_t t = std::abs(nType);
    return t >= 21 && t <= 37;
}

/// The members of a set in ascending order, one call per member, at most as many calls as the
/// set counts members (the buffers are that long).
template <class F>
void ForEachMember(const CSet& s, F f)
{
    int64_t nLeft = s.GetSize();
    // The 64-bit counter lets the loop end even for an interval that reaches the largest 32-bit
    // number.
    for (const CSetItem& item : s.GetItems())
        for (int64_t v = item.nStartVectorNo; v <= item.nEndVectorNo && nLeft > 0; ++v, --nLeft)
            f(static_cast<int32_t>(v));
}

/// The number of a mother's cell as the statistics take it: real values as stored, the level
/// value of a continuous variable's level index, missing for anything else.
float CellNumber(const CVarProps& v, float fCell)
{
    if (v.GetVarLevelType() == VL_REAL_VALUE)
        return fCell;
    // A missing index is tested first, so it is never looked up as a level. Category variables
    // fall through to missing unless they hold real values.
    if (v.IsContinuousVar() && !IsMiss(fCell))
        return v.GetFloatFromValue(fCell);
    return fMissing;
}

} // namespace

// Item numbers start at 1, so each result goes to its constant minus 1. Without input the missing
// count is 0 and the other items are missing. For the values 2, missing, 6 the count is 1, the
// minimum 2 and the maximum 6.
void CalcQuickStats(const float* pfValues, int32_t n, float afItems[QS_NUM_ITEMS])
{
    std::fill(afItems, afItems + QS_NUM_ITEMS, fMissing);
    afItems[QS_NUM_MISSING - 1] = 0.0f;
    if (n <= 0 || !pfValues)
        return;
    int64_t nMissing = 0;
    float fMin = fMissing, fMax = fMissing;
    for (int32_t i = 0; i < n; ++i) {
        const float v = pfValues[i];
        if (IsMiss(v)) {
            ++nMissing;
            continue;
        }
        // fMissing doubles as "nothing found yet": the first real value is taken without comparing
        // it with the marker. If every value is missing, the minimum and maximum stay missing.
        if (IsMiss(fMin) || v < fMin)
            fMin = v;
        if (IsMiss(fMax) || v > fMax)
            fMax = v;
    }
    // The array only reads the values it borrows.
    CRawStatsArray values(const_cast<float*>(pfValues), n, 1);
    CFloatArray mean, sdev, skewness;
    // The order matters, because the skewness calculation takes the mean and standard deviation
    // computed here.
    values.CalcMeanSDev(1, &mean, &sdev);
    values.CalcSkewness(1, mean, sdev, &skewness);
    afItems[QS_NUM_MISSING - 1] = static_cast<float>(nMissing);
    afItems[QS_MIN - 1] = fMin;
    afItems[QS_MAX - 1] = fMax;
    afItems[QS_MEAN - 1] = mean(0, 0);
    afItems[QS_SDEV - 1] = sdev(0, 0);
    afItems[QS_SKEWNESS - 1] = skewness(0, 0);
}

// ---- the document ---------------------------------------------------------------------------------

CQuickStatsEditorDoc::CQuickStatsEditorDoc()
{
    // The plain pointer is kept because the unique_ptr is moved into the document, and the handler
    // is initialized only after the document owns it. DOCID_VAR_STATS is a starting value that
    // Initialize replaces for sample statistics.
    auto handler = std::make_unique<CQSEditorDocLinkHandler>();
    CQSEditorDocLinkHandler* p = handler.get();
    SetDocLinkHandler(std::move(handler));
    p->Initialize(DOCID_VAR_STATS, this);
    // The statistics are a plain two-way table, never edited by the user.
    SetFileTypeCode(1000);
    m_bIsReadOnly = true;
}

CQuickStatsEditorDoc::~CQuickStatsEditorDoc()
{
    // Links first, then the grid over the table, then the table.
    m_pDocLinkHandler.reset();
    m_pGridData.reset();
    m_pStatsData.reset();
}

// Items are numbered from 1, and a number out of range gives an empty string. RebuildStatsTable
// uses these texts as row or column names, in the order in which CalcQuickStats stores the
// results.
std::string CQuickStatsEditorDoc::GetStrQuickStatsItem(int32_t nItem)
{
    static const char* const names[QS_NUM_ITEMS] = {"#of Missing", "Min", "Max", "Mean", "SDev", "Skewness"};
    if (!VCHECK(nItem >= 1 && nItem <= QS_NUM_ITEMS, "Illegal QS item"))
        return {};
    return names[nItem - 1];
}

void CQuickStatsEditorDoc::Initialize(CEditorDoc* pMotherDoc, bool bVarStats, const CSet& ArScope)
{
    m_bVarStats = bVarStats;
    // The scope must lie on the axis the statistics run over, so variable statistics need a sample
    // set and sample statistics a variable set. A failed check returns before the scope or the
    // link to the mother is touched.
    if (!VCHECK(pMotherDoc != nullptr, "CQuickStatsEditorDoc::Initialize-1") ||
        !VCHECK(!ArScope.IsEmpty(), "CQuickStatsEditorDoc::Initialize-2") ||
        !VCHECK(bVarStats ? IsSamSetType(ArScope.GetSetType()) : IsVarSetType(ArScope.GetSetType()),
                "CQuickStatsEditorDoc::Initialize-3"))
        return;
    m_Scope = ArScope;
    CDocLinkHandler* h = GetDocLinkHandler();
    h->Initialize(bVarStats ? DOCID_VAR_STATS : DOCID_SAM_STATS, this);
    // An earlier mother is disconnected first, so the document does not stay linked to two
    // sources.
    if (h->GetMother())
        h->DisconnectMother(false);
    h->ConnectMother(pMotherDoc->GetDocLinkHandler());
}

// The mother is not stored in the document but found through the link handler on each call. The
// result is null while unconnected, or when the linked document is not an editor, so callers have
// to test it.
CEditorDoc* CQuickStatsEditorDoc::GetMotherDoc() const
{
    CDocLinkHandler* h = GetDocLinkHandler();
    CDocLinkHandler* mother = h ? h->GetMother() : nullptr;
    if (!mother)
        return nullptr;
    auto* pDoc = dynamic_cast<CEditorDoc*>(mother->GetDocument());
    VCHECK(pDoc != nullptr, "pDoc->IsKindOf( RUNTIME_CLASS( CEditorDoc ))");
    return pDoc;
}

std::string CQuickStatsEditorDoc::MakeTitle(const std::string& sMotherTitle) const
{
    return QuickStatsTitle(sMotherTitle, m_bVarStats);
}

bool CQuickStatsEditorDoc::AttachToMother(CCoreDoc* pMotherDoc, bool bVarStats, const CSet& rScope)
{
    auto* mother = dynamic_cast<CEditorDoc*>(pMotherDoc);
    // The same scope rules as in Initialize are tested here first, because Initialize returns
    // nothing and the caller needs to learn of the failure.
    if (!VCHECK(mother != nullptr, "CQuickStatsEditorDoc::AttachToMother-1") ||
        !VCHECK(!rScope.IsEmpty(), "CQuickStatsEditorDoc::Initialize-2") ||
        !VCHECK(bVarStats ? IsSamSetType(rScope.GetSetType()) : IsVarSetType(rScope.GetSetType()),
                "CQuickStatsEditorDoc::Initialize-3"))
        return false;
    // The copy keeps the requested scope intact even if rScope refers to a set owned by the
    // mother, which KeepStatsScope may change.
    const CSet chosen = rScope;
    CSet* pScope = KeepStatsScope(*mother, bVarStats, chosen);
    Initialize(mother, bVarStats, *pScope);
    // The cursor starts at the mother's current vector. From column 5, row 12 it becomes column 5,
    // row 1 for variable statistics, or column 1, row 12 for sample statistics. A position below 1
    // is raised to 1.
    if (IGridRenderer* r = mother->GetMainGridRenderer()) {
        const SGridPoint pt = r->GetCursorPos();
        SetInitialCursorPos(bVarStats ? SGridPoint{std::max(1, pt.x), 1} : SGridPoint{1, std::max(1, pt.y)});
    }
    return true;
}

void CQuickStatsEditorDoc::UpdateScope()
{
    CEditorDoc* mother = GetMotherDoc();
    if (!VCHECK(mother != nullptr, "CQuickStatsEditorDoc::UpdateScope-1"))
        return;
    // The scope is a copy, so it is fetched again by name after the mother changed. If the mother
    // no longer has the set, the interval is cleared, and NOTIFY_NewSize closes the editor when it
    // finds the scope empty.
    const CSet* p =
        m_bVarStats ? mother->GetSamSet(m_Scope.GetSetName()) : mother->GetVarSet(m_Scope.GetSetName());
    if (p)
        m_Scope = *p;
    else
        m_Scope.SetInterval("");
}

// ---- sets -----------------------------------------------------------------------------------------

CSetList& CQuickStatsEditorDoc::SamSetList()
{
    // Once built, the statistics table owns the sets. Before that the document's own list serves.
    return m_pStatsData ? m_pStatsData->GetSamSets() : m_lSamSets;
}

CSetList& CQuickStatsEditorDoc::VarSetList()
{
    return m_pStatsData ? m_pStatsData->GetVarSets() : m_lVarSets;
}

CSetList& CQuickStatsEditorDoc::GetSamSets()
{
    // The rows of sample statistics are the mother's samples, so the mother's sample sets apply
    // directly. For variable statistics the rows are statistic items, which have sets of their own
    // in the statistics table.
    if (!m_bVarStats)
        if (CEditorDoc* mother = GetMotherDoc())
            return mother->GetSamSets();
    if (!m_pStatsData)
        return CEditorDoc::GetSamSets();
    CSetList& list = m_pStatsData->GetSamSets();
    // The returned list belongs to m_pStatsData and is replaced by the next rebuild, so callers
    // should not hold on to it.
    UpdateSelSamSet(list);
    m_pStatsData->UpdatePredefinedSets();
    return list;
}

CSetList& CQuickStatsEditorDoc::GetVarSets()
{
    // Mirror image of GetSamSets: the columns of variable statistics are the mother's variables,
    // while those of sample statistics are the items.
    if (m_bVarStats)
        if (CEditorDoc* mother = GetMotherDoc())
            return mother->GetVarSets();
    if (!m_pStatsData)
        return CEditorDoc::GetVarSets();
    CSetList& list = m_pStatsData->GetVarSets();
    UpdateSelVarSet(list);
    m_pStatsData->UpdatePredefinedSets();
    return list;
}

// ---- building -------------------------------------------------------------------------------------

void CQuickStatsEditorDoc::RebuildStatsTable()
{
    CEditorDoc* mother = GetMotherDoc();
    if (!mother)
        return;
    if (mother->GetCurrentView())
        if (IGridRenderer* r = mother->GetMainGridRenderer())
            r->SaveSelection();
    const CGridData* mg = mother->GetGridData();
    // A mother without columns or rows leaves the present statistics table in place.
    if (!VCHECK(mg != nullptr && mg->GetNumCols() > 0 && mg->GetNumRows() > 0,
                "CQuickStatsEditorDoc::RebuildStatsTable-1"))
        return;
    const int32_t nMotherCols = mg->GetNumCols();
    const int32_t nMotherRows = mg->GetNumRows();

    // The new table is made whole before the old one goes.
    auto table = std::make_unique<CRawData>();
    table->Initialize();
    CVarPropsList varProps;
    CSamPropsList samProps;
    CNameList varNames, samNames;
    auto itemNames = [](CNameList& names) {
        for (int32_t k = 1; k <= QS_NUM_ITEMS; ++k)
            names.push_back(MakeName(GetStrQuickStatsItem(k)));
    };
    if (m_bVarStats) {
        for (int32_t c = 1; c <= nMotherCols; ++c) {
            // Each column starts from the properties of the mother's variable. It is then retyped
            // to real values, because the cells now hold statistics even where the mother's cells
            // hold level indices. The format string is built after the type is settled.
            const CVarProps* src = mg->GetColProps(c);
            auto p = src ? std::make_unique<CVarProps>(*src) : std::make_unique<CVarProps>();
            if (!src)
                p->Initialize();
            p->SetVarType(VAR_RESPONSE);
            p->SetVarLevelType(VL_REAL_VALUE);
            p->BuildFormatString();
            varProps.push_back(std::move(p));
            const CName* name = mg->GetColName(c);
            varNames.push_back(MakeName(name ? name->GetName() : std::string("*")));
        }
        for (int32_t k = 1; k <= QS_NUM_ITEMS; ++k) {
            auto p = std::make_unique<CSamProps>();
            p->Initialize();
            samProps.push_back(std::move(p));
        }
        itemNames(samNames);
    } else {
        for (int32_t r = 1; r <= nMotherRows; ++r) {
            const CSamProps* src = mg->GetRowProps(r);
            auto p = src ? std::make_unique<CSamProps>(*src) : std::make_unique<CSamProps>();
            if (!src)
                p->Initialize();
            samProps.push_back(std::move(p));
            const CName* name = mg->GetRowName(r);
            samNames.push_back(MakeName(name ? name->GetName() : std::string("*")));
        }
        // These values serve only when no user defaults can be reached.
        int32_t nFormat = 3;
        int32_t nDecimals = 4;
        if (const CUserDefs* d = pAppCore ? pAppCore->GetCurUserDefs() : nullptr) {
            nFormat = d->GetEdFormat();
            nDecimals = d->GetEdDecimals();
        }
        for (int32_t k = 1; k <= QS_NUM_ITEMS; ++k) {
            auto p = std::make_unique<CVarProps>();
            p->Initialize();
            p->SetCellFormat(nFormat, p->GetFormatWidth(), nDecimals);
            p->BuildFormatString();
            p->SetPixelWidth(75);
            varProps.push_back(std::move(p));
        }
        itemNames(varNames);
    }
    // A mother with 10 columns and 50 rows gives 10 columns by 6 rows for variable statistics, and
    // 6 columns by 50 rows for sample statistics.
    const int32_t nCols = m_bVarStats ? nMotherCols : QS_NUM_ITEMS;
    const int32_t nRows = m_bVarStats ? QS_NUM_ITEMS : nMotherRows;
    std::unique_ptr<CMatrixInfo> mi = table->CreateMatrix(
        nCols, nRows, std::move(varProps), std::move(samProps), std::move(varNames), std::move(samNames));
    if (!mi)
        return;
    CMatrix* m = table->GetRawDataMatrix();
    if (!VCHECK(m != nullptr, "CQuickStatsEditorDoc::RebuildStatsTable-2"))
        return;
    // The Calc methods write straight into one memory buffer, so the storage is switched to memory
    // before the buffers are set up and the pointer is taken.
    if (m->GetDataStorage() != MDS_MEMORY)
        m->SetDataStorage(MDS_MEMORY);
    table->SetupVarDataBufs();
    float* pfValues = m->GetDataBuf();
    if (!VCHECK(pfValues != nullptr, "CQuickStatsEditorDoc::RebuildStatsTable-3"))
        return;

    // The user's own sets of the statistics axis come along; the predefined ones are made anew.
    if (m_pStatsData) {
        // Sets are moved, not copied, which leaves null entries in the old list. That is
        // acceptable only because the old table is replaced further down. Nothing may return early
        // between here and that assignment.
        CSetList& old = m_bVarStats ? m_pStatsData->GetSamSets() : m_pStatsData->GetVarSets();
        CSetList& kept = m_bVarStats ? table->GetSamSets() : table->GetVarSets();
        for (auto& s : old) {
            const int32_t t = s->GetSetType();
            if (t == SET_ANY || t == SET_ANYVARS || t == SET_ANYSAMS)
                kept.push_back(std::move(s));
        }
    }

    // The grid object stays (the views' renderers hold it); its matrix is replaced.
    const int32_t nAxes = m_bVarStats ? (mg->CanSelect(1) ? 4 : 2) : (mg->CanSelect(2) ? 4 : 1);
    // The sub-grids over the old matrix are removed while the old table still exists. The select
    // axes take the same values that NOTIFY_NewViewFlags sets when the mother's view flags change.
    if (m_pGridData) {
        m_pGridData->RemoveAllSubGrids();
        m_pGridData->SetSelectAxes(nAxes);
    } else {
        m_pGridData = std::make_unique<CGridData>(nAxes, 1);
        m_pGridData->Initialize();
    }
    m_pStatsData = std::move(table);
    // This pointer is borrowed from the matrix of m_pStatsData, so it must be replaced together
    // with the table and is invalid once that table is gone.
    m_pfStatsValues = pfValues;
    m_pGridData->AddSubGrid(std::move(mi), "");
    m_pGridData->UpdateDataPointers();
    m_pGridData->SetModifyBits(MODIFY_QUICKSTATS);

    // The calculation comes last because the Calc methods work on the members just set and quietly
    // return while the table or its buffer is absent.
    if (m_bVarStats)
        CalcVarStats(1, nCols);
    else
        CalcSamStats(1, nRows);
    // Filling in computed values is not a change by the user, so nothing should ask to be saved.
    ClearModified();
}

// ---- gathering and computing ------------------------------------------------------------------------

void CQuickStatsEditorDoc::FillSamVector(float* afSampleVector, int32_t nRowNo) const
{
    // Gathers one mother row across the variables of the scope. The caller's buffer must have room
    // for m_Scope.GetSize() values.
    const CEditorDoc* mother = GetMotherDoc();
    const CGridData* mg = mother ? mother->GetGridData() : nullptr;
    if (!VCHECK(mg != nullptr, "CQuickStatsEditorDoc::FillSamVector-1") ||
        !VCHECK(afSampleVector != nullptr, "CQuickStatsEditorDoc::FillSamVector-2") ||
        !VCHECK(nRowNo >= 1 && nRowNo <= mg->GetNumRows(), "CQuickStatsEditorDoc::FillSamVector-3"))
        return;
    size_t k = 0;
    ForEachMember(m_Scope, [&](int32_t v) {
        const CVarProps* p = mg->GetColProps(v);
        const float* col = p ? p->GetColData() : nullptr;
        // A variable without column data still takes its place as a missing value. The buffer is
        // thus filled for every member, and the variable shows up in the missing count.
        afSampleVector[k++] = col ? CellNumber(*p, col[nRowNo - 1]) : fMissing;
    });
}

// Gathers one mother column over the samples of the scope, with the same buffer size rule as
// FillSamVector.
void CQuickStatsEditorDoc::FillVarVector(float* afVariableVector, int32_t nColNo) const
{
    const CEditorDoc* mother = GetMotherDoc();
    const CGridData* mg = mother ? mother->GetGridData() : nullptr;
    if (!VCHECK(mg != nullptr, "CQuickStatsEditorDoc::FillVarVector-1") ||
        !VCHECK(afVariableVector != nullptr, "CQuickStatsEditorDoc::FillVarVector-2") ||
        !VCHECK(nColNo >= 1 && nColNo <= mg->GetNumCols(), "CQuickStatsEditorDoc::FillVarVector-3"))
        return;
    const CVarProps* p = mg->GetColProps(nColNo);
    const float* col = p ? p->GetColData() : nullptr;
    const int32_t nRows = mg->GetNumRows();
    size_t k = 0;
    // Scope members beyond the mother's rows count as missing: with the scope 1-5 and 3 rows, the
    // last two entries are missing.
    ForEachMember(m_Scope, [&](int32_t s) {
        afVariableVector[k++] = col && s >= 1 && s <= nRows ? CellNumber(*p, col[s - 1]) : fMissing;
    });
}

void CQuickStatsEditorDoc::CalcVarStats(int32_t a, int32_t b)
{
    const CEditorDoc* mother = GetMotherDoc();
    const CGridData* mg = mother ? mother->GetGridData() : nullptr;
    if (!mg || !m_pStatsData || !m_pfStatsValues)
        return;
    a = std::max(a, 1);
    // The range is cut to both the statistics table and the mother, whose sizes can differ until
    // the next rebuild. Asking for variable 12 of 10 gives an end of 10, below the start, and
    // nothing is done.
    b = std::min({b, m_pStatsData->GetNumVar(), mg->GetNumCols()});
    if (b < a)
        return;
    // One element is allocated even for an empty scope, so the buffer pointer is not null.
    // CalcQuickStats still receives the true size of 0.
    std::vector<float> buf(size_t(std::max(m_Scope.GetSize(), 1)));
    CProgressIndicator progress(b - a + 1, "Calculating variable statistics", false);
    for (int32_t i = a; i <= b; ++i) {
        float items[QS_NUM_ITEMS];
        const CVarProps* p = mg->GetColProps(i);
        // For a category variable every item is missing, the missing count included. This differs
        // from an empty scope, where that count is 0.
        if (p && p->IsCategoryVar()) {
            std::fill(items, items + QS_NUM_ITEMS, fMissing);
        } else {
            FillVarVector(buf.data(), i);
            CalcQuickStats(buf.data(), m_Scope.GetSize(), items);
        }
        // Values are stored column by column, and here a column is one variable with its items in
        // sequence. With six items, variable 3 starts at index 12. The index is formed in 64 bits
        // so that large tables do not overflow it.
        std::copy(items, items + QS_NUM_ITEMS, m_pfStatsValues + int64_t(i - 1) * QS_NUM_ITEMS);
        progress.Tick();
    }
}

// Works like CalcVarStats, but the results of one sample are spread over the columns, one per
// item.
void CQuickStatsEditorDoc::CalcSamStats(int32_t a, int32_t b)
{
    const CEditorDoc* mother = GetMotherDoc();
    const CGridData* mg = mother ? mother->GetGridData() : nullptr;
    if (!mg || !m_pStatsData || !m_pfStatsValues)
        return;
    const int32_t nRows = m_pStatsData->GetNumSam();
    a = std::max(a, 1);
    b = std::min({b, nRows, mg->GetNumRows()});
    if (b < a)
        return;
    std::vector<float> buf(size_t(std::max(m_Scope.GetSize(), 1)));
    CProgressIndicator progress(b - a + 1, "Calculating sample statistics", false);
    for (int32_t i = a; i <= b; ++i) {
        float items[QS_NUM_ITEMS];
        FillSamVector(buf.data(), i);
        CalcQuickStats(buf.data(), m_Scope.GetSize(), items);
        // The step between items is the row count: with 50 samples, item 2 of sample 4 is at 1 *
        // 50 + 3 = 53.
        for (int32_t k = 0; k < QS_NUM_ITEMS; ++k)
            m_pfStatsValues[int64_t(k) * nRows + (i - 1)] = items[k];
        progress.Tick();
    }
}

// Reads back what the Calc methods stored, using the index formula of the layout in use. Both
// numbers start at 1, and anything out of range, or a table not yet built, gives missing.
float CQuickStatsEditorDoc::GetStat(int32_t nVector, int32_t nItem) const
{
    if (!m_pStatsData || !m_pfStatsValues || nItem < 1 || nItem > QS_NUM_ITEMS || nVector < 1)
        return fMissing;
    if (m_bVarStats)
        return nVector <= m_pStatsData->GetNumVar()
                   ? m_pfStatsValues[int64_t(nVector - 1) * QS_NUM_ITEMS + (nItem - 1)]
                   : fMissing;
    const int32_t nRows = m_pStatsData->GetNumSam();
    return nVector <= nRows ? m_pfStatsValues[int64_t(nItem - 1) * nRows + (nVector - 1)] : fMissing;
}

// Exceptions are reported to the user and stop here, so a failed calculation does not break off
// the notification that triggered it. Values written before the failure stay in the table.
template <class F>
void CQuickStatsEditorDoc::Recalculate(F f)
{
    try {
        f();
    } catch (...) {
        ReportCaughtException("Unable to calculate statistics", std::current_exception());
    }
}

void CQuickStatsEditorDoc::OnMotherVarChanged(int32_t nVarNo)
{
    Recalculate([&] {
        // For variable statistics one changed variable affects one column. For sample statistics
        // it is an input to every row, so all samples are recalculated.
        if (m_bVarStats)
            CalcVarStats(nVarNo, nVarNo);
        else
            CalcSamStats(1, m_pStatsData ? m_pStatsData->GetNumSam() : 0);
    });
}

void CQuickStatsEditorDoc::OnMotherSamChanged(int32_t nSamNo)
{
    Recalculate([&] {
        // The roles are reversed here: a changed sample is an input to every variable's statistics
        // but is a single row of sample statistics.
        if (m_bVarStats)
            CalcVarStats(1, m_pStatsData ? m_pStatsData->GetNumVar() : 0);
        else
            CalcSamStats(nSamNo, nSamNo);
    });
}

void CQuickStatsEditorDoc::OnMotherCellChanged(int32_t nVarNo, int32_t nSamNo)
{
    // A single cell belongs to one variable and one sample, so one vector is enough in either
    // kind. NOTIFY_ValueChanged has already checked that the cell lies in the scope.
    Recalculate([&] {
        if (m_bVarStats)
            CalcVarStats(nVarNo, nVarNo);
        else
            CalcSamStats(nSamNo, nSamNo);
    });
}

// ---- commands and properties ------------------------------------------------------------------------

bool CQuickStatsEditorDoc::IsPlotCommandEnabled(int32_t nCmdId) const
{
    const IGridRenderer* r = GetCurrentGridRenderer();
    if (!r)
        return false;
    const int32_t nCols = r->GetNumSelectedCols();
    const int32_t nRows = r->GetNumSelectedRows();
    // Either axis may meet the count, whatever the other holds: 2 columns with 7 rows selected
    // still enable the 2D scatter plot.
    auto exactly = [&](int32_t n) { return nCols == n || nRows == n; };
    switch (nCmdId) {
    case 39039: // line
    case 39040: // matrix
        return nCols >= 1 || nRows >= 1;
    case 39036: // 2D scatter
        return exactly(2);
    case 39037: // 3D scatter
        return exactly(3);
    case 39038: // histogram
    case 39041: // normal probability
        return exactly(1);
    default:
        return false;
    }
}

const char* CQuickStatsEditorDoc::GetTypeText() const
{
    return m_bVarStats ? "Variable Statistics Editor" : "Sample Statistics Editor";
}

std::vector<std::string> CQuickStatsEditorDoc::GetFilePropsLines() const
{
    // Both counts are 0 until the table has been built.
    const int64_t nSams = m_pStatsData ? m_pStatsData->GetNumSam() : 0;
    const int64_t nVars = m_pStatsData ? m_pStatsData->GetNumVar() : 0;
    return {"Number of Samples:\t\t" + std::to_string(nSams),
            "Number of Variables:\t" + std::to_string(nVars)};
}

// ---- the link handler -------------------------------------------------------------------------------

CQuickStatsEditorDoc* CQSEditorDocLinkHandler::GetStatsDoc() const
{
    // Null when the document is not a statistics editor. Most handlers below then leave the
    // notification to the base class.
    return dynamic_cast<CQuickStatsEditorDoc*>(GetDocument());
}

// Walks all direct and indirect dependents with an explicit stack. This handler itself is not
// among them, which is why NOTIFY_NewSelection tests for it separately.
bool CQSEditorDocLinkHandler::IsFromDependents(const CDocLinkHandler* pSender) const
{
    std::vector<const CDocLinkHandler*> stack(GetDependencies().begin(), GetDependencies().end());
    // The links form a tree; the bound guards against a list that loops.
    for (size_t guard = 0; !stack.empty() && guard < 100000; ++guard) {
        const CDocLinkHandler* h = stack.back();
        stack.pop_back();
        if (h == pSender)
            return true;
        stack.insert(stack.end(), h->GetDependencies().begin(), h->GetDependencies().end());
    }
    return false;
}

void CQSEditorDocLinkHandler::NOTIFY_NewViewFlags(CDocLinkHandler* pSender, bool bVariables, bool bSamples)
{
    CEditorDocLinkHandler::NOTIFY_NewViewFlags(pSender, bVariables, bSamples);
    CQuickStatsEditorDoc* doc = GetStatsDoc();
    // Notifications sent by this handler itself are not applied again. Otherwise only the axis
    // shared with the mother matters: variables for variable statistics, samples for sample
    // statistics.
    if (pSender == this || !doc || !doc->GetGridData())
        return;
    if (doc->IsVarStats())
        doc->GetGridData()->SetSelectAxes(bVariables ? 4 : 2);
    else
        doc->GetGridData()->SetSelectAxes(bSamples ? 4 : 1);
    doc->UpdateAllViews(nullptr, HINT_ALL);
}

void CQSEditorDocLinkHandler::NOTIFY_NewSelection(CDocLinkHandler* pSender, const CSet& rSelection)
{
    CQuickStatsEditorDoc* doc = GetStatsDoc();
    if (!doc) {
        CEditorDocLinkHandler::NOTIFY_NewSelection(pSender, rSelection);
        return;
    }
    // The selection is split in two, one copy for this document's views and one for the linked
    // documents, because either side may have to see an empty selection.
    CSet forViews(rSelection);
    CSet toPass(rSelection);
    // Sample sets of a variable-statistics table (its statistic rows) and variable sets of a
    // sample-statistics table name nothing on the other side.
    const bool bUnmapped =
        doc->IsVarStats() ? IsSamSetType(rSelection.GetSetType()) : IsVarSetType(rSelection.GetSetType());
    if (bUnmapped) {
        // A selection of statistic items made in this editor or its dependents is shown here but
        // passed on empty. One coming from the mother's side is passed on unchanged and shown
        // empty here, since its numbers would hit unrelated statistic rows or columns.
        if (pSender == this || IsFromDependents(pSender))
            toPass.SetInterval("");
        else
            forViews.SetInterval("");
    }
    CEditorDocLinkHandler::NOTIFY_NewSelection(pSender, toPass);
    // When this handler is the sender, its views are not told again.
    if (pSender != this)
        doc->UpdateAllViews(nullptr, HINT_SELECT_SET, &forViews);
}

void CQSEditorDocLinkHandler::NOTIFY_NewTitle(CDocLinkHandler* pSender, const std::string& sTitle)
{
    if (CQuickStatsEditorDoc* doc = GetStatsDoc(); doc && pSender != this) {
        CEditorDoc* mother = doc->GetMotherDoc();
        if (!VCHECK(mother != nullptr, "CQSEditorDocLinkHandler::NOTIFY_NewTitle-1"))
            return;
        // The title is built from the mother's current title, not from sTitle, and is set before
        // the base class passes the notification on.
        doc->SetTitle(doc->MakeTitle(mother->GetTitle()));
        doc->OnTitleChanged();
    }
    CEditorDocLinkHandler::NOTIFY_NewTitle(pSender, sTitle);
}

void CQSEditorDocLinkHandler::NOTIFY_NewSize(CDocLinkHandler* pSender, int32_t nNumCols, int32_t nNumRows)
{
    CQuickStatsEditorDoc* doc = GetStatsDoc();
    if (pSender == this || !doc) {
        CEditorDocLinkHandler::NOTIFY_NewSize(pSender, nNumCols, nNumRows);
        return;
    }
    CEditorDoc* mother = doc->GetMotherDoc();
    if (!VCHECK(mother != nullptr, "GetMother()->GetDocument()->IsKindOf( RUNTIME_CLASS( CEditorDoc ))"))
        return;
    // The scope has to be refreshed before the emptiness test and the rebuild, since deleted rows
    // or columns may have changed or removed the set.
    doc->UpdateScope();
    if (doc->GetScope().IsEmpty()) {
        InformationMsg("The source data for '%s' no longer exists.\nThis statistics editor will be closed",
                       doc->GetTitle().c_str());
        // The name is a reference into the document's own scope, so it must be used before
        // CloseDocument.
        const std::string& name = doc->GetScope().GetSetName();
        std::unique_ptr<CSet> pScope =
            doc->IsVarStats() ? mother->RemoveSamSet(name) : mother->RemoveVarSet(name);
        // The set kept in the mother for these statistics is expected to be hidden from the user.
        // It is removed and released before the document closes.
        if (pScope)
            VCHECK(pScope->IsHidden(), "pScope->IsHidden()");
        pScope.reset();
        // The document and this handler go: nothing of them is used afterwards.
        CloseDocument();
        return;
    }
    // The number of vectors may have changed, so the whole table is rebuilt. The views get the
    // renderer hint before dependents are notified, so both meet the new table.
    doc->RebuildStatsTable();
    doc->UpdateAllViews(nullptr, HINT_RENDERER_CHANGED);
    CEditorDocLinkHandler::NOTIFY_NewSize(pSender, nNumCols, nNumRows);
}

void CQSEditorDocLinkHandler::NOTIFY_VarChanged(CDocLinkHandler* pSender, int32_t nVarNo)
{
    CQuickStatsEditorDoc* doc = GetStatsDoc();
    if (pSender == this || !doc) {
        CEditorDocLinkHandler::NOTIFY_VarChanged(pSender, nVarNo);
        return;
    }
    if (doc->IsVarStats()) {
        // The changed variable has its own column here, so only that column is recalculated and
        // redrawn, and the notification goes on with the same number.
        doc->OnMotherVarChanged(nVarNo);
        const SGridRect col{nVarNo, 0, nVarNo, 0};
        doc->UpdateAllViews(nullptr, HINT_COL_CHANGED, &col);
        CEditorDocLinkHandler::NOTIFY_VarChanged(pSender, nVarNo);
    } else if (doc->GetScope().HasMember(nVarNo)) {
        // A variable in the scope feeds every sample's statistics. Its number means nothing in a
        // table whose columns are items, so dependents are told that the data changed, with this
        // handler as the sender. The qualified call bypasses the override in this class.
        doc->OnMotherVarChanged(nVarNo);
        const CSet cols(1, QS_NUM_ITEMS);
        doc->UpdateAllViews(nullptr, HINT_COLS_CHANGED, &cols);
        CDocLinkHandler::NOTIFY_DataChanged(this);
    } else {
        // A variable outside the scope changes no statistic, so nothing is recalculated and the
        // notification is only passed on.
        CEditorDocLinkHandler::NOTIFY_VarChanged(pSender, nVarNo);
    }
}

void CQSEditorDocLinkHandler::NOTIFY_SamChanged(CDocLinkHandler* pSender, int32_t nSamNo)
{
    CQuickStatsEditorDoc* doc = GetStatsDoc();
    if (pSender == this || !doc) {
        CEditorDocLinkHandler::NOTIFY_SamChanged(pSender, nSamNo);
        return;
    }
    if (!doc->IsVarStats()) {
        // Mirror image of NOTIFY_VarChanged: the sample has its own row. The views are refreshed
        // by columns, and since the row crosses every item, all item columns are named.
        doc->OnMotherSamChanged(nSamNo);
        const CSet cols(1, QS_NUM_ITEMS);
        doc->UpdateAllViews(nullptr, HINT_COLS_CHANGED, &cols);
        CEditorDocLinkHandler::NOTIFY_SamChanged(pSender, nSamNo);
    } else if (doc->GetScope().HasMember(nSamNo)) {
        // A sample in the scope feeds the statistics of every variable, so all columns are
        // recalculated and dependents receive a general data change.
        doc->OnMotherSamChanged(nSamNo);
        const int32_t nCols = doc->GetRawData() ? doc->GetRawData()->GetNumVar() : 0;
        // Without columns there is no valid range from 1 to nCols to refresh.
        if (nCols > 0) {
            const CSet cols(1, nCols);
            doc->UpdateAllViews(nullptr, HINT_COLS_CHANGED, &cols);
        }
        CDocLinkHandler::NOTIFY_DataChanged(this);
    } else {
        CEditorDocLinkHandler::NOTIFY_SamChanged(pSender, nSamNo);
    }
}

void CQSEditorDocLinkHandler::NOTIFY_ValueChanged(CDocLinkHandler* pSender, int32_t nSamNo, int32_t nVarNo)
{
    CQuickStatsEditorDoc* doc = GetStatsDoc();
    if (pSender == this || !doc) {
        CEditorDocLinkHandler::NOTIFY_ValueChanged(pSender, nSamNo, nVarNo);
        return;
    }
    if (doc->IsVarStats()) {
        // A cell of a sample outside the scope affects no statistic, so the notification ends
        // here.
        if (!doc->GetScope().HasMember(nSamNo))
            return;
        doc->OnMotherCellChanged(nVarNo, nSamNo);
        const SGridRect col{nVarNo, 0, nVarNo, 0};
        doc->UpdateAllViews(nullptr, HINT_COL_CHANGED, &col);
        // One changed cell can alter several statistics of its variable. Dependents are therefore
        // told of a changed variable, not of a changed value: a new value in sample 3 of variable
        // 5 is reported as a change of variable 5.
        CDocLinkHandler::NOTIFY_VarChanged(this, nVarNo);
    } else {
        if (!doc->GetScope().HasMember(nVarNo))
            return;
        doc->OnMotherCellChanged(nVarNo, nSamNo);
        const CSet cols(1, QS_NUM_ITEMS);
        doc->UpdateAllViews(nullptr, HINT_COLS_CHANGED, &cols);
        // For sample statistics the altered results form one row, so the change is reported as one
        // changed sample.
        CDocLinkHandler::NOTIFY_SamChanged(this, nSamNo);
    }
}

void CQSEditorDocLinkHandler::NOTIFY_NewVarName(CDocLinkHandler* pSender, int32_t nVarNo,
                                                const std::string& sName)
{
    CQuickStatsEditorDoc* doc = GetStatsDoc();
    if (pSender == this || !doc) {
        CEditorDocLinkHandler::NOTIFY_NewVarName(pSender, nVarNo, sName);
        return;
    }
    // In sample statistics the columns carry item names, so a mother's variable name has no place
    // here and is not passed on.
    if (!doc->IsVarStats())
        return;
    // The table holds its own copy of the name, made during the rebuild, so it has to be updated
    // separately. A column without a name object is left alone.
    if (CName* name = doc->GetGridData() ? doc->GetGridData()->GetColName(nVarNo) : nullptr) {
        name->SetName(sName);
        const SGridRect col{nVarNo, 0, nVarNo, 0};
        doc->UpdateAllViews(nullptr, HINT_COL_CHANGED, &col);
    }
    CEditorDocLinkHandler::NOTIFY_NewVarName(pSender, nVarNo, sName);
}

void CQSEditorDocLinkHandler::NOTIFY_NewSamName(CDocLinkHandler* pSender, int32_t nSamNo,
                                                const std::string& sName)
{
    CQuickStatsEditorDoc* doc = GetStatsDoc();
    if (pSender == this || !doc) {
        CEditorDocLinkHandler::NOTIFY_NewSamName(pSender, nSamNo, sName);
        return;
    }
    // The rows of variable statistics carry item names, so a new sample name concerns sample
    // statistics only.
    if (doc->IsVarStats())
        return;
    if (CName* name = doc->GetGridData() ? doc->GetGridData()->GetRowName(nSamNo) : nullptr) {
        name->SetName(sName);
        const CSet cols(1, QS_NUM_ITEMS);
        doc->UpdateAllViews(nullptr, HINT_COLS_CHANGED, &cols);
    }
    CEditorDocLinkHandler::NOTIFY_NewSamName(pSender, nSamNo, sName);
}

void CQSEditorDocLinkHandler::NOTIFY_DataChanged(CDocLinkHandler* pSender)
{
    CQuickStatsEditorDoc* doc = GetStatsDoc();
    // Without a mother there is nothing to rebuild from, and the notification is only passed on.
    if (pSender != this && doc && doc->GetMotherDoc()) {
        // The rebuild uses the scope, so the scope is refreshed first. An empty scope does not
        // close the editor here as it does in NOTIFY_NewSize: the statistics become missing, with
        // a missing count of 0.
        doc->UpdateScope();
        doc->RebuildStatsTable();
        doc->UpdateAllViews(nullptr, HINT_RENDERER_CHANGED);
    }
    CEditorDocLinkHandler::NOTIFY_DataChanged(pSender);
}

// ---- the template -----------------------------------------------------------------------------------

std::unique_ptr<CCoreDoc> CQuickStatsDocTemplate::NewDocument()
{
    // The new document has no mother yet. RebuildStatsTable returns without doing anything until
    // AttachToMother has connected one.
    return std::make_unique<CQuickStatsEditorDoc>();
}
