/*
 * Fills the pages of a settings sheet from the shared system record (supervisor) or the current
 * user's defaults (others), checks them, and writes back the pages marked modified. Apply checks
 * the active page and the role's other pages before SaveSettings. The supervisor's pages go
 * through CommitSystem, which merges differences against m_shown, the values last read, into the
 * record. A user's pages change the defaults in memory, and WriteUserFile saves them later.
 * Adding, changing or deleting a user, and moving the data root, take effect at once, after which
 * m_bCancelToClose is set.
 */
#include "appcore/SystemSetup.h"

#include "appcore/AppCore.h"
#include "appcore/StartupContext.h"
#include "base/Assert.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "base/PathParts.h"
#include "matrix/Matrix.h"
#include "numeric/Msg.h"
#include "platform/SafeSave.h"
#include "platform/Text.h"
#include "platform/UserHooks.h"
#include "store/Record.h"
#include "store/System.h"
#include "store/User.h"
#include "store/UserDefs.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

/// A change the shared record refuses at the merge (someone else changed it meanwhile).
class CSetupRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string IntegerRangeText(int32_t lo, int32_t hi)
{
    return "Please enter an integer between " + std::to_string(lo) + " and " + std::to_string(hi) + ".";
}

/// "12345.679" with the decimals in a style.
std::string Sample(int32_t nDecimals, int32_t nFormat)
{
    // The clamp to 0..7 matches the range the editor page accepts, so a sample can be drawn while
    // the decimals field still holds an out-of-range number such as 12, which is shown with 7.
    std::string s;
    CMatrix::GetCellString(12345.679f, 1, std::clamp(nDecimals, 0, 7), nFormat, s);
    return s;
}

// The parsed value is dropped, since only the success of the parse counts. CImpExpPPage::Check
// uses it to refuse missing-value marks that could also be data.
bool ReadsAsNumber(const std::string& s)
{
    double v = 0;
    return plat::ParseNumber(s, v);
}

// This text is both what a row shows and the key Rows sorts by, so a change of wording can also
// change the order of the list. A logged-in Ann Lee with initials AL reads "Ann Lee (AL)  -
// Working".
std::string RowText(const CUser& u, bool bLoggedIn)
{
    return u.GetName() + " (" + u.GetInitials() + ") " + (bLoggedIn ? " - Working" : " ");
}

/// The folders a move of the data root copies (CVeltraneCore::MoveDataRoot).
bool IsCopiedByMove(const std::string& sName)
{
    // The comparison is exact, including case: a folder called "system" counts as not copied.
    return sName == "SYSTEM" || sName == "EXAMPLES";
}

/// The success box of a move: what was copied, and what stays in the old data root.
std::string MovedText(const std::string& sOldRoot, const std::string& sNewRoot)
{
    std::string text = "Data directory has been successfully changed to " + sNewRoot +
                       "\n\nThe SYSTEM folder (the users, their defaults and the setup) and the EXAMPLES "
                       "folder were copied from " +
                       sOldRoot + ".";
    // Errors go into ec rather than being thrown, because the move has already succeeded when this
    // text is built. A folder that cannot be listed ends the loop with bMore false, and the box
    // then leaves out the sentence on files that stayed behind.
    std::error_code ec;
    bool bMore = false;
    // One entry besides the two copied folders is enough, so the scan stops at the first such
    // entry instead of walking a large data folder to its end.
    for (std::filesystem::directory_iterator it(sOldRoot, ec), end; !ec && it != end && !bMore;
         it.increment(ec))
        bMore = !IsCopiedByMove(it->path().filename().string());
    if (bMore)
        text += " The tables, results and other files saved there were not copied: they stay in " + sOldRoot +
                " and open from there as before.";
    return text;
}

} // namespace

// ---- the user's pages --------------------------------------------------------------------------

std::optional<SFieldError> CGeneralPPage::Check() const
{
    // Both ends are allowed: 1 and 10 pass, 0 and 11 are refused. The error carries the field, so
    // that the caller can tell which entry failed.
    if (m_nMRUSize < 1 || m_nMRUSize > 10)
        return SFieldError{IntegerRangeText(1, 10), F_MRUSIZE};
    // Zero is a valid entry here, unlike for the recent file list above.
    if (m_nEngineThreads < 0 || m_nEngineThreads > CAppCore::kMaxEngineThreads)
        return SFieldError{IntegerRangeText(0, CAppCore::kMaxEngineThreads), F_THREADS};
    return std::nullopt;
}

std::string CEditorPPage::FixedSample() const
{
    return Sample(m_nDecimals, CFT_NORMAL);
}

std::string CEditorPPage::ExponentialSample() const
{
    return Sample(m_nDecimals, CFT_SCIENTIFIC);
}

// Switches to format 0 and raises the decimals to at least 4: with 2 decimals the page goes to 4,
// while 6 stays 6.
void CEditorPPage::OnAutoFit()
{
    m_nFormat = 0;
    m_nDecimals = std::max(m_nDecimals, 4);
    SetModified();
}

// Takes format 1 or 2 only. Format 0 is set through OnAutoFit, which adjusts the decimals as well,
// and a value outside 1 and 2 leaves m_nFormat as it was.
void CEditorPPage::OnFixedOrExponential(int32_t nFormat)
{
    if (nFormat == 1 || nFormat == 2)
        m_nFormat = nFormat;
    SetModified();
}

// Pulls the number typed into the range that MinDecimals and MaxDecimals give when the field is
// left. Check still tests the fixed range 0..7, because a save can be asked for without this call.
void CEditorPPage::OnDecimalsKillFocus()
{
    m_nDecimals = std::clamp(m_nDecimals, MinDecimals(), MaxDecimals());
}

std::optional<SFieldError> CEditorPPage::Check() const
{
    if (m_nDecimals < 0 || m_nDecimals > 7)
        return SFieldError{IntegerRangeText(0, 7), F_DECIMALS};
    return std::nullopt;
}

// Keeps the two boxes opposites of each other: remembering the plot settings turns the overview
// default off, and the reverse. The constructor sets up the same relation, so both places must
// change together.
void CViewerPPage::OnRememberPlotSetting(bool bRemember)
{
    m_bRememberPlotSetting = bRemember;
    m_bOverviewAsDefault = !bRemember;
    SetModified();
}

// Keeps a separate flag for the colours besides the page's modified state. SaveUserPages rebuilds
// the viewer palette only when that flag is set, so a change of another viewer option does not
// cause a rebuild.
void CViewerPPage::OnColorsDefined(const UserColorTable& colors)
{
    m_colors = colors;
    m_bColorsChanged = true;
    SetModified();
}

// The row order is the reverse of the stored method numbers: row 0 is stored as 1 and row 1 as 0.
// The constructor and SaveUserPages both convert, so reordering these rows means changing both.
// The returned reference stays valid, since the list is static.
const std::vector<std::string>& CFillMissPPage::MethodRows()
{
    static const std::vector<std::string> rows = {"Principal Component Analysis", "Row Column Mean Analysis"};
    return rows;
}

// Takes scaling and notification back from the stored defaults at each change of the auto-fill
// box, so edits of those two boxes that were not yet applied are dropped.
void CFillMissPPage::OnAutoFill(bool bAutoFill, const CUserDefs& stored)
{
    m_bAutoFill = bAutoFill;
    m_bScale = stored.GetScaleData();
    m_bNotify = stored.GetNotifyInfo();
    SetModified();
}

// ---- user information ----------------------------------------------------------------------------

std::optional<SFieldError> CheckUserInfo(const SUserInfo& info, bool bSupervisor, bool bPasswordOptional,
                                         const std::vector<const CUser*>& others)
{
    using F = CUsersPPage::Field;
    // The length is counted in UTF-16 units and not in bytes, so a name with accented letters may
    // take more than 31 bytes and still pass.
    if (rec::Utf16Length(info.sName) > size_t(CUser::MAX_NAME))
        return SFieldError{"The name may have at most 31 characters", F::F_NAME};
    // The upper limit is tested before the optional case below, and on both entries, so an
    // overlong text is refused in either field.
    if (info.sPassword.size() > size_t(CUser::MAX_PASSWORD) ||
        info.sVerify.size() > size_t(CUser::MAX_PASSWORD))
        return SFieldError{"Password should be 6 to 15 Characters", F::F_PASSWORD};
    // An empty pair means "keep the password" when the caller allows it, as ModifyUser does. If
    // just one of the two is filled, the tests run: an empty password with a filled verification
    // fails on its length. A password of 5 characters is refused, and 6 is the shortest that goes
    // on to the comparison.
    if (!(bPasswordOptional && info.sPassword.empty() && info.sVerify.empty())) {
        if (info.sPassword.size() < 6)
            return SFieldError{"Password should be 6 to 15 Characters", F::F_PASSWORD};
        if (info.sPassword != info.sVerify)
            return SFieldError{"Passwords are not identical. Please retype", F::F_PASSWORD};
        if (!IsValidNewPassword(info.sPassword))
            return SFieldError{"Passwords must contain numbers and letters", F::F_PASSWORD};
    }
    // The supervisor's name and initials are fixed, so just the password matters. Returning here
    // also keeps the reserved-name test below from refusing the supervisor itself.
    if (bSupervisor)
        return std::nullopt;
    if (info.sName.empty())
        return SFieldError{"Please enter a user name", F::F_NAME};
    // The supervisor's name is no user's, in any case.
    if (plat::EqualsNoCase(info.sName, CAppCore::SUPERVISOR_NAME))
        return SFieldError{"The name Supervisor is reserved. Please retype", F::F_NAME};
    if (info.sInitials.size() != 2 || !CUser::IsValidInitials(info.sInitials))
        return SFieldError{"Please enter two initials for the new user", F::F_INITIALS};
    // The supervisor's initials are refused in either case, because login signatures and defaults
    // files are found by initials and two accounts must not share them.
    if (plat::EqualsNoCase(info.sInitials, CAppCore::SUPERVISOR_INITIALS))
        return SFieldError{"Please enter two initials for the new user", F::F_INITIALS};
    // The caller leaves the user being edited out of this list. Otherwise a user who keeps the
    // same name would clash with itself.
    for (const CUser* u : others) {
        if (plat::EqualsNoCase(u->GetName(), info.sName))
            return SFieldError{"User " + u->GetName() + " already exists. Please retype", F::F_NAME};
        if (plat::EqualsNoCase(u->GetInitials(), info.sInitials))
            return SFieldError{"Initials '" + u->GetInitials() + "' are already in use by " + u->GetName() +
                                   ". Please retype",
                               F::F_INITIALS};
    }
    return std::nullopt;
}

// ---- Users page --------------------------------------------------------------------------------

void CUsersPPage::LoadUsers(const CUserList& users)
{
    m_users.clear();
    m_deleted.clear();
    m_deletedInitials.clear();
    for (const auto& u : users) {
        SSetupUser row;
        row.pUser = std::make_unique<CUser>(*u);
        row.sOriginalName = u->GetName();
        row.sOriginalInitials = u->GetInitials();
        row.bLoggedIn = u->IsLoggedIn();
        m_users.push_back(std::move(row));
    }
}

void CUsersPPage::LoadUsers(const CSystem& system)
{
    LoadUsers(system.GetUserList());
}

// Returns pointers into m_users in display order, while m_users keeps its own order. The pointers
// are good only until m_users is changed or reloaded. The sort compares the texts by character
// code, so "Zoe" comes before "adam".
std::vector<const SSetupUser*> CUsersPPage::Rows() const
{
    std::vector<const SSetupUser*> rows;
    for (const auto& u : m_users)
        rows.push_back(&u);
    std::stable_sort(rows.begin(), rows.end(), [](const SSetupUser* a, const SSetupUser* b) {
        return RowText(*a->pUser, a->bLoggedIn) < RowText(*b->pUser, b->bLoggedIn);
    });
    return rows;
}

std::vector<std::string> CUsersPPage::RowTexts() const
{
    std::vector<std::string> texts;
    for (const SSetupUser* r : Rows())
        texts.push_back(RowText(*r->pUser, r->bLoggedIn));
    return texts;
}

// Turns a displayed row into a position in m_users by pointer difference, which works because the
// vector is contiguous. With m_users holding Zoe and then Adam, row 0 is Adam and the result is 1.
// A row outside the list gives -1. The order is worked out afresh on each call, so an index must
// not be kept across a rename, an addition or a deletion.
int32_t CUsersPPage::IndexOfRow(int32_t nRow) const
{
    const auto rows = Rows();
    if (nRow < 0 || nRow >= static_cast<int32_t>(rows.size()))
        return -1;
    return static_cast<int32_t>(rows[static_cast<size_t>(nRow)] - m_users.data());
}

// Builds a temporary user from the name alone and lets it make its own initials. Nothing is
// compared with the initials already taken; that is left to CheckUserInfo when the user is added.
std::string CUsersPPage::ProposeInitials(const std::string& sName)
{
    CUser u(sName.c_str(), "", "", 0);
    u.MakeInitials();
    return u.GetInitials();
}

// Lists the users a new name or new initials must not clash with. Passing -1 leaves nobody out,
// since no position is -1; AddUser relies on that.
std::vector<const CUser*> CUsersPPage::Others(int32_t nExcept) const
{
    std::vector<const CUser*> out;
    for (size_t i = 0; i < m_users.size(); ++i)
        if (static_cast<int32_t>(i) != nExcept)
            out.push_back(m_users[i].pUser.get());
    return out;
}

// Guards modify, delete and switch. A bad row is refused silently and a logged-in user with a
// message. The flag is only as recent as the last load or refresh, so CommitSystem asks again
// about the login signature before it changes a user.
bool CUsersPPage::CanActOn(int32_t nRow) const
{
    const int32_t i = IndexOfRow(nRow);
    if (i < 0)
        return false;
    const SSetupUser& u = m_users[static_cast<size_t>(i)];
    if (u.bLoggedIn) {
        InformationMsg("User %s has logged in", u.pUser->GetName().c_str());
        return false;
    }
    return true;
}

bool CUsersPPage::AddUser(const SUserInfo& info)
{
    if (auto e = CheckUserInfo(info, false, false, Others(-1))) {
        InformationMsg("%s", e->sMessage.c_str());
        return false;
    }
    // sOriginalName stays empty here, and that is what marks the row as new: CommitSystem then
    // appends the user and creates a defaults file instead of looking for an existing entry.
    SSetupUser row;
    row.pUser = std::make_unique<CUser>(info.sName.c_str(), info.sInitials.c_str(), info.sPassword.c_str(),
                                        info.bCanEmptyLog ? 1 : 0);
    row.pUser->SetPasswordExpiryTime(CurrentTime() + CAppCore::kPasswordLifetime);
    row.bChanged = true;
    m_users.push_back(std::move(row));
    // The expiry setting belongs to the whole system and not to this user, but the user dialog
    // carries it. CommitSystem therefore writes it even for a single user action.
    m_bPasswordExpires = info.bPasswordExpires;
    SetModified();
    return true;
}

bool CUsersPPage::ModifyUser(int32_t nRow, const SUserInfo& info)
{
    if (!CanActOn(nRow))
        return false;
    // The position is taken before the edit. After the rename below, the same row number could
    // stand for another user, because rows are sorted by name.
    const int32_t i = IndexOfRow(nRow);
    if (auto e = CheckUserInfo(info, false, true, Others(i))) {
        InformationMsg("%s", e->sMessage.c_str());
        return false;
    }
    SSetupUser& row = m_users[static_cast<size_t>(i)];
    CUser& u = *row.pUser;
    const int32_t nFlag = info.bCanEmptyLog ? 1 : 0;
    // The dialog shows the row's values: what differs from them is what it changed.
    row.edits.bName |= info.sName != u.GetName();
    // The edit marks are collected with |=, so a second change of the same row does not clear the
    // marks of the first. CommitSystem uses them to decide, field by field, between this page and
    // the file.
    row.edits.bInitials |= info.sInitials != u.GetInitials();
    row.edits.bFlag |= (nFlag != 0) != (u.GetUserFlag() != 0);
    u.SetName(info.sName);
    u.SetInitials(info.sInitials);
    // An empty password leaves the old one and its expiry date alone. A new one starts a fresh
    // lifetime from now.
    if (!info.sPassword.empty()) {
        u.SetPassword(info.sPassword);
        u.SetPasswordExpiryTime(CurrentTime() + CAppCore::kPasswordLifetime);
        row.edits.bPassword = true;
    }
    // The flag is compared as zero or non-zero above, so a stored value such as 4 is not replaced
    // by 1 when the box was not changed.
    if (row.edits.bFlag)
        u.SetUserFlag(nFlag);
    row.bChanged = true;
    m_bPasswordExpires = info.bPasswordExpires;
    SetModified();
    return true;
}

bool CUsersPPage::DeleteUser(int32_t nRow)
{
    if (!CanActOn(nRow))
        return false;
    const int32_t i = IndexOfRow(nRow);
    const std::string name = m_users[static_cast<size_t>(i)].pUser->GetName();
    if (ExclamationNoMsg("Are you sure you want to delete user %s?", name.c_str()) != plat::IDYES)
        return false;
    // Only a user that came from the record has to be deleted there; a row added on the page alone
    // just vanishes. The two lists are filled together because CommitSystem reads them with one
    // index.
    if (!m_users[static_cast<size_t>(i)].sOriginalName.empty()) {
        m_deleted.push_back(m_users[static_cast<size_t>(i)].sOriginalName);
        m_deletedInitials.push_back(m_users[static_cast<size_t>(i)].sOriginalInitials);
    }
    m_users.erase(m_users.begin() + i);
    SetModified();
    return true;
}

// Checks the password as for the supervisor, where it may not be left empty, and keeps it in a
// stand-alone user. Unlike adding or changing a user, this only marks the page modified: a user
// action leaves the supervisor's password alone, and it is written when the whole Users page is
// saved.
bool CUsersPPage::ChangeSupervisorPassword(const SUserInfo& info)
{
    if (auto e = CheckUserInfo(info, true, false, {})) {
        InformationMsg("%s", e->sMessage.c_str());
        return false;
    }
    m_pSupervisor = std::make_unique<CUser>(CAppCore::SUPERVISOR_NAME, CAppCore::SUPERVISOR_INITIALS,
                                            info.sPassword.c_str(), 0);
    SetModified();
    return true;
}

// Only notes the name of the chosen user, and changes nothing else on the page or in the record.
bool CUsersPPage::SwitchTo(int32_t nRow)
{
    if (!CanActOn(nRow))
        return false;
    m_sSwitchToUser = m_users[static_cast<size_t>(IndexOfRow(nRow))].pUser->GetName();
    return true;
}

void CUsersPPage::RefreshLoggedIn(CAppCore& core)
{
    // The signatures are counted first, so that the login state read from the record below is
    // current.
    core.CountLoginSignatures();
    const CSystem* s = core.GetSystem();
    if (!s)
        return;
    for (auto& row : m_users) {
        // The search uses the original name, because the row may carry a new one the record does
        // not know yet. A new row has no original name and counts as not logged in, as does a user
        // no longer found in the record.
        const CUser* u = row.sOriginalName.empty() ? nullptr : s->FindUser(row.sOriginalName);
        row.bLoggedIn = u && u->IsLoggedIn();
    }
}

// ---- Import/Export and Directories ---------------------------------------------------------------

std::optional<SFieldError> CImpExpPPage::Check() const
{
    const std::pair<const std::string*, Field> marks[] = {{&m_sVAsciiImport, F_VASCII},
                                                          {&m_sAsciiImport, F_ASCII_IMPORT},
                                                          {&m_sAsciiExport, F_ASCII_EXPORT},
                                                          {&m_sJcampDxImport, F_JCAMP}};
    for (const auto& [mark, field] : marks) {
        // An empty mark and one made only of spaces and tabs are both refused, since the search
        // finds no other character in either.
        if (mark->find_first_not_of(" \t") == std::string::npos)
            return SFieldError{"Please enter a text that marks a missing value", field};
        // A mark such as "-999" is refused, because a cell holding that number could not be told
        // from a missing one.
        if (ReadsAsNumber(*mark))
            return SFieldError{"A number cannot mark a missing value: it would be read as a value", field};
    }
    return std::nullopt;
}

bool CDirsPPage::Change(CAppCore& core, const SSetupServices& services)
{
    if (InformationCancelMsg(
            "%s", "You will be asked to select a new directory for your data files.\nNotice that a network "
                  "installation of this program requires that\nall users have write access to the data "
                  "directory: a directory that\nits group may write serves every account of that group, and "
                  "any\nof them can replace its system file.\n\nHaving selected a directory, the SYSTEM "
                  "folder (the users, their\ndefaults and the setup) and the EXAMPLES folder will be copied "
                  "to\nthe new location. The tables and results saved in the data\ndirectory are not "
                  "copied: they stay where they are. The original\ndata directory remains intact for "
                  "backup.") != plat::IDOK)
        return false;
    // Kept as a copy before the move, because the core reports the new root afterwards and the
    // success box has to name the old one.
    const std::string sOldRoot = core.GetDataRoot();
    std::string folder;
    // A missing folder service, a cancelled choice and an empty path all end the change without a
    // message.
    if (!services.chooseFolder || !services.chooseFolder(folder) || folder.empty())
        return false;
    if (folder.back() != '/')
        folder += '/';

    // The warning appears only when both lengths could be found and the new folder allows shorter
    // names, for instance 64 after 255. If either query fails, the move goes on without asking.
    int64_t oldPath = 0, oldName = 0, newPath = 0, newName = 0;
    bool bLong = false;
    if (GetMaxNameLength(core.GetDataRoot(), oldPath, oldName, bLong) &&
        GetMaxNameLength(folder, newPath, newName, bLong) && newName < oldName &&
        ExclamationMsg(
            "You are about copy data files from a directory supporting %lld character filenames,\nto "
            "a directory supporting only %lld character filenames.\n\nAre you sure you want to do "
            "this?",
            static_cast<long long>(oldName), static_cast<long long>(newName)) != plat::IDYES)
        return false;

    // The supervisor's signature leaves the folder while it is copied, and is back afterwards
    // (under the new root when the move succeeded), whatever happens.
    const bool bSigned = core.LoginSignatureExists(CAppCore::SUPERVISOR_INITIALS);
    // Puts the supervisor's signature back exactly once, on each way out of this function. The
    // pending flag is cleared before the attempt, so a failure is reported once and not tried
    // again by the destructor. Exceptions are caught inside, because one leaving a destructor
    // would end the program.
    struct SignatureBack {
        CAppCore& core;
        bool bPending;
        void Restore()
        {
            if (!bPending)
                return;
            bPending = false;
            try {
                core.AddLoginSignature(CAppCore::SUPERVISOR_INITIALS);
            } catch (...) {
                ReportCaughtException("Unable to change data directory", std::current_exception());
            }
        }
        ~SignatureBack() { Restore(); }
    } back{core, bSigned};
    // Removed only after the guard exists, so that an exception from this call or from anything
    // later still brings the signature back.
    if (bSigned)
        core.RemoveLoginSignature(CAppCore::SUPERVISOR_INITIALS);

    // Declared outside the try block, because the handler returns it. If the copy worked but
    // storing the new root failed, the error is reported and the result is still true, so the
    // caller knows that the data root has changed.
    bool bMoved = false;
    try {
        bMoved = core.MoveDataRoot(folder.c_str());
        // Called here rather than left to the destructor, so the signature is back before the new
        // root is stored and before a message box waits for the user.
        back.Restore();
        if (bMoved) {
            m_sDataRoot = core.GetDataRoot();
            core.StoreDataRoot(m_sDataRoot);
        }
    } catch (...) {
        back.Restore();
        ReportCaughtException("Unable to change data directory", std::current_exception());
        return bMoved;
    }
    if (!bMoved) {
        InformationMsg("Failed to change data directory");
        return false;
    }
    InformationMsg("%s", MovedText(sOldRoot, m_sDataRoot).c_str());
    return true;
}

// ---- the sheet -----------------------------------------------------------------------------------

CSystemSetup::CSystemSetup(CAppCore& core, SSetupServices services, int32_t nStartPage)
    : m_core(core), m_services(std::move(services)), m_bSupervisor(core.UserIsSupervisor())
{
    if (m_bSupervisor) {
        m_shown = ValuesOf(*core.GetSystem());
        SetPageValues(m_shown, true, true);
        m_dirs.m_sProgramDir = core.GetProgramDir();
        m_dirs.m_sDataRoot = core.GetDataRoot();
        m_pages = {Users, ImpExp, Dirs};
    } else if (const CUserDefs* d = core.GetCurUserDefs()) {
        m_general.m_bConfirmDeletion = d->GetGnConfirmDeletion();
        m_general.m_bSaveContext = d->GetGnSaveContext();
        m_general.m_bKillSubwinsOnClose = d->GetGnKillSubwinsOnClose();
        m_general.m_bCopyDataNotes = d->GetGnCopyDataNotesToResultNotes();
        m_general.m_nMRUSize = d->GetGnMRUSize();
        // A stored count outside the range is pulled in here. Apply checks each page of the role,
        // changed or not, so such a value would otherwise block saving the other pages too.
        m_general.m_nEngineThreads = std::clamp(d->GetEnThreads(), 0, CAppCore::kMaxEngineThreads);

        m_editor.m_bGridVisible = d->GetEdGridVisible();
        m_editor.m_bAutoAdjustColumns = d->GetEdAutoAdjustColumns();
        m_editor.m_bIncludeNameWidths = d->GetEdIncludeNameWidths();
        m_editor.m_nDecimals = d->GetEdDecimals();
        m_editor.m_nMixCompUnit = d->GetEdMixCompUnit() == MCU_FRACTIONS ? 1 : 0;
        const int32_t f = d->GetEdFormat();
        m_editor.m_nFormat = f == CFT_BEST_FIT ? 0 : std::clamp(f, 0, 2);

        m_viewer.m_bBlackText = d->GetVwBlackText();
        m_viewer.m_bBlackGraphics = d->GetVwBlackGraphics();
        m_viewer.m_bDisableBrowser = d->GetVwDisableBrowserForLargeModels();
        m_viewer.m_bUseNumbers = d->GetVwUseNumbersForBlankMarkers();
        m_viewer.m_bRememberPlotSetting = d->GetVwRememberPlotSetting();
        // The overview box shows the opposite of Remember plot settings, whatever is stored.
        m_viewer.m_bOverviewAsDefault = !m_viewer.m_bRememberPlotSetting;
        m_viewer.m_nClipboardFormat = d->GetVwClipboardFormat() != CLIP_PICTURE ? 0 : 1;
        m_viewer.m_colors = CurrentViewerColorTable(); // loaded from the defaults at login

        m_fillMiss.m_bAutoFill = d->GetAutoFillMissing();
        m_fillMiss.m_bNotify = d->GetNotifyInfo();
        m_fillMiss.m_bScale = d->GetScaleData();
        const int32_t m = d->GetFillMissMethod();
        // Stored method 0 is row 1 and stored method 1 is row 0. An unknown number gives -1, no
        // row, and SaveUserPages then leaves the stored method as it is.
        m_fillMiss.m_nMethodRow = m == 0 ? 1 : m == 1 ? 0 : -1;

        m_guidance.m_bAutoExecute = d->GetGdAutoExecuteSimpleSteps();
        m_pages = {General, Editor, Viewer, FillMiss};
        // The same condition guards the writing of this page in SaveUserPages, so the two must
        // stay alike.
        if (core.GetCreatorProgram() == 35)
            m_pages.push_back(Guidance);
    }
    // Must come before the users are loaded, because each row copies its login state from the
    // record at that moment.
    core.CountLoginSignatures();
    if (m_bSupervisor)
        m_users.LoadUsers(*core.GetSystem());
    // nStartPage is a position in m_pages and not a Page value. Position 1 is Import/Export for
    // the supervisor and Editor for another user; a position outside the list falls back to 0.
    m_nStartPage = nStartPage >= 0 && nStartPage < static_cast<int32_t>(m_pages.size()) ? nStartPage : 0;
}

CSystemSetup::~CSystemSetup() = default;

// Reads the settings that CommitSystem compares. kMarks pairs each record key with the member
// holding its text, so the loops over marks follow that table, while PageValues and SetPageValues
// name the members one by one. A new mark has to be added in all three places.
CSystemSetup::SSystemValues CSystemSetup::ValuesOf(const CSystem& s)
{
    SSystemValues v;
    v.bPasswordRequired = s.GetPasswordRequired();
    v.bCrossUserDeletions = s.GetAllowCrossUserDeletion();
    v.bPasswordExpires = s.GetPasswordExpires();
    for (const auto& [key, member] : kMarks)
        v.*member = s.GetMissingValueRep(key);
    return v;
}

CSystemSetup::SSystemValues CSystemSetup::PageValues() const
{
    SSystemValues v;
    v.bPasswordRequired = m_users.m_bPasswordRequired;
    v.bCrossUserDeletions = m_users.m_bCrossUserDeletions;
    v.bPasswordExpires = m_users.m_bPasswordExpires;
    v.sVAsciiImport = m_impExp.m_sVAsciiImport;
    v.sAsciiImport = m_impExp.m_sAsciiImport;
    v.sAsciiExport = m_impExp.m_sAsciiExport;
    v.sJcampDxImport = m_impExp.m_sJcampDxImport;
    return v;
}

// The two groups are set separately so that a save of one page does not overwrite edits still
// waiting on the other.
void CSystemSetup::SetPageValues(const SSystemValues& v, bool bUsers, bool bMarks)
{
    if (bUsers) {
        m_users.m_bPasswordRequired = v.bPasswordRequired;
        m_users.m_bCrossUserDeletions = v.bCrossUserDeletions;
        m_users.m_bPasswordExpires = v.bPasswordExpires;
    }
    if (bMarks) {
        m_impExp.m_sVAsciiImport = v.sVAsciiImport;
        m_impExp.m_sAsciiImport = v.sAsciiImport;
        m_impExp.m_sAsciiExport = v.sAsciiExport;
        m_impExp.m_sJcampDxImport = v.sJcampDxImport;
    }
}

const char* CSystemSetup::Caption(Page p)
{
    switch (p) {
    case General:
        return "General";
    case Editor:
        return "Editor";
    case Viewer:
        return "Viewer";
    case Users:
        return "Users";
    case ImpExp:
        return "Import/Export";
    case Dirs:
        return "Directories";
    case Guidance:
        return "Guidance";
    case FillMiss:
        return "Missing Data";
    }
    return "";
}

CBasePPage& CSystemSetup::GetPage(Page p)
{
    switch (p) {
    case General:
        return m_general;
    case Editor:
        return m_editor;
    case Viewer:
        return m_viewer;
    case Users:
        return m_users;
    case ImpExp:
        return m_impExp;
    case Dirs:
        return m_dirs;
    case Guidance:
        return m_guidance;
    case FillMiss:
        return m_fillMiss;
    }
    return m_general;
}

// Looks only at the pages of the current role. The const_cast is there because GetPage returns a
// changeable reference; nothing is changed through it.
bool CSystemSetup::IsAnyModified() const
{
    for (Page p : m_pages)
        if (const_cast<CSystemSetup*>(this)->GetPage(p).IsModified())
            return true;
    return false;
}

// Pages without a check of their own always pass. A page that gets a Check method must be added
// here, and to WhatOfPage for its wording at the end of a session.
std::optional<SFieldError> CSystemSetup::CheckPage(Page p) const
{
    switch (p) {
    case General:
        return m_general.Check();
    case Editor:
        return m_editor.Check();
    case ImpExp:
        return m_impExp.Check();
    default:
        return std::nullopt;
    }
}

bool CSystemSetup::Apply(Page active)
{
    // The active page first, then every other page of the role: a page is never written with a
    // field its check refuses.
    std::vector<Page> order = {active};
    for (Page p : m_pages)
        if (p != active)
            order.push_back(p);
    // All checks run before the first write, so one refused field stops the whole save. The
    // failing page is remembered in m_failedPage, since it need not be the active one.
    for (Page p : order)
        if (auto e = CheckPage(p)) {
            m_failedPage = p;
            InformationMsg("%s", e->sMessage.c_str());
            return false;
        }
    return SaveSettings(true);
}

// For the supervisor, Apply has already written the system record. For another user it has only
// changed the defaults in memory, so the file is written here.
bool CSystemSetup::OK(Page active)
{
    if (!Apply(active))
        return false;
    return m_bSupervisor || WriteUserFile();
}

bool CSystemSetup::WriteUserFile()
{
    try {
        CUserDefs* d = m_core.GetCurUserDefs();
        // With auto-fill off, the flag in the user's context is set to false too, so that it
        // agrees with the page. bOld starts as true and a missing entry counts as needing the
        // write; an entry that is already false is left alone and does not make the file dirty.
        if (d && !m_fillMiss.m_bAutoFill) {
            CDirectory& cd = d->GetContextDir();
            bool bOld = true;
            const bool bHad = cd.DirectoryExists(CTXT_E_FILLMISSINFO) &&
                              cd.GetDirItemBool(CTXT_E_FILLMISSINFO, CTXT_F_LOADDATA, bOld);
            if (!bHad || bOld) {
                if (!cd.DirectoryExists(CTXT_E_FILLMISSINFO))
                    VCHECK(cd.CreateDirectory(CTXT_E_FILLMISSINFO), "CSystemSetupDlg::OnOK-1");
                VCHECK(cd.SetDirItemBool(CTXT_E_FILLMISSINFO, CTXT_F_LOADDATA, false),
                       "CSystemSetupDlg::OnOK-2");
                m_bUserDefsDirty = true;
            }
        }
        if (m_bUserDefsDirty) {
            m_core.SaveCurUserDefsFile();
            // Cleared only after the save returned. If saving throws, the defaults stay marked and
            // the next OK tries again.
            m_bUserDefsDirty = false;
        }
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
        return false;
    }
    return true;
}

// After a successful move there is nothing left to cancel. m_bCancelToClose records that, and
// EndSession reads it to decide whether the pages are written or only reported.
bool CSystemSetup::ChangeDataRoot()
{
    if (!m_bSupervisor || !m_dirs.Change(m_core, m_services))
        return false;
    m_bCancelToClose = true;
    return true;
}

// The three user actions work alike: change the page, then commit at once. The modified state is
// read first because the page sets it during the action, and CommitUserAction needs the earlier
// state.
bool CSystemSetup::AddUser(const SUserInfo& info)
{
    const bool bWas = m_users.IsModified();
    return m_bSupervisor && m_users.AddUser(info) && CommitUserAction(bWas);
}

bool CSystemSetup::ModifyUser(int32_t nRow, const SUserInfo& info)
{
    const bool bWas = m_users.IsModified();
    return m_bSupervisor && m_users.ModifyUser(nRow, info) && CommitUserAction(bWas);
}

bool CSystemSetup::DeleteUser(int32_t nRow)
{
    const bool bWas = m_users.IsModified();
    return m_bSupervisor && m_users.DeleteUser(nRow) && CommitUserAction(bWas);
}

// Commits only the users and the expiry flag, then puts the modified state back. The action itself
// is settled, by a write or by a reload after a refusal, so the page should count as modified only
// if it had other unsaved changes before. A true state is kept so that those are still written
// later.
bool CSystemSetup::CommitUserAction(bool bWasModified)
{
    const bool bOk = CommitSystem(true, true, false);
    m_users.m_bModified = bWasModified;
    if (bOk)
        m_bCancelToClose = true;
    return bOk;
}

// Ends the sheet without asking the user and returns what could not be kept; an empty list means
// nothing was lost. If no action has taken effect yet, the sheet counts as cancelled: nothing is
// written, and unsaved changes are reported.
std::vector<SKeptWork> CSystemSetup::EndSession()
{
    SKeptWork w;
    w.eKept = SKeptWork::EKept::NotKept;
    w.sDocument = "System Setup";
    if (!m_bCancelToClose) {
        if (!IsAnyModified())
            return {};
        w.sReason = "it was open, and the changes on its pages were not written (OK, Apply or Close writes "
                    "them)";
        return {w};
    }
    // Every page whose check passes is written as Close writes it; a page whose check fails is
    // left as the file holds it and named with the reason.
    std::vector<Page> refused;
    std::vector<SKeptWork> told;
    bool bOthers = false;
    for (Page p : m_pages) {
        if (!GetPage(p).IsModified())
            continue;
        if (const std::optional<SFieldError> e = CheckPage(p)) {
            refused.push_back(p);
            SKeptWork page = w;
            page.sReason =
                std::string(Caption(p)) + ": " + WhatOfPage(p) + " were not written: " + e->sMessage;
            told.push_back(std::move(page));
        } else {
            bOthers = true;
        }
    }
    plat::UnseenHooks unseen;
    bool bWritten = false;
    {
        // The hooks are replaced only inside this block, so that messages raised while saving are
        // collected in unseen.texts instead of waiting for an answer. FailureReason reads them
        // afterwards to explain a failed save.
        const plat::ScopedHooks quiet(unseen);
        try {
            bWritten = SaveSettings(true, refused) && (m_bSupervisor || WriteUserFile());
        } catch (...) {
            ReportCaughtException("Unable to proceed", std::current_exception());
        }
    }
    // The remark is added only if another modified page passed its check and the write succeeded;
    // otherwise it would claim a save that did not happen.
    if (bWritten && bOthers)
        for (SKeptWork& page : told)
            page.sReason += " (what the other pages showed was written)";
    // This entry comes in addition to those of the refused pages, so the result can hold both
    // kinds of loss.
    if (!bWritten) {
        const std::string why = FailureReason(unseen.texts);
        w.sReason =
            "it was open, and what its pages showed could not be written" + (why.empty() ? "" : ": " + why);
        told.push_back(std::move(w));
    }
    return told;
}

const char* CSystemSetup::WhatOfPage(Page p)
{
    switch (p) {
    case General:
        return "the general settings";
    case Editor:
        return "the editor settings";
    case ImpExp:
        return "the missing-value marks";
    default:
        return "its settings";
    }
}

void CSystemSetup::EmptyRecentFiles()
{
    if (m_services.emptyRecentFiles)
        m_services.emptyRecentFiles();
    else if (CMainRecentFileList* mru = m_core.GetRecentFileList())
        mru->EmptyList();
}

// Resets the viewer defaults in memory at once and does not wait for Apply. The page is then
// marked modified, so that the next save sends the viewer message with its reset bit and leaves
// the defaults due for writing to the file.
void CSystemSetup::ResetPlotOptions()
{
    if (m_bSupervisor)
        return;
    if (CUserDefs* d = m_core.GetCurUserDefs())
        d->GetViewerDefs().ResetToDefaults(d->GetContextDir());
    if (m_services.resetPlotOptions)
        m_services.resetPlotOptions();
    m_viewer.m_bReset = true;
    m_viewer.SetModified();
}

// Writes the modified pages except those in skip. The supervisor's two pages go into one commit,
// so they succeed or fail together and keep their modified state on failure. For another user the
// pages are taken in turn: if one throws, those already done stay done and the rest stay modified.
bool CSystemSetup::SaveSettings(bool bNotify, const std::vector<Page>& skip)
{
    if (m_bSupervisor) {
        const bool bUsers = Due(Users, skip), bMarks = Due(ImpExp, skip);
        if (!bUsers && !bMarks)
            return true;
        if (!CommitSystem(false, bUsers, bMarks))
            return false;
        m_nWrites += (bUsers ? 1 : 0) + (bMarks ? 1 : 0);
        if (bUsers)
            m_users.ClearModified();
        if (bMarks)
            m_impExp.ClearModified();
        return true;
    }
    const int32_t nBefore = m_nWrites;
    try {
        SaveUserPages(bNotify, skip);
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
        return false;
    }
    // Compared with the count from before, so that the notice appears only if this call really
    // took over a page. A save with nothing modified stays silent.
    if (m_nWrites != nBefore && m_core.IsUserFileHeld()) {
        // The session uses them; the user's file is not written over this session.
        InformationMsg(
            "These settings hold for the rest of this session, and they are not saved: the user "
            "defaults file\n%s\nis not written this session (the box at the login said why and how "
            "to put it right). Once the file is put right, set them again after the next login.",
            CurUserDefsPath().c_str());
    }
    return true;
}

// A page is written only if it was changed and the caller did not exclude it. EndSession excludes
// the pages whose check failed.
bool CSystemSetup::Due(Page p, const std::vector<Page>& skip)
{
    return GetPage(p).IsModified() && std::find(skip.begin(), skip.end(), p) == skip.end();
}

// Gives an empty text when nobody is logged in, so that no path is built from a missing user.
std::string CSystemSetup::CurUserDefsPath() const
{
    const CUser* u = m_core.IsNoUserLogin() ? nullptr : m_core.GetCurUser();
    return u ? m_core.GetSystemDir() + u->GetUserDefsName() : std::string();
}

void CSystemSetup::SaveUserPages(bool bNotify, const std::vector<Page>& skip)
{
    CUserDefs* d = m_core.GetCurUserDefs();
    if (!d)
        return;
    // Shared last step for each page: it counts the write, which SaveSettings compares, and marks
    // the defaults dirty, which WriteUserFile needs in order to save them.
    auto written = [&](CBasePPage& p) {
        p.ClearModified();
        ++m_nWrites;
        m_bUserDefsDirty = true;
    };
    if (Due(General, skip)) {
        d->SetGnConfirmDeletion(m_general.m_bConfirmDeletion);
        d->SetGnSaveContext(m_general.m_bSaveContext);
        d->SetGnKillSubwinsOnClose(m_general.m_bKillSubwinsOnClose);
        d->SetGnCopyDataNotesToResultNotes(m_general.m_bCopyDataNotes);
        d->SetGnMRUSize(m_general.m_nMRUSize);
        m_core.SetEngineThreadCount(m_general.m_nEngineThreads);
        // The open list is resized as well, so the new length holds in this session and not only
        // after the next login.
        if (CMainRecentFileList* mru = m_core.GetRecentFileList())
            mru->SetSize(m_general.m_nMRUSize);
        written(m_general);
    }
    bool bEditor = false, bFormat = false;
    if (Due(Editor, skip)) {
        // Only a new number format is applied to the open tables' variables: grid lines or column
        // widths leave the formats the tables' own variables have.
        bFormat =
            d->GetEdFormat() != m_editor.StoredFormat() || d->GetEdDecimals() != m_editor.StoredDecimals();
        d->SetEdGridVisible(m_editor.m_bGridVisible);
        d->SetEdAutoAdjustColumns(m_editor.m_bAutoAdjustColumns);
        d->SetEdIncludeNameWidths(m_editor.m_bIncludeNameWidths);
        d->SetEdDecimals(m_editor.StoredDecimals());
        d->SetEdFormat(m_editor.StoredFormat());
        d->SetEdMixCompUnit(m_editor.m_nMixCompUnit == 1 ? MCU_FRACTIONS : MCU_PERCENTAGES);
        written(m_editor);
        bEditor = true;
    }
    if (bEditor && bNotify && m_services.notify)
        m_services.notify(MSG_EDITORDEFAULTSCHANGED, bFormat ? EDITOR_FORMAT_CHANGED : 0);
    if (Due(FillMiss, skip)) {
        d->SetAutoFillMissing(m_fillMiss.m_bAutoFill);
        d->SetNotifyInfo(m_fillMiss.m_bNotify);
        // Turns the row back into the stored number, row 0 to 1 and row 1 to 0. With no row chosen
        // (-1) the stored method is kept.
        if (m_fillMiss.m_nMethodRow == 0 || m_fillMiss.m_nMethodRow == 1)
            d->SetFillMissMethod(m_fillMiss.m_nMethodRow == 0 ? 1 : 0);
        d->SetScaleData(m_fillMiss.m_bScale);
        written(m_fillMiss);
    }
    if (Due(Viewer, skip)) {
        // Both flags are copied first, because the page's state is cleared before the message is
        // sent. The message adds 2 for new colours and 1 for a reset, so 3 means both.
        const bool bColors = m_viewer.m_bColorsChanged;
        const bool bReset = m_viewer.m_bReset;
        if (bColors) {
            // The defaults keep plot colours; the palette is rebuilt from them.
            const auto plot = PlotColorsOf(m_viewer.m_colors);
            d->SetVwColors(plot.data(), NUM_USER_COLORS);
            m_core.SetupViewerPalette(true);
        }
        d->SetVwClipboardFormat(m_viewer.m_nClipboardFormat == 0 ? CLIP_BITMAP : CLIP_PICTURE);
        d->SetVwBlackText(m_viewer.m_bBlackText);
        d->SetVwBlackGraphics(m_viewer.m_bBlackGraphics);
        d->SetVwOverviewAsDefault(m_viewer.m_bOverviewAsDefault);
        d->SetVwDisableBrowserForLargeModels(m_viewer.m_bDisableBrowser);
        d->SetVwUseNumbersForBlankMarkers(m_viewer.m_bUseNumbers);
        d->SetVwRememberPlotSetting(m_viewer.m_bRememberPlotSetting);
        m_viewer.m_bColorsChanged = false;
        written(m_viewer);
        if (bNotify && m_services.notify)
            m_services.notify(MSG_VIEWERDEFAULTSCHANGED, (bColors ? 2 : 0) | (bReset ? 1 : 0));
    }
    if (m_core.GetCreatorProgram() == 35 && Due(Guidance, skip)) {
        d->SetGdAutoExecuteSimpleSteps(m_guidance.m_bAutoExecute);
        written(m_guidance);
    }
}

// Merges the supervisor's changes into the record as it is now, not as the sheet read it. With
// bUsersOnly, the call comes from a single user action: the marks, the other two flags and the
// supervisor's password are left for a later save of the pages. A refusal is thrown inside the
// update, which abandons it, and the result is false.
bool CSystemSetup::CommitSystem(bool bUsersOnly, bool bUsersPage, bool bMarksPage)
{
    const std::string sysDir = m_core.GetSystemDir();
    const bool bUsers = bUsersOnly || bUsersPage, bMarks = !bUsersOnly && bMarksPage;
    // Only what the pages changed from what the sheet read: another program's values stay.
    const SSystemValues page = PageValues(), shown = m_shown;
    // New users' defaults live until the group has put their files in place.
    std::vector<std::unique_ptr<CUserDefs>> newDefaults;
    CUser creator(CAppCore::SUPERVISOR_NAME, CAppCore::SUPERVISOR_INITIALS, "", 0);
    // The users and the expiry flag as the file held them when it was read, for the page of a
    // refused action.
    CUserList readUsers;
    // Stays empty if the update failed before the record was read. The error path below uses that
    // to choose where the user list comes from.
    std::optional<bool> readExpires;
    bool bOk = false;
    try {
        m_core.UpdateSystem([&](CSystem& s, plat::CSafeSaveGroup& group) {
            for (const auto& u : s.GetUserList())
                readUsers.push_back(std::make_unique<CUser>(*u));
            readExpires = s.GetPasswordExpires();
            // With "NA" shown at the start and still on the page, a "?" stored by another program
            // meanwhile is kept. Only if the page now says something else, such as "*", is that
            // written over it.
            if (bMarks)
                for (const auto& [key, member] : kMarks)
                    if (page.*member != shown.*member)
                        s.SetMissingValueRep(key, (page.*member).c_str());
            if (!bUsers)
                return;
            if (!bUsersOnly) {
                if (page.bPasswordRequired != shown.bPasswordRequired)
                    s.SetPasswordRequired(page.bPasswordRequired);
                if (page.bCrossUserDeletions != shown.bCrossUserDeletions)
                    s.SetAllowCrossUserDeletion(page.bCrossUserDeletions);
                if (const CUser* sup = m_users.GetSupervisorPassword())
                    s.SetSupervisorPasswordFrom(*sup);
            }
            // Outside the block above because the user dialogs can change this flag too, so it has
            // to go along with a single user action.
            if (page.bPasswordExpires != shown.bPasswordExpires)
                s.SetPasswordExpires(page.bPasswordExpires);
            CUserList& list = s.GetUserList();
            auto find = [&](const std::string& name) {
                return std::find_if(list.begin(), list.end(),
                                    [&](const auto& u) { return plat::EqualsNoCase(u->GetName(), name); });
            };
            // Asks for the signature at this moment, since the user may have logged in after the
            // page last refreshed its rows.
            auto refuseLoggedIn = [&](const CUser& u) {
                if (!u.GetInitials().empty() && m_core.LoginSignatureExists(u.GetInitials()))
                    throw CSetupRefusal("User " + u.GetName() + " has logged in");
            };
            // Initials AB give the file USERDEFS.AB in the system folder. Invalid initials give an
            // empty path, which the removal and renaming steps below test before touching a file.
            auto defsPath = [&](const std::string& initials) {
                return CUser::IsValidInitials(initials) ? sysDir + "USERDEFS." + initials : std::string();
            };
            for (size_t d = 0; d < m_users.GetDeleted().size(); ++d) {
                const std::string& name = m_users.GetDeleted()[d];
                auto it = find(name);
                if (it == list.end()) {
                    // Renamed meanwhile (the record keeps its initials): that user stays, as Modify
                    // keeps a renamed user; a user deleted meanwhile is gone as asked.
                    const std::string& initials = m_users.GetDeletedInitials()[d];
                    const auto renamed = std::find_if(list.begin(), list.end(), [&](const auto& u) {
                        return !initials.empty() && plat::EqualsNoCase(u->GetInitials(), initials);
                    });
                    if (renamed != list.end())
                        throw CSetupRefusal("User " + name +
                                            " is no longer in the system file under that name: another "
                                            "program renamed it " +
                                            (*renamed)->GetName() + " meanwhile. Nothing was deleted.");
                    throw CSetupRefusal("User " + name +
                                        " is no longer in the system file: another program deleted or "
                                        "renamed it meanwhile. Nothing was deleted.");
                }
                refuseLoggedIn(**it);
                // The file is removed only after the commit, so a refusal further down leaves the
                // user and the defaults intact. The path is captured by value because the callback
                // runs when this block is long gone, and an error while removing is ignored, as
                // the user is already out of the record.
                if (const std::string path = defsPath((*it)->GetInitials()); !path.empty())
                    group.AfterCommit([path] {
                        std::error_code ec;
                        std::filesystem::remove(path, ec);
                    });
                list.erase(it);
            }
            // Unchanged rows are skipped, so whatever another program did to those users stays as
            // it is in the file.
            for (const SSetupUser& row : m_users.GetUsers()) {
                if (!row.bChanged)
                    continue;
                if (row.sOriginalName.empty()) {
                    if (find(row.pUser->GetName()) != list.end())
                        throw CSetupRefusal("User " + row.pUser->GetName() +
                                            " already exists. Please retype");
                    list.push_back(std::make_unique<CUser>(*row.pUser));
                    // Each defaults object is allocated on its own, so the reference stays valid
                    // while the vector grows with further new users.
                    auto& defs = *newDefaults.emplace_back(std::make_unique<CUserDefs>());
                    defs.Initialize();
                    defs.SetCreator(m_core.GetCreatorProgram(), m_core.GetCreatorVersion(),
                                    m_core.GetCreatorFlag());
                    defs.SaveIntoGroup(group, defsPath(row.pUser->GetInitials()), nullptr, &creator, false);
                    continue;
                }
                auto it = find(row.sOriginalName);
                if (it == list.end())
                    throw CSetupRefusal("User " + row.sOriginalName +
                                        " is no longer in the system file: another program deleted or "
                                        "renamed it meanwhile. Nothing was changed.");
                refuseLoggedIn(**it);
                CUser& held = **it;
                const CUser& edit = *row.pUser;
                // Copied before the user is overwritten below, because the name of the old
                // defaults file is built from it.
                const std::string oldInitials = held.GetInitials();
                // What the dialog changed, into the user as the file holds it now: a password left
                // empty keeps the file's hash and expiry date, whoever set them meanwhile.
                CUser merged = row.edits.bPassword ? edit : held;
                // Each field comes from the page only if the dialog changed it. If the page
                // changed the initials from AB to CD while another program renamed the user, the
                // result has the new name from the file and the initials CD. With a new password,
                // merged starts from the page's copy, and these lines bring back the file's values
                // for the fields left alone.
                merged.SetName((row.edits.bName ? edit : held).GetName());
                merged.SetInitials((row.edits.bInitials ? edit : held).GetInitials());
                merged.SetUserFlag((row.edits.bFlag ? edit : held).GetUserFlag());
                held = merged;
                if (oldInitials == held.GetInitials())
                    continue;
                // The defaults file follows the initials: written under the new name, the old one
                // removed once every file is in place.
                const std::string from = defsPath(oldInitials), to = defsPath(held.GetInitials());
                std::error_code ec;
                // A user without a defaults file, or with initials that give no path, has nothing
                // to carry over. The change of initials still stands.
                if (from.empty() || to.empty() || !std::filesystem::is_regular_file(from, ec))
                    continue;
                std::ifstream in(from, std::ios::binary);
                const std::string bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
                // A file that could not be opened has neither state set, so this throws and the
                // whole update is given up. Going on would put an empty defaults file under the
                // new initials and remove the old one.
                if (!in.good() && !in.eof())
                    ThrowExtFileException(CFileException::genericException, from);
                plat::CSafeSave& save = group.Add(to, false, plat::ELinkTarget::writeThrough);
                save.File().Write(bytes.data(), bytes.size());
                group.AfterCommit([from] {
                    std::error_code e;
                    std::filesystem::remove(from, e);
                });
            }
            // Names and initials stay unique after the merge with what others did meanwhile.
            for (auto a = list.begin(); a != list.end(); ++a)
                for (auto b = std::next(a); b != list.end(); ++b) {
                    if (plat::EqualsNoCase((*a)->GetName(), (*b)->GetName()))
                        throw CSetupRefusal("User " + (*a)->GetName() + " already exists. Please retype");
                    // For a new user this is the test of the initials against the record as it is
                    // now, since the step above compared only the name. A clash throws like the
                    // other refusals, before anything is written.
                    if (plat::EqualsNoCase((*a)->GetInitials(), (*b)->GetInitials()))
                        throw CSetupRefusal("Initials '" + (*a)->GetInitials() + "' are already in use by " +
                                            (*a)->GetName() + ". Please retype");
                }
        });
        // Reached only when the update has returned without an exception, so each refusal or
        // failure leaves bOk false.
        bOk = true;
    } catch (const CSetupRefusal& e) {
        InformationMsg("%s", e.what());
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
    if (!bOk) {
        // Nothing was written: a refused action's page shows the users the file holds.
        if (bUsersOnly) {
            // The list read during the update is the most recent one, so it is preferred; if the
            // update did not get that far, the core's own record serves. After a refused save of
            // whole pages nothing is reloaded, and the edits stay for another try.
            if (readExpires)
                m_users.LoadUsers(readUsers);
            else
                m_users.LoadUsers(m_core.GetSystem()->GetUserList());
            // Page and m_shown get the same value, so the flag from the refused action no longer
            // counts as a change and is not written by a later save.
            m_users.m_bPasswordExpires = m_shown.bPasswordExpires =
                readExpires.value_or(m_shown.bPasswordExpires);
            m_users.RefreshLoggedIn(m_core);
        }
        return false;
    }
    // The pages take what the file holds now where they had not changed it; the flags the users
    // page still has to write wait as they are.
    const SSystemValues fresh = ValuesOf(*m_core.GetSystem());
    if (bUsersOnly) {
        // The other two flags are left out of m_shown on purpose of the comparison: if the page
        // has changed them, they must still differ from it when the page is saved.
        m_users.m_bPasswordExpires = m_shown.bPasswordExpires = fresh.bPasswordExpires;
        m_users.LoadUsers(*m_core.GetSystem());
    } else {
        SetPageValues(fresh, bUsers, bMarks);
        if (bUsers) {
            m_shown.bPasswordRequired = fresh.bPasswordRequired;
            m_shown.bCrossUserDeletions = fresh.bCrossUserDeletions;
            m_shown.bPasswordExpires = fresh.bPasswordExpires;
            m_users.ClearPending(*m_core.GetSystem());
        }
        if (bMarks)
            for (const auto& [key, member] : kMarks)
                m_shown.*member = fresh.*member;
    }
    m_users.RefreshLoggedIn(m_core);
    return true;
}
