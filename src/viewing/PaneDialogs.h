#pragma once
// The models of the viewer's small dialogs without their windows: the axis range dialogs (two or
// three groups of From and To, floats with two decimals or whole numbers, checked in order on
// OK), the viewpoint dialog (two angles held within their ranges) and the histogram's bars.

#include "viewing/ScalingRules.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

/// One group of an axis range dialog.
struct SRangeGroup {
    std::string sTitle;
    float fFrom = 0.0f, fTo = 0.0f;
    float fLowest = -2e38f, fHighest = 2e38f;
    bool bInteger = false;
};

/// What OK of a range dialog found: closed, or the message shown and the edit given the focus.
struct SRangeCheck {
    bool bOk = false;
    std::string sMessage;
    int32_t nGroup = -1; ///< the group of the edit with the focus
    bool bTo = false;    ///< the To edit (else From)
};

class CAxisRangeModel {
public:
    /// The dialog of a kind with the caller's values (x, y, z from and to; the titled dialog and
    /// the column/row dialog take their limits and titles from `limits` and `titles`).
    static CAxisRangeModel Make(ERangeDialog eKind, const std::array<float, 6>& values, int32_t nMode,
                                const std::array<float, 4>& limits = {},
                                const std::array<std::string, 2>& titles = {});

    ERangeDialog Kind() const { return m_eKind; }
    const std::string& Caption() const { return m_sCaption; }
    int32_t HelpId() const { return m_nHelpId; }
    const std::vector<SRangeGroup>& Groups() const { return m_Groups; }
    /// The text an edit shows: floats with two decimals, whole numbers as the nearest integer.
    std::string EditText(size_t nGroup, bool bTo) const;
    /// OK with the edits' texts (From, To per group in order): each edit's own check first, then
    /// each group's order. On success the groups hold the values.
    SRangeCheck Check(const std::vector<std::string>& texts);
    /// The values after OK: x, y, z from and to.
    std::array<float, 6> Values() const;

private:
    ERangeDialog m_eKind = ERangeDialog::None;
    std::string m_sCaption;
    int32_t m_nHelpId = 0;
    std::vector<SRangeGroup> m_Groups;
};

/// The Change Viewpoint dialog.
class CViewpointModel {
public:
    CViewpointModel(int32_t nRight, int32_t nUp, int32_t nMinUp, int32_t nMaxUp)
        : m_nRight(nRight), m_nUp(nUp), m_nMinUp(nMinUp), m_nMaxUp(nMaxUp)
    {}
    std::array<int32_t, 2> UpRange() const { return {m_nMinUp, m_nMaxUp}; }
    static std::array<int32_t, 2> RightRange() { return {-180, 180}; }
    /// OK with the two texts; false (the dialog stays) when one is no whole number.
    bool Ok(const std::string& sUp, const std::string& sRight);
    int32_t Up() const { return m_nUp; }
    int32_t Right() const { return m_nRight; }

private:
    int32_t m_nRight, m_nUp, m_nMinUp, m_nMaxUp;
};

/// "Histogram - Select Bars".
class CSelectBarsModel {
public:
    CSelectBarsModel(uint32_t nBars, int32_t nLimit) : m_nBars(nBars), m_nLimit(nLimit) {}
    std::string RangeText() const;
    /// The spin control's range: 1 to the limit, at most 32767.
    std::array<int32_t, 2> SpinRange() const;
    /// OK with the typed text; false (the dialog stays) for a text that is no number.
    bool Ok(const std::string& sText);
    uint32_t Bars() const { return m_nBars; }

private:
    uint32_t m_nBars;
    int32_t m_nLimit;
};

/// "Illegal Range:  " with the From and To texts.
std::string IllegalRangeText(const std::string& sFrom, const std::string& sTo);
