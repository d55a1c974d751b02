#pragma once
// The View, Edit and Source commands a plot pane allows: 35 permissions, set from the plot type when
// a layout is made and from the plot look-up entry of a predefined plot, stored with the pane.

#include "platform/Object.h"

#include <array>
#include <cstdint>

namespace plat {
class CArchive;
}

/// Command numbers asked through the pane's IsAllowed.
inline constexpr int32_t CMD_VIEW_GRAPHIC = 1, CMD_VIEW_NUMERIC = 2, CMD_RESERVED_3 = 3, CMD_SCALE_MINMAX = 4,
                         CMD_SCALE_FRAME = 5, CMD_ZOOM_IN = 6, CMD_ZOOM_OUT = 7, CMD_ROTATE = 8,
                         CMD_VIEWPOINT_CHANGE = 9, CMD_VIEWPOINT_RESET = 10, CMD_RESERVED_11 = 11,
                         CMD_SELECT_BARS = 12, CMD_RESERVED_13 = 13, CMD_PROJECTED = 14, CMD_MARK = 15,
                         CMD_MARK_TEST_SAMPLES = 16, CMD_MARK_EVENLY = 17, CMD_MARK_OUTLIERS = 18,
                         CMD_MARK_SIGN_VARS = 19, CMD_DRAW = 20, CMD_SCALE_EXACT_MINMAX = 21,
                         CMD_SCALE_EXACT_FRAME = 22, CMD_SOURCE_CAL = 24, CMD_SOURCE_VAL = 25,
                         CMD_SOURCE_XVAR = 26, CMD_SOURCE_YVAR = 27, CMD_SOURCE_EXPL_VAR = 28,
                         CMD_SOURCE_RES_VAR = 29, CMD_SOURCE_YRES = 30, CMD_SOURCE_STUD_RES = 31,
                         CMD_RESERVED_40 = 40, CMD_SOURCE_XY_TOGETHER = 41;
/// Menu groups of the Source menu.
inline constexpr int32_t MENU_SOURCE_XY = 100, MENU_SOURCE_CALVAL = 101, MENU_SOURCE_VARIANCE = 102,
                         MENU_SOURCE_RESIDUALS = 103;
/// Pseudo numbers of the marking bases (the stored slots behind commands 15/18, 16, 17 and 19).
inline constexpr int32_t CMDBASE_MARK = 1015, CMDBASE_MARK_TEST = 1016, CMDBASE_MARK_EVENLY = 1017,
                         CMDBASE_MARK_SIGN = 1019;

class CAllowedCommands : public plat::CObject {
    DECLARE_SERIAL(CAllowedCommands)

public:
    static constexpr size_t NUM_SLOTS = 35;

    CAllowedCommands() = default;
    CAllowedCommands(const CAllowedCommands& src) : plat::CObject(src), m_anValue(src.m_anValue) {}
    CAllowedCommands& operator=(const CAllowedCommands& src)
    {
        m_anValue = src.m_anValue;
        return *this;
    }

    /// The 35 values as int32 in stored order.
    void Serialize(plat::CArchive& ar) override;
    void Clear() { m_anValue.fill(0); }

    /// The stored slot of a command, base or group number; -1 for a number without one.
    static int32_t SlotOf(int32_t nCmd);
    /// The raw permission (0 for a number without a slot).
    int32_t Get(int32_t nCmd) const;
    void Set(int32_t nCmd, int32_t nValue);
    bool Has(int32_t nCmd) const { return Get(nCmd) != 0; }

    /// The plot-type permissions for plot type T and plot layout L; the source permissions and
    /// the four menu groups keep their values.
    void SetForPlotType(int32_t nPlotType, int32_t nPlotLayout);
    /// Group 101, calibration, validation and command 40.
    void SetSourceCalVal(int32_t nGroup, int32_t nCal, int32_t nVal, int32_t n40);

    std::array<int32_t, NUM_SLOTS> m_anValue{};
};
