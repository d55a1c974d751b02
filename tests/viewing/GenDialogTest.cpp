// The general plot dialog without windows over files the tests save: index corrections, the
// following of one vector by the next, the refusals of OK, the files it does not take, and the
// selection it leaves for the general viewer.

#include "../viewer/ViewerFixture.h"

#include "../calc/CalcFixture.h"

#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "plotting/PlotTypes.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "viewer/GenViewerDoc.h"
#include "viewing/DlgBitmap.h"
#include "viewing/GenDialog.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// The fixture saves a PCA result to a temporary file, because the dialog takes its sources by
// path. Tests share the document, which starts without a selection, and the hooks, which record
// message boxes and internal errors.
class GenDialogTest : public ::testing::Test {
protected:
    GenDialogTest()
    {
        viewer_test::RegisterClasses();
        auto pca = viewer_test::MakeOliveOilPca();
        // A matrix with a row per sample (16 rows).
        const CMatrixList& l = pca->GetMatrixList();
        // The loop ends at the first match, since nMatrix is then no longer negative. If no matrix
        // fits, it stays -1, which the tests check before they use it as an index.
        for (size_t i = 0; i < l.size() && nMatrix < 0; ++i)
            if (l[i]->GetHeight() == 16 && l[i]->GetDepth() == 1 && l[i]->GetWidth() > 1)
                nMatrix = static_cast<int32_t>(i);
        pca->SaveToFile(sResult);
    }
    /// A dialog of a plot type with vector 1 on the result's matrix, rows, index `sIndex`.
    std::unique_ptr<CGenDialog> Dialog(int32_t nType, const char* sIndex)
    {
        // The steps build on each other: the file supplies the matrices, the matrix its rows, and
        // the index counts in those rows. Leaving the index field is what commits the text and
        // passes it on to the following vectors.
        auto d = std::make_unique<CGenDialog>(nType, 0, PM_GENERAL);
        d->InitFromDocument(doc);
        d->OnInitDialog();
        d->OnBrowse(1, sResult);
        d->OnSelChangeMatrix(1, nMatrix);
        d->OnRows(1);
        d->OnKillFocusRCIndex(1, sIndex);
        return d;
    }

    test::ScriptedHooks hooks;
    test::TempDir tmp;
    // This initialiser calls tmp.File, so the member must stay declared after tmp; members are
    // built in the order of declaration.
    std::string sResult = tmp.File("pca.11d");
    int32_t nMatrix = -1;
    CGenViewerDoc doc;
};

TEST(GenDialogTexts, IndexTextsAreCorrectedIntoTheRange)
{
    // Rewriting in the set's form alone is no change.
    const struct {
        const char *in, *out;
        bool changed;
    } kCases[] = {{"8-14", "8-10", true}, {"12", "10", true}, {"5,3,4", "3-5", false}, {"", "1", true},
                  {"x", "1", true},       {"0", "1", true},   {"2-4", "2-4", false}};
    for (const auto& [in, out, changed] : kCases) {
        std::string s = in;
        // The text is rewritten in place for the range 1 to 10. "8-14" keeps the members that fit,
        // "12" has none and becomes the nearer end 10, and empty or unreadable text becomes 1.
        // "5,3,4" turns into "3-5" but returns false, as its members are the same.
        EXPECT_EQ(CGenDialog::CheckIndexText(s, 1, 10), changed) << in;
        EXPECT_EQ(s, out) << in;
    }
    // A single index moves on by one, while a range is repeated as it stands. With the flag set, a
    // range shrinks to its first member, as the third vector of a 3D plot needs.
    EXPECT_EQ(CGenDialog::UpdateIndex("5", false), "6");
    EXPECT_EQ(CGenDialog::UpdateIndex("2-4", false), "2-4");
    EXPECT_EQ(CGenDialog::UpdateIndex("2-4", true), "2");
    // The next index follows the largest member, here 9, and ignores the gap between 3 and 7.
    EXPECT_EQ(CGenDialog::NextIndex("3,7-9"), "10");
    EXPECT_EQ(CGenDialog::GetSourceDisplayName("/data/x/pca.11d"), "pca");
    EXPECT_EQ(CGenDialog::GetSourceDisplayName(""), "");
}

TEST(GenDialogTexts, PicturesOfThePlotKinds)
{
    test::ScriptedHooks hooks;
    EXPECT_EQ(CDlgBitmap::GetID(PT_MAT, PL_MAT_BARS, true), 15367);
    EXPECT_EQ(CDlgBitmap::GetID(PT_1V, PL_1V_SYMBOLS, false), 15431);
    EXPECT_EQ(CDlgBitmap::GetID(PT_MAT, 0, false), 0);
    EXPECT_TRUE(hooks.internalErrors.empty());
    // This is switched on only now, because the lookup of PT_DESIGN is the one expected to report
    // an internal error. Plot kind 0 of a matrix plot yields 0 without any report.
    hooks.SetContinueOnInternalError(true);
    EXPECT_EQ(CDlgBitmap::GetID(PT_DESIGN, 0, false), -1);
    EXPECT_EQ(hooks.internalErrors.size(), 1u);
}

/// An 8-bit (or nBits) picture of w x h whose pixel (x, y) has colour index (x + y) % 256; colour
/// table entry i is (i, 255 - i, 7).
std::vector<uint8_t> Dib(int32_t w, int32_t h, int32_t nBits = 8)
{
    // Rows are padded to whole groups of 4 bytes. At 8 bits, 60 pixels are 480 bits, and (480 +
    // 31) / 32 * 4 gives 60 bytes; 8 pixels at 4 bits fill 4 bytes.
    const size_t colours = size_t(1) << nBits, row = ((size_t(w) * size_t(nBits) + 31) / 32) * 4;
    std::vector<uint8_t> b(40 + 4 * colours + row * size_t(h), 0);
    // Values are written lowest byte first, as the bitmap header requires, whatever the byte order
    // of the machine.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, uint32_t(w));
    put32(8, uint32_t(h));
    b[12] = 1;
    b[14] = uint8_t(nBits);
    for (size_t i = 0; i < colours; ++i) {
        // A colour table entry is stored as blue, green, red and a reserved byte, so the constant
        // 7 is the blue part and i the red.
        b[40 + 4 * i] = 7;
        b[40 + 4 * i + 1] = uint8_t(255 - i);
        b[40 + 4 * i + 2] = uint8_t(i);
    }
    // Pixels are filled at 8 bits only; at other depths they all keep colour index 0. Rows are
    // stored from the bottom up, hence h - 1 - y.
    for (int32_t y = 0; y < h && nBits == 8; ++y)
        for (int32_t x = 0; x < w; ++x)
            b[40 + 4 * colours + row * size_t(h - 1 - y) + size_t(x)] = uint8_t((x + y) % 256);
    return b;
}

TEST(GenDialogTexts, APicturesFirstColoursAreReplacedAndItIsPlacedInItsFrame)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    // All 43 replacement colours are equal and differ from every entry Dib makes, so a replaced
    // pixel is recognised at once.
    std::vector<SBitmapColour> scheme(43, SBitmapColour{200, 100, 50, 0});
    CDlgBitmap before;
    before.ChangePalette(scheme.data(), 0, 43);
    EXPECT_TRUE(hooks.internalErrors.empty()) << "nothing before Initialize";

    CDlgBitmap pic;
    ASSERT_TRUE(pic.Initialize(Dib(60, 50), 43, true));
    // The count of 43 given to Initialize marks entries 0 to 42 as replaceable, so the flag
    // changes between 42 and 43.
    EXPECT_EQ(pic.GetPalette()[42].flags, 1);
    EXPECT_EQ(pic.GetPalette()[43].flags, 0);
    pic.ChangePalette(scheme.data(), 0, 43);
    EXPECT_EQ(pic.PixelColour(2, 3), (std::array<uint8_t, 3>{200, 100, 50})) << "index 5";
    EXPECT_EQ(pic.PixelColour(40, 2), (std::array<uint8_t, 3>{200, 100, 50})) << "index 42";
    // x + y is 43 here, one past the replaced entries, so the pixel keeps its own colour (43, 255
    // - 43, 7).
    EXPECT_EQ(pic.PixelColour(40, 3), (std::array<uint8_t, 3>{43, 212, 7})) << "index 43 kept";
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    // Without the kept picture, or at 4 bits per pixel, the change is reported and nothing changes.
    CDlgBitmap notKept, fourBits;
    ASSERT_TRUE(notKept.Initialize(Dib(8, 8), 43, false));
    notKept.ChangePalette(scheme.data(), 0, 43);
    EXPECT_EQ(notKept.PixelColour(5, 0), (std::array<uint8_t, 3>{5, 250, 7}));
    ASSERT_TRUE(fourBits.Initialize(Dib(8, 8, 4), 0, true));
    fourBits.ChangePalette(scheme.data(), 0, 4);
    // Entry 0 has red 0 in the picture and would have 200 after a replacement.
    EXPECT_EQ(fourBits.GetPalette()[0].red, 0);
    ASSERT_EQ(hooks.internalErrors.size(), 2u);
    EXPECT_NE(hooks.internalErrors[0].find("CDlgBitmap::ChangePalette 1"), std::string::npos);
    EXPECT_NE(hooks.internalErrors[1].find("CDlgBitmap::SetBitmapColors -1"), std::string::npos);
    // Bytes that do not hold the rows they announce show no picture.
    std::vector<uint8_t> cut = Dib(60, 50);
    // A single missing byte is enough for Initialize to refuse the picture.
    cut.resize(cut.size() - 1);
    CDlgBitmap damaged;
    EXPECT_FALSE(damaged.Initialize(cut, 0, true));
    EXPECT_FALSE(damaged.IsInitialized());

    // A narrower picture is centred, the extra pixel on the right; a taller one shows its middle.
    const SBitmapPlacement p = CDlgBitmap::Place(75, 55, 10, 20, 100, 40);
    // The frame starts at (10, 20) and measures 100 by 40. The width leaves 100 - 75 = 25 pixels
    // over, of which 12 go to the left and 13 to the right.
    EXPECT_EQ(p.nDestX, 10 + 12);
    EXPECT_EQ(p.nSrcX, 0);
    EXPECT_EQ(p.nWidth, 75);
    EXPECT_EQ(p.nDestY, 20);
    // The height is 55 - 40 = 15 rows too large, so 7 source rows are skipped and 40 are shown
    // from the frame's edge.
    EXPECT_EQ(p.nSrcY, 7);
    EXPECT_EQ(p.nHeight, 40);
}

TEST_F(GenDialogTest, AResultVectorOffersItsMatricesAndTheFollowerTakesTheNextRow)
{
    // A failed search would leave -1, which the cast to size_t below would turn into a huge index.
    ASSERT_GE(nMatrix, 0);
    auto d = Dialog(PT_2V, "5");
    EXPECT_EQ(d->GetCaption(), "2D Scatter Plot");
    EXPECT_EQ(d->GetSourceLabel(2), "Ordinate");
    const SGenVecControls& c1 = d->Controls(1);
    EXPECT_EQ(c1.nChild, IDDV_RES_VEC_1);
    EXPECT_EQ(c1.sSource, "pca");
    EXPECT_FALSE(c1.asMatrices.empty());
    EXPECT_NE(c1.asMatrices[static_cast<size_t>(nMatrix)].find(",  16 Samples"), std::string::npos)
        << c1.asMatrices[static_cast<size_t>(nMatrix)];
    EXPECT_EQ(c1.sRowsLabel, "Samples:");
    // Vector 2 follows: same file, matrix and orientation, the next row.
    const SGenVecControls& c2 = d->Controls(2);
    EXPECT_EQ(c2.nChild, IDDV_RES_VEC_2);
    EXPECT_EQ(c2.nMatrix, nMatrix);
    EXPECT_EQ(c2.nRowOrCol, M_ROW);
    EXPECT_EQ(c2.sRCIndex, "6");
    EXPECT_TRUE(d->IsOkEnabled());
    // "Select..." offers the grid of the matrix, by rows.
    const SGenSelectOffer o = d->SelectOffer(1);
    EXPECT_TRUE(o.bRows);
    EXPECT_EQ(o.nLast - o.nFirst + 1, 16);
    EXPECT_EQ(o.sIndex, "5");
    std::unique_ptr<CMatrixInfo> grid = d->SelectMatrix(1);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetMatrix().GetHeight(), 16);
    EXPECT_NE(grid->GetColProps(), nullptr);
    EXPECT_NE(grid->GetRowProps(), nullptr);
    // A range is repeated; the last row proposes itself.
    d->OnKillFocusRCIndex(1, "2-4");
    EXPECT_EQ(d->Controls(2).sRCIndex, "2-4");
    d->OnKillFocusRCIndex(1, "16");
    // Row 17 would lie outside the 16 rows, so the proposal is held at the last one.
    EXPECT_EQ(d->Controls(2).sRCIndex, "16");
    // An edited follower stops following.
    d->OnKillFocusRCIndex(2, "9");
    d->OnKillFocusRCIndex(1, "3");
    // Vector 2 would have been offered 4 here; the 9 typed by hand must survive later changes of
    // vector 1.
    EXPECT_EQ(d->Controls(2).sRCIndex, "9");
    ASSERT_TRUE(d->OnOK());
    const CVectorSpec& s1 = d->GetSelVector(1).m_Spec;
    EXPECT_EQ(s1.FileName, sResult);
    EXPECT_EQ(s1.nFileType, FT_RESULT);
    EXPECT_EQ(s1.sIndexRange1, "3");
    // With rows chosen, the index range applies to M_ROW, the values run along M_COL and the plane
    // is held fixed.
    EXPECT_EQ(s1.nDim1, M_ROW);
    EXPECT_EQ(s1.nDim2, M_COL);
    EXPECT_EQ(s1.nFixedDim, M_PLN);
    EXPECT_EQ(s1.matSelType, MST_VECTOR);
    EXPECT_EQ(d->GetSelVector(2).m_Spec.sIndexRange1, "9");
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST_F(GenDialogTest, ThreeRangesAreRefusedAtOk)
{
    ASSERT_GE(nMatrix, 0);
    // Both followers untouched: vector 2 takes the range, vector 3 its first member.
    auto d = Dialog(PT_3V, "2-4");
    EXPECT_EQ(d->Controls(2).sRCIndex, "2-4");
    EXPECT_EQ(d->Controls(3).sRCIndex, "2");
    // One single index among the three is enough to be accepted: changing "4-5" to "4" leaves two
    // ranges, which may stand.
    const struct {
        const char *a, *b, *c;
        bool ok;
    } kCases[] = {{"1-3", "4-5", "2-3", false}, {"1-3", "4", "2-3", true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.b);
        // The followers are edited before vector 1, so that they have stopped following when it
        // changes. In the opposite order the assertions would not show that an edited follower is
        // left alone.
        d->OnKillFocusRCIndex(3, c.c);
        d->OnKillFocusRCIndex(2, c.b);
        d->OnKillFocusRCIndex(1, c.a);
        hooks.boxes.clear();
        EXPECT_EQ(d->OnOK(), c.ok);
        if (!c.ok) {
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text, "A range of vector indices for all three vectors is not allowed!");
            EXPECT_EQ(d->GetFocusId(), 13315);
        } else {
            EXPECT_TRUE(hooks.boxes.empty());
        }
    }
}

TEST_F(GenDialogTest, FilesItDoesNotTakeLeaveTheVectorEmpty)
{
    // A stored file that is gone: no message, OK disabled.
    CSelVector gone;
    gone.Reset(false);
    // Nothing is ever written to this path. The other fields describe a full selection, so the
    // missing file is what makes the dialog drop it.
    gone.m_Spec.FileName = tmp.File("deleted.11d");
    gone.m_Spec.nFileType = FT_RESULT;
    gone.m_Spec.sIndexRange1 = "2";
    gone.m_bComplete = true;
    doc.SetPlotSel(&gone, nullptr, nullptr);
    CGenDialog d(PT_1V, PL_1V_CURVE, PM_GENERAL);
    d.InitFromDocument(doc);
    d.OnInitDialog();
    EXPECT_FALSE(d.IsOkEnabled());
    EXPECT_EQ(d.Controls(1).sSource, "");
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_EQ(d.GetBitmapID(), 15181);

    const std::string foreign = tmp.File("notes.txt"), threeWay = tmp.File("npls.11d");
    test::WriteFileBytes(foreign, std::string(400, 'a'));
    std::string bytes(400, '\0');
    const int32_t code = 1044;
    // The code at byte 80 is the only content that is not zero, so the refusal as a three-way
    // model must come from it and not from the rest of the file.
    std::memcpy(&bytes[80], &code, sizeof code);
    test::WriteFileBytes(threeWay, bytes);
    const std::pair<std::string, std::string> kCases[] = {
        {threeWay, "Not Implemented for Three-Way PLS Models "},
        {foreign, "Internal error (CGenDialog::NewFile)"},
    };
    for (const auto& [path, text] : kCases) {
        SCOPED_TRACE(path);
        // A valid file is loaded first in each round, so the checks below prove that the refused
        // file clears the vector and not that it was empty already.
        d.OnBrowse(1, sResult);
        ASSERT_TRUE(d.IsOkEnabled());
        hooks.boxes.clear();
        d.OnBrowse(1, path);
        ASSERT_FALSE(hooks.boxes.empty());
        EXPECT_NE(hooks.boxes[0].text.find(text), std::string::npos) << hooks.boxes[0].text;
        EXPECT_FALSE(d.IsOkEnabled());
        EXPECT_EQ(d.Controls(1).nChild, -1);
        EXPECT_EQ(d.GetSelVector(1).m_Spec.FileName, "");
    }
}

TEST_F(GenDialogTest, ALinePlotLeavesTheNextRowsForTheNextDialog)
{
    ASSERT_GE(nMatrix, 0);
    auto d = Dialog(PT_1V, "5");
    ASSERT_TRUE(d->OnOK());
    doc.SetPlotSel(&d->GetSelVector(1), &d->GetSelVector(2), &d->GetSelVector(3));
    // GetSelVector counts from 1, but m_aSelVector counts from 0, so entry 1 is vector 2. The line
    // plot used row 5 for vector 1, which leaves rows 6 and 7 for the other two.
    EXPECT_EQ(doc.m_DocData.m_aSelVector[1].m_Spec.sIndexRange1, "6");
    EXPECT_EQ(doc.m_DocData.m_aSelVector[2].m_Spec.sIndexRange1, "7");
    // The next dialog proposes each valid vector's next index once more.
    CGenDialog d2(PT_2V, 0, PM_GENERAL);
    d2.InitFromDocument(doc);
    d2.OnInitDialog();
    EXPECT_TRUE(d2.IsOkEnabled());
    // The document still holds 5 and 6 for these two vectors, and the new dialog moves each on by
    // one.
    EXPECT_EQ(d2.Controls(1).sRCIndex, "6");
    EXPECT_EQ(d2.Controls(2).sRCIndex, "7");
    // Cancel leaves the document's selection.
    d2.OnKillFocusRCIndex(1, "2");
    d2.OnCancel();
    // The 2 typed before Cancel stayed in the dialog; the document keeps the 5 it received through
    // SetPlotSel.
    EXPECT_EQ(doc.m_DocData.m_aSelVector[0].m_Spec.sIndexRange1, "5");
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST_F(GenDialogTest, ADataTableVectorAndAMatrixPlotWithAnEmptySet)
{
    std::vector<float> v;
    for (int i = 0; i < 4 * 6; ++i)
        v.push_back(static_cast<float>(i % 7));
    auto table = calc_test::MakeTable(6, 4, v);
    auto empty = std::make_unique<CSet>();
    empty->SetSetName("Nothing");
    // The empty set goes to the end of the list, which lets the matrix plot below pick it as the
    // last variable set.
    table->GetVarSets().push_back(std::move(empty));
    const std::string path = tmp.File("table.00d");
    table->SaveToFile(path);

    CGenDialog d(PT_2V, 0, PM_GENERAL);
    d.InitFromDocument(doc);
    d.OnInitDialog();
    d.OnBrowse(1, path);
    ASSERT_EQ(d.Controls(1).nChild, IDDV_DAT_VEC_1) << (hooks.boxes.empty() ? "" : hooks.boxes[0].text);
    // A vector that is one sample runs over the variables, so the set offered to narrow it is a
    // variable set; for a variable it is the other way round.
    d.OnSamples(1);
    EXPECT_EQ(d.Controls(1).sSetLabel, "Var. Set:");
    d.OnKillFocusSVIndex(1, "3");
    EXPECT_EQ(d.Controls(2).nChild, IDDV_DAT_VEC_2);
    EXPECT_EQ(d.Controls(2).nSamOrVar, M_SAM);
    EXPECT_EQ(d.Controls(2).sSVIndex, "4");
    d.OnVariables(1);
    EXPECT_EQ(d.Controls(1).sSetLabel, "Sam. Set:");
    EXPECT_FALSE(d.SelectOffer(1).bRows);
    ASSERT_NE(d.SelectMatrix(1), nullptr);
    EXPECT_EQ(d.SelectMatrix(1)->GetMatrix().GetWidth(), 4);
    d.OnSamples(1);
    // Switching to variables and back does not lose the sample index entered earlier.
    EXPECT_EQ(d.Controls(1).sSVIndex, "3");
    ASSERT_TRUE(d.OnOK());
    EXPECT_EQ(d.GetSelVector(1).m_Spec.nFileType, FT_DATASET);
    EXPECT_EQ(d.GetSelVector(1).m_Spec.nElementType2, VEC_XVARS);

    // A matrix plot whose variable set is empty is refused with the focus on that set.
    CGenDialog m(PT_MAT, PL_MAT_MAP, PM_GENERAL);
    m.OnInitDialog();
    m.OnBrowse(1, path);
    ASSERT_EQ(m.Controls(1).nChild, IDDV_DAT_MAT);
    // The equal counts guarantee that the last entry of the dialog's list is the empty set added
    // above.
    ASSERT_EQ(m.Controls(1).asVarSets.size(), table->GetVarSets().size());
    m.SetMatrixSets(0, static_cast<int32_t>(m.Controls(1).asVarSets.size()) - 1);
    hooks.boxes.clear();
    EXPECT_FALSE(m.OnOK());
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Specified set contains no data elements");
    EXPECT_EQ(m.GetFocusId(), IDC_GEN_VAR_SET);
    // The refusal leaves the dialog usable: choosing the first variable set instead is enough for
    // OK to succeed.
    m.SetMatrixSets(0, 0);
    EXPECT_TRUE(m.OnOK());
    EXPECT_EQ(m.GetSelVector(1).m_Spec.matSelType, 3);
}

} // namespace
