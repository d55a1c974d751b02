/*
 * Imports Lotus worksheets by walking the file's records several times over one in-memory copy.
 * DoImportFile reads the bytes, collects sheets and named ranges, measures each sheet's used area,
 * asks a range chooser for up to three ranges and then passes the cells of each range to the
 * target. The passes share one stream whose position is reset by seeking, so each pass must choose
 * its own starting point. Truncated records surface as file exceptions, which DoImportFile turns
 * into result codes.
 */
#include "impexp/Lotus.h"

#include "base/Assert.h"
#include "base/Exceptions.h"
#include "impexp/SpectrumCommon.h"
#include "impexp/WorksheetImport.h"
#include "numeric/Msg.h"

#include <cmath>

namespace {

// IsCell tests a span of these codes, so the cell types must stay contiguous from L_BLANK1 to
// L_TEXT, with L_EXTENDED outside it.
constexpr uint16_t L_BOF = 0, L_EOF = 1, L_PASSWORD = 2, L_NAME = 9, L_BLANK1 = 20, L_BLANK2 = 21,
                   L_LABEL = 22, L_NUMBER = 23, L_SMALL = 24, L_FORMULA = 25, L_TEXT = 26, L_EXTENDED = 27;
constexpr uint16_t kSheetNameSubtype = 14000;

// Combines the bytes low first, whatever the host's byte order or the pointer's alignment: 0x34
// 0x12 gives 0x1234. The caller must have checked that two bytes are there.
uint16_t U16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

// A view of one record. The body points into the file's bytes, so it is valid only as long as the
// string the stream was built on.
struct SRec {
    uint16_t type = 0;
    size_t len = 0;
    const uint8_t* body = nullptr;
    size_t offset = 0; ///< of the record's header
};

/// The file in memory, read record by record; a header or body past the end is a file error
/// "end of file".
class CLotusStream {
public:
    // Only a reference to the bytes is kept, so the string must outlive the stream.
    CLotusStream(const std::string& bytes, const std::string& path) : m_b(bytes), m_sPath(path) {}
    bool AtEnd() const { return m_pos >= m_b.size(); }
    size_t Pos() const { return m_pos; }
    // Clamping keeps m_pos at or below the size, so the unsigned subtractions in Next cannot wrap.
    void Seek(size_t pos) { m_pos = std::min(pos, m_b.size()); }
    SRec Next()
    {
        if (m_b.size() - m_pos < 4)
            ThrowExtFileException(plat::CFileException::endOfFile, m_sPath);
        SRec r;
        const auto* p = reinterpret_cast<const uint8_t*>(m_b.data()) + m_pos;
        r.type = U16(p);
        r.len = U16(p + 2);
        // The first check has already guaranteed four bytes, so this subtraction cannot wrap
        // either. After it, a body of r.len bytes is known to be inside the file.
        if (m_b.size() - m_pos - 4 < r.len)
            ThrowExtFileException(plat::CFileException::endOfFile, m_sPath);
        r.body = p + 4;
        r.offset = m_pos;
        m_pos += 4 + r.len;
        return r;
    }

private:
    const std::string& m_b;
    std::string m_sPath;
    size_t m_pos = 0;
};

bool IsCell(uint16_t t)
{
    return t >= L_BLANK1 && t <= L_TEXT;
}

// Two characters follow the prefix: 0 gives a blank and "A", 25 a blank and "Z", 26 "AA" and 27
// "AB". The sheet numbers come from single header bytes, so 255, which gives "IV", is the largest.
std::string DefaultSheetName(int32_t i)
{
    std::string s = "LotusSheet ";
    s.push_back(i <= 25 ? ' ' : char('A' + i / 26 - 1));
    s.push_back(char('A' + i % 26));
    return s;
}

/// Reads the header, the named ranges and the sheet names (0 success, else the result code).
int32_t ReadNames(CLotusStream& s, const std::string& bytes, std::vector<SLotusSheet>& sheets,
                  std::vector<SLotusNamedRange>& named)
{
    const auto* h = reinterpret_cast<const uint8_t*>(bytes.data());
    // The size is tested first because the header bytes up to index 14 are read directly below.
    // The stream itself is still at the start, so its first Next returns this same record.
    if (bytes.size() < 16 || U16(h) != L_BOF) {
        InformationMsg("The data file does not use a Lotus WK3 or WK4 format.");
        return IMPEXP_FAILED;
    }
    if (h[5] != 0x10 || h[6] != 4 || h[7] != 0 || (h[4] != 0 && h[4] != 2)) {
        InformationMsg("The specified file uses an unsupported file format");
        return IMPEXP_NOTHING;
    }
    const int32_t firstSheet = h[10], lastSheet = h[14];
    SRec r;
    // The loop needs no end test of its own: if the file stops without an L_EOF record, Next
    // throws.
    for (;;) {
        r = s.Next();
        if (r.type == L_PASSWORD)
            return IMPEXP_PASSWORD;
        if (r.type == L_EOF || r.type == L_NAME)
            break;
    }
    bool ended = false;
    for (;;) {
        if (r.type == L_EOF) {
            ended = true;
            break;
        }
        // The first record of another type ends the run of names. It stays in r, and the
        // sheet-name loop below looks at it before reading on.
        if (r.type != L_NAME)
            break;
        // The highest byte used below is b[25], so a shorter body cannot hold a whole entry.
        if (r.len < 26)
            return IMPEXP_NOTHING; // a damaged named-range entry
        if (U16(r.body) == 0) {
            SLotusNamedRange n;
            n.nIndex = int32_t(named.size());
            n.sName = LotusText(r.body + 2, 16);
            const uint8_t* b = r.body;
            // Rows are words at 18 and 22, columns bytes at 21 and 25, sheets bytes at 20 and 24.
            // The constructor takes first and last row, then columns, then sheets.
            n.range = CCellRange(U16(b + 18), U16(b + 22), b[21], b[25], b[20], b[24]);
            named.push_back(n);
        }
        r = s.Next();
    }
    // Every sheet gets a default name first, so one without a name record still has a name. Sheet
    // i lands at position i - firstSheet, which the renaming below relies on.
    for (int32_t i = firstSheet; i <= lastSheet; ++i) {
        SLotusSheet sh;
        sh.nNumber = i;
        sh.sName = DefaultSheetName(i);
        sheets.push_back(sh);
    }
    if (ended)
        return 0;
    for (;;) {
        if (r.type == L_EOF)
            return 0;
        if (r.type == L_PASSWORD)
            return IMPEXP_PASSWORD;
        if (r.type == L_EXTENDED && r.len >= 4 && r.len <= 128 && U16(r.body) == kSheetNameSubtype) {
            // With a first sheet of 2, the record for sheet 3 renames position 1. A number outside
            // the list is ignored.
            const int64_t pos = int64_t(U16(r.body + 2)) - firstSheet;
            if (pos >= 0 && pos < int64_t(sheets.size())) {
                std::string name = LotusText(r.body + 4, r.len - 4);
                if (name.size() > 20)
                    name.resize(20);
                sheets[size_t(pos)].sName = name;
            }
        }
        r = s.Next();
    }
}

/// The used area of each sheet, from A1.
void ScanUsedAreas(CLotusStream& s, std::vector<SLotusSheet>& sheets)
{
    // ReadNames has moved the stream on, so the scan begins again at the first record.
    s.Seek(0);
    while (!s.AtEnd()) {
        const SRec r = s.Next();
        if (r.type == L_EOF)
            break;
        // The cell's address takes four bytes; a shorter record has no position and is left out.
        if (!IsCell(r.type) || r.len < 4)
            continue;
        const int32_t row = U16(r.body), sheet = r.body[2], col = r.body[3];
        for (auto& sh : sheets)
            if (sh.nNumber == sheet) {
                // Zero-based indexes become counts: a last cell in row 9 gives 10 rows. Blank cell
                // records count as used too.
                sh.nRows = std::max(sh.nRows, row + 1);
                sh.nCols = std::max(sh.nCols, col + 1);
            }
    }
}

/// Reads the cells of one range into the target with focus k.
void ReadRange(CLotusStream& s, const CCellRange& range, int32_t k, CImportInterface* pTarget,
               size_t& firstCell)
{
    if (range.IsEmpty())
        return;
    if (!VCHECK_EXPR(range.m_nFirstSheet == range.m_nLastSheet,
                     "ArRange.GetFirstSheet() == ArRange.GetLastSheet()",
                     "CLotusImpExpHandler::ImportLotusData-1"))
        return;
    pTarget->m_nFocus = k;
    pTarget->FocusRange() = range;
    // firstCell is shared by the three calls. It starts at 0, the beginning of the file, and the
    // first cell found replaces it, so later ranges skip the leading records. Offset 0 can mean
    // "not found yet" because the file's first record is L_BOF.
    s.Seek(firstCell);
    bool metCell = false;
    while (!s.AtEnd()) {
        const SRec r = s.Next();
        if (!IsCell(r.type)) {
            // Records before the first cell are skipped, but once cells have begun, the first
            // record of another type ends the reading.
            if (metCell || r.type == L_EOF)
                break;
            continue;
        }
        if (firstCell == 0)
            firstCell = r.offset;
        metCell = true;
        if (r.len < 4)
            continue;
        const int32_t row = U16(r.body), sheet = r.body[2], col = r.body[3];
        // Cells are taken to come ordered by sheet, row and column, so one beyond the range's last
        // corner ends the pass. With a last row of 9, a cell in row 10 of that sheet stops it.
        if (sheet > range.m_nLastSheet || (sheet == range.m_nLastSheet && row > range.m_nLastRow) ||
            (sheet == range.m_nLastSheet && row == range.m_nLastRow && col > range.m_nLastCol))
            break;
        if (sheet < range.m_nFirstSheet || row < range.m_nFirstRow || row > range.m_nLastRow ||
            col < range.m_nFirstCol || col > range.m_nLastCol)
            continue;
        const uint8_t* c = r.body + 4;
        // At most 16 bytes of contents are used, so a text has no more than 15 after its first
        // byte, which is skipped.
        const size_t n = std::min<size_t>(r.len - 4, 16);
        switch (r.type) {
        case L_BLANK1:
        case L_BLANK2:
            pTarget->PutBlank(row, col);
            break;
        case L_LABEL:
        case L_TEXT: {
            const std::string t = n > 1 ? LotusText(c + 1, n - 1) : std::string();
            pTarget->PutText(row, col, t.c_str());
            break;
        }
        case L_NUMBER:
        case L_FORMULA: {
            double v = 0;
            if (n < 10)
                pTarget->PutBlank(row, col);
            else if (LotusExtended(c, v))
                pTarget->PutValue(row, col, v);
            else if (c[7] != 0xE0)
                pTarget->PutBlank(row, col);
            break;
        }
        case L_SMALL:
            if (n >= 2)
                pTarget->PutValue(row, col, LotusSmallNumber(U16(c)));
            else
                pTarget->PutBlank(row, col);
            break;
        default:
            break;
        }
    }
}

} // namespace

// An even word holds a signed integer in its upper 15 bits: 6 gives 3 and 0xFFFE gives -1. In an
// odd word, bits 1 to 3 choose a factor for the signed upper 12 bits: 0x0035 has factor index 2
// and count 3, so 3 * 0.05 = 0.15.
double LotusSmallNumber(uint16_t w)
{
    const int16_t sw = int16_t(w);
    if ((w & 1) == 0)
        return double(sw >> 1);
    static const double kFactor[8] = {5000, 500, 0.05, 0.005, 0.0005, 0.00005, 0.0625, 0.015625};
    return double(sw >> 4) * kFactor[(w >> 1) & 7];
}

// Reads eight mantissa bytes, low byte first, then a word with the sign in its top bit and the
// exponent below. On false, value is left untouched.
bool LotusExtended(const uint8_t* p, double& value)
{
    const uint16_t word = U16(p + 8);
    if (word == 0xFFFF)
        return false;
    uint64_t mant = 0;
    for (int i = 7; i >= 0; --i)
        mant = (mant << 8) | p[i];
    const int32_t exp = word & 0x7FFF;
    if (exp == 0x7FFF)
        return false;
    // The mantissa carries its integer bit, so it is scaled down by 2^63 and the exponent is
    // biased by 16383. Exponent 16383 with mantissa 2^63 gives 1. A number too large for a double
    // becomes infinite here and is refused below.
    double v = mant == 0 ? 0.0 : std::ldexp(double(mant), exp - 16383 - 63);
    if (!std::isfinite(v))
        return false;
    value = (word & 0x8000) ? -v : v;
    return true;
}

std::string LotusText(const uint8_t* src, size_t n)
{
    std::string out;
    size_t i = 0;
    while (i < n && out.size() < n) {
        const uint8_t b = src[i];
        if (b == 0)
            break;
        // A byte outside 32 to 127 begins a longer code: the whole code becomes one blank, three
        // bytes long after 16 and otherwise two. 'A', 0x81, 0x42, 'C' gives "A C". A code cut off
        // by the end moves i past n, which ends the loop.
        if (b < 32 || b > 127) {
            out.push_back(' ');
            i += b == 16 ? 3 : 2;
        } else {
            out.push_back(char(b));
            ++i;
        }
    }
    return out;
}

std::vector<SNamedSheetRange> LotusNamedSheetRanges(const std::vector<SLotusSheet>& sheets,
                                                    const std::vector<SLotusNamedRange>& named)
{
    std::vector<SNamedSheetRange> v;
    for (const SLotusNamedRange& n : named) {
        if (n.range.IsEmpty() || n.range.m_nFirstSheet != n.range.m_nLastSheet)
            continue;
        for (size_t i = 0; i < sheets.size(); ++i)
            if (sheets[i].nNumber == n.range.m_nFirstSheet) {
                SNamedSheetRange r;
                r.sName = n.sName;
                // The position in the list, not the file's sheet number: if the list starts at
                // sheet 2, a range on sheet 3 gets 1.
                r.nSheet = int32_t(i);
                r.range = n.range;
                v.push_back(std::move(r));
                break;
            }
    }
    return v;
}

// A named data range takes precedence over the sheet and the range texts, and m_bAnswer false
// abandons the import before anything else is looked at.
int32_t CDirectLotusRangeChooser::SelectRanges(const std::vector<SLotusSheet>& sheets,
                                               const std::vector<SLotusNamedRange>& named, CCellRange& data,
                                               CCellRange& varNames, CCellRange& samNames)
{
    if (!m_bAnswer)
        return IMPEXP_NOTHING;
    if (!m_sNamedData.empty()) {
        for (const auto& n : named)
            if (n.sName == m_sNamedData) {
                data = n.range;
                varNames.SetEmpty();
                samNames.SetEmpty();
                return 0;
            }
        return IMPEXP_NOTHING;
    }
    const SLotusSheet* sh = nullptr;
    for (const auto& s : sheets)
        if (m_sSheet.empty() ? true : s.sName == m_sSheet) {
            sh = &s;
            break;
        }
    if (!sh)
        return IMPEXP_NOTHING;
    // The ranges built below carry no sheet of their own choosing, so the chosen sheet's number is
    // set on each. Empty ranges are left alone.
    auto onSheet = [&](CCellRange& r) {
        if (!r.IsEmpty())
            r.m_nFirstSheet = r.m_nLastSheet = sh->nNumber;
    };
    if (!m_sData.empty()) {
        // Parsing goes into locals, so a bad text leaves the caller's three ranges unchanged.
        CCellRange d, v, s;
        if (!ParseRange(&d, m_sData.c_str()) ||
            (!m_sVarNames.empty() && !ParseRange(&v, m_sVarNames.c_str())) ||
            (!m_sSamNames.empty() && !ParseRange(&s, m_sSamNames.c_str())))
            return IMPEXP_NOTHING;
        if (m_sVarNames.empty())
            v.SetEmpty();
        if (m_sSamNames.empty())
            s.SetEmpty();
        data = d;
        varNames = v;
        samNames = s;
    } else {
        // With 10 rows, 5 columns and both boxes set, the data are rows 1 to 9 and columns 1 to 4,
        // the sample names column 0 of those rows, and the variable names row 0 of those columns.
        const int32_t R = sh->nRows, C = sh->nCols, top = m_bVarNames ? 1 : 0, left = m_bSamNames ? 1 : 0;
        if (R < 2 && C < 2)
            return IMPEXP_NOTHING;
        data = CCellRange(top, R - 1, left, C - 1);
        samNames = m_bSamNames ? CCellRange(top, R - 1, 0, 0) : CCellRange();
        varNames = m_bVarNames ? CCellRange(0, 0, left, C - 1) : CCellRange();
    }
    onSheet(data);
    onSheet(varNames);
    onSheet(samNames);
    return 0;
}

CLotusImpExpHandler::CLotusImpExpHandler() : CFileImportHandler("-1")
{
    m_sHandlerName = "Lotus123";
    m_sImportFilter = "Lotus 1-2-3 files|*.wk?|";
    m_nImport = 1;
    m_nExport = 0;
}

int32_t CLotusImpExpHandler::DoImportFile(const std::string& sFileName, CImportInterface* pTarget)
{
    if (!VCHECK(pTarget != nullptr && !sFileName.empty(), "CLotusImpExpHandler::DoImportFile-1"))
        return IMPEXP_FAILED;
    // The getters show the lists of the last import, so they are emptied first and stay filled
    // even if a later step fails.
    m_Sheets.clear();
    m_Named.clear();
    try {
        const std::string bytes = spectrum::ReadRegularFile(sFileName);
        CLotusStream s(bytes, sFileName);
        const int32_t names = ReadNames(s, bytes, m_Sheets, m_Named);
        // Only these two codes pass through unchanged; any other failure of ReadNames is reported
        // as IMPEXP_NOTHING.
        if (names == IMPEXP_PASSWORD || names == IMPEXP_FAILED)
            return names;
        if (names != 0)
            return IMPEXP_NOTHING;
        ScanUsedAreas(s, m_Sheets);
        CCellRange data, varNames, samNames;
        if (RangeChooser().SelectRanges(m_Sheets, m_Named, data, varNames, samNames) != 0)
            return IMPEXP_NOTHING;
        // The target is asked before InitImport, so a refusal leaves no import to be ended.
        if (!pTarget->CanImport(data, varNames, samNames))
            return IMPEXP_FAILED;
        pTarget->InitImport();
        // The reads below can still throw on a truncated record; the guard stands over them and is
        // released just before the regular ExitImport.
        CImportGuard guard(pTarget);
        size_t firstCell = 0;
        ReadRange(s, varNames, FOCUS_VARNAMES, pTarget, firstCell);
        ReadRange(s, samNames, FOCUS_SAMNAMES, pTarget, firstCell);
        ReadRange(s, data, FOCUS_DATA, pTarget, firstCell);
        guard.Release();
        pTarget->ExitImport();
        return IMPEXP_OK;
    } catch (const CFileException& e) {
        return e.m_cause;
    } catch (const CInternErrException&) {
        // An internal error is passed on to the caller. This handler must stay ahead of the
        // general one, which would otherwise turn it into IMPEXP_GENERAL.
        throw;
    } catch (const std::exception&) {
        return IMPEXP_GENERAL;
    }
}

namespace {

CLotusRangeChooser*& InstalledLotusRangeChooser()
{
    static CLotusRangeChooser* p = nullptr;
    return p;
}

} // namespace

void SetInstalledLotusRangeChooser(CLotusRangeChooser* p)
{
    InstalledLotusRangeChooser() = p;
}

// The choice is made anew at each call, so a step installed later also reaches handlers that
// already exist. The pointers are not owned and must stay valid while they are set.
CLotusRangeChooser& CLotusImpExpHandler::RangeChooser()
{
    if (m_pChooser)
        return *m_pChooser;
    if (CLotusRangeChooser* p = InstalledLotusRangeChooser())
        return *p;
    return m_Direct;
}

std::unique_ptr<CImpExpHandler> NewLotusHandler()
{
    return std::make_unique<CLotusImpExpHandler>();
}
