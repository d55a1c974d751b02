/*
 * Frees the guarded block in the way that matches its recorded type.
 */
#include "base/Deleter.h"

#include "base/Assert.h"

#include <cstdlib>
#include <new>

void CDeleter::Kill()
{
    if (!m_pObject)
        return;
    void* p = m_pObject;
    int type = m_nObjectType;
    // Cleared before freeing, so a second Kill, even one made from the object's own destructor,
    // finds nothing to free.
    m_pObject = nullptr;
    m_nObjectType = DT_FREED;
    switch (type) {
    case DT_MALLOC:
        std::free(p);
        break;
    case DT_NEW:
        if (m_bArray)
            ::operator delete[](p);
        else
            ::operator delete(p);
        break;
    case DT_OBJECT:
        if (m_pfnDelete)
            m_pfnDelete(p, m_bArray);
        break;
    default:
        VCHECK_EXPR(false, "Illegal object type in CDeleter!", "CDeleter::Kill-1");
        break;
    }
}
