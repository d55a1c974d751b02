// File > New Design on an existing design, walked as a person does: Modify and Extend on the
// build-mode page, the file typed on the existing-design page, the extension's purpose, and the
// pages up to Finish, with a picture of every step.

#include "../shell/ShellFixture.h"

#include "WizardWalk.h"
#include "datatable/RawDesignData.h"
#include "design/DesignDlgs.h"
#include "editing/StdEditorDoc.h"
#include "support/TempDir.h"
#include "support/ui/UserWalk.h"
#include "tests/design/RecordFixture.h"
#include "ui/controls/ExtControls.h"

#include <algorithm>
#include <filesystem>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/wizard.h>

namespace test {
namespace {

using ExistingDesignUiTest = ShellFixture;

/// Types the file into the existing-design page and leaves the field; the summary follows.
void TypeExistingFile(wxDialog& w, const std::string& sPath)
{
    // A failed ASSERT in this void helper leaves only the helper: the calling lambda goes on with
    // its next step, so the caller's own assertions have to stop the walk.
    wxWindow* edit = Page(w).FindWindow(1176);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(TypeInto(*edit, sPath));
    // Return takes the name: the file is checked (as when the field is left).
    wxUIActionSimulator sim;
    // The simulated key goes to whichever window has the focus, so it must follow directly on the
    // typing, while the focus is still in the name field.
    sim.Char(WXK_RETURN);
    // The result is kept and asserted only after the screenshot, so that a file that was not
    // accepted still leaves a picture. The message then gives the text the field really holds,
    // which shows whether the typing or the check of the file went wrong.
    const ::testing::AssertionResult shown = LabelBecomes(w, 1189, "10");
    SaveScreenshot("design-existing-typed");
    ASSERT_TRUE(shown) << static_cast<wxTextCtrl*>(edit)->GetValue().utf8_str().data();
    // These values fit the table that SaveFraction writes and no other: a half fraction of 4
    // variables has 2^(4-1) = 8 cube samples, and with 2 centre samples that makes the 10 awaited
    // above. A test with another file needs its own expectations.
    EXPECT_TRUE(LabelBecomes(w, 1186, "Fractional Factorial Design"));
    EXPECT_TRUE(LabelBecomes(w, 1187, "4"));
    EXPECT_TRUE(LabelBecomes(w, 1188, "1"));
    EXPECT_TRUE(WaitFor("Next enabled", [&] { return w.FindWindow(wxID_FORWARD)->IsEnabled(); }));
}

// The answers to the wizard's pages are set up before NewDesignTab starts the walk, because the
// wizard is modal: the lambdas run inside its event loop while the test body waits in that call.
// BuildMode deals with the first page, and the second answer carries the walk from the
// existing-design page to Finish.
TEST_F(ExistingDesignUiTest, ModifyAnExistingFractionFromTheMenuBar)
{
    DialogWatchdog watchdog(60000);
    TempDir dir;
    const std::string path = SaveFraction(dir);
    // Handed to PressFinish as the last step of the walk. An ASSERT that fails earlier returns
    // from the lambda alone and leaves this false, which is how the test body learns that the road
    // was not walked to its end.
    bool bRoad = false;
    BuildMode mode("Modify Existing Design", "design-modify-1-method");
    ModalAnswer road("Design Wizard - Select Existing Design", [&](wxDialog& w) {
        PumpEvents();
        // A page lies behind this one, so Back is on, while Next stays off as long as no file has
        // been taken. TypeExistingFile later waits for Next to come on, and this check gives that
        // wait its meaning.
        EXPECT_TRUE(w.FindWindow(wxID_BACKWARD)->IsEnabled());
        EXPECT_FALSE(w.FindWindow(wxID_FORWARD)->IsEnabled());
        // Modify and Extend share this page under the same title; the prompt is what differs, so
        // it shows that the choice on the method page has arrived here.
        EXPECT_EQ(Label(Page(w), 1185),
                  "Type in the name of the existing design you wish to modify from, or click Browse.");
        TypeExistingFile(w, path);
        SaveScreenshot("design-modify-2-existing");
        ASSERT_TRUE(NextTo(w, "Design Wizard - Define Design Variables"));
        PumpEvents();
        SaveScreenshot("design-modify-3-variables");
        // The titles are listed in the order the pages must come. A modified design passes the
        // Design Type page, which the roads of the extension tests do not have.
        ASSERT_TRUE(
            NextThrough(w, {"Design Wizard - Define Non-design Variables", "Design Wizard - Design Type"}));
        auto* exp = static_cast<wxTextCtrl*>(Page(w).FindWindow(1031));
        ASSERT_NE(exp, nullptr);
        // The page offers the size of the fraction that was read, 2^(4-1) = 8 experiments for 4
        // variables, rather than a full factorial's 16.
        EXPECT_TRUE(Becomes(
            "the experiments", [&] { return exp->GetValue(); }, "8"));
        SaveScreenshot("design-modify-4-fraction");
        ASSERT_TRUE(NextThrough(w, {"Design Wizard - Design Details",
                                    "Design Wizard - Randomization Details (General)",
                                    "Design Wizard - Last Checks"}));
        PumpEvents();
        SaveScreenshot("design-modify-5-last-checks");
        PressFinish(w, bRoad);
    });
    MadeDesign tab;
    ASSERT_TRUE(NewDesignTab(*frame, {&mode.bDone, &bRoad},
                             "You have just created a Fractional Factorial design.", tab));
    // Nothing was changed on the way, so the new table must have the shape of the file: 4
    // variables and 8 cube samples, the centre samples not being counted among the latter.
    EXPECT_EQ(tab.design->GetNumDesignVar(), 4);
    EXPECT_EQ(tab.design->GetNumCubeSam(), 8);
    tab.LeaveUnsaved("design-modify-6-editor-tab");
}

// This walk extends by samples but types no numbers on the details page, so it tests the zero
// case: the wizard must still reach Finish and count 0 new samples beside the 10 existing ones.
TEST_F(ExistingDesignUiTest, ExtendAnExistingFractionWithSamples)
{
    DialogWatchdog watchdog(60000);
    TempDir dir;
    const std::string path = SaveFraction(dir);
    bool bRoad = false;
    BuildMode mode("Extend Existing Design", "design-extend-1-method");
    ModalAnswer road("Design Wizard - Select Existing Design", [&](wxDialog& w) {
        PumpEvents();
        EXPECT_EQ(Label(Page(w), 1185),
                  "Type in the name of the existing design you wish to extend, or click Browse.");
        TypeExistingFile(w, path);
        SaveScreenshot("design-extend-2-existing");
        ASSERT_TRUE(NextTo(w, "Design Wizard - Extend a Fractional Factorial Design"));
        PumpEvents();
        // ASSERT_NE comes before the pointer is used, and it also covers the cast below, which
        // looks up the first of these labels again without a check of its own.
        for (const char* s :
             {"Extend to Full Factorial Design", "Delete Design Variables",
              "Add Center and Reference Samples or Replicates", "Extend to Central Composite Design"}) {
            wxWindow* b = FindByLabel(Page(w), s);
            ASSERT_NE(b, nullptr) << s;
            EXPECT_TRUE(b->IsEnabled()) << s;
        }
        // A purpose that does not suit a fractional factorial is expected to be missing from the
        // page altogether, not merely disabled.
        EXPECT_EQ(FindByLabel(Page(w), "Add Interior Points"), nullptr);
        EXPECT_TRUE(
            static_cast<wxRadioButton*>(FindByLabel(Page(w), "Extend to Full Factorial Design"))->GetValue());
        SaveScreenshot("design-extend-3-purpose");
        ASSERT_TRUE(ChooseOption(w, "Add Center and Reference Samples or Replicates"));
        // With a start position of 0, rfind can match only at the very beginning, so this tests
        // for a prefix and leaves the rest of the pane's text open. The pane follows the choice
        // with a delay, hence the wait.
        EXPECT_TRUE(WaitFor("\"Adds your own\" in the Information pane", [&] {
            return InfoText(w).rfind("Adds your own", 0) == 0;
        })) << InfoText(w);
        SaveScreenshot("design-extend-4-add-samples");
        ASSERT_TRUE(NextTo(w, "Design Wizard - Design Details"));
        PumpEvents();
        SaveScreenshot("design-extend-5-details");
        ASSERT_TRUE(NextTo(w, "Design Wizard - Randomization Details (General)"));
        // The existing runs have no responses yet: they may be randomised again.
        ASSERT_TRUE(NextTo(w, "Design Wizard - Randomization Details (Extended Design)"));
        // The whole text is compared before the box is checked. Checking it must replace the text,
        // and the wait below looks for words that do not occur in this version; otherwise it would
        // succeed at once.
        EXPECT_TRUE(InfoBecomes(w,
                                "Some experiments of the existing design have no responses yet.\nThey keep "
                                "their places in the run order; the new experiments are randomized after "
                                "them. Check the box to randomize them together with the new ones."));
        SaveScreenshot("design-extend-6-randomization");
        ASSERT_TRUE(ClickLabel(Page(w), "Include Not Yet Performed Previous Experiments"));
        EXPECT_TRUE(PumpUntil([&] {
            return InfoText(w).find("randomized again together") != std::string::npos;
        })) << InfoText(w);
        ASSERT_TRUE(NextTo(w, "Design Wizard - Last Checks"));
        EXPECT_TRUE(SummaryShown(w));
        // Nothing typed on the details page: no new samples, the table keeps its 10.
        EXPECT_TRUE(LabelBecomes(w, 1106, "New Cube Experiments:"));
        EXPECT_TRUE(LabelBecomes(w, 1117, "0"));
        EXPECT_TRUE(LabelBecomes(w, 1143, "Total Samples:"));
        EXPECT_TRUE(LabelBecomes(w, 1144, "10"));
        SaveScreenshot("design-extend-7-last-checks");
        // FindWindow also finds hidden children, so a null result means the control does not exist
        // on this page.
        EXPECT_EQ(Page(w).FindWindow(1118), nullptr);
        PressFinish(w, bRoad);
    });
    MadeDesign tab;
    ASSERT_TRUE(NewDesignTab(*frame, {&mode.bDone, &bRoad},
                             "You have just created a Fractional Factorial design.", tab));
    EXPECT_EQ(tab.design->GetNumDesignVar(), 4);
    // A lower bound only: the 10 samples of the file must all be in the new table. The exact
    // counts were checked on the Last Checks page.
    EXPECT_GE(tab.design->GetNumSam(), 10);
    tab.LeaveUnsaved("design-extend-8-editor-tab");
}

TEST_F(ExistingDesignUiTest, ExtendAFractionToACentralCompositeDesign)
{
    DialogWatchdog watchdog(60000);
    TempDir dir;
    const std::string path = SaveFraction(dir);
    bool bRoad = false;
    std::string sTotal, sNew;
    BuildMode mode("Extend Existing Design", "design-extccd-1-method");
    ModalAnswer road("Design Wizard - Select Existing Design", [&](wxDialog& w) {
        PumpEvents();
        TypeExistingFile(w, path);
        ASSERT_TRUE(NextTo(w, "Design Wizard - Extend a Fractional Factorial Design"));
        ASSERT_TRUE(ChooseOption(w, "Extend to Central Composite Design"));
        // Unlike the road that adds samples, which goes from the purpose straight to Design
        // Details, this one passes both variable pages first.
        ASSERT_TRUE(NextThrough(
            w, {"Design Wizard - Define Design Variables", "Design Wizard - Define Non-design Variables",
                "Design Wizard - Design Details", "Design Wizard - Randomization Details (General)",
                "Design Wizard - Randomization Details (Extended Design)", "Design Wizard - Last Checks"}));
        EXPECT_TRUE(SummaryShown(w));
        // The other half of the cube (8) and the star samples of four variables (8), the line on.
        EXPECT_TRUE(LabelBecomes(w, 1186, "Central Composite Design"));
        EXPECT_TRUE(LabelBecomes(w, 1107, "8"));
        EXPECT_TRUE(LabelBecomes(w, 1109, "8"));
        SaveScreenshot("design-extccd-2-last-checks");
        // The counterpart is in the replicate test, where the star count is 0 and the same control
        // must be disabled.
        EXPECT_TRUE(Page(w).FindWindow(1108)->IsEnabled());
        // The labels have to be read while the wizard is open, since its pages are gone once it
        // has finished. They are kept as text and compared below with the table, which exists only
        // after Finish.
        sTotal = Label(Page(w), 1144);
        sNew = Label(Page(w), 1117);
        PressFinish(w, bRoad);
    });
    MadeDesign tab;
    ASSERT_TRUE(NewDesignTab(*frame, {&mode.bDone, &bRoad}, "", tab));
    // Two star samples for each of the 4 variables.
    EXPECT_EQ(tab.design->GetNumStarSam(), 8);
    // Last Checks counted the table made: the 10 existing samples and the new ones.
    EXPECT_EQ(sTotal, std::to_string(tab.design->GetNumSam()));
    EXPECT_EQ(sNew, std::to_string(tab.design->GetNumSam() - 10));
    tab.LeaveUnsaved("design-extccd-3-editor-tab");
}

// The only walk here that makes its own file instead of taking one from SaveFraction. The numbers
// build on each other: 2^3 = 8 cube and 2 centre samples give 10, and the extension adds 8 for the
// replicate and 1 reference sample, giving 19. A change to the first design shifts all the later
// counts.
TEST_F(ExistingDesignUiTest, ADesignBuiltSavedAndExtendedByAReplicate)
{
    DialogWatchdog watchdog(90000);
    TempDir dir;
    const std::string path = dir.File("factorial.02D");
    // File > New Design...: a full factorial of three variables with its two centre samples.
    {
        // The block ends the life of these answers before the second wizard opens. That one has
        // its own answers for the method page and the road, and those of the first walk must not
        // be waiting beside them.
        BuildMode mode("From Scratch", "design-build-1-method");
        bool bRoad = false;
        ModalAnswer road("Design Wizard - Select Design Type", [&](wxDialog& w) {
            ASSERT_TRUE(ChooseOption(w, "Full Factorial"));
            ASSERT_TRUE(NextTo(w, "Design Wizard - Define Design Variables"));
            ASSERT_TRUE(AddVariables(w, 3));
            ASSERT_TRUE(NextTo(w, "Design Wizard - Define Non-design Variables"));
            ASSERT_TRUE(AddVariables(w, 1, "Add Non-design Variable"));
            ASSERT_TRUE(NextThrough(w, {"Design Wizard - Design Details",
                                        "Design Wizard - Randomization Details (General)",
                                        "Design Wizard - Last Checks"}));
            EXPECT_TRUE(SummaryShown(w));
            // In a design made from scratch every sample is new, so the count of new samples is
            // the whole table: 8 + 2 = 10.
            EXPECT_TRUE(LabelBecomes(w, 1117, "10"));
            PressFinish(w, bRoad);
        });
        AdviceAnswer advice;
        EXPECT_TRUE(RunNewDesign(*frame, advice));
        ASSERT_TRUE(bRoad);
    }
    // Kept beyond the save: the end of the test recognises the extended table by its being in
    // front with a document other than this one.
    CStdEditorDoc* doc = nullptr;
    CRawDesignData* made = nullptr;
    ASSERT_TRUE(FrontDesign(*frame, doc, made));
    // File > Save As... in the program's chooser.
    {
        ModalAnswer save("Save As", [&](wxDialog&) { TypeFilePath(path); });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Save As..."}));
        PumpUntil([&] { return save.Done(); });
    }
    // The chooser closing does not yet prove that the file is written. The next walk reads it, so
    // the test waits until it is there.
    ASSERT_TRUE(WaitFor("the saved " + path, [&] { return std::filesystem::is_regular_file(path); }));
    SaveScreenshot("design-build-2-saved");

    // File > New Design... > Extend Existing Design: one more replicate and a reference sample.
    bool bRoad = false;
    BuildMode mode("Extend Existing Design", "design-build-3-extend");
    ModalAnswer road("Design Wizard - Select Existing Design", [&](wxDialog& w) {
        PumpEvents();
        // TypeExistingFile cannot be used here, because it expects the summary of the fraction
        // with 4 variables; this file holds a full factorial of 3.
        wxWindow* edit = Page(w).FindWindow(1176);
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(TypeInto(*edit, path));
        wxUIActionSimulator().Char(WXK_RETURN);
        ASSERT_TRUE(LabelBecomes(w, 1189, "10"));
        EXPECT_TRUE(LabelBecomes(w, 1186, "Full Factorial Design"));
        wxWindow* next = w.FindWindow(wxID_FORWARD);
        Click(*next);
        // Only the start of the title is compared, which leaves open the kind of design named
        // after it. NextTo is given full titles, so Next is clicked by hand here.
        ASSERT_TRUE(PumpUntil([&] { return Title(w).rfind("Design Wizard - Extend a", 0) == 0; }))
            << Title(w);
        ASSERT_TRUE(ChooseOption(w, "Add Center and Reference Samples or Replicates"));
        ASSERT_TRUE(NextTo(w, "Design Wizard - Design Details"));
        PumpEvents();
        // The replicate field takes input for this purpose only; the last test finds it disabled
        // on the road to a full factorial.
        ASSERT_TRUE(Page(w).FindWindow(1096)->IsEnabled());
        ASSERT_TRUE(TypeInto(*Page(w).FindWindow(1096), "1"));
        // The line is awaited after each of the two inputs, so each is seen to change its own
        // count. It also covers the wording, singular for 1 and plural for 0.
        EXPECT_TRUE(InfoBecomes(w, "New: 1 Replicate, 0 Center Samples, 0 Reference Samples"));
        ASSERT_TRUE(ClickLabel(Page(w), "New"));
        EXPECT_TRUE(InfoBecomes(w, "New: 1 Replicate, 0 Center Samples, 1 Reference Sample"));
        SaveScreenshot("design-build-4-details");
        ASSERT_TRUE(NextThrough(w, {"Design Wizard - Randomization Details (General)",
                                    "Design Wizard - Randomization Details (Extended Design)",
                                    "Design Wizard - Last Checks"}));
        EXPECT_TRUE(SummaryShown(w));
        SaveScreenshot("design-build-5-extended-last-checks");
        // 8 cube samples once more, no new centre sample, one reference sample: 9 new samples in a
        // table of 19.
        const std::pair<int, const char*> want[] = {{1106, "New Cube Experiments:"},
                                                    {1107, "8"},
                                                    {1108, "New Star Experiments:"},
                                                    {1109, "0"},
                                                    {1111, "0"},
                                                    {1112, "Total New Experiments:"},
                                                    {1113, "8"},
                                                    {1114, "New Reference Samples:"},
                                                    {1115, "1"},
                                                    {1116, "Total New Samples:"},
                                                    {1117, "9"},
                                                    {1143, "Total Samples:"},
                                                    {1144, "19"},
                                                    {1182, "0"}};
        // EXPECT rather than ASSERT: one wrong label does not hide the others. The rows must agree
        // with each other: 8 + 0 = 8 experiments, 8 + 1 = 9 samples, 10 + 9 = 19 in the table.
        for (auto [id, sText] : want)
            EXPECT_TRUE(LabelBecomes(w, id, sText));
        EXPECT_FALSE(Page(w).FindWindow(1108)->IsEnabled());
        for (int id : {1118, 1119, 1120, 1121, 1228, 1229})
            EXPECT_EQ(Page(w).FindWindow(id), nullptr) << id;
        EXPECT_TRUE(
            InfoBecomes(w, "Full Factorial Design: 9 New Samples (8 Experiments, 1 Reference Sample), in "
                           "random order; the extended table holds 19 Samples. Finish creates the table."));
        PressFinish(w, bRoad);
    });
    AdviceAnswer advice;
    EXPECT_TRUE(RunNewDesign(*frame, advice));
    EXPECT_TRUE(mode.bDone);
    EXPECT_TRUE(bRoad);
    // The first design's tab is still open, so waiting for just any active document would end at
    // once with the old table. The comparison with doc makes it wait for the new one.
    ASSERT_TRUE(WaitFor("the extended table's tab in front", [&] {
        CStdEditorDoc* front = frame->GetActiveEditorDoc();
        return front && front != doc;
    }));
    CStdEditorDoc* ext = frame->GetActiveEditorDoc();
    auto* design = dynamic_cast<CRawDesignData*>(ext->GetRawData());
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(design->GetNumSam(), 19);
    SaveScreenshot("design-build-6-extended-tab");
    // The extended table is not saved; clearing the flag leaves no change pending when the
    // document is closed.
    ext->SetModifiedFlag(false);
}

// Dropping one variable from the half fraction keeps the runs at the level chosen for it, 4 of the
// 8. The full factorial of the remaining 3 variables needs 2^3 = 8, so 4 cube samples are kept and
// the others are new.
TEST_F(ExistingDesignUiTest, ExtendAFractionToAFullFactorialWithoutOneVariable)
{
    DialogWatchdog watchdog(60000);
    TempDir dir;
    const std::string path = SaveFraction(dir);
    bool bRoad = false, bAsked = false;
    std::string sTotal, sNew;
    BuildMode mode("Extend Existing Design", "design-extfull-1-method");
    ModalAnswer road("Design Wizard - Select Existing Design", [&](wxDialog& w) {
        PumpEvents();
        TypeExistingFile(w, path);
        ASSERT_TRUE(NextTo(w, "Design Wizard - Extend a Fractional Factorial Design"));
        ASSERT_TRUE(ChooseOption(w, "Extend to Full Factorial Design"));
        ASSERT_TRUE(NextTo(w, "Design Wizard - Define Design Variables"));
        EXPECT_TRUE(LabelBecomes(
            w, 1235,
            "The existing process variables are listed herafter. Click New to enter a new variable. Click "
            "Properties to modify an existing variable."));
        EXPECT_EQ(FindByLabel(Page(w), "New..."), nullptr);
        SaveScreenshot("design-extfull-2-variables");
        // Rows count from 0, so this selects the last of the 4 variables, the one the Delete
        // button then acts on.
        ASSERT_TRUE(ClickRow(Page(w), 1061, 3));
        // This answer is nested in the wizard's own and must exist before Delete is clicked,
        // because the dialog opens modally on top of the wizard and nothing else would close it.
        ModalAnswer del("Delete Design Variable", [&](wxDialog& d) {
            PumpEvents();
            SaveScreenshot("design-extfull-3-delete-dialog");
            auto* list = dynamic_cast<CExtListBox*>(d.FindWindow(1074));
            ASSERT_NE(list, nullptr);
            // One entry for each of the two levels, the first preselected, so OK without a further
            // choice keeps that level. An entry holds its number and the level's value with a bar
            // between them.
            EXPECT_EQ(list->GetCount(), 2);
            EXPECT_EQ(list->GetSelection(), 0);
            EXPECT_EQ(list->GetString(1), "2|20.0000");
            // Handed to NewDesignTab along with the other flags, so a wizard that reached Finish
            // without ever asking for the level does not count as a complete walk.
            bAsked = true;
            Click(*d.FindWindow(wxID_OK));
        });
        ASSERT_TRUE(ClickLabel(Page(w), "Delete"));
        ASSERT_TRUE(PumpUntil([&] { return del.Done(); }));
        EXPECT_TRUE(WaitFor("Undelete", [&] { return FindByLabel(Page(w), "Undelete") != nullptr; }));
        // Existing centre samples cannot remain centre samples once only one level of the deleted
        // variable is kept; they stay in the table as reference samples, which is why the count at
        // the end treats them as existing.
        EXPECT_TRUE(WaitFor("the conversion of the centre samples in the Information pane", [&] {
            return InfoText(w).find("Existing center samples will be converted to reference samples.") !=
                   std::string::npos;
        })) << InfoText(w);
        SaveScreenshot("design-extfull-4-deleted");
        ASSERT_TRUE(NextThrough(
            w, {"Design Wizard - Define Non-design Variables", "Design Wizard - Design Details"}));
        PumpEvents();
        // Only an extension that adds samples takes new replicates.
        EXPECT_FALSE(Page(w).FindWindow(1096)->IsEnabled());
        SaveScreenshot("design-extfull-4b-details");
        ASSERT_TRUE(NextThrough(w, {"Design Wizard - Randomization Details (General)",
                                    "Design Wizard - Randomization Details (Extended Design)",
                                    "Design Wizard - Last Checks"}));
        EXPECT_TRUE(SummaryShown(w));
        SaveScreenshot("design-extfull-5-last-checks");
        sTotal = Label(Page(w), 1144);
        sNew = Label(Page(w), 1117);
        PressFinish(w, bRoad);
    });
    MadeDesign tab;
    ASSERT_TRUE(NewDesignTab(*frame, {&mode.bDone, &bAsked, &bRoad},
                             "You have just created a Full Factorial design.", tab));
    EXPECT_EQ(tab.design->GetNumDesignVar(), 3);
    EXPECT_EQ(tab.design->GetNumCubeSam(), 8);
    // Last Checks counted the samples of the table made.
    EXPECT_EQ(sTotal, std::to_string(tab.design->GetNumSam()));
    // Of the file's 10 samples, the 4 cube samples at the other level drop out. The 6 that stay
    // are subtracted here, not 10 as in the composite test.
    EXPECT_EQ(sNew, std::to_string(tab.design->GetNumSam() - 6)) << "4 cube and 2 former centre samples kept";
    tab.LeaveUnsaved("design-extfull-6-editor-tab");
}

} // namespace
} // namespace test
