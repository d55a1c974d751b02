// Edit > Mark > Evenly Distributed Samples Only... as a user meets it on the oliveoil PCA: the dialog
// with its table of components, numbers typed and carried down, "Classes" chosen and back, OK,
// and the samples marked in the scores plot (those an independent computation picks,
// tests/reference/sampsel.R). A picture of each step (build/test-screens/plotdlgs-sampsel-*.png).

#include "PlotSheetFixture.h"

#include "ViewerFixture.h"

#include "appcore/ProgramClasses.h"
#include "plotdlgs/SampleSelDlg.h"
#include "setup/VarianceDlg.h"
#include "support/ui/UserWalk.h"
#include "ui/setup/PredSheetsWx.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>
#include <wx/docmdi.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include <fstream>

namespace test {
namespace {

class SampleSelUiTest : public PlotSheetFixture {
protected:
    SampleSelUiTest() : PlotSheetFixture("plotdlgs-sampsel-") {}
};

template <class T>
T* FindOfType(wxWindow& w)
{
    if (auto* t = dynamic_cast<T*>(&w))
        return t;
    for (wxWindow* c : w.GetChildren())
        if (T* t = FindOfType<T>(*c))
            return t;
    return nullptr;
}

/// Types a number into row nRow of the number column and ends the edit with the key.
void TypeNumber(wxGrid& g, int nRow, char c, int nKey)
{
    g.SetGridCursor(nRow, 1);
    g.SetFocus();
    PumpEvents(3);
    wxUIActionSimulator sim;
    sim.Char(c);
    PumpEvents(5);
    sim.Char(nKey);
    PumpEvents(8);
}

std::string Column(wxGrid& g)
{
    std::string s;
    for (int r = 0; r < g.GetNumberRows(); ++r)
        s += (r ? "," : "") + g.GetCellValue(r, 1).utf8_string();
    return s;
}

} // namespace

TEST_F(SampleSelUiTest, MarksTheEvenlyDistributedSamples)
{
    std::ifstream in(std::string(VELTRANE_SOURCE_DIR) + "/tests/plotdlgs/data/sampsel_oliveoil.txt");
    std::string sMinMax;
    ASSERT_TRUE(std::getline(in, sMinMax));
    CViewerWxView* v = OpenView(viewer_test::MakeOliveOilPca(), "oliveoil");
    ASSERT_NE(v, nullptr);
    std::string sStart, sCarried, sTitle;
    ModalAnswer dlg("Evenly Distributed Samples", [&](wxDialog& d) {
        d.Raise();
        PumpEvents(5);
        auto* g = FindOfType<wxGrid>(d);
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->GetNumberRows(), 3);
        sStart = Column(*g);
        Shot("start");
        // 2 in the first row, carried down by the arrow; 0 in the last, ended with Enter.
        TypeNumber(*g, 0, '2', WXK_DOWN);
        sCarried = Column(*g);
        if (g->IsCellEditControlShown())
            g->DisableCellEditControl();
        TypeNumber(*g, 2, '0', WXK_RETURN);
        Shot("typed");
        ClickLabel(d, "Classes");
        PumpEvents(3);
        sTitle = g->GetColLabelValue(1).utf8_string();
        ClickLabel(d, "Min/max");
        PumpEvents(3);
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Mark", "Evenly Distributed Samples Only..."}));
    PumpUntil([&] { return dlg.Done(); });
    PumpEvents(10);
    EXPECT_EQ(sStart.substr(0, 1), "3");
    EXPECT_EQ(sCarried, "2,2,2");
    EXPECT_EQ(sTitle, "# of classes");
    CSet expected(sMinMax);
    EXPECT_EQ(v->GetModel()->GetViewer().GetMarkedSams().GetIntervalString(-1),
              expected.GetIntervalString(-1));
    Shot("marked");
}

TEST_F(SampleSelUiTest, VarianceShowsTheModelBesideItsPicture)
{
    // The variance dialog in its window, as the program installs it; it reads the model's file.
    InstallPredictionSheetsWx();
    auto pca = viewer_test::MakeOliveOilPca();
    const std::string sFile = tmp.File("oliveoil.11D");
    pca->SaveToFile(sFile);
    CViewerWxView* v = OpenView(std::move(pca), "oliveoil");
    ASSERT_NE(v, nullptr);
    bool bPictureShown = false, bPictureOff = true;
    std::vector<std::string> lines;
    ModalAnswer dlg("Evenly Distributed Samples", [&](wxDialog& d) {
        d.Raise();
        PumpEvents(5);
        wxWindow* picture = d.FindWindow("picture");
        ASSERT_NE(picture, nullptr);
        bPictureShown = picture->IsShownOnScreen() && picture->GetSize().x > 40;
        bPictureOff = !picture->IsEnabled();
        Shot("picture");
        {
            ModalAnswer variance("Variance", [&](wxDialog& w) {
                PumpEvents(10);
                if (auto* list = FindOfType<wxListCtrl>(w))
                    for (long i = 0; i < list->GetItemCount(); ++i)
                        lines.push_back(list->GetItemText(i, 0).utf8_string());
                Shot("variance");
                EndDialog(w, false);
            });
            ClickLabel(d, "Variance");
            PumpUntil([&] { return variance.Done(); });
        }
        ClickLabel(d, "Cancel");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Mark", "Evenly Distributed Samples Only..."}));
    PumpUntil([&] { return dlg.Done(); });
    EXPECT_TRUE(bPictureShown);
    EXPECT_TRUE(bPictureOff);
    // The model's residual variance read from its file, a row per number of components.
    EXPECT_FALSE(lines.empty());
    EXPECT_TRUE(v->GetModel()->GetViewer().GetMarkedSams().IsEmpty());
    CVarianceDlg::SetRunner({});
}

} // namespace test
