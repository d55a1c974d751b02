/*
 * Connects data viewer documents to their views: the template gives the document a callback which
 * renews the summary text, the plot and, on a title hint, the frame's title. The callback lives in
 * the document but points at the view, so it is cleared both when the view is released and when it
 * is forgotten.
 */
#include "ui/viewer/DatViewerWx.h"

#include "editing/EditorDoc.h"
#include "plotting/PlotTypes.h"
#include "ui/editor/DataPlotsWx.h"

#include <wx/toplevel.h>

std::string DataViewerSummaryText(const CDatViewerDoc& doc)
{
    // Null when no table stands behind the viewer, which is shown as "(detached)".
    const CEditorDoc* mother = doc.GetMotherDoc();
    std::string text = doc.GetTitle() + "\n\n";
    text += "Data table: " + (mother ? mother->GetTitle() : std::string("(detached)")) + "\n";
    text += "Plot: " + GetStrPlotType(doc.GetPlotType()) + "\n";
    if (doc.OwnsData())
        text += "Plane: " + std::to_string(doc.GetPlaneNo()) + "\n";
    text += std::string("Access: ") + (doc.IsReadOnly() ? "R" : "R/W") + "\n";
    return text;
}

CDatViewerWxTemplate::CDatViewerWxTemplate(wxDocManager* pManager)
    : CResultWxTemplate(pManager, "Dataset Plot", "VeltDatPlot", "VeltDatPlotView")
{
    InstallDataPlotDialogs();
}

std::unique_ptr<CCoreDoc> CDatViewerWxTemplate::NewDocument()
{
    return std::make_unique<CDatViewerDoc>();
}

std::string CDatViewerWxTemplate::SummaryText(CCoreDoc& doc)
{
    auto* dv = dynamic_cast<CDatViewerDoc*>(&doc);
    return dv ? DataViewerSummaryText(*dv) : doc.GetTitle();
}

void CDatViewerWxTemplate::OnViewBuilt(CCoreDoc& doc, CViewerWxView& view)
{
    auto* dv = dynamic_cast<CDatViewerDoc*>(&doc);
    if (!dv)
        return;
    CViewerWxView* pView = &view;
    // Both captures are raw pointers. An update arriving after the view is gone would use a dead
    // pView, which is why SetRelease below installs an empty updater.
    dv->SetViewUpdater([dv, pView](int32_t nHint) {
        if (nHint == HINT_DATVIEW_TITLE)
            if (auto* frame = dynamic_cast<wxTopLevelWindow*>(pView->GetFrame()))
                frame->SetTitle(wxString::FromUTF8(dv->GetTitle()));
        pView->SetText(DataViewerSummaryText(*dv));
        pView->RedrawPlot();
    });
    view.SetRelease([dv] { dv->SetViewUpdater({}); });
}

void CDatViewerWxTemplate::OnViewForgotten(CCoreDoc& doc)
{
    if (auto* dv = dynamic_cast<CDatViewerDoc*>(&doc))
        dv->SetViewUpdater({});
}
