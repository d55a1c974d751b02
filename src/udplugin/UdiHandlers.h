#pragma once
// The two handlers of the import table that read through outside libraries: position 32 imports
// through a registered import library the user picks, position 35 through the program's own BFF-3
// reader. Each import runs the library's whole read in a helper process; the target is started
// only when the helper delivered the whole table.

#include "impexp/ImpExpHandler.h"

#include <functional>
#include <memory>
#include <string>

/// The library the user picked for an import: its path and its registered SHA-256 (empty when
/// none is registered, which refuses the import).
struct SUdiChoice {
    std::string sPath;
    std::string sSha256;
};
/// Shows the import selection dialog; false when the user cancelled.
using UdiLibraryChooser = std::function<bool(SUdiChoice& choice)>;
/// Installs the chooser (the program's dialog over the system record); without one an import
/// ends as cancelled. Returns the one it replaces.
UdiLibraryChooser SetUdiLibraryChooser(UdiLibraryChooser chooser);

/// Where the BFF-3 reader is loaded from; the default is BffReader.so in the plugins folder
/// beside the running program. Only an absolute path is ever loaded.
void SetBff3LibraryPath(const std::string& sPath);
std::string GetBff3LibraryPath();

class CUDIImpExpHandler : public CImpExpHandler {
public:
    CUDIImpExpHandler();
    bool CanPaste(const COleDataObject* pData, CLIPFORMAT* pFormat) override;
    void InsertClipboardFormats(COleDataSource* pSource) override;
    bool GetClipboardSize(plat::CFile* pFile, CSize* pSize) override;
    int32_t GetClipboardOrientation(plat::CFile* pFile) override;
    std::unique_ptr<CExportInterface> GetExportInterface(int32_t AiMethod,
                                                         const FORMATETC* pFormatEtc) override;
    /// 0 after a complete import; 3000 when cancelled or the library read nothing; otherwise the
    /// library's code mapped (3002 when it failed without one). The file name is not used.
    int32_t DoImportFile(const std::string& sFileName, CImportInterface* pTarget) override;
    int32_t DoImportClipboard(plat::CFile*, CImportInterface*) override { return 0; }
    int32_t DoExportFile(const std::string&, CRawData*, CExportInterface*) override { return 0; }
    const char* GetClassName() const override { return "CUDIImpExpHandler"; }
};

class CBrimroseImpExpHandler : public CImpExpHandler {
public:
    CBrimroseImpExpHandler();
    bool CanPaste(const COleDataObject* pData, CLIPFORMAT* pFormat) override;
    void InsertClipboardFormats(COleDataSource* pSource) override;
    bool GetClipboardSize(plat::CFile* pFile, CSize* pSize) override;
    int32_t GetClipboardOrientation(plat::CFile* pFile) override;
    std::unique_ptr<CExportInterface> GetExportInterface(int32_t AiMethod,
                                                         const FORMATETC* pFormatEtc) override;
    /// As the user-defined import, through the BFF-3 reader; the sets "Ingredients", "Sensors"
    /// and "Spectra" go to the target before any name or value.
    int32_t DoImportFile(const std::string& sFileName, CImportInterface* pTarget) override;
    int32_t DoImportClipboard(plat::CFile*, CImportInterface*) override { return 0; }
    int32_t DoExportFile(const std::string&, CRawData*, CExportInterface*) override { return 0; }
    const char* GetClassName() const override { return "CBrimroseImpExpHandler"; }
};

/// Puts the two handlers at their positions of the import table (before CreateImpExpHandlers).
void InstallUdiHandlers();
