// "Evenly Distributed Samples" in wxWidgets: the method, a table of the components with one
// editable number column, OK, Cancel and Help, the model's explained-variance picture and
// Variance. The table reports each ended edit to the model,
// which says where editing goes on.

#include "ui/plotdlgs/SampleSelDlgWx.h"

#include "base/ErrorMsg.h"
#include "plotdlgs/SampleSelDlg.h"
#include "ui/controls/ExtControls.h"
#include "ui/controls/ThumbnailWx.h"
#include "ui/plotdlgs/PlotErrorDlgsWx.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <exception>
#include <string>

namespace {

// Shows a modal dialog in which a number is edited for each component, with the model deciding
// what is valid and where editing continues. The grid is only a view: a finished edit is checked
// by InRange, handed to the model by EndEdit, and the column is then rewritten from the model.
// Tab, Shift+Tab, Up and Down arrive through the key hook, other ends of an edit through the
// grid's own change events. Guarded turns an exception from the work it wraps into a reported
// error, so that it does not escape into the wxWidgets event loop.
template <class F>
void Guarded(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        ReportCaughtException("Unable to proceed", e);
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}

// Holds a reference to the model, which must outlive the dialog, and plain pointers to controls
// that the dialog owns as its children.
class CSampleSelDlgWx : public wxDialog {
public:
    CSampleSelDlgWx(wxWindow* pParent, CSampleSelModel& m)
        : wxDialog(pParent, wxID_ANY, "Evenly Distributed Samples"), m_Model(m)
    {
        auto* top = new wxBoxSizer(wxHORIZONTAL);
        auto* left = new wxBoxSizer(wxVERTICAL);
        auto* method = new wxStaticBoxSizer(wxVERTICAL, this, "Method");
        // wxRB_GROUP starts the group and the next button joins it, so exactly these two exclude
        // each other.
        m_pMinMax = new wxRadioButton(method->GetStaticBox(), wxID_ANY, "Min/max", wxDefaultPosition,
                                      wxDefaultSize, wxRB_GROUP);
        m_pClasses = new wxRadioButton(method->GetStaticBox(), wxID_ANY, "Classes");
        method->Add(m_pMinMax, 0, wxALL, FromDIP(3));
        method->Add(m_pClasses, 0, wxALL, FromDIP(3));
        left->Add(method, 0, wxEXPAND | wxBOTTOM, FromDIP(8));

        m_pGrid = new wxGrid(this, wxID_ANY);
        m_pGrid->SetName("samplesTable");
        m_pGrid->CreateGrid(m.GetNumPCs(), 2);
        m_pGrid->HideRowLabels();
        m_pGrid->SetColLabelValue(0, "PC no.");
        m_pGrid->SetColLabelValue(1, wxString::FromUTF8(m.ColumnTitle()));
        m_pGrid->DisableDragRowSize();
        for (int r = 0; r < m.GetNumPCs(); ++r) {
            // Rows count from 0 and components from 1, so row 0 shows "1".
            m_pGrid->SetCellValue(r, 0, std::to_string(r + 1));
            m_pGrid->SetReadOnly(r, 0);
            // Without a minimum and maximum this editor is a plain text control, which InRange
            // relies on when it puts in a replacement. The bounds come from the model instead.
            m_pGrid->SetCellEditor(r, 1, new wxGridCellNumberEditor());
        }
        m_pGrid->SetColSize(0, FromDIP(70));
        m_pGrid->SetColSize(1, FromDIP(115));
        m_pGrid->SetMinSize(wxSize(FromDIP(200), FromDIP(160)));
        left->Add(m_pGrid, 1, wxEXPAND);
        top->Add(left, 1, wxALL | wxEXPAND, FromDIP(8));

        auto* col = new wxBoxSizer(wxVERTICAL);
        auto* ok = new wxButton(this, wxID_OK, "OK");
        col->Add(ok, 0, wxBOTTOM | wxEXPAND, FromDIP(4));
        col->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxBOTTOM | wxEXPAND, FromDIP(4));
        col->Add(new wxButton(this, wxID_HELP, "Help"), 0, wxEXPAND);
        // The model's explained variance: a picture beside its dialog's button.
        col->AddStretchSpacer(1);
        m_pPicture = new CThumbnailCtrl(this, wxID_ANY, FromDIP(wxSize(96, 80)));
        m_pPicture->SetName("picture");
        m_pPicture->SetResult(m.GetResult());
        // The picture is for display only; disabled, it takes neither clicks nor focus.
        m_pPicture->Enable(false);
        col->Add(m_pPicture, 0, wxTOP | wxALIGN_CENTER_HORIZONTAL, FromDIP(12));
        auto* variance = new wxButton(this, wxID_ANY, "Variance");
        col->Add(variance, 0, wxTOP | wxEXPAND, FromDIP(4));
        top->Add(col, 0, wxALL | wxEXPAND, FromDIP(8));
        SetSizerAndFit(top);
        ok->SetDefault();
        // Fills the column before any handler is bound.
        ShowNumbers();

        m_pMinMax->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { Method(false); });
        m_pClasses->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { Method(true); });
        ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Ok(); });
        variance->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Guarded([this] { m_Model.OnVariance(); }); });
        // The lookup finds the Help button by its id, so it has to run after that button has been
        // created.
        FindWindow(wxID_HELP)->Bind(
            wxEVT_BUTTON, [](wxCommandEvent&) { Guarded([] { ShowPlotDialogHelp(IDD_SAMPLE_SELECTION); }); });
        // How an edit ends decides where editing goes on: Tab, Shift+Tab, Up and Down end it here,
        // Enter and Esc as the table ends it.
        Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
            using EEnd = CSampleSelModel::EEnd;
            // With no editor open the keys keep their usual meaning, such as Tab moving between
            // controls.
            if (!m_pGrid->IsCellEditControlShown()) {
                e.Skip();
                return;
            }
            EEnd eEnd = EEnd::Enter;
            switch (e.GetKeyCode()) {
            case WXK_TAB:
                eEnd = e.ShiftDown() ? EEnd::ShiftTab : EEnd::Tab;
                break;
            case WXK_DOWN:
                eEnd = EEnd::Down;
                break;
            case WXK_UP:
                eEnd = EEnd::Up;
                break;
            default:
                // Enter, Esc and ordinary typing go on to the editor and the grid.
                e.Skip();
                return;
            }
            // The event is not skipped from here on, so the grid does not move the cursor itself,
            // even when the number is refused.
            Guarded([&] {
                const int nRow = m_pGrid->GetGridCursorRow();
                // GetCellEditor hands out a counted reference. The text is copied first and the
                // reference released afterwards, on every path.
                wxGridCellEditor* ed = m_pGrid->GetCellEditor(nRow, 1);
                const wxString s = ed ? ed->GetValue() : wxString();
                if (ed)
                    ed->DecRef();
                if (!InRange(s))
                    return;
                // Hiding does not save the text into the cell. The number reaches the model as s,
                // and the grid raises no change event that would end the same edit twice.
                m_pGrid->HideCellEditControl();
                EndEdit(nRow, s, eEnd);
            });
        });
        m_pGrid->Bind(wxEVT_GRID_CELL_CHANGING, [this](wxGridEvent& e) {
            // The event carries the new text before it is stored; a veto keeps the old value in
            // the cell.
            if (!InRange(e.GetString()))
                e.Veto();
        });
        m_pGrid->Bind(wxEVT_GRID_CELL_CHANGED, [this](wxGridEvent& e) {
            Guarded([&] {
                const int nRow = e.GetRow();
                // The cell already holds the new text here. This way of ending counts as Enter.
                EndEdit(nRow, m_pGrid->GetCellValue(nRow, 1), CSampleSelModel::EEnd::Enter);
            });
        });
        m_pGrid->Bind(wxEVT_GRID_SELECT_CELL, [this](wxGridEvent& e) {
            // The number column only; the component number is a label.
            if (e.GetCol() == 0 && e.Selecting()) {
                e.Veto();
                // Moving the cursor raises this event again with column 1, which passes through to
                // Skip, so the redirection happens once.
                m_pGrid->SetGridCursor(e.GetRow(), 1);
                return;
            }
            e.Skip();
        });
        CentreOnParent();
        m_pGrid->SetGridCursor(0, 1);
        m_pGrid->SetFocus();
    }

private:
    /// A number the cells take; else the user is told, the nearer bound goes into the open
    /// editor and the edit stays.
    bool InRange(const wxString& s)
    {
        // The model's answer has three parts: accepted or not, a message that may be empty, and an
        // optional replacement.
        const listedit::SCellCheck c = m_Model.CheckNumber(s.utf8_string());
        if (c.bOk)
            return true;
        if (!c.sMessage.empty())
            wxMessageBox(wxString::FromUTF8(c.sMessage), "Evenly Distributed Samples",
                         wxOK | wxICON_EXCLAMATION, this);
        if (c.bReplace && m_pGrid->IsCellEditControlShown()) {
            wxGridCellEditor* ed = m_pGrid->GetCellEditor(m_pGrid->GetGridCursorRow(), 1);
            if (auto* t = ed ? dynamic_cast<wxTextCtrl*>(ed->GetWindow()) : nullptr) {
                // ChangeValue sends no text event, and with everything selected the next key typed
                // replaces the bound.
                t->ChangeValue(wxString::FromUTF8(c.sReplacement));
                t->SelectAll();
            }
            if (ed)
                ed->DecRef();
        }
        return false;
    }
    // Stores the number and moves to the row the model names. From row 2, an answer of 3 puts the
    // cursor on row 3 and opens its editor; a negative answer leaves the cursor on row 2 with no
    // editor.
    void EndEdit(int nRow, const wxString& s, CSampleSelModel::EEnd eEnd)
    {
        const int nNext = m_Model.EndEdit(nRow, s.utf8_string(), eEnd);
        // Rewrites all rows, so the column shows what the model holds and not what was typed.
        // SetCellValue raises no change event, so this does not lead back here.
        ShowNumbers();
        m_pGrid->SetGridCursor(nNext >= 0 ? nNext : nRow, 1);
        if (nNext < 0)
            return;
        wxWeakRef<wxGrid> g(m_pGrid);
        // Opening the editor waits until the current key or grid event is finished. The weak
        // reference covers a grid destroyed before then.
        CallAfter([g] {
            if (g.get())
                g->EnableCellEditControl();
        });
    }
    void ShowNumbers()
    {
        for (int r = 0; r < m_Model.GetNumPCs(); ++r)
            m_pGrid->SetCellValue(r, 1, std::to_string(m_Model.GetNumber(r)));
    }
    void Method(bool bClasses)
    {
        Guarded([&] {
            m_Model.SetClasses(bClasses);
            // Read after the method is set, because the title depends on it.
            m_pGrid->SetColLabelValue(1, wxString::FromUTF8(m_Model.ColumnTitle()));
        });
    }
    void Ok()
    {
        if (m_pGrid->IsCellEditControlShown()) {
            // Saving sends an open edit through the grid's change events, and so through the same
            // check, before the model's OnOK runs.
            m_pGrid->SaveEditControlValue();
            m_pGrid->HideCellEditControl();
        }
        bool bOk = false;
        // If OnOK throws, the error is reported, bOk stays false and the dialog ends as cancelled.
        Guarded([&] { bOk = m_Model.OnOK(); });
        EndModal(bOk ? wxID_OK : wxID_CANCEL);
    }

    CSampleSelModel& m_Model;
    wxRadioButton* m_pMinMax = nullptr;
    wxRadioButton* m_pClasses = nullptr;
    wxGrid* m_pGrid = nullptr;
    CThumbnailCtrl* m_pPicture = nullptr;
};

} // namespace

// Registers how the model shows its dialog, so it must run before the model first asks for one.
// The runner blocks until the dialog closes and returns true for OK only.
void InstallSampleSelDialog()
{
    CSampleSelModel::SetRunner([](CSampleSelModel& m) {
        CSampleSelDlgWx dlg(ActiveParent(), m);
        return dlg.ShowModal() == wxID_OK;
    });
}
