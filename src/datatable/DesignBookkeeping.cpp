/*
 * Gives each copy of the bookkeeping its own records: the copy constructor clones the three
 * pointer lists entry by entry, and copy assignment builds on that constructor.
 */
#include "datatable/DesignBookkeeping.h"

namespace {

template <class T>
std::vector<std::unique_ptr<T>> CopyList(const std::vector<std::unique_ptr<T>>& src)
{
    std::vector<std::unique_ptr<T>> out;
    out.reserve(src.size());
    // Every entry is dereferenced, so a list to be copied must not hold a null pointer.
    for (const auto& p : src)
        out.push_back(std::make_unique<T>(*p));
    return out;
}

} // namespace

CDesignBookkeeping::CDesignBookkeeping(const CDesignBookkeeping& src)
    : m_nNumCubeSam(src.m_nNumCubeSam), m_nNumStarSam(src.m_nNumStarSam),
      m_nNumReplicates(src.m_nNumReplicates), m_nNumCenterSam(src.m_nNumCenterSam),
      m_nNumDesignVar1(src.m_nNumDesignVar1), m_nNumDesignVar2(src.m_nNumDesignVar2),
      m_nNumNonDesignVar(src.m_nNumNonDesignVar), m_nResInfoValue(src.m_nResInfoValue),
      m_plGenerators(CopyList(src.m_plGenerators)), m_plConfPattern(CopyList(src.m_plConfPattern)),
      m_plRefPoints(CopyList(src.m_plRefPoints)), m_nReduction(src.m_nReduction),
      m_nResolution(src.m_nResolution)
{}

CDesignBookkeeping& CDesignBookkeeping::operator=(const CDesignBookkeeping& src)
{
    // The right side is a temporary, so this selects the defaulted move assignment and does not
    // recurse.
    if (this != &src)
        *this = CDesignBookkeeping(src);
    return *this;
}

int32_t CDesignBookkeeping::GetNumRefSamReplicates() const
{
    int32_t n = 0;
    for (const auto& p : m_plRefPoints)
        n += p->GetNumber();
    return n;
}
