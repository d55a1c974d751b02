/*
 * Checks how the editor's state (selection, column formats and widths, name column width, scroll
 * and cursor position) is written to a table's defaults companion and taken up again on opening.
 * The first tests pin down the stored format by reading the directory back as 32-bit words. The
 * fixture further down saves a new table, closes it and then writes a different state into the
 * companion alone, so whatever shows up after opening must have come from there. The remaining
 * tests damage, shorten or overstate that state between the save and the open, and compare the
 * opened document with either the stored values or the plain defaults.
 */
#include "EditorFixture.h"

#include "datatable/DataDefs.h"
#include "store/FIB.h"

#include <functional>

namespace test {
namespace {

using EditorStateTest = EditorFixture;

/// The little-endian words of a byte field.
std::vector<uint32_t> Words(const std::vector<uint8_t>& b)
{
    // The division drops a tail of one to three bytes, and an empty field gives an empty vector.
    // Tests that care about the exact length compare the byte count instead.
    std::vector<uint32_t> w(b.size() / 4);
    for (size_t i = 0; i < w.size(); ++i)
        w[i] = uint32_t(b[4 * i]) | uint32_t(b[4 * i + 1]) << 8 | uint32_t(b[4 * i + 2]) << 16 |
               uint32_t(b[4 * i + 3]) << 24;
    return w;
}

// The inverse of Words. The low byte goes first whatever the host's byte order, so {2, 0} becomes
// 02 00 00 00 followed by four zero bytes.
std::vector<uint8_t> Bytes(const std::vector<uint32_t>& w)
{
    std::vector<uint8_t> b;
    for (uint32_t v : w)
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return b;
}

/// Loads the defaults companion of a table, lets `edit` change its stored editor state, saves it.
void EditStoredState(const std::string& path, const std::function<void(CDirectory&)>& edit)
{
    // Callers pass the table's path; the companion's name is derived from it here, so the table
    // file itself is left untouched.
    const std::string p = CFIB::GetDefaultsFileName(path);
    CDataDefs defs;
    defs.Initialize();
    defs.LoadFromFile(p);
    edit(defs.GetDirectory());
    defs.SaveToFile(p, nullptr, nullptr, false);
}

// Returns the directory by value because the CDataDefs it was loaded into ends with this function.
CDirectory ReadStoredState(const std::string& path)
{
    CDataDefs defs;
    defs.Initialize();
    defs.LoadFromFile(CFIB::GetDefaultsFileName(path));
    return defs.GetDirectory();
}

constexpr const char* kDir = DIR_E_FLUSHED_EDITOR_DEFAULTS;

TEST_F(EditorStateTest, TheSelectionOfSeventySamplesIsStoredInFourWords)
{
    CStdEditorDoc doc;
    doc.CreateGridData(2, 70, true);
    // Sample s takes bit (s - 1) % 32 of word (s - 1) / 32. Samples 1 and 33 are bit 0 of words 0
    // and 1, and sample 70 is bit 5 of word 2, which gives 1, 1, 32. The fourth word is the spare
    // one and stays 0.
    for (int s : {1, 33, 70})
        doc.GetRawData()->GetSamProps(s)->SetSelected(true);
    doc.GetRawData()->GetXVarProps(2)->SetCellFormat(2, 1, 4);
    const std::string path = tmp.File("s70.00D");
    ASSERT_TRUE(doc.OnSaveDocument(path));
    doc.OnCloseDocument();

    CDirectory dir = ReadStoredState(path);
    // Starts as true so that the false expected below can only have come from the file.
    bool bVar = true;
    ASSERT_TRUE(dir.GetDirItemBool(kDir, "bIsVarSelection", bVar));
    EXPECT_FALSE(bVar);
    std::vector<uint8_t> sel, layout, pix;
    ASSERT_TRUE(dir.GetDirItemBytes(kDir, "Selection", sel));
    EXPECT_EQ(Words(sel), (std::vector<uint32_t>{1, 1, 32, 0}));
    ASSERT_TRUE(dir.GetDirItemBytes(kDir, "VarLayout", layout));
    // One word per variable: format type in the low byte, width in the next, decimals in the
    // third. Index 1 is variable 2, whose format 2, width 1 and 4 decimals were set above.
    EXPECT_EQ(Words(layout)[1], 2u | 1u << 8 | 4u << 16);
    ASSERT_TRUE(dir.GetDirItemBytes(kDir, "VarPixWidth", pix));
    EXPECT_EQ(Words(pix), (std::vector<uint32_t>{75, 75}));
}

TEST_F(EditorStateTest, SelectionArraysHaveOneWordMoreThanNeeded)
{
    // (n - 1) / 32 + 2 words, the division truncating toward zero.
    const struct {
        int32_t nVars;
        size_t words;
    } cases[] = {{1, 2}, {32, 2}, {33, 3}, {64, 3}, {65, 4}};
    for (const auto& c : cases) {
        CStdEditorDoc doc;
        doc.CreateGridData(c.nVars, 1, true);
        // Selecting the last variable puts the bit at the far end of the used words. For 32
        // variables that is bit 31 of word 0, for 33 it is bit 0 of word 1.
        doc.GetRawData()->GetXVarProps(c.nVars)->SetSelected(true);
        // The flush writes the state into the table's directory in memory, so this test needs no
        // file.
        doc.FlushEditorDefaults();
        std::vector<uint8_t> sel;
        ASSERT_TRUE(doc.GetRawData()->GetDataDefsDirectory().GetDirItemBytes(kDir, "Selection", sel));
        EXPECT_EQ(sel.size(), c.words * 4) << c.nVars;
        EXPECT_EQ(Words(sel)[size_t(c.nVars - 1) / 32], 1u << ((c.nVars - 1) % 32)) << c.nVars;
    }
}

class StoredStateCase : public EditorStateTest {
protected:
    /// A table of 4 variables and 5 samples saved with sample 2 selected, variable 3 in format
    /// 2 with width 1 and 6 decimals at 90 pixels, a 120-pixel name column, scrolled to (2, 3)
    /// with the cursor at (3, 4).
    /// A table of 4 variables and 5 samples saved as it is new, with a stored state in its
    /// defaults file that differs from what the table file holds: sample 2 selected, variable 3
    /// in format 2 with width 1 and 6 decimals at 90 pixels, a 120-pixel name column, scrolled to
    /// (2, 3) with the cursor at (3, 4).
    std::string SaveWithState()
    {
        const std::string path = tmp.File("state.00D");
        {
            // The inner block destroys the document before the companion is rewritten below.
            CStdEditorDoc doc;
            doc.CreateGridData(4, 5, true);
            // An ASSERT would not compile here, since it returns without a value and this function
            // returns a string.
            EXPECT_TRUE(doc.OnSaveDocument(path));
            doc.OnCloseDocument();
        }
        EditStoredState(path, [](CDirectory& d) {
            d.SetDirItemBool(kDir, "bIsVarSelection", false);
            // Bit 1 of the first word is sample 2. Five samples need one word, and the second is
            // the spare one that must still be present.
            d.SetDirItemBytes(kDir, "Selection", Bytes({2, 0}));
            // The layout of the three untouched variables: format 3, width 1, 4 decimals.
            const uint32_t plain = 3u | 1u << 8 | 4u << 16;
            d.SetDirItemBytes(kDir, "VarLayout", Bytes({plain, plain, 2u | 1u << 8 | 6u << 16, plain}));
            d.SetDirItemBytes(kDir, "VarPixWidth", Bytes({75, 75, 90, 75}));
            d.SetDirItemInt(kDir, "nSamNamePixWidth", 120);
            d.SetDirItemInt(kDir, "nScrollPosX", 2);
            d.SetDirItemInt(kDir, "nScrollPosY", 3);
            d.SetDirItemInt(kDir, "nCursorPosX", 3);
            d.SetDirItemInt(kDir, "nCursorPosY", 4);
        });
        return path;
    }
    // Takes one sample of each kind of state that SaveWithState stored. The pixel widths 90 and
    // 120 and both positions differ from the 75 and (1, 1) that NothingRestored expects, so the
    // two functions cannot both be true.
    static bool Restored(const CStdEditorDoc& d)
    {
        const CRawData* t = d.GetRawData();
        return t->GetSamProps(2)->IsSelected() && t->GetXVarProps(3)->GetFormatType() == 2 &&
               t->GetXVarProps(3)->GetFormatPrecision() == 6 && t->GetXVarProps(3)->GetPixelWidth() == 90 &&
               d.GetGridData()->GetSamNamePixWidth() == 120 && d.GetInitialScrollPos() == SGridPoint{2, 3} &&
               d.GetInitialCursorPos() == SGridPoint{3, 4};
    }
    // Written for the table of 5 samples that SaveWithState makes. The decimals are only required
    // to differ from the stored 6, which keeps this independent of the default precision.
    static bool NothingRestored(const CStdEditorDoc& d)
    {
        const CRawData* t = d.GetRawData();
        for (int s = 1; s <= 5; ++s)
            if (t->GetSamProps(s)->IsSelected())
                return false;
        return t->GetXVarProps(3)->GetPixelWidth() == 75 && t->GetXVarProps(3)->GetFormatPrecision() != 6 &&
               d.GetGridData()->GetSamNamePixWidth() == 75 && d.GetInitialScrollPos() == SGridPoint{1, 1} &&
               d.GetInitialCursorPos() == SGridPoint{1, 1};
    }
};

TEST_F(StoredStateCase, AnOpenRestoresTheStoredState)
{
    const std::string path = SaveWithState();
    CStdEditorDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(Restored(*doc));
    // Taking up the stored state must not count as a change to the document.
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(StoredStateCase, ADamagedStateIsIgnoredAsAWhole)
{
    // Each entry spoils a single field and leaves the others valid. A restore that applied the
    // good fields before noticing the bad one would therefore fail NothingRestored.
    const struct {
        const char* what;
        std::function<void(CDirectory&)> damage;
    } cases[] = {
        {"other sample count", [](CDirectory& d) { d.SetDirItemInt(kDir, "nNumSamProps", 6); }},
        {"other variable count", [](CDirectory& d) { d.SetDirItemInt(kDir, "nNumVarProps", 3); }},
        {"no count", [](CDirectory& d) { d.DeleteField(kDir, "nNumSamProps"); }},
        {"no orientation", [](CDirectory& d) { d.DeleteField(kDir, "bIsVarSelection"); }},
        {"no selection", [](CDirectory& d) { d.DeleteField(kDir, "Selection"); }},
        {"short selection", [](CDirectory& d) { d.SetDirItemBytes(kDir, "Selection", Bytes({2})); }},
        {"long selection",
         [](CDirectory& d) {
             // Two words are right for 5 samples, since 4 / 32 + 2 = 2. Three are refused as well
             // as one, so the length must match exactly.
             d.SetDirItemBytes(kDir, "Selection", Bytes({2, 0, 0}));
         }},
        {"short layout",
         [](CDirectory& d) {
             d.SetDirItemBytes(kDir, "VarLayout", Bytes({3, 3, 3}));
         }},
        {"long widths",
         [](CDirectory& d) {
             // Five widths for four variables; the surplus one alone makes the state unusable.
             d.SetDirItemBytes(kDir, "VarPixWidth", Bytes({75, 75, 90, 75, 75}));
         }},
        {"format 0",
         [](CDirectory& d) {
             // A layout word of 0 has format type 0 in its low byte. Together with the next case
             // this tries the values on either side of the formats in use.
             d.SetDirItemBytes(kDir, "VarLayout", Bytes({3, 0, 3, 3}));
         }},
        {"format 4",
         [](CDirectory& d) {
             d.SetDirItemBytes(kDir, "VarLayout", Bytes({4, 3, 3, 3}));
         }},
        {"200 decimals",
         [](CDirectory& d) {
             d.SetDirItemBytes(kDir, "VarLayout", Bytes({3, 3, 3 | 200u << 16, 3}));
         }},
        {"high byte",
         [](CDirectory& d) {
             // Bits 24 to 31 lie above the decimals and have to be zero.
             d.SetDirItemBytes(kDir, "VarLayout", Bytes({3, 3, 3 | 1u << 24, 3}));
         }},
        {"width 29",
         [](CDirectory& d) {
             d.SetDirItemBytes(kDir, "VarPixWidth", Bytes({75, 29, 90, 75}));
         }},
        {"width 301",
         [](CDirectory& d) {
             d.SetDirItemBytes(kDir, "VarPixWidth", Bytes({75, 301, 90, 75}));
         }},
        {"negative width",
         [](CDirectory& d) {
             // Read as a signed 32-bit number this is -256, so a check against the upper limit
             // alone would let it through.
             d.SetDirItemBytes(kDir, "VarPixWidth", Bytes({75, 0xffffff00u, 90, 75}));
         }},
    };
    const std::string path = SaveWithState();
    const std::string pfile = CFIB::GetDefaultsFileName(path);
    const std::string good = ReadFileBytes(pfile);
    for (const auto& c : cases) {
        // Puts the undamaged companion back first, so that damage does not add up from case to
        // case.
        WriteFileBytes(pfile, good);
        EditStoredState(path, c.damage);
        CStdEditorDoc* doc = Open(path);
        // Damaged editor state must never keep the table itself from opening.
        ASSERT_NE(doc, nullptr) << c.what;
        const CVarProps* v = doc->GetRawData()->GetXVarProps(3);
        EXPECT_TRUE(NothingRestored(*doc))
            << c.what << ": sample 2 " << doc->GetRawData()->GetSamProps(2)->IsSelected() << ", width "
            << v->GetPixelWidth() << ", decimals " << v->GetFormatPrecision() << ", name column "
            << doc->GetGridData()->GetSamNamePixWidth() << ", scroll " << doc->GetInitialScrollPos().x;
        Close(doc);
    }
    // Bad stored state is an expected input and is passed over silently, without an internal error
    // being reported.
    EXPECT_TRUE(hooks.internalErrors.empty());
}

// A missing field acts differently from a damaged one: what was read before it stays in force, and
// the fields after it are not applied. Without VarLayout the selection is kept, while the widths
// and the scroll position remain at their defaults.
TEST_F(StoredStateCase, MissingFieldsEndTheRestoreWherTheyAre)
{
    const std::string path = SaveWithState();
    EditStoredState(path, [](CDirectory& d) { d.DeleteField(kDir, "VarLayout"); });
    CStdEditorDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->GetRawData()->GetSamProps(2)->IsSelected());
    EXPECT_EQ(doc->GetRawData()->GetXVarProps(3)->GetPixelWidth(), 75);
    EXPECT_EQ(doc->GetInitialScrollPos(), (SGridPoint{1, 1}));
    Close(doc);

    const std::string path2 = SaveWithState();
    EditStoredState(path2, [](CDirectory& d) { d.DeleteField(kDir, "nCursorPosY"); });
    doc = Open(path2);
    ASSERT_NE(doc, nullptr);
    // The x position was applied before the missing y was reached, so the cursor ends at column 3
    // and keeps the default row 1. Scroll position and widths come earlier and are complete.
    EXPECT_EQ(doc->GetInitialCursorPos(), (SGridPoint{3, 1}));
    EXPECT_EQ(doc->GetInitialScrollPos(), (SGridPoint{2, 3}));
    EXPECT_EQ(doc->GetRawData()->GetXVarProps(3)->GetPixelWidth(), 90);
}

TEST_F(StoredStateCase, StoredPositionsAreLimitedToTheTable)
{
    // Positions out of range are moved to the nearest valid cell, each axis by itself: x into 1 to
    // 4, y into 1 to 5. So (-7, 3) becomes (1, 3) and (2, 6) becomes (2, 5). This is unlike the
    // pixel widths, where a bad value rejects the whole state.
    const struct {
        int32_t x, y;
        SGridPoint expected;
    } cases[] = {{0, 0, {1, 1}}, {-7, 3, {1, 3}}, {100, 100, {4, 5}}, {4, 5, {4, 5}}, {2, 6, {2, 5}}};
    const std::string path = SaveWithState();
    const std::string pfile = CFIB::GetDefaultsFileName(path);
    const std::string good = ReadFileBytes(pfile);
    for (const auto& c : cases) {
        WriteFileBytes(pfile, good);
        EditStoredState(path, [&](CDirectory& d) {
            d.SetDirItemInt(kDir, "nScrollPosX", c.x);
            d.SetDirItemInt(kDir, "nScrollPosY", c.y);
            d.SetDirItemInt(kDir, "nCursorPosX", c.x);
            d.SetDirItemInt(kDir, "nCursorPosY", c.y);
        });
        CStdEditorDoc* doc = Open(path);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->GetInitialScrollPos(), c.expected) << c.x << "," << c.y;
        EXPECT_EQ(doc->GetInitialCursorPos(), c.expected) << c.x << "," << c.y;
        Close(doc);
    }
}

TEST_F(StoredStateCase, AVariableSelectionClearsTheSampleFlags)
{
    const std::string path = tmp.File("vars.00D");
    {
        CStdEditorDoc doc;
        doc.CreateGridData(4, 5, true);
        doc.GetRawData()->GetXVarProps(2)->SetSelected(true);
        // A sample is flagged alongside the variable on purpose. The stored state has a single
        // selection with one orientation, so only the variable's flag may come back after the
        // open.
        doc.GetRawData()->GetSamProps(1)->SetSelected(true);
        ASSERT_TRUE(doc.OnSaveDocument(path));
        doc.OnCloseDocument();
    }
    CStdEditorDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->GetRawData()->GetXVarProps(2)->IsSelected());
    EXPECT_FALSE(doc->GetRawData()->GetXVarProps(1)->IsSelected());
    EXPECT_FALSE(doc->GetRawData()->GetSamProps(1)->IsSelected());
}

} // namespace
} // namespace test
