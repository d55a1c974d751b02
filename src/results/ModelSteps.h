#pragma once
// What the two-way (ResPxxData.h) and three-way (Res3DPLSData.h) component results share: the
// model stamp of a save, the model's dimension sizes, and the residual and explained variance
// tables of their detailed information. Each keeps its image layout and its run. Below them the
// checks and look-ups the set-ups of the two-way and three-way results (CResData, CRes3DData) and
// their matrix stores share.

#include "matrix/DimensionKinds.h"
#include "results/ResData.h"
#include "store/User.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace modelres {

/// The model named after the file and stamped with the user (when given) and the time.
template <class Model>
void NameAndStamp(Model& model, const std::string& sFileName, CUser* pUser)
{
    model.SetName(sFileName);
    if (pUser) {
        model.GetUserTime().SetUserName(pUser->GetName());
        model.GetUserTime().SetUserInitials(pUser->GetInitials());
    }
    model.GetUserTime().SetTime(static_cast<int64_t>(std::time(nullptr)));
}

/// The size of a dimension the model holds (PCs, cross-validation segments, jack-knife PCs);
/// none for the others.
template <class Model>
std::optional<int32_t> ModelDimSize(const Model& model, int32_t nDimKind)
{
    switch (nDimKind) {
    case DK_PCS:
        return model.GetNumPCs();
    case DK_SEGMENTS:
        return model.GetNumCVS();
    case DK_ROTPCS:
        return model.GetNumPCsInJackKnife();
    default:
        return std::nullopt;
    }
}

/// The residual variances of calibration and validation (X, and Y with Y variables; result
/// matrices 11 to 14) per number of PCs, as the tables "Residual Variance:" and "Explained
/// Variance in %:". A missing matrix fails check `sClass`"::BuildDetailedObjectInfo-2" to "-5";
/// with `bAcrossPCColumns` a matrix whose columns are PCs is read across them, else down its rows.
/// False, with nothing added, when the four do not have one length.
bool AppendVarianceTables(CResData& result, CStringList* pText, const std::string& sClass,
                          bool bAcrossPCColumns);

/// A check of a set-up, tagged "<sClass>:InitAnalysis-<n>".
bool InitCheck(const char* sClass, bool b, const char* sExpr, int n);
/// A check tagged "<sTag>-<n>".
bool TaggedCheck(bool b, const char* sExpr, const std::string& sTag, int n);
/// A table variable that becomes a level variable of the result (levels, or a design variable).
bool IsLevelVar(const CVarProps& v);
/// Name i of a list, "" past its end or for a missing name.
std::string NameAt(const CNameList& names, size_t i);

} // namespace modelres
