/*
 * Imports spectrum scan files as worksheet rows, reading each file twice. DoImportFile hands
 * ImportRows two callbacks that share one CGuidedWaveUtil: one works out the sheet's column count,
 * the other reads a file. ReadFileInfo scans the coded header for the counts and the axis, and
 * ReadGuidedWaveFile later opens the file again and puts its values. The order matters, because
 * the second reading sizes its row from the counts that the callbacks stored in the util. Text and
 * binary files differ only in how the values after the header's 9999 line are read.
 */
#include "impexp/GuidedWave.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/Format.h"
#include "base/MissingValue.h"
#include "impexp/WorksheetImport.h"
#include "platform/UserHooks.h"
#include "sets/Set.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace {

// Upper bound for a point count, 16777216. ReadFileInfo applies it to a declared count and to one
// derived from the axis, before a row of that length is allocated.
constexpr int32_t kMaxPoints = 1 << 24;

float Value(const std::string& text)
{
    std::string s = spectrum::Trim(text);
    if (s == "LOW" || s == "HIGH")
        return fMissing;
    float f = 0;
    if (!spectrum::ParseFloat(s, &f))
        return fMissing;
    return f;
}

/// The header's text fields: the code and the field it fills.
struct STextCode {
    const char* sCode;
    std::string CGuidedWaveFile::*pField;
};

// The order of the entries is free: GetCodeValue compares the whole code field, so "2" does not
// take a line with code 204 or 220.
constexpr STextCode kTextCodes[] = {
    {"2", &CGuidedWaveFile::m_sSystemName},         {"3", &CGuidedWaveFile::m_sAnalyzerID},
    {"4", &CGuidedWaveFile::m_sChannelNumber},      {"5", &CGuidedWaveFile::m_sAnalyzerTemperature},
    {"10", &CGuidedWaveFile::m_sProcessStreamName}, {"204", &CGuidedWaveFile::m_sScanDate},
    {"205", &CGuidedWaveFile::m_sScanTime},
};

/// The text code the trimmed line carries, with its value; null for none.
const STextCode* TextCode(const std::string& line, std::string* pValue)
{
    for (const STextCode& c : kTextCodes)
        if (CGuidedWaveUtil::GetCodeValue(line, c.sCode, pValue))
            return &c;
    return nullptr;
}

} // namespace

bool IsGuidedWaveCompatible(const CGuidedWaveFile* ref, const CGuidedWaveFile& f)
{
    if (!ref)
        return true;
    // The axis ends are parsed from text, so they are compared with a margin. A step of 2 allows
    // 0.002; without a step the margin is a millionth of the start but at least 1e-6, so a start
    // of 1100 allows 0.0011.
    double tol = ref->m_dXStep != 0 ? 1e-3 * std::fabs(ref->m_dXStep)
                                    : 1e-6 * std::max(1.0, std::fabs(ref->m_dXStart));
    return f.m_nNoOfX == ref->m_nNoOfX && std::fabs(f.m_dXStart - ref->m_dXStart) <= tol &&
           std::fabs(f.m_dXStop - ref->m_dXStop) <= tol;
}

bool CGuidedWaveUtil::GetCodeValue(const std::string& line, const char* code, std::string* pValue)
{
    const size_t n = std::strlen(code);
    // The prefix test alone would let "2" match code 204, so the trimmed first three characters
    // must equal the code as well: "2" matches "2  ABC" but not "204 ABC" or "2 ABC". A passed
    // prefix test also means that the line has at least n characters for the substr below.
    if (line.compare(0, n, code) != 0 || spectrum::Trim(line.substr(0, 3)) != code)
        return false;
    if (pValue)
        *pValue = spectrum::Trim(line.substr(n));
    return true;
}

void CGuidedWaveUtil::MarkEmptyFields(std::string& s)
{
    // Each insert splits one pair of commas, and the search repeats until no pair is left: "1,,,4"
    // becomes "1,m,,4" and then "1,m,m,4".
    for (size_t p; (p = s.find(",,")) != std::string::npos;)
        s.insert(p + 1, "m");
    // An empty field at either end has only one comma beside it and escapes the pair search. "5,"
    // becomes "5,m" and a lone "," becomes "m,m", while an empty string stays empty.
    if (!s.empty() && s.back() == ',')
        s += "m";
    if (!s.empty() && s.front() == ',')
        s.insert(0, "m");
}

std::vector<float> CGuidedWaveUtil::Fields(std::string s)
{
    MarkEmptyFields(s);
    std::vector<float> out;
    // An empty value has no fields, where the loop below would give one. ReadFileInfo relies on
    // this, since it takes the size as the file's number of Y values.
    if (s.empty())
        return out;
    size_t start = 0;
    for (;;) {
        size_t c = s.find(',', start);
        std::string f =
            spectrum::Trim(s.substr(start, c == std::string::npos ? std::string::npos : c - start));
        out.push_back(f == "m" ? fMissing : Value(f));
        if (c == std::string::npos)
            break;
        start = c + 1;
    }
    return out;
}

float CGuidedWaveUtil::DecodeSingle(const uint8_t* p)
{
    // Put together by shifts, so the result does not depend on the byte order of the machine: the
    // bytes 00 00 80 3F give 0x3F800000, which is 1.0.
    uint32_t u = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    // With all eight exponent bits set the pattern is an infinity or a not-a-number, whatever its
    // sign and fraction.
    if ((u & 0x7F800000u) == 0x7F800000u)
        return fMissing;
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

namespace {

/// A point count far beyond what the file's bytes hold (a file that ends early leaves the rest
/// missing) is asked about first, as a worksheet range is: No, the default, stops the import.
bool ConfirmPointCount(const std::string& sFile, int32_t nPoints)
{
    constexpr int64_t kFree = CImportWorksheetModel::kFreeTableCells;
    constexpr int64_t kPerByte = CImportWorksheetModel::kCellsPerFileByte;
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(sFile, ec);
    // A size that cannot be read counts as 0 bytes, so any count above kFree is then put to the
    // user. The cap keeps the product kPerByte * nBytes within int64_t.
    const int64_t nBytes = ec ? 0 : int64_t(std::min<uintmax_t>(size, uintmax_t(INT64_MAX / kPerByte)));
    if (nPoints <= kFree || nPoints <= kPerByte * nBytes)
        return true;
    const std::string text = "The file " + sFile + " of " + std::to_string(nBytes) + " bytes declares " +
                             std::to_string(nPoints) +
                             " points: most of its values will be missing.\n\nImport the file?";
    return plat::Hooks().MessageBox(text, plat::MB_YESNO | plat::MB_ICONWARNING | plat::MB_DEFBUTTON2, 0) ==
           plat::IDYES;
}

} // namespace

int32_t CGuidedWaveUtil::ReadFileInfo(CGuidedWaveFile& f)
{
    std::string t;
    if (!ReadData(f.m_sFileName, t))
        return IMPEXP_FAILED;
    size_t pos = 0;
    std::string line, v;
    bool bFirst = true;
    while (spectrum::NextLine(t, pos, line)) {
        line = spectrum::Trim(line);
        // The import filter accepts every file name, so this test on the first line is what turns
        // away files of another kind.
        if (bFirst && !GetCodeValue(line, "1", nullptr))
            return IMPEXP_FAILED;
        bFirst = false;
        if (GetCodeValue(line, "1", &v)) {
            if (v != "DF1A" && v != "DF1B" && v != "WS1A" && v != "WS1B")
                return IMPEXP_FAILED;
            f.m_sDataType = v;
        } else if (const STextCode* c = TextCode(line, &v)) {
            f.*(c->pField) = spectrum::Text8(v);
        } else if (GetCodeValue(line, "220", &v)) {
            f.m_cScanDataType = v.empty() ? ' ' : v[0];
        } else if (GetCodeValue(line, "430", &v)) {
            // Only the number of fields is kept here; ReadGuidedWaveFile parses the values again
            // once the widths of the whole import are known.
            f.m_nNoOfY = int32_t(Fields(v).size());
        } else if (GetCodeValue(line, "440", &v)) {
            f.m_nNoOfPredY = int32_t(Fields(v).size());
        } else if (GetCodeValue(line, "801", &v)) {
            f.m_nNoOfX = spectrum::LeadingInt(v);
        } else if (GetCodeValue(line, "802", &v)) {
            f.m_dXStart = spectrum::LeadingDouble(v);
        } else if (GetCodeValue(line, "804", &v)) {
            f.m_dXStop = spectrum::LeadingDouble(v);
        } else if (GetCodeValue(line, "806", &v)) {
            f.m_dXStep = spectrum::LeadingDouble(v);
        } else {
            // The sample count starts at 0 and becomes 1 at a line with none of the codes above;
            // if it is still 0 after the loop, the file is refused. Stopping at 9999 keeps binary
            // values behind that line from being read as text.
            f.m_nNoOfSamples = 1;
            if (line.rfind("9999", 0) == 0)
                break;
        }
    }
    if (bFirst || f.m_nNoOfSamples == 0)
        return IMPEXP_FAILED; // no header or no data part: nothing to import
    // Converting a double beyond the range of int32_t is undefined, so the rounded value is
    // clamped first.
    auto toInt = [](double d) { return int32_t(std::clamp(std::round(d), -2147483647.0, 2147483647.0)); };
    f.m_nXStart = toInt(f.m_dXStart);
    f.m_nXStop = toInt(f.m_dXStop);
    f.m_nXStep = toInt(f.m_dXStep);
    std::string missing;
    // Without a count from code 801 the axis must supply it, so start, stop and step all have to
    // be nonzero. Each test overwrites the message of the one before, so the last one that applies
    // is shown.
    if (f.m_nNoOfX == 0) {
        if (f.m_dXStart == 0)
            missing = "Data is missing in file:802 - X Axis Start";
        if (f.m_dXStop == 0)
            missing = "Data is missing in file:804 - X Axis Stop";
        if (f.m_dXStep == 0)
            missing = "Data is missing in file:806 - X Axis step or increment";
        if (missing.empty()) {
            // Kept as a double until its range is checked, because a tiny step can give a quotient
            // that no int32_t holds.
            double n = std::floor((f.m_dXStop - f.m_dXStart + 1) / f.m_dXStep);
            if (std::isfinite(n) && n >= 1 && n <= kMaxPoints)
                f.m_nNoOfX = int32_t(n);
            else
                missing = "Data is missing in file:801 - Number of points";
        }
    } else if (f.m_nNoOfX < 0 || f.m_nNoOfX > kMaxPoints) {
        missing = "Data is missing in file:801 - Number of points";
    }
    if (!missing.empty()) {
        std::string text = "Reading file " + f.m_sFileName + ":\n" + missing +
                           "\n\nImport will continue without data from this file!";
        return plat::Hooks().MessageBox(text, plat::MB_OKCANCEL | plat::MB_ICONWARNING, 0) == plat::IDOK
                   ? 0
                   : IMPEXP_FAILED;
    }
    if (!ConfirmPointCount(f.m_sFileName, f.m_nNoOfX))
        return IMPEXP_FAILED;
    f.m_sName = spectrum::BaseName(f.m_sFileName);
    return 100;
}

int32_t CGuidedWaveUtil::ReadGuidedWaveFile(const CGuidedWaveFile& f, CImportInterface* p, bool bAddFileName,
                                            bool bImportY, bool bImportPredY, bool* pbFirstFile)
{
    // The row is sized from the util's count, not the file's, so the two must agree; the read
    // callback in DoImportFile sets one from the other before it calls.
    if (!VCHECK(p && pbFirstFile && f.m_nNoOfX == m_nNoOfX, "CGuidedWaveUtil::ReadGuidedWaveFile 10"))
        return IMPEXP_FAILED;
    std::string t;
    if (!ReadData(f.m_sFileName, t))
        return IMPEXP_FAILED;
    // A Y block that is not wanted gets width 0, and the columns after it move up. The widths are
    // the largest of all files, so the vectors start out as missing values for files with fewer Y
    // values.
    const int32_t nY = bImportY ? m_nNoOfY : 0;
    const int32_t nP = bImportPredY ? m_nNoOfPredY : 0;
    std::vector<float> x(size_t(m_nNoOfX), fMissing), y(size_t(nY), fMissing), py(size_t(nP), fMissing);
    const bool bText = f.m_sDataType == "DF1A" || f.m_sDataType == "WS1A";
    bool bHeader = true;
    int32_t k = 0;
    size_t pos = 0;
    std::string line, v;
    while (k < m_nNoOfX && pos < t.size()) {
        if (!bText && !bHeader) {
            // Binary values start at an even offset: if the header ends at 501, reading begins at
            // 502. The loop below needs four whole bytes for a value, so a shorter tail is
            // dropped.
            if (pos % 2 == 1)
                ++pos;
            for (; k < m_nNoOfX && pos + 4 <= t.size(); ++k, pos += 4)
                x[size_t(k)] = DecodeSingle(reinterpret_cast<const uint8_t*>(t.data()) + pos);
            break;
        }
        spectrum::NextLine(t, pos, line);
        line = spectrum::Trim(line);
        if (bImportY && GetCodeValue(line, "430", &v)) {
            std::vector<float> fl = Fields(v);
            for (size_t i = 0; i < fl.size() && i < y.size(); ++i)
                y[i] = fl[i];
        } else if (bImportPredY && GetCodeValue(line, "440", &v)) {
            std::vector<float> fl = Fields(v);
            for (size_t i = 0; i < fl.size() && i < py.size(); ++i)
                py[i] = fl[i];
        } else if (bHeader) {
            if (line.rfind("9999", 0) == 0)
                bHeader = false;
        } else {
            x[size_t(k++)] = Value(line);
        }
    }
    const int32_t nRow = m_DataRange.m_nFirstRow;
    PutValues(p, nRow, 0, x);
    PutValues(p, nRow, m_nNoOfX, y);
    PutValues(p, nRow, m_nNoOfX + nY, py);
    if (*pbFirstFile) {
        p->m_nFocus = FOCUS_VARNAMES;
        // The axis from start by step while not beyond stop; a missing step counts by 1.
        const double step = f.m_dXStep > 0 ? f.m_dXStep : 1.0;
        for (int32_t j = 0; j < m_nNoOfX; ++j) {
            // Computed from the index instead of by repeated addition, so rounding errors do not
            // build up. The small margin in the next test keeps a last point that lands just above
            // stop, and a stop of 0 sets no limit.
            double w = f.m_dXStart + j * step;
            if (f.m_dXStep > 0 && f.m_dXStop != 0 && w > f.m_dXStop + 1e-9 * std::fabs(step))
                break;
            // From seven digits on %g would switch to an exponent, so whole numbers use %d:
            // 1234567 stays "1234567" and does not become "1.23457e+06". The limit of 2e9 keeps
            // the value within an int.
            std::string name = w == std::round(w) && std::fabs(w) < 2e9 ? StrFormat("%d", int(std::lround(w)))
                                                                        : StrFormat("%g", w);
            p->PutText(0, j, name.c_str());
        }
        p->PutSetUpdate(spectrum::MakeSet(SET_ANYVARS, "WaveLengths", 1, m_nNoOfX, true));
        if (nY > 0) {
            for (int32_t j = 0; j < nY; ++j)
                p->PutText(0, m_nNoOfX + j, StrFormat("Y%d", j).c_str());
            // PutText counts columns from 0, the sets count from 1. With 100 points and 2 Y values
            // the names go to columns 100 and 101, and the set covers 101 to 102.
            p->PutSetUpdate(spectrum::MakeSet(SET_ANYVARS, "Y-Vars", m_nNoOfX + 1, m_nNoOfX + nY, true));
        }
        if (nP > 0) {
            for (int32_t j = 0; j < nP; ++j)
                p->PutText(0, m_nNoOfX + nY + j, StrFormat("Pred-Y%d", j).c_str());
            p->PutSetUpdate(
                spectrum::MakeSet(SET_ANYVARS, "Pred Y-Vars", m_nNoOfX + nY + 1, m_nNoOfX + nY + nP, true));
        }
        *pbFirstFile = false;
    }
    PutSample(p, f.m_sName, f.m_nNoOfSamples, bAddFileName);
    return IMPEXP_OK;
}

CGuidedWaveImpExpHandler::CGuidedWaveImpExpHandler()
{
    m_sHandlerName = "GUIDED-WAVE";
    m_sImportFilter = "GUIDED-WAVE|*.*|";
    m_nImport = 1;
}

int32_t CGuidedWaveImpExpHandler::DoImportFile(const std::string& sFileName, CImportInterface* pTarget)
{
    CGuidedWaveUtil& u = m_Util;
    auto columns = [&u](const std::vector<CGuidedWaveFile>& files, const CSpectrumImportChoice& choice,
                        CImportInterface*) {
        // The list must hold at least one file. The point count comes from the first, while the Y
        // widths are the largest found: files with 2 and 5 Y values give 5 columns.
        u.m_nNoOfX = files.front().m_nNoOfX;
        u.m_nNoOfFiles = int32_t(files.size());
        u.m_nNoOfSamples = files.front().m_nNoOfSamples;
        int32_t maxY = 0, maxP = 0;
        for (const auto& f : files) {
            maxY = std::max(maxY, f.m_nNoOfY);
            maxP = std::max(maxP, f.m_nNoOfPredY);
        }
        u.m_nNoOfY = maxY;
        u.m_nNoOfPredY = maxP;
        // This sum must agree with the offsets in ReadGuidedWaveFile: points first, then Y, then
        // predicted Y.
        return u.m_nNoOfX + (choice.bImportY ? maxY : 0) + (choice.bImportPredY ? maxP : 0);
    };
    auto read = [&u, pTarget](const CGuidedWaveFile& f, const CSpectrumImportChoice& choice, bool* pbFirst) {
        u.m_nNoOfX = f.m_nNoOfX;
        return u.ReadGuidedWaveFile(f, pTarget, choice.bAddFileName, choice.bImportY, choice.bImportPredY,
                                    pbFirst);
    };
    return ImportRows<CGuidedWaveFile>(sFileName, pTarget, "CGuidedWaveImpExpHandler::DoImportFile-1", u,
                                       IsGuidedWaveCompatible, false, columns, read);
}

std::unique_ptr<CImpExpHandler> NewGuidedWaveHandler()
{
    return std::make_unique<CGuidedWaveImpExpHandler>();
}
