/*
 * Drives the export command and the file properties of a table with the user's choices and the
 * format handlers replaced by scripts. RunFileExport asks the installed chooser for a filter and a
 * path, then hands the file to the handler that the filter's index points to. Tests fill choose
 * and answers beforehand and afterwards read offered, proposals and files. The last test puts a
 * real JCAMP handler into one slot and parses the file it wrote.
 */
#include "EditorFixture.h"

#include "editing/EditorExport.h"
#include "editing/EditorFileProps.h"
#include "grid/GridRenderer.h"
#include "impexp/ImpExpHandler.h"
#include "impexp/SpectrumCommon.h"
#include "matrix/Matrix.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>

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
    // Records the file before answering, so failed attempts count too. Answers are used up from
    // the front; once none are left, each call succeeds.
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

// The handler table and the chooser are global, so the constructor replaces both and the
// destructor puts the table back and clears the chooser. Otherwise later tests would call into a
// destroyed fixture.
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
            // Noted before the cancel check, so a cancelled dialog also leaves an entry in offered
            // and proposals.
            offered.push_back(f.GetSelectedFilterIdx());
            proposals.push_back(folder + "|" + name);
            if (choose.empty())
                return false;
            // The entries of choose are filter positions, not handler indexes. The two can differ:
            // position 0 leads to handler 1.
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
    // With nothing scripted the chooser reports a cancel, and the command returns 2. The dialog
    // was still offered position 4, the choice made for the first table.
    choose = {};
    EXPECT_EQ(RunFileExport(*b), 2);
    EXPECT_EQ(offered, (std::vector<int32_t>{0, 4}));
    // A table never saved proposes its title and extension in the current folder.
    EXPECT_EQ(proposals[1], std::filesystem::current_path().string() + "|" + b->GetTitle() + ".00D");
}

TEST_F(EditorExportTest, CancellingTheFormatsOptionsBringsTheFileDialogBack)
{
    CStdEditorDoc* doc = NewDoc(2, 3);
    // The first dialog picks position 1, which leads to handler 0. Its IMPEXP_NOTHING reopens the
    // dialog with 1 preselected, and the second pick succeeds, giving two files and offers of 0
    // and 1.
    handlers[0].answers = {IMPEXP_NOTHING, IMPEXP_OK};
    choose = {1, 1};
    EXPECT_EQ(RunFileExport(*doc), IMPEXP_OK);
    EXPECT_EQ(handlers[0].files.size(), 2u);
    EXPECT_EQ(offered, (std::vector<int32_t>{0, 1}));
    // An error the handler did not report is shown with the file; the command ends.
    handlers[0].answers = {IMPEXP_FILE_IO};
    choose = {1};
    // Emptied so that the single box counted below belongs to the failing export.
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
    // NewDoc takes columns before rows: (2, 3) gives two variables and three samples.
    EXPECT_EQ(props->m_SummaryLines,
              (std::vector<std::string>{"Data Version:\t1", "Number of Samples:\t\t3",
                                        "Number of Variables:\t2", "This file is currently unlocked."}));
    EXPECT_TRUE(props->NotesEditable());
    props->SetNotesText("measured on Monday");
    // UpdateProperties lowers this flag again once the notes are written back.
    props->m_bNotesChanged = true;
    props->m_InstrumentInfo.AddInstrParam("Lamp", "tungsten");
    props->m_bInstrParamsChanged = true;
    props->UpdateProperties();
    EXPECT_EQ(doc->GetRawData()->GetNotes(), std::vector<std::string>{"measured on Monday\n"});
    EXPECT_EQ(doc->GetRawData()->GetInstrumentInfo().GetInstrParam("Lamp"), "tungsten");
    EXPECT_FALSE(props->m_bNotesChanged);
}

TEST_F(EditorExportTest, AJcampExportOfAReorderedViewKeepsEachNameBesideItsValues)
{
    // Four spectra of three wavenumbers, the view showing the rows in reverse.
    CStdEditorDoc* doc = NewDoc(3, 4);
    CRawData* t = doc->GetRawData();
    CMatrix* m = t->GetRawDataMatrix();
    for (int32_t j = 1; j <= 3; ++j)
        m->GetColNames()[size_t(j - 1)]->SetName(std::to_string(1000 + 2 * j));
    for (int32_t i = 1; i <= 4; ++i) {
        m->GetRowNames()[size_t(i - 1)]->SetName("S" + std::to_string(i));
        // Each value names its own cell: 23 is sample 2 at wavenumber 3. Cells count from 1, while
        // the name vectors above count from 0.
        for (int32_t j = 1; j <= 3; ++j)
            m->SetValue(float(10 * i + j), j, i, m->GetStartPln());
    }
    t->SetupVarDataBufs();
    auto vars = std::make_unique<CSet>("1-3");
    vars->SetSetType(SET_ANYVARS);
    vars->SetSetName("Spectra");
    t->AddVarSet(std::move(vars));
    auto sams = std::make_unique<CSet>("1-4");
    sams->SetSetType(SET_ANYSAMS);
    sams->SetSetName("Rows");
    t->AddSamSet(std::move(sams));
    ASSERT_NE(doc->GetCoreRenderer(), nullptr);
    // View row 1 now shows data row 4. The raw data keeps its order, which is the order the export
    // is expected to follow.
    ASSERT_TRUE(doc->GetCoreRenderer()->SetRowMap({4, 3, 2, 1}));

    std::unique_ptr<CImpExpHandler> jcamp = NewJcampHandler();
    auto* spectra = dynamic_cast<CSpectrumImpExpHandler*>(jcamp.get());
    ASSERT_NE(spectra, nullptr);
    CDirectSpectrumChooser chooser;
    for (const char* o : {"samples=Rows", "xvars=Spectra", "format=xypoints"})
        ASSERT_TRUE(chooser.SetOption(o)) << o;
    spectra->SetChooser(&chooser);
    g_apExportHandlers[2] = jcamp.get();
    CFileFilterManager filters;
    SetupExportFilterManager(filters);
    // Looks up the filter position that leads to slot 2. Without a match choose would stay empty
    // and the chooser would cancel, hence the size check.
    for (int32_t i = 0; i < filters.GetNumFilters(); ++i)
        if (filters.GetFilter(i).GetExportHIdx() == 2)
            choose = {i};
    ASSERT_EQ(choose.size(), 1u);
    ASSERT_EQ(RunFileExport(*doc), IMPEXP_OK) << (hooks.boxes.empty() ? "" : hooks.boxes.back().text);
    // The table only borrows the pointer, and jcamp is destroyed when the test ends.
    g_apExportHandlers[2] = &handlers[2];

    // Block by block: the sample's name and the ordinates of the same data row.
    std::istringstream in(ReadFileBytes(tmp.File("out")));
    std::vector<std::string> names, firsts;
    std::string line;
    bool bPoints = false;
    while (std::getline(in, line)) {
        // getline removes only the line feed, so a carriage return would otherwise stay at the end
        // of the sample name.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("##SAMPLE DESCRIPTION=", 0) == 0)
            names.push_back(line.substr(21));
        else if (line.rfind("##XYPOINTS=", 0) == 0)
            bPoints = true;
        else if (bPoints) {
            // Only the first line after the XYPOINTS header is kept, which holds the point at the
            // first wavenumber, 1002.
            firsts.push_back(line);
            bPoints = false;
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"S1", "S2", "S3", "S4"}));
    ASSERT_EQ(firsts.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        std::istringstream f(firsts[k]);
        double x = 0, y = 0;
        char comma = 0;
        f >> x >> comma >> y;
        EXPECT_EQ(x, 1002.0) << firsts[k];
        // For k = 1 this expects 21, the first value of S2. Values taken in view order would put
        // 41 beside S1 instead of 11.
        EXPECT_EQ(y, 10.0 * double(k + 1) + 1.0) << names[k] << ": " << firsts[k];
    }
}

} // namespace
} // namespace test
