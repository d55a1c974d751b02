#pragma once
// The export sink protocol: the writer of one exchange format, fed a table or a selection of it.
//
// Feeding order (the editor's clipboard snapshot does all of it; CImpExpHandler::ExportCrossSet
// does steps 2 and 3 inside a handler's DoExportFile, which does 1 and 5 itself):
//   1. InitExport(file, source identifier, rows, columns, kind); a non-zero result ends the
//      export without further calls;
//   2. for each column c: PutVarProps(c, ...), PutVarName(c, ...);
//   3. for each row r: PutSamProps(r, ...), PutSamName(r, ...), then per column PutValue,
//      PutMissing or PutLevelledValue (consecutive plain values may come as one PutValueRun);
//   4. PutInstrumentInfo, PutSets;
//   5. ExitExport.
// Rows and columns count from 0 within the exported block. When anything throws after step 1
// and the export is still started, the feeder calls ExitExport (CExportGuard does this).

#include "platform/File.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CVarProps;
class CSamProps;
class CName;
class CSet;
class CInstrumentInfo;
class CHourglass;
using CSetList = std::vector<std::unique_ptr<CSet>>;

/// Export methods.
inline constexpr int32_t emFileExport = 0, emClipboardExport = 1;

class CExportInterface {
public:
    /// The method and the name of the handler that created it ("CExportInterface::CExportInterface-1"
    /// for a null name, which then counts as empty).
    CExportInterface(int32_t nMethod, const char* AsInterfaceName);
    /// Removes a wait cursor that is still present.
    virtual ~CExportInterface();
    CExportInterface(const CExportInterface&) = delete;
    CExportInterface& operator=(const CExportInterface&) = delete;

    /// Stores file, counts and kind, marks the export started and shows the wait cursor
    /// "Exporting..." ("CExportInterface::InitExport-1": not running, "-2": a file, "-3": no
    /// cursor). Returns 0 (go on) or an error code.
    virtual int32_t InitExport(plat::CFile* ApFile, const char* sSourceID, int32_t nRows, int32_t nCols,
                               int32_t nKind);
    /// Forgets the file, clears the started flag and removes the wait cursor
    /// ("CExportInterface::ExitExport-1", "-2").
    virtual void ExitExport();
    virtual void PutValue(int32_t nRow, int32_t nCol, double dValue) = 0;
    /// The values of columns nCol .. nCol + n - 1 of one row, each as PutValue takes it (the
    /// missing-value marker included). The default makes the n PutValue calls in order.
    virtual void PutValueRun(int32_t nRow, int32_t nCol, const double* pValues, int32_t n);
    /// The cells of rows nRow .. nRow + n - 1 of one column as the table stores them (the feeder
    /// CImpExpHandler::ExportCrossSetByColumn). The default passes each on as ExportCrossSet does:
    /// PutValue for a plain variable, PutLevelledValue for a levelled one.
    virtual void PutColumnRun(int32_t nRow, int32_t nCol, const float* pCells, int32_t n,
                              const CVarProps& props);
    /// A value of a levelled variable as the table stores it: a missing value goes to PutMissing,
    /// a plain variable's value to PutValue, a category level's text to PutText, a continuous
    /// level's number to PutValue ("CExportInterface::PutLevelledValue-1": running, "-6": another
    /// variable kind, which writes nothing).
    virtual void PutLevelledValue(int32_t nRow, int32_t nCol, float fStored, const CVarProps& props);
    virtual void PutText(int32_t nRow, int32_t nCol, const char* sText) = 0;
    /// PutValue with the missing-value marker ("CExportInterface::PutMissing-1").
    virtual void PutMissing(int32_t nRow, int32_t nCol);
    virtual void PutVarProps(int32_t nCol, const CVarProps& props) = 0;
    virtual void PutSamProps(int32_t nRow, const CSamProps& props) = 0;
    virtual void PutVarName(int32_t nCol, const CName& name) = 0;
    virtual void PutSamName(int32_t nRow, const CName& name) = 0;
    virtual void PutInstrumentInfo(const CInstrumentInfo& info) = 0;
    virtual void PutSets(const CSetList& sets) = 0;

    const std::string& GetInterfaceName() const { return m_sName; }
    int32_t GetMethod() const { return m_nMethod; }
    int32_t GetKind() const { return m_nKind; }
    int32_t GetNumRows() const { return m_nRows; }
    int32_t GetNumCols() const { return m_nCols; }
    plat::CFile* GetFile() const { return m_pFile; }
    bool IsExportStarted() const { return m_bExportStarted; }

    bool m_bExportStarted = false;

protected:
    std::string m_sName;
    int32_t m_nMethod;
    int32_t m_nKind = 0;
    plat::CFile* m_pFile = nullptr;
    int32_t m_nRows = -1;
    int32_t m_nCols = -1;
    std::unique_ptr<CHourglass> m_pWaitCursor;
};

/// Ends a started export when a feeder leaves its scope by an exception.
class CExportGuard {
public:
    explicit CExportGuard(CExportInterface* p) : m_p(p) {}
    ~CExportGuard()
    {
        if (m_p && m_p->m_bExportStarted) {
            try {
                m_p->ExitExport();
            } catch (...) { // already leaving by an exception
            }
        }
    }
    CExportGuard(const CExportGuard&) = delete;
    CExportGuard& operator=(const CExportGuard&) = delete;
    void Release() { m_p = nullptr; }

private:
    CExportInterface* m_p;
};
