#include "filedlg/FilterKinds.h"

#include "base/Assert.h"
#include "base/Exceptions.h"
#include "impexp/OldFiles.h"
#include "platform/File.h"
#include "store/FIB.h"
#include "store/KestFile.h"
#include "store/KestStdFile.h"
#include "store/SAQueue.h"

#include <cerrno>
#include <filesystem>
#include <random>

namespace {

struct SKindRow {
    EFileKind kind;
    int32_t nTypeCode; ///< the code of the kind's files; 0 for the designed group
    const char* sName;
    const char* sFilter;
    const char* sPrefExt;
    bool bObjWarn, bVariance, bModel, bLabReport;
};

constexpr SKindRow kKinds[] = {
    {EFileKind::Data, 1000, "Data", "*.00D", "00D", false, false, false, false},
    {EFileKind::Data3D, 1070, "3D Data", "*.70D", "70D", false, false, false, false},
    {EFileKind::DesignedData, 0, "Designed Data",
     "*.01D;*.02D;*.03D;*.04D;*.05D;*.06D;*.07D;*.60D;*.61D;*.62D;*.63D",
     "01D;02D;03D;04D;05D;06D;07D;60D;61D;62D;63D", false, false, false, true},
    {EFileKind::Statistics, 1010, "Statistics", "*.10D", "10D", false, false, false, false},
    {EFileKind::PCA, 1011, "PCA", "*.11D", "11D", true, true, true, false},
    {EFileKind::MCR, 1012, "MCR", "*.12D", "12D", true, false, false, false},
    {EFileKind::AnalysisOfEffects, 1020, "Analysis Of Effects", "*.20D", "20D", true, false, false, false},
    {EFileKind::ResponseSurface, 1021, "Response Surface", "*.21D", "21D", true, false, false, false},
    {EFileKind::Prediction, 1030, "Prediction", "*.30D", "30D", true, false, false, false},
    {EFileKind::Classification, 1031, "Classification", "*.31D", "31D", false, false, false, false},
    {EFileKind::Prediction3D, 1032, "Three Way Prediction", "*.32D", "32D", false, false, false, false},
    {EFileKind::MLR, 1040, "MLR", "*.40D", "40D", true, false, true, false},
    {EFileKind::PLS1, 1041, "PLS1", "*.41D", "41D", true, true, true, false},
    {EFileKind::PLS2, 1042, "PLS2", "*.42D", "42D", true, true, true, false},
    {EFileKind::PCR, 1043, "PCR", "*.43D", "43D", true, true, true, false},
    {EFileKind::PLS3D, 1044, "Three Way PLS", "*.44D", "44D", true, true, true, false},
    {EFileKind::MSC, 1050, "MSC", "*.50D", "50D", false, false, false, false},
    {EFileKind::EMSC, 1051, "EMSC", "*.51D", "51D", false, false, false, false},
};

const SKindRow& RowOf(EFileKind kind)
{
    for (const SKindRow& r : kKinds)
        if (r.kind == kind)
            return r;
    return kKinds[0];
}

class CNativeKindFilter : public CV6FileFilter {
public:
    CNativeKindFilter(const SKindRow& r, const char* sName, int32_t nImp, int32_t nExp)
        : CV6FileFilter(sName, r.sFilter, r.sPrefExt, nImp, nExp)
    {
        SetFlags(r.bObjWarn, r.bVariance, r.bModel, r.bLabReport);
    }
};

bool Exists(const std::string& p)
{
    return !p.empty() && CKestFile::FileExists(p);
}

/// A free name beside `path` for keeping a file aside while a set moves.
std::string AsideName(const std::string& path)
{
    static std::mt19937 rng{std::random_device{}()};
    const std::filesystem::path p(path);
    for (;;) {
        const std::string s = (p.parent_path() / ("." + p.filename().string() + "." +
                                                  std::to_string(rng() % 1000000) + ".aside"))
                                  .string();
        if (!Exists(s))
            return s;
    }
}

[[noreturn]] void ThrowExists(const std::string& path)
{
    throw CExtFileException(CFileException(CFileException::OsErrorToCause(EEXIST), EEXIST), path);
}

} // namespace

// --- native files ---

CV6FileFilter::CV6FileFilter(std::string sFileType, std::string sFilter, std::string sPrefExt,
                             int32_t nImportHIdx, int32_t nExportHIdx)
    : CFileFilter(std::move(sFileType), std::move(sFilter), std::move(sPrefExt), nImportHIdx, nExportHIdx)
{
    m_bHasNotesFile = m_bHasLogFile = m_bHasDefaultsFile = m_bHasCreator = true;
}

std::string CV6FileFilter::GetNotesFileName(const std::string& s) const
{
    VCHECK(HasNotesFile(), "CV6FileFilter::GetNotesFileName-1");
    return CFIB::GetNotesFileName(s);
}
std::string CV6FileFilter::GetLogFileName(const std::string& s) const
{
    VCHECK(HasLogFile(), "CV6FileFilter::GetLogFileName-1");
    return CFIB::GetLogFileName(s);
}
std::string CV6FileFilter::GetObjWarnFileName(const std::string& s) const
{
    VCHECK(HasObjWarnFile(), "CV6FileFilter::GetObjWarnFileName-1");
    return CFIB::GetObjWarnFileName(s);
}
std::string CV6FileFilter::GetDefaultsFileName(const std::string& s) const
{
    VCHECK(HasDefaultsFile(), "CV6FileFilter::GetDefaultsFileName-1");
    return CFIB::GetDefaultsFileName(s);
}

std::vector<std::string> CV6FileFilter::CompanionNames(const std::string& sFileName) const
{
    std::vector<std::string> out;
    if (HasNotesFile())
        out.push_back(CFIB::GetNotesFileName(sFileName));
    else
        out.emplace_back();
    out.push_back(HasLogFile() ? CFIB::GetLogFileName(sFileName) : std::string());
    out.push_back(HasObjWarnFile() ? CFIB::GetObjWarnFileName(sFileName) : std::string());
    out.push_back(HasDefaultsFile() ? CFIB::GetDefaultsFileName(sFileName) : std::string());
    return out;
}

void CV6FileFilter::Delete(const std::string& sFileName) const
{
    if (!VCHECK(CanDelete(), "CV6FileFilter::Delete-1"))
        return;
    CFileFilter::Delete(sFileName);
    for (const std::string& c : CompanionNames(sFileName)) {
        if (!Exists(c))
            continue;
        try {
            plat::CFile::Remove(c);
        } catch (const CFileException& e) {
            throw CExtFileException(e, sFileName);
        }
    }
}

void CV6FileFilter::Rename(const std::string& sOldFileName, const std::string& sNewFileName) const
{
    RenameSet(sOldFileName, sNewFileName, false);
}

void CV6FileFilter::RenameSet(const std::string& sOldFileName, const std::string& sNewFileName,
                              bool bReplace) const
{
    if (!VCHECK(CanRename(), "CV6FileFilter::Rename-1"))
        return;
    if (!Exists(sOldFileName))
        throw CExtFileException(CFileException(CFileException::fileNotFound, ENOENT), sOldFileName);
    // The moves: the file, then each companion whose old file exists.
    std::vector<std::pair<std::string, std::string>> moves{{sOldFileName, sNewFileName}};
    const std::vector<std::string> oldC = CompanionNames(sOldFileName), newC = CompanionNames(sNewFileName);
    for (size_t i = 0; i < oldC.size(); ++i)
        if (Exists(oldC[i]) && !newC[i].empty())
            moves.emplace_back(oldC[i], newC[i]);
    // Every target checked before anything moves.
    for (const auto& [from, to] : moves)
        if (Exists(to) && !bReplace)
            ThrowExists(to);
    std::vector<std::pair<std::string, std::string>> asides; // target kept aside -> its place
    std::vector<std::pair<std::string, std::string>> done;   // moved from -> to
    try {
        for (const auto& [from, to] : moves)
            if (Exists(to)) {
                const std::string a = AsideName(to);
                plat::CFile::Rename(to, a);
                asides.emplace_back(a, to);
            }
        for (const auto& [from, to] : moves) {
            plat::CFile::Rename(from, to);
            done.emplace_back(from, to);
        }
    } catch (const CFileException& e) {
        for (auto it = done.rbegin(); it != done.rend(); ++it)
            try {
                plat::CFile::Rename(it->second, it->first);
            } catch (const CFileException&) {
            }
        for (auto it = asides.rbegin(); it != asides.rend(); ++it)
            try {
                plat::CFile::Rename(it->first, it->second);
            } catch (const CFileException&) {
            }
        throw CExtFileException(e, sOldFileName);
    }
    for (const auto& a : asides)
        plat::CFile::RemoveQuietly(a.first);
}

void CV6FileFilter::ExtractFileInfo(const std::string& sFileName, CInfoLines& lines, int nInfoLevel) const
{
    std::vector<std::string> got;
    try {
        CKestStdFile file(sFileName, plat::CFile::modeRead | plat::CFile::shareDenyNone);
        got = file.ExtractObjectInfo(nInfoLevel >= 1 && nInfoLevel <= 3 ? nInfoLevel : 0);
    } catch (const CFileException&) {
        CFileFilter::ExtractFileInfo(sFileName, lines, nInfoLevel);
        return;
    }
    lines.insert(lines.end(), got.begin(), got.end());
}

CUserTime CV6FileFilter::GetCreator(const std::string& sFileName) const
{
    std::string head;
    try {
        plat::CFile f(sFileName, plat::CFile::modeRead | plat::CFile::shareDenyNone);
        head.resize(CFIB::STRUCT_SIZE);
        size_t n = 0;
        while (n < head.size()) {
            const size_t k = f.Read(head.data() + n, head.size() - n);
            if (k == 0)
                break;
            n += k;
        }
        head.resize(n);
    } catch (const CFileException& e) {
        throw CExtFileException(e, sFileName);
    }
    CUserTime stamp;
    if (head.size() < static_cast<size_t>(CFIB::STRUCT_SIZE))
        return stamp;
    CSAQueue queue(1, CFIB::DEFAULT_FORMAT_NUMBER);
    stamp.UseChunk(reinterpret_cast<const uint8_t*>(head.data()) + 96, &queue);
    return stamp;
}

std::unique_ptr<CV6FileFilter> MakeNativeFilter(EFileKind kind, int32_t nImportHIdx, int32_t nExportHIdx)
{
    const SKindRow& r = RowOf(kind);
    return std::make_unique<CNativeKindFilter>(r, r.sName, nImportHIdx, nExportHIdx);
}

std::unique_ptr<CV6FileFilter> MakeOldDataFilter()
{
    return std::make_unique<CNativeKindFilter>(RowOf(EFileKind::Data), OLD_DATA_FILE_TYPE, -1, -1);
}

bool FileKindOfTypeCode(int32_t nTypeCode, EFileKind& kind)
{
    if (IsDesignFileType(nTypeCode)) {
        kind = EFileKind::DesignedData;
        return true;
    }
    for (const SKindRow& r : kKinds)
        if (r.nTypeCode == nTypeCode && nTypeCode != 0) {
            kind = r.kind;
            return true;
        }
    return false;
}

std::unique_ptr<CAllFileFilter> MakeGroupFilter(const std::string& sName,
                                                const std::vector<EFileKind>& members, int32_t nImportHIdx,
                                                int32_t nExportHIdx)
{
    auto g = std::make_unique<CAllFileFilter>(sName, nImportHIdx, nExportHIdx);
    for (EFileKind k : members)
        g->AddSubFilter(MakeNativeFilter(k, nImportHIdx, nExportHIdx));
    return g;
}

std::unique_ptr<CAllFileFilter> MakeRegressionFilter(int32_t nImportHIdx, int32_t nExportHIdx)
{
    using K = EFileKind;
    return MakeGroupFilter("Regression", {K::PCR, K::PLS1, K::PLS2, K::MLR, K::PLS3D}, nImportHIdx,
                           nExportHIdx);
}

std::unique_ptr<CAllFileFilter> MakePredGroupFilter(int32_t nImportHIdx, int32_t nExportHIdx)
{
    return MakeGroupFilter("Prediction", {EFileKind::Prediction, EFileKind::Prediction3D}, nImportHIdx,
                           nExportHIdx);
}

std::unique_ptr<CAllFileFilter> MakeAllDataFilter()
{
    return MakeGroupFilter("All Data", {EFileKind::Data, EFileKind::Data3D, EFileKind::DesignedData});
}

std::unique_ptr<CAllFileFilter> MakeResultsFilter(bool bWithMSC)
{
    using K = EFileKind;
    std::vector<K> m{K::Statistics,
                     K::PCA,
                     K::AnalysisOfEffects,
                     K::ResponseSurface,
                     K::Prediction,
                     K::Classification,
                     K::PCR,
                     K::PLS1,
                     K::PLS2,
                     K::MLR,
                     K::PLS3D,
                     K::Prediction3D};
    if (bWithMSC) {
        m.push_back(K::MSC);
        m.push_back(K::EMSC);
    }
    return MakeGroupFilter("Results", m);
}

// --- version-5 files ---

CV5FileFilter::CV5FileFilter(std::string sFileType, std::string sFilter, std::string sPrefExt,
                             int32_t nImportHIdx, int32_t nExportHIdx)
    : CFileFilter(std::move(sFileType), std::move(sFilter), std::move(sPrefExt), nImportHIdx, nExportHIdx)
{
    m_bCanDelete = m_bCanRename = false;
}

CInfoLines CV5FileFilter::CommentLines(const std::string& sComment)
{
    CInfoLines out;
    for (size_t pos = 0; pos < sComment.size() && out.size() < 7; pos += 36)
        out.push_back(sComment.substr(pos, 36));
    return out;
}

void CV5FileFilter::ExtractFileInfo(const std::string& sFileName, CInfoLines& lines, int nInfoLevel) const
{
    CV5File file;
    file.AllocMatrixHeads();
    bool bOpen = false;
    try {
        bOpen = file.Open(sFileName);
    } catch (const std::exception&) {
        bOpen = false;
    }
    if (!bOpen) {
        CFileFilter::ExtractFileInfo(sFileName, lines, nInfoLevel);
        return;
    }
    const CInfoLines c = CommentLines(file.GetFileComment());
    lines.insert(lines.end(), c.begin(), c.end());
    file.Close();
}

CV5PrefixFileFilter::CV5PrefixFileFilter(std::string sFileType, std::string sFilter, std::string sPrefExt,
                                         std::string sPrefix, int32_t nImportHIdx, int32_t nExportHIdx)
    : CV5FileFilter(std::move(sFileType), std::move(sFilter), std::move(sPrefExt), nImportHIdx, nExportHIdx),
      m_sPrefix(std::move(sPrefix))
{}

std::string CV5PrefixFileFilter::GetDisplayName(const std::string& sRealName) const
{
    const std::string tag =
        (m_sPrefix == "A0" ? "CV5ClassFileFilter" : "CV5ModelFileFilter") + std::string("::GetDisplayName-2");
    if (!VCHECK_EXPR(sRealName.size() > m_sPrefix.size(), "sRealName.GetLength() > prefix", tag.c_str()))
        return sRealName;
    return sRealName.substr(m_sPrefix.size());
}

std::unique_ptr<CV5PrefixFileFilter> MakeV5ClassFilter(int32_t nImportHIdx, int32_t nExportHIdx)
{
    return std::make_unique<CV5PrefixFileFilter>(
        "V5 Classification", "A0?.CLA;A0??.CLA;A0???.CLA;A0????.CLA;A0?????.CLA;A0??????.CLA", "CLA", "A0",
        nImportHIdx, nExportHIdx);
}

std::unique_ptr<CV5PrefixFileFilter> MakeV5ModelFilter(int32_t nImportHIdx, int32_t nExportHIdx)
{
    return std::make_unique<CV5PrefixFileFilter>("V5 Model",
                                                 "C00?.VTM;C00??.VTM;C00???.VTM;C00????.VTM;C00?????.VTM",
                                                 "VTM", "C00", nImportHIdx, nExportHIdx);
}

// --- text files ---

namespace {
class CTextFilter : public CFileFilter {
public:
    CTextFilter(std::string n, std::string f, std::string e, int32_t i, int32_t x, bool bSwitch)
        : CFileFilter(std::move(n), std::move(f), std::move(e), i, x)
    {
        m_bCanSwitchFilter = bSwitch;
    }
};
} // namespace

std::unique_ptr<CFileFilter> MakeOldAsciiFilter(int32_t nImportHIdx)
{
    return std::make_unique<CTextFilter>("Veltrane ASCII", "*.INP;*.DAT;*.TXT;*.ASC", "INP;DAT;TXT;ASC",
                                         nImportHIdx, -1, false);
}

std::unique_ptr<CFileFilter> MakeAsciiFilter(int32_t nImportHIdx, int32_t nExportHIdx)
{
    return std::make_unique<CTextFilter>("ASCII Files", "*.TXT;*.CSV", "TXT;CSV", nImportHIdx, nExportHIdx,
                                         nImportHIdx == -1);
}

std::unique_ptr<CFileFilter> MakePlainFilter(std::string sFileType, std::string sFilter, std::string sPrefExt,
                                             int32_t nImportHIdx, int32_t nExportHIdx)
{
    return std::make_unique<CFileFilter>(std::move(sFileType), std::move(sFilter), std::move(sPrefExt),
                                         nImportHIdx, nExportHIdx);
}

bool ReadFilePrefix(const std::string& sPath, size_t nBytes, std::string& out)
{
    out.clear();
    try {
        plat::CFile f(sPath, plat::CFile::modeRead | plat::CFile::shareDenyNone);
        out.resize(nBytes);
        size_t n = 0;
        while (n < nBytes) {
            const size_t k = f.Read(out.data() + n, nBytes - n);
            if (k == 0)
                break;
            n += k;
        }
        out.resize(n);
        return true;
    } catch (const CFileException&) {
        out.clear();
        return false;
    }
}
