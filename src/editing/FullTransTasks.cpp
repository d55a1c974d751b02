/*
 * Carries out the edits that change a whole table at once, with undo and redo built on complete
 * copies of it. A Do drops any old before-copy, takes a fresh one, runs its change inside Guarded
 * and logs an event only after that has succeeded. The general Undo and Redo work as an exchange:
 * the state about to be replaced is copied first, then the other copy is handed to the table. The
 * three-way swaps undo differently, by swapping again and taking just names, records and sets from
 * the copy. Failed checks throw CInternErrException.
 */
#include "editing/FullTransTasks.h"

#include "appcore/AppCore.h"
#include "base/Assert.h"
#include "base/Hourglass.h"
#include "datatable/Raw3DData.h"
#include "editing/EditorView.h"
#include "editing/StdEditorDoc.h"
#include "editing/TableCopyRestore.h"
#include "eventlog/ReorgEvents.h"
#include "eventlog/UserDefEvent.h"
#include "grid/GridData.h"
#include "grid/GridRenderer.h"
#include "matrix/MatrixInfo.h"
#include "numeric/FloatArray.h"
#include "platform/Exceptions.h"
#include "store/UserDefs.h"

#include <ctime>

namespace {

// Numbers the check tags: "CEdFullTransTask::Undo" with 2 becomes "CEdFullTransTask::Undo-2".
std::string Tag(const std::string& s, int n)
{
    return s + "-" + std::to_string(n);
}

/// The grid's counts now (the table's while the document has no renderer).
void RendererCounts(CStdEditorDoc* pDoc, int32_t& nCols, int32_t& nRows)
{
    if (CGridRenderer* r = pDoc->GetCoreRenderer()) {
        nCols = r->GetNumCols();
        nRows = r->GetNumRows();
        return;
    }
    nCols = pDoc->GetRawData()->GetNumVar();
    nRows = pDoc->GetRawData()->GetNumSam();
}

} // namespace

// ---- the family ---------------------------------------------------------------------------------

CEdFullTransTask::CEdFullTransTask(int32_t nNumCols, int32_t nNumRows)
    : m_nOriginalNumCols(nNumCols), m_nOriginalNumRows(nNumRows)
{}

CEdFullTransTask::~CEdFullTransTask() = default;

// Take uses this as its filter, so a set of type -3 goes into a copy while one of any other
// positive type than those listed is left out.
bool CEdFullTransTask::IsUserSet(const CSet& s)
{
    const int32_t t = s.GetSetType();
    return t == SET_ANY || t == SET_ANYVARS || t == SET_ANYSAMS || t < 0;
}

// A null document and a document without a table fail the same check, so callers get a usable
// pointer or an exception.
CRawData* CEdFullTransTask::TableOf(CStdEditorDoc* pDoc, const char* sTag)
{
    CRawData* t = pDoc ? pDoc->GetRawData() : nullptr;
    if (!VCHECK(t != nullptr, sTag))
        throw CInternErrException();
    return t;
}

// Builds the copy in a local and moves it to rCopy as the last step, so a failed check or an
// exception midway leaves rCopy as it was.
void CEdFullTransTask::Take(CStdEditorDoc* pDoc, STableCopy& rCopy, int32_t nCols, int32_t nRows,
                            const std::string& sTag)
{
    CRawData* t = TableOf(pDoc, Tag(sTag, 1).c_str());
    // A held copy is never overwritten; callers empty theirs first, as each Do does by assigning
    // STableCopy{}.
    if (!VCHECK(!rCopy.IsHeld(), Tag(sTag, 2).c_str()))
        throw CInternErrException();
    std::unique_ptr<CMatrixInfo> mi = t->CreateMatrixInfo(0, false);
    const CMatrix* m = t->GetRawDataMatrix();
    if (!VCHECK(mi != nullptr && m != nullptr, Tag(sTag, 3).c_str()))
        throw CInternErrException();
    // The counts the task was given decide how much is copied: they must be the table's, or
    // nothing is copied at all.
    if (!VCHECK(nCols == t->GetNumVar() && nRows == t->GetNumSam() && m->GetWidth() == nCols &&
                    m->GetHeight() == nRows && nCols > 0 && nRows > 0,
                Tag(sTag, 4).c_str()))
        throw CInternErrException();
    // The sets count columns and rows from 1, while ElementAt below counts both from 0.
    std::unique_ptr<CFloatArray> block = t->MakeTransformationBuffer(CSet(1, nCols), CSet(1, nRows), nullptr);
    if (!VCHECK(block != nullptr && block->Rows() == nRows && block->Cols() == nCols, Tag(sTag, 3).c_str()))
        throw CInternErrException();
    STableCopy c;
    // Widened before multiplying: 70000 columns by 40000 rows is 2.8 billion cells, more than an
    // int32_t can hold.
    c.values.resize(size_t(nCols) * size_t(nRows));
    // Values lie column after column. With 4 rows, the cell at i = 1, j = 2 lands at index 2 * 4 +
    // 1 = 9.
    for (int32_t j = 0; j < nCols; ++j)
        for (int32_t i = 0; i < nRows; ++i)
            c.values[size_t(j) * size_t(nRows) + size_t(i)] = block->ElementAt(i, j);
    // The copy owns new record objects, because the change that follows may alter or drop the
    // table's own.
    for (const auto& p : t->GetVarPropsList())
        c.varProps.push_back(std::make_unique<CVarProps>(*p));
    for (const auto& p : t->GetSamPropsList())
        c.samProps.push_back(std::make_unique<CSamProps>(*p));
    if (const CNameList* l = mi->GetColNames())
        c.varNames = CopyNameList(*l);
    if (const CNameList* l = mi->GetRowNames())
        c.samNames = CopyNameList(*l);
    // A missing name list leaves its names empty, and since both counts are above 0 this check
    // then fails. A finished copy therefore has one record and one name for each column and row.
    if (!VCHECK(int32_t(c.varProps.size()) == nCols && int32_t(c.samProps.size()) == nRows &&
                    int32_t(c.varNames.size()) == nCols && int32_t(c.samNames.size()) == nRows,
                Tag(sTag, 4).c_str()))
        throw CInternErrException();
    for (const auto& p : t->GetVarSets())
        if (IsUserSet(*p))
            c.varSets.push_back(std::make_unique<CSet>(*p));
    for (const auto& p : t->GetSamSets())
        if (IsUserSet(*p))
            c.samSets.push_back(std::make_unique<CSet>(*p));
    // The plain counts do not fix a three-way shape, as 12 columns can be 3 by 4 or 2 by 6, so the
    // four mode sizes are kept as well.
    if (const auto* t3 = dynamic_cast<const CRaw3DData*>(t)) {
        c.b3D = true;
        c.an3D[0] = t3->GetNumPriVars();
        c.an3D[1] = t3->GetNumSecVars();
        c.an3D[2] = t3->GetNumPriSams();
        c.an3D[3] = t3->GetNumSecSams();
    }
    TakeSetOrder(*t, c);
    c.nCols = nCols;
    c.nRows = nRows;
    rCopy = std::move(c);
}

// Predefined sets disappear from the table here too, so a caller has to rebuild them afterwards,
// as CTransSwap3DLayoutTask::Undo does with UpdatePredefinedSets.
void CEdFullTransTask::RestoreSets(CRawData& rTable, STableCopy& rCopy)
{
    rTable.GetVarSets() = std::move(rCopy.varSets);
    rTable.GetSamSets() = std::move(rCopy.samSets);
    rCopy.varSets.clear();
    rCopy.samSets.clear();
}

// Shared by Undo, Redo and the failure path of Guarded. It uses the copy up, so the same copy
// cannot be put back twice.
void CEdFullTransTask::Restore(CStdEditorDoc* pDoc, STableCopy& rCopy, int32_t nCols, int32_t nRows)
{
    CHourglass wait;
    CRawData* t = TableOf(pDoc, "CEdFullTransTask::Undo-1");
    if (!VCHECK(rCopy.IsHeld(), "CEdFullTransTask::Undo-2"))
        throw CInternErrException();
    PutTableCopyBack(pDoc, *t, rCopy, nCols, nRows);
}

// Uses the counts from construction: if the table has changed size since then, this throws before
// the task has changed anything.
void CEdFullTransTask::PrepUndoData(CStdEditorDoc* pDoc)
{
    Take(pDoc, m_Original, m_nOriginalNumCols, m_nOriginalNumRows, "CEdFullTransTask::PrepUndoData");
}

void CEdFullTransTask::PrepRedoData(CStdEditorDoc* pDoc)
{
    TableOf(pDoc, "CEdFullTransTask::PrepRedoData-1");
    m_New = STableCopy{};
    // Take compares these with the table's counts, so a renderer that does not match the table
    // makes this throw with m_New empty.
    RendererCounts(pDoc, m_nNewNumCols, m_nNewNumRows);
    Take(pDoc, m_New, m_nNewNumCols, m_nNewNumRows, "CEdFullTransTask::PrepRedoData");
}

void CEdFullTransTask::Undo(CStdEditorDoc* pDoc)
{
    CRawData* t = TableOf(pDoc, "CEdFullTransTask::Undo-1");
    // The after-state is copied first, so that Redo can put it back.
    STableCopy after;
    // Read before Restore changes the size. After a transpose of 5 plain columns by 100 rows the
    // table is 100 by 5, and Redo needs those numbers.
    int32_t nCols = t->GetNumVar(), nRows = t->GetNumSam();
    Take(pDoc, after, nCols, nRows, "CEdFullTransTask::Undo");
    Restore(pDoc, m_Original, m_nOriginalNumCols, m_nOriginalNumRows);
    // Stored only once Restore has succeeded; if it throws, the earlier m_New and its counts stay.
    m_New = std::move(after);
    m_nNewNumCols = nCols;
    m_nNewNumRows = nRows;
    UndoLogEntry(pDoc);
}

// Needs a held m_New, from CEdFullTransTask::Undo or PrepRedoData; without one Restore throws. The
// fresh before-copy replaces the one Undo used up, so that Undo can run again.
void CEdFullTransTask::Redo(CStdEditorDoc* pDoc)
{
    CRawData* t = TableOf(pDoc, "CEdFullTransTask::Redo-1");
    STableCopy before;
    Take(pDoc, before, t->GetNumVar(), t->GetNumSam(), "CEdFullTransTask::Redo");
    Restore(pDoc, m_New, m_nNewNumCols, m_nNewNumRows);
    m_Original = std::move(before);
}

void CEdFullTransTask::UpdateViews(CStdEditorDoc* pDoc)
{
    UpdateAllColumns(pDoc);
}

// ---- transpose and reduce -----------------------------------------------------------------------

void CTransTransposeTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRawData* t = TableOf(pDoc, "CTransTransposeTask::Do-1");
    m_Original = STableCopy{};
    PrepUndoData(pDoc);
    // Guarded runs the lambda before it returns, which is why the lambda may capture locals by
    // reference.
    Guarded(pDoc, [&] {
        // From the highest number down, so that the numbers still to split stay valid.
        std::vector<int32_t> cats;
        // The numbers are collected before any split, because splitting changes the variable count
        // this loop runs to.
        for (int32_t j = 1; j <= t->GetNumVar(); ++j)
            if (t->GetXVarProps(j) && t->GetXVarProps(j)->GetDataType() == DT_CATEGORY)
                cats.push_back(j);
        // With categories at 2 and 5, 5 is split first and 2 still names the same variable; the
        // other way round, the new columns would shift 5.
        for (auto it = cats.rbegin(); it != cats.rend(); ++it)
            t->SplitCategoryVariable(*it, true);
        // Without an application core or current user defaults, the format stays as Initialize set
        // it.
        CVarProps tmpl;
        tmpl.Initialize();
        if (pAppCore)
            if (const CUserDefs* d = pAppCore->GetCurUserDefs()) {
                tmpl.SetFormatType(d->GetEdFormat());
                tmpl.SetFormatPrecision(d->GetEdDecimals());
            }
        tmpl.SetPixelWidth(75);
        t->Transpose(tmpl);
        pDoc->RecalcLayoutInAllViews();
    });
    DoLogEntry(pDoc,
               std::make_unique<CDataTransTransposeEvent>(CurrentUser(), std::time(nullptr), CSet(), CSet()));
}

namespace {

// Both sets and the factor go to either call; bVars only picks the direction that is reduced.
void RunReduce(CStdEditorDoc* pDoc, CRawData* t, bool bVars, const CSet& vars, const CSet& sams,
               int32_t nFactor)
{
    if (bVars)
        t->ReduceVars(vars, sams, nFactor);
    else
        t->ReduceSams(vars, sams, nFactor);
    pDoc->RecalcLayoutInAllViews();
}

} // namespace

void CTransRedVarsTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRawData* t = TableOf(pDoc, "CTransRedVarsTask::Do-1");
    m_Original = STableCopy{};
    PrepUndoData(pDoc);
    Guarded(pDoc, [&] { RunReduce(pDoc, t, true, m_VarSet, m_SamSet, m_nFactor); });
    DoLogEntry(pDoc, std::make_unique<CDataTransRedVarsEvent>(CurrentUser(), std::time(nullptr), m_VarSet,
                                                              m_SamSet, m_nFactor));
}

void CTransRedSamsTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRawData* t = TableOf(pDoc, "CTransRedSamsTask::Do-1");
    m_Original = STableCopy{};
    PrepUndoData(pDoc);
    // The sets and the factor are inherited from CTransRedVarsTask; the false here is what turns
    // the reduction to the samples.
    Guarded(pDoc, [&] { RunReduce(pDoc, t, false, m_VarSet, m_SamSet, m_nFactor); });
    DoLogEntry(pDoc, std::make_unique<CDataTransRedSamsEvent>(CurrentUser(), std::time(nullptr), m_VarSet,
                                                              m_SamSet, m_nFactor));
}

// ---- three-way swaps ----------------------------------------------------------------------------

namespace {

// dynamic_cast gives null for a null pointer as well as for another table type, so one check
// covers no document, no table and a table that is not three-way.
CRaw3DData* ThreeWayOf(CStdEditorDoc* pDoc, const char* sTag)
{
    auto* t3 = dynamic_cast<CRaw3DData*>(pDoc ? pDoc->GetRawData() : nullptr);
    if (!VCHECK(t3 != nullptr, sTag))
        throw CInternErrException();
    return t3;
}

} // namespace

void CTransSwap3DLayoutTask::Swap(CStdEditorDoc* pDoc)
{
    CRaw3DData* t3 = ThreeWayOf(pDoc, "CTransSwap3DLayoutTask::Do-2");
    // A toggle: OV2 becomes O2V and back again, so a second run returns to the starting layout.
    // Undo relies on this.
    t3->SetDataLayout(t3->GetDataLayout() == DL_OV2 ? DL_O2V : DL_OV2);
    pDoc->SetToggleLayout(t3->GetDataLayout());
    pDoc->RecalcLayoutInAllViews();
}

void CTransSwapAll3DLayoutTask::Swap(CStdEditorDoc* pDoc)
{
    CRaw3DData* t3 = ThreeWayOf(pDoc, "CTransSwapAll3DLayoutTask::Do-2");
    // The table's present layout picks the call, not the option, so m_nSwapOption has to be one
    // that belongs to that layout.
    if (t3->GetDataLayout() == DL_OV2)
        t3->Swap3DOV2Layout(m_nSwapOption);
    else
        t3->Swap3DO2VLayout(m_nSwapOption);
    // Read from the table after the swap, so the document stores the layout the table really has.
    pDoc->SetToggleLayout(t3->GetDataLayout());
    pDoc->RecalcLayoutInAllViews();
}

void CTransSwap3DLayoutTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    // Checked before the copy is taken, so a table of the wrong kind costs no copying.
    ThreeWayOf(pDoc, "CTransSwap3DLayoutTask::Do-1");
    m_Original = STableCopy{};
    PrepUndoData(pDoc);
    // Swap is virtual, so CTransSwapAll3DLayoutTask runs through this same Do with its own
    // exchange. If it throws, Guarded puts back the whole copy, values included.
    Guarded(pDoc, [&] { Swap(pDoc); });
    DoLogEntry(pDoc, std::make_unique<CDataTransSwap3DLayoutEvent>(CurrentUser(), std::time(nullptr), CSet(),
                                                                   CSet()));
}

void CTransSwap3DLayoutTask::Undo(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRaw3DData* t3 = ThreeWayOf(pDoc, "CTransSwap3DLayoutTask::Undo-1");
    // Has to come before the swap: without a copy the values would be turned back while names,
    // records and sets could not follow.
    if (!VCHECK(m_Original.IsHeld(), "CTransSwap3DLayoutTask::Undo-2"))
        throw CInternErrException();
    // Swapping again puts the values back; the names, records and sets come from the copy.
    Swap(pDoc);
    // The copy leaves the task here, so a second Undo without a new Do stops at the check above.
    STableCopy c = std::move(m_Original);
    m_Original = STableCopy{};
    // Read before the set lists are replaced and written back after the predefined sets are
    // rebuilt, so the current choice of default sets outlives both steps.
    const int32_t nDefSam = t3->GetDefSamSet(), nDefX = t3->GetDefXVarSet(), nDefY = t3->GetDefYVarSet();
    RestoreSets(*t3, c);
    // Records go in only if the swap brought back the counts of the copy. On a mismatch the table
    // keeps its present records and names, and the steps below still run.
    if (VCHECK(int32_t(c.varProps.size()) == t3->GetNumVar() && int32_t(c.samProps.size()) == t3->GetNumSam(),
               "CTransSwap3DLayoutTask::Undo-3")) {
        t3->GetVarPropsList() = std::move(c.varProps);
        t3->GetSamPropsList() = std::move(c.samProps);
        if (CMatrix* m = t3->GetRawDataMatrix()) {
            if (int32_t(c.varNames.size()) == t3->GetNumVar())
                m->GetColNames() = std::move(c.varNames);
            if (int32_t(c.samNames.size()) == t3->GetNumSam())
                m->GetRowNames() = std::move(c.samNames);
        }
    }
    t3->UpdatePredefinedSets();
    t3->SetDefSamSet(nDefSam);
    t3->SetDefXVarSet(nDefX);
    t3->SetDefYVarSet(nDefY);
    // Follows the rebuild, when user and predefined sets are both in the lists again; c must
    // therefore live until here.
    PutSetOrderBack(*t3, c);
    // The record objects may have been replaced above, so this comes after them and before the
    // views recalculate.
    t3->SetupVarDataBufs();
    pDoc->RecalcLayoutInAllViews();
    UndoLogEntry(pDoc);
}

// ---- shift --------------------------------------------------------------------------------------

void CTransShiftVarsTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRawData* t = TableOf(pDoc, "CTransShiftVarsTask::Do-1");
    m_Original = STableCopy{};
    PrepUndoData(pDoc);
    Guarded(pDoc, [&] {
        // Any value but 0 means down, so 1 and -1 act alike.
        if (m_nDirection == 0)
            t->ShiftUpVars(m_VarSet, m_nUnits, m_Template, "*");
        else
            t->ShiftDownVars(m_VarSet, m_nUnits, m_Template, "*");
        pDoc->RecalcLayoutInAllViews();
    });
    // The same test as in the change, so the logged event names the direction that ran.
    if (m_nDirection == 0)
        DoLogEntry(pDoc, std::make_unique<CDataTransShiftVarsUpEvent>(CurrentUser(), std::time(nullptr),
                                                                      m_VarSet, CSet(), m_nUnits));
    else
        DoLogEntry(pDoc, std::make_unique<CDataTransShiftVarsDownEvent>(CurrentUser(), std::time(nullptr),
                                                                        m_VarSet, CSet(), m_nUnits));
}

// ---- user-defined components ----------------------------------------------------------------------

std::string CTransUserDefTask::GetName() const
{
    return m_pTrans ? m_pTrans->GetName() : "User-defined(?)";
}

void CTransUserDefTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRawData* t = TableOf(pDoc, "CTransUserDefTask::Do-1");
    // Checked first, because the event built next takes its data from the component.
    if (!VCHECK_EXPR(m_pTrans != nullptr, "m_pTrans != NULL", "CTransUserDefTask::Do-2"))
        throw CInternErrException();
    // The event takes the component's instance data now: what the history shows and re-applies.
    auto pEvent = std::make_unique<CDataTransUserDefEvent>(CurrentUser(), std::time(nullptr), m_VarSet,
                                                           m_SamSet, m_pTrans.get());
    m_Original = STableCopy{};
    PrepUndoData(pDoc);
    Guarded(pDoc, [&] {
        // The change runs through the event that is logged later, so the history holds the
        // instance data that was applied.
        const int32_t sc = pEvent->ApplyOn(t);
        // Zero and positive statuses count as success. A negative one is thrown inside Guarded,
        // which restores the table and passes the exception on, so the event is dropped unlogged.
        if (sc < 0)
            throw COleException(sc);
        t->SetupVarDataBufs();
        pDoc->RecalcLayoutInAllViews();
    });
    DoLogEntry(pDoc, std::move(pEvent));
}
