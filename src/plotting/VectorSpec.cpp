/*
 * Fills, saves and resets the records that describe a plot vector. A compact selection becomes a
 * full description through SetFromSel, which works out the length and first index of each range
 * with a CSet. CSelVector::Serialize stores its own texts and flags first and then calls
 * CVecTypes::Serialize and CVectorSpec::Serialize, so the archive layout is the order of those
 * calls. Storing and loading must stay mirror images, field by field and width by width.
 */
#include "plotting/VectorSpec.h"

#include "base/Assert.h"
#include "sets/Set.h"

IMPLEMENT_SERIAL(CVecTypes, plat::CObject, 0)
IMPLEMENT_SERIAL(CSelVector, plat::CObject, 0)

namespace {

// The position in this table is the slot in m_as and also the place of the text in the archive, so
// reordering or inserting a kind changes which text an already stored record loads. Kind 8 has
// slot 6 because 7 is not a kind here, and kind 1000 has the last slot, 28.
constexpr int32_t kKinds[CVecTypes::NUM_KINDS] = {1,  2,  3,  4,  5,  6,  8,  9,  10, 11, 14, 16, 17, 18,  19,
                                                  20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 34, 35, 1000};

void DimFromSel(const CVectorSel::SDim& d, int32_t& nDim, int32_t& nIndex, std::string& sRange,
                int32_t& nLength, int32_t& nKind)
{
    nDim = d.nDim;
    sRange = d.sIndexRange;
    nKind = d.nElementType;
    CSet set;
    // An invalid range text is not handed to the set, which then stays empty and takes the same
    // branch as a valid range without members.
    if (CSet::IsValid(d.sIndexRange))
        set.SetInterval(d.sIndexRange);
    // A range with the members 3, 4, 5 and 9 gives length 4 and index 3.
    if (!set.IsEmpty()) {
        nLength = set.GetSize();
        nIndex = set.GetMin();
    } else {
        nLength = 0;
        nIndex = 0;
    }
}

void SerializeDim(plat::CArchive& ar, int32_t& nDim, int32_t& nIndex, std::string& sRange, int32_t& nLength,
                  int32_t& nKind)
{
    if (ar.IsStoring())
        ar << nDim << nIndex << sRange << nLength << nKind;
    else
        ar >> nDim >> nIndex >> sRange >> nLength >> nKind;
}

} // namespace

void CVectorSpec::SetFromSel(const CVectorSel& sel)
{
    FileName = sel.FileName;
    nFileType = sel.nFileType;
    MatrixName = sel.MatrixName;
    MatrixCode = sel.MatrixCode;
    // CVectorSel has no counterpart for the set fields, so they are cleared here; otherwise a
    // reused description would keep those of its previous selection.
    Set1.clear();
    SetName1.clear();
    SetName2.clear();
    nSamSet = 0;
    nVarSet = 0;
    matSelType = sel.matSelType;
    nFixedDim = sel.nFixedDim;
    nFixedIndex = sel.nFixedIndex;
    DimFromSel(sel.dim[0], nDim1, nIndex1, sIndexRange1, nLength1, nElementType1);
    DimFromSel(sel.dim[1], nDim2, nIndex2, sIndexRange2, nLength2, nElementType2);
    DimFromSel(sel.dim[2], nDim3, nIndex3, sIndexRange3, nLength3, nElementType3);
}

void CVectorSpec::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << FileName << nFileType << MatrixName << static_cast<int16_t>(MatrixCode);
        ar << Set1 << SetName1 << SetName2 << nSamSet << nVarSet;
        ar << static_cast<uint16_t>(matSelType) << nFixedDim << nFixedIndex;
    } else {
        // The two 16-bit fields are read through temporaries of the width they were written with.
        // A MatrixCode of -1 survives the trip because its word is signed, while the selection
        // type comes back as 0 to 65535.
        int16_t code = 0;
        uint16_t sel = 0;
        ar >> FileName >> nFileType >> MatrixName >> code;
        MatrixCode = code;
        ar >> Set1 >> SetName1 >> SetName2 >> nSamSet >> nVarSet;
        ar >> sel >> nFixedDim >> nFixedIndex;
        matSelType = sel;
    }
    SerializeDim(ar, nDim1, nIndex1, sIndexRange1, nLength1, nElementType1);
    SerializeDim(ar, nDim2, nIndex2, sIndexRange2, nLength2, nElementType2);
    SerializeDim(ar, nDim3, nIndex3, sIndexRange3, nLength3, nElementType3);
}

int CVecTypes::IndexOf(int32_t nKind)
{
    for (int i = 0; i < NUM_KINDS; ++i)
        if (kKinds[i] == nKind)
            return i;
    return -1;
}

std::string CVecTypes::GetValue(int32_t nKind) const
{
    if (nKind == 0)
        return {};
    const int i = IndexOf(nKind);
    if (!VCHECK_EXPR(i >= 0, "FALSE", "CVecTypes::GetValue"))
        return {};
    return m_as[static_cast<size_t>(i)];
}

void CVecTypes::SetValue(int32_t nKind, const std::string& s)
{
    if (nKind == 0)
        return;
    const int i = IndexOf(nKind);
    if (VCHECK_EXPR(i >= 0, "FALSE", "CVecTypes::SetValue"))
        m_as[static_cast<size_t>(i)] = s;
}

void CVecTypes::Clear()
{
    for (auto& s : m_as)
        s.clear();
}

void CVecTypes::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        for (const auto& s : m_as)
            ar << s;
        return;
    }
    // Loading fills a local array first, so an exception halfway through leaves the old texts in
    // place.
    std::array<std::string, NUM_KINDS> loaded;
    for (auto& s : loaded)
        ar >> s;
    m_as = std::move(loaded);
}

void CSelVector::Reset(bool bLinked)
{
    CVectorSpec& s = m_Spec;
    s.FileName.clear();
    s.MatrixName.clear();
    s.Set1.clear();
    s.SetName1.clear();
    s.SetName2.clear();
    s.sIndexRange1.clear();
    s.sIndexRange2.clear();
    s.sIndexRange3.clear();
    s.nFileType = s.MatrixCode = s.nSamSet = s.nVarSet = s.nFixedDim = s.nFixedIndex = -1;
    s.nDim1 = s.nIndex1 = s.nLength1 = s.nElementType1 = -1;
    s.nDim2 = s.nIndex2 = s.nLength2 = s.nElementType2 = -1;
    s.nDim3 = s.nIndex3 = s.nLength3 = s.nElementType3 = -1;
    s.matSelType = 0;
    m_Types.Clear();
    m_sSamples.clear();
    m_sVariables.clear();
    m_sMatrix.clear();
    m_bComplete = false;
    m_bLinked = bLinked;
}

void CSelVector::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_sSamples << m_sVariables << m_sMatrix;
        ar.WriteBool32(m_bComplete);
        ar.WriteBool32(m_bLinked);
        m_Types.Serialize(ar);
        m_Spec.Serialize(ar);
        return;
    }
    // Read into a new record; the vector changes only when the whole record was read.
    CSelVector v;
    ar >> v.m_sSamples >> v.m_sVariables >> v.m_sMatrix;
    v.m_bComplete = ar.ReadBool32();
    v.m_bLinked = ar.ReadBool32();
    v.m_Types.Serialize(ar);
    v.m_Spec.Serialize(ar);
    // The auxiliary texts are not in the archive, so v holds empty ones; they are carried over
    // here because the assignment to *this would otherwise wipe them.
    v.m_Spec.sAuxText1 = m_Spec.sAuxText1;
    v.m_Spec.sAuxText2 = m_Spec.sAuxText2;
    *this = v;
}
