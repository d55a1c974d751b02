// The grid's popup menus as data, the commands the grid carries out itself (adjust width, go to,
// select all) and the view commands that change what the grid shows.

#include "base/Assert.h"
#include "datatable/Raw3DData.h"
#include "grid/GridController.h"
#include "matrix/VarProps.h"
#include "sets/Set.h"

#include <algorithm>

namespace {

SGridMenuItem Item(int32_t nId, const char* sText, bool bEnabled = true)
{
    return {nId, sText, bEnabled, false};
}

// A separator is the default-made item, while Item() fills in each field and sets the last to
// false.
SGridMenuItem Separator()
{
    return {};
}

// Having all columns or all rows is enough, since either covers the whole grid. A grid with no
// columns or no rows also counts, as 0 >= 0 holds.
bool IsEverythingSelected(const CGridRenderer& r)
{
    return r.GetNumSelectedCols() >= r.GetNumCols() || r.GetNumSelectedRows() >= r.GetNumRows();
}

} // namespace

// The id is the same under both texts, and OnCommand answers it with ToggleSelectAll. Without
// multiple selection the item is still listed, but disabled.
void CGridController::AppendSelectAll(GridMenu& m) const
{
    const bool bAll = IsEverythingSelected(*m_pR);
    m.push_back(Item(gridcmd::SelectAll, bAll ? "UnSelect All" : "Select All", IsMultiSelect()));
}

// An empty menu means there is nothing to show, as in a locked document, during a drag or an edit,
// and on a column border. On a row or column header a left click is played first, so that its
// effects are in place before the items' states are worked out.
GridMenu CGridController::OnRButtonDown(int32_t x, int32_t y)
{
    GridMenu m;
    if (!Ready() || m_host.IsDocLocked() || IsDragging() || IsEditing())
        return m;
    const SGridHit h = HitTest(x, y);
    const bool bStd = m_host.IsStdDoc();
    switch (h.region) {
    case HIT_COLNAMES:
    case HIT_COLNUMBERS: {
        // A click on a column name is moved down into the number row, so that the left click lands
        // there: with H() 20, y 5 becomes 20. The hit test is repeated because the region changes
        // with it.
        const int32_t y2 = std::max(y, H());
        const SGridHit hc = HitTest(x, y2);
        if (hc.region != HIT_COLNUMBERS || hc.col <= 0 || hc.bOnBorder)
            break;
        OnLButtonDown(x, y2, false, false);
        OnLButtonUp(x, y2);
        // In dialog mode the left click still takes effect, but no menu follows.
        if (m_bDlgMode)
            break;
        const CVarProps* v = m_pR->GetGridData()->GetColProps(m_pR->RemapColNo(hc.col));
        const bool bSplit = v && v->IsCategoryVar() && !v->IsDesignedVar() && CanModify(32);
        m.push_back(Item(gridcmd::InsertVariable, "Insert Variable", bStd && CanModify(32)));
        m.push_back(Item(gridcmd::Delete, "Delete", bStd && CanModify(32)));
        m.push_back(Separator());
        // Closed for a three-way table whose columns are primary x secondary variables; bConvert
        // below repeats this test.
        const bool bCat = bStd && CanModify(32) && (!m_host.Is3DDataSet() || m_host.GetNumSecVars() == 0);
        m.push_back(Item(gridcmd::InsertCatVar, "Insert Category Variable...", bCat));
        m.push_back(Item(gridcmd::AppendCatVar, "Append Category Variable...", bCat));
        // as the Edit menu's rule: a continuous variable that is no design variable
        const bool bConvert = bStd && v && v->IsContinuousVar() && !v->IsDesignedVar() && CanModify(0x0202) &&
                              (!m_host.Is3DDataSet() || m_host.GetNumSecVars() == 0);
        m.push_back(Item(gridcmd::ConvertToCatVar, "Convert to Category Variable...", bConvert));
        m.push_back(Item(gridcmd::SplitCatVar, "Split Category Variable", bSplit));
        m.push_back(Item(gridcmd::AdjustWidth, "Adjust Width"));
        m.push_back(Item(gridcmd::Layout, "Layout...", CanModify(16)));
        m.push_back(Separator());
        m.push_back(Item(gridcmd::Properties, "Properties..."));
        break;
    }
    case HIT_CORNER:
        AppendSelectAll(m);
        break;
    case HIT_ROWNAMES:
    case HIT_ROWNUMBERS: {
        // The row is taken in the row-number column, clear of the row-name border.
        const int32_t x2 = std::max(x, N() + W() / 2);
        // Tested again at the moved place: with N() 100 and W() 40, a click at x 30 is taken at
        // 120, the middle of the number column.
        const SGridHit hr = HitTest(x2, y);
        if (hr.region != HIT_ROWNUMBERS || hr.row <= 0)
            break;
        OnLButtonDown(x2, y, false, false);
        OnLButtonUp(x2, y);
        if (m_bDlgMode)
            break;
        m.push_back(Item(gridcmd::InsertSample, "Insert Sample", bStd && CanModify(32)));
        m.push_back(Item(gridcmd::Delete, "Delete", bStd && CanModify(32)));
        m.push_back(Separator());
        m.push_back(Item(gridcmd::Properties, "Properties..."));
        break;
    }
    case HIT_CELLS:
        if (h.col > 0 && h.row > 0)
            m = CellMenu(h.col, h.row);
        break;
    default:
        break;
    }
    return m;
}

// The selection decides the menu. A click outside it first moves the cursor there, and Go To and
// the select items are offered; inside it, selection and cursor stay and Fill and Delete are
// offered instead. In dialog mode neither is touched and the menu is short.
GridMenu CGridController::CellMenu(int32_t nCol, int32_t nRow)
{
    GridMenu m;
    // Read before the clearing below, yet still right after it: the selection is cleared only when
    // the clicked cell was outside it.
    const bool bInSel = m_pR->IsColSelected(nCol) || m_pR->IsRowSelected(nRow);
    if (!m_bDlgMode && !bInSel) {
        // As a left click: the cursor moves there and the selection is cleared.
        m_pR->SetCursorPos({nCol, nRow});
        ClearSelectionAndNotify();
        InvalidateAll();
    }
    if (m_bDlgMode) {
        m.push_back(Item(gridcmd::Copy, "Copy", bInSel));
        m.push_back(Separator());
        m.push_back(Item(gridcmd::GoTo, "Go To..."));
        m.push_back(Separator());
        AppendSelectAll(m);
        return m;
    }
    const bool bStd = m_host.IsStdDoc();
    m.push_back(Item(gridcmd::Cut, "Cut", bStd && bInSel && CanModify(32)));
    m.push_back(Item(gridcmd::Copy, "Copy", bInSel));
    // Paste looks at the cursor's cell, which need not be the clicked one when the click fell
    // inside the selection.
    const bool bPaste = bStd && !m_pR->IsCursorCellLocked() && m_host.CanPasteFromClipboard();
    m.push_back(Item(gridcmd::Paste, "Paste", bPaste));
    m.push_back(Separator());
    if (bInSel) {
        m.push_back(Item(gridcmd::Fill, "Fill...", bStd && CanModify(2)));
        m.push_back(Separator());
        m.push_back(Item(gridcmd::Delete, "Delete", bStd && CanModify(32)));
        m.push_back(Separator());
    } else {
        m.push_back(Item(gridcmd::GoTo, "Go To..."));
        m.push_back(Separator());
        m.push_back(Item(gridcmd::SelectSamples, "Select Samples..."));
        if (!m_host.Is3DDataSet())
            m.push_back(Item(gridcmd::SelectVariables, "Select Variables..."));
        AppendSelectAll(m);
        m.push_back(Separator());
    }
    m.push_back(Item(gridcmd::FileProperties, "Properties..."));
    return m;
}

// True says that the id was recognised, not that something was done: SelectSamples in dialog mode
// is swallowed and still gives true. The document commands are handed to the host.
bool CGridController::OnCommand(int32_t nId)
{
    switch (nId) {
    case gridcmd::AdjustWidth:
        AdjustSelectedColWidths();
        return true;
    case gridcmd::GoTo:
        GoToDialog();
        return true;
    case gridcmd::SelectAll:
        ToggleSelectAll();
        return true;
    case gridcmd::SelectSamples:
    case gridcmd::SelectVariables:
        if (!m_bDlgMode)
            m_host.SendViewCommand(nId);
        return true;
    case gridcmd::Copy:
    case gridcmd::Delete:
    case gridcmd::Fill:
    case gridcmd::InsertSample:
    case gridcmd::InsertVariable:
    case gridcmd::InsertCatVar:
    case gridcmd::AppendCatVar:
    case gridcmd::ConvertToCatVar:
    case gridcmd::SplitCatVar:
    case gridcmd::FileProperties:
    case gridcmd::Layout:
    case gridcmd::Properties:
    case gridcmd::Cut:
    case gridcmd::Paste:
        m_host.RouteDocCommand(nId);
        return true;
    default:
        return false;
    }
}

// Fills the request from the cursor and passes the answer to GoToCell. Only nCol and nRow are read
// back, so a choice made by primary and secondary number must return through them.
void CGridController::GoToDialog()
{
    if (!Ready())
        return;
    SGoToRequest q;
    q.nCol = m_pR->GetCursorPos().x;
    q.nRow = m_pR->GetCursorPos().y;
    q.nNumCols = m_pR->GetNumCols();
    q.nNumRows = m_pR->GetNumRows();
    if (m_host.IsStdDoc() && m_host.Is3DDataSet()) {
        // Columns of an OV2 table and rows of an O2V table are primary x secondary vectors.
        q.bThreeWay = true;
        // The secondary number runs fastest and both count from 1: with S 4, column 10 has nPri =
        // 9 / 4 + 1 = 3 and nSec = 9 % 4 + 1 = 2. Secondary samples are looked at only if there
        // are no secondary variables.
        if (const int32_t S = m_host.GetNumSecVars(); S > 0) {
            q.nLayout = 1;
            q.nPri = (q.nCol - 1) / S + 1;
            q.nSec = (q.nCol - 1) % S + 1;
            q.nNumPri = q.nNumCols / S;
            q.nNumSec = S;
        } else if (const int32_t S2 = m_host.GetNumSecSams(); S2 > 0) {
            q.nLayout = 5;
            q.nPri = (q.nRow - 1) / S2 + 1;
            q.nSec = (q.nRow - 1) % S2 + 1;
            q.nNumPri = q.nNumRows / S2;
            q.nNumSec = S2;
        }
    }
    if (m_host.AskGoTo(q))
        GoToCell(q.nCol, q.nRow);
}

// Drops the selection and moves to the nearest existing cell, so column 99 of 10 becomes 10;
// std::clamp needs at least one column and one row. ShowCursor(false) must come before
// SetCursorPos, while GetCursorRect still gives the old place.
void CGridController::GoToCell(int32_t nCol, int32_t nRow)
{
    if (!Ready())
        return;
    ShowCursor(false);
    m_pR->SetCursorPos({std::clamp(nCol, 1, m_pR->GetNumCols()), std::clamp(nRow, 1, m_pR->GetNumRows())});
    m_pR->ClearSelection();
    InvalidateAll();
    m_host.SetModified(64);
    AfterSelectionChange();
    ShowCursor(true);
    if (!m_pR->IsCursorVisible(m_nClientW, m_nClientH, true))
        MakeCursorVisible();
    m_host.Update();
}

// Moves as GoToCell does, but keeps the selection and makes no SetModified call.
void CGridController::ShowCell(int32_t nCol, int32_t nRow)
{
    if (!Ready())
        return;
    ShowCursor(false);
    m_pR->SetCursorPos({std::clamp(nCol, 1, m_pR->GetNumCols()), std::clamp(nRow, 1, m_pR->GetNumRows())});
    AfterSelectionChange();
    ShowCursor(true);
    if (!m_pR->IsCursorVisible(m_nClientW, m_nClientH, true))
        MakeCursorVisible();
    m_host.Update();
}

// Setting the present mode again costs no repaint; otherwise only the row names are marked.
void CGridController::SetSamNameMode(int32_t nMode)
{
    if (!m_pR || m_pR->GetSamNameMode() == nMode)
        return;
    m_pR->SetSamNameMode(nMode);
    if (m_pR->GetNumRows() > 0)
        Invalidate(m_pR->RowNameRangeToClientRect(0, m_pR->GetNumRows()));
    m_host.Update();
}

void CGridController::ToggleShowPrefixes()
{
    if (!m_pR)
        return;
    m_pR->SetShowPrefixes(!m_pR->GetShowPrefixes());
    Invalidate({0, 0, m_nClientW, HH()});
    m_host.Update();
}

// Marks only the cell area, right of the row numbers and below the headers.
void CGridController::ToggleShowLevelIndices()
{
    if (!m_pR)
        return;
    m_pR->SetShowLevelIndices(!m_pR->GetShowLevelIndices());
    Invalidate({N() + W(), HH(), m_nClientW, m_nClientH});
    m_host.Update();
}

// The three-way selection is used only if the table is a CRaw3DData and the set is one of primary
// or secondary variables; a null pTable fails the cast and takes the plain path. A cursor outside
// the new selection is advanced afterwards.
void CGridController::SelectFromDialog(const CSet& rScreenSet, int32_t nMethod, const CRawData* pTable)
{
    if (!Ready())
        return;
    const auto* t3 = dynamic_cast<const CRaw3DData*>(pTable);
    if (t3 && (rScreenSet.IsPriVarSet() || rScreenSet.IsSecVarSet()))
        m_pR->SelectFromSet3D(rScreenSet, nMethod, t3->GetNumPriVars(), t3->GetNumSecVars());
    else
        m_pR->SelectFromSet(rScreenSet, nMethod);
    if (m_pR->SelectionExists() && !m_pR->IsCursorInSelection()) {
        ShowCursor(false);
        m_pR->AdvanceCursor(false);
        ShowCursor(true);
    }
    InvalidateAll();
    m_host.SetModified(64);
    AfterSelectionChange();
    m_host.Update();
}

// ---- the rules of the view commands ----------------------------------------------------------------

bool IsViewCommand(int32_t nId)
{
    // The same ids have a case in ViewCommandUi; a new view command needs an entry in both, or it
    // gets the default SCommandUi there.
    switch (nId) {
    case gridcmd::GoTo:
    case gridcmd::SelectSamples:
    case gridcmd::SelectVariables:
    case gridcmd::SelectAll:
    case gridcmd::AdjustWidth:
    case gridcmd::SampleNames:
    case gridcmd::PointNames:
    case gridcmd::XYNumbering:
    case gridcmd::LevelIndices:
    case gridcmd::StandardSequence:
    case gridcmd::ExperimentSequence:
        return true;
    default:
        return false;
    }
}

// Works out the state from the renderer and the table alone and changes nothing. g may be null,
// and then the commands that ask it are disabled. An unknown id gets the default SCommandUi.
SCommandUi ViewCommandUi(int32_t nId, const CGridRenderer& r, const SViewTableInfo& t)
{
    SCommandUi ui;
    const CGridData* g = r.GetGridData();
    switch (nId) {
    case gridcmd::GoTo:
        ui.bEnabled = true;
        break;
    case gridcmd::SelectSamples:
        ui.bEnabled = g && g->CanSelect(2) && !(t.bThreeWay && t.bO2V);
        break;
    case gridcmd::SelectVariables:
        ui.bEnabled = g && g->CanSelect(1);
        break;
    case gridcmd::SelectAll:
        ui.bEnabled = true;
        ui.sText = IsEverythingSelected(r) ? "UnSelect All\tCtrl+A" : "S&elect All\tCtrl+A";
        break;
    case gridcmd::AdjustWidth:
        ui.bEnabled = r.GetNumSelectedCols() > 0;
        break;
    case gridcmd::SampleNames:
        ui.bEnabled = t.bDesigned;
        // The mode checks 0 here and 1 for PointNames, so at most one of the two is marked.
        ui.bChecked = r.GetSamNameMode() == 0;
        break;
    case gridcmd::PointNames:
        ui.bEnabled = t.bDesigned;
        ui.bChecked = r.GetSamNameMode() == 1;
        break;
    case gridcmd::XYNumbering:
        ui.bEnabled = g && g->GetNumSubGrids() >= 2 && r.GetVarSequence() == vsStandard;
        ui.bChecked = r.GetShowPrefixes();
        break;
    case gridcmd::LevelIndices:
        ui.bEnabled = g && g->HasLevelledVars();
        ui.bChecked = r.GetShowLevelIndices();
        break;
    case gridcmd::StandardSequence:
        ui.bEnabled = t.bDesigned;
        ui.bChecked = r.GetSamSequence() == SEQ_STANDARD;
        break;
    case gridcmd::ExperimentSequence:
        ui.bEnabled = t.bDesigned;
        ui.bChecked = r.GetSamSequence() == SEQ_EXPERIMENT;
        break;
    default:
        break;
    }
    return ui;
}
