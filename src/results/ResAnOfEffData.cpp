/*
 * Supplies the behaviour that an analysis-of-effects result adds to the general result class: a
 * text summary, a matrix catalogue, dimension sizes, and flags and counts kept in the shared m_an
 * array. Preferred optima live elsewhere: two free functions write and read them as strings in the
 * result's defaults directory, and the member functions pass on to these with their own check tag.
 * RegisterDesignResultClasses gives the file layer a factory for this class and one for the
 * response-surface class.
 */
#include "results/ResAnOfEffData.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "matrix/DimensionKinds.h"
#include "results/ResRespSurfData.h"
#include "store/KestStdFile.h"

#include <cstdio>

namespace {

std::string OptField(int32_t AnYVarNo)
{
    return "OPT_VALUE" + std::to_string(AnYVarNo);
}

} // namespace

const char* SignificanceTestMethod2Str(int32_t nMethod)
{
    switch (nMethod) {
    case STM_COSCIND:
        return "COSCIND";
    case STM_HOIE:
        return "HOIE";
    case STM_REFERENCE:
        return "Reference";
    case STM_CENTER:
        return "Center";
    case STM_REF_CENTER:
        return "Ref+Center";
    default:
        return "";
    }
}

std::string AnalysedEffects2Str(int32_t nCode)
{
    switch (nCode) {
    case 1:
        return "Main Effects";
    case 2:
        return "Main and all 1st Order Interaction Effects";
    case 3:
        return "Main and some 1st Order Interaction Effects";
    default:
        return std::to_string(nCode) + " (Unknown)";
    }
}

void SetResultOptValue(CResData& res, int32_t AnYVarNo, const COptimumValue& value, const char* sTag)
{
    if (!VCHECK_EXPR(AnYVarNo >= 1, "AnYVarNo >= 1", sTag))
        return;
    // A result may have no viewer defaults yet, so the directory is created before the item is
    // written. For AnYVarNo 2 the item is OPT_VALUE2.
    CDirectory& dir = res.GetDefaultsDirectory();
    if (!dir.DirectoryExists(DIR_VIEWER_DEFAULTS))
        dir.CreateDirectory(DIR_VIEWER_DEFAULTS);
    dir.SetDirItemStr(DIR_VIEWER_DEFAULTS, OptField(AnYVarNo), value.GetDefaultsString());
}

// A failed index check and an absent item both give the default-constructed optimum, so the return
// value alone does not tell a caller which of them happened.
COptimumValue GetResultOptValue(const CResData& res, int32_t AnYVarNo, const char* sTag)
{
    COptimumValue v;
    if (!VCHECK_EXPR(AnYVarNo >= 1, "AnYVarNo >= 1", sTag))
        return v;
    std::string s;
    if (res.GetDefaultsDirectory().GetDirItemStr(DIR_VIEWER_DEFAULTS, OptField(AnYVarNo), s))
        v.UseDefaultsString(s.c_str());
    return v;
}

CResAnOfEffData::CResAnOfEffData() : CResFieldsData("CResAnOfEffData", FTC_RES_ANALYSIS_OF_EFFECTS) {}

CResAnOfEffData::~CResAnOfEffData() = default;

void CResAnOfEffData::BuildSpecificObjectInfo(CStringList* AplText)
{
    if (!VCHECK_EXPR(AplText != nullptr, "AplText != NULL", "CResAnOfEffData::BuildSpecificObjectInfo-1"))
        return;
    CResData::BuildSpecificObjectInfo(AplText);
    AplText->push_back(std::string("Analysis Type:            ") +
                       (GetIsTwoLevelDesign() ? "2-level" : "n-level"));
    AplText->push_back("Analysed Effects:         " + AnalysedEffects2Str(GetAnalysedEffects()));
    BuildDataSetInfo(AplText, false, false, false);
}

std::unique_ptr<CMatrixBroker> CResAnOfEffData::CreateMatrixBroker()
{
    // The sizes are read at this moment, so the component count and the largest number of levels
    // must be set beforehand. For the same reason InitAnalysis calls this method a second time
    // once the reference samples are known.
    auto p = std::make_unique<CMatrixBroker>(0, GetNumSam(), GetDataSetInfo().GetNumRefSamReplicates(),
                                             GetNumYVar(), GetNumMainXVar(), GetNumXVar(), GetNumLVar(), 0, 0,
                                             GetNumPCs(), 0, 0, 0, 0, 0, GetMaxNumLevels(), true, nullptr,
                                             MDS_SCRATCHFILE, false);
    p->RegisterMatrices();
    return p;
}

void CResAnOfEffData::UpdateMSVTables()
{
    if (GetIsTwoLevelDesign())
        UpdateMSVTableEff();
}

int32_t CResAnOfEffData::GetDimSize(int32_t nDimKind)
{
    if (nDimKind == DK_PCS)
        return GetNumPCs();
    if (nDimKind == DK_LEVELS)
        return GetMaxNumLevels();
    return CResData::GetDimSize(nDimKind);
}

int32_t CResAnOfEffData::GetOldImageTermMode()
{
    SetAnalysedEffects(3);
    return 1;
}

bool CResAnOfEffData::GetValMethodFlag(int32_t nMethod) const
{
    if (nMethod < 1 || nMethod > VECSIZE_VALMETHOD)
        return false;
    // The flags sit between the reference-sample switch in m_an[3] and the level count in m_an[9]:
    // method 1 is m_an[4] and method 5 is m_an[8]. The range check keeps a wrong number from
    // reaching these neighbours.
    return m_an[size_t(3 + nMethod)] != 0;
}

void CResAnOfEffData::SetValMethodFlag(int32_t nMethod, bool b)
{
    if (nMethod >= 1 && nMethod <= VECSIZE_VALMETHOD)
        m_an[size_t(3 + nMethod)] = b ? 1 : 0;
}

void CResAnOfEffData::SetOptValue(int32_t AnYVarNo, const COptimumValue& value)
{
    SetResultOptValue(*this, AnYVarNo, value, "CResAnOfEffData::SetOptValue-1");
}

COptimumValue CResAnOfEffData::GetOptValue(int32_t AnYVarNo) const
{
    return GetResultOptValue(*this, AnYVarNo, "CResAnOfEffData::GetOptValue-1");
}

void RegisterDesignResultClasses()
{
    RegisterFileableFactory(FTC_RES_ANALYSIS_OF_EFFECTS,
                            [] { return std::unique_ptr<CFIB>(new CResAnOfEffData); });
    RegisterFileableFactory(FTC_RES_RESPONSE_SURFACE,
                            [] { return std::unique_ptr<CFIB>(new CResRespSurfData); });
}
