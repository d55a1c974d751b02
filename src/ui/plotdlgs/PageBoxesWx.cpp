/*
 * Builds ready-filled groups of controls through the page window's own factory calls, so that
 * several layouts look alike. Each function returns its sizer without placing it; the caller has
 * to add it to the page. Controls inside a titled box are made as children of that box, not of the
 * page.
 */
#include "ui/plotdlgs/PageBoxesWx.h"

#include "plotdlgs/PlotPage.h"
#include "ui/plotdlgs/PlotSheetWx.h"

#include <wx/sizer.h>
#include <wx/statbox.h>

namespace plotbox {

// Just the first pair passes true to Radio and starts the group: three pairs give true, false,
// false. An empty list gives an empty box.
wxStaticBoxSizer* RadioBox(CPlotPageWnd& w, int32_t nBoxId, const char* sCaption,
                           std::initializer_list<std::pair<int32_t, const char*>> radios, int nGap)
{
    auto* box = w.Box(nBoxId, sCaption);
    wxWindow* p = box->GetStaticBox();
    bool bFirst = true;
    for (const auto& [id, text] : radios) {
        box->Add(w.Radio(p, id, text, bFirst), 0, wxALL, w.FromDIP(nGap));
        bFirst = false;
    }
    return box;
}

// The two check box ids are fixed, so a second such box on one page would repeat them.
wxStaticBoxSizer* SamplesBox(CPlotPageWnd& w, int32_t nBoxId, int nGap)
{
    auto* box = w.Box(nBoxId, "Samples");
    wxWindow* p = box->GetStaticBox();
    box->Add(w.Check(p, PLOT_IDC_CALIBRATION, "Calibration"), 0, wxALL, w.FromDIP(nGap));
    box->Add(w.Check(p, PLOT_IDC_VALIDATION, "Validation"), 0, wxALL, w.FromDIP(nGap));
    return box;
}

wxStaticBoxSizer* NumberBox(CPlotPageWnd& w, int32_t nBoxId, const char* sCaption, int32_t nEditId,
                            int32_t nListId, const SNumberRow& look)
{
    auto* box = w.Box(nBoxId, sCaption);
    wxWindow* p = box->GetStaticBox();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const int flags = wxRIGHT | wxALIGN_CENTER_VERTICAL;
    if (look.bArrows)
        row->Add(w.NumEdit(p, nEditId, look.nEditWidth), 0, flags, w.FromDIP(6));
    else
        row->Add(w.Edit(p, nEditId, look.nEditWidth), 0, flags, w.FromDIP(6));
    // An nListId of 0 means no list, and look.nListWidth is then not read.
    if (nListId != 0)
        row->Add(w.Combo(p, nListId, look.nListWidth), 1, wxALIGN_CENTER_VERTICAL);
    box->Add(row, 0, wxALL | wxEXPAND, w.FromDIP(look.nMargin));
    return box;
}

// There is no box here, so the caller passes the parent p, which should be the static box the row
// is going into.
wxSizer* EditAllRow(CPlotPageWnd& w, wxWindow* p, int32_t nEditId, int nWidth, int32_t nArrowsId,
                    int32_t nAllId)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const int flags = wxRIGHT | wxALIGN_CENTER_VERTICAL;
    if (nArrowsId != 0)
        row->Add(w.NumEdit(p, nEditId, nWidth, nArrowsId), 0, flags, w.FromDIP(8));
    else
        row->Add(w.Edit(p, nEditId, nWidth), 0, flags, w.FromDIP(8));
    row->Add(w.Button(p, nAllId, "All"), 0, wxALIGN_CENTER_VERTICAL);
    return row;
}

} // namespace plotbox
