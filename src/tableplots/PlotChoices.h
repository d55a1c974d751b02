#pragma once
// The choices a plot builder leaves in the document data for the table plots: the response, the
// component, the X term and the significance-testing method in the four plot parameters, the
// reference samples in the text parameter, the significance level of the classification limits.

#include "plotting/DocData.h"

#include <cstdint>
#include <string>

namespace tableplots {

inline int32_t SelYVar(const CDocData& d)
{
    return d.m_anPlotParam[0];
}
inline int32_t SelPC(const CDocData& d)
{
    return d.m_anPlotParam[1];
}
inline int32_t SelXVar(const CDocData& d)
{
    return d.m_anPlotParam[2];
}
inline int32_t SelTestMethod(const CDocData& d)
{
    return d.m_anPlotParam[3];
}
inline const std::string& SelRefSamples(const CDocData& d)
{
    return d.m_sPlotParam;
}
inline int32_t SigLevel(const CDocData& d)
{
    return d.m_nSignificanceLevel;
}
inline void SetSelYVar(CDocData& d, int32_t n)
{
    d.m_anPlotParam[0] = n;
}
inline void SetSelPC(CDocData& d, int32_t n)
{
    d.m_anPlotParam[1] = n;
}
inline void SetSelXVar(CDocData& d, int32_t n)
{
    d.m_anPlotParam[2] = n;
}
inline void SetSelTestMethod(CDocData& d, int32_t n)
{
    d.m_anPlotParam[3] = n;
}
inline void SetSelRefSamples(CDocData& d, const std::string& s)
{
    d.m_sPlotParam = s;
}

/// Whether a result of this file type is a component model (its predictions have one plane per
/// number of components).
bool IsComponentModel(int32_t nFileType);

} // namespace tableplots
