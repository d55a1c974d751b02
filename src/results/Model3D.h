#pragma once
// The model descriptor of a three-way regression: the calibration model descriptor with the
// primary variables used and kept out, the scaling choice per mode and the table that gave the
// responses.
//
// Image (1,720 bytes, structure id 23): 0 the model descriptor (1,200), 1200 primary X variables,
// 1204 used primary X variables, 1208 Y data name and 1464 Y data type (256 single-byte
// characters each, zero-terminated; files of format 16 and below hold a blank there and read
// back empty). The primary sets and the scaling flags are not stored: the sets are rebuilt from
// the result, the flags set by the set-up before every run.

#include "results/Model.h"

#include <cstdint>
#include <memory>
#include <string>

class CRes3DPxxData;

class C3DModel : public CModel {
public:
    static constexpr int32_t STRUCT_SIZE = 1720;
    /// Longest Y data name or type (the 256-byte fields keep their terminating zero).
    static constexpr size_t MAX_TEXT_CHARS = 255;
    /// The first format number that stores the Y data name and type.
    static constexpr int32_t FIRST_YDATA_FORMAT = 17;

    C3DModel() = default;
    C3DModel(const C3DModel& src);
    /// The descriptor's fields, the primary counts and sets and the two texts; not the scaling
    /// flags.
    C3DModel& operator=(const C3DModel& src);
    /// The embedded descriptor of a three-way regression result.
    C3DModel& operator=(const CRes3DPxxData& res);
    ~C3DModel() override = default;

    void Initialize() override;
    int64_t GetChunkSize(bool bOwnRecord) const override { return bOwnRecord ? STRUCT_SIZE : 0; }
    /// Checks "C3DModel::MakeChunk-1" and "-2".
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    /// Checks "C3DModel::UseChunk-1" and "-2".
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }

    /// A new three-way PLS result loaded from the model file (matrices left in the file); null
    /// (after the report "C3DModel::RestoreFromFile-1") for another calibration method. Only a
    /// regular native file of the three-way PLS type is opened (CExtFileException otherwise).
    std::unique_ptr<CRes3DPxxData> RestoreFromFile() const;

    int32_t GetPriXVarScaling() const { return m_bPriXVarScaling; }
    void SetPriXVarScaling(int32_t b) { m_bPriXVarScaling = b; }
    int32_t GetXVarScaling() const { return m_bXVarScaling; }
    void SetXVarScaling(int32_t b) { m_bXVarScaling = b; }
    int32_t GetYVarScaling() const { return m_bYVarScaling; }
    void SetYVarScaling(int32_t b) { m_bYVarScaling = b; }
    int32_t GetNumPriXVar() const { return m_nNumPriXVar; }
    void SetNumPriXVar(int32_t n) { m_nNumPriXVar = n; }
    int32_t GetNumUsedPriXVar() const { return m_nNumUsedPriXVar; }
    void SetNumUsedPriXVar(int32_t n) { m_nNumUsedPriXVar = n; }
    const CSet& GetPriXVarSet() const { return m_PriXVarSet; }
    void SetPriXVarSet(const CSet& s) { m_PriXVarSet = s; }
    const CSet& GetKeepOutPriXVarSet() const { return m_KeepOutPriXVarSet; }
    void SetKeepOutPriXVarSet(const CSet& s) { m_KeepOutPriXVarSet = s; }
    const std::string& GetYDataName() const { return m_sYDataName; }
    /// Refuses (false, nothing changed) a name longer than MAX_TEXT_CHARS bytes.
    bool SetYDataName(const std::string& s);
    const std::string& GetYDataType() const { return m_sYDataType; }
    /// Refuses (false, nothing changed) a type text longer than MAX_TEXT_CHARS bytes.
    bool SetYDataType(const std::string& s);

private:
    int32_t m_bPriXVarScaling = 0;
    int32_t m_bXVarScaling = 0;
    int32_t m_bYVarScaling = 0;
    int32_t m_nNumPriXVar = 0;
    int32_t m_nNumUsedPriXVar = 0;
    CSet m_PriXVarSet;
    CSet m_KeepOutPriXVarSet;
    std::string m_sYDataName;
    std::string m_sYDataType;
};

using C3DModelList = std::vector<std::unique_ptr<C3DModel>>;
