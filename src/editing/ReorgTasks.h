#pragma once
// The tasks that move samples or variables to other places without changing a value: sorting and
// reversing. Each is a permutation of the members of one set; the task applies it, keeps the
// inverse and applies that on Undo. Nothing else is stored.

#include "datatable/RawData.h"
#include "editing/EditorTask.h"
#include "sets/Set.h"

#include <cstdint>
#include <memory>
#include <string>

class CDataEvent;

class CEdReorgTask : public CEditorTask {
public:
    /// Entry k of the index array is the index (from 0) of the member whose sample or variable
    /// goes to the k-th member's place.
    CEdReorgTask(const CSet& set, const CPermutation& indexArray, bool bSamples);
    ~CEdReorgTask() override;

    /// Checks "CEdReorgTask::Do-1" (document and table), "-2" (not performed yet) and "-3" (as
    /// many entries as members, each index once).
    void Do(CStdEditorDoc* pDoc) override;
    /// Checks "CEdReorgTask::Undo-1" (performed).
    void Undo(CStdEditorDoc* pDoc) override;
    /// Hint 0: the views redraw everything.
    void UpdateViews(CStdEditorDoc* pDoc) override;
    bool DoChangesDimensions() const override { return false; }
    bool UndoChangesDimensions() const override { return false; }
    /// A new event describing the operation, or null.
    virtual std::unique_ptr<CDataEvent> GetDataEvent() const = 0;

    /// Applies an index array to the table. Checks "CEdReorgTask::Reorganise-1".
    void Reorganise(CStdEditorDoc* pDoc, const CPermutation& indexArray);

    const CSet& GetReorgSet() const { return m_ReorgSet; }
    const CPermutation& GetIndexArray() const { return m_anReorgIdxArray; }
    bool IsSamples() const { return m_bSamples; }
    /// The inverse while performed, else null.
    const CPermutation* GetInverse() const { return m_panUnReorgIdxArray.get(); }

protected:
    CPermutation m_anReorgIdxArray;
    CSet m_ReorgSet;
    bool m_bSamples;
    std::unique_ptr<CPermutation> m_panUnReorgIdxArray;
};

/// Sort focus of the sort tasks.
enum ESortFocus : int32_t { SORT_ON_NAMES = 1, SORT_ON_VALUES = 2, SORT_BY_SETS = 3 };

class CTransSortSamsTask : public CEdReorgTask {
public:
    CTransSortSamsTask(const CSet& set, const CPermutation& indexArray, int32_t nFocus, bool bAscending,
                       int32_t nPrimaryKey, int32_t nSecondaryKey)
        : CEdReorgTask(set, indexArray, true), m_nFocus(nFocus), m_bAscending(bAscending),
          m_nPrimaryKey(nPrimaryKey), m_nSecondaryKey(nSecondaryKey)
    {}
    std::string GetName() const override { return "Sort Samples"; }
    /// Checks "CTransSortSamsTask::GetDataEvent-1" (a focus of 1 to 3).
    std::unique_ptr<CDataEvent> GetDataEvent() const override;
    int32_t GetFocus() const { return m_nFocus; }
    bool IsAscending() const { return m_bAscending; }
    int32_t GetPrimaryKey() const { return m_nPrimaryKey; }
    int32_t GetSecondaryKey() const { return m_nSecondaryKey; }

protected:
    int32_t m_nFocus;
    bool m_bAscending;
    int32_t m_nPrimaryKey;
    int32_t m_nSecondaryKey;
};

class CTransSortVarsTask : public CEdReorgTask {
public:
    CTransSortVarsTask(const CSet& set, const CPermutation& indexArray, int32_t nFocus, bool bAscending,
                       int32_t nPrimaryKey, int32_t nSecondaryKey)
        : CEdReorgTask(set, indexArray, false), m_nFocus(nFocus)
    {
        (void)bAscending;
        (void)nPrimaryKey;
        (void)nSecondaryKey;
    }
    std::string GetName() const override { return "Sort Variables"; }
    /// Only the sort by sets: checks "CTransSortVarsTask::GetDataEvent-1" (focus 3).
    std::unique_ptr<CDataEvent> GetDataEvent() const override;

protected:
    int32_t m_nFocus;
};

class CTransRevSamOrderTask : public CEdReorgTask {
public:
    CTransRevSamOrderTask(const CSet& set, const CPermutation& indexArray)
        : CEdReorgTask(set, indexArray, true)
    {}
    std::string GetName() const override { return "Reverse Sample Order"; }
    std::unique_ptr<CDataEvent> GetDataEvent() const override;
};

class CTransRevVarOrderTask : public CEdReorgTask {
public:
    CTransRevVarOrderTask(const CSet& set, const CPermutation& indexArray)
        : CEdReorgTask(set, indexArray, false)
    {}
    std::string GetName() const override { return "Reverse Variable Order"; }
    std::unique_ptr<CDataEvent> GetDataEvent() const override;
};
