/*
 * Builds and draws the numerical table of a graph pane. Plot has the table built and, on a
 * printer, prints it; FillTable zeroes the counts and picks the matrix, box or vector filler by
 * the type of the first plot in the list. Each filler works out its columns, rows and headings
 * before StartTable, which sizes the viewer table from them, and only then writes cells. Vector
 * tables first need a row plan, because the object number alone does not always tell which row a
 * value belongs to. PlotIDLine draws the identification text in the band whose height InitPlotView
 * has set.
 */
#include "tableplots/TableLayout.h"

#include "base/Assert.h"
#include "matrix/Matrix.h"
#include "plotting/DocData.h"
#include "plotting/PaneFactories.h"
#include "plotting/Plot.h"
#include "plotting/PlotVector.h"
#include "plotting/SubViewState.h"
#include "plotting/UserDC.h"
#include "plotting/ViewerContext.h"
#include "results/ResData.h"
#include "store/SubOpt.h"
#include "store/UserDefs.h"
#include "tableplots/ResultTableLayouts.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>

namespace {

// kFtc3DPls is compared with the result's file type code; the other two are the result matrices
// GetB0Text looks up for vectors of matrix "B" and "BW".
constexpr int32_t kFtc3DPls = 1044, kMatB0 = 40, kMatB0W = 43;

int32_t Nint(float f)
{
    // Plots keep their object range as floats. Rounding, not truncating, keeps a bound stored as
    // 2.9999 at object 3.
    return static_cast<int32_t>(std::lround(f));
}

/// The number of objects of a plot's own range.
int64_t ObjectCount(const CPlot& p)
{
    // Both ends count, so a range 3 to 7 holds 5 objects. The difference is taken in 64 bits so
    // that extreme bounds cannot overflow, and a reversed range such as 1 to 0 gives 0.
    return std::max<int64_t>(0, int64_t{Nint(p.m_fLastSetIdx)} - Nint(p.m_fFirstSetIdx) + 1);
}

/// The name of object nObject in a plot, empty when it has none.
const std::string& PlotObjectName(const CPlot& p, int32_t nObject, std::string& sBuf)
{
    // The returned reference may be sBuf itself, so a caller must use or copy the name before
    // passing the same buffer again.
    sBuf.clear();
    return p.m_pVector1 ? p.CellNameRef(0, nObject, 0, sBuf) : sBuf;
}

} // namespace

CTableLayout::CTableLayout(int32_t nPlotType)
{
    VCHECK_EXPR(IsValidPT(nPlotType), "IsValidPT( nPlotType )", "CTableLayout::CTableLayout");
    m_nPlotType = nPlotType;
    m_nLayout = PL_TAB;
}

CLayout& CTableLayout::operator=(const CLayout& src)
{
    // Only a layout marked PL_TAB is accepted; for another one the target stays as it was.
    if (!VCHECK_EXPR(src.m_nLayout == PL_TAB, "FALSE", "CTableLayout::operator="))
        return *this;
    if (this == &src)
        return *this;
    CLayout::operator=(src);
    if (const auto* s = dynamic_cast<const CTableLayout*>(&src)) {
        m_nRows = s->m_nRows;
        m_nColumns = s->m_nColumns;
        m_nFirstObject = s->m_nFirstObject;
        m_nLastObject = s->m_nLastObject;
    }
    // The table still shows the old plots' numbers, so it is dropped here; the copied row and
    // column counts are worked out again by the next FillTable.
    ResetTable();
    return *this;
}

CPlot* CTableLayout::GetPlot() const
{
    VCHECK_EXPR(false, "FALSE", "CTableLayout::GetPlot");
    return nullptr;
}

void CTableLayout::SetMarkedSets(const CSet& samples, const CSet& xVars, const CSet& yVars)
{
    // The sets are kept even while there is no table, since the vector and box fillers hand them
    // to each table they build. A matrix table gets none, as its filler gives the columns no
    // vector type to match them with.
    m_MarkedSamples = samples;
    m_MarkedXVars = xVars;
    m_MarkedYVars = yVars;
    if (m_pTable && m_nPlotType != PT_MAT)
        m_pTable->SetMarkedSets(m_MarkedSamples, m_MarkedXVars, m_MarkedYVars);
}

int32_t CTableLayout::PlotID() const
{
    // Without a sub-view the ID is 0, which matches none of the special IDs tested in this class
    // (32, 63 and 64).
    return m_pSV ? m_pSV->GetPlotID() : 0;
}

void CTableLayout::InitPlotView()
{
    // The pane's plot type is that of its plots.
    if (m_pPlotList && !m_pPlotList->empty() && m_pPlotList->front())
        m_nPlotType = m_pPlotList->front()->GetType();
    m_pDC->SetTextFont(m_fCharWidth, m_fCharHeight, 1);
    // A hidden identification line has height 0, which leaves its space to the table. With a
    // character height of 0.05 the shown line takes 0.055 of the pane.
    m_fPIDHeight = m_pSubOpt && m_pSubOpt->Get_bShowPlotID() ? 1.1f * m_fCharHeight : 0.0f;
    // The band height is wanted in device units, and its sign depends on the direction of the
    // device's y-axis, hence the absolute value.
    const int32_t h = std::abs(m_pDC->WindowToDevice(CFloatSize(0.0f, m_fPIDHeight)).y);
    m_rcTable.left += 3;
    m_rcTable.top += 3;
    m_rcTable.right -= 3;
    m_rcTable.bottom -= h + 3;
    // The print area is in pane fractions with y = 0 at the bottom, so it starts where the
    // identification band ends. For a character height of 0.05 and a shown line it runs from 0.055
    // up to 0.975.
    m_rcPrint = CFloatRect(m_fCharWidth / 2.0f, m_fPIDHeight, 1.0f - m_fCharWidth / 2.0f,
                           1.0f - m_fCharHeight / 2.0f);
}

void CTableLayout::PlotIDLine()
{
    if (!m_pSubOpt || !m_pSubOpt->Get_bShowPlotID())
        return;
    const CFloatRect band(0.0f, 0.0f, 1.0f, m_fPIDHeight);
    // Viewport and window are the same rectangle, so text is placed in pane fractions and keeps
    // its scale inside the narrow band.
    m_pDC->SetViewport(band);
    m_pDC->SetWindow(band);
    m_nColor = GetFgColor();
    m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
    m_pDC->DrawWindowFrame(true, false, false, false);
    m_pDC->SetTextAlign(UDC_LEFT, UDC_BOTTOM);
    std::string sPrefix;
    // The prefix and the plots' texts are written here only when GetIDSyntax returns false. They
    // share one x, which starts at the left edge.
    if (!GetIDSyntax(sPrefix, 0.0f, m_fPIDHeight, 1.0f, 0.0f)) {
        float x = 0.0f;
        WriteIDText(sPrefix, x, 0.0f, m_nColor);
        const bool bPlainColour = m_nPlotType == 19 || m_nPlotType == 20 || m_nPlotType == 21;
        if (m_pPlotList)
            for (const CPlot* p : *m_pPlotList) {
                if (!VCHECK_EXPR(p != nullptr, "pPlot != NULL", "CGraphLayout::PlotIDLine"))
                    continue;
                std::string s = GetPlotID(p, true, true);
                if (PlotID() == 32) {
                    // GetB0Text answers with the last text kept when it finds no constant. Without
                    // clearing it first, a plot lacking one would show the constant of the plot
                    // before it.
                    m_sB0Text.clear();
                    const std::string t = GetB0Text(p);
                    if (!t.empty()) {
                        // After the clearing above, a non-empty text means that vector 1 comes
                        // from "B" or "BW", so two labels are enough. The member then keeps the
                        // labelled form, for example "B0 = 1.250000".
                        m_sB0Text = (p->GetVectorSpec(1).MatrixName == "B" ? "B0 = " : "B0W = ") + t;
                        s += m_sB0Text;
                    }
                }
                WriteIDText(s, x, 0.0f, bPlainColour ? m_nColor : CURVE_COLOR(p->m_nPlotNo));
            }
    }
    // The loop may have left a curve colour set, so the pane's foreground colour is put back for
    // later drawing.
    m_nColor = GetFgColor();
    m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
}

std::string CTableLayout::GetB0Text(const CPlot* pPlot)
{
    if (!pPlot)
        return m_sB0Text;
    const CVectorSpec spec = pPlot->GetVectorSpec(1);
    const bool bB = spec.MatrixName == "B", bBW = spec.MatrixName == "BW";
    if (!bB && !bBW)
        return m_sB0Text;
    int32_t x = 0, y = 0, p = 0;
    // Only positive indices count, and a later vector overrides an earlier one: with X indices 2
    // and 0 for two vectors, x stays 2. For matSelType 3 the Y index comes from the spec of vector
    // 1 and is the same in each round.
    for (int32_t v = 1; v <= NoOfVectors(m_nPlotType); ++v) {
        if (const int32_t n = pPlot->GetIndexXVar(v); n > 0)
            x = n;
        const int32_t ny = spec.matSelType == 3 ? spec.nIndex1 : pPlot->GetIndexYVar(v);
        if (ny > 0)
            y = ny;
        if (const int32_t n = pPlot->GetIndexPC(v); n > 0)
            p = n;
    }
    CResData* pResult = m_pDocData ? m_pDocData->ResData() : nullptr;
    const CMatrix* pMat = pResult ? pResult->FindResultMatrix(bB ? kMatB0 : kMatB0W) : nullptr;
    if (!pMat)
        return m_sB0Text;
    float f = 0.0f;
    if (pResult->GetFileTypeCode() == kFtc3DPls) {
        const int32_t nComp = m_pSV ? m_pSV->GetNoOfComp() : 0;
        f = pMat->GetValue(nComp - 1, y, 1);
    } else {
        // Indices from 1; a matrix without that index reads its first element.
        const int32_t col = x > 0 ? x : pMat->GetStartCol(), row = y > 0 ? y : pMat->GetStartRow();
        const int32_t pln = p > 0 ? p : pMat->GetStartPln();
        f = pMat->GetValue(col, row, pln);
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", static_cast<double>(f));
    m_sB0Text = buf;
    return m_sB0Text;
}

void CTableLayout::Plot()
{
    const bool bPrinting = m_pDC && m_pDC->IsPrinter();
    // A printout is made with printer colours; the next screen drawing builds the table again.
    if (bPrinting)
        ResetTable();
    BuildTable();
    if (bPrinting) {
        const CUserDefs* pDefs = ViewerCurUserDefs();
        // Colours are printed unless the user defaults ask for black text; with no defaults at all
        // they are printed.
        m_bPrintColors = !(pDefs && pDefs->GetVwBlackText());
        m_pTable->PrintTable(*m_pDC, m_rcPrint, GetPrintPage(), GetPrintRowsPerPage(), GetPrintColsPerPage(),
                             m_bPrintColors);
        m_bTableBuilt = false;
    }
}

void CTableLayout::FillTable(CViewerTable& t)
{
    // The counts are cleared before the early return, so that a pane without plots does not keep
    // those of its previous table.
    m_nRows = m_nColumns = m_nFirstObject = m_nLastObject = 0;
    // Without a plot there is nothing to count rows over.
    if (!m_pPlotList || m_pPlotList->empty() || !m_pPlotList->front())
        return;
    // The type is read afresh because the plot list may have changed since InitPlotView;
    // SetMarkedSets relies on it as well.
    m_nPlotType = m_pPlotList->front()->GetType();
    if (m_nPlotType == PT_MAT)
        CreateMatrixTable(t);
    else if (m_nPlotType == PT_BOX)
        CreateBoxTable(t);
    else
        CreateVectorTable(t);
}

void CTableLayout::StartTable(CViewerTable& t, const std::vector<std::string>& headings)
{
    // Column 0 holds the row names, hence one column more than m_nColumns. The fillers must have
    // set m_nRows and m_nColumns by now, and their headings start with an empty one for the name
    // column.
    t.Initialize(m_nRows, m_nColumns + 1, headings, false);
    t.SetBkColor(CUserDC::GetBkgndColor());
    t.CreateDataTable(m_nRows);
    t.SetSortStrategy(0, SORT_ORDINAL);
    for (int32_t c = 1; c <= m_nColumns; ++c)
        t.SetSortStrategy(c, SORT_VALUE);
}

std::string CTableLayout::ObjectName(int32_t nObject, int32_t nAxis) const
{
    if (m_pPlotList)
        for (const CPlot* p : *m_pPlotList) {
            if (!p || !p->m_pVector1)
                continue;
            if (nObject >= Nint(p->m_fFirstSetIdx) && nObject <= Nint(p->m_fLastSetIdx)) {
                std::string s = p->GetCellName(0, nObject, nAxis);
                if (!s.empty())
                    return s;
                // Only the first plot whose range holds the object is asked. If it has no name
                // there, the number is used, even when a later plot could name the object.
                break;
            }
        }
    return std::to_string(nObject);
}

std::string CTableLayout::GetColumnHeading(const CPlot& plot, int32_t k) const
{
    std::string sSelect, sVector;
    plot.GetSelectName(sSelect, k);
    const int32_t pid = PlotID();
    // For the IDs 63 and 64 the position k decides the wording. Any other ID combines both names:
    // a selection "Oct" with vector "B" reads "Oct (B)".
    if (pid == 63)
        return (k == 0 ? "Predicted Y (" : "Y-deviation (") + sSelect + ")";
    if (pid == 64)
        return k == 0 ? std::string("Y-reference") : "Predicted Y (" + sSelect + ")";
    plot.GetVectorName(sVector, k, 0);
    return sSelect + " (" + sVector + ")";
}

bool CTableLayout::NumbersNameOneObject() const
{
    // Two plots holding the same object number under different names run over different objects
    // (the calibration samples of two class models and the classified samples, say).
    const int64_t nObjects = int64_t{m_nLastObject} - m_nFirstObject + 1;
    // An empty or oversized range counts as consistent; PlanRowsByNumber applies the same limits
    // and then plans no rows.
    if (nObjects <= 0 || nObjects > INT32_MAX)
        return true;
    std::vector<std::string> names(static_cast<size_t>(nObjects));
    std::string sBuf;
    for (const CPlot* p : *m_pPlotList) {
        const int32_t first = Nint(p->m_fFirstSetIdx);
        for (int64_t j = 0; j < ObjectCount(*p); ++j) {
            const std::string& s = PlotObjectName(*p, static_cast<int32_t>(first + j), sBuf);
            // The slot is the object's offset in the common range, which starts at the smallest
            // first object of the plots, so it cannot be negative.
            std::string& sSeen = names[static_cast<size_t>(first + j - m_nFirstObject)];
            // A missing name contradicts nothing. If object 2 is "A2" in one plot and unnamed in
            // the next, the numbers still agree; a third plot calling it "B2" makes the answer
            // false.
            if (sSeen.empty())
                sSeen = s;
            else if (!s.empty() && s != sSeen)
                return false;
        }
    }
    return true;
}

CTableLayout::SRowPlan CTableLayout::PlanRowsByNumber() const
{
    SRowPlan plan;
    const int64_t nRows = int64_t{m_nLastObject} - m_nFirstObject + 1;
    const int32_t n = nRows > 0 && nRows <= INT32_MAX ? static_cast<int32_t>(nRows) : 0;
    plan.names.reserve(static_cast<size_t>(n));
    for (int32_t r = 0; r < n; ++r)
        plan.names.push_back(ObjectName(m_nFirstObject + r));
    for (const CPlot* p : *m_pPlotList) {
        std::vector<int32_t>& rows = plan.rowOf.emplace_back();
        const int32_t first = Nint(p->m_fFirstSetIdx);
        for (int64_t j = 0; j < ObjectCount(*p); ++j) {
            // A plot's first object need not be the table's first. With a common range from 1, a
            // plot over objects 4 to 6 fills rows 3, 4 and 5. When no rows are planned, each
            // object gets -1 and CreateVectorTable skips it.
            const int64_t r = first + j - int64_t{m_nFirstObject};
            rows.push_back(r >= 0 && r < n ? static_cast<int32_t>(r) : -1);
        }
    }
    return plan;
}

CTableLayout::SRowPlan CTableLayout::PlanRowsByName() const
{
    // The rows follow the first plot over the result's samples (so that row r holds its sample
    // r + 1, which the marking reads), then the objects the other plots add, in plot order. The
    // k-th object of a name in a plot stands on the k-th row of that name.
    std::vector<const CPlot*> order(m_pPlotList->begin(), m_pPlotList->end());
    const auto bySamples = std::find_if(order.begin(), order.end(), [](const CPlot* p) {
        const CPlotVector* v = p->GetPlotVector(1);
        return v && v->GetVecType(D_ROW) == VEC_SAMPLES;
    });
    // The rotation moves just the found plot to the front and keeps the others in order: A, B, C
    // with C over the samples becomes C, A, B.
    if (bySamples != order.end())
        std::rotate(order.begin(), bySamples, std::next(bySamples));
    SRowPlan plan;
    std::map<std::string, std::vector<int32_t>> rowsOfName;
    std::map<const CPlot*, std::vector<int32_t>> rowsOfPlot;
    std::string sBuf;
    for (const CPlot* p : order) {
        std::map<std::string, size_t> seen;
        std::vector<int32_t>& rows = rowsOfPlot[p];
        const int32_t first = Nint(p->m_fFirstSetIdx);
        for (int64_t j = 0; j < ObjectCount(*p); ++j) {
            const int32_t o = static_cast<int32_t>(first + j);
            std::string s = PlotObjectName(*p, o, sBuf);
            // An unnamed object goes by its number, so the unnamed object 5 of two plots shares a
            // row.
            if (s.empty())
                s = std::to_string(o);
            std::vector<int32_t>& named = rowsOfName[s];
            // The occurrence count starts anew for each plot, while the rows of a name are shared
            // by them all. Names a, b, a in the first plot take rows 0, 1, 2; a second plot with
            // a, c then takes row 0 and adds row 3.
            const size_t k = seen[s]++;
            // k is never above the number of rows of the name, since each earlier occurrence in
            // this plot found or added its own row. Equality therefore means that one new row is
            // enough.
            if (k == named.size()) {
                named.push_back(static_cast<int32_t>(plan.names.size()));
                plan.names.push_back(s);
            }
            rows.push_back(named[k]);
        }
    }
    // The rows were planned in the rotated order, but CreateVectorTable walks rowOf alongside the
    // plot list, so they go back into list order here.
    for (const CPlot* p : *m_pPlotList)
        plan.rowOf.push_back(std::move(rowsOfPlot[p]));
    return plan;
}

void CTableLayout::CreateVectorTable(CViewerTable& t)
{
    const int32_t v = NoOfVectors(m_nPlotType);
    m_nColumns = v * static_cast<int32_t>(m_pPlotList->size());
    std::vector<std::string> headings{std::string()};
    // The limits start reversed so that the first plot sets both. They must be complete before the
    // row plan is chosen, because both the name check and the plan by number use them.
    m_nFirstObject = INT32_MAX;
    m_nLastObject = INT32_MIN;
    for (const CPlot* p : *m_pPlotList) {
        m_nFirstObject = std::min(m_nFirstObject, Nint(p->m_fFirstSetIdx));
        m_nLastObject = std::max(m_nLastObject, Nint(p->m_fLastSetIdx));
        for (int32_t k = 0; k < v; ++k)
            headings.push_back(GetColumnHeading(*p, k));
    }
    VCHECK_EXPR(static_cast<int32_t>(headings.size()) == m_nColumns + 1, "i == ( m_nColumns + 1 )",
                "CTableLayout::Plot 1");
    // One row per object number while the numbers name the same objects in every plot; otherwise
    // one row per object name, so that every value stands on the row of its own object.
    const SRowPlan plan = NumbersNameOneObject() ? PlanRowsByNumber() : PlanRowsByName();
    m_nRows = static_cast<int32_t>(plan.names.size());
    StartTable(t, headings);
    t.SetMarkedSets(m_MarkedSamples, m_MarkedXVars, m_MarkedYVars);
    // The insertion is itself the checked expression, so the check must evaluate it in every
    // build. All rows exist before the first cell is written, because a plot may fill them in any
    // order.
    for (int32_t r = 0; r < m_nRows; ++r)
        VCHECK_EXPR(t.InsertItem(r, plan.names[static_cast<size_t>(r)], r) != -1,
                    "m_pTable->InsertRow( &lvI ) != -1", "CTableLayout::Plot 3");
    // The column runs on across the plots: with two vectors each, the second plot fills columns 3
    // and 4. It also advances past a missing vector, which leaves a coloured but empty column and
    // keeps the headings in step.
    int32_t c = 1;
    size_t i = 0;
    for (const CPlot* p : *m_pPlotList) {
        const std::vector<int32_t>& rows = plan.rowOf[i++];
        const int32_t first = Nint(p->m_fFirstSetIdx);
        for (int32_t k = 0; k < v; ++k, ++c) {
            const CPlotVector* pVec = p->GetPlotVector(k + 1);
            t.SetColumnColor(c, CUserDC::GetColor(CURVE_COLOR(p->m_nPlotNo)));
            if (!pVec)
                continue;
            t.SetColumnVectorType(c, pVec->GetVecType(0));
            for (size_t j = 0; j < rows.size(); ++j) {
                if (rows[j] < 0)
                    continue;
                // The value is read by the plot's own object number and written to the planned
                // row, and the two can differ. With first 4, j = 2 reads object 6 wherever its row
                // stands.
                const float f = pVec->GetValue(first + static_cast<int32_t>(j));
                t.SetCellValue(rows[j], c, f, FormatTableCell);
                t.SetData(rows[j], c, f);
            }
        }
    }
}

void CTableLayout::CreateMatrixTable(CViewerTable& t)
{
    VCHECK_EXPR(m_nPlotType == PT_MAT, "m_pSV->GetPlotType() == PT_MAT", "CTableLayout::CreateMatrixTable 1");
    // Only the first plot is shown. The type code does not prove the class, so a plot of another
    // class leaves the counts at 0 and the table unfilled.
    const auto* p = dynamic_cast<const C2DMatrixPlot*>(m_pPlotList->front());
    if (!p)
        return;
    m_nColumns = std::max(0, p->m_nNoOfCols);
    m_nRows = std::max(0, p->m_nNoOfRows);
    m_nFirstObject = 1;
    m_nLastObject = m_nRows;
    std::vector<std::string> headings{std::string()};
    for (int32_t c = 1; c <= m_nColumns; ++c)
        headings.push_back(GetVectorLabel(0, 0, c, LL_NAME));
    StartTable(t, headings);
    const CPlotVector* pVec = p->GetPlotVector(1);
    for (int32_t r = 0; r < m_nRows; ++r) {
        VCHECK_EXPR(t.InsertItem(r, GetVectorLabel(1, 0, r + 1, LL_NAME), r) != -1,
                    "m_pTable->InsertRow( &lvI ) != -1", "CTableLayout::Plot 3");
        for (int32_t c = 1; c <= m_nColumns; ++c) {
            if (r == 0)
                t.SetColumnColor(c, CUserDC::GetColor(CURVE_COLOR(p->m_nPlotNo)));
            if (pVec) {
                // Table rows count from 0 but the vector's rows and columns from 1, so cell (0, 1)
                // shows element (1, 1).
                const float f = (*pVec)(r + 1, c);
                t.SetCellValue(r, c, f, FormatTableCell);
                t.SetData(r, c, f);
            }
        }
    }
}

void CTableLayout::CreateBoxTable(CViewerTable& t)
{
    VCHECK_EXPR(m_nPlotType == PT_BOX, "m_pSV->GetPlotType() == PT_BOX", "CTableLayout::CreateBoxTable 1");
    m_nColumns = 5 * static_cast<int32_t>(m_pPlotList->size());
    const CPlot* pFirst = m_pPlotList->front();
    const int32_t nFirst = Nint(pFirst->m_fFirstSetIdx);
    // The first plot alone fixes the number of rows and their names; further plots only add
    // columns.
    m_nRows = std::max(0, Nint(pFirst->m_fLastSetIdx) - nFirst + 1);
    m_nFirstObject = 1;
    m_nLastObject = m_nRows;
    std::vector<std::string> headings{std::string()};
    for (const CPlot* p : *m_pPlotList) {
        std::string s;
        p->GetSelectName(s, 0);
        // The order of these suffixes must match that of the stats array below, as headings and
        // values are paired by position alone.
        for (const char* suffix : {" (Min)", " (25%)", " (Medium)", " (75%)", " (Max)"})
            headings.push_back(s + suffix);
    }
    StartTable(t, headings);
    t.SetMarkedSets(m_MarkedSamples, m_MarkedXVars, m_MarkedYVars);
    // the boxes run along the direction of the vector that holds their variables
    const auto* firstBox = dynamic_cast<const CBoxPlot*>(pFirst);
    const int32_t nBoxAxis = firstBox ? firstBox->m_eXVarDir : 0;
    int32_t i = 0;
    for (const CPlot* p : *m_pPlotList) {
        const auto* box = dynamic_cast<const CBoxPlot*>(p);
        const int32_t nBoxFirst = Nint(p->m_fFirstSetIdx), nBoxes = Nint(p->m_fLastSetIdx) - nBoxFirst + 1;
        for (int32_t r = 0; r < m_nRows; ++r) {
            // Rows are inserted during the first plot's pass, each before its cells are written,
            // so later plots find them all in place.
            if (i == 0)
                VCHECK_EXPR(t.InsertItem(r, ObjectName(nFirst + r, nBoxAxis), r) != -1,
                            "m_pTable->InsertRow( &lvI ) != -1", "CTableLayout::Plot 3");
            if (r == 0)
                for (int32_t k = 1; k <= 5; ++k) {
                    // Plot i, counted from 0, owns columns 5 * i + 1 to 5 * i + 5, so the second
                    // plot has 6 to 10.
                    t.SetColumnColor(5 * i + k, CUserDC::GetColor(CURVE_COLOR(p->m_nPlotNo)));
                    t.SetColumnVectorType(5 * i + k, 1);
                }
            // A plot with fewer boxes than the first leaves the rows beyond its own boxes empty.
            if (!box || r >= nBoxes)
                continue;
            const int32_t idx = nBoxFirst + r;
            const float stats[5] = {box->GetPercMin(idx), box->GetPerc25(idx), box->GetPercMedium(idx),
                                    box->GetPerc75(idx), box->GetPercMax(idx)};
            for (int32_t k = 0; k < 5; ++k) {
                t.SetCellValue(r, 5 * i + k + 1, stats[k], FormatTableCell);
                t.SetData(r, 5 * i + k + 1, stats[k]);
            }
        }
        ++i;
    }
}

void RegisterTableLayout()
{
    // PT_TABLE is only the type a new layout starts with; InitPlotView and FillTable replace it by
    // that of the pane's first plot.
    RegisterLayout(
        PT_TABLE, PL_TAB, [] { return std::make_unique<CTableLayout>(PT_TABLE); }, false);
}
