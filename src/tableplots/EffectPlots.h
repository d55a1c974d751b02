#pragma once
// The plots of a designed experiment's effects: the multiple comparison of a design variable's
// levels for one response (level means sorted by value, the groups of levels that do not differ
// at the chosen significance level, the means of chosen reference samples), the main effect of a
// two-level variable (the means at its low, high and centre levels) and the interaction of two
// variables (the means of the four cells of their low and high levels). Every number comes from
// the result; the plots only average responses and group the means.
//
// Initialize answers 0 (drawable), 2 (nothing to draw) or 4 (the multiple-comparison acceptance
// value is missing for the significance level).

#include "numeric/FloatArray.h"
#include "plotting/Plot.h"
#include "sets/Set.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CResData;

/// Result code of a multiple comparison without an acceptance value for its level.
inline constexpr int32_t PERR_NO_ACCEPTANCE = 4;
/// Result code of a plot with nothing to draw.
inline constexpr int32_t PERR_NOTHING = 2;

/// One level mean: the mean response and the level's number (from 1, in level-list order).
struct MEANLEVEL {
    float fMean = 0.0f;
    int32_t nLevel = 0;
    bool operator==(const MEANLEVEL&) const = default;
};

// --- the computations behind the plots (no result needed) ---

/// Sorts level means ascending; equal means keep their level order.
void SortLevelMeans(std::vector<MEANLEVEL>& means);
/// The groups of sorted means: from each mean, the run of following means within fAcceptance of
/// it; a run is a group only when it reaches further than the groups before it. Each group holds
/// level numbers.
std::vector<CSet> MakeMultCompGroups(const std::vector<MEANLEVEL>& sorted, float fAcceptance);
/// The mean of y over the samples whose x equals fLevel exactly (float sums); missing when no
/// sample is at the level (after the report sTag, "nNumSam > 0"). Missing y values are skipped.
float LevelMean(const CFloatArray& x, const CFloatArray& y, float fLevel, const char* sTag);
/// The means of the four cells (x1 low/high by x2 low/high: ll, lh, hl, hh) by exact comparison;
/// a cell without samples is missing after its report ("n1 > 0" ... "n4 > 0", tags sTags[c]).
std::array<float, 4> CellMeans(const CFloatArray& x1, const CFloatArray& x2, const CFloatArray& y,
                               float fLow1, float fHigh1, float fLow2, float fHigh2,
                               const std::array<const char*, 4>& sTags);
/// The reference points' names and mean responses of the chosen reference samples: for each point
/// (in list order) the chosen samples (numbers 1..N of the reference samples) that belong to it,
/// averaged; a point of several samples is named "%s (%d)". Numbers outside 1..N are skipped.
void ReferenceMeans(const std::vector<std::string>& pointNames, const std::vector<int32_t>& samplePoint,
                    const CFloatArray& yRef, const CSet& chosen, std::vector<std::string>& names,
                    std::vector<float>& means);

/// The multiple comparison of one design variable's levels for one response.
class CMultCompPlot : public CPlot {
    DECLARE_SERIAL(CMultCompPlot)

public:
    CMultCompPlot();
    ~CMultCompPlot() override;

    int32_t Initialize(CDocData* pDocData, int32_t nPlotNo) override;
    CPlot& operator=(const CPlot& src) override;
    int32_t GetVectorProperty(int32_t) const override { return 0; }
    int32_t GetIndexPC(int32_t) const override { return 0; }
    void GetSelXVarName(std::string& sOut, int32_t) const override { sOut = m_sXVarName; }
    void GetSelYVarName(std::string& sOut, int32_t) const override { sOut = m_sYVarName; }
    int32_t CalculatePlot() override;
    /// Loads into a new plot and takes it over only when the whole image was read and is
    /// consistent (counts against the bytes left, group records of class CSet).
    void Serialize(plat::CArchive& ar) override;
    /// The browser name of point nIndex (the pane's point identification).
    std::string GetCellName(int32_t nVec, int32_t nIndex, int32_t nAxis) const override;
    const std::string& CellNameRef(int32_t nVec, int32_t nIndex, int32_t nAxis,
                                   std::string& sBuf) const override
    {
        sBuf = GetCellName(nVec, nIndex, nAxis);
        return sBuf;
    }
    int32_t GetNoOfBrowserRecords() const override { return std::max(0, m_nElements); }

    /// Regroups for another significance level: 0 when the level is the plot's or the groups were
    /// made for it, 4 when the result has no acceptance value for it (the plot is unchanged).
    int32_t RecalculatePlot(int32_t nSigLevel);
    /// The mean of a level number; missing when the plot has no such level.
    float GetMeanValue(int32_t nLevel) const;
    /// Level name of a group member (members counted group by group) or the name of a reference
    /// (indices after the members); empty after the report for another index.
    std::string GetCellName(int32_t nIdxBI) const;
    /// Appends a copy of a group.
    void AddGroup(const CSet& group) { m_GroupList.push_back(group); }
    void MakeGroups();

    int32_t m_nXVar = 0;
    std::string m_sXVarName;
    int32_t m_nNumLevels = 0;
    std::vector<std::string> m_LevelNames;
    int32_t m_nNumObs = 0;
    int32_t m_nYVar = 0;
    std::string m_sYVarName;
    std::vector<MEANLEVEL> m_pMeans;
    int32_t m_nNumRefs = 0;
    std::vector<std::string> m_RefNames;
    CFloatArray m_Refs;
    std::vector<CSet> m_GroupList;
    int32_t m_nSigLevel = 0;
    float m_fPValue = 0.0f;
    float m_fAcceptance = 0.0f;

private:
    /// 0 on success, 2 when the variable has no levels or the result lacks what is read.
    int32_t ReadLevels(CResData& res);
    void ReadNames(CResData& res);
    void GetReferences(CResData& res);
    int32_t GetMeanYValues(CResData& res);
    /// The acceptance value of a level from "MultCompT"; missing when there is none.
    float ReadAcceptance(CResData& res, int32_t nSigLevel, const char* sTag) const;
};

/// The main effect of one two-level design variable on one response.
class CMainEffPlot : public CPlot {
    DECLARE_SERIAL(CMainEffPlot)

public:
    CMainEffPlot();

    int32_t Initialize(CDocData* pDocData, int32_t nPlotNo) override;
    CPlot& operator=(const CPlot& src) override;
    int32_t GetIndexPC(int32_t) const override { return 0; }
    void GetSelXVarName(std::string& sOut, int32_t) const override { sOut = m_sXVarName; }
    void GetSelYVarName(std::string& sOut, int32_t) const override { sOut = m_sYVarName; }
    int32_t CalculatePlot() override;
    void Serialize(plat::CArchive& ar) override;

    int32_t m_nXVar = 0;
    std::string m_sXVarName;
    int32_t m_nYVar = 0;
    std::string m_sYVarName;
    float m_fEffect = 0.0f;
    float m_fPValue = 0.0f;
    bool m_bHasCenter = false;
    std::string m_sLowName, m_sHighName, m_sCenterName;
    float m_fLow = 0.0f, m_fHigh = 1.0f, m_fCenter = 0.0f;
    float m_fMeanLow = 0.0f, m_fMeanHigh = 0.0f, m_fMeanCenter = 0.0f;
    int32_t m_nTestMethod = 0;

private:
    void ReadNames(CResData& res);
};

/// The interaction of two two-level design variables on one response.
class CIntEffPlot : public CPlot {
    DECLARE_SERIAL(CIntEffPlot)

public:
    CIntEffPlot();

    int32_t Initialize(CDocData* pDocData, int32_t nPlotNo) override;
    CPlot& operator=(const CPlot& src) override;
    int32_t GetIndexPC(int32_t) const override { return 0; }
    void GetSelXVarName(std::string& sOut, int32_t) const override { sOut = m_sXVar1Name; }
    void GetSelYVarName(std::string& sOut, int32_t) const override { sOut = m_sYVarName; }
    std::string GetInteractionName() const override { return m_sTermName; }
    std::string GetTermName() const { return m_sTermName; }
    int32_t CalculatePlot() override;
    void Serialize(plat::CArchive& ar) override;

    int32_t m_nTerm = 0;
    std::string m_sTermName;
    int32_t m_nXVar1 = 0;
    std::string m_sXVar1Name;
    int32_t m_nXVar2 = 0;
    std::string m_sXVar2Name;
    int32_t m_nYVar = 0;
    std::string m_sYVarName;
    float m_fEffect = 0.0f;
    float m_fPValue = 0.0f;
    std::string m_sLowName1, m_sHighName1;
    float m_fLow1 = 0.0f, m_fHigh1 = 1.0f;
    std::string m_sLowName2, m_sHighName2;
    float m_fLow2 = 0.0f, m_fHigh2 = 1.0f;
    std::array<float, 4> m_fCellMean{};
    int32_t m_nTestMethod = 0;

private:
    bool GetVarLevels(CResData& res, int32_t nVar, float* pfLow, float* pfHigh, std::string* psLow,
                      std::string* psHigh) const;
    void ReadNames(CResData& res);
};

/// Registers the three plot classes by name and their plot makers with the pane.
void RegisterEffectPlots();
