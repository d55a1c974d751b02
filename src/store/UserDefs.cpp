/*
 * Keeps one user's settings as typed fields in a directory tree, with the plot options held in a
 * separate object that is written into the tree before a save and read back after a load. Setters
 * make a missing section and store straight into the tree; getters fall back to a fixed value when
 * a field is missing or unreadable. Initialize fills the tree with defaults for a new object. For
 * a loaded one, PostLoadFromFile works on the tree that UseChunk filled: it refuses some files
 * outright, removes fields of the wrong kind or range and collects their names until
 * TakeFailedEntries hands them over.
 */
#include "store/UserDefs.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/Exceptions.h"
#include "store/SAQueue.h"

#include <string>

namespace {

// Byte position of the tree's record within this object's 276-byte record, which leaves 276 - 260
// = 16 bytes for it. MakeChunk and UseChunk both add it, so changing it makes existing files read
// from the wrong place.
constexpr size_t kContextDirOffset = 260;

// Makes the section when it is missing (check sTag-1), then stores the field through `store`
// (check sTag-2).
template <class Store>
void SetField(CDirectory& dir, const char* sSection, const char* sTag, Store store)
{
    std::string tag(sTag);
    // A section that exists skips the creation. When creation fails the store is not tried, so one
    // call reports at most one of the two checks.
    if (!dir.DirectoryExists(sSection) && !VCHECK(dir.CreateDirectory(sSection), (tag + "-1").c_str()))
        return;
    VCHECK(store(), (tag + "-2").c_str());
}

// The field read through `read`, or `absent` when the field is missing or unreadable (check sTag-1).
template <class T, class Read>
T GetField(const CDirectory& dir, const char* sSection, const char* sField, T absent, const char* sTag,
           Read read)
{
    // A missing field is an ordinary state and gives `absent` without a report; the check below
    // concerns a field that is there and cannot be read.
    if (!dir.FieldExists(sSection, sField))
        return absent;
    T value = absent;
    // Returns `absent` rather than `value`, since a failed read may already have changed `value`.
    if (!VCHECK(read(value), (std::string(sTag) + "-1").c_str()))
        return absent;
    return value;
}

} // namespace

void CUserDefs::Initialize()
{
    // The base and the tree are set up before any field is stored. The type code set here is the
    // one IsFileTypeAccepted lets through.
    CFIB::Initialize();
    SetFileTypeCode(FTC_USERDEFAULTS);
    ContextDir.Initialize();

    // Reports a failure and carries on, so a section that cannot be made does not keep the later
    // ones from getting their defaults.
    auto step = [](bool ok, const char* tag) { VCHECK(ok, tag); };
    step(ContextDir.CreateDirectory(DIR_E_GENERAL), "CUserDefs::Initialize-3");
    CDirHandle h = ContextDir.GetDirectoryHandle(DIR_E_GENERAL);
    if (!h.IsNull()) {
        // The stores are chained with &&: the first that fails skips the rest of this section,
        // under one report. A field left out this way reads as the absent value of its getter.
        step(ContextDir.SetDirItemInt(h, DIR_F_USERMODE, 1) &&
                 ContextDir.SetDirItemInt(h, DIR_F_MRUSIZE, 4) &&
                 ContextDir.SetDirItemBool(h, DIR_F_SAVECONTEXT, true) &&
                 ContextDir.SetDirItemBool(h, DIR_F_CONFIRMDELETION, true) &&
                 ContextDir.SetDirItemBool(h, DIR_F_KILLSUBWINSONCLOSE, true) &&
                 ContextDir.SetDirItemBool(h, DIR_F_COPYDATANOTESTORESULTNOTES, true),
             "CUserDefs::Initialize-3");
    }
    step(ContextDir.CreateDirectory(DIR_E_EDITOR), "CUserDefs::Initialize-4");
    h = ContextDir.GetDirectoryHandle(DIR_E_EDITOR);
    if (!h.IsNull()) {
        step(ContextDir.SetDirItemBool(h, DIR_F_GRIDVISIBLE, true) &&
                 ContextDir.SetDirItemBool(h, DIR_F_AUTOADJUSTCOLUMNS, true) &&
                 ContextDir.SetDirItemBool(h, DIR_F_INCLUDENAMEWIDTHS, false) &&
                 ContextDir.SetDirItemInt(h, DIR_F_DECIMALS, 4) &&
                 ContextDir.SetDirItemInt(h, DIR_F_FORMAT, 3) &&
                 ContextDir.SetDirItemInt(h, DIR_F_MIXCOMPUNIT, MCU_PERCENTAGES),
             "CUserDefs::Initialize-4");
    }
    // Resets the options in memory and writes them into the tree at once, so both agree from the
    // start.
    m_ViewerDefs.ResetToDefaults(ContextDir);
    step(ContextDir.CreateDirectory(DIR_E_VIEWER), "CUserDefs::Initialize-6");
    h = ContextDir.GetDirectoryHandle(DIR_E_VIEWER);
    if (!h.IsNull()) {
        // One 32-bit marker value in four bytes. GetVwColors later reads 4 / 4 = 1 colour from it,
        // the same list it returns when the field is missing.
        uint8_t colors[4];
        rec::PutU32(colors, 0, COLORS_NOT_STORED);
        step(ContextDir.SetDirItemBool(h, DIR_F_BLACKTEXT, false) &&
                 ContextDir.SetDirItemBool(h, DIR_F_BLACKGRAPHICS, false) &&
                 ContextDir.SetDirItemBool(h, DIR_F_OVERVIEWASDEFAULT, true) &&
                 ContextDir.SetDirItemBool(h, DIR_F_DISABLEBROWSERFORLARGEMODELS, true) &&
                 ContextDir.SetDirItemBool(h, DIR_F_USENUMBERSFORBLANKMARKERS, true) &&
                 ContextDir.SetDirItemInt(h, DIR_F_CLIPBOARDFORMAT, CLIP_BITMAP) &&
                 ContextDir.SetDirItemBytes(h, DIR_F_COLORS, colors, 4),
             "CUserDefs::Initialize-6");
    }
}

bool CUserDefs::IsFileTypeAccepted(int32_t nFileTypeCode) const
{
    return nFileTypeCode == FTC_USERDEFAULTS;
}

int64_t CUserDefs::GetChunkSize(bool bOwnRecord) const
{
    // The record is counted once: 276 bytes when asked for, with the base and the tree passed
    // false because their records lie inside it (260 + 16 = 276).
    return (bOwnRecord ? STRUCT_SIZE : 0) + CFIB::GetChunkSize(false) + ContextDir.GetChunkSize(false);
}

void CUserDefs::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(AppChunk != nullptr, "CUserDefs::MakeChunk-1"))
        return;
    if (!VCHECK(ApSAQueue != nullptr, "CUserDefs::MakeChunk-2"))
        return;
    // A caller may pass a record it has already made, which needs at least 276 bytes. With null, a
    // zeroed record is allocated here and handed to the caller through *AppChunk.
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    // Runs after the allocation, so the base finds a record in place that is long enough for the
    // tree part as well.
    CFIB::MakeChunk(AppChunk, ApSAQueue);
    // A local pointer is passed on, so *AppChunk still points at the start of the record whatever
    // the tree does with its argument.
    uint8_t* pDir = *AppChunk + kContextDirOffset;
    ContextDir.MakeChunk(&pDir, ApSAQueue);
}

void CUserDefs::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(ApChunk != nullptr, "CUserDefs::UseChunk-1"))
        return;
    if (!VCHECK(ApSAQueue != nullptr, "CUserDefs::UseChunk-2"))
        return;
    // Same order as in MakeChunk, base before tree, because both work with the one queue. ApChunk
    // needs all 276 bytes readable, as the tree's record sits at the end.
    CFIB::UseChunk(ApChunk, ApSAQueue);
    ContextDir.UseChunk(ApChunk + kContextDirOffset, ApSAQueue);
}

namespace {

/// An entry the program reads from the tree: its kind, and for a number the range it keeps to.
struct SCheckedEntry {
    // Borrowed strings: literals in the table below, or the caller's strings in CheckEntry, which
    // outlive the temporary entry built there.
    const char* sSection;
    const char* sField;
    int32_t nKind;
    // Used for DFT_INT alone. The defaults span the whole int32_t range, so an entry without
    // limits accepts any number.
    int32_t nLow = INT32_MIN, nHigh = INT32_MAX;
};

// Checked after a load in this order, which is also the order of the reported names. A new setting
// needs a line here to be checked. Two entries carry limits: a stored MRUSize of 12 is a valid
// integer but lies outside 1 to 10, so it is removed and GetGnMRUSize then returns 4.
const SCheckedEntry kCheckedEntries[] = {
    {DIR_E_GENERAL, DIR_F_USERMODE, DFT_INT},
    {DIR_E_GENERAL, DIR_F_MRUSIZE, DFT_INT, 1, 10},
    {DIR_E_GENERAL, DIR_F_SAVECONTEXT, DFT_BOOL},
    {DIR_E_GENERAL, DIR_F_CONFIRMDELETION, DFT_BOOL},
    {DIR_E_GENERAL, DIR_F_KILLSUBWINSONCLOSE, DFT_BOOL},
    {DIR_E_GENERAL, DIR_F_COPYDATANOTESTORESULTNOTES, DFT_BOOL},
    {DIR_E_FILLMISS, DIR_F_AUTOFILLMISS, DFT_BOOL},
    {DIR_E_FILLMISS, DIR_F_NOTIFY, DFT_BOOL},
    {DIR_E_FILLMISS, DIR_F_METHOD, DFT_INT},
    {DIR_E_FILLMISS, DIR_F_SCALE, DFT_BOOL},
    {DIR_E_FILLMISS, DIR_F_CENT, DFT_BOOL},
    {DIR_E_EDITOR, DIR_F_GRIDVISIBLE, DFT_BOOL},
    {DIR_E_EDITOR, DIR_F_AUTOADJUSTCOLUMNS, DFT_BOOL},
    {DIR_E_EDITOR, DIR_F_INCLUDENAMEWIDTHS, DFT_BOOL},
    {DIR_E_EDITOR, DIR_F_DECIMALS, DFT_INT, 0, 7},
    {DIR_E_EDITOR, DIR_F_FORMAT, DFT_INT},
    {DIR_E_EDITOR, DIR_F_MIXCOMPUNIT, DFT_INT},
    {DIR_E_VIEWER, DIR_F_BLACKTEXT, DFT_BOOL},
    {DIR_E_VIEWER, DIR_F_BLACKGRAPHICS, DFT_BOOL},
    {DIR_E_VIEWER, DIR_F_OVERVIEWASDEFAULT, DFT_BOOL},
    {DIR_E_VIEWER, DIR_F_REMEMBERPLOTSETTING, DFT_BOOL},
    {DIR_E_VIEWER, DIR_F_DISABLEBROWSERFORLARGEMODELS, DFT_BOOL},
    {DIR_E_VIEWER, DIR_F_USENUMBERSFORBLANKMARKERS, DFT_BOOL},
    {DIR_E_VIEWER, DIR_F_CLIPBOARDFORMAT, DFT_INT},
    {DIR_E_VIEWER, DIR_F_COLORS, DFT_BYTES},
    {DIR_E_GUIDANCE, DIR_F_AUTOEXECUTE, DFT_BOOL},
    {DIR_E_ENGINE, DIR_F_THREADS, DFT_INT},
};

/// Whether the field `e` exists and reads as the program writes it.
bool EntryReads(const CDirectory& dir, const SCheckedEntry& e)
{
    // The values read into these are thrown away; what counts is whether the read succeeds and,
    // for a number, whether it lies within the limits.
    int32_t n = 0;
    bool b = false;
    std::vector<uint8_t> bytes;
    switch (e.nKind) {
    case DFT_INT:
        return dir.GetDirItemInt(e.sSection, e.sField, n) && n >= e.nLow && n <= e.nHigh;
    case DFT_BOOL:
        return dir.GetDirItemBool(e.sSection, e.sField, b);
    // Any kind other than the two above is read as bytes, with no test of their length.
    default:
        return dir.GetDirItemBytes(e.sSection, e.sField, bytes);
    }
}

/// Where the field `e` is there and does not read as the program writes it: removes it (it takes
/// its default) and names it in `failed`.
void DropUnreadEntry(CDirectory& dir, const SCheckedEntry& e, std::vector<std::string>& failed)
{
    // An absent section or field is no failure and is not named. The content is read last, once
    // the field is known to exist.
    if (!dir.DirectoryExists(e.sSection) || !dir.FieldExists(e.sSection, e.sField) || EntryReads(dir, e))
        return;
    // With the field gone, its getter returns the absent value, and a later setter stores it anew
    // with the right kind.
    dir.DeleteField(e.sSection, e.sField);
    failed.push_back(std::string(e.sSection) + "\\" + e.sField);
}

} // namespace

void CUserDefs::PostLoadFromFile(const std::string& sFileName)
{
    CFIB::PostLoadFromFile(sFileName);
    // A newer program's file is left as it is: what this program does not know of it would not
    // survive a save. Only its version says that it is newer: a file of this program's version (or
    // an older one) with a longer top record or records no reader asked for is damaged.
    if (GetCreatorVersion() > CFIB::CREATOR_VERSION)
        ThrowExtFileException(FE_FUTURE_VERSION, sFileName);
    // A top record shorter than 276 bytes passes this test; one of 280 does not. Both throws come
    // before the first change to the tree or to the list of names.
    if (GetHeaderSize() > STRUCT_SIZE || GetUnreadRecords() > 0)
        ThrowExtFileException(FE_RECORDS_DAMAGED, sFileName);
    // Drops names left from an earlier load, so the list describes this file alone.
    m_failedEntries.clear();
    for (const SCheckedEntry& e : kCheckedEntries)
        DropUnreadEntry(ContextDir, e, m_failedEntries);
    // Appends to the same list, after the names found through the table.
    m_ViewerDefs.LoadFromContextDir(ContextDir, &m_failedEntries);
}

void CUserDefs::CheckEntry(const std::string& sSection, const std::string& sField, int32_t nKind)
{
    // No limits are given, so a DFT_INT is tested for its kind alone. The name joins the list that
    // PostLoadFromFile clears, so this call belongs after the load and before TakeFailedEntries.
    DropUnreadEntry(ContextDir, {sSection.c_str(), sField.c_str(), nKind}, m_failedEntries);
}

std::vector<std::string> CUserDefs::TakeFailedEntries()
{
    // Swapping hands over the names and leaves the member empty, so a second call returns nothing
    // until another check fails.
    std::vector<std::string> out;
    out.swap(m_failedEntries);
    return out;
}

void CUserDefs::PreSaveToFile(const std::string& sFileName, CUser* pUser)
{
    CFIB::PreSaveToFile(sFileName, pUser);
    // Changes made through GetViewerDefs sit in memory until this point, so the tree must receive
    // them before its record is built. Values set through SetInt or SetBool are in the tree
    // already.
    m_ViewerDefs.SaveToContextDir(ContextDir);
}

void CUserDefs::BuildCommonObjectInfo(CStringList* AplText)
{
    if (!VCHECK(AplText != nullptr, "CUserDefs::BuildCommonObjectInfo-1"))
        return;
    AplText->push_back("User Defaults Name: " + GetFileTitle());
    AplText->push_back("Directory:          " + GetFileDirectory());
    AplText->push_back("Creator:            " + GetCreated().GetUserName());
    AplText->push_back("Date:               " + FormatFileDate(GetCreated().GetTime()));
}

void CUserDefs::BuildSpecificObjectInfo(CStringList* AplText)
{
    if (!VCHECK(AplText != nullptr, "CUserDefs::BuildSpecificObjectInfo-1"))
        return;
    AplText->push_back("(No specific info)");
}

// --- setters and getters ---------------------------------------------------------------------

void CUserDefs::SetInt(const char* sSection, const char* sField, int32_t n, const char* sTag)
{
    // The lambda captures by reference, which holds because SetField calls it before returning.
    SetField(ContextDir, sSection, sTag, [&] { return ContextDir.SetDirItemInt(sSection, sField, n); });
}

void CUserDefs::SetBool(const char* sSection, const char* sField, bool b, const char* sTag)
{
    SetField(ContextDir, sSection, sTag, [&] { return ContextDir.SetDirItemBool(sSection, sField, b); });
}

int32_t CUserDefs::GetInt(const char* sSection, const char* sField, int32_t nAbsent, const char* sTag) const
{
    // nAbsent fixes T as int32_t, so `value` in GetField has the type that the lambda takes by
    // reference.
    return GetField(ContextDir, sSection, sField, nAbsent, sTag,
                    [&](int32_t& n) { return ContextDir.GetDirItemInt(sSection, sField, n); });
}

bool CUserDefs::GetBool(const char* sSection, const char* sField, bool bAbsent, const char* sTag) const
{
    return GetField(ContextDir, sSection, sField, bAbsent, sTag,
                    [&](bool& b) { return ContextDir.GetDirItemBool(sSection, sField, b); });
}

// A key's setter and getter over SetInt and GetInt (kind Int) or SetBool and GetBool (kind Bool).
#define VELT_KEY(type, kind, name, section, field, absent)                                                   \
    void CUserDefs::Set##name(type value)                                                                    \
    {                                                                                                        \
        Set##kind(section, field, value, "CUserDefs::Set" #name);                                            \
    }                                                                                                        \
    type CUserDefs::Get##name() const                                                                        \
    {                                                                                                        \
        return Get##kind(section, field, absent, "CUserDefs::Get" #name);                                    \
    }
// Ties the C++ type to its accessor pair. For EdDecimals, SetEdDecimals(5) stores 5 under Editor
// and Decimals through SetInt, and a failed store is reported as "CUserDefs::SetEdDecimals-2".
#define VELT_INT_KEY(name, section, field, absent) VELT_KEY(int32_t, Int, name, section, field, absent)
#define VELT_BOOL_KEY(name, section, field, absent) VELT_KEY(bool, Bool, name, section, field, absent)

// The last argument is what the getter returns for a missing or unreadable field. Initialize
// writes nothing for FillMissing, Guidance, Engine and RememberPlotSetting, so these read as that
// value until they are set. The setters do not test limits: an MRUSize outside 1 to 10 is stored
// and then removed at the next load.
VELT_INT_KEY(GnUserMode, DIR_E_GENERAL, DIR_F_USERMODE, 1)
VELT_INT_KEY(GnMRUSize, DIR_E_GENERAL, DIR_F_MRUSIZE, 4)
VELT_BOOL_KEY(GnSaveContext, DIR_E_GENERAL, DIR_F_SAVECONTEXT, true)
VELT_BOOL_KEY(GnConfirmDeletion, DIR_E_GENERAL, DIR_F_CONFIRMDELETION, true)
VELT_BOOL_KEY(GnKillSubwinsOnClose, DIR_E_GENERAL, DIR_F_KILLSUBWINSONCLOSE, true)
VELT_BOOL_KEY(GnCopyDataNotesToResultNotes, DIR_E_GENERAL, DIR_F_COPYDATANOTESTORESULTNOTES, true)
VELT_BOOL_KEY(AutoFillMissing, DIR_E_FILLMISS, DIR_F_AUTOFILLMISS, false)
VELT_BOOL_KEY(NotifyInfo, DIR_E_FILLMISS, DIR_F_NOTIFY, true)
VELT_INT_KEY(FillMissMethod, DIR_E_FILLMISS, DIR_F_METHOD, 1)
VELT_BOOL_KEY(ScaleData, DIR_E_FILLMISS, DIR_F_SCALE, true)
VELT_BOOL_KEY(CenterData, DIR_E_FILLMISS, DIR_F_CENT, false)
VELT_BOOL_KEY(EdGridVisible, DIR_E_EDITOR, DIR_F_GRIDVISIBLE, true)
VELT_BOOL_KEY(EdAutoAdjustColumns, DIR_E_EDITOR, DIR_F_AUTOADJUSTCOLUMNS, true)
VELT_BOOL_KEY(EdIncludeNameWidths, DIR_E_EDITOR, DIR_F_INCLUDENAMEWIDTHS, true)
VELT_INT_KEY(EdDecimals, DIR_E_EDITOR, DIR_F_DECIMALS, 4)
VELT_INT_KEY(EdFormat, DIR_E_EDITOR, DIR_F_FORMAT, 3)
VELT_INT_KEY(EdMixCompUnit, DIR_E_EDITOR, DIR_F_MIXCOMPUNIT, MCU_PERCENTAGES)
VELT_BOOL_KEY(VwBlackText, DIR_E_VIEWER, DIR_F_BLACKTEXT, true)
VELT_BOOL_KEY(VwBlackGraphics, DIR_E_VIEWER, DIR_F_BLACKGRAPHICS, false)
VELT_BOOL_KEY(VwOverviewAsDefault, DIR_E_VIEWER, DIR_F_OVERVIEWASDEFAULT, true)
VELT_BOOL_KEY(VwRememberPlotSetting, DIR_E_VIEWER, DIR_F_REMEMBERPLOTSETTING, true)
VELT_BOOL_KEY(VwDisableBrowserForLargeModels, DIR_E_VIEWER, DIR_F_DISABLEBROWSERFORLARGEMODELS, true)
VELT_BOOL_KEY(VwUseNumbersForBlankMarkers, DIR_E_VIEWER, DIR_F_USENUMBERSFORBLANKMARKERS, true)
VELT_INT_KEY(VwClipboardFormat, DIR_E_VIEWER, DIR_F_CLIPBOARDFORMAT, CLIP_BITMAP)
VELT_BOOL_KEY(GdAutoExecuteSimpleSteps, DIR_E_GUIDANCE, DIR_F_AUTOEXECUTE, false)
VELT_INT_KEY(EnThreads, DIR_E_ENGINE, DIR_F_THREADS, 0)

#undef VELT_INT_KEY
#undef VELT_BOOL_KEY
#undef VELT_KEY

void CUserDefs::SetVwColors(const uint32_t* pColors, int32_t nCount)
{
    if (!VCHECK(pColors != nullptr && nCount >= 1, "CUserDefs::SetVwColors-3"))
        return;
    // Check 1 is the section and check 2 the store, as in SetField.
    if (!ContextDir.DirectoryExists(DIR_E_VIEWER) &&
        !VCHECK(ContextDir.CreateDirectory(DIR_E_VIEWER), "CUserDefs::SetVwColors-1"))
        return;
    // The cast comes before the multiplication, so the size is computed in size_t and a large
    // nCount does not overflow int32_t.
    std::vector<uint8_t> bytes(size_t(nCount) * 4);
    // Three colours fill 12 bytes, at offsets 0, 4 and 8; GetVwColors relies on this spacing.
    for (int32_t i = 0; i < nCount; ++i)
        rec::PutU32(bytes.data(), 4 * size_t(i), pColors[i]);
    VCHECK(ContextDir.SetDirItemBytes(DIR_E_VIEWER, DIR_F_COLORS, std::move(bytes)),
           "CUserDefs::SetVwColors-2");
}

std::vector<uint32_t> CUserDefs::GetVwColors() const
{
    std::vector<uint8_t> bytes;
    // A missing field and one of fewer than four bytes fall back silently, while one that cannot
    // be read is also reported. Testing for existence first keeps a field that was never stored
    // out of the reports.
    if (!ContextDir.FieldExists(DIR_E_VIEWER, DIR_F_COLORS) ||
        !VCHECK(ContextDir.GetDirItemBytes(DIR_E_VIEWER, DIR_F_COLORS, bytes), "CUserDefs::GetVwColors-1") ||
        bytes.size() < 4)
        return {COLORS_NOT_STORED};
    // The division drops an incomplete colour at the end: 10 bytes give 2 colours and the last 2
    // bytes are ignored.
    std::vector<uint32_t> colors(bytes.size() / 4);
    for (size_t i = 0; i < colors.size(); ++i)
        colors[i] = rec::GetU32(bytes.data(), 4 * i);
    return colors;
}
