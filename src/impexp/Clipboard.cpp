/*
 * Keeps one process-wide, mutex-guarded registry that maps format names to numbers and back, and
 * opens in-memory clipboard bytes as files.
 */
#include "impexp/Clipboard.h"

#include <mutex>

namespace {

struct SFormatRegistry {
    std::mutex mutex;
    std::map<std::string, CLIPFORMAT> byName;
    std::map<CLIPFORMAT, std::string> byNumber;
    CLIPFORMAT next = 0xC000;
};

SFormatRegistry& Registry()
{
    // Built on first use, so registration works even from constructors of static objects in other
    // source files.
    static SFormatRegistry r;
    return r;
}

} // namespace

CLIPFORMAT RegisterClipboardFormat(const std::string& sName)
{
    if (sName.empty())
        return 0;
    SFormatRegistry& r = Registry();
    std::lock_guard lock(r.mutex);
    auto it = r.byName.find(sName);
    if (it != r.byName.end())
        return it->second;
    // The first new name gets 0xC000, the next 0xC001; a repeated name has returned above and uses
    // up no number.
    CLIPFORMAT cf = r.next++;
    r.byName.emplace(sName, cf);
    r.byNumber.emplace(cf, sName);
    return cf;
}

std::string GetClipboardFormatName(CLIPFORMAT cf)
{
    SFormatRegistry& r = Registry();
    std::lock_guard lock(r.mutex);
    auto it = r.byNumber.find(cf);
    return it == r.byNumber.end() ? std::string() : it->second;
}

std::unique_ptr<plat::CFile> CMemDataObject::GetFileData(CLIPFORMAT cf) const
{
    auto it = m_mData.find(cf);
    if (it == m_mData.end())
        return nullptr;
    return std::make_unique<plat::CMemFile>(std::string_view(it->second));
}
