/*
 * Moves a viewer's remembered choices between the members of `CResDepOpt` and the result they
 * belong to. `LoadOptions` does both directions in one pass, with `bLoad` choosing between reading
 * with defaults and writing, so each key is named next to its counterpart. Most choices are items
 * in the result's defaults directory, while the significance level type sits in the result itself.
 * The per-response accessors work on arrays that `LoadOptions` sizes to the number of responses,
 * so a load has to come before they are used.
 */
#include "plotting/ResDepOpt.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "plotting/PlotTypes.h"
#include "plotting/ViewerContext.h"
#include "results/ResData.h"
#include "store/Directory.h"
#include "store/SmallRecords.h"
#include "store/ViewerDefs.h"

#include <limits>

namespace {

const std::string kSets = std::string(DIR_VIEWER_DEFAULTS) + "\\SETS";
const std::string kLayout = std::string(DIR_VIEWER_DEFAULTS) + "\\LAYOUT";

/// The first used number of 1..n minus the kept-out set, as text; "1" when none is used.
std::string FirstUsed(int32_t n, const CSet& keptOut)
{
    // With n = 5 and 1 and 2 kept out, the answer is "3". With n = 0 the loop does not run and "1"
    // comes back.
    for (int32_t i = 1; i <= n; ++i)
        if (!keptOut.HasMember(i))
            return std::to_string(i);
    return "1";
}

} // namespace

void CResDepOpt::Initialize(CResData* pResFile)
{
    // Checked here as well as in `LoadOptions`, so that a null result is reported under this
    // method's own tag.
    if (!VCHECK_EXPR(pResFile != nullptr, "pResFile != NULL", "CResDepOpt::Initialize,1"))
        return;
    LoadOptions(pResFile, true, false);
}

void CResDepOpt::LoadOptions(CResData* pResData, bool bLoad, bool bApplyLayout)
{
    if (!VCHECK_EXPR(pResData != nullptr, "pResData != NULL", "CResDepOpt::LoadOptions,1"))
        return;
    CDirectory& D = pResData->GetDefaultsDirectory();
    const int32_t ftc = pResData->GetFileTypeCode();
    const bool b3D = ftc == FTC_RES_3DPLS || ftc == FTC_RES_3DPREDICTION;
    // Both directories are created before the items below are written into them. A load creates
    // nothing.
    if (!bLoad) {
        D.CreateDirectory(kSets);
        D.CreateDirectory(kLayout);
    }
    // A stored text that is no set of this result's vectors (a damaged file) gives the default.
    auto usable = [](const std::string& s, int32_t n) {
        // Blank text is refused here, so it leads to the default and is not taken as an empty
        // choice.
        if (!CSet::IsValid(s) || s.find_first_not_of(" \t") == std::string::npos)
            return false;
        const CSet set(s);
        // One member beyond the range rejects the whole text: with n = 10, a set reaching 12 is
        // replaced by the default, not cut down to 10. A valid text that denotes an empty set is
        // kept.
        return set.IsEmpty() || set.GetMax() <= n;
    };
    // Handles one key in either direction. On load the member is always overwritten, with the
    // stored text or with the first number not kept out, so no choice survives from a result
    // loaded earlier.
    auto text = [&](const char* key, std::string& member, int32_t n, const CSet& keptOut) {
        if (bLoad) {
            std::string s;
            member = D.GetDirItemStr(kSets, key, s) && usable(s, n) ? s : FirstUsed(n, keptOut);
        } else {
            D.SetDirItemStr(kSets, key, member);
        }
    };
    text("Samples", m_sSamples, pResData->GetNumSam(), pResData->GetKeepOutSamSet());
    text("XVariables", m_sXVariables, pResData->GetNumXVar(), pResData->GetKeepOutXVarSet());
    // For other file types `m_sPriXVariables` is neither read nor written and keeps what it held.
    if (b3D)
        text("PriXVariables", m_sPriXVariables, pResData->GetNumMainXVar(),
             pResData->GetKeepOutMainXVarSet());
    text("YVariables", m_sYVariables, pResData->GetNumYVar(), pResData->GetKeepOutYVarSet());
    if (bLoad) {
        std::string s;
        // Components are checked for valid syntax only: the limit passed is the largest int32_t,
        // so a stored number above the available components is accepted. The default is the
        // recommended number of components.
        m_sComponents =
            D.GetDirItemStr(kSets, "Components", s) && usable(s, std::numeric_limits<int32_t>::max())
                ? s
                : std::to_string(pResData->GetRecommendedPC());
    } else {
        D.SetDirItemStr(kSets, "Components", m_sComponents);
    }

    CViewerDefs& defs = ViewerCurViewerDefs();
    if (bLoad) {
        int32_t n = 0;
        if (D.GetDirItemInt(kLayout, "LinePlotLayout", n)) {
            // The member takes the stored layout in either case. `bApplyLayout` only decides
            // whether the shared viewer defaults change too, which reaches beyond this result.
            m_nLinePlotLayout = n;
            if (bApplyLayout)
                defs.SetDefaultLayout(n, PT_1V);
        } else {
            m_nLinePlotLayout = -1;
        }
    } else {
        // When the result has no layout of its own (-1), the user's current default is written.
        // The next load then finds it as a stored layout, and the result no longer follows later
        // changes of that default.
        D.SetDirItemInt(kLayout, "LinePlotLayout",
                        m_nLinePlotLayout >= 0 ? m_nLinePlotLayout : defs.GetDefaultLayout(PT_1V));
    }

    // This option bypasses the directory: it is read from and set on the result object.
    if (bLoad)
        m_nSignificanceLevelType = pResData->GetSignificanceLevelType();
    else
        pResData->SetSignificanceLevelType(m_nSignificanceLevelType);

    const int32_t nY = pResData->GetNumYVar();
    // Fits the three per-response arrays to nY while keeping what they hold. Going from 2 to 3
    // responses keeps rows 0 and 1 and gives row 2 the value 0. The float array is rebuilt and
    // copied row by row, and the test on rows and columns covers an array that is still empty.
    auto resize = [&]() {
        m_anPreferredOptimum.resize(static_cast<size_t>(nY), 0);
        m_anPrefOptRefSample.resize(static_cast<size_t>(nY), 0);
        CFloatArray a(nY, 1);
        for (int32_t r = 0; r < nY; ++r)
            a(r, 0) =
                r < m_afPrefOptValue.Rows() && m_afPrefOptValue.Cols() > 0 ? m_afPrefOptValue(r, 0) : 0.0f;
        m_afPrefOptValue = a;
    };
    if (ftc == FTC_RES_ANALYSIS_OF_EFFECTS || ftc == FTC_RES_RESPONSE_SURFACE) {
        if (bLoad) {
            // Must come before the loop, which writes to index r - 1 of all three arrays.
            resize();
            for (int32_t r = 1; r <= nY; ++r) {
                // A new object for each response, so a response without a stored item gets the
                // class's initial values and not those of the response before it.
                COptimumValue opt;
                std::string s;
                if (D.GetDirItemStr(DIR_VIEWER_DEFAULTS, "OPT_VALUE" + std::to_string(r), s))
                    opt.UseDefaultsString(s.c_str());
                m_anPreferredOptimum[static_cast<size_t>(r - 1)] = opt.GetOptValueType();
                m_afPrefOptValue(r - 1, 0) = opt.GetOptValue();
                m_anPrefOptRefSample[static_cast<size_t>(r - 1)] = opt.GetRefPointNo();
            }
        } else {
            D.CreateDirectory(DIR_VIEWER_DEFAULTS);
            // The loop stops at the shorter of the response count and the type array, so saving
            // before any load writes no items. The other two arrays may be shorter still: a
            // missing value is then written as 0 and a missing reference sample as 1.
            for (int32_t r = 1; r <= nY && static_cast<size_t>(r) <= m_anPreferredOptimum.size(); ++r) {
                COptimumValue opt;
                opt.SetOptValueType(m_anPreferredOptimum[static_cast<size_t>(r - 1)]);
                opt.SetOptValue(r - 1 < m_afPrefOptValue.Rows() ? m_afPrefOptValue(r - 1, 0) : 0.0f);
                opt.SetRefPointNo(static_cast<size_t>(r) <= m_anPrefOptRefSample.size()
                                      ? m_anPrefOptRefSample[static_cast<size_t>(r - 1)]
                                      : 1);
                D.SetDirItemStr(DIR_VIEWER_DEFAULTS, "OPT_VALUE" + std::to_string(r),
                                opt.GetDefaultsString());
            }
        }
    } else if (ftc >= 1040 && ftc <= 1043) {
        // For these file types the arrays are only sized. Optimum settings are neither read from
        // the directory nor written to it, so they last as long as this object.
        if (bLoad)
            resize();
    }
}

int32_t CResDepOpt::Get_nPreferredOptimum(int32_t AnYVarNo) const
{
    // Response numbers count from 1. The lower bound needs its own check: 0 would pass the
    // comparison with the size and then index far outside the vector. A refused number gives 0.
    if (!VCHECK_EXPR(AnYVarNo >= 1, "AnYVarNo >= 1", "CResDepOpt::Get_nPreferredOptimum,1") ||
        !VCHECK_EXPR(static_cast<size_t>(AnYVarNo) <= m_anPreferredOptimum.size(),
                     "AnYVarNo <= m_anPreferredOptimum.GetSize()", "CResDepOpt::Get_nPreferredOptimum,2"))
        return 0;
    return m_anPreferredOptimum[static_cast<size_t>(AnYVarNo - 1)];
}

void CResDepOpt::Set_nPreferredOptimum(int32_t n, int32_t AnYVarNo)
{
    // A refused number changes nothing. The setter never grows the array.
    if (!VCHECK_EXPR(AnYVarNo >= 1, "AnYVarNo >= 1", "CResDepOpt::Set_nPreferredOptimum,1") ||
        !VCHECK_EXPR(static_cast<size_t>(AnYVarNo) <= m_anPreferredOptimum.size(),
                     "AnYVarNo <= m_anPreferredOptimum.GetSize()", "CResDepOpt::Set_nPreferredOptimum,2"))
        return;
    m_anPreferredOptimum[static_cast<size_t>(AnYVarNo - 1)] = n;
}

float CResDepOpt::Get_fPrefOptValue(int32_t AnYVarNo) const
{
    // Here the limit is the row count of the float array, whose only column, 0, holds the values.
    if (!VCHECK_EXPR(AnYVarNo >= 1, "AnYVarNo >= 1", "CResDepOpt::Get_fPrefOptValue,1") ||
        !VCHECK_EXPR(AnYVarNo <= m_afPrefOptValue.Rows(), "AnYVarNo <= m_afPrefOptValue.Rows()",
                     "CResDepOpt::Get_fPrefOptValue,2"))
        return 0.0f;
    return m_afPrefOptValue(AnYVarNo - 1, 0);
}

void CResDepOpt::Set_fPrefOptValue(float f, int32_t AnYVarNo)
{
    if (!VCHECK_EXPR(AnYVarNo >= 1, "AnYVarNo >= 1", "CResDepOpt::Set_fPrefOptValue,1") ||
        !VCHECK_EXPR(AnYVarNo <= m_afPrefOptValue.Rows(), "AnYVarNo <= m_afPrefOptValue.Rows()",
                     "CResDepOpt::Set_fPrefOptValue,2"))
        return;
    m_afPrefOptValue(AnYVarNo - 1, 0) = f;
}

int32_t CResDepOpt::Get_nPrefOptRefSample(int32_t AnYVarNo) const
{
    // The 0 returned for a refused number is not a sample number, as samples count from 1.
    if (!VCHECK_EXPR(AnYVarNo >= 1, "AnYVarNo >= 1", "CResDepOpt::Get_nPrefOptRefSample,1") ||
        !VCHECK_EXPR(static_cast<size_t>(AnYVarNo) <= m_anPrefOptRefSample.size(),
                     "AnYVarNo <= m_anPrefOptRefSample.GetSize()", "CResDepOpt::Get_nPrefOptRefSample,2"))
        return 0;
    return m_anPrefOptRefSample[static_cast<size_t>(AnYVarNo - 1)];
}

void CResDepOpt::Set_nPrefOptRefSample(int32_t n, int32_t AnYVarNo)
{
    if (!VCHECK_EXPR(AnYVarNo >= 1, "AnYVarNo >= 1", "CResDepOpt::Set_nPrefOptRefSample,1") ||
        !VCHECK_EXPR(static_cast<size_t>(AnYVarNo) <= m_anPrefOptRefSample.size(),
                     "AnYVarNo <= m_anPrefOptRefSample.GetSize()", "CResDepOpt::Set_nPrefOptRefSample,2"))
        return;
    m_anPrefOptRefSample[static_cast<size_t>(AnYVarNo - 1)] = n;
}
