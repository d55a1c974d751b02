/*
 * Adapts the general result object to statistics kept per sample group. The groups are one more
 * matrix dimension, whose size is the group count held in this object. That count must be set
 * before CreateMatrixBroker or GetDimSize is called, since both read it at that moment. Other
 * dimensions and the building of matrices are left to the base class.
 */
#include "results/ResStatsData.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "matrix/DimensionKinds.h"

#include <string>

CResStatsData::CResStatsData() : CResFieldsData("CResStatsData", FTC_RES_STATISTICS) {}

CResStatsData::~CResStatsData() = default;

void CResStatsData::BuildSpecificObjectInfo(CStringList* AplText)
{
    if (!VCHECK_EXPR(AplText != nullptr, "AplText != NULL", "CRawStatsData::BuildSpecificObjectInfo-1"))
        return;
    CResData::BuildSpecificObjectInfo(AplText);
    BuildDataSetInfo(AplText, false, false, false);
}

void CResStatsData::BuildDetailedObjectInfo(CStringList* AplText)
{
    if (!VCHECK_EXPR(AplText != nullptr, "AplText != NULL", "CResStatsData::BuildDetailedObjectInfo-1"))
        return;
    CResData::BuildDetailedObjectInfo(AplText);
}

std::unique_ptr<CMatrixBroker> CResStatsData::CreateMatrixBroker()
{
    // The sizes are copied from the current counts, so a broker built earlier does not follow a
    // later change of the group count.
    auto p = std::make_unique<CMatrixBroker>(0, GetNumSam(), 0, GetNumYVar(), GetNumMainXVar(), GetNumXVar(),
                                             GetNumLVar(), 0, 0, 0, 0, 0, 0, 0, GetNumGroups(), 0, false,
                                             nullptr, MDS_SCRATCHFILE, false);
    p->RegisterMatrices();
    return p;
}

int32_t CResStatsData::GetDimSize(int32_t nDimKind)
{
    if (nDimKind == DK_GROUPS)
        return GetNumGroups();
    return CResData::GetDimSize(nDimKind);
}

std::unique_ptr<CMatrix> CResStatsData::CreateResultMatrix(int32_t nID)
{
    std::unique_ptr<CMatrix> p = CResData::CreateResultMatrix(nID);
    // A null matrix is reported with its ID in the tag and handed on, so callers must test the
    // result.
    if (!p) {
        const std::string tag = "CResStatsData::CreateResultMatrix(" + std::to_string(nID) + ")-1";
        VCHECK_EXPR(false, "pMatrix != NULL", tag.c_str());
        return p;
    }
    // The three axes are tested separately because groups may lie on any of them.
    if (p->GetColKind() == DK_GROUPS)
        SetGroupVectorNames(&p->GetColNames());
    if (p->GetRowKind() == DK_GROUPS)
        SetGroupVectorNames(&p->GetRowNames());
    if (p->GetPlnKind() == DK_GROUPS)
        SetGroupVectorNames(&p->GetPlnNames());
    return p;
}

void CResStatsData::SetGroupVectorNames(CNameList* ApVecNames)
{
    VCHECK_EXPR(ApVecNames != nullptr, "ApVecNames != NULL", "CResStatsData::SetGroupVectorNames-1");
}
