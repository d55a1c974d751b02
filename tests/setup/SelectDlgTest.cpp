// "Select one Model": the lines in the caller's order, the first one selected, OK writes the
// index and Cancel leaves the caller's integer alone.

#include "setup/SelectDlg.h"
#include "platform/UserHooks.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

namespace {

struct RunnerScope {
    explicit RunnerScope(CSelectDlg::Runner r) { CSelectDlg::SetRunner(std::move(r)); }
    ~RunnerScope() { CSelectDlg::SetRunner({}); }
};

} // namespace

TEST(SelectDlg, OkGivesThePositionOfTheChosenLine)
{
    const std::vector<std::string> lines = {"yarn|PLS1", "yarn|PCR", "yarn|PLS2"};
    struct Case {
        int32_t nPick; ///< -2: keep the initial selection
        int nButton;
        int nResult;
        int32_t nSelected;
    } cases[] = {
        {-2, plat::IDOK, plat::IDOK, 0},
        {2, plat::IDOK, plat::IDOK, 2},
        {1, plat::IDCANCEL, plat::IDCANCEL, 7},
        {-1, plat::IDOK, plat::IDCANCEL, 7}, // nothing selected: OK refused
    };
    for (const Case& c : cases) {
        std::vector<std::string> shown;
        RunnerScope r([&](CSelectDlg& d) -> int {
            d.OnInitDialog();
            shown = d.GetLines();
            EXPECT_EQ(d.GetCurSel(), 0);
            if (c.nPick != -2)
                d.SetCurSel(c.nPick);
            if (c.nButton == plat::IDOK && !d.OnOK())
                return plat::IDCANCEL;
            return c.nButton;
        });
        int32_t nSelected = 7;
        CSelectDlg dlg(&lines, &nSelected);
        EXPECT_EQ(dlg.DoModal(), c.nResult);
        EXPECT_EQ(nSelected, c.nSelected);
        EXPECT_EQ(shown, lines);
    }
}

TEST(SelectDlg, OneLineStillOpensAndWithoutRunnerItIsCancelled)
{
    const std::vector<std::string> one = {"model|PCA"};
    int32_t n = -1;
    {
        CSelectDlg dlg(&one, &n);
        EXPECT_EQ(dlg.DoModal(), plat::IDCANCEL);
        EXPECT_EQ(n, -1);
    }
    RunnerScope r([](CSelectDlg& d) -> int {
        d.OnInitDialog();
        return plat::IDOK;
    });
    CSelectDlg dlg(&one, &n);
    EXPECT_EQ(dlg.DoModal(), plat::IDOK);
    EXPECT_EQ(n, 0);
}

TEST(SelectDlg, AnEmptyListIsAnInternalError)
{
    test::ScriptedHooks hooks;
    const std::vector<std::string> none;
    int32_t n = 0;
    EXPECT_THROW(CSelectDlg(&none, &n), std::exception);
    EXPECT_NE(hooks.LastInternalError().find("CSelectDlg::CSelectDlg-1"), std::string::npos);
}
