// The open tables a three-way sheet offers as Y: saved two-way editor documents only.

#include "ThreeWayFixture.h"

#include "editing/EditorDocTemplate.h"
#include "editing/StdEditorDoc.h"
#include "store/User.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace setup_test;

// Three documents are open side by side, and just the two-way one that has a file may be listed.
// Opening its path again must lead to the document already open.
TEST(OpenDataTables, OnlySavedTwoWayTablesAreListedAndOpeningOneTwiceFindsTheSameDocument)
{
    test::ScriptedHooks hooks;
    test::TempDir tmp;
    CUser::SetHashLimits(1, 8192);
    CAppCore::SetLoginFailureDelay(std::chrono::milliseconds(0));
    const std::string root = tmp.path().string() + "/root/";
    CreateDataRoot(root, "Anna Berg");
    CVeltraneCore core(50, false);
    // The global points at a local object, so it has to be cleared again before core goes out of
    // scope.
    pAppCore = &core;
    core.SetInstalledPath(root);
    ASSERT_TRUE(core.Initialize());
    ASSERT_TRUE(core.LoginUser("Anna Berg"));
    CStdEditorDocTemplate tmpl;
    core.InstallStdEditorDocTemplate(&tmpl);
    RegisterDataTableClasses();

    // A saved table, an unsaved one and a saved three-way one.
    const std::string saved = tmp.File("y.00D"), cube = tmp.File("cube.70D");
    MakeTable(4, 2)->SaveToFile(saved);
    Make3DTable(4, 2, 2)->SaveToFile(cube);
    auto* unsaved = static_cast<CStdEditorDoc*>(tmpl.CreateDocument());
    unsaved->CreateGridData(MakeTable(4, 1));
    tmpl.SetNewDocTitle("DATA9");
    tmpl.OpenDocumentFile(unsaved, "", nullptr, true);
    ASSERT_NE(core.OpenDocument(cube), nullptr);
    SOpenDataTable entry;
    ASSERT_TRUE(OpenDataTableFile(saved, entry));
    EXPECT_EQ(entry.sPath, saved);
    const std::vector<SOpenDataTable> list = ListOpenDataTables();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].pDoc, entry.pDoc);
    EXPECT_FALSE(list[0].pTable->Is3DDataSet());
    SOpenDataTable again;
    ASSERT_TRUE(OpenDataTableFile(saved, again));
    EXPECT_EQ(again.pDoc, entry.pDoc);
    // The unsaved table, the cube and the saved table make three; the second opening of the saved
    // path must add no fourth.
    EXPECT_EQ(tmpl.GetDocuments().size(), 3u);

    // The loop ends because closing takes a document out of the template's list, so front() is
    // fetched afresh each round.
    while (!tmpl.GetDocuments().empty())
        tmpl.CloseDocument(tmpl.GetDocuments().front().get());
    pAppCore = nullptr;
}
