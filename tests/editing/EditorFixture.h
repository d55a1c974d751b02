#pragma once
// A core with a logged-in user over a fresh data root, the data-table template, and helpers that
// make table files and read their bytes.

#include "appcore/AppCore.h"
#include "datatable/RawData.h"
#include "editing/EditorDocTemplate.h"
#include "editing/StdEditorDoc.h"
#include "store/User.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace test {

/// The 32-bit number at a byte offset (0 past the end).
inline int32_t I32At(const std::string& bytes, size_t off)
{
    int32_t v = 0;
    if (off + 4 <= bytes.size())
        std::memcpy(&v, bytes.data() + off, 4);
    return v;
}

/// Appends a user set of the given name, members and type to a table's set list.
inline void AddSet(CSetList& list, const char* sName, const char* sMembers, int32_t nType)
{
    auto s = std::make_unique<CSet>();
    s->SetInterval(sMembers);
    s->SetSetName(sName);
    s->SetSetType(nType);
    list.push_back(std::move(s));
}

class EditorFixture : public testing::Test {
protected:
    EditorFixture()
    {
        CUser::SetHashLimits(1, 8192);
        CAppCore::SetLoginFailureDelay(std::chrono::milliseconds(0));
        root = tmp.path().string() + "/root/";
        CreateDataRoot(root, "Anna Berg");
        core = std::make_unique<CVeltraneCore>(50, false);
        pAppCore = core.get();
        core->SetInstalledPath(root);
        EXPECT_TRUE(core->Initialize());
        EXPECT_TRUE(core->LoginUser("Anna Berg"));
        core->InstallStdEditorDocTemplate(&tmpl);
        RegisterDataTableClasses();
    }
    ~EditorFixture() override
    {
        CStdEditorDoc::SetSaveAsChooser({});
        while (!tmpl.GetDocuments().empty())
            tmpl.CloseDocument(tmpl.GetDocuments().front().get());
        pAppCore = nullptr;
    }

    /// Every Save As answers `path`.
    void SaveAsTo(const std::string& path)
    {
        CStdEditorDoc::SetSaveAsChooser([path](const SSaveAsRequest&, std::string& s) {
            s = path;
            return true;
        });
    }
    /// A new two-way table document of missing cells through the template ("DATAn").
    CStdEditorDoc* NewDoc(int32_t nCols, int32_t nRows)
    {
        auto* doc = static_cast<CStdEditorDoc*>(tmpl.CreateDocument());
        doc->CreateGridData(nCols, nRows, true);
        tmpl.SetNewDocTitle(core->GetNewDocTitle(1000));
        return static_cast<CStdEditorDoc*>(tmpl.OpenDocumentFile(doc, "", nullptr, true));
    }
    CStdEditorDoc* Open(const std::string& path)
    {
        auto* doc = static_cast<CStdEditorDoc*>(tmpl.CreateDocument());
        return static_cast<CStdEditorDoc*>(tmpl.OpenDocumentFile(doc, path, nullptr, true));
    }
    void Close(CCoreDoc* doc) { doc->OnCloseDocument(); }
    /// A saved table file of n columns and m rows with its companions; the document is closed.
    std::string SavedTable(const std::string& name, int32_t nCols, int32_t nRows, int32_t nVersion = 1)
    {
        const std::string path = tmp.File(name);
        CStdEditorDoc* doc = NewDoc(nCols, nRows);
        SaveAsTo(path);
        EXPECT_TRUE(doc->OnFileSaveas());
        if (nVersion != 1) {
            doc->GetRawData()->SetDataVersion(nVersion);
            EXPECT_TRUE(doc->OnSaveDocument(path));
        }
        Close(doc);
        return path;
    }

    TempDir tmp;
    ScriptedHooks hooks;
    std::string root;
    std::unique_ptr<CVeltraneCore> core;
    CStdEditorDocTemplate tmpl;
};

} // namespace test
