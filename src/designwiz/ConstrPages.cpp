/*
 * Provides a small text grid with cell editing, and the wizard page that uses two such grids to
 * enter lower and upper limit constraints on process or mixture variables. Activation unpacks the
 * shared constraint array into the grids, one grid row per array column; edits touch the grids and
 * the summary texts, and going forward packs the grids back. That step also computes the vertices
 * of the allowed region, refuses inconsistent constraints and fits the variables' levels to the
 * region. Lower constraints come first in the array and a separate count marks where the upper
 * ones begin, so array and count must change together.
 */
#include "designwiz/ConstrPages.h"

#include "base/Assert.h"
#include "design/DoptArray.h"
#include "designwiz/DesVarDlg.h"
#include "designwiz/VarPages.h"
#include "matrix/VarLevel.h"
#include "numeric/Text.h"
#include "platform/UserHooks.h"
#include "sets/Set.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

void MessageInfo(const std::string& s)
{
    plat::Hooks().MessageBox(s, plat::MB_OK | plat::MB_ICONINFORMATION, 0);
}

std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

/// A cell's value as the C conversion reads it: what does not read as a number is 0.
double CellValue(const std::string& s)
{
    return std::strtod(s.c_str(), nullptr);
}

std::string Cell(double f)
{
    // Adding 0.0 turns a negative zero into a plain one. OnSetActive negates the coefficients of
    // upper constraints, so a zero there could otherwise show a minus sign and miss the "0.00"
    // test in BuildText.
    return FormatDec(f + 0.0, 2);
}

// Returned by reference for positions outside a grid, so it has to outlive the call.
const std::string kEmpty;

} // namespace

// ---- CDataMatrixModel -------------------------------------------------------------------------------

bool CDataMatrixModel::IsValidValue(const std::string& sText, int32_t* pErrPos)
{
    const std::string t = Trim(sText);
    // Blank text and the mark m are accepted without being numbers; CellValue later reads both as
    // 0.
    if (t.empty() || t == "m" || t == "M")
        return true;
    auto fail = [&](size_t pos) {
        if (pErrPos)
            *pErrPos = int32_t(std::min(pos, sText.empty() ? size_t(0) : sText.size() - 1));
        return false;
    };
    // Leading blanks are skipped but trailing ones are not: "1 " is refused by the end check at
    // position 1.
    size_t b = 0;
    while (b < sText.size() && std::isspace(static_cast<unsigned char>(sText[b])))
        ++b;
    // A decimal number: sign, digits with one point, an exponent; nothing after it.
    size_t p = b;
    if (p < sText.size() && (sText[p] == '+' || sText[p] == '-'))
        ++p;
    const size_t nStart = p;
    bool bDigits = false;
    while (p < sText.size() && std::isdigit(static_cast<unsigned char>(sText[p])))
        ++p, bDigits = true;
    if (p < sText.size() && sText[p] == '.') {
        ++p;
        while (p < sText.size() && std::isdigit(static_cast<unsigned char>(sText[p])))
            ++p, bDigits = true;
    }
    if (!bDigits)
        return fail(nStart < sText.size() ? nStart : b);
    // The exponent counts only if at least one digit follows. For "1e" the position stays on the
    // e, and the end check refuses the text there, at position 1.
    if (p < sText.size() && (sText[p] == 'e' || sText[p] == 'E')) {
        size_t q = p + 1;
        if (q < sText.size() && (sText[q] == '+' || sText[q] == '-'))
            ++q;
        if (q < sText.size() && std::isdigit(static_cast<unsigned char>(sText[q]))) {
            while (q < sText.size() && std::isdigit(static_cast<unsigned char>(sText[q])))
                ++q;
            p = q;
        }
    }
    if (p != sText.size())
        return fail(p);
    double f = 0.0;
    // Parsing starts behind the sign because from_chars does not accept a leading plus. The lost
    // sign does not matter, as only the magnitude is tested below.
    const char* first = sText.data() + nStart;
    const auto res = std::from_chars(first, sText.data() + p, f);
    if (res.ec == std::errc::result_out_of_range)
        return fail(sText.size() - 1);
    if (res.ec != std::errc())
        return fail(nStart);
    const double a = std::fabs(f);
    // Zero passes, but any other magnitude outside the normal range of a float is refused, since
    // StoreConstraints narrows the values to float. 1e39 fits a double and still fails here.
    if (a != 0.0 && (a < 1.1754944e-38 || a > 3.4028235e38))
        return fail(sText.size() - 1);
    return true;
}

void CDataMatrixModel::SetFirstColumnData(bool b)
{
    // The cursor may stand in column 0 only while the flag is set, so a change sends it to the
    // first permitted column. Setting the same value again leaves it where it is.
    if (b == m_bFirstColData)
        return;
    m_bFirstColData = b;
    m_nCurCol = b ? 0 : 1;
}

void CDataMatrixModel::SetNumCols(int32_t n)
{
    // A negative count is taken as 0. Columns that remain keep their cells and headings, and a
    // column without a heading gets its index as text.
    n = std::max(n, 0);
    m_nNumCols = n;
    m_Headings.resize(size_t(n));
    for (int32_t c = 0; c < n; ++c)
        if (m_Headings[size_t(c)].empty())
            m_Headings[size_t(c)] = std::to_string(c);
    for (auto& row : m_Cells)
        row.resize(size_t(n));
    // The cursor is pulled back to the last column, but not below the first permitted one: with no
    // columns left it rests at 0 or 1, depending on the flag.
    if (m_nCurCol >= n)
        m_nCurCol = std::max(n - 1, m_bFirstColData ? 0 : 1);
}

void CDataMatrixModel::SetNumRows(int32_t n)
{
    n = std::max(n, 0);
    m_nNumRows = n;
    // Rows that remain keep their text; added rows get one empty string per current column.
    m_Cells.resize(size_t(n), std::vector<std::string>(size_t(m_nNumCols)));
}

void CDataMatrixModel::SetCurRow(int32_t r)
{
    if (r >= 0 && r < m_nNumRows)
        m_nCurRow = r;
}

void CDataMatrixModel::SetCurCol(int32_t c)
{
    if (c >= (m_bFirstColData ? 0 : 1) && c < m_nNumCols)
        m_nCurCol = c;
}

void CDataMatrixModel::DeleteRow(int32_t r)
{
    if (r < 0 || r >= m_nNumRows)
        return;
    m_Cells.erase(m_Cells.begin() + r);
    --m_nNumRows;
    // Only a cursor that has run past the end moves. With three rows and the cursor on row 2,
    // deleting row 0 puts it on row 1; a cursor on row 1 stays and now marks the former row 2.
    if (m_nCurRow >= m_nNumRows && m_nCurRow > 0)
        --m_nCurRow;
}

void CDataMatrixModel::ClearAll()
{
    for (auto& row : m_Cells)
        std::fill(row.begin(), row.end(), std::string());
}

void CDataMatrixModel::SetColumnHeading(int32_t c, const std::string& s)
{
    if (c >= 0 && c < m_nNumCols)
        m_Headings[size_t(c)] = s;
}

const std::string& CDataMatrixModel::GetColumnHeading(int32_t c) const
{
    return c >= 0 && c < m_nNumCols ? m_Headings[size_t(c)] : kEmpty;
}

const std::string& CDataMatrixModel::GetText(int32_t r, int32_t c) const
{
    if (r < 0 || r >= m_nNumRows || c < 0 || c >= m_nNumCols)
        return kEmpty;
    return m_Cells[size_t(r)][size_t(c)];
}

void CDataMatrixModel::SetText(int32_t r, int32_t c, const std::string& s)
{
    // A position outside the grid is ignored without notice, and the text is stored unchecked;
    // validation belongs to EndEdit.
    if (r >= 0 && r < m_nNumRows && c >= 0 && c < m_nNumCols)
        m_Cells[size_t(r)][size_t(c)] = s;
}

bool CDataMatrixModel::OnChar(int ch, std::string& sInitial)
{
    // While an edit is open further characters are refused, so the edit cannot be restarted before
    // EndEdit closes it.
    if (!m_bEditable || !IsDataCell() || m_nNumRows == 0 || m_bEditing)
        return false;
    // The comma opens the edit too, so that its refusal says why (dropped, 0,5 would become 5).
    const bool bStart =
        (ch >= '0' && ch <= '9') || ch == '-' || ch == '.' || ch == ',' || ch == 'e' || ch == 'E';
    if (!bStart)
        return false;
    // The typed character seeds the editor, with e changed to E. Over a cell that holds m the
    // editor opens empty.
    sInitial =
        GetText(m_nCurRow, m_nCurCol) == "m" ? std::string() : std::string(1, ch == 'e' ? 'E' : char(ch));
    m_bEditing = true;
    return true;
}

// Moves the cursor one cell and stops at the edges; Tab at the last column does not wrap to the
// next row.
void CDataMatrixModel::OnKey(EGridKey k)
{
    if (!m_bEditable || !IsDataCell())
        return;
    switch (k) {
    case EGridKey::Down:
        if (m_nCurRow < m_nNumRows - 1)
            ++m_nCurRow;
        break;
    case EGridKey::Up:
        if (m_nCurRow > 0)
            --m_nCurRow;
        break;
    case EGridKey::Right:
    case EGridKey::Tab:
        if (m_nCurCol < m_nNumCols - 1)
            ++m_nCurCol;
        break;
    case EGridKey::Left:
    case EGridKey::ShiftTab:
        // The left limit is column 0 when the first column holds data and column 1 otherwise.
        if ((m_bFirstColData && m_nCurCol > 0) || m_nCurCol > 1)
            --m_nCurCol;
        break;
    }
}

bool CDataMatrixModel::EndEdit(bool bCommit, const std::string& sText, int32_t nMove, int32_t* pErrPos)
{
    // With no edit open there is nothing to refuse, so the call succeeds and the cursor stays put.
    if (!m_bEditing)
        return true;
    if (bCommit) {
        if (!IsValidValue(sText, pErrPos)) {
            // A number typed with the decimal comma of the desktop is told why it is refused.
            if (const std::string note = DecimalCommaNote(sText); !note.empty())
                plat::Hooks().MessageBox(note, plat::MB_OK | plat::MB_ICONINFORMATION, 0);
            // m_bEditing is still set here, so the edit remains open, the cell keeps its old text
            // and the cursor does not move.
            return false;
        }
        // Lower case gives the missing mark one stored form, the "m" that OnChar compares with. A
        // number such as 1E5 is stored as 1e5.
        std::string s = sText;
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        SetText(m_nCurRow, m_nCurCol, s);
    }
    m_bEditing = false;
    // A cancelled edit does not move the cursor, whatever nMove asks for. Enter moves right, not
    // down.
    switch (bCommit ? nMove : GRID_MOVE_NONE) {
    case GRID_MOVE_ENTER:
    case GRID_MOVE_RIGHT:
        OnKey(EGridKey::Right);
        break;
    case GRID_MOVE_LEFT:
        OnKey(EGridKey::Left);
        break;
    case GRID_MOVE_UP:
        OnKey(EGridKey::Up);
        break;
    case GRID_MOVE_DOWN:
        OnKey(EGridKey::Down);
        break;
    default:
        break;
    }
    return true;
}

// ---- CDefMultiLinearConstModel ----------------------------------------------------------------------

CDefMultiLinearConstModel::CDefMultiLinearConstModel(CDesignDlgs* pMainObj, bool bMixture)
    : CGenPageModel(pMainObj, 6035, "Enter Multi-Linear Constraints", 6106), m_bMixture(bMixture)
{
    VCHECK_EXPR(pMainObj != nullptr, "pMainObj != NULL", "CDefMultiLinearConst::CDefMultiLinearConst");
    // Column 0 holds the coefficient of the first variable in these grids, so the cursor must be
    // able to reach it.
    m_Lower.SetFirstColumnData(true);
    m_Upper.SetFirstColumnData(true);
    if (pMainObj) {
        m_sFormula = pMainObj->GetConstraintFormula();
        pMainObj->m_bFormulaForMixVars = bMixture;
    }
    const char* sKind = bMixture ? "mixture" : "process";
    m_sLowerHeading =
        std::string("Lower limit multi-linear constraints for ") + sKind + " variables are of the form: \n";
    m_sUpperHeading =
        std::string("Upper limit multi-linear constraints for ") + sKind + " variables are of the form: \n";
}

// Gives the live list, not a copy. ApplyConstraints passes its elements to CheckLevels, which
// changes the levels of the design itself.
std::vector<CVar>& CDefMultiLinearConstModel::Vars() const
{
    return m_bMixture ? m_pMainObj->m_MixAndDOptDes.m_MixVarArray : m_pMainObj->m_DesVarArray;
}

// The array has one row per variable plus a last row for the limit, and one column per constraint.
// It must be of the same kind as Vars and NumLower, which is why all three choose by m_bMixture.
CFloatArray& CDefMultiLinearConstModel::Constraints() const
{
    return m_bMixture ? m_pMainObj->m_MixAndDOptDes.GetConstrArray() : m_pMainObj->GetConstrArray();
}

int32_t& CDefMultiLinearConstModel::NumLower() const
{
    return m_bMixture ? m_pMainObj->m_nNumLowerMixConstraints : m_pMainObj->m_nNumLowerProcConstraints;
}

bool CDefMultiLinearConstModel::Percent() const
{
    return m_bMixture && m_pMainObj->m_MixAndDOptDes.m_bPercent;
}

std::vector<std::string> CDefMultiLinearConstModel::Names() const
{
    std::vector<std::string> names;
    for (const CVar& v : Vars())
        names.push_back(v.m_sName);
    return names;
}

// Writes each row as a sum of coefficient times name, followed by sRel and the limit from the last
// column. Cells reading exactly "0.00" are left out: 1.00, 0.00, 2.50 with limit 10.00 and names
// A, B, C gives "1.00 * A + 2.50 * C", then sRel, then "10.00".
std::string CDefMultiLinearConstModel::BuildText(const CDataMatrixModel& g, const char* sRel) const
{
    const std::vector<std::string> names = Names();
    const int32_t n = g.GetNumCols() - 1;
    std::string s;
    for (int32_t r = 0; r < g.GetNumRows(); ++r) {
        std::string line;
        for (int32_t c = 0; c < n; ++c) {
            const std::string& t = g.GetText(r, c);
            if (t == "0.00")
                continue;
            line += t + " * " + (size_t(c) < names.size() ? names[size_t(c)] : std::string()) + " + ";
        }
        // Removes the " + " left behind by the last term.
        if (line.size() >= 3)
            line.erase(line.size() - 3);
        // A row without any terms shows its limit alone, without the relation.
        line += (line.empty() ? "" : std::string(sRel)) + g.GetText(r, n);
        s += "\r\n" + line;
    }
    return s;
}

void CDefMultiLinearConstModel::SetTexts()
{
    m_pMainObj->SetLowerConstraintLines(BuildLowerConstraintsText());
    m_pMainObj->SetUpperConstraintLines(BuildUpperConstraintsText());
}

// Reads the constraint lines back from the main object, so SetTexts must run after a grid change
// and before this, or the summary would show the old rows. Without a formula the constraint part
// is omitted.
void CDefMultiLinearConstModel::ShowInfo()
{
    CDesignDlgs& r = *m_pMainObj;
    std::string s = CDefineVarsModel::BuildInfo(r);
    if (!m_sFormula.empty()) {
        s += "\r\n\r\n" + std::to_string(m_Lower.GetNumRows()) +
             " Lower limit multiLinear constraint :" + r.GetLowerConstraintLines();
        s += "\r\n" + std::to_string(m_Upper.GetNumRows()) +
             " Upper limit multiLinear constraint : " + r.GetUpperConstraintLines();
    }
    m_sInfo = s;
}

void CDefMultiLinearConstModel::UpdateButtons()
{
    m_bDeleteLowerEnabled = m_Lower.GetNumRows() > 0;
    m_bDeleteUpperEnabled = m_Upper.GetNumRows() > 0;
    m_bNewLowerEnabled = m_Lower.GetNumRows() < MAX_CONSTRAINT_ROWS;
    m_bNewUpperEnabled = m_Upper.GetNumRows() < MAX_CONSTRAINT_ROWS;
}

bool CDefMultiLinearConstModel::OnSetActive()
{
    if (!CGenPageModel::OnSetActive())
        return false;
    CDesignDlgs& r = *m_pMainObj;
    CFloatArray& a = Constraints();
    // A count left over from earlier constraints has no meaning once the array is empty.
    if (a.Cols() == 0)
        NumLower() = 0;
    m_sFormula = BuildFormula(Names());
    r.SetConstraintFormula(m_sFormula);
    // In this mode each stored constraint counts as a lower one, which leaves the upper grid
    // empty.
    if (r.m_bAllConstraintsLower)
        NumLower() = a.Cols();
    const int32_t n = int32_t(Vars().size());
    if (n == 0) {
        m_Lower.SetNumRows(0);
        m_Lower.SetNumCols(0);
        m_Upper.SetNumRows(0);
        m_Upper.SetNumCols(0);
        if (!m_bMixture)
            NumLower() = 0;
    } else {
        // An array made for another number of variables would put coefficients under the wrong
        // names, so the page refuses to activate. Three variables require four rows.
        if (a.Cols() > 0 &&
            !VCHECK_EXPR(n == a.Rows() - 1, "m_pVarArray->GetSize() == m_pConstArray->Rows() - 1",
                         "CDefMultiLinearConst::OnSetActive"))
            return false;
        // Clamping keeps the split inside the array, so that neither grid is given a negative
        // number of rows.
        const int32_t L = std::clamp(NumLower(), 0, a.Cols());
        for (CDataMatrixModel* g : {&m_Lower, &m_Upper}) {
            g->SetNumRows(0);
            g->SetNumCols(n + 1);
            for (int32_t c = 0; c < n; ++c)
                g->SetColumnHeading(c, "A" + std::to_string(c + 1));
            g->SetColumnHeading(n, Percent() ? "A0 (%)" : "A0");
        }
        m_Lower.SetNumRows(L);
        m_Upper.SetNumRows(a.Cols() - L);
        // Mixture limits may be shown in percent while the array holds fractions: a stored 0.25
        // appears as 25.00. Only the limit is scaled, not the coefficients.
        const double fScale = Percent() ? 100.0 : 1.0;
        for (int32_t col = 0; col < a.Cols(); ++col) {
            const bool bLower = col < L;
            CDataMatrixModel& g = bLower ? m_Lower : m_Upper;
            const int32_t row = bLower ? col : col - L;
            // A lower constraint is held as its coefficients with the limit negated, an upper one
            // the other way round, so both forms are at least zero where they are met. An upper
            // limit of 10 on x1 + 2 x2 is held as -1, -2, 10 and shown as 1.00, 2.00, 10.00.
            // StoreConstraints must mirror these signs.
            for (int32_t j = 0; j < n; ++j)
                g.SetText(row, j, Cell(bLower ? a(j, col) : -a(j, col)));
            g.SetText(row, n, Cell((bLower ? -a(n, col) : a(n, col)) * fScale));
        }
        SetTexts();
        if (m_bMixture)
            m_nNumConstraints = m_Lower.GetNumRows() + m_Upper.GetNumRows();
    }
    UpdateButtons();
    r.m_bShowConstraintSummary = true;
    ShowInfo();
    return true;
}

void CDefMultiLinearConstModel::OnNew(CDataMatrixModel& g, bool /*bLower*/)
{
    // Without variables the grids have no columns, so no row can be added.
    if (g.GetNumCols() == 0 || g.GetNumRows() >= MAX_CONSTRAINT_ROWS)
        return;
    SetTexts();
    g.SetNumRows(g.GetNumRows() + 1);
    const int32_t r = g.GetNumRows() - 1;
    // Zeros in the same form as Cell writes them, so BuildText skips them. A row still entirely
    // zero is dropped by ApplyConstraints.
    for (int32_t c = 0; c < g.GetNumCols(); ++c)
        g.SetText(r, c, "0.00");
    g.SetCurRow(r);
    if (m_bMixture)
        ++m_nNumConstraints;
    UpdateButtons();
    m_pMainObj->m_bShowConstraintSummary = true;
    SetTexts();
    ShowInfo();
}

void CDefMultiLinearConstModel::OnCellsChanged()
{
    SetTexts();
    ShowInfo();
}

void CDefMultiLinearConstModel::DeleteRow(CDataMatrixModel& g, int32_t r)
{
    g.DeleteRow(r);
    if (m_bMixture)
        --m_nNumConstraints;
}

void CDefMultiLinearConstModel::OnDelete(CDataMatrixModel& g, bool /*bLower*/)
{
    if (g.GetNumRows() == 0)
        return;
    DeleteRow(g, g.GetCurRow());
    UpdateButtons();
    m_pMainObj->m_bShowConstraintSummary = true;
    SetTexts();
    ShowInfo();
}

// Packs both grids into the array with the sign and percent rules that OnSetActive undoes, lower
// rows first. It rebuilds everything, so it has to run again after rows are removed.
void CDefMultiLinearConstModel::StoreConstraints()
{
    CFloatArray& a = Constraints();
    const int32_t n = int32_t(Vars().size());
    const int32_t L = m_Lower.GetNumRows(), U = m_Upper.GetNumRows();
    // Freed before the test, so that with no variables or no rows left the old constraints do not
    // survive.
    a.FreeArray();
    if (n > 0 && L + U > 0) {
        a.SetSize(n + 1, L + U);
        const double fScale = Percent() ? 100.0 : 1.0;
        for (int32_t col = 0; col < L + U; ++col) {
            const bool bLower = col < L;
            const CDataMatrixModel& g = bLower ? m_Lower : m_Upper;
            const int32_t row = bLower ? col : col - L;
            for (int32_t j = 0; j < n; ++j) {
                const double v = CellValue(g.GetText(row, j));
                a(j, col) = float(bLower ? v : -v);
            }
            const double f = CellValue(g.GetText(row, n)) / fScale;
            a(n, col) = float(bLower ? -f : f);
        }
    }
    SetTexts();
    // Has to match the columns just written, because OnSetActive uses this count to tell lower
    // constraints from upper ones.
    NumLower() = L;
}

// Fits the levels of variable k to the range that its coordinate spans over all vertices. Returns
// -1 on failure, otherwise a sum of bits: 1 for a level moved or added, 2 for a level removed.
// With a range of 4 to 12, levels 0, 5, 10, 15, 20 become 4, 5, 10, 12 and the result is 3.
int32_t CDefMultiLinearConstModel::CheckLevels(const CDoptArray& a, CVar& v, int32_t k)
{
    const char* tag = "CDefMultiLinearConst::CheckLevels";
    double fMin = 2e38, fMax = -2e38;
    for (int32_t i = 0; i < a.GetNumVertices(); ++i) {
        fMin = std::min<double>(fMin, a(i, k));
        fMax = std::max<double>(fMax, a(i, k));
    }
    // Also catches an array without vertices, where the start values give a negative width. A
    // variable fixed to a single value fails here too, as no two distinct levels would fit.
    if (!(fMax - fMin > 0.0))
        return -1;
    if (!VCHECK_EXPR(v.GetDataType() != DT_CATEGORY, "ApVar->GetDataType() != DT_CATEGORY", tag) ||
        !VCHECK_EXPR(v.GetLevels().size() >= 2, "pObList->GetCount() >= 2", tag))
        return -1;
    CVarLevelList& levels = v.GetLevels();
    bool bLow = false, bHigh = false;
    int32_t nResult = 0;
    // Levels strictly inside the range stay; of those at or beyond an end the first stays (moved
    // onto the end), the others leave.
    for (size_t i = 0; i < levels.size();) {
        auto* c = dynamic_cast<CVarLevelCont*>(levels[i].get());
        if (!VCHECK_EXPR(c != nullptr, "pVarLevelCont != NULL", tag))
            return -1;
        // The upper end is tested first; the two branches cannot compete, because the width was
        // found to be positive.
        const double f = c->GetValue();
        bool bRemove = false;
        if (f >= fMax) {
            if (!bHigh) {
                bHigh = true;
                if (f > fMax) {
                    c->SetValue(float(fMax));
                    nResult |= 1;
                }
            } else {
                bRemove = true;
            }
        } else if (f <= fMin) {
            if (!bLow) {
                bLow = true;
                if (f < fMin) {
                    c->SetValue(float(fMin));
                    nResult |= 1;
                }
            } else {
                bRemove = true;
            }
        }
        if (bRemove) {
            // The index is not advanced after an erase, since the next level has moved into this
            // place. The flag at the same index goes too, to keep both lists in step.
            levels.erase(levels.begin() + std::ptrdiff_t(i));
            if (i < v.m_NewLevelFlags.size())
                v.m_NewLevelFlags.erase(v.m_NewLevelFlags.begin() + std::ptrdiff_t(i));
            nResult |= 2;
        } else {
            ++i;
        }
    }
    // A variable left with one level could not be varied: the missing end of the feasible range
    // becomes a level again.
    if (levels.size() < 2 && !bLow) {
        levels.insert(levels.begin(), std::make_unique<CVarLevelCont>(float(fMin)));
        if (!v.m_NewLevelFlags.empty())
            v.m_NewLevelFlags.insert(v.m_NewLevelFlags.begin(), 1);
        nResult |= 1;
    }
    if (levels.size() < 2 && !bHigh) {
        levels.push_back(std::make_unique<CVarLevelCont>(float(fMax)));
        if (!v.m_NewLevelFlags.empty())
            v.m_NewLevelFlags.push_back(1);
        nResult |= 1;
    }
    return nResult;
}

// Drops empty rows and stores the rest; with bCheck it then tests the region and fits the levels.
// False means that the user must change something before going on, and a message has been shown.
bool CDefMultiLinearConstModel::ApplyConstraints(bool bCheck)
{
    CDesignDlgs& r = *m_pMainObj;
    for (CDataMatrixModel* g : {&m_Lower, &m_Upper})
        for (int32_t row = g->GetNumRows() - 1; row >= 0; --row) {
            bool bEmpty = true;
            for (int32_t c = 0; c < g->GetNumCols() && bEmpty; ++c)
                bEmpty = std::fabs(CellValue(g->GetText(row, c))) < 1.1920929e-7;
            if (bEmpty)
                DeleteRow(*g, row);
        }
    StoreConstraints();
    UpdateButtons();
    // Without constraints there is no region to compute. The path without bCheck, used by
    // OnWizardBack, stops after storing.
    if (m_Lower.GetNumRows() + m_Upper.GetNumRows() == 0 || !bCheck)
        return true;
    // The constraints must be stored before this point, as the vertices are computed for the
    // design's current state and not for the grids.
    CDoptArray& a = m_bMixture ? r.m_MixAndDOptDes.m_DoptArray : r.m_DoptArray;
    r.InitializeDoptArray(&a, m_bMixture, !m_bMixture);
    const int32_t rc = a.CalcVertices(false);
    if (rc == 2) {
        MessageInfo("Unable to calculate vertices.  Too many points.");
        return false;
    }
    if (rc != 0 && rc != 1) {
        MessageInfo("Unable to calculate vertices (Error number: " + std::to_string(rc) + " ).");
        return false;
    }
    // Status entries are numbered from 1, across the lower rows and then the upper ones. With two
    // lower rows, number 3 is the first upper row.
    const std::vector<int32_t>& status = a.GetConstStatus();
    CSet bad, idle;
    for (size_t i = 0; i < status.size(); ++i) {
        if (status[i] == -1)
            bad.Add(int32_t(i) + 1);
        else if (status[i] == 1)
            idle.Add(int32_t(i) + 1);
    }
    if (bad.GetSize() > 0) {
        MessageInfo("The following constraint(s) are inconsistent and must be changed or removed: " +
                    bad.GetIntervalString());
        return false;
    }
    if (idle.GetSize() > 0) {
        // The second button, No, is the default, so a hasty Enter removes nothing and leaves the
        // constraints to the user.
        const int nAnswer = plat::Hooks().MessageBox(
            "The following constraint(s) are inactive and must be changed or removed: " +
                idle.GetIntervalString() + "\nDo you want them to be removed automatically?",
            plat::MB_YESNO | plat::MB_ICONINFORMATION | plat::MB_DEFBUTTON2, 0);
        if (nAnswer != plat::IDYES)
            return false;
        std::vector<int32_t> members;
        idle.FillArray(members);
        const int32_t L = m_Lower.GetNumRows();
        // Going from the highest number down keeps the lower numbers valid. With L = 2 and members
        // 2 and 4, upper row 1 goes first, then lower row 1. L is taken before the loop and must
        // not be read again inside it.
        for (auto it = members.rbegin(); it != members.rend(); ++it) {
            if (*it > L)
                DeleteRow(m_Upper, *it - L - 1);
            else
                DeleteRow(m_Lower, *it - 1);
        }
        // The array still contains the deleted rows until it is rebuilt. The vertices are not
        // computed again, so the level check below uses those found before the removal.
        StoreConstraints();
        UpdateButtons();
    }
    bool bAdjusted = false, bRemoved = false;
    std::vector<CVar>& vars = Vars();
    for (size_t k = 0; k < vars.size(); ++k) {
        const int32_t n = CheckLevels(a, vars[k], int32_t(k));
        if (n == -1) {
            MessageInfo("An unknown error has occured.   Try changing the constraints.");
            return false;
        }
        // The bits are collected over all variables, so the user gets one message at the end and
        // not one per variable.
        bAdjusted = bAdjusted || (n & 1) != 0;
        bRemoved = bRemoved || (n & 2) != 0;
    }
    if (bAdjusted && bRemoved)
        MessageInfo(
            "One or more levels have been removed because they were outside the region defined by the "
            "constraints.  At the same time one or more levels have been adjusted to fit the same "
            "constraints.");
    else if (bAdjusted)
        MessageInfo("One or more levels have been adjusted to fit the given constraints.");
    else if (bRemoved)
        MessageInfo(
            "One or more levels have been removed because they were outside the region defined by the "
            "constraints.");
    return true;
}

int32_t CDefMultiLinearConstModel::OnWizardBack()
{
    m_pMainObj->m_bKeepProcVarNames = true;
    // As the first page, it ends the sheet without packing the grids into the array; otherwise the
    // rows are stored unchecked, so going back is not blocked by constraints that do not fit.
    if (m_bFirstInSheet)
        return EndSheet(WIZ_BACK);
    ApplyConstraints(false);
    return 0;
}

int32_t CDefMultiLinearConstModel::OnWizardNext()
{
    CDesignDlgs& r = *m_pMainObj;
    SetTexts();
    r.SetConstraintFormula(m_sFormula);
    if (!m_bMixture)
        r.m_bKeepProcVarNames = false;
    // Refuses to go on while constraints are unusable. The steps below must follow this call,
    // because it may delete rows and so change both the constraint count and whether any
    // constraint is left.
    if (!ApplyConstraints(true))
        return -1;
    if (m_bMixture)
        r.SetNumMixConstraints(m_nNumConstraints);
    // If no row is left, the constraint flags of this variable kind are cleared, so the design no
    // longer counts as constrained. The flags of the other kind are not touched.
    if (m_Lower.GetNumRows() + m_Upper.GetNumRows() == 0) {
        if (m_bMixture)
            r.m_bMixConstraints = r.m_MixAndDOptDes.m_bUseConstraints = false;
        else
            r.m_bProcConstraints = r.m_bUseConstraints = false;
    }
    return 0;
}
