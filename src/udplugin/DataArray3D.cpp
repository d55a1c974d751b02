/*
 * Keeps a three-way block of floats in one flat vector and offers it to analysis components
 * through a table of plain functions. The class tests positions with Check and turns them into an
 * index with At, where the secondary variable runs fastest and the sample slowest. The functions
 * in kOps receive an opaque pointer made by AsComponentData, cast it back with D, convert between
 * the component's doubles and the stored floats, and run inside Guard. MakeDataArray3D fills a
 * block from a table, and its loops have to follow the order that At assumes.
 */
#include "udplugin/DataArray3D.h"

#include "base/MissingValue.h"

#include <algorithm>
#include <cmath>

namespace udplugin {

CVeltDataArrayDrv3D::CVeltDataArrayDrv3D(std::vector<int32_t> pri, std::vector<int32_t> sec,
                                         std::vector<int32_t> sams, std::vector<float> values,
                                         bool bOverTable)
    : m_pri(std::move(pri)), m_sec(std::move(sec)), m_sams(std::move(sams)), m_values(std::move(values)),
      m_bOverTable(bOverTable)
{
    // The sizes come from the members because the parameters have already been moved from. Padding
    // a short vector and cutting a long one keeps the index of a checked position inside m_values:
    // 2 primaries, 3 secondaries and 4 samples give exactly 24 elements.
    m_values.resize(m_pri.size() * m_sec.size() * m_sams.size(), fMissing);
}

// Positions count from 0, unlike the table numbers stored in the three vectors. A detached object
// answers VELT_E_UNEXPECTED before the positions are looked at, and a mode without entries refuses
// every position.
int32_t CVeltDataArrayDrv3D::Check(int32_t p, int32_t s, int32_t n) const
{
    if (!m_bAttached)
        return VELT_E_UNEXPECTED;
    if (p < 0 || s < 0 || n < 0 || size_t(p) >= m_pri.size() || size_t(s) >= m_sec.size() ||
        size_t(n) >= m_sams.size())
        return VELT_E_INVALIDARG;
    return VELT_S_OK;
}

// Does not ask whether the object is attached, so the sizes can still be read after Detach.
int32_t CVeltDataArrayDrv3D::GetDimensions(int32_t* pnPri, int32_t* pnSec, int32_t* pnSams) const
{
    if (!pnPri || !pnSec || !pnSams)
        return VELT_E_POINTER;
    *pnPri = int32_t(m_pri.size());
    *pnSec = int32_t(m_sec.size());
    *pnSams = int32_t(m_sams.size());
    return VELT_S_OK;
}

int32_t CVeltDataArrayDrv3D::GetMissing(float* pf) const
{
    if (!pf)
        return VELT_E_POINTER;
    *pf = fMissing;
    return VELT_S_OK;
}

int32_t CVeltDataArrayDrv3D::GetValue(int32_t p, int32_t s, int32_t n, float* pf) const
{
    if (!pf)
        return VELT_E_POINTER;
    if (int32_t sc = Check(p, s, n); sc != VELT_S_OK)
        return sc;
    *pf = m_values[At(p, s, n)];
    return VELT_S_OK;
}

int32_t CVeltDataArrayDrv3D::SetValue(int32_t p, int32_t s, int32_t n, float f)
{
    if (int32_t sc = Check(p, s, n); sc != VELT_S_OK)
        return sc;
    m_values[At(p, s, n)] = std::isfinite(f) ? f : fMissing;
    return VELT_S_OK;
}

// Reads one pair along the samples, from n to the last sample at most. A short read is a success
// and *pnRead tells its length: with 5 samples, n = 3 and nCount = 10 give 2 values. A start past
// the end gives 0 values, also with VELT_S_OK.
int32_t CVeltDataArrayDrv3D::GetColumnVector(int32_t p, int32_t s, int32_t n, int32_t nCount, float* pf,
                                             int32_t* pnRead) const
{
    if (!pf || !pnRead)
        return VELT_E_POINTER;
    if (nCount < 0 || n < 0)
        return VELT_E_INVALIDARG;
    if (!m_bAttached)
        return VELT_E_UNEXPECTED;
    // Sample 0 stands in for n, which may lie past the end here. Without samples Check fails even
    // for a good pair; that failure is ignored and the loop below reads nothing.
    if (int32_t sc = Check(p, s, 0); sc != VELT_S_OK && !m_sams.empty())
        return sc;
    int32_t i = 0;
    // The sum is formed in 64 bits so that a start near the largest int32_t cannot overflow before
    // it is compared.
    for (; int64_t(n) + i < int64_t(m_sams.size()) && i < nCount; ++i)
        pf[i] = m_values[At(p, s, n + i)];
    *pnRead = i;
    return VELT_S_OK;
}

// Unlike the read, this never shortens the run: the whole range is tested before the first write,
// so a refused call leaves the block unchanged.
int32_t CVeltDataArrayDrv3D::SetColumnVector(int32_t p, int32_t s, int32_t n, int32_t nCount, const float* pf)
{
    if (!pf)
        return VELT_E_POINTER;
    if (nCount < 0)
        return VELT_E_INVALIDARG;
    if (int32_t sc = Check(p, s, n); sc != VELT_S_OK)
        return sc;
    // Last sample written. With 5 samples and n = 3, a count of 2 gives 4 and passes, while a
    // count of 3 gives 5 and is refused.
    const int64_t nLast = int64_t(n) + nCount - 1;
    if (nLast < 0 || nLast >= int64_t(m_sams.size()))
        return VELT_E_INVALIDARG;
    for (int32_t i = 0; i < nCount; ++i)
        m_values[At(p, s, n + i)] = std::isfinite(pf[i]) ? pf[i] : fMissing;
    return VELT_S_OK;
}

// Reads neighbouring pairs of one sample, going on to the next primary variable when the
// secondaries of one are used up. With 2 primaries and 3 secondaries, a start at p = 0, s = 2
// leaves 4 values: that pair and the three of p = 1.
int32_t CVeltDataArrayDrv3D::GetRowVector(int32_t p, int32_t s, int32_t n, int32_t nCount, float* pf,
                                          int32_t* pnRead) const
{
    if (!pf || !pnRead)
        return VELT_E_POINTER;
    if (nCount < 0)
        return VELT_E_INVALIDARG;
    if (int32_t sc = Check(p, s, n); sc != VELT_S_OK)
        return sc;
    // The pairs of one sample follow each other, the secondary fastest: the run ends at the last.
    const size_t first = At(p, s, n), end = At(0, 0, n) + m_pri.size() * m_sec.size();
    int32_t i = 0;
    for (; first + size_t(i) < end && i < nCount; ++i)
        pf[i] = m_values[first + size_t(i)];
    *pnRead = i;
    return VELT_S_OK;
}

int32_t CVeltDataArrayDrv3D::SetRowVector(int32_t p, int32_t s, int32_t n, int32_t nCount, const float* pf)
{
    if (!pf)
        return VELT_E_POINTER;
    if (nCount < 0)
        return VELT_E_INVALIDARG;
    if (int32_t sc = Check(p, s, n); sc != VELT_S_OK)
        return sc;
    const size_t first = At(p, s, n), end = At(0, 0, n) + m_pri.size() * m_sec.size();
    // A run past the sample's last pair would write into the next sample, so it is refused whole,
    // with a code of its own.
    if (first + size_t(nCount) > end)
        return VELT_E_ABORT;
    for (int32_t i = 0; i < nCount; ++i)
        m_values[first + size_t(i)] = std::isfinite(pf[i]) ? pf[i] : fMissing;
    return VELT_S_OK;
}

int32_t CVeltDataArrayDrv3D::GetNumbers(int nMode, int32_t* pn, int32_t nCapacity) const
{
    if (!pn)
        return VELT_E_POINTER;
    if (!m_bAttached || !m_bOverTable)
        return VELT_E_UNEXPECTED;
    // A mode other than 0 or 1 selects the samples.
    const std::vector<int32_t>& v = nMode == 0 ? m_pri : nMode == 1 ? m_sec : m_sams;
    if (nCapacity < int32_t(v.size()))
        return VELT_E_INVALIDARG;
    std::copy(v.begin(), v.end(), pn);
    return VELT_S_OK;
}

// The table numbers go to `value` counted from 1. For primary 2, secondary 3 and 4 secondaries in
// the table, the column is 4 x (2 - 1) + 3 = 7.
CVeltDataArrayDrv3D MakeDataArray3D(const std::function<float(int32_t, int32_t)>& value,
                                    int32_t nTableSecondaries, const std::vector<int32_t>& pri,
                                    const std::vector<int32_t>& sec, const std::vector<int32_t>& sams)
{
    std::vector<float> v;
    v.reserve(pri.size() * sec.size() * sams.size());
    // Sample outermost and secondary innermost, the order in which At finds the values again.
    for (int32_t n : sams)
        for (int32_t p : pri)
            for (int32_t s : sec)
                v.push_back(value(CVeltDataArrayDrv3D::UnfoldedColumn(p, s, nTableSecondaries), n));
    return CVeltDataArrayDrv3D(pri, sec, sams, std::move(v));
}

namespace {

// Undoes the cast of AsComponentData, so the pointer must come from there and its object must
// still exist.
CVeltDataArrayDrv3D& D(VeltDataArray3D* p)
{
    return *reinterpret_cast<CVeltDataArrayDrv3D*>(p);
}

// Turns an exception, such as a failed buffer allocation, into a result code, so that none crosses
// into the component.
template <class F>
int32_t Guard(F f)
{
    try {
        return f();
    } catch (...) {
        return VELT_E_UNEXPECTED;
    }
}

int32_t Dims(VeltDataArray3D* s, int32_t* a, int32_t* b, int32_t* c)
{
    return Guard([&] { return D(s).GetDimensions(a, b, c); });
}

int32_t Missing(VeltDataArray3D* s, double* p)
{
    return Guard([&] {
        // Tested here because GetMissing is given the address of the local float and cannot notice
        // the caller's null.
        if (!p)
            return VELT_E_POINTER;
        float f = 0;
        const int32_t sc = D(s).GetMissing(&f);
        *p = f;
        return sc;
    });
}

int32_t Get(VeltDataArray3D* s, int32_t a, int32_t b, int32_t c, double* p)
{
    return Guard([&] {
        if (!p)
            return VELT_E_POINTER;
        float f = 0;
        const int32_t sc = D(s).GetValue(a, b, c, &f);
        if (sc == VELT_S_OK)
            *p = f;
        return sc;
    });
}

int32_t Set(VeltDataArray3D* s, int32_t a, int32_t b, int32_t c, double v)
{
    return Guard([&] { return D(s).SetValue(a, b, c, static_cast<float>(v)); });
}

// Reads a column or row run through a float buffer, since the component takes doubles. On failure
// neither p nor *pnRead is written.
template <bool bColumn>
int32_t GetRun(VeltDataArray3D* s, int32_t a, int32_t b, int32_t c, int32_t n, double* p, int32_t* pnRead)
{
    return Guard([&] {
        if (!p || !pnRead)
            return VELT_E_POINTER;
        if (n < 0)
            return VELT_E_INVALIDARG;
        int32_t np = 0, ns = 0, nn = 0;
        D(s).GetDimensions(&np, &ns, &nn);
        // The most values a run can hold: the samples of a column, or the pairs of one sample,
        // multiplied in 64 bits.
        const int64_t nMax = bColumn ? nn : int64_t(np) * ns;
        // Sized by the limited count, so a huge n does not ask for huge memory. The extra element
        // keeps data() from being null at count 0, which the class would answer with
        // VELT_E_POINTER.
        std::vector<float> buf(size_t(std::min<int64_t>(n, nMax)) + 1);
        const int32_t m = int32_t(std::min<int64_t>(n, nMax));
        int32_t nRead = 0;
        const int32_t sc = bColumn ? D(s).GetColumnVector(a, b, c, m, buf.data(), &nRead)
                                   : D(s).GetRowVector(a, b, c, m, buf.data(), &nRead);
        if (sc == VELT_S_OK) {
            for (int32_t i = 0; i < nRead; ++i)
                p[i] = buf[size_t(i)];
            *pnRead = nRead;
        }
        return sc;
    });
}

template <bool bColumn>
int32_t SetRun(VeltDataArray3D* s, int32_t a, int32_t b, int32_t c, int32_t n, const double* p)
{
    return Guard([&] {
        if (!p)
            return VELT_E_POINTER;
        if (n < 0)
            return VELT_E_INVALIDARG;
        int32_t np = 0, ns = 0, nn = 0;
        D(s).GetDimensions(&np, &ns, &nn);
        const int64_t nMax = bColumn ? nn : int64_t(np) * ns;
        // Refuses an oversized count before p is read, with the code the class itself gives for a
        // run that is too long. The start is not considered here; the class tests that below.
        if (n > nMax)
            return bColumn ? VELT_E_INVALIDARG : VELT_E_ABORT;
        std::vector<float> buf(size_t(n) + 1);
        for (int32_t i = 0; i < n; ++i)
            buf[size_t(i)] = static_cast<float>(p[i]);
        return bColumn ? D(s).SetColumnVector(a, b, c, n, buf.data())
                       : D(s).SetRowVector(a, b, c, n, buf.data());
    });
}

template <int nMode>
int32_t Numbers(VeltDataArray3D* s, int32_t* p, int32_t nCapacity)
{
    return Guard([&] { return D(s).GetNumbers(nMode, p, nCapacity); });
}

// Filled by position, so the order must match the members of VeltDataArray3DOps. Entries with
// equal signatures, such as the column and row reads, could be swapped without a compile error.
const VeltDataArray3DOps kOps = {Dims,         Missing,      Get,           Set,
                                 GetRun<true>, SetRun<true>, GetRun<false>, SetRun<false>,
                                 Numbers<0>,   Numbers<1>,   Numbers<2>};

} // namespace

const VeltDataArray3DOps& DataArray3DOps()
{
    return kOps;
}

// Makes no copy and takes no ownership: `data` has to outlive the component's use of the pointer.
VeltDataArray3D* AsComponentData(CVeltDataArrayDrv3D& data)
{
    return reinterpret_cast<VeltDataArray3D*>(&data);
}

} // namespace udplugin
