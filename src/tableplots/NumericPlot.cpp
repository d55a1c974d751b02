/*
 * Keeps what table plots have in common: counts printed pages, copies the base members and moves
 * the plot to and from an archive. Loading fills a second object, checks it and swaps it in, so an
 * exception part way leaves this plot as it was. StoreBase and LoadBase have to go through the
 * members in the same order, and a new stored member also belongs in SwapWith, or its loaded value
 * is lost with the temporary object.
 */
#include "tableplots/NumericPlot.h"

#include "plotting/PlotVector.h"

#include <algorithm>
#include <memory>
#include <utility>

CNumericPlot::CNumericPlot() = default;
CNumericPlot::~CNumericPlot() = default;

int32_t CNumericPlot::GetIndexPC(int32_t /*nVecNo*/) const
{
    return m_nIndexPC;
}

void CNumericPlot::GetSelXVarName(std::string& sOut, int32_t /*nVecNo*/) const
{
    sOut = m_sSelXVarName;
}

void CNumericPlot::GetSelYVarName(std::string& sOut, int32_t /*nVecNo*/) const
{
    sOut = m_sSelYVarName;
}

// With 120 rows, 12 columns, 64 lines and 6 cells a page, 60 rows and 5 value columns fit, giving
// 119 / 60 + 1 = 2 pages down and 10 / 5 + 1 = 3 across, so 6. The counts per page stay in the
// members for printing; the total is just returned.
int32_t CNumericPlot::GetNoOfPages(int32_t nLines, int32_t nColumns)
{
    // A page too small for a row or a value column still holds one of each.
    m_nRowsPerPage = std::max(1, nLines - 4);
    m_nColsPerPage = std::max(1, nColumns - 1);
    // An empty table counts as one row and one value column, so it still gives one page.
    const int32_t nRows = std::max(1, m_nRows);
    const int32_t nValueCols = std::max(1, m_nCols - 1);
    return ((nRows - 1) / m_nRowsPerPage + 1) * ((nValueCols - 1) / m_nColsPerPage + 1);
}

std::string CNumericPlot::GetRowName(int32_t nRow) const
{
    if (nRow < 0 || nRow >= static_cast<int32_t>(m_RowNames.size()))
        return {};
    return std::string(m_RowNames.View(static_cast<size_t>(nRow)));
}

void CNumericPlot::CopyNumeric(const CNumericPlot& src)
{
    if (this == &src)
        return;
    m_nRows = src.m_nRows;
    m_nCols = src.m_nCols;
    m_nNumSam = src.m_nNumSam;
    m_nNumXVar = src.m_nNumXVar;
    m_nNumMainXVar = src.m_nNumMainXVar;
    m_nNumYVar = src.m_nNumYVar;
    m_nIndexPC = src.m_nIndexPC;
    m_RowNames = src.m_RowNames;
    m_ColNames = src.m_ColNames;
    m_sPCName = src.m_sPCName;
    m_sSelXVarName = src.m_sSelXVarName;
    m_sSelYVarName = src.m_sSelYVarName;
    m_sMethodName = src.m_sMethodName;
}

// ---- archive ----------------------------------------------------------------------------------------

void CNumericPlot::WriteNames(plat::CArchive& ar, const std::vector<std::string>& names)
{
    ar.WriteCount(static_cast<uint32_t>(names.size()));
    for (const std::string& s : names)
        ar.WriteString(s);
}

// Writes the same form as the vector overload, so ReadNames can load either.
void CNumericPlot::WriteNames(plat::CArchive& ar, const CNameColumn& names)
{
    ar.WriteCount(static_cast<uint32_t>(names.size()));
    for (size_t i = 0; i < names.size(); ++i)
        ar.WriteString(names.View(i));
}

std::vector<std::string> CNumericPlot::ReadNames(plat::CArchive& ar)
{
    // A stored string takes at least its length byte.
    const uint32_t n = ar.ReadCount(1);
    std::vector<std::string> names;
    names.reserve(n);
    for (uint32_t i = 0; i < n; ++i)
        names.push_back(ar.ReadString());
    return names;
}

void CNumericPlot::WriteFloats(plat::CArchive& ar, const std::vector<float>& values)
{
    ar.WriteCount(static_cast<uint32_t>(values.size()));
    ar.WriteFloats(values.data(), values.size());
}

std::vector<float> CNumericPlot::ReadFloats(plat::CArchive& ar)
{
    // Four bytes a float: the count is checked against what the archive can still hold before
    // memory is taken for it.
    const uint32_t n = ar.ReadCount(4);
    std::vector<float> values(n);
    ar.ReadFloats(values.data(), n);
    return values;
}

void CNumericPlot::StoreBase(plat::CArchive& ar) const
{
    ar << m_nRows << m_nCols << m_nNumSam << m_nNumXVar << m_nNumMainXVar << m_nNumYVar << m_nIndexPC;
    ar.WriteString(m_sPCName);
    ar.WriteString(m_sSelXVarName);
    ar.WriteString(m_sSelYVarName);
    ar.WriteString(m_sMethodName);
    WriteNames(ar, m_RowNames);
    WriteNames(ar, m_ColNames);
}

void CNumericPlot::LoadBase(plat::CArchive& ar)
{
    ar >> m_nRows >> m_nCols >> m_nNumSam >> m_nNumXVar >> m_nNumMainXVar >> m_nNumYVar >> m_nIndexPC;
    m_sPCName = ar.ReadString();
    m_sSelXVarName = ar.ReadString();
    m_sSelYVarName = ar.ReadString();
    m_sMethodName = ar.ReadString();
    m_RowNames = ReadNames(ar);
    m_ColNames = ReadNames(ar);
}

bool CNumericPlot::CheckLoaded() const
{
    // m_nCols includes the row-name column, so its heading counts too: 3 columns need 3 names. The
    // sign tests come before the casts, which would turn -1 into a huge size.
    return m_nRows >= 0 && m_nCols >= 0 && m_RowNames.size() == static_cast<size_t>(m_nRows) &&
           m_ColNames.size() == static_cast<size_t>(m_nCols);
}

void CNumericPlot::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        CPlot::Serialize(ar);
        StoreBase(ar);
        StoreOwn(ar);
        return;
    }
    // Made from the runtime class, so the virtual LoadOwn and CheckLoaded below are those of the
    // derived plot.
    std::unique_ptr<plat::CObject> pNew(GetRuntimeClass()->CreateObject());
    auto* pLoaded = dynamic_cast<CNumericPlot*>(pNew.get());
    if (!pLoaded)
        throw plat::CArchiveException(plat::CArchiveException::badClass);
    // Noted before the plot part is read, which may overwrite it; an image of another plot type is
    // refused below.
    const int32_t nType = pLoaded->m_nPlotType;
    // The qualified call reads the plot part; an unqualified one would enter this Serialize again
    // without end.
    pLoaded->CPlot::Serialize(ar);
    pLoaded->LoadBase(ar);
    pLoaded->LoadOwn(ar);
    if (pLoaded->m_nPlotType != nType || !pLoaded->CheckLoaded())
        throw plat::CArchiveException(plat::CArchiveException::badIndex);
    // The document data is the pane's, not the image's.
    pLoaded->m_pDocData = m_pDocData;
    // Nothing of this plot has changed up to here. Afterwards pNew holds the old contents and is
    // destroyed with them.
    SwapWith(*pLoaded);
}

void CNumericPlot::SwapWith(CNumericPlot& o)
{
    SwapPlotPart(*this, o);
    std::swap(m_nRows, o.m_nRows);
    std::swap(m_nCols, o.m_nCols);
    std::swap(m_nNumSam, o.m_nNumSam);
    std::swap(m_nNumXVar, o.m_nNumXVar);
    std::swap(m_nNumMainXVar, o.m_nNumMainXVar);
    std::swap(m_nNumYVar, o.m_nNumYVar);
    std::swap(m_nIndexPC, o.m_nIndexPC);
    m_RowNames.swap(o.m_RowNames);
    m_ColNames.swap(o.m_ColNames);
    m_sPCName.swap(o.m_sPCName);
    m_sSelXVarName.swap(o.m_sSelXVarName);
    m_sSelYVarName.swap(o.m_sSelYVarName);
    m_sMethodName.swap(o.m_sMethodName);
    // Paging is not stored: a loaded plot counts its pages again.
    m_nRowsPerPage = m_nColsPerPage = m_nNoOfPages = 0;
    // A derived SwapOwn can cast o to its own class, since Serialize made it from the same runtime
    // class.
    SwapOwn(o);
}

// Exchanges the pointers themselves, so no vector is copied; members not listed here stay with
// their plot.
void SwapPlotPart(CPlot& a, CPlot& b)
{
    std::swap(a.m_nPlotNo, b.m_nPlotNo);
    std::swap(a.m_aSelVector, b.m_aSelVector);
    std::swap(a.m_pVector1, b.m_pVector1);
    std::swap(a.m_pVector2, b.m_pVector2);
    std::swap(a.m_pVector3, b.m_pVector3);
    std::swap(a.m_pDocData, b.m_pDocData);
    std::swap(a.m_fMin, b.m_fMin);
    std::swap(a.m_fMax, b.m_fMax);
    std::swap(a.m_fFirstSetIdx, b.m_fFirstSetIdx);
    std::swap(a.m_fLastSetIdx, b.m_fLastSetIdx);
    std::swap(a.m_nMissing, b.m_nMissing);
    std::swap(a.m_nPresent, b.m_nPresent);
    std::swap(a.m_nElements, b.m_nElements);
    std::swap(a.m_nPlotType, b.m_nPlotType);
    std::swap(a.m_bPropCalVal, b.m_bPropCalVal);
    std::swap(a.m_bPropCVS, b.m_bPropCVS);
    std::swap(a.m_bPropRefSample, b.m_bPropRefSample);
    std::swap(a.m_nReadParam, b.m_nReadParam);
}
