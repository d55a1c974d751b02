#pragma once
// The properties of one data table, result or result file as the properties sheet shows them:
// copies of the notes, the event log with the transformations chosen for automatic
// pretreatment, the instrument parameters, the model settings and the design constraints, so that
// the sheet can be cancelled without touching anything. Apply hands back only the changed parts:
// to the document (through IFilePropsTarget) or, for a result file read by name, into its notes
// companion file.

#include "datatable/DataEventLog.h"
#include "datatable/InstrumentInfo.h"
#include "sets/Set.h"

#include <cstdint>
#include <string>
#include <vector>

class CData;
class CFileProps;
class CRawData;
class CResData;

/// The document a record came from: applies the record's changed parts to its data.
class IFilePropsTarget {
public:
    virtual ~IFilePropsTarget() = default;
    virtual void UpdateFileProps(CFileProps& props) = 0;
};

/// One row of the Log page.
struct SLogRow {
    int32_t nEvent = 0; ///< the event's number in the log, from 1
    int32_t nImage = 0; ///< 0 event, 1 analysis event, +2 when selected
    std::string sAction, sUser, sTime, sParameters;
};

class CFileProps {
public:
    /// A document without a stored object: General page only, read-only.
    CFileProps();
    /// A data table of an editor document.
    CFileProps(IFilePropsTarget* pEditorDoc, CRawData* pData, bool bReadOnly, const std::string& sName);
    /// A result of a viewer document.
    CFileProps(IFilePropsTarget* pViewerDoc, CResData* pResult, bool bReadOnly, const std::string& sName);
    /// A result file read by name (the path's title is the name).
    CFileProps(CResData* pResult, bool bReadOnly, const std::string& sPath);

    std::string GetName() const { return m_sName; }
    std::string GetType() const;
    std::string GetLocation() const;
    std::string GetSize() const;
    std::string GetCreated() const;
    std::string GetSVersion() const;
    std::string GetCreator() const;
    std::string GetAccess() const { return m_bReadOnly ? "Read Only" : "Read/Write"; }
    unsigned GetIconId() const { return m_nIconId; }
    CData* GetData() const { return m_pData; }
    int32_t GetFileTypeCode() const;
    /// PCA, PCR, PLS1 and PLS2 results.
    bool IsModel() const;
    /// Whether changes have somewhere to go.
    bool CanUpdate() const;
    bool IsEditor() const { return m_bEditor; }
    bool HasData() const { return m_bHasData; }
    bool IsReadOnly() const { return m_bReadOnly; }
    bool IsFileBased() const { return m_bFileBased; }
    /// What the pages may edit: the maker's permissions on a writable record. A result file read
    /// by name takes only its notes: nothing would write its log, selection or model settings.
    bool NotesEditable() const { return m_bHasData && !m_bReadOnly && m_bCanEditNotes; }
    bool LogEditable() const { return m_bHasData && !m_bReadOnly && !m_bFileBased && m_bCanEditLog; }
    bool InstrParamsEditable() const
    {
        return m_bEditor && m_bHasData && !m_bReadOnly && m_bCanEditInstrParams;
    }
    bool ModelEditable() const
    {
        return IsModel() && !m_bReadOnly && !m_bFileBased && m_bCanEditModel && m_nModelSize != 3;
    }
    bool MixSumEditable() const { return m_bEditor && m_bHasData && !m_bReadOnly && m_bCanEditMixSum; }

    /// The rows of the Log page: for a result, fill-missing events and events that are not
    /// transformations are left out (they keep their numbers).
    std::vector<SLogRow> LogRows() const;
    /// "%ld out of %ld transformation%s selected".
    std::string SelectionCountText() const;
    /// The Notes page's text: the lines joined by "\r\n"; an entry without a line end (a piece of a
    /// long line) runs on into the next.
    std::string NotesText() const;
    /// Takes the Notes page's text back: one entry per line, kept whole.
    void SetNotesText(const std::string& sText);
    /// The Constraints page's text.
    std::string ConstraintsText() const;
    /// Checks a MixSum text (in per cent when bPercent): empty when accepted, else the message.
    std::string CheckMixSum(const std::string& sText, bool bPercent, float& fValue) const;

    /// Applies the changed parts (nothing for a read-only record) and clears the changed flags.
    void UpdateProperties();

    std::string m_sKind;
    std::vector<std::string> m_SummaryLines;
    bool m_bCanEditNotes = false;
    std::vector<std::string> m_Notes;
    bool m_bNotesChanged = false;
    bool m_bCanEditLog = false;
    CDataEventLog m_Log;
    CSet m_SelTransSet;
    bool m_bLogChanged = false;
    bool m_bCanEditInstrParams = false;
    CInstrumentInfo m_InstrumentInfo;
    bool m_bInstrParamsChanged = false;
    bool m_bCanEditModel = false;
    int32_t m_nNumPCsUsed = 0;
    int32_t m_nNumPCs = 0;
    bool m_bModelChanged = false;
    int32_t m_nModelSize = 0;
    bool m_bCanEditMixSum = false;
    std::vector<std::string> m_MixConstraints;
    std::vector<std::string> m_ProcessConstraints;
    float m_fMixSum = 1.0f;
    float m_fMinMixSum = 0.0f;
    bool m_bMixSumChanged = false;
    int32_t m_nNumInputVars = 0;

private:
    void CopyCommon(CData* pData);
    void CopyResult(CResData* pResult);
    /// Notes into the result file's notes companion; the log, selection and model settings of a
    /// file read by name are not offered for editing, as nothing would write them.
    void UpdateResultFile();

    bool m_bEditor = true;
    bool m_bHasData = true;
    bool m_bReadOnly = false;
    bool m_bFileBased = false;
    CData* m_pData = nullptr;
    IFilePropsTarget* m_pEditorDoc = nullptr;
    IFilePropsTarget* m_pViewerDoc = nullptr;
    unsigned m_nIconId = 0;
    std::string m_sName;
};
