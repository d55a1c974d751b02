/*
 * Stores matrices and name lists as 32-bit words in files of fixed-length records, reached by unit
 * number. The lower part keeps open files behind integer handles and writes created files through
 * a safe save, committed on close or, while a CRecordFileSet exists, by its Commit. Above it, a
 * slot per unit holds the header and one record buffer, which Seek, Append and ReadWord take
 * through its states. VFOPEN comes first, VFDEFMAT or VFDEFNAMES reserves space before values are
 * written, and IVFCLOSE flushes the buffer before it writes the header. The tables are global to
 * the process.
 */
#include "engine/RecordFile.h"

#include "base/Assert.h"
#include "engine/EngineClock.h"
#include "kernels/EngineSupport.h"
#include "platform/File.h"
#include "platform/SafeSave.h"
#include "platform/UserHooks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

// ---- record-file callbacks ------------------------------------------------------------------------

namespace {

// A file created while a set is open; the set owns its save, and the full path is the key for
// finding it again.
struct SPending {
    std::string full;
    std::unique_ptr<plat::CSafeSave> save;
};

struct SHandle {
    std::unique_ptr<plat::CFile> file;
    std::unique_ptr<plat::CSafeSave> ownSave; // a created file outside a set, committed on close
};

std::map<int32_t, SHandle> g_handles;
int32_t g_nNextHandle = 1;
// Null when no set is open. This pointer alone decides whether filecreate leaves the commit to the
// set or to fileclose.
std::vector<SPending>* g_pSet = nullptr;

// Lets a file created earlier in the set be opened again before the commit, when its new content
// is not yet under its own name.
plat::CSafeSave* PendingSave(const std::string& full)
{
    if (g_pSet)
        for (SPending& p : *g_pSet)
            if (p.full == full)
                return p.save.get();
    return nullptr;
}

// Handles count up from 1 and are not reused after a close, so an old handle, or the 0 of an empty
// slot, finds nothing.
int32_t AddHandle(SHandle h)
{
    const int32_t id = g_nNextHandle++;
    g_handles.emplace(id, std::move(h));
    return id;
}

SHandle* FindHandle(const int32_t* handle)
{
    if (!handle)
        return nullptr;
    auto it = g_handles.find(*handle);
    return it == g_handles.end() ? nullptr : &it->second;
}

/// Runs `body` on the file of `handle` placed at the start of record `*record` (from 1); -1 for
/// an unknown handle, a record below 1 or any failure, else what `body` gives.
template <class Body>
int32_t AtRecord(const int32_t* handle, const int32_t* record, Body body)
{
    SHandle* h = FindHandle(handle);
    if (!h || !record || *record < 1)
        return -1;
    try {
        // The record number is widened before the multiplication, so offsets beyond 2 GB are
        // correct. Record 1 lies at offset 0.
        h->file->Seek(static_cast<int64_t>(*record - 1) * kRecBytes, plat::CFile::begin);
        return body(*h->file);
    } catch (...) {
        return -1;
    }
}

} // namespace

extern "C" {

int32_t fileopen(int32_t* handle, const char* path)
{
    try {
        const std::string full = plat::FullPath(path);
        SHandle h;
        h.file = std::make_unique<plat::CFile>();
        // A pending file of the set takes precedence over the file on disk, which may still be the
        // old one or not exist.
        if (plat::CSafeSave* save = PendingSave(full)) {
            save->OpenInto(*h.file);
        } else {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(full, ec))
                return 1;
            // Reading and writing is tried first, then reading alone, so a write-protected file
            // can still be opened; writing to it fails only later. Every failure of this function
            // is answered with 1, while filecreate answers -1.
            if (!h.file->Open(full, plat::CFile::modeReadWrite | plat::CFile::shareDenyWrite) &&
                !h.file->Open(full, plat::CFile::modeRead | plat::CFile::shareDenyWrite))
                return 1;
        }
        *handle = AddHandle(std::move(h));
        return 0;
    } catch (...) {
        return 1;
    }
}

int32_t filecreate(int32_t* handle, const char* path)
{
    try {
        const std::string full = plat::FullPath(path);
        SHandle h;
        h.file = std::make_unique<plat::CFile>();
        if (plat::CSafeSave* save = PendingSave(full)) {
            save->OpenInto(*h.file);
            // Creating the same path twice in a set uses the one save again and empties it, so the
            // set has a single entry per path.
            h.file->SetLength(0);
        } else {
            auto save2 = std::make_unique<plat::CSafeSave>(full);
            save2->OpenInto(*h.file);
            // Inside a set the save must outlive the handle, since it is committed after the file
            // is closed; otherwise it belongs to the handle.
            if (g_pSet)
                g_pSet->push_back({full, std::move(save2)});
            else
                h.ownSave = std::move(save2);
        }
        *handle = AddHandle(std::move(h));
        return 0;
    } catch (...) {
        return -1;
    }
}

int32_t fileclose(const int32_t* handle)
{
    SHandle* h = FindHandle(handle);
    if (!h)
        return -1;
    int32_t status = 0;
    try {
        // The file is closed before its save is committed, so a failed close also prevents the
        // commit. The handle is removed in either case and cannot be closed a second time.
        h->file->Close();
        if (h->ownSave)
            h->ownSave->Commit();
    } catch (...) {
        status = -1;
    }
    g_handles.erase(*handle);
    return status;
}

int32_t filereadrec(const int32_t* handle, const int32_t* record, uint8_t* buffer)
{
    return AtRecord(handle, record, [&](plat::CFile& f) {
        // A read may deliver less than was asked for, so it is repeated until the record is full
        // or nothing more comes. A record that ends early counts as a failure.
        size_t got = 0;
        while (got < static_cast<size_t>(kRecBytes)) {
            const size_t n = f.Read(buffer + got, static_cast<size_t>(kRecBytes) - got);
            if (n == 0)
                break;
            got += n;
        }
        return got == static_cast<size_t>(kRecBytes) ? 0 : -1;
    });
}

int32_t filewriterec(const int32_t* handle, const int32_t* record, const uint8_t* buffer)
{
    return AtRecord(handle, record, [&](plat::CFile& f) {
        f.Write(buffer, kRecBytes);
        return 0;
    });
}

// Closes without committing: the handle's own save is abandoned, so the created file does not take
// its final name.
int32_t fileabandon(const int32_t* handle)
{
    SHandle* h = FindHandle(handle);
    if (!h)
        return -1;
    h->file->Abort();
    if (h->ownSave)
        h->ownSave->Abandon();
    g_handles.erase(*handle);
    return 0;
}

// The answer is 1 for a known handle with an open file, else 0; the return value is 0 both times.
int32_t filetell(const int32_t* handle, int32_t* answer)
{
    SHandle* h = FindHandle(handle);
    *answer = (h && h->file->IsOpen()) ? 1 : 0;
    return 0;
}

} // extern "C"

// The list of pending files is one global pointer, so sets cannot be nested.
CRecordFileSet::CRecordFileSet()
{
    VCHECK(g_pSet == nullptr, "CRecordFileSet");
    g_pSet = new std::vector<SPending>();
}

CRecordFileSet::~CRecordFileSet()
{
    delete g_pSet; // abandons what was not committed
    g_pSet = nullptr;
}

bool CRecordFileSet::Commit()
{
    if (!g_pSet)
        return false;
    bool ok = true;
    // Files are committed in the order of their creation, up to the first failure. Those already
    // committed stay, the rest is dropped by the clear below, and the set remains open for new
    // files.
    for (SPending& p : *g_pSet) {
        if (!ok)
            break;
        try {
            p.save->Commit();
        } catch (...) {
            ok = false;
        }
    }
    g_pSet->clear();
    return ok;
}

// ---- units and slots ------------------------------------------------------------------------------

namespace {

constexpr int32_t kSlots = 13;
constexpr char kStampNew[] = "22oct90ExC";
constexpr char kStampOld[] = "25/6-90New";
// Indexed by type number 1 .. 7. The zeros at 4 and 5 mark numbers without a code; TypeNumber
// relies on this.
constexpr int32_t kTypeCodes[8] = {0, 9372, 12791, 29137, 0, 0, 11911, 17964};

// Idle: the buffer holds nothing of use. Fresh: a record is being written from its first word on,
// and only the words before bufPos are valid. Loaded: an unchanged copy of a record. Changed: a
// complete record that must be written before the buffer takes another one.
enum BufState { Idle = 0, Fresh = 1, Loaded = 2, Changed = 3 };

// The whole state of one open file. Matrices and name arrays are numbered from 1, so element 0 of
// mat and nameStart is not used. A default slot describes an empty file.
struct SSlot {
    int32_t handle = 0;
    int32_t nMat = 0, nNames = 0;
    // Number of the next free word, counted from 1 over the whole file. The first two records of
    // 128 words hold the header, so data begin at word 257.
    int64_t nextFree = 257;
    std::string comment = std::string(256, ' ');
    std::string stamp = std::string(10, ' ');
    int32_t flag = 0;
    int32_t typeCode = 0;
    std::array<int32_t, 7> created{}, modified{};
    bool headerChanged = false, dataChanged = false;
    std::array<int64_t, kMaxRecNameArrays + 1> nameStart{};
    std::array<SRecMatrix, kMaxRecMatrices + 1> mat{};
    std::array<uint32_t, kRecWords> buf{};
    int32_t bufRec = 0;
    // Counts from 0 while Seek takes words from 1: it is the index of the word Append stores next,
    // and in state Fresh also the number of words written so far.
    int32_t bufPos = 0;
    BufState state = Idle;
};

// Indexed directly by unit number, hence 51 entries for units up to 50.
std::array<bool, 51> g_unitUsed{};
// Indexed by unit - 10: units 11 .. 23 use slots 1 .. 13, and slot 0 stays empty.
std::array<SSlot, kSlots + 1> g_slots;
std::array<uint32_t, kRecWords> g_scratch;

/// The slot of a unit, or nullptr (after the IFIPOS report) when it has none.
SSlot* Slot(int32_t unit)
{
    const int32_t s = IFIPOS(unit);
    return s < 0 ? nullptr : &g_slots[static_cast<size_t>(s)];
}

/// The slot of a unit about to be closed, or nullptr with `status` -13 when the unit has no slot and
/// 0 (after the report `sTag`) when its file is not open.
SSlot* ClosingSlot(int32_t unit, const char* sTag, int32_t& status)
{
    SSlot* s = Slot(unit);
    if (!s) {
        status = -13;
        return nullptr;
    }
    int32_t open = 0;
    filetell(&s->handle, &open);
    if (!open) {
        ReportInternalError(sTag);
        status = 0;
        return nullptr;
    }
    return s;
}

// Low byte first whatever the processor's own order, so files can be exchanged. Only the lower 16
// bits are kept: -1 becomes the bytes FF FF, and Get16 gives back -1.
void Put16(uint8_t* p, int32_t v)
{
    const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
    p[0] = static_cast<uint8_t>(u & 0xFF);
    p[1] = static_cast<uint8_t>(u >> 8);
}
void Put32(uint8_t* p, uint32_t u)
{
    for (int b = 0; b < 4; ++b)
        p[b] = static_cast<uint8_t>(u >> (8 * b));
}
int32_t Get16(const uint8_t* p)
{
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}
uint32_t Get32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void WordsToBytes(const std::array<uint32_t, kRecWords>& w, uint8_t* bytes)
{
    for (int32_t i = 0; i < kRecWords; ++i)
        Put32(bytes + 4 * i, w[static_cast<size_t>(i)]);
}
void BytesToWords(const uint8_t* bytes, std::array<uint32_t, kRecWords>& w)
{
    for (int32_t i = 0; i < kRecWords; ++i)
        w[static_cast<size_t>(i)] = Get32(bytes + 4 * i);
}

/// Reads a record of the slot's file; `fillMissing` completes a record that is not on the disk
/// yet (a new last record being written) with 222.222 instead of failing.
int32_t ReadRec(SSlot& s, int32_t record, std::array<uint32_t, kRecWords>& w, bool fillMissing)
{
    // Refuses records that begin beyond the words in use. With nextFree = 300, record 3 begins
    // after 256 words and is allowed, while record 4 begins after 384 and gives -1.
    if (static_cast<int64_t>(record - 1) * kRecWords > s.nextFree || record < 1)
        return -1;
    uint8_t bytes[kRecBytes];
    if (filereadrec(&s.handle, &record, bytes) != 0) {
        if (!fillMissing)
            return -11;
        w.fill(FloatWord(kRecFill));
        return 0;
    }
    BytesToWords(bytes, w);
    return 0;
}

int32_t WriteRec(SSlot& s, const std::array<uint32_t, kRecWords>& w, int32_t record)
{
    uint8_t bytes[kRecBytes];
    WordsToBytes(w, bytes);
    return filewriterec(&s.handle, &record, bytes);
}

// Prepares the buffer so that the next Append stores word w of record r. It loops because leaving
// a record takes several states: a Fresh buffer is completed and becomes Changed, a Changed one is
// written and becomes Idle, and Idle then takes up the new record.
int32_t Seek(SSlot& s, int32_t r, int32_t w)
{
    for (;;) {
        switch (s.state) {
        case Idle:
            // Starting at word 1 needs no read, as the words before the position are about to be
            // written; a start further in must first fetch the record to keep the words in front
            // of it.
            if (w == 1) {
                s.bufRec = r;
                s.state = Fresh;
                s.bufPos = 0;
                return 0;
            } else {
                std::array<uint32_t, kRecWords> tmp;
                const int32_t st = ReadRec(s, r, tmp, false);
                if (st != 0)
                    return st;
                s.buf = tmp;
                s.bufRec = r;
                s.bufPos = w - 1;
                s.state = Changed;
                return 0;
            }
        case Fresh:
            if (r == s.bufRec && w <= s.bufPos + 1) {
                s.bufPos = w - 1;
                return 0;
            }
            // A partly written record is completed from the disk before it is left, so its later
            // words survive. With 40 words written, words 41 .. 128 are taken over; a record not
            // yet on the disk supplies the fill value instead.
            if (s.bufPos < kRecWords) {
                const int32_t st = ReadRec(s, s.bufRec, g_scratch, true);
                if (st != 0)
                    return st;
                for (int32_t i = s.bufPos; i < kRecWords; ++i)
                    s.buf[static_cast<size_t>(i)] = g_scratch[static_cast<size_t>(i)];
            }
            s.state = Changed;
            break;
        case Loaded:
            // An unchanged copy of the wanted record can be written into without reading it again;
            // a copy of another record is simply dropped.
            if (r == s.bufRec) {
                s.state = Changed;
                s.bufPos = w - 1;
                return 0;
            }
            s.state = Idle;
            break;
        case Changed:
            if (r == s.bufRec) {
                s.bufPos = w - 1;
                return 0;
            } else {
                // If the write fails the state stays Changed, so the words remain in the buffer.
                const int32_t st = WriteRec(s, s.buf, s.bufRec);
                if (st != 0)
                    return st;
                s.state = Idle;
            }
            break;
        }
    }
}

int32_t FlushBuffer(SSlot& s)
{
    // Record -1 matches no buffered record, so Seek is forced to write what is pending, and word 1
    // keeps it from reading. The true record number is put back afterwards because Append counts
    // on from it.
    const int32_t rec = s.bufRec;
    const int32_t st = Seek(s, -1, 1);
    s.bufRec = rec;
    if (st != 0)
        return st;
    s.state = Idle;
    return 0;
}

// Has no position of its own and does not look at the state, so a Seek must come before the first
// word, and again after a flush or a ReadWord on the same unit.
int32_t Append(SSlot& s, uint32_t word)
{
    if (s.bufPos >= kRecWords) {
        // A full record is written only when the next word arrives. The following record then
        // starts Fresh, so long runs are written without reading.
        const int32_t st = FlushBuffer(s);
        if (st != 0)
            return st;
        ++s.bufRec;
        s.bufPos = 0;
        s.state = Fresh;
    }
    s.buf[static_cast<size_t>(s.bufPos++)] = word;
    return 0;
}

int32_t ReadWord(SSlot& s, int32_t r, int32_t w, uint32_t& value)
{
    // Only a Loaded copy is used directly. Words still waiting to be written are flushed and the
    // record is read back, so a read after a write sees the new values.
    if (!(s.state == Loaded && s.bufRec == r)) {
        int32_t st = FlushBuffer(s);
        if (st != 0)
            return st;
        std::array<uint32_t, kRecWords> tmp;
        st = ReadRec(s, r, tmp, false);
        if (st != 0)
            return st;
        s.buf = tmp;
        s.state = Loaded;
        s.bufRec = r;
    }
    value = s.buf[static_cast<size_t>(w - 1)];
    return 0;
}

int32_t SeekWord(SSlot& s, int64_t p)
{
    // Turns a word number from 1 into record and word, both from 1. With 128 words per record,
    // word 257 is word 1 of record 3 and word 300 is word 44 of record 3.
    return Seek(s, static_cast<int32_t>((p - 1) / kRecWords + 1),
                static_cast<int32_t>((p - 1) % kRecWords + 1));
}

int32_t ReadWordAt(SSlot& s, int64_t p, uint32_t& value)
{
    // Stops undefined starts such as the -1 in nameStart; the division would round towards zero
    // and name a wrong word.
    if (p < 1)
        return -1;
    return ReadWord(s, static_cast<int32_t>((p - 1) / kRecWords + 1),
                    static_cast<int32_t>((p - 1) % kRecWords + 1), value);
}

// Cuts or pads a text to exactly n characters, the form the header needs: two letters with n = 6
// are followed by four blanks.
std::string Fixed(std::string_view text, size_t n)
{
    const int32_t len = LENTEXT(text.data(), static_cast<int32_t>(std::min(text.size(), n)));
    std::string out(n, ' ');
    std::memcpy(out.data(), text.data(), static_cast<size_t>(len));
    return out;
}

// Writes the slot's directory into records 1 and 2, past the buffer. The byte positions are the
// file format and must match ReadHeader: two counts, the two times of seven numbers each from 4
// and 18, the stamp from 32, nextFree at 42, name starts from 160 and the comment from 256.
int32_t WriteHeader(SSlot& s)
{
    uint8_t rec[kRecBytes];
    for (int32_t k = 0; k < kRecBytes / 2; ++k)
        Put16(rec + 2 * k, 11);
    Put16(rec + 0, s.nMat);
    Put16(rec + 2, s.nNames);
    std::array<int32_t, 7> mod = s.modified;
    // The time of change is renewed only when something was changed, so rewriting an untouched
    // header keeps the old time.
    if (s.headerChanged || s.dataChanged)
        EngineClock().Now(mod.data());
    for (size_t k = 0; k < 7; ++k) {
        Put16(rec + 4 + 2 * k, s.created[k]);
        Put16(rec + 18 + 2 * k, mod[k]);
    }
    std::memcpy(rec + 32, s.stamp.data(), 10);
    Put32(rec + 42, static_cast<uint32_t>(s.nextFree));
    Put16(rec + 46, s.flag);
    Put16(rec + 48, s.typeCode);
    for (int32_t i = 1; i <= s.nNames; ++i)
        Put32(rec + 156 + 4 * i, static_cast<uint32_t>(s.nameStart[static_cast<size_t>(i)]));
    std::memcpy(rec + 256, s.comment.data(), 256);
    const int32_t one = 1, two = 2;
    int32_t st = filewriterec(&s.handle, &one, rec);
    if (st != 0)
        return st;
    std::memset(rec, 0, sizeof rec);
    for (int32_t m = 1; m <= s.nMat; ++m) {
        const SRecMatrix& d = s.mat[static_cast<size_t>(m)];
        // Each matrix takes 44 bytes of record 2, so matrix 2 begins at byte 44; bytes without a
        // field stay 0.
        uint8_t* p = rec + 44 * (m - 1);
        std::memcpy(p, d.name.data(), 6);
        Put16(p + 14, d.rows);
        Put16(p + 16, d.cols);
        Put16(p + 18, d.a1);
        Put16(p + 20, d.a2);
        Put16(p + 22, d.kind);
        Put16(p + 30, d.rowNames);
        Put16(p + 32, d.colNames);
        Put16(p + 34, static_cast<unsigned char>(d.order));
        Put16(p + 36, d.a3);
        Put16(p + 38, d.a4);
        Put32(p + 40, static_cast<uint32_t>(d.start));
    }
    st = filewriterec(&s.handle, &two, rec);
    if (st != 0)
        return st;
    // dataChanged stays set, so a header written again later gets a new time as well.
    s.headerChanged = false;
    return 0;
}

// Returns 0 for an unknown code. A code of 0 matches the empty entries 4 and 5 in the loop, and
// the last line turns that into 0 too.
int32_t TypeNumber(int32_t code)
{
    int32_t type = 0;
    for (int32_t t = 1; t <= 7; ++t)
        if (kTypeCodes[t] == code)
            type = t;
    return (type == 4 || type == 5) ? 0 : type;
}

/// Reads and checks records 1 and 2 into a new slot state; -1 when they cannot be read, -4 when
/// they do not describe a sound file.
int32_t ReadHeader(SSlot& s)
{
    uint8_t rec[kRecBytes];
    const int32_t one = 1, two = 2;
    if (filereadrec(&s.handle, &one, rec) != 0)
        return -1;
    // Everything is read into a separate slot and copied only when all checks have passed, so a
    // failure leaves the caller's slot unchanged.
    SSlot n;
    n.handle = s.handle;
    n.nMat = Get16(rec);
    n.nNames = Get16(rec + 2);
    n.comment.assign(reinterpret_cast<const char*>(rec + 256), 256);
    n.stamp.assign(reinterpret_cast<const char*>(rec + 32), 10);
    // Passing through a signed number makes a damaged value above 2^31 - 1 negative, and the test
    // against 257 then refuses it.
    n.nextFree = static_cast<int32_t>(Get32(rec + 42));
    n.flag = Get16(rec + 46);
    n.typeCode = Get16(rec + 48);
    if (n.nMat < 0 || n.nMat > kMaxRecMatrices || n.nNames < 0 || n.nNames > kMaxRecNameArrays ||
        (n.stamp != kStampNew && n.stamp != kStampOld) || TypeNumber(n.typeCode) == 0 || n.nextFree < 257)
        return -4;
    for (size_t k = 0; k < 7; ++k) {
        n.created[k] = Get16(rec + 4 + 2 * k);
        n.modified[k] = Get16(rec + 18 + 2 * k);
    }
    // Name arrays that are not defined keep start -1, which ReadWordAt refuses.
    n.nameStart.fill(-1);
    for (int32_t i = 1; i <= n.nNames; ++i) {
        const int64_t st = static_cast<int32_t>(Get32(rec + 156 + 4 * i));
        if (st < 257 || st > n.nextFree)
            return -4;
        n.nameStart[static_cast<size_t>(i)] = st;
    }
    if (filereadrec(&s.handle, &two, rec) != 0)
        return -1;
    for (int32_t m = 1; m <= n.nMat; ++m) {
        SRecMatrix& d = n.mat[static_cast<size_t>(m)];
        const uint8_t* p = rec + 44 * (m - 1);
        d.name.assign(reinterpret_cast<const char*>(p), 6);
        d.rows = Get16(p + 14);
        d.cols = Get16(p + 16);
        d.a1 = Get16(p + 18);
        d.a2 = Get16(p + 20);
        d.kind = Get16(p + 22);
        d.rowNames = Get16(p + 30);
        d.colNames = Get16(p + 32);
        d.order = VFORDER(static_cast<char>(Get16(p + 34)));
        d.a3 = Get16(p + 36);
        d.a4 = Get16(p + 38);
        d.start = static_cast<int32_t>(Get32(p + 40));
        // The matrix must lie between the header and nextFree. A 10 x 5 matrix at word 257 ends
        // before 307, so nextFree must be at least 307. The product is formed in 64 bits, and
        // references to names must be 0 or an existing array.
        if (d.rows < 0 || d.cols < 0 || d.start < 257 ||
            d.start + static_cast<int64_t>(d.rows) * d.cols > n.nextFree || d.rowNames < 0 ||
            d.rowNames > n.nNames || d.colNames < 0 || d.colNames > n.nNames)
            return -4;
    }
    n.state = Idle;
    n.bufPos = 0;
    n.headerChanged = n.dataChanged = false;
    s = n;
    return 0;
}

} // namespace

// Takes the bits of the number as they are; nothing is rounded, so missing values keep their exact
// pattern.
uint32_t FloatWord(float v)
{
    return std::bit_cast<uint32_t>(v);
}

// Joins the characters low byte first, the order in which Put32 splits them again, so the name
// stands in the file as readable text.
void NameWords(const char name[8], uint32_t& w1, uint32_t& w2)
{
    uint8_t b[8];
    std::memcpy(b, name, 8);
    w1 = Get32(b);
    w2 = Get32(b + 4);
}

// Kind 1 gets units 11 .. 23, the only ones with a slot; kind 2 gets 24 .. 33 and other kinds 34
// .. 50. The lowest free unit is taken, and if there is none the user is told and -2 returned.
int32_t VFALLOCUNIT(int32_t kind)
{
    const int32_t lo = kind == 1 ? 11 : kind == 2 ? 24 : 34;
    const int32_t hi = kind == 1 ? 23 : kind == 2 ? 33 : 50;
    for (int32_t u = lo; u <= hi; ++u)
        if (!g_unitUsed[static_cast<size_t>(u)]) {
            g_unitUsed[static_cast<size_t>(u)] = true;
            return u;
        }
    plat::Hooks().MessageBox("Can't allocate more file numbers", plat::MB_OK, 0);
    return -2;
}

int32_t VFFREEUNIT(int32_t unit)
{
    // Units outside the managed range are accepted without effect; freeing a unit that is not in
    // use gives -14.
    if (unit < 11 || unit > 50)
        return 0;
    if (!g_unitUsed[static_cast<size_t>(unit)])
        return -14;
    g_unitUsed[static_cast<size_t>(unit)] = false;
    return 0;
}

int32_t IFIPOS(int32_t unit)
{
    if (unit <= 10) {
        ReportInternalError("IFIPOS 1");
        return -13;
    }
    if (unit > 23) {
        ReportInternalError("IFIPOS 2");
        return -13;
    }
    return unit - 10;
}

// Mode 0 creates a file, other modes open an existing one. Failures give -2 without a free unit,
// -1 when creating fails, 1 when the file cannot be opened, or the code of ReadHeader; the unit is
// freed again in the later cases.
int32_t VFOPEN(int32_t& unit, std::string_view name, int32_t mode)
{
    const int32_t u = VFALLOCUNIT(1);
    if (u < 0)
        return -2;
    unit = u;
    const int32_t len = LENTEXT(name.data(), static_cast<int32_t>(name.size()));
    const std::string path(name.substr(0, static_cast<size_t>(len)));
    SSlot& s = g_slots[static_cast<size_t>(u - 10)];
    int32_t handle = 0;
    if (mode == 0) {
        if (filecreate(&handle, path.c_str()) != 0) {
            VFFREEUNIT(u);
            return -1;
        }
        // A fresh slot removes what an earlier file on this unit left behind. The header of the
        // new file exists only here until it is flushed or the file is closed.
        s = SSlot();
        s.handle = handle;
        s.stamp = kStampNew;
        EngineClock().Now(s.created.data());
        s.modified = s.created;
        s.nameStart.fill(-1);
        s.headerChanged = true;
        VFSTYPE(u, 1);
        return 0;
    }
    if (fileopen(&handle, path.c_str()) != 0) {
        VFFREEUNIT(u);
        return 1;
    }
    s = SSlot();
    s.handle = handle;
    const int32_t st = ReadHeader(s);
    if (st != 0) {
        // The file was opened before its header proved unusable, so handle, slot and unit are all
        // given back.
        fileclose(&handle);
        s = SSlot();
        VFFREEUNIT(u);
        return st;
    }
    return 0;
}

int32_t IVFCLOSE(int32_t unit)
{
    int32_t status = 0;
    SSlot* s = ClosingSlot(unit, "IVFCLOSE", status);
    if (!s)
        return status;
    // Data go first, and the header is written only if that worked. Closing the file, freeing the
    // unit and clearing the slot happen in any case, and the first error is the one returned.
    int32_t st = FlushBuffer(*s);
    if (st == 0)
        st = WriteHeader(*s);
    const int32_t cl = fileclose(&s->handle);
    VFFREEUNIT(unit);
    *s = SSlot();
    return st != 0 ? st : cl;
}

int32_t VFQCLOSE(int32_t unit)
{
    int32_t status = 0;
    SSlot* s = ClosingSlot(unit, "VFQCLOSE", status);
    if (!s)
        return status;
    // Neither buffered words nor header changes are written.
    fileabandon(&s->handle);
    VFFREEUNIT(unit);
    *s = SSlot();
    return 0;
}

int32_t VFGETCOUNTS(int32_t unit, int32_t& nMatrices, int32_t& nNameArrays)
{
    SSlot* s = Slot(unit);
    if (!s)
        return -13;
    nMatrices = s->nMat;
    nNameArrays = s->nNames;
    return 0;
}

int32_t VFGETCOMMENT(int32_t unit, std::string& comment)
{
    SSlot* s = Slot(unit);
    if (!s)
        return -13;
    comment = s->comment;
    return 0;
}

int32_t VFSETCOMMENT(int32_t unit, std::string_view comment)
{
    SSlot* s = Slot(unit);
    if (!s)
        return -13;
    // Longer texts are cut at 256 characters and shorter ones filled with blanks, since the header
    // has a field of fixed length.
    std::string c(256, ' ');
    std::memcpy(c.data(), comment.data(), std::min<size_t>(comment.size(), 256));
    s->comment = c;
    s->headerChanged = true;
    return 0;
}

int32_t VFADDCOMMENT(int32_t unit, std::string_view text)
{
    SSlot* s = Slot(unit);
    if (!s)
        return -13;
    // Looking at up to 300 characters lets a text that is too long show a length above 255, so it
    // is refused with -7 and not cut.
    const int32_t t = LENTEXT(text.data(), static_cast<int32_t>(std::min<size_t>(text.size(), 300)));
    const int32_t c = LENTEXT(s->comment.data(), 256);
    if (t > 255 - c)
        return -7;
    // One blank is kept between old and new text: with 10 characters in use the new text begins at
    // index 11. An empty comment takes it from index 0.
    const size_t from = c == 0 ? 0 : static_cast<size_t>(c + 1);
    std::string n = s->comment.substr(0, from);
    n.append(text.substr(0, static_cast<size_t>(t)));
    n.resize(256, ' ');
    s->comment = n;
    s->headerChanged = true;
    return 0;
}

int32_t VFSTYPE(int32_t unit, int32_t type)
{
    SSlot* s = Slot(unit);
    if (!s)
        return -13;
    if (type == 4 || type == 5)
        ReportInternalError("VFSTYPE");
    // Numbers outside 1 .. 7 are stored as type 1. Types 4 and 5 are reported and stored as 0, a
    // code ReadHeader does not accept.
    s->typeCode = (type >= 1 && type <= 7) ? kTypeCodes[type] : kTypeCodes[1];
    s->headerChanged = true;
    return 0;
}

int32_t VFGTYPE(int32_t unit, int32_t& type)
{
    SSlot* s = Slot(unit);
    if (!s)
        return -13;
    type = TypeNumber(s->typeCode);
    return 0;
}

int32_t VFSETFLAG(int32_t unit)
{
    SSlot* s = Slot(unit);
    if (!s)
        return -13;
    s->flag = -1;
    s->headerChanged = true;
    return 0;
}

// Everything but 'C' means storage by rows, so blanks or unknown letters in a file are read as
// 'L'.
char VFORDER(char order)
{
    return order == 'C' ? 'C' : 'L';
}

int32_t VFDEFMAT(int32_t unit, int32_t& m, std::string_view name, int32_t rows, int32_t cols, int32_t a1,
                 int32_t a2, int32_t rowNames, int32_t colNames, int32_t a3, int32_t a4, char order)
{
    SSlot* s = Slot(unit);
    if (!s)
        return -13;
    if (s->nMat >= kMaxRecMatrices)
        return -9;
    // The directory holds sizes as signed 16-bit numbers.
    if (rows < 0 || rows > 32767 || cols < 0 || cols > 32767)
        return -15;
    // Only reserves space; the values follow with VFWMAT. A 10 x 5 matrix defined first starts at
    // word 257 and moves nextFree to 307.
    m = ++s->nMat;
    SRecMatrix& d = s->mat[static_cast<size_t>(m)];
    d = SRecMatrix();
    d.start = s->nextFree;
    s->nextFree += static_cast<int64_t>(rows) * cols;
    d.rows = rows;
    d.cols = cols;
    d.a1 = a1;
    d.a2 = a2;
    d.a3 = a3;
    d.a4 = a4;
    d.rowNames = rowNames;
    d.colNames = colNames;
    d.order = VFORDER(order);
    d.name = Fixed(name, 6);
    d.kind = 0;
    s->headerChanged = true;
    return 0;
}

int32_t VFGETMAT(int32_t unit, int32_t m, SRecMatrix& out)
{
    SSlot* s = Slot(unit);
    if (!s)
        return -13;
    // An unknown number gives an empty description and 0, not an error as in VFSETMAT, so callers
    // have to look at the size.
    if (m < 1 || m > s->nMat) {
        out = SRecMatrix();
        return 0;
    }
    out = s->mat[static_cast<size_t>(m)];
    // References to name arrays that do not exist are returned as 0, the value VFRNAME treats as
    // having no names.
    if (out.rowNames > s->nNames)
        out.rowNames = 0;
    if (out.colNames > s->nNames)
        out.colNames = 0;
    return 0;
}

int32_t VFSETMAT(int32_t unit, int32_t m, std::string_view name, int32_t rowNames, int32_t colNames,
                 int32_t a1, int32_t a2, int32_t a3, int32_t a4, char order)
{
    SSlot* s = Slot(unit);
    if (!s)
        return -13;
    if (m < 1 || m > s->nMat)
        return -17;
    SRecMatrix& d = s->mat[static_cast<size_t>(m)];
    d.name = Fixed(name, 6);
    // A negative number keeps the present reference, while 0 removes it.
    if (rowNames >= 0)
        d.rowNames = rowNames;
    if (colNames >= 0)
        d.colNames = colNames;
    d.a1 = a1;
    d.a2 = a2;
    d.a3 = a3;
    d.a4 = a4;
    // Stored values are not moved. IVFRMTRB derives positions from the order, so it has to be set
    // before VFWMAT writes the matrix.
    d.order = VFORDER(order);
    s->headerChanged = true;
    return 0;
}

int32_t VFGETKIND(int32_t unit, int32_t m, int32_t& kind)
{
    SSlot* s = Slot(unit);
    if (!s)
        return -13;
    if (m < 1 || m > s->nMat)
        return -17;
    kind = s->mat[static_cast<size_t>(m)].kind;
    return 0;
}

int32_t VFSETKIND(int32_t unit, int32_t m, int32_t kind)
{
    SSlot* s = Slot(unit);
    if (!s)
        return -13;
    if (m < 1 || m > s->nMat)
        return -17;
    s->mat[static_cast<size_t>(m)].kind = kind;
    s->headerChanged = true;
    return 0;
}

int32_t VFWMAT(int32_t unit, int32_t m, const float* values, int32_t rows, int32_t cols)
{
    SSlot* s = Slot(unit);
    if (!s)
        return -13;
    if (m < 1 || m > s->nMat)
        return -17;
    const SRecMatrix& d = s->mat[static_cast<size_t>(m)];
    if (d.rows != rows || d.cols != cols)
        return -15;
    s->dataChanged = true;
    // Positions once at the matrix start; Append then runs on across record borders. The last
    // record stays in the buffer until a flush, a seek elsewhere or the close.
    int32_t st = SeekWord(*s, d.start);
    if (st != 0)
        return st;
    // The values in memory lie by columns in both cases; only the order in the file changes. A 2 x
    // 3 matrix in order 'L' is written as its first row of three, then the second.
    auto at = [&](int32_t i, int32_t j) {
        return values[static_cast<size_t>(i) + static_cast<size_t>(j) * rows];
    };
    if (d.order == 'L') {
        for (int32_t i = 0; i < rows; ++i)
            for (int32_t j = 0; j < cols; ++j)
                if ((st = Append(*s, FloatWord(at(i, j)))) != 0)
                    return st;
    } else {
        for (int32_t j = 0; j < cols; ++j)
            for (int32_t i = 0; i < rows; ++i)
                if ((st = Append(*s, FloatWord(at(i, j)))) != 0)
                    return st;
    }
    return 0;
}

int32_t IVFRMTRB(int32_t unit, int32_t m, float* block, int32_t blockRows, int32_t blockCols, int32_t r1,
                 int32_t r2, int32_t c1, int32_t c2)
{
    SSlot* s = Slot(unit);
    if (!s)
        return -13;
    // A block larger than the range is reported but still filled at its start; one that is too
    // small gives -10.
    if (r2 - r1 + 1 != blockRows || c2 - c1 + 1 != blockCols) {
        ReportInternalError("IVFRMTRB");
        // Reading more than the block holds would write past it.
        if (r2 - r1 + 1 > blockRows || c2 - c1 + 1 > blockCols)
            return -10;
    }
    if (m < 1 || m > s->nMat)
        return -17;
    const SRecMatrix& d = s->mat[static_cast<size_t>(m)];
    if (d.rows < r2 || d.cols < c2 || r1 < 1 || c1 < 1)
        return -15;
    for (int32_t j = c1; j <= c2; ++j)
        for (int32_t i = r1; i <= r2; ++i) {
            // For a matrix at word 257, element (2, 1) lies at 260 in order 'L' with 3 columns,
            // but at 258 in order 'C'.
            const int64_t p = d.order == 'L' ? d.start + static_cast<int64_t>(i - 1) * d.cols + (j - 1)
                                             : d.start + static_cast<int64_t>(j - 1) * d.rows + (i - 1);
            uint32_t w = 0;
            const int32_t st = ReadWordAt(*s, p, w);
            if (st != 0)
                return st;
            block[static_cast<size_t>(i - r1) +
                  static_cast<size_t>(j - c1) * static_cast<size_t>(blockRows)] = std::bit_cast<float>(w);
        }
    return 0;
}

int32_t VFDEFNAMES(int32_t unit, int32_t& q, int32_t n)
{
    SSlot* s = Slot(unit);
    if (!s)
        return -13;
    if (s->nNames >= kMaxRecNameArrays)
        return -8;
    q = ++s->nNames;
    s->headerChanged = true;
    // A name takes two words, so five names move nextFree by 10. The count itself is not kept:
    // writers and readers must stay within it on their own.
    s->nameStart[static_cast<size_t>(q)] = s->nextFree;
    s->nextFree += 2 * static_cast<int64_t>(n > 0 ? n : 0);
    return 0;
}

namespace {
// Fetches the names one after another and writes each as eight characters, cut or filled with
// blanks. n must not exceed the count given to VFDEFNAMES, as the words behind belong to whatever
// was defined next.
int32_t WriteNames(int32_t unit, int32_t q, int32_t n, const std::function<std::string(int32_t)>& name)
{
    SSlot* s = Slot(unit);
    if (!s)
        return -13;
    s->dataChanged = true;
    if (q < 1 || q > s->nNames)
        return -18;
    int32_t st = SeekWord(*s, s->nameStart[static_cast<size_t>(q)]);
    if (st != 0)
        return st;
    for (int32_t i = 1; i <= n; ++i) {
        const std::string text = name(i);
        char eight[8];
        std::memset(eight, ' ', 8);
        const int32_t len = LENTEXT(text.data(), static_cast<int32_t>(std::min<size_t>(text.size(), 8)));
        std::memcpy(eight, text.data(), static_cast<size_t>(len));
        uint32_t w1 = 0, w2 = 0;
        NameWords(eight, w1, w2);
        if ((st = Append(*s, w1)) != 0 || (st = Append(*s, w2)) != 0)
            return st;
    }
    return 0;
}
} // namespace

int32_t VFWNAMES(int32_t unit, int32_t q, int32_t n, const char* slots)
{
    // The caller's names stand 16 bytes apart, of which the first eight are used.
    return WriteNames(unit, q, n,
                      [slots](int32_t i) { return std::string(slots + 16 * static_cast<size_t>(i - 1), 8); });
}

int32_t VFWNAMESBY(int32_t unit, int32_t q, int32_t n, std::string (*producer)(int32_t i, const void* ctx),
                   const void* ctx)
{
    return WriteNames(unit, q, n, [producer, ctx](int32_t i) { return producer(i, ctx); });
}

int32_t VFRNAME(int32_t unit, int32_t q, int32_t k, std::string& name)
{
    SSlot* s = Slot(unit);
    if (!s)
        return -13;
    // Reference 0 means that the vector has no names and gets its own code; other wrong numbers
    // give -18.
    if (q == 0)
        return -16;
    if (q < 0 || q > s->nNames || k < 1)
        return -18;
    const int64_t start = s->nameStart[static_cast<size_t>(q)];
    uint32_t w1 = 0, w2 = 0;
    // Name k occupies words start + 2k - 2 and start + 2k - 1, so name 3 is found at start + 4 and
    // start + 5. Trailing blanks stay in the result.
    int32_t st = ReadWordAt(*s, start + 2 * static_cast<int64_t>(k) - 2, w1);
    if (st == 0)
        st = ReadWordAt(*s, start + 2 * static_cast<int64_t>(k) - 1, w2);
    if (st != 0)
        return st;
    uint8_t b[8];
    Put32(b, w1);
    Put32(b + 4, w2);
    name.assign(reinterpret_cast<const char*>(b), 8);
    return 0;
}

int32_t VFSEEK(int32_t unit, int32_t record, int32_t word)
{
    SSlot* s = Slot(unit);
    return s ? Seek(*s, record, word) : -13;
}

int32_t VFAPPEND(int32_t unit, uint32_t word)
{
    SSlot* s = Slot(unit);
    return s ? Append(*s, word) : -13;
}

int32_t VFRWORD(int32_t unit, int32_t record, int32_t word, uint32_t& value)
{
    SSlot* s = Slot(unit);
    if (!s)
        return -13;
    // The word must be checked here because ReadWord uses it as an index; the record is checked by
    // ReadRec when it is read.
    if (word < 1 || word > kRecWords)
        return -10;
    return ReadWord(*s, record, word, value);
}

int32_t VFFLUSH(int32_t unit, int32_t mode)
{
    SSlot* s = Slot(unit);
    if (!s)
        return -13;
    // Mode 0 writes the buffer, 1 the header and 2 both, data first, so that a failed data write
    // leaves the old header. Other modes do nothing.
    if (mode == 0 || mode == 2) {
        const int32_t st = FlushBuffer(*s);
        if (st != 0)
            return st;
    }
    if (mode == 1 || mode == 2) {
        const int32_t st = WriteHeader(*s);
        if (st != 0)
            return st;
    }
    return 0;
}

int32_t VFHEADER(int32_t unit, int32_t mode)
{
    SSlot* s = Slot(unit);
    if (!s)
        return -13;
    // Reading the header again replaces the whole slot and drops buffered words, so a flush must
    // come first if they are to be kept.
    return mode == 0 ? ReadHeader(*s) : WriteHeader(*s);
}

int32_t VFREADREC(int32_t unit, uint8_t* buffer, int32_t record)
{
    SSlot* s = Slot(unit);
    if (!s)
        return -13;
    // Reads past the buffer: words not yet flushed are not seen, and the buffer's state is left
    // alone.
    std::array<uint32_t, kRecWords> w;
    const int32_t st = ReadRec(*s, record, w, false);
    if (st == 0)
        WordsToBytes(w, buffer);
    return st;
}

int32_t VFWRITEREC(int32_t unit, const uint8_t* buffer, int32_t record)
{
    SSlot* s = Slot(unit);
    // Writes past the buffer and does not set dataChanged; callers use VFMARKDATA to have the time
    // of change renewed.
    return s ? filewriterec(&s->handle, &record, buffer) : -13;
}

void VFMARKDATA(int32_t unit)
{
    if (SSlot* s = Slot(unit))
        s->dataChanged = true;
}

int64_t VFNEXTFREE(int32_t unit)
{
    // Checked here and not through Slot, so asking about a closed or foreign unit gives 0 without
    // an error report.
    if (unit < 11 || unit > 23 || !g_unitUsed[static_cast<size_t>(unit)])
        return 0;
    return g_slots[static_cast<size_t>(unit - 10)].nextFree;
}

const char* VFErrorText(int32_t code)
{
    static const char* const texts[] = {"Read after end of file",
                                        "No more free file numbers",
                                        "File not found",
                                        "Error in file head, not an Veltrane file",
                                        "Disk full",
                                        "File occupied by another unit",
                                        "Info buffer full",
                                        "File full (22 name ID)",
                                        "File full (11 matrices)",
                                        "Indexing out of bounds",
                                        "Block read error",
                                        "Block write error",
                                        "Illegal unit number",
                                        "Unit not connected",
                                        "Dimension error",
                                        "Current vector doesn't have a name",
                                        "Addressing undefined matrix",
                                        "Addressing undefined name arrays",
                                        "Too many files open, check CONFIG.SYS",
                                        "File table overflow",
                                        "Not enough core: Reduce value of VELTMEM and ReBoot",
                                        "Out of memory: Reduce value of VELTMEM and ReBoot",
                                        "Not access"};
    // Code -1 is the first text and -23 the last, so -13 picks index 12, the illegal unit number.
    // Other codes, such as 0 or the 1 of VFOPEN, give an empty text.
    return (code <= -1 && code >= -23) ? texts[-code - 1] : "";
}
