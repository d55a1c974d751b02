/*
 * Reads and writes spreadsheet data as BIFF record streams and as the simpler XlTable clipboard
 * records. On import the whole stream is loaded into memory, EnterSheet moves past any workbook
 * globals and collects the shared strings, and DoImportClipboard then turns cell records into Put
 * calls on the target, relative to the sheet's origin. Damaged input is reported by throwing
 * CFileException through Fail, which the BIFF size probe turns into a false result. The export
 * interfaces expect InitExport, then cells, then ExitExport. BIFF cells carry their own
 * coordinates, while XlTable cells are placed purely by their order.
 */
#include "impexp/Biff.h"

#include "base/Assert.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "impexp/BuiltinHandlers.h"
#include "numeric/Msg.h"
#include "platform/Text.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Record ids (masked with 0x9FF where the BIFF3/4 forms add 0x200 or 0x400).
constexpr uint16_t R_DIMENSIONS = 0x0000, R_BLANK = 0x0001, R_INTEGER = 0x0002, R_NUMBER = 0x0003,
                   R_LABEL = 0x0004, R_FORMULA = 0x0006, R_STRING = 0x0007, R_EOF = 0x000A,
                   R_FILEPASS = 0x002F, R_CONTINUE = 0x003C, R_CODEPAGE = 0x0042, R_RK = 0x007E,
                   R_MULRK = 0x00BD, R_MULBLANK = 0x00BE, R_RSTRING = 0x00D6, R_SST = 0x00FC,
                   R_LABELSST = 0x00FD;
constexpr size_t kMaxBody = 8224;

// The IMPEXP codes travel as the cause of a CFileException, so format errors and file errors leave
// the parser by the same route.
[[noreturn]] void Fail(int32_t cause)
{
    throw plat::CFileException(cause, -1);
}

// Bytes are combined one by one, so the result depends neither on alignment nor on the host's byte
// order: 34 12 gives 0x1234.
uint16_t U16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

uint32_t U32(const uint8_t* p)
{
    // Each byte is widened before the shift; a plain p[3] << 24 would be done in signed int and
    // could run into the sign bit.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

double F64(const uint8_t* p)
{
    uint64_t u = 0;
    // Runs from the highest byte down, so p[0] ends up as the lowest byte of the 64-bit pattern.
    // PutF64 writes the same layout.
    for (int i = 7; i >= 0; --i)
        u = (u << 8) | p[i];
    return std::bit_cast<double>(u);
}

// The body pointer refers to the buffer of the CStream that produced the record and does not own
// it, so a record must not outlive its stream.
struct SRecord {
    uint16_t id = 0;     // as stored
    uint16_t masked = 0; // id & 0x9FF (0 for ids of 0x1000 and above)
    const uint8_t* body = nullptr;
    size_t len = 0;
};

/// The stream in memory, read record by record; every length is checked against what is left.
class CStream {
public:
    explicit CStream(std::vector<uint8_t> bytes) : m_b(std::move(bytes)) {}
    bool AtEnd() const { return m_pos >= m_b.size(); }
    /// The next record; a header or body past the end is end of file.
    SRecord Next()
    {
        // m_pos never passes the end of the buffer, so this subtraction cannot wrap. Next() keeps
        // that true by moving m_pos only after both length checks.
        if (m_b.size() - m_pos < 4)
            Fail(plat::CFileException::endOfFile);
        SRecord r;
        r.id = U16(&m_b[m_pos]);
        r.len = U16(&m_b[m_pos + 2]);
        if (m_b.size() - m_pos - 4 < r.len)
            Fail(plat::CFileException::endOfFile);
        // Built from data() rather than by indexing, because a record with an empty body at the
        // very end would otherwise index one past the last element.
        r.body = m_b.data() + m_pos + 4;
        // Masking makes 0x0203 and 0x0403 both read as R_NUMBER. Ids from 0x1000 up are kept
        // whole; masked, 0x1002 would become 0x0002 and pass for an INTEGER cell.
        r.masked = r.id >= 0x1000 ? r.id : uint16_t(r.id & 0x9FF);
        m_pos += 4 + r.len;
        return r;
    }
    /// The id and length of the next record without moving (no body).
    bool PeekHead(SRecord& r) const
    {
        // Only id and len are filled in here; masked and body keep whatever the caller had, and
        // the length is not checked against the remaining data.
        if (m_b.size() - m_pos < 4)
            return false;
        r.id = U16(&m_b[m_pos]);
        r.len = U16(&m_b[m_pos + 2]);
        return true;
    }

private:
    std::vector<uint8_t> m_b;
    size_t m_pos = 0;
};

/// The BIFF version of a BOF record (0 when it is none) and its substream type.
int32_t ReadBOF(const SRecord& r, uint16_t* pType)
{
    if (r.len < 4)
        return 0;
    uint16_t ver = U16(r.body), type = U16(r.body + 2);
    // The type is stored before the version is known, so it is meaningful only when the result is
    // not 0.
    if (pType)
        *pType = type;
    // Id and length must both fit, and from 0x0809 on the version word as well. A 0x0809 record
    // with version 0x0600 is told apart by length: 8 bytes give 7, 16 or more give 8. The importer
    // treats 7 like 5, since its tests only ask for 2, for 8 or for below 5.
    if (r.id == 0x0009 && r.len == 4)
        return 2;
    if (r.id == 0x0209 && r.len == 6)
        return 3;
    if (r.id == 0x0409 && r.len == 6)
        return 4;
    if (r.id == 0x0809 && r.len == 8 && ver == 0x0500)
        return 5;
    if (r.id == 0x0809 && r.len == 8 && ver == 0x0600)
        return 7;
    if (r.id == 0x0809 && r.len >= 16 && ver == 0x0600)
        return 8;
    return 0;
}

std::string Cp1252(const uint8_t* p, size_t n)
{
    return plat::Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(p), n));
}

/// A BIFF8 string body: option byte, then n characters of 1 or 2 bytes (cut to what the body holds).
std::string Biff8Chars(const uint8_t* p, size_t avail, size_t n)
{
    if (avail < 1)
        return {};
    uint8_t opt = p[0];
    // Two optional fields sit between the option byte and the characters: 2 bytes if bit 0x08 is
    // set and 4 bytes if bit 0x04 is set. An option byte of 0x0D therefore skips 1 + 2 + 4 = 7
    // bytes and then reads two-byte characters.
    size_t skip = 1 + ((opt & 0x08) ? 2 : 0) + ((opt & 0x04) ? 4 : 0);
    if (avail < skip)
        return {};
    p += skip;
    avail -= skip;
    if (opt & 0x01) {
        // n counts characters, not bytes, so the limit is half of what is left; an odd last byte
        // is ignored.
        n = std::min(n, avail / 2);
        return plat::Utf16LeBytesToUtf8(p, n);
    }
    n = std::min(n, avail);
    return Cp1252(p, n);
}

/// The shared strings from an SST record and its CONTINUE records (characters may run on into a
/// CONTINUE record, which then starts with an option byte of its own).
class CSSTReader {
public:
    // Stores only the pointer and length. Read() must run while the stream that owns the bytes
    // still exists, and segments must be added in stream order, the SST record first.
    void Add(const uint8_t* p, size_t n) { m_seg.push_back({p, n}); }
    std::vector<std::string> Read()
    {
        std::vector<std::string> out;
        // The first segment starts with 8 bytes of counts, the second of which is the number of
        // strings. Without them the list stays empty.
        if (m_seg.empty() || m_seg[0].second < 8)
            return out;
        m_i = 0;
        m_pos = 8;
        uint32_t nUnique = U32(m_seg[0].first + 4);
        // The count from the file is only an upper limit. Nothing is reserved from it, and the
        // loop ends as soon as the segments run out, so a damaged count costs no memory.
        for (uint32_t k = 0; k < nUnique; ++k) {
            uint8_t lenb[2];
            if (!Bytes(lenb, 2, false))
                break;
            size_t cch = U16(lenb);
            uint8_t opt;
            if (!Bytes(&opt, 1, false))
                break;
            uint8_t tmp[4];
            size_t runs = 0, ext = 0;
            if (opt & 0x08) {
                if (!Bytes(tmp, 2, false))
                    break;
                runs = U16(tmp);
            }
            if (opt & 0x04) {
                if (!Bytes(tmp, 4, false))
                    break;
                ext = U32(tmp);
            }
            // Collected as UTF-16 and converted once at the end, because a string may change
            // between one-byte and two-byte characters at a segment border, and a surrogate pair
            // may be split there.
            std::u16string s;
            bool wide = opt & 0x01;
            bool ok = true;
            for (size_t c = 0; c < cch && ok; ++c) {
                // This test has to come before Bytes(), which would step into the next segment by
                // itself and deliver that segment's option byte as a character.
                if (m_pos >= m_seg[m_i].second) { // characters go on in the next record
                    if (++m_i >= m_seg.size()) {
                        ok = false;
                        break;
                    }
                    m_pos = 0;
                    uint8_t o;
                    if (!Bytes(&o, 1, false)) {
                        ok = false;
                        break;
                    }
                    // The new option byte decides the width for the rest of the string: one that
                    // starts with single bytes may go on with two-byte characters. Only the width
                    // bit matters here; the trailing data were announced in the string's first
                    // option byte.
                    wide = o & 0x01;
                }
                uint8_t ch[2] = {0, 0};
                ok = Bytes(ch, wide ? 2 : 1, false);
                s.push_back(wide ? char16_t(U16(ch)) : char16_t(plat::Cp1252ToChar(ch[0])));
            }
            // A string cut off by the end of the data is still added before the loop stops, so it
            // keeps its index for LABELSST records.
            out.push_back(plat::Utf16ToUtf8(s));
            // After the characters come 4 bytes per formatting run and then the extension block.
            // With runs = 2 and ext = 10, 18 bytes are passed over to reach the next string.
            if (!ok || !Skip(uint64_t(runs) * 4 + ext))
                break;
        }
        return out;
    }

private:
    bool Bytes(uint8_t* dst, size_t n, bool)
    {
        for (size_t k = 0; k < n; ++k) {
            // The step to the next segment is put off until a byte is needed, so m_pos may rest at
            // the end of a segment; the character loop in Read() depends on this. Being a loop, it
            // also passes over empty segments.
            while (m_i < m_seg.size() && m_pos >= m_seg[m_i].second) {
                ++m_i;
                m_pos = 0;
            }
            if (m_i >= m_seg.size())
                return false;
            dst[k] = m_seg[m_i].first[m_pos++];
        }
        return true;
    }
    bool Skip(uint64_t n)
    {
        while (n > 0) {
            if (m_i >= m_seg.size())
                return false;
            // m_pos is never larger than the segment's length, so this does not wrap. Unlike
            // characters, skipped data cross a border without an extra option byte.
            size_t left = m_seg[m_i].second - m_pos;
            if (n <= left) {
                m_pos += size_t(n);
                return true;
            }
            n -= left;
            ++m_i;
            m_pos = 0;
        }
        return true;
    }
    std::vector<std::pair<const uint8_t*, size_t>> m_seg;
    size_t m_i = 0;
    size_t m_pos = 0;
};

/// Reads all of the file from its current position (clipboard data are in memory anyway).
std::vector<uint8_t> ReadRest(plat::CFile* pFile)
{
    std::vector<uint8_t> b;
    // A position at or past the end gives an empty vector, and a short read trims the buffer to
    // the bytes that really arrived. The file is left behind the data that were read.
    uint64_t len = pFile->GetLength(), pos = pFile->GetPosition();
    if (len > pos)
        b.resize(size_t(len - pos));
    size_t n = b.empty() ? 0 : pFile->Read(b.data(), b.size());
    b.resize(n);
    return b;
}

} // namespace

double DecodeRK(uint32_t rk)
{
    double d;
    // Bit 0x02 selects a signed 30-bit integer; otherwise the upper 30 bits are the top of a
    // double whose remaining bits are zero. Bit 0x01 divides by 100. So 4939 (1234 * 4 + 3) gives
    // 1234 / 100 = 12.34, 0x3FF00000 gives 1.0, and 0xFFFFFFFE gives -1 because the shift keeps
    // the sign.
    if (rk & 0x02)
        d = double(int32_t(rk) >> 2);
    else
        d = std::bit_cast<double>(uint64_t(rk & 0xFFFFFFFCu) << 32);
    if (rk & 0x01)
        d /= 100.0;
    return d;
}

CBiffImpExpHandler::CBiffImpExpHandler()
    : m_cfBiff(RegisterClipboardFormat("Biff")), m_cfBiff3(RegisterClipboardFormat("Biff3")),
      m_cfBiff4(RegisterClipboardFormat("Biff4"))
{
    m_sHandlerName = "Excel (BIFF)";
    m_sImportFilter = "Excel Spreadsheet Files|*.xls|";
    m_nImport = 1;
    m_sExportFilter = "Excel 2.1 Spreadsheet|*.xls|";
    m_nExport = 1;
}

bool CBiffImpExpHandler::CanPaste(const COleDataObject* pData, CLIPFORMAT* pFormat)
{
    // Goes from the newest version to the oldest, so the richest format on offer wins. *pFormat is
    // written before each test, so after a false result it holds m_cfBiff and must not be taken as
    // a match.
    for (CLIPFORMAT cf : {m_cfBiff4, m_cfBiff3, m_cfBiff}) {
        if (pFormat)
            *pFormat = cf;
        if (pData && pData->IsDataAvailable(cf))
            return true;
    }
    return false;
}

void CBiffImpExpHandler::InsertClipboardFormats(COleDataSource* pSource)
{
    if (!pSource)
        return;
    // Only the formats are announced here; with delayed rendering the data are produced when a
    // consumer asks for one of them.
    for (CLIPFORMAT cf : {m_cfBiff, m_cfBiff3, m_cfBiff4})
        pSource->DelayRenderData(cf);
}

namespace {

/// Moves the stream to the worksheet: past a workbook globals substream (whose shared strings
/// are collected) to the next BOF. Returns the worksheet's version, 0 when the data are not BIFF.
int32_t EnterSheet(CStream& s, std::vector<std::string>* pSST)
{
    SRecord r;
    // The head is looked at before Next() is called, because foreign data would yield an arbitrary
    // length and end in an end-of-file exception instead of a plain 0.
    if (!s.PeekHead(r) || (r.id != 0x0009 && r.id != 0x0209 && r.id != 0x0409 && r.id != 0x0809))
        return 0;
    r = s.Next();
    uint16_t type = 0;
    int32_t ver = ReadBOF(r, &type);
    if (ver == 0)
        return 0;
    // Versions before 5 have no globals substream, so the stream already stands on the sheet's
    // records. The same holds for a later version whose first BOF is not of the globals type.
    if (ver < 5 || type != 0x0005)
        return ver;
    CSSTReader sst;
    bool inSST = false;
    for (;;) {
        r = s.Next();
        if (r.masked == R_FILEPASS)
            Fail(IMPEXP_PASSWORD);
        if (r.masked == R_SST) {
            sst.Add(r.body, r.len);
            inSST = true;
            continue;
        }
        // A CONTINUE record belongs to whatever precedes it. The flag drops at the first other
        // record, so continuations of unrelated records do not end up among the string data.
        if (r.masked == R_CONTINUE && inSST) {
            sst.Add(r.body, r.len);
            continue;
        }
        inSST = false;
        if (r.masked == R_EOF)
            break;
    }
    // The globals are walked even when pSST is null, since the stream has to get past them; only
    // the decoding of the strings is left out.
    if (pSST)
        *pSST = sst.Read();
    // Substreams between the globals and the first worksheet (charts, macro sheets) are skipped.
    for (;;) {
        r = s.Next();
        int32_t v = ReadBOF(r, &type);
        if (v == 0)
            Fail(IMPEXP_CORRUPT);
        // The version returned is that of the worksheet's own BOF, not that of the globals.
        if (type == 0x0010)
            return v;
        // Starts at 1 for the BOF just read and counts nested substreams, so an inner EOF does not
        // end the skipping early. If the stream ends first, Next() throws.
        int depth = 1;
        while (depth > 0) {
            r = s.Next();
            if (ReadBOF(r, nullptr))
                ++depth;
            else if (r.masked == R_EOF)
                --depth;
        }
    }
}

} // namespace

bool CBiffImpExpHandler::GetClipboardSize(plat::CFile* pFile, CSize* pSize)
{
    // Works on the rest of the file and leaves the position at the end. DoImportClipboard reads
    // from the current position, so importing from the same file afterwards needs a seek back
    // first.
    if (!pFile || !pSize)
        return false;
    try {
        std::vector<uint8_t> bytes = ReadRest(pFile);
        // Taken before the move below, which hands the bytes to the stream; the plausibility test
        // at the end still needs the number.
        const size_t nBytes = bytes.size();
        CStream s(std::move(bytes));
        int32_t ver = EnterSheet(s, nullptr);
        if (ver == 0)
            return false;
        int64_t r0 = 0, r1 = 0, c0 = 0, c1 = 0;
        for (;;) {
            SRecord r = s.Next();
            if (r.masked == R_EOF || r.masked == R_FILEPASS)
                return false;
            if (r.masked != R_DIMENSIONS || r.id >= 0x1000)
                continue;
            // BIFF8 stores the rows as 32-bit values, earlier versions as 16-bit ones. The upper
            // limits r1 and c1 are exclusive in both.
            if (ver == 8) {
                if (r.len < 12)
                    return false;
                r0 = U32(r.body);
                r1 = U32(r.body + 4);
                c0 = U16(r.body + 8);
                c1 = U16(r.body + 10);
            } else {
                if (r.len < 8)
                    return false;
                r0 = U16(r.body);
                r1 = U16(r.body + 2);
                c0 = U16(r.body + 4);
                c1 = U16(r.body + 6);
            }
            break;
        }
        if (c1 - c0 <= 0 || r1 - r0 <= 0)
            return false;
        // The size is what the cell records reach inside the declared range, not the declaration.
        int64_t lastRow = -1, lastCol = -1;
        // Two kinds of nesting are tracked: depth counts embedded BOF/EOF substreams, and chart
        // counts the 0x1033/0x1034 pairs. Cells count only when both are zero, and an EOF met at
        // depth 0 is the sheet's own and ends the scan.
        for (int depth = 0, chart = 0;;) {
            SRecord r = s.Next();
            if (r.id >= 0x1000) {
                chart += r.id == 0x1033 ? 1 : (r.id == 0x1034 ? -1 : 0);
                continue;
            }
            if (chart > 0)
                continue;
            if (ReadBOF(r, nullptr)) {
                ++depth;
                continue;
            }
            if (r.masked == R_EOF) {
                if (depth-- == 0)
                    break;
                continue;
            }
            // Six bytes cover the row and column at the front and keep the read of the last two
            // bytes, needed for the MUL records, inside the body.
            if (depth > 0 || r.len < 6)
                continue;
            switch (r.masked) {
            case R_BLANK:
            case R_INTEGER:
            case R_NUMBER:
            case R_LABEL:
            case R_FORMULA:
            case R_RK:
            case R_MULRK:
            case R_MULBLANK:
            case R_RSTRING:
            case R_LABELSST:
                break;
            default:
                continue;
            }
            const int64_t row = U16(r.body), col = U16(r.body + 2);
            // The MUL records hold one row and a run of columns, with the last column in their
            // final two bytes. The larger of the two ends is used, so a damaged end before the
            // start counts as a single cell.
            const int64_t last = r.masked == R_MULRK || r.masked == R_MULBLANK
                                     ? std::max<int64_t>(col, U16(r.body + r.len - 2))
                                     : col;
            // A run counts if it overlaps the declared columns at all, and its end is cut to c1 -
            // 1: with c1 = 5, a run over columns 3 to 7 gives lastCol 4.
            if (row < r0 || row >= r1 || last < c0 || col >= c1)
                continue;
            lastRow = std::max(lastRow, row);
            lastCol = std::max(lastCol, std::min(last, c1 - 1));
        }
        if (lastRow < 0)
            return false;
        // Measured from the declared first row and column, so empty rows and columns before the
        // first cell are included. A range starting at row 2 whose last filled row is 6 is 6 + 1 -
        // 2 = 5 rows high.
        const int64_t cx = lastCol + 1 - c0, cy = lastRow + 1 - r0;
        // A sheet far larger than its bytes can fill is a damaged payload.
        constexpr int64_t kFreeCells = int64_t(1) << 20, kCellsPerByte = 64;
        // The limits on cx and cy are tested first, which keeps the product within 64 bits. A
        // stream of 1000 bytes may claim up to 1048576 + 64 * 1000 = 1112576 cells.
        if (cx <= 0 || cy <= 0 || cx > INT32_MAX || cy > INT32_MAX ||
            cx * cy > kFreeCells + kCellsPerByte * int64_t(nBytes))
            return false;
        pSize->cx = int32_t(cx);
        pSize->cy = int32_t(cy);
        return true;
    } catch (const plat::CFileException&) {
        return false;
    }
}

std::unique_ptr<CExportInterface> CBiffImpExpHandler::GetExportInterface(int32_t AiMethod,
                                                                         const FORMATETC* pFormatEtc)
{
    // Anything but a clipboard export is written as version 2 and does not look at pFormatEtc. For
    // the clipboard, the requested format picks the version, and an unknown one yields no
    // interface.
    if (AiMethod != emClipboardExport)
        return std::make_unique<CBiffExpInterface>(AiMethod, m_sHandlerName.c_str(), 2);
    if (!VCHECK_EXPR(pFormatEtc != nullptr, "AlpFormatEtc != NULL",
                     "CBiffImpExpHandler::GetExportInterface-1"))
        return nullptr;
    int32_t ver = pFormatEtc->cfFormat == m_cfBiff    ? 2
                  : pFormatEtc->cfFormat == m_cfBiff3 ? 3
                  : pFormatEtc->cfFormat == m_cfBiff4 ? 4
                                                      : 0;
    if (ver == 0)
        return nullptr;
    return std::make_unique<CBiffExpInterface>(AiMethod, m_sHandlerName.c_str(), ver);
}

namespace {

// A single slot shared by all handlers, created on first use. It does not own the chooser, so
// whoever installs one must keep it alive until it is replaced or reset to null.
CWorksheetChooser*& InstalledWorksheetChooserRef()
{
    static CWorksheetChooser* p = nullptr;
    return p;
}

CWorksheetChooser* InstalledWorksheetChooser()
{
    return InstalledWorksheetChooserRef();
}

} // namespace

void SetInstalledWorksheetChooser(CWorksheetChooser* p)
{
    InstalledWorksheetChooserRef() = p;
}

int32_t CBiffImpExpHandler::DoImportFile(const std::string& sFileName, CImportInterface* pTarget)
{
    if (!VCHECK(pTarget != nullptr && !sFileName.empty(), "CBiffImpExpHandler::DoImportFile-1"))
        return IMPEXP_FAILED;
    // The handler's own chooser takes precedence over the installed one; m_Direct serves when
    // neither is set.
    CWorksheetChooser* pChooser = m_pChooser ? m_pChooser : InstalledWorksheetChooser();
    return ImportWorkbookFile(sFileName, pTarget, pChooser ? *pChooser : m_Direct);
}

int32_t CBiffImpExpHandler::DoExportFile(const std::string&, CRawData*, CExportInterface*)
{
    ReportNotImplemented("CBiffImpExpHandler::DoExportFile");
    return IMPEXP_FAILED;
}

int32_t CBiffImpExpHandler::DoImportClipboard(plat::CFile* pFile, CImportInterface* pTarget)
{
    if (!VCHECK(pFile && pTarget, "CBiffImpExpHandler::DoImportClipboard-1"))
        return IMPEXP_FAILED;
    // State from an earlier import must go, because LABELSST records index m_asSST and a sheet
    // without shared strings would otherwise pick up old texts.
    m_asSST.clear();
    m_nOriginRow = m_nOriginCol = 0;
    pTarget->InitImport();
    CImportGuard guard(pTarget);
    CStream s(ReadRest(pFile));
    int32_t ver = EnterSheet(s, &m_asSST);
    // Unrecognised data count as a finished import without cells: the user gets a message and the
    // result is IMPEXP_OK. InitImport has already run, so ExitImport is still called.
    if (ver == 0) {
        InformationMsg("The data is using an unknown format or has been corrupted.");
        guard.Release();
        pTarget->ExitImport();
        return IMPEXP_OK;
    }
    // A cell starts with row and column (4 bytes), followed by 3 attribute bytes in BIFF2 or 2 in
    // later versions. The writer's Put methods produce the same two layouts.
    const size_t valueAt = ver == 2 ? 7 : 6;
    bool haveOrigin = false, anyCell = false;
    int64_t originRow = 0, originCol = 0;
    int depth = 0;
    bool pendingString = false;
    int32_t pendRow = 0, pendCol = 0;
    for (;;) {
        SRecord r = s.Next();
        if (r.id >= 0x1000) {
            if (r.id == 0x1033)
                ++depth;
            else if (r.id == 0x1034 && --depth < 0)
                Fail(IMPEXP_CORRUPT);
            continue;
        }
        if (depth > 0)
            continue;
        if (ReadBOF(r, nullptr)) { // an embedded substream (a chart of BIFF5 and later)
            int d = 1;
            while (d > 0) {
                SRecord q = s.Next();
                if (ReadBOF(q, nullptr))
                    ++d;
                else if (q.masked == R_EOF)
                    --d;
            }
            continue;
        }
        if (r.masked == R_EOF)
            break;
        if (r.masked == R_FILEPASS)
            Fail(IMPEXP_PASSWORD);
        // A STRING record supplies the text of the formula before it, at the coordinates saved
        // then. Without a waiting formula it is ignored.
        if (r.masked == R_STRING) {
            if (pendingString) {
                std::string text;
                // The layouts differ by version: a one-byte length in BIFF2, a two-byte length
                // from BIFF3 on, and an additional option byte in BIFF8. Each length is cut to
                // what the body holds.
                if (ver == 2 && r.len >= 1)
                    text = Cp1252(r.body + 1, std::min<size_t>(r.body[0], r.len - 1));
                else if (ver == 8 && r.len >= 2)
                    text = Biff8Chars(r.body + 2, r.len - 2, U16(r.body));
                else if (r.len >= 2)
                    text = Cp1252(r.body + 2, std::min<size_t>(U16(r.body), r.len - 2));
                pTarget->PutText(pendRow, pendCol, text.c_str());
            }
            pendingString = false;
            continue;
        }
        // Any other sheet record that gets this far ends the wait, so a later STRING cannot land
        // in the wrong cell. Chart records and embedded substreams are skipped above and leave the
        // wait in force.
        pendingString = false;
        if (r.masked == R_DIMENSIONS) {
            // Only the first usable DIMENSIONS record ahead of all cells sets the origin. A later
            // one would shift cells relative to those already delivered.
            if (!haveOrigin && !anyCell) {
                if (ver == 8 && r.len >= 12) {
                    originRow = U32(r.body);
                    originCol = U16(r.body + 8);
                    haveOrigin = true;
                } else if (ver != 8 && r.len >= 8) {
                    originRow = U16(r.body);
                    originCol = U16(r.body + 4);
                    haveOrigin = true;
                }
            }
            continue;
        }
        // The fixed part each record type must have, so that the reads further down stay inside
        // the body. Every value is at least valueAt, which also keeps vAvail from wrapping below
        // zero.
        size_t minLen;
        switch (r.masked) {
        case R_BLANK:
            minLen = valueAt;
            break;
        case R_INTEGER:
            minLen = valueAt + 2;
            break;
        case R_NUMBER:
            minLen = valueAt + 8;
            break;
        case R_LABEL:
            minLen = valueAt + (ver == 2 ? 1 : 2);
            break;
        case R_FORMULA:
            minLen = valueAt + 8;
            break;
        case R_RK:
            minLen = valueAt + 4;
            break;
        case R_MULRK:
            // Row and column, at least one 6-byte entry, and the last column.
            minLen = 4 + 6 + 2;
            break;
        case R_MULBLANK:
            minLen = 4 + 2 + 2;
            break;
        case R_RSTRING:
            minLen = 8;
            break;
        case R_LABELSST:
            minLen = valueAt + 4;
            break;
        default:
            continue; // not a cell (ROW, BOOLERR, formats, ...)
        }
        if (r.len > kMaxBody || r.len < minLen)
            Fail(IMPEXP_CORRUPT);
        const int64_t row = U16(r.body), col = U16(r.body + 2);
        // Row 0, column 0 is accepted only as the first cell. When it turns up after another cell,
        // the import ends there normally, with the cells read so far.
        if (anyCell && row == 0 && col == 0)
            break; // the start of a following sheet
        // Without a DIMENSIONS record the first cell becomes the origin and lands at row 0, column
        // 0 of the target.
        if (!haveOrigin) {
            originRow = row;
            originCol = col;
            haveOrigin = true;
        }
        m_nOriginRow = originRow;
        m_nOriginCol = originCol;
        anyCell = true;
        // Cells above or left of the origin would get negative target coordinates, so they are
        // dropped. With the origin at row 2, column 1, a cell at row 5, column 3 goes to row 3,
        // column 2.
        auto inside = [&](int64_t c) { return row >= originRow && c >= originCol; };
        const int32_t tr = int32_t(row - originRow);
        auto tc = [&](int64_t c) { return int32_t(c - originCol); };
        const uint8_t* v = r.body + valueAt;
        const size_t vAvail = r.len - valueAt;
        switch (r.masked) {
        case R_BLANK:
            if (inside(col))
                pTarget->PutBlank(tr, tc(col));
            break;
        case R_INTEGER:
            if (ver != 2)
                Fail(IMPEXP_CORRUPT);
            if (inside(col))
                pTarget->PutValue(tr, tc(col), U16(v));
            break;
        case R_NUMBER:
            if (inside(col))
                pTarget->PutValue(tr, tc(col), F64(v));
            break;
        case R_LABEL: {
            std::string text;
            if (ver == 2)
                text = Cp1252(v + 1, std::min<size_t>(v[0], vAvail - 1));
            else if (ver == 8)
                text = Biff8Chars(v + 2, vAvail - 2, U16(v));
            else
                text = Cp1252(v + 2, std::min<size_t>(U16(v), vAvail - 2));
            if (inside(col))
                pTarget->PutText(tr, tc(col), text.c_str());
            break;
        }
        case R_FORMULA:
            if (!inside(col))
                break;
            // The 8 result bytes are a double unless the top two are both 0xFF. In that case byte
            // 0 tells the kind: 1 is a boolean held in byte 2, 0 is a text, and anything else is
            // stored as a blank.
            if (v[6] == 0xFF && v[7] == 0xFF) {
                if (v[0] == 1) {
                    pTarget->PutBool(tr, tc(col), v[2] != 0);
                } else if (v[0] == 0) { // the text follows in a STRING record
                    // Only the position is noted here. If no STRING record follows, nothing is put
                    // into this cell.
                    pendingString = true;
                    pendRow = tr;
                    pendCol = tc(col);
                } else {
                    pTarget->PutBlank(tr, tc(col));
                }
            } else {
                pTarget->PutValue(tr, tc(col), F64(v));
            }
            break;
        case R_RK:
            if (inside(col))
                pTarget->PutValue(tr, tc(col), DecodeRK(U32(v)));
            break;
        case R_MULRK: {
            if (ver < 5)
                Fail(IMPEXP_CORRUPT);
            const int64_t last = U16(r.body + r.len - 2);
            // Six bytes are taken by row, column and last column. A body of 18 bytes has (18 - 6)
            // / 6 = 2 entries; if it starts at column 4 and ends at 5, both are used. The smaller
            // of the entry count and the stated column range decides.
            const size_t nEntries = (r.len - 6) / 6;
            for (size_t k = 0; k < nEntries && col + int64_t(k) <= last; ++k) {
                const int64_t c = col + int64_t(k);
                // Each entry has a 2-byte format index before its RK value, hence the extra 2. The
                // entry with k = 1 has its value at bytes 12 to 15.
                if (inside(c))
                    pTarget->PutValue(tr, tc(c), DecodeRK(U32(r.body + 4 + 6 * k + 2)));
            }
            break;
        }
        case R_MULBLANK: {
            if (ver < 5)
                Fail(IMPEXP_CORRUPT);
            const int64_t last = U16(r.body + r.len - 2);
            // Entries are bare 2-byte format indexes, so a body of 12 bytes holds (12 - 6) / 2 = 3
            // blanks.
            const size_t nEntries = (r.len - 6) / 2;
            for (size_t k = 0; k < nEntries && col + int64_t(k) <= last; ++k)
                if (inside(col + int64_t(k)))
                    pTarget->PutBlank(tr, tc(col + int64_t(k)));
            break;
        }
        case R_RSTRING: {
            if (ver < 5)
                Fail(IMPEXP_CORRUPT);
            // The character count is at offset 6 and the text starts at 8, where BIFF8 has its
            // option byte first. Formatting data behind the text are not read.
            std::string text = ver == 8 ? Biff8Chars(r.body + 8, r.len - 8, U16(v))
                                        : Cp1252(r.body + 8, std::min<size_t>(U16(v), r.len - 8));
            if (inside(col))
                pTarget->PutText(tr, tc(col), text.c_str());
            break;
        }
        case R_LABELSST: {
            if (ver != 8)
                Fail(IMPEXP_CORRUPT);
            uint32_t i = U32(v);
            if (!inside(col))
                break;
            // The string list can be shorter than the sheet expects when its data were cut off.
            // Such a cell becomes a blank instead of failing the whole import.
            if (i < m_asSST.size())
                pTarget->PutText(tr, tc(col), m_asSST[i].c_str());
            else
                pTarget->PutBlank(tr, tc(col));
            break;
        }
        default:
            break;
        }
    }
    // The guard is released first because ExitImport is called directly. An exception thrown
    // earlier leaves this method with the guard still armed.
    guard.Release();
    pTarget->ExitImport();
    return IMPEXP_OK;
}

// --- BIFF writer -------------------------------------------------------------------------------------

namespace {

// Writes the low 16 bits, low byte first, and drops anything above them, so callers have to check
// ranges beforehand.
void Put16(std::string& s, uint32_t v)
{
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}

void PutF64(std::string& s, double d)
{
    uint64_t u = std::bit_cast<uint64_t>(d);
    for (int i = 0; i < 8; ++i)
        s += char((u >> (8 * i)) & 0xFF);
}

/// UTF-8 as Windows-1252 ('?' for characters it lacks), cut to 255 bytes.
std::string Text8(const char* s)
{
    std::string out;
    plat::Utf8ToCp1252(s ? s : "", out);
    // BIFF2 labels and XlTable texts store the length in a single byte, hence 255. The cut is made
    // after the conversion, where each character is one byte, so no UTF-8 sequence is split.
    if (out.size() > 255)
        out.resize(255);
    return out;
}

} // namespace

CBiffExpInterface::CBiffExpInterface(int32_t nMethod, const char* sName, int32_t nVersion)
    : CExportInterface(nMethod, sName), m_nVersion(nVersion)
{}

// The length field has 16 bits, so the body must stay below 65536 bytes. The longest one written
// here is a label with 8 header bytes and 255 characters, 263 in all.
void CBiffExpInterface::Record(uint16_t id, const std::string& body)
{
    std::string s;
    Put16(s, id);
    Put16(s, uint32_t(body.size()));
    s += body;
    m_pFile->Write(s.data(), s.size());
}

int32_t CBiffExpInterface::InitExport(plat::CFile* ApFile, const char* sSourceID, int32_t nRows,
                                      int32_t nCols, int32_t nKind)
{
    // The sizes are checked before the base class is started, so a table that does not fit is
    // refused before this method writes a record.
    if (nRows > 65535)
        return IMPEXP_TOO_HIGH;
    if (nCols > 255)
        return IMPEXP_TOO_WIDE;
    if (!VCHECK_EXPR(nRows > 0 && nCols > 0, "( AnRows > 0 ) && ( AnCols > 0 )",
                     "CBiffExpInterface::InitExport-1"))
        return IMPEXP_FAILED;
    int32_t r = CExportInterface::InitExport(ApFile, sSourceID, nRows, nCols, nKind);
    if (r != 0)
        return r;
    // The version is encoded in the BOF id: 0x0009, 0x0209 or 0x0409. ReadBOF also insists on the
    // length, 4 bytes for version 2 and 6 for the others, which is why the extra word is added
    // below.
    const uint16_t hi = m_nVersion == 2 ? 0 : (m_nVersion == 3 ? 0x0200 : 0x0400);
    std::string bof;
    Put16(bof, 0);
    Put16(bof, 0x0010);
    if (m_nVersion != 2)
        Put16(bof, 0);
    std::string cp;
    Put16(cp, 1252);
    std::string dim;
    // First row, row limit, first column, column limit, with the limits exclusive: 3 rows by 2
    // columns are written as 0, 3, 0, 2.
    Put16(dim, 0);
    Put16(dim, uint32_t(nRows));
    Put16(dim, 0);
    Put16(dim, uint32_t(nCols));
    if (m_nVersion != 2)
        Put16(dim, 0);
    // BOF has to be first, or EnterSheet rejects the stream. DIMENSIONS has to precede the cells,
    // because the importer no longer takes an origin from it once a cell has been read.
    Record(uint16_t(0x0009 | hi), bof);
    Record(R_CODEPAGE, cp);
    Record(uint16_t(R_DIMENSIONS | hi), dim);
    return 0;
}

void CBiffExpInterface::ExitExport()
{
    // The closing EOF record is written before the base class ends the export, and only if the
    // export was started.
    if (VCHECK_EXPR(m_bExportStarted, "m_bExportStarted", "CBiffExpInterface::ExitExport-1"))
        Record(R_EOF, std::string());
    CExportInterface::ExitExport();
}

bool CBiffExpInterface::CellOk(int32_t nRow, int32_t nCol, const char* sTag) const
{
    if (!VCHECK_EXPR(m_bExportStarted, "m_bExportStarted", sTag))
        return false;
    return VCHECK(nRow >= 0 && nRow <= 65535 && nCol >= 0 && nCol <= 65535, sTag);
}

void CBiffExpInterface::PutValue(int32_t nRow, int32_t nCol, double dValue)
{
    // Missing values become BLANK records, so the internal missing code never reaches the file as
    // a number.
    if (IsMiss(dValue)) {
        PutMissing(nRow, nCol);
        return;
    }
    if (!CellOk(nRow, nCol, "CBiffExpInterface::PutValue-1"))
        return;
    std::string b;
    Put16(b, uint32_t(nRow));
    Put16(b, uint32_t(nCol));
    if (m_nVersion == 2)
        b.append(3, '\0');
    else
        Put16(b, 0);
    PutF64(b, dValue);
    // Versions 3 and 4 share the 0x0200 form for cell records, unlike BOF, whose id differs
    // between them. The reader's mask removes the bit again.
    Record(m_nVersion == 2 ? R_NUMBER : uint16_t(0x0200 | R_NUMBER), b);
}

void CBiffExpInterface::PutText(int32_t nRow, int32_t nCol, const char* sText)
{
    if (!CellOk(nRow, nCol, "CBiffExpInterface::PutText-1"))
        return;
    std::string t = Text8(sText);
    std::string b;
    Put16(b, uint32_t(nRow));
    Put16(b, uint32_t(nCol));
    if (m_nVersion == 2) {
        b.append(3, '\0');
        // Fits in one byte because Text8 cuts the text to 255 bytes.
        b += char(t.size());
    } else {
        Put16(b, 0);
        Put16(b, uint32_t(t.size()));
    }
    b += t;
    Record(m_nVersion == 2 ? R_LABEL : uint16_t(0x0200 | R_LABEL), b);
}

void CBiffExpInterface::PutMissing(int32_t nRow, int32_t nCol)
{
    if (!CellOk(nRow, nCol, "CBiffExpInterface::PutMissing-1"))
        return;
    std::string b;
    Put16(b, uint32_t(nRow));
    Put16(b, uint32_t(nCol));
    if (m_nVersion == 2)
        b.append(3, '\0');
    else
        Put16(b, 0);
    Record(m_nVersion == 2 ? R_BLANK : uint16_t(0x0200 | R_BLANK), b);
}

// --- XlTable -----------------------------------------------------------------------------------------

CXlTableImpExpHandler::CXlTableImpExpHandler() : m_cfXlTable(RegisterClipboardFormat("XlTable")) {}

bool CXlTableImpExpHandler::CanPaste(const COleDataObject* pData, CLIPFORMAT* pFormat)
{
    // The format is stored even when the answer is false.
    if (pFormat)
        *pFormat = m_cfXlTable;
    return pData && pData->IsDataAvailable(m_cfXlTable);
}

void CXlTableImpExpHandler::InsertClipboardFormats(COleDataSource* pSource)
{
    if (pSource)
        pSource->DelayRenderData(m_cfXlTable);
}

bool CXlTableImpExpHandler::GetClipboardSize(plat::CFile* pFile, CSize* pSize)
{
    if (!pFile || !pSize)
        return false;
    uint8_t b[8];
    // Consumes the 8-byte table header, and the seek below returns to the first record behind it.
    // DoImportClipboard relies on this: it calls this method first and goes on reading from there.
    pFile->ReadExact(b, 8);
    if (U16(b) != 0x0010 || U16(b + 2) != 4)
        return false;
    const int64_t rows = U16(b + 4), cols = U16(b + 6);
    if (rows <= 0 || cols <= 0)
        return false;
    // The rows are those the records fill: a table declared larger than its bytes is cut there.
    const uint64_t start = pFile->GetPosition();
    const std::vector<uint8_t> rest = ReadRest(pFile);
    pFile->Seek(int64_t(start), plat::CFile::begin);
    const int64_t total = rows * cols;
    int64_t cells = 0;
    for (size_t at = 0; at + 4 <= rest.size() && cells < total;) {
        const uint16_t type = U16(&rest[at]), len = U16(&rest[at + 2]);
        const uint8_t* p = rest.data() + at + 4; // a record at the very end has no body byte
        // A record whose stated length passes the end counts with the bytes it really has.
        // Advancing by the same amount ends the loop there.
        const size_t avail = std::min<size_t>(len, rest.size() - at - 4);
        switch (type) {
        case 0x0001:
            cells += int64_t(avail / 8);
            break;
        case 0x0002:
            // Texts are stored as a length byte followed by that many characters. Only complete
            // ones count: lengths 2 and 2 in a 6-byte body give two cells.
            for (size_t k = 0; k < avail && k + 1 + p[k] <= avail; k += 1 + p[k])
                ++cells;
            break;
        case 0x0003:
        case 0x0004:
        case 0x0006:
            cells += int64_t(avail / 2);
            break;
        case 0x0005:
        case 0x0007:
            // These types hold a repeat count in the first word instead of one item per cell.
            if (avail >= 2)
                cells += U16(p);
            break;
        default:
            break;
        }
        at += 4 + avail;
    }
    cells = std::min(cells, total);
    if (cells == 0)
        return false;
    // Rounds up to whole rows: 10 cells in 4 columns give (10 + 3) / 4 = 3 rows. With fewer cells
    // than columns the table shrinks to one row, so 3 cells give 3 by 1.
    pSize->cx = int32_t(std::min(cols, cells));
    pSize->cy = int32_t((cells + cols - 1) / cols);
    return true;
}

std::unique_ptr<CExportInterface> CXlTableImpExpHandler::GetExportInterface(int32_t AiMethod,
                                                                            const FORMATETC* pFormatEtc)
{
    if (AiMethod == emClipboardExport) {
        if (!VCHECK_EXPR(pFormatEtc != nullptr, "AlpFormatEtc != NULL",
                         "CXlTableImpExpHandler::GetExportInterface-1"))
            return nullptr;
        if (pFormatEtc->cfFormat != m_cfXlTable)
            return nullptr;
    }
    return std::make_unique<CXlTableExpInterface>(AiMethod, m_sHandlerName.c_str());
}

int32_t CXlTableImpExpHandler::DoImportFile(const std::string&, CImportInterface*)
{
    ReportNotImplemented("CXlTableImpExpHandler::DoImportFile");
    return IMPEXP_FAILED;
}

int32_t CXlTableImpExpHandler::DoExportFile(const std::string&, CRawData*, CExportInterface*)
{
    ReportNotImplemented("CXlTableImpExpHandler::DoExportFile");
    return IMPEXP_FAILED;
}

int32_t CXlTableImpExpHandler::DoImportClipboard(plat::CFile* pFile, CImportInterface* pTarget)
{
    if (!VCHECK(pFile && pTarget, "CXlTableImpExpHandler::DoImportClipboard-1"))
        return IMPEXP_FAILED;
    CSize size;
    // Besides yielding the size, this call moves the file past the header, so it must stay ahead
    // of the record loop.
    if (!GetClipboardSize(pFile, &size) || size.cx <= 0 || size.cy <= 0)
        return IMPEXP_FAILED;
    const int64_t C = size.cx, total = int64_t(size.cx) * size.cy;
    pTarget->InitImport();
    CImportGuard guard(pTarget);
    int64_t i = 0;
    std::vector<uint8_t> data;
    // Records carry no coordinates, so a running index places the cells row by row: with 3
    // columns, i = 7 goes to row 2, column 1. Every branch must go through this helper to keep the
    // index in step.
    auto cell = [&](auto put) {
        put(int32_t(i / C), int32_t(i % C));
        ++i;
    };
    while (i < total) {
        uint8_t h[4];
        size_t n = pFile->Read(h, 4);
        // The end of the file between two records is a normal finish even if cells are lacking; a
        // partial record head of 1 to 3 bytes counts as corruption.
        if (n == 0)
            break;
        if (n < 4)
            Fail(IMPEXP_CORRUPT);
        const uint16_t type = U16(h), len = U16(h + 2);
        data.resize(len);
        if (len)
            pFile->ReadExact(data.data(), len);
        const uint8_t* p = data.data();
        switch (type) {
        case 0x0001:
            for (size_t k = 0; k + 8 <= len && i < total; k += 8)
                cell([&](int32_t r, int32_t c) { pTarget->PutValue(r, c, F64(p + k)); });
            break;
        case 0x0002:
            for (size_t k = 0; k < len && i < total;) {
                size_t sl = p[k];
                // A text running past its record ends that record only. Its cell is not counted,
                // so the next record continues at the same index.
                if (k + 1 + sl > len)
                    break;
                std::string t = Cp1252(p + k + 1, sl);
                cell([&](int32_t r, int32_t c) { pTarget->PutText(r, c, t.c_str()); });
                k += 1 + sl;
            }
            break;
        case 0x0003:
            for (size_t k = 0; k + 2 <= len && i < total; k += 2)
                cell([&](int32_t r, int32_t c) { pTarget->PutBool(r, c, U16(p + k) != 0); });
            break;
        case 0x0006:
            for (size_t k = 0; k + 2 <= len && i < total; k += 2)
                cell([&](int32_t r, int32_t c) { pTarget->PutValue(r, c, U16(p + k)); });
            break;
        case 0x0004:
            // One empty text per word, whatever the word contains; the cell is still used up, so
            // the following cells keep their places.
            for (size_t k = 0; k + 2 <= len && i < total; k += 2)
                cell([&](int32_t r, int32_t c) { pTarget->PutText(r, c, ""); });
            break;
        case 0x0005:
        case 0x0007:
            if (len >= 2)
                for (uint32_t k = U16(p); k > 0 && i < total; --k)
                    cell([&](int32_t r, int32_t c) { pTarget->PutText(r, c, ""); });
            break;
        default:
            break;
        }
    }
    guard.Release();
    pTarget->ExitImport();
    return IMPEXP_OK;
}

int32_t CXlTableExpInterface::InitExport(plat::CFile* ApFile, const char* sSourceID, int32_t nRows,
                                         int32_t nCols, int32_t nKind)
{
    if (!VCHECK_EXPR(nRows > 0 && nCols > 0, "( AnRows > 0 ) && ( AnCols > 0 )",
                     "CXlTableExpInterface::InitExport-1"))
        return IMPEXP_FAILED;
    if (nRows > 65535)
        return IMPEXP_TOO_HIGH;
    if (nCols > 65535)
        return IMPEXP_TOO_WIDE;
    // Numbers left over from an export that never reached its Flush must not appear in the new
    // one.
    m_adVals.clear();
    int32_t r = CExportInterface::InitExport(ApFile, sSourceID, nRows, nCols, nKind);
    if (r != 0)
        return r;
    std::string s;
    Put16(s, 0x0010);
    Put16(s, 4);
    Put16(s, uint32_t(nRows));
    Put16(s, uint32_t(nCols));
    m_pFile->Write(s.data(), s.size());
    return 0;
}

// Writes the collected numbers as one record, so 64 values share a single 4-byte head and take 512
// bytes of body. Calling it with nothing collected writes nothing.
void CXlTableExpInterface::Flush()
{
    if (m_adVals.empty())
        return;
    VCHECK(m_adVals.size() <= 64, "CXlTableExpInterface::Flush-2");
    std::string s;
    Put16(s, 0x0001);
    Put16(s, uint32_t(8 * m_adVals.size()));
    for (double d : m_adVals)
        PutF64(s, d);
    m_pFile->Write(s.data(), s.size());
    m_adVals.clear();
}

void CXlTableExpInterface::ExitExport()
{
    // The last numbers are still in m_adVals at this point and would be lost without this Flush.
    if (VCHECK_EXPR(m_bExportStarted, "m_bExportStarted", "CXlTableExpInterface::ExitExport-1"))
        Flush();
    CExportInterface::ExitExport();
}

void CXlTableExpInterface::PutValue(int32_t nRow, int32_t nCol, double dValue)
{
    if (IsMiss(dValue)) {
        PutMissing(nRow, nCol);
        return;
    }
    if (!VCHECK_EXPR(m_bExportStarted, "m_bExportStarted", "CXlTableExpInterface::PutValue-1"))
        return;
    if (m_adVals.size() >= 64)
        Flush();
    // The row and column are not stored, so the caller has to deliver every cell of the table row
    // by row, including the missing ones.
    m_adVals.push_back(dValue);
}

void CXlTableExpInterface::PutText(int32_t, int32_t, const char* sText)
{
    if (!VCHECK_EXPR(m_bExportStarted, "m_bExportStarted", "CXlTableExpInterface::PutText-1"))
        return;
    // Numbers collected before this text must reach the file first, because the order of the
    // records is the only thing that gives cells their position.
    Flush();
    std::string t = Text8(sText);
    std::string s;
    Put16(s, 0x0002);
    // The body is the length byte plus the text, so "abc" is stored with a record length of 4.
    Put16(s, uint32_t(t.size() + 1));
    s += char(t.size());
    s += t;
    m_pFile->Write(s.data(), s.size());
}

void CXlTableExpInterface::PutMissing(int32_t, int32_t)
{
    if (!VCHECK_EXPR(m_bExportStarted, "m_bExportStarted", "CXlTableExpInterface::PutMissing-1"))
        return;
    // Has the same ordering duty as in PutText. The missing cell then takes a small fixed record
    // of its own, so the cells after it do not move up.
    Flush();
    static const char kBlank[6] = {0x05, 0x00, 0x02, 0x00, 0x01, 0x00};
    m_pFile->Write(kBlank, 6);
}

std::unique_ptr<CImpExpHandler> NewBiffHandler()
{
    return std::make_unique<CBiffImpExpHandler>();
}

std::unique_ptr<CImpExpHandler> NewXlTableHandler()
{
    return std::make_unique<CXlTableImpExpHandler>();
}
