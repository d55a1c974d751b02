/*
 * Imports a filter-instrument series by parsing its header text, locating the observation file
 * beside it and handing one table row per observation to the import target. ParseHeader uses a
 * small field reader to fill a CApcHeader, whose counts then fix the record size and the offsets
 * at which DoImportFile reads the binary file. FilterPositions supplies the column for each
 * filter, used for both its values and its name so that the two stay together. Every record is
 * decoded and checked in memory before the target is started. Parse and file errors travel through
 * m_sMessage, which DoImportFile shows.
 */
#include "impexp/Apc.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "base/Format.h"
#include "base/MissingValue.h"
#include "platform/Text.h"
#include "sets/Set.h"

#include <algorithm>
#include <filesystem>
#include <numeric>

namespace {

/// Reads the comma- or line-end-separated fields of a header text.
class CFieldReader {
public:
    // Text, name and message are held by reference, so they must outlive the reader; errors land
    // directly in the caller's message string.
    CFieldReader(const std::string& t, const std::string& name, std::string& msg)
        : m_t(t), m_name(name), m_msg(msg)
    {}

    /// The next field, cut at nLimit (a quoted field longer than that is an error).
    bool Next(size_t nLimit, std::string& out)
    {
        out.clear();
        const std::string& t = m_t;
        // Only leading blanks are skipped; a separator found here ends the field at once and
        // yields an empty one.
        while (m_pos < t.size() && t[m_pos] == ' ')
            ++m_pos;
        if (m_pos >= t.size())
            return Eof();
        if (t[m_pos] == '"') {
            size_t q = t.find('"', m_pos + 1);
            if (q == std::string::npos)
                return Eof();
            std::string s = t.substr(m_pos + 1, q - m_pos - 1);
            // Unquoted fields are cut silently at the limit, while a quoted one that exceeds it
            // stops the parse.
            if (s.size() > nLimit) {
                m_msg = StrFormat("%s: Too long string: \"%s...\"", m_name.c_str(), s.substr(0, 20).c_str());
                return false;
            }
            out = s;
            m_pos = q + 1;
            // Whatever stands between the closing quote and the next separator is dropped.
            while (m_pos < t.size() && !IsEnd(t[m_pos]))
                ++m_pos;
        } else {
            size_t start = m_pos;
            while (m_pos < t.size() && !IsEnd(t[m_pos]))
                ++m_pos;
            out = t.substr(start, std::min(m_pos - start, nLimit));
            while (!out.empty() && out.back() == ' ')
                out.pop_back();
        }
        if (m_pos >= t.size())
            return Eof(); // the last field must end with a comma or a line end
        // Step over the separator: a comma, or CR LF / LF CR as one line end.
        char c = t[m_pos++];
        // Two different line-end characters count as one end, whereas LF LF yields an empty field
        // between them. A comma directly before a line end also yields an empty field, because the
        // comma alone is consumed here.
        if ((c == '\r' || c == '\n') && m_pos < t.size() && (t[m_pos] == '\r' || t[m_pos] == '\n') &&
            t[m_pos] != c)
            ++m_pos;
        // Conversion comes after the cut, so nLimit counts bytes of the Windows-1252 text.
        out = plat::Cp1252ToUtf8(out);
        return true;
    }

private:
    static bool IsEnd(char c) { return c == ',' || c == '\r' || c == '\n'; }
    bool Eof()
    {
        m_msg = StrFormat("%s: Unexpected end of file", m_name.c_str());
        return false;
    }
    const std::string& m_t;
    const std::string& m_name;
    std::string& m_msg;
    size_t m_pos = 0;
};

/// The file of that name in the folder, its letter case ignored when the exact one is absent.
std::string FindInFolder(const std::string& folder, const std::string& name)
{
    namespace fs = std::filesystem;
    fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
    std::error_code ec;
    if (fs::is_regular_file(dir / name, ec))
        return (dir / name).string();
    // Without an exact match the first entry that fits is taken, in whatever order the directory
    // lists them.
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (plat::EqualsNoCase(e.path().filename().string(), name) && e.is_regular_file(ec))
            return e.path().string();
    return {};
}

} // namespace

CApcImpExpHandler::CApcImpExpHandler()
{
    m_sHandlerName = "APC";
    m_sImportFilter = "APC|*.hdr|";
    m_nImport = 1;
}

// Sorts the filter indices by wavelength, then inverts that order. For wavelengths 2100, 1680,
// 1940 the sorted indices are 1, 2, 0, and the returned positions are 2, 0, 1: the first filter
// goes to the third column.
std::vector<int32_t> CApcImpExpHandler::FilterPositions(const std::vector<int32_t>& w)
{
    std::vector<int32_t> order(w.size());
    std::iota(order.begin(), order.end(), 0);
    // The sort must be stable so that filters of equal wavelength keep their header order.
    std::stable_sort(order.begin(), order.end(),
                     [&w](int32_t a, int32_t b) { return w[size_t(a)] < w[size_t(b)]; });
    std::vector<int32_t> pos(w.size());
    for (size_t i = 0; i < order.size(); ++i)
        pos[size_t(order[i])] = int32_t(i);
    return pos;
}

// Fields are purely positional, so each one has to be consumed even when its value is not kept.
// The structure is filled along the way and may be partly set when false is returned.
bool CApcImpExpHandler::ParseHeader(const std::string& text, const std::string& name, CApcHeader& h)
{
    CFieldReader r(text, name, m_sMessage);
    std::string f[7];
    for (auto& s : f)
        if (!r.Next(20, s))
            return false;
    h.nFilters = spectrum::LeadingInt(f[0]);
    h.nConstituents = spectrum::LeadingInt(f[1]);
    h.nObservations = spectrum::LeadingInt(f[2]);
    h.nMaxSpace = spectrum::LeadingInt(f[5]);
    if (h.nFilters < 1 || h.nFilters > 20) {
        m_sMessage =
            StrFormat("%s: Number of InfraAlyzer filters out of range (1-20): %d", name.c_str(), h.nFilters);
        return false;
    }
    if (h.nConstituents < 0 || h.nConstituents > 15) {
        m_sMessage = StrFormat("%s: Number of constituents in use out of range (1-15): %d", name.c_str(),
                               h.nConstituents);
        return false;
    }
    // The space is the number of constituent slots in each record, so it can't be smaller than the
    // number in use.
    if (h.nMaxSpace < h.nConstituents || h.nMaxSpace > 15) {
        m_sMessage = StrFormat("%s: Maximum constituent space out of range (%d-15): %d", name.c_str(),
                               h.nConstituents, h.nMaxSpace);
        return false;
    }
    std::string s;
    h.anWavelengths.clear();
    for (int32_t i = 0; i < h.nFilters; ++i) {
        // Each filter has two fields; the second read overwrites the first, and only the second
        // supplies the wavelength.
        if (!r.Next(20, s) || !r.Next(20, s))
            return false;
        h.anWavelengths.push_back(spectrum::LeadingInt(s.substr(0, 8)));
    }
    if (!r.Next(18, s))
        return false;
    h.sProduct = spectrum::Trim(s);
    h.asConstituents.clear();
    for (int32_t i = 0; i < h.nConstituents; ++i) {
        if (!r.Next(18, s))
            return false;
        h.asConstituents.push_back(spectrum::Trim(s.substr(0, 15)));
    }
    // Names of unused slots are read over so that the description is taken from the right field.
    // With 3 constituents in a space of 6, three fields are skipped here.
    for (int32_t i = h.nConstituents; i < h.nMaxSpace; ++i)
        if (!r.Next(18, s))
            return false;
    if (!r.Next(32, s))
        return false;
    h.sDescription = spectrum::Trim(s);
    return true;
}

int32_t CApcImpExpHandler::DoImportFile(const std::string& sFileName, CImportInterface* pTarget)
{
    if (!VCHECK(pTarget != nullptr && !sFileName.empty(), "CApcImpExpHandler::DoImportFile-1"))
        return IMPEXP_FAILED;
    m_sMessage.clear();
    const std::string base = spectrum::BaseName(sFileName);
    m_sProposedDocTitle = base;
    auto fail = [this]() {
        KestErrorMsg(nullptr, m_sMessage.c_str());
        return IMPEXP_FAILED;
    };
    std::string name = base + ".HDR";
    std::string text;
    try {
        text = spectrum::ReadRegularFile(sFileName, 1 << 20);
    } catch (const std::exception&) {
    }
    // A read that threw leaves the text empty, so both failures end in this message.
    if (text.empty()) {
        m_sMessage = StrFormat("%s: Error reading file", name.c_str());
        return fail();
    }
    CApcHeader h;
    if (!ParseHeader(text, name, h))
        return fail();
    // The observation file: its size must be exactly the records the header announces, checked
    // before anything is allocated.
    name = base + ".OBS";
    const std::string obsPath = FindInFolder(spectrum::Folder(sFileName), base + ".OBS");
    if (obsPath.empty()) {
        m_sMessage = StrFormat("%s: No observation file (.OBS) found", base.c_str());
        return fail();
    }
    std::string obs;
    try {
        obs = spectrum::ReadRegularFile(obsPath);
    } catch (const std::exception&) {
        m_sMessage = StrFormat("%s: No observation file (.OBS) found", base.c_str());
        return fail();
    }
    if (obs.empty()) {
        m_sMessage = StrFormat("%s: Error reading file", name.c_str());
        return fail();
    }
    // A record is a 4-byte check value, 4 bytes per filter and per constituent slot, and a 16-byte
    // tail that begins with the sample name. With 19 filters and a space of 6 that is 25 * 4 + 20
    // = 120 bytes.
    const uint64_t rec = uint64_t(h.nFilters + h.nMaxSpace) * 4 + 20;
    // The product is formed in 64 bits so that a huge announced count can't wrap around to a
    // matching size. Equality also keeps the record offsets below within the buffer.
    if (h.nObservations < 1 || uint64_t(h.nObservations) * rec != obs.size()) {
        m_sMessage = StrFormat("%s: Incorrect file size", name.c_str());
        return fail();
    }
    const int32_t nObs = h.nObservations, nX = h.nFilters, nY = h.nConstituents;
    const std::vector<int32_t> pos = FilterPositions(h.anWavelengths);
    // Values are stored column by column: column v, observation k is at v * nObs + k.
    std::vector<float> values(size_t(nX + nY) * size_t(nObs), fMissing);
    std::vector<std::string> samNames(static_cast<size_t>(nObs));
    const spectrum::CBytes b(obs);
    // The check value combines both counts, with the constituents as 64ths: 19 filters and 3
    // constituents give 19.046875. Such sums are exact in a float, so comparing with != is sound.
    // Either the used count or the slot count is accepted.
    const float check1 = float(nX) + float(nY) / 64.0f, check2 = float(nX) + float(h.nMaxSpace) / 64.0f;
    for (int32_t k = 0; k < nObs; ++k) {
        const size_t o = size_t(k) * size_t(rec);
        float c = spectrum::MbfToFloat(b.U32(o));
        if (c != check1 && c != check2) {
            m_sMessage = StrFormat("%s: Check value error in record %d", name.c_str(), k);
            return fail();
        }
        for (int32_t f = 0; f < nX; ++f)
            values[size_t(pos[size_t(f)]) * size_t(nObs) + size_t(k)] =
                spectrum::MbfToFloat(b.U32(o + 4 + 4 * size_t(f)));
        for (int32_t j = 0; j < nY; ++j)
            values[size_t(nX + j) * size_t(nObs) + size_t(k)] =
                spectrum::MbfToFloat(b.U32(o + 4 + 4 * size_t(nX + j)));
        // The name follows all nMaxSpace slots, not just the nY that were read.
        const size_t so = o + 4 + 4 * size_t(nX + h.nMaxSpace);
        samNames[size_t(k)] = spectrum::Trim(spectrum::Text8(obs.data() + so, 15));
    }
    // Cell ranges count from 0 with inclusive ends, while the sets made further down count from 1.
    const CCellRange data(0, nObs - 1, 0, nX + nY - 1);
    if (!pTarget->CanImport(data, CCellRange(0, 0, 0, nX + nY - 1), CCellRange(0, nObs - 1, 0, 0)))
        return IMPEXP_FAILED;
    pTarget->InitImport();
    CImportGuard guard(pTarget);
    // An empty field is no parameter (the target would count it as left out).
    if (!h.sProduct.empty())
        pTarget->PutInstrParam(StrFormat("Product name = %s", h.sProduct.c_str()).c_str());
    if (!h.sDescription.empty())
        pTarget->PutInstrParam(StrFormat("File description = %s", h.sDescription.c_str()).c_str());
    // The focus selects what the following Put calls address, so it is switched before each group
    // of cells.
    pTarget->m_nFocus = FOCUS_DATA;
    for (int32_t v = 0; v < nX + nY; ++v)
        for (int32_t k = 0; k < nObs; ++k) {
            float x = values[size_t(v) * size_t(nObs) + size_t(k)];
            if (IsMiss(x))
                pTarget->PutBlank(k, v);
            else
                pTarget->PutValue(k, v, double(x));
        }
    pTarget->m_nFocus = FOCUS_VARNAMES;
    // The name goes through the same position as the values; writing it at f would label the wrong
    // column whenever the header isn't in wavelength order.
    for (int32_t f = 0; f < nX; ++f)
        pTarget->PutText(0, pos[size_t(f)], StrFormat("%d", h.anWavelengths[size_t(f)]).c_str());
    for (int32_t j = 0; j < nY; ++j)
        pTarget->PutText(0, nX + j, h.asConstituents[size_t(j)].c_str());
    pTarget->PutSetUpdate(spectrum::MakeSet(SET_ANYVARS, "Filters", 1, nX, true));
    // A series without constituents is accepted, and its range would be empty, from nX + 1 to nX.
    if (nY > 0)
        pTarget->PutSetUpdate(spectrum::MakeSet(SET_ANYVARS, "Constituents", nX + 1, nX + nY, false));
    pTarget->m_nFocus = FOCUS_SAMNAMES;
    for (int32_t k = 0; k < nObs; ++k)
        pTarget->PutText(k, 0, samNames[size_t(k)].c_str());
    pTarget->PutSetUpdate(spectrum::MakeSet(SET_ANYSAMS, base, 1, nObs, false));
    pTarget->m_nFocus = FOCUS_DATA;
    guard.Release();
    pTarget->ExitImport();
    return IMPEXP_OK;
}

std::unique_ptr<CImpExpHandler> NewApcHandler()
{
    return std::make_unique<CApcImpExpHandler>();
}
