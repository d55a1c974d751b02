/*
 * Moves warning records between memory and fixed 28-byte slots in a file. Writing encodes the
 * struct into a stack buffer and passes it to the file class; reading fetches at most one slot and
 * decodes whatever part of it arrived. Both run through a wrapper that gives a nameless file
 * exception the name remembered when the file was opened.
 */
#include "datatable/ObjectWarnings.h"

#include "base/Assert.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "store/Record.h"

#include <algorithm>
#include <cstring>

namespace {

/// Runs op; a file exception that names no file is thrown again naming sFileName.
template <class Op>
auto NamingTheFile(const std::string& sFileName, Op op) -> decltype(op())
{
    try {
        return op();
    } catch (const CExtFileException&) {
        // This handler stands first so that an exception which already names its file passes
        // through unchanged.
        throw;
    } catch (const CFileException& e) {
        throw CExtFileException(e, sFileName);
    }
}

} // namespace

OBJWARNING::OBJWARNING() : fValue(fMissing), fValue2(fMissing) {}

void OBJWARNING::Write(uint8_t* p) const
{
    rec::PutI32(p, 0, nWarning);
    rec::PutF32(p, 4, fValue);
    rec::PutF32(p, 8, fValue2);
    rec::PutI32(p, 12, nSamNo);
    rec::PutI32(p, 16, nVarNo);
    rec::PutI32(p, 20, nVarNo2);
    rec::PutI32(p, 24, nExtra);
}

void OBJWARNING::Read(const uint8_t* p, size_t nBytes)
{
    uint8_t buf[RECORD_SIZE];
    // The buffer starts with the current field values, so a short read replaces only what it
    // covers: after 8 bytes nWarning and fValue are new and the other five fields decode to their
    // old values.
    Write(buf);
    std::memcpy(buf, p, std::min<size_t>(nBytes, RECORD_SIZE));
    nWarning = rec::GetI32(buf, 0);
    fValue = rec::GetF32(buf, 4);
    fValue2 = rec::GetF32(buf, 8);
    nSamNo = rec::GetI32(buf, 12);
    nVarNo = rec::GetI32(buf, 16);
    nVarNo2 = rec::GetI32(buf, 20);
    nExtra = rec::GetI32(buf, 24);
}

bool CObjWarnFile::Open(const std::string& AsFileName, uint32_t nOpenFlags, plat::CFileException* pError)
{
    m_sObjWarnFileName = AsFileName;
    return plat::CFile::Open(AsFileName, nOpenFlags, pError);
}

int32_t CObjWarnFile::GetNumObjWarnings() const
{
    if (!VCHECK(!m_sObjWarnFileName.empty(), "CObjWarnFile::GetNumObjWarnings-1"))
        return 0;
    if (!IsOpen())
        return 0;
    // The integer division drops an incomplete last record: 60 bytes count as 2.
    return static_cast<int32_t>(GetLength() / OBJWARNING::RECORD_SIZE);
}

void CObjWarnFile::WriteObjWarning(const OBJWARNING* pObjWarning)
{
    if (!VCHECK(pObjWarning != nullptr, "CObjWarnFile::WriteObjWarning-1"))
        return;
    uint8_t buf[OBJWARNING::RECORD_SIZE];
    pObjWarning->Write(buf);
    NamingTheFile(m_sObjWarnFileName, [&] { Write(buf, sizeof buf); });
}

size_t CObjWarnFile::ReadObjWarning(OBJWARNING* pObjWarning)
{
    if (!VCHECK(pObjWarning != nullptr, "CObjWarnFile::ReadObjWarning-1"))
        return 0;
    uint8_t buf[OBJWARNING::RECORD_SIZE];
    const size_t n = NamingTheFile(m_sObjWarnFileName, [&] { return Read(buf, sizeof buf); });
    pObjWarning->Read(buf, n);
    return n;
}
