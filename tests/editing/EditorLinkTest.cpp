/*
 * Checks what a link between a mother document and its dependents does to each side. Most tests
 * build the documents on the stack, connect their link handlers with ConnectMother, and then read
 * the mother's modify bits, the child's title and axes, or the hints a recording view collected.
 * Scope is part of the setup: leaving a block destroys a plot or a mother and so ends its link.
 * The last test leaves links aside and covers looking up, naming and removing variable sets.
 */
#include "EditorFixture.h"

#include "base/Codes.h"
#include "editing/EditorDocLinkHandler.h"
#include "sets/Set.h"

namespace test {
namespace {

using EditorLinkTest = EditorFixture;

/// A data plot of a table: a dependent with the viewer's identifier.
struct Plot {
    CCoreDoc doc;
    CDocLinkHandler handler;
    // The handler keeps the address of doc, so doc is declared first and, members being destroyed
    // in reverse order, outlives it.
    Plot() { handler.Initialize(DOCID_DATA_VIEWER, &doc); }
};

/// A view that records its hints.
class RecordingView : public IEditorView {
public:
    // Repeats are kept, so a test can count how often a hint came as well as whether it came.
    std::vector<int32_t> hints;
    IGridRenderer* GetGridRenderer() override { return nullptr; }
    bool IsActiveView() const override { return false; }
    void OnDocUpdate(int32_t nHint, const void*) override { hints.push_back(nHint); }
};

TEST_F(EditorLinkTest, DataPlotsOfAThreeWayTableKeepItsShape)
{
    CStdEditorDoc doc;
    doc.Create3DGridData(2, 3, 4, 0, true);
    CGridData* g = doc.GetGridData();
    // Clearing one unrelated bit first shows that connecting takes away the structure bit alone
    // and leaves the rest of the mask as it was.
    g->SetModifyBits(0xFFFF & ~MODIFY_SETS);
    const uint32_t before = g->GetModifyBits();
    {
        Plot a, b;
        a.handler.ConnectMother(doc.GetDocLinkHandler());
        EXPECT_EQ(g->GetModifyBits(), before & ~uint32_t(MODIFY_STRUCTURE));
        b.handler.ConnectMother(doc.GetDocLinkHandler());
        EXPECT_EQ(g->GetModifyBits(), before & ~uint32_t(MODIFY_STRUCTURE));
        a.handler.DisconnectMother(false);
        // With a gone, b still holds the lock; it takes the last plot's end to release it.
        EXPECT_FALSE(g->CanModify(MODIFY_STRUCTURE));

        // A save resets the mask; the lock is taken again over the new one.
        const std::string path = tmp.File("cube.70D");
        EXPECT_TRUE(doc.OnSaveDocument(path));
        EXPECT_EQ(g->GetModifyBits(), 0xFFFFu & ~uint32_t(MODIFY_STRUCTURE));
    }
    // The full mask returns, not the value in before: the save had already set the MODIFY_SETS bit
    // again.
    EXPECT_EQ(g->GetModifyBits(), 0xFFFFu);
    doc.OnCloseDocument();
}

TEST_F(EditorLinkTest, APlotOfATwoWayTableChangesNothing)
{
    CStdEditorDoc doc;
    doc.CreateGridData(3, 3, true);
    Plot a;
    a.handler.ConnectMother(doc.GetDocLinkHandler());
    EXPECT_EQ(doc.GetGridData()->GetModifyBits(), 0xFFFFu);
}

TEST_F(EditorLinkTest, ADetachedDependentSaysSoAndShowsBothKinds)
{
    CStdEditorDoc child;
    child.CreateGridData(2, 2, true);
    child.SetTitle("Statistics of wine");
    child.GetGridData()->SetSelectAxes(1);
    RecordingView view;
    child.AddView(&view);
    Plot grandChild;
    {
        // The mother lives only in this block, so its destruction detaches the child, which lives
        // on with its view and its own dependent.
        CStdEditorDoc mother;
        mother.CreateGridData(2, 2, true);
        child.GetDocLinkHandler()->ConnectMother(mother.GetDocLinkHandler());
        grandChild.handler.ConnectMother(child.GetDocLinkHandler());
    }
    EXPECT_EQ(child.GetTitle(), "Statistics of wine (Detached)");
    EXPECT_EQ(child.GetGridData()->GetSelectAxes(), 4);
    EXPECT_NE(std::find(view.hints.begin(), view.hints.end(), HINT_TITLE_CHANGED), view.hints.end());
    EXPECT_NE(std::find(view.hints.begin(), view.hints.end(), HINT_ALL), view.hints.end());
    // The view is destroyed before the child, which was given its bare address, so it is taken out
    // first.
    child.RemoveView(&view);
}

TEST_F(EditorLinkTest, ASelectionFromAnotherDocumentReachesTheViews)
{
    CStdEditorDoc doc;
    doc.CreateGridData(3, 3, true);
    RecordingView view;
    doc.AddView(&view);
    Plot plot;
    plot.handler.ConnectMother(doc.GetDocLinkHandler());
    plot.handler.NOTIFY_NewSelection(&plot.handler, CSet("1-2"));
    EXPECT_EQ(std::count(view.hints.begin(), view.hints.end(), HINT_SELECT_SET), 1);
    // The document's own handler is the sender here, and the total staying at 1 shows that no
    // second hint was sent.
    doc.GetDocLinkHandler()->NOTIFY_NewSelection(doc.GetDocLinkHandler(), CSet("1"));
    EXPECT_EQ(std::count(view.hints.begin(), view.hints.end(), HINT_SELECT_SET), 1);
    doc.RemoveView(&view);
}

TEST_F(EditorLinkTest, ClosingAMotherClosesItsDependentsWhenTheUserWantsIt)
{
    CStdEditorDoc* mother = NewDoc(2, 2);
    CStdEditorDoc* child = NewDoc(2, 2);
    child->GetDocLinkHandler()->ConnectMother(mother->GetDocLinkHandler());
    ASSERT_EQ(tmpl.GetDocuments().size(), 2u);
    mother->OnCloseDocument(); // KillSubwinsOnClose is TRUE by default
    EXPECT_TRUE(tmpl.GetDocuments().empty());
}

TEST_F(EditorLinkTest, SetsAreFoundIgnoringCaseAndHiddenOnesGo)
{
    CStdEditorDoc doc;
    doc.CreateGridData(4, 4, true);
    CRawData* t = doc.GetRawData();
    // Scopes 1 and 3 are taken, so the first free name is number 2. "$" and "$x" test the edge of
    // what counts as hidden: both must survive the removal.
    for (const char* name : {"Wine", "$PlotsVarScope1$", "$", "$x", "$PlotsVarScope3$"}) {
        auto s = std::make_unique<CSet>("1-2");
        s->SetSetType(SET_ANYVARS);
        s->SetSetName(name);
        t->AddVarSet(std::move(s));
    }
    EXPECT_NE(doc.GetVarSet("WINE"), nullptr);
    EXPECT_EQ(doc.GetUniqueVarScopeName(), "$PlotsVarScope2$");
    doc.RemoveHiddenSets();
    EXPECT_EQ(doc.GetVarSet("$PlotsVarScope1$"), nullptr);
    EXPECT_NE(doc.GetVarSet("$"), nullptr);
    EXPECT_NE(doc.GetVarSet("$x"), nullptr);
    CSet* all = nullptr;
    // The test never added a set of this type; the table has it by itself, covering all 4 columns,
    // hence "1-4".
    for (auto& s : doc.GetVarSets())
        if (s->GetSetType() == SET_ALLVARS)
            all = s.get();
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->GetIntervalString(), "1-4");
}

} // namespace
} // namespace test
