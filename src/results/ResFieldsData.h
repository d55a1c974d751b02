#pragma once
// A result whose image is the result image followed by N 32-bit fields of its own (statistics,
// analysis of effects, response surface). Files of format 13 and below hold the 3,012-byte result
// image, with the fields at 3012. The checks of the chunk steps and of the run are tagged with the
// class name ("<class>::MakeChunk-1").

#include "results/ResData.h"

#include <array>
#include <cstdint>
#include <string>

template <int32_t N>
class CResFieldsData : public CResData {
public:
    static constexpr int32_t NUM_FIELDS = N;
    static constexpr int32_t STRUCT_SIZE = CResData::STRUCT_SIZE + 4 * NUM_FIELDS;
    static constexpr int32_t OLD_FIELDS_OFFSET = 3012;

    /// The result's set-up, then its file type.
    void Initialize() override;
    int64_t GetChunkSize(bool bOwnRecord) const override;
    /// Checks "<class>::MakeChunk-1" and "-2".
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    /// Checks "<class>::UseChunk-1" and "-2".
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }
    /// The result's detailed information, then the warnings' text.
    void BuildDetailedObjectInfo(CStringList* AplText) override;
    /// Checks that the matrix catalogue exists ("<class>::RunAnalysis-1").
    bool RunAnalysis() override;

protected:
    CResFieldsData(const char* sClass, int32_t nFileType) : m_sClass(sClass), m_nFileType(nFileType) {}
    /// The check tag "<class>::<step>".
    std::string Tag(const char* sStep) const { return std::string(m_sClass) + "::" + sStep; }

    std::array<int32_t, NUM_FIELDS> m_an{};

private:
    const char* m_sClass;
    int32_t m_nFileType;
};

extern template class CResFieldsData<4>;
extern template class CResFieldsData<10>;
