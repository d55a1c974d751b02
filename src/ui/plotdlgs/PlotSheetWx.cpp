/*
 * Shows the plot dialog models as wxWidgets windows, with the model holding the state and each
 * page keeping a map from control id to widget. A user's action is first written to the model's
 * controls and then announced to the page model; changes in the model come back through a listener
 * that updates one widget at a time, with a flag that stops the two directions from feeding each
 * other. Checks of edited fields are requested when the focus leaves and run once it has settled.
 * The sheet holds one bare page or a notebook, runs modally and returns the model's result.
 */
#include "ui/plotdlgs/PlotSheetWx.h"

#include "base/ErrorMsg.h"
#include "platform/UserHooks.h"
#include "ui/controls/Controls.h"
#include "ui/controls/ExtControls.h"
#include "ui/plotdlgs/PlotErrorDlgsWx.h"
#include "ui/plotdlgs/PreviewPicturesWx.h"
#include "ui/plotdlgs/SampleSelDlgWx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <exception>

namespace {

// Model texts are UTF-8. FromUTF8 gives an empty string when the bytes are not valid UTF-8.
wxString Wx(const std::string& s)
{
    return wxString::FromUTF8(s);
}

/// One boundary per handler: an exception is reported and the sheet goes on.
template <class F>
void Guarded(F&& f)
{
    // An exception must not travel on into the wxWidgets event loop that called the handler. The
    // second catch takes whatever is not derived from std::exception.
    try {
        f();
    } catch (const std::exception& e) {
        ReportCaughtException("Unable to proceed", e);
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}

} // namespace

// ---- preview ------------------------------------------------------------------------------------

CPreviewPanel::CPreviewPanel(wxWindow* pParent, CPlotPageModel& page)
    : wxPanel(pParent, wxID_ANY, wxDefaultPosition, wxSize(kPreviewWidth, kPreviewHeight)), m_page(page)
{
    SetName("preview");
    SetMinSize(wxSize(kPreviewWidth, kPreviewHeight));
    // The background is not erased before painting, so OnPaint has to provide the whole picture.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CPreviewPanel::OnPaint, this);
    // The click position is relative to the panel, as are the places at which OnPaint draws the
    // pictures.
    Bind(wxEVT_LEFT_DCLICK,
         [this](wxMouseEvent& e) { Guarded([&] { m_page.OnPreviewDoubleClick(e.GetX(), e.GetY()); }); });
}

void CPreviewPanel::OnPaint(wxPaintEvent&)
{
    // A paint handler has to create a wxPaintDC even if it draws nothing; on Windows the area
    // would otherwise stay invalid and be painted again and again. It therefore stands outside the
    // guarded part.
    wxPaintDC dc(this);
    const double dScale = GetContentScaleFactor();
    // The monitor goes first because the pictures are drawn on top of it. If finding the places
    // throws, the monitor is still there.
    dc.DrawBitmap(PreviewMonitor(dScale, GetParent()->GetBackgroundColour()), 0, 0);
    Guarded([&] {
        for (const SPreviewPlace& p : m_page.Util().PreviewPlaces())
            dc.DrawBitmap(PreviewPicture(p.nPicture, p.nSize, dScale), p.x, p.y);
    });
}

// ---- page ---------------------------------------------------------------------------------------

CPlotPageWnd::CPlotPageWnd(wxWindow* pParent, CPlotPageModel& page, bool bTopRow)
    : wxPanel(pParent, wxID_ANY), m_page(page)
{
    // Builds the widgets first and attaches to the model last, so the model cannot call back into
    // a half-built page. The widgets still have their initial states afterwards: the creator has
    // to call SyncAll.
    auto* top = new wxBoxSizer(wxVERTICAL);
    if (bTopRow)
        top->Add(TopRow(), 0, wxALL | wxEXPAND, FromDIP(6));
    BuildPlotPage(*this, top);
    SetSizer(top);
    m_page.AttachView(this);
    m_page.Controls().SetListener([this](int32_t, int32_t nId) {
        // A change reported while a widget is being updated is dropped, which keeps SyncControl
        // from calling itself through the model.
        if (!m_bSyncing)
            SyncControl(nId);
    });
}

CPlotPageWnd::~CPlotPageWnd()
{
    // The model is held by reference and outlives the window. Both hooks point to this page and
    // have to go before it does.
    m_page.Controls().SetListener({});
    m_page.AttachView(nullptr);
}

wxSizer* CPlotPageWnd::TopRow()
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Created only with the top row; without one m_pPreview stays null, which RedrawPreview allows
    // for.
    m_pPreview = new CPreviewPanel(this, m_page);
    row->Add(m_pPreview, 0, wxRIGHT, FromDIP(12));
    row->Add(ButtonColumn(), 0);
    return row;
}

wxSizer* CPlotPageWnd::ButtonColumn()
{
    auto* col = new wxBoxSizer(wxVERTICAL);
    const struct {
        int wxId;
        int32_t nId;
        const char* label;
    } buttons[] = {
        {wxID_OK, PLOT_IDOK, "OK"}, {wxID_CANCEL, PLOT_IDCANCEL, "Cancel"}, {wxID_HELP, PLOT_IDHELP, "Help"}};
    for (const auto& b : buttons) {
        auto* w = new wxButton(this, b.wxId, b.label);
        col->Add(w, 0, wxBOTTOM | wxEXPAND, FromDIP(4));
        Add(b.nId, w);
        // The handler needs its own copy, since the table and the loop reference are gone by the
        // time of a click.
        const int32_t nId = b.nId;
        // The page's own buttons: the dialog's default handling never sees them.
        w->Bind(wxEVT_BUTTON, [this, nId](wxCommandEvent&) {
            Guarded([&] {
                if (nId == PLOT_IDOK)
                    m_page.OnOK();
                else if (nId == PLOT_IDCANCEL)
                    m_page.OnCancel();
                else
                    ShowPlotDialogHelp(m_page.GetTemplate());
            });
        });
        // Each page does this as it is built, so in a notebook the page built last would win; the
        // sheet corrects that with MakeOkDefault.
        if (nId == PLOT_IDOK)
            w->SetDefault();
    }
    return col;
}

// Does nothing on a page without the button column, where the lookup gives null.
void CPlotPageWnd::MakeOkDefault()
{
    if (auto* ok = dynamic_cast<wxButton*>(FindControl(PLOT_IDOK)))
        ok->SetDefault();
}

// Enters the control in the map without the focus handler that Add binds. An id used twice keeps
// the later control.
void CPlotPageWnd::Register(int32_t nId, wxWindow* w)
{
    m_controls[nId] = w;
}

void CPlotPageWnd::Add(int32_t nId, wxWindow* w)
{
    m_controls[nId] = w;
    // Any control that gets the focus runs the pending check once the focus has settled.
    w->Bind(wxEVT_SET_FOCUS, [this, w](wxFocusEvent& e) {
        // Skipping lets the control do its own focus handling as well.
        e.Skip();
        // The focus has arrived where FocusControl wanted it, so checks may run again.
        if (m_nRefocus != 0 && IdOf(w) == m_nRefocus)
            m_nRefocus = 0;
        // The control may be destroyed before the deferred call runs; the weak reference is null
        // then.
        wxWeakRef<wxWindow> self(w);
        CallAfter([this, self] {
            if (self.get())
                Perform(self.get());
        });
    });
}

// Gives 0 for null, for a window of another page and for an inner part of a control. For that
// reason 0 cannot serve as a control id.
int32_t CPlotPageWnd::IdOf(wxWindow* w) const
{
    for (const auto& [id, c] : m_controls)
        if (c == w)
            return id;
    return 0;
}

// Runs the pending check unless there is none, the focus is back in the field it concerns, or
// FocusControl is still moving the focus. Going from one edit to another checks the first;
// returning to the first at once leaves the check pending. With no focused window the id is 0 and
// the check runs.
void CPlotPageWnd::Perform(wxWindow* pFocused)
{
    const int32_t nPending = m_page.GetPendingId();
    if (nPending == 0 || nPending == IdOf(pFocused) || m_nRefocus != 0)
        return;
    Guarded([&] { m_page.PerformAction(); });
}

wxWindow* CPlotPageWnd::FindControl(int32_t nId) const
{
    const auto it = m_controls.find(nId);
    return it == m_controls.end() ? nullptr : it->second;
}

wxWindow* CPlotPageWnd::Radio(wxWindow* pParent, int32_t nId, const char* sLabel, bool bFirst)
{
    auto* r = new wxRadioButton(pParent, wxID_ANY, sLabel, wxDefaultPosition, wxDefaultSize,
                                bFirst ? wxRB_GROUP : 0);
    Add(nId, r);
    // Only the button just chosen sends an event, so the states of all radio buttons under the
    // same parent are written, the old one's 0 as well as the new one's 1. OnCommand comes after
    // the loop and sees the complete group.
    r->Bind(wxEVT_RADIOBUTTON, [this, nId, pParent](wxCommandEvent&) {
        Guarded([&] {
            for (const auto& [id, w] : m_controls)
                if (auto* other = dynamic_cast<wxRadioButton*>(w); other && other->GetParent() == pParent)
                    m_page.Controls().UserSetCheck(0, id, other->GetValue() ? 1 : 0);
            m_page.OnCommand(nId);
        });
    });
    return r;
}

wxWindow* CPlotPageWnd::Check(wxWindow* pParent, int32_t nId, const char* sLabel)
{
    auto* c = new wxCheckBox(pParent, wxID_ANY, sLabel);
    Add(nId, c);
    c->Bind(wxEVT_CHECKBOX, [this, nId, c](wxCommandEvent&) {
        Guarded([&] {
            // The state goes in before the command, because the page's handler reads it from the
            // model.
            m_page.Controls().UserSetCheck(0, nId, c->GetValue() ? 1 : 0);
            m_page.OnCommand(nId);
        });
    });
    return c;
}

wxWindow* CPlotPageWnd::Edit(wxWindow* pParent, int32_t nId, int nWidth)
{
    auto* t =
        new wxTextCtrl(pParent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(FromDIP(nWidth), -1));
    BindTextEdit(nId, t);
    return t;
}

// Shared by Edit and NumEdit: typed text goes to the model at once, while the check of the field
// is requested on leaving it.
void CPlotPageWnd::BindTextEdit(int32_t nId, wxTextCtrl* t)
{
    t->SetName("edit" + std::to_string(nId));
    Add(nId, t);
    t->Bind(wxEVT_TEXT, [this, nId, t](wxCommandEvent&) {
        // Text set by SyncControl can raise this event too; the model has that text already.
        if (m_bSyncing)
            return;
        Guarded([&] {
            m_page.Controls().UserSetText(0, nId, std::string(t->GetValue().utf8_str()));
            m_page.OnTextChanged(nId);
        });
    });
    t->Bind(wxEVT_KILL_FOCUS, [this, nId](wxFocusEvent& e) {
        e.Skip();
        // While the focus is being sent back to a field, leaving another one must not replace the
        // check in progress with a new request.
        if (m_nRefocus != 0)
            return;
        m_page.RequestAction(nId);
        // The focus may go where no control of the page hears it (the inner button of a list).
        wxWeakRef<wxWindow> self(this);
        CallAfter([this, self] {
            if (self.get())
                Perform(wxWindow::FindFocus());
        });
    });
}

// Returns a sizer and not a window, because the arrows are a separate control beside the edit.
// With nArrowsId 0 the arrows are not known to the model.
wxSizer* CPlotPageWnd::NumEdit(wxWindow* pParent, int32_t nId, int nWidth, int32_t nArrowsId)
{
    // The limits 0 and 0 are placeholders; SyncControl sets the page's range when the model has
    // one.
    auto* t = new CNumEdit(pParent, wxID_ANY, 0, 0, true, 0, wxDefaultPosition, wxSize(FromDIP(nWidth), -1));
    BindTextEdit(nId, t);
    wxSpinButton* arrows = t->GetUpDownCtrl();
    arrows->SetName("arrows" + std::to_string(nId));
    // A step starts from the number in the edit and stays within the page's range.
    const auto step = [this, nId, t](wxSpinEvent& e, int nBy) {
        // The veto keeps the spin button's own value where it is. The number lives in the edit, so
        // the button never runs into limits of its own.
        e.Veto();
        Guarded([&] {
            const SControlState* s = m_page.Controls().Get(0, nId);
            // nMin above nMax means that there is no range, and std::clamp must not be called with
            // such limits.
            if (!s || s->nMin > s->nMax || !t->IsEnabled())
                return;
            // With a range of 1 to 5, a step up from 5 stays at 5, and a step down from a typed 9
            // gives 8 and so 5.
            const int32_t n = std::clamp(t->GetLong() + nBy, s->nMin, s->nMax);
            t->SetLong(n);
            m_page.Controls().UserSetText(0, nId, t->GetText());
            m_page.OnTextChanged(nId);
            // A step asks for the same check as leaving the field does, since the focus need not
            // have been in the edit.
            m_page.RequestAction(nId);
        });
    };
    arrows->Bind(wxEVT_SPIN_UP, [step](wxSpinEvent& e) { step(e, 1); });
    arrows->Bind(wxEVT_SPIN_DOWN, [step](wxSpinEvent& e) { step(e, -1); });
    if (nArrowsId != 0) {
        m_controls[nArrowsId] = arrows;
        // Leads from the arrows back to their edit, whose permitted characters depend on whether
        // the arrows show.
        m_arrowsOf[nArrowsId] = nId;
    }
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(t, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(arrows, 0, wxALIGN_CENTER_VERTICAL);
    return row;
}

wxWindow* CPlotPageWnd::Combo(wxWindow* pParent, int32_t nId, int nWidth)
{
    auto* c = new wxChoice(pParent, wxID_ANY, wxDefaultPosition, wxSize(FromDIP(nWidth), -1));
    c->SetName("combo" + std::to_string(nId));
    Add(nId, c);
    // No test of m_bSyncing is needed: wxChoice sends this event for the user's choices and not
    // for SetSelection.
    c->Bind(wxEVT_CHOICE, [this, nId, c](wxCommandEvent&) {
        Guarded([&] {
            m_page.Controls().UserSetCurSel(0, nId, c->GetSelection());
            m_page.OnCommand(nId);
        });
    });
    return c;
}

wxStaticBoxSizer* CPlotPageWnd::Box(int32_t nId, const char* sCaption, wxWindow* pParent)
{
    auto* box = new wxStaticBoxSizer(wxVERTICAL, pParent ? pParent : this, sCaption);
    // Both the static box and its sizer are kept: the box carries the label and the state, the
    // sizer is what the layout shows or hides.
    if (nId != 0) {
        m_controls[nId] = box->GetStaticBox();
        m_boxes[nId] = box;
    }
    return box;
}

wxWindow* CPlotPageWnd::Button(wxWindow* pParent, int32_t nId, const char* sLabel)
{
    auto* b = new wxButton(pParent, wxID_ANY, sLabel, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    // Narrow, yet with a margin around the label as the page's push buttons have.
    const wxSize text = b->GetTextExtent(b->GetLabelText());
    const wxSize best = b->GetBestSize();
    // Takes the larger of the best size and the label plus 20 by 14. A label of 18 by 15 at normal
    // scaling gives at least 38 by 29.
    b->SetMinSize(wxSize(std::max(best.x, text.x + FromDIP(20)), std::max(best.y, text.y + FromDIP(14))));
    Add(nId, b);
    b->Bind(wxEVT_BUTTON, [this, nId](wxCommandEvent&) { Guarded([&] { m_page.OnCommand(nId); }); });
    return b;
}

wxWindow* CPlotPageWnd::ReportList(wxWindow* pParent, int32_t nId, const std::vector<std::string>& columns,
                                   const wxSize& size)
{
    auto* l = new wxListCtrl(pParent, wxID_ANY, wxDefaultPosition, FromDIP(size),
                             wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
    l->SetName("list" + std::to_string(nId));
    // The last column is aligned to the right, the others to the left.
    for (size_t i = 0; i < columns.size(); ++i)
        l->AppendColumn(Wx(columns[i]), i + 1 == columns.size() ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT);
    Add(nId, l);
    l->Bind(wxEVT_LIST_ITEM_SELECTED, [this, nId](wxListEvent& e) {
        // Unlike wxChoice, a list reports selections made by the program as well, so those made by
        // SyncList are left out here.
        if (m_bSyncing)
            return;
        Guarded([&] {
            m_page.Controls().UserSetCurSel(0, nId, static_cast<int32_t>(e.GetIndex()));
            m_page.OnCommand(nId);
        });
    });
    return l;
}

wxWindow* CPlotPageWnd::Text(wxWindow* pParent, int32_t nId, const char* sLabel)
{
    auto* t = new wxStaticText(pParent, wxID_ANY, sLabel);
    // Entered directly and not through Add, since a static text never takes the focus.
    if (nId != 0)
        m_controls[nId] = t;
    return t;
}

// Brings all widgets to the model's states, as is needed after building a page and whenever it
// comes to the front. The layout follows once at the end, when the visibilities are settled.
void CPlotPageWnd::SyncAll()
{
    for (const auto& [id, w] : m_controls)
        SyncControl(id);
    Layout();
    RedrawPreview();
}

// Copies the model's state of one control to its widget, changing only what differs. Ids without a
// widget or without a state are passed over, so the listener may report any control.
void CPlotPageWnd::SyncControl(int32_t nId)
{
    wxWindow* w = FindControl(nId);
    const SControlState* s = m_page.Controls().Get(0, nId);
    if (!w || !s)
        return;
    // From here to the end, events raised by the widgets count as the program's own. The early
    // return above must stay before this line, or the flag would remain set.
    m_bSyncing = true;
    // IsShown tells the widget's own state, so the comparison also holds on a page that is behind
    // another tab.
    if (w->IsShown() != s->bVisible) {
        w->Show(s->bVisible);
        // A box goes out of the layout with its contents.
        if (const auto b = m_boxes.find(nId); b != m_boxes.end()) {
            if (wxSizer* outer = b->second->GetStaticBox()->GetContainingSizer(); outer)
                outer->Show(b->second, s->bVisible, true);
            // Shown again, its controls keep the states the page gave them.
            if (s->bVisible)
                for (const auto& [id, c] : m_controls)
                    if (const SControlState* cs = m_page.Controls().Get(0, id);
                        cs && id != nId && !m_boxes.count(id) && c->IsShown() != cs->bVisible)
                        c->Show(cs->bVisible);
        }
        // Needed after each change of visibility, because the sizers do not rearrange themselves.
        LayOutAtMinSize(*this);
        // A window already shown grows or shrinks to what it now holds.
        if (wxWindow* top = wxGetTopLevelParent(this); top && top->IsShown() && top->GetSizer()) {
            // The notebook keeps the best size of its pages as they were.
            for (wxWindow* p = this; p && p != top; p = p->GetParent())
                p->InvalidateBestSize();
            top->Layout();
            top->Fit();
        }
    }
    // IsThisEnabled ignores the parents. With IsEnabled, a disabled parent would make an enabled
    // control look different from its state.
    if (w->IsThisEnabled() != s->bEnabled)
        w->Enable(s->bEnabled);
    if (const auto a = m_arrowsOf.find(nId); a != m_arrowsOf.end())
        if (auto* e = dynamic_cast<CExtEdit*>(FindControl(a->second)))
            e->SetLegalChars(s->bVisible ? "" : ",- ", true);
    if (auto* r = dynamic_cast<wxRadioButton*>(w)) {
        // Buttons are only ever switched on: wxWidgets then clears the rest of the group by
        // itself.
        if (s->nCheck != 0 && !r->GetValue())
            r->SetValue(true);
        // An empty text in the model means that the label from the layout stays, here and for the
        // boxes and static texts below.
        if (!s->sText.empty() && r->GetLabel() != Wx(s->sText)) {
            r->SetLabel(Wx(s->sText));
            Layout();
        }
    } else if (auto* c = dynamic_cast<wxCheckBox*>(w)) {
        if (c->GetValue() != (s->nCheck != 0))
            c->SetValue(s->nCheck != 0);
    } else if (auto* t = dynamic_cast<wxTextCtrl*>(w)) {
        if (auto* n = dynamic_cast<CNumEdit*>(w);
            n && s->nMin <= s->nMax && (n->GetMin() != s->nMin || n->GetMax() != s->nMax))
            n->SetMinMax(s->nMin, s->nMax);
        // An edit blanked while disabled keeps the model's text aside.
        if (auto* e = dynamic_cast<CExtEdit*>(w)) {
            if (e->GetText() != s->sText)
                e->SetText(s->sText);
        } else if (t->GetValue() != Wx(s->sText)) {
            // ChangeValue sends no text event, as SetValue would.
            t->ChangeValue(Wx(s->sText));
        }
    } else if (auto* ch = dynamic_cast<wxChoice*>(w)) {
        // The items are replaced only if one differs, since clearing the list also loses the
        // selection. The selection is therefore compared after this step.
        bool bSame = ch->GetCount() == s->items.size();
        for (size_t i = 0; bSame && i < s->items.size(); ++i)
            bSame = ch->GetString(static_cast<unsigned>(i)) == Wx(s->items[i].sText);
        if (!bSame) {
            ch->Clear();
            for (const SComboItem& item : s->items)
                ch->Append(Wx(item.sText));
        }
        if (ch->GetSelection() != s->nCurSel)
            ch->SetSelection(s->nCurSel);
    } else if (auto* lc = dynamic_cast<wxListCtrl*>(w)) {
        SyncList(*lc, *s);
    } else if (auto* book = dynamic_cast<wxBookCtrlBase*>(w)) {
        // An index outside the notebook is ignored, and ChangeSelection switches without sending
        // page events.
        if (s->nCurSel >= 0 && static_cast<size_t>(s->nCurSel) < book->GetPageCount() &&
            book->GetSelection() != s->nCurSel)
            book->ChangeSelection(static_cast<size_t>(s->nCurSel));
    } else if (auto* b = dynamic_cast<wxStaticBox*>(w)) {
        if (!s->sText.empty() && b->GetLabel() != Wx(s->sText)) {
            b->SetLabel(Wx(s->sText));
            Layout();
        }
    } else if (auto* l = dynamic_cast<wxStaticText*>(w)) {
        if (!s->sText.empty() && l->GetLabel() != Wx(s->sText)) {
            l->SetLabel(Wx(s->sText));
            Layout();
        }
    }
    m_bSyncing = false;
}

void CPlotPageWnd::SyncList(wxListCtrl& l, const SControlState& s)
{
    // One row per item, its columns the item's "|" parts.
    const int nCols = l.GetColumnCount();
    // Surplus rows are removed from the end and the rest are reused, so the list keeps its scroll
    // position and does not flicker.
    while (l.GetItemCount() > static_cast<int>(s.items.size()))
        l.DeleteItem(l.GetItemCount() - 1);
    for (size_t i = 0; i < s.items.size(); ++i) {
        const long row = static_cast<long>(i);
        if (row >= l.GetItemCount())
            l.InsertItem(row, wxString());
        std::string rest = s.items[i].sText;
        for (int c = 0; c < nCols; ++c) {
            const size_t bar = rest.find('|');
            // The last column takes all that is left, further bars included. With three columns
            // "a|b|c|d" gives "a", "b" and "c|d", while "a" alone gives "a" and two empty cells.
            const std::string part = c + 1 < nCols ? rest.substr(0, bar) : rest;
            rest = bar == std::string::npos || c + 1 >= nCols ? std::string() : rest.substr(bar + 1);
            if (l.GetItemText(row, c) != Wx(part))
                l.SetItem(row, c, Wx(part));
        }
    }
    // The list allows a single selection, so the first selected row is the one. With none the
    // result is -1, which matches a model without a selection.
    const long sel = l.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (sel != s.nCurSel) {
        if (sel >= 0)
            l.SetItemState(sel, 0, wxLIST_STATE_SELECTED);
        if (s.nCurSel >= 0 && s.nCurSel < l.GetItemCount()) {
            l.SetItemState(s.nCurSel, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                           wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            l.EnsureVisible(s.nCurSel);
        }
    }
}

// Switching tabs need not take the focus from the field first, so its check is requested here.
// Controls other than edits have nothing to check.
void CPlotPageWnd::RequestFocusedField()
{
    const int32_t nId = IdOf(wxWindow::FindFocus());
    if (nId != 0 && dynamic_cast<wxTextCtrl*>(FindControl(nId)))
        m_page.RequestAction(nId);
}

void CPlotPageWnd::FocusControl(int32_t nId)
{
    // Set at once and not in the deferred call: the focus events in between must neither request
    // nor run a check.
    m_nRefocus = nId;
    wxWeakRef<wxWindow> self(this);
    CallAfter([this, self, nId] {
        if (!self.get())
            return;
        wxWindow* w = FindControl(nId);
        // A hidden or disabled control cannot take the focus, and the page may have changed since
        // the request.
        if (w && w->IsShownOnScreen() && w->IsEnabled()) {
            w->SetFocus();
            if (auto* t = dynamic_cast<wxTextCtrl*>(w))
                t->SelectAll();
        }
        // Cleared even if the focus could not be set; otherwise no check would run on this page
        // any more.
        m_nRefocus = 0;
    });
}

void CPlotPageWnd::RedrawPreview()
{
    if (m_pPreview)
        m_pPreview->Refresh();
}

// ---- sheet --------------------------------------------------------------------------------------

CPlotSheetWnd::CPlotSheetWnd(wxWindow* pParent, CPlotSheetModel& sheet)
    : wxDialog(pParent, wxID_ANY,
               Wx(sheet.GetCaption().empty() ? sheet.Page(0).GetCaption() : sheet.GetCaption())),
      m_sheet(sheet)
{
    // The model is initialised before any page window exists, so the first SyncAll already copies
    // the final states. The title above falls back on the first page, so a sheet needs at least
    // one.
    m_sheet.OnInitDialog();
    auto* top = new wxBoxSizer(wxVERTICAL);
    // A family of one dialog shows its page without tabs.
    if (m_sheet.GetCaption().empty() && m_sheet.GetPageCount() == 1) {
        auto* w = new CPlotPageWnd(this, m_sheet.Page(0));
        m_pages.push_back(w);
        w->SyncAll();
        top->Add(w, 1, wxALL | wxEXPAND, FromDIP(6));
    } else {
        m_pBook = new wxNotebook(this, wxID_ANY);
        for (int32_t i = 0; i < m_sheet.GetPageCount(); ++i) {
            auto* w = new CPlotPageWnd(m_pBook, m_sheet.Page(i));
            m_pages.push_back(w);
            m_pBook->AddPage(w, Wx(m_sheet.Page(i).GetCaption()));
            w->SyncAll();
        }
        m_pBook->ChangeSelection(static_cast<size_t>(m_sheet.GetActivePage()));
        // Each page has its own OK; the one of the page in front is the default button.
        if (CPlotPageWnd* w = GetPageWnd(m_sheet.GetActivePage()))
            w->MakeOkDefault();
        // Every tab shows without scrolling.
        int nTabs = 0;
        // Adds up the caption widths plus 36 for each tab's margins. Captions of 40, 50 and 60
        // give 150 + 108 = 258 at normal scaling.
        for (int32_t i = 0; i < m_sheet.GetPageCount(); ++i)
            nTabs += m_pBook->GetTextExtent(Wx(m_sheet.Page(i).GetCaption())).x + FromDIP(36);
        m_pBook->SetMinSize(wxSize(std::max(m_pBook->GetBestSize().x, nTabs), -1));
        top->Add(m_pBook, 1, wxALL | wxEXPAND, FromDIP(6));
        // Bound only after the pages are added and the active one is selected, so building the
        // notebook never reaches the model as a change of page.
        m_pBook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &CPlotSheetWnd::OnPageChanging, this);
        m_pBook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CPlotSheetWnd::OnPageChanged, this);
    }
    SetSizerAndFit(top);
    // Ends the modal loop when the model ends. Any result but IDOK becomes wxID_CANCEL here; Run
    // gets the exact value from the model.
    m_sheet.SetEndHandler([this](int nResult) { EndModal(nResult == plat::IDOK ? wxID_OK : wxID_CANCEL); });
    // Closing the window is Cancel.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { EndModal(wxID_CANCEL); });
    CentreOnParent();
}

CPlotSheetWnd::~CPlotSheetWnd()
{
    // The handler holds this window and must not outlast it. The page windows detach themselves
    // when the base class destroys them, so the model has to live until then.
    m_sheet.SetEndHandler({});
}

// Gives null for an index out of range, such as a negative one.
CPlotPageWnd* CPlotSheetWnd::GetPageWnd(int32_t n) const
{
    return n >= 0 && n < static_cast<int32_t>(m_pages.size()) ? m_pages[static_cast<size_t>(n)] : nullptr;
}

int CPlotSheetWnd::Run()
{
    const int n = ShowModal();
    // The model's own result comes first, as it may be something other than OK or Cancel. If the
    // window was closed without the model ending, the dialog's return code decides.
    if (m_sheet.IsEnded())
        return m_sheet.GetResult();
    return n == wxID_OK ? plat::IDOK : plat::IDCANCEL;
}

void CPlotSheetWnd::OnPageChanging(wxBookCtrlEvent& e)
{
    Guarded([&] {
        // The model still has the old page as its active one here, so this is the page being left.
        // Its field check is requested first and then run; a result of 0 keeps the user on the
        // page.
        CPlotPageWnd* w = GetPageWnd(m_sheet.GetActivePage());
        if (w)
            w->RequestFocusedField();
        if (m_sheet.ActivePage().PerformAction() == 0)
            e.Veto();
    });
}

void CPlotSheetWnd::OnPageChanged(wxBookCtrlEvent& e)
{
    Guarded([&] {
        const int32_t n = e.GetSelection();
        // The model may refuse the change after the notebook has already switched. The old tab is
        // then selected again without sending further page events.
        if (!m_sheet.ChangePage(n)) {
            m_pBook->ChangeSelection(static_cast<size_t>(m_sheet.GetActivePage()));
            return;
        }
        if (CPlotPageWnd* w = GetPageWnd(n)) {
            // The page may have been changed by the model while it was behind, so all of it is
            // brought up to date, and Enter is directed to its own OK button.
            w->SyncAll();
            w->MakeOkDefault();
        }
    });
}

// Connects the models to these windows; it has to run before a sheet is to be shown. The result is
// the maker that InstallPlotDialogs returns.
PlotDialogMaker InstallPlotDialogsWx()
{
    CPlotSheetModel::SetRunner([](CPlotSheetModel& m) {
        // The window lives on the stack for one modal run. Its destructor detaches it from the
        // model before the caller goes on with the result.
        CPlotSheetWnd wnd(ActiveParent(), m);
        return wnd.Run();
    });
    InstallPlotErrorDialogs();
    InstallSampleSelDialog();
    InstallConfigVarsDialog();
    return InstallPlotDialogs();
}
