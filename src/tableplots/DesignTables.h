#pragma once
// The tables of designed-experiment results: the analysis of variance of one response (summary,
// intercept and X-variable rows, model check and lack of fit when the result has them, with the
// coefficients, their standard errors and the stationary point), the significance of every effect
// for every response, and one response's detailed effects for one testing method. Every number is
// read from the result; the only arithmetic is the square of the multiple correlation.

#include "tableplots/NumericLayout.h"
#include "tableplots/NumericPlot.h"

#include <cstdint>
#include <string>
#include <vector>

class CResData;

/// Result types of the effects overview.
enum EEffOvwType : int32_t { eNone = 0, eRS = 1, eAOE_2 = 2, eAOE_2C = 3, eAOE_N = 4 };

// --- cell texts ---

/// A table number: "%3d" of the nearest integer (three blanks when missing), "%.4f" for a p-value
/// ("     m" when missing), otherwise FormatFloat(8, 3) widened to 10 characters.
std::string DesignCellText(float fValue, bool bInteger, bool bPValue);
/// The three-character significance symbol of a p-value, signed by fSign when bSigned.
std::string SignificanceSymbol(float fPValue, float fSign, bool bSigned);
/// The COSCIND level of a running minimum p-value: "   NS", "   5%", "   1%", " 0.5%", " 0.1%".
std::string CoscindLevel(float fMinP);
/// The COSCIND display of one response: the effects by ascending |effect| (ties in row order),
/// each name padded to nWidth and followed by the level of the smallest p-value so far.
std::vector<std::string> CoscindColumn(const std::vector<std::string>& names,
                                       const std::vector<float>& effects, const std::vector<float>& pValues,
                                       size_t nWidth);

class CANOVATabPlot : public CNumericPlot {
    DECLARE_SERIAL(CANOVATabPlot)

public:
    static constexpr int32_t TAB_COLS = 8;
    CANOVATabPlot();
    int32_t Initialize(CDocData* pDocData, int32_t nPlotNo) override;
    CPlot& operator=(const CPlot& src) override;
    using CNumericPlot::GetNoOfPages;
    int32_t GetNoOfPages(int32_t nLines, int32_t nColumns) override;
    /// The value at row, table column; missing outside the table (after the report).
    float AnovaTab(int32_t nRow, int32_t nCol) const;
    /// Whether F-ratio and p-value of a row are left blank.
    bool IsBlankTestCell(int32_t nRow) const;
    /// Whether a row is a section header (no values).
    bool IsSectionRow(int32_t nRow) const;
    void SetHeaderTexts();
    /// The texts of one row's cells, list columns 1 to m_nCols - 1.
    std::vector<std::string> RowTexts(int32_t nRow) const;

    int32_t m_nResponse = 1;
    std::vector<float> m_ANOVATable;
    std::vector<std::string> m_HeaderLabels, m_HeaderValues;
    bool m_bANOVASum = false, m_bANOVATab0 = false, m_bANOVATab = false, m_bModCheck = false,
         m_bLackOfFit = false, m_bBCoeff = false, m_bBCoeff0 = false, m_bSTDErr = false, m_bSTDErr0 = false,
         m_bB0UnCent = false, m_bMultCorrCal = false, m_bMultCorrVal = false;
    int32_t m_nFirstVarRow = -1;
    int32_t m_nSummaryRow = 0;
    int32_t m_nVariableRow = 4;
    int32_t m_nModCheckRow = -1;
    int32_t m_nLackOfFitRow = -1;
    int32_t m_nBCoeffCol = -1, m_nSTDErrCol = -1, m_nStatPointCol = -1;
    int32_t m_nStatPointType = 0;
    std::string m_sStatPointName;
    float m_fStatPointValue = 0.0f;
    float m_fB0UnCent = 0.0f;
    float m_fMultCorrCal = 0.0f, m_fMultCorrVal = 0.0f;
    bool m_bOldFormat = false;

protected:
    void StoreOwn(plat::CArchive& ar) const override;
    void LoadOwn(plat::CArchive& ar) override;
    void SwapOwn(CNumericPlot& other) override;
    bool CheckLoaded() const override;

private:
    float& Cell(int32_t r, int32_t c) { return m_ANOVATable[size_t(r) * TAB_COLS + size_t(c)]; }
    void ReadRowNames(CResData& res);
};

class CEffOvwPlot : public CNumericPlot {
    DECLARE_SERIAL(CEffOvwPlot)

public:
    CEffOvwPlot();
    int32_t Initialize(CDocData* pDocData, int32_t nPlotNo) override;
    CPlot& operator=(const CPlot& src) override;
    using CNumericPlot::GetNoOfPages;
    int32_t GetNoOfPages(int32_t nLines, int32_t nColumns) override;
    float ValEff(int32_t r, int32_t c) const;
    float BCoeff(int32_t r, int32_t c) const;
    float Effects(int32_t r, int32_t c) const;
    int32_t GetResTyp() const { return m_nResTyp; }
    /// The cell text of a symbol table (every type but COSCIND).
    std::string FormatCell(int32_t r, int32_t c) const;

    std::vector<float> m_ValEff, m_BCoeff, m_Effects;
    int32_t m_nValMethod = 0;
    int32_t m_nResTyp = eNone;
    int32_t m_nNoOfYVars = 0;

protected:
    void StoreOwn(plat::CArchive& ar) const override;
    void LoadOwn(plat::CArchive& ar) override;
    void SwapOwn(CNumericPlot& other) override;
    bool CheckLoaded() const override;

private:
    float At(const std::vector<float>& a, int32_t r, int32_t c, const char* sTag) const;
};

class CDetEffPlot : public CNumericPlot {
    DECLARE_SERIAL(CDetEffPlot)

public:
    CDetEffPlot();
    int32_t Initialize(CDocData* pDocData, int32_t nPlotNo) override;
    CPlot& operator=(const CPlot& src) override;
    float DetEff(int32_t r, int32_t c) const;
    void MakeHeaderTexts();

    int32_t m_nYVarNo = 1;
    int32_t m_nValMethod = 1;
    std::vector<float> m_DetEff; ///< rows x 3: effect, statistic, p-value
    std::vector<std::string> m_HeaderLabels, m_HeaderValues, m_Confounding;
    float m_fMultCorr = 0.0f;
    float m_fPValCurv = 0.0f;

protected:
    void StoreOwn(plat::CArchive& ar) const override;
    void LoadOwn(plat::CArchive& ar) override;
    void SwapOwn(CNumericPlot& other) override;
    bool CheckLoaded() const override;
};

/// The frame of the three layouts: their plot, looked up for the table when the drawing has not
/// done it yet.
template <class TabPlot>
class CDesignTabLayout : public CTaggedNumericLayout {
public:
    CPlot* GetPlot() const override { return m_pPlot; }
    TabPlot* m_pPlot = nullptr;

protected:
    using CTaggedNumericLayout::CTaggedNumericLayout;
    /// The plot the table is filled from, looked up when InitPlotView has not run yet (the window
    /// may ask for the table before the first drawing); null after a report.
    TabPlot* TablePlot()
    {
        if (!m_pPlot)
            m_pPlot = FirstPlotAs<TabPlot>(Tag("FillTable 1").c_str());
        return m_pPlot;
    }
};

class CANOVATabLayout : public CDesignTabLayout<CANOVATabPlot> {
public:
    CANOVATabLayout();
    void InitPlotView() override;

protected:
    void FillTable(CViewerTable& table) override;
};

class CEffOvwLayout : public CDesignTabLayout<CEffOvwPlot> {
public:
    CEffOvwLayout();
    void InitPlotView() override;

protected:
    void FillTable(CViewerTable& table) override;
};

class CDetEffLayout : public CDesignTabLayout<CDetEffPlot> {
public:
    CDetEffLayout();
    void InitPlotView() override;

protected:
    void FillTable(CViewerTable& table) override;
};

/// Registers the three tables' plots, layouts and run-time classes.
void RegisterDesignTables();
