/*
 * Runs CErrorDlg with replicate wording so that the user can choose which samples of a group stay
 * kept out, and wraps that run as a callback.
 */
#include "ui/setup/ReplicateDlgWx.h"

#include "sets/Set.h"
#include "ui/controls/ExtControls.h"

#include <wx/window.h>

bool RunReplicateDlg(wxWindow* pParent, const CSet& group, CSet& stay)
{
    std::string sShown = group.GetIntervalString();
    std::string sValue = sShown;
    CErrorDlg dlg(pParent != nullptr ? pParent : ActiveParent(), &sShown, &sValue, &group, true);
    dlg.m_sTitle = "Remove One Sample from Keep Out List";
    dlg.m_sOldLabel = "Replicates of Sample:";
    dlg.m_sNewLabel = "Samples Kept Out:";
    if (dlg.ShowModal() != wxID_OK)
        return false;
    // The dialog accepted only members of the group, fewer than all of them.
    stay = CSet::Intersection(CSet(sValue), group);
    return true;
}

opt::ReplicateChooser ReplicateChooserWx(wxWindow* pParent)
{
    // The raw parent pointer is captured, so a non-null window must outlive the chooser.
    return [pParent](const CSet& group, CSet& stay) { return RunReplicateDlg(pParent, group, stay); };
}
