#pragma once
// Small helpers of the options: a fixed-size flag array, archive files of option objects, a named
// set added to a list, hexadecimal text.

#include "platform/Archive.h"
#include "platform/Object.h"
#include "sets/Set.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// Flags numbered from 0; flag n is bit n mod 32 of word n / 32.
class CBitMark {
public:
    /// Check "CBitMark::CBitMark() 1" (nNumFlags >= 0); SetNumFlags when above 0.
    explicit CBitMark(int32_t nNumFlags = 0);
    virtual ~CBitMark() = default;

    /// nNumFlags / 32 + 1 words, all off. Check "CBitMark::SetNumFlags() 1" (above 0).
    void SetNumFlags(int32_t nNumFlags);
    /// Check "CBitMark::ClearAll() 1" (flags allocated).
    void ClearAll();
    void SetFlag(int32_t nFlagNumber);
    void ClearFlag(int32_t nFlagNumber);
    /// The flag's bit within its word (non-zero when on).
    uint32_t IsFlagSet(int32_t nFlagNumber) const;
    int32_t GetNumFlags() const { return m_nNumFlags; }
    int32_t GetNumWords() const { return static_cast<int32_t>(m_Flags.size()); }

private:
    /// The word of a flag and its bit, or null after a failed check ("CBitMark::GetFlagPos() 1",
    /// "2").
    uint32_t* GetFlagPos(int32_t nFlagNumber, int32_t& nBit) const;

    mutable std::vector<uint32_t> m_Flags;
    int32_t m_nNumFlags = 0;
};

/// Writes the object's class record and data to a file through plat::SafeSaveFile (the old file
/// survives a failure). An existing file is replaced only when it is empty or holds an object of
/// the same class; any other file is refused with CExtFileException(FE_WRONG_FILE_TYPE). File
/// errors come as CExtFileException with the path.
void SaveObjectToArchiveFile(const plat::CObject& obj, const std::string& sPath);

/// Reads an object of exactly the class of `obj` (or derived) from a file written by
/// SaveObjectToArchiveFile into a new object and moves it into `obj` only when all was read. An
/// unreadable, damaged or foreign file throws CExtFileException (cause FE_NOT_KEST_FILE for a
/// damaged content) with the path and leaves `obj` as it was. Only regular files are opened.
template <class T>
void LoadObjectFromArchiveFile(T& obj, const std::string& sPath);

/// Reads whatever object of class `pBase` (or derived) the file holds; the caller owns it.
std::unique_ptr<plat::CObject> LoadNewObjectFromArchiveFile(const plat::CRuntimeClass* pBase,
                                                            const std::string& sPath);

/// Appends a copy of `set` (given type SET_ANYVARS) unless a set of exactly that name is in the
/// list ("Set already exists.\n%s" then, and 0). Returns the 1-based position of the new set.
int32_t AddSetToList(std::vector<std::unique_ptr<CSet>>& list, const CSet& set);

/// n as 8 upper-case hexadecimal digits ("0000001F").
std::string UIntToHexString(uint32_t n);

template <class T>
void LoadObjectFromArchiveFile(T& obj, const std::string& sPath)
{
    std::unique_ptr<plat::CObject> p = LoadNewObjectFromArchiveFile(obj.GetRuntimeClass(), sPath);
    auto* loaded = dynamic_cast<T*>(p.get());
    if (loaded)
        obj.TakeLoaded(*loaded);
}
