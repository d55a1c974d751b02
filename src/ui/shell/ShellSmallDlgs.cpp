#include "ui/shell/ShellSmallDlgs.h"

#include "appcore/AppCore.h"
#include "base/CodeTexts.h"
#include "base/ErrorMsg.h"
#include "store/UserDefs.h"
#include "ui/shell/MainFrame.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <fstream>
#include <sys/sysinfo.h>

namespace {

wxString W(const std::string& s)
{
    return wxString::FromUTF8(s);
}

/// The light bulb beside the heading.
wxBitmap BulbBitmap()
{
    // The glass and the socket share the centre line x = 16: the ellipse spans 4 to 28 and the
    // rectangle 10 to 22. The socket starts at y = 25, just inside the ellipse that ends at 26, so
    // no gap shows between them.
    wxBitmap bmp(32, 40);
    wxMemoryDC dc(bmp);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(wxColour(120, 100, 0)));
    dc.SetBrush(wxBrush(wxColour(255, 230, 80)));
    dc.DrawEllipse(4, 2, 24, 24);
    dc.SetBrush(wxBrush(wxColour(160, 160, 160)));
    dc.DrawRectangle(10, 25, 12, 10);
    dc.DrawLine(10, 29, 22, 29);
    dc.DrawLine(10, 32, 22, 32);
    // The bitmap must be released from the device context before it is copied out, since a bitmap
    // still selected into one may not be used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bmp;
}

} // namespace

// ---- tip of the day ---------------------------------------------------------------------------

CTipDlg::CTipDlg(wxWindow* pParent, CDirectory& rContext, const std::string& sTipsFile)
    : wxDialog(pParent, wxID_ANY, "Tip of the Day"), m_tips(rContext, sTipsFile)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* area = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(380, 160), wxBORDER_SIMPLE);
    area->SetBackgroundColour(*wxWHITE);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    auto* head = new wxBoxSizer(wxHORIZONTAL);
    head->Add(new wxStaticBitmap(area, wxID_ANY, BulbBitmap()), 0, wxALL, 6);
    auto* heading = new wxStaticText(area, wxID_ANY, "Did you know...");
    heading->SetFont(heading->GetFont().Bold().Scaled(1.3f));
    head->Add(heading, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
    inner->Add(head, 0);
    m_pText = new wxStaticText(area, IDC_TIP_TEXT, "", wxDefaultPosition, wxSize(340, 90));
    m_pText->SetBackgroundColour(*wxWHITE);
    inner->Add(m_pText, 1, wxEXPAND | wxALL, 12);
    area->SetSizer(inner);
    top->Add(area, 1, wxEXPAND | wxALL, 10);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_pStartup = new wxCheckBox(this, IDC_TIP_STARTUP, "&Show tips on startup");
    m_pStartup->SetValue(m_tips.GetStartup());
    row->Add(m_pStartup, 0, wxALIGN_CENTER_VERTICAL);
    row->AddStretchSpacer();
    auto* next = new wxButton(this, IDC_TIP_NEXT, "&Next Tip");
    // Without an open tips file there is nothing to step through, so the button stays grey while
    // the dialog itself still works.
    next->Enable(m_tips.IsFileOpen());
    row->Add(next, 0, wxRIGHT, 6);
    auto* close = new wxButton(this, wxID_OK, "Close");
    close->SetDefault();
    row->Add(close, 0);
    top->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    // The dialog is fitted while the tip text is still empty, so its size comes from the fixed
    // panel and text sizes and not from the length of the first tip.
    SetSizerAndFit(top);
    m_pText->SetLabel(W(m_tips.GetTip()));
    m_pText->Wrap(340);
    next->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { NextTip(); });
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // This is the path that hands the check box to the tips object. It must be read before the
        // dialog ends.
        m_tips.Close(m_pStartup->GetValue());
        EndModal(wxID_OK);
    });
    // Esc ends the dialog as its close box does: the start-up choice stays as it was.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        // EndModal is valid only while the dialog runs modally, hence the IsModal test. Esc with a
        // modifier key is left to the normal handling.
        if (e.GetKeyCode() == WXK_ESCAPE && e.GetModifiers() == wxMOD_NONE && IsModal()) {
            EndModal(wxID_CANCEL);
            return;
        }
        // The hook sees keys before the controls do; without Skip it would swallow the rest, and
        // Tab, Space and the mnemonics would stop working.
        e.Skip();
    });
}

// Advances the tips object first and then reads the tip it stands on. Wrap puts line breaks into
// the label itself, so the label is set anew from the unwrapped tip before it is wrapped again.
void CTipDlg::NextTip()
{
    m_tips.NextTip();
    m_pText->SetLabel(W(m_tips.GetTip()));
    m_pText->Wrap(340);
}

std::string TipsFilePath(const CAppCore& core)
{
    // The name is appended with no separator between, so the program directory has to end in one.
    return core.GetProgramDir() + TIPS_FILE_NAME;
}

void ShowTipOfTheDay(wxWindow* pParent, CAppCore& core)
{
    try {
        // The tests run from left to right and the last one guards the dereference below: with no
        // user defaults there is no context directory to open the tips in.
        if (core.IsNoUserLogin() || core.UserIsSupervisor() || !core.GetCurUserDefs())
            return;
        CTipDlg dlg(pParent, core.GetCurUserDefs()->GetContextDir(), TipsFilePath(core));
        dlg.ShowModal();
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}

void ShowTipAtStartup(wxWindow* pParent, CAppCore& core)
{
    try {
        if (core.IsNoUserLogin() || core.UserIsSupervisor() || core.IsRunEmbedded() || !core.GetCurUserDefs())
            return;
        // The offset moves on by one tip also when the dialog does not show.
        CTipDlg dlg(pParent, core.GetCurUserDefs()->GetContextDir(), TipsFilePath(core));
        // The flag is read through the dialog's own tips object, so the dialog has to be built
        // before it is known whether it will be shown.
        if (dlg.GetTips().GetStartup())
            dlg.ShowModal();
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}

// ---- about box --------------------------------------------------------------------------------

const char* AboutTexts::Notice()
{
    // The escape stands for a non-ASCII character, so callers convert this text with W, as the
    // about box and the splash both do.
    return "Copyright \u00a9 Veltrane Software. All rights reserved.";
}

std::vector<std::string> AboutTexts::ContactLines()
{
    return {"Veltrane Software", "Support: support@veltrane.example", "Sales: sales@veltrane.example"};
}

const char* AboutTexts::Warning()
{
    return "Warning: this computer program is protected by copyright law and international treaties. "
           "Unauthorized reproduction or distribution of this program, or any portion of it, may result "
           "in civil and criminal penalties.";
}

std::vector<std::string> AboutStatusLines()
{
#ifdef NDEBUG
    // NDEBUG is the macro that also switches assert off, so the word shown tells whether this
    // source was compiled with assertions.
    const char* mode = "Release";
#else
    const char* mode = "Debug";
#endif
    std::vector<std::string> lines = {"Build Status", std::string("    Build date:\t\t") + __DATE__,
                                      std::string("    Build mode:\t\t") + mode, "Memory Status"};
    struct sysinfo si {};
    // When the call fails or reports no memory, the list ends with the "Memory Status" heading.
    // The test for zero also protects the division in the load line.
    if (::sysinfo(&si) == 0 && si.totalram > 0) {
        // sysinfo counts in blocks of mem_unit bytes. The cast comes before the multiplication so
        // that the product is formed in 64 bits even where unsigned long has 32.
        const unsigned long long total = static_cast<unsigned long long>(si.totalram) * si.mem_unit;
        // What the kernel can give without swapping (the page cache counts as available), when it
        // says so; the free and buffer memory otherwise.
        unsigned long long avail = static_cast<unsigned long long>(si.freeram + si.bufferram) * si.mem_unit;
        std::ifstream meminfo("/proc/meminfo");
        std::string key;
        unsigned long long kb = 0;
        // Reads a name and a number from each line until the wanted name turns up. If the file
        // cannot be opened the first read fails, and the estimate from sysinfo stays in force.
        while (meminfo >> key >> kb) {
            if (key == "MemAvailable:") {
                // The file counts in KB, so the shift by 10 gives bytes. Capping at the total
                // keeps the percentage below from wrapping round, as the arithmetic is unsigned.
                avail = std::min(total, kb << 10);
                break;
            }
            // Drops the unit and the line end. Otherwise "kB" would be read as the next name, the
            // number after it would fail to parse and the loop would stop after one line.
            meminfo.ignore(64, '\n');
        }
        lines.push_back("    Total physical memory:\t" + std::to_string(total >> 10) + " KB");
        // The division rounds down, so the load rounds up: with 5 of 16 GB available, 500 / 16
        // gives 31 and the line shows 69 %.
        lines.push_back("    Memory load:\t\t" + std::to_string(100 - avail * 100 / total) + " %");
    }
    return lines;
}

CAboutDlg::CAboutDlg(wxWindow* pParent, const std::string& sCaption, const std::string& sAppNameVer,
                     const std::string& sNotice, const std::vector<std::string>& contact,
                     const std::vector<std::string>& additional)
    : wxDialog(pParent, wxID_ANY, W(sCaption))
{
    // Dialog units scale with the dialog's font, so the pixel size is worked out here once and
    // then used for the wrap width, the size and the minimum size.
    const wxSize box = ConvertDialogToPixels(wxSize(260, 260));
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* head = new wxBoxSizer(wxHORIZONTAL);
    head->Add(
        new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX)), 0,
        wxALL, 8);
    auto* texts = new wxBoxSizer(wxVERTICAL);
    auto* name = new wxStaticText(this, wxID_ANY, W(sAppNameVer));
    name->SetFont(wxFont(wxFontInfo(16).Bold().Family(wxFONTFAMILY_SWISS)));
    texts->Add(name, 0, wxBOTTOM, 4);
    texts->Add(new wxStaticText(this, wxID_ANY, W(sNotice)), 0);
    head->Add(texts, 1, wxEXPAND | wxALL, 8);
    top->Add(head, 0, wxEXPAND);
    // Adds a label and a read-only field with the lines joined by newlines; no newline follows the
    // last one. Both fields have proportion 1, so they share the height left over when the box is
    // enlarged.
    auto edit = [&](const char* label, int id, const std::vector<std::string>& lines) {
        top->Add(new wxStaticText(this, wxID_ANY, label), 0, wxLEFT | wxRIGHT | wxTOP, 10);
        wxString text;
        for (size_t i = 0; i < lines.size(); ++i)
            text += (i ? "\n" : "") + W(lines[i]);
        auto* t = new wxTextCtrl(this, id, text, wxDefaultPosition, wxSize(-1, 90),
                                 wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL);
        top->Add(t, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
    };
    edit("&Contact information:", IDC_ABOUT_CONTACT, contact);
    edit("&Additional information:", IDC_ABOUT_ADDITIONAL, additional);
    top->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    auto* warning = new wxStaticText(this, wxID_ANY, AboutTexts::Warning());
    warning->SetFont(warning->GetFont().Smaller());
    // Wrapping at three quarters of the width leaves the last quarter for the OK button;
    // unwrapped, the long warning would ask for one very wide line.
    warning->Wrap(box.x * 3 / 4);
    bottom->Add(warning, 1, wxRIGHT, 10);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    bottom->Add(ok, 0, wxALIGN_BOTTOM);
    top->Add(bottom, 0, wxEXPAND | wxALL, 10);
    SetSizer(top);
    // The size is set by hand and not by fitting, so Layout has to run afterwards to place the
    // controls, and centring comes last because it needs the final size.
    SetSize(box);
    SetMinSize(box);
    Layout();
    CentreOnParent();
}

void ShowAboutBox(wxWindow* pParent, const CAppCore& core)
{
    std::string version;
    FileVersion2Str(core.GetCreatorVersion(), version);
    CAboutDlg dlg(pParent, "About The Veltrane", "The Veltrane\u00ae " + version, AboutTexts::Notice(),
                  AboutTexts::ContactLines(), AboutStatusLines());
    dlg.ShowModal();
}

// ---- splash -------------------------------------------------------------------------------------

wxBitmap MakeSplashBitmap(const std::string& sVersion)
{
    const wxColour base(70, 90, 130);
    wxBitmap logo = MakeLogoBitmap(base, wxSize(480, 280));
    wxMemoryDC dc(logo);
    dc.SetTextForeground(*wxWHITE);
    dc.SetFont(wxFont(wxFontInfo(11).Bold().Family(wxFONTFAMILY_SWISS)));
    const wxString v = W("The Veltrane\u00ae " + sVersion);
    // Right-aligned with a margin of 12 pixels: a text 200 wide starts at 480 - 200 - 12 = 268 and
    // ends at 468. The extent depends on the font selected, so the font is set before measuring.
    dc.DrawText(v, 480 - dc.GetTextExtent(v).x - 12, 280 - 40);
    dc.SetFont(wxFont(wxFontInfo(8).Family(wxFONTFAMILY_SWISS)));
    const wxString c = W(AboutTexts::Notice());
    dc.DrawText(c, 480 - dc.GetTextExtent(c).x - 12, 280 - 20);
    // Releases the bitmap from the device context so that the caller can use it.
    dc.SelectObject(wxNullBitmap);
    return logo;
}

// The splash window destroys itself when it closes by time-out, key or click, so a caller that
// keeps the pointer must not assume it is still valid later.
wxSplashScreen* ShowSplash(const std::string& sVersion, int nSeconds)
{
    const long style = wxSPLASH_CENTRE_ON_SCREEN | (nSeconds > 0 ? wxSPLASH_TIMEOUT : wxSPLASH_NO_TIMEOUT);
    // The time-out is in milliseconds, so 3 seconds become 3000; for zero or less the no-timeout
    // style is set and 0 is passed. The explicit window style replaces a default that includes
    // stay-on-top.
    auto* s =
        new wxSplashScreen(MakeSplashBitmap(sVersion), style, nSeconds > 0 ? nSeconds * 1000 : 0, nullptr,
                           wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE | wxFRAME_NO_TASKBAR);
    // Paints at once, since the splash may be shown before an event loop runs that would otherwise
    // deliver the paint event.
    s->Update();
    return s;
}
