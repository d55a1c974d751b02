/*
 * Keeps a tree of named directories with typed fields, and moves it to and from fixed-size records
 * through a save/load queue. Path calls check the text, walk the tree one name at a time to a
 * handle and then run the handle form, which passes the work to the directory entry. An entry
 * finds a field by name and the field converts between a typed value and its byte block. On
 * saving, a record is filled and its lists and value blocks are pushed to the queue; loading takes
 * the same route backwards, so offsets in the paired MakeChunk and UseChunk methods must match.
 */
#include "store/Directory.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "platform/Text.h"
#include "store/SAQueue.h"

#include <utility>
#include <vector>

namespace {

// Room for a name in a record, in UTF-16 units of two bytes: 40 units take bytes 0 to 79, which is
// why the next member of both named records starts at offset 80. Changing it would shift the
// stored layout.
constexpr size_t kNameUnits = 40;

// Directory and field lookups both go through this one comparison, so the two kinds of name follow
// the same case rule.
bool NamesEqual(std::string_view a, std::string_view b)
{
    return plat::EqualsNoCase(a, b);
}

bool IsValidUtf8(std::string_view s)
{
    for (size_t i = 0; i < s.size();) {
        size_t start = i;
        char32_t c = plat::DecodeUtf8(s, i);
        // A replacement character from the decoder normally means malformed input, but the text
        // may hold a genuine U+FFFD. Comparing the consumed bytes with EF BF BD, its proper
        // encoding, tells the two apart.
        if (c == plat::kReplacementChar && s.substr(start, i - start) != "\xEF\xBF\xBD")
            return false;
    }
    return true;
}

// Checks a field name; false after a continued report.
bool CheckFieldName(std::string_view field)
{
    // The limit counts UTF-16 units, not UTF-8 bytes, because the record stores the name in units.
    // At most 39 pass, which leaves one of the 40 for a terminator.
    return VCHECK(rec::Utf16Length(field) < size_t(MAXSTR_BIGNAME), "CDirectory::CheckFieldName-1");
}

// Checks a path and strips a trailing separator; false after a continued report.
bool CheckPath(std::string_view path, std::string& out)
{
    // Measured before the separator is stripped, so a trailing "\" counts towards the 255 units
    // allowed.
    if (!VCHECK(rec::Utf16Length(path) < size_t(MAXSTR_DIRECTORYPATH), "CDirectory::CheckPath-1"))
        return false;
    if (!VCHECK(!path.empty() && path.front() != '\\', "CDirectory::CheckPath-2"))
        return false;
    // From here `out` is written even if the last check fails; callers drop it when the answer is
    // false. The emptiness check above is what permits the call to back().
    out.assign(path);
    if (out.back() == '\\')
        out.pop_back();
    // A doubled separator would yield an empty component, which must not become a directory name.
    return VCHECK(!out.empty() && out.find("\\\\") == std::string::npos, "CDirectory::CheckPath-3");
}

// Linear search that returns the first match. The pointer is borrowed: the list keeps ownership,
// and it dangles once the entry is erased.
CDirEntry* FindIn(const CDirEntryList& list, std::string_view name)
{
    for (const auto& e : list)
        if (NamesEqual(e->GetName(), name))
            return e.get();
    return nullptr;
}

// Walks a checked path from `list`; a null handle when a component is missing.
CDirHandle Walk(CDirEntryList& list, std::string path);

void CopyList(CDirEntryList& dst, const CDirEntryList& src)
{
    // The deep copy is completed in a local list first, so a failed allocation leaves `dst` as it
    // was.
    CDirEntryList copy;
    for (const auto& e : src)
        copy.push_back(std::make_unique<CDirEntry>(*e));
    dst = std::move(copy);
}

} // namespace

// Called in a loop until `path` is empty. "A\B\C" gives first "A" and leaves "B\C"; the next call
// gives "B" and leaves "C"; the last gives "C" and leaves nothing.
void ParseDirPath(std::string& path, std::string& first)
{
    size_t pos = path.find('\\');
    if (pos == std::string::npos) {
        first = std::move(path);
        // A moved-from string has an unspecified value, and the callers' loops end only on an
        // empty path, so it is cleared explicitly.
        path.clear();
    } else {
        first = path.substr(0, pos);
        path = path.substr(pos + 1);
    }
}

// --- CDirEntryField --------------------------------------------------------------------------

bool CDirEntryField::SetStr(std::string_view s)
{
    // A kind mismatch is an ordinary false without a report, and the old value stays. The other
    // setters do the same.
    if (m_nKind != DFT_STRING)
        return false;
    // The text ends at its first zero character, because GetStr stops there when reading back.
    // Without one, find returns npos and min picks the full size.
    std::string_view text = s.substr(0, std::min(s.size(), s.find('\0')));
    size_t n = text.size();
    // Rounds n + 5 down to a multiple of 4, so at least two zero bytes follow the text. For
    // example, n = 0 gives 4, n = 2 gives 4, n = 3 gives 8 and n = 4 gives 8. The result is never
    // empty, so even an empty text gets a value record when saved.
    std::vector<uint8_t> block(n + 5 - ((n + 5) % 4), 0);
    std::memcpy(block.data(), text.data(), n);
    m_data = std::move(block);
    return true;
}

bool CDirEntryField::SetInt(int32_t n)
{
    if (m_nKind != DFT_INT)
        return false;
    m_data.assign(4, 0);
    rec::PutI32(m_data.data(), 0, n);
    return true;
}

bool CDirEntryField::SetBool(bool b)
{
    if (m_nKind != DFT_BOOL)
        return false;
    m_data.assign(4, 0);
    rec::PutI32(m_data.data(), 0, b ? 1 : 0);
    return true;
}

// Stores the number unchanged where SetBool stores only 0 or 1. After SetBoolValue(7), GetBool
// answers true and GetBoolValue gives 7; a later SetBool(true) reduces the stored number to 1.
bool CDirEntryField::SetBoolValue(int32_t n)
{
    if (m_nKind != DFT_BOOL)
        return false;
    m_data.assign(4, 0);
    rec::PutI32(m_data.data(), 0, n);
    return true;
}

bool CDirEntryField::GetBoolValue(int32_t& n) const
{
    if (m_nKind != DFT_BOOL || m_data.size() < 4)
        return false;
    n = rec::GetI32(m_data.data(), 0);
    return true;
}

bool CDirEntryField::SetFloat(float f)
{
    if (m_nKind != DFT_FLOAT)
        return false;
    m_data.assign(4, 0);
    rec::PutF32(m_data.data(), 0, f);
    return true;
}

// Bad arguments are reported through the checks before the kind is looked at, so they are reported
// even for a field of another kind. The stored block changes only after all three tests pass.
bool CDirEntryField::SetBytes(const uint8_t* pBuf, int32_t nSize)
{
    if (!VCHECK(pBuf != nullptr, "CDirEntryField::SetBytes-1"))
        return false;
    if (!VCHECK(nSize > 0 && nSize % 4 == 0, "CDirEntryField::SetBytes-2"))
        return false;
    if (m_nKind != DFT_BYTES)
        return false;
    m_data.assign(pBuf, pBuf + nSize);
    return true;
}

bool CDirEntryField::SetBytes(std::vector<uint8_t>&& buf)
{
    if (!VCHECK(!buf.empty() && buf.size() % 4 == 0 && buf.size() <= size_t(INT32_MAX),
                "CDirEntryField::SetBytes-2"))
        return false;
    if (m_nKind != DFT_BYTES)
        return false;
    // The move comes after the last test, which is what lets a caller keep its buffer when the
    // answer is false.
    m_data = std::move(buf);
    return true;
}

bool CDirEntryField::GetStr(std::string& s) const
{
    if (m_nKind != DFT_STRING)
        return false;
    const char* p = reinterpret_cast<const char*>(m_data.data());
    // The search for the terminator is bounded by the block size, since a block loaded from a file
    // need not contain a zero. An empty block yields an empty text.
    std::string_view raw(p, strnlen(p, m_data.size()));
    // Texts written by older versions are single-byte Windows-1252, which is almost never valid
    // UTF-8; everything written now is UTF-8.
    s = IsValidUtf8(raw) ? std::string(raw) : plat::Cp1252ToUtf8(raw);
    return true;
}

bool CDirEntryField::GetInt(int32_t& n) const
{
    // A field loaded without a value has an empty block, so the size test must come before the
    // four bytes are read. The output stays untouched on false.
    if (m_nKind != DFT_INT || m_data.size() < 4)
        return false;
    n = rec::GetI32(m_data.data(), 0);
    return true;
}

bool CDirEntryField::GetBool(bool& b) const
{
    if (m_nKind != DFT_BOOL || m_data.size() < 4)
        return false;
    b = rec::GetI32(m_data.data(), 0) != 0;
    return true;
}

bool CDirEntryField::GetFloat(float& f) const
{
    if (m_nKind != DFT_FLOAT || m_data.size() < 4)
        return false;
    f = rec::GetF32(m_data.data(), 0);
    return true;
}

bool CDirEntryField::GetBytes(std::vector<uint8_t>& out) const
{
    if (m_nKind != DFT_BYTES)
        return false;
    // Copies the whole block, and an empty one still counts as success.
    out = m_data;
    return true;
}

// Counts 16 bytes plus the data for a separate value record, and the field's own 104 bytes only on
// request, since a list may already have counted them. A text "abc" has an 8-byte block, so the
// result is 24 without the own record and 128 with it.
int64_t CDirEntryField::GetChunkSize(bool bOwnRecord) const
{
    int32_t n = bOwnRecord ? STRUCT_SIZE : 0;
    if (!m_data.empty())
        n += 16 + GetSize();
    return n;
}

// Fills the caller's record when one is given, otherwise allocates one and hands it back through
// `AppChunk`. Name, kind and size go into the record itself; the value goes to the queue as a
// record of its own, linked by the key in the head at 88.
void CDirEntryField::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(AppChunk != nullptr, "CDirEntryField::MakeChunk-1"))
        return;
    if (!VCHECK(ApSAQueue != nullptr, "CDirEntryField::MakeChunk-2"))
        return;
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    uint8_t* p = *AppChunk;
    rec::PutText(p, kNameUnits, m_sName);
    rec::PutI32(p, 80, m_nKind);
    rec::PutI32(p, 84, GetSize());
    // Without a value no key is drawn and nothing is queued. The head at 88 is then not written
    // here and stays as the record had it, which is zero for a freshly allocated one.
    if (!m_data.empty()) {
        rec::SRecordHead h{SID_BYTES, ApSAQueue->NextKey(), GetSize(), 1};
        rec::PutHead(p, 88, h);
        // The item receives the address of m_data, not the bytes, so the field should neither be
        // changed nor destroyed while the save is under way.
        ApSAQueue->Push(std::make_unique<CSAMemBufQItem<uint8_t>>(h, &m_data));
    }
}

// Takes name and kind from the record and queues the reading of the value, with m_data as its
// destination. The getters are meaningful only once the queue has processed that item.
void CDirEntryField::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(ApChunk != nullptr, "CDirEntryField::UseChunk-1"))
        return;
    if (!VCHECK(ApSAQueue != nullptr, "CDirEntryField::UseChunk-2"))
        return;
    // Loading is meant for a fresh field; one that already holds a value is reported and left
    // unchanged.
    if (!VCHECK_EXPR(m_data.empty(), "m_pData == NULL", "CDirEntryField::UseChunk-3"))
        return;
    m_sName = rec::GetText(ApChunk, kNameUnits);
    m_nKind = rec::GetI32(ApChunk, 80);
    rec::SRecordHead h = rec::GetHead(ApChunk, 88);
    if (!h.IsEmpty()) {
        // The value record must be the bytes that the size field announces.
        if (h.nStructID != SID_BYTES || h.nStructSize != 1 || h.nNumEntries != rec::GetI32(ApChunk, 84))
            store_detail::ThrowDamaged();
        ApSAQueue->Push(std::make_unique<CSAMemBufQItem<uint8_t>>(h, &m_data));
    }
}

// --- CDirEntry -------------------------------------------------------------------------------

/// The sub-directories of one directory. The queue reads a tree level by level, so when this item
/// is read its owner already knows its own depth; nesting deeper than any path can make is refused.
class CDirSubEntriesQItem : public CSAObListQItem<CDirEntryList> {
public:
    // Hands the base class the owner's own list to fill, and keeps the owner for its nesting
    // level. The owner must outlive the queued item.
    CDirSubEntriesQItem(const rec::SRecordHead& head, CDirEntry* pOwner)
        : CSAObListQItem(head, &pOwner->m_subs), m_pOwner(pOwner)
    {}

    void LoadData(CKestFile& file, int64_t nOffset, CSAQueue& queue) override
    {
        const int32_t nDepth = m_pOwner->m_nLoadDepth + 1;
        // Top-level directories have level 0, so levels 0 to 127 are accepted. That matches the
        // longest path: 128 one-letter names and 127 separators make 255 characters. An owner at
        // level 127 may not have children. Testing before the base call stops a too-deep list
        // before it is read.
        if (nDepth >= MAX_DIRECTORY_DEPTH)
            store_detail::ThrowDamaged();
        CSAObListQItem::LoadData(file, nOffset, queue);
        // Runs after the base call because the children exist only then. Their own items read this
        // level when their turn comes, so leaving it out would restart the count at 0 and defeat
        // the limit.
        for (auto& e : m_pOwner->m_subs)
            e->m_nLoadDepth = nDepth;
    }

private:
    CDirEntry* m_pOwner;
};

CDirEntry::CDirEntry(const CDirEntry& src) : CChunkable(src)
{
    *this = src;
}

// The source is copied completely before any member here is replaced. This gives the old contents
// back if an allocation fails, and it lets a directory be assigned from one of its own
// descendants, which is destroyed only in the last step.
CDirEntry& CDirEntry::operator=(const CDirEntry& src)
{
    if (this == &src)
        return *this;
    // Level by level into a new tree, which then replaces this one's contents.
    auto copyOwn = [](CDirEntry& dst, const CDirEntry& from) {
        dst.m_sName = from.m_sName;
        for (const auto& f : from.m_fields)
            dst.m_fields.push_back(std::make_unique<CDirEntryField>(*f));
    };
    CDirEntry copy;
    copyOwn(copy, src);
    // Pairs a source directory with its copy whose children are still to be made. The raw pointers
    // stay good because entries live on the heap and do not move when their owning pointers do.
    std::vector<std::pair<const CDirEntry*, CDirEntry*>> work{{&src, &copy}};
    while (!work.empty()) {
        auto [from, to] = work.back();
        work.pop_back();
        for (const auto& child : from->m_subs) {
            // Starts from an empty entry on purpose: copy-constructing from `*child` would come
            // back into this operator and recurse once per level.
            auto c = std::make_unique<CDirEntry>();
            copyOwn(*c, *child);
            // The pointer must be taken before `c` is moved into the list on the next line.
            work.emplace_back(child.get(), c.get());
            to->m_subs.push_back(std::move(c));
        }
    }
    m_sName = std::move(copy.m_sName);
    m_fields = std::move(copy.m_fields);
    m_subs = std::move(copy.m_subs);
    return *this;
}

CDirEntry::~CDirEntry()
{
    // Each directory is freed after its sub-directories were moved to the pending list.
    CDirEntryList pending = std::move(m_subs);
    while (!pending.empty()) {
        std::unique_ptr<CDirEntry> e = std::move(pending.front());
        pending.pop_front();
        // After the splice `e` has no children, so its destructor at the end of this pass finds
        // nothing to descend into. Splicing moves list nodes without allocating.
        pending.splice(pending.end(), e->m_subs);
    }
}

CDirEntryField* CDirEntry::FindField(std::string_view field) const
{
    for (const auto& f : m_fields)
        if (NamesEqual(f->GetName(), field))
            return f.get();
    return nullptr;
}

// Shared by the typed setters. An existing field keeps its kind: setting an integer on a text
// field answers false and leaves the text, so changing the kind takes a DeleteField first. A
// missing field is created with the kind given.
template <class Setter>
bool CDirEntry::SetItem(std::string_view field, int32_t nKind, Setter set)
{
    if (!CheckFieldName(field))
        return false;
    if (CDirEntryField* f = FindField(field))
        return set(*f);
    auto f = std::make_unique<CDirEntryField>(std::string(field), nKind);
    f->Initialize();
    // The value is set before the field joins the list, so a refused value leaves no empty field
    // behind.
    if (!set(*f))
        return false;
    m_fields.push_back(std::move(f));
    return true;
}

bool CDirEntry::SetItemStr(std::string_view field, std::string_view value)
{
    return SetItem(field, DFT_STRING, [&](CDirEntryField& f) { return f.SetStr(value); });
}

bool CDirEntry::SetItemInt(std::string_view field, int32_t value)
{
    return SetItem(field, DFT_INT, [&](CDirEntryField& f) { return f.SetInt(value); });
}

bool CDirEntry::SetItemBool(std::string_view field, bool value)
{
    return SetItem(field, DFT_BOOL, [&](CDirEntryField& f) { return f.SetBool(value); });
}

bool CDirEntry::SetItemFloat(std::string_view field, float value)
{
    return SetItem(field, DFT_FLOAT, [&](CDirEntryField& f) { return f.SetFloat(value); });
}

bool CDirEntry::SetItemBytes(std::string_view field, const uint8_t* pBuf, int32_t nSize)
{
    return SetItem(field, DFT_BYTES, [&](CDirEntryField& f) { return f.SetBytes(pBuf, nSize); });
}

bool CDirEntry::SetItemBytes(std::string_view field, std::vector<uint8_t>&& buf)
{
    // The cast only passes the reference on; the block is taken by the field's SetBytes after its
    // checks have passed.
    return SetItem(field, DFT_BYTES, [&](CDirEntryField& f) { return f.SetBytes(std::move(buf)); });
}

bool CDirEntry::GetItemStr(std::string_view field, std::string& value) const
{
    // An over-long name is reported and then treated like a missing field. The typed getters below
    // share this pattern.
    const CDirEntryField* f = CheckFieldName(field) ? FindField(field) : nullptr;
    return f && f->GetStr(value);
}

bool CDirEntry::GetItemInt(std::string_view field, int32_t& value) const
{
    const CDirEntryField* f = CheckFieldName(field) ? FindField(field) : nullptr;
    return f && f->GetInt(value);
}

bool CDirEntry::GetItemBool(std::string_view field, bool& value) const
{
    const CDirEntryField* f = CheckFieldName(field) ? FindField(field) : nullptr;
    return f && f->GetBool(value);
}

bool CDirEntry::GetItemFloat(std::string_view field, float& value) const
{
    const CDirEntryField* f = CheckFieldName(field) ? FindField(field) : nullptr;
    return f && f->GetFloat(value);
}

bool CDirEntry::GetItemBytes(std::string_view field, std::vector<uint8_t>& out) const
{
    const CDirEntryField* f = CheckFieldName(field) ? FindField(field) : nullptr;
    return f && f->GetBytes(out);
}

// Lends the field's internal bytes without copying. The kind is tested here because GetData itself
// does not look at it; both outputs stay untouched on false.
bool CDirEntry::GetItemBytesEx(std::string_view field, const uint8_t*& pBuf, int32_t& nSize) const
{
    const CDirEntryField* f = CheckFieldName(field) ? FindField(field) : nullptr;
    if (!f || f->GetKind() != DFT_BYTES)
        return false;
    pBuf = f->GetData().data();
    nSize = f->GetSize();
    return true;
}

bool CDirEntry::FieldExists(std::string_view field) const
{
    return CheckFieldName(field) && FindField(field) != nullptr;
}

bool CDirEntry::DeleteField(std::string_view field)
{
    if (!CheckFieldName(field))
        return false;
    for (auto it = m_fields.begin(); it != m_fields.end(); ++it)
        if (NamesEqual((*it)->GetName(), field)) {
            // Erasing invalidates the iterator, so the loop has to end here. Later fields move
            // down by one index.
            m_fields.erase(it);
            return true;
        }
    return false;
}

bool CDirEntry::GetFieldName(int32_t nIndex, std::string& name) const
{
    if (!VCHECK(nIndex >= 0 && nIndex < GetNumFields(), "CDirEntry::GetFieldName-1"))
        return false;
    // A list has no direct indexing, so this steps from the head; reading all names by index costs
    // quadratic time.
    auto it = m_fields.begin();
    std::advance(it, nIndex);
    name = (*it)->GetName();
    return true;
}

bool CDirEntry::GetFieldSize(std::string_view field, int32_t& nSize) const
{
    const CDirEntryField* f = CheckFieldName(field) ? FindField(field) : nullptr;
    if (!f)
        return false;
    // This is the size of the block, whatever the kind. For a text it includes terminator and
    // padding: "abc" reports 8.
    nSize = f->GetSize();
    return true;
}

// The path is relative to this directory, with the same rules as a path from the top of the tree.
CDirHandle CDirEntry::GetSubEntryHandle(std::string_view path)
{
    std::string p;
    if (!CheckPath(path, p))
        return {};
    return Walk(m_subs, std::move(p));
}

// Adds up the whole subtree with an explicit work list. A parent counts its children's 112-byte
// records, so a child popped later adds only what hangs below it. Two childless sub-directories,
// for example, add 16 + 2 * 112 = 240 bytes, plus their field lists.
int64_t CDirEntry::GetChunkSize(bool bOwnRecord) const
{
    int64_t n = bOwnRecord ? STRUCT_SIZE : 0;
    std::vector<const CDirEntry*> work{this};
    while (!work.empty()) {
        const CDirEntry* e = work.back();
        work.pop_back();
        n += GetListChunkSize(e->m_fields);
        if (!e->m_subs.empty())
            n += 16 + int64_t{STRUCT_SIZE} * static_cast<int64_t>(e->m_subs.size());
        for (const auto& c : e->m_subs)
            work.push_back(c.get());
    }
    return n;
}

// Writes only this directory's 112 bytes: name at 0, field-list head at 80, sub-directory head at
// 96. Both lists are handed on with the queue instead of being written by recursion here.
void CDirEntry::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(AppChunk != nullptr, "CDirEntry::MakeChunk-1"))
        return;
    if (!VCHECK(ApSAQueue != nullptr, "CDirEntry::MakeChunk-2"))
        return;
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    uint8_t* p = *AppChunk;
    rec::PutText(p, kNameUnits, m_sName);
    SaveListHead(*ApSAQueue, p, 80, SID_DIRENTRYFIELD, m_fields, CDirEntryField::STRUCT_SIZE);
    SaveListHead(*ApSAQueue, p, 96, SID_DIRENTRY, m_subs, STRUCT_SIZE);
}

void CDirEntry::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(ApChunk != nullptr, "CDirEntry::UseChunk-1"))
        return;
    if (!VCHECK(ApSAQueue != nullptr, "CDirEntry::UseChunk-2"))
        return;
    m_sName = rec::GetText(ApChunk, kNameUnits);
    LoadListHead(*ApSAQueue, ApChunk, 80, m_fields);
    // Sub-directories get their own queue item instead of LoadListHead because their nesting level
    // has to be checked. Entries loaded by CDirectory::UseChunk come through LoadListHead and keep
    // the default level 0.
    const rec::SRecordHead subs = rec::GetHead(ApChunk, 96);
    if (!subs.IsEmpty())
        ApSAQueue->Push(std::make_unique<CDirSubEntriesQItem>(subs, this));
}

namespace {

CDirHandle Walk(CDirEntryList& list, std::string path)
{
    CDirEntryList* pList = &list;
    CDirEntry* pEntry = nullptr;
    while (!path.empty()) {
        std::string first;
        ParseDirPath(path, first);
        pEntry = FindIn(*pList, first);
        if (!pEntry)
            return {};
        // The list advances only when another component follows, so the handle ends up with the
        // list that holds the entry and not the entry's children. For "A\B" that is the list
        // inside A, which DeleteDirectory later searches.
        if (!path.empty())
            pList = &pEntry->GetSubEntries();
    }
    return pEntry ? CDirHandle(pList, pEntry) : CDirHandle();
}

} // namespace

// --- CDirectory ------------------------------------------------------------------------------

CDirectory::CDirectory(const CDirectory& src) : CChunkable(src)
{
    CopyList(m_entries, src.m_entries);
}

CDirectory& CDirectory::operator=(const CDirectory& src)
{
    // Assignment replaces all entries, so handles into the previous contents no longer refer to
    // anything.
    if (this != &src)
        CopyList(m_entries, src.m_entries);
    return *this;
}

int64_t CDirectory::GetChunkSize(bool bOwnRecord) const
{
    return (bOwnRecord ? STRUCT_SIZE : 0) + GetListChunkSize(m_entries);
}

void CDirectory::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(AppChunk != nullptr, "CDirectory::MakeChunk-1"))
        return;
    if (!VCHECK(ApSAQueue != nullptr, "CDirectory::MakeChunk-2"))
        return;
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    // The tree's record is just one 16-byte list head at offset 0, which lets an owner embed it at
    // a place in its own record.
    SaveListHead(*ApSAQueue, *AppChunk, 0, SID_DIRENTRY, m_entries, CDirEntry::STRUCT_SIZE);
}

void CDirectory::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(ApChunk != nullptr, "CDirectory::UseChunk-1"))
        return;
    if (!VCHECK(ApSAQueue != nullptr, "CDirectory::UseChunk-2"))
        return;
    LoadListHead(*ApSAQueue, ApChunk, 0, m_entries);
}

void CDirectory::RemoveAll()
{
    m_entries.clear();
}

// Creates the missing levels along the path and reuses those that exist, with their fields and
// spelling unchanged. Creating "A\B" when A exists adds only B, and an existing full path still
// answers true. A path that fails the checks creates nothing.
bool CDirectory::CreateDirectory(std::string_view path)
{
    std::string p;
    if (!CheckPath(path, p))
        return false;
    CDirEntryList* pList = &m_entries;
    while (!p.empty()) {
        std::string first;
        ParseDirPath(p, first);
        CDirEntry* e = FindIn(*pList, first);
        if (!e) {
            auto fresh = std::make_unique<CDirEntry>(first);
            fresh->Initialize();
            // Taken before the move empties `fresh`; the entry stays at this address inside the
            // list.
            e = fresh.get();
            pList->push_back(std::move(fresh));
        }
        pList = &e->GetSubEntries();
    }
    return true;
}

CDirHandle CDirectory::GetDirectoryHandle(std::string_view path) const
{
    std::string p;
    if (!CheckPath(path, p))
        return {};
    // The handle carries non-const pointers, so even a const tree gives out access that can modify
    // it. The same lookup therefore serves reading and writing.
    return Walk(const_cast<CDirEntryList&>(m_entries), std::move(p));
}

bool CDirectory::DirectoryExists(std::string_view path) const
{
    return !GetDirectoryHandle(path).IsNull();
}

// Finds the entry by address and not by name, then erases it along with everything below it. A
// handle whose list does not contain its entry is reported.
bool CDirectory::DeleteDirectory(CDirHandle hdir)
{
    if (!VCHECK(!hdir.IsNull(), "CDirectory::DeleteDirectory-1"))
        return false;
    for (auto it = hdir.m_pList->begin(); it != hdir.m_pList->end(); ++it)
        if (it->get() == hdir.m_pEntry) {
            hdir.m_pList->erase(it);
            return true;
        }
    return VCHECK(false, "CDirectory::DeleteDirectory-2");
}

bool CDirectory::DeleteDirectory(std::string_view path)
{
    CDirHandle h = GetDirectoryHandle(path);
    return !h.IsNull() && DeleteDirectory(h);
}

// Removes fields and sub-directories but keeps the directory itself, so this handle stays usable
// while handles to anything below it do not.
bool CDirectory::EmptyDirectory(CDirHandle hdir)
{
    if (!VCHECK(!hdir.IsNull(), "CDirectory::EmptyDirectory-1"))
        return false;
    hdir.m_pEntry->GetFields().clear();
    hdir.m_pEntry->GetSubEntries().clear();
    return true;
}

bool CDirectory::EmptyDirectory(std::string_view path)
{
    CDirHandle h = GetDirectoryHandle(path);
    return !h.IsNull() && EmptyDirectory(h);
}

// Handle forms: a null handle is a caller's error.
#define VELT_HANDLE_ENTRY(tag, neutral)                                                                      \
    if (!VCHECK(!hdir.IsNull() && hdir.GetEntry() != nullptr, tag))                                          \
        return neutral;                                                                                      \
    CDirEntry& e = *hdir.GetEntry();

bool CDirectory::FieldExists(CDirHandle hdir, std::string_view field) const
{
    // The macro either returns from the method or leaves a reference `e` to the entry for the next
    // statement, so it has to stay at method scope, not in a block of its own.
    VELT_HANDLE_ENTRY("CDirectory::FieldExists-1", false)
    return e.FieldExists(field);
}

bool CDirectory::DeleteField(CDirHandle hdir, std::string_view field)
{
    VELT_HANDLE_ENTRY("CDirectory::DeleteField-1", false)
    return e.DeleteField(field);
}

int32_t CDirectory::GetNumFields(CDirHandle hdir) const
{
    VELT_HANDLE_ENTRY("CDirectory::GetNumFields-1", 0)
    return e.GetNumFields();
}

bool CDirectory::GetFieldName(CDirHandle hdir, int32_t nIndex, std::string& name) const
{
    VELT_HANDLE_ENTRY("CDirectory::GetFieldName-1", false)
    return e.GetFieldName(nIndex, name);
}

bool CDirectory::GetFieldSize(CDirHandle hdir, std::string_view field, int32_t& nSize) const
{
    VELT_HANDLE_ENTRY("CDirectory::GetFieldSize-1", false)
    return e.GetFieldSize(field, nSize);
}

bool CDirectory::SetDirItemStr(CDirHandle hdir, std::string_view field, std::string_view value)
{
    VELT_HANDLE_ENTRY("CDirectory::SetDirItemStr-1", false)
    return e.SetItemStr(field, value);
}

bool CDirectory::SetDirItemInt(CDirHandle hdir, std::string_view field, int32_t value)
{
    VELT_HANDLE_ENTRY("CDirectory::SetDirItemInt-1", false)
    return e.SetItemInt(field, value);
}

bool CDirectory::SetDirItemBool(CDirHandle hdir, std::string_view field, bool value)
{
    VELT_HANDLE_ENTRY("CDirectory::SetDirItemBool-1", false)
    return e.SetItemBool(field, value);
}

bool CDirectory::SetDirItemFloat(CDirHandle hdir, std::string_view field, float value)
{
    VELT_HANDLE_ENTRY("CDirectory::SetDirItemFloat-1", false)
    return e.SetItemFloat(field, value);
}

bool CDirectory::SetDirItemBytes(CDirHandle hdir, std::string_view field, const uint8_t* pBuf, int32_t nSize)
{
    VELT_HANDLE_ENTRY("CDirectory::SetDirItemBytes-1", false)
    return e.SetItemBytes(field, pBuf, nSize);
}

bool CDirectory::SetDirItemBytes(CDirHandle hdir, std::string_view field, std::vector<uint8_t>&& buf)
{
    // A null handle returns before the cast, so the caller still has its buffer in that case.
    VELT_HANDLE_ENTRY("CDirectory::SetDirItemBytes-1", false)
    return e.SetItemBytes(field, std::move(buf));
}

bool CDirectory::GetDirItemStr(CDirHandle hdir, std::string_view field, std::string& value) const
{
    VELT_HANDLE_ENTRY("CDirectory::GetDirItemStr-1", false)
    return e.GetItemStr(field, value);
}

bool CDirectory::GetDirItemInt(CDirHandle hdir, std::string_view field, int32_t& value) const
{
    VELT_HANDLE_ENTRY("CDirectory::GetDirItemInt-1", false)
    return e.GetItemInt(field, value);
}

bool CDirectory::GetDirItemBool(CDirHandle hdir, std::string_view field, bool& value) const
{
    VELT_HANDLE_ENTRY("CDirectory::GetDirItemBool-1", false)
    return e.GetItemBool(field, value);
}

bool CDirectory::GetDirItemFloat(CDirHandle hdir, std::string_view field, float& value) const
{
    VELT_HANDLE_ENTRY("CDirectory::GetDirItemFloat-1", false)
    return e.GetItemFloat(field, value);
}

bool CDirectory::GetDirItemBytes(CDirHandle hdir, std::string_view field, std::vector<uint8_t>& out) const
{
    VELT_HANDLE_ENTRY("CDirectory::GetDirItemBytes-1", false)
    return e.GetItemBytes(field, out);
}

bool CDirectory::GetDirItemBytesEx(CDirHandle hdir, std::string_view field, const uint8_t*& pBuf,
                                   int32_t& nSize) const
{
    VELT_HANDLE_ENTRY("CDirectory::GetDirItemBytesEx-1", false)
    return e.GetItemBytesEx(field, pBuf, nSize);
}

#undef VELT_HANDLE_ENTRY

// Path forms: an absent directory answers false (0).
#define VELT_PATH_FORM(call, neutral)                                                                        \
    CDirHandle h = GetDirectoryHandle(path);                                                                 \
    if (h.IsNull())                                                                                          \
        return neutral;                                                                                      \
    return call;

bool CDirectory::FieldExists(std::string_view path, std::string_view field) const
{
    // Expands to the whole body. Since `h` is a CDirHandle, overload resolution picks the handle
    // form. Testing for null first keeps an absent directory a quiet false, where the handle form
    // would report it. The path is walked anew on each call, so a handle spares work for repeated
    // access.
    VELT_PATH_FORM(FieldExists(h, field), false)
}

bool CDirectory::DeleteField(std::string_view path,
                             std::string_view field){VELT_PATH_FORM(DeleteField(h, field), false)}

// Zero stands both for an absent directory and for one without fields; DirectoryExists tells them
// apart.
int32_t CDirectory::GetNumFields(std::string_view path) const
{
    VELT_PATH_FORM(GetNumFields(h), 0)
}

bool CDirectory::GetFieldName(std::string_view path, int32_t nIndex, std::string& name) const
{
    VELT_PATH_FORM(GetFieldName(h, nIndex, name), false)
}

bool CDirectory::GetFieldSize(std::string_view path, std::string_view field, int32_t& nSize) const
{
    VELT_PATH_FORM(GetFieldSize(h, field, nSize), false)
}

bool CDirectory::SetDirItemStr(std::string_view path, std::string_view field, std::string_view value)
{
    VELT_PATH_FORM(SetDirItemStr(h, field, value), false)
}

bool CDirectory::SetDirItemInt(std::string_view path, std::string_view field, int32_t value)
{
    VELT_PATH_FORM(SetDirItemInt(h, field, value), false)
}

bool CDirectory::SetDirItemBool(std::string_view path, std::string_view field, bool value)
{
    VELT_PATH_FORM(SetDirItemBool(h, field, value), false)
}

bool CDirectory::SetDirItemFloat(std::string_view path, std::string_view field, float value)
{
    VELT_PATH_FORM(SetDirItemFloat(h, field, value), false)
}

bool CDirectory::SetDirItemBytes(std::string_view path, std::string_view field, const uint8_t* pBuf,
                                 int32_t nSize)
{
    VELT_PATH_FORM(SetDirItemBytes(h, field, pBuf, nSize), false)
}

bool CDirectory::SetDirItemBytes(std::string_view path, std::string_view field, std::vector<uint8_t>&& buf)
{
    // The buffer is passed on only after the directory was found, so an absent directory leaves it
    // with the caller.
    VELT_PATH_FORM(SetDirItemBytes(h, field, std::move(buf)), false)
}

bool CDirectory::GetDirItemStr(std::string_view path, std::string_view field, std::string& value) const
{
    VELT_PATH_FORM(GetDirItemStr(h, field, value), false)
}

bool CDirectory::GetDirItemInt(std::string_view path, std::string_view field, int32_t& value) const
{
    VELT_PATH_FORM(GetDirItemInt(h, field, value), false)
}

bool CDirectory::GetDirItemBool(std::string_view path, std::string_view field, bool& value) const
{
    VELT_PATH_FORM(GetDirItemBool(h, field, value), false)
}

bool CDirectory::GetDirItemFloat(std::string_view path, std::string_view field, float& value) const
{
    VELT_PATH_FORM(GetDirItemFloat(h, field, value), false)
}

bool CDirectory::GetDirItemBytes(std::string_view path, std::string_view field,
                                 std::vector<uint8_t>& out) const
{
    VELT_PATH_FORM(GetDirItemBytes(h, field, out), false)
}

// The pointer refers to bytes inside the tree; besides a change to the field, deleting or emptying
// its directory also ends its validity.
bool CDirectory::GetDirItemBytesEx(std::string_view path, std::string_view field, const uint8_t*& pBuf,
                                   int32_t& nSize) const
{
    VELT_PATH_FORM(GetDirItemBytesEx(h, field, pBuf, nSize), false)
}

#undef VELT_PATH_FORM
