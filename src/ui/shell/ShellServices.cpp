#include "ui/shell/ShellServices.h"

#include "appcore/AppCommands.h"
#include "appcore/AppCore.h"
#include "appcore/SystemSetup.h"
#include "base/ErrorMsg.h"
#include "impexp/AsciiModExport.h"
#include "impexp/NsasExport.h"
#include "impexp/TrackerExport.h"
#include "impexp/V5ModExport.h"
#include "platform/UserHooks.h"
#include "store/KestStdFile.h"
#include "ui/controls/Controls.h"
#include "ui/controls/ExtControls.h"
#include "ui/filedlg/FileChooserWx.h"
#include "ui/shell/MainFrame.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PreViewerDoc.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlcell.h>
#include <wx/html/htmlwin.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <filesystem>
#include <gtk/gtk.h>
#include <utility>
#include <vector>

namespace shell {

namespace {

ResultsChooser& Chooser()
{
    static ResultsChooser chooser;
    return chooser;
}

/// Results in the program's chooser: View, Export (the panel's button) or Close.
int ShowResultsDialog(wxWindow* pParent, int nFilterIndex, std::vector<std::string>& files)
{
    switch (ChooseResultFiles(pParent, nFilterIndex, files)) {
    case EResultsEnd::View:
        return kResultsView;
    case EResultsEnd::Export:
        return kResultsExport;
    default:
        return kResultsCancel;
    }
}

ExportModelChooser& ModelChooser()
{
    static ExportModelChooser chooser;
    return chooser;
}

SModelExportChoosers& FormatChoosers()
{
    static SModelExportChoosers choosers;
    return choosers;
}

/// "Export Model": the formats of the result as radio buttons named by their numbers.
int ShowExportModelDialog(wxWindow* pParent, const std::string&, int32_t nFileTypeCode, int32_t nModelSize)
{
    wxDialog dlg(pParent, wxID_ANY, "Export Model");
    const SExportModOffer offer = ExportModOffer(nFileTypeCode, nModelSize);
    auto* top = new wxBoxSizer(wxVERTICAL);
    std::vector<wxRadioButton*> buttons;
    for (int32_t f : kExportModFormats) {
        auto* b = new wxRadioButton(&dlg, wxID_ANY, ExportModFormatText(f), wxDefaultPosition, wxDefaultSize,
                                    buttons.empty() ? wxRB_GROUP : 0, wxDefaultValidator, std::to_string(f));
        b->Enable(offer.IsEnabled(f));
        b->SetValue(f == offer.nSelected);
        top->Add(b, 0, wxLEFT | wxRIGHT | wxTOP, 8);
        buttons.push_back(b);
    }
    top->Add(dlg.CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 8);
    dlg.SetSizerAndFit(top);
    if (dlg.ShowModal() != wxID_OK)
        return 0;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->GetValue() && buttons[i]->IsEnabled())
            return kExportModFormats[i];
    return 0;
}

/// The file a format writes, asked in the program's chooser starting at the offered one.
bool AskExportPath(const char* sTitle, const std::string& sDefault, const char* sType, const char* sPatterns,
                   std::string& sPath)
{
    return ChooseFileToWrite(ActiveParent(), sTitle, sType, sPatterns, sDefault, sPath);
}

std::string WithExtension(const std::string& sPath, const char* sExt)
{
    return std::filesystem::path(sPath).replace_extension(sExt).string();
}

/// The program's own option dialogs of the formats: the file from a save dialog, every other
/// option as the format offers it.
class CAskAsciiMod : public CAsciiModChooser {
public:
    bool ChooseAsciiMod(const SAsciiModOffer& offer, SAsciiModChoice& choice) override
    {
        CDirectAsciiModChooser d;
        return AskExportPath("Ascii-Mod", offer.sDefaultFile, "Ascii-Mod files", "*.AMO",
                             d.m_Choice.sFileName) &&
               d.ChooseAsciiMod(offer, choice);
    }
};
class CAskV5Mod : public CV5ModChooser {
public:
    bool ChooseV5Mod(const SV5ModOffer& offer, SV5ModChoice& choice) override
    {
        std::string sPath;
        if (!AskExportPath("Veltrane 5", WithExtension(offer.sResultPath, ""), "All Files", "*", sPath))
            return false;
        const std::filesystem::path p(sPath);
        choice.sFolder = p.parent_path().string();
        choice.sModelName = p.stem().string().substr(0, 5);
        choice.bIncludeResiduals = offer.bResiduals;
        return true;
    }
};
class CAskNsas : public CNsasChooser {
public:
    bool ChooseNsas(const SNsasOffer& offer, SNsasChoice& choice) override
    {
        CDirectNsasChooser d;
        return AskExportPath(offer.bVision ? "Vision" : "NSAS", offer.sModelFileName, "Calibration files",
                             "*.CA", d.m_sPath) &&
               d.ChooseNsas(offer, choice);
    }
};
class CAskTracker : public CTrackerChooser {
public:
    bool ChooseTracker(const STrackerOffer& offer, STrackerChoice& choice) override
    {
        std::string sPath;
        if (!AskExportPath("Tracker model", WithExtension(offer.sResultPath, ".INP"), "Tracker models",
                           "*.INP", sPath))
            return false;
        const std::filesystem::path p(sPath);
        CDirectTrackerChooser d;
        d.m_Choice.sFolder = p.parent_path().string();
        d.m_Choice.sModelName = p.stem().string();
        d.m_Choice.nYVar = offer.yNames.empty() ? -1 : 1;
        return d.ChooseTracker(offer, choice);
    }
};

} // namespace

/// The formats' choosers in force: those installed, else the program's own.
SModelExportChoosers ChoosersInForce()
{
    static CAskAsciiMod s_ascii;
    static CAskV5Mod s_v5;
    static CAskNsas s_nsas;
    static CAskTracker s_tracker;
    const SModelExportChoosers& c = FormatChoosers();
    return {c.pAsciiMod ? c.pAsciiMod : &s_ascii, c.pV5 ? c.pV5 : &s_v5, c.pNsas ? c.pNsas : &s_nsas,
            c.pTracker ? c.pTracker : &s_tracker};
}

namespace {

/// Export Model for one result file; false when it was cancelled or did not succeed.
bool ExportModelOfFile(wxWindow* pParent, const std::string& sFile)
{
    const int32_t code = CKestStdFile::GetFileTypeCode(sFile);
    const int32_t size = ReadResultModelSize(sFile, code);
    const int32_t format = ModelChooser() ? ModelChooser()(pParent, sFile, code, size)
                                          : ShowExportModelDialog(pParent, sFile, code, size);
    return format != 0 && DoExportModel(format, sFile, ChoosersInForce()) == 1;
}

/// The result viewer of the active tab lets go of its notes and log files while the result-file
/// dialog is open (the dialog may show or change them) and takes them again afterwards.
class CViewerLockPause {
public:
    explicit CViewerLockPause(CMainFrame& frame)
    {
        wxMDIChildFrame* child = frame.GetActiveChild();
        if (auto* d = child ? dynamic_cast<CResultCoreDoc*>(CMainFrame::CoreDocOf(child)) : nullptr)
            m_pDoc = &d->GetViewer();
        if (m_pDoc)
            m_nReleased = m_pDoc->ReleaseNotesAndLogLocks();
    }
    ~CViewerLockPause()
    {
        if (m_pDoc)
            m_pDoc->RetakeNotesAndLogLocks(m_nReleased);
    }
    CViewerLockPause(const CViewerLockPause&) = delete;
    CViewerLockPause& operator=(const CViewerLockPause&) = delete;

private:
    CPreViewerDoc* m_pDoc = nullptr;
    uint32_t m_nReleased = 0;
};

} // namespace

ResultsChooser SetResultsChooser(ResultsChooser chooser)
{
    return std::exchange(Chooser(), std::move(chooser));
}

void SetExportModelChooser(ExportModelChooser chooser)
{
    ModelChooser() = std::move(chooser);
}

SModelExportChoosers SetModelExportChoosers(const SModelExportChoosers& choosers)
{
    return std::exchange(FormatChoosers(), choosers);
}

void DoResults(CMainFrame& frame, int nFilterIndex)
{
    try {
        for (bool bAgain = true; bAgain;) {
            bAgain = false;
            std::vector<std::string> files;
            int nEnd = kResultsCancel;
            {
                const CViewerLockPause pause(frame);
                nEnd = Chooser() ? Chooser()(&frame, nFilterIndex, files)
                                 : ShowResultsDialog(&frame, nFilterIndex, files);
            }
            if (nEnd == kResultsCancel || !pAppCore)
                return;
            for (const std::string& f : files) {
                if (f.empty())
                    continue;
                if (nEnd == kResultsExport) {
                    if (!ExportModelOfFile(&frame, f))
                        bAgain = true;
                    continue;
                }
                if (pAppCore->ActivateOpenDocument(CanonicalPath(f)))
                    continue;
                int32_t code = 0;
                try {
                    code = CKestStdFile::GetFileTypeCode(f);
                } catch (const std::exception&) {
                    code = 0;
                }
                // A data table chosen here goes to the editor; everything else to the viewer.
                if (IsDataFileType(code))
                    frame.OpenFile(f);
                else
                    pAppCore->OpenViewerDocument(CanonicalPath(f));
            }
            if (nEnd == kResultsView)
                frame.UpdateRecentFileMenu();
        }
    } catch (...) {
        ReportCaughtException("Unable to do results", std::current_exception());
    }
}

wxRect FramedRect(const wxWindow& w)
{
    GtkWidget* widget = w.GetHandle();
    GdkWindow* window = widget && gtk_widget_get_mapped(widget) ? gtk_widget_get_window(widget) : nullptr;
    if (!window)
        return w.GetRect();
    GdkRectangle r{};
    gdk_window_get_frame_extents(window, &r);
    return wxRect(r.x, r.y, r.width, r.height);
}

bool IsFramed(const wxWindow& w)
{
    GtkWidget* widget = w.GetHandle();
    GdkWindow* window = widget && gtk_widget_get_mapped(widget) ? gtk_widget_get_window(widget) : nullptr;
    // Mapped on the screen: the window manager has framed and placed it.
    if (!window || (gdk_window_get_state(window) & GDK_WINDOW_STATE_WITHDRAWN))
        return false;
    // The frame's corner before the window's own (its border, its title bar); the sizes of a
    // window that the toolkit has just resized need not be its sizes on the screen yet.
    GdkRectangle frame{};
    gdk_window_get_frame_extents(window, &frame);
    int x = 0, y = 0;
    gdk_window_get_origin(window, &x, &y);
    return frame.x != x || frame.y != y;
}

wxRect RectForFrameAt(const wxWindow& w, const wxRect& want)
{
    const wxRect framed = FramedRect(w);
    wxRect r = w.GetRect();
    r.Offset(want.x - framed.x, want.y - framed.y);
    r.width -= framed.width - want.width;
    r.height -= framed.height - want.height;
    return r;
}

void ShowSystemSetupHelp(int nPage)
{
    auto* frame = dynamic_cast<CMainFrame*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    if (!frame)
        return;
    // The pages by their templates: General 3011, Editor 3010, Viewer 3014, Users 3013,
    // Import/Export 3012, Directories 3017, Guidance 3018, Missing Data 3026.
    const auto page = static_cast<CSystemSetup::Page>(nPage);
    const int32_t nTemplate = page == CSystemSetup::Editor     ? 3010
                              : page == CSystemSetup::Viewer   ? 3014
                              : page == CSystemSetup::Users    ? 3013
                              : page == CSystemSetup::ImpExp   ? 3012
                              : page == CSystemSetup::Dirs     ? 3017
                              : page == CSystemSetup::Guidance ? 3018
                              : page == CSystemSetup::FillMiss ? 3026
                                                               : 3011;
    frame->GetHelp().DisplayContext(appcmd::HELP_CONTEXT_RESOURCE_BASE + nTemplate);
}

namespace {

/// The client area of the display that holds `w` (the first display when none does).
wxRect DisplayAreaOf(const wxWindow& w)
{
    const int n = wxDisplay::GetFromWindow(&w);
    return wxDisplay(n == wxNOT_FOUND ? 0u : static_cast<unsigned>(n)).GetClientArea();
}

/// The smallest book that goes beside a dialog (narrower than this it covers the dialog instead),
/// and the least size of a book that shows its page alone.
constexpr int kLeastBookWidth = 420, kLeastBookHeight = 300;
/// The least width of the page beside the book's contents.
constexpr int kLeastPageWidth = 300;

/// The screen rectangles of what the book leaves free in `w`, the window that asks for it: each
/// shown control of a dialog (its fields, lists, groups, texts and buttons); of another window (the
/// main window) the buttons that answer or leave it (OK, Cancel, Help, Yes, No, Apply, Close,
/// Back, Next).
std::vector<wxRect> KeepClearOf(const wxWindow& w)
{
    static constexpr int kIds[] = {wxID_OK,    wxID_CANCEL, wxID_HELP,     wxID_YES,    wxID_NO,
                                   wxID_APPLY, wxID_CLOSE,  wxID_BACKWARD, wxID_FORWARD};
    const bool bDialog = dynamic_cast<const wxDialog*>(&w) != nullptr;
    std::vector<wxRect> rects;
    std::vector<const wxWindow*> parents{&w};
    while (!parents.empty()) {
        const wxWindow* p = parents.back();
        parents.pop_back();
        for (const wxWindow* c : p->GetChildren()) {
            if (c->IsTopLevel() || !c->IsShown())
                continue;
            const bool bKeep =
                bDialog ? dynamic_cast<const wxControl*>(c) != nullptr
                        : std::find(std::begin(kIds), std::end(kIds), c->GetId()) != std::end(kIds);
            if (bKeep)
                rects.push_back(c->GetScreenRect());
            parents.push_back(c);
        }
    }
    return rects;
}

/// Where the book shows on the display of `owner`, the window that asked for it: whole on that
/// display, where it is unless it is made now without a remembered place or would cover what
/// KeepClearOf keeps free; then beside the owner (CWinPos::PlaceBeside), a dialog's book narrowed
/// to the room beside it where that keeps it off the dialog.
wxRect BookPlace(const wxRect& book, const wxWindow& owner, bool bPlaceBeside)
{
    const wxRect area = DisplayAreaOf(owner);
    const std::vector<wxRect> keep = KeepClearOf(owner);
    wxRect r = book;
    CWinPos::KeepOnArea(r, area);
    if (!bPlaceBeside && CWinPos::Covered(r, keep) == 0)
        return r;
    const wxSize least = keep.empty() ? book.GetSize()
                                      : wxSize(std::min(book.width, owner.FromDIP(kLeastBookWidth)),
                                               std::min(book.height, owner.FromDIP(kLeastBookHeight)));
    return CWinPos::PlaceBeside(book.GetSize(), FramedRect(owner), keep, area, least);
}

/// Scrolls `html` to the anchor its page was opened at, as the window does when it opens it: the
/// first shown cell at the anchor at the top of the view.
void ScrollToOpenedAnchor(wxHtmlWindow& html)
{
    const wxString anchor = html.GetOpenedAnchor();
    const wxHtmlContainerCell* page = html.GetInternalRepresentation();
    const wxHtmlCell* c = page && !anchor.empty() ? page->Find(wxHTML_COND_ISANCHOR, &anchor) : nullptr;
    if (!c)
        return;
    const wxHtmlCell* shown = c;
    while (shown && shown->IsFormattingCell())
        shown = shown->GetNext();
    int y = 0;
    for (const wxHtmlCell* p = shown ? shown : c; p; p = p->GetParent())
        y += p->GetPosY();
    int unitX = 0, unitY = 0;
    html.GetScrollPixelsPerUnit(&unitX, &unitY);
    html.Scroll(-1, y / std::max(unitY, 1));
}

/// The controller whose book window is made without the input grab the toolkit adds while a modal
/// dialog shows: that grab ran an event loop of its own inside the dialog's Help and held every
/// input (the dialog's too) until the book closed.
/// The book's frame lays out its pages at their size before it first shows: GTK would place
/// their lists at the pages' placeholder size, below a scroll bar's minimum. It is placed then too
/// (BookPlace), before the window manager sees it, so that the place is kept; a book already open
/// moves when it covers what the window that asks keeps free. Each place starts from the size the
/// book had before it was narrowed (or lowered) to go beside a dialog. Once the window manager has
/// framed it, a book whose frame does not lie whole on its display is moved (and lowered) onto it.
class CBookFrame : public wxHtmlHelpFrame {
public:
    explicit CBookFrame(wxHtmlHelpData* data) : wxHtmlHelpFrame(data)
    {
        const auto follow = [this](wxEvent& e) {
            e.Skip();
            if (m_nFramedChecks > 0)
                CallAfter([this] { KeepFramedOnDisplay(); });
        };
        Bind(wxEVT_SIZE, follow);
        Bind(wxEVT_MOVE, follow);
    }
    /// The window that asks for the book, and whether the book goes beside it.
    void SetOwner(wxWindow* pOwner, bool bBeside)
    {
        m_pOwner = pOwner;
        m_bBeside = bBeside;
    }
    bool Show(bool bShow = true) override
    {
        if (!bShow)
            m_bPlacedNow = false;
        wxWindow* pOwner = m_pOwner.get();
        if (pOwner == this)
            pOwner = nullptr;
        if (bShow && GetHandle() && !IsShown()) {
            Layout();
            LayOutBookPagesIn(*this);
            if (!m_bShownBefore) {
                m_wanted = m_placed = GetSize();
                FitContents(GetSize());
            }
            m_bShownBefore = true;
            if (pOwner)
                Place(BookPlace(wxRect(GetPosition(), KeptSize()), *pOwner, m_bBeside));
            m_bBeside = false;
        } else if (bShow && IsShown() && pOwner) {
            Place(BookPlace(wxRect(GetPosition(), KeptSize()), *pOwner, false));
        }
        m_nFramedChecks = bShow ? kFramedChecks : 0;
        const bool bChanged = wxHtmlHelpFrame::Show(bShow);
        if (bShow)
            CallAfter([this] { KeepFramedOnDisplay(); });
        return bChanged;
    }
    /// The page was just shown at its anchor (scrolled there at the size the page then had): the
    /// anchor's heading stays at the top of the view while the book is placed and framed, and
    /// whenever its size changes later, until the reader scrolls the page (wheel, scroll bar, keys,
    /// a click) or another page shows.
    void HoldAnchor()
    {
        wxHtmlWindow* html = GetHelpWindow() ? GetHelpWindow()->GetHtmlWindow() : nullptr;
        if (!html)
            return;
        if (!m_bHoldBound) {
            m_bHoldBound = true;
            html->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
                e.Skip();
                // After the page's own layout at the new size.
                CallAfter([this] { ScrollToHeldAnchor(); });
            });
            const auto release = [this](auto& e) {
                e.Skip();
                m_bHeld = false;
            };
            html->Bind(wxEVT_MOUSEWHEEL, release);
            html->Bind(wxEVT_LEFT_DOWN, release);
            html->Bind(wxEVT_KEY_DOWN, release);
            // The scroll bars are the toolkit's (their scroll events come also from a new layout).
            if (GtkWidget* w = html->GetHandle(); w && GTK_IS_SCROLLED_WINDOW(w))
                for (GtkWidget* bar : {gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(w)),
                                       gtk_scrolled_window_get_hscrollbar(GTK_SCROLLED_WINDOW(w))})
                    if (bar)
                        g_signal_connect(bar, "button-press-event", G_CALLBACK(&CBookFrame::OnBarPressed),
                                         this);
        }
        m_sHeldPage = html->GetOpenedPage() + "#" + html->GetOpenedAnchor();
        m_bHeld = !html->GetOpenedAnchor().empty();
        CallAfter([this] { ScrollToHeldAnchor(); });
    }
    /// The size the book had before it was narrowed (or lowered) to go beside a dialog, in each
    /// direction where it keeps the size it was given; else its size.
    wxSize KeptSize() const
    {
        const wxSize now = GetSize();
        return {now.x == m_placed.x ? m_wanted.x : now.x, now.y == m_placed.y ? m_wanted.y : now.y};
    }
    /// The contents are hidden only to give the book's page the room.
    bool ContentsHiddenForRoom() const { return m_bContentsHidden; }

private:
    /// The contents (with the index and the search) beside the page only in a book of `size` that
    /// gives them the size their lists need (smaller, the toolkit lays out the search's results
    /// below a scroll bar's minimum and logs a critical message) beside a page kLeastPageWidth
    /// wide; else the page alone, as the tool bar's panel button shows it, until the book has the
    /// room again. The reader's own choice of the button stays; where the reader shows them in a
    /// book too small for them, the book grows first (on its display) and they show once it has.
    /// The book's least size follows what it shows.
    void FitContents(const wxSize& size)
    {
        wxSplitterWindow* split = GetHelpWindow() ? GetHelpWindow()->GetSplitterWindow() : nullptr;
        if (!split)
            return;
        if (!m_bPanelBound) {
            m_bPanelBound = true;
            GetHelpWindow()->Bind(wxEVT_TOOL, &CBookFrame::OnPanelButton, this, wxID_HTML_PANEL);
            Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
                e.Skip();
                if (std::exchange(m_bShowWhenGrown, false))
                    CallAfter([this] {
                        if (wxSplitterWindow* s = GetHelpWindow()->GetSplitterWindow(); s && !s->IsSplit())
                            PressPanelButton();
                        KeepLeastSize();
                    });
            });
        }
        const wxSize need = LeastWithContents();
        const bool bRoom = size.x >= need.x && size.y >= need.y;
        if (split->IsSplit() != bRoom && (split->IsSplit() || m_bContentsHidden)) {
            PressPanelButton();
            m_bContentsHidden = !bRoom;
        }
        KeepLeastSize();
    }
    /// The reader's press of the tool bar's panel button.
    void OnPanelButton(wxCommandEvent& e)
    {
        wxSplitterWindow* split = GetHelpWindow()->GetSplitterWindow();
        const wxSize now = GetSize(), need = LeastWithContents();
        if (m_bPressing || !split) {
            e.Skip();
            return;
        }
        m_bContentsHidden = false;
        if (split->IsSplit() || (now.x >= need.x && now.y >= need.y)) {
            e.Skip();
            CallAfter([this] { KeepLeastSize(); });
            return;
        }
        m_bShowWhenGrown = true;
        wxRect r(GetPosition(), wxSize(std::max(now.x, need.x), std::max(now.y, need.y)));
        CWinPos::KeepOnArea(r, DisplayAreaOf(*this));
        SetSize(r);
    }
    /// Shows or hides the contents as the tool bar's panel button does.
    void PressPanelButton()
    {
        wxCommandEvent e(wxEVT_TOOL, wxID_HTML_PANEL);
        e.SetEventObject(GetHelpWindow()->GetToolBar());
        m_bPressing = true;
        GetHelpWindow()->GetEventHandler()->ProcessEvent(e);
        m_bPressing = false;
    }
    /// The least size of a book that shows the contents beside a page kLeastPageWidth wide: the
    /// size their lists need (the least of each tab) beside the page, with the tool bar above them.
    wxSize LeastWithContents() const
    {
        wxHtmlHelpWindow* help = GetHelpWindow();
        wxSplitterWindow* split = help ? help->GetSplitterWindow() : nullptr;
        wxWindow* contents = nullptr;
        for (wxWindow* w = help ? help->GetTreeCtrl() : nullptr; w && w != split; w = w->GetParent())
            contents = w;
        if (!contents || !help->GetToolBar())
            return GetSize();
        const wxSize c = contents->GetBestSize();
        return ClientToWindowSize(wxSize(c.x + split->GetSashSize() + FromDIP(kLeastPageWidth),
                                         help->GetToolBar()->GetBestSize().y + c.y));
    }
    /// The least size of the book: with the contents shown, LeastWithContents; of the page alone,
    /// that of a book beside a dialog. Never more than the display.
    void KeepLeastSize()
    {
        wxHtmlHelpWindow* help = GetHelpWindow();
        wxSplitterWindow* split = help ? help->GetSplitterWindow() : nullptr;
        const wxSize least = split && split->IsSplit() ? LeastWithContents()
                                                       : FromDIP(wxSize(kLeastBookWidth, kLeastBookHeight));
        const wxSize area = DisplayAreaOf(*this).GetSize();
        SetMinSize(wxSize(std::min(least.x, area.x), std::min(least.y, area.y)));
    }
    static gboolean OnBarPressed(GtkWidget*, GdkEvent*, gpointer frame)
    {
        static_cast<CBookFrame*>(frame)->m_bHeld = false;
        return FALSE;
    }
    /// Scrolls the page to the anchor it was shown at again, unless the reader has scrolled it
    /// since or another page shows.
    void ScrollToHeldAnchor()
    {
        wxHtmlWindow* html = GetHelpWindow() ? GetHelpWindow()->GetHtmlWindow() : nullptr;
        if (!html || !m_bHeld || html->GetOpenedPage() + "#" + html->GetOpenedAnchor() != m_sHeldPage) {
            m_bHeld = false;
            return;
        }
        ScrollToOpenedAnchor(*html);
    }
    void Place(const wxRect& r)
    {
        if (r == GetRect())
            return;
        m_wanted = KeptSize();
        FitContents(r.GetSize());
        SetSize(r);
        m_placed = r.GetSize();
        m_placedRect = r;
        m_bPlacedNow = true;
    }
    /// The book's frame as the window manager drew it, where the book was placed as it showed (the
    /// toolkit guesses the frame before the window manager draws it, and the book came out larger),
    /// and whole on its display (moved and lowered onto it), by the difference in the toolkit's own
    /// measure of the window.
    void KeepFramedOnDisplay()
    {
        if (!IsShown() || m_nFramedChecks <= 0)
            return;
        --m_nFramedChecks;
        const wxRect framed = FramedRect(*this);
        wxRect want = m_bPlacedNow ? m_placedRect : framed;
        CWinPos::KeepOnArea(want, DisplayAreaOf(*this));
        if (want == framed)
            return;
        const wxRect r = RectForFrameAt(*this, want);
        if (!m_bPlacedNow)
            m_wanted = KeptSize();
        FitContents(r.GetSize());
        SetSize(r);
        // The toolkit measures the window as framed from now on: its size is the one wanted. Once
        // only: the window manager may not have framed the new size before the next check.
        m_placed = want.GetSize();
        m_placedRect = want;
        m_bPlacedNow = true;
        m_nFramedChecks = 0;
    }

    /// The checks after the book shows: the first call after it and the moves and sizes of its
    /// framing (later ones are the user's own, and so is where the book then goes).
    static constexpr int kFramedChecks = 4;
    wxWeakRef<wxWindow> m_pOwner;
    bool m_bBeside = false;
    /// The size the book is to have where there is room, and the size it was last placed at.
    wxSize m_wanted, m_placed;
    bool m_bShownBefore = false;
    bool m_bPlacedNow = false; ///< the book was placed as it showed this time, at m_placedRect
    wxRect m_placedRect;
    int m_nFramedChecks = 0;
    /// The page and anchor shown last, and whether its heading is still held at the top.
    wxString m_sHeldPage;
    bool m_bHeld = false;
    bool m_bHoldBound = false;
    /// The contents were hidden to give the book's page the room (not by the reader).
    bool m_bContentsHidden = false;
    bool m_bPanelBound = false;
    bool m_bPressing = false;      ///< the panel button is pressed here, not by the reader
    bool m_bShowWhenGrown = false; ///< the contents show once the book has grown for them
};

class CBookController : public wxHtmlHelpController {
public:
    CBookController() : wxHtmlHelpController(wxHF_DEFAULT_STYLE) {}
    wxHtmlHelpWindow* Window()
    {
        CreateHelpWindow();
        return GetHelpWindow();
    }
    /// The window that asks for the book: the book is shown on its display.
    void SetOwner(wxWindow* pOwner)
    {
        m_pOwner = pOwner;
        if (auto* f = dynamic_cast<CBookFrame*>(m_helpFrame))
            f->SetOwner(pOwner, false);
    }
    /// As the book closes: its place and size are kept for the next, but not a size it was
    /// narrowed to only to go beside a dialog.
    void WriteCustomization(wxConfigBase* cfg, const wxString& path = wxEmptyString) override
    {
        wxHtmlHelpController::WriteCustomization(cfg, path);
        const auto* f = dynamic_cast<CBookFrame*>(m_helpFrame);
        if (!cfg || !f || f->IsIconized())
            return;
        const wxSize kept = f->KeptSize();
        const wxString root = path.empty() ? wxString() : path + "/";
        cfg->Write(root + "hcW", long(kept.x));
        cfg->Write(root + "hcH", long(kept.y));
        if (f->ContentsHiddenForRoom())
            cfg->Write(root + "hcNavigPanel", true);
    }

protected:
    /// The frame as the library makes it, of our class.
    wxHtmlHelpFrame* CreateHelpFrame(wxHtmlHelpData* data) override
    {
        auto* f = new CBookFrame(data);
        f->SetController(this);
        f->SetTitleFormat(m_titleFormat);
        f->Create(GetParentWindow(), wxID_ANY, wxEmptyString, m_FrameStyle, m_Config, m_ConfigRoot);
        f->SetShouldPreventAppExit(m_shouldPreventAppExit);
        // A place the settings keep (the library writes it as the book closes and reads it here)
        // is the user's; without one the book goes beside the window that asks.
        f->SetOwner(m_pOwner.get(), !HasRememberedPlace());
        m_helpFrame = f;
        return f;
    }

private:
    bool HasRememberedPlace() const
    {
        return m_Config && m_Config->Read(m_ConfigRoot + "/hcX", long(wxDefaultCoord)) != wxDefaultCoord &&
               m_Config->Read(m_ConfigRoot + "/hcY", long(wxDefaultCoord)) != wxDefaultCoord;
    }

    wxWeakRef<wxWindow> m_pOwner;
};

/// The window that asks for the book (`book` aside): while a modal dialog shows, the innermost
/// one, which holds the input (the focus may lie in none of the program's windows the toolkit
/// knows of); else the window with the focus, else the main window.
wxWindow* WindowAskingForHelp(const wxWindow* book)
{
    wxWindow* innermost = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
        if (const auto* d = dynamic_cast<const wxDialog*>(w); d && w != book && d->IsShown() && d->IsModal())
            innermost = w;
    if (innermost)
        return innermost;
    if (wxWindow* active = ActiveParent(); active && active != book)
        return active;
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

/// Puts a top-level window into a window group of its own: a modal dialog holds the input of the
/// windows of its group only, so the book and the dialog below it both take the mouse and keys.
void UseOwnWindowGroup(wxWindow& w)
{
    GtkWidget* widget = w.GetHandle();
    if (!widget || !GTK_IS_WINDOW(widget) || gtk_window_has_group(GTK_WINDOW(widget)))
        return;
    GtkWindowGroup* group = gtk_window_group_new();
    gtk_window_group_add_window(group, GTK_WINDOW(widget));
    g_object_unref(group); // the window holds the group
}

} // namespace

CShellHelp::CShellHelp() = default;

CShellHelp::~CShellHelp()
{
    if (m_pController && m_pController->GetFrame())
        m_pController->GetFrame()->Destroy();
}

bool CShellHelp::Initialize(const std::string& sBook)
{
    static bool s_bHandler = false;
    if (!s_bHandler) {
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
        s_bHandler = true;
    }
    m_pController = std::make_unique<CBookController>();
    std::error_code ec;
    m_bReady = std::filesystem::is_regular_file(sBook, ec) &&
               m_pController->AddBook(wxFileName(wxString::FromUTF8(sBook)), false);
    if (!m_bReady)
        plat::Hooks().MessageBox("Unable to start the help.\n" + sBook, plat::MB_OK | plat::MB_ICONWARNING,
                                 0);
    return m_bReady;
}

bool CShellHelp::Show(const std::function<bool(wxHtmlHelpWindow&)>& display)
{
    if (!m_bReady)
        return false;
    auto* controller = static_cast<CBookController*>(m_pController.get());
    // The window that asks: the dialog whose Help or F1 it was, else the main window.
    controller->SetOwner(WindowAskingForHelp(controller->GetFrame()));
    wxHtmlHelpWindow* w = controller->Window();
    if (!w)
        return false;
    const bool bShown = display(*w);
    if (auto* book = dynamic_cast<CBookFrame*>(m_pController->GetFrame()))
        book->HoldAnchor();
    if (wxFrame* f = m_pController->GetFrame()) {
        UseOwnWindowGroup(*f);
        // The toolkit ignores a close request of a frame while a modal dialog shows, unless the
        // frame counts as a dialog: the book's close button works over the dialog too.
        f->SetExtraStyle(f->GetExtraStyle() | wxTOPLEVEL_EX_DIALOG);
        // A modal dialog that opened after the book turned it off; it takes input again.
        if (!f->IsEnabled())
            f->Enable();
        f->Show();
        f->Raise();
    }
    return bShown;
}

bool CShellHelp::DisplayContents()
{
    return Show([](wxHtmlHelpWindow& w) { return w.DisplayContents(); });
}

bool CShellHelp::DisplayPage(const std::string& sPage)
{
    return Show([&](wxHtmlHelpWindow& w) { return w.Display(wxString::FromUTF8(sPage)); });
}

bool CShellHelp::DisplayContext(int nContext)
{
    const std::string page = appcmd::HelpPageOfContext(nContext);
    return page.empty() ? DisplayContents() : DisplayPage(page);
}

// ---- CEditorToolbarsDlg -------------------------------------------------------------------------

CEditorToolbarsDlg::CEditorToolbarsDlg(wxWindow* pParent)
    : wxDialog(pParent, wxID_ANY, "Editor Toolbars", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const struct {
        int id;
        const char* label;
        CAppCore::CtrlBar bar;
    } boxes[] = {{IDC_GENERAL, "&General toolbar", CAppCore::EdGeneralToolBar},
                 {IDC_MAIN, "Main &editor toolbar", CAppCore::EdMainToolBar},
                 {IDC_PLOTS, "&Plots toolbar", CAppCore::EdPlotsToolBar}};
    for (const auto& b : boxes) {
        // The window ids of this toolkit stay below 32767: the boxes are found by their number.
        auto* box = new wxCheckBox(this, wxID_ANY, b.label);
        m_boxes[b.id - IDC_GENERAL] = box;
        box->SetValue(pAppCore && pAppCore->GetCtrlBar(b.bar).GetControlBar() &&
                      pAppCore->GetCtrlBar(b.bar).IsVisible());
        const CAppCore::CtrlBar bar = b.bar;
        box->Bind(wxEVT_CHECKBOX, [this, bar](wxCommandEvent& e) { OnToggle(bar, e.IsChecked()); });
        sizer->Add(box, 0, wxALL, 8);
    }
    sizer->Add(new wxButton(this, wxID_CANCEL, "Close"), 0, wxALL | wxALIGN_RIGHT, 8);
    SetEscapeId(wxID_CANCEL);
    SetSizerAndFit(sizer);
}

wxCheckBox* CEditorToolbarsDlg::GetCheck(int nId) const
{
    return nId >= IDC_GENERAL && nId <= IDC_PLOTS ? m_boxes[nId - IDC_GENERAL] : nullptr;
}

void CEditorToolbarsDlg::OnToggle(int nBar, bool bOn)
{
    if (!pAppCore)
        return;
    CCtrlBarInfo& info = pAppCore->GetCtrlBar(static_cast<CAppCore::CtrlBar>(nBar));
    info.Enable(bOn);
    if (info.GetControlBar())
        info.Show(bOn);
}

} // namespace shell
