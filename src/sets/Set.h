#pragma once
// A named, typed set of vector numbers (samples or variables counted from 1, or matrix column,
// row or plane numbers) held as ordered intervals, with the selection of interaction and square
// terms that an analysis uses together with a set of X-variables. Dialogs exchange sets as text
// such as 1-10,15.
//
// Every precondition check reports through the assertion report and then goes on with the values
// it has. Operations that take one number expect it to be 0 or above.

#include "sets/BitSet.h"
#include "sets/SetItem.h"
#include "sets/SetTypes.h"
#include "sets/VarInteractions.h"
#include "store/Chunkable.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CInteractionTermSet;

/// Size of a set's stored image.
inline constexpr int32_t SET_STRUCT_SIZE = 5136;

class CSet : public CChunkable {
    DECLARE_SERIAL(CSet)

public:
    // --- construction and assignment ---

    /// Empty set: name "", type 0, spectra flag 0, no terms.
    CSet();
    CSet(const CSet& other);
    CSet(CSet&& other) noexcept;
    /// Name "", type 0, flag 0; the members of the bit set.
    explicit CSet(const CBitSet& bits);
    /// Name "", type 0, flag 0; the members parsed from the text (check "CSet::CSet-1": the text
    /// is valid; an invalid text is parsed anyway).
    explicit CSet(std::string_view sSrcInterval);
    explicit CSet(const char* sSrcInterval) : CSet(std::string_view(sSrcInterval ? sSrcInterval : "")) {}
    explicit CSet(const std::string& sSrcInterval) : CSet(std::string_view(sSrcInterval)) {}
    /// Name "", type 0, flag 0; SetInterval(nStartVecNo, nEndVecNo).
    CSet(int32_t nStartVecNo, int32_t nEndVecNo);
    /// Name "", type 0, flag 0; SetInterval(nEveryVecNo, nFromVecNo, nMaxVecNo).
    CSet(int32_t nEveryVecNo, int32_t nFromVecNo, int32_t nMaxVecNo);
    ~CSet() override;

    /// Copies intervals, type, spectra flag and name; the term selection when the other has one,
    /// otherwise the term array is emptied.
    CSet& operator=(const CSet& other);
    CSet& operator=(CSet&& other) noexcept;
    /// The members become the set bits (one interval per run); the term selection is emptied;
    /// name, type and flag stay.
    CSet& operator=(const CBitSet& bits);
    /// Replaces the members by the parsed text (check "CSet::operator=-2"); empties the term
    /// selection; name, type and flag stay.
    CSet& operator=(std::string_view sSrcInterval);
    CSet& operator=(const char* sSrcInterval)
    {
        return *this = std::string_view(sSrcInterval ? sSrcInterval : "");
    }
    CSet& operator=(const std::string& sSrcInterval) { return *this = std::string_view(sSrcInterval); }

    /// Completes a new set (the interval list always exists here; nothing to do).
    void Initialize() override {}

    // --- stored image and archive form ---

    /// 5136.
    int32_t GetStructSize() const override { return SET_STRUCT_SIZE; }
    /// The image (when bWithImage) plus, for each nested record, its 16-byte head and entries:
    /// the term array and, for a set whose text does not fit the image, its intervals.
    int64_t GetChunkSize(bool bWithImage) const override;
    /// Writes the 5136-byte image (check "CSet::MakeChunk-1"): name (40 UTF-16 units) at 0, type
    /// at 80, spectra flag at 84, the head of the term record at 88, the interval text at 104
    /// (at most 4999 characters and a 0 byte). A set whose text is longer keeps every member: the
    /// text field is left empty and the intervals travel as a record of their own (start and end
    /// of each interval as 32-bit values) whose head sits at 5104.
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    /// Reads an image of the current layout or, for format numbers below 14, the older one (text
    /// at 88, term head at 584 from format 6 on). Check "CSet::UseChunk-1". A text that is not a
    /// valid interval text is a damaged file (CFileException). Terms that name positions the set
    /// does not have are dropped.
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    /// Accepts records of 5136 bytes, and of 600 bytes in files below format 14.
    bool AcceptsStoredSize(int32_t nSize, int32_t nFormat) const override;
    /// Archive form: name (string), type and spectra flag (32-bit), interval text (string), the
    /// class record and form of the term selection, the class record of the stored-object base.
    /// Reading checks the text (an invalid one throws CArchiveException) and changes the set only
    /// when everything was read.
    void Serialize(plat::CArchive& ar) override;
    /// Keeps only the terms all of whose positions the set has.
    void DropTermsOutsideMembers();

    /// Replaces the members by the parsed text (check "CSet::SetInterval-1"); empties the term
    /// selection. An empty or blank text gives the empty set.
    void SetInterval(std::string_view sInterval);
    /// The same for a text read from a file: false, changing nothing, unless it is a stored
    /// interval text (IsValidStoredText; numbers wider than a typed text's are members too).
    bool SetStoredInterval(std::string_view sInterval);
    void SetInterval(const char* sInterval) { SetInterval(std::string_view(sInterval ? sInterval : "")); }
    void SetInterval(const std::string& sInterval) { SetInterval(std::string_view(sInterval)); }
    /// The members become the one interval between the two numbers. Checks "CSet::SetInterval-6"
    /// to "-8" (both >= 0, start <= end).
    void SetInterval(int32_t nStartVecNo, int32_t nEndVecNo);
    /// The members become nFromVecNo, nFromVecNo + nEveryVecNo, ... up to nMaxVecNo, each an
    /// interval of its own. Checks "CSet::SetInterval-10" to "-13". A step below 1 gives the
    /// single member nFromVecNo.
    void SetInterval(int32_t nEveryVecNo, int32_t nFromVecNo, int32_t nMaxVecNo);
    /// Members from objects numbered 1 to nCount: every maximal run of objects for which
    /// `passes` (given the 0-based index) answers true becomes one interval. Empties the terms.
    void SetIntervalWhere(int32_t nCount, const std::function<bool(int32_t)>& passes);
    /// Members from a list of vector-property objects (or pointers to them): an object is a
    /// member when `pred` and, when given, `pred2` answer true.
    template <class Range, class Obj>
    void SetInterval(const Range& objects, bool (Obj::*pred)() const, bool (Obj::*pred2)() const = nullptr);

    const std::string& GetSetName() const { return m_sName; }
    void SetSetName(std::string_view AsSetName) { m_sName = AsSetName; }
    int32_t GetSetType() const { return m_nSetType; }
    /// Sets the type; a predefined type also replaces the name by its display name. A number that
    /// is no set type reports "CSet::SetSetType-1" and empties the name.
    void SetSetType(int32_t nType);
    int32_t GetSpectraFlag() const { return m_nSpectraFlag; }
    void SetSpectraFlag(int32_t n) { m_nSpectraFlag = n; }

    // --- queries ---

    bool IsEmpty() const { return m_Items.empty(); }
    /// The number of members; with bWithTerms the number of selected terms is added.
    int32_t GetSize(bool bWithTerms = false) const;
    /// The smallest member; 0 for an empty set (check "CSet::GetMin-1").
    int32_t GetMin() const;
    /// The largest member; 0 for an empty set (check "CSet::GetMax-1").
    int32_t GetMax() const;
    bool HasMember(int32_t n) const;
    /// 1 no interval; 2 one interval of one number; 3 one interval of several; 4 more intervals.
    int32_t GetIntervalKind() const;
    /// The 1-based position of n among the members; 0 when n is no member.
    int32_t GetIndexFromMember(int32_t n) const;
    /// The member at the 1-based position; 0 above GetSize. Check "CSet::GetMemberFromIndex-1"
    /// (nIndex >= 1); after it a position below 1 gives the largest member.
    int32_t GetMemberFromIndex(int32_t nIndex) const;

    /// The intervals in ascending order (read-only).
    const std::vector<CSetItem>& GetItems() const { return m_Items; }

    // --- text form ---

    /// Whether a text is a valid interval text; on failure *pnErrPos receives the 0-based offset
    /// where the check failed. Numbers have at most 7 digits. Check "CSet::IsValid-1" (text given).
    static bool IsValid(const char* sInterval, int32_t* pnErrPos = nullptr);
    static bool IsValid(std::string_view sInterval, int32_t* pnErrPos = nullptr);
    /// Whether a text read from a file is an interval text as the program writes it: numbers of
    /// any width up to the largest 32-bit value, joined by "," or "-", each "a-b" ascending. The
    /// 7-digit limit of typed texts does not apply.
    static bool IsValidStoredText(std::string_view sInterval);
    /// The text form: "n" or "a-b" per interval joined by ",". With a limit (nMaxLength > 0) the
    /// text is cut with "..." before an interval that would reach the limit; the last interval is
    /// always written. -1: no limit. Check "CSet::BuildIntervalString-1".
    void BuildIntervalString(std::string& out, int32_t nMaxLength = -1) const;
    std::string GetIntervalString(int32_t nMaxLength = -1) const;
    void GetIntervalString(std::string& out, int32_t nMaxLength) const
    {
        BuildIntervalString(out, nMaxLength);
    }
    /// Length of the unlimited text form, counted without building it.
    int64_t GetIntervalStrLength() const;

    // --- iteration ---

    SETPOS GetHeadPosition() const;
    SETPOS GetTailPosition() const;
    /// The number at the position, moving up; 0 at the end position, which stays.
    int32_t GetNext(SETPOS& pos) const;
    /// The number at the position, moving down; 0 at the end position, which stays.
    int32_t GetPrev(SETPOS& pos) const;
    /// The number at the position; 0 at the end position.
    int32_t GetAt(const SETPOS& pos) const;

    // --- changes ---

    /// Adds one number (check "CSet::Add-1": n >= 0); the term selection follows.
    void Add(int32_t nVecNo);
    /// Adds an interval. Checks "CSet::AddInterval-2" to "-4". An interval that starts right after
    /// the last one is appended as an interval of its own.
    void AddInterval(int32_t nStartVecNo, int32_t nEndVecNo);
    /// Removes one number when it is a member; terms that used it are dropped.
    void Remove(int32_t n);
    CSet& operator+=(int32_t nVecNo);
    CSet& operator-=(int32_t nVecNo);

    // --- interval list ---

    /// Replaces the intervals by those parsed from the text (no validity check; each unexpected
    /// character is reported as "CSet::BuildParseTree-3" and skipped).
    void BuildParseTree(std::string_view sText);
    /// Copies of the intervals.
    std::vector<CSetItem> CopyParseTree() const { return m_Items; }
    /// Inserts one interval in start order and merges.
    void InsertSetItem(const CSetItem& item);
    /// Inserts every interval of the list in list order.
    void InsertSetItems(const std::vector<CSetItem>& items);
    /// Merges overlapping and touching neighbours.
    void MergeSetItems();

    // --- set types ---

    /// The type is neither 0, nor SET_ANYVARS, nor SET_ANYSAMS.
    bool IsPredefined() const { return !IsUserSetType(m_nSetType); }
    /// |type| in 1..20. Check "CSet::IsVariableSet-1" (type != SET_ANY).
    bool IsVariableSet() const;
    /// |type| in 21..37. Check "CSet::IsSampleSet-1" (type != SET_ANY).
    bool IsSampleSet() const;
    bool IsAllPriSecSet() const;
    bool IsPriVarSet() const;
    bool IsSecVarSet() const;
    /// The name has more than one character and begins and ends with "$".
    bool IsHidden() const;
    /// Predefined sets are the same when their types are; user sets when their names are (with
    /// case); a predefined set is never the same as a user set.
    bool IsSameSet(const CSet& other) const;

    // --- renumbering ---

    /// Every member is lowered by offset; members that fall below 1 leave the set. Terms that used
    /// a member that left are dropped; the others keep their members.
    void ShiftLeft(int32_t offset);
    /// Every member is raised by offset; the terms do not change.
    void ShiftRight(int32_t offset);
    /// Vector AnDelVecNo was deleted (check "CSet::RemoveShift-2": > 0): it leaves the set, the
    /// members above it are lowered by 1, terms that used it are dropped.
    void RemoveShift(int32_t AnDelVecNo);
    /// The vectors set in ArDeleted were deleted (check "CSet::RemoveShift-1": at least one): they
    /// leave the set and every other member is lowered by the number of deleted vectors below it.
    void RemoveShift(const CBitSet& ArDeleted);
    /// A vector was inserted at AnInsVecNo (check "CSet::InsertShift-1": > 0): members at or above
    /// it are raised by 1; the terms do not change.
    void InsertShift(int32_t AnInsVecNo);
    /// Renumbering for reorganising. The map gives, for each new position i (from 0), the old
    /// vector number found there; each member m becomes every i + 1 with map[i] == m, so members
    /// become their positions in the map; a member found nowhere leaves the set. Checks
    /// "CSet::Remap-1" (GetMin() >= 1) and "CSet::Remap-2" (GetMax() <= map size). Name, type and
    /// flag stay; the term selection is emptied.
    void Remap(const std::vector<uint32_t>& radwMap);
    /// Same as Remap: members become their positions in the map.
    void RemapToPositions(const std::vector<uint32_t>& radwMap) { Remap(radwMap); }
    /// The forward direction, as the editor turns screen numbers into data numbers: each member m
    /// becomes map[m - 1]. Checks "CSet::RemapForward-1" (GetMin() >= 1) and
    /// "CSet::RemapForward-2" (GetMax() <= map size); members outside the map leave the set.
    /// Name, type and flag stay; the term selection is emptied.
    void RemapForward(const std::vector<uint32_t>& radwMap);
    /// Within each group of AnSegmentSize consecutive members of `segments`, a member after the
    /// group's head is replaced by the head. Check "CSet::Segmentize-1" (size >= 2). Empties the
    /// term selection.
    void Segmentize(const CSet& segments, int32_t AnSegmentSize);
    /// A new set of the members from nLower to nUpper with this set's type (and, for a predefined
    /// type, its display name) and spectra flag, and the terms that lie wholly within it, their
    /// positions counted in the new set.
    CSet GetSubSet(int32_t nLower, int32_t nUpper) const;

    /// Sets every element of the array to 0 and the element m - nOffset to 1 for every member m;
    /// the array keeps its size. Checks "CResAoE2LCalc::Set2Array,2" and ",3" (members in range;
    /// members outside are passed over).
    void Set2Array(int32_t nOffset, std::vector<int32_t>& anArray) const;
    /// Sizes the array to GetSize and fills it with the members in ascending order.
    void FillArray(std::vector<int32_t>& anArray) const;

    // --- term selection ---

    bool HasIntSquTerms() const { return !m_VarInteractions.IsEmpty(); }
    int32_t GetNumIntSquTerms() const { return m_VarInteractions.GetNumSelected(); }
    void RemoveIntSquTerms() { m_VarInteractions.RemoveAll(); }
    CVarInteractions& GetVarInteractions() { return m_VarInteractions; }
    const CVarInteractions& GetVarInteractions() const { return m_VarInteractions; }
    /// Reads the selected terms into the term set over GetSize() main variables (check
    /// "CSet::GetIntSquTerms-1": pTerms given).
    void GetIntSquTerms(CInteractionTermSet* pTerms) const;
    /// Replaces the term selection by the cross and square terms of the term set.
    void SetIntSquTerms(const CInteractionTermSet& terms);

    // --- algebra ---

    /// Same members in the same order and equal term arrays; names, types and flags are ignored.
    bool operator==(const CSet& other) const;
    bool operator!=(const CSet& other) const { return !(*this == other); }
    /// Every member of this set is a member of other.
    bool IsSubSetOf(const CSet& other) const;
    /// Adds the other set's members; name, type and flag stay; the terms follow.
    CSet& operator+=(const CSet& other);
    /// Removes every member of the other set, in ascending order; the terms follow.
    CSet& operator-=(const CSet& other);
    /// Union: type and flag of the left operand; its name, or the type's display name for a
    /// predefined type; no terms.
    friend CSet operator+(const CSet& a, const CSet& b);
    /// The set plus one number (check "CSet::operator+-4"); no terms.
    friend CSet operator+(const CSet& a, int32_t nVecNo);
    /// Copy of the left operand with the right operand's members removed.
    friend CSet operator-(const CSet& a, const CSet& b);
    /// Copy of the set with the number removed (check "CSet::operator--2").
    friend CSet operator-(const CSet& a, int32_t nVecNo);
    /// The numbers in both: name "", type 0, flag 0, no terms.
    static CSet Intersection(const CSet& a, const CSet& b);
    /// The positions in this set of those members of `other` that belong to this set.
    CSet MembersToIndices(const CSet& other) const;
    /// The members of this set at the positions that `indices` lists.
    CSet IndicesToMembers(const CSet& indices) const;

protected:
    friend class CSetIntervalsQItem;

    /// Replaces the members by those of an ascending list of intervals, through the text form,
    /// so that the result comes out ordered and merged; empties the term selection.
    void ReplaceMembers(const std::vector<CSetItem>& items);
    /// Sum of the interval lengths, saturated to int32.
    int64_t CountMembers() const;

    std::string m_sName;
    int32_t m_nSetType = SET_ANY;
    int32_t m_nSpectraFlag = 0;
    CVarInteractions m_VarInteractions;
    std::vector<CSetItem> m_Items;
};

template <class Range, class Obj>
void CSet::SetInterval(const Range& objects, bool (Obj::*pred)() const, bool (Obj::*pred2)() const)
{
    std::vector<const Obj*> list;
    for (const auto& o : objects) {
        if constexpr (requires { *o; }) {
            list.push_back(&*o);
        } else {
            list.push_back(&o);
        }
    }
    SetIntervalWhere(static_cast<int32_t>(list.size()), [&](int32_t i) {
        const Obj* p = list[static_cast<size_t>(i)];
        return p != nullptr && (p->*pred)() && (pred2 == nullptr || (p->*pred2)());
    });
}
