#pragma once
// The plot-selection record of the descriptive-statistics plots: means, standard deviations,
// percentiles and precision per sample group, the groups of the levelled variables, single
// samples against the mean of all samples, and the cross-correlations as a table or a matrix.
//
// Group rows of the statistics matrices: All, Design, Center and Reference samples first, then one
// main group per level of each levelled variable, then the subgroups.

#include "plotselect/SelPreDefPlot.h"
#include "plotselect/SelStatChoices.h"
#include "plotting/VectorSpec.h"
#include "sets/Set.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CSampleGroupInfo;

class CSelStatPlot : public CSelPreDefPlot {
public:
    CSelStatPlot();
    ~CSelStatPlot() override;

    /// Bounds, flags and page defaults from a statistics result ("StatMean" 59, "LevelledVars" 3,
    /// "xRaw" 1).
    void ReInit(const std::string& sName, CResData* pRes) override;
    /// Page 0 becomes the general page; the group page only for designed data; the
    /// cross-correlation page only for a result holding cross-correlations.
    void ValidatePage() override;
    /// Whether the sheet offers the group page (designed data with levelled variables) and the
    /// cross-correlation page (the result holds "StatCorr").
    bool OffersGroupPage() const { return m_bDesignData && m_bHasLevVars; }
    bool OffersCrossCorrelationPage() const;

    void SetPlotSel(const SStatGenPage& page);
    void SetPlotSel(const SStatCompPage& page);
    void SetPlotSel(const SStatGroupPage& page);
    void SetPlotSel(const SStatScatPage& page);
    void SetPlotSel(const SStatCorrPage& page);
    SStatGenPage GetGenPage() const;
    SStatCompPage GetCompPage() const;

    /// The group rows of a choice as a set (also sets m_sSubgroupVars).
    CSet GroupRows(const SStatGroups& g);
    /// The 1-based main-group numbers of the levelled variables in a set of their numbers.
    CSet VarsToMainGroups(const CSet& vars) const;

    bool m_bCorrTable = false;
    bool m_bCorrMatrix = false;
    int32_t m_nFirstVar = 0, m_nLastVar = -1;
    CSet m_VarSet;
    int32_t m_nFirstLevVar = 0, m_nLastLevVar = 0;
    CSet m_LevVarSet;
    std::vector<std::string> m_lLevVarNames;
    int32_t m_nFirstGroup = 0, m_nLastGroup = -1;
    CSet m_GroupRowSet;
    int32_t m_nFirstSam = 0, m_nLastSam = -1;
    CSet m_SamSet;
    CSet m_KeepOutSamSet;
    bool m_bDesignData = false;
    bool m_bHasCenterSams = false;
    bool m_bHasRefSams = false;
    bool m_bHasLevVars = false;
    std::unique_ptr<CSampleGroupInfo> m_pGroupInfo;
    std::string m_sSubgroupVars;
    int32_t m_nGenPlot = 2;
    int32_t m_nGenPlotType = 0;
    SStatGroups m_Gen;
    int32_t m_nGenPT = 0;
    SStatGroups m_Comp;
    std::array<int32_t, 4> m_nGroupPageVar{};
    std::array<CVectorSpec, 4> m_MeanSpec;
    std::array<CVectorSpec, 4> m_SDevSpec;
    CVectorSpec m_PercentileSpec;
    CVectorSpec m_PrecisionSpec;
    CVectorSpec m_CorrSpec;
    CVectorSpec m_RawSpec;

private:
    CVectorSpec MeanLines(int32_t nCode, const char* sName, const std::string& sGroups) const;
    CVectorSpec MeanMatrix(int32_t nCode, const char* sName) const;
    CVectorSpec Percentiles(const std::string& sGroups) const;
    std::string VarText() const { return m_VarSet.GetIntervalString(); }
    std::vector<std::string> m_LevVarNameTexts; ///< the names the group information borrows
};

/// Registers the record of the statistics plots with the result viewer's record table.
void RegisterStatSelRecord();
