#pragma once
// Fraction generators: the generator words of a two-level fractional factorial design, the
// defining relation (all products of the generators) with the confounding pattern computed from
// it, and the built-in table of recommended generator sets by number of variables and runs.
//
// A generator is written "D=ABC" or, as a design table stores it, as its defining word "ABCD";
// both read as the same word.

#include "sets/VarWord.h"
#include "store/SmallRecords.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline constexpr int32_t MAX_FRAC_DVARS = 15, MAX_FRAC_LOGSAMPLES = 7;

class CDefRelationSet;

class CGeneratorSet : public CVarWordSet {
public:
    /// The unique variables of the generator at pos (the variables of no other generator), or of
    /// all generators when pos is end().
    CVarWord GetUniqueVars(const_iterator pos) const;
    CVarWord GetUniqueVars() const { return GetUniqueVars(end()); }
    /// The generated variables: the highest unique variable of every generator.
    CVarWord GetGeneratedVars() const;
    /// The generator of a variable in the other variables (check "CGeneratorSet::GetGenerator()").
    CVarWord GetGenerator(const CVarWord& AVariable) const;
    /// One text per generator, "D=AB", by generated variable ascending
    /// (check "CGeneratorSet::BuildGeneratorStrings(),1").
    void BuildGeneratorStrings(std::vector<std::string>* ApsGenStrings) const;
    /// The defining relation: the products of every non-empty subset of the generators.
    std::unique_ptr<CDefRelationSet> CreateDefRelationSet() const;
    /// The confounding pattern of variables 0..nVars-1 up to the order.
    std::unique_ptr<CConfPatt> CalcConfPattern(int32_t nVars, int32_t nOrder) const;
    /// The shortest defining word; 0 without generators.
    int32_t CalcResolution() const;
    /// Removes a design variable from the fraction (checks "CGeneratorSet::DeleteVariable(),1"
    /// to ",3").
    void DeleteVariable(const CVarWord& AVariable);
};

class CDefRelationSet : public CVarWordSet {
public:
    /// Check "CDefRelationSet::CalcConfPattern(),1" to ",3".
    std::unique_ptr<CConfPatt> CalcConfPattern(const CVarWord& AConfVars, int32_t nOrder) const;
    /// Bits needed to write the word count: 1 word 1, 3 words 2, 7 words 3.
    int32_t GetNumGenerators() const;
    /// Not provided ("CDefRelationSet::ExtractGenerators()").
    std::unique_ptr<CGeneratorSet> ExtractGenerators() const;
    /// Reports "CDefRelationSet::DeleteVariable(),1", then removes the variable.
    void DeleteVariable(const CVarWord& AVariable);
};

class CFracDsgGenerators {
public:
    void Initialize();
    /// The set at (variables - 1, log2(runs) - 1), still owned by the table, or null
    /// (check "CFracDsgGenerators::GetGenerators()").
    const CGeneratorSet* GetGenerators(int32_t AnNumVars, int32_t AnLogNumSamples) const;
    /// 0 for an empty cell (check "CFracDsgGenerators::GetResolution()").
    int32_t GetResolution(int32_t AnNumVars, int32_t AnLogNumSamples) const;
    bool IsInitialized() const { return m_bInitialized; }

private:
    std::array<std::array<std::unique_ptr<CGeneratorSet>, MAX_FRAC_LOGSAMPLES>, MAX_FRAC_DVARS> m_apSets;
    std::array<std::array<int32_t, MAX_FRAC_LOGSAMPLES>, MAX_FRAC_DVARS> m_anResolutions{};
    bool m_bInitialized = false;
};

/// One generator word per stored record, in order ("ABCD" and "D=ABC" alike).
std::unique_ptr<CGeneratorSet> CreateGeneratorSet(const std::vector<std::unique_ptr<CGenerator>>& records);
