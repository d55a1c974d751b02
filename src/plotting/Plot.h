#pragma once
// Plot objects: the data one plot of a pane shows, apart from how it is laid out and drawn. A plot
// holds up to three plotted vectors read from the document's data, copies of the vector
// selections they were made from, the range it spans and its counts of present and missing
// elements. Line, histogram, normal-probability and box plots take one vector; scatter,
// mean-and-deviation and predicted-with-deviation plots two; the 3-D scatter three; the matrix plot
// a block or a response surface.
//
// Initialize and CalculatePlot answer 0 (drawable), 1 (the plot told the user why it is not) or 2
// (nothing present). A position where any plotted value is missing counts as missing.

#include "numeric/FloatArray.h"
#include "numeric/FloatGeometry.h"
#include "numeric/FloatMatrix.h"
#include "platform/Object.h"
#include "plotting/PlotTypes.h"
#include "plotting/VectorSpec.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAllowedCommands;
class CDocData;
class CPlotVector;
class CResData;
struct SBrowserTextSource;

/// Vectors per graph plot type; another type fails "NoOfVectors" and counts 1.
int32_t NoOfVectors(int32_t nPlotType);

class CPlot : public plat::CObject {
    DECLARE_SERIAL(CPlot)

public:
    CPlot();
    ~CPlot() override;
    CPlot(const CPlot&) = delete;

    /// Stores the document data and the plot number and copies the document's three selections.
    virtual int32_t Initialize(CDocData* pDocData, int32_t nPlotNo);
    /// Deep copy: the target owns copies of the source's vectors.
    virtual CPlot& operator=(const CPlot& src);
    /// The plural name of the elements vector nVec (0 to 2) holds along plot axis nAxis.
    virtual void GetVectorName(std::string& sOut, int32_t nVec, int32_t nAxis) const;
    virtual int32_t GetVectorProperty(int32_t n) const;
    virtual int32_t GetIndexPC(int32_t nVecNo) const;
    virtual void GetSelPriXVarName(std::string& sOut, int32_t nVecNo, int32_t nKind, int32_t nArg) const;
    virtual void GetSelXVarName(std::string& sOut, int32_t nVecNo) const;
    virtual void GetSelYVarName(std::string& sOut, int32_t nVecNo) const;
    virtual int32_t GetNoOfPages() const { return 1; }
    virtual int32_t CalculatePlot() { return 0; }
    void Serialize(plat::CArchive& ar) override;

    int32_t GetType() const { return m_nPlotType; }
    CVectorSpec GetVectorSpec(int32_t nVecNo) const;
    const CSelVector* GetSelVector(int32_t nVecNo) const;
    CPlotVector* GetPlotVector(int32_t nVecNo) const;
    /// Sets vector nVecNo (1 to 3); the plot owns it from now on.
    void SetPlotVector(int32_t nVecNo, CPlotVector* pVector);

    // Index family (nVecNo 1 to 3): -1 without vector.
    virtual int32_t GetIndexXVar(int32_t nVecNo) const;
    virtual int32_t GetIndexYVar(int32_t nVecNo) const;
    virtual int32_t GetIndexSam(int32_t nVecNo) const;
    virtual int32_t GetIndexGroup(int32_t nVecNo) const;
    virtual int32_t GetIndexModel(int32_t nVecNo) const;
    // Selected-name family (nVecNo 1 to 3): empty without vector.
    virtual void GetSelSamName(std::string& sOut, int32_t nVecNo) const;
    virtual void GetSelGroupName(std::string& sOut, int32_t nVecNo) const;
    virtual void GetSelModelName(std::string& sOut, int32_t nVecNo) const;
    /// The interaction an interaction-effects plot shows (empty for other plots).
    virtual std::string GetInteractionName() const { return {}; }

    // Cell family (nVec 0 to 2, set index, plot axis).
    virtual std::string GetCellName(int32_t nVec, int32_t nIndex, int32_t nAxis) const;
    /// GetCellName without a copy: the stored name, or `sBuf` holding it.
    virtual const std::string& CellNameRef(int32_t nVec, int32_t nIndex, int32_t nAxis,
                                           std::string& sBuf) const;
    virtual std::string GetCellLevelName(int32_t nVec, int32_t nIndex, int32_t nAxis) const;
    virtual std::string GetCellNumRaw(int32_t nVec, int32_t nIndex, int32_t nAxis) const;
    virtual std::string GetCellNumSet(int32_t nVec, int32_t nIndex, int32_t nAxis) const;
    virtual int32_t GetVectorLength(int32_t nVec, int32_t nAxis) const;
    virtual int32_t GetFirstSetIndex(int32_t nVec, int32_t nAxis) const;
    virtual int32_t GetLastSetIndex(int32_t nVec, int32_t nAxis) const;
    virtual void GetSelectName(std::string& sOut, int32_t nVec) const;

    /// Calibration/validation code, segment and reference flag of element n along axis 0, from the
    /// first vector with such codes; without one a report and -1, -99, -1.
    int32_t GetPropCalVal(int32_t n) const;
    int32_t GetPropCVS(int32_t n) const;
    int32_t GetPropRefSample(int32_t n) const;
    /// "Cal" or "Val" for element n; true when the text is not empty.
    bool GetCalValText(int32_t n, std::string& s) const;
    /// The model vector 1 was read for, and the two models of a discrimination-power vector.
    void GetModelName(std::string& s) const;
    void GetModelNames(std::string& s1, std::string& s2) const;

    // --- what a pane asks of its plots ---
    /// Vector 1 runs over samples / X-variables / Y-variables.
    bool IsSampleOriented() const;
    bool IsXVarOriented() const;
    bool IsYVarOriented() const;
    /// Browser records the plot needs: one per element (rows times columns of a matrix plot).
    virtual int32_t GetNoOfBrowserRecords() const { return std::max(0, m_nElements); }
    /// A vector holds calibration and validation samples in one matrix (validation type 6).
    bool HasCalValSamples() const;
    /// Blanks the calibration or validation samples of every vector; TRUE when the first vector's
    /// validation type is 0 or 5 (see Plot.cpp).
    bool CheckCalVal(bool bCal, bool bVal, bool* pbChanged, CAllowedCommands* pAllowed, bool bAdjust);

    /// Reads one vector of result matrix nMatrixId along nDir (0 rows, 1 columns, 2 planes) at the
    /// given indices into pData; FALSE when the result has no such matrix or its kinds differ.
    static bool ReadResultData(CResData* pResult, int32_t nMatrixId, int32_t nDir, int32_t nIndex1,
                               int32_t nRowType, int32_t nIndex2, int32_t nColType, int32_t nIndex3,
                               int32_t nPlnType, CFloatArray* pData);

    // --- members ---
    int32_t m_nPlotNo = 0;
    std::array<CSelVector, 3> m_aSelVector;
    CPlotVector* m_pVector1 = nullptr;
    CPlotVector* m_pVector2 = nullptr;
    CPlotVector* m_pVector3 = nullptr;
    CDocData* m_pDocData = nullptr;
    std::array<float, 3> m_fMin{0.0f, 0.0f, 0.0f};
    std::array<float, 3> m_fMax{0.0f, 0.0f, 0.0f};
    float m_fFirstSetIdx = 0.0f;
    float m_fLastSetIdx = 0.0f;
    int32_t m_nMissing = 0;
    int32_t m_nPresent = 0;
    int32_t m_nElements = 0;
    int32_t m_nPlotType = 0;
    bool m_bPropCalVal = false;
    bool m_bPropCVS = false;
    bool m_bPropRefSample = false;
    int32_t m_nReadParam = 0;

    /// The source point records read this plot's names from; it forgets the plot when the plot goes.
    const std::shared_ptr<SBrowserTextSource>& TextSource() const { return m_pTextSource; }

protected:
    const CPlotVector* CalValVector() const;
    /// Vector nVec (0 to 2) for the nVec operations; reports "<tag> 1" / "<tag> 2".
    const CPlotVector* VecAt(int32_t nVec, const char* sTag) const;
    /// Vector nVecNo (1 to 3) for the index and name families; reports "<tag> 0" and "<tag> 1".
    const CPlotVector* VecNo(int32_t nVecNo, const char* sTag) const;
    /// An index of vector nVecNo (1 to 3) read by `get`; -1 without vector.
    int32_t IndexOf(int32_t nVecNo, const char* sTag, int32_t (CPlotVector::*get)() const) const;
    /// A selected name of vector nVecNo (1 to 3) read by `get`; empty without vector.
    void SelNameOf(std::string& sOut, int32_t nVecNo, const char* sTag,
                   const std::string& (CPlotVector::*get)() const) const;
    /// Property nKind (1 level name, 2 raw number, 3 set number) of a cell of vector nVec (0 to 2);
    /// empty without vector.
    std::string CellProperty(int32_t nVec, int32_t nIndex, int32_t nAxis, int32_t nKind,
                             const char* sTag) const;
    /// Reads a new vector from the document's selection nSel (0 to 2); null after a report.
    CPlotVector* ReadNewVector(int32_t nSel, const char* sCreateTag, const char* sReadTag, bool bReadParam);
    /// Assertion for a source of another plot type; true when the copy may go on.
    bool CheckSameType(const CPlot& src, int32_t nType, const char* sTag, const char* sText) const;

private:
    std::shared_ptr<SBrowserTextSource> m_pTextSource;
};

/// Base of the plots drawn as graphs from one to three vectors.
class CGraphPlot : public CPlot {
public:
    ~CGraphPlot() override = default;
};

class COneVectorPlot : public CGraphPlot {
public:
    int32_t Initialize(CDocData* pDocData, int32_t nPlotNo) override;
};

class C1VPlot : public COneVectorPlot {
    DECLARE_SERIAL(C1VPlot)

public:
    C1VPlot();
    int32_t CalculatePlot() override;
    void Serialize(plat::CArchive& ar) override;
};

class CHisPlot : public COneVectorPlot {
    DECLARE_SERIAL(CHisPlot)

public:
    static constexpr int32_t MAX_BARS = 100;
    CHisPlot();
    CPlot& operator=(const CPlot& src) override;
    int32_t CalculatePlot() override;
    void Serialize(plat::CArchive& ar) override;
    /// Sets the number of bars (1 to 100), recounts them and sets the vertical maximum.
    void SetNoOfBars(int32_t nBars);
    void CountBars();
    void CalcMoments();

    std::array<int32_t, MAX_BARS> m_anBarCount{};
    float m_fMaxBarCount = 0.0f;
    int32_t m_nNoOfBars = -1;
    float m_fBarWidth = 0.0f;
    float m_fTotalArea = 0.0f;
    bool m_bMomentsValid = false;
    float m_fMean = 0.0f;
    float m_fSDev = 0.0f;
    float m_fVariance = 0.0f;
    float m_fKurtosis = 0.0f;
    float m_fSkewness = 0.0f;
};

class CCNDPlot : public COneVectorPlot {
    DECLARE_SERIAL(CCNDPlot)

public:
    CCNDPlot();
    CPlot& operator=(const CPlot& src) override;
    /// Reads the vector afresh (when the plot has document data), applies the residual options,
    /// sorts and scores it.
    int32_t CalculatePlot() override;
    void Serialize(plat::CArchive& ar) override;
    /// The set index before sorting of the value drawn at sorted position nSetIdx.
    int32_t GetOrgSetSeq(int32_t nSetIdx) const;
    void MakeCND();

    CFloatArray m_NormScore;
    CFloatArray m_CumPercent;
    CFloatArray m_OrgSetSeq;
};

class CBoxPlot : public COneVectorPlot {
    DECLARE_SERIAL(CBoxPlot)

public:
    CBoxPlot();
    CPlot& operator=(const CPlot& src) override;
    int32_t CalculatePlot() override;
    void Serialize(plat::CArchive& ar) override;
    float GetPercMin(int32_t nSetIdx) const;
    float GetPerc25(int32_t nSetIdx) const;
    float GetPercMedium(int32_t nSetIdx) const;
    float GetPerc75(int32_t nSetIdx) const;
    float GetPercMax(int32_t nSetIdx) const;
    /// 0 when row i is in order (minimum to maximum); otherwise the message and 1.
    int32_t CheckPercentiles(int32_t i);

    int32_t m_eXVarDir = 0;
    CFloatArray m_PercMin;
    CFloatArray m_Perc25;
    CFloatArray m_PercMedium;
    CFloatArray m_Perc75;
    CFloatArray m_PercMax;
    CFloatArray m_StatNSamp;

private:
    float Perc(const CFloatArray& a, int32_t nSetIdx, const char* sTag) const;
};

class CTwoVectorPlot : public CGraphPlot {
public:
    int32_t Initialize(CDocData* pDocData, int32_t nPlotNo) override;
    // Names and point kinds come from the vectors' element records: a run of points reads them
    // there (C2DGraphLayout::PlotPointRun).
    const std::string& CellNameRef(int32_t nVec, int32_t nIndex, int32_t nAxis, std::string& sBuf) const final
    {
        return CPlot::CellNameRef(nVec, nIndex, nAxis, sBuf);
    }
    int32_t GetVectorProperty(int32_t n) const final { return CPlot::GetVectorProperty(n); }
};

/// Scatter plot with its fit statistics: 0 RMSE, 1 SE corrected for the bias, 2 bias, 3 slope,
/// 4 offset, 5 correlation, 6 SE of x about its line on y.
class C2VPlot : public CTwoVectorPlot {
    DECLARE_SERIAL(C2VPlot)

public:
    C2VPlot();
    CPlot& operator=(const CPlot& src) override;
    int32_t CalculatePlot() override;
    void Serialize(plat::CArchive& ar) override;
    void CalcStatistics();
    float GetXLimit(int32_t nPlotId) const;
    float GetYLimit(int32_t nPlotId) const;

    std::array<float, 7> m_afStat{};

private:
    float Limit(int32_t nVecNo, int32_t nPlotId) const;
};

class CMnSPlot : public CTwoVectorPlot {
    DECLARE_SERIAL(CMnSPlot)

public:
    CMnSPlot();
    int32_t CalculatePlot() override;
    void Serialize(plat::CArchive& ar) override;
};

class CPwDPlot : public CTwoVectorPlot {
    DECLARE_SERIAL(CPwDPlot)

public:
    CPwDPlot();
    int32_t Initialize(CDocData* pDocData, int32_t nPlotNo) override;
    CPlot& operator=(const CPlot& src) override;
    int32_t CalculatePlot() override;
    void Serialize(plat::CArchive& ar) override;

    float m_fMinDeviation;
};

class CThreeVectorPlot : public CGraphPlot {
public:
    int32_t Initialize(CDocData* pDocData, int32_t nPlotNo) override;
};

class C3VPlot : public CThreeVectorPlot {
    DECLARE_SERIAL(C3VPlot)

public:
    C3VPlot();
    CPlot& operator=(const CPlot& src) override;
    int32_t CalculatePlot() override;
    void Serialize(plat::CArchive& ar) override;
};

/// Base of the matrix plots.
class CMatrixGraphPlot : public CPlot {
public:
    ~CMatrixGraphPlot() override = default;
};

class C2DMatrixPlot : public CMatrixGraphPlot {
public:
    int32_t Initialize(CDocData* pDocData, int32_t nPlotNo) override;
    int32_t GetNoOfBrowserRecords() const override
    {
        return static_cast<int32_t>(std::clamp<int64_t>(int64_t{m_nNoOfRows} * m_nNoOfCols, 0, INT32_MAX));
    }

    int32_t m_nNoOfRows = 0;
    int32_t m_nNoOfCols = 0;
};

/// A matrix block, or in response-surface mode the 25 x 25 grid of a response surface.
class CMatPlot : public C2DMatrixPlot {
    DECLARE_SERIAL(CMatPlot)

public:
    using MissTable = std::array<std::array<bool, RESP_SURF_DIM>, RESP_SURF_DIM>;

    CMatPlot();
    ~CMatPlot() override;
    int32_t Initialize(CDocData* pDocData, int32_t nPlotNo) override;
    CPlot& operator=(const CPlot& src) override;
    void GetVectorName(std::string& sOut, int32_t nVec, int32_t nAxis) const override;
    int32_t CalculatePlot() override;
    void Serialize(plat::CArchive& ar) override;

    bool InitPlotMatrix();
    float GetMatValue(int32_t nRow, int32_t nCol) const;
    /// Whether grid cell (nRow, nCol), positions 1 to 25, is outside the region; FALSE outside the
    /// grid after the report.
    bool IsMissRS(int32_t nRow, int32_t nCol) const;
    float ToFloatScale(int32_t nAxis, float fPos) const;
    float ToIntScale(int32_t nAxis, float fValue) const;
    /// Grid positions to values in place: left and right on axis 0, top and bottom on axis 1.
    void ToFloatRect(CFloatRect& r) const;
    void ToFloatPoint(float& x, float& y) const;
    void AdjustRanges(float& fAxis1Low, float& fAxis1High, float& fAxis0Low, float& fAxis0High) const;
    void GetZRange(float f1, float f2, float f3, float f4, float* pMin, float* pMax) const;

    int32_t m_nUpAngle = 35;
    int32_t m_nRightAngle = -25;
    bool m_bRespSurf = false;
    int32_t m_nSurfaceTypeRS = -1;
    std::vector<std::string> m_asVarNamesRS;
    CFloatMatrix m_afGridToValueRS;
    CFloatMatrix m_afBorderRS;
    std::unique_ptr<MissTable> m_pMissRS;
    std::array<std::string, 12> m_asLabelRS;
    std::array<float, 4> m_afRangeRS{};
    std::string m_sAxis1NameRS;
    std::string m_sAxis2NameRS;
};
