#pragma once
// The tasks that change the whole table: its shape, its names and records, or the arrangement of
// a three-way table. Each copies the whole table (values, records, names and the user's sets)
// before it changes anything and puts that copy back on Undo in one step; the table rebuilds its
// predefined sets itself.

#include "editing/EditorTask.h"
#include "editing/TableCopy.h"
#include "eventlog/UserDefTransform.h"
#include "matrix/NameList.h"
#include "matrix/SamProps.h"
#include "matrix/VarProps.h"
#include "sets/Set.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CRawData;

class CEdFullTransTask : public CEditorTask {
public:
    /// The numbers of columns and rows of the current renderer when the task was made; they must
    /// equal the table's.
    CEdFullTransTask(int32_t nNumCols, int32_t nNumRows);
    ~CEdFullTransTask() override;

    /// Puts the before-copy back (the after-values are kept for Redo).
    void Undo(CStdEditorDoc* pDoc) override;
    /// Hint 113 with every column of the grid.
    void UpdateViews(CStdEditorDoc* pDoc) override;
    bool DoChangesDimensions() const override { return true; }
    bool UndoChangesDimensions() const override { return true; }
    /// Puts the after-copy back; logs nothing.
    virtual void Redo(CStdEditorDoc* pDoc);

    /// The before-copy. The counts given at construction are compared with the table's before
    /// anything is copied. Checks "CEdFullTransTask::PrepUndoData-1" (document and table), "-2"
    /// (no copy held), "-3" (a value matrix) and "-4" (the counts equal the table's).
    void PrepUndoData(CStdEditorDoc* pDoc);
    /// The after-copy, with the counts of the current renderer. Same checks
    /// ("CEdFullTransTask::PrepRedoData-1" to "-4").
    void PrepRedoData(CStdEditorDoc* pDoc);

    int32_t GetOriginalNumCols() const { return m_nOriginalNumCols; }
    int32_t GetOriginalNumRows() const { return m_nOriginalNumRows; }
    int32_t GetNewNumCols() const { return m_nNewNumCols; }
    int32_t GetNewNumRows() const { return m_nNewNumRows; }
    bool HasUndoData() const { return m_Original.IsHeld(); }

    /// Whether a set counts as made by the user (types 0, 1, 21 and every negative type).
    static bool IsUserSet(const CSet& s);

protected:
    /// The table of the document. Checks "<sTag>" (document and table given).
    static CRawData* TableOf(CStdEditorDoc* pDoc, const char* sTag);
    /// Copies the table into rCopy, which must be empty, with its user-made sets only; the counts
    /// must match the table's.
    static void Take(CStdEditorDoc* pDoc, STableCopy& rCopy, int32_t nCols, int32_t nRows,
                     const std::string& sTag);
    /// Moves the user-made sets of a copy into the table in place of all its sets.
    static void RestoreSets(CRawData& rTable, STableCopy& rCopy);
    /// Hands a copy to the table (the copy is empty afterwards), then the grid follows.
    static void Restore(CStdEditorDoc* pDoc, STableCopy& rCopy, int32_t nCols, int32_t nRows);
    /// Runs the member's change: when it throws after the before-copy was taken, the copy goes
    /// back before the exception passes on, so a failed task leaves the table as it was.
    template <class F>
    void Guarded(CStdEditorDoc* pDoc, F change)
    {
        try {
            change();
        } catch (...) {
            if (m_Original.IsHeld())
                Restore(pDoc, m_Original, m_nOriginalNumCols, m_nOriginalNumRows);
            throw;
        }
    }

    int32_t m_nOriginalNumCols;
    int32_t m_nOriginalNumRows;
    int32_t m_nNewNumCols = 0;
    int32_t m_nNewNumRows = 0;
    STableCopy m_Original;
    STableCopy m_New;
};

class CTransTransposeTask : public CEdFullTransTask {
public:
    using CEdFullTransTask::CEdFullTransTask;
    /// Splits every category variable into indicators, then transposes.
    void Do(CStdEditorDoc* pDoc) override;
    std::string GetName() const override { return "Transpose"; }
};

/// Averages groups of neighbouring variables (or samples) into one.
class CTransRedVarsTask : public CEdFullTransTask {
public:
    CTransRedVarsTask(int32_t nCols, int32_t nRows, const CSet& vars, const CSet& sams, int32_t nFactor)
        : CEdFullTransTask(nCols, nRows), m_VarSet(vars), m_SamSet(sams), m_nFactor(nFactor)
    {}
    void Do(CStdEditorDoc* pDoc) override;
    std::string GetName() const override { return "Reduce Variables"; }
    const CSet& GetVarSet() const { return m_VarSet; }
    const CSet& GetSamSet() const { return m_SamSet; }
    int32_t GetFactor() const { return m_nFactor; }

protected:
    CSet m_VarSet;
    CSet m_SamSet;
    int32_t m_nFactor;
};

class CTransRedSamsTask : public CTransRedVarsTask {
public:
    using CTransRedVarsTask::CTransRedVarsTask;
    void Do(CStdEditorDoc* pDoc) override;
    std::string GetName() const override { return "Reduce Samples"; }
};

/// Moves the secondary mode of a three-way table between the variables and the samples.
class CTransSwap3DLayoutTask : public CEdFullTransTask {
public:
    using CEdFullTransTask::CEdFullTransTask;
    void Do(CStdEditorDoc* pDoc) override;
    /// Swaps back and puts the names, records and user sets back.
    void Undo(CStdEditorDoc* pDoc) override;
    std::string GetName() const override { return "Swap 3-D Layout"; }

protected:
    /// The change itself (Do and Undo both run it); stores the new layout in the document.
    virtual void Swap(CStdEditorDoc* pDoc);
};

/// Exchanges two modes of a three-way table (options 2, 3, 4 in OV2; 6, 7, 8 in O2V).
class CTransSwapAll3DLayoutTask : public CTransSwap3DLayoutTask {
public:
    CTransSwapAll3DLayoutTask(int32_t nCols, int32_t nRows, int32_t nSwapOption)
        : CTransSwap3DLayoutTask(nCols, nRows), m_nSwapOption(nSwapOption)
    {}
    std::string GetName() const override { return "Swap Sams && Vars"; }
    int32_t GetSwapOption() const { return m_nSwapOption; }

protected:
    void Swap(CStdEditorDoc* pDoc) override;
    int32_t m_nSwapOption;
};

/// Shifts the values of a variable set up or down by a number of samples; the samples this needs
/// are added at the top (up) or the bottom (down).
class CTransShiftVarsTask : public CEdFullTransTask {
public:
    /// nDirection 0 up, otherwise down.
    CTransShiftVarsTask(int32_t nCols, int32_t nRows, const CSet& vars, const CSamProps& rTemplate,
                        int32_t nUnits, int32_t nDirection)
        : CEdFullTransTask(nCols, nRows), m_VarSet(vars), m_Template(rTemplate), m_nUnits(nUnits),
          m_nDirection(nDirection)
    {}
    void Do(CStdEditorDoc* pDoc) override;
    std::string GetName() const override { return "Shift Variables"; }
    const CSet& GetVarSet() const { return m_VarSet; }
    int32_t GetUnits() const { return m_nUnits; }
    int32_t GetDirection() const { return m_nDirection; }

private:
    CSet m_VarSet;
    CSamProps m_Template;
    int32_t m_nUnits;
    int32_t m_nDirection;
};

/// A user-defined transformation component run on a scope: it may change values and, with the
/// whole scope the dialog asked for, insert or delete columns or rows. The task holds its own
/// copy of the component's driver (the same instance the dialog set the parameters of).
class CTransUserDefTask : public CEdFullTransTask {
public:
    CTransUserDefTask(int32_t nCols, int32_t nRows, const CSet& vars, const CSet& sams,
                      std::unique_ptr<CVeltTransformationDrv> pTrans)
        : CEdFullTransTask(nCols, nRows), m_VarSet(vars), m_SamSet(sams), m_pTrans(std::move(pTrans))
    {}
    /// The component's result reaches the table only when it succeeded; a negative status throws
    /// COleException with it and leaves the table as it was.
    void Do(CStdEditorDoc* pDoc) override;
    /// The component's name, or "User-defined(?)".
    std::string GetName() const override;
    const CSet& GetVarSet() const { return m_VarSet; }
    const CSet& GetSamSet() const { return m_SamSet; }

private:
    CSet m_VarSet;
    CSet m_SamSet;
    std::unique_ptr<CVeltTransformationDrv> m_pTrans;
};
