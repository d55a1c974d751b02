/*
 * Holds the state behind the test-set dialog and transfers it to and from m_TestSetVal.
 * OnInitDialog fills the group variable list, then restores the method, sample text, group
 * selection and count; OnOK checks the fields of the active choice and writes the settings back.
 * Sample numbers appear in the text field as positions within the total sample set and are
 * converted in both directions. The level list always belongs to a selected group variable, so the
 * variable must be selected before a level is.
 */
#include "options/TestSetValSetupDlg.h"

#include "base/Assert.h"
#include "matrix/VarLevel.h"
#include "matrix/VarProps.h"
#include "numeric/Text.h"
#include "options/CrossValidation.h"
#include "options/EditChecks.h"
#include "options/VarPropsList.h"
#include "platform/UserHooks.h"

#include <algorithm>

CTestSetValSetupDlg::CTestSetValSetupDlg(CRawData* pRawData, const CSet* pTotSampleSet,
                                         const CSet* pKeepOutSet, const CSet* pSelectedSam,
                                         const CSet* pCatVar, const CSet* pDesVar,
                                         opt::CVarPropsList* pVarPropsList)
    : m_pRawData(pRawData), m_pTotSamSet(pTotSampleSet), m_pKeepOutSet(pKeepOutSet),
      m_pSelectedSam(pSelectedSam), m_pCatVar(pCatVar), m_pDesVar(pDesVar), m_pVarPropsList(pVarPropsList)
{
    const char* const kTag = "CTestSetValSetupDlg::CTestSetValSetupDlg";
    if (!VCHECK_EXPR(pTotSampleSet != nullptr, "pTotSampleSet != NULL", kTag)) {
        m_pTotSamSet = &m_Empty;
    }
    if (!VCHECK_EXPR(pKeepOutSet != nullptr, "pKeepOutSet != NULL", kTag)) {
        m_pKeepOutSet = &m_Empty;
    }
    if (!VCHECK_EXPR(pSelectedSam != nullptr, "pSelectedSam != NULL", kTag)) {
        m_pSelectedSam = &m_Empty;
    }
    VCHECK_EXPR(pRawData != nullptr, "pRawData != NULL", kTag);
    if (!VCHECK_EXPR(pCatVar != nullptr, "pCatVar != NULL", kTag)) {
        m_pCatVar = &m_Empty;
    }
    if (!VCHECK_EXPR(pDesVar != nullptr, "pDesVar != NULL", kTag)) {
        m_pDesVar = &m_Empty;
    }
    VCHECK_EXPR(pVarPropsList != nullptr, "pVarPropsList != NULL", kTag);
}

int CTestSetValSetupDlg::GetNumSamplesTextLimit() const
{
    // The limit is the number of digits in the selection size: 120 samples allow 3 characters. The
    // lower bound of 1 gives an empty selection a limit of one digit.
    return static_cast<int>(std::to_string(std::max(m_pSelectedSam->GetSize(), 1)).size());
}

bool CTestSetValSetupDlg::OnInitDialog()
{
    const int32_t N = m_pSelectedSam->GetSize();
    // At least three selected samples are needed, which also keeps the upper bound N - 2 used
    // below at 1 or more.
    if (N <= 2) {
        OptionMessage(IDS_TS_NOT_ENOUGH_SAMPLES, plat::MB_OK | plat::MB_ICONINFORMATION);
        return false;
    }
    // Category variables, then design variables that are not category variables.
    auto add = [this](const CSet& vars, const CSet* pSkip) {
        SETPOS pos = vars.GetHeadPosition();
        while (!pos.IsNull()) {
            const int32_t v = vars.GetNext(pos);
            if (pSkip == nullptr || !pSkip->HasMember(v)) {
                m_aGroupVars.push_back(
                    {m_pVarPropsList != nullptr ? m_pVarPropsList->GetColName(v) : std::string(), v});
            }
        }
    };
    add(*m_pCatVar, nullptr);
    // Passing the category set as the skip set keeps a variable that is in both sets from being
    // listed twice.
    add(*m_pDesVar, m_pCatVar);

    int m = m_TestSetVal.GetMethod();
    // The variable list has to be filled before this point, because a stored group method can only
    // be restored when there is a variable to group by; otherwise the manual method takes over.
    if (m_aGroupVars.empty() && m == IDC_GROUP) {
        m = IDC_MANUAL;
    }
    SetChoice(m == IDC_RANDOM || m == IDC_GROUP ? m : IDC_MANUAL);
    m_nFocusId = m_nChoice == IDC_RANDOM  ? IDC_NUMSAM
                 : m_nChoice == IDC_GROUP ? IDC_GROUPVAR
                                          : IDC_TESTSAMPLES;

    CSet manual;
    m_TestSetVal.GetManualTestSamples(&manual);
    // The field shows positions, not sample numbers. If the total set is {3, 5, 8} and the stored
    // test samples are {5, 8}, the text names positions 2 and 3; OnOK converts them back.
    m_sTestSamples = m_pTotSamSet->MembersToIndices(manual).GetIntervalString();

    int32_t nOperation = 0;
    int32_t nLevel = 1;
    const int32_t g = m_TestSetVal.GetGroup(m_pCatVar, m_pDesVar, &nOperation, &nLevel);
    if (g != 0 && !m_aGroupVars.empty()) {
        int nPos = 0;
        for (size_t i = 0; i < m_aGroupVars.size(); ++i) {
            if (m_aGroupVars[i].nData == g) {
                nPos = static_cast<int>(i);
            }
        }
        // This call must come before the stored selections are restored: it fills m_aLevels for
        // the variable and presets a level, which the lines below then overwrite.
        OnSelChangeGroupVariable(nPos);
        m_nOperationSel = nOperation == 1 ? 1 : 0;
        // The first level is the fallback when the stored one is not in the list; with no levels
        // at all the selection becomes -1, which OnOK tests.
        m_nLevelSel = 0;
        for (size_t i = 0; i < m_aLevels.size(); ++i) {
            if (m_aLevels[i].nData == nLevel) {
                m_nLevelSel = static_cast<int>(i);
            }
        }
        if (m_aLevels.empty()) {
            m_nLevelSel = -1;
        }
    }
    // A stored count is pulled into 1 to N - 2. With ten selected samples, 0 becomes 1 and 50
    // becomes 8.
    m_sNumSamples = std::to_string(std::clamp(m_TestSetVal.GetNumOfSamples(), 1, std::max(N - 2, 1)));
    return true;
}

void CTestSetValSetupDlg::SetChoice(int nRadio)
{
    // The group choice is refused without a variable to group by, and the earlier choice stays. An
    // unknown button id is ignored in the same way.
    if (nRadio == IDC_GROUP && m_aGroupVars.empty()) {
        return;
    }
    if (nRadio == IDC_MANUAL || nRadio == IDC_GROUP || nRadio == IDC_RANDOM) {
        m_nChoice = nRadio;
    }
}

bool CTestSetValSetupDlg::IsEnabled(int nId) const
{
    switch (nId) {
    case IDC_TESTSAMPLES:
    case IDC_SELECT:
        return m_nChoice == IDC_MANUAL;
    case IDC_GROUPVAR:
    case IDC_OPERATION:
    case IDC_LEVEL:
        return m_nChoice == IDC_GROUP && !m_aGroupVars.empty();
    case IDC_GROUP:
        return !m_aGroupVars.empty();
    case IDC_NUMSAM_LABEL:
    case IDC_NUMSAM:
        return m_nChoice == IDC_RANDOM;
    default:
        return true;
    }
}

void CTestSetValSetupDlg::OnSelChangeGroupVariable(int nPos)
{
    if (nPos < 0 || nPos >= static_cast<int>(m_aGroupVars.size())) {
        return;
    }
    m_nGroupVarSel = nPos;
    const int32_t v = m_aGroupVars[static_cast<size_t>(nPos)].nData;
    const CVarProps* p = m_pVarPropsList != nullptr ? m_pVarPropsList->GetVarProps(v) : nullptr;
    if (p == nullptr) {
        return;
    }
    m_aLevels.clear();
    int32_t i = 0;
    for (const auto& level : p->GetLevels()) {
        std::string s;
        if (const auto* cat = dynamic_cast<const CVarLevelCat*>(level.get())) {
            s = cat->GetTextValue();
        } else if (const auto* cont = dynamic_cast<const CVarLevelCont*>(level.get())) {
            s = FormatFloat(cont->GetValue(), 1, 2);
        }
        // A level of neither class still gets an entry, with an empty text, so nData stays equal
        // to the level's position counted from 0.
        m_aLevels.push_back({s, i++});
    }
    // The second level is preset when there are at least two, the only one when there is one, and
    // -1 marks an empty list.
    m_nLevelSel = m_aLevels.size() > 1 ? 1 : (m_aLevels.empty() ? -1 : 0);
}

std::string CTestSetValSetupDlg::GetText(int nId) const
{
    if (nId == IDC_TESTSAMPLES) {
        // A disabled field shows blank, but its text is kept in the member and reappears when the
        // choice is switched back.
        return IsEnabled(nId) ? m_sTestSamples : std::string();
    }
    if (nId == IDC_NUMSAM) {
        return IsEnabled(nId) ? m_sNumSamples : std::string();
    }
    return {};
}

void CTestSetValSetupDlg::SetText(int nId, const std::string& s)
{
    if (nId == IDC_TESTSAMPLES) {
        m_sTestSamples = s;
    } else if (nId == IDC_NUMSAM) {
        m_sNumSamples = s;
    }
}

bool CTestSetValSetupDlg::ValidateTestSamples()
{
    // The selection is converted to positions because the user types positions. With total set {3,
    // 5, 8} and selection {3, 8}, the legal entries are 1 and 3.
    const CSet legal = m_pTotSamSet->MembersToIndices(*m_pSelectedSam);
    if (!opt::CheckPositionField(m_sTestSamples, m_pTotSamSet->GetSize(), &legal, nullptr)) {
        SetChoice(IDC_MANUAL);
        m_nFocusId = IDC_TESTSAMPLES;
        return false;
    }
    return true;
}

bool CTestSetValSetupDlg::ValidateNumSamples()
{
    int64_t n = 0;
    // The inner maximum keeps the range from becoming empty, so its upper end never falls below
    // the lower end of 1.
    if (!opt::CheckLongField(m_sNumSamples, 1, std::max(GetMaxNumSamples(), 1), &n)) {
        m_nFocusId = IDC_NUMSAM;
        return false;
    }
    return true;
}

bool CTestSetValSetupDlg::OnOK()
{
    // Field checks run before anything is written to m_TestSetVal, so a badly typed entry leaves
    // the settings as they were. Only the field of the active choice is checked.
    if (m_nChoice == IDC_MANUAL && !ValidateTestSamples()) {
        return false;
    }
    if (m_nChoice == IDC_RANDOM && !ValidateNumSamples()) {
        return false;
    }
    m_TestSetVal.SetFlags(0);
    // The group selection is stored under every method, so it is there when the dialog is opened
    // again. It must also be set before CreateGroupSamples runs below. The three tests keep an
    // unset selection of -1 from being used as an index.
    if (m_nGroupVarSel >= 0 && m_nOperationSel >= 0 && m_nLevelSel >= 0) {
        m_TestSetVal.SetGroup(m_aGroupVars[static_cast<size_t>(m_nGroupVarSel)].nData, m_nOperationSel,
                              m_aLevels[static_cast<size_t>(m_nLevelSel)].nData);
    }
    int64_t nCount = 0;
    const bool bHaveCount = opt::ParseLong(m_sNumSamples, &nCount);
    int nMethod = 0;
    if (m_nChoice == IDC_MANUAL) {
        const CSet S = m_pTotSamSet->IndicesToMembers(CSet(m_sTestSamples));
        if (!m_TestSetVal.CheckNumOfTestSamples(S.GetSize(), false, false)) {
            m_nFocusId = IDC_TESTSAMPLES;
            return false;
        }
        m_TestSetVal.SetManualTestSamples(S.GetIntervalString().c_str());
        nMethod = IDC_MANUAL;
    } else if (m_nChoice == IDC_GROUP) {
        // The group's samples are created only to be counted; the set is then dropped, and what is
        // stored is the variable, operation and level.
        CSet scratch;
        if (!m_TestSetVal.CreateGroupSamples(scratch) ||
            !m_TestSetVal.CheckNumOfTestSamples(scratch.GetSize(), false, false)) {
            m_nFocusId = IDC_GROUPVAR;
            return false;
        }
        nMethod = IDC_GROUP;
    } else if (m_nChoice == IDC_RANDOM) {
        if (!m_TestSetVal.CheckNumOfTestSamples(bHaveCount ? static_cast<int32_t>(nCount) : 0, false,
                                                false)) {
            m_nFocusId = IDC_NUMSAM;
            return false;
        }
        nMethod = IDC_RANDOM;
    }
    // The method is stored only after the sample count of the active choice was accepted; each
    // refusal above returns first with the focus on the field concerned.
    m_TestSetVal.SetMethod(nMethod);
    // A count text that cannot be parsed leaves the stored count alone, which can happen when
    // another method is active and the field was not validated.
    if (bHaveCount) {
        m_TestSetVal.SetNumOfSamples(static_cast<int32_t>(nCount));
    }
    return true;
}
