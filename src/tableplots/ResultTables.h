#pragma once
// The table plots read from regression, prediction, classification and statistics results: the
// prediction table (predicted value, deviation, reference), the measured-and-predicted table
// (measured, predicted, standard error, the main X-variables), the classification table (class
// membership codes at one significance level) and the cross-correlation table of the
// X-variables.
//
// Each holds its table in one array, one row per table row; data column c is shown in table
// column c + 1. Cells no result value reaches hold the missing value. A result matrix whose shape
// disagrees with the table (rows against the result's samples, a column or plane that is not
// there) is a file error told once by Initialize; its cells stay missing.

#include "numeric/FloatArray.h"
#include "tableplots/NumericPlot.h"
#include "viewing/ViewerTable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMatrix;
class CMatrixInfo;
class CResData;

/// Result matrices the table plots read.
inline constexpr int32_t midXRAW = 1, midYRAW = 2, midYPREDCAL = 45, midYPREDSTDERR = 51, midSTATCORR = 61,
                         midYPREDICTED = 86, midYDEVIATION = 87, midYREFPRED = 88, midMEMBERS = 104;

/// What the four result tables share: the matrix look-up, the column read with its shape check
/// and the catch sequence of the name reading.
class CResultTablePlot : public CNumericPlot {
public:
    /// The action phrase of the table's messages.
    virtual const char* Phrase() const = 0;

protected:
    /// A view of the result matrix the names are read from (a test may throw here).
    virtual std::unique_ptr<CMatrixInfo> NamesInfo(CResData* pResult, int32_t nId);
    /// Reads column nCol (a column number) at plane nPln (a plane number; 0 the first plane) of
    /// matrix nId along its rows into data column nDataCol of tab. Absent: false. A matrix of
    /// other dimension kinds fails the check under sTag; one whose rows are not the table's rows or
    /// that lacks the column or plane sets m_bShapeError (and false).
    bool ReadColumn(CResData* pResult, int32_t nId, int32_t nRowKind, int32_t nCol, int32_t nColKind,
                    int32_t nPln, int32_t nPlnKind, CFloatArray& tab, int32_t nDataCol);
    /// Runs the name reading: every exception but a declined internal error is shown once with the
    /// phrase; a declined internal error goes on to the caller.
    template <class F>
    void GuardNames(F&& f);
    /// Tells a shape error once.
    void TellShapeError();
    /// Table cell (r, c) through the accessor checks: the missing value outside the array.
    float Cell(const CFloatArray& tab, int32_t nRow, int32_t nCol, const char* sTag1, const char* sText1,
               const char* sTag2, const char* sText2) const;

    bool m_bShapeError = false;
};

class CPredTabPlot : public CResultTablePlot {
    DECLARE_SERIAL(CPredTabPlot)

public:
    CPredTabPlot();
    int32_t Initialize(CDocData* pDocData, int32_t nPlotNo) override;
    CPlot& operator=(const CPlot& src) override;
    const char* Phrase() const override { return "Unable to get data for the Prediction Table"; }
    float PredTab(int32_t nRow, int32_t nCol) const;
    /// The first nCols columns of m_PredTab lent to a table until the plot changes it or goes.
    std::shared_ptr<CLentValues> LendValues(int32_t nCols);

    int32_t m_nYVar = -1;
    bool m_bHasReference = false;
    CFloatArray m_PredTab;

protected:
    void ReadNames(CResData* pResult);
    void StoreOwn(plat::CArchive& ar) const override;
    void LoadOwn(plat::CArchive& ar) override;
    void SwapOwn(CNumericPlot& other) override;
    bool CheckLoaded() const override;

private:
    /// Declared after the array: the borrowers copy it before it goes.
    CValueLender m_Lender;
};

class CMeasPredPlot : public CResultTablePlot {
    DECLARE_SERIAL(CMeasPredPlot)

public:
    CMeasPredPlot();
    /// Two-way results; a three-way PLS result goes to Initialize3D.
    int32_t Initialize(CDocData* pDocData, int32_t nPlotNo) override;
    virtual int32_t Initialize3D(CDocData* pDocData, int32_t nPlotNo);
    CPlot& operator=(const CPlot& src) override;
    const char* Phrase() const override { return "Unable to get data for the Measured and Predicted Table"; }
    float PredMeasTab(int32_t nRow, int32_t nCol) const;
    /// The first nCols columns of m_PredMeasTab lent to a table until the plot changes it or goes.
    std::shared_ptr<CLentValues> LendValues(int32_t nCols);

    int32_t m_nYVar = -1;
    bool m_bHasStdErr = false;
    CFloatArray m_PredMeasTab;

protected:
    void ReadNames(CResData* pResult, bool bThreeWay);
    void StoreOwn(plat::CArchive& ar) const override;
    void LoadOwn(plat::CArchive& ar) override;
    void SwapOwn(CNumericPlot& other) override;
    bool CheckLoaded() const override;

private:
    int32_t Fill(CDocData* pDocData, int32_t nPlotNo, bool bThreeWay);
    /// Declared after the array: the borrowers copy it before it goes.
    CValueLender m_Lender;
};

class CClassTabPlot : public CResultTablePlot {
    DECLARE_SERIAL(CClassTabPlot)

public:
    CClassTabPlot();
    int32_t Initialize(CDocData* pDocData, int32_t nPlotNo) override;
    CPlot& operator=(const CPlot& src) override;
    const char* Phrase() const override { return "Unable to get data for the Classification Table"; }
    /// The codes of the plane for a significance-level code (0 reads the first plane).
    void ReadMembersMx(int32_t nSigLevel);
    float ClassTab(int32_t nRow, int32_t nCol) const;

    std::vector<std::string> m_ExtraNames;
    CFloatArray m_ClassTab;

protected:
    void StoreOwn(plat::CArchive& ar) const override;
    void LoadOwn(plat::CArchive& ar) override;
    void SwapOwn(CNumericPlot& other) override;
    bool CheckLoaded() const override;
};

class CCrossCorrPlot : public CResultTablePlot {
    DECLARE_SERIAL(CCrossCorrPlot)

public:
    CCrossCorrPlot();
    int32_t Initialize(CDocData* pDocData, int32_t nPlotNo) override;
    CPlot& operator=(const CPlot& src) override;
    const char* Phrase() const override { return "Unable to get data for the Cross-Correlation Table"; }
    float PredMeasTab(int32_t nRow, int32_t nCol) const;

    CFloatArray m_CrossCorrTab;

protected:
    void ReadNames(CResData* pResult);
    void StoreOwn(plat::CArchive& ar) const override;
    void LoadOwn(plat::CArchive& ar) override;
    void SwapOwn(CNumericPlot& other) override;
    bool CheckLoaded() const override;
};
