#pragma once
// One registered import library of the system record: its title, the library's path, a
// description and whether it is a system library. Stored as a 1620-byte record (structure 37).

#include "store/Chunkable.h"

#include <string>

class CUDIDllProps : public CChunkable {
    DECLARE_SERIAL(CUDIDllProps)

public:
    static constexpr int32_t STRUCT_SIZE = 1620;
    /// Characters kept of each text (its field holds one more, the terminating zero).
    static constexpr int32_t MAX_NAME = 39;
    static constexpr int32_t MAX_PATH = 255;
    static constexpr int32_t MAX_DESCRIPTION = 511;

    CUDIDllProps() = default;
    /// Null texts fail "CUDIDllProps::CUDIDllProps-1" to "-3" and are taken as empty.
    CUDIDllProps(const char* AsUDIName, const char* AsUDIPath, const char* AsUDIDescription,
                 bool bIsSystemUDI);
    CUDIDllProps(const CUDIDllProps&) = default;
    CUDIDllProps& operator=(const CUDIDllProps&) = default;

    std::string GetName() const { return m_sName; }
    std::string GetPath() const { return m_sPath; }
    std::string GetDescription() const { return m_sDescription; }
    bool IsSystemUDI() const { return m_bIsSystem; }

    int64_t GetChunkSize(bool bOwnRecord) const override { return bOwnRecord ? STRUCT_SIZE : 0; }
    int32_t GetStructSize() const override { return STRUCT_SIZE; }
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    void Serialize(plat::CArchive& ar) override;

private:
    std::string m_sName;
    std::string m_sPath;
    std::string m_sDescription;
    bool m_bIsSystem = false;
};
