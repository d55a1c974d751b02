/*
 * Checks an integer array that keeps its allocated length apart from its size. The tests follow
 * both through copying, assignment, growth, shrinking, insertion and a round trip through an
 * archive. They fix the exact allocation as well as the contents, so a change to the growth rule
 * shows up here.
 */
#include "numeric/IntArray.h"

#include <gtest/gtest.h>

TEST(IntArray, CopyAndAssignment)
{
    CIntArray empty;
    CIntArray c(empty);
    EXPECT_EQ(c.GetSize(), 0);
    EXPECT_EQ(c.GetData(), nullptr);

    CIntArray ten;
    ten.SetSize(10);
    CIntArray three;
    for (int32_t v : {4, 5, 6})
        three.Add(v);
    EXPECT_EQ(three.GetAllocSize(), 5); // 1 exactly, then 1 + 4

    // A copy allocates just the 3 elements in use, not the 5 allocated in the source.
    CIntArray copy(three);
    EXPECT_EQ(copy.GetSize(), 3);
    EXPECT_EQ(copy.GetAllocSize(), 3);
    EXPECT_EQ(copy[2], 6);

    // Assignment reuses a buffer that is large enough, so the allocation stays at 10 while the
    // size drops to 3.
    ten = three;
    EXPECT_EQ(ten.GetSize(), 3);
    EXPECT_EQ(ten.GetAllocSize(), 10);
    EXPECT_EQ(ten[0], 4);

    // Self-assignment must not release or clear the data it is about to read.
    ten = ten;
    EXPECT_EQ(ten.GetSize(), 3);
    EXPECT_EQ(ten[1], 5);
}

TEST(IntArray, ConversionToAndFromDWordArrays)
{
    CDWordArray five;
    five.SetSize(5);
    CIntArray two;
    two.Add(-1);
    two.Add(7);
    // The target takes on the source's size, shrinking from 5 to 2. Negative values keep their bit
    // pattern, so -1 becomes 0xFFFFFFFF and turns back into -1 below.
    two.CopyTo(five);
    EXPECT_EQ(five.GetSize(), 2);
    EXPECT_EQ(five[0], 0xFFFFFFFFu);
    EXPECT_EQ(five[1], 7u);

    CIntArray back;
    back = five;
    EXPECT_EQ(back.GetSize(), 2);
    EXPECT_EQ(back[0], -1);

    back.SetAll(9);
    EXPECT_EQ(back[0], 9);
    EXPECT_EQ(back[1], 9);
    EXPECT_EQ(back.GetSize(), 2);
}

TEST(IntArray, SizingRules)
{
    CIntArray a;
    a.SetSize(3);
    EXPECT_EQ(a.GetAllocSize(), 3); // no data: exactly the size
    a[2] = 5;
    a.SetSize(4); // grow past the allocation: max(4, 3 + 4)
    EXPECT_EQ(a.GetAllocSize(), 7);
    EXPECT_EQ(a[2], 5);
    EXPECT_EQ(a[3], 0);
    a.SetSize(1);
    EXPECT_EQ(a.GetAllocSize(), 7);
    // The buffer still has room for 3, and the 5 stored there earlier must not reappear.
    a.SetSize(3);
    EXPECT_EQ(a[2], 0); // new elements are zero
    a.SetSize(0);
    EXPECT_EQ(a.GetData(), nullptr);

    CIntArray g;
    // The grow-by of 100 does not affect the first allocation, which is exactly 1. The second Add
    // then gives 1 + 100 = 101.
    g.SetSize(0, 100);
    g.Add(1);
    EXPECT_EQ(g.GetAllocSize(), 1);
    g.Add(2); // grows by the grow-by
    EXPECT_EQ(g.GetAllocSize(), 101);
    EXPECT_EQ(g.GetSize(), 2);

    CIntArray big;
    big.SetSize(16000);
    // 16000 / 8 = 2000 is cut to 1024, whereas the step from 3 above was raised to 4.
    big.SetSize(16001); // grow by size / 8 limited to 1024
    EXPECT_EQ(big.GetAllocSize(), 16000 + 1024);
}

TEST(IntArray, InsertRemoveAndArchive)
{
    CIntArray a;
    for (int32_t v : {1, 2, 3})
        a.Add(v);
    // Inserts two nines at index 1, giving 1, 9, 9, 2, 3; removing the first leaves 9, 9, 2, 3.
    a.InsertAt(1, 9, 2);
    a.RemoveAt(0);
    ASSERT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a[0], 9);
    EXPECT_EQ(a[3], 3);

    plat::CMemFile file;
    {
        plat::CArchive ar(&file, plat::CArchive::store);
        a.Serialize(ar);
        ar.Close();
    }
    // A two-byte count comes before four elements of four bytes, 18 bytes together.
    EXPECT_EQ(file.Bytes().size(), 2u + 4 * 4);
    file.SeekToBegin();
    plat::CArchive ar(&file, plat::CArchive::load);
    CIntArray b;
    b.Serialize(ar);
    ASSERT_EQ(b.GetSize(), 4);
    EXPECT_EQ(b[1], 9);
    EXPECT_EQ(b[2], 2);
}
