// The layouts of the response-surface dialogs: "Response Surface" with "Include Tables" and a
// notebook of "General" and "X-variables" (a change of tab waits for the left field's check and,
// towards "X-variables", for the response's), "Response Surface Overview", and "Configure" with its
// axis rows, the report list of the variables and the box of the selected variable's setting.

#include "base/ErrorMsg.h"
#include "plotdlgs/RespSurfDlgs.h"
#include "ui/controls/ExtControls.h"
#include "ui/plotdlgs/PlotSheetWx.h"

#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <exception>

namespace {

// Runs `f` and reports whatever it throws, so that no exception leaves a wxWidgets event handler.
// The caller carries on afterwards either way and is not told of a failure, so a result set inside
// `f` needs a start value that stands for failure.
template <class F>
void Guarded(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        ReportCaughtException("Unable to proceed", e);
    } catch (...) {
        // Something not derived from std::exception has no reference to pass on, so the current
        // exception is handed over as a std::exception_ptr.
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}

// Used by the "General" tab and by the overview page, each with its own parent. The ids are those
// of the regression pages' Y variable.
wxSizer* YVarRow(CPlotPageWnd& w, wxWindow* p)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(w.NumEdit(p, IDC_REG_YVAR, 44), 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, w.FromDIP(6));
    row->Add(w.Combo(p, IDC_REG_YLIST, 150), 1, wxALIGN_CENTER_VERTICAL);
    return row;
}

// The panel is the parent of the boxes, but the controls are still made through `w`, so both tabs
// and the frame around them belong to one page object.
wxWindow* GeneralTab(CPlotPageWnd& w, wxWindow* pBook)
{
    auto* panel = new wxPanel(pBook, wxID_ANY);
    panel->SetName("generalTab");
    const int gap = w.FromDIP(6);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* layout = w.Box(0, "Layout", panel);
    wxWindow* lp = layout->GetStaticBox();
    auto* radios = new wxBoxSizer(wxHORIZONTAL);
    radios->Add(w.Radio(lp, IDC_RS_CONTOUR, "Contour", true), 0, wxALL, w.FromDIP(3));
    radios->Add(w.Radio(lp, IDC_RS_LANDSCAPE, "Landscape", false), 0, wxALL, w.FromDIP(3));
    layout->Add(radios, 0, wxALL, w.FromDIP(2));
    top->Add(layout, 0, wxALL | wxEXPAND, gap);
    auto* yvar = w.Box(0, "Y-variable", panel);
    yvar->Add(YVarRow(w, yvar->GetStaticBox()), 0, wxALL | wxEXPAND, w.FromDIP(4));
    top->Add(yvar, 0, wxLEFT | wxRIGHT | wxEXPAND, gap);
    auto* comp = w.Box(0, "Components", panel);
    wxWindow* cp = comp->GetStaticBox();
    auto* crow = new wxBoxSizer(wxHORIZONTAL);
    crow->Add(w.NumEdit(cp, IDC_RS_PCS, 44), 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, w.FromDIP(12));
    crow->Add(w.Text(cp, IDC_RS_SUGGESTED, "Suggested no. of PCs is 4"), 0, wxALIGN_CENTER_VERTICAL);
    comp->Add(crow, 0, wxALL | wxEXPAND, w.FromDIP(4));
    top->Add(comp, 0, wxALL | wxEXPAND, gap);
    // From here on the panel owns the sizer, and with it the nested ones.
    panel->SetSizer(top);
    return panel;
}

wxWindow* XVariablesTab(CPlotPageWnd& w, wxWindow* pBook)
{
    auto* panel = new wxPanel(pBook, wxID_ANY);
    panel->SetName("xvariablesTab");
    const int gap = w.FromDIP(6);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* type = w.Box(0, "Surface", panel);
    wxWindow* tp = type->GetStaticBox();
    auto* radios = new wxBoxSizer(wxHORIZONTAL);
    radios->Add(w.Radio(tp, IDC_RS_MIX, "Mixture", true), 0, wxALL, w.FromDIP(3));
    radios->Add(w.Radio(tp, IDC_RS_MIXPROC, "Mixture/Process", false), 0, wxALL, w.FromDIP(3));
    radios->Add(w.Radio(tp, IDC_RS_PROC, "Process", false), 0, wxALL, w.FromDIP(3));
    type->Add(radios, 0, wxALL, w.FromDIP(2));
    top->Add(type, 0, wxALL | wxEXPAND, gap);
    auto* axes = w.Box(0, "X-variables", panel);
    wxWindow* ap = axes->GetStaticBox();
    // Three columns: axis number, variable list and range. The list column is the one that grows
    // with the window.
    auto* grid = new wxFlexGridSizer(3, w.FromDIP(4), w.FromDIP(8));
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(ap, wxID_ANY, "Axis:"));
    // An empty cell to stand above the lists. Without it "Range:" would move into the second
    // column and each later cell would shift by one.
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(ap, wxID_ANY, "Range:"));
    const char* labels[] = {"1:", "2:", "3:"};
    // One row per axis: label, list, range. kRSurfAxisIds and kRSurfRangeIds are read with the
    // same index, so their entries must pair up.
    for (size_t k = 0; k < 3; ++k) {
        grid->Add(new wxStaticText(ap, wxID_ANY, labels[k]), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(w.Combo(ap, kRSurfAxisIds[k], 150), 1, wxEXPAND);
        grid->Add(w.Text(ap, kRSurfRangeIds[k], "0.1 to 0.9"), 0, wxALIGN_CENTER_VERTICAL);
    }
    axes->Add(grid, 0, wxALL | wxEXPAND, w.FromDIP(4));
    axes->Add(w.Button(ap, IDC_RS_CONFIGURE, "Configure..."), 0, wxALL | wxALIGN_RIGHT, w.FromDIP(4));
    top->Add(axes, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, gap);
    panel->SetSizer(top);
    return panel;
}

void ResponseSurface(CPlotPageWnd& w, wxSizer* pSizer)
{
    // A cast to a reference throws std::bad_cast if the page has another model. The notebook's
    // handler below keeps this reference, so the model must outlive the notebook.
    auto& m = dynamic_cast<CRSurfaceDlg&>(w.GetModel());
    const int gap = w.FromDIP(6);
    auto* plot = w.Box(0, "Plot");
    wxWindow* pp = plot->GetStaticBox();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(pp, wxID_ANY, "Response Surface"), 1, wxALIGN_CENTER_VERTICAL);
    row->Add(w.Check(pp, IDC_RS_INCTABLES, "Include Tables"), 0, wxALIGN_CENTER_VERTICAL);
    plot->Add(row, 0, wxALL | wxEXPAND, w.FromDIP(4));
    pSizer->Add(plot, 0, wxLEFT | wxRIGHT | wxEXPAND, gap);

    auto* book = new wxNotebook(&w, wxID_ANY);
    book->SetName("rsurfTabs");
    book->AddPage(GeneralTab(w, book), "General");
    book->AddPage(XVariablesTab(w, book), "X-variables");
    // The notebook is created directly and not by one of the page's own helpers, so it has to be
    // registered to be known under its id.
    w.Register(IDC_RS_TABS, book);
    pSizer->Add(book, 1, wxALL | wxEXPAND, gap);
    // A tab changes after the left field's check; towards "X-variables" the response is checked.
    book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, [&w, &m](wxBookCtrlEvent& e) {
        // Starts as false, so an exception in either call below is reported by Guarded and then
        // vetoes the change: the user stays on the current tab.
        bool bOk = false;
        Guarded([&] {
            // The focused field comes first, because the model's answer should rest on what was
            // just typed. If this call throws, OnTabChanging is not reached.
            w.RequestFocusedField();
            bOk = m.OnTabChanging(e.GetSelection());
        });
        if (!bOk)
            e.Veto();
    });
}

// A fixed set of four plots, so they are named in a 2 x 2 grid and the Y variable is the one entry
// of the page.
void ResponseSurfaceOverview(CPlotPageWnd& w, wxSizer* pSizer)
{
    const int gap = w.FromDIP(6);
    auto* plot = w.Box(0, "Plot");
    wxWindow* pp = plot->GetStaticBox();
    auto* quarters = new wxGridSizer(2, w.FromDIP(4), w.FromDIP(16));
    for (const char* s : {"ANOVA Table", "Normal Probability Residuals", "2D Surface", "3D Surface"})
        quarters->Add(new wxStaticText(pp, wxID_ANY, s));
    plot->Add(quarters, 0, wxALL, w.FromDIP(4));
    pSizer->Add(plot, 0, wxLEFT | wxRIGHT | wxEXPAND, gap);
    auto* yvar = w.Box(0, "Y-variable");
    yvar->Add(YVarRow(w, yvar->GetStaticBox()), 0, wxALL | wxEXPAND, w.FromDIP(4));
    pSizer->Add(yvar, 0, wxALL | wxEXPAND, gap);
}

// The left column stacks the axis rows, the list of variables and the setting of the selected one;
// the list has proportion 1 and takes the spare height. The buttons form the right column.
void ConfigureVariables(CPlotPageWnd& w, wxSizer* pSizer)
{
    const CConfigVarsDlg& m = dynamic_cast<const CConfigVarsDlg&>(w.GetModel());
    const int gap = w.FromDIP(6);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);

    auto* axes = w.Box(IDC_CV_GROUP, "X-variables");
    wxWindow* ap = axes->GetStaticBox();
    // Five columns: axis number, list, minimum, maximum, percent sign. The header has no text for
    // the first and last, so a spacer fills each of these cells and keeps the rows below in step.
    auto* grid = new wxFlexGridSizer(5, w.FromDIP(4), w.FromDIP(6));
    grid->AddGrowableCol(1);
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(ap, wxID_ANY, "Axis"));
    grid->Add(w.Text(ap, IDC_CV_MINHEAD, "Min"));
    grid->Add(w.Text(ap, IDC_CV_MAXHEAD, "Max"));
    grid->AddSpacer(0);
    // Only the third axis label has an id of its own; the first two pass 0 and can't be addressed
    // one by one.
    const int32_t labelIds[] = {0, 0, IDC_CV_LABEL3};
    const char* labels[] = {"1:", "2:", "3:"};
    for (size_t k = 0; k < 3; ++k) {
        const SConfigRow& r = kConfigRows[k];
        grid->Add(w.Text(ap, labelIds[k], labels[k]), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(w.Combo(ap, r.nList, 150), 1, wxEXPAND);
        grid->Add(w.Edit(ap, r.nMin, 70));
        grid->Add(w.Edit(ap, r.nMax, 70));
        grid->Add(w.Text(ap, r.nPercent, "%"), 0, wxALIGN_CENTER_VERTICAL);
    }
    axes->Add(grid, 0, wxALL | wxEXPAND, w.FromDIP(4));
    left->Add(axes, 0, wxEXPAND);

    const CControlSupport& c = m.Controls();
    // The model is asked once, while the layout is built, so it must be initialised by then. A
    // later change of this visibility does not alter the column widths chosen below.
    const bool bLevels = c.IsVisible(0, IDC_CV_LEVELHEAD);
    auto* list = dynamic_cast<wxListCtrl*>(
        w.ReportList(&w, IDC_CV_LIST, {"Variable", "Level", "Value"}, wxSize(360, 150)));
    if (list) {
        list->SetColumnWidth(0, w.FromDIP(170));
        // Without level mode the list shows no levels.
        list->SetColumnWidth(1, bLevels ? w.FromDIP(60) : 0);
        // The value column takes over the room of the hidden level column, so the total stays the
        // same: 170 + 60 + 110 = 340 with levels, 170 + 0 + 170 = 340 without, within the list's
        // width of 360.
        list->SetColumnWidth(2, w.FromDIP(bLevels ? 110 : 170));
    }
    left->Add(list, 1, wxTOP | wxEXPAND, gap);

    auto* fix = w.Box(IDC_CV_FIXGROUP, "Fixed value");
    wxWindow* fp = fix->GetStaticBox();
    auto* frow = new wxBoxSizer(wxHORIZONTAL);
    frow->Add(new wxStaticText(fp, wxID_ANY, "Variable:"), 0, wxRIGHT | wxALIGN_CENTER_VERTICAL,
              w.FromDIP(6));
    auto* name = w.Text(fp, IDC_CV_VARLABEL, "");
    // The name starts empty, so a minimum width reserves its room; -1 leaves the height to the
    // control.
    name->SetMinSize(wxSize(w.FromDIP(130), -1));
    frow->Add(name, 1, wxRIGHT | wxALIGN_CENTER_VERTICAL, w.FromDIP(8));
    // The level edit, the value edit and the level list share one row. A wxWidgets sizer gives no
    // room to a hidden control, so those that are hidden leave no gap.
    frow->Add(w.NumEdit(fp, IDC_CV_LEVEL, 36), 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, w.FromDIP(6));
    frow->Add(w.Edit(fp, IDC_CV_VALUE, 90), 0, wxALIGN_CENTER_VERTICAL);
    frow->Add(w.Combo(fp, IDC_CV_LEVELLIST, 110), 0, wxALIGN_CENTER_VERTICAL);
    frow->Add(w.Text(fp, IDC_CV_VALUEPCT, "%"), 0, wxLEFT | wxALIGN_CENTER_VERTICAL, w.FromDIP(3));
    fix->Add(frow, 0, wxALL | wxEXPAND, w.FromDIP(4));
    left->Add(fix, 0, wxTOP | wxEXPAND, gap);

    row->Add(left, 1, wxALL | wxEXPAND, gap);
    row->Add(w.ButtonColumn(), 0, wxALL, gap);
    pSizer->Add(row, 1, wxEXPAND);
}

/// "Configure" as a dialog of its own over the page window.
class CConfigVarsWnd : public wxDialog {
public:
    // The model is initialised before the page is made, because ConfigureVariables reads the state
    // of the model's controls as it lays them out. SyncAll runs before SetSizerAndFit, so the
    // dialog is fitted after it.
    CConfigVarsWnd(wxWindow* pParent, CConfigVarsDlg& m)
        : wxDialog(pParent, wxID_ANY, "Configure"), m_model(m)
    {
        m_model.OnInitDialog();
        auto* top = new wxBoxSizer(wxVERTICAL);
        m_pPage = new CPlotPageWnd(this, m_model, false);
        m_pPage->SyncAll();
        top->Add(m_pPage, 1, wxEXPAND);
        SetSizerAndFit(top);
        // The model ends the dialog through this handler: true gives wxID_OK, false wxID_CANCEL.
        // The handler holds `this`, so it must not outlast the window.
        m_model.SetEndHandler([this](bool bOk) { EndModal(bOk ? wxID_OK : wxID_CANCEL); });
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { EndModal(wxID_CANCEL); });
        CentreOnParent();
    }
    // The model is not owned and lives on after the window, so the handler is taken out here;
    // otherwise the model would keep a pointer to a destroyed dialog.
    ~CConfigVarsWnd() override { m_model.SetEndHandler({}); }

private:
    CConfigVarsDlg& m_model;
    // A child window of the dialog, which wxWidgets destroys together with its parent, so it is
    // not deleted here.
    CPlotPageWnd* m_pPage = nullptr;
};

} // namespace

// Returns false and leaves the sizer alone for a template that is not one of the three
// response-surface pages.
bool BuildRespSurfPage(CPlotPageWnd& w, wxSizer* pSizer)
{
    switch (w.GetModel().GetTemplate()) {
    case IDD_RSURF:
        ResponseSurface(w, pSizer);
        return true;
    case IDD_RSOVIEW:
        ResponseSurfaceOverview(w, pSizer);
        return true;
    case IDD_CONFIGVARS:
        ConfigureVariables(w, pSizer);
        return true;
    default:
        return false;
    }
}

// Has to run before the model is asked to show "Configure", as it supplies the window for it. The
// runner is static and serves all CConfigVarsDlg objects.
void InstallConfigVarsDialog()
{
    CConfigVarsDlg::SetRunner([](CConfigVarsDlg& m) {
        // The window lives on the stack for the length of the modal loop, and its destructor
        // clears the model's end handler on return. Closing the window counts as cancel, so the
        // result is false.
        CConfigVarsWnd wnd(ActiveParent(), m);
        return wnd.ShowModal() == wxID_OK;
    });
}
