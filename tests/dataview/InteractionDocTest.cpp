// The interaction editor over a result viewer's result: the core's service, the grid of the
// result's X and Y data, and the link to the viewer (titles, grid modes, closing).

#include "ViewerFixture.h"
#include "editing/EditorFixture.h"

#include "appcore/AppCore.h"
#include "appcore/DataViewerDoc.h"
#include "appcore/RawDataLink.h"
#include "editing/EditorDocLinkHandler.h"
#include "editing/IntEditorDoc.h"
#include "editing/QuickStatsEditorDoc.h"
#include "grid/GridData.h"
#include "matrix/MatrixInfo.h"
#include "results/ResData.h"
#include "store/User.h"
#include "support/ScriptedHooks.h"
#include "support/ScriptedScopeDlgs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace viewer_test;

namespace {

/// A result viewer as the interaction editor sees it: a result and a link of document id 5.
class CTestResultDoc : public CCoreDoc, public IResultViewerDoc {
public:
    // The result may be null, as the last test passes it; GetViewerResult then returns null and
    // the editor has to cope.
    explicit CTestResultDoc(std::unique_ptr<CResData> p) : m_pResult(std::move(p))
    {
        // The link is given this document as its owner, so it must be set up before an editor is
        // opened on the viewer.
        m_Link.Initialize(5, this);
    }
    // Detaching here closes the editors that depend on this viewer. The destructor body runs
    // before the members are destroyed, so the dependants go while the result they show still
    // exists.
    ~CTestResultDoc() override { m_Link.DetachAll(true); }
    CDocLinkHandler* GetViewerLinkHandler() override { return &m_Link; }
    CResData* GetViewerResult() override { return m_pResult.get(); }
    CDocLinkHandler m_Link;

private:
    std::unique_ptr<CResData> m_pResult;
};

class InteractionDocTest : public test::EditorFixture {
protected:
    // Documents that the core makes for the interaction editor then land in intTmpl, which the
    // tests inspect to see what is open.
    InteractionDocTest() { core->InstallIntEditorDocTemplate(&intTmpl); }
    ~InteractionDocTest() override
    {
        // Takes the front document anew on each pass, because closing one removes it from the list
        // and would invalidate an iterator. The viewers are locals of the test bodies, so they are
        // gone by the time this runs.
        while (!intTmpl.GetDocuments().empty())
            intTmpl.CloseDocument(intTmpl.GetDocuments().front().get());
    }

    CIntEditorDoc* Open(CTestResultDoc& viewer)
    {
        // Gives null both when the core opens nothing and when it returns a document of another
        // type, so one null check in the tests covers both.
        return dynamic_cast<CIntEditorDoc*>(core->NewInteractionEditorDocument(&viewer));
    }

    CIntEditorDocTemplate intTmpl;
};

TEST_F(InteractionDocTest, TheGridShowsTheResultsXAndYData)
{
    // The prefixes are listed in subgrid order, and their number is the number of subgrids
    // expected: one for PCA, two for PLS1.
    const struct {
        const char* what;
        std::function<std::unique_ptr<CResData>()> make;
        std::vector<std::string> prefixes;
    } cases[] = {
        {"PCA", [] { return MakeOliveOilPca(); }, {"X"}},
        {"PLS1", [] { return MakePls1(); }, {"X", "Y"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Lives for one pass only. Its destructor closes the editor at the end of the pass, which
        // is why the template is expected to be empty after the loop.
        CTestResultDoc viewer(c.make());
        // Set before opening, since the editor builds its own title from the viewer's.
        viewer.SetTitle("RESULT1");
        CIntEditorDoc* doc = Open(viewer);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->GetTitle(), "RESULT1 - Raw Data");
        EXPECT_EQ(doc->GetMotherDoc(), &viewer);
        EXPECT_NE(viewer.m_Link.FindDependency(DOCID_INT_EDITOR), nullptr);
        EXPECT_TRUE(doc->SaveModified());
        EXPECT_TRUE(doc->IsReadOnly());

        const CGridData* g = doc->GetGridData();
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->GetNumSubGrids(), static_cast<int32_t>(c.prefixes.size()));
        EXPECT_EQ(g->GetModifyBits(), MODIFY_INTERACTION);
        EXPECT_EQ(g->GetSelectAxes(), 4);
        EXPECT_FALSE(doc->IsModified());
        // Counts the columns of the subgrids already visited. Grid columns are numbered from 1
        // straight across the subgrids, so if X had 4 columns, the first Y column would be 4 + 1 =
        // 5.
        int32_t nCols = 0;
        for (size_t k = 0; k < c.prefixes.size(); ++k) {
            const CSubGrid* sub = g->GetSubGrid(static_cast<int32_t>(k));
            EXPECT_EQ(sub->GetPrefix(), c.prefixes[k]);
            // Every cell reads the result's matrix.
            const CMatrix* m = viewer.GetViewerResult()->FindMatrix(static_cast<int32_t>(k) + 1);
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(sub->GetNumCols(), m->GetWidth());
            for (int32_t col = 1; col <= m->GetWidth(); ++col) {
                // The column data is a plain array indexed from 0, while rows and columns of the
                // grid count from 1.
                const float* data = g->GetColProps(nCols + col)->GetColData();
                ASSERT_NE(data, nullptr);
                // A matrix need not begin at index 0, so positions are offsets from its start: row
                // 1 and column 1 read the start cell itself.
                for (int32_t row = 1; row <= m->GetHeight(); ++row)
                    EXPECT_EQ(data[row - 1], m->GetValue(m->GetStartCol() + col - 1,
                                                         m->GetStartRow() + row - 1, m->GetStartPln()));
            }
            nCols += m->GetWidth();
            // X and Y describe the same samples, so both matrices must have the height of the one
            // grid.
            EXPECT_EQ(g->GetNumRows(), m->GetHeight());
        }
        EXPECT_EQ(g->GetNumCols(), nCols);
        // The properties text counts X and Y columns together, not the X variables alone.
        EXPECT_EQ(doc->GetFilePropsLines()[1], "Number of Variables:\t" + std::to_string(nCols));
    }
    // Closing the result viewer closed its interaction editors.
    EXPECT_TRUE(intTmpl.GetDocuments().empty());
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(InteractionDocTest, TheDocumentFollowsItsResultViewer)
{
    CTestResultDoc viewer(MakePls1());
    viewer.SetTitle("RESULT1");
    CIntEditorDoc* doc = Open(viewer);
    ASSERT_NE(doc, nullptr);
    CDocLinkHandler& h = viewer.m_Link;

    viewer.SetTitle("pls");
    // The first argument is the sending handler. The editor receives the bare title and adds its
    // own suffix again.
    h.NOTIFY_NewTitle(&h, "pls");
    EXPECT_EQ(doc->GetTitle(), "pls - Raw Data");

    // The axes value is not a bit mask: variables alone give 1 and samples alone 2, but both
    // together give 4, not 3. Four is also the value of a newly opened grid.
    const struct {
        bool bVars, bSams;
        int32_t axes;
    } modes[] = {{true, false, 1}, {false, true, 2}, {false, false, 0}, {true, true, 4}};
    for (const auto& m : modes) {
        h.NOTIFY_NewViewFlags(&h, m.bVars, m.bSams);
        EXPECT_EQ(doc->GetGridData()->GetSelectAxes(), m.axes);
    }
    // Its own notification does not come back to it.
    doc->GetGridData()->SetSelectAxes(2);
    // Had the notification come back to its sender, true and true would have turned the axes into
    // 4. The value 2 set just before makes that visible.
    doc->GetDocLinkHandler()->NOTIFY_NewViewFlags(doc->GetDocLinkHandler(), true, true);
    EXPECT_EQ(doc->GetGridData()->GetSelectAxes(), 2);

    // Here the editor closes first, while the viewer lives on, so it must also take itself off the
    // viewer's list of dependants.
    doc->OnCloseDocument();
    EXPECT_TRUE(intTmpl.GetDocuments().empty());
    EXPECT_TRUE(h.GetDependencies().empty());
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(InteractionDocTest, RawDataOpensThenClosesTheTable)
{
    CTestResultDoc viewer(MakeOliveOilPca());
    viewer.SetTitle("PCA1");
    EXPECT_FALSE(IsRawDataOpen(viewer.m_Link));
    // The return value is the new state: true when the call opened the table, false when it closed
    // it.
    EXPECT_TRUE(ToggleRawData(*core, viewer, viewer.m_Link));
    EXPECT_TRUE(IsRawDataOpen(viewer.m_Link));
    ASSERT_EQ(intTmpl.GetDocuments().size(), 1u);
    EXPECT_EQ(intTmpl.GetDocuments().front()->GetTitle(), "PCA1 - Raw Data");
    // Again: the table closes and the viewer has no dependant left.
    EXPECT_FALSE(ToggleRawData(*core, viewer, viewer.m_Link));
    EXPECT_FALSE(IsRawDataOpen(viewer.m_Link));
    EXPECT_TRUE(intTmpl.GetDocuments().empty());
    // A third call shows that closing left no state behind that would block a new table. The
    // viewer's destructor closes this one.
    EXPECT_TRUE(ToggleRawData(*core, viewer, viewer.m_Link));
    EXPECT_EQ(intTmpl.GetDocuments().size(), 1u);
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(InteractionDocTest, SampleStatisticsAreCheckedExactlyWhileTheirDocumentIsOpen)
{
    // Declared before the viewer, so it is destroyed after it and still exists whenever closing
    // the viewer takes statistics documents along.
    CQuickStatsDocTemplate qsTmpl;
    core->InstallQuickStatsEditorDocTemplate(&qsTmpl);
    CTestResultDoc viewer(MakePls1());
    viewer.SetTitle("PLS1");
    CIntEditorDoc* doc = Open(viewer);
    ASSERT_NE(doc, nullptr);
    test::ScriptedScopeDlgs scopeDlgs;
    // The argument selects the kind: false asks for sample statistics, true for variable
    // statistics. The two are tracked separately.
    EXPECT_FALSE(doc->HasStatisticsDocument(false));
    // The command is a toggle: with no sample statistics open it opens them, otherwise it closes
    // them.
    doc->DoViewSampleStatistics();
    ASSERT_EQ(qsTmpl.GetDocuments().size(), 1u);
    EXPECT_TRUE(doc->HasStatisticsDocument(false));
    EXPECT_FALSE(doc->HasStatisticsDocument(true));
    // Closing the statistics document clears the check.
    qsTmpl.CloseDocument(qsTmpl.GetDocuments().front().get());
    EXPECT_FALSE(doc->HasStatisticsDocument(false));
    // Opened again, then closed by the command itself.
    doc->DoViewSampleStatistics();
    EXPECT_TRUE(doc->HasStatisticsDocument(false));
    doc->DoViewSampleStatistics();
    EXPECT_TRUE(qsTmpl.GetDocuments().empty());
    EXPECT_FALSE(doc->HasStatisticsDocument(false));
    // Closing the interaction editor asks nothing.
    doc->DoViewVariableStatistics();
    EXPECT_TRUE(doc->HasStatisticsDocument(true));
    // Boxes are compared by count before and after, so any shown earlier in the test do not
    // matter.
    const size_t nBoxes = hooks.boxes.size();
    doc->OnCloseDocument();
    EXPECT_EQ(hooks.boxes.size(), nBoxes);
    EXPECT_TRUE(intTmpl.GetDocuments().empty());
    EXPECT_TRUE(qsTmpl.GetDocuments().empty());
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(InteractionDocTest, DataWhoseRecordsDoNotMatchTheirMatrixAreNotShown)
{
    // A result read from a damaged file: its Y matrix has one variable record more than columns.
    auto res = MakePls1();
    const CMatrix* y = res->FindMatrix(2);
    ASSERT_NE(y, nullptr);
    // The kind of the matrix's columns selects the property list that describes them, here the Y
    // variables.
    CVarPropsList* yProps = res->GetVectorProps(y->GetColKind()).pVarProps;
    ASSERT_NE(yProps, nullptr);
    // Needed before back() below, which is undefined on an empty list.
    ASSERT_FALSE(yProps->empty());
    // The extra record is a copy of a valid one, so only the count is wrong, not the content of a
    // record.
    yProps->push_back(std::make_unique<CVarProps>(*yProps->back()));
    CTestResultDoc viewer(std::move(res));
    EXPECT_EQ(Open(viewer), nullptr);
    // The mismatch is a fault in the data, so the user gets exactly one message and no internal
    // error is logged. The refused editor must leave neither a document nor a dependency.
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "The result's Y data do not match their properties");
    EXPECT_TRUE(intTmpl.GetDocuments().empty());
    EXPECT_TRUE(viewer.m_Link.GetDependencies().empty());
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(InteractionDocTest, AViewerWithoutAResultOpensNothing)
{
    // The null result is reported as an internal error, which this test provokes on purpose, so
    // the hooks must let the run go on.
    hooks.SetContinueOnInternalError(true);
    CTestResultDoc viewer(nullptr);
    EXPECT_EQ(Open(viewer), nullptr);
    EXPECT_TRUE(intTmpl.GetDocuments().empty());
    EXPECT_NE(hooks.LastInternalError().find("CIntEditorDoc::AttachToViewer-1"), std::string::npos);
    // A plain document does not implement IResultViewerDoc, so there is no result or link to ask
    // for and the core returns null.
    CCoreDoc notAViewer;
    EXPECT_EQ(core->NewInteractionEditorDocument(&notAViewer), nullptr);
    EXPECT_TRUE(intTmpl.GetDocuments().empty());
    EXPECT_TRUE(viewer.m_Link.GetDependencies().empty());
}

} // namespace
