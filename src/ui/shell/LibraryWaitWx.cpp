/*
 * Shows a small progress box while a library works and records whether the user wants to stop.
 * CLibraryWait owns the sequence: Begin opens the box and disables the other windows, Pulse moves
 * the bar, and End undoes both. Stop interrupts nothing by itself; the working code has to poll
 * IsStopPressed.
 */
#include "ui/shell/LibraryWaitWx.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>

CLibraryWaitBox::CLibraryWaitBox(wxWindow* pParent, const wxString& sText)
    : wxDialog(pParent, wxID_ANY, kCaption, wxDefaultPosition, wxDefaultSize, wxCAPTION | wxCLOSE_BOX)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, sText), 0, wxLEFT | wxRIGHT | wxTOP, FromDIP(12));
    m_pBar = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, FromDIP(wxSize(320, -1)));
    top->Add(m_pBar, 0, wxEXPAND | wxALL, FromDIP(12));
    // Escape and the close box press it too.
    m_pStop = new wxButton(this, wxID_CANCEL, "&Stop");
    top->Add(m_pStop, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
    SetSizerAndFit(top);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnStop(); }, wxID_CANCEL);
    // Closing counts as Stop, and the veto keeps the box open until End removes it.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        if (e.CanVeto())
            e.Veto();
        OnStop();
    });
}

void CLibraryWaitBox::Pulse()
{
    if (!m_bStop)
        m_pBar->Pulse();
}

void CLibraryWaitBox::OnStop()
{
    if (m_bStop)
        return;
    m_bStop = true;
    m_pStop->SetLabel("Stopping...");
    m_pStop->Disable();
}

CLibraryWait::CLibraryWait() = default;

CLibraryWait::~CLibraryWait()
{
    End();
}

void CLibraryWait::Begin(wxWindow* pParent, std::string_view text)
{
    if (m_pBox)
        return;
    auto* box = new CLibraryWaitBox(pParent, wxString::FromUTF8(text.data(), text.size()));
    m_pBox = box;
    // Near the bottom of the main window: a library's own dialog is usually centred.
    const wxRect area =
        pParent && pParent->IsShown() ? pParent->GetScreenRect() : wxDisplay(box).GetClientArea();
    const wxSize size = box->GetSize();
    // Centred across the area, 60 scaled pixels above its bottom; the maximum keeps the box from
    // starting above the area's top.
    box->Move(area.x + (area.width - size.x) / 2,
              area.y + std::max(0, area.height - size.y - box->FromDIP(60)));
    m_pDisabler = std::make_unique<wxWindowDisabler>(box);
    box->Show();
    // Paints at once, without waiting for the event loop.
    box->Update();
}

void CLibraryWait::End()
{
    // The other windows are enabled before the box hides, so that activation can return to one of
    // them. A second call finds nothing to do.
    m_pDisabler.reset();
    if (CLibraryWaitBox* box = m_pBox.get()) {
        m_pBox = nullptr;
        box->Hide();
        box->Destroy();
    }
}

void CLibraryWait::Pulse()
{
    if (m_pBox)
        m_pBox->Pulse();
}

bool CLibraryWait::IsStopPressed() const
{
    return m_pBox && m_pBox->IsStopPressed();
}
