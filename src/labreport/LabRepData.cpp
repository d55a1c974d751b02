// The blocks that show the table: variable names, experiment numbers and values.

#include "labreport/LabRepObjects.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "datatable/RawDesignData.h"
#include "grid/GridController.h"
#include "matrix/Matrix.h"

#include <algorithm>

namespace {

/// Measures the grid's cell texts in the selected Arial 10.
class CCanvasMeasurer : public IGridTextMeasurer {
public:
    explicit CCanvasMeasurer(ILabCanvas& c) : m_c(c) {}
    // The font argument is ignored, so the widths hold only while the caller keeps Arial 10
    // selected. CalcColumnWidths() selects it before measuring.
    int32_t TextWidth(const std::string& s, EGridFont) override { return m_c.TextExtent(s).cx; }

private:
    ILabCanvas& m_c;
};

} // namespace

// Drops the borrowed pointers without touching what they refer to. The derived blocks call this
// first and then put in their own object counts, because the base call sets them to zero.
void CLabRepData::Reset()
{
    CLabRepObject::Reset();
    m_bDesVars = false;
    m_pMatrix = nullptr;
    m_pColumnWidthArray = nullptr;
    m_VarSet = CSet();
    m_nLinesPerRow = 2;
}

// Decides which variables and experiments the block shows. An X object is a position in m_VarSet,
// not a variable number, and a Y object is an experiment number; both count from 1. A design block
// takes variables 1 to d, the other kind takes only the continuous ones after d.
void CLabRepData::InitializeData(const CRawDesignData* pRawDesignData, ILabCanvas* pDC, bool bDesVars,
                                 std::vector<int32_t>* pColumnWidthArray, CFontSupport* pFontSupport)
{
    CLabRepObject::Initialize(pRawDesignData, pDC, pFontSupport);
    if (!VCHECK_EXPR(pColumnWidthArray != nullptr, "pColumnWidthArray != NULL",
                     "CLabRepData::Initialize() 1") ||
        !pRawDesignData)
        return;
    m_bDesVars = bDesVars;
    m_pColumnWidthArray = pColumnWidthArray;
    m_pMatrix = pRawDesignData->GetRawDataMatrix();
    if (!VCHECK_EXPR(m_pMatrix != nullptr, "m_pMatrix != NULL", "CLabRepData::Initialize() 2"))
        return;
    m_VarSet = CSet();
    m_nNumYObjects = LabReportExperiments(*pRawDesignData);
    const int32_t d = pRawDesignData->GetNumDesignVar();
    m_nNumXObjects = 0;
    if (bDesVars) {
        for (int32_t v = 1; v <= d; ++v)
            m_VarSet.Add(v);
        m_nNumXObjects = d;
    } else {
        const auto& props = pRawDesignData->GetVarPropsList();
        for (int32_t i = 1; i <= pRawDesignData->GetNumNonDesignVar(); ++i) {
            // Variable d + i sits at index d + i - 1. With d = 3 and four non-design variables of
            // which the second is not continuous, m_VarSet becomes {4, 6, 7} and m_nNumXObjects 3.
            const size_t k = size_t(d + i - 1);
            if (k < props.size() && props[k] && props[k]->GetDataType() == DT_CONTINUOUS) {
                m_VarSet.Add(d + i);
                ++m_nNumXObjects;
            }
        }
    }
}

// Takes a row counted from 1 and gives an empty string when the row has no name. m_pMatrix must be
// set; CalcColumnWidths() and GetCellText() both test it before they come here.
std::string CLabRepData::RowName(int32_t r) const
{
    const auto& names = m_pMatrix->GetRowNames();
    return r >= 1 && size_t(r) <= names.size() && names[size_t(r - 1)] ? names[size_t(r - 1)]->GetName()
                                                                       : std::string();
}

// Answers false when there is no raw data or the row has no sample properties, so callers need not
// test for either.
bool CLabRepData::IsRefRow(int32_t r) const
{
    const CSamProps* s = m_pRawDesignData ? m_pRawDesignData->GetSamProps(r) : nullptr;
    return s && s->GetSampleType() == 2;
}

// Fills rWidths with one width per X object, in X object order, which is the layout
// GetMinColumnWidth() reads from the shared array. The widths leave out the margins; GetMinXSize()
// and the drawing code add those. Without canvas, matrix or raw data the list comes back empty.
void CLabRepData::CalcColumnWidths(std::vector<int32_t>& rWidths)
{
    rWidths.clear();
    if (!m_pDC || !m_pMatrix || !m_pRawDesignData)
        return;
    Font(kArial, 10);
    CCanvasMeasurer measure(*m_pDC);
    const auto& props = m_pRawDesignData->GetVarPropsList();
    const auto& names = m_pMatrix->GetColNames();
    for (int32_t k = 1; k <= m_nNumXObjects; ++k) {
        const int32_t v = m_VarSet.GetMemberFromIndex(k);
        const std::string sName = v >= 1 && size_t(v) <= names.size() && names[size_t(v - 1)]
                                      ? names[size_t(v - 1)]->GetName()
                                      : "";
        const int32_t n = TextWidth(sName);
        // The floor is the variable name or a fixed number of average characters, whichever is
        // wider. With AvgW() = 20 and a name 150 wide, a design column gets max(150, 120) = 150
        // and a non-design column max(150, 240) = 240.
        const int32_t m = std::max(n, (m_bDesVars ? 6 : 12) * AvgW());
        // A variable without properties keeps the floor as its width, so rWidths still gets an
        // entry and the later columns keep their positions.
        int32_t w = m;
        if (v >= 1 && size_t(v) <= props.size() && props[size_t(v - 1)]) {
            CVarProps& p = *props[size_t(v - 1)];
            p.BuildFormatString();
            w = CGridController::CalcColPixWidth(measure, p, m_pMatrix->GetHeight(), 0, nullptr, m, 10000,
                                                 m_nMixUnit);
        }
        rWidths.push_back(w);
    }
    // Reference sample names are written across the whole row of a design block, so their widest
    // text is kept apart from the column widths. It matters to GetMinXSize() when a page holds a
    // single design column.
    m_nRefNameWidth = 0;
    if (m_bDesVars)
        for (int32_t r = 1; r <= m_pRawDesignData->GetNumSam(); ++r)
            if (IsRefRow(r))
                m_nRefNameWidth = std::max(m_nRefNameWidth, TextWidth(RowName(r)));
}

// Takes an X object counted from 1 and returns its width without margins. A missing array or a
// number outside it fails the check and yields 0, so the widths must have been filled in before
// any layout or drawing.
int32_t CLabRepData::GetMinColumnWidth(int32_t nXObject) const
{
    if (!VCHECK_EXPR(m_pColumnWidthArray != nullptr, "m_pColumnWidthArray != NULL",
                     "CLabRepData::GetMinColumnWidth() 3") ||
        !VCHECK_EXPR(nXObject >= 1, "nXObject >= 1", "CLabRepData::GetMinColumnWidth() 1") ||
        !VCHECK_EXPR(size_t(nXObject) <= m_pColumnWidthArray->size(),
                     "nXObject <= m_pColumnWidthArray->GetSize()", "CLabRepData::GetMinColumnWidth() 2"))
        return 0;
    return (*m_pColumnWidthArray)[size_t(nXObject - 1)];
}

// Adds up the columns nFromObj to nToObj, each with both margins, and returns at least
// m_nMinXSize. Widths 100 and 120 with margins of 10 give 120 + 140 = 260.
int32_t CLabRepData::GetMinXSize(int32_t nFromObj, int32_t nToObj)
{
    if (!VCHECK_EXPR(m_pDC != nullptr, "m_pDC != NULL", "CLabRepData::GetMinXSize() 1") ||
        !VCHECK_EXPR(nToObj >= 0, "nToObj >= 0", "CLabRepData::GetMinXSize() 2") ||
        !VCHECK_EXPR(nToObj >= nFromObj, "nToObj >= nFromObj", "CLabRepData::GetMinXSize() 3"))
        return 0;
    Font(kArial, 10);
    int32_t w = 0;
    if (m_bDesVars && nFromObj == nToObj) {
        // A lone design column must also hold the reference names, as there are no neighbours to
        // spread over. Width 100, widest name 180 and margins of 10 give 180 + 20 = 200.
        w = std::max(m_nRefNameWidth, GetMinColumnWidth(nFromObj)) + m_nLeftMargin + m_nRightMargin;
    } else {
        for (int32_t k = nFromObj; k <= nToObj; ++k)
            w += GetMinColumnWidth(k) + m_nLeftMargin + m_nRightMargin;
    }
    return std::max(w, m_nMinXSize);
}

int32_t CLabRepData::GetMinYSize(int32_t nFromObj, int32_t nToObj)
{
    if (!VCHECK_EXPR(m_pDC != nullptr, "m_pDC != NULL", "CLabRepData::GetMinYSize() 1") ||
        !VCHECK_EXPR(nToObj >= 0, "nToObj >= 0", "CLabRepData::GetMinYSize() 2") ||
        !VCHECK_EXPR(nToObj >= nFromObj, "nToObj >= nFromObj", "CLabRepData::GetMinYSize() 3"))
        return 0;
    Font(kArial, 10);
    // Both ends of the range count: objects 1 to 5 at 2 lines per row and a line height of 40 need
    // 2 * 5 * 40 = 400.
    return m_nLinesPerRow * (nToObj - nFromObj + 1) * LineH();
}

// Gives the text for variable v in table row r, both from 1, and an empty string outside the
// matrix. A missing value is blank too, except for a designed variable in a reference row, where
// the sample's name takes its place; CLabRepVars::DrawOnPage() relies on this to label such rows.
std::string CLabRepData::GetCellText(int32_t v, int32_t r) const
{
    if (!m_pMatrix || !m_pRawDesignData || v < 1 || r < 1 || v > m_pMatrix->GetWidth() ||
        r > m_pMatrix->GetHeight())
        return {};
    // The matrix may start at any column and row, so v and r are offsets from there: with a start
    // column of 5, v = 2 reads column 6.
    const float f = m_pMatrix->GetValue(m_pMatrix->GetStartCol() + v - 1, m_pMatrix->GetStartRow() + r - 1,
                                        m_pMatrix->GetStartPln());
    const auto& props = m_pRawDesignData->GetVarPropsList();
    const CVarProps* p = size_t(v) <= props.size() ? props[size_t(v - 1)].get() : nullptr;
    if (IsMiss(f))
        return p && p->GetVarType() == VAR_DESIGNED && IsRefRow(r) ? RowName(r) : std::string();
    return p ? p->FormatCellValue(f, m_nMixUnit, false) : std::string();
}

// ---- CLabRepVarNames -----------------------------------------------------------------------------------

void CLabRepVarNames::Reset()
{
    CLabRepData::Reset();
    // These must follow the base Reset(), which zeroes the counts and sets two lines per row.
    m_nNumXObjects = m_nNumYObjects = 1;
    m_nLinesPerRow = 3;
}

void CLabRepVarNames::InitializeData(const CRawDesignData* pRawDesignData, ILabCanvas* pDC, bool bDesVars,
                                     std::vector<int32_t>* pColumnWidthArray, CFontSupport* pFontSupport)
{
    CLabRepData::InitializeData(pRawDesignData, pDC, bDesVars, pColumnWidthArray, pFontSupport);
    // The base call counted one Y object per experiment, but the names fill a single row.
    m_nNumYObjects = 1;
    Font(kArial, 10);
    // A full line replaces the half line set by the base, which puts the name on the middle one of
    // the block's three lines. Arial 10 is selected first because LineH() depends on the current
    // font.
    m_nTopMargin = LineH();
}

void CLabRepVarNames::DrawOnPage(int32_t nPage, SLabRect clip)
{
    if (!BeginDraw(nPage, clip, "CLabRepVarNames::DrawOnPage()") || !m_pMatrix)
        return;
    const SLabRect rc = GetPageRect(nPage);
    m_pDC->DrawRectangle(rc, 1, true);
    Font(kArial, 10);
    const auto& names = m_pMatrix->GetColNames();
    int32_t x = rc.left;
    for (int32_t k = GetFirstXObject(nPage); k <= GetLastXObject(nPage); ++k) {
        const int32_t v = m_VarSet.GetMemberFromIndex(k);
        const int32_t w = GetMinColumnWidth(k);
        const std::string s = v >= 1 && size_t(v) <= names.size() && names[size_t(v - 1)]
                                  ? names[size_t(v - 1)]->GetName()
                                  : "";
        DrawClippedText(x + m_nLeftMargin, rc.top + m_nTopMargin, w, LineH(), s, true);
        m_pDC->DrawLine(x, rc.top, x, rc.bottom);
        // CLabRepVars steps by the same amount on pages with several columns, which keeps each
        // name above its values when both rectangles start at the same left edge.
        x += w + m_nLeftMargin + m_nRightMargin;
    }
}

// ---- CLabRepExpNum -------------------------------------------------------------------------------------

void CLabRepExpNum::Reset()
{
    CLabRepData::Reset();
    m_nNumXObjects = 1;
    m_nNumYObjects = 0;
}

void CLabRepExpNum::InitializeData(const CRawDesignData* pRawDesignData, ILabCanvas* pDC, bool bDesVars,
                                   std::vector<int32_t>* pColumnWidthArray, CFontSupport* pFontSupport)
{
    CLabRepData::InitializeData(pRawDesignData, pDC, bDesVars, pColumnWidthArray, pFontSupport);
    // The base call counted the variables, but this block is one column wide. The Y count stays as
    // the base set it, one object per experiment.
    m_nNumXObjects = 1;
}

int32_t CLabRepExpNum::GetMinXSize(int32_t, int32_t)
{
    if (!VCHECK_EXPR(m_pDC != nullptr, "m_pDC != NULL", "CLabRepExpNum::GetMinXSize()"))
        return 0;
    Font(kArial, 10);
    // The range does not matter for a single column. CLabRepExpNumHeading::GetMinXSize() uses the
    // same formula, so the two must change together.
    return TextWidth("Exp") + m_nLeftMargin + m_nRightMargin;
}

void CLabRepExpNum::DrawOnPage(int32_t nPage, SLabRect clip)
{
    if (!BeginDraw(nPage, clip, "CLabRepExpNum::DrawOnPage()"))
        return;
    const SLabRect rc = GetPageRect(nPage);
    m_pDC->DrawRectangle(rc, 1, true);
    Font(kArial, 10);
    const int32_t nRows = (GetLastYObject(nPage) - GetFirstYObject(nPage) + 1) * m_nLinesPerRow;
    // The line height comes from the page rectangle and not from the font, so the rows fill the
    // space they were given. A height of 1210 with 15 experiments of 2 lines gives 1210 / 30 = 40,
    // and the remaining 10 stay empty at the bottom. CLabRepVars divides in the same way, so equal
    // rectangles and ranges give matching rows.
    const int32_t h = nRows > 0 ? int32_t(uint32_t(rc.Height()) / uint32_t(nRows)) : 0;
    const int32_t x = rc.left + m_nLeftMargin;
    int32_t y = rc.top;
    for (int32_t n = GetFirstYObject(nPage); n <= GetLastYObject(nPage); ++n) {
        if (SLabRect{x, y, rc.right, y + m_nLinesPerRow * h}.Intersects(clip))
            DrawClippedText(x, y + m_nTopMargin, rc.right - m_nRightMargin - x, h, std::to_string(n), true);
        y += m_nLinesPerRow * h;
        // The separator is tested as a strip one unit high, because Intersects() is false for a
        // rectangle without height.
        if (SLabRect{rc.left, y, rc.right, y + 1}.Intersects(clip))
            m_pDC->DrawLine(rc.left, y, rc.right, y);
    }
}

// ---- CLabRepVars ---------------------------------------------------------------------------------------

void CLabRepVars::Reset()
{
    CLabRepData::Reset();
    m_nNumXObjects = m_nNumYObjects = 0;
    m_anRunOrder.clear();
}

void CLabRepVars::InitializeData(const CRawDesignData* pRawDesignData, ILabCanvas* pDC, bool bDesVars,
                                 std::vector<int32_t>* pColumnWidthArray, CFontSupport* pFontSupport)
{
    CLabRepData::InitializeData(pRawDesignData, pDC, bDesVars, pColumnWidthArray, pFontSupport);
    // Entry n - 1 holds the table row of experiment n: with {3, 1, 2}, experiment 1 shows row 3.
    // An experiment beyond the list is drawn with row 0, for which GetCellText() returns no text.
    m_anRunOrder = pRawDesignData ? pRawDesignData->GetSamViewSequence() : std::vector<int32_t>();
}

// Draws the experiments of the page in run order, one row each, and skips rows and cells outside
// the clip. In a design block a reference row becomes one cell across the full width; elsewhere it
// shows its values column by column like any other row.
void CLabRepVars::DrawOnPage(int32_t nPage, SLabRect clip)
{
    if (!VCHECK_EXPR(m_pDC != nullptr, "m_pDC != NULL", "CLabRepVars::DrawOnPage() 1") ||
        !VCHECK_EXPR(m_pMatrix != nullptr, "m_pMatrix != NULL", "CLabRepVars::DrawOnPage() 2"))
        return;
    if (!BeginDraw(nPage, clip, "CLabRepVars::DrawOnPage()"))
        return;
    const SLabRect rc = GetPageRect(nPage);
    m_pDC->DrawRectangle(rc, 1, false);
    Font(kArial, 10);
    const int32_t nRows = (GetLastYObject(nPage) - GetFirstYObject(nPage) + 1) * m_nLinesPerRow;
    const int32_t h = nRows > 0 ? int32_t(uint32_t(rc.Height()) / uint32_t(nRows)) : 0;
    const bool bSingle = GetFirstXObject(nPage) == GetLastXObject(nPage);
    int32_t y = rc.top;
    for (int32_t n = GetFirstYObject(nPage); n <= GetLastYObject(nPage); ++n) {
        int32_t x = rc.left;
        bool bMerged = false;
        const int32_t H = m_nLinesPerRow * h;
        // The run order was checked against the table when the report started.
        const int32_t r = n >= 1 && size_t(n) <= m_anRunOrder.size() ? m_anRunOrder[size_t(n - 1)] : 0;
        // Only the drawing depends on this test. y moves on below it in either case, otherwise the
        // rows after a skipped one would land too high.
        if (SLabRect{rc.left, y, rc.right, y + H}.Intersects(clip)) {
            for (int32_t k = GetFirstXObject(nPage); k <= GetLastXObject(nPage); ++k) {
                const int32_t v = m_VarSet.GetMemberFromIndex(k);
                const int32_t w = bSingle ? rc.Width() : GetMinColumnWidth(k);
                if (SLabRect{x, y, x + w + m_nLeftMargin + m_nRightMargin, y + H}.Intersects(clip)) {
                    if (m_bDesVars && IsRefRow(r)) {
                        // The merged text is written once per row, by the first column that meets
                        // the clip. Its box is measured from rc and not from x, so the result is
                        // in the same place whichever column that is. No column lines are drawn
                        // through it.
                        if (!bMerged)
                            DrawClippedText(rc.left + m_nLeftMargin, y + m_nTopMargin,
                                            rc.right - m_nRightMargin - (rc.left + m_nLeftMargin), h,
                                            GetCellText(v, r), true);
                        bMerged = true;
                    } else {
                        DrawClippedText(x + m_nLeftMargin, y + m_nTopMargin, w, h, GetCellText(v, r), true);
                        m_pDC->DrawLine(x, y, x, y + H);
                    }
                }
                // Runs for skipped and merged cells as well, so that x stays at the left edge of
                // column k.
                x += w + m_nLeftMargin + m_nRightMargin;
            }
        }
        y += H;
        m_pDC->DrawLine(rc.left, y, rc.right, y);
    }
}
