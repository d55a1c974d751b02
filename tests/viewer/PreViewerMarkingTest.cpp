// The result viewer's properties record, its outlier sets from the object warnings with Mark
// Outliers, and the marking that arrives from the data table's editor.

#include "ViewerFixture.h"

#include "base/Codes.h"
#include "datatable/ObjectWarnings.h"
#include "plotting/RecordingSurface.h"
#include "plotting/SubView.h"
#include "results/Model.h"
#include "results/ResPredData.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace viewer_test;

namespace {

// Builds one object warning. An index of -1 says that the warning does not concern that kind of
// item, and pcs is the component count it was given for.
OBJWARNING Warning(int32_t code, int32_t sam, int32_t x, int32_t y, int32_t pcs)
{
    OBJWARNING w;
    w.nWarning = code;
    w.nSamNo = sam;
    w.nVarNo = x;
    w.nVarNo2 = y;
    w.nExtra = pcs;
    return w;
}

TEST(PreViewerMarking, PropertiesRecordCountsAndPermissions)
{
    test::ScriptedHooks hooks;
    const struct {
        int32_t ftc;
        std::vector<std::string> lines;
    } kCases[] = {
        {FTC_RES_PCA,
         {"Number of Samples:\t\t\t0", "Number of X-variables:\t\t0", "Number of Y-variables:\t\t0"}},
        {FTC_RES_3DPLS,
         {"Number of Samples:\t\t\t0", "Number of Primary-X variables:\t0",
          "Number of Secondary-X variables:\t0", "Number of Y-variables:\t\t0"}},
        {FTC_RES_MCR, {"Number of Samples:\t\t\t0", "Number of X-variables:\t\t0"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.ftc);
        // Panes and document are made anew for each result type, so no counts carry over from one
        // case to the next.
        FakePanes panes;
        CPreViewerDoc doc;
        doc.SetResultDataPtr(MakeEmptyResult(c.ftc));
        ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
        auto props = doc.CreateFileProps();
        // The lines are compared whole, tabs included, and their number depends on the type: four
        // for three-way PLS, two for MCR, which has no line for Y-variables.
        EXPECT_EQ(props->infoLines, c.lines);
        EXPECT_TRUE(props->bEditNotes && props->bEditPretreatment && props->bEditModel);
    }
    CPreViewerDoc pca;
    pca.SetResultDataPtr(MakeOliveOilPca());
    ASSERT_TRUE(pca.OnNewDocument("RESULT1"));
    EXPECT_EQ(pca.CreateFileProps()->infoLines[0], "Number of Samples:\t\t\t16");
    EXPECT_EQ(pca.CreateFileProps()->infoLines[1], "Number of X-variables:\t\t5");

    // Accepted notes go into the result, which counts as modified.
    pca.SetModifiedState(1, false);
    auto props = pca.CreateFileProps();
    props->bNotesChanged = true;
    props->notes = {"first\n", "second\n"};
    // The editor takes the place of the dialog. It fills in the prepared record and returns true
    // for an accepted dialog. The setter returns the former editor, which must be put back, since
    // it is shared by all documents and this one refers to local variables.
    auto old =
        CPreViewerDoc::SetFilePropsEditor([&](SResultProps& p, int32_t page, const std::string& title) {
            EXPECT_EQ(page, 1);
            EXPECT_EQ(title, "RESULT1 - Properties");
            p = *props;
            return true;
        });
    pca.OnFileNotes();
    CPreViewerDoc::SetFilePropsEditor(std::move(old));
    EXPECT_EQ(pca.GetResult()->GetNotes(), (CStringList{"first\n", "second\n"}));
    // The flag was cleared before the notes were accepted, so finding it set shows that taking
    // over the notes raised it again.
    EXPECT_TRUE(pca.GetModifiedState(1));
}

TEST(PreViewerMarking, AReadOnlyResultGrantsNoEditing)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const std::string path = dir.File("held.11D");
    MakeOliveOilPca()->SaveToFile(path);
    CPreViewerDoc doc;
    {
        CHeldByChild held(path);
        hooks.AnswerNextBox(plat::IDYES);
        ASSERT_TRUE(doc.OnOpenDocument(path));
    }
    // The other program has let go of the file by now, yet the document stays read-only: the
    // question is settled when the file is opened.
    auto props = doc.CreateFileProps();
    EXPECT_FALSE(props->bEditNotes || props->bEditPretreatment || props->bEditModel);
    props->bNotesChanged = true;
    props->notes = {"x\n"};
    // Even a record that claims changed notes has no effect on a read-only result, so the
    // protection does not rest on the dialog greying out its fields.
    doc.UpdateFromFileProps(*props);
    EXPECT_FALSE(doc.GetModifiedState(1));
    EXPECT_NE(doc.GetResult()->GetNotes(), props->notes);
}

TEST(PreViewerMarking, OutlierSetsFromTheWarningsWithinTheComponents)
{
    test::ScriptedHooks hooks;
    FakePanes panes;
    CPreViewerDoc doc;
    auto res = MakeEmptyResult(FTC_RES_PCA);
    // The warnings are kept in the result itself, so the document takes them from there and needs
    // no warnings file. They must be added before the result is handed over below.
    res->SetWarningsInMemory(true);
    // The window is 0 to the suggested count + 1 (here 1).
    const OBJWARNING warnings[] = {
        Warning(130, 3, 2, -1, 1),  // sample 3; X-variable 2 only as an individual outlier
        Warning(150, -1, 4, -1, 0), // badly described X-variable 4
        Warning(160, -1, -1, 1, 1), // badly described Y-variable 1
        Warning(141, 7, -1, 2, 1),  // sample 7; Y-variable 2 individually
        Warning(101, 5, -1, -1, 2), // beyond the window
        Warning(999, 9, 9, 9, 0),   // not an outlier warning
    };
    for (const OBJWARNING& w : warnings)
        res->AddObjWarning(&w);
    doc.SetResultDataPtr(std::move(res));
    ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
    // The empty result has no variables, so the count is set by hand. Marking needs it to place
    // the Y-variables after the five X-variables.
    doc.m_DocData.m_nNumXVar = 5;
    CSet x, y, s, xi, yi;
    // Samples 3 and 7 come from the first and fourth warnings. Sample 5 is dropped because its
    // component count of 2 exceeds 1, and the unknown code 999 adds nothing to any set.
    doc.GetOutlierSets(&x, &y, &s, &xi, &yi);
    EXPECT_EQ(s.GetIntervalString(), "3,7");
    EXPECT_EQ(x.GetIntervalString(), "4");
    EXPECT_EQ(y.GetIntervalString(), "1");
    EXPECT_EQ(xi.GetIntervalString(), "2");
    EXPECT_EQ(yi.GetIntervalString(), "2");
    // The sets were made without a type, so GetOutlierSets has to set it as well. The type tells
    // later users whether the numbers are samples or variables.
    EXPECT_EQ(s.GetSetType(), SET_ANYSAMS);
    EXPECT_EQ(x.GetSetType(), SET_ANYVARS);
    // Absent sets are skipped.
    doc.GetOutlierSets(nullptr, nullptr, &s, nullptr, nullptr);
    EXPECT_EQ(s.GetIntervalString(), "3,7");

    // Only the general outliers are marked. X-variable 2 and Y-variable 2 are individual ones and
    // stay out, and Y-variable 1 becomes 5 + 1 = 6.
    doc.MarkOutliers();
    EXPECT_EQ(doc.GetMarkedSams().GetIntervalString(), "3,7");
    EXPECT_EQ(doc.GetMarkedXVars().GetIntervalString(), "4");
    // Y-variables continue the X numbering.
    EXPECT_EQ(doc.GetMarkedYVars().GetIntervalString(), "6");
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST(PreViewerMarking, APredictionCountsOnlyTheComponentsItUsed)
{
    test::ScriptedHooks hooks;
    FakePanes panes;
    auto res = MakeEmptyResult(FTC_RES_PREDICTION);
    // The model was applied with two components. Only the warning given for exactly 2 counts,
    // unlike the PCA case, where a whole window from 0 upwards is taken.
    dynamic_cast<CResPredData&>(*res).GetModelUsed().SetNumPCsUsed(2);
    res->SetWarningsInMemory(true);
    for (const OBJWARNING& w :
         {Warning(100, 1, -1, -1, 1), Warning(100, 2, -1, -1, 2), Warning(100, 3, -1, -1, 3)})
        res->AddObjWarning(&w);
    CPreViewerDoc doc;
    doc.SetResultDataPtr(std::move(res));
    ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
    CSet s;
    doc.GetOutlierSets(nullptr, nullptr, &s, nullptr, nullptr);
    EXPECT_EQ(s.GetIntervalString(), "2");
}

TEST(PreViewerMarking, WithoutAWarningFileNothingIsMarkedAndADamagedOneIsTold)
{
    test::ScriptedHooks hooks;
    FakePanes panes;
    test::TempDir dir;
    const std::string path = dir.File("oil.11D");
    CPreViewerDoc doc;
    auto res = MakeEmptyResult(FTC_RES_PCA);
    // Nothing is saved under this name. It is set because the name of the warnings file is derived
    // from it.
    res->SetFileName(path);
    doc.SetResultDataPtr(std::move(res));
    ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
    // Some samples are marked beforehand, so the test shows that marking outliers replaces the old
    // marking even when there are none to mark.
    doc.GetMarkedSams() = CSet("1-3");
    doc.MarkOutliers();
    EXPECT_TRUE(doc.GetMarkedSams().IsEmpty());
    EXPECT_TRUE(doc.GetMarkedXVars().IsEmpty());
    EXPECT_TRUE(doc.GetMarkedYVars().IsEmpty());
    EXPECT_TRUE(hooks.boxes.empty());

    // 27 bytes do not hold one whole warning.
    std::ofstream(CFIB::GetObjWarnFileName(path), std::ios::binary) << std::string(27, 'x');
    // The stream above was a temporary and is closed by now, so the damaged file is complete on
    // disk before it is read.
    CSet s;
    doc.GetOutlierSets(nullptr, nullptr, &s, nullptr, nullptr);
    EXPECT_TRUE(s.IsEmpty());
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("Could not read outliers from result"), std::string::npos)
        << hooks.boxes[0].text;
}

TEST(PreViewerMarking, TheEditorsMarkingReachesThePanesThatShowItsItems)
{
    test::ScriptedHooks hooks;
    CPreViewerDoc doc;
    // No fake panes here: the test needs the real ones, whose plot records show what is marked.
    doc.SetResultDataPtr(MakeOliveOilPca());
    ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
    auto& pane = dynamic_cast<CSubView&>(*doc.GetSubView(0));
    ASSERT_TRUE(pane.HasPlot());
    CRecordingSurface surface(800, 600);
    ASSERT_TRUE(pane.Draw(surface));
    CSet marked("2-3");
    // The type decides how the numbers are read. The same 2-3 could mean variables, which this
    // pane would not take.
    marked.SetSetType(SET_ANYSAMS);
    CSet changed;
    doc.UpdateMarkingFromLink(marked, changed, -1);
    EXPECT_EQ(doc.GetMarkedSams().GetIntervalString(), "2-3");
    // The second set returns the indices of the panes that changed, here pane 0. The last argument
    // names a pane to leave out, and -1 leaves out none.
    EXPECT_EQ(changed.GetIntervalString(), "0");
    int nMarked = 0;
    for (int32_t k = 0; k < pane.m_State.GetNoOfBrowserRecords(); ++k)
        nMarked += pane.m_State.BrowserAt(k)->m_bMarked ? 1 : 0;
    // Samples 2 and 3 are marked, so two of the pane's records must carry the mark.
    EXPECT_EQ(nMarked, 2);
    // The pane to skip is left alone.
    doc.UpdateMarkingFromLink(marked, changed, 0);
    EXPECT_TRUE(changed.IsEmpty());
    // An empty marking while the active pane shows samples unmarks every sample.
    doc.UpdateMarkingFromLink(CSet(), changed, -1);
    nMarked = 0;
    for (int32_t k = 0; k < pane.m_State.GetNoOfBrowserRecords(); ++k)
        nMarked += pane.m_State.BrowserAt(k)->m_bMarked ? 1 : 0;
    EXPECT_EQ(nMarked, 0);
    // Variables: numbers above the X-variables are Y-variables.
    CSet vars("2,6-7");
    vars.SetSetType(SET_ANYVARS);
    doc.UpdateMarkingFromLink(vars, changed, -1);
    // With five X-variables, 2 stays an X-variable while 6 and 7 are the first two Y-variables.
    // They keep their continued numbers and are not turned into 1 and 2.
    EXPECT_EQ(doc.GetMarkedXVars().GetIntervalString(), "2");
    EXPECT_EQ(doc.GetMarkedYVars().GetIntervalString(), "6-7");
    // The scores pane shows samples: it takes no variable marking.
    EXPECT_TRUE(changed.IsEmpty());
}

} // namespace
