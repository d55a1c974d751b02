#include "appcore/AppCore.h"
#include "appcore/QuickStatsDoc.h"
#include "base/Assert.h"

std::string QuickStatsTitle(const std::string& sMotherTitle, bool bVarStats)
{
    return sMotherTitle + (bVarStats ? " - Variable Statistics" : " - Sample Statistics");
}

CCoreDoc* CAppCore::NewQuickStatsEditorDocument(CCoreDoc* ApMotherDoc, bool bVarStats, const CSet& ArScope)
{
    if (!VCHECK(ApMotherDoc != nullptr, "CAppCore::NewQuickStatsEditorDocument-1"))
        return nullptr;
    SetFrameIconId(FileTypeIconId(1000));
    CKestMultiDocTemplate* pTemplate = m_pQuickStatsEditorDocTemplate;
    if (!VCHECK(pTemplate != nullptr, "CAppCore::NewQuickStatsEditorDocument-2"))
        return nullptr;
    CCoreDoc* pDoc = pTemplate->CreateDocument();
    if (!pDoc)
        return nullptr;
    auto* pStats = dynamic_cast<IQuickStatsDoc*>(pDoc);
    // Until the frame is up the new document is ours: any failure takes it away again.
    try {
        if (!VCHECK(pStats != nullptr, "CAppCore::NewQuickStatsEditorDocument-3") ||
            !pStats->AttachToMother(ApMotherDoc, bVarStats, ArScope)) {
            pTemplate->CloseDocument(pDoc);
            return nullptr;
        }
        pTemplate->SetNewDocTitle(QuickStatsTitle(ApMotherDoc->GetTitle(), bVarStats));
        pStats->RebuildStatsTable();
    } catch (...) {
        pTemplate->SetNewDocTitle({});
        pTemplate->CloseDocument(pDoc);
        throw;
    }
    CCoreDoc* pOpened = pTemplate->OpenDocumentFile(pDoc, {}, nullptr, true);
    if (pOpened)
        pStats->RefreshViews();
    return pOpened;
}
