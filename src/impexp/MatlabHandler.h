#pragma once
// The MAT-file exchange format: import of one real numeric array of two or three dimensions as a
// table (a three-dimensional array unfolded: column c + C p holds column c of plane p), with
// optional character arrays as sample and variable names; export of the cross of a sample set and
// a variable set as "Matrix" (samples as rows) and, on request, "ObjLabels" and "VarLabels",
// written through the MAT-file export plug-in into a new file put in place when complete.
// Missing cells are written as NaN; NaN reads back as a missing cell.

#include "impexp/ImpExpHandler.h"
#include "impexp/MatFile.h"

#include <memory>
#include <string>
#include <vector>

/// One array as the reader lists it.
struct MatlabArrayInfo {
    int32_t nRows = 0;
    int32_t nCols = 0;
    int32_t nPlanes = -1;
    const char* pszName = nullptr;
    int32_t bText = 0;
};

/// The values of one array, column-major (owned by the reader object): pValues for a double
/// array, pFloats for a single one.
struct MatlabArrayData {
    int32_t nRows = 0;
    int32_t nCols = 0;
    int32_t nPlanes = -1;
    const double* pValues = nullptr;
    const float* pFloats = nullptr;
};

/// The MAT-file reader behind the import. Results: 0 done, MATLABIMP_FAILED (GetLastError tells
/// why), MATLABIMP_TOO_MANY_DIMS (an array of more than three dimensions).
class MatlabImp {
public:
    static constexpr int32_t MATLABIMP_FAILED = 3;
    static constexpr int32_t MATLABIMP_TOO_MANY_DIMS = 6;
    MatlabImp() = default;
    virtual ~MatlabImp();
    MatlabImp(const MatlabImp&) = delete;
    MatlabImp& operator=(const MatlabImp&) = delete;

    /// The number of arrays in the file.
    virtual int32_t ReadDirectory(const char* sFile, int32_t* pnCount);
    /// The candidate arrays in file order (the list lives until the next call or the object's end).
    virtual int32_t GetArrayInfo(const char* sFile, int32_t* pnCount, const MatlabArrayInfo** ppList);
    /// The named numeric array.
    virtual int32_t ReadArray(const char* sFile, const char* sArrayName, MatlabArrayData* pOut);
    /// Appends one text per row of the named character array, for at most `nMaxRows` rows.
    virtual int32_t ReadLabels(const char* sFile, const char* sArrayName, std::vector<std::string>* pOut,
                               size_t nMaxRows = SIZE_MAX);
    const std::string& GetLastError() const { return m_sLastError; }

private:
    SMatlabListing m_listing;
    std::vector<MatlabArrayInfo> m_infos;
    SMatlabArray m_values;
    std::string m_sLastError;
};

namespace MatlabImpNs {
struct MatlabImpFactory {
    static std::unique_ptr<MatlabImp> create();
};
} // namespace MatlabImpNs

/// The choice of the import dialog: the data array and the name arrays ("" for none).
struct SMatlabImportChoice {
    std::string sData;
    std::string sSamNames;
    std::string sVarNames;
};

/// Stands for the import and export dialogs; false is Cancel.
class CMatlabChooser {
public:
    virtual ~CMatlabChooser() = default;
    virtual bool ChooseImport(const std::vector<CMatlabMatrixInfo>& data,
                              const std::vector<CMatlabMatrixInfo>& texts, SMatlabImportChoice& choice) = 0;
    /// The dialog keeps the chosen sets as the table's defaults.
    /// `pScope` offers the table's sets and defines new ones (null: no "Define...").
    virtual bool ChooseExport(CRawData& doc, CScopeInfo* pScope, std::string& sSamSet, std::string& sVarSet,
                              bool& bNames) = 0;
};

/// Without dialogs: the data array named here (the first one when empty), the name arrays named
/// here; the export of the sets named here, with names when m_bNames.
class CDirectMatlabChooser : public CMatlabChooser {
public:
    bool ChooseImport(const std::vector<CMatlabMatrixInfo>& data, const std::vector<CMatlabMatrixInfo>&,
                      SMatlabImportChoice& choice) override
    {
        choice.sData = m_sData.empty() && !data.empty() ? data.front().GetName() : m_sData;
        choice.sSamNames = m_sSamNames;
        choice.sVarNames = m_sVarNames;
        return m_bAnswer;
    }
    bool ChooseExport(CRawData&, CScopeInfo*, std::string& sSamSet, std::string& sVarSet,
                      bool& bNames) override
    {
        sSamSet = m_sSamSet;
        sVarSet = m_sVarSet;
        bNames = m_bNames;
        return m_bAnswer;
    }
    std::string m_sData, m_sSamNames, m_sVarNames;
    std::string m_sSamSet = "All Samples";
    std::string m_sVarSet = "All Variables";
    bool m_bNames = true;
    bool m_bAnswer = true;
};

/// Installs the dialogs every MAT-file handler without a chooser of its own asks (not owned;
/// null: the direct chooser).
void SetInstalledMatlabChooser(CMatlabChooser* p);

class CMatlabImpExpHandler : public CFileImpExpHandler {
public:
    CMatlabImpExpHandler();

    /// A CMatlabExpInterface for a file export; null (with a report) for the clipboard.
    std::unique_ptr<CExportInterface> GetExportInterface(int32_t AiMethod, const FORMATETC*) override;
    /// 0, 3000 (cancelled, or no data array) or 3001 (told).
    int32_t DoImportFile(const std::string& sFileName, CImportInterface* pTarget) override;
    /// 0, 3000 (cancelled) or 3002 (after the message of a failed write or close, or none).
    int32_t DoExportFile(const std::string& sFileName, CRawData* pDoc, CExportInterface* pSink) override;
    const char* GetClassName() const override { return "CMatlabImpExpHandler"; }

    /// The handler's own chooser (null: the installed one, else the direct one).
    void SetChooser(CMatlabChooser* p) { m_pChooser = p; }
    CMatlabChooser& Chooser();
    CDirectMatlabChooser& DirectChooser() { return m_Direct; }

private:
    CDirectMatlabChooser m_Direct;
    CMatlabChooser* m_pChooser = nullptr;
};

/// An export sink over the in-memory MAT-file buffers (expInitMatlabExport ... expExitMatlabExport);
/// SaveTo writes them before ExitExport.
class CMatlabExpInterface : public CExportInterface {
public:
    CMatlabExpInterface(int32_t nMethod, const char* sName) : CExportInterface(nMethod, sName) {}
    ~CMatlabExpInterface() override;
    int32_t InitExport(plat::CFile* ApFile, const char* sSourceID, int32_t nRows, int32_t nCols,
                       int32_t nKind) override;
    void ExitExport() override;
    void PutValue(int32_t nRow, int32_t nCol, double dValue) override;
    void PutLevelledValue(int32_t nRow, int32_t nCol, float fStored, const CVarProps& props) override;
    void PutText(int32_t, int32_t, const char*) override;
    void PutMissing(int32_t nRow, int32_t nCol) override;
    void PutVarProps(int32_t, const CVarProps&) override {}
    void PutSamProps(int32_t, const CSamProps&) override {}
    void PutVarName(int32_t nCol, const CName& name) override;
    void PutSamName(int32_t nRow, const CName& name) override;
    void PutInstrumentInfo(const CInstrumentInfo&) override;
    void PutSets(const CSetList&) override;
};
