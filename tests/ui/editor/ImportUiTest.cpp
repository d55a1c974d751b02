// Import > ASCII of a delimited file into a new tab, then Delete on a selected column through the
// editor frame's menu and Undo.

#include "ui/editor/EditorStructWx.h"
#include "ui/editor/EditorTaskWx.h"
#include "ui/editor/EditorWx.h"
#include "ui/editor/GridWnd.h"

#include "EditorWindowFixture.h"

#include "appcore/AppCore.h"
#include "appcore/ImportFilters.h"
#include "base/MissingValue.h"
#include "editing/EditorCmdRules.h"
#include "editing/EditorStructRules.h"
#include "editing/StdEditorDoc.h"
#include "impexp/AsciiHandler.h"
#include "impexp/DataCntrImpInterface.h"
#include "impexp/ImpExpHandler.h"
#include "matrix/Matrix.h"
#include "store/User.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/docmdi.h>
#include <wx/generic/filectrlg.h>
#include <wx/listctrl.h>
#include <wx/radiobox.h>
#include <wx/spinctrl.h>

#include <algorithm>
#include <functional>

namespace test {
namespace {

/// The controls of type T inside a window, in creation order.
template <class T>
std::vector<T*> Controls(wxWindow* w)
{
    std::vector<T*> out;
    for (wxWindow* c : w->GetChildren()) {
        if (auto* t = dynamic_cast<T*>(c))
            out.push_back(t);
        for (T* t : Controls<T>(c))
            out.push_back(t);
    }
    return out;
}

class ImportUiTest : public EditorWindowFixture {
protected:
    ImportUiTest() { CreateImpExpHandlers(); }
    ~ImportUiTest() override
    {
        SetImportFileChooser({});
        SetClassicImportFileChooser({});
        ImportAskers() = {};
        StructAskers() = {};
        ForgetChanges();
        CloseWindow();
        DestroyImpExpHandlers();
    }
    /// Sends a menu command to the active tab's frame.
    void Command(int32_t nCommand)
    {
        wxCommandEvent e(wxEVT_MENU, EditorTaskMenuId(nCommand));
        frame->GetActiveChild()->ProcessWindowEvent(e);
        PumpEvents();
    }
    static float Cell(CStdEditorDoc* d, int32_t c, int32_t r)
    {
        const CMatrix* m = d->GetRawData()->GetRawDataMatrix();
        return m->GetValue(c, r, m->GetStartPln());
    }
};

TEST_F(ImportUiTest, AsciiImportOpensATabAndDeleteTakesASelectedColumn)
{
    const std::string path = std::string(VELTRANE_SOURCE_DIR) + "/tests/editing/reference/import_minimal.csv";
    auto* h = dynamic_cast<CAsciiImpExpHandler*>(g_apImportHandlers[16]);
    ASSERT_NE(h, nullptr);
    h->m_ImportFileOptions.bVarNames = h->m_ImportFileOptions.bSamNames = true;
    h->m_ImportFileOptions.cNameQualifier = '"';
    std::string sWildcard;
    SetImportFileChooser([&](CFileFilterManager& m, std::string& s) {
        sWildcard = ImportWildcard(m).utf8_string();
        s = path;
        return true;
    });
    EXPECT_TRUE(ImportCommandHasReader(ID_FILE_IMPORT_ASCII, false));
    CCoreDoc* p = nullptr;
    ASSERT_EQ(DoFileImport(ID_FILE_IMPORT_ASCII, p, false), 1);
    PumpEvents();
    // Both letter cases of every pattern.
    EXPECT_NE(sWildcard.find("ASCII Files (*.TXT;*.CSV)|*.txt;*.csv;*.TXT;*.CSV"), std::string::npos)
        << sWildcard;
    CEditorWxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    // Imported data are not saved yet: the tab says so.
    EXPECT_EQ(frame->GetActiveChild()->GetTitle(), "*import_minimal");
    CStdEditorDoc* doc = view->GetModel();
    ASSERT_EQ(doc->GetRawData()->GetNumVar(), 3);
    ASSERT_EQ(doc->GetRawData()->GetNumSam(), 4);
    EXPECT_EQ(Cell(doc, 1, 3), -300.0f);
    EXPECT_TRUE(IsMiss(Cell(doc, 2, 2)));
    EXPECT_FALSE(SaveScreenshot("editor-import-ascii").empty());

    CGridRenderer* r = view->GetRenderer();
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(IsEditorStructCommandEnabled(ID_EDIT_DELETE, EditorStructState(*doc))); // nothing selected
    r->SelectCol(2, SEL_REPLACE);
    view->GetEditorWnd()->Refresh();
    PumpEvents();
    EXPECT_FALSE(SaveScreenshot("editor-import-column-selected").empty());
    Command(ID_EDIT_DELETE);
    ASSERT_EQ(doc->GetRawData()->GetNumVar(), 2);
    EXPECT_EQ(Cell(doc, 2, 1), 7.0f);
    EXPECT_EQ(r->GetNumCols(), 2);
    EXPECT_FALSE(SaveScreenshot("editor-import-column-deleted").empty());
    Command(ID_MODIFY_UNDO);
    ASSERT_EQ(doc->GetRawData()->GetNumVar(), 3);
    EXPECT_EQ(Cell(doc, 2, 1), 0.25f);
    PumpEvents();
    EXPECT_FALSE(SaveScreenshot("editor-import-undo").empty());
}

// The classic dialog (Shift held): the filters of the text, starting on the one it was given, the
// file list showing only what that filter takes, in both letter cases.
TEST_F(ImportUiTest, ClassicDialogListsTheFilesOfItsFilter)
{
    const std::filesystem::path dir = tmp.path() / "files";
    std::filesystem::create_directory(dir);
    for (const char* f : {"model.MSC", "older.msc", "table.VTS", "notes.txt"})
        WriteFileBytes(dir / f, "x");
    CFileFilterManager m;
    PrepareImportFilters(m, 56210, false);
    const std::string text = ClassicImportFilterText(m);
    EXPECT_NE(ClassicImportWildcard(text).utf8_string().find("|V5 MSC (*.MSC)|*.msc;*.MSC|"),
              std::string::npos);
    CClassicImportDlg dlg(frame, text, 14);
    dlg.GetFileCtrl()->SetDirectory(wxString::FromUTF8(dir.string()));
    dlg.Show();
    PumpEvents();
    EXPECT_EQ(dlg.GetFilterIndex(), 14);
    std::vector<std::string> shown;
    wxListCtrl* list = dlg.GetFileCtrl()->GetFileList();
    for (long i = 0; i < list->GetItemCount(); ++i)
        if (list->GetItemText(i) != "..")
            shown.push_back(list->GetItemText(i).utf8_string());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"model.MSC", "older.msc"}));
    dlg.GetFileCtrl()->SetFilename("model.MSC");
    EXPECT_EQ(dlg.GetPath(), (dir / "model.MSC").string());
    EXPECT_FALSE(SaveScreenshot("editor-import-classic").empty());
    dlg.Hide();
}

// The small dialogs behind the import and structure askers hand back what the user chose.
TEST_F(ImportUiTest, ImportDialogsAnswerWithWhatIsChosen)
{
    InstallEditorStructDialogs();
    // Non-numeric data: "missing" for all variables of this kind.
    OnNextModal([](wxDialog* d) {
        EXPECT_EQ(d->GetTitle(), "Importing Non-numeric Data");
        const auto radios = Controls<wxRadioBox>(d);
        ASSERT_EQ(radios.size(), 1u);
        EXPECT_EQ(radios[0]->GetCount(), 2u);
        EXPECT_EQ(radios[0]->GetSelection(), 0); // new levels preselected
        SaveScreenshot("editor-import-nonnumeric");
        radios[0]->SetSelection(1);
        Controls<wxCheckBox>(d).at(0)->SetValue(true);
        d->EndModal(wxID_OK);
    });
    SNonNumericAnswer a = ImportAskers().nonNumeric(false, 3, true);
    EXPECT_FALSE(a.bNewLevels);
    EXPECT_TRUE(a.bHandleAll);
    // A mixture variable: only "missing" is offered.
    OnNextModal([](wxDialog* d) {
        EXPECT_EQ(Controls<wxRadioBox>(d).at(0)->GetCount(), 1u);
        d->EndModal(wxID_OK);
    });
    a = ImportAskers().nonNumeric(false, 2, false);
    EXPECT_FALSE(a.bNewLevels);
    EXPECT_FALSE(a.bHandleAll);

    // Import 3-D: the proposal in, the sizes and layout the user set out.
    SImport3DRequest r;
    r.nRangeCols = 12;
    r.nRangeRows = 10;
    r.nPriVars = 12;
    r.nPriSams = 10;
    OnNextModal([](wxDialog* d) {
        EXPECT_EQ(d->GetTitle(), "Import 3-D");
        const auto spins = Controls<wxSpinCtrl>(d);
        ASSERT_EQ(spins.size(), 4u);
        EXPECT_EQ(spins[0]->GetValue(), 12);
        EXPECT_EQ(spins[2]->GetValue(), 10);
        SaveScreenshot("editor-import-3d");
        spins[0]->SetValue(4);
        spins[1]->SetValue(3);
        Controls<wxRadioBox>(d).at(0)->SetSelection(0);
        d->EndModal(wxID_OK);
    });
    ASSERT_TRUE(ImportAskers().import3D(r));
    EXPECT_TRUE(r.bOV2);
    EXPECT_EQ(r.nPriVars, 4);
    EXPECT_EQ(r.nSecVars, 3);
    EXPECT_EQ(r.nPriSams, 10);
    EXPECT_EQ(r.nSecSams, 1);
    OnNextModal([](wxDialog* d) { d->EndModal(wxID_CANCEL); });
    EXPECT_FALSE(ImportAskers().import3D(r));
}

} // namespace
} // namespace test
