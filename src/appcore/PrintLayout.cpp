/*
 * Computes where things go on a printed page and which part of a table each page carries, without
 * drawing. PageBody sets the body from the page metrics, and the header rectangle and header rule
 * follow from it. LayoutWarnTable divides rows with LinesPerPage and PageCount and gathers columns
 * into groups; WarnTablePage turns a page number back into rows and a group. The remaining
 * functions build header, footer and title texts.
 */
#include "appcore/PrintLayout.h"

#include "base/CodeTexts.h"

#include <algorithm>

namespace printlayout {

bool IsLandscape(const SPageMetrics& m)
{
    // A square page counts as portrait.
    return m.nPageHeight < m.nPageWidth;
}

SRect PageBody(const SPageMetrics& m)
{
    SRect r;
    const int32_t headerBand = static_cast<int32_t>(2.5 * m.nHeaderHeight);
    if (!IsLandscape(m)) {
        r.left = m.nDpiY / 2;
        r.top = headerBand;
    } else {
        r.left = 10;
        r.top = static_cast<int32_t>(2.5 * m.nHeaderHeight + m.nDpiX / 2.0);
    }
    r.right = m.nPageWidth - 15;
    r.bottom = m.nPageHeight - 2 * m.nHeaderHeight;
    return r;
}

SRect HeaderFooterRect(const SPageMetrics& m)
{
    SRect r;
    if (IsLandscape(m)) {
        r.left = 0;
        // Taking the header band off again leaves the half inch: with header height 40 and 300 dpi
        // the body starts at 100 + 150 = 250 and the header at 150.
        r.top = PageBody(m).top - static_cast<int32_t>(2.5 * m.nHeaderHeight);
    } else {
        r.left = PageBody(m).left;
        r.top = 0;
    }
    r.right = m.nPageWidth;
    r.bottom = m.nPageHeight;
    return r;
}

int32_t HeaderRuleY(const SPageMetrics& m)
{
    return HeaderFooterRect(m).top + static_cast<int32_t>(1.05 * m.nHeaderHeight);
}

int32_t FooterRuleY(const SPageMetrics& m)
{
    return m.nPageHeight - static_cast<int32_t>(1.1 * m.nHeaderHeight);
}

int32_t LinesPerPage(const SRect& body, int32_t nLineHeight)
{
    if (nLineHeight <= 0)
        return 1;
    // A partly fitting line is dropped: 1000 pixels at 30 a line give 33.
    return std::max<int32_t>(1, body.Height() / nLineHeight);
}

int32_t PageCount(int64_t nLines, int32_t nLinesPerPage)
{
    const int64_t per = std::max<int32_t>(1, nLinesPerPage);
    // Adding per - 1 rounds up: 101 lines at 50 a page give 150 / 50 = 3.
    const int64_t n = (std::max<int64_t>(0, nLines) + per - 1) / per;
    return static_cast<int32_t>(std::clamp<int64_t>(n, 1, INT32_MAX));
}

std::string HeaderText(const std::string& sPrefix, int32_t nFileTypeCode, const std::string& sTitle)
{
    std::string s;
    if (!sPrefix.empty())
        s += sPrefix + " - ";
    if (nFileTypeCode != 0) {
        std::string name;
        s += FTC2Str(nFileTypeCode, name);
        if (!sTitle.empty())
            s += ": ";
    }
    return s + sTitle;
}

std::string FooterPageText(int32_t nPage, int32_t nMaxPage)
{
    if (nMaxPage >= 2)
        return "Page " + std::to_string(nPage) + " of " + std::to_string(nMaxPage);
    return "Page " + std::to_string(nPage);
}

std::string FooterAppText(const std::string& sAppName, const std::string& sCompany)
{
    return sAppName + " \xC2\xAE " + sCompany;
}

std::string FooterRightText(const std::string& sDateTime, const std::string& sInitials)
{
    return sDateTime + " " + sInitials;
}

std::vector<std::string> WarnTableTitles(bool bNoPCsColumn)
{
    std::vector<std::string> t = {"PCs", "Spl", "Var", "OW#", "Description", "Limit", "Value"};
    if (bNoPCsColumn)
        t.erase(t.begin());
    return t;
}

SWarnTableLayout LayoutWarnTable(int64_t nItems, const std::vector<int32_t>& columnWidths, const SRect& body,
                                 int32_t nLineHeight)
{
    SWarnTableLayout l;
    l.nRowsPerPage = std::max<int32_t>(1, LinesPerPage(body, nLineHeight) - 2);
    l.nRowPages = PageCount(nItems, l.nRowsPerPage);
    int64_t x = body.left;
    for (int32_t c = 0; c < static_cast<int32_t>(columnWidths.size()); ++c) {
        const int64_t w = std::max<int32_t>(0, columnWidths[static_cast<size_t>(c)]);
        // With a body from 0 to 100 and widths 40, 50, 120, 30 the groups are {0,1}, {2} and {3}:
        // a column wider than the body still gets a group of its own.
        if (l.groups.empty() || (x + w > body.right && !l.groups.back().empty())) {
            l.groups.emplace_back();
            x = body.left;
        }
        l.groups.back().push_back(c);
        x += w;
    }
    // Without columns one empty group remains, so the page count does not drop to 0.
    if (l.groups.empty())
        l.groups.emplace_back();
    return l;
}

SWarnPage WarnTablePage(const SWarnTableLayout& l, int64_t nItems, int32_t nPage)
{
    SWarnPage p;
    const int32_t nGroups = std::max<int32_t>(1, static_cast<int32_t>(l.groups.size()));
    // Column groups change fastest: with 3 groups and 20 rows a page, page 4 is row page 1, group
    // 1, starting at item 20.
    p.nRowPage = nPage / nGroups;
    p.nGroup = nPage % nGroups;
    p.nFirstItem = int64_t{p.nRowPage} * l.nRowsPerPage;
    // The last row page may be short, 5 items of 45 at 20 a page, and a page past the end gets 0.
    const int64_t left = std::max<int64_t>(0, nItems - p.nFirstItem);
    p.nItems = static_cast<int32_t>(std::min<int64_t>(left, l.nRowsPerPage));
    return p;
}

} // namespace printlayout
