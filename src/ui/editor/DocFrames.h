#pragma once
// What the editor's and the viewers' templates do alike with their wx documents: a new wx
// document over a core document joins the template's manager, and the frame that shows a core
// document is found through the manager's documents.

#include "appcore/DocTemplate.h"

#include <wx/docmdi.h>
#include <wx/docview.h>

/// Gives the new wx document the template, the core document's title and path (when it has
/// one), and adds it to the template's manager (when there is one).
inline void AddWxDocument(wxDocument& wxDoc, wxDocTemplate& wxTemplate, const CCoreDoc& doc)
{
    wxDoc.SetDocumentTemplate(&wxTemplate);
    wxDoc.SetTitle(wxString::FromUTF8(doc.GetTitle()));
    if (!doc.GetPathName().empty())
        wxDoc.SetFilename(wxString::FromUTF8(doc.GetPathName()), false);
    if (wxDocManager* mgr = wxTemplate.GetDocumentManager())
        mgr->AddDocument(&wxDoc);
}

/// The child frame of the first view of the wx document of type Doc (GetCoreDoc) over pDoc in the
/// manager of the template; null when there is none.
template <class Doc>
wxDocMDIChildFrame* FindDocFrame(const wxDocTemplate* pTemplate, const CCoreDoc* pDoc)
{
    wxDocManager* mgr = pTemplate ? pTemplate->GetDocumentManager() : nullptr;
    if (!mgr)
        return nullptr;
    for (wxObject* o : mgr->GetDocuments()) {
        auto* d = dynamic_cast<Doc*>(o);
        if (!d || d->GetCoreDoc() != pDoc)
            continue;
        for (wxObject* v : d->GetViews())
            if (auto* view = dynamic_cast<wxView*>(v))
                if (auto* f = dynamic_cast<wxDocMDIChildFrame*>(view->GetFrame()))
                    return f;
    }
    return nullptr;
}
