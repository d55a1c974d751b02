// The model exports (text, Tracker and version-5 model files) on models calibrated into the
// tests' own result store.

#include "engine/ModelExport.h"
#include "engine/AsciiMatrix.h"
#include "engine/CalRun.h"
#include "engine/EngineClock.h"
#include "engine/RecordFile.h"
#include "engine/V5Data.h"
#include "kernels/ColumnStats.h"
#include "kernels/EngineSupport.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <bit>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// The running analysis of an export: stored models with names and texts.
class CExportStore : public test::CResultStore {
public:
    // The engine counts variables and texts from 1. A number outside the list throws from at()
    // instead of reading a wrong name.
    std::vector<std::string> xNames, yNames, transforms, instr;
    std::string GetModelXVarName(int32_t n) override { return xNames.at(static_cast<size_t>(n - 1)); }
    std::string GetModelYVarName(int32_t n) override { return yNames.at(static_cast<size_t>(n - 1)); }
    std::string GetModelTransformationString(int32_t n) override
    {
        return transforms.at(static_cast<size_t>(n - 1));
    }
    std::string GetModelInstrParamString(int32_t n) override { return instr.at(static_cast<size_t>(n - 1)); }
};

/// A calibrated model, its header image and the export's running analysis.
struct SModel {
    test::CResultStore model;
    test::CResultStore msc;
    CExportStore outer;
    test::SModelInfo info;
    std::vector<uint8_t> image;
    test::SCalSetup setup;
    int32_t kept = 0;

    SModel(int32_t type, int32_t validation, int32_t pcs, test::SCalSetup s = {})
    {
        // A setup with samples replaces the small default one. The calibration then follows the
        // setup's own type and validation while the header takes the arguments, so the two have to
        // agree, as they do in the call with Wide().
        setup = s.n > 0 ? s : test::SmallSetup(type, validation, pcs);
        const test::SCalResult r = test::RunCal(setup, model);
        EXPECT_EQ(r.status, 0);
        // The number of components the calibration kept. It goes into the header as both computed
        // and used, so tests that rely on a certain count check `kept` first.
        kept = r.kept;
        // the raw responses are stored by the analysis, not by the calibration
        if (setup.q > 0)
            model.matrices[2][1] = test::SBlock{setup.n, setup.q, setup.y};
        // Without codes every sample gets code 1, so the export finds one code for each sample
        // whatever the validation.
        model.sampleCodes =
            setup.codes.empty() ? std::vector<int32_t>(static_cast<size_t>(setup.n), 1) : setup.codes;
        info.method = type;
        info.pcsComputed = kept;
        info.pcsSuggested = r.suggested;
        info.pcsUsed = kept;
        info.samples = info.usedSamples = setup.n;
        info.xVars = info.usedX = info.usedMainX = setup.m0;
        info.usedY = setup.q;
        // Code -1 marks a test sample. All others count as calibration samples, so the two counts
        // add up to n.
        int32_t test = 0;
        for (int32_t c : model.sampleCodes)
            test += c == -1 ? 1 : 0;
        info.testSamples = test;
        info.calSamples = setup.n - test;
        info.segments = setup.segments;
        info.validation = validation;
        info.centring = 1;
        // The image is a snapshot of `info`. A test that changes `info` afterwards has to call
        // Reimage(), or the export still sees the old header.
        image = test::MakeModelImage(info);
        // The MSC model consists of matrix 98 with a single value and matrix 99 with one value per
        // X variable. They come out as the blocks MSCMean and MSCMeanVar.
        msc.matrices[98][1] = test::SBlock{1, 1, {2.5f}};
        msc.matrices[99][1] =
            test::SBlock{1, setup.m0, std::vector<float>(static_cast<size_t>(setup.m0), 0.75f)};
        // The running analysis keeps pointers to members of this object, so an SModel must stay
        // where it was built: a copy would still point at the models of the first one.
        outer.models = {&model, &msc};
        for (int32_t j = 1; j <= setup.m0; ++j)
            outer.xNames.push_back("Var " + std::to_string(j));
        // One response name is supplied even when q is 0, so the name slots made from this list
        // are not empty for a PCA model.
        for (int32_t j = 1; j <= std::max(setup.q, 1); ++j)
            outer.yNames.push_back("Resp" + std::to_string(j));
        outer.transforms = {"SNV 12/01/2020"};
        outer.instr = {"Instr"};
    }
    void Reimage() { image = test::MakeModelImage(info); }
};

// Gives matrix `id` of the model one plane of 2 rows by 7 columns, 1 to 14 column by column.
void GiveSevenColumns(SModel& m, int32_t id)
{
    // Element (r, c), counted from 1, holds 2 * (c - 1) + r, so a value tells where it was stored:
    // 7 is row 1 of column 4 and 10 is row 2 of column 5.
    test::SBlock b{2, 7, {}};
    for (int i = 0; i < 14; ++i)
        b.v.push_back(static_cast<float>(i + 1));
    // The assignment drops whatever planes the calibration stored under this id and leaves plane 1
    // alone.
    m.model.matrices[id] = {{1, b}};
}

// Splits at CR LF and keeps empty lines, so the index of a line is its place in the file. Text
// after the last CR LF fails the test and is left out.
std::vector<std::string> Lines(const std::string& bytes)
{
    std::vector<std::string> out;
    size_t p = 0;
    while (p < bytes.size()) {
        const size_t e = bytes.find("\r\n", p);
        EXPECT_NE(e, std::string::npos);
        if (e == std::string::npos)
            break;
        out.push_back(bytes.substr(p, e - p));
        p = e + 2;
    }
    return out;
}

struct SAscii {
    int32_t status = 99, cbErr = 99;
    std::string text;
};

SAscii RunAscii(SModel& m, const test::TempDir& dir, int32_t level, int32_t msc, const char* file = "m.txt")
{
    SAscii r;
    CEngineRun run(&m.outer);
    run.m_exportVarSet = {1};
    ASCIIMOD(dir.File(file), m.image.data(), 1, 1, "01/02/2020 10:11", level, 1, msc, r.status, r.cbErr);
    // The file is read whatever the status. After a failed export `text` therefore holds what was
    // there before, and it stays empty when there is no file.
    if (std::filesystem::exists(dir.path() / file))
        r.text = test::ReadFileBytes(dir.path() / file);
    return r;
}

TEST(AsciiModel, HeadKeysListAndBlocks)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    SModel m(CAL_PLS1, VAL_CROSS, 2);
    const SAscii r = RunAscii(m, dir, kAsciiModFull, 0);
    ASSERT_EQ(r.status, 0) << r.cbErr << " " << hooks.LastInternalError();
    const std::vector<std::string> l = Lines(r.text);
    const char* keys[] = {"TYPE=FULL",  "VERSION=1",     "MODELNAME=Model",  "MODELDATE=01/02/2020 10:11",
                          "CREATOR=",   "METHOD=PLS1",   "CALDATA=Data",     "SAMPLES=6",
                          "XVARS=4",    "YVARS=1",       "VALIDATION=CROSS", "COMPONENTS=2",
                          "SUGGESTED=", "CENTERING=YES", "CALSAMPLES=6",     "TESTSAMPLES=0",
                          "NUMCVS=3",   "NUMTRANS=1"};
    // Only the start of each line is compared, which leaves the values after CREATOR= and
    // SUGGESTED= open.
    for (size_t i = 0; i < 18; ++i)
        EXPECT_EQ(l[i].rfind(keys[i], 0), 0u) << l[i];
    EXPECT_EQ(l[18], "SNV 12/01/2020");
    EXPECT_EQ(l[19], "NUMINSTRPAR=1");
    EXPECT_EQ(l[20], "Instr");
    EXPECT_EQ(l[21], "MATRICES=26");
    EXPECT_EQ(l[22], "\"B\"");
    EXPECT_EQ(l[47], "\"Tai\"");
    EXPECT_EQ(l[48], "%YvarNames");
    EXPECT_EQ(l[49], "\"Resp1\"");
    EXPECT_EQ(l[50], "%XvarNames");
    EXPECT_EQ(l[51], "\"Var 1\"            \"Var 2\"            \"Var 3\"            \"Var 4\"");
    // the first block: B, A rows of nX coefficients
    EXPECT_EQ(l[52], "%B                      2        4");
    const float b22 = m.model.Get(39, 2).at(0, 1);
    EXPECT_EQ(l[54].substr(16, 13), FormatE13(b22));
    int blocks = 0;
    // A block header is 34 characters long and starts with %. The length keeps the shorter
    // %YvarNames and %XvarNames out of the count.
    for (const std::string& s : l)
        blocks += (s.size() == 34 && s[0] == '%') ? 1 : 0;
    EXPECT_EQ(blocks, 26);
    // Trailing blanks are cut off, except on a line that fills the whole 80 characters.
    for (const std::string& s : l)
        EXPECT_TRUE(s.empty() || s.back() != ' ' || s.size() == 80) << s;
}

TEST(AsciiModel, MatrixCountByKind)
{
    // `type` decides what is calibrated and `method` what the header claims, so method 5 is tried
    // on stored PLS1 results. The MSC model adds two matrices at either level: 26 becomes 28 and 2
    // becomes 4.
    struct SCase {
        int32_t type, method, level, msc, count;
    } cases[] = {
        {CAL_PLS1, 3, kAsciiModFull, 0, 26}, {CAL_PLS1, 3, kAsciiModFull, 1, 28},
        {CAL_PCA, 1, kAsciiModFull, 0, 14},  {CAL_PLS1, 3, kAsciiModMini, 0, 2},
        {CAL_PLS1, 3, kAsciiModMini, 1, 4},  {CAL_PLS1, 5, kAsciiModFull, 0, 10},
    };
    for (const SCase& c : cases) {
        test::ScriptedHooks hooks;
        test::TempDir dir;
        SModel m(c.type, VAL_CROSS, 2);
        m.info.method = c.method;
        // The constructor has already built the image from the calibrated type, so the changed
        // method needs a new one.
        m.Reimage();
        const SAscii r = RunAscii(m, dir, c.level, c.msc);
        ASSERT_EQ(r.status, 0) << c.method << " " << c.level;
        const std::string key = "MATRICES=" + std::to_string(c.count) + "\r\n";
        EXPECT_NE(r.text.find(key), std::string::npos) << c.method << " " << c.level << " " << c.msc;
        int blocks = 0;
        for (const std::string& s : Lines(r.text))
            blocks += (s.size() == 34 && s[0] == '%') ? 1 : 0;
        // The announced count and the blocks written are checked separately, since a reader of the
        // file relies on their being equal.
        EXPECT_EQ(blocks, c.count) << c.method << " " << c.level << " " << c.msc;
        if (c.method == 5) {
            EXPECT_NE(r.text.find("COMPONENTS=*\r\nSUGGESTED=*"), std::string::npos);
        }
        if (c.method == 1) {
            EXPECT_EQ(r.text.find("%YvarNames"), std::string::npos);
        }
    }
}

TEST(AsciiModel, ExtraValOfSevenColumnsIsWrittenWithNine)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    SModel m(CAL_PLS1, VAL_CROSS, 2);
    GiveSevenColumns(m, 25);
    const SAscii r = RunAscii(m, dir, kAsciiModFull, 0);
    ASSERT_EQ(r.status, 0);
    const std::vector<std::string> l = Lines(r.text);
    // The block is looked up by its header, so the test does not depend on which blocks come
    // before it. The assertion after the loop guards the indexing that follows.
    size_t h = 0;
    while (h < l.size() && l[h].rfind("%ExtraVal", 0) != 0)
        ++h;
    ASSERT_LT(h, l.size());
    EXPECT_EQ(l[h], "%ExtraVal               2        9");
    // row 1: 1 3 5 m m / 11 13 9 7 (stored columns 4, 5 in 8, 9)
    EXPECT_EQ(l[h + 1].substr(46, 14), std::string(12, ' ') + "m ");
    // A line holds five numbers, so the second one starts with column 6. Offset 31 is then column
    // 8, which has the 7 of stored column 4, and offset 46 is column 9, which has the 9 of stored
    // column 5. Offset 16 is column 7, whose 13 has not moved.
    EXPECT_EQ(l[h + 2].substr(31, 13), FormatE13(7.0f));
    EXPECT_EQ(l[h + 2].substr(46, 13), FormatE13(9.0f));
    EXPECT_EQ(l[h + 2].substr(16, 13), FormatE13(13.0f));
}

TEST(AsciiModel, UnreadableMscModelIsLeftOutOfTheList)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(false);
    test::TempDir dir;
    SModel m(CAL_PLS1, VAL_CROSS, 2);
    // Only the calibrated model is left in the analysis, so the MSC model asked for below cannot
    // be found.
    m.outer.models = {&m.model};
    SAscii r;
    {
        // The inner hooks let the run continue after an internal error, and they record the
        // message boxes of this export alone.
        test::ScriptedHooks inner;
        inner.SetContinueOnInternalError(true);
        r = RunAscii(m, dir, kAsciiModFull, 1);
        ASSERT_EQ(r.status, 0);
        std::vector<std::string> boxes;
        for (const auto& b : inner.boxes)
            boxes.push_back(b.text);
        EXPECT_EQ(boxes, std::vector<std::string>{"Not able to merge MSC-model into ASCII-MOD file"});
    }
    // The list falls back to the 26 matrices of an export without MSC instead of announcing 28, so
    // the count still matches the blocks.
    EXPECT_NE(r.text.find("MATRICES=26\r\n"), std::string::npos);
    EXPECT_EQ(r.text.find("MSCMean"), std::string::npos);
}

TEST(AsciiModel, MscBlocksAreWrittenLast)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    SModel m(CAL_PLS1, VAL_CROSS, 2);
    const SAscii r = RunAscii(m, dir, kAsciiModMini, 1);
    ASSERT_EQ(r.status, 0);
    const std::vector<std::string> l = Lines(r.text);
    ASSERT_GE(l.size(), 4u);
    // Both MSC blocks have one row that fits on one line, so header and values of the two make up
    // the last four lines.
    EXPECT_EQ(l[l.size() - 4], "%MSCMean                1        1");
    EXPECT_EQ(l[l.size() - 2], "%MSCMeanVar             1        4");
    EXPECT_EQ(l.back().substr(1, 13), FormatE13(0.75f));
}

/// Limits the size of files this process writes, so that a write fails part-way.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with
        // an error that the export can report.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = m_old;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without special rights.
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~CFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST(AsciiModel, FailuresLeaveTheOldFile)
{
    test::TempDir dir;
    SModel m(CAL_PLS1, VAL_CROSS, 2);
    // a callback failure: the MSC model lacks its mean values
    {
        test::ScriptedHooks hooks;
        hooks.SetContinueOnInternalError(false);
        test::WriteFileBytes(dir.path() / "m.txt", "old");
        // Matrix 98 remains, so the MSC model is found and the export fails only when it asks for
        // matrix 99.
        m.msc.matrices.erase(99);
        const SAscii r = RunAscii(m, dir, kAsciiModFull, 1);
        EXPECT_EQ(r.status, -1);
        EXPECT_EQ(r.cbErr, 101);
        EXPECT_EQ(r.text, "old");
    }
    // a write error part-way
    {
        test::ScriptedHooks hooks;
        // The lambda confines the limit to the export: it is lifted before the checks run and
        // before anything else is written.
        const SAscii r = [&] {
            CFileSizeLimit limit(1000);
            SModel big(CAL_PLS1, VAL_CROSS, 2);
            return RunAscii(big, dir, kAsciiModFull, 0);
        }();
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.text, "old");
    }
    // The old file must be the only entry, so a failed export may not leave a half-written file
    // beside it either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// ---- Tracker -----------------------------------------------------------------------------------------

TEST(TrackerModel, PcaBlockWithDateAndRowNames)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    CFixedEngineClock clock({0, 0, 0, 9, 7, 3, 2006});
    SModel m(CAL_PCA, VAL_LEVERAGE, 3);
    ASSERT_EQ(m.kept, 3);
    const std::vector<char> xn = MakeNameSlots(m.outer.xNames);
    int32_t status = 99, cbErr = 99;
    {
        CEngineRun run(&m.outer);
        EXPTRACKERMOD(dir.File("m.INP"), m.image.data(), 1, xn.data(), status, cbErr);
    }
    ASSERT_EQ(status, 0);
    const std::vector<std::string> l = Lines(test::ReadFileBytes(dir.path() / "m.INP"));
    ASSERT_GE(l.size(), 13u);
    EXPECT_EQ(l[0], "");
    EXPECT_EQ(l[1], "");
    // The header counts 5 rows, which are mean, standard deviation and three components, and 4
    // variables. The date comes from the fixed clock: day 7, month 3, 2006.
    std::string head = "%      5    4  FOSS   Exported from Veltrane: Mar  07 2006";
    head.resize(3 + 10 + 2 + 6 + 60, ' ');
    EXPECT_EQ(l[2], head);
    float mean = 0, var = 0;
    MEANSDEV(m.setup.x.data(), 6, 4, 2, 1, mean, var);
    EXPECT_EQ(l[3].substr(1, 13), FormatE13(mean));
    EXPECT_EQ(l[9], "#L");
    std::string names = "  Mean      Std.Dev.  PC_1      PC_2      PC_3";
    names.resize(80, ' ');
    EXPECT_EQ(l[10], names);
    EXPECT_EQ(l[12], "#C");
    // Blanks inside a name become underscores, so "Var 1" is written as Var_1.
    EXPECT_EQ(l[13].substr(0, 20), "  Var_1     Var_2   ");
}

TEST(TrackerModel, RegressionBlocksLeaveTestSamplesOutOfMinAndMax)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    SModel m(CAL_PLS1, VAL_TESTSET, 2); // samples 2 and 5 are test samples (y 2.9 and 6.1)
    const std::vector<char> xn = MakeNameSlots(m.outer.xNames);
    int32_t status = 99, cbErr = 99;
    {
        CEngineRun run(&m.outer);
        EXPTRACKERMOD(dir.File("r.INP"), m.image.data(), 1, xn.data(), status, cbErr);
    }
    ASSERT_EQ(status, 0);
    const std::vector<std::string> l = Lines(test::ReadFileBytes(dir.path() / "r.INP"));
    size_t y = 0;
    while (y < l.size() && l[y].find("YFOSS") == std::string::npos)
        ++y;
    ASSERT_LT(y + 2, l.size());
    EXPECT_EQ(l[y].substr(0, 21), "%      2    2  YFOSS ");
    // The block has two rows and two columns: mean over B0 in the first column, minimum over
    // maximum in the second. Offset 16 is therefore the minimum in the first row and the maximum
    // in the second.
    EXPECT_EQ(l[y + 1].substr(16, 13), FormatE13(2.1f));
    EXPECT_EQ(l[y + 2].substr(16, 13), FormatE13(7.4f));
    const float b0 = m.model.Get(40, 2).at(0, 0);
    EXPECT_EQ(l[y + 2].substr(1, 13), FormatE13(b0));
    EXPECT_NE(l[y + 5].find("PC_2"), std::string::npos);
    EXPECT_NE(l[y + 8].find("Mean&B0   Min&Max"), std::string::npos);
}

} // namespace

namespace {

// ---- version-5 model ---------------------------------------------------------------------------------

/// Matrix names of a record file, in directory order.
std::vector<std::string> MatrixNames(const std::string& path)
{
    std::vector<std::string> names;
    int32_t unit = 0;
    // A file that cannot be opened gives an empty list, which equals none of the lists the tests
    // expect.
    if (VFOPEN(unit, path, 1) != 0)
        return names;
    int32_t nm = 0, nn = 0;
    VFGETCOUNTS(unit, nm, nn);
    for (int32_t m = 1; m <= nm; ++m) {
        SRecMatrix d;
        VFGETMAT(unit, m, d);
        // Names are padded with blanks in the file. For a name of blanks only, find_last_not_of
        // gives npos, and npos + 1 wraps to 0, so the result is empty.
        names.push_back(d.name.substr(0, d.name.find_last_not_of(' ') + 1));
    }
    VFQCLOSE(unit);
    return names;
}

/// Values of matrix `name` of a record file (column-major).
std::vector<float> MatrixValues(const std::string& path, const std::string& name, int32_t& rows,
                                int32_t& cols)
{
    // When the file or the matrix is not found the result is empty, and `rows` and `cols` keep the
    // values the caller passed in.
    std::vector<float> v;
    int32_t unit = 0;
    if (VFOPEN(unit, path, 1) != 0)
        return v;
    int32_t nm = 0, nn = 0;
    VFGETCOUNTS(unit, nm, nn);
    for (int32_t m = 1; m <= nm; ++m) {
        SRecMatrix d;
        VFGETMAT(unit, m, d);
        std::string n = d.name.substr(0, d.name.find_last_not_of(' ') + 1);
        if (n != name)
            continue;
        rows = d.rows;
        cols = d.cols;
        v.resize(static_cast<size_t>(rows) * static_cast<size_t>(cols));
        // EXPECT is used because an ASSERT cannot return from a function that has a result. The
        // loop is then left with break, so the unit is closed on this path too.
        EXPECT_EQ(IVFRMTRB(unit, m, v.data(), rows, cols, 1, rows, 1, cols), 0);
        break;
    }
    VFQCLOSE(unit);
    return v;
}

struct SV5 {
    int32_t status = 99, cbStatus = 99;
};

SV5 RunV5(SModel& m, const test::TempDir& dir, const char* name, bool residuals = true)
{
    SV5 r;
    const std::vector<char> sn =
        MakeNameSlots(std::vector<std::string>(static_cast<size_t>(m.setup.n), "Smp"));
    const std::vector<char> xn = MakeNameSlots(m.outer.xNames), yn = MakeNameSlots(m.outer.yNames);
    CEngineRun run(&m.outer);
    // The set names are chosen for the summary record, which has six characters for each: XSET1234
    // is cut to XSET12 and YSET is filled up with two blanks.
    EXPV5MODEL(dir.path().string() + "/", name, m.image.data(), "exported", residuals, true, "XSET1234",
               "YSET", sn.data(), xn.data(), yn.data(), r.status, r.cbStatus);
    return r;
}

TEST(V5Model, MainFilesSummaryAndRmse)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    CFixedEngineClock clock({0, 0, 0, 9, 7, 3, 2006});
    SModel m(CAL_PLS1, VAL_CROSS, 2);
    // The record keeps only the last part of the path, cut to 12 characters, so "Calibration set
    // 1" is expected as "Calibration " with its blank.
    m.info.dataName = u"C:\\data\\Calibration set 1";
    m.Reimage();
    const SV5 r = RunV5(m, dir, "AB");
    ASSERT_EQ(r.status, 0) << r.cbStatus;
    const std::string f0 = dir.File("C00AB.VTM"), f1 = dir.File("C01AB.VTM"), f2 = dir.File("C02AB.VTM");
    EXPECT_EQ(MatrixNames(f0),
              (std::vector<std::string>{"System", "ObjSys", "Outlie", "Vx_Tot", "Vy_Tot", "Vxi", "Vyi",
                                        "Vx_Cal", "Vy_Cal", "Vx_Val", "Vy_Val"}));
    EXPECT_EQ(MatrixNames(f1), (std::vector<std::string>{"Pax", "Qay", "Wax", "SquSum", "Tai", "Uai", "Hi",
                                                         "Hx", "Xbias", "Ybias"}));
    EXPECT_EQ(MatrixNames(f2), (std::vector<std::string>{"X_raw", "Y_raw", "Xwgted", "Ywgted", "RMSEC",
                                                         "RMSEP", "X_wgt", "Y_wgt", "X_Cent", "Y_Cent"}));
    // the summary record: the first 40 words of file 00's first matrix
    int32_t rows = 0, cols = 0;
    const std::vector<float> sys = MatrixValues(f0, "System", rows, cols);
    ASSERT_EQ(sys.size(), 40u);
    std::string rec(160, '\0');
    // The record is stored as if it were floats. Taking the bits of each word, lowest byte first,
    // gives back its 160 bytes: 40 words of 4.
    for (size_t w = 0; w < 40; ++w) {
        const uint32_t u = std::bit_cast<uint32_t>(sys[w]);
        for (size_t b = 0; b < 4; ++b)
            rec[4 * w + b] = static_cast<char>((u >> (8 * b)) & 0xFF);
    }
    auto i16 = [&](size_t off) {
        return static_cast<int16_t>(static_cast<uint8_t>(rec[off]) |
                                    (static_cast<uint8_t>(rec[off + 1]) << 8));
    };
    // Sixteen 2-byte integers fill bytes 0 to 31, and the first float follows at byte 32.
    const int16_t head[16] = {4, 1, 6, 2, static_cast<int16_t>(m.info.pcsSuggested), 2, 3, 3, 1, 1, 2, 2,
                              0, 0, 3, 1};
    for (size_t k = 0; k < 16; ++k)
        EXPECT_EQ(i16(2 * k), head[k]) << k;
    float f = 0;
    std::memcpy(&f, rec.data() + 32, 4);
    EXPECT_EQ(f, 3.0f);
    std::memcpy(&f, rec.data() + 36, 4);
    EXPECT_EQ(f, 0.9f);
    EXPECT_EQ(rec.substr(42, 12), "Unknown     ");
    const int16_t options[10] = {3, 3, 3, 3, 1, 1, 1, 1, 1, 1};
    for (size_t k = 0; k < 10; ++k)
        EXPECT_EQ(i16(60 + 2 * k), options[k]) << k;
    EXPECT_EQ(rec.substr(80, 12), "Calibration ");
    EXPECT_EQ(rec.substr(92, 6), "XSET12");
    EXPECT_EQ(i16(98), 1);
    EXPECT_EQ(rec.substr(100, 12), "Calibration ");
    EXPECT_EQ(rec.substr(112, 6), "YSET  ");
    // This stretch is filled with zero bytes, unlike the text fields around it, which are filled
    // with blanks.
    EXPECT_EQ(rec.substr(118, 30), std::string(30, '\0'));
    EXPECT_EQ(rec.substr(148, 8), "Resp1   ");
    EXPECT_EQ(i16(156), 2);
    EXPECT_EQ(i16(158), 4);
    // RMSEC: a missing row 0, then RMSECal
    const std::vector<float> rmsec = MatrixValues(f2, "RMSEC", rows, cols);
    // One row for each component from 0 to 2, so index 2 is the value with two components.
    ASSERT_EQ(rows, 3);
    EXPECT_TRUE(ISMISS(rmsec[0]));
    EXPECT_EQ(rmsec[2], m.model.At(47, 2, 1));
    const std::vector<float> rmsep = MatrixValues(f2, "RMSEP", rows, cols);
    EXPECT_TRUE(ISMISS(rmsep[0]));
    EXPECT_EQ(rmsep[1], m.model.At(48, 1, 1));
    // ObjSys: 6 codes in 3 words
    const std::vector<float> obj = MatrixValues(f0, "ObjSys", rows, cols);
    ASSERT_EQ(rows, 3);
    // Two 16-bit codes share a word with the first sample in the low half, so codes 1 and 2 give
    // 0x00020001 and six samples need three words.
    EXPECT_EQ(std::bit_cast<uint32_t>(obj[0]), 0x00020001u); // codes 1, 2
    // plane files of a cross-validated PLS1 model
    EXPECT_EQ(MatrixNames(dir.File("C11AB.VTM")),
              (std::vector<std::string>{"Eix_00", "Fiy_00", "Eix_01", "Fiy_01", "Eix_02", "Fiy_02"}));
    EXPECT_EQ(MatrixNames(dir.File("C16AB.VTM")),
              (std::vector<std::string>{"B___01", "B0__01", "B___02", "B0__02"}));
    // One X and one Y matrix for each of the three segments.
    EXPECT_EQ(MatrixNames(dir.File("C31AB.VTM")),
              (std::vector<std::string>{"c.X001", "c.X002", "c.X003", "c.Y001", "c.Y002", "c.Y003"}));
    EXPECT_EQ(MatrixNames(dir.File("C41AB.VTM")), (std::vector<std::string>{"Bd__01"}));
    EXPECT_EQ(MatrixNames(dir.File("C51AB.VTM")), (std::vector<std::string>{"cvsY01"}));
    EXPECT_EQ(MatrixNames(dir.File("C56AB.VTM")), (std::vector<std::string>{"MV_Y01"}));
    const std::vector<float> mv = MatrixValues(dir.File("C56AB.VTM"), "MV_Y01", rows, cols);
    EXPECT_EQ(cols, 9);
    // A file takes five planes. Components 0 to 2 fit into file 11, so file 12 is not made.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "C12AB.VTM"));
}

/// A 20 x 14 table for models of many components.
test::SCalSetup Wide(int32_t type, int32_t validation, int32_t pcs, int32_t segments)
{
    test::SCalSetup s;
    s.n = 20;
    s.m0 = 14;
    s.q = type == CAL_PCA ? 0 : 1;
    // A generator with a fixed seed gives the same table on every run. The values go from 0 to
    // 9.99 in steps of 0.01, and the unsigned state wraps around without harm.
    uint32_t state = 12345;
    auto rnd = [&] {
        state = state * 1103515245u + 12345u;
        return static_cast<float>((state >> 8) % 1000) / 100.0f;
    };
    for (int i = 0; i < s.n * s.m0; ++i)
        s.x.push_back(rnd());
    for (int i = 0; i < s.n * s.q; ++i)
        s.y.push_back(rnd());
    s.type = type;
    s.validation = validation;
    s.pcs = pcs;
    if (validation == VAL_CROSS) {
        s.segments = segments;
        // Samples are dealt out in turn. With 20 segments for the 20 samples, each sample is a
        // segment of its own.
        for (int i = 0; i < s.n; ++i)
            s.codes.push_back(i % segments + 1);
    }
    return s;
}

TEST(V5Model, PlanesFillTheirFiles)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    SModel m(CAL_PLS1, VAL_CROSS, 12, Wide(CAL_PLS1, VAL_CROSS, 12, 20));
    ASSERT_EQ(m.kept, 12);
    const SV5 r = RunV5(m, dir, "WIDE");
    ASSERT_EQ(r.status, 0) << r.cbStatus;
    // Thirteen planes, 0 to 12, go five to a file: 0 to 4 in file 11, 5 to 9 in file 12 and 10 to
    // 12 in file 13. A full file has ten matrices, since each plane has an X and a Y part.
    const auto n11 = MatrixNames(dir.File("C11WIDE.VTM"));
    ASSERT_EQ(n11.size(), 10u);
    EXPECT_EQ(n11.front(), "Eix_00");
    EXPECT_EQ(n11.back(), "Fiy_04");
    EXPECT_EQ(MatrixNames(dir.File("C12WIDE.VTM")).front(), "Eix_05");
    const auto n13 = MatrixNames(dir.File("C13WIDE.VTM"));
    EXPECT_EQ(n13.front(), "Eix_10");
    EXPECT_EQ(n13.back(), "Fiy_12");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "C14WIDE.VTM"));
    // Twenty segments at five a file fill files 31 to 34 exactly, which begin with segments 1, 6,
    // 11 and 16. An unneeded, empty file 35 must not appear.
    for (int f = 31; f <= 34; ++f) {
        const auto n = MatrixNames(dir.File("C" + std::to_string(f) + "WIDE.VTM"));
        ASSERT_EQ(n.size(), 10u) << f;
        char first[16];
        std::snprintf(first, sizeof first, "c.X%03d", (f - 31) * 5 + 1);
        EXPECT_EQ(n.front(), first);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "C35WIDE.VTM"));
}

TEST(V5Model, FailedExportLeavesTheOldFiles)
{
    test::TempDir dir;
    test::WriteFileBytes(dir.path() / "C00OLD.VTM", "old 0");
    test::WriteFileBytes(dir.path() / "C02OLD.VTM", "old 2");
    // File 02 cannot be written while file 00 can, so the export has to give up without having
    // replaced the file it could write.
    std::filesystem::permissions(dir.path() / "C02OLD.VTM", std::filesystem::perms::owner_read);
    SModel m(CAL_PLS1, VAL_CROSS, 2);
    {
        test::ScriptedHooks hooks;
        const SV5 r = RunV5(m, dir, "OLD");
        EXPECT_EQ(r.status, 1);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text, "Can't create Veltrane 5 model");
    }
    // Write permission is given back so that the failures below come from their own causes and not
    // from this file.
    std::filesystem::permissions(dir.path() / "C02OLD.VTM", std::filesystem::perms::owner_all);
    {
        // a load failure part-way, after the plane files were begun
        test::ScriptedHooks hooks;
        // The model now lacks a matrix that is loaded only after some output has been started, so
        // unfinished files have to be cleared away.
        m.model.matrices.erase(44);
        const SV5 r = RunV5(m, dir, "OLD");
        EXPECT_EQ(r.status, -1);
        EXPECT_EQ(r.cbStatus, 101);
    }
    {
        test::ScriptedHooks hooks;
        const SV5 r = [&] {
            CFileSizeLimit limit(3000);
            return RunV5(m, dir, "OLD");
        }();
        EXPECT_NE(r.status, 0);
    }
    EXPECT_EQ(test::ReadFileBytes(dir.path() / "C00OLD.VTM"), "old 0");
    EXPECT_EQ(test::ReadFileBytes(dir.path() / "C02OLD.VTM"), "old 2");
    // Two entries mean that none of the three failed exports left a new or temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST(V5Model, ShortNameCannotLeaveTheFolder)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    SModel m(CAL_PCA, VAL_LEVERAGE, 2);
    // The name becomes part of each file name, so a path separator in it would lead out of the
    // folder. It is refused before anything is written.
    const SV5 r = RunV5(m, dir, "../x");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0);
}

TEST(V5Model, PcaModelHasNoYMatrices)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    SModel m(CAL_PCA, VAL_LEVERAGE, 2);
    const SV5 r = RunV5(m, dir, "P", false);
    ASSERT_EQ(r.status, 0) << r.cbStatus;
    EXPECT_EQ(MatrixNames(dir.File("C00P.VTM")),
              (std::vector<std::string>{"System", "ObjSys", "Outlie", "Vx_Tot", "Vxi", "Vx_Cal", "Vx_Val"}));
    EXPECT_EQ(MatrixNames(dir.File("C02P.VTM")),
              (std::vector<std::string>{"X_raw", "Xwgted", "X_wgt", "X_Cent"}));
    // With residuals switched off the folder ends up with three files and no plane files.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3);
}

} // namespace

namespace {

TEST(V5Model, TestSetMergesAndKeptOutMasking)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    SModel m(CAL_PLS1, VAL_TESTSET, 2); // samples 2 and 5 are test samples
    // The code is changed after the calibration, so sample 3 has stored results that the export
    // must hide.
    m.model.sampleCodes[2] = 0;         // sample 3 kept out in the exported codes
    const SV5 r = RunV5(m, dir, "TS");
    ASSERT_EQ(r.status, 0) << r.cbStatus;
    int32_t rows = 0, cols = 0;
    const std::vector<float> vxi = MatrixValues(dir.File("C00TS.VTM"), "Vxi", rows, cols);
    ASSERT_EQ(rows, 3);
    ASSERT_EQ(cols, 6);
    // Vxi has a row for each component from 0 and a column for each sample, so index 1 + 0 * 3 is
    // component 1 of sample 1. Calibration samples are taken from matrix 19 and test samples from
    // matrix 20, merged in sample order.
    EXPECT_EQ(vxi[static_cast<size_t>(1 + 0 * 3)], m.model.At(19, 1, 1)); // calibration sample
    EXPECT_EQ(vxi[static_cast<size_t>(1 + 1 * 3)], m.model.At(20, 1, 2)); // test sample
    const std::vector<float> ypre = MatrixValues(dir.File("C26TS.VTM"), "Ypre01", rows, cols);
    ASSERT_EQ(rows, 6);
    EXPECT_EQ(ypre[0], m.model.Get(45, 1).at(0, 0));
    EXPECT_EQ(ypre[1], m.model.Get(46, 1).at(1, 0));
    EXPECT_TRUE(ISMISS(ypre[2])); // the kept-out sample
    const std::vector<float> eix = MatrixValues(dir.File("C11TS.VTM"), "Eix_01", rows, cols);
    ASSERT_EQ(rows, 6);
    // Row 3 has to be missing for every variable, while sample 1 keeps its values.
    for (int32_t j = 0; j < cols; ++j)
        EXPECT_TRUE(ISMISS(eix[static_cast<size_t>(2 + j * 6)]));
    EXPECT_FALSE(ISMISS(eix[0]));
    // A test set has no segments, so there are no segment files.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "C31TS.VTM"));
}

TEST(V5Model, StatisticsOfSevenColumnsGetNine)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    SModel m(CAL_PLS1, VAL_CROSS, 2);
    GiveSevenColumns(m, 25);
    const SV5 r = RunV5(m, dir, "SV");
    ASSERT_EQ(r.status, 0) << r.cbStatus;
    int32_t rows = 0, cols = 0;
    const std::vector<float> mv = MatrixValues(dir.File("C56SV.VTM"), "MV_Y01", rows, cols);
    ASSERT_EQ(rows, 2);
    ASSERT_EQ(cols, 9);
    // With two rows, (r, c) counted from 1 is at 2 * (c - 1) + r - 1. Indices 6 and 8 are
    // therefore row 1 of columns 4 and 5, which are left missing once their values have moved to
    // columns 8 and 9.
    EXPECT_TRUE(ISMISS(mv[6]) && ISMISS(mv[8]));
    EXPECT_EQ(mv[14], 7.0f);  // (1, 8): stored (1, 4)
    EXPECT_EQ(mv[17], 10.0f); // (2, 9): stored (2, 5)
    EXPECT_EQ(mv[10], 11.0f); // (1, 6) unchanged
}

} // namespace
