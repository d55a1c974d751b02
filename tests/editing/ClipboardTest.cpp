// Copy, Paste and Find/Replace of the editor, drops onto a grid and drags out of it: what lands
// where, what is refused, and that Undo and Redo give back the table bit for bit while refused
// or cancelled steps leave the undo history as it was (a cancel the table unmodified too).

#include "EditorFixture.h"
#include "RendererLink.h"
#include "TestHandlers.h"

#include "base/Codes.h"
#include "base/MissingValue.h"
#include "datatable/Raw3DData.h"
#include "editdlgs/ImportDlgs.h"
#include "editing/ClipCommands.h"
#include "editing/ClipTasks.h"
#include "editing/EditCommands.h"
#include "editing/EditorTask.h"
#include "grid/EditorSnapshot.h"
#include "grid/GridController.h"
#include "grid/GridRenderer.h"
#include "impexp/AsciiOptions.h"
#include "impexp/ImpExpHandler.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "sets/Set.h"
#include "store/FIB.h"
#include "store/KeptWork.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace test {
namespace {

/// A view with a renderer of its own that records the hints it receives.
class ClipView : public IEditorView {
public:
    // Registers itself with the document, and the destructor takes it out again, so the document
    // has to outlive the view. r is initialised before AddView so that it is ready for the first
    // hint. The document's grid data must exist already.
    explicit ClipView(CStdEditorDoc* d) : doc(d), r(d->GetGridData()), link(r)
    {
        r.Initialize();
        d->AddView(this);
    }
    ~ClipView() override { doc->RemoveView(this); }
    IGridRenderer* GetGridRenderer() override { return &link; }
    bool IsActiveView() const override { return true; }
    void OnDocUpdate(int32_t nHint, const void* pObject) override
    {
        hints.push_back(nHint);
        // The object behind this hint is a set of columns. It is kept as text right away, because
        // the pointer belongs to the caller. A hint without an object is recorded in hints but not
        // here.
        if (nHint == HINT_COLS_CHANGED && pObject)
            colHints.push_back(static_cast<const CSet*>(pObject)->GetIntervalString());
        if (nHint == HINT_RENDERER_CHANGED) {
            // The layout is computed before the selection is restored, so the selection is put
            // back onto the table in its new shape.
            r.RecalcLayout(doc->GetRawData());
            r.RestoreSelection();
        }
    }
    CStdEditorDoc* doc;
    CGridRenderer r;
    // Built from r, and therefore declared after it.
    RendererLink link;
    std::vector<int32_t> hints;
    std::vector<std::string> colHints;
};

// Each character counts 7 pixels in whatever font, so fitted column widths depend on the text
// alone and come out the same on every machine.
struct FixedWidths : IGridTextMeasurer {
    int32_t TextWidth(const std::string& s, EGridFont) override { return 7 * int32_t(s.size()); }
};

/// The whole table as values and names, to compare states bit for bit.
struct TableImage {
    int32_t nCols = 0, nRows = 0;
    // Cell values as bit patterns, column by column. Comparing integers tells 0 from -0 and treats
    // equal NaN patterns as equal, which a comparison of floats would not do.
    std::vector<uint32_t> bits;
    std::vector<std::string> names;
    friend bool operator==(const TableImage&, const TableImage&) = default;
};

/// Takes what a look at the pasted text proposes (names in the first row or column), as OK in the
/// text's dialog does; the chooser before it comes back at the end.
class ProposalChooser : public CAsciiOptionsChooser {
public:
    ProposalChooser() : m_pOld(SetAsciiOptionsChooser(this)) {}
    ~ProposalChooser() override { SetAsciiOptionsChooser(m_pOld); }
    bool ChooseImportOptions(CAsciiOptions& r, int nAttempt, const CAsciiOptions* pProposal) override
    {
        // Without a proposal the options stay as they were handed in. Only the first attempt is
        // accepted; a second one returns false, because offering the same options again could not
        // end differently.
        if (pProposal)
            r = *pProposal;
        return nAttempt == 0;
    }
    bool ChooseExportOptions(CAsciiOptions&, CScopeInfo&, std::string&, std::string&) override
    {
        return true;
    }

private:
    CAsciiOptionsChooser* m_pOld;
};

// Gives each test an in-memory clipboard and a fresh set of import and export handlers. Helpers
// script the method question and turn a table into comparable values, so a test can take its state
// before a command and check it after the command, after Undo and after Redo.
class ClipboardTest : public EditorFixture {
protected:
    ClipboardTest()
    {
        SetEditorClipboard(&clip);
        CreateImpExpHandlers();
        // The counter is static and would otherwise carry over from an earlier test.
        FailingHandler::calls = 0;
    }
    ~ClipboardTest() override
    {
        // Everything installed through free functions is taken back before the members go. The
        // clipboard pointer refers to the member clip, and the dialog runners capture this object.
        SetEditorClipboard(nullptr);
        SetReplaceDialog({});
        SetReplaceAsker({});
        StructAskers() = {};
        ClearEditDlgRunners();
        // Empties the first slot of the paste handlers, where several tests put a handler that
        // fails or asks.
        SetHandlerFactory(EHandlerTable::Paste, 0, {});
        GridDragState() = {};
    }
    static float Cell(CStdEditorDoc* d, int32_t c, int32_t r)
    {
        const CMatrix* m = d->GetRawData()->GetRawDataMatrix();
        return m->GetValue(c, r, m->GetStartPln());
    }
    // Writes past the editor: no view gets a hint, no undo step is made and no modified bit is set
    // by this helper itself.
    static void SetCell(CStdEditorDoc* d, int32_t c, int32_t r, float f)
    {
        CMatrix* m = d->GetRawData()->GetRawDataMatrix();
        m->SetValue(f, c, r, m->GetStartPln());
    }
    static std::string VarName(CStdEditorDoc* d, int32_t c)
    {
        return d->GetRawData()->CreateMatrixInfo(0, false)->GetColName(c);
    }
    static TableImage Image(CStdEditorDoc* d)
    {
        TableImage im;
        im.nCols = d->GetRawData()->GetNumVar();
        im.nRows = d->GetRawData()->GetNumSam();
        auto mi = d->GetRawData()->CreateMatrixInfo(0, false);
        for (int32_t c = 1; c <= im.nCols; ++c) {
            im.names.push_back(mi->GetColName(c));
            for (int32_t r = 1; r <= im.nRows; ++r)
                im.bits.push_back(std::bit_cast<uint32_t>(Cell(d, c, r)));
        }
        for (int32_t r = 1; r <= im.nRows; ++r)
            im.names.push_back(mi->GetRowName(r));
        return im;
    }
    /// Names and values as text: the variable names, then per sample its values and its name,
    /// samples apart by " | "; missing values "m".
    static std::string Layout(CStdEditorDoc* d)
    {
        auto mi = d->GetRawData()->CreateMatrixInfo(0, false);
        std::string s;
        for (int32_t c = 1; c <= d->GetRawData()->GetNumVar(); ++c)
            s += mi->GetColName(c) + " ";
        for (int32_t r = 1; r <= d->GetRawData()->GetNumSam(); ++r) {
            s += "|";
            for (int32_t c = 1; c <= d->GetRawData()->GetNumVar(); ++c) {
                const float f = Cell(d, c, r);
                // The conversion to an integer cuts off decimals, so 0.5 reads as 0 and 3.1 as 3.
                // Tests with fractions check those cells separately.
                s += " " + (IsMiss(f) ? std::string("m") : std::to_string(int32_t(f)));
            }
            s += " " + mi->GetRowName(r) + " ";
        }
        // Drops the space after the last sample name. A table of two columns and one row made by
        // Numbered gives "c1 c2 | 101 102 r1".
        return s.substr(0, s.size() - 1);
    }
    /// What the image leaves out: the vectors' kinds, formats and widths, and the sets.
    static std::string Records(CStdEditorDoc* d)
    {
        std::string s;
        const CRawData* t = d->GetRawData();
        // Pixel widths are part of the text, so a column width fitted anew shows up as a
        // difference even when no value or name changed.
        for (const auto& v : t->GetVarPropsList())
            s += "v" + std::to_string(v->GetDataType()) + "," + std::to_string(v->GetVarType()) + "," +
                 std::to_string(v->GetFormatType()) + "," + std::to_string(v->GetFormatWidth()) + "," +
                 std::to_string(v->GetFormatPrecision()) + "," + std::to_string(v->GetPixelWidth()) + ";";
        for (const auto& p : t->GetSamPropsList())
            s += "s" + std::to_string(p->GetSampleType()) + ";";
        for (const CSetList* l : {&t->GetVarSets(), &t->GetSamSets()})
            for (const auto& x : *l)
                s += "[" + x->GetSetName() + ":" + std::to_string(x->GetSetType()) + ":" +
                     x->GetIntervalString() + "]";
        return s;
    }
    /// A table whose cell (c, r) holds 100 r + c, columns named "c1".. and rows "r1"...
    CStdEditorDoc* Numbered(int32_t nCols, int32_t nRows)
    {
        // Cell (2, 3) holds 302. As long as there are fewer than 100 columns, every value tells
        // the row and column it came from, which makes moved vectors easy to follow.
        CStdEditorDoc* d = NewDoc(nCols, nRows);
        auto* mi = d->GetRawData()->GetRawDataMatrix();
        for (int32_t c = 1; c <= nCols; ++c) {
            mi->GetColNames()[size_t(c - 1)]->SetName("c" + std::to_string(c));
            for (int32_t r = 1; r <= nRows; ++r)
                SetCell(d, c, r, float(100 * r + c));
        }
        for (int32_t r = 1; r <= nRows; ++r)
            mi->GetRowNames()[size_t(r - 1)]->SetName("r" + std::to_string(r));
        return d;
    }
    CStdEditorDoc* NewOV2Doc()
    {
        auto* doc = static_cast<CStdEditorDoc*>(tmpl.CreateDocument());
        doc->Create3DGridData(2, 2, 3, 0, true);
        tmpl.SetNewDocTitle(core->GetNewDocTitle(1070));
        return static_cast<CStdEditorDoc*>(tmpl.OpenDocumentFile(doc, "", nullptr, true));
    }
    void PutText(const std::string& s)
    {
        // Only plain text goes onto the clipboard, without the editor's own format, so a paste has
        // to read it as text and cannot treat it as copied vectors.
        auto d = std::make_shared<CMemDataObject>();
        d->SetData(CF_TEXT, s);
        clip.SetRaw(d);
    }
    /// A Numbered(4, 5) table with its view, a FailingHandler of that size and throwing as the first
    /// paste handler, its format on the clipboard, the method question answered with columns.
    std::unique_ptr<ClipView> FailingPaste(CSize size, bool bThrow = false)
    {
        // size and bThrow are captured by value because the factory is called again after this
        // function has returned.
        SetHandlerFactory(EHandlerTable::Paste, 0,
                          [size, bThrow] { return std::make_unique<FailingHandler>(size, bThrow); });
        // The fixture's constructor has already created the handlers; they are created again so
        // that the factory just set is used.
        CreateImpExpHandlers();
        auto v = std::make_unique<ClipView>(Numbered(4, 5));
        auto data = std::make_shared<CMemDataObject>();
        data->SetData(FailingHandler::Format(), "x");
        clip.SetRaw(data);
        AnswerMethod(0);
        return v;
    }
    /// The answer of "Select ... Method": 0 columns, 1 rows, 2 overwrite, -1 cancel.
    void AnswerMethod(int32_t n)
    {
        // Goes through the dialog as a user would and records its title even when cancelled, so
        // the length of methodTitles is the number of times the question was asked. n is captured
        // by value because the runner stays installed after the call.
        SetEditDlgRunner<CImportMethodDlg>([this, n](CImportMethodDlg& d) {
            d.OnInitDialog();
            methodTitles.push_back(d.GetCaption());
            if (n < 0)
                return false;
            d.OnClicked(n == 0 ? IDC_IMPMETH_COLS : n == 1 ? IDC_IMPMETH_ROWS : IDC_IMPMETH_OVERWRITE);
            return d.OnOK(true);
        });
    }
    /// Column c becomes a category variable with the levels.
    static void MakeCategory(CStdEditorDoc* d, int32_t c, std::initializer_list<const char*> levels)
    {
        // The cells are left alone, and from now on their numbers are read as level indices in the
        // order given. With low and high, a cell of 1 reads "high". Callers set the cells of the
        // column afterwards.
        CVarProps* cat = d->GetGridData()->GetColProps(c);
        cat->SetDataType(DT_CATEGORY);
        cat->SetVarLevelType(VL_N_LEVEL);
        for (const char* l : levels)
            cat->AddCatLevel(l);
    }
    static int32_t Done(CStdEditorDoc* d) { return d->GetTaskManager()->GetNumDone(); }
    static std::string UndoName(CStdEditorDoc* d) { return d->GetTaskManager()->GetUndoName(); }
    /// Gives the document one step to undo (its first column's name through a paste).
    void OneStep(CStdEditorDoc* d, ClipView& v)
    {
        // Overwrites cell (1, 1) with 7. The clipboard content, the answer to the method question
        // and the cursor are all changed by this, so tests set their own after calling it. The
        // ASSERT at the end only leaves this helper; the calling test carries on.
        PutText("7");
        AnswerMethod(2);
        v.r.SetCursorPos({1, 1});
        OnEditPaste(*d);
        ASSERT_EQ(UndoName(d), "Paste");
    }
    bool Shown(const std::string& s) const
    {
        // Looks through all boxes recorded so far, so a message from an earlier step also counts
        // unless the test cleared the list in between.
        for (const auto& b : hooks.boxes)
            if (b.text.find(s) != std::string::npos)
                return true;
        return false;
    }

    CMemClipboard clip;
    std::vector<std::string> methodTitles;
};

// --- copy -----------------------------------------------------------------------------------------

TEST_F(ClipboardTest, CopyOffersEveryFormatAndRendersTabSeparatedText)
{
    CStdEditorDoc* d = Numbered(5, 3);
    ClipView v(d);
    // Columns 2 and 4 are not neighbours, so the copy has to leave out column 3 between them.
    v.r.SelectCol(2, SEL_ADD);
    v.r.SelectCol(4, SEL_ADD);
    ASSERT_TRUE(OnEditCopy(*d));
    std::unique_ptr<COleDataObject> data = clip.GetData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->IsDataAvailable(RegisterClipboardFormat("Kest Data Editor")));
    ASSERT_TRUE(data->IsDataAvailable(CF_TEXT));
    auto f = data->GetFileData(CF_TEXT);
    ASSERT_NE(f, nullptr);
    std::string text(size_t(f->GetLength()), '\0');
    f->Read(text.data(), text.size());
    EXPECT_NE(text.find("\"c2\"\t\"c4\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"r2\"\t202\t204\r\n"), std::string::npos) << text; // each number's shortest text
    // A later change of the table does not reach the copy.
    SetCell(d, 2, 1, 5.0f);
    // The data is fetched from the clipboard a second time after cell (2, 1) was changed. Equal
    // text shows that the copy holds its own values and does not render from the live table.
    auto f2 = clip.GetData()->GetFileData(CF_TEXT);
    std::string again(size_t(f2->GetLength()), '\0');
    f2->Read(again.data(), again.size());
    EXPECT_EQ(again, text);
}

TEST_F(ClipboardTest, CutPutsTheVectorsOnTheClipboardDeletesThemAndUndoBringsThemBack)
{
    CStdEditorDoc* d = Numbered(5, 3);
    ClipView v(d);
    v.r.SelectCol(2, SEL_ADD);
    v.r.SelectCol(4, SEL_ADD);
    const TableImage before = Image(d);
    // The cut is given the copy command as a function and removes the vectors that were copied: of
    // five columns, c1, c3 and c5 remain.
    OnEditCut(*d, [](CEditorDoc& doc) { return OnEditCopy(doc); });
    ASSERT_EQ(d->GetRawData()->GetNumVar(), 3);
    EXPECT_EQ(VarName(d, 2), "c3");
    EXPECT_EQ(VarName(d, 3), "c5");
    std::unique_ptr<COleDataObject> data = clip.GetData();
    ASSERT_NE(data, nullptr);
    auto f = data->GetFileData(CF_TEXT);
    ASSERT_NE(f, nullptr);
    std::string text(size_t(f->GetLength()), '\0');
    f->Read(text.data(), text.size());
    EXPECT_NE(text.find("\"c2\"\t\"c4\""), std::string::npos) << text;
    d->OnModifyUndo();
    EXPECT_EQ(Image(d), before);

    // What was cut pastes into another table.
    CStdEditorDoc* b = Numbered(2, 3);
    ClipView vb(b);
    vb.r.SetCursorPos({1, 1});
    // The Undo above brought the columns back to the first table but left the clipboard filled.
    // Whole columns go in at the cursor without a question: 2 + 2 = 4 variables, with row 3 of c4
    // at (2, 3).
    OnEditPaste(*b);
    ASSERT_EQ(b->GetRawData()->GetNumVar(), 4);
    EXPECT_EQ(VarName(b, 1), "c2");
    EXPECT_EQ(VarName(b, 2), "c4");
    EXPECT_EQ(Cell(b, 2, 3), 304.0f);
}

TEST_F(ClipboardTest, CopyIsOfferedWithAViewAndASelection)
{
    CStdEditorDoc* d = Numbered(3, 3);
    EXPECT_FALSE(IsEditorClipCommandEnabled(ID_EDIT_COPY, EditorClipState(*d)));
    ClipView v(d);
    // A view alone is not enough; something has to be selected.
    EXPECT_FALSE(IsEditorClipCommandEnabled(ID_EDIT_COPY, EditorClipState(*d)));
    v.r.SelectRow(2, SEL_ADD);
    EXPECT_TRUE(IsEditorClipCommandEnabled(ID_EDIT_COPY, EditorClipState(*d)));
    // A selected row can be copied, but it does not enable Cut.
    EXPECT_FALSE(IsEditorClipCommandEnabled(ID_EDIT_CUT, EditorClipState(*d)));
}

TEST_F(ClipboardTest, PasteAndReplaceNeedAnUnlockedFreeCellAndValueRights)
{
    struct Case {
        const char* what;
        // The fields are filled by position. The cases vary the first (a view), the second (the
        // document unlocked), the fourth (the cursor cell free) and the fifth (the modify bits),
        // one at a time against the first case.
        SEditorClipState s;
        bool bEnabled;
    };
    const Case cases[] = {
        {"all well", {true, true, false, true, 0xFFFF}, true},
        {"no view is needed", {false, true, false, true, 0xFFFF}, true},
        {"locked document", {true, false, false, true, 0xFFFF}, false},
        {"locked cursor cell", {true, true, false, false, 0xFFFF}, false},
        {"read-only grid", {true, true, false, true, MODIFY_READONLY}, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(IsEditorClipCommandEnabled(ID_EDIT_PASTE, k.s), k.bEnabled) << k.what;
        EXPECT_EQ(IsEditorClipCommandEnabled(ID_EDIT_REPLACE, k.s), k.bEnabled) << k.what;
    }
}

// --- paste ----------------------------------------------------------------------------------------

TEST_F(ClipboardTest, CopiedColumnsPasteAsNewColumnsAndUndoRedoAreBitIdentical)
{
    CStdEditorDoc* a = Numbered(6, 4);
    ClipView va(a);
    va.r.SelectCol(2, SEL_ADD);
    va.r.SelectCol(5, SEL_ADD);
    ASSERT_TRUE(OnEditCopy(*a));

    CStdEditorDoc* b = Numbered(3, 4);
    ClipView vb(b);
    // The cursor column decides where the copies go: they become columns 2 and 3, and the old
    // column 2 moves to 4.
    vb.r.SetCursorPos({2, 1});
    const TableImage before = Image(b);
    OnEditPaste(*b);
    EXPECT_TRUE(methodTitles.empty()) << "whole columns are inserted without asking";
    ASSERT_EQ(b->GetRawData()->GetNumVar(), 5);
    EXPECT_EQ(VarName(b, 2), "c2");
    EXPECT_EQ(VarName(b, 3), "c5");
    EXPECT_EQ(VarName(b, 4), "c2") << "the old second column moved right";
    // Column 3 is now the copy of c5, so row 4 holds 405.
    EXPECT_EQ(Cell(b, 3, 4), 405.0f);
    EXPECT_TRUE(b->GetGridData()->IsModified(MODIFY_STRUCTURE));
    const TableImage after = Image(b);

    b->OnModifyUndo();
    EXPECT_EQ(Image(b), before);
    // Emptied between Undo and Redo, so that Redo can only use what the step itself has kept.
    clip.Clear();
    b->OnModifyRedo();
    EXPECT_EQ(Image(b), after) << "Redo needs no clipboard";
}

TEST_F(ClipboardTest, TextPastesAtTheCursorAndHintsTheColumnsFromThere)
{
    CStdEditorDoc* d = Numbered(6, 8);
    ClipView v(d);
    v.r.SetCursorPos({3, 5});
    PutText("1\t2\n3\tm\n");
    AnswerMethod(2);
    // Clears the bits left by building the table, so the checks at the end see only what the paste
    // marks.
    d->ClearModified();
    OnEditPaste(*d);
    ASSERT_EQ(methodTitles, std::vector<std::string>{"Select Paste Method"});
    EXPECT_EQ(Cell(d, 3, 5), 1.0f);
    EXPECT_EQ(Cell(d, 4, 5), 2.0f);
    EXPECT_EQ(Cell(d, 3, 6), 3.0f);
    EXPECT_TRUE(IsMiss(Cell(d, 4, 6)));
    // The cells to the right of and below the 2 x 2 block keep their values.
    EXPECT_EQ(Cell(d, 5, 5), 505.0f);
    EXPECT_EQ(Cell(d, 3, 7), 703.0f);
    // The paste's own hint, then the task's hint of every column.
    EXPECT_EQ(v.colHints, (std::vector<std::string>{"3-4", "1-6"}));
    EXPECT_TRUE(d->GetGridData()->IsModified(MODIFY_VALUES));
    // The block fits inside the 6 x 8 table, so overwriting changes values but not the structure.
    EXPECT_FALSE(d->GetGridData()->IsModified(MODIFY_STRUCTURE));
    EXPECT_EQ(UndoName(d), "Paste");
}

TEST_F(ClipboardTest, AGrowingPasteMarksTheStructureAndUndoRestoresTheSize)
{
    CStdEditorDoc* d = Numbered(6, 8);
    ClipView v(d);
    v.r.SetCursorPos({5, 7});
    PutText("1\t2\t3\n4\t5\t6\n");
    AnswerMethod(1);
    d->ClearModified();
    OnEditPaste(*d);
    EXPECT_EQ(d->GetRawData()->GetNumSam(), 10);
    EXPECT_EQ(Cell(d, 5, 7), 1.0f);
    // Two new rows go in at row 7, which makes 8 + 2 = 10, and the former row 7 with its 705 is
    // now row 9.
    EXPECT_EQ(Cell(d, 5, 9), 705.0f);
    EXPECT_TRUE(d->GetGridData()->IsModified(MODIFY_STRUCTURE));
    d->OnModifyUndo();
    EXPECT_EQ(d->GetRawData()->GetNumSam(), 8);
    EXPECT_EQ(Cell(d, 5, 7), 705.0f);
}

TEST_F(ClipboardTest, PastedBlocksLandWhereTheirMethodPutsThemAndUndoGivesTheTableBack)
{
    // Without it the names line or names column of the pasted text would not be taken over as
    // proposed, and the layouts with names below depend on that.
    ProposalChooser names;
    // The table: Numbered(4, 3), its last variable 120 pixels wide, sets of variables 1-4 and
    // samples 2-3. "cols" is the copy of variables 2 and 3 of Numbered(5, 3), "rows" that of
    // samples 2 and 4 of Numbered(4, 5); anything else is text. Method: 0 new columns, 1 new
    // rows, 2 overwrite, -1 not asked.
    struct Case {
        const char* what;
        const char* clip;
        SGridPos at;
        int32_t method;
        const char* cols; ///< the columns the views are told changed
        const char* layout;
    };
    // In each layout "*" is the name of a vector that came without one, and "m" a cell the block
    // did not fill. For a 2 x 2 block at (2, 2) as new columns, row 1 of both columns is "m",
    // because the block starts at row 2. As new rows, the first and last columns are "m" instead.
    const Case cases[] = {
        {"a named column at the last variable, as a new column",
         "PET\n1\n2\n3\n",
         {4, 1},
         0,
         "4",
         "c1 c2 c3 PET c4 | 101 102 103 1 104 r1 | 201 202 203 2 204 r2 | 301 302 303 3 304 r3"},
        {"a named column over the last variable",
         "PET\n1\n2\n3\n",
         {4, 1},
         2,
         "4",
         "c1 c2 c3 PET | 101 102 103 1 r1 | 201 202 203 2 r2 | 301 302 303 3 r3"},
        {"a column without a name at the last variable",
         "1\n2\n3\n",
         {4, 1},
         0,
         "4",
         "c1 c2 c3 * c4 | 101 102 103 1 104 r1 | 201 202 203 2 204 r2 | 301 302 303 3 304 r3"},
        {"a row at the last sample, as a new row",
         "1\t2\t3\t4\n",
         {1, 3},
         1,
         "1-4",
         "c1 c2 c3 c4 | 101 102 103 104 r1 | 201 202 203 204 r2 | 1 2 3 4 * | 301 302 303 304 r3"},
        {"two named rows at the last sample",
         "x\t1\t2\t3\t4\ny\t5\t6\t7\t8\n",
         {1, 3},
         1,
         "1-4",
         "c1 c2 c3 c4 | 101 102 103 104 r1 | 201 202 203 204 r2 | 1 2 3 4 x | 5 6 7 8 y | 301 302 303 304 "
         "r3"},
        {"a block in the middle, overwriting",
         "1\t2\n3\t4\n",
         {2, 2},
         2,
         "2-3",
         "c1 c2 c3 c4 | 101 102 103 104 r1 | 201 1 2 204 r2 | 301 3 4 304 r3"},
        {"a block in the middle, as new columns",
         "1\t2\n3\t4\n",
         {2, 2},
         0,
         "2-3",
         "c1 * * c2 c3 c4 | 101 m m 102 103 104 r1 | 201 1 2 202 203 204 r2 | 301 3 4 302 303 304 r3"},
        {"a block in the middle, as new rows",
         "1\t2\n3\t4\n",
         {2, 2},
         1,
         "2-3",
         "c1 c2 c3 c4 | 101 102 103 104 r1 | m 1 2 m * | m 3 4 m * | 201 202 203 204 r2 | 301 302 303 304 "
         "r3"},
        {"two named columns in the middle, overwriting",
         "A\tB\n1\t2\n3\t4\n5\t6\n",
         {2, 1},
         2,
         "2-3",
         "c1 A B c4 | 101 1 2 104 r1 | 201 3 4 204 r2 | 301 5 6 304 r3"},
        // A table with names both ways renames only the vectors it makes or overwrites.
        {"a block named both ways, as new columns",
         "\tA\tB\nx\t1\t2\ny\t3\t4\n",
         {2, 2},
         0,
         "2-3",
         "c1 A B c2 c3 c4 | 101 m m 102 103 104 r1 | 201 1 2 202 203 204 r2 | 301 3 4 302 303 304 r3"},
        {"a block named both ways, as new rows",
         "\tA\tB\nx\t1\t2\ny\t3\t4\n",
         {2, 2},
         1,
         "2-3",
         "c1 c2 c3 c4 | 101 102 103 104 r1 | m 1 2 m x | m 3 4 m y | 201 202 203 204 r2 | 301 302 303 304 "
         "r3"},
        {"a block named both ways, overwriting",
         "\tA\tB\nx\t1\t2\ny\t3\t4\n",
         {2, 2},
         2,
         "2-3",
         "c1 A B c4 | 101 102 103 104 r1 | 201 1 2 204 x | 301 3 4 304 y"},
        {"copied variables at the last variable",
         "cols",
         {4, 1},
         -1,
         "4-5",
         "c1 c2 c3 c2 c3 c4 | 101 102 103 102 103 104 r1 | 201 202 203 202 203 204 r2 | 301 302 303 302 303 "
         "304 r3"},
        {"copied variables with the cursor on the last sample",
         "cols",
         {4, 3},
         -1,
         "4-5",
         "c1 c2 c3 c2 c3 c4 | 101 102 103 102 103 104 r1 | 201 202 203 202 203 204 r2 | 301 302 303 302 303 "
         "304 r3"},
        {"copied samples at the last sample",
         "rows",
         {1, 3},
         -1,
         "1-4",
         "c1 c2 c3 c4 | 101 102 103 104 r1 | 201 202 203 204 r2 | 201 202 203 204 r2 | 401 402 403 404 r4 | "
         "301 302 303 304 r3"},
        {"copied samples with the cursor on the last variable",
         "rows",
         {4, 2},
         -1,
         "1-4",
         "c1 c2 c3 c4 | 101 102 103 104 r1 | 201 202 203 204 r2 | 401 402 403 404 r4 | 201 202 203 204 r2 | "
         "301 302 303 304 r3"},
    };
    for (const Case& k : cases) {
        const std::string clipKind = k.clip;
        if (clipKind == "cols" || clipKind == "rows") {
            // The source table and its view live only in this block, so the clipboard content must
            // not depend on the view once the copy is made.
            CStdEditorDoc* a = Numbered(clipKind == "cols" ? 5 : 4, clipKind == "cols" ? 3 : 5);
            ClipView va(a);
            // Selects 2 and 3 for columns, 2 and 4 for rows. The gap between the rows checks that
            // they land next to each other in the target.
            for (int32_t n : {2, clipKind == "cols" ? 3 : 4})
                clipKind == "cols" ? va.r.SelectCol(n, SEL_ADD) : va.r.SelectRow(n, SEL_ADD);
            ASSERT_TRUE(OnEditCopy(*a)) << k.what;
        } else {
            PutText(k.clip);
        }
        CStdEditorDoc* d = Numbered(4, 3);
        ClipView v(d);
        // The width and the two sets are there for Records. The paste may shift them, and Undo and
        // Redo have to bring back the matching state exactly.
        d->GetGridData()->GetColProps(4)->SetPixelWidth(120);
        AddSet(d->GetRawData()->GetVarSets(), "X", "1-4", 1);
        AddSet(d->GetRawData()->GetSamSets(), "S", "2-3", 21);
        v.r.SetCursorPos(k.at);
        methodTitles.clear();
        // With -1 the question would be cancelled if it came up after all. The layout check would
        // then fail, in addition to the count of titles.
        AnswerMethod(k.method);
        hooks.boxes.clear();
        v.colHints.clear();
        const TableImage before = Image(d);
        const std::string sRecords = Records(d);

        OnEditPaste(*d);
        EXPECT_EQ(Layout(d), k.layout) << k.what;
        ASSERT_FALSE(v.colHints.empty()) << k.what;
        // Only the first hint is the paste's own; the task sends a wider one after it.
        EXPECT_EQ(v.colHints.front(), k.cols) << k.what;
        EXPECT_EQ(methodTitles.size(), k.method < 0 ? 0u : 1u) << k.what;
        EXPECT_TRUE(hooks.boxes.empty())
            << k.what << ": " << (hooks.boxes.empty() ? "" : hooks.boxes[0].text);
        ASSERT_EQ(UndoName(d), "Paste") << k.what;
        const TableImage after = Image(d);
        const std::string sAfter = Records(d);

        d->OnModifyUndo();
        EXPECT_EQ(Image(d), before) << k.what;
        EXPECT_EQ(Records(d), sRecords) << k.what;
        d->OnModifyRedo();
        EXPECT_EQ(Image(d), after) << k.what;
        EXPECT_EQ(Records(d), sAfter) << k.what;
    }
}

TEST_F(ClipboardTest, RefusedAndCancelledPastesLeaveTheHistoryAsItWas)
{
    CStdEditorDoc* a = Numbered(4, 3);
    ClipView va(a);
    va.r.SelectCol(2, SEL_ADD);
    CStdEditorDoc* d = NewOV2Doc();
    ClipView v(d);
    // Gives the history one step, so the checks below can tell an untouched history from one that
    // was emptied.
    OneStep(d, v);
    const int32_t nDone = Done(d);
    const TableImage before = Image(d);

    // Column vectors into a three-way table of OV2 layout.
    ASSERT_TRUE(OnEditCopy(*a));
    // The copy is made after OneStep, which puts its own text on the clipboard. The message and
    // the unchanged image show that the paste is refused before anything is inserted.
    OnEditPaste(*d);
    EXPECT_TRUE(Shown("Can't paste column vectors into a 3-D data table with OV\u00b2 layout"));
    EXPECT_EQ(Done(d), nDone);
    EXPECT_EQ(UndoName(d), "Paste");
    EXPECT_EQ(Image(d), before);

    // Cancel in the paste method question.
    PutText("1\t2\n");
    AnswerMethod(-1);
    OnEditPaste(*d);
    EXPECT_EQ(Done(d), nDone);
    EXPECT_EQ(Image(d), before);

    // Nothing on the clipboard that a handler reads.
    clip.Clear();
    OnEditPaste(*d);
    EXPECT_TRUE(Shown("Failed to paste due to unsupported clipboard data"));
    EXPECT_EQ(Done(d), nDone);

    // The clipboard cannot be opened.
    clip.bFailOpen = true;
    // The failure to open the clipboard has a message of its own, different from the one for data
    // that no handler can read.
    OnEditPaste(*d);
    EXPECT_TRUE(Shown("Failed to get data from clipboard"));
    EXPECT_EQ(Done(d), nDone);
    clip.bFailOpen = false;

    d->OnModifyUndo();
    // Undo takes back the 7 that OneStep wrote, so the refusals in between neither removed that
    // step nor put another on top of it.
    EXPECT_TRUE(IsMiss(Cell(d, 1, 1))) << "the earlier step is still there to undo";
}

/// A view as the editor's window is: its hints go to a grid controller, which fits the column
/// widths as the user's defaults ask and marks the document with what it changes.
class WindowView : public ClipView {
public:
    // The controller is built from host and measurer, so both are declared before it. r comes from
    // the base class and exists already when it is handed over.
    explicit WindowView(CStdEditorDoc* d) : ClipView(d), host(d), c(host, measurer)
    {
        c.SetGridRenderer(&r);
        c.SetClientSize(3000, 2000);
    }
    // Lets the controller release r while r still exists, since r belongs to the base class and is
    // destroyed after this destructor.
    ~WindowView() override { c.DetachRenderer(); }
    void OnDocUpdate(int32_t nHint, const void* pObject) override
    {
        // The base class goes first, so r has its new layout before the controller works with it.
        // Hints about the title and the modified state are not passed on, and a new table reaches
        // the controller as a changed renderer.
        ClipView::OnDocUpdate(nHint, pObject);
        if (nHint != HINT_TITLE_CHANGED && nHint != HINT_MODIFIED)
            c.OnHint(nHint == HINT_NEW_TABLE ? int32_t(HINT_RENDERER_CHANGED) : nHint, pObject,
                     doc->GetRawData());
    }
    struct Host : IGridHost {
        explicit Host(CStdEditorDoc* d) : doc(d) {}
        SEditorDefaults GetDefaults() const override { return {}; }
        // Passes the controller's marks on to the document. This is how a needless fit of column
        // widths would show up as a modified table in the tests below.
        void SetModified(uint32_t nBits) override { doc->SetModified(nBits); }
        CStdEditorDoc* doc;
    } host;
    FixedWidths measurer;
    CGridController c;
};

// Cancel in "Select Paste Method" or "Select Drop Method" leaves a saved table as it was: not
// modified (the column widths are not fitted anew and marked changed), no step to undo, and its
// files untouched by the close and by the end of the session, which find nothing to write.
TEST_F(ClipboardTest, CancelInTheMethodQuestionLeavesASavedTableUnmodifiedAndItsFilesAsTheyWere)
{
    struct Case {
        const char* what;
        bool bDrop;
        bool bSessionEnd;
    };
    const Case cases[] = {
        {"paste, then File > Close", false, false},
        {"paste, then the end of the session", false, true},
        {"drop, then File > Close", true, false},
        {"drop, then the end of the session", true, true},
    };
    int nTable = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each pass works on a file of its own, so a write in one case cannot affect the next.
        const std::string path = SavedTable("table" + std::to_string(++nTable) + ".00D", 4, 5);
        const std::string defaults = CFIB::GetDefaultsFileName(path);
        CStdEditorDoc* d = Open(path);
        ASSERT_NE(d, nullptr);
        WindowView v(d);
        v.r.SetCursorPos({2, 2});
        // The step is made first, then the table is saved and its marks cleared. That leaves a
        // table that is unmodified and yet has one step to undo, and a cancel must keep both.
        OneStep(d, v);
        ASSERT_TRUE(d->OnSaveDocument(path));
        d->ClearModified();
        const int32_t nDone = Done(d);
        const std::string sUndo = UndoName(d);
        const TableImage image = Image(d);
        const std::string records = Records(d);
        // Lists each file with its inode number and the nanoseconds of its last change. A file
        // written in place gets another time and a file replaced by a new one another inode, so a
        // rewrite with the same content is noticed too.
        const auto files = [&] {
            std::string s;
            for (const auto& e : std::filesystem::directory_iterator(tmp.path())) {
                struct stat st {};
                ::stat(e.path().c_str(), &st);
                s += e.path().filename().string() + ":" + std::to_string(st.st_ino) + ":" +
                     std::to_string(st.st_mtim.tv_nsec) + " ";
            }
            return s;
        };
        const std::string before = files();
        // Makes sure the defaults file exists before the cancel; otherwise the comparison at the
        // end would say nothing about it.
        ASSERT_TRUE(std::filesystem::is_regular_file(defaults));
        methodTitles.clear();
        AnswerMethod(-1);
        if (k.bDrop) {
            CMemDataObject data;
            data.SetData(CF_TEXT, "1\t2\n3\t4\n");
            CEditorDropTarget target(d, v.c);
            const SGridRect cell = v.r.GridRectToClientRect({2, 3, 2, 3});
            // The centre of cell (2, 3) in client pixels, well away from the cell borders.
            const int32_t x = (cell.left + cell.right) / 2, y = (cell.top + cell.bottom) / 2;
            ASSERT_NE(target.DragEnter(&data, false, x, y), DROPEFFECT_NONE);
            EXPECT_FALSE(target.Drop(data, DROPEFFECT_COPY, x, y));
        } else {
            PutText("1\t2\n3\t4\n");
            OnEditPaste(*d);
        }
        ASSERT_EQ(methodTitles.size(), 1u);
        // The document's modified state, the bits of the grid data and the mark shown to the user
        // are read separately, because any one of them could change without the others.
        EXPECT_FALSE(d->IsModified()) << std::hex << d->GetGridData()->GetModified();
        EXPECT_EQ(d->GetGridData()->GetModified(), 0u);
        EXPECT_FALSE(d->ShowsModified());
        EXPECT_EQ(Done(d), nDone);
        EXPECT_EQ(UndoName(d), sUndo);
        EXPECT_EQ(Image(d), image);
        EXPECT_EQ(Records(d), records);
        // The close asks nothing and writes nothing; neither does the end of a session.
        const size_t nBoxes = hooks.boxes.size();
        if (k.bSessionEnd)
            EXPECT_EQ(d->KeepForForcedClose({}).eKept, SKeptWork::EKept::Nothing);
        else
            EXPECT_TRUE(d->SaveModified());
        EXPECT_EQ(hooks.boxes.size(), nBoxes);
        EXPECT_EQ(files(), before);
    }
}

TEST_F(ClipboardTest, AFailedImportTakesBackTheInsertedVectors)
{
    struct Case {
        const char* what;
        bool bThrow;
    };
    for (const Case& k : {Case{"error code", false}, Case{"exception", true}}) {
        const auto v = FailingPaste(CSize{2, 3}, k.bThrow);
        CStdEditorDoc* d = v->doc;
        const TableImage before = Image(d);
        OnEditPaste(*d);
        // Shows that the handler was really called. Without this check the unchanged table could
        // also come from a paste that gave up earlier.
        EXPECT_EQ(FailingHandler::calls > 0, true) << k.what;
        EXPECT_EQ(Image(d), before) << k.what << ": no empty columns stay behind";
        EXPECT_EQ(Done(d), 0) << k.what;
        FailingHandler::calls = 0;
    }
}

// A paste or drop whose import fails after its new columns went in leaves the table as it was
// before: its cells, its modified state (a saved table unmodified, a changed one with just its own
// changes), its column widths (one set by hand stays, none is fitted anew) and its undo history.
TEST_F(ClipboardTest, AnImportThatFailsAfterTheInsertLeavesTheTableItsStateWidthsAndHistory)
{
    struct Case {
        const char* what;
        bool bDrop;
        bool bThrow;
        bool bChangedBefore;
    };
    const Case cases[] = {
        {"paste, an error code, a saved table", false, false, false},
        {"paste, an exception, a saved table", false, true, false},
        {"paste, an error code, a changed table", false, false, true},
        {"drop, an error code, a saved table", true, false, false},
        {"drop, an exception, a changed table", true, true, true},
    };
    int nTable = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SetHandlerFactory(EHandlerTable::Paste, 0, [k] {
            return std::make_unique<FailingHandler>(CSize{2, 3}, k.bThrow);
        });
        CreateImpExpHandlers();
        const std::string path = SavedTable("failing" + std::to_string(++nTable) + ".00D", 4, 5);
        CStdEditorDoc* d = Open(path);
        ASSERT_NE(d, nullptr);
        WindowView v(d);
        // Column 3 narrower than a fit would make it, saved so.
        v.r.SetColPixWidth(3, 21);
        ASSERT_TRUE(d->OnSaveDocument(path));
        d->ClearModified();
        if (k.bChangedBefore)
            OneStep(d, v);
        const uint32_t mods = d->GetGridData()->GetModified();
        const bool bModified = d->IsModified(), bShown = d->ShowsModified();
        ASSERT_EQ(bModified, k.bChangedBefore);
        // The changed case has already had its columns fitted by the paste in OneStep; the saved
        // case still has the 21 pixels. Both states are taken as the starting point below.
        ASSERT_EQ(v.r.GetColPixWidth(3) == 21, !k.bChangedBefore) << "the paste before fitted it";
        const int32_t nDone = Done(d);
        const std::string sUndo = UndoName(d);
        const TableImage image = Image(d);
        const std::string records = Records(d);

        methodTitles.clear();
        AnswerMethod(0);
        hooks.boxes.clear();
        FailingHandler::calls = 0;
        auto data = std::make_shared<CMemDataObject>();
        data->SetData(FailingHandler::Format(), "x");
        if (k.bDrop) {
            CEditorDropTarget target(d, v.c);
            const SGridRect cell = v.r.GridRectToClientRect({2, 3, 2, 3});
            const int32_t x = (cell.left + cell.right) / 2, y = (cell.top + cell.bottom) / 2;
            ASSERT_NE(target.DragEnter(data.get(), false, x, y), DROPEFFECT_NONE);
            EXPECT_FALSE(target.Drop(*data, DROPEFFECT_COPY, x, y));
        } else {
            clip.SetRaw(data);
            v.r.SetCursorPos({2, 2});
            OnEditPaste(*d);
            EXPECT_TRUE(Shown("Failed to paste due to unsupported clipboard data"));
        }
        EXPECT_EQ(methodTitles.size(), 1u);
        // The failure must come after the columns were inserted; a refusal before that would leave
        // the taking back untested.
        EXPECT_GT(FailingHandler::calls, 0) << "the import ran into the inserted columns";
        EXPECT_EQ(Image(d), image) << "no inserted column stays";
        EXPECT_EQ(Records(d), records) << "the widths as they were";
        // The bits are compared with those taken before, not with 0, because a table that was
        // already changed has to keep its own marks.
        EXPECT_EQ(d->GetGridData()->GetModified(), mods) << std::hex << d->GetGridData()->GetModified();
        EXPECT_EQ(d->IsModified(), bModified);
        EXPECT_EQ(d->ShowsModified(), bShown);
        EXPECT_EQ(Done(d), nDone);
        EXPECT_EQ(UndoName(d), sUndo);
        if (k.bChangedBefore) {
            // The change before the paste is still the one to undo.
            d->OnModifyUndo();
            EXPECT_TRUE(IsMiss(Cell(d, 1, 1)));
        }
        FailingHandler::calls = 0;
    }
}

TEST_F(ClipboardTest, ClipboardDataBeyondTheGridLimitIsRefused)
{
    // The size the handler reports is enough for the refusal: neither the method question nor an
    // import follows.
    const auto v = FailingPaste(CSize{1000000, 1});
    CStdEditorDoc* d = v->doc;
    const TableImage before = Image(d);
    OnEditPaste(*d);
    EXPECT_TRUE(methodTitles.empty());
    EXPECT_EQ(FailingHandler::calls, 0);
    EXPECT_EQ(Image(d), before);
}

TEST_F(ClipboardTest, AReadOnlyGridTakesNoPaste)
{
    CStdEditorDoc* d = Numbered(4, 5);
    ClipView v(d);
    d->GetGridData()->SetModifyBits(MODIFY_READONLY);
    EXPECT_FALSE(IsEditorClipCommandEnabled(ID_EDIT_PASTE, EditorClipState(*d)));
    PutText("1\n");
    AnswerMethod(2);
    const TableImage before = Image(d);
    // Called directly, past the disabled menu state, so the paste itself has to refuse. The method
    // is answered with overwrite, so a paste that went ahead would change the table.
    OnEditPaste(*d);
    EXPECT_EQ(Image(d), before);
    EXPECT_EQ(Done(d), 0);
}

// --- replace --------------------------------------------------------------------------------------

TEST_F(ClipboardTest, ReplaceStartsWithTheCellsTextAndKeepsOnlyRealReplacements)
{
    CStdEditorDoc* d = Numbered(3, 3);
    ClipView v(d);
    MakeCategory(d, 3, {"low", "high"});
    // Index 1 is the level "high", the text the dialog is expected to start with.
    SetCell(d, 3, 1, 1.0f);
    SetCell(d, 1, 1, fMissing);
    SetCell(d, 2, 1, 2.5f);
    std::vector<std::string> finds;
    int32_t nReplace = 0;
    SetReplaceDialog([&](const SReplaceRequest& q) {
        finds.push_back(q.sFindText);
        // The scripted dialog writes a cell only when it also reports a replacement. A count of 0
        // stands for a dialog closed at once, for which no step may be left behind.
        if (nReplace)
            SetCell(q.pDoc, 2, 2, -1.0f);
        return nReplace;
    });
    for (int32_t c = 1; c <= 3; ++c) {
        v.r.SetCursorPos({c, 1});
        OnEditReplace(*d);
    }
    // The start text is the cell as the grid writes it: "m" for a missing value, a number with six
    // decimals, and the level's text for a category.
    EXPECT_EQ(finds, (std::vector<std::string>{"m", "2.500000", "high"}));
    EXPECT_EQ(Done(d), 0) << "closing the dialog at once leaves no step";

    nReplace = 1;
    OnEditReplace(*d);
    EXPECT_EQ(UndoName(d), "Replace");
    EXPECT_EQ(Cell(d, 2, 2), -1.0f);
    d->OnModifyUndo();
    EXPECT_EQ(Cell(d, 2, 2), 202.0f);
    d->OnModifyRedo();
    EXPECT_EQ(Cell(d, 2, 2), -1.0f);
    // Three calls in the loop and one with a replacement make four; Undo and Redo added none.
    EXPECT_EQ(finds.size(), 4u) << "Redo does not ask again";
}

/// A Find/Replace table: cell (c, r) 100 r + c, with 12.5 at (1, 2), 2.5 at (2, 4), 7 at (2, 1),
/// (1, 5) missing, and column 3 a category variable Low, High, m, Low, High.
class FindReplaceTest : public ClipboardTest {
protected:
    // d is declared before v, so the table exists when the view is built on it.
    FindReplaceTest() : d(Numbered(3, 5)), v(d)
    {
        SetCell(d, 1, 2, 12.5f);
        SetCell(d, 2, 4, 2.5f);
        SetCell(d, 2, 1, 7.0f);
        SetCell(d, 1, 5, fMissing);
        MakeCategory(d, 3, {"Low", "High"});
        // Row by row the table now reads: 101, 7, Low; 12.5, 202, High; 301, 302, m; 401, 2.5,
        // Low; m, 502, High. The expected positions in the tests below follow from this picture.
        const float cat[] = {0, 1, fMissing, 0, 1};
        for (int32_t r = 1; r <= 5; ++r)
            SetCell(d, 3, r, cat[r - 1]);
    }
    static SReplaceChoice Choice(const char* sFind, const char* sReplace = "", bool bEntire = false,
                                 bool bCase = false, const char* sMethod = "By Columns")
    {
        SReplaceChoice c;
        c.sFind = sFind;
        c.sReplace = sReplace;
        c.bEntireCells = bEntire;
        c.bMatchCase = bCase;
        c.sMethod = sMethod;
        return c;
    }
    bool ShownExactly(const std::string& s) const
    {
        // Compares whole texts because some messages differ only in a leading space or a single
        // word, and those differences tell which path produced them.
        for (const auto& b : hooks.boxes)
            if (b.text == s)
                return true;
        return false;
    }
    static inline const std::string kNotFound =
        " The Veltrane cannot find the value you're searching for.\n Check your search options, location and "
        "formatting.";

    CStdEditorDoc* d;
    ClipView v;
};

TEST_F(FindReplaceTest, FindNextComparesCellTextsInTheOrderAndScopeChosen)
{
    struct Case {
        const char* what;
        SGridPos from;
        SReplaceChoice c;
        SGridPos want; ///< {0, 0}: nothing found
        std::string sMessage;
    };
    // By columns the search runs down from the cell after the cursor, goes on through the later
    // columns and wraps to the first. From (2, 4) it passes column 3 and finds "2.5" inside
    // 12.500000 at (1, 2). By rows from (2, 3) it passes the missing level at (3, 3) and the Low
    // of row 4 before it meets High at (3, 5).
    const Case cases[] = {
        {"by columns the cell below is first", {2, 3}, Choice("2.5"), {2, 4}, ""},
        {"a part of 12.500000, after wrapping", {2, 4}, Choice("2.5"), {1, 2}, ""},
        {"row 1 of the column after all later columns", {2, 3}, Choice("7.000000", "", true), {2, 1}, ""},
        {"entire cells compare the six decimals", {1, 1}, Choice("2.5", "", true), {0, 0}, kNotFound},
        {"entire cells: 2.500000", {1, 1}, Choice("2.500000", "", true), {2, 4}, ""},
        {"a level text without letter case", {1, 1}, Choice("low"), {3, 1}, ""},
        {"a level text with letter case", {1, 1}, Choice("low", "", false, true), {0, 0}, kNotFound},
        {"m finds a missing number", {1, 1}, Choice("m"), {1, 5}, ""},
        {"m finds a missing level", {1, 5}, Choice("m"), {3, 3}, ""},
        {"by rows past the missing level", {2, 3}, Choice("High", "", false, false, "By Rows"), {3, 5}, ""},
        {"an unknown order",
         {1, 1},
         Choice("2.5", "", false, false, "Diagonal"),
         {0, 0},
         "No Method is Selected"},
        {"an empty text", {1, 1}, Choice(""), {0, 0}, "Enter the value to be Found"},
    };
    for (const Case& k : cases) {
        // A session keeps the scope of its first search, so each case gets a new one.
        CReplaceSession s(*d, v.r, 0);
        hooks.boxes.clear();
        v.r.SetCursorPos(k.from);
        // Columns count from 1, so an x of 0 can mark the cases that find nothing. In those the
        // cursor has to stay where it started.
        EXPECT_EQ(s.FindNext(k.c), k.want.x != 0) << k.what;
        EXPECT_EQ(v.r.GetCursorPos(), k.want.x != 0 ? k.want : k.from) << k.what;
        EXPECT_EQ(s.IsFound(), k.want.x != 0) << k.what;
        if (k.sMessage.empty()) {
            EXPECT_TRUE(hooks.boxes.empty()) << k.what;
        } else {
            EXPECT_TRUE(ShownExactly(k.sMessage)) << k.what;
        }
    }
}

TEST_F(FindReplaceTest, FindNextKeepsItsFirstScopeAndPassesLockedAndMissingCells)
{
    // Two selected columns fix the scope: the 2.5 of column 2 is never found.
    CReplaceSession s(*d, v.r, 0);
    v.r.SelectCol(1, 1);
    v.r.SelectCol(3, 1);
    v.r.SetCursorPos({1, 1});
    for (int i = 0; i < 3; ++i) {
        // Within columns 1 and 3 the only match is 12.5 at (1, 2), so the search comes round to
        // the same cell each time and still reports success.
        EXPECT_TRUE(s.FindNext(Choice("2.5")));
        EXPECT_EQ(v.r.GetCursorPos(), (SGridPos{1, 2}));
    }
    EXPECT_EQ(v.r.GetNumSelectedCols(), 2) << "the selection stays";
    v.r.ClearSelection();
    hooks.boxes.clear();
    // The selection is gone, yet the wording is the one for a search in selected columns; without
    // a selection it reads "No Method is Selected". The session therefore still has its first
    // scope.
    EXPECT_FALSE(s.FindNext(Choice("2.5", "", false, false, "Diagonal")));
    EXPECT_TRUE(ShownExactly("No Method Selected"));

    // A locked row is passed over.
    CReplaceSession s2(*d, v.r, 0);
    // Row 2 holds the 12.5 that would be found first. With the row locked, the next match is 2.5
    // at (2, 4). The lock is taken off again afterwards.
    d->GetGridData()->GetRowProps(2)->SetLockLevel(3);
    v.r.SetCursorPos({1, 1});
    EXPECT_TRUE(s2.FindNext(Choice("2.5")));
    EXPECT_EQ(v.r.GetCursorPos(), (SGridPos{2, 4}));
    d->GetGridData()->GetRowProps(2)->SetLockLevel(0);

    // A table of missing cells, searched for 5: one pass, then the message.
    CStdEditorDoc* e = NewDoc(2, 2);
    ClipView ev(e);
    for (int32_t c = 1; c <= 2; ++c)
        for (int32_t r = 1; r <= 2; ++r)
            SetCell(e, c, r, fMissing);
    CReplaceSession s3(*e, ev.r, 0);
    hooks.boxes.clear();
    // Not a single cell can match, so the search has to stop by itself after one round through the
    // table.
    EXPECT_FALSE(s3.FindNext(Choice("5")));
    EXPECT_TRUE(ShownExactly(kNotFound));
}

TEST_F(FindReplaceTest, ReplaceWritesTheCursorCellByItsPath)
{
    struct Case {
        const char* what;
        SGridPos at;
        bool bFindFirst; ///< Find Next before Replace
        SReplaceChoice c;
        float fWant; ///< the cell afterwards
        std::string sMessage;
    };
    // A partial replacement works on the text of the cell: "12.500000" with "2.5" replaced by
    // "3.5" reads "13.500000", which is stored as 13.5. For a whole cell the text has to be the
    // full "2.500000".
    const Case cases[] = {
        {"part text: 12.5 becomes 13.5", {1, 2}, false, Choice("2.5", "3.5"), 13.5f, ""},
        {"part text that is not there",
         {1, 1},
         false,
         Choice("2.5", "3.5"),
         101.0f,
         "The Veltrane cannot find a match"},
        {"whole cell refuses a sign",
         {2, 4},
         false,
         Choice("2.500000", "-5", true),
         2.5f,
         "Not a Valid Replacement"},
        {"whole cell", {2, 4}, false, Choice("2.500000", "4", true), 4.0f, ""},
        {"a found level without letter case", {1, 1}, true, Choice("low", "High"), 1.0f, ""},
        {"a level that is no replacement",
         {1, 1},
         true,
         Choice("low", "Medium"),
         0.0f,
         "Not a Valid Replacement"},
        {"an empty replacement", {1, 2}, false, Choice("2.5", ""), 12.5f, "Not a Valid Replacement"},
        // 69.67 is no float: its text is that of the decimal it shows, not of the float's digits
        // (69.669998, whose second 69 would be replaced too)
        {"part text of a value no float holds", {2, 2}, false, Choice("69", "70"), 70.67f, ""},
        {"whole cell of a value no float holds", {2, 2}, false, Choice("69.670000", "4", true), 4.0f, ""},
    };
    SetCell(d, 2, 2, 69.67f);
    for (const Case& k : cases) {
        const TableImage before = Image(d);
        CReplaceSession s(*d, v.r, 0);
        v.r.SetCursorPos(k.at);
        if (k.bFindFirst) {
            ASSERT_TRUE(s.FindNext(k.c)) << k.what;
        }
        // Read after the optional find, because Replace writes the cell the cursor stands on: for
        // the level cases that is (3, 1), not the (1, 1) they start from.
        const SGridPos p = v.r.GetCursorPos();
        hooks.boxes.clear();
        EXPECT_EQ(s.Replace(k.c), k.sMessage.empty()) << k.what;
        EXPECT_EQ(Cell(d, p.x, p.y), k.fWant) << k.what;
        EXPECT_EQ(s.GetNumReplaced(), k.sMessage.empty() ? 1 : 0) << k.what;
        if (!k.sMessage.empty()) {
            EXPECT_TRUE(ShownExactly(k.sMessage)) << k.what;
            EXPECT_EQ(Image(d), before) << k.what;
        }
        // Puts back the cells the cases write to, so every case starts from the same table.
        SetCell(d, 1, 2, 12.5f);
        SetCell(d, 2, 4, 2.5f);
        SetCell(d, 3, 1, 0.0f);
        SetCell(d, 2, 2, 69.67f);
    }
    // The whole-cell path forgets the find: a second Replace needs the text itself.
    CReplaceSession s(*d, v.r, 0);
    v.r.SetCursorPos({1, 1});
    ASSERT_TRUE(s.FindNext(Choice("low")));
    EXPECT_TRUE(s.Replace(Choice("low", "High")));
    SetCell(d, 3, 1, 0.0f);
    hooks.boxes.clear();
    // The cell reads "Low" again, but the session no longer counts it as found, and "low" is not
    // exactly its text. The first Replace succeeded only through the find before it.
    EXPECT_FALSE(s.Replace(Choice("low", "High")));
    EXPECT_TRUE(ShownExactly(" The Veltrane cannot find a match"));
    EXPECT_EQ(Cell(d, 3, 1), 0.0f);
}

TEST_F(FindReplaceTest, ReplaceAllWritesThroughTheGridsCommitAsOneUndoableStep)
{
    // The writes go through a grid controller: every value reaches the host as a typed one that
    // leaves the undo history to the Replace step.
    struct Host : IGridHost {
        int nValues = 0, nCleared = 0;
        void NotifyNewValue(int32_t, int32_t) override { ++nValues; }
        void ClearUndoHistory() override { ++nCleared; }
    } host;
    FixedWidths measurer;
    CGridController ctl(host, measurer);
    ctl.SetGridRenderer(&v.r);
    ctl.SetClientSize(3000, 2000);
    const TableImage start = Image(d);
    int nAsked = 0;
    std::vector<int32_t> counts;
    SetReplaceAsker([&](SReplaceChoice&, CReplaceSession& s) {
        ++nAsked;
        // From here on the session writes through this controller instead of straight to the
        // table.
        s.SetGridController(&ctl);
        counts.push_back(s.ReplaceAll(Choice("m", "0")));     // the missing number; not a level
        counts.push_back(s.ReplaceAll(Choice("2.5", "3.5"))); // 12.5 and 2.5, in part
        counts.push_back(s.ReplaceAll(Choice("Low", "5")));   // levels match, 5 is no level
        counts.push_back(s.ReplaceAll(Choice("3.500000", "-5", true)));
        hooks.boxes.clear();
        counts.push_back(s.ReplaceAll(Choice("999")));
        EXPECT_TRUE(ShownExactly("Not a Valid Replacement"));
        counts.push_back(s.ReplaceAll(Choice("999", "1")));
        EXPECT_TRUE(ShownExactly("The Veltrane cannot find a match"));
    });
    v.r.SetCursorPos({1, 1});
    OnEditReplace(*d);
    // "m" to "0" changes only (1, 5), as 0 is no level of column 3. The second call changes 12.5
    // and 2.5, the third nothing. In the fourth, 3.5 matches as a whole cell while 13.5 does not;
    // unlike a single Replace, it accepts the sign in "-5". The last two calls change nothing.
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 2, 0, 1, 0, 0}));
    EXPECT_EQ(Cell(d, 1, 5), 0.0f);
    EXPECT_TRUE(IsMiss(Cell(d, 3, 3))) << "0 is no level of the category";
    EXPECT_EQ(Cell(d, 1, 2), 13.5f);
    EXPECT_EQ(Cell(d, 2, 4), -5.0f);
    EXPECT_EQ(Cell(d, 3, 1), 0.0f);
    // 1 + 2 + 0 + 1 replaced cells, each reported once.
    EXPECT_EQ(host.nValues, 4);
    EXPECT_EQ(host.nCleared, 0);
    // All six calls were made within one opening of the dialog, so they are undone together.
    EXPECT_EQ(Done(d), 1);
    EXPECT_EQ(UndoName(d), "Replace");
    const TableImage after = Image(d);
    d->OnModifyUndo();
    EXPECT_EQ(Image(d), start);
    d->OnModifyRedo();
    EXPECT_EQ(Image(d), after);
    EXPECT_EQ(nAsked, 1) << "Redo does not ask again";
}

TEST_F(FindReplaceTest, ReplaceAllTakesTheSelectedColumnsOnly)
{
    CReplaceSession s(*d, v.r, 0);
    // The selection is made before the first search of the session, which is when the scope is
    // settled.
    v.r.SelectCol(2, 1);
    EXPECT_EQ(s.ReplaceAll(Choice("2.5", "3.5")), 1);
    EXPECT_EQ(Cell(d, 2, 4), 3.5f);
    EXPECT_EQ(Cell(d, 1, 2), 12.5f) << "column 1 is not selected";
    EXPECT_EQ(v.r.GetCursorPos(), (SGridPos{2, 4})) << "the cursor shows the last match";
}

// --- drops ----------------------------------------------------------------------------------------

class DropTest : public ClipboardTest {
protected:
    /// A controller over a view of the document, sized to show the whole table.
    struct Grid {
        // The members are built in the order view, host, measurer, controller, target, because
        // each later one uses earlier ones. The client area is large enough that cells have
        // positions without scrolling.
        Grid(CStdEditorDoc* d) : view(d), c(host, measurer), target(d, c)
        {
            c.SetGridRenderer(&view.r);
            c.SetClientSize(3000, 2000);
        }
        // The middle of a column in client pixels; RowY does the same for rows. Tests pair them
        // with a fixed 5, which as y lies on the row of names and as x on the column of names.
        int32_t ColX(int32_t col) const
        {
            const SGridRect r = view.r.GridRectToClientRect({col, 1, col, 1});
            return (r.left + r.right) / 2;
        }
        int32_t RowY(int32_t row) const
        {
            const SGridRect r = view.r.GridRectToClientRect({1, row, 1, row});
            return (r.top + r.bottom) / 2;
        }
        ClipView view;
        IGridHost host;
        FixedWidths measurer;
        CGridController c;
        CEditorDropTarget target;
    };
    /// A source of one column of `n` values as a data object.
    std::unique_ptr<CDataSourceObject> Column(int32_t n, int32_t nCol = 1)
    {
        // The view is gone when the function returns, so the data source has to carry the column
        // on its own.
        CStdEditorDoc* s = Numbered(3, n);
        ClipView v(s);
        v.r.SelectCol(nCol, SEL_ADD);
        CSetList none;
        return std::make_unique<CDataSourceObject>(
            CreateSelectionDataSource(v.r, s->GetIdentityText(), s->GetInstrumentInfo(), none));
    }
    bool DropAt(Grid& g, const COleDataObject& data, int32_t x, int32_t y)
    {
        // Drop is called only when DragEnter accepts the position, so a false result can mean a
        // refusal at either of the two.
        if (g.target.DragEnter(&data, false, x, y) == DROPEFFECT_NONE)
            return false;
        return g.target.Drop(data, DROPEFFECT_COPY, x, y);
    }
};

TEST_F(DropTest, OneVariableOnTheNameRowNamesTheColumnsUnderIt)
{
    CStdEditorDoc* d = Numbered(14, 3);
    Grid g(d);
    auto data = Column(10, 2);
    // The ten values of c2, 102 to 1002, are laid out along the name row starting at column 3, so
    // columns 3 to 12 are renamed and column 13 keeps its name.
    ASSERT_TRUE(DropAt(g, *data, g.ColX(3), 5));
    EXPECT_EQ(VarName(d, 2), "c2");
    EXPECT_EQ(VarName(d, 3), "102");
    EXPECT_EQ(VarName(d, 12), "1002");
    EXPECT_EQ(VarName(d, 13), "c13");
    EXPECT_EQ(Cell(d, 3, 1), 103.0f) << "a name drop changes no value";
    d->OnModifyUndo();
    EXPECT_EQ(VarName(d, 3), "c3");
}

// Text dropped on cells reads as the import's look proposes it: a names line and a names column
// name the columns and rows it lands in, and a value after an empty field stays in its column.
// Text dropped on the names row or column names the vectors under it and changes no value.
TEST_F(DropTest, TextOnCellsLandsWithItsNamesAndEveryValueInItsColumn)
{
    CStdEditorDoc* d = Numbered(4, 4);
    Grid g(d);
    auto src = std::make_shared<CMemDataObject>();
    // The fields are separated by spaces. The two spaces after "A2" enclose an empty field, so 3.1
    // belongs to "resp" and the cell under "dose" becomes missing.
    src->SetData(CF_TEXT, "\"dose\" \"resp\"\n\"A1\" 0.5 2.5\n\"A2\"  3.1\n");
    AnswerMethod(2);
    ASSERT_TRUE(DropAt(g, *src, g.ColX(2), g.RowY(2)));
    EXPECT_EQ(Layout(d), "c1 dose resp c4 |"
                         " 101 102 103 104 r1 |"
                         " 201 0 2 204 A1 |"
                         " 301 m 3 304 A2 |"
                         " 401 402 403 404 r4");
    // Layout cuts decimals off, so the two fractions are checked here exactly.
    EXPECT_EQ(Cell(d, 2, 2), 0.5f);
    EXPECT_EQ(Cell(d, 3, 3), 3.1f);
    // Names dropped on the names row or column are names, whatever the look makes of the text.
    struct Case {
        const char* text;
        int32_t x, y;
        const char* layout;
    };
    // The cases run one after another on the same table, so each expected layout also contains the
    // names given by those before it. Their order cannot be changed without changing the layouts.
    const Case cases[] = {
        {"Height\tWeight\n", g.ColX(2), 5,
         "c1 Height Weight c4 | 101 102 103 104 r1 | 201 0 2 204 A1 | 301 m 3 304 A2 | 401 402 403 404 r4"},
        {"Anna\nBert\n", 5, g.RowY(3),
         "c1 Height Weight c4 | 101 102 103 104 r1 | 201 0 2 204 A1 | 301 m 3 304 Anna | 401 402 403 404 "
         "Bert"},
        // A column under its own name: the values are the names.
        {"Sample\n1.5\n2.5\n", 5, g.RowY(2),
         "c1 Height Weight c4 | 101 102 103 104 r1 | 201 0 2 204 1.5 | 301 m 3 304 2.5 | 401 402 403 404 "
         "Bert"},
        // Numbers as names (wavelengths) keep the digits they are written with.
        {"400.50\t401\n", g.ColX(3), 5,
         "c1 Height 400.50 401 | 101 102 103 104 r1 | 201 0 2 204 1.5 | 301 m 3 304 2.5 | 401 402 403 404 "
         "Bert"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto names = std::make_shared<CMemDataObject>();
        names->SetData(CF_TEXT, c.text);
        ASSERT_TRUE(DropAt(g, *names, c.x, c.y));
        EXPECT_EQ(Layout(d), c.layout);
    }
}

TEST_F(DropTest, ABlockOnTheNameRowAndLockedCellsAreRefused)
{
    CStdEditorDoc* d = Numbered(6, 6);
    Grid g(d);
    auto src = std::make_shared<CMemDataObject>();
    src->SetData(CF_TEXT, "1\t2\t3\t4\n5\t6\t7\t8\n");
    // Eight values in two lines cannot serve as a single row of names, so the drag is refused
    // before any drop.
    EXPECT_EQ(g.target.DragEnter(src.get(), false, g.ColX(2), 5), DROPEFFECT_NONE);
    struct Case {
        int32_t nVar, nSam;
        bool bAccepted;
    };
    // The sample's lock level is 1 in both passes; only the variable's level changes. A level of 2
    // blocks the drop and a level of 1 does not.
    for (const Case k : {Case{2, 1, false}, Case{1, 1, true}}) {
        d->GetGridData()->GetColProps(2)->SetLockLevel(k.nVar);
        d->GetGridData()->GetRowProps(3)->SetLockLevel(k.nSam);
        EXPECT_EQ(g.target.DragEnter(src.get(), true, g.ColX(2), g.RowY(3)) == DROPEFFECT_COPY, k.bAccepted);
        g.target.DragLeave();
    }
}

TEST_F(DropTest, ColumnVectorsOnAnOV2TableAreRefusedWithTheirMessage)
{
    CStdEditorDoc* d = NewOV2Doc();
    Grid g(d);
    auto data = Column(3);
    const TableImage before = Image(d);
    // Checks the message for dropped columns, which names the drop where the clipboard variant
    // names the paste.
    EXPECT_FALSE(DropAt(g, *data, g.ColX(1), g.RowY(1)));
    EXPECT_TRUE(Shown("Can't drop column vectors in a 3-D data table with OV\u00b2 layout"));
    EXPECT_EQ(Image(d), before);
    EXPECT_EQ(Done(d), 0);
}

TEST_F(DropTest, AFailingFirstFormatFallsBackToTheNextInTheSameArea)
{
    SetHandlerFactory(EHandlerTable::Paste, 0, [] { return std::make_unique<FailingHandler>(CSize{2, 2}); });
    CreateImpExpHandlers();
    CStdEditorDoc* d = Numbered(5, 5);
    Grid g(d);
    CMemDataObject data;
    // The same data is offered in two formats. The failing one comes first in the handler table,
    // and the text is what is left when its import fails.
    data.SetData(FailingHandler::Format(), "x");
    data.SetData(CF_TEXT, "1\t2\n3\t4\n");
    AnswerMethod(2);
    ASSERT_TRUE(DropAt(g, data, g.ColX(2), g.RowY(3)));
    EXPECT_EQ(FailingHandler::calls, 1);
    EXPECT_EQ(methodTitles, std::vector<std::string>{"Select Drop Method"}) << "the area is prepared once";
    // The text lands at (2, 3) to (3, 4), the area worked out for the first format, and the whole
    // drop is one step named "Drop".
    EXPECT_EQ(Cell(d, 2, 3), 1.0f);
    EXPECT_EQ(Cell(d, 3, 4), 4.0f);
    EXPECT_EQ(g.view.r.GetCursorPos(), (SGridPos{2, 3}));
    EXPECT_EQ(UndoName(d), "Drop");
}

TEST_F(DropTest, CancelInTheMethodQuestionChangesNothing)
{
    CStdEditorDoc* d = Numbered(5, 5);
    Grid g(d);
    // Leaves a step named "Paste" in the history; the check at the end finds it still on top after
    // the cancelled drop.
    OneStep(d, g.view);
    CMemDataObject data;
    data.SetData(CF_TEXT, "1\t2\n3\t4\n");
    AnswerMethod(-1);
    const TableImage before = Image(d);
    EXPECT_FALSE(DropAt(g, data, g.ColX(2), g.RowY(3)));
    EXPECT_EQ(Image(d), before);
    EXPECT_EQ(UndoName(d), "Paste");
}

// A format's question before a drop comes before anything of the table is checked or changed: a
// cancel there ends a drop on cells, on the name row or on the name column with the table as it
// was, no method asked, nothing imported and no other format tried.
TEST_F(DropTest, ACancelInTheFormatsQuestionBeforeTheDropChangesNothing)
{
    CStdEditorDoc* d = Numbered(5, 5);
    Grid g(d);
    OneStep(d, g.view);
    // OneStep has asked the method question once, and that title must not count here.
    methodTitles.clear();
    AnswerMethod(2);
    struct Case {
        const char* where;
        CSize size;
        int32_t x, y;
    };
    // The shapes match the places: a row of names takes one line and a column of names one value
    // per line.
    const Case cases[] = {
        {"cells", {2, 2}, g.ColX(2), g.RowY(3)},
        {"name row", {2, 1}, g.ColX(2), 5},
        {"name column", {1, 2}, 5, g.RowY(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const CSize size = c.size;
        SetHandlerFactory(EHandlerTable::Paste, 0,
                          [size] { return std::make_unique<DropAskingHandler>(size, false); });
        CreateImpExpHandlers();
        DropAskingHandler::Reset();
        CMemDataObject data;
        data.SetData(FailingHandler::Format(), "x");
        // The text has the same shape as the first format, so it would be accepted if the drop
        // went on to it after the cancel. The unchanged table shows that it did not.
        data.SetData(CF_TEXT, size.cx == 1 ? "1\n2\n" : size.cy == 1 ? "1\t2\n" : "1\t2\n3\t4\n");
        const TableImage before = Image(d);
        const int32_t nDone = Done(d);
        ASSERT_NE(g.target.DragEnter(&data, false, c.x, c.y), DROPEFFECT_NONE);
        EXPECT_FALSE(g.target.Drop(data, DROPEFFECT_COPY, c.x, c.y));
        EXPECT_EQ(DropAskingHandler::positions, std::vector<int64_t>{0}) << "asked once, at the data's start";
        EXPECT_EQ(FailingHandler::calls, 0);
        EXPECT_TRUE(methodTitles.empty());
        EXPECT_EQ(Image(d), before);
        EXPECT_EQ(Done(d), nDone);
        EXPECT_EQ(UndoName(d), "Paste");
    }
}

// The question comes before "Select Drop Method"; answered, the drop goes on, and the next format
// has its own question when the first fails.
TEST_F(DropTest, TheFormatsQuestionComesBeforeTheDropMethod)
{
    SetHandlerFactory(EHandlerTable::Paste, 0, [] {
        return std::make_unique<DropAskingHandler>(CSize{2, 2}, true);
    });
    CreateImpExpHandlers();
    DropAskingHandler::Reset();
    std::vector<size_t> methodsBefore;
    // Notes how many method questions had been asked at the moment the format asks its own. A
    // single entry of 0 proves both the order and that the format asked only once.
    DropAskingHandler::onAsk = [&] { methodsBefore.push_back(methodTitles.size()); };
    CStdEditorDoc* d = Numbered(5, 5);
    Grid g(d);
    CMemDataObject data;
    data.SetData(FailingHandler::Format(), "x");
    data.SetData(CF_TEXT, "1\t2\n3\t4\n");
    AnswerMethod(2);
    ASSERT_TRUE(DropAt(g, data, g.ColX(2), g.RowY(3)));
    EXPECT_EQ(methodsBefore, std::vector<size_t>{0});
    EXPECT_EQ(methodTitles, std::vector<std::string>{"Select Drop Method"});
    // The answered question lets the import run once and fail, and the text then fills the same
    // area without a second method question.
    EXPECT_EQ(FailingHandler::calls, 1);
    EXPECT_EQ(Cell(d, 2, 3), 1.0f);
    EXPECT_EQ(Cell(d, 3, 4), 4.0f);
}

// --- drags out of a grid --------------------------------------------------------------------------

TEST_F(DropTest, MovingEveryColumnOrADesignVariableBecomesACopy)
{
    struct Case {
        const char* what;
        bool bAll;
        bool bDesign;
        const char* sMsg;
    };
    const Case cases[] = {
        {"all columns", true, false, "You can't move all vectors out from the source document."},
        {"a design variable", false, true, "Some of your selected vectors contained design information."},
    };
    for (const Case& k : cases) {
        CStdEditorDoc* s = Numbered(4, 3);
        Grid gs(s);
        if (k.bDesign)
            s->GetGridData()->GetColProps(2)->SetVarType(VAR_DESIGNED);
        // Selects all four columns, or columns 2 and 3 of which 2 is the design variable.
        gs.view.r.SelectCols(k.bAll ? 1 : 2, k.bAll ? 4 : 3, SEL_ADD);
        CStdEditorDoc* t = Numbered(2, 3);
        Grid gt(t);
        AnswerMethod(0);
        const TableImage before = Image(s);
        // The lambda takes the place of the drag loop: it drops the data on the other grid and
        // reports a move. The drop itself must succeed, and still the source may not delete its
        // columns.
        const bool bDropped = DragSelectionOut(*s, gs.view.r, [&](std::shared_ptr<CEditorDataSource> p) {
            CDataSourceObject o(p);
            EXPECT_TRUE(DropAt(gt, o, gt.ColX(1), gt.RowY(1)));
            return DROPEFFECT_MOVE;
        });
        EXPECT_TRUE(bDropped) << k.what;
        EXPECT_TRUE(Shown(k.sMsg)) << k.what;
        EXPECT_EQ(Image(s), before) << k.what << ": nothing left the source";
        EXPECT_EQ(Done(s), 0) << k.what;
    }
}

TEST_F(DropTest, MovingColumnsWithinOneGridIsOneUndoableStepAndLeavesTheClipboard)
{
    CStdEditorDoc* d = Numbered(8, 3);
    Grid g(d);
    PutText("the user's clipboard");
    g.view.r.SelectCols(2, 3, SEL_ADD);
    const TableImage before = Image(d);
    const bool bDropped = DragSelectionOut(*d, g.view.r, [&](std::shared_ptr<CEditorDataSource> p) {
        // No data object is passed in, and the answer is still a move: the target knows that the
        // running drag comes from its own grid.
        EXPECT_EQ(g.target.DragEnter(nullptr, false, g.ColX(6), g.RowY(2)), DROPEFFECT_MOVE);
        CDataSourceObject o(p);
        EXPECT_TRUE(g.target.Drop(o, DROPEFFECT_MOVE, g.ColX(6), g.RowY(2)));
        return DROPEFFECT_MOVE;
    });
    ASSERT_TRUE(bDropped);
    std::vector<std::string> names;
    for (int32_t c = 1; c <= d->GetRawData()->GetNumVar(); ++c)
        names.push_back(VarName(d, c));
    // Columns 2 and 3 go in front of c6. Taking them out shifts the place from 6 to 4, which is
    // where the cursor ends up, and cell (4, 3) now holds the 302 of c2.
    EXPECT_EQ(names, (std::vector<std::string>{"c1", "c4", "c5", "c2", "c3", "c6", "c7", "c8"}));
    EXPECT_EQ(Cell(d, 4, 3), 302.0f);
    EXPECT_EQ(g.view.r.GetCursorPos(), (SGridPos{4, 1}));
    EXPECT_EQ(UndoName(d), "Move");
    EXPECT_EQ(Done(d), 1);
    auto text = clip.GetData()->GetFileData(CF_TEXT);
    ASSERT_NE(text, nullptr);
    // The move carries its data without going through the clipboard, so the text put there before
    // is still the same length.
    EXPECT_EQ(text->GetLength(), std::string("the user's clipboard").size());
    d->OnModifyUndo();
    EXPECT_EQ(Image(d), before);
}

TEST_F(DropTest, MovingRowsToAnotherTableDeletesThemThroughUndo)
{
    CStdEditorDoc* s = Numbered(3, 5);
    Grid gs(s);
    CStdEditorDoc* t = Numbered(3, 2);
    Grid gt(t);
    gs.view.r.SelectRows(2, 3, SEL_ADD);
    const TableImage before = Image(s);
    AnswerMethod(1);
    ASSERT_TRUE(DragSelectionOut(*s, gs.view.r, [&](std::shared_ptr<CEditorDataSource> p) {
        CDataSourceObject o(p);
        EXPECT_TRUE(DropAt(gt, o, gt.ColX(1), gt.RowY(2)));
        return DROPEFFECT_MOVE;
    }));
    // The two rows are added to the target, 2 + 2 = 4, and removed from the source, 5 - 2 = 3,
    // where the former row 4 with its 401 is now row 2.
    EXPECT_EQ(t->GetRawData()->GetNumSam(), 4);
    EXPECT_EQ(Cell(t, 1, 2), 201.0f);
    EXPECT_EQ(s->GetRawData()->GetNumSam(), 3);
    EXPECT_EQ(Cell(s, 1, 2), 401.0f);
    EXPECT_EQ(UndoName(s), "Delete Samples");
    // In the source the move is an ordinary deletion with its own step, so it can be undone there
    // without touching the target.
    s->OnModifyUndo();
    EXPECT_EQ(Image(s), before);
}

} // namespace
} // namespace test
