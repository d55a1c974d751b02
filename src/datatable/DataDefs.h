#pragma once
// The defaults store of a data table or result: a file information block of type 105 with one
// settings tree, saved in the document's defaults companion file (its extension's last letter
// replaced by P).
//
// Image (276 bytes): 0 the file information record, 260 the settings tree's 16-byte record.

#include "store/Directory.h"
#include "store/FIB.h"

#include <cstdint>

class CDataDefs : public CFIB {
public:
    static constexpr int32_t STRUCT_SIZE = 276;
    static constexpr size_t DIRECTORY_OFFSET = 260;

    CDataDefs() = default;
    CDataDefs(const CDataDefs& src) : CFIB(src), m_Directory(src.m_Directory) {}
    CDataDefs& operator=(const CDataDefs& src);
    ~CDataDefs() override = default;

    CDirectory& GetDirectory() { return m_Directory; }
    const CDirectory& GetDirectory() const { return m_Directory; }

    /// File type code 105, then the tree's initialisation.
    void Initialize() override;
    int64_t GetChunkSize(bool bOwnRecord) const override;
    /// Checks "CDataDefs::MakeChunk-1" and "-2".
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    /// Checks "CDataDefs::UseChunk-1" and "-2".
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }
    bool IsFileTypeAccepted(int32_t nFileTypeCode) const override;
    /// A companion: a link under its name is refused, never written through.
    bool IsSavedThroughLinks() const override { return false; }

private:
    CDirectory m_Directory;
};
