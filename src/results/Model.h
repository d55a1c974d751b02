#pragma once
// The stored descriptor of one calibration model: where it came from, how it was calibrated and
// validated, its component counts, which samples and variables took part, the table's history at
// calibration time and the transformations to re-apply to new data. It holds no matrices.
//
// Image (1200 bytes, structure id 23): 0 model file name (256 units), 512 the user stamp (user 32
// units, 576 initials 4 units, 584 time), 588 data name (256 units), 1100 data version, 1104
// calibration method, 1108 PCs calculated, 1112 suggested PCs, 1116 samples, 1120 X variables,
// 1124 Y variables, 1128 used samples, 1132 used X, 1136 used Y, 1140 test samples, 1144
// calibration samples, 1148 segments, 1152 start noise, 1156 validation method, 1160 segment
// selection, 1164 test-set selection, 1168 centring, 1172 PCs used, 1176 theoretical maximum (from
// format 3), 1180 main X, 1184 used main X (from format 6), 1188 uncertainty test, 1192 its PCs
// (from format 12), 1196 input variables (from format 16).
//
// The engine sees a model through the same image: CLASSINIT (engine/ModelDesc.h) reads it into
// an SOpenModel entry. The fields map one to one:
//   name <- model file name, dataName <- data name, user <- user stamp's name,
//   method, pcsComputed, pcsSuggested, pcsUsed <- calibration method, PCs calculated, suggested, used,
//   usedSamples, calSamples, testSamples <- used samples, calibration samples, test samples,
//   keptOutSamples <- samples - used samples, usedX, usedY <- used X, used Y,
//   validation, segmentSel, testSel, segments <- validation method, segment and test-set
//   selection, segments, centring (centred = centring is MC_MEAN), startNoise <- the same.
// ToOpenModel builds that entry directly from a descriptor.

#include "datatable/DataEventLog.h"
#include "engine/ModelDesc.h"
#include "matrix/MatrixBroker.h"
#include "matrix/SamProps.h"
#include "sets/Set.h"
#include "store/Chunkable.h"
#include "store/User.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CResData;

/// Calibration methods.
inline constexpr int32_t CM_PCA = 1, CM_PCR = 2, CM_PLS1 = 3, CM_PLS2 = 4, CM_MLR = 5, CM_3DPLS = 6;
/// Validation methods of a model.
inline constexpr int32_t VAL_METHOD_NONE = 0, VAL_METHOD_LEVERAGE = 1, VAL_METHOD_TESTSET = 2,
                         VAL_METHOD_CROSS = 3;
/// Model sizes of a result.
inline constexpr int32_t MS_FULL = 0, MS_COMPACT = 1, MS_MINIMUM = 2, MS_MICRO = 3;

class CModel : public CChunkable, public CBrokerModel {
public:
    static constexpr int32_t STRUCT_SIZE = 1200;
    static constexpr int32_t NAME_UNITS = 256;

    CModel() = default;
    CModel(const CModel& src);
    /// Copies names, stamp, integers, levels, model size, the eight sets and the log; not the
    /// scatter-correction file list nor the pre-treatment and new-model selections.
    CModel& operator=(const CModel& src);
    ~CModel() override = default;

    /// Stamps the current time and clears the calibration sets and selected transformations.
    void Initialize() override;
    int64_t GetChunkSize(bool bOwnRecord) const override { return bOwnRecord ? STRUCT_SIZE : 0; }
    /// Checks "CModel::MakeChunk-1" and "-2". An input-variable count of 0 is written (and kept)
    /// as the number of main X variables.
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    /// Checks "CModel::UseChunk-1" and "-2"; the fields of later formats by the queue's format.
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }

    /// The smaller of the used X variables and (sample bound - centring allowance), stored as the
    /// theoretical maximum. A sample whose segment code lies outside 1..segments is reported
    /// ("CModel::CalcTheoreticalMaxNumPCs,2"/",3") and not counted.
    void CalcTheoreticalMaxNumPCs(const CSamPropsList& ArlSamProps);
    /// Whether the model's counts, methods and the samples' segments are those the maximum is
    /// computed from (a damaged file's may not be).
    bool FitsSamples(const CSamPropsList& ArlSamProps) const;

    /// A new result of the calibration method loaded from the model file (matrices left in the
    /// file), through the store's factory by file type code; null (after the report
    /// "CModel::RestoreFromFile-1") for another method. File errors pass on.
    std::unique_ptr<CResData> RestoreFromFile() const;

    /// Fills the descriptor from a calibration result: its own embedded descriptor, the result's
    /// file name, its seven calibration sets, its event log and its selected transformations.
    void SetFromResult(CResData& res, const CModel& embedded);

    /// The engine's entry for this model (see the header comment).
    SOpenModel ToOpenModel() const;

    // --- CBrokerModel ---
    int32_t GetNumUsedSam() const override { return m_nNumUsedSam; }
    int32_t GetNumPCsUsed() const override { return m_nNumPCsUsed; }
    int32_t GetNumUsedYVar() const override { return m_nNumUsedYVar; }

    // --- accessors ---
    std::vector<std::string>& GetSCModelFileNames() { return m_asSCModelFiles; }
    const std::string& GetName() const { return m_sName; }
    void SetName(const std::string& s) { m_sName = s; }
    CUserTime& GetUserTime() { return m_UserTime; }
    const CUserTime& GetUserTime() const { return m_UserTime; }
    const std::string& GetDataName() const { return m_sDataName; }
    void SetDataName(const std::string& s) { m_sDataName = s; }
    int32_t GetDataVersion() const { return m_nDataVersion; }
    void SetDataVersion(int32_t n) { m_nDataVersion = n; }
    int32_t GetCalibrationMethod() const { return m_nCalibrationMethod; }
    void SetCalibrationMethod(int32_t n) { m_nCalibrationMethod = n; }
    int32_t GetNumPCs() const { return m_nNumPCs; }
    void SetNumPCs(int32_t n) { m_nNumPCs = n; }
    int32_t GetSuggestedNumPCs() const { return m_nSuggestedNumPCs; }
    void SetSuggestedNumPCs(int32_t n) { m_nSuggestedNumPCs = n; }
    void SetNumPCsUsed(int32_t n) { m_nNumPCsUsed = n; }
    int32_t GetTheoreticalMaxNumPCs() const { return m_nTheoreticalMaxNumPCs; }
    void SetTheoreticalMaxNumPCs(int32_t n) { m_nTheoreticalMaxNumPCs = n; }
    int32_t GetStartNoise() const { return m_nStartNoise; }
    void SetStartNoise(int32_t n) { m_nStartNoise = n; }
    int32_t GetCenteringMethod() const { return m_nCenteringMethod; }
    void SetCenteringMethod(int32_t n) { m_nCenteringMethod = n; }
    int32_t GetNumCalSam() const { return m_nNumCalSam; }
    void SetNumCalSam(int32_t n) { m_nNumCalSam = n; }
    int32_t GetValidationMethod() const { return m_nValidationMethod; }
    void SetValidationMethod(int32_t n) { m_nValidationMethod = n; }
    int32_t GetSegmentSelection() const { return m_nSegmentSelection; }
    void SetSegmentSelection(int32_t n) { m_nSegmentSelection = n; }
    int32_t GetTestSetSelection() const { return m_nTestSetSelection; }
    void SetTestSetSelection(int32_t n) { m_nTestSetSelection = n; }
    int32_t GetSegSelCatVarNo() const { return m_nSegSelCatVarNo; }
    void SetSegSelCatVarNo(int32_t n) { m_nSegSelCatVarNo = n; }
    const std::vector<int32_t>& GetCatVarLevels() const { return m_anCatVarLevels; }
    void SetCatVarLevels(const std::vector<int32_t>& a) { m_anCatVarLevels = a; }
    int32_t GetNumTestSam() const { return m_nNumTestSam; }
    void SetNumTestSam(int32_t n) { m_nNumTestSam = n; }
    int32_t GetNumCVS() const { return m_nNumCVS; }
    void SetNumCVS(int32_t n) { m_nNumCVS = n; }
    int32_t GetUseJackKnife() const { return m_nUseJackKnife; }
    void SetUseJackKnife(int32_t n) { m_nUseJackKnife = n; }
    int32_t GetNumPCsInJackKnife() const { return m_nNumPCsInJackKnife; }
    void SetNumPCsInJackKnife(int32_t n) { m_nNumPCsInJackKnife = n; }
    int32_t GetNumSam() const { return m_nNumSam; }
    void SetNumSam(int32_t n) { m_nNumSam = n; }
    int32_t GetNumXVar() const { return m_nNumXVar; }
    void SetNumXVar(int32_t n) { m_nNumXVar = n; }
    int32_t GetNumMainXVar() const { return m_nNumMainXVar; }
    void SetNumMainXVar(int32_t n) { m_nNumMainXVar = n; }
    int32_t GetNumYVar() const { return m_nNumYVar; }
    void SetNumYVar(int32_t n) { m_nNumYVar = n; }
    void SetNumUsedSam(int32_t n) { m_nNumUsedSam = n; }
    int32_t GetNumUsedXVar() const { return m_nNumUsedXVar; }
    void SetNumUsedXVar(int32_t n) { m_nNumUsedXVar = n; }
    int32_t GetNumUsedMainXVar() const { return m_nNumUsedMainXVar; }
    void SetNumUsedMainXVar(int32_t n) { m_nNumUsedMainXVar = n; }
    void SetNumUsedYVar(int32_t n) { m_nNumUsedYVar = n; }
    int32_t GetNumInputVars() const { return m_nNumInputVars; }
    void SetNumInputVars(int32_t n) { m_nNumInputVars = n; }
    int32_t m_nModelSize = MS_FULL; ///< size of the result file the descriptor was read from
    CSet& GetPretreatSelSet() { return m_PretreatSelSet; }
    void SetPretreatSelSet(const CSet& s) { m_PretreatSelSet = s; }
    CSet& GetNewModelSelSet() { return m_NewModelSelSet; }
    void SetNewModelSelSet(const CSet& s) { m_NewModelSelSet = s; }
    const CSet& GetSamSet() const { return m_SamSet; }
    void SetSamSet(const CSet& s) { m_SamSet = s; }
    const CSet& GetKeepOutSamSet() const { return m_KeepOutSamSet; }
    void SetKeepOutSamSet(const CSet& s) { m_KeepOutSamSet = s; }
    const CSet& GetXVarSet() const { return m_XVarSet; }
    void SetXVarSet(const CSet& s) { m_XVarSet = s; }
    const CSet& GetKeepOutXVarSet() const { return m_KeepOutXVarSet; }
    void SetKeepOutXVarSet(const CSet& s) { m_KeepOutXVarSet = s; }
    const CSet& GetKeepOutMainXVarSet() const { return m_KeepOutMainXVarSet; }
    void SetKeepOutMainXVarSet(const CSet& s) { m_KeepOutMainXVarSet = s; }
    const CSet& GetYVarSet() const { return m_YVarSet; }
    void SetYVarSet(const CSet& s) { m_YVarSet = s; }
    const CSet& GetKeepOutYVarSet() const { return m_KeepOutYVarSet; }
    void SetKeepOutYVarSet(const CSet& s) { m_KeepOutYVarSet = s; }
    const CDataEventLog& GetDataEventLog() const { return m_EventLog; }
    void SetDataEventLog(const CDataEventLog& log) { m_EventLog = log; }
    const CSet& GetSelTransSet() const { return m_SelTransSet; }
    void SetSelTransSet(const CSet& s) { m_SelTransSet = s; }

private:
    std::vector<std::string> m_asSCModelFiles;
    std::string m_sName;
    CUserTime m_UserTime;
    std::string m_sDataName;
    int32_t m_nDataVersion = 0;
    int32_t m_nCalibrationMethod = 0;
    int32_t m_nNumPCs = 0;
    int32_t m_nSuggestedNumPCs = 0;
    int32_t m_nNumPCsUsed = 0;
    int32_t m_nTheoreticalMaxNumPCs = 0;
    int32_t m_nStartNoise = 0;
    int32_t m_nCenteringMethod = 0;
    int32_t m_nNumCalSam = 0;
    int32_t m_nValidationMethod = 0;
    int32_t m_nSegmentSelection = 0;
    int32_t m_nTestSetSelection = 0;
    int32_t m_nSegSelCatVarNo = 0;
    std::vector<int32_t> m_anCatVarLevels;
    int32_t m_nNumTestSam = 0;
    int32_t m_nNumCVS = 0;
    int32_t m_nUseJackKnife = 0;
    int32_t m_nNumPCsInJackKnife = 0;
    int32_t m_nNumSam = 0;
    int32_t m_nNumXVar = 0;
    int32_t m_nNumMainXVar = 0;
    int32_t m_nNumYVar = 0;
    int32_t m_nNumUsedSam = 0;
    int32_t m_nNumUsedXVar = 0;
    int32_t m_nNumUsedMainXVar = 0;
    int32_t m_nNumUsedYVar = 0;
    int32_t m_nNumInputVars = 0;
    CSet m_PretreatSelSet;
    CSet m_NewModelSelSet;
    CSet m_SamSet;
    CSet m_KeepOutSamSet;
    CSet m_XVarSet;
    CSet m_KeepOutXVarSet;
    CSet m_KeepOutMainXVarSet;
    CSet m_YVarSet;
    CSet m_KeepOutYVarSet;
    CDataEventLog m_EventLog;
    CSet m_SelTransSet;
};

using CModelList = std::vector<std::unique_ptr<CModel>>;
