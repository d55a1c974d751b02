#include "CoreFixture.h"

#include "base/Codes.h"
#include "base/Exceptions.h"
#include "store/UserDefs.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace test {
namespace {

/// A native-file header of 260 bytes carrying only a file type code.
void WriteTypedFile(const std::string& path, int32_t code, size_t size = 260)
{
    std::string bytes(size, '\0');
    if (size >= 84)
        std::memcpy(bytes.data() + 80, &code, 4);
    WriteFileBytes(path, bytes);
}

class DocumentsTest : public CoreFixture {
protected:
    DocumentsTest() : editor("Data Table"), viewer("Predefined Plot")
    {
        StartCore();
        core->InstallStdEditorDocTemplate(&editor);
        core->InstallPreViewerDocTemplate(&viewer);
    }
    ~DocumentsTest() override
    {
        if (core)
            core->SaveCurUserDefs();
        core.reset();
    }
    std::string File(const std::string& name, int32_t code)
    {
        const std::string p = tmp.File(name);
        WriteTypedFile(p, code);
        return p;
    }
    static int32_t CauseOf(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const CExtFileException& e) {
            return e.m_cause;
        }
        return -1;
    }

    CKestMultiDocTemplate editor;
    CKestMultiDocTemplate viewer;
};

TEST_F(DocumentsTest, FilesGoToTheEditorOrTheViewerByTheirTypeCode)
{
    struct Case {
        int32_t code;
        CKestMultiDocTemplate* tmpl;
        unsigned icon;
    } cases[] = {{1000, &editor, 2207},
                 {1004, &editor, 2202},
                 {1070, &editor, 2226},
                 {1011, &viewer, 2214},
                 {1050, &viewer, 2214 /* unchanged */}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = File("f" + std::to_string(n++) + ".bin", c.code);
        CCoreDoc* doc = core->OpenDocument(path);
        ASSERT_NE(doc, nullptr) << c.code;
        EXPECT_EQ(doc->GetDocTemplate(), c.tmpl) << c.code;
        EXPECT_EQ(doc->GetPathName(), path);
        EXPECT_EQ(doc->GetFileTypeCode(), c.code);
        EXPECT_EQ(core->GetFrameIconId(), c.icon) << c.code;
    }
    EXPECT_EQ(editor.GetDocuments().size(), 3u);
    EXPECT_EQ(viewer.GetDocuments().size(), 2u);
    EXPECT_EQ(core->GetCurFileTypeCode(), 1050);
}

TEST_F(DocumentsTest, TheViewerRefusesDataAndScatterCorrectionModels)
{
    EXPECT_EQ(core->OpenViewerDocument(File("m.bin", FTC_RES_MSC)), nullptr);
    EXPECT_EQ(core->OpenViewerDocument(File("e.bin", FTC_RES_EMSC)), nullptr);
    EXPECT_EQ(core->OpenViewerDocument(File("d.bin", FTC_DATA)), nullptr);
    ASSERT_EQ(hooks.boxes.size(), 3u);
    EXPECT_EQ(hooks.boxes[0].text, "MSC results can not be opened by the Viewer");
    EXPECT_EQ(hooks.boxes[1].text, "EMSC results can not be opened by the Viewer");
    EXPECT_NE(hooks.boxes[2].text.find("To plot raw data open the file in the Editor"), std::string::npos);
    EXPECT_TRUE(viewer.GetDocuments().empty());
    EXPECT_NE(core->OpenViewerDocument(File("p.bin", FTC_RES_PCA)), nullptr);
}

TEST_F(DocumentsTest, OtherFilesGiveFileErrors)
{
    const std::string other = File("other.bin", 1080);
    const std::string shortFile = tmp.File("short.bin");
    WriteTypedFile(shortFile, 1000, 200);
    EXPECT_EQ(CauseOf([&] { core->OpenDocument(other); }), FE_NOT_KEST_FILE);
    EXPECT_EQ(CauseOf([&] { core->OpenDocument(shortFile); }), FE_NOT_KEST_FILE);
    EXPECT_EQ(CauseOf([&] { core->OpenDocument(tmp.File("missing.00d")); }), CFileException::fileNotFound);
    EXPECT_EQ(CauseOf([&] { core->OpenDocument(tmp.path().string()); }), FE_NOT_KEST_FILE);
    EXPECT_EQ(CauseOf([&] { core->OpenViewerDocument(other); }), FE_NOT_KEST_FILE);
    EXPECT_TRUE(editor.GetDocuments().empty());
    EXPECT_TRUE(viewer.GetDocuments().empty());
}

TEST_F(DocumentsTest, NewDocumentsAreTitledByTheirKind)
{
    struct TypedFIB : CFIB {
        explicit TypedFIB(int32_t code) { SetFileTypeCode(code); }
    };
    auto data = [](int32_t code) -> std::unique_ptr<CFIB> { return std::make_unique<TypedFIB>(code); };
    EXPECT_EQ(core->NewEditorDocument(data(FTC_DATA))->GetTitle(), "DATA1");
    EXPECT_EQ(core->NewEditorDocument(data(FTC_DATA_DES_BOXBEHNKEN))->GetTitle(), "DATA2");
    CCoreDoc* res = core->NewViewerDocument(data(FTC_RES_3DPLS), "DATA1");
    EXPECT_EQ(res->GetTitle(), "RESULT1");
    EXPECT_EQ(res->m_sSourceTable, "DATA1");
    EXPECT_EQ(core->GetCurFileTypeCode(), FTC_RES_3DPLS);
    editor.CloseDocument(editor.GetDocuments().front().get());
    EXPECT_EQ(core->NewEditorDocument(data(FTC_DATA))->GetTitle(), "DATA3"); // numbers are not reused
}

// A new document's title is free among the open windows and the files a session's end keeps: after
// a logout kept RESULT1, the next result is not a second RESULT1 whose first save proposes the kept
// file. Each step takes one more place where such a file lies.
TEST_F(DocumentsTest, ANewTitleIsFreeAmongTheOpenWindowsAndTheKeptFiles)
{
    struct TypedFIB : CFIB {
        explicit TypedFIB(int32_t code) { SetFileTypeCode(code); }
    };
    auto data = [](int32_t code) -> std::unique_ptr<CFIB> { return std::make_unique<TypedFIB>(code); };
    // The current folder, where Save As proposes a result never saved, is the test's own.
    TempDir here, elsewhere, saveFolder;
    std::error_code ec;
    const std::filesystem::path cwdWas = std::filesystem::current_path(ec);
    std::filesystem::current_path(here.path());
    struct SBack {
        std::filesystem::path p;
        ~SBack()
        {
            std::error_code e;
            std::filesystem::current_path(p, e);
        }
    } back{cwdWas};
    const std::string kept = stateHome.path().string() + "/veltrane/kept";
    std::filesystem::create_directories(kept);

    // The kept RESULT1 reopened as a window, its file where no other rule looks.
    const std::string reopened = elsewhere.File("RESULT1.11D");
    WriteTypedFile(reopened, FTC_RES_PCA);
    ASSERT_NE(core->OpenDocument(reopened), nullptr);
    // A result of another kind kept in the data root, in another letter case.
    WriteTypedFile(root + "result2.20d", FTC_RES_ANALYSIS_OF_EFFECTS);
    // One kept in the state folder's kept folder.
    WriteTypedFile(kept + "/RESULT3.11D", FTC_RES_PCA);
    // One where Save As proposes it: the current folder.
    WriteTypedFile(here.File("RESULT4.42D"), FTC_RES_PLS2);
    EXPECT_EQ(core->NewViewerDocument(data(FTC_RES_PCA), "DATA1")->GetTitle(), "RESULT5");

    // The folder of the table a result comes from, where its save proposes it.
    WriteTypedFile(saveFolder.File("RESULT6.11D"), FTC_RES_PCA);
    EXPECT_EQ(core->GetNewDocTitle(FTC_RES_PCA, saveFolder.path().string()), "RESULT7");
    // A name of another kind of file, or with another ending, takes nothing.
    WriteTypedFile(root + "RESULT8.00D", FTC_DATA);
    WriteFileBytes(root + "RESULT8.txt", "notes");
    EXPECT_EQ(core->GetNewDocTitle(FTC_RES_PCA), "RESULT8");

    // Tables alike: a kept DATA1 in the current folder, a DATA2 window.
    WriteTypedFile(here.File("DATA1.00D"), FTC_DATA);
    WriteTypedFile(elsewhere.File("data2.70D"), FTC_DATA_3D);
    ASSERT_NE(core->OpenDocument(elsewhere.File("data2.70D")), nullptr);
    EXPECT_EQ(core->NewEditorDocument(data(FTC_DATA))->GetTitle(), "DATA3");
}

TEST_F(DocumentsTest, AnOpenDocumentIsFoundByItsCanonicalPathOnly)
{
    const std::string lower = File("case.00d", FTC_DATA);
    const std::string upper = File("CASE.00d", FTC_DATA);
    core->OpenDocument(lower);
    EXPECT_EQ(core->ActivateOpenDocument(upper), nullptr);
    const std::string dotted = tmp.path().string() + "/./case.00d";
    ASSERT_NE(core->ActivateOpenDocument(dotted), nullptr);
    EXPECT_EQ(core->activated, std::vector<std::string>{lower});
}

// A file opened through a link of the user's is the file the link names: the document takes
// that file's name, so that its companions are read and saved beside it. A link another user
// made keeps its own name (a save through it is refused).
TEST_F(DocumentsTest, AFileOpenedThroughALinkIsTheFileItNames)
{
    std::filesystem::create_directory(tmp.path() / "store");
    const std::string real = File("store/real.00D", 1000), link = tmp.File("linked.00D");
    std::filesystem::create_symlink("store/real.00D", link);
    CCoreDoc* doc = core->OpenDocument(link);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetPathName(), std::filesystem::canonical(real).string());
    EXPECT_EQ(doc->GetFileTypeCode(), 1000);
    if (::geteuid() != 0)
        GTEST_SKIP() << "a link of another user needs the right to give a file away";
    const std::string theirs = tmp.File("theirs.00D");
    std::filesystem::create_symlink(File("store/second.00D", 1000), theirs);
    ASSERT_EQ(::lchown(theirs.c_str(), 4242, 4242), 0);
    CCoreDoc* other = core->OpenDocument(theirs);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetPathName(), theirs);
}

TEST_F(DocumentsTest, RecentFilesArePerUserAndSurviveARestart)
{
    ASSERT_TRUE(core->LoginUser("Anna Berg"));
    const std::string data = File("wine.00d", FTC_DATA);
    const std::string result = File("wine-pca.11d", FTC_RES_PCA);
    const std::string gone = File("old.00d", FTC_DATA);
    core->OpenDocument(gone);
    core->OpenDocument(result);
    core->OpenDocument(data);
    std::filesystem::remove(gone);
    core->SaveRecentFiles();

    StartCore();
    core->InstallStdEditorDocTemplate(&editor);
    core->InstallPreViewerDocTemplate(&viewer);
    ASSERT_TRUE(core->LoginUser("Anna Berg"));
    core->LoadRecentFiles();
    CMainRecentFileList* mru = core->GetRecentFileList();
    ASSERT_NE(mru, nullptr);
    EXPECT_EQ(mru->GetSize(), core->GetCurUserDefs()->GetGnMRUSize());
    EXPECT_EQ(mru->GetMenuTexts(),
              (std::vector<std::string>{"&1 wine\t[d]", "&2 wine-pca\t[r]", "&3 old\t[?]"}));
    EXPECT_EQ(mru->FindFile(result), 1);
}

TEST(RecentFileListTest, AddMovesUpAndDropsTheLast)
{
    TempDir tmp;
    CMainRecentFileList mru(3);
    mru.Add(tmp.File("a"));
    mru.Add(tmp.File("b"));
    mru.Add(tmp.File("A")); // another file
    EXPECT_EQ(mru[0], tmp.File("A"));
    mru.Add(tmp.path().string() + "/./b"); // the same file moves up, stored as given
    EXPECT_EQ(mru[0], tmp.path().string() + "/./b");
    EXPECT_EQ(mru[1], tmp.File("A"));
    EXPECT_EQ(mru[2], tmp.File("a"));
    mru.Add(tmp.File("c"));
    EXPECT_EQ(mru.FindFile(tmp.File("a")), -1);
    mru.SetSize(5);
    EXPECT_EQ(mru.GetSize(), 5);
    EXPECT_EQ(mru[0], tmp.File("c"));
    mru.EmptyList();
    EXPECT_TRUE(mru.GetMenuTexts().empty());
    for (int i = 0; i < 10; ++i)
        mru.SetSize(10), mru.Add(tmp.File("f" + std::to_string(i)));
    EXPECT_EQ(mru.GetMenuTexts()[9].substr(0, 3), "&0 ");
}

} // namespace
} // namespace test
