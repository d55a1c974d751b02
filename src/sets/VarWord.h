#pragma once
// Effect words of designed experiments: a word is a product of variables (0 to 63) with a sign,
// written with the letters A to Z and a to z. Word sets hold generators, defining relations and
// the cross terms of models; relation lists and confounding patterns hold groups of words.

#include "platform/Exceptions.h"

#include <cstdint>
#include <list>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int32_t VARSET_SIZE_MAX = 64;

/// The character that ends a word-set text cut to a length (the ellipsis, U+2026, in UTF-8).
inline constexpr std::string_view kWordSetEllipsis = "\xE2\x80\xA6";

class CVarWord {
public:
    /// Empty and positive (the identity, written "1").
    CVarWord() = default;
    CVarWord(const CVarWord&) = default;
    CVarWord& operator=(const CVarWord&) = default;
    /// The word of one variable, positive. Check "CVarWord::CVarWord(), 1": 0 <= AnVarNo < 64;
    /// outside that the word stays empty.
    explicit CVarWord(int32_t AnVarNo);
    /// The variables from the first to the last, positive (checks "CVarWord::CVarWord(), 2").
    CVarWord(int32_t AnFirstVarNo, int32_t AnLastVarNo);
    /// The variable of a letter (A..Z 0..25, a..z 26..51), positive. Check "CVarWord::CVarWord(), 3".
    explicit CVarWord(char cLetter);
    /// The word a text describes: letters (a letter written twice drops out), "-" changes the sign,
    /// "1" the identity, blanks and "+" skipped; a relation X=Y reads as the product XY.
    /// Checks "CVarWord::CVarWord(), 4".
    explicit CVarWord(std::string_view sText);
    explicit CVarWord(const char* sText) : CVarWord(std::string_view(sText ? sText : "")) {}
    explicit CVarWord(const std::string& sText) : CVarWord(std::string_view(sText)) {}

    /// The word of one variable, positive. Check "CVarWord::operator=(LONG), 1".
    CVarWord& operator=(int32_t AnVarNo);
    /// The variables from the first to the last, positive. Checks "CVarWord::SetRange(), 1" to "3".
    void SetRange(int32_t AnFirstVarNo, int32_t AnLastVarNo);

    uint64_t GetMask() const { return m_nMask; }
    void SetMask(uint64_t nMask) { m_nMask = nMask; }
    bool IsPositive() const { return Sign != 0; }

    /// Number of variables.
    int32_t GetLength() const;
    /// The highest variable number; -1 for the empty word.
    int32_t GetLastVarNo() const;
    /// The word of the highest variable alone (positive; empty for the empty word).
    CVarWord GetLastVar() const;
    /// Advances *pn (-1 to start) to the next variable of the word above it and answers true; at
    /// the end sets *pn to -1 and answers false (also when *pn is 63 or more).
    bool GetNextVar(int32_t* pn) const;
    bool GetNextVar(int32_t& n) const { return GetNextVar(&n); }
    /// Every variable of AVars is in this word. Check "CVarWord::HasVariables()": AVars positive.
    bool HasVariables(const CVarWord& AVars) const;
    /// "-" for a negative word, then the letters ascending; "1" for the empty word; "?" stands for
    /// the variables 52 to 63.
    std::string GetVarString() const;

    /// Same mask and sign.
    bool operator==(const CVarWord& other) const { return m_nMask == other.m_nMask && Sign == other.Sign; }
    bool operator!=(const CVarWord& other) const { return !(*this == other); }
    /// Word order: fewer variables first; for equal lengths the word holding the lowest variable
    /// in which the two differ; for equal masks a positive word before a negative one.
    bool operator<(const CVarWord& other) const;

    /// The same word with the other sign.
    CVarWord operator-() const;
    /// Product: exclusive or of the masks; positive when the signs are equal.
    CVarWord operator*(const CVarWord& other) const;
    /// Union, with the left word's sign.
    CVarWord operator|(const CVarWord& other) const;
    /// The left word's variables that are not in the right word; the left word's sign.
    CVarWord operator-(const CVarWord& other) const;
    /// The common variables; the left word's sign.
    CVarWord operator&(const CVarWord& other) const;

    /// Removes variable number n (the one variable of AVariable) from the numbering: the variables
    /// above n move down by one. Checks "CVarWord::DeleteVariable(),1" (one variable) and ",2"
    /// (the word does not hold n).
    void DeleteVariable(const CVarWord& AVariable);
    /// Opens variable number n: the variables from n up move up by one (variable 63 is lost).
    /// Check "CVarWord::InsertVariable(),1" (one variable).
    void InsertVariable(const CVarWord& AVariable);
    /// DeleteVariable for each variable v of the word, in increasing order, as v - (number removed).
    void DeleteVariables(const CVarWord& AVariables);

    /// 1 for a positive word, 0 for a negative one.
    int32_t Sign = 1;

private:
    uint64_t m_nMask = 0;
};

/// An ordered list of words (held in the word order by the sorted operations, in insertion order
/// by the others). Positions are list iterators; end() is "none".
class CVarWordSet {
public:
    using iterator = std::list<CVarWord>::iterator;
    using const_iterator = std::list<CVarWord>::const_iterator;

    CVarWordSet() = default;
    CVarWordSet(const CVarWordSet&) = default;
    CVarWordSet(CVarWordSet&&) noexcept = default;
    CVarWordSet& operator=(const CVarWordSet& other);
    CVarWordSet& operator=(CVarWordSet&&) noexcept = default;
    virtual ~CVarWordSet() = default;

    // --- list operations ---
    int32_t GetCount() const { return static_cast<int32_t>(m_Words.size()); }
    bool IsEmpty() const { return m_Words.empty(); }
    iterator begin() { return m_Words.begin(); }
    iterator end() { return m_Words.end(); }
    const_iterator begin() const { return m_Words.begin(); }
    const_iterator end() const { return m_Words.end(); }
    const CVarWord& GetHead() const { return m_Words.front(); }
    const CVarWord& GetTail() const { return m_Words.back(); }
    iterator AddHead(const CVarWord& w);
    iterator AddTail(const CVarWord& w);
    iterator InsertBefore(iterator pos, const CVarWord& w) { return m_Words.insert(pos, w); }
    iterator RemoveAt(iterator pos) { return m_Words.erase(pos); }
    void RemoveAll() { m_Words.clear(); }
    /// The first word equal to w, or end().
    iterator Find(const CVarWord& w);
    const_iterator Find(const CVarWord& w) const;

    // --- word-set operations ---
    /// The union of all words (empty and positive for an empty set).
    CVarWord GetSuperVarSet() const;
    /// The smallest word length; 0 for an empty set.
    int32_t GetMinLength() const;
    /// From start, the first word that is not before w in the word order; end() when every word is.
    iterator FindInsertPos(const CVarWord& w, iterator start);
    iterator FindInsertPos(const CVarWord& w) { return FindInsertPos(w, begin()); }
    /// Inserts a copy behind the words equal to it; answers its position.
    iterator AddSorted(const CVarWord& w);
    /// Appends a copy when no equal word is present and answers its position; otherwise end().
    iterator AddUnique(const CVarWord& w);
    /// AddUnique for each word; the position of the last word added (end() when none).
    iterator AddUnique(const CVarWordSet& words);
    /// Adds the words of a sorted set to this sorted set, skipping words already present; answers
    /// the position of the last word inserted (end() when none).
    iterator MergeSorted(const CVarWordSet& sorted);
    /// Some word of the other set equals some word of this set.
    bool ContainsAny(const CVarWordSet& other) const;
    /// The same for two sorted sets, in one walk.
    bool ContainsAnySorted(const CVarWordSet& sorted);
    /// Appends the word of each text in order, up to the first empty text; the position of the
    /// last one (the tail when the first text is empty).
    iterator AddWords(const std::vector<std::string>& texts);
    /// Removes every word with more than n variables.
    void RemoveLongerThan(int32_t n);
    /// The words' texts in order. Check "CVarWordSet::GetVarStrings" (array given).
    void GetVarStrings(std::vector<std::string>* pasStrings) const;
    /// The words' texts joined by "="; with a limit (AnMaxLen >= 0) a text that would not fit is
    /// cut after an "=" with kWordSetEllipsis.
    std::string GetString(int32_t AnMaxLen = -1) const;
    /// Appends the words of a text written by GetString; false when the text was cut short.
    bool SetFromString(std::string_view sText);
    /// The interactions of the variables of AVars up to the order (0: no limit): the products of
    /// every combination, replacing the contents. Check "CVarWordSet::GenerateInteractions()".
    void GenerateInteractions(const CVarWord& AVars, int32_t AnMaxOrder);
    /// All products of this set's words up to the order (-1: no limit) into the target, each added
    /// at its head. Check "CVarWordSet::GenerateInteractions(),1".
    void GenerateInteractions(CVarWordSet* pInteractions, int32_t AnMaxOrder) const;
    /// The word operations of that name on every word. Checks "CVarWordSet::DeleteVariable(),1" and
    /// "CVarWordSet::InsertVariable(),1" (one variable).
    void DeleteVariable(const CVarWord& AVariable);
    void InsertVariable(const CVarWord& AVariable);

    bool operator==(const CVarWordSet& other) const { return m_Words == other.m_Words; }

protected:
    std::list<CVarWord> m_Words;
};

/// A list of relations, each a word set written as its words joined by "=".
class CRelationList {
public:
    using iterator = std::list<CVarWordSet>::iterator;
    using const_iterator = std::list<CVarWordSet>::const_iterator;

    CRelationList() = default;
    CRelationList(const CRelationList&) = default;
    CRelationList(CRelationList&&) noexcept = default;
    CRelationList& operator=(const CRelationList&) = default;
    CRelationList& operator=(CRelationList&&) noexcept = default;
    virtual ~CRelationList() = default;

    int32_t GetCount() const { return static_cast<int32_t>(m_Relations.size()); }
    bool IsEmpty() const { return m_Relations.empty(); }
    iterator begin() { return m_Relations.begin(); }
    iterator end() { return m_Relations.end(); }
    const_iterator begin() const { return m_Relations.begin(); }
    const_iterator end() const { return m_Relations.end(); }
    iterator AddTail(const CVarWordSet& relation) { return m_Relations.insert(m_Relations.end(), relation); }
    iterator RemoveAt(iterator pos) { return m_Relations.erase(pos); }
    void RemoveAll() { m_Relations.clear(); }

    /// GetString of the relation at pos. Check "CRelationList::GetRelationString" (pos not end()).
    std::string GetRelationString(const_iterator pos, int32_t AnMaxLen) const;
    /// The strings of all relations in order. Check "CRelationList::GetRelationStrings".
    void GetRelationStrings(std::vector<std::string>* pasStrings, int32_t AnMaxLen) const;
    /// The first word of every relation, in list order.
    CVarWordSet GetFirstWords() const;
    /// Copies of the relations that share a word with the given set, in list order.
    CRelationList GetRelationsWith(const CVarWordSet& words) const;
    /// RemoveLongerThan on every relation; relations left empty are removed.
    void RemoveLongerThan(int32_t n);

protected:
    std::list<CVarWordSet> m_Relations;
};

/// A confounding pattern: alias groups, each listed under its first word.
class CConfPatt : public CRelationList {
public:
    /// GetString of the group whose first word equals AWord; "" after the report
    /// "CConfPatt::GetConfString - 1" when no group starts with it.
    std::string GetConfString(const CVarWord& AWord, int32_t AnMaxLen) const;
    /// Merges the set into the pattern as one alias group: the first group that shares a word with
    /// it receives its words, every later such group is merged into that one and removed; with no
    /// such group a copy is appended. The sorted form keeps groups sorted; the unsorted one uses
    /// ContainsAny and AddUnique.
    void IncludeConfounding(const CVarWordSet& words, bool bSorted = true);
};

/// A confounding pattern with one group per stored pattern line, in order: each line (an object
/// with GetText(), or a pointer to one) read with SetFromString, also when it was cut short. The
/// caller owns the result; when memory runs out the partial pattern is discarded and null returned.
template <class Range>
std::unique_ptr<CConfPatt> CreateConfPattFromStrings(const Range& patterns)
{
    try {
        auto patt = std::make_unique<CConfPatt>();
        for (const auto& line : patterns) {
            CVarWordSet group;
            if constexpr (requires { line->GetText(); }) {
                group.SetFromString(line->GetText());
            } else {
                group.SetFromString(line.GetText());
            }
            patt->AddTail(group);
        }
        return patt;
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const plat::CMemoryException&) {
        return nullptr;
    }
}
