#pragma once
// Import of matrices of the program's own data table and result files: any matrix (and, of
// three-way and curve-resolution results, the per-component matrices of a chosen count) becomes
// columns or rows of the import target, with names, properties and one set per matrix.

#include "impexp/V5Import.h"

#include <memory>
#include <string>

class CVeltWinImpExpHandler : public CMatrixFileHandler {
public:
    explicit CVeltWinImpExpHandler(const char* sImportFilter);
    std::unique_ptr<CExportInterface> GetExportInterface(int32_t AiMethod, const FORMATETC*) override;
    /// 0, 3000 (cancelled or nothing chosen) or 3001 (refused or failed, already reported).
    int32_t DoImportFile(const std::string& sFileName, CImportInterface* pTarget) override;
    int32_t DoExportFile(const std::string& sFileName, CRawData* pDoc, CExportInterface* pSink) override;
    const char* GetClassName() const override { return "CVeltWinImpExpHandler"; }
};
