#pragma once
// The main window over the edit dialogs' walks: the dialog's fields read by their ids, a spin's
// arrow clicked, the message boxes a walk must not show, and a watchdog for dialogs left open.

#include "../shell/ShellFixture.h"

#include "support/ui/UserWalk.h"
#include "ui/editdlgs/EditDlgWx.h"

#include <gtest/gtest.h>
#include <string>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace test {

class EditDlgFixture : public ShellFixture {
protected:
    static CEditDlgWx& Dlg(wxDialog& d) { return dynamic_cast<CEditDlgWx&>(d); }
    /// The text of field nId, or "<none>".
    static std::string Text(wxDialog& d, int32_t nId)
    {
        auto* t = dynamic_cast<wxTextCtrl*>(Dlg(d).Window(nId));
        return t ? t->GetValue().utf8_string() : std::string("<none>");
    }
    static bool Enabled(wxDialog& d, int32_t nId)
    {
        wxWindow* w = Dlg(d).Window(nId);
        return w && w->IsEnabled();
    }
    /// Clicks the up or down arrow of a spin (side by side, "+" at the right, or one over the other).
    static void ClickArrow(wxWindow& spin, bool bUp)
    {
        const wxRect r = spin.GetScreenRect();
        wxUIActionSimulator sim;
        if (r.width > r.height)
            sim.MouseMove(bUp ? r.x + r.width * 3 / 4 : r.x + r.width / 4, r.y + r.height / 2);
        else
            sim.MouseMove(r.x + r.width / 2, bUp ? r.y + r.height / 4 : r.y + r.height * 3 / 4);
        PumpEvents(3);
        sim.MouseClick();
        PumpEvents(5);
    }
    /// Each message box shown so far is a failure that names it.
    void ExpectNoMessage() const
    {
        for (const auto& b : hooks.boxes)
            ADD_FAILURE() << "message shown: " << b.text;
    }

    DialogWatchdog watchdog;
};

} // namespace test
