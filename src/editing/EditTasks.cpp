/*
 * Changes the data table of an editor document in undoable steps: adding, inserting and deleting
 * samples or variables, storing cluster results, and converting or splitting category variables. A
 * typical Do fetches the table, alters it, refreshes buffers and grid, sends the views a hint and
 * logs an event. Steps that only add rows or columns undo by deleting the numbers they recorded,
 * so Undo needs the table in the shape Do left. Steps that lose data first take a full table copy
 * through the base class, and Undo puts that copy back.
 */
#include "editing/EditTasks.h"

#include "appcore/AppCore.h"
#include "base/Assert.h"
#include "base/Codes.h"
#include "base/Hourglass.h"
#include "base/MissingValue.h"
#include "datatable/Raw3DData.h"
#include "editdlgs/CatVarDlgs.h"
#include "editing/EditorScopeInfo.h"
#include "editing/StdEditorDoc.h"
#include "editing/TableCopyRestore.h"
#include "eventlog/AnalEvents.h"
#include "eventlog/EditEvents.h"
#include "grid/GridData.h"
#include "grid/GridRenderer.h"
#include "matrix/MatrixInfo.h"
#include "numeric/FloatArray.h"
#include "numeric/Msg.h"
#include "numeric/Text.h"
#include "platform/UserHooks.h"
#include "store/UserDefs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <map>

namespace {

std::time_t Now()
{
    return std::time(nullptr);
}

// The format must hold one %s followed by one floating-point conversion. Longer results are cut to
// fit the buffer with its terminator. For example "%s %0.2f" with "Kendall_SOD" and 12.5 gives
// "Kendall_SOD 12.50".
std::string Format(const char* sFormat, const char* sText, float f)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, sFormat, sText, double(f));
    return buf;
}

} // namespace

// ---- the snapshot base ----------------------------------------------------------------------------

CEdEdit3DTask::CEdEdit3DTask(int32_t nNumCols, int32_t nNumRows)
    : m_nOriginalNum3DCols(nNumCols), m_nOriginalNum3DRows(nNumRows)
{}

CEdEdit3DTask::~CEdEdit3DTask() = default;

// The table is fetched from the document on each call and not kept in the task. A null document
// and a document without a table fail the same check, so callers use the result without testing
// it.
CRawData* CEdEdit3DTask::TableOf(CStdEditorDoc* pDoc, const char* sTag)
{
    CRawData* t = pDoc ? pDoc->GetRawData() : nullptr;
    if (!VCHECK(t != nullptr, sTag))
        throw CInternErrException();
    return t;
}

// Copies the whole table into a snapshot: cells, property records, names and sets. The snapshot
// must not be held already, so a second take into the same one throws until it has been released.
// The tag gets a number for each check, which tells the failing one apart.
void CEdEdit3DTask::Take(CStdEditorDoc* pDoc, STableCopy& rSnap, const char* sTag)
{
    const std::string tag(sTag);
    CRawData* t = TableOf(pDoc, (tag + "-1").c_str());
    if (!VCHECK(!rSnap.IsHeld(), (tag + "-2").c_str()))
        throw CInternErrException();
    // Everything is collected in a local copy and moved to the caller's snapshot at the very end.
    // An exception on the way therefore leaves rSnap as it was, not half filled.
    STableCopy s;
    // Counts from the table itself, checked before anything is copied.
    s.nCols = t->GetNumVar();
    s.nRows = t->GetNumSam();
    std::unique_ptr<CMatrixInfo> mi = t->CreateMatrixInfo(0, false);
    const CMatrix* m = t->GetRawDataMatrix();
    // The counts drive all the loops and sizes below, so they must agree with the matrix. A table
    // with no columns or no rows is refused here as well.
    if (!VCHECK(mi != nullptr && m != nullptr, (tag + "-3").c_str()) ||
        !VCHECK(m->GetWidth() == s.nCols && m->GetHeight() == s.nRows && s.nCols > 0 && s.nRows > 0,
                (tag + "-4").c_str()))
        throw CInternErrException();
    // Only a three-way table records its primary and secondary counts; the flat column and row
    // counts alone could not tell 2 x 6 from 3 x 4.
    if (const auto* t3 = dynamic_cast<const CRaw3DData*>(t)) {
        s.b3D = true;
        s.an3D[0] = t3->GetNumPriVars();
        s.an3D[1] = t3->GetNumSecVars();
        s.an3D[2] = t3->GetNumPriSams();
        s.an3D[3] = t3->GetNumSecSams();
    }
    std::unique_ptr<CFloatArray> block =
        t->MakeTransformationBuffer(CSet(1, s.nCols), CSet(1, s.nRows), nullptr);
    if (!VCHECK(block != nullptr && block->Rows() == s.nRows && block->Cols() == s.nCols,
                (tag + "-5").c_str()))
        throw CInternErrException();
    // Cells are stored column after column, the value of row i and column j (both from 0) at j *
    // nRows + i. With 3 rows, row 1 of column 2 lands at 2 * 3 + 1 = 7. The product is taken in
    // size_t so that large tables do not overflow 32 bits.
    s.values.resize(size_t(s.nCols) * size_t(s.nRows));
    for (int32_t j = 0; j < s.nCols; ++j)
        for (int32_t i = 0; i < s.nRows; ++i)
            s.values[size_t(j) * size_t(s.nRows) + size_t(i)] = block->ElementAt(i, j);
    // The records are copied, not shared, so later edits of the table's own records cannot reach
    // the snapshot.
    for (const auto& p : t->GetVarPropsList())
        s.varProps.push_back(std::make_unique<CVarProps>(*p));
    for (const auto& p : t->GetSamPropsList())
        s.samProps.push_back(std::make_unique<CSamProps>(*p));
    if (const CNameList* l = mi->GetColNames())
        s.varNames = CopyNameList(*l);
    if (const CNameList* l = mi->GetRowNames())
        s.samNames = CopyNameList(*l);
    // Properties must exist for every column and row, while a names list may be empty, since a
    // missing list leaves it so above. A list that is only partly filled is an error.
    if (!VCHECK(int32_t(s.varProps.size()) == s.nCols && int32_t(s.samProps.size()) == s.nRows &&
                    (s.varNames.empty() || int32_t(s.varNames.size()) == s.nCols) &&
                    (s.samNames.empty() || int32_t(s.samNames.size()) == s.nRows),
                (tag + "-6").c_str()))
        throw CInternErrException();
    // Every set in its place; the table refreshes the predefined ones itself.
    for (const auto& p : t->GetVarSets())
        s.varSets.push_back(std::make_unique<CSet>(*p));
    for (const auto& p : t->GetSamSets())
        s.samSets.push_back(std::make_unique<CSet>(*p));
    TakeSetOrder(*t, s);
    rSnap = std::move(s);
}

// Puts a held snapshot back into the document's table; Undo and Redo differ only in which snapshot
// they pass. Restoring without an earlier take throws before the table is touched.
void CEdEdit3DTask::Restore(CStdEditorDoc* pDoc, STableCopy& rSnap)
{
    CHourglass wait;
    CRawData* t = TableOf(pDoc, "CEdEdit3DTask::Undo-1");
    if (!VCHECK(rSnap.IsHeld(), "CEdEdit3DTask::Undo-2"))
        throw CInternErrException();
    const int32_t nCols = rSnap.nCols, nRows = rSnap.nRows;
    PutTableCopyBack(pDoc, *t, rSnap, nCols, nRows);
}

// Has to run before the first change of the table, because what it copies is the state that Undo
// brings back.
void CEdEdit3DTask::PrepUndoData(CStdEditorDoc* pDoc)
{
    Take(pDoc, m_Undo, "CEdEdit3DTask::PrepUndoData");
}

// Has to run after the change is complete, because Redo puts back exactly this state without
// repeating the work.
void CEdEdit3DTask::PrepRedoData(CStdEditorDoc* pDoc)
{
    Take(pDoc, m_Redo, "CEdEdit3DTask::PrepRedoData");
}

// The log entry is undone only after the table is back, so a failed restore leaves the log as it
// was.
void CEdEdit3DTask::Undo(CStdEditorDoc* pDoc)
{
    Restore(pDoc, m_Undo);
    UndoLogEntry(pDoc);
}

void CEdEdit3DTask::Redo(CStdEditorDoc* pDoc)
{
    Restore(pDoc, m_Redo);
}

void CEdEdit3DTask::UpdateViews(CStdEditorDoc* pDoc)
{
    UpdateAllColumns(pDoc);
}

// ---- append and insert ------------------------------------------------------------------------------

namespace {

/// The refresh after a change of shape: data pointers and the grid.
void Refresh(CStdEditorDoc* pDoc, CRawData* t)
{
    // A change of shape can leave the variables' data pointers on old storage, so they are set up
    // first and the views compute their layout afterwards.
    t->SetupVarDataBufs();
    pDoc->RecalcLayoutInAllViews();
}

// Packs a single number into the rectangle that some view hints expect. For the appended hints it
// is a count of rows or columns, for the inserted ones the number of the row or column.
SGridRect Left(int32_t n)
{
    SGridRect r;
    r.left = n;
    return r;
}

// Picks the menu text from the data type of the template; any type other than category or mixture
// gets the general wording.
std::string VarMenuText(const CVarProps& p, bool bAppend)
{
    if (p.GetDataType() == DT_CATEGORY)
        return bAppend ? "Append Category Variable" : "Insert Category Variable";
    if (p.GetDataType() == DT_MIXTURE)
        return bAppend ? "Append Mixture Variable(s)" : "Insert Mixture Variable(s)";
    return bAppend ? "Append Variable(s)" : "Insert Variable";
}

} // namespace

CTrans3DAppSamsTask::CTrans3DAppSamsTask(int32_t nCols, int32_t nRows, int32_t n, const CSamProps& rTemplate)
    : CEdEdit3DTask(nCols, nRows), m_n(n), m_Template(rTemplate)
{}

// The old row count is recorded before the table grows, as Undo finds the new rows by it alone. No
// snapshot is needed, because appending loses nothing.
void CTrans3DAppSamsTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRawData* t = TableOf(pDoc, "CTrans3DAppSamsTask::Do-1");
    m_nOld = t->GetNumSam();
    t->ExpandHeight(m_n, m_Template, "*");
    Refresh(pDoc, t);
    const SGridRect r = Left(m_n);
    pDoc->UpdateAllViews(nullptr, HINT_ROWS_APPENDED, &r);
    DoLogEntry(pDoc, std::make_unique<CDataEditAppSamEvent>(CurrentUser(), Now(), m_n));
}

// Removes the tail that Do added: with 10 old rows and 3 new ones, rows 11 to 13. This holds only
// while the appended rows are still the last ones.
void CTrans3DAppSamsTask::Undo(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRawData* t = TableOf(pDoc, "CTrans3DAppSamsTask::Undo-1");
    t->DeleteSams(CSet(m_nOld + 1, m_nOld + m_n));
    Refresh(pDoc, t);
    UndoLogEntry(pDoc);
}

CTrans3DAppVarsTask::CTrans3DAppVarsTask(int32_t nCols, int32_t nRows, int32_t n, const CVarProps& rTemplate,
                                         std::string sName, bool bLevelSets)
    : CEdEdit3DTask(nCols, nRows), m_n(n), m_Template(rTemplate), m_sName(std::move(sName)),
      m_bLevelSets(bLevelSets)
{}

// The specific text is known only once Do has run; until then the general one is shown.
std::string CTrans3DAppVarsTask::GetName() const
{
    return m_sMenuText.empty() ? "Append Variable(s)" : m_sMenuText;
}

void CTrans3DAppVarsTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRawData* t = TableOf(pDoc, "CTrans3DAppVarsTask::Do-1");
    // Level sets are filled for one column only, so asking for them with several new variables is
    // refused before the table changes.
    if (m_bLevelSets && !VCHECK_EXPR(m_n == 1, "m_nNumNewVars== 1", "CTrans3DAppVarsTask::Do-2"))
        throw CInternErrException();
    m_nOld = t->GetNumVar();
    t->ExpandWidth(m_n, m_Template, m_sName.c_str());
    m_sMenuText = VarMenuText(m_Template, true);
    // The columns already exist at this point. If setting up the buffers or filling the levels
    // throws, they are deleted again and the exception goes on, so the caller sees a table of the
    // old width. The new variable is the last one, hence the level sets are filled for column
    // GetNumVar().
    try {
        t->SetupVarDataBufs();
        if (m_bLevelSets)
            t->FillCatVarSetLevels(t->GetNumVar());
    } catch (...) {
        t->DeleteVars(CSet(m_nOld + 1, m_nOld + m_n));
        Refresh(pDoc, t);
        throw;
    }
    Refresh(pDoc, t);
    const SGridRect r = Left(m_n);
    pDoc->UpdateAllViews(nullptr, HINT_COLS_APPENDED, &r);
    DoLogEntry(pDoc, std::make_unique<CDataEditAppVarEvent>(CurrentUser(), Now(), m_n));
}

void CTrans3DAppVarsTask::Undo(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRawData* t = TableOf(pDoc, "CTrans3DAppVarsTask::Undo-1");
    t->DeleteVars(CSet(m_nOld + 1, m_nOld + m_n));
    Refresh(pDoc, t);
    UndoLogEntry(pDoc);
}

// Here v is the column the first new variable takes and c the number of variables inserted.
CTrans3DInsVarTask::CTrans3DInsVarTask(int32_t nCols, int32_t nRows, int32_t v, const CVarProps& rTemplate,
                                       std::string sName, int32_t c, bool bLevelSets)
    : CEdEdit3DTask(nCols, nRows), m_v(v), m_Template(rTemplate), m_sName(std::move(sName)), m_c(c),
      m_bLevelSets(bLevelSets)
{}

std::string CTrans3DInsVarTask::GetName() const
{
    return m_sMenuText.empty() ? "Insert Variable" : m_sMenuText;
}

void CTrans3DInsVarTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRawData* t = TableOf(pDoc, "CTrans3DInsVarTask::Do-1");
    const int32_t nBefore = t->GetNumVar();
    t->InsertVars(m_v, std::make_unique<CVarProps>(m_Template), m_sName.c_str(), nullptr, m_c);
    // The later steps and Undo address columns m_v to m_v + m_c - 1, which is right only if the
    // table grew by exactly m_c.
    if (t->GetNumVar() != nBefore + m_c)
        throw CInternErrException();
    m_sMenuText = VarMenuText(m_Template, false);
    try {
        t->SetupVarDataBufs();
        if (m_bLevelSets)
            t->FillCatVarSetLevels(m_v);
    } catch (...) {
        t->DeleteVars(CSet(m_v, m_v + m_c - 1));
        Refresh(pDoc, t);
        throw;
    }
    Refresh(pDoc, t);
    // One column is announced by its number and several by a set. The two hints take different
    // objects, so hint and argument must be changed together.
    if (m_c == 1) {
        const SGridRect r = Left(m_v);
        pDoc->UpdateAllViews(nullptr, HINT_COL_INSERTED, &r);
    } else {
        const CSet cols(m_v, m_v + m_c - 1);
        pDoc->UpdateAllViews(nullptr, HINT_COLS_INSERTED, &cols);
    }
    DoLogEntry(pDoc, std::make_unique<CDataEditInsVarEvent>(CurrentUser(), Now(), m_v, m_c));
}

// Deletes the inserted block by position: m_v = 4 and m_c = 3 removes columns 4 to 6. No values
// are kept, since the columns did not exist before Do.
void CTrans3DInsVarTask::Undo(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRawData* t = TableOf(pDoc, "CTrans3DInsVarTask::Undo-1");
    t->DeleteVars(CSet(m_v, m_v + m_c - 1));
    Refresh(pDoc, t);
    UndoLogEntry(pDoc);
}

CTrans3DInsSamTask::CTrans3DInsSamTask(int32_t nCols, int32_t nRows, int32_t r, const CSamProps& rTemplate)
    : CEdEdit3DTask(nCols, nRows), m_r(r), m_Template(rTemplate)
{}

void CTrans3DInsSamTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRawData* t = TableOf(pDoc, "CTrans3DInsSamTask::Do-1");
    const int32_t nBefore = t->GetNumSam();
    t->InsertSam(m_r, std::make_unique<CSamProps>(m_Template), "*", nullptr);
    if (t->GetNumSam() != nBefore + 1)
        throw CInternErrException();
    Refresh(pDoc, t);
    const SGridRect r = Left(m_r);
    pDoc->UpdateAllViews(nullptr, HINT_ROW_INSERTED, &r);
    DoLogEntry(pDoc, std::make_unique<CDataEditInsSamEvent>(CurrentUser(), Now(), m_r, 1));
}

// The inserted row still stands at m_r when the steps are undone in reverse order, so its number
// is enough to remove it.
void CTrans3DInsSamTask::Undo(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRawData* t = TableOf(pDoc, "CTrans3DInsSamTask::Undo-1");
    t->DeleteSam(m_r);
    Refresh(pDoc, t);
    UndoLogEntry(pDoc);
}

// ---- delete ---------------------------------------------------------------------------------------

CTrans3DDeleteSamsTask::CTrans3DDeleteSamsTask(int32_t nCols, int32_t nRows, const CSet& sams)
    : CEdEdit3DTask(nCols, nRows), m_Set(sams)
{}

// The full copy is taken before the rows go, because their cells, names and set memberships cannot
// be rebuilt from the set of numbers. If the row count does not fall by the size of the set, the
// step throws before any hint or log entry is sent.
void CTrans3DDeleteSamsTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    PrepUndoData(pDoc);
    Guarded(pDoc, [&] {
        CRawData* t = TableOf(pDoc, "CTrans3DDeleteSamsTask::Do-1");
        const int32_t nBefore = t->GetNumSam();
        t->DeleteSams(m_Set);
        if (t->GetNumSam() != nBefore - m_Set.GetSize(false))
            throw CInternErrException();
        Refresh(pDoc, t);
        const CSet rows(m_Set);
        pDoc->UpdateAllViews(nullptr, HINT_ROWS_DELETED, &rows);
        DoLogEntry(pDoc, std::make_unique<CDataEditDelSamEvent>(CurrentUser(), Now(), m_Set));
    });
}

CTrans3DDeleteVarsTask::CTrans3DDeleteVarsTask(int32_t nCols, int32_t nRows, const CSet& vars)
    : CEdEdit3DTask(nCols, nRows), m_Set(vars)
{}

// Works as the deletion of samples does, with columns: copy first, then delete, check the count,
// refresh, and only then tell the views and the log.
void CTrans3DDeleteVarsTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    PrepUndoData(pDoc);
    Guarded(pDoc, [&] {
        CRawData* t = TableOf(pDoc, "CTrans3DDeleteVarsTask::Do-1");
        const int32_t nBefore = t->GetNumVar();
        t->DeleteVars(m_Set);
        if (t->GetNumVar() != nBefore - m_Set.GetSize(false))
            throw CInternErrException();
        Refresh(pDoc, t);
        const CSet cols(m_Set);
        pDoc->UpdateAllViews(nullptr, HINT_COLS_DELETED, &cols);
        DoLogEntry(pDoc, std::make_unique<CDataEditDelVarEvent>(CurrentUser(), Now(), m_Set));
    });
}

// ---- clustering -----------------------------------------------------------------------------------

CTransClusterTask::CTransClusterTask(int32_t nCols, int32_t nRows, const CSet& vars, const CSet& sams,
                                     int32_t nClusters, int32_t nForm, int32_t nDistance,
                                     std::vector<float> values, float fSumOfDistances)
    : CEdEdit3DTask(nCols, nRows), m_VarSet(vars), m_SamSet(sams), m_nClusters(nClusters), m_nForm(nForm),
      m_nDistance(nDistance), m_Values(std::move(values)), m_fSumOfDistances(fSumOfDistances)
{}

// Numbers outside 0 to 6 give a blank and never null, so the result can go straight into a %s
// conversion.
const char* CTransClusterTask::DistanceName(int32_t nDistance)
{
    static const char* const kNames[] = {
        "Euclidean_SOD",      "Manhattan_SOD",         "Correlation_SOD",
        "AbsCorrelation_SOD", "UncentCorrelation_SOD", "AbsUncentCorrelation_SOD",
        "Kendall_SOD"};
    return nDistance >= 0 && nDistance <= 6 ? kNames[nDistance] : " ";
}

namespace {

/// The first column whose variable is no design variable (the number after the last column when
/// every one is), and the last variable looked at.
int32_t InsertionColumn(CRawData& t, const CVarProps** ppLast)
{
    const int32_t n = t.GetNumVar();
    *ppLast = nullptr;
    for (int32_t c = 1; c <= n; ++c) {
        const CVarProps* p = t.GetXVarProps(c);
        *ppLast = p;
        // Design variables at the front are skipped. If columns 1 and 2 are design variables and 3
        // is not, the result is 3 and the last variable seen is that of column 3, which later
        // lends its number format. If all are design variables, the last column lends it.
        if (p && p->GetDesignVarKind() == 0)
            return c;
    }
    return n + 1;
}

/// Puts one variable at column c (appended after the last column when c is past it).
void PutVariable(CRawData& t, int32_t c, std::unique_ptr<CVarProps> p, const std::string& sName,
                 const std::vector<float>& col)
{
    // The record is handed over to the table only in this branch; the appending branch below still
    // reads it through p.
    if (c <= t.GetNumVar()) {
        t.InsertVars(c, std::move(p), sName.c_str(), col.data(), 1);
        return;
    }
    // Widening takes no cell values, so the new last column is filled in a second call.
    t.ExpandWidth(1, *p, sName.c_str());
    t.UpdateVar(t.GetNumVar(), *p, col.data());
}

} // namespace

// Adds the cluster numbers to the table in one of four forms: 1 a category variable, 2 a
// continuous one, 3 one indicator column for each level, 4 indicators and a continuous variable.
// The columns that were added are remembered in m_Added for Undo and UpdateViews.
void CTransClusterTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRawData* t = TableOf(pDoc, "CTransClusterTask::Do-1");
    const int32_t nRows = t->GetNumSam();
    const int32_t nVarsBefore = t->GetNumVar();
    // One value is needed for each clustered row, and no row may lie past the table's end. The
    // loop that fills the value column indexes both arrays without further tests and relies on
    // this.
    if (!VCHECK(m_nClusters >= 1 && int64_t(m_Values.size()) == m_SamSet.GetSize(false) &&
                    m_SamSet.GetMax() <= nRows && m_nForm >= 1 && m_nForm <= 4,
                "CTransClusterTask::Do-2"))
        throw CInternErrException();

    const CVarProps* pLast = nullptr;
    const int32_t nCol = InsertionColumn(*t, &pLast);
    auto cat = std::make_unique<CVarProps>();
    cat->Initialize();
    cat->SetDataType(DT_CATEGORY);
    cat->SetVarLevelType(VL_N_LEVEL);
    // The levels are named "1", "2" and so on in order, so cluster n has level index n - 1.
    for (int32_t i = 1; i <= m_nClusters; ++i)
        cat->AddCatLevel(std::to_string(i).c_str());
    if (pLast) {
        cat->SetCellFormat(pLast->GetFormatType(), pLast->GetFormatWidth(), pLast->GetFormatPrecision());
        cat->SetPixelWidth(pLast->GetPixelWidth());
    }
    const std::string sName = Format("%s %0.2f", DistanceName(m_nDistance), m_fSumOfDistances);

    // The value column: the next cluster value for each clustered row, missing elsewhere.
    std::vector<float> col(size_t(nRows), fMissing);
    {
        // Values are matched to rows by the order of the set, not by row number. With rows {2, 5}
        // of 5 and values {1, 3}, the column becomes missing, 1, missing, missing, 3.
        size_t k = 0;
        SETPOS pos = m_SamSet.GetHeadPosition();
        for (int32_t r = m_SamSet.GetNext(pos); r > 0; r = m_SamSet.GetNext(pos))
            col[size_t(r - 1)] = m_Values[k++];
    }
    // Builds the record for a column of whole cluster numbers: width and format type come from the
    // neighbouring variable if there is one, but the precision is 0 in either case.
    auto continuous = [&](const CVarProps* pFormat) {
        auto p = std::make_unique<CVarProps>();
        p->Initialize();
        p->SetDataType(DT_CONTINUOUS);
        p->SetVarLevelType(VL_REAL_VALUE);
        if (pFormat) {
            p->SetCellFormat(pFormat->GetFormatType(), pFormat->GetFormatWidth(), 0);
            p->SetPixelWidth(pFormat->GetPixelWidth());
        }
        p->SetFormatPrecision(0);
        return p;
    };

    CSet added;
    try {
        if (m_nForm == 1) {
            PutVariable(*t, nCol, std::move(cat), sName, col);
            added = CSet(nCol, nCol);
        } else if (m_nForm == 2) {
            PutVariable(*t, nCol, continuous(pLast), sName, col);
            added = CSet(nCol, nCol);
        } else {
            // Level indices of the clustered rows (cluster number - 1).
            std::vector<float> levels(size_t(nRows), fMissing);
            // Turns cluster numbers into level indices, so cluster 3 becomes index 2. Rows outside
            // the clustering stay missing; subtracting from the missing value would spoil its
            // marking.
            for (size_t r = 0; r < levels.size(); ++r)
                if (!IsMiss(col[r]))
                    levels[r] = col[r] - 1.0f;
            cat->SetColData(levels.data());
            t->SplitCategoryVariable(cat.get(), false,
                                     Format("_%s %0.2f", DistanceName(m_nDistance), m_fSumOfDistances));
            // The levels buffer is local to this branch, so the pointer is taken out of the record
            // before the buffer goes.
            cat->SetColData(nullptr);
            // The number of indicators is measured by how much the table grew and not assumed to
            // equal the number of clusters.
            const int32_t nInd = t->GetNumVar() - nVarsBefore;
            if (nInd < 1)
                throw CInternErrException();
            // Set at once, before the continuous variable of form 4 is attempted, so that the
            // handler below knows which columns to remove if that fails.
            added = CSet(1, nInd);
            if (m_nForm == 4) {
                // The insertion column counts the indicators now in front of the table, so that
                // the recorded columns are the ones that hold what was added.
                const CVarProps* pLast4 = nullptr;
                const int32_t nCol4 = InsertionColumn(*t, &pLast4);
                PutVariable(*t, nCol4, continuous(pLast4),
                            Format("%s %0.3f", DistanceName(m_nDistance), m_fSumOfDistances), col);
                CSet cols(nCol4, nCol4);
                // Indicators at or behind the insertion column moved one place to the right. With
                // 3 indicators and the new variable at column 2, they now stand at 1, 3 and 4, and
                // the set holds 1 to 4.
                for (int32_t i = 1; i <= nInd; ++i)
                    cols.Add(i < nCol4 ? i : i + 1);
                added = cols;
            }
        }
        // The recorded set must account for the whole growth. The handler deletes it only when
        // taking it away gives the old width: 5 columns before, 8 now and 3 recorded fits, so
        // those 3 go. When the numbers do not fit it deletes nothing, as it could hit columns that
        // were there before.
        if (t->GetNumVar() != nVarsBefore + added.GetSize(false))
            throw CInternErrException();
    } catch (...) {
        // Whatever was added before the failure goes again.
        if (t->GetNumVar() > nVarsBefore && !added.IsEmpty() &&
            t->GetNumVar() - added.GetSize(false) == nVarsBefore)
            t->DeleteVars(added);
        Refresh(pDoc, t);
        throw;
    }
    // Recorded only on success, so a failed run leaves the earlier value of m_Added.
    m_Added = added;
    Refresh(pDoc, t);
    const SGridRect r = Left(1);
    pDoc->UpdateAllViews(nullptr, HINT_COL_INSERTED, &r);
    DoLogEntry(pDoc, std::make_unique<CDataAnalClusterEvent>());
}

void CTransClusterTask::UpdateViews(CStdEditorDoc* pDoc)
{
    CEdEdit3DTask::UpdateViews(pDoc);
    // Then the added columns are fitted to their values and names.
    if (!m_Added.IsEmpty())
        pDoc->UpdateAllViews(nullptr, HINT_RESULT_COLS_INSERTED, &m_Added);
}

void CTransClusterTask::Undo(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    if (!VCHECK(pDoc != nullptr, "CTransClusterTask::Undo-1"))
        throw CInternErrException();
    CRawData* t = TableOf(pDoc, "CTransClusterTask::Undo-2");
    if (!m_Added.IsEmpty())
        t->DeleteVars(m_Added);
    // Emptied so that a later UpdateViews does not ask for the fitting of columns that are gone.
    m_Added = CSet();
    Refresh(pDoc, t);
    UndoLogEntry(pDoc);
}

// ---- three-way tables -----------------------------------------------------------------------------

namespace {

// Three-way counterpart of TableOf: a null document, a document without a table and a flat table
// all fail the check.
CRaw3DData* Table3D(CStdEditorDoc* pDoc, const char* sTag)
{
    auto* t = dynamic_cast<CRaw3DData*>(pDoc ? pDoc->GetRawData() : nullptr);
    if (!VCHECK(t != nullptr, sTag))
        throw CInternErrException();
    return t;
}

/// Throws when a table operation refused (the counts did not change as they must).
void Expect(bool bDone)
{
    if (!bDone)
        throw CInternErrException();
}

// An interval with b below a gives an empty set rather than an error.
CSet Range(int32_t a, int32_t b)
{
    CSet s;
    if (b >= a)
        s.SetInterval(a, b);
    return s;
}

// Without the application core or current user settings the answer is false.
bool AutoAdjustColumns()
{
    const CUserDefs* d = pAppCore ? pAppCore->GetCurUserDefs() : nullptr;
    return d && d->GetEdAutoAdjustColumns();
}

} // namespace

void CTrans3DAppPriSamsTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRaw3DData* t = Table3D(pDoc, "CTrans3DAppPriSamsTask::Do-1");
    m_nOld = t->GetNumPriSams();
    t->AppendPriSam(m_n, m_Template, "*");
    Expect(t->GetNumPriSams() == m_nOld + m_n);
    Refresh(pDoc, t);
    // The views and the log count grid rows, whereas the table counts primary samples. Adding 2
    // primary samples with 4 secondary ones each gives 8 rows; max keeps the factor at 1 when
    // there are no secondary samples.
    const int32_t nRows = m_n * std::max(1, t->GetNumSecSams());
    const SGridRect r = Left(nRows);
    pDoc->UpdateAllViews(nullptr, HINT_ROWS_APPENDED, &r);
    DoLogEntry(pDoc, std::make_unique<CDataEditAppSamEvent>(CurrentUser(), Now(), nRows));
}

void CTrans3DAppPriSamsTask::Undo(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRaw3DData* t = Table3D(pDoc, "CTrans3DAppPriSamsTask::Undo-1");
    // Undo speaks in primary numbers again, and the table removes the rows belonging to them.
    t->DeletePriSam(Range(m_nOld + 1, m_nOld + m_n));
    Refresh(pDoc, t);
    UndoLogEntry(pDoc);
}

void CTrans3DAppSecSamsTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRaw3DData* t = Table3D(pDoc, "CTrans3DAppSecSamsTask::Do-1");
    m_nOld = t->GetNumSecSams();
    t->AppendSecSam(m_n, m_Template, "*");
    Expect(t->GetNumSecSams() == m_nOld + m_n);
    Refresh(pDoc, t);
    // Each primary sample gets its own new secondary rows, so they are spread over the table. With
    // 2 primary samples going from 3 to 4 secondary ones, the new rows are 4 and 8; the hint
    // covers everything from the first of them to the end, 4 to 8.
    const CSet rows = Range(m_nOld + 1, t->GetNumSam());
    pDoc->UpdateAllViews(nullptr, HINT_ROWS_INSERTED, &rows);
    DoLogEntry(pDoc, std::make_unique<CDataEditAppSamEvent>(CurrentUser(), Now(), m_n * t->GetNumPriSams()));
}

void CTrans3DAppSecSamsTask::Undo(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRaw3DData* t = Table3D(pDoc, "CTrans3DAppSecSamsTask::Undo-1");
    t->DeleteSecSam(Range(m_nOld + 1, m_nOld + m_n));
    Refresh(pDoc, t);
    UndoLogEntry(pDoc);
}

void CTrans3DAppPriVarsTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRaw3DData* t = Table3D(pDoc, "CTrans3DAppPriVarsTask::Do-1");
    m_nOld = t->GetNumPriVars();
    t->AppendPriVar(m_n, m_Template, "*");
    Expect(t->GetNumPriVars() == m_nOld + m_n);
    Refresh(pDoc, t);
    // Grid columns again, not primary variables: 1 new primary variable with 3 secondary ones
    // makes 3 columns.
    const int32_t nCols = m_n * std::max(1, t->GetNumSecVars());
    const SGridRect r = Left(nCols);
    pDoc->UpdateAllViews(nullptr, HINT_COLS_APPENDED, &r);
    DoLogEntry(pDoc, std::make_unique<CDataEditAppVarEvent>(CurrentUser(), Now(), nCols));
}

void CTrans3DAppPriVarsTask::Undo(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRaw3DData* t = Table3D(pDoc, "CTrans3DAppPriVarsTask::Undo-1");
    t->DeletePriVar(Range(m_nOld + 1, m_nOld + m_n));
    Refresh(pDoc, t);
    UndoLogEntry(pDoc);
}

void CTrans3DAppSecVarsTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRaw3DData* t = Table3D(pDoc, "CTrans3DAppSecVarsTask::Do-1");
    m_nOld = t->GetNumSecVars();
    t->AppendSecVar(m_n, m_Template, "*");
    Expect(t->GetNumSecVars() == m_nOld + m_n);
    Refresh(pDoc, t);
    // As with secondary samples, the new columns lie inside every primary block, and the first one
    // that moves anything is m_nOld + 1.
    const CSet cols = Range(m_nOld + 1, t->GetNumVar());
    pDoc->UpdateAllViews(nullptr, HINT_COLS_INSERTED, &cols);
    DoLogEntry(pDoc, std::make_unique<CDataEditAppVarEvent>(CurrentUser(), Now(), m_n * t->GetNumPriVars()));
}

void CTrans3DAppSecVarsTask::Undo(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRaw3DData* t = Table3D(pDoc, "CTrans3DAppSecVarsTask::Undo-1");
    t->DeleteSecVar(Range(m_nOld + 1, m_nOld + m_n));
    Refresh(pDoc, t);
    UndoLogEntry(pDoc);
}

void CTrans3DInsPriVarTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRaw3DData* t = Table3D(pDoc, "CTrans3DInsPriVarTask::Do-1");
    const int32_t nOld = t->GetNumPriVars();
    t->InsertPriVar(m_nNo, std::make_unique<CVarProps>(m_Template), "*");
    Expect(t->GetNumPriVars() == nOld + 1);
    Refresh(pDoc, t);
    const int32_t nSec = std::max(1, t->GetNumSecVars());
    // Primary variables occupy blocks of nSec neighbouring columns. With nSec = 4, inserting
    // primary variable 3 puts its block at (3 - 1) * 4 + 1 = 9, so columns 9 to 12 are new.
    const int32_t first = (m_nNo - 1) * nSec + 1;
    if (nSec == 1) {
        const SGridRect r = Left(first);
        pDoc->UpdateAllViews(nullptr, HINT_COL_INSERTED, &r);
    } else {
        const CSet cols = Range(first, first + nSec - 1);
        pDoc->UpdateAllViews(nullptr, HINT_COLS_INSERTED, &cols);
    }
    DoLogEntry(pDoc, std::make_unique<CDataEditInsVarEvent>(CurrentUser(), Now(), first, t->GetNumPriVars()));
}

void CTrans3DInsPriVarTask::Undo(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRaw3DData* t = Table3D(pDoc, "CTrans3DInsPriVarTask::Undo-1");
    t->DeletePriVar(Range(m_nNo, m_nNo));
    Refresh(pDoc, t);
    UndoLogEntry(pDoc);
}

void CTrans3DInsSecVarTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRaw3DData* t = Table3D(pDoc, "CTrans3DInsSecVarTask::Do-1");
    const int32_t nOld = t->GetNumSecVars();
    t->InsertSecVar(m_nNo, std::make_unique<CVarProps>(m_Template), "*");
    Expect(t->GetNumSecVars() == nOld + 1);
    Refresh(pDoc, t);
    // The new secondary variable appears once in each primary block, so the set is made from a
    // spacing, a first column and an upper limit. For number 2 with 4 secondary variables after
    // the insertion and 12 columns, these are columns 2, 6 and 10. The count must be read after
    // the insertion, since the spacing has grown by one.
    const CSet cols(t->GetNumSecVars(), m_nNo, t->GetNumVar());
    pDoc->UpdateAllViews(nullptr, HINT_COLS_INSERTED, &cols);
    DoLogEntry(pDoc, std::make_unique<CDataEditInsVarEvent>(CurrentUser(), Now(), m_nNo, t->GetNumPriVars()));
}

void CTrans3DInsSecVarTask::Undo(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRaw3DData* t = Table3D(pDoc, "CTrans3DInsSecVarTask::Undo-1");
    t->DeleteSecVar(Range(m_nNo, m_nNo));
    Refresh(pDoc, t);
    UndoLogEntry(pDoc);
}

void CTrans3DInsPriSamTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRaw3DData* t = Table3D(pDoc, "CTrans3DInsPriSamTask::Do-1");
    const int32_t nOld = t->GetNumPriSams();
    t->InsertPriSam(m_nNo, std::make_unique<CSamProps>(m_Template), "*");
    Expect(t->GetNumPriSams() == nOld + 1);
    Refresh(pDoc, t);
    const int32_t nSec = std::max(1, t->GetNumSecSams());
    // Same block arithmetic as for primary variables, applied to rows.
    const int32_t first = (m_nNo - 1) * nSec + 1;
    if (nSec == 1) {
        const SGridRect r = Left(first);
        pDoc->UpdateAllViews(nullptr, HINT_ROW_INSERTED, &r);
    } else {
        const CSet rows = Range(first, first + nSec - 1);
        pDoc->UpdateAllViews(nullptr, HINT_ROWS_INSERTED, &rows);
    }
    DoLogEntry(pDoc, std::make_unique<CDataEditInsSamEvent>(CurrentUser(), Now(), first, t->GetNumSecSams()));
}

void CTrans3DInsPriSamTask::Undo(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRaw3DData* t = Table3D(pDoc, "CTrans3DInsPriSamTask::Undo-1");
    t->DeletePriSam(Range(m_nNo, m_nNo));
    Refresh(pDoc, t);
    UndoLogEntry(pDoc);
}

void CTrans3DInsSecSamTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRaw3DData* t = Table3D(pDoc, "CTrans3DInsSecSamTask::Do-1");
    const int32_t nOld = t->GetNumSecSams();
    t->InsertSecSam(m_nNo, std::make_unique<CSamProps>(m_Template), "*");
    Expect(t->GetNumSecSams() == nOld + 1);
    Refresh(pDoc, t);
    // The new rows repeat at the distance of the enlarged secondary count, one in each primary
    // sample.
    const CSet rows(t->GetNumSecSams(), m_nNo, t->GetNumSam());
    pDoc->UpdateAllViews(nullptr, HINT_ROWS_INSERTED, &rows);
    DoLogEntry(pDoc, std::make_unique<CDataEditInsSamEvent>(CurrentUser(), Now(), m_nNo, t->GetNumSecSams()));
}

void CTrans3DInsSecSamTask::Undo(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRaw3DData* t = Table3D(pDoc, "CTrans3DInsSecSamTask::Undo-1");
    t->DeleteSecSam(Range(m_nNo, m_nNo));
    Refresh(pDoc, t);
    UndoLogEntry(pDoc);
}

void CTrans3DDeletePriVarsTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    // Taken before the deletion, because a primary variable takes whole blocks of columns with it.
    PrepUndoData(pDoc);
    Guarded(pDoc, [&] {
        CRaw3DData* t = Table3D(pDoc, "CTrans3DDeletePriVarsTask::Do-1");
        const int32_t nOld = t->GetNumPriVars();
        t->DeletePriVar(m_Set);
        Expect(t->GetNumPriVars() == nOld - m_Set.GetSize(false));
        Refresh(pDoc, t);
        CSet cols;
        t->PriVarSet2ColSet(m_Set, &cols);
        pDoc->UpdateAllViews(nullptr, HINT_COLS_DELETED, &cols);
        DoLogEntry(pDoc, std::make_unique<CDataEditDelVarEvent>(CurrentUser(), Now(), cols));
    });
}

void CTrans3DDeleteSecVarsTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    PrepUndoData(pDoc);
    Guarded(pDoc, [&] {
        CRaw3DData* t = Table3D(pDoc, "CTrans3DDeleteSecVarsTask::Do-1");
        const int32_t nOld = t->GetNumSecVars();
        t->DeleteSecVar(m_Set);
        Expect(t->GetNumSecVars() == nOld - m_Set.GetSize(false));
        Refresh(pDoc, t);
        CSet cols;
        t->SecVarSet2ColSet(m_Set, &cols);
        pDoc->UpdateAllViews(nullptr, HINT_COLS_DELETED, &cols);
        DoLogEntry(pDoc, std::make_unique<CDataEditDelVarEvent>(CurrentUser(), Now(), cols));
    });
}

namespace {

/// The hint after primary or secondary samples left: all columns when the widths follow the
/// contents, else the rows.
void SamplesDeletedHint(CStdEditorDoc* pDoc, const CSet& rows)
{
    // A deleted row may have held the widest entry of any column, so with automatic widths every
    // column is announced as changed. Without grid data the column count is unknown, and the rows
    // are announced instead.
    if (AutoAdjustColumns() && pDoc->GetGridData()) {
        const CSet all = Range(1, pDoc->GetGridData()->GetNumCols());
        pDoc->UpdateAllViews(nullptr, HINT_COLS_CHANGED, &all);
    } else {
        pDoc->UpdateAllViews(nullptr, HINT_ROWS_DELETED, &rows);
    }
}

} // namespace

void CTrans3DDeletePriSamsTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    PrepUndoData(pDoc);
    Guarded(pDoc, [&] {
        CRaw3DData* t = Table3D(pDoc, "CTrans3DDeletePriSamsTask::Do-1");
        const int32_t nOld = t->GetNumPriSams();
        t->DeletePriSam(m_Set);
        Expect(t->GetNumPriSams() == nOld - m_Set.GetSize(false));
        Refresh(pDoc, t);
        CSet rows;
        t->PriSamSet2RowSet(m_Set, &rows);
        SamplesDeletedHint(pDoc, rows);
        DoLogEntry(pDoc, std::make_unique<CDataEditDelSamEvent>(CurrentUser(), Now(), rows));
    });
}

void CTrans3DDeleteSecSamsTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    PrepUndoData(pDoc);
    Guarded(pDoc, [&] {
        CRaw3DData* t = Table3D(pDoc, "CTrans3DDeleteSecSamsTask::Do-1");
        const int32_t nOld = t->GetNumSecSams();
        t->DeleteSecSam(m_Set);
        Expect(t->GetNumSecSams() == nOld - m_Set.GetSize(false));
        Refresh(pDoc, t);
        CSet rows;
        t->SecSamSet2RowSet(m_Set, &rows);
        SamplesDeletedHint(pDoc, rows);
        DoLogEntry(pDoc, std::make_unique<CDataEditDelSamEvent>(CurrentUser(), Now(), rows));
    });
}

// ---- category conversion and split --------------------------------------------------------------

namespace {

/// Texts compared without regard to case.
struct SNoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const
    {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            // The casts are required: tolower is undefined for negative values, which a plain char
            // can have for letters outside ASCII.
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    }
};

/// The record of a screen column of the renderer; a column outside it is an internal error.
CVarProps* ScreenColProps(CStdEditorDoc* pDoc, CGridRenderer& r, int32_t k)
{
    // The numbers in the variable set of the conversion are screen columns, so they are checked
    // against the renderer and mapped to grid columns before the record is looked up.
    if (!VCHECK_EXPR(k >= 1 && k <= r.GetNumCols(),
                     "( nScreenColNo >= 1 ) && ( nScreenColNo <= GetNumCols())",
                     "CGridRenderer::RemapColNo-1"))
        throw CInternErrException();
    CVarProps* p = pDoc->GetGridData() ? pDoc->GetGridData()->GetColProps(r.RemapColNo(k)) : nullptr;
    if (!VCHECK(p != nullptr && p->GetColData() != nullptr, "CTrans3DContToCatVarTask::Do-3"))
        throw CInternErrException();
    return p;
}

} // namespace

CTrans3DContToCatVarTask::CTrans3DContToCatVarTask(int32_t nCols, int32_t nRows, const CSet& vars,
                                                   int32_t nMethod)
    : CEdEdit3DTask(nCols, nRows), m_VarSet(vars), m_nMethod(nMethod)
{}

// Works in two passes. The first describes each variable and asks the user what is needed,
// changing no cells; the second rewrites cells and levels. A later run of the same task puts the
// stored result back instead of asking again.
void CTrans3DContToCatVarTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    TableOf(pDoc, "CTrans3DContToCatVarTask::Do-1");
    CGridRenderer* r = pDoc->GetCoreRenderer();
    if (!VCHECK(r != nullptr, "CTrans3DContToCatVarTask::Do-2"))
        throw CInternErrException();
    pDoc->SetUndoable(true);
    PrepUndoData(pDoc);
    if (m_bPerformed) {
        // The unconverted table has just been copied for Undo, so Redo may now overwrite it. Take
        // refuses a held snapshot, so the new redo copy below depends on the restore having
        // released the old one.
        Guarded(pDoc, [&] { Redo(pDoc); });
        const CSet cols(m_VarSet);
        pDoc->UpdateAllViews(nullptr, HINT_COLS_CHANGED, &cols);
        PrepRedoData(pDoc);
        return;
    }
    // Describe the variables.
    const int32_t nRows = r->GetNumRows();
    CCatVarRangesDlg dlg;
    // The dialog works on these same objects, so the ranges chosen there are what the second pass
    // reads.
    std::vector<std::unique_ptr<CContToCatVarInfo>>& infos = dlg.m_aVarInfos;
    int32_t nAllMissing = 0;
    bool bManyValued = false;
    std::vector<int32_t> members;
    m_VarSet.FillArray(members);
    for (int32_t k : members) {
        const CVarProps* p = ScreenColProps(pDoc, *r, k);
        if (!VCHECK(!p->IsDesignedVar(), "CTrans3DContToCatVarTask::Do-4"))
            throw CInternErrException();
        // Variables that are categories already are passed over; they get no entry and therefore
        // stay unchanged in the second pass.
        if (p->IsCategoryVar())
            continue;
        std::vector<float> distinct;
        const float* pf = p->GetColData();
        for (int32_t i = 0; i < nRows; ++i) {
            if (IsMiss(pf[i]))
                continue;
            // Keeps the distinct values sorted as they come in: 3, 1, 3, 2 ends as 1, 2, 3. The
            // first and last entries then serve as the variable's smallest and largest value.
            auto at = std::lower_bound(distinct.begin(), distinct.end(), pf[i]);
            if (at == distinct.end() || *at != pf[i])
                distinct.insert(at, pf[i]);
        }
        const CName* pName = pDoc->GetGridData()->GetColName(r->RemapColNo(k));
        const std::string sName = pName && !pName->GetName().empty() ? pName->GetName() : "*";
        if (distinct.empty()) {
            infos.push_back(std::make_unique<CContToCatVarInfo>(k, sName, 0, fMissing, fMissing));
            ++nAllMissing;
        } else {
            infos.push_back(std::make_unique<CContToCatVarInfo>(k, sName, int32_t(distinct.size()),
                                                                distinct.front(), distinct.back()));
            bManyValued = bManyValued || int32_t(distinct.size()) > kMaxLevels;
        }
    }
    auto cancel = [&] { pDoc->SetUndoable(false); };
    // Only method 0 makes a level of each distinct value, so only there can the number of values
    // exceed the level limit.
    if (m_nMethod == 0 && bManyValued &&
        InformationCancelMsg("Some of your selected variable(s) contain more than %ld different values.\n"
                             "Some values will be replaced with missing",
                             long(kMaxLevels)) != plat::IDOK)
        return cancel();
    // With nothing but missing values there are no ranges to choose, so after confirmation the
    // dialog is skipped and method 0 produces variables without levels.
    if (m_nMethod == 1 && nAllMissing == m_VarSet.GetSize()) {
        if (InformationCancelMsg(
                "The selected variable(s) contain nothing but missing.\nThe variable(s) will be "
                "converted to category variable(s) with no levels") != plat::IDOK)
            return cancel();
        m_nMethod = 0;
    }
    if (m_nMethod == 1) {
        CEditorScopeInfo scope(pDoc);
        dlg.pScopeInfo = &scope;
        if (!RunEditDlg(dlg))
            return cancel();
    }
    Guarded(pDoc, [&] {
        for (const auto& pInfo : infos) {
            const CContToCatVarInfo& info = *pInfo;
            CVarProps* p = ScreenColProps(pDoc, *r, info.GetVarNo());
            float* pf = p->GetColData();
            // Used by method 0: rows are gathered under the text of their value, so values that
            // print alike share one level. The levels come out in text order, in which "10" stands
            // before "2".
            std::map<std::string, std::vector<int32_t>, SNoCaseLess> levels;
            for (int32_t i = 0; i < nRows; ++i) {
                if (IsMiss(pf[i]))
                    continue;
                if (m_nMethod == 1) {
                    // The cell is overwritten with its level number at once; a value outside all
                    // chosen ranges becomes missing.
                    const int32_t n = info.FindLevel(pf[i]);
                    pf[i] = n < 0 ? fMissing : float(n);
                } else {
                    levels[FormatFloat(pf[i], 1, 3)].push_back(i);
                }
            }
            // Old levels go first, so that the numbers of the new ones are not shifted by them.
            p->GetLevels().clear();
            p->SetDataType(DT_CATEGORY);
            p->SetVarLevelType(VL_N_LEVEL);
            if (m_nMethod == 1) {
                // The cells already hold the numbers from FindLevel, so the names must be added in
                // the order of that list.
                for (const CCatVarLevelInfo& l : info.GetLevelList())
                    p->AddCatLevel(l.GetLevelName().c_str());
            } else {
                // Here the index is known only when the level is added, so the cells are written
                // afterwards from the gathered rows. Those of a level that was not accepted become
                // missing, as the message above announced.
                for (const auto& [sText, rows] : levels) {
                    const int32_t nIdx = p->AddCatLevel(sText.c_str());
                    for (int32_t i : rows)
                        pf[i] = nIdx < 0 ? fMissing : float(nIdx);
                }
            }
        }
        const CSet cols(m_VarSet);
        pDoc->UpdateAllViews(nullptr, HINT_COLS_CHANGED, &cols);
        PrepRedoData(pDoc);
    });
    // Reached only when the conversion went through. A cancelled or failed run leaves the flag
    // off, and the next Do starts with the questions again.
    m_bPerformed = true;
}

// The level count is read from the record at construction and kept for the log entry, which is
// written after the split, when a replaced variable may be gone.
CTrans3DSplitCatVarTask::CTrans3DSplitCatVarTask(int32_t nCols, int32_t nRows, int32_t nVarNo,
                                                 const CVarProps& rProps, bool bReplace)
    : CEdEdit3DTask(nCols, nRows), m_CatProps(rProps), m_nVarNo(nVarNo), m_nNumLevels(rProps.GetNumLevels()),
      m_bReplace(bReplace)
{}

void CTrans3DSplitCatVarTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRawData* t = TableOf(pDoc, "CTrans3DSplitCatVarTask::Do-1");
    // The copy comes before the split, as replacing the variable would otherwise lose its cells
    // and levels.
    PrepUndoData(pDoc);
    Guarded(pDoc, [&] {
        t->SplitCategoryVariable(m_nVarNo, m_bReplace);
        Refresh(pDoc, t);
        // The renderer is fetched after the refresh, and its layout is recomputed before the
        // selection is restored, because the split has changed the columns the selection refers
        // to.
        if (CGridRenderer* now = pDoc->GetCoreRenderer()) {
            now->RecalcLayout(t);
            now->RestoreSelection();
        }
        pDoc->UpdateAllViews(nullptr, 0, nullptr);
        DoLogEntry(pDoc,
                   std::make_unique<CDataEditSplitCatVarEvent>(CurrentUser(), Now(), m_nVarNo, m_nNumLevels));
    });
}
