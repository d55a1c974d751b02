// The result viewer's Plot menu, Source popup and source tool bar models.

#include "viewer/ViewerMenus.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Separators become "-", so one comparison of string lists checks the labels, their order and
// where the groups are divided.
std::vector<std::string> Labels(const CMenuItems& m)
{
    std::vector<std::string> out;
    for (const SMenuItem& i : m)
        out.push_back(i.bSeparator ? "-" : i.sLabel);
    return out;
}

// The four flags stand for groups 100 to 103, and a group's number less 100 is its index:
// Groups({101, 102}) gives {false, true, true, false}. Numbers outside 100 to 103 have no flag and
// must not be passed.
SPaneMenuSetup Groups(std::initializer_list<int32_t> included)
{
    SPaneMenuSetup g;
    g.m_abIncluded = {false, false, false, false};
    for (int32_t n : included)
        g.m_abIncluded[static_cast<size_t>(n - 100)] = true;
    return g;
}

// These five entries end each popup expected below, and they are the whole popup when no other
// entry applies.
const std::vector<std::string> kPCs = {"Previous Vertical PC", "Next Vertical PC", "Back to Suggested PC",
                                       "Previous Horizontal PC", "Next Horizontal PC"};

// The first list is taken by value, so the append works on a copy and kPCs stays intact for the
// other cases.
std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ViewerMenus, PlotMenuByKind)
{
    const std::vector<std::string> pls = {"Regression Over&view",
                                          "&Variances and RMSEP",
                                          "Sample &Outliers",
                                          "&X-Y Relation Outliers",
                                          "Scores &and Loadings",
                                          "Predicted vs &Measured",
                                          "-",
                                          "&Scores",
                                          "&Loadings",
                                          "Loading &Weights",
                                          "&Important Variables",
                                          "Regression &Coefficients",
                                          "Regression and &Prediction",
                                          "&Residuals",
                                          "Levera&ge",
                                          "Response S&urface"};
    EXPECT_EQ(Labels(PlotMenuItems(3)), pls);
    // The menu of kind 2 is that of kind 3 less two entries, so the remaining order and the
    // separator are checked as well.
    std::vector<std::string> pcr = pls;
    std::erase(pcr, "&X-Y Relation Outliers");
    std::erase(pcr, "Loading &Weights");
    EXPECT_EQ(Labels(PlotMenuItems(2)), pcr);
    EXPECT_EQ(Labels(PlotMenuItems(12)),
              (std::vector<std::string>{"MCR Over&view", "Estimated Concentrations", "Estimated Spectra",
                                        "Residuals"}));
    EXPECT_EQ(Labels(PlotMenuItems(9)), std::vector<std::string>{"&Classification"});
    // Kinds on either side of the range 0 to 12 give an empty menu, not an error.
    EXPECT_TRUE(PlotMenuItems(13).empty());
    EXPECT_TRUE(PlotMenuItems(-1).empty());
    // Commands go with their labels.
    const CMenuItems pca = PlotMenuItems(1);
    // This must stop the test on failure, because entries 0 and 5 are indexed next.
    ASSERT_EQ(pca.size(), 9u);
    EXPECT_EQ(pca[0].nCommand, 42622);
    EXPECT_EQ(pca[5].nCommand, 42600);
    EXPECT_EQ(pca[5].nStringId, 13413u);
}

TEST(ViewerMenus, SourcePopupByIncludedGroups)
{
    const struct {
        int32_t kind;
        SPaneMenuSetup groups;
        int32_t id;
        // The two rows for kind 3 and id 27 differ only in this flag: the residual entries appear
        // when it is true and vanish with their separator when it is false.
        bool bY;
        std::vector<std::string> labels;
    } kCases[] = {
        {1, Groups({101, 102}), 2, false,
         Then({"&Calibration", "&Validation", "-", "&Explained Variance", "&Residual Variance", "-"}, kPCs)},
        {3, Groups({103}), 27, true, Then({"Y-residuals", "Studentized Residuals", "-"}, kPCs)},
        {3, Groups({103}), 27, false, kPCs},
        {3, Groups({100}), 6, false, Then({"&X-variables", "&Y-variables", "-"}, kPCs)},
        // Three-way PLS: the variable entries are always there; primary and secondary for 71 to 74.
        {10, Groups({}), 2, false, Then({"&X-variables", "&Y-variables", "-"}, kPCs)},
        {10, Groups({100}), 72, false, Then({"X&1-variables", "X&2-variables", "&Y-variables", "-"}, kPCs)},
        {10, Groups({100}), 70, false, Then({"&X-variables", "&Y-variables", "-"}, kPCs)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.kind << "/" << c.id);
        EXPECT_EQ(Labels(SourceMenuItems(c.kind, c.groups, c.id, c.bY)), c.labels);
    }
}

TEST(ViewerMenus, SourceToolBarButtonsAndGaps)
{
    // Looks a button up by its position number, so the checks do not depend on the order of the
    // list. A position that is absent comes back with -1 and -99, which match no expected row, so
    // it cannot pass for a gap.
    auto at = [](const CToolPositions& t, int32_t pos) {
        for (const SToolPosition& p : t)
            if (p.nPosition == pos)
                return p;
        return SToolPosition{pos, -1, -99};
    };
    // Residual buttons show without the Y-variables option.
    const CToolPositions only103 = SourceToolBar(3, Groups({103}), 27);
    EXPECT_EQ(at(only103, 15), (SToolPosition{15, 42520, 11}));
    EXPECT_EQ(at(only103, 16), (SToolPosition{16, 42521, 12}));
    EXPECT_TRUE(at(only103, 6).IsGap());
    // A gap still carries the command of the button it stands for.
    EXPECT_EQ(at(only103, 6).nCommand, 42514);
    const struct {
        int32_t kind;
        SPaneMenuSetup groups;
        int32_t id;
        // Positions 9 to 11 depend on kind and id. For kind 10 with id 70, 42527 and 42534 take
        // positions 9 and 10 and push 42517 to 11. With id 2, 42516 and 42517 fill 9 and 10, and
        // 11 repeats 42517 with -1. Without group 100 the commands stay and each third value is
        // -1.
        SToolPosition p9, p10, p11;
    } kCases[] = {
        {3, Groups({100}), 6, {9, 42516, 7}, {10, 42517, 8}, {11, 42517, -1}},
        {3, Groups({}), 6, {9, 42516, -1}, {10, 42517, -1}, {11, 42517, -1}},
        {10, Groups({100}), 70, {9, 42527, 13}, {10, 42534, 14}, {11, 42517, 8}},
        {10, Groups({100}), 14, {9, 42527, 13}, {10, 42534, 14}, {11, 42517, 8}},
        {10, Groups({100}), 2, {9, 42516, 7}, {10, 42517, 8}, {11, 42517, -1}},
        {10, Groups({}), 15, {9, 42527, -1}, {10, 42534, -1}, {11, 42517, -1}},
        {10, Groups({}), 2, {9, 42516, -1}, {10, 42517, -1}, {11, 42517, -1}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.kind << "/" << c.id);
        const CToolPositions t = SourceToolBar(c.kind, c.groups, c.id);
        // Leaving a group out blanks its buttons but does not shorten the bar.
        EXPECT_EQ(t.size(), 9u);
        EXPECT_EQ(at(t, 9), c.p9);
        EXPECT_EQ(at(t, 10), c.p10);
        EXPECT_EQ(at(t, 11), c.p11);
    }
}

TEST(ViewerMenus, EveryPlotEntryNamesItsPlot)
{
    // A kind with an empty menu passes without a check here; the contents of the menus are
    // compared in PlotMenuByKind.
    for (int32_t kind = 0; kind <= 12; ++kind)
        for (const SMenuItem& i : PlotMenuItems(kind)) {
            if (!i.bSeparator) {
                // Zero is the answer for a command without a plot, as 42415 shows below.
                EXPECT_NE(PlotIdOfCommand(i.nCommand), 0) << kind << " " << i.sLabel;
            }
        }
    EXPECT_EQ(PlotIdOfCommand(42609), 12);
    EXPECT_EQ(PlotIdOfCommand(42707), 28);
    EXPECT_EQ(PlotIdOfCommand(42415), 0);
}

TEST(ViewerMenus, AMissingTextIsAnInternalErrorAndNoItem)
{
    test::ScriptedHooks hooks;
    // The next call is meant to report an error, and the test has to run on to inspect the menu
    // and the report.
    hooks.SetContinueOnInternalError(true);
    CMenuItems menu;
    AddOption(menu, 999999, 1);
    EXPECT_TRUE(menu.empty());
    ASSERT_EQ(hooks.internalErrors.size(), 1u);
    // Only this part of the message is compared, so the wording around it is free to change.
    EXPECT_NE(hooks.LastInternalError().find("CPreViewerDoc::AddOption 1"), std::string::npos);
}

} // namespace
