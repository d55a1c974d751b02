/*
 * Stores named text values as string fields of one subdirectory of the settings tree and finds
 * them by name or by position. Texts of the form "name=value" are split by the parser and then
 * stored through the same call as separate names and values. Positions follow the order of the
 * fields, so they hold only until a field is removed.
 */
#include "datatable/InstrumentInfo.h"

#include "base/Assert.h"
#include "store/Directory.h"
#include "store/Record.h"
#include "store/SAQueue.h"

namespace {

// Inner blanks stay: " a b " becomes "a b", and a text of blanks alone becomes empty.
std::string Trim(const std::string& s)
{
    const char* ws = " \t\r\n";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

} // namespace

void CInstrumentInfo::Initialize()
{
    CDirectory::Initialize();
    // Creating the directory only when it is missing keeps parameters that are already there.
    if (!DirectoryExists(CTXT_E_INSTRUMENTPARAMS))
        CreateDirectory(CTXT_E_INSTRUMENTPARAMS);
}

int64_t CInstrumentInfo::GetChunkSize(bool bOwnRecord) const
{
    // The base is asked for its size without an own record; the 16 bytes added here match
    // GetStructSize and the block that MakeChunk allocates.
    return CDirectory::GetChunkSize(false) + (bOwnRecord ? 16 : 0);
}

void CInstrumentInfo::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(AppChunk != nullptr, "CInstrumentInfo::MakeChunk-1"))
        return;
    if (!VCHECK(ApSAQueue != nullptr, "CInstrumentInfo::MakeChunk-2"))
        return;
    // A block supplied by the caller is used as it is, so it must have room for the 16-byte image.
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(16);
    CDirectory::MakeChunk(AppChunk, ApSAQueue);
}

void CInstrumentInfo::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(ApChunk != nullptr, "CInstrumentInfo::UseChunk-1"))
        return;
    if (!VCHECK(ApSAQueue != nullptr, "CInstrumentInfo::UseChunk-2"))
        return;
    CDirectory::UseChunk(ApChunk, ApSAQueue);
}

void CInstrumentInfo::RemoveAll()
{
    CDirectory::RemoveAll();
    // The methods that work by number ask for this directory's handle and report when it is null,
    // so it has to exist even with no parameters.
    CreateDirectory(CTXT_E_INSTRUMENTPARAMS);
}

int32_t CInstrumentInfo::GetNumInstrParams() const
{
    return GetNumFields(std::string_view(CTXT_E_INSTRUMENTPARAMS));
}

bool CInstrumentInfo::HasInstrParam(const char* AsParamName) const
{
    if (!VCHECK(AsParamName != nullptr, "CInstrumentInfo::HasInstrParam-1"))
        return false;
    return FieldExists(std::string_view(CTXT_E_INSTRUMENTPARAMS), AsParamName);
}

std::string CInstrumentInfo::GetInstrParam(const char* AsParamName) const
{
    if (!VCHECK(AsParamName != nullptr, "CInstrumentInfo::GetInstrParam-1"))
        return {};
    std::string sInstrParam;
    // A missing parameter is reported, so a caller that merely wants to know whether it exists
    // should use HasInstrParam.
    if (!VCHECK(GetDirItemStr(std::string_view(CTXT_E_INSTRUMENTPARAMS), AsParamName, sInstrParam),
                "CInstrumentInfo::GetInstrParam-2"))
        return {};
    return sInstrParam;
}

std::string CInstrumentInfo::GetFullInstrParam(int32_t AnParamNo) const
{
    if (!VCHECK(AnParamNo >= 1, "CInstrumentInfo::GetFullInstrParam-1"))
        return {};
    // With three parameters 1 to 3 pass; with none, every number is refused.
    if (!VCHECK(AnParamNo <= GetNumInstrParams(), "CInstrumentInfo::GetFullInstrParam-2"))
        return {};
    CDirHandle hDir = GetDirectoryHandle(CTXT_E_INSTRUMENTPARAMS);
    if (!VCHECK(!hDir.IsNull(), "CInstrumentInfo::GetFullInstrParam-3"))
        return {};
    std::string sFieldName, sInstrParam;
    // Fields count from 0 and parameters from 1, so parameter 1 is field 0.
    GetFieldName(hDir, AnParamNo - 1, sFieldName);
    if (!VCHECK(GetDirItemStr(hDir, sFieldName, sInstrParam), "CInstrumentInfo::GetFullInstrParam-5"))
        return {};
    return sFieldName + " = " + sInstrParam;
}

bool CInstrumentInfo::ParseFullInstrParam(const char* AsFullInstrParam, std::string& sParamName,
                                          std::string& sParamValue)
{
    if (!VCHECK(AsFullInstrParam != nullptr, "CInstrumentInfo::ParseFullInstrParam-1"))
        return false;
    std::string s(AsFullInstrParam);
    size_t eq = s.find('=');
    if (eq == std::string::npos || eq == 0)
        return false;
    // "Gain = a=b" gives the name "Gain" and the value "a=b". Both outputs are written before the
    // test below, so they change even when the answer is false.
    sParamName = Trim(s.substr(0, eq));
    sParamValue = Trim(s.substr(eq + 1));
    // The length is counted in UTF-16 units, and a name of exactly MAXSTR_BIGNAME units is already
    // too long.
    return !sParamName.empty() && !sParamValue.empty() &&
           rec::Utf16Length(sParamName) < size_t(MAXSTR_BIGNAME);
}

void CInstrumentInfo::AddFullInstrParam(const char* AsFullInstrParam)
{
    std::string sParamName, sParamValue;
    VCHECK(ParseFullInstrParam(AsFullInstrParam, sParamName, sParamValue),
           "CInstrumentInfo::AddFullInstrParam-1");
    AddInstrParam(sParamName.c_str(), sParamValue.c_str());
}

void CInstrumentInfo::AddInstrParam(const char* AsInstrParamName, const char* AsInstrParamValue)
{
    if (!VCHECK(AsInstrParamName != nullptr, "CInstrumentInfo::AddInstrParam-1"))
        return;
    if (!VCHECK(AsInstrParamValue != nullptr, "CInstrumentInfo::AddInstrParam-2"))
        return;
    VCHECK(SetDirItemStr(std::string_view(CTXT_E_INSTRUMENTPARAMS), AsInstrParamName, AsInstrParamValue),
           "CInstrumentInfo::AddInstrParam-3");
}

void CInstrumentInfo::RemoveInstrParam(int32_t AnParamNo)
{
    if (!VCHECK(AnParamNo >= 1, "CInstrumentInfo::RemoveInstrParam-1"))
        return;
    if (!VCHECK(AnParamNo <= GetNumInstrParams(), "CInstrumentInfo::RemoveInstrParam-2"))
        return;
    CDirHandle hDir = GetDirectoryHandle(CTXT_E_INSTRUMENTPARAMS);
    if (!VCHECK(!hDir.IsNull(), "CInstrumentInfo::RemoveInstrParam-3"))
        return;
    std::string sFieldName;
    // The number is turned into a name because the field is deleted by name. To remove several
    // parameters by number, go from the highest down: taking out 2 first would turn 4 into 3.
    GetFieldName(hDir, AnParamNo - 1, sFieldName);
    VCHECK(DeleteField(hDir, sFieldName), "CInstrumentInfo::RemoveInstrParam-4");
}
