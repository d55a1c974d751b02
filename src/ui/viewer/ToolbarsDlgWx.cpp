/*
 * Builds a column of check boxes from ViewerToolbarRows() and passes each click straight to the
 * toolbars model. The row index ties together the box, the table row and the model's entry, so all
 * three must keep the same order. After each click all boxes are read back from the model, which
 * holds the real state.
 */
#include "ui/viewer/ToolbarsDlgWx.h"

#include "base/ErrorMsg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>

#include <string>

CViewerToolbarsDlg::CViewerToolbarsDlg(wxWindow* pParent, CAppCore& core, std::function<void()> onHelp)
    : wxDialog(pParent, wxID_ANY, "Viewer Toolbars"), m_model(core), m_onHelp(std::move(onHelp))
{
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* boxes = new wxBoxSizer(wxVERTICAL);
    const auto& rows = ViewerToolbarRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        // The control numbers lie beyond wx's window ids: they name the boxes.
        auto* b = new wxCheckBox(this, wxID_ANY, wxString::FromUTF8(rows[i].sText));
        b->SetName(std::to_string(rows[i].nControl));
        b->Bind(wxEVT_CHECKBOX, [this, i](wxCommandEvent&) {
            try {
                m_model.Toggle(i);
            } catch (const std::exception& e) {
                ReportCaughtException("Cannot show or hide the tool bar", e);
            } catch (...) {
                ReportCaughtException("Cannot show or hide the tool bar", std::current_exception());
            }
            // Runs after a failed toggle too, so a box that the click has already flipped returns
            // to the model's state.
            Refresh();
        });
        boxes->Add(b, 0, wxALL, 4);
        m_boxes.push_back(b);
    }
    top->Add(boxes, 1, wxALL, 8);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    auto* close = new wxButton(this, wxID_OK, "Close");
    close->SetDefault();
    buttons->Add(close, 0, wxEXPAND | wxBOTTOM, 6);
    auto* help = new wxButton(this, wxID_HELP, "Help");
    help->Enable(static_cast<bool>(m_onHelp));
    help->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (m_onHelp)
            m_onHelp();
    });
    buttons->Add(help, 0, wxEXPAND);
    top->Add(buttons, 0, wxALL, 8);
    SetSizerAndFit(top);
    // The dialog has no Cancel button; Escape therefore acts as Close and ends with wxID_OK.
    SetEscapeId(wxID_OK);
    Refresh();
}

// Hides wxWindow::Refresh and repaints nothing itself. SetValue sends no wxEVT_CHECKBOX, so the
// toggle handlers do not run again from here.
void CViewerToolbarsDlg::Refresh()
{
    for (size_t i = 0; i < m_boxes.size(); ++i)
        m_boxes[i]->SetValue(m_model.IsChecked(i));
}
