#pragma once
// Plackett-Burman screening designs (4 to 32 two-level variables in the next multiple of 4 runs,
// from cyclic generating rows or, for 28 runs, three blocks) and Box-Behnken response-surface
// designs (3 to 6 three-level variables, groups of variables at low and high, the others at the
// centre). Neither takes new levels or loses variables.

#include "design/FullFactDsg.h"

inline constexpr int32_t MIN_PB_DVARS = 4, MAX_PB_DVARS = 32, MIN_BB_DVARS = 3, MAX_BB_DVARS = 6;

class CPlacBurmCubePtAr : public CCubePtAr {
public:
    /// (AnNumVars div 4) x 4 + 4 (checks "CPlacBurmCubePtAr::CalcNumPoints,1" and ",2").
    static int32_t CalcNumPoints(int32_t AnNumVars);
    /// Check "CPlacBurmCubePtAr::Initialize(),1".
    void Initialize(const std::vector<int32_t>& AanLevelIndType);
    bool IsInitialized() const override { return m_bOwnInitialized; }
    bool HasExpectedNumPoints() const override { return GetNumPoints() == CalcNumPoints(GetNumVars()); }
    void AddLevel(int32_t AnVarNo, int32_t AnLevel) override;
    void DeleteVariable(int32_t AnVarNo) override;
    void Reset() override;
    int32_t GetNumFullyVariedVars() const override { return 0; }
    bool GetNextFullyVariedVarNo(int32_t* pnVarNo) const override;
    int32_t GetLastFullyVariedVarNo() const override;
    void CreateCube() override;

private:
    bool m_bOwnInitialized = false;
};

class CPlacBurmDsg : public CFullFactDsg {
public:
    void Initialize() override;
    /// Every design variable two-level ("CPlacBurmDsg::CreateFromScratch,1").
    bool CreateFromScratch(const CVarPropsList& ArlVarProps, const std::vector<std::string>& AasVarNames,
                           const CVarProps& rDefVarProps, const CSamProps& rDefSamProps,
                           int32_t AnNumCenterSamples, CRefPointList& ArlRefPoints, int32_t AnNumReplicates);
    bool CanExtendFrom(const CBaseDesign&) const override { return false; }
    int32_t GetDesignFileTypeCode() const override { return FTC_DATA_DES_PLACKETTBURMAN; }
    void GetAllowedInteractions(CInteractionTermSet* ApInteractions) override;
    void InitPtArrays() override;
    bool ExtAddLevelsAllowed() const override { return false; }
    bool ExtDeleteVariablesAllowed() const override { return false; }
    void AddLevelPtAr(int32_t AnVarNo, int32_t AnLevel) override;
    void DeleteVariablePtAr(int32_t AnVarNo) override;
    int64_t PlannedNumSamples() const override;
};

class CBoxBehnkenCubePtAr : public CCubePtAr {
public:
    /// 12, 24, 40, 48 for 3 to 6 variables (checks "CBoxBehnkenCubePtAr::CalcNumPoints,1", ",2").
    static int32_t CalcNumPoints(int32_t AnNumVars);
    /// 3, 3, 6, 6 for 3 to 6 variables.
    static int32_t CalcNumCenterSamples(int32_t AnNumVars);
    /// Check "CBoxBehnkenCubePtAr::Initialize(),1".
    void Initialize(const std::vector<int32_t>& AanLevelIndType);
    bool IsInitialized() const override { return m_bOwnInitialized; }
    bool HasExpectedNumPoints() const override { return GetNumPoints() == CalcNumPoints(GetNumVars()); }
    void AddLevel(int32_t AnVarNo, int32_t AnLevel) override;
    void DeleteVariable(int32_t AnVarNo) override;
    void Reset() override;
    int32_t GetNumFullyVariedVars() const override { return 0; }
    bool GetNextFullyVariedVarNo(int32_t* pnVarNo) const override;
    int32_t GetLastFullyVariedVarNo() const override;
    void CreateCube() override;

private:
    bool m_bOwnInitialized = false;
};

class CBoxBehnkenDsg : public CFullFactDsg {
public:
    void Initialize() override;
    /// Every design variable two-level (",1") and continuous (",2"), with its centre value.
    bool CreateFromScratch(const CVarPropsList& ArlVarProps, const std::vector<std::string>& AasVarNames,
                           const CVarProps& rDefVarProps, const CSamProps& rDefSamProps,
                           int32_t AnNumCenterSamples, CRefPointList& ArlRefPoints, int32_t AnNumReplicates);
    bool CanExtendFrom(const CBaseDesign&) const override { return false; }
    int32_t GetDesignFileTypeCode() const override { return FTC_DATA_DES_BOXBEHNKEN; }
    void GetAllowedInteractions(CInteractionTermSet* ApInteractions) override;
    void InitPtArrays() override;
    bool ExtAddLevelsAllowed() const override { return false; }
    bool ExtDeleteVariablesAllowed() const override { return false; }
    void AddLevelPtAr(int32_t AnVarNo, int32_t AnLevel) override;
    void DeleteVariablePtAr(int32_t AnVarNo) override;
    int64_t PlannedNumSamples() const override;
};

/// The generating row of an N-run table ("+" high, "-" low); empty for 28 and other N.
const char* PlackettBurmanRow(int32_t N);
