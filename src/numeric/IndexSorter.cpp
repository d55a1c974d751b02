/*
 * Heap-sorts the index list in place. Sort() builds a heap whose root is the index that belongs
 * last, then repeatedly swaps the root behind the shrinking heap and repairs it with SiftDown(),
 * both phases ordering by GoesBefore(). The arrays are borrowed, so they must outlive the sorter,
 * and the indices must be valid rows of the values.
 */
#include "numeric/IndexSorter.h"

#include <cmath>
#include <utility>

IMPLEMENT_DYNAMIC(CIndexSorter, plat::CObject)

int32_t CompareAbsAscending(const float* p, const float* q)
{
    const double a = std::fabs(static_cast<double>(*p)), b = std::fabs(static_cast<double>(*q));
    return a > b ? 1 : (a < b ? -1 : 0);
}

int32_t CompareAbsDescending(const float* a, const float* b)
{
    const double x = std::fabs(static_cast<double>(*a)), y = std::fabs(static_cast<double>(*b));
    return y > x ? 1 : (y < x ? -1 : 0);
}

CIndexSorter::~CIndexSorter()
{
    m_pIndices = nullptr;
    m_pfnCompare = nullptr;
}

bool CIndexSorter::GoesBefore(uint32_t i, uint32_t k) const
{
    const float vi = m_pValues->ElementAt(static_cast<int32_t>(i), 0);
    const float vk = m_pValues->ElementAt(static_cast<int32_t>(k), 0);
    const int32_t c = m_pfnCompare(&vi, &vk);
    // Different indices do not tie: for values 2 and -2 compared by magnitude, row 0 goes before
    // row 1.
    return c < 0 || (c == 0 && i < k);
}

void CIndexSorter::SiftDown(int32_t hole, int32_t last)
{
    uint32_t* idx = m_pIndices->GetData();
    const uint32_t sifted = idx[hole];
    int32_t c = 2 * hole + 1;
    while (c <= last) {
        if (c < last && GoesBefore(idx[c], idx[c + 1]))
            ++c;
        if (!GoesBefore(sifted, idx[c]))
            break;
        idx[hole] = idx[c];
        hole = c;
        c = 2 * c + 1;
    }
    idx[hole] = sifted;
}

void CIndexSorter::Sort()
{
    const int32_t n = m_pIndices->GetSize();
    if (n < 2)
        return;
    // Positions from n / 2 on have no children; for n = 5 the loop starts at 1, whose children are
    // 3 and 4.
    for (int32_t b = n / 2 - 1; b >= 0; --b)
        SiftDown(b, n - 1);
    uint32_t* idx = m_pIndices->GetData();
    for (int32_t m = n - 1; m >= 1; --m) {
        std::swap(idx[0], idx[m]);
        SiftDown(0, m - 1);
    }
}
