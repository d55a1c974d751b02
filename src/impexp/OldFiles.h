#pragma once
// Data files of the program's DOS-era versions: version-5 record files and old text matrix
// files. The readers hold the directory of named matrices that the engine's readers fill (room
// for 30 heads of 120 bytes), look matrices up by name and read values (column by column) and
// names (16-byte slots, Windows-1252) into the caller's buffers.
//
// A version-5 file whose directory declares more than 30 matrices is refused (GetStatus gives
// 3004 after Open fails): its heads would not fit the table.

#include <cstdint>
#include <string>
#include <vector>

class CVOldFile {
public:
    static constexpr int32_t MAX_HEADS = 30;
    static constexpr int32_t HEAD_BYTES = 120;

    CVOldFile() = default;
    virtual ~CVOldFile();
    CVOldFile(const CVOldFile&) = delete;
    CVOldFile& operator=(const CVOldFile&) = delete;

    /// Allocates the head table; once, before Open.
    virtual void AllocMatrixHeads();
    virtual bool Open(const std::string& sFileName);
    virtual bool Close();

    int32_t GetNumMatrices() const { return m_nNumMatrices; }
    /// Name of matrix n (from 0); "CVOldFile::GetMatrixName-1" outside 0..count-1.
    std::string GetMatrixName(int32_t n) const;
    /// Columns and rows of a named matrix; "CVOldFile::GetMatrixWidth-1"/"...Height-1" for an
    /// unknown name (0 after a continued report).
    int32_t GetMatrixWidth(const std::string& sName) const;
    int32_t GetMatrixHeight(const std::string& sName) const;
    /// The first head with the name (exact, case-sensitive) and its index from 1; null when none.
    const uint8_t* FindMatrix(const std::string& sName, int32_t* pnIndex) const;
    int32_t GetStatus() const { return m_nStatus; }
    bool IsOpen() const { return m_nFileHandle != 0; }
    /// The matrix type word of a head (0 for a data matrix).
    int32_t GetMatrixType(const std::string& sName) const;

protected:
    bool RequireOpen(const char* sTag) const;
    int32_t HeadInt(const uint8_t* head, int k) const;

    int32_t m_nFileHandle = 0;
    int32_t m_nStatus = 0;
    int32_t m_nNumMatrices = 0;
    std::vector<uint8_t> m_MatrixHeads;
};

class CV5File : public CVOldFile {
public:
    ~CV5File() override;
    bool Open(const std::string& sFileName) override;
    bool Close() override;
    bool ReadData(const std::string& sName, float* pBuffer);
    bool ReadColNames(const std::string& sName, char* pBuffer);
    bool ReadRowNames(const std::string& sName, char* pBuffer);
    std::string GetFileComment() const { return m_sComment; }
    bool IsDataMatrix(const std::string& sName) const;

private:
    std::string m_sComment;
};

class CVAsciiFile : public CVOldFile {
public:
    ~CVAsciiFile() override;
    bool Open(const std::string& sFileName) override;
    bool Close() override;
    /// Values and both name lists (16 bytes per name) of one matrix.
    bool ReadData(const std::string& sName, float* pValues, char* pColNames, char* pRowNames);
};
