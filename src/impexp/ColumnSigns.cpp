#include "impexp/ColumnSigns.h"

#include <algorithm>

namespace {

constexpr size_t kExampleBytes = 40;

/// The mark of a grouped integer's shape (it has one kind).
EDecimalSign OwnMark(std::string_view item)
{
    return item.find(',') != std::string_view::npos ? EDecimalSign::COMMA : EDecimalSign::POINT;
}

/// The bit of m_anGrouped for shapes read by `readBy`, as grouped integers or as decimals.
uint8_t GroupedBit(EDecimalSign readBy, bool bInteger)
{
    return uint8_t(static_cast<uint8_t>(readBy) << (bInteger ? 2 : 0));
}

} // namespace

void CColumnSigns::Look(size_t nCol, std::string_view item)
{
    if (item.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos)
        return; // an empty item tells nothing
    if (nCol >= m_Look.size())
        m_Look.resize(nCol + 1);
    SColumnLook& c = m_Look[nCol];
    float f = 0;
    SNumberForm form;
    const bool bText = ReadNumberItem(item, EDecimalSign::UNSETTLED, &f, &form) == ENumberItem::NOT_NUMBER;
    if (bText) {
        c.bText = true;
        c.nTextsOverNumbers += c.nTextsOverNumbers < INT32_MAX ? 1 : 0;
        return;
    }
    c.nTextsOverNumbers -= c.nTextsOverNumbers > INT32_MIN ? 1 : 0;
    uint8_t nKind = 0;
    if (form.settles != EDecimalSign::UNSETTLED) {
        const uint8_t b = Bit(form.settles);
        if (c.nSettles & b)
            return;
        c.nSettles |= b;
        nKind = b == kPoint ? kSettlesPoint : kSettlesComma;
    } else if (form.bGrouped) {
        const uint8_t b = Bit(form.readBy);
        if (c.nShapes & b)
            return;
        c.nShapes |= b;
        nKind = b == kPoint ? kPointShape : kCommaShape;
    } else {
        return;
    }
    m_LookItems.emplace(std::make_pair(nCol, nKind), std::string(item.substr(0, kExampleBytes)));
}

const std::string& CColumnSigns::LookItem(size_t nCol, uint8_t nKind) const
{
    static const std::string kNone;
    const auto it = m_LookItems.find(std::make_pair(nCol, nKind));
    return it != m_LookItems.end() ? it->second : kNone;
}

void CColumnSigns::Decide()
{
    SDecision& d = m_Decision;
    d = SDecision();
    const size_t n = m_Look.size();
    m_abText.assign(n, false);
    m_abAsked.assign(n, false);
    uint8_t nSettled = 0, nShapes = 0;
    for (size_t c = 0; c < n; ++c) {
        const SColumnLook& l = m_Look[c];
        if (l.bText && l.nTextsOverNumbers >= 0) {
            m_abText[c] = true;
            d.anTextColumns.push_back(c);
            continue;
        }
        if ((l.nSettles & kPoint) && !(nSettled & kPoint))
            d.aSettling[0] = SItem{c, LookItem(c, kSettlesPoint)};
        if ((l.nSettles & kComma) && !(nSettled & kComma))
            d.aSettling[1] = SItem{c, LookItem(c, kSettlesComma)};
        nSettled |= l.nSettles;
        nShapes |= l.nShapes;
    }
    d.settled = static_cast<EDecimalSign>(nSettled);
    const bool bOneSign = nSettled == kPoint || nSettled == kComma;
    if (bOneSign)
        d.proposed = d.settled;
    else if (nSettled != 0 || nShapes != 0)
        d.proposed = EDecimalSign::POINT;
    // The columns whose reading the sign decides: those that settle nothing themselves and hold
    // shapes that read otherwise by each sign (under one settled sign: of the other mark, which
    // read as grouped integers only because of other columns).
    for (size_t c = 0; c < n; ++c) {
        const SColumnLook& l = m_Look[c];
        if (m_abText[c] || l.nSettles != 0 || l.nShapes == 0)
            continue;
        uint8_t nKind = 0;
        if (bOneSign) {
            const uint8_t other = nSettled ^ (kPoint | kComma);
            if (!(l.nShapes & other))
                continue;
            nKind = other == kPoint ? kPointShape : kCommaShape;
        } else {
            nKind = (l.nShapes & kComma) ? kCommaShape : kPointShape;
        }
        SAmbiguity a;
        a.nCol = c;
        a.sItem = LookItem(c, nKind);
        ReadNumberItem(a.sItem, EDecimalSign::POINT, &a.fPoint);
        ReadNumberItem(a.sItem, EDecimalSign::COMMA, &a.fComma);
        d.doubtful.push_back(std::move(a));
    }
    // Asked: a reading the settled sign leaves open, both signs, or nothing settled and a comma
    // that may be either (only «1.234» shapes read by the point, as a writer of «%.3f» means them).
    d.bAsk = bOneSign ? !d.doubtful.empty() : (nSettled != 0 || (nShapes & kComma) != 0);
    if (!d.bAsk)
        d.doubtful.clear();
    for (const SAmbiguity& a : d.doubtful)
        m_abAsked[a.nCol] = true;
    m_Sign = d.proposed;
    Retune();
}

void CColumnSigns::Take(EDecimalSign sign)
{
    m_Sign = sign;
    Retune();
}

bool CColumnSigns::Unconfirmed(size_t nCol) const
{
    const uint8_t seen = nCol < m_anSeen.size() ? m_anSeen[nCol] : 0;
    return nCol < m_anGrouped.size() && (m_anGrouped[nCol] & GroupedBit(EDecimalSign::POINT, true)) &&
           !(seen & kPoint) && !IsAsked(nCol) && !IsText(nCol);
}

void CColumnSigns::Retune()
{
    m_nUnconfirmed = 0;
    if (m_Sign == EDecimalSign::POINT)
        for (size_t c = 0; c < m_anGrouped.size(); ++c)
            m_nUnconfirmed += Unconfirmed(c) ? 1 : 0;
    m_bWatchPoints = m_Sign != EDecimalSign::POINT || m_nUnconfirmed > 0;
}

void CColumnSigns::Read(size_t nCol, const SNumberForm& form, std::string_view item, float fValue)
{
    if (IsText(nCol))
        return;
    if (form.settles != EDecimalSign::UNSETTLED)
        Settled(nCol, form.settles, item);
    if (form.bGrouped)
        Grouped(nCol, form.readBy, item, fValue);
}

void CColumnSigns::ReadPoint(size_t nCol, bool bGrouped, std::string_view item, float fValue)
{
    if (IsText(nCol))
        return;
    if (bGrouped)
        Grouped(nCol, EDecimalSign::POINT, item, fValue);
    else
        Settled(nCol, EDecimalSign::POINT, item);
}

void CColumnSigns::Settled(size_t nCol, EDecimalSign sign, std::string_view item)
{
    const uint8_t b = Bit(sign);
    if (nCol >= m_anSeen.size())
        m_anSeen.resize(nCol + 1, 0);
    if (m_anSeen[nCol] & b)
        return;
    const bool bWasUnconfirmed = m_Sign == EDecimalSign::POINT && Unconfirmed(nCol);
    m_anSeen[nCol] |= b;
    const SExample example{std::string(item.substr(0, kExampleBytes)), 0, nCol};
    m_Evidence.emplace(std::make_pair(nCol, b), example);
    if (!(m_nSeenAll & b)) {
        m_nSeenAll |= b;
        m_aFirst[b - 1] = example;
    }
    if (m_Sign == EDecimalSign::UNSETTLED) { // the first item that settles a sign decides it
        m_Sign = sign;
        Retune();
    } else if (bWasUnconfirmed && !Unconfirmed(nCol)) {
        --m_nUnconfirmed;
        m_bWatchPoints = m_nUnconfirmed > 0;
    }
}

void CColumnSigns::Grouped(size_t nCol, EDecimalSign readBy, std::string_view item, float fValue)
{
    const bool bInteger = OwnMark(item) != readBy;
    const uint8_t b = GroupedBit(readBy, bInteger);
    if (nCol >= m_anGrouped.size())
        m_anGrouped.resize(nCol + 1, 0);
    if (m_anGrouped[nCol] & b)
        return;
    const bool bWasUnconfirmed = m_Sign == EDecimalSign::POINT && Unconfirmed(nCol);
    m_anGrouped[nCol] |= b;
    m_Grouped.emplace(std::make_tuple(nCol, Bit(readBy), bInteger),
                      SExample{std::string(item.substr(0, kExampleBytes)), fValue, nCol});
    if (m_Sign == EDecimalSign::POINT && !bWasUnconfirmed && Unconfirmed(nCol)) {
        ++m_nUnconfirmed;
        m_bWatchPoints = true;
    }
}

std::vector<CColumnSigns::SDoubt> CColumnSigns::Doubts() const
{
    std::vector<SDoubt> out;
    // Where nothing settled the sign, grouped shapes were read by the point.
    const EDecimalSign sign = m_Sign == EDecimalSign::UNSETTLED ? EDecimalSign::POINT : m_Sign;
    const uint8_t own = Bit(sign), other = own ^ (kPoint | kComma);
    const uint8_t nLookSettled = Bit(m_Decision.settled);
    auto example = [&](size_t c, uint8_t readBy, bool bInteger) -> const SExample* {
        const auto it = m_Grouped.find(std::make_tuple(c, readBy, bInteger));
        return it != m_Grouped.end() ? &it->second : nullptr;
    };
    const size_t n = std::max(m_anSeen.size(), m_anGrouped.size());
    for (size_t c = 0; c < n; ++c) {
        if (IsText(c))
            continue;
        const uint8_t seen = c < m_anSeen.size() ? m_anSeen[c] : 0;
        const uint8_t grouped = c < m_anGrouped.size() ? m_anGrouped[c] : 0;
        SDoubt d;
        d.nCol = c;
        d.sign = sign;
        if ((seen & other) && !(nLookSettled & other)) {
            // Evidence the look did not show (and no question covered) contradicts the sign.
            d.kind = SDoubt::CONTRARY;
            d.sItem = m_Evidence.at(std::make_pair(c, other)).sItem;
        } else if (grouped & (GroupedBit(static_cast<EDecimalSign>(other), false) |
                              GroupedBit(static_cast<EDecimalSign>(other), true))) {
            // Read before the first item that settles a sign settled the other one.
            const SExample* e = example(c, other, false);
            if (!e)
                e = example(c, other, true);
            d.kind = SDoubt::EARLY;
            d.sItem = e->sItem;
            d.fRead = e->fValue;
            d.sEvidence = m_aFirst[own - 1].sItem;
            d.nEvidenceCol = m_aFirst[own - 1].nCol;
        } else if ((grouped & GroupedBit(sign, true)) && !(seen & own) && !IsAsked(c)) {
            // Grouped integers only because of other columns, and no question named the column.
            const SExample* e = example(c, own, true);
            d.kind = SDoubt::GROUPED;
            d.sItem = e->sItem;
            d.fRead = e->fValue;
            if (nLookSettled & own) {
                d.sEvidence = m_Decision.aSettling[own - 1].sItem;
                d.nEvidenceCol = m_Decision.aSettling[own - 1].nCol;
            } else if (m_nSeenAll & own) {
                d.sEvidence = m_aFirst[own - 1].sItem;
                d.nEvidenceCol = m_aFirst[own - 1].nCol;
            }
        } else {
            continue;
        }
        out.push_back(std::move(d));
    }
    return out;
}
