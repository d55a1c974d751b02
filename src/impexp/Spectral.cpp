/*
 * Imports two kinds of spectrum file, one sample row per file: binary files with a three-letter
 * signature, and F3D text files with a grid of values. For both, ReadFileInfo checks the header
 * and fills a file entry, and a later read opens the file again and puts its values into the
 * target. The first file read also writes the variable names and their set, then clears the
 * first-file flag. The handlers pass ImportRows a compatibility test, a function giving the column
 * count and one reading a file.
 */
#include "impexp/Spectral.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/Exceptions.h"
#include "base/Format.h"
#include "base/MissingValue.h"
#include "platform/UserHooks.h"
#include "sets/Set.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdint>

using spectrum::CBytes;

namespace {

// Narrowing a double outside the float range is undefined in C++, so such a value becomes missing:
// 1e39 does, since FLT_MAX is about 3.4e38. NaN and infinity become missing too.
float ToFloat(double d)
{
    return std::isfinite(d) && std::fabs(d) <= FLT_MAX ? float(d) : fMissing;
}

} // namespace

// --- Spectral ------------------------------------------------------------------------------------

bool IsSpectralCompatible(const CSpectralImportFile* ref, const CSpectralImportFile& f)
{
    // Without a reference there is nothing to match yet, so the file is accepted.
    if (!ref)
        return true;
    const double step = std::fabs(double(ref->m_fWavelengthStep));
    // The tolerance is a thousandth of the step: 0.001 for a step of 1. With a zero step it
    // follows the first wavelength instead, giving 0.00035 for 350, and does not drop below 1e-6.
    const double tol =
        step > 0 ? 1e-3 * step : 1e-6 * std::max(1.0, std::fabs(double(ref->m_fFirstWavelength)));
    const int32_t n = ref->m_nChannels;
    // Comparing both ends also catches a small difference in step, which adds up over the
    // channels.
    return f.m_nChannels == n && std::fabs(f.Wavelength(0) - ref->Wavelength(0)) <= tol &&
           std::fabs(f.Wavelength(n - 1) - ref->Wavelength(n - 1)) <= tol;
}

// Fills the entry from the fixed header offsets and returns 100 for a file it recognises.
// Unreadable, short or implausible files give IMPEXP_FAILED.
int32_t CSpectralUtil::ReadFileInfo(CSpectralImportFile& f)
{
    std::string t;
    try {
        t = spectrum::ReadRegularFile(f.m_sFileName);
    } catch (const std::exception&) {
        return IMPEXP_FAILED;
    }
    const CBytes b(t);
    // The last header field read is the 16-bit channel count at offset 204, which ends at byte
    // 206.
    if (!b.Has(0, 206))
        return IMPEXP_FAILED;
    std::string sig = spectrum::Trim(t.substr(0, 3));
    for (char& c : sig)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    if (sig != "ASD" && sig != "AS5" && sig != "AS3" && sig != "AS6")
        return IMPEXP_FAILED;
    f.m_sCompanyName = sig;
    f.m_cProgramVersion = b.U8(178);
    f.m_cFileVersion = b.U8(179);
    f.m_fFirstWavelength = b.F32(191);
    f.m_fWavelengthStep = b.F32(195);
    f.m_cDataFormat = b.U8(199);
    f.m_nChannels = b.I16(204);
    // These limits keep the conversions to int32_t below within range; NaN and infinity are
    // refused first.
    if (f.m_nChannels < 1 || !std::isfinite(f.m_fFirstWavelength) || !std::isfinite(f.m_fWavelengthStep) ||
        std::fabs(f.m_fFirstWavelength) > 2e9f || std::fabs(f.m_fWavelengthStep) > 2e5f)
        return IMPEXP_FAILED;
    // The conversion cuts fractions, so 350.5 is listed as 350. Column names are made from
    // Wavelength(), not from these integers.
    f.m_nFirstX = int32_t(f.m_fFirstWavelength);
    f.m_nStepX = int32_t(f.m_fWavelengthStep);
    // a list entry only: the last wavelength in 64 bits, held to the 32-bit range
    const int64_t last = int64_t(f.m_nFirstX) + int64_t(f.m_nChannels - 1) * f.m_nStepX;
    // A step of 200000 over 32767 channels reaches about 6.55e9, which is held to 2147483647.
    f.m_nLastX = int32_t(std::clamp<int64_t>(last, INT32_MIN, INT32_MAX));
    f.m_sName = spectrum::BaseName(f.m_sFileName);
    f.m_nNoOfSamples = 1;
    return 100;
}

std::string CSpectralUtil::WavelengthName(double w)
{
    double r = std::round(w);
    // Values within 0.00005 of a whole number are named as integers, so 350.00001 gives "350"
    // while 350.5 is printed as "350.5000" and shortened to "350.5". The bound of 2e9 keeps the
    // int conversion valid.
    if (std::fabs(w - r) < 5e-5 && std::fabs(r) < 2e9)
        return StrFormat("%d", int(r));
    std::string s = StrFormat("%.4f", w);
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    return s;
}

// Puts one file's spectrum into the target as a row. The caller must set m_nChannels to the file's
// count beforehand, and the target's names are written only while *pbFirstFile is true.
int32_t CSpectralUtil::ReadSpectralImportFile(const CSpectralImportFile& f, CImportInterface* p,
                                              bool bAddFileName, bool* pbFirstFile)
{
    if (!VCHECK(p && pbFirstFile && f.m_nChannels == m_nChannels, "CSpectralUtil::ReadSpectralImportFile 10"))
        return IMPEXP_FAILED;
    std::string t;
    if (!ReadData(f.m_sFileName, t))
        return IMPEXP_FAILED;
    const CBytes b(t);
    const int32_t n = f.m_nChannels;
    // Starting from missing values lets a file that ends early import what it has; the remaining
    // channels stay missing.
    std::vector<float> v(size_t(n), fMissing);
    const size_t d = 484;
    if (f.m_cDataFormat == 1) {
        for (int32_t j = 0; j < n && b.Has(d + 4 * size_t(j), 4); ++j)
            v[size_t(j)] = float(b.I32(d + 4 * size_t(j)));
    } else if (f.m_cDataFormat == 2) {
        // In format 2 the n sample doubles are followed by 18 skipped bytes, a 16-bit length, that
        // many bytes, and then n reference doubles. For n = 2151 the length is at 484 + 17208 + 18
        // = 17710; if it is 10, the references start at 17722.
        const uint64_t after = d + 8 * uint64_t(n) + 18;
        // A negative length would turn into a huge unsigned offset, so it leaves the whole row
        // missing.
        if (b.Has(after, 2) && b.I16(size_t(after)) >= 0) {
            const uint64_t ref = after + 2 + uint64_t(b.I16(size_t(after)));
            for (int32_t j = 0; j < n; ++j) {
                // This check covers the sample read too, because the sample values lie before the
                // references.
                if (!b.Has(ref + 8 * uint64_t(j), 8))
                    break;
                double r = b.F64(size_t(ref) + 8 * size_t(j));
                double s = b.F64(d + 8 * size_t(j));
                // The stored value is the ratio of sample to reference; a zero reference makes the
                // channel missing instead of dividing by zero.
                v[size_t(j)] = r == 0 ? fMissing : ToFloat(s / r);
            }
        }
    } else {
        for (int32_t j = 0; j < n && b.Has(d + 4 * size_t(j), 4); ++j)
            v[size_t(j)] = ToFloat(b.F32(d + 4 * size_t(j)));
    }
    PutValues(p, m_DataRange.m_nFirstRow, 0, v);
    if (*pbFirstFile) {
        p->m_nFocus = FOCUS_VARNAMES;
        const bool bStep = f.m_fWavelengthStep != 0;
        // With a zero step the wavelengths cannot tell the columns apart, so they are named by
        // channel number from 1.
        for (int32_t k = 0; k < n; ++k)
            p->PutText(0, k, (bStep ? WavelengthName(f.Wavelength(k)) : StrFormat("%d", k + 1)).c_str());
        p->PutSetUpdate(spectrum::MakeSet(SET_ANYVARS, "WaveLengths", 1, n, true));
        *pbFirstFile = false;
    }
    PutSample(p, f.m_sName, f.m_nNoOfSamples, bAddFileName);
    return IMPEXP_OK;
}

CSpectralImpExpHandler::CSpectralImpExpHandler()
{
    m_sHandlerName = "SPECTRAL";
    // The filter admits any file name, so recognition rests on the signature test in ReadFileInfo.
    m_sImportFilter = "SPECTRAL|*.*|";
    m_nImport = 1;
}

int32_t CSpectralImpExpHandler::DoImportFile(const std::string& sFileName, CImportInterface* pTarget)
{
    CSpectralUtil& u = m_Util;
    auto columns = [&u](const std::vector<CSpectralImportFile>& files, const CSpectrumImportChoice&,
                        CImportInterface*) {
        u.m_nChannels = files.front().m_nChannels;
        return int32_t(u.m_nChannels);
    };
    auto read = [&u, pTarget](const CSpectralImportFile& f, const CSpectrumImportChoice& choice,
                              bool* pbFirst) {
        // ReadSpectralImportFile refuses a file whose count differs from m_nChannels, so this must
        // come before the call.
        u.m_nChannels = f.m_nChannels;
        return u.ReadSpectralImportFile(f, pTarget, choice.bAddFileName, pbFirst);
    };
    return ImportRows<CSpectralImportFile>(sFileName, pTarget, "CSpectralImpExpHandler::DoImportFile-1", u,
                                           IsSpectralCompatible, true, columns, read);
}

// --- F3D -----------------------------------------------------------------------------------------

bool IsF3dCompatible(const CF3dImportFile* ref, const CF3dImportFile& f)
{
    // The grids must match exactly. The ordinate fields are not compared, so files with different
    // ordinate ranges can be imported together.
    return !ref || (f.m_nExStart == ref->m_nExStart && f.m_nExEnd == ref->m_nExEnd &&
                    f.m_nExInterval == ref->m_nExInterval && f.m_nEmStart == ref->m_nEmStart &&
                    f.m_nEmEnd == ref->m_nEmEnd && f.m_nEmInterval == ref->m_nEmInterval &&
                    f.m_nNoOfEx == ref->m_nNoOfEx && f.m_nNoOfEm == ref->m_nNoOfEm);
}

namespace {

// Keeps empty lines as entries, because the F3D readers find header fields and values by line
// index.
std::vector<std::string> TextLines(const std::string& t)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    std::string l;
    bool bCut = false;
    while (spectrum::NextLine(t, pos, l, &bCut)) {
        if (!bCut && !l.empty() && l.back() == '\r')
            l.pop_back();
        lines.push_back(l);
    }
    return lines;
}

// Counts the grid points from start to end, both included: 200 to 400 by 5 gives 41, and so does
// 200 to 403. The subtraction is done in 64 bits because the difference of two int32_t values can
// overflow.
int32_t Count(int32_t start, int32_t end, int32_t interval)
{
    if (interval <= 0 || end < start)
        return 0;
    return int32_t((int64_t(end) - start) / interval + 1);
}

} // namespace

int32_t CF3dUtil::ReadFileInfo(CF3dImportFile& f)
{
    std::string t;
    try {
        t = spectrum::ReadRegularFile(f.m_sFileName);
    } catch (const std::exception&) {
        return IMPEXP_FAILED;
    }
    std::vector<std::string> lines = TextLines(t);
    int32_t* const fields[] = {&f.m_nExStart,     &f.m_nExEnd,       &f.m_nExInterval,
                               &f.m_nEmStart,     &f.m_nEmEnd,       &f.m_nEmInterval,
                               &f.m_nOrdinateMax, &f.m_nOrdinateMin, &f.m_nOrdinateInterval};
    for (size_t i = 0; i < 9; ++i)
        *fields[i] = i + 1 < lines.size() ? spectrum::LeadingInt(lines[i + 1]) : 0;
    f.m_nNoOfEx = Count(f.m_nExStart, f.m_nExEnd, f.m_nExInterval);
    f.m_nNoOfEm = Count(f.m_nEmStart, f.m_nEmEnd, f.m_nEmInterval);
    // Each point's line holds at least its line feed: more points than bytes is a damaged header.
    const int64_t nPoints = int64_t(f.m_nNoOfEx) * f.m_nNoOfEm;
    if (f.m_nNoOfEx < 1 || f.m_nNoOfEm < 1 || nPoints > (int64_t(1) << 24) || uint64_t(nPoints) > t.size())
        return IMPEXP_FAILED;
    f.m_sName = spectrum::BaseName(f.m_sFileName);
    f.m_nNoOfSamples = 1;
    return 100;
}

int32_t CF3dUtil::ReadF3dImportFile(const CF3dImportFile& f, CImportInterface* p, bool bAddFileName,
                                    bool* pbFirstFile)
{
    if (!VCHECK(p && pbFirstFile, "CF3dUtil::ReadF3dImportFile 1"))
        return IMPEXP_FAILED;
    std::string t;
    if (!ReadData(f.m_sFileName, t))
        return IMPEXP_FAILED;
    std::vector<std::string> lines = TextLines(t);
    const int32_t n = f.GetMatrixWidth();
    std::vector<float> v(size_t(n), fMissing);
    for (int32_t k = 0; k < n; ++k) {
        // Values start at index 10, right after the header lines. A missing or unreadable line
        // leaves its own column missing and does not shift the later ones.
        size_t line = 10 + size_t(k);
        double d;
        if (line < lines.size() && spectrum::ParseDouble(lines[line], &d))
            v[size_t(k)] = ToFloat(d);
    }
    PutValues(p, m_DataRange.m_nFirstRow, 0, v);
    if (*pbFirstFile) {
        p->m_nFocus = FOCUS_VARNAMES;
        int32_t k = 0;
        // The second axis runs fastest, and the names must follow the order of the value lines.
        // With starts 200 and 300 and intervals 5 and 10, the first columns are "200-300" and
        // "200-310".
        for (int32_t i = 0; i < f.m_nNoOfEx; ++i)
            for (int32_t j = 0; j < f.m_nNoOfEm; ++j)
                p->PutText(
                    0, k++,
                    StrFormat("%d-%d", f.m_nExStart + i * f.m_nExInterval, f.m_nEmStart + j * f.m_nEmInterval)
                        .c_str());
        // The name range counts columns from 0 and the set from 1, hence the added ones.
        p->PutSetUpdate(spectrum::MakeSet(SET_ANYVARS, "F3D", m_VarNameRange.m_nFirstCol + 1,
                                          m_VarNameRange.m_nLastCol + 1, false));
        *pbFirstFile = false;
    }
    PutSample(p, f.m_sName, f.m_nNoOfSamples, bAddFileName);
    return IMPEXP_OK;
}

CF3dImpExpHandler::CF3dImpExpHandler()
{
    m_sHandlerName = "F3D";
    m_sImportFilter = "F3D|*.F3D|";
    m_nImport = 1;
}

int32_t CF3dImpExpHandler::DoImportFile(const std::string& sFileName, CImportInterface* pTarget)
{
    CF3dUtil& u = m_Util;
    auto columns = [](const std::vector<CF3dImportFile>& files, const CSpectrumImportChoice&,
                      CImportInterface* p) {
        const CF3dImportFile& first = files.front();
        p->SetResizeTarget();
        // The first file's grid can stand for the whole import because IsF3dCompatible demands
        // equal grids.
        p->Set3DModeDefaults(first.m_nNoOfEx, first.m_nNoOfEm, 1, 0);
        return first.GetMatrixWidth();
    };
    auto read = [&u, pTarget](const CF3dImportFile& f, const CSpectrumImportChoice& choice, bool* pbFirst) {
        return u.ReadF3dImportFile(f, pTarget, choice.bAddFileName, pbFirst);
    };
    return ImportRows<CF3dImportFile>(sFileName, pTarget, "CF3dImpExpHandler::DoImportFile-1", u,
                                      IsF3dCompatible, true, columns, read);
}

std::unique_ptr<CImpExpHandler> NewSpectralHandler()
{
    return std::make_unique<CSpectralImpExpHandler>();
}

std::unique_ptr<CImpExpHandler> NewF3dHandler()
{
    return std::make_unique<CF3dImpExpHandler>();
}
