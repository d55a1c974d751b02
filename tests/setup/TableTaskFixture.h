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

/// "Anna Berg" logged in to a core over a fresh data root; OpenTable opens a table in the template
/// as "DATA1". The open tables close when the test ends.
class TableTaskFixture : public testing::Test {
protected:
    TableTaskFixture()
    {
        CUser::SetHashLimits(1, 8192);
        CAppCore::SetLoginFailureDelay(std::chrono::milliseconds(0));
        const std::string root = tmp.path().string() + "/root/";
        CreateDataRoot(root, "Anna Berg");
        pAppCore = &core;
        core.SetInstalledPath(root);
        EXPECT_TRUE(core.Initialize());
        EXPECT_TRUE(core.LoginUser("Anna Berg"));
        core.InstallStdEditorDocTemplate(&tmpl);
        RegisterDataTableClasses();
    }
    ~TableTaskFixture() override
    {
        while (!tmpl.GetDocuments().empty())
            tmpl.CloseDocument(tmpl.GetDocuments().front().get());
        pAppCore = nullptr;
    }
    void OpenTable(std::unique_ptr<CRawData> table)
    {
        doc = static_cast<CStdEditorDoc*>(tmpl.CreateDocument());
        doc->CreateGridData(std::move(table));
        tmpl.SetNewDocTitle("DATA1");
        doc = static_cast<CStdEditorDoc*>(tmpl.OpenDocumentFile(doc, "", nullptr, true));
    }

    test::TempDir tmp;
    test::ScriptedHooks hooks;
    CVeltraneCore core{50, false};
    CStdEditorDocTemplate tmpl;
    CStdEditorDoc* doc = nullptr;
};

} // namespace setup_test
