#include "plugins/bff3/ui/Bff3HelpFrame.h"

#include "platform/helpbook/HelpPlace.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/log.h>
#include <wx/sizer.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace bff3 {

namespace {

/// The least size of the help window beside the dialog, and the size it asks for.
constexpr int kLeastWidth = 420, kLeastHeight = 300, kWantedWidth = 560, kWantedHeight = 640;

plat::SPlaceRect Place(const wxRect& r)
{
    return {r.x, r.y, r.width, r.height};
}

wxRect Rect(const plat::SPlaceRect& r)
{
    return wxRect(r.x, r.y, r.width, r.height);
}

gboolean OnBarPressed(GtkWidget*, GdkEvent*, gpointer page)
{
    static_cast<CBff3HelpPage*>(page)->Release();
    return FALSE;
}

} // namespace

wxRect PlaceBeside(const wxRect& owner, const wxSize& want, const wxSize& least, const wxRect& area)
{
    return Rect(plat::PlaceBeside(want.x, want.y, Place(owner), {}, Place(area), least.x, least.y));
}

// ---- CBff3HelpPage ------------------------------------------------------------------------------

CBff3HelpPage::CBff3HelpPage(wxWindow* pParent) : wxHtmlWindow(pParent, wxID_ANY)
{
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        // after the page's own layout at the new size
        if (m_bHeld)
            CallAfter([this] { ScrollToHeldAnchor(); });
    });
    const auto release = [this](auto& e) {
        e.Skip();
        m_bHeld = false;
    };
    Bind(wxEVT_MOUSEWHEEL, release);
    Bind(wxEVT_LEFT_DOWN, release);
    Bind(wxEVT_KEY_DOWN, release);
    // The scroll bars are the toolkit's: their scroll events come also from a new layout, their
    // presses only from the reader.
    if (GtkWidget* w = GetHandle(); w && GTK_IS_SCROLLED_WINDOW(w))
        for (GtkWidget* bar : {gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(w)),
                               gtk_scrolled_window_get_hscrollbar(GTK_SCROLLED_WINDOW(w))})
            if (bar)
                g_signal_connect(bar, "button-press-event", G_CALLBACK(&OnBarPressed), this);
}

void CBff3HelpPage::HoldAnchor()
{
    m_sHeld = GetOpenedPage() + "#" + GetOpenedAnchor();
    m_bHeld = !GetOpenedAnchor().empty();
    CallAfter([this] { ScrollToHeldAnchor(); });
}

void CBff3HelpPage::ScrollToHeldAnchor()
{
    if (!m_bHeld || GetOpenedPage() + "#" + GetOpenedAnchor() != m_sHeld) {
        m_bHeld = false;
        return;
    }
    ScrollToAnchor(GetOpenedAnchor());
}

// ---- CBff3HelpFrame -----------------------------------------------------------------------------

CBff3HelpFrame::CBff3HelpFrame(wxWindow* pAsker) : wxFrame(pAsker, wxID_ANY, "Veltrane Help")
{
    m_pPage = new CBff3HelpPage(this);
    m_pPage->SetRelatedFrame(this, "Veltrane Help: %s");
    auto* back = new wxButton(this, wxID_BACKWARD, "&Back");
    auto* close = new wxButton(this, wxID_CLOSE, "&Close");
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(back, 0, wxRIGHT, FromDIP(6));
    buttons->Add(close);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pPage, 1, wxEXPAND);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, FromDIP(6));
    SetSizer(sizer);
    SetMinSize(FromDIP(wxSize(kLeastWidth, kLeastHeight)));

    back->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_pPage->HistoryBack(); });
    back->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_pPage->HistoryCanBack()); });
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE && e.GetModifiers() == wxMOD_NONE)
            Close();
        else
            e.Skip();
    });

    // The toolkit ignores a close request of a frame while a modal dialog shows, unless the frame
    // counts as a dialog.
    SetExtraStyle(GetExtraStyle() | wxTOPLEVEL_EX_DIALOG);
    // A modal dialog holds the input of the windows of its window group only: in a group of its
    // own, the help and the dialog that asked both take the mouse and keys.
    if (GtkWidget* w = GetHandle(); w && GTK_IS_WINDOW(w) && !gtk_window_has_group(GTK_WINDOW(w))) {
        GtkWindowGroup* group = gtk_window_group_new();
        gtk_window_group_add_window(group, GTK_WINDOW(w));
        g_object_unref(group); // the window holds the group
    }
    // A window manager keeps the focus on a modal dialog that is transient for none of the
    // program's windows in particular while any window of its group (the program's, as the
    // toolkit makes them) is to have it: the help leads a group of its own there too.
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        e.Skip();
        if (GtkWidget* w = GetHandle(); e.IsShown() && w)
            if (GdkWindow* g = gtk_widget_get_window(w))
                gdk_window_set_group(g, g);
    });
}

bool CBff3HelpFrame::ShowTopic(const std::string& book, const std::string& topic)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(book, ec))
        return false;
    if (!wxFileSystem::HasHandlerForPath("file.zip#zip:page.html"))
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
    const wxString base = wxFileSystem::FileNameToURL(wxFileName(wxString::FromUTF8(book))) + "#zip:";
    const wxString page = wxString::FromUTF8(topic.substr(0, topic.find('#')));
    {
        // the book and its page, read before anything shows
        wxLogNull quiet;
        wxFileSystem fs;
        if (!std::unique_ptr<wxFSFile>(fs.OpenFile(base + page)))
            return false;
    }
    if (!IsShown()) {
        wxWindow* pAsker = GetParent();
        const int n = pAsker ? wxDisplay::GetFromWindow(pAsker) : wxNOT_FOUND;
        const wxRect area = wxDisplay(n == wxNOT_FOUND ? 0u : static_cast<unsigned>(n)).GetClientArea();
        const wxSize want = FromDIP(wxSize(kWantedWidth, kWantedHeight));
        SetSize(pAsker ? PlaceBeside(pAsker->GetScreenRect(), want,
                                     FromDIP(wxSize(kLeastWidth, kLeastHeight)), area)
                       : Rect(plat::KeepOnArea({area.x, area.y, want.x, want.y}, Place(area))));
        Layout();
        Show();
    }
    bool bLoaded = false;
    {
        wxLogNull quiet;
        bLoaded = m_pPage->LoadPage(base + wxString::FromUTF8(topic));
    }
    m_pPage->HoldAnchor();
    Raise();
    return bLoaded;
}

} // namespace bff3
