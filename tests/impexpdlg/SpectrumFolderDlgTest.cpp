// The folder list of the spectrum imports: listing, sorting and patterns, the folder check, the
// reference and the greyed incompatible files of each format, the information shown, OK's order,
// options and refusals, and the folder kept for the next dialog.

#include "impexpdlg/SpectrumFolderDlg.h"
#include "appcore/ImportFolders.h"
#include "support/Fifo.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

// Each test writes small spectrum files into a temporary folder, or uses the sample folder below,
// and opens a CSpectrumFolderDlg of one format on it. It then drives the dialog as a user would:
// SelectionChanged takes the wanted rows and the caret's row and returns the rows that stay
// selected, Ok fills the choice, and messages end up in the scripted hooks instead of on the
// screen. The rows are named by index, so a test first pins the sorted list and then uses its
// positions. The folder remembered per format outlives a dialog, which is why the fixture clears
// it around each test.
const std::string kSpectra = std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/spectra";

/// An equidistant JCAMP-DX file of n points from `first` by 1.
std::string Jcamp(int n, int first, const std::string& extra = "")
{
    // The header has to agree with the data lines: Jcamp(10, 400) gives FIRSTX 400, LASTX 409 and
    // NPOINTS 10, followed by one line of ten ordinates.
    std::string s = "##TITLE=t\n##JCAMP-DX=4.24\n##DATA TYPE=INFRARED "
                    "SPECTRUM\n##XUNITS=1/CM\n##YUNITS=ABSORBANCE\n##ORIGIN=Lab\n##OWNER=Me\n" +
                    extra + "##XFACTOR=1\n##YFACTOR=1\n##FIRSTX=" + std::to_string(first) +
                    "\n##LASTX=" + std::to_string(first + n - 1) + "\n##NPOINTS=" + std::to_string(n) +
                    "\n##XYDATA=(X++(Y..Y))\n";
    // Ten ordinates go on a line, led by the X of the first of them, so 1050 points from 400 make
    // 105 lines starting 400, 410, 420 and so on. The inner loop also stops at n, which leaves a
    // shorter last line when n is no multiple of ten.
    for (int i = 0; i < n; i += 10) {
        s += std::to_string(first + i);
        for (int k = i; k < n && k < i + 10; ++k)
            s += " " + std::to_string(k % 7);
        s += "\n";
    }
    return s + "##END=\n";
}

/// A single-spectrum SPC file with float values over [first, last].
std::string Spc(int np, double first, double last)
{
    // The main header is 512 zero bytes, and just the fields set below differ from zero. A 32-byte
    // subheader and np four-byte floats follow, so Spc(5, 400, 404) is 512 + 32 + 20 = 564 bytes
    // long.
    std::string s(512, '\0');
    // Copies the raw bytes of a value to an offset and lengthens the string with zeros first if
    // the value would run past its end. The numbers therefore keep the byte order of the machine
    // running the test.
    auto put = [&s](size_t off, const void* p, size_t n) {
        if (s.size() < off + n)
            s.resize(off + n, '\0');
        std::memcpy(&s[off], p, n);
    };
    const uint8_t version = 0x4B, exp = 0x80, xtype = 1;
    const int32_t one = 1;
    put(1, &version, 1);
    put(3, &exp, 1);
    put(4, &np, 4);
    put(8, &first, 8);
    put(16, &last, 8);
    put(24, &one, 4);
    put(28, &xtype, 1);
    const size_t sub = s.size();
    s.resize(sub + 32, '\0');
    put(sub + 1, &exp, 1);
    for (int i = 0; i < np; ++i) {
        const float v = float(i);
        // Writing at the current end makes put grow the string by four bytes, so this appends.
        put(s.size(), &v, 4);
    }
    return s;
}

// Writes a title line, the three excitation numbers, the three emission numbers and then 32, 0 and
// 1, which the dialog shows as the ordinate's maximum, minimum and interval. The order of the
// lines is what gives the numbers their meaning.
std::string F3d(int exStart, int exEnd, int exInt, int emStart, int emEnd, int emInt)
{
    std::string s = "Title\n";
    for (int v : {exStart, exEnd, exInt, emStart, emEnd, emInt, 32, 0, 1})
        s += std::to_string(v) + "\n";
    // The number of values is fixed and does not follow the axes: 250 to 260 by 5 and 300 to 310
    // by 10 need 3 x 2 = 6 values, so twelve are enough for the files of these tests.
    for (int i = 0; i < 12; ++i)
        s += "1.5\n";
    return s;
}

// Writes numbered header lines with CR LF ends, then n data lines after the 9999 line. The point
// count, start and stop are passed separately and must be kept consistent by the caller, as in
// Gw(5, 900, 904) with a step of 1.
std::string Gw(int n, int start, int stop)
{
    std::string s = "1  DF1A\r\n2  System A\r\n801 " + std::to_string(n) + "\r\n802 " +
                    std::to_string(start) + "\r\n804 " + std::to_string(stop) +
                    "\r\n806 1\r\n430 1.5,2\r\n9999\r\n";
    for (int i = 0; i < n; ++i)
        s += "1\r\n";
    return s;
}

// Gives each test its own empty folder and its own message record, so a count of boxes starts at
// zero.
class SpectrumFolderTest : public ::testing::Test {
protected:
    // The last folders are shared by all dialogs of the process. Without clearing them before and
    // after, a test that ends in a successful Ok could change the folder in which a later dialog
    // starts.
    SpectrumFolderTest() { ClearLastImportFolders(); }
    ~SpectrumFolderTest() override { ClearLastImportFolders(); }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        test::WriteFileBytes(dir.path() / name, bytes);
        return dir.File(name);
    }
    // The first column in list order, so comparing the result checks the sorting as well as which
    // files are listed.
    static std::vector<std::string> Names(const CSpectrumFolderDlg& d)
    {
        std::vector<std::string> v;
        for (size_t i = 0; i < d.GetCount(); ++i)
            v.push_back(d.GetColumns(i)[0]);
        return v;
    }
    // Finds a row by its shown name. A missing name is reported as a failure and row 0 is
    // returned, because an ASSERT cannot be used in a function that returns a value.
    static size_t At(const CSpectrumFolderDlg& d, const std::string& name)
    {
        const int i = d.Find(name);
        EXPECT_GE(i, 0) << name;
        return size_t(i < 0 ? 0 : i);
    }
    test::TempDir dir;
    test::ScriptedHooks hooks;
};

TEST_F(SpectrumFolderTest, JcampListsTheUsableFilesSortedAndGreysAnotherXRange)
{
    // This folder belongs to the source tree and the list is compared whole, so another usable
    // JCAMP-DX file put there has to be added to the expected names.
    CSpectrumFolderDlg d(ESpectrumFormat::Jcamp, kSpectra);
    d.Open();
    EXPECT_EQ(Names(d), (std::vector<std::string>{"jcamp_affn", "jcamp_dif", "jcamp_difdup", "jcamp_dup",
                                                  "jcamp_gdelta", "jcamp_gdown", "jcamp_glast", "jcamp_pac",
                                                  "jcamp_points", "jcamp_sqz", "ours_export"}));
    const size_t affn = At(d, "jcamp_affn"), pac = At(d, "jcamp_pac");
    EXPECT_EQ(d.GetColumns(affn), (std::vector<std::string>{"jcamp_affn", "20", "0", "1"}));
    EXPECT_FALSE(d.IsOkEnabled());
    EXPECT_EQ(d.GetInfoFields(), std::vector<std::string>(4));

    // The first file selected becomes the reference against which the others are compared.
    EXPECT_EQ(d.SelectionChanged({affn}, int(affn)), std::vector<size_t>{affn});
    EXPECT_EQ(d.GetReference(), int(affn));
    EXPECT_EQ(d.GetInfoFields(), (std::vector<std::string>{"jcamp_affn.jdx", "", "", "XYData"}));
    // Ctrl-click on a file of another X range: deselected at once, grey while the reference stands.
    EXPECT_EQ(d.SelectionChanged({affn, pac}, int(pac)), std::vector<size_t>{affn});
    EXPECT_TRUE(d.IsGrey(pac));
    EXPECT_FALSE(d.IsGrey(affn));
    EXPECT_EQ(d.GetInfoFields()[0], "jcamp_pac.jdx"); // the caret's file
    // Choosing only that file makes it the reference.
    d.SelectionChanged({pac}, int(pac));
    // The grey rows depend on the reference and not on the files alone: with pac as the reference
    // it is affn that turns grey.
    EXPECT_EQ(d.GetReference(), int(pac));
    EXPECT_TRUE(d.IsGrey(affn));
    d.SelectionChanged({}, -1);
    EXPECT_EQ(d.GetReference(), -1);
    EXPECT_FALSE(d.IsOkEnabled());
    // Ok without a selection is refused silently; the empty message record at the end of the test
    // covers this call too.
    EXPECT_FALSE(d.Ok());

    d.SelectionChanged({affn}, int(affn));
    d.SetCheck(IDC_SPF_SAMPLENO, true);
    // Taken before Ok so that the comparison below would notice if keeping the folder moved the
    // process to it.
    const std::filesystem::path cwd = std::filesystem::current_path();
    ASSERT_TRUE(d.Ok());
    EXPECT_EQ(d.GetChoice().asFiles, std::vector<std::string>{kSpectra + "/jcamp_affn.jdx"});
    EXPECT_TRUE(d.GetChoice().bIncludeSampleNo);
    // The folder is kept for the next JCAMP-DX dialog; the working folder stays.
    EXPECT_EQ(std::filesystem::current_path(), cwd);
    // A dialog made without a folder starts in the last one of its own format. F3D has none kept
    // here, so it falls back to the working folder.
    EXPECT_EQ(CSpectrumFolderDlg(ESpectrumFormat::Jcamp).GetFolder(), kSpectra);
    EXPECT_EQ(CSpectrumFolderDlg(ESpectrumFormat::F3d).GetFolder(), cwd.string());
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST_F(SpectrumFolderTest, JcampCompatibilityFollowsPointsFirstXAndConcentrations)
{
    // This file sorts first, so it is row 0 and the reference for all the cases below.
    Write("a.jdx", Jcamp(1050, 400));
    const struct {
        const char* name;
        std::string bytes;
        bool bCompatible;
    } cases[] = {
        {"b.jdx", Jcamp(1024, 400), false},
        {"c.jdx", Jcamp(1050, 401), false},
        {"d.dx", Jcamp(1050, 400), true},
        {"e.JDX", Jcamp(1050, 400), true},
    };
    for (const auto& c : cases)
        Write(c.name, c.bytes);
    Write("f.txt", Jcamp(1050, 400));      // not a pattern of the format
    Write("g.jdx", "##TITLE=x\n##END=\n"); // no table
    Write(".h.jdx", Jcamp(1050, 400));     // hidden
    std::filesystem::create_directory(dir.path() / "sub.jdx");
    CSpectrumFolderDlg d(ESpectrumFormat::Jcamp, dir.path().string());
    d.Open();
    EXPECT_EQ(Names(d), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(d.GetColumns(0)[1], "1050");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t i = At(d, std::filesystem::path(c.name).stem().string());
        // Selecting row 0 alone makes it the reference again, so that each case is judged against
        // a.jdx and not against what the previous case left selected.
        d.SelectionChanged({0}, 0);
        const std::vector<size_t> kept = d.SelectionChanged({0, i}, int(i));
        EXPECT_EQ(kept.size(), c.bCompatible ? 2u : 1u);
        EXPECT_EQ(d.IsGrey(i), !c.bCompatible);
    }
    // OK takes the compatible ones in list order, whatever the order of the clicks.
    d.SelectionChanged({At(d, "e")}, 0);
    // The rows are handed over as 4, 0, 3 and the files still come back as a, d, e. Their
    // extensions keep the case they have on disk.
    d.SelectionChanged({At(d, "e"), 0, At(d, "d")}, 0);
    ASSERT_TRUE(d.Ok());
    EXPECT_EQ(d.GetChoice().asFiles,
              (std::vector<std::string>{dir.File("a.jdx"), dir.File("d.dx"), dir.File("e.JDX")}));
}

TEST_F(SpectrumFolderTest, TheFolderCheckRefusesWhatIsNoFolderAndListsAnother)
{
    Write("a.jdx", Jcamp(10, 400));
    const std::string other = (dir.path() / "other").string();
    std::filesystem::create_directory(other);
    test::WriteFileBytes(std::filesystem::path(other) / "x.jdx", Jcamp(10, 400));
    test::WriteFileBytes(std::filesystem::path(other) / "y.jdx", Jcamp(10, 400));
    CSpectrumFolderDlg d(ESpectrumFormat::Jcamp, dir.path().string());
    d.Open();
    ASSERT_EQ(d.GetCount(), 1u);
    d.SelectionChanged({0}, 0);

    const struct {
        std::string text;
        // A null message stands for the usual text, which is the refused folder followed by
        // "Folder not found." on a second line.
        const char* message;
    } refusals[] = {
        {"", "No folder given."}, {dir.File("missing"), nullptr}, {dir.File("a.jdx"), nullptr}, // a file
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.text);
        d.SelectionChanged({}, -1);
        const size_t n = hooks.boxes.size();
        EXPECT_FALSE(d.ValidateFolder(r.text));
        ASSERT_EQ(hooks.boxes.size(), n + 1);
        EXPECT_EQ(hooks.boxes.back().text,
                  r.message ? std::string(r.message) : r.text + "\nFolder not found.");
        // A refusal empties and disables the list but keeps the typed text as the folder, so the
        // user can correct it.
        EXPECT_EQ(d.GetCount(), 0u);
        EXPECT_FALSE(d.IsListEnabled());
        EXPECT_FALSE(d.IsOkEnabled());
        EXPECT_EQ(d.GetFolder(), r.text);
    }
    EXPECT_TRUE(d.ValidateFolder(other));
    EXPECT_TRUE(d.IsListEnabled());
    EXPECT_EQ(Names(d), (std::vector<std::string>{"x", "y"}));
    // The listed folder again, written otherwise: nothing is listed anew (the selection and the
    // list's version stay).
    d.SelectionChanged({1}, 1);
    // The version tells a list left alone from one that was read again with the same result, which
    // the names could not show.
    const uint32_t nListed = d.GetListVersion();
    EXPECT_TRUE(d.ValidateFolder(other + "/"));
    EXPECT_EQ(d.GetSelection(), std::vector<size_t>{1});
    EXPECT_EQ(d.GetListVersion(), nListed);
    // Browse lists the chosen folder.
    d.Browse(dir.path().string());
    EXPECT_EQ(Names(d), std::vector<std::string>{"a"});
    EXPECT_NE(d.GetListVersion(), nListed);
    EXPECT_TRUE(d.GetSelection().empty());
}

TEST_F(SpectrumFolderTest, GramsRefusesConflictingXRangesOnOkAndListsTheChosenKind)
{
    Write("a.spc", Spc(5, 400, 404));
    // Rows a and b both have 5 points, so the list lets them be selected together; their ranges,
    // 400 to 404 and 500 to 504, are compared when Ok is called. Row c has 6 points and is already
    // dropped on selection.
    Write("b.spc", Spc(5, 500, 504)); // same counts, another range
    Write("c.spc", Spc(6, 400, 405)); // other counts
    Write("d.spc", "not a spectrum at all, but long enough to be read as one......");
    Write("l.cfl", "");
    CSpectrumFolderDlg d(ESpectrumFormat::Grams, dir.path().string());
    d.Open();
    EXPECT_EQ(Names(d), (std::vector<std::string>{"a.spc", "b.spc", "c.spc"}));
    // The one message is for d.spc, which matches the pattern but cannot be read. l.cfl is passed
    // over silently, as it belongs to the other kind of list.
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Cannot read file d.spc.\nThe file is corrupt or has an unknown format.");
    EXPECT_EQ(d.GetColumns(0), (std::vector<std::string>{"a.spc", "1", "5", "0"}));
    d.SelectionChanged({0}, 0);
    EXPECT_NE(d.GetInfoText().find("Title:\t" + dir.File("a.spc")), std::string::npos);
    EXPECT_EQ(d.SelectionChanged({0, 1, 2}, 2), (std::vector<size_t>{0, 1}));
    EXPECT_TRUE(d.IsGrey(2));
    EXPECT_FALSE(d.Ok());
    ASSERT_EQ(hooks.boxes.size(), 2u);
    EXPECT_EQ(hooks.boxes[1].text, "The selected files has conflicting x ranges, and cannot be merged");
    // With one file left there is no range to conflict with, so the same dialog can be accepted
    // after its refusal.
    d.SelectionChanged({1}, 1);
    d.SetCheck(IDC_SPF_ADDNAME, true);
    ASSERT_TRUE(d.Ok());
    EXPECT_EQ(d.GetChoice().asFiles, std::vector<std::string>{dir.File("b.spc")});
    EXPECT_TRUE(d.GetChoice().bAddFileName);

    // The file lists instead: the list is listed anew with their patterns.
    const size_t n = hooks.boxes.size();
    d.SetGramsLists(true);
    EXPECT_TRUE(d.IsGramsLists());
    EXPECT_TRUE(d.GetSelection().empty());
    // The file list is empty, so the test leaves open whether it is shown: the loop also passes
    // with no rows, and one further message is allowed. What it does require is that no .spc file
    // remains.
    for (size_t i = 0; i < d.GetCount(); ++i)
        EXPECT_EQ(d.GetColumns(i)[0], "l.cfl");
    EXPECT_LE(hooks.boxes.size(), n + 1);
}

TEST_F(SpectrumFolderTest, F3dAxesThatDifferOnlyInTheEmissionIntervalAreIncompatible)
{
    Write("a.F3D", F3d(250, 260, 5, 300, 310, 10));
    // The interval 6 gives 10 / 6 = 1 whole step and so 2 wavelengths, the same count as the
    // interval 10 of a.F3D. Comparing counts would accept this file; the interval itself has to be
    // compared.
    Write("b.f3d", F3d(250, 260, 5, 300, 310, 6)); // two emission wavelengths as well
    Write("c.F3D", F3d(250, 260, 5, 300, 310, 10));
    Write("d.txt", F3d(250, 260, 5, 300, 310, 10));
    CSpectrumFolderDlg d(ESpectrumFormat::F3d, dir.path().string());
    d.Open();
    ASSERT_EQ(Names(d), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(d.GetColumns(0),
              (std::vector<std::string>{"a", "250", "260", "5", "300", "310", "10", "3", "2"}));
    EXPECT_EQ(d.GetColumns(1)[8], "2");
    // With nothing selected before, the first row becomes the reference, and b is taken out from
    // between the two files that match.
    EXPECT_EQ(d.SelectionChanged({0, 1, 2}, 0), (std::vector<size_t>{0, 2}));
    EXPECT_TRUE(d.IsGrey(1));
    EXPECT_EQ(d.GetInfoText(), "Ordinate Max:\t32\nOrdinate Min:\t0\nOrdinate Interval:\t1\n");
    ASSERT_TRUE(d.Ok());
    EXPECT_EQ(d.GetChoice().asFiles, (std::vector<std::string>{dir.File("a.F3D"), dir.File("c.F3D")}));
}

TEST_F(SpectrumFolderTest, GuidedWaveListsEveryFileAtStartAndItsPatternsWhenTyped)
{
    Write("s1.NEW", Gw(5, 900, 904));
    Write("s2.dat", Gw(5, 900, 904));
    Write("s3.SCN", Gw(4, 900, 903));
    Write("notes.txt", "some text\n");
    CSpectrumFolderDlg d(ESpectrumFormat::GuidedWave, dir.path().string());
    d.Open();
    // At the start the files are chosen by content, so s2.dat is listed in spite of its extension
    // and notes.txt is left out without a message.
    EXPECT_EQ(Names(d), (std::vector<std::string>{"s1", "s2", "s3"}));
    EXPECT_EQ(d.GetColumns(0), (std::vector<std::string>{"s1", "5", "900", "904", "1", "2"}));
    EXPECT_TRUE(d.GetCheck(IDC_SPF_IMPORTY));
    EXPECT_TRUE(d.GetCheck(IDC_SPF_PREDY));
    // s3 has 4 points against the 5 of s1.
    EXPECT_EQ(d.SelectionChanged({0, 2}, 0), std::vector<size_t>{0});
    EXPECT_EQ(d.GetInfoText(), "System Name:\tSystem A\n");
    d.SetCheck(IDC_SPF_PREDY, false);
    ASSERT_TRUE(d.Ok());
    EXPECT_TRUE(d.GetChoice().bImportY);
    EXPECT_FALSE(d.GetChoice().bImportPredY);
    // A typed folder lists the format's own patterns only.
    const std::string other = (dir.path() / "o").string();
    std::filesystem::create_directory(other);
    // All three files have the same content, so the name alone decides. t.NEW and t.dat would both
    // be shown as "t", and the single "t" in the list shows that one of them was left out.
    for (const char* name : {"t.NEW", "t.dat", "u.scn"})
        test::WriteFileBytes(std::filesystem::path(other) / name, Gw(5, 900, 904));
    ASSERT_TRUE(d.ValidateFolder(other));
    EXPECT_EQ(Names(d), (std::vector<std::string>{"t", "u"}));
    EXPECT_TRUE(hooks.boxes.empty());
}

// Guided Wave lists every file of a folder by its first bytes: a named pipe there, or a link to
// one, is neither listed nor read (its read would wait for a writer for ever).
TEST_F(SpectrumFolderTest, APipeInTheFolderIsNeitherListedNorRead)
{
    Write("s1.NEW", Gw(5, 900, 904));
    // The pipe has a name the format accepts and is watched for a reader, so the test can tell a
    // file that was skipped from one that was opened and then rejected.
    test::WatchedFifo fifo(dir.File("s2.NEW"));
    ASSERT_TRUE(fifo.Made());
    std::filesystem::create_symlink(dir.File("s2.NEW"), dir.File("s3.NEW"));
    CSpectrumFolderDlg d(ESpectrumFormat::GuidedWave, dir.path().string());
    d.Open();
    EXPECT_EQ(Names(d), std::vector<std::string>{"s1"});
    EXPECT_EQ(fifo.Waited(), 0) << "the pipe was read";
    EXPECT_TRUE(hooks.boxes.empty());
}

// An empty handler name is a valid key and means GRAMS, while a name that is not in the table is
// refused by the return value.
TEST(SpectrumFolderLayout, EachHandlerHasItsDialog)
{
    const struct {
        const char* handler;
        ESpectrumFormat format;
        const char* caption;
    } cases[] = {
        {"JCAMP-DX", ESpectrumFormat::Jcamp, "JCAMP-DX Import"},
        {"", ESpectrumFormat::Grams, "GRAMS32 Import"},
        {"GUIDED-WAVE", ESpectrumFormat::GuidedWave, "CLASS-PA & SpectrOn Import"},
        {"SPECTRAL", ESpectrumFormat::Spectral, "Indico Import"},
        {"F3D", ESpectrumFormat::F3d, "F3D Import"},
    };
    for (const auto& c : cases) {
        ESpectrumFormat f{};
        ASSERT_TRUE(SpectrumFormatOfHandler(c.handler, f)) << c.handler;
        EXPECT_EQ(f, c.format);
        EXPECT_EQ(SpectrumDlgLayout(f).sCaption, c.caption);
    }
    ESpectrumFormat f{};
    EXPECT_FALSE(SpectrumFormatOfHandler("APC", f));
}

} // namespace
