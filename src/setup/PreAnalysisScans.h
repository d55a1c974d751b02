#pragma once
// The data scans of the checks that run before a calculator is made, and the component limit of
// the PCA and regression sheet as a function of the counts. The scans read whole vectors of the
// table (and of the interaction and square effects beside it) through a vector source.

#include "matrix/SamProps.h"
#include "sets/Set.h"

#include <cstdint>
#include <functional>
#include <vector>

class CRawData;

namespace setup {

/// Axis of the vectors a scan inspects: samples (rows) or variables (columns).
inline constexpr int AXIS_SAMPLES = 0, AXIS_VARIABLES = 1;

/// One vector of the table: a variable column (bColumn) over every sample, or a sample row over
/// every variable followed by the extension's columns. Numbers count from 1; element i of the
/// vector holds number i + 1 of the other axis.
class IVectorSource {
public:
    virtual ~IVectorSource() = default;
    virtual std::vector<float> GetVector(bool bColumn, int32_t nNumber) const = 0;
};

/// The table's value matrix, with optional extension columns (the interaction and square effects
/// of the X set): variable n + k (n = the table's width) is extension column k. A number outside
/// the table and the extension gives an empty vector.
class CTableVectorSource : public IVectorSource {
public:
    /// `pExtColumns`: each entry one column of the table's height; kept by reference.
    explicit CTableVectorSource(const CRawData& table,
                                const std::vector<std::vector<float>>* pExtColumns = nullptr);
    std::vector<float> GetVector(bool bColumn, int32_t nNumber) const override;

private:
    const CRawData& m_table;
    const std::vector<std::vector<float>>* m_pExt;
};

/// Vectors whose inspected values are all missing (bAll) or of which at least one is missing.
/// `pRestrict` lists the positions inspected in each vector (null: all; empty: none, so nothing
/// is found). True when something was found; `found` holds exactly the findings.
bool FindMissingVectors(const IVectorSource& src, int nAxis, bool bAll, const CSet& vectors, CSet& found,
                        const CSet* pRestrict);

/// Variables that are constant over the given samples: the engine's constant-variable test over
/// the values present. A variable with no value present is not reported here (the missing-value
/// checks deal with it).
bool FindConstantVariables(const IVectorSource& src, const CSet& variables, CSet& found, const CSet& samples);

/// Vectors whose present inspected values all equal each other (nothing when !bEnable). A vector
/// with no value present is not reported.
bool FindConstantVectors(const IVectorSource& src, int nAxis, bool bEnable, const CSet& vectors, CSet& found,
                         const CSet* pRestrict);

/// The variables (among `variables`) missing in at least one of the samples.
bool GetMissingInSamples(const IVectorSource& src, const CSet& samples, CSet& found, const CSet& variables);

/// What the component limit depends on.
struct SPCLimitCounts {
    int32_t nUsedX = 0;                ///< X set minus kept-out X
    int32_t nUsedSamples = 0;          ///< sample set minus kept-out samples
    int32_t nValidation = VM_LEVERAGE; ///< VM_LEVERAGE, VM_TESTSET or VM_CROSSVAL
    int32_t nTestSamples = 0;          ///< test set: the number of test samples
    int32_t nFrozen = 0;               ///< cross validation: the frozen calibration samples
    int32_t nLargestSegment = 0;       ///< cross validation: the size of the largest segment
    bool bCenter = true;
};

/// min(|used X|, calibration samples - centring - largest segment), 99 when that is 100 or more.
/// May be below 1 (too few samples).
int32_t ComputeMaxNumPCs(const SPCLimitCounts& c);

} // namespace setup
