/*
 * Runs the JCAMP export sheet without windows: it fills seven lists and several text fields from a
 * choice record, keeps them consistent while they are edited, and writes them back on OK. Open
 * comes first, since it finds the variables with numeric names, on which the list of X sets
 * depends. Each list has a slot number that indexes both its entries and its selection, and the
 * three set lists also have a parallel vector of set pointers. The spacing of the selected X set
 * decides whether "XYData" may be chosen. Define rebuilds the set lists after the editor has run,
 * and Ok changes the record only once a sample set and an X set are selected.
 */
#include "impexpdlg/JcampExportDlg.h"

#include "base/Codes.h"
#include "datatable/RawData.h"
#include "impexpdlg/ExportSets.h"
#include "matrix/Matrix.h"
#include "numeric/Msg.h"
#include "numeric/Text.h"
#include "sets/Set.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

namespace {

// The order here defines the slots 0 to 6 used as indexes into m_Entries and m_anSel: sample sets,
// X sets, Y sets, format, data type, X units, Y units. Slot, Open, ListSets and Ok use these
// numbers directly, so a change of order must be made in all of them.
const int kLists[] = {IDC_JXP_SAMSET,   IDC_JXP_XSET,   IDC_JXP_YSET,  IDC_JXP_FORMAT,
                      IDC_JXP_DATATYPE, IDC_JXP_XUNITS, IDC_JXP_YUNITS};

int Slot(int nList)
{
    for (int i = 0; i < 7; ++i)
        if (kLists[i] == nList)
            return i;
    return -1;
}

// The positions matter: Open, ShowFileInfo and Ok take 0 as "XYData" and 1 as "XYPoints".
const char* const kFormats[] = {"XYData", "XYPoints"};
const char* const kDataTypes[] = {"INFRARED INTERFEROGRAM", "INFRARED PEAK TABLE",
                                  "INFRARED SPECTRUM",      "INFRARED TRANSFORMED SPECTRUM",
                                  "NEAR INFRARED SPECTRUM", "RAMAN SPECTRUM"};
const char* const kXUnits[] = {"1/CM", "MICROMETERS", "NANOMETERS", "SECONDS"};
const char* const kYUnits[] = {"ABSORBANCE", "ARBITRARY UNITS", "KUBELKA-MUNK", "REFLECTANCE",
                               "TRANSMITTANCE"};

// Variables are numbered from 1. A missing matrix, a number out of range or a missing name gives
// "", which NameValue then refuses as not numeric.
std::string VarName(const CRawData& doc, int32_t n)
{
    const CMatrix* m = doc.GetRawDataMatrix();
    if (!m || n < 1 || size_t(n) > m->GetColNames().size() || !m->GetColNames()[size_t(n - 1)])
        return {};
    return m->GetColNames()[size_t(n - 1)]->GetName();
}

bool NameValue(const std::string& s, float& v)
{
    int pos = 0;
    return !s.empty() && String2Float(s.c_str(), &v, &pos);
}

// The "|" separates the name from the size, as in "Spectra|[12]"; GetText cuts the entry there.
std::string SetEntry(const CSet& s)
{
    return s.GetSetName() + "|[" + std::to_string(s.GetSize()) + "]";
}

/// The first entry that begins with `s` (case ignored), or -1.
int StartingWith(const std::vector<std::string>& entries, const std::string& s)
{
    // "infrared s" finds "INFRARED SPECTRUM", position 2. An empty text would match the first
    // entry, so Open tests for it before calling.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].size() >= s.size() && strncasecmp(entries[i].c_str(), s.c_str(), s.size()) == 0)
            return int(i);
    return -1;
}

/// The entry whose set name (before "|") is `s` (case ignored), or -1.
int Named(const std::vector<const CSet*>& sets, const std::string& s)
{
    for (size_t i = 0; i < sets.size(); ++i)
        if (sets[i] && strcasecmp(sets[i]->GetSetName().c_str(), s.c_str()) == 0)
            return int(i);
    return -1;
}

} // namespace

// The first two names set the step, and each later difference may deviate from it by at most
// 0.00001 of the step. Names 1000, 1002, 1004 pass with step 2; with 1005 as the third the
// deviation is (3 - 2) / 2 = 0.5 and the set fails. Falling values pass too, as the step may be
// negative. Two members are enough, one is not.
bool IsEquidistantX(const CRawData& doc, const CSet& set)
{
    std::vector<int32_t> m;
    set.FillArray(m);
    if (m.size() < 2)
        return false;
    float a = 0, b = 0;
    if (!NameValue(VarName(doc, m[0]), a) || !NameValue(VarName(doc, m[1]), b))
        return false;
    const double step = double(b) - double(a);
    // Equal neighbours give no usable step; refusing them here also keeps the division below from
    // dividing by zero.
    if (std::fabs(step) <= 0.00001)
        return false;
    double prev = b;
    for (size_t i = 2; i < m.size(); ++i) {
        float v = 0;
        if (!NameValue(VarName(doc, m[i]), v))
            return false;
        const double d = double(v) - prev;
        if (std::fabs((d - step) / step) > 0.00001)
            return false;
        prev = v;
    }
    return true;
}

CJcampExportSheet::CJcampExportSheet(const CRawData& doc, CScopeInfo* pScope, CJcampExportChoice& choice)
    : m_Doc(doc), m_pScope(pScope), m_Choice(choice)
{}

bool CJcampExportSheet::Open()
{
    // Collected anew before ListSets, which admits a set to the X list only when all its members
    // are in m_Numeric.
    m_Numeric = CSet();
    for (int32_t n = 1; n <= m_Doc.GetNumVar(); ++n) {
        float v = 0;
        if (NameValue(VarName(m_Doc, n), v))
            m_Numeric.Add(n);
    }
    if (m_Numeric.GetSize() == 0) {
        InformationMsg(
            "The data file does not contain any x-variables with numeric names.\nAborting export.");
        return false;
    }
    ListSets(m_Choice.sSamSet, m_Choice.sXVarSet, m_Choice.sYVarSet);
    m_Entries[3].assign(std::begin(kFormats), std::end(kFormats));
    m_Entries[4].assign(std::begin(kDataTypes), std::end(kDataTypes));
    m_Entries[5].assign(std::begin(kXUnits), std::end(kXUnits));
    m_Entries[6].assign(std::begin(kYUnits), std::end(kYUnits));
    // 11 selects "XYData" and any other value "XYPoints"; ShowFileInfo below may still override
    // this for the selected X set.
    m_anSel[3] = m_Choice.nDataFormat == 11 ? 0 : 1;
    m_anSel[4] = m_Choice.sDataType.empty() ? -1 : StartingWith(m_Entries[4], m_Choice.sDataType);
    m_anSel[5] = m_Choice.sXUnits.empty() ? -1 : StartingWith(m_Entries[5], m_Choice.sXUnits);
    m_anSel[6] = m_Choice.sYUnits.empty() ? -1 : StartingWith(m_Entries[6], m_Choice.sYUnits);
    m_sTitle = m_Choice.sTitle;
    m_sOrigin = m_Choice.sOrigin;
    m_sOwner = m_Choice.sOwner;
    m_sSampling = m_Choice.sSamplingProc;
    m_sProcessing = m_Choice.sDataProcessing;
    m_sText = m_Choice.sSampleText;
    m_bUseNames = m_Choice.bUseSampleNames;
    ShowFileInfo();
    return true;
}

void CJcampExportSheet::ListSets(const std::string& sSam, const std::string& sX, const std::string& sY)
{
    m_Sam.clear();
    m_X.clear();
    // The null pointer stands for "(none)" and keeps position 0 through both sorts below.
    m_Y = {nullptr};
    for (const auto& s : m_Doc.GetSamSets())
        if (s && s->GetSize() > 0)
            m_Sam.push_back(s.get());
    for (const auto& s : m_Doc.GetVarSets()) {
        if (!s || s->GetSize() < 1)
            continue;
        m_Y.push_back(s.get());
        std::vector<int32_t> m;
        s->FillArray(m);
        // One variable without a numeric name keeps the set out of the X list, though it stays
        // available as a Y set.
        if (std::all_of(m.begin(), m.end(), [&](int32_t n) { return m_Numeric.HasMember(n); }))
            m_X.push_back(s.get());
    }
    auto fill = [](const std::vector<const CSet*>& sets, std::vector<std::string>& e) {
        e.clear();
        for (const CSet* p : sets)
            e.push_back(p ? SetEntry(*p) : std::string("(none)"));
        // Sorted lists; "(none)" stays first.
        std::stable_sort(e.begin() + (sets.empty() || sets[0] ? 0 : 1), e.end());
    };
    // Sorts by the same text that fill sorts, so that position n means the same set in the
    // pointers and in the entries. Changing only one of the two orders would make SelectedName
    // return the wrong set.
    auto sortSets = [](std::vector<const CSet*>& sets) {
        std::stable_sort(sets.begin() + (sets.empty() || sets[0] ? 0 : 1), sets.end(),
                         [](const CSet* a, const CSet* b) { return SetEntry(*a) < SetEntry(*b); });
    };
    sortSets(m_Sam);
    sortSets(m_X);
    sortSets(m_Y);
    fill(m_Sam, m_Entries[0]);
    fill(m_X, m_Entries[1]);
    fill(m_Y, m_Entries[2]);
    // Named gives -1 for a name that is not listed; max turns this into the first entry, or leaves
    // -1 when the list is empty.
    m_anSel[0] = std::max(Named(m_Sam, sSam), m_Sam.empty() ? -1 : 0);
    m_anSel[1] = std::max(Named(m_X, sX), m_X.empty() ? -1 : 0);
    // The Y list starts on "(none)": concentrations go out only when asked for.
    m_anSel[2] = sY.empty() ? 0 : std::max(Named(m_Y, sY), 0);
}

bool CJcampExportSheet::Define(int nDefineId)
{
    if (!IsEnabled(nDefineId))
        return false;
    const int nSlot = nDefineId == IDC_JXP_DEFINE_SAM ? 0 : nDefineId == IDC_JXP_DEFINE_X ? 1 : 2;
    // Copied before the editor runs, since the set pointers behind the selections may not outlive
    // it.
    const std::string names[3] = {SelectedName(IDC_JXP_SAMSET), SelectedName(IDC_JXP_XSET),
                                  SelectedName(IDC_JXP_YSET)};
    std::string sName = names[nSlot];
    const bool bOk = RunExportSetEditor(m_pScope, nSlot == 0, sName);
    // The editor may have replaced the sets even when cancelled: list them again by name.
    ListSets(names[0], names[1], names[2]);
    // A set that OK returned but that the list does not admit, such as an X set with a non-numeric
    // name, leaves the selection made by ListSets.
    if (bOk)
        if (const int n = Named(nSlot == 0 ? m_Sam : nSlot == 1 ? m_X : m_Y, sName); n >= 0)
            m_anSel[nSlot] = n;
    // The X selection or its members may have changed, so the format has to be tested again.
    ShowFileInfo();
    return true;
}

const std::vector<std::string>& CJcampExportSheet::GetEntries(int nList) const
{
    // An id that is not one of the lists gets the sample set entries.
    return m_Entries[std::max(Slot(nList), 0)];
}

int CJcampExportSheet::GetSelection(int nList) const
{
    const int s = Slot(nList);
    return s < 0 ? -1 : m_anSel[s];
}

void CJcampExportSheet::SetSelection(int nList, int n)
{
    const int s = Slot(nList);
    // The format cannot be changed while the X set is unevenly spaced. Unknown ids are ignored
    // too, and a position outside the list clears the selection.
    if (s < 0 || (s == 3 && !IsEnabled(IDC_JXP_FORMAT)))
        return;
    m_anSel[s] = n >= 0 && size_t(n) < m_Entries[s].size() ? n : -1;
}

bool CJcampExportSheet::Equidistant() const
{
    const int n = m_anSel[1];
    return n >= 0 && size_t(n) < m_X.size() && IsEquidistantX(m_Doc, *m_X[size_t(n)]);
}

bool CJcampExportSheet::IsEnabled(int nId) const
{
    if (nId == IDC_JXP_FORMAT)
        return Equidistant();
    if (nId == IDC_JXP_TEXT)
        return !m_bUseNames;
    if (nId == IDC_JXP_DEFINE_SAM || nId == IDC_JXP_DEFINE_X || nId == IDC_JXP_DEFINE_Y)
        return CanDefineExportSet(m_pScope);
    return true;
}

void CJcampExportSheet::ShowFileInfo()
{
    // This only ever moves the format to "XYPoints"; a later evenly spaced X set does not bring
    // "XYData" back by itself.
    if (!Equidistant())
        m_anSel[3] = 1; // "XYPoints"
}

std::string CJcampExportSheet::GetText(int nId) const
{
    switch (nId) {
    case IDC_JXP_TITLE:
        return m_sTitle;
    case IDC_JXP_ORIGIN:
        return m_sOrigin;
    case IDC_JXP_OWNER:
        return m_sOwner;
    case IDC_JXP_TEXT:
        return m_sText;
    case IDC_JXP_SAMPLING:
        return m_sSampling;
    case IDC_JXP_PROCESSING:
        return m_sProcessing;
    default:
        break;
    }
    const int s = Slot(nId);
    if (s < 0 || m_anSel[s] < 0)
        return {};
    // Without a "|" find returns npos and substr keeps the whole entry, as for data types and
    // units.
    const std::string& e = m_Entries[s][size_t(m_anSel[s])];
    return e.substr(0, e.find('|'));
}

void CJcampExportSheet::SetText(int nId, const std::string& s)
{
    switch (nId) {
    case IDC_JXP_TITLE:
        m_sTitle = s;
        break;
    case IDC_JXP_ORIGIN:
        m_sOrigin = s;
        break;
    case IDC_JXP_OWNER:
        m_sOwner = s;
        break;
    case IDC_JXP_TEXT:
        m_sText = s;
        break;
    case IDC_JXP_SAMPLING:
        m_sSampling = s;
        break;
    case IDC_JXP_PROCESSING:
        m_sProcessing = s;
        break;
    default:
        break;
    }
}

std::string CJcampExportSheet::SelectedName(int nList) const
{
    const int s = Slot(nList);
    // Meant for the three set lists only: any slot but 0 and 1 is read as the Y list.
    const std::vector<const CSet*>& sets = s == 0 ? m_Sam : s == 1 ? m_X : m_Y;
    // The entries and the sets are sorted alike.
    const int n = m_anSel[s];
    return n >= 0 && size_t(n) < sets.size() && sets[size_t(n)] ? sets[size_t(n)]->GetSetName()
                                                                : std::string();
}

bool CJcampExportSheet::Ok()
{
    // Both names are checked before m_Choice is touched, so a refused OK leaves the record as it
    // was and points m_ePage and m_nFocus at the list to correct.
    const std::string sam = SelectedName(IDC_JXP_SAMSET), x = SelectedName(IDC_JXP_XSET);
    if (sam.empty()) {
        InformationMsg("No sample set selected.");
        m_ePage = PAGE_SETS;
        m_nFocus = IDC_JXP_SAMSET;
        return false;
    }
    if (x.empty()) {
        InformationMsg("No x-variable set selected.");
        m_ePage = PAGE_SETS;
        m_nFocus = IDC_JXP_XSET;
        return false;
    }
    // The form is tested against the spacing of the X set chosen last.
    ShowFileInfo();
    m_Choice.sSamSet = sam;
    m_Choice.sXVarSet = x;
    // SelectedName gives "" for "(none)", where GetText would return the label itself.
    m_Choice.sYVarSet = SelectedName(IDC_JXP_YSET);
    m_Choice.nDataFormat = m_anSel[3] == 0 ? 11 : 10;
    m_Choice.sTitle = m_sTitle;
    m_Choice.sOrigin = m_sOrigin;
    m_Choice.sOwner = m_sOwner;
    m_Choice.sSamplingProc = m_sSampling;
    m_Choice.sDataProcessing = m_sProcessing;
    // Without a selection GetText gives "", which Open reads back as no selection.
    m_Choice.sDataType = GetText(IDC_JXP_DATATYPE);
    m_Choice.sXUnits = GetText(IDC_JXP_XUNITS);
    m_Choice.sYUnits = GetText(IDC_JXP_YUNITS);
    m_Choice.bUseSampleNames = m_bUseNames;
    m_Choice.sSampleText = m_sText;
    return true;
}
