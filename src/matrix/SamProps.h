#pragma once
// The property record of one sample (row) of a data table: the shared vector properties, the
// validation codes, the sample's role in a design and its name.
//
// Record (128 bytes, structure id 13): 0-27 the CVectorProps record, 28 test-sample code, 32
// cross-validation segment, 36 sample type, 40 design point, 44 replicate, 48 name (40 UTF-16
// units). Archive form (schema 1): the five numbers, the name's class record and data, the
// CVectorProps class record and data.

#include "matrix/VectorProps.h"
#include "store/SmallRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// Validation methods as GetSampleRunCode takes them.
inline constexpr int32_t VM_NONE = 0, VM_LEVERAGE = 1, VM_TESTSET = 2, VM_CROSSVAL = 3;

/// Design point types of a sample (texts: DesignPointType2Str).
inline constexpr int32_t DPT_NONDESIGN = 0, DPT_CUBE = 1, DPT_REFERENCE = 2, DPT_STAR = 3, DPT_CENTER = 4,
                         DPT_VERTEX = 5, DPT_CENTROID = 6, DPT_INTERIOR = 7;

class CSamProps : public CVectorProps {
    DECLARE_SERIAL(CSamProps)

public:
    static constexpr int32_t STRUCT_SIZE = 128;

    CSamProps() = default;
    CSamProps(const CSamProps& src);
    CSamProps& operator=(const CSamProps& src);
    ~CSamProps() override = default;

    /// SRC_TEST_SAMPLE (-1) marks a test sample; 1 (default) a calibration sample.
    int32_t GetTestSampleCode() const { return m_nTestSampleCode; }
    void SetTestSampleCode(int32_t n) { m_nTestSampleCode = n; }
    /// The cross-validation segment (1 and up), or SRC_FROZEN_CAL_SAMPLE (-4).
    int32_t GetCrossValSegment() const { return m_nCrossValSegment; }
    void SetCrossValSegment(int32_t n) { m_nCrossValSegment = n; }
    /// DPT_NONDESIGN ... DPT_INTERIOR.
    int32_t GetSampleType() const { return m_nSampleType; }
    void SetSampleType(int32_t n) { m_nSampleType = n; }
    int32_t GetDesignPoint() const { return m_nDesignPoint; }
    void SetDesignPoint(int32_t n) { m_nDesignPoint = n; }
    int32_t GetReplicate() const { return m_nReplicate; }
    void SetReplicate(int32_t n) { m_nReplicate = n; }
    CName& GetNameObj() { return m_Name; }
    const CName& GetNameObj() const { return m_Name; }
    const std::string& GetName() const { return m_Name.GetName(); }
    /// Keeps the first 39 characters.
    void SetName(const std::string& s) { m_Name.SetName(s); }

    /// In which run of a validation method (VM_NONE ... VM_CROSSVAL) the sample belongs: 1 for
    /// methods 0 and 1, the test-sample code for 2, the segment for 3. Another method fails
    /// "CSamProps::GetSampleRunCode-1" and gives 0.
    int32_t GetSampleRunCode(int32_t nValidationMethod) const;

    void Initialize() override;
    int64_t GetChunkSize(bool bOwnRecord) const override { return bOwnRecord ? STRUCT_SIZE : 0; }
    /// Checks "CSamProps::MakeChunk-1" and "-2".
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    /// Checks "CSamProps::UseChunk-1" and "-2".
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }
    void Serialize(plat::CArchive& ar) override;

private:
    int32_t m_nTestSampleCode = 1;
    int32_t m_nCrossValSegment = 1;
    int32_t m_nSampleType = 0;
    int32_t m_nDesignPoint = 0;
    int32_t m_nReplicate = 0;
    CName m_Name;
};

/// The sample records of a table, one per row in row order.
using CSamPropsList = std::vector<std::unique_ptr<CSamProps>>;
