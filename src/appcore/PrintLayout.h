#pragma once
// The page arithmetic of the program's simple print jobs (notes, object-warning tables, pages a
// caller draws): the body between the margins, lines per page, page counts, the header and footer
// texts, and how a warning table is split into row pages and column groups. All measures are
// device pixels of the printer.

#include <cstdint>
#include <string>
#include <vector>

namespace printlayout {

/// What the printer and the fonts say about a page.
struct SPageMetrics {
    int32_t nPageWidth = 0;    ///< printable width
    int32_t nPageHeight = 0;   ///< printable height
    int32_t nDpiX = 0;         ///< logical pixels per inch across
    int32_t nDpiY = 0;         ///< logical pixels per inch down
    int32_t nHeaderHeight = 0; ///< character height of the header and footer font
    int32_t nLineHeight = 0;   ///< character height of the body font
};

struct SRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
};

bool IsLandscape(const SPageMetrics& m);
/// The body: portrait has a half-inch left margin, landscape moves it to the top.
SRect PageBody(const SPageMetrics& m);
/// The rectangle the header and footer are written in (from the header line to the page end).
SRect HeaderFooterRect(const SPageMetrics& m);
/// The y of the rule under the header and of the rule over the footer.
int32_t HeaderRuleY(const SPageMetrics& m);
int32_t FooterRuleY(const SPageMetrics& m);

/// Whole lines that fit in the body (at least 1).
int32_t LinesPerPage(const SRect& body, int32_t nLineHeight);
/// Pages for a number of lines: ceil(lines / per page), at least 1.
int32_t PageCount(int64_t nLines, int32_t nLinesPerPage);

/// The header's left text: "prefix - " when a prefix is given, the file type's name and ": "
/// (only before a non-empty title) when the code is not 0, then the title.
std::string HeaderText(const std::string& sPrefix, int32_t nFileTypeCode, const std::string& sTitle);
/// "Page %ld" for a single page, "Page %ld of %ld" from two pages on.
std::string FooterPageText(int32_t nPage, int32_t nMaxPage);
/// The footer's left text: the application's name, the registered sign and the company line.
std::string FooterAppText(const std::string& sAppName, const std::string& sCompany);
/// The footer's right text: "%s %s" of the date and time and the user's initials.
std::string FooterRightText(const std::string& sDateTime, const std::string& sInitials);

/// The split of an object-warning table over pages.
struct SWarnTableLayout {
    int32_t nRowsPerPage = 1;
    int32_t nRowPages = 1;
    /// The columns of each group (indices into the widths), each group printed on its own pages.
    std::vector<std::vector<int32_t>> groups;
    int32_t PageCount() const { return nRowPages * static_cast<int32_t>(groups.size()); }
};
/// Column titles of the table (with or without the "PCs" column).
std::vector<std::string> WarnTableTitles(bool bNoPCsColumn);
/// Rows per page = body lines - 2 (at least 1); row pages by ceil (at least 1: an empty table
/// prints its title row); groups: a column that would pass the body's right edge starts a new
/// group, and a group holds at least one column.
SWarnTableLayout LayoutWarnTable(int64_t nItems, const std::vector<int32_t>& columnWidths, const SRect& body,
                                 int32_t nLineHeight);
/// Page n (from 0) of the table: its row page (from 0), column group, first item and item count
/// (never past the items).
struct SWarnPage {
    int32_t nRowPage = 0;
    int32_t nGroup = 0;
    int64_t nFirstItem = 0;
    int32_t nItems = 0;
};
SWarnPage WarnTablePage(const SWarnTableLayout& l, int64_t nItems, int32_t nPage);

/// Cuts `s` from its end until it plus "..." fits `nMaxWidth` (by `width`), then appends "...";
/// a text that fits is returned as it is.
template <class Width>
std::string FitWithEllipsis(const std::string& s, int32_t nMaxWidth, Width width)
{
    if (width(s) <= nMaxWidth)
        return s;
    std::string t = s;
    while (!t.empty() && width(t + "...") > nMaxWidth) {
        t.pop_back();
        // Never leave half of a UTF-8 character.
        while (!t.empty() && (static_cast<unsigned char>(t.back()) & 0xC0) == 0x80)
            t.pop_back();
        if (!t.empty() && (static_cast<unsigned char>(t.back()) & 0xC0) == 0xC0)
            t.pop_back();
    }
    return t + "...";
}

} // namespace printlayout
