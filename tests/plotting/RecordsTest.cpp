// Vector selection records, plot vectors and document data: their archive forms (round trips and
// damaged streams), the selection parsing and the blanking of calibration or validation samples.

#include "base/MissingValue.h"
#include "platform/Archive.h"
#include "plotting/DocData.h"
#include "plotting/PlotVector.h"
#include "plotting/VectorSpec.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

/// The bytes an object's Serialize writes.
std::vector<uint8_t> Store(const std::function<void(plat::CArchive&)>& fn)
{
    plat::CMemFile f;
    plat::CArchive ar(&f, plat::CArchive::store);
    fn(ar);
    // Closing comes before the bytes are fetched, so that the copy holds all that fn wrote.
    ar.Close();
    return f.Data();
}

/// Reads the bytes back through `fn`.
void Load(const std::vector<uint8_t>& bytes, const std::function<void(plat::CArchive&)>& fn)
{
    plat::CMemFile f(bytes);
    plat::CArchive ar(&f, plat::CArchive::load);
    fn(ar);
}

// A filled selection: row 2, columns 1 to 16 of plane 1 in a result matrix. The negative matrix
// code and the auxiliary text matter most, as the tests check that the first survives the archive
// and the second stays out of it.
CVectorSpec SampleSpec()
{
    CVectorSpec s;
    s.FileName = "/data/oil.11D";
    s.nFileType = FT_RESULT;
    s.MatrixName = "ExpXValVar";
    s.MatrixCode = -16;
    s.sAuxText1 = "aux";
    s.Set1 = "1-4";
    s.SetName1 = "All Samples";
    s.nSamSet = 2;
    s.nVarSet = 3;
    s.matSelType = MST_VECTOR;
    s.nFixedDim = M_PLN;
    s.nFixedIndex = 1;
    s.nDim1 = M_ROW;
    s.nIndex1 = 2;
    s.sIndexRange1 = "2";
    s.nLength1 = 1;
    s.nElementType1 = VEC_PCS;
    s.nDim2 = M_COL;
    s.nIndex2 = 1;
    s.sIndexRange2 = "1-16";
    s.nLength2 = 16;
    s.nElementType2 = VEC_SAMPLES;
    return s;
}

// The auxiliary texts are left out on purpose: they are not archived, so they may differ after a
// round trip.
void ExpectSameSpec(const CVectorSpec& a, const CVectorSpec& b)
{
    EXPECT_EQ(a.FileName, b.FileName);
    EXPECT_EQ(a.nFileType, b.nFileType);
    EXPECT_EQ(a.MatrixName, b.MatrixName);
    EXPECT_EQ(a.MatrixCode, b.MatrixCode);
    EXPECT_EQ(a.Set1, b.Set1);
    EXPECT_EQ(a.SetName1, b.SetName1);
    EXPECT_EQ(a.nSamSet, b.nSamSet);
    EXPECT_EQ(a.nVarSet, b.nVarSet);
    EXPECT_EQ(a.matSelType, b.matSelType);
    EXPECT_EQ(a.nFixedDim, b.nFixedDim);
    EXPECT_EQ(a.nFixedIndex, b.nFixedIndex);
    EXPECT_EQ(a.sIndexRange1, b.sIndexRange1);
    EXPECT_EQ(a.nElementType1, b.nElementType1);
    EXPECT_EQ(a.sIndexRange2, b.sIndexRange2);
    EXPECT_EQ(a.nLength2, b.nLength2);
    EXPECT_EQ(a.nElementType3, b.nElementType3);
}

TEST(VectorSpec, FromSelectionRangeText)
{
    // The length counts the listed elements and not the span: "3,7-9" names 3, 7, 8 and 9, so it
    // starts at 3 with length 4. An empty range gives 0 for both.
    const struct {
        const char* range;
        int32_t first, length;
    } cases[] = {{"3,7-9", 3, 4}, {"", 0, 0}, {"5", 5, 1}, {"2-4,10", 2, 4}};
    for (const auto& c : cases) {
        CVectorSel sel;
        sel.MatrixCode = 30;
        // The dimensions of the selection count from 0, so dim[1] ends up in the fields with the
        // suffix 2.
        sel.dim[1].sIndexRange = c.range;
        CVectorSpec s;
        // Set beforehand to show that SetFromSel leaves this text alone while it replaces the
        // range fields.
        s.sAuxText2 = "kept";
        s.SetFromSel(sel);
        EXPECT_EQ(s.nIndex2, c.first) << c.range;
        EXPECT_EQ(s.nLength2, c.length) << c.range;
        EXPECT_EQ(s.nSamSet, 0);
        EXPECT_EQ(s.sAuxText2, "kept");
    }
}

TEST(VectorSpec, SelVectorRoundTripKeepsNegativeCodes)
{
    test::ScriptedHooks hooks;
    CSelVector v;
    v.m_Spec = SampleSpec();
    v.m_Types.SetValue(VEC_SAMPLES, "1-16");
    v.m_Types.SetValue(1000, "models");
    v.m_sSamples = "1-16";
    v.m_sMatrix = "ExpXValVar";
    v.m_bComplete = true;
    const auto bytes = Store([&](plat::CArchive& ar) { v.Serialize(ar); });
    CSelVector w;
    // Given a text of its own before loading, so that it shows whether the archive overwrites it.
    w.m_Spec.sAuxText1 = "mine";
    Load(bytes, [&](plat::CArchive& ar) { w.Serialize(ar); });
    ExpectSameSpec(w.m_Spec, v.m_Spec);
    EXPECT_EQ(w.m_Spec.MatrixCode, -16);
    EXPECT_EQ(w.m_Spec.sAuxText1, "mine"); // the in-memory texts are not in the archive
    EXPECT_EQ(w.m_Types.GetValue(VEC_SAMPLES), "1-16");
    EXPECT_EQ(w.m_Types.GetValue(1000), "models");
    EXPECT_TRUE(w.m_bComplete);
    EXPECT_FALSE(w.m_bLinked);

    // A stream cut short is an archive error and leaves the vector as it was.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
    // The target starts with a recognisable text. It can survive the failure only if the members
    // are left untouched until the whole record has been read, or are put back afterwards.
    CSelVector x;
    x.m_sSamples = "before";
    EXPECT_THROW(Load(cut, [&](plat::CArchive& ar) { x.Serialize(ar); }), plat::CArchiveException);
    EXPECT_EQ(x.m_sSamples, "before");
}

TEST(VectorSpec, VecTypesAndReset)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    CVecTypes t;
    // Type 0 is a valid question with an empty answer, whereas a type without an entry, such as 7,
    // is reported as an internal error and also gives an empty text.
    EXPECT_EQ(t.GetValue(0), "");
    EXPECT_TRUE(hooks.internalErrors.empty());
    EXPECT_EQ(t.GetValue(7), "");
    EXPECT_NE(hooks.LastInternalError().find("CVecTypes::GetValue"), std::string::npos);
    CSelVector v;
    v.m_Spec = SampleSpec();
    v.m_bComplete = true;
    // Resetting brings the matrix code back to -1 and empties the file name, but keeps the
    // auxiliary text. The vector comes out linked and no longer complete.
    v.Reset(true);
    EXPECT_EQ(v.m_Spec.MatrixCode, -1);
    EXPECT_EQ(v.m_Spec.matSelType, 0);
    EXPECT_EQ(v.m_Spec.FileName, "");
    EXPECT_EQ(v.m_Spec.sAuxText1, "aux");
    EXPECT_TRUE(v.m_bLinked);
    EXPECT_FALSE(v.m_bComplete);
    CSelVector w;
    // Assignment does copy the auxiliary text, unlike the archive.
    w = v;
    EXPECT_EQ(w.m_Spec.sAuxText1, "aux");
}

// Four elements, the second of them missing, so length, missing count and value count all differ:
// 4, 1 and 3.
CPlotVector MakeVector()
{
    CFloatArray a(4, 1);
    a(0, 0) = 1.5f;
    a(1, 0) = fMissing;
    a(2, 0) = -2.0f;
    a(3, 0) = 4.0f;
    CPlotVector v;
    v = a;
    return v;
}

TEST(PlotVector, FromArrayAndRoundTrip)
{
    test::ScriptedHooks hooks;
    CPlotVector v = MakeVector();
    EXPECT_EQ(v.GetNoOfMissing(), 1);
    EXPECT_EQ(v.GetNoOfValues(), 3);
    EXPECT_FALSE(v.IsMatrix());
    // GetValue counts from 1, so element 3 is the one put in row 2 of the array.
    EXPECT_FLOAT_EQ(v.GetValue(3), -2.0f);
    const auto bytes = Store([&](plat::CArchive& ar) { v.Serialize(ar); });
    CPlotVector w;
    Load(bytes, [&](plat::CArchive& ar) { w.Serialize(ar); });
    EXPECT_EQ(w.GetLength(D_ROW), 4);
    EXPECT_EQ(w.GetNoOfMissing(), 1);
    EXPECT_FLOAT_EQ(w.GetValue(1), 1.5f);
    EXPECT_TRUE(IsMiss(w.GetValue(2)));
    // The vector came from a bare array and not from a matrix, so it has the code -1, the same as
    // a reset selection.
    EXPECT_EQ(w.GetMatrixCode(), -1);

    // A record count far above the bytes left is refused before anything is allocated, and so is
    // a length that does not agree with the values.
    std::vector<uint8_t> big = bytes;
    // As a count of 4-byte floats this would ask for about 4 GiB, so it must be checked against
    // the bytes that are left before memory is reserved.
    const int32_t huge = 0x3FFFFFFF;
    std::memcpy(big.data() + 20, &huge, 4); // m_Length of D_ROW
    // This vector takes both damaged streams in turn and must still hold its own length and values
    // after each.
    CPlotVector x = MakeVector();
    EXPECT_THROW(Load(big, [&](plat::CArchive& ar) { x.Serialize(ar); }), plat::CArchiveException);
    EXPECT_EQ(x.GetLength(D_ROW), 4);
    std::vector<uint8_t> odd = bytes;
    const int32_t three = 3;
    // The stream still holds four values, so a length of 3 is plausible by itself and is refused
    // only because the two disagree.
    std::memcpy(odd.data() + 20, &three, 4);
    EXPECT_THROW(Load(odd, [&](plat::CArchive& ar) { x.Serialize(ar); }), plat::CArchiveException);
    EXPECT_FLOAT_EQ(x.GetValue(4), 4.0f);
}

TEST(PlotVector, ParsesBlocksAndCorrectsXKinds)
{
    test::ScriptedHooks hooks;
    CVectorSpec s;
    s.nFileType = FT_RESULT;
    s.MatrixCode = 27; // Pax: X variables with terms
    s.matSelType = MST_SUB_MATRIX;
    s.nFixedDim = M_PLN;
    s.nFixedIndex = 1;
    s.nDim1 = M_ROW;
    s.nElementType1 = VEC_PCS;
    s.sIndexRange1 = "1-2";
    s.nLength1 = 2;
    s.nDim2 = M_COL;
    s.nElementType2 = VEC_XVARS;
    s.sIndexRange2 = "1-5";
    s.nLength2 = 5;
    CPlotVector v(s);
    EXPECT_TRUE(v.IsMatrix());
    // The selection asked for VEC_XVARS, but for this matrix the constructor replaces the kind
    // with VEC_XVARS2, so the corrected kind has to be read from the vector's own copy.
    EXPECT_EQ(v.GetVectorSpec().nElementType2, VEC_XVARS2);
    // A result's fixed plane keeps the matrix's rows along D_ROW and its columns along D_COL,
    // stored swapped.
    EXPECT_EQ(v.GetVecType(D_ROW), VEC_PCS);
    EXPECT_EQ(v.GetLength(D_ROW), 2);
    EXPECT_EQ(v.GetVecType(D_COL), VEC_XVARS2);
    EXPECT_EQ(v.GetLength(D_COL), 5);
    EXPECT_EQ(v.RowOrCol(D_ROW), 1);
    // A data table's plane runs D_ROW along its columns, D_COL along its rows.
    s.nFileType = FT_DATASET;
    // The selection is unchanged apart from the file type, yet the lengths 2 and 5 trade places.
    // Code that reads them has to allow for the kind of file.
    CPlotVector d(s);
    EXPECT_EQ(d.GetLength(D_ROW), 5);
    EXPECT_EQ(d.GetLength(D_COL), 2);
    EXPECT_EQ(d.RowOrCol(D_ROW), 1);
    // The correction also works the other way and is made in place through the pointer: this
    // matrix turns VEC_XVARS2 back into VEC_XVARS.
    int32_t k = VEC_XVARS2;
    CPlotVector::CheckXVarType(59, &k); // StatMean: main X variables
    EXPECT_EQ(k, VEC_XVARS);
}

TEST(DocData, RoundTripAndDamagedStream)
{
    test::ScriptedHooks hooks;
    CDocData d;
    d.m_nDocumentType = PM_PREDEFINED;
    d.m_bIsDesign = true;
    d.m_anPlotParam = {1, 2, 3, 4};
    d.m_sPlotParam = "refs";
    d.m_nNumMainXVar = 5;
    d.m_nNumXVar = 7;
    d.m_nNumPriXVar = 9;
    d.m_nNumSam = 16;
    d.m_nValidation = 3;
    d.m_nSignificanceLevel = 4;
    d.m_fMax2RS = 0.75f;
    d.m_sAxis3NameRS = "Z";
    d.m_nPCRS = 2;
    d.m_afTotExpVarX = CFloatArray(3, 1);
    // The third row is read back below as GetTotExpVar(2, f), so that index counts from 0. The
    // flag on the next line marks the array as present.
    d.m_afTotExpVarX(2, 0) = 88.5f;
    d.m_bTotExpVarX = true;
    d.m_asVarNamesRS = {"A", "B"};
    d.m_aSelVector[0].m_Spec = SampleSpec();
    d.m_nBiPlotState = 2;
    const auto bytes = Store([&](plat::CArchive& ar) { d.Serialize(ar); });
    CDocData e;
    // The stored document has state 2 and the target state 1, yet 0 is expected after loading: the
    // state belongs to the session and is reset, neither read from the stream nor kept.
    e.m_nBiPlotState = 1;
    Load(bytes, [&](plat::CArchive& ar) { e.Serialize(ar); });
    EXPECT_TRUE(e.m_bIsDesign);
    EXPECT_EQ(e.m_anPlotParam[3], 4);
    EXPECT_EQ(e.m_sPlotParam, "refs");
    EXPECT_EQ(e.m_nNumXVar, 7);
    EXPECT_EQ(e.m_nNumPriXVar, 9);
    EXPECT_EQ(e.m_nNumSam, 16);
    EXPECT_FLOAT_EQ(e.m_fMax2RS, 0.75f);
    EXPECT_EQ(e.m_sAxis3NameRS, "Z");
    EXPECT_EQ(e.m_nPCRS, 2);
    EXPECT_EQ(e.m_asVarNamesRS.size(), 2u);
    EXPECT_EQ(e.m_aSelVector[0].m_Spec.MatrixCode, -16);
    EXPECT_EQ(e.m_nBiPlotState, 0);
    float f = 0.0f;
    EXPECT_TRUE(e.GetTotExpVar(2, f));
    EXPECT_FLOAT_EQ(f, 88.5f);

    // Nine bytes are missing at the end, so most of the fields read well before the failure. The
    // sample count set below must nevertheless keep its old value.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 9);
    CDocData g;
    g.m_nNumSam = 3;
    EXPECT_THROW(Load(cut, [&](plat::CArchive& ar) { g.Serialize(ar); }), plat::CArchiveException);
    EXPECT_EQ(g.m_nNumSam, 3);
}

TEST(DocData, AccessorsAndTheGridEdge)
{
    test::ScriptedHooks hooks;
    CDocData d;
    // Negative numbers have built-in names, while positive ones index the list of names from 1, so
    // 2 is the second entry.
    EXPECT_EQ(d.GetCVSName(-4), "FrzCal");
    // The output starts at 7 to show that a failed call does not write to it.
    float f = 7.0f;
    EXPECT_FALSE(d.GetTotExpVar(1, f));
    EXPECT_FLOAT_EQ(f, 7.0f);
    d.m_NamesCVS = {"Seg A", "Seg B"};
    EXPECT_EQ(d.GetCVSName(2), "Seg B");
    // Here the grid counts from 0, so 24 is the last valid row and 25 is already outside. CMatPlot
    // has an accessor of the same name that counts from 1.
    d.m_abMissRS[24][3] = 1;
    EXPECT_TRUE(d.IsMissRS(24, 3));
    // Outside the 25 x 25 grid: reported, false, nothing read past the table.
    hooks.SetContinueOnInternalError(true);
    // One case for each side of the grid, with the row checked first; the tag names the check that
    // refused.
    const struct {
        int32_t r, c;
        const char* tag;
    } cases[] = {{-1, 0, "IsMissRS-1"}, {25, 0, "IsMissRS-2"}, {0, -3, "IsMissRS-3"}, {3, 25, "IsMissRS-4"}};
    for (const auto& c : cases) {
        EXPECT_FALSE(d.IsMissRS(c.r, c.c));
        EXPECT_NE(hooks.LastInternalError().find(c.tag), std::string::npos) << c.tag;
    }
    // A fresh document has a level that stands for 5 percent. The stored number is a choice and
    // not the percentage itself, and choice 0 gives 0.
    EXPECT_FLOAT_EQ(d.GetSignificanceLevelValue(), 5.0f);
    d.m_nSignificanceLevel = 0;
    EXPECT_FLOAT_EQ(d.GetSignificanceLevelValue(), 0.0f);
    // Range texts in percent without a user.
    d.m_fMin1RS = 0.2f;
    d.m_fMax1RS = 0.8f;
    // The limits are kept as fractions and shown in percent: 0.2 becomes 20.00000.
    EXPECT_EQ(d.GetRangeRS1(), "[20.00000:80.00000]");
    // The axis texts are filled beforehand to show that they are overwritten: the third axis has
    // no name in this document, so its "c" must give way to an empty text.
    std::string h, axes[3] = {"a", "b", "c"};
    d.m_sAxis1NameRS = "X1";
    d.GetPlotHeaderRS(53, h, axes);
    EXPECT_EQ(h, "Response Surface");
    EXPECT_EQ(axes[0], "X1");
    EXPECT_EQ(axes[2], "");
}

TEST(DocData, BiPlotVectorsAreOwned)
{
    test::ScriptedHooks hooks;
    CDocData d;
    // The document takes over the vectors passed to SetBiPlotVectors, so the test deletes none of
    // them.
    CPlotVector* a[2] = {new CPlotVector(MakeVector()), new CPlotVector(MakeVector())};
    CPlotVector* b[2] = {new CPlotVector(MakeVector()), new CPlotVector(MakeVector())};
    d.SetBiPlotVectors(a, b);
    CPlotVector* c[2] = {new CPlotVector(MakeVector()), new CPlotVector(MakeVector())};
    CPlotVector* e[2] = {new CPlotVector(MakeVector()), new CPlotVector(MakeVector())};
    d.SetBiPlotVectors(c, e); // the first four are deleted (the sanitizer build would see a leak)
    d.SetBiPlotState(2);
    CPlotVector *p1 = nullptr, *p2 = nullptr;
    d.GetBiPlotVector(p1, p2);
    ASSERT_NE(p1, nullptr);
    // What comes back is a copy and not the document's own vector. The caller must delete it, and
    // doing so leaves the document's vectors intact.
    EXPECT_NE(p1, e[0]);
    EXPECT_FLOAT_EQ(p1->GetValue(4), 4.0f);
    delete p1;
    delete p2;
    d.SetBiPlotState(0);
    hooks.SetContinueOnInternalError(true);
    // Both are cleared first, since in state 0 the call reports an internal error and must leave
    // them null instead of handing out a vector.
    p1 = p2 = nullptr;
    d.GetBiPlotVector(p1, p2);
    EXPECT_EQ(p1, nullptr);
}

} // namespace
