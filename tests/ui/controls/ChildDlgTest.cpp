#include "ui/controls/ChildDlg.h"
#include "support/ScriptedHooks.h"
#include "support/ui/UiTest.h"

#include <gtest/gtest.h>
#include <memory>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace test {
namespace {

enum { kAnchor = 13106, kLabel = 13110, kValue, kChoice, kHidden };
constexpr int kTemplate = 4711;

class ChildDlgTest : public testing::Test {
protected:
    ChildDlgTest()
    {
        CDlgItemTemplate label{CDlgItemTemplate::Static, "Vector:", kLabel, 0, 2, 40, 10, true, {}};
        CDlgItemTemplate value{CDlgItemTemplate::Edit, "12", kValue, 44, 0, 50, 12, true, {}};
        CDlgItemTemplate choice{CDlgItemTemplate::ComboBox, "", kChoice, 0, 16, 94, 40, true,
                                {"Samples", "Variables"}};
        CDlgItemTemplate hidden{CDlgItemTemplate::Button, "More", kHidden, 0, 32, 40, 14, false, {}};
        CDlgTemplates::Register(kTemplate, CDlgTemplate{{label, value, choice, hidden}});
        dlg = new wxDialog(nullptr, wxID_ANY, "Plot", wxDefaultPosition, wxSize(420, 300));
        anchor = new wxStaticText(dlg, kAnchor, "", wxPoint(60, 45), wxSize(10, 10));
        anchor->Hide();
        dlg->Show();
        PumpEvents();
    }
    ~ChildDlgTest() override
    {
        dlg->Destroy();
        PumpEvents();
        CDlgTemplates::Unregister(kTemplate);
    }

    ScriptedHooks hooks;
    wxDialog* dlg = nullptr;
    wxStaticText* anchor = nullptr;
};

TEST_F(ChildDlgTest, TheTemplatesControlsSitAtTheAnchorAndGoWithTheirHolder)
{
    auto child = std::make_unique<CChildDlg>(kTemplate, dlg);
    ASSERT_TRUE(child->Create(kAnchor));
    PumpEvents();

    auto* value = dynamic_cast<wxTextCtrl*>(dlg->FindWindow(kValue));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetParent(), dlg); // children of the dialog, so its handlers get their events
    EXPECT_EQ(value->GetValue(), "12");
    const wxPoint expected = dlg->ConvertDialogToPixels(wxPoint(44, 0)) + wxPoint(60, 45);
    EXPECT_EQ(value->GetPosition(), expected);
    EXPECT_EQ(value->GetFont(), dlg->GetFont());

    auto* choice = dynamic_cast<wxComboBox*>(dlg->FindWindow(kChoice));
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(choice->GetCount(), 2u);
    EXPECT_EQ(choice->GetString(1), "Variables");
    EXPECT_LT(choice->GetSize().y, dlg->ConvertDialogToPixels(wxSize(0, 40)).y); // not the list's height
    EXPECT_TRUE(dlg->FindWindow(kLabel)->IsShown());
    EXPECT_FALSE(dlg->FindWindow(kHidden)->IsShown());
    SaveScreenshot("child-dlg-controls");

    // A control destroyed by someone else is skipped; the rest go with the holder.
    dlg->FindWindow(kLabel)->Destroy();
    PumpEvents();
    EXPECT_EQ(child->GetControls()[0], nullptr);
    child.reset();
    PumpEvents();
    for (int id : {kLabel, kValue, kChoice, kHidden})
        EXPECT_EQ(dlg->FindWindow(id), nullptr) << id;
}

TEST_F(ChildDlgTest, AnOffsetPlacesTheControlsAndASecondCreateReplacesTheFirstSet)
{
    CChildDlg child(kTemplate, nullptr);
    ASSERT_TRUE(child.Create(5, 7, dlg));
    EXPECT_EQ(dlg->FindWindow(kLabel)->GetPosition(),
              dlg->ConvertDialogToPixels(wxPoint(0, 2)) + wxPoint(5, 7));
    ASSERT_TRUE(child.Create(kAnchor));
    PumpEvents();
    int labels = 0;
    for (wxWindow* w : dlg->GetChildren())
        labels += w->GetId() == kLabel && !w->IsBeingDeleted();
    EXPECT_EQ(labels, 1);
}

TEST_F(ChildDlgTest, AMissingTemplateAnswersFalseAndAMissingAnchorIsReported)
{
    CChildDlg missing(999, dlg);
    EXPECT_FALSE(missing.Create(kAnchor));
    EXPECT_TRUE(missing.GetControls().empty());
    EXPECT_TRUE(hooks.internalErrors.empty());

    hooks.SetContinueOnInternalError(true);
    CChildDlg child(kTemplate, dlg);
    EXPECT_FALSE(child.Create(12345));
    EXPECT_NE(hooks.LastInternalError().find("CChildDlg::Create-3"), std::string::npos);
    EXPECT_EQ(dlg->FindWindow(kLabel), nullptr);
}

} // namespace
} // namespace test
