// A PCA whose object warnings name an outlying sample, walked through the main frame's menu bar:
// Edit > Mark > Outliers Only marks the warned samples in every pane that shows samples; Ctrl+U
// and Unmark All take the marks away.

#include "MainRoad.h"

#include "plotting/Plot.h"
#include "plotting/SubView.h"
#include "sets/Set.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/shell/MainFrame.h"
#include "ui/viewer/ViewerWindows.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PreViewerDoc.h"
#include "viewing/FrameUtil.h"

#include <wx/dialog.h>
#include <wx/uiaction.h>

namespace test {
namespace {

/// The marks of the panes 0 to 6 that show samples: for each, the elements drawn and those marked.
struct SPaneMarks {
    int32_t nPane = 0;
    CSet drawn, marked;
};

std::vector<SPaneMarks> SamplePaneMarks(const CViewerWxView& v)
{
    std::vector<SPaneMarks> panes;
    const CViewerFrameUtil& util = v.GetSplit()->GetUtil();
    for (int32_t n = 0; n < 7; ++n) {
        CSubView* p = util.GetSubView(n);
        if (!p || !p->HasPlot() || !p->GetFirstPlot()->IsSampleOriented())
            continue;
        SPaneMarks m;
        m.nPane = n;
        for (int32_t k = 0; k < p->m_State.GetNoOfBrowserRecords(); ++k) {
            const CBrowserInfo* e = p->m_State.BrowserAt(k);
            if (!e || e->m_nElement < 1)
                continue;
            m.drawn.Add(e->m_nElement);
            if (e->m_bMarked)
                m.marked.Add(e->m_nElement);
        }
        panes.push_back(m);
    }
    return panes;
}

} // namespace

TEST_F(MainRoad, OutliersOnlyMarksTheWarnedSamplesInEveryPane)
{
    // File > Import > ASCII...: eleven samples near each other and a twelfth far away.
    {
        ModalAnswer file(
            "Import", [&](wxDialog&) { TypeFilePath(std::string(VELTRANE_TEST_DATA_DIR) + "/outlier.csv"); });
        ModalAnswer options("Import ASCII", [&](wxDialog& d) { ClickLabel(d, "OK"); });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "ASCII..."}));
        PumpUntil([&] { return ActiveTable() != nullptr; });
    }
    // Task > PCA... as it opens, then View.
    {
        ModalAnswer sheet("Principal Component Analysis", [&](wxDialog& d) { ClickLabel(d, "OK"); });
        ModalAnswer progress(
            "PCA Progress", [&](wxDialog& d) { ClickLabel(d, "View"); }, &RunFinished);
        ASSERT_TRUE(ChooseMenu(*frame, {"Task", "PCA..."}));
        PumpUntil([&] { return progress.Done() && ActiveViewer() != nullptr; });
    }
    CViewerWxView* v = ActiveViewer();
    ASSERT_NE(v, nullptr);
    PumpEvents(20);
    CSet x, y, samples;
    v->GetModel()->GetViewer().GetOutlierSets(&x, &y, &samples, nullptr, nullptr);
    ASSERT_TRUE(samples.HasMember(12)) << samples.GetIntervalString();
    Shot("outliers-overview");

    ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Mark", "Outliers Only"}));
    PumpEvents(20);
    Shot("outliers-marked");
    EXPECT_EQ(v->GetModel()->GetViewer().GetMarkedSams().GetIntervalString(), samples.GetIntervalString());
    const std::vector<SPaneMarks> marked = SamplePaneMarks(*v);
    ASSERT_GE(marked.size(), 2u);
    for (const SPaneMarks& m : marked) {
        EXPECT_FALSE(m.drawn.IsEmpty()) << m.nPane;
        EXPECT_EQ(m.marked.GetIntervalString(), CSet::Intersection(samples, m.drawn).GetIntervalString())
            << "pane " << m.nPane;
    }

    // Ctrl+U, the keys of the pane the user sees, takes them away; so does Edit > Mark > Unmark All
    // after they are marked again.
    wxUIActionSimulator().Char('u', wxMOD_CONTROL);
    PumpEvents(20);
    for (const SPaneMarks& m : SamplePaneMarks(*v))
        EXPECT_TRUE(m.marked.IsEmpty()) << "Ctrl+U, pane " << m.nPane << ": " << m.marked.GetIntervalString();
    ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Mark", "Outliers Only"}));
    PumpEvents(20);
    EXPECT_FALSE(SamplePaneMarks(*v).front().marked.IsEmpty());
    ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Mark", "Unmark All"}));
    PumpEvents(20);
    for (const SPaneMarks& m : SamplePaneMarks(*v))
        EXPECT_TRUE(m.marked.IsEmpty())
            << "Unmark All, pane " << m.nPane << ": " << m.marked.GetIntervalString();
}

} // namespace test
