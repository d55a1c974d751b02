// MAT-files: the listing and loading layer on matio, the handler's import (two- and
// three-dimensional arrays, name arrays, failures) and export through the plug-in.

#include "ImpExpSupport.h"

#include "base/MissingValue.h"
#include "impexp/MatFile.h"
#include "impexp/MatFileCheck.h"
#include "impexp/MatlabHandler.h"
#include "impexp/TableImportTarget.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <matio.h>
#include <zlib.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <sstream>

using namespace ie_test;

namespace {

std::string DataFile(const std::string& name)
{
    return std::string(VELTRANE_TEST_DATA_DIR) + "/" + name;
}

// Keeps the order in which the listing gave the matrices, so a caller that doesn't care about
// order has to sort the result itself.
std::vector<std::string> Texts(const std::vector<CMatlabMatrixInfo>& l)
{
    std::vector<std::string> out;
    for (const CMatlabMatrixInfo& i : l)
        out.push_back(i.GetDisplayText());
    return out;
}

/// A recording target that also shows the three-way layout it was given.
class CTarget3D : public CRecordingTarget {
public:
    // Condenses the three-way settings into one string so a test can compare them at once. The
    // order is primary variables, secondary variables, primary samples, secondary samples. A 4 x 3
    // x 2 array gives "2 3 4 0 resize", and an import that set no three-way defaults gives "none".
    std::string Layout() const
    {
        if (!m_b3DDefaults)
            return "none";
        return std::to_string(m_nNumPriVars) + " " + std::to_string(m_nNumSecVars) + " " +
               std::to_string(m_nNumPriSams) + " " + std::to_string(m_nNumSecSams) +
               (m_bResizeTarget ? " resize" : "");
    }
};

TEST(MatFile, ListingsKeepRealArraysOfTwoOrThreeDimensions)
{
    // Four writers' files hold the same arrays. The version 4 row expects no T, since that format
    // stores two-dimensional matrices only.
    struct Case {
        const char* file;
        std::vector<std::string> data, texts;
    } cases[] = {
        {"mat_octave_v6.mat", {"X (2 x 3)", "T (4 x 3 x 2)"}, {"names (2 x 3)"}},
        {"mat_octave_v7.mat", {"X (2 x 3)", "T (4 x 3 x 2)"}, {"names (2 x 3)"}},
        {"mat_scipy.mat", {"X (2 x 3)", "T (4 x 3 x 2)"}, {"names (2 x 3)"}},
        {"mat_octave_v4.mat", {"X (2 x 3)"}, {"names (2 x 3)"}},
    };
    for (const Case& c : cases) {
        std::vector<CMatlabMatrixInfo> data, texts;
        impEnumDataMatrices(DataFile(c.file), data);
        impEnumTextMatrices(DataFile(c.file), texts);
        std::vector<std::string> d = Texts(data), t = Texts(texts);
        // The numeric arrays may come in a different order from file to file, so both sides are
        // sorted before the comparison. The text lists have one entry and need no sorting.
        std::sort(d.begin(), d.end());
        std::vector<std::string> want = c.data;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(d, want) << c.file;
        EXPECT_EQ(t, c.texts) << c.file;
    }
    // An array with four dimensions is left out of the usable ones but still reported by name,
    // which lets the import say why it cannot take it.
    SMatlabListing l = impListMatrices(DataFile("mat_scipy_4d.mat"));
    EXPECT_EQ(l.tooManyDims, std::vector<std::string>{"F"});
    // The constructor takes the column count before the row count, while the text shows rows
    // first: (100, 5) reads as "5 x 100".
    EXPECT_EQ(CMatlabMatrixInfo(100, 5, "X", 4).GetDisplayText(), "X (5 x 100 x 4)");
}

// Loads the same 2 x 3 array from four writers. Values lie column after column, so values[1] is
// row 1 of column 0 and values[4] is row 0 of column 2.
TEST(MatFile, LoadsGiveSizedValuesAndTexts)
{
    for (const char* f : {"mat_octave_v6.mat", "mat_octave_v7.mat", "mat_octave_v4.mat", "mat_scipy.mat"}) {
        SMatlabValues x = impLoadDataMatrix(DataFile(f), "X");
        EXPECT_EQ(x.nRows, 2) << f;
        EXPECT_EQ(x.nCols, 3);
        // A two-dimensional array has -1 planes, which keeps it distinct from a three-dimensional
        // array with a single plane.
        EXPECT_EQ(x.nPlanes, -1);
        // Must stop the test on a mismatch, because the lines below index up to values[5].
        ASSERT_EQ(x.values.size(), 6u);
        const double inf = std::numeric_limits<double>::infinity();
        EXPECT_EQ(x.values[0], 1.5);
        EXPECT_EQ(x.values[1], -inf);
        EXPECT_TRUE(std::isnan(x.values[2]));
        EXPECT_EQ(x.values[4], inf);
        EXPECT_EQ(x.values[5], 6);
        std::vector<std::string> names = impLoadTextMatrix(DataFile(f), "names");
        // Rows keep the blanks that pad them to the matrix width of three characters. The scipy
        // file has an accented letter in that place: one character, but two bytes in UTF-8.
        const std::string first = std::string(f) == "mat_scipy.mat" ? "ab\xC3\xA9" : "ab ";
        EXPECT_EQ(names, (std::vector<std::string>{first, "cde"})) << f;
    }
    EXPECT_THROW(impLoadDataMatrix(DataFile("mat_octave_v6.mat"), "nothing"), CMatComException);
    // The array "names" exists but holds characters, so asking for it as numbers fails just as an
    // unknown name does.
    EXPECT_THROW(impLoadDataMatrix(DataFile("mat_octave_v6.mat"), "names"), CMatComException);
    EXPECT_THROW(impListMatrices(DataFile("csv_all.csv")), CMatComException);
    char buf[5];
    // The message is cut to fit: a buffer of five takes four characters and the terminating zero.
    CMatComException("abcdefgh").GetErrorMessage(buf, sizeof buf);
    EXPECT_STREQ(buf, "abcd");
}

// The planes of a three-way array are laid side by side as further variables: 4 x 3 x 2 becomes 4
// samples by 6 variables, with the columns of plane 0 first and those of plane 1 behind them.
TEST(MatlabImport, ThreeDimensionalArrayUnfolds)
{
    for (const char* f : {"mat_octave_v6.mat", "mat_octave_v7.mat", "mat_scipy.mat"}) {
        test::ScriptedHooks hooks;
        CMatlabImpExpHandler h;
        h.DirectChooser().m_sData = "T";
        CTarget3D target;
        ASSERT_EQ(h.DoImportFile(DataFile(f), &target), 0) << f;
        EXPECT_EQ(target.Layout(), "2 3 4 0 resize");
        // The range is zero-based with both ends included: samples 0 to 3 and variables 0 to 5,
        // which makes the 24 calls checked next.
        EXPECT_EQ(target.data, CCellRange(0, 3, 0, 5));
        ASSERT_EQ(target.calls.size(), 24u);
        for (int i = 0; i < 4; ++i)
            for (int c = 0; c < 3; ++c)
                for (int p = 0; p < 2; ++p) {
                    // The variable index runs through the columns of one plane before the next
                    // plane starts. For i = 2, c = 1, p = 1 it is 1 + 3 * 1 = 4, so the call sits
                    // at 4 * 4 + 2 = 18 and carries 1 + 2 + 4 + 12 = 19, giving "V 2 4 19".
                    const int j = c + 3 * p;
                    EXPECT_EQ(target.calls[size_t(j * 4 + i)], "V " + std::to_string(i) + " " +
                                                                   std::to_string(j) + " " +
                                                                   std::to_string(1 + i + 4 * c + 12 * p));
                }
        // The proposed title is the file name without its folder and extension.
        EXPECT_EQ(h.m_sProposedDocTitle, std::filesystem::path(f).stem().string());
    }
}

// Checks the exact sequence of calls the target gets: the sample names come before the values, and
// the values go column by column.
TEST(MatlabImport, TwoDimensionalArrayWithNames)
{
    for (const char* f : {"mat_octave_v6.mat", "mat_octave_v7.mat", "mat_octave_v4.mat"}) {
        test::ScriptedHooks hooks;
        CMatlabImpExpHandler h;
        h.DirectChooser().m_sData = "X";
        h.DirectChooser().m_sSamNames = "names";
        CTarget3D target;
        ASSERT_EQ(h.DoImportFile(DataFile(f), &target), 0) << f;
        EXPECT_EQ(target.Layout(), "none");
        // The NaN at row 0, column 1 arrives as an "E" call without a number, while both
        // infinities pass as ordinary values. The blank behind "ab" is kept in the name.
        const std::vector<std::string> want = {
            "snT 0 0 ab ", "snT 1 0 cde", "V 0 0 1.5", "V 1 0 -inf",
            "E 0 1",       "V 1 1 5",     "V 0 2 inf", "V 1 2 6",
        };
        EXPECT_EQ(target.calls, want) << f;
        EXPECT_TRUE(hooks.boxes.empty());
    }
}

TEST(MatlabImport, NameArraysLongerThanTheTableNameOnlyItsRowsAndColumns)
{
    test::TempDir dir;
    const std::string file = dir.File("names.mat");
    {
        mat_t* m = Mat_CreateVer(file.c_str(), nullptr, MAT_FT_MAT5);
        // Created with MAT_F_DONT_COPY_DATA, the variable refers to this buffer, so x has to live
        // until Mat_VarFree.
        double x[2] = {1, 2};
        size_t dx[2] = {2, 1};
        matvar_t* v = Mat_VarCreate("X", MAT_C_DOUBLE, MAT_T_DOUBLE, 2, dx, x, MAT_F_DONT_COPY_DATA);
        Mat_VarWrite(m, v, MAT_COMPRESSION_NONE);
        Mat_VarFree(v);
        // 2^25 rows of no characters: no bytes in the file, one name per row.
        size_t dn[2] = {size_t(1) << 25, 0};
        v = Mat_VarCreate("names", MAT_C_CHAR, MAT_T_UINT8, 2, dn, nullptr, 0);
        Mat_VarWrite(m, v, MAT_COMPRESSION_NONE);
        Mat_VarFree(v);
        Mat_Close(m);
    }
    test::ScriptedHooks hooks;
    CMatlabImpExpHandler h;
    h.DirectChooser().m_sData = "X";
    h.DirectChooser().m_sSamNames = "names";
    CTarget3D target;
    // A name array may be far longer than the table. The import must ask for no more names than
    // the table has rows, or this small file would produce 2^25 strings.
    ASSERT_EQ(h.DoImportFile(file, &target), 0);
    // X has two rows, so two names are handed over, both empty because the name matrix has no
    // columns.
    const std::vector<std::string> want = {"snT 0 0 ", "snT 1 0 ", "V 0 0 1", "V 1 0 2"};
    EXPECT_EQ(target.calls, want);
    // The third argument caps the number of rows returned, here 3 out of 2^25.
    EXPECT_EQ(impLoadTextMatrix(file, "names", 3).size(), 3u);
}

// Covers the ways an import can end early and tells them apart by result: IMPEXP_FAILED where
// something cannot be read, IMPEXP_NOTHING where the file has no numeric matrix or the user
// declines.
TEST(MatlabImport, FailuresAndEmptyFiles)
{
    test::TempDir dir;
    {
        test::ScriptedHooks hooks;
        CMatlabImpExpHandler h;
        CRecordingTarget target;
        EXPECT_EQ(h.DoImportFile(DataFile("mat_scipy_4d.mat"), &target), IMPEXP_FAILED);
        // Two messages are expected, the general one first and then the cause. The ASSERT keeps
        // the indexing below within the vector.
        ASSERT_EQ(hooks.boxes.size(), 2u);
        EXPECT_EQ(hooks.boxes[0].text, "Cannot read Matrix Information");
        EXPECT_EQ(hooks.boxes[1].text, "Cannot read Matrix Information for Dimensions greater than 3");
        // The target has not even been asked whether it can import, so a failure at this stage
        // leaves it untouched.
        EXPECT_EQ(target.canImportCalls, 0);
    }
    // Files that are no MAT-file are named so (they were called damaged version 4 files): a
    // delimited text, and the text form of Octave 7.3 (tests/reference/impexp_mat_octave_text.sh).
    const struct {
        const char* file;
        const char* why;
    } notMat[] = {
        {"csv_all.csv", "it is not a MAT-file"},
        {"mat_octave_text.mat",
         "it is not a MAT-file but Octave's text form (save -text; Octave writes a MAT-file with save -v7)"},
    };
    for (const auto& c : notMat) {
        SCOPED_TRACE(c.file);
        test::ScriptedHooks hooks;
        CMatlabImpExpHandler h;
        CRecordingTarget target;
        EXPECT_EQ(h.DoImportFile(DataFile(c.file), &target), IMPEXP_FAILED);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text,
                  "Cannot read directory\nCannot open " + DataFile(c.file) + " as a MAT-file: " + c.why);
        EXPECT_EQ(target.canImportCalls, 0);
    }
    {
        // Only character arrays.
        const std::string file = dir.File("t.mat");
        mat_t* m = Mat_CreateVer(file.c_str(), nullptr, MAT_FT_MAT5);
        char text[2] = {'a', 'b'};
        size_t dims[2] = {1, 2};
        matvar_t* v = Mat_VarCreate("t", MAT_C_CHAR, MAT_T_UINT8, 2, dims, text, MAT_F_DONT_COPY_DATA);
        Mat_VarWrite(m, v, MAT_COMPRESSION_NONE);
        Mat_VarFree(v);
        Mat_Close(m);
        test::ScriptedHooks hooks;
        CMatlabImpExpHandler h;
        CRecordingTarget target;
        // The file itself is sound and merely holds nothing to import, so this is IMPEXP_NOTHING
        // and not a failure, though the user is still told.
        EXPECT_EQ(h.DoImportFile(file, &target), IMPEXP_NOTHING);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text,
                  "The Matlab file " + file + " does not contain any 2-D matrices with floating point data");
    }
    {
        // A name array that is not there: told, 3001, the import ended.
        test::ScriptedHooks hooks;
        CMatlabImpExpHandler h;
        // The missing array is the one chosen for the variable names. A bad choice of names ends
        // the whole import before the target is started; the data does not come in without names.
        h.DirectChooser().m_sVarNames = "missing";
        CRecordingTarget target;
        EXPECT_EQ(h.DoImportFile(DataFile("mat_octave_v6.mat"), &target), IMPEXP_FAILED);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text,
                  "Cannot read Matrix Information\nThe MAT-file holds no array missing that can be read");
        EXPECT_FALSE(target.m_bImportStarted);
    }
    {
        test::ScriptedHooks hooks;
        CMatlabImpExpHandler h;
        // Stands for a chooser the user cancelled. The import ends with IMPEXP_NOTHING before the
        // target is asked.
        h.DirectChooser().m_bAnswer = false;
        CRecordingTarget target;
        EXPECT_EQ(h.DoImportFile(DataFile("mat_octave_v6.mat"), &target), IMPEXP_NOTHING);
        EXPECT_EQ(target.canImportCalls, 0);
    }
}

// --- damaged structures, written byte by byte (version 5, little-endian) ---

std::string Word(uint32_t v)
{
    // Lowest byte first, whatever the byte order of the machine: 0x04030201 gives the bytes 1, 2,
    // 3, 4. The braces build the string from four characters, so zero bytes are kept instead of
    // ending it.
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

/// A tagged element padded to eight bytes.
std::string Element(uint32_t type, const std::string& data)
{
    // The size word counts the data without its padding, as the format requires. The outer % 8
    // makes the padding zero when the length already fits: one byte of data gives 8 + 1 = 9 and 7
    // zeros, and eight bytes give 16 and none.
    std::string e = Word(type) + Word(uint32_t(data.size())) + data;
    return e + std::string((8 - e.size() % 8) % 8, '\0');
}

// Builds a complete array element in the order the format prescribes: flags, dimensions, name,
// then the caller's content. The class goes into the low byte of the flags word, and the name is
// "a" throughout. Neither the dimensions nor the content is checked against the other, which is
// what lets the tests below make them disagree.
std::string Array(uint32_t cls, const std::vector<uint32_t>& dims, const std::string& content)
{
    std::string d;
    for (uint32_t x : dims)
        d += Word(x);
    return Element(14, Element(6, Word(cls) + Word(0)) + Element(5, d) + Element(1, "a") + content);
}

// Puts the 128-byte file header in front: 124 characters of text, then the version and the
// byte-order mark. The literal starts with a zero byte, so its length of 4 must be given or the
// string would come out empty.
std::string Version5(const std::string& elements)
{
    std::string h = "MATLAB 5.0 MAT-file";
    h.resize(124, ' ');
    return h + std::string("\x00\x01IM", 4) + elements;
}

// Wraps a complete element, its own tag included, in a compressed one. compress2 replaces n, at
// first the upper bound, by the real length. The string is then cut to it, and the size word names
// exactly the stream, with no padding behind it.
std::string Compressed(const std::string& element)
{
    uLongf n = compressBound(uLong(element.size()));
    std::string z(n, '\0');
    compress2(reinterpret_cast<Bytef*>(z.data()), &n, reinterpret_cast<const Bytef*>(element.data()),
              uLong(element.size()), 6);
    z.resize(n);
    return Word(15) + Word(uint32_t(z.size())) + z;
}

// Used inside text data as a made-up tag, to show what would follow if those bytes were taken for
// the next part.
constexpr uint32_t miINT32Tag = 5;

// Feeds hand-made files to CheckMatFileStructure. Those it passes must also be readable by the
// library, and those it refuses must be refused by the import, so the check has to stand before
// the library call.
TEST(MatFile, DamagedStructuresAreRefusedBeforeTheLibraryReadsThem)
{
    test::TempDir dir;
    const std::string one = Array(6, {1, 1}, Element(9, std::string(8, '\0')));
    // The dimensions claim 2^30 cells while the content holds a single one. A reader that trusted
    // the dimensions would reserve room for all of them.
    const std::string hugeCell = Array(1, {1, 0x40000000}, one);
    // The five header words are type, rows, columns, complex flag and name length, where the
    // length of 2 includes the name's closing zero. The file ends there, without one of the 10^10
    // values claimed.
    const std::string v4Header =
        Word(0) + Word(100000) + Word(100000) + Word(0) + Word(2) + std::string("a\0", 2);
    // Some cases rest on arithmetic or on the tag layout. 46341 * 46341 is 2147488281, just above
    // the largest signed 32-bit number, 2147483647. hugeCell.substr(8) drops the outer tag, so the
    // cell's parts lie loose behind an empty variable. Word(0x00040005) is a short-form tag: 4
    // bytes of type 5, with the value in the same eight bytes.
    const struct {
        const char* what;
        std::string bytes;
        const char* reason; // empty: sound
    } cases[] = {
        {"a cell holding one number", Version5(Array(1, {1, 1}, one)), ""},
        {"the same, compressed", Version5(Compressed(Array(1, {1, 1}, one))), ""},
        {"a compressed number with more inflated bytes behind it",
         Version5(Compressed(one + one.substr(0, 16))), "a compressed element is damaged"},
        {"a cell of 2^30 elements with one there", Version5(hugeCell), "more elements than its bytes"},
        {"the same, compressed", Version5(Compressed(hugeCell)), "more elements than its bytes"},
        {"a function handle holding one number", Version5(Array(16, {1, 1}, one)), ""},
        {"a cell holding an empty array", Version5(Array(1, {1, 1}, Element(14, ""))), ""},
        // The library reads the elements after a variable of no bytes as its header.
        {"a variable of no bytes before a huge cell's header", Version5(Element(14, "") + hugeCell.substr(8)),
         "a variable holds no array"},
        {"the same, compressed", Version5(Compressed(Element(14, "") + hugeCell.substr(8))),
         "a variable holds no array"},
        {"a function handle of 2^30 elements with one there", Version5(Array(16, {1, 0x40000000}, one)),
         "more elements than its bytes"},
        {"a compressed cell claiming 2^31 bytes and 2^27 elements",
         Version5(Compressed(Word(14) + Word(0x7FFFFFF0) + Array(1, {1, 0x08000000}, one).substr(8))),
         "ends early"},
        {"46341 x 46341 doubles in 8 bytes",
         Version5(Array(6, {46341, 46341}, Element(9, std::string(8, '\0')))), "fewer values"},
        {"a sub-element past its array", Version5(Element(14, Word(6) + Word(0x06000800))),
         "past its parent"},
        {"a structure whose field names have length 0",
         Version5(Array(2, {1, 1}, Word(0x00040005) + Word(0) + Element(1, "x"))), "field name length"},
        {"a version 4 matrix of 10^10 doubles", v4Header, "fewer values"},
        // The library takes the first bytes of text it does not read for the next part's tag.
        {"a sparse array whose row indices are text",
         Version5(Array(5, {1, 1}, Element(16, Word(miINT32Tag) + Word(0x7FFFFFF0) + std::string(8, '\0')))),
         "sparse array lacks"},
        {"a sparse array without its values",
         Version5(Array(5, {1, 1}, Element(5, Word(0)) + Element(5, Word(0)))), "sparse array lacks"},
        {"a complex double array whose real part is text",
         Version5(Element(14, Element(6, Word(0x806) + Word(0)) + Element(5, Word(1) + Word(1)) +
                                  Element(1, "a") + Element(16, Word(miINT32Tag) + Word(0x7FFFFFF0)) +
                                  Element(9, std::string(8, '\0')))),
         "no numeric type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = dir.File("damaged.mat");
        test::WriteFileBytes(file, c.bytes);
        // The check returns its reason as text, and an empty string means that it found nothing
        // wrong.
        const std::string why = CheckMatFileStructure(file);
        if (*c.reason == '\0') {
            EXPECT_EQ(why, "");
            EXPECT_EQ(impListMatrices(file).nArrays, 1); // what the check passes, the library reads
        } else {
            // The reason in the table is a fragment of the message, so it is searched for and not
            // compared whole.
            EXPECT_NE(why.find(c.reason), std::string::npos) << why;
            test::ScriptedHooks hooks;
            CMatlabImpExpHandler h;
            CRecordingTarget target;
            EXPECT_EQ(h.DoImportFile(file, &target), IMPEXP_FAILED);
            EXPECT_EQ(target.canImportCalls, 0);
        }
    }
}

TEST(MatlabImport, ASparseArrayWhoseRowIndicesAreTextIsRefused)
{
    // The fuzz input (its first byte chose this import and the name arrays): "ObjLabels" is a
    // sparse 4 x 0 array whose row indices are text, which made the library ask for 3 GB.
    const std::string input =
        test::ReadFileBytes(std::string(VELTRANE_SOURCE_DIR) +
                            "/tests/impexp/data/fuzz/exchange/mat_sparse_row_indices_of_text.bin");
    // Pins the fixture's length, so a file changed on its way (by a line-end conversion, say)
    // fails here and not with a puzzling message further down.
    ASSERT_EQ(input.size(), 468u);
    test::TempDir dir;
    const std::string file = dir.File("in.mat");
    // Byte 0 steered the fuzz target and is not part of the MAT-file, so it is dropped.
    test::WriteFileBytes(file, input.substr(1));
    EXPECT_NE(CheckMatFileStructure(file).find("sparse array lacks"), std::string::npos);
    test::ScriptedHooks hooks;
    CMatlabImpExpHandler h;
    // Chooses the damaged array itself for the sample names. The import still ends before the
    // target is asked.
    h.DirectChooser().m_sSamNames = "ObjLabels";
    CRecordingTarget target;
    EXPECT_EQ(h.DoImportFile(file, &target), IMPEXP_FAILED);
    EXPECT_EQ(target.canImportCalls, 0);
}

// Damages files of both kinds, the version 5 form and the HDF5-based one, and expects one message
// made of a fixed beginning, the file's path and the particular reason. The undamaged HDF5-based
// file is read at the end as the counterpart.
TEST(MatlabImport, ADamagedFileIsToldWithWhatIsWrongWithIt)
{
    test::TempDir dir;
    const std::string v6 = test::ReadFileBytes(DataFile("mat_octave_v6.mat"));
    const std::string v73 = dir.File("v73.mat");
    {
        mat_t* m = Mat_CreateVer(v73.c_str(), nullptr, MAT_FT_MAT73);
        // matio can be built without HDF5 support and then gives null here, so the test stops
        // before writing through the pointer.
        ASSERT_NE(m, nullptr);
        double d[6] = {1, 2, 3, 4, 5, 6};
        size_t dims[2] = {2, 3};
        matvar_t* v = Mat_VarCreate("X", MAT_C_DOUBLE, MAT_T_DOUBLE, 2, dims, d, 0);
        Mat_VarWrite(m, v, MAT_COMPRESSION_NONE);
        Mat_VarFree(v);
        Mat_Close(m);
    }
    const std::string h5 = test::ReadFileBytes(v73);
    // A fuzz input (its first byte chose this import) that made the HDF5 library read an
    // attribute past the end of its buffer.
    const std::string overrun =
        test::ReadFileBytes(std::string(VELTRANE_SOURCE_DIR) +
                            "/tests/impexp/data/fuzz/exchange/mat73_attribute_read_past_its_message.bin");
    ASSERT_EQ(overrun.size(), 3413u);
    // The cuts fall in different places: 300 bytes of the version 6 file end behind its 128-byte
    // header, inside the data; half of the HDF5-based file breaks its HDF5 part; and its first 128
    // bytes leave the text header with nothing behind it.
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"cut.mat", v6.substr(0, 300), "runs past"},
        {"empty.mat", "", "the file is empty"},
        {"cut73.mat", h5.substr(0, h5.size() / 2), "the file is truncated"},
        {"nohdf.mat", h5.substr(0, 128), "the HDF5 part of the file is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteFileBytes(dir.path() / c.name, c.bytes);
        test::ScriptedHooks hooks;
        CMatlabImpExpHandler h;
        CRecordingTarget target;
        EXPECT_EQ(h.DoImportFile(dir.File(c.name), &target), IMPEXP_FAILED);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        const std::string& told = hooks.boxes[0].text;
        // rfind with position 0 can match at the very start only, so this asks whether the message
        // begins with that text.
        EXPECT_EQ(
            told.rfind("Cannot read directory\nCannot open " + dir.File(c.name) + " as a MAT-file: ", 0), 0u)
            << told;
        EXPECT_NE(told.find(c.reason), std::string::npos) << told;
        EXPECT_EQ(target.canImportCalls, 0);
    }
    {
        // The HDF5 library reads it in a child process, which may end by the overrun or copy what
        // it made of the file: either way the import tells why it takes nothing.
        SCOPED_TRACE("the HDF5 overrun");
        test::WriteFileBytes(dir.path() / "overrun73.mat", overrun.substr(1));
        test::ScriptedHooks hooks;
        CMatlabImpExpHandler h;
        CRecordingTarget target;
        // Asks for anything but success, because the result depends on how the child process ends.
        // The single message and the untouched target are required either way.
        EXPECT_NE(h.DoImportFile(dir.File("overrun73.mat"), &target), IMPEXP_OK);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_NE(hooks.boxes[0].text.find(dir.File("overrun73.mat")), std::string::npos)
            << hooks.boxes[0].text;
        EXPECT_EQ(target.canImportCalls, 0);
    }
    // The whole HDF5-based file reads, with its values (through a copy that a child process makes).
    test::ScriptedHooks hooks;
    CMatlabImpExpHandler h;
    CRecordingTarget target;
    EXPECT_EQ(h.DoImportFile(v73, &target), IMPEXP_OK);
    EXPECT_TRUE(hooks.boxes.empty());
    // Looks at the last six calls, so calls recorded ahead of the values don't matter here. The
    // values 1 to 6 fill the 2 x 3 array column by column.
    const std::vector<std::string> values(target.calls.end() - 6, target.calls.end());
    EXPECT_EQ(values,
              (std::vector<std::string>{"V 0 0 1", "V 1 0 2", "V 0 1 3", "V 1 1 4", "V 0 2 5", "V 1 2 6"}));
}

/// X's values and the names as scipy.io.loadmat read them back from mat_scipy_compressed.mat.
void ScipyCompressedValues(std::vector<double>& x, std::vector<std::string>& names)
{
    // Hands its results out through references because ASSERT_EQ works in functions returning void
    // only. A failed ASSERT leaves just this function, so the caller has to check the size of x
    // before going on.
    std::istringstream in(test::ReadFileBytes(DataFile("mat_scipy_compressed_scipy.txt")));
    std::string line;
    std::getline(in, line);
    ASSERT_EQ(line, "X 6x4");
    for (int k = 0; k < 24 && std::getline(in, line); ++k)
        x.push_back(std::stod(line));
    std::getline(in, line);
    // Skips the first word of the line and splits the rest at blanks, so a name containing a blank
    // could not be listed this way.
    std::istringstream n(line.substr(line.find(' ') + 1));
    for (std::string s; n >> s;)
        names.push_back(s);
}

// Shows that a compressed element is checked through to the checksum closing its stream. It does
// so by flipping each bit of one element in turn, then by cutting the stream or adding bytes
// behind it.
TEST(MatFile, CompressedElementsAreCheckedToTheEndOfTheirStreams)
{
    std::vector<double> want;
    std::vector<std::string> wantNames;
    ScipyCompressedValues(want, wantNames);
    ASSERT_EQ(want.size(), 24u);
    const std::string good = test::ReadFileBytes(DataFile("mat_scipy_compressed.mat"));
    // X is the first element: miCOMPRESSED at 128, its stored size at 132, its zlib stream behind.
    ASSERT_EQ(good.substr(128, 4), Word(15));
    // Puts the size together from its two low bytes. The comparison below with all four bytes then
    // proves that the upper two are zero and nStored is the whole size.
    const uint32_t nStored = uint32_t(static_cast<unsigned char>(good[132])) |
                             uint32_t(static_cast<unsigned char>(good[133])) << 8;
    ASSERT_EQ(good.substr(132, 4), Word(nStored));
    // One past X's last stored byte: 8 bytes of tag at 128, then nStored bytes of stream from 136.
    const size_t end = 136 + nStored;
    test::TempDir dir;
    const std::string sound = dir.File("sound.mat");
    test::WriteFileBytes(sound, good);
    // The unchanged file must pass first; otherwise a check that refused everything would satisfy
    // the loop below.
    EXPECT_EQ(CheckMatFileStructure(sound), "");
    EXPECT_EQ(impLoadDataMatrix(sound, "X").values, want);
    EXPECT_EQ(impLoadTextMatrix(sound, "names"), wantNames);

    // Every single-bit flip in X's element is refused or leaves X's values as they are (a flip
    // in the bits behind the last deflate code changes nothing); a flip in the deflate data used
    // to inflate to other numbers of the same count.
    int nRefused = 0;
    // Starts at 128 and so covers the eight tag bytes too, where a flip changes the element's type
    // or its size instead of the stream.
    for (size_t byte = 128; byte < end; ++byte)
        for (int bit = 0; bit < 8; ++bit) {
            std::string b = good;
            b[byte] = char(b[byte] ^ (1 << bit));
            const std::string file = dir.File("flip.mat");
            test::WriteFileBytes(file, b);
            if (!CheckMatFileStructure(file).empty()) {
                ++nRefused;
                continue;
            }
            // A file that passes the check has two permitted outcomes: X has its original values,
            // or it cannot be loaded. Different values are the one result that fails.
            try {
                EXPECT_EQ(impLoadDataMatrix(file, "X").values, want) << "byte " << byte << " bit " << bit;
            } catch (const CMatComException&) {
                // the flip changed the element's type: the file holds no X
            }
        }
    // More than nine tenths of the stream's bits must lead to a refusal when flipped. For a stream
    // of 200 bytes that is more than 1440 of 1600. Without this bound the loop would also succeed
    // if the damaged files merely failed to load.
    EXPECT_GT(nRefused, int(end - 136) * 8 * 9 / 10);

    auto flip = [&](size_t byte, int bit) {
        std::string b = good;
        b[byte] = char(b[byte] ^ (1 << bit));
        return b;
    };
    // Rebuilds the file with X's stream shortened by nCut bytes, `behind` added, and the size word
    // moved by delta. delta must equal the length of `behind` minus nCut, so that the next element
    // is still found in its place and the stream is the only thing wrong. stored(-4, "", 4) takes
    // away just the four checksum bytes that end a zlib stream.
    auto stored = [&](int32_t delta, const std::string& behind, size_t nCut) {
        return good.substr(0, 132) + Word(uint32_t(int32_t(nStored) + delta)) +
               good.substr(136, nStored - nCut) + behind + good.substr(end);
    };
    const struct {
        const char* name;
        std::string bytes;
        const char* reason; // empty: sound
    } cases[] = {
        // flips the old check let through: X came in with other values
        {"flip240.mat", flip(240, 0), "a compressed element is damaged"},
        {"flip254.mat", flip(254, 5), "a compressed element is damaged"},
        {"flip264.mat", flip(264, 4), "a compressed element is damaged"},
        {"no_checksum.mat", stored(-4, "", 4), "a compressed element is damaged"},
        {"cut_stream.mat", stored(-20, "", 20), "a compressed element is damaged"},
        {"junk_behind.mat", stored(16, "junk behind data", 0), "a compressed element is damaged"},
        {"zeros_behind.mat", stored(16, std::string(16, '\0'), 0), "a compressed element is damaged"},
        // scipy, Octave and matio end each compressed element with its stream
        {"padded.mat", stored(4, std::string(4, '\0'), 0), "a compressed element is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.File(c.name);
        test::WriteFileBytes(file, c.bytes);
        test::ScriptedHooks hooks;
        CMatlabImpExpHandler h;
        // Asks for the names as well. They lie in another element, which is undamaged, yet the
        // whole file is refused.
        h.DirectChooser().m_sSamNames = "names";
        CRecordingTarget target;
        if (*c.reason == '\0') {
            EXPECT_EQ(h.DoImportFile(file, &target), IMPEXP_OK);
            EXPECT_TRUE(hooks.boxes.empty());
            EXPECT_EQ(impLoadDataMatrix(file, "X").values, want);
            continue;
        }
        EXPECT_EQ(h.DoImportFile(file, &target), IMPEXP_FAILED);
        EXPECT_EQ(hooks.boxes.size(), 1u);
        // EXPECT goes on after a failure, so the empty case is caught here before boxes[0] is
        // used.
        EXPECT_EQ(hooks.boxes.empty() ? "" : hooks.boxes[0].text,
                  "Cannot read directory\nCannot open " + file + " as a MAT-file: " + c.reason);
        EXPECT_EQ(target.canImportCalls, 0);
        EXPECT_TRUE(target.calls.empty());
    }
}

// The reverse of Word. Without the casts to unsigned char, a byte such as 0xFF could widen to a
// negative number and set all the higher bits. Four bytes must be there from `at` on.
uint32_t WordAt(const std::string& b, size_t at)
{
    return uint32_t(static_cast<unsigned char>(b[at])) |
           uint32_t(static_cast<unsigned char>(b[at + 1])) << 8 |
           uint32_t(static_cast<unsigned char>(b[at + 2])) << 16 |
           uint32_t(static_cast<unsigned char>(b[at + 3])) << 24;
}

/// The values scipy.io.loadmat read from a mat_writers_*.mat file: "X" or "C" (real and imaginary
/// parts in turn).
std::vector<double> ScipyWriterValues(const std::string& file, const std::string& array)
{
    // Each line of the listing holds a file name, an array name and then the values. C's two
    // numbers 1.5 + 2i and -3.25 would stand as 1.5 2 -3.25 0. If no line matches, the result is
    // empty and the caller's comparison fails.
    std::istringstream in(test::ReadFileBytes(DataFile("mat_writers_scipy.txt")));
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string f, a;
        words >> f >> a;
        if (f != file || a != array)
            continue;
        std::vector<double> v;
        for (std::string w; words >> w;)
            v.push_back(std::stod(w));
        return v;
    }
    return {};
}

/// A MAT-file of names, C and X in this order, as one writer wrote it, with a change made to one
/// array's element: its bytes inflated, changed and compressed again where they were compressed.
struct SWriterFile {
    std::string bytes;
    bool bV4 = false;
    std::vector<size_t> starts; // of each array's element (version 4: its header)

    // Walks the file once to note where each array starts. It relies on sound sizes, so it is
    // given the undamaged bytes, and damage is made from the offsets it found.
    explicit SWriterFile(std::string file) : bytes(std::move(file))
    {
        // A version 4 file starts directly with a matrix header, whose type word is one of these
        // three in the fixtures. A version 5 file starts with text, which gives some other number.
        bV4 = WordAt(bytes, 0) == 0 || WordAt(bytes, 0) == 1 || WordAt(bytes, 0) == 51;
        for (size_t p = bV4 ? 0 : 128; p < bytes.size();) {
            starts.push_back(p);
            if (bV4) {
                // The tens digit of the type word tells how wide a value is: 0 means 8 bytes, 5
                // means 1, and the rest are counted as 4. Type 51 thus has one byte per value.
                const uint32_t type = WordAt(bytes, p), each = type / 10 % 10 == 0   ? 8
                                                               : type / 10 % 10 == 5 ? 1
                                                                                     : 4;
                // Adds up header, name and values, with the values counted twice if there is an
                // imaginary part. For 7 x 3 real doubles and a name length of 2 that is 20 + 2 +
                // 168 = 190. The size_t cast keeps the product from being computed in 32 bits.
                p += 20 + WordAt(bytes, p + 16) +
                     size_t(WordAt(bytes, p + 4)) * WordAt(bytes, p + 8) * each * (WordAt(bytes, p + 12) + 1);
            } else {
                const uint32_t n = WordAt(bytes, p + 4);
                // Plain elements are padded to a multiple of eight, compressed ones are not: a
                // size of 13 moves on by 8 + 16 in the first case and by 8 + 13 in the second.
                p += 8 + (WordAt(bytes, p) == 15 ? n : (n + 7) / 8 * 8);
            }
        }
    }
    /// The file with array k's element (uncompressed, tag included) changed by `change`.
    std::string Changed(size_t k, const std::function<void(std::string&)>& change) const
    {
        // An array reaches to the start of the next one, and the last array to the end of the
        // file.
        const size_t at = starts[k], end = k + 1 < starts.size() ? starts[k + 1] : bytes.size();
        std::string e = bytes.substr(at, end - at);
        const bool bCompressed = !bV4 && WordAt(e, 0) == 15;
        if (bCompressed) {
            // 65536 bytes is the most an element may inflate to here. uncompress reports a larger
            // one as an error, which the EXPECT shows.
            std::string raw(1 << 16, '\0');
            uLongf n = uLongf(raw.size());
            EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &n,
                                 reinterpret_cast<const Bytef*>(e.data() + 8), uLong(e.size() - 8)),
                      Z_OK);
            raw.resize(n);
            e = raw;
        }
        change(e);
        // Compressing again gives the changed element a valid checksum and a matching size word.
        // The damage then lies inside the array and has to be found there, not by the check of the
        // stream.
        return bytes.substr(0, at) + (bCompressed ? Compressed(e) : e) + bytes.substr(end);
    }
    /// Where the sub-element `part` (0 flags, 1 dimensions, 2 name, 3 real, 4 imaginary part)
    /// of a version 5 array element starts.
    static size_t Part(const std::string& e, int part)
    {
        // Starts behind the element's own 8-byte tag and steps over one sub-element per round. It
        // reads real sizes because writers store short parts differently.
        size_t p = 8;
        for (int i = 0; i < part; ++i) {
            const uint32_t w = WordAt(e, p);
            // A nonzero upper half of the first word marks the short form, which has its size and
            // data within eight bytes. With a one-letter name stored that way, a two-dimensional
            // array has its flags at 8, dimensions at 24, name at 40 and real part at 48.
            p += (w >> 16) != 0 ? 8 : 8 + (WordAt(e, p + 4) + 7) / 8 * 8;
        }
        return p;
    }
};

/// The arrays of the mat_writers_*.mat files as matio writes them (names in UTF-8, which it sizes
/// as two bytes a character when it compresses them).
std::string MatioWriterFile(const std::string& file, matio_compression compression)
{
    mat_t* m = Mat_CreateVer(file.c_str(), nullptr, MAT_FT_MAT5);
    EXPECT_NE(m, nullptr);
    size_t dn[2] = {2, 3}, dc[2] = {1, 2}, dx[2] = {7, 3};
    // Characters lie column after column like numbers: "adbecf" as 2 x 3 gives the rows "abc" and
    // "def". The closing zero of the literal is not part of the array.
    char text[] = "adbecf";
    matvar_t* v = Mat_VarCreate("names", MAT_C_CHAR, MAT_T_UINT8, 2, dn, text, MAT_F_DONT_COPY_DATA);
    Mat_VarWrite(m, v, compression);
    Mat_VarFree(v);
    double re[2] = {1.5, -3.25}, im[2] = {2, 0};
    // The real and imaginary parts are passed as two separate arrays. z, re and im are referred to
    // and not copied, so they must outlive the write.
    mat_complex_split_t z = {re, im};
    v = Mat_VarCreate("C", MAT_C_DOUBLE, MAT_T_DOUBLE, 2, dc, &z, MAT_F_COMPLEX | MAT_F_DONT_COPY_DATA);
    Mat_VarWrite(m, v, compression);
    Mat_VarFree(v);
    std::vector<double> x(21);
    for (size_t k = 0; k < 21; ++k)
        x[k] = double(k) + 0.5;
    // Ten steps of 2^-52 above 1. The value is lost if a number is stored in single precision or
    // printed with too few digits on its way.
    x[20] = 1 + 10 * std::ldexp(1.0, -52);
    v = Mat_VarCreate("X", MAT_C_DOUBLE, MAT_T_DOUBLE, 2, dx, x.data(), MAT_F_DONT_COPY_DATA);
    Mat_VarWrite(m, v, compression);
    Mat_VarFree(v);
    // The file has to be closed before it is read back, so that what matio wrote is complete on
    // disk.
    Mat_Close(m);
    return test::ReadFileBytes(file);
}

// The arrays scipy, Octave and matio write in each form read with scipy's values; a change to a
// dimension, to the type of a part or bytes inserted (a binary file copied in text mode) is
// refused naming what is wrong, where the library used to read other values in their place.
TEST(MatFile, EveryWritersFormReadsAndEachDamageIsRefused)
{
    // Overwrites four bytes in place, so the length stays the same and the offsets from Part
    // remain valid.
    auto setWord = [](std::string& e, size_t at, uint32_t v) { e.replace(at, 4, Word(v)); };
    test::TempDir dir;
    std::vector<std::pair<std::string, std::string>> files;
    for (const char* name :
         {"mat_writers_scipy_v4.mat", "mat_writers_octave_v4.mat", "mat_writers_scipy_v5.mat",
          "mat_writers_octave_v6.mat", "mat_writers_scipy_v5z.mat", "mat_writers_octave_v7.mat"})
        files.emplace_back(name, test::ReadFileBytes(DataFile(name)));
    files.emplace_back("matio", MatioWriterFile(dir.File("matio.mat"), MAT_COMPRESSION_NONE));
    files.emplace_back("matio compressed", MatioWriterFile(dir.File("matio_z.mat"), MAT_COMPRESSION_ZLIB));
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const SWriterFile f(bytes);
        // The damages below address C as array 1 and X as array 2, which holds only if exactly
        // three arrays were found.
        ASSERT_EQ(f.starts.size(), 3u);
        const std::string sound = dir.File("sound.mat");
        test::WriteFileBytes(sound, f.bytes);
        EXPECT_EQ(CheckMatFileStructure(sound), "");
        SMatlabValues x = impLoadDataMatrix(sound, "X");
        EXPECT_EQ(x.nRows, 7);
        // The matio files are made during the test and have no listing of their own. They hold the
        // same arrays, so they are compared with the values listed for scipy's version 5 file.
        EXPECT_EQ(x.values,
                  ScipyWriterValues(name.starts_with("matio") ? "mat_writers_scipy_v5.mat" : name, "X"));
        EXPECT_EQ(impLoadTextMatrix(sound, "names"), (std::vector<std::string>{"abc", "def"}));
        {
            test::ScriptedHooks hooks;
            CMatlabImpExpHandler h;
            h.DirectChooser().m_sData = "X";
            CRecordingTarget target;
            EXPECT_EQ(h.DoImportFile(sound, &target), IMPEXP_OK);
            EXPECT_TRUE(hooks.boxes.empty());
        }
        struct Damage {
            const char* what;
            std::string bytes;
            const char* reason;
        };
        std::vector<Damage> damages;
        const char* more = "an array holds more values than its dimensions ask for";
        const char* fewer = "an array holds fewer values than its dimensions ask for";
        if (f.bV4) {
            // A version 4 matrix has no size of its own: the bytes behind a smaller one are read
            // as the next header.
            const size_t xAt = f.starts[2];
            // With 6 rows the header asks for 6 * 3 * 8 = 144 of the 168 value bytes, and the
            // remaining 24 are taken for a header. With type 10 the values count as 4 bytes wide,
            // so the next header is looked for after 84 bytes, in the middle of X's values.
            std::string rows6 = f.bytes, single = f.bytes;
            setWord(rows6, xAt + 4, 6);
            setWord(single, xAt, 10);
            damages = {{"X's rows 7 become 6", rows6, "a version 4 matrix has an unknown complex flag"},
                       {"X's doubles retagged single", single, "a version 4 matrix has an unknown type"}};
        } else {
            // The numbers behind each reason: 6 rows ask for 18 values where 21 are stored, and 3
            // columns ask for 3 where C has 2. Type 7 is single precision, so X's 168 bytes become
            // 42 values against 21, and C's 16 imaginary bytes become 4 against 2.
            damages = {
                {"X's rows 7 become 6",
                 f.Changed(2, [&](std::string& e) { setWord(e, SWriterFile::Part(e, 1) + 8, 6); }), more},
                {"C's columns 2 become 3",
                 f.Changed(1, [&](std::string& e) { setWord(e, SWriterFile::Part(e, 1) + 12, 3); }), fewer},
                {"X's doubles retagged single",
                 f.Changed(2, [&](std::string& e) { setWord(e, SWriterFile::Part(e, 3), 7); }), more},
                {"C's imaginary doubles retagged single",
                 f.Changed(1, [&](std::string& e) { setWord(e, SWriterFile::Part(e, 4), 7); }), more},
            };
        }
        const bool bCompressed = !f.bV4 && WordAt(f.bytes, 128) == 15;
        // The same extra byte shows up differently. A version 4 walk runs into the end of the
        // file, a compressed stream no longer matches itself, and in a plain version 5 file the
        // stated sizes still hold, so one byte is left over at the end.
        const char* inserted = f.bV4         ? "the end of the file"
                               : bCompressed ? "a compressed element is damaged"
                                             : "the file holds bytes behind its last element";
        // Twenty bytes before the end lies inside X, the last array, in its values or in its
        // compressed stream.
        damages.push_back(
            {"a byte inserted in X's values",
             f.bytes.substr(0, f.bytes.size() - 20) + "\x01" + f.bytes.substr(f.bytes.size() - 20),
             inserted});
        damages.push_back({"a byte behind the last array", f.bytes + std::string(1, '\0'),
                           f.bV4 ? "the end of the file" : "the file holds bytes behind its last element"});
        // A file without a line feed byte would come out of such a copy unchanged and therefore
        // sound, so it gets no such case.
        if (f.bytes.find('\n') != std::string::npos) {
            std::string text;
            for (char c : f.bytes)
                text += c == '\n' ? std::string("\r\n") : std::string(1, c);
            // The place where the structure breaks depends on where the line feeds lie, so no
            // particular reason is asked for. The empty text is found in any message, and the test
            // that `why` is not empty does the work.
            damages.push_back({"copied in text mode", text, ""});
        }
        for (const Damage& d : damages) {
            SCOPED_TRACE(d.what);
            const std::string file = dir.File("damaged.mat");
            test::WriteFileBytes(file, d.bytes);
            const std::string why = CheckMatFileStructure(file);
            EXPECT_NE(why, "");
            EXPECT_NE(why.find(d.reason), std::string::npos) << why;
            test::ScriptedHooks hooks;
            CMatlabImpExpHandler h;
            h.DirectChooser().m_sData = "X";
            CRecordingTarget target;
            EXPECT_EQ(h.DoImportFile(file, &target), IMPEXP_FAILED);
            EXPECT_EQ(hooks.boxes.size(), 1u);
            // The message must carry the very text CheckMatFileStructure returned, so the user
            // reads the same reason that the check gives.
            EXPECT_EQ(hooks.boxes.empty() ? "" : hooks.boxes[0].text,
                      "Cannot read directory\nCannot open " + file + " as a MAT-file: " + why);
            EXPECT_EQ(target.canImportCalls, 0);
        }
    }
}

/// 3 samples x 2 variables holding 1 ... 6, sample names A, (empty), CCC.
std::unique_ptr<CRawData> Table32()
{
    // MakeTable takes the number of variables first. SetValue counts variables and samples from 1,
    // whereas the name lists count from 0. Variable 2 of sample 1 gets 3 * 1 + 1 = 4.
    auto t = MakeTable(2, 3);
    CMatrix* m = t->GetRawDataMatrix();
    for (int v = 1; v <= 2; ++v)
        for (int s = 1; s <= 3; ++s)
            m->SetValue(float(3 * (v - 1) + s), v, s, m->GetStartPln());
    m->GetRowNames()[0]->SetName("A");
    m->GetRowNames()[1]->SetName("");
    m->GetRowNames()[2]->SetName("CCC");
    return t;
}

// What ReadBack found. The matrix fills dims and values, a label array fills rows, and if `found`
// is false the others stay empty.
struct MatRead {
    std::vector<size_t> dims;
    std::vector<double> values;
    std::vector<std::string> rows;
    bool found = false;
};

// Looks the array up with matio first, so that one not in the file comes back as found = false and
// not as an exception from the loading functions. A test can then check that an array was left
// out.
MatRead ReadBack(const std::string& file, const char* name)
{
    MatRead r;
    mat_t* m = Mat_Open(file.c_str(), MAT_ACC_RDONLY);
    if (!m)
        return r;
    matvar_t* v = Mat_VarReadInfo(m, name);
    // Has to be taken before the variable is freed, and the file is closed before the loading
    // functions open it again.
    r.found = v != nullptr;
    Mat_VarFree(v);
    Mat_Close(m);
    if (!r.found)
        return r;
    SMatlabValues x;
    if (std::string(name) == "Matrix") {
        x = impLoadDataMatrix(file, name);
        r.dims = {size_t(x.nRows), size_t(x.nCols)};
        r.values = x.values;
    } else {
        r.rows = impLoadTextMatrix(file, name);
    }
    return r;
}

// Exports twice to the same path, with and without names. The second round also shows that the old
// file is replaced and not added to, since its label arrays must be gone.
TEST(MatlabExport, MatrixAndNames)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto t = Table32();
    CMatlabImpExpHandler h;
    const std::string file = dir.File("e.mat");
    ASSERT_EQ(h.DoExportFile(file, t.get(), nullptr), 0);
    MatRead m = ReadBack(file, "Matrix");
    EXPECT_EQ(m.dims, (std::vector<size_t>{3, 2}));
    EXPECT_EQ(m.values, (std::vector<double>{1, 2, 3, 4, 5, 6}));
    // A character matrix has rows of one width, so names are filled with blanks up to the longest,
    // here 3. An empty name goes out as "*".
    EXPECT_EQ(ReadBack(file, "ObjLabels").rows, (std::vector<std::string>{"A  ", "*  ", "CCC"}));
    EXPECT_EQ(ReadBack(file, "VarLabels").rows, (std::vector<std::string>{"V1", "V2"}));

    h.DirectChooser().m_bNames = false;
    // Variable 2 of sample 2 lies at (2 - 1) * 3 + (2 - 1) = 4 in the column-ordered values, which
    // is the index checked below.
    t->GetRawDataMatrix()->SetValue(fMissing, 2, 2, t->GetRawDataMatrix()->GetStartPln());
    ASSERT_EQ(h.DoExportFile(file, t.get(), nullptr), 0);
    MatRead n = ReadBack(file, "Matrix");
    ASSERT_EQ(n.values.size(), 6u);
    EXPECT_TRUE(std::isnan(n.values[4])); // missing as NaN, not the marker
    EXPECT_FALSE(ReadBack(file, "ObjLabels").found);
    EXPECT_FALSE(ReadBack(file, "VarLabels").found);
    EXPECT_TRUE(hooks.boxes.empty());
    size_t files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u); // no partial file beside it
}

// Exports chosen samples and variables, some missing and some with levels, and checks that gaps in
// the sets close up in the file: variable 4 becomes the third column because variable 3 is not in
// the set.
TEST(MatlabExport, SetsWithGapsAndLevelledColumnsGoOutColumnAfterColumn)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto t = MakeTable(5, 30);
    CMatrix* m = t->GetRawDataMatrix();
    const int p = m->GetStartPln();
    // Turns variables 2 and 4 into levelled columns, the first with categories and the second with
    // numeric levels. The loop below expects a different kind of value from each.
    MakeLevelledPair(*t, 2, 4);
    m->SetValue(fMissing, 1, 7, p);
    m->SetValue(fMissing, 4, 10, p);
    // The flag tells a sample set (false) from a variable set (true). The sample ranges give 6 + 1
    // + 11 = 18 rows.
    AddUserSet(*t, false, "Some", "2-7,10,20-30");
    AddUserSet(*t, true, "Cols", "1-2,4-5");
    CMatlabImpExpHandler h;
    h.DirectChooser().m_sSamSet = "Some";
    h.DirectChooser().m_sVarSet = "Cols";
    const std::string file = dir.File("g.mat");
    ASSERT_EQ(h.DoExportFile(file, t.get(), nullptr), 0);
    MatRead r = ReadBack(file, "Matrix");
    const std::vector<int> rows = {2, 3, 4, 5, 6, 7, 10, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
    const int cols[] = {1, 2, 4, 5};
    ASSERT_EQ(r.dims, (std::vector<size_t>{rows.size(), 4}));
    for (size_t j = 0; j < 4; ++j) {
        for (size_t i = 0; i < rows.size(); ++i) {
            const int d = rows[i], c = cols[j];
            // Rows and columns count by their place in the sets, not by their number in the table.
            // Sample 10 of variable 4 is row 6 of column 2, at 2 * 18 + 6 = 42.
            const double got = r.values[j * rows.size() + i];
            // The two missing cells come first, because one of them lies in levelled variable 4:
            // there too, missing goes out as NaN and not as a level.
            if ((c == 1 && d == 7) || (c == 4 && d == 10))
                EXPECT_TRUE(std::isnan(got)) << c << " " << d;
            else if (c == 2)
                EXPECT_EQ(got, double(d % 2)) << d; // a category's level code
            else if (c == 4)
                EXPECT_EQ(got, (d + 1) % 2 ? 2.5 : 0.5) << d; // a continuous level's number
            else
                EXPECT_EQ(got, double(100 * c + d)) << c << " " << d;
        }
    }
    EXPECT_EQ(ReadBack(file, "ObjLabels").rows.size(), rows.size());
    EXPECT_TRUE(hooks.boxes.empty());
}

// Sends a table out and back in, with a missing value and a non-ASCII name, after a cancelled
// export that must leave no file behind.
TEST(MatlabExport, RoundTripAndCancel)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto t = Table32();
    t->GetRawDataMatrix()->SetValue(fMissing, 1, 3, t->GetRawDataMatrix()->GetStartPln());
    t->GetRawDataMatrix()->GetColNames()[0]->SetName("\xC3\xA9t\xC3\xA9");
    CMatlabImpExpHandler h;
    h.DirectChooser().m_bAnswer = false;
    EXPECT_EQ(h.DoExportFile(dir.File("c.mat"), t.get(), nullptr), IMPEXP_NOTHING);
    EXPECT_FALSE(std::filesystem::exists(dir.File("c.mat")));
    h.DirectChooser().m_bAnswer = true;
    ASSERT_EQ(h.DoExportFile(dir.File("r.mat"), t.get(), nullptr), 0);
    CMatlabImpExpHandler in;
    in.DirectChooser().m_sSamNames = "ObjLabels";
    in.DirectChooser().m_sVarNames = "VarLabels";
    CTableImportTarget target;
    ASSERT_EQ(in.DoImportFile(dir.File("r.mat"), &target), 0);
    auto u = target.TakeTable();
    ASSERT_TRUE(u);
    ASSERT_EQ(u->GetNumSam(), 3);
    ASSERT_EQ(u->GetNumVar(), 2);
    // The accented name takes three characters but five bytes, so it comes back whole only if the
    // width of the label matrix and the conversion both handle characters and bytes properly.
    EXPECT_EQ(VarName(*u, 1), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(SamName(*u, 3), "CCC");
    EXPECT_TRUE(IsMiss(Value(*u, 1, 3)));
    // Value takes the variable first, so this is variable 2 of sample 1, where Table32 put 4.
    EXPECT_EQ(Value(*u, 2, 1), 4.f);
}

// Fills the export buffers through the sink and saves them from there three times.
// expSaveMatlabFile is given no sink, so it has to be called between InitExport and ExitExport,
// while the export is running.
TEST(MatlabExport, TheInMemoryBuffersSaveInThreeForms)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    CMatlabExpInterface sink(emFileExport, "Matlab 4.0/5.0");
    plat::CMemFile none;
    auto t = Table32();
    ASSERT_EQ(sink.InitExport(&none, "", 3, 2, 0), 0);
    CImpExpHandler::ExportCrossSet(*t, *t->GetSamSet("All Samples"), *t->GetVarSet("All Variables"), &sink);
    // Comes after the values and replaces one of them: sample 0 of variable 1, which held 4. In
    // column order that is 1 * 3 + 0 = 3, the index that must be NaN below.
    sink.PutMissing(0, 1);
    for (int f : {1, 2})
        expSaveMatlabFile(dir.File("b" + std::to_string(f) + ".mat"), f, true);
    expSaveMatlabFile(dir.File("b0.txt"), 0, false);
    sink.ExitExport();
    // ExitExport must end the shared export state, or it would carry over into the next export.
    EXPECT_FALSE(expIsExportRunning());
    for (int f : {1, 2}) {
        MatRead m = ReadBack(dir.File("b" + std::to_string(f) + ".mat"), "Matrix");
        ASSERT_EQ(m.values.size(), 6u);
        EXPECT_TRUE(std::isnan(m.values[3]));
        EXPECT_EQ(m.values[5], 6);
    }
    EXPECT_EQ(ReadBack(dir.File("b2.mat"), "ObjLabels").rows[2], "CCC");
    // The text form goes row by row, unlike the column order of the MAT-files: the first line
    // holds sample 0 with 1 and the missing value, and the second starts with 2.
    EXPECT_EQ(test::ReadFileBytes(dir.File("b0.txt")).substr(0, 32), "   1.0000000e+00   nan\n   2.0000");
}

} // namespace
