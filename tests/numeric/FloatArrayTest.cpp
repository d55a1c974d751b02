/*
 * Checks how CFloatArray manages its storage: owned and borrowed buffers, the transposed view,
 * resizing, copying, and the archive form. Arrays are filled with a known count so that an
 * element's value tells where it lies in the buffer, and the tests then follow buffer pointer,
 * allocated size and flags through each change. Refused calls are watched through ScriptedHooks,
 * which throws by default and lets the call return once continuing is switched on.
 */
#include "numeric/FloatArray.h"

#include "base/Exceptions.h"

#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A stored rows x cols array filled column by column with 1, 2, 3, ...
CFloatArray Counting(int32_t rows, int32_t cols)
{
    CFloatArray a(rows, cols);
    float v = 1.0f;
    // Columns form the outer loop because storage is column by column, so the buffer itself reads
    // 1, 2, 3 and so on.
    for (int32_t c = 0; c < cols; ++c)
        for (int32_t r = 0; r < rows; ++r)
            a.ElementAt(r, c) = v++;
    a.SetValid(true);
    return a;
}

// The tag is searched with its line breaks on both sides, so that a tag ending in 1 is not found
// inside one ending in 12.
bool HasTag(const test::ScriptedHooks& hooks, const std::string& tag)
{
    for (const auto& t : hooks.internalErrors)
        if (t.find("\n" + tag + "\n") != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(FloatArray, BorrowingSizingAndEmpty)
{
    float buf[6] = {1, 2, 3, 4, 5, 6};
    CFloatArray b(buf, 2, 3);
    EXPECT_EQ(b.GetBuffer(), buf);
    EXPECT_FALSE(b.IsOwner());
    // The allocated size counts owned floats, so a borrowed buffer reports 0 although the array
    // has six elements.
    EXPECT_EQ(b.GetArSize(), 0);
    EXPECT_TRUE(b.IsValid());
    EXPECT_FALSE(b.IsTransposed());
    EXPECT_EQ(b.ElementAt(1, 2), 6.0f);

    CFloatArray s(3, 4);
    EXPECT_TRUE(s.IsOwner());
    EXPECT_EQ(s.GetArSize(), 12);
    // A borrowed buffer counts as filled and is valid at once; a new allocation is not valid until
    // SetValid.
    EXPECT_FALSE(s.IsValid());

    CFloatArray z(0, 0); // an allocation even for no elements
    EXPECT_TRUE(z.IsOwner());
    EXPECT_NE(z.GetBuffer(), nullptr);

    CFloatArray e;
    EXPECT_EQ(e.GetBuffer(), nullptr);
    EXPECT_EQ(e.Rows(), 0);
    EXPECT_FALSE(e.IsOwner());
}

TEST(FloatArray, TransposedView)
{
    CFloatArray a = Counting(2, 3);
    a.SetTransposed(true);
    EXPECT_EQ(a.Rows(), 3);
    EXPECT_EQ(a.Cols(), 2);
    // View element (2,1) is stored element (1,2). With two stored rows its offset is 1 + 2*2 = 5,
    // which holds 6.
    EXPECT_EQ(a.Offset(2, 1), 5);
    EXPECT_EQ(a.ElementAt(2, 1), a.GetBuffer()[5]);
    EXPECT_EQ(a.ElementAt(2, 1), 6.0f);
    EXPECT_EQ(a.ElementAt(0, 1), 2.0f);
    // The value expected back is the state being replaced, here true.
    EXPECT_TRUE(a.SetTransposed(false));
    a.Transpose();
    EXPECT_TRUE(a.IsTransposed());
}

TEST(FloatArray, IndexOutsideTheViewIsReportedAndNeverTouchesTheBuffer)
{
    test::ScriptedHooks hooks;
    CFloatArray a = Counting(2, 2);
    EXPECT_THROW(a.ElementAt(2, 0), CInternErrException);
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::ElementAt(), 1"));

    hooks.SetContinueOnInternalError(true);
    hooks.internalErrors.clear();
    // With continuing on, a reference still has to be returned; it refers to an element outside
    // the buffer that holds the missing marker.
    float& x = a.ElementAt(0, -1);
    EXPECT_TRUE(IsMiss(x));
    x = 99.0f; // a scratch element, not the buffer
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::ElementAt(), 2"));
    for (float v : {1.0f, 2.0f, 3.0f, 4.0f})
        EXPECT_NE(std::find(a.GetBuffer(), a.GetBuffer() + 4, v), a.GetBuffer() + 4);
    EXPECT_EQ(a.Offset(5, 5), 0);
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::Offset(), 1"));
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::Offset(), 2"));
}

TEST(FloatArray, SetSizeOnEmptyAndOwningArrays)
{
    CFloatArray e;
    // Sizing an empty array to no elements allocates nothing, unlike the constructor above, but
    // the five columns are remembered.
    e.SetSize(0, 5);
    EXPECT_EQ(e.GetBuffer(), nullptr);
    EXPECT_EQ(e.GetArSize(), 0);
    EXPECT_EQ(e.Rows(), 0);
    EXPECT_EQ(e.Cols(), 5);

    CFloatArray a = Counting(3, 3);
    a.SetTransposed(true);
    const float* old = a.GetBuffer();
    a.SetSize(2, 2);
    EXPECT_EQ(a.GetBuffer(), old); // kept, never shrunk
    EXPECT_EQ(a.GetArSize(), 9);
    EXPECT_FALSE(a.IsValid());
    EXPECT_FALSE(a.IsTransposed());
    // With two rows the element has offset 1 + 1*2 = 3, the fourth float of the old contents.
    EXPECT_EQ(a.ElementAt(1, 1), 4.0f); // old floats seen with the new dimensions
    // Sixteen floats do not fit in nine, so this time a new buffer is allocated.
    a.SetSize(4, 4);
    EXPECT_EQ(a.GetArSize(), 16);
    EXPECT_TRUE(a.IsOwner());
}

TEST(FloatArray, SetSizeOnBorrowingArray)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    // The vector is larger than the 4x3 handed over below, so even a 4x5 request would fit in
    // memory. It must be refused because of the 12 elements declared, not the real size.
    std::vector<float> buf(20, 0.0f);
    CFloatArray b(buf.data(), 4, 3);
    b.SetSize(4, 2); // rows unchanged, within the buffer: accepted, buffer untouched
    EXPECT_EQ(b.Rows(), 4);
    EXPECT_EQ(b.Cols(), 2);
    b.SetSize(4, 3); // back to what it was given with
    EXPECT_EQ(b.Cols(), 3);
    EXPECT_EQ(b.GetBuffer(), buf.data());
    EXPECT_TRUE(hooks.internalErrors.empty());

    // Never more elements than the buffer was given with, one dimension kept or not.
    for (auto [rows, cols] : {std::pair{4, 5}, std::pair{5, 3}}) {
        // A fresh array per turn, so each request is measured against the full 4x3.
        CFloatArray g(buf.data(), 4, 3);
        hooks.internalErrors.clear();
        g.SetSize(rows, cols);
        EXPECT_TRUE(HasTag(hooks, "CFloatArray::SetSize(), 3")) << rows << "x" << cols;
        EXPECT_EQ(g.Rows(), 4);
        EXPECT_EQ(g.Cols(), 3);
    }
    // A view shared from a borrowing array holds no more than the original either.
    CFloatArray shared;
    shared.Share(b);
    hooks.internalErrors.clear();
    shared.SetSize(4, 5);
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::SetSize(), 3"));
    EXPECT_EQ(shared.Cols(), 3);
    // One shared from an owning array may use the owner's whole allocation.
    CFloatArray owner(4, 5);
    owner.SetSize(4, 3);
    CFloatArray view;
    view.Share(owner);
    hooks.internalErrors.clear();
    // The owner shows 4x3 but still has its 20 floats, which are exactly the 4x5 asked for.
    view.SetSize(4, 5);
    EXPECT_TRUE(hooks.internalErrors.empty());
    EXPECT_EQ(view.Cols(), 5);

    CFloatArray c(buf.data(), 4, 3);
    c.SetSize(5, 6);
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::SetSize(), 3"));
    EXPECT_EQ(c.Rows(), 4);
    EXPECT_EQ(c.Cols(), 3);
    EXPECT_TRUE(c.IsValid());

    hooks.internalErrors.clear();
    c.FreeArray(); // counts zeroed, pointer kept: still borrowing
    EXPECT_EQ(c.GetBuffer(), buf.data());
    EXPECT_EQ(c.Rows(), 0);
    // Twelve elements would have fitted before FreeArray. With the counts at zero the array no
    // longer has room for them, and the request is refused.
    c.SetSize(3, 4);
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::SetSize(), 3"));
    EXPECT_EQ(c.Rows(), 0);
}

TEST(FloatArray, NegativeSizesAreRefused)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    CFloatArray a = Counting(2, 2);
    a.SetSize(-1, 2);
    a.SetSize(2, -3);
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::SetSize(), 1"));
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::SetSize(), 2"));
    EXPECT_EQ(a.Rows(), 2);
    EXPECT_EQ(a.Cols(), 2);
}

TEST(FloatArray, EnsureSizeKeepsFlagsWhenDimensionsMatch)
{
    CFloatArray a = Counting(2, 3);
    a.SetTransposed(true);
    // The comparison uses the dimensions of the view, 3x2 here, so nothing changes. The next call
    // names the stored shape 2x3, which differs from the view, and so it resizes and clears both
    // flags.
    a.EnsureSize(3, 2);
    EXPECT_TRUE(a.IsValid());
    EXPECT_TRUE(a.IsTransposed());
    a.EnsureSize(2, 3);
    EXPECT_FALSE(a.IsValid());
    EXPECT_FALSE(a.IsTransposed());
}

TEST(FloatArray, CopiesSeeTheView)
{
    CFloatArray a = Counting(2, 3);
    a.SetTransposed(true);
    CFloatArray c(a);
    EXPECT_EQ(c.Rows(), 3);
    EXPECT_EQ(c.Cols(), 2);
    EXPECT_FALSE(c.IsTransposed());
    EXPECT_TRUE(c.IsValid());
    EXPECT_EQ(c.GetArSize(), 6);
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t col = 0; col < 2; ++col)
            EXPECT_EQ(c.ElementAt(r, col), a.ElementAt(r, col));

    CFloatArray d(5, 5);
    d = a;
    EXPECT_EQ(d.Rows(), 3);
    EXPECT_EQ(d.Cols(), 2);
    // Six elements fit in the 25 already allocated, so assignment changes the dimensions and keeps
    // the buffer.
    EXPECT_EQ(d.GetArSize(), 25); // the allocation stays
    EXPECT_TRUE(d.IsValid());
    EXPECT_EQ(d.ElementAt(2, 1), 6.0f);
    // Assigning an array to itself must not lose its elements.
    d = d;
    EXPECT_EQ(d.ElementAt(2, 1), 6.0f);
}

TEST(FloatArray, AssignmentFromAViewOfItsOwnBuffer)
{
    CFloatArray a = Counting(2, 3);
    CFloatArray view;
    view.Share(a);
    view.SetTransposed(true);
    a = view; // a is resized while the view still reads it: copied first
    EXPECT_EQ(a.Rows(), 3);
    EXPECT_EQ(a.Cols(), 2);
    EXPECT_EQ(a.ElementAt(0, 1), 2.0f);
    EXPECT_EQ(a.ElementAt(2, 0), 5.0f);
}

TEST(FloatArray, TakeOverShareAndSetArray)
{
    CFloatArray a = Counting(2, 2);
    float* buf = a.GetBuffer();
    CFloatArray t;
    // Buffer, ownership and flags move to t and leave a empty, so there is one owner at a time.
    t.TakeOver(a);
    EXPECT_EQ(t.GetBuffer(), buf);
    EXPECT_TRUE(t.IsOwner());
    EXPECT_TRUE(t.IsValid());
    EXPECT_EQ(a.GetBuffer(), nullptr);
    EXPECT_EQ(a.Rows(), 0);
    EXPECT_FALSE(a.IsOwner());

    CFloatArray s;
    s.Share(t);
    EXPECT_EQ(s.GetBuffer(), buf);
    EXPECT_FALSE(s.IsOwner());
    EXPECT_EQ(s.GetArSize(), 0);
    EXPECT_TRUE(s.IsValid());
    // A shared array is a second view of the same floats: a write through it appears in the owner.
    s.ElementAt(0, 0) = 42.0f;
    EXPECT_EQ(t.ElementAt(0, 0), 42.0f);

    float other[2] = {7, 8};
    t.SetArray(other, 1, 2); // the owned buffer is freed
    EXPECT_EQ(t.GetBuffer(), other);
    EXPECT_FALSE(t.IsOwner());
    EXPECT_TRUE(t.IsValid());

    CFloatArray m(std::move(s));
    EXPECT_EQ(s.GetBuffer(), nullptr);
}

TEST(FloatArray, ArchiveFormOfA2x2Array)
{
    CFloatArray a = Counting(2, 2);
    plat::CMemFile file;
    {
        plat::CArchive ar(&file, plat::CArchive::store);
        a.Serialize(ar);
        ar.Close();
    }
    std::string bytes = file.Bytes();
    // Six 4-byte integers and four 4-byte floats: 24 + 16 = 40.
    ASSERT_EQ(bytes.size(), 40u);
    // In order: element count, owner flag, the two dimensions, transposed flag and valid flag.
    const int32_t head[6] = {4, 1, 2, 2, 0, 1};
    EXPECT_EQ(std::memcmp(bytes.data(), head, sizeof head), 0); // little-endian host
    const float data[4] = {1, 2, 3, 4};
    EXPECT_EQ(std::memcmp(bytes.data() + 24, data, sizeof data), 0);

    // The stored flags come back; the loaded array owns its buffer.
    std::string flipped = bytes;
    // On a little-endian host the low byte comes first, so changing the byte at the start of a
    // field sets its small value.
    flipped[4] = 0;  // owner flag FALSE
    flipped[16] = 1; // transposed
    flipped[20] = 0; // not valid
    plat::CMemFile in(flipped);
    plat::CArchive ar(&in, plat::CArchive::load);
    CFloatArray b;
    b.Serialize(ar);
    // The stored owner flag is ignored, since loading allocates a buffer that must be freed by
    // this array.
    EXPECT_TRUE(b.IsOwner());
    EXPECT_EQ(b.GetArSize(), 4);
    EXPECT_TRUE(b.IsTransposed());
    EXPECT_FALSE(b.IsValid());
    EXPECT_EQ(b.ElementAt(0, 1), 2.0f);
}

TEST(FloatArray, ArchiveOfABorrowedArrayKeepsItsElements)
{
    float buf[3] = {5, 6, 7};
    CFloatArray a(buf, 3, 1);
    plat::CMemFile file;
    {
        plat::CArchive ar(&file, plat::CArchive::store);
        // Writing through the base pointer stores the class along with the data, which lets the
        // load below create the right object by itself.
        ar << static_cast<const plat::CObject*>(&a);
        ar.Close();
    }
    file.SeekToBegin();
    plat::CArchive ar(&file, plat::CArchive::load);
    CFloatArray* p = nullptr;
    ar >> p;
    ASSERT_NE(p, nullptr);
    // The object created by loading belongs to the caller, so it is handed to a smart pointer
    // before further checks.
    std::unique_ptr<CFloatArray> owned(p);
    EXPECT_EQ(p->GetRuntimeClass(), RUNTIME_CLASS(CFloatArray));
    EXPECT_EQ(p->Rows(), 3);
    // The array reported an allocated size of 0 while borrowing, so the stored count must come
    // from its dimensions, 3 x 1.
    EXPECT_EQ(p->GetArSize(), 3);
    EXPECT_EQ(p->ElementAt(2, 0), 7.0f);
}

TEST(FloatArray, DamagedArchiveIsRefused)
{
    // Each head breaks one rule: 3x2 needs six elements where four are counted; -2 times -2 gives
    // the right 4, so signs need their own test; 1000 floats are announced and four follow.
    struct Case {
        const char* name;
        int32_t head[6];
        size_t floats;
    } cases[] = {
        {"more elements than stored", {4, 1, 3, 2, 0, 1}, 4},
        {"negative size", {-1, 1, 0, 0, 0, 1}, 0},
        {"negative rows", {4, 1, -2, -2, 0, 1}, 4},
        {"elements cut off", {1000, 1, 10, 10, 0, 1}, 4},
    };
    for (const auto& c : cases) {
        std::string bytes(reinterpret_cast<const char*>(c.head), sizeof c.head);
        bytes.append(c.floats * 4, '\0');
        plat::CMemFile in(bytes);
        plat::CArchive ar(&in, plat::CArchive::load);
        // A filled array is the target, so that a load that changes dimensions or elements before
        // refusing would be noticed.
        CFloatArray a = Counting(1, 1);
        EXPECT_THROW(a.Serialize(ar), CArchiveException) << c.name;
        EXPECT_EQ(a.Rows(), 1) << c.name; // unchanged
        EXPECT_EQ(a.ElementAt(0, 0), 1.0f) << c.name;
    }
}
