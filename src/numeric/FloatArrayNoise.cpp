/*
 * Hands the stored buffer to the noise kernel in place, as one contiguous column-major block.
 */
#include "numeric/FloatArray.h"

#include "kernels/Random.h"

void CFloatArray::AddRandomNoise(float fAbsolute, float fRelative)
{
    m_bTransposed = false;
    if (!m_pafBuf || m_nTotRows <= 0 || m_nTotCols <= 0)
        return;
    RANDFILL(m_pafBuf, m_nTotRows, 1, m_nTotCols, fAbsolute, fRelative);
}
