// The cross-validation and test-set set-up dialogs in wxWidgets over their models.

#include "ui/setup/ValidationDlgsWx.h"

#include "options/CrossValSetupDlg.h"
#include "options/OptionsFixture.h"
#include "options/TestSetValSetupDlg.h"
#include "support/ScriptedHooks.h"
#include "support/ui/UiTest.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <functional>

namespace test {
namespace {

// Drives two validation set-up dialogs with synthetic control events and checks the controls as
// well as the models behind them. Each test builds a small table, initializes a model and
// constructs the wx dialog over it. The steps are queued with WhenShown before ShowModal blocks,
// so they run inside the modal loop and end it by clicking OK. Once ShowModal has returned, the
// test reads the choices back from the model.
void Click(wxWindow& dlg, int id)
{
    wxWindow* button = dlg.FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent ev(wxEVT_BUTTON, id);
    ev.SetEventObject(button);
    // A command event climbs from the button to its parents, so a handler bound on the dialog sees
    // it too.
    button->GetEventHandler()->ProcessEvent(ev);
}

// Selects entry n, counted from zero, and sends the choice event by hand, because
// wxChoice::SetSelection emits none.
void Pick(wxWindow& dlg, int id, int n)
{
    auto* c = dynamic_cast<wxChoice*>(dlg.FindWindow(id));
    ASSERT_NE(c, nullptr) << id;
    c->SetSelection(n);
    wxCommandEvent ev(wxEVT_CHOICE, id);
    ev.SetEventObject(c);
    ev.SetInt(n);
    c->GetEventHandler()->ProcessEvent(ev);
}

// Call this before ShowModal: CallAfter only queues the steps, and the dialog's event loop picks
// them up. The function object is moved into the queued lambda, as the parameter is gone by then.
void WhenShown(wxDialog& dlg, std::function<void()> steps)
{
    dlg.CallAfter([steps = std::move(steps)] {
        PumpEvents();
        steps();
    });
}

TEST(ValidationDialogsUi, CrossValidationSetup)
{
    ScriptedHooks hooks;
    auto t = opt_test::MakeTable(10, {"x"});
    opt_test::Lists lists(*t);
    CSet all(1, 10), keepOut, catVars;
    CCrossValSetupDlg model(t.get(), &all, &keepOut, &all, &lists.sams, &catVars, &lists.vars);
    model.m_CrossVal.Initialize(t.get(), &lists.vars, &lists.sams);
    model.m_CrossVal.SetSamSet(all, keepOut);
    ASSERT_TRUE(model.OnInitDialog());
    CCrossValSetupDlgWx dlg(nullptr, model);
    EXPECT_EQ(dlg.GetTitle(), "Cross Validation Setup");
    auto* list = dynamic_cast<wxListView*>(dlg.FindWindow(CCrossValSetupDlg::IDC_SEGLIST));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetItemCount(), 10); // full cross validation
    WhenShown(dlg, [&] {
        Pick(dlg, CCrossValSetupDlg::IDC_METHOD, 3); // 111222333
        auto* num = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CCrossValSetupDlg::IDC_NUMSEG));
        ASSERT_NE(num, nullptr);
        EXPECT_TRUE(num->IsEnabled());
        EXPECT_EQ(list->GetItemText(0, 2), "1"); // ten segments of one sample
        PumpEvents();
        EXPECT_FALSE(SaveScreenshot("option-cross-validation").empty());
        Click(dlg, wxID_OK);
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    // Index 3 in the method list must arrive in the model as this value.
    EXPECT_EQ(model.m_CrossVal.GetMethod(), SS_SYS_111222333);
}

TEST(ValidationDialogsUi, TestSetSetup)
{
    ScriptedHooks hooks;
    auto t = opt_test::MakeTable(12, {"x"});
    opt_test::Lists lists(*t);
    CSet all(1, 12), keepOut, none;
    CTestSetValSetupDlg model(t.get(), &all, &keepOut, &all, &none, &none, &lists.vars);
    model.m_TestSetVal.Initialize(t.get(), &lists.vars, &lists.sams);
    model.m_TestSetVal.SetSamSet(all);
    ASSERT_TRUE(model.OnInitDialog());
    CTestSetValSetupDlgWx dlg(nullptr, model);
    EXPECT_EQ(dlg.GetTitle(), "Test Set Validation Setup");
    // The controls exist once the dialog is constructed, so their initial state can be read before
    // it is shown.
    EXPECT_FALSE(dlg.FindWindow(CTestSetValSetupDlg::IDC_GROUP)->IsEnabled());
    WhenShown(dlg, [&] {
        auto* radio = dynamic_cast<wxRadioButton*>(dlg.FindWindow(CTestSetValSetupDlg::IDC_RANDOM));
        ASSERT_NE(radio, nullptr);
        // wxRadioButton::SetValue sends no event, so the one built below tells the dialog of the
        // change.
        radio->SetValue(true);
        wxCommandEvent ev(wxEVT_RADIOBUTTON, CTestSetValSetupDlg::IDC_RANDOM);
        ev.SetEventObject(radio);
        radio->GetEventHandler()->ProcessEvent(ev);
        auto* num = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CTestSetValSetupDlg::IDC_NUMSAM));
        ASSERT_NE(num, nullptr);
        EXPECT_TRUE(num->IsEnabled());
        // wxTextCtrl::SetValue does send a text event itself, so none is built here.
        num->SetValue("3");
        PumpEvents();
        EXPECT_FALSE(SaveScreenshot("option-test-set").empty());
        Click(dlg, wxID_OK);
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    EXPECT_EQ(model.m_TestSetVal.GetMethod(), TSV_RANDOM);
    EXPECT_EQ(model.m_TestSetVal.GetNumOfSamples(), 3);
}

} // namespace
} // namespace test
