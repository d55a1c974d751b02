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
#include "editdlgs/ImportDlgs.h"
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
#include "support/ui/UserWalk.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/docmdi.h>
#include <wx/generic/filectrlg.h>
#include <wx/listctrl.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <functional>

namespace test {
namespace {

/// The controls of type T inside a window, in creation order.
template <class T>
std::vector<T*> Controls(wxWindow* w)
{
    // Depth first: a matching child goes in ahead of its own descendants, and w itself is not
    // tested.
    std::vector<T*> out;
    for (wxWindow* c : w->GetChildren()) {
        if (auto* t = dynamic_cast<T*>(c))
            out.push_back(t);
        // The descent also goes through a child that matched, so a T nested inside another T is
        // found as well.
        for (T* t : Controls<T>(c))
            out.push_back(t);
    }
    return out;
}

// Adds the import handlers to the editor window's lifetime: they are made once the base has its
// window and destroyed after that window is closed. The import choosers and askers are shared by
// the whole program, so whatever a test installs there has to be taken out again before the next
// test.
class ImportUiTest : public EditorWindowFixture {
protected:
    ImportUiTest() { CreateImpExpHandlers(); }
    ~ImportUiTest() override
    {
        // The test's chooser lambda holds its locals by reference, and those are gone by now. The
        // hooks are emptied first, so that nothing run during the closing can call into them.
        SetImportFileChooser({});
        SetClassicImportFileChooser({});
        ImportAskers() = {};
        StructAskers() = {};
        // Has to come before CloseWindow: an imported table counts as changed, and the question
        // about saving it would wait for an answer nobody gives.
        ForgetChanges();
        CloseWindow();
        DestroyImpExpHandlers();
    }
    /// Sends a menu command to the active tab's frame.
    void Command(int32_t nCommand)
    {
        // The event is handed straight to the child frame and handled before ProcessWindowEvent
        // returns; the pumping then lets follow-up events such as repaints run. A tab must be
        // open, since the active child is not checked.
        wxCommandEvent e(wxEVT_MENU, EditorTaskMenuId(nCommand));
        frame->GetActiveChild()->ProcessWindowEvent(e);
        PumpEvents();
    }
    static float Cell(CStdEditorDoc* d, int32_t c, int32_t r)
    {
        // Column first, then row, both counted from 1, in the matrix's first plane.
        const CMatrix* m = d->GetRawData()->GetRawDataMatrix();
        return m->GetValue(c, r, m->GetStartPln());
    }
};

TEST_F(ImportUiTest, AsciiImportOpensATabAndDeleteTakesASelectedColumn)
{
    const std::string path = std::string(VELTRANE_SOURCE_DIR) + "/tests/editing/reference/import_minimal.csv";
    // The cast gives null for an empty slot as well as for a handler of another class, so the one
    // assertion covers both.
    auto* h = dynamic_cast<CAsciiImpExpHandler*>(g_apImportHandlers[16]);
    ASSERT_NE(h, nullptr);
    // The options belong to the handler and are not passed with the import call, so they are set
    // before DoFileImport runs.
    h->m_ImportFileOptions.bVarNames = h->m_ImportFileOptions.bSamNames = true;
    h->m_ImportFileOptions.cNameQualifier = '"';
    std::string sWildcard;
    // Stands in for the file dialog: it keeps the wildcard for the check below, fills in the path
    // and returns true, as if the user had accepted a file.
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
    // The document is reached through the active tab and not through p, which also shows that the
    // import brought its new tab to the front.
    CEditorWxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    // Imported data are not saved yet: the tab says so.
    EXPECT_EQ(frame->GetActiveChild()->GetTitle(), "*import_minimal");
    CStdEditorDoc* doc = view->GetModel();
    ASSERT_EQ(doc->GetRawData()->GetNumVar(), 3);
    ASSERT_EQ(doc->GetRawData()->GetNumSam(), 4);
    // Variable 1, sample 3. The numbers compared in this test (-300, 7, 0.25) are exact in binary
    // floating point, so plain equality holds.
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
    // With column 2 gone, the former column 3 has moved up to index 2, so the same address now
    // reads 7 where it held 0.25.
    EXPECT_EQ(Cell(doc, 2, 1), 7.0f);
    EXPECT_EQ(r->GetNumCols(), 2);
    EXPECT_FALSE(SaveScreenshot("editor-import-column-deleted").empty());
    Command(ID_MODIFY_UNDO);
    ASSERT_EQ(doc->GetRawData()->GetNumVar(), 3);
    // Reading 0.25 here again shows that Undo puts the column back in its old place and does not
    // append it at the end.
    EXPECT_EQ(Cell(doc, 2, 1), 0.25f);
    PumpEvents();
    EXPECT_FALSE(SaveScreenshot("editor-import-undo").empty());
}

// The small dialogs behind the import and structure askers hand back what the user chose.
TEST_F(ImportUiTest, ImportDialogsAnswerWithWhatIsChosen)
{
    InstallEditorStructDialogs();
    // Non-numeric data: "missing" for all variables of this kind.
    auto named = [](wxWindow* d, int32_t nId) { return wxWindow::FindWindowByName(std::to_string(nId), d); };
    // Must be armed before the asker is called: the asker stays inside the modal dialog until this
    // handler has ended it.
    OnNextModal([&](wxDialog* d) {
        EXPECT_EQ(d->GetTitle(), "Importing Non-numeric Data");
        PumpEvents(5);
        auto* levels = dynamic_cast<wxRadioButton*>(named(d, IDC_NONNUM_LEVELS));
        ASSERT_NE(levels, nullptr);
        EXPECT_TRUE(levels->GetValue()); // levels preselected
        EXPECT_EQ(levels->GetLabel(),
                  "&Make this a category variable and interpret all current numeric and new "
                  "non-numeric data as levels");
        SaveScreenshot("editor-import-nonnumeric");
        // Levels is the preselected choice, so bNewLevels coming back false proves that this click
        // reached the dialog.
        Click(*named(d, IDC_NONNUM_MISSING));
        Click(*named(d, IDC_NONNUM_ALL));
        ClickLabel(*d, "OK");
    });
    SNonNumericAnswer a = ImportAskers().nonNumeric(false, 3, true);
    EXPECT_FALSE(a.bNewLevels);
    EXPECT_TRUE(a.bHandleAll);
    // A mixture variable: only "missing" is offered; Esc keeps the start values.
    OnNextModal([&](wxDialog* d) {
        PumpEvents(5);
        EXPECT_FALSE(named(d, IDC_NONNUM_LEVELS)->IsEnabled());
        EXPECT_TRUE(dynamic_cast<wxRadioButton*>(named(d, IDC_NONNUM_MISSING))->GetValue());
        // A real key press, which arrives only through the event loop; without the pumping after
        // it the dialog would not yet have seen it.
        wxUIActionSimulator().Char(WXK_ESCAPE);
        PumpEvents(5);
    });
    // The first answer had bHandleAll true, so false here shows that nothing carries over from one
    // question to the next.
    a = ImportAskers().nonNumeric(false, 2, false);
    EXPECT_FALSE(a.bNewLevels);
    EXPECT_FALSE(a.bHandleAll);

    // Import 3-D: the proposal in, the sizes and layout the user set out.
    SImport3DRequest r;
    r.nRangeCols = 12;
    r.nRangeRows = 10;
    r.nPriVars = 12;
    r.nPriSams = 10;
    OnNextModal([&](wxDialog* d) {
        EXPECT_EQ(d->GetTitle(), "Import 3-D");
        PumpEvents(5);
        auto text = [&](int32_t nId) { return dynamic_cast<wxTextCtrl*>(named(d, nId))->GetValue(); };
        EXPECT_EQ(text(IDC_NEWTAB_PRIVARS), "12");
        EXPECT_EQ(text(IDC_NEWTAB_PRISAMS), "10");
        // Typing 4 primary variables over a range of 12 columns makes the dialog work out the
        // other size itself: 12 / 4 = 3.
        TypeInto(*named(d, IDC_NEWTAB_PRIVARS), "4");
        PumpEvents(3);
        EXPECT_EQ(text(IDC_NEWTAB_SECVARS), "3");
        SaveScreenshot("editor-import-3d");
        ClickLabel(*d, "OK");
    });
    ASSERT_TRUE(ImportAskers().import3D(r));
    // Only the variables were split, 4 x 3 = 12; the samples keep their 10 with no secondary size,
    // so nSecSams stays 0.
    EXPECT_TRUE(r.bOV2);
    EXPECT_EQ(r.nPriVars, 4);
    EXPECT_EQ(r.nSecVars, 3);
    EXPECT_EQ(r.nPriSams, 10);
    EXPECT_EQ(r.nSecSams, 0);
    OnNextModal([](wxDialog* d) { d->EndModal(wxID_CANCEL); });
    EXPECT_FALSE(ImportAskers().import3D(r));
}

} // namespace
} // namespace test
