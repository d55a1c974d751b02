#pragma once
// The selection of interaction and square terms that a variable set carries: a flat array of
// terms, each a run of variable numbers (1 and up) closed by a 0, and a bit set of the main
// variables the terms are drawn from. In a set the variable numbers are 1-based positions among
// the set's members. Example: 1 2 0 3 3 0 is the interaction of variables 1 and 2 and the square
// of variable 3.

#include "platform/Object.h"
#include "sets/BitSet.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSet;
class CInteractionTermSet;

class CVarInteractions : public plat::CObject {
    DECLARE_SERIAL(CVarInteractions)

public:
    /// Empty term array and a new default bit set.
    CVarInteractions();
    /// The array is copied; the bit set is a copy of the source's.
    CVarInteractions(const CVarInteractions& other);
    CVarInteractions(CVarInteractions&& other) noexcept;
    CVarInteractions& operator=(const CVarInteractions& other);
    CVarInteractions& operator=(CVarInteractions&& other) noexcept;
    ~CVarInteractions() override;

    /// Same term arrays (length, values, order); the bit sets are not compared.
    bool operator==(const CVarInteractions& other) const { return m_adwTerms == other.m_adwTerms; }

    /// The number of terms (the number of zeros in the array).
    int32_t GetNumSelected() const;
    /// Empties the array; the bit set stays.
    void RemoveAll() { m_adwTerms.clear(); }
    bool IsEmpty() const { return m_adwTerms.empty(); }

    const std::vector<uint32_t>& GetTermArray() const { return m_adwTerms; }
    std::vector<uint32_t>& GetTermArray() { return m_adwTerms; }

    /// The main variables the terms are drawn from (never null).
    CBitSet* GetSelectionSubSet();
    const CBitSet* GetSelectionSubSet() const;
    /// Writes the members of the bit set into pSet. Check "CVarInteractions::GetSelectionSubSet-1"
    /// (pSet given).
    void GetSelectionSubSet(CSet* pSet) const;
    /// A new bit set over the range of the set's smallest to largest member, holding its members.
    void SetSelectionSubSet(const CSet& set);
    /// A new bit set that is a copy of the given one.
    void SetSelectionSubSet(const CBitSet& bits);

    /// A variable was inserted at position n (>= 1, "CVarInteractions::InsertShift-1"): every
    /// entry n or higher is raised by one.
    void InsertShift(int32_t n);
    /// The variable at position n (>= 1, "CVarInteractions::RemoveShift-1") was removed: terms
    /// that hold n are dropped, entries above n in the kept terms are lowered by one.
    void RemoveShift(int32_t n);
    /// The first `offset` positions (> 0, "CVarInteractions::ShiftLeft-1") left the owner: terms
    /// that use any of them are dropped, every other entry is lowered by `offset`. So each kept
    /// term stays with the members it was built from.
    void ShiftLeft(int32_t offset);
    /// The owner's members all moved up; positions do not change, nor do the terms.
    void ShiftRight(int32_t offset);

    /// The terms all of whose entries lie within the bounds, entries unchanged. Checks
    /// "CVarInteractions::GetSubSet-1" (lower >= 1), "-2" (upper >= 1), "-3" (lower <= upper).
    CVarInteractions GetSubSet(int32_t nLower, int32_t nUpper) const;
    /// Entries read as positions in A; a term stays when every variable is a member of B; the
    /// kept entries become the variables' positions in B.
    CVarInteractions MapBetweenSets(const CSet& A, const CSet& B) const;
    /// A term stays when all its entries are members of S; entries become their positions in S.
    CVarInteractions MapToSetIndices(const CSet& S) const;
    /// Terms numbered 1, 2, ...; a term stays when its number is in T, and each entry becomes its
    /// position in S. An entry that is no member of S is reported ("CVarInteractions::CopyShift-1")
    /// and its term is dropped.
    CVarInteractions CopyShift(const CSet& S, const CSet& T) const;

    /// Numbers of the terms all of whose entries are members of S.
    CSet GetTermsWithin(const CSet& S) const;
    /// Numbers of the terms with at least one entry in S.
    CSet GetTermsTouching(const CSet& S) const;
    /// Every entry that is not 0.
    CSet GetTermVariables() const;

    /// Fills the term set with the selected terms over N main variables. Checks
    /// "CVarInteractions::ReadSelectedInteractions,1" (pTerms given) and the word rules.
    void ReadSelectedInteractions(int32_t N, CInteractionTermSet* pTerms) const;
    /// Replaces the array by the cross and square terms of the term set and takes its subset as
    /// the bit set.
    void WriteSelectedInteractions(const CInteractionTermSet& terms);

    /// Archive form: the entry count in the archive's count form, then each entry as a 32-bit
    /// value. The bit set is not part of it.
    void Serialize(plat::CArchive& ar) override;

private:
    /// The bit set, or the default one when this selection was moved from.
    const CBitSet& Bits() const;

    std::unique_ptr<CBitSet> m_pSelectionSubSet;
    std::vector<uint32_t> m_adwTerms;
};
