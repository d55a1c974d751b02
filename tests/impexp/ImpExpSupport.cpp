/*
 * Supports import and export tests in three ways: recording doubles, small tables to export, and
 * checks of imported results. The recording sink and target turn the calls they receive into short
 * text lines in `calls`, so a test can compare a whole transfer with a list of strings. Reference
 * tables are read from tab-separated text into a map and then compared cell by cell with an
 * imported table. The last function runs one text file through file import, paste or drop and
 * gathers the outcome in a single struct.
 */
#include "ImpExpSupport.h"

#include "base/Codes.h"
#include "base/MissingValue.h"
#include "impexp/TableImportTarget.h"

#include <charconv>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

#include <sys/resource.h>
#include <unistd.h>

namespace ie_test {

// A negative row or column and an empty text are left out together with their space. Line("V", 2,
// 3, "0.5") gives "V 2 3 0.5", while Line("V", -1, 3, "") gives "V 3".
std::string CRecordingSink::Line(const char* k, int32_t r, int32_t c, const std::string& s)
{
    std::string out = k;
    if (r >= 0) {
        out.push_back(' ');
        out.append(std::to_string(r));
    }
    if (c >= 0) {
        out.push_back(' ');
        out.append(std::to_string(c));
    }
    if (!s.empty()) {
        out.push_back(' ');
        out.append(s);
    }
    return out;
}

// Without a precision, to_chars writes the shortest text that reads back as the same double,
// whatever the locale: 0.1 becomes "0.1". Missing values are caught first and become "m".
static std::string Num(double v)
{
    if (IsMiss(v))
        return "m";
    char b[64];
    auto r = std::to_chars(b, b + sizeof b, v);
    return std::string(b, r.ptr);
}

void CRecordingSink::PutValue(int32_t r, int32_t c, double v)
{
    calls.push_back(Line("V", r, c, Num(v)));
}

// The offered ranges are kept in data, varNames and samNames even on refusal, so a test can
// inspect them. Only acceptance copies them to the m_ ranges; refusal leaves those as they were
// and marks the data range as the failed one.
bool CRecordingTarget::CanImport(const CCellRange& d, const CCellRange& v, const CCellRange& s)
{
    ++canImportCalls;
    data = d;
    varNames = v;
    samNames = s;
    if (refuse) {
        m_nFailedRange = FOCUS_DATA;
        return false;
    }
    m_DataRange = d;
    m_VarNamesRange = v;
    m_SamNamesRange = s;
    return true;
}

// Prefix that shows which range a cell call belongs to. With the focus on variable names,
// PutText(1, 2, "x") is recorded as "vnT 1 2 x"; outside the two name ranges it is just "T 1 2 x".
std::string CRecordingTarget::Focus() const
{
    return m_nFocus == FOCUS_VARNAMES ? "vn" : (m_nFocus == FOCUS_SAMNAMES ? "sn" : "");
}

bool CRecordingTarget::PutValue(int32_t r, int32_t c, double v)
{
    calls.push_back(Focus() + "V " + std::to_string(r) + " " + std::to_string(c) + " " + Num(v));
    return true;
}
bool CRecordingTarget::PutText(int32_t r, int32_t c, const char* s)
{
    calls.push_back(Focus() + "T " + std::to_string(r) + " " + std::to_string(c) + " " + (s ? s : "<null>"));
    return true;
}
bool CRecordingTarget::PutBool(int32_t r, int32_t c, bool b)
{
    calls.push_back(Focus() + "B " + std::to_string(r) + " " + std::to_string(c) + " " + (b ? "1" : "0"));
    return true;
}
void CRecordingTarget::CountUnwritten(int64_t n)
{
    // A zero count leaves no line, so expected lists mention it only when something was left
    // unwritten.
    if (n != 0)
        calls.push_back("UNWRITTEN " + std::to_string(n));
}
bool CRecordingTarget::PutBlank(int32_t r, int32_t c)
{
    calls.push_back(Focus() + "E " + std::to_string(r) + " " + std::to_string(c));
    return true;
}
bool CRecordingTarget::PutVarProps(int32_t c, const CVarProps&)
{
    calls.push_back("VP " + std::to_string(c));
    return true;
}
bool CRecordingTarget::PutSamProps(int32_t r, const CSamProps&)
{
    calls.push_back("SP " + std::to_string(r));
    return true;
}
bool CRecordingTarget::PutVarName(int32_t c, const CName& n)
{
    calls.push_back("VN " + std::to_string(c) + " " + n.GetName());
    return true;
}
bool CRecordingTarget::PutSamName(int32_t r, const CName& n)
{
    calls.push_back("SN " + std::to_string(r) + " " + n.GetName());
    return true;
}
void CRecordingTarget::PutSetUpdate(const CSet& s)
{
    calls.push_back("SET " + s.GetSetName() + " " + std::to_string(s.GetSetType()) + " " +
                    s.GetIntervalString());
}
void CRecordingTarget::PutInstrParam(const char* s)
{
    calls.push_back(std::string("IP ") + s);
}

std::unique_ptr<CRawData> FilledTable(int nVars, int nSams, float fFill)
{
    RegisterDataTableClasses();
    return dt_test::MemoryTable(
        nVars, nSams, [fFill](int, int) { return fFill; }, "v", "s");
}

void MakeLowHigh(CRawData& t, int v)
{
    CVarProps* cat = t.GetXVarProps(v);
    cat->SetDataType(DT_CATEGORY);
    cat->SetVarLevelType(VL_N_LEVEL);
    cat->AddCatLevel("low");
    cat->AddCatLevel("high");
}

// The cells receive 0 and 1, not the level values 0.5 and 2.5. Samples count from 1 and the
// columns run in opposite phase: sample 1 gets 1 in nCat and 0 in nCont, sample 2 the reverse.
// Only the start plane is written.
void MakeLevelledPair(CRawData& t, int nCat, int nCont)
{
    MakeLowHigh(t, nCat);
    CVarProps* cont = t.GetXVarProps(nCont);
    cont->SetDataType(DT_CONTINUOUS);
    cont->SetVarLevelType(VL_N_LEVEL);
    cont->AddContLevel(0.5f);
    cont->AddContLevel(2.5f);
    CMatrix* m = t.GetRawDataMatrix();
    for (int s = 1; s <= t.GetNumSam(); ++s) {
        m->SetValue(float(s % 2), nCat, s, m->GetStartPln());
        m->SetValue(float((s + 1) % 2), nCont, s, m->GetStartPln());
    }
}

// Each line holds a table name, a kind, then fields: "V" lists the variable names, "S" gives a
// sample name and its values. A file that can't be opened yields an empty map.
std::map<std::string, SReferenceTable> ReadReferenceTables(const std::string& path)
{
    std::map<std::string, SReferenceTable> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        for (size_t a = 0;;) {
            const size_t b = line.find('\t', a);
            // Empty fields are kept, so columns stay aligned: "a", tab, tab, "b" gives three
            // fields, and a trailing tab adds an empty last one.
            f.push_back(line.substr(a, b == std::string::npos ? std::string::npos : b - a));
            if (b == std::string::npos)
                break;
            a = b + 1;
        }
        if (f.size() < 2)
            continue;
        SReferenceTable& t = out[f[0]];
        if (f[1] == "V") {
            t.varNames.assign(f.begin() + 2, f.end());
        } else if (f[1] == "S" && f.size() >= 3) {
            // Names and value rows grow together, so one index serves both in
            // ExpectReferenceTable.
            t.samNames.push_back(f[2]);
            t.values.emplace_back(f.begin() + 3, f.end());
        }
    }
    return out;
}

// The first row sets the expected width, and every other row must be at least as wide because it
// is indexed up to that width. A failed ASSERT leaves only this function; the caller runs on.
void ExpectReferenceTable(const CRawData& t, const SReferenceTable& ref, bool bVarNames, bool bSamNames)
{
    ASSERT_FALSE(ref.values.empty()) << "no reference";
    const size_t nVars = ref.values[0].size();
    ASSERT_EQ(t.GetNumVar(), int32_t(nVars));
    ASSERT_EQ(t.GetNumSam(), int32_t(ref.values.size()));
    if (bVarNames) {
        for (size_t v = 0; v < nVars && v < ref.varNames.size(); ++v) {
            EXPECT_EQ(VarName(t, int(v + 1)), ref.varNames[v]) << "variable " << v + 1;
        }
    }
    for (size_t s = 0; s < ref.values.size(); ++s) {
        if (bSamNames) {
            EXPECT_EQ(SamName(t, int(s + 1)), ref.samNames[s]) << "sample " << s + 1;
        }
        for (size_t v = 0; v < nVars; ++v) {
            const std::string& r = ref.values[s][v];
            const float got = Value(t, int(v + 1), int(s + 1));
            // This test must precede the parsing, since from_chars would accept "inf" as a number.
            // All three spellings expect a missing value.
            if (r == "NA" || r == "inf" || r == "-inf") {
                EXPECT_TRUE(IsMiss(got)) << "sample " << s + 1 << " variable " << v + 1 << ": " << got;
                continue;
            }
            float want = 0;
            const auto res = std::from_chars(r.data(), r.data() + r.size(), want);
            // The whole field must parse to count as a number: "3rd" stops after the 3 and is
            // therefore compared as text with the formatted cell.
            if (res.ec != std::errc() || res.ptr != r.data() + r.size()) { // a text: the level shown
                EXPECT_EQ(t.GetVarPropsList()[v]->FormatCellValue(got, 0, false), r)
                    << "sample " << s + 1 << " variable " << v + 1;
                continue;
            }
            EXPECT_EQ(got, want) << "sample " << s + 1 << " variable " << v + 1 << " (" << r << ")";
        }
    }
}

void LimitAddressSpace()
{
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    statm >> pages;
    rlimit r{};
    getrlimit(RLIMIT_AS, &r);
    // The first statm field is the mapped size in pages, so the soft limit becomes the present
    // size plus 256 MiB: with 100 MiB mapped, 356 MiB. It applies to the whole process and stays
    // in force after the return; the hard limit is passed back unchanged.
    r.rlim_cur = pages * size_t(sysconf(_SC_PAGESIZE)) + (256u << 20);
    setrlimit(RLIMIT_AS, &r);
}

// On the paste and drop roads, sStep names the first step that refused, and the result, options
// and table then keep their defaults. An empty sStep means the import itself was run.
STextRoadRun ReadTextOnRoad(const std::string& path, ETextRoad road, EDecimalSign desktop)
{
    STextRoadRun run;
    test::ScriptedHooks hooks;
    CAsciiImpExpHandler handler;
    handler.SetDesktopDecimalSign(desktop);
    CProposalChooser chooser;
    handler.SetChooser(&chooser);
    if (road == ETextRoad::FILE) {
        CTableImportTarget target(IMPORT_FILE);
        run.nResult = handler.DoImportFile(path, &target);
        run.table = target.TakeTable();
        run.options = chooser.shown;
    } else {
        std::ifstream in(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        plat::CMemFile f{std::string_view(text)};
        CSize size;
        CTableImportTarget target(road == ETextRoad::PASTE ? IMPORT_PASTE : IMPORT_DROP);
        const bool bSized = handler.GetClipboardSize(&f, &size);
        // Rewinds so that the next step starts at the first byte, wherever the sizing stopped
        // reading.
        f.SeekToBegin();
        if (!bSized)
            run.sStep = "GetClipboardSize";
        else if (road == ETextRoad::PASTE && !handler.ChoosePasteOptions(&f, &size))
            run.sStep = "ChoosePasteOptions";
        else if (road == ETextRoad::DROP && !handler.PrepareDrop(&f, &size))
            run.sStep = "PrepareDrop";
        else if (!target.CanImportClipboard(size))
            run.sStep = "CanImportClipboard";
        if (run.sStep.empty()) {
            // A drop takes its options from the handler's defaults; a paste reports what the
            // chooser was shown.
            run.options = road == ETextRoad::DROP ? std::optional<CAsciiOptions>(handler.DropDefaults(&f))
                                                  : chooser.shown;
            run.nResult = handler.DoImportClipboard(&f, &target);
            run.table = target.TakeTable();
        }
    }
    // Collected on every road, even after a refused step, so message boxes raised by the refusal
    // can be checked.
    run.boxes = hooks.boxes;
    run.signs = handler.LastDecimalSigns();
    return run;
}

} // namespace ie_test
