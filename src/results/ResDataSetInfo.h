#pragma once
// The description of the data table a result was computed from (CResDataSetInfo, embedded in
// every result) and of its mixture design (CResMixDesignInfo, kept in a one-entry list).
//
// CResDataSetInfo image (640 bytes): 0 data name (256 units), 512 data version, 516 the data
// defaults' record, 532 the instrument information's record, 548 file type code, 552 cube, 556
// star, 560 replicates, 564 centre samples, 568/572 the two design-variable counts, 576
// non-design variables, 580 the further design value, 584/600/616 the heads of the generators
// {18, key, n, 40}, confounding pattern {19, key, n, 200} and reference points {28, key, n, 36}
// (zero when empty), 632 reduction, 636 resolution.
//
// CResMixDesignInfo image (340 bytes, structure id 35): 0 mixture variables, 4 mixture sum, 8 the
// head of the interaction-term array {3, key, n, 4} (zero when empty), 24 centroid flag, 28
// centroid order, 32 end points, 36 axial points, 40 further simplex option, 44 mixture option, 48
// predefined-sets flag (read from format 11 on), 52-63 zero, 64 the constraint matrix's record.

#include "datatable/DataDefs.h"
#include "datatable/DesignBookkeeping.h"
#include "datatable/InstrumentInfo.h"
#include "datatable/RawDesignData.h"
#include "matrix/Matrix.h"
#include "store/Chunkable.h"
#include "store/KestStdFile.h"

#include <cstdint>
#include <string>
#include <vector>

class CRawData;
class CRawDesignData;

/// The design counters and lists of a designed table are answered by CDesignBookkeeping.
class CResDataSetInfo : public CChunkable, public CDesignBookkeeping {
public:
    static constexpr int32_t STRUCT_SIZE = 640;

    CResDataSetInfo() = default;
    CResDataSetInfo(const CResDataSetInfo& src);
    CResDataSetInfo& operator=(const CResDataSetInfo& src);
    ~CResDataSetInfo() override = default;

    void Initialize() override;
    int64_t GetChunkSize(bool bOwnRecord) const override;
    /// Checks "CResDataSetInfo::MakeChunk-1" and "-2".
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    /// Checks "CResDataSetInfo::UseChunk-1" and "-2".
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }

    /// Takes the description of a plain (or three-way) table.
    void SetRawData(const CRawData& table);
    /// The same plus the design counts, generators, pattern, reference points of a designed table.
    void SetRawData(const CRawDesignData& table);
    /// Writes the stored description back into a table being rebuilt. Checks
    /// "CResDataSetInfo::RestoreRawData-1" (table given) and "-2" (same file type code).
    void RestoreRawData(CRawData* pTable) const;

    const std::string& GetDataName() const { return m_sDataName; }
    void SetDataName(const std::string& s) { m_sDataName = s; }
    int32_t GetDataVersion() const { return m_nDataVersion; }
    void SetDataVersion(int32_t n) { m_nDataVersion = n; }
    CDirectory& GetDataDefs() { return m_DataDefs; }
    const CDirectory& GetDataDefs() const { return m_DataDefs; }
    CInstrumentInfo& GetInstrumentInfo() { return m_InstrumentInfo; }
    const CInstrumentInfo& GetInstrumentInfo() const { return m_InstrumentInfo; }
    int32_t GetFileTypeCode() const { return m_nFileTypeCode; }
    void SetFileTypeCode(int32_t n) { m_nFileTypeCode = n; }

private:
    std::string m_sDataName;
    int32_t m_nDataVersion = 0;
    CDirectory m_DataDefs;
    CInstrumentInfo m_InstrumentInfo;
    int32_t m_nFileTypeCode = 0;
};

class CResMixDesignInfo : public CChunkable {
public:
    static constexpr int32_t STRUCT_SIZE = 340;

    CResMixDesignInfo() = default;
    CResMixDesignInfo(const CResMixDesignInfo& src);
    CResMixDesignInfo& operator=(const CResMixDesignInfo& src);
    ~CResMixDesignInfo() override = default;

    /// The constraint matrix in memory.
    void Initialize() override;
    int64_t GetChunkSize(bool bOwnRecord) const override;
    /// Checks "CResMixDesignInfo::MakeChunk-1" and "-2".
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    /// Checks "CResMixDesignInfo::UseChunk-1" and "-2".
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }

    void SetRawData(const CRawData& table);
    void SetRawData(const CRawDesignData& table);
    /// Check "CResMixDesignInfo::RestoreRawData-1" (table given).
    void RestoreRawData(CRawData* pTable);

    int32_t GetNumMixVars() const { return m_nNumMixVars; }
    float GetMixSum() const { return m_fMixSum; }
    std::vector<uint32_t>& GetTermArray() { return m_adwTerms; }
    const std::vector<uint32_t>& GetTermArray() const { return m_adwTerms; }
    int32_t GetCentroidFlag() const { return m_nCentroidFlag; }
    int32_t GetCentroidOrder() const { return m_nCentroidOrder; }
    int32_t GetEndPts() const { return m_nEndPts; }
    int32_t GetAxialPts() const { return m_nAxialPts; }
    int32_t GetSimplexOption() const { return m_nSimplexOption; }
    int32_t GetMixOption() const { return m_nMixOption; }
    int32_t GetPredefinedSetsFlag() const { return m_nPredefinedSets; }
    void SetPredefinedSetsFlag(int32_t n) { m_nPredefinedSets = n; }
    CMatrix& GetConstraints() { return m_Constraints; }

private:
    int32_t m_nNumMixVars = 0;
    float m_fMixSum = 1.0f;
    std::vector<uint32_t> m_adwTerms;
    int32_t m_nCentroidFlag = 0;
    int32_t m_nCentroidOrder = 0;
    int32_t m_nEndPts = 0;
    int32_t m_nAxialPts = 0;
    int32_t m_nSimplexOption = 0;
    int32_t m_nMixOption = 1;
    CMatrix m_Constraints;
    int32_t m_nPredefinedSets = 0;
};

using CResMixDesignInfoList = std::vector<std::unique_ptr<CResMixDesignInfo>>;
