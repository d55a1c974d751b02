// The scopes' grid selector answered by the list of the candidates: excluded positions are not
// offered, the selection comes and goes as vector numbers or as positions among the candidates.

#include "../../scopes/ScopesFixture.h"
#include "SetsUiSteps.h"

#include "scopes/RawDataScopeInfo.h"
#include "ui/sets/ScopeDlgsWx.h"
#include "ui/setup/MemberSelectWx.h"

#include <gtest/gtest.h>
#include <wx/listctrl.h>

using namespace scopes_test;
using namespace sets_ui;

namespace {

// The constructor installs the list as the selector's runner and the destructor puts an empty
// runner back. The test calls the scope directly, and a script answers the list while the call
// waits for its result.
class GridSelectorListUiTest : public testing::Test {
protected:
    GridSelectorListUiTest() { InstallGridSelectorListWx(); }
    ~GridSelectorListUiTest() override { SetGridSelectorRunner({}); }
    test::ScriptedHooks hooks;
};

TEST_F(GridSelectorListUiTest, OffersTheCandidatesThatAreNotExcluded)
{
    auto t = TwoWay(4, 6);
    CRawDataScopeInfo scope(t.get());
    // Positions 1 to 4 stand for variables 2 to 5. The exclusion is given as a position, so "2"
    // takes out variable 3, not variable 2.
    const CSet candidates("2-5");
    const CSet excluded("2"); // the second candidate, variable 3
    struct Case {
        bool bVecNumbers;
        const char* in;
        // Both cases make the same choice, variables 2 and 4. As positions they are 1 and 3,
        // because the excluded candidate still counts.
        const char* out;
    } cases[] = {{true, "4", "2,4"}, {false, "3", "1,3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bVecNumbers ? "vector numbers" : "positions");
        CScript script;
        std::vector<std::string> rows;
        bool bPreselected = false;
        script.Add([] { return FindTop<CMemberSelectDlg>() != nullptr; },
                   [&] {
                       CMemberSelectDlg* d = FindTop<CMemberSelectDlg>();
                       EXPECT_EQ(d->GetTitle(), "Select Variables");
                       wxListView* l = d->GetList();
                       for (long i = 0; i < l->GetItemCount(); ++i)
                           rows.push_back((l->GetItemText(i, 0) + " " + l->GetItemText(i, 1)).utf8_string());
                       // Variable 4 (position 3) comes selected.
                       bPreselected = l->GetFirstSelected() == 1 && l->GetNextSelected(1) == -1;
                       EXPECT_FALSE(test::SaveScreenshot("sets-grid-selector-list").empty());
                       // Adds the first row, variable 2, to the row that is already selected.
                       l->Select(0, true);
                       test::PumpEvents(2);
                       Click(d->FindWindow(wxID_OK));
                   });
        CSet selection(c.in);
        bool bOk = false;
        RunWith(script, [&] {
            bOk = scope.SelectFromEditorDlg(1, true, candidates, selection, &excluded, c.bVecNumbers, 0);
        });
        EXPECT_TRUE(bOk);
        // The first column is the position among all candidates, so it skips 2 in both cases.
        EXPECT_EQ(rows, (std::vector<std::string>{"1 V2", "3 V4", "4 V5"}));
        // List rows count from 0: variable 4 is row 1 once variable 3 is left out, and no further
        // row may be selected.
        EXPECT_TRUE(bPreselected);
        EXPECT_EQ(selection.GetIntervalString(), c.out);
    }
}

} // namespace
