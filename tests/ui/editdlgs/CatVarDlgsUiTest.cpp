// The category variable wizard and the conversion to category variables in the main window,
// reached through the editor's menu bar by their labels: the wizard's pages, typed levels and
// sample-set levels, the method choice and the ranges dialog. A PNG of each step goes to
// build/test-screens/.

#include "EditDlgFixture.h"

#include "editdlgs/CatVarDlgs.h"
#include "editdlgs/MixVarsDlg.h"
#include "editing/EditorTask.h"
#include "editing/StdEditorDoc.h"
#include "grid/GridRenderer.h"
#include "matrix/Matrix.h"
#include "matrix/VarLevel.h"
#include "sets/Set.h"
#include "sets/SetTypes.h"
#include "support/ui/UserWalk.h"
#include "ui/controls/ExtListCtrl.h"
#include "ui/editdlgs/CatVarDlgsWx.h"
#include "ui/editdlgs/TransformDlgsWx.h"
#include "ui/sets/SetDialogsWx.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/wizard.h>

namespace test {
namespace {

// Drives the category variable wizard, the conversion by ranges and the conversion to mixture
// variables through the real menus, then checks the table behind the front tab. Each test saves a
// small table, opens it in the frame, and sets up its ModalAnswer before choosing the menu item,
// because the dialog is modal and is worked from inside that callback while the menu call waits.
// Flags set in the callbacks prove that the dialogs appeared. An ASSERT inside a callback or
// helper leaves only that function, so the checks after the menu call still run.
class CatVarDlgsUiTest : public EditDlgFixture {
protected:
    CatVarDlgsUiTest()
    {
        InstallEditDialogsWx();
        InstallSetDialogsWx();
    }
    // Runs before the base fixture is destroyed, so the frame can still be used. Clearing the
    // modified mark matters because the tests change the table and never save it again.
    ~CatVarDlgsUiTest() override
    {
        ClearEditDlgRunners();
        if (CStdEditorDoc* d = frame->GetActiveEditorDoc())
            d->ClearModified();
    }
    /// Opens a saved table of 4 variables and 6 samples (value i * j) with the sample sets Low
    /// (1-3) and High (4-6) and the variable set Front (1-2).
    CStdEditorDoc* OpenTable(const std::string& name)
    {
        const std::string p = tmp.File(name);
        {
            // The table is built in a document of its own, which is closed and destroyed at the
            // end of this block, before the frame opens the saved file.
            CStdEditorDoc doc;
            doc.CreateGridData(4, 6, false);
            CMatrix* m = doc.GetRawData()->GetRawDataMatrix();
            // Matrix columns and rows count from 1, with the column given first: column 3 gets 3,
            // 6, 9, 12, 15 and 18 down its six rows.
            for (int32_t i = 1; i <= 6; ++i)
                for (int32_t j = 1; j <= 4; ++j)
                    m->SetValue(float(i * j), j, i, m->GetStartPln());
            // Low is stored before High. The sample-set test relies on this to tell the stored
            // order from the order the wizard lists.
            for (auto [sName, sMembers] : {std::pair{"Low", "1-3"}, std::pair{"High", "4-6"}}) {
                auto s = std::make_unique<CSet>(sMembers);
                s->SetSetType(SET_ANYSAMS);
                s->SetSetName(sName);
                doc.GetRawData()->GetSamSets().push_back(std::move(s));
            }
            auto v = std::make_unique<CSet>("1-2");
            v->SetSetType(SET_ANYVARS);
            v->SetSetName("Front");
            doc.GetRawData()->GetVarSets().push_back(std::move(v));
            EXPECT_TRUE(doc.OnSaveDocument(p));
            doc.PrepareClose();
        }
        EXPECT_NE(frame->OpenFile(p), nullptr);
        PumpEvents();
        return frame->GetActiveEditorDoc();
    }
    // Collects the level names in index order, so comparing the result checks the order of the
    // levels as well as their names.
    static std::vector<std::string> Levels(const CVarProps& p)
    {
        std::vector<std::string> v;
        for (int32_t i = 0; i < p.GetNumLevels(); ++i) {
            std::string s;
            p.GetLevel(i)->GetStrValue(&s);
            v.push_back(s);
        }
        return v;
    }
    static CExtListCtrl& List(wxWindow& w, int32_t nId)
    {
        // These controls are found by window name, which is the control number written as text.
        // The wizard's own buttons are found by wx id instead.
        auto* l = dynamic_cast<CExtListCtrl*>(w.FindWindow(std::to_string(nId)));
        EXPECT_NE(l, nullptr) << nId;
        return *l;
    }
    static wxWindow* Item(wxWindow& w, int32_t nId)
    {
        wxWindow* p = w.FindWindow(std::to_string(nId));
        EXPECT_NE(p, nullptr) << nId;
        return p;
    }
    // Ask for the page again after each Next or Back, since the current page changes. The
    // reference cast throws if the dialog is not a wizard.
    static wxWindow& Page(wxDialog& d) { return *dynamic_cast<wxWizard&>(d).GetCurrentPage(); }
    /// Clicks a wizard button (Next, Back, Finish) by its label.
    static void Wizard(wxDialog& d, const std::string& sLabel)
    {
        EXPECT_TRUE(ClickLabel(d, sLabel)) << sLabel;
        PumpEvents(8);
    }
    static void ClickRow(CExtListCtrl& l, int32_t nRow)
    {
        wxRect r;
        ASSERT_TRUE(l.GetItemRect(nRow, r));
        wxUIActionSimulator sim;
        // The row rectangle is relative to the list while the simulator needs screen coordinates.
        // The point lies 20 pixels in from the row's left edge and halfway down it.
        const wxPoint p = l.ClientToScreen(wxPoint(r.x + 20, r.y + r.height / 2));
        sim.MouseMove(p);
        PumpEvents(3);
        sim.MouseClick();
        PumpEvents(5);
    }
    static void Shot(const std::string& s) { EXPECT_FALSE(SaveScreenshot("editdlgs-catvar-" + s).empty()); }
};

TEST_F(CatVarDlgsUiTest, InsertCategoryVariableWithTypedLevels)
{
    CStdEditorDoc* doc = OpenTable("levels.00D");
    ASSERT_NE(doc, nullptr);
    // The cursor decides where Insert puts the variable: the test later finds it at index 1 of the
    // variable list, which is column 2.
    doc->GetCoreRenderer()->SetCursorPos({2, 1});
    bool bSeen = false;
    ModalAnswer answer("", [&](wxDialog& d) {
        bSeen = true;
        PumpEvents(8);
        EXPECT_EQ(
            d.GetTitle().utf8_string(),
            "Insert Category Variable - Category Variable Wizard - Enter Variable Name and Choosing Method");
        auto* name = dynamic_cast<wxTextCtrl*>(Item(Page(d), IDC_CVW_VARNAME));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->GetValue(), "*");
        EXPECT_FALSE(d.FindWindow(wxID_BACKWARD)->IsEnabled());
        Shot("1-name");
        Wizard(d, "Next >");
        EXPECT_EQ(Page(d).GetName(), "9006");
        // Next and Finish are one button under one id; on the last page only its label changes.
        EXPECT_EQ(d.FindWindow(wxID_FORWARD)->GetLabel(), "&Finish");
        // Finish without a level is refused.
        Wizard(d, "Finish");
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text, "You must specify at least one level for this variable");
        // The expected refusal is removed from the record, so any box found later is a new one.
        hooks.boxes.clear();
        EXPECT_EQ(Page(d).GetName(), "9006");
        // With no name typed, Add makes up a numbered one, so two presses give two distinct
        // levels.
        ClickLabel(Page(d), "Add");
        PumpEvents(5);
        ClickLabel(Page(d), "Add");
        PumpEvents(5);
        CExtListCtrl& l = List(Page(d), IDC_CVW_LEVELS);
        ASSERT_EQ(l.GetRowCount(), 2);
        EXPECT_EQ(l.GetCellText(0, 1), "<New Level 1>");
        EXPECT_EQ(l.GetCellText(1, 1), "<New Level 2>");
        // No row is selected yet, so there is nothing to move. Selecting the last of the two rows
        // then allows Up but not Down.
        EXPECT_FALSE(Item(Page(d), IDC_CVW_UP)->IsEnabled());
        ClickRow(l, 1);
        EXPECT_TRUE(Item(Page(d), IDC_CVW_UP)->IsEnabled());
        EXPECT_FALSE(Item(Page(d), IDC_CVW_DOWN)->IsEnabled());
        ClickLabel(Page(d), "Move Up");
        PumpEvents(5);
        EXPECT_EQ(l.GetCellText(0, 1), "<New Level 2>");
        TypeInto(*Item(Page(d), IDC_CVW_LEVELNAME), "Third");
        ClickLabel(Page(d), "Add");
        PumpEvents(5);
        EXPECT_EQ(l.GetCellText(2, 1), "Third");
        Shot("2-levels");
        Wizard(d, "Finish");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Insert", "Category Variable..."}));
    PumpEvents();
    EXPECT_TRUE(bSeen);
    CRawData* t = doc->GetRawData();
    ASSERT_EQ(t->GetNumVar(), 5);
    const CVarProps& p = *t->GetVarPropsList()[1];
    EXPECT_TRUE(p.IsCategoryVar());
    // The levels keep the order of the list at Finish, including the move: level 2 was raised
    // above level 1, and the typed name was added last.
    EXPECT_EQ(Levels(p), (std::vector<std::string>{"<New Level 2>", "<New Level 1>", "Third"}));
    EXPECT_EQ(t->GetRawDataMatrix()->GetColNames()[1]->GetName(), "*");
    Shot("3-inserted");
    ExpectNoMessage();
}

TEST_F(CatVarDlgsUiTest, AppendCategoryVariableFromSampleSets)
{
    CStdEditorDoc* doc = OpenTable("sets.00D");
    ASSERT_NE(doc, nullptr);
    bool bSeen = false;
    ModalAnswer answer("", [&](wxDialog& d) {
        bSeen = true;
        PumpEvents(8);
        TypeInto(*Item(Page(d), IDC_CVW_VARNAME), "Group");
        ClickLabel(Page(d), "I want my levels to be based on a collection of sample sets");
        PumpEvents(5);
        Wizard(d, "Next >");
        EXPECT_EQ(Page(d).GetName(), "9005");
        CExtListCtrl& avail = List(Page(d), IDC_CVW_AVAILABLE);
        ASSERT_EQ(avail.GetRowCount(), 2);
        // The list shows High before Low although the table stores them the other way round, so
        // row 1 is Low.
        EXPECT_EQ(avail.GetCellText(0, 0), "High");
        EXPECT_EQ(avail.GetCellText(1, 0), "Low");
        EXPECT_FALSE(Item(Page(d), IDC_CVW_ADD)->IsEnabled());
        Shot("4-sets");
        ClickRow(avail, 1);
        EXPECT_TRUE(Item(Page(d), IDC_CVW_ADD)->IsEnabled());
        ClickLabel(Page(d), "<< Add");
        PumpEvents(5);
        // Adding Low took it out of the available list, so High, the one set left, is now row 0.
        ClickRow(avail, 0);
        ClickLabel(Page(d), "<< Add");
        PumpEvents(5);
        EXPECT_EQ(List(Page(d), IDC_CVW_SELECTED).GetRowCount(), 2);
        EXPECT_EQ(avail.GetRowCount(), 0);
        Shot("5-sets-chosen");
        // Back goes to the name page, Next returns with the sets kept.
        Wizard(d, "< Back");
        EXPECT_EQ(Page(d).GetName(), "9003");
        Wizard(d, "Next >");
        EXPECT_EQ(List(Page(d), IDC_CVW_SELECTED).GetRowCount(), 2);
        Wizard(d, "Finish");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Append", "Category Variable..."}));
    PumpEvents();
    EXPECT_TRUE(bSeen);
    CRawData* t = doc->GetRawData();
    ASSERT_EQ(t->GetNumVar(), 5);
    // Levels follow the order in which the sets were added, not the order in which they were
    // listed.
    EXPECT_EQ(Levels(*t->GetVarPropsList()[4]), (std::vector<std::string>{"Low", "High"}));
    const CMatrix* m = t->GetRawDataMatrix();
    // A cell holds the zero-based index of its level: sample 2 lies in Low (1-3) and gets 0,
    // sample 5 lies in High (4-6) and gets 1.
    EXPECT_FLOAT_EQ(m->GetValue(5, 2, m->GetStartPln()), 0);
    EXPECT_FLOAT_EQ(m->GetValue(5, 5, m->GetStartPln()), 1);
    EXPECT_EQ(m->GetColNames()[4]->GetName(), "Group");
    Shot("6-appended");
    ExpectNoMessage();
}

TEST_F(CatVarDlgsUiTest, ConvertByRangesOfValues)
{
    CStdEditorDoc* doc = OpenTable("ranges.00D");
    ASSERT_NE(doc, nullptr);
    // Columns are selected counting from 1, so column 3 is the variable at index 2 in the checks
    // below.
    doc->GetCoreRenderer()->SelectCol(3, SEL_ADD);
    bool bMethod = false, bRanges = false;
    ModalAnswer method("Convert to Category Variable(s)", [&](wxDialog& d) {
        bMethod = true;
        PumpEvents(5);
        Shot("7-method");
        ClickLabel(d, "New levels based upon ranges of values");
        PumpEvents(3);
        ClickLabel(d, "OK");
    });
    // The second dialog opens during the same menu command, once the first is accepted, so both
    // answers must exist before the menu is chosen.
    ModalAnswer ranges("Define Ranges for Category Variable Levels", [&](wxDialog& d) {
        bRanges = true;
        PumpEvents(5);
        auto& w = dynamic_cast<CEditDlgWx&>(d);
        auto* min = dynamic_cast<wxTextCtrl*>(w.Window(IDC_CVR_MIN));
        ASSERT_NE(min, nullptr);
        // Column 3 holds 3, 6, ... 18.
        EXPECT_EQ(min->GetValue(), "3.000");
        EXPECT_FALSE(w.Window(IDC_CVR_LEVELS)->IsEnabled());
        TypeInto(*w.Window(IDC_CVR_NUMLEVELS), "3");
        PumpEvents(5);
        CExtListCtrl& l = List(d, IDC_CVR_LEVELS);
        ASSERT_EQ(l.GetRowCount(), 3);
        // Three equal ranges over 3 to 18 are (18 - 3) / 3 = 5 wide, so the second one starts at
        // 8.
        EXPECT_EQ(l.GetCellText(1, 2), "8.000");
        ClickLabel(d, "Specify each range manually");
        PumpEvents(5);
        EXPECT_TRUE(w.Window(IDC_CVR_LEVELS)->IsEnabled());
        Shot("8-ranges");
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Convert to Category Variable..."}));
    PumpEvents();
    EXPECT_TRUE(bMethod);
    EXPECT_TRUE(bRanges);
    const CVarProps& p = *doc->GetRawData()->GetVarPropsList()[2];
    EXPECT_TRUE(p.IsCategoryVar());
    EXPECT_EQ(Levels(p), (std::vector<std::string>{"Level 1", "Level 2", "Level 3"}));
    const CMatrix* m = doc->GetRawData()->GetRawDataMatrix();
    // 3..8, 8..13, 13..18: 3, 6 | 9, 12 | 15, 18.
    const float want[] = {0, 0, 1, 1, 2, 2};
    // The conversion replaces the values of column 3 in place. Sample i held 3 * i and now holds
    // the index of the range it fell into.
    for (int32_t i = 1; i <= 6; ++i)
        EXPECT_FLOAT_EQ(m->GetValue(3, i, m->GetStartPln()), want[i - 1]) << i;
    Shot("9-converted");
    ExpectNoMessage();
}

TEST_F(CatVarDlgsUiTest, ConvertToMixtureVariablesChecksTheSumAndConvertsTheSet)
{
    CStdEditorDoc* doc = OpenTable("mix.00D");
    ASSERT_NE(doc, nullptr);
    bool bSeen = false;
    ModalAnswer answer("Convert to Mixture Variables", [&](wxDialog& d) {
        bSeen = true;
        PumpEvents(5);
        auto& w = dynamic_cast<CEditDlgWx&>(d);
        auto* sum = dynamic_cast<wxTextCtrl*>(w.Window(IDC_MIX_SUM));
        ASSERT_NE(sum, nullptr);
        EXPECT_EQ(sum->GetValue(), "100.00");
        EXPECT_TRUE(w.Window(IDC_MIX_PERCENT)->IsShown());
        Shot("10-mix-open");
        TypeInto(*sum, "150");
        // A sum above 100 is refused with a message and the dialog stays open, so the same field
        // can be corrected to 50.
        ClickLabel(d, "OK");
        PumpEvents(8);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text, "The MixSum value must be between 0.00 and 100.00");
        hooks.boxes.clear();
        Shot("11-mix-refused");
        TypeInto(*sum, "50");
        EXPECT_TRUE(ChooseListEntry(*w.Window(IDC_EDLG_VARSET_COMBO), "Front"));
        PumpEvents(5);
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Convert to Mixture Variables..."}));
    PumpEvents();
    EXPECT_TRUE(bSeen);
    CRawData* t = doc->GetRawData();
    // Front covers variables 1-2, so indexes 0 and 1 become mixture variables and index 2 stays as
    // it was.
    EXPECT_TRUE(t->GetVarPropsList()[0]->IsMixtureVar());
    EXPECT_TRUE(t->GetVarPropsList()[1]->IsMixtureVar());
    EXPECT_FALSE(t->GetVarPropsList()[2]->IsMixtureVar());
    // The sum is typed as a percentage but stored as a fraction: 50 becomes 0.5.
    EXPECT_FLOAT_EQ(t->GetMixSum(), 0.5f);
    Shot("12-mix-converted");
    ExpectNoMessage();
}

} // namespace
} // namespace test
