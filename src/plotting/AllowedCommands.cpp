/*
 * Keeps one integer permission for each of 35 slots and sets them by plot type. Get and Set both
 * go through SlotOf, so commands that share a slot share their permission. SetForPlotType writes
 * defaults and then the exceptions of a type, while source permissions come in through Set or
 * SetSourceCalVal. Serialize moves the slots without their command numbers, which makes the slot
 * order part of the stored format.
 */
#include "plotting/AllowedCommands.h"

#include "platform/Archive.h"
#include "store/SubOpt.h"

#include <initializer_list>

IMPLEMENT_SERIAL(CAllowedCommands, plat::CObject, 0)

namespace {

// Stored order of the slots; the marking base serves commands 15 and 18.
constexpr std::array<int32_t, CAllowedCommands::NUM_SLOTS> kSlotCommand{
    CMD_VIEW_GRAPHIC,       CMD_VIEW_NUMERIC,
    CMD_RESERVED_3,         CMD_SCALE_MINMAX,
    CMD_SCALE_FRAME,        CMD_SCALE_EXACT_MINMAX,
    CMD_SCALE_EXACT_FRAME,  CMD_ZOOM_IN,
    CMD_ZOOM_OUT,           CMD_ROTATE,
    CMD_VIEWPOINT_CHANGE,   CMD_VIEWPOINT_RESET,
    CMD_RESERVED_11,        CMD_SELECT_BARS,
    CMD_RESERVED_13,        CMDBASE_MARK,
    CMDBASE_MARK_TEST,      CMDBASE_MARK_EVENLY,
    CMDBASE_MARK_SIGN,      CMD_DRAW,
    CMD_PROJECTED,          CMD_SOURCE_CAL,
    CMD_SOURCE_VAL,         CMD_RESERVED_40,
    CMD_SOURCE_XVAR,        CMD_SOURCE_YVAR,
    CMD_SOURCE_XY_TOGETHER, CMD_SOURCE_EXPL_VAR,
    CMD_SOURCE_RES_VAR,     CMD_SOURCE_YRES,
    CMD_SOURCE_STUD_RES,    MENU_SOURCE_XY,
    MENU_SOURCE_CALVAL,     MENU_SOURCE_VARIANCE,
    MENU_SOURCE_RESIDUALS};

} // namespace

// Marking commands are first mapped to their base number, and the index found in the table is the
// slot. Commands 15 and 18 both become 1015 and end at slot 15; 21 is looked up as it is and found
// at slot 5; 23 is not in the table and gives -1.
int32_t CAllowedCommands::SlotOf(int32_t nCmd)
{
    switch (nCmd) {
    case CMD_MARK:
    case CMD_MARK_OUTLIERS:
        nCmd = CMDBASE_MARK;
        break;
    case CMD_MARK_TEST_SAMPLES:
        nCmd = CMDBASE_MARK_TEST;
        break;
    case CMD_MARK_EVENLY:
        nCmd = CMDBASE_MARK_EVENLY;
        break;
    case CMD_MARK_SIGN_VARS:
        nCmd = CMDBASE_MARK_SIGN;
        break;
    default:
        break;
    }
    for (size_t i = 0; i < kSlotCommand.size(); ++i)
        if (kSlotCommand[i] == nCmd)
            return static_cast<int32_t>(i);
    return -1;
}

// Since an unknown number gives 0, Has answers false for it without a check of its own.
int32_t CAllowedCommands::Get(int32_t nCmd) const
{
    const int32_t k = SlotOf(nCmd);
    return k < 0 ? 0 : m_anValue[static_cast<size_t>(k)];
}

// A number without a slot is ignored silently and the permissions stay as they are.
void CAllowedCommands::Set(int32_t nCmd, int32_t nValue)
{
    const int32_t k = SlotOf(nCmd);
    if (k >= 0)
        m_anValue[static_cast<size_t>(k)] = nValue;
}

void CAllowedCommands::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        for (int32_t v : m_anValue)
            ar << v;
        return;
    }
    // 35 slots of 4 bytes make 140 bytes, checked before the first value is read.
    ar.CheckAvailable(NUM_SLOTS * 4);
    // Values are collected in a local array and copied at the end, so the old permissions survive
    // if a read leaves by an exception.
    std::array<int32_t, NUM_SLOTS> a{};
    for (int32_t& v : a)
        ar >> v;
    m_anValue = a;
}

// The defaults rewrite 21 slots first, so nothing in them remains from an earlier plot type. The
// switch then overrides single slots, and a type it doesn't list keeps the defaults.
void CAllowedCommands::SetForPlotType(int32_t nPlotType, int32_t nPlotLayout)
{
    auto set = [this](std::initializer_list<int32_t> cmds, int32_t v) {
        for (int32_t c : cmds)
            Set(c, v);
    };
    // Defaults.
    set({CMD_VIEW_GRAPHIC, CMD_VIEW_NUMERIC, CMD_RESERVED_3, CMD_SCALE_MINMAX, CMD_SCALE_FRAME, CMD_ZOOM_IN,
         CMD_ZOOM_OUT, CMD_RESERVED_11, CMD_RESERVED_13, CMDBASE_MARK, CMDBASE_MARK_TEST, CMDBASE_MARK_EVENLY,
         CMDBASE_MARK_SIGN, CMD_DRAW, CMD_SCALE_EXACT_MINMAX, CMD_SCALE_EXACT_FRAME},
        1);
    set({CMD_ROTATE, CMD_VIEWPOINT_CHANGE, CMD_VIEWPOINT_RESET, CMD_SELECT_BARS, CMD_PROJECTED}, 0);

    // These are base numbers, so clearing 1015 takes away commands 15 and 18 together.
    const auto noMarking = {CMDBASE_MARK, CMDBASE_MARK_TEST, CMDBASE_MARK_EVENLY, CMDBASE_MARK_SIGN};
    const auto noScale = {CMD_RESERVED_3,         CMD_SCALE_MINMAX,      CMD_SCALE_FRAME,
                          CMD_SCALE_EXACT_MINMAX, CMD_SCALE_EXACT_FRAME, CMD_ZOOM_IN,
                          CMD_ZOOM_OUT,           CMD_RESERVED_11,       CMD_RESERVED_13};
    switch (nPlotType) {
    case PT_3V:
        set({CMD_ROTATE, CMD_VIEWPOINT_CHANGE, CMD_VIEWPOINT_RESET, CMD_PROJECTED}, 1);
        set({CMD_RESERVED_13, CMD_SCALE_FRAME, CMD_SCALE_EXACT_FRAME, CMD_SCALE_EXACT_MINMAX}, 0);
        break;
    case PT_HIS:
        set({CMD_RESERVED_11}, 0);
        set(noMarking, 0);
        set({CMD_SELECT_BARS}, 1);
        break;
    case PT_MAT:
        set({CMD_SCALE_EXACT_FRAME, CMD_SCALE_EXACT_MINMAX}, 0);
        // These two layouts gain the rotation and viewpoint commands and lose frame scaling, as
        // PT_3V does.
        if (nPlotLayout == PL_MAT_BARS || nPlotLayout == PL_MAT_LANDSCAPE) {
            set({CMD_ROTATE, CMD_VIEWPOINT_CHANGE, CMD_VIEWPOINT_RESET}, 1);
            set({CMD_RESERVED_13, CMD_SCALE_FRAME}, 0);
        }
        set(noMarking, 0);
        break;
    case PT_CND:
        set(noScale, 0);
        break;
    case PT_DESIGN:
        set(noScale, 0);
        set({CMD_VIEW_NUMERIC}, 0);
        set(noMarking, 0);
        break;
    case PT_CONTOUR_CUBE:
        set(noScale, 0);
        set(noMarking, 0);
        set({CMD_ROTATE, CMD_VIEWPOINT_CHANGE, CMD_VIEWPOINT_RESET}, 1);
        break;
    // Marking stays allowed here, unlike for the numeric types below.
    case PT_TABLE:
        set(noScale, 0);
        set({CMD_VIEW_GRAPHIC}, 0);
        break;
    case PT_NUM_ANOVA:
    case PT_NUM_EFF_OVERVIEW:
    case PT_NUM_EFF_DETAIL:
    case PT_NUM_PREDICTION:
    case PT_NUM_MEAS_PRED:
    case PT_NUM_RESP_SURF:
    case PT_NUM_CLASS:
    case PT_NUM_CROSSCORR:
        set(noScale, 0);
        set(noMarking, 0);
        set({CMD_VIEW_GRAPHIC, CMD_DRAW}, 0);
        break;
    // CMD_RESERVED_3 is part of noScale, so it has to be turned on after that list is cleared; the
    // other order would leave it off.
    case PT_MULT_COMP:
    case PT_MAIN_EFF:
    case PT_INT_EFF:
        set(noScale, 0);
        set(noMarking, 0);
        set({CMD_VIEW_NUMERIC}, 0);
        set({CMD_RESERVED_3}, 1);
        break;
    default:
        break;
    }
}

// The four values are stored as given. The group is not derived from its commands, so the caller
// must pass a matching nGroup.
void CAllowedCommands::SetSourceCalVal(int32_t nGroup, int32_t nCal, int32_t nVal, int32_t n40)
{
    Set(MENU_SOURCE_CALVAL, nGroup);
    Set(CMD_SOURCE_CAL, nCal);
    Set(CMD_SOURCE_VAL, nVal);
    Set(CMD_RESERVED_40, n40);
}
