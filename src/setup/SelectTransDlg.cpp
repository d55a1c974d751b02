/*
 * Turns the re-applicable events of a data event log into selectable entries and the user's choice
 * back into a set of event numbers. DoModal fills the entries, preselected from m_SelTransSet, and
 * hands the dialog to the installed runner, which changes their flags. OnOK rebuilds m_SelTransSet
 * from those flags first, because HaveSameScope reads that set to work out the number of input
 * variables. OnSetMSCPath changes the events in m_Log themselves and notes the new paths in the
 * path list and sets.
 */
#include "setup/SelectTransDlg.h"

#include "base/Assert.h"
#include "eventlog/ScatterEvents.h"
#include "platform/UserHooks.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

CSelectTransDlg::Runner& TheRunner()
{
    static CSelectTransDlg::Runner r;
    return r;
}

CSelectTransDlg::FolderAsker& TheFolderAsker()
{
    static CSelectTransDlg::FolderAsker a;
    return a;
}

// A null event gives false, as dynamic_cast passes null through, so callers need no test of their
// own.
bool IsScatterEvent(const CDataEvent* p)
{
    return dynamic_cast<const CDataTransMSCEvent*>(p) != nullptr ||
           dynamic_cast<const CDataTransEMSCEvent*>(p) != nullptr;
}

std::string TimeText(std::time_t t)
{
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32] = {};
    std::strftime(buf, sizeof buf, "%m/%d/%y %H:%M", &tm);
    return buf;
}

} // namespace

void CSelectTransDlg::SetRunner(Runner r)
{
    TheRunner() = std::move(r);
}

bool CSelectTransDlg::HasRunner()
{
    return static_cast<bool>(TheRunner());
}

CSelectTransDlg::FolderAsker CSelectTransDlg::SetFolderAsker(FolderAsker a)
{
    return std::exchange(TheFolderAsker(), std::move(a));
}

CSelectTransDlg::CSelectTransDlg() = default;

int CSelectTransDlg::DoModal()
{
    m_nResult = 0;
    OnInitDialog();
    const Runner& r = TheRunner();
    if (!r)
        return plat::IDCANCEL;
    const int n = r(*this);
    return n == plat::IDOK ? plat::IDOK : plat::IDCANCEL;
}

std::string CSelectTransDlg::EntryText(const CDataEvent& event)
{
    std::string s = TimeText(event.GetTime()) + "|" + event.GetUserInitials() + "|" + event.GetAction();
    const std::string sParams = event.GetParameters();
    if (!sParams.empty())
        s += " " + sParams;
    return s;
}

void CSelectTransDlg::OnInitDialog()
{
    m_entries.clear();
    for (int32_t n = 1; n <= m_Log.GetNumEvents(); ++n) {
        // Event numbers start at 1 and log positions at 0. Skipped events keep their number: if
        // event 2 cannot be re-applied, the entries hold 1 and 3, so an entry's index must not be
        // used as its event number.
        const CDataEvent* p = m_Log.GetEvent(static_cast<size_t>(n - 1));
        if (!p || !p->IsReapplicable())
            continue;
        SEntry e;
        e.sText = EntryText(*p);
        // Number and flag share one integer: event 3 becomes 0x8003 as a scatter event, and
        // EventNo() masks it back to 3.
        e.nData = n | (IsScatterEvent(p) ? MSC_BIT : 0);
        e.bSelected = m_SelTransSet.HasMember(n);
        m_entries.push_back(std::move(e));
    }
}

void CSelectTransDlg::SelectEntry(size_t nIndex, bool bSelect)
{
    if (nIndex < m_entries.size())
        m_entries[nIndex].bSelected = bSelect;
}

void CSelectTransDlg::SelectAll(bool bSelect)
{
    for (SEntry& e : m_entries)
        e.bSelected = bSelect;
}

void CSelectTransDlg::OnSetMSCPath()
{
    for (SEntry& e : m_entries) {
        if (!e.bSelected)
            continue;
        const int32_t n = e.EventNo();
        CDataEvent* p = m_Log.GetEvent(static_cast<size_t>(n - 1));
        if (!IsScatterEvent(p))
            continue;
        auto* pScatter = static_cast<CScatterTransEvent*>(p);
        bool bResult = false;
        std::string sName = pScatter->GetUseModel();
        // An event without a model to reuse is re-pointed at its own result file; bResult later
        // picks the matching setter.
        if (sName.empty()) {
            sName = pScatter->GetResultFileName();
            bResult = true;
        }
        // The file part: what follows the last separator of either kind.
        const size_t nSep = sName.find_last_of("/\\");
        const std::string sFile = nSep == std::string::npos ? sName : sName.substr(nSep + 1);
        std::string sFolder;
        const FolderAsker& ask = TheFolderAsker();
        if (!ask || !ask(sFile, sFolder))
            continue;
        std::string sPath = sFolder;
        if (sPath.empty() || sPath.back() != '/')
            sPath += '/';
        const std::string sFolderShown = sPath;
        sPath += sFile;
        std::error_code ec;
        // With the error code the test does not throw; a failed lookup or a folder of that name
        // counts as not found, and the user may still register the path.
        if (!std::filesystem::is_regular_file(sPath, ec)) {
            const std::string sText = " \"" + sFile + "\" not found at \"" + sFolderShown +
                                      "\" \n Do you want to register this invalid path?";
            if (plat::Hooks().MessageBox(sText, plat::MB_YESNO | plat::MB_ICONWARNING, 0) != plat::IDYES)
                continue;
        }
        if (bResult)
            pScatter->SetResultFileName(sPath.c_str());
        else
            pScatter->SetExistingModelFileName(sPath);
        m_MSCPathList.push_back(sPath);
        m_MSCPathSet.Add(n);
        if (bResult)
            m_MSCResultPathSet.Add(n);
        e.sText = EntryText(*p);
        e.nData = n | MSC_BIT;
        e.bSelected = true;
    }
}

bool CSelectTransDlg::HaveSameScope()
{
    bool bSame = true;
    bool bFirst = true;
    std::string sRef;
    for (int32_t n = 1; n <= m_Log.GetNumEvents(); ++n) {
        const auto* p = dynamic_cast<const CDataTransEvent*>(m_Log.GetEvent(static_cast<size_t>(n - 1)));
        if (!p || !m_SelTransSet.HasMember(n))
            continue;
        const CSet& scope = p->GetVarScope();
        m_nScopeSize = scope.GetSize();
        // An empty scope neither counts as a mismatch nor widens the range.
        if (scope.IsEmpty())
            continue;
        const std::string sText = scope.GetIntervalString(-1);
        if (bFirst) {
            sRef = sText;
            m_nMinScopeVar = scope.GetMin();
            m_nMaxScopeVar = scope.GetMax();
            bFirst = false;
        } else if (bSame && sText != sRef) {
            // The loop goes on after a mismatch, since the range must span the later scopes too.
            bSame = false;
        }
        m_nMinScopeVar = std::min(m_nMinScopeVar, scope.GetMin());
        m_nMaxScopeVar = std::max(m_nMaxScopeVar, scope.GetMax());
    }
    return bSame;
}

bool CSelectTransDlg::OnOK()
{
    m_SelTransSet = CSet();
    m_nFirstMSCEvent = 0;
    int32_t nMSC = 0;
    for (const SEntry& e : m_entries) {
        if (!e.bSelected)
            continue;
        m_SelTransSet.Add(e.EventNo());
        if (e.IsMSC()) {
            ++nMSC;
            if (m_nFirstMSCEvent == 0)
                m_nFirstMSCEvent = e.EventNo();
        }
    }
    // m_SelTransSet has already been rebuilt when this refuses, but m_nResult is untouched, so the
    // dialog stays open.
    if (nMSC >= 2 && !bAutoPretreatMode && !m_bViewOnly) {
        plat::Hooks().MessageBox("You have selected " + std::to_string(nMSC) +
                                     " MSC transformations.\nYou are only allowed to export one of these "
                                     "transformations",
                                 plat::MB_OK | plat::MB_ICONINFORMATION, 0);
        return false;
    }
    if (!m_SelTransSet.IsEmpty()) {
        // Equal scopes count their members, differing ones the span from lowest to highest
        // variable: 1-10 with 21-30 in both steps gives 20, while 1-10 in one and 5-30 in the
        // other gives 30.
        if (HaveSameScope())
            m_nNumInputVars = m_nScopeSize;
        else
            m_nNumInputVars = m_nMaxScopeVar - m_nMinScopeVar + 1;
        const std::string sText =
            "The number of Automatic Pretreatment variables to be used in Prediction and "
            "Classification has been set to " +
            std::to_string(m_nNumInputVars) + ". Do you want to continue?";
        // Answering No empties the selection, yet the dialog still closes with OK, so the caller
        // must look at m_SelTransSet and not at the result alone.
        if (plat::Hooks().MessageBox(sText, plat::MB_YESNO | plat::MB_ICONWARNING, 0) != plat::IDYES)
            m_SelTransSet = CSet();
    }
    m_nResult = plat::IDOK;
    return true;
}
