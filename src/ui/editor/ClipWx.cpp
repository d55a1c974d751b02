/*
 * Links the editor's data exchange to the desktop: clipboard, drag and drop, the Replace dialog
 * and the menu commands that start them. Data going out are wrapped in an object that renders a
 * format only when a receiver asks; data coming in are copied into a memory object under the
 * editor's own format numbers. During a drag the drop target tracks the place under the pointer,
 * draws its frame through the window's paint overlay and scrolls near the edges.
 * BindEditorClipCommands ties all this to one frame and needs a view that already has its window
 * and document.
 */
#include "ui/editor/ClipWx.h"

#include "base/ErrorMsg.h"
#include "editing/ClipTasks.h"
#include "editing/ShellDrop.h"
#include "editing/StdEditorDoc.h"
#include "impexp/EditorClipboard.h"
#include "impexp/ImpExpHandler.h"
#include "ui/editor/EditorDlgWx.h"
#include "ui/editor/EditorWx.h"
#include "ui/editor/GridWnd.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/module.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textentry.h>
#include <wx/time.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace {

/// The editor's own clipboard format as the exchange framework numbers it.
CLIPFORMAT EditorFormat()
{
    // The number under which private data are asked of a source and stored when they are read
    // back. The desktop knows the same data by the MIME type in PrivateFormat.
    return RegisterClipboardFormat("Kest Data Editor");
}

// Created on first use and then shared, so each comparison and each offer uses the same format
// object.
const wxDataFormat& PrivateFormat()
{
    static const wxDataFormat f(kEditorMimeType);
    return f;
}

const wxDataFormat& Utf8PlainFormat()
{
    static const wxDataFormat f("text/plain;charset=utf-8");
    return f;
}

/// The formats offered: the private one, UTF8_STRING and text/plain;charset=utf-8.
std::vector<wxDataFormat> OfferedFormats()
{
    // Both the count and the list given to the toolkit come from here and so cannot disagree.
    return {PrivateFormat(), wxDataFormat(wxDF_UNICODETEXT), Utf8PlainFormat()};
}

/// 0 private, 1 text, -1 none.
int Kind(const wxDataFormat& f)
{
    // The text formats all map to 1, so that they share one rendering in the cache. Plain
    // wxDF_TEXT is recognised although it is not among the formats offered.
    if (f == PrivateFormat())
        return 0;
    if (f == wxDataFormat(wxDF_UNICODETEXT) || f == wxDataFormat(wxDF_TEXT) || f == Utf8PlainFormat())
        return 1;
    return -1;
}

// Takes the length from the buffer instead of looking for a terminator, so a null character inside
// the text does not cut it short. The length counts UTF-8 bytes, not characters: "é" gives 2.
std::string TextBytes(const wxString& s)
{
    const wxScopedCharBuffer b = s.utf8_str();
    return std::string(b.data(), b.length());
}

/// Flushes the clipboard while the display is still there, so that copied data outlive the program
/// where a clipboard manager keeps them.
class CEditorClipboardModule : public wxModule {
public:
    CEditorClipboardModule()
    {
        // wxWidgets starts a module after those it depends on and ends it before them. The
        // dependency thus keeps the toolkit's clipboard alive until OnExit below has flushed it.
        if (wxClassInfo* c = wxClassInfo::FindClass("wxClipboardModule"))
            AddDependency(c);
    }
    bool OnInit() override { return true; }
    void OnExit() override
    {
        if (wxTheClipboard)
            wxTheClipboard->Flush();
        // Takes the editor's clipboard out of use, so that later cleanup code does not reach the
        // desktop through it.
        SetEditorClipboard(nullptr);
    }

private:
    wxDECLARE_DYNAMIC_CLASS(CEditorClipboardModule);
};
// The class information lets wxWidgets find and create the module by itself at startup; no code
// here constructs it.
wxIMPLEMENT_DYNAMIC_CLASS(CEditorClipboardModule, wxModule);

} // namespace

namespace {

/// The grid window of the view whose Find/Replace command is running.
CEditorWnd* s_pReplaceWnd = nullptr;

/// The Replace dialog: the find and replacement texts, the search order and the two match
/// options; Find Next, Replace and Replace All act on the table and leave it open until Close.
class CReplaceDlg : public wxDialog {
public:
    /// The controls carry their numbers as names (window ids stay below 32767 in this toolkit).
    static constexpr const char* kFind = "38390";
    static constexpr const char* kReplaceWith = "38391";
    static constexpr const char* kFindNext = "38392";
    static constexpr const char* kReplaceOne = "38400";
    static constexpr const char* kReplaceAll = "38401";
    static constexpr const char* kSearch = "38399";
    static constexpr const char* kMatchCase = "38397";
    static constexpr const char* kEntire = "38398";
    static constexpr const char* kClose = "38402";
    // The help context that the Help button passes on.
    static constexpr int32_t kFindReplaceDialog = 9090;

    // The choice only sets the first state of the controls. After that each button reads them
    // afresh, so edits between two clicks take effect. The session is held by reference and must
    // outlive the dialog.
    CReplaceDlg(wxWindow* pParent, const SReplaceChoice& c, CReplaceSession& session)
        : wxDialog(pParent, wxID_ANY, "Replace"), m_session(session)
    {
        auto* top = new wxBoxSizer(wxHORIZONTAL);
        auto* fields = new wxBoxSizer(wxVERTICAL);
        auto* grid = new wxFlexGridSizer(2, 6, 8);
        grid->AddGrowableCol(1);
        grid->Add(new wxStaticText(this, wxID_ANY, "Fi&nd  what:"), 0, wxALIGN_CENTER_VERTICAL);
        m_pFind = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(c.sFind), wxDefaultPosition,
                                 wxSize(220, -1), 0, wxDefaultValidator, kFind);
        grid->Add(m_pFind, 1, wxEXPAND);
        grid->Add(new wxStaticText(this, wxID_ANY, "R&eplace with:"), 0, wxALIGN_CENTER_VERTICAL);
        m_pReplace = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(c.sReplace), wxDefaultPosition,
                                    wxDefaultSize, 0, wxDefaultValidator, kReplaceWith);
        grid->Add(m_pReplace, 1, wxEXPAND);
        grid->Add(new wxStaticText(this, wxID_ANY, "&Search"), 0, wxALIGN_CENTER_VERTICAL);
        const wxString methods[] = {"By Rows", "By Columns"};
        // The list can be opened but the field can also be typed in, so Read passes on whatever
        // text stands there.
        m_pSearch =
            new wxComboBox(this, wxID_ANY, wxString::FromUTF8(c.sMethod), wxDefaultPosition, wxDefaultSize, 2,
                           methods, wxCB_DROPDOWN | wxCB_SORT, wxDefaultValidator, kSearch);
        grid->Add(m_pSearch, 1, wxEXPAND);
        fields->Add(grid, 0, wxALL | wxEXPAND, 8);
        m_pCase = new wxCheckBox(this, wxID_ANY, "Match &case", wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, kMatchCase);
        m_pCase->SetValue(c.bMatchCase);
        fields->Add(m_pCase, 0, wxLEFT | wxRIGHT, 8);
        m_pEntire = new wxCheckBox(this, wxID_ANY, "Find entire cells &only", wxDefaultPosition,
                                   wxDefaultSize, 0, wxDefaultValidator, kEntire);
        m_pEntire->SetValue(c.bEntireCells);
        fields->Add(m_pEntire, 0, wxALL, 8);
        top->Add(fields, 1, wxEXPAND);
        auto* buttons = new wxBoxSizer(wxVERTICAL);
        // The action is a plain function pointer, which a lambda without captures converts to; the
        // dialog reaches it as an argument. An exception is reported and the dialog stays open for
        // another try.
        const auto button = [&](const char* sName, const char* sLabel, void (*act)(CReplaceDlg&)) {
            auto* b = new wxButton(this, wxID_ANY, sLabel, wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, sName);
            b->Bind(wxEVT_BUTTON, [this, act](wxCommandEvent&) {
                try {
                    act(*this);
                } catch (...) {
                    ReportCaughtException("Unable to proceed", std::current_exception());
                }
            });
            buttons->Add(b, 0, wxEXPAND | wxBOTTOM, 6);
            return b;
        };
        // As the default button, Find Next also answers Enter in the text fields.
        button(kFindNext, "&Find Next", [](CReplaceDlg& d) { d.m_session.FindNext(d.Read()); })->SetDefault();
        button(kReplaceOne, "&Replace", [](CReplaceDlg& d) { d.m_session.Replace(d.Read()); });
        button(kReplaceAll, "Replace &All", [](CReplaceDlg& d) { d.m_session.ReplaceAll(d.Read()); });
        // Has no handler of its own: wxDialog closes on wxID_CANCEL, and Escape is directed to the
        // same id below.
        buttons->Add(new wxButton(this, wxID_CANCEL, "Close", wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, kClose),
                     0, wxEXPAND | wxBOTTOM, 6);
        buttons->Add(new wxButton(this, wxID_HELP, "Help"), 0, wxEXPAND);
        Bind(
            wxEVT_BUTTON, [](wxCommandEvent&) { ShowEditorDialogHelp(kFindReplaceDialog); }, wxID_HELP);
        top->Add(buttons, 0, wxALL, 8);
        SetSizerAndFit(top);
        SetEscapeId(wxID_CANCEL);
    }
    // A fresh copy of the controls' state as UTF-8 text; it changes neither the dialog nor the
    // session.
    SReplaceChoice Read() const
    {
        SReplaceChoice c;
        c.sFind = m_pFind->GetValue().utf8_string();
        c.sReplace = m_pReplace->GetValue().utf8_string();
        c.sMethod = m_pSearch->GetValue().utf8_string();
        c.bMatchCase = m_pCase->GetValue();
        c.bEntireCells = m_pEntire->GetValue();
        return c;
    }

private:
    CReplaceSession& m_session;
    wxTextCtrl* m_pFind;
    wxTextCtrl* m_pReplace;
    wxComboBox* m_pSearch;
    wxCheckBox* m_pCase;
    wxCheckBox* m_pEntire;
};

} // namespace

// ---- the offered data -------------------------------------------------------------------------------

CEditorWxDataObject::CEditorWxDataObject(std::shared_ptr<const CEditorDataSource> p) : m_pSource(std::move(p))
{}

wxDataFormat CEditorWxDataObject::GetPreferredFormat(Direction) const
{
    return PrivateFormat();
}

// The object only gives data. For the Set direction it reports no formats, so nothing can be
// stored into it.
size_t CEditorWxDataObject::GetFormatCount(Direction dir) const
{
    return dir == Get ? OfferedFormats().size() : 0;
}

// The array belongs to the caller and must have room for as many entries as GetFormatCount gives
// for the same direction.
void CEditorWxDataObject::GetAllFormats(wxDataFormat* formats, Direction dir) const
{
    if (dir != Get)
        return;
    size_t i = 0;
    for (const wxDataFormat& f : OfferedFormats())
        formats[i++] = f;
}

// Returns the bytes of a format, or null if the format is foreign, there is no source, or the
// rendering gave nothing. The toolkit asks for size and content in separate calls; the cache makes
// both see the same bytes and spares a second rendering. An empty result is cached too, so a
// failed format is not tried again. The pointer leads into m_cache and lives as long as this
// object.
const std::string* CEditorWxDataObject::Rendered(const wxDataFormat& format) const
{
    const int k = Kind(format);
    if (k < 0 || !m_pSource)
        return nullptr;
    auto it = m_cache.find(k);
    if (it == m_cache.end())
        // Rendered when a receiver first asks, through the copy handler of the format.
        it = m_cache.emplace(k, m_pSource->RenderFormat(k == 0 ? EditorFormat() : CLIPFORMAT(CF_TEXT))).first;
    return it->second ? &*it->second : nullptr;
}

size_t CEditorWxDataObject::GetDataSize(const wxDataFormat& format) const
{
    const std::string* s = Rendered(format);
    return s ? s->size() : 0;
}

// The buffer must hold at least the size reported by GetDataSize. No terminating null is written.
bool CEditorWxDataObject::GetDataHere(const wxDataFormat& format, void* buf) const
{
    const std::string* s = Rendered(format);
    if (!s || !buf)
        return false;
    std::copy(s->begin(), s->end(), static_cast<char*>(buf));
    return true;
}

// ---- reading data -----------------------------------------------------------------------------------

CWxReadDataObject::CWxReadDataObject()
{
    // Add hands both parts to the composite, which deletes them; the two members are only for
    // reading them later.
    m_pPrivate = new wxCustomDataObject(PrivateFormat());
    m_pText = new wxTextDataObject();
    // The flag makes the private format the preferred one when a source offers text as well.
    Add(m_pPrivate, true);
    Add(m_pText);
}

// A drop delivers one format, so at most one entry is filled, unlike the clipboard below where
// both can be. If nothing usable came, the result is an empty object and not null.
std::unique_ptr<CMemDataObject> CWxReadDataObject::Take() const
{
    auto d = std::make_unique<CMemDataObject>();
    const wxDataFormat f = GetReceivedFormat();
    if (f == PrivateFormat() && m_pPrivate->GetSize() > 0)
        d->SetData(EditorFormat(),
                   std::string(static_cast<const char*>(m_pPrivate->GetData()), m_pPrivate->GetSize()));
    else if (Kind(f) == 1)
        d->SetData(CF_TEXT, TextBytes(m_pText->GetText()));
    return d;
}

// ---- the desktop clipboard --------------------------------------------------------------------------

bool CEditorWxClipboard::SetData(std::shared_ptr<CEditorDataSource> pSource)
{
    // The locker opens the clipboard and closes it again on every way out. It tests false when the
    // clipboard could not be opened.
    wxClipboardLocker lock;
    if (!lock)
        return false;
    // The clipboard takes ownership of the new object. That object shares the source, so the
    // copied data stay available after the caller lets go of it.
    return wxTheClipboard->SetData(new CEditorWxDataObject(std::move(pSource)));
}

// Null means that the clipboard could not be opened; an open clipboard without usable data gives
// an empty object. The contents are copied, so the result stays valid after the lock is gone.
std::unique_ptr<COleDataObject> CEditorWxClipboard::GetData()
{
    wxClipboardLocker lock;
    if (!lock)
        return nullptr;
    auto d = std::make_unique<CMemDataObject>();
    if (wxTheClipboard->IsSupported(PrivateFormat())) {
        wxCustomDataObject o(PrivateFormat());
        if (wxTheClipboard->GetData(o) && o.GetSize() > 0)
            d->SetData(EditorFormat(), std::string(static_cast<const char*>(o.GetData()), o.GetSize()));
    }
    // Fetched in addition to the private data, not instead of them, so that the paste can choose
    // between the two. Here the data object is a local, since reading only fills it and takes no
    // ownership.
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) {
        wxTextDataObject o;
        if (wxTheClipboard->GetData(o))
            d->SetData(CF_TEXT, TextBytes(o.GetText()));
    }
    return d;
}

void InstallEditorClipboard()
{
    static CEditorWxClipboard s_clipboard;
    SetEditorClipboard(&s_clipboard);
    // The handler returns when the dialog is closed, so the references to choice and session stay
    // valid while the buttons use them.
    SetReplaceAsker([](SReplaceChoice& c, CReplaceSession& session) {
        // A found cell is shown in the grid window of the view whose command opened the dialog.
        if (CEditorWnd* wnd = s_pReplaceWnd) {
            // Captures the window found when the dialog opened, so later changes of s_pReplaceWnd
            // do not redirect this search.
            session.SetCursorMover(
                [wnd](int32_t nCol, int32_t nRow) { wnd->Controller().ShowCell(nCol, nRow); });
            session.SetGridController(&wnd->Controller());
        }
        CReplaceDlg dlg(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, c, session);
        dlg.ShowModal();
    });
}

// ---- the drop target --------------------------------------------------------------------------------

namespace {
/// Width of the edge zones that scroll a drag.
constexpr int32_t kScrollInset = 16;

/// Whether data of another program are copied: unless Alt alone is held, as on the main window. A
/// source that honours a move removes its cells, also where a drop fails, so the action it
/// proposes (a spreadsheet proposes a move) is not taken.
bool ForeignCopy()
{
    // Reads the keys as they are at the moment of the call, so pressing or releasing one changes
    // the answer in the middle of a drag. With Alt alone the data are moved; with no key they are
    // copied.
    const wxMouseState m = wxGetMouseState();
    return ShellDropEffect(m.AltDown(), m.ControlDown()) != DROPEFFECT_MOVE;
}
} // namespace

CEditorWxDropTarget::CEditorWxDropTarget(CEditorWnd* pWnd, CStdEditorDoc* pDoc)
    : m_pWnd(pWnd), m_target(pDoc, pWnd->Controller()), m_pRead(new CWxReadDataObject), m_timer()
{
    // The base class owns the read object from here on; m_pRead is only a second pointer to the
    // same one.
    SetDataObject(m_pRead);
    // The timer sends its events to itself, so the handler is bound on the timer and not on the
    // window.
    m_timer.Bind(wxEVT_TIMER, &CEditorWxDropTarget::OnScrollTimer, this);
    // The frame is drawn as part of each repaint from m_shown, so uncovering the window or
    // painting cells over it does not lose it. The overlay keeps a pointer to this target, which
    // must therefore live as long as the window paints.
    pWnd->SetPaintOverlay([this](wxDC& dc) {
        if (m_shown) {
            const wxSize sz = m_pWnd->GetClientSize();
            DrawDropFrame(dc, *m_shown, sz.x, sz.y);
        }
    });
}

CEditorWxDropTarget::~CEditorWxDropTarget()
{
    m_timer.Stop();
}

// Brings the drawn frame in line with the target's current place, so it is called after each
// change of that place. Most moves stay over the same cells and end at the comparison, which
// avoids flicker.
void CEditorWxDropTarget::ShowPlace()
{
    std::optional<SGridRect> now;
    if (m_target.GetPlace())
        now = m_target.GetPlace()->rect;
    if (now == m_shown)
        return;
    const wxSize sz = m_pWnd->GetClientSize();
    // Both the old and the new frame are invalidated: the first to erase it, the second to draw
    // it.
    for (const auto& r : {m_shown, now})
        if (r) {
            const SDropFrame f = DropFrameRects(*r, sz.x, sz.y);
            // The area is one pixel larger on each side, hence two in width and height. A frame
            // from 10 with width 50 refreshes from 9 with width 52.
            m_pWnd->RefreshRect(
                wxRect(f.outer.left - 1, f.outer.top - 1, f.outer.Width() + 2, f.outer.Height() + 2), false);
        }
    // Must be set before Update, which repaints at once and runs the overlay that reads it.
    m_shown = now;
    m_pWnd->Update();
}

wxDragResult CEditorWxDropTarget::Over(wxCoord x, wxCoord y, wxDragResult def, bool bEnter)
{
    m_last = {x, y};
    // In the editor's own drag the toolkit's action already tells copy from move. For data of
    // another program the keys decide.
    m_bCtrl = GridDragState().pDragSource ? def == wxDragCopy : ForeignCopy();
    const uint32_t code = DragScrollCode(m_pWnd->Controller(), x, y, kScrollInset);
    // The scroller gets the time with each step and says whether a scroll is due, so the speed
    // does not depend on how many motion events arrive.
    const CDragScroller::SStep st = m_scroller.Step(code, wxGetLocalTimeMillis().GetValue());
    if (code != DRAG_SCROLL_NONE) {
        // A pointer held still in the edge zone may send no motion events; the timer then keeps
        // the scrolling going.
        if (!m_timer.IsRunning())
            m_timer.Start(50);
        if (st.bScroll)
            ApplyDragScroll(m_pWnd->Controller(), code);
        // While the grid scrolls the frame is not shown.
        m_target.DragLeave();
        if (!bEnter)
            m_target.DragEnter(nullptr, m_bCtrl, -1, -1);
        ShowPlace();
        return def;
    }
    // The pointer is off the edge zones, so the scrolling must not go on.
    m_timer.Stop();
    // Data of another program can be read only at the drop: until then it counts as one cell.
    const int32_t e =
        bEnter || st.bReenter ? m_target.DragEnter(nullptr, m_bCtrl, x, y) : m_target.DragOver(m_bCtrl, x, y);
    ShowPlace();
    if (e == DROPEFFECT_NONE)
        return wxDragNone;
    // A copy from the target is always reported as a copy. If the target says move, the proposed
    // action still counts: a proposed copy stays a copy, and anything else becomes a move.
    return e == DROPEFFECT_COPY ? wxDragCopy : (def == wxDragCopy ? wxDragCopy : wxDragMove);
}

wxDragResult CEditorWxDropTarget::OnEnter(wxCoord x, wxCoord y, wxDragResult def)
{
    // Clears the scroll timing of an earlier drag before the first step of this one.
    m_scroller.Reset();
    return Over(x, y, def, true);
}

wxDragResult CEditorWxDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult def)
{
    return Over(x, y, def, false);
}

// ShowPlace comes last, so that it sees the target without its place and erases the frame.
void CEditorWxDropTarget::OnLeave()
{
    m_timer.Stop();
    m_scroller.Reset();
    m_target.DragLeave();
    ShowPlace();
}

bool CEditorWxDropTarget::OnDrop(wxCoord x, wxCoord y)
{
    m_timer.Stop();
    // Decides whether OnData will be called at all. The place may already have been cleared by
    // OnLeave, so a pointer clear of the edge zones is enough; without a place, a drop inside a
    // zone is refused.
    return m_target.GetPlace().has_value() ||
           DragScrollCode(m_pWnd->Controller(), x, y, kScrollInset) == DRAG_SCROLL_NONE;
}

wxDragResult CEditorWxDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult def)
{
    std::unique_ptr<COleDataObject> data;
    const bool bOwn = GridDragState().pDragSource != nullptr;
    if (bOwn)
        // Our own drag: the snapshot itself, not a rendering of it through the desktop.
        data = std::make_unique<CDataSourceObject>(GridDragState().pDragSource);
    else if (GetData())
        data = m_pRead->Take();
    // GTK leaves the drop site before it drops, and the action another program proposed may be
    // gone by now: its data go by the keys.
    const bool bCopy = bOwn ? def == wxDragCopy : ForeignCopy();
    bool bOk = false;
    if (data) {
        // After a leave the target has no place, so it is entered again at the drop point before
        // Drop.
        if (!m_target.GetPlace())
            m_target.DragEnter(nullptr, bCopy, x, y);
        bOk = m_target.Drop(*data, bCopy ? DROPEFFECT_COPY : DROPEFFECT_MOVE, x, y);
    }
    // Runs for a failed drop as well, so no frame is left behind in either case.
    m_target.DragLeave();
    ShowPlace();
    m_pWnd->Refresh(false);
    if (!bOk)
        return wxDragNone;
    // The result goes back to the source of the drag, which may remove its cells after a move. A
    // failed drop has therefore already returned wxDragNone above.
    return bOwn ? def : (bCopy ? wxDragCopy : wxDragMove);
}

// A timer event carries no position, so the pointer is asked for and converted to window
// coordinates. The timer stops itself once the pointer is out of the edge zones.
void CEditorWxDropTarget::OnScrollTimer(wxTimerEvent&)
{
    const wxPoint p = m_pWnd->ScreenToClient(wxGetMousePosition());
    const uint32_t code = DragScrollCode(m_pWnd->Controller(), p.x, p.y, kScrollInset);
    const CDragScroller::SStep st = m_scroller.Step(code, wxGetLocalTimeMillis().GetValue());
    if (code == DRAG_SCROLL_NONE) {
        m_timer.Stop();
        return;
    }
    if (st.bScroll)
        ApplyDragScroll(m_pWnd->Controller(), code);
}

void DrawDropFrame(wxDC& dc, const SGridRect& r, int32_t nClientW, int32_t nClientH)
{
    // ShowPlace computes its refresh area with the same function and the same client size, so what
    // is drawn here lies within what is erased there.
    const SDropFrame f = DropFrameRects(r, nClientW, nClientH);
    // Only the outline is drawn, so the cells beneath stay readable.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
    for (const SGridRect& q : {f.outer, f.inner})
        if (!q.IsEmpty())
            dc.DrawRectangle(q.left, q.top, q.Width(), q.Height());
}

// ---- commands on a frame ----------------------------------------------------------------------------

int EditorClipMenuId(int32_t nCommand)
{
    // Maps command numbers to smaller menu ids in two ranges: 39005 becomes 26005, while 57000
    // becomes 17000. Binding and menu building have to use the same mapping.
    if (nCommand >= 39000 && nCommand < 40000)
        return nCommand - 39000 + 26000;
    return nCommand - 40000;
}

namespace {

// wxTextEntry is not a base of wxWindow, so only a dynamic cast can tell whether the focused
// window is one. Null covers both no focus and a focus elsewhere.
wxTextEntry* FocusedTextEntry()
{
    wxWindow* w = wxWindow::FindFocus();
    return w ? dynamic_cast<wxTextEntry*>(w) : nullptr;
}

/// Ctrl+C and Ctrl+V in a text box work on its text.
bool KeptInTextEntry(int32_t nId)
{
    // Returns true when the command was dealt with here, and the caller must then leave the grid
    // alone. Other commands give false even with a text box focused.
    wxTextEntry* e = FocusedTextEntry();
    if (!e)
        return false;
    if (nId == ID_EDIT_COPY)
        e->Copy();
    else if (nId == ID_EDIT_PASTE)
        e->Paste();
    else
        return false;
    return true;
}

int32_t RunWxDrag(wxWindow* pWnd, std::shared_ptr<CEditorDataSource> p)
{
    CEditorWxDataObject data(std::move(p));
    wxDropSource src(data, pWnd);
    // Blocks until the drag is over, so the data object and the drop source can be locals. A
    // cancelled or failed drag becomes DROPEFFECT_NONE.
    switch (src.DoDragDrop(wxDrag_AllowMove)) {
    case wxDragCopy:
        return DROPEFFECT_COPY;
    case wxDragMove:
        return DROPEFFECT_MOVE;
    default:
        return DROPEFFECT_NONE;
    }
}

} // namespace

void BindEditorClipCommands(wxWindow* pFrame, CEditorWxView* pView)
{
    // The casts give the list a single element type, which the loop over a braced list needs.
    for (int32_t id : {int32_t(ID_EDIT_COPY), int32_t(ID_EDIT_PASTE), int32_t(ID_EDIT_REPLACE)}) {
        const int menuId = EditorClipMenuId(id);
        pFrame->Bind(
            wxEVT_MENU,
            [pView, id](wxCommandEvent&) {
                // Comes before the document is looked at, so copying in a text box works without
                // one and never touches the grid selection.
                if (KeptInTextEntry(id))
                    return;
                CEditorDoc* d = pView->GetEditorModel();
                if (d && IsEditorClipCommandEnabled(id, EditorClipState(*d))) {
                    // The previous window is put back afterwards, so a command run inside another
                    // leaves the outer one its window.
                    CEditorWnd* const pBefore = s_pReplaceWnd;
                    s_pReplaceWnd = pView->GetEditorWnd();
                    OnEditorClipCommand(*d, id);
                    s_pReplaceWnd = pBefore;
                    pView->UpdateStatusPanes();
                }
            },
            menuId);
        pFrame->Bind(
            wxEVT_UPDATE_UI,
            [pView, id](wxUpdateUIEvent& e) {
                CEditorDoc* d = pView->GetEditorModel();
                // A focused text box keeps the item enabled even when the grid has nothing to
                // offer, as its own text may be copied or pasted.
                e.Enable(FocusedTextEntry() != nullptr ||
                         (d && IsEditorClipCommandEnabled(id, EditorClipState(*d))));
            },
            menuId);
    }
    // Unlike the menu handlers, which ask the view at each event, the drop target is tied to this
    // window and document. If either is not there yet, only the menu commands are bound.
    CEditorWnd* wnd = pView->GetEditorWnd();
    CStdEditorDoc* doc = pView->GetModel();
    if (!wnd || !doc)
        return;
    // The window takes ownership of the target and deletes it.
    wnd->SetDropTarget(new CEditorWxDropTarget(wnd, doc));
    // Called when a drag starts from the grid; false means that no drag took place. The document
    // and the renderer are fetched at that moment, since either may be absent.
    wnd->SetDragOut([wnd, pView] {
        CEditorDoc* d = pView->GetEditorModel();
        CGridRenderer* r = wnd->GetGridRenderer();
        if (!d || !r)
            return false;
        return DragSelectionOut(*d, *r,
                                [wnd](std::shared_ptr<CEditorDataSource> p) { return RunWxDrag(wnd, p); });
    });
}
