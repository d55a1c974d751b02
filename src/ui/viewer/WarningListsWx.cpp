/*
 * Shows a result's warnings in wxWidgets: a sortable and printable outlier table, a table of MCR
 * recommendations, and text warnings stepped through one at a time in a dialog or a bar. The
 * texts, the position and the enabled state come from COutlierList and CTextWarnings; the windows
 * pass clicks to these models and then refill themselves from them. The text-warning dialog and
 * bar share CTextWarnControls for the display, and both open the outlier table through
 * ShowOutlierList. Failures while filling the recommendations, printing or opening the outliers
 * are reported to the user here.
 */
#include "ui/viewer/WarningListsWx.h"

#include "appcore/AppCore.h"
#include "base/ErrorMsg.h"
#include "base/PathParts.h"
#include "results/ResData.h"
#include "ui/controls/PrintSupport.h"
#include "ui/viewer/ViewerWx.h"

#include <algorithm>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/printdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace {

// Ids need to be unique only within one window, which is why the dialogs and the bar can share
// them; each binds its handlers on itself.
constexpr int ID_LIST = 1260, ID_CLOSE = 1261, ID_PRINT = 1262, ID_MCR_LIST = 1322;
constexpr int ID_NEXT = 1255, ID_PREV = 1256, ID_OUTLIERS = 1259, ID_TEXT = 1253, ID_COUNTER = 1254;

// The models' texts are UTF-8; a text that is not valid UTF-8 comes out empty.
wxString W(const std::string& s)
{
    return wxString::FromUTF8(s);
}

} // namespace

// --- outlier list -----------------------------------------------------------------------------------

COutlierDlgWx::COutlierDlgWx(wxWindow* pParent, COutlierList& list)
    : wxDialog(pParent, wxID_ANY, "Outlier List", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_list(list)
{
    // The dialog keeps a reference to the caller's list, which must live as long as the dialog
    // does.
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_pList = new wxListCtrl(this, ID_LIST, wxDefaultPosition, FromDIP(wxSize(640, 260)),
                             wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
    top->Add(m_pList, 1, wxEXPAND | wxALL, FromDIP(8));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, ID_CLOSE, "Close"), 0, wxRIGHT, FromDIP(6));
    buttons->Add(new wxButton(this, ID_PRINT, "&Print"), 0, wxRIGHT, FromDIP(6));
    buttons->Add(new wxButton(this, wxID_HELP, "Help"));
    BindViewerDialogHelp(*this);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(8));
    SetSizerAndFit(top);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); }, ID_CLOSE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnPrint(); }, ID_PRINT);
    m_pList->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) { OnColumnClick(e.GetColumn()); });
    // The Close button does not carry wxID_CANCEL, so Esc has to be pointed at it.
    SetEscapeId(ID_CLOSE);
    // The list must have its outliers before Fill reads heads and rows from it.
    m_list.ShowOutliers();
    Fill();
    CentreOnParent();
}

// Rebuilds the whole control from the list, columns included, so it serves both the first display
// and each change of order.
void COutlierDlgWx::Fill()
{
    m_pList->ClearAll();
    const std::vector<std::string> heads = m_list.GetColumnHeads();
    // Widths of the report at 96 dpi, "PCs" first when shown.
    std::vector<int> widths = {33, 33, 33, 38, 300, 33, 40};
    // The widths run parallel to the heads, so the first must go when "PCs" is not shown. The 300
    // then moves from index 4 to 3, and its column is 300 + 12 = 312 wide at 96 dpi. There must be
    // no more heads than widths: seven with "PCs", six without.
    if (!m_list.HasPCsColumn())
        widths.erase(widths.begin());
    for (size_t c = 0; c < heads.size(); ++c)
        m_pList->AppendColumn(W(heads[c]),
                              heads[c] == "Description" ? wxLIST_FORMAT_LEFT : wxLIST_FORMAT_RIGHT,
                              FromDIP(widths[c] + 12));
    for (size_t r = 0; r < m_list.GetNumRows(); ++r) {
        // Inserting a row sets its column 0; the other cells are filled through the index
        // returned.
        const long i = m_pList->InsertItem(static_cast<long>(r), W(m_list.CellText(r, 0)));
        for (size_t c = 1; c < heads.size(); ++c)
            m_pList->SetItem(i, static_cast<int>(c), W(m_list.CellText(r, static_cast<int32_t>(c))));
    }
}

void COutlierDlgWx::OnColumnClick(int nColumn)
{
    // A negative number means the click hit no column.
    if (nColumn < 0)
        return;
    m_list.OnColumnClick(nColumn);
    // The control holds copies of the texts, so it is filled again after the list has handled the
    // click.
    Fill();
}

// Copies the rows in the order now shown into a print job and runs it with the toolkit's print
// dialog. While the program is already printing, the request is dropped without a message.
void COutlierDlgWx::OnPrint()
{
    if (pAppCore && pAppCore->IsPrinting())
        return;
    try {
        // Lives to the end of the try block, so it is also released when a later step throws.
        CPrintingScope printing;
        std::vector<std::vector<std::string>> rows;
        const int32_t nCols = static_cast<int32_t>(m_list.GetColumnHeads().size());
        for (size_t r = 0; r < m_list.GetNumRows(); ++r) {
            std::vector<std::string> row;
            for (int32_t c = 0; c < nCols; ++c)
                row.push_back(m_list.CellText(r, c));
            rows.push_back(std::move(row));
        }
        // Without a result the job gets file type code 0.
        const int32_t nCode = m_list.GetResData() ? m_list.GetResData()->GetFileTypeCode() : 0;
        // A caller that gave no title gets "Object Warnings". The third argument is true when the
        // rows start without the "PCs" cell.
        CPrintObjectWarnings job(m_sTitle.empty() ? "Object Warnings" : m_sTitle, std::move(rows),
                                 !m_list.HasPCsColumn(), nCode);
        std::string sName = m_list.GetFileName();
        if (!sName.empty())
            ExtractPathParts(sName, false, true, false);
        // An unnamed result gets an empty prefix, not a lone space.
        job.m_sHeaderPrefix = sName.empty() ? std::string() : sName + " ";
        // Works on a copy of the program's print settings, so choices made in the print dialog do
        // not alter those by themselves.
        wxPrintDialogData data(AppPrintData());
        wxPrinter printer(&data);
        CPageStepPrintout out(job);
        // The final true makes the printer show its dialog before printing.
        printer.Print(this, &out, true);
    } catch (...) {
        ReportCaughtException("Cannot Proceed", std::current_exception());
    }
}

// Returns false, with no window shown, when the list cannot be set up from the result; true once
// the user has closed the dialog.
bool ShowOutlierList(wxWindow* pParent, CResData* pResData, const std::string& sFileName,
                     const std::string& sTitle)
{
    // Declared before the dialog, so it is destroyed after the dialog that refers to it.
    COutlierList list;
    if (!list.Initialize(pResData, sFileName))
        return false;
    COutlierDlgWx dlg(pParent, list);
    // Used only as the heading of a printout; the dialog's own caption does not change.
    dlg.m_sTitle = sTitle;
    dlg.ShowModal();
    return true;
}

// --- recommendations --------------------------------------------------------------------------------

CMCRListDlgWx::CMCRListDlgWx(wxWindow* pParent, CResData* pResData)
    : wxDialog(pParent, wxID_ANY, "MCR Message List", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_pList = new wxListCtrl(this, ID_MCR_LIST, wxDefaultPosition, FromDIP(wxSize(560, 150)),
                             wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
    m_pList->AppendColumn("Type", wxLIST_FORMAT_RIGHT, FromDIP(40));
    m_pList->AppendColumn("Previous Setting", wxLIST_FORMAT_LEFT, FromDIP(92));
    m_pList->AppendColumn("Recommendation", wxLIST_FORMAT_LEFT, FromDIP(381));
    // An error is reported inside the constructor, so the dialog still opens with the rows
    // inserted up to then.
    try {
        long i = 0;
        for (const SRecommendationRow& r : MCRRecommendationRows(pResData)) {
            const long n = m_pList->InsertItem(i++, W(r.sType));
            m_pList->SetItem(n, 1, W(r.sPreviousSetting));
            m_pList->SetItem(n, 2, W(r.sRecommendation));
        }
    } catch (...) {
        ReportCaughtException("Cannot Proceed", std::current_exception());
    }
    top->Add(m_pList, 1, wxEXPAND | wxALL, FromDIP(8));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, ID_CLOSE, "Close"), 0, wxRIGHT, FromDIP(6));
    buttons->Add(new wxButton(this, wxID_HELP, "Help"));
    BindViewerDialogHelp(*this);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(8));
    SetSizerAndFit(top);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); }, ID_CLOSE);
    SetEscapeId(ID_CLOSE);
    CentreOnParent();
}

// --- text warnings ----------------------------------------------------------------------------------

void CTextWarnControls::Bind(wxWindow* pPrev, wxWindow* pNext, wxWindow* pOutliers, wxTextCtrl* pText,
                             wxStaticText* pCounter)
{
    // The controls belong to their parent window; these are plain pointers. All five must be set
    // before Show, which uses them without a test.
    m_pPrev = pPrev;
    m_pNext = pNext;
    m_pOutliers = pOutliers;
    m_pText = pText;
    m_pCounter = pCounter;
}

// Copies the model's current state into the controls and has to be called after each change of the
// model. The scroll bar flag is ignored, since a multi-line text control handles scrolling itself.
void CTextWarnControls::Show(const CTextWarnings& w, bool /*bScrollBar*/)
{
    m_pPrev->Enable(w.IsPreviousEnabled());
    m_pNext->Enable(w.IsNextEnabled());
    m_pOutliers->Enable(w.IsOutliersEnabled());
    // ChangeValue, unlike SetValue, sends no text event.
    m_pText->ChangeValue(W(w.GetText()));
    m_pCounter->SetLabel(W(w.GetCounter()));
}

CTextWarnDlgWx::CTextWarnDlgWx(wxWindow* pParent, CTextWarnings& model)
    : wxDialog(pParent, wxID_ANY, "Text Warning List"), m_model(model)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* text = new wxTextCtrl(this, ID_TEXT, "", wxDefaultPosition, FromDIP(wxSize(380, 90)),
                                wxTE_MULTILINE | wxTE_READONLY);
    top->Add(text, 1, wxEXPAND | wxALL, FromDIP(8));
    auto* counter =
        new wxStaticText(this, ID_COUNTER, "", wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    top->Add(counter, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(8));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* prev = new wxButton(this, ID_PREV, "<< &Previous");
    auto* next = new wxButton(this, ID_NEXT, "&Next >>");
    auto* outliers = new wxButton(this, ID_OUTLIERS, "&Outliers...");
    row->Add(prev, 0, wxRIGHT, FromDIP(6));
    row->Add(next, 0, wxRIGHT, FromDIP(6));
    row->Add(outliers, 0, wxRIGHT, FromDIP(18));
    // With wxID_CANCEL the dialog closes on this button and on Esc without a handler of its own.
    row->Add(new wxButton(this, wxID_CANCEL, "Close"), 0, wxRIGHT, FromDIP(6));
    row->Add(new wxButton(this, wxID_HELP, "Help"));
    BindViewerDialogHelp(*this);
    top->Add(row, 0, wxALIGN_RIGHT | wxALL, FromDIP(8));
    SetSizerAndFit(top);
    // The controls must be bound before the first Show at the end of the constructor.
    m_controls.Bind(prev, next, outliers, text, counter);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Step(true); }, ID_NEXT);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Step(false); }, ID_PREV);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // Caught here, so an error in the outlier list does not leave the event handler and
            // the text warnings stay open.
            try {
                ShowOutlierList(this, m_model.GetResData(), m_model.GetFileName(), m_sTitle);
            } catch (...) {
                ReportCaughtException("Cannot Proceed", std::current_exception());
            }
        },
        ID_OUTLIERS);
    // Starts at the number the model already has. The model is the caller's, so the position
    // reached here remains in it after the dialog closes.
    m_model.ShowTextWarning(m_model.GetCurrentNumber());
    m_controls.Show(m_model, false);
    CentreOnParent();
}

// At either end the model refuses the step and a bell sounds; the display is refreshed in both
// cases.
void CTextWarnDlgWx::Step(bool bNext)
{
    if (!(bNext ? m_model.Next() : m_model.Previous()))
        wxBell();
    m_controls.Show(m_model, false);
}

// Unlike the dialog, the bar owns its model and stays open while SetResData switches it between
// results.
CTextWarnBarWx::CTextWarnBarWx(wxWindow* pParent, wxWindowID id) : wxPanel(pParent, id)
{
    SetName("Text Warning List");
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* prev = new wxButton(this, ID_PREV, "<<", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    auto* next = new wxButton(this, ID_NEXT, ">>", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    auto* outliers = new wxButton(this, ID_OUTLIERS, "Outliers...");
    // Three lines high: a warning of more lines gets the toolkit's scroll bar, which needs that room.
    auto* text =
        new wxTextCtrl(this, ID_TEXT, "", wxDefaultPosition,
                       wxSize(FromDIP(420), std::max(FromDIP(44), 3 * GetCharHeight() + FromDIP(12))),
                       wxTE_MULTILINE | wxTE_READONLY);
    // The fixed width keeps the text beside it from shifting when the counter's length changes.
    auto* counter = new wxStaticText(this, ID_COUNTER, "", wxDefaultPosition, FromDIP(wxSize(110, -1)),
                                     wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    row->Add(prev, 0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(3));
    row->Add(next, 0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(3));
    row->Add(outliers, 0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(3));
    row->Add(text, 1, wxEXPAND | wxALL, FromDIP(3));
    row->Add(counter, 0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(3));
    SetSizerAndFit(row);
    m_controls.Bind(prev, next, outliers, text, counter);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Step(true); }, ID_NEXT);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Step(false); }, ID_PREV);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            try {
                // The list opens over the program's main window, not over this narrow bar.
                ShowOutlierList(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, m_model.GetResData(),
                                m_model.GetFileName(), m_sTitle);
            } catch (...) {
                ReportCaughtException("Cannot Proceed", std::current_exception());
            }
        },
        ID_OUTLIERS);
    auto right = [this](wxMouseEvent&) { OnRightDown(); };
    Bind(wxEVT_RIGHT_DOWN, right);
    // Mouse events do not travel from a child to its parent, so the counter needs its own binding
    // for a click on it to open the menu.
    counter->Bind(wxEVT_RIGHT_DOWN, right);
    // Puts the controls into the state for no result; the model must therefore accept a null
    // result.
    SetResData(nullptr, 0, 1);
}

// Called when the bar should show another result or view; the model is switched first, as the
// controls read from it.
void CTextWarnBarWx::SetResData(CResData* pResData, int32_t nViewKey, int32_t nWarning)
{
    m_model.SetResData(pResData, nViewKey, nWarning);
    m_controls.Show(m_model, m_model.NeedsScrollBar());
}

// Tells the caller whether the model moved; false comes with a bell and the same warning still
// shown.
bool CTextWarnBarWx::Step(bool bNext)
{
    const bool b = bNext ? m_model.Next() : m_model.Previous();
    if (!b)
        wxBell();
    m_controls.Show(m_model, m_model.NeedsScrollBar());
    return b;
}

void CTextWarnBarWx::OnRightDown()
{
    wxMenu menu;
    constexpr int ID_BAR_CLOSE = 8;
    menu.Append(ID_BAR_CLOSE, "&Close");
    // The choice comes back as a return value, so the menu's id cannot clash with the bar's
    // buttons. Dismissing the menu matches no entry and changes nothing.
    const int nChosen = GetPopupMenuSelectionFromUser(menu);
    if (nChosen == ID_BAR_CLOSE) {
        // An owner that set a callback decides what closing means; otherwise the bar only hides
        // and keeps its model.
        if (m_onClose)
            m_onClose();
        else
            Hide();
    }
}
