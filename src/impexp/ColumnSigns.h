#pragma once
// The decimal sign of a delimited text. A text is written by one writer in one locale, so it has
// one decimal sign, and every number of it reads by that one (ReadNumberItem under POINT or COMMA:
// the other mark only groups). A look at the start of the text gathers per column what its items
// tell: the signs they settle («0,25» the comma, «2.5» the point), the shapes that read otherwise
// by each sign («1.234», «3,414»), and whether the column holds texts, whose items settle nothing.
// Decide takes the sign the number columns settle; where that leaves a reading open (nothing
// settles the sign and a «3,414» would read otherwise by each, both signs are settled, or a
// column's shapes read as grouped integers only because of other columns) the sign is to be
// asked, and Take is given the answer. Where the look shows nothing at all, the first item read
// that settles a sign decides it. While the text is read, what contradicts the sign and grouped
// integers that nothing in their column confirms are noted for the box after the import (Doubts).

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
    // --- the look ---
    /// An item of column nCol (from 0) of the look that is not the missing-value text.
    void Look(size_t nCol, std::string_view item);
    /// Ends the look: the decision (Decision()) and the sign the reading starts with.
    void Decide();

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
    /// What the look found and decided.
    struct SDecision {
        /// The signs the items of the number columns settle.
        EDecimalSign settled = EDecimalSign::UNSETTLED;
        /// The first item (by column) that settles the point ([0]) and the comma ([1]).
        SItem aSettling[2];
        /// The columns of texts (more texts than numbers), whose items settle nothing.
        std::vector<size_t> anTextColumns;
        /// The columns whose reading the sign decides, in their order, when it is to be asked.
        std::vector<SAmbiguity> doubtful;
        /// The sign the look decides, the question's default: UNSETTLED where the look shows
        /// no mark at all.
        EDecimalSign proposed = EDecimalSign::UNSETTLED;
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
        };
        EKind kind = CONTRARY;
        size_t nCol = 0;
        std::string sItem;                           ///< the first such item
        float fRead = 0;                             ///< what it was read as (GROUPED, EARLY)
        EDecimalSign sign = EDecimalSign::UNSETTLED; ///< the sign the text was read by
        /// An item that settles the sign the text was read by (GROUPED; empty where none did)
        /// or the other sign (EARLY), with its column.
        std::string sEvidence;
        size_t nEvidenceCol = 0;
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

    /// What the look found in a column (small: a text may have millions of columns).
    struct SColumnLook {
        int32_t nTextsOverNumbers = 0; // texts less numbers, held within the int32 range
        uint8_t nSettles = 0;          // the signs its items settle
        uint8_t nShapes = 0;           // kPoint: a «1.234» seen, kComma: a «3,414»
        bool bText = false;            // a text seen
    };
    /// The first item of a column that settles a sign or has a shape (kinds: kSettlesPoint ...).
    enum : uint8_t { kSettlesPoint = 0, kSettlesComma = 1, kPointShape = 2, kCommaShape = 3 };
    const std::string& LookItem(size_t nCol, uint8_t nKind) const;
    struct SExample {
        std::string sItem;
        float fValue = 0;
        size_t nCol = 0;
    };

    std::vector<SColumnLook> m_Look;
    std::map<std::pair<size_t, uint8_t>, std::string> m_LookItems;
    SDecision m_Decision;
    std::vector<bool> m_abText;
    std::vector<bool> m_abAsked;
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
