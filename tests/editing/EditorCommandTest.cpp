/*
 * Checks how an editor document's commands draw on the view attached to it, through a fake view
 * whose selection a test sets by hand and whose scroll and cursor positions are constants. A test
 * adds the view, changes its public fields, calls the document and then checks the selection sets,
 * the flushed defaults, the lock item or the modify bits. The view is declared after the document
 * and is destroyed first, so a test that adds it must remove it before returning.
 */
#include "EditorFixture.h"

#include "base/Codes.h"
#include "sets/Set.h"

namespace test {
namespace {

/// A renderer with a fixed selection and position.
class FakeRenderer : public IGridRenderer {
public:
    CSet cols, rows;
    int saved = 0;
    CSet GetSelectedCols() const override { return cols; }
    CSet GetSelectedRows() const override { return rows; }
    void SaveSelection() override { ++saved; }
    SGridPoint GetScrollPos() const override { return {2, 5}; }
    SGridPoint GetCursorPos() const override { return {3, 6}; }
};

class FakeView : public IEditorView {
public:
    FakeRenderer renderer;
    bool active = true;
    IGridRenderer* GetGridRenderer() override { return &renderer; }
    bool IsActiveView() const override { return active; }
    void OnDocUpdate(int32_t, const void*) override {}
};

using EditorCommandTest = EditorFixture;

// Returns the first set of the given type, or null when there is none. The list keeps ownership of
// the set, so look it up again after a change of selection instead of keeping the pointer.
CSet* FindType(CSetList& list, int32_t nType)
{
    for (auto& s : list)
        if (s->GetSetType() == nType)
            return s.get();
    return nullptr;
}

TEST_F(EditorCommandTest, TheSelectedSetsFollowTheActiveView)
{
    CStdEditorDoc doc;
    doc.CreateGridData(5, 6, true);
    FakeView view;
    doc.AddView(&view);
    view.renderer.rows = CSet("2-3");
    CSet* sel = FindType(doc.GetSamSets(), SET_SELECTEDSAMS);
    ASSERT_NE(sel, nullptr);
    EXPECT_EQ(sel->GetIntervalString(), "2-3");
    // An empty selection takes the set out of the list altogether, so the lookup gives null and
    // not an empty set.
    view.renderer.rows = CSet();
    EXPECT_EQ(FindType(doc.GetSamSets(), SET_SELECTEDSAMS), nullptr);
    view.renderer.cols = CSet("1,5");
    sel = FindType(doc.GetVarSets(), SET_SELECTEDVARS);
    ASSERT_NE(sel, nullptr);
    EXPECT_EQ(sel->GetIntervalString(), "1,5");
    // Without an active view nothing changes.
    view.active = false;
    view.renderer.cols = CSet();
    EXPECT_NE(FindType(doc.GetVarSets(), SET_SELECTEDVARS), nullptr);
    doc.RemoveView(&view);
}

TEST_F(EditorCommandTest, TheStateIsTakenFromTheMainView)
{
    CStdEditorDoc doc;
    doc.CreateGridData(5, 6, true);
    FakeView view;
    doc.AddView(&view);
    view.renderer.cols = CSet("4");
    doc.GetRawData()->GetXVarProps(4)->SetSelected(true);
    doc.FlushEditorDefaults();
    EXPECT_EQ(view.renderer.saved, 0); // the save asks for it, not the writer
    const CDirectory& dir = doc.GetRawData()->GetDataDefsDirectory();
    bool bVar = false;
    int32_t n = 0;
    EXPECT_TRUE(dir.GetDirItemBool(DIR_E_FLUSHED_EDITOR_DEFAULTS, "bIsVarSelection", bVar));
    EXPECT_TRUE(bVar);
    // The fake's coordinates, {2, 5} and {3, 6}, all differ, so a swapped axis or a mix-up of
    // scroll and cursor would fail here.
    EXPECT_TRUE(dir.GetDirItemInt(DIR_E_FLUSHED_EDITOR_DEFAULTS, "nScrollPosY", n));
    EXPECT_EQ(n, 5);
    EXPECT_TRUE(dir.GetDirItemInt(DIR_E_FLUSHED_EDITOR_DEFAULTS, "nCursorPosX", n));
    EXPECT_EQ(n, 3);
    ASSERT_TRUE(doc.OnSaveDocument(tmp.File("v.00D")));
    EXPECT_EQ(view.renderer.saved, 1);
    doc.RemoveView(&view);
    doc.PrepareClose();
}

TEST_F(EditorCommandTest, LockIsOfferedToTheCreatorOnly)
{
    CStdEditorDoc doc;
    doc.CreateGridData(2, 2, true);
    FakeView view;
    doc.AddView(&view);
    EXPECT_TRUE(doc.IsFileLockEnabled());
    EXPECT_EQ(std::string(doc.GetFileLockText()), "Lock");
    doc.GetRawData()->GetCreated().SetUserName("Someone Else");
    EXPECT_FALSE(doc.IsFileLockEnabled());
    view.active = false; // without a current view the item stays enabled
    EXPECT_TRUE(doc.IsFileLockEnabled());
    // Cleared first, so the 0xFFFF below can only come from OnFileLock.
    doc.ClearModified();
    doc.OnFileLock();
    EXPECT_EQ(std::string(doc.GetFileLockText()), "Unlock");
    EXPECT_EQ(doc.GetGridData()->GetModified(), 0xFFFFu);
    doc.RemoveView(&view);
}

TEST_F(EditorCommandTest, SetModifiedKeepsOnlyAllowedKinds)
{
    CStdEditorDoc doc;
    doc.CreateGridData(2, 2, true);
    doc.ClearModified();
    doc.GetGridData()->SetModifyBits(MODIFY_READONLY);
    doc.SetModified(MODIFY_NAMES);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetGridData()->GetModified(), 0u);
    // The mask is filtered bit by bit: the names bit is dropped as before, while the log bit gets
    // through and marks the document modified.
    doc.SetModified(MODIFY_LOG | MODIFY_NAMES);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetGridData()->GetModified(), uint32_t(MODIFY_LOG));
}

} // namespace
} // namespace test
