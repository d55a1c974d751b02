#pragma once
// The base of every editor document: the grid data its views show with the modification state,
// sets of its own for documents without a table, the position a new view starts at, the data-set
// lock and read-only states, the document link handler, and its views. It does no file work.

#include "appcore/DocTemplate.h"
#include "datatable/InstrumentInfo.h"
#include "datatable/RawData.h"
#include "editing/EditorView.h"
#include "grid/GridData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDocLinkHandler;
class CEditorDocLinkHandler;

class CEditorDoc : public CCoreDoc {
public:
    CEditorDoc();
    ~CEditorDoc() override;
    CEditorDoc(const CEditorDoc&) = delete;
    CEditorDoc& operator=(const CEditorDoc&) = delete;

    // --- views ---
    void AddView(IEditorView* pView);
    void RemoveView(IEditorView* pView);
    const std::vector<IEditorView*>& GetViews() const { return m_views; }
    /// The first view, or null.
    IEditorView* GetMainView() const;
    /// The view in the active window, or null.
    IEditorView* GetCurrentView() const;
    /// The renderers of those views, or null while the view (or its renderer) is missing.
    IGridRenderer* GetMainGridRenderer() const;
    IGridRenderer* GetCurrentGridRenderer() const;
    void UpdateAllViews(IEditorView* pSender, int32_t nHint, const void* pObject = nullptr);

    // --- modification state ---
    CGridData* GetGridData() const { return m_pGridData.get(); }
    /// Keeps the kinds the grid allows, adds them to its modified mask and, when any remain,
    /// marks the document modified.
    void SetModified(uint32_t nBits);
    /// Clears the modified mask and the modified flag.
    void ClearModified();
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool b);
    /// Gives the grid's modified mask and the modified flag back the values they had before a
    /// change that was taken back (nBits of kinds the grid allows); the views are told.
    void PutModifiedBack(uint32_t nBits, bool bModified);
    /// Whether the tab marks the document as changed: a change that closing asks about. What is
    /// kept without asking (log entries, column widths, cursor and selection) leaves it unmarked.
    virtual bool ShowsModified() const { return IsModified(); }

    // --- what each document answers ---
    /// A text that tells this document's data apart from every other's.
    virtual std::string GetIdentityText() const;
    virtual CRawData* GetRawData() const { return nullptr; }
    virtual CInstrumentInfo& GetInstrumentInfo() { return m_InstrumentInfo; }
    /// The set lists, refreshed with the predefined selection and all-vector sets.
    virtual CSetList& GetSamSets();
    virtual CSetList& GetVarSets();
    virtual int32_t GetDefSamSet() const { return m_nDefSamSet; }
    virtual int32_t GetDefXVarSet() const { return m_nDefXVarSet; }
    virtual int32_t GetDefYVarSet() const { return m_nDefYVarSet; }
    virtual void SetDefSamSet(int32_t n) { m_nDefSamSet = n; }
    virtual void SetDefXVarSet(int32_t n) { m_nDefXVarSet = n; }
    virtual void SetDefYVarSet(int32_t n) { m_nDefYVarSet = n; }
    virtual bool Is3DDataSet() const { return false; }
    /// The table behind the document; the base reports "CEditorDoc::GetAllRawData-2" (null).
    virtual CRawData* GetAllRawData();
    /// Empties the undo history (nothing without an undo manager).
    virtual void DeleteUndoHistory() {}
    /// The set editor over this document's sets, showing the orientation `nSetType` and the set
    /// `rsSetName` first. True after OK, with the chosen set's name in `rsSetName`; a change of
    /// the sets marks the document modified and empties its undo history.
    bool LaunchSetEditor(int32_t nSetType, std::string& rsSetName);

    // --- sets by name (letter case ignored) ---
    CSet* GetSamSet(const std::string& sName);
    CSet* GetVarSet(const std::string& sName);
    std::unique_ptr<CSet> RemoveSamSet(const std::string& sName);
    std::unique_ptr<CSet> RemoveVarSet(const std::string& sName);
    std::string GetUniqueVarScopeName();
    std::string GetUniqueSamScopeName();
    /// Removes the program's own sets (names of two or more characters within '$').
    void RemoveHiddenSets();
    /// The predefined sets of the selection and of all vectors in a list.
    void UpdateSelSamSet(CSetList& rList);
    void UpdateSelVarSet(CSetList& rList);
    void UpdateAllSamSet(CSetList& rList);
    void UpdateAllVarSet(CSetList& rList);

    // --- where a new view starts ---
    SGridPoint GetInitialScrollPos() const { return m_ptInitialScrollPos; }
    SGridPoint GetInitialCursorPos() const { return m_ptInitialCursorPos; }
    /// Checks "CEditorDoc::SetInitialScrollPos-1" (x >= 1) and "-2" (y >= 1).
    void SetInitialScrollPos(SGridPoint pt);
    /// Checks "CEditorDoc::SetInitialCursorPos-1" and "-2".
    void SetInitialCursorPos(SGridPoint pt);

    // --- data-set lock and read-only state ---
    bool IsUnlocked() const { return m_bIsUnlocked; }
    bool WasUnlocked() const { return m_bWasUnlocked; }
    bool IsReadOnly() const { return m_bIsReadOnly; }
    bool IsLockUnchanged(bool bIsUnlocked) const { return bIsUnlocked == m_bWasUnlocked; }
    /// Lock / Unlock: inverts the lock state and marks every kind modified.
    void OnFileLock();
    /// Whether Lock / Unlock is offered: with a current view only to the table's creator.
    bool IsFileLockEnabled() const;
    /// "Lock" while unlocked, "Unlock" while locked.
    const char* GetFileLockText() const { return m_bIsUnlocked ? "Lock" : "Unlock"; }

    // --- three-way counts of the table ---
    int32_t GetNumPriVars();
    int32_t GetNumSecVars();

    // --- links ---
    /// Checks "CEditorDoc::SetDocLinkHandler-1" (given); replaces the handler.
    void SetDocLinkHandler(std::unique_ptr<CDocLinkHandler> pHandler);
    CDocLinkHandler* GetDocLinkHandler() const { return m_pDocLinkHandler.get(); }
    /// Checks "CEditorDoc::GetEditorDocLinkHandler-1" (an editor handler is installed).
    CEditorDocLinkHandler* GetEditorDocLinkHandler() const;

    // --- statistics documents ---
    /// Closes this table's open variable (sample) statistics document, or asks for the scope set
    /// and opens one over it.
    void DoViewVariableStatistics();
    void DoViewSampleStatistics();
    /// Whether a variable (sample) statistics document of this table is open.
    bool HasStatisticsDocument(bool bVarStats) const;

    // --- data plots (editing/DataPlots.cpp) ---
    /// Plots the selected vectors of the current view as a data viewer of `pTable`, over a set of
    /// the other kind the user chooses; failures are reported ("Unable to launch data plot
    /// viewer").
    void DoVectorPlot(CRawData* pTable, int32_t nPlotType);
    /// A matrix plot of a sample set and a variable set the user chooses.
    void DoMatrixPlot(CRawData* pTable, int32_t nPlotType);
    /// A matrix plot of the plane of one sample (OV2 layout) or variable (O2V) of a three-way
    /// table, chosen by the user ("Unable to plot matrix 3-D").
    void DoPlotMatrix3D();

    /// What a close does before the document goes: the links are detached (the dependents
    /// closed when the user's KillSubwinsOnClose says so).
    void PrepareClose() override;
    /// PrepareClose, then the template closes the document and its frame.
    void OnCloseDocument() override;
    void OnTitleChanged() override;

protected:
    /// The table's list when the document has one, the document's own otherwise.
    virtual CSetList& SamSetList() { return m_lSamSets; }
    virtual CSetList& VarSetList() { return m_lVarSets; }

    std::string m_sOpenPathName;
    bool m_bIsUnlocked = true;
    bool m_bWasUnlocked = false;
    std::unique_ptr<CGridData> m_pGridData;
    bool m_bIsReadOnly = false;
    CInstrumentInfo m_InstrumentInfo;
    CSetList m_lSamSets;
    CSetList m_lVarSets;
    int32_t m_nDefSamSet = 1;
    int32_t m_nDefXVarSet = 1;
    int32_t m_nDefYVarSet = 1;
    SGridPoint m_ptInitialScrollPos;
    SGridPoint m_ptInitialCursorPos;
    std::unique_ptr<CDocLinkHandler> m_pDocLinkHandler;
    bool m_bModified = false;
    std::vector<IEditorView*> m_views;
};
