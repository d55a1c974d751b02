#pragma once
// The base of the plot objects a pane shows as a table: the table's size, row and column names,
// the dimension counts of the result it was read from, the names of the plot header and the
// paging of a printout. Each table plot adds its numbers and reads them from the result.
//
// Stored form, after the plot part: seven 32-bit counts (rows, columns, samples, X-variables,
// main X-variables, Y-variables, component), four strings (component, X-variable, Y-variable,
// method), the row names and the column names (each a count and the strings), then the table
// plot's own members. Loading reads into a new object of the same class and takes it over only
// when the whole image was read and its sizes agree; a damaged image leaves the plot unchanged.

#include "numeric/NameBlock.h"
#include "platform/Archive.h"
#include "plotting/Plot.h"

#include <cstdint>
#include <string>
#include <vector>

class CNumericPlot : public CPlot {
public:
    CNumericPlot();
    ~CNumericPlot() override;

    int32_t GetIndexPC(int32_t nVecNo) const override;
    void GetSelXVarName(std::string& sOut, int32_t nVecNo) const override;
    void GetSelYVarName(std::string& sOut, int32_t nVecNo) const override;

    using CPlot::GetNoOfPages;
    /// Pages of a printout at nLines text lines and nColumns cells a page: four lines go to the
    /// header, one cell to the row names. Sets the rows and value columns per page (at least 1).
    virtual int32_t GetNoOfPages(int32_t nLines, int32_t nColumns);

    /// The name of row nRow; "" outside the table.
    std::string GetRowName(int32_t nRow) const;
    std::string GetMethodName() const { return m_sMethodName; }
    /// The table's column headings (entry 0 heads the row names).
    const std::vector<std::string>& GetColNames() const { return m_ColNames; }
    int32_t GetRowsPerPage() const { return m_nRowsPerPage; }
    int32_t GetColsPerPage() const { return m_nColsPerPage; }

    /// Storing writes the plot part, the base block and the own members; loading reads them into
    /// a new object of this class and swaps it in when complete (CArchiveException otherwise).
    void Serialize(plat::CArchive& ar) final;

    /// A count and the strings; ReadNames checks the count against the bytes left.
    static void WriteNames(plat::CArchive& ar, const std::vector<std::string>& names);
    static void WriteNames(plat::CArchive& ar, const CNameColumn& names);
    static std::vector<std::string> ReadNames(plat::CArchive& ar);
    /// A count and the floats.
    static void WriteFloats(plat::CArchive& ar, const std::vector<float>& values);
    static std::vector<float> ReadFloats(plat::CArchive& ar);

    // --- members ---
    int32_t m_nRows = 0;
    int32_t m_nCols = 0; ///< the row-name column included
    int32_t m_nNumSam = -1;
    int32_t m_nNumXVar = -1;
    int32_t m_nNumMainXVar = -1;
    int32_t m_nNumYVar = -1;
    int32_t m_nIndexPC = -1;
    /// The row names: often the shared block of the result's names, which the table takes as it is.
    CNameColumn m_RowNames;
    std::vector<std::string> m_ColNames;
    std::string m_sPCName;
    std::string m_sSelXVarName;
    std::string m_sSelYVarName;
    std::string m_sMethodName;
    int32_t m_nRowsPerPage = 0;
    int32_t m_nColsPerPage = 0;
    int32_t m_nNoOfPages = 0;

protected:
    /// The base members of another table plot (paging excepted), after CPlot::operator=.
    void CopyNumeric(const CNumericPlot& src);
    /// The table plot's own members after the base block.
    virtual void StoreOwn(plat::CArchive& /*ar*/) const {}
    virtual void LoadOwn(plat::CArchive& /*ar*/) {}
    /// Exchanges the own members with another object of the same class.
    virtual void SwapOwn(CNumericPlot& /*other*/) {}
    /// Whether the loaded sizes agree (own arrays against m_nRows, m_nCols); a loaded object
    /// failing it is refused as a damaged image.
    virtual bool CheckLoaded() const;

private:
    void StoreBase(plat::CArchive& ar) const;
    void LoadBase(plat::CArchive& ar);
    void SwapWith(CNumericPlot& o);
};

/// Exchanges the plot parts (vectors, selections, ranges, counts) of two plots.
void SwapPlotPart(CPlot& a, CPlot& b);
