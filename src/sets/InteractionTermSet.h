#pragma once
// The interaction and square terms of a regression model over a number of main variables: which
// main variables may take part in terms (the subset), the cross terms (words over subset indices)
// and the square terms. Terms are numbered after the main variables: main variables 1..N, then the
// cross terms in list order, then the squares in ascending subset index. That numbering is the
// column order of the expanded predictor matrix.

#include "sets/Set.h"
#include "sets/VarWord.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

/// Largest number of main variables that may take part in terms.
inline constexpr int32_t MAXNUM_INTSQU_MAINVARS = 62;

class CInteractionTermSet {
public:
    CInteractionTermSet() = default;
    CInteractionTermSet(const CInteractionTermSet&) = default;
    CInteractionTermSet(CInteractionTermSet&&) noexcept = default;
    CInteractionTermSet& operator=(const CInteractionTermSet& other);
    CInteractionTermSet& operator=(CInteractionTermSet&&) noexcept = default;
    virtual ~CInteractionTermSet() = default;

    /// Takes a copy of the subset and the number of main variables; terms stay. Check
    /// "CInteractionTermSet::Initialize - 1": the subset's largest member is at most AnNumMainVars.
    void Initialize(const CSet& ArSubSet, int32_t AnNumMainVars);
    /// Removes all cross terms, clears the square word, sets the number of main variables to 0.
    void RemoveAll();

    int32_t GetNumMainVars() const { return m_nNumMainVars; }
    int32_t GetNumTerms() const { return m_CrossTerms.GetCount() + GetNumSquareTerms(); }
    int32_t GetNumSquareTerms() const { return m_SquareTerms.GetLength(); }
    CVarWordSet& GetCrossTerms() { return m_CrossTerms; }
    const CVarWordSet& GetCrossTerms() const { return m_CrossTerms; }
    CVarWord& GetSquareTerms() { return m_SquareTerms; }
    const CVarWord& GetSquareTerms() const { return m_SquareTerms; }
    /// The main variables that may take part in terms.
    const CSet& GetSubSet() const { return m_SubSet; }

    /// One short identifier per term in term order: a cross term's letters (or, with a pattern
    /// that holds groups, its confounding text), cut to AnMaxLen unless -1; a square term's letter
    /// twice ("AA").
    void BuildInteractionIDList(std::vector<std::string>* pasIntIDs, int32_t AnMaxLen,
                                const CConfPatt* pConfPatt = nullptr) const;
    /// One readable name per term in term order from the main variables' names (asNames[n - 1] is
    /// the name of main variable n): cross terms join the names, each cut to an equal share of
    /// AnMaxLen (and to AnMaxSubLen when positive), with "*"; squares append "**2" to the name cut
    /// to AnMaxLen - 3 (and AnMaxSubLen). "Temp*Pres", "Temp**2" with the limits 39 and 4. A
    /// negative AnMaxLen means no limit.
    void BuildInteractionNameList(std::vector<std::string>* pasIntNames,
                                  const std::vector<std::string>& asNames, int32_t AnMaxLen,
                                  int32_t AnMaxSubLen) const;
    /// The same from a list of name objects (CName or pointers to them, anything with GetName()).
    template <class NameList>
    requires(!std::is_convertible_v<NameList, std::vector<std::string>>) void BuildInteractionNameList(
        std::vector<std::string>* pasIntNames, const NameList& names, int32_t AnMaxLen,
        int32_t AnMaxSubLen) const
    {
        std::vector<std::string> asNames;
        for (const auto& n : names) {
            if constexpr (requires { n->GetName(); }) {
                asNames.push_back(n->GetName());
            } else {
                asNames.push_back(n.GetName());
            }
        }
        BuildInteractionNameList(pasIntNames, asNames, AnMaxLen, AnMaxSubLen);
    }

    /// Replaces the subset and re-indexes the terms; terms whose variables left are dropped.
    void ChangeSubSet(const CSet& ArNewSet);
    /// A main variable is inserted at 0-based position AnVarIdx; with bAddToSubSet it joins the
    /// subset (and takes part in no term).
    void InsertVariable(int32_t AnVarIdx, bool bAddToSubSet);
    /// Removes the main variables, cross terms and square terms whose column numbers are in ArSet;
    /// the terms of a removed main variable must be among them.
    void RemoveVariables(const CSet& ArSet);
    /// Adds to ArSet the column numbers of all terms that involve a main variable in ArSet.
    void AddDependentTerms(CSet& ArSet) const;
    /// The cross terms become all two-variable interactions of the subset, or the two-variable
    /// first words of a pattern's groups.
    void AddAllCrossTerms(const CConfPatt* pConfPatt = nullptr);
    /// Removes the first cross term equal to AWord (check "CInteractionTermSet::RemoveCrossTerm - 1").
    void RemoveCrossTerm(const CVarWord& AWord);
    void RemoveCrossTerms(const CVarWordSet& AWords);
    /// Adds the square of main variable AnVarNo, which must be a subset member.
    void AddSquareTerm(int32_t AnVarNo);

    /// Whether the word (one variable: a square; more: a cross term) is a term of the model.
    bool HasIntSqu(const CVarWord& AWord) const;
    /// The main variables of the term in column AnTermColNo (the same one twice for a square; the
    /// first two of a longer cross term).
    void ISIndexToMainIndices(int32_t AnTermColNo, int32_t* pnMainIdx1, int32_t* pnMainIdx2) const;

private:
    /// The main-variable number of subset index k (0 when there is none).
    int32_t MainVarOf(int32_t k) const { return m_SubSet.GetMemberFromIndex(k + 1); }
    /// The word of the subset indices of the subset members that are in the set.
    CVarWord SubsetWordOf(const CSet& set) const;

    CSet m_SubSet;
    int32_t m_nNumMainVars = 0;
    CVarWordSet m_CrossTerms;
    CVarWord m_SquareTerms;
};
