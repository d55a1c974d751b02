#pragma once
// The transformation selection dialog without windows: the re-applicable events of a data event
// log as list entries ("time|user|action parameters"), the user's selection, the re-pointing of
// MSC and EMSC model files, and OK with its rules (one MSC step for an export, the number of
// input variables the selected steps' variable scopes give). The window layer shows the entries
// and reports the selection; tests script it through the runner.

#include "datatable/DataEventLog.h"
#include "sets/Set.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CSelectTransDlg {
public:
    /// Runs the dialog modally: IDOK or IDCANCEL. Without a runner the dialog answers IDCANCEL.
    using Runner = std::function<int(CSelectTransDlg&)>;
    static void SetRunner(Runner r);
    static bool HasRunner();
    /// Asks for the folder of a re-pointed model file (caption: the file part); false on Cancel.
    using FolderAsker = std::function<bool(const std::string& sCaption, std::string& rsFolder)>;
    /// Installs the handler; returns the one it replaces.
    static FolderAsker SetFolderAsker(FolderAsker a);

    /// Item data bit of MSC and EMSC entries.
    static constexpr int32_t MSC_BIT = 0x8000;

    struct SEntry {
        std::string sText; ///< "time|initials|action parameters"
        int32_t nData = 0; ///< event number (from 1), MSC_BIT for MSC and EMSC events
        bool bSelected = false;
        int32_t EventNo() const { return nData & 0x7FFF; }
        bool IsMSC() const { return (nData & MSC_BIT) != 0; }
    };

    CSelectTransDlg();

    // --- filled by the caller ---
    std::string m_sCaption = "Select Transformations";
    CDataEventLog m_Log;
    CSet m_SelTransSet;
    bool bAutoPretreatMode = false;
    bool m_bViewOnly = false;
    void SetNumInputVars(int32_t n) { m_nNumInputVars = n; }

    // --- read back after OK ---
    int32_t m_nFirstMSCEvent = 0;
    std::vector<std::string> m_MSCPathList;
    int32_t GetNumInputVars() const { return m_nNumInputVars; }
    const CSet& GetMSCPathSet() const { return m_MSCPathSet; }
    const CSet& GetMSCResultPathSet() const { return m_MSCResultPathSet; }

    /// Runs the installed runner (OnInitDialog first).
    int DoModal();

    // --- what the window layer calls ---
    /// Lists the re-applicable events, selecting those of m_SelTransSet.
    void OnInitDialog();
    const std::vector<SEntry>& GetEntries() const { return m_entries; }
    void SelectEntry(size_t nIndex, bool bSelect);
    void SelectAll(bool bSelect);
    /// Re-points the model file of each selected MSC or EMSC entry (through the folder asker).
    void OnSetMSCPath();
    /// True when the dialog closes with OK.
    bool OnOK();
    bool IsEnded() const { return m_nResult != 0; }
    int GetResult() const { return m_nResult; }
    void EndDialog(int n) { m_nResult = n; }

    /// Whether every selected transformation has the same variable scope; notes the scope
    /// range either way.
    bool HaveSameScope();
    int32_t GetMinScopeVar() const { return m_nMinScopeVar; }
    int32_t GetMaxScopeVar() const { return m_nMaxScopeVar; }

    /// The text of an entry for the event of that number.
    static std::string EntryText(const CDataEvent& event);

private:
    std::vector<SEntry> m_entries;
    int32_t m_nScopeSize = 0;
    int32_t m_nMinScopeVar = 0;
    int32_t m_nMaxScopeVar = 0;
    int32_t m_nNumInputVars = 0;
    CSet m_MSCPathSet;
    CSet m_MSCResultPathSet;
    int m_nResult = 0;
};
