/*
 * Shows the X matrix of an analysis result, and its Y matrix if there is one, in a read-only grid
 * that follows the result viewer it came from. AttachToViewer gets the result and the link from
 * the viewer, lets CreateGridData build the grid and only then connects the link. From there on
 * the link handler turns notifications from other handlers into updates of the document's views
 * and title. The document keeps a plain pointer to the result and does not delete it.
 */
#include "editing/IntEditorDoc.h"

#include "base/Assert.h"
#include "grid/GridData.h"
#include "matrix/MatrixInfo.h"
#include "numeric/Msg.h"
#include "results/ResData.h"

namespace {

/// A view of the result's matrix nId kept in memory, with one record per column and row; null
/// when the result has no such matrix. `bFits` is false when the records do not match its size.
std::unique_ptr<CMatrixInfo> ResultMatrix(CResData& res, int32_t nId, bool& bFits)
{
    // Stays true when the matrix is absent, which lets the caller tell a missing matrix from a
    // mismatched one.
    bFits = true;
    std::unique_ptr<CMatrixInfo> pMI = res.CreateMatrixInfo(nId, true);
    CMatrix* m = pMI ? pMI->GetMatrixPtr() : nullptr;
    if (!m)
        return nullptr;
    // The grid reads each column's cells through its record: the records must be exactly the
    // matrix's columns and rows.
    bFits = pMI->HasColProps() && pMI->HasRowProps() &&
            static_cast<int64_t>(pMI->GetColProps()->size()) == m->GetWidth() &&
            static_cast<int64_t>(pMI->GetRowProps()->size()) == m->GetHeight() && m->GetDepth() <= 1;
    if (bFits && m->GetDataStorage() != MDS_MEMORY)
        m->SetDataStorage(MDS_MEMORY);
    // Also returned when bFits is false, so the caller has to test both.
    return pMI;
}

} // namespace

CIntEditorDoc::CIntEditorDoc()
{
    auto handler = std::make_unique<CIntEditorDocLinkHandler>();
    // Kept because the move below empties handler, and Initialize runs only after the document has
    // taken it over.
    CIntEditorDocLinkHandler* p = handler.get();
    SetDocLinkHandler(std::move(handler));
    p->Initialize(DOCID_INT_EDITOR, this);
    SetFileTypeCode(1000);
    m_bIsReadOnly = true;
}

CIntEditorDoc::~CIntEditorDoc()
{
    // Links first, then the grid over the result's matrices.
    m_pDocLinkHandler.reset();
    m_pGridData.reset();
}

bool CIntEditorDoc::CreateGridData(CResData* ApResData)
{
    if (!VCHECK(ApResData != nullptr, "CIntEditorDoc::CreateGridData-1") ||
        !VCHECK(m_pGridData == nullptr, "CIntEditorDoc::CreateGridData-2"))
        return false;
    bool bFitsX = true, bFitsY = true;
    std::unique_ptr<CMatrixInfo> pX = ResultMatrix(*ApResData, 1, bFitsX);
    // Y is looked up only when X is usable. Otherwise bFitsY keeps its true, and the message below
    // blames X alone.
    std::unique_ptr<CMatrixInfo> pY = pX && bFitsX ? ResultMatrix(*ApResData, 2, bFitsY) : nullptr;
    // A null pY is no failure: the grid then shows X only.
    if (!pX || !bFitsX || !bFitsY) {
        if (!pX)
            InformationMsg("The result holds no data to show");
        else
            InformationMsg("The result's %s data do not match their properties", bFitsX ? "Y" : "X");
        return false;
    }
    // Built in a local, so m_pGridData stays null until the grid is complete.
    auto grid = std::make_unique<CGridData>(4, 1);
    grid->Initialize();
    grid->AddSubGrid(std::move(pX), "X");
    if (pY)
        grid->AddSubGrid(std::move(pY), "Y");
    grid->SetModifyBits(MODIFY_INTERACTION);
    // Runs once both parts are in the grid.
    grid->UpdateDataPointers();
    m_pGridData = std::move(grid);
    m_pResData = ApResData;
    // Filling the grid does not count as an edit.
    ClearModified();
    return true;
}

CCoreDoc* CIntEditorDoc::GetMotherDoc() const
{
    const CDocLinkHandler* h = GetDocLinkHandler();
    return h && h->GetMother() ? h->GetMother()->GetDocument() : nullptr;
}

std::vector<std::string> CIntEditorDoc::GetFilePropsLines() const
{
    const int64_t nSams = m_pGridData ? m_pGridData->GetNumRows() : 0;
    const int64_t nVars = m_pGridData ? m_pGridData->GetNumCols() : 0;
    return {"Number of Samples:\t\t" + std::to_string(nSams),
            "Number of Variables:\t" + std::to_string(nVars)};
}

bool CIntEditorDoc::AttachToViewer(CCoreDoc* pMotherDoc)
{
    // The cast gives null for a null document or one that is no result viewer, and the check below
    // then fails.
    auto* pViewer = dynamic_cast<IResultViewerDoc*>(pMotherDoc);
    CDocLinkHandler* pMotherLink = pViewer ? pViewer->GetViewerLinkHandler() : nullptr;
    CResData* pResult = pViewer ? pViewer->GetViewerResult() : nullptr;
    if (!VCHECK(pMotherLink != nullptr && pResult != nullptr, "CIntEditorDoc::AttachToViewer-1") ||
        !CreateGridData(pResult))
        return false;
    // Connected last, so a failed attach leaves no link behind.
    GetDocLinkHandler()->ConnectMother(pMotherLink);
    return true;
}

// ---- the link handler -------------------------------------------------------------------------------

void CIntEditorDocLinkHandler::NOTIFY_NewViewFlags(CDocLinkHandler* pSender, bool bVariables, bool bSamples)
{
    CEditorDocLinkHandler::NOTIFY_NewViewFlags(pSender, bVariables, bSamples);
    CEditorDoc* doc = GetEditorDoc();
    // A notification this handler sent itself needs no second update here.
    if (pSender == this || !doc || !doc->GetGridData())
        return;
    // The codes do not add up: variables alone give 1, samples alone 2, but both together 4, not
    // 3.
    doc->GetGridData()->SetSelectAxes(bVariables && bSamples ? 4 : bVariables ? 1 : bSamples ? 2 : 0);
    doc->UpdateAllViews(nullptr, HINT_ALL);
}

void CIntEditorDocLinkHandler::NOTIFY_NewSelection(CDocLinkHandler* pSender, const CSet& rSelection)
{
    CEditorDocLinkHandler::NOTIFY_NewSelection(pSender, rSelection);
    if (CEditorDoc* doc = GetEditorDoc(); doc && pSender != this)
        doc->UpdateAllViews(nullptr, HINT_SELECT_SET, &rSelection);
}

void CIntEditorDocLinkHandler::NOTIFY_NewTitle(CDocLinkHandler* pSender, const std::string& sTitle)
{
    // The title is made from the mother's present title; sTitle only goes on to the base class. If
    // the mother is missing, the return below skips that base call too.
    if (CEditorDoc* doc = GetEditorDoc(); doc && pSender != this) {
        if (!VCHECK(GetMother() != nullptr && GetMother()->GetDocument() != nullptr,
                    "CIntEditorDocLinkHandler::NOTIFY_NewTitle-1"))
            return;
        doc->SetTitle(CIntEditorDoc::MakeTitle(GetMother()->GetDocument()->GetTitle()));
        doc->OnTitleChanged();
    }
    CEditorDocLinkHandler::NOTIFY_NewTitle(pSender, sTitle);
}
