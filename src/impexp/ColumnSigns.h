#pragma once
// The decimal sign of each column of a delimited text. A look at the start of the text decides it
// from the items whose shape settles it (ReadNumberItem: «0,25» the comma, «2.5» the point): a
// column reads by the sign its own items settle, else by the one the whole look settles when all
// its items agree. A grouped integer's shape («1.234», «12,345») then reads by that sign. While the
// text is read, the items that settle a sign are noted again, so that grouped shapes read by a
// sign that other items contradict (a text of both signs, or evidence past the look) are named,
// never silently taken.

#include "impexp/TextCells.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class CColumnSigns {
public:
    /// An item of column nCol (from 0) of the look.
    void Look(size_t nCol, std::string_view item);
    /// Ends the look: the sign each column reads by.
    void Decide();
    /// The sign column nCol reads by (after Decide).
    EDecimalSign For(size_t nCol) const { return nCol < m_aRead.size() ? m_aRead[nCol] : m_File; }

    /// An item of column nCol read as a number or text, with what its shape told.
    void Read(size_t nCol, const SNumberForm& form, std::string_view item, float fValue)
    {
        if (form.settles != EDecimalSign::UNSETTLED)
            Settled(nCol, form.settles, item);
        if (form.bGrouped)
            Grouped(nCol, form.readBy, item, fValue);
    }
    /// Whether a number with a decimal point can tell something new: some column reads by
    /// another sign than the point (where it would contradict that sign).
    bool WatchesPoints() const { return m_bWatchPoints; }
    /// Whether column nCol has had a number with a decimal point.
    bool PointSeen(size_t nCol) const { return nCol < m_anSeen.size() && (m_anSeen[nCol] & kPoint); }
    /// A number with a point, read as a decimal (the reading of the tokenizer's short numbers).
    void ReadPoint(size_t nCol, bool bGrouped, std::string_view item, float fValue)
    {
        if (bGrouped)
            Grouped(nCol, EDecimalSign::POINT, item, fValue);
        else if (nCol >= m_anSeen.size() || !(m_anSeen[nCol] & kPoint))
            Settled(nCol, EDecimalSign::POINT, item);
    }

    /// A column whose grouped shapes were read by a sign that other items of the text contradict.
    struct SDoubt {
        size_t nCol = 0;
        std::string sItem;                               ///< the first such item
        float fRead = 0;                                 ///< what it was read as
        std::string sContrary;                           ///< an item with the other decimal sign
        size_t nContraryCol = 0;                         ///< its column
        EDecimalSign contrary = EDecimalSign::UNSETTLED; ///< that sign
    };
    /// After the reading: the doubtful columns in their order.
    std::vector<SDoubt> Doubts() const;

private:
    static constexpr uint8_t kPoint = 1, kComma = 2;
    void Settled(size_t nCol, EDecimalSign sign, std::string_view item);
    void Grouped(size_t nCol, EDecimalSign readBy, std::string_view item, float fValue);
    struct SExample {
        std::string sItem;
        float fValue = 0;
        size_t nCol = 0;
    };
    static uint8_t Bit(EDecimalSign s) { return static_cast<uint8_t>(s); }

    std::vector<uint8_t> m_anLook;                 // per column: the signs its look items settle
    std::vector<EDecimalSign> m_aRead;             // per column: the sign it reads by
    EDecimalSign m_File = EDecimalSign::UNSETTLED; // for columns past the look's
    std::vector<uint8_t> m_anSeen;                 // per column: the signs settled while reading
    std::vector<uint8_t> m_anAssumed;              // per column: the signs grouped shapes were read by
    uint8_t m_nSeenAll = 0;
    bool m_bWatchPoints = true;
    // The first item settling each sign: per column and sign, and in the whole text.
    std::map<std::pair<size_t, uint8_t>, SExample> m_Evidence;
    SExample m_aFirst[2];
    // The first grouped shape per column and the sign it was read by.
    std::map<std::pair<size_t, uint8_t>, SExample> m_Grouped;
};
