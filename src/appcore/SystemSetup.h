#pragma once
// The "System Setup" sheet without its windows: the pages of the two roles, their copies of the
// settings, their modified flags, the checks of their fields, and what Apply and OK write.
//
// An ordinary user edits his own defaults (General, Editor, Viewer, Missing Data; Guidance for the
// program variant 35) in his CUserDefs; OK saves them to his defaults file. The supervisor edits
// the system record: the users, the login flags, the missing-value marks of the text formats, and
// moves the data root. The shared record is changed only under the system lock: the file is read
// again, what the sheet changed (never a value it merely shows) is merged into it, and the system
// file and the users' defaults files (new, renamed, deleted) are replaced together. A user made,
// changed or deleted on the Users page and a data root moved on the Directories page are done at
// once; the sheet then turns OK into Close and greys Cancel, and Close writes the rest as OK does
// (the flags, the supervisor's password and the marks wait for Apply, OK or Close).

#include "appcore/ColorSchemes.h"
#include "store/KeptWork.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CAppCore;
class CSystem;
class CUser;
class CUserDefs;
using CUserList = std::list<std::unique_ptr<CUser>>;

/// Sent to every window after a save (the values of WM_EDITORDEFAULTSCHANGED and
/// WM_VIEWERDEFAULTSCHANGED): the editor defaults (wParam EDITOR_FORMAT_CHANGED when the default
/// number format or decimals changed, which open tables then take, else 0), the viewer defaults
/// (wParam bit 0: plot options reset, bit 1: colours changed).
inline constexpr int32_t MSG_EDITORDEFAULTSCHANGED = 0x8B2;
inline constexpr int32_t MSG_VIEWERDEFAULTSCHANGED = 0x8B3;
inline constexpr int32_t EDITOR_FORMAT_CHANGED = 1;

inline constexpr const char* CTXT_E_FILLMISSINFO = "FillMissInfo";
inline constexpr const char* CTXT_F_LOADDATA = "LoadData";

/// The text of a field check that failed, and the field it is about.
struct SFieldError {
    std::string sMessage;
    int32_t nField = 0;
};

/// What the sheet needs of the program around it; every member may be left empty.
struct SSetupServices {
    /// Sends a message to every window (WM_EDITORDEFAULTSCHANGED, WM_VIEWERDEFAULTSCHANGED).
    std::function<void(int32_t nMsg, int32_t wParam)> notify;
    /// Empties the recent-file list (the General page's Empty).
    std::function<void()> emptyRecentFiles;
    /// Resets the plot options of every plot type in the user's context (Reset Options).
    std::function<void()> resetPlotOptions;
    /// Chooses the folder of a new data root; false when cancelled.
    std::function<bool(std::string& sFolder)> chooseFolder;
};

class CBasePPage {
public:
    virtual ~CBasePPage() = default;
    bool IsModified() const { return m_bModified; }
    /// Every change handler marks the page.
    void SetModified() { m_bModified = true; }
    bool m_bReset = false;

protected:
    friend class CSystemSetup;
    void ClearModified()
    {
        m_bModified = false;
        m_bReset = false;
    }
    bool m_bModified = false;
};

/// General: the recent-file list size (1 to 10) and the engine's thread count (0: the cores
/// present, up to CAppCore::kMaxEngineThreads).
class CGeneralPPage : public CBasePPage {
public:
    enum Field { F_MRUSIZE = 52057, F_THREADS = 52078 };
    bool m_bConfirmDeletion = true;
    bool m_bSaveContext = true;
    bool m_bKillSubwinsOnClose = true;
    int32_t m_nMRUSize = 4;
    bool m_bCopyDataNotes = true;
    int32_t m_nEngineThreads = 0;
    bool m_bEmptyEnabled = true;

    std::optional<SFieldError> Check() const;
};

/// Editor: format radio 0 Auto fit, 1 fixed, 2 exponential; decimals 0 to 7 (4 to 7 with Auto fit).
class CEditorPPage : public CBasePPage {
public:
    enum Field { F_DECIMALS = 52039 };
    bool m_bGridVisible = true;
    int32_t m_nDecimals = 4;
    bool m_bAutoAdjustColumns = true;
    int32_t m_nFormat = 0;
    bool m_bIncludeNameWidths = true;
    int32_t m_nMixCompUnit = 0;

    /// The spin's range: 4..7 with Auto fit, else 0..7.
    int32_t MinDecimals() const { return m_nFormat == 0 ? 4 : 0; }
    static constexpr int32_t MaxDecimals() { return 7; }
    /// The captions of the fixed and exponential radios: 12345.679 with the decimals.
    std::string FixedSample() const;
    std::string ExponentialSample() const;
    /// Auto fit chosen: decimals below 4 become 4.
    void OnAutoFit();
    void OnFixedOrExponential(int32_t nFormat);
    /// The decimals edit lost the focus: clamped into the spin's range.
    void OnDecimalsKillFocus();
    /// Include name widths is offered only while auto adjust columns is on.
    bool IsIncludeNameWidthsEnabled() const { return m_bAutoAdjustColumns; }
    std::optional<SFieldError> Check() const;
    /// The stored format and decimals: Auto fit stores 3 and at least 4 decimals.
    int32_t StoredFormat() const { return m_nFormat == 0 ? 3 : m_nFormat; }
    int32_t StoredDecimals() const
    {
        return m_nFormat == 0 && m_nDecimals < 5 ? std::max(m_nDecimals, 4) : m_nDecimals;
    }
};

/// Viewer: clipboard radio 0 Bitmap, 1 Picture; the colour table of 88 values.
class CViewerPPage : public CBasePPage {
public:
    int32_t m_nClipboardFormat = 0;
    bool m_bBlackGraphics = false;
    bool m_bBlackText = false;
    bool m_bOverviewAsDefault = true;
    bool m_bDisableBrowser = true;
    bool m_bUseNumbers = true;
    bool m_bRememberPlotSetting = true;
    bool m_bColorsChanged = false;
    UserColorTable m_colors{};

    /// The overview check box is offered only while plot settings are not remembered, and shows
    /// the opposite of that flag.
    bool IsOverviewEnabled() const { return !m_bRememberPlotSetting; }
    void OnRememberPlotSetting(bool bRemember);
    /// The colour dialog ended with OK.
    void OnColorsDefined(const UserColorTable& colors);
};

/// Missing Data: method row 0 "Principal Component Analysis" (stored 1), row 1 "Row Column Mean
/// Analysis" (stored 0), -1 none.
class CFillMissPPage : public CBasePPage {
public:
    bool m_bAutoFill = false;
    bool m_bNotify = true;
    bool m_bScale = true;
    int32_t m_nMethodRow = 0;
    static const std::vector<std::string>& MethodRows();
    /// The dependent controls are offered only while filling is automatic.
    bool AreOptionsEnabled() const { return m_bAutoFill; }
    /// Ticking or clearing the box reloads notify and scale from the stored defaults.
    void OnAutoFill(bool bAutoFill, const CUserDefs& stored);
};

class CGuidancePPage : public CBasePPage {
public:
    bool m_bAutoExecute = false;
};

/// What Modify changed of a user: only these fields reach the record as the system file holds it
/// at the merge; the others keep what it holds then (another program may have changed them).
struct SUserEdits {
    bool bName = false;
    bool bInitials = false;
    bool bFlag = false;
    bool bPassword = false; ///< a password was typed: its hash and expiry date
};

/// One user as the Users page holds it until the sheet applies: the record's values, and where it
/// came from.
struct SSetupUser {
    std::unique_ptr<CUser> pUser;  ///< the values the page shows (password as hash)
    std::string sOriginalName;     ///< the name in the system record; "" for a new user
    std::string sOriginalInitials; ///< the initials of the defaults file; "" for a new user
    bool bChanged = false;         ///< the record must be written (a new user whole, else `edits`)
    SUserEdits edits;
    bool bLoggedIn = false;
};

/// What the user information dialog answers.
struct SUserInfo {
    std::string sName;
    std::string sInitials;
    std::string sPassword; ///< empty in Modify: the password stays
    std::string sVerify;
    bool bCanEmptyLog = true;
    bool bPasswordExpires = true;
};

/// The user information dialog's checks, in order; the supervisor dialog checks only the
/// password. `others` are the users the name and initials must differ from (without regard to
/// case). With `bPasswordOptional` empty password fields keep the present password.
std::optional<SFieldError> CheckUserInfo(const SUserInfo& info, bool bSupervisor, bool bPasswordOptional,
                                         const std::vector<const CUser*>& others);

class CUsersPPage : public CBasePPage {
public:
    enum Field { F_NAME = 52053, F_INITIALS = 52052, F_PASSWORD = 52058 };
    bool m_bPasswordRequired = false;
    bool m_bCrossUserDeletions = false;
    bool m_bPasswordExpires = true;
    std::string m_sSwitchToUser;

    /// The rows in the list's (alphabetical) order, and their texts: "name (initials) - Working"
    /// for a user logged in elsewhere, "name (initials)  " otherwise.
    std::vector<const SSetupUser*> Rows() const;
    std::vector<std::string> RowTexts() const;
    /// The proposal for empty initials: from the name, as CUser::MakeInitials makes them.
    static std::string ProposeInitials(const std::string& sName);

    /// The users besides row `nExcept` (-1: all), for the dialog's uniqueness checks.
    std::vector<const CUser*> Others(int32_t nExcept) const;
    /// Actions on a row are refused for a user logged in elsewhere ("User %s has logged in").
    bool CanActOn(int32_t nRow) const;
    /// New: false (and nothing changed) when the dialog's values fail their checks (shown).
    bool AddUser(const SUserInfo& info);
    /// Modify: the row's values from the dialog, each field the dialog changed noted in its
    /// edits; an empty password keeps the one the record holds at the merge.
    bool ModifyUser(int32_t nRow, const SUserInfo& info);
    /// Delete after the question "Are you sure you want to delete user %s?".
    bool DeleteUser(int32_t nRow);
    /// The supervisor's new password (the dialog's password rules).
    bool ChangeSupervisorPassword(const SUserInfo& info);
    /// Switch To: the row's user; the sheet then ends with OK.
    bool SwitchTo(int32_t nRow);
    /// Re-reads the login signatures and marks the rows of users logged in elsewhere.
    void RefreshLoggedIn(CAppCore& core);
    /// Pending work for the merge.
    const std::vector<SSetupUser>& GetUsers() const { return m_users; }
    const std::vector<std::string>& GetDeleted() const { return m_deleted; }
    /// The initials each deleted user had in the record, in the order of GetDeleted.
    const std::vector<std::string>& GetDeletedInitials() const { return m_deletedInitials; }
    const CUser* GetSupervisorPassword() const { return m_pSupervisor.get(); }
    /// The rows from the record's users (a new supervisor password the page holds stays).
    void LoadUsers(const CUserList& users);
    void LoadUsers(const CSystem& system);
    /// The users' information as OK wrote it: the page starts again from the record.
    void ClearPending(const CSystem& system)
    {
        LoadUsers(system);
        m_pSupervisor.reset();
    }

private:
    int32_t IndexOfRow(int32_t nRow) const;

    std::vector<SSetupUser> m_users;
    std::vector<std::string> m_deleted; ///< original names of deleted users
    std::vector<std::string> m_deletedInitials;
    std::unique_ptr<CUser> m_pSupervisor; ///< holds a new supervisor password (hash)
};

/// Import/Export: the missing-value marks, in the order of the record's keys.
class CImpExpPPage : public CBasePPage {
public:
    enum Field { F_VASCII = 52051, F_ASCII_IMPORT = 52049, F_ASCII_EXPORT = 52041, F_JCAMP = 52050 };
    std::string m_sAsciiExport;
    std::string m_sAsciiImport;
    std::string m_sJcampDxImport;
    std::string m_sVAsciiImport;
    /// An empty mark, or one that reads as a number, would make a value and a missing value
    /// indistinguishable in the files: refused.
    std::optional<SFieldError> Check() const;
};

class CDirsPPage : public CBasePPage {
public:
    std::string m_sProgramDir;
    std::string m_sDataRoot;
    /// Moves the data root (asks, chooses the folder, compares name lengths, moves, stores the
    /// new root for the next start, reports). The supervisor's login signature is back on every
    /// path. True when the root moved.
    bool Change(CAppCore& core, const SSetupServices& services);
};

class CSystemSetup {
public:
    enum Page { General, Editor, Viewer, Users, ImpExp, Dirs, Guidance, FillMiss };

    /// Copies the settings of the logged-in role into the pages; `nStartPage` counts the tabs of
    /// that role's set.
    CSystemSetup(CAppCore& core, SSetupServices services, int32_t nStartPage = 0);
    ~CSystemSetup();
    CSystemSetup(const CSystemSetup&) = delete;
    CSystemSetup& operator=(const CSystemSetup&) = delete;

    bool IsSupervisor() const { return m_bSupervisor; }
    /// The pages of the role in tab order, and their captions.
    const std::vector<Page>& GetPages() const { return m_pages; }
    static const char* Caption(Page p);
    int32_t GetStartPage() const { return m_nStartPage; }
    CBasePPage& GetPage(Page p);
    bool IsAnyModified() const;

    /// The field checks of a page (nothing for pages without checks).
    std::optional<SFieldError> CheckPage(Page p) const;
    /// Apply: the active page's checks (the message shown on failure, nothing written), then
    /// every modified page written. False when a check or the write failed. A user's pages written
    /// while the user's file is held (CAppCore::IsUserFileHeld) hold for the session and are not
    /// saved: a box says so, naming the file.
    bool Apply(Page active);
    /// OK: as Apply, then the "LoadData" item, then the files: the user's defaults file, or for
    /// the supervisor the merged system record. False keeps the sheet open.
    bool OK(Page active);
    /// Runs the data root move of the Directories page.
    bool ChangeDataRoot();
    /// The Users page's New, Modify and Delete, each done at once: the page's action (its checks
    /// and question), then the user and the defaults file written with the re-read system record.
    /// False after a refusal (shown; the page then shows the record's users again).
    bool AddUser(const SUserInfo& info);
    bool ModifyUser(int32_t nRow, const SUserInfo& info);
    bool DeleteUser(int32_t nRow);
    /// A change that Cancel cannot undo has been made (a user made, changed or deleted, the data
    /// root moved): as the framework's CancelToClose, OK reads Close and Cancel is greyed; Close,
    /// Esc and the window's close button then end the sheet as OK does.
    bool IsCancelToClose() const { return m_bCancelToClose; }
    /// The session ends with the sheet open, and no box can be answered: where the sheet shows
    /// Close, every changed page whose check passes is written as Close writes it, and a page whose
    /// check fails is left unwritten; before that nothing is written. What the next start tells of
    /// the sheet ("System Setup", not kept, and why): each page left unwritten, with what of it and
    /// the check's reason, a write that failed, or the changes of a sheet that did not show Close;
    /// nothing where everything was written or no page was changed.
    std::vector<SKeptWork> EndSession();
    /// The General page's Empty: the recent-file list is emptied at once (Cancel keeps it so).
    void EmptyRecentFiles();
    /// The Viewer page's Reset Options: every plot type's options go back to their defaults in the
    /// user's context at once; the next save tells the viewers to read them again.
    void ResetPlotOptions();

    CGeneralPPage m_general;
    CEditorPPage m_editor;
    CViewerPPage m_viewer;
    CUsersPPage m_users;
    CImpExpPPage m_impExp;
    CDirsPPage m_dirs;
    CGuidancePPage m_guidance;
    CFillMissPPage m_fillMiss;

    /// The number of pages written so far (each modified page counts once per write).
    int32_t GetWriteCount() const { return m_nWrites; }
    /// The page whose check failed in the last Apply or OK.
    Page GetFailedPage() const { return m_failedPage; }

private:
    /// The system values of the supervisor pages (the login flags, the expiry flag, the marks).
    struct SSystemValues {
        bool bPasswordRequired = false;
        bool bCrossUserDeletions = false;
        bool bPasswordExpires = true;
        std::string sVAsciiImport, sAsciiImport, sAsciiExport, sJcampDxImport;
    };
    /// The marks by the record's keys, in the order they are written.
    static constexpr std::pair<const char*, std::string SSystemValues::*> kMarks[] = {
        {"VAsciiImport", &SSystemValues::sVAsciiImport},
        {"AsciiImport", &SSystemValues::sAsciiImport},
        {"AsciiExport", &SSystemValues::sAsciiExport},
        {"JcampDxImport", &SSystemValues::sJcampDxImport}};
    static SSystemValues ValuesOf(const CSystem& s);
    SSystemValues PageValues() const;
    /// The users page's values (with `bUsers`) and the marks (with `bMarks`) from `v`.
    void SetPageValues(const SSystemValues& v, bool bUsers, bool bMarks);

    /// Writes every changed page but those of `skip`.
    bool SaveSettings(bool bNotify, const std::vector<Page>& skip = {});
    void SaveUserPages(bool bNotify, const std::vector<Page>& skip);
    /// Whether page p is to be written: changed, and not among those skipped.
    bool Due(Page p, const std::vector<Page>& skip);
    /// A user's OK after the pages: the "LoadData" item, then the user's defaults file.
    bool WriteUserFile();
    /// The logged-in user's defaults file ("" for the supervisor).
    std::string CurUserDefsPath() const;
    /// What a page holds, for the account of a page left unwritten: "the missing-value marks".
    static const char* WhatOfPage(Page p);
    /// Merges the supervisor pages into the re-read system record and writes it with the users'
    /// defaults files; false after a message (nothing changed). A value is written only where the
    /// page changed it from what the sheet read. With `bUsersOnly` only the users page's users
    /// (and the expiry flag their dialog sets) are merged; otherwise the users page's flags and
    /// users with `bUsersPage`, the marks with `bMarksPage`.
    bool CommitSystem(bool bUsersOnly, bool bUsersPage, bool bMarksPage);
    /// Writes what a Users page action changed; the page's own modified state (its flags, the
    /// supervisor's password) goes back to `bWasModified`.
    bool CommitUserAction(bool bWasModified);

    CAppCore& m_core;
    SSetupServices m_services;
    bool m_bSupervisor;
    std::vector<Page> m_pages;
    int32_t m_nStartPage = 0;
    int32_t m_nWrites = 0;
    bool m_bUserDefsDirty = false;
    bool m_bCancelToClose = false;
    SSystemValues m_shown; ///< the system values as the sheet last read them
    Page m_failedPage = General;
};
