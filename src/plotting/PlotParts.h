#pragma once
// What the files of the plots share beside their classes: the largest float, the information
// box, the range of a vector's present values, a range widened to a value, a vector read from an
// archive, and the property flags taken from the vectors.

#include "base/MissingValue.h"
#include "platform/Archive.h"
#include "platform/UserHooks.h"
#include "plotting/Plot.h"
#include "plotting/PlotVector.h"

#include <cstdint>
#include <initializer_list>

namespace plot_parts {

inline constexpr float kFltMax = 3.4028235e38f;

/// An information box with OK.
inline void InfoBox(const char* sText)
{
    plat::Hooks().MessageBox(sText, plat::MB_OK | plat::MB_ICONINFORMATION, 0);
}

/// Smallest and largest non-missing value of a vector's values; the marker when none is present.
inline void PresentMinMax(const CPlotVector& v, float& fMin, float& fMax)
{
    const CFloatArray& a = v.GetData();
    fMin = fMissing;
    fMax = fMissing;
    bool bAny = false;
    for (int32_t c = 0; c < a.Cols(); ++c)
        for (int32_t r = 0; r < a.Rows(); ++r) {
            const float x = a(r, c);
            if (IsMiss(x))
                continue;
            if (!bAny || x < fMin)
                fMin = x;
            if (!bAny || x > fMax)
                fMax = x;
            bAny = true;
        }
}

/// Widens [lo, hi] to take x.
inline void Widen(float x, float& lo, float& hi)
{
    if (x < lo)
        lo = x;
    if (x > hi)
        hi = x;
}

/// A plot vector read from the archive (null when none was written).
inline CPlotVector* ReadVector(plat::CArchive& ar)
{
    return static_cast<CPlotVector*>(ar.ReadNewObject(RUNTIME_CLASS(CPlotVector)));
}

/// The three property flags are set when any of the vectors carries them.
inline void OrFlags(CPlot& p, std::initializer_list<const CPlotVector*> vecs)
{
    p.m_bPropCalVal = p.m_bPropCVS = p.m_bPropRefSample = false;
    for (const CPlotVector* v : vecs)
        if (v) {
            p.m_bPropCalVal = p.m_bPropCalVal || v->HasPropCalVal();
            p.m_bPropCVS = p.m_bPropCVS || v->HasPropCVS();
            p.m_bPropRefSample = p.m_bPropRefSample || v->HasPropRefSample();
        }
}

} // namespace plot_parts
