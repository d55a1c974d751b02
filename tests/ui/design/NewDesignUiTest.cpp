// File > New Design walked as a person does: through the menu bar, the build-mode sheet, the
// design type, three variables added in their dialog, the pages up to "Last Checks" and Finish,
// with a picture of every step; the new editor tab holds the design and the advice shows once.

#include "../shell/ShellFixture.h"

#include "WizardWalk.h"
#include "datatable/RawDesignData.h"
#include "editing/StdEditorDoc.h"
#include "matrix/Matrix.h"
#include "support/ui/UserWalk.h"
#include "ui/controls/ExtControls.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/wizard.h>

namespace test {
namespace {

using NewDesignUiTest = ShellFixture;

// Walks the New Design wizard page by page for several kinds of design and reads the finished
// table back from the editor tab. The sheets are modal, so each test sets up its handlers by title
// before it chooses the menu command, and the walk runs inside the handler of the design type
// sheet. A flag passed to PressFinish tells the test body that the walk reached its end, since a
// failed assertion in a handler leaves only that handler. Pages update through events, so checks
// after an input wait for the expected text instead of reading it once. Two tests cancel the
// wizard and make no table.
TEST_F(NewDesignUiTest, FullFactorialOfThreeVariablesFromTheMenuBar)
{
    DialogWatchdog watchdog(60000);
    bool bFirst = false, bRoad = false;
    ModalAnswer howToBuild("Design Wizard - Select Method to Use", [&](wxDialog& w) {
        SaveScreenshot("design-wizard-1-method");
        // The method page is the first one, so there is nowhere to go back to.
        EXPECT_FALSE(w.FindWindow(wxID_BACKWARD)->IsEnabled());
        auto* scratch = dynamic_cast<wxRadioButton*>(FindByLabel(Page(w), "From Scratch"));
        ASSERT_NE(scratch, nullptr);
        EXPECT_TRUE(scratch->GetValue());
        // Reached only when the radio button was found; otherwise the handler ends before the
        // click and the sheet is not passed on.
        bFirst = true;
        Click(*w.FindWindow(wxID_FORWARD));
    });
    ModalAnswer road("Design Wizard - Select Design Type", [&](wxDialog& w) {
        ASSERT_TRUE(ChooseThenNext(w, "Full Factorial", "Design Wizard - Define Design Variables",
                                   "design-wizard-2-type"));
        // The callback runs once for each new variable with its index from 0. The first and third
        // keep the offered name, the second is renamed.
        ASSERT_TRUE(AddVariables(w, 3, "Add Design Variable", [&](wxDialog& d, int i) {
            if (i == 0)
                SaveScreenshot("design-wizard-3-add-variable");
            if (i == 1) {
                // A name typed and Return, as a user ends a small dialog.
                wxWindow* name = FieldAfterLabel(d, "Name:");
                ASSERT_NE(name, nullptr);
                ASSERT_TRUE(TypeInto(*name, "Temp"));
                // Return closes the dialog through its default button, and the early return keeps
                // the OK click below from reaching a dialog that is already closing.
                wxUIActionSimulator().Char(WXK_RETURN);
                return;
            }
            Click(*d.FindWindow(wxID_OK));
        }));
        SaveScreenshot("design-wizard-4-variables");
        ASSERT_TRUE(NextTo(w, "Design Wizard - Define Non-design Variables"));
        // A response with the name the dialog offers.
        std::string sOffered;
        // The offered name is copied before OK is clicked, while the dialog's text field still
        // exists. Only direct children of the dialog are searched.
        ASSERT_TRUE(AddVariables(w, 1, "Add Non-design Variable", [&](wxDialog& d, int) {
            for (wxWindow* c : d.GetChildren())
                if (auto* t = dynamic_cast<wxTextCtrl*>(c))
                    sOffered = t->GetValue().utf8_string();
            Click(*d.FindWindow(wxID_OK));
        }));
        EXPECT_EQ(sOffered, "Response 1");
        SaveScreenshot("design-wizard-5-responses");
        ASSERT_TRUE(NextTo(w, "Design Wizard - Design Details"));
        // The Information pane sums up the page's choices as they are typed.
        EXPECT_TRUE(InfoBecomes(w, "1 Replicate, 2 Center Samples, 0 Reference Samples"));
        // Three and back to one shows the pane changing between plural and singular. Ending at 1
        // matters: the last page expects 8 x 1 + 2 = 10 experiments.
        ASSERT_TRUE(TypeInto(*Page(w).FindWindow(1096), "3"));
        EXPECT_TRUE(InfoBecomes(w, "3 Replicates, 2 Center Samples, 0 Reference Samples"));
        ASSERT_TRUE(TypeInto(*Page(w).FindWindow(1096), "1"));
        EXPECT_TRUE(InfoBecomes(w, "1 Replicate, 2 Center Samples, 0 Reference Samples"));
        // A reference point's name shows in its line once the user leaves the name's edit.
        auto* refs = dynamic_cast<CExtListBox*>(Page(w).FindWindow(1100));
        ASSERT_NE(refs, nullptr);
        const auto firstRef = [&](size_t n) {
            return refs->GetCount() > 0 ? refs->GetString(0).substr(0, n) : std::string("<no line>");
        };
        // This button adds a reference point, and its line appears with a provisional name.
        ASSERT_TRUE(Click(*Page(w).FindWindow(1102)));
        ASSERT_TRUE(Becomes(
            "the reference points' lines", [&] { return refs->GetCount(); }, 1));
        // "<New Ref 1" is ten characters long, hence the 10; the rest of the line is left out of
        // the comparison.
        EXPECT_EQ(firstRef(10), "<New Ref 1");
        ASSERT_TRUE(TypeInto(*Page(w).FindWindow(1025), "StdBatch"));
        // Clicking another control takes the focus out of the name's edit, which is what makes the
        // list take over the typed text.
        ASSERT_TRUE(Click(*Page(w).FindWindow(1101)));
        // Nine characters cover "StdBatch" and the bar after it, so the check also proves that the
        // name ends there.
        EXPECT_TRUE(Becomes(
            "the reference point's line", [&] { return firstRef(9); }, "StdBatch|"));
        EXPECT_TRUE(InfoBecomes(w, "1 Replicate, 2 Center Samples, 1 Reference Sample"));
        // The reference point is taken out again, so that the later pages count 0 reference
        // samples and the table has exactly 10 rows.
        ASSERT_TRUE(Click(*Page(w).FindWindow(1048)));
        EXPECT_TRUE(Becomes(
            "the reference points' lines", [&] { return refs->GetCount(); }, 0));
        EXPECT_TRUE(InfoBecomes(w, "1 Replicate, 2 Center Samples, 0 Reference Samples"));
        SaveScreenshot("design-wizard-6-details");
        ASSERT_TRUE(NextTo(w, "Design Wizard - Randomization Details (General)"));
        EXPECT_TRUE(InfoBecomes(w, "Randomized over all experiments"));
        SaveScreenshot("design-wizard-7-randomization");
        ASSERT_TRUE(NextTo(w, "Design Wizard - Last Checks"));
        // 2^3 = 8 cube runs in one replicate plus 2 centre samples make the 10.
        EXPECT_TRUE(InfoBecomes(w,
                                "Full Factorial Design: 10 Samples (10 Experiments, 0 Reference Samples), in "
                                "random order. Finish creates the table."));
        SaveScreenshot("design-wizard-8-last-checks");
        // The wizard keeps one forward button and changes its label on the last page. The
        // ampersand marks the keyboard shortcut and is part of the label.
        EXPECT_EQ(std::string(w.FindWindow(wxID_FORWARD)->GetLabel().utf8_str()), "&Finish");
        // The page's two counts are checked apart: 8 cube experiments here and 2 centre samples
        // below, together the 10 of the summary.
        EXPECT_TRUE(LabelBecomes(w, 1107, "8"));
        EXPECT_TRUE(LabelBecomes(w, 1111, "2"));
        PressFinish(w, bRoad);
    });
    // The advice appears after Finish, so its handler is in place before the command is run.
    AdviceAnswer advice("design-wizard-9-advice");
    EXPECT_TRUE(RunNewDesign(*frame, advice));
    EXPECT_TRUE(bFirst);
    EXPECT_TRUE(bRoad);
    EXPECT_TRUE(advice.bShown);
    EXPECT_EQ(advice.sText,
              "You have just created a Full Factorial design. For this kind of design the recommended "
              "analyses to perform are Statistics, then Analysis of Effects.");
    CStdEditorDoc* doc = nullptr;
    CRawDesignData* design = nullptr;
    // Both pointers are filled by reference. The fatal assertion stops the test before the reads
    // below could use a null one.
    ASSERT_TRUE(FrontDesign(*frame, doc, design));
    EXPECT_EQ(design->GetNumSam(), 10);
    EXPECT_EQ(design->GetNumCubeSam(), 8);
    EXPECT_EQ(design->GetNumCenterSam(), 2);
    // The response is the table's fourth variable, under its name.
    ASSERT_EQ(design->GetNumVar(), 4);
    // Column names count from 0 with the three design variables first: index 1 is the variable
    // renamed in its dialog, index 3 the response.
    EXPECT_EQ(design->GetRawDataMatrix()->GetColNames()[1]->GetName(), "Temp");
    EXPECT_EQ(design->GetRawDataMatrix()->GetColNames()[3]->GetName(), "Response 1");
    SaveScreenshot("design-wizard-10-editor-tab");
    // The new table is not saved: the tab closes without the save question.
    doc->SetModifiedFlag(false);

    // File > Duplicate > As Modified Design: the open design's variables, Back off, and Finish
    // makes a second table without a file name.
    bool bModify = false;
    // This walk starts at the variables page: duplicating skips the method and design type sheets,
    // which is why Back is off here.
    ModalAnswer modify("Design Wizard - Define Design Variables", [&](wxDialog& w) {
        PumpEvents();
        SaveScreenshot("design-wizard-11-modify-variables");
        EXPECT_FALSE(w.FindWindow(wxID_BACKWARD)->IsEnabled());
        EXPECT_NE(FindByLabel(Page(w), "New..."), nullptr);
        // No variable is touched on the way, so the copy must come out with the same 8 cube runs.
        ASSERT_TRUE(NextThrough(
            w, {"Design Wizard - Define Non-design Variables", "Design Wizard - Design Details",
                "Design Wizard - Randomization Details (General)", "Design Wizard - Last Checks"}));
        PumpEvents();
        SaveScreenshot("design-wizard-12-modify-last-checks");
        EXPECT_TRUE(LabelBecomes(w, 1107, "8"));
        PressFinish(w, bModify);
    });
    EXPECT_TRUE(ChooseMenu(*frame, {"File", "Duplicate", "As Modified Design..."}));
    // The handler being done is not enough, as the new tab may open a little later. The wait also
    // ends only when the active document is another one than the original.
    PumpUntil([&] { return modify.Done() && frame->GetActiveEditorDoc() != doc; });
    EXPECT_TRUE(bModify);
    CStdEditorDoc* copy = frame->GetActiveEditorDoc();
    ASSERT_NE(copy, nullptr);
    // Without this check a wait that ran out would leave the original in front, and the checks
    // below would pass on the wrong table.
    ASSERT_NE(copy, doc);
    auto* modified = dynamic_cast<CRawDesignData*>(copy->GetRawData());
    ASSERT_NE(modified, nullptr);
    EXPECT_EQ(modified->GetNumCubeSam(), 8);
    EXPECT_EQ(modified->GetNumDesignVar(), 3);
    EXPECT_EQ(modified->GetFileName(), "");
    SaveScreenshot("design-wizard-13-modified-tab");
    // The copy is a second unsaved document with a flag of its own; clearing the first one's flag
    // does not cover it.
    copy->SetModifiedFlag(false);
}

// The centre and star points of a central composite variable follow its bounds as they are
// accepted, also when the focus goes from one bound to the other.
TEST_F(NewDesignUiTest, CentralCompositeStarPointsFollowTheTypedBounds)
{
    DialogWatchdog watchdog(60000);
    bool bChecked = false;
    ModalAnswer howToBuild("Design Wizard - Select Method to Use",
                           [&](wxDialog& w) { Click(*w.FindWindow(wxID_FORWARD)); });
    ModalAnswer road("Design Wizard - Select Design Type", [&](wxDialog& w) {
        // Choosing the type and pressing Next are one step here; the title given is that of the
        // page which must follow.
        ASSERT_TRUE(ChooseThenNext(w, "Central Composite", "Design Wizard - Define Design Variables",
                                   "design-wizard-ccd-type"));
        ASSERT_TRUE(AddVariables(w, 1, "Add Design Variable", [&](wxDialog& d, int) {
            d.Raise(); // the display has no window manager to give the dialog the keyboard
            // Simulated keys go to the window that has the focus, so typing waits until the focus
            // lies somewhere inside this dialog.
            ASSERT_TRUE(PumpUntil([&] {
                wxWindow* f = wxWindow::FindFocus();
                return f && wxGetTopLevelParent(f) == &d;
            }));
            ASSERT_TRUE(TypeInto(*d.FindWindow(1081), "10"));
            // Typing here moves the focus off the first bound, which is accepted by that move.
            ASSERT_TRUE(TypeInto(*d.FindWindow(1082), "30"));
            // Going back to the first bound makes the second one accepted too. The centre is then
            // (10 + 30) / 2 = 20.
            ASSERT_TRUE(Click(*d.FindWindow(1081)));
            EXPECT_TRUE(Becomes(
                "the centre point", [&] { return Label(d, 1088); }, "20.00"));
            // Only a change away from this text is asked for, not a particular star value.
            EXPECT_NE(Label(d, 1089), "0.66");
            SaveScreenshot("design-wizard-ccd-variable");
            // Set before the dialog is cancelled, so the body knows that the checks were reached.
            bChecked = true;
            Click(*d.FindWindow(wxID_CANCEL));
        }));
        // Ends the wizard without a design, so this test has no table to look at and no flag to
        // clear.
        w.EndModal(wxID_CANCEL);
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "New Design..."}));
    PumpUntil([&] { return road.Done(); });
    EXPECT_TRUE(bChecked);
}

TEST_F(NewDesignUiTest, BackFromTheDesignTypeReturnsToTheMethodPage)
{
    // The design type is the first page of the wizard's second sheet: its Back goes to the sheet
    // before it (and raises no toolkit assertion on the way).
    DialogWatchdog watchdog(60000);
    int nMethod = 0;
    // Declared outside the handlers because it is made inside one of them and must outlive it
    // until the wait at the end.
    std::unique_ptr<ModalAnswer> again;
    ModalAnswer method("Design Wizard - Select Method to Use", [&](wxDialog& w) {
        ++nMethod;
        Click(*w.FindWindow(wxID_FORWARD));
    });
    ModalAnswer type("Design Wizard - Select Design Type", [&](wxDialog& w) {
        wxWindow* back = w.FindWindow(wxID_BACKWARD);
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->IsEnabled());
        // The method page is expected twice under one title. The second handler is made only now,
        // after the first showing has been answered and before Back is clicked, so the two cannot
        // be mixed up.
        again = std::make_unique<ModalAnswer>("Design Wizard - Select Method to Use", [&](wxDialog& m) {
            ++nMethod;
            EXPECT_NE(FindByLabel(Page(m), "From Scratch"), nullptr);
            // The second time the sheet is cancelled, which ends the walk; pressing Next again
            // would lead back to the design type.
            m.EndModal(wxID_CANCEL);
        });
        Click(*back);
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "New Design..."}));
    // The pointer is empty until the design type page has been shown, so it is tested before
    // Done() is asked.
    PumpUntil([&] { return again && again->Done(); });
    // Once on the way in and once after Back. A Back that closed the wizard would leave the count
    // at 1.
    EXPECT_EQ(nMethod, 2);
    EXPECT_EQ(frame->GetActiveEditorDoc(), nullptr);
}

TEST_F(NewDesignUiTest, FractionalFactorialOfFiveVariablesPicksItsFraction)
{
    DialogWatchdog watchdog(60000);
    bool bFraction = false;
    // Answers the method sheet, which this test only passes through.
    BuildMode howToBuild;
    ModalAnswer road("Design Wizard - Select Design Type", [&](wxDialog& w) {
        ASSERT_TRUE(ChooseThenNext(w, "Fractional Factorial", "Design Wizard - Define Design Variables"));
        ASSERT_TRUE(AddVariables(w, 5));
        SaveScreenshot("design-wizard-frac-1-variables");
        // A fractional factorial has a page of its own for the fraction, between the responses and
        // the design details.
        ASSERT_TRUE(
            NextThrough(w, {"Design Wizard - Define Non-design Variables", "Design Wizard - Design Type"}));
        auto* conf = static_cast<wxTextCtrl*>(Page(w).FindWindow(1041));
        auto* exp = static_cast<wxTextCtrl*>(Page(w).FindWindow(1031));
        // The two casts are unchecked, so this assertion guards the reads through both pointers
        // below.
        ASSERT_TRUE(conf && exp);
        // Five variables: resolution III in 8 runs first, V in 16, no full factorial.
        EXPECT_TRUE(WaitFor("the first confounding line", [&] { return conf->GetValue().StartsWith("1: "); }))
            << conf->GetValue();
        // Five variables at two levels would take 32 runs; a quarter of them, 2^(5-2), is 8.
        EXPECT_TRUE(Becomes(
            "the experiments", [&] { return exp->GetValue(); }, "8"));
        // The resolution III fraction is preselected. Which of the other options are enabled
        // depends on the number of variables.
        EXPECT_TRUE(static_cast<wxRadioButton*>(Page(w).FindWindow(1038))->GetValue());
        EXPECT_FALSE(Page(w).FindWindow(1039)->IsEnabled());
        EXPECT_TRUE(Page(w).FindWindow(1040)->IsEnabled());
        EXPECT_FALSE(Page(w).FindWindow(1037)->IsEnabled());
        EXPECT_FALSE(Page(w).FindWindow(1033)->IsEnabled());
        EXPECT_TRUE(static_cast<wxTextCtrl*>(Page(w).FindWindow(1010))->GetValue().StartsWith("Generators:"));
        SaveScreenshot("design-wizard-frac-2-fraction-III");
        ASSERT_TRUE(ChooseOption(w, "Fractional Factorial Resolution V"));
        // Resolution V takes half of the full factorial, 2^(5-1) = 16 runs.
        EXPECT_TRUE(Becomes(
            "the experiments", [&] { return exp->GetValue(); }, "16"));
        EXPECT_TRUE(WaitFor("the first confounding line", [&] { return conf->GetValue().StartsWith("1: "); }))
            << conf->GetValue();
        // The fifth variable is set to the product of the other four. The defining word ABCDE then
        // has five letters, which is what resolution V means.
        EXPECT_TRUE(WaitFor("E=ABCD in the Information pane", [&] {
            return InfoText(w).find("E=ABCD") != std::string::npos;
        })) << InfoText(w);
        SaveScreenshot("design-wizard-frac-3-fraction-V");
        ASSERT_TRUE(NextThrough(w, {"Design Wizard - Design Details",
                                    "Design Wizard - Randomization Details (General)",
                                    "Design Wizard - Last Checks"}));
        EXPECT_TRUE(SummaryShown(w));
        EXPECT_TRUE(LabelBecomes(w, 1107, "16"));
        SaveScreenshot("design-wizard-frac-4-last-checks");
        PressFinish(w, bFraction);
    });
    MadeDesign tab;
    // The list holds the flags of the walk and the text is the advice expected for this kind of
    // design; the new tab is handed back in the last argument.
    ASSERT_TRUE(
        NewDesignTab(*frame, {&bFraction}, "You have just created a Fractional Factorial design.", tab));
    EXPECT_EQ(tab.design->GetNumCubeSam(), 16);
    // The walk never sets a number of centre samples, so the total is checked against the design's
    // own count and not against a fixed one.
    EXPECT_EQ(tab.design->GetNumSam(), 16 + tab.design->GetNumCenterSam());
    tab.LeaveUnsaved("design-wizard-frac-5-editor-tab");
}

TEST_F(NewDesignUiTest, SimplexLatticeMixtureOfThreeComponentsFromTheMenuBar)
{
    DialogWatchdog watchdog(90000);
    bool bRoad = false;
    BuildMode howToBuild;
    ModalAnswer road("Design Wizard - Select Design Type", [&](wxDialog& w) {
        // Choosing a mixture changes the road: the next page defines mixture variables, and
        // process variables get a page of their own after it.
        ASSERT_TRUE(ChooseThenNext(w, "Mixture Design", "Design Wizard - Define Mixture Variables",
                                   "design-wizard-mix-1-type"));
        ASSERT_TRUE(AddVariables(w, 3, "Add Design Variable", [&](wxDialog& d, int i) {
            if (i == 0)
                SaveScreenshot("design-wizard-mix-2-add-component");
            Click(*d.FindWindow(wxID_OK));
        }));
        SaveScreenshot("design-wizard-mix-3-components");
        // The text is searched for anywhere in the pane, since only this word matters here.
        EXPECT_TRUE(WaitFor("(Simplex) in the Information pane", [&] {
            return InfoText(w).find("(Simplex)") != std::string::npos;
        })) << InfoText(w);
        ASSERT_TRUE(NextTo(w, "Design Wizard - Define Process Variables"));
        SaveScreenshot("design-wizard-mix-4-process");
        ASSERT_TRUE(
            NextThrough(w, {"Design Wizard - Define Non-design Variables", "Design Wizard - Define Model"}));
        // rfind from position 0 tests for a beginning: the pane must start with this sentence, and
        // whatever follows it is left open.
        EXPECT_TRUE(WaitFor("the model in the Information pane", [&] {
            return InfoText(w).rfind(
                       "The model: the main effects of 3 Variables, 0 Interactions, 0 Squares.\n", 0) == 0;
        })) << InfoText(w);
        SaveScreenshot("design-wizard-mix-5-model");
        // Three components alone: only the mixture class can be chosen.
        EXPECT_TRUE(Page(w).FindWindow(1207)->IsEnabled());
        EXPECT_FALSE(Page(w).FindWindow(1208)->IsEnabled());
        ASSERT_TRUE(NextTo(w, "Design Wizard - Define Design Purpose"));
        // A linear model: screening is chosen; the user asks for uniform coverage instead.
        EXPECT_TRUE(static_cast<wxRadioButton*>(Page(w).FindWindow(1213))->GetValue());
        ASSERT_TRUE(ChooseOption(
            w, "Generate different samples covering the mixture region uniformly (e.g.calibration)"));
        EXPECT_TRUE(WaitFor("the uniform coverage in the Information pane", [&] {
            return InfoText(w).rfind("Uniform coverage: a simplex-lattice design", 0) == 0;
        })) << InfoText(w);
        SaveScreenshot("design-wizard-mix-6-purpose");
        ASSERT_TRUE(NextTo(w, "Design Wizard - Design Type (Mixture)"));
        auto* points = static_cast<wxTextCtrl*>(Page(w).FindWindow(1205));
        auto* degree = static_cast<wxTextCtrl*>(Page(w).FindWindow(1206));
        ASSERT_TRUE(points && degree);
        EXPECT_TRUE(static_cast<wxRadioButton*>(Page(w).FindWindow(1217))->GetValue());
        // A simplex lattice of degree m for 3 components has (m + 1)(m + 2) / 2 points, so degree
        // 5 gives 6 x 7 / 2 = 21.
        EXPECT_TRUE(Becomes(
            "the degree", [&] { return degree->GetValue(); }, "5"));
        EXPECT_TRUE(Becomes(
            "the mixture points", [&] { return points->GetValue(); }, "21"));
        EXPECT_FALSE(Page(w).FindWindow(1219)->IsEnabled());
        // The count is not typed but follows from the degree: 3 x 4 / 2 = 6 points, the three pure
        // components and the three half-and-half blends.
        TypeInto(*degree, "2");
        EXPECT_TRUE(Becomes(
            "the mixture points", [&] { return points->GetValue(); }, "6"));
        // The recommendation keeps naming degree 5 after the user has chosen 2, so the pane tells
        // both the choice and the way back.
        EXPECT_TRUE(InfoBecomes(w,
                                "Simplex-Lattice Design of degree 2: 6 Mixture Points.\nRecommended for the "
                                "purpose: Lattice design of degree 5; Reset goes back to it."));
        SaveScreenshot("design-wizard-mix-7-lattice");
        ASSERT_TRUE(NextThrough(w, {"Design Wizard - Design Details",
                                    "Design Wizard - Randomization Details (General)",
                                    "Design Wizard - Last Checks"}));
        // The design is built when the page first shows.
        EXPECT_TRUE(SummaryShown(w));
        EXPECT_TRUE(LabelBecomes(w, 1106, "Main Experiments:"));
        // The main experiments are the 6 lattice points of degree 2.
        EXPECT_TRUE(LabelBecomes(w, 1107, "6"));
        EXPECT_TRUE(LabelBecomes(w, 1229, "3"));
        SaveScreenshot("design-wizard-mix-8-last-checks");
        PressFinish(w, bRoad);
    });
    MadeDesign tab;
    ASSERT_TRUE(NewDesignTab(*frame, {&bRoad}, "You have just created a Lattice design.", tab));
    EXPECT_EQ(tab.design->GetNumDesignVar(), 3);
    // A lower bound, because the table may hold other samples besides the 6 lattice points.
    EXPECT_GE(tab.design->GetNumSam(), 6);
    tab.LeaveUnsaved("design-wizard-mix-9-editor-tab");
}

TEST_F(NewDesignUiTest, DOptimalOfThreeVariablesGeneratesItsPoints)
{
    DialogWatchdog watchdog(120000);
    bool bRoad = false;
    BuildMode howToBuild;
    ModalAnswer road("Design Wizard - Select Design Type", [&](wxDialog& w) {
        // For this type the design variables are defined on the process variables page.
        ASSERT_TRUE(ChooseThenNext(w, "D-Optimal Non-mixture", "Design Wizard - Define Process Variables",
                                   "design-wizard-dopt-1-type"));
        ASSERT_TRUE(AddVariables(w, 3));
        SaveScreenshot("design-wizard-dopt-2-variables");
        EXPECT_TRUE(FindByLabel(Page(w), "Multi-linear Constraints") != nullptr);
        ASSERT_TRUE(
            NextThrough(w, {"Design Wizard - Define Non-design Variables", "Design Wizard - Define Model"}));
        PumpEvents();
        SaveScreenshot("design-wizard-dopt-3-model");
        // The reverse of the mixture walk: with process variables alone the first model class is
        // off and the second one is on.
        EXPECT_FALSE(Page(w).FindWindow(1207)->IsEnabled());
        EXPECT_TRUE(Page(w).FindWindow(1208)->IsEnabled());
        ASSERT_TRUE(NextThrough(w, {"Design Wizard - Design Details", "Design Wizard - Generate Design"}));
        EXPECT_TRUE(WaitFor("the Generate advice in the Information pane", [&] {
            return InfoText(w).rfind("Enter the number of design points and press Generate", 0) == 0;
        })) << InfoText(w);
        SaveScreenshot("design-wizard-dopt-4-generate");
        // There is nothing to go on with yet; the button is off until a solution has been
        // generated.
        EXPECT_FALSE(w.FindWindow(wxID_FORWARD)->IsEnabled());
        EXPECT_FALSE(Page(w).FindWindow(1240)->IsEnabled());
        wxRadioButton* sol1 = nullptr;
        // Presses Generate and hands back the radio button of the first solution, which the checks
        // below read again after the second run.
        ASSERT_TRUE(GenerateFirst(w, sol1));
        SaveScreenshot("design-wizard-dopt-5-generated");
        EXPECT_NE(std::string(sol1->GetLabel().utf8_str()).find("Design Points, Condition No.:"),
                  std::string::npos);
        // The pane repeats the chosen button's label, so the expected text is built from the label
        // and not from fixed numbers.
        EXPECT_TRUE(WaitFor("the chosen solution in the Information pane", [&] {
            return InfoText(w).rfind("Chosen: " + std::string(sol1->GetLabel().utf8_str()) + ".\n", 0) == 0;
        })) << InfoText(w);
        // Fewer points than the page takes: Generate runs around the page's least, which the field
        // then shows, and the pane names that number and the sizes run around it.
        auto* points = dynamic_cast<wxSpinCtrl*>(Page(w).FindWindow(1222));
        // A spin control, so that the raised number can later be compared as an integer.
        ASSERT_NE(points, nullptr);
        ASSERT_TRUE(TypeInto(*points, "2"));
        ASSERT_TRUE(ClickLabel(Page(w), "Generate"));
        ASSERT_TRUE(WaitFor("the note on the raised number", [&] {
            return InfoText(w).rfind("Generated around ", 0) == 0;
        })) << InfoText(w);
        // Cut at the first line end of either kind, because the scans below read only the first
        // sentence of the pane.
        const std::string note = InfoText(w).substr(0, InfoText(w).find_first_of("\r\n"));
        SaveScreenshot("design-wizard-dopt-5b-raised");
        int nAround = 0, nFrom = 0, nTo = 0;
        // sscanf returns 1 as soon as the number is read, whatever text follows it. The rest of
        // the sentence is therefore looked for separately below.
        ASSERT_EQ(std::sscanf(note.c_str(),
                              "Generated around %d instead of 2, the least number this page takes", &nAround),
                  1)
            << note;
        // The second scan starts at this bracket, so its format begins with the same characters.
        const size_t at = note.find("): the selection ran for ");
        ASSERT_NE(at, std::string::npos) << note;
        ASSERT_EQ(
            std::sscanf(note.c_str() + at, "): the selection ran for %d to %d design points.", &nFrom, &nTo),
            2)
            << note;
        // With 6 as the raised number the run may start at 5 or 6 and must end at 8. The start has
        // two allowed values because it may not be able to go below the least number.
        EXPECT_GE(nFrom, nAround - 1) << note;
        EXPECT_LE(nFrom, nAround) << note;
        EXPECT_EQ(nTo, nAround + 2) << note;
        // The field itself must have changed from the typed 2 to the number named in the note.
        EXPECT_TRUE(Becomes(
            "the number of design points", [&] { return points->GetValue(); }, nAround));
        // The label begins with the number of design points, and atoi stops at the first character
        // that is not a digit. The number must lie among the sizes that were run.
        const int nOffered = std::atoi(sol1->GetLabel().utf8_string().c_str());
        EXPECT_GE(nOffered, nFrom) << sol1->GetLabel();
        EXPECT_LE(nOffered, nTo) << sol1->GetLabel();
        ASSERT_TRUE(NextTo(w, "Design Wizard - Last Checks"));
        EXPECT_TRUE(SummaryShown(w));
        PumpEvents();
        SaveScreenshot("design-wizard-dopt-6-last-checks");
        PressFinish(w, bRoad);
    });
    MadeDesign tab;
    ASSERT_TRUE(NewDesignTab(*frame, {&bRoad}, "You have just created a D-Optimal", tab));
    EXPECT_EQ(tab.design->GetNumDesignVar(), 3);
    EXPECT_GE(tab.design->GetNumSam(), 6);
    tab.LeaveUnsaved("design-wizard-dopt-7-editor-tab");
}

/// Clicks a cell of a constraint grid (row and column from 0; the headings take one row).
void ClickCell(wxWindow& grid, int r, int c)
{
    // The row height is worked out from the font as the grid lays out its rows, and the columns
    // are taken as 80 pixels wide.
    const int h = grid.GetCharHeight() + 8;
    // Aims at the middle of the cell. With a character height of 16 a row is 24 high, so the cell
    // (0, 1) is hit at x = 80 + 40 = 120 and y = 24 + 12 = 36.
    const wxPoint pt = grid.ClientToScreen(wxPoint(c * 80 + 40, (r + 1) * h + h / 2));
    wxUIActionSimulator sim;
    sim.MouseMove(pt);
    // The move is handled before the button goes down, so that the grid sees the pointer over the
    // cell first.
    PumpEvents(5);
    sim.MouseClick();
    PumpEvents(5);
}

/// Types a value into the current cell and presses Enter.
void TypeCell(const std::string& s)
{
    // There is no cell argument: the keys go to the cell that is current, so a cell has to be
    // clicked or reached by Enter beforehand.
    wxUIActionSimulator sim;
    sim.Text(s.c_str());
    PumpEvents(5);
    // Enter accepts the value and moves on, so that values typed one after the other fill a row
    // from left to right.
    sim.Char(WXK_RETURN);
    PumpEvents(10);
}

TEST_F(NewDesignUiTest, DOptimalWithAMultiLinearConstraintTypedInItsGrid)
{
    DialogWatchdog watchdog(120000);
    bool bRoad = false;
    BuildMode howToBuild;
    ModalAnswer road("Design Wizard - Select Design Type", [&](wxDialog& w) {
        ASSERT_TRUE(ChooseThenNext(w, "D-Optimal Non-mixture", "Design Wizard - Define Process Variables"));
        ASSERT_TRUE(AddVariables(w, 2));
        auto* box = dynamic_cast<wxCheckBox*>(FindByLabel(Page(w), "Multi-linear Constraints"));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->IsEnabled());
        Click(*box);
        // The page that follows depends on this box, so the test waits for the tick before it
        // presses Next.
        ASSERT_TRUE(PumpUntil([&] { return box->GetValue(); }));
        SaveScreenshot("design-wizard-constr-1-variables");
        // This page comes up because of the box; without the tick the walk goes straight on to the
        // non-design variables.
        ASSERT_TRUE(NextTo(w, "Design Wizard - Enter Multi-Linear Constraints"));
        PumpEvents();
        // Adds an empty constraint, whose row the grid needs before a cell can be clicked.
        ASSERT_TRUE(ClickLabel(Page(w), "New..."));
        PumpEvents();
        wxWindow* grid = Page(w).FindWindow(1201);
        ASSERT_NE(grid, nullptr);
        // A + B >= 3 over the levels 1 and 2 of both: the region's corner (1, 1) is cut off.
        ClickCell(*grid, 0, 0);
        // Only the first cell was clicked. Enter carries the typing on, so 1, 1 and 3 land in the
        // coefficients of A and B and in the limit.
        TypeCell("1");
        TypeCell("1");
        TypeCell("3");
        SaveScreenshot("design-wizard-constr-2-grid");
        // A refused text beeps and keeps the edit open; Esc leaves the cell as it was.
        ClickCell(*grid, 0, 1);
        // The comma is not taken as a decimal sign, so Enter does not accept this text.
        TypeCell("1,5");
        // The edit is a child window of the grid that exists only while a cell is being edited;
        // finding it shows that the refusal left it open.
        wxTextCtrl* edit = dynamic_cast<wxTextCtrl*>(grid->FindWindow(1000));
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(Becomes(
            "the cell's edit", [&] { return edit->GetValue(); }, "1,5"));
        SaveScreenshot("design-wizard-constr-3-refused");
        wxUIActionSimulator().Char(WXK_ESCAPE);
        // The child window disappearing is the sign that Esc has ended the edit.
        EXPECT_TRUE(PumpUntil([&] { return grid->FindWindow(1000) == nullptr; }));
        auto* info = static_cast<wxTextCtrl*>(Page(w).FindWindow(1010));
        // The coefficient of B is still the 1 typed first, so nothing of the refused text got into
        // the constraint.
        EXPECT_TRUE(PumpUntil([&] { return info->GetValue().Contains("1 * A + 1 * B >= 3"); }))
            << info->GetValue();
        SaveScreenshot("design-wizard-constr-4-committed");
        ASSERT_TRUE(
            NextThrough(w, {"Design Wizard - Define Non-design Variables", "Design Wizard - Define Model",
                            "Design Wizard - Design Details", "Design Wizard - Generate Design"}));
        wxRadioButton* sol1 = nullptr;
        ASSERT_TRUE(GenerateFirst(w, sol1));
        SaveScreenshot("design-wizard-constr-5-generated");
        ASSERT_TRUE(NextTo(w, "Design Wizard - Last Checks"));
        EXPECT_TRUE(SummaryShown(w));
        PressFinish(w, bRoad);
    });
    MadeDesign tab;
    ASSERT_TRUE(NewDesignTab(*frame, {&bRoad}, "", tab));
    // No run lies below the constraint.
    const CMatrix* m = tab.design->GetRawDataMatrix();
    ASSERT_NE(m, nullptr);
    // The matrix has start indices of its own, so reads are offset by them. The first two columns
    // are A and B.
    const int32_t c0 = m->GetStartCol(), r0 = m->GetStartRow(), p0 = m->GetStartPln();
    // A run such as (1, 2) lies exactly on the limit with a sum of 3, and the small tolerance
    // keeps float rounding from failing it. The cut corner (1, 1) with a sum of 2 still fails
    // clearly.
    for (int32_t s = 0; s < tab.design->GetNumSam(); ++s)
        EXPECT_GE(m->GetValue(c0, r0 + s, p0) + m->GetValue(c0 + 1, r0 + s, p0), 3.0f - 1e-4f)
            << "sample " << s;
    tab.LeaveUnsaved("design-wizard-constr-6-editor-tab");
}

TEST_F(NewDesignUiTest, MixtureWithAProcessVariableCombinesEveryLevel)
{
    DialogWatchdog watchdog(120000);
    bool bRoad = false;
    BuildMode howToBuild;
    ModalAnswer road("Design Wizard - Select Design Type", [&](wxDialog& w) {
        ASSERT_TRUE(ChooseThenNext(w, "Mixture Design", "Design Wizard - Define Mixture Variables"));
        ASSERT_TRUE(AddVariables(w, 3));
        ASSERT_TRUE(NextTo(w, "Design Wizard - Define Process Variables"));
        // One process variable beside the three mixture components makes the combination page
        // possible later in the walk.
        ASSERT_TRUE(AddVariables(w, 1));
        SaveScreenshot("design-wizard-mixproc-1-process");
        ASSERT_TRUE(
            NextThrough(w, {"Design Wizard - Define Non-design Variables", "Design Wizard - Define Model",
                            "Design Wizard - Define Design Purpose"}));
        ASSERT_TRUE(ChooseOption(
            w, "Generate different samples covering the mixture region uniformly (e.g.calibration)"));
        ASSERT_TRUE(NextTo(w, "Design Wizard - Design Type (Mixture)"));
        auto* degree = static_cast<wxTextCtrl*>(Page(w).FindWindow(1206));
        auto* points = static_cast<wxTextCtrl*>(Page(w).FindWindow(1205));
        TypeInto(*degree, "2");
        // Fatal, unlike most checks of a page's text, because the count of the combination below
        // rests on these 6 points.
        ASSERT_TRUE(PumpUntil([&] { return points->GetValue() == "6"; }));
        ASSERT_TRUE(NextThrough(w, {"Design Wizard - Design Details", "Design Wizard - Generate Design"}));
        PumpEvents();
        auto* count = static_cast<wxTextCtrl*>(Page(w).FindWindow(1244));
        ASSERT_NE(count, nullptr);
        // Every one of the 6 mixture points at both levels of the process variable: 6 x 2 = 12.
        EXPECT_TRUE(Becomes(
            "the combination's count", [&] { return count->GetValue(); }, "12"));
        ASSERT_TRUE(ChooseOption(w, "Full Factorial Combination:"));
        // A full combination needs no search for points, so Next is open without a press of
        // Generate, unlike in the D-optimal walk.
        EXPECT_TRUE(PumpUntil([&] { return w.FindWindow(wxID_FORWARD)->IsEnabled(); }));
        EXPECT_FALSE(Page(w).FindWindow(1224)->IsEnabled());
        EXPECT_TRUE(
            InfoBecomes(w, "Full factorial combination: every mixture point with every level combination "
                           "of the process variables, 12 Design Points."));
        SaveScreenshot("design-wizard-mixproc-2-combination");
        ASSERT_TRUE(NextThrough(
            w, {"Design Wizard - Randomization Details (General)", "Design Wizard - Last Checks"}));
        EXPECT_TRUE(SummaryShown(w));
        PumpEvents();
        SaveScreenshot("design-wizard-mixproc-3-last-checks");
        PressFinish(w, bRoad);
    });
    MadeDesign tab;
    ASSERT_TRUE(NewDesignTab(*frame, {&bRoad}, "", tab));
    // Three mixture components and one process variable, counted together as design variables.
    EXPECT_EQ(tab.design->GetNumDesignVar(), 4);
    // The 12 combinations are the least the table can hold; further samples would only add to
    // them.
    EXPECT_GE(tab.design->GetNumSam(), 12);
    tab.LeaveUnsaved("design-wizard-mixproc-4-editor-tab");
}

} // namespace
} // namespace test
