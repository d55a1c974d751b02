// The dialog-item helper: a state change reaches a control only when it differs from the wish,
// controls are found by id or (ids beyond the toolkit's range) by name, Goto selects an edit's
// text, a missing control is reported and left alone, the page form finds its wizard.

#include "ui/controls/DlgExtras.h"
#include "ui/controls/Wizard.h"

#include "support/ScriptedHooks.h"
#include "support/ui/UiTest.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace test {
namespace {

/// A button that counts the enable requests it receives.
class CountingButton : public wxButton {
public:
    CountingButton(wxWindow* p, const char* sName) : wxButton(p, wxID_ANY, sName) { SetName(sName); }
    bool Enable(bool bEnable = true) override
    {
        // Counting before forwarding also records a request that changes nothing, which the return
        // value of wxButton::Enable alone would not tell apart from no request.
        ++nCalls;
        return wxButton::Enable(bEnable);
    }
    int nCalls = 0;
};

// Both ways of finding a control are set up here: the button has wxID_ANY and carries 38000 only
// as its window name, while the edit holds 1201 as a real id.
class DlgExtrasTest : public ::testing::Test {
protected:
    DlgExtrasTest() : dlg(nullptr, wxID_ANY, "Extras")
    {
        auto* s = new wxBoxSizer(wxVERTICAL);
        button = new CountingButton(&dlg, "38000");
        edit = new wxTextCtrl(&dlg, 1201, "some text");
        s->Add(button, 0, wxALL, 4);
        s->Add(edit, 0, wxALL, 4);
        dlg.SetSizerAndFit(s);
        extras.Attach(&dlg);
    }
    ~DlgExtrasTest() override { dlg.Destroy(); }
    ScriptedHooks hooks;
    wxDialog dlg;
    CountingButton* button;
    wxTextCtrl* edit;
    CDlgExtras extras;
};

TEST_F(DlgExtrasTest, StateChangesReachTheControlOnlyWhenTheyDiffer)
{
    // nCallsAfter is a running total, so the steps depend on their order. The button starts
    // enabled, so the first wish leaves 0; the first disable makes 1, two more wishes for the same
    // state leave 1, and enabling again makes 2.
    struct SStep {
        void (*act)(CDlgExtras&);
        bool bEnabledAfter;
        int nCallsAfter;
    };
    const SStep steps[] = {
        {[](CDlgExtras& x) { x.EnableDlgItem(38000, true); }, true, 0},
        {[](CDlgExtras& x) { x.DisableDlgItem(38000); }, false, 1},
        {[](CDlgExtras& x) { x.DisableDlgItem(38000); }, false, 1},
        {[](CDlgExtras& x) { x.EnableDlgItem(38000, false); }, false, 1},
        {[](CDlgExtras& x) { x.EnableDlgItem(38000, true); }, true, 2},
    };
    for (const SStep& s : steps) {
        s.act(extras);
        EXPECT_EQ(button->IsThisEnabled(), s.bEnabledAfter);
        EXPECT_EQ(button->nCalls, s.nCallsAfter);
    }
    extras.HideDlgItem(1201);
    EXPECT_FALSE(edit->IsShown());
    extras.ShowDlgItem(1201);
    EXPECT_TRUE(edit->IsShown());
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(DlgExtrasTest, GotoSelectsTheWholeTextAndAMissingControlIsReported)
{
    dlg.Show();
    PumpEvents(3);
    // "some text" has nine characters, so a full selection runs from 0 to 9.
    extras.GotoDlgItem(1201);
    PumpEvents(3);
    long from = -1, to = -1;
    edit->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 9);

    // Set before the wish for the unknown id, so that the internal error is recorded and the test
    // goes on to look at it.
    hooks.SetContinueOnInternalError(true);
    extras.EnableDlgItem(4711, false);
    ASSERT_EQ(hooks.internalErrors.size(), 1u);
    EXPECT_NE(hooks.internalErrors[0].find("CDlgExtras::EnableDlgItem-2"), std::string::npos);
    // This helper was never attached to a dialog, so the call has nowhere to look and adds a
    // second error under its own name.
    CDlgExtras loose;
    loose.NextDlgItem();
    ASSERT_EQ(hooks.internalErrors.size(), 2u);
    EXPECT_NE(hooks.internalErrors[1].find("CDlgExtras::NextDlgItem-1"), std::string::npos);
}

TEST_F(DlgExtrasTest, PageFormFindsItsWizardAndRefusesAnotherParent)
{
    CCommonWizard w(nullptr, "Wizard");
    auto* page = new CCommonPage(&w, "One");
    w.AddPage(page);
    CPPageExtras onPage(page);
    EXPECT_EQ(onPage.GetPropertySheet(), &w);
    hooks.SetContinueOnInternalError(true);
    // The edit's parent is a plain dialog, not a wizard, so the answer is null and one error is
    // reported. That the list then holds a single entry also shows that the lookup for the real
    // page reported nothing.
    CPPageExtras onDialog(edit);
    EXPECT_EQ(onDialog.GetPropertySheet(), nullptr);
    ASSERT_EQ(hooks.internalErrors.size(), 1u);
    EXPECT_NE(hooks.internalErrors[0].find("CPPageExtras::GetPropertySheet-2"), std::string::npos);
    w.Destroy();
}

} // namespace
} // namespace test
