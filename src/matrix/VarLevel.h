#pragma once
// The levels of a variable: a category text (CVarLevelCat, record 32 bytes: 16 UTF-16 units,
// structure id 15) or a number (CVarLevelCont, record 4 bytes: the float, structure id 16).

#include "store/Chunkable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CVarLevel : public CChunkable {
    DECLARE_SERIAL(CVarLevel)

public:
    /// Kinds of level.
    enum : int32_t { LK_NONE = 0, LK_CATEGORY = 1, LK_CONTINUOUS = 2 };

    CVarLevel() = default;
    ~CVarLevel() override = default;

    /// LK_NONE for the base, LK_CATEGORY or LK_CONTINUOUS.
    virtual int32_t GetLevelKind() const { return LK_NONE; }
    /// The level as text into *pOut; the base does nothing.
    virtual void GetStrValue(std::string* /*pOut*/) const {}
    /// A copy of the level (same class).
    virtual std::unique_ptr<CVarLevel> Clone() const { return std::make_unique<CVarLevel>(*this); }

    void Serialize(plat::CArchive& ar) override;
};

class CVarLevelCat : public CVarLevel {
    DECLARE_SERIAL(CVarLevelCat)

public:
    static constexpr int32_t STRUCT_SIZE = 32;

    CVarLevelCat() = default;
    /// A null text fails "CVarLevelCat::CVarLevelCat-1" and gives an empty level.
    explicit CVarLevelCat(const char* sText);
    explicit CVarLevelCat(std::string sText) : m_sText(std::move(sText)) {}

    void SetTextValue(const std::string& s) { m_sText = s; }
    const std::string& GetTextValue() const { return m_sText; }

    int32_t GetLevelKind() const override { return LK_CATEGORY; }
    /// The text; a null target fails "CVarLevelCat::GetStrValue".
    void GetStrValue(std::string* pOut) const override;
    std::unique_ptr<CVarLevel> Clone() const override { return std::make_unique<CVarLevelCat>(*this); }

    int64_t GetChunkSize(bool bOwnRecord) const override { return bOwnRecord ? STRUCT_SIZE : 0; }
    /// Checks "CVarLevelCat::MakeChunk-1" and "-2".
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    /// Checks "CVarLevelCat::UseChunk-1" and "-2".
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }
    void Serialize(plat::CArchive& ar) override;

private:
    std::string m_sText;
};

class CVarLevelCont : public CVarLevel {
    DECLARE_SERIAL(CVarLevelCont)

public:
    static constexpr int32_t STRUCT_SIZE = 4;

    CVarLevelCont() = default;
    explicit CVarLevelCont(float fValue) : m_fValue(fValue) {}

    void SetValue(float f) { m_fValue = f; }
    float GetValue() const { return m_fValue; }

    int32_t GetLevelKind() const override { return LK_CONTINUOUS; }
    /// FormatFloat of the value with width 1 and 3 decimals; a null target fails
    /// "CVarLevelCont::GetStrValue".
    void GetStrValue(std::string* pOut) const override;
    std::unique_ptr<CVarLevel> Clone() const override { return std::make_unique<CVarLevelCont>(*this); }

    int64_t GetChunkSize(bool bOwnRecord) const override { return bOwnRecord ? STRUCT_SIZE : 0; }
    /// Checks "CVarLevelCont::MakeChunk-1" and "-2".
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    /// Checks "CVarLevelCont::UseChunk-1" and "-2".
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }
    void Serialize(plat::CArchive& ar) override;

private:
    float m_fValue = 0.0f;
};

/// The levels of one variable, in order.
using CVarLevelList = std::vector<std::unique_ptr<CVarLevel>>;
