#pragma once
// The folder-listing dialog of the spectrum imports (JCAMP-DX, GRAMS, Guided Wave, Spectral and
// F3D) without windows: a "Look in" folder, typed or browsed to, whose files the format's reader
// accepts are listed one entry per file ("|" columns, sorted); a selection restricted to the files
// compatible with its reference (the first one selected), the others shown grey; the information
// of the entry at the caret; the format's check boxes; and OK, which hands the chosen files and
// options over as a `CSpectrumImportChoice`.
//
// The folder confirmed with OK is kept per format in the application core
// (`appcore/ImportFolders.h`), where the next dialog of that format opens; the process's working
// folder is left alone.

#include "impexp/SpectrumCommon.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class ESpectrumFormat { Jcamp, Grams, GuidedWave, Spectral, F3d };

/// Control ids of the folder dialogs.
enum : int {
    IDC_SPF_LOOKIN = 48118,
    IDC_SPF_FOLDER = 48117,
    IDC_SPF_BROWSE = 48137,
    IDC_SPF_LIST = 48128,
    IDC_SPF_INFO = 48000,
    IDC_SPF_TITLE = 48124,
    IDC_SPF_ORIGIN = 48125,
    IDC_SPF_OWNER = 48126,
    IDC_SPF_FORMAT = 48127,
    IDC_SPF_ADDNAME = 48074,
    IDC_SPF_SAMPLENO = 48394,
    IDC_SPF_IMPORTY = 48310,
    IDC_SPF_PREDY = 48311,
    IDC_SPF_LISTS = 48019,
    IDC_SPF_SPECTRA = 48023,
};

/// A column of the file list: its heading and whether it is right-aligned.
struct SSpectrumColumn {
    std::string sHeading;
    bool bRight = true;
};

/// A check box of a format's dialog.
struct SSpectrumCheck {
    int nId = 0;
    std::string sLabel;
    bool bInitial = false;
};

/// What one format's dialog shows besides the list's entries.
struct SSpectrumDlgLayout {
    std::string sKey; ///< the format's key of its kept folder
    std::string sCaption;
    int nHelpId = 0;
    std::string sBrowseTitle;
    std::string sInfoGroup;
    std::vector<SSpectrumColumn> columns;
    std::vector<SSpectrumCheck> checks;
    bool bInfoFields = false; ///< JCAMP-DX: title, origin, owner and data format fields
    bool bKinds = false;      ///< GRAMS: the spectra and file-list radio buttons
    std::string sStartPatterns, sBrowsePatterns, sTypedPatterns;
};

const SSpectrumDlgLayout& SpectrumDlgLayout(ESpectrumFormat f);
/// The format whose handler has this name ("JCAMP-DX", "GUIDED-WAVE", "SPECTRAL", "F3D"; the
/// GRAMS handler has none); false for another handler.
bool SpectrumFormatOfHandler(const char* sHandlerName, ESpectrumFormat& f);

/// One listed file (its format's record behind).
class CListedSpectrumFile {
public:
    virtual ~CListedSpectrumFile() = default;
    /// Whether it can join a selection whose reference is `ref`.
    virtual bool IsCompatible(const CListedSpectrumFile& ref) const = 0;
    /// The information lines of the entry at the caret.
    virtual std::string InfoText() const = 0;
    /// JCAMP-DX: title, origin, owner, data format.
    virtual std::vector<std::string> InfoFields() const { return {}; }

    std::string m_sPath;
    std::string m_sText; ///< the entry's text: its columns separated by "|"
};

class CSpectrumFolderDlg {
public:
    /// Opens at `sFolder`; empty: the format's kept folder, else the process's working folder.
    explicit CSpectrumFolderDlg(ESpectrumFormat f, std::string sFolder = {});
    ~CSpectrumFolderDlg();
    CSpectrumFolderDlg(const CSpectrumFolderDlg&) = delete;
    CSpectrumFolderDlg& operator=(const CSpectrumFolderDlg&) = delete;

    ESpectrumFormat GetFormat() const { return m_eFormat; }
    const SSpectrumDlgLayout& Layout() const { return SpectrumDlgLayout(m_eFormat); }

    /// The dialog opens: the folder listed with the start patterns.
    void Open();
    const std::string& GetFolder() const { return m_sFolder; }
    /// The typed folder, checked when the user leaves the field: an existing folder other than
    /// the listed one is listed; a text that names none empties and disables the list after
    /// "No folder given." or "%s\nFolder not found." (the focus then belongs to the field). The
    /// folder becomes the text either way.
    bool ValidateFolder(const std::string& sText);
    /// A folder chosen with Browse: listed with the browse patterns.
    void Browse(const std::string& sFolder);
    /// GRAMS: lists file lists (true) or spectrum files (false), and refills the list.
    void SetGramsLists(bool bLists);
    bool IsGramsLists() const { return m_bGramsLists; }

    size_t GetCount() const { return m_Entries.size(); }
    const CListedSpectrumFile& GetEntry(size_t i) const { return *m_Entries[i]; }
    /// The entry's columns (its text split at "|").
    std::vector<std::string> GetColumns(size_t i) const;
    /// The index of the entry whose first column is `sName`, or -1.
    int Find(const std::string& sName) const;
    bool IsListEnabled() const { return m_bListEnabled; }
    /// Changes whenever the entries are listed anew or cleared (a view rebuilds its rows then).
    uint32_t GetListVersion() const { return m_nListVersion; }

    /// The selection changed: `selected` the entries selected now, `nCaret` the entry at the caret
    /// (-1: none). The reference follows the first selected entry when there was none or exactly
    /// one is selected; incompatible entries are deselected. The entries that stay selected.
    std::vector<size_t> SelectionChanged(std::vector<size_t> selected, int nCaret);
    const std::vector<size_t>& GetSelection() const { return m_Selected; }
    bool IsSelected(size_t i) const;
    /// Drawn grey: not compatible with the reference.
    bool IsGrey(size_t i) const;
    int GetReference() const { return m_nReference; }
    bool IsOkEnabled() const { return !m_Selected.empty(); }
    /// The information of the entry at the caret ("" without one).
    std::string GetInfoText() const;
    /// JCAMP-DX: the four information fields (empty texts without a caret entry).
    std::vector<std::string> GetInfoFields() const;

    bool GetCheck(int nId) const;
    void SetCheck(int nId, bool b);

    /// OK: the compatible selected entries in list order with the options. False keeps the
    /// dialog open (nothing selected, or GRAMS X ranges that cannot be merged, after a message).
    bool Ok();
    const CSpectrumImportChoice& GetChoice() const { return m_Choice; }

private:
    void Fill(const std::string& sFolder, const std::string& sPatterns);
    void Clear();
    std::unique_ptr<CListedSpectrumFile> Scan(const std::string& sPath) const;
    std::string CurrentPatterns(const std::string& sPatterns) const;

    ESpectrumFormat m_eFormat;
    std::string m_sFolder;
    std::vector<std::unique_ptr<CListedSpectrumFile>> m_Entries;
    std::vector<size_t> m_Selected;
    int m_nReference = -1;
    int m_nCaret = -1;
    uint32_t m_nListVersion = 0;
    bool m_bListEnabled = true;
    bool m_bGramsLists = false;
    std::vector<std::pair<int, bool>> m_Checks;
    CSpectrumImportChoice m_Choice;
};
