// Model exports and the import of matrices of our own result files: the export record, the text model of a
// PLS1 result against R's pls (tests/reference/impexp_pls1_textmodel.R) and its block layout, the choices the
// export takes, and failures that leave an existing file as it was.

// The calculators' table and run helpers.
#include "../calc/CalcFixture.cpp"

#include "ImpExpSupport.h"

#include "../results/AnalysisFixture.h"

#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "calc/CalibrationCalc.h"
#include "calc/ResMLRCalc.h"
#include "calc/ScatterCalc.h"
#include "engine/CsvExpect.h"
#include "engine/EngineHost.h"
#include "engine/ModelExport.h"
#include "eventlog/ScatterEvents.h"
#include "impexp/AsciiModExport.h"
#include "impexp/ExportModChoice.h"
#include "impexp/ImportContext.h"
#include "impexp/NsasExport.h"
#include "impexp/OwnFileImport.h"
#include "impexp/ResModelExport.h"
#include "impexp/TableImportTarget.h"
#include "impexp/TrackerExport.h"
#include "impexp/V5ModExport.h"
#include "matrix/Matrix.h"
#include "platform/SafeSave.h"
#include "results/ResMCRData.h"
#include "results/ResMSCData.h"
#include "results/ResPxxData.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Keeps the recorded calls that start with the prefix, in the order they were made. `rfind(prefix,
// 0) == 0` tries position 0 and no other, so "snT" finds "snT 1 0 A" but not a call that merely
// contains these letters. Tests compare the results by index, so the order matters.
std::vector<std::string> Calls(const std::vector<std::string>& calls, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (c.rfind(prefix, 0) == 0)
            out.push_back(c);
    return out;
}

test::SCsv Ref(const char* name)
{
    return test::ExpectCsv(VELTRANE_TEST_DATA_DIR, name);
}

// The yarn table: NIR spectra (268 variables) and density.
std::unique_ptr<CRawData> YarnTable()
{
    // MakeTable takes the values variable by variable, so appending the y values after those of
    // the spectra makes density the last column. With 268 spectral columns it becomes variable
    // 269, which the calculators then select as Y.
    const test::SCsv x = Ref("yarn_x.csv"), y = Ref("yarn_y.csv");
    std::vector<float> v = x.v;
    v.insert(v.end(), y.v.begin(), y.v.end());
    return calc_test::MakeTable(x.rows, x.cols + 1, v);
}

// The yarn PLS1 (NIR spectra, density): 3 components, centred, unscaled.
std::unique_ptr<CResData> YarnPls1()
{
    // The class registrations are repeated in each builder, so a test can run alone or in any
    // order.
    RegisterResultClasses();
    RegisterCalibrationResultClasses();
    const test::SCsv x = Ref("yarn_x.csv");
    auto table = YarnTable();
    auto calc = std::make_unique<CResPLS1Calc>();
    calc->Initialize();
    calc->GetModel().SetCalibrationMethod(CM_PLS1);
    calc->GetModel().SetNumPCs(3);
    calc->GetModel().SetCenteringMethod(MC_MEAN);
    calc->GetModel().SetValidationMethod(VAL_METHOD_LEVERAGE);
    // Leaves the calculator's warnings in memory; the result of this builder need not have a file.
    calc->SetWarningsInMemory(true);
    calc_test::SSel s;
    s.sams = CSet(1, x.rows);
    s.xvars = CSet(1, x.cols);
    // The Y set is given as text: 268 X columns make it "269", the density column that YarnTable
    // appended.
    s.yvars = CSet(std::to_string(x.cols + 1));
    // Drive runs the whole calibration. A failed run is recorded as a test failure here, but the
    // result is still returned, so the caller may go on with an incomplete model.
    EXPECT_TRUE(calc_test::Drive(*calc, *table, s));
    return calc;
}

// One calibrated result is built at the first call and shared by the tests that follow, because
// the run is the same for each. A test must leave it unchanged: those that alter matrices or the
// event log call YarnPls1 for a result of their own.
std::unique_ptr<CResData>& Yarn()
{
    static std::unique_ptr<CResData> res;
    if (!res) {
        // These hooks cover the calibration run and end with this block; the stored result
        // outlives them.
        test::ScriptedHooks hooks;
        res = YarnPls1();
    }
    return res;
}

// The text model split at line feeds.
std::vector<std::string> Lines(const std::string& text)
{
    // Carriage returns stay in the lines, as only the line feed is cut off. An exact match such as
    // "XVARS=268" therefore also shows that the newer text form ends its lines with a bare line
    // feed.
    std::vector<std::string> out;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

// The values of block `name`: rows of values (tab-separated, continued over the lines of a row).
struct SParsed {
    // Zero rows mean that the block was not found, which is how the tests check that a matrix is
    // absent. The raw lines are kept beside the cells to check the line layout.
    int32_t rows = 0, cols = 0;
    std::vector<std::vector<std::string>> cells;
    std::vector<std::string> rawLines;
};

// Finds a block by its header line, then reads rows of values until each has the announced number
// of columns. A row may run over several lines: 268 values at five a line take 54 lines, the last
// one with three values. The next row starts on a new line.
SParsed Block(const std::string& text, const std::string& name)
{
    SParsed p;
    // The header pads the name with spaces to 16 characters. The padding keeps "B" from matching
    // "B0" and "MSCMean" from matching "MSCMeanVar"; the line feed in front ties the match to the
    // start of a line. A name longer than 16 characters cannot be looked up.
    const std::string key = "\n%" + name + std::string(16 - name.size(), ' ');
    const size_t at = text.find(key);
    // An absent block is no error here: the caller gets zero rows and no cells.
    if (at == std::string::npos)
        return p;
    size_t pos = at + key.size();
    const size_t eol = text.find('\n', pos);
    const std::string dims = text.substr(pos, eol - pos);
    // The dimensions follow the padded name as rows, tab, columns: "3\t268" gives 3 and 268.
    const size_t tab = dims.find('\t');
    p.rows = std::stoi(dims.substr(0, tab));
    p.cols = std::stoi(dims.substr(tab + 1));
    pos = eol + 1;
    for (int32_t r = 0; r < p.rows; ++r) {
        std::vector<std::string> row;
        while (int32_t(row.size()) < p.cols) {
            const size_t e = text.find('\n', pos);
            const std::string line = text.substr(pos, e == std::string::npos ? std::string::npos : e - pos);
            p.rawLines.push_back(line);
            size_t q = 0;
            // Each value is closed by a tab, the last on a line included, and the loop counts on
            // this: after the final tab, q equals the line's length and the line is done. Cells
            // keep their leading spaces, so that alignment can be checked.
            while (q < line.size()) {
                const size_t t = line.find('\t', q);
                row.push_back(line.substr(q, t - q));
                q = t + 1;
            }
            pos = e + 1;
        }
        p.cells.push_back(row);
    }
    return p;
}

// The spaces must be skipped first, as from_chars does not accept leading blanks. Text that is no
// number, such as the "m" of a missing value, leaves d at 0, so callers must leave such cells out
// of sums themselves. The conversion does not depend on the locale.
double Value(const std::string& s)
{
    const size_t b = s.find_first_not_of(' ');
    double d = 0;
    std::from_chars(s.data() + b, s.data() + s.size(), d);
    return d;
}

// Runs the newer text export with ready answers in place of the dialog and returns the bytes of
// the file, or an empty string if none was written. Success is expected in any case; pResult
// merely hands the code on as well.
std::string Export(CResData& res, int32_t size, int32_t pcs, test::TempDir& dir,
                   const char* file = "yarn.AMO", int* pResult = nullptr)
{
    CDirectAsciiModChooser chooser;
    chooser.m_Choice.sFileName = dir.File(file);
    chooser.m_Choice.nExportSize = size;
    chooser.m_Choice.nPCs = pcs;
    const int r = ExportASCIIMOD(&res, chooser);
    if (pResult)
        *pResult = r;
    EXPECT_EQ(r, 1);
    return std::filesystem::exists(dir.File(file)) ? test::ReadFileBytes(dir.File(file)) : std::string();
}

// Follows the record through open, refused second open, close and open again. Model 1 is the
// caller's own object and not a copy, so the pointer comparison is exact and the record must not
// delete it.
TEST(ModelExportRecord, ModelOneIsTheExportedResultItself)
{
    test::ScriptedHooks hooks;
    auto& res = Yarn();
    ASSERT_NE(res, nullptr);
    {
        CResModelExportData rec(res.get());
        rec.Initialize();
        rec.OpenModel(1);
        EXPECT_EQ(rec.GetCurrentModel(), res.get());
        EXPECT_EQ(rec.GetCurrentModelNo(), 1);
        // A model that is open has to be closed before the next OpenModel, even for the same
        // number. The refusal comes as an exception and leaves its place in the internal error
        // text.
        EXPECT_THROW(rec.OpenModel(1), CInternErrException);
        EXPECT_NE(hooks.LastInternalError().find("CResModelExportData::OpenModel-1"), std::string::npos);
        rec.CloseModel();
        EXPECT_EQ(rec.GetCurrentModel(), nullptr);
        rec.OpenModel(1); // left open: the record's end leaves the result alone
    }
    // The record has ended by now with the model still open; reading the result shows that it was
    // not taken along.
    EXPECT_EQ(res->GetFileTypeCode(), FTC_RES_PLS1);
    EXPECT_NE(res->FindResultMatrix(39), nullptr);
}

// Checks the header lines first, then the numbers of three blocks against the reference files, and
// last the layout of the lines. The tolerances are relative because the values are written with
// eight significant digits from single-precision results.
TEST(AsciiModExport, Pls1TextModelAgreesWithR)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const std::string text = Export(*Yarn(), kAsciiModFull, 3, dir);
    // The checks below index into the lines and would read past the end of an empty text, so the
    // test stops here if nothing was written.
    ASSERT_FALSE(text.empty()) << hooks.LastInternalError();
    const std::vector<std::string> l = Lines(text);
    EXPECT_EQ(l[0], "TYPE=FULL");
    EXPECT_EQ(l[5], "METHOD=PLS1");
    EXPECT_NE(std::find(l.begin(), l.end(), "XVARS=268"), l.end());
    EXPECT_NE(std::find(l.begin(), l.end(), "COMPONENTS=3"), l.end());
    EXPECT_NE(std::find(l.begin(), l.end(), "SELECTEDXVARS=\"1-268\""), l.end());
    EXPECT_NE(std::find(l.begin(), l.end(), "MATRICES=26"), l.end());
    EXPECT_NE(text.find("\n%B               3\t268\n"), std::string::npos);

    const test::SCsv b = Ref("yarn_b.csv"), b0 = Ref("yarn_b0.csv"), t = Ref("yarn_t.csv");
    // Rows are components in these blocks: B has 3 rows of 268 variables, and the scores in "Tai"
    // have 3 rows of 28 samples. The reference scores lie the other way round, which is why they
    // are read as t.at(i, k) and the cells as [k][i].
    const SParsed B = Block(text, "B"), B0 = Block(text, "B0"), T = Block(text, "Tai");
    ASSERT_EQ(B.rows, 3);
    ASSERT_EQ(B.cols, 268);
    ASSERT_EQ(B0.rows, 3);
    ASSERT_EQ(T.rows, 3);
    ASSERT_EQ(T.cols, 28);
    for (int32_t k = 0; k < 3; ++k) {
        // The tolerance of a row follows its largest coefficient. A limit relative to each single
        // value would be too strict for coefficients close to zero.
        double scale = 0;
        for (int32_t j = 0; j < 268; ++j)
            scale = std::max(scale, std::fabs(double(b.at(k, j))));
        for (int32_t j = 0; j < 268; ++j)
            EXPECT_NEAR(Value(B.cells[size_t(k)][size_t(j)]), b.at(k, j), 1e-4 * scale) << k << " " << j;
        EXPECT_NEAR(Value(B0.cells[size_t(k)][0]), b0.at(k, 0), 1e-4 * std::fabs(b0.at(k, 0))) << k;
        // The sign of a PLS component is arbitrary, so two programs may give mirrored scores. The
        // first sample decides whether the component is flipped before comparing. The regression
        // coefficients need no such step, because the signs cancel out in them.
        const double sign = (Value(T.cells[size_t(k)][0]) < 0) == (t.at(0, k) < 0) ? 1.0 : -1.0;
        double tScale = 0;
        for (int32_t i = 0; i < 28; ++i)
            tScale = std::max(tScale, std::fabs(double(t.at(i, k))));
        for (int32_t i = 0; i < 28; ++i)
            EXPECT_NEAR(sign * Value(T.cells[size_t(k)][size_t(i)]), t.at(i, k), 1e-4 * tScale)
                << k << " " << i;
    }
    // Five values a line: the sixth starts a new one; each value "%0.7E" and a tab.
    ASSERT_GE(B.rawLines.size(), 2u);
    EXPECT_EQ(std::count(B.rawLines[0].begin(), B.rawLines[0].end(), '\t'), 5);
    // With seven decimals a positive number has nine characters before the exponent, as in
    // "1.2345678E", so the E stands at index 9. This also shows that the value is written without
    // leading spaces; a minus sign would move it to 10.
    EXPECT_EQ(B.rawLines[0].find('E'), 9u);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

// The FULL text model (3 components) of the yarn PLS1 whose log holds a new scatter-correction
// model of type T in `modelPath`, merged as the export's companion model.
template <class T>
std::string ExportWithScatterModel(const std::string& modelPath, const std::string& path,
                                   const test::ScriptedHooks& hooks)
{
    // A result of its own, as the event added below would otherwise stay in the log of the shared
    // one.
    auto res = YarnPls1();
    // The export learns of the scatter model through this log entry, whose path tells it which
    // model file to open. The path need not exist, which lets a test play the case of a lost file.
    res->GetEventLog().AddEvent(std::make_unique<T>(CUser("Anna Berg", "AB", "", 0), 1709820300, CSet(1, 268),
                                                    CSet(1, 28), modelPath, 1,
                                                    CScatterTransEvent::TASK_NEW_MODEL, CSet(), CSet(), ""));
    CDirectAsciiModChooser chooser;
    chooser.m_Choice.sFileName = path;
    chooser.m_Choice.nExportSize = kAsciiModFull;
    chooser.m_Choice.nPCs = 3;
    // Asks for the companion model; the rest of the choice is the same as in a plain full export.
    chooser.m_Choice.nMSCModel = 1;
    EXPECT_EQ(ExportASCIIMOD(res.get(), chooser), 1)
        << hooks.LastInternalError() << (hooks.boxes.empty() ? "" : hooks.boxes.back().text);
    return std::filesystem::exists(path) ? test::ReadFileBytes(path) : std::string();
}

// The MSC model a PLS1 result was pre-treated with goes along: its grand mean and mean spectrum
// (the column means of the spectra); a model file that is gone leaves them out and says so.
TEST(AsciiModExport, TheScatterModelGoesAlong)
{
    // The scatter correction is calculated on the yarn spectra and saved, then its file is named
    // in the log of a PLS1 result. The expected mean values are worked out again from the
    // reference spectra and not read from the model.
    test::ScriptedHooks hooks;
    test::TempDir dir;
    RegisterScatterResultClasses();
    RegisterScatterCalcStrings();
    auto table = YarnTable();
    CResMSCCalc msc;
    msc.SetModelType(MSC_FULL_MODEL);
    msc.Initialize();
    ASSERT_TRUE(analysis_test::Analyse(msc, *table, CSet(1, 28), CSet(1, 268)));
    const std::string modelPath = dir.File("yarn.50D");
    // The export reads the scatter model from disk, so it has to be saved before the event can
    // point to it.
    msc.SaveToFile(modelPath);

    const test::SCsv x = Ref("yarn_x.csv");
    // The order of the two rounds matters: the hooks collect boxes over both, and the round with
    // the model file present expects none. The lost file must therefore come second.
    for (const bool bGone : {false, true}) {
        const std::string text = ExportWithScatterModel<CDataTransMSCEvent>(
            bGone ? dir.File("gone.50D") : modelPath, dir.File("msc.AMO"), hooks);
        ASSERT_FALSE(text.empty());
        const std::vector<std::string> l = Lines(text);
        if (bGone) {
            // The PLS1 model is still exported in full with its own 26 matrices; the lost
            // companion costs a message and not the export.
            EXPECT_NE(std::find(l.begin(), l.end(), "MATRICES=26"), l.end());
            EXPECT_EQ(Block(text, "MSCMean").rows, 0);
            ASSERT_FALSE(hooks.boxes.empty());
            EXPECT_EQ(hooks.boxes.back().text,
                      "Not able to merge MSC-model into " + dir.File("msc.AMO") + " file");
            continue;
        }
        // The 26 matrices of the plain model plus "MSCMean" and "MSCMeanVar" make 28.
        EXPECT_NE(std::find(l.begin(), l.end(), "MATRICES=28"), l.end());
        EXPECT_NE(std::find(l.begin(), l.end(), "\"MSCMeanVar\""), l.end());
        const SParsed mean = Block(text, "MSCMean"), spectrum = Block(text, "MSCMeanVar");
        ASSERT_EQ(mean.rows, 1);
        ASSERT_EQ(spectrum.rows, 1);
        ASSERT_EQ(spectrum.cols, 268);
        double grand = 0;
        for (int32_t j = 0; j < 268; ++j) {
            double m = 0;
            for (int32_t i = 0; i < 28; ++i)
                m += x.at(i, j);
            m /= 28;
            grand += m;
            // The small absolute part keeps the limit usable for a channel whose mean is near
            // zero, where the relative part would vanish.
            EXPECT_NEAR(Value(spectrum.cells[0][size_t(j)]), m, 1e-5 * std::fabs(m) + 1e-6) << j;
        }
        // The grand mean is the mean of the 268 channel means. As each channel has 28 values, this
        // equals the mean over all cells.
        EXPECT_NEAR(Value(mean.cells[0][0]), grand / 268, 1e-5);
        EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
    }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

// An EMSC model brings its reference, good and bad spectra and channel weights (one block each)
// and its options line.
TEST(AsciiModExport, TheExtendedScatterModelBringsItsFourSpectra)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    RegisterScatterResultClasses();
    RegisterScatterCalcStrings();
    const test::SCsv x = Ref("yarn_x.csv");
    auto table = YarnTable();
    CResEMSCCalc emsc;
    emsc.SetModelType(MSC_FULL_MODEL);
    emsc.Initialize();
    // Builds an array of one row and 268 channels from a function of the zero-based channel
    // number, and marks it valid before it is handed on.
    auto spectrum = [&](auto f) {
        CFloatArray a(1, 268);
        for (int32_t j = 0; j < 268; ++j)
            a(0, j) = float(f(j));
        a.SetValid(true);
        return a;
    };
    // The reference is the first sample's own spectrum, so it has the shape of the data to be
    // corrected.
    emsc.SetRefSpectrum(spectrum([&](int32_t j) { return x.at(0, j); }));
    // The good and the bad spectrum are bell curves around channels 80 and 200 and hardly overlap:
    // at channel 140 they are down to exp(-16) and exp(-9). This keeps the two effects apart in
    // the fit.
    emsc.SetGoodSpectra(spectrum([](int32_t j) { return std::exp(-std::pow((j - 80) / 15.0, 2)); }));
    emsc.SetBadSpectra(spectrum([](int32_t j) { return std::exp(-std::pow((j - 200) / 20.0, 2)); }));
    CFloatArray weights(1, 268);
    // The first ten channels get half weight, so the two ends of the exported row differ. The
    // checks on cells 0 and 267 would notice a reversed or constant row.
    for (int32_t j = 0; j < 268; ++j)
        weights(0, j) = j < 10 ? 0.5f : 1.0f;
    weights.SetValid(true);
    emsc.SetChannelWeights(weights);
    ASSERT_TRUE(analysis_test::Analyse(emsc, *table, CSet(1, 28), CSet(1, 268)))
        << (hooks.boxes.empty() ? "" : hooks.boxes.back().text);
    // Makes sure that the calculator holds these matrices before the model is saved, so that a
    // block missing from the text later points to the export and not to the calculation.
    for (int32_t id : {153, 154, 155, 156})
        ASSERT_NE(emsc.FindResultMatrix(id), nullptr) << id;
    const std::string modelPath = dir.File("yarn.51D");
    emsc.SaveToFile(modelPath);

    const std::string text =
        ExportWithScatterModel<CDataTransEMSCEvent>(modelPath, dir.File("emsc.AMO"), hooks);
    ASSERT_FALSE(text.empty());
    const std::vector<std::string> l = Lines(text);
    // Four blocks come on top of the plain model's 26, which gives 30.
    EXPECT_NE(std::find(l.begin(), l.end(), "MATRICES=30"), l.end());
    EXPECT_NE(text.find("\nMODOFFSET="), std::string::npos);
    for (const char* name : {"EMSCREFSam", "EMSCGoodSam", "EMSCBadSam", "EMSCChanWeiSam"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(std::find(l.begin(), l.end(), "\"" + std::string(name) + "\""), l.end());
        const SParsed b = Block(text, name);
        ASSERT_EQ(b.rows, 1);
        EXPECT_EQ(b.cols, 268);
    }
    const SParsed w = Block(text, "EMSCChanWeiSam");
    ASSERT_EQ(w.cells.size(), 1u);
    EXPECT_NEAR(Value(w.cells[0][0]), 0.5, 1e-6);
    EXPECT_NEAR(Value(w.cells[0][267]), 1.0, 1e-6);
    // The two kinds of scatter model bring different blocks: the mean of a plain MSC model must
    // not turn up here.
    EXPECT_EQ(Block(text, "MSCMean").rows, 0);
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
}

TEST(AsciiModExport, MiniHoldsTheCoefficientsOnly)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    // Two components are asked of a model with three, so the row count of B below also proves that
    // the choice cuts the model.
    const std::string text = Export(*Yarn(), kAsciiModMini, 2, dir);
    const std::vector<std::string> l = Lines(text);
    EXPECT_EQ(l[0], "TYPE=MINI");
    const auto m = std::find(l.begin(), l.end(), "MATRICES=2");
    ASSERT_NE(m, l.end());
    // The quoted matrix names follow the count line directly, one a line. The section "%YvarNames"
    // right after the second name shows that the list ends there.
    EXPECT_EQ(*(m + 1), "\"B\"");
    EXPECT_EQ(*(m + 2), "\"B0\"");
    EXPECT_EQ(*(m + 3), "%YvarNames");
    EXPECT_EQ(Block(text, "B").rows, 2);
    EXPECT_EQ(Block(text, "xCent").rows, 0);
}

TEST(AsciiModExport, AMissingValueIsAnMRightAlignedInFourteen)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    // The calibration data is changed below, so this test calibrates its own result and leaves the
    // shared one alone.
    auto res = YarnPls1();
    ASSERT_NE(res, nullptr);
    // A calibration value the result holds as missing shows as "m" in xCal.
    CMatrix* x = res->FindResultMatrix(1);
    ASSERT_NE(x, nullptr);
    x->SetDataStorage(MDS_MEMORY);
    // SetValue takes column, row and plane in this order, counted from the matrix's own start
    // indices. Start column + 2 and start row + 1 are the third variable of the second sample,
    // which is cell [1][2] in the parsed block.
    x->SetValue(fMissing, x->GetStartCol() + 2, x->GetStartRow() + 1, x->GetStartPln());
    const std::string text = Export(*res, kAsciiModFull, 1, dir);
    const SParsed xc = Block(text, "xCal");
    ASSERT_EQ(xc.rows, 28);
    // Thirteen spaces and the "m" fill a field of 14. The comparison works because Block does not
    // trim its cells.
    EXPECT_EQ(xc.cells[1][2], std::string(13, ' ') + "m");
    EXPECT_NE(xc.cells[1][3].find('E'), std::string::npos);
    // Its mean skips it.
    const SParsed xm = Block(text, "xCalMean");
    double s = 0;
    // Sample index 1 has to be left out by hand, as Value would read its "m" as 0. The divisor is
    // 27 and not 28; a mean over 28 would be too small by a factor of 27/28.
    for (int32_t i = 0; i < 28; ++i)
        if (i != 1)
            s += Value(xc.cells[size_t(i)][2]);
    EXPECT_NEAR(Value(xm.cells[0][2]), s / 27, 1e-5 * std::fabs(s / 27));
}

// Looks first at what the dialog is offered, then at choices that must be turned down. Each
// refusal shows its message, answers 2 and leaves no file behind.
TEST(AsciiModExport, ChoicesAreCheckedBeforeAnythingIsWritten)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    CResData& res = *Yarn();
    const SAsciiModOffer o = MakeAsciiModOffer(res);
    EXPECT_TRUE(o.bFull);
    EXPECT_TRUE(o.bMini);
    EXPECT_TRUE(o.bOfferOldForm);
    ASSERT_EQ(o.yVars.size(), 1u);
    // The Y variable is known by its column in the table, the 269th, behind the 268 spectral ones.
    EXPECT_EQ(o.yVars[0].first, "V269");
    EXPECT_EQ(o.nMaxPCs, 3);
    struct Case {
        const char* file;
        int32_t pcs;
        const char* message;
    };
    for (const Case& c : {Case{"abc", 2, "Give Proper name for file"},
                          Case{"y.AMO", 4, "Please enter a PC no. between 1 and 3"},
                          Case{"y.AMO", 0, "Please enter a PC no. between 1 and 3"}}) {
        CDirectAsciiModChooser chooser;
        chooser.m_Choice.sFileName = dir.File(c.file);
        // The row listed with 0 is passed on as -1, so a negative count is what gets refused
        // there.
        chooser.m_Choice.nPCs = c.pcs == 0 ? -1 : c.pcs;
        // The exporters tell their outcomes apart by code: 1 for a finished run, 2 for a refused
        // choice or a cancelled dialog, and 3001 for an error during the export, as in the test of
        // the failing matrix.
        EXPECT_EQ(ExportASCIIMOD(&res, chooser), 2) << c.file;
        ASSERT_FALSE(hooks.boxes.empty());
        EXPECT_EQ(hooks.boxes.back().text, c.message);
        EXPECT_FALSE(std::filesystem::exists(dir.File(c.file)));
    }
    CDirectAsciiModChooser cancel;
    cancel.m_bAnswer = false;
    EXPECT_EQ(ExportASCIIMOD(&res, cancel), 2);
    EXPECT_TRUE(std::filesystem::exists(dir.path()));
}

TEST(AsciiModExport, AFailingMatrixLeavesTheOldFileAndIsReported)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto res = YarnPls1();
    const std::string path = dir.File("old.AMO");
    // The target exists beforehand with known bytes, so a comparison shows whether a failed export
    // touched it.
    test::WriteFileBytes(path, "old contents");
    // The result lost its RMSEC matrix: the reading fails half-way.
    auto& list = res->GetMatrixList();
    // The list belongs to the result itself, so the erasing really takes the matrix away. This
    // needs a result of its own and not the shared one.
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& m) { return m->GetMatrixId() == 47; }),
               list.end());
    CDirectAsciiModChooser chooser;
    chooser.m_Choice.sFileName = path;
    chooser.m_Choice.nPCs = 3;
    // The choice was acceptable, so the answer is the error code 3001 and not the 2 of a refusal.
    EXPECT_EQ(ExportASCIIMOD(res.get(), chooser), 3001);
    EXPECT_EQ(test::ReadFileBytes(path), "old contents");
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_NE(hooks.boxes.back().text.find("Unable to export model"), std::string::npos);
    // The engine's older form fails the same way and keeps the file too.
    chooser.m_Choice.bOldForm = true;
    EXPECT_EQ(ExportASCIIMOD(res.get(), chooser), 3001);
    EXPECT_EQ(test::ReadFileBytes(path), "old contents");
}

// The flag bOldForm leads to another writer, whose text can be told by two things: its lines end
// in carriage return and line feed, and it has no "XTOTVARS=" line. The matrix count is 26 in both
// forms.
TEST(AsciiModExport, OlderFormGoesToTheEngineWriter)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    CDirectAsciiModChooser chooser;
    chooser.m_Choice.sFileName = dir.File("old.AMO");
    chooser.m_Choice.nPCs = 2;
    chooser.m_Choice.bOldForm = true;
    ASSERT_EQ(ExportASCIIMOD(Yarn().get(), chooser), 1);
    const std::string text = test::ReadFileBytes(dir.File("old.AMO"));
    EXPECT_NE(text.find("MATRICES=26\r\n"), std::string::npos);
    EXPECT_NE(text.find("COMPONENTS=2\r\n"), std::string::npos);
    EXPECT_EQ(text.find("XTOTVARS="), std::string::npos);
}

// A small PLS1 (8 samples, X variable 2 kept out); sample 1 has a long name, sample 2 is "A".
std::unique_ptr<CResData> SmallPls1()
{
    // Each row of the value list is one variable over the eight samples. Variable 2 is selected as
    // X but then kept out, so the model works on V1, V3 and V4 with V5 as Y. Tests rely on this
    // gap to see whether names follow the variables or just their positions.
    RegisterResultClasses();
    RegisterCalibrationResultClasses();
    const std::vector<float> v = {
        1.0f, 2.0f, 3.0f, 4.0f, 5.0f,  6.0f,  7.0f,  8.5f,  // x1
        2.0f, 1.5f, 3.5f, 3.0f, 6.0f,  5.5f,  8.0f,  7.0f,  // x2
        0.5f, 0.1f, 0.9f, 0.3f, 0.8f,  0.2f,  0.7f,  0.4f,  // x3
        9.0f, 7.0f, 8.0f, 6.5f, 5.0f,  4.0f,  3.5f,  1.0f,  // x4
        3.1f, 4.9f, 7.2f, 8.8f, 11.1f, 12.9f, 15.2f, 17.0f, // y
    };
    // The first name has 27 characters, longer than both the 16 of the export's arguments and the
    // 8 that remain in the model files. The second is a single letter and shows how short names
    // are filled up.
    auto table = calc_test::MakeTable(8, 5, v, {"A sample name of 27 chars..", "A"});
    auto calc = std::make_unique<CResPLS1Calc>();
    calc->Initialize();
    calc->GetModel().SetCalibrationMethod(CM_PLS1);
    calc->GetModel().SetNumPCs(2);
    calc->GetModel().SetCenteringMethod(MC_MEAN);
    calc->GetModel().SetValidationMethod(VAL_METHOD_LEVERAGE);
    calc->SetWarningsInMemory(true);
    calc_test::SSel s;
    s.sams = CSet("1-8");
    s.xvars = CSet("1-4");
    s.yvars = CSet("5");
    s.keptX = CSet("2");
    EXPECT_TRUE(calc_test::Drive(*calc, *table, s));
    return calc;
}

// Tests the argument record without writing files. Names are fixed slots of 16 bytes laid end to
// end, so name number i starts at byte 16 * i.
TEST(V5ModExport, ArgumentsCutNamesAndNotes)
{
    test::ScriptedHooks hooks;
    auto res = SmallPls1();
    res->GetNotes().clear();
    // The 30 lines have 10 * 11 + 20 * 12 = 350 characters together, well beyond the 255 that the
    // notes may take. They are joined without a separator.
    for (int i = 0; i < 30; ++i)
        res->GetNotes().push_back("note line " + std::to_string(i));
    const SV5ModArgs a = MakeV5ModArgs(*res);
    EXPECT_EQ(a.sNotes.size(), 255u);
    EXPECT_EQ(a.sNotes.rfind("note line 0note line 1", 0), 0u);
    // The cut applies to the exported text; the result keeps its 30 note lines.
    EXPECT_EQ(res->GetNotes().size(), 30u);
    ASSERT_EQ(a.samNames.size(), 8u * 16u);
    EXPECT_EQ(std::string(a.samNames.data(), 16), "A sample name of");
    // A short name is filled up with zero bytes. A name of 16 characters or more fills its slot
    // completely and has no terminator, so the slots must be read by length.
    EXPECT_EQ(std::string(a.samNames.data() + 16, 16), std::string("A") + std::string(15, '\0'));
    ASSERT_EQ(a.xNames.size(), 3u * 16u); // the kept-out variable is left out
    // The second slot starts at byte 16. It holds V3, because the kept-out V2 takes no slot of its
    // own.
    EXPECT_EQ(std::string(a.xNames.data() + 16, 2), "V3");
    EXPECT_EQ(a.yNames.size(), 16u);
}

// Exports the model, then reads it back through the import to check the names, and at last tries
// the two ways that must not write a model: a cancelled dialog and no result at all.
TEST(V5ModExport, WritesTheModelFamilyOrNothing)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto res = SmallPls1();
    CDirectV5ModChooser chooser;
    chooser.m_Choice.sFolder = dir.path().string();
    chooser.m_Choice.sModelName = "SMALL";
    chooser.m_Choice.bIncludeResiduals = true;
    ASSERT_EQ(ExportV5Mod(res.get(), chooser), 1) << (hooks.boxes.empty() ? "" : hooks.boxes.back().text);
    EXPECT_TRUE(chooser.m_Offer.bResiduals);
    EXPECT_TRUE(std::filesystem::exists(dir.File("C00SMALL.VTM")));
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes.back().text;
    // The family reads back through the version-5 model import, with our names.
    // One matrix over the 8 samples.
    class CFirstOverSamples : public CMatrixChooser {
    public:
        bool ChooseMatrices(const SMatrixDlgSetup&, std::vector<CMatrixItem>& items,
                            SMatrixChoice& choice) override
        {
            // Takes the first matrix with eight rows and at least three columns. Each item is
            // assigned, so a selection made beforehand is cleared, and the found flag stops a
            // second match from being taken as well.
            for (auto& it : items) {
                it.bSelected = !found && it.nHeight == 8 && it.nWidth >= 3;
                if (it.bSelected) {
                    found = true;
                    // One plane is enough for the name checks.
                    it.planes = {it.nFirstPlane};
                }
            }
            choice.bAsColumns = true;
            choice.bInsertNames = true;
            return found;
        }
        bool found = false;
    } pick;
    auto imp = NewV5Handler(12);
    // The handler gets the address of the local chooser. The chooser is declared before the
    // handler and so lives longer than it.
    static_cast<CMatrixFileHandler&>(*imp).SetMatrixChooser(&pick);
    ie_test::CRecordingTarget t;
    ASSERT_EQ(imp->DoImportFile(dir.File("C00SMALL.VTM"), &t), IMPEXP_OK)
        << (hooks.boxes.empty() ? "" : hooks.boxes.back().text);
    const auto texts = Calls(t.calls, "snT");
    // The model files keep the first 8 characters of a name.
    ASSERT_GE(texts.size(), 2u);
    // Rows are counted from 0. The 27 characters of the first name come back as "A sample", which
    // is its first eight.
    EXPECT_EQ(texts[0], "snT 0 0 A sample");
    EXPECT_EQ(texts[1], "snT 1 0 A");
    const auto vars = Calls(t.calls, "vnT");
    EXPECT_NE(
        std::find_if(vars.begin(), vars.end(), [](const std::string& c) { return c.find(" V3") != c.npos; }),
        vars.end());
    EXPECT_EQ(
        std::find_if(vars.begin(), vars.end(), [](const std::string& c) { return c.find(" V2") != c.npos; }),
        vars.end()); // the kept-out variable is not in the model
    // Cancel writes nothing.
    test::TempDir other;
    CDirectV5ModChooser cancel;
    cancel.m_Choice.sFolder = other.path().string();
    cancel.m_Choice.sModelName = "NONE";
    cancel.m_bAnswer = false;
    // The cancelled export gets an empty folder of its own, so that any file at all would be
    // noticed.
    EXPECT_EQ(ExportV5Mod(res.get(), cancel), 2);
    EXPECT_TRUE(std::filesystem::is_empty(other.path()));
    // An MLR result or none is refused.
    hooks.SetContinueOnInternalError(true);
    // Without a result there is nothing to export: the call reports an internal error and answers
    // 3001, not the 2 of a cancelled dialog.
    EXPECT_EQ(ExportV5Mod(nullptr, chooser), 3001);
    EXPECT_NE(hooks.LastInternalError().find("ExportV5Mod-1"), std::string::npos);
}

// A PLS1 of spectra: 100 X variables named 1100, 1102 ... 1298, 12 samples, 2 components.
std::unique_ptr<CResData> SpectraPls1(const std::string& sFirstName = "1100")
{
    // The X names must be whole wavelengths for the NSAS export, and they rise in steps of 2:
    // column index 99 is named 1100 + 2 * 99 = 1298. A caller can replace the first name to make
    // the name check fail.
    RegisterResultClasses();
    RegisterCalibrationResultClasses();
    const int n = 12, m = 100;
    std::vector<float> v;
    // The variable runs in the outer loop because the table is filled variable by variable. The
    // cosine term changes with j % 7, which adds variation besides the smooth sine.
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < n; ++i)
            v.push_back(float(std::sin(0.3 * (i + 1) + 0.05 * j) +
                              0.5 * std::cos(0.7 * (i + 1) * (j % 7 + 1) / 7.0)));
    for (int i = 0; i < n; ++i)
        v.push_back(float(2.0 * std::sin(0.3 * (i + 1)) + 0.5 * i));
    auto table = calc_test::MakeTable(n, m + 1, v);
    CMatrix* mat = table->GetRawDataMatrix();
    // The names must be set before the calibration below, since the result takes them from the
    // table.
    for (int j = 0; j < m; ++j)
        mat->GetColNames()[size_t(j)]->SetName(j == 0 ? sFirstName : std::to_string(1100 + 2 * j));
    mat->GetColNames()[size_t(m)]->SetName("Fat");
    auto calc = std::make_unique<CResPLS1Calc>();
    calc->Initialize();
    calc->GetModel().SetCalibrationMethod(CM_PLS1);
    calc->GetModel().SetNumPCs(2);
    calc->GetModel().SetCenteringMethod(MC_MEAN);
    calc->GetModel().SetValidationMethod(VAL_METHOD_LEVERAGE);
    calc->SetWarningsInMemory(true);
    calc_test::SSel s;
    s.sams = CSet(1, n);
    s.xvars = CSet(1, m);
    s.yvars = CSet(std::to_string(m + 1));
    EXPECT_TRUE(calc_test::Drive(*calc, *table, s));
    return calc;
}

// Copies two bytes out of the file image, which works at any offset without alignment trouble. The
// bytes are taken in the machine's own order, and offset + 2 must not exceed the size of the
// string.
int16_t Word(const std::string& b, size_t off)
{
    int16_t w = 0;
    std::memcpy(&w, b.data() + off, 2);
    return w;
}

// The counterpart of Word for four-byte values; offset + 4 must lie within the string.
float Float(const std::string& b, size_t off)
{
    float f = 0;
    std::memcpy(&f, b.data() + off, 4);
    return f;
}

// Runs the same replacement twice: once stopped while files are put in place, which must leave the
// old family as it was, and once to the end, which must also remove old members that the new model
// does not have.
TEST(V5ModExport, ReplacingAFamilyKeepsTheOldOneUntilTheNewIsWritten)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto res = SmallPls1();
    const auto write = [&](const std::string& path, const std::string& text) { std::ofstream(path) << text; };
    // An old family with a member the new one does not write, and a stranger.
    write(dir.File("C00SMALL.VTM"), "old");
    write(dir.File("C99SMALL.VTM"), "old");
    write(dir.File("C00OTHER.VTM"), "other");
    CDirectV5ModChooser chooser;
    chooser.m_Choice.sFolder = dir.path().string();
    chooser.m_Choice.sModelName = "SMALL";
    chooser.m_Choice.bReplaceFamily = true;
    // A write that fails at the first file put in place loses nothing of the old family.
    size_t nRenames = 0;
    // The callback answers true at its first call and false afterwards, so the save stops at the
    // first file. The counter also proves that the stop point was reached at all.
    plat::SetSaveStopPoint([&](size_t) { return nRenames++ == 0; });
    // Takes the callback away even if an assertion leaves the test early. The callback refers to
    // the local counter and must not outlive it; this guard is declared after the counter and so
    // is destroyed before it.
    struct SClear {
        ~SClear() { plat::SetSaveStopPoint({}); }
    } clear;
    // The answer is 1 in the stopped run as in the complete one, so the message box is what tells
    // them apart.
    EXPECT_EQ(ExportV5Mod(res.get(), chooser), 1);
    // Removed here already, because the second export has to run through. The guard clears it once
    // more at the end, which changes nothing.
    plat::SetSaveStopPoint({});
    EXPECT_GE(nRenames, 1u);
    EXPECT_FALSE(hooks.boxes.empty());
    EXPECT_EQ(test::ReadFileBytes(dir.File("C00SMALL.VTM")), "old");
    EXPECT_EQ(test::ReadFileBytes(dir.File("C99SMALL.VTM")), "old");
    EXPECT_EQ(test::ReadFileBytes(dir.File("C00OTHER.VTM")), "other");
    // Boxes add up over the test; the one from the stopped run would spoil the check that the
    // second run shows none.
    hooks.boxes.clear();
    ASSERT_EQ(ExportV5Mod(res.get(), chooser), 1);
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes.back().text;
    const std::vector<std::string> members = V5FamilyMembers(dir.path().string(), "SMALL");
    EXPECT_FALSE(members.empty());
    // The old file had the three bytes "old", so a larger size shows that the new model took its
    // place.
    EXPECT_GT(std::filesystem::file_size(dir.File("C00SMALL.VTM")), 3u);
    // This old member has no successor in the new model and has to go, while the file of the other
    // family, which differs in the model name, stays.
    EXPECT_FALSE(std::filesystem::exists(dir.File("C99SMALL.VTM")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("C00OTHER.VTM")));
}

// Reads the file as bytes at fixed offsets. It has three parts of 512 bytes: a header, 128
// four-byte constants and 128 entries of four bytes for the wavelengths, 1536 bytes together.
TEST(NsasExport, CalibrationFileOfTheChosenComponents)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto res = SpectraPls1();
    CDirectNsasChooser chooser;
    chooser.m_sPath = dir.File("fat.CA");
    chooser.m_nPCs = 2;
    chooser.m_sComments = "from the tests";
    ASSERT_EQ(ExportNSAS(res.get(), false, chooser), 1)
        << (hooks.boxes.empty() ? "" : hooks.boxes.back().text);
    EXPECT_EQ(chooser.m_Offer.nMaxPCs, 2);
    EXPECT_EQ(chooser.m_Offer.values.nInstrumentModel, 6500);
    const std::string b = test::ReadFileBytes(dir.File("fat.CA"));
    ASSERT_EQ(b.size(), 1536u);
    EXPECT_EQ(Word(b, 0), 6500);
    // The header holds the number of wavelengths at byte 14, then the first and the last one. The
    // count stands a second time at 394, right behind the ten characters of the Y name that begin
    // at 384.
    EXPECT_EQ(Word(b, 14), 100);
    EXPECT_EQ(Word(b, 16), 1100);
    EXPECT_EQ(Word(b, 18), 1298);
    EXPECT_EQ(Word(b, 394), 100);
    // The name is filled up with spaces to ten characters, not with zero bytes as in the version-5
    // names.
    EXPECT_EQ(b.substr(384, 10), "Fat       ");
    EXPECT_EQ(b.substr(128, 14), "from the tests");
    // The weighted coefficients of 2 components, after the constant.
    const std::vector<float> c = GetNsasCalibrationConstants(*res, 1, 2);
    ASSERT_EQ(c.size(), 128u);
    const CMatrix* bw = res->FindResultMatrix(42);
    ASSERT_NE(bw, nullptr);
    // Slot 0 holds the constant, so the coefficient of variable n stands in slot n: c[5] is that
    // of variable 5, taken from the plane of the second component.
    EXPECT_EQ(c[5], calc_test::Cell(*bw, 5, 1, 2));
    for (size_t i = 0; i < 128; ++i)
        EXPECT_EQ(Float(b, 512 + 4 * i), c[i]) << i;
    // The constant and 100 coefficients fill slots 0 to 100; slot 101 is the first unused one and
    // stays zero.
    EXPECT_EQ(Float(b, 512 + 4 * 101), 0.0f);
    EXPECT_EQ(Word(b, 1024), 1100);
    EXPECT_EQ(Word(b, 1026), -1);
    // Each wavelength entry is four bytes long with the wavelength in its first word, so variable
    // 100 is found at 1024 + 4 * 99. The entry after it is already unused and reads 0.
    EXPECT_EQ(Word(b, 1024 + 4 * 99), 1298);
    EXPECT_EQ(Word(b, 1024 + 4 * 100), 0);
}

// Goes through the refusals one by one with the same chooser and target folder. As no export is
// allowed to write, a single look at the folder at the end covers them all.
TEST(NsasExport, RefusalsWriteNothing)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    // A wavelength with a fraction fails the name check at its position.
    auto frac = SpectraPls1("1100.5");
    CDirectNsasChooser chooser;
    chooser.m_sPath = dir.File("a.CA");
    EXPECT_EQ(ExportNSAS(frac.get(), false, chooser), 2);
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_NE(hooks.boxes.back().text.find("X-variable 1 is not accepted."), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.File("a.CA")));
    // An instrument model beyond 16 bits, components outside the model, no name.
    auto res = SpectraPls1();
    // 100000 does not fit the 16-bit word that holds the instrument model in the header, whose
    // largest value is 32767.
    res->GetDataSetInfo().GetInstrumentInfo().AddInstrParam("NSAS_InstrumentModel", "100000");
    EXPECT_EQ(ExportNSAS(res.get(), false, chooser), 2);
    EXPECT_EQ(hooks.boxes.back().text, "Unable to export model file");
    // A fresh result, because the unusable instrument model stays with the previous one and would
    // hide the next refusal.
    auto ok = SpectraPls1();
    chooser.m_nPCs = 3;
    EXPECT_EQ(ExportNSAS(ok.get(), false, chooser), 2);
    EXPECT_EQ(hooks.boxes.back().text, "Please enter a PC no. between 1 and 2");
    // The component count is put right before the name is cleared, so that each case has one thing
    // wrong.
    chooser.m_nPCs = 1;
    chooser.m_sPath.clear();
    EXPECT_EQ(ExportNSAS(ok.get(), false, chooser), 2);
    EXPECT_EQ(hooks.boxes.back().text, "No filename entered");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// An MLR model has no components, so its coefficients come from plane one, and the Y variable is
// picked by position. The file is smaller than the one of the 100 spectra variables: behind the
// 512-byte header come 128 bytes of constants and 128 bytes of wavelengths.
TEST(NsasExport, MultipleLinearRegressionTakesPlaneOneWithoutComponents)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    RegisterResultClasses();
    const std::vector<float> v = {1,    2,    3,    4,    5,     6,    // 1100
                                  2,    1,    5,    3,    6,     4,    // 1102
                                  0.5f, 0.1f, 0.9f, 0.3f, 0.8f,  0.2f, // 1104
                                  3.1f, 3.9f, 8.2f, 7.1f, 11.0f, 9.8f, // y1
                                  1,    2,    2.5f, 4,    4.2f,  7};   // y2
    auto table = calc_test::MakeTable(6, 5, v);
    CMatrix* m = table->GetRawDataMatrix();
    const char* names[] = {"1100", "1102", "1104", "Fat", "Water"};
    for (size_t j = 0; j < 5; ++j)
        m->GetColNames()[j]->SetName(names[j]);
    CResMLRCalc calc;
    {
        // The engine host spans just the analysis; the block ends it before the export begins.
        CEngineRun host(&calc);
        calc.Initialize();
        calc.GetModel().SetValidationMethod(VAL_METHOD_LEVERAGE);
        calc.SetWarningsInMemory(true);
        calc.InitAnalysis(table.get(), CSet("1-6"), CSet("1-3"), CSet("4-5"), CSet(), CSet(), CSet(), CSet());
        const bool ok = calc.RunAnalysis();
        // ExitAnalysis is told how the run ended and comes before the assertion, which would
        // otherwise leave the test without closing a failed analysis.
        calc.ExitAnalysis(ok);
        ASSERT_TRUE(ok);
    }
    CDirectNsasChooser chooser;
    chooser.m_sPath = dir.File("water.CA");
    chooser.m_nPCs = 7; // no components: not looked at
    // Position 2 is the second Y variable, "Water". Its name and coefficients must show up in the
    // file, not those of "Fat".
    chooser.m_nYPos = 2;
    ASSERT_EQ(ExportNSAS(&calc, true, chooser), 1) << (hooks.boxes.empty() ? "" : hooks.boxes.back().text);
    EXPECT_EQ(chooser.m_Offer.nMaxPCs, 0);
    ASSERT_EQ(chooser.m_Offer.yNames.size(), 2u);
    const std::string b = test::ReadFileBytes(dir.File("water.CA"));
    ASSERT_EQ(b.size(), 512u + 128u + 128u);
    EXPECT_EQ(b.substr(384, 10), "Water     ");
    const CMatrix* b0 = calc.FindResultMatrix(40);
    const CMatrix* bb = calc.FindResultMatrix(39);
    ASSERT_TRUE(b0 && bb);
    EXPECT_EQ(Float(b, 512), calc_test::Cell(*b0, 1, 2));
    // The constant takes slot 0, so slot 3 is the coefficient of the third X variable, in the row
    // of the second Y.
    EXPECT_EQ(Float(b, 512 + 4 * 3), calc_test::Cell(*bb, 3, 2));
    // The wavelengths start at 512 + 128 = 640; the third entry lies 2 * 4 = 8 bytes further on.
    EXPECT_EQ(Word(b, 640 + 8), 1104);
}

TEST(TrackerExport, WritesTheModelFileOrRefusesTheChoice)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto res = SmallPls1();
    CDirectTrackerChooser chooser;
    chooser.m_Choice.sFolder = dir.path().string();
    chooser.m_Choice.sModelName = "small";
    // The component count is left at the chooser's default here; the cases below set it.
    ASSERT_EQ(ExportTracker(res.get(), chooser), 1) << (hooks.boxes.empty() ? "" : hooks.boxes.back().text);
    EXPECT_FALSE(chooser.m_Offer.bPca);
    ASSERT_EQ(chooser.m_Offer.yNames.size(), 1u);
    EXPECT_EQ(chooser.m_Offer.nMaxPCs, 2);
    EXPECT_GT(std::filesystem::file_size(dir.File("small.INP")), 0u);
    EXPECT_TRUE(hooks.boxes.empty());
    struct Case {
        std::string folder;
        int32_t pcs;
        std::string message;
    };
    // This folder is never created, so the choice fails on its path although the component count
    // is acceptable. The second case turns this round: a real folder, but 5 components of a model
    // with 2.
    const std::string none = dir.File("none");
    for (const Case& c : {Case{none, 1, none + "\nInvalid path"},
                          Case{dir.path().string(), 5, "Please enter a PC no. between 1 and 2"}}) {
        CDirectTrackerChooser bad;
        bad.m_Choice.sFolder = c.folder;
        bad.m_Choice.sModelName = "bad";
        bad.m_Choice.nPCs = c.pcs;
        EXPECT_EQ(ExportTracker(res.get(), bad), 2);
        EXPECT_EQ(hooks.boxes.back().text, c.message);
        EXPECT_FALSE(std::filesystem::exists(dir.File("bad.INP")));
    }
}

// ---- matrices of our own files --------------------------------------------------------------------

TEST(OwnFileImport, MatricesSideBySideWithASetEach)
{
    // Saves a result, reads two of its matrices back as one table and checks the recorded calls. X
    // and Y have equal heights, so they can stand side by side: the Y columns follow those of X
    // and the rows are shared.
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto res = SmallPls1();
    const std::string path = dir.File("small.41D");
    res->SaveToFile(path);
    const CMatrix* x = res->FindResultMatrix(1);
    const CMatrix* y = res->FindResultMatrix(2);
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    ASSERT_EQ(x->GetHeight(), y->GetHeight());
    CVeltWinImpExpHandler h("Regression Result|*.4?D|");
    h.DirectMatrixChooser().m_asNames = {x->GetName(), y->GetName()};
    ie_test::CRecordingTarget t;
    ASSERT_EQ(h.DoImportFile(path, &t), IMPEXP_OK) << (hooks.boxes.empty() ? "" : hooks.boxes.back().text);
    EXPECT_EQ(h.DirectMatrixChooser().m_LastSetup.sTitle, "Import from Regression Result");
    // Cell positions in the recorded calls and ranges count from 0, while the intervals of the
    // sets count from 1. The single Y column is therefore W - 1 in the name call and W in its set.
    const int32_t W = x->GetWidth() + y->GetWidth(), H = x->GetHeight();
    EXPECT_EQ(t.data, CCellRange(0, H - 1, 0, W - 1));
    EXPECT_EQ(t.varNames, CCellRange(0, 0, 0, W - 1));
    // Each matrix gets a variable set named after it that covers exactly its own columns.
    EXPECT_EQ(Calls(t.calls, "SET"),
              (std::vector<std::string>{"SET " + x->GetName() + " 1 1-" + std::to_string(x->GetWidth()),
                                        "SET " + y->GetName() + " 1 " + std::to_string(W)}));
    // The prefix has a blank behind the V, so that just the calls that set a value are counted:
    // one for each cell.
    EXPECT_EQ(Calls(t.calls, "V ").size(), size_t(W) * size_t(H));
    EXPECT_EQ(Calls(t.calls, "snT").size(), size_t(H));
    EXPECT_NE(std::find(t.calls.begin(), t.calls.end(), "snT 1 0 A"), t.calls.end());
    EXPECT_NE(std::find(t.calls.begin(), t.calls.end(), "vnT 0 " + std::to_string(W - 1) + " V5"),
              t.calls.end());
    // The proposed title joins the file's base name and the name of the first matrix chosen.
    EXPECT_EQ(h.m_sProposedDocTitle, "small_" + x->GetName());
}

TEST(OwnFileImport, PlanesOneBelowTheOtherNameTheirRows)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto res = SmallPls1();
    const std::string path = dir.File("small.41D");
    res->SaveToFile(path);
    const CMatrix* b = res->FindResultMatrix(39);
    ASSERT_NE(b, nullptr);
    // The model has two components and the coefficients have one plane for each, which makes two
    // blocks of rows.
    ASSERT_EQ(b->GetDepth(), 2);
    CVeltWinImpExpHandler h("Regression Result|*.4?D|");
    auto& ch = h.DirectMatrixChooser();
    ch.m_asNames = {b->GetName()};
    ch.m_Choice.bAsColumns = false;
    ch.m_Choice.bAddMatNameToRowNames = true;
    ie_test::CRecordingTarget t;
    ASSERT_EQ(h.DoImportFile(path, &t), IMPEXP_OK);
    const int32_t H = b->GetHeight();
    // The planes are stacked, so the rows double while the columns stay. The second plane starts
    // at row H.
    EXPECT_EQ(t.data, CCellRange(0, 2 * H - 1, 0, b->GetWidth() - 1));
    const std::string p1 = std::to_string(b->GetStartPln()), p2 = std::to_string(b->GetStartPln() + 1);
    // A row name is made of matrix name, plane number and the row's own name, as in name_1:V5.
    // Without the plane number the rows of the two planes would have equal names.
    EXPECT_NE(std::find(t.calls.begin(), t.calls.end(), "snT 0 0 " + b->GetName() + "_" + p1 + ":V5"),
              t.calls.end());
    EXPECT_NE(std::find(t.calls.begin(), t.calls.end(),
                        "snT " + std::to_string(H) + " 0 " + b->GetName() + "_" + p2 + ":V5"),
              t.calls.end());
    EXPECT_EQ(Calls(t.calls, "SET"),
              (std::vector<std::string>{"SET " + b->GetName() + " 21 1-" + std::to_string(2 * H)}));
}

// The program's answers for the imports: a user's editor format, and the codes made current.
struct SImportContext : IImportContext {
    // Puts itself in place of the current context and keeps the former one, which the destructor
    // restores. The object must live until the import is done, so tests declare it ahead of the
    // handler.
    SImportContext() : pOld(SetImportContext(this)) {}
    ~SImportContext() override { SetImportContext(pOld); }
    void GetEditorFormat(int32_t& nType, int32_t& nDecimals) override
    {
        // Values a test can recognise in the variable properties of the imported table.
        nType = 2;
        nDecimals = 6;
    }
    void SetCurFileTypeCode(int32_t nCode) override { codes.push_back(nCode); }
    IImportContext* pOld;
    std::vector<int32_t> codes;
};

// A saved calibration of 10 samples: PLS2 of 3 X and 4 Y variables, or PCA of 5 samples and
// 2 variables (its X residuals have three planes: 0, 1 and 2 components).
std::string SavedCalibration(test::TempDir& dir, bool bPls2)
{
    RegisterResultClasses();
    RegisterCalibrationResultClasses();
    // Sizes depend on the kind: 10 samples by 7 variables for PLS2, 5 by 2 for PCA.
    const int S = bPls2 ? 10 : 5, V = bPls2 ? 7 : 2;
    std::vector<float> v;
    for (int j = 0; j < V; ++j)
        for (int i = 0; i < S; ++i)
            v.push_back(float((i * 7 + j * 3) % 11) + 0.25f * float(i * j));
    // The value of a cell can be worked out again from its zero-based indices, sample i and
    // variable j: i = 1 and j = 2 give (7 + 6) % 11 + 0.25 * 2 = 2.5. Tests use this to check
    // single cells.
    auto table = calc_test::MakeTable(S, V, v);
    std::unique_ptr<CResData> calc;
    if (bPls2)
        calc = std::make_unique<CResPLS2Calc>();
    else
        calc = std::make_unique<CResPCACalc>();
    calc->Initialize();
    // The model settings live in the class shared by both calculators. The cast to a reference
    // throws if a calculator does not derive from it, so a mistake shows at once.
    auto& model = dynamic_cast<CResPxxData&>(*calc).GetModel();
    model.SetCalibrationMethod(bPls2 ? CM_PLS2 : CM_PCA);
    model.SetNumPCs(2);
    model.SetCenteringMethod(MC_MEAN);
    model.SetValidationMethod(VAL_METHOD_LEVERAGE);
    calc->SetWarningsInMemory(true);
    calc_test::SSel s;
    s.sams = CSet(1, S);
    s.xvars = CSet(bPls2 ? "1-3" : "1-2");
    s.yvars = CSet(bPls2 ? "4-7" : "");
    EXPECT_TRUE(calc_test::Drive(*calc, *table, s));
    // The extension goes with the kind of result, and the filters of the import handlers refer to
    // it.
    const std::string path = dir.File(bPls2 ? "cal.42D" : "pca.11D");
    calc->SaveToFile(path);
    return path;
}

// Joins the names with bars, so that a whole list can be compared in one check. An entry without a
// name object counts as an empty name.
std::string Names(const CNameList& names)
{
    std::string out;
    for (const auto& n : names)
        out += (out.empty() ? "" : "|") + (n ? n->GetName() : std::string());
    return out;
}

TEST(OwnFileImport, InputMatricesSideBySideTakeTheUsersFormat)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    SImportContext context;
    const std::string path = SavedCalibration(dir, true);
    CVeltWinImpExpHandler h("Regression Result|*.4?D|");
    h.DirectMatrixChooser().m_asNames = {"xRaw", "yRaw"};
    CTableImportTarget t;
    ASSERT_EQ(h.DoImportFile(path, &t), IMPEXP_OK) << (hooks.boxes.empty() ? "" : hooks.boxes.back().text);
    // The import makes the file's type code current once; a second call would lengthen this list.
    EXPECT_EQ(context.codes, std::vector<int32_t>{FTC_RES_PLS2});
    EXPECT_TRUE(h.DirectMatrixChooser().m_LastSetup.b3DMode); // B has a plane per component
    auto table = t.TakeTable();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetNumSam(), 10);
    ASSERT_EQ(table->GetNumVar(), 7);
    // The sets show where one matrix ends and the next begins: three X columns, then four Y
    // columns.
    EXPECT_EQ(table->GetVarSet("xRaw")->GetIntervalString(), "1-3");
    EXPECT_EQ(table->GetVarSet("yRaw")->GetIntervalString(), "4-7");
    // Matrices side by side share their samples, so there is no sample set of this name.
    EXPECT_EQ(table->GetSamSet("xRaw"), nullptr);
    EXPECT_EQ(Names(table->GetRawDataMatrix()->GetColNames()), "V1|V2|V3|V4|V5|V6|V7");
    EXPECT_EQ(ie_test::SamName(*table, 10), "S10");
    for (int32_t v = 1; v <= 7; ++v) {
        const CVarProps* p = table->GetVarPropsList()[size_t(v - 1)].get();
        // The variables take the format given by the context above.
        EXPECT_EQ(p->GetFormatType(), 2) << v;
        EXPECT_EQ(p->GetFormatPrecision(), 6) << v;
    }
    // Variable 5 of sample 3 has the zero-based indices j = 4 and i = 2: (14 + 12) % 11 = 4, plus
    // 0.25 * 8 = 2, makes 6.
    EXPECT_FLOAT_EQ(ie_test::Value(*table, 5, 3), float((2 * 7 + 4 * 3) % 11) + 0.25f * 8);
    EXPECT_EQ(h.m_sProposedDocTitle, "cal_xRaw");
}

// The data matrix of a data table file alone: the file's names and properties (a category
// variable keeps its levels), a variable set and no sample set, no planes columns; Cancel leaves
// the target untouched.
TEST(OwnFileImport, TheDataMatrixOfATableFileAlone)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto table = ie_test::MakeTable(3, 4);
    CVarProps& cat = *table->GetVarPropsList()[1];
    cat.SetDataType(DT_CATEGORY);
    cat.SetVarLevelType(VL_N_LEVEL);
    // The levels are emptied first, so that "low" gets value 0 and "high" value 1.
    cat.GetLevels().clear();
    cat.AddCatLevel("low");
    cat.AddCatLevel("high");
    // The odd samples get 1 and the even ones 0, so sample 1 must come back as "high".
    for (int32_t s = 1; s <= 4; ++s)
        table->GetRawDataMatrix()->SetValue(float(s % 2), 2, s, table->GetRawDataMatrix()->GetStartPln());
    const std::string path = dir.File("table.00D");
    table->SaveToFile(path);
    CVeltWinImpExpHandler h("Data Table|*.00D|");
    auto& ch = h.DirectMatrixChooser();
    // Cancel is tried before the real import. The target is not even asked whether it can take the
    // data, so the user's table cannot have changed.
    ch.m_bAnswer = false;
    ie_test::CRecordingTarget untouched;
    EXPECT_EQ(h.DoImportFile(path, &untouched), IMPEXP_NOTHING);
    EXPECT_EQ(untouched.canImportCalls, 0);
    EXPECT_TRUE(untouched.calls.empty());
    ch.m_bAnswer = true;
    CTableImportTarget t;
    ASSERT_EQ(h.DoImportFile(path, &t), IMPEXP_OK) << (hooks.boxes.empty() ? "" : hooks.boxes.back().text);
    EXPECT_FALSE(ch.m_LastSetup.b3DMode);
    EXPECT_EQ(ch.m_LastSetup.sTitle, "Import from Data Table");
    auto got = t.TakeTable();
    ASSERT_NE(got, nullptr);
    ASSERT_EQ(got->GetNumVar(), 3);
    ASSERT_EQ(got->GetNumSam(), 4);
    EXPECT_EQ(ie_test::VarName(*got, 3), "V3");
    EXPECT_EQ(ie_test::SamName(*got, 4), "S4");
    // Variable 3 of sample 4 comes back as 304, a value that names its own place; swapped rows and
    // columns would show.
    EXPECT_EQ(ie_test::Value(*got, 3, 4), 304.0f);
    const CVarProps* p = got->GetVarPropsList()[1].get();
    ASSERT_TRUE(p->IsCategoryVar());
    // Reading the text through the level list proves that both the value and the levels came over.
    EXPECT_EQ(p->GetStringFromValue(ie_test::Value(*got, 2, 1)), "high");
    const std::string matrix = table->GetRawDataMatrix()->GetName();
    EXPECT_EQ(h.m_sProposedDocTitle, "table_" + matrix);
    ASSERT_NE(got->GetVarSet(matrix.c_str()), nullptr);
    EXPECT_EQ(got->GetVarSet(matrix.c_str())->GetIntervalString(), "1-3");
    EXPECT_EQ(got->GetSamSet(matrix.c_str()), nullptr);
}

TEST(OwnFileImport, ThreePlanesOneBelowTheOther)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const std::string path = SavedCalibration(dir, false);
    CVeltWinImpExpHandler h("PCA Result|*.11D|");
    auto& ch = h.DirectMatrixChooser();
    ch.m_asNames = {"Eix"};
    ch.m_Choice.bAsColumns = false;
    ch.m_Choice.bAddMatNameToRowNames = true;
    CTableImportTarget t;
    ASSERT_EQ(h.DoImportFile(path, &t), IMPEXP_OK) << (hooks.boxes.empty() ? "" : hooks.boxes.back().text);
    auto table = t.TakeTable();
    ASSERT_NE(table, nullptr);
    // Three planes of five samples one below the other give 15 rows.
    ASSERT_EQ(table->GetNumSam(), 15);
    ASSERT_EQ(table->GetNumVar(), 2);
    EXPECT_EQ(ie_test::SamName(*table, 1), "Eix_0:S1");
    // Row 7 is the second row of the second block: five rows belong to plane 0, and so it is
    // sample 2 of plane 1. In the same way row 15 is sample 5 of plane 2.
    EXPECT_EQ(ie_test::SamName(*table, 7), "Eix_1:S2");
    EXPECT_EQ(ie_test::SamName(*table, 15), "Eix_2:S5");
    EXPECT_EQ(table->GetSamSet("Eix")->GetIntervalString(), "1-15");
    EXPECT_EQ(h.m_sProposedDocTitle, "pca_Eix");
    // One plane alone titles the table with its number.
    ch.m_anPlanes = {1};
    CTableImportTarget one;
    ASSERT_EQ(h.DoImportFile(path, &one), IMPEXP_OK);
    EXPECT_EQ(one.TakeTable()->GetNumSam(), 5);
    EXPECT_EQ(h.m_sProposedDocTitle, "pca_Eix_1");
}

TEST(OwnFileImport, ForeignFilesAndImpossibleCountsAreRefused)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    // The extension fits the handler's filter but the content is something else, so the refusal
    // must come from looking into the file.
    test::WriteFileBytes(dir.File("settings.00D"), "[Settings]\nA=1\n");
    CVeltWinImpExpHandler h("Data Table|*.00D|");
    ie_test::CRecordingTarget t;
    EXPECT_EQ(h.DoImportFile(dir.File("settings.00D"), &t), IMPEXP_FAILED);
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_NE(hooks.boxes.back().text.find("Not a Veltrane data table file"), std::string::npos);
    EXPECT_NE(hooks.boxes.back().text.find("Importing interrupted"), std::string::npos);
    EXPECT_TRUE(t.calls.empty());
    // Per-component matrices take a component count the result holds: a resolution run without an
    // initial guess holds its solutions from 2 components on.
    std::unique_ptr<CRawData> mix;
    CResMCRData r;
    ASSERT_TRUE(analysis_test::ResolveTwoSpectra(r, mix));
    const std::string path = dir.File("mix.12D");
    r.SaveToFile(path);
    // The number of components in the largest solution, which is the upper end of the range named
    // in the message.
    const int32_t n = int32_t(r.GetEstimatedConcList().size());
    ASSERT_GE(n, 2);
    CVeltWinImpExpHandler m("MCR Result|*.12D|");
    auto& ch = m.DirectMatrixChooser();
    ch.m_asNames = {r.GetCompMatrixInfo(1, 157)->GetMatrix().GetName()};
    // Covers both sides of the range and a text that is no number: 1 is below the smallest
    // solution, 99 above the largest, and "2x" must be turned down although it begins with an
    // acceptable digit.
    for (const char* pcs : {"0", "1", "99", "2x"}) {
        ch.m_Choice.sPCs = pcs;
        ie_test::CRecordingTarget u;
        EXPECT_EQ(m.DoImportFile(path, &u), IMPEXP_FAILED) << pcs;
        EXPECT_EQ(hooks.boxes.back().text, "Please enter a PC no. between 2 and " + std::to_string(n));
        EXPECT_TRUE(u.calls.empty());
    }
    ch.m_Choice.sPCs = "2";
    ie_test::CRecordingTarget w;
    ASSERT_EQ(m.DoImportFile(path, &w), IMPEXP_OK);
    // Two components give two columns over ten rows.
    EXPECT_EQ(w.data, CCellRange(0, 9, 0, 1));
}

// The matrix dialog is titled after what the file holds, whichever file type the file dialog
// showed: a handler's own name where its filter covers the file, else the name of the file's kind.
TEST(OwnFileImport, TheDialogIsTitledAfterTheKindOfTheFile)
{
    // One file of each kind is saved, then opened through filters that fit it and filters that do
    // not. A PCA filter on an MCR file must still give "Import from MCR Result".
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const std::string pca = SavedCalibration(dir, false);
    const std::string pls1 = dir.File("small.41D");
    SmallPls1()->SaveToFile(pls1);
    const std::string table = dir.File("table.00D");
    ie_test::MakeTable(3, 4)->SaveToFile(table);
    std::unique_ptr<CRawData> mix;
    CResMCRData r;
    ASSERT_TRUE(analysis_test::ResolveTwoSpectra(r, mix));
    const std::string mcr = dir.File("mix.12D");
    r.SaveToFile(mcr);
    struct Case {
        std::string file;
        const char* filter;
        const char* title;
    } cases[] = {
        {mcr, "PCA Result|*.11D|", "Import from MCR Result"},
        {mcr, "MCR Result|*.12D|", "Import from MCR Result"},
        {pca, "MCR Result|*.12D|", "Import from PCA Result"},
        {pls1, "Regression Result|*.4?D|", "Import from Regression Result"},
        {pls1, "PCA Result|*.11D|", "Import from Regression Result"},
        {table, "PCA Result|*.11D|", "Import from Data Table"},
    };
    for (const Case& c : cases) {
        CVeltWinImpExpHandler h(c.filter);
        // The dialog is cancelled each time. Its setup is recorded before that, so the title can
        // be checked without importing anything.
        h.DirectMatrixChooser().m_bAnswer = false;
        ie_test::CRecordingTarget t;
        EXPECT_EQ(h.DoImportFile(c.file, &t), IMPEXP_NOTHING) << c.file;
        EXPECT_EQ(h.DirectMatrixChooser().m_LastSetup.sTitle, c.title) << c.file << " through " << c.filter;
    }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST(ExportModChoice, TheFormatsFollowTheResultAndItsModelSize)
{
    struct Case {
        int32_t nCode, nSize;
        const char* sEnabled; // Ascii-Mod, Veltrane 5, NSAS, Vision, Tracker
        int32_t nSelected;
    } cases[] = {
        {FTC_RES_PCA, MS_FULL, "11001", MEXP_ASCIIMOD},     {FTC_RES_PCA, MS_COMPACT, "11001", MEXP_ASCIIMOD},
        {FTC_RES_PCA, MS_MINIMUM, "00001", MEXP_TRACKER},   {FTC_RES_PCA, MS_MICRO, "00001", MEXP_TRACKER},
        {FTC_RES_MLR, 0, "10110", MEXP_ASCIIMOD},           {FTC_RES_PLS1, MS_FULL, "11111", MEXP_ASCIIMOD},
        {FTC_RES_PLS2, MS_MINIMUM, "10001", MEXP_ASCIIMOD}, {FTC_RES_PCR, MS_MICRO, "10000", MEXP_ASCIIMOD},
    };
    // The flags are joined to a text in the order of kExportModFormats, so that a case can be read
    // as one word: "10110" offers Ascii-Mod, NSAS and Vision.
    for (const Case& c : cases) {
        const SExportModOffer o = ExportModOffer(c.nCode, c.nSize);
        std::string s;
        for (int32_t f : kExportModFormats)
            s += o.IsEnabled(f) ? '1' : '0';
        EXPECT_EQ(s, c.sEnabled) << c.nCode << " size " << c.nSize;
        // The format selected at first is the first one offered. A PCA of minimum size has no text
        // model, so the selection moves to Tracker.
        EXPECT_EQ(o.nSelected, c.nSelected) << c.nCode << " size " << c.nSize;
        // The preselected format must itself be on offer, or the dialog would start with a choice
        // that is switched off.
        EXPECT_TRUE(o.IsEnabled(o.nSelected));
    }
    // No format, or a format without its dialog, is no success.
    EXPECT_EQ(DoExportModel(0, "x.41D", {}), 2);
    EXPECT_EQ(DoExportModel(MEXP_TRACKER, "x.41D", {}), 2);
}

} // namespace

namespace {

/// Choosers that record which format was asked and cancel.
struct SCancelAll : CAsciiModChooser, CV5ModChooser, CNsasChooser, CTrackerChooser {
    bool ChooseAsciiMod(const SAsciiModOffer&, SAsciiModChoice&) override { return Ask("ascii"); }
    bool ChooseV5Mod(const SV5ModOffer&, SV5ModChoice&) override { return Ask("v5"); }
    // NSAS and Vision share one chooser and differ by a flag in the offer, so the flag decides
    // which name is noted.
    bool ChooseNsas(const SNsasOffer& o, SNsasChoice&) override { return Ask(o.bVision ? "vision" : "nsas"); }
    bool ChooseTracker(const STrackerOffer&, STrackerChoice&) override { return Ask("tracker"); }
    // Notes the format and answers false, which the exporter takes as Cancel. No file is written
    // and the question itself can be tested.
    bool Ask(const char* s)
    {
        asked.push_back(s);
        return false;
    }
    // One object plays all four choosers; each pointer in the returned record is this object seen
    // as another base class. The record must not be used after the object is gone.
    SModelExportChoosers All() { return {this, this, this, this}; }
    std::vector<std::string> asked;
};

TEST(ModelExportChoice, TheViewersCommandsAskTheirFormats)
{
    test::ScriptedHooks hooks;
    auto res = SpectraPls1();
    // Each command number leads to exactly one dialog. Comparing the whole list also catches a
    // command that asks twice or asks a second format.
    const struct {
        int32_t nCommand;
        const char* sAsked;
    } cases[] = {{42301, "ascii"}, {42302, "v5"}, {42303, "nsas"}, {42304, "vision"}, {42305, "tracker"}};
    for (const auto& c : cases) {
        // A new recorder in each round, so that questions of an earlier command do not add up.
        SCancelAll choosers;
        EXPECT_EQ(ExportModelOfResult(c.nCommand, res.get(), choosers.All()), 2) << c.nCommand;
        EXPECT_EQ(choosers.asked, std::vector<std::string>{c.sAsked}) << c.nCommand;
        // Without its dialog nothing runs.
        EXPECT_EQ(ExportModelOfResult(c.nCommand, res.get(), {}), 2);
    }
    SCancelAll choosers;
    // The number after the last known command asks for no dialog and gives the same answer as a
    // cancelled export.
    EXPECT_EQ(ExportModelOfResult(42306, res.get(), choosers.All()), 2);
    EXPECT_TRUE(choosers.asked.empty());
}

} // namespace
