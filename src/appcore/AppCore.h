#pragma once
// The application core: the one system-wide object of the program, reached through pAppCore. It
// knows where the program and its data live, holds the system record, the logged-in user with
// his defaults and login signature, the document templates, the recent files, the running
// analysis with its progress dialog, and the show state of the control bars.
//
// Layout of a data root (the value "Path" of the program's settings names it, ending in '/'):
// the system folder "SYSTEM/" with the system file, the users' defaults and the login
// signatures, and "EXAMPLES/". CAppCore is abstract; the shell's class completes what needs
// windows (dialogs, enabling the main window, the settings store).

#include "appcore/AnalysisRun.h"
#include "appcore/CtrlBarInfo.h"
#include "appcore/DataRootRights.h"
#include "appcore/DocTemplate.h"
#include "appcore/ProgressModel.h"
#include "appcore/RecentFileList.h"
#include "appcore/Signature.h"
#include "appcore/ViewerPalette.h"
#include "engine/EngineHost.h"
#include "sets/Set.h"

#include <array>
#include <cfenv>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CDirectory;
class IImportContext;
class IModelExportHost;
class CFIB;
class CProgressIndicator;
class CRaw3DData;
class CRawData;
class CSystem;
class CUser;
class CUserDefs;
namespace plat {
class CSafeSaveGroup;
}

class CAppCore : public CEngineHost {
public:
    /// The supervisor's name; the supervisor's signature initials.
    static constexpr const char* SUPERVISOR_NAME = "Supervisor";
    static constexpr const char* SUPERVISOR_INITIALS = "SYS";
    static constexpr const char* SIGNATURE_BASE = "$LOGIN$";
    /// The system folder below the data root.
    static constexpr const char* SYSTEM_SUBDIR = "SYSTEM/";
    /// A new or changed password lasts 70 days and 1 hour (when passwords expire).
    static constexpr int64_t kPasswordLifetime = 70 * 86400 + 3600;

    CAppCore(int nCreatorProgram, int nCreatorVersion, bool bRunEmbedded);
    ~CAppCore() override;
    CAppCore(const CAppCore&) = delete;
    CAppCore& operator=(const CAppCore&) = delete;

    // ---- start-up ----------------------------------------------------------------------------
    /// The installation's data root ("Path"); empty when not installed.
    void SetInstalledPath(const std::string& s) { m_sInstalledPath = s; }
    /// Reads the system record and counts the login signatures; false after a message when the
    /// installation, the data root or the system file is missing or cannot be used: damaged, of an
    /// account the data root does not serve, or in a folder such an account owns or can write
    /// (dataroot::SecureDataRoot). A private data root this account owns that others could read is
    /// closed to this account alone, and a message says so.
    virtual bool Initialize();
    virtual bool MoveDataRoot(const char* AsNewDataRoot) = 0;
    /// Stores the data root where the next start reads it ("Path" of the program's settings).
    virtual void StoreDataRoot(const std::string& /*sRoot*/) {}
    /// How a person begins with a new data root in place of the one at `sRoot`: the end of a
    /// sentence that starts "To begin with a new data root instead, ".
    virtual std::string NewDataRootHint(const std::string& sRoot) const;
    virtual std::string GetProductName() const = 0;

    int GetCreatorProgram() const { return m_nCreatorProgram; }
    int GetCreatorVersion() const { return m_nCreatorVersion; }
    bool GetCreatorFlag() const { return true; }
    const std::string& GetProgramDir() const { return m_sProgramDir; }
    const std::string& GetDataRoot() const { return m_sDataRoot; }
    const std::string& GetSystemDir() const { return m_sSystemDir; }
    std::string GetSystemFilePath() const { return m_sSystemDir + m_sSystemFileName; }
    CSystem* GetSystem() const { return m_pSystem.get(); }
    CDirectory* GetRunTimeContextDir() const;
    bool IsRunEmbedded() const { return m_bRunEmbedded; }
    void BeginRestoreContext() { m_bRestoringContext = true; }
    void EndRestoreContext() { m_bRestoringContext = false; }
    bool IsRestoringContext() const { return m_bRestoringContext; }
    void SetPrinting(bool b) { m_bPrinting = b; }
    bool IsPrinting() const { return m_bPrinting; }
    /// The number of cross-validation segments of the last set-up that chose cross validation
    /// (0 before any); the set-up sheets write it, the viewer reads it. Process state only.
    void SetLastNumSegments(int32_t n) { m_nLastNumSegments = n; }
    int32_t GetLastNumSegments() const { return m_nLastNumSegments; }
    int GetCurFileTypeCode() const { return m_nCurFileTypeCode; }
    void SetCurFileTypeCode(int n) { m_nCurFileTypeCode = n; }

    // ---- users and login ---------------------------------------------------------------------
    /// Logs `sName` in (a user by name without regard to case, or the supervisor exactly). Who
    /// gets in is judged by the system file as it is when the login begins and after each of its
    /// dialogs (the record then read becomes the core's, also where the login fails): a user that
    /// file no longer holds is refused in a box, and a file that cannot be read refuses the login
    /// with the start's box.
    bool Login(const std::string& sName);
    /// Login, then a new recent-file list for a user (none for the supervisor).
    bool LoginUser(const std::string& sName);
    /// Saves the user's defaults, removes the signature and logs out.
    void SaveCurUserDefs();
    /// Saves the logged-in user's defaults to their file, stamped with the program; the user stays
    /// logged in. Nothing for the supervisor, nor while the user's file is held.
    void SaveCurUserDefsFile();
    /// The logged-in user's file was left unread at the login (another account's, no right to read
    /// it, no file, or reads that kept failing, each said in a box), and the session goes on with the
    /// program's defaults; or it was read, and its mode gives this account no right to write it
    /// (said in a box). Either way the session never writes over it.
    bool IsUserFileHeld() const { return m_bUserFileHeld; }
    /// The shared system record changed under the system lock: the file is re-read, `change` edits
    /// the fresh record and may add more files to the group, the system file is written into the
    /// group, every file replaces its old one together, and the fresh record becomes the core's.
    /// What `change` throws passes on with nothing written. A file on disk of an account the data
    /// root does not serve, or one that has no record check when the one read before had it, is refused with
    /// nothing written (CExtFileException naming it).
    void UpdateSystem(const std::function<void(CSystem&, plat::CSafeSaveGroup&)>& change);
    /// The number of threads of the calculations (0: the cores present; 1: the calling thread
    /// alone; at most kMaxEngineThreads), kept in the logged-in user's defaults and applied at
    /// once. A login applies the user's own; a logout goes back to the cores present.
    void SetEngineThreadCount(int32_t nThreads);
    static constexpr int32_t kMaxEngineThreads = 1024;
    bool IsNoUserLogin() const { return m_bNoUserLogin; }
    bool UserIsSupervisor() const { return !m_bNoUserLogin && m_pCurUser == nullptr; }
    CUser* GetCurUser() const;
    CUserDefs* GetCurUserDefs() const;
    /// The initials of the user named exactly `sName`, or "" when none.
    std::string GetUserInitials(const std::string& sName) const;
    /// Counts live signatures and marks the users logged in elsewhere.
    int CountLoginSignatures();
    bool LoginSignatureExists(const std::string& sInitials) const;
    void AddLoginSignature(const std::string& sInitials);
    void RemoveLoginSignature(const std::string& sInitials);
    virtual std::string GetLastLoginName() const { return m_sLastLoginName; }
    virtual void SetLastLoginName(const std::string& s) { m_sLastLoginName = s; }
    /// Pause after each wrong password (grows with the attempt number).
    static void SetLoginFailureDelay(std::chrono::milliseconds d);

    CMainRecentFileList* GetRecentFileList() const { return m_pRecentFileList.get(); }
    /// The recent files of "Startup\MRUFiles" of the user's context.
    void LoadRecentFiles();
    void SaveRecentFiles();

    // ---- viewer palette ----------------------------------------------------------------------
    /// Builds the viewer palette and its bitmap header from the plot colours; with bReload the
    /// plot colours are first taken from the current user (the defaults, stored for the user,
    /// when none are stored).
    void SetupViewerPalette(bool bReload);
    void DeleteViewerPalette();
    /// The palette, or null before SetupViewerPalette.
    const CViewerPalette* GetViewerPalette() const { return m_pPalette.get(); }
    /// Copies the VIEWER_BITMAPINFO_SIZE bytes of the bitmap header into pBuffer; returns it.
    const uint8_t* GetViewerBitmapInfo(uint8_t* pBuffer) const;

    // ---- abort, message pumping, floating point, status-bar progress -------------------------
    void InitAbortHandler(CProgressDlgModel* pDlg, int nCtrlId);
    void EnableAbort();
    void DisableAbort() override;
    void ExitAbortHandler();
    CEngineProgressDlg* GetAbortDlg() override { return m_pAbortDlg; }
    CProgressDlgModel* GetAbortDlgModel() const { return m_pAbortDlg; }
    bool IsAbortEnabled() const { return m_bAbortEnabled; }
    /// Lets pending window messages run, only while abort is enabled, and at a bounded pace: only
    /// once kPumpInterval has passed since the last pump ended (or since InitAbortHandler, for
    /// the first). The progress window repaints in these pumps, so a run that reports thousands
    /// of iterations a second spends its time computing, a run shorter than the interval pumps
    /// not at all, and a press of Abort is seen within one interval.
    void PumpMessages() override;
    /// The least time between the end of one pump and the next.
    static constexpr std::chrono::milliseconds kPumpInterval{40};
    void InitFPU();
    void ExitFPU();
    /// Returns the pending floating-point exception flags (FE_*) and clears them.
    int CheckFPUStatus();
    void InitProgressIndicator(int nTicks, const char* sDescription, bool bWaitCursor);
    void TickProgress(int nTicks);
    void ExitProgressIndicator();

    // ---- documents ---------------------------------------------------------------------------
    void InstallStdEditorDocTemplate(CKestMultiDocTemplate* p);
    void InstallQuickStatsEditorDocTemplate(CKestMultiDocTemplate* p);
    void InstallIntEditorDocTemplate(CKestMultiDocTemplate* p);
    void InstallPreViewerDocTemplate(CKestMultiDocTemplate* p);
    void InstallDatViewerDocTemplate(CKestMultiDocTemplate* p);
    virtual CKestMultiDocTemplate* GetStdEditorDocTemplate() const;
    CKestMultiDocTemplate* GetPreViewerDocTemplate() const { return m_pPreViewerDocTemplate; }

    /// Opens a native file in the editor (data) or the result viewer (results); throws
    /// CExtFileException cause 2 for a missing file and 100 for a file of no document type.
    virtual CCoreDoc* OpenDocument(const std::string& sFileName);
    /// Opens a result file in the viewer; data files and scatter-correction models give a message.
    virtual CCoreDoc* OpenViewerDocument(const std::string& sFileName);
    /// A new data-table editor around `pData` (taken; deleted when no document results).
    virtual CCoreDoc* NewEditorDocument(std::unique_ptr<CFIB> pData);
    /// A new result viewer around `pResult`, made from the table `sSourceTable`.
    virtual CCoreDoc* NewViewerDocument(std::unique_ptr<CFIB> pResult, const std::string& sSourceTable);
    /// A new statistics table of every variable (bVarStats) or every sample of the editor document
    /// `ApMotherDoc` over the scope set, linked to it and shown; null when none was opened.
    virtual CCoreDoc* NewQuickStatsEditorDocument(CCoreDoc* ApMotherDoc, bool bVarStats, const CSet& ArScope);
    /// A new data viewer plotting the vectors of `ArSelection` over those of `ArScope` (one a
    /// variable set, the other a sample set) of the table `ApRawData` of the editor document
    /// `ApMotherDoc`, linked to it and shown; null when none was opened. The table stays the
    /// mother's.
    virtual CCoreDoc* NewDataViewerDocument(CRawData* ApRawData, CCoreDoc* ApMotherDoc,
                                            const CSet& ArSelection, const CSet& ArScope, int32_t nPlotType);
    /// A new data viewer of plane `AnPlaneNo` (from 1) of a three-way table, a matrix plot.
    virtual CCoreDoc* New3DDataViewerDocument(CRaw3DData* ApRaw3DData, CCoreDoc* ApMotherDoc,
                                              int32_t AnPlaneNo, int32_t nPlotType);
    /// A new interaction editor showing the data of the result viewer `ApMotherDoc`, linked to it.
    virtual CCoreDoc* NewInteractionEditorDocument(CCoreDoc* ApMotherDoc);
    /// "DATA%ld" or "RESULT%ld" with the next number of its kind that is free: no open document
    /// bears that title (in any letter case), and no file of the kind's extensions bears it as
    /// its name in the folders where its save would propose it or a session's end keeps work:
    /// `sSaveFolder` (the folder of the document its data come from), the current folder, the data
    /// root and the state folder's `kept` (SessionEndKeepPlaces).
    std::string GetNewDocTitle(int nFileTypeCode, const std::string& sSaveFolder = {});
    /// The open document of that file (canonical paths compared exactly), or null.
    CCoreDoc* FindOpenDocument(const std::string& sPath) const;
    /// FindOpenDocument, brought to the top.
    CCoreDoc* ActivateOpenDocument(const std::string& sPath);

    void SetFrameIconId(unsigned n) { m_nFrameIconId = n; }
    bool SetFrameIconIdFromFileType(int nCode);
    unsigned GetFrameIconId() const { return m_nFrameIconId; }
    /// The icon id of a file type code, 0 when it has none.
    static unsigned FileTypeIconId(int nCode);
    void SetChildShowCmd(int n) { m_nChildShowCmd = n; }
    int GetChildShowCmd() const { return m_nChildShowCmd; }

    // ---- analysis run ------------------------------------------------------------------------
    void DoAnalysis(CAnalInfoManager* pManager);
    void Do3DAnalysis(C3DAnalInfoManager* pManager);
    void InitAnalysis(CRunResult* pResData, CData* pRawData, const std::string& sRawDataName,
                      const CSet& samSet, const CSet& xVarSet, const CSet& yVarSet, const CSet& keepOutSamSet,
                      const CSet& keepOutXVarSet, const CSet& keepOutYVarSet, const CSet& keepOutRefSamSet);
    void Init3DAnalysis(C3DAnalInfoManager* pManager);
    int RunAnalysis();
    int Run3DAnalysis();
    /// Ends the run; returns 1 for View, 0 for Close or a failed run.
    int ExitAnalysis(int nRunStatus, int nCompleteMode);
    CEngineAnalysis* GetCurAnalysis() override;
    CRunResult* GetCurRunResult() const { return m_pCurAnalysis; }
    /// The analysis whose finished result waits at its save question (the end of a session keeps
    /// it), or null.
    CAnalInfoManager* AskingResult() const { return m_pAskingResult; }
    bool IsCurAnalysis3D() const { return m_bCurAnalysis3D; }
    /// The number of cross-validation segments of the last three-way regression set up.
    void SetNum3DCrossValSegments(int32_t n) { m_nNum3DCrossValSegments = n; }
    int32_t GetNum3DCrossValSegments() const { return m_nNum3DCrossValSegments; }
    void InitExportModel(CRunResult* pModelData, const CSet& varSet);
    const CSet& GetExportVarSet() const { return m_ExportVarSet; }
    void ExitExportModel();
    int32_t GetExportVarSetMember(int32_t n) override;

    /// The save dialog of a result: proposes `sName` in `sFolder`; false when cancelled.
    virtual bool RunSaveResultDialog(const std::string& /*sName*/, const std::string& /*sFolder*/,
                                     std::string& /*sChosen*/)
    {
        return false;
    }

    // ---- control bars ------------------------------------------------------------------------
    enum CtrlBar {
        GnToolBar,
        EdGeneralToolBar,
        EdMainToolBar,
        EdPlotsToolBar,
        VwGeneralToolBar,
        VwMainToolBar,
        VwPlotsToolBar,
        VwSourceToolBar,
        VwDrawToolBar,
        VwMarkingToolBar,
        VwPlotIdentificationBar,
        VwTextWarningsBar,
        NumCtrlBars
    };
    CCtrlBarInfo& GetCtrlBar(CtrlBar n) { return m_bars[n]; }
    CCtrlBarInfo& GetGnToolBar() { return m_bars[GnToolBar]; }

protected:
    /// The password dialog; false when cancelled.
    virtual bool RunPasswordDlg(const std::string& /*sName*/, std::string& /*sPassword*/) { return false; }
    /// The change-password dialog (expired password, or when `bFirst` the first password of the
    /// supervisor or of a user who has none, asked without the old one); the dialog checks the
    /// rules. False when cancelled.
    virtual bool RunChangePasswordDlg(const std::string& /*sName*/, bool /*bFirst*/, std::string& /*sOld*/,
                                      std::string& /*sNew*/)
    {
        return false;
    }
    /// The clock that paces PumpMessages.
    virtual std::chrono::steady_clock::time_point PumpClock() const
    {
        return std::chrono::steady_clock::now();
    }
    /// Disables or enables the main window (all of it but the progress dialog).
    virtual void EnableMainWindow(bool /*bEnable*/) {}
    /// Shows the window of a progress dialog model (modeless) and takes it down again.
    virtual void CreateProgressWindow(CProgressDlgModel& /*dlg*/) {}
    virtual void DestroyProgressWindow(CProgressDlgModel& /*dlg*/) {}
    /// Makes `sRoot` the data root (its system folder below it).
    void SetDataRootDirs(const std::string& sRoot);
    /// Brings the document's frame to the top.
    virtual void ActivateDocFrame(CCoreDoc& /*doc*/) {}
    /// The full path of the program file.
    virtual std::string GetProgramPath() const;
    /// The folder of the example tables a new user's EXAMPLES folder receives:
    /// "../share/veltrane/examples" from the program's folder (the build tree and an installed
    /// tree alike), else the folder of the installation made by the build; "" without either.
    std::string FindExamplesSource() const;

    std::string m_sSystemFileName;

private:
    /// The password steps of a login (the first password, the password, an expired one's change),
    /// each judged by the system file as it is read after its dialog.
    bool LoginWithPassword(const std::string& sName, bool bSupervisor);
    /// Reads the system file with the checks of the start (the data root's folders, the file's
    /// owner and rights, its record check; a read that fails for a passing reason tried again);
    /// null after the box the start shows for what failed. After the start, a file that had the
    /// record check and lacks it is refused too.
    std::unique_ptr<CSystem> ReadSystemFile(bool bAtStart);
    /// Makes `pSystem` the core's record (the logged-in user the same user of it).
    void AdoptSystem(std::unique_ptr<CSystem> pSystem);
    /// ReadSystemFile for a login, the record read made the core's; false after its box.
    bool ReadSystemForLogin();
    void FinishUserLogin(CUser* pUser);
    /// Saves the current user's defaults to the file `sName` of the system folder.
    void SaveUserDefsFile(const std::string& sName);
    /// Re-reads the system file under the system lock, lets `change` edit it, writes it anew and
    /// swaps it in.
    template <class Change>
    void RewriteSystem(Change change);
    void StartRun(CRunResult* pResData, const std::string& sRawDataName);
    CCoreDoc* OpenWith(CKestMultiDocTemplate* pTemplate, const std::string& sFileName, int nCode);
    void DoAnalysisSteps(CAnalInfoManager* pManager, bool b3D);
    void RestoreIdle();

    int m_nCreatorProgram;
    int m_nCreatorVersion;
    std::string m_sInstalledPath;
    std::string m_sProgramDir;
    std::string m_sDataRoot;
    std::string m_sSystemDir;
    std::unique_ptr<CSystem> m_pSystem;
    /// The system file read last carried the record check: a rewrite refuses one without it.
    bool m_bSystemFileChecked = false;
    /// Whom the data root serves besides its owner: the system file may be theirs.
    dataroot::SShare m_dataRootShare;
    bool m_bUserFileHeld = false;
    std::unique_ptr<CDirectory> m_pRunTimeContextDir;
    bool m_bRunEmbedded;
    bool m_bRestoringContext = false;
    bool m_bPrinting = false;
    int32_t m_nLastNumSegments = 0;
    bool m_bNoUserLogin = true;
    CUser* m_pCurUser = nullptr;
    std::unique_ptr<CUserDefs> m_pCurUserDefs;
    std::unique_ptr<CSignature> m_pLoginSignature;
    std::string m_sLastLoginName;
    std::unique_ptr<CMainRecentFileList> m_pRecentFileList;

    CRunResult* m_pCurAnalysis = nullptr;
    CAnalInfoManager* m_pAskingResult = nullptr;
    bool m_bCurAnalysis3D = false;
    int32_t m_nNum3DCrossValSegments = 0;
    CSet m_ExportVarSet;
    std::unique_ptr<CProgressDlgModel> m_pOwnedProgressDlg;
    CProgressDlgModel* m_pAbortDlg = nullptr;
    int m_nAbortCtrlId = 0;
    bool m_bAbortEnabled = false;
    /// When the last pump ended (InitAbortHandler counts as one); unset: pump at once.
    std::optional<std::chrono::steady_clock::time_point> m_lastPumpEnd;
    bool m_bWaitCursor = false;
    bool m_bMainWindowDisabled = false;
    std::unique_ptr<CProgressIndicator> m_pProgressIndicator;
    bool m_bFPUSaved = false;
    std::fenv_t m_oldFenv{};

    CKestMultiDocTemplate* m_pStdEditorDocTemplate = nullptr;
    CKestMultiDocTemplate* m_pQuickStatsEditorDocTemplate = nullptr;
    CKestMultiDocTemplate* m_pIntEditorDocTemplate = nullptr;
    CKestMultiDocTemplate* m_pPreViewerDocTemplate = nullptr;
    CKestMultiDocTemplate* m_pDatViewerDocTemplate = nullptr;
    int32_t m_nNextDataNo = 1;
    int32_t m_nNextResultNo = 1;
    unsigned m_nFrameIconId = 0;
    int m_nChildShowCmd = 3;
    int m_nCurFileTypeCode = 0;

    CCtrlBarInfo m_bars[NumCtrlBars];
    CEngineHost* m_pOldEngineHost = nullptr;
    /// Makes the model exports' record the current analysis (installed for the core's life).
    std::unique_ptr<IModelExportHost> m_pExportHost;
    IModelExportHost* m_pOldExportHost = nullptr;
    std::unique_ptr<CViewerPalette> m_pPalette;
    std::array<uint8_t, VIEWER_BITMAPINFO_SIZE> m_BitmapInfo{};
    /// The user's editor format and the current file type code for the imports.
    std::unique_ptr<IImportContext> m_pImportContext;
    IImportContext* m_pOldImportContext = nullptr;
};

/// The product's core.
class CVeltraneCore : public CAppCore {
public:
    CVeltraneCore(int nCreatorVersion, bool bRunEmbedded);
    /// Copies the system folder and the examples under the new root and makes it the data root.
    /// A root that holds "SYSTEM" or "EXAMPLES" already, or any failure while copying, leaves
    /// everything as it was (what was copied is removed) and gives false. The old root stays.
    bool MoveDataRoot(const char* AsNewDataRoot) override;
    std::string GetProductName() const override { return "Veltrane"; }
};

/// The one core of the program (null before start-up and after shut-down).
extern CAppCore* pAppCore;

/// True for 6 to 15 letters and digits with at least one of each.
bool IsValidNewPassword(const std::string& s);
/// The refusal text of the change-password dialog for these entries, "" when they are accepted.
/// `bOldRequired`: an old password must be given and differ from the new one.
std::string CheckNewPassword(const std::string& sOld, const std::string& sNew, const std::string& sVerify,
                             bool bOldRequired);

/// Makes a new data root for a first start: `sRoot` (ending in '/') with "SYSTEM/" holding a
/// system file whose only user is `sUserName` (no password required) and "EXAMPLES/". The folders
/// it makes are this account's alone (0700, whatever the umask). Nothing existing is overwritten:
/// an existing system file is left alone. Throws on failure.
void CreateDataRoot(const std::string& sRoot, const std::string& sUserName);

/// Copies the files of `sSource` into the folder `sExamples` when that folder is empty or missing
/// (it is made then); a start does this for the data root's "EXAMPLES/". A folder that holds
/// anything of the user's is left alone, and no file there is ever replaced or deleted. A
/// missing source, or a file that cannot be copied, copies nothing more and shows no message.
/// Answers the number of files copied.
int FillExamplesFolder(const std::string& sExamples, const std::string& sSource);
