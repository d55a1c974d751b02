#pragma once
// Plackett-Burman screening designs (4 to 32 two-level variables in the next multiple of 4 runs,
// from cyclic generating rows or, for 28 runs, three blocks) and Box-Behnken response-surface
// designs (3 to 6 three-level variables, groups of variables at low and high, the others at the
// centre). Neither takes new levels or loses variables.

#include "design/FullFactDsg.h"

inline constexpr int32_t MIN_PB_DVARS = 4, MAX_PB_DVARS = 32, MIN_BB_DVARS = 3, MAX_BB_DVARS = 6;

/// The cube points of a design whose runs follow from its number of variables alone: no level is
/// added once there are points, no variable is deleted and none is fully varied. The checks are
/// named after the class (`sClass`, e.g. "CPlacBurmCubePtAr::AddLevel(),1"); every variable has
/// `nLevels` levels.
class CFixedCubePtAr : public CCubePtAr {
public:
    /// The points of the variables' levels, made once (check "<class>::Initialize(),1").
    void Initialize(const std::vector<int32_t>& AanLevelIndType);
    bool IsInitialized() const override { return m_bOwnInitialized; }
    bool HasExpectedNumPoints() const override { return GetNumPoints() == ExpectedNumPoints(GetNumVars()); }
    void AddLevel(int32_t AnVarNo, int32_t AnLevel) override;
    void DeleteVariable(int32_t AnVarNo) override;
    void Reset() override;
    int32_t GetNumFullyVariedVars() const override { return 0; }
    bool GetNextFullyVariedVarNo(int32_t* pnVarNo) const override;
    int32_t GetLastFullyVariedVarNo() const override;

protected:
    CFixedCubePtAr(const char* sClass, int32_t nLevels) : m_sClass(sClass), m_nLevels(nLevels) {}
    virtual int32_t ExpectedNumPoints(int32_t AnNumVars) const = 0;
    /// The name of a check: the class, then `sWhat`.
    std::string Tag(const char* sWhat) const { return std::string(m_sClass) + sWhat; }

private:
    const char* m_sClass;
    int32_t m_nLevels;
    bool m_bOwnInitialized = false;
};

class CPlacBurmCubePtAr : public CFixedCubePtAr {
public:
    CPlacBurmCubePtAr() : CFixedCubePtAr("CPlacBurmCubePtAr", 2) {}
    /// (AnNumVars div 4) x 4 + 4 (checks "CPlacBurmCubePtAr::CalcNumPoints,1" and ",2").
    static int32_t CalcNumPoints(int32_t AnNumVars);
    void CreateCube() override;

protected:
    int32_t ExpectedNumPoints(int32_t AnNumVars) const override { return CalcNumPoints(AnNumVars); }
};

class CBoxBehnkenCubePtAr : public CFixedCubePtAr {
public:
    CBoxBehnkenCubePtAr() : CFixedCubePtAr("CBoxBehnkenCubePtAr", 3) {}
    /// 12, 24, 40, 48 for 3 to 6 variables (checks "CBoxBehnkenCubePtAr::CalcNumPoints,1", ",2").
    static int32_t CalcNumPoints(int32_t AnNumVars);
    /// 3, 3, 6, 6 for 3 to 6 variables.
    static int32_t CalcNumCenterSamples(int32_t AnNumVars);
    void CreateCube() override;

protected:
    int32_t ExpectedNumPoints(int32_t AnNumVars) const override { return CalcNumPoints(AnNumVars); }
};

/// A design of those cube points (`Cube`, for MinVars to MaxVars design variables): it takes no
/// new levels, loses no variables and extends from no other design. The checks are named after
/// the design's class (`sClass`).
template <class Cube, int32_t MinVars, int32_t MaxVars>
class CFixedRunsDsg : public CFullFactDsg {
public:
    bool CanExtendFrom(const CBaseDesign&) const override { return false; }
    void InitPtArrays() override;
    bool ExtAddLevelsAllowed() const override { return false; }
    bool ExtDeleteVariablesAllowed() const override { return false; }
    void AddLevelPtAr(int32_t AnVarNo, int32_t AnLevel) override;
    void DeleteVariablePtAr(int32_t AnVarNo) override;
    int64_t PlannedNumSamples() const override;

protected:
    explicit CFixedRunsDsg(const char* sClass) : m_sClass(sClass) {}
    std::string Tag(const char* sWhat) const { return std::string(m_sClass) + sWhat; }

private:
    const char* m_sClass;
};

class CPlacBurmDsg : public CFixedRunsDsg<CPlacBurmCubePtAr, MIN_PB_DVARS, MAX_PB_DVARS> {
public:
    CPlacBurmDsg() : CFixedRunsDsg("CPlacBurmDsg") {}
    /// Every design variable two-level ("CPlacBurmDsg::CreateFromScratch,1").
    bool CreateFromScratch(const CVarPropsList& ArlVarProps, const std::vector<std::string>& AasVarNames,
                           const CVarProps& rDefVarProps, const CSamProps& rDefSamProps,
                           int32_t AnNumCenterSamples, CRefPointList& ArlRefPoints, int32_t AnNumReplicates);
    int32_t GetDesignFileTypeCode() const override { return FTC_DATA_DES_PLACKETTBURMAN; }
    void GetAllowedInteractions(CInteractionTermSet* ApInteractions) override;
};

class CBoxBehnkenDsg : public CFixedRunsDsg<CBoxBehnkenCubePtAr, MIN_BB_DVARS, MAX_BB_DVARS> {
public:
    CBoxBehnkenDsg() : CFixedRunsDsg("CBoxBehnkenDsg") {}
    /// Every design variable two-level (",1") and continuous (",2"), with its centre value.
    bool CreateFromScratch(const CVarPropsList& ArlVarProps, const std::vector<std::string>& AasVarNames,
                           const CVarProps& rDefVarProps, const CSamProps& rDefSamProps,
                           int32_t AnNumCenterSamples, CRefPointList& ArlRefPoints, int32_t AnNumReplicates);
    int32_t GetDesignFileTypeCode() const override { return FTC_DATA_DES_BOXBEHNKEN; }
    void GetAllowedInteractions(CInteractionTermSet* ApInteractions) override;
};

/// The generating row of an N-run table ("+" high, "-" low); empty for 28 and other N.
const char* PlackettBurmanRow(int32_t N);
