#pragma once
// The decimal sign of a delimited text. A text is written by one writer in one locale, so it has
// one decimal sign, and every number of it reads by that one (ReadNumberItem under POINT or COMMA:
// the other mark only groups). A look at the start of the text gathers per column what its items
// tell: the signs they settle («0,25» the comma, «2.5» the point), whether as measurements do (a
// sign, a whole part of 0, an exponent, three digits or more on either side of the mark, groups:
// «-3,125», «0.5», «1.234.567») or as codes, times and versions also look («1.2», «10.30», «2.10»),
// the shapes that read otherwise by each sign («1.234», «3,414») and whether whole numbers stand
// beside them (counts with a mark between thousands), marks that only group («7 364», «1'234»),
// and whether the column holds texts, whose items settle nothing (an item quoted where nothing in
// it needs quoting is a writer's text).
//
// Decide takes the sign the evidence favours: the sign that measurements settle over one that only
// code-like items do; where both or neither do, the one with more settling items, more distinct
// places, more columns, and it asks. Where nothing settles the sign, the shapes and the writer's
// conventions decide the default: counts beside whole numbers, three decimals only by a point, the
// desktop's decimal sign, a semicolon between the items (the mark of decimal-comma writers), else
// the point; it asks unless the text's own evidence and the conventions agree. The other mark of
// a settled sign only groups, without a question where several items settle the sign. While the
// text is read, what contradicts the sign and grouped integers that nothing confirms are noted for
// the box after the import (Doubts).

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
    /// What the writer's and the reader's conventions say where the items leave the sign open.
    struct SConventions {
        bool bSemicolon = false;                        ///< the items are separated by semicolons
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
    /// Ends the look: the decision (Decision()) and the sign the reading starts with. May be
    /// called again after more of the look.
    void Decide();
    /// Whether more of the text could tell what the look leaves open: nothing settles the sign
    /// though items read otherwise by each, or the sign is to be asked.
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
    /// What the default of the question follows.
    enum class EReason : uint8_t {
        EVIDENCE,  ///< the items that settle the sign
        COUNTS,    ///< whole numbers beside grouped shapes: counts with a mark between thousands
        THIRDS,    ///< three decimals only, with a point, as a writer of «%.3f» writes them
        DESKTOP,   ///< the desktop's decimal sign
        SEMICOLON, ///< the semicolons between the items
        NONE,      ///< nothing: the point
    };
    /// What the look found and decided.
    struct SDecision {
        /// The signs the items of the number columns settle.
        EDecimalSign settled = EDecimalSign::UNSETTLED;
        /// The first item (by column, a measurement's before a code's) that settles the point ([0])
        /// and the comma ([1]).
        SItem aSettling[2];
        /// The columns of texts (more texts than numbers), whose items settle nothing.
        std::vector<size_t> anTextColumns;
        /// The columns whose reading the sign decides, in their order, when it is to be asked.
        std::vector<SAmbiguity> doubtful;
        /// The sign the look decides, the question's default: UNSETTLED where the look shows
        /// no mark at all.
        EDecimalSign proposed = EDecimalSign::UNSETTLED;
        EReason reason = EReason::NONE;
        /// A column of counts the default follows (COUNTS): one of its grouped shapes and one of
        /// its whole numbers.
        SItem counts;
        std::string sCountsWhole;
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

    /// A column named after the reading.
    struct SDoubt {
        enum EKind {
            CONTRARY, ///< an item settles the other sign than the text was read by: no number
            GROUPED,  ///< read as grouped integers that nothing in the column confirms
            EARLY,    ///< read before a later item settled the other sign
            COUNTS,   ///< grouped shapes beside whole numbers read as decimals
        };
        EKind kind = CONTRARY;
        size_t nCol = 0;
        std::string sItem;                           ///< the first such item
        float fRead = 0;                             ///< what it was read as (GROUPED, EARLY, COUNTS)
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
    /// Whether column nCol's grouped integers under the point wait for a point of their column.
    bool Unconfirmed(size_t nCol) const;
    void Settled(size_t nCol, EDecimalSign sign, std::string_view item);
    void Grouped(size_t nCol, EDecimalSign readBy, std::string_view item, float fValue);
    /// WatchesPoints anew over every column.
    void Retune();
    /// The default and the question where nothing settles the sign (the shape columns given).
    void DecideUnsettled(const std::vector<size_t>& anShapeColumns);
    /// The sign the evidence's votes (anVotes[0] the point's, [1] the comma's) favour once the
    /// conventions add theirs (the semicolons one for the comma, the desktop one for its sign),
    /// the desktop's sign on a tie, else the comma of semicolons, else the point.
    EDecimalSign Vote(unsigned* anVotes) const;
    /// The convention a default of `sign` follows where the text's evidence does not give it: the
    /// desktop's sign, the semicolons' comma, else none.
    EReason ConventionOf(EDecimalSign sign) const;

    /// What the look found in a column (small: a text may have millions of columns). Counts stop
    /// at their type's largest value.
    struct SColumnLook {
        int32_t nTextsOverNumbers = 0; // texts less numbers, held within the int32 range
        uint16_t nQuotedPlain = 0;     // numbers quoted where nothing needs quotes
        uint16_t anSettles[2] = {};    // items that settle the point [0] and the comma [1]
        uint16_t anStrong[2] = {};     // of them as measurements do
        uint16_t anPlaces[2] = {};     // bits 1 << digits after their decimal sign (15 and more: bit 15)
        uint16_t anShapes[2] = {};     // «1.234» [0] and «1,234» [1] shapes
        uint16_t nWhole = 0;           // whole numbers
        bool bText = false;            // a text seen
        bool bBlankGroups = false;     // groups separated by a mark that only groups
    };
    /// The first item of a column of a kind (kSettlesPoint ...).
    enum : uint8_t {
        kSettlesPoint = 0,
        kSettlesComma = 1,
        kPointShape = 2,
        kCommaShape = 3,
        kStrongPoint = 4,
        kStrongComma = 5,
        kWhole = 6,
    };
    const std::string& LookItem(size_t nCol, uint8_t nKind) const;
    void NoteLookItem(size_t nCol, uint8_t nKind, std::string_view item);
    /// A column of counts: grouped shapes of the mark (kPoint, kComma) beside whole numbers, and
    /// no item of it settles a sign.
    bool IsCounts(size_t nCol, uint8_t mark) const;
    struct SExample {
        std::string sItem;
        float fValue = 0;
        size_t nCol = 0;
    };

    SConventions m_Conventions;
    std::vector<SColumnLook> m_Look;
    std::map<std::pair<size_t, uint8_t>, std::string> m_LookItems;
    bool m_bUnquotedNumber = false; // a number was not quoted: quoted numbers are its writer's texts
    SDecision m_Decision;
    std::vector<bool> m_abText;
    std::vector<bool> m_abAsked;
    /// Grouped shapes of the other mark read as grouped integers without a word: several items
    /// settle the sign.
    bool m_bQuietGroups = false;
    /// Columns of counts read as decimals by the settled sign (kind COUNTS), with their items.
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
