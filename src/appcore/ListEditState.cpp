/*
 * Decides where an in-place edit moves and whether the typed text is accepted, with plain
 * functions that keep nothing between calls. NextCell turns the ending key into a target cell.
 * CheckCell applies the numeric rule or, for a cell that is not numeric, the name rule; a cell
 * with neither accepts any text.
 */
#include "appcore/ListEditState.h"

#include "base/Assert.h"
#include "base/Format.h"
#include "numeric/Text.h"

#include <cctype>
#include <charconv>

namespace listedit {

namespace {

std::string Trim(const std::string& s, bool bRight)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (bRight && e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

bool NextCell(int32_t action, int32_t nRow, int32_t nCol, int32_t nRows, int32_t nCols, int32_t& nNextRow,
              int32_t& nNextCol)
{
    nNextRow = nRow;
    nNextCol = nCol;
    switch (action) {
    case LE_CANCEL:
    case LE_ENTER:
        return false;
    case LE_SHIFT_TAB:
        // Stepping left of column 0 wraps to the last column of the row above; from (0,0) in a
        // table of 4 columns this gives (-1,3), which the final test refuses.
        if (--nNextCol < 0) {
            nNextCol = nCols - 1;
            --nNextRow;
        }
        break;
    case LE_TAB:
        if (++nNextCol >= nCols) {
            nNextCol = 0;
            ++nNextRow;
        }
        break;
    case LE_UP:
        --nNextRow;
        break;
    case LE_DOWN:
        ++nNextRow;
        break;
    default:
        VCHECK(false, "CExtListCtrl::PreTranslateMessage-3");
        return false;
    }
    // Rows do not wrap: Tab from the last cell of a 3 x 4 table gives (3,0) and ends editing. The
    // outputs then lie outside the table and must not be used as indices.
    return nNextRow >= 0 && nNextRow < nRows && nNextCol >= 0 && nNextCol < nCols;
}

SCellCheck CheckCell(const std::string& sText, const SCellRules& rules)
{
    SCellCheck r;
    if (rules.bNumeric) {
        const std::string t = Trim(sText, true);
        if (t.empty()) {
            r.bOk = false;
            return r;
        }
        int64_t v = 0;
        const char* b = t.data();
        // std::from_chars takes no leading plus sign, so it is stepped over here.
        if (*b == '+')
            ++b;
        const auto res = std::from_chars(b, t.data() + t.size(), v);
        if (res.ptr != t.data() + t.size() || res.ptr == b) {
            // Read as far as it goes, a number typed with a decimal sign would be another (2,5 as 2).
            r.bOk = false;
            r.sMessage = WithWholeNumberCommaNote("Illegal number specified.", t);
            return r;
        }
        // On overflow from_chars consumes the digits but leaves v at 0, which could pass the range
        // test. Moving v to the matching extreme makes that test refuse it: with nMax 100, twenty
        // nines are replaced by "100".
        if (res.ec == std::errc::result_out_of_range)
            v = (t[0] == '-') ? INT64_MIN : INT64_MAX;
        if (v < rules.nMin || v > rules.nMax) {
            r.bOk = false;
            r.sMessage = StrFormat("The value must be within the range %d - %d", rules.nMin, rules.nMax);
            r.bReplace = true;
            r.sReplacement = std::to_string(v < rules.nMin ? rules.nMin : rules.nMax);
        }
        return r;
    }
    if (rules.bCheckNames) {
        const std::string t = Trim(sText, true);
        if (t.empty()) {
            r.bOk = false;
            r.sMessage = "You have not entered a name";
            return r;
        }
        // Outer blanks and case do not tell names apart: " Temp" clashes with "TEMP ".
        for (const std::string& n : rules.names)
            if (EqualNoCase(Trim(n, true), t)) {
                r.bOk = false;
                r.sMessage = "This name already exists";
                return r;
            }
    }
    return r;
}

} // namespace listedit
