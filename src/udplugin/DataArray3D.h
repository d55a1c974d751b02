#pragma once
// The three-way data object an analysis component works on: a working copy of the samples of one
// set over the (primary, secondary) variable pairs of two sets of a three-way table, with the
// table numbers behind them, in the table's order (the secondary variable fastest). Members answer
// the component interface's result codes.

#include "plugins/ComponentAbi.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace udplugin {

class CVeltDataArrayDrv3D {
public:
    /// `pri`, `sec`, `sams`: ascending table numbers (from 1); `values` by sample, then primary,
    /// then secondary (missing where short); `bOverTable` false for a bare matrix (no number vectors).
    CVeltDataArrayDrv3D(std::vector<int32_t> pri, std::vector<int32_t> sec, std::vector<int32_t> sams,
                        std::vector<float> values, bool bOverTable = true);

    int32_t GetDimensions(int32_t* pnPri, int32_t* pnSec, int32_t* pnSams) const;
    int32_t GetMissing(float* pf) const;
    int32_t GetValue(int32_t p, int32_t s, int32_t n, float* pf) const;
    /// Infinities and NaN are stored as the missing value.
    int32_t SetValue(int32_t p, int32_t s, int32_t n, float f);
    int32_t GetColumnVector(int32_t p, int32_t s, int32_t n, int32_t nCount, float* pf,
                            int32_t* pnRead) const;
    int32_t SetColumnVector(int32_t p, int32_t s, int32_t n, int32_t nCount, const float* pf);
    int32_t GetRowVector(int32_t p, int32_t s, int32_t n, int32_t nCount, float* pf, int32_t* pnRead) const;
    int32_t SetRowVector(int32_t p, int32_t s, int32_t n, int32_t nCount, const float* pf);
    /// Mode 0 primary, 1 secondary, 2 samples; `nCapacity` the elements the caller's array holds.
    int32_t GetNumbers(int nMode, int32_t* pn, int32_t nCapacity) const;
    void Detach() { m_bAttached = false; }

    /// The table's unfolded column of a pair: (primary - 1) x the table's secondary variables +
    /// secondary, as the three-way table lays out its columns.
    static int32_t UnfoldedColumn(int32_t nPri, int32_t nSec, int32_t nTableSecondaries)
    {
        return nTableSecondaries * (nPri - 1) + nSec;
    }
    const std::vector<float>& Values() const { return m_values; }
    const std::vector<int32_t>& Primary() const { return m_pri; }
    const std::vector<int32_t>& Secondary() const { return m_sec; }
    const std::vector<int32_t>& Samples() const { return m_sams; }

private:
    int32_t Check(int32_t p, int32_t s, int32_t n) const;
    size_t At(int32_t p, int32_t s, int32_t n) const
    {
        return (size_t(n) * m_pri.size() + size_t(p)) * m_sec.size() + size_t(s);
    }

    std::vector<int32_t> m_pri, m_sec, m_sams;
    std::vector<float> m_values;
    bool m_bOverTable;
    bool m_bAttached = true;
};

/// A data object over a three-way table read through `value(column, row)` of its unfolded matrix
/// (`nTableSecondaries` secondary variables per primary variable); the numbers of each mode
/// ascending, from 1.
CVeltDataArrayDrv3D MakeDataArray3D(const std::function<float(int32_t nCol, int32_t nRow)>& value,
                                    int32_t nTableSecondaries, const std::vector<int32_t>& pri,
                                    const std::vector<int32_t>& sec, const std::vector<int32_t>& sams);

const VeltDataArray3DOps& DataArray3DOps();
VeltDataArray3D* AsComponentData(CVeltDataArrayDrv3D& data);

} // namespace udplugin
