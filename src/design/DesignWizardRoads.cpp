// The roads of the design wizard: which sheets run in which order, with which pages, and how the
// end code of one sheet decides the next.

#include "base/Assert.h"
#include "datatable/RawDesignData.h"
#include "design/DesignDlgs.h"
#include "design/DesignSheet.h"

// Group numbers count from 1, so group 1 reads kGroups[0]; 0, 7 or a negative number falls through
// to the empty list. Both tables are static, which keeps the returned reference valid after the
// call.
const std::vector<int32_t>& WizardPageGroup(int32_t nGroup)
{
    static const std::vector<int32_t> kNone;
    static const std::vector<int32_t> kGroups[] = {
        {6024},
        {6021},
        {6025},
        {6026},
        {6033, 6035, 6003, 6035, 6004, 6037, 6038, 6039, 6007, 6008, 6040, 6029, 6027},
        {6034, 6035, 6013, 6035, 6014, 6037, 6038, 6039, 6019, 6017, 6040, 6029, 6030, 6028},
    };
    return nGroup >= 1 && nGroup <= 6 ? kGroups[nGroup - 1] : kNone;
}

namespace {
// An unset factory and a factory that returns null end the same way: the check reports under the
// given tag and the caller gets null. Callers turn that into WIZ_CANCELLED before touching the
// sheet.
std::unique_ptr<IDesignSheet> MakeSheet(const DesignSheetFactory& f, CDesignDlgs& r, const char* tag)
{
    std::unique_ptr<IDesignSheet> p = f ? f(r) : nullptr;
    VCHECK_EXPR(p != nullptr, "m_pDesWizardSheet != NULL", tag);
    return p;
}
} // namespace

// Alternates between the build-mode sheet and the road chosen on it. WIZ_BACK from a road opens
// the build-mode sheet again; any other code from either sheet ends the loop and is returned.
int32_t CDesignDlgs::CreateDesign(int32_t nFileTypeCode, CRawDesignData* pExiDesign, bool bNoExtend)
{
    m_nFileTypeCode = nFileTypeCode;
    m_nBuildMode = 1;
    m_bModifyIsAllowed = true;
    m_bExtendIsAllowed = !bNoExtend;
    // A null argument leaves the record stored earlier in place.
    if (pExiDesign)
        m_pExiRawDesignData = pExiDesign;
    m_nEntryKind = 1;
    int32_t nResult = WIZ_CANCELLED;
    for (;;) {
        auto sheet = MakeSheet(m_SheetFactory, *this, "CDesignDlgs::CreateDesign-1");
        if (!sheet)
            return WIZ_CANCELLED;
        sheet->AddGroup(PAGES_HOW_TO_BUILD);
        nResult = sheet->Run();
        m_nLastPage = -1;
        if (nResult != WIZ_FINISHED)
            break;
        // Both choices must be read before the reset below destroys the sheet; the road then makes
        // a sheet of its own.
        const bool bExtend = sheet->ChoseExtend();
        const bool bModify = sheet->ChoseModify();
        sheet.reset();
        // Settings are cleared only when the chosen mode differs from the current one, so going
        // back and choosing the same road again keeps what was entered.
        if (bExtend != m_bExtend || bModify != m_bModify) {
            ResetSettings(bModify, bExtend);
            if (bModify || bExtend)
                ReadExistingFile(true);
        }
        if (bModify)
            nResult = ModifyDesign(nullptr);
        else if (bExtend)
            nResult = ExtendDesign(nullptr, m_nExtend, false);
        else
            nResult = CreateDesignFromScratch(nFileTypeCode);
        if (nResult != WIZ_BACK)
            break;
    }
    return nResult;
}

int32_t CDesignDlgs::CreateDesignFromScratch(int32_t nFileTypeCode)
{
    m_nFileTypeCode = nFileTypeCode;
    // Set only on direct entry: through CreateDesign the mode is already 1 and stays so.
    if (m_nBuildMode == 0)
        m_nBuildMode = 2;
    auto sheet = MakeSheet(m_SheetFactory, *this, "CDesignDlgs::CreateDesignFromScratch() 1");
    if (!sheet)
        return WIZ_CANCELLED;
    sheet->AddGroup(PAGES_DESIGN_TYPE);
    if (m_nEntryKind == 0)
        m_nEntryKind = 2;
    sheet->AddGroup(PAGES_NEW_DESIGN);
    const int32_t nResult = sheet->Run();
    m_nLastPage = sheet->GetLastPage();
    return nResult;
}

// Without a record the sheet begins with the selection page; with one, that page is left out and
// the record is loaded here.
int32_t CDesignDlgs::ModifyDesign(CRawDesignData* pExiDesign)
{
    // Has to be saved before m_bModify is set below, or the reload test could not tell a first
    // visit from a repeated one.
    const bool bWasModify = m_bModify;
    if (m_nBuildMode == 0)
        m_nBuildMode = 3;
    auto sheet = MakeSheet(m_SheetFactory, *this, "CDesignDlgs::ModifyDesign() 1");
    if (!sheet)
        return WIZ_CANCELLED;
    m_bModify = true;
    m_bExtend = false;
    bool bSkipAhead = false;
    if (!pExiDesign) {
        sheet->AddGroup(PAGES_SELECT_EXISTING);
        if (m_nEntryKind == 0)
            m_nEntryKind = 3;
    } else {
        // The same record under modification again keeps its settings; another record, or a change
        // from another mode, resets and rereads.
        if (pExiDesign != m_pExiRawDesignData || !bWasModify) {
            ResetSettings(true, false);
            m_nDesignType = FileTypeToDesignType(pExiDesign->GetFileTypeCode());
            VCHECK_EXPR(m_nDesignType != 0, "nId != 0", "CDesignDlgs::ModifyDesign() 2");
            m_sExistingDesign = pExiDesign->GetFileName();
            m_pExiRawDesignData = pExiDesign;
            ReadExistingFile(false);
        }
        bSkipAhead = m_nDesignType != IDCD_MIXTURE;
        if (m_nEntryKind == 0)
            m_nEntryKind = 5;
    }
    sheet->AddGroup(PAGES_NEW_DESIGN);
    // No selection page was added in this case, so index 2 is the third page of PAGES_NEW_DESIGN,
    // template 6003.
    if (bSkipAhead)
        sheet->SetStartPage(2);
    const int32_t nResult = sheet->Run();
    m_nLastPage = sheet->GetLastPage();
    return nResult;
}

int32_t CDesignDlgs::ExtendDesign(CRawDesignData* pExiDesign, int32_t AnExtend, bool bPresetType)
{
    if (m_nBuildMode == 0)
        m_nBuildMode = 4;
    // Extension starts from one of these three types; any other type resets the settings and
    // begins as IDCD_FRACTFACT.
    if (m_nDesignType != IDCD_FRACTFACT && m_nDesignType != IDCD_FULLFACT && m_nDesignType != IDCD_CENCOMP) {
        ResetSettings(false, true);
        m_nDesignType = m_nExiType = IDCD_FRACTFACT;
        m_nExtend = 0;
    }
    auto sheet = MakeSheet(m_SheetFactory, *this, "CDesignDlgs::ExtendDesign-1");
    if (!sheet)
        return WIZ_CANCELLED;
    m_bExtend = true;
    m_bModify = false;
    m_bTypePreset = bPresetType;
    if (pExiDesign)
        m_pExiRawDesignData = pExiDesign;
    // Zero means no preset and keeps m_nExtend. A nonzero argument was passed by value, so it
    // outlives the reset above.
    if (AnExtend != 0)
        m_nExtend = AnExtend;
    sheet->AddGroup(PAGES_SELECT_EXISTING);
    sheet->AddGroup(PAGES_TYPE_OF_EXTEND);
    if (m_nEntryKind == 0)
        m_nEntryKind = 3;
    sheet->AddGroup(PAGES_EXTEND);
    const int32_t nResult = sheet->Run();
    m_nLastPage = sheet->GetLastPage();
    return nResult;
}
