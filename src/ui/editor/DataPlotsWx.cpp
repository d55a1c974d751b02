#include "ui/editor/DataPlotsWx.h"

#include "editing/IntEditorDoc.h"
#include "ui/editdlgs/VecChoiceDlgsWx.h"
#include "ui/editor/EditorTaskWx.h"

#include <wx/app.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

constexpr int32_t kPlotCommands[] = {ID_PLOT_2DSCATTER, ID_PLOT_3DSCATTER, ID_PLOT_HISTOGRAM,
                                     ID_PLOT_LINE,      ID_PLOT_MATRIX,    ID_PLOT_NORMALPROBABILITY,
                                     ID_PLOT_MATRIX3D};

wxWindow* DialogParent()
{
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

} // namespace

void BindDataPlotCommands(wxWindow* pFrame, wxView* pView)
{
    // The model is looked up at each event: the core may have closed it before the frame goes.
    auto model = [pView]() -> CEditorDoc* {
        auto* d = dynamic_cast<CEditorWxDoc*>(pView->GetDocument());
        return d ? d->GetEditorModel() : nullptr;
    };
    for (int32_t id : kPlotCommands) {
        const int menuId = EditorTaskMenuId(id);
        pFrame->Bind(
            wxEVT_MENU,
            [model, id](wxCommandEvent&) {
                if (CEditorDoc* m = model())
                    RunDataPlotCommand(*m, id);
            },
            menuId);
        pFrame->Bind(
            wxEVT_UPDATE_UI,
            [model, id](wxUpdateUIEvent& e) {
                const CEditorDoc* m = model();
                e.Enable(m && IsDataPlotCommandEnabled(*m, id));
            },
            menuId);
    }
}

void InstallDataPlotDialogs()
{
    SetPlot3DMatrixChooser([](const SPlot3DMatrixRequest& r, int32_t& n) {
        std::vector<std::string> names = r.names;
        if (names.size() < size_t(std::max(1, r.nMaxVecNo)))
            names.resize(size_t(std::max(1, r.nMaxVecNo)));
        CPlot3DMatrixChoice m(r.bOV2Layout, r.nStartVecNo, r.nMaxVecNo, &names);
        if (!RunPlot3DMatrixChoice(m, DialogParent()))
            return false;
        n = m.m_nVecNo;
        return true;
    });
}

// ---- the interaction editor's template ------------------------------------------------------------

std::unique_ptr<CCoreDoc> CIntEditorWxTemplate::NewDocument()
{
    return std::make_unique<CIntEditorDoc>();
}
