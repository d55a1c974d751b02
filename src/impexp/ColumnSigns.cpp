#include "impexp/ColumnSigns.h"

#include <algorithm>

void CColumnSigns::Look(size_t nCol, std::string_view item)
{
    float f = 0;
    SNumberForm form;
    ReadNumberItem(item, EDecimalSign::UNSETTLED, &f, &form);
    if (form.settles == EDecimalSign::UNSETTLED)
        return;
    if (nCol >= m_anLook.size())
        m_anLook.resize(nCol + 1, 0);
    m_anLook[nCol] |= Bit(form.settles);
    Settled(nCol, form.settles, item); // the look's evidence counts for the reading, which passes it again
}

void CColumnSigns::Decide()
{
    uint8_t nAll = 0;
    for (uint8_t n : m_anLook)
        nAll |= n;
    m_File = static_cast<EDecimalSign>(nAll);
    m_aRead.assign(m_anLook.size(), m_File);
    for (size_t c = 0; c < m_anLook.size(); ++c)
        if (m_anLook[c] != 0)
            m_aRead[c] = static_cast<EDecimalSign>(m_anLook[c]);
    // Points matter where a column reads by another sign; under the point they only confirm it.
    m_bWatchPoints =
        m_File != EDecimalSign::POINT ||
        std::any_of(m_aRead.begin(), m_aRead.end(), [](EDecimalSign s) { return s != EDecimalSign::POINT; });
}

void CColumnSigns::Settled(size_t nCol, EDecimalSign sign, std::string_view item)
{
    const uint8_t b = Bit(sign);
    if (nCol >= m_anSeen.size())
        m_anSeen.resize(nCol + 1, 0);
    if (m_anSeen[nCol] & b)
        return;
    m_anSeen[nCol] |= b;
    m_Evidence.emplace(std::make_pair(nCol, b), SExample{std::string(item.substr(0, 40)), 0, nCol});
    if (!(m_nSeenAll & b)) {
        m_nSeenAll |= b;
        m_aFirst[b - 1] = SExample{std::string(item.substr(0, 40)), 0, nCol};
    }
}

void CColumnSigns::Grouped(size_t nCol, EDecimalSign readBy, std::string_view item, float fValue)
{
    const uint8_t b = Bit(readBy);
    if (nCol >= m_anAssumed.size())
        m_anAssumed.resize(nCol + 1, 0);
    if (m_anAssumed[nCol] & b)
        return;
    m_anAssumed[nCol] |= b;
    m_Grouped.emplace(std::make_pair(nCol, b), SExample{std::string(item.substr(0, 40)), fValue, nCol});
}

std::vector<CColumnSigns::SDoubt> CColumnSigns::Doubts() const
{
    std::vector<SDoubt> out;
    for (const auto& [key, example] : m_Grouped) {
        const auto [nCol, assumed] = key;
        const uint8_t seen = nCol < m_anSeen.size() ? m_anSeen[nCol] : 0;
        const uint8_t other = assumed ^ (kPoint | kComma);
        // Confirmed: nothing in the column says otherwise, and where the column settles nothing
        // itself, nothing in the text does.
        const bool bColumnContrary = (seen & other) != 0;
        const bool bTextContrary = seen == 0 && (m_nSeenAll & other) != 0;
        if (!bColumnContrary && !bTextContrary)
            continue;
        SDoubt d;
        d.nCol = nCol;
        d.sItem = example.sItem;
        d.fRead = example.fValue;
        d.contrary = static_cast<EDecimalSign>(other);
        if (bColumnContrary) {
            const auto it = m_Evidence.find(std::make_pair(nCol, other));
            d.sContrary = it != m_Evidence.end() ? it->second.sItem : std::string();
            d.nContraryCol = nCol;
        } else {
            d.sContrary = m_aFirst[other - 1].sItem;
            d.nContraryCol = m_aFirst[other - 1].nCol;
        }
        if (out.empty() || out.back().nCol != nCol)
            out.push_back(std::move(d));
    }
    return out;
}
