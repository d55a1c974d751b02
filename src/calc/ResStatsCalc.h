#pragma once
// The descriptive statistics analysis: for every sample group of the analysed data the number of
// values, mean, standard deviation, percentiles and, on request, the correlation matrix of the
// used main X variables of the group's used samples, stored in the statistics result matrices.
// A plain table (no design) without level variables computes only "All samples"; the other three
// predefined groups then hold missing values. Kept-out samples join no group.

#include "calc/RegressionCalc.h"
#include "results/ResStatsData.h"

#include <cstdint>
#include <memory>
#include <string>

class CRawStatsArray;
class CSampleGroupInfo;

class CResStatsCalc : public CRegressionCalc<CResStatsData> {
public:
    /// The percent dialog "Statistics Progress"; the run is true when it finished.
    CResStatsCalc();
    ~CResStatsCalc() override;

    /// Writes the group names (variable and level texts) into a group dimension's name list.
    void SetGroupVectorNames(CNameList* ApVecNames) override;

    /// The analysis: 0 when it finished, 1 when the user stopped it.
    int32_t Calculate() override;
    /// A new set of the sample numbers of group AnGroupNo (kept-out samples only in "All samples").
    std::unique_ptr<CSet> MakeGroupSampleSet(const CSampleGroupInfo& groups, int32_t AnGroupNo);
    /// The rows of the preliminary X of the group's used samples.
    void GetGroupSamples(const CSampleGroupInfo& groups, int32_t AnGroupNo, CFloatArray* ApafAr);

    void SetCrossCorrelation(bool b) { m_bCrossCorrelation = b; }
    bool GetCrossCorrelation() const { return m_bCrossCorrelation; }

protected:
    /// Lets pending window messages through.
    virtual void CalcYieldTime();

    bool m_bCrossCorrelation = true;
};
