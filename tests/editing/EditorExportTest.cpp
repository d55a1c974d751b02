#include "EditorFixture.h"

#include "editing/EditorExport.h"
#include "editing/EditorFileProps.h"
#include "impexp/ImpExpHandler.h"

#include <gtest/gtest.h>

namespace test {
namespace {

/// An export handler that answers from a script and records the files it was given.
class ScriptedExport : public CPlaceholderHandler {
public:
    ScriptedExport() : CPlaceholderHandler("CScriptedExport", "Scripted", "") {}
    std::unique_ptr<CExportInterface> GetExportInterface(int32_t, const FORMATETC*) override
    {
        return nullptr;
    }
    int32_t DoExportFile(const std::string& sFileName, CRawData*, CExportInterface*) override
    {
        files.push_back(sFileName);
        const int32_t rc = answers.empty() ? IMPEXP_OK : answers.front();
        if (!answers.empty())
            answers.erase(answers.begin());
        return rc;
    }
    std::vector<int32_t> answers;
    std::vector<std::string> files;
};

class EditorExportTest : public EditorFixture {
protected:
    EditorExportTest()
    {
        for (int i = 0; i < NUM_EXPORTHANDLERS; ++i) {
            saved[i] = g_apExportHandlers[i];
            g_apExportHandlers[i] = &handlers[i];
        }
        SetExportFileChooser([this](CFileFilterManager& f, const std::string& name, const std::string& folder,
                                    std::string& path) {
            offered.push_back(f.GetSelectedFilterIdx());
            proposals.push_back(folder + "|" + name);
            if (choose.empty())
                return false;
            f.SelectFilter(choose.front());
            choose.erase(choose.begin());
            path = tmp.File("out");
            return true;
        });
    }
    ~EditorExportTest() override
    {
        SetExportFileChooser({});
        for (int i = 0; i < NUM_EXPORTHANDLERS; ++i)
            g_apExportHandlers[i] = saved[i];
    }
    CImpExpHandler* saved[NUM_EXPORTHANDLERS] = {};
    ScriptedExport handlers[NUM_EXPORTHANDLERS];
    std::vector<int32_t> choose, offered;
    std::vector<std::string> proposals;
};

TEST_F(EditorExportTest, TheTypeUsedLastIsOfferedFirstAlsoInAnotherTable)
{
    CFileFilterManager f;
    SetupExportFilterManager(f);
    ASSERT_EQ(f.GetNumFilters(), 6);
    EXPECT_EQ(f.GetFilter(4).GetFileType(), "Matlab Files");
    EXPECT_EQ(f.GetFilter(4).GetExportHIdx(), 4);
    EXPECT_EQ(f.GetFilter(0).GetExportHIdx(), 1); // the older native text format

    CStdEditorDoc* a = NewDoc(2, 3);
    choose = {4};
    EXPECT_EQ(RunFileExport(*a), IMPEXP_OK);
    EXPECT_EQ(handlers[4].files.size(), 1u);
    CStdEditorDoc* b = NewDoc(2, 3);
    choose = {};
    EXPECT_EQ(RunFileExport(*b), 2);
    EXPECT_EQ(offered, (std::vector<int32_t>{0, 4}));
    // A table never saved proposes its title and extension in the current folder.
    EXPECT_EQ(proposals[1], std::filesystem::current_path().string() + "|" + b->GetTitle() + ".00D");
}

TEST_F(EditorExportTest, CancellingTheFormatsOptionsBringsTheFileDialogBack)
{
    CStdEditorDoc* doc = NewDoc(2, 3);
    handlers[0].answers = {IMPEXP_NOTHING, IMPEXP_OK};
    choose = {1, 1};
    EXPECT_EQ(RunFileExport(*doc), IMPEXP_OK);
    EXPECT_EQ(handlers[0].files.size(), 2u);
    EXPECT_EQ(offered, (std::vector<int32_t>{0, 1}));
    // An error the handler did not report is shown with the file; the command ends.
    handlers[0].answers = {IMPEXP_FILE_IO};
    choose = {1};
    hooks.boxes.clear();
    EXPECT_EQ(RunFileExport(*doc), IMPEXP_FILE_IO);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find(tmp.File("out")), std::string::npos);
}

TEST_F(EditorExportTest, ThePropertiesOfATableGoBackIntoItsChangedParts)
{
    CStdEditorDoc* doc = NewDoc(2, 3);
    CEditorFilePropsTarget target(*doc);
    auto props = CreateFileProps(*doc, target);
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(props->m_SummaryLines,
              (std::vector<std::string>{"Data Version:\t1", "Number of Samples:\t\t3",
                                        "Number of Variables:\t2", "This file is currently unlocked."}));
    EXPECT_TRUE(props->NotesEditable());
    props->SetNotesText("measured on Monday");
    props->m_bNotesChanged = true;
    props->m_InstrumentInfo.AddInstrParam("Lamp", "tungsten");
    props->m_bInstrParamsChanged = true;
    props->UpdateProperties();
    EXPECT_EQ(doc->GetRawData()->GetNotes(), std::vector<std::string>{"measured on Monday\n"});
    EXPECT_EQ(doc->GetRawData()->GetInstrumentInfo().GetInstrParam("Lamp"), "tungsten");
    EXPECT_FALSE(props->m_bNotesChanged);
}

} // namespace
} // namespace test
