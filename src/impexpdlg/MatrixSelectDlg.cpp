/*
 * Lets the user pick matrices from a list, with the planes and number of components to import, and
 * keeps the enabling, visibility and texts of the controls in maps keyed by control id.
 * SelectionChanged is the centre: it stores the plane edit, settles which item leads, disables
 * what can't be combined with that leader and then renews the plane controls and dimensions.
 * Indices into m_Items, such as the current and the leading item, refer to the order Open sorts
 * them into, so Open must come first. Chosen planes are written straight into the caller's items,
 * while the caller's choice structure is filled at the end of a successful Ok.
 */
#include "impexpdlg/MatrixSelectDlg.h"

#include "base/CodeTexts.h"
#include "platform/UserHooks.h"
#include "sets/Set.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

std::string Lower(std::string s)
{
    // The cast matters because std::tolower is undefined for negative values, which a plain char
    // above 127 can have.
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string N(int64_t n)
{
    return std::to_string(n);
}

/// Ascending members as interval text ("1-3,5").
std::string IntervalText(std::vector<int32_t> v)
{
    // Sorting and removing duplicates lets one pass find the runs: 5,3,1,2,5 becomes 1,2,3,5 and
    // gives "1-3,5".
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    std::string s;
    for (size_t i = 0; i < v.size();) {
        size_t j = i;
        while (j + 1 < v.size() && v[j + 1] == v[j] + 1)
            ++j;
        s += (s.empty() ? "" : ",") + N(v[i]) + (j > i ? "-" + N(v[j]) : "");
        i = j + 1;
    }
    return s;
}

/// The members of a valid interval text.
std::vector<int32_t> Members(const std::string& s)
{
    // Members are fetched by a one-based index. Callers test the text with CSet::IsValid before
    // they come here.
    const CSet set(s);
    std::vector<int32_t> v;
    for (int32_t k = 1; k <= set.GetSize(); ++k)
        v.push_back(set.GetMemberFromIndex(k));
    return v;
}

int32_t LastPlane(const CMatrixItem& it)
{
    // A depth of 0 or 1 both count as a single plane. First plane 0 with depth 5 gives 4.
    return it.nFirstPlane + std::max(it.nDepth, 1) - 1;
}

// These ids show their range counted from 1. Unlike IsComponentPlanesId this includes 157 and 158,
// whose single plane is not chosen through the plane text.
bool IsPlusOneId(int32_t nId)
{
    return nId == 157 || nId == 158 || nId == 159 || nId == 160 || nId == 162 || nId == 163;
}

/// Residual matrices of a resolution or PCA with a plane per number of components: the plane edit
/// names components, counted from 1, of planes counted from 0.
bool IsComponentPlanesId(int32_t nId)
{
    return nId == 159 || nId == 160 || nId == 162 || nId == 163;
}

/// Every plane of the item.
std::vector<int32_t> AllPlanes(const CMatrixItem& it)
{
    std::vector<int32_t> v;
    for (int32_t p = it.nFirstPlane; p <= LastPlane(it); ++p)
        v.push_back(p);
    return v;
}

/// The planes a valid plane text names for the item (components become their planes); empty when
/// one of them lies outside the item's planes.
std::vector<int32_t> PlanesOfText(const CMatrixItem& it, const std::string& s)
{
    // These two have one plane whatever the text says; their component count is entered in a
    // separate edit.
    if (it.nId == 157 || it.nId == 158)
        return {it.nFirstPlane};
    if (s.empty() || !CSet::IsValid(s))
        return {};
    // With id 159, first plane 0 and depth 5, "1-5" becomes planes 0 to 4, while "6" becomes plane
    // 5 and makes the result empty. The range test reads the first and last member, so it relies
    // on ascending order.
    std::vector<int32_t> v = Members(s);
    if (IsComponentPlanesId(it.nId))
        for (int32_t& p : v)
            --p;
    if (v.empty() || v.front() < it.nFirstPlane || v.back() > LastPlane(it))
        return {};
    return v;
}

bool IsNamed(const CMatrixItem& it, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return it.sName == n; });
}

} // namespace

CMatrixSelectDlg::CMatrixSelectDlg(const SMatrixDlgSetup& setup, std::vector<CMatrixItem>& items,
                                   SMatrixChoice& choice)
    : m_Setup(setup), m_Items(items), m_Choice(choice)
{}

std::string CMatrixSelectDlg::GetCaption() const
{
    return m_Setup.sTitle.empty() ? std::string("Import Veltrane Data") : m_Setup.sTitle;
}

void CMatrixSelectDlg::Open()
{
    // This reorders the caller's own vector, so it must happen before an index into it is kept.
    // Lower-casing makes the order ignore case, and the stable sort leaves equal names in the
    // order they came.
    std::stable_sort(m_Items.begin(), m_Items.end(), [](const CMatrixItem& a, const CMatrixItem& b) {
        return Lower(a.sName) < Lower(b.sName);
    });
    // A matrix with planes offers all of them until the user names fewer.
    for (CMatrixItem& it : m_Items) {
        it.bSelected = false;
        if (it.planes.empty())
            it.planes = AllPlanes(it);
    }
    // Parallel to m_Items: one flag for each entry, true while it may join the selection.
    m_abEnabled.assign(m_Items.size(), true);
    m_bColumns = true;
    m_nCurrent = m_nFirstSelected = -1;
    m_Checks[IDC_MSEL_INSERTNAMES] = m_Choice.bInsertNames;
    m_Checks[IDC_MSEL_COLUMNS] = true;
    m_Checks[IDC_MSEL_ROWS] = false;
    // The add-name boxes are unchecked while they don't apply, so the caller's wishes are held
    // here until the matching mode brings them back.
    m_bAddRowStored = m_Choice.bAddMatNameToRowNames;
    m_bAddColStored = m_Choice.bAddMatNameToColNames;
    m_Checks[IDC_MSEL_ADDROWNAMES] = false;
    m_Checks[IDC_MSEL_ADDCOLNAMES] = false;
    if (!m_Items.empty()) {
        std::string f = m_Items.front().sFile;
        // Both kinds of slash are accepted: "C:\data\run.mat" shows as "run". Without a dot rfind
        // gives npos and the whole name stays.
        const size_t slash = f.find_last_of("/\\");
        if (slash != std::string::npos)
            f = f.substr(slash + 1);
        m_Texts[IDC_MSEL_FILENAME] = f.substr(0, f.rfind('.'));
    }
    for (int id : {IDC_MSEL_PLANE, IDC_MSEL_PLANE_LABEL, IDC_MSEL_PC_LABEL, IDC_MSEL_PCS_LABEL, IDC_MSEL_PCS,
                   IDC_MSEL_PCS_SPIN}) {
        Enable(id, false);
        Show(id, false);
    }
    m_Texts[IDC_MSEL_PLANE_LABEL].clear();
    m_Texts[IDC_MSEL_HEAD_PLNS] = "Plns:";
    m_Texts[IDC_MSEL_HEAD_SELPLN] = "Sel. Pln:";
    Show(IDC_MSEL_HEAD_PLNS, m_Setup.b3DMode);
    Show(IDC_MSEL_HEAD_SELPLN, m_Setup.b3DMode);
    // This must follow the general heading texts above, which it replaces.
    if (m_Setup.bComponentMode) {
        Show(IDC_MSEL_PC_LABEL, true);
        m_Texts[IDC_MSEL_HEAD_PLNS] = "Slices:";
        m_Texts[IDC_MSEL_HEAD_SELPLN] = "Plns:";
    }
    // With a single matrix there is nothing to combine, so the mode and add-name controls are
    // disabled.
    const bool bSeveral = m_Items.size() > 1;
    for (int id :
         {IDC_MSEL_ADDROWNAMES, IDC_MSEL_ADDCOLNAMES, IDC_MSEL_ROWS, IDC_MSEL_COLUMNS, IDC_MSEL_COMBINE})
        Enable(id, bSeveral);
    // The add-name box that fits the mode holds its state while names are inserted.
    if (bSeveral && m_Checks[IDC_MSEL_INSERTNAMES]) {
        Enable(IDC_MSEL_ADDROWNAMES, false);
        m_Checks[IDC_MSEL_ADDCOLNAMES] = m_bAddColStored;
    } else if (bSeveral) {
        Enable(IDC_MSEL_ADDROWNAMES, false);
        Enable(IDC_MSEL_ADDCOLNAMES, false);
    }
    // The loop above cleared the selection of the items, so OK waits until SelectionChanged finds
    // a chosen one.
    Enable(IDC_MSEL_OK, false);
    ShowDimensions();
}

std::string CMatrixSelectDlg::PlaneText(const CMatrixItem& it) const
{
    // The reverse of PlanesOfText: for component planes the stored 0,1,2 reads "1-3", for other
    // ids it stays "0-2".
    if (!IsComponentPlanesId(it.nId))
        return IntervalText(it.planes);
    std::vector<int32_t> v = it.planes;
    for (int32_t& p : v)
        ++p;
    return IntervalText(v);
}

std::string CMatrixSelectDlg::GetEntryText(size_t i) const
{
    const CMatrixItem& it = m_Items[i];
    // The columns are those the import gives: a chosen resolution has one per component entered.
    const int64_t R = it.nHeight, C = ShownWidth(it), F = it.nFirstPlane, L = LastPlane(it), K = it.nNumComps;
    const int32_t id = it.nId;
    const bool b3D = m_Setup.b3DMode, bComp = m_Setup.bComponentMode;
    // Builds the list columns, separated by "|". This plain form is the default, and the cases
    // below replace the whole text when the mode, depth and id call for it.
    std::string s = it.sName + "|" + N(R) + "|" + N(C);
    if (b3D && it.nDepth <= 1 && (id == 157 || id == 158))
        s = it.sName + "|" + N(R) + "|" + N(C) + "|" + N(it.nFirstComp) + "-" + N(K) + "|";
    // The third column holds the first plane here and the width moves into the range: 8 rows,
    // first plane 0 and width 5 end in "|8|0||0-5".
    if (bComp && it.nDepth <= 1 && (id == 40 || id == 43))
        s = it.sName + "|" + N(R) + "|" + N(F) + "||" + N(F) + "-" + N(C);
    if (b3D && it.nDepth > 1) {
        // A selected entry also names its chosen planes. Component residuals with planes 0 to 4,
        // of which 0 and 1 are chosen, end in "|1-5|1-2"; unselected they end in "|1-5|".
        if (it.bSelected) {
            // The planes of residuals per component are shown as the components they hold.
            const int64_t d = IsComponentPlanesId(id) ? 1 : 0;
            s = it.sName + "|" + N(R) + "|" + N(C) + "|" + N(F + d) + "-" + N(L + d) + "|" + PlaneText(it);
        } else if (id == 159 || id == 160 || id == 162 || id == 163) {
            s = it.sName + "|" + N(R) + "|" + N(C) + "|" + N(F + 1) + "-" + N(L + 1) + "|";
        } else if (bComp &&
                   (id == -16 || id == -15 || id == 1 || id == 7 || id == 15 || id == 16 || id == 35)) {
            s = it.sName + "|" + N(R) + "|" + N(C) + "|" + N(L);
        } else if (bComp && id == 37) {
            s = it.sName + "|" + N(R) + "|" + N(C) + "|" + N(L) + "|0-" + N(K - 1);
        } else if (bComp && (id == 39 || id == 42)) {
            s = it.sName + "|" + N(R) + "|" + N(C) + "|" + N(L) + "|" + N(F) + "-" + N(K);
        } else {
            s = it.sName + "|" + N(R) + "|" + N(C) + "|" + N(F) + "-" + N(L) + "|";
        }
    }
    return s;
}

bool CMatrixSelectDlg::IsEnabled(int nId) const
{
    // An id without an entry counts as enabled, so the map needs to hold just the controls that
    // were switched at some time. IsShown follows the same rule, but GetCheck takes a missing id
    // as unchecked.
    const auto it = m_Enabled.find(nId);
    return it == m_Enabled.end() || it->second;
}

bool CMatrixSelectDlg::IsShown(int nId) const
{
    const auto it = m_Shown.find(nId);
    return it == m_Shown.end() || it->second;
}

bool CMatrixSelectDlg::GetCheck(int nId) const
{
    const auto it = m_Checks.find(nId);
    return it != m_Checks.end() && it->second;
}

std::string CMatrixSelectDlg::GetText(int nId) const
{
    // The two edits live in members of their own, because the selection and validation code reads
    // and rewrites them.
    if (nId == IDC_MSEL_PLANE)
        return m_sPlaneEdit;
    if (nId == IDC_MSEL_PCS)
        return m_sComps;
    const auto it = m_Texts.find(nId);
    return it == m_Texts.end() ? std::string() : it->second;
}

bool CMatrixSelectDlg::AnySelected() const
{
    return std::any_of(m_Items.begin(), m_Items.end(), [](const CMatrixItem& it) { return it.bSelected; });
}

void CMatrixSelectDlg::StorePlaneEdit()
{
    // Writes to the item the edit belongs to, which need not be a selected one.
    if (m_nCurrent >= 0)
        StorePlaneText(m_Items[size_t(m_nCurrent)], m_sPlaneEdit);
}

void CMatrixSelectDlg::StorePlaneText(CMatrixItem& it, const std::string& s)
{
    // A set with a member outside the item's planes is not stored.
    if (const std::vector<int32_t> v = PlanesOfText(it, s); !v.empty())
        it.planes = v;
}

// Takes the indices the list shows as selected and returns those that may stay, which can be
// fewer, so the caller has to apply the result to the list. The order of the steps matters, as
// later ones read what earlier ones set.
std::vector<size_t> CMatrixSelectDlg::SelectionChanged(const std::vector<size_t>& selected, int nCaret)
{
    std::vector<bool> bNow(m_Items.size(), false);
    for (size_t i : selected)
        if (i < m_Items.size())
            bNow[i] = true;
    const bool bAnyNow = std::find(bNow.begin(), bNow.end(), true) != bNow.end();
    // 1. A plane text of the user's own.
    if (IsShown(IDC_MSEL_PLANE)) {
        // Text that differs from what was last shown counts as typed by the user, and
        // ShowPlaneControls then carries it over to the next item.
        m_sTypedPlanes = m_sPlaneEdit;
        if (m_sTypedPlanes != m_sShownPlanes && !m_sTypedPlanes.empty() && bAnyNow)
            m_bUserTyped = true;
    }
    // An empty selection ends that carrying over, so the next choice starts from the item's own
    // planes.
    if (!bAnyNow) {
        m_sTypedPlanes.clear();
        m_bUserTyped = false;
    }
    // 2. The edit's planes go to the item they were shown for.
    StorePlaneEdit();
    // The current item moves after the edit was stored; the other way round the old item's planes
    // would land in the new one. A caret outside the list leaves it unchanged.
    if (nCaret >= 0 && size_t(nCaret) < m_Items.size())
        m_nCurrent = nCaret;
    // 4. Disabled entries do not join the selection.
    for (size_t i = 0; i < m_Items.size(); ++i)
        m_Items[i].bSelected = bNow[i] && m_abEnabled[i];
    // 5. The first selected item.
    std::vector<size_t> sel;
    for (size_t i = 0; i < m_Items.size(); ++i)
        if (m_Items[i].bSelected)
            sel.push_back(i);
    // The leader stays the same while it remains selected, so adding an entry above it in the list
    // doesn't change what the others are measured against.
    if (sel.size() == 1)
        m_nFirstSelected = int(sel.front());
    else if (sel.empty())
        m_nFirstSelected = -1;
    else if (m_nFirstSelected < 0 || !m_Items[size_t(m_nFirstSelected)].bSelected)
        m_nFirstSelected = int(sel.front()); // several chosen at once: the first in the list leads
    // 6. The enabling rules; what they disable leaves the selection.
    ApplyEnabling();
    // The leader matches itself under each rule in ApplyEnabling, so it survives this pass.
    for (size_t i = 0; i < m_Items.size(); ++i)
        if (!m_abEnabled[i])
            m_Items[i].bSelected = false;
    // 3. The planes shown for the current item.
    if (m_nCurrent >= 0) {
        const CMatrixItem& it = m_Items[size_t(m_nCurrent)];
        std::string show = PlaneText(it);
        // An unselected current item is offered the planes last confirmed for another matrix, cut
        // down to those it has. Remembered 2,3,9 on planes 0 to 4 leaves 2 and 3; if none fit, its
        // own planes are shown.
        if (!it.bSelected && !m_Remembered.empty()) {
            CMatrixItem shown = it;
            shown.planes.clear();
            for (int32_t p : m_Remembered)
                if (p >= it.nFirstPlane && p <= LastPlane(it))
                    shown.planes.push_back(p);
            if (!shown.planes.empty())
                show = PlaneText(shown);
        }
        m_sShownPlanes = show;
    }
    // The plane controls first: they set the components a resolution's size follows.
    ShowPlaneControls();
    ShowDimensions();
    Enable(IDC_MSEL_OK, AnySelected());
    std::vector<size_t> out;
    for (size_t i = 0; i < m_Items.size(); ++i)
        if (m_Items[i].bSelected)
            out.push_back(i);
    return out;
}

void CMatrixSelectDlg::ApplyEnabling()
{
    // Starting from all enabled means entries return as soon as the leader is gone.
    m_abEnabled.assign(m_Items.size(), true);
    if (m_nFirstSelected < 0)
        return;
    const CMatrixItem& f = m_Items[size_t(m_nFirstSelected)];
    for (size_t i = 0; i < m_Items.size(); ++i) {
        const CMatrixItem& it = m_Items[i];
        const bool bComp = IsComponentId(it.nId);
        // Matrices placed side by side need equal heights, and stacked ones equal widths.
        // Component matrices must also agree in the other direction: the width for columns, the
        // plane range and component count for rows.
        if (m_bColumns)
            m_abEnabled[i] = it.nHeight == f.nHeight && (!bComp || it.nWidth == f.nWidth);
        else
            m_abEnabled[i] = it.nWidth == f.nWidth &&
                             (!bComp || (it.nFirstPlane == f.nFirstPlane && LastPlane(it) == LastPlane(f) &&
                                         it.nNumComps == f.nNumComps));
        // A leading 157 or 158 shuts out the other component matrices even when their sizes fit;
        // the index test keeps the leader itself enabled.
        if ((f.nId == 157 || f.nId == 158) && int(i) != m_nFirstSelected && bComp)
            m_abEnabled[i] = false;
    }
}

void CMatrixSelectDlg::ShowPlaneControls()
{
    // Without a current item there is nothing to describe, and the index below would be invalid.
    if (m_nCurrent < 0) {
        for (int id : {IDC_MSEL_PLANE, IDC_MSEL_PLANE_LABEL})
            Show(id, false);
        return;
    }
    const size_t c = size_t(m_nCurrent);
    const CMatrixItem& it = m_Items[c];
    const bool bAny = AnySelected();
    const bool bComp = m_Setup.bComponentMode;
    // Holds for a current item that is not selected itself, as long as it could be and something
    // else is. Its planes can then be viewed and edited.
    const bool bSeveral = it.nDepth > 1 && m_abEnabled[c] && bAny;
    const bool bEnabled = (it.bSelected && m_abEnabled[c] && it.nDepth >= 2) || bSeveral;
    Enable(IDC_MSEL_PLANE, bEnabled);
    Enable(IDC_MSEL_PLANE_LABEL, bEnabled);
    bool bShow = bEnabled;
    // These are shown even with a single plane, because the component edit further down is reached
    // only past the early return.
    if (it.bSelected && ((bComp && (it.nId == 40 || it.nId == 43)) || it.nId == 157 || it.nId == 158))
        bShow = true;
    if (bComp)
        Enable(IDC_MSEL_PC_LABEL, bShow);
    for (int id : {IDC_MSEL_PCS, IDC_MSEL_PCS_SPIN, IDC_MSEL_PCS_LABEL})
        Show(id, false);
    if (!bShow) {
        m_Texts[IDC_MSEL_PLANE_LABEL].clear();
        Show(IDC_MSEL_PLANE, false);
        Show(IDC_MSEL_PLANE_LABEL, false);
        return;
    }
    // The range for the label. Ids counted from 1 end at their component count, or at the last
    // plane plus one when that count is missing: first plane 0, depth 5 and no count give 1 to 5.
    int64_t lo = it.nFirstPlane, hi = LastPlane(it);
    if (IsPlusOneId(it.nId)) {
        lo = it.nFirstPlane + 1;
        hi = it.nNumComps > 0 ? it.nNumComps : LastPlane(it) + 1;
    }
    // A negative kind means there is no name for the planes, so the label stays empty. Otherwise
    // it reads like "Components (1-5) :".
    if (it.nPlaneKind >= 0) {
        std::string kind;
        if (IsPlusOneId(it.nId))
            kind = "Components";
        else
            VectorKind2Str(it.nPlaneKind, kind, false);
        m_Texts[IDC_MSEL_PLANE_LABEL] = kind + " (" + N(lo) + "-" + N(hi) + ") :";
    } else {
        m_Texts[IDC_MSEL_PLANE_LABEL].clear();
    }
    const std::string sDefault = it.nId == 158 ? N(lo) + "-" + N(hi) : m_sShownPlanes;
    // Typed text wins over the default, so one plane choice can be carried from matrix to matrix.
    m_sPlaneEdit = m_bUserTyped && !m_sTypedPlanes.empty() ? m_sTypedPlanes : sDefault;
    // Recording what is now in the edit lets the next SelectionChanged tell new typing from this
    // text.
    m_sShownPlanes = m_sPlaneEdit;
    Show(IDC_MSEL_PLANE, true);
    Show(IDC_MSEL_PLANE_LABEL, true);
    // Shows the component edit with a start value and spin limits. The upper limit is raised to
    // the lower one when a result would give an inverted range.
    auto showComponents = [&](const char* sValue, int32_t nLo, int32_t nHi) {
        for (int id : {IDC_MSEL_PCS, IDC_MSEL_PCS_SPIN, IDC_MSEL_PCS_LABEL}) {
            Show(id, true);
            Enable(id, true);
        }
        m_sComps = sValue;
        m_nSpinLo = nLo;
        m_nSpinHi = std::max(nLo, nHi);
    };
    if (it.nId == 157 || it.nId == 158) {
        // The number of components chooses the solution, from the smallest the result holds; the
        // matrix has one plane.
        showComponents(N(it.nFirstComp).c_str(), it.nFirstComp, it.nNumComps);
        Enable(IDC_MSEL_PLANE, false);
        Show(IDC_MSEL_PLANE, false);
        Show(IDC_MSEL_PLANE_LABEL, false);
    }
    // Runs after the general display above and overrides it: here the plane edit gives way to a
    // component count whose limits depend on the matrix name.
    if (bComp) {
        Show(IDC_MSEL_PLANE, false);
        Show(IDC_MSEL_PLANE_LABEL, false);
        if (IsNamed(it, {"Eix"}))
            showComponents("0", 0, it.nNumComps - 1);
        else if (IsNamed(it, {"B0", "B0W"}))
            showComponents("1", 1, it.nWidth);
        else if (IsNamed(it, {"B", "BW"}))
            showComponents("1", 1, it.nNumComps);
    }
    // A matrix of several planes shows its planes, except where the component count stands for
    // them.
    if (bSeveral) {
        // This decides the plane edit's visibility last for a matrix with several planes, so it
        // can bring back an edit hidden by the block before.
        const bool bHidden = bComp && (it.nId == 40 || it.nId == 43 || IsNamed(it, {"B", "BW"}) ||
                                       it.nId == -16 || it.nId == -15 || it.nId == 1 || it.nId == 7 ||
                                       it.nId == 15 || it.nId == 16 || it.nId == 35 || it.nId == 37);
        Show(IDC_MSEL_PLANE, !bHidden);
        Show(IDC_MSEL_PLANE_LABEL, !bHidden);
    }
    // Must stay behind the name tests above, which may just have shown the component controls for
    // one of these ids.
    if (bComp && (it.nId == 38 || it.nId == 45 || it.nId == 50 || it.nId == 51))
        for (int id : {IDC_MSEL_PCS, IDC_MSEL_PCS_SPIN, IDC_MSEL_PCS_LABEL})
            Show(id, false);
}

void CMatrixSelectDlg::SetComponentsText(const std::string& s)
{
    // The text is kept as typed, even if it is no number. ShownWidth judges it whenever the sizes
    // are computed.
    m_sComps = s;
    ShowDimensions();
}

// A resolution (157, 158) comes in with one column per component entered; the item describes the
// one-component solution, which is what it shows until it is chosen.
int64_t CMatrixSelectDlg::ShownWidth(const CMatrixItem& it) const
{
    if ((it.nId != 157 && it.nId != 158) || !it.bSelected)
        return it.nWidth;
    int32_t k = 0;
    // The whole text has to be a number within the item's component range. With 1 to 5 allowed,
    // "3" gives width 3, while "9", "3x" and an empty text fall back to the item's own width.
    const auto r = std::from_chars(m_sComps.data(), m_sComps.data() + m_sComps.size(), k);
    const bool bWhole = r.ec == std::errc() && r.ptr == m_sComps.data() + m_sComps.size();
    return bWhole && k >= it.nFirstComp && k <= it.nNumComps ? k : it.nWidth;
}

void CMatrixSelectDlg::ShowDimensions()
{
    int64_t nRows = 0, nCols = 0;
    bool bFirst = true;
    for (size_t i = 0; i < m_Items.size(); ++i) {
        const CMatrixItem& it = m_Items[i];
        if (!it.bSelected || !m_abEnabled[i])
            continue;
        // An item without listed planes still counts as one. The sums are 64-bit because rows
        // times columns can exceed 32 bits.
        const int64_t nPlanes = std::max<int64_t>(int64_t(it.planes.size()), 1);
        // Along the joined direction the sizes add up, and the other size comes from the first
        // counted item. Joined as columns, width 4 with 3 planes and width 2 with 1 plane give 14
        // columns.
        if (m_bColumns) {
            nCols += ShownWidth(it) * nPlanes;
            if (bFirst)
                nRows = it.nHeight;
        } else {
            nRows += int64_t(it.nHeight) * nPlanes;
            if (bFirst)
                nCols = ShownWidth(it);
        }
        bFirst = false;
    }
    m_Texts[IDC_MSEL_NUMROWS] = N(nRows);
    m_Texts[IDC_MSEL_NUMCOLS] = N(nCols);
    m_Texts[IDC_MSEL_NUMELEMS] = N(nRows * nCols);
}

bool CMatrixSelectDlg::ValidatePlanes()
{
    // -1 means no position to mark; a syntax error below replaces it with the place CSet reports.
    m_nCaret = -1;
    if (m_nCurrent < 0)
        return true;
    CMatrixItem& it = m_Items[size_t(m_nCurrent)];
    int64_t lo = it.nFirstPlane, hi = LastPlane(it);
    // The limits move by one to match the numbers the user types, so message and comparison use
    // the same counting as the edit.
    if (IsPlusOneId(it.nId)) {
        ++lo;
        ++hi;
    }
    const std::string range = "Please enter plane numbers between " + N(lo) + " and " + N(hi);
    if (m_sPlaneEdit.empty()) {
        plat::Hooks().MessageBox(range, plat::MB_OK | plat::MB_ICONWARNING, 0);
        return false;
    }
    int32_t nErr = 0;
    if (!CSet::IsValid(m_sPlaneEdit, &nErr)) {
        plat::Hooks().MessageBox("Syntax error:\n" + m_sPlaneEdit, plat::MB_OK | plat::MB_ICONWARNING, 0);
        m_nCaret = nErr;
        return false;
    }
    const std::vector<int32_t> v = Members(m_sPlaneEdit);
    if (v.empty() || v.front() < lo || v.back() > hi) {
        plat::Hooks().MessageBox(range, plat::MB_OK | plat::MB_ICONWARNING, 0);
        return false;
    }
    if (const std::vector<int32_t> planes = PlanesOfText(it, m_sPlaneEdit); !planes.empty()) {
        // The comparison must come before the planes are overwritten, as it asks whether the text
        // changes them. Only a changed set is remembered for offering to other matrices.
        if (Lower(IntervalText(v)) != Lower(PlaneText(it)))
            m_Remembered = planes;
        it.planes = planes;
    }
    ShowDimensions();
    return true;
}

void CMatrixSelectDlg::SetCombineColumns(bool bColumns)
{
    // Read before the member is overwritten; the name boxes at the end depend on a real change of
    // mode.
    const bool bChanged = bColumns != m_bColumns;
    m_bColumns = bColumns;
    m_Checks[IDC_MSEL_COLUMNS] = bColumns;
    m_Checks[IDC_MSEL_ROWS] = !bColumns;
    if (AnySelected()) {
        std::vector<size_t> sel;
        for (size_t i = 0; i < m_Items.size(); ++i)
            if (m_Items[i].bSelected)
                sel.push_back(i);
        // Several matrices were matched by the size the old mode needs, so they are dropped
        // together. A single one fits either mode and stays.
        if (sel.size() > 1)
            sel.clear();
        SelectionChanged(sel, m_nCurrent);
    } else {
        ApplyEnabling();
        ShowDimensions();
    }
    // Saves the box of the mode being left and restores that of the new one. Without the test for
    // a change, choosing the same mode twice would save the already cleared box over the stored
    // state.
    if (bChanged && GetCheck(IDC_MSEL_INSERTNAMES) && m_Items.size() > 1) {
        if (bColumns) {
            m_bAddRowStored = m_Checks[IDC_MSEL_ADDROWNAMES];
            m_Checks[IDC_MSEL_ADDROWNAMES] = false;
            Enable(IDC_MSEL_ADDROWNAMES, false);
            Enable(IDC_MSEL_ADDCOLNAMES, true);
            m_Checks[IDC_MSEL_ADDCOLNAMES] = m_bAddColStored;
        } else {
            m_bAddColStored = m_Checks[IDC_MSEL_ADDCOLNAMES];
            m_Checks[IDC_MSEL_ADDCOLNAMES] = false;
            Enable(IDC_MSEL_ADDCOLNAMES, false);
            Enable(IDC_MSEL_ADDROWNAMES, true);
            m_Checks[IDC_MSEL_ADDROWNAMES] = m_bAddRowStored;
        }
    }
}

void CMatrixSelectDlg::SetInsertNames(bool b)
{
    m_Checks[IDC_MSEL_INSERTNAMES] = b;
    // With a single matrix the add-name boxes stay disabled, so there is no state to save or
    // restore.
    if (m_Items.size() <= 1)
        return;
    const int fits = m_bColumns ? IDC_MSEL_ADDCOLNAMES : IDC_MSEL_ADDROWNAMES;
    bool& stored = m_bColumns ? m_bAddColStored : m_bAddRowStored;
    // The box's state is stored before both are cleared, so turning the names on again brings it
    // back.
    if (!b) {
        stored = m_Checks[fits];
        m_Checks[IDC_MSEL_ADDROWNAMES] = m_Checks[IDC_MSEL_ADDCOLNAMES] = false;
        Enable(IDC_MSEL_ADDROWNAMES, false);
        Enable(IDC_MSEL_ADDCOLNAMES, false);
    } else {
        Enable(fits, true);
        m_Checks[fits] = stored;
    }
}

void CMatrixSelectDlg::SetCheck(int nId, bool b)
{
    if (nId == IDC_MSEL_INSERTNAMES)
        SetInsertNames(b);
    else if (nId == IDC_MSEL_COLUMNS || nId == IDC_MSEL_ROWS)
        SetCombineColumns(nId == IDC_MSEL_COLUMNS ? b : !b);
    else if (IsEnabled(nId))
        m_Checks[nId] = b;
}

bool CMatrixSelectDlg::Ok()
{
    if (!AnySelected())
        return false;
    // Text in a hidden or disabled edit isn't the user's to correct, so it must not hold up OK.
    // ValidatePlanes shows its own message when it fails.
    if (m_nCurrent >= 0 && IsShown(IDC_MSEL_PLANE) && IsEnabled(IDC_MSEL_PLANE) && !ValidatePlanes())
        return false;
    // The planes in the edit go to the matrix they are shown for; shown for a component matrix, to
    // every chosen matrix (the components named become their planes).
    if (m_nCurrent >= 0 && !IsComponentId(m_Items[size_t(m_nCurrent)].nId)) {
        StorePlaneEdit();
    } else if (m_nCurrent >= 0) {
        // StorePlaneText skips an item when the text names a plane it lacks, so such an item keeps
        // the planes it had.
        for (size_t i = 0; i < m_Items.size(); ++i)
            if (m_Items[i].bSelected && m_abEnabled[i])
                StorePlaneText(m_Items[i], m_sPlaneEdit);
    }
    const CMatrixItem* prev = nullptr;
    for (const CMatrixItem& it : m_Items) {
        if (!it.bSelected || it.nDepth <= 1)
            continue;
        // Reaching one of these in component mode ends the comparison, for the matrices after it
        // too.
        if (m_Setup.bComponentMode && (it.nId == 37 || it.nId == 39 || it.nId == 42))
            break;
        // Compares each matrix of several planes with the one before it. The first difference asks
        // once, and after a yes the loop ends without further questions.
        if (prev && Lower(PlaneText(*prev)) != Lower(PlaneText(it))) {
            const int r =
                plat::Hooks().MessageBox("You have chosen to import different planes from the selected "
                                         "matrices.\nAre you sure you want to do this?",
                                         plat::MB_YESNO | plat::MB_ICONWARNING, 0);
            // A no keeps the caller's choice structure untouched, though the plane sets stored
            // above remain in the items.
            if (r != plat::IDYES)
                return false;
            break;
        }
        prev = &it;
    }
    m_Choice.bAsColumns = m_bColumns;
    m_Choice.bInsertNames = GetCheck(IDC_MSEL_INSERTNAMES);
    m_Choice.bAddMatNameToRowNames = GetCheck(IDC_MSEL_ADDROWNAMES);
    m_Choice.bAddMatNameToColNames = GetCheck(IDC_MSEL_ADDCOLNAMES);
    m_Choice.sPCs = m_sComps;
    // Empties the plane lists of matrices that weren't chosen. Open fills empty lists with all
    // planes, so these items start complete if the dialog is opened on them again.
    for (CMatrixItem& it : m_Items)
        if (!it.bSelected)
            it.planes.clear();
    return true;
}
