#include "ui/controls/WholeSpin.h"

#include "numeric/Text.h"
#include "platform/UserHooks.h"
#include "ui/controls/ControlLogic.h"

#include <gtk/gtk.h>
#include <string>
#include <wx/spinctrl.h>

namespace {

std::string TextOf(GtkSpinButton* pButton)
{
    const gchar* p = gtk_entry_get_text(GTK_ENTRY(pButton));
    return p ? p : "";
}

bool IsBlank(const std::string& s)
{
    return s.find_first_not_of(" \t") == std::string::npos;
}

/// Says why the text is refused; once, however often the box's own focus makes GTK read it again.
void Refuse(const std::string& sText)
{
    static bool s_bRefusing = false;
    if (s_bRefusing)
        return;
    s_bRefusing = true;
    try {
        plat::Hooks().MessageBox(WithWholeNumberCommaNote(ctl::kIllegalNumber, sText),
                                 plat::MB_OK | plat::MB_ICONINFORMATION, 0);
    } catch (...) {
    }
    s_bRefusing = false;
}

/// GTK's reading of the text ("input"; the toolkit reads it so at every change too): a whole
/// number is taken; any other text reads as the number the control has, and is refused once the
/// field has been left (GTK then shows that number again).
gint OnInput(GtkSpinButton* pButton, gdouble* pValue, gpointer)
{
    const std::string sText = TextOf(pButton);
    if (IsBlank(sText))
        return FALSE; // as GTK reads it
    if (ctl::IsLongText(sText)) {
        *pValue = ctl::TextToLong(sText);
        return TRUE;
    }
    *pValue = gtk_adjustment_get_value(gtk_spin_button_get_adjustment(pButton));
    if (!gtk_widget_has_focus(GTK_WIDGET(pButton)))
        Refuse(sText);
    return TRUE;
}

/// Return in the field: a text that is no whole number is refused there, and Return goes no
/// further (to the dialog's default button, which would take the number the control had).
void OnActivate(GtkSpinButton* pButton, gpointer)
{
    const std::string sText = TextOf(pButton);
    if (IsBlank(sText) || ctl::IsLongText(sText))
        return;
    g_signal_stop_emission_by_name(pButton, "activate");
    Refuse(sText);
}

} // namespace

void TakeEveryKey(wxSpinCtrl& spin)
{
    GtkWidget* w = spin.GetHandle();
    if (!w || !GTK_IS_SPIN_BUTTON(w))
        return;
    gtk_spin_button_set_numeric(GTK_SPIN_BUTTON(w), FALSE);
    g_signal_connect(w, "input", G_CALLBACK(OnInput), nullptr);
    g_signal_connect(w, "activate", G_CALLBACK(OnActivate), nullptr);
}
