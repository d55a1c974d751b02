#include "ui/editor/QuickStatsWx.h"

#include "EditorWindowFixture.h"

#include "appcore/AppCore.h"
#include "base/MissingValue.h"
#include "editing/QuickStatsEditorDoc.h"
#include "store/User.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"
#include "ui/editor/GridWnd.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/docmdi.h>

namespace test {
namespace {

class QuickStatsUiTest : public EditorWindowFixture {
protected:
    QuickStatsUiTest() : statsTmpl(manager)
    {
        core->InstallQuickStatsEditorDocTemplate(&statsTmpl);
        OpenTabsInFrame(statsTmpl);
    }
    ~QuickStatsUiTest() override
    {
        SetScopeChooser({});
        ForgetChanges();
        CloseWindow();
    }
    wxDocMDIChildFrame* ActiveChild() const
    {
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
    for (int32_t c = 1; c <= 4; ++c)
        for (int32_t r = 1; r <= 5; ++r)
            doc->GetGridData()->GetColProps(c)->GetColData()[r - 1] = float(c * r);
    doc->GetGridData()->GetColProps(2)->GetColData()[2] = fMissing;
    tmpl.SetNewDocTitle("wine");
    ASSERT_NE(tmpl.OpenDocumentFile(doc, "", nullptr, true), nullptr);
    PumpEvents();
    wxDocMDIChildFrame* tableFrame = ActiveChild();
    ASSERT_NE(tableFrame, nullptr);
    EXPECT_TRUE(State(tableFrame, kMenuIdVariableStatistics).GetEnabled());
    EXPECT_FALSE(State(tableFrame, kMenuIdVariableStatistics).GetChecked());

    std::vector<SScopeRequest> asked;
    SetScopeChooser([&](const SScopeRequest& r, std::string& s) {
        asked.push_back(r);
        s = r.sProposed;
        return true;
    });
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
    EXPECT_EQ(stats->GetStat(2, QS_NUM_MISSING), 1.0f);
    EXPECT_EQ(stats->GetStat(3, QS_MEAN), 9.0f);
    // The statistics document offers no statistics of its own; the table's command is checked.
    EXPECT_FALSE(State(statsFrame, kMenuIdVariableStatistics).GetEnabled());
    EXPECT_TRUE(State(tableFrame, kMenuIdVariableStatistics).GetChecked());
    EXPECT_FALSE(State(tableFrame, kMenuIdSampleStatistics).GetChecked());
    PumpUntil([&] { return view->GetEditorWnd() && view->GetEditorWnd()->GetClientSize().x > 300; });
    EXPECT_FALSE(SaveScreenshot("editor-variable-statistics").empty());

    // An edit in the table reaches the open statistics.
    doc->GetGridData()->GetColProps(3)->GetColData()[0] = 30.0f;
    doc->GetDocLinkHandler()->NOTIFY_ValueChanged(doc->GetDocLinkHandler(), 1, 3);
    PumpEvents();
    EXPECT_EQ(stats->GetStat(3, QS_MAX), 30.0f);

    // The same command again closes the tab without asking.
    Run(tableFrame, kMenuIdVariableStatistics);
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
    samFrame->Close();
    PumpUntil([&] { return statsTmpl.GetDocuments().empty(); });
    EXPECT_TRUE(statsTmpl.GetDocuments().empty());
    EXPECT_FALSE(State(tableFrame, kMenuIdSampleStatistics).GetChecked());
    EXPECT_FALSE(doc->HasStatisticsDocument(false));
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(QuickStatsUiTest, TheScopeDialogOffersTheSets)
{
    SScopeRequest r;
    r.sCaption = "Sample Statistics";
    r.sLabel = "&Variable set:";
    r.names = {"All Variables", "Acids"};
    r.sProposed = "Acids";
    CScopeDlg dlg(frame, r);
    EXPECT_EQ(dlg.GetTitle(), "Sample Statistics");
    EXPECT_EQ(dlg.GetChosen(), "Acids");
    auto* choice = dynamic_cast<wxChoice*>(dlg.FindWindow("sets"));
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->GetCount(), 2u);
    choice->SetSelection(0);
    EXPECT_EQ(dlg.GetChosen(), "All Variables");
    dlg.Show();
    PumpEvents();
    EXPECT_FALSE(SaveScreenshot("editor-scope-dialog").empty());
    dlg.Hide();
}

} // namespace
} // namespace test
