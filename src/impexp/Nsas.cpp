/*
 * Reads an NSAS spectrum file and its constituent file into an import target, and builds the byte
 * image of a calibration file in memory. The import makes two passes: the first walks the records,
 * compares their headers with the first one and collects their positions; the second sends names,
 * values, sets and instrument parameters to the target. The export later reads those parameters
 * back as its header defaults. The calibration helpers keep no state and touch no file; the image
 * builder joins a filled header and padded constants with the wavelength table.
 */
#include "impexp/Nsas.h"

#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "impexp/SpectrumCommon.h"
#include "numeric/Msg.h"
#include "platform/Text.h"
#include "platform/UserHooks.h"
#include "sets/Set.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace {

// Both the smallest readable record and the offset of a record's first value.
constexpr size_t kHead = 128;

struct SCode {
    int32_t code;
    const char* text;
};
constexpr SCode kAmp[] = {{1, "Reflectance"},           {2, "Transmittance"},
                          {154, "(Transmit/Transmit)"}, {157, "(Reflect/Transmit)"},
                          {202, "(Transmit/Reflect)"},  {205, "(Reflect/Reflect)"}};
// The index is the code minus 1, and this column and the next share codes 1 to 4, so the order of
// the entries carries meaning: code 2 is "Coarse sample" here and "Remote reflectance" below.
constexpr const char* kCellTransport[] = {"Standard sample cup", "Coarse sample", "High fat/moisture",
                                          "Flow-through liquid"};
constexpr const char* kCellNoTransport[] = {"Manual", "Remote reflectance", "Rotating drawer", "Cuvette"};
// These follow the four above: the index is the code minus 5.
constexpr const char* kCellCommon[] = {"Paste cell", "Cuvette cell", "3 mm liquid cell", "30 mm liquid cell",
                                       "Coarse sample with sample dump"};
constexpr const char* kVolume[] = {"1/4 full", "1/2 full", "3/4 full", "Completely full"};
// Some texts stand under two codes (1 and 21, 4 and 22, 5 and 23), so a text does not lead back to
// one code. The import stores the number as the parameter.
constexpr SCode kMath[] = {{1, "N-point smooth"},
                           {2, "Reflective energy"},
                           {3, "Kubelka-Munk"},
                           {4, "1st derivative"},
                           {5, "2nd derivative"},
                           {6, "3rd derivative"},
                           {7, "4th derivative"},
                           {8, "Savitsky & Golay"},
                           {9, "Divide by wavelength"},
                           {10, "Fourier transform"},
                           {11, "Correct for reference changes"},
                           {13, "Full MSC"},
                           {21, "N-point smooth"},
                           {22, "1st derivative"},
                           {23, "2nd derivative"},
                           {31, "Savitzky-Golay first derivative"},
                           {32, "Savitzky-Golay second derivative"}};

// Stops at the first zero byte or after n bytes, so a field filled to its full width needs no
// terminator. Trailing blanks stay in the text.
std::string Text10(const uint8_t* p, size_t n)
{
    const char* c = reinterpret_cast<const char*>(p);
    return plat::Cp1252ToUtf8(std::string_view(c, strnlen(c, n)));
}

// Keeps the low 16 bits, low byte first: 1100 (0x044C) becomes 4C 04 and -1 becomes FF FF. The
// range is not checked here; FillNsasHeader does that.
void Put16(uint8_t* h, size_t off, int32_t v)
{
    const auto u = uint16_t(int16_t(v));
    h[off] = uint8_t(u & 0xFF);
    h[off + 1] = uint8_t(u >> 8);
}

// The shifts make the result independent of the host's byte order, and the memcpy moves the bits
// without needing p to be aligned.
float F32(const uint8_t* p)
{
    uint32_t u = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

std::string Fixed2(float v)
{
    char b[64];
    const auto r = std::to_chars(b, b + sizeof b, double(v), std::chars_format::fixed, 2);
    std::string s(b, r.ptr);
    // A finite number has at least four characters ("0.00"), so the blanks only go before texts
    // such as "nan".
    if (s.size() < 4)
        s.insert(0, 4 - s.size(), ' ');
    return s;
}

std::string Param(const std::string& key, int32_t v)
{
    return key + "=" + std::to_string(v);
}

/// A stop of the import: a message and 3001.
struct SStop {
    // Shown to the user as it stands. The handler of this type does not end the import, so code
    // that throws it after InitImport must call ExitImport first.
    std::string message;
};

} // namespace

std::string AmpType2Str(int32_t n)
{
    for (const auto& c : kAmp)
        if (c.code == n)
            return c.text;
    // Str2AmpType does not know this text and returns 0, so an unknown code comes back from the
    // export as 0.
    return "Not used";
}

// The web texts replace codes 1 and 2 only. Codes outside 1 to 9 give an empty text, for which the
// import stores no parameter.
std::string CellType2Str(int32_t n, bool bNoSampleTransport, bool bWeb)
{
    if (bWeb && (n == 1 || n == 2))
        return n == 1 ? "Web analyzer" : "Powder module";
    if (n >= 1 && n <= 4)
        return bNoSampleTransport ? kCellNoTransport[n - 1] : kCellTransport[n - 1];
    if (n >= 5 && n <= 9)
        return kCellCommon[n - 5];
    return {};
}

std::string Volume2Str(int32_t n)
{
    return n >= 1 && n <= 4 ? kVolume[n - 1] : std::string();
}

int32_t Str2AmpType(const std::string& s)
{
    for (const auto& c : kAmp)
        if (s == c.text)
            return c.code;
    return 0;
}

// Both columns lead to one code: "Flow-through liquid" and "Cuvette" give 4. The code alone loses
// the column; reading picks it again from the sample transport word. The match is exact, so
// "Cuvette cell" gives 6.
int32_t Str2CellType(const std::string& s)
{
    for (int32_t i = 0; i < 4; ++i)
        if (s == kCellTransport[i] || s == kCellNoTransport[i])
            return i + 1;
    for (int32_t i = 0; i < 5; ++i)
        if (s == kCellCommon[i])
            return i + 5;
    if (s == "Web analyzer")
        return 1;
    if (s == "Powder module")
        return 2;
    return 0;
}

int32_t Str2Volume(const std::string& s)
{
    for (int32_t i = 0; i < 4; ++i)
        if (s == kVolume[i])
            return i + 1;
    return 0;
}

std::string MathType2Str(int32_t n)
{
    for (const auto& c : kMath)
        if (c.code == n)
            return c.text;
    return {};
}

// The sign is kept, so FF FF gives -1. The caller must make sure that offset + 1 lies inside the
// header.
int16_t NsasWord(const uint8_t* h, size_t off)
{
    return int16_t(uint16_t(h[off] | (h[off + 1] << 8)));
}

// ---- the data file import ---------------------------------------------------------------------------

CNSASImpExpHandler::CNSASImpExpHandler()
{
    m_sHandlerName = "NSAS";
    m_sImportFilter = "NSAS|*.da|";
    m_nImport = 1;
    m_nExport = 0;
}

// The header comparison and the user's question come before InitImport, so a stop there sends the
// target no data. A record cut short or a short constituent file is noticed only after rows have
// been sent.
int32_t CNSASImpExpHandler::DoImportFile(const std::string& sFileName, CImportInterface* pTarget)
{
    if (!VCHECK_EXPR(!sFileName.empty() && pTarget, "AsFileName != NULL", "CNSASImpExpHandler::DoImportFile"))
        return IMPEXP_FAILED;
    try {
        const std::string da = spectrum::ReadRegularFile(sFileName);
        const auto* b = reinterpret_cast<const uint8_t*>(da.data());
        const std::string title = spectrum::BaseName(sFileName);
        std::string cnPath = spectrum::Folder(sFileName) + title + ".CN";
        // The upper-case ending wins; the lower-case one matters on case-sensitive file systems. A
        // missing file is an error only when the header announces constituents.
        if (!spectrum::IsRegularFile(cnPath) &&
            spectrum::IsRegularFile(spectrum::Folder(sFileName) + title + ".cn"))
            cnPath = spectrum::Folder(sFileName) + title + ".cn";
        const bool hasCn = spectrum::IsRegularFile(cnPath);
        std::string cn = hasCn ? spectrum::ReadRegularFile(cnPath) : std::string();

        // First pass: the spectra's positions and the header checks.
        std::vector<size_t> starts;
        size_t pos = 0;
        int64_t prevBytes = -1;
        bool agreed = false;
        std::string report;
        // The step below is capped at the end of the file, so pos never passes da.size() and the
        // unsigned difference cannot wrap. A tail shorter than a header is ignored.
        while (da.size() - pos >= kHead) {
            const uint8_t* h = b + pos;
            const int32_t n = NsasWord(h, 14);
            if (n < 0)
                ThrowExtFileException(IMPEXP_CORRUPT, sFileName);
            const int64_t bytes = 4 * int64_t(n);
            // The first record fixes the number of columns, so each later one must have the same
            // data size; -1 means there is no earlier record.
            if (prevBytes >= 0 && bytes != prevBytes)
                ThrowExtFileException(IMPEXP_CORRUPT, sFileName);
            prevBytes = bytes;
            if (starts.empty()) {
                for (size_t off : {size_t(20), size_t(32), size_t(42)}) {
                    // A type can be stored negative (see FillNsasHeader), so the code is its
                    // magnitude. Code 1 in the first block is not reported, just as no parameters
                    // are stored for it further down.
                    const int32_t m = std::abs(int32_t(NsasWord(h, off)));
                    if ((off == 20 && m <= 1) || MathType2Str(m).empty())
                        continue;
                    report += MathType2Str(m) + "\n";
                }
            } else {
                const uint8_t* ref = b + starts.front();
                // These words must equal those of the first record: point count, start wavelength,
                // and bytes 20 to 51 with the three math blocks and the constituent count between
                // them.
                bool hard = NsasWord(h, 14) != NsasWord(ref, 14) || NsasWord(h, 16) != NsasWord(ref, 16);
                for (size_t off = 20; off <= 50; off += 2)
                    hard = hard || NsasWord(h, off) != NsasWord(ref, off);
                if (hard)
                    throw SStop{"Inconsistent values found in the heading of one of the spectra. "};
                // The sign of word 0 marks a deleted sample, so only the magnitudes are compared;
                // otherwise each file with deleted samples would raise the question.
                bool soft = std::abs(int32_t(NsasWord(h, 0))) != std::abs(int32_t(NsasWord(ref, 0)));
                for (size_t off = 52; off <= 62; off += 2)
                    soft = soft || NsasWord(h, off) != NsasWord(ref, off);
                if (soft && !agreed) {
                    const int ans = plat::Hooks().MessageBox(
                        "Inconsistent values found in the heading of the spectra.  Continue anyway?",
                        plat::MB_YESNO | plat::MB_ICONWARNING, 0);
                    if (ans != plat::IDYES)
                        return IMPEXP_FAILED;
                    // One "Yes" holds for the rest of the file.
                    agreed = true;
                }
            }
            starts.push_back(pos);
            // The filler is 1 to 128 bytes, never 0. With 700 points the data take 2800 bytes and
            // the filler 16, so the next header is 2944 bytes on; 32 points take 128 bytes and
            // still get a full block, 384 in all.
            const int64_t filler = 128 - bytes % 128;
            pos += size_t(std::min<int64_t>(int64_t(kHead) + bytes + filler, int64_t(da.size() - pos)));
        }
        if (starts.empty())
            throw SStop{"Error reading NSAS/Vision data file\""};
        if (!report.empty())
            InformationMsg(
                "The following data pretreatment(s) has been performed on this NSAS data file:\n\n%s",
                report.c_str());
        const uint8_t* ref = b + starts.front();
        const int32_t nVars = NsasWord(ref, 14), nConst = NsasWord(ref, 30);
        const int64_t nSpectra = int64_t(starts.size());
        // The limit keeps later reads in bounds: 32 names of 10 bytes end at byte 320 of the 384
        // checked below, and 32 floats fill one 128-byte record.
        if (nConst < 0 || nConst > 32)
            ThrowExtFileException(IMPEXP_CORRUPT, sFileName);
        if (nConst > 0 && !hasCn)
            throw SStop{"Constituent file not found"};
        const int32_t nCols = nVars + (nConst > 0 ? nConst : 0);
        m_sProposedDocTitle = title;
        const CCellRange data(0, int32_t(nSpectra - 1), 0, nCols - 1);
        // Cell ranges count from 0 with both ends included, while the sets sent later count from
        // 1.
        const CCellRange varNames(0, 0, 0, nCols - 1), samNames(0, int32_t(nSpectra - 1), 0, 0);
        if (!pTarget->CanImport(data, varNames, samNames))
            return IMPEXP_FAILED;
        pTarget->InitImport();
        CImportGuard guard(pTarget);
        // PutText serves both variable and sample names, so the focus must be set before each
        // switch between names and data.
        pTarget->m_nFocus = FOCUS_VARNAMES;
        const float step = float(NsasWord(ref, 18) - NsasWord(ref, 16)) / float(nVars);
        float w = float(NsasWord(ref, 16));
        for (int32_t k = 0; k < nVars; ++k, w += step)
            pTarget->PutText(0, k, Fixed2(w).c_str());
        std::string kept;
        int64_t nKept = 0;
        CSet nonDeleted;
        for (int64_t r = 0; r < nSpectra; ++r) {
            const size_t at = starts[size_t(r)];
            // The first pass kept only positions with a whole header after them, so this
            // difference cannot wrap. Only the values are required; the last record may lack its
            // filler.
            if (da.size() - at - kHead < size_t(4) * size_t(nVars)) {
                guard.Release();
                pTarget->ExitImport();
                throw SStop{"Error reading NSAS/Vision data file\""};
            }
            const uint8_t* h = b + at;
            pTarget->m_nFocus = FOCUS_SAMNAMES;
            pTarget->PutText(int32_t(r), 0, Text10(h + 4, 10).c_str());
            pTarget->m_nFocus = FOCUS_DATA;
            for (int32_t k = 0; k < nVars; ++k)
                pTarget->PutValue(int32_t(r), k, double(F32(h + kHead + 4 * size_t(k))));
            // A negative word 0 marks a deleted sample. Its row is imported all the same and only
            // left out of the set.
            if (NsasWord(h, 0) >= 0) {
                ++nKept;
                nonDeleted.AddInterval(int32_t(r + 1), int32_t(r + 1));
            }
        }
        if (nConst > 0) {
            if (cn.size() < 384) {
                guard.Release();
                pTarget->ExitImport();
                throw SStop{"Error reading constituent file"};
            }
            const auto* c = reinterpret_cast<const uint8_t*>(cn.data());
            pTarget->m_nFocus = FOCUS_VARNAMES;
            for (int32_t k = 0; k < nConst; ++k)
                pTarget->PutText(0, nVars + k, Text10(c + 10 * size_t(k), 10).c_str());
            pTarget->m_nFocus = FOCUS_DATA;
            // Record r starts at 384 + 128 * r, so the second sample's values start at byte 512.
            // The loop ends where no whole record is left, and later samples get no constituent
            // values.
            for (int64_t r = 0; r < nSpectra && 384 + (r + 1) * 128 <= int64_t(cn.size()); ++r)
                for (int32_t k = 0; k < nConst; ++k)
                    pTarget->PutValue(int32_t(r), nVars + k, double(F32(c + 384 + 128 * r + 4 * k)));
        }
        if (nKept != nSpectra) {
            nonDeleted.SetSetType(SET_ANYSAMS);
            nonDeleted.SetSetName("Non Deleted Samples");
            pTarget->PutSetUpdate(nonDeleted);
        }
        pTarget->PutSetUpdate(spectrum::MakeSet(SET_ANYVARS, "X-vars", 1, nVars, true));
        if (nConst > 0)
            pTarget->PutSetUpdate(
                spectrum::MakeSet(SET_ANYVARS, "Constituents", nVars + 1, nVars + nConst, false));
        std::vector<std::string> params;
        // The keys must match those MakeNsasOffer asks for, or the export falls back to its
        // defaults without a message. The sign is dropped because the first sample may be a
        // deleted one.
        params.push_back(Param("NSAS_InstrumentModel", std::abs(int32_t(NsasWord(ref, 0)))));
        params.push_back(Param("NSAS_NumberOfDataPoints", NsasWord(ref, 14)));
        params.push_back(Param("NSAS_StartingWaveLength", NsasWord(ref, 16)));
        params.push_back(Param("NSAS_EndWaveLength", NsasWord(ref, 18)));
        // A block is five consecutive words. A block that is left out stores no keys, which the
        // export reads as type 0.
        auto math = [&](int i, size_t off, bool when) {
            if (!when)
                return;
            const std::string k = "NSAS_Math" + std::to_string(i) + "_";
            params.push_back(Param(k + "Type", std::abs(int32_t(NsasWord(ref, off)))));
            params.push_back(Param(k + "SegmentSize", NsasWord(ref, off + 2)));
            params.push_back(Param(k + "GapSize", NsasWord(ref, off + 4)));
            params.push_back(Param(k + "DivisorPoint", NsasWord(ref, off + 6)));
            params.push_back(Param(k + "SubtractionPoint", NsasWord(ref, off + 8)));
        };
        math(1, 20, std::abs(int32_t(NsasWord(ref, 20))) > 1);
        params.push_back(Param("NSAS_NumberOfConstituents", NsasWord(ref, 30)));
        math(2, 32, NsasWord(ref, 32) != 0);
        math(3, 42, NsasWord(ref, 42) != 0);
        params.push_back("NSAS_AmpType=" + AmpType2Str(NsasWord(ref, 52)));
        const int32_t w54 = NsasWord(ref, 54), w56 = NsasWord(ref, 56);
        // The high byte of word 54 is the cell type and the low byte the volume: 515 = 2 * 256 + 3
        // gives type 2 and "3/4 full".
        const std::string cell = CellType2Str(w54 / 256, w56 != 1, false), vol = Volume2Str(w54 % 256);
        if (!cell.empty())
            params.push_back("NSAS_CellType=" + cell);
        if (!vol.empty())
            params.push_back("NSAS_Volume=" + vol);
        params.push_back(Param("NSAS_NumScans", NsasWord(ref, 76)));
        // Any value other than the two codes stores no key, which the export treats as a disabled
        // check box and not as "No".
        auto yesNo = [&](const char* key, size_t off, int32_t yes, int32_t no) {
            const int32_t v = NsasWord(ref, off);
            if (v == yes || v == no)
                params.push_back(std::string(key) + "=" + (v == yes ? "Yes" : "No"));
        };
        yesNo("NSAS_HasSampleTransport", 56, 1, 0);
        yesNo("NSAS_ReferenceAcquiredInRefPos", 58, 1, 2);
        yesNo("NSAS_SampleAcquiredInSamPos", 60, 2, 1);
        yesNo("NSAS_OnlineInstrument", 62, -1, 0);
        const char* date[] = {"Day", "Month", "Year", "Hour", "Minute", "Second"};
        for (size_t i = 0; i < 6; ++i)
            params.push_back(Param(std::string("NSAS_Creation") + date[i], NsasWord(ref, 64 + 2 * i)));
        for (const auto& p : params)
            pTarget->PutInstrParam(p.c_str());
        guard.Release();
        pTarget->ExitImport();
        return IMPEXP_OK;
    } catch (const SStop& s) {
        InformationMsg("%s", s.message.c_str());
        return IMPEXP_FAILED;
    } catch (const CFileException& e) {
        // The exception can also come from reading the files, before InitImport, when there is no
        // import to end.
        if (pTarget->m_bImportStarted)
            pTarget->ExitImport();
        std::string cause;
        GetImpExpErrorText(e.m_cause, cause);
        const std::string text = cause + ":\n" + sFileName + "\n\nImporting interrupted";
        KestErrorMsg(&e, text.c_str());
        return IMPEXP_FAILED;
    }
}

std::unique_ptr<CImpExpHandler> NewNsasHandler()
{
    return std::make_unique<CNSASImpExpHandler>();
}

// ---- the calibration file ---------------------------------------------------------------------------

void CopyText(const std::string& src, uint8_t* dest, size_t n)
{
    // Converting before cutting makes n count bytes of the file: "é" takes two bytes in UTF-8 but
    // one in the field.
    std::string cp;
    plat::Utf8ToCp1252(src, cp);
    for (size_t i = 0; i < n; ++i)
        dest[i] = i < cp.size() ? uint8_t(cp[i]) : uint8_t(' ');
}

bool FillNsasHeader(const SNsasExportValues& v, std::array<uint8_t, 512>& header)
{
    header.fill(0);
    bool ok = true;
    // One value out of range turns the result false for good. Filling goes on with the value cut
    // to 16 bits, so the caller must not use the header then.
    auto put = [&](size_t off, int64_t value) {
        ok = ok && value >= INT16_MIN && value <= INT16_MAX;
        Put16(header.data(), off, int32_t(value));
    };
    put(0, v.nInstrumentModel);
    put(2, 1);
    CopyText(v.sSampleName, header.data() + 4, 10);
    put(14, v.nNumDataPoints);
    put(16, v.nStartWaveLength);
    put(18, v.nEndWaveLength);
    int32_t types[3] = {v.math[0].nType, v.math[1].nType, v.math[2].nType};
    // A type is negative when a later transformation follows it: 4, 5, 0 are stored as -4, 5, 0
    // and 4, 5, 8 as -4, -5, 8.
    if (types[2] != 0) {
        types[0] = -types[0];
        types[1] = -types[1];
    } else if (types[1] != 0) {
        types[0] = -types[0];
    }
    // Five words from byte 20 end at byte 29, which leaves word 30 for the constituent count
    // before the second block at 32.
    const size_t at[3] = {20, 32, 42};
    for (size_t i = 0; i < 3; ++i) {
        put(at[i], types[i]);
        put(at[i] + 2, v.math[i].nSegment);
        put(at[i] + 4, v.math[i].nGap);
        put(at[i] + 6, v.math[i].nDivisor);
        put(at[i] + 8, 0);
    }
    put(30, v.nNumConstituents);
    put(52, Str2AmpType(v.sAmpType));
    put(54, Str2CellType(v.sCellType) * 256 + Str2Volume(v.sVolume));
    put(56, v.nSampleTransport < 0 ? 0 : v.nSampleTransport);
    // Set and clear are 1 and 2 here but 2 and 1 in the next word, with 0 for disabled. The codes
    // must agree with the yesNo calls of the import.
    put(58, v.nRefInRefPos < 0 ? 0 : (v.nRefInRefPos ? 1 : 2));
    put(60, v.nSamInSamPos < 0 ? 0 : (v.nSamInSamPos ? 2 : 1));
    put(62, v.nOnline < 0 ? 0 : (v.nOnline ? -1 : 0));
    for (size_t i = 0; i < 6; ++i)
        put(64 + 2 * i, v.creation[i]);
    put(76, v.nNumScans);
    put(78, v.creation[2]);
    CopyText(v.sComments, header.data() + 128, 160);
    CopyText(v.sYName, header.data() + 384, 10);
    put(394, v.nNumXVars);
    for (size_t i = 0; i < 6; ++i)
        put(396 + 2 * i, v.exported[i]);
    return ok;
}

// With 100 coefficients the 101 values get 27 zeros, 128 floats in all. With 31 coefficients the
// 32 values still get 32 zeros, so the result is never empty.
std::vector<float> NsasConstants(float fConstant, const std::vector<float>& coefs)
{
    const size_t n = coefs.size();
    std::vector<float> out(n + 1 + (32 - (n + 1) % 32), 0.0f);
    out[0] = fConstant;
    std::copy(coefs.begin(), coefs.end(), out.begin() + 1);
    return out;
}

int32_t LeadingInt(const std::string& s)
{
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    int64_t sign = 1;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        sign = s[i++] == '-' ? -1 : 1;
    int64_t v = 0;
    // Stopping at 2^40 keeps the product far from overflowing; the clamp below then brings the
    // result into 32 bits.
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && v < int64_t(1) << 40)
        v = v * 10 + (s[i++] - '0');
    v *= sign;
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// A name must be digits, optionally followed by a point and zeros: "1100.00" passes, "1100.5",
// "-5" and " 1100" fail. The first value must be above 0 and the rest must increase.
int32_t CheckNsasXNames(const std::vector<std::string>& names, const std::vector<int32_t>& varNos)
{
    int64_t prev = 0, step = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& s = names[i];
        size_t k = 0;
        int64_t v = 0;
        while (k < s.size() && s[k] >= '0' && s[k] <= '9' && v < int64_t(1) << 40)
            v = v * 10 + (s[k++] - '0');
        bool ok = k > 0;
        if (ok && k < s.size()) {
            ok = s[k] == '.';
            for (size_t j = k + 1; ok && j < s.size(); ++j)
                ok = s[j] == '0';
        }
        const int32_t pos = int32_t(i + 1);
        if (!ok || (i == 0 && v <= 0) || (i > 0 && v <= prev) || i >= varNos.size())
            return pos;
        if (i > 0) {
            // The step is counted per variable number, so gaps are allowed: 1100, 1102, 1108 for
            // variables 1, 2, 5 give 2 / 1 and 6 / 3, both 2. A difference of 7 over 3 numbers
            // fails on the remainder.
            const int64_t dn = int64_t(varNos[i]) - varNos[i - 1];
            if (dn <= 0 || (v - prev) % dn != 0)
                return pos;
            const int64_t s2 = (v - prev) / dn;
            if (i == 1)
                step = s2;
            else if (s2 != step)
                return pos;
        }
        prev = v;
    }
    return 0;
}

bool BuildNsasCalFile(const std::array<uint8_t, 512>& header, const std::vector<float>& constants,
                      const std::vector<std::string>& xNames, std::string& out)
{
    out.assign(reinterpret_cast<const char*>(header.data()), header.size());
    for (float f : constants) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        for (int b = 0; b < 4; ++b)
            out.push_back(char((u >> (8 * b)) & 0xFF));
    }
    auto put16 = [&](int32_t v) {
        const auto u = uint16_t(int16_t(v));
        out.push_back(char(u & 0xFF));
        out.push_back(char(u >> 8));
    };
    for (const auto& n : xNames) {
        const int32_t w = LeadingInt(n);
        // On false, out holds an incomplete image that must be thrown away.
        if (w < INT16_MIN || w > INT16_MAX)
            return false;
        put16(w);
        put16(-1);
    }
    // As with the constants, 1 to 32 pairs are added: 100 names get 28, which makes 128 pairs or
    // 512 bytes.
    for (size_t i = 0; i < 32 - xNames.size() % 32; ++i) {
        put16(0);
        put16(-1);
    }
    return true;
}
