/*
 * Runs the state behind the cross validation dialog without touching real controls: texts,
 * selections and the segment sets are plain members that the handlers update. OnInitDialog builds
 * the lists, picks a method and calls Refresh, which rebuilds the segments for that method; later
 * changes of method, category or counts go through Refresh too, except that manual segments are
 * edited in place. SetText only stores a typed text, and the matching On...Changed method then
 * checks and applies it. Segments and the not-found set hold sample members, while the user sees
 * and types positions in the total sample set. OnOK moves the result into m_CrossVal.
 */
#include "options/CrossValSetupDlg.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "datatable/RawData.h"
#include "options/EditChecks.h"
#include "options/VarPropsList.h"
#include "platform/UserHooks.h"
#include "store/Directory.h"

#include <algorithm>

namespace {

const char* const kSection2Way = "DIALOG\\ANALYSIS";
const char* const kSection3Way = "DIALOG\\3DREG_ANALYSIS";
const char* const kNotFound =
    "Some of the samples are not inserted into any segment.\nPlease insert these samples into segments.";
const char* const kEmptySegments =
    "All cross validation segments have to contain samples.\nRemoving empty segments.";
const char* const kTwoSegments = "The analysis requires at least 2 cross validation segments.";

constexpr unsigned kInfo = plat::MB_OK | plat::MB_ICONINFORMATION;

// Gives nDefault when the text is no number or when the number does not fit in 32 bits, so the
// narrowing cast cannot change the value.
int32_t ToInt(const std::string& s, int32_t nDefault)
{
    int64_t n = 0;
    return opt::ParseLong(s, &n) && n >= INT32_MIN && n <= INT32_MAX ? static_cast<int32_t>(n) : nDefault;
}

} // namespace

// Keeps the pointers without copying the sets, so the caller's sets must outlive the dialog. A
// null set is reported and replaced by the empty member set, which lets the other methods
// dereference the sets without a test; the raw data and the variable properties may stay null and
// are tested where they are used.
CCrossValSetupDlg::CCrossValSetupDlg(CRawData* pRawData, const CSet* pTotSamSet, const CSet* pKeepOutSet,
                                     const CSet* pSelectedSam, opt::CSamPropsList* pSamPropsList,
                                     const CSet* pCatVar, opt::CVarPropsList* pVarPropsList)
    : m_pRawData(pRawData), m_pTotSamSet(pTotSamSet), m_pKeepOutSet(pKeepOutSet),
      m_pSelectedSam(pSelectedSam), m_pSamPropsList(pSamPropsList), m_pCatVar(pCatVar),
      m_pVarPropsList(pVarPropsList)
{
    if (!VCHECK_EXPR(pTotSamSet != nullptr, "pTotSamSet != NULL", "CCrossValSetupDlg::CCrossValSetupDlg 1")) {
        m_pTotSamSet = &m_Empty;
    }
    if (!VCHECK_EXPR(pKeepOutSet != nullptr, "pKeepOutSet != NULL",
                     "CCrossValSetupDlg::CCrossValSetupDlg 2")) {
        m_pKeepOutSet = &m_Empty;
    }
    if (!VCHECK_EXPR(pSelectedSam != nullptr, "pSelectedSam != NULL",
                     "CCrossValSetupDlg::CCrossValSetupDlg 3")) {
        m_pSelectedSam = &m_Empty;
    }
    VCHECK_EXPR(pSamPropsList != nullptr, "pSamPropsList != NULL", "CCrossValSetupDlg::CCrossValSetupDlg 4");
    VCHECK_EXPR(pRawData != nullptr, "pRawData != NULL", "CCrossValSetupDlg::CCrossValSetupDlg 5");
    if (!VCHECK_EXPR(pCatVar != nullptr, "pCatVar != NULL", "CCrossValSetupDlg::CCrossValSetupDlg 6")) {
        m_pCatVar = &m_Empty;
    }
    VCHECK_EXPR(pVarPropsList != nullptr, "pVarPropsList != NULL", "CCrossValSetupDlg::CCrossValSetupDlg 7");
}

// Returns the method's code, not its list position, and 0 when nothing valid is selected; OnOK
// skips its segment checks for 0.
int32_t CCrossValSetupDlg::GetSelectedMethod() const
{
    return m_nMethodSel >= 0 && m_nMethodSel < static_cast<int>(m_aMethods.size())
               ? m_aMethods[static_cast<size_t>(m_nMethodSel)].nData
               : 0;
}

int CCrossValSetupDlg::FindMethodPos(int32_t nData) const
{
    for (size_t i = 0; i < m_aMethods.size(); ++i) {
        if (m_aMethods[i].nData == nData) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Turns members into positions in the total sample set before formatting. OnCurSegChanged does the
// reverse with IndicesToMembers, so both must use the same total set.
std::string CCrossValSetupDlg::SamplesText(const CSet& s) const
{
    return m_pTotSamSet->MembersToIndices(s).GetIntervalString();
}

bool CCrossValSetupDlg::OnInitDialog()
{
    const int32_t N = m_pSelectedSam->GetSize();
    if (N < 3) {
        OptionMessage(IDS_CV_NOT_ENOUGH_SAMPLES, kInfo);
        return false;
    }
    m_NotFoundSet = CSet();

    m_aMethods = {{"Full Cross Validation", SS_FULL},
                  {"Random", SS_RANDOM},
                  {"Systematic 123123123", SS_SYS_123123123},
                  {"Systematic 111222333", SS_SYS_111222333}};
    // The category method is offered only when there is a category variable, which also guarantees
    // that front() below has an element.
    if (!m_pCatVar->IsEmpty()) {
        m_aMethods.push_back({"Category Variable", SS_CATVAR});
        SETPOS pos = m_pCatVar->GetHeadPosition();
        while (!pos.IsNull()) {
            const int32_t v = m_pCatVar->GetNext(pos);
            m_aCatVars.push_back(
                {m_pVarPropsList != nullptr ? m_pVarPropsList->GetColName(v) : std::string(), v});
        }
        m_CrossVal.SetCategoryVar(m_aCatVars.front().nData);
        m_nCatSel = 0;
        for (size_t i = 0; i < m_aCatVars.size(); ++i) {
            if (m_aCatVars[i].nData == m_CrossVal.GetCategoryVar()) {
                m_nCatSel = static_cast<int>(i);
            }
        }
    }
    // Manual comes last, so its position varies: 4 without a category entry, 5 with one. Look
    // methods up by code through FindMethodPos rather than by a fixed position.
    m_aMethods.push_back({"Manual", SS_MANUALLY});

    m_CrossVal.SetMethod(m_CrossVal.m_nMethodUsed);
    if (m_CrossVal.m_nMethodUsed == SS_CATVAR && m_CrossVal.m_nCatVarIndex >= 0 &&
        m_CrossVal.m_nCatVarIndex < static_cast<int32_t>(m_aCatVars.size())) {
        m_nCatSel = m_CrossVal.m_nCatVarIndex; // a stored index outside the list is ignored
    }
    // A method that is not in the list, such as the category method when no category variable
    // exists, gives -1 and falls back to the first entry.
    m_nMethodSel = std::max(FindMethodPos(m_CrossVal.m_nMethodUsed), 0);

    int32_t n = m_CrossVal.GetNumberOfSegments();
    if (n <= 1) {
        m_CrossVal.GetSegmentArray().assign(n == 0 ? 2 : 1, CSet());
        n = 2;
        m_CrossVal.SetNumOfManSegments(2);
    }
    // n is at least 2 here, so the division below cannot be by zero. Both texts are starting
    // values that Refresh may overwrite at the end of the opening.
    m_sNumSeg = std::to_string(n);
    m_sSamPerSeg = std::to_string(N / n);

    // The method chosen before for this table, or a default by the number of samples.
    int32_t nStored = 0;
    CDirectory* pDefs = m_pRawData != nullptr ? &m_pRawData->GetDataDefsDirectory() : nullptr;
    // Three-way data takes the method from m_CrossVal when recalculating and otherwise from the
    // stored item. With neither, fewer than 20 samples select position 0, full cross validation,
    // and 20 or more select position 1, random; the order at the head of the list must therefore
    // stay.
    if (m_pRawData != nullptr && m_pRawData->Is3DDataSet()) {
        bool bHave = m_bRecalc;
        if (m_bRecalc) {
            nStored = m_CrossVal.GetMethod();
        } else if (pDefs != nullptr) {
            bHave = pDefs->GetDirItemInt(kSection3Way, "nCVSMethod", nStored);
        }
        if (bHave) {
            // Selected by the method's code, so that Manual and Category stay apart.
            const int nPos = FindMethodPos(nStored);
            m_nMethodSel = nPos >= 0 ? nPos : 0;
        } else {
            m_nMethodSel = N < 20 ? 0 : 1;
        }
    } else if (pDefs == nullptr || !pDefs->FieldExists(kSection2Way, "nCVSMethod")) {
        m_nMethodSel = N < 20 ? 0 : 1;
    }
    EnableForMethod();
    Refresh(true);
    return true;
}

// Also consulted by OnNumSegChanged and OnSamPerSegChanged, which accept a disabled field without
// checking it. The number of segments is closed for the category method because Refresh derives it
// from the category variable.
bool CCrossValSetupDlg::IsEnabled(int nId) const
{
    const int32_t m = GetSelectedMethod();
    const bool bManual = m == SS_MANUALLY;
    switch (nId) {
    case IDC_NUMSEG_LABEL:
        return m != SS_FULL;
    case IDC_NUMSEG:
        return m == SS_RANDOM || m == SS_SYS_123123123 || m == SS_SYS_111222333 || bManual;
    case IDC_SAMPERSEG_LABEL:
    case IDC_SAMPERSEG:
        return m == SS_RANDOM || m == SS_SYS_123123123 || m == SS_SYS_111222333;
    case IDC_CATVAR_LABEL:
    case IDC_CATVAR:
        return m == SS_CATVAR;
    case IDC_CURSEG_LABEL:
    case IDC_CURSEG:
    case IDC_SELECT:
    case IDC_NOTFOUND_LABEL:
    case IDC_NOTFOUND:
        return bManual;
    default:
        return true;
    }
}

bool CCrossValSetupDlg::IsShown(int nId) const
{
    if (nId == IDC_CATVAR_LABEL || nId == IDC_CATVAR) {
        return GetSelectedMethod() == SS_CATVAR;
    }
    return true;
}

// Full cross validation disables the samples per segment field but still shows its "1"; the flag
// makes GetText return that text instead of a blank.
void CCrossValSetupDlg::EnableForMethod()
{
    m_bKeepSamPerSegText = GetSelectedMethod() == SS_FULL;
}

std::string CCrossValSetupDlg::GetText(int nId) const
{
    switch (nId) {
    case IDC_NUMSEG:
        return m_sNumSeg;
    case IDC_SAMPERSEG:
        return IsEnabled(IDC_SAMPERSEG) || m_bKeepSamPerSegText ? m_sSamPerSeg : std::string();
    case IDC_CURSEG:
        return m_sCurSeg;
    case IDC_NOTFOUND:
        return SamplesText(m_NotFoundSet);
    default:
        return {};
    }
}

// The modified flags are what make the later focus checks do any work. Refresh writes the text
// members directly and clears the flags, so computed values are not checked as if they had been
// typed.
void CCrossValSetupDlg::SetText(int nId, const std::string& s)
{
    switch (nId) {
    case IDC_NUMSEG:
        m_sNumSeg = s;
        m_bNumSegModified = true;
        break;
    case IDC_SAMPERSEG:
        m_sSamPerSeg = s;
        m_bSamPerSegModified = true;
        break;
    case IDC_CURSEG:
        m_sCurSeg = s;
        break;
    default:
        break;
    }
}

// Rebuilds the segments and dependent texts for the selected method, then drops the segment
// selection. The manual method loads its segments only with bInitial true; switching to it later
// keeps those of the previous method as a starting point for editing, with the not-found set
// already emptied by that method's refresh.
void CCrossValSetupDlg::Refresh(bool bInitial)
{
    const int32_t m = GetSelectedMethod();
    const int32_t N = m_pSelectedSam->GetSize();
    if (m != SS_MANUALLY) {
        m_sCurSeg.clear();
        m_NotFoundSet = CSet();
    }
    if (m == SS_MANUALLY) {
        if (bInitial) {
            m_SegArray.clear();
            m_nSegments = m_CrossVal.CreateSamples_Manual(m_SegArray);
            // Starts from all selectable samples and takes out what the segments hold, which
            // leaves the samples still to be placed.
            m_NotFoundSet = *m_pSelectedSam;
            for (int32_t i = 0; i < m_nSegments; ++i) {
                m_NotFoundSet -= m_SegArray[static_cast<size_t>(i)];
            }
        }
        m_sNumSeg = std::to_string(m_nSegments);
    } else if (m == SS_FULL) {
        // Full cross validation is the systematic split with as many segments as samples, so each
        // sample is left out once.
        m_sNumSeg = std::to_string(N);
        m_sSamPerSeg = "1";
        m_nSegments = m_CrossVal.CreateSamples_123123123(m_SegArray, N);
    } else if (m == SS_CATVAR) {
        if (m_nCatSel < 0 || m_nCatSel >= static_cast<int>(m_aCatVars.size())) {
            m_sNumSeg.clear();
            m_nSegments = 0;
        } else {
            m_nSegments =
                m_CrossVal.InsertSamples_CatVar(m_SegArray, m_aCatVars[static_cast<size_t>(m_nCatSel)].nData);
            m_sNumSeg = std::to_string(m_nSegments);
        }
    } else {
        // Unreadable text counts as 2 and the result is at least 1, which keeps the division
        // valid. With 10 samples and 3 segments the other field shows 3, as the quotient is
        // rounded down.
        const int32_t n = std::max(ToInt(m_sNumSeg, 2), 1);
        m_sNumSeg = std::to_string(n);
        m_sSamPerSeg = std::to_string(std::max(N / n, 1));
        if (m == SS_RANDOM) {
            m_nSegments = m_CrossVal.CreateSamples_Random(m_SegArray, n);
        } else if (m == SS_SYS_123123123) {
            m_nSegments = m_CrossVal.CreateSamples_123123123(m_SegArray, n);
        } else {
            m_nSegments = m_CrossVal.CreateSamples_111222333(m_SegArray, n);
        }
    }
    // Makes every index below m_nSegments valid in the array. The array may be longer than that
    // count, so loops must stop at m_nSegments and not at size().
    if (static_cast<int32_t>(m_SegArray.size()) < m_nSegments) {
        m_SegArray.resize(static_cast<size_t>(m_nSegments));
    }
    m_nSegSel = -1;
    m_bNumSegModified = false;
    m_bSamPerSegModified = false;
}

void CCrossValSetupDlg::OnSelChangeMethod(int nPos)
{
    if (nPos < 0 || nPos >= static_cast<int>(m_aMethods.size())) {
        return;
    }
    m_nMethodSel = nPos;
    EnableForMethod();
    Refresh(false);
}

void CCrossValSetupDlg::OnSelChangeCategory(int nPos)
{
    if (nPos < 0 || nPos >= static_cast<int>(m_aCatVars.size())) {
        return;
    }
    m_nCatSel = nPos;
    Refresh(false);
}

std::string CCrossValSetupDlg::GetSegmentLine(int32_t i) const
{
    if (i < 0 || i >= m_nSegments) {
        return {};
    }
    const CSet& s = m_SegArray[static_cast<size_t>(i)];
    return std::to_string(i + 1) + "|" + std::to_string(s.GetSize()) + "|" + SamplesText(s);
}

void CCrossValSetupDlg::OnSelChangeSegment(int32_t i)
{
    if (i < 0 || i >= m_nSegments) {
        m_nSegSel = -1;
        return;
    }
    m_nSegSel = i;
    m_sCurSeg = SamplesText(m_SegArray[static_cast<size_t>(i)]);
}

// Returns true when there is nothing to check. A valid number rebuilds the segments, except for
// the manual method, where the existing segments are kept and only the tail is cut or extended.
bool CCrossValSetupDlg::OnNumSegChanged()
{
    if (!m_bNumSegModified || !IsEnabled(IDC_NUMSEG)) {
        return true;
    }
    const int32_t N = m_pSelectedSam->GetSize();
    int64_t v = 0;
    if (!opt::CheckLongField(m_sNumSeg, 2, N, &v)) {
        return false;
    }
    const int32_t n = static_cast<int32_t>(v);
    const int32_t m = GetSelectedMethod();
    if (m != SS_MANUALLY) {
        m_sNumSeg = std::to_string(n);
        Refresh(false);
        return true;
    }
    // Samples of dropped segments must not get lost: going from 5 to 3 moves those of indices 4
    // and 3 to the not-found set, from where the user can place them again.
    if (n < m_nSegments) {
        for (int32_t i = m_nSegments - 1; i >= n; --i) {
            m_NotFoundSet += m_SegArray[static_cast<size_t>(i)];
            m_SegArray[static_cast<size_t>(i)] = CSet();
        }
    } else if (static_cast<int32_t>(m_SegArray.size()) < n) {
        m_SegArray.resize(static_cast<size_t>(n));
    }
    // Entries beyond the old count can hold sets left from an earlier build, so new segments are
    // emptied explicitly.
    for (int32_t i = m_nSegments; i < n; ++i) {
        m_SegArray[static_cast<size_t>(i)] = CSet();
    }
    m_nSegments = n;
    if (m_nSegSel >= n) {
        m_nSegSel = -1;
        m_sCurSeg.clear();
    }
    m_sNumSeg = std::to_string(n);
    m_bNumSegModified = false;
    return true;
}

// Converts samples per segment into a number of segments and rebuilds from that.
bool CCrossValSetupDlg::OnSamPerSegChanged()
{
    if (!m_bSamPerSegModified || !IsEnabled(IDC_SAMPERSEG)) {
        return true;
    }
    const int32_t N = m_pSelectedSam->GetSize();
    int64_t v = 0;
    if (!opt::CheckLongField(m_sSamPerSeg, 1, std::max(N / 2, 1), &v)) {
        return false;
    }
    int32_t k = static_cast<int32_t>(v);
    int32_t n = N / k;
    if (n < 1) {
        n = 1;
        k = N;
    }
    m_sNumSeg = std::to_string(n);
    Refresh(false);
    // Refresh recomputes this text from the segment count, so the typed value is put back: 20
    // samples at 7 each give 2 segments, for which Refresh writes 10, and the field returns to 7.
    m_sSamPerSeg = std::to_string(k);
    return true;
}

bool CCrossValSetupDlg::OnCurSegChanged()
{
    if (m_nSegSel < 0 || m_nSegSel >= m_nSegments) {
        return true;
    }
    // Only positions of selectable samples may be typed; the field check works in positions, hence
    // the conversion of the set.
    const CSet legal = m_pTotSamSet->MembersToIndices(*m_pSelectedSam);
    CSet positions;
    if (!opt::CheckPositionField(m_sCurSeg, m_pTotSamSet->GetSize(), &legal, &positions)) {
        return false;
    }
    const CSet S = m_pTotSamSet->IndicesToMembers(positions);
    CSet& seg = m_SegArray[static_cast<size_t>(m_nSegSel)];
    // Both differences need the old content, so they are taken before seg is overwritten. With
    // segments {1,2} and {3,4}, entering {2,3} for the first sends 1 to the not-found set and
    // takes 3 out of the second, so a sample never ends up in two segments.
    const CSet removed = seg - S;
    const CSet added = S - seg;
    m_NotFoundSet += removed;
    m_NotFoundSet -= added;
    for (int32_t j = 0; j < m_nSegments; ++j) {
        if (j != m_nSegSel) {
            m_SegArray[static_cast<size_t>(j)] -= added;
        }
    }
    seg = S;
    m_sCurSeg = SamplesText(seg);
    return true;
}

bool CCrossValSetupDlg::OnOK()
{
    bool bStay = false;
    if (GetSelectedMethod() != 0) {
        // Unplaced samples keep the dialog open before empty segments are looked at, so nothing is
        // removed while samples are still missing.
        if (!m_NotFoundSet.IsEmpty()) {
            opt::Inform(kNotFound);
            bStay = true;
        } else {
            bool bAsked = false;
            // Goes backwards so that erasing an entry does not shift those still to be visited.
            // The question comes once, at the first empty segment found; Cancel leaves before
            // anything is erased, and OK covers the remaining empty ones too.
            for (int32_t i = m_nSegments - 1; i >= 0 && !bStay; --i) {
                if (!m_SegArray[static_cast<size_t>(i)].IsEmpty()) {
                    continue;
                }
                if (!bAsked) {
                    bAsked = true;
                    if (plat::Hooks().MessageBox(kEmptySegments, plat::MB_OKCANCEL | plat::MB_ICONWARNING,
                                                 0) != plat::IDOK) {
                        bStay = true;
                        break;
                    }
                }
                m_SegArray.erase(m_SegArray.begin() + i);
                --m_nSegments;
            }
        }
        // The text is parsed again below for the number of segments, so it has to follow any
        // removal.
        m_sNumSeg = std::to_string(m_nSegments);
    }
    if (bStay) {
        return false;
    }

    const int32_t m = GetSelectedMethod();
    m_CrossVal.SetFlags(0);
    m_CrossVal.SetMethod(m);
    m_CrossVal.SetNumberOfSegments(ToInt(m_sNumSeg, m_nSegments));
    if (m_nCatSel >= 0 && m_nCatSel < static_cast<int>(m_aCatVars.size())) {
        m_CrossVal.SetCategoryVar(m_aCatVars[static_cast<size_t>(m_nCatSel)].nData);
    }
    // This is a position in the category list, not a column; OnInitDialog checks it against the
    // list's size before using it again.
    m_CrossVal.m_nCatVarIndex = m_nCatSel;
    m_CrossVal.m_nMethodUsed = m_CrossVal.GetMethod();
    if (m_pRawData != nullptr) {
        CDirectory& defs = m_pRawData->GetDataDefsDirectory();
        // The method is written to both sections whatever the kind of data, creating a section
        // that does not exist yet.
        for (const char* s : {kSection3Way, kSection2Way}) {
            if (!defs.DirectoryExists(s)) {
                defs.CreateDirectory(s);
            }
            defs.SetDirItemInt(s, "nCVSMethod", m_CrossVal.m_nMethodUsed);
        }
    }
    m_CrossVal.GetSegmentArray().clear();

    // Only the manual method hands over its sets, and only the first m_nSegments of them, since
    // the array may be longer.
    if (m == SS_MANUALLY && m_nSegments >= 1) {
        m_CrossVal.SetNumOfManSegments(m_nSegments);
        m_CrossVal.ApplyManualSegments(
            std::vector<CSet>(m_SegArray.begin(), m_SegArray.begin() + static_cast<ptrdiff_t>(m_nSegments)));
    }
    const int32_t N = m_pSelectedSam->GetSize();
    // With two segments, leaving out the larger one must leave at least 2 samples: 3 samples split
    // into 2 and 1 leave 1 and are refused, while 4 split evenly leave 2 and pass.
    if (m_CrossVal.GetNumberOfSegments() == 2 && N - m_CrossVal.GetMaxSegmentSize() < 2) {
        OptionMessage(IDS_CV_TOO_FEW_IN_SEGMENT, kInfo);
        return false;
    }
    if (m_CrossVal.GetNumberOfSegments() > 1) {
        return true;
    }
    opt::Inform(kTwoSegments);
    return false;
}
