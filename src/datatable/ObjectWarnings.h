#pragma once
// The object warnings file of an analysis result: the warnings that a calculation raised about
// single samples and variables, one 28-byte record after another, without a header, in the
// result's companion file whose extension ends in W.
//
// Record (28 bytes, little-endian): 0 warning number, 4 value, 8 second value, 12 sample number,
// 16 variable number, 20 second variable number, 24 a further number of the warning's producer.
// Numbers count from 1; -1 means not given. The values start as the missing-value marker.

#include "platform/File.h"

#include <cstdint>
#include <string>

struct OBJWARNING {
    static constexpr int32_t RECORD_SIZE = 28;

    int32_t nWarning = -1;
    float fValue;
    float fValue2;
    int32_t nSamNo = -1;
    int32_t nVarNo = -1;
    int32_t nVarNo2 = -1;
    int32_t nExtra = -1;

    OBJWARNING();

    /// The record's 28 stored bytes.
    void Write(uint8_t* p) const;
    /// Reads the first `nBytes` (at most 28) stored bytes; fields not covered keep their values.
    void Read(const uint8_t* p, size_t nBytes);
};

class CObjWarnFile : public plat::CFile {
public:
    CObjWarnFile() = default;
    ~CObjWarnFile() override = default;

    /// Remembers the name, then opens as a plain file does.
    bool Open(const std::string& AsFileName, uint32_t nOpenFlags,
              plat::CFileException* pError = nullptr) override;

    /// The number of whole records in the file. Check "CObjWarnFile::GetNumObjWarnings-1": the file
    /// was opened through Open; 0 after a continued report.
    int32_t GetNumObjWarnings() const;
    /// Writes one record at the current position. Check "CObjWarnFile::WriteObjWarning-1" (record
    /// given). A file error becomes CExtFileException naming the file.
    void WriteObjWarning(const OBJWARNING* pObjWarning);
    /// Reads one record from the current position; at the end of the file fewer bytes are read and
    /// the record keeps its other fields. Returns the number of bytes read. Check
    /// "CObjWarnFile::ReadObjWarning-1" (record given).
    size_t ReadObjWarning(OBJWARNING* pObjWarning);

    std::string GetObjWarnFileName() const { return m_sObjWarnFileName; }

    /// Does nothing (a hook of the file class).
    virtual void Reset() {}

private:
    std::string m_sObjWarnFileName;
};
