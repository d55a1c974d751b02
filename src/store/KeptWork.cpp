#include "store/KeptWork.h"

#include "base/Exceptions.h"
#include "platform/Text.h"
#include "store/FIB.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

namespace {

/// The names of the folder's entries in upper case (a name in two letter cases twice); false when
/// the folder cannot be read.
bool ListUpper(const std::filesystem::path& dir, std::multiset<std::string>& names, std::error_code& ec)
{
    names.clear();
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        names.insert(plat::ToUpper(it->path().filename().string()));
    return !ec;
}

/// The name and its companions' names, in upper case (those a name lacks left out).
std::vector<std::string> UpperNamesOf(const std::string& sName)
{
    std::vector<std::string> out;
    for (const std::string& s : {sName, CFIB::GetNotesFileName(sName), CFIB::GetLogFileName(sName),
                                 CFIB::GetDefaultsFileName(sName), CFIB::GetObjWarnFileName(sName)})
        if (!s.empty())
            out.push_back(plat::ToUpper(s));
    return out;
}

/// "<title><ext>" for k 1, else "<title>-<k><ext>".
std::string CandidateName(const std::string& sTitle, const std::string& sExt, int k)
{
    return sTitle + (k == 1 ? std::string() : "-" + std::to_string(k)) + sExt;
}

/// Whether another entry of the folder bears the name or a companion's; `bOwnMade`: one entry of
/// the name is the file made for it.
bool BorneByOther(const std::multiset<std::string>& entries, const std::string& sName, bool bOwnMade)
{
    const std::vector<std::string> names = UpperNamesOf(sName);
    for (size_t i = 0; i < names.size(); ++i)
        if (entries.count(names[i]) > (bOwnMade && i == 0 ? 1u : 0u))
            return true;
    return false;
}

constexpr int kLastFreeName = 9999;

} // namespace

CTakenFileName::~CTakenFileName()
{
    if (!m_sPath.empty())
        (void)plat::RemoveNewFile(m_sPath, m_id);
}

CTakenFileName::CTakenFileName(CTakenFileName&& o) noexcept : m_sPath(std::move(o.m_sPath)), m_id(o.m_id)
{
    o.m_sPath.clear();
}

CTakenFileName TakeFreeFileName(const std::string& sFolder, const std::string& sTitle,
                                const std::string& sExt)
{
    const std::filesystem::path dir =
        sFolder.empty() ? std::filesystem::path(".") : std::filesystem::path(sFolder);
    std::multiset<std::string> taken;
    std::error_code ec;
    auto unreadable = [&dir](const std::error_code& e) {
        return CExtFileException(
            CFileException(CFileException::OsErrorToCause(e.value()), e.value(), dir.string()), dir.string());
    };
    if (!ListUpper(dir, taken, ec))
        throw unreadable(ec);
    for (int k = 1; k <= kLastFreeName; ++k) {
        const std::string sName = CandidateName(sTitle, sExt, k);
        if (BorneByOther(taken, sName, false))
            continue;
        const std::string sPath = (dir / sName).string();
        const std::optional<plat::CSafeSave::SEntryId> id = plat::MakeNewFile(sPath);
        if (!id)
            continue; // taken meanwhile, by another program ending too
        CTakenFileName name(sPath, *id);
        // Another entry of this name in another letter case, or a companion, may have come
        // meanwhile: the name is then given up.
        std::multiset<std::string> now;
        if (!ListUpper(dir, now, ec))
            throw unreadable(ec);
        if (!BorneByOther(now, sName, true))
            return name;
        taken = std::move(now);
    }
    throw CExtFileException(CFileException(CFileException::genericException, EEXIST, dir.string()),
                            dir.string());
}

std::string FreeFileName(const std::string& sFolder, const std::string& sTitle, const std::string& sExt)
{
    const std::filesystem::path dir =
        sFolder.empty() ? std::filesystem::path(".") : std::filesystem::path(sFolder);
    std::multiset<std::string> taken;
    std::error_code ec;
    if (ListUpper(dir, taken, ec))
        for (int k = 1; k <= kLastFreeName; ++k)
            if (const std::string sName = CandidateName(sTitle, sExt, k); !BorneByOther(taken, sName, false))
                return sName;
    return sTitle + sExt;
}

std::string NotKeptThere(const SKeptWork& w)
{
    const std::string why = w.sReason.empty() ? "it could not be saved" : w.sReason;
    if (w.sFolderTried.empty())
        return why;
    std::string folder = w.sFolderTried;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return "not in " + folder + ": " + why;
}
