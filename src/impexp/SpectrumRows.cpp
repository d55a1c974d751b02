/*
 * Keeps the cell ranges of the import table and writes each file's values and names into its rows.
 * SetTable comes first, for the whole table; SetFileRows then narrows the data and sample name
 * ranges before each file is read. PutSample takes its rows from those ranges, so it depends on
 * that order.
 */
#include "impexp/SpectrumRows.h"

#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "base/Format.h"
#include "base/MissingValue.h"
#include "impexp/ImportInterface.h"
#include "sets/Set.h"

void CSpectrumRowReader::SetTable(int32_t nRows, int32_t nCols)
{
    // Range ends are inclusive, hence the -1 on rows and columns.
    m_DataRange = CCellRange(0, nRows - 1, 0, nCols - 1);
    m_VarNameRange = CCellRange(0, 0, 0, nCols - 1);
    m_SamNameRange = CCellRange(0, nRows - 1, 0, 0);
}

void CSpectrumRowReader::SetFileRows(int32_t nRow, int32_t nSamples, int32_t nCols)
{
    // The variable name range stays as SetTable left it, since all files share row 0. With nRow 2
    // and one sample, the data rows are 2 to 2.
    m_DataRange = CCellRange(nRow, nRow + nSamples - 1, 0, nCols - 1);
    m_SamNameRange = CCellRange(nRow, nRow + nSamples - 1, 0, 0);
}

bool CSpectrumRowReader::ReadData(const std::string& sFileName, std::string& text)
{
    try {
        // text is assigned only when the whole read succeeds.
        text = spectrum::ReadRegularFile(sFileName);
        return true;
    } catch (const CExtFileException& e) {
        m_sErrMsg = StrFormat("Failed to access file %s\nImporting interrupted", e.m_sExtInfo.c_str());
        KestErrorMsg(&e, m_sErrMsg.c_str());
        return false;
    }
}

void CSpectrumRowReader::PutValues(CImportInterface* p, int32_t nRow, int32_t nFirstCol,
                                   const std::vector<float>& v)
{
    p->m_nFocus = FOCUS_DATA;
    for (size_t j = 0; j < v.size(); ++j) {
        if (IsMiss(v[j]))
            p->PutBlank(nRow, nFirstCol + int32_t(j));
        else
            p->PutValue(nRow, nFirstCol + int32_t(j), double(v[j]));
    }
}

void CSpectrumRowReader::PutSample(CImportInterface* p, const std::string& sName, int32_t nSamples,
                                   bool bAddFileName) const
{
    p->m_nFocus = FOCUS_SAMNAMES;
    if (bAddFileName)
        p->PutText(m_SamNameRange.m_nFirstRow, 0, sName.c_str());
    // Table rows count from 0 but set members from 1: first row 2 with one sample gives the set 3
    // to 3.
    p->PutSetUpdate(spectrum::MakeSet(SET_ANYSAMS, sName, m_SamNameRange.m_nFirstRow + 1,
                                      m_SamNameRange.m_nFirstRow + nSamples, false));
    p->m_nFocus = FOCUS_DATA;
}

namespace spectrum {

bool NextLine(const std::string& t, size_t& pos, std::string& line, bool* pbCut)
{
    constexpr size_t kMaxLine = 253;
    if (pos >= t.size())
        return false;
    size_t nl = t.find('\n', pos);
    size_t end = nl == std::string::npos ? t.size() : nl;
    const bool bCut = end - pos > kMaxLine;
    if (pbCut)
        *pbCut = bCut;
    if (bCut) {
        line.assign(t, pos, kMaxLine);
        // No LF is skipped here, so the next call continues the same line. A line of 300
        // characters comes back as 253 with the cut flag set, then 47 without it.
        pos += kMaxLine;
        return true;
    }
    line.assign(t, pos, end - pos);
    // Text that ends in LF yields no extra empty line, while an empty line inside it is returned
    // as such.
    pos = nl == std::string::npos ? t.size() : nl + 1;
    return true;
}

} // namespace spectrum
