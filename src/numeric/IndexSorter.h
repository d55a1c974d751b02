#pragma once
// Orders a list of row numbers by the values they point to, without moving the values: a heap
// sort of the index array by a comparison the caller chooses, ties kept in increasing index order
// (so the result does not depend on the starting order).

#include "numeric/FloatArray.h"
#include "numeric/TypedArray.h"

#include "platform/Object.h"

#include <cstdint>

/// Negative when *p goes before *q, positive when after, 0 when equal for the comparison.
using IndexSortCompare = int32_t (*)(const float* p, const float* q);

/// Ascending absolute value: 1 when |p| > |q|, -1 when |p| < |q|, 0 when equal (in double).
int32_t CompareAbsAscending(const float* p, const float* q);
/// Descending absolute value: 1 when |b| > |a|, -1 when |b| < |a|, 0 when equal.
int32_t CompareAbsDescending(const float* a, const float* b);

class CIndexSorter : public plat::CObject {
    DECLARE_DYNAMIC(CIndexSorter)

public:
    /// Links the value array (read as column 0), the index array (rows of the values, from 0,
    /// sorted in place) and the comparison; all borrowed.
    CIndexSorter(const CFloatArray& values, CDWordArray& indices, IndexSortCompare compare)
        : m_pIndices(&indices), m_pValues(&values), m_pfnCompare(compare)
    {}
    ~CIndexSorter() override;
    CIndexSorter(const CIndexSorter&) = delete;
    CIndexSorter& operator=(const CIndexSorter&) = delete;

    /// Sorts the index array into ascending order of (comparison of the values, index).
    void Sort();

private:
    bool GoesBefore(uint32_t i, uint32_t k) const;
    void SiftDown(int32_t start, int32_t end);

    CDWordArray* m_pIndices;
    const CFloatArray* m_pValues;
    IndexSortCompare m_pfnCompare;
};
