// The outlier list, the recommendation list and the text warnings of a result: columns by result
// kind, sorting, cell texts, the rows of a curve-resolution run, stepping through text warnings.

#include "options/OutlierList.h"
#include "calc/CalibrationCalc.h"
#include "calc/McrCalc.h"
#include "calc/ResMLRCalc.h"
#include "options/TextWarnings.h"
#include "results/ResData.h"
#include "results/ResPxxData.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Builds results holding hand-made warnings and checks how they are listed, sorted and stepped
// through. Warning fills one record and WithWarnings adds such records to a result of a chosen
// class, from which COutlierList makes rows and CTextWarnings a position with a counter. A list
// must be initialized with a result before ShowOutliers fills its rows. The last tests read
// warnings from files, including an empty and a cut one.
OBJWARNING Warning(int32_t id, int32_t sam, int32_t var, int32_t var2, int32_t pc, float v)
{
    OBJWARNING w;
    w.nWarning = id;
    w.nSamNo = sam;
    w.nVarNo = var;
    w.nVarNo2 = var2;
    w.nExtra = pc;
    w.fValue = v;
    w.fValue2 = 0;
    return w;
}

// The result has no file name here, so warnings are switched to memory before the first one is
// added. Passing false for bOn gives a result that was calculated without a warnings check.
template <class Calc>
std::unique_ptr<Calc> WithWarnings(const std::vector<OBJWARNING>& ws, bool bOn = true)
{
    auto c = std::make_unique<Calc>();
    c->Initialize();
    c->SetWarningsOn(bOn);
    c->SetWarningsInMemory(true);
    for (const OBJWARNING& w : ws)
        c->AddObjWarning(&w);
    return c;
}

// Reads a column from top to bottom as displayed, so the sample column reveals the current sort
// order.
std::vector<std::string> Column(const COutlierList& l, int32_t c)
{
    std::vector<std::string> v;
    for (size_t r = 0; r < l.GetNumRows(); ++r)
        v.push_back(l.CellText(r, c));
    return v;
}

} // namespace

TEST(OutlierList, AnMlrResultLeavesOutThePcsColumnAndAPlsResultBringsItBack)
{
    test::ScriptedHooks hooks;
    auto mlr = WithWarnings<CResMLRCalc>({Warning(102, 3, 2, -1, -1, 1.5f)});
    auto pca = WithWarnings<CResPCACalc>({Warning(102, 3, 2, -1, 2, 1.5f)});
    COutlierList list;
    ASSERT_TRUE(list.Initialize(mlr.get(), "mlr.40D"));
    list.ShowOutliers();
    EXPECT_EQ(list.GetColumnHeads(),
              (std::vector<std::string>{"Spls", "Vars", "OW#", "Description", "Limit", "Value"}));
    EXPECT_EQ(list.CellText(0, 0), "3");
    // The same list object is reused, so the columns must be rebuilt for the new result. With the
    // PCs column back in front, everything moves by one: sample 3 was in column 0 and is now in
    // column 1.
    ASSERT_TRUE(list.Initialize(pca.get(), "pca.11D"));
    list.ShowOutliers();
    EXPECT_EQ(list.GetColumnHeads().front(), "PCs");
    EXPECT_EQ(list.CellText(0, 0), "2");
    EXPECT_EQ(list.CellText(0, 6), "1.50");
    EXPECT_FALSE(list.Initialize(nullptr, ""));
}

TEST(OutlierList, ColumnClicksSortAndVarsUsesTheSecondVariableWhereTheFirstIsMissing)
{
    test::ScriptedHooks hooks;
    // The three warnings order differently by component (1, 3, 2), by variable (5, 3, 4) and by
    // value (2, 1, 3), so each sort can be told from the others. Sample 2 has -1 as its first
    // variable and supplies 3 as the second.
    auto pca = WithWarnings<CResPCACalc>(
        {Warning(102, 1, 5, -1, 1, 2.0f), Warning(102, 2, -1, 3, 3, 1.0f), Warning(102, 3, 4, -1, 2, 3.0f)});
    COutlierList list;
    ASSERT_TRUE(list.Initialize(pca.get(), "pca.11D"));
    list.ShowOutliers();
    struct Click {
        int32_t nColumn;
        int32_t nOrder;
        std::vector<std::string> samples;
    };
    const Click clicks[] = {
        {0, OUTLIER_SORT_DESCENDING, {"2", "3", "1"}}, // column 0 ascending counts as the current sort
        {0, OUTLIER_SORT_ASCENDING, {"1", "3", "2"}},
        {2, OUTLIER_SORT_ASCENDING, {"2", "3", "1"}}, // variables 3 (second variable), 4, 5
        {2, OUTLIER_SORT_DESCENDING, {"1", "3", "2"}},
        {6, OUTLIER_SORT_ASCENDING, {"2", "1", "3"}},
    };
    // The clicks act on one list in sequence, so the order of the table matters. Clicking the
    // current column reverses it, while another column starts ascending.
    for (const Click& c : clicks) {
        list.OnColumnClick(c.nColumn);
        EXPECT_EQ(list.GetSortOrder(), c.nOrder) << c.nColumn;
        EXPECT_EQ(Column(list, 1), c.samples) << c.nColumn;
    }
    EXPECT_EQ(list.CellText(0, 2), "3");
}

TEST(OutlierList, ANumberOfMinusOneLeavesItsCellEmptyAndNoWarningsGiveNoRows)
{
    test::ScriptedHooks hooks;
    // Sample and component are both -1, which must give empty cells rather than the text "-1". The
    // variable 4 and the description are still shown.
    auto pca = WithWarnings<CResPCACalc>({Warning(102, -1, 4, -1, -1, 1.0f)});
    COutlierList list;
    list.Initialize(pca.get(), "");
    list.ShowOutliers();
    EXPECT_EQ(list.CellText(0, 0), "");
    EXPECT_EQ(list.CellText(0, 1), "");
    EXPECT_EQ(list.CellText(0, 2), "4");
    EXPECT_FALSE(list.CellText(0, 4).empty());
    auto none = WithWarnings<CResPCACalc>({});
    // Reusing the filled list shows that the old row is removed and does not linger when the new
    // result has no warnings.
    list.Initialize(none.get(), "");
    list.ShowOutliers();
    EXPECT_EQ(list.GetNumRows(), 0u);
    EXPECT_FALSE(COutlierList::HasObjectWarnings(none.get()));
    EXPECT_TRUE(COutlierList::HasObjectWarnings(pca.get()));
}

TEST(OutlierList, TheRecommendationListHasFourRowsTheLastWithoutPreviousSetting)
{
    CResMCRCalc mcr;
    mcr.Initialize();
    // The sensitivity is the previous setting shown in the first three rows; the fourth leaves it
    // empty.
    mcr.SetSensitivity(7);
    const auto rows = MCRRecommendationRows(&mcr);
    ASSERT_EQ(rows.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].sType, std::to_string(i + 1));
        EXPECT_EQ(rows[i].sPreviousSetting, i < 3 ? "7" : "");
    }
    EXPECT_TRUE(MCRRecommendationRows(nullptr).empty());
}

TEST(TextWarnings, StepsThroughTheWarningsWithTheirCounterAndButtons)
{
    test::ScriptedHooks hooks;
    // Three object warnings of three different text warnings.
    auto pca = WithWarnings<CResPCACalc>(
        {Warning(102, 1, -1, -1, 1, 1), Warning(121, 2, -1, -1, 1, 1), Warning(350, 3, 1, -1, 1, 1)});
    ASSERT_EQ(pca->GetNumTextWarnings(), 3);
    CTextWarnings bar;
    bar.SetResData(pca.get(), 7, 1);
    EXPECT_EQ(bar.GetCounter(), "Warning 1 of 3");
    EXPECT_FALSE(bar.IsPreviousEnabled());
    EXPECT_TRUE(bar.IsNextEnabled());
    EXPECT_TRUE(bar.IsOutliersEnabled());
    EXPECT_NE(bar.GetText().find("  (TW"), std::string::npos);
    EXPECT_TRUE(bar.Next());
    EXPECT_TRUE(bar.Next());
    EXPECT_EQ(bar.GetCounter(), "Warning 3 of 3");
    EXPECT_FALSE(bar.IsNextEnabled());
    // At the last warning Next returns false and the position stays at 3, as the following line
    // confirms.
    EXPECT_FALSE(bar.Next());
    // The position is remembered for this result together with the number 7. A different number or
    // a different result starts again at 1.
    EXPECT_EQ(bar.GetCurWarning(pca.get(), 7), 3);
    EXPECT_EQ(bar.GetCurWarning(pca.get(), 8), 1);
    auto other = WithWarnings<CResPCACalc>({Warning(102, 1, -1, -1, 1, 1)});
    EXPECT_EQ(bar.GetCurWarning(other.get(), 7), 1);
    // A warning number beyond the count shows the first.
    bar.SetResData(pca.get(), 7, 9);
    EXPECT_EQ(bar.GetCurrentNumber(), 1);
}

TEST(TextWarnings, WarningsOffOrNoneShowWhyWithTheButtonsOff)
{
    test::ScriptedHooks hooks;
    auto off = WithWarnings<CResPCACalc>({}, false);
    CTextWarnings bar;
    bar.SetResData(off.get(), 1, 1);
    EXPECT_EQ(bar.GetText(), "No warnings check was performed during calculation of this result.");
    EXPECT_FALSE(bar.IsOutliersEnabled());
    EXPECT_FALSE(bar.IsNextEnabled());
    EXPECT_FALSE(bar.IsPreviousEnabled());
    EXPECT_EQ(bar.GetCounter(), "");
    // No result at all gives an empty text, unlike a result whose warnings check was switched off,
    // which gets an explanation.
    bar.SetResData(nullptr, 1, 1);
    EXPECT_EQ(bar.GetText(), "");
}

TEST(TextWarnings, TheDialogOnAFileWithoutWarningsSaysSoAndDoesNotOpen)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    // The dialog below is given only a path, so the result classes are registered before the saved
    // file is opened.
    RegisterResultClasses();
    RegisterCalibrationResultClasses();
    auto pca = WithWarnings<CResPCACalc>({});
    // Turning memory storage off before saving makes the warnings file the source, which the test
    // then empties.
    pca->SetWarningsInMemory(false);
    const std::string path = dir.File("quiet.11D");
    pca->SaveToFile(path);
    {
        // The temporary stream truncates the file and closes it at the end of the statement,
        // leaving a warnings file of zero length.
        std::ofstream(CFIB::GetObjWarnFileName(path), std::ios::binary | std::ios::trunc);
    }
    CTextWarnings dlg;
    EXPECT_FALSE(dlg.Initialize(path));
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_EQ(hooks.boxes.back().text, "No warnings for this result.");
    EXPECT_FALSE(dlg.Initialize(dir.File("missing.txt")));
}

TEST(OutlierList, ACutWarningsFileIsAFileErrorAndNoRecordsAreMadeUp)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    CResPCACalc pca;
    pca.Initialize();
    pca.SetWarningsOn(true);
    pca.SetWarningsInMemory(false);
    const std::string path = dir.File("cut.11D");
    pca.SetFileName(path);
    {
        // Two whole records and five bytes of a third.
        std::ofstream f(CFIB::GetObjWarnFileName(path), std::ios::binary);
        // The length is no multiple of the record size, so the whole file is rejected. Even the
        // two complete records give no rows.
        const std::string bytes(2 * OBJWARNING::RECORD_SIZE + 5, '\0');
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    COutlierList list;
    // Initialize still succeeds with the cut file; the test looks for the error after
    // ShowOutliers, in an empty list and a box naming the file.
    ASSERT_TRUE(list.Initialize(&pca, path));
    list.ShowOutliers();
    EXPECT_EQ(list.GetNumRows(), 0u);
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_NE(hooks.boxes.back().text.find("Cannot Proceed"), std::string::npos) << hooks.boxes.back().text;
    EXPECT_NE(hooks.boxes.back().text.find(CFIB::GetObjWarnFileName(path)), std::string::npos);
    // The earlier boxes are cleared so that the last check proves HasObjectWarnings reports the
    // file error itself and does not merely return false.
    hooks.boxes.clear();
    EXPECT_FALSE(COutlierList::HasObjectWarnings(&pca));
    EXPECT_FALSE(hooks.boxes.empty());
}
