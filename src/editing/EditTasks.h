#pragma once
// The tasks that change the shape or the whole content of the table. The snapshot tasks copy the
// whole table (values, names, records and the user's sets) before they change it and put the
// copy back on Undo; the append and insert tasks remove what they added; the clustering task
// removes the variables it wrote.

#include "editing/EditorTask.h"
#include "editing/TableCopy.h"
#include "matrix/NameList.h"
#include "matrix/SamProps.h"
#include "matrix/VarProps.h"
#include "sets/Set.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CRawData;

class CEdEdit3DTask : public CEditorTask {
public:
    /// The numbers of screen columns and rows when the task was made.
    CEdEdit3DTask(int32_t nNumCols, int32_t nNumRows);
    ~CEdEdit3DTask() override;

    /// The snapshot restore.
    void Undo(CStdEditorDoc* pDoc) override;
    /// Hint 113 with every column of the grid.
    void UpdateViews(CStdEditorDoc* pDoc) override;
    bool DoChangesDimensions() const override { return true; }
    bool UndoChangesDimensions() const override { return true; }
    /// Puts the redo snapshot back.
    virtual void Redo(CStdEditorDoc* pDoc);

    /// Take the undo or redo snapshot; counts come from the table. Checks
    /// "CEdEdit3DTask::PrepUndoData-1" (a table) and "-2" (no snapshot held).
    void PrepUndoData(CStdEditorDoc* pDoc);
    void PrepRedoData(CStdEditorDoc* pDoc);
    bool HasUndoData() const { return m_Undo.IsHeld(); }

protected:
    static CRawData* TableOf(CStdEditorDoc* pDoc, const char* sTag);
    static void Take(CStdEditorDoc* pDoc, STableCopy& rSnap, const char* sTag);
    /// Hands a snapshot to the table and the grid (the snapshot is empty afterwards).
    static void Restore(CStdEditorDoc* pDoc, STableCopy& rSnap);
    /// Runs a change of the table: when it throws after the undo snapshot was taken, the table
    /// is taken back (TakeBack) before the exception passes on.
    template <class F>
    void Guarded(CStdEditorDoc* pDoc, F change)
    {
        try {
            change();
        } catch (...) {
            if (m_Undo.IsHeld())
                TakeBack(pDoc);
            throw;
        }
    }
    /// Nothing of a change stays: the table goes back to the undo snapshot.
    virtual void TakeBack(CStdEditorDoc* pDoc) { Restore(pDoc, m_Undo); }

    int32_t m_nOriginalNum3DCols;
    int32_t m_nOriginalNum3DRows;
    STableCopy m_Undo;
    STableCopy m_Redo;
};

class CTrans3DAppSamsTask : public CEdEdit3DTask {
public:
    CTrans3DAppSamsTask(int32_t nCols, int32_t nRows, int32_t n, const CSamProps& rTemplate);
    void Do(CStdEditorDoc* pDoc) override;
    void Undo(CStdEditorDoc* pDoc) override;
    std::string GetName() const override { return "Append Samples"; }

private:
    int32_t m_n;
    CSamProps m_Template;
    int32_t m_nOld = 0;
};

class CTrans3DAppVarsTask : public CEdEdit3DTask {
public:
    CTrans3DAppVarsTask(int32_t nCols, int32_t nRows, int32_t n, const CVarProps& rTemplate,
                        std::string sName, bool bLevelSets);
    void Do(CStdEditorDoc* pDoc) override;
    void Undo(CStdEditorDoc* pDoc) override;
    std::string GetName() const override;

private:
    int32_t m_n;
    CVarProps m_Template;
    std::string m_sName;
    bool m_bLevelSets;
    int32_t m_nOld = 0;
    std::string m_sMenuText;
};

class CTrans3DInsVarTask : public CEdEdit3DTask {
public:
    CTrans3DInsVarTask(int32_t nCols, int32_t nRows, int32_t v, const CVarProps& rTemplate, std::string sName,
                       int32_t c, bool bLevelSets);
    void Do(CStdEditorDoc* pDoc) override;
    void Undo(CStdEditorDoc* pDoc) override;
    std::string GetName() const override;

private:
    int32_t m_v;
    CVarProps m_Template;
    std::string m_sName;
    int32_t m_c;
    bool m_bLevelSets;
    std::string m_sMenuText;
};

class CTrans3DInsSamTask : public CEdEdit3DTask {
public:
    CTrans3DInsSamTask(int32_t nCols, int32_t nRows, int32_t r, const CSamProps& rTemplate);
    void Do(CStdEditorDoc* pDoc) override;
    void Undo(CStdEditorDoc* pDoc) override;
    std::string GetName() const override { return "Insert Sample"; }

private:
    int32_t m_r;
    CSamProps m_Template;
};

class CTrans3DDeleteSamsTask : public CEdEdit3DTask {
public:
    CTrans3DDeleteSamsTask(int32_t nCols, int32_t nRows, const CSet& sams);
    void Do(CStdEditorDoc* pDoc) override;
    std::string GetName() const override { return "Delete Samples"; }

private:
    CSet m_Set;
};

class CTrans3DDeleteVarsTask : public CEdEdit3DTask {
public:
    CTrans3DDeleteVarsTask(int32_t nCols, int32_t nRows, const CSet& vars);
    void Do(CStdEditorDoc* pDoc) override;
    std::string GetName() const override { return "Delete Variables"; }

private:
    CSet m_Set;
};

/// The outcome of a K-means clustering written into the table as new variables.
class CTransClusterTask : public CEdEdit3DTask {
public:
    /// nForm 1 one category variable, 2 one continuous variable, 3 one indicator variable per
    /// cluster, 4 both of the last two. The values: one per sample of the set in ascending order
    /// (the cluster index from 0 for form 1, the cluster number from 1 otherwise).
    CTransClusterTask(int32_t nCols, int32_t nRows, const CSet& vars, const CSet& sams, int32_t nClusters,
                      int32_t nForm, int32_t nDistance, std::vector<float> values, float fSumOfDistances);
    void Do(CStdEditorDoc* pDoc) override;
    void Undo(CStdEditorDoc* pDoc) override;
    /// Every column, then the added ones fitted to their names.
    void UpdateViews(CStdEditorDoc* pDoc) override;
    std::string GetName() const override { return "Clustering - KMeans"; }

    /// The name of a distance type ("Euclidean_SOD" ...; " " outside 0 to 6).
    static const char* DistanceName(int32_t nDistance);
    /// The columns the last Do added.
    const CSet& GetAddedColumns() const { return m_Added; }

private:
    CSet m_VarSet;
    CSet m_SamSet;
    int32_t m_nClusters;
    int32_t m_nForm;
    int32_t m_nDistance;
    std::vector<float> m_Values;
    float m_fSumOfDistances;
    CSet m_Added;
};

// ---- three-way tables: primary and secondary vectors --------------------------------------------

/// Appends n primary or secondary vectors; Undo deletes them again.
#define VELT_3D_APPEND_TASK(cls, Props, name)                                                                \
    class cls : public CEdEdit3DTask {                                                                       \
    public:                                                                                                  \
        cls(int32_t nCols, int32_t nRows, int32_t n, const Props& rTemplate)                                 \
            : CEdEdit3DTask(nCols, nRows), m_n(n), m_Template(rTemplate)                                     \
        {}                                                                                                   \
        void Do(CStdEditorDoc* pDoc) override;                                                               \
        void Undo(CStdEditorDoc* pDoc) override;                                                             \
        std::string GetName() const override { return name; }                                                \
                                                                                                             \
    private:                                                                                                 \
        int32_t m_n;                                                                                         \
        Props m_Template;                                                                                    \
        int32_t m_nOld = 0;                                                                                  \
    };

VELT_3D_APPEND_TASK(CTrans3DAppPriSamsTask, CSamProps, "Append Primary Sample(s)")
VELT_3D_APPEND_TASK(CTrans3DAppSecSamsTask, CSamProps, "Append Secondary Sample(s)")
VELT_3D_APPEND_TASK(CTrans3DAppPriVarsTask, CVarProps, "Append Primary Variable(s)")
VELT_3D_APPEND_TASK(CTrans3DAppSecVarsTask, CVarProps, "Append Secondary Variable(s)")
#undef VELT_3D_APPEND_TASK

/// Inserts one primary or secondary vector before the given number; Undo deletes it again.
#define VELT_3D_INSERT_TASK(cls, Props, name)                                                                \
    class cls : public CEdEdit3DTask {                                                                       \
    public:                                                                                                  \
        cls(int32_t nCols, int32_t nRows, int32_t nNo, const Props& rTemplate)                               \
            : CEdEdit3DTask(nCols, nRows), m_nNo(nNo), m_Template(rTemplate)                                 \
        {}                                                                                                   \
        void Do(CStdEditorDoc* pDoc) override;                                                               \
        void Undo(CStdEditorDoc* pDoc) override;                                                             \
        std::string GetName() const override { return name; }                                                \
                                                                                                             \
    private:                                                                                                 \
        int32_t m_nNo;                                                                                       \
        Props m_Template;                                                                                    \
    };

VELT_3D_INSERT_TASK(CTrans3DInsPriVarTask, CVarProps, "Insert Primary Variable")
VELT_3D_INSERT_TASK(CTrans3DInsSecVarTask, CVarProps, "Insert Secondary Variable")
VELT_3D_INSERT_TASK(CTrans3DInsPriSamTask, CSamProps, "Insert Primary Sample")
VELT_3D_INSERT_TASK(CTrans3DInsSecSamTask, CSamProps, "Insert Secondary Sample")
#undef VELT_3D_INSERT_TASK

/// Deletes primary or secondary vectors; Undo puts the snapshot back.
#define VELT_3D_DELETE_TASK(cls, name)                                                                       \
    class cls : public CEdEdit3DTask {                                                                       \
    public:                                                                                                  \
        cls(int32_t nCols, int32_t nRows, const CSet& rSet) : CEdEdit3DTask(nCols, nRows), m_Set(rSet) {}    \
        void Do(CStdEditorDoc* pDoc) override;                                                               \
        std::string GetName() const override { return name; }                                                \
                                                                                                             \
    private:                                                                                                 \
        CSet m_Set;                                                                                          \
    };

VELT_3D_DELETE_TASK(CTrans3DDeletePriVarsTask, "Delete Primary Variables")
VELT_3D_DELETE_TASK(CTrans3DDeleteSecVarsTask, "Delete Secondary Variables")
VELT_3D_DELETE_TASK(CTrans3DDeletePriSamsTask, "Delete Primary Samples")
VELT_3D_DELETE_TASK(CTrans3DDeleteSecSamsTask, "Delete Secondary Samples")
#undef VELT_3D_DELETE_TASK

// ---- category conversion and split --------------------------------------------------------------

/// Converts the selected continuous variables into category variables: a level for every
/// distinct value (method 0) or for every range of the range dialog (method 1). Questions and the
/// dialog come at the first Do only; a cancel leaves the table as it was and clears the undoable
/// flag. Later Do calls put the converted state back without asking.
class CTrans3DContToCatVarTask : public CEdEdit3DTask {
public:
    /// The set holds screen column numbers.
    CTrans3DContToCatVarTask(int32_t nCols, int32_t nRows, const CSet& vars, int32_t nMethod);
    void Do(CStdEditorDoc* pDoc) override;
    bool IsCompleted() const override { return m_bPerformed; }
    std::string GetName() const override { return "Convert To Category Variable(s)"; }
    int32_t GetMethod() const { return m_nMethod; }

    /// The most distinct values kept as levels.
    static constexpr int32_t kMaxLevels = 20;

private:
    CSet m_VarSet;
    int32_t m_nMethod;
    bool m_bPerformed = false;
};

/// Replaces a category variable by one indicator variable per level (the table's split).
class CTrans3DSplitCatVarTask : public CEdEdit3DTask {
public:
    CTrans3DSplitCatVarTask(int32_t nCols, int32_t nRows, int32_t nVarNo, const CVarProps& rProps,
                            bool bReplace);
    void Do(CStdEditorDoc* pDoc) override;
    std::string GetName() const override { return "Split Category Variable"; }

private:
    CVarProps m_CatProps;
    int32_t m_nVarNo;
    int32_t m_nNumLevels;
    bool m_bReplace;
};
