// "Convert Vector to Data Table" in the main window, reached through the File menu by its label:
// the name follows the typed number ("n/a" outside the table), the kind changes the number's
// range, a size that does not fit asks first. A PNG of each step goes to build/test-screens/.

#include "EditDlgFixture.h"

#include "datatable/Raw3DData.h"
#include "dataview/DatViewerDoc.h"
#include "editdlgs/Dup3DDlg.h"
#include "editdlgs/VecChoiceDlgs.h"
#include "editing/StdEditorDoc.h"
#include "grid/GridRenderer.h"
#include "matrix/Matrix.h"
#include "support/ui/UserWalk.h"
#include "ui/editdlgs/EditDlgWx.h"
#include "ui/editdlgs/TransformDlgsWx.h"
#include "ui/editor/DataPlotsWx.h"
#include "ui/editor/ReorgDlgsWx.h"
#include "ui/shell/MainFrame.h"

#include <gtest/gtest.h>
#include <wx/textctrl.h>

namespace test {
namespace {

// Both tests follow one pattern: open the sample table, arm a ModalAnswer, then choose the menu
// entry. The order matters because the menu command does not return while its modal dialog is
// open, so the checks inside the dialog have to be waiting beforehand. The outcome is read from
// whichever document is active afterwards.
class VecChoiceDlgsUiTest : public EditDlgFixture {
protected:
    VecChoiceDlgsUiTest()
    {
        InstallReorgDialogsWx();
        InstallDataPlotDialogs();
    }
    ~VecChoiceDlgsUiTest() override
    {
        // Clears the modified mark on the sample table and on the editor document now in front, so
        // that teardown finds no unsaved changes in them. Either pointer can be null: source stays
        // null until OpenTable has run, and the active window need not be an editor. When both
        // name the same document, the second clear changes nothing.
        for (CStdEditorDoc* d : {source, frame->GetActiveEditorDoc()})
            if (d)
                d->ClearModified();
    }
    /// A saved table of 3 variables V1..V3 and 10 samples S1..S10, value 100 * sample + variable.
    CStdEditorDoc* OpenTable()
    {
        // The table is built in a local document, saved and closed, and then opened through the
        // frame. The tests thus start from a document read from a file instead of one fresh from
        // memory.
        const std::string p = tmp.File("vector.00D");
        {
            CStdEditorDoc doc;
            doc.CreateGridData(3, 10, false);
            CMatrix* m = doc.GetRawData()->GetRawDataMatrix();
            for (int32_t i = 1; i <= 10; ++i) {
                // The name lists count from 0 and the matrix cells from 1, with the column given
                // first. Sample 9 is therefore entry 8 of the row names, and its value for
                // variable 1 is 100 * 9 + 1 = 901.
                m->GetRowNames()[size_t(i - 1)]->SetName(("S" + std::to_string(i)).c_str());
                for (int32_t j = 1; j <= 3; ++j)
                    m->SetValue(float(100 * i + j), j, i, m->GetStartPln());
            }
            for (int32_t j = 1; j <= 3; ++j)
                m->GetColNames()[size_t(j - 1)]->SetName(("V" + std::to_string(j)).c_str());
            EXPECT_TRUE(doc.OnSaveDocument(p));
            doc.PrepareClose();
        }
        EXPECT_NE(frame->OpenFile(p), nullptr);
        PumpEvents();
        // Remembers the document for the destructor and for the later comparison with the new
        // table.
        return source = frame->GetActiveEditorDoc();
    }
    // The reference cast throws when the dialog is not a CEditDlgWx, and the window is
    // dereferenced at once, so nId must be a control that this dialog has.
    static wxWindow& W(wxDialog& d, int32_t nId) { return *dynamic_cast<CEditDlgWx&>(d).Window(nId); }
    static void Shot(const std::string& s) { EXPECT_FALSE(SaveScreenshot("editdlgs-vector-" + s).empty()); }
    CStdEditorDoc* source = nullptr;
};

TEST_F(VecChoiceDlgsUiTest, ConvertARowIntoATableOfThreeByTwo)
{
    ASSERT_NE(OpenTable(), nullptr);
    // The dialog opens on the column under the cursor: column 2 gives number 2 and name V2, with
    // 10 samples as the length of a column.
    source->GetCoreRenderer()->SetCursorPos({2, 1});
    bool bSeen = false;
    ModalAnswer answer("Convert Vector to Data Table", [&](wxDialog& d) {
        // Shows that the answer ran. Without this flag, a dialog that did not appear would skip
        // the checks below unnoticed.
        bSeen = true;
        PumpEvents(5);
        EXPECT_EQ(Text(d, IDC_VEC_NO), "2");
        EXPECT_EQ(Text(d, IDC_VEC_NAME), "V2");
        EXPECT_EQ(Text(d, IDC_CV_SAMS), "10");
        Shot("1-open");
        // 11 lies beyond both the 3 variables and the 10 samples, so the same number shows "n/a"
        // here and the lowering to 10 once the kind is Row.
        TypeInto(W(d, IDC_VEC_NO), "11");
        PumpEvents(3);
        EXPECT_EQ(Text(d, IDC_VEC_NAME), "n/a");
        Shot("2-not-available");
        // Rows: the typed 11 is read and lowered to the 10 samples.
        EXPECT_TRUE(ChooseListEntry(W(d, IDC_VEC_KIND), "Row"));
        PumpEvents(5);
        EXPECT_EQ(Text(d, IDC_VEC_NO), "10");
        EXPECT_EQ(Text(d, IDC_VEC_NAME), "S10");
        TypeInto(W(d, IDC_VEC_NO), "9");
        PumpEvents(3);
        EXPECT_EQ(Text(d, IDC_VEC_NAME), "S9");
        // A row holds one value for each of the 3 variables, so the proposed size drops from 10 to
        // 3.
        EXPECT_EQ(Text(d, IDC_CV_SAMS), "3");
        TypeInto(W(d, IDC_CV_VARS), "3");
        TypeInto(W(d, IDC_CV_SAMS), "2");
        PumpEvents(3);
        Shot("3-row-9");
        // 3 x 2 makes 6 cells for the 3 values of a row, so OK raises a question. Its answer is
        // queued first because the box comes up during the click.
        hooks.AnswerNextBox(plat::IDOK);
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "Convert Vector to Data Table"}));
    PumpEvents();
    EXPECT_TRUE(bSeen);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text,
              "The specified data table can hold more data than is found in the selected "
              "vector. The extra cells are filled with missing.");
    CStdEditorDoc* made = frame->GetActiveEditorDoc();
    // A different active document proves that a new table was made; the size checks below would
    // otherwise read the source.
    ASSERT_NE(made, source);
    EXPECT_EQ(made->GetRawData()->GetNumVar(), 3);
    EXPECT_EQ(made->GetRawData()->GetNumSam(), 2);
    const CMatrix* m = made->GetRawData()->GetRawDataMatrix();
    // 901 is the first value of sample 9, which shows that the row typed last was taken and not
    // the variable the dialog opened with.
    EXPECT_FLOAT_EQ(m->GetValue(1, 1, m->GetStartPln()), 901.0f);
    Shot("4-made");
}

TEST_F(VecChoiceDlgsUiTest, DuplicateAsThreeWaySplitsTheSamples)
{
    ASSERT_NE(OpenTable(), nullptr);
    bool bSeen = false;
    ModalAnswer answer("Duplicate As 3D Table", [&](wxDialog& d) {
        bSeen = true;
        PumpEvents(5);
        EXPECT_EQ(Text(d, IDC_DUP_PRIVARS), "3");
        EXPECT_EQ(Text(d, IDC_DUP_SECVARS), "1");
        EXPECT_FALSE(W(d, IDC_DUP_SECSAMS).IsEnabled());
        Shot("5-dup3d-open");
        // Two primary variables need two secondary ones for three variables.
        TypeInto(W(d, IDC_DUP_PRIVARS), "2");
        PumpEvents(3);
        EXPECT_EQ(Text(d, IDC_DUP_SECVARS), "2");
        // The change of layout moves the split from the variables to the samples: the primary
        // variables return to 3, the secondary ones drop to 0, and the secondary sample count
        // becomes editable.
        ClickLabel(d, "O\u00b2V (objects x objects x variables)");
        PumpEvents(5);
        EXPECT_EQ(Text(d, IDC_DUP_PRIVARS), "3");
        EXPECT_EQ(Text(d, IDC_DUP_SECVARS), "0");
        EXPECT_TRUE(W(d, IDC_DUP_SECSAMS).IsEnabled());
        TypeInto(W(d, IDC_DUP_PRISAMS), "2");
        PumpEvents(3);
        // The 10 samples divided by 2 primary ones leave 5 secondary ones.
        EXPECT_EQ(Text(d, IDC_DUP_SECSAMS), "5");
        Shot("6-dup3d-o2v");
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "Duplicate", "As 3-D Data Table"}));
    PumpEvents();
    EXPECT_TRUE(bSeen);
    CStdEditorDoc* made = frame->GetActiveEditorDoc();
    ASSERT_NE(made, source);
    // The cast gives null for an ordinary two-way table, so it checks the kind of the copy before
    // its three counts are read.
    auto* t3 = dynamic_cast<CRaw3DData*>(made->GetRawData());
    ASSERT_NE(t3, nullptr);
    EXPECT_EQ(t3->GetNumPriSams(), 2);
    EXPECT_EQ(t3->GetNumSecSams(), 5);
    EXPECT_EQ(t3->GetNumPriVars(), 3);
    Shot("7-dup3d-made");

    // The sample names hold no '-': the copy says so.
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text,
              "The sample names are not built with the required structure for O\u00b2V tables: "
              "*-*.\nThe sample names will be lost.");
    // The expected message is dropped here, so that the plot steps below are judged by their own
    // messages.
    hooks.boxes.clear();
    // The three-way copy's matrix plot picks one of its three variables; OK opens the plane's
    // viewer with its matrix plot.
    bool bPlot = false;
    ModalAnswer plot("3-D Matrix Plot", [&](wxDialog& d) {
        bPlot = true;
        PumpEvents(5);
        EXPECT_NE(FindByLabel(d, "Variable:"), nullptr);
        // 5 is outside the 3 variables and has no name. The 2 typed afterwards is valid and comes
        // back below as the plane number of the viewer.
        TypeInto(W(d, IDC_VEC_NO), "5");
        PumpEvents(3);
        EXPECT_EQ(Text(d, IDC_VEC_NAME), "n/a");
        Shot("8-matrix-plot-n-a");
        TypeInto(W(d, IDC_VEC_NO), "2");
        PumpEvents(3);
        EXPECT_EQ(Text(d, IDC_VEC_NAME), "V2");
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Plot", "Matrix 3-D"}));
    PumpEvents(20);
    EXPECT_TRUE(bPlot);
    // The active child should now be the viewer; the cast gives null if the three-way table is
    // still in front.
    auto* dv = dynamic_cast<CDatViewerDoc*>(CMainFrame::CoreDocOf(frame->GetActiveChild()));
    ASSERT_NE(dv, nullptr);
    EXPECT_EQ(dv->GetPlaneNo(), 2);
    const IViewerPane* pane = dv->GetSubView(0);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetNumPlots(), 1);
    Shot("9-matrix-plot-plane");
    // With the viewer in front, the destructor may not reach this copy through the active window,
    // so it is cleared here.
    made->ClearModified();
    ExpectNoMessage();
}

} // namespace
} // namespace test
