// A whole-number spin control takes every key typed (GTK's numeric mode dropped all but digits:
// 2,5 typed became 25 without a word) and refuses a text that is no whole number once the field is
// left, saying why; it keeps its number. Keys are typed and the focus moved as a user does.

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

TEST(WholeSpin, EveryKeyGoesInAndATextThatIsNoWholeNumberIsRefusedSayingWhy)
{
    if (!LocaleInstalled("de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is needed (scripts/install-deps.sh installs it)";
    CDesktopLocaleScope comma("de_DE.UTF-8");
    ScriptedHooks hooks;
    auto* dlg = new wxDialog(nullptr, wxID_ANY, "Spins");
    auto* spin =
        new wxSpinCtrl(dlg, wxID_ANY, "", wxDefaultPosition, wxSize(120, -1), wxSP_ARROW_KEYS, 1, 1000, 5);
    TakeEveryKey(*spin);
    auto* next = new wxButton(dlg, wxID_ANY, "Next");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(spin, 0, wxALL, 6);
    sizer->Add(next, 0, wxALL, 6);
    dlg->SetSizerAndFit(sizer);
    dlg->Show();
    PumpEvents(10);
    const struct {
        const char* typed;
        const char* box; ///< null: none
        int value;
    } cases[] = {
        {"2,5",
         "Illegal number specified.\n\nOnly whole numbers are taken here: 2,5 is 2.5 with the decimal "
         "comma of your desktop's language settings.",
         5},
        {"7x", "Illegal number specified.", 5},
        {"12", nullptr, 12},
        {"1 000", nullptr, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        hooks.boxes.clear();
        ASSERT_TRUE(TypeInto(*spin, c.typed));
        EXPECT_EQ(spin->GetTextValue().utf8_string(), c.typed) << "every key typed is in the field";
        SaveScreenshot("whole-spin-typed");
        wxUIActionSimulator().Char(WXK_TAB);
        EXPECT_TRUE(WaitFor("the focus gone on", [&] { return wxWindow::FindFocus() != spin; }));
        PumpEvents(5);
        if (c.box) {
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text, c.box);
        } else {
            EXPECT_TRUE(hooks.boxes.empty());
        }
        EXPECT_EQ(spin->GetValue(), c.value);
        EXPECT_EQ(spin->GetTextValue(), wxString::Format("%d", c.value)) << "the field shows its number";
        // Back to 5 for the next row.
        spin->SetValue(5);
    }
    // Return refuses it in the field, which keeps the text and the focus; a click elsewhere then
    // refuses it as Tab does, and the control keeps its number.
    hooks.boxes.clear();
    ASSERT_TRUE(TypeInto(*spin, "3,5"));
    wxUIActionSimulator().Char(WXK_RETURN);
    EXPECT_TRUE(WaitFor("Return's refusal", [&] { return !hooks.boxes.empty(); }));
    PumpEvents(5);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text.rfind("Illegal number specified.", 0), 0u);
    EXPECT_EQ(spin->GetTextValue(), "3,5");
    EXPECT_EQ(wxWindow::FindFocus(), spin);
    EXPECT_EQ(spin->GetValue(), 5) << "read as the number it has, never as 3";
    ASSERT_TRUE(Click(*next));
    EXPECT_TRUE(WaitFor("the click's refusal", [&] { return hooks.boxes.size() == 2; }));
    EXPECT_EQ(spin->GetValue(), 5);
    EXPECT_EQ(spin->GetTextValue(), "5");
    dlg->Destroy();
    PumpEvents();
}

} // namespace
} // namespace test
