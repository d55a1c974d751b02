/*
 * Imports fixed-length binary calibration records as a table of samples, with an optional text
 * file beside them that assigns samples to sets. DoImportFile reads and checks the whole binary
 * file into arrays first, calling ReadSampleDivision before the record loop because
 * GetSampleSetLevel looks up each sample name in the list it fills. The target is asked with
 * CanImport only when every record has been decoded, then receives values, names, category
 * properties and sets in turn. A bad binary file stops the import, while a bad set file costs only
 * the set information.
 */
#include "impexp/Tracker.h"

#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "impexp/SpectrumCommon.h"
#include "matrix/VarProps.h"
#include "numeric/Msg.h"
#include "platform/Text.h"
#include "sets/Set.h"

#include <cmath>
#include <cstring>

namespace {

// Messages are picked by position (kMsg[0], kMsg[2] and so on), so a new one belongs at the end.
const char* const kMsg[] = {
    "General file IO error",           "Unexpected end of file %s",
    "Not a valid Tracker CALDAT file", "Illegal format of instid field in CalDat record",
    "Incorrect file format",           "ambiguous sample set definition for sample %s"};

// Builds the value from four bytes, lowest first, so the result does not depend on the byte order
// of the host. The bytes are combined one at a time because p need not be aligned: the first
// channel lies at the odd offset 35 of its record.
float F32(const uint8_t* p)
{
    uint32_t u = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

// Strips spaces and tabs only; a carriage return stays. A text of nothing but blanks gives an
// empty string, since a then reaches b and the second loop does not run.
std::string Trim(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t'))
        --b;
    return s.substr(a, b - a);
}

/// The sample name field: leading blanks skipped, up to the first zero byte, trailing blanks dropped.
std::string NameField(const uint8_t* p)
{
    const char* c = reinterpret_cast<const char*>(p);
    // The field holds at most 10 bytes and needs no closing zero when it is full, hence strnlen.
    return Trim(plat::Cp1252ToUtf8(std::string_view(c, strnlen(c, 10))));
}

// Thrown and caught inside DoImportFile: carries the text to show before IMPEXP_FAILED is
// returned.
struct SFail {
    std::string text;
};

} // namespace

CTrackerImpExpHandler::CTrackerImpExpHandler() : CFileImportHandler("-1")
{
    m_sHandlerName = "Tracker";
    m_sImportFilter = "Tracker|*.cal|";
    m_nImport = 1;
    m_nExport = 0;
}

// Fills m_Division with pairs of sample name and code (1 to 3) and returns true only when at least
// one pair was found. False covers a set file that is absent, unusable or without a known code;
// the caller then imports without the set column.
bool CTrackerImpExpHandler::ReadSampleDivision(const std::string& sCalFile)
{
    m_Division.clear();
    std::string path = spectrum::Folder(sCalFile) + spectrum::BaseName(sCalFile) + ".SET";
    // The lower-case extension is tried only when no regular file has the upper-case one, which
    // matters where file names are case-sensitive.
    if (!spectrum::IsRegularFile(path) &&
        spectrum::IsRegularFile(spectrum::Folder(sCalFile) + spectrum::BaseName(sCalFile) + ".set"))
        path = spectrum::Folder(sCalFile) + spectrum::BaseName(sCalFile) + ".set";
    if (!spectrum::IsRegularFile(path))
        return false;
    // Drops the pairs gathered so far, so that a set file failing halfway leaves no partial
    // division behind. Its false is the result of the whole method.
    auto report = [&](const std::string& msg) {
        ExclamationMsg("Reading file %s:\n%s\n\nImport will continue without sample set information",
                       path.c_str(), msg.c_str());
        m_Division.clear();
        return false;
    };
    std::string text;
    try {
        text = spectrum::ReadRegularFile(path, uint64_t(1) << 26);
    } catch (const std::exception&) {
        return report(kMsg[0]);
    }
    std::vector<std::string> lines;
    size_t p = 0;
    // With <= a text that ends in a line feed yields one more, empty line, and an empty text
    // yields a single empty line, which the two-line test below refuses.
    while (p <= text.size()) {
        size_t e = text.find('\n', p);
        std::string line = text.substr(p, e == std::string::npos ? std::string::npos : e - p);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        if (e == std::string::npos)
            break;
        p = e + 1;
    }
    // The second line must hold something, but its content is not looked at.
    if (lines.size() < 2 || Trim(lines[0]) != "Sample Division" || lines[1].empty())
        return report(kMsg[4]);
    // Entries run from the third line to the first empty one; whatever follows that is ignored.
    // The line is split at its first tab or comma: «S1,C2» gives the name «S1» and the code 2. A
    // line without a separator or with another code is passed over without a message.
    for (size_t i = 2; i < lines.size() && !lines[i].empty(); ++i) {
        const std::string& l = lines[i];
        const size_t sep = l.find_first_of("\t,");
        if (sep == std::string::npos)
            continue;
        const std::string name = Trim(l.substr(0, sep)), code = Trim(l.substr(sep + 1));
        const int32_t g = code == "C1" ? 1 : code == "C2" ? 2 : code == "V" ? 3 : 0;
        if (g == 0)
            continue;
        bool skip = false;
        for (const auto& [n, c] : m_Division)
            if (n == name) {
                // A name repeated with the same code is kept once; with a different code it makes
                // the whole division void.
                if (c != g) {
                    std::string msg = kMsg[5];
                    msg.replace(msg.find("%s"), 2, name);
                    return report(msg);
                }
                skip = true;
            }
        if (!skip)
            m_Division.emplace_back(name, g);
    }
    return !m_Division.empty();
}

// Turns the stored code 1 to 3 into the category level 0 to 2, so a sample listed with «C2» gives
// 1. A name that is not listed gives fMissing. m_bHasSetSpec must be set before the call.
float CTrackerImpExpHandler::GetSampleSetLevel(const std::string& sName) const
{
    if (!VCHECK_EXPR(m_bHasSetSpec, "m_bHasSetSpec", "CTrackerDataHandler::GetSampleSetLevel"))
        return fMissing;
    for (const auto& [n, c] : m_Division)
        if (n == sName)
            return float(c - 1);
    return fMissing;
}

// Each format error is thrown before the target is first used, so a file refused for its format
// leaves the target untouched.
int32_t CTrackerImpExpHandler::DoImportFile(const std::string& sFileName, CImportInterface* pTarget)
{
    if (!VCHECK_EXPR(!sFileName.empty() && pTarget, "AsFileName != NULL",
                     "CTrackerImpExpHandler::DoImportFile-1"))
        return IMPEXP_FAILED;
    m_Division.clear();
    m_bHasSetSpec = false;
    m_sProposedDocTitle = spectrum::BaseName(sFileName);
    bool refused = false;
    try {
        std::string bytes;
        try {
            bytes = spectrum::ReadRegularFile(sFileName);
        } catch (const CFileException&) {
            throw SFail{kMsg[0]};
        }
        if (bytes.empty())
            throw SFail{kMsg[0]};
        // The file has no header of its own: it must be a whole number of records, and their
        // number is the sample count.
        if (bytes.size() % kTrackerRecord != 0)
            throw SFail{kMsg[2]};
        const int64_t nSam = int64_t(bytes.size() / kTrackerRecord);
        // Rows are passed to the target as int32_t.
        if (nSam > INT32_MAX)
            throw SFail{kMsg[2]};
        m_bHasSetSpec = ReadSampleDivision(sFileName);
        const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
        std::vector<std::string> codes, names;
        const size_t ns = size_t(nSam);
        std::vector<float> chan(ns * 33), ref(ns), instr(ns), group(ns);
        bool overflow = false, any12 = false;
        for (int64_t i = 0; i < nSam; ++i) {
            const uint8_t* r = b + i * kTrackerRecord;
            for (int k = 0; k < 33; ++k) {
                const float v = F32(r + 35 + 4 * k);
                chan[size_t(i) * 33 + size_t(k)] = v;
                // Channels 12 to 33 are imported only if at least one sample has a value other
                // than zero in one of them; otherwise the table keeps the first 11.
                any12 = any12 || (k >= 11 && v != 0.0f);
            }
            const float rv = F32(r + 190);
            // A reference of exactly zero counts as not given.
            ref[size_t(i)] = rv == 0.0f ? fMissing : rv;
            // The four-character instrument code follows a slash at offset 8 or, failing that, at
            // offset 7. With the slash at 7 the code takes offsets 8 to 11. A record with neither
            // stops the import.
            const uint8_t* code = r[8] == '/' ? r + 9 : (r[7] == '/' ? r + 8 : nullptr);
            if (!code)
                throw SFail{kMsg[3]};
            const std::string c =
                plat::Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(code), 4));
            size_t pos = 0;
            // An instrument's value is its place in codes, in order of first appearance: codes A,
            // B, A give 0, 1, 0. Only 20 codes are kept; a sample with a further one gets a
            // missing value, while samples of the known 20 are still matched.
            while (pos < codes.size() && codes[pos] != c)
                ++pos;
            if (pos == codes.size() && codes.size() < 20)
                codes.push_back(c);
            if (pos < codes.size())
                instr[size_t(i)] = float(pos);
            else {
                instr[size_t(i)] = fMissing;
                overflow = true;
            }
            std::string name = NameField(r + 168);
            group[size_t(i)] = m_bHasSetSpec ? GetSampleSetLevel(name) : fMissing;
            names.push_back(name.empty() ? "*" : name);
        }
        // Columns are the channels, the reference, the instrument and, with a division, the sample
        // set. With 11 channels these are columns 0 to 10, 11, 12 and 13.
        const int32_t nX = any12 ? 33 : 11, nY = 1, nExtra = m_bHasSetSpec ? 2 : 1;
        const int32_t nCols = nX + nY + nExtra;
        const CCellRange data(0, int32_t(nSam - 1), 0, nCols - 1), varNames(0, 0, 0, nCols - 1),
            samNames(0, int32_t(nSam - 1), 0, 0);
        if (!pTarget->CanImport(data, varNames, samNames)) {
            refused = true;
            return IMPEXP_FAILED;
        }
        pTarget->InitImport();
        CImportGuard guard(pTarget);
        pTarget->m_nFocus = FOCUS_DATA;
        // The last branch is reached only with a division, since nCols leaves that column out
        // otherwise.
        for (int32_t j = 0; j < nCols; ++j)
            for (int64_t i = 0; i < nSam; ++i) {
                float v;
                if (j < nX)
                    v = chan[size_t(i) * 33 + size_t(j)];
                else if (j == nX)
                    v = ref[size_t(i)];
                else if (j == nX + 1)
                    v = instr[size_t(i)];
                else
                    v = group[size_t(i)];
                pTarget->PutValue(int32_t(i), j, double(v));
            }
        pTarget->m_nFocus = FOCUS_VARNAMES;
        for (int32_t j = 0; j < nX; ++j) {
            // Two digits counted from 1: column 0 is «ch_01», column 32 is «ch_33».
            char buf[8] = {'c', 'h', '_', char('0' + (j + 1) / 10), char('0' + (j + 1) % 10), 0};
            pTarget->PutText(0, j, buf);
        }
        pTarget->PutText(0, nX, "Reference");
        pTarget->PutText(0, nX + nY, "Instrument");
        CVarProps inst;
        inst.Initialize();
        inst.SetDataType(DT_CATEGORY);
        // Levels must be added in the order of codes, because the cells hold indexes into it.
        for (const auto& c : codes)
            inst.AddCatLevel(c.c_str());
        pTarget->m_nFocus = FOCUS_DATA;
        pTarget->PutVarProps(nX + nY, inst);
        if (m_bHasSetSpec) {
            pTarget->m_nFocus = FOCUS_VARNAMES;
            pTarget->PutText(0, nX + nY + 1, "Sampset");
            CVarProps ss;
            ss.Initialize();
            ss.SetDataType(DT_CATEGORY);
            // This order must match the levels 0, 1 and 2 from GetSampleSetLevel.
            for (const char* l : {"Cal1", "Cal2", "Val"})
                ss.AddCatLevel(l);
            pTarget->m_nFocus = FOCUS_DATA;
            pTarget->PutVarProps(nX + nY + 1, ss);
        }
        // Sets count columns and rows from 1, unlike the cell positions above: with 11 channels
        // the reference is column 11 in PutText and 12 here.
        pTarget->PutSetUpdate(spectrum::MakeSet(SET_ANYVARS, "X-vars", 1, nX, true));
        pTarget->PutSetUpdate(spectrum::MakeSet(SET_ANYVARS, "Reference", nX + 1, nX + 1, false));
        pTarget->m_nFocus = FOCUS_SAMNAMES;
        for (int64_t i = 0; i < nSam; ++i)
            pTarget->PutText(int32_t(i), 0, names[size_t(i)].c_str());
        pTarget->m_nFocus = FOCUS_DATA;
        // The sample sets.
        pTarget->PutSetUpdate(
            spectrum::MakeSet(SET_ANYSAMS, spectrum::BaseName(sFileName), 1, int32_t(nSam), false));
        if (m_bHasSetSpec) {
            // Builds a sample set from the rows that pred accepts; a set without rows is not
            // passed on.
            auto setOf = [&](const char* name, auto pred) {
                CSet s;
                for (int64_t i = 0; i < nSam; ++i)
                    if (pred(i))
                        s.AddInterval(int32_t(i + 1), int32_t(i + 1));
                s.SetSetType(SET_ANYSAMS);
                s.SetSetName(name);
                if (!s.IsEmpty())
                    pTarget->PutSetUpdate(s);
            };
            // Exact comparison is sound here, as the levels are small whole numbers.
            auto is = [&](int64_t i, float g) { return !IsMiss(group[size_t(i)]) && group[size_t(i)] == g; };
            setOf("Cal1", [&](int64_t i) { return is(i, 0); });
            setOf("Cal2", [&](int64_t i) { return is(i, 1); });
            setOf("Cal", [&](int64_t i) { return is(i, 0) || is(i, 1); });
            // One validation set per instrument, named «V» and its code. A validation sample whose
            // instrument is missing falls into none of them.
            for (size_t n = 0; n < codes.size(); ++n)
                setOf(("V" + codes[n]).c_str(), [&](int64_t i) {
                    return is(i, 2) && !IsMiss(instr[size_t(i)]) && instr[size_t(i)] == float(n);
                });
        }
        if (overflow)
            InformationMsg(
                "More than 20 different instruments found.\nSome values will be missing in Instrument "
                "variable.");
        guard.Release();
        pTarget->ExitImport();
        return IMPEXP_OK;
    } catch (const SFail& f) {
        if (!refused) {
            std::string text = f.text;
            KestErrorMsg(nullptr, text.c_str());
        }
        return IMPEXP_FAILED;
    } catch (const CExtFileException& e) {
        const std::string text = "Failed to access file " + e.m_sExtInfo + "\nImporting interrupted";
        KestErrorMsg(&e, text.c_str());
        // The failure may come while the file is still being read, before InitImport, so the
        // import is closed only if it was started.
        if (pTarget->m_bImportStarted)
            pTarget->ExitImport();
        return IMPEXP_FAILED;
    }
}

std::unique_ptr<CImpExpHandler> NewTrackerHandler()
{
    return std::make_unique<CTrackerImpExpHandler>();
}
