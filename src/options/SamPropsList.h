#pragma once
// The property list of the samples of one analysis set-up: row names, test-sample codes, samples
// by design point type, and the checks that keeping samples out of a designed table's analysis
// leaves at least one replicate of every design point (and one centre sample).

#include "options/PropsList.h"

#include <functional>

class CMatrix;
class CRawData;

namespace opt {

/// Asks the user which replicates of a group to take back from the keep-out list: `group` is the
/// replicate group, all of it kept out. Returns false on Cancel; on OK `keepOut` holds the members
/// of `group` that stay kept out (fewer than the group). The set-up window supplies it.
using ReplicateChooser = std::function<bool(const CSet& group, CSet& keepOut)>;

class CSamPropsList : public CPropsList {
    DECLARE_SERIAL(CSamPropsList)

public:
    CSamPropsList();
    ~CSamPropsList() override;

    void RemoveNameList() override { m_pRowNames.reset(); }
    std::string GetName(int32_t nVecNo) const override { return GetRowName(nVecNo); }
    bool NameListRemoved() const override { return !m_pRowNames; }

    /// Copies the row names of the matrix view. Checks "CSamPropsList::InitRowNames-1" (pMI given)
    /// and "-2" (it has row names).
    void InitRowNames(const CMatrixInfo* pMI);
    /// The name of sample n (from 1); check "CSamPropsList::GetRowName-1" (names attached), "-2"
    /// (a name of that number); "" after a continued report.
    std::string GetRowName(int32_t nSamNo) const;

    /// Samples (of pScope, or all) whose design point type is nType (or is not, with bOthers).
    int32_t GetSamplesOfType(int32_t nType, bool bOthers, const CSet* pScope, CSet& rOut) const;
    /// Empties rTest, then adds every sample of rScope coded SRC_TEST_SAMPLE.
    void GetTestSamples(const CSet& rScope, CSet& rTest) const;
    /// Samples of rScope in rTest get SRC_TEST_SAMPLE, the others of rScope 1.
    void SetTestSamples(const CSet& rScope, const CSet& rTest);

    /// The response-surface rule: at least one centre sample of pSet stays in. Messages 10118,
    /// 10064 (then the chooser) and 10062. *pbChanged tells whether pKeepOut changed. False when
    /// there is no centre sample in the selection or the user cancelled.
    bool CheckForCenterReplicates(const CSet* pSet, CSet* pKeepOut, const CSet* pCenterSampleSet,
                                  const ReplicateChooser& choose, bool* pbChanged);
    /// At least one replicate of every kept-out sample of type nType (DPT_CUBE, DPT_STAR,
    /// DPT_CENTER) stays in; replicates are samples with exactly the same name. False on Cancel.
    bool CheckForReplicates(CSet* pKeepOut, const ReplicateChooser& choose, int32_t nType);
    /// Whether a run of same-named samples of type nType in pSamSet has a missing value (bAll:
    /// all of its samples have one) in the variables of pVarSet.
    bool HasSampleOkReplicates(CRawData* pRawData, bool bAll, int32_t nType, const CSet* pSamSet,
                               const CSet* pVarSet) const;
    /// Whether row nSamNo holds a missing value in a column of pVarSet.
    static bool HasSampleMissingValues(const CMatrix* pMatrix, int32_t nSamNo, const CSet* pVarSet);

    void Serialize(plat::CArchive& ar) override;

private:
    std::unique_ptr<std::vector<std::string>> m_pRowNames;
};

} // namespace opt
