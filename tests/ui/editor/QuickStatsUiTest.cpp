/*
 * Drives the statistics tabs of an open data table, and the scope dialog that picks their sets, in
 * the real main window. The fixture adds a second document template to the table's manager, so
 * statistics open as tabs of the same frame. Commands are sent as events to a chosen child frame,
 * and their enabled and checked states are read back the same way. One test follows a table
 * through opening, a live edit and two ways of closing; the other puts the dialog on its model and
 * checks what the choice leaves in the document.
 */
#include "ui/editor/QuickStatsWx.h"

#include "EditorWindowFixture.h"

#include "appcore/AppCore.h"
#include "base/MissingValue.h"
#include "editing/EditorScopeInfo.h"
#include "editing/QuickStatsEditorDoc.h"
#include "store/User.h"
#include "support/ScriptedHooks.h"
#include "support/ScriptedScopeDlgs.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"
#include "ui/editor/GridWnd.h"
#include "ui/sets/ScopeDlgsWx.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/docmdi.h>

namespace test {
namespace {

class QuickStatsUiTest : public EditorWindowFixture {
protected:
    // The base constructor has already made manager, which the template needs; the core then sets
    // the template up before its tabs are directed into the frame.
    QuickStatsUiTest() : statsTmpl(manager)
    {
        core->InstallQuickStatsEditorDocTemplate(&statsTmpl);
        OpenTabsInFrame(statsTmpl);
    }
    ~QuickStatsUiTest() override
    {
        ForgetChanges();
        // Closed here and not left to the base: statsTmpl is destroyed right after this body,
        // before the base destructor runs, and open statistics tabs still need it.
        CloseWindow();
    }
    wxDocMDIChildFrame* ActiveChild() const
    {
        // Null when no tab is open.
        return dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
    }
    /// Runs an editor command by id in a frame, as its menu item would.
    static void Run(wxWindow* w, int nMenuId)
    {
        wxCommandEvent e(wxEVT_MENU, nMenuId);
        e.SetEventObject(w);
        w->ProcessWindowEvent(e);
        PumpEvents();
    }
    /// The state of a command as the frame's menu would show it.
    static wxUpdateUIEvent State(wxWindow* w, int nMenuId)
    {
        // An update event that no handler answers stays disabled and unchecked, so a true read
        // from it proves that a handler ran.
        wxUpdateUIEvent e(nMenuId);
        e.SetEventObject(w);
        w->ProcessWindowEvent(e);
        return e;
    }

    CQuickStatsWxTemplate statsTmpl;
};

TEST_F(QuickStatsUiTest, ViewVariableStatisticsOpensAndClosesATab)
{
    // A table of 4 variables and 5 samples: cell (c, r) holds c x r, sample 3 of variable 2 missing.
    auto* doc = static_cast<CStdEditorDoc*>(tmpl.CreateDocument());
    doc->CreateGridData(4, 5, false);
    // Variables and samples count from 1 but the column array from 0, hence r - 1; index 2 below
    // is therefore sample 3.
    for (int32_t c = 1; c <= 4; ++c)
        for (int32_t r = 1; r <= 5; ++r)
            doc->GetGridData()->GetColProps(c)->GetColData()[r - 1] = float(c * r);
    doc->GetGridData()->GetColProps(2)->GetColData()[2] = fMissing;
    // Given before the table is opened; the titles of its statistics tabs begin with it.
    tmpl.SetNewDocTitle("wine");
    ASSERT_NE(tmpl.OpenDocumentFile(doc, "", nullptr, true), nullptr);
    PumpEvents();
    wxDocMDIChildFrame* tableFrame = ActiveChild();
    ASSERT_NE(tableFrame, nullptr);
    EXPECT_TRUE(State(tableFrame, kMenuIdVariableStatistics).GetEnabled());
    EXPECT_FALSE(State(tableFrame, kMenuIdVariableStatistics).GetChecked());

    // Answers the scope question in place of the dialog and records each one. asked refers to its
    // list, so the later size checks see the current count.
    ScriptedScopeDlgs scopeDlgs;
    std::vector<SAskedScope>& asked = scopeDlgs.asked;
    Run(tableFrame, kMenuIdVariableStatistics);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].sCaption, "Variable Statistics");
    wxDocMDIChildFrame* statsFrame = ActiveChild();
    ASSERT_NE(statsFrame, nullptr);
    ASSERT_NE(statsFrame, tableFrame);
    EXPECT_EQ(statsFrame->GetTitle(), "wine - Variable Statistics");
    auto* view = dynamic_cast<CEditorWxView*>(statsFrame->GetView());
    ASSERT_NE(view, nullptr);
    auto* stats = dynamic_cast<CQuickStatsEditorDoc*>(view->GetEditorModel());
    ASSERT_NE(stats, nullptr);
    ASSERT_NE(view->GetRenderer(), nullptr);
    EXPECT_EQ(view->GetRenderer()->GetNumCols(), 4);
    EXPECT_EQ(view->GetRenderer()->GetNumRows(), 6);
    // The one missing cell is sample 3 of variable 2.
    EXPECT_EQ(stats->GetStat(2, QS_NUM_MISSING), 1.0f);
    // Variable 3 holds 3, 6, 9, 12, 15: 45 / 5 = 9.
    EXPECT_EQ(stats->GetStat(3, QS_MEAN), 9.0f);
    // The statistics document offers no statistics of its own; the table's command is checked.
    EXPECT_FALSE(State(statsFrame, kMenuIdVariableStatistics).GetEnabled());
    EXPECT_TRUE(State(tableFrame, kMenuIdVariableStatistics).GetChecked());
    EXPECT_FALSE(State(tableFrame, kMenuIdSampleStatistics).GetChecked());
    // The new tab gets its size through the event loop; the wait keeps the picture from being
    // taken of a grid not yet laid out.
    PumpUntil([&] { return view->GetEditorWnd() && view->GetEditorWnd()->GetClientSize().x > 300; });
    EXPECT_FALSE(SaveScreenshot("editor-variable-statistics").empty());

    // An edit in the table reaches the open statistics.
    doc->GetGridData()->GetColProps(3)->GetColData()[0] = 30.0f;
    // Writing into the column array tells nobody, so the change is announced by hand, as sample 1
    // of variable 3. The maximum then goes from 15 to 30.
    doc->GetDocLinkHandler()->NOTIFY_ValueChanged(doc->GetDocLinkHandler(), 1, 3);
    PumpEvents();
    EXPECT_EQ(stats->GetStat(3, QS_MAX), 30.0f);

    // The same command again closes the tab without asking.
    Run(tableFrame, kMenuIdVariableStatistics);
    // The tab goes away through the event loop, so the wait is for both the document's end and the
    // table's return to the front.
    PumpUntil([&] { return statsTmpl.GetDocuments().empty() && ActiveChild() == tableFrame; });
    EXPECT_TRUE(statsTmpl.GetDocuments().empty());
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_FALSE(State(tableFrame, kMenuIdVariableStatistics).GetChecked());

    // Sample statistics, closed by the user's own close of the tab.
    Run(tableFrame, kMenuIdSampleStatistics);
    ASSERT_EQ(statsTmpl.GetDocuments().size(), 1u);
    wxDocMDIChildFrame* samFrame = ActiveChild();
    ASSERT_NE(samFrame, tableFrame);
    EXPECT_EQ(samFrame->GetTitle(), "wine - Sample Statistics");
    EXPECT_TRUE(State(tableFrame, kMenuIdSampleStatistics).GetChecked());
    // This close does not pass through the table's command, yet the check mark and the table's
    // record of its statistics document must follow it.
    samFrame->Close();
    PumpUntil([&] { return statsTmpl.GetDocuments().empty(); });
    EXPECT_TRUE(statsTmpl.GetDocuments().empty());
    EXPECT_FALSE(State(tableFrame, kMenuIdSampleStatistics).GetChecked());
    EXPECT_FALSE(doc->HasStatisticsDocument(false));
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(QuickStatsUiTest, TheScopeDialogOffersTheSets)
{
    auto* doc = static_cast<CStdEditorDoc*>(tmpl.CreateDocument());
    doc->CreateGridData(3, 4, false);
    auto acids = std::make_unique<CSet>("2-3");
    acids->SetSetType(SET_ANYVARS);
    acids->SetSetName("Acids");
    doc->GetVarSets().push_back(std::move(acids));
    // Set numbers count from 1, so the size after the push is the number of the set just added.
    doc->SetDefXVarSet(int32_t(doc->GetVarSets().size()));
    CEditorScopeInfo scope(doc);
    CGetVarScopeDlg model(&scope, "Sample Statistics");
    {
        CScopeDlgWx dlg(frame, model);
        EXPECT_EQ(dlg.GetTitle(), "Sample Statistics");
        CSetComboBox* combo = dlg.GetVarCombo();
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->GetCount(), 2u);
        EXPECT_EQ(combo->GetSelectedSetName(), "Acids");
        EXPECT_NE(dlg.FindWindow(ScopeDlgWindowId(IDC_SCOPE_DEFINE_VARSET)), nullptr);
        // Combo entries count from 0 and do not follow the document's order: Acids was selected at
        // first, and entry 1 is All Variables, the document's set 1. SetSelection sends no event,
        // so the one a user's choice would cause is made by hand.
        combo->SetSelection(1);
        wxCommandEvent e(wxEVT_COMBOBOX, combo->GetId());
        e.SetEventObject(combo);
        combo->GetEventHandler()->ProcessEvent(e);
        EXPECT_EQ(model.VarCombo().GetSelectedSetName(), "All Variables");
        // Shown without a modal loop, so the test goes on running and can take its picture.
        dlg.Show();
        PumpEvents();
        EXPECT_FALSE(SaveScreenshot("editor-scope-dialog").empty());
        dlg.Hide();
    }
    EXPECT_TRUE(model.OnOK(true));
    EXPECT_EQ(model.m_sScopeSetName, "All Variables");
    EXPECT_EQ(doc->GetDefXVarSet(), 1);
    // This document was never opened in a tab, so no window closes it and the test has to.
    tmpl.CloseDocument(doc);
}

} // namespace
} // namespace test
