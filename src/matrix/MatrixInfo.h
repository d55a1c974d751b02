#pragma once
// A matrix seen together with the names of its columns, rows and planes and the property records
// of its columns (variables) and rows (samples), addressed by the matrix's own numbers.
//
// The view borrows the matrix and the name lists; it deletes the property lists only when told it
// owns them. Indexes (IndexColProps and the like) are snapshots of a list for direct access: they
// are not kept up to date when the list changes afterwards (drop and rebuild them).

#include "matrix/Matrix.h"
#include "matrix/NameList.h"
#include "matrix/SamProps.h"
#include "matrix/VarProps.h"
#include "numeric/NameBlock.h"

#include "platform/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMatrixInfo : public plat::CObject {
    DECLARE_DYNAMIC(CMatrixInfo)

public:
    /// Checks "CMatrixInfo::CMatrixInfo-1" (matrix given), "-2" (not empty), "-3" to "-5" (name
    /// lists given). The property lists may be null.
    CMatrixInfo(CMatrix* ApMatrix, CNameList* AplColNames, CNameList* AplRowNames, CNameList* AplPlnNames,
                CVarPropsList* AplColProps, CSamPropsList* AplRowProps, bool bOwnColProps, bool bOwnRowProps);
    ~CMatrixInfo() override;
    CMatrixInfo(const CMatrixInfo&) = delete;
    CMatrixInfo& operator=(const CMatrixInfo&) = delete;

    /// Called by the creator once after construction; nothing in this class.
    virtual void Refresh() {}

    CMatrix& GetMatrix() { return *m_pMatrix; }
    const CMatrix& GetMatrix() const { return *m_pMatrix; }
    CMatrix* GetMatrixPtr() const { return m_pMatrix; }

    bool HasColProps() const { return m_plColProps != nullptr; }
    bool HasRowProps() const { return m_plRowProps != nullptr; }
    /// The lists; "CMatrixInfo::GetColProps-1" (-2 for the constant form) without one.
    CVarPropsList* GetColProps();
    const CVarPropsList* GetColProps() const;
    CSamPropsList* GetRowProps();
    const CSamPropsList* GetRowProps() const;
    /// The record of a column (row) number, or null after a failed check ("GetColProps-1" to
    /// "-3"; constant form "-4" to "-6").
    CVarProps* GetColProps(int32_t AnCol);
    const CVarProps* GetColProps(int32_t AnCol) const;
    CSamProps* GetRowProps(int32_t AnRow);
    const CSamProps* GetRowProps(int32_t AnRow) const;

    CNameList* GetColNames() const { return m_plColNames; }
    CNameList* GetRowNames() const { return m_plRowNames; }
    CNameList* GetPlnNames() const { return m_plPlnNames; }
    /// The name object of a number, or null after a failed check ("GetColNameObj-1" below the
    /// start, "-2" above the end; constant form "-3", "-4"; likewise rows and planes).
    CName* GetColNameObj(int32_t AnCol);
    const CName* GetColNameObj(int32_t AnCol) const;
    CName* GetRowNameObj(int32_t AnRow);
    const CName* GetRowNameObj(int32_t AnRow) const;
    CName* GetPlnNameObj(int32_t AnPln);
    const CName* GetPlnNameObj(int32_t AnPln) const;
    /// The text of a vector's name ("" after a failed check).
    const std::string& GetColName(int32_t AnCol) const;
    const std::string& GetRowName(int32_t AnRow) const;
    /// GetRowName of rows AnFirst .. AnFirst + AnCount - 1 into out[0 .. AnCount - 1].
    void CopyRowNames(int32_t AnFirst, int32_t AnCount, std::string* out) const;
    /// GetRowName of rows AnFirst .. AnFirst + AnCount - 1 as one block, read in one pass (a copy:
    /// later changes of the names do not reach it).
    std::shared_ptr<const CNameBlock> RowNameBlock(int32_t AnFirst, int32_t AnCount) const;
    const std::string& GetPlnName(int32_t AnPln) const;
    /// Sets a vector's name ("SetColName-1" for a null text, then the lookup's checks).
    void SetColName(int32_t AnCol, const char* AsColName);
    void SetRowName(int32_t AnRow, const char* AsRowName);
    void SetPlnName(int32_t AnPln, const char* AsPlnName);

    /// TRUE builds the index when there is none (an existing one stays); FALSE drops it.
    void IndexColProps(bool bIndex);
    void IndexRowProps(bool bIndex);
    void IndexColNames(bool bIndex);
    void IndexRowNames(bool bIndex);
    void IndexPlnNames(bool bIndex);

    /// Gives every column record the address of its column in the matrix's memory block (column i
    /// at block + i x height). Checks "CMatrixInfo::SetupColDataBufs-1" (column records) and "-2"
    /// (MDS_MEMORY).
    void SetupColDataBufs();

protected:
    template <class T>
    using Index = std::unique_ptr<std::vector<T*>>;

    CMatrix* m_pMatrix;
    CVarPropsList* m_plColProps;
    bool m_bOwnColProps;
    CSamPropsList* m_plRowProps;
    bool m_bOwnRowProps;
    Index<CVarProps> m_pColPropsIndex;
    Index<CSamProps> m_pRowPropsIndex;
    CNameList* m_plColNames;
    CNameList* m_plRowNames;
    CNameList* m_plPlnNames;
    Index<CName> m_pColNamesIndex;
    Index<CName> m_pRowNamesIndex;
    Index<CName> m_pPlnNamesIndex;
};
