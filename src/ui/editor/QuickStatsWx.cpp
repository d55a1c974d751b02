/*
 * Makes the statistics documents for the editor template and ties two menu commands of an editor
 * frame to whatever model its view holds at that moment. Command and update handlers share one
 * lookup, so a command is enabled exactly when it would act.
 */
#include "ui/editor/QuickStatsWx.h"

#include "editing/QuickStatsEditorDoc.h"

CQuickStatsWxTemplate::CQuickStatsWxTemplate(wxDocManager* pManager) : CEditorWxTemplate(pManager) {}

std::unique_ptr<CCoreDoc> CQuickStatsWxTemplate::NewDocument()
{
    return std::make_unique<CQuickStatsEditorDoc>();
}

void BindStatisticsCommands(wxWindow* pFrame, wxView* pView)
{
    // The model is looked up at each event: the core may have closed it before the frame goes.
    auto model = [pView]() -> CEditorDoc* {
        auto* d = dynamic_cast<CEditorWxDoc*>(pView->GetDocument());
        CEditorDoc* m = d ? d->GetEditorModel() : nullptr;
        // A statistics document gives null here, just as a missing document or closed model does,
        // so its own frame offers neither command.
        return dynamic_cast<CQuickStatsEditorDoc*>(m) ? nullptr : m;
    };
    pFrame->Bind(
        wxEVT_MENU,
        [model](wxCommandEvent&) {
            if (CEditorDoc* m = model())
                m->DoViewSampleStatistics();
        },
        kMenuIdSampleStatistics);
    pFrame->Bind(
        wxEVT_MENU,
        [model](wxCommandEvent&) {
            if (CEditorDoc* m = model())
                m->DoViewVariableStatistics();
        },
        kMenuIdVariableStatistics);
    for (int id : {kMenuIdSampleStatistics, kMenuIdVariableStatistics})
        pFrame->Bind(
            wxEVT_UPDATE_UI,
            [model, id](wxUpdateUIEvent& e) {
                const CEditorDoc* m = model();
                e.Enable(m != nullptr);
                // The comparison passes true for the variable statistics and false for the sample
                // statistics; without a model the item is unchecked.
                e.Check(m && m->HasStatisticsDocument(id == kMenuIdVariableStatistics));
            },
            id);
}
