/*
 * Runs the dialog that applies a loadable analysis component to a three-way x table and a separate
 * y table. Opening it scans the registered catalog and fills a function list and a datasheet list;
 * choosing a function creates its component. The Parameters button then does the main work: it
 * checks the intervals, stores them as named sets in the two tables and passes counts and texts to
 * the component. OK is refused until that step has run, because the opener gets set names that
 * only mean something once those sets exist.
 */
#include "editdlgs/UserDefAnalysisDlg.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "base/Hourglass.h"
#include "datatable/Raw3DData.h"
#include "platform/Exceptions.h"
#include "platform/UserHooks.h"

#include <algorithm>
#include <cctype>

namespace {

// Returns a reference to one function-local slot, so the setter and the getter below share it and
// it is initialised on first use. It is null until a catalog is registered, and callers test for
// that.
IUserDefAnalysisCatalog*& Catalog()
{
    static IUserDefAnalysisCatalog* s_p = nullptr;
    return s_p;
}

// Fixed names link the Parameters step, which creates the sets, to DoOK, which hands out the first
// two names. The first two sets live in the x table, the third in the y table.
constexpr const char* kPriSet = "PriVarSet";
constexpr const char* kSecSet = "SecVarSet";
constexpr const char* kYSet = "y-data";

std::string Lower(std::string s)
{
    // The cast matters: tolower is undefined for negative values, which a plain char can hold for
    // non-ASCII letters.
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void Exclaim(const std::string& s)
{
    plat::Hooks().MessageBox(s, plat::MB_OK | plat::MB_ICONEXCLAMATION, 0);
}

/// Puts a new set of that name, type and interval in place of one of the same name (or last).
void ReplaceSet(CSetList& list, const std::string& sName, int32_t nType, const std::string& sInterval)
{
    // The new set is built before the old one is erased, so an exception during construction
    // leaves the list unchanged.
    auto p = std::make_unique<CSet>(sInterval);
    // The type first: a typed set takes its type's name, which the given name then replaces.
    p->SetSetType(nType);
    p->SetSetName(sName);
    // Removes all sets of that name, which also ends the life of any pointer still held to them.
    // Null entries are skipped by the test and stay in the list.
    std::erase_if(list, [&](const std::unique_ptr<CSet>& s) { return s && s->GetSetName() == sName; });
    list.push_back(std::move(p));
}

} // namespace

// Takes no ownership: the pointer has to stay valid while dialogs use it. The previous catalog is
// returned so that a caller can put it back.
IUserDefAnalysisCatalog* SetUserDefAnalysisCatalog(IUserDefAnalysisCatalog* pCatalog)
{
    IUserDefAnalysisCatalog* pOld = Catalog();
    Catalog() = pCatalog;
    return pOld;
}

IUserDefAnalysisCatalog* GetUserDefAnalysisCatalog()
{
    return Catalog();
}

CUserDefAnalysisDlg::CUserDefAnalysisDlg()
    : CEditScopeDlg(EEditDlgKind::UserDefTrans, 9070, "User-Defined Analysis", true, true, false)
{}

CUserDefAnalysisDlg::~CUserDefAnalysisDlg() = default;

// Samples come first: 20, 5 and 8 give "( 20 x 5 x 8 )".
std::string CUserDefAnalysisDlg::SizeText(int32_t nSams, int32_t nPri, int32_t nSec)
{
    return "( " + std::to_string(nSams) + " x " + std::to_string(nPri) + " x " + std::to_string(nSec) + " )";
}

// Gives the caller an owning pointer of its own through Share, while the dialog keeps its
// component. The result is null when no function is loaded.
std::unique_ptr<IUserDefAnalysisDrv> CUserDefAnalysisDlg::GetCurrentTransCopy() const
{
    return m_pCurrentTrans ? m_pCurrentTrans->Share() : nullptr;
}

void CUserDefAnalysisDlg::InitOwn()
{
    BindString(IDC_UDA_PRIMARY, &sPriVarInterval);
    BindString(IDC_UDA_SECONDARY, &sSecVarInterval);
    BindString(IDC_UDA_Y, &sYVarInterval);
    AddList(IDC_UDA_DATASHEET, {}, -1);
    AddList(IDC_UDA_FUNCTION, {}, -1);
    AddButton(IDC_UDT_PARAMETERS);
    AddButton(IDC_UDT_LOCATE);
    AddButton(IDC_EDLG_OK);
    bParamsSet = false;
    // Only a three-way table supplies the mode sizes that later bound the primary and secondary
    // intervals.
    if (const auto* t3 = dynamic_cast<const CRaw3DData*>(pXTable)) {
        m_nNumPriVars = t3->GetNumPriVars();
        m_nNumSecVars = t3->GetNumSecVars();
        m_nNumSams = t3->GetNumSam();
    }
    m_pCurrentTrans.reset();
    m_components = Catalog() ? Catalog()->Scan() : std::vector<SUserDefComponentEntry>{};
    UpdateFunctionCombo();
    UpdateDatasheetCombo();
    EnableByFunction();
    UpdateData(false);
}

void CUserDefAnalysisDlg::UpdateFunctionCombo()
{
    // Each name travels with its index in m_components, so m_itemData can lead from a list row
    // back to the component. The list and that map must be rebuilt whenever m_components changes.
    std::vector<std::pair<std::string, int>> entries;
    for (size_t i = 0; i < m_components.size(); ++i)
        entries.emplace_back(m_components[i].sName, int(i));
    std::vector<std::string> items;
    const int nNone = SortedWithNone(std::move(entries), items, m_itemData);
    AddList(IDC_UDA_FUNCTION, std::move(items), nNone);
}

void CUserDefAnalysisDlg::UpdateDatasheetCombo()
{
    m_tables = ListOpenDataTables();
    std::vector<std::pair<std::string, int>> entries;
    // The x table cannot be its own y table, so it is left out by pointer and by title, ignoring
    // case. With x at index 0 and two others at 1 and 2, only 1 and 2 become entries; rows
    // therefore have to go through m_sheetData.
    for (size_t i = 0; i < m_tables.size(); ++i)
        if (Lower(m_tables[i].sTitle) != Lower(sXTitle) && m_tables[i].pTable != pXTable)
            entries.emplace_back(m_tables[i].sTitle, int(i));
    std::vector<std::string> items;
    const int nNone = SortedWithNone(std::move(entries), items, m_sheetData);
    AddList(IDC_UDA_DATASHEET, std::move(items), nNone);
}

void CUserDefAnalysisDlg::EnableByFunction()
{
    // Greater than zero excludes both no selection (-1) and the first row.
    const bool b = GetCurSel(IDC_UDA_FUNCTION) > 0;
    Enable(IDC_EDLG_OK, b);
    Enable(IDC_UDT_PARAMETERS, b);
}

void CUserDefAnalysisDlg::OnOwnComboSelect(int32_t nId)
{
    if (nId != IDC_UDA_FUNCTION)
        return;
    EnableByFunction();
    try {
        // Dropping the old component first means that a failed creation leaves none, and the
        // Parameters button then does nothing.
        m_pCurrentTrans.reset();
        m_pCurrentTrans =
            CreateChosenComponent(Catalog(), m_components, m_itemData, GetCurSel(IDC_UDA_FUNCTION));
    } catch (...) {
        ReportCaughtException("Unable to use this function", std::current_exception());
    }
}

void CUserDefAnalysisDlg::OnOwnClick(int32_t nId)
{
    if (nId == IDC_UDT_PARAMETERS) {
        OnButtonParameters();
    } else if (nId == IDC_UDT_LOCATE) {
        try {
            if (Catalog())
                Catalog()->Locate();
            m_pCurrentTrans.reset();
            m_components = Catalog() ? Catalog()->Scan() : std::vector<SUserDefComponentEntry>{};
            UpdateFunctionCombo();
        } catch (...) {
            ReportCaughtException("Unable to proceed", std::current_exception());
        }
    }
}

bool CUserDefAnalysisDlg::ValidateSetInterval(int32_t nEditId, const std::string& sText, int32_t nMax)
{
    CHourglass wait;
    // Stays -1 unless the parser reports a position; with one, only the offending character is
    // selected, otherwise the whole field.
    int32_t nErr = -1;
    if (!CSet::IsValid(std::string_view(sText), &nErr)) {
        Message("You have specified an invalid set interval. Please retype");
        if (nErr >= 0)
            SelectCharsIn(nEditId, nErr, nErr + 1);
        else
            SelectAllIn(nEditId);
        return false;
    }
    const CSet s{std::string_view(sText)};
    // With nMax 5, "1-5" passes and "2-7" is refused because 7 exceeds 5. An empty set has no
    // bounds to compare and passes; the caller has already turned away blank text.
    if (!s.IsEmpty() && (s.GetMin() < 1 || s.GetMax() > nMax)) {
        Message("Set interval must be within the range 1 - " + std::to_string(nMax) + ".\nPlease retype");
        SelectAllIn(nEditId);
        return false;
    }
    return true;
}

void CUserDefAnalysisDlg::OnButtonParameters()
{
    if (!UpdateData(true) || !m_pCurrentTrans || !pScopeInfo || !pXTable)
        return;
    try {
        const CSet* pSamSet = pScopeInfo->GetSamSetFromCombo(&SamCombo());
        if (!VCHECK_EXPR(pSamSet != nullptr, "pSamSet != NULL", "CUserDefAnalysisDlg::OnButtonParameters-1"))
            return;
        const int nSheet = GetCurSel(IDC_UDA_DATASHEET);
        const int nTable =
            nSheet >= 0 && size_t(nSheet) < m_sheetData.size() ? m_sheetData[size_t(nSheet)] : -1;
        // A negative index marks a row without a table behind it, so it must be caught before
        // m_tables is indexed below.
        if (nTable < 0) {
            Exclaim("Please select the datasheet name");
            return;
        }
        sPriVarInterval = Trimmed(sPriVarInterval);
        sSecVarInterval = Trimmed(sSecVarInterval);
        sYVarInterval = Trimmed(sYVarInterval);
        if (sPriVarInterval.empty() || sSecVarInterval.empty() || sYVarInterval.empty()) {
            Exclaim("Please select the primary, secondary variable modes and y data");
            return;
        }
        CHourglass wait;
        if (!ValidateSetInterval(IDC_UDA_PRIMARY, sPriVarInterval, m_nNumPriVars))
            return;
        // Each set is stored as soon as its interval passes, so a refusal further down leaves the
        // earlier ones in place; the next attempt replaces them by name.
        ReplaceSet(pXTable->GetVarSets(), kPriSet, SET_ANYPRIVARS, sPriVarInterval);
        if (!ValidateSetInterval(IDC_UDA_SECONDARY, sSecVarInterval, m_nNumSecVars))
            return;
        ReplaceSet(pXTable->GetVarSets(), kSecSet, SET_ANYSECVARS, sSecVarInterval);
        pYTable = m_tables[size_t(nTable)].pTable;
        if (!VCHECK_EXPR(pYTable != nullptr, "pYDataDoc != NULL",
                         "CUserDefAnalysisDlg::OnButtonParameters-2"))
            return;
        // The y interval can only be checked once the table is known, since its variable count is
        // the upper limit.
        if (!ValidateSetInterval(IDC_UDA_Y, sYVarInterval, pYTable->GetNumVar()))
            return;
        // The y table must hold every sample of the scope.
        if (!pSamSet->IsEmpty() && pSamSet->GetMax() > pYTable->GetNumSam()) {
            Message("The y-data table has only " + std::to_string(pYTable->GetNumSam()) +
                    " samples: the sample set must lie within them");
            return;
        }
        ReplaceSet(pYTable->GetVarSets(), kYSet, SET_ANYVARS, sYVarInterval);
        sYVarSetName = kYSet;
        if (pSamSet->GetSetType() != SET_ALLSAMS) {
            // One copy of the sample set in the y table, replaced by name.
            auto copy = std::make_unique<CSet>(*pSamSet);
            const std::string sName = pSamSet->GetSetName();
            std::erase_if(pYTable->GetSamSets(),
                          [&](const std::unique_ptr<CSet>& s) { return s && s->GetSetName() == sName; });
            pYTable->GetSamSets().push_back(std::move(copy));
            sYSamSetName = sName;
        }
        const CSet pri{std::string_view(sPriVarInterval)}, sec{std::string_view(sSecVarInterval)};
        std::string sSamText;
        pSamSet->BuildIntervalString(sSamText, 10);
        // The three counts describe the chosen sets, whereas the size text describes the whole x
        // table as read in InitOwn.
        const int32_t sc = m_pCurrentTrans->ModifyParameters(
            pri.GetSize(true), sec.GetSize(true), pSamSet->GetSize(true), sSamText, sPriVarInterval,
            sSecVarInterval, sYVarInterval, SizeText(m_nNumSams, m_nNumPriVars, m_nNumSecVars));
        bParamsSet = true;
        // Negative codes are failures, as with HRESULT; throwing sends them to the same report as
        // any other exception here.
        if (sc < 0)
            throw COleException(sc);
    } catch (...) {
        ReportCaughtException("Unable to modify parameters", std::current_exception());
    }
}

bool CUserDefAnalysisDlg::DoOK()
{
    if (SamCombo().GetCurSel() < 0) {
        Message(kEdlgNoSamSet);
        return false;
    }
    if (!bParamsSet) {
        Message("Please set the parameters via the Parameters... button");
        return false;
    }
    TakeSetNames();
    // The opener receives the names under which OnButtonParameters stored the sets, not the
    // interval texts.
    sPriVarSetName = kPriSet;
    sSecVarSetName = kSecSet;
    if (!VCHECK_EXPR(pScopeInfo->GetSamSetFromCombo(&SamCombo()) != nullptr, "pSamSet != NULL",
                     "CUserDefAnalysisDlg::OnOK-2"))
        return false;
    if (!UpdateData(true))
        return false;
    StoreDefaultSets(false, true);
    return true;
}
