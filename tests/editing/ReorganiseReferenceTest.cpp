// The reorganising and reshaping tasks against tables worked out independently
// (tests/reference/editing_reorganise.py): reduce, sort, shift, reverse and transpose move every
// value, name, record and user set to its place, Undo gives back the table bit for bit and Redo
// the changed one again.

#include "EditorFixture.h"

#include "base/MissingValue.h"
#include "datatable/DataEventLog.h"
#include "datatable/Raw3DData.h"
#include "editing/EditTasks.h"
#include "editing/EditorCmdRules.h"
#include "editing/FullTransTasks.h"
#include "editing/ReorgTasks.h"
#include "grid/GridData.h"
#include "matrix/Matrix.h"
#include "sets/SetTypes.h"
#include "store/UserDefs.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <utility>

namespace test {
namespace {

// Short name for the missing value. The three-way fixture puts it into row 3, column 2, so that
// moving and undoing are checked on a missing cell as well.
constexpr float M = fMissing;

/// A table as the reference writes it: values row by row, names, one record field per vector,
/// category flags and the user sets ("V:name=members", "S:name=members").
struct SRefTable {
    const char* what;
    int32_t nSams, nVars;
    // Sample i, variable j (both from 1) stands at (i - 1) * nVars + j - 1: with 5 variables,
    // sample 2, variable 3 is at index 7.
    std::vector<float> values;
    std::vector<std::string> varNames, samNames;
    // A negative number of decimals stands for the user's default, which ImageOf fills in.
    std::vector<int32_t> varDecimals, samSegments;
    std::vector<bool> categories;
    std::vector<std::string> sets;
};

// The included text supplies the initialisers of this array. Ref finds them by their first field,
// so an entry named "original" and one for each operation name used below must be among them.
const SRefTable kRef[] = {
#include "ReorganiseReference.inc"
};

// Linear search by name. The result refers into the static table, so callers may keep the
// reference.
const SRefTable& Ref(const std::string& sWhat)
{
    for (const SRefTable& r : kRef)
        if (sWhat == r.what)
            return r;
    ADD_FAILURE() << "no reference " << sWhat;
    // ADD_FAILURE marks the test as failed but does not stop it, and a reference has to be
    // returned; the first entry serves so that the caller can run on.
    return kRef[0];
}

/// Everything of a table that must follow its data, values as bits.
struct SImage {
    int32_t nSams = 0, nVars = 0;
    // Bits rather than floats, because float comparison would accept 0.0f for -0.0f and would
    // never find a NaN equal to itself. As bits those two zeros are 0x00000000 and 0x80000000.
    std::vector<uint32_t> values;
    std::vector<std::string> varNames, samNames;
    std::vector<int32_t> varDecimals, samSegments;
    std::vector<bool> categories;
    std::vector<std::string> sets;
    // Compares all members, so a field added here takes part at once. Both ImageOf and
    // ReorganiseReference::Image must then fill it.
    bool operator==(const SImage&) const = default;
};

SImage ImageOf(const SRefTable& r, int32_t nDefaultDecimals)
{
    // Positional initialisation: the order has to follow the fields of SImage. The values start
    // empty and are added below as bits.
    SImage im{r.nSams,       r.nVars,       {},           r.varNames, r.samNames,
              r.varDecimals, r.samSegments, r.categories, r.sets};
    for (float f : r.values)
        im.values.push_back(std::bit_cast<uint32_t>(f));
    // With a default of 3, decimals of {-1, 2} become {3, 2}. Only the copy in the image changes,
    // not the reference table.
    for (int32_t& d : im.varDecimals)
        if (d < 0)
            d = nDefaultDecimals;
    return im;
}

/// Every set of a table, predefined ones too, as "name=members".
std::vector<std::string> AllSets(const CRawData& t)
{
    // Variable sets come first, then sample sets, each in list order. The order is part of what is
    // compared, so a set that returns to another position shows up as a difference.
    std::vector<std::string> v;
    for (const CSetList* l : {&t.GetVarSets(), &t.GetSamSets()})
        for (const auto& s : *l)
            v.push_back(s->GetSetName() + "=" + s->GetIntervalString());
    return v;
}

/// The default sample, X and Y sets by name.
std::vector<std::string> Defaults(const CRawData& t)
{
    // Default sets are held as positions from 1. A position outside the list gives its number as
    // text, for example "0", so it can still be compared and reported without reading past the
    // list.
    const auto at = [](const CSetList& l, int32_t n) {
        return n >= 1 && size_t(n) <= l.size() ? l[size_t(n - 1)]->GetSetName() : std::to_string(n);
    };
    return {at(t.GetSamSets(), t.GetDefSamSet()), at(t.GetVarSets(), t.GetDefXVarSet()),
            at(t.GetVarSets(), t.GetDefYVarSet())};
}

class ReorganiseReference : public EditorFixture {
public:
    ReorganiseReference()
    {
        const SRefTable& o = Ref("original");
        // NewDoc takes the variables first, then the samples, the opposite of the field order in
        // SRefTable.
        doc = NewDoc(o.nVars, o.nSams);
        CRawData* t = doc->GetRawData();
        CMatrix* m = t->GetRawDataMatrix();
        // The reference runs row by row, while SetValue takes the column before the row.
        for (int32_t i = 1; i <= o.nSams; ++i)
            for (int32_t j = 1; j <= o.nVars; ++j)
                m->SetValue(o.values[size_t((i - 1) * o.nVars + j - 1)], j, i, m->GetStartPln());
        for (int32_t j = 1; j <= o.nVars; ++j) {
            m->GetColNames()[size_t(j - 1)]->SetName(o.varNames[size_t(j - 1)]);
            CVarProps* p = doc->GetGridData()->GetColProps(j);
            p->SetFormatPrecision(o.varDecimals[size_t(j - 1)]);
            if (o.categories[size_t(j - 1)]) {
                p->SetDataType(DT_CATEGORY);
                p->SetVarLevelType(VL_N_LEVEL);
                p->AddCatLevel("lo");
                p->AddCatLevel("hi");
            }
        }
        for (int32_t i = 1; i <= o.nSams; ++i) {
            m->GetRowNames()[size_t(i - 1)]->SetName(o.samNames[size_t(i - 1)]);
            t->GetSamPropsList()[size_t(i - 1)]->SetCrossValSegment(o.samSegments[size_t(i - 1)]);
        }
        AddSet(t->GetVarSets(), "Mid", "2-3", SET_ANYVARS);
        AddSet(t->GetSamSets(), "Odd", "1,3,5,7", SET_ANYSAMS);
        AddSet(t->GetSamSets(), "Pair", "2-3", SET_ANYSAMS);
        // Positions count from 1 and include the predefined sets, so the user sets must be added
        // first and in this order: 3 is then "Pair" after "Odd", and 2 is "Mid". The default Y set
        // is left alone.
        t->SetDefSamSet(3);
        t->SetDefXVarSet(2);
        doc->ClearModified();
        // The default that ImageOf puts in place of negative decimals; 0 if there are no user
        // definitions.
        nDecimals = core->GetCurUserDefs() ? core->GetCurUserDefs()->GetEdDecimals() : 0;
    }
    // Reads the live table into the same form as ImageOf gives for a reference, so that the two
    // compare directly. Everything is copied, so an image stays as it was when the table changes
    // later.
    SImage Image() const
    {
        SImage im;
        CRawData* t = doc->GetRawData();
        const CMatrix* m = t->GetRawDataMatrix();
        im.nSams = t->GetNumSam();
        im.nVars = t->GetNumVar();
        // Row by row, the same order as in SRefTable::values.
        for (int32_t i = 1; i <= im.nSams; ++i)
            for (int32_t j = 1; j <= im.nVars; ++j)
                im.values.push_back(std::bit_cast<uint32_t>(m->GetValue(j, i, m->GetStartPln())));
        for (const auto& n : m->GetColNames())
            im.varNames.push_back(n->GetName());
        for (const auto& n : m->GetRowNames())
            im.samNames.push_back(n->GetName());
        for (const auto& p : t->GetVarPropsList()) {
            im.varDecimals.push_back(p->GetFormatPrecision());
            im.categories.push_back(p->IsCategoryVar());
        }
        for (const auto& p : t->GetSamPropsList())
            im.samSegments.push_back(p->GetCrossValSegment());
        // The reference lists only user sets, so predefined ones are left out here; AllSets covers
        // those. The prefix keeps a variable set apart from a sample set of the same name and
        // members.
        for (const auto& s : t->GetVarSets())
            if (CEdFullTransTask::IsUserSet(*s))
                im.sets.push_back("V:" + s->GetSetName() + "=" + s->GetIntervalString());
        for (const auto& s : t->GetSamSets())
            if (CEdFullTransTask::IsUserSet(*s))
                im.sets.push_back("S:" + s->GetSetName() + "=" + s->GetIntervalString());
        return im;
    }
    // Cols and Rows ask the table as it is now. A task that takes the dimensions must therefore be
    // built before it changes them, as the helpers below do.
    int32_t Cols() const { return doc->GetRawData()->GetNumVar(); }
    int32_t Rows() const { return doc->GetRawData()->GetNumSam(); }
    bool Submit(std::unique_ptr<CEditorTask> p) { return doc->SubmitTask(std::move(p), "Unable to test"); }
    // The new sample order is worked out here from the current table and handed to the task,
    // together with the kind, direction and keys of the sort. Keys 3, 3 sort on column 3 alone; 3,
    // 4 bring in column 4 too.
    bool SortValues(const char* sSams, int32_t k1, int32_t k2, bool bAsc)
    {
        const CSet s(sSams);
        return Submit(std::make_unique<CTransSortSamsTask>(
            s, doc->GetRawData()->SortSamplesByValues(s, k1, k2, bAsc), SORT_ON_VALUES, bAsc, k1, k2));
    }
    bool SortNames(bool bAsc)
    {
        const CSet s(1, Rows());
        // A sort on names has no key columns; the two 1s only fill the places of k1 and k2.
        return Submit(std::make_unique<CTransSortSamsTask>(s, doc->GetRawData()->SortSamplesByNames(s, bAsc),
                                                           SORT_ON_NAMES, bAsc, 1, 1));
    }
    // bVars chooses whether variables or samples are reduced, by the factor f. Either way the
    // variable set goes before the sample set, and both sets count in the table before the
    // reduction.
    bool Reduce(bool bVars, const char* sVars, const char* sSams, int32_t f)
    {
        if (bVars)
            return Submit(std::make_unique<CTransRedVarsTask>(Cols(), Rows(), CSet(sVars), CSet(sSams), f));
        return Submit(std::make_unique<CTransRedSamsTask>(Cols(), Rows(), CSet(sVars), CSet(sSams), f));
    }
    bool Shift(const char* sVars, int32_t nUnits, bool bUp)
    {
        // This local hides the fixture's member of the same name, the one documents are created
        // from.
        CSamProps tmpl;
        tmpl.Initialize();
        // The task takes the direction as a number: 0 is up, 1 is down.
        return Submit(
            std::make_unique<CTransShiftVarsTask>(Cols(), Rows(), CSet(sVars), tmpl, nUnits, bUp ? 0 : 1));
    }
    // Entries in the table's event log. An operation must add one, Undo must take it away and Redo
    // must bring it back.
    int32_t Events() const { return doc->GetRawData()->GetEventLog().GetNumEvents(); }

    // The table that all helpers work on. The three-way fixture and the deletion test point it at
    // another document, after which Image, Submit and the rest follow.
    CStdEditorDoc* doc = nullptr;
    int32_t nDecimals = 0;
};

using RunStep = std::function<bool(ReorganiseReference&)>;

TEST_F(ReorganiseReference, EachOperationGivesTheReferenceTableAndUndoRedoStepExactly)
{
    // The text is both the failure trace and the key into the reference, so renaming a run means
    // renaming its reference entry too. Reductions, sorts and shifts submit a task directly;
    // reversing and transposing go through the menu command.
    const std::vector<std::pair<std::string, RunStep>> runs = {
        {"reduce variables 1-4 by 2", [](auto& f) { return f.Reduce(true, "1-4", "1-7", 2); }},
        {"reduce variables 1-4 by 3", [](auto& f) { return f.Reduce(true, "1-4", "1-7", 3); }},
        {"reduce variables 2-5 by 3 over samples 2-6",
         [](auto& f) { return f.Reduce(true, "2-5", "2-6", 3); }},
        {"reduce samples by 2", [](auto& f) { return f.Reduce(false, "1-4", "1-7", 2); }},
        {"reduce samples by 3", [](auto& f) { return f.Reduce(false, "1-4", "1-7", 3); }},
        {"reduce samples 2-7 by 4 over variables 2-3",
         [](auto& f) { return f.Reduce(false, "2-3", "2-7", 4); }},
        {"sort on Key ascending", [](auto& f) { return f.SortValues("1-7", 3, 3, true); }},
        {"sort on Key descending", [](auto& f) { return f.SortValues("1-7", 3, 3, false); }},
        {"sort on Key then V4 descending", [](auto& f) { return f.SortValues("1-7", 3, 4, false); }},
        {"sort samples 2-6 on V2 ascending", [](auto& f) { return f.SortValues("2-6", 2, 2, true); }},
        {"sort one sample", [](auto& f) { return f.SortValues("4", 1, 1, true); }},
        {"sort on names ascending", [](auto& f) { return f.SortNames(true); }},
        {"sort on names descending", [](auto& f) { return f.SortNames(false); }},
        {"shift Mid up by 2", [](auto& f) { return f.Shift("2-3", 2, true); }},
        {"shift Mid down by 3", [](auto& f) { return f.Shift("2-3", 3, false); }},
        {"shift V4-Grade up by 9", [](auto& f) { return f.Shift("4-5", 9, true); }},
        {"reverse samples", [](auto& f) { return f.doc->OnEditorTaskCommand(ID_MODIFY_REVERSESAMPLEORDER); }},
        {"reverse variables",
         [](auto& f) { return f.doc->OnEditorTaskCommand(ID_MODIFY_REVERSEVARIABLEORDER); }},
        {"transpose", [](auto& f) { return f.doc->OnEditorTaskCommand(ID_MODIFY_TRANSFORM_TRANSPOSE); }},
    };
    const SImage original = Image();
    // Makes sure the fixture built the reference's starting table, so that a later difference
    // comes from the operation and not from the setup.
    ASSERT_EQ(original, ImageOf(Ref("original"), nDecimals));
    const std::vector<std::string> originalSets = AllSets(*doc->GetRawData());
    const std::vector<std::string> originalDefaults = Defaults(*doc->GetRawData());
    ASSERT_EQ(originalDefaults, (std::vector<std::string>{"Pair", "Mid", "All Variables"}));
    for (const auto& [what, run] : runs) {
        SCOPED_TRACE(what);
        const SImage want = ImageOf(Ref(what), nDecimals);
        // Fatal, since the runs share one document: each has to start from the original table that
        // the run before it restored.
        ASSERT_TRUE(run(*this));
        // The streamed text is evaluated only when the check fails, so boxes[0] is not read while
        // the list is empty.
        EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
        const SImage done = Image();
        // The fields are compared one by one first, so that a failure names the part that went
        // wrong. The comparison of whole images after them adds the dimensions.
        EXPECT_EQ(done.values, want.values);
        EXPECT_EQ(done.varNames, want.varNames);
        EXPECT_EQ(done.samNames, want.samNames);
        EXPECT_EQ(done.sets, want.sets);
        EXPECT_EQ(done.varDecimals, want.varDecimals);
        EXPECT_EQ(done.samSegments, want.samSegments);
        EXPECT_EQ(done.categories, want.categories);
        EXPECT_EQ(done, want);
        EXPECT_EQ(Events(), 1);
        // The reference holds neither predefined nor default sets, so their state after the
        // operation is noted here and Redo is measured against it.
        const std::vector<std::string> doneSets = AllSets(*doc->GetRawData());
        const std::vector<std::string> doneDefaults = Defaults(*doc->GetRawData());
        doc->OnModifyUndo();
        EXPECT_EQ(Image(), original);
        // Regression: a whole-table Undo put the predefined sets after the user's and left the
        // default sets' positions as they were, so the defaults named other sets.
        EXPECT_EQ(AllSets(*doc->GetRawData()), originalSets);
        EXPECT_EQ(Defaults(*doc->GetRawData()), originalDefaults);
        EXPECT_EQ(Events(), 0);
        doc->OnModifyRedo();
        EXPECT_EQ(Image(), want);
        EXPECT_EQ(AllSets(*doc->GetRawData()), doneSets);
        EXPECT_EQ(Defaults(*doc->GetRawData()), doneDefaults);
        EXPECT_EQ(Events(), 1);
        doc->OnModifyUndo();
        // Fatal, because the next run would otherwise start from a changed table.
        ASSERT_EQ(Image(), original);
        doc->DeleteUndoHistory();
        EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
        // Cleared so that a message from this operation is not counted against the next one.
        hooks.internalErrors.clear();
        hooks.boxes.clear();
    }
}

/// A three-way table (3 primary by 2 secondary variables, 4 samples, OV2): the sample order
/// commands move whole rows, and every reorganising step of it undoes and redoes bit for bit.
class ThreeWayReorganise : public ReorganiseReference {
public:
    ThreeWayReorganise()
    {
        // The base constructor has already built its two-way table. From here on doc means this
        // new document, whose grid is created before it is opened.
        auto* d = static_cast<CStdEditorDoc*>(tmpl.CreateDocument());
        // 3 primary by 2 secondary variables give 6 columns; the 4 samples have no secondary
        // level.
        d->Create3DGridData(3, 2, 4, 0, false);
        doc = static_cast<CStdEditorDoc*>(tmpl.OpenDocumentFile(d, "", nullptr, true));
        CRawData* t = doc->GetRawData();
        CMatrix* m = t->GetRawDataMatrix();
        for (int32_t i = 1; i <= 4; ++i) {
            // Every cell starts with its own value, for example 0.1 * 23 in row 2, column 3, so a
            // misplaced one is noticed. Tenths have no exact binary form, which makes the
            // comparison of bits a real one.
            for (int32_t j = 1; j <= 6; ++j)
                m->SetValue(j == 2 && i == 3 ? M : 0.1f * float(10 * i + j), j, i, m->GetStartPln());
            // Overwrites the values just set in column 5, the key of the sort.
            m->SetValue(float(i % 3), 5, i, m->GetStartPln()); // 1 2 0 1: a tie
            m->GetRowNames()[size_t(i - 1)]->SetName("R" + std::to_string(i));
            t->GetSamPropsList()[size_t(i - 1)]->SetCrossValSegment(10 * i);
        }
        for (int32_t j = 1; j <= 6; ++j) {
            m->GetColNames()[size_t(j - 1)]->SetName("C" + std::to_string(j));
            // A different precision in each column, as with the segments per row, shows whether
            // properties travel with their data.
            t->GetVarPropsList()[size_t(j - 1)]->SetFormatPrecision(j);
        }
        AddSet(t->GetSamSets(), "Ends", "1,4", SET_ANYSAMS);
        doc->ClearModified();
    }
    std::vector<int32_t> Modes() const
    {
        // A table that is not three-way gives an empty list, which the test tells from the five
        // numbers it expects: the layout and the four mode counts.
        auto* t3 = dynamic_cast<const CRaw3DData*>(doc->GetRawData());
        if (!t3)
            return {};
        return {t3->GetDataLayout(), t3->GetNumPriVars(), t3->GetNumSecVars(), t3->GetNumPriSams(),
                t3->GetNumSecSams()};
    }
    /// The original image with its rows in the given order (numbers from 1).
    SImage RowsInOrder(const SImage& im, const std::vector<int32_t>& order) const
    {
        // Names and properties of the variables stay, as only rows move. The sets are copied
        // unchanged too, so the caller has to correct them if their members move.
        SImage out = im;
        for (size_t k = 0; k < order.size(); ++k) {
            // order[k] is the old number of the row that ends up at position k + 1. For {2, 1, 4,
            // 3}, k = 0 gives src = 1, and values 6 to 11 go to 0 to 5.
            const size_t src = size_t(order[k] - 1);
            for (int32_t j = 0; j < im.nVars; ++j)
                out.values[k * size_t(im.nVars) + size_t(j)] = im.values[src * size_t(im.nVars) + size_t(j)];
            out.samNames[k] = im.samNames[src];
            out.samSegments[k] = im.samSegments[src];
        }
        return out;
    }
};

TEST_F(ThreeWayReorganise, SampleOrderMovesWholeRowsAndEveryStepUndoesAndRedoesExactly)
{
    const SImage original = Image();
    const std::vector<int32_t> modes = Modes();
    const std::vector<std::string> allSets = AllSets(*doc->GetRawData());
    ASSERT_EQ(modes.size(), 5u);
    SImage reversed = RowsInOrder(original, {4, 3, 2, 1});
    // Rows 1 and 4 tie and stay in their old order, 1 before 4, although the sort is descending.
    SImage sorted = RowsInOrder(original, {2, 1, 4, 3}); // column 5 descending: 2, 1, 1, 0
    // "Ends" held rows 1 and 4. In the new order old row 1 stands second and old row 4 third,
    // hence 2-3.
    sorted.sets = {"S:Ends=2-3"};
    // Reversing four rows swaps 1 and 4, so the members "1,4" read the same afterwards.
    reversed.sets = original.sets;
    struct SCase {
        const char* what;
        RunStep run;
        const SImage* pWant; ///< null: only Undo and Redo are checked
    };
    const SCase cases[] = {
        {"reverse samples", [](auto& f) { return f.doc->OnEditorTaskCommand(ID_MODIFY_REVERSESAMPLEORDER); },
         &reversed},
        {"sort on column 5 descending", [](auto& f) { return f.SortValues("1-4", 5, 5, false); }, &sorted},
        {"swap layout", [](auto& f) { return f.doc->OnEditorTaskCommand(ID_MODIFY_SWAP3DLAYOUT); }, nullptr},
        {"primary and secondary variables",
         [](auto& f) { return f.doc->OnEditorTaskCommand(ID_MODIFY_SWAP_PRIVAR_SECVAR); }, nullptr},
        {"primary variables and samples",
         [](auto& f) { return f.doc->OnEditorTaskCommand(ID_MODIFY_SWAP_PRIVAR_SAM); }, nullptr},
        {"secondary variables and samples",
         [](auto& f) { return f.doc->OnEditorTaskCommand(ID_MODIFY_SWAP_SECVAR_SAM); }, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.run(*this));
        EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
        // The undo history is emptied after each case, so the one task here is this command's, and
        // a single Undo must restore everything.
        ASSERT_EQ(doc->GetTaskManager()->GetNumTasks(), 1);
        const SImage done = Image();
        const std::vector<int32_t> doneModes = Modes();
        const std::vector<std::string> doneSets = AllSets(*doc->GetRawData());
        // The mode swaps have no expected table; for them the state after the command is itself
        // the measure for Redo.
        if (c.pWant) {
            EXPECT_EQ(done.values, c.pWant->values);
            EXPECT_EQ(done, *c.pWant);
        }
        doc->OnModifyUndo();
        EXPECT_EQ(Image().values, original.values);
        EXPECT_EQ(Image(), original);
        EXPECT_EQ(Modes(), modes);
        EXPECT_EQ(AllSets(*doc->GetRawData()), allSets);
        doc->OnModifyRedo();
        EXPECT_EQ(Image(), done);
        EXPECT_EQ(Modes(), doneModes);
        EXPECT_EQ(AllSets(*doc->GetRawData()), doneSets);
        doc->OnModifyUndo();
        ASSERT_EQ(Image(), original);
        doc->DeleteUndoHistory();
        EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    }
}

TEST_F(ReorganiseReference, UndoingAThreeWayDeletionGivesTheModeSetsTheirFullCountsAgain)
{
    // Regression: the sets of all primary or secondary vectors kept the counts after the
    // deletion, so an analysis on "All Primary Variables" missed the restored ones.
    struct SCase {
        const char* what;
        // Just one of the two is non-zero in each case: 2 secondary variables give 6 columns by 4
        // rows, 2 secondary samples give 3 columns by 8 rows.
        int32_t nSecVars, nSecSams;
        // The task is made by a function because it needs the dimensions of a document that does
        // not exist until the case runs.
        std::function<std::unique_ptr<CEditorTask>(int32_t, int32_t)> task;
    };
    const SCase cases[] = {
        {"primary variable 2", 2, 0,
         [](int32_t c, int32_t r) { return std::make_unique<CTrans3DDeletePriVarsTask>(c, r, CSet("2")); }},
        {"secondary variable 1", 2, 0,
         [](int32_t c, int32_t r) { return std::make_unique<CTrans3DDeleteSecVarsTask>(c, r, CSet("1")); }},
        {"primary samples 2-3", 0, 2,
         [](int32_t c, int32_t r) { return std::make_unique<CTrans3DDeletePriSamsTask>(c, r, CSet("2-3")); }},
        {"secondary sample 2", 0, 2,
         [](int32_t c, int32_t r) { return std::make_unique<CTrans3DDeleteSecSamsTask>(c, r, CSet("2")); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own document, so nothing has to be undone at the end for the next
        // one.
        auto* d = static_cast<CStdEditorDoc*>(tmpl.CreateDocument());
        d->Create3DGridData(3, c.nSecVars, 4, c.nSecSams, false);
        doc = static_cast<CStdEditorDoc*>(tmpl.OpenDocumentFile(d, "", nullptr, true));
        CMatrix* m = doc->GetRawData()->GetRawDataMatrix();
        for (int32_t i = 1; i <= Rows(); ++i)
            for (int32_t j = 1; j <= Cols(); ++j)
                m->SetValue(0.1f * float(100 * i + j), j, i, m->GetStartPln());
        const SImage before = Image();
        const std::vector<std::string> setsBefore = AllSets(*doc->GetRawData());
        ASSERT_TRUE(Submit(c.task(Cols(), Rows())));
        // Taken after the first deletion, so that Redo must reproduce the same reduced counts.
        const std::vector<std::string> setsAfter = AllSets(*doc->GetRawData());
        doc->OnModifyUndo();
        EXPECT_EQ(Image(), before);
        EXPECT_EQ(AllSets(*doc->GetRawData()), setsBefore);
        doc->OnModifyRedo();
        EXPECT_EQ(AllSets(*doc->GetRawData()), setsAfter);
        EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    }
}

} // namespace
} // namespace test
