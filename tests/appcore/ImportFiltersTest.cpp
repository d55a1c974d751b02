// The import filters of each command, the filter remembered per user and command, the command's
// loop around the file dialog and the handler's result, and the text form of window placements.

#include "CoreFixture.h"

#include "appcore/ImportFilters.h"
#include "impexp/ImpExpHandler.h"
#include "impexp/ImportContext.h"
#include "store/UserDefs.h"

#include <gtest/gtest.h>

namespace test {
namespace {

class ImportFilters : public CoreFixture {
protected:
    ImportFilters()
    {
        StartCore();
        EXPECT_TRUE(core->LoginUser("Anna Berg"));
    }
    ~ImportFilters() override
    {
        SetImportFileChooser({});
        SetClassicImportFileChooser({});
        SetEditorImportRunner({});
    }
};

TEST_F(ImportFilters, DefaultFilterIsRememberedWithinTheCommandsRange)
{
    struct Case {
        int32_t nId;
        bool b3D;
        int32_t nStore;
        int32_t nExpected;
    };
    const Case cases[] = {
        {56210, false, 14, 14}, // "V5 MSC" for V5 Results
        {56211, false, 16, 16}, // another command keeps its own
        {56213, false, 18, 18}, // two-way ASCII
        {56213, true, 10, 10},  // three-way ASCII
        {56216, false, 3, 0},   // JCAMP-DX: always 0
        {56225, false, 5, 0},
    };
    for (const Case& c : cases) {
        SetImportDefaultFilter(c.nId, c.nStore, c.b3D);
        EXPECT_EQ(GetImportDefaultFilter(c.nId, c.b3D), c.nExpected) << c.nId;
    }
    // A stored 15 for V5 Results lies outside 11-14: the store is left as it was.
    SetImportDefaultFilter(56210, 15, false);
    EXPECT_EQ(GetImportDefaultFilter(56210, false), 14);
    core->GetCurUserDefs()->GetContextDir().SetDirItemInt("DIALOG\\READDLG_IMP\\V5RES", "DefaultFilterIdx",
                                                          15);
    EXPECT_EQ(GetImportDefaultFilter(56210, false), 11);
}

// The imports read the user's editor format and make a file's type code the current one.
TEST_F(ImportFilters, ImportsReachTheUsersFormatAndTheCurrentFileType)
{
    core->GetCurUserDefs()->SetEdFormat(1);
    core->GetCurUserDefs()->SetEdDecimals(2);
    int32_t nType = 0, nDecimals = 0;
    ImportEditorFormat(nType, nDecimals);
    EXPECT_EQ(nType, 1);
    EXPECT_EQ(nDecimals, 2);
    ImportSetCurFileTypeCode(FTC_RES_PLS2);
    EXPECT_EQ(core->GetCurFileTypeCode(), FTC_RES_PLS2);
}

TEST_F(ImportFilters, CommandsListTheirFiltersAndHandlers)
{
    struct Case {
        int32_t nId;
        bool b3D;
        size_t nFilters;
        int32_t nIndex;
        const char* sName;
        int32_t nHandler;
    };
    const Case cases[] = {
        {56213, false, 26, 18, "ASCII Files", 16},
        {56213, true, 13, 10, "ASCII Files", 16},
        {56215, true, 13, 11, "Excel Spreadsheet Files", 17},
        {56216, false, 1, 0, "JCAMP-DX", 20},
        {56208, false, 26, 0, "PCA", 1},
        {56210, false, 26, 14, "V5 MSC", 15},
        {56245, true, 1, 0, "F3d Files", 29},
        {56225, false, 1, 0, " ", 31},
    };
    for (const Case& c : cases) {
        CFileFilterManager m;
        PrepareImportFilters(m, c.nId, c.b3D);
        ASSERT_EQ(static_cast<size_t>(m.GetNumFilters()), c.nFilters) << c.nId;
        m.SelectFilter(c.nIndex);
        EXPECT_EQ(m.GetSelectedFilter().GetFileType(), c.sName) << c.nId;
        EXPECT_EQ(m.GetSelectedFilter().GetImportHIdx(), c.nHandler) << c.nId;
    }
    EXPECT_EQ(MapImport3DCommand(56240), 56213);
    EXPECT_EQ(MapImport3DCommand(56244), 56208);
    EXPECT_FALSE(ImportHasFileDialog(56216));
    EXPECT_TRUE(ImportHasFileDialog(56213));
}

TEST_F(ImportFilters, CancelInsideTheHandlerShowsTheDialogAgainWithItsFilter)
{
    CreateImpExpHandlers();
    std::vector<int32_t> shownWith;
    int nRuns = 0;
    SetImportFileChooser([&](CFileFilterManager& m, std::string& s) {
        shownWith.push_back(m.GetSelectedFilterIdx());
        if (shownWith.size() > 2)
            return false;
        s = "/tmp/x.csv";
        return true;
    });
    SetEditorImportRunner([&](CImpExpHandler&, const std::string&, bool, CCoreDoc*& rp) {
        ++nRuns;
        rp = nullptr;
        return IMPEXP_NOTHING;
    });
    CCoreDoc* pDoc = reinterpret_cast<CCoreDoc*>(1);
    EXPECT_EQ(DoFileImport(ID_FILE_IMPORT_ASCII, pDoc, false), 2);
    EXPECT_EQ(pDoc, nullptr);
    EXPECT_EQ(nRuns, 2);
    EXPECT_EQ(shownWith, (std::vector<int32_t>{18, 18, 18}));
    // Without a file dialog the second pass after a cancel ends the command.
    nRuns = 0;
    EXPECT_EQ(DoFileImport(ID_FILE_IMPORT_DATABASE, pDoc, false), 2);
    EXPECT_EQ(nRuns, 1);
    // Another code: one message naming the file.
    SetEditorImportRunner([&](CImpExpHandler&, const std::string&, bool, CCoreDoc*& rp) {
        rp = nullptr;
        return IMPEXP_CORRUPT;
    });
    shownWith.clear();
    hooks.boxes.clear();
    EXPECT_EQ(DoFileImport(ID_FILE_IMPORT_ASCII, pDoc, false), 2);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("\"/tmp/x.csv\""), std::string::npos);
    EXPECT_NE(hooks.boxes[0].text.find("The file data has been corrupted"), std::string::npos);
    DestroyImpExpHandlers();
}

// Holding Shift gives the classic dialog: the filters as name and pattern pairs, the default
// filter to start on, and the one the user ended on remembered.
TEST_F(ImportFilters, ShiftGivesTheClassicDialogWithTheFilterText)
{
    CreateImpExpHandlers();
    int nExplorer = 0, nClassic = 0;
    std::string sText;
    int32_t nStart = -1;
    SetImportFileChooser([&](CFileFilterManager&, std::string&) {
        ++nExplorer;
        return false;
    });
    SetClassicImportFileChooser([&](const std::string& t, int32_t& n, std::string& s) {
        ++nClassic;
        sText = t;
        nStart = n;
        n = 14; // "V5 MSC"
        s = "/tmp/model.MSC";
        return true;
    });
    SetEditorImportRunner([&](CImpExpHandler&, const std::string&, bool, CCoreDoc*& rp) {
        rp = nullptr;
        return IMPEXP_FAILED;
    });
    struct Case {
        bool bShift;
        int nExplorer, nClassic;
    };
    for (const Case& c : {Case{false, 1, 0}, Case{true, 1, 1}}) {
        hooks.shiftKeyDown = c.bShift;
        CCoreDoc* pDoc = nullptr;
        DoFileImport(56210, pDoc, false);
        EXPECT_EQ(nExplorer, c.nExplorer) << c.bShift;
        EXPECT_EQ(nClassic, c.nClassic) << c.bShift;
    }
    EXPECT_EQ(sText.rfind("PCA|*.11D|Regression|", 0), 0u) << sText;
    EXPECT_NE(sText.find("|V5 MSC|*.MSC|V5 Data|*.VTS|"), std::string::npos);
    EXPECT_EQ(sText.substr(sText.size() - 19), "MVACDF Files|*.CDF|");
    EXPECT_EQ(nStart, 11);
    EXPECT_EQ(GetImportDefaultFilter(56210, false), 14);
    CFileFilterManager m;
    PrepareImportFilters(m, 56210, false);
    EXPECT_EQ(ClassicImportFilterText(m), sText);
    // Cancel in the classic dialog ends the command.
    SetClassicImportFileChooser([&](const std::string&, int32_t&, std::string&) { return false; });
    CCoreDoc* pDoc = nullptr;
    EXPECT_EQ(DoFileImport(56210, pDoc, false), 2);
    // Without a classic dialog Shift held asks the one chooser.
    SetClassicImportFileChooser({});
    hooks.shiftKeyDown = true;
    EXPECT_EQ(DoFileImport(56210, pDoc, false), 2);
    EXPECT_EQ(nExplorer, 2);
    DestroyImpExpHandlers();
}

TEST(WindowPlacement, TextOfTenNumbers)
{
    SWindowPlacement w;
    ASSERT_TRUE(WindowPlacementFromString(w, "0,1,-1,-1,-1,-1,22,22,800,600"));
    EXPECT_EQ(w.flags, 0u);
    EXPECT_EQ(w.showCmd, 1u);
    EXPECT_EQ(w.ptMinX, -1);
    EXPECT_EQ(w.ptMaxY, -1);
    EXPECT_EQ(w.left, 22);
    EXPECT_EQ(w.bottom, 600);
    EXPECT_EQ(w.length, 44u);
    EXPECT_EQ(WindowPlacementToString(w), "0,1,-1,-1,-1,-1,22,22,800,600");
    for (const char* s : {"0,1,-1,-1,-1,-1,22,22,800", "", "a,1,2,3,4,5,6,7,8,9", "0;1;2;3;4;5;6;7;8;9"})
        EXPECT_FALSE(WindowPlacementFromString(w, s)) << s;
}

} // namespace
} // namespace test
