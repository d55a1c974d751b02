// The data plot viewer over an editor document's table: what the core's service sets up (title,
// hidden scope sets, link), the vectors its pane is asked to plot, how it follows the table's
// edits, renames and changes of size, three-way planes, and closing.

#include "ViewerFixture.h"
#include "editing/EditorFixture.h"

#include "appcore/AppCore.h"
#include "base/Codes.h"
#include "base/MissingValue.h"
#include "datatable/Raw3DData.h"
#include "dataview/DatViewerDoc.h"
#include "editing/DataPlots.h"
#include "editing/EditorDocLinkHandler.h"
#include "editing/EditorDocTemplate.h"
#include "editing/QuickStatsEditorDoc.h"
#include "editing/StatsScope.h"
#include "editing/StdEditorDoc.h"
#include "grid/GridData.h"
#include "plotting/Layout.h"
#include "plotting/Plot.h"
#include "plotting/RecordingSurface.h"
#include "plotting/SubView.h"
#include "plotting/ViewerContext.h"
#include "store/User.h"
#include "store/UserDefs.h"
#include "store/ViewerDefs.h"
#include "support/ScriptedHooks.h"
#include "support/ScriptedScopeDlgs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>

using namespace viewer_test;

namespace {

// The type decides whether the members count as variables or samples, and with it the direction in
// which the table is read. An empty sMembers gives an empty set, which the refusal cases below
// rely on.
CSet MakeSet(const char* sName, int32_t nType, const char* sMembers)
{
    CSet s;
    s.SetSetName(sName);
    s.SetSetType(nType);
    s.SetInterval(sMembers);
    return s;
}

/// A view in the active window whose renderer has a fixed selection and cursor.
class CSelectingView : public IEditorView, public IGridRenderer {
public:
    // Tests set these directly between commands; the plot commands read them through the renderer,
    // so a new selection needs no notification.
    CSet cols, rows;
    SGridPoint cursor{1, 1};
    IGridRenderer* GetGridRenderer() override { return this; }
    bool IsActiveView() const override { return true; }
    void OnDocUpdate(int32_t, const void*) override {}
    CSet GetSelectedCols() const override { return cols; }
    CSet GetSelectedRows() const override { return rows; }
    void SaveSelection() override {}
    SGridPoint GetScrollPos() const override { return {1, 1}; }
    SGridPoint GetCursorPos() const override { return cursor; }
};

// Opens viewers through the core as the program does, but swaps the pane factory so that plot
// requests are recorded instead of drawn. A test that needs real panes calls UseFakePanes(false)
// before it opens its viewer, since panes made earlier are not exchanged.
class DatViewerTest : public test::EditorFixture {
protected:
    DatViewerTest()
    {
        core->InstallDatViewerDocTemplate(&dvTmpl);
        UseFakePanes(true);
    }
    // The viewers are closed here, while the base fixture and the tables they may be linked to
    // still exist: members of this class go before those of the base.
    ~DatViewerTest() override
    {
        // Takes the front document anew on each pass, because closing shrinks the list and would
        // upset an iterator held across it.
        while (!dvTmpl.GetDocuments().empty())
            dvTmpl.CloseDocument(dvTmpl.GetDocuments().front().get());
        // The pane factory and the plane chooser are shared beyond one test. The factory set here
        // captures this fixture and a test's chooser captures its locals, so both must be replaced
        // before they dangle.
        UseFakePanes(false);
        SetPlot3DMatrixChooser({});
    }

    // Call it with true first: that call saves the factory which false puts back. A second true
    // would save the fake factory as the old one. Repeating false is harmless, since m_old is
    // passed on without being emptied, and the destructor does repeat it after tests that use real
    // panes.
    void UseFakePanes(bool b)
    {
        if (b)
            m_old = CViewerDoc::SetPaneFactory([this] {
                // The viewer's side owns the pane; the fixture keeps a bare pointer for looking at
                // the recorded calls, good for as long as the pane lives.
                auto p = std::make_unique<CFakePane>();
                panes.push_back(p.get());
                return p;
            });
        else
            CViewerDoc::SetPaneFactory(m_old);
    }

    /// A new table of nCols x nRows whose cell (c, r) holds 10 c + r.
    CStdEditorDoc* Table(int32_t nCols, int32_t nRows)
    {
        // The cells are filled before the document is opened, so no viewer or link sees a
        // half-made table. Columns and rows count from 1 and the plane is 0: column 3, row 4 holds
        // 34. Values stay unique up to nine rows; with eleven, cell (1, 11) would equal cell (2,
        // 1).
        auto* doc = static_cast<CStdEditorDoc*>(edTmpl.CreateDocument());
        doc->CreateGridData(nCols, nRows, false);
        CMatrix* m = doc->GetRawData()->GetRawDataMatrix();
        for (int32_t c = 1; c <= nCols; ++c)
            for (int32_t r = 1; r <= nRows; ++r)
                m->SetValue(float(10 * c + r), c, r, 0);
        // The title must be set on the template before the opening call that uses it. The tests
        // count on the numbers running DATA1, DATA2 and so on within one fixture.
        edTmpl.SetNewDocTitle(core->GetNewDocTitle(1000));
        return static_cast<CStdEditorDoc*>(edTmpl.OpenDocumentFile(doc, "", nullptr, true));
    }

    // Gives nullptr when the core refuses the set-up, since dynamic_cast passes a null pointer
    // through. The core takes the link to the mother and the numbering of the hidden sets from the
    // mother document passed here.
    CDatViewerDoc* Plot(CStdEditorDoc* mother, const CSet& sel, const CSet& scope, int32_t nType)
    {
        return dynamic_cast<CDatViewerDoc*>(
            core->NewDataViewerDocument(mother->GetRawData(), mother, sel, scope, nType));
    }

    // The pane made last, not the one of a given viewer; with several viewers open, use panes[k]
    // in order of creation. It needs at least one viewer opened with the fake factory in place.
    CFakePane& Pane() { return *panes.back(); }

    // Another name for the base fixture's template, to tell it from dvTmpl; both hold documents at
    // the same time.
    CStdEditorDocTemplate& edTmpl = tmpl;
    CDatViewerDocTemplate dvTmpl;
    std::vector<CFakePane*> panes;

private:
    // The factory that was installed before this fixture, valid once UseFakePanes(true) has run.
    CViewerDoc::PaneFactory m_old;
};

// Runs one case per plot type and compares the recorded vector specifications field by field. The
// selection becomes the plotted vectors and the scope their elements, whichever of the two holds
// variables.
TEST_F(DatViewerTest, EachPlotTypeGetsItsVectorsFromTheTwoSets)
{
    const struct {
        int32_t type;
        const char* title;
        // True when the selection holds variables and the scope samples; false turns both round,
        // and with them the expected dimensions, element types and hidden set names.
        bool bSelVars;
        const char* sel;
        const char* scope;
        std::vector<std::vector<const char*>> ranges1; // per DoPlot call, per vector
        std::vector<int32_t> curveIndex;               // vector 1's index per call
    } cases[] = {
        {PT_1V, "DATA1 - Line Plot", false, "2,4", "1-3", {{"2,4"}, {"2,4"}}, {2, 4}},
        {PT_2V, "DATA2 - 2D Scatter Plot", true, "1,3", "2-5", {{"1", "3"}}, {1}},
        {PT_3V, "DATA3 - 3D Scatter Plot", true, "1,2,4", "1-5", {{"1", "2", "4"}}, {1}},
        {PT_HIS, "DATA4 - Histogram Plot", true, "2", "1-4", {{"2"}}, {2}},
        {PT_CND, "DATA5 - Normal Probability Plot", false, "3", "1-4", {{"3"}}, {3}},
        {PT_MAT, "DATA6 - Matrix Plot", true, "1-2", "1-3", {{"1-2"}}, {1}},
    };
    // A new mother per case makes the titles run from DATA1 to DATA6, while the hidden sets start
    // at number 1 each time because they are counted per mother.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        CStdEditorDoc* mother = Table(4, 5);
        const CSet sel = MakeSet("Chosen", c.bSelVars ? SET_ANYVARS : SET_ANYSAMS, c.sel);
        const CSet scope = MakeSet("Over", c.bSelVars ? SET_ANYSAMS : SET_ANYVARS, c.scope);
        CDatViewerDoc* dv = Plot(mother, sel, scope, c.type);
        ASSERT_NE(dv, nullptr);
        EXPECT_EQ(dv->GetTitle(), c.title);
        EXPECT_EQ(dv->GetNameText(), c.title);
        EXPECT_EQ(dv->GetLink().GetMother(), mother->GetDocLinkHandler());
        EXPECT_EQ(dv->GetPlotData(), mother->GetRawData());

        // The mother keeps both scopes as hidden sets; the viewer's sets are those.
        const CSet* vars = mother->GetVarSet("$PlotsVarScope1$");
        // Which of the two hidden sets holds the selection depends on bSelVars: for the line plot
        // of samples 2 and 4, the sample scope is "2,4" and the variable scope "1-3".
        const CSet* sams = mother->GetSamSet("$PlotsSamScope1$");
        ASSERT_NE(vars, nullptr);
        ASSERT_NE(sams, nullptr);
        // Both sides go through CSet, so the comparison is between normalised interval strings and
        // not between two ways of writing the same members.
        EXPECT_EQ(vars->GetIntervalString(), CSet(c.bSelVars ? c.sel : c.scope).GetIntervalString());
        EXPECT_EQ(sams->GetIntervalString(), CSet(c.bSelVars ? c.scope : c.sel).GetIntervalString());
        // The viewer reports the hidden set's own name here, while labels 1 and 4 keep the names
        // the caller's sets had. Text shown to the user must therefore come from the labels.
        EXPECT_EQ(dv->GetVectorSet1().GetSetName(), c.bSelVars ? "$PlotsVarScope1$" : "$PlotsSamScope1$");
        EXPECT_EQ(dv->GetLabel(1), "Chosen");
        EXPECT_EQ(dv->GetLabel(4), "Over");

        const CFakePane& p = Pane();
        // The line plot makes one call per curve: selecting 2 and 4 gives two calls, both with the
        // range "2,4" but with index 2 and then 4. The other types make one call, with one vector
        // per axis, or a single vector for the whole matrix.
        ASSERT_EQ(p.m_calls.size(), c.ranges1.size());
        ASSERT_EQ(p.m_plots.size(), c.ranges1.size());
        for (size_t k = 0; k < p.m_calls.size(); ++k) {
            EXPECT_EQ(p.m_calls[k].type, c.type);
            // The first call replaces what the pane shows and the later ones add to it; without
            // the flag the second curve would wipe out the first.
            EXPECT_EQ(p.m_calls[k].add, k > 0);
            for (size_t v = 0; v < c.ranges1[k].size(); ++v) {
                const CVectorSpec& s = p.m_plots[k][v].m_Spec;
                EXPECT_EQ(s.sIndexRange1, c.ranges1[k][v]);
                EXPECT_EQ(s.sIndexRange2, c.scope);
                // Dimension 1 runs over the selection and dimension 2 over the scope, so selected
                // variables mean columns first. A table with two ways has no further plane, hence
                // the fixed plane index 0 below.
                EXPECT_EQ(s.nDim1, c.bSelVars ? M_COL : M_ROW);
                EXPECT_EQ(s.nDim2, c.bSelVars ? M_ROW : M_COL);
                EXPECT_EQ(s.nElementType1, c.bSelVars ? VEC_XVARS : VEC_SAMPLES);
                EXPECT_EQ(s.nFileType, FT_DATASET);
                EXPECT_EQ(s.nFixedDim, M_PLN);
                EXPECT_EQ(s.nFixedIndex, 0);
                EXPECT_EQ(s.FileName, c.title);
                // The same fields carry different things by type: for a matrix Set1 holds the name
                // of the selection, for the other types the range of the scope. The scope's name
                // moves from sAuxText1 to sAuxText2.
                if (c.type == PT_MAT) {
                    EXPECT_EQ(s.matSelType, MST_SUB_MATRIX);
                    EXPECT_EQ(s.Set1, "Chosen");
                    EXPECT_EQ(s.sAuxText2, "Over");
                } else {
                    EXPECT_EQ(s.matSelType, MST_VECTOR);
                    EXPECT_EQ(s.Set1, c.scope);
                    EXPECT_EQ(s.SetName2, c.scope);
                    EXPECT_EQ(s.sAuxText1, "Over");
                }
            }
            EXPECT_EQ(p.m_plots[k][0].m_Spec.nIndex1, c.curveIndex[k]);
        }
        // The line plot scales its axes once after all its curves are in, not once per curve; the
        // other types ask for no scaling here.
        EXPECT_EQ(p.m_nAutoScale, c.type == PT_1V ? 1 : 0);
        EXPECT_FALSE(dv->GetDocData().m_SGAllows.IsAllowed(2));
        EXPECT_TRUE(dv->GetDocData().m_SGAllows.IsAllowed(SG_VALOFVAR));
    }
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_TRUE(hooks.internalErrors.empty());
}

// Two viewers of one table that select the same variables still get a hidden set each. The second
// pair ends in 2, so closing or changing one viewer cannot alter the scopes of the other.
TEST_F(DatViewerTest, EveryViewerKeepsScopesOfItsOwn)
{
    CStdEditorDoc* mother = Table(3, 4);
    const CSet sel = MakeSet("V", SET_ANYVARS, "1-2");
    ASSERT_NE(Plot(mother, sel, MakeSet("S", SET_ANYSAMS, "1-4"), PT_2V), nullptr);
    ASSERT_NE(Plot(mother, sel, MakeSet("T", SET_ANYSAMS, "2-3"), PT_2V), nullptr);
    ASSERT_NE(mother->GetSamSet("$PlotsSamScope2$"), nullptr);
    EXPECT_EQ(mother->GetSamSet("$PlotsSamScope2$")->GetIntervalString(), "2-3");
    EXPECT_EQ(mother->GetVarSet("$PlotsVarScope2$")->GetIntervalString(), "1-2");
    EXPECT_EQ(mother->GetDocLinkHandler()->GetDependencies().size(), 2u);
}

// Checks that a refusal rolls back whatever the set-up had already done: no viewer document, no
// hidden set on the mother and no link to it. All cases share one mother, so leftovers of one case
// would also upset the next.
TEST_F(DatViewerTest, RefusedSetUpsOpenNothingAndKeepNothing)
{
    // The cases below raise internal errors on purpose; the hooks must let the run carry on so
    // that the refused call can return.
    hooks.SetContinueOnInternalError(true);
    CStdEditorDoc* mother = Table(4, 4);
    const size_t nVarSets = mother->GetVarSets().size(), nSamSets = mother->GetSamSets().size();
    const struct {
        const char* what;
        CSet sel, scope;
        int32_t type;
        // Part of the expected error text, which tells who refused: an empty set is stopped in the
        // core, while a wrong number of vectors or an unknown type gets as far as the viewer's own
        // set-up.
        const char* tag;
    } cases[] = {
        {"three vectors for a 2D scatter", MakeSet("V", SET_ANYVARS, "1-3"), MakeSet("S", SET_ANYSAMS, "1-4"),
         PT_2V, "CDatViewerDoc::SetupRawDataInfo 6"},
        {"an empty selection", MakeSet("V", SET_ANYVARS, ""), MakeSet("S", SET_ANYSAMS, "1-4"), PT_1V,
         "CAppCore::NewDataViewerDocument-3"},
        {"an empty scope", MakeSet("V", SET_ANYVARS, "1"), MakeSet("S", SET_ANYSAMS, ""), PT_HIS,
         "CAppCore::NewDataViewerDocument-4"},
        {"no plot type", MakeSet("V", SET_ANYVARS, "1"), MakeSet("S", SET_ANYSAMS, "1-4"), 23,
         "CDatViewerDoc::SetupRawDataInfo 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The list belongs to the fixture; without clearing it, an error left by the case before
        // could stand in for one that was not raised.
        hooks.internalErrors.clear();
        EXPECT_EQ(Plot(mother, c.sel, c.scope, c.type), nullptr);
        EXPECT_TRUE(dvTmpl.GetDocuments().empty());
        EXPECT_NE(hooks.LastInternalError().find(c.tag), std::string::npos) << hooks.LastInternalError();
        EXPECT_EQ(mother->GetVarSets().size(), nVarSets);
        EXPECT_EQ(mother->GetSamSets().size(), nSamSets);
        EXPECT_TRUE(mother->GetDocLinkHandler()->GetDependencies().empty());
    }
}

// The viewer plots variables 2 and 3 over samples 1 and 4, and a notice must lead to exactly one
// new plot or to none.
TEST_F(DatViewerTest, EditsRedrawOnlyWhatTheyTouch)
{
    CStdEditorDoc* mother = Table(4, 5);
    ASSERT_NE(Plot(mother, MakeSet("V", SET_ANYVARS, "2-3"), MakeSet("S", SET_ANYSAMS, "1,4"), PT_2V),
              nullptr);
    CDocLinkHandler* h = mother->GetDocLinkHandler();
    // NOTIFY_ValueChanged takes the sample first and the variable second. Cell (4, 3) is sample 4
    // of variable 3, both plotted; (2, 3) fails on the sample and (1, 1) on the variable, so
    // either one outside its set is enough to leave the plot alone.
    const struct {
        const char* what;
        std::function<void()> notify;
        bool bRedrawn;
    } cases[] = {
        {"a plotted cell", [&] { h->NOTIFY_ValueChanged(h, 4, 3); }, true},
        {"a cell of an unplotted sample", [&] { h->NOTIFY_ValueChanged(h, 2, 3); }, false},
        {"a cell of an unplotted variable", [&] { h->NOTIFY_ValueChanged(h, 1, 1); }, false},
        {"a plotted sample", [&] { h->NOTIFY_SamChanged(h, 1); }, true},
        {"another sample", [&] { h->NOTIFY_SamChanged(h, 5); }, false},
        {"a plotted variable", [&] { h->NOTIFY_VarChanged(h, 2); }, true},
        {"another variable", [&] { h->NOTIFY_VarChanged(h, 4); }, false},
        {"a plotted variable's name", [&] { h->NOTIFY_NewVarName(h, 3, "Acid"); }, true},
        {"another sample's name", [&] { h->NOTIFY_NewSamName(h, 3, "Rose"); }, false},
        {"the whole table", [&] { h->NOTIFY_DataChanged(h); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Counted anew for each case, because the pane keeps the calls of the cases before it.
        const size_t before = Pane().m_calls.size();
        c.notify();
        EXPECT_EQ(Pane().m_calls.size(), before + (c.bRedrawn ? 1 : 0));
    }
    EXPECT_TRUE(hooks.internalErrors.empty());
}

// Saving under another name renames the mother, and the viewer builds its title again from the new
// name without the extension: "wine.00D" gives "wine - 2D Scatter Plot".
TEST_F(DatViewerTest, RenamingTheMotherRetitlesTheViewer)
{
    CStdEditorDoc* mother = Table(3, 3);
    CDatViewerDoc* dv =
        Plot(mother, MakeSet("V", SET_ANYVARS, "1-2"), MakeSet("S", SET_ANYSAMS, "1-3"), PT_2V);
    ASSERT_NE(dv, nullptr);
    std::vector<int32_t> hints;
    // The updater writes into a local vector, so hints may arrive for as long as this test body
    // runs; the title hint is what makes a view show the new name.
    dv->SetViewUpdater([&](int32_t n) { hints.push_back(n); });
    // The chooser stands in for the file dialog and is static. It captures this fixture, so it is
    // taken out again right after the save.
    CStdEditorDoc::SetSaveAsChooser([this](const SSaveAsRequest&, std::string& s) {
        s = tmp.File("wine.00D");
        return true;
    });
    ASSERT_TRUE(mother->OnFileSaveas());
    CStdEditorDoc::SetSaveAsChooser({});
    EXPECT_EQ(dv->GetTitle(), "wine - 2D Scatter Plot");
    EXPECT_EQ(dv->GetNameText(), "wine - 2D Scatter Plot");
    // Searches all hints instead of testing the last one, since saving may send others before or
    // after it.
    EXPECT_NE(std::find(hints.begin(), hints.end(), HINT_DATVIEW_TITLE), hints.end());

    // The viewer's own notification does not come back to it.
    const size_t before = Pane().m_calls.size();
    // The link is both the receiver and the sender, which is how a viewer announces a change of
    // its own.
    dv->GetLink().NOTIFY_DataChanged(&dv->GetLink());
    EXPECT_EQ(Pane().m_calls.size(), before);
}

namespace {

/// A link that counts the markings that reach it.
class CCountingLink : public CDocLinkHandler {
public:
    // Counts first and then hands on to the base class, so that links behind this one would still
    // be reached. Overriding without the base call would cut the chain.
    void NOTIFY_NewSelection(CDocLinkHandler* pSender, const CSet& rSelection) override
    {
        ++nSelections;
        CDocLinkHandler::NOTIFY_NewSelection(pSender, rSelection);
    }
    int nSelections = 0;
};

} // namespace

// The links form a tree: the editor at the root, two viewers and a plain listener below it, and
// one listener behind each viewer. A marking that starts in one branch has to go up to the editor
// and down the others without returning to where it began.
TEST_F(DatViewerTest, AMarkingStartedByTheViewerReachesTheOthersOnceAndNotItself)
{
    CStdEditorDoc* mother = Table(3, 4);
    CDatViewerDoc* dv1 =
        Plot(mother, MakeSet("V", SET_ANYVARS, "1-2"), MakeSet("S", SET_ANYSAMS, "1-4"), PT_2V);
    CDatViewerDoc* dv2 =
        Plot(mother, MakeSet("W", SET_ANYVARS, "2-3"), MakeSet("T", SET_ANYSAMS, "1-4"), PT_2V);
    ASSERT_NE(dv1, nullptr);
    ASSERT_NE(dv2, nullptr);
    // Listeners beside the editor's viewers and behind each viewer.
    CCountingLink besideMother, behind1, behind2;
    // These links live on the stack while the documents outlive them, so each is disconnected at
    // the end of the test before it goes out of scope.
    besideMother.ConnectMother(mother->GetDocLinkHandler());
    behind1.ConnectMother(&dv1->GetLink());
    behind2.ConnectMother(&dv2->GetLink());
    const size_t calls1 = panes[0]->m_calls.size(), calls2 = panes[1]->m_calls.size();

    // The path is dv1 to behind1 and up to the mother, from there to besideMother and dv2, and
    // from dv2 to behind2. A count of 2 at behind1 would mean that the editor had sent the marking
    // back to dv1.
    dv1->GetLink().NOTIFY_NewSelection(&dv1->GetLink(), MakeSet("M", SET_ANYSAMS, "2,4"));
    // dv1 passes it to its own listener once; it does not come back to dv1 through the editor.
    EXPECT_EQ(behind1.nSelections, 1);
    EXPECT_EQ(besideMother.nSelections, 1);
    EXPECT_EQ(behind2.nSelections, 1);
    // The links must be free again once the notice has run its course; one that stayed busy could
    // not be told from one still passing a notice on.
    EXPECT_FALSE(dv1->GetLink().IsBusy());
    EXPECT_FALSE(mother->GetDocLinkHandler()->IsBusy());
    // A marking is no change of the data: neither viewer plots again.
    EXPECT_EQ(panes[0]->m_calls.size(), calls1);
    EXPECT_EQ(panes[1]->m_calls.size(), calls2);

    besideMother.DisconnectMother(false);
    behind1.DisconnectMother(false);
    behind2.DisconnectMother(false);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

// A viewer checks its hidden sets again on each size notice: it plots again while they still suit
// the plot type and closes itself when they do not.
TEST_F(DatViewerTest, ASetThatNoLongerSuitsThePlotClosesTheViewer)
{
    CStdEditorDoc* mother = Table(3, 4);
    CDatViewerDoc* dv =
        Plot(mother, MakeSet("V", SET_ANYVARS, "1-2"), MakeSet("S", SET_ANYSAMS, "1-4"), PT_2V);
    ASSERT_NE(dv, nullptr);
    CDocLinkHandler* h = mother->GetDocLinkHandler();

    // A change of size that leaves the sets as they were plots again.
    const size_t before = Pane().m_calls.size();
    // The size given is the one the table already has, so this notice tests the repeated check
    // alone, with unchanged sets.
    h->NOTIFY_NewSize(h, 3, 4);
    EXPECT_EQ(Pane().m_calls.size(), before + 1);
    ASSERT_EQ(dvTmpl.GetDocuments().size(), 1u);

    // Deleting variable 2 takes it out of the hidden set too: one vector is left of two.
    mother->GetVarSet("$PlotsVarScope1$")->RemoveShift(2);
    // The test shrinks the hidden set by hand and then sends the new width of 2. The set "1-2"
    // without 2 is "1", and a 2D scatter needs two vectors. From here on dv and its pane must not
    // be used, as the viewer is closed inside this call.
    h->NOTIFY_NewSize(h, 2, 4);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "The source data for 'DATA1 - 2D Scatter Plot' is no longer valid for "
                                   "plotting.\nThis data viewer will be closed");
    EXPECT_TRUE(dvTmpl.GetDocuments().empty());
    // Closing takes the hidden sets and the link away with the viewer, so the mother is left with
    // no trace of it.
    EXPECT_EQ(mother->GetVarSet("$PlotsVarScope1$"), nullptr);
    EXPECT_EQ(mother->GetSamSet("$PlotsSamScope1$"), nullptr);
    EXPECT_TRUE(h->GetDependencies().empty());
    EXPECT_TRUE(hooks.internalErrors.empty());
}

// Covers three endings in turn: the viewer goes alone, the mother takes it along, or the mother
// goes and the viewer stays. The second and third differ only in the user's setting.
TEST_F(DatViewerTest, ClosingTheViewerOrTheMother)
{
    CStdEditorDoc* mother = Table(3, 3);
    CDatViewerDoc* dv =
        Plot(mother, MakeSet("V", SET_ANYVARS, "1"), MakeSet("S", SET_ANYSAMS, "1-3"), PT_HIS);
    ASSERT_NE(dv, nullptr);
    dv->OnCloseDocument();
    EXPECT_TRUE(dvTmpl.GetDocuments().empty());
    EXPECT_EQ(edTmpl.GetDocuments().size(), 1u);
    EXPECT_TRUE(mother->GetDocLinkHandler()->GetDependencies().empty());

    // Closing the mother closes its viewers when the user says so ...
    core->GetCurUserDefs()->SetGnKillSubwinsOnClose(true);
    // Uses the mother of the first part again, which closing its viewer has left open.
    ASSERT_NE(Plot(mother, MakeSet("V", SET_ANYVARS, "1"), MakeSet("S", SET_ANYSAMS, "1-3"), PT_HIS),
              nullptr);
    mother->OnCloseDocument();
    EXPECT_TRUE(dvTmpl.GetDocuments().empty());

    // ... and otherwise leaves them detached, no longer reading the table that goes.
    core->GetCurUserDefs()->SetGnKillSubwinsOnClose(false);
    // The old mother is closed, so a new table is needed; it is the second one of this test, hence
    // DATA2 in the title below.
    mother = Table(3, 3);
    dv = Plot(mother, MakeSet("V", SET_ANYVARS, "1"), MakeSet("S", SET_ANYSAMS, "1-3"), PT_HIS);
    ASSERT_NE(dv, nullptr);
    mother->OnCloseDocument();
    ASSERT_EQ(dvTmpl.GetDocuments().size(), 1u);
    EXPECT_EQ(dv->GetTitle(), "DATA2 - Histogram Plot (Detached)");
    // A detached viewer must hold neither the table nor the document, because both go with the
    // mother. Code that asks for the plot data has to allow for nullptr from then on.
    EXPECT_EQ(dv->GetPlotData(), nullptr);
    EXPECT_EQ(dv->GetMotherDoc(), nullptr);
    EXPECT_TRUE(hooks.internalErrors.empty());
}

// Runs the same steps on both layouts of a three-way table. OV2 has two variable ways and a plane
// is one sample; O2V has two sample ways and a plane is one variable.
TEST_F(DatViewerTest, APlaneOfAThreeWayTableIsCopiedAndFollowed)
{
    // The OV2 table is 2 x 3 = 6 columns by 4 rows with sample 3 as its plane; the O2V table is 3
    // columns by 2 x 2 = 4 rows with variable 2 as its plane. A zero marks the way that is not
    // split.
    const struct {
        const char* layout;
        int32_t priVars, secVars, priSams, secSams, plane;
        int32_t mode;
        const char *label1, *label2, *label3, *label4;
    } cases[] = {
        {"OV2", 2, 3, 4, 0, 3, 1, "3", "", "Primary Variables", "Secondary Variables"},
        {"O2V", 3, 0, 2, 2, 2, 5, "", "2", "Primary  Samples", "Secondary Samples"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        auto* mother = static_cast<CStdEditorDoc*>(edTmpl.CreateDocument());
        mother->Create3DGridData(c.priVars, c.secVars, c.priSams, c.secSams, false);
        edTmpl.SetNewDocTitle("Cube");
        ASSERT_EQ(edTmpl.OpenDocumentFile(mother, "", nullptr, true), mother);
        auto* t3 = dynamic_cast<CRaw3DData*>(mother->GetRawData());
        ASSERT_NE(t3, nullptr);
        CMatrix* m = t3->GetRawDataMatrix();
        for (int32_t col = 1; col <= m->GetWidth(); ++col)
            for (int32_t row = 1; row <= m->GetHeight(); ++row)
                m->SetValue(float(100 * col + row), col, row, 0);
        // Taken before the viewer opens, since an open plane viewer withdraws a right to modify
        // that must come back when it closes.
        const uint32_t maskBefore = mother->GetGridData()->GetModifyBits();

        auto* dv = dynamic_cast<CDatViewerDoc*>(core->New3DDataViewerDocument(t3, mother, c.plane, PT_MAT));
        ASSERT_NE(dv, nullptr);
        EXPECT_EQ(dv->GetTitle(), "Cube - Matrix Plot");
        // A two-way viewer reads the mother's own table, but a plane has to be laid out as a
        // matrix first, so this viewer owns a copy and must refresh it when the source changes.
        EXPECT_TRUE(dv->OwnsData());
        EXPECT_EQ(dv->Get3DMode(), c.mode);
        EXPECT_EQ(dv->GetLabel(1), c.label1);
        EXPECT_EQ(dv->GetLabel(2), c.label2);
        EXPECT_EQ(dv->GetLabel(3), c.label3);
        EXPECT_EQ(dv->GetLabel(4), c.label4);
        // The plane: primary by secondary vectors of one sample (OV2) or one variable (O2V).
        const bool bOV2 = c.secSams == 0;
        const int32_t N = bOV2 ? c.priVars : c.priSams, M = bOV2 ? c.secVars : c.secSams;
        const CMatrix* plane = dv->GetPlotData()->GetRawDataMatrix();
        ASSERT_EQ(plane->GetWidth(), N);
        ASSERT_EQ(plane->GetHeight(), M);
        // Maps a 0-based cell of the plane to its source value, 100 * column + row. For OV2, i = 1
        // and j = 2 give column 1 * 3 + 2 + 1 = 6 in row 3, so 603. For O2V, i = 1 and j = 1 give
        // row 1 * 2 + 1 + 1 = 4 of column 2, so 204.
        auto source = [&](int32_t i, int32_t j) {
            return bOV2 ? float(100 * (i * M + j + 1) + c.plane) : float(100 * c.plane + i * M + j + 1);
        };
        for (int32_t i = 0; i < N; ++i)
            for (int32_t j = 0; j < M; ++j)
                EXPECT_EQ(plane->GetValue(i + 1, j + 1, 0), source(i, j));
        // The copy has its own numbering from 1, so vector set 1 spans the primary way of the
        // plane and not the columns or rows of the source. Where the plane came from is kept in
        // the plane set.
        EXPECT_EQ(dv->GetVectorSet1().GetIntervalString(), "1-" + std::to_string(N));
        EXPECT_EQ(dv->GetPlaneSet().GetIntervalString(), std::to_string(c.plane));
        EXPECT_EQ(dv->GetPlaneSet().IsSampleSet(), bOV2);
        ASSERT_EQ(Pane().m_plots.size(), 1u);
        EXPECT_EQ(Pane().m_plots[0][0].m_Spec.sAuxText1, c.label3);
        // The table may not change shape while the plane is plotted.
        EXPECT_EQ(mother->GetGridData()->GetModifyBits() & MODIFY_STRUCTURE, 0u);

        // A cell of the plane changes: copied again and plotted; a cell of another plane does not.
        const int32_t cellCol = bOV2 ? 1 : c.plane, cellRow = bOV2 ? c.plane : 1;
        // This is the source of the plane's cell (1, 1): column 1, row 3 for OV2 and column 2, row
        // 1 for O2V. Writing the value tells nobody; the viewer learns of it through the notice
        // that follows.
        m->SetValue(-1.0f, cellCol, cellRow, 0);
        CDocLinkHandler* h = mother->GetDocLinkHandler();
        const size_t before = Pane().m_calls.size();
        // Mind the order: the notice takes the row first, SetValue the column first.
        h->NOTIFY_ValueChanged(h, cellRow, cellCol);
        EXPECT_EQ(Pane().m_calls.size(), before + 1);
        // Read through the pointer fetched before the change, so the copy has to be refreshed in
        // place and not replaced by a new matrix.
        EXPECT_EQ(plane->GetValue(1, 1, 0), -1.0f);
        // Sample 1 of variable 1 lies outside both planes, which are sample 3 and variable 2.
        h->NOTIFY_ValueChanged(h, 1, 1);
        EXPECT_EQ(Pane().m_calls.size(), before + 1);

        dv->OnCloseDocument();
        // The whole mask is compared, not just the structure bit, so closing may neither lose a
        // right nor grant one the table did not have.
        EXPECT_EQ(mother->GetGridData()->GetModifyBits(), maskBefore);
        mother->OnCloseDocument();
    }
    EXPECT_TRUE(hooks.internalErrors.empty());
}

// Follows the data through a real pane down to the plot vectors, to show that the scope picks the
// elements: with samples 2, 3 and 6 the vectors hold 22, 23, 26 and 42, 43, 46.
TEST_F(DatViewerTest, AScatterPlotReadsTheScopeOfItsVariables)
{
    // Must come before the viewer is opened, because its pane is made during the set-up.
    UseFakePanes(false);
    CStdEditorDoc* mother = Table(4, 6);
    CDatViewerDoc* dv =
        Plot(mother, MakeSet("V", SET_ANYVARS, "2,4"), MakeSet("S", SET_ANYSAMS, "2-3,6"), PT_2V);
    ASSERT_NE(dv, nullptr);
    auto* pane = dynamic_cast<CSubView*>(dv->GetSubView(0));
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->GetNoOfPlots(), 1);
    const CPlot* plot = pane->GetFirstPlot();
    const struct {
        int32_t vec, col;
    } vectors[] = {{1, 2}, {2, 4}};
    for (const auto& v : vectors) {
        const CPlotVector* pv = plot->GetPlotVector(v.vec);
        ASSERT_NE(pv, nullptr);
        const CFloatArray& a = pv->GetData();
        ASSERT_EQ(a.GetNumElements(), 3);
        const int32_t rows[] = {2, 3, 6};
        for (int32_t k = 0; k < 3; ++k)
            EXPECT_EQ(a.GetBuffer()[k], float(10 * v.col + rows[k]));
    }
    EXPECT_EQ(pane->GetDrawState(), SV_DRAW_READY);
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_TRUE(hooks.internalErrors.empty());
}

// One axis without a value is enough to refuse the plot: variable 1 has all its values, variable 2
// has none. The viewer itself opens all the same and stays linked, so it can plot once values
// arrive.
TEST_F(DatViewerTest, APlotOfMissingValuesOnlyIsReportedAndLeavesThePaneEmpty)
{
    UseFakePanes(false);
    CStdEditorDoc* mother = Table(3, 4);
    CMatrix* m = mother->GetRawData()->GetRawDataMatrix();
    for (int32_t r = 1; r <= 4; ++r)
        m->SetValue(fMissing, 2, r, 0);
    CDatViewerDoc* dv =
        Plot(mother, MakeSet("V", SET_ANYVARS, "1-2"), MakeSet("S", SET_ANYSAMS, "1-4"), PT_2V);
    ASSERT_NE(dv, nullptr);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "All elements are missing");
    auto* pane = dynamic_cast<CSubView*>(dv->GetSubView(0));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetNoOfPlots(), 0);

    // Values arrive: the viewer plots them.
    for (int32_t r = 1; r <= 4; ++r)
        m->SetValue(float(r), 2, r, 0);
    // The viewer plots into the same pane as before, so the pointer stays good. The count of boxes
    // stays at 1, as a plot that succeeds says nothing.
    mother->GetDocLinkHandler()->NOTIFY_VarChanged(mother->GetDocLinkHandler(), 2);
    EXPECT_EQ(pane->GetNoOfPlots(), 1);
    EXPECT_EQ(hooks.boxes.size(), 1u);
}

// Set-up and plotting are separate steps with separate answers: the set-up accepts these types,
// and it is RePlot that returns false with a message.
TEST_F(DatViewerTest, APlotTypeTheViewerDoesNotDrawLeavesThePaneEmpty)
{
    CStdEditorDoc* mother = Table(2, 3);
    CDatViewerDoc* dv =
        Plot(mother, MakeSet("V", SET_ANYVARS, "1-2"), MakeSet("S", SET_ANYSAMS, "1-3"), PT_2V);
    ASSERT_NE(dv, nullptr);
    const size_t before = Pane().m_calls.size();
    for (int32_t type : {PT_PWD, PT_MNS}) {
        hooks.boxes.clear();
        // Hands the viewer its own two sets back, so that only the plot type changes between the
        // calls.
        ASSERT_TRUE(dv->SetupRawDataInfo(mother->GetRawData(), &dv->GetVectorSet1(), "V",
                                         &dv->GetVectorSet2(), "S", type));
        EXPECT_FALSE(dv->RePlot());
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text, "Not Implemented");
    }
    // Neither refused type may have reached the pane, not even with a call that clears it.
    EXPECT_EQ(Pane().m_calls.size(), before);
}

// Which commands are offered depends on how many vectors are selected: one allows the histogram
// and the normal probability plot, two the 2D scatter and three the 3D scatter. Line and matrix
// plots go with any of these.
TEST_F(DatViewerTest, PlotCommandsFollowTheSelectionAndTheTable)
{
    CStdEditorDoc* table = Table(4, 5);
    CSelectingView view;
    table->AddView(&view);
    const struct {
        const char* cols;
        const char* rows;
        std::vector<int32_t> enabled;
    } cases[] = {
        {"", "", {}},
        {"2", "", {ID_PLOT_LINE, ID_PLOT_MATRIX, ID_PLOT_HISTOGRAM, ID_PLOT_NORMALPROBABILITY}},
        {"", "1,3", {ID_PLOT_LINE, ID_PLOT_MATRIX, ID_PLOT_2DSCATTER}},
        {"1-3", "", {ID_PLOT_LINE, ID_PLOT_MATRIX, ID_PLOT_3DSCATTER}},
        {"1-4", "2", {ID_PLOT_LINE, ID_PLOT_MATRIX, ID_PLOT_HISTOGRAM, ID_PLOT_NORMALPROBABILITY}},
    };
    // With columns 1-4 and row 2 both selected, the commands are those for a single vector, so it
    // is the one row that counts there and not the four columns. The 3D matrix command stays off
    // in all cases, as this table has two ways.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cols) + " / " + c.rows);
        view.cols = CSet(c.cols);
        view.rows = CSet(c.rows);
        for (int32_t id : {ID_PLOT_2DSCATTER, ID_PLOT_3DSCATTER, ID_PLOT_HISTOGRAM, ID_PLOT_LINE,
                           ID_PLOT_MATRIX, ID_PLOT_NORMALPROBABILITY, ID_PLOT_MATRIX3D})
            EXPECT_EQ(IsDataPlotCommandEnabled(*table, id),
                      std::find(c.enabled.begin(), c.enabled.end(), id) != c.enabled.end())
                << id;
    }
    // Without a current view nothing is offered.
    table->RemoveView(&view);
    EXPECT_FALSE(IsDataPlotCommandEnabled(*table, ID_PLOT_LINE));
    EXPECT_FALSE(RunDataPlotCommand(*table, ID_PLOT_LINE));
}

// The selection gives one set and the scope dialog the other. The dialog asks for the kind that is
// not selected, which is why its number changes between the two commands while its caption names
// the plot.
TEST_F(DatViewerTest, APlotCommandAsksForTheOtherSetAndOpensAViewer)
{
    CStdEditorDoc* table = Table(4, 5);
    CSelectingView view;
    table->AddView(&view);
    test::ScriptedScopeDlgs scopeDlgs;
    // A reference to the script's own list, so it grows as further dialogs are asked.
    std::vector<test::SAskedScope>& asked = scopeDlgs.asked;

    // Two variables: a 2D scatter over the samples chosen.
    view.cols = CSet("1,3");
    ASSERT_TRUE(RunDataPlotCommand(*table, ID_PLOT_2DSCATTER));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].nDialogId, 9014);
    EXPECT_EQ(asked[0].sCaption, "2D Scatter Plot");
    ASSERT_EQ(dvTmpl.GetDocuments().size(), 1u);
    auto* dv = dynamic_cast<CDatViewerDoc*>(dvTmpl.GetDocuments().back().get());
    EXPECT_EQ(dv->GetTitle(), "DATA1 - 2D Scatter Plot");
    EXPECT_EQ(dv->GetVectorSet1().GetIntervalString(), "1,3");
    EXPECT_TRUE(dv->GetVectorSet1().IsVariableSet());
    // The scripted dialog answers with the full range here: all five samples for selected
    // variables, and all four variables for selected samples below.
    EXPECT_EQ(dv->GetVectorSet2().GetIntervalString(), "1-5");

    // Samples: a line plot over the variables chosen.
    view.cols = CSet();
    view.rows = CSet("2-3");
    ASSERT_TRUE(RunDataPlotCommand(*table, ID_PLOT_LINE));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].nDialogId, 9015);
    EXPECT_EQ(asked[1].sCaption, "Line Plot");
    ASSERT_EQ(dvTmpl.GetDocuments().size(), 2u);
    dv = dynamic_cast<CDatViewerDoc*>(dvTmpl.GetDocuments().back().get());
    EXPECT_TRUE(dv->GetVectorSet1().IsSampleSet());
    EXPECT_EQ(dv->GetVectorSet2().GetIntervalString(), "1-4");

    // Cancel opens nothing.
    scopeDlgs.Cancel();
    // A cancelled dialog still counts as a handled command, so the result is true; only the number
    // of viewers shows that nothing was opened.
    ASSERT_TRUE(RunDataPlotCommand(*table, ID_PLOT_LINE));
    EXPECT_EQ(dvTmpl.GetDocuments().size(), 2u);
    table->RemoveView(&view);
    EXPECT_TRUE(hooks.internalErrors.empty());
}

// A chain of three documents: the table, the statistics made from it and a viewer of the
// statistics. The viewer depends on the statistics document alone, and a change of the table has
// to reach it through that one.
TEST_F(DatViewerTest, AStatisticsTablePlotsItsOwnValues)
{
    CQuickStatsDocTemplate qsTmpl;
    core->InstallQuickStatsEditorDocTemplate(&qsTmpl);
    CStdEditorDoc* table = Table(3, 5);
    test::ScriptedScopeDlgs scopeDlgs;
    table->DoViewVariableStatistics();
    ASSERT_EQ(qsTmpl.GetDocuments().size(), 1u);
    auto* stats = dynamic_cast<CQuickStatsEditorDoc*>(qsTmpl.GetDocuments().front().get());
    ASSERT_NE(stats, nullptr);
    CSelectingView view;
    stats->AddView(&view);
    view.rows = CSet("2-3"); // "Min" and "Max"
    EXPECT_FALSE(IsDataPlotCommandEnabled(*stats, ID_PLOT_MATRIX3D));
    // Two rows are selected, so the statistics act as samples and the 2D scatter sets one against
    // the other.
    ASSERT_TRUE(RunDataPlotCommand(*stats, ID_PLOT_2DSCATTER));
    ASSERT_EQ(dvTmpl.GetDocuments().size(), 1u);
    auto* dv = dynamic_cast<CDatViewerDoc*>(dvTmpl.GetDocuments().front().get());
    EXPECT_EQ(dv->GetTitle(), "DATA1 - Variable Statistics - 2D Scatter Plot");
    EXPECT_EQ(dv->GetMotherDoc(), stats);
    EXPECT_EQ(dv->GetPlotData(), stats->GetRawData());

    // The table's data change: the statistics are made anew and the viewer reads the new table.
    const size_t before = Pane().m_calls.size();
    table->GetDocLinkHandler()->NOTIFY_DataChanged(table->GetDocLinkHandler());
    // Compared with what the statistics document holds now, not with a pointer saved earlier,
    // since making the statistics anew may replace the table. One new plot in all is expected, not
    // one per step.
    EXPECT_EQ(dv->GetPlotData(), stats->GetRawData());
    EXPECT_EQ(Pane().m_calls.size(), before + 1);
    // Has to happen before the table closes, because that closes the statistics document the view
    // is attached to.
    stats->RemoveView(&view);
    // Closing the table closes the statistics and, with them, their viewer.
    table->OnCloseDocument();
    EXPECT_TRUE(qsTmpl.GetDocuments().empty());
    EXPECT_TRUE(dvTmpl.GetDocuments().empty());
    EXPECT_TRUE(hooks.internalErrors.empty());
}

// The matrix command asks for both sets, and the selection merely decides which comes first: a
// selected column puts the variables first, a selected row the samples. The members come from the
// dialog.
TEST_F(DatViewerTest, AMatrixPlotTakesTheSelectedKindFirst)
{
    CStdEditorDoc* table = Table(4, 5);
    // Puts a named set straight into the document's list, which owns it, so that the dialog has
    // names to offer.
    auto keep = [](CSetList& list, const char* name, int32_t type, const char* members) {
        list.push_back(std::make_unique<CSet>(MakeSet(name, type, members)));
    };
    keep(table->GetVarSets(), "Acids", SET_ANYVARS, "2-3");
    keep(table->GetSamSets(), "Reds", SET_ANYSAMS, "1,4");
    CSelectingView view;
    table->AddView(&view);
    test::ScriptedScopeDlgs scopeDlgs;
    scopeDlgs.ChoosePair("Reds", "Acids");
    std::vector<test::SAskedScope>& asked = scopeDlgs.asked;
    const struct {
        const char* rows;
        bool bVarsFirst;
    } cases[] = {{"", true}, {"2", false}};
    for (const auto& c : cases) {
        // Exactly one kind is selected per case: column 1 when no row is given, otherwise the row
        // alone.
        view.cols = CSet(c.rows[0] ? "" : "1");
        view.rows = CSet(c.rows);
        ASSERT_TRUE(RunDataPlotCommand(*table, ID_PLOT_MATRIX));
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back().sCaption, "Matrix Plot");
        EXPECT_NE(std::find(asked.back().samNames.begin(), asked.back().samNames.end(), "Reds"),
                  asked.back().samNames.end());
        auto* dv = dynamic_cast<CDatViewerDoc*>(dvTmpl.GetDocuments().back().get());
        ASSERT_NE(dv, nullptr);
        EXPECT_EQ(dv->GetVectorSet1().IsVariableSet(), c.bVarsFirst);
        // The selected column 1 and row 2 do not show up here; the sets are the chosen "Acids" and
        // "Reds".
        EXPECT_EQ(dv->GetVectorSet1().GetIntervalString(), c.bVarsFirst ? "2-3" : "1,4");
        EXPECT_EQ(dv->GetLabel(1), c.bVarsFirst ? "Acids" : "Reds");
    }
    EXPECT_EQ(dvTmpl.GetDocuments().size(), 2u);
    table->RemoveView(&view);
}

// The command starts from the cursor, lets the user pick a plane and opens the viewer on that
// plane.
TEST_F(DatViewerTest, MatrixThreeDPlotsThePlaneTheUserPicks)
{
    const struct {
        int32_t priVars, secVars, priSams, secSams;
        // The cursor gives column and row, and the layout decides which one counts. At {5, 2} on
        // the OV2 table the start is sample 2, the row; at {3, 1} on the O2V table it is variable
        // 3, the column.
        SGridPoint cursor;
        int32_t start, max;
        const char* label;
        const char* layout;
    } cases[] = {
        {2, 3, 4, 0, {5, 2}, 2, 4, "&Sample:", "OV\u00b2"},
        {3, 0, 2, 2, {3, 1}, 3, 3, "&Variable:", "O\u00b2V"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto* table = static_cast<CStdEditorDoc*>(edTmpl.CreateDocument());
        table->Create3DGridData(c.priVars, c.secVars, c.priSams, c.secSams, false);
        ASSERT_EQ(edTmpl.OpenDocumentFile(table, "", nullptr, true), table);
        CSelectingView view;
        view.cursor = c.cursor;
        table->AddView(&view);
        EXPECT_TRUE(IsDataPlotCommandEnabled(*table, ID_PLOT_MATRIX3D));
        std::vector<SPlot3DMatrixRequest> asked;
        // Picks the last plane, so in the first case the answer 4 differs from the start value 2
        // and shows that the choice is used. The lambda refers to this pass's own list and is
        // replaced on the next pass.
        SetPlot3DMatrixChooser([&](const SPlot3DMatrixRequest& r, int32_t& n) {
            asked.push_back(r);
            n = r.nMaxVecNo;
            return true;
        });
        ASSERT_TRUE(RunDataPlotCommand(*table, ID_PLOT_MATRIX3D));
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].nStartVecNo, c.start);
        EXPECT_EQ(asked[0].nMaxVecNo, c.max);
        EXPECT_EQ(asked[0].names.size(), size_t(c.max));
        EXPECT_EQ(asked[0].sLabel, c.label);
        EXPECT_NE(asked[0].sExplanation.find(std::string("using the ") + c.layout + " layout"),
                  std::string::npos)
            << asked[0].sExplanation;
        auto* dv = dynamic_cast<CDatViewerDoc*>(dvTmpl.GetDocuments().back().get());
        ASSERT_NE(dv, nullptr);
        EXPECT_EQ(dv->GetPlaneNo(), c.max);
        EXPECT_EQ(dv->GetLink().GetMother(), table->GetDocLinkHandler());
        // The plane is plotted as a matrix, without a message.
        ASSERT_NE(dv->GetSubView(0), nullptr);
        EXPECT_EQ(dv->GetSubView(0)->GetNumPlots(), 1);
        EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes.front().text;
        table->RemoveView(&view);
        table->OnCloseDocument();
    }
    EXPECT_TRUE(dvTmpl.GetDocuments().empty());
    EXPECT_TRUE(hooks.internalErrors.empty());
}

} // namespace

// Draws one viewer per matrix layout with each label type and looks at the texts on the surface.
// Names, set numbers and file positions are spelled differently, so a text tells which label type
// put it there.
TEST_F(DatViewerTest, MatrixAxesLabelEachDirectionByTheChosenLabelType)
{
    UseFakePanes(false);
    // Samples 2 to 5 of six: their numbers in the set (1 to 4) differ from their rows on file.
    CStdEditorDoc* mother = Table(3, 6);
    CMatrix* m = mother->GetRawData()->GetRawDataMatrix();
    for (int32_t r = 1; r <= 6; ++r)
        m->GetRowNames()[size_t(r - 1)]->SetName(("S" + std::to_string(r)).c_str());
    for (int32_t c = 1; c <= 3; ++c)
        m->GetColNames()[size_t(c - 1)]->SetName(("V" + std::to_string(c)).c_str());
    // Samples 2 to 5 are plotted, so sample S2 is number 1 in its set but "(2)" on file; a mix-up
    // of the two numberings would show at once.
    const std::set<std::string> kVarNames{"V1", "V2", "V3"}, kSamNames{"S2", "S3", "S4", "S5"};
    const std::set<std::string> kVarFile{"(1)", "(2)", "(3)"}, kSamFile{"(2)", "(3)", "(4)", "(5)"};
    const std::set<std::string> kSamNumbers{"1", "2", "3", "4"};
    const struct {
        int32_t label;
        std::set<std::string> vars, sams; // texts shown along each direction
    } kLabels[] = {
        {LL_NAME, kVarNames, kSamNames},
        {LL_NUMBER, {"1", "2", "3"}, kSamNumbers},
        // The matrix plots of a data table have no level names: their axes show the names.
        {LL_LEVEL_IND, kVarNames, kSamNames},
        {LL_POS_ON_FILE, kVarFile, kSamFile},
        {LL_NONE, {}, {}},
    };
    CViewerDefs& defs = ViewerCurViewerDefs();
    // The viewer defaults are shared beyond this document, so the layout found here is put back at
    // the end.
    const int32_t nOldLayout = defs.GetOptions(PT_MAT).Get_nPlotLayout();
    for (int32_t layout : {PL_MAT_MAP, PL_MAT_CONTOUR, PL_MAT_BARS, PL_MAT_LANDSCAPE}) {
        // Set before the viewer opens, because the pane takes its layout from the defaults when it
        // is made.
        defs.Set_nPlotLayout(layout, PT_MAT);
        CDatViewerDoc* dv =
            Plot(mother, MakeSet("V", SET_ANYVARS, "1-3"), MakeSet("S", SET_ANYSAMS, "2-5"), PT_MAT);
        ASSERT_NE(dv, nullptr);
        auto* pane = dynamic_cast<CSubView*>(dv->GetSubView(0));
        ASSERT_NE(pane, nullptr);
        ASSERT_NE(pane->m_pPlotLayout, nullptr);
        ASSERT_EQ(pane->m_pPlotLayout->m_nLayout, layout);
        for (const auto& c : kLabels) {
            SCOPED_TRACE(std::to_string(layout) + " label " + std::to_string(c.label));
            // Changes the option of this pane alone; the next Draw must follow it without a new
            // plot.
            pane->GetSubOpt().Set_nLabelLayout(c.label);
            CRecordingSurface surface(800, 600);
            ASSERT_TRUE(pane->Draw(surface));
            std::set<std::string> texts;
            // Names along the abscissa share one y and names up the ordinate share one x, so a set
            // of size 1 proves the direction. With the axes exchanged, the four samples would
            // stand at four heights.
            std::set<int32_t> samRows, varCols; // where the names stand
            for (const auto& r : surface.Of(CRecordingSurface::EKind::Text)) {
                texts.insert(r.text);
                if (kSamNames.count(r.text))
                    samRows.insert(r.pts[0].y);
                if (kVarNames.count(r.text))
                    varCols.insert(r.pts[0].x);
            }
            // On a map or contour the samples run along the abscissa, the variables up the ordinate.
            if (layout == PL_MAT_MAP || layout == PL_MAT_CONTOUR) {
                if (c.label == LL_NAME || c.label == LL_LEVEL_IND) {
                    EXPECT_EQ(samRows.size(), 1u);
                    EXPECT_EQ(varCols.size(), 1u);
                }
            }
            // The set tells whether a text is shown, not how often: the numbers 1 to 3 occur in
            // both directions and count once here.
            for (const std::string& t : c.vars)
                EXPECT_EQ(texts.count(t), 1u) << t;
            for (const std::string& t : c.sams)
                EXPECT_EQ(texts.count(t), 1u) << t;
            // No label of another type shows.
            for (const auto& other : kLabels) {
                // These two types show the same names, so neither can be foreign to the other.
                if (other.label == c.label || (other.label == LL_LEVEL_IND && c.label == LL_NAME) ||
                    (other.label == LL_NAME && c.label == LL_LEVEL_IND))
                    continue;
                for (const auto* set : {&other.vars, &other.sams}) {
                    for (const std::string& t : *set) {
                        // Texts that belong to the current type as well are passed over. For
                        // LL_NONE both expected sets are empty, so the names, numbers and file
                        // positions must all be absent.
                        if (!c.vars.count(t) && !c.sams.count(t)) {
                            EXPECT_EQ(texts.count(t), 0u) << t;
                        }
                    }
                }
            }
        }
        // Closes the viewer before the next layout, so that each pass works on a pane of its own.
        dvTmpl.CloseDocument(dv);
    }
    defs.Set_nPlotLayout(nOldLayout, PT_MAT);
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}
