#include "ui/controls/WholeSpin.h"

#include "numeric/Text.h"
#include "options/EditChecks.h"
#include "platform/UserHooks.h"

#include <gtk/gtk.h>
#include <string>
#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/weakref.h>

namespace {

/// The mark of a spin made by TakeEveryKey, on its GTK widget.
constexpr const char* kWholeSpin = "veltrane-whole-spin";
/// The text a refused reading leaves in the field, until GTK's next writing of the number.
constexpr const char* kKeepText = "veltrane-whole-spin-keep";

std::string TextOf(GtkSpinButton* pButton)
{
    const gchar* p = gtk_entry_get_text(GTK_ENTRY(pButton));
    return p ? p : "";
}

/// Why the text is refused for the spin's range; empty for a whole number within it.
std::string Refusal(GtkSpinButton* pButton, int64_t* pnValue = nullptr)
{
    const std::string sText = TextOf(pButton);
    int64_t n = 0;
    if (!ReadWholeNumber(sText, n))
        return WholeNumberRefusal(sText);
    double fMin = 0, fMax = 0;
    gtk_spin_button_get_range(pButton, &fMin, &fMax);
    const auto nMin = static_cast<int64_t>(fMin), nMax = static_cast<int64_t>(fMax);
    if (n < nMin || n > nMax) {
        const size_t b = sText.find_first_not_of(" \t"), e = sText.find_last_not_of(" \t");
        return opt::RangeMessage(sText.substr(b, e - b + 1), std::to_string(nMin), std::to_string(nMax));
    }
    if (pnValue)
        *pnValue = n;
    return {};
}

GtkSpinButton* ButtonOf(const wxSpinCtrl& spin)
{
    GtkWidget* w = spin.GetHandle();
    return w && GTK_IS_SPIN_BUTTON(w) && g_object_get_data(G_OBJECT(w), kWholeSpin) ? GTK_SPIN_BUTTON(w)
                                                                                    : nullptr;
}

/// Whether `w` shows within `within`, or would on a tab of a notebook on the way that the user can
/// choose.
bool ShownOrOnATab(const wxWindow& w, const wxWindow& within)
{
    for (const wxWindow* p = &w; p && p != &within; p = p->GetParent())
        if (!p->IsShown() && !dynamic_cast<const wxNotebook*>(p->GetParent()))
            return false;
    return true;
}

/// The tabs of the notebooks on the way to `w` chosen, so that it shows.
void ShowTabsOf(wxWindow& w)
{
    for (wxWindow* p = &w; p && !p->IsTopLevel(); p = p->GetParent())
        if (auto* book = dynamic_cast<wxNotebook*>(p->GetParent()))
            if (const int n = book->FindPage(p); n != wxNOT_FOUND && book->GetSelection() != n)
                book->SetSelection(static_cast<size_t>(n));
}

/// Says why the spin's text is refused, once however often the box's own focus makes GTK read it
/// again; then the field shows and has the focus with its text, which stays, selected.
void Refuse(wxSpinCtrl& spin, const std::string& sWhy)
{
    static bool s_bRefusing = false;
    if (s_bRefusing)
        return;
    s_bRefusing = true;
    const wxWeakRef<wxSpinCtrl> self(&spin);
    try {
        plat::Hooks().MessageBox(sWhy, plat::MB_OK | plat::MB_ICONINFORMATION, 0);
    } catch (...) {
    }
    s_bRefusing = false;
    if (!self)
        return;
    ShowTabsOf(spin);
    spin.SetFocus();
    if (GtkSpinButton* p = ButtonOf(spin))
        gtk_editable_select_region(GTK_EDITABLE(p), 0, -1);
}

/// GTK's reading of the text ("input", at every change and whenever the number is asked for): a
/// whole number within the range is taken; any other text reads as the number the control has and
/// stays as typed (the "output" that follows writes nothing), for the check that refuses it.
gint OnInput(GtkSpinButton* pButton, gdouble* pValue, gpointer)
{
    int64_t n = 0;
    if (Refusal(pButton, &n).empty()) {
        *pValue = static_cast<gdouble>(n);
        g_object_set_data(G_OBJECT(pButton), kKeepText, nullptr);
        return TRUE;
    }
    *pValue = gtk_adjustment_get_value(gtk_spin_button_get_adjustment(pButton));
    g_object_set_data(G_OBJECT(pButton), kKeepText, GINT_TO_POINTER(1));
    return TRUE;
}

/// GTK's writing of the number: after a refused reading the text typed stays; a number set or
/// stepped afterwards is written as GTK writes it.
gboolean OnOutput(GtkSpinButton* pButton, gpointer)
{
    if (!g_object_get_data(G_OBJECT(pButton), kKeepText))
        return FALSE;
    g_object_set_data(G_OBJECT(pButton), kKeepText, nullptr);
    return TRUE;
}

/// Whether leaving the field for `pTo` checks it: not for Cancel or Help, which take no number.
bool ChecksOnTheWayTo(const wxWindow* pTo)
{
    return !(dynamic_cast<const wxButton*>(pTo) &&
             (pTo->GetId() == wxID_CANCEL || pTo->GetId() == wxID_HELP));
}

} // namespace

void TakeEveryKey(wxSpinCtrl& spin)
{
    GtkWidget* w = spin.GetHandle();
    if (!w || !GTK_IS_SPIN_BUTTON(w))
        return;
    g_object_set_data(G_OBJECT(w), kWholeSpin, GINT_TO_POINTER(1));
    gtk_spin_button_set_numeric(GTK_SPIN_BUTTON(w), FALSE);
    g_signal_connect(w, "input", G_CALLBACK(OnInput), nullptr);
    g_signal_connect(w, "output", G_CALLBACK(OnOutput), nullptr);
    // Return with a refused text goes no further: the toolkit's spin control would press the
    // dialog's default button, which takes the number the control had.
    spin.Bind(wxEVT_KEY_DOWN, [&spin](wxKeyEvent& e) {
        const int k = e.GetKeyCode();
        GtkSpinButton* p = ButtonOf(spin);
        const std::string sWhy = p && (k == WXK_RETURN || k == WXK_NUMPAD_ENTER) ? Refusal(p) : std::string();
        if (sWhy.empty()) {
            e.Skip();
            return;
        }
        // Told once the key's handling is over: a box up inside the toolkit's handling of the
        // field's events leaves the field half left.
        wxWeakRef<wxSpinCtrl> self(&spin);
        spin.CallAfter([self, sWhy] {
            if (self)
                Refuse(*self, sWhy);
        });
    });
    // Leaving the field for another control of its window (Tab, a click) with a refused text:
    // told, and the field takes the focus back with its text. A window left for another (the
    // box, another program) is no leaving of the field.
    spin.Bind(wxEVT_KILL_FOCUS, [&spin](wxFocusEvent& e) {
        e.Skip();
        wxWeakRef<wxSpinCtrl> self(&spin);
        spin.CallAfter([self] {
            if (!self)
                return;
            wxSpinCtrl& s = *self;
            wxWindow* top = wxGetTopLevelParent(&s);
            wxWindow* f = wxWindow::FindFocus();
            if (!top || !top->IsShown() || !f || f == &s || wxGetTopLevelParent(f) != top || !s.IsEnabled() ||
                !s.IsShownOnScreen() || !ChecksOnTheWayTo(f))
                return;
            if (GtkSpinButton* p = ButtonOf(s)) {
                const std::string sWhy = Refusal(p);
                if (!sWhy.empty())
                    Refuse(s, sWhy);
            }
        });
    });
}

std::string WholeSpinRefusal(const wxSpinCtrl& spin)
{
    GtkSpinButton* p = ButtonOf(spin);
    return p ? Refusal(p) : std::string();
}

namespace {

bool TakeWholeSpinsIn(wxWindow& w, const wxWindow& within)
{
    if (auto* spin = dynamic_cast<wxSpinCtrl*>(&w);
        spin && spin->IsEnabled() && ShownOrOnATab(*spin, within)) {
        const std::string sWhy = WholeSpinRefusal(*spin);
        if (!sWhy.empty()) {
            Refuse(*spin, sWhy);
            return false;
        }
    }
    for (wxWindow* child : w.GetChildren())
        if (child && !child->IsTopLevel() && !TakeWholeSpinsIn(*child, within))
            return false;
    return true;
}

} // namespace

bool TakeWholeSpins(wxWindow& within)
{
    return TakeWholeSpinsIn(within, within);
}
