/*
 * Maps numbers to text in two independent ways. A matrix identifier is resolved in stages: the
 * context-dependent identifier 28, then a table for the low range, then numbered families from
 * 1000 up, and at last the number itself. A text warning goes through a list to a string-table
 * identifier, whose text is then loaded. The only changeable state is the installed three-way
 * query.
 */
#include "base/MatrixNames.h"

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/Format.h"
#include "base/StringTable.h"

#include <iterator>

namespace {

// Null until a query is installed; the one-argument MatrixID2Name then takes the context as not
// three-way.
ThreeWayContextFn g_pThreeWay = nullptr;

// The bounds fix the index into kNames as identifier + 28: -28 is element 0, -1 is element 27 and
// 0 ("RawData") is element 28.
constexpr int32_t kFirstNamedId = -28;
constexpr int32_t kLastNamedId = 164;

// Names of -28 .. 164; nullptr where an identifier has no name of its own.
const char* const kNames[] = {
    "ExpPriXValVar",
    "ExpSecXValVar",
    "ExpPriXCalVar",
    "ExpSecXCalVar",
    "ExpYValTotCVS",
    "ExpXValTotCVS",
    "ExpYValSamp",
    "ExpYCalSamp",
    "ExpXValSamp",
    "ExpXCalSamp",
    "ExpYValVar",
    "ExpYCalVar",
    "ExpXValVar",
    "ExpXCalVar",
    "ExpYValTot",
    "ExpYCalTot",
    "ExpXValTot",
    "ExpXCalTot", // -28 .. -11
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,       // -10 .. -2
    "(Undefined)", // -1
    "RawData",
    "xRaw",
    "yRaw",
    "LevelledVars",
    "yReference",
    "xWeight",
    "yWeight",
    "xWeighted",
    "yWeighted",
    "xCent",
    "yCent",
    "ResXCalTot",
    "ResXValTot",
    "ResYCalTot",
    "ResYValTot",
    "ResXCalVar",
    "ResXValVar",
    "ResYCalVar",
    "ResYValVar",
    "ResXCalSamp",
    "ResXValSamp",
    "ResYCalSamp",
    "ResYValSamp",
    "ResXValTotCVS",
    "ResYValTotCVS",
    "ExtraVal",
    "HiCalMean",
    "Pax",
    "Wax",
    "Qay",
    "Tai",
    "Uai",
    "SquSum",
    "Hi",
    "Hx",
    "xBias",
    "yBias",
    "Eix",
    "Fiy",
    "B",
    "B0",
    "Bdiagnosis",
    "BW",
    "B0W",
    "BdiagnosisW",
    "yPredCal",
    "yPredVal",
    "RMSECal",
    "RMSEVal",
    "PCXVarCorr",
    "StudentRes",
    "yPredSTDErr",
    "MultCorrCal",
    "MultCorrVal",
    "bSTDError",
    "bSTDError0",
    "tFpValues",
    "tFpValues0",
    "StatNSamp",
    "StatMean",
    "StatSDev",
    "StatCorr",
    "StatPercentile",
    "StatPrecision",
    "MultCompNSamp",
    "MultCompMean",
    "MultCompT",
    "Effects",
    "FValEff",
    "pValEff",
    "SigLevelEff",
    "tValCurv",
    "pValCurv",
    "PercentilePred",
    "PercentileMeas",
    "AnovaTab",
    "AnovaTab0",
    nullptr,
    "B0UnCentLinMod",
    "ModCheck",
    "LackOfFit",
    "MMSPtCoord",
    "MMSyPred",
    "MMSCode",
    "CanonDir",
    "EigenValues",
    "yPredicted",
    "yDeviation",
    "yRefPred",
    "AnovaSum",
    "ExtraValPred",
    "MoSiHi",
    "S0",
    "Si",
    "Si/S0",
    "ModelPower",
    "DiscrPower",
    "ModDistance",
    "MSCMean",
    "MSCMeanVar",
    "MSC_A-coeff",
    "MSC_B-coeff",
    "WeightI&S",
    "CentI&S",
    "Members",
    nullptr,
    nullptr,
    "JackRotWax",
    "JackRotPax",
    "JackRotQay",
    "JackRotTai",
    "JackBw",
    "JackVarWax",
    "JackVarPax",
    "JackVarQay",
    "JackVarTai",
    "JackVarBw",
    "JackSignifW",
    "JackSignifP",
    "JackSignifQ",
    "JackSignifB",
    "HotellingT2",
    "HotellingT2Lim",
    nullptr,
    "xCentVpVs",
    "xWeightVpVs",
    "WaxVp",
    "WaxVs",
    "ResXVpVsCal",
    "ResXVpCal",
    "ResXVsCal",
    "ResXVpVsVal",
    "ResXVpVal",
    "ResXVsVal",
    "B3waypls",
    "x3DRaw",
    "WaxPriX",
    "ResPriXValVar",
    "ResSecXValVar",
    "ResPriXCalVar",
    "ResSecXCalVar",
    "ExpXCalTot",
    "ExpXValTot",
    "PCYVarCorr",
    "xWeightPri",
    "xWeightSec",
    "EMSC_Offset_Coeffs",
    "EMSC_Channel_Coeffs",
    "EMSC_SqChannel_Coeffs",
    "EMSC_SqSpectrum_Coeffs",
    "EMSC_BadSpectrum_Coeffs",
    "EMSC_GoodSpectrum_Coeffs",
    "EMSC_Slope_Coeffs",
    "EMSC_Ref_Specturm",
    "EMSC_Good_Specturm",
    "EMSC_Bad_Specturm",
    "EMSC_Channel_Weights_Specturm",
    "Estimated Conc",
    "Estimated Spec",
    "sResMCR",
    "vResMCR",
    "tResMCR",
    "sResPCA",
    "vResPCA",
    "tResPCA",
};
// Catches a dropped or added entry: 164 + 28 + 1 = 193 are needed. Two entries that changed places
// would still pass, so the order must be kept by hand.
static_assert(std::size(kNames) == kLastNamedId - kFirstNamedId + 1);

// Pairs a text warning's number with the string-table identifier of its message.
struct STextWarning {
    int32_t nNo;
    uint32_t nStringId;
};

// The warning numbers have gaps (151 is followed by 160), hence a search instead of an index. The
// string identifiers run without a gap from 20520 to 20548.
const STextWarning kTextWarnings[] = {
    {100, 20520}, {101, 20521}, {110, 20522}, {111, 20523}, {120, 20524}, {121, 20525},
    {130, 20526}, {131, 20527}, {140, 20528}, {141, 20529}, {150, 20530}, {151, 20531},
    {160, 20532}, {161, 20533}, {170, 20534}, {171, 20535}, {180, 20536}, {181, 20537},
    {300, 20538}, {350, 20539}, {400, 20540}, {500, 20541}, {501, 20542}, {502, 20543},
    {505, 20544}, {510, 20545}, {520, 20546}, {530, 20547}, {600, 20548},
};
constexpr uint32_t kUnknownTextWarning = 20549;

} // namespace

ThreeWayContextFn SetThreeWayContext(ThreeWayContextFn fn)
{
    // Handing back the previous query lets a caller install its own for a while and then restore
    // the old one.
    ThreeWayContextFn old = g_pThreeWay;
    g_pThreeWay = fn;
    return old;
}

std::string MatrixID2Name(int32_t nMatrixId)
{
    return MatrixID2Name(nMatrixId, g_pThreeWay && g_pThreeWay());
}

std::string MatrixID2Name(int32_t nMatrixId, bool bThreeWay)
{
    std::string s;
    // Must come before the table, whose entry for 28 is "Wax" whatever the context.
    if (nMatrixId == 28)
        return bThreeWay ? "WaxSecX" : "Wax";
    if (nMatrixId >= kFirstNamedId && nMatrixId <= kLastNamedId) {
        // A null entry has no name and falls through to the number: -5 gives index 23, which is
        // null.
        if (const char* name = kNames[static_cast<size_t>(nMatrixId - kFirstNamedId)])
            return name;
        return Long2Str(nMatrixId, s);
    }
    // The numbers in the next three families start at 1: 1002 gives "ModDist(3)", 1100 gives
    // "TaiClass(1)" and 1998 gives "HiClass(799)".
    if (nMatrixId >= 1000 && nMatrixId <= 1099)
        return StrFormat("ModDist(%d)", nMatrixId - 999);
    if (nMatrixId >= 1100 && nMatrixId <= 1199)
        return StrFormat("TaiClass(%d)", nMatrixId - 1099);
    if (nMatrixId >= 1200 && nMatrixId <= 1998)
        return StrFormat("HiClass(%d)", nMatrixId - 1199);
    // This family starts at 0: 2000 gives "Eilo(0)" and 2098 "Eilo(98)". Identifiers 1999 and 2099
    // belong to no family and come out as numbers.
    if (nMatrixId >= 2000 && nMatrixId <= 2098)
        return StrFormat("Eilo(%d)", nMatrixId - 2000);
    return Long2Str(nMatrixId, s);
}

std::string TWNo2Str(int32_t nTextWarningNo)
{
    // Stays in force when the search finds no match, so an unlisted number still leads to a
    // message.
    uint32_t id = kUnknownTextWarning;
    for (const auto& e : kTextWarnings) {
        if (e.nNo == nTextWarningNo) {
            id = e.nStringId;
            break;
        }
    }
    std::string s;
    if (!LoadResString(id, s)) {
        // The check shows the identifier that failed to load: for warning 100 the text is
        // "(sStr).LoadString((20520))".
        std::string expr = StrFormat("(sStr).LoadString((%u))", id);
        VCHECK_EXPR(false, expr.c_str(), "GETSTR-1");
        return {};
    }
    return s;
}
