// The transformation commands of Modify > Transform and their tasks: each changes only its block,
// adds one event, and Undo gives back the table bit for bit; Redo repeats the first Do. Refusals
// and failures leave table, list and modified state alone; SNV agrees with an independent
// computation.

#include "EditorFixture.h"

#include "base/Exceptions.h"
#include "datatable/DataEventLog.h"
#include "editdlgs/TransformDlgs.h"
#include "editing/EditorCmdRules.h"
#include "editing/EditorDocLinkHandler.h"
#include "editing/EditorTask.h"
#include "editing/TransTasks.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "numeric/FloatArray.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace test {
namespace {

// Drives the transformations of a 12 x 50 table along two paths: through the menu commands, with a
// scripted function standing in for the user at the dialog, and through tasks submitted directly
// to the document. The fixture fills the table from a fixed generator, adds a variable set and a
// sample set that mark out the block, and connects a listener that counts notifications. Tests
// install their dialog answer before they call a command, then compare bit snapshots, the event
// log, the task list and the modified state. The last tests check the rules that enable menu items
// and build the Undo and Redo texts.
constexpr int32_t kVars = 50;
constexpr int32_t kSams = 12;

/// A dependent that counts what it hears.
struct Listener : CDocLinkHandler {
    int nData = 0;
    // Stays at zero through Do, Undo and Redo of a transformation, since the table keeps its size.
    int nSize = 0;
    void NOTIFY_DataChanged(CDocLinkHandler*) override { ++nData; }
    void NOTIFY_NewSize(CDocLinkHandler*, int32_t, int32_t) override { ++nSize; }
};

class TransformTasks : public EditorFixture {
protected:
    // Leaves a filled, unmodified document with a connected listener. Clearing the modified state
    // and connecting come last, so that the setup itself is neither seen as a change nor counted.
    TransformTasks()
    {
        doc = NewDoc(kVars, kSams);
        CRawData* t = doc->GetRawData();
        // The generator of the reference script: x = (69069 x + 1) mod 2^32, row by row.
        uint64_t x = 12345;
        CMatrix* m = t->GetRawDataMatrix();
        // Samples outside, variables inside: the generator runs on from cell to cell, so another
        // loop order would put other values in the cells and the SNV reference would no longer
        // match.
        for (int32_t i = 1; i <= kSams; ++i)
            for (int32_t j = 1; j <= kVars; ++j) {
                // The product stays below 2^49 and fits 64 bits. From 12345 the first step gives
                // 852656806, which scales to about 1.985 in the first cell; the values lie between
                // 0 and 10.
                x = (69069 * x + 1) % 4294967296ull;
                m->SetValue(float(double(x) / 4294967296.0 * 10.0), j, i, m->GetStartPln());
            }
        t->SetupVarDataBufs();
        // Together the two sets select 16 variables by 10 samples, which leaves cells on both
        // sides of the variables and two samples below them to prove that nothing else changes.
        AddSet(true, "Block", "5-20");
        AddSet(false, "Rows", "1-10");
        doc->ClearModified();
        listener.Initialize(DOCID_DATA_VIEWER, &plot);
        listener.ConnectMother(doc->GetDocLinkHandler());
    }
    // The installed function captures this fixture and would otherwise outlive it.
    ~TransformTasks() override { SetFallbackEditDlgRunner({}); }

    // Sets the type and name before the set is moved into the table, which owns it from then on.
    void AddSet(bool bVars, const char* sName, const char* sMembers)
    {
        auto s = std::make_unique<CSet>(sMembers);
        s->SetSetType(bVars ? SET_ANYVARS : SET_ANYSAMS);
        s->SetSetName(sName);
        if (bVars)
            doc->GetRawData()->AddVarSet(std::move(s));
        else
            doc->GetRawData()->AddSamSet(std::move(s));
    }
    /// Every dialog answers OK on the block after the actions (a text typed into an edit, or a
    /// click on a control when the text is "click").
    void Answer(std::map<int32_t, std::string> fields = {}, const char* sVars = "block",
                const char* sSams = "ROWS")
    {
        // The fields are captured by value because Answer returns before a dialog is run. The two
        // set names are kept as pointers, so they must live until then, as string literals do.
        SetFallbackEditDlgRunner([fields, sVars, sSams, this](CEditScopeDlg& d) {
            ++nDialogs;
            d.OnInitDialog();
            // The bar closes the name in the search text: "block" is looked up as "block|".
            d.VarCombo().SetCurSel(d.VarCombo().SelectString(-1, std::string(sVars) + "|"));
            d.SamCombo().SetCurSel(d.SamCombo().SelectString(-1, std::string(sSams) + "|"));
            // The handler is called by hand after the selection is set in code, to let the dialog
            // act on the new variable set before the fields are filled in.
            d.OnSetComboChange(IDC_EDLG_VARSET_COMBO, d.VarCombo().GetCurSel());
            // The map hands out its entries by ascending control id, not in the order a test wrote
            // them. A test that depends on the order of its actions needs its own runner.
            for (const auto& [nId, sText] : fields) {
                if (sText == "click") {
                    d.OnClicked(nId);
                } else {
                    // Typing and leaving the field are two steps, as for a user; both handlers run
                    // before OK.
                    d.OnTextChanged(nId, sText);
                    d.OnLeaveField(nId);
                }
            }
            // Boxes from earlier steps stay in the list, so the count before OK tells whether this
            // OK raised a new one. An accepted or silent OK leaves the refusal text empty.
            const size_t n = hooks.boxes.size();
            const bool bOk = d.OnOK(true);
            lastRefusal = bOk || hooks.boxes.size() == n ? std::string() : hooks.boxes.back().text;
            return bOk;
        });
    }
    // Cell k is sample k / 50 + 1 and variable k % 50 + 1. InBlock counts on this order.
    std::vector<uint32_t> Bits() const
    {
        std::vector<uint32_t> out;
        const CMatrix* m = doc->GetRawData()->GetRawDataMatrix();
        for (int32_t i = 1; i <= kSams; ++i)
            for (int32_t j = 1; j <= kVars; ++j)
                out.push_back(std::bit_cast<uint32_t>(m->GetValue(j, i, m->GetStartPln())));
        return out;
    }
    // Works on zero-based numbers, so variables 5-20 are remainders 4 to 19. Cell 54 is sample 2,
    // variable 5 and lies inside; cell 70 is sample 2, variable 21 and cell 504 is sample 11,
    // variable 5, both outside.
    static bool InBlock(size_t k) { return k / kVars < 10 && k % kVars >= 4 && k % kVars < 20; }
    int32_t Events() const { return doc->GetRawData()->GetEventLog().GetNumEvents(); }

    CStdEditorDoc* doc = nullptr;
    // Declared before the listener, which is initialized with its address, so it is destroyed
    // after it.
    CCoreDoc plot;
    Listener listener;
    int nDialogs = 0;
    // Text of the box raised by the latest refused OK, or empty; written by the runner that Answer
    // installs.
    std::string lastRefusal;
};

struct SCommandCase {
    int32_t nId;
    // Passed to Answer; with an empty map the dialog is accepted with the values it comes up with,
    // apart from the two sets.
    std::map<int32_t, std::string> fields;
    // Expected as the Undo name after Do and as the Redo name after Undo.
    const char* sName;
};

// The cancel test runs through this table too and expects a fixed number of dialogs, so a new row
// must be counted there as well.
const SCommandCase kCommands[] = {
    {ID_MODIFY_TRANSFORM_SMOOTHING_MOVINGAVERAGE, {}, "Moving Average Smoothing"},
    {ID_MODIFY_TRANSFORM_SMOOTHING_SGOLAY, {{IDC_SG_POLY, "1"}}, "S. Golay Smoothing"},
    {ID_MODIFY_TRANSFORM_SMOOTHING_MEDIANFILTER, {}, "Median Filter Smoothing"},
    {ID_MODIFY_TRANSFORM_SMOOTHING_GAUSSIANFILTER, {}, "Gaussian Filter Smoothing"},
    {ID_MODIFY_TRANSFORM_NORMALIZE, {}, "Area Normalize"},
    {ID_MODIFY_TRANSFORM_SPECTROSCOPIC, {}, "Spectroscopic Transformation"},
    {ID_MODIFY_TRANSFORM_NOISE, {}, "Noise"},
    {ID_MODIFY_TRANSFORM_DERIVATION_NORRIS, {}, "Norris Derivation"},
    {ID_MODIFY_TRANSFORM_DERIVATION_NORRISGAP, {}, "Norris-Gap"},
    {ID_MODIFY_TRANSFORM_DERIVATION_GAPSEGMENT, {}, "Gap-Segment"},
    {ID_MODIFY_TRANSFORM_DERIVATION_SGOLAY, {}, "S. Golay Derivation"},
    {ID_MODIFY_TRANSFORM_BASELINE, {}, "Baseline"},
    {ID_MODIFY_TRANSFORM_CENTERSCALE, {}, "Center and Scale"},
    {ID_MODIFY_TRANSFORM_SNV, {}, "SNV"},
};

class TransformCommands : public TransformTasks, public testing::WithParamInterface<SCommandCase> {};

// Takes one command through Do, Undo and Redo, with the listener's count rising by one for Do and
// one for Undo.
TEST_P(TransformCommands, ChangeTheirBlockLogOneEventAndUndoBitForBit)
{
    const SCommandCase& c = GetParam();
    Answer(c.fields);
    const std::vector<uint32_t> before = Bits();
    const int32_t nEvents = Events();

    ASSERT_TRUE(doc->OnEditorTaskCommand(c.nId));
    EXPECT_EQ(lastRefusal, "");
    ASSERT_TRUE(hooks.boxes.empty()) << hooks.boxes.front().text;
    const std::vector<uint32_t> done = Bits();
    // Inside the block one changed cell is enough, because a transformation may leave a single
    // value as it was. Outside it every cell must keep its bits.
    bool bChanged = false;
    for (size_t k = 0; k < before.size(); ++k) {
        if (InBlock(k))
            bChanged |= done[k] != before[k];
        else
            ASSERT_EQ(done[k], before[k]) << "cell " << k << " outside the block changed";
    }
    EXPECT_TRUE(bChanged);
    EXPECT_EQ(Events(), nEvents + 1);
    EXPECT_EQ(doc->GetTaskManager()->GetUndoName(), c.sName);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(listener.nData, 1);

    doc->OnModifyUndo();
    EXPECT_EQ(Bits(), before);
    EXPECT_EQ(Events(), nEvents);
    EXPECT_EQ(doc->GetTaskManager()->GetRedoName(), c.sName);
    EXPECT_EQ(listener.nData, 2);

    doc->OnModifyRedo();
    // Compared with the first result, not merely with a changed table: the noise command too must
    // produce the same bits again.
    EXPECT_EQ(Bits(), done);
    EXPECT_EQ(Events(), nEvents + 1);
    EXPECT_EQ(listener.nSize, 0);
}

INSTANTIATE_TEST_SUITE_P(All, TransformCommands, testing::ValuesIn(kCommands),
                         [](const testing::TestParamInfo<SCommandCase>& i) {
                             // The command id serves as the test name, so an id may stand in the
                             // table once only; test names must be unique.
                             return std::to_string(i.param.nId);
                         });

TEST_F(TransformTasks, CancelLeavesTableListAndModifiedStateAlone)
{
    // Replies as a cancelled dialog without even initializing it, and counts the call.
    SetFallbackEditDlgRunner([this](CEditScopeDlg&) {
        ++nDialogs;
        return false;
    });
    const std::vector<uint32_t> before = Bits();
    for (const SCommandCase& c : kCommands)
        doc->OnEditorTaskCommand(c.nId);
    // One dialog for each row of the command table: this proves that the commands got as far as
    // asking.
    EXPECT_EQ(nDialogs, 14);
    EXPECT_EQ(Bits(), before);
    EXPECT_EQ(doc->GetTaskManager()->GetNumTasks(), 0);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(listener.nData, 0);
}

// The first call must succeed with the case of both names changed. The second then shows that a
// refusal leaves that earlier task and its event as they are.
TEST_F(TransformTasks, SetNamesIgnoreCaseAndAnUnknownSetIsRefused)
{
    Answer({}, "BLOCK", "rows");
    doc->OnModifyTransformSNV();
    EXPECT_EQ(doc->GetTaskManager()->GetNumTasks(), 1);
    Answer({}, "no such set", "Rows");
    doc->OnModifyTransformSNV();
    EXPECT_EQ(lastRefusal, kEdlgNoVarSet);
    EXPECT_EQ(doc->GetTaskManager()->GetUndoName(), "SNV");
    EXPECT_EQ(Events(), 1);
}

TEST_F(TransformTasks, SnvAgreesWithTheReference)
{
    Answer();
    doc->OnModifyTransformSNV();
    // The file holds the block alone, not the whole table: its lines are samples 1 to 10 and its
    // first column is variable 5.
    std::ifstream in(std::string(VELTRANE_SOURCE_DIR) + "/tests/editing/reference/data/snv_12x50.csv");
    ASSERT_TRUE(in.good());
    const CMatrix* m = doc->GetRawData()->GetRawDataMatrix();
    std::string line;
    int32_t row = 0;
    while (std::getline(in, line)) {
        ++row;
        std::stringstream ss(line);
        std::string cell;
        for (int32_t j = 5; std::getline(ss, cell, ','); ++j) {
            const double ref = std::stod(cell);
            // The tolerance is absolute up to a magnitude of 1 and relative above it: 2e-5 for a
            // reference of 0.3, 6e-5 for one of 3.
            EXPECT_NEAR(m->GetValue(j, row, m->GetStartPln()), ref, 2e-5 * std::max(1.0, std::fabs(ref)))
                << "sample " << row << " variable " << j;
        }
    }
    // Without this an empty or shortened file would pass, since the loop compares just the lines
    // it finds.
    EXPECT_EQ(row, 10);
}

// The position typed into the dialog counts within the chosen set, while the task also keeps the
// variable's number in the table. In the set 5-20 position 2 is variable 6.
TEST_F(TransformTasks, PeakNormalizeTakesThePositionWithinTheSet)
{
    std::unique_ptr<CMatrixInfo> mi = doc->GetRawData()->CreateMatrixInfo(0, false);
    // The names list is zero-based, so entry 5 belongs to variable 6 and is called "v6".
    for (int32_t j = 0; j < kVars; ++j)
        (*mi->GetColNames())[size_t(j)]->SetName("v" + std::to_string(j + 1));
    std::string shown;
    // Written out instead of using Answer because the name shown by the dialog has to be read
    // between leaving the field and OK.
    SetFallbackEditDlgRunner([&](CEditScopeDlg& d) {
        d.OnInitDialog();
        d.OnSetComboChange(IDC_EDLG_VARSET_COMBO, d.VarCombo().SelectString(-1, "Block|"));
        d.SamCombo().SelectString(-1, "Rows|");
        d.OnClicked(IDC_NORM_PEAK);
        d.OnTextChanged(IDC_NORM_PEAK_VAR, "2");
        d.OnLeaveField(IDC_NORM_PEAK_VAR);
        shown = d.GetText(IDC_NORM_PEAK_NAME);
        return d.OnOK(true);
    });
    doc->OnModifyTransformNormalize();
    EXPECT_EQ(shown, "v6");
    const auto* task = dynamic_cast<const CTransNormPeakTask*>(doc->GetTaskManager()->GetTask(0));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetPeakVar(), 6);
    EXPECT_EQ(task->GetPeakVarPos(), 2);
    // Every cell of variable 6 in the block becomes 1.
    const CMatrix* m = doc->GetRawData()->GetRawDataMatrix();
    for (int32_t i = 1; i <= 10; ++i)
        EXPECT_FLOAT_EQ(m->GetValue(6, i, m->GetStartPln()), 1.0f);
}

TEST_F(TransformTasks, BothBoxesGiveMethodTwo)
{
    Answer({{IDC_CS_SCALE, "click"}});
    doc->OnModifyTransformCenterScale();
    EXPECT_EQ(doc->GetTaskManager()->GetUndoName(), "Center and Scale");
    Answer({{IDC_BASE_CORRECTION, "click"}});
    doc->OnModifyTransformBaseline();
    // Two tasks are listed by now; index 0 is the latest, the baseline.
    const auto* b = dynamic_cast<const CTransBaselineTask*>(doc->GetTaskManager()->GetTask(0));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetMethod(), 2);
}

// The SNV run first gives the list and the log something to keep. The modified state is cleared
// after it, so that a mark set by the refused task would show.
TEST_F(TransformTasks, ARefusalOfTheTableIsToldAndNothingIsListedOrMarked)
{
    Answer();
    doc->OnModifyTransformSNV();
    const int32_t nEvents = Events();
    doc->ClearModified();
    const std::vector<uint32_t> before = Bits();
    // A peak position outside the variable set: the table refuses.
    auto task = std::make_unique<CTransNormPeakTask>(CSet("5-20"), CSet("1-10"), 45);
    // The set 5-20 has 16 members, so position 40 cannot exist in it.
    task->SetPeakVarPos(40);
    EXPECT_FALSE(doc->SubmitTask(std::move(task), "Unable to proceed"));
    EXPECT_EQ(Bits(), before);
    EXPECT_EQ(Events(), nEvents);
    EXPECT_EQ(doc->GetTaskManager()->GetUndoName(), "SNV");
    EXPECT_FALSE(doc->IsModified());
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("The table was not changed."), std::string::npos);
}

/// Changes the block, then fails half-way.
class CHalfwayTask : public CTransFillTask {
public:
    using CTransFillTask::CTransFillTask;

protected:
    // The fill is complete when the exception is thrown, so the block already holds new values and
    // the caller has something real to put back.
    int32_t Apply(CRawData& rTable, CDataEvent* pEvent) override
    {
        CTransFillTask::Apply(rTable, pEvent);
        throw CMemoryException();
    }
};

TEST_F(TransformTasks, ATaskThatFailsHalfWayPutsTheBlockBack)
{
    const std::vector<uint32_t> before = Bits();
    // The exception must not leave SubmitTask: the failure comes back as false together with one
    // box that holds the text passed here.
    EXPECT_FALSE(doc->SubmitTask(std::make_unique<CHalfwayTask>(CSet("5-20"), CSet("1-10"), 7.0f),
                                 "Unable to proceed"));
    EXPECT_EQ(Bits(), before);
    EXPECT_EQ(Events(), 0);
    EXPECT_EQ(doc->GetTaskManager()->GetNumTasks(), 0);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("Unable to proceed"), std::string::npos);
}

// Filling is undoable like the transformations but adds no event to the log, even when it
// succeeds.
TEST_F(TransformTasks, FillLogsNothingAndUndoesItsBlock)
{
    const std::vector<uint32_t> before = Bits();
    ASSERT_TRUE(doc->SubmitTask(std::make_unique<CTransFillTask>(CSet("5-20"), CSet("1-10"), 2.5f), "x"));
    EXPECT_EQ(Events(), 0);
    doc->OnModifyUndo();
    EXPECT_EQ(Bits(), before);
}

TEST_F(TransformTasks, TheScatterCorrectionWritesItsModelAndLogsItsFile)
{
    const std::vector<uint32_t> before = Bits();
    // Makes a new 10 x 16 array per call, the size of the block, since each task takes ownership
    // of its own. The cells hold the zero-based row minus the column.
    auto block = [] {
        auto a = std::make_unique<CFloatArray>(10, 16);
        for (int32_t i = 0; i < 10; ++i)
            for (int32_t j = 0; j < 16; ++j)
                a->ElementAt(i, j) = float(i - j);
        return a;
    };
    auto task =
        std::make_unique<CTransMSCTask>(CSet("5-20"), CSet("1-10"), block(), 1, 0, CSet(), CSet(), "");
    EXPECT_EQ(task->GetName(), "MSC");
    ASSERT_TRUE(doc->SubmitTask(std::move(task), "x"));
    const CMatrix* m = doc->GetRawData()->GetRawDataMatrix();
    // Variable 9 is column 4 and sample 3 is row 2 counted from zero, hence 2 - 4 = -2. Such small
    // whole numbers are exact in a float, so plain equality will do.
    EXPECT_EQ(m->GetValue(9, 3, m->GetStartPln()), -2.0f); // block row 3, column 5
    const CDataEvent* e = doc->GetRawData()->GetEventLog().GetEvent(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetCode(), "TRA:MSC");
    // No result file was named for this task, and the event says so.
    EXPECT_NE(e->GetParameters().find("<NOT SAVED>"), std::string::npos);
    doc->OnModifyUndo();
    EXPECT_EQ(Bits(), before);

    auto named =
        std::make_unique<CTransMSCTask>(CSet("5-20"), CSet("1-10"), block(), 1, 0, CSet(), CSet(), "");
    // Named before the task is submitted, because the event is logged by Do and the task is given
    // away with it.
    named->SetResultFileName("model.11D");
    ASSERT_TRUE(doc->SubmitTask(std::move(named), "x"));
    // Undo has removed the first event, so the second task's event is again at index 0.
    EXPECT_NE(doc->GetRawData()->GetEventLog().GetEvent(0)->GetParameters().find("model.11D"),
              std::string::npos);
}

TEST_F(TransformTasks, UnitConversionUndoRestoresTheNames)
{
    CRawData* t = doc->GetRawData();
    std::unique_ptr<CMatrixInfo> mi = t->CreateMatrixInfo(0, false);
    // Entry 4 is variable 5, the first of the block, and is named 1000 + 10 x 4 = "1040".
    for (int32_t j = 0; j < kVars; ++j)
        (*mi->GetColNames())[size_t(j)]->SetName(std::to_string(1000 + 10 * j));
    ASSERT_TRUE(doc->SubmitTask(
        std::make_unique<CTransSpectTask>(CSet("5-20"), CSet("1-10"), 3, false, CSet()), "x"));
    // The names are fetched anew after Do and again after Undo, so that the table's present names
    // are checked and not the list read earlier.
    mi = t->CreateMatrixInfo(0, false);
    EXPECT_NE((*mi->GetColNames())[4]->GetName(), "1040");
    doc->OnModifyUndo();
    mi = t->CreateMatrixInfo(0, false);
    EXPECT_EQ((*mi->GetColNames())[4]->GetName(), "1040");
}

// Presses OK twice in one dialog, so that names gathered by the refused attempt would turn up in
// the second notice if they were kept.
TEST_F(TransformTasks, UnitConversionListsTheNamesEachOkFindsAndConvertsTheOthers)
{
    // Variables 1-10 are named by wavenumbers, the others by letters.
    CRawData* t = doc->GetRawData();
    std::unique_ptr<CMatrixInfo> mi = t->CreateMatrixInfo(0, false);
    // Variable 8 becomes "4700" and variable 10 "4900"; from variable 11 on the names are "V11",
    // "V12" and so on.
    for (int32_t j = 0; j < kVars; ++j)
        (*mi->GetColNames())[size_t(j)]->SetName(j < 10 ? std::to_string(4000 + 100 * j)
                                                        : "V" + std::to_string(j + 1));
    AddSet(true, "Letters", "21-25");
    // Three numeric names, 8 to 10, and two that cannot be converted, 11 and 12.
    AddSet(true, "Mixed", "8-12");
    const size_t nBefore = hooks.boxes.size();
    std::vector<std::string> notices;
    std::vector<bool> oks;
    SetFallbackEditDlgRunner([&](CEditScopeDlg& d) {
        d.OnInitDialog();
        d.OnClicked(IDC_SPEC_WN_NM);
        // The first OK on letters only is refused; the second, on the mixed set, is taken.
        for (const char* sSet : {"Letters", "Mixed"}) {
            d.VarCombo().SetCurSel(d.VarCombo().SelectString(-1, std::string(sSet) + "|"));
            d.OnSetComboChange(IDC_EDLG_VARSET_COMBO, d.VarCombo().GetCurSel());
            // Counted anew before each OK, to pair a notice with the attempt that raised it.
            const size_t n = hooks.boxes.size();
            oks.push_back(d.OnOK(true));
            notices.push_back(hooks.boxes.size() > n ? hooks.boxes.back().text : std::string());
            if (oks.back())
                return true;
        }
        return false;
    });
    ASSERT_TRUE(doc->OnEditorTaskCommand(ID_MODIFY_TRANSFORM_SPECTROSCOPIC));
    // Checked first and fatally, because the next lines index two notices.
    ASSERT_EQ(oks, (std::vector<bool>{false, true}));
    EXPECT_EQ(notices[0],
              "The selected vector(s) were not recognized as valid wavenumbers/wavelengths.\nUnit "
              "Conversion can not be performed on such vectors");
    // The second notice lists the letters of its own set only.
    EXPECT_EQ(notices[1], "One or more variable names were not recognized as possible\nwavenumbers and "
                          "wavelengths. Unit Conversion applies on \n numerical values for wavenumbers or "
                          "wavelengths.\n\nThe following variable names were not modified:\n11-12.");
    EXPECT_EQ(hooks.boxes.size(), nBefore + 2);
    mi = t->CreateMatrixInfo(0, false);
    const auto name = [&](int32_t v) { return (*mi->GetColNames())[size_t(v - 1)]->GetName(); };
    // Variable 7 has a numeric name but lies outside the mixed set, so it must stay; 8 and 10 are
    // the ends of the part that is converted.
    EXPECT_EQ(name(7), "4600");
    EXPECT_NE(name(8), "4700");
    EXPECT_NE(name(10), "4900");
    EXPECT_EQ(name(11), "V11");
    EXPECT_EQ(name(12), "V12");
    EXPECT_EQ(name(21), "V21");
    EXPECT_EQ(doc->GetTaskManager()->GetNumTasks(), 1);
}

TEST(TransformCommandRules, TheValueTransformationsAreTasksEnabledWhereValuesMayChange)
{
    const int32_t ids[] = {ID_MODIFY_TRANSFORM_SMOOTHING_MOVINGAVERAGE,
                           ID_MODIFY_TRANSFORM_SMOOTHING_SGOLAY,
                           ID_MODIFY_TRANSFORM_SMOOTHING_MEDIANFILTER,
                           ID_MODIFY_TRANSFORM_SMOOTHING_GAUSSIANFILTER,
                           ID_MODIFY_TRANSFORM_NORMALIZE,
                           ID_MODIFY_TRANSFORM_SPECTROSCOPIC,
                           ID_MODIFY_TRANSFORM_NOISE,
                           ID_MODIFY_TRANSFORM_DERIVATION_NORRIS,
                           ID_MODIFY_TRANSFORM_DERIVATION_NORRISGAP,
                           ID_MODIFY_TRANSFORM_DERIVATION_GAPSEGMENT,
                           ID_MODIFY_TRANSFORM_DERIVATION_SGOLAY,
                           ID_MODIFY_TRANSFORM_BASELINE,
                           ID_MODIFY_TRANSFORM_SNV,
                           ID_MODIFY_TRANSFORM_CENTERSCALE,
                           ID_EDIT_FILL_MISSING,
                           ID_MODIFY_COMPUTE_GENERAL};
    struct Case {
        const char* sWhat;
        // A plain function pointer is enough, as the changes capture nothing.
        void (*change)(SEditorCmdState&);
        bool bEnabled;
    } cases[] = {
        {"view, unlocked, values may change", [](SEditorCmdState&) {}, true},
        {"no view", [](SEditorCmdState& s) { s.bView = false; }, false},
        {"locked", [](SEditorCmdState& s) { s.bUnlocked = false; }, false},
        {"type 1070", [](SEditorCmdState& s) { s.nFileTypeCode = 1070; }, false},
        {"values fixed", [](SEditorCmdState& s) { s.nAllowed &= ~uint32_t(MODIFY_VALUES); }, false},
        {"three-way", [](SEditorCmdState& s) { s.bThreeWay = true; }, true},
    };
    for (const int32_t id : ids) {
        // Compute is enabled by the same rule but is not one of the editor's tasks.
        EXPECT_EQ(IsEditorTaskCommand(id), id != ID_MODIFY_COMPUTE_GENERAL) << id;
        for (const Case& c : cases) {
            // A fresh state for each case keeps one change from leaking into the next. The view is
            // switched on before the change is applied, so that the "no view" case can switch it
            // off again.
            SEditorCmdState s;
            s.bView = true;
            c.change(s);
            EXPECT_EQ(IsEditorTaskCommandEnabled(id, s), c.bEnabled) << id << ": " << c.sWhat;
        }
    }
}

// Steps one state through the list's changes and then through single switches, putting each switch
// back before the next is tried.
TEST_F(TransformTasks, MenuRulesFollowTheListAndTheLock)
{
    SEditorCmdState s = EditorCmdState(*doc);
    // Set by hand each time the state is read from the document, because the commands are disabled
    // without a view.
    s.bView = true;
    // With an empty list the name is missing, but the space before the tab stays.
    EXPECT_EQ(UndoMenuText(s), "&Undo \tCtrl+Z");
    EXPECT_FALSE(IsEditorTaskCommandEnabled(ID_MODIFY_UNDO, s));
    EXPECT_TRUE(IsEditorTaskCommandEnabled(ID_MODIFY_TRANSFORM_SNV, s));
    ASSERT_TRUE(doc->SubmitTask(std::make_unique<CTransNormAreaTask>(CSet("5-20"), CSet("1-10")), "x"));
    s = EditorCmdState(*doc);
    s.bView = true;
    EXPECT_EQ(UndoMenuText(s), "&Undo Area Normalize\tCtrl+Z");
    EXPECT_TRUE(IsEditorTaskCommandEnabled(ID_MODIFY_UNDO, s));
    doc->OnModifyUndo();
    s = EditorCmdState(*doc);
    s.bView = true;
    EXPECT_EQ(UndoMenuText(s), "&Undo \tCtrl+Z");
    EXPECT_EQ(RedoMenuText(s), "&Redo Area Normalize\tCtrl+Y");
    EXPECT_FALSE(IsEditorTaskCommandEnabled(ID_MODIFY_UNDO, s));
    EXPECT_TRUE(IsEditorTaskCommandEnabled(ID_MODIFY_REDO, s));
    // With this flag set the Redo text loses its shortcut and keeps the name.
    s.bBorrowed = true;
    EXPECT_EQ(RedoMenuText(s), "&Redo Area Normalize");
    s.bUnlocked = false;
    EXPECT_FALSE(IsEditorTaskCommandEnabled(ID_MODIFY_REDO, s));
    EXPECT_FALSE(IsEditorTaskCommandEnabled(ID_MODIFY_TRANSFORM_SNV, s));
    s.bUnlocked = true;
    s.bView = false;
    EXPECT_FALSE(IsEditorTaskCommandEnabled(ID_MODIFY_REDO, s));
    // A size-changing task needs structural changes.
    s.bView = true;
    s.bRedoChangesDims = true;
    // Clears one bit and leaves the other fifteen set, giving 0xFFDF. Together with the flag above
    // this disables Redo, though the table is unlocked and has a view.
    s.nAllowed = 0xFFFF & ~0x0020u;
    EXPECT_FALSE(IsEditorTaskCommandEnabled(ID_MODIFY_REDO, s));
    s.nFileTypeCode = 1070;
    EXPECT_FALSE(IsEditorTaskCommandEnabled(ID_MODIFY_TRANSFORM_SNV, s));
}

} // namespace
} // namespace test
