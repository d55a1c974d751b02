#include "appcore/AppCommands.h"

#include <gtest/gtest.h>

namespace appcmd {
namespace {

TEST(AppCommands, EnablingByUserPrintingAndWindows)
{
    const SAppState user{true, false, false, false, false};
    const SAppState sup{true, true, false, false, false};
    const SAppState printing{true, false, true, true, false};
    const SAppState child{true, false, false, true, false};
    const SAppState running{true, false, false, true, true};
    struct Case {
        int32_t id;
        bool u, s, p, c, r;
    } cases[] = {
        {ID_FILE_NEW, true, false, true, true, false},
        {ID_FILE_NEWDESIGN, true, false, true, true, false},
        {ID_FILE_OPEN, true, false, true, true, false},
        {ID_RESULTS_GENERAL_VIEW, true, false, true, true, false},
        {ID_HELP_TIP_OF_THE_DAY, true, false, true, true, false},
        {ID_UDI_REGISTER, false, true, false, false, false},
        {ID_UDI_UNREGISTER, false, true, false, false, false},
        {ID_FILE_PRINT_SETUP, true, true, false, true, false},
        {ID_WINDOW_CLOSE_CURRENT, false, false, false, true, false},
        {ID_WINDOW_CLOSE_ALL, true, true, false, true, false},
        {ID_RESULTS_PCA, true, true, true, true, false},
        {ID_HELP_TUTORIAL, true, true, true, true, true},
        {ID_HELP_ABOUT, true, true, true, true, true},
        {ID_VIEW_TOOLBARS, true, true, true, true, true},
        {12345, false, false, false, false, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(IsAppCommandEnabled(k.id, user), k.u) << k.id;
        EXPECT_EQ(IsAppCommandEnabled(k.id, sup), k.s) << k.id;
        EXPECT_EQ(IsAppCommandEnabled(k.id, printing), k.p) << k.id;
        EXPECT_EQ(IsAppCommandEnabled(k.id, child), k.c) << k.id;
        EXPECT_EQ(IsAppCommandEnabled(k.id, running), k.r) << k.id;
    }
}

TEST(AppCommands, ResultsFilterIndices)
{
    int32_t n = 0;
    const int32_t* ids = ResultsMenuIds(&n);
    const int32_t expected[] = {0, 6, 7, 12, 13, 14, 15, 16, 21, 17, 2};
    ASSERT_EQ(n, 11);
    for (int32_t i = 0; i < n; ++i)
        EXPECT_EQ(ResultsFilterIndex(ids[i]), expected[i]) << ids[i];
    EXPECT_EQ(ResultsFilterIndex(ID_RESULTS_GENERAL_VIEW), -1);
    EXPECT_STREQ(HelpPageOfContext(HELP_CONTEXT_TUTORIAL), "tutorial.html");
    EXPECT_STREQ(HelpPageOfContext(1), "");
    // The windows' topics: the main window, a table, the viewers and their plots.
    const struct {
        int32_t nContext;
        const char* sPage;
    } windows[] = {{HELP_CONTEXT_MAIN_WINDOW, "commands.html"},
                   {HELP_CONTEXT_DATA_TABLE, "editor.html"},
                   {HELP_CONTEXT_RESULT_VIEWER, "viewer.html"},
                   {HELP_CONTEXT_DATA_VIEWER, "viewer.html"},
                   {2002, "viewer.html"},
                   {1903, "viewer.html"},
                   {1899, ""},
                   {3000, ""},
                   // The dialogs of the editor's commands and of the exchange formats.
                   {HELP_CONTEXT_RESOURCE_BASE + 9013, "editor.html#dialogs"},
                   {HELP_CONTEXT_RESOURCE_BASE + 9090, "editor.html#dialogs"},
                   {HELP_CONTEXT_RESOURCE_BASE + 19005, "exchange.html"},
                   {HELP_CONTEXT_RESOURCE_BASE + 19100, ""},
                   {4108, "exchange.html"},
                   // The design wizard's pages and dialogs.
                   {6102, "design.html#method"},
                   {6113, "design.html#generate"},
                   {6124, "design.html#extlastchecks"},
                   {6101, ""},
                   {6125, ""},
                   {HELP_CONTEXT_LAB_REPORT, "design.html#labreport"},
                   {HELP_CONTEXT_DELETE_DESIGN_VAR, "design.html#deletevar"},
                   {HELP_CONTEXT_DESIGN_VAR, "design.html#designvar"},
                   {HELP_CONTEXT_MIXTURE_VAR, "design.html#designvar"},
                   {HELP_CONTEXT_NONDESIGN_VAR, "design.html#nondesignvar"},
                   // The set-up sheets of statistics, curve resolution, classification and
                   // clustering, and the sub-groups of the statistics.
                   {HELP_CONTEXT_STATISTICS, "analyses.html#statistics"},
                   {HELP_CONTEXT_SUBGROUPS, "analyses.html#subgroups"},
                   {HELP_CONTEXT_MCR, "analyses.html#mcr"},
                   {HELP_CONTEXT_CLASSIFICATION, "analyses.html#classification"},
                   {HELP_CONTEXT_CLUSTERING, "analyses.html#clustering"}};
    for (const auto& w : windows)
        EXPECT_STREQ(HelpPageOfContext(w.nContext), w.sPage) << w.nContext;
}

} // namespace
} // namespace appcmd

namespace appcmd {
namespace {

TEST(AppCommands, ResultsFilterListHasEveryIndexInBothCases)
{
    EXPECT_EQ(ResultsFilters().size(), 22u);
    EXPECT_STREQ(ResultsFilters()[6].sName, "PCA");
    EXPECT_STREQ(ResultsFilters()[21].sName, "MCR");
    EXPECT_STREQ(ResultsFilters()[2].sName, "Data Tables");
    const std::string s = ResultsFilterString();
    EXPECT_NE(s.find("PCA (*.11D)|*.11D;*.11d"), std::string::npos);
    EXPECT_NE(s.find("All Files (*)|*"), std::string::npos);
    size_t bars = 0;
    for (char c : s)
        bars += c == '|';
    EXPECT_EQ(bars, 2u * 22u - 1u);
}

} // namespace
} // namespace appcmd
