// Modify > Transform > User-defined...: the dialog's component becomes one task; the table takes
// its result only when it succeeded, Undo puts the table back.

#include "EditorFixture.h"

#include "base/MissingValue.h"
#include "datatable/DataEventLog.h"
#include "editdlgs/UserDefDlgs.h"
#include "editing/EditorCmdRules.h"
#include "editing/EditorTask.h"
#include "eventlog/UserDefEvent.h"
#include "grid/GridData.h"
#include "grid/GridRenderer.h"
#include "matrix/Matrix.h"
#include "plugins/ComponentAbi.h"

#include <gtest/gtest.h>

namespace test {
namespace {

/// State byte 0: adds 2 and 1 as gain 2, offset 1; 1: also inserts a column after the first;
/// 2: fails with a negative status after writing.
class ScriptedDrv : public CVeltTransformationDrv {
public:
    // The state byte is shared, not copied: a driver made by Share sees what Restore writes into
    // this one.
    explicit ScriptedDrv(std::shared_ptr<uint8_t> p) : m_p(std::move(p)) {}
    std::string GetName() const override { return "Scripted"; }
    // The same id that the host below recognizes, so it can create this component again from the
    // id alone.
    ComponentClassId GetClassId() const override { return Id(); }
    int32_t GetStorageSize(int32_t& n) override
    {
        n = 1;
        return 0;
    }
    // Writes one byte whatever length is passed, so the buffer must have at least the size
    // GetStorageSize reports.
    int32_t Store(uint8_t* p, int32_t) override
    {
        *p = *m_p;
        return 0;
    }
    // A state of any other length is refused before the byte is touched.
    int32_t Restore(const uint8_t* p, int32_t n) override
    {
        if (n != 1)
            return -1;
        *m_p = *p;
        return 0;
    }
    int32_t GetParamString(std::string& s) override
    {
        // Expected later at the start of the logged event's parameters.
        s = "Gain= 2, Offset= 1";
        return 0;
    }
    // The cells are written before the state is looked at. In state 2 the data passed in has
    // therefore already changed when the failure is returned, which is what lets a test see
    // whether the table took it over.
    int32_t ApplyOn(CVeltDataArrayDrv& d) override
    {
        // Cell takes the row first and SetValue the column first. Missing cells are skipped, as 2
        // x + 1 would turn the marker into an ordinary number.
        for (int32_t r = 0; r < d.GetNumRows(); ++r)
            for (int32_t c = 0; c < d.GetNumCols(); ++c)
                if (d.Cell(r, c) != fMissing)
                    d.SetValue(c, r, d.Cell(r, c) * 2 + 1);
        if (*m_p == 2)
            return -5;
        // Column numbers start at 0 here, so the new column follows the first one; the status of
        // the insertion becomes the result of the whole call.
        if (*m_p == 1)
            return d.InsertColumns(0, 1, "Added");
        return 0;
    }
    int32_t GetCapabilities(int32_t, int32_t, int32_t& n) override
    {
        // Reports the capability to insert columns in state 1, the state in which ApplyOn does so.
        n = *m_p == 1 ? VELT_CAP_INSERT_COLUMNS : VELT_CAP_PARAMETERS;
        return 0;
    }
    std::unique_ptr<CVeltTransformationDrv> Share() const override
    {
        return std::make_unique<ScriptedDrv>(m_p);
    }
    static ComponentClassId Id() { return {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}; }
    std::shared_ptr<uint8_t> m_p;
};

// One object in two roles: the catalog lists the component for the dialog and creates it from an
// entry, while the host creates it from a class id. The Create overloads differ in that argument.
class Components : public IUserDefCatalog, public CUserDefComponentHost {
public:
    std::vector<SUserDefComponentEntry> Scan() override { return {{"Scripted", ScriptedDrv::Id()}}; }
    std::unique_ptr<CVeltTransformationDrv> Create(const SUserDefComponentEntry&, std::string&) override
    {
        // Copies the mode into a new byte, so a test has to choose the mode before the dialog
        // creates the component.
        return std::make_unique<ScriptedDrv>(std::make_shared<uint8_t>(nMode));
    }
    void Locate() override {}
    bool IsRegistered(const ComponentClassId& id) const override { return id == ScriptedDrv::Id(); }
    std::unique_ptr<CVeltTransformationDrv> Create(const std::string&, const ComponentClassId& id) override
    {
        // Starts in state 0, whatever mode the test chose; an unknown id gives null.
        return IsRegistered(id) ? std::make_unique<ScriptedDrv>(std::make_shared<uint8_t>(0)) : nullptr;
    }
    uint8_t nMode = 0;
};

class UserDefCommand : public EditorFixture {
protected:
    // Installs the scripted catalog and host, keeping the previous ones for the destructor, then
    // builds a 2 x 2 table with one missing cell and clears the modified state last.
    UserDefCommand()
    {
        pOldCatalog = SetUserDefCatalog(&components);
        pOldHost = SetUserDefComponentHost(&components);
        doc = NewDoc(2, 2);
        CMatrix* m = doc->GetRawData()->GetRawDataMatrix();
        const float v[4] = {1, 2, 3, fMissing};
        // Fills row by row: index 2 is variable 1 of sample 2 and gets 3, index 3 is the missing
        // cell.
        for (int i = 0; i < 4; ++i)
            m->SetValue(v[i], i % 2 + 1, i / 2 + 1, m->GetStartPln());
        doc->ClearModified();
    }
    // Puts the earlier catalog and host back while the components member still exists, so no
    // pointer to it is left behind.
    ~UserDefCommand() override
    {
        ClearEditDlgRunners();
        SetUserDefCatalog(pOldCatalog);
        SetUserDefComponentHost(pOldHost);
    }
    /// Answers the dialog: All Variables, All Samples, the component unless `bNone`, OK.
    void Answer(bool bNone = false)
    {
        SetEditDlgRunner<CUserDefTransDlg>([bNone](CUserDefTransDlg& d) {
            if (!d.OnInitDialog())
                return false;
            // Without a component OK stays disabled and refuses.
            if (!bNone)
                d.OnComboSelect(IDC_UDT_FUNCTION, 1);
            return d.OnOK(true);
        });
    }
    // Reads sample by sample at the table's present size, so an added column appears in the result
    // and is gone after Undo.
    std::vector<float> Cells() const
    {
        const CMatrix* m = doc->GetRawData()->GetRawDataMatrix();
        std::vector<float> out;
        for (int32_t s = 1; s <= doc->GetRawData()->GetNumSam(); ++s)
            for (int32_t v = 1; v <= doc->GetRawData()->GetNumVar(); ++v)
                out.push_back(m->GetValue(v, s, m->GetStartPln()));
        return out;
    }
    int32_t Events() const { return doc->GetRawData()->GetEventLog().GetNumEvents(); }

    Components components;
    IUserDefCatalog* pOldCatalog = nullptr;
    CUserDefComponentHost* pOldHost = nullptr;
    CStdEditorDoc* doc = nullptr;
};

TEST_F(UserDefCommand, TransformsUndoRestoresAndTheHistoryShowsTheParameters)
{
    Answer();
    doc->OnModifyTransformUserdefined();
    ASSERT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
    // Twice the value plus 1: 1, 2 and 3 become 3, 5 and 7, and the missing cell stays missing.
    EXPECT_EQ(Cells(), (std::vector<float>{3, 5, 7, fMissing}));
    EXPECT_EQ(doc->GetTaskManager()->GetUndoName(), "Scripted");
    EXPECT_EQ(doc->GetGridData()->GetModified() & 0x00FF, 0x0023u);
    ASSERT_EQ(Events(), 1);
    const CDataEvent* e = doc->GetRawData()->GetEventLog().GetEvent(0);
    // Searching backwards from position 0 finds the text at the very start or not at all, so this
    // is a test for a prefix.
    EXPECT_EQ(e->GetParameters().rfind("Gain= 2, Offset= 1; ", 0), 0u) << e->GetParameters();
    doc->OnModifyUndo();
    EXPECT_EQ(Cells(), (std::vector<float>{1, 2, 3, fMissing}));
    EXPECT_EQ(Events(), 0);
}

// OK is pressed with no component chosen; the command must end without a message, a task or a
// modified mark.
TEST_F(UserDefCommand, NoComponentChangesNothing)
{
    Answer(true);
    doc->OnModifyTransformUserdefined();
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
    EXPECT_EQ(doc->GetTaskManager()->GetNumTasks(), 0);
    EXPECT_EQ(doc->GetGridData()->GetModified() & 0x00FF, 0u);
    EXPECT_EQ(Cells(), (std::vector<float>{1, 2, 3, fMissing}));
}

TEST_F(UserDefCommand, AnAddedColumnWidensTheGridAndTheSelectionIsKept)
{
    // Must come before the command, since the component copies the mode when it is created.
    components.nMode = 1;
    Answer();
    CGridRenderer* r = doc->GetCoreRenderer();
    ASSERT_TRUE(r);
    // Row 2 is selected beforehand, to see that the selection outlasts the widening of the grid.
    r->SelectRow(2, SEL_REPLACE);
    doc->OnModifyTransformUserdefined();
    ASSERT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
    ASSERT_EQ(doc->GetRawData()->GetNumVar(), 3);
    // The renderer is asked for again after the command instead of using the pointer from before
    // it.
    EXPECT_EQ(doc->GetCoreRenderer()->GetNumCols(), 3);
    EXPECT_TRUE(doc->GetCoreRenderer()->GetRowSelection().HasMember(2));
    // Now three cells per sample: 3, the empty new column, 5; then 7, the empty new column and the
    // cell that was missing before.
    EXPECT_EQ(Cells(), (std::vector<float>{3, fMissing, 5, 7, fMissing, fMissing}));
    doc->OnModifyUndo();
    EXPECT_EQ(doc->GetRawData()->GetNumVar(), 2);
    EXPECT_EQ(Cells(), (std::vector<float>{1, 2, 3, fMissing}));
}

TEST_F(UserDefCommand, ANegativeStatusGivesOneMessageAndLeavesTheTable)
{
    components.nMode = 2;
    Answer();
    doc->OnModifyTransformUserdefined();
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("Unable to proceed"), std::string::npos) << hooks.boxes[0].text;
    // The component had already written 3, 5 and 7 when it failed, so the old values show that its
    // output was dropped.
    EXPECT_EQ(Cells(), (std::vector<float>{1, 2, 3, fMissing}));
    EXPECT_EQ(doc->GetTaskManager()->GetNumTasks(), 0);
    EXPECT_EQ(Events(), 0);
}

TEST(UserDefCommandRule, EnabledForUnlockedTwoWayTablesThatMayChangeValues)
{
    SEditorCmdState s;
    s.bView = true;
    EXPECT_TRUE(IsEditorTaskCommandEnabled(ID_MODIFY_TRANSFORM_USERDEFINED, s));
    // The plus turns each lambda into a plain function pointer. Without it the list would hold
    // elements of different types and could not be looped over.
    for (auto change :
         {+[](SEditorCmdState& x) { x.bThreeWay = true; }, +[](SEditorCmdState& x) { x.bUnlocked = false; },
          +[](SEditorCmdState& x) { x.nFileTypeCode = 1070; },
          +[](SEditorCmdState& x) { x.nFileTypeCode = 1001; },
          +[](SEditorCmdState& x) { x.bView = false; }}) {
        // Each change is applied to a copy of the enabled state, so it is tested alone.
        SEditorCmdState t = s;
        change(t);
        EXPECT_FALSE(IsEditorTaskCommandEnabled(ID_MODIFY_TRANSFORM_USERDEFINED, t));
    }
}

} // namespace
} // namespace test

#include "appcore/OpenDataTables.h"
#include "datatable/Raw3DData.h"
#include "editdlgs/UserDefAnalysisDlg.h"
#include "udplugin/DataArray3D.h"

namespace test {
namespace {

// Carries data both ways between a test and the analysis: the test sets the status to return, and
// the run fills in the rest.
struct AnalysisSeen {
    int nRuns = 0;
    int32_t nPri = 0, nSec = 0, nSams = 0, nYCols = 0, nYRows = 0;
    double x111 = 0;
    int32_t nStatus = 0;
};

class ScriptedAnalysis : public IUserDefAnalysisDrv {
public:
    explicit ScriptedAnalysis(std::shared_ptr<AnalysisSeen> p) : m_p(std::move(p)) {}
    std::string GetName() const override { return "Scripted"; }
    int32_t ModifyParameters(int32_t, int32_t, int32_t, const std::string&, const std::string&,
                             const std::string&, const std::string&, const std::string&) override
    {
        // Accepts whatever parameters it is given, so pressing Parameters in the dialog succeeds.
        return 0;
    }
    // Records what it was given and returns the status the test chose. Both tables arrive as const
    // and are just read.
    int32_t ApplyOn(const udplugin::CVeltDataArrayDrv3D& x, const CVeltDataArrayDrv& y) override
    {
        ++m_p->nRuns;
        x.GetDimensions(&m_p->nPri, &m_p->nSec, &m_p->nSams);
        float f = 0;
        // Indices count from 0: the second primary and second secondary variable of the first
        // sample.
        x.GetValue(1, 1, 0, &f);
        m_p->x111 = f;
        y.GetDimensions(&m_p->nYCols, &m_p->nYRows);
        return m_p->nStatus;
    }
    std::unique_ptr<IUserDefAnalysisDrv> Share() const override
    {
        // The copy writes to the same record, so a run is counted whichever of the drivers
        // performs it.
        return std::make_unique<ScriptedAnalysis>(m_p);
    }
    std::shared_ptr<AnalysisSeen> m_p;
};

class Analyses : public IUserDefAnalysisCatalog {
public:
    std::vector<SUserDefComponentEntry> Scan() override { return {{"Scripted", {}}}; }
    std::unique_ptr<IUserDefAnalysisDrv> Create(const SUserDefComponentEntry&, std::string&) override
    {
        return std::make_unique<ScriptedAnalysis>(seen);
    }
    void Locate() override {}
    // Made along with the catalog and shared with each driver it creates, so a test can read it
    // after the driver is gone.
    std::shared_ptr<AnalysisSeen> seen = std::make_shared<AnalysisSeen>();
};

class UserDefAnalysisCommand : public EditorFixture {
protected:
    // Sets up a three-way table of 3 x 2 variables by 4 samples and a two-way table with the same
    // number of samples, and offers both to the dialog as the open data tables.
    UserDefAnalysisCommand()
    {
        pOld = SetUserDefAnalysisCatalog(&analyses);
        auto* d = static_cast<CStdEditorDoc*>(tmpl.CreateDocument());
        d->Create3DGridData(3, 2, 4, 0, false);
        doc = static_cast<CStdEditorDoc*>(tmpl.OpenDocumentFile(d, "", nullptr, true));
        CMatrix* m = doc->GetRawData()->GetRawDataMatrix();
        // Ten times the sample plus the column, so a value tells where it was read: sample 1,
        // column 4 holds 14.
        for (int32_t c = 1; c <= 6; ++c)
            for (int32_t r = 1; r <= 4; ++r)
                m->SetValue(float(10 * r + c), c, r, m->GetStartPln());
        y = NewDoc(2, 4);
        SetOpenDataTablesSource([this] {
            return std::vector<SOpenDataTable>{{"X", "", doc->GetRawData(), nullptr},
                                               {"Yield", "", y->GetRawData(), nullptr}};
        });
        doc->ClearModified();
    }
    // The table source captures this fixture and the catalog is one of its members, so both are
    // taken out before the members go.
    ~UserDefAnalysisCommand() override
    {
        ClearEditDlgRunners();
        SetOpenDataTablesSource({});
        SetUserDefAnalysisCatalog(pOld);
    }
    /// The dialog answered with every mode, the y table, and (unless `bParams` is false) Parameters.
    void Answer(bool bParams)
    {
        SetEditDlgRunner<CUserDefAnalysisDlg>([bParams](CUserDefAnalysisDlg& d) {
            if (!d.OnInitDialog())
                return false;
            d.OnComboSelect(IDC_UDA_FUNCTION, 1);
            const auto& sheets = d.Control(IDC_UDA_DATASHEET)->items;
            // Finds the entry by its text, so the test does not depend on where the dialog lists
            // the table.
            d.OnComboSelect(IDC_UDA_DATASHEET,
                            int(std::find(sheets.begin(), sheets.end(), "Yield") - sheets.begin()));
            d.OnTextChanged(IDC_UDA_PRIMARY, "1-3");
            d.OnTextChanged(IDC_UDA_SECONDARY, "1-2");
            d.OnTextChanged(IDC_UDA_Y, "2");
            if (bParams)
                d.OnClicked(IDC_UDT_PARAMETERS);
            // OK is refused before Parameters: the opener sees the dialog end as if accepted.
            return bParams ? d.OnOK(true) : true;
        });
    }
    Analyses analyses;
    IUserDefAnalysisCatalog* pOld = nullptr;
    CStdEditorDoc* doc = nullptr;
    CStdEditorDoc* y = nullptr;
};

TEST_F(UserDefAnalysisCommand, RunsOnceOverBothTablesAndChangesNothing)
{
    Answer(true);
    doc->OnModifyTransformUserdefinedAnalysis();
    ASSERT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
    EXPECT_EQ(analyses.seen->nRuns, 1);
    EXPECT_EQ(analyses.seen->nPri, 3);
    EXPECT_EQ(analyses.seen->nSec, 2);
    EXPECT_EQ(analyses.seen->nSams, 4);
    EXPECT_EQ(analyses.seen->x111, 14.0); // primary 2, secondary 2: column (2 - 1) x 2 + 2 of sample 1
    // The dialog was given variable 2 of the y table alone, hence one column, with a row for each
    // of its 4 samples.
    EXPECT_EQ(analyses.seen->nYCols, 1);
    EXPECT_EQ(analyses.seen->nYRows, 4);
    EXPECT_EQ(doc->GetTaskManager()->GetNumTasks(), 0);
    EXPECT_EQ(doc->GetGridData()->GetModified() & 0x00FF, 0u);
}

// Covers two failures in one document. The first stops before the analysis runs; the second runs
// it and gets a negative status back.
TEST_F(UserDefAnalysisCommand, WithoutParametersOrWithANegativeCodeOneMessage)
{
    Answer(false);
    doc->OnModifyTransformUserdefinedAnalysis();
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Please set the parameters via Parameters button");
    EXPECT_EQ(analyses.seen->nRuns, 0);
    // Cleared so that the count below covers the second command alone.
    hooks.boxes.clear();
    analyses.seen->nStatus = -5;
    Answer(true);
    doc->OnModifyTransformUserdefinedAnalysis();
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("Unable to proceed"), std::string::npos) << hooks.boxes[0].text;
    // One run in total, which confirms that the first command did not reach the analysis.
    EXPECT_EQ(analyses.seen->nRuns, 1);
}

// The table shape works the other way round than for the user-defined transformation, which is
// disabled for three-way tables.
TEST(UserDefCommandRule, AnalysisOnlyForUnlockedThreeWayTables)
{
    SEditorCmdState s;
    s.bView = true;
    s.bThreeWay = true;
    EXPECT_TRUE(IsEditorTaskCommandEnabled(ID_MODIFY_TRANSFORM_USERDEFINED_ANALYSIS, s));
    s.bUnlocked = false;
    EXPECT_FALSE(IsEditorTaskCommandEnabled(ID_MODIFY_TRANSFORM_USERDEFINED_ANALYSIS, s));
    // Unlocked again, so that the missing third way is the sole reason for the last refusal.
    s.bUnlocked = true;
    s.bThreeWay = false;
    EXPECT_FALSE(IsEditorTaskCommandEnabled(ID_MODIFY_TRANSFORM_USERDEFINED_ANALYSIS, s));
}

} // namespace
} // namespace test
