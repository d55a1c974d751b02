// Sorting, reversing and shifting, and the swaps and toggling of three-way layouts: the command's
// answers make one task, the table changes order (values, names and sets together), the log holds
// the event, and Undo and Redo step back and forth.

#include "EditorFixture.h"

#include "appcore/DocLinkHandler.h"
#include "datatable/DataEventLog.h"
#include "datatable/Raw3DData.h"
#include "editdlgs/ReorgDlgs.h"
#include "editing/EditorCmdRules.h"
#include "editing/EditorDocLinkHandler.h"
#include "editing/FullTransTasks.h"
#include "editing/ReorgTasks.h"
#include "eventlog/ReorgEvents.h"
#include "grid/GridData.h"
#include "grid/GridRenderer.h"
#include "matrix/Matrix.h"
#include "scopes/SortSets.h"
#include "sets/SetTypes.h"

#include <gtest/gtest.h>

#include <functional>

namespace test {
namespace {

// Each test works on one document of ten samples and three variables. The pattern is to install a
// dialog runner first, then run the command, then compare names, values, task list and event log
// with what the setup makes predictable.
class ReorgCommands : public EditorFixture {
public:
    ReorgCommands()
    {
        doc = NewDoc(3, 10);
        CMatrix* m = doc->GetRawData()->GetRawDataMatrix();
        // Sample i holds 10 i + j in variable j; variable 2 falls with the samples.
        for (int32_t i = 1; i <= 10; ++i) {
            for (int32_t j = 1; j <= 3; ++j)
                m->SetValue(float(10 * i + j), j, i, m->GetStartPln());
            // Overwrites the 10 i + 2 just written, so sample 1 holds 99 and sample 10 holds 90.
            // An ascending sort on variable 2 therefore reverses the samples, while variables 1
            // and 3 still identify the sample each row came from.
            m->SetValue(float(100 - i), 2, i, m->GetStartPln());
            // The name list counts from 0, samples from 1. The names carry no leading zeros, so as
            // text S10 stands between S1 and S2, and a sort by name differs from the numeric
            // order.
            m->GetRowNames()[size_t(i - 1)]->SetName(("S" + std::to_string(i)).c_str());
        }
        // Comes after the fill, so the setup does not leave the document marked as modified.
        doc->ClearModified();
    }
    ~ReorgCommands() override
    {
        // The runners are kept outside the fixture and AnswerSort's captures this, so they must
        // not outlive the test. CSortSamSetsDlg takes its runner through its own SetRunner and is
        // reset separately, by an empty function.
        ClearEditDlgRunners();
        CSortSamSetsDlg::SetRunner({});
    }
    // Puts the set straight into the table's list without a task, so the task count and the undo
    // history stay untouched. The default type marks a user's set; pass another type to imitate a
    // predefined one.
    void AddSamSet(const char* sName, const char* sMembers, int32_t nType = SET_ANYSAMS)
    {
        auto s = std::make_unique<CSet>();
        s->SetInterval(sMembers);
        s->SetSetName(sName);
        s->SetSetType(nType);
        doc->GetRawData()->GetSamSets().push_back(std::move(s));
    }
    std::vector<std::string> SamNames() const
    {
        std::vector<std::string> v;
        for (const auto& n : doc->GetRawData()->GetRawDataMatrix()->GetRowNames())
            v.push_back(n->GetName());
        return v;
    }
    // Builds an expected order from former sample numbers: {10, 9} gives "S10", "S9". It is static
    // because the case table below calls it before a fixture exists.
    static std::vector<std::string> Names(std::initializer_list<int> order)
    {
        std::vector<std::string> v;
        for (int n : order)
            v.push_back("S" + std::to_string(n));
        return v;
    }
    // The variable comes first, then the sample, both counted from 1, as in the matrix's own
    // GetValue.
    float Value(int32_t j, int32_t i) const
    {
        const CMatrix* m = doc->GetRawData()->GetRawDataMatrix();
        return m->GetValue(j, i, m->GetStartPln());
    }
    int32_t Events() const { return doc->GetRawData()->GetEventLog().GetNumEvents(); }
    // Events are indexed from 0, so the newest is at count - 1. An empty log gives null, which
    // callers check before looking at the class.
    const CDataEvent* LastEvent() const
    {
        const CDataEventLog& log = doc->GetRawData()->GetEventLog();
        return log.GetNumEvents() ? log.GetEvent(log.GetNumEvents() - 1) : nullptr;
    }
    // Null means either that there is no task or that the last one is of another class. The
    // manager keeps ownership, so the pointer is good only while the task stays in its list.
    template <class T>
    T* LastTask() const
    {
        CEditorTaskManager* tm = doc->GetTaskManager();
        return tm->GetNumTasks() ? dynamic_cast<T*>(tm->GetTask(tm->GetNumTasks() - 1)) : nullptr;
    }
    // Only prepares the answers, so it must run before the command that opens the dialog. For nBy,
    // 0 is names and anything else values; for nOrder, 0 is ascending and anything else
    // descending. nFirst and nSecond are variable numbers counted from 1.
    void AnswerSort(int32_t nBy, int32_t nOrder, int32_t nFirst, int32_t nSecond,
                    const char* sSams = "All Samples")
    {
        // The arguments are captured by copy because the runner is called after AnswerSort has
        // returned. sSams is copied as a pointer only, so the text behind it must live on, as a
        // string literal does.
        SetEditDlgRunner<CSortSamsDlg>([=, this](CSortSamsDlg& d) {
            if (!d.OnInitDialog())
                return false;
            // Read before the first answer is entered; later it would show the test's own input
            // instead of the opening defaults.
            seenSort = {d.GetText(IDC_SORT_FIRST),       d.GetText(IDC_SORT_SECOND),
                        d.GetText(IDC_SORT_FIRST_NAME),  d.IsChecked(IDC_SORT_BY_VALUES),
                        d.IsChecked(IDC_SORT_ASCENDING), d.m_cVarNames.size()};
            // A name that is not in the combo gives -1, which leaves no set chosen. The refusal
            // test relies on this by asking for "nothing".
            d.OnSetComboChange(IDC_EDLG_SAMSET_COMBO, EntryOf(d.SamCombo(), sSams));
            d.OnClicked(nBy == 0 ? IDC_SORT_BY_NAMES : IDC_SORT_BY_VALUES);
            d.OnClicked(nOrder == 0 ? IDC_SORT_ASCENDING : IDC_SORT_DESCENDING);
            d.OnTextChanged(IDC_SORT_FIRST, std::to_string(nFirst));
            d.OnTextChanged(IDC_SORT_SECOND, std::to_string(nSecond));
            return d.OnOK(true);
        });
    }
    /// The entry of a set combo naming the set (-1 none).
    static int EntryOf(const CSetComboModel& c, const std::string& sName)
    {
        // Compares the name that EntrySetName takes out of the entry, not the raw entry text, and
        // the first exact match wins.
        for (int i = 0; i < c.GetCount(); ++i)
            if (CSetComboModel::EntrySetName(c.GetText(i)) == sName)
                return i;
        return -1;
    }
    /// What the sort dialog showed at opening.
    struct SSeenSort {
        std::string sFirst, sSecond, sFirstName;
        bool bByValues = false, bAscending = false;
        size_t nNames = 0;
    };

    CStdEditorDoc* doc = nullptr;
    // Filled when the runner is called; if the dialog never opens, the empty strings and the zero
    // count remain.
    SSeenSort seenSort;
};

// ---- the tasks ----------------------------------------------------------------------------------

TEST_F(ReorgCommands, APermutationOfASetMovesItsSamplesAndTheInverseBringsThemBack)
{
    // Set {2, 5, 9} with 2, 0, 1: the former 9 goes to 2, the former 2 to 5, the former 5 to 9.
    ASSERT_TRUE(
        doc->SubmitTask(std::make_unique<CTransRevSamOrderTask>(CSet("2,5,9"), CPermutation{2, 0, 1}), "x"));
    // The permutation holds positions within the set, counted from 0: place k receives the former
    // member p[k]. With p = {2, 0, 1}, place 0 (sample 2) receives member 2 (sample 9). Samples
    // outside the set stay where they are.
    EXPECT_EQ(SamNames(), Names({1, 9, 3, 4, 2, 6, 7, 8, 5, 10}));
    // 91 is 10 * 9 + 1, variable 1 of the former sample 9, so the values moved along with the
    // names.
    EXPECT_EQ(Value(1, 2), 91.0f);
    auto* task = LastTask<CEdReorgTask>();
    ASSERT_NE(task, nullptr);
    ASSERT_NE(task->GetInverse(), nullptr);
    // The inverse satisfies inv[p[k]] = k: p[0] = 2 gives inv[2] = 0, p[1] = 0 gives inv[0] = 1,
    // and p[2] = 1 gives inv[1] = 2.
    EXPECT_EQ(*task->GetInverse(), (CPermutation{1, 2, 0}));
    doc->OnModifyUndo();
    EXPECT_EQ(SamNames(), Names({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // The inverse exists only while the task is done; Undo uses it up. Reading it here also
    // depends on the undone task staying in the manager's list.
    EXPECT_EQ(task->GetInverse(), nullptr);
    EXPECT_EQ(Events(), 0);
}

TEST_F(ReorgCommands, AnArrayThatIsNoPermutationMovesNothing)
{
    // 2 appears twice and 0 is missing: carried out, this would write the former sample 9 to two
    // places and lose sample 2. The task must notice before it moves anything.
    EXPECT_FALSE(
        doc->SubmitTask(std::make_unique<CTransRevSamOrderTask>(CSet("2,5,9"), CPermutation{2, 2, 1}), "x"));
    ASSERT_FALSE(hooks.internalErrors.empty());
    EXPECT_NE(hooks.internalErrors[0].find("CEdReorgTask::Do-3"), std::string::npos);
    EXPECT_EQ(SamNames(), Names({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(Events(), 0);
}

TEST_F(ReorgCommands, SortingVariablesOtherThanBySetsIsRefusedBeforeAnythingMoves)
{
    // The permutation itself is valid; it is the focus SORT_ON_NAMES that is refused, when the
    // task is asked for its event.
    EXPECT_FALSE(doc->SubmitTask(
        std::make_unique<CTransSortVarsTask>(CSet("1-3"), CPermutation{2, 1, 0}, SORT_ON_NAMES, true, 0, 0),
        "x"));
    ASSERT_FALSE(hooks.internalErrors.empty());
    EXPECT_NE(hooks.internalErrors[0].find("CTransSortVarsTask::GetDataEvent-1"), std::string::npos);
    // Had the variables been reversed, variable 3's value 13 would stand here.
    EXPECT_EQ(Value(1, 1), 11.0f);
    EXPECT_EQ(doc->GetTaskManager()->GetNumTasks(), 0);
}

// ---- the commands, one table of answers ---------------------------------------------------------

struct SReorgCase {
    const char* what;
    // Runs before the command. It installs dialog answers or adds the sets the command needs, and
    // is empty where the command asks nothing.
    std::function<void(ReorgCommands&)> answer;
    int32_t nId;
    std::vector<std::string> namesAfter;
    const char* sUndoName;
    bool (*isEvent)(const CDataEvent*); ///< the class of the event at the log's tail
};

// Gives each event class a check with the same signature, so the table can hold it as a plain
// function pointer. A null event yields false, and a class derived from T also passes.
template <class T>
bool IsA(const CDataEvent* p)
{
    return dynamic_cast<const T*>(p) != nullptr;
}

class ReorgTable : public ReorgCommands, public testing::WithParamInterface<SReorgCase> {};

// Expected orders follow from the setup. Variable 2 falls from 99 to 90, so ascending values equal
// a plain reversal. Descending names are compared as text, which puts S10 between S2 and S1.
const SReorgCase kReorgCases[] = {
    {"reverse samples", [](ReorgCommands&) {}, ID_MODIFY_REVERSESAMPLEORDER,
     ReorgCommands::Names({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}), "Reverse Sample Order",
     &IsA<CDataTransRevSamOrderEvent>},
    {"sort by values of variable 2, ascending", [](ReorgCommands& f) { f.AnswerSort(1, 0, 2, 2); },
     ID_MODIFY_SORTSAMPLES, ReorgCommands::Names({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}), "Sort Samples",
     &IsA<CDataTransSortSamsOnValueEvent>},
    {"sort by names, descending", [](ReorgCommands& f) { f.AnswerSort(0, 1, 1, 1); }, ID_MODIFY_SORTSAMPLES,
     ReorgCommands::Names({9, 8, 7, 6, 5, 4, 3, 2, 10, 1}), "Sort Samples",
     &IsA<CDataTransSortSamsOnNameEvent>},
    {"sort by two disjoint sets",
     [](ReorgCommands& f) {
         // The sets come in list order, A before B, each with its members in sample order. Samples
         // in neither set follow in their old order: 6, 7, then 2, 9, then 1, 3, 4, 5, 8, 10.
         f.AddSamSet("A", "6-7");
         f.AddSamSet("B", "2,9");
     },
     ID_MODIFY_SORTSAMPLESBYSETS, ReorgCommands::Names({6, 7, 2, 9, 1, 3, 4, 5, 8, 10}), "Sort Samples",
     &IsA<CDataTransSortSamsBySetsEvent>},
};

TEST_P(ReorgTable, OneTaskOneEventAndUndoRedoRestoreTheOrder)
{
    const SReorgCase& c = GetParam();
    c.answer(*this);
    const std::vector<std::string> before = SamNames();
    ASSERT_TRUE(doc->OnEditorTaskCommand(c.nId));
    // The text after << is evaluated only if the assertion fails, so boxes[0] is not read from an
    // empty list.
    ASSERT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
    EXPECT_EQ(SamNames(), c.namesAfter);
    EXPECT_EQ(doc->GetTaskManager()->GetNumTasks(), 1);
    EXPECT_EQ(doc->GetTaskManager()->GetUndoName(), c.sUndoName);
    // Only the low byte of the flags is compared; higher bits may differ without failing the test.
    EXPECT_EQ(doc->GetGridData()->GetModified() & 0x00FF, 0x0003u);
    ASSERT_EQ(Events(), 1);
    ASSERT_NE(LastEvent(), nullptr);
    EXPECT_TRUE(c.isEvent(LastEvent()));

    doc->OnModifyUndo();
    EXPECT_EQ(SamNames(), before);
    // Undo takes the event out of the log again instead of adding one of its own, and Redo must
    // then bring back exactly one.
    EXPECT_EQ(Events(), 0);
    doc->OnModifyRedo();
    EXPECT_EQ(SamNames(), c.namesAfter);
    // One sort entry at the log's tail after Redo.
    ASSERT_EQ(Events(), 1);
    EXPECT_TRUE(c.isEvent(LastEvent()));
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

INSTANTIATE_TEST_SUITE_P(All, ReorgTable, testing::ValuesIn(kReorgCases),
                         [](const testing::TestParamInfo<SReorgCase>& i) {
                             // Test names may hold only letters, digits and underscores, so the
                             // index is used instead of the descriptive text with its spaces and
                             // commas.
                             return "case" + std::to_string(i.index);
                         });

TEST_F(ReorgCommands, SortMovesValuesAndTheUserSetsFollowTheirSamples)
{
    AddSamSet("Top", "1-2");
    AnswerSort(1, 0, 2, 2);
    doc->OnModifySortsamples();
    // The former samples 1 and 2 now stand at 10 and 9, with their values.
    EXPECT_EQ(Value(1, 10), 11.0f);
    // 99 is 100 - 1, the value of the former sample 1. Together with 11 in variable 1 it shows
    // that the whole row moved, not just the sort key.
    EXPECT_EQ(Value(2, 10), 99.0f);
    EXPECT_EQ(doc->GetSamSet("Top")->GetIntervalString(), "9-10");
    auto* task = LastTask<CTransSortSamsTask>();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetFocus(), SORT_ON_VALUES);
    EXPECT_TRUE(task->IsAscending());
    EXPECT_EQ(task->GetPrimaryKey(), 2);
    EXPECT_EQ(task->GetSecondaryKey(), 2);
}

TEST_F(ReorgCommands, SortSamplesStartsOnTheCursorColumnAndNamesDescendingGiveFocusOne)
{
    // Column 3 is neither the first column nor one the setup treats specially, so a 3 in both key
    // fields can only come from the cursor.
    doc->GetCoreRenderer()->SetCursorPos({3, 1});
    AnswerSort(0, 1, 3, 3);
    doc->OnModifySortsamples();
    EXPECT_EQ(seenSort.sFirst, "3");
    EXPECT_EQ(seenSort.sSecond, "3");
    // Variable 3 is at index 2 because the name list counts from 0.
    EXPECT_EQ(seenSort.sFirstName, doc->GetRawData()->GetRawDataMatrix()->GetColNames()[2]->GetName());
    // The dialog opens on ascending values although the answers pick descending names; the task's
    // own state below shows that the answers won.
    EXPECT_TRUE(seenSort.bByValues);
    EXPECT_TRUE(seenSort.bAscending);
    EXPECT_EQ(seenSort.nNames, 3u);
    auto* task = LastTask<CTransSortSamsTask>();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetFocus(), SORT_ON_NAMES);
    EXPECT_FALSE(task->IsAscending());
}

TEST_F(ReorgCommands, SortBySetsAsksOnlyWhenTheSetsOverlap)
{
    struct SSetsCase {
        const char* what;
        std::vector<std::pair<const char*, const char*>> sets;
        int nChooserRuns;
        const char* sMessage; ///< "" none
        bool bSorted;
    };
    const SSetsCase cases[] = {
        {"none",
         {},
         0,
         "You must have at least one non-empty user-defined sample set to perform this operation.\nPlease "
         "open the Set Editor and create one or more sample sets.",
         false},
        {"disjoint", {{"A", "3-4"}, {"B", "8"}}, 0, "", true},
        {"overlapping",
         {{"A", "3-4"}, {"B", "4,8"}},
         1,
         "The user-defined sample sets have been sorted successfully.",
         true},
    };
    for (const SSetsCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one document. Emptying the history makes the task count below refer to
        // this case alone.
        doc->DeleteUndoHistory();
        auto& sets = doc->GetRawData()->GetSamSets();
        // Removes the sets of the previous case by type. The Lookalike sets have another type and
        // stay, which does not matter since they are not counted as the user's.
        std::erase_if(sets, [](const auto& p) { return p->GetSetType() == SET_ANYSAMS; });
        for (auto [n, m] : c.sets)
            AddSamSet(n, m);
        // A predefined set never counts as the user's.
        AddSamSet("Lookalike", "1-10", SET_ALLSAMS);
        hooks.boxes.clear();
        int nRuns = 0;
        // Plays the user who moves the first available set over and confirms. It captures nRuns by
        // reference, so it must be replaced before the next pass brings a new counter.
        CSortSamSetsDlg::SetRunner([&](CSortSamSetsDlg& d) {
            ++nRuns;
            d.OnInitDialog();
            d.OnAvailItemChanged(0);
            d.OnAdd();
            return d.OnOK() ? plat::IDOK : plat::IDCANCEL;
        });
        doc->OnModifySortsamplesbysets();
        // In the overlapping case sample 4 belongs to both A and B, so the order of the sets
        // decides where it goes and the chooser must open once. Disjoint sets need no such
        // decision.
        EXPECT_EQ(nRuns, c.nChooserRuns);
        if (*c.sMessage) {
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text, c.sMessage);
        } else {
            EXPECT_TRUE(hooks.boxes.empty());
        }
        EXPECT_EQ(doc->GetTaskManager()->GetNumTasks(), c.bSorted ? 1 : 0);
        // Restores the sample order so that the next case starts from S1 to S10 again.
        if (c.bSorted)
            doc->OnModifyUndo();
    }
}

TEST_F(ReorgCommands, ShiftVariablesAddsSamplesAndUndoTakesThemAway)
{
    SetEditDlgRunner<CShiftVarsDlg>([](CShiftVarsDlg& d) {
        if (!d.OnInitDialog())
            return false;
        // EXPECT is used because an ASSERT returns without a value and would not compile in a
        // lambda that returns bool.
        EXPECT_EQ(d.GetText(IDC_SHIFT_UNITS), "1");
        d.OnSetComboChange(IDC_EDLG_VARSET_COMBO, EntryOf(d.VarCombo(), "All Variables"));
        d.OnTextChanged(IDC_SHIFT_UNITS, "2");
        d.OnClicked(IDC_SHIFT_DOWN);
        return d.OnOK(true);
    });
    doc->OnModifyShiftvariables();
    ASSERT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
    // Moving ten samples down by two units pushes the last two values past the end, so the table
    // grows to 10 + 2 samples.
    EXPECT_EQ(doc->GetRawData()->GetNumSam(), 12);
    EXPECT_EQ(doc->GetTaskManager()->GetUndoName(), "Shift Variables");
    // Shifting sets one more bit, 0x20, than the pure reorderings, which leave 0x0003 in this
    // byte.
    EXPECT_EQ(doc->GetGridData()->GetModified() & 0x00FF, 0x0023u);
    ASSERT_NE(LastEvent(), nullptr);
    EXPECT_TRUE(IsA<CDataTransShiftVarsDownEvent>(LastEvent()));
    doc->OnModifyUndo();
    EXPECT_EQ(doc->GetRawData()->GetNumSam(), 10);
    EXPECT_EQ(SamNames(), Names({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(Events(), 0);
}

TEST_F(ReorgCommands, SortAndShiftRefuseAMissingSetAndChangeNothing)
{
    struct SCase {
        const char* what;
        std::function<void(ReorgCommands&)> answer;
        std::function<void(CStdEditorDoc&)> run;
        const char* sText;
    };
    const SCase cases[] = {
        {"sort without a sample set", [](ReorgCommands& f) { f.AnswerSort(1, 0, 1, 1, "nothing"); },
         [](CStdEditorDoc& d) { d.OnModifySortsamples(); }, "Please select or define a sample set"},
        {"shift without a variable set",
         [](ReorgCommands&) {
             SetEditDlgRunner<CShiftVarsDlg>([](CShiftVarsDlg& d) {
                 d.OnInitDialog();
                 // -1 clears the choice the dialog may have made at opening, so OnOK finds no
                 // variable set.
                 d.OnSetComboChange(IDC_EDLG_VARSET_COMBO, -1);
                 return d.OnOK(true);
             });
         },
         [](CStdEditorDoc& d) { d.OnModifyShiftvariables(); }, "Please select or define a variable set"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        hooks.boxes.clear();
        c.answer(*this);
        c.run(*doc);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text, c.sText);
        // Since a refusal leaves neither a task nor a new order, the cases can share one document
        // without a reset.
        EXPECT_EQ(doc->GetTaskManager()->GetNumTasks(), 0);
        EXPECT_EQ(SamNames(), Names({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    }
}

// ---- three-way layouts --------------------------------------------------------------------------

class ThreeWayToggle : public EditorFixture {
protected:
    ThreeWayToggle()
    {
        auto* d = static_cast<CStdEditorDoc*>(tmpl.CreateDocument());
        // Three primary variables, two secondary variables and four samples: in the OV2 layout
        // that is a grid of 6 columns and 4 rows.
        d->Create3DGridData(3, 2, 4, 0, false);
        doc = static_cast<CStdEditorDoc*>(tmpl.OpenDocumentFile(d, "", nullptr, true));
    }
    /// What the last press ran: a swap option, or 1 / 5 for a layout swap.
    int32_t LastStep() const
    {
        CEditorTaskManager* tm = doc->GetTaskManager();
        CEditorTask* t = tm->GetNumTasks() ? tm->GetTask(tm->GetNumTasks() - 1) : nullptr;
        if (auto* all = dynamic_cast<CTransSwapAll3DLayoutTask*>(t))
            return all->GetSwapOption();
        // A layout swap is reported as the negated layout the table has now, which keeps it apart
        // from the positive swap options. It is therefore correct only directly after the press.
        // With no task, or one of another class, the result is 0.
        if (dynamic_cast<CTransSwap3DLayoutTask*>(t))
            return -dynamic_cast<CRaw3DData*>(doc->GetRawData())->GetDataLayout();
        return 0;
    }
    CStdEditorDoc* doc = nullptr;
};

TEST_F(ThreeWayToggle, PressByPressThroughBothLayoutsAndRoundAgain)
{
    ASSERT_NE(doc, nullptr);
    // -5: the layout swap to O2V, -1: back to OV2.
    const int32_t expected[] = {2, 3, 4, 2, 3, -5, 6, 7, 8, 6, 7, -1, 2};
    for (int32_t nStep : expected) {
        SCOPED_TRACE(nStep);
        doc->OnModifyToggle3dlayouts();
        EXPECT_EQ(LastStep(), nStep);
        ASSERT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
    }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST_F(ThreeWayToggle, ASwapAndItsUndoGiveTheTableBackAndTheToggleFollows)
{
    auto* t3 = dynamic_cast<CRaw3DData*>(doc->GetRawData());
    CMatrix* m = t3->GetRawDataMatrix();
    for (int32_t i = 1; i <= 4; ++i)
        for (int32_t j = 1; j <= 6; ++j)
            m->SetValue(float(10 * i + j), j, i, m->GetStartPln());
    m->GetColNames()[0]->SetName("a-x");
    doc->OnModifySwap3dlayout();
    // The table is fetched again after each swap and each undo, because the document may then hold
    // another data object than the one t3 and m pointed to.
    t3 = dynamic_cast<CRaw3DData*>(doc->GetRawData());
    EXPECT_EQ(t3->GetDataLayout(), DL_O2V);
    EXPECT_EQ(doc->GetToggleLayout(), DL_O2V);
    // The 24 cells are laid out anew: the two secondary variables move into the rows, so 6 columns
    // by 4 rows become 3 columns by 4 * 2 = 8 rows.
    EXPECT_EQ(doc->GetGridData()->GetNumCols(), 3);
    EXPECT_EQ(doc->GetGridData()->GetNumRows(), 8);
    EXPECT_EQ(doc->GetTaskManager()->GetUndoName(), "Swap 3-D Layout");
    doc->OnModifyUndo();
    t3 = dynamic_cast<CRaw3DData*>(doc->GetRawData());
    EXPECT_EQ(t3->GetDataLayout(), DL_OV2);
    EXPECT_EQ(doc->GetToggleLayout(), DL_OV2);
    EXPECT_EQ(t3->GetNumPriVars(), 3);
    EXPECT_EQ(t3->GetNumSecVars(), 2);
    EXPECT_EQ(t3->GetRawDataMatrix()->GetColNames()[0]->GetName(), "a-x");
    // 35 is 10 * 3 + 5, the value written to column 5 of sample 3 before the swap.
    EXPECT_EQ(t3->GetRawDataMatrix()->GetValue(5, 3, t3->GetRawDataMatrix()->GetStartPln()), 35.0f);
    EXPECT_EQ(doc->GetGridData()->GetNumCols(), 6);

    // By hand "Pri Sample && Variable" on O2V, then the toggle goes on with option 8.
    doc->OnModifySwap3dlayout();
    // A swap made by hand also sets the toggle's position, here to 7, so the next press goes on
    // from there instead of starting the layout's cycle at 6.
    doc->OnModifySwapSamsVars(ID_MODIFY_SWAP_PRISAM_VAR);
    EXPECT_EQ(doc->GetToggleLayout(), 7);
    doc->OnModifyToggle3dlayouts();
    EXPECT_EQ(doc->GetToggleLayout(), 8);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST_F(EditorFixture, ToggleOnATwoWayTableFails)
{
    CStdEditorDoc* d = NewDoc(3, 3);
    d->OnModifyToggle3dlayouts();
    ASSERT_EQ(hooks.boxes.size(), 1u);
    // The comparison is exact, so the leading blank is part of the expected text.
    EXPECT_EQ(hooks.boxes[0].text, " Toggling Failed");
    EXPECT_EQ(d->GetTaskManager()->GetNumTasks(), 0);
}

// Needs no fixture: availability depends only on the command and the state passed in, so no
// document is created.
TEST(ReorgRules, AvailabilityByTableKind)
{
    struct SRule {
        const char* what;
        // Changes only what sets this case apart; the remaining fields keep the defaults of
        // SEditorCmdState, apart from bView.
        std::function<void(SEditorCmdState&)> set;
        bool bSortSams, bSortVars, bShift, bSwap, bToggle, bOV2Swaps, bO2VSwaps;
    };
    const SRule rules[] = {
        {"two-way", [](SEditorCmdState&) {}, true, true, true, false, false, false, false},
        {"designed", [](SEditorCmdState& s) { s.nFileTypeCode = 1001; }, false, false, false, false, false,
         false, false},
        {"three-way OV2",
         [](SEditorCmdState& s) {
             s.bThreeWay = true;
             s.bOV2 = true;
             s.nFileTypeCode = 1070;
         },
         true, false, false, true, true, true, false},
        {"three-way O2V",
         [](SEditorCmdState& s) {
             s.bThreeWay = true;
             s.bO2V = true;
             s.nFileTypeCode = 1070;
         },
         false, true, false, true, true, false, true},
        {"three-way OV2, locked",
         [](SEditorCmdState& s) {
             s.bThreeWay = true;
             s.bOV2 = true;
             // A lock disables sorting and the layout swap, but the toggle and the three OV2 swaps
             // stay enabled.
             s.bUnlocked = false;
         },
         false, false, false, false, true, true, false},
        {"three-way OV2, no view",
         [](SEditorCmdState& s) {
             s.bThreeWay = true;
             s.bOV2 = true;
             // Without a view the sort commands go, while the layout swap stays enabled, unlike in
             // the locked case.
             s.bView = false;
         },
         false, false, false, true, true, true, false},
    };
    for (const SRule& r : rules) {
        SCOPED_TRACE(r.what);
        SEditorCmdState s;
        // Set before r.set runs, so that the case without a view can switch it off again.
        s.bView = true;
        r.set(s);
        for (int32_t id : {ID_MODIFY_SORTSAMPLES, ID_MODIFY_SORTSAMPLESBYSETS, ID_MODIFY_REVERSESAMPLEORDER})
            EXPECT_EQ(IsEditorTaskCommandEnabled(id, s), r.bSortSams) << id;
        for (int32_t id : {ID_MODIFY_SORTVARIABLESBYSETS, ID_MODIFY_REVERSEVARIABLEORDER})
            EXPECT_EQ(IsEditorTaskCommandEnabled(id, s), r.bSortVars) << id;
        EXPECT_EQ(IsEditorTaskCommandEnabled(ID_MODIFY_SHIFTVARIABLES, s), r.bShift);
        EXPECT_EQ(IsEditorTaskCommandEnabled(ID_MODIFY_SWAP3DLAYOUT, s), r.bSwap);
        EXPECT_EQ(IsEditorTaskCommandEnabled(ID_MODIFY_TOGGLE3DLAYOUTS, s), r.bToggle);
        // The two groups of swaps exclude each other: a three-way table offers only those of its
        // current layout, and a two-way table offers neither.
        for (int32_t id :
             {ID_MODIFY_SWAP_PRIVAR_SECVAR, ID_MODIFY_SWAP_PRIVAR_SAM, ID_MODIFY_SWAP_SECVAR_SAM})
            EXPECT_EQ(IsEditorTaskCommandEnabled(id, s), r.bOV2Swaps) << id;
        for (int32_t id :
             {ID_MODIFY_SWAP_PRISAM_SECSAM, ID_MODIFY_SWAP_PRISAM_VAR, ID_MODIFY_SWAP_SECSAM_VAR})
            EXPECT_EQ(IsEditorTaskCommandEnabled(id, s), r.bO2VSwaps) << id;
    }
}

} // namespace
} // namespace test
