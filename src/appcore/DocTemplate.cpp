/*
 * Creates, opens and closes documents, which their template owns in a list. CreateDocument comes
 * first, then OpenDocumentFile loads a file or starts an untitled document and adds the frame. A
 * failure on that way deletes the document again. A close started at the document runs back
 * through its template, which destroys the frame before the document.
 */
#include "appcore/DocTemplate.h"

#include "appcore/AppCore.h"
#include "numeric/Msg.h"
#include "platform/SafeSave.h"
#include "store/FIB.h"
#include "store/KestFile.h"
#include "store/KestStdFile.h"

#include <algorithm>

CCoreDoc::~CCoreDoc() = default;

// Runs before the template stores path and title, so an override has to work from sPath.
bool CCoreDoc::OnOpenDocument(const std::string& sPath)
{
    m_nFileTypeCode = CKestStdFile::GetFileTypeCode(sPath);
    return true;
}

void CCoreDoc::OnCloseDocument()
{
    // This document may be deleted when the call returns, so nothing of it may be used after.
    if (m_pTemplate)
        m_pTemplate->CloseDocumentAndFrame(this);
}

CKestMultiDocTemplate::CKestMultiDocTemplate(std::string sDocString) : m_sDocString(std::move(sDocString)) {}

CKestMultiDocTemplate::~CKestMultiDocTemplate() = default;

std::unique_ptr<CCoreDoc> CKestMultiDocTemplate::NewDocument()
{
    return std::make_unique<CCoreDoc>();
}

CCoreDoc* CKestMultiDocTemplate::CreateDocument()
{
    // A title for the new document must therefore be set after this call and before
    // OpenDocumentFile.
    m_sNewDocTitle.clear();
    std::unique_ptr<CCoreDoc> doc = NewDocument();
    if (!doc) {
        InformationMsg("Failed to create empty document.");
        return nullptr;
    }
    doc->m_pTemplate = this;
    m_docs.push_back(std::move(doc));
    return m_docs.back().get();
}

void CKestMultiDocTemplate::CloseDocument(CCoreDoc* pDoc)
{
    auto it = std::find_if(m_docs.begin(), m_docs.end(), [pDoc](const auto& p) { return p.get() == pDoc; });
    if (it != m_docs.end())
        m_docs.erase(it);
}

void CKestMultiDocTemplate::CloseDocumentAndFrame(CCoreDoc* pDoc)
{
    auto it = std::find_if(m_docs.begin(), m_docs.end(), [pDoc](const auto& p) { return p.get() == pDoc; });
    // Tested before pDoc is dereferenced: null or a document already closed is ignored.
    if (it == m_docs.end())
        return;
    DestroyFrame(*pDoc);
    CloseDocument(pDoc);
}

void CKestMultiDocTemplate::OnPathSet(const std::string& sPath)
{
    if (pAppCore && pAppCore->GetRecentFileList())
        pAppCore->GetRecentFileList()->Add(sPath);
}

// On failure pDoc has been deleted, so the caller must drop its pointer too.
CCoreDoc* CKestMultiDocTemplate::OpenDocumentFile(CCoreDoc* pDoc, const std::string& sPath,
                                                  const std::string* pPlacement, bool bMakeVisible)
{
    if (!pDoc)
        return nullptr;
    auto fail = [&](bool bFrame) -> CCoreDoc* {
        if (bFrame)
            DestroyFrame(*pDoc);
        CloseDocument(pDoc);
        m_sNewDocTitle.clear();
        return nullptr;
    };
    if (!sPath.empty()) {
        // Opened through a link of the user's, the document is the file the link names: its
        // companions are read, locked and saved beside that file.
        const std::string sOpen = plat::SaveTargetOf(sPath);
        if (!pDoc->OnOpenDocument(sOpen))
            return fail(false);
        pDoc->m_sPathName = sOpen;
        pDoc->m_sTitle = CKestFile::SplitTitle(sOpen);
        OnPathSet(sOpen);
    } else {
        const bool bPending = !m_sNewDocTitle.empty();
        // Set before OnNewDocument, so an override can read it. With "Data Table" and a count of 0
        // the title is "Data Table1".
        pDoc->m_sTitle = bPending ? m_sNewDocTitle : m_sDocString + std::to_string(m_nUntitledCount + 1);
        if (!pDoc->OnNewDocument())
            return fail(false);
        // Counted only once the document accepted, so a refused one leaves its number to the next;
        // a pending title uses up none.
        if (!bPending)
            ++m_nUntitledCount;
    }
    if (!CreateFrame(*pDoc, pPlacement, bMakeVisible)) {
        InformationMsg("Failed to create empty document.");
        return fail(false);
    }
    m_sNewDocTitle.clear();
    return pDoc;
}
