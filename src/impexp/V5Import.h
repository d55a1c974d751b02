#pragma once
// The version-5 file family (data, design, model, prediction, classification and scatter-correction
// files) and the old text matrix files: their matrices listed, chosen in the matrix selection
// dialog and imported side by side or one below the other, with their names and one set per
// matrix. The data handler and the old text handler also export a table's samples and X (and Y)
// variables as such a file.
//
// Counts from the files are checked against the file's size before anything is allocated; texts
// are Windows-1252.

#include "impexp/ImpExpHandler.h"
#include "impexp/MatrixSelect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CScopeInfo;

/// The sets of an export of the old formats (the export dialog's choice); false is Cancel.
struct SOldExportChoice {
    std::string sSamSet = "All Samples";
    std::string sXVarSet = "All Variables";
    bool bY = false;
    std::string sYVarSet;
};
class COldExportChooser {
public:
    virtual ~COldExportChooser() = default;
    /// sCaption and sNameText are what the dialog shows ("Export Veltrane 5", "Name: <title>").
    /// The dialog keeps the chosen sets as the table's defaults.
    /// `pScope` offers the table's sets and defines new ones (null: no "Define...").
    virtual bool ChooseExport(const std::string& sCaption, const std::string& sNameText, CRawData& doc,
                              CScopeInfo* pScope, SOldExportChoice& choice) = 0;
};
class CDirectOldExportChooser : public COldExportChooser {
public:
    bool ChooseExport(const std::string& sCaption, const std::string& sNameText, CRawData&, CScopeInfo*,
                      SOldExportChoice& choice) override
    {
        m_sCaption = sCaption;
        m_sNameText = sNameText;
        choice = m_Choice;
        return m_bAnswer;
    }
    SOldExportChoice m_Choice;
    bool m_bAnswer = true;
    std::string m_sCaption, m_sNameText;
};

/// Handlers whose import is the matrix import: the list of matrices and how each is read.
class CMatrixFileHandler : public CFileImpExpHandler {
public:
    /// The clipboard operations report "Not implemented" as "CVeltDosImpExpHandler::<op>-1".
    CMatrixFileHandler() : CFileImpExpHandler("-1", "CVeltDosImpExpHandler") {}

    /// The handler's own chooser (null: the installed one, else the direct one).
    void SetMatrixChooser(CMatrixChooser* p) { m_pChooser = p; }
    CDirectMatrixChooser& DirectMatrixChooser() { return m_Direct; }
    CMatrixChooser& MatrixChooser();
    /// The handler's own export chooser (null: the installed one, else the direct one).
    void SetExportChooser(COldExportChooser* p) { m_pExpChooser = p; }
    CDirectOldExportChooser& DirectExportChooser() { return m_DirectExp; }
    COldExportChooser& ExportChooser();

protected:
    CDirectMatrixChooser m_Direct;
    CMatrixChooser* m_pChooser = nullptr;
    CDirectOldExportChooser m_DirectExp;
    COldExportChooser* m_pExpChooser = nullptr;
};

/// Installs the chooser every matrix handler without one of its own asks (the window layer's
/// "Import Veltrane Data"; not owned; null: the direct chooser).
void SetInstalledMatrixChooser(CMatrixChooser* p);
/// Installs the export chooser of the old formats' handlers without one of their own ("Export
/// Veltrane ASCII"; not owned; null: the direct chooser).
void SetInstalledOldExportChooser(COldExportChooser* p);

class CVeltDosImpExpHandler : public CMatrixFileHandler {
public:
    CVeltDosImpExpHandler(const char* sImportFilter, int32_t nImport, const char* sExportFilter,
                          int32_t nExport);
    /// Appends one item per data matrix of the file; a file that does not open throws
    /// CExtFileException with its path.
    virtual void InsertMatrices(const std::string& sFileName, std::vector<CMatrixItem>& items);
    std::unique_ptr<CExportInterface> GetExportInterface(int32_t AiMethod, const FORMATETC*) override;
    /// 0, 3000 (nothing offered, or cancelled) or 3001 (refused, or failed after a message).
    int32_t DoImportFile(const std::string& sFileName, CImportInterface* pTarget) override;
    int32_t DoExportFile(const std::string& sFileName, CRawData* pDoc, CExportInterface* pSink) override;
    const char* GetClassName() const override { return "CVeltDosImpExpHandler"; }
};

/// Data files: also the version-5 data export.
class CVeltDosDataImpExpHandler : public CVeltDosImpExpHandler {
public:
    CVeltDosDataImpExpHandler();
    std::unique_ptr<CExportInterface> GetExportInterface(int32_t AiMethod, const FORMATETC*) override;
    /// 0 written, 3000 cancelled, 3001 failed after a message. The file replaces an existing one
    /// only when it was written whole.
    int32_t DoExportFile(const std::string& sFileName, CRawData* pDoc, CExportInterface* pSink) override;
    const char* GetClassName() const override { return "CVeltDosDataImpExpHandler"; }
};

/// Model (C00?????.VTM) and classification (A0??????.CLA) families: the matrices of every file of
/// the family.
class CVeltDosModelImpExpHandler : public CVeltDosImpExpHandler {
public:
    CVeltDosModelImpExpHandler();
    void InsertMatrices(const std::string& sFileName, std::vector<CMatrixItem>& items) override;
    const char* GetClassName() const override { return "CVeltDosModelImpExpHandler"; }

protected:
    CVeltDosModelImpExpHandler(const char* sFilter, const char* sPrefix, size_t nSkip);
    std::string m_sPrefix;
    size_t m_nSkip;
};
class CVeltDosClassImpExpHandler : public CVeltDosModelImpExpHandler {
public:
    CVeltDosClassImpExpHandler();
    const char* GetClassName() const override { return "CVeltDosClassImpExpHandler"; }
};

/// Old text matrix files.
class CVeltAsciiImpExpHandler : public CMatrixFileHandler {
public:
    CVeltAsciiImpExpHandler();
    void InsertMatrices(const std::string& sFileName, std::vector<CMatrixItem>& items);
    std::unique_ptr<CExportInterface> GetExportInterface(int32_t AiMethod, const FORMATETC*) override;
    int32_t DoImportFile(const std::string& sFileName, CImportInterface* pTarget) override;
    /// 0 written, 3000 cancelled, 3001 failed after a message.
    int32_t DoExportFile(const std::string& sFileName, CRawData* pDoc, CExportInterface* pSink) override;
    const char* GetClassName() const override { return "CVeltAsciiImpExpHandler"; }
};

/// The export sink of the old formats: brackets the export; its Put operations are not used.
class COldFormatExpInterface : public CExportInterface {
public:
    COldFormatExpInterface(int32_t nMethod, const char* sName) : CExportInterface(nMethod, sName) {}
    void PutValue(int32_t, int32_t, double) override;
    void PutLevelledValue(int32_t, int32_t, float, const CVarProps&) override;
    void PutText(int32_t, int32_t, const char*) override;
    void PutMissing(int32_t, int32_t) override;
    void PutVarProps(int32_t, const CVarProps&) override;
    void PutSamProps(int32_t, const CSamProps&) override;
    void PutVarName(int32_t, const CName&) override;
    void PutSamName(int32_t, const CName&) override;
    void PutInstrumentInfo(const CInstrumentInfo&) override;
    void PutSets(const CSetList&) override;
};

std::unique_ptr<CImpExpHandler> NewV5Handler(int nImportPosition);
std::unique_ptr<CImpExpHandler> NewVeltAsciiHandler();
