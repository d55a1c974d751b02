/*
 * Runs a sheet model as a modal window and keeps controls and model state in step. Run installs a
 * listener for state changes, creates the window and enters the modal loop unless the model has
 * already ended. Templates are built into m_built, keyed by page with 0 for the sheet's own part,
 * and that map links model ids to windows in both directions. User events store the new value in
 * the model's control states and then send OnCommand; SyncControl carries state back, with
 * m_bSyncing stopping echoes. Layout caused by controls appearing or vanishing is gathered by
 * CLayoutBatch.
 */
#include "ui/setup/AnaSheetWnd.h"

#include "appcore/AppCommands.h"
#include "base/Assert.h"
#include "platform/UserHooks.h"
#include "ui/controls/Controls.h"
#include "ui/controls/ThumbnailWx.h"
#include "ui/controls/WholeSpin.h"

#include <algorithm>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

namespace {

// Translates the frame's OK and Cancel ids into the model's; other ids are the same on both sides.
int32_t ModelId(int wxId)
{
    if (wxId == wxID_OK)
        return SHEET_IDOK;
    if (wxId == wxID_CANCEL)
        return SHEET_IDCANCEL;
    return wxId;
}

wxString Wx(const std::string& s)
{
    return wxString::FromUTF8(s);
}

/// Widens a combo box of plain entries to show its longest entry whole (set combos and entries
/// in columns keep their widths).
void FitComboToItems(CExtComboBox& combo)
{
    if (dynamic_cast<CSetComboBox*>(&combo))
        return;
    int nText = 0;
    for (unsigned i = 0; i < combo.GetCount(); ++i) {
        const wxString s = combo.GetString(i);
        // A single entry with a column separator is enough to leave the whole combo at its width.
        if (s.Find('|') != wxNOT_FOUND)
            return;
        nText = std::max(nText, combo.GetTextExtent(s).x);
    }
    // Text, drop button and a margin of 16 DIP: at normal scale, a 120 pixel entry with a 20 pixel
    // button needs 156. A combo that is wide enough already is left alone, so this never narrows
    // one.
    const int nNeed = nText + combo.GetButtonSize().x + combo.FromDIP(16);
    if (nNeed <= combo.GetMinSize().x)
        return;
    combo.SetMinSize(wxSize(nNeed, combo.GetMinSize().y));
    if (wxWindow* p = combo.GetParent())
        p->Layout();
}

/// Lays out the nearest window around w with a sizer again.
void LayOutAround(wxWindow* w)
{
    for (wxWindow* p = w->GetParent(); p; p = p->GetParent()) {
        // Each ancestor on the way up drops its cached best size, or the layout would still reckon
        // with the size from before the change.
        p->InvalidateBestSize();
        if (p->GetSizer()) {
            p->Layout();
            break;
        }
    }
}

/// After a control around w changed its size or came or went: lays out the nearest window with a
/// sizer again, and widens or heightens the dialog when its controls no longer fit (a control
/// shown again must not run under its neighbours).
void Relayout(wxWindow* w)
{
    LayOutAround(w);
    if (wxWindow* top = wxGetTopLevelParent(w))
        LayOutAtMinSize(*top);
}

/// The label the model gave a control (none given: the template's stays).
void SyncLabel(wxControl& c, const std::string& sText)
{
    // Setting an equal label again would cost a relayout of the dialog on each sync, so it is
    // skipped.
    if (sText.empty() || c.GetLabel() == Wx(sText))
        return;
    c.SetLabel(Wx(sText));
    c.InvalidateBestSize();
    Relayout(&c);
}

} // namespace

// Batches nest, for example when one event handler leads to another. Only the end of the outermost
// one, which brings the counter to zero, lays anything out, and only if some control came or went.
CAnaSheetWnd::CLayoutBatch::~CLayoutBatch()
{
    if (--m_wnd.m_nLayoutBatch > 0 || m_wnd.m_comeOrGone.empty())
        return;
    // The list is emptied before the layout starts, so anything recorded meanwhile goes to the
    // member and not into the vector being walked.
    std::vector<wxWindow*> windows;
    windows.swap(m_wnd.m_comeOrGone);
    for (wxWindow* w : windows)
        LayOutAround(w);
    // The dialog's own size is checked once, after all the inner layouts, when controls that
    // swapped places have settled.
    LayOutAtMinSize(m_wnd);
}

// Only the tabs are added here; the controls of a page are built when OnInitPage is called for it.
CAnaSheetWnd::CAnaSheetWnd(CSheetModel& model, wxWindow* pParent)
    : CSheet(wxString::FromUTF8(model.GetCaption()), pParent, 0), m_model(model)
{
    for (const SSheetPage& p : model.GetPages())
        AddPage(p.nKey, p.sCaption);
}

// The model is held by reference and can outlive the window. Its listener captures this, so both
// links are cut before the window goes.
CAnaSheetWnd::~CAnaSheetWnd()
{
    m_model.Controls().SetListener(nullptr);
    m_model.AttachFrame(nullptr);
}

void CAnaSheetWnd::InstallRunner()
{
    // Each run gets its own window on the stack, gone again when the modal loop returns; the
    // result is passed on as the runner's.
    CSheetModel::SetRunner([](CSheetModel& m) {
        CAnaSheetWnd wnd(m);
        return wnd.Run();
    });
}

int CAnaSheetWnd::Run()
{
    // The listener must be in place before Create, so that state changes during initialisation
    // reach controls already built. Changes reported while a control is being synced are ignored,
    // since the window is then being written from the model.
    m_model.Controls().SetListener([this](int32_t nPage, int32_t nId) {
        if (!m_bSyncing)
            SyncControl(nPage, nId);
    });
    if (!Create())
        return plat::IDCANCEL;
    // The model may end the sheet during its initialisation. EndSheet cannot end a modal loop that
    // has not started, so it only sets m_bEnded, and the loop is skipped here.
    if (!m_bEnded && !m_model.IsEnded())
        ShowModal();
    // The result comes from the model and not from ShowModal; a window that closed without the
    // model ending counts as Cancel.
    return m_model.IsEnded() ? m_model.GetResult() : plat::IDCANCEL;
}

void CAnaSheetWnd::CreateMainControls(wxBoxSizer* pSizer)
{
    if (const SSheetTemplate* t = FindSheetTemplate(m_model.GetMainTemplate())) {
        // The height the sheet has to spare goes to its pages, not to the controls below them.
        auto* main = new wxBoxSizer(wxVERTICAL);
        pSizer->Add(main, 0, wxEXPAND);
        m_built[0] = BuildTemplate(*t, this, main);
        BindControls(0, m_built[0]);
    }
}

int32_t CAnaSheetWnd::GetHelpContext() const
{
    if (m_model.GetHelpId() != 0)
        return m_model.GetHelpId();
    return appcmd::HELP_CONTEXT_RESOURCE_BASE + m_model.GetMainTemplate();
}

bool CAnaSheetWnd::OnInitDialog()
{
    // The OK and Cancel buttons of the frame are the model's 1 and 2.
    for (int id : {wxID_OK, wxID_CANCEL})
        if (wxWindow* b = FindWindow(id))
            m_built[0].controls[ModelId(id)] = b;
    // The frame is attached before the model initialises, so pages and focus the model asks for
    // there reach this window. The sync afterwards shows the state that initialisation left.
    m_model.AttachFrame(this);
    m_model.OnInitDialog();
    SyncPage(0);
    // The first page is activated only if initialisation neither ended the sheet nor opened a page
    // itself.
    if (m_model.IsEnded())
        m_bEnded = true;
    else if (GetCurPageId() < 0 && !m_model.GetPages().empty())
        m_model.SetActivePage(m_model.GetPages().front().nKey);
    return true;
}

// Builds a page in a fixed order: controls, bindings, the model's data, then a sync. The windows
// are entered in m_built before LoadPage, so changes the model reports while loading find their
// controls.
void CAnaSheetWnd::OnInitPage(int nPageId)
{
    CPage* page = GetPageById(nPageId);
    const SSheetTemplate* t = nullptr;
    for (const SSheetPage& p : m_model.GetPages())
        if (p.nKey == nPageId)
            t = FindSheetTemplate(p.nTemplateId);
    // A page without a template stays empty instead of failing further on.
    if (!page || !VCHECK(t != nullptr, "CAnaSheetWnd::OnInitPage-1"))
        return;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_built[nPageId] = BuildTemplate(*t, page, sizer);
    page->SetSizer(sizer);
    BindControls(nPageId, m_built[nPageId]);
    // The model fills a page it shows; one it only loaded was filled before.
    if (!m_model.IsPageLoaded(nPageId))
        m_model.LoadPage(nPageId);
    SyncPage(nPageId);
}

void CAnaSheetWnd::OnActivatePage(int nPageId, bool /*bFirst*/)
{
    // Brings the page up to date with the model each time it is shown.
    SyncPage(nPageId);
}

bool CAnaSheetWnd::UserChangesPage(int nPageId)
{
    // Controls the model shows and hides while changing the page are laid out together when this
    // returns.
    const CLayoutBatch batch(*this);
    return m_model.ChangePage(nPageId);
}

void CAnaSheetWnd::OnOK()
{
    // A spin whose text is refused keeps the sheet where it is: nothing runs with its old number.
    if (!TakeWholeSpins(*this))
        return;
    const CLayoutBatch batch(*this);
    m_model.OnCommand(0, SHEET_IDOK, SN_CLICKED);
}

void CAnaSheetWnd::OnCancel()
{
    const CLayoutBatch batch(*this);
    m_model.OnCommand(0, SHEET_IDCANCEL, SN_CLICKED);
}

void CAnaSheetWnd::OnRequestAction(wxWindow* /*pRequester*/, int /*nActionId*/)
{
    // The model asks for its checks itself when a field changes.
}

// With the focus on one of the model's controls, the model is told which one and the result is 1.
// With the focus elsewhere, the model performs its action and its own result is returned.
int CAnaSheetWnd::OnPerformAction()
{
    const CLayoutBatch batch(*this);
    int32_t nPage = 0, nId = 0;
    if (Locate(wxWindow::FindFocus(), nPage, nId))
        m_model.OnFocus(nPage, nId);
    else
        return m_model.PerformAction();
    return 1;
}

void CAnaSheetWnd::ShowPage(int32_t nKey)
{
    // A key without a page is ignored.
    if (GetPageById(nKey))
        SetActivePage(nKey);
}

// The focus is set later, from the event loop, when the current handler has finished. By then
// things may have changed, so page, visibility and enabled state are checked at that time. Page 0
// is the sheet's own part and needs no tab switch.
void CAnaSheetWnd::FocusControl(int32_t nPage, int32_t nId)
{
    CallAfter([this, nPage, nId] {
        // The model may have moved to another page since (a page filled before the first one is
        // shown asks for its own control): the tab shown stays the model's page.
        if (nPage != 0 && m_model.GetActivePageId() != nPage)
            return;
        if (nPage != 0 && GetCurPage() && GetCurPage()->m_nPageId != nPage)
            SetActivePage(nPage);
        if (wxWindow* w = FindControl(nPage, nId); w && w->IsShownOnScreen() && w->IsEnabled())
            w->SetFocus();
    });
}

// Works before and during the modal loop: the flag covers a sheet that ends while it is being
// initialised, EndModal one that is running.
void CAnaSheetWnd::EndSheet(int nResult)
{
    m_bEnded = true;
    if (IsModal())
        EndModal(nResult == plat::IDOK ? wxID_OK : wxID_CANCEL);
}

wxWindow* CAnaSheetWnd::FindControl(int32_t nPage, int32_t nId) const
{
    const auto b = m_built.find(nPage);
    if (b == m_built.end())
        return nullptr;
    const auto c = b->second.controls.find(nId);
    return c == b->second.controls.end() ? nullptr : c->second;
}

// A linear search for exactly this window; a child inside a composite control does not match. The
// two outputs are written only on success.
bool CAnaSheetWnd::Locate(wxWindow* w, int32_t& nPage, int32_t& nId) const
{
    for (const auto& [page, built] : m_built)
        for (const auto& [id, win] : built.controls)
            if (win == w) {
                nPage = page;
                nId = id;
                return true;
            }
    return false;
}

// A page not built yet is skipped. Page 0 has no page window, so the sheet itself is laid out for
// it.
void CAnaSheetWnd::SyncPage(int32_t nPage)
{
    const auto b = m_built.find(nPage);
    if (b == m_built.end())
        return;
    for (const auto& [id, w] : b->second.controls)
        SyncControl(nPage, id);
    if (wxWindow* page = nPage == 0 ? static_cast<wxWindow*>(this) : GetPageById(nPage))
        page->Layout();
}

// Writes a control only where it differs from the model, and does nothing for a control without a
// window. m_bSyncing is raised throughout, so change events from spins and text fields set here
// are not reported back as typing.
void CAnaSheetWnd::SyncControl(int32_t nPage, int32_t nId)
{
    wxWindow* w = FindControl(nPage, nId);
    if (!w)
        return;
    m_bSyncing = true;
    const SControlState* s = m_model.Controls().Get(nPage, nId);
    // A control the model has no state for is hidden, and the rest of its settings stay untouched.
    const bool bShown = s && s->bVisible;
    if (w->IsShown() != bShown) {
        w->Show(bShown);
        // The arrows of a number field and the labels of its row are separate windows, so they
        // have to be shown and hidden along with it.
        if (auto* ud = dynamic_cast<CNumEdit*>(w); ud && ud->GetUpDownCtrl())
            ud->GetUpDownCtrl()->Show(bShown);
        const auto& labels = m_built[nPage].rowLabels;
        if (const auto l = labels.find(nId); l != labels.end())
            for (wxWindow* lw : l->second)
                lw->Show(bShown);
        // Within a batch the window is only noted, once, even if it is hidden and shown again;
        // without a batch the layout happens at once.
        if (m_nLayoutBatch > 0) {
            if (std::find(m_comeOrGone.begin(), m_comeOrGone.end(), w) == m_comeOrGone.end())
                m_comeOrGone.push_back(w);
        } else {
            Relayout(w);
        }
    }
    if (s) {
        // Compares the control's own flag. IsEnabled would also be false when just a parent is
        // disabled, and would then call Enable needlessly.
        if (w->IsThisEnabled() != s->bEnabled)
            w->Enable(s->bEnabled);
        if (auto* combo = dynamic_cast<CExtComboBox*>(w)) {
            // Texts and item data both count: equal texts with other data still mean a rebuild, as
            // do differing counts. An unchanged list is not cleared and refilled.
            bool bSame = combo->GetCount() == s->items.size();
            for (size_t i = 0; bSame && i < s->items.size(); ++i)
                bSame = combo->GetString(static_cast<unsigned>(i)) == Wx(s->items[i].sText) &&
                        combo->GetItemData(static_cast<int>(i)) == s->items[i].nData;
            if (!bSame) {
                combo->Clear();
                for (const SComboItem& it : s->items)
                    combo->AddItem(it.sText, it.nData);
                FitComboToItems(*combo);
            }
            // An index outside the items clears the selection: with 3 items, 2 selects the last
            // and 3 gives wxNOT_FOUND.
            if (combo->GetSelection() != s->nCurSel)
                combo->SetSelection(s->nCurSel >= 0 && s->nCurSel < static_cast<int>(combo->GetCount())
                                        ? s->nCurSel
                                        : wxNOT_FOUND);
        } else if (auto* list = dynamic_cast<CExtListBox*>(w)) {
            bool bSame = list->GetCount() == static_cast<int>(s->items.size());
            for (size_t i = 0; bSame && i < s->items.size(); ++i)
                bSame = list->GetString(static_cast<int>(i)) == s->items[i].sText &&
                        list->GetItemData(static_cast<int>(i)) == s->items[i].nData;
            if (!bSame) {
                list->DeleteAll();
                for (const SComboItem& it : s->items)
                    list->AddString(it.sText, it.nData);
            }
            const int nSel = s->nCurSel >= 0 && s->nCurSel < list->GetCount() ? s->nCurSel : wxNOT_FOUND;
            if (list->GetSelection() != nSel)
                list->SetSelection(nSel);
            list->Refresh();
        } else if (auto* spin = dynamic_cast<wxSpinCtrl*>(w)) {
            // The range goes first, because a spin limits its value to the range: moving from
            // 1..10 to 1..50 with a value of 20 would otherwise stop at 10. A minimum above the
            // maximum leaves the range as it is.
            if (s->nMin <= s->nMax && (spin->GetMin() != s->nMin || spin->GetMax() != s->nMax))
                spin->SetRange(s->nMin, s->nMax);
            // A text that is no whole number leaves the spin's value alone: "12" sets 12, an empty
            // text changes nothing.
            int n = 0;
            if (wxString::FromUTF8(s->sText).ToInt(&n) && spin->GetValue() != n)
                spin->SetValue(n);
        } else if (auto* picture = dynamic_cast<CThumbnailCtrl*>(w)) {
            picture->SetPath(s->sText);
        } else if (auto* check = dynamic_cast<CExtCheckBox*>(w)) {
            check->SetCheck(s->nCheck != 0);
            SyncLabel(*check, s->sText);
        } else if (auto* radio = dynamic_cast<wxRadioButton*>(w)) {
            // A radio is only ever switched on here; marking one clears the others of its wx
            // group.
            if (radio->GetValue() != (s->nCheck != 0) && s->nCheck != 0)
                radio->SetValue(true);
            SyncLabel(*radio, s->sText);
        } else if (auto* text = dynamic_cast<wxTextCtrl*>(w)) {
            // ChangeValue sends no text event, unlike SetValue. Skipping an equal text keeps the
            // caret in place while the user types.
            if (text->GetValue() != Wx(s->sText))
                text->ChangeValue(Wx(s->sText));
        } else if (auto* label = dynamic_cast<wxStaticText*>(w)) {
            // A longer text (a weight summary) moves its neighbours instead of running under them.
            SyncLabel(*label, s->sText);
        }
    }
    m_bSyncing = false;
}

// Connects each control by its kind. The handlers share one order: the user's value is stored in
// the model's control states first, then OnCommand runs inside a layout batch, so the model's
// reaction sees the new value.
void CAnaSheetWnd::BindControls(int32_t nPage, const SBuiltTemplate& built)
{
    for (const auto& [id, w] : built.controls) {
        // A plain copy, because before C++20 a lambda cannot capture a structured binding.
        const int32_t nId = id;
        if (auto* edit = dynamic_cast<wxTextCtrl*>(w)) {
            edit->Bind(wxEVT_TEXT, [this, nPage, nId, edit](wxCommandEvent&) {
                if (m_bSyncing)
                    return;
                m_model.Controls().UserSetText(nPage, nId, std::string(edit->GetValue().utf8_str()));
                const CLayoutBatch batch(*this);
                m_model.OnCommand(nPage, nId, SN_CHANGE);
            });
        } else if (auto* spin = dynamic_cast<wxSpinCtrl*>(w)) {
            const auto changed = [this, nPage, nId, spin](wxCommandEvent&) {
                if (m_bSyncing)
                    return;
                m_model.Controls().UserSetText(nPage, nId, std::to_string(spin->GetValue()));
                const CLayoutBatch batch(*this);
                m_model.OnCommand(nPage, nId, SN_CHANGE);
            };
            // One handler serves both events, so the arrows and typing in the field reach the
            // model the same way.
            spin->Bind(wxEVT_SPINCTRL, changed);
            spin->Bind(wxEVT_TEXT, changed);
        } else if (auto* combo = dynamic_cast<CExtComboBox*>(w)) {
            combo->Bind(wxEVT_COMBOBOX, [this, nPage, nId, combo](wxCommandEvent&) {
                m_model.Controls().UserSetCurSel(nPage, nId, combo->GetSelection());
                const CLayoutBatch batch(*this);
                m_model.OnCommand(nPage, nId, SN_SELCHANGE);
            });
        } else if (auto* list = dynamic_cast<CExtListBox*>(w)) {
            list->Bind(wxEVT_LISTBOX, [this, nPage, nId, list](wxCommandEvent&) {
                m_model.Controls().UserSetCurSel(nPage, nId, list->GetSelection());
                const CLayoutBatch batch(*this);
                m_model.OnCommand(nPage, nId, SN_SELCHANGE);
            });
        } else if (auto* check = dynamic_cast<wxCheckBox*>(w)) {
            check->Bind(wxEVT_CHECKBOX, [this, nPage, nId, check](wxCommandEvent&) {
                m_model.Controls().UserSetCheck(nPage, nId, check->GetValue() ? 1 : 0);
                const CLayoutBatch batch(*this);
                m_model.OnCommand(nPage, nId, SN_CLICKED);
            });
        } else if (auto* radio = dynamic_cast<wxRadioButton*>(w)) {
            // The group is taken as the radios of this page with the same parent window. The
            // clicked one is among them, so its mark is stored in the same loop, before the
            // command is sent.
            radio->Bind(wxEVT_RADIOBUTTON, [this, nPage, nId, radio](wxCommandEvent&) {
                // The other radios of the group lose their mark.
                for (const auto& [otherId, other] : m_built[nPage].controls)
                    if (auto* r = dynamic_cast<wxRadioButton*>(other);
                        r && r->GetParent() == radio->GetParent())
                        m_model.Controls().UserSetCheck(nPage, otherId, r->GetValue() ? 1 : 0);
                const CLayoutBatch batch(*this);
                m_model.OnCommand(nPage, nId, SN_CLICKED);
            });
        } else if (dynamic_cast<wxButton*>(w) && nId != SHEET_IDOK && nId != SHEET_IDCANCEL) {
            w->Bind(wxEVT_BUTTON, [this, nPage, nId](wxCommandEvent&) {
                const CLayoutBatch batch(*this);
                m_model.OnCommand(nPage, nId, SN_CLICKED);
            });
        }
    }
}
