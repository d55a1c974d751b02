/*
 * Reads spectra from GRAMS SPC files, and from text lists that name SPC files and may give
 * constituent values, into a table with one row per spectrum. ReadFileInfo takes a header or list
 * into members, CompareXRange settles the X axis, ImportData puts the values, and the names of
 * columns and rows follow. DoImportFile takes the chosen files through these steps. A list keeps
 * its SPC readers in a map by path and hands each entry to a reader's ImportSubfile. The order
 * matters: a list needs CheckRanges before its data goes out, and ImportSubfile builds the sample
 * names that ImportSampleNames puts later.
 */
#include "impexp/Grams.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "base/Format.h"
#include "base/MissingValue.h"
#include "numeric/Msg.h"
#include "numeric/Text.h"
#include "platform/Text.h"
#include "platform/UserHooks.h"
#include "sets/Set.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <ctime>
#include <filesystem>

#include <sys/stat.h>

using spectrum::CBytes;

namespace {

int Box(const std::string& text, unsigned type)
{
    return plat::Hooks().MessageBox(text, type, 0);
}

// 2^24 = 16,777,216 points. CheckRanges holds each entry's offset and the merged width to this
// limit, so that both fit an int32_t.
constexpr int32_t kMaxMergedX = 1 << 24;

/// The bytes from nEnd, the end of the last subfile, to the end of the file, less a log block
/// that lies there; 0 when all of them are zero (padding).
uint64_t BytesPastLastSpectrum(const CBytes& b, uint64_t nEnd, uint64_t nLogOffset)
{
    // nEnd must not lie past the end of the file, since the scan starts at p + nEnd; ReadFileInfo
    // checks the subfiles against the file size first. One non-zero byte makes the whole gap
    // count, zeros included. With nEnd = 1000, a log block of 200 bytes at 1000 and a file of 1250
    // bytes, the result is 50 if one of the last 50 bytes is set, and 0 otherwise.
    const uint64_t nSize = b.Size();
    // Without a log block behind the subfiles both marks stand at the end of the file, so the
    // first scan covers everything and the second nothing.
    uint64_t nLogBegin = nSize, nLogEnd = nSize;
    if (nLogOffset >= nEnd && b.Has(nLogOffset, 32)) {
        nLogBegin = nLogOffset;
        // The block's size comes from the file, so it is held between the 32 bytes just checked
        // and what is left of the file: a stored 10 counts as 32, and a size past the end stops at
        // the end.
        nLogEnd = nLogBegin + std::clamp<uint64_t>(b.U32(size_t(nLogOffset)), 32, nSize - nLogBegin);
    }
    const uint8_t* p = b.Data();
    const bool bAnyData = std::any_of(p + nEnd, p + nLogBegin, [](uint8_t c) { return c != 0; }) ||
                          std::any_of(p + nLogEnd, p + nSize, [](uint8_t c) { return c != 0; });
    return bAnyData ? (nLogBegin - nEnd) + (nSize - nLogEnd) : 0;
}

/// The first subfile whose header, at the place that nSub records of nRecord bytes from nFirst
/// give it, does not hold its index (the first subfile's index counting as 0); -1 when every one
/// does, or when every index is 0 (a writer that leaves them so: *pbNoIndices is then set).
int64_t MisplacedSubfile(const CBytes& b, uint64_t nFirst, uint64_t nRecord, int64_t nSub, bool* pbNoIndices)
{
    // The caller must have checked that all nSub records lie inside the file.
    const uint16_t first = b.U16(size_t(nFirst) + 2);
    int64_t nMisplaced = -1;
    bool bAllZero = first == 0;
    for (int64_t k = 1; k < nSub; ++k) {
        const uint16_t index = b.U16(size_t(nFirst + uint64_t(k) * nRecord) + 2);
        bAllZero = bAllZero && index == 0;
        // The subtraction is cut to 16 bits like the stored index, so counting may start anywhere
        // and wrap: with a first index of 65535, subfile k = 1 must hold 0, and 0 - 65535 gives 1
        // in 16 bits.
        if (nMisplaced < 0 && uint16_t(index - first) != uint16_t(k))
            nMisplaced = k;
        // A mismatch alone does not end the loop. In a file with every index 0, k = 1 already
        // mismatches, and only the remaining subfiles tell whether that is a wrong place or a
        // writer without indices.
        if (nMisplaced >= 0 && !bAllZero)
            break;
    }
    *pbNoIndices = bAllZero;
    return bAllZero ? -1 : nMisplaced;
}

} // namespace

// --- CGramsFile ----------------------------------------------------------------------------------

std::string CGramsFile::GetDateText() const
{
    // Header fields can hold any bits, so a date or time out of range gives dashes. The day is
    // checked against 31 whatever the month, and the year is not checked.
    if (m_nMinute < 0 || m_nMinute > 59 || m_nHour < 0 || m_nHour > 23 || m_nDay < 1 || m_nDay > 31 ||
        m_nMonth < 1 || m_nMonth > 12)
        return "------";
    return StrFormat("%d.%d.%d %d:%d", m_nDay, m_nMonth, m_nYear, m_nHour, m_nMinute);
}

// The counts and unit types must agree; X ranges are left to CompareXRange. A null file is
// compatible, and a type is 0 where ReadFileInfo took the axis label from the file's own text.
bool CGramsFile::IsCompatible(const CGramsFile* o) const
{
    return !o || (o->m_nNumXVars == m_nNumXVars && o->m_nNumYVars == m_nNumYVars && o->m_nXType == m_nXType &&
                  o->m_nYType == m_nYType && o->m_nZType == m_nZType);
}

bool CGramsFile::IsClose(double a, double b)
{
    // Equal values are settled first, which also covers 0 and 0. The smaller of the two ratios is
    // the difference over the larger magnitude: 1000 and 1000.005 give about 5e-6 and are close.
    // Zero is close to nothing but zero, as the ratio to the other value is then 1.
    if (a == b)
        return true;
    double d = std::fabs(a - b);
    double ra = a != 0 ? d / std::fabs(a) : 1.0;
    double rb = b != 0 ? d / std::fabs(b) : 1.0;
    return std::min(ra, rb) < 1e-5;
}

const char* GramsXUnitText(int32_t n)
{
    static const char* const t[] = {"",    "cm-1", "um",  "nm",  "s",    "min", "Hz",
                                    "kHz", "MHz",  "M/z", "ppm", "days", "yr",  "cm-1"};
    return n >= 1 && n <= 13 ? t[n] : "";
}

const char* GramsYUnitText(int32_t n)
{
    // Codes without a case give an empty label, so the axis stays without a unit.
    switch (n) {
    case 5:
        return "V";
    case 6:
        return "deg";
    case 7:
        return "mA";
    case 8:
        return "mm";
    case 9:
        return "mV";
    default:
        return "";
    }
}

// --- CGramsSpcFile -------------------------------------------------------------------------------

int32_t CGramsSpcFile::ReadFileInfo(const std::string& sFileName)
{
    // The whole file stays in m_Bytes, because ReadSubfileValues, XValues and ImportInstrParam
    // read from it later by the offsets set here. The second byte chooses between two header
    // layouts: 0x4B with 512 bytes and 0x4D with 224. Members may be partly set when the result is
    // not IMPEXP_OK, so the object is then not to be used.
    m_sFileName = sFileName;
    m_Bytes.clear();
    m_nBytesPastLastSpectrum = 0;
    try {
        m_Bytes = spectrum::ReadRegularFile(sFileName);
    } catch (const std::exception&) {
        return IMPEXP_FAILED;
    }
    const CBytes b(m_Bytes);
    if (b.Size() < 2)
        return GRAMS_NOT_THIS_FORM;
    const uint8_t flags = b.U8(0);
    const uint8_t version = b.U8(1);
    m_bReversed = false;
    if (version == 0x4B) {
        if (flags & 0x40) {
            KestErrorMsg(nullptr, ("Cannot read file " + sFileName + ".\nUnknown file format.").c_str());
            return IMPEXP_FAILED;
        }
        if (!b.Has(0, 512))
            return IMPEXP_CORRUPT;
        const int32_t np = b.I32(4);
        if (np <= 0)
            return IMPEXP_CORRUPT;
        m_nNumXVars = np;
        m_b16Bit = (flags & 0x01) != 0;
        m_bMultifile = (flags & 0x04) != 0;
        m_nExponent = b.I8(3);
        if (m_b16Bit && m_nExponent == -128)
            return IMPEXP_CORRUPT; // float values in 2-byte records
        // With this flag the X values are stored one by one as floats between header and first
        // subfile, so the subfiles start 4 * np bytes later: for 100 points at 512 + 400 = 912.
        // Sizes are computed in 64 bits, as np may be near the int32_t limit.
        if (flags & 0x80) {
            m_nXArrayOffset = 512;
            m_nFirstSubfileOffset = 512 + 4 * uint64_t(np);
            if (!b.Has(512, 4 * uint64_t(np)))
                return IMPEXP_CORRUPT;
            float first = b.F32(512), last = b.F32(512 + 4 * size_t(np - 1));
            // Each stored X value is checked, though the range comes from the two ends alone,
            // because XValues hands all of them on.
            for (int32_t i = 0; i < np; ++i)
                if (!std::isfinite(b.F32(512 + 4 * size_t(i))))
                    return IMPEXP_CORRUPT;
            m_dLowX = std::min(first, last);
            m_dHighX = std::max(first, last);
            // The range is kept rising whatever the file's direction; m_bReversed makes XValues
            // and ReadSubfileValues turn their arrays so that points and values still match.
            m_bReversed = last < first;
        } else {
            m_nXArrayOffset = 0;
            m_nFirstSubfileOffset = 512;
            double first = b.F64(8), last = b.F64(16);
            if (!std::isfinite(first) || !std::isfinite(last))
                return IMPEXP_CORRUPT;
            m_dLowX = std::min(first, last);
            m_dHighX = std::max(first, last);
            m_bReversed = last < first;
        }
        m_nLogOffset = b.U32(248);
        m_sSource = spectrum::Text8(reinterpret_cast<const char*>(b.Data()) + 45, 9);
        m_sComment = spectrum::Text8(reinterpret_cast<const char*>(b.Data()) + 88, 130);
        int32_t nSub = b.I32(24);
        // The header's subfile count matters for multifiles alone; any other file holds one,
        // whatever that field says.
        if (!m_bMultifile)
            nSub = 1;
        if (nSub < 1)
            return IMPEXP_CORRUPT;
        m_nNumSamples = nSub;
        m_nNumYVars = 0;
        m_bEvenZ = (flags & 0x18) == 0;
        m_bOldFormat = false;
        // The date is packed into 32 bits: minute in the lowest 6, then hour 5, day 5, month 4 and
        // year 12. 2098338053 gives 2001, month 2, day 3, 4:05. GetDateText checks the ranges.
        uint32_t d = b.U32(32);
        m_nMinute = int32_t(d & 0x3F);
        m_nHour = int32_t((d >> 6) & 0x1F);
        m_nDay = int32_t((d >> 11) & 0x1F);
        m_nMonth = int32_t((d >> 16) & 0x0F);
        m_nYear = int32_t(d >> 20);
    } else if (version == 0x4D) {
        if (flags & 0x40)
            return IMPEXP_FAILED;
        if (!b.Has(0, 224))
            return IMPEXP_CORRUPT;
        m_nXArrayOffset = 0;
        m_nFirstSubfileOffset = 224;
        m_b16Bit = (flags & 0x01) != 0;
        m_bMultifile = (flags & 0x04) != 0;
        m_nLogOffset = 0;
        m_nExponent = b.I16(2);
        if (m_b16Bit && m_nExponent == -128)
            return IMPEXP_CORRUPT;
        float first = b.F32(8), last = b.F32(12);
        float np = b.F32(4);
        // The count of points is a float in this layout. Written as !(np >= 1), the test also
        // turns away NaN, and a count above the file's size in bytes cannot be true, as each point
        // takes at least two.
        if (!std::isfinite(first) || !std::isfinite(last) || !(np >= 1.0f) || np > float(b.Size()))
            return IMPEXP_CORRUPT;
        m_dLowX = std::min(first, last);
        m_dHighX = std::max(first, last);
        m_bReversed = last < first;
        m_sSource.clear();
        m_sComment = spectrum::Text8(reinterpret_cast<const char*>(b.Data()) + 64, 130);
        m_nNumXVars = int32_t(np);
        m_nNumYVars = 0;
        m_bOldFormat = true;
        // This header gives no count of subfiles, so a multifile's count is what fits behind the
        // 224 bytes. With records of 432 bytes, a file of 1100 bytes holds (1100 - 224) / 432 = 2
        // subfiles, and the 12 bytes left over go to BytesPastLastSpectrum. The count of points
        // and the value width are set above, before RecordSize() is called.
        uint64_t n = m_bMultifile ? (b.Size() - 224) / RecordSize() : 1;
        if (n < 1)
            return IMPEXP_CORRUPT;
        m_nNumSamples = int32_t(std::min<uint64_t>(n, INT32_MAX));
        m_bEvenZ = (flags & 0x18) == 0;
        m_nYear = b.I16(18);
        m_nMonth = b.U8(20);
        m_nDay = b.U8(21);
        m_nHour = b.U8(22);
        m_nMinute = b.U8(23);
    } else {
        return GRAMS_NOT_THIS_FORM;
    }
    // Every subfile must lie inside the file.
    if (!b.Has(m_nFirstSubfileOffset, uint64_t(m_nNumSamples) * RecordSize()))
        return IMPEXP_CORRUPT;
    // This and the index check below read inside the subfiles and behind them, so they must stay
    // after the size check above.
    m_nBytesPastLastSpectrum = BytesPastLastSpectrum(
        b, m_nFirstSubfileOffset + uint64_t(m_nNumSamples) * RecordSize(), m_nLogOffset);
    bool bNoIndices = false;
    int64_t nMisplaced = MisplacedSubfile(b, m_nFirstSubfileOffset, RecordSize(), m_nNumSamples, &bNoIndices);
    // Without indices, data behind the subfiles the header counts says that its counts are
    // wrong, unless the first subfile's count of points confirms them (zero padding is no data).
    const uint32_t nFirstPoints = b.U32(size_t(m_nFirstSubfileOffset) + 16);
    // Here the indices cannot confirm the record size and the file holds more than it accounts
    // for, so the first subfile's own count of points decides: 0 leaves nothing to place the
    // subfiles by, another count than the header's means they are misplaced, and the same count
    // lets the import go on, with the extra data reported by DataPastLastSpectrum.
    if (bNoIndices && m_nNumSamples > 1 && m_nBytesPastLastSpectrum > 0) {
        if (nFirstPoints == 0) {
            KestErrorMsg(nullptr, ("Cannot read file " + sFileName + ".\nData lies behind the " +
                                   std::to_string(m_nNumSamples) + " subfiles of " +
                                   std::to_string(m_nNumXVars) + (m_nNumXVars == 1 ? " point" : " points") +
                                   " its header counts, and its subfiles hold no index or count of points to "
                                   "place them by: the header does not count what its subfiles hold.")
                                      .c_str());
            return IMPEXP_FAILED;
        }
        // Subfile 1 (counted from 0) is the first whose place depends on the count of points, so
        // it is the one reported; the message counts from 1 and calls it subfile 2.
        if (nFirstPoints != uint32_t(m_nNumXVars))
            nMisplaced = 1;
    }
    if (nMisplaced > 0) {
        KestErrorMsg(nullptr,
                     ("Cannot read file " + sFileName + ".\nIts subfile " + std::to_string(nMisplaced + 1) +
                      " is not where the " + std::to_string(m_nNumXVars) +
                      " points its header counts place it: the subfiles hold another number of "
                      "points.")
                         .c_str());
        return IMPEXP_FAILED;
    }
    // With evenly spaced Z, the first subfile's two Z values give start and step, and
    // ReadSubfileValues computes Z from them; otherwise it reads each subfile's own Z.
    if (m_bEvenZ) {
        m_fFirstZ = b.F32(size_t(m_nFirstSubfileOffset) + 4);
        m_fZStep = b.F32(size_t(m_nFirstSubfileOffset) + 8) - m_fFirstZ;
    }
    // Labels and types.
    const size_t nLabelField = version == 0x4B ? 218 : 194;
    const int32_t types[3] = {b.U8(version == 0x4B ? 28 : 16), b.U8(version == 0x4B ? 29 : 17),
                              version == 0x4B ? int32_t(b.U8(30)) : 0};
    std::string labels[3];
    // The file's own labels lie one after another in 30 bytes, each ended by a zero byte: "cm", 0,
    // "abs", 0 gives "cm" from position 0 and "abs" from position 3. A label may run to the end of
    // the field without a zero byte, hence the bound in the inner loop.
    if (flags & 0x20) {
        const char* field = reinterpret_cast<const char*>(b.Data()) + nLabelField;
        size_t pos = 0;
        const int nAxes = version == 0x4B ? 3 : 2;
        for (int a = 0; a < nAxes && pos < 30; ++a) {
            size_t len = 0;
            while (pos + len < 30 && field[pos + len] != 0)
                ++len;
            labels[a] = spectrum::Text8(field + pos, len);
            pos += len + 1;
        }
        // A type is kept just for an axis whose own label is empty, where the unit's text stands
        // in. The types of axes with their own text stay 0, so IsCompatible does not compare a
        // code that the label overrides.
        m_nXType = m_nYType = m_nZType = 0;
        if (labels[0].empty()) {
            labels[0] = GramsXUnitText(types[0]);
            m_nXType = types[0];
        }
        if (labels[1].empty()) {
            labels[1] = GramsYUnitText(types[1]);
            m_nYType = types[1];
        }
        if (version == 0x4B && labels[2].empty()) {
            labels[2] = GramsXUnitText(types[2]);
            m_nZType = types[2];
        }
    } else {
        m_nXType = types[0];
        m_nYType = types[1];
        m_nZType = types[2];
        labels[0] = GramsXUnitText(types[0]);
        labels[1] = GramsYUnitText(types[1]);
        labels[2] = version == 0x4B ? GramsXUnitText(types[2]) : "";
    }
    m_sXLabel = labels[0];
    m_sYLabel = labels[1];
    m_sZLabel = labels[2];
    // The names are made by ImportSubfile; the vector gets its full size here because that method
    // checks the size before it writes.
    m_asSampleNames.assign(size_t(m_nNumSamples), std::string());
    return IMPEXP_OK;
}

std::vector<std::string> CGramsSpcFile::DataPastLastSpectrum() const
{
    // Gives at most one remark. If the extra bytes are a whole multiple of the record size, the
    // text adds how many spectra that would be, a hint that the header's count is too low.
    if (m_nBytesPastLastSpectrum == 0)
        return {};
    const uint64_t n = m_nBytesPastLastSpectrum;
    std::string s =
        "The file " + m_sFileName + " holds data past its last spectrum: " + std::to_string(n) +
        (n == 1 ? " byte" : " bytes") + " behind the " +
        (m_nNumSamples == 1 ? std::string("spectrum") : std::to_string(m_nNumSamples) + " spectra") + " of " +
        std::to_string(m_nNumXVars) + (m_nNumXVars == 1 ? " point" : " points") + " its header counts";
    if (n % RecordSize() == 0) {
        const uint64_t k = n / RecordSize();
        s += " (the size of " + std::to_string(k) + (k == 1 ? " more spectrum)" : " more spectra)");
    }
    return {s + ". Only the spectra its header counts were imported."};
}

int32_t CGramsSpcFile::GetXRange(double& dLow, double& dHigh)
{
    dLow = m_dLowX;
    dHigh = m_dHighX;
    return IMPEXP_OK;
}

int32_t CGramsSpcFile::CompareXRange(CGramsFile* pFile, bool)
{
    // A null file means there is nothing to compare with. Ranges that differ give IMPEXP_CORRUPT,
    // which DoImportFile reports as a conflict; IMPEXP_FAILED says that the other file has no
    // range to give.
    if (!pFile)
        return IMPEXP_OK;
    double lo, hi;
    if (pFile->GetXRange(lo, hi) != IMPEXP_OK)
        return IMPEXP_FAILED;
    return IsClose(lo, m_dLowX) && IsClose(hi, m_dHighX) ? IMPEXP_OK : IMPEXP_CORRUPT;
}

std::vector<float> CGramsSpcFile::XValues() const
{
    // The result rises from m_dLowX, in the same order as the values of ReadSubfileValues. Stored
    // X values are turned when the file runs downwards; computed ones start at the low end and
    // need no turning.
    const int32_t n = m_nNumXVars;
    std::vector<float> x(static_cast<size_t>(n));
    if (m_nXArrayOffset != 0) {
        const CBytes b(m_Bytes);
        for (int32_t i = 0; i < n; ++i)
            x[size_t(i)] = b.F32(size_t(m_nXArrayOffset) + 4 * size_t(i));
        if (m_bReversed)
            std::reverse(x.begin(), x.end());
        return x;
    }
    // A single point has no step, and the formula below would divide by n - 1 = 0.
    if (n == 1) {
        x[0] = float(m_dLowX);
        return x;
    }
    // Each point is computed from the ends instead of by adding up a step, so rounding does not
    // build up along the axis: 400 to 1000 in 4 points gives 400, 600, 800 and 1000.
    for (int32_t i = 0; i < n; ++i)
        x[size_t(i)] =
            float(static_cast<long double>(m_dLowX) +
                  static_cast<long double>(i) * (static_cast<long double>(m_dHighX) - m_dLowX) / (n - 1));
    return x;
}

int32_t CGramsSpcFile::ImportXVarNames(CImportInterface* p)
{
    p->m_nFocus = FOCUS_VARNAMES;
    std::vector<float> x = XValues();
    for (int32_t i = 0; i < m_nNumXVars; ++i)
        p->PutText(0, i, (FormatFloat(x[size_t(i)], 1, 5) + m_sXLabel).c_str());
    // The focus goes back to the data because it is shared state of the target: later puts go
    // where it points.
    p->m_nFocus = FOCUS_DATA;
    return IMPEXP_OK;
}

// Gives the values of subfile n (from 0) with X rising, and its Z. False means that n is out of
// range or the bytes cannot be read as the header describes them; ImportSubfile turns that into
// IMPEXP_CORRUPT. Each call adds its non-finite values to m_nNotFinite, so a subfile read twice
// counts twice.
bool CGramsSpcFile::ReadSubfileValues(int32_t n, std::vector<float>& v, float* pZ)
{
    const CBytes b(m_Bytes);
    if (n < 0 || n >= m_nNumSamples)
        return false;
    const uint64_t off = m_nFirstSubfileOffset + uint64_t(n) * RecordSize();
    if (!b.Has(off, RecordSize()))
        return false;
    const size_t o = size_t(off);
    *pZ = m_bEvenZ ? float(static_cast<long double>(m_fFirstZ) + static_cast<long double>(n) * m_fZStep)
                   : b.F32(o + 4);
    // The subfiles of a multifile each bring their own exponent; a single one uses the header's.
    // The value -128 is no exponent but marks the points as floats.
    const int32_t e = m_bMultifile ? int32_t(b.I8(o + 1)) : m_nExponent;
    // a subfile of floats has no room in the 2-byte records of a 16-bit file
    if (m_b16Bit && e == -128)
        return false;
    const int32_t np = m_nNumXVars;
    v.assign(size_t(np), fMissing);
    const size_t d = o + 32;
    for (int32_t i = 0; i < np; ++i) {
        float x;
        if (e == -128) {
            x = b.F32(d + 4 * size_t(i));
        } else if (m_b16Bit) {
            // Integers are fractions scaled by a power of two: the raw value times 2^(e - 16).
            // With e = 1, a raw 16384 gives 16384 / 32768 = 0.5. The exponent comes from the file
            // and is clamped so that ldexp stays within the range of a double.
            x = float(b.I16(d + 2 * size_t(i))) * float(std::ldexp(1.0, std::clamp(e, -200, 200) - 16));
        } else {
            // The 32-bit form scales by 2^(e - 32): with e = 1, a raw 2^30 gives 0.5. Words of the
            // old layout go through OldSpcLong first; taken as they stand they would give other
            // numbers.
            uint32_t w = b.U32(d + 4 * size_t(i));
            int32_t k = m_bOldFormat ? spectrum::OldSpcLong(w) : int32_t(w);
            x = float(k) * float(std::ldexp(1.0, std::clamp(e, -200, 200) - 32));
        }
        // NaN and infinity, stored as such or reached by scaling, become missing values and are
        // counted, so that the user is told after the import.
        if (std::isfinite(x)) {
            v[size_t(i)] = x;
        } else {
            v[size_t(i)] = fMissing;
            ++m_nNotFinite;
        }
    }
    if (m_bReversed)
        std::reverse(v.begin(), v.end());
    return true;
}

// Puts subfile n into row nRow of a table with nWidth X columns, its first point in column
// nXOffset and blanks on both sides. With 301 points, an offset of 5 and a width of 310, columns 0
// to 4 and 306 to 309 are blank. The subfile is read before anything is put, so a failed read
// leaves the row untouched.
int32_t CGramsSpcFile::ImportSubfile(int32_t nXOffset, int32_t nRow, int32_t nWidth, int32_t n,
                                     CImportInterface* p)
{
    if (!VCHECK(nXOffset >= 0 && int64_t(nXOffset) + m_nNumXVars <= nWidth &&
                    m_asSampleNames.size() == size_t(m_nNumSamples),
                "CGramsSpcFile::ImportSubfile-1"))
        return IMPEXP_FAILED;
    std::vector<float> v;
    float z = 0;
    if (!ReadSubfileValues(n, v, &z))
        return IMPEXP_CORRUPT;
    // The sample name is the subfile's Z value with the Z label. It exists from here on, so
    // ImportSampleNames must run after the data; before that the names are empty.
    m_asSampleNames[size_t(n)] = StrFormat("%.4g %s", double(z), m_sZLabel.c_str());
    for (int32_t c = 0; c < nXOffset; ++c)
        p->PutBlank(nRow, c);
    for (int32_t c = nXOffset + m_nNumXVars; c < nWidth; ++c)
        p->PutBlank(nRow, c);
    for (int32_t i = 0; i < m_nNumXVars; ++i) {
        float x = v[size_t(i)];
        if (IsMiss(x))
            p->PutBlank(nRow, nXOffset + i);
        else
            p->PutValue(nRow, nXOffset + i, double(x));
    }
    return IMPEXP_OK;
}

int32_t CGramsSpcFile::ImportData(int32_t nFirstRow, CImportInterface* p)
{
    p->m_nFocus = FOCUS_DATA;
    for (int32_t k = 0; k < m_nNumSamples; ++k) {
        int32_t r = ImportSubfile(0, nFirstRow + k, m_nNumXVars, k, p);
        if (r == IMPEXP_CORRUPT) {
            std::string text = "Cannot read data from file " + m_sFileName +
                               ".\nFile is corrupt.\n\nImport will continue without data from this file.";
            // The two answers map to two results that DoImportFile treats differently: OK gives
            // IMPEXP_FAILED, which blanks this file's rows (also those already put) and goes on,
            // while Cancel gives IMPEXP_NOTHING, which ends the import.
            return Box(text, plat::MB_OKCANCEL | plat::MB_ICONWARNING) == plat::IDOK ? IMPEXP_FAILED
                                                                                     : IMPEXP_NOTHING;
        }
        if (r != IMPEXP_OK)
            return r;
    }
    return IMPEXP_OK;
}

void CGramsSpcFile::ImportOneSampleName(int32_t nRow, int32_t n, CImportInterface* p, bool bAddFileName)
{
    // The index may come from a list entry, so one without a subfile is passed over.
    if (n < 0 || size_t(n) >= m_asSampleNames.size())
        return;
    std::string s = m_asSampleNames[size_t(n)];
    if (bAddFileName)
        s = spectrum::BaseName(m_sFileName) + " - " + s;
    p->PutText(nRow, 0, s.c_str());
}

int32_t CGramsSpcFile::ImportSampleNames(int32_t nFirstRow, CImportInterface* p, bool bAddFileName)
{
    p->m_nFocus = FOCUS_SAMNAMES;
    for (int32_t k = 0; k < m_nNumSamples; ++k)
        ImportOneSampleName(nFirstRow + k, k, p, bAddFileName);
    p->m_nFocus = FOCUS_DATA;
    return IMPEXP_OK;
}

// Puts the lines "NAME=value" of the log text as instrument parameters. The log is an extra: when
// it is missing or cannot be read the result is still IMPEXP_OK, after a warning in the second
// case, so that the spectra are kept.
int32_t CGramsSpcFile::ImportInstrParam(CImportInterface* p)
{
    if (m_nLogOffset == 0)
        return IMPEXP_OK;
    const CBytes b(m_Bytes);
    if (!b.Has(m_nLogOffset, 32)) {
        Box("Cannot read instrument log.\n\nImport will continue without it",
            plat::MB_OK | plat::MB_ICONWARNING);
        return IMPEXP_OK;
    }
    // The log header holds the block's size at byte 0 and the start of the text at byte 8, both
    // counted from the start of the block. Both come from the file, so the range is checked before
    // a view is made of it.
    const uint64_t end = m_nLogOffset + b.U32(size_t(m_nLogOffset));
    const uint64_t start = m_nLogOffset + b.U32(size_t(m_nLogOffset) + 8);
    if (start > end || end > b.Size()) {
        Box("Cannot read instrument log.\n\nImport will continue without it",
            plat::MB_OK | plat::MB_ICONWARNING);
        return IMPEXP_OK;
    }
    std::string_view text(m_Bytes.data() + start, size_t(end - start));
    size_t pos = 0;
    while (pos < text.size()) {
        // The length is given because the set holds a zero byte, at which a plain literal would
        // end. A zero byte ends the whole text, a line feed just the line.
        size_t nl = text.find_first_of(std::string_view("\n\0", 2), pos);
        if (nl == std::string_view::npos)
            nl = text.size();
        std::string line = spectrum::Trim(text.substr(pos, nl - pos));
        if (nl < text.size() && text[nl] == '\0') { // the text ends; zero padding may follow
            if (text.find_first_not_of('\0', nl) != std::string_view::npos)
                Box("Log block is corrupt\n\nSome of the imported instrument parameters may be false",
                    plat::MB_OK | plat::MB_ICONWARNING);
            pos = text.size();
        } else {
            pos = nl + 1;
        }
        size_t eq = line.find('=');
        // Lines without "=" or without a name before it are no parameters. A name with nothing
        // behind the "=" is taken as a switch: "ATR=" becomes "ATR=TRUE".
        if (eq == std::string::npos || eq == 0)
            continue;
        if (eq == line.size() - 1)
            line += "TRUE";
        p->PutInstrParam(spectrum::Text8(line).c_str());
    }
    return IMPEXP_OK;
}

// --- CGramsCflFile -------------------------------------------------------------------------------

std::string CGramsCflFile::ResolveEntry(const std::string& sName) const
{
    namespace fs = std::filesystem;
    // Lists may hold Windows paths, so backslashes are turned first; the steps below then see one
    // separator. "D:\data\A.SPC" becomes "A.SPC" and is sought in the list's folder, as the drive
    // means nothing here.
    std::string name = sName;
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.size() >= 2 && name[1] == ':') // a drive letter: look beside the list
        name = spectrum::FileName(name);
    // A list given without a folder lies in the current one; relative entries count from the
    // list's folder, not from the working directory of the program.
    fs::path base = fs::path(spectrum::Folder(m_sFileName).empty() ? "." : spectrum::Folder(m_sFileName));
    fs::path p = !name.empty() && name[0] == '/' ? fs::path(name) : base / name;
    std::error_code ec;
    if (fs::exists(p, ec))
        return p.string();
    // Letter case ignored, component by component.
    fs::path cur = p.is_absolute() ? p.root_path() : fs::path();
    // The walk needs a folder it can list, so relative paths start at ".".
    if (!p.is_absolute())
        cur = ".";
    // Each part is taken as written if it exists, otherwise the folder is searched for an entry
    // that differs in letter case alone: "Data/a.spc" finds "data/A.SPC". A folder that cannot be
    // opened yields no entries and counts as no match.
    for (const fs::path& part : p.relative_path()) {
        fs::path next = cur / part;
        if (!fs::exists(next, ec)) {
            bool found = false;
            for (const auto& e : fs::directory_iterator(cur, ec)) {
                if (plat::EqualsNoCase(e.path().filename().string(), part.string())) {
                    next = e.path();
                    found = true;
                    break;
                }
            }
            if (!found) {
                // Last resort: the bare file name beside the list.
                fs::path beside = base / fs::path(name).filename();
                for (const auto& e : fs::directory_iterator(base, ec))
                    if (plat::EqualsNoCase(e.path().filename().string(), beside.filename().string()))
                        return e.path().string();
                // With no match the path goes back as written, and the caller's attempt to read it
                // fails.
                return p.string();
            }
        }
        cur = next;
    }
    return cur.string();
}

int64_t CGramsCflFile::GetNotFiniteCount() const
{
    int64_t n = 0;
    // The map holds each SPC file once, however many entries name it, so shared files are not
    // added up twice here.
    for (const auto& [path, f] : m_SpcFiles)
        n += f->GetNotFiniteCount();
    return n;
}

std::vector<std::string> CGramsCflFile::DataPastLastSpectrum() const
{
    std::vector<std::string> out;
    for (const auto& [path, f] : m_SpcFiles)
        for (std::string& s : f->DataPastLastSpectrum())
            out.push_back(std::move(s));
    return out;
}

// Gives the reader for an entry, reading the file on first use. The map is keyed by the resolved
// path, so spellings that lead to the same path share one reader. The map owns the reader, and the
// pointer stays valid as further files are added. Null means that the file could not be read;
// failures are not kept, so the next call tries again.
CGramsSpcFile* CGramsCflFile::FindSpcFile(const std::string& sName)
{
    std::string path = ResolveEntry(sName);
    auto it = m_SpcFiles.find(path);
    if (it != m_SpcFiles.end())
        return it->second.get();
    auto f = std::make_unique<CGramsSpcFile>();
    if (f->ReadFileInfo(path) != IMPEXP_OK)
        return nullptr;
    return m_SpcFiles.emplace(path, std::move(f)).first->second.get();
}

namespace {

/// Splits "NAME #3" into the name (blanks at its end removed) and the subfile number (1 without
/// "#"); false for a number of 0 or none.
bool SplitEntry(std::string s, std::string& name, int32_t& index)
{
    // The last "#" counts, so a name may hold others: "RUN#A #3" gives "RUN#A" and 3. The name may
    // come out empty; ParseForm3 checks for that.
    size_t hash = s.rfind('#');
    index = 1;
    if (hash != std::string::npos) {
        std::string num = s.substr(hash + 1);
        index = spectrum::LeadingInt(num);
        if (index <= 0)
            return false;
        s = s.substr(0, hash);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    name = s;
    return true;
}

/// A stream of numbers over lines from a given line: white space and line ends separate them,
/// each may follow one comma.
struct LineStream {
    const std::vector<std::string>& lines;
    size_t line;
    size_t col = 0;
    bool Number(float* pValue)
    {
        // Moves past blank rests of lines and empty lines to the next character; false at the end
        // of the lines.
        for (;;) {
            if (line >= lines.size())
                return false;
            const std::string& l = lines[line];
            while (col < l.size() && (l[col] == ' ' || l[col] == '\t'))
                ++col;
            if (col < l.size())
                break;
            ++line;
            col = 0;
        }
        const std::string& l = lines[line];
        if (l[col] == ',')
            ++col;
        while (col < l.size() && (l[col] == ' ' || l[col] == '\t'))
            ++col;
        size_t end = col;
        while (end < l.size() && l[end] != ' ' && l[end] != '\t' && l[end] != ',')
            ++end;
        if (!spectrum::ParseFloat(l.substr(col, end - col), pValue))
            return false;
        col = end;
        return true;
    }
};

} // namespace

int32_t CGramsCflFile::TakeFirstEntry()
{
    // The first SPC file stands for the whole list in IsCompatible, while the count of samples is
    // the count of entries. If it cannot be read the answer is GRAMS_NOT_THIS_FORM, so that
    // ReadFileInfo tries another form before giving up.
    CGramsSpcFile* f = m_asSpcFilenames.empty() ? nullptr : FindSpcFile(m_asSpcFilenames.front());
    if (!f)
        return GRAMS_NOT_THIS_FORM;
    m_nNumXVars = f->m_nNumXVars;
    m_nXType = f->m_nXType;
    m_nYType = f->m_nYType;
    m_nZType = f->m_nZType;
    m_sXLabel = f->m_sXLabel;
    m_nNumSamples = int32_t(m_asSpcFilenames.size());
    return IMPEXP_OK;
}

// Reads this form: the count of constituents, the count of entries, a comment, one name per
// constituent, a line that is passed over, then per entry a line with its name and its values on
// the lines after it. A result of GRAMS_NOT_THIS_FORM may leave lists partly filled; the next form
// clears them.
int32_t CGramsCflFile::ParseForm1(const std::vector<std::string>& lines)
{
    if (lines.size() < 3)
        return GRAMS_NOT_THIS_FORM;
    const int32_t nConst = spectrum::LeadingInt(lines[0]);
    const int32_t nEntries = spectrum::LeadingInt(lines[1]);
    // Added up in 64 bits, as both counts come from the text. The check also makes sure that the
    // lines with the constituents' names, read below without a test of their own, exist.
    if (nConst <= 0 || nEntries <= 0 || int64_t(lines.size()) < int64_t(nConst) + 2 * int64_t(nEntries) + 3)
        return GRAMS_NOT_THIS_FORM;
    m_sComment = spectrum::Text8(lines[2]);
    m_asYVarNames.clear();
    for (int32_t j = 0; j < nConst; ++j)
        m_asYVarNames.push_back(spectrum::Text8(spectrum::Trim(lines[size_t(3 + j)].substr(0, 29))));
    // With 2 constituents the names stand at indices 3 and 4, index 5 is passed over and the
    // entries start at 6.
    size_t k = size_t(3 + nConst) + 1;
    m_asSpcFilenames.clear();
    m_anSpcIndexes.clear();
    m_afConstituents.clear();
    while (int32_t(m_asSpcFilenames.size()) < nEntries) {
        if (k >= lines.size())
            return GRAMS_NOT_THIS_FORM;
        std::string line = lines[k++].substr(0, 49);
        line.erase(0, line.find_first_not_of(" \t") == std::string::npos ? line.size()
                                                                         : line.find_first_not_of(" \t"));
        if (line.empty())
            return GRAMS_NOT_THIS_FORM;
        if (line[0] == '*') {
            // An entry marked with "*" is left out together with the line after it, and does not
            // count towards nEntries.
            ++k;
            continue;
        }
        std::string name;
        int32_t idx;
        if (!SplitEntry(line, name, idx))
            return GRAMS_NOT_THIS_FORM;
        LineStream s{lines, k};
        for (int32_t j = 0; j < nConst; ++j) {
            float v;
            if (!s.Number(&v))
                return GRAMS_NOT_THIS_FORM;
            m_afConstituents.push_back(v);
        }
        // Values may spread over several lines; the next entry starts on the line after the one
        // that held the last value, and the rest of that line is dropped.
        k = s.line + 1;
        m_asSpcFilenames.push_back(name + ".SPC");
        m_anSpcIndexes.push_back(idx);
    }
    m_nNumYVars = nConst;
    return TakeFirstEntry();
}

// Reads this form: the count of entries, a comment, then one name per line, without constituents.
// Lines that start with "*" are left out and not counted. It clears what ParseForm1 may have left.
int32_t CGramsCflFile::ParseForm2(const std::vector<std::string>& lines)
{
    if (lines.size() < 2)
        return GRAMS_NOT_THIS_FORM;
    const int32_t nEntries = spectrum::LeadingInt(lines[0]);
    if (nEntries <= 0 || int64_t(lines.size()) < int64_t(nEntries) + 2)
        return GRAMS_NOT_THIS_FORM;
    m_sComment = spectrum::Text8(lines[1]);
    m_asYVarNames.clear();
    m_asSpcFilenames.clear();
    m_anSpcIndexes.clear();
    m_afConstituents.clear();
    size_t k = 2;
    while (int32_t(m_asSpcFilenames.size()) < nEntries) {
        if (k >= lines.size())
            return GRAMS_NOT_THIS_FORM;
        std::string line = lines[k++].substr(0, 49);
        size_t a = line.find_first_not_of(" \t");
        line = a == std::string::npos ? std::string() : line.substr(a);
        if (line.empty())
            return GRAMS_NOT_THIS_FORM;
        if (line[0] == '*')
            continue;
        std::string name;
        int32_t idx;
        if (!SplitEntry(line, name, idx))
            return GRAMS_NOT_THIS_FORM;
        m_asSpcFilenames.push_back(name + ".SPC");
        m_anSpcIndexes.push_back(idx);
    }
    m_nNumYVars = 0;
    return TakeFirstEntry();
}

// Reads a comma-separated table: a comment line, a heading whose fields after the first name the
// constituents, then a row per entry. ReadFileInfo tries it last, so errors are mostly given as
// IMPEXP_CORRUPT instead of passing the list on.
int32_t CGramsCflFile::ParseForm3(const std::vector<std::string>& lines)
{
    // lines holds only lines that ended with a line end, plus a last one that may not have.
    if (lines.size() < 3)
        return IMPEXP_CORRUPT;
    m_sComment = spectrum::Text8(lines[0]);
    const std::string& head = lines[1];
    size_t comma = head.find(',');
    if (comma == std::string::npos)
        return IMPEXP_CORRUPT;
    m_asYVarNames.clear();
    std::string rest = head.substr(comma + 1);
    // "Sample, Fat, Protein" gives the names "Fat" and "Protein", so each row must bring two
    // values. A heading with nothing behind its comma means no constituents. An empty name between
    // two commas still counts as a column.
    if (!spectrum::Trim(rest).empty()) {
        size_t start = 0;
        for (;;) {
            size_t c = rest.find(',', start);
            std::string n = rest.substr(start, c == std::string::npos ? std::string::npos : c - start);
            // For a name of blanks, find_first_not_of gives npos, and the minimum then erases the
            // whole name.
            n.erase(0, std::min(n.size(), n.find_first_not_of(" \t")));
            m_asYVarNames.push_back(spectrum::Text8(n));
            if (c == std::string::npos)
                break;
            start = c + 1;
        }
    }
    const int32_t nConst = int32_t(m_asYVarNames.size());
    m_asSpcFilenames.clear();
    m_anSpcIndexes.clear();
    m_afConstituents.clear();
    for (size_t k = 2; k < lines.size(); ++k) {
        std::string line = lines[k];
        size_t a = line.find_first_not_of(" \t");
        if (a == std::string::npos)
            continue; // an empty line
        line = line.substr(a);
        std::string field;
        size_t pos;
        // Without constituents the whole row is the name, less one comma at its end; otherwise the
        // name ends at the first comma, where pos stays for the values.
        if (nConst == 0) {
            field = spectrum::Trim(line);
            if (!field.empty() && field.back() == ',')
                field.pop_back();
            pos = line.size();
        } else {
            pos = std::min(line.find(','), line.size());
            field = line.substr(0, std::min<size_t>(pos, 99));
        }
        std::string name;
        int32_t idx;
        if (!SplitEntry(field, name, idx))
            return GRAMS_NOT_THIS_FORM;
        name = spectrum::Trim(name);
        // A row without a name ends the table, and the rows after it are not read.
        if (name.empty())
            break;
        if (name.find('.') == std::string::npos)
            name += ".SPC";
        for (int32_t j = 0; j < nConst; ++j) {
            while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
                ++pos;
            // Each value must be led in by its comma. With two constituents, "A,1" fails here, as
            // the row ends before the second one.
            if (pos >= line.size() || line[pos] != ',')
                return IMPEXP_CORRUPT;
            ++pos;
            size_t end = line.find(',', pos);
            if (end == std::string::npos)
                end = line.size();
            float f = 0;
            if (!spectrum::ParseFloat(line.substr(pos, end - pos), &f))
                return IMPEXP_CORRUPT;
            m_afConstituents.push_back(f);
            pos = end;
        }
        // More fields than constituents make the row wrong: for two of them, "A,1,2,3" leaves ",3"
        // over.
        if (nConst > 0 && !spectrum::Trim(line.substr(std::min(pos, line.size()))).empty())
            return IMPEXP_CORRUPT;
        m_asSpcFilenames.push_back(name);
        m_anSpcIndexes.push_back(idx);
    }
    if (m_asSpcFilenames.empty())
        return IMPEXP_CORRUPT;
    m_nNumYVars = nConst;
    CGramsSpcFile* f = nullptr;
    {
        // The first SPC file is read here so that its own error code reaches the caller, where
        // TakeFirstEntry would give GRAMS_NOT_THIS_FORM. Kept in the map, it is not read again by
        // the call below.
        std::string path = ResolveEntry(m_asSpcFilenames.front());
        auto probe = std::make_unique<CGramsSpcFile>();
        int32_t r = probe->ReadFileInfo(path);
        if (r != IMPEXP_OK)
            return r;
        f = m_SpcFiles.emplace(path, std::move(probe)).first->second.get();
    }
    (void)f;
    return TakeFirstEntry();
}

int32_t CGramsCflFile::ReadFileInfo(const std::string& sFileName)
{
    m_sFileName = sFileName;
    std::string text;
    try {
        text = spectrum::ReadRegularFile(sFileName, uint64_t(64) << 20);
    } catch (const std::exception&) {
        return IMPEXP_FAILED;
    }
    // The list's text gives no date, so the time of the file's last change, in local time, stands
    // in. If stat fails the date members keep what they held.
    struct stat st {};
    if (::stat(sFileName.c_str(), &st) == 0) {
        std::time_t tt = st.st_mtime;
        std::tm tm{};
        localtime_r(&tt, &tm);
        m_nYear = tm.tm_year + 1900;
        m_nMonth = tm.tm_mon + 1;
        m_nDay = tm.tm_mday;
        m_nHour = tm.tm_hour;
        m_nMinute = tm.tm_min;
    }
    // Text mode: CR LF is one line end.
    std::vector<std::string> lines;
    size_t start = 0;
    bool bLastEnded = true;
    // A line end at the end of the text adds no empty line: "a", CR LF, "b" and the same with a
    // final line end both give two lines, and bLastEnded tells them apart.
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        std::string l = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        lines.push_back(l);
        bLastEnded = nl != std::string::npos;
        if (nl == std::string::npos)
            break;
        start = nl + 1;
    }
    // The strictest form goes first: form 1 wants a number on each of the first two lines, form 2
    // on the first. Only GRAMS_NOT_THIS_FORM passes the list on; another result is final.
    int32_t r = ParseForm1(lines);
    if (r == GRAMS_NOT_THIS_FORM)
        r = ParseForm2(lines);
    if (r == GRAMS_NOT_THIS_FORM) {
        // Form 3 needs its comment and heading to end with a line end.
        if (lines.size() < 2 || (lines.size() == 2 && !bLastEnded))
            return IMPEXP_CORRUPT;
        r = ParseForm3(lines);
    }
    // Offsets and merged range belong to the entries just read, so CheckRanges must run anew.
    m_bHasCheckedRanges = false;
    return r;
}

// Puts the entries on one X grid. Each must have the first one's step and start a whole number of
// steps from it. If the first runs from 400 to 1000 in steps of 2 (301 points) and the second from
// 390 to 990, the second's offset is -5; moved up by 5, the offsets are 5 and 0, and the merged
// axis has 306 points from 390 to 1000. With bStrict, entries of different ranges give
// GRAMS_XRANGES instead. Failures in the loop or after it clear the offsets.
int32_t CGramsCflFile::CheckRanges(bool bStrict)
{
    const std::string fail = "Failed to import file " + m_sFileName + ".\n";
    const size_t n = m_asSpcFilenames.size();
    m_anSpcOffsets.assign(n, 0);
    CGramsSpcFile* first = n ? FindSpcFile(m_asSpcFilenames[0]) : nullptr;
    if (!VCHECK(first != nullptr, "CGramsCflFile::CheckRanges-1"))
        return IMPEXP_FAILED;
    double lo0, hi0;
    first->GetXRange(lo0, hi0);
    const int32_t np0 = first->m_nNumXVars;
    const double step0 = np0 > 1 ? (hi0 - lo0) / (np0 - 1) : 0;
    double mergedLo = lo0, mergedHi = hi0;
    // Offsets count from the first entry's start and may be negative until the end; minOff and
    // maxEnd span all entries, the first taking 0 to np0.
    int64_t minOff = 0, maxEnd = np0;
    for (size_t e = 1; e < n; ++e) {
        CGramsSpcFile* f = FindSpcFile(m_asSpcFilenames[e]);
        if (!f) {
            KestErrorMsg(nullptr, (fail + "Cannot open SPC file " + m_asSpcFilenames[e]).c_str());
            m_anSpcOffsets.clear();
            return IMPEXP_FAILED;
        }
        double lo, hi;
        f->GetXRange(lo, hi);
        const double step = f->m_nNumXVars > 1 ? (hi - lo) / (f->m_nNumXVars - 1) : 0;
        int64_t off = 0;
        bool bOk = IsClose(step, step0);
        if (bOk && step0 != 0) {
            // The offset must be a whole number of steps.
            double q = (lo - lo0) / step0;
            // The starts may miss the grid by a thousandth of a step, which allows for rounding in
            // the files. The bound on q is tested before the rounding, so the offset fits an
            // int32_t.
            bOk = std::isfinite(q) && std::fabs(q - std::round(q)) <= 1e-3 && std::fabs(q) < kMaxMergedX;
            off = bOk ? int64_t(std::llround(q)) : 0;
        } else if (bOk) {
            bOk = IsClose(lo, lo0); // single points: only the same point
        }
        if (!bOk) {
            KestErrorMsg(nullptr, (fail + "Invalid sample ranges").c_str());
            m_anSpcOffsets.clear();
            return IMPEXP_FAILED;
        }
        m_anSpcOffsets[e] = int32_t(off);
        minOff = std::min(minOff, off);
        maxEnd = std::max(maxEnd, off + f->m_nNumXVars);
        if (!IsClose(hi, mergedHi)) {
            if (bStrict) {
                m_anSpcOffsets.clear();
                return GRAMS_XRANGES;
            }
            mergedHi = std::max(mergedHi, hi);
        }
        if (!IsClose(lo, mergedLo)) {
            if (bStrict) {
                m_anSpcOffsets.clear();
                return GRAMS_XRANGES;
            }
            mergedLo = std::min(mergedLo, lo);
        }
    }
    // Each offset is bounded above, but entries far to both sides of the first could still span
    // too much together.
    if (maxEnd - minOff > kMaxMergedX) {
        KestErrorMsg(nullptr, (fail + "Invalid sample ranges").c_str());
        m_anSpcOffsets.clear();
        return IMPEXP_FAILED;
    }
    // Moves the lowest entry to column 0, so that all offsets are valid for ImportSubfile, which
    // refuses negative ones.
    for (auto& o : m_anSpcOffsets)
        o = int32_t(o - minOff);
    m_nMergedX = int32_t(maxEnd - minOff);
    m_dLowX = mergedLo;
    m_dHighX = mergedHi;
    m_bHasCheckedRanges = true;
    return IMPEXP_OK;
}

int32_t CGramsCflFile::CompareXRange(CGramsFile* pFile, bool bStrict)
{
    // The check runs even for a null pFile: DoImportFile relies on this for the first file, whose
    // offsets must exist before ImportData. Once it has passed, bStrict no longer has an effect.
    if (!m_bHasCheckedRanges) {
        int32_t r = CheckRanges(bStrict);
        if (r != IMPEXP_OK)
            return r;
    }
    if (!pFile)
        return IMPEXP_OK;
    double lo, hi;
    if (pFile->GetXRange(lo, hi) != IMPEXP_OK)
        return IMPEXP_FAILED;
    return IsClose(lo, m_dLowX) && IsClose(hi, m_dHighX) ? IMPEXP_OK : IMPEXP_CORRUPT;
}

int32_t CGramsCflFile::GetXRange(double& dLow, double& dHigh)
{
    // Checks without bStrict if nobody has yet, so a call made before CompareXRange would settle
    // the ranges loosely.
    if (!m_bHasCheckedRanges) {
        int32_t r = CheckRanges(false);
        if (r != IMPEXP_OK)
            return r;
    }
    dLow = m_dLowX;
    dHigh = m_dHighX;
    return IMPEXP_OK;
}

int32_t CGramsCflFile::ImportData(int32_t nFirstRow, CImportInterface* p)
{
    if (!VCHECK(m_bHasCheckedRanges && m_anSpcOffsets.size() == m_asSpcFilenames.size(),
                "CGramsCflFile::ImportData-1"))
        return IMPEXP_FAILED;
    p->m_nFocus = FOCUS_DATA;
    for (size_t e = 0; e < m_asSpcFilenames.size(); ++e) {
        CGramsSpcFile* f = FindSpcFile(m_asSpcFilenames[e]);
        if (!VCHECK(f != nullptr, "CGramsCflFile::ImportData-2"))
            return IMPEXP_FAILED;
        // Entries count subfiles from 1, ImportSubfile from 0. A number beyond the file's subfiles
        // comes back as IMPEXP_CORRUPT and leads to the question below.
        int32_t r =
            f->ImportSubfile(m_anSpcOffsets[e], nFirstRow + int32_t(e), m_nMergedX, m_anSpcIndexes[e] - 1, p);
        if (r == IMPEXP_CORRUPT) {
            std::string text = StrFormat(
                "Failed to import file %s.\nCannot read subfile %s #%d\n\nImport will continue without data "
                "from this file.",
                m_sFileName.c_str(), m_asSpcFilenames[e].c_str(), m_anSpcIndexes[e]);
            return Box(text, plat::MB_OKCANCEL | plat::MB_ICONWARNING) == plat::IDOK ? IMPEXP_FAILED
                                                                                     : IMPEXP_NOTHING;
        }
        if (r != IMPEXP_OK)
            return r;
        // The constituents follow the merged X columns. They are stored entry after entry: with 3
        // per entry, value 1 of entry 2 (from 0) stands at 2 * 3 + 1 = 7.
        for (int32_t j = 0; j < m_nNumYVars; ++j)
            p->PutValue(nFirstRow + int32_t(e), m_nMergedX + j,
                        double(m_afConstituents[e * size_t(m_nNumYVars) + size_t(j)]));
    }
    return IMPEXP_OK;
}

int32_t CGramsCflFile::ImportXVarNames(CImportInterface* p)
{
    p->m_nFocus = FOCUS_VARNAMES;
    const int32_t n = m_nMergedX;
    for (int32_t i = 0; i < n; ++i) {
        // The names come from the merged range, so CheckRanges must have run. One point would
        // divide by n - 1 = 0 and takes the low end.
        long double x = n == 1 ? static_cast<long double>(m_dLowX)
                               : (static_cast<long double>(m_dHighX) - m_dLowX) * i / (n - 1) + m_dLowX;
        p->PutText(0, i, (FormatFloat(float(x), 1, 5) + m_sXLabel).c_str());
    }
    p->m_nFocus = FOCUS_DATA;
    return IMPEXP_OK;
}

int32_t CGramsCflFile::ImportYVarNames(CImportInterface* p)
{
    if (m_nNumYVars == 0)
        return IMPEXP_OK;
    p->m_nFocus = FOCUS_VARNAMES;
    // The columns start behind the merged X columns, where ImportData puts the constituents.
    for (int32_t j = 0; j < m_nNumYVars && size_t(j) < m_asYVarNames.size(); ++j)
        p->PutText(0, m_nMergedX + j, m_asYVarNames[size_t(j)].c_str());
    p->m_nFocus = FOCUS_DATA;
    return IMPEXP_OK;
}

int32_t CGramsCflFile::ImportSampleNames(int32_t nFirstRow, CImportInterface* p, bool bAddFileName)
{
    p->m_nFocus = FOCUS_SAMNAMES;
    // The names lie in the SPC readers, made when ImportData read the subfiles. An entry whose
    // file cannot be found leaves its row without a name.
    for (size_t e = 0; e < m_asSpcFilenames.size(); ++e)
        if (CGramsSpcFile* f = FindSpcFile(m_asSpcFilenames[e]))
            f->ImportOneSampleName(nFirstRow + int32_t(e), m_anSpcIndexes[e] - 1, p, bAddFileName);
    p->m_nFocus = FOCUS_DATA;
    return IMPEXP_OK;
}

int32_t CGramsCflFile::ImportInstrParam(CImportInterface* p)
{
    // The log of the first listed SPC file stands for the whole list.
    CGramsSpcFile* f = m_asSpcFilenames.empty() ? nullptr : FindSpcFile(m_asSpcFilenames.front());
    return f ? f->ImportInstrParam(p) : IMPEXP_OK;
}

// --- the handler ---------------------------------------------------------------------------------

CGramsImpExpHandler::CGramsImpExpHandler() = default;

// Reads all chosen files and settles ranges and size before the target is changed, then imports
// file after file into consecutive rows. Files that cannot be read or do not match the first are
// left out; conflicting X ranges end the import before it starts.
int32_t CGramsImpExpHandler::DoImportFile(const std::string& sFileName, CImportInterface* pTarget)
{
    if (!VCHECK(pTarget != nullptr, "CGramsImpExpHandler::DoImportFile-1"))
        return IMPEXP_FAILED;
    CSpectrumImportChoice choice;
    if (Choose(sFileName, choice) != IMPEXP_OK)
        return IMPEXP_NOTHING;
    std::vector<std::unique_ptr<CGramsFile>> files;
    for (const std::string& path : choice.asFiles) {
        std::unique_ptr<CGramsFile> f;
        if (spectrum::MatchesPatterns(spectrum::FileName(path), kGramsListPatterns))
            f = std::make_unique<CGramsCflFile>();
        else
            f = std::make_unique<CGramsSpcFile>();
        int32_t r = f->ReadFileInfo(path);
        if (r != IMPEXP_OK) {
            if (r != IMPEXP_FAILED)
                KestErrorMsg(nullptr, ("Cannot read file " + spectrum::FileName(path) +
                                       ".\nThe file is corrupt or has an unknown format.")
                                          .c_str());
            continue;
        }
        // The first file that could be read sets the dimensions, which need not be the first one
        // chosen.
        if (!files.empty() && !f->IsCompatible(files.front().get())) {
            Box("The file " + spectrum::FileName(path) +
                    " does not have the dimensions of the first file and is left out of the import.",
                plat::MB_OK | plat::MB_ICONWARNING);
            continue;
        }
        files.push_back(std::move(f));
    }
    if (files.empty())
        return IMPEXP_FAILED;
    // Files are merged only if all samples share one X range; a list imported alone may spread its
    // samples over a wider axis.
    const bool bStrict = files.size() > 1;
    for (size_t i = 0; i < files.size(); ++i) {
        // Each file is compared with the one before it. The first gets null, and the call is still
        // needed, as it makes a list compute its offsets.
        int32_t r = files[i]->CompareXRange(i ? files[i - 1].get() : nullptr, bStrict);
        if (r == IMPEXP_OK)
            continue;
        if (r == GRAMS_XRANGES)
            KestErrorMsg(nullptr,
                         ("The File " + spectrum::FileName(files[i]->GetFileName()) +
                          " has samples with more than one X range.\nThis file cannot be merged with "
                          "other files")
                             .c_str());
        else if (r != IMPEXP_FAILED)
            KestErrorMsg(nullptr, "The selected files has conflicting x ranges, and cannot be merged");
        return IMPEXP_FAILED;
    }
    const int32_t nX = files.front()->GetActualNumXVars();
    const int32_t nY = files.front()->GetNumYVars();
    // Summed in 64 bits, since several files together can pass the int32_t limit on rows, which is
    // tested after the loop.
    int64_t nSams = 0;
    for (const auto& f : files) {
        if (f->GetActualNumXVars() != nX || f->GetNumYVars() != nY) {
            KestErrorMsg(nullptr, "The selected files has conflicting x ranges, and cannot be merged");
            return IMPEXP_FAILED;
        }
        nSams += f->GetNumSamples();
    }
    if (nSams > INT32_MAX)
        return IMPEXP_TOO_HIGH;
    m_sProposedDocTitle = spectrum::BaseName(files.front()->GetFileName());
    // X columns come first, then the nY constituents. The target is asked before InitImport, so a
    // refusal leaves it as it was.
    const CCellRange data(0, int32_t(nSams) - 1, 0, nX + nY - 1);
    if (!pTarget->CanImport(data, CCellRange(0, 0, 0, nX + nY - 1), CCellRange(0, int32_t(nSams) - 1, 0, 0)))
        return IMPEXP_FAILED;
    pTarget->InitImport();
    // Returns from here on leave through the guard; only a full run releases it, just before
    // ExitImport.
    CImportGuard guard(pTarget);
    int32_t nRow = 0;
    bool bNamed = false;
    std::vector<std::string> asDataPast;
    for (const auto& f : files) {
        const int32_t h = f->GetNumSamples();
        int32_t r = f->ImportData(nRow, pTarget);
        if (r == IMPEXP_OK)
            for (std::string& s : f->DataPastLastSpectrum())
                asDataPast.push_back(std::move(s));
        if (r == IMPEXP_FAILED) {
            // The file's rows stay empty; the next file goes on below them.
            pTarget->m_nFocus = FOCUS_DATA;
            // The rows were counted in the size given to CanImport, so they are kept and blanked,
            // which also overwrites what the file put before it failed.
            for (int32_t i = 0; i < h; ++i)
                for (int32_t c = 0; c < nX + nY; ++c)
                    pTarget->PutBlank(nRow + i, c);
            nRow += h;
            continue;
        }
        if (r != IMPEXP_OK)
            return r;
        // Column names, instrument parameters and column sets come once, from the first file whose
        // data went in; if files.front() failed, a later one supplies them.
        if (!bNamed) {
            bNamed = true;
            f->ImportXVarNames(pTarget);
            f->ImportYVarNames(pTarget);
            f->ImportInstrParam(pTarget);
            pTarget->m_nFocus = FOCUS_VARNAMES;
            // Sets count from 1, cells from 0: with 100 X columns and 3 constituents, "Spectra" is
            // 1 to 100 and "Concentrations" 101 to 103.
            pTarget->PutSetUpdate(spectrum::MakeSet(SET_ANYVARS, "Spectra", 1, nX, true));
            if (nY > 0)
                pTarget->PutSetUpdate(
                    spectrum::MakeSet(SET_ANYVARS, "Concentrations", nX + 1, nX + nY, false));
        }
        // A file with several samples gets a set of its rows under its name, counted from 1: 4
        // samples from row 10 on become 11 to 14.
        if (h > 1) {
            pTarget->m_nFocus = FOCUS_SAMNAMES;
            pTarget->PutSetUpdate(spectrum::MakeSet(SET_ANYSAMS, spectrum::BaseName(f->GetFileName()),
                                                    nRow + 1, nRow + h, false));
        }
        f->ImportSampleNames(nRow, pTarget, choice.bAddFileName);
        nRow += h;
    }
    pTarget->m_nFocus = FOCUS_DATA;
    guard.Release();
    pTarget->ExitImport();
    // Messages wait until the import is finished, and the remarks of all files share one box, so
    // that the user is not asked to close one per file.
    int64_t nNotFinite = 0;
    for (const auto& f : files)
        nNotFinite += f->GetNotFiniteCount();
    if (nNotFinite == 1)
        InformationMsg(
            "1 value of the SPC data was not a finite number (NaN or infinite) and was imported as "
            "a missing value.");
    else if (nNotFinite > 1)
        InformationMsg(
            "%lld values of the SPC data were not finite numbers (NaN or infinite) and were imported "
            "as missing values.",
            static_cast<long long>(nNotFinite));
    if (!asDataPast.empty()) {
        std::string text;
        for (const std::string& s : asDataPast)
            text += (text.empty() ? "" : "\n\n") + s;
        Box(text, plat::MB_OK | plat::MB_ICONWARNING);
    }
    return IMPEXP_OK;
}

std::unique_ptr<CImpExpHandler> NewGramsHandler()
{
    return std::make_unique<CGramsImpExpHandler>();
}
