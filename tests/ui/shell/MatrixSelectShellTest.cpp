// "Import Veltrane Data" in the main window: File > Import > Veltrane Results... on a PCA result
// (the file given to the file dialog's stand-in) lists the result's matrices, choosing one shows
// its size and greys the matrices of another height, and OK imports it. A PNG of each step goes
// to build/test-screens/.

#include "ShellFixture.h"

#include "../../results/AnalysisFixture.h"

#include "appcore/ImportFilters.h"
#include "appcore/ProgramClasses.h"
#include "datatable/RawData.h"
#include "editing/StdEditorDoc.h"
#include "impexp/ImpExpHandler.h"
#include "matrix/Matrix.h"
#include "results/ResMCRData.h"
#include "support/ui/UserWalk.h"
#include "ui/impexp/FormatDialogsWx.h"
#include "ui/impexp/MatrixSelectDlgWx.h"

#include <gtest/gtest.h>
#include <utility>
#include <wx/spinbutt.h>
#include <wx/uiaction.h>

namespace test {
namespace {

class MatrixSelectShellTest : public ShellFixture {
protected:
    MatrixSelectShellTest()
    {
        RegisterProgramClasses();
        CreateImpExpHandlers();
        installed.Pair(InstallFormatDialogs, RemoveFormatDialogs);
        result = tmp.File("wine.11D");
        SmallPca()->SaveToFile(result);
        // The file dialog's stand-in gives the result once (a cancelled import offers it again).
        installed.Install(SetImportFileChooser, [this](CFileFilterManager& fm, std::string& sPath) {
            sShownType = fm.GetSelectedFilter().GetFileType();
            sPath = result;
            return !std::exchange(bAsked, true);
        });
    }
    ~MatrixSelectShellTest() override
    {
        if (CStdEditorDoc* d = frame->GetActiveEditorDoc())
            d->ClearModified();
        frame->CloseAllChildFrames();
        PumpEvents();
        DestroyImpExpHandlers();
    }
    static void Shot(const std::string& s) { EXPECT_FALSE(SaveScreenshot("impexp-matrices-" + s).empty()); }
    static void ClickEntry(wxListCtrl& list, long i)
    {
        wxRect r;
        ASSERT_TRUE(list.GetItemRect(i, r));
        wxUIActionSimulator sim;
        sim.MouseMove(list.ClientToScreen(wxPoint(r.x + 20, r.y + r.height / 2)));
        PumpEvents(3);
        sim.MouseClick();
        PumpEvents(10);
    }
    std::string result;
    std::string sShownType; ///< the file type the file dialog was opened on
    bool bAsked = false;
    DialogWatchdog watchdog;
};

TEST_F(MatrixSelectShellTest, AResultListsItsMatricesAndTheChosenOneImports)
{
    bool bSeen = false;
    std::string sChosen, sRows;
    ModalAnswer answer("", [&](wxDialog& dlg) {
        auto* d = dynamic_cast<CMatrixSelectDlgWx*>(&dlg);
        ASSERT_NE(d, nullptr) << dlg.GetTitle().utf8_string();
        bSeen = true;
        PumpEvents(5);
        wxListCtrl* list = d->List();
        ASSERT_GT(list->GetItemCount(), 1);
        // Sorted by name without regard to case.
        for (long i = 1; i < list->GetItemCount(); ++i)
            EXPECT_LE(list->GetItemText(i - 1).Lower(), list->GetItemText(i).Lower());
        EXPECT_FALSE(d->FindWindow(wxID_OK)->IsEnabled());
        Shot("1-open");
        // The first matrix of one plane.
        long scores = -1;
        for (long i = 0; i < list->GetItemCount() && scores < 0; ++i)
            if (list->GetItemText(i, 3).empty())
                scores = i;
        ASSERT_GE(scores, 0);
        sRows = list->GetItemText(scores, 1).utf8_string();
        ClickEntry(*list, scores);
        EXPECT_TRUE(list->GetItemState(scores, wxLIST_STATE_SELECTED) != 0);
        EXPECT_TRUE(d->FindWindow(wxID_OK)->IsEnabled());
        auto* rows = dynamic_cast<wxStaticText*>(d->Window(IDC_MSEL_NUMROWS));
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(rows->GetLabel(), list->GetItemText(scores, 1));
        // A matrix of another height is grey.
        bool bGrey = false;
        for (long i = 0; i < list->GetItemCount(); ++i)
            if (list->GetItemText(i, 1) != list->GetItemText(scores, 1))
                bGrey = bGrey || list->GetItemTextColour(i) == wxColour(128, 128, 128);
        EXPECT_TRUE(bGrey);
        sChosen = list->GetItemText(scores, 2).utf8_string();
        Shot("2-scores");
        ClickLabel(dlg, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "Veltrane Results..."}));
    EXPECT_TRUE(bSeen);
    PumpEvents(10);
    CStdEditorDoc* doc = frame->GetActiveEditorDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(std::to_string(doc->GetRawData()->GetNumSam()), sRows);
    EXPECT_EQ(std::to_string(doc->GetRawData()->GetNumVar()), sChosen);
    Shot("3-imported");
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << "message shown: " << b.text;
}

// A curve resolution's sample residuals: the plane edit names components, opens on all of them,
// and the component typed is the one that comes in.
TEST_F(MatrixSelectShellTest, ResidualsOfACurveResolutionImportAtTheComponentTyped)
{
    std::unique_ptr<CRawData> mix;
    CResMCRData r;
    ASSERT_TRUE(analysis_test::ResolveTwoSpectra(r, mix));
    result = tmp.File("mix.12D");
    r.SaveToFile(result);
    const CMatrix* res = r.FindResultMatrix(159);
    ASSERT_NE(res, nullptr);
    const int32_t K = res->GetDepth();
    ASSERT_GE(K, 2);
    bool bSeen = false;
    ModalAnswer answer("", [&](wxDialog& dlg) {
        auto* d = dynamic_cast<CMatrixSelectDlgWx*>(&dlg);
        ASSERT_NE(d, nullptr) << dlg.GetTitle().utf8_string();
        bSeen = true;
        PumpEvents(5);
        wxListCtrl* list = d->List();
        long entry = -1;
        for (long i = 0; i < list->GetItemCount(); ++i)
            if (list->GetItemText(i) == res->GetName())
                entry = i;
        ASSERT_GE(entry, 0);
        ClickEntry(*list, entry);
        wxWindow* plane = d->Window(IDC_MSEL_PLANE);
        ASSERT_NE(plane, nullptr);
        EXPECT_TRUE(plane->IsShown());
        EXPECT_TRUE(plane->IsEnabled());
        auto* label = dynamic_cast<wxStaticText*>(d->Window(IDC_MSEL_PLANE_LABEL));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetLabel().utf8_string(), "Components (1-" + std::to_string(K) + ") :");
        EXPECT_EQ(dynamic_cast<wxTextCtrl*>(plane)->GetValue().utf8_string(), "1-" + std::to_string(K));
        EXPECT_FALSE(d->Window(IDC_MSEL_PCS_SPIN)->IsShown());
        Shot("4-residuals");
        ASSERT_TRUE(TypeInto(*plane, "2"));
        PumpEvents(5);
        Shot("5-component-2");
        ClickLabel(dlg, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "Veltrane Results..."}));
    EXPECT_TRUE(bSeen);
    PumpEvents(10);
    CStdEditorDoc* doc = frame->GetActiveEditorDoc();
    ASSERT_NE(doc, nullptr);
    const CMatrix& got = *doc->GetRawData()->GetRawDataMatrix();
    ASSERT_EQ(got.GetWidth(), res->GetWidth());
    ASSERT_EQ(got.GetHeight(), res->GetHeight());
    for (int32_t c = 0; c < res->GetWidth(); ++c)
        for (int32_t row = 0; row < res->GetHeight(); ++row)
            ASSERT_EQ(
                got.GetValue(got.GetStartCol() + c, got.GetStartRow() + row, got.GetStartPln()),
                res->GetValue(res->GetStartCol() + c, res->GetStartRow() + row, res->GetStartPln() + 1));
    Shot("6-imported");
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << "message shown: " << b.text;
}

// A curve resolution chosen while the file dialog shows the PCA type (the type it opens on when
// the user has none stored): the matrix dialog is titled after the curve resolution, and the size
// it shows for the concentrations, in the list and in the count line, follows the components the
// spin button sets, from the smallest solution the resolution holds (two components).
TEST_F(MatrixSelectShellTest, AResolutionThroughAnotherFileTypeShowsItsOwnKindAndSize)
{
    std::unique_ptr<CRawData> mix;
    CResMCRData r;
    ASSERT_TRUE(analysis_test::ResolveTwoSpectra(r, mix));
    result = tmp.File("mix.12D");
    r.SaveToFile(result);
    const int32_t n = int32_t(r.GetEstimatedConcList().size());
    ASSERT_GE(n, 3);
    const std::string name = r.GetCompMatrixInfo(2, 157)->GetMatrix().GetName();
    bool bSeen = false;
    ModalAnswer answer("", [&](wxDialog& dlg) {
        auto* d = dynamic_cast<CMatrixSelectDlgWx*>(&dlg);
        ASSERT_NE(d, nullptr) << dlg.GetTitle().utf8_string();
        bSeen = true;
        PumpEvents(5);
        EXPECT_EQ(dlg.GetTitle().utf8_string(), "Import from MCR Result");
        wxListCtrl* list = d->List();
        long entry = -1;
        for (long i = 0; i < list->GetItemCount(); ++i)
            if (list->GetItemText(i) == name)
                entry = i;
        ASSERT_GE(entry, 0);
        ClickEntry(*list, entry);
        auto* cols = dynamic_cast<wxStaticText*>(d->Window(IDC_MSEL_NUMCOLS));
        auto* rows = dynamic_cast<wxStaticText*>(d->Window(IDC_MSEL_NUMROWS));
        ASSERT_NE(cols, nullptr);
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(dynamic_cast<wxTextCtrl*>(d->Window(IDC_MSEL_PCS))->GetValue(), "2");
        EXPECT_EQ(cols->GetLabel(), "2");
        EXPECT_EQ(rows->GetLabel(), "10");
        EXPECT_EQ(list->GetItemText(entry, 2), "2") << "the list's Cols: as the count line's";
        Shot("7-resolution-opens");
        // One step up on the spin button: three components.
        wxWindow* spin = d->Window(IDC_MSEL_PCS_SPIN);
        ASSERT_NE(spin, nullptr);
        ASSERT_TRUE(spin->IsShown());
        const wxSize sz = spin->GetClientSize();
        ClickAt(*spin, sz.x * 3 / 4, sz.y / 4);
        PumpEvents(5);
        EXPECT_EQ(dynamic_cast<wxTextCtrl*>(d->Window(IDC_MSEL_PCS))->GetValue(), "3");
        EXPECT_EQ(cols->GetLabel(), "3");
        EXPECT_EQ(rows->GetLabel(), "10");
        EXPECT_EQ(list->GetItemText(entry, 2), "3") << "the list's Cols: follows the components";
        EXPECT_EQ(list->GetItemText(entry, 1), "10");
        Shot("7-resolution-3");
        ClickLabel(dlg, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "Veltrane Results..."}));
    EXPECT_TRUE(bSeen);
    EXPECT_EQ(sShownType, "PCA");
    PumpEvents(10);
    CStdEditorDoc* doc = frame->GetActiveEditorDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetRawData()->GetNumSam(), 10);
    EXPECT_EQ(doc->GetRawData()->GetNumVar(), 3);
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << "message shown: " << b.text;
}

} // namespace
} // namespace test
