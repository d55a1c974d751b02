/*
 * Runs Copy, Paste and Replace for an editor document and handles both ends of a drag of grid
 * vectors. Changes to the table go to the document as tasks, so this code holds the checks, the
 * positions and the follow-up rather than the edit itself. The two ends of a drag talk through the
 * one record of GridDragState(): DragSelectionOut fills in the source and runs the loop,
 * CEditorDropTarget reads it and Drop writes back where and how the data landed. DragSelectionOut
 * then uses that answer to delete the moved vectors and place the cursor. A target takes DragOver
 * and Drop only after a DragEnter that succeeded.
 */
#include "editing/ClipCommands.h"

#include "appcore/DocLinkHandler.h"
#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "base/Hourglass.h"
#include "datatable/Raw3DData.h"
#include "editing/ClipTasks.h"
#include "editing/EditorTask.h"
#include "editing/StdEditorDoc.h"
#include "grid/EditorSnapshot.h"
#include "grid/GridController.h"
#include "impexp/ImpExpHandler.h"
#include "numeric/Msg.h"

namespace {

/// The renderer the commands work with: the data-table document's (its own while it has no
/// view), else the current view's.
CGridRenderer* RendererOf(CEditorDoc& doc)
{
    // A data-table document answers here even with a null renderer; it never falls through to the
    // current view.
    if (auto* s = dynamic_cast<CStdEditorDoc*>(&doc))
        return s->GetCoreRenderer();
    if (IGridRenderer* r = doc.GetCurrentGridRenderer())
        return r->GetCoreRenderer();
    return nullptr;
}

} // namespace

// ---- availability -----------------------------------------------------------------------------------

SEditorClipState EditorClipState(CEditorDoc& doc)
{
    SEditorClipState s;
    s.bView = doc.GetCurrentView() != nullptr;
    s.bUnlocked = doc.IsUnlocked();
    // Without grid data the mask is 0, which disables Paste and Replace.
    s.nAllowed = doc.GetGridData() ? doc.GetGridData()->GetModifyBits() : 0;
    CGridRenderer* r = RendererOf(doc);
    s.bSelection = r && r->SelectionExists();
    // The lock is asked for only when the grid has a cell. With no renderer, or no columns or
    // rows, the flag ends up false and Paste and Replace are disabled.
    s.bCursorCellFree = r && r->GetNumCols() > 0 && r->GetNumRows() > 0 && !r->IsCursorCellLocked();
    return s;
}

bool IsEditorClipCommand(int32_t nId)
{
    return nId == ID_EDIT_COPY || nId == ID_EDIT_PASTE || nId == ID_EDIT_REPLACE;
}

bool IsEditorClipCommandEnabled(int32_t nId, const SEditorClipState& s)
{
    switch (nId) {
    case ID_EDIT_COPY:
        return s.bView && s.bSelection;
    case ID_EDIT_PASTE:
    case ID_EDIT_REPLACE:
        // Values that may not change cannot be pasted or replaced, whatever the cursor cell says.
        return s.bUnlocked && s.bCursorCellFree && (s.nAllowed & MODIFY_VALUES) != 0;
    default:
        return false;
    }
}

// ---- the commands -----------------------------------------------------------------------------------

bool OnEditCopy(CEditorDoc& doc)
{
    // Nothing selected returns false silently; a failure is reported and also returns false, so no
    // exception leaves the command.
    try {
        CGridRenderer* r = RendererOf(doc);
        if (!r || !r->SelectionExists())
            return false;
        CSetList sets = CreateClipboardSetInfo(*r, doc.GetVarSets(), doc.GetSamSets());
        // A plain false is turned into an exception so that it reaches the same report as a
        // failure that throws.
        if (!CopySelectionToClipboard(*r, doc.GetIdentityText(), doc.GetInstrumentInfo(), sets))
            throw CMemoryException();
        return true;
    } catch (...) {
        ReportCaughtException("Unable to copy selected vectors", std::current_exception());
    }
    return false;
}

void OnEditPaste(CStdEditorDoc& doc)
{
    try {
        CGridRenderer* r = doc.GetCoreRenderer();
        if (!VCHECK(r != nullptr, "CStdEditorDoc::OnEditPaste-2"))
            return;
        // The task is given the grid size as it is before the paste.
        doc.SubmitTask(std::make_unique<CTrans3DEditPasteTask>(r->GetNumCols(), r->GetNumRows()),
                       "Unable to paste");
    } catch (...) {
        ReportCaughtException("Unable to paste", std::current_exception());
    }
}

void OnEditReplace(CStdEditorDoc& doc)
{
    try {
        CGridRenderer* r = doc.GetCoreRenderer();
        if (!VCHECK(r != nullptr, "CStdEditorDoc::OnEditReplace-1"))
            return;
        doc.SubmitTask(std::make_unique<CTrans3DEditReplaceTask>(r->GetNumCols(), r->GetNumRows()),
                       "Unable to Replace");
    } catch (...) {
        ReportCaughtException("Unable to Replace", std::current_exception());
    }
}

// True means the id was handled here, not that the command succeeded: the result of OnEditCopy is
// dropped. Paste and Replace answer false for a document that is not a CStdEditorDoc.
bool OnEditorClipCommand(CEditorDoc& doc, int32_t nId)
{
    auto* s = dynamic_cast<CStdEditorDoc*>(&doc);
    switch (nId) {
    case ID_EDIT_COPY:
        OnEditCopy(doc);
        return true;
    case ID_EDIT_PASTE:
        if (s)
            OnEditPaste(*s);
        return s != nullptr;
    case ID_EDIT_REPLACE:
        if (s)
            OnEditReplace(*s);
        return s != nullptr;
    default:
        return false;
    }
}

// ---- the drop side ----------------------------------------------------------------------------------

bool CEditorDropTarget::Accepts() const
{
    // DragEnter, DragOver and Drop each ask this again, so a document that gets locked during a
    // drag stops taking it.
    return m_pDoc && m_pDoc->IsUnlocked() && m_pDoc->GetGridData() &&
           m_pDoc->GetGridData()->CanModify(MODIFY_VALUES | MODIFY_STRUCTURE);
}

int32_t CEditorDropTarget::DragEnter(const COleDataObject* pData, bool bCtrl, int32_t x, int32_t y)
{
    // Cleared before the first check, so a refused entry leaves neither an old frame nor a flag
    // that would let DragOver or Drop go on.
    m_bEntered = false;
    m_place.reset();
    if (!Accepts())
        return DROPEFFECT_NONE;
    SGridDragState& st = GridDragState();
    st.pDropTargetGridData = m_pDoc->GetGridData();
    // Same grid means the same data object. Accepts has made sure the target's pointer is not
    // null, so two null pointers cannot match here.
    st.bDropOnSource = st.pDropTargetGridData == st.pDragSourceGridData;
    m_bSizeKnown = false;
    // One cell stands in when there is neither a captured snapshot nor readable data; the drag is
    // still accepted and Drop measures the real size.
    m_size = {1, 1};
    if (st.pDragSource && st.pDragSource->GetSnapshot().IsCaptured()) {
        // An editor drag: the size is the snapshot's, without rendering it.
        m_size = {st.pDragSource->GetSnapshot().GetNumCols(), st.pDragSource->GetSnapshot().GetNumRows()};
        m_bSizeKnown = true;
    } else if (pData) {
        int nCursor = -1;
        std::unique_ptr<plat::CFile> f;
        CSize size;
        // Readable data that no paste handler knows refuses the whole entry: m_bEntered stays
        // false, so later moves offer nothing.
        if (!FindClipboardHandler(pData, g_apPasteHandlers, &nCursor, &f, &size))
            return DROPEFFECT_NONE;
        m_size = size;
        m_bSizeKnown = true;
    }
    m_bEntered = true;
    return DragOver(bCtrl, x, y);
}

int32_t CEditorDropTarget::DragOver(bool bCtrl, int32_t x, int32_t y)
{
    if (!m_bEntered || !Accepts()) {
        m_place.reset();
        return DROPEFFECT_NONE;
    }
    const SGridDragState& st = GridDragState();
    // Found anew at each move. A spot without a place offers no effect but leaves the drag
    // entered, so moving on can bring the frame back.
    m_place = FindDropPlace(m_c, x, y, m_size, st.bDropOnSource, st.bDragColVectors);
    if (!m_place)
        return DROPEFFECT_NONE;
    return bCtrl ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

void CEditorDropTarget::DragLeave()
{
    m_place.reset();
    m_bEntered = false;
    // Just the target's fields are cleared. The source's fields must survive, because the drag
    // goes on and may enter this or another grid.
    SGridDragState& st = GridDragState();
    st.pDropTargetGridData = nullptr;
    st.bDropOnSource = false;
}

bool CEditorDropTarget::Drop(const COleDataObject& data, int32_t nEffect, int32_t x, int32_t y)
{
    // DragLeave clears the flag, so it is saved first. It clears bDropOnSource too, which is why
    // that is worked out again below.
    const bool bEntered = m_bEntered;
    DragLeave();
    if (nEffect == DROPEFFECT_NONE || !bEntered || !Accepts())
        return false;
    SGridDragState& st = GridDragState();
    st.bDropOnSource = m_pDoc->GetGridData() == st.pDragSourceGridData;
    // The data can be read now: the place is found again with their real size.
    int nCursor = -1;
    std::unique_ptr<plat::CFile> f;
    CSize size;
    if (!FindClipboardHandler(&data, g_apPasteHandlers, &nCursor, &f, &size))
        return false;
    // The search was needed only for the size; the file it opened is released before the task gets
    // the data.
    f.reset();
    const std::optional<SDropPlace> place =
        FindDropPlace(m_c, x, y, size, st.bDropOnSource, st.bDragColVectors);
    if (!place)
        return false;
    // Left for DragSelectionOut, which reads them once the loop returns. The position counts from
    // 0, while the grid's columns and rows count from 1.
    st.dropPos = place->pos;
    st.nDropMode = place->nMode;
    CGridRenderer* r = m_pDoc->GetCoreRenderer();
    if (!r)
        return false;
    auto task = std::make_unique<CTrans3DEditDropTask>(r->GetNumCols(), r->GetNumRows(), &data, place->nMode,
                                                       place->pos, st.bDropOnSource);
    // Ownership moves to the document with SubmitTask, so a plain pointer is kept for the result
    // and read only after the submit succeeded.
    CTrans3DEditDropTask* pTask = task.get();
    if (!m_pDoc->SubmitTask(std::move(task), "Unable to drop"))
        return false;
    const SClipImportResult res = pTask->GetResult();
    st.pDropTask = pTask;
    st.bDropInserted = res.bInserted;
    st.nDropOrientation = res.nOrientation;
    // The number of vectors along the insert direction: a block 3 wide and 5 high gives 3 as
    // columns (1) and 5 as rows (2). DragSelectionOut shifts the source numbers by it.
    st.nDropCount = res.nOrientation == 1 ? res.size.cx : res.nOrientation == 2 ? res.size.cy : 0;
    r = m_c.GetGridRenderer();
    // For a drop into the source grid the cursor is left to DragSelectionOut, since a move still
    // has vectors to delete there.
    if (!st.bDropOnSource && r && r->GetNumCols() > 0 && r->GetNumRows() > 0) {
        const SEditorDefaults defs = m_c.GetDefaults();
        if (defs.bAutoAdjustColumns) {
            const bool bCols = res.nOrientation == 1 || place->nMode != DROP_CELLS;
            // Position 4 with 3 columns dropped gives columns 5 to 7, cut to the grid's width.
            // When bCols is false the whole width is adjusted.
            const int32_t c1 = bCols ? std::min(place->pos.x + 1, r->GetNumCols()) : 1;
            const int32_t c2 =
                bCols ? std::min(place->pos.x + res.size.cx, r->GetNumCols()) : r->GetNumCols();
            m_c.AdjustColWidths(CSet(c1, std::max(c1, c2)), false);
        }
        r->ClearSelection();
        r->SetCursorPos(
            {std::min(place->pos.x + 1, r->GetNumCols()), std::min(place->pos.y + 1, r->GetNumRows())});
    }
    m_c.UpdateRowNoWidth(true);
    m_c.UpdateScrollBars();
    // After a drop into the source grid, DragSelectionOut notifies the link itself, once the
    // deletion of a move is over.
    if (!st.bDropOnSource) {
        CDocLinkHandler* link = m_pDoc->GetDocLinkHandler();
        if (res.bInserted) {
            m_pDoc->SetModified(MODIFY_NAMES | MODIFY_STRUCTURE);
            if (link && m_pDoc->GetRawData())
                link->NOTIFY_NewSize(link, m_pDoc->GetRawData()->GetNumVar(),
                                     m_pDoc->GetRawData()->GetNumSam());
        } else {
            m_pDoc->SetModified(MODIFY_NAMES | MODIFY_VALUES);
            if (link)
                link->NOTIFY_DataChanged(link);
        }
    }
    return true;
}

// ---- the drag source --------------------------------------------------------------------------------

SMoveRefusals MoveRefusals(const CGridRenderer& r)
{
    SMoveRefusals why;
    const CGridData* g = r.GetGridData();
    std::unique_ptr<CSet> s = r.GetSelectionSet();
    // No grid data or nothing selected reports no reason at all.
    if (!g || !s || s->IsEmpty())
        return why;
    const bool bCols = r.GetNumSelectedCols() > 0;
    why.bAllSelected =
        bCols ? r.GetNumSelectedCols() >= r.GetNumCols() : r.GetNumSelectedRows() >= r.GetNumRows();
    const int32_t n = s->GetSize();
    // Overlap is found by subtraction: selection {2, 3, 5} less locked {5, 9} leaves 2 of 3
    // vectors, so a locked one was selected. A null set means no overlap. The design test works
    // the same way.
    if (std::unique_ptr<CSet> locked = bCols ? g->GetLockedVarSet() : g->GetLockedSamSet())
        why.bLocked = (*s - *locked).GetSize() < n;
    if (std::unique_ptr<CSet> design = bCols ? g->GetDesignVarSet() : g->GetDesignSamSet())
        why.bDesign = (*s - *design).GetSize() < n;
    return why;
}

int32_t CheckDragEffect(CEditorDoc& doc, const SMoveRefusals& why, bool bColumns, int32_t nEffect)
{
    // Only a move can be refused; copy and none pass through unchanged.
    if (nEffect != DROPEFFECT_MOVE)
        return nEffect;
    const char* sMsg = nullptr;
    const CGridData* g = doc.GetGridData();
    const CRawData* t = doc.GetRawData();
    const auto* t3 = t && t->Is3DDataSet() ? dynamic_cast<const CRaw3DData*>(t) : nullptr;
    // The first reason that holds picks the message, so the user sees one even when several apply.
    if (why.bAllSelected)
        sMsg = "You can't move all vectors out from the source document.\n\nCopying was performed";
    else if (why.bDesign)
        sMsg =
            "Some of your selected vectors contained design information.\nSuch selections can't be moved out "
            "from the source document.\n\nCopying was performed";
    else if (why.bLocked)
        sMsg = "Some of your selected vectors contained locked cells.\nSuch selections can't be moved out "
               "from the "
               "source document.\n\nCopying was performed";
    else if (!g || !g->CanModify(MODIFY_STRUCTURE) || !dynamic_cast<CStdEditorDoc*>(&doc))
        sMsg =
            "Moving vectors out from this type of source document is not allowed.\n\nCopying was performed";
    else if (t3 && bColumns && t3->IsOV2DataLayout())
        sMsg = "Moving column vectors out from a 3-D data table with OV\u00b2 layout is not "
               "allowed.\n\nCopying was "
               "performed";
    else if (t3 && !bColumns && t3->IsO2VDataLayout())
        sMsg = "Moving row vectors out from a 3-D data table with O\u00b2V layout is not allowed.\n\nCopying "
               "was "
               "performed";
    if (!sMsg)
        return DROPEFFECT_MOVE;
    // By now the drop has taken place, so turning the move into a copy merely means that the
    // source vectors are not deleted.
    InformationMsg("%s", sMsg);
    return DROPEFFECT_COPY;
}

bool DragSelectionOut(CEditorDoc& doc, CGridRenderer& r, const DragLoop& loop)
{
    std::unique_ptr<CSet> sel = r.GetSelectionSet();
    if (!sel || sel->IsEmpty() || !loop)
        return false;
    // These are the vector numbers from before the drop; the later steps need them after the grid
    // and its selection may have changed.
    const CSet S = *sel;
    const bool bCols = r.GetNumSelectedCols() > 0;
    // Must be taken before the loop. If all 4 of 4 columns are dropped into their own grid it has
    // 8, and the test for all selected would no longer hold.
    const SMoveRefusals why = MoveRefusals(r);
    std::shared_ptr<CEditorDataSource> src;
    try {
        CSetList sets = CreateClipboardSetInfo(r, doc.GetVarSets(), doc.GetSamSets());
        // A drag carries its own data: the user's clipboard stays as it is.
        src = CreateSelectionDataSource(r, doc.GetIdentityText(), doc.GetInstrumentInfo(), sets);
    } catch (...) {
        ReportCaughtException("Unable to copy selected vectors", std::current_exception());
        return false;
    }
    if (!src)
        return false;
    SGridDragState& st = GridDragState();
    // Wipes what an earlier drag left. The source fields must be set before the loop, because the
    // target's DragEnter and DragOver read them while it runs.
    st = SGridDragState{};
    st.pDragSourceGridData = doc.GetGridData();
    st.bDragColVectors = bCols;
    st.pDragSource = src;
    int32_t nEffect = DROPEFFECT_NONE;
    try {
        nEffect = loop(src);
    } catch (...) {
        // The record holds the data source and a pointer to the grid data, so it is emptied before
        // the exception goes on to the caller.
        st = SGridDragState{};
        throw;
    }
    // The drop's answer is copied out and the shared record emptied at once, so no later return
    // can leave it filled.
    const SGridDragState after = st;
    st = SGridDragState{};
    if (nEffect == DROPEFFECT_NONE)
        return false;
    nEffect = CheckDragEffect(doc, why, bCols, nEffect);
    auto* sdoc = dynamic_cast<CStdEditorDoc*>(&doc);

    // The dragged vectors' data numbers after a drop into their own grid.
    CSet moved;
    const int32_t nInsertAt = bCols ? after.dropPos.x + 1 : after.dropPos.y + 1;
    // Numbers change only if the drop inserted vectors of the dragged kind into this same grid; a
    // drop over existing cells or into another grid leaves them alone.
    const bool bShift =
        after.bDropOnSource && after.bDropInserted && after.nDropOrientation == (bCols ? 1 : 2);
    SETPOS pos = S.GetHeadPosition();
    // Columns 2 and 6 dropped at position 4 are inserted as 5 and 6: 2 stays 2, 6 becomes 8, and
    // the originals to delete are {2, 8}.
    for (int32_t m = S.GetNext(pos); m > 0; m = S.GetNext(pos))
        moved += bShift && m >= nInsertAt ? m + after.nDropCount : m;
    if (nEffect == DROPEFFECT_MOVE && sdoc) {
        CEditorTaskManager* tm = sdoc->GetTaskManager();
        // The drop task must still be the last one done before the deletion can join its undo
        // step. The comparison also vouches for the pointer before the cast below uses it.
        const bool bSameStep = after.bDropOnSource && tm && tm->GetNumDone() > 0 &&
                               tm->GetTask(tm->GetNumDone() - 1) == after.pDropTask;
        bool bDone = false;
        if (bSameStep) {
            try {
                auto* t = static_cast<CTrans3DEditDropTask*>(after.pDropTask);
                t->AppendMoveDelete(sdoc, moved, bCols);
                t->UpdateViews(sdoc);
                bDone = true;
            } catch (...) {
                ReportCaughtException("Unable to move selected vectors", std::current_exception());
            }
        } else {
            // After a drop elsewhere, or when the drop is not the last task, the deletion becomes
            // a task of its own with the current grid size.
            CGridRenderer* cr = sdoc->GetCoreRenderer();
            const int32_t nC = cr ? cr->GetNumCols() : 0, nR = cr ? cr->GetNumRows() : 0;
            std::unique_ptr<CEditorTask> task;
            if (bCols)
                task = std::make_unique<CTrans3DDeleteVarsTask>(nC, nR, moved);
            else
                task = std::make_unique<CTrans3DDeleteSamsTask>(nC, nR, moved);
            bDone = sdoc->SubmitTask(std::move(task), "Unable to move selected vectors");
        }
        // The document is marked and the new size announced only if the deletion went through.
        if (bDone) {
            sdoc->SetModified(MODIFY_STRUCTURE);
            if (CDocLinkHandler* link = sdoc->GetDocLinkHandler(); link && sdoc->GetRawData())
                link->NOTIFY_NewSize(link, sdoc->GetRawData()->GetNumVar(), sdoc->GetRawData()->GetNumSam());
        }
    }
    if (after.bDropOnSource) {
        CGridRenderer* cr = sdoc ? sdoc->GetCoreRenderer() : &r;
        // std::clamp needs its upper bound to be no less than 1, so an empty grid is skipped.
        if (cr && cr->GetNumCols() > 0 && cr->GetNumRows() > 0) {
            int32_t x = after.dropPos.x + 1, y = after.dropPos.y + 1;
            if (nEffect == DROPEFFECT_MOVE) {
                // The moved vectors sit where the drop put them, less those that left before it.
                int32_t nBefore = 0;
                // With columns 2 and 6 dropped at position 4 the copies start at 5; column 2 lay
                // at or before the edge and is gone, so the cursor goes to 4.
                const int32_t nEdge = bCols ? after.dropPos.x : after.dropPos.y;
                SETPOS p = S.GetHeadPosition();
                for (int32_t m = S.GetNext(p); m > 0 && m <= nEdge; m = S.GetNext(p))
                    ++nBefore;
                (bCols ? x : y) -= nBefore;
            }
            cr->ClearSelection();
            cr->SetCursorPos({std::clamp(x, 1, cr->GetNumCols()), std::clamp(y, 1, cr->GetNumRows())});
        }
        // Sent for copies as well as moves, since Drop stays silent when the target is the source
        // grid.
        if (CDocLinkHandler* link = doc.GetDocLinkHandler())
            link->NOTIFY_DataChanged(link);
    }
    return true;
}
