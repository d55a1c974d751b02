#pragma once
// The document data of a viewer: what it shows, shared by its panes, plots and layouts. The kind
// of viewer, the data object behind it, the three vector selections plots are made from, the
// matrix and plot look-ups, the summary numbers of a result, the sample-grouping choices, the
// bi-plot vectors, classification limits and the response-surface parameters and grid.

#include "numeric/FloatArray.h"
#include "numeric/FloatMatrix.h"
#include "platform/Object.h"
#include "plotting/MatrixLookUp.h"
#include "plotting/PlotLookUp.h"
#include "plotting/PlotTypes.h"
#include "plotting/PlotVector.h"
#include "plotting/VectorSpec.h"
#include "sets/Set.h"

#include <array>
#include <list>
#include <memory>
#include <string>
#include <vector>

class CData;
class CRawData;
class CResData;
class CSubOpt;

class CDocData : public plat::CObject {
    DECLARE_SERIAL(CDocData)

public:
    CDocData();
    ~CDocData() override;
    CDocData(const CDocData&) = delete;
    CDocData& operator=(const CDocData&) = delete;

    /// The stored form of the document data inside an embedded plot; loading reads into a new
    /// object and takes it over only when complete, then sets the bi-plot state to 0.
    void Serialize(plat::CArchive& ar) override;
    /// Resets the three selections (selection 1 unlinked, 2 and 3 linked).
    virtual void ResetVectors();

    int32_t GetDocType() const { return m_nDocumentType; }
    CResData* ResData() const { return m_pResData; }
    CRawData* RawData() const { return m_pRawData; }
    bool HasPCs() const { return m_bHasPCs; }
    int32_t GetNumSam() const { return m_nNumSam; }
    bool IsDesignDataSet() const { return m_bIsDesign; }
    /// The data object of the document (result, none or table); another type fails
    /// "CDocData::FileData".
    CData* FileData() const;

    /// A copy of selection nVecNo's vector description with its matrix name set from the code.
    CVectorSpec GetVectorSpec(int32_t nVecNo);
    void SetVectorSpec(int32_t nVecNo, CVectorSpec spec);

    void GetPlotHeaderPD(int32_t idPlot, std::string& sHeader, std::string asAxis[3]) const;
    void GetPlotIDType(int32_t idPlot, int32_t& nType) const;
    bool GetTotExpVar(int32_t nPC, float& f) const;
    bool GetTotExpVarY(int32_t nPC, float& f) const;
    /// "FrzCal" for -4; otherwise segment name nSegNo (from 1).
    std::string GetCVSName(int32_t nSegNo) const;
    std::string GetHeaderRS() const { return m_sHeaderRS; }
    void GetPlotHeaderRS(int32_t idPlot, std::string& sHeader, std::string asAxis[3]) const;
    /// Whether a grid node lies outside the experimental region; a position outside the 25 x 25
    /// grid fails "CDocData::IsMissRS-1" to "-4" and answers false.
    bool IsMissRS(int32_t nRow, int32_t nCol) const;
    std::string GetRangeRS1() const { return Range(m_fMin1RS, m_fMax1RS); }
    std::string GetRangeRS2() const { return Range(m_fMin2RS, m_fMax2RS); }
    std::string GetRangeRS3() const { return Range(m_fMin3RS, m_fMax3RS); }
    std::string GetMinRS1() const { return Value(m_fMin1RS); }
    std::string GetMaxRS1() const { return Value(m_fMax1RS); }
    std::string GetMinRS2() const { return Value(m_fMin2RS); }
    std::string GetMaxRS2() const { return Value(m_fMax2RS); }
    std::string GetMinRS3() const { return Value(m_fMin3RS); }
    std::string GetMaxRS3() const { return Value(m_fMax3RS); }
    /// True when the user's mixture-component unit is percentages (0); another unit than 0 or 1
    /// fails "CDocData::UsePercentage 1" and answers true.
    bool UsePercentage() const;

    /// Adapts a pane's sample-grouping options to the result (result viewers only).
    void PrepareSubOpt(CSubOpt& SubOpt, std::vector<int32_t>* anSamGroup,
                       std::list<std::string>* pGroupNames);

    /// Takes over four vectors (pair 1 and pair 2), deleting the old ones.
    void SetBiPlotVectors(CPlotVector* apPair1[2], CPlotVector* apPair2[2]);
    /// 0 deletes the four vectors; 1 and 2 choose the pair GetBiPlotVector copies.
    void SetBiPlotState(int32_t n);
    int32_t GetBiPlotState() const { return m_nBiPlotState; }
    /// New copies of the current pair (the caller owns them); state 0 fails
    /// "CDocData::GetBiPlotVector".
    void GetBiPlotVector(CPlotVector*& p1, CPlotVector*& p2) const;

    float GetHiMax(int32_t nModel) const;
    float GetSMax(int32_t nModel) const;
    float GetSiS0Max(int32_t nModel) const;
    /// The significance level of the classification limits in percent (result viewers only).
    float GetSignificanceLevelValue() const;

    void SetSubOptParam1(int32_t n) { m_anSubOptParam[0] = n; }
    void SetSubOptParam2(int32_t n) { m_anSubOptParam[1] = n; }
    void SetSubOptParam3(int32_t n) { m_anSubOptParam[2] = n; }
    void SetSubOptParam4(int32_t n) { m_anSubOptParam[3] = n; }
    void SetSubOptParam5(int32_t n) { m_nSubOptParam5 = n; }
    void SetSubOptSetA(CSet s) { m_SubOptSetA = std::move(s); }
    void SetSubOptSetB(CSet s) { m_SubOptSetB = std::move(s); }
    CSet GetSubOptSetA() const { return m_SubOptSetA; }
    CSet GetSubOptSetB() const { return m_SubOptSetB; }

    // --- members (the viewer documents, panes and plots fill and read them) ---
    std::array<CSelVector, 3> m_aSelVector;
    bool m_bBiPlot = false;
    std::string m_sFileName;
    CRawData* m_pRawData = nullptr;
    int32_t m_nDocumentType = PM_PREDEFINED;
    bool m_bIsDesign = false;
    bool m_bHasRefSam = false;
    std::array<int32_t, 4> m_anPlotParam{-1, -1, -1, -1};
    std::string m_sPlotParam;
    CFloatArray m_afTotExpVarX;
    CFloatArray m_afTotExpVarY;
    bool m_bTotExpVarX = false, m_bTotExpVarY = false;
    CPlotLookUp m_PlotLookUp;
    CMatrixLookUp m_MatrixLookUp;
    int32_t m_nNumMainXVar = 0;
    int32_t m_nNumXVar = 0;
    CSet m_KeepOutPriXSet;
    int32_t m_nNumPriXVar = 0;
    int32_t m_nNumSam = 0;
    int32_t m_nNumRefSam = 0;
    int32_t m_nNumDesignVar = 0;
    bool m_bHasPCs = false;
    CResData* m_pResData = nullptr;
    int32_t m_nValidation = -1;
    int32_t m_nCurTextWarning = 1;
    int32_t m_nBiPlotState = 0;
    std::array<CPlotVector*, 4> m_apBiPlotVec{nullptr, nullptr, nullptr, nullptr};
    tagSGAllows m_SGAllows;
    std::vector<std::string> m_NamesCVS;
    bool m_bHasNamesCVS = false;
    CFloatArray m_HiMax;
    CFloatArray m_SMax;
    CFloatArray m_SiS0Max;
    int32_t m_nSignificanceLevel = -1;
    /// The significance test method of a designed-experiment result (its text through
    /// SignifTestMethod2Str).
    int32_t m_nSignifTestMethod = 0;
    // The choices the designed-experiment builders leave for the table and effect plots (not
    // stored): the design variable or X term (from 1), the response (from 1), the chosen
    // reference samples as interval text, and the two variables of an interaction when given.
    int32_t m_nSelXVar = 0;
    int32_t m_nSelYVar = 0;
    std::string m_sSelRefSamples;
    int32_t m_nRSVar1 = 0;
    int32_t m_nRSVar2 = 0;
    bool m_bIntVarsGiven = false;
    /// A copy of the chosen reference samples' text.
    std::string GetRefSamSetText() const { return m_sSelRefSamples; }
    /// What the grouped plots are grouped by, shown in the identification line (may be empty).
    std::string m_sGroupText;
    // Three-way PLS results: the regression-coefficient mode (1 primary, 2 secondary, 3 Y only),
    // the current primary and secondary X-variables (from 1), and the ranges shown instead of
    // them when the range flag is on.
    int32_t m_n3WayMode = 0;
    int32_t m_nCurPriXVar = 0;
    int32_t m_nCurSecXVar = 0;
    bool m_b3WayRange = false;
    CSet m_3WayPriRange;
    CSet m_3WaySecRange;
    CFloatArray m_afValuesRS;
    bool m_bPlotRS = false;
    float m_fMin1RS = 0.0f, m_fMax1RS = 0.0f, m_fMin2RS = 0.0f, m_fMax2RS = 0.0f, m_fMin3RS = 0.0f,
          m_fMax3RS = 0.0f;
    std::string m_sAxis1NameRS, m_sAxis2NameRS, m_sAxis3NameRS;
    int32_t m_nSurfaceTypeRS = -1;
    std::vector<std::string> m_asVarNamesRS;
    CFloatMatrix m_afGridToValueRS;
    CFloatMatrix m_afBorderRS;
    std::array<std::array<int32_t, RESP_SURF_DIM>, RESP_SURF_DIM> m_abMissRS{};
    std::string m_sYNameRS;
    int32_t m_nX1RS = -1, m_nX2RS = -1, m_nX3RS = -1, m_nYVarRS = 0, m_bUsePCRS = 0, m_nPCRS = 0;
    CFloatArray m_afFixedValuesRS;
    CFloatArray m_afLowRS, m_afHighRS;
    std::string m_sHeaderRS;
    std::string m_sText2;
    std::array<int32_t, 4> m_anSubOptParam{0, 0, 0, 0};
    CSet m_SubOptSetA, m_SubOptSetB;
    int32_t m_nSubOptParam5 = 0;
    std::array<int32_t, 7> m_anPlotOption{0, 0, 0, 0, 0, 0, 0};

private:
    std::string Range(float fMin, float fMax) const;
    std::string Value(float f) const;
    void DeleteBiPlotVectors();
    float Limit(const CFloatArray& a, int32_t nModel, const char* sTag1, const char* sTag2) const;
};
