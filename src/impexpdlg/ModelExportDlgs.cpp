/*
 * Runs the logic of four model export dialogs: ASCII-MOD, V5, Tracker and the NSAS / Vision sheet.
 * In each, Open fills the fields from the caller's offer, SetText and the other handlers change
 * them as the user works, and Ok checks them. Ok writes the caller's choice only after the last
 * check has passed, so a refusal leaves that choice as it was and records in m_nFocus the control
 * to return to. Numbers stay text until they are checked, and overwrite questions go through
 * plat::Hooks. The log windows are reached through one runner shared by the dialogs, which has to
 * be set before a selection can succeed.
 */
#include "impexpdlg/ModelExportDlgs.h"

#include "base/Codes.h"
#include "eventlog/ScatterEvents.h"
#include "numeric/Msg.h"
#include "numeric/Text.h"
#include "platform/UserHooks.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// An empty path counts as absent. The error_code overload keeps fs::exists from throwing, so a
// path that cannot be examined also reads as absent.
bool Exists(const std::string& s)
{
    std::error_code ec;
    return !s.empty() && fs::exists(s, ec);
}

/// Yes to the overwrite question.
bool AskOverwrite(const std::string& sPath)
{
    // The second button, No, is the default, so pressing Enter without reading keeps the existing
    // file. Any answer but Yes counts as a refusal.
    return plat::Hooks().MessageBox(OverwriteQuestion(sPath),
                                    plat::MB_YESNO | plat::MB_ICONWARNING | plat::MB_DEFBUTTON2,
                                    0) == plat::IDYES;
}

/// A whole number as a whole-number field reads it; false for anything else.
bool ParseInt(const std::string& s, int64_t& n)
{
    return ReadWholeNumber(s, n);
}

// The result ends in '/', so a file name can be appended directly: "data/run.INP" gives "data/",
// and a bare "run.INP" gives the current folder.
std::string FolderOf(const std::string& sPath)
{
    const fs::path p(sPath);
    std::string f = p.parent_path().string();
    if (f.empty())
        f = fs::current_path().string();
    // The root comes back from parent_path as "/" and must not get a second slash.
    if (f.back() != '/')
        f += '/';
    return f;
}

// An empty folder gives the file name alone, which is then relative to the current folder.
std::string JoinPath(const std::string& sFolder, const std::string& sFile)
{
    if (sFolder.empty() || sFolder.back() == '/')
        return sFolder + sFile;
    return sFolder + "/" + sFile;
}

/// Entries "name|n" sorted by their text, as a sorted combo keeps them.
ComboEntries SortedNames(const std::vector<std::string>& names)
{
    ComboEntries v;
    // The 1-based position in the caller's list is fixed before sorting and travels as the entry's
    // value, so the choice still names the right variable afterwards. {"Protein", "Fat"} becomes
    // "Fat|2" with value 2, then "Protein|1" with value 1.
    for (size_t i = 0; i < names.size(); ++i)
        v.emplace_back(names[i] + "|" + std::to_string(i + 1), int32_t(i + 1));
    // The comparison covers the whole text including the number, so of equal names "Fat|10" comes
    // before "Fat|2".
    std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return v;
}

// Shows the message itself when the text is no whole number or lies outside nMin..nMax, both ends
// allowed. n is written only on success.
bool PCsInRange(const std::string& s, int32_t nMin, int32_t nMax, int32_t& n)
{
    int64_t v = 0;
    // The range is checked on the 64-bit value, so a number too large for int32_t is refused here
    // instead of being cut by the cast below.
    if (!ParseInt(s, v) || v < nMin || v > nMax) {
        InformationMsg("Please enter a PC no. between %ld and %ld", static_cast<long>(nMin),
                       static_cast<long>(nMax));
        return false;
    }
    n = static_cast<int32_t>(v);
    return true;
}

/// The file a dialog opens with: the given one, or sDefault in the current folder.
std::string StartPath(const std::string& sPath, const char* sDefault)
{
    return sPath.empty() ? JoinPath(fs::current_path().string(), sDefault) : sPath;
}

/// The name, the folder and the model's first file sFile (in the checked folder) before a model
/// export: the control to focus when refused, 0 when accepted; rbExists, whether sFile is there.
int RefusedModelTarget(const std::string& sName, const std::string& sFolder, const std::string& sFile,
                       std::string& rsFolder, bool& rbExists)
{
    // The checks run from cheapest to the one that asks the user: name, folder, then overwriting.
    // rbExists is not set when one of the first two refuses, so callers initialise it. Together
    // with a result of 0, a true rbExists means the user agreed to replace the file.
    if (sName.empty())
        return IDC_MEXP_NAME;
    if (!CheckExportFolder(sFolder, rsFolder))
        return IDC_MEXP_FOLDER;
    const std::string path = JoinPath(rsFolder, sFile);
    rbExists = Exists(path);
    if (rbExists && !AskOverwrite(path))
        return IDC_MEXP_NAME;
    return 0;
}

// A local static is built on first use, so a runner can be registered even while other static
// objects are still being initialised.
TransSelectionRunner& TheTransRunner()
{
    static TransSelectionRunner r;
    return r;
}

/// The first selected scatter correction of a log (the model that goes along); 0 for none.
int32_t FirstSelectedScatter(const CDataEventLog& log, const CSet& sel)
{
    // Events are numbered from 1 in selections and in the dialogs, while GetEvent counts from 0;
    // hence n - 1. 0 is free to mean "none".
    for (int32_t n = 1; n <= log.GetNumEvents(); ++n)
        if (sel.HasMember(n) && dynamic_cast<const CScatterTransEvent*>(log.GetEvent(size_t(n - 1))))
            return n;
    return 0;
}

} // namespace

// Replaces the runner set before; there is one for the whole program.
void SetTransSelectionRunner(TransSelectionRunner runner)
{
    TheTransRunner() = std::move(runner);
}

// With no runner set the result is false, which callers treat like a cancelled window, and sel and
// nFirstMSC stay untouched.
bool RunTransSelection(const std::string& sCaption, const CDataEventLog& log, bool bViewOnly, CSet& sel,
                       int32_t& nFirstMSC)
{
    const TransSelectionRunner& r = TheTransRunner();
    return r && r(sCaption, log, bViewOnly, sel, nFirstMSC);
}

// Looks at the whole log, selected or not. The caller tests the selection itself.
int32_t FirstEmscEvent(const CDataEventLog& log)
{
    for (int32_t n = 1; n <= log.GetNumEvents(); ++n)
        if (dynamic_cast<const CDataTransEMSCEvent*>(log.GetEvent(size_t(n - 1))))
            return n;
    return 0;
}

std::string OverwriteQuestion(const std::string& sPath)
{
    return "The file '" + sPath + "' already exists. Do you want to overwrite?";
}

// Empty text stands for the current folder. One trailing '/' is dropped, but a lone "/" is kept
// because it is the root. sFolder is written even when the result is false, so use it only after
// true; the message quotes the text as entered.
bool CheckExportFolder(const std::string& sText, std::string& sFolder)
{
    sFolder = sText.empty() ? fs::current_path().string() : sText;
    if (sFolder.size() > 1 && sFolder.back() == '/')
        sFolder.pop_back();
    if (!Exists(sFolder)) {
        InformationMsg("%s\nInvalid path", sText.c_str());
        return false;
    }
    return true;
}

// ---- Export ASCII-MOD ---------------------------------------------------------------------------

CExportAsciiModDlg::CExportAsciiModDlg(const SAsciiModOffer& offer, SAsciiModChoice& choice)
    : m_Offer(offer), m_Choice(choice)
{}

// Resets all fields from the offer, so it has to run before the other methods are used. The chosen
// type and Y variable are list positions, not codes; Ok translates them through the second part of
// each entry.
void CExportAsciiModDlg::Open()
{
    m_sName = m_Offer.sDefaultFile;
    m_Types.clear();
    // Full goes in first, so position 0 preselects it when both sizes are offered, and Mini when
    // it is the only one.
    if (m_Offer.bFull)
        m_Types.emplace_back("Full", 2);
    if (m_Offer.bMini)
        m_Types.emplace_back("Mini", 1);
    m_nType = 0;
    m_YVars.clear();
    for (const auto& [name, n] : m_Offer.yVars)
        m_YVars.emplace_back(name + "|" + std::to_string(n), n);
    // -1 marks an empty list; Ok then falls back to Y variable 1.
    m_nY = m_YVars.empty() ? -1 : 0;
    m_sPCs = m_Offer.bPCs ? std::to_string(m_Offer.nStartPCs) : std::string();
    m_bOldForm = false;
    m_Sel = m_Offer.selTrans;
    // A scatter correction already among the selected steps takes its model along.
    m_nMSC = FirstSelectedScatter(m_Offer.log, m_Sel);
}

void CExportAsciiModDlg::OnSelect()
{
    if (!IsEnabled(IDC_AMO_SELECT))
        return;
    // The window works on copies, so cancelling it leaves both the selection and the scatter model
    // as they were.
    CSet sel = m_Sel;
    int32_t nMSC = m_nMSC;
    if (!RunTransSelection("Select Transformations", m_Offer.log, false, sel, nMSC))
        return;
    m_Sel = sel;
    m_nMSC = nMSC;
}

bool CExportAsciiModDlg::IsShown(int nId) const
{
    switch (nId) {
    case IDC_MEXP_YVAR:
    case IDC_MEXP_YVAR_LABEL:
        return m_Offer.bYVars;
    case IDC_MEXP_PCS:
    case IDC_MEXP_PCS_SPIN:
    case IDC_MEXP_PCS_LABEL:
        return m_Offer.bPCs;
    case IDC_AMO_OLDFORM:
        return m_Offer.bOfferOldForm;
    default:
        return true;
    }
}

// A fixed number of PCs stays visible but cannot be edited. SetText relies on this and ignores
// text for the PC field while it is disabled.
bool CExportAsciiModDlg::IsEnabled(int nId) const
{
    switch (nId) {
    case IDC_MEXP_PCS:
    case IDC_MEXP_PCS_SPIN:
        return m_Offer.bPCs && !m_Offer.bPCsFixed;
    case IDC_AMO_SELECT:
        return m_Offer.nSelectable > 0;
    default:
        return IsShown(nId);
    }
}

std::string CExportAsciiModDlg::GetText(int nId) const
{
    switch (nId) {
    case IDC_MEXP_NAME:
        return m_sName;
    case IDC_MEXP_PCS:
        return m_sPCs;
    case IDC_AMO_SELCOUNT:
        return std::to_string(m_Sel.GetSize()) + " out of " + std::to_string(m_Offer.nSelectable) +
               " selected";
    default:
        return {};
    }
}

void CExportAsciiModDlg::SetText(int nId, const std::string& s)
{
    if (nId == IDC_MEXP_NAME)
        m_sName = s;
    else if (nId == IDC_MEXP_PCS && IsEnabled(IDC_MEXP_PCS))
        m_sPCs = s;
}

bool CExportAsciiModDlg::ValidatePCs()
{
    int32_t n = 0;
    // Without a PC field nothing is parsed and no message can appear, because the first condition
    // already decides.
    if (!m_Offer.bPCs || PCsInRange(m_sPCs, m_Offer.nMinPCs, m_Offer.nMaxPCs, n))
        return true;
    m_nFocus = IDC_MEXP_PCS;
    return false;
}

// Checks the PCs, the name, overwriting and the old format in that order, stopping at the first
// refusal.
bool CExportAsciiModDlg::Ok()
{
    if (!ValidatePCs())
        return false;
    std::string name = m_sName;
    // Strips leading blanks. For a name of blanks only, find_first_not_of returns npos, which min
    // limits to the length, so the whole name is erased and the length check below refuses it.
    name.erase(0, std::min(name.size(), name.find_first_not_of(' ')));
    const std::string title = fs::path(name).filename().string();
    if (title.size() < 2 || title.find_first_of("x.", 1) == std::string::npos) {
        InformationMsg("Give Proper name for file");
        m_nFocus = IDC_MEXP_NAME;
        return false;
    }
    if (Exists(name) && !AskOverwrite(name)) {
        m_nFocus = IDC_MEXP_NAME;
        return false;
    }
    // The old-format flag counts only if the offer includes that format, whatever the check box
    // holds.
    const bool bOldForm = m_Offer.bOfferOldForm && m_bOldForm;
    if (bOldForm) {
        const int32_t nEmsc = FirstEmscEvent(m_Offer.log);
        // The question comes up only if the EMSC step found is really among the selected ones.
        if (nEmsc > 0 && m_Sel.HasMember(nEmsc)) {
            if (plat::Hooks().MessageBox(
                    "EMSC is not supported in 9.1 export format. \nDo you want to continue "
                    "without EMSC information ?",
                    plat::MB_YESNO | plat::MB_ICONWARNING, 0) != plat::IDYES) {
                m_nFocus = IDC_AMO_OLDFORM;
                return false;
            }
            // Agreeing drops the step from the selection and also clears the model that goes
            // along, so nMSCModel ends as 0.
            m_nMSC = 0;
            m_Sel.Remove(nEmsc);
        }
    }
    m_Choice.sFileName = name;
    // The value is the size code from Open, 2 for Full and 1 for Mini. A position outside the list
    // gives 2.
    m_Choice.nExportSize =
        m_nType >= 0 && size_t(m_nType) < m_Types.size() ? m_Types[size_t(m_nType)].second : 2;
    m_Choice.nYVar = m_nY >= 0 && size_t(m_nY) < m_YVars.size() ? m_YVars[size_t(m_nY)].second : 1;
    int64_t pcs = 0;
    // 0 tells the caller that the number of PCs was not on offer.
    m_Choice.nPCs = m_Offer.bPCs && ParseInt(m_sPCs, pcs) ? int32_t(pcs) : 0;
    m_Choice.bOldForm = bOldForm;
    m_Choice.selTrans = m_Sel;
    // The model goes along only while its own step is still selected; otherwise 0 is passed on,
    // even if the selection window returned a number.
    m_Choice.nMSCModel = m_Sel.HasMember(m_nMSC) ? m_nMSC : 0;
    return true;
}

// ---- Export V5 Model ----------------------------------------------------------------------------

CExportV5ModDlg::CExportV5ModDlg(const SV5ModOffer& offer, SV5ModChoice& choice)
    : m_Offer(offer), m_Choice(choice)
{}

// The name keeps at most five characters, to which GetFirstFilePath adds the prefix "C00". With no
// result path, "Result.VTM" gives "Resul" and so the first file C00Resul.VTM.
void CExportV5ModDlg::Open()
{
    const std::string path = StartPath(m_Offer.sResultPath, "Result.VTM");
    m_sFolder = FolderOf(path);
    m_sName = fs::path(path).stem().string().substr(0, 5);
    m_bResiduals = false;
}

std::string CExportV5ModDlg::GetText(int nId) const
{
    return nId == IDC_MEXP_FOLDER ? m_sFolder : nId == IDC_MEXP_NAME ? m_sName : std::string();
}

// Cuts the text to the same five-character limit as Open, and the folder to 250 characters. Other
// ids are ignored.
void CExportV5ModDlg::SetText(int nId, const std::string& s)
{
    if (nId == IDC_MEXP_FOLDER)
        m_sFolder = s.substr(0, 250);
    else if (nId == IDC_MEXP_NAME)
        m_sName = s.substr(0, 5);
}

// Reverses GetFirstFilePath: the first three characters of the title are taken as the prefix and
// dropped, so picking "C00Resul.VTM" gives the name "Resul". A title of three characters or fewer
// leaves the name empty, which Ok refuses. An empty path changes nothing.
void CExportV5ModDlg::TakeBrowsedFile(const std::string& sPath)
{
    if (sPath.empty())
        return;
    m_sFolder = FolderOf(sPath);
    const std::string title = fs::path(sPath).stem().string();
    m_sName = (title.size() > 3 ? title.substr(3) : std::string()).substr(0, 5);
}

std::string CExportV5ModDlg::GetFirstFilePath() const
{
    return JoinPath(m_sFolder, "C00" + m_sName + ".VTM");
}

bool CExportV5ModDlg::Ok()
{
    std::string folder;
    // The old family stays until the new one is written (the export then removes what is left).
    bool bExists = false;
    // The first file of the family is the one tested for existence; it stands for the whole
    // family.
    if (const int nFocus =
            RefusedModelTarget(m_sName, m_sFolder, "C00" + m_sName + ".VTM", folder, bExists)) {
        m_nFocus = nFocus;
        return false;
    }
    m_Choice.sFolder = folder;
    m_Choice.sModelName = m_sName;
    m_Choice.bIncludeResiduals = m_bResiduals && m_Offer.bResiduals;
    // True here means that the first file was there and the user agreed to overwrite it.
    m_Choice.bReplaceFamily = bExists;
    return true;
}

// ---- Export Tracker Model -----------------------------------------------------------------------

CExportTrackerModDlg::CExportTrackerModDlg(const STrackerOffer& offer, STrackerChoice& choice)
    : m_Offer(offer), m_Choice(choice)
{}

void CExportTrackerModDlg::Open()
{
    const std::string path = StartPath(m_Offer.sResultPath, "Result.INP");
    m_sFolder = FolderOf(path);
    m_sName = fs::path(path).stem().string().substr(0, 200);
    // PCA models have no Y variables, so the list stays empty, m_nY is -1 and IsShown hides the
    // control.
    m_YVars = m_Offer.bPca ? ComboEntries() : SortedNames(m_Offer.yNames);
    m_nY = m_YVars.empty() ? -1 : 0;
    // Raises the start value to the minimum: an offer of 0 with a minimum of 1 shows "1". The
    // maximum is checked in ValidatePCs.
    m_sPCs = std::to_string(m_Offer.nStartPCs >= m_Offer.nMinPCs ? m_Offer.nStartPCs : m_Offer.nMinPCs);
}

bool CExportTrackerModDlg::IsShown(int nId) const
{
    return (nId != IDC_MEXP_YVAR && nId != IDC_MEXP_YVAR_LABEL) || !m_Offer.bPca;
}

std::string CExportTrackerModDlg::GetText(int nId) const
{
    switch (nId) {
    case IDC_MEXP_FOLDER:
        return m_sFolder;
    case IDC_MEXP_NAME:
        return m_sName;
    case IDC_MEXP_PCS:
        return m_sPCs;
    case IDC_TRK_TYPE:
        return m_Offer.bPca ? "PIF" : "CAL";
    default:
        return {};
    }
}

void CExportTrackerModDlg::SetText(int nId, const std::string& s)
{
    if (nId == IDC_MEXP_FOLDER)
        m_sFolder = s.substr(0, 250);
    else if (nId == IDC_MEXP_NAME)
        m_sName = s.substr(0, 200);
    else if (nId == IDC_MEXP_PCS)
        m_sPCs = s;
}

void CExportTrackerModDlg::TakeBrowsedFile(const std::string& sPath)
{
    if (sPath.empty())
        return;
    m_sFolder = FolderOf(sPath);
    m_sName = fs::path(sPath).stem().string().substr(0, 200);
}

// Unlike in the ASCII-MOD dialog, the number of PCs is checked in every case.
bool CExportTrackerModDlg::ValidatePCs()
{
    int32_t n = 0;
    if (PCsInRange(m_sPCs, m_Offer.nMinPCs, m_Offer.nMaxPCs, n))
        return true;
    m_nFocus = IDC_MEXP_PCS;
    return false;
}

bool CExportTrackerModDlg::Ok()
{
    if (!ValidatePCs())
        return false;
    std::string folder;
    bool bExists = false;
    if (const int nFocus = RefusedModelTarget(m_sName, m_sFolder, m_sName + ".INP", folder, bExists)) {
        m_nFocus = nFocus;
        return false;
    }
    int64_t pcs = 0;
    // The result needs no test, since ValidatePCs has already accepted this same text.
    ParseInt(m_sPCs, pcs);
    m_Choice.sFolder = folder;
    m_Choice.sModelName = m_sName;
    m_Choice.nPCs = int32_t(pcs);
    // -1 means no Y variable, as for PCA. The other dialogs with a Y list fall back to 1 instead.
    m_Choice.nYVar = m_nY >= 0 && size_t(m_nY) < m_YVars.size() ? m_YVars[size_t(m_nY)].second : -1;
    return true;
}

// ---- NSAS / Vision export sheet -----------------------------------------------------------------

namespace {

struct SMathName {
    int32_t nCode;
    const char* sName;
};
// The codes have gaps, for example from 13 to 31, so a name is found by searching for its code and
// not by its position.
constexpr SMathName kMathNames[] = {{0, "None"},
                                    {1, "N-point smooth"},
                                    {2, "Reflective energy"},
                                    {3, "Kubelka-Munk"},
                                    {4, "1st derivative"},
                                    {5, "2nd derivative"},
                                    {6, "3rd derivative"},
                                    {7, "4th derivative"},
                                    {8, "Savitsky & Golay"},
                                    {9, "Divide by wavelength"},
                                    {11, "Correct for reference changes"},
                                    {13, "Full MSC"},
                                    {31, "Savitsky-Golay 1st derivative"},
                                    {32, "Savitsky-Golay 2nd derivative"}};

// Lists the codes offered for one of the three transformations, nGroup counting from 0. The third
// offers only "None" outside Vision. Open resets a stored code that is not in this list, so a code
// left out here cannot be kept from the offer.
std::vector<int32_t> MathCodes(int nGroup, bool bVision)
{
    if (nGroup == 0)
        return {0, 11};
    if (nGroup == 2 && !bVision)
        return {0};
    std::vector<int32_t> v = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    if (bVision)
        v.insert(v.end(), {13, 31, 32});
    return v;
}

// HasSegment and HasGap decide which fields are shown, checked and written, so a new math code has
// to be considered in both. Codes 0, 11 and 13 use neither field; 8 has a segment but no gap.
bool HasSegment(int32_t t)
{
    return (t >= 1 && t <= 9) || t == 31 || t == 32;
}
bool HasGap(int32_t t)
{
    return (t >= 4 && t <= 7) || t == 31 || t == 32;
}

// Code 9 uses the segment field for its divisor point, so the label has to change with the type.
const char* SegmentLabel(int32_t t)
{
    if (t == 8)
        return "Segment size (#):";
    if (t == 9)
        return "Divisor point:";
    if (t == 31 || t == 32)
        return "Segm. size (nm/#):";
    return "Segment size (nm):";
}

} // namespace

// An unknown code gives an empty name.
std::string NsasMathTypeName(int32_t nCode)
{
    for (const SMathName& m : kMathNames)
        if (m.nCode == nCode)
            return m.sName;
    return {};
}

CNsasExportSheet::CNsasExportSheet(const SNsasOffer& offer, SNsasChoice& choice)
    : m_Offer(offer), m_Choice(choice)
{}

void CNsasExportSheet::Open()
{
    const std::string path = StartPath(m_Offer.sModelFileName, "Result");
    m_sFolder = FolderOf(path);
    m_sName = fs::path(path).stem().string().substr(0, 10);
    // At least 1 is shown, also when the recommendation is 0 or negative.
    m_sPCs = std::to_string(std::max(m_Offer.nRecommendedPCs, 1));
    m_YVars = SortedNames(m_Offer.yNames);
    m_nY = m_YVars.empty() ? -1 : 0;
    m_sComments = m_Offer.values.sComments.substr(0, 160);
    m_sSample = m_Offer.values.sSampleName.substr(0, 10);
    for (int g = 0; g < 3; ++g) {
        ComboEntries& e = m_MathTypes[size_t(g)];
        e.clear();
        const std::vector<int32_t> codes = MathCodes(g, m_Offer.bVision);
        for (int32_t c : codes)
            e.emplace_back(NsasMathTypeName(c), c);
        // The stored settings: transformation 1 stores "None" as an N-point smooth.
        const SNsasMath& stored = m_Offer.values.math[size_t(g)];
        int32_t t = stored.nType;
        if (g == 0 && t == 1)
            t = 0;
        // A code the group does not offer is reported and replaced by None, and the loop goes on
        // with the next group. The first transformation with stored code 4 reports "Math no. 1 =
        // Math Code 4", because the message counts from 1.
        if (std::find(codes.begin(), codes.end(), t) == codes.end()) {
            InformationMsg(
                "Illegal math code in instrument info:\nMath no. %ld = Math Code %ld\nReset to None.",
                static_cast<long>(g + 1), static_cast<long>(stored.nType));
            t = 0;
        }
        SMath& m = m_Math[size_t(g)];
        m.nType = t;
        // The divisor and the segment share one text field, so the type decides which stored
        // number fills it.
        m.sSegment = std::to_string(t == 9 ? stored.nDivisor : stored.nSegment);
        m.sGap = std::to_string(stored.nGap);
    }
    m_ePage = PAGE_GENERAL;
    m_nFocus = 0;
}

// Finds which transformation a control belongs to. The slot is its position in the array below,
// and IsShown, GetText and SetText test those positions as numbers: 3 is the segment, 4 its label,
// 6 the gap, 7 its label. Changing the order means changing all of them. nSlot is written only on
// a hit; -1 means the control belongs to no group.
int CNsasExportSheet::GroupOf(int nId, int& nSlot) const
{
    for (int g = 0; g < 3; ++g) {
        const SNsasMathIds& ids = kNsasMathIds[g];
        const int all[] = {ids.nGroup,   ids.nList, ids.nTypeLabel, ids.nSegment, ids.nSegLabel,
                           ids.nSegSpin, ids.nGap,  ids.nGapLabel,  ids.nGapSpin};
        for (int i = 0; i < 9; ++i)
            if (all[i] == nId) {
                nSlot = i;
                return g;
            }
    }
    return -1;
}

bool CNsasExportSheet::IsShown(int nId) const
{
    if (nId == IDC_MEXP_PCS || nId == IDC_MEXP_PCS_SPIN || nId == IDC_MEXP_PCS_LABEL)
        return m_Offer.nMaxPCs > 0;
    int slot = 0;
    const int g = GroupOf(nId, slot);
    if (g < 0)
        return true;
    if (g == 2 && !m_Offer.bVision)
        return false;
    const int32_t t = m_Math[size_t(g)].nType;
    switch (slot) {
    case 3:
    case 4:
        return HasSegment(t);
    // The spin buttons cover fewer types than their fields: with codes 9, 31 and 32 the segment
    // can be typed but has no spin, and with 31 and 32 the same holds for the gap.
    case 5:
        return t >= 1 && t <= 8;
    case 6:
    case 7:
        return HasGap(t);
    case 8:
        return t >= 4 && t <= 7;
    default:
        return true;
    }
}

bool CNsasExportSheet::IsEnabled(int nId) const
{
    switch (nId) {
    case IDC_NSAS_MODEL:
    case IDC_NSAS_AMP:
    case IDC_NSAS_CELL:
    case IDC_NSAS_VOLUME:
    case IDC_NSAS_SCANS:
        return true; // read-only, shown enabled
    // A negative stored value disables the check box. GetCheck shows it as unchecked, just like 0,
    // so only the enabled state tells the two apart.
    case IDC_NSAS_TRANSPORT:
        return m_Offer.values.nSampleTransport >= 0;
    case IDC_NSAS_REFPOS:
        return m_Offer.values.nRefInRefPos >= 0;
    case IDC_NSAS_SAMPOS:
        return m_Offer.values.nSamInSamPos >= 0;
    case IDC_NSAS_ONLINE:
        return m_Offer.values.nOnline >= 0;
    case IDC_NSAS_LOG:
        return true;
    default:
        break;
    }
    int slot = 0;
    const int g = GroupOf(nId, slot);
    // The third transformation builds on the second, so its controls are enabled only when the
    // second is not None.
    if (g == 2)
        return m_Offer.bVision && m_Math[1].nType != 0;
    return IsShown(nId);
}

std::string CNsasExportSheet::GetText(int nId) const
{
    const SNsasExportValues& v = m_Offer.values;
    switch (nId) {
    case IDC_MEXP_NAME:
        return m_sName;
    case IDC_MEXP_FOLDER:
        return m_sFolder;
    case IDC_MEXP_PCS:
        return m_sPCs;
    case IDC_NSAS_COMMENTS:
        return m_sComments;
    case IDC_NSAS_SAMPLE:
        return m_sSample;
    case IDC_NSAS_MODEL:
        return std::to_string(v.nInstrumentModel);
    case IDC_NSAS_AMP:
        return v.sAmpType;
    case IDC_NSAS_CELL:
        return v.sCellType;
    case IDC_NSAS_VOLUME:
        return v.sVolume;
    case IDC_NSAS_SCANS:
        return std::to_string(v.nNumScans);
    default:
        break;
    }
    int slot = 0;
    const int g = GroupOf(nId, slot);
    if (g < 0)
        return {};
    const SMath& m = m_Math[size_t(g)];
    switch (slot) {
    case 3:
        return m.sSegment;
    case 4:
        return SegmentLabel(m.nType);
    case 6:
        return m.sGap;
    case 7:
        return "Gap size (nm):";
    default:
        return {};
    }
}

bool CNsasExportSheet::GetCheck(int nId) const
{
    const SNsasExportValues& v = m_Offer.values;
    switch (nId) {
    case IDC_NSAS_TRANSPORT:
        return v.nSampleTransport > 0;
    case IDC_NSAS_REFPOS:
        return v.nRefInRefPos > 0;
    case IDC_NSAS_SAMPOS:
        return v.nSamInSamPos > 0;
    case IDC_NSAS_ONLINE:
        return v.nOnline > 0;
    default:
        return false;
    }
}

// Name, comments and sample name are cut to the same lengths as in Open. Segment and gap are taken
// as typed and checked in Ok.
void CNsasExportSheet::SetText(int nId, const std::string& s)
{
    switch (nId) {
    case IDC_MEXP_NAME:
        m_sName = s.substr(0, 10);
        return;
    case IDC_MEXP_FOLDER:
        m_sFolder = s;
        return;
    case IDC_MEXP_PCS:
        m_sPCs = s;
        return;
    case IDC_NSAS_COMMENTS:
        m_sComments = s.substr(0, 160);
        return;
    case IDC_NSAS_SAMPLE:
        m_sSample = s.substr(0, 10);
        return;
    default:
        break;
    }
    int slot = 0;
    const int g = GroupOf(nId, slot);
    if (g >= 0 && slot == 3)
        m_Math[size_t(g)].sSegment = s;
    else if (g >= 0 && slot == 6)
        m_Math[size_t(g)].sGap = s;
}

void CNsasExportSheet::TakeBrowsedFile(const std::string& sPath)
{
    if (sPath.empty())
        return;
    m_sFolder = FolderOf(sPath);
    // Not cut here: OK refuses a name longer than the file's field.
    m_sName = fs::path(sPath).stem().string();
}

// A code that is not in the group's list is ignored. The list is filled by Open, and nGroup has to
// be 0 to 2 because it is used as an index. Segment and gap texts survive a change of type.
void CNsasExportSheet::SelectMathType(int nGroup, int32_t nCode)
{
    const ComboEntries& e = m_MathTypes[size_t(nGroup)];
    if (std::any_of(e.begin(), e.end(), [nCode](const auto& x) { return x.second == nCode; }))
        m_Math[size_t(nGroup)].nType = nCode;
}

// Turns a group's fields into words: type, segment, gap, divisor, and a last one that stays 0.
// Type 4 with segment 10 and gap 5 gives {4, 10, 5, 0, 0}; type 9 with 1100 gives {9, 0, 0, 1100,
// 0}. Types 11 and 13 fill only the first word. The texts are not range-checked here; Ok does that
// first.
std::array<int32_t, 5> CNsasExportSheet::GetMathTypeData(int nGroup) const
{
    const SMath& m = m_Math[size_t(nGroup)];
    int64_t s = 0, g = 0;
    ParseInt(m.sSegment, s);
    ParseInt(m.sGap, g);
    std::array<int32_t, 5> w{};
    // None in the first transformation is stored as an N-point smooth with segment 2, the
    // counterpart of Open turning a stored 1 back into None.
    if (nGroup == 0 && m.nType == 0) {
        w[0] = 1;
        w[1] = 2;
        return w;
    }
    w[0] = m.nType;
    if ((m.nType >= 1 && m.nType <= 3) || m.nType == 8) {
        w[1] = int32_t(s);
    } else if (HasGap(m.nType)) {
        w[1] = int32_t(s);
        w[2] = int32_t(g);
    } else if (m.nType == 9) {
        w[3] = int32_t(s);
    }
    return w;
}

// Returns false every time, so a check can record the page and control to show and leave in one
// statement.
bool CNsasExportSheet::Refuse(EPage ePage, int nFocus)
{
    m_ePage = ePage;
    m_nFocus = nFocus;
    return false;
}

// The window is opened for viewing only; the empty selection and the model number are there to
// satisfy the call and are discarded.
void CNsasExportSheet::OnLog() const
{
    CSet sel;
    int32_t nMSC = 0;
    RunTransSelection("Log", m_Offer.log, true, sel, nMSC);
}

bool CNsasExportSheet::ValidatePCs()
{
    int32_t n = 0;
    // The terms run left to right: no PC field passes at once, then the range check, and Refuse is
    // reached only after that check has shown its message.
    return m_Offer.nMaxPCs <= 0 || PCsInRange(m_sPCs, 1, m_Offer.nMaxPCs, n) ||
           Refuse(PAGE_GENERAL, IDC_MEXP_PCS);
}

bool CNsasExportSheet::Ok()
{
    if (!ValidatePCs())
        return false;
    // Stays 1 if the model offers no PCs to choose from.
    int64_t nPCs = 1;
    if (m_Offer.nMaxPCs > 0)
        ParseInt(m_sPCs, nPCs);
    // The math values go into 16-bit words: each is bound by its field's range.
    for (int g = 0; g < 3; ++g) {
        if (!IsShown(kNsasMathIds[g].nList))
            continue;
        const SMath& m = m_Math[size_t(g)];
        int64_t v = 0;
        if (HasSegment(m.nType)) {
            const bool bDivisor = m.nType == 9;
            // A divisor point may be 0 to 32767, the top of a signed 16-bit word; a segment size
            // has to be 1 to 100.
            const int64_t lo = bDivisor ? 0 : 1, hi = bDivisor ? INT16_MAX : 100;
            if (!ParseInt(m.sSegment, v) || v < lo || v > hi) {
                InformationMsg("Please enter a %s between %ld and %ld",
                               bDivisor ? "divisor point" : "segment size", static_cast<long>(lo),
                               static_cast<long>(hi));
                return Refuse(PAGE_MATH, kNsasMathIds[g].nSegment);
            }
        }
        if (HasGap(m.nType) && (!ParseInt(m.sGap, v) || v < 0 || v > 100)) {
            InformationMsg("Please enter a gap size between %ld and %ld", 0L, 100L);
            return Refuse(PAGE_MATH, kNsasMathIds[g].nGap);
        }
    }
    if (m_sName.empty()) {
        InformationMsg("No filename entered");
        return Refuse(PAGE_GENERAL, IDC_MEXP_NAME);
    }
    // Only a browsed file can bring in a name this long, since Open and SetText cut it to ten
    // characters.
    if (m_sName.size() > 10) {
        InformationMsg("Please enter a name of at most %d characters", 10);
        return Refuse(PAGE_GENERAL, IDC_MEXP_NAME);
    }
    const std::string path = JoinPath(m_sFolder, m_sName + ".CA");
    if (Exists(path) && !AskOverwrite(path))
        return Refuse(PAGE_GENERAL, IDC_MEXP_NAME);
    m_Choice.sPath = path;
    m_Choice.nPCs = static_cast<int32_t>(nPCs);
    m_Choice.nYPos = m_nY >= 0 && size_t(m_nY) < m_YVars.size() ? m_YVars[size_t(m_nY)].second : 1;
    // The instrument values are copied whole first and the edited parts laid over them; the other
    // way round the copy would undo the edits.
    m_Choice.values = m_Offer.values;
    m_Choice.values.sComments = m_sComments;
    m_Choice.values.sSampleName = m_sSample;
    for (int g = 0; g < 3; ++g) {
        // A third transformation counts only behind a second one.
        const bool bUsed = IsShown(kNsasMathIds[g].nList) && (g < 2 || m_Math[1].nType != 0);
        // A transformation that does not count is written as zeros, whatever its fields still
        // hold. The first one always counts, so its None goes out as type 1 with segment 2.
        const std::array<int32_t, 5> w = bUsed ? GetMathTypeData(g) : std::array<int32_t, 5>{};
        m_Choice.values.math[size_t(g)] = SNsasMath{w[0], w[1], w[2], w[3]};
    }
    return true;
}
