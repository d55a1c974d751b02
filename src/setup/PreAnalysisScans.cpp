/*
 * Scans rows or columns of a table for missing or constant values and limits the number of
 * components by the counts of variables and samples. The scans that report vectors hand a test to
 * Scan, which fetches each vector from the source, narrows it to the inspected positions and
 * collects the numbers that pass; GetMissingInSamples walks sample rows itself. CTableVectorSource
 * joins the table's columns and the extension columns under one numbering from 1. Nothing is
 * remembered between calls, and each scan empties its result set first.
 */
#include "setup/PreAnalysisScans.h"

#include "base/MissingValue.h"
#include "datatable/RawData.h"
#include "kernels/ColumnStats.h"
#include "matrix/Matrix.h"

#include <algorithm>

namespace setup {

CTableVectorSource::CTableVectorSource(const CRawData& table,
                                       const std::vector<std::vector<float>>* pExtColumns)
    : m_table(table), m_pExt(pExtColumns)
{}

std::vector<float> CTableVectorSource::GetVector(bool bColumn, int32_t nNumber) const
{
    const CMatrix* m = m_table.GetRawDataMatrix();
    const int32_t nVars = m_table.GetNumVar(), nSams = m_table.GetNumSam();
    const int32_t nExt = m_pExt ? static_cast<int32_t>(m_pExt->size()) : 0;
    std::vector<float> v;
    // Without a value matrix even an extension column's number gives an empty vector.
    if (m == nullptr || nNumber < 1)
        return v;
    const int32_t pln = m->GetStartPln();
    if (bColumn) {
        if (nNumber <= nVars) {
            v.resize(static_cast<size_t>(nSams));
            for (int32_t s = 1; s <= nSams; ++s)
                v[static_cast<size_t>(s - 1)] = m->GetValue(nNumber, s, pln);
        } else if (nNumber <= nVars + nExt) {
            // With 10 table variables, number 12 is index 1, the second extension column. A column
            // shorter than the table is filled up with missing values, a longer one is cut.
            const auto& col = (*m_pExt)[static_cast<size_t>(nNumber - nVars - 1)];
            v.assign(static_cast<size_t>(nSams), fMissing);
            std::copy_n(col.begin(), std::min<size_t>(col.size(), v.size()), v.begin());
        }
        return v;
    }
    if (nNumber > nSams)
        return v;
    v.resize(static_cast<size_t>(nVars + nExt));
    for (int32_t c = 1; c <= nVars; ++c)
        v[static_cast<size_t>(c - 1)] = m->GetValue(c, nNumber, pln);
    for (int32_t k = 0; k < nExt; ++k) {
        const auto& col = (*m_pExt)[static_cast<size_t>(k)];
        v[static_cast<size_t>(nVars + k)] =
            static_cast<size_t>(nNumber) <= col.size() ? col[static_cast<size_t>(nNumber - 1)] : fMissing;
    }
    return v;
}

namespace {

std::vector<int32_t> Members(const CSet& set)
{
    std::vector<int32_t> a;
    set.FillArray(a);
    return a;
}

/// The inspected values of one vector: the positions of `pRestrict` (all when null) that exist.
std::vector<float> Inspected(const std::vector<float>& v, const CSet* pRestrict)
{
    if (pRestrict == nullptr)
        return v;
    std::vector<float> out;
    // Positions beyond the vector are skipped: 2, 5 and 9 on a vector of 6 give two values. The
    // result can therefore be empty, and the tests must cope with that.
    for (const int32_t n : Members(*pRestrict)) {
        if (n >= 1 && static_cast<size_t>(n) <= v.size())
            out.push_back(v[static_cast<size_t>(n - 1)]);
    }
    return out;
}

std::vector<float> Present(const std::vector<float>& v)
{
    std::vector<float> out;
    for (float x : v)
        if (!IsMiss(x))
            out.push_back(x);
    return out;
}

template <class Pred>
bool Scan(const IVectorSource& src, bool bColumn, const CSet& vectors, CSet& found, const CSet* pRestrict,
          Pred pred)
{
    // Emptied before `vectors` and `pRestrict` are read, so `found` must be a different object
    // from both.
    found = CSet("");
    if (pRestrict != nullptr && pRestrict->IsEmpty())
        return false;
    for (const int32_t n : Members(vectors)) {
        if (pred(Inspected(src.GetVector(bColumn, n), pRestrict)))
            found.Add(n);
    }
    return !found.IsEmpty();
}

} // namespace

bool FindMissingVectors(const IVectorSource& src, int nAxis, bool bAll, const CSet& vectors, CSet& found,
                        const CSet* pRestrict)
{
    return Scan(src, nAxis == AXIS_VARIABLES, vectors, found, pRestrict, [bAll](const std::vector<float>& v) {
        // all_of is true for an empty range, so without this a number outside the table would
        // count as entirely missing.
        if (v.empty())
            return false;
        const auto miss = [](float x) { return IsMiss(x); };
        return bAll ? std::all_of(v.begin(), v.end(), miss) : std::any_of(v.begin(), v.end(), miss);
    });
}

bool FindConstantVariables(const IVectorSource& src, const CSet& variables, CSet& found, const CSet& samples)
{
    return Scan(src, true, variables, found, &samples, [](const std::vector<float>& v) {
        const std::vector<float> p = Present(v);
        if (p.empty())
            return false;
        // A test that throws counts as not constant, and the scan goes on with the next variable.
        try {
            return CONSTVARTEST(p.data(), static_cast<int32_t>(p.size())) != 0;
        } catch (...) {
            return false;
        }
    });
}

bool FindConstantVectors(const IVectorSource& src, int nAxis, bool bEnable, const CSet& vectors, CSet& found,
                         const CSet* pRestrict)
{
    if (!bEnable) {
        found = CSet("");
        return false;
    }
    return Scan(src, nAxis == AXIS_VARIABLES, vectors, found, pRestrict, [](const std::vector<float>& v) {
        const std::vector<float> p = Present(v);
        // Exact comparison, unlike the kernel's test in FindConstantVariables. A single present
        // value is enough: missing, 4, missing counts as constant.
        return !p.empty() && std::all_of(p.begin(), p.end(), [&](float x) { return x == p.front(); });
    });
}

bool GetMissingInSamples(const IVectorSource& src, const CSet& samples, CSet& found, const CSet& variables)
{
    found = CSet("");
    const std::vector<int32_t> vars = Members(variables);
    for (const int32_t s : Members(samples)) {
        // Rows are fetched once per sample and then probed for every variable, which saves
        // fetching a column for each variable.
        const std::vector<float> row = src.GetVector(false, s);
        for (const int32_t v : vars) {
            if (v >= 1 && static_cast<size_t>(v) <= row.size() && IsMiss(row[static_cast<size_t>(v - 1)]))
                found.Add(v);
        }
    }
    return !found.IsEmpty();
}

int32_t ComputeMaxNumPCs(const SPCLimitCounts& c)
{
    int64_t cal = c.nUsedSamples;
    int64_t extra = 0;
    if (c.nValidation == VM_TESTSET) {
        cal -= c.nTestSamples;
    } else if (c.nValidation == VM_CROSSVAL) {
        cal -= c.nFrozen;
        extra = c.nLargestSegment;
    }
    // Example: 20 used samples, cross validation with 2 frozen and a largest segment of 3,
    // centred: 18 - 1 - 3 = 14, so 200 used X give 14 and 8 used X give 8. Leverage validation
    // deducts only the centring. The 64-bit sums cannot overflow.
    const int64_t limit = std::min<int64_t>(c.nUsedX, cal - (c.bCenter ? 1 : 0) - extra);
    if (limit >= 100)
        return 99;
    return static_cast<int32_t>(std::max<int64_t>(limit, INT32_MIN));
}

} // namespace setup
