#pragma once
// Property lists: an analysis set-up's own copies of a data table's per-vector property records
// (CVarProps or CSamProps), one element per vector in vector order. The set-up pages and the
// option dialogs change the copies (keep-out flags, weights, test-sample and segment codes), and
// the calculator is filled from them; the table's own records stay as they were.
//
// The classes live in namespace opt because the table's plain record vectors already carry the
// names ::CVarPropsList and ::CSamPropsList (matrix/VarProps.h, matrix/SamProps.h); in archives
// they are stored under their own class names "CPropsList", "CPriVarPropsList", "CVarPropsList"
// and "CSamPropsList" (schema 0).
//
// Archive form of the CPropsList part: int32 1 (variables) or 0 (samples); the element count
// (framework count) and every element as an object reference (class CVarProps or CSamProps);
// int32 element count again. CPriVarPropsList and CSamPropsList write the class record of
// CPropsList and then that part; names are never stored. Reading checks every count against the
// bytes left and the two counts against each other, accepts only elements of the list's kind,
// and changes the list only when everything was read.

#include "matrix/SamProps.h"
#include "matrix/VarProps.h"
#include "platform/Object.h"
#include "sets/Set.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMatrixInfo;

namespace plat {
class CArchive;
}

namespace opt {

/// Weight summary codes (GetWeightSummary).
enum : int32_t {
    WS_NONE = 0,          ///< nothing counted, or a common code other than constant, SDev, passified
    WS_ALL_ONE = 1,       ///< all constant 1.0 (or the passify marker)
    WS_ALL_SDEV = 2,      ///< all A / (SDev + B) with the same A and B
    WS_INDIVIDUAL = 3,    ///< weights differ
    WS_ALL_PASSIFIED = 4, ///< all passified with the same constants
    WS_ALL_CONSTANT = 5,  ///< all the same constant other than 1.0
};

/// Single-precision bit pattern of 1.0e-7, the constant A that marks a passified variable under
/// WC_CONSTANT.
inline constexpr uint32_t PASSIFY_MARKER_BITS = 0x33D6BF95u;
/// True when a constant weight A counts as 1.0 in summaries (1.0 itself or the passify marker).
bool WeightCountsAsOne(float fA);

class CPropsList : public plat::CObject {
    DECLARE_SERIAL(CPropsList)

public:
    CPropsList();
    ~CPropsList() override;
    CPropsList(const CPropsList&) = delete;
    CPropsList& operator=(const CPropsList&) = delete;

    // --- family operations ---
    /// Deletes every element and forgets the names.
    virtual void RemoveAll();
    virtual void RemoveNameList() {}
    /// The name of vector n; empty in the base.
    virtual std::string GetName(int32_t nVecNo) const;
    /// Appends copies of a table's variable records (only into a variable list: check
    /// "CPropsList::MergeLists-2"). The copies take the source's column data pointer and rebuild
    /// their format string. Precondition: no names attached ("CPropsList::MergeLists-1").
    virtual void MergeLists(const ::CVarPropsList* pList);
    /// Appends copies of a table's sample records (only into a sample list: "-2").
    virtual void MergeLists(const ::CSamPropsList* pList);
    void MergeListsIfAny(const ::CVarPropsList* pList)
    {
        if (pList)
            MergeLists(pList);
    }
    void MergeListsIfAny(const ::CSamPropsList* pList)
    {
        if (pList)
            MergeLists(pList);
    }
    /// True when no name list is attached; the base has none.
    virtual bool NameListRemoved() const { return false; }

    // --- elements ---
    bool IsVarProps() const { return m_bVarProps != 0; }
    int32_t GetNumOfElements() const { return static_cast<int32_t>(m_Elements.size()); }
    /// The element of vector n (from 1), or null beyond the last. Check "AnIndex > 0".
    CVectorProps* GetProperty(int32_t nVecNo) const;
    /// The element as a variable (sample) record, or null when absent or of the other kind.
    CVarProps* GetVarProps(int32_t nVecNo) const;
    CSamProps* GetSamProps(int32_t nVecNo) const;

    // --- keep-out, weights ---
    /// Empties rKeepOut, then adds every vector of rScope whose element exists and is kept out.
    void GetKeepOutSet(const CSet& rScope, CSet& rKeepOut) const;
    /// For every vector of rScope with an element: kept out exactly when it is in rKeepOut.
    void SetKeepOutFlags(const CSet& rScope, const CSet& rKeepOut);
    /// Code and both constants of every element in rScope.
    void SetWeights(const CSet& rScope, int32_t nCode, float fA, float fB);
    /// WS_* code over the elements of rScope that are not in rKeepOut.
    int32_t GetWeightSummary(const CSet& rScope, const CSet& rKeepOut);
    float GetWeightConstA() const { return m_fWeightConstA; }
    float GetWeightConstB() const { return m_fWeightConstB; }
    void SetWeightConstants(float fA, float fB)
    {
        m_fWeightConstA = fA;
        m_fWeightConstB = fB;
    }

    // --- validation codes (sample lists) ---
    /// Empties rSamples, then adds every vector of rScope whose segment code is nSegment. Check
    /// "AnCVSSegment >= 1 || AnCVSSegment == SRC_FROZEN_CAL_SAMPLE".
    void GetCrossValSegCode(const CSet& rScope, CSet& rSamples, int32_t nSegment) const;
    /// Writes nSegment as the segment code of every element in both sets (same check).
    void SetCrossValSegCode(const CSet& rScope, const CSet& rSamples, int32_t nSegment);

    // --- copies out ---
    /// Replaces `out` by copies of the elements (variable lists only; check
    /// "CPropsList::CopyTo-1"). The copies keep the column data pointer.
    void CopyTo(::CVarPropsList& out) const;
    /// Replaces `out` by copies of the elements (sample lists only; "CPropsList::CopyTo-2").
    void CopyTo(::CSamPropsList& out) const;

    /// Throws CExtFileException(FE_NOT_KEST_FILE, sPath) unless the list has exactly nVectors
    /// elements: a list read from a file must fit the table it is used with.
    void CheckElementCount(int32_t nVectors, const std::string& sPath) const;

    void Serialize(plat::CArchive& ar) override;
    /// Replaces the elements by those of a list just read (LoadObjectFromArchiveFile).
    void TakeLoaded(CPropsList& loaded)
    {
        RemoveAll();
        TakeElements(loaded);
    }

protected:
    /// Appends an element the list owns.
    void AppendOwned(std::unique_ptr<CVectorProps> p);
    /// Appends an element owned elsewhere (interaction terms: the default map owns them).
    void AppendBorrowed(CVectorProps* p);
    /// Drops the elements after the first n (borrowed ones only are expected there).
    void TruncateElements(int32_t n);
    /// Reads or writes the CPropsList part (no class record).
    void SerializeBase(plat::CArchive& ar);
    /// Moves the elements and counters of `other` into this list (for loading).
    void TakeElements(CPropsList& other);

    int32_t m_bVarProps = 0;
    float m_fWeightConstA = 1.0f;
    float m_fWeightConstB = 0.0f;

private:
    // The first m_Owned.size() elements are owned, in the same order; later ones are borrowed.
    std::vector<CVectorProps*> m_Elements;
    std::vector<std::unique_ptr<CVectorProps>> m_Owned;
};

/// The primary variables of a three-way table, with plane names taken from the unfolded columns.
class CPriVarPropsList : public CPropsList {
    DECLARE_SERIAL(CPriVarPropsList)

public:
    CPriVarPropsList();
    ~CPriVarPropsList() override;

    void RemoveNameList() override;
    std::string GetName(int32_t nVecNo) const override { return GetPlnName(nVecNo); }
    bool NameListRemoved() const override { return !m_pPlnNames; }

    /// Plane names from the column names of a three-way table's unfolded matrix: columns 1,
    /// 1 + nStep, 1 + 2 nStep, ..., each cut at its first "-" (empty without one). Checks
    /// "CPriVarPropsList::InitPlnNames-1" (no names yet), "-2" (pMI given), "-3" (nStep >= 1).
    void InitPlnNames(const CMatrixInfo* pMI, int32_t nStep);
    /// The name of plane n (from 1); "" when there is none. Check "...GetPlnName-1" (names).
    std::string GetPlnName(int32_t nPlnNo) const;
    /// Vectors (of pScope, or all) whose variable type (or data type, with bLevelType) is nCode.
    int32_t GetVectorsWithCode(int32_t nCode, bool bLevelType, const CSet* pScope, CSet& rOut) const;

    void Serialize(plat::CArchive& ar) override;

private:
    std::unique_ptr<std::vector<std::string>> m_pPlnNames;
};

/// Vectors (of pScope, or all) of a variable list whose variable type (bLevelType false) or data
/// type (true: 1 category, 2 continuous, 3 mixture) equals nCode; returns how many.
int32_t GetVectorsWithCode(const CPropsList& list, int32_t nCode, bool bLevelType, const CSet* pScope,
                           CSet& rOut);

/// Calls f(n) for every member n of the set in ascending order, up to nMax.
template <class F>
void ForEachMember(const CSet& set, F&& f, int64_t nMax = INT32_MAX)
{
    for (const CSetItem& it : set.GetItems())
        for (int64_t n = it.nStartVectorNo; n <= it.nEndVectorNo && n <= nMax; ++n)
            f(static_cast<int32_t>(n));
}

} // namespace opt
