/*
 * Connects general plot documents to the framework of result viewers: creates them, describes them
 * as text and links their redraw requests to the view.
 */
#include "ui/viewer/GenViewerWx.h"

std::string GenViewerSummaryText(const CGenViewerCoreDoc& doc)
{
    std::string text = doc.GetTitle() + "\n\n";
    text += std::string("Kind: ") + CGenViewerDoc::GetTypeText() + "\n";
    text += std::string("Access: ") + (doc.IsReadOnly() ? "R" : "R/W") + "\n";
    return text;
}

CGenViewerWxTemplate::CGenViewerWxTemplate(wxDocManager* pManager)
    : CResultWxTemplate(pManager, "General Plot", "VeltGenPlot", "VeltGenPlotView")
{}

CCoreDoc* CGenViewerWxTemplate::OpenNewViewer()
{
    CCoreDoc* pDoc = CreateDocument();
    // The empty path opens a new document without a file; null comes back if none could be
    // created.
    return pDoc ? OpenDocumentFile(pDoc, std::string(), nullptr, true) : nullptr;
}

std::unique_ptr<CCoreDoc> CGenViewerWxTemplate::NewDocument()
{
    return std::make_unique<CGenViewerCoreDoc>();
}

std::string CGenViewerWxTemplate::SummaryText(CCoreDoc& doc)
{
    auto* g = dynamic_cast<CGenViewerCoreDoc*>(&doc);
    return g ? GenViewerSummaryText(*g) : doc.GetTitle();
}

void CGenViewerWxTemplate::OnViewBuilt(CCoreDoc& doc, CViewerWxView& view)
{
    auto* g = dynamic_cast<CGenViewerCoreDoc*>(&doc);
    if (!g)
        return;
    // Both lambdas hold plain pointers and own nothing, so the updater must be emptied before the
    // view goes; the release function and OnViewForgotten() both do that.
    CViewerWxView* pView = &view;
    g->SetViewUpdater([pView] { pView->RedrawPlot(); });
    view.SetRelease([g] { g->SetViewUpdater({}); });
}

void CGenViewerWxTemplate::OnViewForgotten(CCoreDoc& doc)
{
    if (auto* g = dynamic_cast<CGenViewerCoreDoc*>(&doc))
        g->SetViewUpdater({});
}
