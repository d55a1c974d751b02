// The steps that the matrix pre-treatments share.

#include "matrix/PretreatFrame.h"

#include "base/Codes.h"
#include "base/Exceptions.h"
#include "matrix/Matrix.h"
#include "numeric/FloatArray.h"
#include "sets/Set.h"

#include <new>

namespace pretreat {

std::string CheckTag(const char* sBase, int nCheck)
{
    return std::string(sBase ? sBase : "") + "-" + std::to_string(nCheck);
}

bool CheckSelection(const CMatrix& m, const CSet& ArCols, const CSet& ArRows, int32_t AnPln,
                    const char* sBase)
{
    return PRETREAT_CHECK(!ArCols.IsEmpty(), sBase, 1) && PRETREAT_CHECK(!ArRows.IsEmpty(), sBase, 2) &&
           PRETREAT_CHECK_EXPR(AnPln >= m.GetStartPln(), "AnPln >= GetStartPln()", sBase, 3) &&
           PRETREAT_CHECK_EXPR(AnPln <= m.GetEndPln(), "AnPln <= GetEndPln()", sBase, 4);
}

bool CheckMemory(const CMatrix& m, const char* sBase, int nCheck)
{
    return PRETREAT_CHECK_EXPR(m.GetDataStorage() == MDS_MEMORY, "nDataStorage == MDS_MEMORY", sBase, nCheck);
}

bool LoadSelection(const CMatrix& m, CFloatArray& work, const CSet& ArCols, const CSet& ArRows, int32_t AnPln,
                   const char* sBase, int nCheck)
{
    m.CopyToArray(&work, AnPln, &ArRows, &ArCols);
    const bool bUsable = work.GetBuffer() != nullptr && work.IsValid() && !work.IsTransposed() &&
                         work.GetTotRows() == ArRows.GetSize() && work.GetTotCols() == ArCols.GetSize();
    if (!sBase)
        return bUsable;
    return PRETREAT_CHECK_EXPR(bUsable, "pDataBuf != NULL", sBase, nCheck);
}

std::vector<int32_t> Members(const CSet& set)
{
    std::vector<int32_t> v;
    v.reserve(size_t(set.GetSize()));
    for (const CSetItem& it : set.GetItems())
        for (int64_t m = it.nStartVectorNo; m <= it.nEndVectorNo; ++m)
            v.push_back(int32_t(m));
    return v;
}

template <class T>
std::vector<T> WorkVector(int64_t n, T value)
{
    try {
        return std::vector<T>(size_t(n > 0 ? n : 0), value);
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    } catch (const std::length_error&) {
        throw CMemoryException();
    }
}

template std::vector<float> WorkVector<float>(int64_t, float);
template std::vector<int32_t> WorkVector<int32_t>(int64_t, int32_t);

} // namespace pretreat
