#pragma once
// Scope guard that frees a heap block or object when the enclosing scope ends, also when an
// exception leaves it. Prefer std::unique_ptr in new code; this guard serves code that hands
// blocks from the C heap (record buffers, settings blocks) or raw new around.

#include <type_traits>

class CDeleter {
public:
    enum : int {
        DT_MALLOC = 0, ///< block from malloc, freed with free
        DT_NEW = 1,    ///< block from operator new (operator new[] when bArray), freed to match
        DT_OBJECT = 2, ///< object with a virtual destructor, deleted as an object or an array
        DT_FREED = 3,  ///< already freed
    };

    /// Guards a block of type DT_MALLOC or DT_NEW (another type fails "CDeleter::Kill-1" when freed).
    CDeleter(void* p, int nObjectType, bool bArray = false) noexcept
        : m_nObjectType(nObjectType), m_bArray(bArray), m_pObject(p)
    {}

    /// Guards an object (or an array of objects from new[]) that has a virtual destructor.
    template <class T>
    requires std::has_virtual_destructor_v<T> CDeleter(T* p, bool bArray)
    noexcept : m_nObjectType(DT_OBJECT), m_bArray(bArray), m_pObject(p), m_pfnDelete(&DeleteObject<T>) {}

    ~CDeleter() { Kill(); }

    CDeleter(const CDeleter&) = delete;
    CDeleter& operator=(const CDeleter&) = delete;

    /// Frees now; safe to call more than once. A null pointer does nothing (the type is kept);
    /// otherwise the pointer is cleared and the type becomes DT_FREED.
    void Kill();

    int GetObjectType() const { return m_nObjectType; }
    void* GetPointer() const { return m_pObject; }

private:
    template <class T>
    static void DeleteObject(void* p, bool bArray)
    {
        if (bArray)
            delete[] static_cast<T*>(p);
        else
            delete static_cast<T*>(p);
    }

    int m_nObjectType;
    bool m_bArray;
    void* m_pObject;
    void (*m_pfnDelete)(void*, bool) = nullptr;
};
