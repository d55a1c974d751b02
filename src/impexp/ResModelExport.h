#pragma once
// The record through which the engine's model exports read the result being exported (model 1
// is the exported result itself, never read from a file), and the scope that makes such a record
// the program's current analysis for one export.
//
// The application core owns "the current analysis"; it lies above this library, so it installs
// an IModelExportHost. Without one (tests, tools) the scope installs an engine run of its own.

#include "results/Model.h"
#include "results/ResModelData.h"
#include "sets/Set.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CEngineRun;

class CResModelExportData : public CResModelData {
public:
    /// Borrows the result to export; null fails "CResModelExportData::CResModelExportData-1".
    explicit CResModelExportData(CResData* pExportModel);
    /// Leaves the exported result alone, also when it is still the open model.
    ~CResModelExportData() override;

    /// Model 1 makes the exported result current without reading a file; another number opens
    /// that entry of the model list from its file. A model already open fails
    /// "CResModelExportData::OpenModel-1" (CInternErrException).
    void OpenModel(int32_t nModNo) override;
    void CloseModel() override;

    bool RunAnalysis() override { return false; }
    std::unique_ptr<CMatrixBroker> CreateMatrixBroker() override { return nullptr; }
    bool HasYVars() const override { return false; }
    bool IsDesignAnalysis() const override { return false; }
    bool IsEffectsCalculator() const override { return false; }

    CResData* GetExportModel() const { return m_pExportModel; }

private:
    CResData* m_pExportModel;
};

/// How the program makes an export record its current analysis (the application core).
class IModelExportHost {
public:
    virtual ~IModelExportHost() = default;
    virtual void InitExportModel(CResModelExportData& record, const CSet& transSet) = 0;
    virtual void ExitExportModel() = 0;
};

/// Installs the host (not owned; null removes it); returns the one in force before.
IModelExportHost* InstallModelExportHost(IModelExportHost* pHost);

/// One export's current analysis: InitExportModel at construction, ExitExportModel at
/// destruction (also when an exception passes).
class CExportModelScope {
public:
    CExportModelScope(CResModelExportData& record, const CSet& transSet);
    ~CExportModelScope();
    CExportModelScope(const CExportModelScope&) = delete;
    CExportModelScope& operator=(const CExportModelScope&) = delete;

private:
    IModelExportHost* m_pHost;
    std::unique_ptr<CEngineRun> m_pRun;
};

/// Whether a result holds a calibration model the exports take: PCA, PCR, PLS1, PLS2 or MLR.
bool IsExportableModel(const CResData* pRes);
/// The descriptor of a result's calibration model (its embedded descriptor filled from the
/// result); null for a result without one.
std::unique_ptr<CModel> MakeExportModel(CResData& res);
/// The descriptor's stored image (1200 bytes) as the engine reads it.
std::vector<uint8_t> MakeModelImage(CModel& model);

/// Loads the result file `fileName` (a regular file holding a result) and hands it to `exportFn`;
/// its answer is returned. A missing or foreign file, or a failure while loading or exporting,
/// is reported ("Unable to export model") and gives 3001.
int ExportModelFromResultFile(const char* fileName, const std::function<int(CResData*)>& exportFn);
