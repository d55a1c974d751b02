#pragma once
// The decimal sign of a delimited text. A text is written by one writer in one locale, so it has
// one decimal sign, and every number of it reads by that one (ReadNumberItem under POINT or COMMA:
// the other mark only groups). A look at the start of the text gathers per column what its items
// tell under each reading, and Decide weighs the writer's evidence, the strongest first:
//  1. items that read only one way as measurements are written: a whole part of 0 («0,5»), an
//     exponent, marks between groups («1.234.567»), both marks («1.234,5»), a blank, no-break
//     space or apostrophe that groups (the one other mark of the text is then its decimal sign),
//     a minus sign before an item that reads one way only («-12,75») or in a column without whole
//     numbers («-7,750» among three-place values);
//  2. whole columns: a reading that makes an item of a number column no number where the other
//     reads it («12,5» under the point) loses, as does one under which no column of numbers is
//     left, or one that makes texts of a column of more than three places («75.1999»), or of
//     three digits or more before three places («10061.992»), or before one or two places
//     («672.8») where the other reading loses nothing (sample numbers «101.1», «102.10» share
//     that shape); a column wholly texts under a reading (codes, times, versions: «1.2», «10.30»)
//     loses nothing, but codes are written with the point: the point loses where it makes texts
//     of a column whose every marked item, two or more, has one comma that only the comma reads
//     («7,54», «3,70»), unless one ends in 0 while their places differ in length (pairs «10,20»
//     beside «1,2», as no decimal writer writes them);
//  3. the writer's delimiter: semicolons between the items are the mark of decimal-comma writers,
//     unquoted commas that of decimal-point writers (unless an item quoted with a decimal comma
//     that the point does not read, «"39,5"», shows otherwise: a quoted «"1,234"» shows nothing);
//  4. the columns' shapes: «1.234» beside whole numbers below 1000 are counts with a mark between
//     thousands, beside a whole number of four digits or more written without one (or alone) they
//     are three decimals;
//  5. the desktop's decimal sign, then the point.
// The text is read without a question where 1 or 2 settle the sign (unless every column of 4
// stands against 1 and 3 does not side with 1), or where 3 decides and nothing in 4 stands
// against it; else it is asked, the strongest step that speaks the default (where 3 and 4
// disagree, the desktop's sign where it sides with one of them). The desktop never makes a reading
// quiet. While the text is read, what contradicts the sign and grouped integers that nothing
// confirms are noted for the box after the import (Doubts), as are columns that the sign reads
// otherwise than their shapes say.

#include "impexp/TextCells.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

class CColumnSigns {
public:
    /// The delimiter between the items, as the writer chose it.
    enum class EDelimiter : uint8_t {
        OTHER,     ///< a tab, blanks, none, or one that tells nothing of the writer
        SEMICOLON, ///< semicolons separate the items
        COMMA,     ///< commas separate the items
    };
    /// What the writer's and the reader's conventions say where the items leave the sign open.
    struct SConventions {
        EDelimiter delimiter = EDelimiter::OTHER;
        EDecimalSign desktop = EDecimalSign::UNSETTLED; ///< the desktop's decimal sign
    };
    void SetConventions(const SConventions& c) { m_Conventions = c; }

    // --- the look ---
    /// How an item of the look was quoted.
    enum class EQuoted : uint8_t {
        NO,     ///< not quoted
        NEEDED, ///< quoted, and it holds what needs quotes (a delimiter, a comma, a quote)
        PLAIN,  ///< quoted though nothing in it needs quoting: its writer's text
    };
    /// An item of column nCol (from 0) of the look that is not the missing-value text.
    void Look(size_t nCol, std::string_view item, EQuoted quoted = EQuoted::NO);
    /// A line of the look held more than one item: the delimiter stands between items.
    void LookSeparated() { m_bSeparated = true; }
    /// Ends the look: the decision (Decision()) and the sign the reading starts with. May be
    /// called again after more of the look.
    void Decide();
    /// Whether more of the text could tell what the look leaves open: the sign is to be asked, or
    /// only the delimiter, the shapes or the conventions decided it.
    bool WantsMore() const;

    /// An item of the text with its column.
    struct SItem {
        size_t nCol = 0;
        std::string sItem;
    };
    /// A column whose numbers read otherwise by each sign: an item of it and what each gives.
    struct SAmbiguity {
        size_t nCol = 0;
        std::string sItem;
        float fPoint = 0; ///< read with a decimal point
        float fComma = 0; ///< read with a decimal comma
    };
    /// What the default of the question follows: the step of the evidence that gave it.
    enum class EReason : uint8_t {
        EVIDENCE,  ///< items that read only one way as measurements are written
        COLUMNS,   ///< the other sign makes an item of a number column no number (aNoNumber)
        SEMICOLON, ///< the semicolons between the items
        COMMAS,    ///< unquoted commas between the items
        QUOTED,    ///< a number quoted with a decimal comma in a comma file (quoted)
        COUNTS,    ///< whole numbers below 1000 beside grouped shapes: counts (shapes, sWhole)
        THIRDS,    ///< three decimals alone, as a writer of «%.3f» writes them (shapes)
        UNGROUPED, ///< a whole number of four digits or more without a mark beside them (shapes, sWhole)
        DESKTOP,   ///< the desktop's decimal sign
        NONE,      ///< nothing: the point
    };
    /// What the look found and decided.
    struct SDecision {
        /// The signs that items read only one way as measurements are written settle (step 1).
        EDecimalSign settled = EDecimalSign::UNSETTLED;
        /// The first such item that settles the point ([0]) and the comma ([1]).
        SItem aSettling[2];
        /// An item of a number column that the point ([0]) or the comma ([1]) makes no number
        /// where the other reads it, or of a column that it would make texts of all numbers.
        SItem aNoNumber[2];
        /// A number quoted with a decimal comma in a comma file.
        SItem quoted;
        /// The columns of texts (more texts than numbers), whose items settle nothing.
        std::vector<size_t> anTextColumns;
        /// The columns whose reading the sign decides, in their order, when it is to be asked.
        std::vector<SAmbiguity> doubtful;
        /// Columns whose numbers, code-like («1.10», «10.30»), the proposed sign reads as texts,
        /// with an item each, when it is to be asked.
        std::vector<SItem> codes;
        /// The sign the look decides, the question's default: UNSETTLED where the look shows
        /// no mark at all.
        EDecimalSign proposed = EDecimalSign::UNSETTLED;
        EReason reason = EReason::NONE;
        /// The column of shapes the default follows (COUNTS, THIRDS, UNGROUPED, and DESKTOP where
        /// the desktop sides with them): one of its shapes and one of its whole numbers.
        SItem shapes;
        std::string sWhole;
        /// Whether the sign is to be asked.
        bool bAsk = false;
    };
    const SDecision& Decision() const { return m_Decision; }
    /// The answer to the question: every number reads by `sign` (POINT or COMMA).
    void Take(EDecimalSign sign);

    // --- the reading ---
    /// The sign every number reads by: UNSETTLED while nothing has settled it (numbers with a
    /// grouped integer's shape then read by the point).
    EDecimalSign Sign() const { return m_Sign; }
    /// An item of column nCol read as a number or text, with what its shape told.
    void Read(size_t nCol, const SNumberForm& form, std::string_view item, float fValue);
    /// A number with a decimal point read by the point (the tokenizer's short numbers).
    void ReadPoint(size_t nCol, bool bGrouped, std::string_view item, float fValue);
    /// Whether a number with a decimal point read by the point can tell something new: the sign is
    /// not the point, or a column's grouped integers wait for a point of their own column.
    bool WatchesPoints() const { return m_bWatchPoints; }
    /// Whether the sign reads the numbers of column nCol as codes: texts that the other sign reads
    /// as numbers, nothing of the column settling the other.
    bool ReadsAsCodes(size_t nCol) const { return nCol < m_abCodeColumns.size() && m_abCodeColumns[nCol]; }

    /// A column named after the reading.
    struct SDoubt {
        enum EKind {
            CONTRARY, ///< an item settles the other sign than the text was read by: no number
            GROUPED,  ///< read as grouped integers that nothing in the column confirms
            EARLY,    ///< read before a later item settled the other sign
            COUNTS,   ///< grouped shapes beside whole numbers read as decimals
            CODES,    ///< codes, more than a category variable takes, read by the other sign
        };
        EKind kind = CONTRARY;
        size_t nCol = 0;
        std::string sItem;                           ///< the first such item
        float fRead = 0;                             ///< what it was read as (GROUPED, EARLY, COUNTS, CODES)
        EDecimalSign sign = EDecimalSign::UNSETTLED; ///< the sign the text was read by
        /// An item that settles the sign the text was read by (GROUPED, CONTRARY, COUNTS; empty
        /// where none did) or the other sign (EARLY), with its column; a whole number of the column
        /// (COUNTS).
        std::string sEvidence;
        size_t nEvidenceCol = 0;
        std::string sWhole;
    };
    /// After the reading: the doubtful columns in their order, one doubt each.
    std::vector<SDoubt> Doubts() const;

private:
    static constexpr uint8_t kPoint = 1, kComma = 2;
    static uint8_t Bit(EDecimalSign s) { return static_cast<uint8_t>(s); }
    bool IsText(size_t nCol) const { return nCol < m_abText.size() && m_abText[nCol]; }
    bool IsAsked(size_t nCol) const { return nCol < m_abAsked.size() && m_abAsked[nCol]; }
    /// Whether the look's shapes of a column say the sign the text is read by reads them as they are
    /// (counts beside whole numbers read as grouped integers, three decimals as decimals).
    bool ShapesFor(size_t nCol) const { return nCol < m_abShapesFor.size() && m_abShapesFor[nCol]; }
    /// Whether column nCol's grouped integers under the point wait for a point of their column.
    bool Unconfirmed(size_t nCol) const;
    void Settled(size_t nCol, EDecimalSign sign, std::string_view item);
    void Grouped(size_t nCol, EDecimalSign readBy, std::string_view item, float fValue);
    /// WatchesPoints anew over every column.
    void Retune();
    /// Which columns' shapes `sign` reads as they say, the columns of counts it reads as decimals
    /// (named after the import where nothing asked), and the columns it reads as codes.
    void NoteShapes(EDecimalSign sign);

    /// What the look found in a column (small: a text may have millions of columns). Counts stop
    /// at their type's largest value. Index [0] is the point's, [1] the comma's.
    struct SColumnLook {
        int32_t nTextsOverNumbers = 0; // texts less numbers, held within the int32 range
        uint16_t nQuotedPlain = 0;     // numbers quoted where nothing needs quotes
        uint16_t anSettles[2] = {};    // items that read only one way as measurements are written
        uint16_t anOnly[2] = {};       // numbers with a mark read only by the point, only by the comma
        uint16_t nCommaOnce = 0;       // of those only the comma reads, the ones of one comma, no point
        CCommaPairDigits commaPairs;   // of them the pairs of whole numbers around the comma
        bool bText = false;            // a text seen
        bool bMarked = false;          // a number with a point or a comma
        bool bUnshaped = false;        // of them one that has no «1.234» or «1,234» shape
        bool abReadable[2] = {};       // of them one that the point, the comma reads as a number
        bool abLong[2] = {};           // one read only so with 4 places, or 3 digits before 3 places
        bool abWide[2] = {};           // one read only so with 3 digits or more before 1 or 2 places
        bool abShapes[2] = {};         // «1.234», «1,234» shapes without a minus sign
        bool abNegShapes[2] = {};      // and with one
        bool bQuotedComma = false;     // a number quoted that only the comma reads
        bool bCommaOther = false;      // a number only the comma reads, not of one comma alone
        bool bCommaQuoted = false;     // one of nCommaOnce's quoted in a text of comma delimiters
        bool bWhole = false;           // a whole number
        bool bWholeBig = false;        // one of four digits or more
    };
    /// The first item of a column of a kind (kSettlesPoint ...).
    enum : uint8_t {
        kSettlesPoint = 0,
        kSettlesComma = 1,
        kPointShape = 2,
        kCommaShape = 3,
        kPointOnly = 4,
        kCommaOnly = 5,
        kWhole = 6,
        kWholeBig = 7,
        kNegPointShape = 8,
        kNegCommaShape = 9,
        kQuotedComma = 10,
        kPointLong = 11,
        kCommaLong = 12,
        kPointWide = 13,
        kCommaWide = 14,
    };
    const std::string& LookItem(size_t nCol, uint8_t nKind) const;
    void NoteLookItem(size_t nCol, uint8_t nKind, std::string_view item);
    /// The vote of a column's shapes (step 4): the sign its «1.234» or «1,234» shapes read by, or
    /// UNSETTLED where they say nothing; *pWhole the kind of item behind it (kWhole, kWholeBig, or
    /// 0 for three places alone).
    EDecimalSign ShapeVote(size_t nCol, uint8_t* pWhole = nullptr) const;
    /// Whether a column's marked items, none of which the point reads, are measurements of the
    /// comma: two or more, each of one comma, not pairs of whole numbers whose digits show two
    /// columns (CCommaPairDigits), none quoted in a text of comma delimiters, whose writer quotes
    /// an item for its comma whatever that comma means (step 2).
    static bool CommaMeasurements(const SColumnLook& l);
    /// The marks of the shapes of the columns (kPoint, kComma).
    uint8_t ShapeMarks(const std::vector<size_t>& anCols) const;
    struct SExample {
        std::string sItem;
        float fValue = 0;
        size_t nCol = 0;
    };

    SConventions m_Conventions;
    std::vector<SColumnLook> m_Look;
    std::map<std::pair<size_t, uint8_t>, std::string> m_LookItems;
    bool m_bUnquotedNumber = false; // a number was not quoted: quoted numbers are its writer's texts
    bool m_bSeparated = false;      // a line held more than one item
    uint8_t m_nBlankMarks = 0;      // the marks of items whose groups a blank separates
    uint8_t m_nSingleMarks = 0;     // the marks that other items hold once
    bool m_bBlankGroups = false;    // an item's groups a blank separates
    std::string m_sBlankGroups;     // the first such item
    size_t m_nBlankGroupsCol = 0;
    SDecision m_Decision;
    /// The step that decided: 1 or 2 where the writer's items settle it.
    int m_nStep = 0;
    std::vector<bool> m_abText;
    std::vector<bool> m_abAsked;
    std::vector<bool> m_abCodes;       // columns the question names as codes the proposed sign reads as texts
    std::vector<bool> m_abShapesFor;   // per column: ShapesFor
    std::vector<bool> m_abCodeColumns; // per column: ReadsAsCodes
    /// Grouped shapes of the other mark read as grouped integers without a word: the writer's
    /// items settle the sign.
    bool m_bQuietGroups = false;
    /// Columns of counts read as decimals by the sign (kind COUNTS), with their items.
    std::vector<SDoubt> m_CountsAsDecimals;
    EDecimalSign m_Sign = EDecimalSign::UNSETTLED;
    bool m_bWatchPoints = true;
    size_t m_nUnconfirmed = 0;     // columns for which Unconfirmed holds (kept while the sign is the point)
    std::vector<uint8_t> m_anSeen; // per column: the signs its items settled while reading
    std::vector<uint8_t> m_anGrouped; // per column: how grouped shapes were read (GroupedBit)
    uint8_t m_nSeenAll = 0;
    // The first item settling each sign: per column and sign, and in the whole text.
    std::map<std::pair<size_t, uint8_t>, SExample> m_Evidence;
    SExample m_aFirst[2];
    // The first grouped shape per column, sign it was read by and whether as a grouped integer.
    std::map<std::tuple<size_t, uint8_t, bool>, SExample> m_Grouped;
};

/// What an import found, asked and did about the decimal sign (the handler keeps the last one for
/// the tests; the boxes are made from it).
struct SDecimalSignRecord {
    CColumnSigns::SDecision decision;
    bool bAsked = false;                           ///< the question was shown
    EDecimalSign answer = EDecimalSign::UNSETTLED; ///< its answer (UNSETTLED: Cancel, or not asked)
    /// The sign the numbers were read by (UNSETTLED: nothing settled it, and grouped shapes were
    /// read by the point).
    EDecimalSign sign = EDecimalSign::UNSETTLED;
    std::vector<CColumnSigns::SDoubt> doubts; ///< named after the import
};
