// engine_driver: one calibration from plain numeric CSV files, every result matrix written as CSV.

#include "engine/CalPrep.h"
#include "engine/Calibrat.h"
#include "engine/Csv.h"
#include "engine/EngineHost.h"
#include "engine/ModelExport.h"
#include "engine/ResultStore.h"
#include "engine/Threads.h"
#include "engine/V5Data.h"
#include "kernels/LargeBlocks.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

// Goes to standard output for --help and to standard error after some usage errors. The defaults
// stated here are set separately in main, so a changed default needs both places edited.
const char kHelp[] = R"(usage: engine_driver --x FILE [options]

Runs one calibration and writes every result matrix it stores as <id>.csv (planes as
<id>_<plane>.csv) into the output folder, with status.txt (status, suggested and kept components).
CSV files are plain numbers without a header; an empty cell is a missing value.

  --x FILE              X data, samples in rows
  --y FILE              Y data (PCR, PLS1, PLS2)
  --type T              pca | pcr | pls1 | pls2                (default pca)
  --centre C            mean | none                            (default mean)
  --xweight W           sd (1/standard deviation) | mean (1/mean) | a number (constant)  (default 1)
  --yweight W           as --xweight for Y                     (default 1)
  --validation V        none | leverage | test | cross         (default leverage)
  --codes FILE          sample codes, one integer per sample: test samples -1 (test), segment
                        numbers 1..S or -4 frozen (cross); default for cross: one sample a segment
  --segments S          number of cross-validation segments (default: the largest code)
  --pcs A               components to compute                  (default 2)
  --uncertainty         run the uncertainty test (cross validation)
  --rotpcs R            components rotated by the uncertainty test (default -1: the suggested)
  --warnings            issue object warnings (default limits)
  --out DIR             output folder                          (default .)
  --export DIR          also write the model in each export into DIR: model.txt (text model, full),
                        model.INP (Tracker model) and C00MODEL.VTM... (version-5 model)
  --threads N           engine threads: 0 the cores present, 1 the calling thread (default 0)
  --timing              write only status.txt and time.txt (the calibration's seconds)
  --keep IDS            with --timing, also keep and write the matrices of these ids (comma
                        separated, e.g. 11,48)
  --help                this text
)";

/// The running analysis of the exports: the calibration's result as the stored model, with
/// generated names.
class CExportHost : public test::CResultStore {
public:
    int32_t nX = 0, nY = 0;
    // Numbers from the engine are turned into the same X1, X2 pattern that ExportModel puts in its
    // name slots, so both sources of names agree.
    std::string GetModelXVarName(int32_t n) override { return "X" + std::to_string(n); }
    std::string GetModelYVarName(int32_t n) override { return "Y" + std::to_string(n); }
};

/// Writes the model of `store` in the three exports; prints one status line per export.
bool ExportModel(test::CResultStore& store, const std::filesystem::path& dir, int32_t type,
                 int32_t validation, int32_t n, int32_t m, int32_t q, int32_t segments, int32_t kept,
                 int32_t suggested, const std::vector<int32_t>& codes, const std::vector<float>& y)
{
    // Creates missing parent folders too, and throws if that fails.
    std::filesystem::create_directories(dir);
    // Adds the Y data to the caller's store as matrix 2, replacing one already there. main writes
    // its CSV files before calling this, so the added block does not appear among them.
    if (q > 0)
        store.matrices[2][1] = test::SBlock{n, q, y};
    // GetSampleRunCodes compares its count with the size of this list, so it needs one code per
    // sample.
    store.sampleCodes = codes;
    test::SModelInfo info;
    info.method = type;
    info.pcsComputed = info.pcsUsed = kept;
    info.pcsSuggested = suggested;
    info.samples = info.usedSamples = n;
    info.xVars = info.usedX = info.usedMainX = m;
    info.usedY = q;
    // Only code -1 marks a test sample: ten samples with three such codes give 3 test and 7
    // calibration samples. Segment numbers and -4 leave a sample in calibration.
    for (int32_t c : codes)
        info.testSamples += c == -1 ? 1 : 0;
    info.calSamples = n - info.testSamples;
    // main can arrive with a segment count taken from the codes even without cross validation, so
    // it is cleared here for the other kinds.
    info.segments = validation == VAL_CROSS ? segments : 0;
    info.validation = validation;
    const std::vector<uint8_t> image = test::MakeModelImage(info);
    CExportHost host;
    // The calibration's store becomes model 1 of the host. It is only pointed to and must live
    // until the exports are done.
    host.models = {&store};
    std::vector<std::string> sn, xn, yn;
    for (int32_t i = 1; i <= n; ++i)
        sn.push_back("S" + std::to_string(i));
    for (int32_t j = 1; j <= m; ++j)
        xn.push_back("X" + std::to_string(j));
    for (int32_t j = 1; j <= q; ++j)
        yn.push_back("Y" + std::to_string(j));
    const std::vector<char> ss = MakeNameSlots(sn), xs = MakeNameSlots(xn), ys = MakeNameSlots(yn);
    // Declared after host, so it is destroyed first and its pointer to host never outlives the
    // object.
    CEngineRun run(&host);
    int32_t st = 0, cb = 0;
    ASCIIMOD((dir / "model.txt").string(), image.data(), 0, 0, "", kAsciiModFull, 1, 0, st, cb);
    std::cout << "text export " << st << "\n";
    // Each export overwrites st, so its result is folded into ok before the next call. A failed
    // export does not stop the ones after it.
    bool ok = st == 0;
    EXPTRACKERMOD((dir / "model.INP").string(), image.data(), 1, xs.data(), st, cb);
    std::cout << "tracker export " << st << "\n";
    ok = ok && st == 0;
    // The folder and the base name are passed as separate arguments, hence the slash added to the
    // folder.
    EXPV5MODEL(dir.string() + "/", "MODEL", image.data(), "", true, true, "X", "Y", ss.data(), xs.data(),
               ys.data(), st, cb);
    std::cout << "v5 export " << st << "\n";
    return ok && st == 0;
}

bool ReadCsv(const std::string& path, std::vector<float>& data, int32_t& rows, int32_t& cols)
{
    test::SCsv csv;
    std::string error;
    // On failure the caller's data, rows and cols are left as they were. The reader's own message
    // is printed here, and main adds a line naming the file.
    if (!test::ReadCsv(path, csv, error)) {
        std::cerr << error << "\n";
        return false;
    }
    rows = csv.rows;
    cols = csv.cols;
    data = std::move(csv.v);
    return true;
}

/// Weighting from an option: code and constant A (B is 0).
bool ParseWeight(const std::string& s, int32_t& code, float& a)
{
    // The two words are tested before the text is taken as a number; for them a is a plain factor
    // of 1.
    if (s == "sd") {
        code = WC_SDEV;
        a = 1.0f;
        return true;
    }
    if (s == "mean") {
        code = WC_MEAN;
        a = 1.0f;
        return true;
    }
    code = WC_CONSTANT;
    auto r = std::from_chars(s.data(), s.data() + s.size(), a);
    // The whole text must be a number: 0.5 passes, while 2x stops before its end and an empty text
    // does not parse, so both are refused.
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

} // namespace

// Returns 0 on success, 1 when the calibration or an export fails, and 2 for bad options or
// unreadable input files.
int main(int argc, char** argv)
{
    KeepFreedMemoryForReuse();
    std::map<std::string, std::string> opt;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help") {
            std::cout << kHelp;
            return 0;
        }
        // These take no value and must be caught before the general case below, which would
        // swallow the next argument as one.
        if (a == "--uncertainty" || a == "--warnings" || a == "--timing") {
            opt.insert_or_assign(a, std::string("1")); // GCC 12 -Wrestrict misreads operator= of a literal
            continue;
        }
        // The next argument is the value whatever it begins with, which lets --rotpcs -1 through.
        // An option given twice keeps its last value.
        if (a.rfind("--", 0) != 0 || i + 1 >= argc) {
            std::cerr << "unknown or incomplete option: " << a << "\n" << kHelp;
            return 2;
        }
        opt[a] = argv[++i];
    }
    // opt[k] is reached only for a key that exists; otherwise the lookup would insert an empty
    // entry and later count tests would see the option as given.
    auto get = [&](const char* k, const char* def) { return opt.count(k) ? opt[k] : std::string(def); };
    // Succeeds only if the whole text is one integer that fits, so 3a, an empty text and an
    // overflowing number are refused.
    auto toInt = [](const std::string& s, int32_t& v) {
        auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        return r.ec == std::errc() && r.ptr == s.data() + s.size();
    };
    if (!opt.count("--x")) {
        std::cerr << "--x is required\n" << kHelp;
        return 2;
    }
    std::vector<float> x, y;
    int32_t n = 0, m = 0, ny = 0, q = 0;
    if (!ReadCsv(opt["--x"], x, n, m)) {
        std::cerr << "cannot read " << opt["--x"] << "\n";
        return 2;
    }
    // Without --y nothing is read, and q stays 0 for the test on the model type further down.
    if (opt.count("--y") && (!ReadCsv(opt["--y"], y, ny, q) || ny != n)) {
        std::cerr << "cannot read " << opt["--y"] << " or its rows differ from X\n";
        return 2;
    }
    const std::map<std::string, int32_t> types = {
        {"pca", CAL_PCA}, {"pcr", CAL_PCR}, {"pls1", CAL_PLS1}, {"pls2", CAL_PLS2}};
    const std::map<std::string, int32_t> vals = {
        {"none", VAL_NONE}, {"leverage", VAL_LEVERAGE}, {"test", VAL_TESTSET}, {"cross", VAL_CROSS}};
    // Names are checked here so that the two at calls below cannot throw.
    if (!types.count(get("--type", "pca")) || !vals.count(get("--validation", "leverage"))) {
        std::cerr << "unknown --type or --validation\n";
        return 2;
    }
    const int32_t type = types.at(get("--type", "pca"));
    const int32_t validation = vals.at(get("--validation", "leverage"));
    if (type != CAL_PCA && q == 0) {
        std::cerr << "this model type needs --y\n";
        return 2;
    }
    // A Y file given with PCA has been read and its rows checked, but from here on it is ignored:
    // the engine gets a null Y and the export adds no Y matrix.
    if (type == CAL_PCA)
        q = 0;
    int32_t A = 2, rot = -1, segments = 0, threads = 0;
    if (!toInt(get("--pcs", "2"), A) || !toInt(get("--rotpcs", "-1"), rot) ||
        !toInt(get("--segments", "0"), segments) || !toInt(get("--threads", "0"), threads)) {
        std::cerr << "bad number in --pcs, --rotpcs, --segments or --threads\n";
        return 2;
    }
    SetEngineThreads(threads);
    std::vector<int32_t> codes(static_cast<size_t>(n), 1);
    if (opt.count("--codes")) {
        std::vector<float> c;
        int32_t rows = 0, cols = 0;
        // Testing the product lets the codes stand in a single row or a single column.
        if (!ReadCsv(opt["--codes"], c, rows, cols) || rows * cols != n) {
            std::cerr << "cannot read " << opt["--codes"] << " or it has not one code per sample\n";
            return 2;
        }
        for (int32_t i = 0; i < n; ++i)
            codes[static_cast<size_t>(i)] = static_cast<int32_t>(c[static_cast<size_t>(i)]);
    } else if (validation == VAL_CROSS) {
        // Each sample becomes its own segment, so ten samples get codes 1 to 10 and the maximum
        // below gives 10 segments.
        for (int32_t i = 0; i < n; ++i)
            codes[static_cast<size_t>(i)] = i + 1;
    }
    // Negative codes never raise the maximum from 0: codes 1, 3, 2 and -4 give 3 segments.
    if (segments == 0)
        for (int32_t c : codes)
            segments = std::max(segments, c);
    int32_t xCode = 1, yCode = 1;
    float xA = 1.0f, yA = 1.0f;
    if (!ParseWeight(get("--xweight", "1"), xCode, xA) || !ParseWeight(get("--yweight", "1"), yCode, yA)) {
        std::cerr << "bad --xweight or --yweight\n";
        return 2;
    }
    // The Y weight arrays keep one entry even without Y, so the pointers handed to the engine are
    // not null.
    std::vector<int32_t> xwc(static_cast<size_t>(m), xCode), ywc(static_cast<size_t>(q > 0 ? q : 1), yCode);
    std::vector<float> xwa(static_cast<size_t>(m), xA), xwb(static_cast<size_t>(m), 0.0f);
    std::vector<float> ywa(ywc.size(), yA), ywb(ywc.size(), 0.0f);
    const float limits[14] = {3, 6, 2, 50, 0.5f, 20, 1.3f, 3, 2.6f, 3, 3, 0.75f, 3, 2.6f};
    // Indexed by the model type, so the entries must stand in the order of the CAL_ values; entry
    // 0 only fills the place before them.
    const int32_t ftc[] = {0, FTC_RES_PCA, FTC_RES_PCR, FTC_RES_PLS1, FTC_RES_PLS2};

    test::CResultStore store(ftc[type]);
    // Must be set before the run, because the store answers the engine's questions about used X
    // variables from it. No terms are added here, so the total equals m.
    store.m_nMainX = m;
    // a timing run keeps no matrix: the time is the engine's
    std::vector<int32_t> keep;
    // Takes one id per pass: 11,48 yields 11 and leaves 48, which has no comma and empties the
    // rest. An empty piece between two commas is refused as a bad id.
    for (std::string rest = get("--keep", ""); !rest.empty();) {
        const size_t comma = rest.find(',');
        int32_t id = 0;
        if (!toInt(rest.substr(0, comma), id)) {
            std::cerr << "bad id in --keep\n";
            return 2;
        }
        keep.push_back(id);
        rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
    }
    // The store still records the skipped saves but copies none of their data. Without --timing
    // the list from --keep has no effect, as nothing is skipped.
    if (opt.count("--timing"))
        for (int32_t id = 0; id < 1000; ++id)
            if (std::find(keep.begin(), keep.end(), id) == keep.end())
                store.skipIds.push_back(id);
    CEngineProgressDlg dlg;
    dlg.m_nSegments = segments;
    int32_t kept = 0, suggested = 0, status = 0;
    const auto start = std::chrono::steady_clock::now();
    {
        // The inner block ends the run object's life before the clock is read again, so its set-up
        // and clean-up count in the measured time.
        CEngineRun run(&store, &dlg);
        try {
            CALIBRAT(x.data(), q ? y.data() : nullptr, m, m, q, n, limits,
                     get("--centre", "mean") == "mean" ? MC_MEAN : MC_ORIGO, type, validation, 0, segments,
                     codes.data(), A, kept, suggested, xwc.data(), xwa.data(), xwb.data(), ywc.data(),
                     ywa.data(), ywb.data(), opt.count("--warnings") ? 1 : 0, 0, nullptr, nullptr,
                     opt.count("--uncertainty") ? 1 : 0, rot, status);
        } catch (const std::exception& e) {
            // A caught exception becomes status 101 and the program goes on, so status.txt is
            // still written, along with the matrices stored before the throw when they are kept.
            std::cerr << "calibration ended by " << e.what() << "\n";
            status = 101;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::filesystem::path out = get("--out", ".");
    std::filesystem::create_directories(out);
    // A timing run returns from one of two places, both before the warnings file and the exports,
    // so neither is produced with --timing.
    if (opt.count("--timing")) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the program can return.
        std::ofstream(out / "status.txt")
            << "status " << status << "\nsuggested " << suggested << "\nkept " << kept << "\n";
        std::ofstream(out / "time.txt") << seconds << "\n";
        // With ids to keep, control falls through to the matrix loop, which then finds only the
        // matrices that were not skipped.
        if (keep.empty())
            return status == 0 ? 0 : 1;
    }
    // Plane 2 of id 25 becomes 25_2.csv, while id 11 becomes 11.csv. Matrices with planes carry
    // the plane number even when only one is stored.
    for (const auto& [id, planes] : store.matrices)
        for (const auto& [plane, block] : planes)
            test::WriteCsv(
                (out / (test::HasPlanes(id) ? std::to_string(id) + "_" + std::to_string(plane) + ".csv"
                                            : std::to_string(id) + ".csv"))
                    .string(),
                block.v.data(), block.rows, block.cols);
    if (opt.count("--timing"))
        return status == 0 ? 0 : 1;
    std::ofstream(out / "status.txt")
        << "status " << status << "\nsuggested " << suggested << "\nkept " << kept << "\n";
    if (!store.warnings.empty()) {
        std::ofstream w(out / "warnings.csv");
        for (const SObjWarning& ow : store.warnings)
            w << ow.nNumber << ',' << ow.fValue << ',' << ow.fLimit << ',' << ow.nSample << ',' << ow.nXVar
              << ',' << ow.nYVar << ',' << ow.nExtra << '\n';
    }
    std::cout << "status " << status << "\n";
    // Exports run only after a calibration with status 0. One that fails turns the exit code into
    // 1, though status.txt already records the calibration as successful.
    if (status == 0 && opt.count("--export") &&
        !ExportModel(store, opt["--export"], type, validation, n, m, q, segments, kept, suggested, codes, y))
        return 1;
    return status == 0 ? 0 : 1;
}
