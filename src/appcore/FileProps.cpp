/*
 * Builds an editable copy of an object's properties and hands changed values back on request. The
 * constructors copy notes, events and settings, while type, location, size and creation details
 * are read through m_pData on each call, so the object must outlive the record, which doesn't
 * delete it. The edit flags start false, apart from the MixSum one set here, so the maker has to
 * grant rights after construction. Pages then change the public copies and raise the matching
 * changed flags. UpdateProperties passes the record to its document or writes the notes of a
 * file-based result, then lowers the flags.
 */
#include "appcore/FileProps.h"

#include "appcore/AppCore.h"
#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/Codes.h"
#include "datatable/RawData.h"
#include "datatable/RawDesignData.h"
#include "eventlog/AnalEvents.h"
#include "eventlog/PretreatEvents.h"
#include "numeric/Text.h"
#include "platform/Text.h"
#include "results/ResData.h"
#include "results/ResPxxData.h"
#include "store/KestFile.h"
#include "store/KestStdFile.h"
#include "store/UserDefs.h"

#include <cmath>
#include <ctime>

namespace {

// Null when the object is not a CResPxxData, so callers have to test the result before reading
// model counts.
const CModel* ModelOf(const CData* p)
{
    const auto* pxx = dynamic_cast<const CResPxxData*>(p);
    return pxx ? &pxx->GetModel() : nullptr;
}

// The longest float in this format takes 43 characters (sign, 39 digits, point, two decimals), so
// 64 bytes hold any value.
std::string TwoDecimals(float f)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%1.2f", static_cast<double>(f));
    return buf;
}

} // namespace

// Both flags differ from their defaults in the class: without data the getters answer "n/a" or 0,
// and the record counts as read-only.
CFileProps::CFileProps()
{
    m_bHasData = false;
    m_bReadOnly = true;
}

CFileProps::CFileProps(IFilePropsTarget* pEditorDoc, CRawData* pData, bool bReadOnly,
                       const std::string& sName)
    : m_bEditor(true), m_bReadOnly(bReadOnly), m_pData(pData), m_pEditorDoc(pEditorDoc), m_sName(sName)
{
    VCHECK(pData != nullptr, "CFileProps::CFileProps-2");
    m_sKind = "Editor";
    if (!pData)
        return;
    // The event log is not part of CopyCommon because three-way results have to skip it; see
    // CopyResult.
    CopyCommon(pData);
    // Events are duplicated, not shared, so changes made to the record's log leave the table's own
    // events alone.
    for (const auto& e : pData->GetEventLog().GetEvents())
        m_Log.AddEvent(e->Duplicate());
    m_InstrumentInfo = pData->GetInstrumentInfo();
    m_fMixSum = pData->GetMixSum();
    m_fMinMixSum = 0.0f;
    const auto* design = dynamic_cast<const CRawDesignData*>(pData);
    // Both tests are needed: the cast gives access to the constraint matrix, and the type code
    // decides whether the table is treated as a design.
    if (design && IsDesignFileType(pData->GetFileTypeCode())) {
        const CMatrix& m = design->GetMixConstraints();
        // The user's unit is taken only when someone is logged in and has definitions; otherwise
        // the constraint texts use percentages.
        const int32_t unit = pAppCore && !pAppCore->IsNoUserLogin() && pAppCore->GetCurUserDefs()
                                 ? pAppCore->GetCurUserDefs()->GetEdMixCompUnit()
                                 : MCU_PERCENTAGES;
        const int32_t nMix = design->GetNumMLConstr1();
        // Constraints are numbered from 1, mixture ones first. With a width of 5 and nMix = 2,
        // numbers 1 and 2 go to the mixture list and 3 to 5 to the process list.
        for (int32_t i = 1; i <= m.GetWidth(); ++i) {
            std::string line = CRawDesignData::BuildMLConstraintString(m, i, unit);
            (i <= nMix ? m_MixConstraints : m_ProcessConstraints).push_back(std::move(line));
        }
        m_bCanEditMixSum = false;
    } else {
        m_bCanEditMixSum = true;
    }
}

CFileProps::CFileProps(IFilePropsTarget* pViewerDoc, CResData* pResult, bool bReadOnly,
                       const std::string& sName)
    : m_bEditor(false), m_bReadOnly(bReadOnly), m_pData(pResult), m_pViewerDoc(pViewerDoc), m_sName(sName)
{
    VCHECK(pResult != nullptr, "CFileProps::CFileProps-5");
    m_sKind = "Viewer";
    if (pResult)
        CopyResult(pResult);
}

// There is no document here, so m_bFileBased is what lets CanUpdate answer true and sends
// UpdateProperties to UpdateResultFile.
CFileProps::CFileProps(CResData* pResult, bool bReadOnly, const std::string& sPath)
    : m_bEditor(false), m_bReadOnly(bReadOnly), m_bFileBased(true), m_pData(pResult)
{
    VCHECK(pResult != nullptr, "CFileProps::CFileProps-3");
    m_sName = CKestFile::SplitTitle(sPath);
    m_sKind = "Editor";
    if (pResult)
        CopyResult(pResult);
}

void CFileProps::CopyCommon(CData* pData)
{
    m_nIconId = CAppCore::FileTypeIconId(pData->GetFileTypeCode());
    m_Notes = pData->GetNotes();
}

// Relies on m_bHasData, m_bEditor and m_pData being set already, because IsModel reads all three;
// the constructors set them before their bodies run.
void CFileProps::CopyResult(CResData* pResult)
{
    CopyCommon(pResult);
    const int32_t code = pResult->GetFileTypeCode();
    // For the two three-way result types the log stays empty and no transformation is selected.
    if (code != FTC_RES_3DPLS && code != FTC_RES_3DPREDICTION) {
        for (const auto& e : pResult->GetEventLog().GetEvents())
            m_Log.AddEvent(e->Duplicate());
        m_SelTransSet = pResult->GetSelTransSet();
    } else {
        m_SelTransSet = CSet();
    }
    // When the type code names a model but the cast in ModelOf fails, the counts and the model
    // size keep their zeros.
    if (const CModel* model = IsModel() ? ModelOf(pResult) : nullptr) {
        m_nNumPCsUsed = model->GetNumPCsUsed();
        m_nNumPCs = model->GetNumPCs();
        m_nNumInputVars = model->GetNumInputVars();
        m_nModelSize = pResult->GetModelSize();
    }
    m_bCanEditMixSum = false;
}

int32_t CFileProps::GetFileTypeCode() const
{
    return m_bHasData && m_pData ? m_pData->GetFileTypeCode() : 0;
}

// Without data the text is m_sKind, which is empty for a default-built record until its maker
// fills it in.
std::string CFileProps::GetType() const
{
    if (!m_bHasData || !m_pData)
        return m_sKind;
    std::string s;
    return FTC2Str(m_pData->GetFileTypeCode(), s);
}

// An object with no directory gives the same "n/a" as a record without data.
std::string CFileProps::GetLocation() const
{
    if (!m_bHasData || !m_pData)
        return "n/a";
    const std::string dir = m_pData->GetFileDirectory();
    return dir.empty() ? "n/a" : dir;
}

std::string CFileProps::GetSize() const
{
    if (!m_bHasData || !m_pData)
        return "n/a";
    return std::to_string(m_pData->GetChunkSize(true)) + " bytes";
}

std::string CFileProps::GetCreated() const
{
    if (!m_bHasData || !m_pData)
        return "n/a";
    std::string s;
    return FormatDateTime(s, static_cast<std::time_t>(m_pData->GetCreated().GetTime()), false);
}

std::string CFileProps::GetSVersion() const
{
    if (!m_bHasData || !m_pData)
        return "n/a";
    std::string s;
    return FileVersion2Str(m_pData->GetCreatorVersion(), s);
}

std::string CFileProps::GetCreator() const
{
    if (!m_bHasData || !m_pData)
        return "n/a";
    return m_pData->GetCreated().GetUserString();
}

// The m_bEditor test comes before the type code is read, so a record made for an editor document
// is never taken for a model.
bool CFileProps::IsModel() const
{
    if (!m_bHasData || m_bEditor || !m_pData)
        return false;
    const int32_t c = m_pData->GetFileTypeCode();
    return c == FTC_RES_PCA || c == FTC_RES_PLS1 || c == FTC_RES_PLS2 || c == FTC_RES_PCR;
}

// Looks only at whether a destination exists, not at read-only access, which UpdateProperties
// tests separately.
bool CFileProps::CanUpdate() const
{
    if (!m_bHasData)
        return false;
    return m_bEditor ? m_pEditorDoc != nullptr : (m_bFileBased || m_pViewerDoc != nullptr);
}

std::vector<SLogRow> CFileProps::LogRows() const
{
    std::vector<SLogRow> rows;
    int32_t n = 0;
    for (const auto& e : m_Log.GetEvents()) {
        // Counted before the filter below, so that n matches the event numbers held in
        // m_SelTransSet. If a result's log has a transformation, a fill-missing event and another
        // transformation, the rows carry the numbers 1 and 3.
        ++n;
        const bool bAnalysis = dynamic_cast<const CDataAnalEvent*>(e.get()) != nullptr;
        // Fill-missing events are tested by themselves, so they are dropped even if they also
        // count as transformations.
        if (!m_bEditor && (dynamic_cast<const CDataFillMissingEvent*>(e.get()) ||
                           !dynamic_cast<const CDataTransEvent*>(e.get())))
            continue;
        SLogRow r;
        r.nEvent = n;
        // A selected analysis event gives 1 + 2 = 3, a selected event of another kind 2.
        r.nImage = (bAnalysis ? 1 : 0) + (m_SelTransSet.HasMember(n) ? 2 : 0);
        r.sAction = e->GetAction();
        r.sUser = e->GetUserInitials();
        std::tm tm{};
        const std::time_t t = e->GetTime();
        char buf[32] = "";
        // If the time can't be converted, buf keeps its empty string and the row shows no time.
        if (::localtime_r(&t, &tm))
            std::strftime(buf, sizeof buf, "%m/%d/%y %H:%M", &tm);
        r.sTime = buf;
        std::string p = e->GetParameters();
        // Drops a leading semicolon and the blanks after it: ";  x=1" becomes "x=1". When nothing
        // else follows, the search returns npos and the whole text is erased.
        if (!p.empty() && p.front() == ';')
            p.erase(0, p.find_first_not_of(' ', 1));
        r.sParameters = p;
        rows.push_back(std::move(r));
    }
    return rows;
}

// The plural follows the total, not the selected number: "0 out of 1 transformation selected", but
// "1 out of 3 transformations selected".
std::string CFileProps::SelectionCountText() const
{
    const int32_t n = m_Log.GetNumReapplicable();
    return std::to_string(m_SelTransSet.GetSize()) + " out of " + std::to_string(n) + " transformation" +
           (n == 1 ? "" : "s") + " selected";
}

std::string CFileProps::NotesText() const
{
    // An entry without a line end continues in the next one (a long line read in pieces stays
    // one line); the last line end is not shown.
    std::string all;
    // Carriage returns are dropped first and put back below, so entries ending in "\n" and in
    // "\r\n" give the same text. The entries "ab", "c\r\n" and "d\n" come out as "abc\r\nd".
    for (const std::string& e : m_Notes)
        for (char c : e)
            if (c != '\r')
                all += c;
    if (!all.empty() && all.back() == '\n')
        all.pop_back();
    std::string text;
    for (char c : all) {
        if (c == '\n')
            text += '\r';
        text += c;
    }
    return text;
}

// The reverse of NotesText: "a\r\nb" becomes the entries "a\n" and "b\n". Text that ends in a line
// break gets one more empty entry, which makes NotesText return that break again. The caller has
// to set m_bNotesChanged, since UpdateResultFile skips notes that aren't flagged.
void CFileProps::SetNotesText(const std::string& sText)
{
    // One entry per line, as long as it is; an empty text is one empty line.
    m_Notes.clear();
    size_t start = 0;
    for (;;) {
        const size_t nl = sText.find('\n', start);
        std::string line = sText.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        m_Notes.push_back(line + "\n");
        if (nl == std::string::npos)
            break;
        start = nl + 1;
    }
}

std::string CFileProps::ConstraintsText() const
{
    if (m_MixConstraints.empty() && m_ProcessConstraints.empty())
        return "There are no constraints for this data table.";
    std::string t;
    // Headings are needed only to tell two groups apart; a single group is listed without one.
    const bool both = !m_MixConstraints.empty() && !m_ProcessConstraints.empty();
    if (both)
        t += "Mixture Variables:\r\n";
    for (const auto& l : m_MixConstraints)
        t += l + "\r\n";
    if (both)
        t += "Process Variables:\r\n";
    for (const auto& l : m_ProcessConstraints)
        t += l + "\r\n";
    return t;
}

// fValue receives a fraction of 1 in both modes and is left unchanged on refusal. With a minimum
// of 0 and bPercent set, "50" gives 0.5, while "150" is refused with the limits 0.00 and 100.00.
// Both limits are accepted.
std::string CFileProps::CheckMixSum(const std::string& sText, bool bPercent, float& fValue) const
{
    const float scale = bPercent ? 100.0f : 1.0f;
    float v = 0;
    // The isfinite test matters for NaN, which would pass the range check below because both
    // comparisons are false for it.
    if (!plat::ParseNumber(sText, v) || !std::isfinite(v))
        return "Please enter a valid floating point number for the MixSum";
    if (v < m_fMinMixSum * scale || v > 1.0f * scale)
        return "The MixSum value must be between " + TwoDecimals(m_fMinMixSum * scale) + " and " +
               TwoDecimals(1.0f * scale);
    fValue = v / scale;
    return {};
}

// For a read-only record or one without data, nothing is handed on but the flags are still
// cleared.
void CFileProps::UpdateProperties()
{
    if (m_bHasData && !m_bReadOnly) {
        if (m_bEditor) {
            if (VCHECK(m_pEditorDoc != nullptr, "CFileProps::UpdateProperties-1"))
                m_pEditorDoc->UpdateFileProps(*this);
        } else if (m_pViewerDoc) {
            m_pViewerDoc->UpdateFileProps(*this);
        } else if (m_bFileBased) {
            UpdateResultFile();
        }
    }
    // Cleared last, because UpdateResultFile reads m_bNotesChanged and a document receiving the
    // record can still see which parts changed.
    m_bNotesChanged = m_bLogChanged = m_bInstrParamsChanged = m_bModelChanged = m_bMixSumChanged = false;
}

void CFileProps::UpdateResultFile()
{
    if (!m_bNotesChanged || !m_pData)
        return;
    // The object's own notes are replaced before saving, as SaveNotes is given just the file name
    // and not the new text.
    m_pData->GetNotes() = m_Notes;
    m_pData->SaveNotes(m_pData->GetFileName());
}
