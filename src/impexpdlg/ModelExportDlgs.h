#pragma once
// The model exports' option dialogs without windows: "Export ASCII-MOD", "Export V5 Model",
// "Export Tracker Model" and the NSAS / Vision export sheet (General, Instrument Parameters and
// Math pages). Each model takes the export's offer, shows its controls by id (texts, enabled and
// shown states, combo entries), checks the fields as the focus leaves them and on OK (message,
// the control that gets the focus back), and fills the export's choice when OK succeeds.

#include "impexp/AsciiModExport.h"
#include "impexp/NsasExport.h"
#include "impexp/TrackerExport.h"
#include "impexp/V5ModExport.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

/// Control ids shared by the model export dialogs.
enum : int {
    IDC_MEXP_NAME = 48078,
    IDC_MEXP_BROWSE = 48082,
    IDC_MEXP_FOLDER = 48085,
    IDC_MEXP_PCS = 48087,
    IDC_MEXP_PCS_SPIN = 48088,
    IDC_MEXP_PCS_LABEL = 48150,
    IDC_MEXP_YVAR = 48083,
    IDC_MEXP_YVAR_LABEL = 48089,
    // Export ASCII-MOD
    IDC_AMO_TYPE = 48080,
    IDC_AMO_SELECT = 48086,
    IDC_AMO_SELCOUNT = 48092,
    IDC_AMO_OLDFORM = 48317,
    // Export V5 Model
    IDC_V5M_RESIDUALS = 48179,
    // Export Tracker Model
    IDC_TRK_TYPE = 48203,
    // NSAS sheet: General page
    IDC_NSAS_COMMENTS = 48170,
    // NSAS sheet: Instrument Parameters page
    IDC_NSAS_SAMPLE = 48154,
    IDC_NSAS_MODEL = 48156,
    IDC_NSAS_AMP = 48157,
    IDC_NSAS_CELL = 48167,
    IDC_NSAS_VOLUME = 48160,
    IDC_NSAS_SCANS = 48169,
    IDC_NSAS_TRANSPORT = 48163,
    IDC_NSAS_REFPOS = 48164,
    IDC_NSAS_SAMPOS = 48165,
    IDC_NSAS_ONLINE = 48166,
    IDC_NSAS_LOG = 48201,
};

/// A combo's entries: "|"-separated columns and the item data.
using ComboEntries = std::vector<std::pair<std::string, int32_t>>;

/// The text of "The file '%s' already exists. Do you want to overwrite?".
std::string OverwriteQuestion(const std::string& sPath);
/// The folder of an export: the text, or the current directory when empty, without a trailing
/// separator (the root keeps it). Shows "%s\nInvalid path" and answers false when it is no file
/// or folder.
bool CheckExportFolder(const std::string& sText, std::string& sFolder);

/// Runs the transformation selection ("Select Transformations", or the log shown only) over a
/// copy of an event log: the selection (positions from 1, in and out) and the first chosen
/// scatter-correction event (out, 0 for none). False is Cancel (nothing taken back).
using TransSelectionRunner = std::function<bool(const std::string& sCaption, const CDataEventLog& log,
                                                bool bViewOnly, CSet& sel, int32_t& nFirstMSC)>;
void SetTransSelectionRunner(TransSelectionRunner runner);
/// Runs the installed selection; false without one.
bool RunTransSelection(const std::string& sCaption, const CDataEventLog& log, bool bViewOnly, CSet& sel,
                       int32_t& nFirstMSC);
/// The position (from 1) of the log's first extended scatter correction (EMSC); 0 for none.
int32_t FirstEmscEvent(const CDataEventLog& log);

/// "Export ASCII-MOD".
class CExportAsciiModDlg {
public:
    CExportAsciiModDlg(const SAsciiModOffer& offer, SAsciiModChoice& choice);
    void Open();

    bool IsShown(int nId) const;
    bool IsEnabled(int nId) const;
    std::string GetText(int nId) const;
    bool GetOldForm() const { return m_bOldForm; }
    const ComboEntries& GetTypes() const { return m_Types; }
    const ComboEntries& GetYVars() const { return m_YVars; }
    int GetTypeIndex() const { return m_nType; }
    int GetYIndex() const { return m_nY; }

    void SetText(int nId, const std::string& s);
    void SetTypeIndex(int n) { m_nType = n; }
    void SetYIndex(int n) { m_nY = n; }
    void SetOldForm(bool b) { m_bOldForm = b; }
    /// The PCs edit lost the focus: false after "Please enter a PC no. between %ld and %ld".
    bool ValidatePCs();
    /// "&Select...": the selection over a copy of the result's log; on OK the chosen
    /// transformations and the scatter-correction model that goes along are taken back.
    void OnSelect();
    const CSet& GetSelection() const { return m_Sel; }
    int32_t GetMSCModel() const { return m_nMSC; }
    /// OK: false keeps the dialog open with the focus on GetFocus().
    bool Ok();
    int GetFocus() const { return m_nFocus; }

private:
    const SAsciiModOffer& m_Offer;
    SAsciiModChoice& m_Choice;
    CSet m_Sel;
    int32_t m_nMSC = 0;
    std::string m_sName, m_sPCs;
    ComboEntries m_Types, m_YVars;
    int m_nType = 0, m_nY = 0;
    bool m_bOldForm = false;
    int m_nFocus = 0;
};

/// "Export V5 Model".
class CExportV5ModDlg {
public:
    CExportV5ModDlg(const SV5ModOffer& offer, SV5ModChoice& choice);
    void Open();

    bool IsEnabled(int nId) const { return nId != IDC_V5M_RESIDUALS || m_Offer.bResiduals; }
    std::string GetText(int nId) const;
    bool GetResiduals() const { return m_bResiduals; }
    void SetText(int nId, const std::string& s);
    void SetResiduals(bool b) { m_bResiduals = b && m_Offer.bResiduals; }
    /// A file chosen with Browse: its folder, and the model name from its title ("C00" dropped).
    void TakeBrowsedFile(const std::string& sPath);
    /// The family's first file on disk for the current folder and name.
    std::string GetFirstFilePath() const;
    bool Ok();
    int GetFocus() const { return m_nFocus; }

private:
    const SV5ModOffer& m_Offer;
    SV5ModChoice& m_Choice;
    std::string m_sFolder, m_sName;
    bool m_bResiduals = false;
    int m_nFocus = 0;
};

/// "Export Tracker Model".
class CExportTrackerModDlg {
public:
    CExportTrackerModDlg(const STrackerOffer& offer, STrackerChoice& choice);
    void Open();

    bool IsShown(int nId) const;
    std::string GetText(int nId) const;
    const ComboEntries& GetYVars() const { return m_YVars; }
    int GetYIndex() const { return m_nY; }
    void SetText(int nId, const std::string& s);
    void SetYIndex(int n) { m_nY = n; }
    void TakeBrowsedFile(const std::string& sPath);
    bool ValidatePCs();
    bool Ok();
    int GetFocus() const { return m_nFocus; }

private:
    const STrackerOffer& m_Offer;
    STrackerChoice& m_Choice;
    std::string m_sFolder, m_sName, m_sPCs;
    ComboEntries m_YVars;
    int m_nY = 0;
    int m_nFocus = 0;
};

/// The ids of one math group of the NSAS sheet's Math page.
struct SNsasMathIds {
    int nGroup, nList, nTypeLabel, nSegment, nSegLabel, nSegSpin, nGap, nGapLabel, nGapSpin;
};
inline constexpr SNsasMathIds kNsasMathIds[3] = {
    {48180, 48181, 48182, 48184, 48183, 48202, 48186, 48185, 48204},
    {48187, 48188, 48189, 48191, 48190, 48207, 48193, 48192, 48205},
    {48194, 48195, 48196, 48198, 48197, 48208, 48200, 48199, 48206},
};

/// The NSAS / Vision export sheet.
class CNsasExportSheet {
public:
    enum EPage { PAGE_GENERAL, PAGE_INSTRUMENT, PAGE_MATH };

    CNsasExportSheet(const SNsasOffer& offer, SNsasChoice& choice);
    /// The sheet opens: the pages filled; the stored math types a list does not offer are
    /// reported and reset to "None".
    void Open();
    std::string GetTitle() const { return m_Offer.bVision ? "Vision Export" : "NSAS Export"; }

    bool IsShown(int nId) const;
    bool IsEnabled(int nId) const;
    std::string GetText(int nId) const;
    bool GetCheck(int nId) const;
    void SetText(int nId, const std::string& s);

    const ComboEntries& GetYVars() const { return m_YVars; }
    int GetYIndex() const { return m_nY; }
    void SetYIndex(int n) { m_nY = n; }
    void TakeBrowsedFile(const std::string& sPath);

    /// The math types a group offers, as entries (name, code).
    const ComboEntries& GetMathTypes(int nGroup) const { return m_MathTypes[size_t(nGroup)]; }
    int32_t GetMathType(int nGroup) const { return m_Math[size_t(nGroup)].nType; }
    void SelectMathType(int nGroup, int32_t nCode);
    /// The five header words of transformation nGroup (type, segment, gap, divisor,
    /// subtraction point).
    std::array<int32_t, 5> GetMathTypeData(int nGroup) const;

    /// "&Log...": the result's log shown ("Log", nothing to choose); the answer is ignored.
    void OnLog() const;

    /// The PCs field as it is left: a number outside 1 to the model's PCs is told and refused.
    bool ValidatePCs();
    /// OK: false keeps the sheet open on GetPage() with the focus on GetFocus().
    bool Ok();
    int GetFocus() const { return m_nFocus; }
    EPage GetPage() const { return m_ePage; }

private:
    struct SMath {
        int32_t nType = 0;
        std::string sSegment, sGap;
    };
    bool Refuse(EPage ePage, int nFocus);
    int GroupOf(int nId, int& nSlot) const;

    const SNsasOffer& m_Offer;
    SNsasChoice& m_Choice;
    std::string m_sFolder, m_sName, m_sPCs, m_sComments, m_sSample;
    ComboEntries m_YVars;
    int m_nY = 0;
    std::array<ComboEntries, 3> m_MathTypes;
    std::array<SMath, 3> m_Math;
    EPage m_ePage = PAGE_GENERAL;
    int m_nFocus = 0;
};

/// The name of an NSAS math type code ("None", "N-point smooth", ...).
std::string NsasMathTypeName(int32_t nCode);
