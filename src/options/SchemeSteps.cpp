/*
 * Draws samples from a shrinking pool and restores sample sets from an archive.
 */
#include "options/SchemeSteps.h"

#include <string>

namespace opt {

int32_t TakeRandomMember(std::vector<int32_t>& pool, std::mt19937& engine)
{
    // Both bounds are inclusive. On an empty pool size() - 1 would wrap round, hence the
    // precondition.
    std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
    const size_t at = pick(engine);
    const int32_t n = pool[at];
    // Erasing keeps the order of the rest, which later draws depend on.
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
    return n;
}

void ReadStoredSet(plat::CArchive& ar, CSet& out)
{
    const std::string s = ar.ReadString();
    if (!out.SetStoredInterval(s))
        ar.Throw(plat::CArchiveException::badIndex);
}

} // namespace opt
