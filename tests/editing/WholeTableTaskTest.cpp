// Transpose and Reduce: the commands hand the task the renderer's counts and the ordered sets, the
// table changes shape, dependents hear the new size, and Undo gives back the whole table with its
// names, records and the user's sets.

#include "EditorFixture.h"

#include "appcore/DocLinkHandler.h"
#include "datatable/DataEventLog.h"
#include "editdlgs/ReorgDlgs.h"
#include "editing/EditorCmdRules.h"
#include "editing/EditorDocLinkHandler.h"
#include "editing/FullTransTasks.h"
#include "grid/GridData.h"
#include "grid/GridRenderer.h"
#include "matrix/Matrix.h"
#include "sets/SetTypes.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>

namespace test {
namespace {

// Runs the transpose and reduce commands on a document of 4 variables and 10 samples and checks
// the table, the notifications, the undo entry and the event log around them. WholeTable builds
// that table, connects a listener that counts notices, and takes an Image that can be compared
// before a command and after Undo. Reduce gets its settings from a dialog, so a test installs a
// scripted answer before it runs the command. Refused and cancelled requests must leave the Image
// and the empty task list as they were. The availability rules are tested apart, on a hand-made
// state without a document.
struct SizeListener : CDocLinkHandler {
    int nData = 0;
    int nSize = 0;
    int32_t nCols = 0, nRows = 0;
    void NOTIFY_DataChanged(CDocLinkHandler*) override { ++nData; }
    void NOTIFY_NewSize(CDocLinkHandler*, int32_t c, int32_t r) override
    {
        ++nSize;
        nCols = c;
        nRows = r;
    }
};

/// Everything of the table a whole-table Undo must give back.
struct STableImage {
    // Raw bits of the floats, because a NaN does not equal itself and 0.0f equals -0.0f when
    // compared as floats.
    std::vector<uint32_t> values;
    std::vector<std::string> varNames, samNames;
    std::vector<int32_t> dataTypes;
    std::vector<int32_t> levelCounts;
    std::vector<std::string> userSets; ///< "name:members", hidden ones left out
    bool operator==(const STableImage&) const = default;
};

class WholeTable : public EditorFixture {
public:
    WholeTable()
    {
        doc = NewDoc(4, 10);
        CRawData* t = doc->GetRawData();
        CMatrix* m = t->GetRawDataMatrix();
        // The value tells where a cell belongs: variable 3 of sample 2 holds 203. A lost, swapped
        // or shifted cell shows up as a wrong number.
        for (int32_t i = 1; i <= 10; ++i)
            for (int32_t j = 1; j <= 4; ++j)
                m->SetValue(float(100 * i + j), j, i, m->GetStartPln());
        for (int32_t j = 1; j <= 4; ++j)
            m->GetColNames()[size_t(j - 1)]->SetName(("V" + std::to_string(j)).c_str());
        for (int32_t i = 1; i <= 10; ++i)
            m->GetRowNames()[size_t(i - 1)]->SetName(("S" + std::to_string(i)).c_str());
        // The reduce tests count on these sizes: Odd holds 2 variables, Few holds 3 samples. The
        // two names in dollar signs are looked up again after a transpose, one from each side of
        // the table.
        AddSet(t->GetVarSets(), "Odd", "1,3", SET_ANYVARS);
        AddSet(t->GetSamSets(), "Few", "2,5,9", SET_ANYSAMS);
        AddSet(t->GetSamSets(), "$hidden$", "1-3", SET_ANYSAMS);
        AddSet(t->GetVarSets(), "$cols$", "2", SET_ANYVARS);
        // The refusal test expects IsModified to be false, so the changes made by this setup must
        // not count.
        doc->ClearModified();
        listener.Initialize(DOCID_DATA_VIEWER, &plot);
        listener.ConnectMother(doc->GetDocLinkHandler());
    }
    // The runner set by AnswerReduce captures this object, so it has to be removed before the
    // object is gone.
    ~WholeTable() override { ClearEditDlgRunners(); }

    STableImage Image() const
    {
        STableImage im;
        CRawData* t = doc->GetRawData();
        const CMatrix* m = t->GetRawDataMatrix();
        for (int32_t i = 1; i <= t->GetNumSam(); ++i)
            for (int32_t j = 1; j <= t->GetNumVar(); ++j)
                im.values.push_back(std::bit_cast<uint32_t>(m->GetValue(j, i, m->GetStartPln())));
        for (const auto& n : m->GetColNames())
            im.varNames.push_back(n->GetName());
        for (const auto& n : m->GetRowNames())
            im.samNames.push_back(n->GetName());
        for (const auto& p : t->GetVarPropsList()) {
            im.dataTypes.push_back(p->GetDataType());
            im.levelCounts.push_back(p->GetNumLevels());
        }
        // Variable sets come first, then sample sets, each in list order, so a set restored at
        // another position also makes two images differ.
        for (const CSetList* l : {&t->GetVarSets(), &t->GetSamSets()})
            for (const auto& s : *l)
                if (CEdFullTransTask::IsUserSet(*s) && !s->IsHidden())
                    im.userSets.push_back(s->GetSetName() + ":" + s->GetIntervalString());
        return im;
    }
    // Searches both lists without a filter, so it also finds the hidden sets that Image leaves
    // out.
    bool HasSet(const char* sName) const
    {
        CRawData* t = doc->GetRawData();
        for (const CSetList* l : {&t->GetVarSets(), &t->GetSamSets()})
            for (const auto& s : *l)
                if (s->GetSetName() == sName)
                    return true;
        return false;
    }
    int32_t Events() const { return doc->GetRawData()->GetEventLog().GetNumEvents(); }
    // Null in two cases: no task is stored, or the newest one is not a whole-table task. Tasks
    // count from 0, so the newest of three is task 2.
    CEdFullTransTask* LastTask() const
    {
        CEditorTaskManager* tm = doc->GetTaskManager();
        return tm->GetNumTasks() ? dynamic_cast<CEdFullTransTask*>(tm->GetTask(tm->GetNumTasks() - 1))
                                 : nullptr;
    }
    /// The reduce request answered: direction, factor, the sets by name.
    void AnswerReduce(int32_t nAlong, int32_t nFactor, const char* sSams, const char* sVars)
    {
        // The lambda runs later, when the command asks for the dialog, so the arguments are copied
        // into it. Of the two set names only the pointers are copied; they must stay valid until
        // then, as string literals do.
        SetEditDlgRunner<CReduceDlg>([=, this](CReduceDlg& d) {
            if (!d.OnInitDialog())
                return false;
            seenReduce.nNumVars = d.GetNumVars();
            seenReduce.nNumSams = d.GetNumSams();
            seenReduce.samSetNames.clear();
            for (int i = 0; i < d.SamCombo().GetCount(); ++i)
                seenReduce.samSetNames.push_back(CSetComboModel::EntrySetName(d.SamCombo().GetText(i)));
            d.OnClicked(nAlong == 0 ? IDC_RED_ALONG_VARS : IDC_RED_ALONG_SAMS);
            // Sets are picked by name. A name that no entry carries arrives as -1, which is how a
            // request without a valid set is scripted.
            d.OnSetComboChange(IDC_EDLG_SAMSET_COMBO, EntryOf(d.SamCombo(), sSams));
            d.OnSetComboChange(IDC_EDLG_VARSET_COMBO, EntryOf(d.VarCombo(), sVars));
            d.OnTextChanged(IDC_RED_FACTOR, std::to_string(nFactor));
            return d.OnOK(true);
        });
    }
    static int EntryOf(const CSetComboModel& c, const std::string& sName)
    {
        for (int i = 0; i < c.GetCount(); ++i)
            if (CSetComboModel::EntrySetName(c.GetText(i)) == sName)
                return i;
        return -1;
    }
    /// What the reduce dialog offered.
    struct SSeenReduce {
        int32_t nNumVars = 0, nNumSams = 0;
        std::vector<std::string> samSetNames;
    };

    CStdEditorDoc* doc = nullptr;
    // Declared before listener, which is given its address: members are destroyed in reverse
    // order, so the listener goes first.
    CCoreDoc plot;
    SizeListener listener;
    SSeenReduce seenReduce;
};

struct SShapeCase {
    const char* what;
    std::function<void(WholeTable&)> answer; ///< scripts the dialog
    int32_t nId;
    int32_t nColsAfter, nRowsAfter;
    const char* sUndoName;
    uint32_t nBits;
};

class ShapeCommands : public WholeTable, public testing::WithParamInterface<SShapeCase> {};

// Each case starts from 4 columns and 10 rows. Transpose swaps the two; a factor of 2 leaves 4 / 2
// = 2 variables; a factor of 5 leaves 10 / 5 = 2 samples, with the other count unchanged.
const SShapeCase kShapeCases[] = {
    {"transpose", [](WholeTable&) {}, ID_MODIFY_TRANSFORM_TRANSPOSE, 10, 4, "Transpose", 0x0021},
    {"reduce variables by 2", [](WholeTable& f) { f.AnswerReduce(0, 2, "All Samples", "All Variables"); },
     ID_MODIFY_TRANSFORM_REDUCE, 2, 10, "Reduce Variables", 0x0023},
    {"reduce samples by 5", [](WholeTable& f) { f.AnswerReduce(1, 5, "All Samples", "All Variables"); },
     ID_MODIFY_TRANSFORM_REDUCE, 4, 2, "Reduce Samples", 0x0023},
};

TEST_P(ShapeCommands, ChangeTheShapeTellTheSizeAndUndoTheWholeTable)
{
    const SShapeCase& c = GetParam();
    c.answer(*this);
    const STableImage before = Image();
    ASSERT_TRUE(doc->OnEditorTaskCommand(c.nId));
    // boxes[0] is read only when the assertion fails, and then there is at least one box.
    ASSERT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
    EXPECT_EQ(doc->GetRawData()->GetNumVar(), c.nColsAfter);
    EXPECT_EQ(doc->GetRawData()->GetNumSam(), c.nRowsAfter);
    EXPECT_EQ(doc->GetGridData()->GetNumCols(), c.nColsAfter);
    // The task was made with the counts before, the dependents told the counts after.
    ASSERT_NE(LastTask(), nullptr);
    EXPECT_EQ(LastTask()->GetOriginalNumCols(), 4);
    EXPECT_EQ(LastTask()->GetOriginalNumRows(), 10);
    EXPECT_EQ(listener.nSize, 1);
    EXPECT_EQ(listener.nData, 0);
    EXPECT_EQ(listener.nCols, c.nColsAfter);
    EXPECT_EQ(listener.nRows, c.nRowsAfter);
    EXPECT_EQ(doc->GetGridData()->GetModified() & 0x00FF, c.nBits);
    EXPECT_EQ(doc->GetTaskManager()->GetUndoName(), c.sUndoName);
    EXPECT_EQ(UndoMenuText(EditorCmdState(*doc)), std::string("&Undo ") + c.sUndoName + "\tCtrl+Z");
    EXPECT_EQ(Events(), 1);

    doc->OnModifyUndo();
    const STableImage after = Image();
    // The parts are compared one by one first, so that a failure names the part. The full
    // comparison after them adds the data types and level counts.
    EXPECT_EQ(after.values, before.values);
    EXPECT_EQ(after.varNames, before.varNames);
    EXPECT_EQ(after.samNames, before.samNames);
    EXPECT_EQ(after.userSets, before.userSets);
    EXPECT_EQ(after, before);
    EXPECT_EQ(Events(), 0);
    EXPECT_EQ(doc->GetGridData()->GetNumCols(), 4);
    EXPECT_EQ(listener.nCols, 4);
    EXPECT_EQ(listener.nRows, 10);

    doc->OnModifyRedo();
    EXPECT_EQ(doc->GetRawData()->GetNumVar(), c.nColsAfter);
    EXPECT_EQ(doc->GetRawData()->GetNumSam(), c.nRowsAfter);
    EXPECT_EQ(Events(), 1);
    // Checked last, so it covers the command, Undo and Redo together.
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

INSTANTIATE_TEST_SUITE_P(All, ShapeCommands, testing::ValuesIn(kShapeCases),
                         [](const testing::TestParamInfo<SShapeCase>& i) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // the name uses the index and not the text in what, which contains
                             // blanks.
                             return "case" + std::to_string(i.index);
                         });

TEST_F(WholeTable, TransposeSplitsCategoryVariablesFirstAndUndoBringsThemBack)
{
    // Variable 2 becomes a category with three levels. One indicator per level takes its place, so
    // 4 - 1 + 3 = 6 variables are transposed.
    CVarProps* cat = doc->GetGridData()->GetColProps(2);
    cat->SetDataType(DT_CATEGORY);
    cat->SetVarLevelType(VL_N_LEVEL);
    for (const char* l : {"low", "mid", "high"})
        cat->AddCatLevel(l);
    CMatrix* m = doc->GetRawData()->GetRawDataMatrix();
    // i % 3 puts all three levels to use: samples 3, 6 and 9 get 0, samples 1, 4, 7 and 10 get 1,
    // the others get 2.
    for (int32_t i = 1; i <= 10; ++i)
        m->SetValue(float(i % 3), 2, i, m->GetStartPln());
    const STableImage before = Image();

    doc->OnModifyTransformTranspose();
    ASSERT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
    // Three indicators in place of the category variable, then transposed: 10 columns, 6 rows.
    EXPECT_EQ(doc->GetRawData()->GetNumVar(), 10);
    EXPECT_EQ(doc->GetRawData()->GetNumSam(), 6);
    for (const auto& p : doc->GetRawData()->GetVarPropsList())
        EXPECT_NE(p->GetDataType(), DT_CATEGORY);
    EXPECT_EQ(listener.nCols, 10);
    EXPECT_EQ(listener.nRows, 6);
    // The hidden sets went before the copy; the user's sets changed sides with the vectors.
    EXPECT_FALSE(HasSet("$hidden$"));
    EXPECT_FALSE(HasSet("$cols$"));

    doc->OnModifyUndo();
    const STableImage undone = Image();
    EXPECT_EQ(undone.values, before.values);
    EXPECT_EQ(undone.varNames, before.varNames);
    EXPECT_EQ(undone.samNames, before.samNames);
    EXPECT_EQ(undone.dataTypes, before.dataTypes);
    EXPECT_EQ(undone.levelCounts, before.levelCounts);
    EXPECT_EQ(doc->GetRawData()->GetXVarProps(2)->GetDataType(), DT_CATEGORY);
    EXPECT_EQ(doc->GetRawData()->GetXVarProps(2)->GetNumLevels(), 3);
    // Hidden sets stay gone after Undo; the others are as they were.
    EXPECT_FALSE(HasSet("$hidden$"));
    EXPECT_FALSE(HasSet("$cols$"));
    EXPECT_EQ(undone.userSets, before.userSets);
    // The predefined sets follow the table's size again.
    ASSERT_NE(doc->GetRawData()->FindSamSetByType(SET_ALLSAMS), nullptr);
    EXPECT_EQ(doc->GetRawData()->FindSamSetByType(SET_ALLSAMS)->GetSize(), 10);
}

TEST_F(WholeTable, ReduceHandsTheTaskTheSampleSetInTheRenderersRowOrder)
{
    // Screen row n shows data row 11 - n.
    CGridRenderer* r = doc->GetCoreRenderer();
    ASSERT_TRUE(r->SetRowMap({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    AnswerReduce(0, 2, "Few", "All Variables");
    doc->OnModifyTransformReduce();
    ASSERT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
    auto* task = dynamic_cast<CTransRedVarsTask*>(LastTask());
    ASSERT_NE(task, nullptr);
    // Few names data rows 2, 5 and 9. They stand on screen rows 11 - 2 = 9, 11 - 5 = 6 and 11 - 9
    // = 2, so in ascending order the task gets 2,6,9.
    EXPECT_EQ(task->GetSamSet().GetIntervalString(), "2,6,9");
    EXPECT_EQ(task->GetFactor(), 2);
    // The document's own set is untouched.
    EXPECT_EQ(doc->GetSamSet("Few")->GetIntervalString(), "2,5,9");
    // The request offered the table's sizes and sets, hidden ones not.
    EXPECT_EQ(seenReduce.nNumVars, 4);
    EXPECT_EQ(seenReduce.nNumSams, 10);
    EXPECT_NE(std::find(seenReduce.samSetNames.begin(), seenReduce.samSetNames.end(), "Few"),
              seenReduce.samSetNames.end());
    EXPECT_EQ(std::find(seenReduce.samSetNames.begin(), seenReduce.samSetNames.end(), "$hidden$"),
              seenReduce.samSetNames.end());
}

TEST_F(WholeTable, ReduceRefusalsAndCancelChangeNothing)
{
    struct SRefusal {
        int32_t nAlong, nFactor;
        const char *sSams, *sVars;
        const char* sText; ///< "" for Cancel
    };
    // Odd offers 2 variables against a factor of 3, and Few offers 3 samples against a factor of
    // 4, so both are too small.
    const SRefusal cases[] = {
        {0, 2, "", "All Variables", "Please select or define a sample set"},
        {0, 2, "All Samples", "nothing", "Please select or define a variable set"},
        {0, 3, "All Samples", "Odd",
         "Your variable set is too small. It must contain more variables than the "
         "reduction factor"},
        {1, 4, "Few", "All Variables",
         "Your sample set is too small. It must contain more samples than the "
         "reduction factor"},
        {0, 0, "All Samples", "All Variables", ""},
    };
    const STableImage before = Image();
    for (const SRefusal& c : cases) {
        SCOPED_TRACE(c.sText);
        hooks.boxes.clear();
        // Each pass installs its own runner. The Cancel case returns false without touching the
        // dialog, so its factor of 0 and its set names are not used.
        if (*c.sText)
            AnswerReduce(c.nAlong, c.nFactor, c.sSams, c.sVars);
        else
            SetEditDlgRunner<CReduceDlg>([](CReduceDlg&) { return false; });
        doc->OnModifyTransformReduce();
        if (*c.sText) {
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text, c.sText);
        } else {
            EXPECT_TRUE(hooks.boxes.empty());
        }
        // The image was taken once before the loop, so damage done by one case would also show in
        // those after it.
        EXPECT_EQ(Image(), before);
        EXPECT_EQ(doc->GetTaskManager()->GetNumTasks(), 0);
        // Neither counter can go below zero, so a sum of 0 means that no notice of either kind was
        // sent.
        EXPECT_EQ(listener.nSize + listener.nData, 0);
        EXPECT_FALSE(doc->IsModified());
    }
}

TEST_F(WholeTable, CountsThatDifferFromTheTableAreRefusedBeforeAnythingIsCopied)
{
    const STableImage before = Image();
    // A renderer that counts one column too few: the copy would miss a column.
    EXPECT_FALSE(doc->SubmitTask(std::make_unique<CTransTransposeTask>(3, 10), "Unable to transpose"));
    ASSERT_FALSE(hooks.internalErrors.empty());
    // The text in the error tells which check refused the task. Without it, a failure for some
    // other reason would pass as the expected one.
    EXPECT_NE(hooks.internalErrors[0].find("CEdFullTransTask::PrepUndoData-4"), std::string::npos);
    EXPECT_EQ(Image(), before);
    EXPECT_EQ(doc->GetTaskManager()->GetNumTasks(), 0);
    EXPECT_EQ(Events(), 0);
}

TEST(ShapeRules, AvailabilityOfReduceAndTranspose)
{
    struct SRule {
        const char* what;
        std::function<void(SEditorCmdState&)> set;
        bool bReduce, bTranspose;
    };
    // Each rule changes one field of the state, so a wrong result points to that field. The last
    // one clears a single bit: 0xFFFF & ~0x0020 gives 0xFFDF.
    const SRule rules[] = {
        {"two-way table", [](SEditorCmdState&) {}, true, true},
        {"designed", [](SEditorCmdState& s) { s.nFileTypeCode = 1003; }, true, false},
        {"three-way", [](SEditorCmdState& s) { s.bThreeWay = true; }, false, false},
        {"code 1070", [](SEditorCmdState& s) { s.nFileTypeCode = 1070; }, false, false},
        {"locked", [](SEditorCmdState& s) { s.bUnlocked = false; }, false, false},
        {"no view", [](SEditorCmdState& s) { s.bView = false; }, false, false},
        {"no structure", [](SEditorCmdState& s) { s.nAllowed = 0xFFFF & ~0x0020u; }, false, false},
    };
    for (const SRule& r : rules) {
        SCOPED_TRACE(r.what);
        SEditorCmdState s;
        // Set before the rule is applied, because the "no view" rule has to be able to turn it off
        // again.
        s.bView = true;
        r.set(s);
        EXPECT_EQ(IsEditorTaskCommandEnabled(ID_MODIFY_TRANSFORM_REDUCE, s), r.bReduce);
        EXPECT_EQ(IsEditorTaskCommandEnabled(ID_MODIFY_TRANSFORM_TRANSPOSE, s), r.bTranspose);
    }
}

} // namespace
} // namespace test
