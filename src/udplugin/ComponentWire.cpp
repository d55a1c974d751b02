/*
 * Turns component calls and their results into byte records and back, and converts class
 * identifiers between text and memory form. Writers append little-endian words and length-prefixed
 * blocks; readers take the same fields in the same order, so the two sides of a record must change
 * together. Reading a reply replays its structural steps on running table sizes first, then holds
 * the data record that follows to exactly those sizes before the caller's data object is changed.
 * Input that breaks a rule ends in CWireError. MaxReplyBytes adds up the same layout, so a new
 * reply field belongs there too.
 */
#include "udplugin/ComponentWire.h"

#include "store/Record.h"
#include "store/SmallRecords.h"
#include "udplugin/DataArray3D.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

namespace udplugin {

namespace {

// Requests and replies open with different words, so a record of one sort is refused at its first
// word when read as the other.
constexpr uint32_t kRequestMagic = 0x56435231; // "VCR1"
constexpr uint32_t kReplyMagic = 0x56435232;   // "VCR2"
/// Most structural steps in one reply.
constexpr uint32_t kMaxSteps = 100000;

/// A 32-bit word as the wire has it (least significant byte first) on this machine.
uint32_t FromLittleEndian(uint32_t u)
{
    // The swap is its own inverse: 0x11223344 becomes 0x44332211, and back again.
    if constexpr (std::endian::native == std::endian::little)
        return u;
    return (u >> 24) | ((u >> 8) & 0xff00u) | ((u << 8) & 0xff0000u) | (u << 24);
}

/// Bytes of a data object's record as WriteData writes it.
uint64_t DataRecordBytes(const CVeltDataArrayDrv& d)
{
    // Must mirror WriteData field by field, since MaxReplyBytes builds on it. For 2 columns, 3
    // rows, 6 cells and the names "A" and "BC": names 4 + 5 + 6 = 15, and the whole 12 + 16 + 28 +
    // 12 + 15 = 83 bytes.
    uint64_t names = 4;
    for (const std::string& n : d.ColumnNames())
        names += 4 + n.size();
    return 4 + 4 * uint64_t(d.Columns().size()) + 4 + 4 * uint64_t(d.Rows().size()) + 4 +
           4 * uint64_t(d.Values().size()) + 12 + names;
}

void WriteData(CWireWriter& w, const CVeltDataArrayDrv& d)
{
    w.Ints(d.Columns());
    w.Ints(d.Rows());
    w.Floats(d.Values());
    w.I32(d.TableCols());
    w.I32(d.TableRows());
    // Bit 0 is the permission for columns, bit 1 the one for rows; ReadRequest tests the same
    // bits.
    w.U32((d.CanChangeCols() ? 1u : 0u) | (d.CanChangeRows() ? 2u : 0u));
    w.Texts(d.ColumnNames());
}

// The parts of a data record as read, before a caller moves them into a data object.
struct SData {
    std::vector<int32_t> cols, rows;
    std::vector<float> values;
    int32_t nTableCols = 0, nTableRows = 0;
    uint32_t flags = 0;
    std::vector<std::string> names;
};

// Table numbers ascending, from 1, inside the table.
void CheckNumbers(const std::vector<int32_t>& v, int32_t nTable)
{
    // Strictly ascending, so duplicates fail as well: in a table of 5, {1, 3, 5} passes, while {1,
    // 3, 3} and {4, 6} do not. A table of size 0 admits only an empty list.
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] < 1 || v[i] > nTable || (i > 0 && v[i] <= v[i - 1]))
            throw CWireError("table numbers out of order");
}

/// A name as the table keeps it: its first CName::MAX_CHARS characters.
std::string KeptName(std::string_view name)
{
    return rec::CutToUnits(name, size_t(CName::MAX_CHARS));
}

/// What a data record may hold: a request's at the host's limits; a reply's exactly what the
/// request and the reply's steps leave.
struct SDataBounds {
    bool bExact = false;
    int64_t nCols = kMaxCount, nRows = kMaxCount; // numbers shown (at most, or exactly)
    int64_t nTableCols = 0, nTableRows = 0;       // exactly, when bExact
    size_t nName = kMaxText;                      // the longest column name
};

SData ReadData(CWireReader& r, const SDataBounds& b = {})
{
    SData d;
    d.cols = r.Ints(b.nCols);
    d.rows = r.Ints(b.nRows);
    // Ints has refused longer lists already; this refuses shorter ones.
    if (b.bExact && (int64_t(d.cols.size()) != b.nCols || int64_t(d.rows.size()) != b.nRows))
        throw CWireError("numbers do not follow the steps");
    // Each factor is at most 10,000,000, so the product stays within 10^14 and cannot overflow 64
    // bits. The check comes before the cells are read, so that no memory is taken for them when
    // there are too many.
    const int64_t nCells = int64_t(d.cols.size()) * int64_t(d.rows.size());
    if (nCells > kMaxCells)
        throw CWireError("too many cells");
    d.values = r.Floats(nCells);
    // Floats refuses more than nCells; this catches fewer. With no columns or no rows the record
    // must hold no cells at all.
    if (int64_t(d.values.size()) != nCells)
        throw CWireError("cell count");
    d.nTableCols = r.I32();
    d.nTableRows = r.I32();
    // Settled before CheckNumbers, which uses these sizes as the upper end for the numbers shown.
    if (d.nTableCols < 0 || d.nTableRows < 0 || d.nTableCols > kMaxCount * 2 || d.nTableRows > kMaxCount * 2)
        throw CWireError("table size");
    if (b.bExact && (d.nTableCols != b.nTableCols || d.nTableRows != b.nTableRows))
        throw CWireError("sizes do not follow the steps");
    CheckNumbers(d.cols, d.nTableCols);
    CheckNumbers(d.rows, d.nTableRows);
    d.flags = r.U32();
    // Cut as they are read: what is held is bounded by the names kept, not by the record.
    d.names = r.Texts(int64_t(d.cols.size()), b.nName, [](std::string&& n) { return KeptName(n); });
    // One name for each column shown, an empty one included; Texts has refused a longer list.
    if (d.names.size() != d.cols.size())
        throw CWireError("name count");
    return d;
}

/// One dimension of the table (its columns or its rows) while the steps of a reply are read.
struct SDimension {
    bool bMayChange = false;
    int64_t nTable = 0;      // the table's size after the steps read so far
    int64_t nShown = 0;      // the members the data object shows by then
    int64_t nInsertMost = 0; // what all inserts together may add: the table takes no more
    int64_t nInserted = 0;
    int64_t nDeleted = 0;
};

SDimension Dimension(bool bMayChange, int32_t nTable, size_t nShown)
{
    SDimension d;
    d.bMayChange = bMayChange;
    d.nTable = nTable;
    d.nShown = int64_t(nShown);
    // A table of 9,999,990 columns can take 10 more. ReadData admits tables up to twice kMaxCount,
    // for which the difference would be negative; the max turns that into no inserts.
    d.nInsertMost = bMayChange ? std::max<int64_t>(0, kMaxCount - int64_t(nTable)) : 0;
    return d;
}

/// Reads the next step and checks it against the table as the steps before left it, before
/// anything is made for its members: an insert within the table and what it can take, a delete of
/// fewer members than the table has and no more than the data object shows, ascending.
SDataArrayStep ReadStep(CWireReader& r, SDimension& cols, SDimension& rows, size_t& nLongestName)
{
    using Kind = SDataArrayStep::Kind;
    SDataArrayStep s;
    const uint32_t k = r.U32();
    // Checked before the cast, so that the kind is one of the four the branches below tell apart.
    if (k < 1 || k > 4)
        throw CWireError("unknown step");
    s.kind = Kind(k);
    // Columns and rows follow the same rules; the kind only picks whose running sizes are checked
    // and updated.
    const bool bCols = s.kind == Kind::InsertColumns || s.kind == Kind::DeleteColumns;
    SDimension& d = bCols ? cols : rows;
    if (!d.bMayChange)
        throw CWireError("structure changed without permission");
    s.nPos = r.I32();
    s.nCount = r.I32();
    if (s.kind == Kind::InsertColumns || s.kind == Kind::InsertRows) {
        // Position nTable + 1 appends after the last member. The room is counted over all inserts
        // of the reply, and deletes give none of it back: with room for 10, inserting 6 and
        // deleting 6 leaves room for 4.
        if (s.nPos < 1 || s.nPos > d.nTable + 1 || s.nCount < 1 || s.nCount > d.nInsertMost - d.nInserted)
            throw CWireError("insert out of range");
        const std::string name = r.Text();
        // Measured before the cut: ReadReply uses it as the limit for the column names later in
        // the record, and that limit applies to their length as sent.
        nLongestName = std::max(nLongestName, name.size());
        // The table keeps no more of it.
        s.sName = KeptName(name);
        // Both sorts of step have the same fields, so the unused one is still read to stay in
        // place; a limit of 0 refuses any count but 0.
        if (!r.Ints(0).empty())
            throw CWireError("insert with members");
        // Later steps are numbered against the changed table: after 2 columns are inserted into a
        // table of 5, a following delete may name column 7.
        d.nTable += s.nCount;
        d.nShown += s.nCount;
        d.nInserted += s.nCount;
        return s;
    }
    if (!r.Text(0).empty())
        throw CWireError("delete with a name");
    // The table keeps at least one member.
    const int64_t nMost = std::min(d.nShown, d.nTable - 1);
    // With 3 members in the table and all 3 shown, at most 2 can go; with 5 in the table and 3
    // shown, all 3 can. The result is 0 when nothing is shown or just one member is left, and then
    // no delete is possible.
    if (nMost < 1)
        throw CWireError("delete out of range");
    s.members = r.Ints(nMost);
    if (s.members.empty())
        throw CWireError("delete out of range");
    // Strictly ascending also means no member is named twice, so the list's size is the number of
    // members removed below.
    for (size_t i = 0; i < s.members.size(); ++i)
        if (s.members[i] < 1 || s.members[i] > d.nTable || (i > 0 && s.members[i] <= s.members[i - 1]))
            throw CWireError("delete out of range");
    d.nTable -= int64_t(s.members.size());
    d.nShown -= int64_t(s.members.size());
    d.nDeleted += int64_t(s.members.size());
    return s;
}

} // namespace

void CWireWriter::U32(uint32_t v)
{
    // Shifting gives the least significant byte first on either kind of machine: 0x56435231 goes
    // out as 31 52 43 56.
    for (int i = 0; i < 4; ++i)
        m_data.push_back(uint8_t(v >> (8 * i)));
}

void CWireWriter::Bytes(const std::vector<uint8_t>& b)
{
    U32(uint32_t(b.size()));
    m_data.insert(m_data.end(), b.begin(), b.end());
}

void CWireWriter::Text(const std::string& s)
{
    U32(uint32_t(s.size()));
    m_data.insert(m_data.end(), s.begin(), s.end());
}

void CWireWriter::Ints(const std::vector<int32_t>& v)
{
    U32(uint32_t(v.size()));
    for (int32_t x : v)
        I32(x);
}

void CWireWriter::Floats(const std::vector<float>& v)
{
    U32(uint32_t(v.size()));
    for (float f : v) {
        uint32_t u = 0;
        // Copies the bits, so that NaN payloads and negative zero arrive unchanged.
        std::memcpy(&u, &f, 4);
        U32(u);
    }
}

void CWireWriter::Texts(const std::vector<std::string>& v)
{
    U32(uint32_t(v.size()));
    for (const auto& s : v)
        Text(s);
}

void CWireReader::Take(void* dst, size_t n)
{
    // Checked against the whole record first, so a read that reaches past its end takes no bytes.
    // Below, n is at most m_left, which keeps the subtraction from wrapping.
    if (n > m_left)
        throw CWireError("short record");
    auto* out = static_cast<uint8_t*>(dst);
    while (n > 0) {
        // A reader over memory has all its bytes available from the start and never gets here.
        // With a source, the old piece is used up at this point, so its buffer can be overwritten
        // while m_p still points into it.
        if (m_avail == 0) {
            if (!m_source)
                throw CWireError("short record");
            m_piece.resize(size_t(std::min<uint64_t>(m_left, kPieceBytes)));
            const int64_t got = m_source(m_piece.data(), m_piece.size(), m_offset);
            // A source may give fewer bytes than asked for, and the loop then asks again from the
            // new offset. Nothing, an error or more than the buffer holds ends the read.
            if (got <= 0 || uint64_t(got) > m_piece.size())
                throw CWireError("short record");
            m_offset += uint64_t(got);
            m_p = m_piece.data();
            m_avail = size_t(got);
        }
        const size_t k = std::min(n, m_avail);
        std::memcpy(out, m_p, k);
        out += k;
        m_p += k;
        m_avail -= k;
        m_left -= k;
        n -= k;
    }
}

uint32_t CWireReader::U32()
{
    uint8_t b[4];
    Take(b, 4);
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(b[i]) << (8 * i);
    return v;
}

uint32_t CWireReader::Count(int64_t nMax, size_t nEach)
{
    const uint32_t n = U32();
    // The product is taken in 64 bits, so a large count cannot wrap. With 100 bytes left, a count
    // of 25 four-byte items passes and 26 is refused before a vector is made for them.
    if (int64_t(n) > nMax || uint64_t(n) * nEach > m_left)
        throw CWireError("count out of range");
    return n;
}

std::vector<uint8_t> CWireReader::Bytes(int64_t nMax)
{
    std::vector<uint8_t> b(Count(nMax, 1));
    Take(b.data(), b.size());
    return b;
}

std::string CWireReader::Text(size_t nMax)
{
    std::string s(Count(int64_t(nMax), 1), '\0');
    Take(s.data(), s.size());
    return s;
}

std::vector<int32_t> CWireReader::Ints(int64_t nMax)
{
    std::vector<int32_t> v(Count(nMax, 4));
    // Taken as one block rather than word by word; only a big-endian machine has to swap the words
    // afterwards.
    Take(v.data(), 4 * v.size());
    if constexpr (std::endian::native != std::endian::little)
        for (int32_t& x : v)
            x = static_cast<int32_t>(FromLittleEndian(static_cast<uint32_t>(x)));
    return v;
}

std::vector<float> CWireReader::Floats(int64_t nMax)
{
    std::vector<float> v(Count(nMax, 4));
    Take(v.data(), 4 * v.size());
    if constexpr (std::endian::native != std::endian::little)
        for (float& f : v) {
            uint32_t u = 0;
            std::memcpy(&u, &f, 4);
            u = FromLittleEndian(u);
            std::memcpy(&f, &u, 4);
        }
    return v;
}

std::vector<std::string> CWireReader::Texts(int64_t nMax, size_t nMaxEach)
{
    return Texts(nMax, nMaxEach, [](std::string&& s) { return std::move(s); });
}

std::vector<std::string> CWireReader::Texts(int64_t nMax, size_t nMaxEach,
                                            const std::function<std::string(std::string&&)>& keep)
{
    // Each text takes at least the 4 bytes of its length, even when empty, so the bytes left bound
    // the count and with it the reserve below.
    const uint32_t n = Count(nMax, 4);
    std::vector<std::string> v;
    v.reserve(n);
    for (uint32_t i = 0; i < n; ++i)
        v.push_back(keep(Text(nMaxEach)));
    return v;
}

void WriteRequest(CWireWriter& w, const SRequest& r, const CVeltDataArrayDrv* pData,
                  const CVeltDataArrayDrv3D* pData3D)
{
    w.U32(kRequestMagic);
    w.U32(uint32_t(r.member));
    w.U32(r.kind);
    w.Text(r.classId);
    w.U32(r.bRestore ? 1 : 0);
    w.Bytes(r.instance);
    w.I32(r.nCols);
    w.I32(r.nRows);
    w.I32(r.nSamples);
    w.Texts(r.texts);
    // A word says whether a data object follows, so the reader needs no knowledge of the member to
    // find its way.
    w.U32(pData ? 1 : 0);
    if (pData)
        WriteData(w, *pData);
    w.U32(pData3D ? 1 : 0);
    if (pData3D) {
        w.Ints(pData3D->Primary());
        w.Ints(pData3D->Secondary());
        w.Ints(pData3D->Samples());
        w.Floats(pData3D->Values());
    }
}

SRequest ReadRequest(CWireReader& r, std::unique_ptr<CVeltDataArrayDrv>& pData,
                     std::unique_ptr<CVeltDataArrayDrv3D>& pData3D)
{
    if (r.U32() != kRequestMagic)
        throw CWireError("not a request");
    SRequest q;
    const uint32_t m = r.U32();
    // Member values are consecutive; one added after ApplyOn3D must move the upper end here, or
    // its requests are refused.
    if (m < uint32_t(Member::Describe) || m > uint32_t(Member::ApplyOn3D))
        throw CWireError("unknown member");
    q.member = Member(m);
    q.kind = r.U32();
    q.classId = r.Text();
    q.bRestore = r.U32() != 0;
    q.instance = r.Bytes(kMaxInstanceBytes);
    q.nCols = r.I32();
    q.nRows = r.I32();
    q.nSamples = r.I32();
    q.texts = r.Texts(16);
    if (r.U32() != 0) {
        // Default bounds: the host's limits apply, as there are no steps yet to give exact sizes.
        SData d = ReadData(r);
        pData = std::make_unique<CVeltDataArrayDrv>(std::move(d.cols), std::move(d.rows), std::move(d.values),
                                                    d.nTableCols, d.nTableRows, (d.flags & 1) != 0,
                                                    (d.flags & 2) != 0, std::move(d.names));
    }
    if (r.U32() != 0) {
        // Declarators are evaluated from left to right, which keeps the reads in the order
        // WriteRequest wrote them. As arguments of one function call their order would not be
        // fixed.
        std::vector<int32_t> pri = r.Ints(kMaxCount), sec = r.Ints(kMaxCount), sams = r.Ints(kMaxCount);
        if (int64_t(pri.size()) * int64_t(sec.size()) * int64_t(sams.size()) > kMaxCells)
            throw CWireError("too many cells");
        std::vector<float> values = r.Floats(kMaxCells);
        if (values.size() != pri.size() * sec.size() * sams.size())
            throw CWireError("cell count");
        pData3D = std::make_unique<CVeltDataArrayDrv3D>(std::move(pri), std::move(sec), std::move(sams),
                                                        std::move(values));
    }
    // Bytes left over mean that writer and reader disagree about the layout, even if every field
    // so far looked right.
    if (!r.AtEnd())
        throw CWireError("trailing bytes");
    return q;
}

void WriteReply(CWireWriter& w, const SReply& r, const CVeltDataArrayDrv* pData)
{
    w.U32(kReplyMagic);
    w.I32(r.status);
    w.I32(r.capabilities);
    w.Bytes(r.instance);
    w.Text(r.paramText);
    w.I32(r.paramStatus);
    w.Text(r.name);
    w.Text(r.classId);
    w.U32(r.kind);
    w.U32(pData ? 1 : 0);
    // The 0 just written ends the record; ReadReply expects nothing after it.
    if (!pData)
        return;
    // The steps first: they give the sizes of what follows.
    w.U32(uint32_t(pData->Steps().size()));
    for (const SDataArrayStep& s : pData->Steps()) {
        w.U32(uint32_t(s.kind));
        w.I32(s.nPos);
        w.I32(s.nCount);
        w.Text(s.sName);
        w.Ints(s.members);
    }
    const SDataArrayChanges& c = pData->Changes();
    w.U32(c.bValuesChanged ? 1 : 0);
    w.I32(c.nRowsInserted);
    w.I32(c.nColsInserted);
    w.I32(c.nRowsDeleted);
    w.I32(c.nColsDeleted);
    WriteData(w, *pData);
}

SReply ReadReply(CWireReader& r, CVeltDataArrayDrv* pData)
{
    if (r.U32() != kReplyMagic)
        throw CWireError("not a reply");
    SReply a;
    a.status = r.I32();
    a.capabilities = r.I32();
    a.instance = r.Bytes(kMaxInstanceBytes);
    a.paramText = r.Text();
    a.paramStatus = r.I32();
    a.name = r.Text();
    a.classId = r.Text();
    a.kind = r.U32();
    if (r.U32() != 0) {
        // Only the data object handed over comes back, each step checked as it is read.
        if (!pData)
            throw CWireError("a data object not handed over");
        // Permissions and starting sizes come from the caller's own object. The flags word in the
        // reply is read along with the data but decides nothing here.
        SDimension cols = Dimension(pData->CanChangeCols(), pData->TableCols(), pData->Columns().size());
        SDimension rows = Dimension(pData->CanChangeRows(), pData->TableRows(), pData->Rows().size());
        // The longest name among the columns handed over and those inserted limits the names that
        // may come back. Names of 5 and 8 bytes and an insert named with 12 give a limit of 12.
        size_t nLongestName = 0;
        for (const std::string& n : pData->ColumnNames())
            nLongestName = std::max(nLongestName, n.size());
        const uint32_t nSteps = r.U32();
        // Bounds the number of steps held; ReadStep bounds the members each one may name.
        if (nSteps > kMaxSteps)
            throw CWireError("too many steps");
        std::vector<SDataArrayStep> steps;
        for (uint32_t i = 0; i < nSteps; ++i)
            steps.push_back(ReadStep(r, cols, rows, nLongestName));
        SDataArrayChanges c;
        c.bValuesChanged = r.U32() != 0;
        c.nRowsInserted = r.I32();
        c.nColsInserted = r.I32();
        c.nRowsDeleted = r.I32();
        c.nColsDeleted = r.I32();
        // The totals must equal the sums over the steps: inserts of 2 and 3 columns need
        // nColsInserted to be 5. Deletes are summed apart and not set off against inserts.
        if (c.nColsInserted != cols.nInserted || c.nColsDeleted != cols.nDeleted ||
            c.nRowsInserted != rows.nInserted || c.nRowsDeleted != rows.nDeleted)
            throw CWireError("changes do not follow the steps");
        SDataBounds bounds;
        bounds.bExact = true;
        bounds.nCols = cols.nShown;
        bounds.nRows = rows.nShown;
        bounds.nTableCols = cols.nTable;
        bounds.nTableRows = rows.nTable;
        bounds.nName = nLongestName;
        SData d = ReadData(r, bounds);
        // Equal counts are not enough: columns {1, 3} in place of {1, 2} have the right size and
        // order but show other members. Without permission the numbers must match one by one.
        if (!pData->CanChangeCols() && d.cols != pData->Columns())
            throw CWireError("columns changed without permission");
        if (!pData->CanChangeRows() && d.rows != pData->Rows())
            throw CWireError("rows changed without permission");
        // The first change to pData: a throw from any check above leaves it as it was handed in.
        pData->Assign(std::move(d.cols), std::move(d.rows), std::move(d.values), d.nTableCols, d.nTableRows,
                      std::move(d.names), c, std::move(steps));
    }
    if (!r.AtEnd())
        throw CWireError("trailing bytes");
    return a;
}

// The fixed part follows the order of WriteReply: 12 + 1,048,580 + 4,100 + 4 + 8,200 + 4 + 4 =
// 1,060,904 bytes.
uint64_t MaxReplyBytes(const SRequest& r, const CVeltDataArrayDrv* pData)
{
    // magic, status, capabilities, instance data, parameter text and status, name, class
    // identifier, kind, whether a data object follows
    uint64_t n = 12 + (4 + uint64_t(kMaxInstanceBytes)) + (4 + kMaxText) + 4 + 2 * (4 + kMaxText) + 4 + 4;
    if (r.member != Member::ApplyOn || !pData)
        return n;
    const uint64_t changes = 5 * 4 + 4; // what changed, the number of steps
    // Without permission for either dimension ReadStep refuses any step, so only the step count
    // and the five change words join the data record.
    if (!pData->CanChangeCols() && !pData->CanChangeRows())
        return n + DataRecordBytes(*pData) + changes;
    // The numbers, cells and names at their limits, and the steps with their names and the members
    // they may delete: those shown and those inserted.
    const uint64_t numbers = 2 * (4 + 4 * uint64_t(kMaxCount));
    const uint64_t cells = 4 + 4 * uint64_t(kMaxCells);
    const uint64_t names = 4 + uint64_t(kMaxCount) * (4 + kMaxText);
    // A member can be deleted once at most, and only if it was shown or inserted, so this bounds
    // the member lists of all steps together. A dimension that may not change adds nothing.
    uint64_t members = 0;
    for (const SDimension& d :
         {Dimension(pData->CanChangeCols(), pData->TableCols(), pData->Columns().size()),
          Dimension(pData->CanChangeRows(), pData->TableRows(), pData->Rows().size())})
        if (d.bMayChange)
            members += 4 * uint64_t(d.nShown + d.nInsertMost);
    // Each step is counted at its full fixed size: kind, position, count, a name of the greatest
    // length and the count of members, 4,116 bytes in all. The members themselves are added once
    // for the whole reply.
    const uint64_t steps = uint64_t(kMaxSteps) * (4 + 4 + 4 + (4 + kMaxText) + 4) + members;
    return n + numbers + cells + 12 + names + changes + steps;
}

bool ParseClassId(const std::string& text, ComponentClassId& id)
{
    // {8-4-4-4-12}
    if (text.size() != 38 || text.front() != '{' || text.back() != '}')
        return false;
    const std::string h = text.substr(1, 36);
    std::string hex;
    for (size_t i = 0; i < h.size(); ++i) {
        // Positions are counted after the opening brace, where the groups of 8, 4, 4 and 4 digits
        // end.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (h[i] != '-')
                return false;
            continue;
        }
        if (!std::isxdigit(static_cast<unsigned char>(h[i])))
            return false;
        hex += h[i];
    }
    // The 32 characters are known to be hexadecimal digits here, so stoi cannot throw and each
    // pair fits a byte. The identifier passed in is written only after all checks, so a false
    // result leaves it unchanged.
    uint8_t b[16];
    for (int i = 0; i < 16; ++i)
        b[i] = uint8_t(std::stoi(hex.substr(size_t(2 * i), 2), nullptr, 16));
    // Data1, Data2, Data3 little-endian in memory; Data4 as written.
    const int order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    // {00112233-4455-6677-8899-AABBCCDDEEFF} is stored as 33 22 11 00 55 44 77 66 88 99 AA BB CC
    // DD EE FF.
    for (int i = 0; i < 16; ++i)
        id[size_t(i)] = b[order[i]];
    return true;
}

std::string ClassIdText(const ComponentClassId& id)
{
    // The same table as in ParseClassId serves both ways, as it only swaps bytes within a group
    // and so undoes itself.
    const int order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    std::string s = "{";
    char buf[3];
    for (int i = 0; i < 16; ++i) {
        // Upper case whatever the case parsed: text in lower case comes back as the same
        // identifier in capitals.
        std::snprintf(buf, sizeof buf, "%02X", id[size_t(order[i])]);
        s += buf;
        // Dashes follow bytes 4, 6, 8 and 10, which gives the 8-4-4-4-12 digits ParseClassId
        // requires.
        if (i == 3 || i == 5 || i == 7 || i == 9)
            s += '-';
    }
    return s + "}";
}

} // namespace udplugin
