/*
 * Runs the grid selection dialog without a window and checks what it shows and what it writes back
 * to the caller's set. A scripted dialog installs itself as the dialog runner; a selector gets its
 * scope, set and options, then its matrices, and Launch hands the runner a renderer to record and
 * select in. OK writes the selection into the set in the caller's numbering, while Cancel or a
 * refused row order leaves the set alone. The last tests cover three-way tables, which are
 * rearranged for the dialog when they have secondary variables.
 */
#include "grid/GridSelector.h"

#include "base/Codes.h"
#include "datatable/Raw3DData.h"
#include "scopes/ScopeInfo.h"
#include "support/ScriptedHooks.h"
#include "tests/grid/GridFixture.h"

#include <gtest/gtest.h>

namespace test {
namespace {

/// A grid dialog that records what it was shown and answers as scripted: the screen columns
/// (or rows) to select, then OK or Cancel.
struct ScriptedGridDlg {
    // pick holds screen numbers, counted over what is shown, and bRows reads them as rows. The
    // runner keeps the address of this object, so the object has to stay where it was built.
    explicit ScriptedGridDlg(bool bOk = true, std::vector<int32_t> pick = {}, bool bRows = false)
    {
        SetGridDlgRunner([this, bOk, pick, bRows](CGridDlgRenderer& r, void*) {
            ++nShown;
            shownCols.clear();
            shownColNos.clear();
            for (int32_t c = 1; c <= r.GetNumCols(); ++c) {
                // The data column behind the screen column is recorded next to the number shown
                // for it. With scope 3,5,8 counted by position, data column 8 is shown as 3.
                shownCols.push_back(r.RemapColNo(c));
                shownColNos.push_back(r.GetColDisplayNo(c));
            }
            shownRows.clear();
            shownRowNos.clear();
            for (int32_t n = 1; n <= r.GetNumRows(); ++n) {
                shownRows.push_back(r.RemapRowNo(n));
                shownRowNos.push_back(r.GetRowDisplayNo(n));
            }
            // Read before onShow and the picks can change the selection.
            preselected = GridDlgCurrentText(r);
            bPrefixes = r.GetShowPrefixes();
            bCursor = r.IsCursorEnabled();
            if (onShow)
                onShow(r);
            // An empty pick keeps the preselection, so OK then returns what was already selected.
            if (!pick.empty())
                r.ClearSelection();
            for (int32_t n : pick) {
                if (bRows)
                    r.SelectRow(n, SEL_ADD);
                else
                    r.SelectCol(n, SEL_ADD);
            }
            return bOk;
        });
    }
    // Takes the runner out again, as it would otherwise refer to a destroyed object.
    ~ScriptedGridDlg() { SetGridDlgRunner({}); }
    int nShown = 0;
    std::vector<int32_t> shownCols, shownColNos, shownRows, shownRowNos;
    std::string preselected;
    bool bPrefixes = false;
    bool bCursor = true;
    // Looked up when the dialog is shown, so a test can set it after construction and before
    // Launch.
    std::function<void(CGridDlgRenderer&)> onShow;
};

class GridSelectorTest : public testing::Test {
protected:
    GridSelectorTest() : table(MakeGridTable(9, 6)), view(table->CreateMatrixInfo(0, true)) {}
    ScriptedHooks hooks;
    std::unique_ptr<CRawData> table;
    std::unique_ptr<CMatrixInfo> view;
};

// The numbering of the picked orientation: scope, exclusions (positions within the scope) and
// absolute or positional numbers decide what is shown and returned.
TEST_F(GridSelectorTest, ShowsAndReturnsTheScopeInTheCallersNumbering)
{
    // Exclusions are positions within the scope: 2 in 3,5,8 takes out column 5. What remains is
    // numbered 1 and 3 by position, or 3 and 8 when bAbs is set.
    struct Case {
        const char* scope;
        const char* excl;
        bool bAbs;
        std::vector<int32_t> shownCols, shownNos;
        const char* result; // after selecting every shown column
    } cases[] = {
        {"3,5,8", "2", false, {3, 8}, {1, 3}, "1,3"},
        {"3,5,8", "2", true, {3, 8}, {3, 8}, "3,8"},
        {"3,5,8", "", false, {3, 5, 8}, {1, 2, 3}, "1-3"},
        {"3,5,8", "", true, {3, 5, 8}, {3, 5, 8}, "3,5,8"},
        {"1-9", "1-3,9", false, {4, 5, 6, 7, 8}, {4, 5, 6, 7, 8}, "4-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scope) + " without " + c.excl + (c.bAbs ? " absolute" : " positions"));
        const CSet scope(c.scope), excl(c.excl);
        CSet sel;
        std::vector<int32_t> all;
        for (size_t i = 1; i <= c.shownCols.size(); ++i)
            all.push_back(int32_t(i));
        ScriptedGridDlg dlg(true, all);
        CDlgSelector s(1, &scope, &sel, &excl, c.bAbs);
        s.InstallMatrix(*view, "");
        ASSERT_TRUE(s.Launch(&sel, false));
        EXPECT_EQ(dlg.shownCols, c.shownCols);
        EXPECT_EQ(dlg.shownColNos, c.shownNos);
        EXPECT_EQ(sel.GetIntervalString(), c.result);
        // The other orientation shows every row under its number.
        EXPECT_EQ(dlg.shownRowNos, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
        EXPECT_FALSE(dlg.bCursor);
    }
}

TEST_F(GridSelectorTest, PreselectsInTheScopeAndLeavesOutWhatIsOutside)
{
    const CSet scope("3,5,8");
    CSet sel("2,9"); // positions: 2 is data column 5; 9 is no position of the scope
    // The records get the known numbers 1 to 9, so that a change left behind by the dialog would
    // show below.
    for (size_t i = 0; i < 9; ++i)
        table->GetVarPropsList()[i]->SetRawVecNo(int32_t(i) + 1);
    ScriptedGridDlg dlg(true);
    CDlgSelector s(1, &scope, &sel, nullptr, false);
    s.InstallMatrix(*view, "");
    ASSERT_TRUE(s.Launch(&sel, false));
    EXPECT_EQ(dlg.preselected, "2");
    // OK without a pick returns the preselection, so the 9 that had no column is gone from the
    // set.
    EXPECT_EQ(sel.GetIntervalString(), "2");
    // The table's records keep their selected flags and numbers.
    for (int32_t c = 1; c <= 9; ++c) {
        EXPECT_FALSE(table->GetVarPropsList()[size_t(c) - 1]->IsSelected());
        EXPECT_EQ(table->GetVarPropsList()[size_t(c) - 1]->GetRawVecNo(), c);
    }
}

TEST_F(GridSelectorTest, CancelKeepsTheSetAndOkWithNothingEmptiesIt)
{
    const CSet scope("1-6");
    for (bool bOk : {false, true}) {
        SCOPED_TRACE(bOk ? "OK" : "Cancel");
        CSet sel("2-3");
        sel.SetSetType(SET_ANYSAMS);
        sel.SetSetName("Kept");
        ScriptedGridDlg dlg(bOk);
        // Empties the selection in both passes; only OK carries that into the set, whose name is
        // kept either way.
        dlg.onShow = [](CGridDlgRenderer& r) { r.ClearSelection(); };
        CDlgSelector s(2, &scope, &sel, nullptr, true);
        s.InstallMatrix(*view, "");
        EXPECT_EQ(s.Launch(&sel, false), bOk);
        EXPECT_EQ(dlg.preselected, "2-3");
        EXPECT_EQ(sel.GetIntervalString(), bOk ? "" : "2-3");
        EXPECT_EQ(sel.GetSetName(), "Kept");
    }
    // Without a dialog to show the launch is a Cancel.
    CSet sel("4");
    // The scripted dialogs of the loop are gone, and their destructors removed the runner.
    CDlgSelector s(2, &scope, &sel, nullptr, true);
    s.InstallMatrix(*view, "");
    EXPECT_FALSE(s.Launch(&sel, false));
    EXPECT_EQ(sel.GetIntervalString(), "4");
}

TEST_F(GridSelectorTest, ARowOrderIsCheckedBeforeItIndexesTheRows)
{
    hooks.SetContinueOnInternalError(true);
    // A wrong length has its own tag. The 7 and the 0, out of range for six rows, share the other
    // one with the repeated 5.
    struct Case {
        std::vector<int32_t> order;
        const char* tag; // "" when accepted
    } cases[] = {
        {{6, 5, 4, 3, 2, 1}, ""},
        {{1, 2, 3}, "CGridDlgRenderer::Initialize-1"},
        {{1, 2, 3, 4, 5, 7}, "CGridDlgRenderer::Initialize-2"},
        {{1, 2, 3, 4, 5, 0}, "CGridDlgRenderer::Initialize-2"},
        {{1, 2, 3, 4, 5, 5}, "CGridDlgRenderer::Initialize-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Emptied so that the last error found belongs to this case.
        hooks.internalErrors.clear();
        const CSet scope("1-6");
        CSet sel("1");
        ScriptedGridDlg dlg(true, {1, 2}, true);
        CDlgSelector s(2, &scope, &sel, nullptr, true, &c.order);
        s.InstallMatrix(*view, "");
        const bool bOk = s.Launch(&sel, false);
        if (*c.tag == 0) {
            EXPECT_TRUE(bOk);
            EXPECT_TRUE(hooks.internalErrors.empty());
            EXPECT_EQ(dlg.shownRows, c.order);
            EXPECT_EQ(sel.GetIntervalString(), "5-6"); // screen rows 1, 2 show samples 6, 5
        } else {
            // A bad order stops the launch before the dialog is shown, and the set keeps its 1.
            EXPECT_FALSE(bOk);
            EXPECT_EQ(dlg.nShown, 0);
            ASSERT_FALSE(hooks.internalErrors.empty());
            EXPECT_NE(hooks.LastInternalError().find(c.tag), std::string::npos);
            EXPECT_EQ(sel.GetIntervalString(), "1");
        }
    }
}

TEST_F(GridSelectorTest, RefusesTheArgumentFreeInitialize)
{
    hooks.SetContinueOnInternalError(true);
    CGridData g(1, 1);
    CGridDlgRenderer r(&g);
    r.Initialize();
    ASSERT_EQ(hooks.internalErrors.size(), 1u) << hooks.LastInternalError();
    EXPECT_NE(hooks.LastInternalError().find("CGridDlgRenderer::Initialize-1"), std::string::npos);
}

TEST_F(GridSelectorTest, WidthsChangedInTheDialogStayThere)
{
    // Index 1 is column 2, as the list counts from 0. The value differs from the 60 of column 3,
    // so the width shown has to come from the table.
    table->GetVarPropsList()[1]->SetPixelWidth(77);
    const CSet scope("1-9");
    CSet sel;
    ScriptedGridDlg dlg(true);
    int32_t nShownWidth = 0;
    dlg.onShow = [&](CGridDlgRenderer& r) {
        nShownWidth = r.GetColPixWidth(2);
        // These changes go to the dialog's own widths: the table still has 77 and 60 after OK.
        r.SetColPixWidth(2, 250);
        r.SetColPixWidth(3, 250);
        EXPECT_EQ(r.GetColPixWidth(3), 250);
    };
    CDlgSelector s(1, &scope, &sel, nullptr, true);
    s.InstallMatrix(*view, "");
    EXPECT_TRUE(s.Launch(&sel, false));
    EXPECT_EQ(nShownWidth, 77);
    EXPECT_EQ(table->GetVarPropsList()[1]->GetPixelWidth(), 77);
    EXPECT_EQ(table->GetVarPropsList()[2]->GetPixelWidth(), 60);
}

TEST_F(GridSelectorTest, PrefixesOnlyWithTwoMatrices)
{
    auto second = MakeGridTable(2, 6);
    auto view2 = second->CreateMatrixInfo(0, true);
    // In a request the flag alone decides on the prefixes; the same single table is given in both
    // passes.
    for (bool bTwo : {false, true}) {
        SCOPED_TRACE(bTwo ? "two" : "one");
        SGridSelectRequest r;
        const CSet cand("1-9");
        CSet sel;
        r.pTable = table.get();
        r.pCandidates = &cand;
        r.bSeveralMatrices = bTwo;
        ScriptedGridDlg dlg(true);
        EXPECT_TRUE(RunGridSelectorRequest(r, sel));
        EXPECT_EQ(dlg.bPrefixes, bTwo);
    }
    // The candidates run over both matrices, 9 + 2 = 11 columns. Screen column 10 is the first of
    // the second matrix, where the numbering starts again, hence Y1.
    const CSet cand("1-11");
    CSet sel;
    ScriptedGridDlg dlg(true);
    std::string sLabel;
    dlg.onShow = [&](CGridDlgRenderer& r) { sLabel = r.GetColNoPrefix(1) + " " + r.GetColNoPrefix(10); };
    CDlgSelector s(1, &cand, &sel, nullptr, true);
    s.InstallMatrix(*view, "X");
    s.InstallMatrix(*view2, "Y");
    EXPECT_TRUE(s.Launch(&sel, true));
    EXPECT_TRUE(dlg.bPrefixes);
    EXPECT_EQ(sLabel, "X1 Y1");
}

TEST_F(GridSelectorTest, CurrentShowsTheSelectedDisplayNumbersAndTheCaptionFollowsTheMode)
{
    const CSet scope("1-9");
    CSet sel;
    std::string sCurrent, sNone;
    ScriptedGridDlg dlg(true);
    dlg.onShow = [&](CGridDlgRenderer& r) {
        sNone = GridDlgCurrentText(r);
        // Four separate picks; the text and the set join neighbours into 1-3,5.
        for (int32_t c : {1, 2, 3, 5})
            r.SelectCol(c, SEL_ADD);
        sCurrent = GridDlgCurrentText(r);
    };
    CDlgSelector s(1, &scope, &sel, nullptr, false);
    s.InstallMatrix(*view, "");
    EXPECT_TRUE(s.Launch(&sel, false));
    EXPECT_EQ(sNone, "");
    EXPECT_EQ(sCurrent, "1-3,5");
    EXPECT_EQ(sel.GetIntervalString(), "1-3,5");

    // The first constructor argument decides the caption: 4 and 1 give variables, 2 gives samples.
    EXPECT_EQ(GridDlgCaption(CGridData(4, 1)), "Select Variables");
    EXPECT_EQ(GridDlgCaption(CGridData(1, 1)), "Select Variables");
    EXPECT_EQ(GridDlgCaption(CGridData(2, 1)), "Select Samples");
}

TEST_F(GridSelectorTest, OnePickWhenSeveralAreNotAllowed)
{
    const CSet scope("1-9");
    CSet sel;
    ScriptedGridDlg dlg(true, {4, 2});
    // The 0 in second place forbids several picks, so selecting 2 replaces the earlier 4.
    CDlgSelector s(1, 0, &scope, &sel, nullptr, true);
    s.InstallMatrix(*view, "");
    EXPECT_TRUE(s.Launch(&sel, false));
    EXPECT_EQ(sel.GetIntervalString(), "2");
}

// Builds a three-way table whose secondary variable runs fastest: primary p with secondary s is
// column (p - 1) * nSec + s. Sample n in column c holds 100 n + c.
std::unique_ptr<CRaw3DData> ThreeWay(int nPri, int nSec, int nSams)
{
    auto t = std::make_unique<CRaw3DData>();
    t->Initialize();
    CNameList vn, sn;
    for (int p = 1; p <= nPri; ++p)
        for (int s = 1; s <= nSec; ++s)
            vn.push_back(MakeName("P" + std::to_string(p) + " - S" + std::to_string(s)));
    for (int n = 1; n <= nSams; ++n)
        sn.push_back(MakeName("o" + std::to_string(n)));
    CVarProps vp;
    vp.Initialize();
    CSamProps sp;
    sp.Initialize();
    t->CreateMatrix(nPri, nSec, nSams, 0, vp, sp, std::move(vn), std::move(sn));
    CMatrix* m = t->GetRawDataMatrix();
    m->SetDataStorage(MDS_MEMORY);
    for (int c = 1; c <= nPri * nSec; ++c)
        for (int n = 1; n <= nSams; ++n)
            m->SetValue(float(100 * n + c), c, n, m->GetStartPln());
    t->SetupVarDataBufs();
    return t;
}

TEST_F(GridSelectorTest, ThreeWayArrangementsOfATableWithSecondaryVariables)
{
    // 2 primary x 3 secondary variables, 4 samples.
    hooks.SetContinueOnInternalError(true);
    auto t = ThreeWay(2, 3, 4);
    // Adds a failure for each collected internal error when the test ends, also when an ASSERT
    // returns early. Without it the errors would pass unnoticed, since the hooks let the run go
    // on.
    struct Report {
        ScriptedHooks& h;
        ~Report()
        {
            for (const auto& e : h.internalErrors)
                ADD_FAILURE() << e;
        }
    } report{hooks};
    // Primary variables become the columns, and each sample is split into one row per secondary
    // variable: 4 * 3 = 12 rows. The cell checked below, column 2 and row 2 * 3 + 1 + 1 = 8, is
    // sample 3 with P2 and S2, which is data column 5, so 305.
    auto pri = Build3DArrangement(*t, true);
    ASSERT_NE(pri, nullptr);
    ASSERT_EQ(pri->colNames.size(), 2u);
    EXPECT_EQ(pri->colNames[0]->GetName(), "P1");
    EXPECT_EQ(pri->colNames[1]->GetName(), "P2");
    ASSERT_EQ(pri->rowNames.size(), 12u);
    EXPECT_EQ(pri->rowNames[0]->GetName(), "o1-S1");
    EXPECT_EQ(pri->rowNames[2]->GetName(), "o1-S3");
    EXPECT_EQ(pri->rowNames[3]->GetName(), "o2-S1");
    EXPECT_EQ(pri->rowNames[11]->GetName(), "o4-S3");
    EXPECT_EQ(pri->nPriCols, 2);
    EXPECT_EQ(pri->nPriRows, 4);
    EXPECT_EQ(pri->nSecRows, 3);
    // value(primary i, secondary k, sample j) at (i + 1, j * 3 + k + 1).
    EXPECT_FLOAT_EQ(pri->pMatrix->GetValue(2, 2 * 3 + 1 + 1, pri->pMatrix->GetStartPln()),
                    300.0f + 3 + 1 + 1);
    // Now the secondary variables are the columns and there are 4 * 2 = 8 rows. Column 3, row 4 is
    // sample 2 with P2 and S3, which is data column 6, so 206.
    auto sec = Build3DArrangement(*t, false);
    ASSERT_NE(sec, nullptr);
    ASSERT_EQ(sec->colNames.size(), 3u);
    EXPECT_EQ(sec->colNames[2]->GetName(), "S3");
    ASSERT_EQ(sec->rowNames.size(), 8u);
    EXPECT_EQ(sec->rowNames[1]->GetName(), "o1-P2");
    EXPECT_EQ(sec->rowNames[2]->GetName(), "o2-P1");
    EXPECT_FLOAT_EQ(sec->pMatrix->GetValue(3, 1 * 2 + 1 + 1, sec->pMatrix->GetStartPln()), 200.0f + 3 + 3);

    // A selector over the primary variables picks among two columns.
    auto v = t->CreateMatrixInfo(0, true);
    const CSet scope("1-2");
    CSet sel;
    ScriptedGridDlg dlg(true, {2});
    // The scope and the result count primary variables, not data columns: the dialog shows the
    // arrangement of 2 columns by 12 rows, and 2 stands for P2.
    CDlg3DSelector s(t.get(), SET_ANYPRIVARS, 1, 0, &scope, &sel, nullptr, true);
    s.InstallMatrix(*v, "");
    EXPECT_TRUE(s.Launch(&sel, false));
    EXPECT_EQ(dlg.shownCols.size(), 2u);
    EXPECT_EQ(dlg.shownRows.size(), 12u);
    EXPECT_EQ(sel.GetIntervalString(), "2");
    EXPECT_EQ(s.GetNumPriCols(), 2);
    EXPECT_EQ(s.GetNumSecRows(), 3);
}

TEST_F(GridSelectorTest, ThreeWayTableWithoutSecondaryVariablesIsShownAsItIs)
{
    // O2V: 3 variables, 2 primary x 2 secondary samples.
    auto t = std::make_unique<CRaw3DData>(*MakeGridTable(3, 4));
    // The counts fit the table: 3 variables, and 2 * 2 samples for the 4 rows. With no secondary
    // variables there is nothing to rearrange, so the dialog shows the 3 columns and 4 rows as
    // they are.
    t->SetNumPriVars(3);
    t->SetNumSecVars(0);
    t->SetNumPriSams(2);
    t->SetNumSecSams(2);
    auto v = t->CreateMatrixInfo(0, true);
    const CSet scope("1-3");
    CSet sel;
    ScriptedGridDlg dlg(true, {3});
    CDlg3DSelector s(t.get(), SET_ANYPRIVARS, 1, 0, &scope, &sel, nullptr, true);
    s.InstallMatrix(*v, "");
    EXPECT_TRUE(s.Launch(&sel, false));
    EXPECT_EQ(dlg.shownCols, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(dlg.shownRows.size(), 4u);
    EXPECT_EQ(sel.GetIntervalString(), "3");
}

} // namespace
} // namespace test
