#pragma once
// What the matrix imports of the program's own files and of the old formats share: the cell
// ranges of the block the chosen matrices make, and the placing of one matrix after the other,
// side by side (as columns) or one below the other, with its names and its set.

#include "impexp/CellRange.h"
#include "impexp/ImpExpHandler.h"
#include "impexp/ImportInterface.h"
#include "impexp/SpectrumCommon.h"
#include "sets/Set.h"
#include "sets/SetTypes.h"

#include <cstdint>
#include <string>

/// The data range of a block and, when names are inserted, the name ranges in row 0 and column 0
/// (empty otherwise).
struct SMatrixBlockRanges {
    CCellRange data, varNames, samNames;
};

/// The ranges of a block of `rows` x `cols`: IMPEXP_TOO_WIDE for columns outside 1..INT32_MAX,
/// then IMPEXP_TOO_HIGH for rows outside it, else IMPEXP_OK.
inline int32_t MatrixBlockRanges(int64_t rows, int64_t cols, bool bNames, SMatrixBlockRanges& ranges)
{
    if (cols > INT32_MAX || cols < 1)
        return IMPEXP_TOO_WIDE;
    if (rows > INT32_MAX || rows < 1)
        return IMPEXP_TOO_HIGH;
    ranges.data = CCellRange(0, int32_t(rows - 1), 0, int32_t(cols - 1));
    if (bNames) {
        ranges.varNames = CCellRange(0, 0, 0, int32_t(cols - 1));
        ranges.samNames = CCellRange(0, int32_t(rows - 1), 0, 0);
    }
    return IMPEXP_OK;
}

/// Where the next matrix of an import goes, and whether its variables and samples still take
/// names and a set.
struct SMatrixPlacement {
    bool bAsColumns = false; ///< side by side, else one below the other
    int32_t nRowOff = 0, nColOff = 0;
    bool bVarsDone = false, bSamsDone = false;

    /// After a matrix's values from (nRowOff, nColOff) to (lastRow, lastCol): while variables are
    /// still to come, its variable names (`putVarNames` under FOCUS_VARNAMES when `bNames`) and,
    /// side by side, a variable set named `sName`; then the samples likewise (one below the other,
    /// a sample set). Side by side only the first matrix gives sample names, one below the other
    /// only the first gives variable names. The focus goes back to the data and the offsets past
    /// the matrix.
    template <class PutVarNames, class PutSamNames>
    void Finish(CImportInterface* pTarget, const std::string& sName, int32_t lastRow, int32_t lastCol,
                bool bNames, PutVarNames putVarNames, PutSamNames putSamNames)
    {
        if (!bVarsDone) {
            if (bNames) {
                pTarget->m_nFocus = FOCUS_VARNAMES;
                putVarNames();
            }
            if (bAsColumns)
                pTarget->PutSetUpdate(spectrum::MakeSet(SET_ANYVARS, sName, nColOff + 1, lastCol + 1, false));
            else
                bVarsDone = true;
        }
        if (!bSamsDone) {
            if (bNames) {
                pTarget->m_nFocus = FOCUS_SAMNAMES;
                putSamNames();
            }
            if (bAsColumns)
                bSamsDone = true;
            else
                pTarget->PutSetUpdate(spectrum::MakeSet(SET_ANYSAMS, sName, nRowOff + 1, lastRow + 1, false));
        }
        pTarget->m_nFocus = FOCUS_DATA;
        if (bAsColumns)
            nColOff = lastCol + 1;
        else
            nRowOff = lastRow + 1;
    }
};
