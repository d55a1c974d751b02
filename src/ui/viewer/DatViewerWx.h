#pragma once
// The data viewer in wxWidgets: its template makes viewer frames and views over data viewers of
// an editor's table, keeps their titles and plots current, and installs the editor's plot
// dialogs.

#include "dataview/DatViewerDoc.h"
#include "ui/viewer/ViewerWx.h"

#include <string>

/// The text the view shows over a data viewer's pane: the title, the table, the plot and "R".
std::string DataViewerSummaryText(const CDatViewerDoc& doc);

class CDatViewerWxTemplate : public CResultWxTemplate {
public:
    explicit CDatViewerWxTemplate(wxDocManager* pManager);

protected:
    std::unique_ptr<CCoreDoc> NewDocument() override;
    std::string SummaryText(CCoreDoc& doc) override;
    void OnViewBuilt(CCoreDoc& doc, CViewerWxView& view) override;
    void OnViewForgotten(CCoreDoc& doc) override;
};
