#pragma once
// The framework's root object with run-time classes, and the registry of class names through
// which the archive creates objects by name.
//
// A class takes part with two macros:
//
//     // in the header, inside the class:          // in one .cpp, in the class's namespace:
//     class CFileInfo : public plat::CObject {     IMPLEMENT_SERIAL(CFileInfo, plat::CObject,
//         DECLARE_SERIAL(CFileInfo)                                  plat::VERSIONABLE_SCHEMA | 1)
//     ...
//
// DECLARE_DYNAMIC / IMPLEMENT_DYNAMIC give the run-time class only (no creation, not storable);
// DECLARE_DYNCREATE / IMPLEMENT_DYNCREATE add creation by name; DECLARE_SERIAL / IMPLEMENT_SERIAL
// add a schema, which makes the class storable through the archive; IMPLEMENT_SERIAL_ABSTRACT is
// for an abstract class with a schema (its class record can be written and read, but no object of
// it is created). The class name argument of
// IMPLEMENT_* must be the plain name (it is the name stored in files); the base may be
// qualified. RUNTIME_CLASS(C) gives the class record.
//
// Registration happens when the .cpp holding IMPLEMENT_* is linked in. A class that is only ever
// created by name from a file, in a static library, may be dropped by the linker: reference its
// RUNTIME_CLASS from code that is linked (or call RegisterRuntimeClass) to keep it.

#include <cstdint>
#include <string_view>
#include <vector>

namespace plat {

class CObject;
class CArchive;

/// Schema flag: the class reads older schemas itself (CArchive::GetObjectSchema tells which).
inline constexpr uint32_t VERSIONABLE_SCHEMA = 0x80000000u;
/// Schema of a class that cannot be stored.
inline constexpr uint32_t NOT_SERIALIZABLE = 0xFFFFu;

/// The run-time class record: name, schema, creation function and base.
struct CRuntimeClass {
    const char* m_lpszClassName;
    uint32_t m_wSchema; ///< NOT_SERIALIZABLE, or the schema (low 16 bits) with VERSIONABLE_SCHEMA
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    /// A new object of this class (the caller owns it), or nullptr when the class cannot be
    /// created by name. Throws what the constructor throws.
    CObject* CreateObject() const;
    /// True when this class is `pBase` or derives from it.
    bool IsDerivedFrom(const CRuntimeClass* pBase) const;
    /// True when the class has a schema, so that its class record can go through an archive.
    /// Reading an object of it also needs a creation function.
    bool IsSerializable() const { return m_wSchema != NOT_SERIALIZABLE; }
    /// The schema as stored (16 bits, without the versionable flag).
    uint16_t StoredSchema() const { return static_cast<uint16_t>(m_wSchema & ~VERSIONABLE_SCHEMA); }

    /// The registered class of this exact name, or nullptr.
    static const CRuntimeClass* FromName(std::string_view className);
};

/// Adds a class to the registry of names. Returns false (and keeps the first) when another
/// class is registered under the same name. Registering the same class twice is harmless.
bool RegisterRuntimeClass(const CRuntimeClass* pClass);
/// Every registered class, in no particular order.
std::vector<const CRuntimeClass*> RegisteredClasses();

/// Registers a class during static initialisation (used by the IMPLEMENT_* macros).
struct CClassRegistrar {
    explicit CClassRegistrar(const CRuntimeClass* pClass) { RegisterRuntimeClass(pClass); }
};

/// The root of every class that has a run-time class or goes through an archive.
class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    /// Writes or reads the object's own data; the root has none.
    virtual void Serialize(CArchive& ar);

    /// True when the object's class is `pClass` or derives from it.
    bool IsKindOf(const CRuntimeClass* pClass) const;
    bool IsSerializable() const { return GetRuntimeClass()->IsSerializable(); }

    static const CRuntimeClass s_runtimeClass;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

} // namespace plat

#define RUNTIME_CLASS(class_name) (&class_name::s_runtimeClass)

#define DECLARE_DYNAMIC(class_name)                                                                          \
public:                                                                                                      \
    static const ::plat::CRuntimeClass s_runtimeClass;                                                       \
    const ::plat::CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                                        \
    DECLARE_DYNAMIC(class_name)                                                                              \
    static ::plat::CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define PLAT_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, pfnNew)                             \
    const ::plat::CRuntimeClass class_name::s_runtimeClass{#class_name, schema, pfnNew,                      \
                                                           RUNTIME_CLASS(base_class_name)};                  \
    const ::plat::CRuntimeClass* class_name::GetRuntimeClass() const                                         \
    {                                                                                                        \
        return RUNTIME_CLASS(class_name);                                                                    \
    }                                                                                                        \
    [[maybe_unused]] static const ::plat::CClassRegistrar s_registrar_##class_name(RUNTIME_CLASS(class_name));

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                       \
    PLAT_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, ::plat::NOT_SERIALIZABLE, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                     \
    ::plat::CObject* class_name::CreateObject()                                                              \
    {                                                                                                        \
        return new class_name;                                                                               \
    }                                                                                                        \
    PLAT_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, ::plat::NOT_SERIALIZABLE,                       \
                                class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)                                                \
    ::plat::CObject* class_name::CreateObject()                                                              \
    {                                                                                                        \
        return new class_name;                                                                               \
    }                                                                                                        \
    PLAT_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, class_name::CreateObject)

#define IMPLEMENT_SERIAL_ABSTRACT(class_name, base_class_name, schema)                                       \
    ::plat::CObject* class_name::CreateObject()                                                              \
    {                                                                                                        \
        return nullptr;                                                                                      \
    }                                                                                                        \
    PLAT_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, nullptr)
