#pragma once
// The MVACDF exchange format: import of a file as a table (one row per row of every observation,
// its name as sample name, the column headers as variable names, a variable set per variable
// description, the data-set attributes as instrument parameters) and export of the cross of a
// sample set and a variable set as a file of doubles, one observation per sample.
//
// Missing values: the export writes -100000 and declares it in "missing_value"; when the exported
// block holds a real -100000 it writes NaN for missing cells and declares "NaN" instead. The
// import treats NaN as missing when "missing_value" reads "NaN" (any case), the numbers it holds
// when it is numeric (and those of the variable's own "missing_value"), otherwise exactly -100000;
// values the file never wrote (its fill value) are missing too and counted in the import's
// message. The export writes a new file beside the target and puts it in place when complete.

#include "impexp/ImpExpHandler.h"

#include <array>
#include <string>
#include <vector>

class CMVACDFFile;

/// The choices of the export dialog: the two sets and the six data-set attributes (data set
/// origin, equipment ID, equipment manufacturer, equipment type, operator name, experiment date
/// and time), prefilled from the table's instrument parameters.
struct SMvaCdfExportChoice {
    std::string sSamSet = "All Samples";
    std::string sVarSet = "All Variables";
    std::array<std::string, 6> attrs;
};

/// Stands for the export dialog; false is Cancel.
class CMvaCdfChooser {
public:
    virtual ~CMvaCdfChooser() = default;
    /// The dialog keeps the chosen sets as the table's defaults.
    /// `pScope` offers the table's sets and defines new ones (null: no "Define...").
    virtual bool ChooseExport(CRawData& doc, CScopeInfo* pScope, SMvaCdfExportChoice& choice) = 0;
};

/// Without a dialog: the sets named here, the prefilled texts (or those set here), OK.
class CDirectMvaCdfChooser : public CMvaCdfChooser {
public:
    bool ChooseExport(CRawData&, CScopeInfo*, SMvaCdfExportChoice& choice) override
    {
        choice.sSamSet = m_sSamSet;
        choice.sVarSet = m_sVarSet;
        for (size_t k = 0; k < 6; ++k)
            if (m_bSetAttrs)
                choice.attrs[k] = m_attrs[k];
        return m_bAnswer;
    }
    std::string m_sSamSet = "All Samples";
    std::string m_sVarSet = "All Variables";
    bool m_bSetAttrs = false;
    std::array<std::string, 6> m_attrs;
    bool m_bAnswer = true;
};

/// The names of the instrument parameters that carry the six data-set attributes.
inline constexpr std::array<const char*, 6> kMvaCdfInstrParams = {
    "DataSetOrigin", "EquipmentID",  "EquipmentManufacturer",
    "EquipmentType", "OperatorName", "ExperimentDateTime"};

/// Installs the export dialog every MVACDF handler without a chooser of its own asks (not owned;
/// null: the direct chooser).
void SetInstalledMvaCdfChooser(CMvaCdfChooser* p);

class CMVACDFImpExpHandler : public CFileImpExpHandler {
public:
    CMVACDFImpExpHandler();

    /// A CMVACDFExpInterface for a file export; null (with a report) for the clipboard.
    std::unique_ptr<CExportInterface> GetExportInterface(int32_t AiMethod, const FORMATETC*) override;
    /// 0, or 3001 after the user was told why (a netCDF failure, a refused range).
    int32_t DoImportFile(const std::string& sFileName, CImportInterface* pTarget) override;
    /// 0, 3000 (cancelled), 3001 (a netCDF failure, told) or 3002.
    int32_t DoExportFile(const std::string& sFileName, CRawData* pDoc, CExportInterface* pSink) override;
    const char* GetClassName() const override { return "CMVACDFImpExpHandler"; }

    /// The dialog's stand-in (not owned; null restores the direct chooser).
    /// The handler's own chooser (null: the installed one, else the direct one).
    void SetChooser(CMvaCdfChooser* p) { m_pChooser = p; }
    CMvaCdfChooser& Chooser();
    CDirectMvaCdfChooser& DirectChooser() { return m_Direct; }

private:
    CDirectMvaCdfChooser m_Direct;
    CMvaCdfChooser* m_pChooser = nullptr;
};

/// Writes observations into an open file: one per sample row, appended when its last column
/// arrives; the column headers when the last variable name arrives.
class CMVACDFExpInterface : public CExportInterface {
public:
    CMVACDFExpInterface(int32_t nMethod, const char* sName);
    /// The file the next export writes (not owned) and whether missing cells are written as NaN.
    void SetTarget(CMVACDFFile* pFile, bool bNaNMissing)
    {
        m_pMVACDFFile = pFile;
        m_bNaNMissing = bNaNMissing;
    }
    int32_t InitExport(plat::CFile* ApFile, const char* sSourceID, int32_t nRows, int32_t nCols,
                       int32_t nKind) override;
    /// Observations are written in blocks of several: ExitExport writes the last block (not when
    /// leaving by an exception).
    void ExitExport() override;
    void PutValue(int32_t nRow, int32_t nCol, double dValue) override;
    void PutValueRun(int32_t nRow, int32_t nCol, const double* pValues, int32_t n) override;
    /// Category levels go out as their stored codes, continuous levels as their numbers.
    void PutLevelledValue(int32_t nRow, int32_t nCol, float fStored, const CVarProps& props) override;
    void PutText(int32_t nRow, int32_t nCol, const char* sText) override;
    void PutMissing(int32_t nRow, int32_t nCol) override;
    void PutVarProps(int32_t, const CVarProps&) override;
    void PutSamProps(int32_t, const CSamProps&) override;
    void PutVarName(int32_t nCol, const CName& name) override;
    void PutSamName(int32_t nRow, const CName& name) override;
    void PutInstrumentInfo(const CInstrumentInfo&) override;
    void PutSets(const CSetList&) override;

private:
    bool Started(const char* sTag) const;
    /// The current observation complete: its name and time join the block, a full block is written.
    void EndObservation();
    void WriteBlock();

    CMVACDFFile* m_pMVACDFFile = nullptr;
    bool m_bNaNMissing = false;
    size_t m_nObsLen = 0;             // values of one observation
    size_t m_nBlockObs = 1;           // observations of a full block
    std::vector<double> m_aObsValues; // the block's values, observation after observation
    std::vector<std::string> m_aObsNames;
    std::vector<std::array<int32_t, 7>> m_aObsTimes;
    std::vector<std::string> m_lsVarNames;
    std::string m_sSamName;
};
