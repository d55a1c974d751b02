#pragma once
// "User-Defined Transformation": a scope, a component of the registered transformations chosen in
// the "&Function" list, its own parameter dialog behind "&Parameters...", and "&Locate..." to
// register another component library. Before OK is enabled the component is asked what it may do
// to the table; a component that may insert or delete columns needs all samples in scope, one
// that may insert or delete rows all variables.

#include "editdlgs/EditScopeDlg.h"
#include "eventlog/UserDefTransform.h"
#include "platform/Exceptions.h"
#include "udplugin/ComponentRegistry.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

enum EUserDefControl : int32_t {
    IDC_UDT_FUNCTION = 38235,
    IDC_UDT_PARAMETERS = 38236,
    IDC_UDT_LOCATE = 38239,
};

/// One registered component as the dialogs list it.
struct SUserDefComponentEntry {
    std::string sName;
    ComponentClassId classId{};
};

/// The registered components of the user-defined transformation kind and how to make them.

/// A component or table list as the user-defined dialogs show it: the names sorted without regard
/// to case with "(none)" where it sorts. `items` gets the texts, `itemData` each entry's position
/// in `entries` (-1 for "(none)"); answers the position of "(none)". Each entry is a name and its
/// position in the caller's list.
int SortedWithNone(std::vector<std::pair<std::string, int>> entries, std::vector<std::string>& items,
                   std::vector<int>& itemData);

/// "User-Defined Transformation" or "User-Defined Analysis": the category of a component kind.
std::string ComponentKindName(udplugin::ComponentKind kind);
/// The box that tells how "&Locate..." ended: the class registered and the kind it belongs to now,
/// or the library at `sPath` that was refused, with the reason.
std::string LocateOutcomeText(udplugin::ComponentKind kind, const udplugin::SRegisterOutcome& o,
                              const std::string& sPath);

/// The component of combo entry nSel (its position in `components` from `itemData`) made by the
/// catalog; null for "(none)" or without a catalog. Throws COleDispatchException naming the
/// component when the catalog cannot make it.
template <class TCatalog>
auto CreateChosenComponent(TCatalog* pCatalog, const std::vector<SUserDefComponentEntry>& components,
                           const std::vector<int>& itemData, int nSel)
{
    using TDrv = decltype(pCatalog->Create(components.front(), std::declval<std::string&>()));
    const int nIdx = nSel >= 0 && size_t(nSel) < itemData.size() ? itemData[size_t(nSel)] : -1;
    if (nIdx < 0 || size_t(nIdx) >= components.size() || !pCatalog)
        return TDrv();
    const SUserDefComponentEntry& e = components[size_t(nIdx)];
    std::string sError;
    TDrv p = pCatalog->Create(e, sError);
    if (!p)
        throw COleDispatchException(sError.empty() ? "The component could not be created" : sError,
                                    int32_t(0x80004005u), e.sName);
    return p;
}

class IUserDefCatalog {
public:
    virtual ~IUserDefCatalog() = default;
    /// The registered components (read again at every call).
    virtual std::vector<SUserDefComponentEntry> Scan() = 0;
    /// A driver of the entry's component, its parameters the component's defaults; null with
    /// `sError` when it cannot be made.
    virtual std::unique_ptr<CVeltTransformationDrv> Create(const SUserDefComponentEntry& entry,
                                                           std::string& sError) = 0;
    /// Lets the user register a component library; returns when that is over.
    virtual void Locate() = 0;
};

/// Installs the catalog (not owned; null for none) and returns the one it replaces.
IUserDefCatalog* SetUserDefCatalog(IUserDefCatalog* pCatalog);
IUserDefCatalog* GetUserDefCatalog();

/// The placeholder texts of the scope warnings for a capability mask.
std::string UserDefColumnsText(int32_t nCaps);
std::string UserDefRowsText(int32_t nCaps);

class CUserDefTransDlg : public CEditScopeDlg {
public:
    CUserDefTransDlg();
    ~CUserDefTransDlg() override;

    /// A second driver of the chosen component (the same instance, so the parameters set here
    /// reach the task), or null when none is chosen. The caller owns it.
    std::unique_ptr<CVeltTransformationDrv> GetCurrentTransCopy() const;
    const CVeltTransformationDrv* GetCurrentTrans() const { return m_pCurrentTrans.get(); }
    /// The entries of the function list, sorted, "(none)" among them.
    const std::vector<std::string>& FunctionItems() const { return Control(IDC_UDT_FUNCTION)->items; }

protected:
    void InitOwn() override;
    void OnOwnClick(int32_t nId) override;
    void OnOwnComboSelect(int32_t nId) override;
    void OnVarSetChanged() override { UpdateCapabilities(); }
    void OnSamSetChanged() override { UpdateCapabilities(); }
    bool DoOK() override;

private:
    void UpdateFunctionCombo();
    void UpdateCapabilities();
    void OnSelectFunction();
    void OnButtonParameters();
    void OnButtonLocate();

    std::vector<SUserDefComponentEntry> m_components;
    std::vector<int> m_itemData; // per list entry: the component index, -1 for "(none)"
    std::unique_ptr<CVeltTransformationDrv> m_pCurrentTrans;
    bool m_bSamScopeWarned = false;
    bool m_bVarScopeWarned = false;
};
