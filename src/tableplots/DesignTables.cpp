/*
 * Turns the stored result matrices of a designed experiment into three numeric tables: the
 * analysis of variance of one response, the significance of the effects on the responses, and the
 * detailed effects for one response. Each plot's Initialize copies what it needs from the result
 * into its own row-major float vectors, names and header lines, so that display, assignment and
 * archiving work on the plot's data alone. Each layout picks up its plot in InitPlotView, which
 * also prepares the header, and FillTable then turns the plot's values into cell texts.
 * RegisterDesignTables enters the plots and layouts in the tables they are created from.
 */
#include "tableplots/DesignTables.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "numeric/MathUtils.h"
#include "numeric/Text.h"
#include "platform/Exceptions.h"
#include "plotting/DocData.h"
#include "plotting/PaneFactories.h"
#include "plotting/UserDC.h"
#include "results/ResAnOfEffData.h"
#include "results/ResData.h"
#include "tableplots/TablePlots.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>

IMPLEMENT_SERIAL(CANOVATabPlot, plat::CObject, 0)
IMPLEMENT_SERIAL(CEffOvwPlot, plat::CObject, 0)
IMPLEMENT_SERIAL(CDetEffPlot, plat::CObject, 0)

namespace {

/// One vector of a result matrix with the matrix's own kinds: dir 0 down the rows at (column,
/// plane), 1 across the columns at (row, plane). A fresh vector: a failed read leaves nothing.
bool ReadVec(CResData& res, int32_t nId, int32_t nDir, int32_t nRow, int32_t nCol, int32_t nPln,
             CFloatArray& out)
{
    out = CFloatArray();
    // The matrix is looked up first because its row, column and plane kinds are arguments of the
    // read; without the matrix the read is refused and out stays empty.
    const CMatrix* m = res.FindResultMatrix(nId);
    if (!m)
        return false;
    return CPlot::ReadResultData(&res, nId, nDir, nRow, m->GetRowKind(), nCol, m->GetColKind(), nPln,
                                 m->GetPlnKind(), &out);
}

// Takes a zero-based index and gives missing for anything outside the vector, so a vector shorter
// than the table leaves the remaining cells missing. Matrices number their rows and columns from a
// start value, which callers subtract first: with start 1, response 3 is element 2.
float Elem(const CFloatArray& a, int32_t i)
{
    return i >= 0 && i < a.Rows() && a.Cols() > 0 ? a(i, 0) : fMissing;
}

// The 0 for an absent matrix never serves as a real position, because ReadVec fails on the same
// absent matrix. The same holds for StartCol and StartPln.
int32_t StartRow(CResData& res, int32_t nId)
{
    const CMatrix* m = res.FindResultMatrix(nId);
    return m ? m->GetStartRow() : 0;
}
int32_t StartCol(CResData& res, int32_t nId)
{
    const CMatrix* m = res.FindResultMatrix(nId);
    return m ? m->GetStartCol() : 0;
}
int32_t StartPln(CResData& res, int32_t nId)
{
    const CMatrix* m = res.FindResultMatrix(nId);
    return m ? m->GetStartPln() : 0;
}

// Strips leading blanks only; a text of nothing but blanks becomes empty.
std::string Trimmed(const std::string& s)
{
    const size_t i = s.find_first_not_of(' ');
    return i == std::string::npos ? std::string() : s.substr(i);
}

// Header lines join the number directly to a label or a suffix, so the padding that lines up table
// cells is dropped here.
std::string Number(float f)
{
    return Trimmed(FormatFloat(f, 8, 3));
}

// Flags go out through WriteBool32 because LoadOwn takes them back with ReadBool32; both sides
// must keep the same width.
void WriteFlag(plat::CArchive& ar, bool b)
{
    ar.WriteBool32(b);
}

} // namespace

// --- cell texts ---

std::string DesignCellText(float fValue, bool bInteger, bool bPValue)
{
    char buf[64];
    // The integer form is tested first and wins if both flags are set. A missing count becomes
    // three blanks, the minimum width of %3d, so it takes as much room as a small number.
    if (bInteger) {
        if (IsMiss(fValue))
            return "   ";
        std::snprintf(buf, sizeof buf, "%3d", nint(fValue));
        return buf;
    }
    if (bPValue) {
        // A missing p-value is an m right-aligned to six characters, the width of an ordinary
        // value: 0.01234 becomes 0.0123.
        if (IsMiss(fValue))
            return "     m";
        std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(fValue));
        return buf;
    }
    // Other values are brought to ten characters: a text of 8 gets two blanks in front, one of 9
    // gets one, and any other length is left as it is.
    std::string s = FormatFloat(fValue, 8, 3);
    if (s.size() == 8)
        s = "  " + s;
    else if (s.size() == 9)
        s = " " + s;
    return s;
}

// Gives three characters whatever the outcome. One to three marks stand for p below 0.05, 0.01 and
// 0.001, and a value on a limit takes the weaker level. The mark shows the direction when bSigned
// is set: p = 0.004 with a sign value of -2 gives two minus signs and a blank, while unsigned it
// gives two asterisks and a blank.
std::string SignificanceSymbol(float p, float fSign, bool bSigned)
{
    if (IsMiss(p))
        return "   ";
    if (p >= 0.05f)
        return "NS ";
    // Only a value below zero counts as negative, so a signed effect of exactly 0 is marked with a
    // plus.
    const bool bNeg = bSigned && fSign < 0.0f;
    const char c = !bSigned ? '*' : bNeg ? '-' : '+';
    const int32_t n = p >= 0.01f ? 1 : p >= 0.001f ? 2 : 3;
    std::string s(size_t(n), c);
    s.resize(3, ' ');
    return s;
}

// The limits are tested from the least significant down, and a value on a limit takes the weaker
// level: 0.01 gives 5%, 0.007 gives 1%. Each text is five characters long so that the levels line
// up behind padded names. CoscindColumn keeps missing values away from here.
std::string CoscindLevel(float p)
{
    if (p >= 0.05f)
        return "   NS";
    if (p >= 0.01f)
        return "   5%";
    if (p >= 0.005f)
        return "   1%";
    if (p >= 0.001f)
        return " 0.5%";
    return " 0.1%";
}

// Builds one response's column with its own order of variables: ascending absolute effect, each
// line a name padded to nWidth and a level. The level comes from the smallest p-value met so far,
// so it never weakens further down. With effects 0.1, -0.5, 0.3 and p-values 0.2, 0.04, 0.008 the
// order is 0.1, 0.3, -0.5 and the levels are NS, 1%, 1%; the last would be 5% by its own p-value.
std::vector<std::string> CoscindColumn(const std::vector<std::string>& names,
                                       const std::vector<float>& effects, const std::vector<float>& pValues,
                                       size_t nWidth)
{
    // Inputs of unequal length are cut to the shortest, so the index never runs past any of the
    // three.
    const size_t n = std::min({names.size(), effects.size(), pValues.size()});
    std::vector<size_t> idx(n);
    std::iota(idx.begin(), idx.end(), size_t{0});
    // The sort moves indices, not values, which keeps names, effects and p-values together. Being
    // stable, it leaves variables with equal absolute effects in their original order.
    std::stable_sort(idx.begin(), idx.end(),
                     [&](size_t a, size_t b) { return std::fabs(effects[a]) < std::fabs(effects[b]); });
    std::vector<std::string> out;
    float pMin = 1.0f;
    for (size_t r : idx) {
        std::string t = names[r];
        if (t.size() < nWidth)
            t.resize(nWidth, ' ');
        const float p = pValues[r];
        // A missing p-value is shown as NS and leaves the running minimum alone, so the lines
        // after it are judged as if it were not there.
        if (IsMiss(p)) {
            t += "   NS";
        } else {
            pMin = std::min(pMin, p);
            t += CoscindLevel(pMin);
        }
        out.push_back(t);
    }
    return out;
}

// --- analysis of variance ---

CANOVATabPlot::CANOVATabPlot()
{
    m_nPlotType = PT_NUM_ANOVA;
    m_nCols = 9;
    // The first name heads the row-name column, so the values in table column c have their heading
    // at index c + 1.
    m_ColNames = {"   ", "SS", "DF", "MS", "F-ratio", "p-value", "", "", ""};
}

// Lays the table out from top to bottom with a running row number, then adds the optional value
// columns from left to right. Sections that the result lacks take no rows, so the row and column
// positions noted on the way are what RowTexts and the row tests depend on. Returns 2 without a
// result and 0 otherwise, even when single matrices could not be read.
int32_t CANOVATabPlot::Initialize(CDocData* pDocData, int32_t nPlotNo)
{
    CPlot::Initialize(pDocData, nPlotNo);
    if (!VCHECK_EXPR(m_pDocData != nullptr && m_pDocData->ResData() != nullptr, "m_pDocData",
                     "CANOVATabPlot::Initialize 1"))
        return 2;
    CResData& res = *m_pDocData->ResData();
    // Results with a format number below 6 have three model check rows, later ones five; the flag
    // also selects the row names and the position of the error row in IsBlankTestCell.
    m_bOldFormat = res.GetFormatNumber() < 6;
    const int32_t nModCheck = m_bOldFormat ? 3 : 5;
    m_nResponse = pDocData->m_nSelYVar;
    m_nNumXVar = res.GetNumXVar();
    m_nNumMainXVar = res.GetNumMainXVar();
    // Enough rows for every section at once: 4 for the summary, 2 for the variable heading and
    // intercept, 1 heading for the model check and 4 for the lack of fit make 11, besides the
    // variables and the model check rows. The surplus is cut off at the end.
    const int32_t nCap = m_nNumXVar + nModCheck + 12;
    m_RowNames.assign(size_t(nCap), {});
    m_ANOVATable.assign(size_t(nCap) * TAB_COLS, fMissing);
    int32_t row = 0;
    // Fills the five leading columns SS, DF, MS, F-ratio and p-value; elements the vector lacks
    // become missing.
    auto fill5 = [&](int32_t r, const CFloatArray& v) {
        for (int32_t c = 0; c < 5; ++c)
            Cell(r, c) = Elem(v, c);
    };
    const int32_t yPln = m_nResponse;
    CFloatArray v;
    m_RowNames[size_t(row++)] = "Summary";
    m_bANOVASum = res.FindResultMatrix(89) != nullptr;
    VCHECK_EXPR(m_bANOVASum, "Obsolete File Format - ANOVASUM matrix must exist!",
                "CANOVATabPlot::Initialize 2");
    const char* kSummary[3] = {"Model", "Error", "Adjusted Total"};
    // The three summary rows are there whether or not their values can be read, so the rows below
    // keep their places and a failed read shows as missing values.
    for (int32_t k = 1; k <= 3; ++k) {
        m_RowNames[size_t(row)] = kSummary[k - 1];
        if (m_bANOVASum && ReadVec(res, 89, 1, StartRow(res, 89) + k - 1, 0, yPln, v))
            fill5(row, v);
        ++row;
    }
    m_RowNames[size_t(row++)] = "Variable";
    // The intercept has a row only if its vector was read. That moves the first variable from row
    // 5 to row 6, so later code goes by m_nFirstVarRow and not by a fixed number.
    m_bANOVATab0 = ReadVec(res, 76, 1, StartRow(res, 76), 0, yPln, v);
    if (m_bANOVATab0) {
        m_RowNames[size_t(row)] = "Intercept";
        fill5(row++, v);
    }
    m_nFirstVarRow = row;
    // Needs m_nFirstVarRow, and m_RowNames at its full size, both of which are set by now.
    ReadRowNames(res);
    m_bANOVATab = res.FindResultMatrix(75) != nullptr;
    VCHECK_EXPR(m_bANOVATab, "bRet", "CANOVATabPlot::Initialize 3");
    // Variables are numbered from 1. The row advances in the loop header, so a variable whose read
    // fails still keeps its row, with missing values.
    for (int32_t x = 1; x <= m_nNumXVar; ++x, ++row)
        if (m_bANOVATab && ReadVec(res, 75, 1, x, 0, yPln, v))
            fill5(row, v);

    m_nModCheckRow = -1;
    m_bModCheck = false;
    const char* kNew[5] = {"Main", "Int", "Int + Squ", "Squ", "Error"};
    const char* kOld[3] = {"Linear", "Quadratic", "Error"};
    // Unlike the summary, this section ends at the first failed read. Its heading is added only
    // once the first row has been read, so a result without a model check gets neither heading nor
    // rows.
    for (int32_t k = 1; k <= nModCheck; ++k) {
        if (!ReadVec(res, 79, 1, StartRow(res, 79) + k - 1, 0, yPln, v))
            break;
        if (k == 1) {
            m_bModCheck = true;
            m_nModCheckRow = row;
            m_RowNames[size_t(row++)] = "Model Check";
        }
        m_RowNames[size_t(row)] = m_bOldFormat ? kOld[k - 1] : kNew[k - 1];
        fill5(row++, v);
    }
    m_nLackOfFitRow = -1;
    m_bLackOfFit = false;
    const char* kLof[3] = {"Lack of Fit", "Pure Error", "Total Error"};
    // Follows the same pattern as the model check: the heading comes with the first successful
    // read, and the first failure ends the section.
    for (int32_t k = 1; k <= 3; ++k) {
        if (!ReadVec(res, 80, 1, StartRow(res, 80) + k - 1, 0, yPln, v))
            break;
        if (k == 1) {
            m_bLackOfFit = true;
            m_nLackOfFitRow = row;
            m_RowNames[size_t(row++)] = "Lack of Fit";
        }
        m_RowNames[size_t(row)] = kLof[k - 1];
        fill5(row++, v);
    }
    m_nRows = row;
    // Cuts off the unused rows. The table is stored row by row, so shortening it leaves the
    // remaining cells where they are, and CheckLoaded expects exactly this size after loading.
    m_RowNames.resize(size_t(m_nRows));
    m_ANOVATable.resize(size_t(m_nRows) * TAB_COLS);

    // Columns 0 to 4 are taken by the values of fill5. The optional columns follow without gaps,
    // so the place of each depends on which ones before it exist.
    int32_t col = 5;
    m_ColNames.resize(size_t(TAB_COLS) + 1);
    // Adds one column of values per variable, read across the row of the response, and notes its
    // position and heading. Without the main matrix no column is used up and the next one takes
    // its place.
    auto valueColumn = [&](int32_t nId, int32_t nId0, bool& bHas, bool& bHas0, int32_t& nColOut,
                           const char* sHead, const char* sTag) {
        bHas = ReadVec(res, nId, 1, m_nResponse, 0, StartPln(res, nId), v);
        if (!bHas)
            return;
        for (int32_t i = 0; i < m_nNumXVar; ++i)
            Cell(m_nFirstVarRow + i, col) = Elem(v, i);
        CFloatArray v0;
        bHas0 = ReadVec(res, nId0, 1, m_nResponse, StartCol(res, nId0), StartPln(res, nId0), v0);
        VCHECK_EXPR(bHas0, "m_bBCoeff0", sTag);
        // The intercept's value goes into the row just above the first variable. Without an
        // intercept row that would be the Variable heading, hence the second condition.
        if (bHas0 && m_bANOVATab0)
            Cell(m_nFirstVarRow - 1, col) = Elem(v0, 0);
        nColOut = col;
        m_ColNames[size_t(col) + 1] = sHead;
        ++col;
    };
    valueColumn(39, 40, m_bBCoeff, m_bBCoeff0, m_nBCoeffCol, "B-coefficients", "CANOVATabPlot::Initialize 4");
    valueColumn(54, 55, m_bSTDErr, m_bSTDErr0, m_nSTDErrCol, "STDerr", "CANOVATabPlot::Initialize 5");
    m_nStatPointType = 0;
    // Reads down the rows, one element per response; a missing type counts as 0, which means no
    // stationary point and no column for it.
    if (ReadVec(res, 83, 0, 0, StartCol(res, 83), StartPln(res, 83), v)) {
        const float f = Elem(v, m_nResponse - StartRow(res, 83));
        m_nStatPointType = IsMiss(f) ? 0 : nint(f);
    }
    if (m_nStatPointType != 0) {
        CFloatArray c;
        // Only the main variables have a coordinate at the stationary point; the cells of the
        // remaining variables stay missing and RowTexts leaves them empty.
        if (VCHECK_EXPR(ReadVec(res, 81, 1, m_nResponse, 0, StartPln(res, 81), c), "bRet",
                        "CANOVATabPlot::Initialize 6"))
            for (int32_t i = 0; i < m_nNumMainXVar; ++i)
                Cell(m_nFirstVarRow + i, col) = Elem(c, i);
        CFloatArray y;
        if (VCHECK_EXPR(ReadVec(res, 82, 0, 0, StartCol(res, 82), StartPln(res, 82), y), "bRet",
                        "CANOVATabPlot::Initialize 7"))
            m_fStatPointValue = Elem(y, m_nResponse - StartRow(res, 82));
        // The column is used up even if one of the two reads failed, because the header and
        // RowTexts go by the type alone.
        m_nStatPointCol = col++;
    }
    // One more than the value columns, for the row names: with all three optional columns col ends
    // at 8 and the table has 9 columns, with none of them it has 6.
    m_nCols = col + 1;
    m_ColNames.resize(size_t(m_nCols));
    // Reads across one row with an element per response, so the response number is reduced by the
    // start column and not by the start row.
    auto corr = [&](int32_t nId, bool& bHas, float& f) {
        bHas = ReadVec(res, nId, 1, StartRow(res, nId), 0, StartPln(res, nId), v);
        if (bHas)
            f = Elem(v, m_nResponse - StartCol(res, nId));
    };
    corr(52, m_bMultCorrCal, m_fMultCorrCal);
    corr(53, m_bMultCorrVal, m_fMultCorrVal);
    m_bB0UnCent = ReadVec(res, 78, 0, 0, StartCol(res, 78), StartPln(res, 78), v);
    if (m_bB0UnCent)
        m_fB0UnCent = Elem(v, m_nResponse - StartRow(res, 78));
    // Has to come last: it uses the correlations, B0 and the stationary point, and it writes that
    // point's column heading into m_ColNames, which has its final size only now.
    SetHeaderTexts();
    return 0;
}

// Takes the variable names from the rows of matrix 75 and the response's name from its plane.
// Without the matrix information the names stay empty.
void CANOVATabPlot::ReadRowNames(CResData& res)
{
    std::unique_ptr<CMatrixInfo> mi = res.GetResultMatrixInfo(75);
    if (!VCHECK_EXPR(mi != nullptr, "pMI != NULL", "CANOVATabPlot::ReadNames 1"))
        return;
    const CMatrix& m = mi->GetMatrix();
    // The names fill the variable section only, however many rows the matrix has.
    for (int32_t i = m.GetStartRow(); i < m.GetStartRow() + m.GetHeight(); ++i) {
        // Computed in 64 bits so that adding the matrix's own row numbers cannot overflow before
        // the range test.
        const int64_t r = int64_t(m_nFirstVarRow) + i - m.GetStartRow();
        if (i - m.GetStartRow() >= m_nNumXVar || r >= int64_t(m_RowNames.size()))
            break;
        m_RowNames[size_t(r)] = mi->GetRowName(i);
    }
    m_sSelYVarName = mi->GetPlnName(m_nResponse);
}

// Builds the header as two parallel lists, label i belonging to value i; CheckLoaded and
// DrawHeaderBlock rely on that pairing. Both lists are emptied first, so a repeated call does not
// add lines twice.
void CANOVATabPlot::SetHeaderTexts()
{
    m_HeaderLabels.clear();
    m_HeaderValues.clear();
    if (m_bMultCorrCal || m_bMultCorrVal) {
        std::string a, b;
        // Missing is an ordinary number to the multiplication, so it is passed through instead of
        // being squared; 0.9 gives 0.81.
        auto sq = [](float f) { return IsMiss(f) ? fMissing : f * f; };
        if (m_bMultCorrCal) {
            a = Number(m_fMultCorrCal) + " (cal)  ";
            b = Number(sq(m_fMultCorrCal)) + " (cal)  ";
        }
        if (m_bMultCorrVal) {
            a += Number(m_fMultCorrVal) + " (val)";
            b += Number(sq(m_fMultCorrVal)) + " (val)";
        }
        m_HeaderLabels = {"Multiple Correlation: ", "R-Square: "};
        m_HeaderValues = {a, b};
    }
    if (m_bB0UnCent) {
        m_HeaderLabels.push_back("Uncentered B0-coefficient: ");
        m_HeaderValues.push_back(Number(m_fB0UnCent));
    }
    static const char* kNames[4] = {"", "Min", "Max", "Saddle"};
    // Types 1, 2 and 3 index the names Min, Max and Saddle; any other type gets an empty name
    // instead of reading outside the array.
    m_sStatPointName = m_nStatPointType >= 1 && m_nStatPointType <= 3 ? kNames[m_nStatPointType] : "";
    if (m_nStatPointType != 0) {
        m_HeaderLabels.push_back("Predicted " + m_sStatPointName + " Point Value: ");
        m_HeaderValues.push_back(Number(m_fStatPointValue));
        if (m_nStatPointCol >= 0 && size_t(m_nStatPointCol) + 1 < m_ColNames.size())
            m_ColNames[size_t(m_nStatPointCol) + 1] = m_sStatPointName + " Point";
    }
}

// Header lines and two more lines are taken off each page, and one column for the row names. With
// 40 lines, 4 header lines and 6 columns a page holds 34 rows and 5 value columns, so 50 rows with
// 8 value columns need 2 times 2 pages. The lower limit of 1 keeps the divisions valid on a tiny
// page.
int32_t CANOVATabPlot::GetNoOfPages(int32_t nLines, int32_t nColumns)
{
    m_nRowsPerPage = std::max(nLines - static_cast<int32_t>(m_HeaderLabels.size()) - 2, 1);
    m_nColsPerPage = std::max(nColumns - 1, 1);
    m_nNoOfPages = ((m_nRows - 1) / m_nRowsPerPage + 1) * ((m_nCols - 2) / m_nColsPerPage + 1);
    return m_nNoOfPages;
}

// Counts value columns from 0, without the row names. Apart from the range checks, a table shorter
// than the row count gives missing instead of a read past its end.
float CANOVATabPlot::AnovaTab(int32_t nRow, int32_t nCol) const
{
    if (!VCHECK_EXPR(nRow >= 0 && nRow < m_nRows, "m_ANOVATable.IsValidRow( nRow )",
                     "CANOVATabPlot::AnovaTab 1") ||
        !VCHECK_EXPR(nCol >= 0 && nCol < TAB_COLS, "m_ANOVATable.IsValidCol( nCol )",
                     "CANOVATabPlot::AnovaTab 2") ||
        m_ANOVATable.size() < size_t(m_nRows) * TAB_COLS)
        return fMissing;
    return m_ANOVATable[size_t(nRow) * TAB_COLS + size_t(nCol)];
}

// Tells which rows have no F-ratio and p-value to show: the summary's Error and Adjusted Total,
// the first and the error row of the model check, and Pure Error and Total Error. The offsets
// count from each section's heading, so they must follow any change of the row order in
// Initialize.
bool CANOVATabPlot::IsBlankTestCell(int32_t r) const
{
    if (r == m_nSummaryRow + 2 || r == m_nSummaryRow + 3)
        return true;
    if (m_bModCheck && (r == m_nModCheckRow + 1 || r == m_nModCheckRow + (m_bOldFormat ? 3 : 5)))
        return true;
    return m_bLackOfFit && (r == m_nLackOfFitRow + 2 || r == m_nLackOfFitRow + 3);
}

// The positions of optional sections count only while their flags are set, since a section that is
// absent has no heading row.
bool CANOVATabPlot::IsSectionRow(int32_t r) const
{
    return r == m_nSummaryRow || r == m_nVariableRow || (m_bModCheck && r == m_nModCheckRow) ||
           (m_bLackOfFit && r == m_nLackOfFitRow);
}

// Gives the texts of a row without its name, so entry c belongs to table column c + 1. Heading
// rows and cells that do not apply stay empty, and FillTable skips those.
std::vector<std::string> CANOVATabPlot::RowTexts(int32_t r) const
{
    std::vector<std::string> t(size_t(std::max(m_nCols - 1, 0)));
    if (IsSectionRow(r))
        return t;
    // Column 1, the degrees of freedom, is shown as a whole number and column 4 as a p-value.
    // Cells without a test get two blanks, which is not an empty text, so FillTable still writes
    // them.
    for (int32_t c = 0; c < 5 && size_t(c) < t.size(); ++c)
        t[size_t(c)] = IsBlankTestCell(r) && c >= 3 ? "  " : DesignCellText(AnovaTab(r, c), c == 1, c == 4);
    const bool bIntercept = m_bANOVATab0 && r == m_nFirstVarRow - 1;
    const bool bVar = r >= m_nFirstVarRow && r < m_nFirstVarRow + m_nNumXVar;
    // The column position is checked against the row's length because the optional columns may be
    // absent; an unused position then writes nothing.
    auto put = [&](int32_t col) {
        if (col >= 0 && size_t(col) < t.size())
            t[size_t(col)] = DesignCellText(AnovaTab(r, col), false, false);
    };
    if (bIntercept) {
        if (m_bBCoeff0)
            put(m_nBCoeffCol);
        if (m_bSTDErr0)
            put(m_nSTDErrCol);
    }
    if (bVar) {
        if (m_bBCoeff)
            put(m_nBCoeffCol);
        if (m_bSTDErr)
            put(m_nSTDErrCol);
        if (m_nStatPointType != 0 && r < m_nFirstVarRow + m_nNumMainXVar)
            put(m_nStatPointCol);
    }
    return t;
}

// A source of another type, or the plot itself, leaves the plot unchanged. Members are copied one
// by one, so a new member needs a line here and in SwapOwn, and in StoreOwn and LoadOwn if it is
// to be kept in the archive.
CPlot& CANOVATabPlot::operator=(const CPlot& src)
{
    if (!CheckSameType(src, PT_NUM_ANOVA, "CANOVATabPlot::operator=", "ASrc.GetType() == PT_NUM_ANOVA") ||
        &src == this)
        return *this;
    const auto* p = dynamic_cast<const CANOVATabPlot*>(&src);
    if (!p)
        return *this;
    CPlot::operator=(src);
    CopyNumeric(*p);
    const int32_t nRpp = m_nRowsPerPage, nCpp = m_nColsPerPage, nPages = m_nNoOfPages;
    m_nResponse = p->m_nResponse;
    m_ANOVATable = p->m_ANOVATable;
    m_HeaderLabels = p->m_HeaderLabels;
    m_HeaderValues = p->m_HeaderValues;
    m_bANOVASum = p->m_bANOVASum;
    m_bANOVATab0 = p->m_bANOVATab0;
    m_bANOVATab = p->m_bANOVATab;
    m_bModCheck = p->m_bModCheck;
    m_bLackOfFit = p->m_bLackOfFit;
    m_bBCoeff = p->m_bBCoeff;
    m_bBCoeff0 = p->m_bBCoeff0;
    m_bSTDErr = p->m_bSTDErr;
    m_bSTDErr0 = p->m_bSTDErr0;
    m_bB0UnCent = p->m_bB0UnCent;
    m_bMultCorrCal = p->m_bMultCorrCal;
    m_bMultCorrVal = p->m_bMultCorrVal;
    m_nFirstVarRow = p->m_nFirstVarRow;
    m_nModCheckRow = p->m_nModCheckRow;
    m_nLackOfFitRow = p->m_nLackOfFitRow;
    m_nBCoeffCol = p->m_nBCoeffCol;
    m_nSTDErrCol = p->m_nSTDErrCol;
    m_nStatPointCol = p->m_nStatPointCol;
    m_nStatPointType = p->m_nStatPointType;
    m_sStatPointName = p->m_sStatPointName;
    m_fStatPointValue = p->m_fStatPointValue;
    m_fB0UnCent = p->m_fB0UnCent;
    m_fMultCorrCal = p->m_fMultCorrCal;
    m_fMultCorrVal = p->m_fMultCorrVal;
    m_bOldFormat = p->m_bOldFormat;
    m_nRowsPerPage = nRpp;
    m_nColsPerPage = nCpp;
    m_nNoOfPages = nPages;
    return *this;
}

// The order of the fields is the file format, and LoadOwn has to read them in the same order. The
// list of flags starts with the intercept and variable flags and then the summary flag, an order
// that differs from the one in operator= and must not be changed to match it.
void CANOVATabPlot::StoreOwn(plat::CArchive& ar) const
{
    ar << m_nResponse;
    WriteNames(ar, m_HeaderLabels);
    WriteNames(ar, m_HeaderValues);
    for (bool b : {m_bANOVATab0, m_bANOVATab, m_bANOVASum, m_bModCheck, m_bLackOfFit, m_bBCoeff, m_bBCoeff0,
                   m_bSTDErr, m_bSTDErr0, m_bB0UnCent, m_bMultCorrCal, m_bMultCorrVal})
        WriteFlag(ar, b);
    ar << m_nFirstVarRow << m_nModCheckRow << m_nLackOfFitRow << m_nBCoeffCol << m_nSTDErrCol
       << m_nStatPointCol << m_nStatPointType << m_sStatPointName << m_fStatPointValue << m_fB0UnCent
       << m_fMultCorrCal << m_fMultCorrVal;
    WriteFlag(ar, m_bOldFormat);
    WriteFloats(ar, m_ANOVATable);
}

void CANOVATabPlot::LoadOwn(plat::CArchive& ar)
{
    ar >> m_nResponse;
    m_HeaderLabels = ReadNames(ar);
    m_HeaderValues = ReadNames(ar);
    for (bool* b : {&m_bANOVATab0, &m_bANOVATab, &m_bANOVASum, &m_bModCheck, &m_bLackOfFit, &m_bBCoeff,
                    &m_bBCoeff0, &m_bSTDErr, &m_bSTDErr0, &m_bB0UnCent, &m_bMultCorrCal, &m_bMultCorrVal})
        *b = ar.ReadBool32();
    ar >> m_nFirstVarRow >> m_nModCheckRow >> m_nLackOfFitRow >> m_nBCoeffCol >> m_nSTDErrCol >>
        m_nStatPointCol >> m_nStatPointType >> m_sStatPointName >> m_fStatPointValue >> m_fB0UnCent >>
        m_fMultCorrCal >> m_fMultCorrVal;
    m_bOldFormat = ar.ReadBool32();
    m_ANOVATable = ReadFloats(ar);
}

// Exchanges only the members of this class. The cast is to a reference, so a plot of another class
// raises std::bad_cast before anything has been exchanged.
void CANOVATabPlot::SwapOwn(CNumericPlot& other)
{
    auto& o = dynamic_cast<CANOVATabPlot&>(other);
    std::swap(m_nResponse, o.m_nResponse);
    std::swap(m_ANOVATable, o.m_ANOVATable);
    std::swap(m_HeaderLabels, o.m_HeaderLabels);
    std::swap(m_HeaderValues, o.m_HeaderValues);
    std::swap(m_bANOVASum, o.m_bANOVASum);
    std::swap(m_bANOVATab0, o.m_bANOVATab0);
    std::swap(m_bANOVATab, o.m_bANOVATab);
    std::swap(m_bModCheck, o.m_bModCheck);
    std::swap(m_bLackOfFit, o.m_bLackOfFit);
    std::swap(m_bBCoeff, o.m_bBCoeff);
    std::swap(m_bBCoeff0, o.m_bBCoeff0);
    std::swap(m_bSTDErr, o.m_bSTDErr);
    std::swap(m_bSTDErr0, o.m_bSTDErr0);
    std::swap(m_bB0UnCent, o.m_bB0UnCent);
    std::swap(m_bMultCorrCal, o.m_bMultCorrCal);
    std::swap(m_bMultCorrVal, o.m_bMultCorrVal);
    std::swap(m_nFirstVarRow, o.m_nFirstVarRow);
    std::swap(m_nModCheckRow, o.m_nModCheckRow);
    std::swap(m_nLackOfFitRow, o.m_nLackOfFitRow);
    std::swap(m_nBCoeffCol, o.m_nBCoeffCol);
    std::swap(m_nSTDErrCol, o.m_nSTDErrCol);
    std::swap(m_nStatPointCol, o.m_nStatPointCol);
    std::swap(m_nStatPointType, o.m_nStatPointType);
    std::swap(m_sStatPointName, o.m_sStatPointName);
    std::swap(m_fStatPointValue, o.m_fStatPointValue);
    std::swap(m_fB0UnCent, o.m_fB0UnCent);
    std::swap(m_fMultCorrCal, o.m_fMultCorrCal);
    std::swap(m_fMultCorrVal, o.m_fMultCorrVal);
    std::swap(m_bOldFormat, o.m_bOldFormat);
}

// Verifies the sizes that other methods rely on: the table must match the row count exactly, and
// each header label needs a value. The base class check runs first and must hold before the row
// count is used.
bool CANOVATabPlot::CheckLoaded() const
{
    return CNumericPlot::CheckLoaded() && m_ANOVATable.size() == size_t(m_nRows) * TAB_COLS &&
           m_HeaderLabels.size() == m_HeaderValues.size();
}

// --- effects overview ---

CEffOvwPlot::CEffOvwPlot()
{
    m_nPlotType = PT_NUM_EFF_OVERVIEW;
}

// Works out the kind of result first, because it decides which matrices are read, how cells are
// marked and whether the rows keep the order of the variables. Returns 2 only without a result; a
// failed read leaves its column missing.
int32_t CEffOvwPlot::Initialize(CDocData* pDocData, int32_t nPlotNo)
{
    CPlot::Initialize(pDocData, nPlotNo);
    if (!VCHECK_EXPR(m_pDocData != nullptr && m_pDocData->ResData() != nullptr, "m_pDocData",
                     "CEffOvwPlot::Initialize 1"))
        return 2;
    CResData& res = *m_pDocData->ResData();
    const int32_t ftc = res.GetFileTypeCode();
    m_nResTyp = eNone;
    if (ftc == FTC_RES_ANALYSIS_OF_EFFECTS) {
        const auto* pEff = dynamic_cast<const CResAnOfEffData*>(&res);
        if (!pEff || !pEff->GetIsTwoLevelDesign()) {
            m_nResTyp = eAOE_N;
        } else {
            // The test method picks the plane of matrix 69 read below, and COSCIND also switches
            // to the kind whose columns are each sorted on their own.
            m_nValMethod = pDocData->m_nSignifTestMethod;
            m_sMethodName = SignificanceTestMethod2Str(m_nValMethod);
            m_nResTyp = m_nValMethod == STM_COSCIND ? eAOE_2C : eAOE_2;
        }
    } else if (ftc == FTC_RES_RESPONSE_SURFACE) {
        m_nResTyp = eRS;
    } else {
        // Another kind of result leaves the type at eNone. The table then gets its rows and
        // columns, but the switch below reads nothing and the values stay missing.
        VCHECK_EXPR(false, "FALSE", "CEffOvwPlot::Initialize 2");
    }
    m_nNumXVar = res.GetNumXVar();
    m_nNumYVar = res.GetNumYVar();
    std::vector<int32_t> ys;
    // Responses that are kept out get no column, so a column index is not a response number. With
    // three responses and the second kept out, ys is 1 and 3, and column index 1 reads response 3.
    for (int32_t y = 1; y <= m_nNumYVar; ++y)
        if (!res.GetKeepOutYVarSet().HasMember(y))
            ys.push_back(y);
    m_nNoOfYVars = static_cast<int32_t>(ys.size());
    m_nRows = m_nNumXVar;
    m_nCols = m_nNoOfYVars + 1;
    m_RowNames.assign(size_t(m_nRows), {});
    m_ColNames.assign(size_t(m_nCols), {});
    // COSCIND columns carry the variable names in their own cells, so the first column gets a
    // blank heading.
    m_ColNames[0] = m_nResTyp == eAOE_2C ? " " : "Variable";
    if (std::unique_ptr<CMatrixInfo> x = res.GetResultMatrixInfo(1)) {
        const CMatrix& m = x->GetMatrix();
        for (int32_t i = 0; i < m_nRows && i < m.GetWidth(); ++i)
            m_RowNames[size_t(i)] = x->GetColName(m.GetStartCol() + i);
    }
    if (std::unique_ptr<CMatrixInfo> y = res.GetResultMatrixInfo(2))
        for (size_t k = 0; k < ys.size(); ++k)
            m_ColNames[k + 1] = y->GetColName(ys[k]);
    const size_t n = size_t(m_nRows) * size_t(m_nNoOfYVars);
    // All three arrays get the full size even though no kind of result fills all of them; the
    // unused ones stay missing, and CheckLoaded expects equal sizes.
    m_ValEff.assign(n, fMissing);
    m_BCoeff.assign(n, fMissing);
    m_Effects.assign(n, fMissing);
    CFloatArray v;
    // Stores a vector as column k of a row-major array: with 2 responses, row 2 of column 1 is
    // element 5.
    auto copy = [&](std::vector<float>& dst, size_t k) {
        for (int32_t r = 0; r < m_nRows; ++r)
            dst[size_t(r) * size_t(m_nNoOfYVars) + k] = Elem(v, r);
    };
    for (size_t k = 0; k < ys.size(); ++k) {
        const int32_t nY = ys[k];
        switch (m_nResTyp) {
        case eAOE_2:
        case eAOE_2C:
            // The significance values depend on the test method and come from its plane, while the
            // effects are read from the start plane whatever the method.
            if (VCHECK_EXPR(ReadVec(res, 69, 1, nY, 0, m_nValMethod, v), "bRet", "CEffOvwPlot::Initialize 3"))
                copy(m_ValEff, k);
            if (VCHECK_EXPR(ReadVec(res, 67, 1, nY, 0, StartPln(res, 67), v), "bRet",
                            "CEffOvwPlot::Initialize 4"))
                copy(m_Effects, k);
            break;
        case eAOE_N:
        case eRS:
            // Reads column 5 of the response's plane down the rows, one p-value per variable.
            // Response surfaces also need the B-coefficients, since FormatCell takes the direction
            // of the mark from them.
            if (VCHECK_EXPR(ReadVec(res, 75, 0, 0, 5, nY, v), "bRet",
                            m_nResTyp == eRS ? "CEffOvwPlot::Initialize 6" : "CEffOvwPlot::Initialize 5"))
                copy(m_ValEff, k);
            if (m_nResTyp == eRS && VCHECK_EXPR(ReadVec(res, 39, 1, nY, 0, StartPln(res, 39), v), "bRet",
                                                "CEffOvwPlot::Initialize 7"))
                copy(m_BCoeff, k);
            break;
        default:
            break;
        }
    }
    return 0;
}

// The column counts the displayed responses from 0, without the name column. sTag names the
// calling accessor in the check's message.
float CEffOvwPlot::At(const std::vector<float>& a, int32_t r, int32_t c, const char* sTag) const
{
    if (!VCHECK_EXPR(r >= 0 && r < m_nRows && c >= 0 && c < m_nNoOfYVars, "IsValidRow && IsValidCol", sTag) ||
        a.size() < size_t(m_nRows) * size_t(m_nNoOfYVars))
        return fMissing;
    return a[size_t(r) * size_t(m_nNoOfYVars) + size_t(c)];
}

float CEffOvwPlot::ValEff(int32_t r, int32_t c) const
{
    return At(m_ValEff, r, c, "CEffOvwPlot::ValEff 1");
}
float CEffOvwPlot::BCoeff(int32_t r, int32_t c) const
{
    return At(m_BCoeff, r, c, "CEffOvwPlot::BCoeff 1");
}
float CEffOvwPlot::Effects(int32_t r, int32_t c) const
{
    return At(m_Effects, r, c, "CEffOvwPlot::Effects 1");
}

std::string CEffOvwPlot::FormatCell(int32_t r, int32_t c) const
{
    // COSCIND has no cell that belongs to a fixed variable, because each response orders the
    // variables differently; its texts come from CoscindColumn instead.
    if (!VCHECK_EXPR(m_nResTyp != eAOE_2C, "FALSE", "CEffOvwLayout::FormatCell 1"))
        return {};
    const bool bSigned = m_nResTyp == eAOE_2 || m_nResTyp == eRS;
    // Two-level designs take the direction from the effect, response surfaces from the
    // B-coefficient, and other kinds are marked without direction. A missing direction is turned
    // into 0, which shows as a plus.
    const float sign = m_nResTyp == eAOE_2 ? Effects(r, c) : m_nResTyp == eRS ? BCoeff(r, c) : 0.0f;
    return SignificanceSymbol(ValEff(r, c), IsMiss(sign) ? 0.0f : sign, bSigned);
}

int32_t CEffOvwPlot::GetNoOfPages(int32_t nLines, int32_t nColumns)
{
    if (m_nResTyp != eAOE_2C)
        return CNumericPlot::GetNoOfPages(nLines, nColumns);
    // Each COSCIND cell holds a name and a level, so fewer columns fit: of 10 columns 7 are used.
    // Four lines are taken off the page height, so 40 lines leave 36 rows.
    m_nColsPerPage = std::max(nint(0.7f * static_cast<float>(nColumns)), 1);
    m_nRowsPerPage = std::max(nLines - 4, 1);
    m_nNoOfPages = ((m_nRows - 1) / m_nRowsPerPage + 1) * ((m_nCols - 2) / m_nColsPerPage + 1);
    return m_nNoOfPages;
}

CPlot& CEffOvwPlot::operator=(const CPlot& src)
{
    if (!CheckSameType(src, PT_NUM_EFF_OVERVIEW,
                       "CEffOvwPlot::operator=", "ASrc.GetType() == PT_NUM_EFF_OVERVIEW") ||
        &src == this)
        return *this;
    const auto* p = dynamic_cast<const CEffOvwPlot*>(&src);
    if (!p)
        return *this;
    CPlot::operator=(src);
    CopyNumeric(*p);
    m_ValEff = p->m_ValEff;
    m_Effects = p->m_Effects;
    m_BCoeff = p->m_BCoeff;
    m_nValMethod = p->m_nValMethod;
    m_nResTyp = p->m_nResTyp;
    m_nNoOfYVars = p->m_nNoOfYVars;
    return *this;
}

// The result type is archived as 16 bits, and LoadOwn reads it through a variable of that width
// before assigning it.
void CEffOvwPlot::StoreOwn(plat::CArchive& ar) const
{
    ar << m_nValMethod << static_cast<uint16_t>(m_nResTyp) << m_nNoOfYVars;
    WriteFloats(ar, m_ValEff);
    WriteFloats(ar, m_Effects);
    WriteFloats(ar, m_BCoeff);
}

void CEffOvwPlot::LoadOwn(plat::CArchive& ar)
{
    uint16_t t = 0;
    ar >> m_nValMethod >> t >> m_nNoOfYVars;
    m_nResTyp = t;
    m_ValEff = ReadFloats(ar);
    m_Effects = ReadFloats(ar);
    m_BCoeff = ReadFloats(ar);
}

void CEffOvwPlot::SwapOwn(CNumericPlot& other)
{
    auto& o = dynamic_cast<CEffOvwPlot&>(other);
    std::swap(m_ValEff, o.m_ValEff);
    std::swap(m_Effects, o.m_Effects);
    std::swap(m_BCoeff, o.m_BCoeff);
    std::swap(m_nValMethod, o.m_nValMethod);
    std::swap(m_nResTyp, o.m_nResTyp);
    std::swap(m_nNoOfYVars, o.m_nNoOfYVars);
}

bool CEffOvwPlot::CheckLoaded() const
{
    // Negative counts are raised to 0 before the conversion to size_t, where they would otherwise
    // become huge; a negative response count is then refused by its own test.
    const size_t n = size_t(std::max(m_nRows, 0)) * size_t(std::max(m_nNoOfYVars, 0));
    return CNumericPlot::CheckLoaded() && m_nNoOfYVars >= 0 && m_nResTyp <= eAOE_N && m_ValEff.size() == n &&
           m_Effects.size() == n && m_BCoeff.size() == n && m_nCols == m_nNoOfYVars + 1;
}

// --- detailed effects ---

CDetEffPlot::CDetEffPlot()
{
    m_nPlotType = PT_NUM_EFF_DETAIL;
}

// Collects effect, test statistic and p-value of each variable for the selected response and
// method. A failed read leaves only its own column or header value missing, and the result is
// still 0.
int32_t CDetEffPlot::Initialize(CDocData* pDocData, int32_t nPlotNo)
{
    CPlot::Initialize(pDocData, nPlotNo);
    if (!VCHECK_EXPR(m_pDocData != nullptr && m_pDocData->ResData() != nullptr, "m_pDocData",
                     "CDetEffPlot::Initialize 1"))
        return 2;
    CResData& res = *m_pDocData->ResData();
    m_nYVarNo = pDocData->m_nSelYVar;
    m_nValMethod = pDocData->m_nSignifTestMethod;
    m_nNumXVar = res.GetNumXVar();
    m_nRows = m_nNumXVar;
    m_nCols = 4;
    m_Confounding.clear();
    // COSCIND has a psi-value where the other methods have an F-ratio, so the headings follow the
    // method while the number of columns stays the same.
    m_ColNames = {"Variable", "Effect", m_nValMethod == STM_COSCIND ? "Psi-value" : "F-ratio",
                  m_nValMethod == STM_COSCIND ? "COSCIND p" : "p-value"};
    m_RowNames.assign(size_t(m_nRows), {});
    // Matrix 69 supplies all the names at once: variables from its columns, the response from its
    // rows and the test method from its planes.
    if (std::unique_ptr<CMatrixInfo> mi = res.GetResultMatrixInfo(69)) {
        const CMatrix& m = mi->GetMatrix();
        for (int32_t i = 0; i < m_nRows && i < m.GetWidth(); ++i)
            m_RowNames[size_t(i)] = mi->GetColName(m.GetStartCol() + i);
        m_sMethodName = mi->GetPlnName(m_nValMethod);
        m_sSelYVarName = mi->GetRowName(m_nYVarNo);
    }
    // Three values per row, the variable's name not counted, so DetEff column c is table column c
    // + 1.
    m_DetEff.assign(size_t(m_nRows) * 3, fMissing);
    CFloatArray v;
    auto copy = [&](int32_t c) {
        for (int32_t r = 0; r < m_nRows; ++r)
            m_DetEff[size_t(r) * 3 + size_t(c)] = Elem(v, r);
    };
    if (VCHECK_EXPR(ReadVec(res, 67, 1, m_nYVarNo, 0, StartPln(res, 67), v), "bRet",
                    "CDetEffPlot::Initialize 2"))
        copy(0);
    if (VCHECK_EXPR(ReadVec(res, 68, 1, m_nYVarNo, 0, m_nValMethod, v), "bRet", "CDetEffPlot::Initialize 3"))
        copy(1);
    if (VCHECK_EXPR(ReadVec(res, 69, 1, m_nYVarNo, 0, m_nValMethod, v), "bRet", "CDetEffPlot::Initialize 4"))
        copy(2);
    m_fMultCorr = fMissing;
    if (VCHECK_EXPR(ReadVec(res, 52, 1, StartRow(res, 52), 0, StartPln(res, 52), v), "bRet",
                    "CDetEffPlot::Initialize 5"))
        m_fMultCorr = Elem(v, m_nYVarNo - StartCol(res, 52));
    // The curvature p-value of the method: element method - 1, missing outside the vector.
    m_fPValCurv = fMissing;
    if (VCHECK_EXPR(ReadVec(res, 72, 1, m_nYVarNo, 0, StartPln(res, 72), v), "bRet",
                    "CDetEffPlot::Initialize 6"))
        m_fPValCurv = Elem(v, m_nValMethod - 1);
    MakeHeaderTexts();
    return 0;
}

// Makes three lines even when values are missing, which matches the three lines that the layout
// reserves for the header.
void CDetEffPlot::MakeHeaderTexts()
{
    const float sq = IsMiss(m_fMultCorr) ? fMissing : m_fMultCorr * m_fMultCorr;
    m_HeaderLabels = {"Multiple Correlation: ", "R-Square: ", "p-Value for Curvature Test: "};
    m_HeaderValues = {Number(m_fMultCorr), Number(sq), Number(m_fPValCurv)};
}

// As in AnovaTab, a position outside the table, or a table shorter than the row count, gives
// missing.
float CDetEffPlot::DetEff(int32_t r, int32_t c) const
{
    if (!VCHECK_EXPR(r >= 0 && r < m_nRows, "m_DetEff.IsValidRow( nRow )", "CDetEffPlot::DetEff 1") ||
        !VCHECK_EXPR(c >= 0 && c < 3, "m_DetEff.IsValidCol( nCol )", "CDetEffPlot::DetEff 2") ||
        m_DetEff.size() < size_t(m_nRows) * 3)
        return fMissing;
    return m_DetEff[size_t(r) * 3 + size_t(c)];
}

// The header lines are copied as they are and not rebuilt from the numbers, so they stay in step
// with the copied correlation and curvature values.
CPlot& CDetEffPlot::operator=(const CPlot& src)
{
    if (!CheckSameType(src, PT_NUM_EFF_DETAIL,
                       "CDetEffPlot::operator=", "ASrc.GetType() == PT_NUM_EFF_DETAIL") ||
        &src == this)
        return *this;
    const auto* p = dynamic_cast<const CDetEffPlot*>(&src);
    if (!p)
        return *this;
    CPlot::operator=(src);
    CopyNumeric(*p);
    m_nYVarNo = p->m_nYVarNo;
    m_nValMethod = p->m_nValMethod;
    m_DetEff = p->m_DetEff;
    m_fMultCorr = p->m_fMultCorr;
    m_fPValCurv = p->m_fPValCurv;
    m_HeaderLabels = p->m_HeaderLabels;
    m_HeaderValues = p->m_HeaderValues;
    m_Confounding = p->m_Confounding;
    return *this;
}

void CDetEffPlot::StoreOwn(plat::CArchive& ar) const
{
    ar << m_nYVarNo << m_nValMethod << m_fMultCorr << m_fPValCurv;
    WriteNames(ar, m_HeaderLabels);
    WriteNames(ar, m_HeaderValues);
    WriteNames(ar, m_Confounding);
    WriteFloats(ar, m_DetEff);
}

// Reads in the order of StoreOwn, where the header lines are archived as text and therefore need
// no call of MakeHeaderTexts after loading.
void CDetEffPlot::LoadOwn(plat::CArchive& ar)
{
    ar >> m_nYVarNo >> m_nValMethod >> m_fMultCorr >> m_fPValCurv;
    m_HeaderLabels = ReadNames(ar);
    m_HeaderValues = ReadNames(ar);
    m_Confounding = ReadNames(ar);
    m_DetEff = ReadFloats(ar);
}

void CDetEffPlot::SwapOwn(CNumericPlot& other)
{
    auto& o = dynamic_cast<CDetEffPlot&>(other);
    std::swap(m_nYVarNo, o.m_nYVarNo);
    std::swap(m_nValMethod, o.m_nValMethod);
    std::swap(m_DetEff, o.m_DetEff);
    std::swap(m_fMultCorr, o.m_fMultCorr);
    std::swap(m_fPValCurv, o.m_fPValCurv);
    std::swap(m_HeaderLabels, o.m_HeaderLabels);
    std::swap(m_HeaderValues, o.m_HeaderValues);
    std::swap(m_Confounding, o.m_Confounding);
}

bool CDetEffPlot::CheckLoaded() const
{
    // The size of the value table is tested against the row count only after the base class check,
    // and the number of columns is fixed for this table.
    return CNumericPlot::CheckLoaded() && m_DetEff.size() == size_t(m_nRows) * 3 && m_nCols == 4;
}

// --- layouts ---

namespace {

/// The header lines (label and value) as a right-aligned block at the top right of the unit
/// window, and texts at the top left (line by line) where they fit left of the block.
void DrawHeaderBlock(CUserDC& dc, const std::vector<std::string>& labels,
                     const std::vector<std::string>& values, const std::vector<std::string>& left, float w,
                     float h)
{
    dc.SetTextAlign(UDC_LEFT, UDC_TOP);
    // The widest line is measured before anything is drawn, because all lines start at the same x
    // and the longest one must end near the right edge.
    float fWidest = 0.0f;
    for (size_t i = 0; i < labels.size() && i < values.size(); ++i)
        fWidest = std::max(fWidest, dc.GetTextExtent(labels[i] + values[i]).cx);
    // Half a character is left at the right. With w = 0.01 and a widest line of 0.3 the block
    // starts at 0.695.
    const float x = 1.0f - fWidest - w / 2.0f, y0 = 1.0f - h / 4.0f;
    float y = y0;
    for (size_t i = 0; i < labels.size() && i < values.size(); ++i, y -= h)
        dc.TextOut(CFloatPoint(x, y), labels[i] + values[i]);
    y = y0;
    for (const std::string& s : left) {
        // A left text that would run into the block is left out, not shortened: in the example
        // above it may be just under 0.68 wide.
        if (!s.empty() && 1.5f * w + dc.GetTextExtent(s).cx < x)
            dc.TextOut(CFloatPoint(w, y), s);
        // Moves down for empty and omitted texts too, so left text i stays level with header line
        // i.
        y -= h;
    }
}

} // namespace

CANOVATabLayout::CANOVATabLayout() : CDesignTabLayout(PT_NUM_ANOVA, PL_NUM_ANOVA, "CANOVATabLayout") {}

void CANOVATabLayout::InitPlotView()
{
    m_pPlot = FirstPlotAs<CANOVATabPlot>("CANOVATabLayout::InitPlotView 1");
    // Room for the header lines (at least two), then the block at the top right.
    const size_t n = m_pPlot ? std::max<size_t>(m_pPlot->m_HeaderLabels.size(), 2) : 0;
    // The strings are empty and only reserve the lines; the texts themselves are drawn by
    // DrawHeaderBlock afterwards.
    InitTableView(std::vector<std::string>(n));
    if (m_pPlot)
        DrawHeaderBlock(*m_pDC, m_pPlot->m_HeaderLabels, m_pPlot->m_HeaderValues,
                        {m_pSV ? m_pSV->GetHeaderText() : std::string()}, m_fCharWidth, m_fCharHeight);
}

void CANOVATabLayout::FillTable(CViewerTable& table)
{
    // TablePlot is asked before m_pPlot is dereferenced, so a pane without a plot leaves the table
    // unfilled.
    if (!TablePlot() || !StartTable(table, *m_pPlot))
        return;
    table.CreateDataTable(m_pPlot->m_nRows);
    for (int32_t r = 0; r < m_pPlot->m_nRows; ++r) {
        const std::vector<std::string> t = m_pPlot->RowTexts(r);
        for (size_t c = 0; c < t.size(); ++c)
            if (!t[c].empty()) {
                // Each filled cell gets its text and also the number behind it. The shift by one
                // leaves column 0 to the row names.
                table.SetCellText(r, int32_t(c) + 1, t[c]);
                table.SetData(r, int32_t(c) + 1, m_pPlot->AnovaTab(r, int32_t(c)));
            }
    }
}

CEffOvwLayout::CEffOvwLayout() : CDesignTabLayout(PT_NUM_EFF_OVERVIEW, PL_NUM_EFF_OVERVIEW, "CEffOvwLayout")
{}

void CEffOvwLayout::InitPlotView()
{
    m_pPlot = FirstPlotAs<CEffOvwPlot>("CEffOvwLayout::InitPlotView 1");
    std::vector<std::string> header = {m_pSV ? m_pSV->GetHeaderText() : std::string()};
    // Only two-level designs have a test method, and only for them does Initialize set its name.
    if (m_pPlot && (m_pPlot->GetResTyp() == eAOE_2 || m_pPlot->GetResTyp() == eAOE_2C))
        header.push_back("Significance Testing Method: " + m_pPlot->GetMethodName());
    InitTableView(header);
}

void CEffOvwLayout::FillTable(CViewerTable& table)
{
    if (!TablePlot())
        return;
    const bool bCoscind = m_pPlot->GetResTyp() == eAOE_2C;
    if (!table.Initialize(m_pPlot->m_nRows, m_pPlot->m_nCols, m_pPlot->m_ColNames, bCoscind))
        return;
    table.CreateDataTable(m_pPlot->m_nRows);
    size_t nWidth = 0;
    for (int32_t r = 0; r < m_pPlot->m_nRows; ++r) {
        // In COSCIND mode a row does not stand for one variable, so its label stays blank. The
        // longest name is still found here, because the cells are padded to it.
        table.InsertItem(r, bCoscind ? std::string(" ") : m_pPlot->GetRowName(r), r);
        nWidth = std::max(nWidth, m_pPlot->GetRowName(r).size());
    }
    for (int32_t k = 0; k < m_pPlot->m_nNoOfYVars; ++k) {
        if (bCoscind) {
            // Collects the whole response column first, since sorting and the running minimum need
            // all variables together. Numbers are not set for these cells, as row q holds a
            // different variable in each column.
            std::vector<float> eff, p;
            for (int32_t r = 0; r < m_pPlot->m_nRows; ++r) {
                eff.push_back(m_pPlot->Effects(r, k));
                p.push_back(m_pPlot->ValEff(r, k));
            }
            const std::vector<std::string> col = CoscindColumn(m_pPlot->m_RowNames.Texts(), eff, p, nWidth);
            for (size_t q = 0; q < col.size(); ++q)
                table.SetCellText(int32_t(q), k + 1, col[q]);
        } else {
            for (int32_t r = 0; r < m_pPlot->m_nRows; ++r) {
                table.SetCellText(r, k + 1, m_pPlot->FormatCell(r, k));
                table.SetData(r, k + 1, m_pPlot->ValEff(r, k));
            }
        }
    }
    // Sorting is switched off for each column; in COSCIND mode moving whole rows would destroy the
    // order that every column has for itself.
    for (int32_t c = 0; c < m_pPlot->m_nCols; ++c)
        table.SetSortStrategy(c, SORT_NONE);
}

CDetEffLayout::CDetEffLayout() : CDesignTabLayout(PT_NUM_EFF_DETAIL, PL_NUM_EFF_DETAIL, "CDetEffLayout") {}

void CDetEffLayout::InitPlotView()
{
    m_pPlot = FirstPlotAs<CDetEffPlot>("CDetEffLayout::InitPlotView 1");
    // Three lines are reserved to match the three header lines of the plot. The middle left text
    // is empty, which puts the test method level with the third line, the curvature test.
    InitTableView(std::vector<std::string>(m_pPlot ? 3 : 0));
    if (m_pPlot)
        DrawHeaderBlock(*m_pDC, m_pPlot->m_HeaderLabels, m_pPlot->m_HeaderValues,
                        {m_pSV ? m_pSV->GetHeaderText() : std::string(), std::string(),
                         "Significance Testing Method: " + m_pPlot->GetMethodName()},
                        m_fCharWidth, m_fCharHeight);
}

void CDetEffLayout::FillTable(CViewerTable& table)
{
    if (!TablePlot() || !StartTable(table, *m_pPlot))
        return;
    table.CreateDataTable(m_pPlot->m_nRows);
    for (int32_t r = 0; r < m_pPlot->m_nRows; ++r)
        for (int32_t c = 0; c < 3; ++c) {
            // Only the last of the three values is a p-value and shown with four decimals; effect
            // and test statistic use the general number format.
            table.SetCellText(r, c + 1, DesignCellText(m_pPlot->DetEff(r, c), false, c == 2));
            table.SetData(r, c + 1, m_pPlot->DetEff(r, c));
        }
    // With COSCIND only the effect column can be sorted, by absolute value, the same key that
    // CoscindColumn orders by. The other methods start in the order of the variables and allow
    // sorting on each value column.
    if (m_pPlot->m_nValMethod == STM_COSCIND) {
        for (int32_t c = 0; c < 4; ++c)
            table.SetSortStrategy(c, c == 1 ? SORT_ABS_VALUE : SORT_NONE);
        table.Sort(1, SORT_FIRST);
    } else {
        table.SetSortStrategy(0, SORT_ORDINAL);
        for (int32_t c = 1; c < 4; ++c)
            table.SetSortStrategy(c, SORT_ABS_VALUE);
        table.Sort(0, SORT_FIRST);
    }
}

void RegisterDesignTables()
{
    // A table needs an entry of each of the three kinds: the runtime class, the factory of the
    // plot and the factory of its layout. The layouts are registered with PL_ANY and so are not
    // tied to one layout code.
    plat::RegisterRuntimeClass(RUNTIME_CLASS(CANOVATabPlot));
    plat::RegisterRuntimeClass(RUNTIME_CLASS(CEffOvwPlot));
    plat::RegisterRuntimeClass(RUNTIME_CLASS(CDetEffPlot));
    RegisterPlot(PT_NUM_ANOVA, [] { return std::make_unique<CANOVATabPlot>(); });
    RegisterPlot(PT_NUM_EFF_OVERVIEW, [] { return std::make_unique<CEffOvwPlot>(); });
    RegisterPlot(PT_NUM_EFF_DETAIL, [] { return std::make_unique<CDetEffPlot>(); });
    RegisterLayout(
        PT_NUM_ANOVA, PL_ANY, [] { return std::make_unique<CANOVATabLayout>(); }, false);
    RegisterLayout(
        PT_NUM_EFF_OVERVIEW, PL_ANY, [] { return std::make_unique<CEffOvwLayout>(); }, false);
    RegisterLayout(
        PT_NUM_EFF_DETAIL, PL_ANY, [] { return std::make_unique<CDetEffLayout>(); }, false);
}
