#include "appcore/AppCommands.h"

#include "plugins/bff3/ui/Bff3ImportChoice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>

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
                   // The plot dialogs and sheets of the result viewer, by their templates.
                   {HELP_CONTEXT_RESOURCE_BASE + 14003, "viewer.html"},
                   {HELP_CONTEXT_RESOURCE_BASE + 14041, "viewer.html"},
                   {HELP_CONTEXT_RESOURCE_BASE + 14500, "viewer.html"},
                   {HELP_CONTEXT_RESOURCE_BASE + 14505, "viewer.html"},
                   {HELP_CONTEXT_RESOURCE_BASE + 13999, ""},
                   {HELP_CONTEXT_RESOURCE_BASE + 15000, ""},
                   // The dialogs of the editor's commands and of the exchange formats.
                   {HELP_CONTEXT_RESOURCE_BASE + 9013, "editor.html#dialogs"},
                   {HELP_CONTEXT_RESOURCE_BASE + 9090, "editor.html#dialogs"},
                   // File > New, the import's target and the paste's method have sections of their own.
                   {HELP_CONTEXT_RESOURCE_BASE + 9059, "editor.html#newtable"},
                   {HELP_CONTEXT_RESOURCE_BASE + 9018, "editor.html#importtarget"},
                   {HELP_CONTEXT_RESOURCE_BASE + 9023, "editor.html#pastemethod"},
                   // An import's dialog opens the import section, an export's the export section.
                   {HELP_CONTEXT_RESOURCE_BASE + 19003, "exchange.html#import"},
                   {HELP_CONTEXT_RESOURCE_BASE + 19022, "exchange.html#import"},
                   {4110, "exchange.html#import"},
                   // "Brimrose Import" of the BFF-3 reader has a section of its own.
                   {4119, "exchange.html#brimrose"},
                   {HELP_CONTEXT_RESOURCE_BASE + 19004, "exchange.html#export"},
                   {HELP_CONTEXT_RESOURCE_BASE + 19005, "exchange.html#export"},
                   {HELP_CONTEXT_RESOURCE_BASE + 19021, "exchange.html#export"},
                   {4108, "exchange.html#export"},
                   {HELP_CONTEXT_RESOURCE_BASE + 19010, "exchange.html"},
                   {HELP_CONTEXT_RESOURCE_BASE + 19100, ""},
                   {4109, "exchange.html"},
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
                   // The set-up sheets of the Task menu (by the numbers the sheets set, also in
                   // simple mode), the sub-groups of the statistics and the set editor.
                   {HELP_CONTEXT_STATISTICS, "analyses.html#statistics"},
                   {HELP_CONTEXT_SUBGROUPS, "analyses.html#subgroups"},
                   {HELP_CONTEXT_CROSS_VALIDATION, "analyses.html#validation"},
                   {HELP_CONTEXT_TEST_SET, "analyses.html#validation"},
                   {HELP_CONTEXT_WEIGHTS, "analyses.html#validation"},
                   {HELP_CONTEXT_WARNING_LIMITS, "analyses.html#validation"},
                   {HELP_CONTEXT_INTERACTIONS, "analyses.html#pca"},
                   {HELP_CONTEXT_MCR, "analyses.html#mcr"},
                   {HELP_CONTEXT_CLASSIFICATION, "analyses.html#classification"},
                   {HELP_CONTEXT_CLUSTERING, "analyses.html#clustering"},
                   {10001, "analyses.html#pca"},
                   {10002, "analyses.html#pca"},
                   {10003, "analyses.html#regression"},
                   {10004, "analyses.html#regression"},
                   {10006, "analyses.html#effects"},
                   {10007, "analyses.html#effects"},
                   {10008, "analyses.html#responsesurface"},
                   {10009, "analyses.html#responsesurface"},
                   {10010, "analyses.html#prediction"},
                   {11033, "analyses.html#prediction3d"},
                   {10012, ""},
                   {HELP_CONTEXT_RESOURCE_BASE + 9030, "editor.html#sets"},
                   {HELP_CONTEXT_RESOURCE_BASE + 9029, "editor.html#dialogs"},
                   // The dialogs of user-defined components and import libraries.
                   {HELP_CONTEXT_RESOURCE_BASE + 9057, "userdefined.html#transformation"},
                   {HELP_CONTEXT_RESOURCE_BASE + 9070, "userdefined.html#analysis"},
                   {HELP_CONTEXT_RESOURCE_BASE + 9084, "userdefined.html#import"},
                   {HELP_CONTEXT_RESOURCE_BASE + 3023, "userdefined.html#udi"},
                   {HELP_CONTEXT_RESOURCE_BASE + 3024, "userdefined.html#udi"},
                   // The pages of System Setup: the supervisor's Users and Directories at their
                   // own topics, the others at the sheet's.
                   {HELP_CONTEXT_SETUP_USERS, "users.html#users"},
                   {HELP_CONTEXT_SETUP_DIRECTORIES, "users.html#dataroot"},
                   {HELP_CONTEXT_RESOURCE_BASE + 3010, "commands.html#systemsetup"},
                   {HELP_CONTEXT_RESOURCE_BASE + 3026, "commands.html#systemsetup"},
                   {HELP_CONTEXT_RESOURCE_BASE + 3027, ""}};
    for (const auto& w : windows)
        EXPECT_STREQ(HelpPageOfContext(w.nContext), w.sPage) << w.nContext;
    // The BFF-3 reader opens its topic itself, in the helper process.
    EXPECT_STREQ(HelpPageOfContext(HELP_CONTEXT_BFF3_IMPORT), bff3::kHelpTopic);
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

namespace appcmd {
namespace {

const std::filesystem::path kBook = std::filesystem::path(VELTRANE_SOURCE_DIR) / "src/ui/shell/help";

std::string ReadBookFile(const std::string& sName)
{
    std::ifstream f(kBook / sName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

/// Every match of group 1 of `re` in `s`.
std::set<std::string> Matches(const std::string& s, const std::regex& re)
{
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), re); it != std::sregex_iterator(); ++it)
        found.insert((*it)[1].str());
    return found;
}

/// Why the topic "page#anchor" cannot be shown from the book ("" when it can): the page must be
/// a file of the project's [FILES] and the anchor one of its <a name="...">.
std::string MissingTopic(const std::string& sTopic, const std::set<std::string>& files)
{
    const size_t hash = sTopic.find('#');
    const std::string page = sTopic.substr(0, hash);
    if (!files.count(page))
        return page + " is not among the book's files";
    const std::string html = ReadBookFile(page);
    if (html.empty())
        return page + " cannot be read";
    if (hash == std::string::npos)
        return "";
    const std::string anchor = sTopic.substr(hash + 1);
    if (!Matches(html, std::regex("<a name=\"([^\"]+)\"", std::regex::icase)).count(anchor))
        return page + " has no anchor " + anchor;
    return "";
}

TEST(AppCommands, EveryTopicOfTheHelpBookExists)
{
    // The project's files: the lines of its [FILES] section.
    std::set<std::string> files;
    {
        std::istringstream project(ReadBookFile("veltrane.hhp"));
        bool bFiles = false;
        for (std::string line; std::getline(project, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty() && line.front() == '[')
                bFiles = line == "[FILES]";
            else if (bFiles && !line.empty())
                files.insert(line);
        }
    }
    ASSERT_TRUE(files.count("index.html")) << kBook;
    // The build zips the files its list names.
    {
        std::ifstream f(kBook.parent_path() / "CMakeLists.txt");
        const std::string cmake((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        std::smatch m;
        ASSERT_TRUE(std::regex_search(cmake, m, std::regex("set\\(_help_files([^)]*)\\)")));
        std::set<std::string> zipped;
        std::istringstream words(m[1].str());
        for (std::string w; words >> w;)
            zipped.insert(w);
        for (const std::string& name : files)
            EXPECT_TRUE(zipped.count(name)) << name << " is not zipped";
        for (const char* name : {"veltrane.hhp", "veltrane.hhc", "veltrane.hhk"})
            EXPECT_TRUE(zipped.count(name)) << name << " is not zipped";
    }
    // Every topic a help context opens, over every context number the program gives.
    std::set<std::string> topics;
    for (int32_t n = 0; n <= HELP_CONTEXT_RESOURCE_BASE + 0x10000; ++n)
        if (const std::string page = HelpPageOfContext(n); !page.empty())
            topics.insert(page);
    EXPECT_GT(topics.size(), 20u);
    for (const std::string& t : topics)
        EXPECT_EQ(MissingTopic(t, files), "") << t;
    // Every entry of the contents and of the index.
    const std::regex local("<param name=\"Local\" value=\"([^\"]+)\"", std::regex::icase);
    for (const char* list : {"veltrane.hhc", "veltrane.hhk"}) {
        const std::set<std::string> entries = Matches(ReadBookFile(list), local);
        EXPECT_FALSE(entries.empty()) << list;
        for (const std::string& t : entries)
            EXPECT_EQ(MissingTopic(t, files), "") << list << ": " << t;
    }
    // Every link between the pages.
    for (const std::string& f : files) {
        const std::set<std::string> links =
            Matches(ReadBookFile(f), std::regex("<a href=\"([^\"]+)\"", std::regex::icase));
        for (const std::string& l : links) {
            if (l.find(':') == std::string::npos) {
                EXPECT_EQ(MissingTopic(l.front() == '#' ? f + l : l, files), "") << f << ": " << l;
            }
        }
    }
    // Every page of the project has its entry in the contents.
    const std::set<std::string> contents = Matches(ReadBookFile("veltrane.hhc"), local);
    for (const std::string& f : files) {
        bool bListed = false;
        for (const std::string& t : contents)
            bListed = bListed || t.substr(0, t.find('#')) == f;
        EXPECT_TRUE(bListed) << f << " is not in the contents";
    }
}

} // namespace
} // namespace appcmd
