// The new-document services of the documents opened on another document's data: data viewers of
// an editor's table and interaction editors of a result viewer.

#include "appcore/AppCore.h"
#include "appcore/DataViewerDoc.h"
#include "base/Assert.h"
#include "datatable/Raw3DData.h"
#include "plotting/PlotTypes.h"

std::string DataViewerTitle(const std::string& sMotherTitle, int32_t nPlotType)
{
    return sMotherTitle + " - " + GetStrPlotType(nPlotType);
}

std::string InteractionTitle(const std::string& sMotherTitle)
{
    return sMotherTitle + " - Raw Data";
}

namespace {

/// Creates a document of the template and lets `attach` prepare it under `sTitle`; until the frame
/// is up the new document is the caller's, so a refusal or an exception takes it away again.
template <class Interface, class Attach>
CCoreDoc* OpenAttached(CKestMultiDocTemplate* pTemplate, const std::string& sTitle, const char* sTag,
                       Attach attach)
{
    CCoreDoc* pDoc = pTemplate->CreateDocument();
    if (!pDoc)
        return nullptr;
    auto* pNew = dynamic_cast<Interface*>(pDoc);
    try {
        if (!VCHECK(pNew != nullptr, sTag) || !attach(*pNew)) {
            pTemplate->CloseDocument(pDoc);
            return nullptr;
        }
        pTemplate->SetNewDocTitle(sTitle);
    } catch (...) {
        pTemplate->SetNewDocTitle({});
        pTemplate->CloseDocument(pDoc);
        throw;
    }
    return pTemplate->OpenDocumentFile(pDoc, {}, nullptr, true);
}

} // namespace

CCoreDoc* CAppCore::NewDataViewerDocument(CRawData* ApRawData, CCoreDoc* ApMotherDoc, const CSet& ArSelection,
                                          const CSet& ArScope, int32_t nPlotType)
{
    if (!VCHECK(ApRawData != nullptr, "CAppCore::NewDataViewerDocument-1") ||
        !VCHECK(ApMotherDoc != nullptr, "CAppCore::NewDataViewerDocument-2") ||
        !VCHECK(!ArSelection.IsEmpty(), "CAppCore::NewDataViewerDocument-3") ||
        !VCHECK(!ArScope.IsEmpty(), "CAppCore::NewDataViewerDocument-4"))
        return nullptr;
    SetFrameIconIdFromFileType(ApRawData->GetFileTypeCode());
    if (!VCHECK(m_pDatViewerDocTemplate != nullptr, "CAppCore::NewDataViewerDocument-5"))
        return nullptr;
    return OpenAttached<IDataViewerDoc>(
        m_pDatViewerDocTemplate, DataViewerTitle(ApMotherDoc->GetTitle(), nPlotType),
        "CAppCore::NewDataViewerDocument-6", [&](IDataViewerDoc& doc) {
            return doc.AttachToMother(ApMotherDoc, ApRawData, ArSelection, ArScope, nPlotType);
        });
}

CCoreDoc* CAppCore::New3DDataViewerDocument(CRaw3DData* ApRaw3DData, CCoreDoc* ApMotherDoc, int32_t AnPlaneNo,
                                            int32_t nPlotType)
{
    if (!VCHECK(ApRaw3DData != nullptr, "CAppCore::New3DDataViewerDocument-1") ||
        !VCHECK(ApMotherDoc != nullptr, "CAppCore::New3DDataViewerDocument-2") ||
        !VCHECK(AnPlaneNo >= 1, "CAppCore::New3DDataViewerDocument-3"))
        return nullptr;
    SetFrameIconIdFromFileType(ApRaw3DData->GetFileTypeCode());
    if (!VCHECK(m_pDatViewerDocTemplate != nullptr, "CAppCore::New3DDataViewerDocument-4"))
        return nullptr;
    return OpenAttached<IDataViewerDoc>(
        m_pDatViewerDocTemplate, DataViewerTitle(ApMotherDoc->GetTitle(), PT_MAT),
        "CAppCore::New3DDataViewerDocument-5", [&](IDataViewerDoc& doc) {
            return doc.AttachToMother3D(ApMotherDoc, ApRaw3DData, AnPlaneNo, nPlotType);
        });
}

CCoreDoc* CAppCore::NewInteractionEditorDocument(CCoreDoc* ApMotherDoc)
{
    if (!VCHECK(ApMotherDoc != nullptr, "CAppCore::NewInteractionEditorDocument-1"))
        return nullptr;
    SetFrameIconId(FileTypeIconId(1000));
    if (!VCHECK(m_pIntEditorDocTemplate != nullptr, "CAppCore::NewInteractionEditorDocument-2"))
        return nullptr;
    IInteractionDoc* pNew = nullptr;
    CCoreDoc* pOpened =
        OpenAttached<IInteractionDoc>(m_pIntEditorDocTemplate, InteractionTitle(ApMotherDoc->GetTitle()),
                                      "CAppCore::NewInteractionEditorDocument-3", [&](IInteractionDoc& doc) {
                                          pNew = &doc;
                                          return doc.AttachToViewer(ApMotherDoc);
                                      });
    if (pOpened && pNew)
        pNew->RefreshViews();
    return pOpened;
}
