/*
 * Turns a matrix name into an engine read: the name is looked up in a byte table of heads, and the
 * head found supplies the index and dimensions that go to the engine. The base class owns the
 * table and the lookups, while the two derived readers differ in the engine routines they call.
 * The calls must come in the order AllocMatrixHeads, Open, reads, Close. A nonzero m_nFileHandle
 * is the mark of an open file. m_nStatus holds the outcome of the last engine call and stays
 * unchanged when a check refuses a request earlier.
 */
#include "impexp/OldFiles.h"

#include "base/Assert.h"
#include "engine/AsciiMatrix.h"
#include "engine/V5Data.h"
#include "impexp/ImpExpHandler.h"
#include "platform/Text.h"

#include <cstring>

CVOldFile::~CVOldFile() = default;

void CVOldFile::AllocMatrixHeads()
{
    // The engine fills these 30 * 120 = 3600 bytes through a raw pointer, so the table must have
    // its full size before Open. Calling this again would wipe the heads and can invalidate
    // pointers obtained from FindMatrix.
    m_MatrixHeads.assign(size_t(MAX_HEADS) * HEAD_BYTES, 0);
}

bool CVOldFile::Open(const std::string&)
{
    return false;
}

bool CVOldFile::Close()
{
    return false;
}

bool CVOldFile::RequireOpen(const char* sTag) const
{
    return VCHECK_EXPR(m_nFileHandle != 0, "FileHandle != 0", sTag);
}

int32_t CVOldFile::HeadInt(const uint8_t* h, int k) const
{
    // k counts 4-byte little-endian words: word 0 is the row count, 1 the column count and 6 the
    // type. The bytes 2C 01 00 00 give 300.
    const uint8_t* p = h + 4 * k;
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

std::string CVOldFile::GetMatrixName(int32_t n) const
{
    if (!VCHECK(n >= 0 && n < m_nNumMatrices && n < MAX_HEADS && !m_MatrixHeads.empty(),
                "CVOldFile::GetMatrixName-1"))
        return {};
    // The name follows the seven words 0 to 6, so for n = 2 it starts at byte 2 * 120 + 28 = 268.
    // A name filling all 12 bytes has no terminator, hence the bounded length.
    const char* p = reinterpret_cast<const char*>(m_MatrixHeads.data() + size_t(n) * HEAD_BYTES + 28);
    return plat::Cp1252ToUtf8(std::string_view(p, strnlen(p, 12)));
}

const uint8_t* CVOldFile::FindMatrix(const std::string& sName, int32_t* pnIndex) const
{
    if (!VCHECK(!m_MatrixHeads.empty(), "CVOldFile::FindMatrix-1"))
        return nullptr;
    const int32_t n = std::min(m_nNumMatrices, MAX_HEADS);
    for (int32_t i = 0; i < n; ++i)
        if (GetMatrixName(i) == sName) {
            // The engine's read routines count matrices from 1. The index is written only on a
            // match, so the caller's value survives a failed search.
            if (pnIndex)
                *pnIndex = i + 1;
            return m_MatrixHeads.data() + size_t(i) * HEAD_BYTES;
        }
    return nullptr;
}

int32_t CVOldFile::GetMatrixWidth(const std::string& sName) const
{
    const uint8_t* h = FindMatrix(sName, nullptr);
    return VCHECK(h != nullptr, "CVOldFile::GetMatrixWidth-1") ? HeadInt(h, 1) : 0;
}

int32_t CVOldFile::GetMatrixHeight(const std::string& sName) const
{
    const uint8_t* h = FindMatrix(sName, nullptr);
    return VCHECK(h != nullptr, "CVOldFile::GetMatrixHeight-1") ? HeadInt(h, 0) : 0;
}

int32_t CVOldFile::GetMatrixType(const std::string& sName) const
{
    const uint8_t* h = FindMatrix(sName, nullptr);
    // An unknown name gives -1 because 0 is a real type, and IsDataMatrix would otherwise accept
    // it.
    return VCHECK(h != nullptr, "CVOldFile::GetMatrixType-1") ? HeadInt(h, 6) : -1;
}

// ---- version-5 files ------------------------------------------------------------------------------

CV5File::~CV5File()
{
    // Each derived destructor closes its own file, since the base destructor can no longer reach
    // the derived Close.
    if (m_nFileHandle != 0)
        Close();
}

bool CV5File::Open(const std::string& sFileName)
{
    if (!VCHECK(m_nFileHandle == 0 && !m_MatrixHeads.empty(), "CV5File::Open-1"))
        return false;
    char comment[256] = {};
    int32_t unit = 0, count = 0;
    V5FILEOPEN(sFileName, unit, comment, count, reinterpret_cast<char*>(m_MatrixHeads.data()), m_nStatus);
    if (m_nStatus != 0)
        return false;
    if (count < 0 || count > MAX_HEADS) {
        // The close gets its own status variable, and the member handle is still 0, so the reader
        // counts as never opened.
        int32_t st = 0;
        V5FILECLOSE(unit, st);
        m_nNumMatrices = 0;
        m_nStatus = IMPEXP_CORRUPT;
        return false;
    }
    m_nFileHandle = unit;
    m_nNumMatrices = count;
    m_sComment = plat::Cp1252ToUtf8(std::string_view(comment, strnlen(comment, 255)));
    return true;
}

bool CV5File::Close()
{
    if (!RequireOpen("CV5File::Close-1"))
        return false;
    V5FILECLOSE(m_nFileHandle, m_nStatus);
    // The handle is cleared even when the engine reports an error, so the destructor does not
    // close the unit twice. The heads stay, and names and sizes can still be looked up afterwards.
    m_nFileHandle = 0;
    return m_nStatus == 0;
}

bool CV5File::ReadData(const std::string& sName, float* pBuffer)
{
    int32_t idx = 0;
    const uint8_t* h = FindMatrix(sName, &idx);
    if (!RequireOpen("CV5File::ReadData-1") || !VCHECK(h != nullptr && pBuffer, "CV5File::ReadData-2"))
        return false;
    // The buffer must hold rows times columns floats, so callers size it with GetMatrixHeight and
    // GetMatrixWidth first.
    V5FILEREAD(m_nFileHandle, idx, pBuffer, HeadInt(h, 0), HeadInt(h, 1), m_nStatus);
    return m_nStatus == 0;
}

bool CV5File::ReadColNames(const std::string& sName, char* pBuffer)
{
    int32_t idx = 0;
    const uint8_t* h = FindMatrix(sName, &idx);
    if (!RequireOpen("CV5File::ReadColNames-1") ||
        !VCHECK(h != nullptr && pBuffer, "CV5File::ReadColNames-2"))
        return false;
    // Selector 2 asks for column names and 1 for row names, and the count must come from the
    // matching dimension. Five columns need 5 * 16 = 80 bytes.
    V5FILENAMES(m_nFileHandle, idx, 2, HeadInt(h, 1), pBuffer, m_nStatus);
    return m_nStatus == 0;
}

bool CV5File::ReadRowNames(const std::string& sName, char* pBuffer)
{
    int32_t idx = 0;
    const uint8_t* h = FindMatrix(sName, &idx);
    if (!RequireOpen("CV5File::ReadRowNames-1") ||
        !VCHECK(h != nullptr && pBuffer, "CV5File::ReadRowNames-2"))
        return false;
    V5FILENAMES(m_nFileHandle, idx, 1, HeadInt(h, 0), pBuffer, m_nStatus);
    return m_nStatus == 0;
}

bool CV5File::IsDataMatrix(const std::string& sName) const
{
    return GetMatrixType(sName) == 0;
}

// ---- old text files -------------------------------------------------------------------------------

CVAsciiFile::~CVAsciiFile()
{
    if (m_nFileHandle != 0)
        Close();
}

bool CVAsciiFile::Open(const std::string& sFileName)
{
    if (!VCHECK(m_nFileHandle == 0 && !m_MatrixHeads.empty(), "CVAsciiFile::Open-1"))
        return false;
    int32_t unit = 0, count = 0;
    VASCIIOPEN(sFileName, unit, count, reinterpret_cast<char*>(m_MatrixHeads.data()), MAX_HEADS, m_nStatus);
    if (m_nStatus != 0)
        return false;
    m_nFileHandle = unit;
    // The count is clipped to the table's capacity, so a longer directory is not refused here as
    // it is for version-5 files.
    m_nNumMatrices = std::min(count, MAX_HEADS);
    return true;
}

bool CVAsciiFile::Close()
{
    if (!RequireOpen("CVAsciiFile::Close-1"))
        return false;
    VASCIICLOSEREAD(m_nFileHandle);
    m_nFileHandle = 0;
    m_nStatus = 0;
    return true;
}

bool CVAsciiFile::ReadData(const std::string& sName, float* pValues, char* pColNames, char* pRowNames)
{
    int32_t idx = 0;
    const uint8_t* h = FindMatrix(sName, &idx);
    if (!RequireOpen("CVAsciiFile::ReadData-1") ||
        !VCHECK(h != nullptr && pValues && pColNames && pRowNames, "CVAsciiFile::ReadData-2"))
        return false;
    // The engine takes row names before column names, the reverse of this method's own parameter
    // order.
    VASCIIREAD(idx, pValues, HeadInt(h, 0), HeadInt(h, 1), pRowNames, pColNames, m_nStatus);
    return m_nStatus == 0;
}
