#pragma once
// Import of matrices of the program's own data table and result files: any matrix (and, of
// three-way and curve-resolution results, the per-component matrices of a chosen count) becomes
// columns or rows of the import target, with names, properties and one set per matrix.

#include "impexp/V5Import.h"

#include <memory>
#include <span>
#include <string>

/// A file type of the program's own that File > Import reads: the registry's import position of
/// its handler and the filter the handler is made with.
struct SOwnImportFilter {
    int nPosition;
    const char* sFilter;
};
/// The one table of them, those of one kind before the one of several kinds ("*.4?D"), the data
/// table first.
std::span<const SOwnImportFilter> OwnImportFilters();

class CVeltWinImpExpHandler : public CMatrixFileHandler {
public:
    explicit CVeltWinImpExpHandler(const char* sImportFilter);
    std::unique_ptr<CExportInterface> GetExportInterface(int32_t AiMethod, const FORMATETC*) override;
    /// 0, 3000 (cancelled or nothing chosen) or 3001 (refused or failed, already reported).
    int32_t DoImportFile(const std::string& sFileName, CImportInterface* pTarget) override;
    int32_t DoExportFile(const std::string& sFileName, CRawData* pDoc, CExportInterface* pSink) override;
    const char* GetClassName() const override { return "CVeltWinImpExpHandler"; }
};
