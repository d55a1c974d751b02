#pragma once
// The records of the regression plots: leverage, predicted versus measured, regression
// coefficients of two-way and three-way models, regression and prediction, and the important
// variables of two-way and three-way models. Their bounds are ranges (SelRanges.h).

#include "plotselect/SelRanges.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CSelLevPlot : public CSelRangedPlot {
public:
    /// Bounds from the leverages "Hi" (33); without them "CSelLevPlot::ReInit,1", nothing more.
    void ReInit(const std::string& sName, CResData* pRes) override;
    void SetPlotSel(const SLeverageDlg& dlg);
    SLeverageDlg GetDialog() const;

    int32_t GetHiValCode() const { return m_nHiValCode; }
    int32_t GetPlotChoice() const { return m_nPlotChoice; }
    int32_t GetPlotType() const { return m_nPlotType; }
    const CVectorSpec& GetHiSpec() const { return m_HiSpec; }

private:
    int32_t m_nHiValCode = 0;
    int32_t m_nPlotChoice = 0;
    CVectorSpec m_HiSpec;
    int32_t m_nPlotType = 0;
    std::string m_sComponents;
};

class CSelPvsMPlot : public CSelRangedPlot {
public:
    /// Bounds and Y names from the calibration predictions "yPredCal" (45).
    void ReInit(const std::string& sName, CResData* pRes) override;
    void SetPlotSel(const SPvsMDlg& dlg);
    SPvsMDlg GetDialog() const;
    /// The default plot's own choice: plot 0 or 1, table 0 none, 1 with the plot, 2 alone.
    void SetPlotChoice(int32_t nChoice, int32_t nTable)
    {
        m_nPlotChoice = nChoice;
        m_nTable = nTable;
    }
    std::string GetGenParam(int32_t nKey) const
    {
        return SingleChoiceParam(nKey, 10, m_r.pcs.nFirst, m_r.pcs.nLast, m_sComponents,
                                 "CSelPvsMPlot::GetGenParam() 1");
    }
    void SetGenParam(const std::string& s) { m_sComponents = s; }
    std::string GetSuggestedPC() const { return NumText(m_r.nSuggestedPC); }

    int32_t GetPlotChoice() const { return m_nPlotChoice; }
    int32_t GetTable() const { return m_nTable; }
    int32_t GetYVar() const { return m_nYVar; }
    int32_t GetPC() const { return m_nPC; }
    const std::string& GetComponents() const { return m_sComponents; }
    const CVectorSpec& GetYPredCalSpec() const { return m_yPredCalSpec; }
    const CVectorSpec& GetYPredValSpec() const { return m_yPredValSpec; }
    const CVectorSpec& GetYRawSpec() const { return m_yRawSpec; }

private:
    int32_t m_nPlotChoice = 0;
    int32_t m_nTable = 0;
    CVectorSpec m_yPredCalSpec, m_yPredValSpec, m_yRawSpec;
    int32_t m_nYVar = 0, m_nPC = 0;
    std::string m_sComponents;
};

class CSelRegCoefPlot : public CSelRangedPlot {
public:
    /// Bounds and Y names from the raw "B" (39) of an unweighted result, else from "BW" (42).
    void ReInit(const std::string& sName, CResData* pRes) override;
    void SetPlotSel(const SRegCoefDlg& dlg);
    SRegCoefDlg GetDialog() const;
    std::string GetGenParam(int32_t nKey) const
    {
        return SingleChoiceParam(nKey, 10, m_r.pcs.nFirst, m_r.pcs.nLast, m_sComponents,
                                 "CSelRegCoefPlot::GetGenParam() 1");
    }
    void SetGenParam(const std::string& s) { m_sComponents = s; }
    std::string GetSuggestedPC() const { return NumText(m_r.nSuggestedPC); }

    bool GetUnweighted() const { return m_bUnweighted; }
    int32_t GetPlotChoice() const { return m_nPlotChoice; }
    int32_t GetPlotType() const { return m_nPlotType; }
    bool GetWeighted() const { return m_bWeighted; }
    bool GetTValues() const { return m_bTValues; }
    bool GetPValues() const { return m_bPValues; }
    bool GetStdError() const { return m_bStdError; }
    const std::string& GetComponents() const { return m_sComponents; }
    const CVectorSpec& GetCoefSpec() const { return m_CoefSpec; }
    const CVectorSpec& GetTValuesSpec() const { return m_TValuesSpec; }
    const CVectorSpec& GetPValuesSpec() const { return m_PValuesSpec; }
    const CVectorSpec& GetStdErrorSpec() const { return m_StdErrorSpec; }

private:
    bool m_bUnweighted = false;
    int32_t m_nPlotChoice = 0;
    int32_t m_nPlotType = 0;
    bool m_bWeighted = true;
    bool m_bTValues = false, m_bPValues = false, m_bStdError = false;
    CVectorSpec m_CoefSpec, m_TValuesSpec, m_PValuesSpec, m_StdErrorSpec;
    std::string m_sComponents;
};

/// The coefficient arrays of three-way PLS (one per number of components: Y by secondary X by
/// primary X) and the record that keeps a line or a matrix of them. The components are the
/// range 1..number of arrays.
class CSelRegCoefPlot3D : public CSelRangedPlot {
public:
    CSelRegCoefPlot3D() { m_r.pcs.nFirst = 1; }
    void ReInit(const std::string& sName, CResData* pRes) override;
    /// Bounds and sets of the coefficients of nComp components (the name lists stay).
    void InitPlotMatrix(int32_t nComp);
    void SetPlotSel(const SRegCoefDlg3D& dlg);
    SRegCoefDlg3D GetDialog() const;
    /// Key 9 the first number of components (1), 10 the number of coefficient arrays, any other
    /// the components text; a key above 10 fails "Akey <= 10".
    std::string GetGenParam(int32_t nKey) const
    {
        return SingleChoiceParam(nKey, 10, m_r.pcs.nFirst, m_r.pcs.nLast, m_sComp,
                                 "CSelRegCoefPlot3D::GetGenParam() 1");
    }
    void SetGenParam(const std::string& s) { m_sComp = s; }

    bool GetUnweighted() const { return m_bUnweighted; }
    int32_t GetXVarMode() const { return m_nXVarMode; }
    int32_t GetFirstComp() const { return m_r.pcs.nFirst; }
    int32_t GetNumComp() const { return m_r.pcs.nLast; }
    const CSet& GetCompSet() const { return m_r.pcs.set; }
    int32_t GetPlotKind() const { return m_nPlotKind; }
    int32_t GetPlotType() const { return m_nPlotType; }
    bool GetWeighted() const { return m_bWeighted; }
    const CVectorSpec& GetRegCoefSpec() const { return m_vsRegCoef; }
    const std::string& GetComp() const { return m_sComp; }
    int32_t GetPriXVarNo() const { return m_nPriXVarNo; }
    int32_t GetSecXVarNo() const { return m_nSecXVarNo; }
    CSet GetPriXVarPlotSet() const { return m_PriXVarPlotSet; }
    CSet GetSecXVarPlotSet() const { return m_SecXVarPlotSet; }

private:
    bool m_bUnweighted = false;
    int32_t m_nXVarMode = 0;
    int32_t m_nPlotKind = 0;
    int32_t m_nPlotType = 0;
    bool m_bWeighted = true;
    CVectorSpec m_vsRegCoef;
    std::string m_sComp;
    int32_t m_nPriXVarNo = 0, m_nSecXVarNo = 0;
    CSet m_PriXVarPlotSet, m_SecXVarPlotSet;
};

/// Predicted against measured Y of one Y variable with its regression coefficients (two-way and
/// three-way) and, on request, the coefficients' t- and p-values. The X variables are 1..the
/// result's number; the coefficients' own X columns are a set apart.
class CSelRegPredPlot : public CSelRangedPlot {
public:
    void ReInit(const std::string& sName, CResData* pRes) override;
    /// Three-way only: bounds from the coefficients of nPC components.
    void InitPlotMatrix(int32_t nPC);
    void SetPlotSel(const SRegPredDlg& dlg);
    SRegPredDlg GetDialog() const;
    std::string GetSuggestedPCText() const { return NumText(m_r.nSuggestedPC); }
    /// Key 9 the first component, 10 the last, 11 the suggested number; any other the chosen
    /// components; above 11 fails "Akey <= 11".
    std::string GetGenParam(int32_t nKey) const
    {
        return SingleChoiceParam(nKey, 11, m_r.pcs.nFirst, m_r.pcs.nLast, m_sComponents,
                                 "CSelRegPredPlot::GetGenParam() 1", NumText(m_r.nSuggestedPC));
    }
    void SetGenParam(const std::string& s) { m_sComponents = s; }

    const std::string& GetComponents() const { return m_sComponents; }
    bool GetUnweighted() const { return m_bUnweighted; }
    const CSet& GetCoefXVarSet() const { return m_CoefXVarSet; }
    bool GetWeighted() const { return m_bWeighted; }
    bool GetTValues() const { return m_bTValues; }
    bool GetPValues() const { return m_bPValues; }
    const CVectorSpec& GetPredCalSpec() const { return m_vsPredCal; }
    const CVectorSpec& GetPredValSpec() const { return m_vsPredVal; }
    const CVectorSpec& GetMeasuredSpec() const { return m_vsMeasured; }
    const CVectorSpec& GetRegCoefSpec() const { return m_vsRegCoef; }
    const CVectorSpec& GetTValuesSpec() const { return m_vsTValues; }
    const CVectorSpec& GetPValuesSpec() const { return m_vsPValues; }

private:
    std::string m_sComponents;
    bool m_bUnweighted = false;
    CSet m_CoefXVarSet;
    bool m_bWeighted = true;
    bool m_bTValues = false, m_bPValues = false;
    CVectorSpec m_vsPredCal, m_vsPredVal, m_vsMeasured, m_vsRegCoef, m_vsTValues, m_vsPValues;
};

/// The important variables of two-way regression models: the coefficients of one Y variable and
/// the loading weights of the components up to the chosen one.
class CSelImpVarPlot : public CSelRangedPlot {
public:
    void ReInit(const std::string& sName, CResData* pRes) override;
    void SetPlotSel(const SImpVarDlg& dlg);
    SImpVarDlg GetDialog() const;

    bool GetUnweighted() const { return m_bUnweighted; }
    bool GetWeighted() const { return m_bWeighted; }
    const CVectorSpec& GetRegCoefSpec() const { return m_vsRegCoef; }
    const CVectorSpec& GetLoadWtSpec() const { return m_vsLoadWt; }

private:
    bool m_bUnweighted = false;
    bool m_bWeighted = true;
    CVectorSpec m_vsRegCoef, m_vsLoadWt;
    std::string m_sComponents, m_sYVar;
};

/// The important variables of three-way PLS: a coefficient slice over both X modes and the
/// loading weights of the chosen mode. The components are the range 1..number of arrays.
class CSelImpVar3DPlot : public CSelRangedPlot {
public:
    CSelImpVar3DPlot() { m_r.pcs.nFirst = 1; }
    void ReInit(const std::string& sName, CResData* pRes) override;
    void InitPlotMatrix(int32_t nComp);
    void SetPlotSel(const SImpVar3DDlg& dlg);
    SImpVar3DDlg GetDialog() const;
    int32_t GetXVarMode() const { return m_nXVarMode; }

    bool GetUnweighted() const { return m_bUnweighted; }
    int32_t GetFirstComp() const { return m_r.pcs.nFirst; }
    int32_t GetNumComp() const { return m_r.pcs.nLast; }
    const CSet& GetCompSet() const { return m_r.pcs.set; }
    int32_t GetComp() const { return m_nComp; }
    bool GetWeighted() const { return m_bWeighted; }
    const CVectorSpec& GetRegCoefSpec() const { return m_vsRegCoef; }
    const CVectorSpec& GetLoadWtSecSpec() const { return m_vsLoadWtSec; }
    const CVectorSpec& GetLoadWtPriSpec() const { return m_vsLoadWtPri; }

private:
    bool m_bUnweighted = false;
    int32_t m_nComp = 1;
    bool m_bWeighted = true;
    CVectorSpec m_vsRegCoef, m_vsLoadWtSec, m_vsLoadWtPri;
    int32_t m_nXVarMode = 0;
    std::string m_sComponents, m_sYVar;
};
