/*
 * Adapts the two-way data object to the component interface, as a table of plain functions. Each
 * function casts the opaque pointer back with D, calls the member of the same purpose and returns
 * its result code, all inside Guard. Values cross the interface as doubles and are held as floats,
 * so the vector functions copy through a temporary buffer, and outputs passed through a local are
 * checked for null here.
 */
#include "udplugin/DataArrayOps.h"

#include <cstring>
#include <string>
#include <vector>

namespace udplugin {

namespace {

// Valid only for a pointer that AsComponentData made, and only while the object behind it exists.
CVeltDataArrayDrv& D(VeltDataArray* p)
{
    return *reinterpret_cast<CVeltDataArrayDrv*>(p);
}

// No exception leaves a member: anything unforeseen is E_UNEXPECTED.
template <class F>
int32_t Guard(F f)
{
    try {
        return f();
    } catch (...) {
        return VELT_E_UNEXPECTED;
    }
}

int32_t GetDimensions(VeltDataArray* s, int32_t* c, int32_t* r)
{
    return Guard([&] { return D(s).GetDimensions(c, r); });
}

int32_t GetMissing(VeltDataArray* s, double* p)
{
    return Guard([&] {
        if (!p)
            return VELT_E_POINTER;
        float f = 0;
        int32_t sc = D(s).GetMissing(&f);
        *p = f;
        return sc;
    });
}

int32_t GetValue(VeltDataArray* s, int32_t c, int32_t r, double* p)
{
    return Guard([&] {
        if (!p)
            return VELT_E_POINTER;
        float f = 0;
        int32_t sc = D(s).GetValue(c, r, &f);
        // On failure the caller's value stays as it was.
        if (sc == VELT_S_OK)
            *p = f;
        return sc;
    });
}

int32_t SetValue(VeltDataArray* s, int32_t c, int32_t r, double v)
{
    return Guard([&] { return D(s).SetValue(c, r, static_cast<float>(v)); });
}

// One body serves both directions: bColumn selects the member called and the limit, rows for a
// column and columns for a row.
template <bool bColumn>
int32_t GetVector(VeltDataArray* s, int32_t c, int32_t r, int32_t n, double* p, int32_t* pnRead)
{
    return Guard([&] {
        if (!p || !pnRead)
            return VELT_E_POINTER;
        if (n < 0)
            return VELT_E_INVALIDARG;
        // Never more than the block holds, whatever count was asked.
        const int32_t nMax = bColumn ? D(s).GetNumRows() : D(s).GetNumCols();
        // One element more than needed, so that data() points at real storage even when the count
        // is 0.
        std::vector<float> buf(size_t(std::min(n, nMax)) + 1);
        int32_t nRead = 0;
        int32_t sc = bColumn ? D(s).GetColumnVector(c, r, std::min(n, nMax), buf.data(), &nRead)
                             : D(s).GetRowVector(c, r, std::min(n, nMax), buf.data(), &nRead);
        // The caller's array and *pnRead are written only after a successful read, and only for
        // the nRead values delivered.
        if (sc == VELT_S_OK) {
            for (int32_t i = 0; i < nRead; ++i)
                p[i] = buf[size_t(i)];
            *pnRead = nRead;
        }
        return sc;
    });
}

template <bool bColumn>
int32_t SetVector(VeltDataArray* s, int32_t c, int32_t r, int32_t n, const double* p)
{
    return Guard([&] {
        if (!p)
            return VELT_E_POINTER;
        if (n < 0)
            return VELT_E_INVALIDARG;
        const int32_t nMax = bColumn ? D(s).GetNumRows() : D(s).GetNumCols();
        // A write is refused where a read would be shortened, and before p is read, so the buffer
        // stays no larger than the block's side plus one.
        if (n > nMax)
            return VELT_E_INVALIDARG;
        std::vector<float> buf(size_t(n) + 1);
        for (int32_t i = 0; i < n; ++i)
            buf[size_t(i)] = static_cast<float>(p[i]);
        return bColumn ? D(s).SetColumnVector(c, r, n, buf.data()) : D(s).SetRowVector(c, r, n, buf.data());
    });
}

int32_t InsertColumns(VeltDataArray* s, int32_t a, int32_t n, const char* name)
{
    return Guard([&] { return D(s).InsertColumns(a, n, name); });
}

int32_t InsertRows(VeltDataArray* s, int32_t a, int32_t n, const char* name)
{
    return Guard([&] { return D(s).InsertRows(a, n, name); });
}

int32_t DeleteColumns(VeltDataArray* s, int32_t f, int32_t l)
{
    return Guard([&] { return D(s).DeleteColumns(f, l); });
}

int32_t DeleteRows(VeltDataArray* s, int32_t f, int32_t l)
{
    return Guard([&] { return D(s).DeleteRows(f, l); });
}

// Copies the name into the caller's buffer, cut to fit and always terminated on success. With
// nBytes = 8, "Temperature" arrives as "Tempera" and a zero byte.
int32_t GetColumnName(VeltDataArray* s, int32_t c, char* p, size_t nBytes)
{
    return Guard([&] {
        // A size of 0 has no room for the terminator, and nBytes - 1 below would wrap to a huge
        // number.
        if (!p || nBytes == 0)
            return VELT_E_POINTER;
        std::string name;
        int32_t sc = D(s).GetColumnName(c, &name);
        if (sc == VELT_S_OK) {
            const size_t n = std::min(name.size(), nBytes - 1);
            std::memcpy(p, name.data(), n);
            p[n] = '\0';
        }
        return sc;
    });
}

// The order is the member order of VeltDataArrayOps. Several entries share a signature, for
// example InsertColumns and InsertRows, so the compiler would not notice a swap.
const VeltDataArrayOps kOps = {GetDimensions,   GetMissing,      GetValue,         SetValue,
                               GetVector<true>, SetVector<true>, GetVector<false>, SetVector<false>,
                               InsertColumns,   InsertRows,      DeleteColumns,    DeleteRows,
                               GetColumnName};

} // namespace

const VeltDataArrayOps& DataArrayOps()
{
    return kOps;
}

// The result refers to `data` itself, so the component's writes reach the caller's object, which
// must live as long as the pointer is used.
VeltDataArray* AsComponentData(CVeltDataArrayDrv& data)
{
    return reinterpret_cast<VeltDataArray*>(&data);
}

} // namespace udplugin
