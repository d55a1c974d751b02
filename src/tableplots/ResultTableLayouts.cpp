/*
 * Fills viewer tables from four kinds of result plots and registers the plots with their layouts.
 * InitPlotView picks the plot and writes the header; FillTable then hands over the numbers as a
 * whole array, row by row or cell by cell, whichever the layout's formatter and array allow. The
 * derived layouts supply the values, and the class table also its own texts, sort rules and
 * rebuild trigger. Their static casts need m_pPlot to be of the matching plot class.
 */
#include "tableplots/ResultTableLayouts.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "numeric/Text.h"
#include "platform/Object.h"
#include "plotting/DocData.h"
#include "plotting/PaneFactories.h"
#include "plotting/SubViewState.h"
#include "plotting/UserDC.h"
#include "tableplots/PlotChoices.h"
#include "tableplots/TablePlots.h"

#include <algorithm>
#include <memory>
#include <vector>

// Pads on the left to ten characters: a text of 8 gets two spaces, one of 9 gets one; other
// lengths are returned as they are.
std::string FormatTableCell(float fValue)
{
    std::string s = FormatFloat(fValue, 8, 3);
    if (s.size() == 8)
        s.insert(0, 2, ' ');
    else if (s.size() == 9)
        s.insert(0, 1, ' ');
    return s;
}

// ---- common frame --------------------------------------------------------------------------------------

CResultTableLayout::CResultTableLayout(int32_t nPlotType, int32_t nLayout, const char* sClass)
    : CTaggedNumericLayout(nPlotType, nLayout, sClass)
{}

void CResultTableLayout::InitPlotView()
{
    m_pPlot = FirstPlotAs<CResultTablePlot>(Tag("InitPlotView 1").c_str());
    // Other result plots share the base class and pass the cast, so the type code is compared too.
    if (m_pPlot && m_pPlot->GetType() != m_nPlotType) {
        VCHECK_EXPR(false, "m_pPlot != NULL", Tag("InitPlotView 2").c_str());
        m_pPlot = nullptr;
    }
    std::vector<std::string> header;
    const CSubViewState* s = m_pSV ? m_pSV->GetState() : nullptr;
    header.push_back(s ? s->m_sTitle : std::string());
    if (m_pDC->IsPrinter() && m_pPlot) {
        // On paper the identification text follows the header two lines below it.
        std::string sID;
        if (!GetIDSyntax(sID, 0.0f, 1.0f, 1.0f, 0.0f))
            sID += GetPlotID(m_pPlot, true, true);
        // With nothing but spaces the search gives npos, and erase then clears the whole string.
        sID.erase(0, sID.find_first_not_of(' '));
        header.emplace_back();
        header.push_back(sID);
    }
    InitTableView(header);
}

std::string CResultTableLayout::CellText(int32_t /*nRow*/, int32_t /*nCol*/, float fValue) const
{
    return FormatTableCell(fValue);
}

void CResultTableLayout::SetStrategies(CViewerTable& table) const
{
    // Column 0 sorts by insertion number, not by name, so sorting by it brings back the plot's row
    // order.
    table.SetSortStrategy(0, SORT_ORDINAL);
    for (int32_t c = 1; c < table.GetColumns(); ++c)
        table.SetSortStrategy(c, SORT_VALUE);
}

void CResultTableLayout::FillTable(CViewerTable& table)
{
    // GetTable can build before InitPlotView has run, so the plot is looked up here as well; with
    // none the table stays empty.
    if (!m_pPlot)
        m_pPlot = m_pPlotList && !m_pPlotList->empty() ? dynamic_cast<CResultTablePlot*>(m_pPlotList->front())
                                                       : nullptr;
    if (!m_pPlot)
        return;
    if (!StartTable(table, *m_pPlot))
        return;
    table.CreateDataTable(m_pPlot->m_nRows);
    // Has to come before the values are read: the class table loads its matrix for the current
    // level here.
    BeforeRows();
    // Column 0 holds the row names. With m_nCols = 0 this is -1, which the tests and the max below
    // turn into no values.
    const int32_t nValueCols = m_pPlot->m_nCols - 1;
    const CFloatArray* pValues = ValueArray();
    const CViewerTable::CellFormatter fmt = CellFormat();
    // The whole-array way needs a formatter and an untransposed array with exactly the plot's rows
    // and at least its value columns: a table of 5 columns needs 4, and an array of 6 serves as
    // well. Otherwise Value delivers the numbers one at a time.
    if (fmt && pValues && !pValues->IsTransposed() && pValues->Rows() == m_pPlot->m_nRows &&
        pValues->Cols() >= nValueCols && nValueCols > 0 && m_pPlot->m_nRows > 0) {
        // The whole array at once, column by column as it is stored: read in place when lent.
        if (std::shared_ptr<CLentValues> lent = LentValues(nValueCols))
            table.SetLentValues(1, std::move(lent), fmt);
        else
            table.SetBlockValues(1, pValues->GetBuffer(), m_pPlot->m_nRows, nValueCols, pValues->GetTotRows(),
                                 fmt);
    } else if (fmt) {
        // Row r was inserted with ordinal r: its values are also its sort values.
        std::vector<float> row(static_cast<size_t>(std::max(0, nValueCols)));
        for (int32_t r = 0; r < m_pPlot->m_nRows; ++r) {
            for (size_t c = 0; c < row.size(); ++c)
                row[c] = Value(r, static_cast<int32_t>(c));
            table.SetRowValues(r, 1, row, fmt);
        }
    } else {
        // Without a formatter the text and the number are stored separately, so a cell can show a
        // symbol and still sort by its value.
        for (int32_t r = 0; r < m_pPlot->m_nRows; ++r)
            for (int32_t c = 0; c < nValueCols; ++c) {
                const float f = Value(r, c);
                table.SetCellText(r, c + 1, CellText(r, c, f));
                table.SetData(r, c + 1, f);
            }
    }
    SetStrategies(table);
    // Sorted by column 0, ascending: the rows stand in the order they were inserted.
}

// ---- the four tables -----------------------------------------------------------------------------------

CPredTabLayout::CPredTabLayout() : CResultTableLayout(PT_NUM_PREDICTION, PL_NUM_PREDICTION, "CPredTabLayout")
{}

float CPredTabLayout::Value(int32_t nRow, int32_t nCol) const
{
    return static_cast<const CPredTabPlot*>(m_pPlot)->PredTab(nRow, nCol);
}

// FillTable reads either this array or Value, so both have to give the same number for a cell.
const CFloatArray* CPredTabLayout::ValueArray() const
{
    return &static_cast<const CPredTabPlot*>(m_pPlot)->m_PredTab;
}

std::shared_ptr<CLentValues> CPredTabLayout::LentValues(int32_t nCols) const
{
    return static_cast<CPredTabPlot*>(m_pPlot)->LendValues(nCols);
}

CMeasPredLayout::CMeasPredLayout() : CResultTableLayout(PT_NUM_MEAS_PRED, PL_NUM_MEAS_PRED, "CMeasPredLayout")
{}

float CMeasPredLayout::Value(int32_t nRow, int32_t nCol) const
{
    return static_cast<const CMeasPredPlot*>(m_pPlot)->PredMeasTab(nRow, nCol);
}

const CFloatArray* CMeasPredLayout::ValueArray() const
{
    return &static_cast<const CMeasPredPlot*>(m_pPlot)->m_PredMeasTab;
}

std::shared_ptr<CLentValues> CMeasPredLayout::LentValues(int32_t nCols) const
{
    return static_cast<CMeasPredPlot*>(m_pPlot)->LendValues(nCols);
}

CCrossCorrLayout::CCrossCorrLayout() : CResultTableLayout(PT_NUM_CROSSCORR, PL_CROSS_CORR, "CCrossCorrLayout")
{}

float CCrossCorrLayout::Value(int32_t nRow, int32_t nCol) const
{
    return static_cast<const CCrossCorrPlot*>(m_pPlot)->PredMeasTab(nRow, nCol);
}

const CFloatArray* CCrossCorrLayout::ValueArray() const
{
    return &static_cast<const CCrossCorrPlot*>(m_pPlot)->m_CrossCorrTab;
}

CClassTabLayout::CClassTabLayout() : CResultTableLayout(PT_NUM_CLASS, PL_NUM_CLASS, "CClassTabLayout") {}

int32_t CClassTabLayout::DocSigLevel() const
{
    return m_pDocData ? tableplots::SigLevel(*m_pDocData) : 0;
}

// Asked by DrawPlot once a table is built: if it was filled at level 1 and the document data now
// says 2, the table is reset and filled again.
bool CClassTabLayout::NeedsRebuild() const
{
    return DocSigLevel() != m_nSigLevel;
}

void CClassTabLayout::BeforeRows()
{
    // Read once, so the matrix and the remembered level agree. m_nSigLevel is set after the
    // reading, so an exception leaves the old level.
    const int32_t nLevel = DocSigLevel();
    static_cast<CClassTabPlot*>(m_pPlot)->ReadMembersMx(nLevel);
    m_nSigLevel = nLevel;
}

float CClassTabLayout::Value(int32_t nRow, int32_t nCol) const
{
    return static_cast<const CClassTabPlot*>(m_pPlot)->ClassTab(nRow, nCol);
}

std::string CClassTabLayout::CellText(int32_t /*nRow*/, int32_t /*nCol*/, float fValue) const
{
    // The codes are whole numbers a float holds exactly, so == works for them. Missing is tested
    // first; a value such as 2 is reported as invalid.
    if (IsMiss(fValue))
        return "m";
    if (fValue == -1.0f)
        return "?";
    if (fValue == 0.0f)
        return " ";
    if (fValue == 1.0f)
        return "*";
    VCHECK_EXPR(false, "Invalid code", "CClassTabLayout::Plot 4");
    return {};
}

void CClassTabLayout::SetStrategies(CViewerTable& table) const
{
    table.SetSortStrategy(0, SORT_ORDINAL);
    // Columns 1 and 4 sort by the symbol from CellText, the others by the code, where ? (-1) comes
    // before blank (0) and * (1) in ascending order.
    for (int32_t c = 1; c < table.GetColumns(); ++c)
        table.SetSortStrategy(c, c == 1 || c == 4 ? SORT_TEXT : SORT_VALUE);
}

void RegisterResultTablePlots()
{
    // A further table plot needs an entry in all three groups: runtime class, plot and layout. The
    // layout's plot code has to match the one in its constructor, or InitPlotView turns the plot
    // down.
    plat::RegisterRuntimeClass(RUNTIME_CLASS(CPredTabPlot));
    plat::RegisterRuntimeClass(RUNTIME_CLASS(CMeasPredPlot));
    plat::RegisterRuntimeClass(RUNTIME_CLASS(CClassTabPlot));
    plat::RegisterRuntimeClass(RUNTIME_CLASS(CCrossCorrPlot));
    RegisterPlot(PT_NUM_PREDICTION, [] { return std::unique_ptr<CPlot>(new CPredTabPlot); });
    RegisterPlot(PT_NUM_MEAS_PRED, [] { return std::unique_ptr<CPlot>(new CMeasPredPlot); });
    RegisterPlot(PT_NUM_CLASS, [] { return std::unique_ptr<CPlot>(new CClassTabPlot); });
    RegisterPlot(PT_NUM_CROSSCORR, [] { return std::unique_ptr<CPlot>(new CCrossCorrPlot); });
    RegisterLayout(
        PT_NUM_PREDICTION, PL_ANY, [] { return std::make_unique<CPredTabLayout>(); }, false);
    RegisterLayout(
        PT_NUM_MEAS_PRED, PL_ANY, [] { return std::make_unique<CMeasPredLayout>(); }, false);
    RegisterLayout(
        PT_NUM_CLASS, PL_ANY, [] { return std::make_unique<CClassTabLayout>(); }, false);
    RegisterLayout(
        PT_NUM_CROSSCORR, PL_ANY, [] { return std::make_unique<CCrossCorrLayout>(); }, false);
}
