/*
 * Reads what the dialogs need straight from a file's bytes, without opening its document. Both
 * GetModel overloads take the same path: type code and format number decide how many bytes are
 * read, the model is taken from a fixed offset in them, and the defaults companion, when wanted
 * and present, then adds settings. Failures come back as false and leave the caller's model
 * untouched. The result and design tests and the print form rest on the type code alone.
 */
#include "filedlg/DlgSupport.h"

#include "datatable/DataDefs.h"
#include "filedlg/FilterKinds.h"
#include "results/Model.h"
#include "results/Model3D.h"
#include "results/ResData.h"
#include "sets/Set.h"
#include "store/FIB.h"
#include "store/KestFile.h"
#include "store/KestStdFile.h"
#include "store/SAQueue.h"

#include <exception>

bool ReadInt32At(const std::string& bytes, size_t nOffset, int32_t& value)
{
    if (nOffset + 4 > bytes.size())
        return false;
    uint32_t v = 0;
    // Byte 3 goes in first so that byte 0 ends lowest: the bytes 01 02 00 00 give 2 * 256 + 1 =
    // 513. The cast to uint8_t keeps a byte of 128 or more from being sign-extended over the
    // higher bits.
    for (int k = 3; k >= 0; --k)
        v = (v << 8) | static_cast<uint8_t>(bytes[nOffset + static_cast<size_t>(k)]);
    value = static_cast<int32_t>(v);
    return true;
}

namespace {

constexpr size_t FORMAT_OFFSET = 84;

/// The defaults companion of a result, or false.
bool LoadResultDefaults(const std::string& sFileName, CDataDefs& defs)
{
    try {
        defs.Initialize();
        const std::string p = CFIB::GetDefaultsFileName(sFileName);
        if (p.empty() || !CKestFile::FileExists(p))
            return false;
        // A separate object takes the load, so one that throws halfway leaves no partial data in
        // defs.
        CDataDefs loaded;
        loaded.Initialize();
        loaded.LoadFromFile(p);
        defs = loaded;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

/// The first `nBytes` of a file of one of `codes`, all of them present; its format number.
bool ReadModelImage(const std::string& sFileName, std::initializer_list<int32_t> codes, size_t nBytes,
                    size_t nBytesOld, std::string& bytes, int32_t& nFormat)
{
    if (sFileName.empty() || !CKestFile::FileExists(sFileName))
        return false;
    const int32_t nCode = CKestStdFile::GetFileTypeCode(sFileName);
    bool bKnown = false;
    for (int32_t c : codes)
        bKnown = bKnown || c == nCode;
    if (!bKnown)
        return false;
    // The length to read depends on the format number, so the leading block is read first and the
    // file is then read again from its start.
    std::string head;
    if (!ReadFilePrefix(sFileName, static_cast<size_t>(CFIB::STRUCT_SIZE), head) ||
        !ReadInt32At(head, FORMAT_OFFSET, nFormat))
        return false;
    const size_t n = nFormat < 14 ? nBytesOld : nBytes;
    return ReadFilePrefix(sFileName, n, bytes) && bytes.size() == n;
}

} // namespace

bool GetModel(const std::string& sFileName, CModel& model, bool bNoDefaults, int32_t* pnModelSize)
{
    try {
        std::string bytes;
        int32_t nFormat = 0;
        if (!ReadModelImage(sFileName, {1011, 1041, 1042, 1043}, 17820, 4212, bytes, nFormat))
            return false;
        // Either layout leaves 1200 bytes from the model's start: 4212 - 3012 below format 14,
        // 17820 - 16620 from there on.
        const size_t nModel = nFormat < 14 ? 3012 : 16620, nSize = nFormat < 14 ? 3008 : 16616;
        int32_t nModelSize = 0;
        if (!ReadInt32At(bytes, nSize, nModelSize))
            return false;
        CModel read;
        CSAQueue queue(1, nFormat);
        read.UseChunk(reinterpret_cast<const uint8_t*>(bytes.data()) + nModel, &queue);
        read.SetName(sFileName);
        // A missing or unreadable companion is no failure: the model then stays as the chunk gave
        // it. With a companion, a count it does not hold becomes 0, while an absent sSelTrans
        // leaves the set alone.
        if (!bNoDefaults) {
            CDataDefs defs;
            if (LoadResultDefaults(sFileName, defs)) {
                const CDirectory& dir = defs.GetDirectory();
                int32_t n = 0;
                read.SetNumPCsUsed(
                    dir.GetDirItemInt(DIR_FLUSHED_RESULT_DEFAULTS, "nNumPCsInClassPred", n) ? n : 0);
                std::string s;
                if (dir.GetDirItemStr(DIR_FLUSHED_RESULT_DEFAULTS, "sSelTrans", s)) {
                    CSet set;
                    set.SetInterval(s);
                    read.SetSelTransSet(set);
                }
                n = 0;
                read.SetNumInputVars(dir.GetDirItemInt(DIR_FLUSHED_RESULT_DEFAULTS, "nNumInputVars", n) ? n
                                                                                                        : 0);
            }
        }
        // The results are handed over only now, so an earlier false return or exception leaves
        // model and pnModelSize as they were.
        model = read;
        if (pnModelSize)
            *pnModelSize = nModelSize;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool GetModel(const std::string& sFileName, C3DModel& model, bool bNoDefaults, int32_t* pnModelSize)
{
    try {
        std::string bytes;
        int32_t nFormat = 0;
        // Both lengths are equal, so the split at format 14 has no effect here, and formats below
        // 18 are refused afterwards. The model has 28700 - 26980 = 1720 bytes.
        if (!ReadModelImage(sFileName, {1044}, 28700, 28700, bytes, nFormat) || nFormat < 18)
            return false;
        int32_t nModelSize = 0;
        if (!ReadInt32At(bytes, 16616, nModelSize))
            return false;
        C3DModel read;
        CSAQueue queue(1, nFormat);
        read.UseChunk(reinterpret_cast<const uint8_t*>(bytes.data()) + 26980, &queue);
        read.SetName(sFileName);
        if (!bNoDefaults) {
            CDataDefs defs;
            int32_t n = 0;
            if (LoadResultDefaults(sFileName, defs))
                read.SetNumPCsUsed(
                    defs.GetDirectory().GetDirItemInt(DIR_FLUSHED_RESULT_DEFAULTS, "nNumPCsInClassPred", n)
                        ? n
                        : 0);
        }
        model = read;
        if (pnModelSize)
            *pnModelSize = nModelSize;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int32_t FileOrObjectTypeCode(const std::string& sPath, const CFIB* pFib)
{
    // The file has precedence: the block is asked only when the path is empty or the file gives 0.
    int32_t n = sPath.empty() ? 0 : CKestStdFile::GetFileTypeCode(sPath);
    if (n == 0 && pFib)
        n = pFib->GetFileTypeCode();
    return n;
}

bool IsResultFile(const std::string& sPath, const CFIB* pFib)
{
    return IsResultFileType(FileOrObjectTypeCode(sPath, pFib));
}

bool IsDesignDataFile(const std::string& sPath, const CFIB* pFib)
{
    return IsDesignFileType(FileOrObjectTypeCode(sPath, pFib));
}

std::string ListToText(const CInfoLines& lines)
{
    std::string s;
    for (const std::string& l : lines)
        s += l + "\r\n";
    return s;
}

SPrintForm PrintFormFor(const std::string& sPath)
{
    if (IsResultFile(sPath, nullptr))
        return {2, false};
    // The design test covers designed tables alone, so 1000 and 1070 are compared here to give the
    // other data tables the forced details too.
    const int32_t n = FileOrObjectTypeCode(sPath, nullptr);
    if (IsDesignDataFile(sPath, nullptr) || n == 1000 || n == 1070)
        return {2, true};
    return {1, false};
}
