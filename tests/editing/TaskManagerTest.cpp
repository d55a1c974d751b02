// The task manager: performing, undoing and redoing over a bounded list, the names offered to the
// menu, and what a failing task leaves behind.

#include "EditorFixture.h"

#include "base/Exceptions.h"
#include "editing/EditorTask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// A task that writes what happens to it into a journal and fails where it is told to.
class CJournalTask : public CEditorTask {
public:
    CJournalTask(std::string name, std::vector<std::string>& journal) : m_name(std::move(name)), m_j(journal)
    {}
    void Do(CStdEditorDoc*) override
    {
        // Thrown before the journal entry is written, so a failed Do leaves no "do" line; Undo
        // works the same way.
        if (bThrowInDo)
            throw CInternErrException();
        m_j.push_back("do " + m_name);
    }
    void Undo(CStdEditorDoc*) override
    {
        if (bThrowInUndo)
            throw CInternErrException();
        m_j.push_back("undo " + m_name);
    }
    std::string GetName() const override { return m_name; }
    void UpdateViews(CStdEditorDoc*) override
    {
        if (bThrowInViews)
            throw CInternErrException();
    }
    bool DoChangesDimensions() const override { return bDims; }
    bool UndoChangesDimensions() const override { return bDims; }
    // The journal also records destruction, which shows when the manager lets go of a task.
    ~CJournalTask() override { m_j.push_back("delete " + m_name); }

    // The switches are public so that a test can set them before submitting, or afterwards through
    // a pointer it kept.
    bool bThrowInDo = false;
    bool bThrowInUndo = false;
    bool bThrowInViews = false;
    bool bDims = false;

private:
    std::string m_name;
    // Must outlive the task, as the destructor writes to it. A manager local to a test ends before
    // the fixture's journal does; a task in the document's own manager has to be gone before the
    // test ends.
    std::vector<std::string>& m_j;
};

class TaskManager : public test::EditorFixture {
protected:
    CStdEditorDoc* doc = NewDoc(3, 3);
    std::vector<std::string> journal;

    std::unique_ptr<CJournalTask> Task(const std::string& name)
    {
        return std::make_unique<CJournalTask>(name, journal);
    }
    /// Runs a script: "A" submits task A, "u" undoes, "r" redoes.
    void Run(CEditorTaskManager& m, const std::vector<std::string>& script)
    {
        // Every text other than "u" and "r" is a task name, so no task in a script can bear those
        // two.
        for (const std::string& s : script) {
            if (s == "u")
                m.Undo();
            else if (s == "r")
                m.Redo();
            else
                m.SubmitTask(Task(s));
        }
    }
    // Joins the names of all tasks on the list, undone ones included: A and B with B undone still
    // give "AB".
    static std::string Names(const CEditorTaskManager& m)
    {
        std::string s;
        for (int32_t i = 0; i < m.GetNumTasks(); ++i)
            s += m.GetTask(i)->GetName();
        return s;
    }
};

struct SCase {
    const char* what;
    int32_t nCapacity;
    std::vector<std::string> script;
    const char* sList; ///< the names on the list, oldest first
    // Splits the list: the first nDone tasks are performed, the rest can be redone. "ABC" with 2
    // done offers B for undo and C for redo; an empty name means nothing is offered.
    int32_t nDone;
    const char* sUndo;
    const char* sRedo;
};

// In the case that drops the redo branch, A, B, C and two undos leave one task done; D then
// removes B and C and follows A, giving "AD" with 2 done.
const SCase kCases[] = {
    {"empty", 1, {}, "", 0, "", ""},
    {"one task", 1, {"A"}, "A", 1, "A", ""},
    {"undone: redo offers it", 1, {"A", "u"}, "A", 0, "", "A"},
    {"submitting after undo drops the undone task", 1, {"A", "u", "B"}, "B", 1, "B", ""},
    {"the newer task replaces the older", 1, {"A", "B"}, "B", 1, "B", ""},
    {"undo then redo", 1, {"A", "u", "r"}, "A", 1, "A", ""},
    {"undo on an empty side does nothing", 1, {"A", "u", "u"}, "A", 0, "", "A"},
    {"redo with nothing undone does nothing", 1, {"A", "r"}, "A", 1, "A", ""},
    {"three kept", 3, {"A", "B", "C"}, "ABC", 3, "C", ""},
    {"the oldest leaves at capacity", 3, {"A", "B", "C", "D"}, "BCD", 3, "D", ""},
    {"a new task drops the redo branch", 3, {"A", "B", "C", "u", "u", "D"}, "AD", 2, "D", ""},
    {"undo twice, redo once", 3, {"A", "B", "C", "u", "u", "r"}, "ABC", 2, "B", "C"},
    {"undo to the start", 3, {"A", "B", "u", "u", "u"}, "AB", 0, "", "A"},
};

class TaskManagerCases : public TaskManager, public testing::WithParamInterface<SCase> {};

TEST_P(TaskManagerCases, KeepsTheListAndTheNames)
{
    const SCase& c = GetParam();
    // A manager of the test's own, as the document's keeps a single level and the cases need other
    // capacities.
    CEditorTaskManager m(doc, c.nCapacity);
    Run(m, c.script);
    EXPECT_EQ(Names(m), c.sList);
    EXPECT_EQ(m.GetNumDone(), c.nDone);
    EXPECT_EQ(m.GetUndoName(), c.sUndo);
    EXPECT_EQ(m.GetRedoName(), c.sRedo);
    EXPECT_LE(m.GetNumTasks(), c.nCapacity);
}

INSTANTIATE_TEST_SUITE_P(Cases, TaskManagerCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SCase>& i) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the index is used instead of the description.
                             return "case" + std::to_string(i.index);
                         });

TEST_F(TaskManager, UndoAndRedoRunTheTaskAndDeletedTasksAreGone)
{
    CEditorTaskManager m(doc, 1);
    Run(m, {"A", "u", "r", "B"});
    // A is deleted only after B has been performed. B has no "delete" entry yet, because the
    // manager still holds it.
    EXPECT_EQ(journal, (std::vector<std::string>{"do A", "undo A", "do A", "do B", "delete A"}));
}

TEST_F(TaskManager, AFailingDoLeavesTheListAndItsRedoBranch)
{
    CEditorTaskManager m(doc, 3);
    Run(m, {"A", "B", "u"});
    auto bad = Task("X");
    bad->bThrowInDo = true;
    // The redo branch may be dropped only once the new Do has succeeded; here A stays done and B
    // can still be redone.
    EXPECT_THROW(m.SubmitTask(std::move(bad)), CInternErrException);
    EXPECT_EQ(Names(m), "AB");
    EXPECT_EQ(m.GetNumDone(), 1);
    EXPECT_EQ(m.GetRedoName(), "B");
    EXPECT_EQ(journal.back(), "delete X");
}

TEST_F(TaskManager, AFailingUndoCountsAsNotUndone)
{
    CEditorTaskManager m(doc, 1);
    auto t = Task("A");
    // Stays valid after the move, because the manager keeps the same object on its list.
    CJournalTask* p = t.get();
    m.SubmitTask(std::move(t));
    p->bThrowInUndo = true;
    EXPECT_THROW(m.Undo(), CInternErrException);
    // The count goes down only after Undo returns, so the same task can be undone again once the
    // cause is gone.
    EXPECT_EQ(m.GetNumDone(), 1);
    EXPECT_EQ(m.GetUndoName(), "A");
    p->bThrowInUndo = false;
    m.Undo();
    EXPECT_EQ(m.GetNumDone(), 0);
}

TEST_F(TaskManager, AFailingViewUpdateStillListsThePerformedTask)
{
    CEditorTaskManager m(doc, 1);
    auto t = Task("A");
    t->bThrowInViews = true;
    EXPECT_THROW(m.SubmitTask(std::move(t)), CInternErrException);
    // Do had already changed the document when the views failed, so the task must be listed or the
    // change could not be undone.
    EXPECT_EQ(m.GetNumDone(), 1);
    EXPECT_EQ(m.GetUndoName(), "A");
}

TEST_F(TaskManager, DimensionQuestionsAskTheTaskOnTheirSide)
{
    CEditorTaskManager m(doc, 3);
    // With no task on a side the answer is false. Undoing moves the task from the undo side to the
    // redo side, and the answers change places with it.
    EXPECT_FALSE(m.UndoChangesDimensions());
    EXPECT_FALSE(m.RedoChangesDimensions());
    auto t = Task("A");
    t->bDims = true;
    m.SubmitTask(std::move(t));
    EXPECT_TRUE(m.UndoChangesDimensions());
    EXPECT_FALSE(m.RedoChangesDimensions());
    m.Undo();
    EXPECT_FALSE(m.UndoChangesDimensions());
    EXPECT_TRUE(m.RedoChangesDimensions());
}

TEST_F(TaskManager, TheDocumentKeepsOneLevelAndEmptiesItOnSave)
{
    // Here it is the document's own manager that is tested, so saving and SetUndoable act on the
    // list that is examined.
    CEditorTaskManager* m = doc->GetTaskManager();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetMaxUndoLevels(), 1);
    m->SubmitTask(Task("A"));
    SaveAsTo(tmp.File("t.00D"));
    ASSERT_TRUE(doc->OnFileSaveas());
    EXPECT_EQ(m->GetNumTasks(), 0);
    m->SubmitTask(Task("B"));
    // Switching undo off empties the list as well, which also destroys B while its journal still
    // exists.
    doc->SetUndoable(false);
    EXPECT_EQ(m->GetNumTasks(), 0);
}

} // namespace
