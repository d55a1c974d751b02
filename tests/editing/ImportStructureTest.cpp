// Structural edits of the data-table document (refusals, three-way deletes, the Edit commands,
// the properties of new vectors, Undo) and import into the document (its target, file import
// into the current table, making room for pasted blocks, a CSV against the exchange driver).

#include "EditorFixture.h"
#include "RendererLink.h"

#include "appcore/ImportFilters.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "datatable/Raw3DData.h"
#include "datatable/RawDesignData.h"
#include "editdlgs/EditValueDlgs.h"
#include "editdlgs/ImportDlgs.h"
#include "editing/EditorImpInterface.h"
#include "editing/EditorTask.h"
#include "grid/GridRenderer.h"
#include "impexp/AsciiHandler.h"
#include "impexp/ImpExpHandler.h"
#include "impexp/TableImportTarget.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "sets/Set.h"
#include "store/UserDefs.h"

#include <bit>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace test {
namespace {

/// A view with a renderer of its own that records the hints it receives.
class RecordingView : public IEditorView {
public:
    // Members are built in the order of their declaration, so r exists by the time link binds to
    // it. Initialize runs before a document can send the view its first hint.
    explicit RecordingView(CGridData* g) : r(g), link(r) { r.Initialize(); }
    IGridRenderer* GetGridRenderer() override { return &link; }
    bool IsActiveView() const override { return true; }
    // Stands in for a real view. It keeps what the document announces, so a test can check after
    // an edit or import which columns were reported.
    void OnDocUpdate(int32_t nHint, const void* pObject) override
    {
        hints.push_back(nHint);
        // pObject is untyped, and the cast holds just for this hint. The set is copied, because
        // the sender's object need not outlive the call. With a null pointer the earlier lastCols
        // stays.
        if (nHint == HINT_COLS_CHANGED && pObject)
            lastCols = *static_cast<const CSet*>(pObject);
        if (nHint == HINT_RENDERER_CHANGED)
            r.RecalcLayout(nullptr);
    }
    // Must stay declared above link, whose constructor takes it.
    CGridRenderer r;
    RendererLink link;
    std::vector<int32_t> hints;
    // Empty until a columns hint with a set arrives. A later hint replaces the earlier one.
    CSet lastCols;
};

// Fixture for the tests below. Its cell helpers go straight to the raw matrix with one-based
// positions, column before row, while the import interfaces used further down count from zero and
// take the row first.
class ImportStructure : public EditorFixture {
protected:
    // Tests install lambdas that capture their own locals by reference. Emptying the hooks in the
    // destructor also covers a test that a failed ASSERT has left early, so no later test can call
    // into locals that are gone.
    ~ImportStructure() override
    {
        StructAskers() = {};
        ClearEditDlgRunners();
        ImportAskers() = {};
        SetImportFileChooser({});
    }
    // Reads the matrix itself rather than what a view would show, so the result is the stored
    // float with no formatting or rounding.
    static float Cell(CStdEditorDoc* d, int32_t c, int32_t r)
    {
        const CMatrix* m = d->GetRawData()->GetRawDataMatrix();
        return m->GetValue(c, r, m->GetStartPln());
    }
    // Writes past the document's commands, so filling a table leaves no undo step. SetValue takes
    // the value first and the position after it.
    static void SetCell(CStdEditorDoc* d, int32_t c, int32_t r, float f)
    {
        CMatrix* m = d->GetRawData()->GetRawDataMatrix();
        m->SetValue(f, c, r, m->GetStartPln());
    }
    // The matrix info is made anew for each call, so the name belongs to the present column order,
    // also after an insert, a delete or an undo.
    static std::string VarName(CStdEditorDoc* d, int32_t c)
    {
        return d->GetRawData()->CreateMatrixInfo(0, false)->GetColName(c);
    }
    static std::string SamName(CStdEditorDoc* d, int32_t r)
    {
        return d->GetRawData()->CreateMatrixInfo(0, false)->GetRowName(r);
    }
    // Each cell tells where it started: 203 is row 2, column 3. After columns or rows have moved,
    // the value shows which one now stands there. The numbers stay distinct up to 100 columns, the
    // widest table used here.
    CStdEditorDoc* Numbered(int32_t nCols, int32_t nRows)
    {
        CStdEditorDoc* d = NewDoc(nCols, nRows);
        for (int32_t c = 1; c <= nCols; ++c)
            for (int32_t r = 1; r <= nRows; ++r)
                SetCell(d, c, r, float(100 * r + c));
        return d;
    }
    // Tasks are indexed from zero, so the latest done one is GetTask(Done(d) - 1). That index is
    // valid just when at least one step has been done.
    static int32_t Done(CStdEditorDoc* d) { return d->GetTaskManager()->GetNumDone(); }
    /// "Import Target" answered with the cursor's cell, and the file chooser with sFile once.
    void ImportAtCursorFrom(std::string sFile)
    {
        // The real dialog object is driven as a user would drive it: set up, one click on the
        // cursor choice, then OK. What OnOK returns is the answer the importing code gets.
        SetEditDlgRunner<CImportTargetDlg>([](CImportTargetDlg& dlg) {
            dlg.OnInitDialog();
            dlg.OnClicked(IDC_IMPTGT_CURSOR);
            return dlg.OnOK(true);
        });
        // Restarting the count lets every call of this helper hand out one file again.
        m_nFilesChosen = 0;
        // sFile is captured by value, because the parameter is gone by the time the chooser runs.
        // The first call accepts the file; later calls return false, as a cancelled chooser would,
        // so a loop that asks again comes to an end.
        SetImportFileChooser([this, sFile](CFileFilterManager&, std::string& s) {
            s = sFile;
            return m_nFilesChosen++ == 0;
        });
    }
    // A member rather than a local of the helper, since the chooser's lambda still counts with it
    // after the helper has returned.
    int m_nFilesChosen = 0;
};

// --- refusals ---------------------------------------------------------------------------------------

TEST_F(ImportStructure, RefusalsLeaveTheTableAndTheUndoStepAlone)
{
    // setup prepares a fresh table and act is the edit under test. An empty sText means that the
    // edit has to go through without a message.
    struct Case {
        const char* what;
        std::function<void(CStdEditorDoc*)> setup;
        std::function<void(CStdEditorDoc*)> act;
        const char* sText; ///< "" when carried out
    };
    // The inner lambda copies r and n. It runs long after this outer call has ended, so references
    // would dangle.
    auto samLock = [](int32_t r, int32_t n) {
        return [=](CStdEditorDoc* d) { d->GetGridData()->GetRowProps(r)->SetLockLevel(n); };
    };
    // Sets two columns at once, because the rule for an insert looks at the neighbours on both
    // sides of the gap. Level 0 leaves a column free.
    auto varLocks = [](int32_t c1, int32_t n1, int32_t c2, int32_t n2) {
        return [=](CStdEditorDoc* d) {
            d->GetGridData()->GetColProps(c1)->SetLockLevel(n1);
            d->GetGridData()->GetColProps(c2)->SetLockLevel(n2);
        };
    };
    // The listed columns become mixture variables. The rule under test counts what a delete would
    // leave: of four, deleting one leaves 3 and passes, deleting two leaves 2 and is refused, and
    // deleting all four passes as well.
    auto mixture = [](std::vector<int32_t> cols) {
        return [=](CStdEditorDoc* d) {
            for (int32_t c : cols)
                d->GetGridData()->GetColProps(c)->SetDataType(DT_MIXTURE);
        };
    };
    auto none = [](CStdEditorDoc*) {};
    // Positions refer to a table of 5 columns and 5 rows, the fifth row coming from ExpandHeight
    // in the loop. That is why "1-5" means all samples and "1-4" leaves one. For inserts, levels 2
    // and 3 on either side refuse, while level 1 on the left lets the insert through.
    const Case cases[] = {
        {"all samples", none, [](CStdEditorDoc* d) { d->DeleteSamples(CSet("1-5")); },
         "Can't delete all samples in a data table"},
        {"all but one sample", none, [](CStdEditorDoc* d) { d->DeleteSamples(CSet("1-4")); }, ""},
        {"all variables", none, [](CStdEditorDoc* d) { d->DeleteVariables(CSet("1-5")); },
         "Can't delete all variables in a data table"},
        {"locked sample", samLock(2, 3), [](CStdEditorDoc* d) { d->DeleteSamples(CSet("2")); },
         "Can't delete a sample containing locked cells"},
        {"locked among samples", samLock(2, 3), [](CStdEditorDoc* d) { d->DeleteSamples(CSet("1-2")); },
         "Some of your selected samples contains locked cells.\nUnselect these samples and try again"},
        {"locked among variables", varLocks(1, 3, 5, 0),
         [](CStdEditorDoc* d) { d->DeleteVariables(CSet("1-2")); },
         "Some of your selected variables contains locked cells.\nUnselect these variables and try again"},
        {"insert above a locked first sample", samLock(1, 2), [](CStdEditorDoc* d) { d->InsertSample(1); },
         "You cannot insert above a locked sample"},
        {"insert below it", samLock(1, 2), [](CStdEditorDoc* d) { d->InsertSample(2); }, ""},
        {"insert between locked variables", varLocks(2, 2, 3, 3),
         [](CStdEditorDoc* d) { d->InsertVariables(1, 3, nullptr, nullptr, false); },
         "You cannot insert between two locked variables"},
        {"insert between levels 1 and 3", varLocks(2, 1, 3, 3),
         [](CStdEditorDoc* d) { d->InsertVariables(1, 3, nullptr, nullptr, false); }, ""},
        {"insert left of a locked first variable", varLocks(1, 2, 2, 0),
         [](CStdEditorDoc* d) { d->InsertVariables(1, 1, nullptr, nullptr, false); },
         "You cannot insert to the left of a locked variable"},
        {"two of four mixture variables", mixture({1, 2, 3, 4}),
         [](CStdEditorDoc* d) { d->DeleteVariables(CSet("1-2")); },
         "You must delete all the mixture variables in one go or leave at least 3 in the data table"},
        {"one of four mixture variables", mixture({1, 2, 3, 4}),
         [](CStdEditorDoc* d) { d->DeleteVariables(CSet("1")); }, ""},
        {"all four mixture variables", mixture({1, 2, 3, 4}),
         [](CStdEditorDoc* d) { d->DeleteVariables(CSet("1-4")); }, ""},
        {"another variable beside two mixture variables", mixture({1, 2}),
         [](CStdEditorDoc* d) { d->DeleteVariables(CSet("5")); }, ""},
    };
    for (const Case& c : cases) {
        // A new document per case keeps locks and mixture types from leaking into the next one.
        CStdEditorDoc* d = Numbered(5, 4);
        c.setup(d);
        d->ExpandHeight(1); // an earlier step to undo
        // Taken after the fifth row was added, so a difference later can come from act alone.
        const int32_t nCols = d->GetRawData()->GetNumVar(), nRows = d->GetRawData()->GetNumSam();
        // Drops messages from the preparation, so that index 0 below is the message of act.
        hooks.boxes.clear();
        c.act(d);
        if (*c.sText) {
            // An ASSERT, since the next line indexes the first box and must not run on an empty
            // list.
            ASSERT_EQ(hooks.boxes.size(), 1u) << c.what;
            EXPECT_EQ(hooks.boxes[0].text, c.sText) << c.what;
            EXPECT_EQ(d->GetRawData()->GetNumVar(), nCols) << c.what;
            EXPECT_EQ(d->GetRawData()->GetNumSam(), nRows) << c.what;
            // A refused edit must not have pushed a task: the latest done step is still the one
            // made by ExpandHeight.
            EXPECT_EQ(d->GetTaskManager()->GetTask(Done(d) - 1)->GetName(), "Append Samples") << c.what;
        } else {
            // The streamed text is evaluated just when the expectation fails, that is, when a box
            // exists, so indexing the first box is valid there.
            EXPECT_TRUE(hooks.boxes.empty()) << c.what << ": " << hooks.boxes[0].text;
            // Packs both counts into one number, so a change in either direction shows. The table
            // starts at 5 * 1000 + 5 = 5005; deleting four samples gives 5001, inserting a
            // variable 6005.
            EXPECT_NE(d->GetRawData()->GetNumVar() * 1000 + d->GetRawData()->GetNumSam(),
                      nCols * 1000 + nRows)
                << c.what;
        }
        Close(d);
    }
}

/// A designed table as a design class makes it.
class CTestDesignTable : public CRawDesignData {
public:
    using CRawDesignData::SetFileTypeCode;
};

// The design is built once and saved, and every case then opens the file again. Each edit thus
// meets an untouched design, in the state a user gets from a file.
TEST_F(ImportStructure, DesignedTablesRefuseStructuralEditsOfTheDesign)
{
    // 4 samples of two design variables (A, B) and two responses.
    const std::string path = tmp.File("design.00D");
    {
        // Built in a block of its own, so the table object is gone before the first case opens the
        // file.
        CTestDesignTable t;
        t.Initialize();
        // Callable here through the using declaration of CTestDesignTable. The cases later check
        // that the opened table reports itself as a design.
        t.SetFileTypeCode(FTC_DATA_DES_FULLFACTORIAL);
        CNameList vn, sn;
        for (const char* n : {"A", "B", "Y1", "Y2"}) {
            auto name = std::make_unique<CName>();
            name->SetName(n);
            vn.push_back(std::move(name));
        }
        for (int r = 1; r <= 4; ++r) {
            auto name = std::make_unique<CName>();
            name->SetName("S" + std::to_string(r));
            sn.push_back(std::move(name));
        }
        CVarProps vp;
        vp.Initialize();
        CSamProps sp;
        sp.Initialize();
        // The name lists are moved in, so the table owns the names afterwards and vn and sn must
        // not be used again.
        t.CreateMatrix(4, 4, vp, sp, std::move(vn), std::move(sn));
        CMatrix* mx = t.GetRawDataMatrix();
        mx->SetDataStorage(MDS_MEMORY);
        // Columns 1 and 2 run through the four combinations of two levels: A is 0, 1, 0, 1 and B
        // is 0, 0, 1, 1. The responses hold 10 * r + c, so Y1 in row 2 is 23.
        for (int c = 1; c <= 4; ++c)
            for (int r = 1; r <= 4; ++r)
                mx->SetValue(c <= 2 ? float(((r - 1) >> (c - 1)) & 1) : float(10 * r + c), c, r,
                             mx->GetStartPln());
        // Turns the first two columns into design variables. Their two levels, 0 and 1, are the
        // very values written to the cells above.
        for (int c = 1; c <= 2; ++c) {
            CVarProps* p = t.GetXVarProps(c);
            p->SetVarType(VAR_DESIGNED);
            p->SetDataType(DT_CONTINUOUS);
            p->SetVarLevelType(1);
            p->SetDesignVarKind(1);
            p->AddContLevel(0.0f);
            p->AddContLevel(1.0f);
        }
        // The variable types were changed after CreateMatrix, so buffers and counts are brought up
        // to date before the design variables are counted and the table is saved.
        t.SetupVarDataBufs();
        t.RecountVectors();
        // Stops the test if the columns did not become design variables; the refusals below would
        // then be tested on an ordinary table.
        ASSERT_EQ(t.GetNumDesignVar(), 2);
        t.SaveToFile(path);
    }
    struct Case {
        const char* what;
        std::function<void(CStdEditorDoc*)> act;
        const char* sText; ///< "" when carried out
    };
    // Columns 1 and 2 are the design, 3 and 4 the responses. Inserting at 1 or 2 would touch the
    // design and is refused. Position 3 lies between B and the first response and is allowed.
    const Case cases[] = {
        {"a design variable", [](CStdEditorDoc* d) { d->DeleteVariables(CSet("2")); },
         "Can't delete a design variable"},
        {"design variables among others", [](CStdEditorDoc* d) { d->DeleteVariables(CSet("1-3")); },
         "Some of your selected variables are design variables.\nUnselect these variables and try again"},
        {"a response", [](CStdEditorDoc* d) { d->DeleteVariables(CSet("4")); }, ""},
        {"a sample", [](CStdEditorDoc* d) { d->DeleteSamples(CSet("2")); },
         "Can't delete a sample from a designed data table"},
        {"samples", [](CStdEditorDoc* d) { d->DeleteSamples(CSet("1-2")); },
         "Can't delete samples from a designed data table"},
        {"insert a sample", [](CStdEditorDoc* d) { d->InsertSample(2); },
         "You cannot insert samples into a designed data table"},
        {"insert left of the first design variable",
         [](CStdEditorDoc* d) { d->InsertVariables(1, 1, nullptr, nullptr, false); },
         "You cannot insert to the left of a design variable"},
        {"insert between design variables",
         [](CStdEditorDoc* d) { d->InsertVariables(1, 2, nullptr, nullptr, false); },
         "You cannot insert between two design variables"},
        {"insert before a response",
         [](CStdEditorDoc* d) { d->InsertVariables(1, 3, nullptr, nullptr, false); }, ""},
    };
    for (const Case& c : cases) {
        CStdEditorDoc* d = Open(path);
        ASSERT_NE(d, nullptr) << c.what;
        // Confirms that the design property survived saving and loading; the refusals depend on
        // it.
        ASSERT_TRUE(d->GetRawData()->IsDesignDataSet()) << c.what;
        hooks.boxes.clear();
        const int32_t nCols = d->GetRawData()->GetNumVar(), nRows = d->GetRawData()->GetNumSam();
        // No earlier step is made here, so the plain count serves to show that a refused edit
        // added nothing to Undo.
        const int32_t nDone = Done(d);
        c.act(d);
        if (*c.sText) {
            ASSERT_EQ(hooks.boxes.size(), 1u) << c.what;
            EXPECT_EQ(hooks.boxes[0].text, c.sText) << c.what;
            EXPECT_EQ(d->GetRawData()->GetNumVar(), nCols) << c.what;
            EXPECT_EQ(d->GetRawData()->GetNumSam(), nRows) << c.what;
            EXPECT_EQ(Done(d), nDone) << c.what;
        } else {
            EXPECT_TRUE(hooks.boxes.empty()) << c.what << ": " << hooks.boxes[0].text;
            // Columns alone are compared, because the edits that pass in this table all add or
            // remove a variable.
            EXPECT_NE(d->GetRawData()->GetNumVar(), nCols) << c.what;
        }
        // Edits that went through have changed the document; it is closed without its modified
        // mark.
        d->SetModifiedFlag(false);
        Close(d);
    }
}

TEST_F(ImportStructure, DeleteVariablesUndoRestoresAndNamesTheTask)
{
    CStdEditorDoc* d = Numbered(4, 3);
    d->DeleteVariables(CSet("2-3"));
    ASSERT_EQ(d->GetRawData()->GetNumVar(), 2);
    // The former column 4 has moved up to position 2: 104 is row 1, column 4.
    EXPECT_EQ(Cell(d, 2, 1), 104.0f);
    EXPECT_EQ(d->GetTaskManager()->GetTask(Done(d) - 1)->GetName(), "Delete Variables");
    EXPECT_TRUE(d->GetGridData()->IsModified(MODIFY_STRUCTURE));
    d->OnModifyUndo();
    ASSERT_EQ(d->GetRawData()->GetNumVar(), 4);
    // Undo brings back the values along with the column: 203 is row 2 of the deleted column 3.
    EXPECT_EQ(Cell(d, 3, 2), 203.0f);
}

TEST_F(ImportStructure, ThreeWayDeletesRefuseEverythingAndCheckLocks)
{
    auto* d = static_cast<CStdEditorDoc*>(tmpl.CreateDocument());
    d->Create3DGridData(2, 0, 4, 3, false); // O2V: 4 primary x 3 secondary samples
    // The document already holds its table and is passed in with an empty path. The test goes on
    // with the pointer that comes back.
    d = static_cast<CStdEditorDoc*>(tmpl.OpenDocumentFile(d, "", nullptr, true));
    // Each primary sample takes three consecutive rows: 1 covers rows 1-3, 2 covers 4-6, and so on
    // up to 12.
    ASSERT_EQ(d->GetRawData()->GetNumSam(), 12);
    d->DeletePriSamples(CSet("1-4"));
    // The boxes are not cleared in this test, so the counts add up: one after this refusal, two
    // after the next.
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Can't delete all primary samples in a data table");
    EXPECT_EQ(d->GetRawData()->GetNumSam(), 12);
    // A locked cell in primary sample 2 (row 5) keeps it.
    d->GetGridData()->GetRowProps(5)->SetLockLevel(3);
    // Samples 2 and 3 span rows 4-9, which include the locked row 5. One locked row is enough to
    // refuse the whole delete, sample 3 included.
    d->DeletePriSamples(CSet("2-3"));
    ASSERT_EQ(hooks.boxes.size(), 2u);
    EXPECT_EQ(hooks.boxes[1].text,
              "Some of your selected samples contains locked cells.\nUnselect these samples and try again");
    d->GetGridData()->GetRowProps(5)->SetLockLevel(0);
    // With the lock gone, three of the four primary samples go and the three rows of sample 2
    // remain.
    d->DeletePriSamples(CSet("1,3-4"));
    EXPECT_EQ(d->GetRawData()->GetNumSam(), 3);
}

TEST_F(ImportStructure, DeleteAsksPrimaryOrSecondaryOnlyWherePairsAre)
{
    // Pairs exist in one direction of a three-way table. A delete along that direction has to ask
    // which mode is meant; along the other it goes ahead.
    struct Case {
        bool bOV2;
        bool bCols; ///< select columns, else rows
        bool bAsks;
        bool bAsksSamples;
    };
    // With bOV2 the columns are pairs, 3 x 2 = 6 of them by 4 rows. Without it the rows are, 2 x 3
    // = 6 of them by 3 columns. Both directions are tried on both kinds of table.
    for (const Case& c : {Case{true, true, true, false}, Case{true, false, false, false},
                          Case{false, false, true, true}, Case{false, true, false, false}}) {
        auto* d = static_cast<CStdEditorDoc*>(tmpl.CreateDocument());
        if (c.bOV2)
            d->Create3DGridData(3, 2, 4, 0, false);
        else
            d->Create3DGridData(3, 0, 2, 3, false);
        d = static_cast<CStdEditorDoc*>(tmpl.OpenDocumentFile(d, "", nullptr, true));
        int nAsked = 0;
        bool bAskedSamples = false;
        // Replaces the runner of the previous round, whose captured counters have gone out of
        // scope. Returning false is the Cancel that must leave the table whole.
        SetEditDlgRunner<CDelete3DDlg>([&](CDelete3DDlg& dlg) {
            ++nAsked;
            bAskedSamples = dlg.m_bSamples;
            return false; // Cancel
        });
        CGridRenderer* r = d->GetCoreRenderer();
        if (c.bCols)
            r->SelectCol(1, SEL_REPLACE);
        else
            r->SelectRow(1, SEL_REPLACE);
        // The product falls whether a column or a row goes. The first table has 6 * 4 = 24 cells
        // and drops to 18 without one row; the other has 18 and drops to 12 without one column.
        const int32_t nCells = d->GetRawData()->GetNumVar() * d->GetRawData()->GetNumSam();
        d->OnEditDelete();
        EXPECT_EQ(nAsked, c.bAsks ? 1 : 0);
        if (c.bAsks) {
            EXPECT_EQ(bAskedSamples, c.bAsksSamples);
            EXPECT_EQ(d->GetRawData()->GetNumVar() * d->GetRawData()->GetNumSam(), nCells); // Cancel: nothing
        } else {
            EXPECT_LT(d->GetRawData()->GetNumVar() * d->GetRawData()->GetNumSam(), nCells);
        }
        Close(d);
    }
}

TEST_F(ImportStructure, DeleteTakesTheSelectedColumnsOrRows)
{
    CStdEditorDoc* d = Numbered(3, 3);
    CGridRenderer* r = d->GetCoreRenderer();
    d->OnEditDelete(); // nothing selected: nothing happens
    EXPECT_EQ(Done(d), 0);
    r->SelectCol(2, SEL_REPLACE);
    d->OnEditDelete();
    EXPECT_EQ(d->GetRawData()->GetNumVar(), 2);
    EXPECT_EQ(d->GetRawData()->GetNumSam(), 3);
    // Old column 3 now stands at position 2: 103 is row 1, column 3.
    EXPECT_EQ(Cell(d, 2, 1), 103.0f);
    // Fetched again, so the test does not rely on the pointer from before the structure changed.
    r = d->GetCoreRenderer();
    r->SelectRow(1, SEL_REPLACE);
    d->OnEditDelete();
    EXPECT_EQ(d->GetRawData()->GetNumSam(), 2);
    // Row 2 has moved up to row 1 and the column shift still holds: 203 is row 2, column 3.
    EXPECT_EQ(Cell(d, 2, 1), 203.0f);
}

TEST_F(ImportStructure, NewVariablesTakeUserDecimalsOrTheNeighboursLook)
{
    // Differs from the precision of 5 given to column 2 below, so the checks can tell a copied
    // look from the user's default.
    core->GetCurUserDefs()->SetEdDecimals(2);
    CStdEditorDoc* d = Numbered(3, 2);
    CVarProps* p2 = d->GetGridData()->GetColProps(2);
    p2->SetPixelWidth(120);
    p2->SetCellFormat(2, 1, 5);
    // One new variable goes in at position 2, and what stood there moves to 3. The new one takes
    // width, format type and precision from that displaced neighbour, not from the user's
    // decimals.
    d->InsertVariables(1, 2, nullptr, nullptr, false);
    ASSERT_EQ(d->GetRawData()->GetNumVar(), 4);
    const CVarProps* pNew = d->GetGridData()->GetColProps(2);
    EXPECT_EQ(pNew->GetPixelWidth(), 120);
    EXPECT_EQ(pNew->GetFormatType(), 2);
    EXPECT_EQ(pNew->GetFormatPrecision(), 5);
    // Inserted without names or values, the variable gets the placeholder name "*" and missing
    // cells, while old column 2 carries its 102 along to position 3.
    EXPECT_EQ(VarName(d, 2), "*");
    EXPECT_TRUE(IsMiss(Cell(d, 2, 1)));
    EXPECT_EQ(Cell(d, 3, 1), 102.0f);
    EXPECT_TRUE(d->GetGridData()->IsModified(MODIFY_STRUCTURE | MODIFY_VALUES | MODIFY_NAMES));

    // Appending at the right edge has no displaced neighbour to copy, so the new columns get the
    // user's 2 decimals and a width of 75.
    d->ExpandWidth(2, nullptr, nullptr, false);
    ASSERT_EQ(d->GetRawData()->GetNumVar(), 6);
    EXPECT_EQ(d->GetGridData()->GetColProps(6)->GetFormatPrecision(), 2);
    EXPECT_EQ(d->GetGridData()->GetColProps(6)->GetPixelWidth(), 75);

    // A count of 0 adds no undo step.
    const int32_t nDone = Done(d);
    // The last task's name is kept as well as the count, so a zero edit that replaced the latest
    // step would be noticed too.
    const std::string sLast = d->GetTaskManager()->GetTask(nDone - 1)->GetName();
    d->ExpandHeight(0);
    d->ExpandWidth(0, nullptr, nullptr, false);
    EXPECT_EQ(Done(d), nDone);
    EXPECT_EQ(d->GetTaskManager()->GetTask(nDone - 1)->GetName(), sLast);
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST_F(ImportStructure, AppendCommandsAskForTheCountAndUndoRemovesTheRows)
{
    CStdEditorDoc* d = Numbered(2, 2);
    int32_t nMax = 0;
    // Reads the limit that the command put into the dialog before it was shown, then types 3 and
    // confirms.
    SetEditDlgRunner<CAppendSamsDlg>([&](CAppendSamsDlg& dlg) {
        nMax = dlg.nMaxNumSams;
        dlg.OnInitDialog();
        dlg.OnTextChanged(IDC_APPSAMS_NUM, "3");
        return dlg.OnOK(true);
    });
    d->OnEditAppendSamples();
    // The limit is what still fits: 999999 samples in all less the 2 that are there.
    EXPECT_EQ(nMax, 999999 - 2);
    ASSERT_EQ(d->GetRawData()->GetNumSam(), 5);
    EXPECT_EQ(d->GetTaskManager()->GetTask(Done(d) - 1)->GetName(), "Append Samples");
    d->OnModifyUndo();
    EXPECT_EQ(d->GetRawData()->GetNumSam(), 2);
    // 202 is row 2, column 2: taking the three rows back left the original ones as they were.
    EXPECT_EQ(Cell(d, 2, 2), 202.0f);
    // The three-way secondary variables keep the plain defaults.
    core->GetCurUserDefs()->SetEdDecimals(2);
    auto* t = static_cast<CStdEditorDoc*>(tmpl.CreateDocument());
    t->Create3DGridData(2, 2, 3, 0, false);
    t = static_cast<CStdEditorDoc*>(tmpl.OpenDocumentFile(t, "", nullptr, true));
    // The table starts with 2 x 2 = 4 columns. A third secondary variable under both primary ones
    // makes 2 x 3 = 6, and these keep precision 4 although the user's decimals are 2.
    t->AppendSecVariables(1);
    ASSERT_EQ(t->GetRawData()->GetNumVar(), 6);
    EXPECT_EQ(t->GetGridData()->GetColProps(6)->GetFormatPrecision(), 4);
    // A third primary variable brings all three secondary ones with it, 3 x 3 = 9 columns, and
    // here the user's 2 decimals do apply.
    t->AppendPriVariables(1);
    ASSERT_EQ(t->GetRawData()->GetNumVar(), 9);
    EXPECT_EQ(t->GetGridData()->GetColProps(9)->GetFormatPrecision(), 2);
}

// --- import into the document -------------------------------------------------------------------------

TEST_F(ImportStructure, EditorTargetAsksTheBoundsQuestionAndPlacesInScreenOrder)
{
    CStdEditorDoc* d = Numbered(10, 10);
    hooks.AnswerNextBox(plat::IDYES);
    std::unique_ptr<CEditorImpInterface> t = d->CreateImpInterface(IMPORT_PASTE, nullptr);
    // The range is zero-based with both ends included, rows first: 14 rows and 12 columns. Against
    // 10 x 10 cells that leaves 4 rows and 2 columns over, the numbers in the question.
    ASSERT_TRUE(t->CanImport(CCellRange(0, 13, 0, 11), {}, {}));
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text,
              "The source data exceeds the Editor bounds with 2 columns and 4 rows.\nThe exceeding "
              "data will not be imported.\n\nDo you still want to perform the import?");
    // The calls follow a fixed order: CanImport settles range and questions, InitImport opens the
    // import, the Put calls deliver and ExitImport ends it.
    t->InitImport();
    int nIn = 0;
    for (int32_t r = 0; r < 14; ++r)
        for (int32_t c = 0; c < 12; ++c)
            nIn += t->PutValue(r, c, -1.0) ? 1 : 0;
    t->ExitImport();
    // Of the 14 * 12 = 168 values offered, the 100 inside the table are taken. PutValue returns
    // false for the other 68 and does not write them elsewhere.
    EXPECT_EQ(nIn, 100);
    EXPECT_EQ(Cell(d, 10, 10), -1.0f);
}

TEST_F(ImportStructure, EmptyDocumentGetsATableOfTheRangeOrAThreeWayOne)
{
    auto* d = static_cast<CStdEditorDoc*>(tmpl.CreateDocument());
    {
        std::unique_ptr<CEditorImpInterface> t = d->CreateImpInterface(IMPORT_FILE, nullptr);
        // With no table to fit into, CanImport itself makes one from the range: rows 0-5 become 6
        // samples and columns 0-3 become 4 variables, before a single value is delivered.
        ASSERT_TRUE(t->CanImport(CCellRange(0, 5, 0, 3), {}, {}));
        EXPECT_TRUE(t->IsTgtCreated());
        EXPECT_EQ(d->GetRawData()->GetNumVar(), 4);
        EXPECT_EQ(d->GetRawData()->GetNumSam(), 6);
    }
    tmpl.CloseDocument(d);
    auto* d3 = static_cast<CStdEditorDoc*>(tmpl.CreateDocument());
    SImport3DRequest seen;
    ImportAskers().import3D = [&](SImport3DRequest& r) {
        // Copied before the answers are written, so the proposal can be checked apart from what
        // the user chose.
        seen = r;
        // Chooses the layout with paired samples. 3 primary x 2 secondary samples make 6 rows,
        // matching the range of the source.
        r.bOV2 = false;
        r.nPriSams = 3;
        r.nSecSams = 2;
        return true;
    };
    std::unique_ptr<CEditorImpInterface> t = d3->CreateImpInterface(IMPORT_FILE, nullptr);
    t->SetResizeTarget();
    ASSERT_TRUE(t->CanImport(CCellRange(0, 5, 0, 3), {}, {}));
    // The proposal carries the size of the range, 4 variables and 6 samples, with bOV2 preset. The
    // answers overrule it, as the next checks on the table show.
    EXPECT_EQ(seen.nPriVars, 4);
    EXPECT_EQ(seen.nPriSams, 6);
    EXPECT_TRUE(seen.bOV2);
    EXPECT_TRUE(d3->GetRawData()->Is3DDataSet());
    EXPECT_EQ(d3->GetRawData()->GetNumSam(), 6);
    tmpl.CloseDocument(d3);
}

TEST_F(ImportStructure, CanImportLooksAtTheCursorAndTheFirstCell)
{
    CStdEditorDoc* d = Numbered(4, 4);
    CGridRenderer* r = d->GetCoreRenderer();
    r->SetCursorPos({3, 3});
    bool bCursor = false, bOrigin = false;
    // The result says whether any place can take an import; the two flags tell which: the cursor's
    // cell or the first cell.
    EXPECT_TRUE(d->CanImport(&bCursor, &bOrigin));
    EXPECT_TRUE(bCursor && bOrigin);
    // Locks the row of the first cell and not that of the cursor, so the origin drops out while
    // the import as a whole stays possible.
    d->GetGridData()->GetRowProps(1)->SetLockLevel(3);
    EXPECT_TRUE(d->CanImport(&bCursor, &bOrigin));
    EXPECT_TRUE(bCursor);
    EXPECT_FALSE(bOrigin);
    // Now both places are locked and nothing is left to offer.
    d->GetGridData()->GetRowProps(3)->SetLockLevel(3);
    EXPECT_FALSE(d->CanImport(&bCursor, &bOrigin));
    // The locks are removed right after this, so the last refusal comes from the read-only state
    // alone.
    d->GetGridData()->SetModifyBits(MODIFY_READONLY);
    d->GetGridData()->GetRowProps(1)->SetLockLevel(0);
    d->GetGridData()->GetRowProps(3)->SetLockLevel(0);
    EXPECT_FALSE(d->CanImport(&bCursor, &bOrigin));
}

/// A handler that writes two cells and then fails with the code it was given.
class HalfwayHandler : public CPlaceholderHandler {
public:
    explicit HalfwayHandler(int32_t nCode)
        : CPlaceholderHandler("CHalfway", "Halfway", "ASCII|*.TXT|"), m_nCode(nCode)
    {}
    // Does not open the file, so a test may pass any path. It asks for 2 rows by 10 columns and
    // behaves as an import that either breaks off after two cells or fills the block with 7.
    int32_t DoImportFile(const std::string&, CImportInterface* p) override
    {
        // Leaves before InitImport: with nothing opened, there is nothing to end.
        if (!p->CanImport(CCellRange(0, 1, 0, 9), {}, {}))
            return IMPEXP_FAILED;
        p->InitImport();
        // From here on, leaving the function without Release lets the guard end the import. The
        // early return below depends on that.
        CImportGuard guard(p);
        p->PutValue(0, 0, 1.0);
        p->PutValue(0, 1, 2.0);
        if (m_nCode != IMPEXP_OK)
            return m_nCode;
        // Writes over the 1 and the 2 as well, so after a successful import the whole block reads
        // 7.
        for (int32_t r = 0; r < 2; ++r)
            for (int32_t c = 0; c < 10; ++c)
                p->PutValue(r, c, 7.0);
        // Released first, so that the explicit ExitImport is the one and only end of the import.
        guard.Release();
        p->ExitImport();
        return IMPEXP_OK;
    }

private:
    int32_t m_nCode;
};

TEST_F(ImportStructure, FileImportIntoTheCurrentTable)
{
    struct Case {
        int32_t nCode;
        bool bOk;
    };
    for (const Case& c : {Case{IMPEXP_OK, true}, Case{IMPEXP_CORRUPT, false}, Case{IMPEXP_FAILED, false}}) {
        // The factory has to be in place before CreateImpExpHandlers builds the handlers from it.
        // Slot 16 is the one the ASCII import command reaches. The lambda refers to the loop's c,
        // so it is taken out again at the end of the round.
        SetHandlerFactory(EHandlerTable::Import, 16,
                          [&] { return std::make_unique<HalfwayHandler>(c.nCode); });
        CreateImpExpHandlers();
        CStdEditorDoc* d = Numbered(100, 5);
        RecordingView view(d->GetGridData());
        d->AddView(&view);
        // Ten columns from 95 on would reach 104, four past the last one, which forces the bounds
        // question. The two rows land on 2 and 3.
        view.r.SetCursorPos({95, 2});
        // Puts one step on the Undo list, to see that a successful import empties the list and a
        // failed one keeps it.
        d->ExpandHeight(1);
        // Clears the marks left by the preparation, so that IsModified afterwards speaks for the
        // import alone.
        d->ClearModified();
        ImportAtCursorFrom("in.txt");
        hooks.boxes.clear();
        d->DoFileImport(ID_FILE_IMPORT_ASCII);
        if (c.bOk) {
            // The reported range is cut to the table: 95-100 rather than 95-104.
            EXPECT_EQ(view.lastCols.GetIntervalString(), "95-100");
            EXPECT_EQ(Cell(d, 95, 2), 7.0f);
            EXPECT_EQ(Cell(d, 100, 3), 7.0f);
            EXPECT_EQ(Done(d), 0); // Undo is gone
            EXPECT_TRUE(d->IsModified());
        } else {
            // The cleared cells are back and nothing is marked.
            EXPECT_EQ(Cell(d, 95, 2), 295.0f);
            EXPECT_EQ(Cell(d, 96, 2), 296.0f);
            EXPECT_EQ(Cell(d, 97, 3), 397.0f);
            EXPECT_FALSE(d->IsModified());
            // The step made by ExpandHeight is still there to undo.
            EXPECT_EQ(Done(d), 1);
            // The bounds question (the block reaches past column 100), then the failure's text.
            ASSERT_EQ(hooks.boxes.size(), c.nCode == IMPEXP_FAILED ? 1u : 2u);
            EXPECT_NE(hooks.boxes[0].text.find("4 columns"), std::string::npos);
            if (c.nCode != IMPEXP_FAILED) {
                EXPECT_NE(hooks.boxes[1].text.find("\"in.txt\""), std::string::npos);
            }
        }
        // The document holds a pointer to this local view, so the view is taken out before it goes
        // out of scope.
        d->RemoveView(&view);
        Close(d);
        DestroyImpExpHandlers();
        SetHandlerFactory(EHandlerTable::Import, 16, nullptr);
    }
}

/// An import that ends early after it has delivered: names, a text in a continuous column (its
/// numbers then levels), a new and an existing set; it then fails with a code (`nCode`), throws
/// (`bThrow`), or throws before its own end (`bThrowEarly`, the guard ends the import). With
/// `bText`, the delivery is the text handler's own import of `sText`.
class AbortingHandler : public CPlaceholderHandler {
public:
    AbortingHandler(int32_t nCode, bool bThrow, bool bThrowEarly, std::string sText)
        : CPlaceholderHandler("CAborting", "Aborting", "ASCII|*.TXT|"), m_nCode(nCode), m_bThrow(bThrow),
          m_bThrowEarly(bThrowEarly), m_sText(std::move(sText))
    {}
    int32_t DoImportFile(const std::string& sPath, CImportInterface* p) override
    {
        if (!m_sText.empty()) {
            // The stream is a temporary and closes at the end of this statement, so the text is on
            // disk before the import below reads it.
            std::ofstream(sPath, std::ios::binary) << m_sText;
            CAsciiImpExpHandler ascii;
            if (ascii.ImportFileDirect(sPath, p, 1, 1) != IMPEXP_OK)
                return IMPEXP_FAILED;
        } else {
            // The data are 4 rows by 3 columns. The second range is one row of three variable
            // names, the third one column of four sample names.
            if (!p->CanImport(CCellRange(0, 3, 0, 2), CCellRange(0, 0, 0, 2), CCellRange(0, 3, 0, 0)))
                return IMPEXP_FAILED;
            p->InitImport();
            CImportGuard guard(p);
            // The focus decides what the following Put calls address. The same zero-based position
            // (0, 0) is a variable name here and a data cell once the focus is FOCUS_DATA.
            p->m_nFocus = FOCUS_VARNAMES;
            p->PutText(0, 0, "Mass");
            p->PutText(0, 1, "Remark");
            p->m_nFocus = FOCUS_SAMNAMES;
            p->PutText(1, 0, "new1");
            p->m_nFocus = FOCUS_DATA;
            p->PutValue(0, 0, 1.5);
            // Text in a column that so far held numbers. This makes the target change the
            // variable's type and levels, which a rollback of the cells alone would not restore.
            p->PutText(1, 1, "remeasured");
            p->PutValue(2, 2, 7.0);
            // "Imported" is new to the table, while "Mine" exists there with other members and so
            // raises the question that the test answers with Yes.
            for (const char* name : {"Imported", "Mine"}) {
                CSet set("1-2");
                set.SetSetType(SET_ANYVARS);
                set.SetSetName(name);
                p->PutSetUpdate(set);
            }
            // Thrown while the guard is still armed, so unwinding ends the import before the
            // exception reaches the caller.
            if (m_bThrowEarly)
                throw plat::CFileException(plat::CFileException::genericException, 0);
            guard.Release();
            p->ExitImport();
        }
        // Reached after the import has ended in the regular way. The table must come back even
        // though ExitImport has already run.
        if (m_bThrow)
            throw CInternErrException();
        return m_nCode;
    }

private:
    int32_t m_nCode;
    bool m_bThrow, m_bThrowEarly;
    std::string m_sText;
};

// An import into the open table at a cell below its top that ends early, after the target has
// taken names, texts that make a continuous column's numbers levels, and sets, or before it ended:
// the table comes back exactly as it was (every cell above, in and below the import, the names,
// the variables' records, the sets), and nothing is marked.
TEST_F(ImportStructure, AnAbortedImportAtTheCursorChangesNothing)
{
    // Names over their values, a remark in the second column.
    const std::string text = "Probe,Mass,Remark,pH\nn1,1.5,2.25,7.1\nn2,1.75,remeasured,7.2\nn3,2,3.5,7.3\n";
    struct Case {
        const char* sWhat;
        int32_t nCode;
        bool bThrow, bThrowEarly;
        std::string sText;
    } cases[] = {
        {"the text import, then a failure code", IMPEXP_CORRUPT, false, false, text},
        {"the text import, then an internal error", IMPEXP_OK, true, false, text},
        {"a delivery, then a failure code", IMPEXP_CORRUPT, false, false, ""},
        {"a delivery that throws before its end", IMPEXP_OK, false, true, ""},
    };
    // A snapshot of all that an import can alter here. The parts are kept apart so that a failure
    // shows which kind of content changed.
    struct STable {
        std::vector<float> cells;
        std::vector<std::string> names, props, sets;
        bool operator==(const STable&) const = default;
    };
    // Cells are stored column by column, so with 30 rows, row s of column c sits at index (c - 1)
    // * 30 + s - 1. The failure message below turns that back into a position.
    const auto take = [](CStdEditorDoc* d) {
        STable t;
        CRawData* r = d->GetRawData();
        for (int32_t c = 1; c <= r->GetNumVar(); ++c) {
            t.names.push_back(VarName(d, c));
            const CVarProps& v = *r->GetVarPropsList()[size_t(c - 1)];
            // The type and the number of levels are what a text in a continuous column would
            // change.
            t.props.push_back(std::to_string(v.GetDataType()) + " " + std::to_string(v.GetNumLevels()));
            for (int32_t s = 1; s <= r->GetNumSam(); ++s)
                t.cells.push_back(Cell(d, c, s));
        }
        for (int32_t s = 1; s <= r->GetNumSam(); ++s)
            t.names.push_back(SamName(d, s));
        for (const CSetList* l : {&r->GetVarSets(), &r->GetSamSets()})
            for (const auto& set : *l)
                t.sets.push_back(set->GetSetName() + " " + set->GetIntervalString());
        return t;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sWhat);
        SetHandlerFactory(EHandlerTable::Import, 16, [&] {
            return std::make_unique<AbortingHandler>(c.nCode, c.bThrow, c.bThrowEarly, c.sText);
        });
        CreateImpExpHandlers();
        CStdEditorDoc* d = Numbered(5, 30);
        auto mine = std::make_unique<CSet>("4-5");
        mine->SetSetType(SET_ANYVARS);
        mine->SetSetName("Mine");
        d->GetRawData()->AddVarSet(std::move(mine));
        RecordingView view(d->GetGridData());
        d->AddView(&view);
        // Column 2, row 16 leaves rows above and below the import as well as columns beside it, so
        // a rollback that writes to the wrong place shows up there.
        view.r.SetCursorPos({2, 16});
        d->ClearModified();
        ImportAtCursorFrom(tmp.File("in.csv"));
        hooks.AnswerNextBox(plat::IDYES); // the question of the set that exists
        // Taken as the last thing before the import, after the set, the view and the cursor are in
        // place.
        const STable before = take(d);
        // Lets the run go on after the case that throws CInternErrException, so its effect on the
        // table can be examined.
        hooks.SetContinueOnInternalError(true);
        d->DoFileImport(ID_FILE_IMPORT_ASCII);
        const STable after = take(d);
        EXPECT_EQ(after.names, before.names);
        EXPECT_EQ(after.props, before.props);
        EXPECT_EQ(after.sets, before.sets);
        // The loop indexes both lists by the same i, so their sizes must agree first.
        ASSERT_EQ(after.cells.size(), before.cells.size());
        // Compares bit patterns, since a float comparison would call 0 and -0 equal and two NaNs
        // different. Index 47, for example, is reported as column 47 / 30 + 1 = 2, row 47 % 30 + 1
        // = 18.
        for (size_t i = 0; i < after.cells.size(); ++i)
            if (std::bit_cast<uint32_t>(after.cells[i]) != std::bit_cast<uint32_t>(before.cells[i]))
                ADD_FAILURE() << "column " << i / 30 + 1 << ", row " << i % 30 + 1 << ": " << before.cells[i]
                              << " became " << after.cells[i];
        EXPECT_FALSE(d->IsModified());
        d->RemoveView(&view);
        Close(d);
        DestroyImpExpHandlers();
        SetHandlerFactory(EHandlerTable::Import, 16, nullptr);
        hooks.boxes.clear();
    }
}

TEST_F(ImportStructure, FromOriginStartsAtTheFirstCell)
{
    SetHandlerFactory(EHandlerTable::Import, 16, [] { return std::make_unique<HalfwayHandler>(IMPEXP_OK); });
    CreateImpExpHandlers();
    CStdEditorDoc* d = Numbered(12, 4);
    // Away from the first cell, so an import that used the cursor by mistake would be noticed.
    d->GetCoreRenderer()->SetCursorPos({5, 3});
    // Import Target: the preset is a new table; the user takes the origin.
    SetEditDlgRunner<CImportTargetDlg>([](CImportTargetDlg& dlg) {
        dlg.OnInitDialog();
        EXPECT_TRUE(dlg.IsChecked(IDC_IMPTGT_NEW));
        dlg.OnClicked(IDC_IMPTGT_ORIGIN);
        return dlg.OnOK(true);
    });
    int nShown = 0;
    SetImportFileChooser([&](CFileFilterManager&, std::string& s) {
        s = "in.txt";
        return nShown++ == 0;
    });
    d->DoFileImport(ID_FILE_IMPORT_ASCII);
    EXPECT_EQ(Cell(d, 1, 1), 7.0f);
    EXPECT_EQ(Cell(d, 10, 2), 7.0f);
    // The block covers columns 1-10 of rows 1-2; 111 in column 11 is the first cell beyond it and
    // keeps its value.
    EXPECT_EQ(Cell(d, 11, 1), 111.0f);
    DestroyImpExpHandlers();
    SetHandlerFactory(EHandlerTable::Import, 16, nullptr);
}

TEST_F(ImportStructure, NewDocumentImportLeavesNoDocumentWhenItFails)
{
    SetHandlerFactory(EHandlerTable::Import, 16,
                      [] { return std::make_unique<HalfwayHandler>(IMPEXP_CORRUPT); });
    CreateImpExpHandlers();
    int nShown = 0;
    SetImportFileChooser([&](CFileFilterManager&, std::string& s) {
        s = "in.txt";
        return nShown++ == 0;
    });
    const size_t nDocs = tmpl.GetDocuments().size();
    CCoreDoc* p = nullptr;
    // The result is 2 for a failed import, against 1 for the successful one in the CSV test. The
    // document begun for the import must be gone again, and p must still be null.
    EXPECT_EQ(DoFileImport(ID_FILE_IMPORT_ASCII, p, false), 2);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(tmpl.GetDocuments().size(), nDocs);
    DestroyImpExpHandlers();
    SetHandlerFactory(EHandlerTable::Import, 16, nullptr);
}

TEST_F(ImportStructure, PreparingRoomForAPasteAndTakingItBack)
{
    CStdEditorDoc* d = Numbered(8, 3);
    std::string sTitle, sCols, sRows;
    bool bColsOn = false, bRowsOn = false;
    int32_t nProposed = -1;
    // Records what the dialog offers, then takes the columns if they can be chosen and overwriting
    // otherwise. One runner thus serves all the calls below.
    SetEditDlgRunner<CImportMethodDlg>([&](CImportMethodDlg& dlg) {
        dlg.OnInitDialog();
        sTitle = dlg.GetCaption();
        sCols = dlg.GetText(IDC_IMPMETH_COLS);
        sRows = dlg.GetText(IDC_IMPMETH_ROWS);
        bColsOn = dlg.IsEnabled(IDC_IMPMETH_COLS);
        bRowsOn = dlg.IsEnabled(IDC_IMPMETH_ROWS);
        nProposed = dlg.m_nMethod;
        dlg.OnClicked(bColsOn ? IDC_IMPMETH_COLS : IDC_IMPMETH_OVERWRITE);
        return dlg.OnOK(true);
    });
    int32_t nOrient = 0;
    bool bInsert = false;
    // The first size is a zero-based offset, two columns to the right, so the room opens at column
    // 3. The second is the block, 4 columns by 1 row. nOrient and bInsert come back with the
    // choice.
    ASSERT_TRUE(d->PrepareImportTarget(nOrient, IMPORT_PASTE, CSize{2, 0}, CSize{4, 1}, bInsert));
    EXPECT_EQ(sTitle, "Select Paste Method");
    EXPECT_EQ(sCols, "Insert as 4 new &columns");
    EXPECT_EQ(sRows, "Insert as 1 new &row");
    EXPECT_TRUE(bColsOn && bRowsOn);
    EXPECT_EQ(nProposed, 1);
    EXPECT_TRUE(bInsert);
    EXPECT_EQ(nOrient, 1);
    ASSERT_EQ(d->GetRawData()->GetNumVar(), 12);
    EXPECT_EQ(VarName(d, 3), "*");
    // Old column 3 has made way by four places, 3 + 4 = 7, and still holds its 103.
    EXPECT_EQ(Cell(d, 7, 1), 103.0f);
    // Needs the same offset and size and the answers that the preparation returned, as they say
    // what was inserted and where.
    d->UndoPrepareImportTarget(nOrient, CSize{2, 0}, CSize{4, 1}, bInsert);
    ASSERT_EQ(d->GetRawData()->GetNumVar(), 8);
    EXPECT_EQ(Cell(d, 3, 1), 103.0f);
    // Dropped whole variables leave only the column choice; a table without structure changes
    // is overwritten by a paste without a question.
    nOrient = 1;
    bInsert = false;
    ASSERT_TRUE(d->PrepareImportTarget(nOrient, IMPORT_DROP, CSize{0, 0}, CSize{3, 3}, bInsert));
    EXPECT_FALSE(bRowsOn);
    EXPECT_EQ(nProposed, 0);
    d->GetGridData()->SetModifyBits(MODIFY_ALL & ~MODIFY_STRUCTURE);
    // The runner sets the title whenever the dialog is shown, so a title that stays empty proves
    // that no question was asked.
    sTitle.clear();
    nOrient = 0;
    ASSERT_TRUE(d->PrepareImportTarget(nOrient, IMPORT_PASTE, CSize{0, 0}, CSize{3, 3}, bInsert));
    EXPECT_FALSE(bInsert);
    EXPECT_TRUE(sTitle.empty());
}

/// The cells of a table as text lines: names, then one line per sample.
std::vector<std::string> Dump(CRawData& t)
{
    std::vector<std::string> out;
    // The names line has no field in front for the sample names, whereas every sample line starts
    // with its name.
    auto mi = t.CreateMatrixInfo(0, false);
    std::string s;
    for (int32_t c = 1; c <= t.GetNumVar(); ++c)
        s += (c > 1 ? "\t" : "") + mi->GetColName(c);
    out.push_back(s);
    const CMatrix* m = t.GetRawDataMatrix();
    for (int32_t r = 1; r <= t.GetNumSam(); ++r) {
        s = mi->GetRowName(r);
        for (int32_t c = 1; c <= t.GetNumVar(); ++c) {
            const float f = m->GetValue(c, r, m->GetStartPln());
            // Missing cells become "m", the same mark as in the reference file. Numbers are
            // written with six decimals, so smaller differences do not show in a comparison of two
            // dumps.
            s += "\t" + (IsMiss(f) ? std::string("m") : std::to_string(f));
        }
        out.push_back(s);
    }
    return out;
}

TEST_F(ImportStructure, CsvThroughTheEditorEqualsTheExchangeDriver)
{
    std::ifstream exp(std::string(VELTRANE_SOURCE_DIR) + "/tests/editing/reference/import_expected.txt");
    ASSERT_TRUE(exp.good());
    std::vector<std::vector<std::string>> expected;
    for (std::string line; std::getline(exp, line);) {
        std::vector<std::string> f;
        std::stringstream ss(line);
        for (std::string x; std::getline(ss, x, '\t');)
            f.push_back(x);
        expected.push_back(f);
    }
    ASSERT_EQ(expected.size(), 6u);
    for (const char* name : {"import_minimal.csv", "import_all.csv"}) {
        const std::string path = std::string(VELTRANE_SOURCE_DIR) + "/tests/editing/reference/" + name;
        CreateImpExpHandlers();
        auto* h = dynamic_cast<CAsciiImpExpHandler*>(g_apImportHandlers[16]);
        ASSERT_NE(h, nullptr);
        // Set on the registered handler, so the same options apply to all three imports of the
        // round: through the command, into the driver's table and into the compare table.
        h->m_ImportFileOptions.bVarNames = h->m_ImportFileOptions.bSamNames = true;
        h->m_ImportFileOptions.cNameQualifier = h->m_ImportFileOptions.cNumQualifier = '"';
        SetImportFileChooser([&](CFileFilterManager&, std::string& s) {
            s = path;
            return true;
        });
        CCoreDoc* p = nullptr;
        ASSERT_EQ(DoFileImport(ID_FILE_IMPORT_ASCII, p, false), 1) << name;
        auto* d = dynamic_cast<CStdEditorDoc*>(p);
        ASSERT_NE(d, nullptr);
        // The title is the file name without its last four characters, ".csv".
        EXPECT_EQ(d->GetTitle(), std::string(name).substr(0, std::string(name).size() - 4));

        CTableImportTarget driver;
        // The same handler and file, now with a target that has no editor behind it. Equal dumps
        // mean that the editor's target places and converts the data as the plain one does.
        ASSERT_EQ(h->DoImportFile(path, &driver), 0);
        std::unique_ptr<CRawData> t = driver.TakeTable();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(Dump(*d->GetRawData()), Dump(*t)) << name;

        ASSERT_EQ(d->GetRawData()->GetNumVar(), 3) << name;
        ASSERT_EQ(d->GetRawData()->GetNumSam(), 4) << name;
        for (int32_t c = 1; c <= 3; ++c)
            EXPECT_EQ(VarName(d, c), expected[0][size_t(c - 1)]) << name;
        for (int32_t r = 1; r <= 4; ++r) {
            EXPECT_EQ(SamName(d, r), expected[size_t(r)][0]) << name;
            for (int32_t c = 1; c <= 3; ++c) {
                // Field 0 is the sample's name, so the value of column c stands at index c; the
                // names line has no such field and is read at c - 1.
                const std::string& e = expected[size_t(r)][size_t(c)];
                if (e == "m") {
                    EXPECT_TRUE(IsMiss(Cell(d, c, r))) << name << " " << r << "," << c;
                } else {
                    EXPECT_FLOAT_EQ(Cell(d, c, r), std::stof(e)) << name << " " << r << "," << c;
                }
            }
        }
        // Compare mode 2 against a table of 50s gives the script's relative differences.
        CStdEditorDoc* cmp = NewDoc(3, 4);
        for (int32_t r = 1; r <= 4; ++r)
            for (int32_t c = 1; c <= 3; ++c)
                SetCell(cmp, c, r, 50.0f);
        // Set before the target is made. The import then leaves differences from the 50s in the
        // cells instead of the file's values.
        cmp->SetCompareMode(2);
        std::unique_ptr<CEditorImpInterface> target = cmp->CreateImpInterface(IMPORT_FILE, nullptr);
        ASSERT_EQ(h->DoImportFile(path, target.get()), 0);
        for (int32_t r = 1; r <= 4; ++r)
            EXPECT_NEAR(Cell(cmp, 1, r), std::stod(expected[5][size_t(r)]), 1e-4) << name;
        Close(cmp);
        Close(d);
        DestroyImpExpHandlers();
    }
}

} // namespace
} // namespace test
