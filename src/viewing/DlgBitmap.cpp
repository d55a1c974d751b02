#include "viewing/DlgBitmap.h"

#include "base/Assert.h"
#include "store/SubOpt.h"

int32_t CDlgBitmap::GetID(int32_t nPlotType, int32_t nLayout, bool bLarge)
{
    auto pick = [bLarge](int32_t nSmall, int32_t nLarge) { return bLarge ? nLarge : nSmall; };
    switch (nPlotType) {
    case PT_1V:
        if (nLayout == PL_1V_CURVE)
            return pick(15181, 15180);
        if (nLayout == PL_1V_BARS)
            return pick(15182, 15177);
        if (nLayout == PL_1V_ACC_BARS)
            return pick(15428, 15427);
        return pick(15431, 15433);
    case PT_2V:
        return pick(15190, 15192);
    case PT_3V:
        return pick(15199, 15201);
    case PT_HIS:
        return pick(15208, 15207);
    case PT_MAT:
        if (nLayout == PL_MAT_MAP || nLayout == PL_MAT_CONTOUR || nLayout == PL_MAT_LANDSCAPE)
            return pick(15294, 15293);
        if (nLayout == PL_MAT_BARS)
            return pick(15368, 15367);
        return 0;
    case PT_CND:
        return pick(15304, 15303);
    case PT_PWD:
    case PT_BOX:
        return pick(15349, 15348);
    case PT_MNS:
        return pick(15340, 15339);
    case PT_CONTOUR_CUBE:
    case PT_TABLE:
        return pick(15181, 15175);
    default:
        VCHECK_EXPR(false, "FALSE", "CDlgBitmap::GetID");
        return -1;
    }
}
