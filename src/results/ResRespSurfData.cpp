/*
 * Describes a response-surface result as text and supplies the sizes its matrices need. The state
 * is the base's four integers, reached through the accessors; the eigenvalue count feeds both
 * CreateMatrixBroker and GetDimSize, so it has to be set before the broker is made. Optimum values
 * go through shared helpers that take the result itself.
 */
#include "results/ResRespSurfData.h"

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/Codes.h"
#include "matrix/DimensionKinds.h"
#include "results/ResAnOfEffData.h"

#include <cstdio>

std::string RSModelType2Str(int32_t nType)
{
    // Tested here so that RSModel2Str sees only the three known types; 7 comes back as "7".
    if (nType < RSMT_LINEAR || nType > RSMT_CUSTOMIZED)
        return std::to_string(nType);
    std::string s;
    return RSModel2Str(nType, s);
}

std::string OptValueType2Str(int32_t nType)
{
    std::string s;
    return OptimumType2Str(nType, s);
}

CResRespSurfData::CResRespSurfData() : CResFieldsData("CResRespSurfData", FTC_RES_RESPONSE_SURFACE) {}

CResRespSurfData::~CResRespSurfData() = default;

void CResRespSurfData::BuildSpecificObjectInfo(CStringList* AplText)
{
    if (!VCHECK_EXPR(AplText != nullptr, "AplText != NULL", "CResRespSurfData::BuildSpecificObjectInfo-1"))
        return;
    CResData::BuildSpecificObjectInfo(AplText);
    AplText->push_back("Model Type: " + RSModelType2Str(GetModelType()));
    BuildDataSetInfo(AplText, false, false, false);
    AplText->push_back(" ");
    AplText->push_back("Preferred Optimums:");
    AplText->push_back(" ");
    char line[160];
    for (int32_t n = 1; n <= GetNumYVar(); ++n) {
        const COptimumValue v = GetOptValue(n);
        const std::string type = OptValueType2Str(v.GetOptValueType());
        // Only types 3 and 4 carry a number. Type 3 prints 12.5 as 12.500, type 4 prints its value
        // without decimals. snprintf cuts the line at the buffer size.
        if (v.GetOptValueType() == 3)
            std::snprintf(line, sizeof line, "   #%ld: %s %5.3f", long(n), type.c_str(),
                          double(v.GetOptValue()));
        else if (v.GetOptValueType() == 4)
            std::snprintf(line, sizeof line, "   #%ld: %s %5.0f", long(n), type.c_str(),
                          double(v.GetOptValue()));
        else
            std::snprintf(line, sizeof line, "   #%ld: %s", long(n), type.c_str());
        AplText->push_back(line);
    }
}

std::unique_ptr<CMatrixBroker> CResRespSurfData::CreateMatrixBroker()
{
    // Of the four stored fields only the eigenvalue count is passed on.
    auto p =
        std::make_unique<CMatrixBroker>(0, GetNumSam(), GetDataSetInfo().GetNumRefSamReplicates(),
                                        GetNumYVar(), GetNumMainXVar(), GetNumXVar(), GetNumLVar(), 0, 0, 0,
                                        0, 0, 0, GetNumEVs(), 0, 0, true, nullptr, MDS_SCRATCHFILE, false);
    p->RegisterMatrices();
    return p;
}

int32_t CResRespSurfData::GetDimSize(int32_t nDimKind)
{
    // These two sizes live in this class's own fields; the base answers for the other kinds.
    if (nDimKind == DK_PCS)
        return GetNumPCs();
    if (nDimKind == DK_EIGENVALUES)
        return GetNumEVs();
    return CResData::GetDimSize(nDimKind);
}

int32_t CResRespSurfData::GetOldImageTermMode()
{
    // Not a plain query: asking for the mode overwrites the stored model type.
    SetModelType(RSMT_CUSTOMIZED);
    return 2;
}

void CResRespSurfData::SetOptValue(int32_t AnYVarNo, const COptimumValue& value)
{
    SetResultOptValue(*this, AnYVarNo, value, "CResRespSurfData::SetOptValue-1");
}

COptimumValue CResRespSurfData::GetOptValue(int32_t AnYVarNo) const
{
    return GetResultOptValue(*this, AnYVarNo, "CResRespSurfData::GetOptValue-1");
}
