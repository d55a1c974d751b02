/*
 * Links editor documents to the documents that depend on them. A detached mother or a foreign
 * selection is turned into view updates, and the first data viewer on a three-way table takes the
 * structure bit out of the grid's mask. The full mask is saved until the last viewer leaves.
 */
#include "editing/EditorDocLinkHandler.h"

#include "editing/EditorDoc.h"
#include "grid/GridData.h"

CEditorDoc* CEditorDocLinkHandler::GetEditorDoc() const
{
    return dynamic_cast<CEditorDoc*>(GetDocument());
}

CGridData* CEditorDocLinkHandler::GetGridData() const
{
    CEditorDoc* doc = GetEditorDoc();
    return doc ? doc->GetGridData() : nullptr;
}

void CEditorDocLinkHandler::OnMotherDetached()
{
    if (CGridData* g = GetGridData())
        g->SetSelectAxes(4);
    if (CEditorDoc* doc = GetEditorDoc())
        doc->UpdateAllViews(nullptr, HINT_ALL);
    if (!IsBusy())
        NOTIFY_NewViewFlags(this, true, true);
}

void CStdEditorDocLinkHandler::NOTIFY_NewSelection(CDocLinkHandler* pSender, const CSet& rSelection)
{
    if (pSender != this)
        if (CEditorDoc* doc = GetEditorDoc())
            doc->UpdateAllViews(nullptr, HINT_SELECT_SET, &rSelection);
    CEditorDocLinkHandler::NOTIFY_NewSelection(pSender, rSelection);
}

void CStdEditorDocLinkHandler::OnDependencyAdded(CDocLinkHandler* pDependency)
{
    CEditorDoc* doc = GetEditorDoc();
    CGridData* g = GetGridData();
    if (!doc || !g || !pDependency || !doc->Is3DDataSet() || pDependency->GetDocId() != DOCID_DATA_VIEWER)
        return;
    // A second viewer must not save again: the mask is already reduced, and the structure bit
    // would be lost for good.
    if (m_bModifyLocked)
        return;
    m_nSavedModifyBits = g->GetModifyBits();
    g->SetModifyBits(m_nSavedModifyBits & ~uint32_t(MODIFY_STRUCTURE));
    m_bModifyLocked = true;
}

void CStdEditorDocLinkHandler::OnDependencyRemoved(CDocLinkHandler* /*pDependency*/)
{
    CGridData* g = GetGridData();
    if (!m_bModifyLocked || HasDependency(DOCID_DATA_VIEWER))
        return;
    // Takes back just the structure bit, so other bits changed during the lock keep their present
    // state.
    if (g)
        g->SetModifyBits(g->GetModifyBits() | (m_nSavedModifyBits & MODIFY_STRUCTURE));
    m_bModifyLocked = false;
}

void CStdEditorDocLinkHandler::OnModifyBitsChanged(uint32_t nMask)
{
    if (!m_bModifyLocked)
        return;
    // A new mask replaces the saved one whole, so the later unlock follows the new permission.
    m_nSavedModifyBits = nMask;
    if (CGridData* g = GetGridData())
        g->SetModifyBits(nMask & ~uint32_t(MODIFY_STRUCTURE));
}
