// The MAT-file export library: what it writes (read back with matio) and its result codes.

#include "plugins/matexp/MatExpInterface.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <matio.h>

#include <cstring>
#include <string>
#include <vector>

using namespace VeltMatlabExpNs;

namespace {

/// Creates the object and destroys it at the end of the test.
struct Obj {
    // The factory keeps a single object, so two of these alive at once would share it and the
    // first to go would destroy it for both.
    IVeltMatExp* p = VeltMatExpFactory::create();
    ~Obj() { VeltMatExpFactory::destroy(); }
};

// Stays at its defaults, with empty lists and class 0, when the file does not open or the variable
// is not in it.
struct Read {
    std::vector<size_t> dims;
    std::vector<double> values;
    std::vector<std::u16string> rows;
    int cls = 0;
};

Read ReadVar(const std::string& file, const char* name)
{
    Read r;
    mat_t* m = Mat_Open(file.c_str(), MAT_ACC_RDONLY);
    if (!m)
        return r;
    matvar_t* v = Mat_VarRead(m, name);
    if (v) {
        r.cls = v->class_type;
        r.dims.assign(v->dims, v->dims + v->rank);
        // Only a two-dimensional variable gets an element count; for another rank the count is 0
        // and no values are copied.
        size_t n = v->rank == 2 ? v->dims[0] * v->dims[1] : 0;
        if (v->class_type == MAT_C_DOUBLE)
            r.values.assign(static_cast<double*>(v->data), static_cast<double*>(v->data) + n);
        if (v->class_type == MAT_C_CHAR && v->data_type == MAT_T_UINT16) {
            const auto* u = static_cast<const char16_t*>(v->data);
            for (size_t i = 0; i < v->dims[0]; ++i) {
                std::u16string row;
                // The characters are stored column by column, so a row is gathered with a stride
                // of dims[0]: in a 3 x 3 table the row at i = 2 takes the units 2, 5 and 8.
                for (size_t c = 0; c < v->dims[1]; ++c)
                    row.push_back(u[c * v->dims[0] + i]);
                r.rows.push_back(row);
            }
        }
        Mat_VarFree(v);
    }
    Mat_Close(m);
    return r;
}

TEST(MatExpLibrary, WritesTheMatrixAndTheNames)
{
    test::TempDir dir;
    const std::string file = dir.File("x.mat");
    {
        // The inner scope destroys the object before the file is read back.
        Obj o;
        ASSERT_NE(o.p, nullptr);
        EXPECT_EQ(VeltMatExpFactory::create(), o.p); // one object until destroy
        ASSERT_EQ(o.p->Open(file.c_str()), kMatExpOk);
        // Values are given column by column: 1, 2, 3 fill the first column of the 3 x 2 matrix and
        // 4, 5, 6 the second.
        const double v[6] = {1, 2, 3, 4, 5, 6};
        MatExpMatrix m;
        m.nCols = 2;
        m.nRows = 3;
        m.pValues = v;
        EXPECT_EQ(o.p->PutMatrix("Matrix", &m), kMatExpOk);
        const char* names[3] = {"A", "", "CCC"};
        EXPECT_EQ(o.p->PutStrings("ObjLabels", names, 3), kMatExpOk);
        // Widths count UTF-16 units, not bytes or characters: both names take two units, so
        // neither is padded.
        const char* vars[2] = {"x\xC3\xA9", "\xF0\x9F\x98\x80"}; // é and an emoji (a UTF-16 pair)
        EXPECT_EQ(o.p->PutStrings("VarLabels", vars, 2), kMatExpOk);
        EXPECT_EQ(o.p->Close(), kMatExpOk);
    }
    Read m = ReadVar(file, "Matrix");
    EXPECT_EQ(m.dims, (std::vector<size_t>{3, 2}));
    EXPECT_EQ(m.values, (std::vector<double>{1, 2, 3, 4, 5, 6}));
    Read l = ReadVar(file, "ObjLabels");
    EXPECT_EQ(l.cls, MAT_C_CHAR);
    // Rows of a character matrix share one width, so shorter names are filled with spaces up to
    // the longest, here 3. The empty name comes back as an asterisk.
    EXPECT_EQ(l.rows, (std::vector<std::u16string>{u"A  ", u"*  ", u"CCC"}));
    Read w = ReadVar(file, "VarLabels");
    EXPECT_EQ(w.rows, (std::vector<std::u16string>{u"x\u00e9", u"\U0001F600"}));
}

TEST(MatExpLibrary, ResultCodes)
{
    test::TempDir dir;
    Obj o;
    const double v[1] = {1};
    MatExpMatrix one;
    one.nCols = one.nRows = 1;
    one.pValues = v;
    EXPECT_EQ(o.p->PutMatrix("Matrix", &one), kMatExpWriteFailed); // no file
    EXPECT_EQ(o.p->Close(), kMatExpCloseFailed);
    EXPECT_EQ(o.p->Open(dir.File("no/such/folder/x.mat").c_str()), kMatExpWriteFailed);
    ASSERT_EQ(o.p->Open(dir.File("a.mat").c_str()), kMatExpOk);
    // The refused second Open must leave the first file in place: the matrix put below is read
    // back from a.mat.
    EXPECT_EQ(o.p->Open(dir.File("b.mat").c_str()), kMatExpAlreadyOpen);
    MatExpMatrix huge;
    // About 4.6e18 values of 8 bytes each need more than a 64-bit size can hold. Only one double
    // stands behind pValues, so the refusal has to come before the values are read.
    huge.nCols = huge.nRows = 0x7FFFFFFF;
    huge.pValues = v;
    EXPECT_EQ(o.p->PutMatrix("Matrix", &huge), kMatExpNoMemory);
    // A refused matrix does not spoil the open file; the same variable can still be written.
    EXPECT_EQ(o.p->PutMatrix("Matrix", &one), kMatExpOk);
    EXPECT_EQ(o.p->Close(), kMatExpOk);
    EXPECT_EQ(ReadVar(dir.File("a.mat"), "Matrix").values, std::vector<double>{1});
    // Writes that the device refuses are found when the file is closed.
    ASSERT_EQ(o.p->Open("/dev/full"), kMatExpOk);
    // /dev/full is a Linux device that opens normally but fails writes as if the disk were full,
    // so success here does not yet mean that the data is stored.
    EXPECT_EQ(o.p->PutMatrix("Matrix", &one), kMatExpOk);
    EXPECT_EQ(o.p->Close(), kMatExpCloseFailed);
}

TEST(MatExpLibrary, DestroyClosesAnOpenFile)
{
    test::TempDir dir;
    const std::string file = dir.File("d.mat");
    {
        Obj o;
        ASSERT_EQ(o.p->Open(file.c_str()), kMatExpOk);
        const double v[2] = {7, 8};
        MatExpMatrix m;
        m.nCols = 1;
        m.nRows = 2;
        m.pValues = v;
        EXPECT_EQ(o.p->PutMatrix("Matrix", &m), kMatExpOk);
    } // destroyed without Close
    // The values can be read only if destroying the object finished the file as Close would.
    EXPECT_EQ(ReadVar(file, "Matrix").values, (std::vector<double>{7, 8}));
    Obj again;
    EXPECT_EQ(again.p->Open(dir.File("e.mat").c_str()), kMatExpOk); // a new object holds no file
    EXPECT_EQ(again.p->Close(), kMatExpOk);
}

} // namespace
