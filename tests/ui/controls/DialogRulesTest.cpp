// The rules every dialog follows as it is shown: Return typed in a text field accepts the dialog
// as its OK button does; a dialog that names its own default button, or has no OK button, keeps
// what it has.

#include "ui/controls/DialogRules.h"

#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace test {
namespace {

/// A name field with OK and Cancel buttons, as the program's small dialogs are built.
class CNameDialog : public wxDialog {
public:
    CNameDialog() : wxDialog(nullptr, wxID_ANY, "Name It")
    {
        auto* s = new wxBoxSizer(wxVERTICAL);
        m_pName = new wxTextCtrl(this, wxID_ANY, "A");
        s->Add(m_pName, 0, wxEXPAND | wxALL, 4);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 4);
        row->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
        s->Add(row);
        SetSizerAndFit(s);
        Bind(
            wxEVT_BUTTON,
            [this](wxCommandEvent&) {
                m_sAccepted = m_pName->GetValue().utf8_string();
                EndModal(wxID_OK);
            },
            wxID_OK);
    }
    wxTextCtrl* m_pName;
    std::string m_sAccepted;
};

TEST(DialogRules, ReturnInATextFieldAcceptsTheDialog)
{
    DialogWatchdog watchdog(5000);
    CNameDialog dlg;
    ModalAnswer answer("Name It", [&](wxDialog&) {
        ASSERT_TRUE(TypeInto(*dlg.m_pName, "Temp"));
        wxUIActionSimulator().Char(WXK_RETURN);
        PumpEvents(3);
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    EXPECT_TRUE(answer.Done());
    EXPECT_EQ(dlg.m_sAccepted, "Temp");
    EXPECT_EQ(dlg.GetDefaultItem(), dlg.FindWindow(wxID_OK));
}

TEST(DialogRules, ADialogsOwnDefaultOrItsLackOfAnOkButtonIsKept)
{
    {
        CNameDialog dlg;
        auto* cancel = static_cast<wxButton*>(dlg.FindWindow(wxID_CANCEL));
        cancel->SetDefault();
        dlg.Show();
        PumpEvents();
        EXPECT_EQ(dlg.GetDefaultItem(), cancel);
        dlg.Hide();
    }
    {
        wxDialog dlg(nullptr, wxID_ANY, "Close Only");
        auto* s = new wxBoxSizer(wxVERTICAL);
        s->Add(new wxButton(&dlg, wxID_CLOSE, "Close"), 0, wxALL, 4);
        dlg.SetSizerAndFit(s);
        dlg.Show();
        PumpEvents();
        EXPECT_EQ(dlg.GetDefaultItem(), nullptr);
        EXPECT_FALSE(MakeAffirmativeDefault(dlg));
        dlg.Hide();
    }
    {
        // The affirmative button the dialog names, not wxID_OK.
        wxDialog dlg(nullptr, wxID_ANY, "Yes Or No");
        auto* s = new wxBoxSizer(wxHORIZONTAL);
        auto* yes = new wxButton(&dlg, wxID_YES, "Yes");
        s->Add(yes, 0, wxALL, 4);
        s->Add(new wxButton(&dlg, wxID_NO, "No"), 0, wxALL, 4);
        dlg.SetSizerAndFit(s);
        dlg.SetAffirmativeId(wxID_YES);
        dlg.Show();
        PumpEvents();
        EXPECT_EQ(dlg.GetDefaultItem(), yes);
        dlg.Hide();
    }
}

} // namespace
} // namespace test
