/*
 * Keeps combo box entries in a vector with one current index, and reports program changes through
 * Changed(). Texts built by FormatSet go in through AddString, which places them by
 * CompareSetComboText when the model is sorted. The Select functions scan from the front and hand
 * a hit to SetCurSel, while EntrySetName takes a set name back out of an entry text. UserSetCurSel
 * stays silent because the window already shows that choice.
 */
#include "scopes/SetComboModel.h"

#include "sets/Set.h"

#include <algorithm>
#include <cctype>

namespace {

unsigned char Lower(char c)
{
    // Going through unsigned char keeps bytes above 127 positive, so they sort after ASCII; they
    // are not folded.
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

} // namespace

namespace {

int CompareNoCase(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = Lower(a[i]);
        const unsigned char y = Lower(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

} // namespace

int CompareSetComboText(std::string_view a, std::string_view b)
{
    // The name column first, so that "Alpha" comes before "alpha two" whatever follows.
    const std::string_view na = a.substr(0, std::min(a.find('|'), a.size()));
    // Without a "|", find gives npos, and min turns that into the full length.
    const std::string_view nb = b.substr(0, std::min(b.find('|'), b.size()));
    if (const int c = CompareNoCase(na, nb))
        return c;
    // Names are equal here, so the counts decide, as text: "A|[10]" comes before "a|[9]".
    return CompareNoCase(a, b);
}

bool BeginsWithNoCase(std::string_view sText, std::string_view sPrefix)
{
    if (sPrefix.size() > sText.size())
        return false;
    for (size_t i = 0; i < sPrefix.size(); ++i)
        if (Lower(sText[i]) != Lower(sPrefix[i]))
            return false;
    return true;
}

void CSetComboModel::ResetContent()
{
    m_entries.clear();
    m_nCurSel = -1;
    Changed();
}

int CSetComboModel::AddString(const std::string& sText, int32_t nData)
{
    size_t at = m_entries.size();
    if (m_bSorted) {
        at = 0;
        // Going past equal entries keeps duplicates in the order they were added.
        while (at < m_entries.size() && CompareSetComboText(m_entries[at].sText, sText) <= 0)
            ++at;
    }
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(at), SEntry{sText, nData});
    // The selection stays on the same entry: with 2 current, an insertion at 1 or 2 makes it 3,
    // one at 3 leaves it.
    if (m_nCurSel >= static_cast<int>(at))
        ++m_nCurSel;
    Changed();
    return static_cast<int>(at);
}

std::string CSetComboModel::GetText(int n) const
{
    return (n >= 0 && n < GetCount()) ? m_entries[static_cast<size_t>(n)].sText : std::string();
}

int32_t CSetComboModel::GetItemData(int n) const
{
    return (n >= 0 && n < GetCount()) ? m_entries[static_cast<size_t>(n)].nData : -1;
}

void CSetComboModel::SetCurSel(int n)
{
    m_nCurSel = (n >= 0 && n < GetCount()) ? n : -1;
    Changed();
}

void CSetComboModel::UserSetCurSel(int n)
{
    m_nCurSel = (n >= 0 && n < GetCount()) ? n : -1;
}

int CSetComboModel::SelectString(int nStart, std::string_view sPrefix)
{
    // The search does not wrap round to the entries up to nStart.
    for (int i = std::max(0, nStart + 1); i < GetCount(); ++i) {
        if (BeginsWithNoCase(m_entries[static_cast<size_t>(i)].sText, sPrefix)) {
            SetCurSel(i);
            return i;
        }
    }
    return -1;
}

int CSetComboModel::SelectSet(int nStart, const CSet& set)
{
    // The closing bracket in the prefix keeps "A|[3]" from matching "A|[30]".
    return SelectString(nStart, FormatSet(set));
}

int CSetComboModel::SelectItemData(int32_t nData)
{
    for (int i = 0; i < GetCount(); ++i) {
        if (m_entries[static_cast<size_t>(i)].nData == nData) {
            SetCurSel(i);
            return i;
        }
    }
    return -1;
}

std::string CSetComboModel::GetSelectedText() const
{
    return GetText(m_nCurSel);
}

std::string CSetComboModel::GetSelectedSetName() const
{
    return m_nCurSel < 0 ? std::string() : EntrySetName(GetSelectedText());
}

std::string CSetComboModel::FormatSet(const CSet& set)
{
    return FormatSet(set.GetSetName(), set.GetSize());
}

std::string CSetComboModel::FormatSet(std::string_view sName, int64_t nSize)
{
    std::string s(sName);
    s += "|[";
    s += std::to_string(nSize);
    s += ']';
    return s;
}

std::string CSetComboModel::EntrySetName(std::string_view sText)
{
    // Blanks are trimmed after the cut, so "Alpha |[3]" gives "Alpha".
    std::string s(sText.substr(0, std::min(sText.find('|'), sText.size())));
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}
