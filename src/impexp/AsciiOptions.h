#pragma once
// The options of a delimited-text import or export, and the chooser that stands for the dialogs
// which edit them.

#include <cstdint>
#include <string>
#include <vector>

class CScopeInfo;

inline constexpr int32_t ASCII_STREAM = 0, ASCII_BLOCK = 1;

struct CAsciiOptions {
    /// Import: ASCII_BLOCK one table row per line; ASCII_STREAM values filled into a table of
    /// nNumSamples x nNumVars. Export: rows per line with optional names, or one sequence.
    int32_t nLayout = ASCII_BLOCK;
    int32_t nNumVars = 0;     ///< stream import: columns
    int32_t nNumSamples = 0;  ///< stream import: rows
    int32_t nHeaderLines = 0; ///< import: lines skipped before the table
    bool bVarNames = false;   ///< block: the first row holds (import) / write (export) variable names
    bool bSamNames = false;   ///< block: the first item of a row is the sample name
    /// Import: every character separates items (the tab too, except inside the fields of a text
    /// that a comma, semicolon or other character separates: TabSeparatesItems; space too when
    /// pasting). Export: its first character separates items; a line feed stands for CR LF.
    std::string sDelimiters = ",";
    char cNameQualifier = 0;    ///< quote character around names and texts (0 none)
    char cNumQualifier = 0;     ///< quote character around numbers and missing values (0 none)
    std::string sMissing = "m"; ///< the text of a missing value
    /// Block import: the character (from 0) at which each field of a line starts, where the lines
    /// are cut at fixed places (a blank-aligned table, as the look proposes it with the blank as
    /// delimiter); empty: items are delimited. The header lines are skipped first.
    std::vector<int32_t> anFieldStarts;
    /// With anFieldStarts: the first line of the table (past the header lines) is a line of names
    /// that lies across the fields, split at its blanks.
    bool bFirstAtBlanks = false;
    /// Block import: each single blank separates items, so that two blanks in a row hold an empty
    /// field (R's write.table with sep = " ", na = ""); as the look proposes it with the blank as
    /// delimiter.
    bool bSingleBlanks = false;

    bool operator==(const CAsciiOptions&) const = default;

    /// Blanks read as runs again: no fixed places, no single blanks (those of another text, or of
    /// other delimiters).
    void ClearBlankReading()
    {
        anFieldStarts.clear();
        bFirstAtBlanks = bSingleBlanks = false;
    }

    /// The defaults of the import records (file and clipboard).
    static CAsciiOptions ImportDefaults() { return {}; }
    /// File export: both names, comma, double quote around names.
    static CAsciiOptions FileExportDefaults()
    {
        CAsciiOptions o;
        o.bVarNames = o.bSamNames = true;
        o.cNameQualifier = '"';
        return o;
    }
    /// Clipboard export: as the file export with a tab.
    static CAsciiOptions ClipExportDefaults()
    {
        CAsciiOptions o = FileExportDefaults();
        o.sDelimiters = "\t";
        return o;
    }
};

/// Stands for the import and export dialogs: edits the record it is given (and for an export
/// chooses the sample and variable sets by name) and answers OK (true) or Cancel (false). A
/// cancelled choice leaves the record as it was.
class CAsciiOptionsChooser {
public:
    virtual ~CAsciiOptionsChooser() = default;
    /// A file import or a paste of text. nAttempt counts the times the dialog was shown during
    /// one import (from 0): a text without data shows it again. pProposal, when given, is what the
    /// dialog shows in place of the record (the record with what a look at the text tells, on the
    /// first showing); OK stores what the dialog shows into the record.
    virtual bool ChooseImportOptions(CAsciiOptions& options, int nAttempt,
                                     const CAsciiOptions* pProposal) = 0;
    /// A file export: edits the record and chooses a sample set and a variable set of the scope
    /// by name.
    virtual bool ChooseExportOptions(CAsciiOptions& options, CScopeInfo& scope, std::string& sSamSet,
                                     std::string& sVarSet) = 0;
};

/// The chooser without dialogs: takes the records as they are (a proposal is not taken), OK on
/// the first showing of the import dialog and Cancel on any later one; exports the sets named
/// here ("All Samples" and "All Variables" by default).
class CDirectAsciiChooser : public CAsciiOptionsChooser {
public:
    bool ChooseImportOptions(CAsciiOptions&, int nAttempt, const CAsciiOptions*) override
    {
        return nAttempt == 0;
    }
    bool ChooseExportOptions(CAsciiOptions&, CScopeInfo&, std::string& sSamSet, std::string& sVarSet) override
    {
        sSamSet = m_sSamSet;
        sVarSet = m_sVarSet;
        return true;
    }
    std::string m_sSamSet = "All Samples";
    std::string m_sVarSet = "All Variables";
};

/// Installs the chooser every delimited-text handler without one of its own asks (the window
/// layer's dialogs; not owned; null: the direct chooser). Returns the one it replaces.
CAsciiOptionsChooser* SetAsciiOptionsChooser(CAsciiOptionsChooser* pChooser);
CAsciiOptionsChooser* GetInstalledAsciiOptionsChooser();
