#pragma once
// The editor's own clipboard format "Kest Data Editor": whole columns or whole rows of a table
// with their values, names, properties, instrument parameters and sets, for a paste or drop into
// another editor window. It exists only as clipboard and drag-and-drop data.
//
// Stream (archive forms, little-endian): int32 magic 1792; string source identifier; int32 flag
// (1 whole variables, 0 whole samples); int32 rows; int32 columns; per column the class record
// and form of its CVarProps and of its CName; per row the same of its CSamProps and CName, then
// one float32 per column (plain value, missing-value marker, a continuous level's number or a
// category level code); int32 count and the instrument parameters as "name = value" strings;
// int32 count and the sets (class record and CSet form).
//
// Reading treats the stream as outside input: counts are bounded by the bytes left and only the
// expected classes are accepted; a damaged stream raises the archive exception after the target's
// import was ended.

#include "impexp/ImpExpHandler.h"

#include "platform/Archive.h"

inline constexpr int32_t EDITOR_CLIP_MAGIC = 1792;

class CVeltEditorImpExpHandler : public CImpExpHandler {
public:
    CVeltEditorImpExpHandler();
    bool CanPaste(const COleDataObject* pData, CLIPFORMAT* pFormat) override;
    void InsertClipboardFormats(COleDataSource* pSource) override;
    /// Columns and rows from the stream's head; false when the magic is wrong.
    bool GetClipboardSize(plat::CFile* pFile, CSize* pSize) override;
    /// 0 for a wrong magic, 1 whole columns, 2 whole rows.
    int32_t GetClipboardOrientation(plat::CFile* pFile) override;
    /// Null for a file export; a CVeltEditorExpInterface for this format
    /// ("CVeltEditorImpExpHandler::GetExportInterface-1" when no format is named).
    std::unique_ptr<CExportInterface> GetExportInterface(int32_t AiMethod,
                                                         const FORMATETC* pFormatEtc) override;
    int32_t DoImportFile(const std::string&, CImportInterface*) override;
    /// Reads the stream into the target: 0, or 3009 for a wrong magic (the target untouched).
    int32_t DoImportClipboard(plat::CFile* pFile, CImportInterface* pTarget) override;
    int32_t DoExportFile(const std::string&, CRawData*, CExportInterface*) override;
    const char* GetClassName() const override { return "CVeltEditorImpExpHandler"; }

    CLIPFORMAT GetFormat() const { return m_cfFormat; }

private:
    CLIPFORMAT m_cfFormat;
};

class CVeltEditorExpInterface : public CExportInterface {
public:
    CVeltEditorExpInterface(int32_t nMethod, const char* sName) : CExportInterface(nMethod, sName) {}
    ~CVeltEditorExpInterface() override;
    /// Writes the head (the flag is 1 exactly when nKind is 1), then the base's start
    /// ("CVeltEditorExpInterface::InitExport-1": a file, "-2": an identifier).
    int32_t InitExport(plat::CFile* ApFile, const char* sSourceID, int32_t nRows, int32_t nCols,
                       int32_t nKind) override;
    void ExitExport() override;
    void PutValue(int32_t nRow, int32_t nCol, double dValue) override;
    /// Category level codes unchanged; other variables as the base converts them.
    void PutLevelledValue(int32_t nRow, int32_t nCol, float fStored, const CVarProps& props) override;
    /// Never reached: "Not implemented".
    void PutText(int32_t nRow, int32_t nCol, const char* sText) override;
    void PutMissing(int32_t nRow, int32_t nCol) override;
    /// A designed variable is written as a response variable; a designed continuous one also with
    /// plain values and no levels.
    void PutVarProps(int32_t nCol, const CVarProps& props) override;
    void PutSamProps(int32_t nRow, const CSamProps& props) override;
    void PutVarName(int32_t nCol, const CName& name) override;
    void PutSamName(int32_t nRow, const CName& name) override;
    void PutInstrumentInfo(const CInstrumentInfo& info) override;
    void PutSets(const CSetList& sets) override;

private:
    bool Ready(const char* sTag) const;
    std::unique_ptr<plat::CArchive> m_pArchive;
};
