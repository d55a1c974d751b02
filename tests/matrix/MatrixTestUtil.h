#pragma once
// Shared pieces of the matrix tests: a fixture with the scripted user interface and the stored
// classes registered, a small document that stores matrices, property lists and warning limits
// in a native file, and helpers that fill and read matrices.

#include "base/Codes.h"
#include "base/MissingValue.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixStructs.h"
#include "matrix/ObjectWarnLimits.h"
#include "matrix/SamProps.h"
#include "matrix/VarProps.h"
#include "store/KestStdFile.h"
#include "store/Record.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace mtest {

class MatrixTest : public ::testing::Test {
protected:
    MatrixTest() { RegisterMatrixStructs(); }
    test::ScriptedHooks hooks;
    test::TempDir dir;

    /// Runs `f`, which must fail the check `tag` (the hooks decline, so it throws).
    template <class F>
    void ExpectCheck(const std::string& tag, F f)
    {
        EXPECT_THROW(f(), CInternErrException) << tag;
        EXPECT_NE(hooks.LastInternalError().find(tag), std::string::npos)
            << "expected " << tag << ", got: " << hooks.LastInternalError();
    }
};

/// A document of one native file: a list of matrices (head at 260), sample records (276),
/// variable records (292) and warning limits (308, 16 bytes).
class CMatrixDoc : public CFIB {
public:
    static constexpr int32_t STRUCT_SIZE = 324;

    std::vector<std::unique_ptr<CMatrix>> matrices;
    CSamPropsList samProps;
    CVarPropsList varProps;
    CObjectWarnLimits limits;

    void Initialize() override
    {
        CFIB::Initialize();
        SetFileTypeCode(FTC_RES_PCA);
    }
    int32_t GetStructSize() const override { return STRUCT_SIZE; }
    int64_t GetChunkSize(bool bOwn) const override
    {
        return (bOwn ? STRUCT_SIZE : 0) + CFIB::GetChunkSize(false) + GetListChunkSize(matrices) +
               GetListChunkSize(samProps) + GetListChunkSize(varProps) + limits.GetChunkSize(false);
    }
    void MakeChunk(uint8_t** pp, CSAQueue* q) override
    {
        if (!*pp)
            *pp = rec::AllocZeroed(STRUCT_SIZE);
        CFIB::MakeChunk(pp, q);
        uint8_t* p = *pp;
        SaveListHead(*q, p, 260, SID_MATRIX, matrices, CMatrix::STRUCT_SIZE);
        SaveListHead(*q, p, 276, SID_SAMPROPS, samProps, CSamProps::STRUCT_SIZE);
        SaveListHead(*q, p, 292, SID_VARPROPS, varProps, CVarProps::STRUCT_SIZE);
        uint8_t* pl = p + 308;
        limits.MakeChunk(&pl, q);
    }
    void UseChunk(const uint8_t* p, CSAQueue* q) override
    {
        CFIB::UseChunk(p, q);
        LoadListHead(*q, p, 260, matrices);
        LoadListHead(*q, p, 276, samProps);
        LoadListHead(*q, p, 292, varProps);
        limits.UseChunk(p + 308, q);
    }
};

/// Saves the document to `path` (a new file renamed into place).
inline void Save(CMatrixDoc& doc, const std::string& path)
{
    doc.SaveToFile(path);
}

/// A new document loaded from `path` with the storage mode for matrices. With MDS_DATAFILE the
/// matrices keep the file open through their shared duplicates.
inline std::unique_ptr<CMatrixDoc> Load(const std::string& path, int32_t nMode)
{
    auto doc = std::make_unique<CMatrixDoc>();
    doc->Initialize();
    CKestStdFile file(path, plat::CFile::modeRead | plat::CFile::shareDenyWrite);
    file.LoadObject(doc.get(), nMode, false);
    file.Close();
    return doc;
}

/// The value kept in cell (c, r, p) by Fill: distinct for every cell.
inline float CellValue(int32_t c, int32_t r, int32_t p)
{
    return float(c) + 1000.0f * float(r) + 1.0e6f * float(p) + 0.25f;
}

/// Fills every cell with CellValue of its 0-based indices.
inline void Fill(CMatrix& m)
{
    for (int32_t p = 0; p < m.GetDepth(); ++p)
        for (int32_t c = 0; c < m.GetWidth(); ++c)
            for (int32_t r = 0; r < m.GetHeight(); ++r)
                m.SetValue(CellValue(c, r, p), c + m.GetStartCol(), r + m.GetStartRow(), p + m.GetStartPln());
}

/// A new initialised matrix with column names "C1".., row names "R1".. and start numbers 1, 1, 0,
/// filled by Fill.
inline std::unique_ptr<CMatrix> MakeFilled(int32_t w, int32_t h, int32_t d, int32_t nSeq, int32_t nStorage,
                                           bool bNames = true)
{
    CNameList cols, rows;
    if (bNames) {
        for (int32_t i = 1; i <= w; ++i)
            cols.push_back(MakeName("C" + std::to_string(i)));
        for (int32_t i = 1; i <= h; ++i)
            rows.push_back(MakeName("R" + std::to_string(i)));
    }
    auto m = std::make_unique<CMatrix>(w, h, d, nSeq, nStorage, std::move(cols), std::move(rows));
    m->Initialize();
    m->SetStartCol(1);
    m->SetStartRow(1);
    m->SetStartPln(0);
    Fill(*m);
    return m;
}

/// The texts of a name list.
inline std::vector<std::string> Names(const CNameList& l)
{
    std::vector<std::string> v;
    for (const auto& p : l)
        v.push_back(p ? p->GetName() : std::string("<null>"));
    return v;
}

/// Number of files in a folder.
inline size_t CountFiles(const std::string& folder)
{
    return plat::ListFolder(folder, "*").size();
}

} // namespace mtest
