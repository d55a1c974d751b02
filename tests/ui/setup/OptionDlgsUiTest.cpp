// The option dialogs in wxWidgets: each opens over its model, takes typed values and clicks, and
// writes back only through OK. A picture of each is saved in build/test-screens/.

#include "ui/setup/OptionDlgsWx.h"

#include "options/IntSqrEffects.h"
#include "options/JackKnifeDlg.h"
#include "options/WarningLimitDlg.h"
#include "options/WeightsDlg.h"
#include "store/Directory.h"
#include "support/ScriptedHooks.h"
#include "support/ui/UiTest.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace test {
namespace {

// Sends the button event straight to the button, without mouse or focus change. ProcessEvent
// returns after the handlers have run, so the next line of a test can already check the effect. A
// missing control fails the test but leaves only this helper: the caller goes on.
void Click(wxWindow& dlg, int id)
{
    wxWindow* button = dlg.FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent ev(wxEVT_BUTTON, id);
    ev.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(ev);
}

void Choose(wxWindow& dlg, int id)
{
    auto* radio = dynamic_cast<wxRadioButton*>(dlg.FindWindow(id));
    ASSERT_NE(radio, nullptr) << id;
    // SetValue changes the radio button without sending an event, so the event is made by hand
    // below. The value comes first because a handler may read the button's state.
    radio->SetValue(true);
    wxCommandEvent ev(wxEVT_RADIOBUTTON, id);
    ev.SetEventObject(radio);
    ev.SetInt(1);
    radio->GetEventHandler()->ProcessEvent(ev);
}

// Replaces the whole text, with no focus change. A test that needs the field to lose the focus
// must send that event itself.
void Type(wxWindow& dlg, int id, const char* text)
{
    auto* t = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(id));
    ASSERT_NE(t, nullptr) << id;
    t->SetValue(text); // sends the text event
}

wxString TextOf(wxWindow& dlg, int id)
{
    auto* t = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(id));
    // A missing control gives "(none)" and not an empty string, so that a test expecting a blank
    // field can't pass on a field that isn't there.
    return t != nullptr ? t->GetValue() : wxString("(none)");
}

/// Runs `steps` once the modal loop of `dlg` is running.
void WhenShown(wxDialog& dlg, std::function<void()> steps)
{
    // The call is queued now and handled by the event loop that ShowModal starts, so WhenShown
    // must come before ShowModal. `steps` is moved into the queued lambda because the parameter is
    // gone by then; the test's locals it refers to live on while ShowModal blocks. The steps must
    // end the dialog, or ShowModal doesn't return.
    dlg.CallAfter([steps = std::move(steps)] {
        PumpEvents();
        steps();
    });
}

TEST(OptionDialogsUi, APendingFieldCheckRunsOnceWhenTheFocusMovesOn)
{
    ScriptedHooks hooks;
    int n = 3;
    CJackKnifeDlg model(&n, 5);
    CJackKnifeDlgWx dlg(nullptr, model);
    WhenShown(dlg, [&] {
        Type(dlg, CJackKnifeDlg::IDC_NUMEDIT, "9");
        wxWindow* field = dlg.FindWindow(CJackKnifeDlg::IDC_NUMEDIT);
        // Type and Click leave the focus alone, so the loss of focus that makes the check pending
        // is sent by hand.
        wxFocusEvent lost(wxEVT_KILL_FOCUS, field->GetId());
        lost.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(lost);
        Click(dlg, wxID_OK); // the pending check refuses 9 first
        // Both the lost focus and OK give cause to check the 9. One box shows that the check ran
        // once for the two of them.
        EXPECT_EQ(hooks.boxes.size(), 1u);
        EXPECT_TRUE(dlg.IsModal());
        Type(dlg, CJackKnifeDlg::IDC_NUMEDIT, "2");
        Click(dlg, wxID_OK);
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    EXPECT_EQ(n, 2);
    // Still the one box from the 9: the accepted 2 added none.
    EXPECT_EQ(hooks.boxes.size(), 1u);
}

TEST(OptionDialogsUi, UncertaintyTestComponents)
{
    ScriptedHooks hooks;
    int n = 3;
    CJackKnifeDlg model(&n, 5);
    CJackKnifeDlgWx dlg(nullptr, model);
    EXPECT_EQ(dlg.GetTitle(), "Uncertainty Test");
    EXPECT_EQ(TextOf(dlg, CJackKnifeDlg::IDC_NUMEDIT), "3");
    WhenShown(dlg, [&] {
        EXPECT_FALSE(SaveScreenshot("option-uncertainty-test").empty());
        Type(dlg, CJackKnifeDlg::IDC_NUMEDIT, "7");
        Click(dlg, wxID_OK); // refused: the dialog stays
        PumpEvents();
        EXPECT_TRUE(dlg.IsModal());
        EXPECT_EQ(hooks.boxes.size(), 1u);
        // With this choice the number no longer counts, so the refused 7 can't hold up the next
        // OK.
        Choose(dlg, CJackKnifeDlg::IDC_OPTIMAL);
        EXPECT_EQ(TextOf(dlg, CJackKnifeDlg::IDC_NUMEDIT), ""); // blank while disabled
        EXPECT_FALSE(dlg.FindWindow(CJackKnifeDlg::IDC_NUMEDIT)->IsEnabled());
        Click(dlg, wxID_OK);
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    // The optimal choice comes back through the same int as a typed number, as -1.
    EXPECT_EQ(n, -1);
}

TEST(OptionDialogsUi, WarningLimits)
{
    ScriptedHooks hooks;
    CObjectWarnLimits limits;
    // The model works on `limits` by pointer, so the object must outlive the dialog; the checks
    // after ShowModal read it.
    CWarningLimitDlg model(0x2121, 0, &limits);
    CWarningLimitDlgWx dlg(nullptr, model);
    EXPECT_EQ(dlg.GetTitle(), "Warning Limits");
    // Only the rows in use.
    EXPECT_NE(dlg.FindWindow(1141), nullptr);
    EXPECT_NE(dlg.FindWindow(1149), nullptr);
    EXPECT_EQ(dlg.FindWindow(1221), nullptr);
    WhenShown(dlg, [&] {
        Type(dlg, 1141, "4.5");
        Type(dlg, 1149, "33");
        EXPECT_FALSE(SaveScreenshot("option-warning-limits").empty());
        // Reset drops both typed values at once: 33 goes back to 20 and 4.5 to 3.0.
        Click(dlg, CWarningLimitDlg::IDC_RESET);
        EXPECT_EQ(TextOf(dlg, 1149), "20");
        EXPECT_EQ(TextOf(dlg, 1141), "3.0");
        // Typed again after Reset, so that the two limits tell the cases apart: 4.5 shows that OK
        // stores an edit, and 20 that the 33 typed before Reset is gone.
        Type(dlg, 1141, "4.5");
        Click(dlg, wxID_OK);
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    EXPECT_FLOAT_EQ(limits.GetObjectWarnLimit(0), 4.5f);
    EXPECT_FLOAT_EQ(limits.GetObjectWarnLimit(5), 20);
}

// Warning Limits by the keyboard alone: Tab from the first field goes through the fields (not
// their arrows) and the buttons to OK, and Return in a field ends the dialog by OK with what was typed (once,
// thirty Tabs never left the fields, and Return did nothing: a keyboard user lost the changes to Esc).
TEST(OptionDialogsUi, WarningLimitsAreReachedByTabAndEndedByReturn)
{
    ScriptedHooks hooks;
    CObjectWarnLimits limits;
    CWarningLimitDlg model(0x2121, 0, &limits);
    CWarningLimitDlgWx dlg(nullptr, model);
    std::vector<std::string> passed;
    WhenShown(dlg, [&] {
        auto* first = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(1141));
        ASSERT_NE(first, nullptr);
        // The Tab count below holds only from the first field, so the walk waits until that field
        // really has the focus.
        EXPECT_TRUE(WaitFor("the first field's focus", [&] { return wxWindow::FindFocus() == first; }));
        wxWindow* ok = dlg.FindWindow(wxID_OK);
        // The bound of 30 turns a Tab order that never reaches OK into a failed check instead of
        // an endless loop.
        for (int i = 0; i < 30 && wxWindow::FindFocus() != ok; ++i) {
            // A simulated key goes through the toolkit's own keyboard handling, which the events
            // sent by Click and Type pass by.
            wxUIActionSimulator().Char(WXK_TAB);
            PumpEvents(3);
            wxWindow* f = wxWindow::FindFocus();
            passed.push_back(f ? std::to_string(f->GetId()) + " " + f->GetLabel().utf8_string() : "(none)");
        }
        // Each stop is recorded after its Tab, so OK itself is in the list: three fields, Reset
        // and OK make five.
        EXPECT_EQ(wxWindow::FindFocus(), ok) << testing::PrintToString(passed);
        // Through the three other fields and Reset: the arrows beside the fields are no stops.
        EXPECT_EQ(passed.size(), 5u) << testing::PrintToString(passed);
        SaveScreenshot("option-warning-limits-tab-to-ok");
        // Back in the field, a value typed and Return.
        first->SetFocus();
        PumpEvents(3);
        // With all the text selected, the typed 4.5 replaces the old value instead of being added
        // to it.
        first->SelectAll();
        wxUIActionSimulator().Text("4.5");
        PumpEvents(3);
        wxUIActionSimulator().Char(WXK_RETURN);
        PumpUntil([&] { return !dlg.IsModal(); }, std::chrono::seconds(10));
        if (dlg.IsModal()) {
            ADD_FAILURE() << "Return left the dialog open";
            // Ends the modal loop by hand so that the test can't hang. The cancel code then also
            // fails the check on ShowModal's result.
            dlg.EndModal(wxID_CANCEL);
        }
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    EXPECT_FLOAT_EQ(limits.GetObjectWarnLimit(0), 4.5f);
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.LastBoxText();
}

TEST(OptionDialogsUi, InteractionAndSquareEffects)
{
    ScriptedHooks hooks;
    CSet set(1, 4);
    CIntAndSqrEffectsSelection model;
    model.Initialize(&set, {"Temp", "Pres", "Time", "Flow"}, false);
    CIntAndSqrEffectsDlgWx dlg(nullptr, model);
    auto* avail = dynamic_cast<wxListBox*>(dlg.FindWindow(CIntAndSqrEffectsSelection::IDC_AVAILABLE));
    auto* selected = dynamic_cast<wxListBox*>(dlg.FindWindow(CIntAndSqrEffectsSelection::IDC_SELECTED));
    ASSERT_NE(avail, nullptr);
    ASSERT_NE(selected, nullptr);
    // Four variables give 6 pairs and 4 squares. The pairs come first, in variable order: 0 to 2
    // are Temp with Pres, Time and Flow, 3 and 4 Pres with Time and Flow, 5 Time*Flow; the squares
    // are 6 to 9.
    EXPECT_EQ(avail->GetCount(), 10u);
    EXPECT_EQ(avail->GetString(0), "Temp*Pres");
    EXPECT_FALSE(dlg.FindWindow(CIntAndSqrEffectsSelection::IDC_SUBSET)->IsEnabled());
    WhenShown(dlg, [&] {
        avail->SetSelection(4); // Pres*Flow
        // Adds to the selection at 4 and doesn't replace it: one click on Add must move both
        // terms.
        avail->SetSelection(8); // Time**2
        Click(dlg, CIntAndSqrEffectsSelection::IDC_ADD);
        ASSERT_EQ(selected->GetCount(), 2u);
        EXPECT_EQ(selected->GetString(0), "Pres*Flow");
        EXPECT_EQ(selected->GetString(1), "Time**2");
        PumpEvents();
        EXPECT_FALSE(SaveScreenshot("option-int-squ-effects").empty());
        Click(dlg, wxID_OK);
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    // The chosen terms are stored in the same set that holds the four variables.
    EXPECT_EQ(set.GetNumIntSquTerms(), 2);
}

// Variables are numbered from 1 and the vectors from 0, so number 2 is "Pres" at index 1.
// GetWeight hands out a pointer into `weights`, which is how the dialog's changes become visible
// to the test. A number outside 1 to 4 isn't caught.
class WeightList : public IWeightsSource {
public:
    std::vector<CWeight> weights{4, CWeight(1, 1.0f, 0.0f)};
    std::vector<std::string> names{"Temp", "Pres", "Time", "Flow"};
    int32_t GetNumOfElements() const override { return 4; }
    CWeight* GetWeight(int32_t n) override { return &weights[static_cast<size_t>(n) - 1]; }
    std::string GetName(int32_t n) const override { return names[static_cast<size_t>(n) - 1]; }
};

TEST(OptionDialogsUi, Weights)
{
    ScriptedHooks hooks;
    CSet set(1, 4);
    CSet keepOut;
    WeightList list;
    CDirectory context;
    SWeightsTable table;
    table.nNumVar = 4;
    // Variable n has the values n, 2n and 3n: mean 2n, standard deviation n, variance n squared.
    // The passified weight checked at the end rests on these numbers.
    table.column = [](int32_t n) { return std::vector<float>{1.0f * n, 2.0f * n, 3.0f * n}; };
    table.colWeightCode = [](int32_t) { return 1; };
    CWeightsDlg model(table, &set, &keepOut, &set, &list, &context, 1);
    CWeightsDlgWx dlg(nullptr, model);
    auto* view = dynamic_cast<wxListView*>(dlg.FindWindow(CWeightsDlg::IDC_LIST));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetItemCount(), 4);
    EXPECT_EQ(view->GetItemText(1, 1), "Pres");
    EXPECT_EQ(TextOf(dlg, CWeightsDlg::IDC_EDIT_A), ""); // "1.0" chosen: the constants are blank
    WhenShown(dlg, [&] {
        Choose(dlg, CWeightsDlg::IDC_SDEV);
        EXPECT_EQ(TextOf(dlg, CWeightsDlg::IDC_EDIT_A), "1.00");
        Type(dlg, CWeightsDlg::IDC_EDIT_A, "2");
        Type(dlg, CWeightsDlg::IDC_EDIT_B, "0.5");
        // The pick counts variables from 1, the list counts rows from 0: "2-3" selects rows 1 and
        // 2 and leaves row 0 out.
        Type(dlg, CWeightsDlg::IDC_PICK, "2-3");
        Click(dlg, CWeightsDlg::IDC_UPDATE);
        EXPECT_EQ(view->GetItemText(1, 2), "2.00/(SDev+0.50)");
        EXPECT_TRUE(view->IsSelected(2));
        EXPECT_FALSE(view->IsSelected(0));
        Choose(dlg, CWeightsDlg::IDC_PASSIFY);
        Type(dlg, CWeightsDlg::IDC_PICK, "4");
        Click(dlg, CWeightsDlg::IDC_UPDATE);
        EXPECT_EQ(view->GetItemText(3, 2), "Passified");
        PumpEvents();
        EXPECT_FALSE(SaveScreenshot("option-weights").empty());
        Click(dlg, wxID_OK);
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    // The weight holds the code of its kind, then A and B: 2 for the SDev choice, with the typed 2
    // and 0.5.
    EXPECT_EQ(list.weights[1], CWeight(2, 2, 0.5f));
    EXPECT_EQ(list.weights[3].GetCode(), 4);
    // The variances of variables 1 to 4 are 1, 4, 9 and 16. Flow, with 16, is the one passified
    // and doesn't count, so the largest of the rest is 9 and A is 0.0001/9.
    EXPECT_FLOAT_EQ(list.weights[3].GetA(), 0.0001f / 9.0f); // largest variance: Time
    // Variable 1 was in neither pick and keeps the weight it started with.
    EXPECT_EQ(list.weights[0], CWeight(1, 1, 0));
}

} // namespace
} // namespace test
