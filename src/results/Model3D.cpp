/*
 * Extends the model descriptor with the primary X variables and two Y data texts for three-way
 * PLS. The stored image is the base image with the new fields behind it, so MakeChunk and UseChunk
 * let CModel handle its part first and then add their own. RestoreFromFile loads the full result,
 * but only after opening the named file once to check its type.
 */
#include "results/Model3D.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/Exceptions.h"
#include "results/Res3DPLSData.h"
#include "store/KestStdFile.h"
#include "store/Record.h"
#include "store/SAQueue.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

// The base image ends at 1200, where these fields begin. Two 4-byte counts lead to 1208, and two
// texts of 256 bytes each follow, the second ending at 1720.
constexpr size_t OFF_NUMPRIX = 1200, OFF_NUMUSEDPRIX = 1204, OFF_YDATANAME = 1208, OFF_YDATATYPE = 1464,
                 TEXT_BYTES = 256;

void PutText(uint8_t* p, size_t off, const std::string& s)
{
    // At most 255 bytes are copied, so a zero byte always ends the text. "Yield" takes 5 bytes and
    // is followed by 251 zeros, which also wipe whatever a reused block held.
    const size_t n = std::min(s.size(), TEXT_BYTES - 1);
    std::memcpy(p + off, s.data(), n);
    std::memset(p + off + n, 0, TEXT_BYTES - n);
}

std::string GetText(const uint8_t* p, size_t off)
{
    const char* s = reinterpret_cast<const char*>(p + off);
    // The search stops after 255 bytes, so a field without a zero byte is not read past its end.
    return std::string(s, std::find(s, s + TEXT_BYTES - 1, '\0'));
}

} // namespace

C3DModel::C3DModel(const C3DModel& src) : CModel(src)
{
    *this = src;
}

C3DModel& C3DModel::operator=(const C3DModel& src)
{
    if (this == &src)
        return *this;
    CModel::operator=(src);
    m_nNumPriXVar = src.m_nNumPriXVar;
    m_nNumUsedPriXVar = src.m_nNumUsedPriXVar;
    m_PriXVarSet = src.m_PriXVarSet;
    m_KeepOutPriXVarSet = src.m_KeepOutPriXVarSet;
    m_sYDataName = src.m_sYDataName;
    m_sYDataType = src.m_sYDataType;
    return *this;
}

C3DModel& C3DModel::operator=(const CRes3DPxxData& res)
{
    return *this = res.GetModel();
}

void C3DModel::Initialize()
{
    CModel::Initialize();
    m_PriXVarSet = CSet();
    m_KeepOutPriXVarSet = CSet();
}

// A text that is too long is refused whole and the old one stays; callers learn of it only from
// the return value.
bool C3DModel::SetYDataName(const std::string& s)
{
    if (s.size() > MAX_TEXT_CHARS)
        return false;
    m_sYDataName = s;
    return true;
}

bool C3DModel::SetYDataType(const std::string& s)
{
    if (s.size() > MAX_TEXT_CHARS)
        return false;
    m_sYDataType = s;
    return true;
}

void C3DModel::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(AppChunk != nullptr, "AppChunk != NULL", "C3DModel::MakeChunk-1") ||
        !VCHECK_EXPR(ApSAQueue != nullptr, "ApSAQueue != NULL", "C3DModel::MakeChunk-2"))
        return;
    // The block must be allocated before the base call: given a null pointer, CModel::MakeChunk
    // would allocate only its own 1200 bytes, and the writes below would fall outside them.
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    CModel::MakeChunk(AppChunk, ApSAQueue);
    uint8_t* p = *AppChunk;
    rec::PutI32(p, OFF_NUMPRIX, m_nNumPriXVar);
    rec::PutI32(p, OFF_NUMUSEDPRIX, m_nNumUsedPriXVar);
    // For older formats both text fields get a single blank, and UseChunk leaves the texts empty
    // without reading them.
    const bool bTexts = ApSAQueue->GetFormatNumber() >= FIRST_YDATA_FORMAT;
    PutText(p, OFF_YDATANAME, bTexts ? m_sYDataName : std::string(" "));
    PutText(p, OFF_YDATATYPE, bTexts ? m_sYDataType : std::string(" "));
}

void C3DModel::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(ApChunk != nullptr, "ApChunk != NULL", "C3DModel::UseChunk-1") ||
        !VCHECK_EXPR(ApSAQueue != nullptr, "ApSAQueue != NULL", "C3DModel::UseChunk-2"))
        return;
    CModel::UseChunk(ApChunk, ApSAQueue);
    m_nNumPriXVar = rec::GetI32(ApChunk, OFF_NUMPRIX);
    m_nNumUsedPriXVar = rec::GetI32(ApChunk, OFF_NUMUSEDPRIX);
    if (ApSAQueue->GetFormatNumber() >= FIRST_YDATA_FORMAT) {
        m_sYDataName = GetText(ApChunk, OFF_YDATANAME);
        m_sYDataType = GetText(ApChunk, OFF_YDATATYPE);
    } else {
        m_sYDataName.clear();
        m_sYDataType.clear();
    }
}

// The base function of this name is not virtual, so a call through a CModel reference reaches that
// one instead.
std::unique_ptr<CRes3DPxxData> C3DModel::RestoreFromFile() const
{
    if (!VCHECK_EXPR(GetCalibrationMethod() == CM_3DPLS, "FALSE", "C3DModel::RestoreFromFile-1"))
        return nullptr;
    // The path was read from a file: only a regular native file of the three-way PLS type.
    const std::string& sPath = GetName();
    std::error_code ec;
    // With the error code argument, a failed query returns false instead of throwing, so an empty
    // path, a missing file and a directory all end in the same exception.
    if (sPath.empty() || !std::filesystem::is_regular_file(sPath, ec))
        throw CExtFileException(plat::CFileException::fileNotFound, sPath);
    {
        // The file is opened here just to read its type; the enclosing block closes it again
        // before the load below opens the path anew.
        CKestStdFile f(sPath, plat::CFile::modeRead | plat::CFile::shareDenyWrite);
        std::unique_ptr<CFIB> pFIB = f.GetFIB();
        if (!pFIB || pFIB->GetFileTypeCode() != FTC_RES_3DPLS)
            throw CExtFileException(FE_WRONG_FILE_TYPE, sPath);
    }
    auto res = std::make_unique<CRes3DPLSData>();
    res->Initialize();
    res->FastLoadFromFile(sPath.c_str(), MDS_DATAFILE, true, true, false);
    return res;
}
