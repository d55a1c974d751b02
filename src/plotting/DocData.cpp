/*
 * Holds the state a viewer's panes, plots and layouts share and answers their queries from it,
 * mostly by choosing on the document type or by looking up an index after a range check. Failed
 * checks go through VCHECK_EXPR and, in most methods, end in an early return with a neutral value.
 * Result-only queries require PM_PREDEFINED. The bi-plot methods work together: SetBiPlotVectors
 * hands in two pairs of vectors, SetBiPlotState picks one, and GetBiPlotVector copies it out.
 * Serialize stores and loads a subset of the fields through one shared routine.
 */
#include "plotting/DocData.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/MatrixNames.h"
#include "datatable/RawData.h"
#include "matrix/VarProps.h"
#include "plotting/SampleGrouping.h"
#include "plotting/ViewerContext.h"
#include "results/ResData.h"
#include "store/SubOpt.h"

IMPLEMENT_SERIAL(CDocData, plat::CObject, 0)

CDocData::CDocData()
{
    // Called from a constructor, so this class's own version runs even when a derived class
    // overrides ResetVectors.
    ResetVectors();
}

CDocData::~CDocData()
{
    // The four bi-plot vectors are the objects this class owns through raw pointers. The result
    // and raw data objects are only referred to and are not deleted here.
    DeleteBiPlotVectors();
    m_bBiPlot = false;
}

void CDocData::ResetVectors()
{
    m_aSelVector[0].Reset(false);
    m_aSelVector[1].Reset(true);
    m_aSelVector[2].Reset(true);
}

// A null return is a normal answer for PM_GENERAL, which has no data object, so callers must test
// for it. The pointers for the other two types also start out null.
CData* CDocData::FileData() const
{
    switch (m_nDocumentType) {
    case PM_PREDEFINED:
        return m_pResData;
    case PM_GENERAL:
        return nullptr;
    case PM_DATA:
        return m_pRawData;
    default:
        VCHECK_EXPR(false, "FALSE", "CDocData::FileData");
        return nullptr;
    }
}

CVectorSpec CDocData::GetVectorSpec(int32_t nVecNo)
{
    if (!VCHECK_EXPR(nVecNo >= 1 && nVecNo <= 3, "nVecNo >= 1 && nVecNo <= 3", "CDocData::GetVectorSpec 1"))
        return CVectorSpec();
    // Works on a reference, so the refreshed name is also written back into the stored selection;
    // this is why the method is not const. Selection numbers run from 1, so nVecNo 3 is element 2.
    CVectorSpec& s = m_aSelVector[static_cast<size_t>(nVecNo - 1)].m_Spec;
    s.MatrixName = MatrixID2Name(s.MatrixCode);
    return s;
}

void CDocData::SetVectorSpec(int32_t nVecNo, CVectorSpec spec)
{
    // The name is derived from the matrix code, so a name the caller put in the spec is
    // overwritten and the two cannot disagree.
    spec.MatrixName = MatrixID2Name(spec.MatrixCode);
    if (!VCHECK_EXPR(nVecNo >= 1 && nVecNo <= 3, "nVecNo >= 1 && nVecNo <= 3", "CDocData::SetVectorSpec 1"))
        return;
    m_aSelVector[static_cast<size_t>(nVecNo - 1)].m_Spec = std::move(spec);
}

void CDocData::GetPlotHeaderPD(int32_t idPlot, std::string& sHeader, std::string asAxis[3]) const
{
    // When the check fails, the header and axis texts keep whatever the caller had in them.
    if (!VCHECK_EXPR(m_nDocumentType == PM_PREDEFINED, "m_nDocumentType == PM_PREDEFINED",
                     "CDocData::GetPlotHeaderPD"))
        return;
    m_PlotLookUp.GetPlotHeader(idPlot, sHeader, asAxis);
}

void CDocData::GetPlotIDType(int32_t idPlot, int32_t& nType) const
{
    if (m_nDocumentType == PM_PREDEFINED)
        m_PlotLookUp.GetPlotIDType(idPlot, &nType);
    else
        nType = 1;
}

bool CDocData::GetTotExpVar(int32_t nPC, float& f) const
{
    if (!VCHECK_EXPR(m_nDocumentType == PM_PREDEFINED, "m_nDocumentType == PM_PREDEFINED",
                     "CDocData::GetTotExpVar 1"))
        return false;
    if (!VCHECK_EXPR(nPC >= 0, "nPC >= 0", "CDocData::GetTotExpVar 2"))
        return false;
    // A missing curve or a component beyond the stored rows is an ordinary "no value": the method
    // answers false and leaves f untouched. Rows are counted from 0, so with 5 rows nPC may be 0
    // to 4.
    if (!m_bTotExpVarX || nPC >= m_afTotExpVarX.Rows() || m_afTotExpVarX.Cols() < 1)
        return false;
    f = m_afTotExpVarX(nPC, 0);
    return true;
}

bool CDocData::GetTotExpVarY(int32_t nPC, float& f) const
{
    if (!VCHECK_EXPR(m_nDocumentType == PM_PREDEFINED, "m_nDocumentType == PM_PREDEFINED",
                     "CDocData::GetTotExpVar"))
        return false;
    // Unlike GetTotExpVar, a negative nPC is answered with a quiet false here, not a failed check.
    if (!m_bTotExpVarY || nPC < 0 || nPC >= m_afTotExpVarY.Rows() || m_afTotExpVarY.Cols() < 1)
        return false;
    f = m_afTotExpVarY(nPC, 0);
    return true;
}

std::string CDocData::GetCVSName(int32_t nSegNo) const
{
    // Tested before the range checks, because -4 is a special segment number that would otherwise
    // fail the first of them.
    if (nSegNo == -4)
        return "FrzCal";
    if (!VCHECK_EXPR(nSegNo >= 1, "nSegNo >= 1", "CDocData::GetCVSName 1"))
        return {};
    // The cast to an unsigned type relies on the check above having ruled out zero and negative
    // numbers. With 4 names, segments 1 to 4 are valid and read elements 0 to 3.
    if (!VCHECK_EXPR(static_cast<size_t>(nSegNo) <= m_NamesCVS.size(), "nSegNo <= m_NamesCVS.GetCount()",
                     "CDocData::GetCVSName 2"))
        return {};
    return m_NamesCVS[static_cast<size_t>(nSegNo - 1)];
}

void CDocData::GetPlotHeaderRS(int32_t idPlot, std::string& sHeader, std::string asAxis[3]) const
{
    // The default header, kept by plots 53, 54 and 55 and also after an unknown id. Plots 50 and
    // 55 do not touch asAxis, so its contents stay as the caller passed them.
    sHeader = "Response Surface";
    switch (idPlot) {
    case 50:
        sHeader = "Predicted and Measured";
        break;
    case 53:
        asAxis[0] = m_sAxis1NameRS;
        asAxis[1] = m_sAxis2NameRS;
        // This plot has two axes, so the third text is cleared to remove anything left from an
        // earlier use of the array.
        asAxis[2].clear();
        break;
    case 54:
        asAxis[0] = m_sAxis1NameRS;
        asAxis[1] = m_sAxis2NameRS;
        asAxis[2] = m_sAxis3NameRS;
        break;
    case 55:
        sHeader = "Response Surface";
        break;
    default:
        VCHECK_EXPR(false, "FALSE", "CDocData::GetPlotHeaderRS");
        break;
    }
}

bool CDocData::IsMissRS(int32_t nRow, int32_t nCol) const
{
    if (!VCHECK_EXPR(nRow >= 0, "nRow >= 0", "CDocData::IsMissRS-1") ||
        !VCHECK_EXPR(nRow < RESP_SURF_DIM, "nRow < RESP_SURF_DIM", "CDocData::IsMissRS-2") ||
        !VCHECK_EXPR(nCol >= 0, "nCol >= 0", "CDocData::IsMissRS-3") ||
        !VCHECK_EXPR(nCol < RESP_SURF_DIM, "nCol < RESP_SURF_DIM", "CDocData::IsMissRS-4"))
        return false;
    return m_abMissRS[static_cast<size_t>(nRow)][static_cast<size_t>(nCol)] != 0;
}

bool CDocData::UsePercentage() const
{
    // Read from the viewer settings on each call, so a changed unit takes effect the next time a
    // value is formatted.
    const int32_t n = ViewerMixCompUnit();
    if (n == 0)
        return true;
    if (n == 1)
        return false;
    VCHECK_EXPR(false, "Invalid mixture component unit", "CDocData::UsePercentage 1");
    return true;
}

std::string CDocData::Value(float f) const
{
    // Response-surface limits are kept as fractions and scaled only for display: 0.25 is formatted
    // as 25 in percent mode and as 0.25 otherwise. The stored limits are not changed.
    return FormatPlotValue(UsePercentage() ? f * 100.0f : f);
}

std::string CDocData::Range(float fMin, float fMax) const
{
    return "[" + Value(fMin) + ":" + Value(fMax) + "]";
}

void CDocData::PrepareSubOpt(CSubOpt& SubOpt, std::vector<int32_t>* anSamGroup,
                             std::list<std::string>* pGroupNames)
{
    if (!VCHECK_EXPR(m_nDocumentType == PM_PREDEFINED, "m_nDocumentType == PM_PREDEFINED",
                     "CDocData::PrepareSubOpt 1"))
        return;
    const int32_t mode = SubOpt.Get_nSGGroupBy();
    // The range test comes first, so IsAllowed is asked only about modes 1 to 6. A mode that is
    // out of range or not allowed falls back to SG_CAL_VAL, which the check then expects to be
    // allowed.
    if (mode < 1 || mode > 6 || !m_SGAllows.IsAllowed(mode)) {
        SubOpt.Set_nSGGroupBy(SG_CAL_VAL);
        VCHECK_EXPR(m_SGAllows.IsAllowed(SG_CAL_VAL), "m_SGAllows.IsAllowed( SG_CAL_VAL )",
                    "CDocData::PrepareSubOpt 2");
    }
    CResData* pRes = m_pResData;
    bool bLevelled = false;
    int32_t nLevelled = -1;
    if (pRes) {
        int32_t pos = 0;
        for (const auto& p : pRes->GetLVarPropsList()) {
            // Positions count from 1 and the search stops at the first variable whose level type
            // is not 3. If the first two have type 3 and the third does not, nLevelled becomes 3;
            // if none is found it stays -1.
            ++pos;
            if (p->GetVarLevelType() != 3) {
                bLevelled = true;
                nLevelled = pos;
                break;
            }
        }
    }
    if (m_SGAllows.IsAllowed(SG_DESIGN)) {
        SubOpt.Set_SGGroupVars(std::to_string(nLevelled));
        // Sample groups are built only when the caller passed a vector to receive them and the
        // result is not of the FTC_RES_MCR type. The group names are optional, so a null
        // pGroupNames just drops them.
        if (pRes && pRes->GetFileTypeCode() != FTC_RES_MCR && anSamGroup) {
            std::vector<std::string> names;
            MakeDesignGroups(SubOpt.Get_SGGroupVars(), *anSamGroup, names, *pRes);
            if (pGroupNames)
                pGroupNames->assign(names.begin(), names.end());
        }
    }
    const bool bX = pRes && pRes->GetNumXVar() > 0;
    const bool bY = pRes && pRes->GetNumYVar() > 0;
    if (m_SGAllows.IsAllowed(SG_VALOFVAR)) {
        // Preference for grouping by a variable's value: the levelled variable found above, then
        // the first X-variable, then the first Y-variable. Having none of them fails the check and
        // leaves the option as it was.
        if (bLevelled)
            SubOpt.Set_SGValOfVarGroup(VAR_TYP_LEVELLED, nLevelled);
        else if (bX)
            SubOpt.Set_SGValOfVarGroup(VAR_TYP_X, 1);
        else if (VCHECK_EXPR(bY, "HasYVars", "CDocData::PrepareSubOpt 3"))
            SubOpt.Set_SGValOfVarGroup(VAR_TYP_Y, 1);
    }
    // The marker variable is set whether or not SG_VALOFVAR is allowed, and in another order: Y
    // first, then the levelled variable, then X. A result with both Y and levelled variables is
    // thus grouped by the levelled one and marked by Y.
    if (bY)
        SubOpt.Set_SGValOfVarMarker(VAR_TYP_Y, 1);
    else if (bLevelled)
        SubOpt.Set_SGValOfVarMarker(VAR_TYP_LEVELLED, nLevelled);
    else if (bX)
        SubOpt.Set_SGValOfVarMarker(VAR_TYP_X, 1);
}

void CDocData::DeleteBiPlotVectors()
{
    for (auto& p : m_apBiPlotVec) {
        delete p;
        // Cleared after deletion so that a repeated call, or the destructor later, does not delete
        // the same vector twice.
        p = nullptr;
    }
}

void CDocData::SetBiPlotVectors(CPlotVector* apPair1[2], CPlotVector* apPair2[2])
{
    // The old vectors are freed before the new pointers are stored, so the caller must not pass in
    // vectors this object already holds. Slots 0 and 1 take pair 1, slots 2 and 3 take pair 2.
    DeleteBiPlotVectors();
    m_apBiPlotVec = {apPair1[0], apPair1[1], apPair2[0], apPair2[1]};
}

void CDocData::SetBiPlotState(int32_t n)
{
    // Any number is accepted here; GetBiPlotVector is what insists on 1 or 2.
    m_nBiPlotState = n;
    if (n == 0)
        DeleteBiPlotVectors();
}

void CDocData::GetBiPlotVector(CPlotVector*& p1, CPlotVector*& p2) const
{
    // On failure p1 and p2 are not assigned, so callers should initialise them.
    if (!VCHECK_EXPR(m_nBiPlotState == 1 || m_nBiPlotState == 2, "FALSE", "CDocData::GetBiPlotVector"))
        return;
    // Index of the pair's first slot: state 1 copies slots 0 and 1, state 2 copies slots 2 and 3.
    // An empty slot gives a null pointer.
    const size_t i = m_nBiPlotState == 1 ? 0 : 2;
    p1 = m_apBiPlotVec[i] ? new CPlotVector(*m_apBiPlotVec[i]) : nullptr;
    p2 = m_apBiPlotVec[i + 1] ? new CPlotVector(*m_apBiPlotVec[i + 1]) : nullptr;
}

// Shared look-up behind the three classification limits. Models count from 1, so model 3 reads
// element 2; a number outside the array gives fMissing. The tags let a failed check name the
// public method that was called.
float CDocData::Limit(const CFloatArray& a, int32_t nModel, const char* sTag1, const char* sTag2) const
{
    if (!VCHECK_EXPR(nModel > 0, "nModel > 0", sTag1))
        return fMissing;
    if (!VCHECK_EXPR(nModel <= a.GetNumElements(), "nModel <= GetNumElements()", sTag2))
        return fMissing;
    return a.GetBuffer()[nModel - 1];
}

float CDocData::GetHiMax(int32_t nModel) const
{
    return Limit(m_HiMax, nModel, "CDocData::GetHiMax 1", "CDocData::GetHiMax 2");
}

float CDocData::GetSMax(int32_t nModel) const
{
    return Limit(m_SMax, nModel, "CDocData::GetSMax 1", "CDocData::GetSMax 2");
}

float CDocData::GetSiS0Max(int32_t nModel) const
{
    return Limit(m_SiS0Max, nModel, "CDocData::GetSiS0Max 1", "CDocData::GetSiS0Max 2");
}

float CDocData::GetSignificanceLevelValue() const
{
    // The check only reports; the level is looked up in any case. m_nSignificanceLevel is a code
    // that SignificanceLevel translates, not the percentage itself.
    VCHECK_EXPR(m_nDocumentType == PM_PREDEFINED, "m_nDocumentType == PM_PREDEFINED",
                "CDocData::GetSignificanceLevelValue");
    return SignificanceLevel(m_nSignificanceLevel);
}

void CDocData::Serialize(plat::CArchive& ar)
{
    // These helpers take pointers so that one list of fields serves both directions, which keeps
    // the written and read order identical.
    auto ints = [&ar](std::initializer_list<int32_t*> l) {
        for (int32_t* p : l) {
            if (ar.IsStoring())
                ar << *p;
            else
                ar >> *p;
        }
    };
    auto bools = [&ar](std::initializer_list<bool*> l) {
        for (bool* p : l) {
            if (ar.IsStoring())
                ar.WriteBool32(*p);
            else
                *p = ar.ReadBool32();
        }
    };
    auto floats = [&ar](std::initializer_list<float*> l) {
        for (float* p : l) {
            if (ar.IsStoring())
                ar << *p;
            else
                ar >> *p;
        }
    };
    auto strs = [&ar](std::initializer_list<std::string*> l) {
        for (std::string* p : l) {
            if (ar.IsStoring())
                ar << *p;
            else
                ar >> *p;
        }
    };
    // The order of the calls below is the stored format. Moving, adding or removing an entry makes
    // data stored earlier unreadable.
    auto body = [&](CDocData& d) {
        for (auto& v : d.m_aSelVector)
            v.Serialize(ar);
        ints({&d.m_nDocumentType});
        bools({&d.m_bIsDesign});
        ints({&d.m_anPlotParam[0], &d.m_anPlotParam[1], &d.m_anPlotParam[2], &d.m_anPlotParam[3]});
        strs({&d.m_sPlotParam});
        bools({&d.m_bTotExpVarX, &d.m_bTotExpVarY});
        // Two placeholders keep their positions in the stored layout: they are written as 0, and
        // whatever is read into them is discarded.
        int32_t reserved1 = 0, reserved2 = 0;
        ints({&d.m_nNumMainXVar, &d.m_nNumXVar, &d.m_nNumPriXVar, &reserved1, &reserved2, &d.m_nNumSam,
              &d.m_nNumRefSam, &d.m_nNumDesignVar});
        bools({&d.m_bHasPCs});
        strs({&d.m_sFileName});
        ints({&d.m_nValidation, &d.m_nCurTextWarning});
        bools({&d.m_bHasNamesCVS});
        ints({&d.m_nSignificanceLevel});
        bools({&d.m_bPlotRS});
        ints({&d.m_nSurfaceTypeRS});
        floats({&d.m_fMin1RS, &d.m_fMax1RS, &d.m_fMin2RS, &d.m_fMax2RS, &d.m_fMin3RS, &d.m_fMax3RS});
        strs({&d.m_sAxis1NameRS, &d.m_sAxis2NameRS, &d.m_sAxis3NameRS, &d.m_sYNameRS});
        ints({&d.m_nX1RS, &d.m_nX2RS, &d.m_nX3RS, &d.m_nYVarRS, &d.m_bUsePCRS, &d.m_nPCRS});
        for (CFloatArray* p : {&d.m_afTotExpVarX, &d.m_afTotExpVarY, &d.m_afValuesRS, &d.m_afFixedValuesRS,
                               &d.m_afLowRS, &d.m_afHighRS, &d.m_SMax, &d.m_SiS0Max, &d.m_HiMax})
            p->Serialize(ar);
        // The names are stored as a count followed by that many strings, so the list can have any
        // length, including zero.
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<uint32_t>(d.m_asVarNamesRS.size()));
            for (const auto& s : d.m_asVarNamesRS)
                ar << s;
        } else {
            const uint32_t n = ar.ReadCount(1);
            d.m_asVarNamesRS.clear();
            for (uint32_t i = 0; i < n; ++i)
                d.m_asVarNamesRS.push_back(ar.ReadString());
        }
        d.m_afGridToValueRS.Serialize(ar);
        d.m_afBorderRS.Serialize(ar);
    };
    if (ar.IsStoring()) {
        body(*this);
        return;
    }
    // Loading fills a new object; this one changes only when everything was read.
    CDocData d;
    body(d);
    // Every field that body reads must also be taken over in this list, or its loaded value is
    // lost with d. Fields that are not stored, such as the data object pointers and the plot
    // look-up, keep the values this object already has.
    m_aSelVector = d.m_aSelVector;
    m_nDocumentType = d.m_nDocumentType;
    m_bIsDesign = d.m_bIsDesign;
    m_anPlotParam = d.m_anPlotParam;
    m_sPlotParam = d.m_sPlotParam;
    m_bTotExpVarX = d.m_bTotExpVarX;
    m_bTotExpVarY = d.m_bTotExpVarY;
    m_nNumMainXVar = d.m_nNumMainXVar;
    m_nNumXVar = d.m_nNumXVar;
    m_nNumPriXVar = d.m_nNumPriXVar;
    m_nNumSam = d.m_nNumSam;
    m_nNumRefSam = d.m_nNumRefSam;
    m_nNumDesignVar = d.m_nNumDesignVar;
    m_bHasPCs = d.m_bHasPCs;
    m_sFileName = d.m_sFileName;
    m_nValidation = d.m_nValidation;
    m_nCurTextWarning = d.m_nCurTextWarning;
    m_bHasNamesCVS = d.m_bHasNamesCVS;
    m_nSignificanceLevel = d.m_nSignificanceLevel;
    m_bPlotRS = d.m_bPlotRS;
    m_nSurfaceTypeRS = d.m_nSurfaceTypeRS;
    m_fMin1RS = d.m_fMin1RS;
    m_fMax1RS = d.m_fMax1RS;
    m_fMin2RS = d.m_fMin2RS;
    m_fMax2RS = d.m_fMax2RS;
    m_fMin3RS = d.m_fMin3RS;
    m_fMax3RS = d.m_fMax3RS;
    m_sAxis1NameRS = d.m_sAxis1NameRS;
    m_sAxis2NameRS = d.m_sAxis2NameRS;
    m_sAxis3NameRS = d.m_sAxis3NameRS;
    m_sYNameRS = d.m_sYNameRS;
    m_nX1RS = d.m_nX1RS;
    m_nX2RS = d.m_nX2RS;
    m_nX3RS = d.m_nX3RS;
    m_nYVarRS = d.m_nYVarRS;
    m_bUsePCRS = d.m_bUsePCRS;
    m_nPCRS = d.m_nPCRS;
    // The arrays and matrices are handed over from d, which is discarded on return, so it does not
    // matter what they hold there afterwards.
    m_afTotExpVarX.TakeOver(d.m_afTotExpVarX);
    m_afTotExpVarY.TakeOver(d.m_afTotExpVarY);
    m_afValuesRS.TakeOver(d.m_afValuesRS);
    m_afFixedValuesRS.TakeOver(d.m_afFixedValuesRS);
    m_afLowRS.TakeOver(d.m_afLowRS);
    m_afHighRS.TakeOver(d.m_afHighRS);
    m_SMax.TakeOver(d.m_SMax);
    m_SiS0Max.TakeOver(d.m_SiS0Max);
    m_HiMax.TakeOver(d.m_HiMax);
    m_asVarNamesRS = std::move(d.m_asVarNamesRS);
    m_afGridToValueRS.TakeOver(d.m_afGridToValueRS);
    m_afBorderRS.TakeOver(d.m_afBorderRS);
    // The bi-plot vectors are not stored. The state is assigned directly, not through
    // SetBiPlotState, so vectors already held stay until they are replaced, state 0 is set through
    // that method, or the object is destroyed.
    m_nBiPlotState = 0;
}
