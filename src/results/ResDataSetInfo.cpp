/*
 * Copies the description of a data table and its mixture design between a live table, a result and
 * fixed-size binary images. SetRawData fills an object from a table, MakeChunk writes it to an
 * image and a queue, UseChunk reads both back, and RestoreRawData puts the stored values into a
 * table being rebuilt. The design counts and lists of the first class live in its
 * CDesignBookkeeping base. MakeChunk and UseChunk of a class share one set of offsets and turn to
 * the queue in the same order, so a change to one needs the matching change in the other.
 */
#include "results/ResDataSetInfo.h"

#include "base/Assert.h"
#include "datatable/RawData.h"
#include "store/Record.h"
#include "store/SAQueue.h"

namespace {

// Byte offsets into the 640-byte image. The name fills 256 two-byte units, so the version starts
// at 512. Each embedded record and each list head takes 16 bytes, for example 584 + 16 = 600 for
// the pattern head, and the last number ends at 636 + 4 = 640. Moving an offset makes images
// already stored unreadable.
constexpr size_t OFF_NAME = 0, OFF_VERSION = 512, OFF_DEFS = 516, OFF_INSTR = 532, OFF_FTC = 548,
                 OFF_CUBE = 552, OFF_STAR = 556, OFF_REPL = 560, OFF_CENTER = 564, OFF_DV1 = 568,
                 OFF_DV2 = 572, OFF_NONDV = 576, OFF_RESINFO = 580, OFF_GEN = 584, OFF_CONF = 600,
                 OFF_REFP = 616, OFF_REDUCTION = 632, OFF_RESOLUTION = 636;
constexpr int32_t NAME_UNITS = 256;

// Byte offsets into the 340-byte image. The term head takes 16 bytes, 8 to 23, and the matrix
// record fills the rest from 64. MakeChunk writes nothing to bytes 52 to 63, so they stay zero in
// a block it allocated itself.
constexpr size_t MOFF_NUMMIX = 0, MOFF_SUM = 4, MOFF_TERMS = 8, MOFF_CENTROID = 24, MOFF_ORDER = 28,
                 MOFF_END = 32, MOFF_AXIAL = 36, MOFF_SIMPLEX = 40, MOFF_MIXOPT = 44, MOFF_PREDEF = 48,
                 MOFF_MATRIX = 64;

// Appends to the three lists fresh records holding the texts, names and numbers of the given ones.
void AppendDesignRecords(const CGeneratorList& gen, const CConfPatternList& conf, const CRefPointList& refp,
                         CGeneratorList& toGen, CConfPatternList& toConf, CRefPointList& toRefp)
{
    // The lists own their entries, so each entry is rebuilt as a new object instead of being
    // shared. Source and target must be different lists, since push_back on the list being walked
    // would invalidate the loop, and entries must not be null.
    for (const auto& g : gen) {
        auto n = std::make_unique<CGenerator>();
        n->Initialize();
        n->SetText(g->GetText());
        toGen.push_back(std::move(n));
    }
    for (const auto& c : conf) {
        auto n = std::make_unique<CConfPattern>();
        n->Initialize();
        n->SetText(c->GetText());
        toConf.push_back(std::move(n));
    }
    for (const auto& r : refp) {
        auto n = std::make_unique<CRefPoint>();
        n->Initialize();
        n->SetName(r->GetName());
        n->SetNumber(r->GetNumber());
        toRefp.push_back(std::move(n));
    }
}

} // namespace

// --- CResDataSetInfo ------------------------------------------------------------------------------

CResDataSetInfo::CResDataSetInfo(const CResDataSetInfo& src) : CChunkable(src), CDesignBookkeeping()
{
    *this = src;
}

// Also does the work of the copy constructor, which starts from default members and then assigns.
CResDataSetInfo& CResDataSetInfo::operator=(const CResDataSetInfo& src)
{
    if (this == &src)
        return *this;
    // The base part with its lists is copied before any member changes, so an exception during
    // that copy leaves the target as it was. The finished copy is moved in below.
    CDesignBookkeeping bookkeeping(src);
    m_sDataName = src.m_sDataName;
    m_nDataVersion = src.m_nDataVersion;
    m_DataDefs = src.m_DataDefs;
    m_InstrumentInfo = src.m_InstrumentInfo;
    m_nFileTypeCode = src.m_nFileTypeCode;
    CDesignBookkeeping::operator=(std::move(bookkeeping));
    return *this;
}

// Prepares only the two embedded objects; counts, name and lists keep their values.
void CResDataSetInfo::Initialize()
{
    m_DataDefs.Initialize();
    m_InstrumentInfo.Initialize();
}

// Bytes needed for the image and everything attached to it. The embedded objects are asked with
// false because their own records already lie inside the 640 bytes. An owner that embeds this
// object passes false for the same reason.
int64_t CResDataSetInfo::GetChunkSize(bool bOwnRecord) const
{
    return (bOwnRecord ? STRUCT_SIZE : 0) + m_DataDefs.GetChunkSize(false) +
           m_InstrumentInfo.GetChunkSize(false) + GetListChunkSize(m_plGenerators) +
           GetListChunkSize(m_plConfPattern) + GetListChunkSize(m_plRefPoints);
}

void CResDataSetInfo::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(AppChunk != nullptr, "CResDataSetInfo::MakeChunk-1"))
        return;
    if (!VCHECK(ApSAQueue != nullptr, "CResDataSetInfo::MakeChunk-2"))
        return;
    // A null pointer asks for a new zeroed block, which is handed to the caller through AppChunk.
    // Otherwise the record is written in place, inside a block the caller already has.
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    uint8_t* p = *AppChunk;
    String2WideChars(p + OFF_NAME, m_sDataName, NAME_UNITS);
    rec::PutI32(p, OFF_VERSION, m_nDataVersion);
    // A local pointer into this record is passed, not null, so the embedded record lands at its
    // offset here.
    uint8_t* pDefs = p + OFF_DEFS;
    m_DataDefs.MakeChunk(&pDefs, ApSAQueue);
    uint8_t* pInstr = p + OFF_INSTR;
    m_InstrumentInfo.MakeChunk(&pInstr, ApSAQueue);
    rec::PutI32(p, OFF_FTC, m_nFileTypeCode);
    rec::PutI32(p, OFF_CUBE, m_nNumCubeSam);
    rec::PutI32(p, OFF_STAR, m_nNumStarSam);
    rec::PutI32(p, OFF_REPL, m_nNumReplicates);
    rec::PutI32(p, OFF_CENTER, m_nNumCenterSam);
    rec::PutI32(p, OFF_DV1, m_nNumDesignVar1);
    rec::PutI32(p, OFF_DV2, m_nNumDesignVar2);
    rec::PutI32(p, OFF_NONDV, m_nNumNonDesignVar);
    rec::PutI32(p, OFF_RESINFO, m_nResInfoValue);
    rec::PutI32(p, OFF_REDUCTION, m_nReduction);
    rec::PutI32(p, OFF_RESOLUTION, m_nResolution);
    // The record keeps only a 16-byte head per list, whatever its length: three generators give
    // {18, key, 3, 40}.
    SaveListHead(*ApSAQueue, p, OFF_GEN, SID_GENERATOR, m_plGenerators, CGenerator::STRUCT_SIZE);
    SaveListHead(*ApSAQueue, p, OFF_CONF, SID_CONFPATTERN, m_plConfPattern, CConfPattern::STRUCT_SIZE);
    SaveListHead(*ApSAQueue, p, OFF_REFP, SID_REFPOINT, m_plRefPoints, CRefPoint::STRUCT_SIZE);
}

void CResDataSetInfo::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(ApChunk != nullptr, "CResDataSetInfo::UseChunk-1"))
        return;
    if (!VCHECK(ApSAQueue != nullptr, "CResDataSetInfo::UseChunk-2"))
        return;
    const uint8_t* p = ApChunk;
    WideChars2String(m_sDataName, p + OFF_NAME, NAME_UNITS);
    m_nDataVersion = rec::GetI32(p, OFF_VERSION);
    m_DataDefs.UseChunk(p + OFF_DEFS, ApSAQueue);
    m_InstrumentInfo.UseChunk(p + OFF_INSTR, ApSAQueue);
    m_nFileTypeCode = rec::GetI32(p, OFF_FTC);
    m_nNumCubeSam = rec::GetI32(p, OFF_CUBE);
    m_nNumStarSam = rec::GetI32(p, OFF_STAR);
    m_nNumReplicates = rec::GetI32(p, OFF_REPL);
    m_nNumCenterSam = rec::GetI32(p, OFF_CENTER);
    m_nNumDesignVar1 = rec::GetI32(p, OFF_DV1);
    m_nNumDesignVar2 = rec::GetI32(p, OFF_DV2);
    m_nNumNonDesignVar = rec::GetI32(p, OFF_NONDV);
    m_nResInfoValue = rec::GetI32(p, OFF_RESINFO);
    m_nReduction = rec::GetI32(p, OFF_REDUCTION);
    m_nResolution = rec::GetI32(p, OFF_RESOLUTION);
    // Emptied before loading, so entries from an earlier use of this object do not remain.
    m_plGenerators.clear();
    m_plConfPattern.clear();
    m_plRefPoints.clear();
    LoadListHead(*ApSAQueue, p, OFF_GEN, m_plGenerators);
    LoadListHead(*ApSAQueue, p, OFF_CONF, m_plConfPattern);
    LoadListHead(*ApSAQueue, p, OFF_REFP, m_plRefPoints);
}

void CResDataSetInfo::SetRawData(const CRawData& table)
{
    m_sDataName = table.GetFileName();
    m_nDataVersion = table.GetDataVersion();
    // The flushed defaults are removed from the stored directory only; the table is const and
    // keeps its own.
    m_DataDefs = table.GetDataDefsDirectory();
    if (m_DataDefs.DirectoryExists(DIR_E_FLUSHED_DATA_DEFAULTS))
        m_DataDefs.DeleteDirectory(DIR_E_FLUSHED_DATA_DEFAULTS);
    m_InstrumentInfo = table.GetInstrumentInfo();
    m_nFileTypeCode = table.GetFileTypeCode();
}

void CResDataSetInfo::SetRawData(const CRawDesignData& table)
{
    // The cast selects the overload for plain tables. Without it the call would resolve to this
    // same method and recurse without end.
    SetRawData(static_cast<const CRawData&>(table));
    m_nNumCubeSam = table.GetNumCubeSam();
    m_nNumStarSam = table.GetNumStarSam();
    m_nNumReplicates = table.GetNumReplicates();
    m_nNumCenterSam = table.GetNumCenterSam();
    m_nNumDesignVar1 = table.GetNumDesignVar1();
    m_nNumDesignVar2 = table.GetNumDesignVar2();
    m_nNumNonDesignVar = table.GetNumNonDesignVar();
    m_nResInfoValue = table.GetResInfoValue();
    // Entries are added behind those already in the member lists, so the lists match the table
    // only if they were empty before.
    AppendDesignRecords(table.GetGenerators(), table.GetConfPattern(), table.GetRefPoints(), m_plGenerators,
                        m_plConfPattern, m_plRefPoints);
    m_nReduction = table.GetReduction();
    m_nResolution = table.GetResolution();
}

void CResDataSetInfo::RestoreRawData(CRawData* pTable) const
{
    if (!VCHECK(pTable != nullptr, "CResDataSetInfo::RestoreRawData-1"))
        return;
    // The result is not used: a differing file type code is reported, but the restore goes on.
    VCHECK(pTable->GetFileTypeCode() == m_nFileTypeCode, "CResDataSetInfo::RestoreRawData-2");
    pTable->SetDataVersion(m_nDataVersion);
    pTable->GetDataDefsDirectory() = m_DataDefs;
    pTable->GetInstrumentInfo() = m_InstrumentInfo;
    auto* pDesign = dynamic_cast<CRawDesignData*>(pTable);
    // Design values go back only if the object is a designed table and its file type code is a
    // design type as well. Other tables are finished here.
    if (!pDesign || !IsDesignFileType(pTable->GetFileTypeCode()))
        return;
    pDesign->SetNumReplicates(m_nNumReplicates);
    pDesign->SetResInfoValue(m_nResInfoValue);
    // Copies are handed over, so this object keeps its own lists and stays unchanged.
    AppendDesignRecords(m_plGenerators, m_plConfPattern, m_plRefPoints, pDesign->GetGenerators(),
                        pDesign->GetConfPattern(), pDesign->GetRefPoints());
    pDesign->SetReduction(m_nReduction);
    pDesign->SetResolution(m_nResolution);
}

// --- CResMixDesignInfo ----------------------------------------------------------------------------

CResMixDesignInfo::CResMixDesignInfo(const CResMixDesignInfo& src) : CChunkable(src)
{
    *this = src;
}

CResMixDesignInfo& CResMixDesignInfo::operator=(const CResMixDesignInfo& src)
{
    if (this == &src)
        return *this;
    m_nNumMixVars = src.m_nNumMixVars;
    m_fMixSum = src.m_fMixSum;
    m_adwTerms = src.m_adwTerms;
    m_nCentroidFlag = src.m_nCentroidFlag;
    m_nCentroidOrder = src.m_nCentroidOrder;
    m_nEndPts = src.m_nEndPts;
    m_nAxialPts = src.m_nAxialPts;
    m_nSimplexOption = src.m_nSimplexOption;
    m_nMixOption = src.m_nMixOption;
    // An empty source gives a fresh matrix set to memory storage instead of a copy of the source
    // matrix.
    if (src.m_Constraints.IsEmpty()) {
        m_Constraints = CMatrix();
        m_Constraints.SetDataStorage(MDS_MEMORY);
    } else {
        m_Constraints = src.m_Constraints;
    }
    m_nPredefinedSets = src.m_nPredefinedSets;
    return *this;
}

void CResMixDesignInfo::Initialize()
{
    // Storage is chosen after the matrix is initialized, so the memory setting is the one that
    // stands.
    m_Constraints.Initialize();
    m_Constraints.SetDataStorage(MDS_MEMORY);
}

int64_t CResMixDesignInfo::GetChunkSize(bool bOwnRecord) const
{
    // An empty term array adds nothing. Otherwise it adds 16 bytes plus 4 per term: five terms
    // give 36, so with the own record 340 + 36 = 376 before the matrix. The cast keeps the product
    // in 64 bits.
    return (bOwnRecord ? STRUCT_SIZE : 0) + (m_adwTerms.empty() ? 0 : 16 + 4 * int64_t(m_adwTerms.size())) +
           m_Constraints.GetChunkSize(false);
}

void CResMixDesignInfo::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(AppChunk != nullptr, "CResMixDesignInfo::MakeChunk-1"))
        return;
    if (!VCHECK(ApSAQueue != nullptr, "CResMixDesignInfo::MakeChunk-2"))
        return;
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    uint8_t* p = *AppChunk;
    rec::PutI32(p, MOFF_NUMMIX, m_nNumMixVars);
    rec::PutF32(p, MOFF_SUM, m_fMixSum);
    SaveLongArrayHead(*ApSAQueue, p, MOFF_TERMS, m_adwTerms);
    rec::PutI32(p, MOFF_CENTROID, m_nCentroidFlag);
    rec::PutI32(p, MOFF_ORDER, m_nCentroidOrder);
    rec::PutI32(p, MOFF_END, m_nEndPts);
    rec::PutI32(p, MOFF_AXIAL, m_nAxialPts);
    rec::PutI32(p, MOFF_SIMPLEX, m_nSimplexOption);
    rec::PutI32(p, MOFF_MIXOPT, m_nMixOption);
    uint8_t* pMatrix = p + MOFF_MATRIX;
    m_Constraints.MakeChunk(&pMatrix, ApSAQueue);
    rec::PutI32(p, MOFF_PREDEF, m_nPredefinedSets);
}

void CResMixDesignInfo::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(ApChunk != nullptr, "CResMixDesignInfo::UseChunk-1"))
        return;
    if (!VCHECK(ApSAQueue != nullptr, "CResMixDesignInfo::UseChunk-2"))
        return;
    const uint8_t* p = ApChunk;
    m_nNumMixVars = rec::GetI32(p, MOFF_NUMMIX);
    m_fMixSum = rec::GetF32(p, MOFF_SUM);
    m_adwTerms.clear();
    LoadLongArrayHead(*ApSAQueue, p, MOFF_TERMS, m_adwTerms);
    m_nCentroidFlag = rec::GetI32(p, MOFF_CENTROID);
    m_nCentroidOrder = rec::GetI32(p, MOFF_ORDER);
    m_nEndPts = rec::GetI32(p, MOFF_END);
    m_nAxialPts = rec::GetI32(p, MOFF_AXIAL);
    m_nSimplexOption = rec::GetI32(p, MOFF_SIMPLEX);
    m_nMixOption = rec::GetI32(p, MOFF_MIXOPT);
    m_Constraints.UseChunk(p + MOFF_MATRIX, ApSAQueue);
    // Images of format 10 or lower do not supply this flag, so the member keeps its value, which
    // is 0 in a new object.
    if (ApSAQueue->GetFormatNumber() >= 11)
        m_nPredefinedSets = rec::GetI32(p, MOFF_PREDEF);
}

void CResMixDesignInfo::SetRawData(const CRawData& table)
{
    m_nNumMixVars = table.GetNumMixVars();
    m_fMixSum = table.GetMixSum();
    // A plain table has no simplex options, so all are zeroed, including the mixture option, which
    // is 1 in a new object.
    m_nCentroidFlag = m_nCentroidOrder = m_nEndPts = m_nAxialPts = m_nSimplexOption = m_nMixOption = 0;
    m_nPredefinedSets = 0;
}

void CResMixDesignInfo::SetRawData(const CRawDesignData& table)
{
    m_nNumMixVars = table.GetNumMixVars();
    m_fMixSum = table.GetMixSum();
    m_adwTerms = table.GetVarInteractions().GetTermArray();
    // The designed table's simplex options in their stored order: lattice degree (the centroid
    // flag), centroid order, end points, axial points, the import flag, the mixture option.
    m_nCentroidFlag = table.GetLatticeDegree();
    m_nCentroidOrder = table.GetCentroidOrder();
    // Yes/no settings are stored as 1 or 0; RestoreRawData takes any nonzero value as true.
    m_nEndPts = table.GetEndPts() ? 1 : 0;
    m_nAxialPts = table.GetAxialPts() ? 1 : 0;
    m_nSimplexOption = table.GetImportFlag() ? 1 : 0;
    m_nMixOption = table.GetMixOption();
    // Only a filled matrix held in memory is taken over; in other cases m_Constraints keeps what
    // it had.
    if (!table.GetMixConstraints().IsEmpty() && table.GetMixConstraints().GetDataStorage() == MDS_MEMORY)
        m_Constraints = table.GetMixConstraints();
    m_nPredefinedSets = table.GetPredefinedSetsFlag() ? 1 : 0;
}

void CResMixDesignInfo::RestoreRawData(CRawData* pTable)
{
    if (!VCHECK(pTable != nullptr, "CResMixDesignInfo::RestoreRawData-1"))
        return;
    // The mixture sum is set on every kind of table; everything after the design test below is for
    // designed tables only.
    pTable->SetMixSum(m_fMixSum, false);
    auto* pDesign = dynamic_cast<CRawDesignData*>(pTable);
    if (!pDesign || !IsDesignFileType(pTable->GetFileTypeCode()))
        return;
    pDesign->SetNumMixVars(m_nNumMixVars);
    pDesign->GetVarInteractions().GetTermArray() = m_adwTerms;
    pDesign->SetLatticeDegree(m_nCentroidFlag);
    pDesign->SetCentroidOrder(m_nCentroidOrder);
    pDesign->SetEndPts(m_nEndPts != 0);
    pDesign->SetAxialPts(m_nAxialPts != 0);
    pDesign->SetImportFlag(m_nSimplexOption != 0);
    pDesign->SetMixOption(m_nMixOption);
    pDesign->SetPredefinedSetsFlag(m_nPredefinedSets != 0);
    // This changes the member, which is why the method is not const, unlike its counterpart in
    // CResDataSetInfo. An empty matrix is not assigned, so the table then keeps its own
    // constraints.
    m_Constraints.SetDataStorage(MDS_MEMORY);
    if (!m_Constraints.IsEmpty())
        pDesign->GetMixConstraints() = m_Constraints;
}
