/*
 * Keeps numbered on/off flags in 32-bit words, stores single objects in archive files and reads
 * them back, and adds named sets to a list. Each flag operation goes through GetFlagPos, which
 * turns a flag number into a word and a bit and yields null for a bad number, so such calls change
 * nothing. Saving depends on loading: a non-empty regular file is first read as an object of the
 * class to be saved, and only if that works is it replaced. Failures of file and archive leave
 * both directions as CExtFileException with the path.
 */
#include "options/OptionFiles.h"

#include "base/Assert.h"
#include "base/Exceptions.h"
#include "platform/File.h"
#include "platform/SafeSave.h"
#include "platform/UserHooks.h"

#include <filesystem>

// ---- CBitMark

CBitMark::CBitMark(int32_t nNumFlags)
{
    if (!VCHECK_EXPR(nNumFlags >= 0, "nNumFlags >= 0", "CBitMark::CBitMark() 1"))
        return;
    if (nNumFlags >= 1)
        SetNumFlags(nNumFlags);
}

void CBitMark::SetNumFlags(int32_t nNumFlags)
{
    if (!VCHECK_EXPR(nNumFlags > 0, "nNumFlags > 0", "CBitMark::SetNumFlags() 1"))
        return;
    // The size is n / 32 + 1, not rounded up: 31 flags take 1 word, 32 take 2, 40 take 2. Earlier
    // flags are lost, since assign overwrites them, and the count must be set before ClearAll,
    // which checks it.
    m_Flags.assign(static_cast<size_t>(nNumFlags / 32 + 1), 0u);
    m_nNumFlags = nNumFlags;
    ClearAll();
}

void CBitMark::ClearAll()
{
    if (!VCHECK_EXPR(m_nNumFlags > 0 && !m_Flags.empty(), "m_nNumFlags > 0 && m_pFlags",
                     "CBitMark::ClearAll() 1"))
        return;
    std::fill(m_Flags.begin(), m_Flags.end(), 0u);
}

uint32_t* CBitMark::GetFlagPos(int32_t nFlagNumber, int32_t& nBit) const
{
    nBit = 0;
    if (!VCHECK_EXPR(m_nNumFlags > 0 && !m_Flags.empty(), "m_nNumFlags > 0 && m_pFlags",
                     "CBitMark::GetFlagPos() 1"))
        return nullptr;
    if (!VCHECK_EXPR(nFlagNumber >= 0 && nFlagNumber < m_nNumFlags,
                     "nFlagNumber >= 0 && nFlagNumber < m_nNumFlags", "CBitMark::GetFlagPos() 2"))
        return nullptr;
    // Flag 37 gives bit 5 of word 1. The array is mutable, so the const IsFlagSet can share this
    // lookup with the two methods that write.
    nBit = nFlagNumber % 32;
    return &m_Flags[static_cast<size_t>(nFlagNumber / 32)];
}

void CBitMark::SetFlag(int32_t nFlagNumber)
{
    int32_t nBit = 0;
    if (uint32_t* w = GetFlagPos(nFlagNumber, nBit))
        *w |= (1u << nBit);
}

void CBitMark::ClearFlag(int32_t nFlagNumber)
{
    int32_t nBit = 0;
    if (uint32_t* w = GetFlagPos(nFlagNumber, nBit))
        *w &= ~(1u << nBit);
}

uint32_t CBitMark::IsFlagSet(int32_t nFlagNumber) const
{
    int32_t nBit = 0;
    const uint32_t* w = GetFlagPos(nFlagNumber, nBit);
    // The result is the masked bit, not 1: flag 37, when on, gives 32. Test it against zero; a bad
    // number reads as off.
    return w ? (*w & (1u << nBit)) : 0u;
}

// ---- archive files

void SaveObjectToArchiveFile(const plat::CObject& obj, const std::string& sPath)
{
    // Only a file of the same kind (or an empty one) is replaced: never a file that is not ours.
    std::error_code ec;
    if (std::filesystem::exists(sPath, ec) && std::filesystem::is_regular_file(sPath, ec) &&
        std::filesystem::file_size(sPath, ec) > 0 && !ec) {
        // The trial load reads the whole old file and drops the object. Content that is damaged or
        // of another class comes back as FE_NOT_KEST_FILE and is reported as a wrong file type;
        // other causes, such as a file that cannot be opened, pass on unchanged.
        try {
            (void)LoadNewObjectFromArchiveFile(obj.GetRuntimeClass(), sPath);
        } catch (const CExtFileException& e) {
            if (e.m_cause == FE_NOT_KEST_FILE)
                ThrowExtFileException(FE_WRONG_FILE_TYPE, sPath);
            throw;
        }
    }
    try {
        plat::SafeSaveFile(
            sPath,
            [&](plat::CFile& file) {
                plat::CArchive ar(&file, plat::CArchive::store, 4096);
                ar.WriteObject(&obj);
                ar.Close();
            },
            plat::ELinkTarget::writeThrough);
    } catch (const CExtFileException&) {
        // This already carries its cause and path, so it must not be wrapped again by the next
        // handler.
        throw;
    } catch (const CFileException& e) {
        throw CExtFileException(e, sPath);
    } catch (const CArchiveException&) {
        ThrowExtFileException(CFileException::genericException, sPath);
    }
}

std::unique_ptr<plat::CObject> LoadNewObjectFromArchiveFile(const plat::CRuntimeClass* pBase,
                                                            const std::string& sPath)
{
    std::unique_ptr<plat::CFile> file;
    try {
        file = std::make_unique<plat::CFile>(sPath, plat::CFile::modeRead | plat::CFile::shareDenyWrite);
    } catch (const CFileException& e) {
        throw CExtFileException(e, sPath);
    }
    std::unique_ptr<plat::CObject> obj;
    // The archive lives inside this block and is destroyed before the file it points to.
    try {
        plat::CArchive ar(file.get(), plat::CArchive::load, 4096);
        try {
            obj.reset(ar.ReadNewObject(pBase));
            // The file holds that one object and nothing after it.
            if (!obj || ar.BytesLeft() != 0)
                ar.Throw(plat::CArchiveException::badIndex);
            ar.Close();
        } catch (...) {
            // After a failed read the archive is aborted rather than closed, and the error goes on
            // to the handlers below, which give it the path.
            ar.Abort();
            throw;
        }
    } catch (const CExtFileException&) {
        throw;
    } catch (const CFileException& e) {
        throw CExtFileException(e, sPath);
    } catch (const CArchiveException&) {
        ThrowExtFileException(FE_NOT_KEST_FILE, sPath);
    }
    return obj;
}

// ---- small helpers

int32_t AddSetToList(std::vector<std::unique_ptr<CSet>>& list, const CSet& set)
{
    for (const auto& p : list) {
        if (p && p->GetSetName() == set.GetSetName()) {
            std::string sText = "Set already exists.\n" + set.GetSetName();
            plat::Hooks().MessageBox(sText, plat::MB_OK | plat::MB_ICONINFORMATION, 0);
            return 0;
        }
    }
    auto copy = std::make_unique<CSet>(set);
    const std::string sName = set.GetSetName();
    copy->SetSetType(SET_ANYVARS);
    copy->SetSetName(sName);
    list.push_back(std::move(copy));
    // Null entries are not counted: adding to {A, null, B} returns 3.
    int32_t nPos = 0;
    for (const auto& p : list)
        if (p)
            ++nPos;
    return nPos;
}

std::string UIntToHexString(uint32_t n)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string s(8, '0');
    // Fills from the right, one hexadecimal digit for each 4 bits: 42 puts A at index 7, then 2 at
    // index 6, and the rest become 0.
    for (int i = 7; i >= 0; --i, n >>= 4)
        s[static_cast<size_t>(i)] = kDigits[n & 0xF];
    return s;
}
