/*
 * Checks a design table, splits its columns and rows over pages of a given area, and draws those
 * pages block by block. Initialize must accept a table before InitPages can lay anything out, and
 * DrawPage relies on the ranges and rectangles that InitPages recorded in the blocks. Layout works
 * in bands of experiments: a band runs over as many pages as its columns need before the next one
 * starts. The design and non-design blocks get their column widths from two vectors held by the
 * report. Page numbers start at 0, while columns and rows count from 1.
 */
#include "labreport/LabReport.h"

#include "base/Exceptions.h"
#include "datatable/RawDesignData.h"
#include "matrix/Matrix.h"

void CLabReport::Initialize(const CRawDesignData* pRawDesignData, int32_t nFileTypeCode, int32_t nMixUnit)
{
    // Cleared first, so a refused or null table leaves the report uninitialised instead of still
    // pointing at the previous one.
    m_pRawDesignData = nullptr;
    if (!pRawDesignData)
        return;
    const CRawDesignData& d = *pRawDesignData;
    const CMatrix* m = d.GetRawDataMatrix();
    // The counts and the run order come from the file: they must fit the rows and columns held.
    const int32_t nSam = d.GetNumSam();
    const int32_t nExp = LabReportExperiments(d);
    const auto& seq = d.GetSamViewSequence();
    // The null test on the matrix must stay first, because later terms read its size. The variable
    // counts are added as 64-bit numbers so that two large counts can't overflow and pass.
    bool bOk = m != nullptr && nSam >= 0 && m->GetHeight() >= nSam && d.GetNumCubeSam() >= 0 &&
               d.GetNumStarSam() >= 0 && d.GetNumCenterSam() >= 0 && nExp >= 0 && nExp <= nSam &&
               seq.size() >= size_t(nExp) && d.GetNumDesignVar() >= 0 && d.GetNumNonDesignVar() >= 0 &&
               int64_t(d.GetNumDesignVar()) + d.GetNumNonDesignVar() <= int64_t(d.GetVarPropsList().size()) &&
               int64_t(d.GetNumDesignVar()) + d.GetNumNonDesignVar() <= int64_t(m->GetWidth());
    // Run order entries are table rows counted from 1: with 8 rows, 0 and 9 are both refused. Only
    // the first nExp entries are checked.
    for (size_t i = 0; bOk && i < size_t(nExp); ++i)
        bOk = seq[i] >= 1 && seq[i] <= nSam;
    if (!bOk)
        throw CExtFileException(FE_NOT_KEST_FILE, d.GetFileName());
    m_pRawDesignData = pRawDesignData;
    m_nFileTypeCode = nFileTypeCode;
    // Empty vectors make the next InitPages measure the columns afresh; widths that are already
    // there are kept.
    m_DesWidths.clear();
    m_NonDesWidths.clear();
    m_DesVars.m_nMixUnit = m_NonDesVars.m_nMixUnit = nMixUnit;
}

std::vector<CLabRepObject*> CLabReport::Blocks()
{
    // This is also the drawing order. A block missing here would not be reset, cleared for a new
    // page or drawn.
    return {&m_Heading,       &m_ExpNumHeading, &m_ExpNum,     &m_DesHeading, &m_DesNames, &m_DesVars,
            &m_NonDesHeading, &m_NonDesNames,   &m_NonDesVars, &m_Comments,   &m_Notes};
}

void CLabReport::StartPage(int32_t nPage)
{
    // Range 0 marks a block as absent from the page, since real objects count from 1. Record then
    // overwrites the blocks that do appear.
    for (CLabRepObject* b : Blocks()) {
        b->SetPageObjRange(nPage, 0, 0, 0, 0);
        b->SetPageRect(nPage, 0, 0, 0, 0);
    }
}

void CLabReport::Record(CLabRepObject& blk, int32_t nPage, int32_t a, int32_t b, int32_t f, int32_t l,
                        int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    blk.SetPageObjRange(nPage, a, b, f, l);
    blk.SetPageRect(nPage, left, top, right, bottom);
}

bool CLabReport::InitPages(ILabCanvas& canvas, const SLabRect& P)
{
    for (CLabRepObject* b : Blocks())
        b->Reset();
    if (!m_pRawDesignData)
        return false;
    const CRawDesignData* d = m_pRawDesignData;
    m_Fonts.SetDC(&canvas);
    // The fraction is cut off: 96 units per inch give a gap of 9.
    m_nGap = int32_t(0.1 * canvas.LogPixelsY());
    m_nLastPage = 0;
    m_nCurPage = 0;
    m_Heading.Initialize(d, &canvas, &m_Fonts);
    m_ExpNumHeading.Initialize(d, &canvas, &m_Fonts);
    m_ExpNum.InitializeData(d, &canvas, true, &m_DesWidths, &m_Fonts);
    m_DesHeading.Initialize(d, &canvas, &m_Fonts);
    m_DesNames.InitializeData(d, &canvas, true, &m_DesWidths, &m_Fonts);
    m_DesVars.InitializeData(d, &canvas, true, &m_DesWidths, &m_Fonts);
    // Must follow InitializeData, which gives the block the table and fonts to measure with.
    if (m_DesWidths.empty())
        m_DesVars.CalcColumnWidths(m_DesWidths);
    m_NonDesHeading.Initialize(d, &canvas, &m_Fonts);
    m_NonDesNames.InitializeData(d, &canvas, false, &m_NonDesWidths, &m_Fonts);
    m_NonDesVars.InitializeData(d, &canvas, false, &m_NonDesWidths, &m_Fonts);
    if (m_NonDesWidths.empty())
        m_NonDesVars.CalcColumnWidths(m_NonDesWidths);
    m_Comments.Initialize(d, &canvas, &m_Fonts);
    m_Notes.InitializeNotes(d, &canvas, d->GetFileName(), &m_Fonts);
    // Names and values of a group share one minimum, the width its title asks for. It has to be
    // set before the page loops, which take their widths from GetMinXSize.
    m_DesNames.m_nMinXSize = m_DesVars.m_nMinXSize = m_DesHeading.GetMinXSize(1, 1);
    m_NonDesNames.m_nMinXSize = m_NonDesVars.m_nMinXSize = m_NonDesHeading.GetMinXSize(1, 1);

    const int32_t W = P.Width(), H = P.Height(), g = m_nGap;
    const int32_t hHead = m_Heading.GetMinYSize(1, 1), hDH = m_DesHeading.GetMinYSize(1, 1);
    const int32_t hN = m_DesNames.GetMinYSize(1, 1), hEH = m_ExpNumHeading.GetMinYSize(1, 1);
    const int32_t hC = m_Comments.GetMinYSize(1, 1), wE = m_ExpNum.GetMinXSize(1, 1);
    const int32_t nExp = m_ExpNum.GetNumYObjects();
    // On the first band y2 is the top of the names and y3 the top of the values. With top 0,
    // heading 100, gap 10, group title 20 and names 30, y2 is 140 and y3 is 170.
    const int32_t y2 = P.top + hHead + g + hDH + g, y3 = y2 + hN;
    int32_t page = 0;
    StartPage(page);
    auto newPage = [&] { StartPage(++page); };
    // The blocks every page of a band holds beside its columns.
    auto common = [&](bool bFirst, int32_t f, int32_t l, int32_t rows) {
        if (bFirst) {
            Record(m_Heading, page, 1, 1, 1, 1, P.left, P.top, P.right, P.top + hHead);
            Record(m_ExpNumHeading, page, 1, 1, 1, 1, P.left, y2, P.left + wE, y2 + hEH);
            Record(m_ExpNum, page, 1, 1, f, l, P.left, y3, P.left + wE, y3 + rows);
        } else {
            Record(m_ExpNumHeading, page, 1, 1, 1, 1, P.left, P.top, P.left + wE, P.top + hEH);
            Record(m_ExpNum, page, 1, 1, f, l, P.left, P.top + hN, P.left + wE, P.top + hN + rows);
        }
        Record(m_Comments, page, 1, 1, 1, 1, P.left, P.bottom - hC, P.right, P.bottom);
    };
    auto group = [&](CLabRepGroupHeading& head, CLabRepVarNames& names, CLabRepVars& vals, bool bFirst,
                     int32_t x0, int32_t a, int32_t b, int32_t f, int32_t l, int32_t w, int32_t rows) {
        if (bFirst) {
            Record(head, page, 1, 1, 1, 1, x0, P.top + hHead + g, x0 + w, P.top + hHead + g + hDH);
            Record(names, page, a, b, 1, 1, x0, y2, x0 + w, y2 + hN);
            Record(vals, page, a, b, f, l, x0, y3, x0 + w, y3 + rows);
        } else {
            Record(names, page, a, b, 1, 1, x0, P.top, x0 + w, P.top + hN);
            Record(vals, page, a, b, f, l, x0, P.top + hN, x0 + w, P.top + hN + rows);
        }
    };
    for (int32_t f = 1; f <= nExp;) {
        const bool bFirst = f == 1;
        // Height left for rows. With page height 1000, comments 50 and the sizes above, the first
        // band has 1000 - 230 = 770 and later ones, without heading and titles, 1000 - 90 = 910.
        // Both end at 940, one gap above the comments.
        const int32_t B = bFirst ? H - (hHead + g + hN + hDH + g + hC + g) : H - (hN + hC + g);
        // At least one experiment per band, clipped when the page is too small for it.
        int32_t l = nExp;
        while (l > f && m_DesVars.GetMinYSize(f, l) > B)
            --l;
        const int32_t rows = m_DesVars.GetMinYSize(f, l);
        const int32_t nD = m_DesVars.GetNumXObjects(), nN = m_NonDesVars.GetNumXObjects();
        // Width taken by design columns on the current page; 0 means the page doesn't have its
        // common blocks yet.
        int32_t u = 0;
        for (int32_t a = 1; a <= nD;) {
            int32_t b = nD;
            // Drops columns from the right until the slice fits beside the experiment numbers. It
            // stops at one column, so the loop moves on even when that column is too wide.
            while (b > a && m_DesVars.GetMinXSize(a, b) > W - wE)
                --b;
            const int32_t w = m_DesVars.GetMinXSize(a, b);
            common(bFirst, f, l, rows);
            group(m_DesHeading, m_DesNames, m_DesVars, bFirst, P.left + wE, a, b, f, l, w, rows);
            u = w;
            a = b + 1;
            if (a <= nD)
                newPage();
        }
        for (int32_t a = 1; a <= nN;) {
            int32_t b = nN;
            // Unlike the design loop, b may fall to a - 1, meaning that not even one column fits
            // in the remaining width. With W 1000, wE 100 and u 600, 300 units remain: a slice of
            // 300 fits, one of 301 does not.
            while (b >= a && m_NonDesVars.GetMinXSize(a, b) > W - u - wE)
                --b;
            if (b < a) {
                // A new page helps only if design columns share this one; on an empty page the
                // slice is cut to the full width instead.
                if (u > 0) {
                    newPage();
                    u = 0;
                }
                b = nN;
                while (b > a && m_NonDesVars.GetMinXSize(a, b) > W - wE)
                    --b;
            }
            const int32_t w = m_NonDesVars.GetMinXSize(a, b);
            // A page shared with design columns already got these blocks in the loop above.
            if (u == 0)
                common(bFirst, f, l, rows);
            group(m_NonDesHeading, m_NonDesNames, m_NonDesVars, bFirst, P.left + u + wE, a, b, f, l, w, rows);
            a = b + 1;
            if (a <= nN) {
                newPage();
                u = 0;
            }
        }
        f = l + 1;
        if (f <= nExp)
            newPage();
    }
    // Notes start on a page of their own and may use its full height, as no other block is
    // recorded there.
    if (m_bShowNotes && m_Notes.HasLines()) {
        newPage();
        const int32_t n = m_Notes.GetNumYObjects();
        for (int32_t f = 1; f <= n;) {
            int32_t l = n;
            while (l > f && m_Notes.GetMinYSize(f, l) > H)
                --l;
            Record(m_Notes, page, 1, 1, f, l, P.left, P.top, P.right, P.top + m_Notes.GetMinYSize(f, l));
            f = l + 1;
            if (f <= n)
                newPage();
        }
    }
    // An index, not a count: three pages give 2.
    m_nLastPage = page;
    m_Fonts.Reset();
    return true;
}

void CLabReport::DrawPage(int32_t nPage, ILabCanvas& canvas, const SLabRect& clip)
{
    m_Fonts.SetDC(&canvas);
    for (CLabRepObject* b : Blocks()) {
        // The canvas may differ from the one used for measuring, so the blocks are pointed at it
        // before they draw.
        b->QuickInit(&canvas);
        b->DrawOnPage(nPage, clip);
    }
    m_Fonts.Reset();
}

bool CLabReport::GoToPage(int32_t n)
{
    // Stays -1 for a request out of range, which leaves the current page alone. On last page 2, a
    // step forward is refused; asking for page 2 again succeeds.
    int32_t next = -1;
    if (n == -1)
        next = m_nCurPage < m_nLastPage ? m_nCurPage + 1 : -1;
    else if (n == -2)
        next = m_nCurPage > 0 ? m_nCurPage - 1 : -1;
    else if (n >= 0 && n <= m_nLastPage)
        next = n;
    if (next < 0)
        return false;
    m_nCurPage = next;
    return true;
}
