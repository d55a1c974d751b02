/*
 * Lets the user pick a registered component for a chosen variable and sample set, and supplies
 * list and text helpers for such dialogs. The installed catalog yields the entries, SortedWithNone
 * orders them for the combo, and m_itemData leads from a selected row back to the entry in
 * m_components that is created. A change of component or scope ends in UpdateCapabilities, which
 * asks the component what it may do and sets the OK and Parameters buttons. DoOK relies on that
 * button state, and GetCurrentTransCopy hands out a shared driver.
 */
#include "editdlgs/UserDefDlgs.h"

#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "platform/Exceptions.h"
#include "plugins/ComponentAbi.h"

#include <algorithm>

namespace {

// Returning a function-local static by reference lets the setter and the getter work on one slot,
// which is null until a catalog is installed.
IUserDefCatalog*& Catalog()
{
    static IUserDefCatalog* s_p = nullptr;
    return s_p;
}

constexpr const char* kNone = "(none)";

std::string Lower(std::string s)
{
    // The cast is needed because tolower is undefined for the negative values a plain char can
    // have.
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

std::string ComponentKindName(udplugin::ComponentKind kind)
{
    return kind == udplugin::ComponentKind::Analysis3D ? "User-Defined Analysis"
                                                       : "User-Defined Transformation";
}

std::string LocateOutcomeText(udplugin::ComponentKind kind, const udplugin::SRegisterOutcome& o,
                              const std::string& sPath)
{
    const std::string sKind = ComponentKindName(kind);
    if (o.bRegistered)
        return "The class \"" + o.record.name + "\"\nwas successfully registered as belonging to the\n" +
               sKind + " category.";
    return "The library \"" + sPath + "\"\ndoesn't seem to be a proper Veltrane\n" + sKind +
           " component.\n\nRegistration cancelled!" + (o.message.empty() ? "" : "\n\n" + o.message);
}

int SortedWithNone(std::vector<std::pair<std::string, int>> entries, std::vector<std::string>& items,
                   std::vector<int>& itemData)
{
    // "(none)" is sorted along with the rest, so its row isn't fixed: '(' comes before letters,
    // but a name starting with '#' goes ahead of it. For {"Zeta", 0} and {"alpha", 1} the rows
    // become "(none)", "alpha", "Zeta", itemData becomes -1, 1, 0 and the answer is 0.
    entries.emplace_back(kNone, -1);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return Lower(a.first) < Lower(b.first); });
    items.clear();
    itemData.clear();
    int nNone = 0;
    for (const auto& [s, n] : entries) {
        if (n < 0)
            nNone = int(items.size());
        items.push_back(s);
        itemData.push_back(n);
    }
    return nNone;
}

IUserDefCatalog* SetUserDefCatalog(IUserDefCatalog* pCatalog)
{
    IUserDefCatalog* pOld = Catalog();
    Catalog() = pCatalog;
    return pOld;
}

IUserDefCatalog* GetUserDefCatalog()
{
    return Catalog();
}

// Expects at least one column bit, since without the insert bit the text falls to "delete
// columns". Insert columns plus delete rows, for instance, gives "insert columns, and modify
// rows".
std::string UserDefColumnsText(int32_t nCaps)
{
    std::string s;
    if (nCaps & VELT_CAP_INSERT_COLUMNS)
        s = std::string("insert") + (nCaps & VELT_CAP_DELETE_COLUMNS ? " or delete" : "") + " columns";
    else
        s = "delete columns";
    if (nCaps & (VELT_CAP_INSERT_ROWS | VELT_CAP_DELETE_ROWS))
        s += ", and modify rows";
    return s;
}

std::string UserDefRowsText(int32_t nCaps)
{
    std::string s;
    if (nCaps & VELT_CAP_INSERT_ROWS)
        s = std::string("insert") + (nCaps & VELT_CAP_DELETE_ROWS ? " or delete" : "") + " rows";
    else
        s = "delete rows";
    if (nCaps & (VELT_CAP_INSERT_COLUMNS | VELT_CAP_DELETE_COLUMNS))
        s += ", and modify columns";
    return s;
}

CUserDefTransDlg::CUserDefTransDlg()
    : CEditScopeDlg(EEditDlgKind::UserDefTrans, 9057, "User-Defined Transformation", true)
{}

CUserDefTransDlg::~CUserDefTransDlg() = default;

std::unique_ptr<CVeltTransformationDrv> CUserDefTransDlg::GetCurrentTransCopy() const
{
    return m_pCurrentTrans ? m_pCurrentTrans->Share() : nullptr;
}

void CUserDefTransDlg::InitOwn()
{
    AddList(IDC_UDT_FUNCTION, {}, -1);
    AddButton(IDC_UDT_PARAMETERS);
    AddButton(IDC_UDT_LOCATE);
    AddButton(IDC_EDLG_OK);
    // The scan has to come before the combo is filled, because the combo's data are indexes into
    // m_components. With no component held, UpdateCapabilities then leaves OK and Parameters
    // disabled.
    m_pCurrentTrans.reset();
    m_components = Catalog() ? Catalog()->Scan() : std::vector<SUserDefComponentEntry>{};
    UpdateFunctionCombo();
    UpdateCapabilities();
}

void CUserDefTransDlg::UpdateFunctionCombo()
{
    std::vector<std::pair<std::string, int>> entries;
    for (size_t i = 0; i < m_components.size(); ++i)
        entries.emplace_back(m_components[i].sName, int(i));
    std::vector<std::string> items;
    const int nNone = SortedWithNone(std::move(entries), items, m_itemData);
    AddList(IDC_UDT_FUNCTION, std::move(items), nNone);
    m_bSamScopeWarned = false;
    m_bVarScopeWarned = false;
}

void CUserDefTransDlg::OnOwnComboSelect(int32_t nId)
{
    if (nId == IDC_UDT_FUNCTION)
        OnSelectFunction();
}

void CUserDefTransDlg::OnOwnClick(int32_t nId)
{
    if (nId == IDC_UDT_PARAMETERS)
        OnButtonParameters();
    else if (nId == IDC_UDT_LOCATE)
        OnButtonLocate();
}

void CUserDefTransDlg::OnSelectFunction()
{
    try {
        // Dropping the old component first means that a failed creation leaves none held, and
        // UpdateCapabilities, called outside the try block, then disables the buttons. The flags
        // restart so that the new component can give its own warnings.
        m_pCurrentTrans.reset();
        m_bSamScopeWarned = false;
        m_bVarScopeWarned = false;
        m_pCurrentTrans =
            CreateChosenComponent(Catalog(), m_components, m_itemData, GetCurSel(IDC_UDT_FUNCTION));
    } catch (...) {
        ReportCaughtException("Unable to use this function", std::current_exception());
    }
    UpdateCapabilities();
}

void CUserDefTransDlg::UpdateCapabilities()
{
    // Both start as false, so "(none)", a missing scope or a failing capability query ends with
    // the buttons disabled.
    bool bOK = false, bParams = false;
    try {
        if (m_pCurrentTrans && pScopeInfo) {
            try {
                const CSet* pVarSet = pScopeInfo->GetVarSetFromCombo(&VarCombo());
                const CSet* pSamSet = pScopeInfo->GetSamSetFromCombo(&SamCombo());
                if (VCHECK_EXPR(pVarSet != nullptr, "pVarSet != NULL",
                                "CUserDefTransDlg::UpdateCapabilities-1") &&
                    VCHECK_EXPR(pSamSet != nullptr, "pSamSet != NULL",
                                "CUserDefTransDlg::UpdateCapabilities-2")) {
                    int32_t nCaps = 0;
                    const int32_t sc = m_pCurrentTrans->GetCapabilities(pVarSet->GetSize(true),
                                                                        pSamSet->GetSize(true), nCaps);
                    if (sc < 0)
                        throw COleException(sc);
                    // The scope tests below change bOK but not bParams, so Parameters stays
                    // available while the scope is still refused.
                    bOK = true;
                    bParams = (nCaps & VELT_CAP_PARAMETERS) != 0;
                    const bool bCols = (nCaps & (VELT_CAP_INSERT_COLUMNS | VELT_CAP_DELETE_COLUMNS)) != 0;
                    const bool bRows = (nCaps & (VELT_CAP_INSERT_ROWS | VELT_CAP_DELETE_ROWS)) != 0;
                    // For a component that may change columns, 15 samples selected in a table of
                    // 20 rows fail here and OK goes off. The row test sits in the else branch, so
                    // a component that may change both gets one message at a time, samples first.
                    if (bCols && pSamSet->GetSize(false) != pScopeInfo->GetMaxRow()) {
                        bOK = false;
                        // Keeps the message from coming back at each change of scope, though OK is
                        // still disabled. The flag stays set until another function is chosen or
                        // the list is refilled.
                        if (!m_bSamScopeWarned) {
                            m_bSamScopeWarned = true;
                            Message(
                                "This function reports the possibility that it might\n" +
                                UserDefColumnsText(nCaps) +
                                ".\nThis can only be supported if you select a sample set\ncontaining all "
                                "your samples as your scope.");
                        }
                    } else if (bRows && pVarSet->GetSize(false) != pScopeInfo->GetMaxCol()) {
                        bOK = false;
                        if (!m_bVarScopeWarned) {
                            m_bVarScopeWarned = true;
                            Message("This function reports the possibility that it might\n" +
                                    UserDefRowsText(nCaps) +
                                    ".\n\nThis can only be supported if you select a variable "
                                    "set\ncontaining all "
                                    "the variables as your scope.");
                        }
                    }
                }
            } catch (...) {
                ReportCaughtException("Unable to proceed", std::current_exception());
            }
        }
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
    Enable(IDC_EDLG_OK, bOK);
    Enable(IDC_UDT_PARAMETERS, bParams);
}

void CUserDefTransDlg::OnButtonParameters()
{
    if (!m_pCurrentTrans || !pScopeInfo)
        return;
    try {
        const CSet* pVarSet = pScopeInfo->GetVarSetFromCombo(&VarCombo());
        const CSet* pSamSet = pScopeInfo->GetSamSetFromCombo(&SamCombo());
        if (!VCHECK_EXPR(pVarSet != nullptr, "pVarSet != NULL", "CUserDefTransDlg::OnButtonParameters-1") ||
            !VCHECK_EXPR(pSamSet != nullptr, "pSamSet != NULL", "CUserDefTransDlg::OnButtonParameters-2"))
            return;
        const int32_t sc = m_pCurrentTrans->ModifyParameters(pVarSet->GetSize(true), pSamSet->GetSize(true));
        if (sc < 0)
            throw COleException(sc);
    } catch (...) {
        ReportCaughtException("Unable to modify parameters", std::current_exception());
    }
}

void CUserDefTransDlg::OnButtonLocate()
{
    try {
        if (Catalog())
            Catalog()->Locate();
        // The list is rebuilt however Locate ended, so the selection returns to "(none)" and OK is
        // disabled until a function is chosen again.
        m_pCurrentTrans.reset();
        m_components = Catalog() ? Catalog()->Scan() : std::vector<SUserDefComponentEntry>{};
        UpdateFunctionCombo();
        UpdateCapabilities();
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}

bool CUserDefTransDlg::DoOK()
{
    // The button state carries the verdict of UpdateCapabilities on the scope, which this method
    // doesn't work out itself.
    if (!m_pCurrentTrans || !IsEnabled(IDC_EDLG_OK))
        return false;
    if (!CheckCombos())
        return false;
    TakeSetNames();
    if (!LookUpSets("CUserDefTransDlg::OnOK-1"))
        return false;
    if (!CellTest("The selected vector(s) contain locked cells, missing data or levelled/mixture variables.\n"
                  "User-defined transformations cannot be performed on such vectors"))
        return false;
    if (!UpdateData(true))
        return false;
    // Reached after the tests have passed, so a refused OK doesn't store its sets as defaults.
    StoreDefaultSets();
    return true;
}
