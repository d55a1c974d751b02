/*
 * Turns dropped data into a new table document. The paste handlers are first asked whether one of
 * them can read the data, and only then is a document created and filled through an import target.
 * Handlers are tried in turn until one delivers a table with rows and columns. The unfinished
 * document is closed on failure, on cancel and on an exception, and it is opened in a window only
 * after a successful import.
 */
#include "editing/ShellDrop.h"

#include "appcore/AppCore.h"
#include "base/Assert.h"
#include "base/Exceptions.h"
#include "datatable/RawData.h"
#include "editing/EditorImpInterface.h"
#include "editing/StdEditorDoc.h"
#include "grid/GridDragDrop.h"
#include "impexp/Clipboard.h"
#include "impexp/ImpExpHandler.h"
#include "impexp/ImportInterface.h"

bool CanDropAsNewTable(const COleDataObject& data)
{
    for (CImpExpHandler* const* h = g_apPasteHandlers; *h; ++h) {
        try {
            if ((*h)->CanPaste(&data, nullptr))
                return true;
        } catch (...) {
        }
    }
    return false;
}

int32_t ShellDropEffect(bool bAlt, bool bCtrl)
{
    // Alt with Ctrl gives a copy, as do Ctrl alone and no key.
    return bAlt && !bCtrl ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

CCoreDoc* DropAsNewTable(CAppCore& core, const COleDataObject& data)
{
    if (!CanDropAsNewTable(data))
        return nullptr;
    CKestMultiDocTemplate* tmpl = core.GetStdEditorDocTemplate();
    if (!tmpl)
        return nullptr;
    core.SetFrameIconId(2207);
    auto* doc = dynamic_cast<CStdEditorDoc*>(tmpl->CreateDocument());
    if (!doc)
        return nullptr;
    bool bImported = false;
    try {
        std::unique_ptr<CEditorImpInterface> target = doc->CreateImpInterface(IMPORT_DROP, nullptr);
        // The cursor lives outside the loop, so the search keeps its place from one handler to the
        // next.
        int nCursor = -1;
        std::unique_ptr<plat::CFile> file;
        CSize size;
        while (!bImported && FindClipboardHandler(&data, g_apPasteHandlers, &nCursor, &file, &size)) {
            CImpExpHandler* h = g_apPasteHandlers[nCursor];
            // The format may ask its question first (the text's decimal sign); a cancel opens nothing.
            if (!h->PrepareDrop(file.get(), &size) || !target->CanImportClipboard(size))
                break;
            int32_t rc = IMPEXP_FAILED;
            try {
                rc = h->DoImportClipboard(file.get(), target.get());
            } catch (const CInternErrException&) {
                // An internal error does not pass to the next handler: the outer catch closes the
                // document and throws it on.
                throw;
            } catch (...) {
                rc = IMPEXP_FAILED; // the next handler that can read the data has its turn
            }
            file.reset();
            // A handler may report success and still deliver nothing, so the table itself must
            // have at least one sample and one variable before the loop ends.
            bImported = rc == IMPEXP_OK && doc->GetRawData() && doc->GetRawData()->GetNumSam() > 0 &&
                        doc->GetRawData()->GetNumVar() > 0;
        }
    } catch (...) {
        tmpl->CloseDocument(doc);
        throw;
    }
    if (!bImported) {
        tmpl->CloseDocument(doc);
        return nullptr;
    }
    doc->SetModified(0xFFFF);
    tmpl->SetNewDocTitle(core.GetNewDocTitle(doc->GetRawData()->GetFileTypeCode()));
    return tmpl->OpenDocumentFile(doc, "", nullptr, true);
}
