#pragma once
// The two-level fractional factorial design 2^(n-k): the base variables run in standard order and
// every generated variable is the product of its generator's variables. The design keeps its
// generator records (defining words, "ABCD"), reduction, resolution and confounding pattern.

#include "design/FullFactDsg.h"
#include "design/Generators.h"

class CFracCubePtAr : public CCubePtAr {
public:
    /// Checks "CFracCubePtAr::Initialize(),1".
    void Initialize(const std::vector<int32_t>& AanLevelIndType, const CGeneratorSet& generators);
    bool IsInitialized() const override { return m_bOwnInitialized; }
    bool IsValid() const override { return CCubePtAr::IsValid() && AssertGeneratorsApply(); }
    bool HasExpectedNumPoints() const override;
    void AddLevel(int32_t AnVarNo, int32_t AnLevel) override;
    void DeleteVariable(int32_t AnVarNo) override;
    void Reset() override;
    int32_t GetNumFullyVariedVars() const override { return GetNumVars() - m_Generators.GetCount(); }
    bool GetNextFullyVariedVarNo(int32_t* pnVarNo) const override;
    int32_t GetLastFullyVariedVarNo() const override;
    void CreateCube() override;

    /// 2^(AnNumVars - AnReduction) (checks "CFracCubePtAr::CalcNumPoints(),1" to ",3").
    static int64_t CalcNumPoints(int32_t AnNumVars, int32_t AnReduction);
    void SetGenerators(const CGeneratorSet& generators) { m_Generators = generators; }
    const CGeneratorSet& GetGenerators() const { return m_Generators; }
    CVarWord GetGeneratedVars() const { return m_Generators.GetGeneratedVars(); }
    CVarWord GetFullyVariedVars() const;
    int32_t CalcResolution() const { return m_Generators.CalcResolution(); }
    std::unique_ptr<CConfPatt> CalcConfPattern() const;
    bool AssertGeneratorsApply() const;
    /// The level of a generated variable: HIGH when an even number of g's variables are LOW.
    int32_t ApplyGenerators(int32_t AnPointNo, const CVarWord& g) const;
    void ApplyGenerators();

private:
    CGeneratorSet m_Generators;
    bool m_bOwnInitialized = false;
};

class CFracFactDsg : public CFullFactDsg {
public:
    /// Every design variable two-level; the generator set stays the caller's.
    bool CreateFromScratch(const CVarPropsList& ArlVarProps, const std::vector<std::string>& AasVarNames,
                           const CVarProps& rDefVarProps, const CSamProps& rDefSamProps,
                           int32_t AnNumCenterSamples, CRefPointList& ArlRefPoints, int32_t AnNumReplicates,
                           const CGeneratorSet& generators);
    bool CanExtendFrom(const CBaseDesign&) const override { return false; }
    int32_t GetDesignFileTypeCode() const override { return FTC_DATA_DES_FRACFACTORIAL; }
    void GetAllowedInteractions(CInteractionTermSet* ApInteractions) override;
    void InitPtArrays() override;
    bool ExtAddLevelsAllowed() const override { return false; }
    void AddLevelPtAr(int32_t AnVarNo, int32_t AnLevel) override;
    void DeleteVariablePtAr(int32_t AnVarNo) override;
    int64_t PlannedNumSamples() const override;

private:
    /// Generator records, reduction, resolution and confounding pattern from the cube's generators.
    void StoreFractionDescription();
};
