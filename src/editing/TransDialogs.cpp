/*
 * Builds the parameter dialogs of the transformation commands as plain data and judges the answers
 * given to them. Each builder starts from Base, which offers the document's visible sets and
 * presets the choices, and then adds fields and, where ranges are not enough, a check closure.
 * RunTransDlg hands the description to the installed runner, which may change it in place, and
 * validates the result itself. Fields are known by index alone, so the order of a field list binds
 * the checks, the enabling links and whoever reads the answer. Several checks hold the document by
 * reference, so a dialog must not outlive it.
 */
#include "editing/TransDialogs.h"

#include "datatable/RawData.h"
#include "editing/EditorDoc.h"
#include "eventlog/PretreatEvents.h"
#include "eventlog/ValueTransEvents.h"
#include "grid/GridData.h"
#include "sets/Set.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

TransDlgRunner& Runner()
{
    // Built on the first call, so a runner can be installed even during static initialisation. It
    // starts empty, which RunTransDlg treats as a cancelled dialog.
    static TransDlgRunner r;
    return r;
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    // The sizes are compared first because this form of std::equal would read past the end of a
    // shorter b. The casts are needed since tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool Offered(const std::vector<std::string>& names, const std::string& s)
{
    // An empty choice is refused even if the list held an empty name.
    return !s.empty() &&
           std::any_of(names.begin(), names.end(), [&](const auto& n) { return SameIgnoringCase(n, s); });
}

std::string FieldRangeText(const SDlgField& f)
{
    auto num = [](double v) {
        char buf[32];
        // %g keeps six significant digits, so 999999 prints in full while 3.0e38 becomes 3e+38.
        std::snprintf(buf, sizeof buf, "%g", v);
        return std::string(buf);
    };
    return "\"" + f.sLabel + "\" must be between " + num(f.fMin) + " and " + num(f.fMax);
}

// The other field makers start from this one and then change the kind. A double holds every
// int32_t exactly, so nothing is lost in the shared value and limits.
SDlgField IntField(const char* sLabel, int32_t nValue, int32_t nMin, int32_t nMax)
{
    SDlgField f;
    f.sLabel = sLabel;
    f.kind = SDlgField::Int;
    f.fValue = nValue;
    f.fMin = nMin;
    f.fMax = nMax;
    return f;
}

SDlgField FloatField(const char* sLabel, double fValue, double fMin, double fMax)
{
    // The zeros are placeholders: IntField takes int32_t, which could not carry limits such as
    // 3.0e38 or fractions, so the real numbers are set afterwards.
    SDlgField f = IntField(sLabel, 0, 0, 0);
    f.kind = SDlgField::Float;
    f.fValue = fValue;
    f.fMin = fMin;
    f.fMax = fMax;
    return f;
}

SDlgField CheckField(const char* sLabel, bool b)
{
    SDlgField f = IntField(sLabel, b ? 1 : 0, 0, 1);
    f.kind = SDlgField::Check;
    return f;
}

SDlgField RadioField(const char* sLabel, std::vector<std::string> choices, int32_t nChosen)
{
    // The upper limit is the last index, so six choices give 0 to 5. It must be computed before
    // choices is moved from below. An empty list gives a limit of -1, and Validate then refuses
    // the field.
    SDlgField f = IntField(sLabel, nChosen, 0, int32_t(choices.size()) - 1);
    f.kind = SDlgField::Radio;
    f.choices = std::move(choices);
    return f;
}

/// The chosen sets of the document, or null.
struct SChosen {
    CSet* pVars = nullptr;
    CSet* pSams = nullptr;
};
SChosen Chosen(CEditorDoc& doc, const CTransDlg& d)
{
    // Looked up by name on each call, so a check follows the choice as it stands at that moment.
    return {doc.GetVarSet(d.sVarSetName), doc.GetSamSet(d.sSamSetName)};
}

/// A check over the chosen sets: `ok` answers whether the parameters suit them.
template <class F>
std::function<std::string(const CTransDlg&)> SetCheck(CEditorDoc& doc, std::string sRefusal, F ok)
{
    // The refusal text and the predicate are copied into the closure, the document is only
    // referenced.
    return [&doc, sRefusal, ok](const CTransDlg& d) -> std::string {
        const SChosen c = Chosen(doc, d);
        // An unresolved set is no reason for refusal here; Validate has already dealt with names
        // that are not offered before it calls a check.
        if (!c.pVars || !c.pSams)
            return {};
        return ok(d, *c.pVars, *c.pSams) ? std::string() : sRefusal;
    };
}

CTransDlg Segment(CEditorDoc& doc, int32_t nResource, const char* sCaption)
{
    CTransDlg d = transdlg::Base(doc, nResource, sCaption);
    d.fields = {IntField("Segment size:", 3, 3, 999)};
    // The range alone lets an even size such as 4 through, so the finer conditions are left to the
    // event's IsValid. All three segment smoothings share the moving average's test.
    d.check = SetCheck(doc, "The segment size must be an odd number of at least 3",
                       [](const CTransDlg& dl, const CSet& v, const CSet& s) {
                           return CDataTransSmoothMAvEvent::IsValid(v, s, dl.Int(0));
                       });
    return d;
}

// Shared by the derivative dialogs. The radio value is a zero-based index, so their checks add 1:
// "3rd" is index 2 and becomes order 3.
const std::vector<std::string> kOrders = {"1st", "2nd", "3rd", "4th"};

} // namespace

void SetTransDlgRunner(TransDlgRunner runner)
{
    // Replaces the runner for all later dialogs; an empty function makes them count as cancelled
    // again.
    Runner() = std::move(runner);
}

const TransDlgRunner& GetTransDlgRunner()
{
    // A reference to the live runner, so a later SetTransDlgRunner changes what the caller sees
    // through it.
    return Runner();
}

bool RunTransDlg(CTransDlg& dlg)
{
    // The order matters: calling an empty std::function would throw, and the validation has to see
    // the values the runner left behind. A runner that answers true with bad values still yields
    // false.
    return Runner() && Runner()(dlg) && dlg.Validate().empty();
}

bool CTransDlg::IsFieldEnabled(size_t i) const
{
    const SDlgField& f = fields.at(i);
    if (f.nEnabledByField < 0 || size_t(f.nEnabledByField) >= fields.size())
        return true;
    // Only the controlling field's value counts, not whether that field is itself enabled.
    return static_cast<int32_t>(fields[size_t(f.nEnabledByField)].fValue) == f.nEnabledByValue;
}

int32_t CTransDlg::ChosenVarSetCount() const
{
    for (size_t i = 0; i < varSetNames.size() && i < varSetCounts.size(); ++i)
        if (SameIgnoringCase(varSetNames[i], sVarSetName))
            return varSetCounts[i];
    // The checks read a negative count as unknown and then skip their upper limit.
    return -1;
}

// The order is part of the contract: a dialog's own check runs last, so it can rely on offered set
// names and on enabled fields being within range.
std::string CTransDlg::Validate() const
{
    if (bSamSet && !Offered(samSetNames, sSamSetName))
        return kNoSamSetText;
    if (!Offered(varSetNames, sVarSetName))
        return kNoVarSetText;
    for (size_t i = 0; i < fields.size(); ++i) {
        const SDlgField& f = fields[i];
        // Disabled fields may hold values out of range. A check must therefore look at the
        // controlling field before it uses a dependent one, as Normalize and Baseline do.
        if (!IsFieldEnabled(i) || f.kind == SDlgField::Check)
            continue;
        const bool bWhole = f.kind != SDlgField::Float;
        // The finiteness test is needed because NaN compares false with both limits and would slip
        // through. The floor test refuses 3.5 in a whole-number field, which Int would otherwise
        // cut to 3.
        if (!std::isfinite(f.fValue) || f.fValue < f.fMin || f.fValue > f.fMax ||
            (bWhole && f.fValue != std::floor(f.fValue)))
            return FieldRangeText(f);
    }
    return check ? check(*this) : std::string();
}

namespace transdlg {

CTransDlg Base(CEditorDoc& doc, int32_t nResource, const char* sCaption)
{
    CTransDlg d;
    d.nResource = nResource;
    d.sCaption = sCaption;
    const CSetList& sams = doc.GetSamSets();
    for (const auto& s : sams)
        if (!s->IsHidden())
            d.samSetNames.push_back(s->GetSetName());
    const CSetList& vars = doc.GetVarSets();
    for (const auto& s : vars)
        if (!s->IsHidden()) {
            // Name and count are pushed together, since ChosenVarSetCount pairs the two lists by
            // index.
            d.varSetNames.push_back(s->GetSetName());
            d.varSetCounts.push_back(s->GetSize(false));
        }
    // Default sets are one-based positions in the full list, hidden sets included, so they index
    // sams and vars rather than the filtered names: 2 means element 1. A position outside the list
    // falls back to the first offered set, and with none offered the name stays empty, which
    // Validate refuses.
    const int32_t nSam = doc.GetDefSamSet(), nVar = doc.GetDefXVarSet();
    if (nSam >= 1 && size_t(nSam) <= sams.size())
        d.sSamSetName = sams[size_t(nSam - 1)]->GetSetName();
    else if (!d.samSetNames.empty())
        d.sSamSetName = d.samSetNames.front();
    if (nVar >= 1 && size_t(nVar) <= vars.size())
        d.sVarSetName = vars[size_t(nVar - 1)]->GetSetName();
    else if (!d.varSetNames.empty())
        d.sVarSetName = d.varSetNames.front();
    return d;
}

CTransDlg SmoothMovAvg(CEditorDoc& doc)
{
    return Segment(doc, 9033, "Moving Average Smoothing");
}

CTransDlg MedianFilter(CEditorDoc& doc)
{
    return Segment(doc, 9104, "Median Filter Smoothing");
}

CTransDlg GaussianFilter(CEditorDoc& doc)
{
    return Segment(doc, 9103, "Gaussian Filter Smoothing");
}

CTransDlg SmoothSGolay(CEditorDoc& doc)
{
    CTransDlg d = Base(doc, 9032, "Savitzky Golay Smoothing");
    // The presets give a window of 1 + 1 + 1 = 3 points.
    d.fields = {IntField("Left side points:", 1, 0, 999), IntField("Right side points:", 1, 0, 999),
                IntField("Polynomial order:", 0, 0, 99)};
    d.check = SetCheck(doc,
                       "The points (left + right + 1) must be fewer than the variables of the set and the "
                       "polynomial order at most left + right",
                       [](const CTransDlg& dl, const CSet& v, const CSet& s) {
                           return CDataTransSmoothSGoEvent::IsValid(v, s, dl.Int(0), dl.Int(1), dl.Int(2));
                       });
    return d;
}

CTransDlg Normalize(CEditorDoc& doc)
{
    CTransDlg d = Base(doc, 9022, "Normalize");
    d.fields = {RadioField("Normalization",
                           {"Area &normalization", "&Unit vector normalization", "&Mean normalization:",
                            "M&aximum normalization:", "&Range normalization:", "&Peak normalization"},
                           0),
                IntField("Var:", 1, 1, 999999)};
    // The position is in use only while the radio index is 5, the sixth button, so the other
    // normalizations ignore whatever it holds.
    d.fields[1].nEnabledByField = 0;
    d.fields[1].nEnabledByValue = 5;
    d.check = [](const CTransDlg& dl) -> std::string {
        if (dl.Int(0) != 5)
            return {};
        const int32_t n = dl.ChosenVarSetCount();
        // For a set of 10 variables, position 11 is refused here, although the field's own range
        // would allow it.
        if (n >= 0 && dl.Int(1) > n)
            return "The peak variable must be one of the " + std::to_string(n) + " variables of the set";
        return {};
    };
    return d;
}

CTransDlg SpecTrans(CEditorDoc& doc)
{
    CTransDlg d = Base(doc, 9035, "Spectroscopic Transformation");
    // The buttons stand in the same order as cases 0 to 4 in CTransSpectTask::MakeEvent, so
    // neither can be reordered alone.
    d.fields = {RadioField("Transformation",
                           {"Absorbance to reflectance or Absorbance to &transmittance",
                            "Reflectance to absorbance or Transmittance to &absorbance",
                            "Reflectance to &Kubelka-Munk", "Wavenumber (cm-1) to Nanometer (nm)",
                            "Nanometer (nm) to Wavenumber (cm-1)"},
                           0),
                CheckField("Include cm-1 or nm in unit variable name", false)};
    return d;
}

CTransDlg Noise(CEditorDoc& doc)
{
    CTransDlg d = Base(doc, 9000, "Noise");
    // The upper limit of 3.0e38 lies below the largest float, so a value read through Float stays
    // finite.
    d.fields = {FloatField("Proportional noise (%):", 3.0, 0.0, 100.0),
                FloatField("Standard deviation of additive noise:", 0.0, 0.0, 3.0e38)};
    return d;
}

CTransDlg DerivateNorris(CEditorDoc& doc)
{
    CTransDlg d = Base(doc, 9011, "Norris Derivatives");
    // The presets sit on the limit the refusal text gives: 3 - 1 = 2. A segment of 5 asks for a
    // difference of at least 4.
    d.fields = {IntField("Segment size:", 3, 3, 999), IntField("Difference:", 2, 2, 999)};
    d.check = SetCheck(doc,
                       "The segment size must be an odd number of at least 3 and the difference an even "
                       "number of at least the segment size - 1",
                       [](const CTransDlg& dl, const CSet& v, const CSet& s) {
                           return CDataTransDerivNorEvent::IsValid(v, s, dl.Int(0), dl.Int(1));
                       });
    return d;
}

CTransDlg DerivateNorrisGap(CEditorDoc& doc)
{
    CTransDlg d = Base(doc, 9094, "Norris Gap Derivatives");
    d.fields = {RadioField("Derivative order", kOrders, 0), IntField("Gap size:", 1, 0, 999)};
    d.check = SetCheck(doc,
                       "The gap size does not suit the derivative order and the variables of the set (odd "
                       "gaps for the 1st and 3rd derivative)",
                       [](const CTransDlg& dl, const CSet& v, const CSet& s) {
                           return CDataTransDerivNorGapEvent::IsValid(v, s, dl.Int(0) + 1, dl.Int(1));
                       });
    return d;
}

CTransDlg DerivateGapSegment(CEditorDoc& doc)
{
    CTransDlg d = Base(doc, 9093, "Gap-Segment Derivatives");
    d.fields = {RadioField("Derivative order", kOrders, 0), IntField("Gap size:", 1, 0, 999),
                IntField("Segment size:", 1, 1, 999)};
    d.check =
        SetCheck(doc,
                 "The gap and segment sizes do not suit the derivative order and the variables of the "
                 "set",
                 [](const CTransDlg& dl, const CSet& v, const CSet& s) {
                     // The arguments follow the field order, with only the radio index shifted by
                     // one.
                     return CTransDerivGapSegmentEvent::IsValid(v, s, dl.Int(0) + 1, dl.Int(1), dl.Int(2));
                 });
    return d;
}

CTransDlg DerivateSGolay(CEditorDoc& doc)
{
    CTransDlg d = Base(doc, 9010, "Savitzky Golay Derivatives");
    // With the polynomial order preset to 2, choosing "3rd" breaks the rule in the refusal text
    // until that order is raised too.
    d.fields = {RadioField("Derivative order", kOrders, 0), IntField("Left side points:", 1, 0, 999),
                IntField("Right side points:", 1, 0, 999), IntField("Polynomial order:", 2, 0, 99)};
    d.check = SetCheck(doc,
                       "The points (left + right + 1) must be fewer than the variables of the set, the "
                       "polynomial order at most left + right and the derivative order at most the "
                       "polynomial order",
                       [](const CTransDlg& dl, const CSet& v, const CSet& s) {
                           return CDataTransDerivSGoEvent::IsValid(v, s, dl.Int(0) + 1, dl.Int(1), dl.Int(2),
                                                                   dl.Int(3));
                       });
    return d;
}

CTransDlg Baseline(CEditorDoc& doc)
{
    CTransDlg d = Base(doc, 9055, "Transform Baseline");
    d.fields = {CheckField("Baseline &offset", true), CheckField("&Linear baseline correction", false),
                IntField("First variable:", 1, 1, 999999), IntField("Second variable:", 2, 1, 999999)};
    // nEnabledByValue keeps its default of 1, so both positions are in use exactly when the linear
    // correction is ticked.
    d.fields[2].nEnabledByField = 1;
    d.fields[3].nEnabledByField = 1;
    d.check = [](const CTransDlg& dl) -> std::string {
        if (!dl.IsChecked(0) && !dl.IsChecked(1))
            return "Please choose the baseline offset, the linear correction or both";
        // With the offset alone the positions play no part, so equal or too large ones are let
        // through.
        if (!dl.IsChecked(1))
            return {};
        const int32_t n = dl.ChosenVarSetCount();
        // Both orders of the two positions are accepted. When the count is unknown, only their
        // being different is tested.
        if (dl.Int(2) == dl.Int(3) || (n >= 0 && (dl.Int(2) > n || dl.Int(3) > n)))
            return "The correction variables must be two different variables of the set";
        return {};
    };
    return d;
}

CTransDlg CenterScale(CEditorDoc& doc)
{
    CTransDlg d = Base(doc, 9102, "Center and Scale");
    d.fields = {CheckField("&Mean Center", true), CheckField("&Standard Deviation Scale", false)};
    d.check = [](const CTransDlg& dl) -> std::string {
        return dl.IsChecked(0) || dl.IsChecked(1) ? std::string()
                                                  : "Please choose mean centering, scaling or both";
    };
    return d;
}

CTransDlg SNV(CEditorDoc& doc)
{
    // With neither fields nor a check, only the choice of sets can be refused.
    return Base(doc, 9091, "Standard Normal Variate");
}

CTransDlg FillMiss(CEditorDoc& doc)
{
    CTransDlg d = Base(doc, 9095, "Fill Missing");
    d.fields = {RadioField("Method", {"Row Column Mean Analysis", "Principal Component Analysis"}, 1),
                CheckField("Scale data before estimating missing values", true)};
    d.check = [&doc](const CTransDlg& dl) -> std::string {
        const SChosen c = Chosen(doc, dl);
        const CGridData* g = doc.GetGridData();
        // Without sets, without a grid or with an empty set there is no scope to test, so the
        // dialog is accepted here.
        if (!c.pVars || !c.pSams || !g || c.pVars->IsEmpty() || c.pSams->IsEmpty())
            return {};
        if (!g->IsValidScope(*c.pVars, *c.pSams, true, false, false, false))
            return "The selected vector(s) contain locked cells or levelled/mixture variables.\n"
                   "Fill missing cannot be performed on such vectors";
        // The sense is reversed from the call above: there a failed test refuses, here a passed
        // one does, because it means nothing is left to fill. Locked cells are reported first.
        if (g->IsValidScope(*c.pVars, *c.pSams, false, true, true, true))
            return "The selected vector(s) doesn't contain any missing data";
        return {};
    };
    return d;
}

} // namespace transdlg
