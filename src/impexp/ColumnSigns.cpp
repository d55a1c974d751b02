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

/// The item without the white space around it.
std::string_view Trimmed(std::string_view item)
{
    const size_t b = item.find_first_not_of(" \t\r\n\v\f");
    return b == std::string_view::npos ? std::string_view()
                                       : item.substr(b, item.find_last_not_of(" \t\r\n\v\f") + 1 - b);
}

/// Index 0 for the point, 1 for the comma.
size_t IndexOf(EDecimalSign s)
{
    return s == EDecimalSign::COMMA ? 1 : 0;
}

EDecimalSign OtherOf(EDecimalSign s)
{
    return s == EDecimalSign::COMMA ? EDecimalSign::POINT : EDecimalSign::COMMA;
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
    if (form.bBlankGroups && !m_bBlankGroups) {
        m_bBlankGroups = true;
        m_sBlankGroups = std::string(item.substr(0, kExampleBytes));
        m_nBlankGroupsCol = nCol;
    }
    const size_t nDots = size_t(std::count(item.begin(), item.end(), '.'));
    const size_t nCommas = size_t(std::count(item.begin(), item.end(), ','));
    if (nDots + nCommas == 0) {
        if (form.bWhole) {
            if (!c.bWhole)
                NoteLookItem(nCol, kWhole, item);
            c.bWhole = true;
            if (form.nIntDigits >= 4 && !c.bWholeBig) {
                c.bWholeBig = true;
                NoteLookItem(nCol, kWholeBig, item);
            }
        }
        return;
    }
    // A number with a mark: what each reading makes of it.
    c.bMarked = true;
    const bool abReads[2] = {form.settles != EDecimalSign::COMMA, form.settles != EDecimalSign::POINT};
    const bool bOneKind = (nDots == 0) != (nCommas == 0);
    const EDecimalSign own = nDots > 0 ? EDecimalSign::POINT : EDecimalSign::COMMA; // of one kind
    const bool bOnce = bOneKind && nDots + nCommas == 1;
    for (size_t i = 0; i < 2; ++i) {
        c.abReadable[i] = c.abReadable[i] || abReads[i];
        const bool bOnly = abReads[i] && !abReads[1 - i];
        if (bOnly) {
            if (c.anOnly[i] == 0)
                NoteLookItem(nCol, i == 0 ? kPointOnly : kCommaOnly, item);
            Inc(c.anOnly[i]);
        }
        // A measurement's shape that codes, times and versions never have: more than three
        // places, or three digits or more before three places («75.1999», «10061.992»); and three
        // digits or more before one or two places («672.8»), which sample numbers share («101.1»,
        // «102.10»).
        const bool bOwn = bOnly && bOnce && IndexOf(own) == i && !form.bExponent;
        const bool bLong = bOwn && (form.nFracDigits >= 4 || (form.nIntDigits >= 3 && form.nFracDigits >= 3));
        const bool bWide = bOwn && !bLong && form.nIntDigits >= 3;
        if (bLong && !c.abLong[i])
            NoteLookItem(nCol, i == 0 ? kPointLong : kCommaLong, item);
        if (bWide && !c.abWide[i])
            NoteLookItem(nCol, i == 0 ? kPointWide : kCommaWide, item);
        c.abLong[i] = c.abLong[i] || bLong;
        c.abWide[i] = c.abWide[i] || bWide;
    }
    if (abReads[1] && !abReads[0]) {
        if (nDots == 0 && nCommas == 1) {
            Inc(c.nCommaOnce);
            c.bCommaQuoted =
                c.bCommaQuoted || (quoted != EQuoted::NO && m_Conventions.delimiter == EDelimiter::COMMA);
            const std::string_view t = Trimmed(item);
            const size_t nAt = t.find(',');
            const size_t nFrom = t[0] == '-' || t[0] == '+' ? 1 : 0;
            const std::string_view whole = t.substr(nFrom, nAt - nFrom), after = t.substr(nAt + 1);
            auto digits = [](std::string_view t) {
                return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
            };
            if (digits(whole) && digits(after))
                c.commaPairs.Add(whole, after);
        } else {
            c.bCommaOther = true;
        }
    }
    if (bOneKind) {
        if (form.bBlankGroups)
            m_nBlankMarks |= Bit(own);
        else if (bOnce)
            m_nSingleMarks |= Bit(own);
    }
    // Read only one way as measurements are written: by both marks, marks between groups, blanks
    // between groups beside a mark; by one mark with a whole part of 0, an exponent, a minus sign.
    EDecimalSign settles = EDecimalSign::UNSETTLED;
    if (form.settles != EDecimalSign::UNSETTLED && (!bOneKind || !bOnce || form.bBlankGroups))
        settles = form.settles;
    else if (bOnce && form.settles == own && (form.bZeroWhole || form.bExponent || form.bNegative))
        settles = own;
    if (settles != EDecimalSign::UNSETTLED) {
        const size_t i = IndexOf(settles);
        Inc(c.anSettles[i]);
        if (c.anSettles[i] == 1)
            NoteLookItem(nCol, i == 0 ? kSettlesPoint : kSettlesComma, item);
    }
    if (form.bGrouped) {
        const size_t i = IndexOf(own);
        if (!form.bNegative) {
            if (!c.abShapes[i])
                NoteLookItem(nCol, i == 0 ? kPointShape : kCommaShape, item);
            c.abShapes[i] = true;
        } else {
            if (!c.abNegShapes[i])
                NoteLookItem(nCol, i == 0 ? kNegPointShape : kNegCommaShape, item);
            c.abNegShapes[i] = true;
        }
    } else {
        c.bUnshaped = true;
    }
    if (quoted != EQuoted::NO && abReads[1] && !abReads[0] && !c.bQuotedComma) {
        c.bQuotedComma = true;
        NoteLookItem(nCol, kQuotedComma, item);
    }
}

const std::string& CColumnSigns::LookItem(size_t nCol, uint8_t nKind) const
{
    static const std::string kNone;
    const auto it = m_LookItems.find(std::make_pair(nCol, nKind));
    return it != m_LookItems.end() ? it->second : kNone;
}

EDecimalSign CColumnSigns::ShapeVote(size_t nCol, uint8_t* pWhole) const
{
    const SColumnLook& l = m_Look[nCol];
    // The shapes: those without a minus sign, and beside whole numbers those with one (there a
    // minus sign tells nothing: «-1.001» among counts such as «999»).
    const bool bPoint = l.abShapes[0] || (l.bWhole && l.abNegShapes[0]);
    const bool bComma = l.abShapes[1] || (l.bWhole && l.abNegShapes[1]);
    if (bPoint == bComma || l.bUnshaped)
        return EDecimalSign::UNSETTLED; // none, of both marks, or beside what reads one way only
    const EDecimalSign mark = bPoint ? EDecimalSign::POINT : EDecimalSign::COMMA;
    if (pWhole)
        *pWhole = l.bWholeBig ? kWholeBig : l.bWhole ? kWhole : 0;
    if (l.bWhole && !l.bWholeBig)
        return OtherOf(mark); // counts with a mark between thousands beside whole numbers below 1000
    return mark;              // three decimals, alone or beside whole numbers written without groups
}

void CColumnSigns::Decide()
{
    SDecision& d = m_Decision;
    d = SDecision();
    const size_t n = m_Look.size();
    m_abText.assign(n, false);
    m_abAsked.assign(n, false);
    m_abCodes.assign(n, false);
    m_abShapesFor.assign(n, false);
    m_bQuietGroups = false;
    m_CountsAsDecimals.clear();
    m_nStep = 0;
    std::vector<size_t> anCols; // the number columns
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
        } else {
            anCols.push_back(c);
        }
    }
    auto item = [&](size_t c, uint8_t nKind) { return SItem{c, LookItem(c, nKind)}; };
    auto finish = [&] {
        for (const SAmbiguity& a : d.doubtful)
            m_abAsked[a.nCol] = true;
        m_Sign = d.proposed;
        NoteShapes(m_Sign);
        Retune();
    };
    bool bMarked = false;
    for (size_t c : anCols)
        bMarked = bMarked || m_Look[c].bMarked;
    if (!bMarked) {
        finish(); // no mark: the sign changes no value, and the reading settles it
        return;
    }

    // 1. Items that read only one way as measurements are written.
    uint64_t an1[2] = {0, 0};
    for (size_t c : anCols) {
        const SColumnLook& l = m_Look[c];
        for (size_t i = 0; i < 2; ++i) {
            const bool bNeg = !l.bWhole && l.abNegShapes[i]; // «-7,750» where no whole number stands
            if (l.anSettles[i] == 0 && !bNeg)
                continue;
            if (an1[i] == 0)
                d.aSettling[i] = l.anSettles[i] > 0 ? item(c, i == 0 ? kSettlesPoint : kSettlesComma)
                                                    : item(c, i == 0 ? kNegPointShape : kNegCommaShape);
            an1[i] += l.anSettles[i] + (bNeg ? 1 : 0);
        }
    }
    // A blank, no-break space or apostrophe that groups: the one other mark is the decimal sign.
    const uint8_t nMarks = m_nBlankMarks | m_nSingleMarks;
    if (m_bBlankGroups && (nMarks == kPoint || nMarks == kComma)) {
        const size_t i = nMarks == kPoint ? 0 : 1;
        if (an1[i] == 0)
            d.aSettling[i] = SItem{m_nBlankGroupsCol, m_sBlankGroups};
        ++an1[i];
    }
    d.settled = static_cast<EDecimalSign>((an1[0] > 0 ? kPoint : 0) | (an1[1] > 0 ? kComma : 0));
    const EDecimalSign s1 = d.settled == EDecimalSign::POINT || d.settled == EDecimalSign::COMMA
                                ? d.settled
                                : EDecimalSign::UNSETTLED;

    // 2. Whole columns: a reading that makes an item of a number column no number beside one it
    // reads, that makes texts of a column of measurements (more than three places, three digits or
    // more before three), or that leaves no column of numbers, loses; one that makes texts of three
    // digits or more before one or two places loses only where the other loses nothing (a column
    // of code shapes never hands the sign to the desktop).
    bool abLose[2] = {false, false};
    bool abWide[2] = {false, false};
    SItem aWide[2];
    size_t anNumCols[2] = {0, 0};
    size_t anFirstCol[2] = {0, 0};
    auto lose = [&](size_t i, const SItem& why) {
        if (!abLose[i])
            d.aNoNumber[i] = why;
        abLose[i] = true;
    };
    for (size_t c : anCols) {
        const SColumnLook& l = m_Look[c];
        if (!l.bMarked)
            continue;
        for (size_t i = 0; i < 2; ++i) {
            const SItem other = item(c, i == 0 ? kCommaOnly : kPointOnly); // read only by the other
            if (l.abReadable[i] && anNumCols[i]++ == 0)
                anFirstCol[i] = c;
            if (l.abReadable[i] && l.anOnly[1 - i] > 0)
                lose(i, other);
            if (!l.abReadable[i] && l.abLong[1 - i])
                lose(i, item(c, i == 0 ? kCommaLong : kPointLong)); // measurements, never codes
            if (i == 0 && !l.abReadable[0] && CommaMeasurements(l))
                lose(0, other); // codes are written with the point
            if (!l.abReadable[i] && l.abWide[1 - i] && !abWide[i]) {
                abWide[i] = true;
                aWide[i] = item(c, i == 0 ? kCommaWide : kPointWide);
            }
        }
    }
    for (size_t i = 0; i < 2; ++i)
        if (anNumCols[i] == 0 && anNumCols[1 - i] > 0)
            lose(i, item(anFirstCol[1 - i], i == 0 ? kCommaOnly : kPointOnly));
    if (!abLose[0] && !abLose[1] && abWide[0] != abWide[1])
        lose(abWide[0] ? 0 : 1, aWide[abWide[0] ? 0 : 1]);
    const EDecimalSign s2 = abLose[0] == abLose[1] ? EDecimalSign::UNSETTLED
                            : abLose[0]            ? EDecimalSign::COMMA
                                                   : EDecimalSign::POINT;
    const bool bBothLose = abLose[0] && abLose[1];

    // 3. The writer's delimiter.
    EDecimalSign s3 = EDecimalSign::UNSETTLED;
    EReason r3 = EReason::NONE;
    if (m_bSeparated && m_Conventions.delimiter == EDelimiter::SEMICOLON) {
        s3 = EDecimalSign::COMMA;
        r3 = EReason::SEMICOLON;
    } else if (m_bSeparated && m_Conventions.delimiter == EDelimiter::COMMA) {
        // A decimal-comma writer quotes every decimal in a comma file. A quoted «-66,997» or
        // «1,234» shows nothing: a decimal-point writer quotes its grouped numbers there too.
        s3 = EDecimalSign::POINT;
        r3 = EReason::COMMAS;
        for (size_t c : anCols)
            if (d.quoted.sItem.empty() && m_Look[c].bQuotedComma)
                d.quoted = item(c, kQuotedComma);
        if (!d.quoted.sItem.empty()) {
            s3 = EDecimalSign::COMMA;
            r3 = EReason::QUOTED;
        }
    }

    // 4. The columns' shapes.
    size_t anVotes[2] = {0, 0};
    SItem aShapes[2];
    std::string asWhole[2];
    EReason ar4[2] = {EReason::NONE, EReason::NONE};
    for (size_t c : anCols) {
        uint8_t nWhole = 0;
        const EDecimalSign v = ShapeVote(c, &nWhole);
        if (v == EDecimalSign::UNSETTLED)
            continue;
        const size_t i = IndexOf(v);
        if (anVotes[i]++ > 0)
            continue;
        const SColumnLook& l = m_Look[c];
        const bool bPointShapes = l.abShapes[0] || l.abNegShapes[0];
        aShapes[i] = l.abShapes[bPointShapes ? 0 : 1]
                         ? item(c, bPointShapes ? kPointShape : kCommaShape)
                         : item(c, bPointShapes ? kNegPointShape : kNegCommaShape);
        asWhole[i] = nWhole != 0 ? LookItem(c, nWhole) : std::string();
        ar4[i] = nWhole == kWhole      ? EReason::COUNTS
                 : nWhole == kWholeBig ? EReason::UNGROUPED
                                       : EReason::THIRDS;
    }
    const EDecimalSign s4 = anVotes[0] > anVotes[1]   ? EDecimalSign::POINT
                            : anVotes[1] > anVotes[0] ? EDecimalSign::COMMA
                                                      : EDecimalSign::UNSETTLED;
    const bool bVotes = anVotes[0] + anVotes[1] > 0;
    const bool bAgainst3 = s3 != EDecimalSign::UNSETTLED && anVotes[1 - IndexOf(s3)] > 0;
    const EDecimalSign desktop =
        m_Conventions.desktop == EDecimalSign::POINT || m_Conventions.desktop == EDecimalSign::COMMA
            ? m_Conventions.desktop
            : EDecimalSign::UNSETTLED;

    auto take = [&](EDecimalSign sign, EReason reason, bool bAsk, int nStep) {
        d.proposed = sign;
        d.reason = reason;
        d.bAsk = bAsk;
        m_nStep = nStep;
        if (reason == EReason::COUNTS || reason == EReason::THIRDS || reason == EReason::UNGROUPED) {
            d.shapes = aShapes[IndexOf(sign)];
            d.sWhole = asWhole[IndexOf(sign)];
        }
    };
    auto shapes = [&](EDecimalSign sign, bool bAsk) { take(sign, ar4[IndexOf(sign)], bAsk, 4); };
    auto fallBack = [&](bool bAsk) {
        take(desktop != EDecimalSign::UNSETTLED ? desktop : EDecimalSign::POINT,
             desktop != EDecimalSign::UNSETTLED ? EReason::DESKTOP : EReason::NONE, bAsk, 5);
    };
    // The delimiter and the shapes disagree, and the desktop sides with the shapes: R's «2.038»
    // beside «103» under commas, «1.234» of «%.3f» under semicolons. A text is most often read where
    // it was written.
    const bool bDesktopSides = s3 != EDecimalSign::UNSETTLED && bAgainst3 &&
                               desktop != EDecimalSign::UNSETTLED && desktop != s3 &&
                               anVotes[IndexOf(desktop)] > 0;
    auto sideOfDesktop = [&](int nStep) {
        take(desktop, EReason::DESKTOP, true, nStep);
        d.shapes = aShapes[IndexOf(desktop)];
        d.sWhole = asWhole[IndexOf(desktop)];
    };
    if (s1 != EDecimalSign::UNSETTLED) {
        // Asked where every column of shapes stands against it and the delimiter does not side with it.
        const bool bAllAgainst = bVotes && anVotes[IndexOf(s1)] == 0;
        take(s1, EReason::EVIDENCE, bAllAgainst && s3 != s1, 1);
    } else if (d.settled == EDecimalSign::MIXED) {
        // Both signs: asked, the next step that speaks the default.
        if (s2 != EDecimalSign::UNSETTLED)
            take(s2, EReason::COLUMNS, true, 1);
        else if (bDesktopSides)
            sideOfDesktop(1);
        else if (s3 != EDecimalSign::UNSETTLED)
            take(s3, r3, true, 1);
        else if (s4 != EDecimalSign::UNSETTLED)
            shapes(s4, true);
        else
            fallBack(true);
        m_nStep = 1;
    } else if (s2 != EDecimalSign::UNSETTLED) {
        take(s2, EReason::COLUMNS, false, 2);
    } else if (s3 != EDecimalSign::UNSETTLED && bAgainst3 && s4 != EDecimalSign::UNSETTLED &&
               anVotes[1 - IndexOf(s4)] == 0 && ShapeMarks(anCols) == (kPoint | kComma)) {
        shapes(s4, true); // three places of both marks that every column of shapes reads one way
    } else if (bDesktopSides) {
        sideOfDesktop(3);
    } else if (s3 != EDecimalSign::UNSETTLED) {
        take(s3, r3, bAgainst3 || bBothLose, 3);
    } else if (s4 != EDecimalSign::UNSETTLED) {
        shapes(s4, true);
    } else {
        fallBack(true);
    }

    if (d.bAsk) {
        for (size_t c : anCols) {
            const SColumnLook& l = m_Look[c];
            const bool bShapes = l.abShapes[0] || l.abShapes[1] || l.abNegShapes[0] || l.abNegShapes[1];
            if (bShapes && l.anSettles[0] == 0 && l.anSettles[1] == 0) {
                const bool bComma = l.abShapes[1] || l.abNegShapes[1];
                const uint8_t nKind = bComma ? (l.abShapes[1] ? kCommaShape : kNegCommaShape)
                                             : (l.abShapes[0] ? kPointShape : kNegPointShape);
                SAmbiguity a;
                a.nCol = c;
                a.sItem = LookItem(c, nKind);
                ReadNumberItem(a.sItem, EDecimalSign::POINT, &a.fPoint);
                ReadNumberItem(a.sItem, EDecimalSign::COMMA, &a.fComma);
                d.doubtful.push_back(std::move(a));
            }
            // Code-like numbers that the proposed sign reads as texts.
            const size_t own = IndexOf(d.proposed);
            if (l.bMarked && !l.abReadable[own] && l.anSettles[1 - own] == 0) {
                d.codes.push_back(item(c, own == 0 ? kCommaOnly : kPointOnly));
                m_abCodes[c] = true;
            }
        }
    }
    // Grouped shapes of the other mark read without a word where whole columns settle the sign
    // or several items that read by it alone.
    uint64_t nOnly = 0;
    for (size_t c : anCols)
        nOnly += m_Look[c].anOnly[IndexOf(d.proposed)];
    m_bQuietGroups = !d.bAsk && (m_nStep >= 2 || nOnly >= 2);
    finish();
}

bool CColumnSigns::CommaMeasurements(const SColumnLook& l)
{
    return l.nCommaOnce >= 2 && !l.bCommaOther && !l.bCommaQuoted && !l.commaPairs.ShowsColumns();
}

uint8_t CColumnSigns::ShapeMarks(const std::vector<size_t>& anCols) const
{
    uint8_t n = 0;
    for (size_t c : anCols) {
        const SColumnLook& l = m_Look[c];
        n |= (l.abShapes[0] || l.abNegShapes[0] ? kPoint : 0) |
             (l.abShapes[1] || l.abNegShapes[1] ? kComma : 0);
    }
    return n;
}

void CColumnSigns::NoteShapes(EDecimalSign sign)
{
    m_CountsAsDecimals.clear();
    m_abShapesFor.assign(m_Look.size(), false);
    m_abCodeColumns.assign(m_Look.size(), false);
    if (sign != EDecimalSign::POINT && sign != EDecimalSign::COMMA)
        return;
    const size_t own = IndexOf(sign);
    for (size_t c = 0; c < m_Look.size(); ++c) {
        const SColumnLook& l = m_Look[c];
        m_abCodeColumns[c] = !IsText(c) && l.bMarked && !l.abReadable[own] && l.abReadable[1 - own] &&
                             l.anSettles[1 - own] == 0;
        uint8_t nWhole = 0;
        const EDecimalSign v = IsText(c) ? EDecimalSign::UNSETTLED : ShapeVote(c, &nWhole);
        if (v == EDecimalSign::UNSETTLED)
            continue;
        m_abShapesFor[c] = v == sign;
        if (v == sign || nWhole != kWhole)
            continue;
        // Counts beside whole numbers read as decimals: named after the import.
        SDoubt doubt;
        doubt.kind = SDoubt::COUNTS;
        doubt.nCol = c;
        doubt.sItem = LookItem(c, l.abShapes[own] ? (own == 0 ? kPointShape : kCommaShape)
                                                  : (own == 0 ? kNegPointShape : kNegCommaShape));
        ReadNumberItem(doubt.sItem, sign, &doubt.fRead);
        doubt.sign = sign;
        doubt.sEvidence = m_Decision.aSettling[own].sItem;
        doubt.nEvidenceCol = m_Decision.aSettling[own].nCol;
        doubt.sWhole = LookItem(c, kWhole);
        m_CountsAsDecimals.push_back(std::move(doubt));
    }
}

bool CColumnSigns::WantsMore() const
{
    return m_Decision.bAsk || m_nStep >= 3;
}

void CColumnSigns::Take(EDecimalSign sign)
{
    m_Sign = sign;
    NoteShapes(sign);
    Retune();
}

bool CColumnSigns::Unconfirmed(size_t nCol) const
{
    // Grouped integers need no confirmation where several of the writer's items or whole columns
    // settle the sign, or where the column's shapes say they are counts.
    if (m_bQuietGroups || ShapesFor(nCol))
        return false;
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
        const bool bCodesAsked = c < m_abCodes.size() && m_abCodes[c] && sign == m_Decision.proposed;
        if ((seen & other) && !(m_Decision.bAsk && (nLookSettled & other)) && !bCodesAsked) {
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
        } else if ((grouped & GroupedBit(sign, true)) && !(seen & own) && !IsAsked(c) && !m_bQuietGroups &&
                   !ShapesFor(c)) {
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
