/*
 * Defines the templates of the three-way regression and prediction sheets and connects those
 * sheets to their wx dialogs. InstallThreeWaySheetsWx registers templates and sheets, then stores
 * callbacks for finding a model, choosing a data file, selecting kept-out members and setting up
 * validation. The validation callbacks edit a copy of the settings in a dialog model and write it
 * back on OK. Each callback reads tables and sets from the sheet it is given, so no state is kept
 * here.
 */
#include "ui/setup/ThreeWaySheetsWx.h"

#include "grid/GridSelector.h"
#include "options/CrossValSetupDlg.h"
#include "options/TestSetValSetupDlg.h"
#include "platform/UserHooks.h"
#include "results/ResData.h"
#include "scopes/ScopeInfo.h"
#include "setup/Ana3DRegDlg.h"
#include "setup/Pred3DDlg.h"
#include "ui/controls/ExtControls.h"
#include "ui/filedlg/FileChooserWx.h"
#include "ui/setup/MemberSelectWx.h"
#include "ui/setup/SheetTemplates.h"
#include "ui/setup/ValidationDlgsWx.h"

namespace {

using K = STemplateItem;

STemplateItem L(const char* s)
{
    return {K::Label, -1, s};
}
STemplateItem I(K::Kind k, int id, const char* s = "", bool bGroup = false)
{
    return {k, id, s, bGroup};
}
STemplateItem Num(int id)
{
    STemplateItem it{K::Edit, id, ""};
    it.bNumber = true;
    return it;
}

// The ids repeat on each page that uses these rows. That works because a built template has its
// own map from id to control, but within one template an id must stand for one control.
STemplateBox SetRows(const char* sSetLabel)
{
    STemplateBox b{"", {}, 0};
    b.rows.push_back({{L(sSetLabel), I(K::SetCombo, 1155), I(K::Button, 1156, "&Define...")}});
    b.rows.push_back({{L("&Keep Out of Calculation:"), I(K::Edit, 1158), I(K::Button, 1157, "&Select...")}});
    return b;
}

STemplateBox WeightsBox()
{
    return {"Weights",
            {{{I(K::Text, 1159, "All 1.0"), I(K::Button, 1160, "&Weights..."),
               I(K::Check, 1318, "Include Weights")}}},
            0};
}

void RegisterTemplates()
{
    // The sheet's own part: validation, components and options.
    STemplateBox validation{"Validation Method", {}, 0};
    // One group spans three rows: this button opens it, and the cross validation and test set
    // buttons join it, so one method is chosen at a time.
    validation.rows.push_back({{I(K::Radio, 1021, "&Leverage Correction", true)}});
    validation.rows.push_back({{I(K::Radio, 1049, "C&ross Validation"), I(K::Button, 1287, "Set&up...")}});
    validation.rows.push_back({{I(K::Radio, 1034, "&Test Set"), I(K::Button, 1288, "Set&up...")}});
    validation.rows.push_back(
        {{I(K::Check, 1298, "Uncertaint&y test:"), I(K::Text, 1305, "Opt PCs"), I(K::Button, 1303, "...")}});
    STemplateBox options{"", {}, 1};
    options.rows.push_back({{I(K::Text, 1306, "M&odel Size:"), I(K::Combo, 1307)}});
    options.rows.push_back({{I(K::Text, 1039, "Num &PCs:"), Num(1042)}});
    options.rows.push_back({{I(K::Check, 1161, "C&enter Data")}});
    options.rows.push_back({{I(K::Check, 1054, "Add Start &Noise")}});
    options.rows.push_back(
        {{I(K::Check, 1162, "&Issue Warnings"), I(K::Button, 1235, "&Warning Limits...")}});
    RegisterSheetTemplate(16054, {{validation, options}});

    STemplateBox samples = SetRows("S&ample Set:");
    samples.rows.push_back(
        {{L("Fro&zen Calibration Samples:"), I(K::Edit, 1294), I(K::Button, 1295, "Select...")}});
    // Opens a radio group of its own, apart from any other choice on the sheet.
    STemplateBox matching{
        "Match Samples in X and Y Data Tables",
        {{{I(K::Radio, 1320, "By row numbers", true), I(K::Radio, 1321, "By sample names")}}},
        0};
    RegisterSheetTemplate(16057, {{samples, matching}});
    RegisterSheetTemplate(16056, {{SetRows("V&ariable Set:"), WeightsBox()}});

    // Id 1161 is a combo box here but the centring check box in template 16054, so an id has a
    // meaning just together with its template.
    STemplateBox file{"", {{{L("Y-Variable File"), I(K::Combo, 1161), I(K::Button, 1230, "&Browse...")}}}, 0};
    RegisterSheetTemplate(16053, {{file, SetRows("V&ariable Set:"), WeightsBox()}});

    // The prediction sheet: its model part and pages.
    STemplateBox model{"", {}, 0};
    model.rows.push_back({{L("&Model Name:"), I(K::TextEdit, 1089), I(K::Button, 1233, "&Find...")}});
    model.rows.push_back({{L("N&umber of Components:"), Num(1042), I(K::Button, 1237, "&Variance...")}});
    model.rows.push_back({{I(K::Picture, 1217, "Picture")}});
    RegisterSheetTemplate(11033, {{model}});
    RegisterSheetTemplate(11032, {{SetRows("S&ample Set:")}});
    STemplateBox vars = SetRows("V&ariable Set:");
    vars.rows.push_back({{L("Kept out by the model:"), I(K::Edit, 1272)}});
    RegisterSheetTemplate(11030, {{vars}});
    // Built by hand instead of with SetRows, because this page has a set but no keep-out row.
    STemplateBox yref{"", {}, 0};
    yref.rows.push_back({{I(K::Check, 1087, "Include &Y-reference")}});
    yref.rows.push_back({{L("Y-Variable File"), I(K::Combo, 1161), I(K::Button, 1230, "&Browse...")}});
    yref.rows.push_back({{L("V&ariable Set:"), I(K::SetCombo, 1155), I(K::Button, 1156, "&Define...")}});
    RegisterSheetTemplate(11034, {{yref}});
}

// Gives the text shown for member n of one kind; the number itself stands in for an empty name, so
// member 7 without a name shows as "7".
std::string MemberName(CAna3DDlgs& sheet, int32_t nKey, int32_t n)
{
    std::string s;
    switch (nKey) {
    case PAGE3D_PRIVARS:
        s = sheet.GetPriVarProps().GetName(n);
        break;
    case PAGE3D_SECVARS:
        s = sheet.GetSecVarProps().GetColName(n);
        // Drops everything up to the first hyphen: "A-B" gives "B" and "A-B-C" gives "B-C". A name
        // without a hyphen stays whole, and one that ends at its first hyphen becomes empty and
        // falls back to the number.
        if (const size_t p = s.find('-'); p != std::string::npos)
            s = s.substr(p + 1);
        break;
    case PAGE3D_YVARS:
        s = sheet.GetYVarProps().GetColName(n);
        break;
    default:
        s = sheet.GetSamProps().GetRowName(n);
        break;
    }
    return s.empty() ? std::to_string(n) : s;
}

} // namespace

void InstallThreeWaySheetsWx()
{
    RegisterTemplates();
    Register3DRegressionSheet();
    Register3DPredictionSheet();
    // Starts from the dialogs already set, so replacing findModel keeps the others; SetDialogs
    // below stores the changed set.
    S3DPredDialogs pd = CPred3DDlg::Dialogs();
    pd.findModel = [](const std::string& sTitle, const SModelPrefs& prefs, std::string& rsPath) {
        std::vector<std::string> paths;
        if (!ChooseModelFiles(ActiveParent(), sTitle, prefs, {}, paths))
            return static_cast<int>(plat::IDCANCEL);
        // The chooser can return several paths but the sheet takes one model, so the first is
        // used. This relies on a successful choice holding at least one path; on cancel rsPath is
        // left alone.
        rsPath = paths.front();
        return static_cast<int>(plat::IDOK);
    };
    CPred3DDlg::SetDialogs(pd);
    CAna3DDlgs::SetKeepOutSelector([](CAna3DDlgs& sheet, int32_t nKey, const CSet& set, CSet& keptOut) {
        // Primary and secondary variables in the grid arranged by that kind, samples in the
        // table's own layout, Y variables in the Y table.
        SGridSelectRequest r;
        // The request points to the caller's set, so it must not be kept beyond this call.
        r.pCandidates = &set;
        r.bVecNumbers = true;
        // Orientation 2 selects samples and 1 variables. For PAGE3D_SECVARS, for example, the
        // request gets orientation 1, the raw X table and SET_ANYSECVARS.
        r.nOrientation = nKey == PAGE3D_SAMPLES ? 2 : 1;
        if (nKey == PAGE3D_YVARS) {
            r.pTable = sheet.GetAnalysisYData();
        } else {
            r.pTable = sheet.GetRawXData();
            r.bThreeWay = true;
            r.nCandidateSetType = nKey == PAGE3D_PRIVARS   ? SET_ANYPRIVARS
                                  : nKey == PAGE3D_SECVARS ? SET_ANYSECVARS
                                                           : SET_ANYSAMS;
        }
        // Without a table the selector is not opened and `keptOut` stays unchanged.
        return r.pTable && RunGridSelectorRequest(r, keptOut);
    });
    CAna3DDlgs::SetDataFileChooser(
        [](CAna3DDlgs&, std::string& sPath) { return ChooseDataTableFile(ActiveParent(), "Open", sPath); });
    S3DRegDialogs d = CAna3DRegDlg::Dialogs();
    d.crossValSetup = [](CAna3DRegDlg& sheet, CCrossValidation& cv) {
        // The dialog model gets the addresses of these sets. They are declared before it so that
        // they are still alive when it is destroyed.
        const CSet& total = sheet.GetSamSet();
        const CSet keptOut = sheet.GetSamKeepOut();
        const CSet samples = sheet.GetWorkingSamples();
        CCrossValSetupDlg model(sheet.GetRawXData(), &total, &keptOut, &samples, &sheet.GetSamProps(),
                                &sheet.GetCatVarSet(), &sheet.GetSecVarProps());
        // The dialog edits the model's copy; `cv` is assigned after OK, so cancelling leaves the
        // sheet's settings as they were.
        model.m_CrossVal = cv;
        if (ShowCrossValSetupDlg(nullptr, model,
                                 [&](int32_t m) { return MemberName(sheet, PAGE3D_SAMPLES, m); }) != wxID_OK)
            return plat::IDCANCEL;
        cv = model.m_CrossVal;
        return plat::IDOK;
    };
    d.testSetSetup = [](CAna3DRegDlg& sheet, CTestSetValidation& ts) {
        const CSet& total = sheet.GetSamSet();
        const CSet keptOut = sheet.GetSamKeepOut();
        const CSet samples = sheet.GetWorkingSamples();
        // Takes the category and design variable sets where the cross validation model takes the
        // sample properties and category variables.
        CTestSetValSetupDlg model(sheet.GetRawXData(), &total, &keptOut, &samples, &sheet.GetCatVarSet(),
                                  &sheet.GetDesignVarSet(), &sheet.GetSecVarProps());
        model.m_TestSetVal = ts;
        if (ShowTestSetValSetupDlg(
                nullptr, model, [&](int32_t m) { return MemberName(sheet, PAGE3D_SAMPLES, m); }) != wxID_OK)
            return plat::IDCANCEL;
        ts = model.m_TestSetVal;
        return plat::IDOK;
    };
    // Nothing changes for the sheets until here, since the two callbacks were put into a local
    // copy.
    CAna3DRegDlg::SetDialogs(d);
}
