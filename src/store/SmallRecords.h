#pragma once
// Small stored records of one to three values each, with no sub-records: names, weights,
// missing-value texts, design generators, confounding-pattern lines, reference points and
// response optima. Each writes one fixed-size record; texts are fixed UTF-16LE fields (a field of
// n units holds at most n - 1 characters), numbers 32-bit little-endian.

#include "store/Chunkable.h"

#include <atomic>
#include <cstdint>
#include <string>

class CSAQueue;

/// One name of a sample, variable or plane (record 80 bytes: 40 units; 32 bytes, 16 units, in files
/// below format 14).
class CName : public CChunkable {
    DECLARE_SERIAL(CName)

public:
    static constexpr int32_t STRUCT_SIZE = 80;
    static constexpr int32_t STRUCT_SIZE_OLD = 32;
    static constexpr int32_t MAX_CHARS = 39;

    CName() { Changed(); }
    /// Takes the whole text, without cutting.
    explicit CName(std::string sName) : m_sName(std::move(sName)) { Changed(); }
    /// Copies hold at most 39 characters.
    CName(const CName& src) : CChunkable(src)
    {
        Assign(src.m_sName);
        Changed();
    }
    CName& operator=(const CName& src);
    ~CName() override { BeforeChange(); }

    /// A count that moves whenever any name is made or any name's text is set: texts read from a
    /// sequence of name objects are still theirs while the count and the sequence are the same.
    static uint64_t Generation() { return s_nGeneration.load(std::memory_order_acquire); }
    /// A function called before any name's text is set and before any name goes (null: none);
    /// it still sees every name as it was.
    static void SetBeforeChange(void (*pHook)()) { s_pBeforeChange.store(pHook, std::memory_order_release); }

    /// Stores the text cut to its first 39 characters.
    void SetName(const std::string& s);
    const std::string& GetName() const { return m_sName; }

    int64_t GetChunkSize(bool bOwnRecord) const override { return bOwnRecord ? STRUCT_SIZE : 0; }
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }
    bool AcceptsStoredSize(int32_t nSize, int32_t nFormat) const override;
    void Serialize(plat::CArchive& ar) override;

private:
    /// The text cut to its first 39 characters.
    void Assign(const std::string& s);
    static void Changed() { s_nGeneration.fetch_add(1, std::memory_order_acq_rel); }
    static void BeforeChange()
    {
        if (void (*pHook)() = s_pBeforeChange.load(std::memory_order_acquire))
            pHook();
    }
    inline static std::atomic<uint64_t> s_nGeneration{0};
    inline static std::atomic<void (*)()> s_pBeforeChange{nullptr};
    std::string m_sName;
};

/// The weighting of one sample or variable: a weight code and two constants (record 12 bytes).
class CWeight : public CChunkable {
    DECLARE_SERIAL(CWeight)

public:
    static constexpr int32_t STRUCT_SIZE = 12;

    CWeight() = default;
    CWeight(int32_t nCode, float fA, float fB) : m_nCode(nCode), m_fA(fA), m_fB(fB) {}

    void SetCode(int32_t n) { m_nCode = n; }
    int32_t GetCode() const { return m_nCode; }
    void SetA(float f) { m_fA = f; }
    float GetA() const { return m_fA; }
    void SetB(float f) { m_fB = f; }
    float GetB() const { return m_fB; }

    friend bool operator==(const CWeight& a, const CWeight& b)
    {
        return a.m_nCode == b.m_nCode && a.m_fA == b.m_fA && a.m_fB == b.m_fB;
    }

    int64_t GetChunkSize(bool bOwnRecord) const override { return bOwnRecord ? STRUCT_SIZE : 0; }
    /// Writes into the record given (an owner's record at its place) or allocates one.
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }
    void Serialize(plat::CArchive& ar) override;

private:
    int32_t m_nCode = 1;
    float m_fA = 1.0f;
    float m_fB = 1.0f;
};

/// For one import or export file kind, the text that stands for a missing value (record 64 bytes:
/// file kind 16 units at 0, text 16 units at 32).
class CMissingValue : public CChunkable {
public:
    static constexpr int32_t STRUCT_SIZE = 64;

    CMissingValue() = default;
    /// Null texts fail "CMissingValue::CMissingValue-1" / "-2" and are taken as empty.
    CMissingValue(const char* sFileType, const char* sMissingValue);

    void SetFileType(const std::string& s) { m_sFileType = s; }
    const std::string& GetFileType() const { return m_sFileType; }
    void SetMissingValue(const std::string& s) { m_sMissingValue = s; }
    const std::string& GetMissingValue() const { return m_sMissingValue; }

    int64_t GetChunkSize(bool bOwnRecord) const override { return bOwnRecord ? STRUCT_SIZE : 0; }
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }

private:
    std::string m_sFileType;
    std::string m_sMissingValue;
};

/// A record of one line of text in `nUnits` two-byte units; its checks are named after `sClass`
/// ("<class>::MakeChunk-1", "<class>::UseChunk-1").
class CTextLineRecord : public CChunkable {
public:
    void SetText(const std::string& s) { m_sText = s; }
    const std::string& GetText() const { return m_sText; }

    int64_t GetChunkSize(bool bOwnRecord) const override { return bOwnRecord ? GetStructSize() : 0; }
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return 2 * m_nUnits; }

protected:
    CTextLineRecord(const char* sClass, int32_t nUnits) : m_sClass(sClass), m_nUnits(nUnits) {}

private:
    const char* m_sClass;
    int32_t m_nUnits;
    std::string m_sText;
};

/// One generator of a fractional design as text, such as D=ABC (record 40 bytes: 20 units).
class CGenerator : public CTextLineRecord {
public:
    static constexpr int32_t STRUCT_SIZE = 40;

    CGenerator() : CTextLineRecord("CGenerator", STRUCT_SIZE / 2) {}
};

/// One line of a confounding pattern as text (record 200 bytes: 100 units).
class CConfPattern : public CTextLineRecord {
public:
    static constexpr int32_t STRUCT_SIZE = 200;

    CConfPattern() : CTextLineRecord("CConfPattern", STRUCT_SIZE / 2) {}
};

/// One reference point of a design: a name and a number (record 36 bytes: name 16 units at 0,
/// number at 32).
class CRefPoint : public CChunkable {
    DECLARE_SERIAL(CRefPoint)

public:
    static constexpr int32_t STRUCT_SIZE = 36;

    CRefPoint() = default;
    void SetName(const std::string& s) { m_sName = s; }
    const std::string& GetName() const { return m_sName; }
    void SetNumber(int32_t n) { m_nNumber = n; }
    int32_t GetNumber() const { return m_nNumber; }

    int64_t GetChunkSize(bool bOwnRecord) const override { return bOwnRecord ? STRUCT_SIZE : 0; }
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }
    void Serialize(plat::CArchive& ar) override;

private:
    std::string m_sName;
    int32_t m_nNumber = 0;
};

/// The optimum setting of one response: kind (0 not defined, 1 minimum, 2 maximum, 3 a value,
/// 4 a reference sample), a value and a reference point (record 12 bytes). No structure id.
class COptimumValue : public CChunkable {
public:
    static constexpr int32_t STRUCT_SIZE = 12;

    COptimumValue() = default;
    void SetOptValueType(int32_t n) { m_nOptValueType = n; }
    int32_t GetOptValueType() const { return m_nOptValueType; }
    void SetOptValue(float f) { m_fOptValue = f; }
    float GetOptValue() const { return m_fOptValue; }
    void SetRefPointNo(int32_t n) { m_nRefPointNo = n; }
    int32_t GetRefPointNo() const { return m_nRefPointNo; }

    /// "type,value,refpoint" with the value in fixed notation with 6 decimals ("2,3.500000,4").
    std::string GetDefaultsString() const;
    /// Reads such a text back; all three fields are required (null text fails
    /// "COptimumValue::UseDefaultsString-1", fewer than three fields "-2"; fields not read keep
    /// their values).
    bool UseDefaultsString(const char* sText);

    int64_t GetChunkSize(bool bOwnRecord) const override { return bOwnRecord ? STRUCT_SIZE : 0; }
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }

private:
    int32_t m_nOptValueType = 1;
    float m_fOptValue = 0.0f;
    int32_t m_nRefPointNo = 1;
};
