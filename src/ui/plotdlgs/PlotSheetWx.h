#pragma once
// The plot sheet in wxWidgets: a dialog with a notebook of the sheet model's pages, each page its
// controls laid out with sizers, its preview and its own OK, Cancel and Help. The windows show the
// pages' control states, report clicks, typing and the focus to the models and follow what the
// models ask (focus, preview, end).

#include "plotdlgs/PlotSheet.h"

#include <wx/dialog.h>
#include <wx/panel.h>

#include <map>
#include <string>
#include <vector>

class wxListCtrl;
class wxNotebook;
struct SControlState;
class wxBookCtrlEvent;
class wxSizer;
class wxTextCtrl;
class wxStaticBoxSizer;
class CPlotSheetWnd;

/// The monitor with the pictures of the plots OK would produce; a double click switches between
/// the current pane and the whole window for a single plot.
class CPreviewPanel : public wxPanel {
public:
    CPreviewPanel(wxWindow* pParent, CPlotPageModel& page);

private:
    void OnPaint(wxPaintEvent& e);
    CPlotPageModel& m_page;
};

class CPlotPageWnd : public wxPanel, public IPlotPageView {
public:
    /// Without the top row the page's layout places the preview and buttons itself, or none.
    CPlotPageWnd(wxWindow* pParent, CPlotPageModel& page, bool bTopRow = true);
    ~CPlotPageWnd() override;

    CPlotPageModel& GetModel() { return m_page; }
    /// The window of a control id (null when the page has none).
    wxWindow* FindControl(int32_t nId) const;
    /// Shows every control's state.
    void SyncAll();
    /// Makes the page's OK the dialog's default button: Return presses it while the page shows.
    void MakeOkDefault();
    /// When one of the page's edits has the focus, asks for its check now (a tab or a button
    /// may be reached without the focus leaving it first).
    void RequestFocusedField();

    // ---- IPlotPageView ----
    void FocusControl(int32_t nId) override;
    void RedrawPreview() override;

    // ---- what the layouts use ----
    wxWindow* Radio(wxWindow* pParent, int32_t nId, const char* sLabel, bool bFirst);
    wxWindow* Check(wxWindow* pParent, int32_t nId, const char* sLabel);
    wxWindow* Edit(wxWindow* pParent, int32_t nId, int nWidth);
    /// A number edit with arrows that step it within the range the page gives the control; with
    /// nArrowsId the page may show and hide the arrows, which then also switch the edit between
    /// one number (arrows shown) and a set text.
    wxSizer* NumEdit(wxWindow* pParent, int32_t nId, int nWidth, int32_t nArrowsId = 0);
    /// A list of names to choose one from (its items and selection are the page's).
    wxWindow* Combo(wxWindow* pParent, int32_t nId, int nWidth);
    /// A text the page may change or disable (nId not 0).
    wxWindow* Text(wxWindow* pParent, int32_t nId, const char* sLabel);
    /// A titled box (on the page or on pParent); with an id the page may hide it with its contents.
    wxStaticBoxSizer* Box(int32_t nId, const char* sCaption, wxWindow* pParent = nullptr);
    /// A report list with the columns; its items are the control's, one "|" part per column.
    wxWindow* ReportList(wxWindow* pParent, int32_t nId, const std::vector<std::string>& columns,
                         const wxSize& size);
    /// A window the layout made itself that shows the control nId (a notebook shows its page).
    void Register(int32_t nId, wxWindow* w);
    /// OK, Cancel and Help one below the other.
    wxSizer* ButtonColumn();
    wxWindow* Button(wxWindow* pParent, int32_t nId, const char* sLabel);
    /// The preview and the OK, Cancel and Help column: the top row of every page.
    wxSizer* TopRow();

private:
    void Add(int32_t nId, wxWindow* w);
    /// Registers the edit t as control nId: its typed text goes to the page, and leaving it asks
    /// for the page's check.
    void BindTextEdit(int32_t nId, wxTextCtrl* t);
    void SyncControl(int32_t nId);
    void SyncList(wxListCtrl& l, const SControlState& s);
    void Perform(wxWindow* pFocused);
    int32_t IdOf(wxWindow* w) const;

    CPlotPageModel& m_page;
    CPreviewPanel* m_pPreview = nullptr;
    std::map<int32_t, wxWindow*> m_controls;
    std::map<int32_t, wxStaticBoxSizer*> m_boxes;
    /// Arrows with an id of their own and the edit they step.
    std::map<int32_t, int32_t> m_arrowsOf;
    bool m_bSyncing = false;
    /// A refused control gets the focus back: focus changes until then are not the user's.
    int32_t m_nRefocus = 0;
};

class CPlotSheetWnd : public wxDialog {
public:
    CPlotSheetWnd(wxWindow* pParent, CPlotSheetModel& sheet);
    ~CPlotSheetWnd() override;
    /// Shows the sheet modally: 1 OK, 2 Cancel.
    int Run();
    wxNotebook* GetNotebook() const { return m_pBook; }
    CPlotPageWnd* GetPageWnd(int32_t n) const;

private:
    void OnPageChanging(wxBookCtrlEvent& e);
    void OnPageChanged(wxBookCtrlEvent& e);

    CPlotSheetModel& m_sheet;
    wxNotebook* m_pBook = nullptr;
    std::vector<CPlotPageWnd*> m_pages;
    bool m_bChanging = false;
};

/// The layout of a page template's controls below its top row; false for a template without one.
bool BuildPlotPage(CPlotPageWnd& w, wxSizer* pSizer);
/// The layouts of the residual pages; false for another template.
bool BuildResidualPage(CPlotPageWnd& w, wxSizer* pSizer);
/// The layouts of the regression dialogs; false for another template.
bool BuildRegressionPage(CPlotPageWnd& w, wxSizer* pSizer);
/// The layouts of the prediction pages and the classification dialog; false for another template.
bool BuildPredictionPage(CPlotPageWnd& w, wxSizer* pSizer);
/// The layouts of the variance pages; false for another template.
bool BuildVariancePage(CPlotPageWnd& w, wxSizer* pSizer);
/// The layouts of the scores-and-loadings pages; false for another template.
bool BuildBiPlotPage(CPlotPageWnd& w, wxSizer* pSizer);
/// The layout of the analysis-of-variance dialog; false for another template.
bool BuildAnovaPage(CPlotPageWnd& w, wxSizer* pSizer);
/// The layouts of the curve-resolution, statistics and effects pages; false for another template.
bool BuildResultPage(CPlotPageWnd& w, wxSizer* pSizer);
/// The layout of the important-variables dialogs; false for another template.
bool BuildImportancePage(CPlotPageWnd& w, wxSizer* pSizer);
/// The layouts of the response-surface dialogs and of "Configure"; false for another template.
bool BuildRespSurfPage(CPlotPageWnd& w, wxSizer* pSizer);
/// The layout of the design plot's dialog; false for another template.
bool BuildDesignPlotPage(CPlotPageWnd& w, wxSizer* pSizer);

/// "Configure" of the response-surface dialog shows as its window.
void InstallConfigVarsDialog();

/// Plot commands open their sheets as these windows, the checks show their error dialogs; returns
/// the previous dialog maker.
PlotDialogMaker InstallPlotDialogsWx();
