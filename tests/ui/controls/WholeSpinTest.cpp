// A whole-number spin control takes every key typed (GTK's numeric mode dropped all but digits:
// 2,5 typed became 25 without a word) and takes no number it was not given: a text that is no whole
// number within its range stays as typed, the control keeps its number, and it is refused saying why
// when the field is left for another control, at Return (which presses no default button) and when
// the dialog asks for its spins (TakeWholeSpins). Keys are typed and the focus moved as a user does.

#include "ui/controls/WholeSpin.h"

#include "support/EnvScope.h"
#include "support/ScriptedHooks.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/uiaction.h>

namespace test {
namespace {

const std::string kComma =
    "Illegal number specified.\n\nOnly whole numbers are taken here: 2,5 is 2.5 with the "
    "decimal comma of your desktop's language settings.";

std::string Range(const std::string& sTyped)
{
    return "The Input Value Is not Accepted:\n" + sTyped + "\n\nThe value must lie between 1 and 1000.";
}

/// A dialog with one whole-number spin (1 to 1000, at 5), a plain button, and OK as its default
/// button, whose presses are counted; Cancel.
struct SSpinDialog {
    SSpinDialog()
    {
        dlg = new wxDialog(nullptr, wxID_ANY, "Spins");
        spin = new wxSpinCtrl(dlg, wxID_ANY, "", wxDefaultPosition, wxSize(120, -1), wxSP_ARROW_KEYS, 1, 1000,
                              5);
        TakeEveryKey(*spin);
        next = new wxButton(dlg, wxID_ANY, "Next");
        ok = new wxButton(dlg, wxID_OK, "OK");
        cancel = new wxButton(dlg, wxID_CANCEL, "Cancel");
        ok->SetDefault();
        ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            ++nOk;
            if (TakeWholeSpins(*dlg))
                nTaken = spin->GetValue();
        });
        cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ++nCancel; });
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        for (wxWindow* w : std::initializer_list<wxWindow*>{spin, next, ok, cancel})
            sizer->Add(w, 0, wxALL, 6);
        dlg->SetSizerAndFit(sizer);
        dlg->Show();
        PumpEvents(10);
    }
    ~SSpinDialog()
    {
        dlg->Destroy();
        PumpEvents();
    }
    std::string Text() const { return spin->GetTextValue().utf8_string(); }
    wxDialog* dlg;
    wxSpinCtrl* spin;
    wxButton *next, *ok, *cancel;
    int nOk = 0, nCancel = 0;
    int nTaken = -1; ///< the number OK took
};

TEST(WholeSpin, ATextThatIsNoWholeNumberInRangeStaysAndIsRefusedSayingWhyWhenTheFieldIsLeft)
{
    if (!LocaleInstalled("de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is needed (scripts/install-deps.sh installs it)";
    CDesktopLocaleScope comma("de_DE.UTF-8");
    ScriptedHooks hooks;
    SSpinDialog d;
    const struct {
        const char* typed;
        std::string box; ///< empty: none
        int value;
    } cases[] = {
        {"2,5", kComma, 5},
        {"7x", "Illegal number specified.", 5},
        {"-", "Illegal number specified.", 5},
        {"", "No number specified.", 5},
        {"-3", Range("-3"), 5},
        {"0", Range("0"), 5},
        {"1001", Range("1001"), 5},
        {"12", "", 12},
        {"1 000", "", 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        d.spin->SetValue(5);
        hooks.boxes.clear();
        ASSERT_TRUE(TypeInto(*d.spin, c.typed));
        EXPECT_EQ(d.Text(), c.typed) << "every key typed is in the field";
        SaveScreenshot("whole-spin-typed");
        wxUIActionSimulator().Char(WXK_TAB);
        if (c.box.empty()) {
            EXPECT_TRUE(WaitFor("the focus gone on", [&] { return wxWindow::FindFocus() != d.spin; }));
            PumpEvents(5);
            EXPECT_TRUE(hooks.boxes.empty()) << hooks.LastBoxText();
            EXPECT_EQ(d.spin->GetValue(), c.value);
            EXPECT_EQ(d.spin->GetTextValue(), wxString::Format("%d", c.value))
                << "the field shows its number";
            continue;
        }
        ASSERT_TRUE(WaitFor("the refusal", [&] { return !hooks.boxes.empty(); }));
        PumpEvents(5);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text, c.box);
        EXPECT_EQ(wxWindow::FindFocus(), d.spin) << "the field has the focus back";
        EXPECT_EQ(d.Text(), c.typed) << "the text typed stays";
        EXPECT_EQ(d.spin->GetValue(), 5) << "read as the number it has, never as another";
        EXPECT_EQ(d.Text(), c.typed) << "asking for the number leaves the text";
    }
    // Cancel takes no number: going there refuses nothing.
    d.spin->SetValue(5);
    hooks.boxes.clear();
    ASSERT_TRUE(TypeInto(*d.spin, "x"));
    ASSERT_TRUE(Click(*d.cancel));
    EXPECT_TRUE(WaitFor("Cancel pressed", [&] { return d.nCancel == 1; }));
    PumpEvents(5);
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.LastBoxText();
    // A step of the arrows writes the number stepped to over the text.
    d.spin->SetFocus();
    PumpEvents(3);
    wxUIActionSimulator().Char(WXK_UP);
    EXPECT_TRUE(Becomes(
        "the field", [&] { return d.Text(); }, std::string("6")));
}

TEST(WholeSpin, ReturnAndOkWithARefusedTextPressNothingAndKeepTheDialog)
{
    ScriptedHooks hooks;
    SSpinDialog d;
    const int nWarnings = GtkWarningCount();
    // Return: the field keeps its text and the focus, and the default button is not pressed.
    ASSERT_TRUE(TypeInto(*d.spin, "3x"));
    wxUIActionSimulator().Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor("Return's refusal", [&] { return !hooks.boxes.empty(); }));
    PumpEvents(5);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Illegal number specified.");
    EXPECT_EQ(d.nOk, 0) << "Return pressed the default button";
    EXPECT_EQ(d.Text(), "3x");
    EXPECT_EQ(wxWindow::FindFocus(), d.spin);
    // A click on another control refuses it as Tab does.
    ASSERT_TRUE(Click(*d.next));
    ASSERT_TRUE(WaitFor("the click's refusal", [&] { return hooks.boxes.size() == 2; }));
    PumpEvents(5);
    EXPECT_EQ(wxWindow::FindFocus(), d.spin);
    EXPECT_EQ(d.Text(), "3x");
    // OK refuses it and takes no number; the text stays.
    ASSERT_TRUE(Click(*d.ok));
    ASSERT_TRUE(WaitFor("OK pressed", [&] { return d.nOk == 1; }));
    PumpEvents(5);
    EXPECT_GE(hooks.boxes.size(), 3u);
    EXPECT_EQ(hooks.LastBoxText(), "Illegal number specified.");
    EXPECT_EQ(d.nTaken, -1) << "OK took a number";
    EXPECT_EQ(d.Text(), "3x");
    EXPECT_EQ(wxWindow::FindFocus(), d.spin);
    // A whole number in range: Return presses the default button, which takes it.
    hooks.boxes.clear();
    ASSERT_TRUE(TypeInto(*d.spin, "42"));
    wxUIActionSimulator().Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor("OK by Return", [&] { return d.nOk == 2; }));
    PumpEvents(3);
    EXPECT_EQ(d.nTaken, 42);
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.LastBoxText();
    EXPECT_EQ(GtkWarningCount() - nWarnings, 0) << "the toolkit complained";
    SaveScreenshot("whole-spin-return");
}

} // namespace
} // namespace test
