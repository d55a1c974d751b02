// File-type filters: matching, groups, preferred extensions, the kinds and their companions.
#include "filedlg/FileFilter.h"
#include "filedlg/FilterKinds.h"

#include "base/Exceptions.h"
#include "engine/V5Data.h"
#include "store/FIB.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using test::TempDir;

TEST(FileFilter, PatternsMatchWholeNamesIgnoringCase)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.00D", "mydata.00d", true},
        {"*.00D", "MYDATA.00D", true},
        {"*.00D", "mydata.00DX", false},
        {"*.00D", "mydata", false},
        {"C00?.VTM", "C001.VTM", true},
        {"C00?.VTM", "C00.VTM", false},
        {"C00?.VTM", "C0012.VTM", false},
        {"*.WK?", "SHEET.WK3", true},
        {"*.WK?", "SHEET.WK", false},
        {"*.SPC;*.CGM", "a.cgm", true},
        {"*.SPC;*.CGM", "a.spc", true},
        {"*.*", "a.b", true},
        {"*.*", "ab", false},
        {";;*.x", "a.x", true},
    };
    for (const Case& c : cases) {
        CFileFilter f("t", c.pattern, "X", -1, -1);
        std::string name = c.name;
        EXPECT_EQ(f.GetFilterIdxFromFileName(name), c.match ? 0 : -1) << c.pattern << " " << c.name;
        EXPECT_EQ(name, c.name);
    }
}

TEST(FileFilter, PreferredExtensions)
{
    CFileFilter three("t", "*.x", "01D;02D;03D", -1, -1), empty("t", "*.x", "", -1, -1),
        two("t", "*.x", "TXT;CSV", -1, -1);
    EXPECT_EQ(three.GetNumPrefExt(), 3);
    EXPECT_EQ(empty.GetNumPrefExt(), 1);
    EXPECT_EQ(two.GetPrefExt(1), "CSV");
    auto data = MakeAllDataFilter();
    EXPECT_EQ(data->GetPrefExt(0), "00D");
    auto designed = MakeGroupFilter("g", {EFileKind::DesignedData, EFileKind::Data});
    EXPECT_EQ(designed->GetPrefExt(0), "01D");
    EXPECT_EQ(designed->GetNumPrefExt(), 12);
    EXPECT_EQ(designed->GetPrefExt(11), "00D");
}

TEST(FileFilter, GroupsHandFilesToTheirMembers)
{
    test::ScriptedHooks hooks;
    CFileFilterManager fm;
    EXPECT_EQ(fm.GetSelectedFilterIdx(), -1);
    EXPECT_EQ(fm.GetNumFilters(), 0);
    fm.AddFilter(MakeAllDataFilter());
    fm.SelectFilter(0);
    const auto& g = fm.GetFilter(0);
    EXPECT_EQ(g.GetFilter().substr(0, 13), "*.00D;*.70D;*");
    struct Case {
        const char* name;
        int idx;
        const char* type;
    } cases[] = {
        {"x.00D", 0, "Data"}, {"x.70D", 1, "3D Data"}, {"x.61D", 2, "Designed Data"}, {"x.11D", -1, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(g.GetFilterIdxFromFileName(c.name), c.idx) << c.name;
        const CFileFilter& f = fm.GetFilterFromFileName(c.name);
        EXPECT_EQ(f.GetFileType(), c.type) << c.name;
        EXPECT_EQ(f.CanDelete(), c.idx >= 0) << c.name;
    }
    auto reg = MakeRegressionFilter(2, -1);
    ASSERT_EQ(reg->GetNumSubFilters(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(reg->GetSubFilter(i).GetImportHIdx(), 2);
}

TEST(FileFilter, KindsAndTheirFlags)
{
    EXPECT_FALSE(MakeAsciiFilter(16, -1)->CanSwitchFilter());
    EXPECT_TRUE(MakeAsciiFilter(-1, 0)->CanSwitchFilter());
    auto pca = MakeNativeFilter(EFileKind::PCA);
    EXPECT_TRUE(pca->HasObjWarnFile() && pca->HasVariance() && pca->IsModelFile() && pca->HasNotesFile());
    EXPECT_TRUE(MakeNativeFilter(EFileKind::DesignedData)->HasLabReport());
    EXPECT_FALSE(MakeNativeFilter(EFileKind::Classification)->IsModelFile());
    auto v5 = MakeV5ModelFilter();
    EXPECT_FALSE(v5->CanDelete() || v5->CanRename());
    EXPECT_EQ(v5->GetDisplayName("C00ABC.VTM"), "ABC.VTM");
    EXPECT_EQ(v5->GetRealName("ABC.VTM"), "C00ABC.VTM");
    EXPECT_EQ(MakeV5ClassFilter()->GetDisplayName("A0X.CLA"), "X.CLA");
}

TEST(FileFilter, NotesAndCommentLines)
{
    auto f = MakeNativeFilter(EFileKind::Data);
    EXPECT_EQ(f->GetNotesFileName("SYSTEM.SYS"), "SYSTEM.NOT");
    EXPECT_EQ(f->GetNotesFileName("x.ab"), "");
    EXPECT_EQ(f->GetLogFileName("x.00D"), "x.00L");
    const auto forty = CV5FileFilter::CommentLines(std::string(40, 'c'));
    ASSERT_EQ(forty.size(), 2u);
    EXPECT_EQ(forty[0].size(), 36u);
    EXPECT_EQ(forty[1].size(), 4u);
    const auto long300 = CV5FileFilter::CommentLines(std::string(300, 'c'));
    ASSERT_EQ(long300.size(), 7u);
    for (const auto& l : long300)
        EXPECT_EQ(l.size(), 36u);
    EXPECT_TRUE(CV5FileFilter::CommentLines("").empty());
}

void Touch(const std::string& p)
{
    test::WriteFileBytes(p, "x");
}

TEST(FileFilterFiles, DeleteRemovesTheCompanionsPresent)
{
    TempDir tmp;
    for (const char* n : {"x.11D", "x.11T", "x.11W", "x.11P", "keep.11L"})
        Touch(tmp.File(n));
    MakeNativeFilter(EFileKind::PCA)->Delete(tmp.File("x.11D"));
    for (const char* n : {"x.11D", "x.11T", "x.11W", "x.11P"})
        EXPECT_FALSE(std::filesystem::exists(tmp.File(n))) << n;
    EXPECT_TRUE(std::filesystem::exists(tmp.File("keep.11L")));
}

// Renaming used to move notes and log without looking whether they exist: without x.00T the main
// file already carried its new name when the rename failed, splitting the set.
TEST(FileFilterFiles, RenameMovesTheWholeSetOrNothing)
{
    TempDir tmp;
    for (const char* n : {"x.00D", "x.00L", "x.00P"})
        Touch(tmp.File(n));
    auto f = MakeNativeFilter(EFileKind::Data);
    f->Rename(tmp.File("x.00D"), tmp.File("y.00D"));
    for (const char* n : {"y.00D", "y.00L", "y.00P"})
        EXPECT_TRUE(std::filesystem::exists(tmp.File(n))) << n;
    for (const char* n : {"x.00D", "x.00L", "x.00P", "y.00T"})
        EXPECT_FALSE(std::filesystem::exists(tmp.File(n))) << n;

    // A companion target in the way: nothing moves, and the error names it.
    Touch(tmp.File("z.00L"));
    try {
        f->Rename(tmp.File("y.00D"), tmp.File("z.00D"));
        ADD_FAILURE() << "no error";
    } catch (const CExtFileException& e) {
        EXPECT_NE(e.m_sExtInfo.find("z.00L"), std::string::npos);
    }
    EXPECT_TRUE(std::filesystem::exists(tmp.File("y.00D")));
    EXPECT_TRUE(std::filesystem::exists(tmp.File("y.00L")));
    EXPECT_FALSE(std::filesystem::exists(tmp.File("z.00D")));

    // A target the system refuses leaves every file where it was.
    EXPECT_THROW(f->Rename(tmp.File("y.00D"), tmp.File("nofolder/z.00D")), CExtFileException);
    EXPECT_TRUE(std::filesystem::exists(tmp.File("y.00D")));
    EXPECT_TRUE(std::filesystem::exists(tmp.File("y.00P")));

    // Replacing: the old target and the stale companion give way, the set arrives whole.
    Touch(tmp.File("z.00D"));
    f->RenameSet(tmp.File("y.00D"), tmp.File("z.00D"), true);
    EXPECT_EQ(test::ReadFileBytes(tmp.File("z.00D")), "x");
    EXPECT_TRUE(std::filesystem::exists(tmp.File("z.00P")));
    EXPECT_FALSE(std::filesystem::exists(tmp.File("y.00D")));
    int nAside = 0;
    for (const auto& e : std::filesystem::directory_iterator(tmp.path()))
        nAside += e.path().filename().string().find(".aside") != std::string::npos;
    EXPECT_EQ(nAside, 0);
}

TEST(FileFilterFiles, CreatorOfAShortFileIsEmpty)
{
    TempDir tmp;
    test::WriteFileBytes(tmp.File("short.00D"), std::string(200, 'a'));
    EXPECT_EQ(MakeNativeFilter(EFileKind::Data)->GetCreator(tmp.File("short.00D")).GetUserName(), "");
    EXPECT_THROW(MakeNativeFilter(EFileKind::Data)->GetCreator(tmp.File("none.00D")), CExtFileException);
    CInfoLines lines;
    MakeNativeFilter(EFileKind::Data)->ExtractFileInfo(tmp.File("none.00D"), lines, 2);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "(File information unavailable)");
}

TEST(FileFilterFiles, AVersion5FileShowsItsCommentWithoutAnInternalError)
{
    TempDir tmp;
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    const float x[] = {1.5f, 2.5f, 3.5f, 4.5f};
    const std::vector<char> sams = MakeNameSlots({"S1", "S2"}), vars = MakeNameSlots({"A", "B"});
    int32_t status = -1;
    WRITEV5DATA(tmp.File("small.VTS"), "Wines of the north", x, nullptr, 2, 2, 0, sams.data(), vars.data(),
                nullptr, "X", "", status);
    ASSERT_EQ(status, 0);
    CInfoLines lines;
    CV5FileFilter("V5 Data", "*.VTS", "VTS", 10, -1).ExtractFileInfo(tmp.File("small.VTS"), lines, 2);
    EXPECT_EQ(lines, CInfoLines{"Wines of the north"});
    EXPECT_EQ(hooks.LastInternalError(), "");
}

} // namespace
