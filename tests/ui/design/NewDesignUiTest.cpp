// File > New Design walked as a person does: through the menu bar, the build-mode sheet, the
// design type, three variables added in their dialog, the pages up to "Last Checks" and Finish,
// with a picture of every step; the new editor tab holds the design and the advice shows once.

#include "../shell/ShellFixture.h"

#include "datatable/RawDesignData.h"
#include "editing/StdEditorDoc.h"
#include "support/ui/UserWalk.h"

#include <algorithm>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>
#include <wx/wizard.h>

namespace test {
namespace {

using NewDesignUiTest = ShellFixture;

std::string Title(wxWindow& w)
{
    auto* t = dynamic_cast<wxTopLevelWindow*>(&w);
    return std::string((t ? t->GetTitle() : w.GetLabel()).utf8_str());
}

/// Presses the wizard's Next or Finish button and waits until the title shows `sNext`.
bool NextTo(wxDialog& w, const std::string& sNext)
{
    wxWindow* next = w.FindWindow(wxID_FORWARD);
    if (!next || !next->IsEnabled())
        return false;
    Click(*next);
    return PumpUntil([&] { return Title(w) == sNext; });
}

TEST_F(NewDesignUiTest, FullFactorialOfThreeVariablesFromTheMenuBar)
{
    DialogWatchdog watchdog(60000);
    bool bFirst = false, bRoad = false, bAdvice = false;
    std::string sAdvice;
    ModalAnswer howToBuild("Design Wizard - Select Method to Use", [&](wxDialog& w) {
        SaveScreenshot("design-wizard-1-method");
        EXPECT_FALSE(w.FindWindow(wxID_BACKWARD)->IsEnabled());
        auto* scratch = dynamic_cast<wxRadioButton*>(FindByLabel(w, "From Scratch"));
        ASSERT_NE(scratch, nullptr);
        EXPECT_TRUE(scratch->GetValue());
        bFirst = true;
        Click(*w.FindWindow(wxID_FORWARD));
    });
    ModalAnswer road("Design Wizard - Select Design Type", [&](wxDialog& w) {
        ASSERT_TRUE(ClickLabel(w, "Full Factorial"));
        PumpEvents();
        SaveScreenshot("design-wizard-2-type");
        ASSERT_TRUE(NextTo(w, "Design Wizard - Define Design Variables"));
        for (int i = 0; i < 3; ++i) {
            ModalAnswer add("Add Design Variable", [&](wxDialog& d) {
                if (i == 0)
                    SaveScreenshot("design-wizard-3-add-variable");
                Click(*d.FindWindow(wxID_OK));
            });
            ASSERT_TRUE(ClickLabel(w, "New..."));
            ASSERT_TRUE(PumpUntil([&] { return add.Done(); }));
            PumpEvents();
        }
        SaveScreenshot("design-wizard-4-variables");
        ASSERT_TRUE(NextTo(w, "Design Wizard - Define Non-design Variables"));
        SaveScreenshot("design-wizard-5-responses");
        ASSERT_TRUE(NextTo(w, "Design Wizard - Design Details"));
        SaveScreenshot("design-wizard-6-details");
        ASSERT_TRUE(NextTo(w, "Design Wizard - Randomization Details (General)"));
        SaveScreenshot("design-wizard-7-randomization");
        ASSERT_TRUE(NextTo(w, "Design Wizard - Last Checks"));
        PumpEvents();
        SaveScreenshot("design-wizard-8-last-checks");
        EXPECT_EQ(std::string(w.FindWindow(wxID_FORWARD)->GetLabel().utf8_str()), "&Finish");
        EXPECT_EQ(std::string(static_cast<wxStaticText*>(w.FindWindow(1107))->GetLabel().utf8_str()), "8");
        EXPECT_EQ(std::string(static_cast<wxStaticText*>(w.FindWindow(1111))->GetLabel().utf8_str()), "2");
        bRoad = true;
        Click(*w.FindWindow(wxID_FORWARD));
    });
    ModalAnswer advice("Veltrane", [&](wxDialog& d) {
        SaveScreenshot("design-wizard-9-advice");
        for (wxWindow* c : d.GetChildren())
            if (auto* t = dynamic_cast<wxStaticText*>(c))
                sAdvice += std::string(t->GetLabelText().utf8_str());
        bAdvice = true;
        d.EndModal(wxID_OK);
    });
    EXPECT_TRUE(ChooseMenu(*frame, {"File", "New Design..."}));
    PumpUntil([&] { return advice.Done(); });
    EXPECT_TRUE(bFirst);
    EXPECT_TRUE(bRoad);
    EXPECT_TRUE(bAdvice);
    std::replace(sAdvice.begin(), sAdvice.end(), '\n', ' ');
    EXPECT_EQ(sAdvice,
              "You have just created a Full Factorial design. For this kind of design the recommended "
              "analyses to perform are Statistics, then Analysis of Effects.");
    PumpEvents();
    CStdEditorDoc* doc = frame->GetActiveEditorDoc();
    ASSERT_NE(doc, nullptr);
    auto* design = dynamic_cast<CRawDesignData*>(doc->GetRawData());
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(design->GetNumSam(), 10);
    EXPECT_EQ(design->GetNumCubeSam(), 8);
    EXPECT_EQ(design->GetNumCenterSam(), 2);
    SaveScreenshot("design-wizard-10-editor-tab");
    // The new table is not saved: the tab closes without the save question.
    doc->SetModifiedFlag(false);
}

} // namespace
} // namespace test
