#include "impexp/ColumnSigns.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace {

constexpr size_t kExampleBytes = 40;
/// The columns a look keeps what it finds for (the reading watches those past them).
constexpr size_t kLookColumns = size_t(1) << 20;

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

void Inc(uint16_t& n)
{
    if (n < std::numeric_limits<uint16_t>::max())
        ++n;
}

/// Whether an item settles its sign as a measurement does: a minus sign, a whole part of 0, an
/// exponent, marks between groups, three digits or more before or after its decimal sign. Codes,
/// times and versions («1.2», «10.30», «2.10») have none of these.
bool IsMeasurement(const SNumberForm& f)
{
    return f.bNegative || f.bZeroWhole || f.bExponent || f.bByGroups || f.nIntDigits >= 3 ||
           f.nFracDigits >= 3;
}

EDecimalSign SignOf(size_t i)
{
    return i == 0 ? EDecimalSign::POINT : EDecimalSign::COMMA;
}

/// Index 0 for the point, 1 for the comma.
size_t IndexOf(EDecimalSign s)
{
    return s == EDecimalSign::COMMA ? 1 : 0;
}

} // namespace

void CColumnSigns::NoteLookItem(size_t nCol, uint8_t nKind, std::string_view item)
{
    m_LookItems.emplace(std::make_pair(nCol, nKind), std::string(item.substr(0, kExampleBytes)));
}

void CColumnSigns::Look(size_t nCol, std::string_view item, EQuoted quoted)
{
    if (item.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos || nCol >= kLookColumns)
        return; // an empty item tells nothing
    if (nCol >= m_Look.size())
        m_Look.resize(nCol + 1);
    SColumnLook& c = m_Look[nCol];
    float f = 0;
    SNumberForm form;
    if (ReadNumberItem(item, EDecimalSign::UNSETTLED, &f, &form) == ENumberItem::NOT_NUMBER) {
        c.bText = true;
        c.nTextsOverNumbers += c.nTextsOverNumbers < INT32_MAX ? 1 : 0;
        return;
    }
    c.nTextsOverNumbers -= c.nTextsOverNumbers > INT32_MIN ? 1 : 0;
    if (quoted == EQuoted::PLAIN)
        Inc(c.nQuotedPlain);
    else if (quoted == EQuoted::NO)
        m_bUnquotedNumber = true;
    c.bBlankGroups = c.bBlankGroups || form.bBlankGroups;
    if (form.settles != EDecimalSign::UNSETTLED) {
        const size_t i = IndexOf(form.settles);
        Inc(c.anSettles[i]);
        if (form.nFracDigits >= 0)
            c.anPlaces[i] |= uint16_t(1u << std::min<int>(form.nFracDigits, 15));
        if (IsMeasurement(form)) {
            Inc(c.anStrong[i]);
            if (c.anStrong[i] == 1)
                NoteLookItem(nCol, i == 0 ? kStrongPoint : kStrongComma, item);
        }
        if (c.anSettles[i] == 1)
            NoteLookItem(nCol, i == 0 ? kSettlesPoint : kSettlesComma, item);
    } else if (form.bGrouped) {
        const size_t i = IndexOf(form.readBy);
        Inc(c.anShapes[i]);
        if (c.anShapes[i] == 1)
            NoteLookItem(nCol, i == 0 ? kPointShape : kCommaShape, item);
    } else if (form.bWhole) {
        Inc(c.nWhole);
        if (c.nWhole == 1)
            NoteLookItem(nCol, kWhole, item);
    }
}

const std::string& CColumnSigns::LookItem(size_t nCol, uint8_t nKind) const
{
    static const std::string kNone;
    const auto it = m_LookItems.find(std::make_pair(nCol, nKind));
    return it != m_LookItems.end() ? it->second : kNone;
}

bool CColumnSigns::IsCounts(size_t nCol, uint8_t mark) const
{
    const SColumnLook& l = m_Look[nCol];
    return l.anShapes[mark == kPoint ? 0 : 1] > 0 && l.nWhole > 0 && l.anSettles[0] == 0 &&
           l.anSettles[1] == 0;
}

namespace {

/// What the number columns' items tell of one sign.
struct SEvidence {
    uint64_t nItems = 0;  // items that settle it
    uint64_t nStrong = 0; // of them as measurements do
    uint16_t nPlaces = 0; // the digits after the decimal sign they have (bits)
    size_t nColumns = 0;  // columns that hold them
    bool bStrongExample = false;
    bool bExample = false;
    CColumnSigns::SItem example;
};

/// Which of two signs' evidence weighs more: more settling items, more distinct places, more
/// columns, more measurements. Positive for a, negative for b, 0 for a tie.
int Weigh(const SEvidence& a, const SEvidence& b)
{
    auto cmp = [](auto x, auto y) { return x > y ? 1 : x < y ? -1 : 0; };
    if (int c = cmp(a.nItems, b.nItems))
        return c;
    if (int c = cmp(std::popcount(a.nPlaces), std::popcount(b.nPlaces)))
        return c;
    if (int c = cmp(a.nColumns, b.nColumns))
        return c;
    return cmp(a.nStrong, b.nStrong);
}

} // namespace

void CColumnSigns::Decide()
{
    SDecision& d = m_Decision;
    d = SDecision();
    const size_t n = m_Look.size();
    m_abText.assign(n, false);
    m_abAsked.assign(n, false);
    m_bQuietGroups = false;
    m_CountsAsDecimals.clear();
    SEvidence e[2];
    bool bBlankGroups = false;
    std::vector<size_t> anShapes; // number columns with shapes that settle nothing themselves
    for (size_t c = 0; c < n; ++c) {
        const SColumnLook& l = m_Look[c];
        // Numbers quoted where nothing needs quotes are their writer's texts, unless the writer
        // quotes every number.
        const bool bQuotedTexts = m_bUnquotedNumber && l.nQuotedPlain > 0;
        const int64_t nTexts =
            int64_t(l.nTextsOverNumbers) + (bQuotedTexts ? 2 * int64_t(l.nQuotedPlain) : 0);
        if ((l.bText || bQuotedTexts) && nTexts >= 0) {
            m_abText[c] = true;
            d.anTextColumns.push_back(c);
            continue;
        }
        bBlankGroups = bBlankGroups || l.bBlankGroups;
        for (size_t i = 0; i < 2; ++i) {
            if (l.anSettles[i] == 0)
                continue;
            SEvidence& s = e[i];
            s.nItems += l.anSettles[i];
            s.nStrong += l.anStrong[i];
            s.nPlaces |= l.anPlaces[i];
            ++s.nColumns;
            if (!s.bStrongExample && l.anStrong[i] > 0) {
                s.example = SItem{c, LookItem(c, i == 0 ? kStrongPoint : kStrongComma)};
                s.bStrongExample = s.bExample = true;
            } else if (!s.bExample) {
                s.example = SItem{c, LookItem(c, i == 0 ? kSettlesPoint : kSettlesComma)};
                s.bExample = true;
            }
        }
        if (l.anSettles[0] == 0 && l.anSettles[1] == 0 && (l.anShapes[0] > 0 || l.anShapes[1] > 0))
            anShapes.push_back(c);
    }
    // Where the text groups by a mark that only groups, a point or a comma can only be its decimal
    // sign: the shapes settle their own mark.
    if (bBlankGroups && e[0].nItems == 0 && e[1].nItems == 0) {
        for (size_t c : anShapes)
            for (size_t i = 0; i < 2; ++i) {
                const uint16_t nShapes = m_Look[c].anShapes[i];
                if (nShapes == 0)
                    continue;
                SEvidence& s = e[i];
                s.nItems += nShapes;
                s.nPlaces |= uint16_t(1u << 3);
                ++s.nColumns;
                if (!s.bExample) {
                    s.example = SItem{c, LookItem(c, i == 0 ? kPointShape : kCommaShape)};
                    s.bExample = true;
                }
            }
        anShapes.clear();
    }
    d.settled = static_cast<EDecimalSign>((e[0].nItems > 0 ? kPoint : 0) | (e[1].nItems > 0 ? kComma : 0));
    d.aSettling[0] = e[0].example;
    d.aSettling[1] = e[1].example;
    auto finish = [&] {
        for (const SAmbiguity& a : d.doubtful)
            m_abAsked[a.nCol] = true;
        m_Sign = d.proposed;
        Retune();
    };
    auto ambiguity = [&](size_t c, uint8_t nKind) {
        SAmbiguity a;
        a.nCol = c;
        a.sItem = LookItem(c, nKind);
        ReadNumberItem(a.sItem, EDecimalSign::POINT, &a.fPoint);
        ReadNumberItem(a.sItem, EDecimalSign::COMMA, &a.fComma);
        return a;
    };
    if (d.settled == EDecimalSign::UNSETTLED) {
        DecideUnsettled(anShapes);
        for (size_t c : d.bAsk ? anShapes : std::vector<size_t>())
            d.doubtful.push_back(ambiguity(c, m_Look[c].anShapes[1] > 0 ? kCommaShape : kPointShape));
        finish();
        return;
    }
    EDecimalSign winner = d.settled;
    d.reason = EReason::EVIDENCE;
    if (d.settled == EDecimalSign::MIXED) {
        const bool bStrongPoint = e[0].nStrong > 0, bStrongComma = e[1].nStrong > 0;
        if (bStrongPoint != bStrongComma) {
            // Measurements settle one sign, codes alone the other: the measurements' sign.
            winner = bStrongPoint ? EDecimalSign::POINT : EDecimalSign::COMMA;
        } else {
            d.bAsk = true;
            const int w = Weigh(e[0], e[1]);
            if (w != 0) {
                winner = w > 0 ? EDecimalSign::POINT : EDecimalSign::COMMA;
            } else {
                unsigned anVotes[2] = {0, 0};
                winner = Vote(anVotes);
                d.reason = ConventionOf(winner);
            }
        }
    }
    d.proposed = winner;
    const size_t own = IndexOf(winner), other = 1 - own;
    const uint8_t otherBit = other == 0 ? kPoint : kComma, ownBit = own == 0 ? kPoint : kComma;
    // Shapes of the other mark read as grouped integers: without a word where several items settle
    // the sign, or where they stand beside whole numbers (counts); else asked.
    std::vector<size_t> anOther;
    bool bAllCounts = true;
    for (size_t c : anShapes) {
        const SColumnLook& l = m_Look[c];
        if (l.anShapes[other] > 0) {
            anOther.push_back(c);
            bAllCounts = bAllCounts && IsCounts(c, otherBit);
        } else if (IsCounts(c, ownBit) && (e[own].nStrong == 0 || e[own].nItems < 2)) {
            // Counts of the sign's own mark read as decimals where little settles the sign: named
            // after the import.
            SDoubt doubt;
            doubt.kind = SDoubt::COUNTS;
            doubt.nCol = c;
            doubt.sItem = LookItem(c, own == 0 ? kPointShape : kCommaShape);
            ReadNumberItem(doubt.sItem, winner, &doubt.fRead);
            doubt.sign = winner;
            doubt.sEvidence = e[own].example.sItem;
            doubt.nEvidenceCol = e[own].example.nCol;
            doubt.sWhole = LookItem(c, kWhole);
            m_CountsAsDecimals.push_back(std::move(doubt));
        }
    }
    const bool bSeveral = e[own].nItems >= 2;
    // Where only code-like items settle the sign, three decimals of the other mark weigh as much
    // (a writer of «%.3f» beside a column of pairs «10,20»): asked, the votes of the evidence and
    // the conventions the default.
    if (!anOther.empty() && !bAllCounts && e[own].nStrong == 0 && d.settled != EDecimalSign::MIXED) {
        unsigned anVotes[2] = {0, 0};
        anVotes[own] += 1;
        if (other == 0 && !m_Conventions.bSemicolon)
            anVotes[0] += 1;
        winner = Vote(anVotes);
        if (winner == SignOf(own))
            d.reason = EReason::EVIDENCE;
        else if (other == 0 && !m_Conventions.bSemicolon)
            d.reason = EReason::THIRDS;
        else
            d.reason = ConventionOf(winner);
        d.proposed = winner;
        d.bAsk = true;
    }
    m_bQuietGroups = !d.bAsk && (bSeveral || (!anOther.empty() && bAllCounts));
    if (!anOther.empty() && !m_bQuietGroups)
        d.bAsk = true;
    if (d.bAsk) {
        if (d.settled == EDecimalSign::MIXED) {
            for (size_t c : anShapes)
                d.doubtful.push_back(ambiguity(c, m_Look[c].anShapes[1] > 0 ? kCommaShape : kPointShape));
        } else {
            for (size_t c : anOther)
                d.doubtful.push_back(ambiguity(c, other == 0 ? kPointShape : kCommaShape));
        }
    }
    finish();
}

void CColumnSigns::DecideUnsettled(const std::vector<size_t>& anShapeColumns)
{
    SDecision& d = m_Decision;
    if (anShapeColumns.empty()) {
        d.proposed = EDecimalSign::UNSETTLED;
        return;
    }
    // The votes of the evidence for each sign: counts beside whole numbers (their mark groups),
    // three decimals only by a point (a writer of «%.3f»; a semicolon file's are counts), the
    // semicolons, the desktop.
    unsigned anVotes[2] = {0, 0};
    uint8_t nMarks = 0, nCountSigns = 0;
    bool bFileVote = false;
    for (size_t c : anShapeColumns) {
        const SColumnLook& l = m_Look[c];
        for (size_t i = 0; i < 2; ++i) {
            if (l.anShapes[i] == 0)
                continue;
            const uint8_t mark = i == 0 ? kPoint : kComma;
            nMarks |= mark;
            if (IsCounts(c, mark)) {
                const size_t decimal = 1 - i;
                anVotes[decimal] += 2;
                bFileVote = true;
                if (!(nCountSigns & (decimal == 0 ? kPoint : kComma)) && d.counts.sItem.empty()) {
                    d.counts = SItem{c, LookItem(c, i == 0 ? kPointShape : kCommaShape)};
                    d.sCountsWhole = LookItem(c, kWhole);
                }
                nCountSigns |= decimal == 0 ? kPoint : kComma;
            }
        }
    }
    const bool bThirds = nMarks == kPoint && nCountSigns == 0 && !m_Conventions.bSemicolon;
    if (bThirds) {
        anVotes[0] += 1;
        bFileVote = true;
    }
    bFileVote = bFileVote || m_Conventions.bSemicolon;
    const EDecimalSign sign = Vote(anVotes);
    const size_t i = IndexOf(sign);
    // What the default follows, the weightiest first.
    if (nCountSigns & (i == 0 ? kPoint : kComma))
        d.reason = EReason::COUNTS;
    else if (bThirds && i == 0)
        d.reason = EReason::THIRDS;
    else
        d.reason = ConventionOf(sign);
    if (d.reason != EReason::COUNTS) {
        d.counts = SItem();
        d.sCountsWhole.clear();
    }
    d.proposed = sign;
    // Without a word only where the text's own evidence and the conventions agree, columns of both
    // marks do not contradict each other, and a comma has a convention of the comma behind it.
    const bool bBothMarks = nMarks == (kPoint | kComma) && nCountSigns == 0;
    const bool bCommaConvention = m_Conventions.bSemicolon || m_Conventions.desktop == EDecimalSign::COMMA;
    const bool bQuiet = bFileVote && anVotes[1 - i] == 0 && !bBothMarks && nCountSigns != (kPoint | kComma) &&
                        (sign != EDecimalSign::COMMA || bCommaConvention);
    d.bAsk = !bQuiet;
    m_bQuietGroups = bQuiet;
}

EDecimalSign CColumnSigns::Vote(unsigned* anVotes) const
{
    if (m_Conventions.bSemicolon)
        anVotes[1] += 1;
    const EDecimalSign desktop = m_Conventions.desktop;
    const bool bDesktop = desktop == EDecimalSign::POINT || desktop == EDecimalSign::COMMA;
    if (bDesktop)
        anVotes[IndexOf(desktop)] += 1;
    if (anVotes[0] != anVotes[1])
        return anVotes[0] > anVotes[1] ? EDecimalSign::POINT : EDecimalSign::COMMA;
    if (bDesktop)
        return desktop;
    return m_Conventions.bSemicolon ? EDecimalSign::COMMA : EDecimalSign::POINT;
}

CColumnSigns::EReason CColumnSigns::ConventionOf(EDecimalSign sign) const
{
    if (sign == m_Conventions.desktop)
        return EReason::DESKTOP;
    return m_Conventions.bSemicolon && sign == EDecimalSign::COMMA ? EReason::SEMICOLON : EReason::NONE;
}

bool CColumnSigns::WantsMore() const
{
    if (m_Decision.bAsk)
        return true;
    return m_Decision.settled == EDecimalSign::UNSETTLED && m_Decision.proposed != EDecimalSign::UNSETTLED;
}

void CColumnSigns::Take(EDecimalSign sign)
{
    m_Sign = sign;
    Retune();
}

bool CColumnSigns::Unconfirmed(size_t nCol) const
{
    if (m_bQuietGroups)
        return false; // grouped integers need no confirmation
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
    // An item that settles the sign the text was read by.
    auto evidence = [&](SDoubt& d) {
        if (nLookSettled & own) {
            d.sEvidence = m_Decision.aSettling[own - 1].sItem;
            d.nEvidenceCol = m_Decision.aSettling[own - 1].nCol;
        } else if (m_nSeenAll & own) {
            d.sEvidence = m_aFirst[own - 1].sItem;
            d.nEvidenceCol = m_aFirst[own - 1].nCol;
        }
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
        if ((seen & other) && !(m_Decision.bAsk && (nLookSettled & other))) {
            // Items of the other sign that no question covered were no numbers.
            d.kind = SDoubt::CONTRARY;
            d.sItem = m_Evidence.at(std::make_pair(c, other)).sItem;
            evidence(d);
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
        } else if ((grouped & GroupedBit(sign, true)) && !(seen & own) && !IsAsked(c) && !m_bQuietGroups) {
            // Grouped integers only because of other columns, and no question named the column.
            const SExample* e = example(c, own, true);
            d.kind = SDoubt::GROUPED;
            d.sItem = e->sItem;
            d.fRead = e->fValue;
            evidence(d);
        } else {
            continue;
        }
        out.push_back(std::move(d));
    }
    // Counts read as decimals by the sign the look settled, in columns not named otherwise.
    for (const SDoubt& d : m_CountsAsDecimals)
        if (d.sign == sign && !IsAsked(d.nCol) &&
            std::none_of(out.begin(), out.end(), [&](const SDoubt& o) { return o.nCol == d.nCol; }))
            out.push_back(d);
    std::stable_sort(out.begin(), out.end(),
                     [](const SDoubt& a, const SDoubt& b) { return a.nCol < b.nCol; });
    return out;
}
