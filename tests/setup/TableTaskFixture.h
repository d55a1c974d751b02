#pragma once
// A logged-in core with a table open in the data-table template, for the tests of the Task
// commands on an open table.

#include "appcore/AppCore.h"
#include "datatable/RawData.h"
#include "editing/EditorDocTemplate.h"
#include "editing/StdEditorDoc.h"
#include "store/User.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace setup_test {

/// A fresh data root in `tmp` with the user "Anna Berg" as the installed path of `core`, and `core`
/// as the program's core; the root's path.
inline std::string InstallOverFreshRoot(CAppCore& core, const test::TempDir& tmp)
{
    CUser::SetHashLimits(1, 8192);
    CAppCore::SetLoginFailureDelay(std::chrono::milliseconds(0));
    const std::string root = tmp.path().string() + "/root/";
    CreateDataRoot(root, "Anna Berg");
    pAppCore = &core;
    core.SetInstalledPath(root);
    return root;
}

/// InstallOverFreshRoot, then `core` initialised with "Anna Berg" logged in; the root's path.
inline std::string LogInOverFreshRoot(CAppCore& core, const test::TempDir& tmp)
{
    std::string root = InstallOverFreshRoot(core, tmp);
    EXPECT_TRUE(core.Initialize());
    EXPECT_TRUE(core.LoginUser("Anna Berg"));
    return root;
}

/// `table` in a new document of `tmpl` titled "DATA1".
inline CStdEditorDoc* OpenAsData1(CStdEditorDocTemplate& tmpl, std::unique_ptr<CRawData> table)
{
    auto* doc = static_cast<CStdEditorDoc*>(tmpl.CreateDocument());
    doc->CreateGridData(std::move(table));
    tmpl.SetNewDocTitle("DATA1");
    return static_cast<CStdEditorDoc*>(tmpl.OpenDocumentFile(doc, "", nullptr, true));
}

/// "Anna Berg" logged in to a core over a fresh data root; OpenTable opens a table in the template
/// as "DATA1". The open tables close when the test ends.
class TableTaskFixture : public testing::Test {
protected:
    TableTaskFixture()
    {
        LogInOverFreshRoot(core, tmp);
        core.InstallStdEditorDocTemplate(&tmpl);
        RegisterDataTableClasses();
    }
    ~TableTaskFixture() override
    {
        while (!tmpl.GetDocuments().empty())
            tmpl.CloseDocument(tmpl.GetDocuments().front().get());
        pAppCore = nullptr;
    }
    void OpenTable(std::unique_ptr<CRawData> table) { doc = OpenAsData1(tmpl, std::move(table)); }

    test::TempDir tmp;
    test::ScriptedHooks hooks;
    CVeltraneCore core{50, false};
    CStdEditorDocTemplate tmpl;
    CStdEditorDoc* doc = nullptr;
};

} // namespace setup_test
