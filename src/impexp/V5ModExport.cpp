/*
 * Turns a result into the padded texts, name slots and model image that EXPV5MODEL takes, runs
 * that writer and reports its outcome. ExportV5Mod checks the result type, asks the chooser, then
 * does the rest inside RunModelExport, with MakeV5ModArgs shaping the arguments. When a family is
 * to be replaced, its members are stamped before the write; after status 0 those the write left
 * unchanged are removed.
 */
#include "impexp/V5ModExport.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "engine/ModelExport.h"
#include "impexp/ModelExportRun.h"
#include "impexp/ResModelExport.h"
#include "matrix/MatrixInfo.h"
#include "numeric/Msg.h"
#include "platform/Text.h"
#include "platform/UserHooks.h"
#include "results/ResData.h"
#include "store/KestStdFile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include <sys/stat.h>

namespace {

// Bytes per name. Slots follow each other without a separator, so the name at index i starts at
// byte 16 * i.
constexpr size_t kSlot = 16;

// Converting before any cut makes one character one byte, so cutting to a width cannot split a
// multi-byte UTF-8 character.
std::string Cp1252(const std::string& utf8)
{
    std::string out;
    plat::Utf8ToCp1252(utf8, out);
    return out;
}

// A text in a field of `width` characters, padded with blanks (the engine reads the full width).
std::string Field(const std::string& s, size_t width)
{
    // With width 5, "abcdefg" becomes "abcde" and "ab" is followed by three blanks.
    std::string out = s.substr(0, std::min(s.size(), width));
    out.resize(width, ' ');
    return out;
}

// The names of the members of 1..n that are not in `kept`, walking the records and the names
// side by side ("ExportV5Mod-<tag>" when the names end first).
bool Names(const CNameList& names, int32_t n, const CSet* pKept, std::vector<char>& slots, const char* sTag)
{
    slots.clear();
    for (int32_t v = 1; v <= n; ++v) {
        if (pKept && pKept->HasMember(v))
            continue;
        // Names are looked up by the member's own number, not by the count of slots written: with
        // 3 in the set and n = 4, the slots hold names 1, 2 and 4.
        if (!VCHECK_EXPR(static_cast<size_t>(v) <= names.size() && names[static_cast<size_t>(v) - 1],
                         "NamePos != NULL", sTag))
            return false;
        PutNameSlot(slots, names[static_cast<size_t>(v) - 1]->GetName());
    }
    return true;
}

} // namespace

void PutNameSlot(std::vector<char>& slots, const std::string& name)
{
    const std::string cp = Cp1252(name);
    const size_t at = slots.size();
    // The zero fill comes first, so the copy only overwrites the bytes in use: "Temp" keeps 12
    // zero bytes behind it. The offset is taken before the resize, which may move the buffer.
    slots.resize(at + kSlot, '\0');
    std::memcpy(slots.data() + at, cp.data(), std::min(cp.size(), kSlot));
}

SV5ModArgs MakeV5ModArgs(CResData& res)
{
    SV5ModArgs a;
    for (const auto& line : res.GetNotes())
        a.sNotes += line;
    // Converted before the cut, so that the limit of 255 counts Windows-1252 bytes; the later
    // padding to 256 then leaves at least one blank at the end.
    a.sNotes = Cp1252(a.sNotes);
    if (a.sNotes.size() > 255)
        a.sNotes.resize(255);
    a.sXSet = Cp1252(res.GetXVarSet().GetSetName());
    a.sYSet = Cp1252(res.GetYVarSet().GetSetName());
    // Samples are passed without a set and all get a slot, while the X and Y names skip the
    // variables kept out.
    if (!Names(res.GetSamNameList(), res.GetNumSam(), nullptr, a.samNames, "ExportV5Mod-4") ||
        !Names(res.GetXVarNameList(), res.GetNumXVar(), &res.GetKeepOutXVarSet(), a.xNames,
               "ExportV5Mod-6") ||
        !Names(res.GetYVarNameList(), res.GetNumYVar(), &res.GetKeepOutYVarSet(), a.yNames, "ExportV5Mod-8"))
        throw CInternErrException();
    return a;
}

std::vector<std::string> V5FamilyMembers(const std::string& sFolder, const std::string& sModelName)
{
    std::vector<std::string> v;
    std::error_code ec;
    // All hundred numbers are tried, so a gap in the numbering does not hide later members: i = 7
    // looks for C07<name>.VTM.
    for (int i = 0; i < 100; ++i) {
        char nn[3] = {char('0' + i / 10), char('0' + i % 10), 0};
        const std::filesystem::path p =
            std::filesystem::path(sFolder) / ("C" + std::string(nn) + sModelName + ".VTM");
        if (std::filesystem::is_regular_file(p, ec))
            v.push_back(p.string());
    }
    return v;
}

namespace {

// A file's identity and last change, to tell the members a new write replaced.
struct SFileStamp {
    std::string path;
    dev_t dev = 0;
    ino_t ino = 0;
    timespec mtime{}, ctime{};
};

std::vector<SFileStamp> Stamps(const std::vector<std::string>& paths)
{
    std::vector<SFileStamp> v;
    for (const std::string& p : paths) {
        struct stat st {};
        // A path that cannot be examined gets no stamp and so is not removed later.
        if (::stat(p.c_str(), &st) != 0)
            continue;
        v.push_back({p, st.st_dev, st.st_ino, st.st_mtim, st.st_ctim});
    }
    return v;
}

bool Untouched(const SFileStamp& s)
{
    struct stat st {};
    if (::stat(s.path.c_str(), &st) != 0)
        return false;
    auto same = [](const timespec& a, const timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    // Device and inode reveal a file replaced by another one, the two times a file rewritten in
    // place. In doubt the answer is false, which keeps the file.
    return st.st_dev == s.dev && st.st_ino == s.ino && same(st.st_mtim, s.mtime) && same(st.st_ctim, s.ctime);
}

} // namespace

int ExportV5Mod(CResData* pResData, CV5ModChooser& chooser)
{
    if (!VCHECK_EXPR(pResData != nullptr, "pResData != NULL", "ExportV5Mod-1"))
        return 3001;
    const int32_t ftc = pResData->GetFileTypeCode();
    if (!VCHECK_EXPR(
            IsExportableModel(pResData) && ftc != FTC_RES_MLR,
            "( nModelFTC == FTC_RES_PCA ) || ( nModelFTC == FTC_RES_PCR ) || ( nModelFTC == FTC_RES_PLS1 ) "
            "|| ( nModelFTC == FTC_RES_PLS2 )",
            "ExportV5Mod-2"))
        return 3001;
    SV5ModOffer offer;
    offer.sResultPath = pResData->GetFileName();
    // Residuals can be exported only if this matrix exists; the user's choice is combined with
    // this flag again in the engine call.
    offer.bResiduals = pResData->CreateMatrixInfo(37, false) != nullptr;
    SV5ModChoice choice;
    if (!chooser.ChooseV5Mod(offer, choice))
        return 2;
    return RunModelExport([&] {
        auto record = std::make_unique<CResModelExportData>(pResData);
        record->Initialize();
        std::unique_ptr<CModel> model = MakeExportModel(*pResData);
        if (!VCHECK(model != nullptr, "ExportV5Mod-3"))
            return 3001;
        // The record gets its own copy; the image below is made from the original.
        record->GetModelList().push_back(std::make_unique<CModel>(*model));
        const std::vector<uint8_t> image = MakeModelImage(*model);
        const SV5ModArgs args = MakeV5ModArgs(*pResData);
        std::string folder = choice.sFolder;
        if (folder.empty() || (folder.back() != '/' && folder.back() != '\\'))
            folder += '/';
        int32_t status = 0, cause = 0;
        // The old family stays on disk until the new one is complete.
        const std::vector<SFileStamp> before =
            choice.bReplaceFamily ? Stamps(V5FamilyMembers(choice.sFolder, choice.sModelName))
                                  : std::vector<SFileStamp>();
        {
            // The scope spans the engine call alone and ends before the status is handled.
            CExportModelScope scope(*record, CSet());
            // data() of an empty vector may be null, so an empty text stands in for it.
            const auto slots = [](const std::vector<char>& v) { return v.empty() ? "" : v.data(); };
            // The folder's field grows with a path longer than 256, so it is never cut; the other
            // texts are cut to their widths.
            EXPV5MODEL(Field(folder, std::max<size_t>(folder.size(), 256)),
                       Field(Cp1252(choice.sModelName), 5), image.data(), Field(args.sNotes, 256),
                       choice.bIncludeResiduals && offer.bResiduals, offer.bResiduals, Field(args.sXSet, 40),
                       Field(args.sYSet, 40), slots(args.samNames), slots(args.xNames), slots(args.yNames),
                       status, cause);
        }
        switch (status) {
        case 0:
            // If the old family had C00 to C03 and the new one wrote C00 and C01, the stamps of
            // C02 and C03 still match and these two are removed. A removal that fails is ignored.
            for (const SFileStamp& old : before) {
                std::error_code ec;
                if (Untouched(old))
                    std::filesystem::remove(old.path, ec);
            }
            break;
        case 2:
            InformationMsg("Disk full, V5 model file was deleted");
            break;
        case 3:
            InformationMsg("Out of memory, V5 model file was deleted");
            break;
        case -1:
            // A cause from 1000 up carries a file exception cause: 1003 gives 3. Smaller ones
            // become the generic cause.
            throw CExtFileException(cause >= 1000 ? cause - 1000 : plat::CFileException::genericException,
                                    pResData->GetFileName());
        default:
            // 1 and the record files' own statuses: the family was not written.
            InformationMsg("Unable to get write access to V5 model file '%s'", choice.sModelName.c_str());
            break;
        }
        // Also reached after the messages above, so 1 does not mean that a family was written.
        return 1;
    });
}

int ExportV5ModFromFile(const char* fileName, CV5ModChooser& chooser)
{
    return ExportModelFromResultFile(fileName,
                                     [&chooser](CResData* pRes) { return ExportV5Mod(pRes, chooser); });
}
