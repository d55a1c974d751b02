/*
 * Holds what the format writers have in common: the state of a running export with its wait
 * cursor, and default ways to break runs, levelled cells and missing values down into PutValue,
 * PutText and PutMissing. These calls are virtual, so a writer that overrides only the single-cell
 * methods also handles runs.
 */
#include "impexp/ExportInterface.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/Hourglass.h"
#include "base/MissingValue.h"
#include "matrix/VarProps.h"

CExportInterface::CExportInterface(int32_t nMethod, const char* AsInterfaceName) : m_nMethod(nMethod)
{
    if (VCHECK(AsInterfaceName != nullptr, "CExportInterface::CExportInterface-1"))
        m_sName = AsInterfaceName;
}

CExportInterface::~CExportInterface() = default;

int32_t CExportInterface::InitExport(plat::CFile* ApFile, const char* /*sSourceID*/, int32_t nRows,
                                     int32_t nCols, int32_t nKind)
{
    // These checks only report; the new values are stored even when one fails.
    VCHECK(!m_bExportStarted, "CExportInterface::InitExport-1");
    VCHECK(ApFile != nullptr, "CExportInterface::InitExport-2");
    VCHECK(m_pWaitCursor == nullptr, "CExportInterface::InitExport-3");
    m_pFile = ApFile;
    m_nRows = nRows;
    m_nCols = nCols;
    m_nKind = nKind;
    m_bExportStarted = true;
    m_pWaitCursor = std::make_unique<CHourglass>("Exporting...");
    return 0;
}

void CExportInterface::ExitExport()
{
    VCHECK(m_bExportStarted, "CExportInterface::ExitExport-1");
    m_pFile = nullptr;
    m_bExportStarted = false;
    VCHECK(m_pWaitCursor != nullptr, "CExportInterface::ExitExport-2");
    m_pWaitCursor.reset();
}

void CExportInterface::PutLevelledValue(int32_t nRow, int32_t nCol, float fStored, const CVarProps& props)
{
    if (!VCHECK(m_bExportStarted, "CExportInterface::PutLevelledValue-1"))
        return;
    // The missing-value marker is no level, so it must be caught before any level is looked up.
    // Plain values come next for the same reason.
    if (IsMiss(fStored))
        PutMissing(nRow, nCol);
    else if (props.GetVarLevelType() == VL_REAL_VALUE)
        PutValue(nRow, nCol, fStored);
    else if (props.IsCategoryVar())
        PutText(nRow, nCol, props.GetStringFromValue(fStored).c_str());
    else if (props.IsContinuousVar())
        PutValue(nRow, nCol, props.GetFloatFromValue(fStored));
    else
        VCHECK_EXPR(false, "Illegal variable type!", "CExportInterface::PutLevelledValue-6");
}

void CExportInterface::PutValueRun(int32_t nRow, int32_t nCol, const double* pValues, int32_t n)
{
    // Three values from column 4 go to columns 4, 5 and 6; n of 0 puts nothing.
    for (int32_t k = 0; k < n; ++k)
        PutValue(nRow, nCol + k, pValues[k]);
}

void CExportInterface::PutColumnRun(int32_t nRow, int32_t nCol, const float* pCells, int32_t n,
                                    const CVarProps& props)
{
    // Asked once, as the whole run belongs to one variable. A missing cell of a plain variable
    // reaches PutValue as the marker, not PutMissing.
    const bool bPlain = props.GetVarLevelType() == VL_REAL_VALUE;
    for (int32_t k = 0; k < n; ++k) {
        if (bPlain)
            PutValue(nRow + k, nCol, double(pCells[k]));
        else
            PutLevelledValue(nRow + k, nCol, pCells[k], props);
    }
}

void CExportInterface::PutMissing(int32_t nRow, int32_t nCol)
{
    if (!VCHECK(m_bExportStarted, "CExportInterface::PutMissing-1"))
        return;
    // A writer whose PutValue passes the marker to PutMissing must override this method, or the
    // two would call each other without end.
    PutValue(nRow, nCol, static_cast<double>(fMissing));
}
