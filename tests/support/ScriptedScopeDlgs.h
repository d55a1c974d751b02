#pragma once
// Scripted scope dialogs (sample set 9014, variable set 9015, both 9016): each dialog is opened
// as the window would open it, recorded, given the chosen set names and confirmed (or cancelled).
// Installed for the lifetime of the object. Header-only: the test target links the scopes.

#include "platform/UserHooks.h"
#include "scopes/ScopeDlgs.h"

#include <functional>
#include <string>
#include <vector>

namespace test {

/// What a scope dialog showed when it opened.
struct SAskedScope {
    int32_t nDialogId = 0;
    std::string sCaption;       ///< the caller's caption
    std::string sWindowCaption; ///< what the window shows ("n/a" for an empty caption)
    std::string sLabel;         ///< the label of the first combo
    int32_t nHelpContext = 0;
    std::vector<std::string> samNames, varNames; ///< the sets offered, in the combos' order
    std::string sProposedSam, sProposedVar;      ///< the sets selected at first
    /// The one combo of 9014 and 9015.
    const std::vector<std::string>& names() const { return nDialogId == 9015 ? varNames : samNames; }
    const std::string& proposed() const { return nDialogId == 9015 ? sProposedVar : sProposedSam; }
};

class ScriptedScopeDlgs {
public:
    /// Fills the names to choose (9014 and 9015: the one name in sSam); a name left empty keeps
    /// the proposed set; false cancels.
    using Answer = std::function<bool(const SAskedScope&, std::string& sSam, std::string& sVar)>;

    /// Confirms the proposed sets.
    ScriptedScopeDlgs()
    {
        SetScopeDlgRunner([this](CScopeDlgModel& m) { return Run(m); });
    }
    ~ScriptedScopeDlgs() { SetScopeDlgRunner({}); }
    ScriptedScopeDlgs(const ScriptedScopeDlgs&) = delete;
    ScriptedScopeDlgs& operator=(const ScriptedScopeDlgs&) = delete;

    void SetAnswer(Answer a) { m_answer = std::move(a); }
    /// Every dialog takes `sName` ("" the proposed set) in its one combo.
    void Choose(const std::string& sName)
    {
        m_answer = [sName](const SAskedScope&, std::string& s, std::string&) {
            s = sName;
            return true;
        };
    }
    void ChoosePair(const std::string& sSam, const std::string& sVar)
    {
        m_answer = [sSam, sVar](const SAskedScope&, std::string& s, std::string& v) {
            s = sSam;
            v = sVar;
            return true;
        };
    }
    void Cancel()
    {
        m_answer = [](const SAskedScope&, std::string&, std::string&) { return false; };
    }

    std::vector<SAskedScope> asked;

private:
    static std::vector<std::string> Names(const CSetComboModel& c)
    {
        std::vector<std::string> out;
        for (const auto& e : c.GetEntries())
            out.push_back(CSetComboModel::EntrySetName(e.sText));
        return out;
    }
    static void Pick(CSetComboModel& c, const std::string& sName)
    {
        if (sName.empty())
            return;
        for (int i = 0; i < c.GetCount(); ++i)
            if (CSetComboModel::EntrySetName(c.GetText(i)).size() == sName.size() &&
                BeginsWithNoCase(c.GetText(i), sName)) {
                c.SetCurSel(i);
                return;
            }
        c.SetCurSel(-1);
    }
    int Run(CScopeDlgModel& m)
    {
        m.OnInitDialog();
        SAskedScope a;
        a.nDialogId = m.GetDialogId();
        a.sCaption = m.GetCaption();
        a.sWindowCaption = m.GetWindowCaption();
        a.sLabel = m.HasSamCombo() ? m.SamLabel() : m.VarLabel();
        a.nHelpContext = m.GetHelpContext();
        if (m.HasSamCombo()) {
            a.samNames = Names(m.SamCombo());
            a.sProposedSam = m.SamCombo().GetSelectedSetName();
        }
        if (m.HasVarCombo()) {
            a.varNames = Names(m.VarCombo());
            a.sProposedVar = m.VarCombo().GetSelectedSetName();
        }
        asked.push_back(a);
        std::string sSam, sVar;
        if (m_answer && !m_answer(a, sSam, sVar))
            return plat::IDCANCEL;
        if (m.HasSamCombo())
            Pick(m.SamCombo(), sSam);
        if (m.HasVarCombo())
            Pick(m.VarCombo(), m.HasSamCombo() ? sVar : sSam);
        return m.OnOK(true) ? plat::IDOK : plat::IDCANCEL;
    }

    Answer m_answer;
};

} // namespace test
