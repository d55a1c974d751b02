// fuzz_seeds <folder>: writes the seed inputs of every fuzz target into <folder>/<target>/, made by
// the library's own writers (tables, defaults, system and user files, set archives, event logs)
// or, for the text readers, short texts of each kind the program accepts.

#include "FuzzSupport.h"
#include "tests/datatable/SmallTable.h"
#include "tests/plugins/bff3/core/Bff3Fixture.h"

#include "base/Codes.h"
#include "datatable/DataEventLog.h"
#include "datatable/Raw3DData.h"
#include "datatable/RawData.h"
#include "engine/EngineHost.h"
#include "impexp/Biff.h"
#include "impexp/EditorClipboard.h"
#include "impexp/ImpExpHandler.h"
#include "impexp/MatlabHandler.h"
#include "impexp/MvaCdfHandler.h"
#include "impexp/V5Import.h"
#include "matrix/Matrix.h"
#include "matrix/NameList.h"
#include "matrix/SamProps.h"
#include "matrix/VarProps.h"
#include "options/CrossValidation.h"
#include "options/SamPropsList.h"
#include "options/TestSetValidation.h"
#include "options/VarPropsList.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/dbservice/XlsWorkbook.h"
#include "plotting/Plot.h"
#include "plotting/PlotVector.h"
#include "plotting/SubView.h"
#include "results/Res3DPLSData.h"
#include "results/ResMCRData.h"
#include "results/ResMSCData.h"
#include "results/ResPxxData.h"
#include "sets/Set.h"
#include "store/System.h"
#include "store/User.h"
#include "store/UserDefs.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Set once by main from the command line before any seed function runs, and read only by Seed. It
// is empty until then, so a Seed call made earlier would write relative to the current folder.
fs::path g_out;

// Creates the target's folder on first use and writes one file per input. Opening the file
// truncates it, so a second seed with the same target and name replaces the first: names must
// differ within a target, also between functions that feed the same one.
void Seed(const std::string& target, const std::string& name, const std::string& bytes)
{
    fs::create_directories(g_out / target);
    std::ofstream(g_out / target / name, std::ios::binary) << bytes;
}

// A file that cannot be opened gives an empty string, not an exception. Callers whose file may be
// absent therefore ask fs::exists first; otherwise an empty seed would be written.
std::string Bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A table held in memory whose cells are sevenths, so that most have no exact binary value: v = 1,
// s = 1 gives 101/7, about 14.43, while v = 2, s = 3 gives exactly 29. The storage is chosen
// before the buffers are set up.
std::unique_ptr<CRawData> Table(int nVars, int nSams)
{
    auto t = dt_test::NamedTable(nVars, nSams);
    dt_test::FillCells(*t, [](int v, int s) { return float(100 * v + s) / 7.0f; });
    t->GetRawDataMatrix()->SetDataStorage(MDS_MEMORY);
    t->SetupVarDataBufs();
    return t;
}

// Each table is saved once to the scratch folder, and its bytes become seeds of two targets, since
// both read table files. Files that the saving leaves beside the table are picked up as further
// seeds.
void TableSeeds()
{
    const fs::path dir = fuzz::Folder();
    struct SShape {
        int vars, sams;
    } shapes[] = {{1, 1}, {3, 2}, {6, 5}};
    int n = 0;
    for (const SShape& sh : shapes) {
        auto t = Table(sh.vars, sh.sams);
        // The set names variables 1 and 3, so it needs at least three variables: the tables of 3 x
        // 2 and 6 x 5 get it and the note, the one of 1 x 1 stays bare.
        if (sh.vars > 2) {
            auto s = std::make_unique<CSet>(std::string_view("1,3"));
            s->SetSetName("Odd");
            t->GetVarSets().push_back(std::move(s));
            t->GetNotes().push_back("a note\n");
        }
        const fs::path p = dir / ("t" + std::to_string(n) + ".00D");
        t->SaveToFile(p.string());
        Seed("table_load", "table" + std::to_string(n), Bytes(p));
        Seed("native_file", "table" + std::to_string(n), Bytes(p));
        fs::path defaults = p;
        // Only the last extension is exchanged, so t1.00D leads to t1.00P here and to t1.00L
        // below. Whether these exist depends on what the saving wrote, hence the checks.
        defaults.replace_extension(".00P");
        if (fs::exists(defaults))
            Seed("native_file", "defaults" + std::to_string(n), Bytes(defaults));
        fs::path log = p;
        log.replace_extension(".00L");
        if (fs::exists(log))
            Seed("event_log", "table" + std::to_string(n), Bytes(log));
        ++n;
    }

    CSystem sys;
    sys.Initialize();
    CUser admin("Supervisor", "SV", "", 0);
    sys.SaveToFile((dir / "SYSTEM.SYS").string(), nullptr, &admin);
    Seed("native_file", "system", Bytes(dir / "SYSTEM.SYS"));
    CUserDefs defs;
    defs.Initialize();
    defs.SaveToFile((dir / "USER.JD").string());
    Seed("native_file", "userdefs", Bytes(dir / "USER.JD"));
}

// No analysis is run here. Each result goes through Initialize, its settings, InitAnalysis and
// ExitAnalysis(true) before it is saved, and the two scatter corrections get one matrix stored by
// hand in between. OwnImportSeeds below makes results that are really computed.
void ResultSeeds()
{
    RegisterScatterResultClasses();
    RegisterMCRResultClasses();
    const fs::path dir = fuzz::Folder();
    auto t = Table(6, 5);
    t->SetFileName((dir / "r.00D").string());
    // Six values for the six variables of the table. SaveResultMatrix gets the bare pointer with
    // the sizes beside it, so this length, the sizes in both calls and the table's width must
    // change together.
    const std::vector<float> ref(6, 1.5f);
    CResEMSCData e;
    e.Initialize();
    e.SetRefSpectrumSamSet(CSet(std::string_view("1-2")));
    e.InitAnalysis(t.get(), CSet(std::string_view("1-5")), CSet(std::string_view("1-6")), CSet(),
                   CSet(std::string_view("2")), CSet(), CSet(), CSet());
    e.SaveResultMatrix(153, ref.data(), 1, 6, 1, 6, 0);
    e.ExitAnalysis(true);
    e.SaveToFile((dir / "model.51D").string());
    Seed("result_file", "emsc", Bytes(dir / "model.51D"));
    CResMSCData m;
    m.Initialize();
    m.GetVarSet() = CSet(std::string_view("6"));
    m.InitAnalysis(t.get(), CSet(std::string_view("1-5")), CSet(std::string_view("1-6")), CSet(), CSet(),
                   CSet(), CSet(), CSet());
    m.SaveResultMatrix(99, ref.data(), 1, 6, 1, 6, 0);
    m.ExitAnalysis(true);
    m.SaveToFile((dir / "model.50D").string());
    Seed("result_file", "msc", Bytes(dir / "model.50D"));
    CResMCRData r;
    r.Initialize();
    r.SetInitGuessSamples("1-2");
    r.InitAnalysis(t.get(), CSet(std::string_view("1-5")), CSet(std::string_view("1-6")), CSet(), CSet(),
                   CSet(), CSet(), CSet());
    r.ExitAnalysis(true);
    r.SaveToFile((dir / "mcr.12D").string());
    Seed("result_file", "mcr", Bytes(dir / "mcr.12D"));
}

// Three forms of archive content, told apart by a first byte of 0, 1 or 2: sets serialized
// directly, one set written as an object, and loose strings and counts. Each block closes its
// archive before taking the bytes, so that nothing the archive may still hold is left out.
void ArchiveSeeds()
{
    CSet a(std::string_view("1-10,15"));
    a.SetSetName("Wave");
    a.SetSetType(SET_ANYVARS);
    CSet b(std::string_view("2,4-6"));
    b.SetSetName("\xCE\xB1\xCE\xB2");
    {
        plat::CMemFile f;
        plat::CArchive ar(&f, plat::CArchive::store);
        a.Serialize(ar);
        b.Serialize(ar);
        ar.Close();
        // The zero byte is made with the count constructor because a literal "\0" converted to a
        // string would be empty, and the seed would lose its first byte.
        Seed("archive", "sets", std::string(1, '\0') + f.Bytes());
    }
    {
        plat::CMemFile f;
        plat::CArchive ar(&f, plat::CArchive::store);
        ar.WriteObject(&a);
        ar.Close();
        Seed("archive", "object", std::string(1, '\1') + f.Bytes());
    }
    {
        plat::CMemFile f;
        plat::CArchive ar(&f, plat::CArchive::store);
        ar.WriteString("plain");
        ar.WriteCount(3);
        ar.WriteString("\xCE\xB1 wide");
        // 70000 does not fit in 16 bits, whose largest value is 65535, while the 3 above does, so
        // the seed holds both a small and a large count.
        ar.WriteCount(70000);
        ar.Close();
        Seed("archive", "strings", std::string(1, '\2') + f.Bytes());
    }
}

void PaneSeeds()
{
    // A pane with a scatter plot of three points, titles, groups and marker names.
    CSubView pane;
    pane.m_State.m_sTitle = "Scores";
    pane.m_State.m_asAxisTitle = {"PC1", "PC2", ""};
    pane.m_State.m_MarkerNames = {"a", "b", "c"};
    // One entry for each of the three markers, each an index from 0 that stays below the number of
    // group names (two).
    pane.m_State.m_SamGrIndex = {0, 1, 1};
    pane.m_State.m_SamGrValues = {1.0f, 2.0f, 3.0f};
    pane.m_State.m_SamGrNames = {"low", "high"};
    auto* plot = new C2VPlot;
    for (int32_t v = 1; v <= 2; ++v) {
        CFloatArray a(3, 1);
        // Vector 1 becomes 0, 1, 2 and vector 2 becomes 0, 2, 4, so the three points pair up as
        // (0, 0), (1, 2) and (2, 4).
        for (int32_t i = 0; i < 3; ++i)
            a(i, 0) = static_cast<float>(v * i);
        auto* p = new CPlotVector;
        *p = a;
        plot->SetPlotVector(v, p);
    }
    pane.m_PlotList.push_back(plot);
    // The current plot is the very object in the list, not a second one, and the plot type on the
    // next line is set to go with its class.
    pane.m_pCurPlot = plot;
    pane.m_nCurPlotType = PT_2V;
    pane.CreateBrowserList(3);
    // The first pass writes a newly made pane without any plot and goes on; the second writes the
    // pane filled above.
    for (bool bPlots : {false, true}) {
        if (!bPlots) {
            CSubView empty;
            plat::CMemFile f;
            plat::CArchive ar(&f, plat::CArchive::store);
            empty.Serialize(ar, nullptr);
            ar.Close();
            Seed("pane", "empty", f.Bytes());
            continue;
        }
        plat::CMemFile f;
        plat::CArchive ar(&f, plat::CArchive::store);
        pane.Serialize(ar, nullptr);
        ar.Close();
        Seed("pane", "scatter", f.Bytes());
    }
}

void OptionSeeds()
{
    // Puts the kind byte before the archived object. The kinds 0 to 4 in the calls below must stay
    // in step with the order in which the options target numbers its classes.
    auto write = [](const plat::CObject& obj, char kind, const char* name) {
        plat::CMemFile f;
        plat::CArchive ar(&f, plat::CArchive::store);
        ar.WriteObject(&obj);
        ar.Close();
        Seed("options", name, std::string(1, kind) + f.Bytes());
    };
    ::CSamPropsList samRecords;
    ::CVarPropsList varRecords;
    for (int i = 0; i < 3; ++i) {
        samRecords.push_back(std::make_unique<CSamProps>());
        samRecords.back()->SetCrossValSegment(i + 1);
        varRecords.push_back(std::make_unique<CVarProps>());
        varRecords.back()->SetWeight(CWeight(WC_SDEV, 1, 0.5f));
    }
    // Two pairs of list types share their names: the global ones hold the records filled above,
    // and those in opt are the options built from them by MergeLists. Dropping a qualifier would
    // pick the other type.
    opt::CSamPropsList sams;
    sams.MergeLists(&samRecords);
    write(sams, '\0', "sams");
    opt::CVarPropsList vars;
    vars.MergeLists(&varRecords);
    // Added after the merge, so this list differs from the one below, which is merged from the
    // same three records but gets no interaction.
    vars.InsertInteractionProperty(4, true, nullptr);
    write(vars, '\1', "vars");
    opt::CPriVarPropsList pri;
    pri.MergeLists(&varRecords);
    write(pri, '\2', "pri");
    CCrossValidation cv;
    cv.SetSamSet(CSet("1-10"), CSet("4"));
    cv.SetMethod(SS_SYS_123123123);
    cv.SetNumberOfSegments(3);
    // The segments are made last, when the sample set, the method and the number of segments are
    // all in place.
    cv.CreateSamples(cv.GetSegmentArray());
    write(cv, '\3', "cv");
    CTestSetValidation ts;
    ts.SetSamSet(CSet("1-10"));
    ts.SetGroup(2, 0, 1);
    write(ts, '\4', "ts");
}

// One log with events of two classes at rising times, and one with no events at all, which is the
// shortest log our writer produces. Both are saved with the same second argument, 0, that the
// event-log target uses when it writes a log again.
void EventLogSeeds()
{
    CUser u("Ann Smith", "AS", "", 0);
    CDataEventLog log;
    log.AddEvent(std::make_unique<CDataTransEvent>(u, 1000000));
    log.AddEvent(std::make_unique<CDataTransEvent>(u, 2000000));
    log.AddEvent(std::make_unique<CDataEvent>(u, 3000000));
    plat::CMemFile f;
    log.Save(f, 0);
    Seed("event_log", "three", f.Bytes());
    CDataEventLog empty;
    plat::CMemFile g;
    empty.Save(g, 0);
    Seed("event_log", "empty", g.Bytes());
}

void TextSeeds()
{
    // Besides plain lists and ranges there are blanks around the signs, a range written backwards
    // (3-1) and numbers far above the size of any table made here.
    const char* sets[] = {"1-10,15", "12 - 15 , 20|7", "3-1|1-3", "1,2,3,5-9|2-6", "9999999|1-9999999", ""};
    int n = 0;
    for (const char* s : sets)
        Seed("set_text", "s" + std::to_string(n++), s);
    const char* exprs[] = {
        "V3 = V1 + V2*2", "S4 = 2*S1^2",  "V1 = MAX(1, ABS(V2))", "V1 = ATAN2X(V2, V3)",
        "V1 = -V2*V3",    "V1 = V2^(-1)", "V2 = PI * V3 + e",     "V1 = LOG(V2) + SQRT(V3)"};
    // Each expression is ended by a zero byte and followed by 60 bytes of data for the target to
    // draw on. Taken four at a time as single-precision numbers, these are 15 ordinary values of
    // about 0.747, neither zero nor infinite.
    n = 0;
    for (const char* e : exprs)
        Seed("compute", "e" + std::to_string(n++),
             std::string(e) + std::string(1, '\0') + std::string(60, '\x3f'));
    // The first literal is split because a hex escape takes every hex digit after it: \x9F
    // directly followed by e would be one escape, too large for a char. Of the rest, \xE9 before a
    // t is not valid UTF-8, 3.4028235e38 is the largest float, and 1e-45 rounds to the smallest
    // float above zero.
    const char* texts[] = {"Gr\xC3\xBC\xC3\x9F"
                           "e 1.5e3",
                           "\xCE\xB1\xCE\xB2\xF0\x9F\x98\x80",
                           "  -2.75  ",
                           "m",
                           "\xE9t\xE9",
                           "3.4028235e38",
                           "1e-45"};
    n = 0;
    for (const char* t : texts)
        Seed("text", "t" + std::to_string(n++), t);
}

void PluginSeeds()
{
    // Library, sizes and options, then (kind byte, float) per value.
    auto block = [](uint8_t lib, std::vector<uint8_t> head, int nValues) {
        // The result is one library byte, the head bytes as given, and five bytes for each value.
        // The "fill" seed is thus 1 + 4 + 20 * 5 = 105 bytes long.
        std::string s(1, char(lib));
        s.append(head.begin(), head.end());
        for (int i = 0; i < nValues; ++i) {
            // The kind byte is 0 for values 5, 22 and 39 and 200 for the others, so the blocks of
            // 20 and 18 values hold one value of the other kind and the block of 42 holds three.
            s += char(i % 17 == 5 ? 0 : 200);
            // The values repeat but look irregular and lie between 0 and 10.5; i = 5 gives 185 %
            // 11 = 9 plus 0.25 * 2, so 9.5. All are multiples of a quarter and hence exact as
            // floats.
            float v = float((i * 37) % 11) + 0.25f * float(i % 3);
            s.append(reinterpret_cast<const char*>(&v), sizeof v);
        }
        return s;
    };
    // The number of values must go with the sizes in the head: 5 * 4 = 20 here, and 6 * 3 = 18 for
    // the cluster block.
    Seed("plugin_block", "fill", block(0, {5, 4, 1, 1}, 20));
    Seed("plugin_block", "mcr", block(1, {4, 5, 0x05}, 42));
    Seed("plugin_block", "cluster", block(2, {6, 3, 3, 2, 0, 0, 1, 2, 0, 1, 2}, 18));
}

/// MVACDF files (first byte 0) and MAT-files (first byte 7: with both name arrays) of our exports.
void ExchangeSeeds()
{
    // The process number in the name keeps two runs at the same time from writing into, or
    // removing, each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("fuzz_seeds_exchange_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto t = Table(3, 4);
    CMVACDFImpExpHandler cdf;
    auto sink = cdf.GetExportInterface(emFileExport, nullptr);
    // A return of 0 means success; an export that fails only leaves out its seed, and the run goes
    // on.
    if (cdf.DoExportFile((dir / "t.cdf").string(), t.get(), sink.get()) == 0)
        Seed("exchange", "cdf", std::string(1, '\0') + Bytes(dir / "t.cdf"));
    CMatlabImpExpHandler mat;
    // The first byte 7 is 1 + 2 + 4: odd chooses the MAT-file reader in the exchange target, and
    // the bits 2 and 4 make it ask for the sample names and the variable names.
    if (mat.DoExportFile((dir / "t.mat").string(), t.get(), nullptr) == 0)
        Seed("exchange", "mat", std::string(1, '\7') + Bytes(dir / "t.mat"));
    fs::remove_all(dir);
}

/// Older and instrument files: our version-5 data and old text exports (first bytes 3 and 4),
/// and the readers' committed fixtures of a Lotus sheet (0), an NSAS data file (1) and a Tracker
/// calibration file (2).
void OldFileSeeds()
{
    const fs::path dir = fs::temp_directory_path() / ("fuzz_seeds_old_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto t = Table(3, 4);
    auto v5 = NewV5Handler(10);
    auto v5Sink = v5->GetExportInterface(emFileExport, nullptr);
    if (v5->DoExportFile((dir / "D.VTS").string(), t.get(), v5Sink.get()) == 0)
        Seed("old_files", "v5", std::string(1, '\3') + Bytes(dir / "D.VTS"));
    auto text = NewVeltAsciiHandler();
    auto textSink = text->GetExportInterface(emFileExport, nullptr);
    if (text->DoExportFile((dir / "t.inp").string(), t.get(), textSink.get()) == 0)
        Seed("old_files", "inp", std::string(1, '\4') + Bytes(dir / "t.inp"));
    fs::remove_all(dir);
    // The same folder as kData, spelled out because kData is declared only after this function.
    const fs::path data = fs::path(VELTRANE_SOURCE_DIR) / "tests" / "impexp" / "data";
    Seed("old_files", "wk3", std::string(1, '\0') + Bytes(data / "lotus_wk3.wk3"));
    Seed("old_files", "da", std::string(1, '\1') + Bytes(data / "instruments" / "three.da"));
    Seed("old_files", "cal", std::string(1, '\2') + Bytes(data / "instruments" / "two.cal"));
}

// The source folder is fixed when the program is built, so the fixtures are found from any working
// directory, but only while the source tree stays where it was.
const fs::path kData = fs::path(VELTRANE_SOURCE_DIR) / "tests" / "impexp" / "data";

/// Texts of each layout with the option bytes that read them (delimiters, names, stream size).
void DelimitedTextSeeds()
{
    // The prefixes are the two option bytes that DelimitedTextFuzz.cpp takes apart. In 0x68, for
    // example, the bits 64, 32 and 8 turn on sample names, variable names and the double quote as
    // qualifier. The explicit lengths keep zero bytes, in the prefixes and in the last two texts;
    // a changed text with zeros needs its length counted again (15 and 12 now).
    const std::pair<std::string, std::string> texts[] = {
        {std::string("\x68\x00", 2), ",V1,V2\nS1,1,2\nS2,3,4\n"},
        {std::string("\x6A\x00", 2), "\tV1\tV2\nS1\t1\t\t3\nS2\t4\t5\t6\n"},
        {std::string("\x69\x00", 2), "\"a;b\";1,5;2\n\"two\nlines\";3;4\n"},
        {std::string("\x83\x49", 2), "1 2 3\n4 5 6\n"},
        {std::string("\x68\x01", 2), "header\n,V1\nS1,1e-40\nS2,m\n"},
        {std::string("\x69\x00", 2), "a;b\nS1;1.234;0,25\nS2;-1 234,5;Inf\n"},
        {std::string("\x03\x00", 2), std::string("1 2\n-11\0 0\n3 4\n", 15)},
        {std::string("\x00\x00", 2), std::string("1,2\n3,-15\0\0\0", 12)},
    };
    int n = 0;
    for (const auto& [prefix, text] : texts)
        Seed("delimited_text", "text" + std::to_string(n++), prefix + text);
    Seed("delimited_text", "csv", std::string("\x68\x00", 2) + Bytes(kData / "csv_minimal.csv"));
    // Other writers' files (R, numpy, LibreOffice, gnumeric), read with names and with the look.
    for (const auto& e : fs::directory_iterator(kData / "textlook"))
        if (e.path().extension() != ".txt" || e.path().stem() == "numpy_default")
            Seed("delimited_text", e.path().stem().string(),
                 std::string(e.path().stem() == "lo_semicolon"    ? "\x6D\x00"
                             : e.path().stem() == "numpy_default" ? "\x6F\x00"
                                                                  : "\x6C\x00",
                             2) +
                     Bytes(e.path()));
    // Numbers of spreadsheets in three locales, gnumeric, R, pandas and gfortran, with the look:
    // comma, names and quotes, or the blank for the fixed-width tables.
    for (const auto& e : fs::directory_iterator(kData / "textnumbers"))
        if (e.path().stem() != "expected") {
            // rfind with position 0 can match only at the start, so this asks whether the name
            // begins with "fortran".
            const bool bBlank =
                e.path().stem().string().rfind("fortran", 0) == 0 || e.path().stem() == "r_fixed_blank";
            // 0x63 is 99, and 99 % 6 = 3 picks the blank; 0x6C is 108, and 108 % 6 = 0 picks the
            // comma. Both have the bits for the two kinds of names (32 and 64), but only 0x6C has
            // the quote's (8). The second byte 4 asks for the import dialog's look. The prefix in
            // the name keeps these apart from the files of the textlook folder.
            Seed("delimited_text", "numbers_" + e.path().stem().string(),
                 std::string(bBlank ? "\x63\x04" : "\x6C\x04", 2) + Bytes(e.path()));
        }
}

/// The committed JCAMP-DX fixtures (first byte 0: one file) and a writer input (first byte 2).
void JcampSeeds()
{
    for (const fs::path folder : {kData / "spectra", kData / "jcamp"})
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().extension() == ".jdx")
                Seed("jcamp", e.path().stem().string(), std::string(1, '\0') + Bytes(e.path()));
    std::string w = std::string("\x02\x01\x05\x02", 4);
    // Values at the edges of single precision: 1e-37 is just above the smallest normal float
    // (about 1.18e-38) and 1e-40 below it, 16777216 is 2^24, after which not every whole number
    // has a float, and 0.1 has no exact binary form.
    for (float f : {1e-37f, 16777216.0f, 0.1f, -2.5f, 1e-40f}) {
        char b[4];
        std::memcpy(b, &f, 4);
        w.append(b, 4);
    }
    Seed("jcamp", "writer", w);
}

/// SPC fixtures (0), a Guided Wave scan (1), a Spectral file (2), an F3D scan (3), an APC header
/// with its observations (4).
void SpectrumFileSeeds()
{
    for (const auto& e : fs::directory_iterator(kData / "spectra"))
        if (e.path().extension() == ".spc")
            Seed("spectrum_files", e.path().stem().string(), std::string(1, '\0') + Bytes(e.path()));
    // The first byte stands in a literal of its own because the text begins with 1, a hex digit:
    // written together, \x011 would be the single byte 0x11.
    Seed("spectrum_files", "guided_wave",
         "\x01"
         "1  DF1A\r\n2  System A\r\n801 6\r\n802 10\r\n804 15\r\n806 1\r\n9999\r\n1.5\r\n2\r\n7\r\n");
    // A zeroed block of 484 bytes in which only a few fields are set, followed by the values, 496
    // bytes in all. The fields are found by their offsets, so nothing may be inserted before them.
    std::string asd(484, '\0');
    std::memcpy(asd.data(), "ASD", 3);
    asd[178] = 0x61;
    asd[179] = 5;
    const float first = 350, step = 1;
    // Offsets 191 and 195 are not multiples of four, so the floats are copied bytewise instead of
    // being stored through a float pointer.
    std::memcpy(asd.data() + 191, &first, 4);
    std::memcpy(asd.data() + 195, &step, 4);
    // Equal to the number of values appended below; change both together.
    asd[204] = 3;
    for (float v : {1.5f, 2.5f, 3.5f}) {
        char b[4];
        std::memcpy(b, &v, 4);
        asd.append(b, 4);
    }
    Seed("spectrum_files", "spectral", "\x02" + asd);
    Seed("spectrum_files", "f3d",
         "\x03"
         "Title\r\n250\r\n260\r\n5\r\n300\r\n310\r\n10\r\n32\r\n0\r\n1\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
    const std::string hdr = "1,2,2,0,0,6,0\r\n1,2310\r\nWheat\r\nProtein\r\nx\r\nx\r\nx\r\nx\r\nSeries,\r\n";
    std::string apc = "\x04";
    apc += char(0);
    // The header's length goes into a single byte, 60 for this text, so a longer header must stay
    // below 256 bytes or the length is cut.
    apc += char(hdr.size());
    Seed("spectrum_files", "apc", apc + hdr + std::string(24, '\x81'));
}

/// BFF-3 files of the reader's test fixture: three samples read once (0), and read twice with the
/// file name added (3).
void Bff3Seeds()
{
    // The same bytes serve both seeds; only the first byte, which chooses the way of reading,
    // differs.
    const std::string bytes = bff3_test::Bytes(bff3_test::File{}, 3);
    Seed("bff3_file", "three", std::string(1, '\0') + bytes);
    Seed("bff3_file", "twice", std::string(1, '\3') + bytes);
}

/// Our own clipboard renderings of a table: BIFF (0), XlTable (1), the editor's format (2), and
/// the committed BIFF streams.
void ClipboardSeeds()
{
    auto t = Table(3, 4);
    std::unique_ptr<CExportInterface> writers[] = {
        std::make_unique<CBiffExpInterface>(emClipboardExport, "Biff", 4),
        std::make_unique<CXlTableExpInterface>(emClipboardExport, "XlTable"),
        std::make_unique<CVeltEditorExpInterface>(emClipboardExport, "Editor"),
    };
    // k is both the place in the array and the first byte of the seed, so the order of the writers
    // above must follow the target's numbering.
    for (int k = 0; k < 3; ++k) {
        plat::CMemFile f;
        if (writers[k]->InitExport(&f, "", t->GetNumSam(), t->GetNumVar(), 0) != 0)
            continue;
        CImpExpHandler::ExportCrossSet(*t, CSet(1, t->GetNumSam()), CSet(1, t->GetNumVar()),
                                       writers[k].get());
        // The export is ended before its bytes are taken, since a writer may put its closing
        // records only here.
        writers[k]->ExitExport();
        Seed("clipboard", "ours" + std::to_string(k), std::string(1, char(k)) + f.Bytes());
    }
    for (const char* name : {"biff2.bin", "biff3.bin", "biff4.bin", "xlwt_biff8.bin"})
        Seed("clipboard", name, std::string(1, '\0') + Bytes(kData / name));
}

void XlsSeeds()
{
    // Whole files, and their workbook streams (which the target puts into a compound file).
    for (const char* name : {"xls_range.xls", "xls_formulas.xls", "xls_kinds.xls", "xls_kinds_1904.xls",
                             "xls_records_index.xls", "xls_gnumeric.xls", "xls_libreoffice.xls",
                             "xls_format_lost.xls", "xls_wide_gnumeric.xls", "xls_wide_libreoffice.xls",
                             "xls_wide_biff7.xls", "xls_wide_format_index.xls", "xls_long_text_biff7.xls"}) {
        const std::string file = Bytes(kData / name);
        Seed("xls", name, file);
        std::string stream;
        // An empty answer means that the stream was read. For any other answer only the whole file
        // becomes a seed.
        if (VeltDBServiceNs::ReadWorkbookStream(file, stream).empty())
            Seed("xls", std::string(name) + ".stream", stream);
    }
}

/// A result of every class the program writes: the committed PCA result and the results of the
/// reference tests' fixtures where present.
void MoreResultSeeds()
{
    const fs::path results = fs::path(VELTRANE_SOURCE_DIR) / "tests" / "results" / "reference" / "data";
    if (fs::exists(results / "oliveoil_result.11D"))
        Seed("result_file", "pca", Bytes(results / "oliveoil_result.11D"));
}

/// Our own files as File > Import meets them: the first byte names the extension the target gives
/// the file (0 a table, 1 PCA, 2 curve resolution, 3 PLS1, 4 three-way PLS), then the file, of
/// tables and results computed here.
void OwnImportSeeds()
{
    const fs::path dir = fuzz::Folder();
    auto seed = [&](char kind, const char* name, const fs::path& p) {
        Seed("own_import", name, std::string(1, kind) + Bytes(p));
    };
    auto t = Table(6, 8);
    t->SaveToFile((dir / "own.00D").string());
    seed('\0', "table", dir / "own.00D");
    const fs::path results = fs::path(VELTRANE_SOURCE_DIR) / "tests" / "results" / "reference" / "data";
    if (fs::exists(results / "oliveoil_result.11D"))
        seed('\1', "pca", results / "oliveoil_result.11D");
    // Runs an analysis to its end and reports whether it succeeded. ExitAnalysis is called in both
    // cases and told the outcome; the callers save a result only after true, so a failed analysis
    // leaves out its seed.
    auto run = [](CResData& r) {
        bool ok = false;
        {
            // The engine is never called by name: it has to exist while RunAnalysis works. The
            // inner block ends it before ExitAnalysis, and the engine, declared second, goes
            // before the dialog it points to.
            CEngineProgressDlg dlg;
            CEngineRun engine(&r, &dlg);
            ok = r.RunAnalysis();
        }
        r.ExitAnalysis(ok);
        return ok;
    };
    // A curve resolution of mixtures of two spectra: components, residuals per component.
    RegisterMCRResultClasses();
    // Sample i is i/8 of the first spectrum plus (9 - i)/8 of the second, so one fades in as the
    // other fades out. Variable 4 of sample 1 is 0.125 * 8 + 1 * 3 = 4. All values are positive,
    // in keeping with the non-negativity settings below.
    const float s1[6] = {0.5f, 1, 4, 8, 4, 1}, s2[6] = {0.2f, 0.5f, 1, 3, 7, 3};
    auto mix = Table(6, 8);
    for (int v = 1; v <= 6; ++v)
        for (int i = 1; i <= 8; ++i)
            mix->GetRawDataMatrix()->SetValue(float(i) / 8.0f * s1[v - 1] + float(9 - i) / 8.0f * s2[v - 1],
                                              v, i, mix->GetRawDataMatrix()->GetStartPln());
    // Table has already set up the buffers for its own values; this is repeated because the cells
    // have been overwritten since.
    mix->SetupVarDataBufs();
    CResMCRData mcr;
    mcr.Initialize();
    mcr.SetNonNegConc(1);
    mcr.SetNonNegSpectra(1);
    mcr.InitAnalysis(mix.get(), CSet(std::string_view("1-8")), CSet(std::string_view("1-6")), CSet(), CSet(),
                     CSet(), CSet(), CSet());
    if (run(mcr)) {
        mcr.SaveToFile((dir / "own.12D").string());
        seed('\2', "mcr", dir / "own.12D");
    }
    // A PLS1 of five variables on the sixth.
    RegisterCalibrationResultClasses();
    CResPLS1Data pls;
    pls.Initialize();
    pls.GetModel().SetCalibrationMethod(CM_PLS1);
    pls.GetModel().SetNumPCs(2);
    pls.GetModel().SetCenteringMethod(MC_MEAN);
    pls.GetModel().SetValidationMethod(VAL_METHOD_LEVERAGE);
    pls.SetWarningsInMemory(true);
    pls.InitAnalysis(mix.get(), CSet(std::string_view("1-8")), CSet(std::string_view("1-5")),
                     CSet(std::string_view("6")), CSet(), CSet(), CSet(), CSet());
    if (run(pls)) {
        pls.SaveToFile((dir / "own.41D").string());
        seed('\3', "pls1", dir / "own.41D");
    }
    // A three-way PLS: coefficients and residuals per component over primary variables.
    Register3DResultClasses();
    auto x = std::make_unique<CRaw3DData>();
    x->Initialize();
    // The six variable names run with the secondary number fastest (P1-S1, P1-S2, P2-S1 and so
    // on), the same order as the column (p - 1) * 2 + q used for the values: p = 2, q = 1 is
    // column 3. Both loops must change together.
    CNameList vn, sn;
    for (int p = 1; p <= 3; ++p)
        for (int q = 1; q <= 2; ++q)
            vn.push_back(MakeName("P" + std::to_string(p) + "-S" + std::to_string(q)));
    for (int i = 1; i <= 8; ++i)
        sn.push_back(MakeName("s" + std::to_string(i)));
    CVarProps vp;
    vp.Initialize();
    vp.SetVarLevelType(VL_REAL_VALUE);
    vp.SetDataType(DT_CONTINUOUS);
    CSamProps sp;
    sp.Initialize();
    x->CreateMatrix(3, 2, 8, 0, vp, sp, std::move(vn), std::move(sn));
    CMatrix* m = x->GetRawDataMatrix();
    m->SetDataStorage(MDS_MEMORY);
    for (int p = 1; p <= 3; ++p)
        for (int q = 1; q <= 2; ++q)
            for (int i = 1; i <= 8; ++i)
                m->SetValue(
                    float((std::sin(i * 1.3) + 2) * (q + 1) * (p + 0.5) + std::cos(i * 0.7) * (3 - q)),
                    (p - 1) * 2 + q, i, m->GetStartPln());
    x->SetupVarDataBufs();
    // The response comes from a table of its own, which needs the same eight samples as the
    // three-way data.
    auto y = Table(1, 8);
    CRes3DPLSData npls;
    npls.Initialize();
    npls.GetModel().SetCalibrationMethod(CM_3DPLS);
    npls.GetModel().SetNumPCs(2);
    npls.GetModel().SetValidationMethod(VAL_METHOD_LEVERAGE);
    npls.GetModel().SetCenteringMethod(MC_MEAN);
    npls.InitAnalysis(x.get(), y.get(), CSet(1, 8), CSet(1, 2), CSet(1, 3), CSet(std::string_view("1")),
                      CSet(), CSet(), CSet(), CSet(), CSet());
    if (run(npls)) {
        npls.SaveToFile((dir / "own.44D").string());
        seed('\4', "npls", dir / "own.44D");
    }
}

} // namespace

/// The inputs that were findings, kept as the normal tests' fixtures in
/// tests/<folder>/data/fuzz/<target>/: each becomes a seed of its target again.
void FindingSeeds()
{
    // The folders are searched at run time, so a new finding needs no entry here. Folders without
    // data/fuzz are passed over. The prefix "finding." keeps a fixture from replacing a generated
    // seed, but two folders that serve the same target must not use the same file name.
    const fs::path tests = fs::path(VELTRANE_SOURCE_DIR) / "tests";
    for (const auto& folder : fs::directory_iterator(tests)) {
        const fs::path fuzzData = folder.path() / "data" / "fuzz";
        if (!fs::is_directory(fuzzData))
            continue;
        for (const auto& target : fs::directory_iterator(fuzzData))
            for (const auto& input : fs::directory_iterator(target.path()))
                Seed(target.path().filename().string(), "finding." + input.path().filename().string(),
                     Bytes(input.path()));
    }
}

// Returns 2 for wrong arguments, 1 when a seed function throws a standard exception and 0
// otherwise. The output folder and the class registration come first because the functions below
// rely on both. After an exception the seeds already written stay in the folder, and the remaining
// functions do not run.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    g_out = argv[1];
    fuzz::StartOnce({RegisterDataTableClasses});
    try {
        TableSeeds();
        ArchiveSeeds();
        OptionSeeds();
        PaneSeeds();
        EventLogSeeds();
        TextSeeds();
        PluginSeeds();
        ExchangeSeeds();
        OldFileSeeds();
        ResultSeeds();
        MoreResultSeeds();
        DelimitedTextSeeds();
        JcampSeeds();
        SpectrumFileSeeds();
        Bff3Seeds();
        ClipboardSeeds();
        XlsSeeds();
        OwnImportSeeds();
        FindingSeeds();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
