/*
 * Connects the set-up sheets to the wx dialogs by installing callbacks on CAnaDlgs and
 * CAnaPCARegDlg. Each callback takes what it needs from the sheet, such as its table, sample sets
 * or names, runs a modal dialog and reports whether OK was pressed. The general hooks return a
 * bool, while the PCA and regression hooks return plat::IDOK or plat::IDCANCEL. Callbacks that
 * pick from the table report a cancel when the sheet has no raw data.
 */
#include "ui/setup/SheetDialogsWx.h"

#include "datatable/RawData.h"
#include "grid/GridSelector.h"
#include "options/CrossValSetupDlg.h"
#include "options/IntSqrEffects.h"
#include "options/TestSetValSetupDlg.h"
#include "options/WeightsDlg.h"
#include "platform/UserHooks.h"
#include "setup/AnaPCARegDlg.h"
#include "ui/setup/MemberSelectWx.h"
#include "ui/setup/OptionDlgsWx.h"
#include "ui/setup/ValidationDlgsWx.h"

namespace {

/// The name of a member of a page's set: variables (keys below 4, terms included) or samples.
std::string MemberName(CAnaDlgs& sheet, int32_t nKey, int32_t nMember)
{
    const std::string s = nKey < PAGE_SAMPLES ? sheet.GetVarProps().GetColName(nMember)
                                              : sheet.GetSamProps().GetRowName(nMember);
    // A member without a name is listed by its number, so member 12 shows as "12".
    return s.empty() ? std::to_string(nMember) : s;
}

int IdOf(int wxResult)
{
    // Every result other than wxID_OK counts as a cancel.
    return wxResult == wxID_OK ? plat::IDOK : plat::IDCANCEL;
}

} // namespace

void InstallSheetDialogsWx()
{
    CAnaDlgs::SetKeepOutSelector([](CAnaDlgs& sheet, int32_t nKey, const CSet& set, CSet& keptOut) {
        CRawData* pTable = sheet.GetRawData();
        // Direction 1 picks among the table's columns (variables), 2 among its rows (samples).
        return pTable && SelectTableVectors(*pTable, nKey < PAGE_SAMPLES ? 1 : 2, set, keptOut);
    });
    CAnaDlgs::SetWeightsEditor([](CAnaDlgs& sheet, int32_t, CWeightsDlg& dlg) {
        // The grid shows the table's columns; picked interaction and square terms stay picked.
        dlg.chooseVariables = [&sheet](const CSet& offered, CSet& chosen) {
            CRawData* pTable = sheet.GetRawData();
            if (!pTable || pTable->GetNumVar() < 1)
                return false;
            const CSet columns = offered.GetSubSet(1, pTable->GetNumVar());
            // Members past the last column are terms the grid cannot show, so they are set aside
            // and joined again afterwards. With 10 columns and {3, 11} chosen, the grid starts
            // with {3}; picking {4, 5} gives {4, 5, 11}. A cancel leaves `chosen` as it was.
            CSet pick = CSet::Intersection(chosen, columns);
            if (!SelectTableVectors(*pTable, 1, columns, pick))
                return false;
            chosen = pick + (chosen - columns);
            return true;
        };
        return ShowWeightsDlg(nullptr, dlg) == wxID_OK;
    });
    CAnaDlgs::SetIntSquSelector([](CAnaDlgs& sheet, CSet& xSet) {
        std::vector<std::string> names;
        std::vector<int32_t> members;
        // The names are built in the order of this array, so that each name stands at the position
        // of its member.
        xSet.FillArray(members);
        for (int32_t m : members)
            names.push_back(MemberName(sheet, PAGE_XVARS, m));
        CIntAndSqrEffectsSelection model;
        model.Initialize(&xSet, std::move(names), sheet.IsDesign());
        model.chooseSubSet = [&sheet](const CSet& members, CSet& chosen) {
            CRawData* pTable = sheet.GetRawData();
            return pTable && SelectTableVectors(*pTable, 1, members, chosen);
        };
        return ShowIntSqrEffectsDlg(nullptr, model) == wxID_OK;
    });

    // Starts from the hooks already set, so those not replaced here survive SetDialogs.
    SPCARegDialogs d = CAnaPCARegDlg::Dialogs();
    d.crossValSetup = [](CAnaPCARegDlg& sheet, CCrossValidation& cv) {
        const CSet& total = sheet.GetSampleSet();
        // The model is given pointers to these sets, so they are locals declared ahead of it and
        // outlive it.
        const CSet keptOut = sheet.GetKeptOutSampleSet();
        // Frozen calibration samples are taken out of the samples offered for cross-validation;
        // the test-set hook below offers all used samples.
        const CSet samples = sheet.GetUsedSamples() - sheet.GetFrozenCalSamples();
        CCrossValSetupDlg model(sheet.GetRawData(), &total, &keptOut, &samples, &sheet.GetSamProps(),
                                &sheet.GetCategoryVars(), &sheet.GetVarProps());
        // The dialog edits a copy, and `cv` is written only after OK.
        model.m_CrossVal = cv;
        if (ShowCrossValSetupDlg(nullptr, model,
                                 [&](int32_t m) { return MemberName(sheet, PAGE_SAMPLES, m); }) != wxID_OK)
            return plat::IDCANCEL;
        cv = model.m_CrossVal;
        return plat::IDOK;
    };
    d.testSetSetup = [](CAnaPCARegDlg& sheet, CTestSetValidation& ts) {
        const CSet& total = sheet.GetSampleSet();
        const CSet keptOut = sheet.GetKeptOutSampleSet();
        const CSet samples = sheet.GetUsedSamples();
        CTestSetValSetupDlg model(sheet.GetRawData(), &total, &keptOut, &samples, &sheet.GetCategoryVars(),
                                  &sheet.GetDesignVars(), &sheet.GetVarProps());
        model.m_TestSetVal = ts;
        if (ShowTestSetValSetupDlg(nullptr, model,
                                   [&](int32_t m) { return MemberName(sheet, PAGE_SAMPLES, m); }) != wxID_OK)
            return plat::IDCANCEL;
        ts = model.m_TestSetVal;
        return plat::IDOK;
    };
    d.jackKnife = [](CAnaPCARegDlg&, int32_t& nNumPCs, int32_t nMax) {
        // Edited in a local, so that a cancel leaves the caller's number unchanged.
        int n = nNumPCs;
        const int r = ShowJackKnifeDlg(nullptr, &n, nMax);
        if (r == wxID_OK)
            nNumPCs = n;
        return IdOf(r);
    };
    d.warningLimits = [](CAnaPCARegDlg&, unsigned nLimits, unsigned nOptions, CObjectWarnLimits& limits) {
        return IdOf(ShowWarningLimitDlg(nullptr, nLimits, nOptions, &limits));
    };
    d.frozenSelect = [](CAnaPCARegDlg& sheet, const CSet& offered, CSet& chosen) {
        CRawData* pTable = sheet.GetRawData();
        const bool bOk = pTable && SelectTableVectors(*pTable, 2, offered, chosen);
        return bOk ? plat::IDOK : plat::IDCANCEL;
    };
    CAnaPCARegDlg::SetDialogs(d);
}
