// Version-5 and old text matrix files: the readers, the matrix import combined side by side and
// one below the other, the model family, damaged files and the exports read back.

#include "impexp/OldFiles.h"
#include "ImpExpSupport.h"
#include "engine/RecordFile.h"
#include "engine/V5Data.h"
#include "impexp/TableImportTarget.h"
#include "impexp/V5Import.h"
#include "impexp/V5ModExport.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Builds small matrix files in a temporary directory, runs the version-5 and old text handlers
// over them and compares what reaches the target. WriteV5 turns SMat descriptions into a record
// file, a recording target logs its calls as text such as "SET A 1 1-4", and Only picks the calls
// of one kind out of that log. Where a message is expected, it is read from the boxes that
// ScriptedHooks collects. The last test exports a table first and imports the result with a new
// handler.
struct SMat {
    std::string name;
    int32_t rows, cols;
    int32_t kind = 0;
};

/// A version-5 record file with the matrices: value of (i, j) = 100 m + 10 i + j, rows named
/// r<i>, columns <name>c<j>.
void WriteV5(const std::string& path, const std::vector<SMat>& mats)
{
    int32_t unit = 0;
    // ASSERT_EQ needs a void function and returns from this helper only, so a failed write is
    // reported but the calling test goes on with whatever file there is.
    ASSERT_EQ(VFOPEN(unit, path, 0), 0);
    for (size_t m = 0; m < mats.size(); ++m) {
        const SMat& d = mats[m];
        std::vector<std::string> rn, cn;
        for (int32_t i = 0; i < d.rows; ++i)
            rn.push_back("r" + std::to_string(i + 1));
        for (int32_t j = 0; j < d.cols; ++j)
            cn.push_back(d.name + "c" + std::to_string(j + 1));
        // The name records come first because VFDEFMAT takes their numbers qr and qc; idx likewise
        // passes through VFDEFMAT before VFWMAT and VFSETKIND use it.
        int32_t qr = 0, qc = 0, idx = 0;
        ASSERT_EQ(VFDEFNAMES(unit, qr, d.rows), 0);
        ASSERT_EQ(VFWNAMES(unit, qr, d.rows, MakeNameSlots(rn).data()), 0);
        ASSERT_EQ(VFDEFNAMES(unit, qc, d.cols), 0);
        ASSERT_EQ(VFWNAMES(unit, qc, d.cols, MakeNameSlots(cn).data()), 0);
        // Column by column: cell (i, j) lies at i + j * rows, so in a 10 by 4 matrix (9, 3) is
        // element 39. The values tell the cells of a matrix apart only up to ten columns, since
        // (0, 10) and (1, 0) give the same number.
        std::vector<float> v(size_t(d.rows) * size_t(d.cols));
        for (int32_t j = 0; j < d.cols; ++j)
            for (int32_t i = 0; i < d.rows; ++i)
                v[size_t(i) + size_t(j) * size_t(d.rows)] = float(100 * (m + 1) + 10 * i + j);
        ASSERT_EQ(VFDEFMAT(unit, idx, d.name, d.rows, d.cols, 1, 1, qr, qc, 1, 2, 'L'), 0);
        ASSERT_EQ(VFWMAT(unit, idx, v.data(), d.rows, d.cols), 0);
        ASSERT_EQ(VFSETKIND(unit, idx, d.kind), 0);
    }
    ASSERT_EQ(IVFCLOSE(unit), 0);
}

// Searching backwards from position 0 can match only at the start, so this is a starts-with test.
// The prefix is plain text, not a word: "vnT 0 1" would also pick "vnT 0 10".
std::vector<std::string> Only(const std::vector<std::string>& calls, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (c.rfind(prefix, 0) == 0)
            out.push_back(c);
    return out;
}

TEST(OldFiles, ThreeMatricesSideBySideGiveOneTableWithASetEach)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    WriteV5(dir.File("D.VTS"), {{"A", 10, 4}, {"B", 10, 5}, {"C", 10, 6}});
    auto h = NewV5Handler(10);
    ie_test::CRecordingTarget t;
    ASSERT_EQ(h->DoImportFile(dir.File("D.VTS"), &t), IMPEXP_OK);
    EXPECT_EQ(t.data, CCellRange(0, 9, 0, 14));
    EXPECT_EQ(t.varNames, CCellRange(0, 0, 0, 14));
    EXPECT_EQ(t.samNames, CCellRange(0, 9, 0, 0));
    EXPECT_EQ(Only(t.calls, "SET"),
              (std::vector<std::string>{"SET A 1 1-4", "SET B 1 5-9", "SET C 1 10-15"}));
    EXPECT_EQ(Only(t.calls, "snT").size(), 10u); // sample names from the first matrix only
    EXPECT_EQ(Only(t.calls, "vnT").size(), 15u);
    const auto v = Only(t.calls, "V ");
    EXPECT_EQ(v.size(), 150u);
    // Column 14 counts from 0 and lies past the nine columns of A and B, so it is j = 5 of the
    // third matrix; with i = 9 the value is 300 + 90 + 5 = 395.
    EXPECT_NE(std::find(v.begin(), v.end(), "V 9 14 395"), v.end()); // C(10, 6)
    EXPECT_NE(std::find(t.calls.begin(), t.calls.end(), "vnT 0 4 Bc1"), t.calls.end());
    EXPECT_EQ(h->m_sProposedDocTitle, "D_A");
}

TEST(OldFiles, MatricesOneBelowTheOtherWithMatrixNamesOnTheRows)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    WriteV5(dir.File("D.VTS"), {{"A", 3, 20}, {"B", 7, 20}});
    auto h = NewV5Handler(10);
    auto& ch = static_cast<CMatrixFileHandler&>(*h).DirectMatrixChooser();
    // ch refers to the chooser inside the handler, so choices set here stay for later imports
    // through h; the second one below switches off the names and still stacks the rows.
    ch.m_Choice.bAsColumns = false;
    ch.m_Choice.bAddMatNameToRowNames = true;
    ie_test::CRecordingTarget t;
    ASSERT_EQ(h->DoImportFile(dir.File("D.VTS"), &t), IMPEXP_OK);
    EXPECT_EQ(t.data, CCellRange(0, 9, 0, 19));
    // The 3 rows of A are followed by the 7 of B, hence rows 1-3 and 4-10, while the 20 columns
    // are shared.
    EXPECT_EQ(Only(t.calls, "SET"), (std::vector<std::string>{"SET A 21 1-3", "SET B 21 4-10"}));
    EXPECT_EQ(Only(t.calls, "vnT").size(), 20u);
    EXPECT_NE(std::find(t.calls.begin(), t.calls.end(), "snT 3 0 B:r1"), t.calls.end());
    EXPECT_NE(std::find(t.calls.begin(), t.calls.end(), "vnT 0 0 Ac1"), t.calls.end());

    // Without names: empty name ranges, no text, the sets still come.
    ch.m_Choice.bInsertNames = false;
    ie_test::CRecordingTarget u;
    ASSERT_EQ(h->DoImportFile(dir.File("D.VTS"), &u), IMPEXP_OK);
    EXPECT_TRUE(u.varNames.IsEmpty());
    EXPECT_TRUE(Only(u.calls, "snT").empty());
    EXPECT_EQ(Only(u.calls, "SET").size(), 2u);
}

TEST(OldFiles, FilesWithNothingToOfferOrDamagedGiveTheirMessages)
{
    test::TempDir dir;
    WriteV5(dir.File("N.VTS"), {{"A", 2, 2, 3}});
    {
        test::ScriptedHooks hooks;
        ie_test::CRecordingTarget t;
        EXPECT_EQ(NewV5Handler(10)->DoImportFile(dir.File("N.VTS"), &t), IMPEXP_NOTHING);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text, "No matrices found in file " + dir.File("N.VTS"));
        EXPECT_EQ(t.canImportCalls, 0);
    }
    // A directory declaring more matrices than the head table holds, and a truncated file.
    WriteV5(dir.File("M.VTS"), {{"A", 2, 2}});
    std::string bytes = test::ReadFileBytes(dir.path() / "M.VTS");
    bytes[0] = 31;
    bytes[1] = 0;
    test::WriteFileBytes(dir.path() / "Many.VTS", bytes);
    test::WriteFileBytes(dir.path() / "Short.VTS", bytes.substr(0, 700));
    // Missing.VTS is never written, so a file that cannot be opened must give the same message as
    // the damaged ones.
    for (const char* f : {"Many.VTS", "Short.VTS", "Missing.VTS"}) {
        SCOPED_TRACE(f);
        test::ScriptedHooks hooks;
        ie_test::CRecordingTarget t;
        EXPECT_EQ(NewV5Handler(10)->DoImportFile(dir.File(f), &t), IMPEXP_FAILED);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_NE(
            hooks.boxes[0].text.find("Failed to access file " + dir.File(f) + "\nImporting interrupted"),
            std::string::npos);
        EXPECT_FALSE(t.m_bImportStarted);
    }
    test::ScriptedHooks hooks;
    CV5File f;
    f.AllocMatrixHeads();
    EXPECT_FALSE(f.Open(dir.File("Many.VTS")));
    EXPECT_FALSE(f.IsOpen());
}

TEST(OldFiles, ReaderLooksUpTheFirstOfTwoEqualNames)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    WriteV5(dir.File("T.VTS"), {{"A", 2, 3}, {"A", 4, 5}, {"B", 1, 1}});
    CV5File f;
    f.AllocMatrixHeads();
    ASSERT_TRUE(f.Open(dir.File("T.VTS")));
    int32_t idx = 0;
    ASSERT_NE(f.FindMatrix("A", &idx), nullptr);
    // FindMatrix counts from 1 while GetMatrixName below counts from 0. The width 3 tells the
    // first A from the second, which has 5 columns.
    EXPECT_EQ(idx, 1);
    EXPECT_EQ(f.GetMatrixWidth("A"), 3);
    EXPECT_EQ(f.GetMatrixName(0), "A");
    EXPECT_EQ(f.FindMatrix("a", &idx), nullptr);
    // With three matrices, index 3 is one past the end and raises an internal error; the hooks are
    // told to continue so that the call returns its empty name and the error can be counted.
    hooks.SetContinueOnInternalError(true);
    EXPECT_EQ(f.GetMatrixName(3), "");
    EXPECT_EQ(hooks.internalErrors.size(), 1u);
}

TEST(OldFiles, ModelFamilyOffersTheMatricesOfEveryFileAndSkipsOneThatFails)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    WriteV5(dir.File("C00ABCDE.VTM"), {{"P", 4, 3}});
    WriteV5(dir.File("C01ABCDE.VTM"), {{"T", 4, 2}});
    test::WriteFileBytes(dir.path() / "C02ABCDE.VTM", "broken");
    // The two whole files above and the broken one share ABCDE after their third character; this
    // one does not, so its matrix X must stay out of the sets.
    WriteV5(dir.File("C00OTHER.VTM"), {{"X", 4, 1}});
    auto h = NewV5Handler(12);
    ie_test::CRecordingTarget t;
    ASSERT_EQ(h->DoImportFile(dir.File("C00ABCDE.VTM"), &t), IMPEXP_OK);
    EXPECT_EQ(Only(t.calls, "SET"), (std::vector<std::string>{"SET P 1 1-3", "SET T 1 4-5"}));
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text.find("Failed to open file " + dir.File("C02ABCDE.VTM") +
                                       "\nMatrices in this file are omitted"),
              0u);
}

TEST(OldFiles, OldTextFilesOfferEveryMatrixAndRefuseImpossibleCounts)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    // A head gives rows, columns and name, the values follow row by row, then #L brings the row
    // names and #C the column names. C has neither, and its single row would not match the two of
    // A and B; the name list below leaves it out.
    test::WriteFileBytes(dir.path() / "m.inp", "% 2 2 A\n1 2\n3 4\n#L\ns1 s2\n#C\nv1 v2\n"
                                               "% 2 1 B\n5\n6\n#L\nt1 t2\n#C\nw1\n"
                                               "% 1 1 C\n7\n");
    auto h = NewVeltAsciiHandler();
    auto& ch = static_cast<CMatrixFileHandler&>(*h).DirectMatrixChooser();
    ch.m_asNames = {"A", "B"};
    ch.m_Choice.bAsColumns = true;
    ch.m_Choice.bAddMatNameToColNames = true;
    ie_test::CRecordingTarget t;
    ASSERT_EQ(h->DoImportFile(dir.File("m.inp"), &t), IMPEXP_OK);
    // The file holds A by rows, 1 2 then 3 4, but the target gets columns, hence 1, 3, 2, 4; B
    // follows as column 2. Its row names t1 and t2 give way to those of A.
    EXPECT_EQ(Only(t.calls, "V "),
              (std::vector<std::string>{"V 0 0 1", "V 1 0 3", "V 0 1 2", "V 1 1 4", "V 0 2 5", "V 1 2 6"}));
    EXPECT_EQ(Only(t.calls, "vnT"),
              (std::vector<std::string>{"vnT 0 0 A:v1", "vnT 0 1 A:v2", "vnT 0 2 B:w1"}));
    EXPECT_EQ(Only(t.calls, "snT"), (std::vector<std::string>{"snT 0 0 s1", "snT 1 0 s2"}));
    EXPECT_EQ(h->m_sProposedDocTitle, "m_A");

    // The table would be made for the declared counts: they are refused before it is asked for,
    // one matrix too large for the file, or two that fit it each but not together.
    test::WriteFileBytes(dir.path() / "big.inp", "% 1000 1000 A\n1\n");
    // This file is 24 bytes long: 15 values of one byte could fit in it, 30 could not. big.inp
    // declares a million in 16 bytes.
    test::WriteFileBytes(dir.path() / "two.inp", "% 15 1 A\n1\n2\n% 15 1 B\n3\n");
    ch.m_asNames.clear();
    for (const char* f : {"big.inp", "two.inp"}) {
        SCOPED_TRACE(f);
        ie_test::CRecordingTarget u;
        EXPECT_EQ(h->DoImportFile(dir.File(f), &u), IMPEXP_FAILED);
        EXPECT_EQ(u.canImportCalls, 0);
        EXPECT_FALSE(u.m_bImportStarted);
    }
}

TEST(OldFiles, DamagedOldTextFilesImportOrAreRefusedWithoutAFailedCheck)
{
    // Fuzz inputs (their first byte chose this format): a matrix head of no rows beside whole
    // ones, heads whose names are not found again when the values are read, and a head of
    // millions of rows in 69 bytes (refused before the table is made for it).
    for (const char* name : {"text_matrix_without_rows.bin", "text_matrix_name_not_found.bin",
                             "text_matrix_declaring_millions_of_rows.bin"}) {
        SCOPED_TRACE(name);
        test::ScriptedHooks hooks;
        test::TempDir dir;
        const std::string input = test::ReadFileBytes(std::string(VELTRANE_SOURCE_DIR) +
                                                      "/tests/impexp/data/fuzz/old_files/" + name);
        test::WriteFileBytes(dir.path() / "in.inp", input.substr(1));
        auto h = NewVeltAsciiHandler();
        CTableImportTarget t;
        // A result code and a CException are both accepted ends, and the check after the catch
        // runs for either. An import that reports success must also hand over a table.
        try {
            if (h->DoImportFile(dir.File("in.inp"), &t) == IMPEXP_OK) {
                EXPECT_NE(t.TakeTable(), nullptr);
            }
        } catch (const plat::CException&) {
        }
        EXPECT_EQ(hooks.LastInternalError(), "");
    }
}

TEST(OldFiles, ExportsReadBackThroughTheirImports)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto table = ie_test::MakeTable(4, 3);
    ie_test::AddUserSet(*table, true, "Xs", "1-3");
    ie_test::AddUserSet(*table, true, "Ys", "4");
    // 300 characters in two notes; the version-5 comment keeps 255 of them, all 200 of the first
    // and 55 of the second, as checked after the loop.
    table->GetNotes() = {std::string(200, 'a'), std::string(100, 'b')};
    // 22 characters long: it comes back as "A name o" from version 5 and as "A_name_o" from the
    // text file, where blanks turn into underscores.
    table->GetRawDataMatrix()->GetColNames()[0]->SetName("A name of twenty chars");
    for (int pos : {0, 1}) {
        SCOPED_TRACE(pos);
        auto exp = pos == 0 ? NewV5Handler(10) : NewVeltAsciiHandler();
        auto& h = static_cast<CMatrixFileHandler&>(*exp);
        h.DirectExportChooser().m_Choice = {"All Samples", "Xs", true, "Ys"};
        const std::string path = dir.File(pos == 0 ? "out.VTS" : "out.inp");
        test::WriteFileBytes(path, "old");
        auto sink = exp->GetExportInterface(emFileExport, nullptr);
        ASSERT_EQ(exp->DoExportFile(path, table.get(), sink.get()), IMPEXP_OK);
        EXPECT_FALSE(sink->m_bExportStarted);
        auto imp = pos == 0 ? NewV5Handler(10) : NewVeltAsciiHandler();
        ie_test::CRecordingTarget t;
        ASSERT_EQ(imp->DoImportFile(path, &t), IMPEXP_OK);
        EXPECT_EQ(t.data, CCellRange(0, 2, 0, 3));
        EXPECT_EQ(Only(t.calls, "SET"), (std::vector<std::string>{"SET Xs 1 1-3", "SET Ys 1 4"}));
        EXPECT_NE(std::find(t.calls.begin(), t.calls.end(), "V 2 3 403"), t.calls.end());
        EXPECT_NE(std::find(t.calls.begin(), t.calls.end(), "vnT 0 3 V4"), t.calls.end());
        // The export hands names cut to 16 characters; both records keep 8 of them.
        EXPECT_EQ(Only(t.calls, "vnT 0 0").front(), pos == 0 ? "vnT 0 0 A name o" : "vnT 0 0 A_name_o");
        EXPECT_NE(std::find(t.calls.begin(), t.calls.end(), "snT 2 0 S3"), t.calls.end());
        EXPECT_EQ(h.DirectExportChooser().m_sNameText, pos == 0 ? "Name: out" : "Name: out");
    }
    CV5File f;
    f.AllocMatrixHeads();
    ASSERT_TRUE(f.Open(dir.File("out.VTS")));
    EXPECT_EQ(f.GetFileComment(), std::string(200, 'a') + std::string(55, 'b'));
    std::vector<char> slots;
    PutNameSlot(slots, "A name of twenty chars");
    // Two-byte UTF-8 letters take one byte each in a slot: three characters, then 13 zeros to fill
    // the 16. The longer name before it fills its slot without a zero, so a slot must be read by
    // length.
    PutNameSlot(slots, "\xc3\xa9t\xc3\xa9");
    ASSERT_EQ(slots.size(), 32u);
    EXPECT_EQ(std::string(slots.data(), 16), "A name of twenty"); // not terminated
    EXPECT_EQ(std::string(slots.data() + 16, 16), std::string("\xe9t\xe9") + std::string(13, '\0'));
    EXPECT_EQ(table->GetNotes().size(), 2u);
}

} // namespace
