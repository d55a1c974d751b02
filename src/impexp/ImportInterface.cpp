/*
 * Holds the state and default behaviour that import targets build on: the focus, three cell
 * ranges, a started flag and a progress indicator. CanImportClipboard turns a block size into
 * ranges for the derived class's CanImport; InitImport then sizes the indicator from the stored
 * data range, so that range must be set first. Bulk deliveries break down from columns to runs to
 * single PutValue or PutBlank calls, which the derived class places. ExitImport closes what
 * InitImport opened.
 */
#include "impexp/ImportInterface.h"

#include "base/Assert.h"
#include "base/ProgressIndicator.h"

#include <algorithm>
#include <climits>
#include <cmath>

CImportInterface::CImportInterface(int32_t nImportMode) : m_nImportMode(nImportMode) {}

CImportInterface::~CImportInterface() = default;

void CImportInterface::InitImport()
{
    VCHECK(!m_bImportStarted, "CImportInterface::InitImport-1");
    m_bImportStarted = true;
    const char* sText =
        m_nImportMode == IMPORT_FILE ? "Importing" : (m_nImportMode == IMPORT_PASTE ? "Pasting" : "Dropping");
    // Modes other than the two name drops leave the focus as it stands.
    if (m_nImportMode == IMPORT_DROP_VARNAMES)
        m_nFocus = FOCUS_VARNAMES;
    else if (m_nImportMode == IMPORT_DROP_SAMNAMES)
        m_nFocus = FOCUS_SAMNAMES;
    if (!VCHECK(m_pProgressIndicator == nullptr, "CImportInterface::InitImport-3"))
        return;
    // The indicator takes an int, so a larger cell count is capped at INT_MAX; a range without
    // cells still gets one tick.
    int64_t nTicks = std::clamp<int64_t>(m_DataRange.GetNumCells(), 1, INT_MAX);
    m_pProgressIndicator = std::make_unique<CProgressIndicator>(static_cast<int>(nTicks), sText, false);
}

void CImportInterface::ExitImport()
{
    VCHECK(m_bImportStarted, "CImportInterface::ExitImport-1");
    // Cleared before the indicator is finished, so that if a step below throws, CImportGuard does
    // not call ExitImport a second time.
    m_bImportStarted = false;
    if (!VCHECK(m_pProgressIndicator != nullptr, "CImportInterface::ExitImport-2"))
        return;
    m_pProgressIndicator->Finish();
    m_pProgressIndicator->Exit();
    m_pProgressIndicator.reset();
}

void CImportInterface::SetSourceID(const char* sID)
{
    if (!VCHECK(sID != nullptr, "CImportInterface::SetSourceID-1"))
        return;
    m_sSourceID = sID;
}

void CImportInterface::Set3DModeDefaults(int32_t nPriVars, int32_t AnNumSecVars, int32_t nPriSams,
                                         int32_t AnNumSecSams)
{
    VCHECK(AnNumSecVars == 0 || AnNumSecSams == 0, "CImportInterface::Set3DModeDefaults-1");
    m_nNumPriVars = nPriVars;
    m_nNumSecVars = AnNumSecVars;
    m_nNumPriSams = nPriSams;
    m_nNumSecSams = AnNumSecSams;
    m_b3DDefaults = true;
}

CCellRange& CImportInterface::FocusRange()
{
    switch (m_nFocus) {
    case FOCUS_VARNAMES:
        return m_VarNamesRange;
    case FOCUS_SAMNAMES:
        return m_SamNamesRange;
    case FOCUS_DATA:
        return m_DataRange;
    default:
        VCHECK(false, "CImportInterface::FocusRange-1");
        return m_DataRange;
    }
}

const CCellRange& CImportInterface::FocusRange() const
{
    switch (m_nFocus) {
    case FOCUS_VARNAMES:
        return m_VarNamesRange;
    case FOCUS_SAMNAMES:
        return m_SamNamesRange;
    case FOCUS_DATA:
        return m_DataRange;
    default:
        VCHECK(false, "CImportInterface::FocusRange-2");
        return m_DataRange;
    }
}

bool CImportInterface::CanImportClipboard(CSize size)
{
    if (!VCHECK(size.cx > 0 && size.cy > 0, "CImportInterface::CanImportClipboard-1"))
        return false;
    // Rows come first, so the size is swapped: cx = 3, cy = 2 gives rows 0 to 1 and columns 0 to
    // 2.
    CCellRange block(0, size.cy - 1, 0, size.cx - 1, 0, 0);
    CCellRange data, varNames, samNames;
    if (m_nImportMode == IMPORT_DROP_VARNAMES)
        varNames = block;
    else if (m_nImportMode == IMPORT_DROP_SAMNAMES)
        samNames = block;
    else
        data = block;
    return CanImport(data, varNames, samNames);
}

void CImportInterface::TickProgress()
{
    // Name cells do not tick, because the indicator's total was taken from the data range alone.
    if (m_nFocus != FOCUS_DATA)
        return;
    if (!VCHECK(m_bImportStarted, "CImportInterface::TickProgress-1"))
        return;
    if (!VCHECK(m_pProgressIndicator != nullptr, "CImportInterface::TickProgress-2"))
        return;
    m_pProgressIndicator->Tick();
}

void CImportInterface::TickProgress(int32_t n)
{
    // A count of zero or less returns before the checks, so an empty run is accepted even with no
    // import started.
    if (m_nFocus != FOCUS_DATA || n <= 0)
        return;
    if (!VCHECK(m_bImportStarted, "CImportInterface::TickProgress-1"))
        return;
    if (!VCHECK(m_pProgressIndicator != nullptr, "CImportInterface::TickProgress-2"))
        return;
    m_pProgressIndicator->TickEach(n);
}

void CImportInterface::PutColumnRuns(int32_t nRow, int32_t nCol, const double* pValues, int32_t nRows,
                                     int32_t nCols)
{
    // Cuts the count so that nCol + j cannot overflow; a negative count becomes 0. From column
    // 2147483646, at most 2 columns remain.
    nCols = int32_t(std::clamp<int64_t>(int64_t(INT32_MAX) - nCol + 1, 0, std::max(nCols, 0)));
    // Column j starts at j * nRows in the buffer. The full nRows is the stride, even when
    // PutValueRun shortens the run.
    for (int32_t j = 0; j < nCols; ++j)
        PutValueRun(nRow, nCol + j, true, pValues + size_t(j) * size_t(std::max(nRows, 0)), nRows);
}

void CImportInterface::PutValueRun(int32_t nRow, int32_t nCol, bool bColumn, const double* pValues, int32_t n)
{
    const int64_t nStart = bColumn ? nRow : nCol;
    // The same limit along the direction of the run, computed in 64 bits because INT32_MAX + 1
    // does not fit in 32.
    n = int32_t(std::clamp<int64_t>(int64_t(INT32_MAX) - nStart + 1, 0, std::max(n, 0)));
    // Results of the Put calls are ignored, so a refused cell does not stop the rest of the run.
    for (int32_t i = 0; i < n; ++i) {
        const int32_t r = bColumn ? nRow + i : nRow;
        const int32_t c = bColumn ? nCol : nCol + i;
        if (std::isnan(pValues[i]))
            PutBlank(r, c);
        else
            PutValue(r, c, pValues[i]);
    }
}
