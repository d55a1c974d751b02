#pragma once
// The general viewer in wxWidgets: the core document over a general viewer, and its template,
// which makes viewer frames over new, untitled general viewers and keeps their panes current.

#include "appcore/DocTemplate.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/GenViewerDoc.h"

#include <string>

/// A general viewer as the application's templates see it: it has no file and is never saved.
class CGenViewerCoreDoc : public CGenViewerDoc, public CCoreDoc {
public:
    CGenViewerCoreDoc() { InitDocument(); }
};

/// The text the view shows over a general viewer's pane: the title, the kind and "R".
std::string GenViewerSummaryText(const CGenViewerCoreDoc& doc);

class CGenViewerWxTemplate : public CResultWxTemplate {
public:
    explicit CGenViewerWxTemplate(wxDocManager* pManager);
    /// Opens a new, empty general viewer in a visible frame; null when none could be made.
    CCoreDoc* OpenNewViewer();

protected:
    std::unique_ptr<CCoreDoc> NewDocument() override;
    std::string SummaryText(CCoreDoc& doc) override;
    void OnViewBuilt(CCoreDoc& doc, CViewerWxView& view) override;
    void OnViewForgotten(CCoreDoc& doc) override;
};
