// The data table's model: construction, copying, the image, loading and saving with the defaults
// companion, the stored data defaults, records, sets and default sets.

#include "datatable/RawData.h"

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "base/Format.h"
#include "datatable/Raw3DData.h"
#include "datatable/RawDesignData.h"
#include "matrix/MatrixStructs.h"
#include "numeric/Text.h"
#include "platform/Text.h"
#include "platform/UserHooks.h"
#include "store/KestFile.h"
#include "store/KestStdFile.h"
#include "store/Record.h"
#include "store/SAQueue.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// Byte positions inside the table's fixed record. The four list heads lie 16 bytes apart, and the
// embedded matrix fills 476 up to the instrument part at 752. MakeChunk and UseChunk share these
// numbers, so moving one changes the stored image for both.
constexpr size_t OFF_DATAVERSION = 408;
constexpr size_t OFF_SAMPROPS = 412;
constexpr size_t OFF_VARPROPS = 428;
constexpr size_t OFF_SAMSETS = 444;
constexpr size_t OFF_VARSETS = 460;
constexpr size_t OFF_MATRIX = 476;
constexpr size_t OFF_INSTRUMENT = 752;

// Set names compare without regard to case, and a null name matches nothing.
bool SameText(const std::string& a, const char* b)
{
    return b != nullptr && plat::EqualsNoCase(a, b);
}

// Fills the digits from the right, four bits at a time, so 255 becomes "00000000000000ff". The
// fixed width of 16 lets LoadDataDefaults compare two stamps as plain text.
std::string StampText(uint64_t n)
{
    static const char kHex[] = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, n >>= 4)
        s[size_t(i)] = kHex[n & 0xF];
    return s;
}

// Calls `get` once per element with the address of its four bytes. For n = 0 the buffer stays
// empty, which the putBytes of FlushDataDefaults takes as a field to leave out.
[[gnu::noinline]] std::vector<uint8_t> PackValues(size_t n, const std::function<void(uint8_t*, size_t)>& get)
{
    std::vector<uint8_t> buf;
    buf.resize(n * 4);
    for (size_t i = 0; i < n; ++i)
        get(buf.data() + 4 * i, i);
    return buf;
}

/// The four fields every property list stores in the data defaults, after its prefix ("Sam",
/// "Var", "IntVar") and in this order: the weight code, its constants A and B, kept out.
constexpr const char* kWeightFields[4] = {"WeightCode", "WeightConstantA", "WeightConstantB", "IsKeptOut"};

template <class List, class Put>
void PutWeightFields(const std::string& sPrefix, const List& L, Put putBytes)
{
    // The prefix and the suffixes in kWeightFields form the stored names, such as "SamWeightCode".
    // UnFlushDataDefaults spells the same names out in the same order, so a change here has to be
    // made there as well.
    const size_t n = L.size();
    putBytes(sPrefix + kWeightFields[0],
             PackValues(n, [&](uint8_t* p, size_t i) { rec::PutI32(p, 0, L[i]->GetWeight().GetCode()); }));
    putBytes(sPrefix + kWeightFields[1],
             PackValues(n, [&](uint8_t* p, size_t i) { rec::PutF32(p, 0, L[i]->GetWeight().GetA()); }));
    putBytes(sPrefix + kWeightFields[2],
             PackValues(n, [&](uint8_t* p, size_t i) { rec::PutF32(p, 0, L[i]->GetWeight().GetB()); }));
    putBytes(sPrefix + kWeightFields[3],
             PackValues(n, [&](uint8_t* p, size_t i) { rec::PutI32(p, 0, L[i]->IsKeptOut() ? 1 : 0); }));
}

/// Element i of the four weight fields (each as far as it reaches) into a property record.
template <class Props>
void ApplyWeightFields(Props& r, const std::vector<uint8_t>* f, size_t i)
{
    // Each field is tested by itself. If the code field holds 3 elements and the others 5, record
    // index 3 keeps its present code but still takes its constants and its kept-out mark. `f` must
    // point to at least four buffers.
    if (i < f[0].size() / 4)
        r.GetWeight().SetCode(rec::GetI32(f[0].data(), 4 * i));
    if (i < f[1].size() / 4)
        r.GetWeight().SetA(rec::GetF32(f[1].data(), 4 * i));
    if (i < f[2].size() / 4)
        r.GetWeight().SetB(rec::GetF32(f[2].data(), 4 * i));
    if (i < f[3].size() / 4)
        r.SetKeptOut(rec::GetI32(f[3].data(), 4 * i) != 0);
}

} // namespace

// --- construction ------------------------------------------------------------------------------

CRawData::CRawData() = default;

// The base starts empty and the assignment then copies it together with the rest, so the copying
// rules stand in one place.
CRawData::CRawData(const CRawData& src) : CData()
{
    *this = src;
}

CRawData::~CRawData() = default;

// Negative set types count as user sets, next to the three general ones. Copying, shifting and
// clipping go by this test and pass over the predefined sets, which are derived from the counts
// instead.
bool CRawData::IsTableUserSet(const CSet& s)
{
    int32_t t = s.GetSetType();
    return t == SET_ANY || t == SET_ANYVARS || t == SET_ANYSAMS || t < 0;
}

// True for the sets that span a whole mode, the primary and secondary ones of a three-way table
// included. RemoveSamSet and RemoveVarSet refuse to take these out.
bool CRawData::IsTableAllSet(const CSet& s)
{
    const int32_t t = s.GetSetType();
    return t == SET_ALLSAMS || t == SET_ALLVARS || s.IsAllPriSecSet();
}

// Makes deep copies in the order of the source and leaves the predefined sets out;
// UpdatePredefinedSets adds those again when it runs.
CSetList CRawData::CopyUserSets(const CSetList& list)
{
    CSetList out;
    for (const auto& s : list)
        if (IsTableUserSet(*s))
            out.push_back(std::make_unique<CSet>(*s));
    return out;
}

CRawData& CRawData::operator=(const CRawData& src)
{
    // Without this test a self-assignment would copy every record and set only to replace the
    // originals, and pointers held to them would dangle.
    if (this == &src)
        return *this;
    // Copies first; the table changes only when all of them exist.
    CSamPropsList sams;
    for (const auto& p : src.m_plSamProps)
        sams.push_back(std::make_unique<CSamProps>(*p));
    CVarPropsList vars;
    for (const auto& p : src.m_plVarProps)
        vars.push_back(std::make_unique<CVarProps>(*p));
    CSetList samSets = CopyUserSets(src.m_plSamSets);
    CSetList varSets = CopyUserSets(src.m_plVarSets);
    CVarPropsList intVars;
    for (const auto& p : src.m_plIntVarProps)
        intVars.push_back(std::make_unique<CVarProps>(*p));
    CMatrix embedded(src.m_Matrix);

    // From here on the prepared lists are moved in, which cannot run out of memory halfway through
    // a list.
    CData::operator=(src);
    m_plSamProps = std::move(sams);
    m_plVarProps = std::move(vars);
    m_plSamSets = std::move(samSets);
    m_plVarSets = std::move(varSets);
    m_plIntVarProps = std::move(intVars);
    m_IntVarSet = src.m_IntVarSet;
    m_nDataVersion = src.m_nDataVersion;
    m_Matrix = embedded;
    m_nDefSamSet = src.m_nDefSamSet;
    m_nDefXVarSet = src.m_nDefXVarSet;
    m_nDefYVarSet = src.m_nDefYVarSet;
    m_ObjWarnLimits = src.m_ObjWarnLimits;
    m_DataDefs = src.m_DataDefs;
    m_InstrumentInfo = src.m_InstrumentInfo;
    m_fMixSum = src.m_fMixSum;
    // The copied records must point into this table's own value buffer, whatever column pointers
    // came with the copy. This has to follow both the base assignment and the move of the variable
    // records.
    RefreshVarDataBufs();
    return *this;
}

void CRawData::Initialize()
{
    // The base goes first, so that the file type set next is not overwritten. A derived table runs
    // this method and then sets its own type, as the three-way table does with 1070.
    CData::Initialize();
    SetFileTypeCode(FTC_DATA);
    m_IntVarSet.Initialize();
    m_Matrix.Initialize();
    m_Matrix.SetDataStorage(MDS_MEMORY);
    m_ObjWarnLimits.Initialize();
    m_DataDefs.Initialize();
    m_InstrumentInfo.Initialize();
    // A virtual call: for a three-way table it reaches that class's own version.
    UpdatePredefinedSets();
}

bool CRawData::IsFileTypeAccepted(int32_t nFileTypeCode) const
{
    // Accepts the plain table code alone; a class for another type has to override this, or its
    // files are refused.
    return nFileTypeCode == FTC_DATA;
}

bool CRawData::IsDesignDataSet() const
{
    // Goes by the file type code and not by the class of the object. The three-way code 1070 lies
    // outside both ranges.
    int32_t c = GetFileTypeCode();
    return (c >= 1001 && c <= 1007) || (c >= 1060 && c <= 1063);
}

// --- image -----------------------------------------------------------------------------------------

int64_t CRawData::GetChunkSize(bool bOwnRecord) const
{
    // The base, the matrix and the instrument part are asked without their own records, because
    // these lie inside this table's fixed record and would be counted twice. A derived class
    // passes false here for the same reason and adds its own, larger record.
    int64_t n =
        CData::GetChunkSize(false) + m_Matrix.GetChunkSize(false) + m_InstrumentInfo.GetChunkSize(false);
    if (bOwnRecord)
        n += STRUCT_SIZE;
    n += GetListChunkSize(m_plSamProps);
    n += GetListChunkSize(m_plVarProps);
    n += GetListChunkSize(m_plSamSets);
    n += GetListChunkSize(m_plVarSets);
    return n;
}

void CRawData::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(AppChunk != nullptr, "CRawData::MakeChunk-1"))
        return;
    if (!VCHECK(ApSAQueue != nullptr, "CRawData::MakeChunk-2"))
        return;
    // A derived class hands in a record it has allocated itself, at its larger size, and this
    // method fills the front of it. Only a null pointer makes the method allocate the plain
    // table's size.
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    CData::MakeChunk(AppChunk, ApSAQueue);
    uint8_t* p = *AppChunk;
    // The default set numbers, warning limits, mixture sum and interaction variables have no place
    // in this record; they travel through FlushDataDefaults and the defaults companion.
    rec::PutI32(p, OFF_DATAVERSION, m_nDataVersion);
    // The matrix gets a non-null pointer into this record and so writes its part in place. A local
    // variable is used because the call takes the pointer by address.
    uint8_t* pMatrix = p + OFF_MATRIX;
    m_Matrix.MakeChunk(&pMatrix, ApSAQueue);
    uint8_t* pInstr = p + OFF_INSTRUMENT;
    m_InstrumentInfo.MakeChunk(&pInstr, ApSAQueue);
    SaveListHead(*ApSAQueue, p, OFF_SAMPROPS, SID_SAMPROPS, m_plSamProps, CSamProps::STRUCT_SIZE);
    SaveListHead(*ApSAQueue, p, OFF_VARPROPS, SID_VARPROPS, m_plVarProps, CVarProps::STRUCT_SIZE);
    SaveListHead(*ApSAQueue, p, OFF_SAMSETS, SID_SET, m_plSamSets, SET_STRUCT_SIZE);
    SaveListHead(*ApSAQueue, p, OFF_VARSETS, SID_SET, m_plVarSets, SET_STRUCT_SIZE);
}

void CRawData::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(ApChunk != nullptr, "CRawData::UseChunk-1"))
        return;
    if (!VCHECK(ApSAQueue != nullptr, "CRawData::UseChunk-2"))
        return;
    // Reads the parts in the order in which MakeChunk writes them: base, version, matrix,
    // instrument, then the four lists. Keep the two methods in step.
    CData::UseChunk(ApChunk, ApSAQueue);
    m_nDataVersion = rec::GetI32(ApChunk, OFF_DATAVERSION);
    // The embedded matrix is always empty and in memory: a fresh one reads its record.
    CMatrix embedded;
    embedded.UseChunk(ApChunk + OFF_MATRIX, ApSAQueue);
    m_InstrumentInfo.UseChunk(ApChunk + OFF_INSTRUMENT, ApSAQueue);
    LoadListHead(*ApSAQueue, ApChunk, OFF_SAMPROPS, m_plSamProps);
    LoadListHead(*ApSAQueue, ApChunk, OFF_VARPROPS, m_plVarProps);
    LoadListHead(*ApSAQueue, ApChunk, OFF_SAMSETS, m_plSamSets);
    LoadListHead(*ApSAQueue, ApChunk, OFF_VARSETS, m_plVarSets);
}

// --- loading and saving ------------------------------------------------------------------------------

void CRawData::CheckLoadedShape(const std::string& sFileName) const
{
    // A table holds one value matrix, numbered from 1, with one record per variable and sample;
    // an empty table may hold none.
    auto damaged = [&] { throw CExtFileException(FE_NOT_KEST_FILE, sFileName); };
    if (m_plMatrices.empty()) {
        // Without a matrix there must be no records either, since a record would describe a column
        // or row that has no values.
        if (!m_plSamProps.empty() || !m_plVarProps.empty())
            damaged();
        return;
    }
    // The second test keeps the dereference below from meeting a null entry.
    if (m_plMatrices.size() != 1 || !m_plMatrices.front())
        damaged();
    const CMatrix& m = *m_plMatrices.front();
    // With 4 variable and 10 sample records, only a matrix 4 wide and 10 high, starting at column
    // 1 and row 1 and at most one plane deep, passes. RefreshVarDataBufs later computes column
    // addresses from these sizes, so a mismatch has to end the load here.
    if (m.GetStartCol() != 1 || m.GetStartRow() != 1 || m.GetDepth() > 1 || m.GetWidth() != GetNumVar() ||
        m.GetHeight() != GetNumSam())
        damaged();
}

void CRawData::PostLoadFromFile(const std::string& sFileName)
{
    // Comes before everything else: the later steps pair records with matrix columns and rely on
    // equal counts.
    CheckLoadedShape(sFileName);
    CData::PostLoadFromFile(sFileName);
    RefreshPredefinedSetTypes();
    // LoadDataDefaults replaces m_DataDefs only when an acceptable companion exists, and
    // UnFlushDataDefaults then applies m_DataDefs to the records. Their answers are not tested,
    // because a table without a companion is a normal case.
    LoadDataDefaults();
    UnFlushDataDefaults();
    int32_t nFormat = GetFormatNumber();
    // In these two formats a table that is not a designed one has the sample types from the file
    // replaced by the non-design type.
    if (!IsDesignDataSet() && (nFormat == -994 || nFormat == 1))
        for (auto& p : m_plSamProps)
            p->SetSampleType(DPT_NONDESIGN);
    // Runs after the defaults were applied, so for these formats limits 12 and 13 end at their
    // default values even if the companion brought others. The negative format -994 falls under
    // this test too.
    if (nFormat < 5) {
        m_ObjWarnLimits.SetObjectWarnLimit(12, m_ObjWarnLimits.GetDefObjectWarnLimit(12));
        m_ObjWarnLimits.SetObjectWarnLimit(13, m_ObjWarnLimits.GetDefObjectWarnLimit(13));
    }
    // Up to format 9 the level type is set to 3 here, except for design variables and category
    // variables, which keep what was loaded.
    if (nFormat <= 9)
        for (auto& p : m_plVarProps)
            if (p->GetVarType() != VAR_DESIGNED && p->GetDataType() != DT_CATEGORY)
                p->SetVarLevelType(3);
    UpdatePredefinedSets();
    // A loaded user set may name numbers beyond the table's counts; those members go before
    // anything uses them as indices.
    ClipUserSets();
    // A table without values (an empty one holds no matrix) has no buffers to refresh.
    if (const CMatrix* m = m_plMatrices.empty() ? nullptr : GetRawDataMatrix();
        m && m->GetDataStorage() == MDS_MEMORY)
        RefreshVarDataBufs();
    // The companions of another save, all in one message.
    ReportForeignCompanions();
}

void CRawData::PreSaveToFile(const std::string& sFileName, CUser* pUser)
{
    CData::PreSaveToFile(sFileName, pUser);
    // The table file and its companions carry the same stamp: a load can tell a companion of
    // another save.
    m_nSaveStamp = MakeSaveStamp();
    // Brings the present records into m_DataDefs. AddCompanionFiles writes m_DataDefs as it
    // stands, so the flush has to come before it, or the companion would hold older properties.
    FlushDataDefaults();
}

void CRawData::PostSaveToFile(const std::string& sFileName, CUser* pUser)
{
    CData::PostSaveToFile(sFileName, pUser);
}

void CRawData::AddCompanionFiles(const std::string& sFileName, CUser* pUser, plat::CSafeSaveGroup& group)
{
    // The companion joins the same save group as the table file. If no companion name can be
    // formed, the save ends with an exception instead of going on without the weights and default
    // sets.
    CData::AddCompanionFiles(sFileName, pUser, group);
    const std::string sDefs = GetDefaultsFileName(sFileName);
    if (sDefs.empty())
        throw CExtFileException(CFileException::badPath, sFileName);
    PrepareDataDefaultsSave();
    m_DataDefs.SaveIntoGroup(group, sDefs, nullptr, pUser, false);
}

void CRawData::PrepareDataDefaultsSave()
{
    // The companion shows the same creator as the table it belongs to.
    m_DataDefs.SetCreator(GetCreatorProgram(), GetCreatorVersion(), IsCreatorFlag());
    // Written in the current layout, so stamped with a current format number.
    if (m_DataDefs.GetFormatNumber() < FIRST_CURRENT_LAYOUT_FORMAT)
        m_DataDefs.SetFormatNumber(DEFAULT_FORMAT_NUMBER);
    CDirectory& dir = m_DataDefs.GetDirectory();
    // Zero means that the table has no stamp. The field is then deleted, because one kept from an
    // earlier load would mark the companion as belonging to another save.
    if (m_nSaveStamp == 0) {
        dir.DeleteField(DIR_E_DATA_FILE, "sSaveStamp");
        return;
    }
    if (!dir.DirectoryExists(DIR_E_DATA_FILE))
        dir.CreateDirectory(DIR_E_DATA_FILE);
    // Stored as text because the directory's integer items are 32 bits wide and the stamp has 64.
    dir.SetDirItemStr(DIR_E_DATA_FILE, "sSaveStamp", StampText(m_nSaveStamp));
}

bool CRawData::LoadDataDefaults()
{
    // False with an empty error text means there is no companion to load; false with a text means
    // that one was found but left out. Clearing first keeps the text of an earlier load from being
    // mistaken for this one's.
    m_sDataDefsLoadError.clear();
    std::string sDefs = GetDefaultsFileName();
    if (sDefs.empty() || !CKestFile::FileExists(sDefs))
        return false;
    m_sDataDefsLoadError = LeaveOutLinkOfAnotherUser(
        sDefs, "the weights, kept-out samples and variables, test-set marks, segments and default sets are "
               "those of the table file, and a save is refused while the link is there.");
    if (!m_sDataDefsLoadError.empty())
        return false;
    // Loads into a local object, so a failed read or a companion of another save leaves m_DataDefs
    // as it was.
    CDataDefs loaded;
    loaded.Initialize();
    try {
        loaded.LoadFromFile(sDefs);
    } catch (const std::exception& e) {
        // A damaged companion does not stop the table from loading: the text is kept, the failure
        // reported, and the table goes on with its own properties.
        m_sDataDefsLoadError = CaughtExceptionText("loading the data defaults", e);
        ReportCaughtException("loading the data defaults", e);
        return false;
    }
    // A companion of another save (a save stopped between its renames, a table file copied over
    // another's) would apply another table's properties: it is left out, by name.
    const CDirectory& dir = loaded.GetDirectory();
    std::string sStamp;
    const bool bStamped = dir.GetDirItemStr(DIR_E_DATA_FILE, "sSaveStamp", sStamp);
    // A stamped table takes only a companion with the same stamp. An unstamped table skips this
    // comparison and relies on the counts below.
    bool bOther = m_nSaveStamp != 0 && (!bStamped || sStamp != StampText(m_nSaveStamp));
    // The counts are compared only where the companion holds them. One written for 20 samples is
    // left out beside a table of 25, even if the stamps raise no objection.
    int32_t n = 0;
    if (dir.GetDirItemInt(DIR_E_FLUSHED_DATA_DEFAULTS, "nNumSamProps", n) && n != GetNumSam())
        bOther = true;
    if (dir.GetDirItemInt(DIR_E_FLUSHED_DATA_DEFAULTS, "nNumVarProps", n) && n != GetNumVar())
        bOther = true;
    if (bOther) {
        const char* sWhat = "the weights, kept-out samples and variables, test-set marks, segments and "
                            "default sets are those of the table file.";
        m_sDataDefsLoadError = StrFormat("The file\n%s\nwas not saved with\n%s\nand is ignored: %s",
                                         sDefs.c_str(), GetFileName().c_str(), sWhat);
        // Only noted here; PostLoadFromFile reports all such companions together at its end.
        NoteForeignCompanion(sDefs, GetFileName(), sWhat);
        return false;
    }
    m_DataDefs = loaded;
    return true;
}

void CRawData::SaveDataDefaults(CUser* pUser)
{
    // Writes the companion alone, with the table's present stamp, so it still matches the table
    // file on disk. The content is m_DataDefs as last flushed: changes to the records reach the
    // file only if FlushDataDefaults has run since.
    std::string sDefs = GetDefaultsFileName();
    if (sDefs.empty())
        throw CExtFileException(CFileException::badPath, GetFileName());
    CheckCompanionTarget(GetFileName(), sDefs, ECompanion::defaults);
    PrepareDataDefaultsSave();
    m_DataDefs.SaveToFile(sDefs, nullptr, pUser, false);
}

void CRawData::BuildSpecificObjectInfo(CStringList* AplText)
{
    if (!VCHECK(AplText != nullptr, "CRawData::BuildSpecificObjectInfo-1"))
        return;
    CData::BuildSpecificObjectInfo(AplText);
    std::string sType;
    AplText->push_back(StrFormat("Type: %s", FTC2Str(GetFileTypeCode(), sType)));
    AplText->push_back(StrFormat("Size: %ld Samples, %ld Variables", static_cast<long>(GetNumSam()),
                                 static_cast<long>(GetNumVar())));
}

void CRawData::BuildDetailedObjectInfo(CStringList* AplText)
{
    if (!VCHECK(AplText != nullptr, "CRawData::BuildDetailedObjectInfo-1"))
        return;
    CData::BuildDetailedObjectInfo(AplText);
    AplText->push_back(" ");
    AplText->push_back(StrFormat("MixSum: %s", FormatFloat(m_fMixSum, 1, 2).c_str()));
}

// --- stored data defaults -------------------------------------------------------------------------------

void CRawData::FlushDataDefaults()
{
    CDirectory& dir = m_DataDefs.GetDirectory();
    // The directory is built anew each time. Otherwise fields that are not written this time, such
    // as those of interaction variables since removed, would survive and be applied at the next
    // load.
    if (dir.DirectoryExists(DIR_E_FLUSHED_DATA_DEFAULTS))
        dir.DeleteDirectory(DIR_E_FLUSHED_DATA_DEFAULTS);
    dir.CreateDirectory(DIR_E_FLUSHED_DATA_DEFAULTS);
    CDirHandle h = dir.GetDirectoryHandle(DIR_E_FLUSHED_DATA_DEFAULTS);
    if (!VCHECK(!h.IsNull(), "CRawData::FlushDataDefaults-1"))
        return;

    // Empty buffers are not stored; the reader treats an absent field as one without elements, so
    // nothing is lost.
    auto putBytes = [&](const std::string& name, std::vector<uint8_t>&& buf) {
        if (!buf.empty())
            dir.SetDirItemBytes(h, name, std::move(buf));
    };
    size_t n = m_plSamProps.size();
    // Stored even when it is 0: the reader applies the sample fields only if this count is
    // present, and LoadDataDefaults compares it with the table.
    dir.SetDirItemInt(h, "nNumSamProps", static_cast<int32_t>(n));
    const auto& S = m_plSamProps;
    PutWeightFields("Sam", S, putBytes);
    putBytes("SamTestSampleCode",
             PackValues(n, [&](uint8_t* p, size_t i) { rec::PutI32(p, 0, S[i]->GetTestSampleCode()); }));
    putBytes("SamCrossValSegCode",
             PackValues(n, [&](uint8_t* p, size_t i) { rec::PutI32(p, 0, S[i]->GetCrossValSegment()); }));

    size_t m = m_plVarProps.size();
    const auto& V = m_plVarProps;
    dir.SetDirItemInt(h, "nNumVarProps", static_cast<int32_t>(m));
    PutWeightFields("Var", V, putBytes);
    putBytes("VarNoInSubGroup",
             PackValues(m, [&](uint8_t* p, size_t i) { rec::PutI32(p, 0, V[i]->GetNumInSubGroup()); }));

    size_t k = m_plIntVarProps.size();
    // With no interaction variables the count is left out as well, and UnFlushDataDefaults then
    // leaves the interaction variables in memory alone.
    if (k > 0) {
        const auto& I = m_plIntVarProps;
        dir.SetDirItemInt(h, "nNumIntVarProps", static_cast<int32_t>(k));
        PutWeightFields("IntVar", I, putBytes);
        std::string text = m_IntVarSet.GetIntervalString();
        // Rounds up to a multiple of 4 that leaves at least two zero bytes after the text: 2
        // characters give 4 bytes, 3 give 8, 6 give 8 and 7 give 12. The reader can therefore find
        // the end of the text.
        std::vector<uint8_t> block((text.size() + 5) / 4 * 4, 0);
        for (size_t i = 0; i < text.size(); ++i)
            block[i] = static_cast<uint8_t>(text[i]);
        putBytes("IntVarSetInterval", std::move(block));
        const auto& terms = m_IntVarSet.GetVarInteractions().GetTermArray();
        // Each term is narrowed to 32 bits, the element size shared by all the packed fields.
        putBytes("IntArray", PackValues(terms.size(), [&](uint8_t* p, size_t i) {
                     rec::PutI32(p, 0, static_cast<int32_t>(terms[i]));
                 }));
    }
    dir.SetDirItemInt(h, "nDefSamSet", m_nDefSamSet);
    dir.SetDirItemInt(h, "nDefXVarSet", m_nDefXVarSet);
    dir.SetDirItemInt(h, "nDefYVarSet", m_nDefYVarSet);
    // Starts zeroed at the full block size, so bytes beyond the entries written below have a fixed
    // value in the file.
    std::vector<uint8_t> limits(CObjectWarnLimits::BLOCK_BYTES, 0);
    const float* pLimits = m_ObjWarnLimits.GetLimits();
    for (int32_t i = 0; i < CObjectWarnLimits::NUM_ENTRIES; ++i)
        rec::PutF32(limits.data(), 4 * size_t(i), pLimits[i]);
    dir.SetDirItemBytes(h, "ExpObjWarnLimits", std::move(limits));
    dir.SetDirItemFloat(h, "fMixSum", m_fMixSum);
}

bool CRawData::UnFlushDataDefaults()
{
    // Applies the fields piece by piece to the live table. A false answer can therefore come after
    // part of them has already taken effect.
    const CDirectory& dir = m_DataDefs.GetDirectory();
    if (!dir.DirectoryExists(DIR_E_FLUSHED_DATA_DEFAULTS))
        return false;
    CDirHandle h = dir.GetDirectoryHandle(DIR_E_FLUSHED_DATA_DEFAULTS);
    auto tag = [](int n) { return StrFormat("CRawData::UnFlushDataDefaults-%d", n); };
    // Reads one byte field of n 4-byte elements (shorter fields give fewer elements; a field the
    // save left out, as it does for no elements, gives none).
    auto readField = [&](const char* name, int /*nCheck*/, std::vector<uint8_t>& out) {
        // Absence is no failure: the field counts as having no elements, and the records keep
        // their present values.
        if (!dir.GetDirItemBytes(h, name, out))
            out.clear();
        return true;
    };
    auto count4 = [](const std::vector<uint8_t>& b) { return b.size() / 4; };

    int32_t n = 0;
    if (dir.GetDirItemInt(h, "nNumSamProps", n)) {
        // Differing counts are reported, but the work goes on; the limit below keeps the loop
        // inside the records.
        VCHECK(n == GetNumSam(), tag(1).c_str());
        static const char* names[6] = {"SamWeightCode", "SamWeightConstantA", "SamWeightConstantB",
                                       "SamIsKeptOut",  "SamTestSampleCode",  "SamCrossValSegCode"};
        std::vector<uint8_t> f[6];
        for (int i = 0; i < 6; ++i)
            if (!readField(names[i], 2 + i, f[i]))
                return false;
        // Applied no further than the shorter of the stored count, the records and each field.
        size_t limit = std::min<size_t>(size_t(std::max(n, 0)), m_plSamProps.size());
        // With a stored count of 12, 10 records and a field of 32 bytes, the loop visits 10
        // records, but only the first 8 take a value from that field. The last two keep theirs.
        for (size_t i = 0; i < limit; ++i) {
            CSamProps& r = *m_plSamProps[i];
            ApplyWeightFields(r, f, i);
            // These two fields belong to samples only, so they stand outside ApplyWeightFields,
            // with the same test against the field's own length.
            if (i < count4(f[4]))
                r.SetTestSampleCode(rec::GetI32(f[4].data(), 4 * i));
            if (i < count4(f[5]))
                r.SetCrossValSegment(rec::GetI32(f[5].data(), 4 * i));
        }
    }
    int32_t m = 0;
    if (dir.GetDirItemInt(h, "nNumVarProps", m)) {
        VCHECK(m == GetNumVar(), tag(8).c_str());
        static const char* names[5] = {"VarWeightCode", "VarWeightConstantA", "VarWeightConstantB",
                                       "VarIsKeptOut", "VarNoInSubGroup"};
        std::vector<uint8_t> f[5];
        for (int i = 0; i < 5; ++i)
            if (!readField(names[i], 9 + i, f[i]))
                return false;
        // Works as for the samples; a negative stored count becomes 0 and changes no record.
        size_t limit = std::min<size_t>(size_t(std::max(m, 0)), m_plVarProps.size());
        for (size_t i = 0; i < limit; ++i) {
            CVarProps& r = *m_plVarProps[i];
            ApplyWeightFields(r, f, i);
            if (i < count4(f[4]))
                r.SetNumInSubGroup(rec::GetI32(f[4].data(), 4 * i));
        }
    }
    int32_t k = 0;
    if (dir.GetDirItemInt(h, "nNumIntVarProps", k)) {
        static const char* names[4] = {"IntVarWeightCode", "IntVarWeightConstantA", "IntVarWeightConstantB",
                                       "IntVarIsKeptOut"};
        std::vector<uint8_t> f[4];
        for (int i = 0; i < 4; ++i)
            if (!readField(names[i], 14 + i, f[i]))
                return false;
        // The new records are collected in a local list and replace the old ones in one step.
        // Unlike samples and variables, they have no counterpart in the table, so the stored count
        // alone decides how many there are.
        CVarPropsList intVars;
        for (size_t i = 0; i < size_t(std::max(k, 0)); ++i) {
            auto r = std::make_unique<CVarProps>();
            // Fields shorter than the count leave the rest of the records at their initial values,
            // so each one has to be initialised first.
            r->Initialize();
            ApplyWeightFields(*r, f, i);
            intVars.push_back(std::move(r));
        }
        m_plIntVarProps = std::move(intVars);
        std::vector<uint8_t> text, terms;
        if (!readField("IntVarSetInterval", 18, text))
            return false;
        if (!readField("IntArray", 19, terms))
            return false;
        // The length stops at the first zero byte, or at the end of the field if there is none, so
        // the padding added by the flush does not become part of the interval text.
        std::string sInterval(reinterpret_cast<const char*>(text.data()),
                              strnlen(reinterpret_cast<const char*>(text.data()), text.size()));
        // Text that is not a valid stored interval leaves the members of the set as they were.
        // After a valid one the interactions are emptied, because the terms come from their own
        // field below.
        if (CSet::IsValidStoredText(sInterval)) {
            m_IntVarSet.BuildParseTree(sInterval);
            m_IntVarSet.GetVarInteractions().RemoveAll();
        }
        auto& arr = m_IntVarSet.GetVarInteractions().GetTermArray();
        // Replaces all the terms; an absent field gives an empty array.
        arr.resize(count4(terms));
        for (size_t i = 0; i < arr.size(); ++i)
            arr[i] = rec::GetI32(terms.data(), 4 * i);
        // Has to come after both the members and the terms are in place, since it checks the one
        // against the other.
        m_IntVarSet.DropTermsOutsideMembers();
    }
    int32_t v = 0;
    // A field that is absent leaves the number already in the table, here and in the next two.
    if (dir.GetDirItemInt(h, "nDefSamSet", v))
        m_nDefSamSet = v;
    if (dir.GetDirItemInt(h, "nDefXVarSet", v))
        m_nDefXVarSet = v;
    if (dir.GetDirItemInt(h, "nDefYVarSet", v))
        m_nDefYVarSet = v;
    std::vector<uint8_t> limits;
    // The size is checked only when the field is present. The loop reads 14 floats, 56 bytes, so a
    // shorter block is reported and skipped as a whole.
    if (dir.GetDirItemBytes(h, "ExpObjWarnLimits", limits) &&
        VCHECK(limits.size() >= 14 * 4, tag(21).c_str()))
        for (int32_t i = 0; i < 14; ++i)
            m_ObjWarnLimits.SetObjectWarnLimit(i, rec::GetF32(limits.data(), 4 * size_t(i)));
    float f = 0;
    // FlushDataDefaults writes this item last. When it is absent the answer is false, although
    // everything above has been applied.
    if (!dir.GetDirItemFloat(h, "fMixSum", f))
        return false;
    m_fMixSum = f;
    return true;
}

// --- records and matrices ------------------------------------------------------------------------------

CSamProps* CRawData::GetSamProps(int32_t nSamNo)
{
    // Sample numbers start at 1, so sample 1 is element 0. A number outside 1 to the count is
    // reported and answered with null; the record returned still belongs to the table.
    if (!VCHECK(nSamNo >= 1, "CRawData::GetSamProps-1"))
        return nullptr;
    if (!VCHECK(nSamNo <= GetNumSam(), "CRawData::GetSamProps-2"))
        return nullptr;
    return m_plSamProps[size_t(nSamNo - 1)].get();
}

CVarProps* CRawData::GetXVarProps(int32_t nVarNo)
{
    if (!VCHECK(nVarNo >= 1, "CRawData::GetXVarProps-1"))
        return nullptr;
    if (!VCHECK(nVarNo <= GetNumVar(), "CRawData::GetXVarProps-2"))
        return nullptr;
    return m_plVarProps[size_t(nVarNo - 1)].get();
}

CMatrix* CRawData::GetRawDataMatrix()
{
    // An empty list is reported as an error, so code that accepts a table without values, such as
    // PostLoadFromFile, looks at the list before calling this.
    if (!VCHECK(!m_plMatrices.empty(), "CRawData::GetRawDataMatrix-1"))
        return nullptr;
    CMatrix* p = m_plMatrices.front().get();
    if (!VCHECK(p != nullptr, "CRawData::GetRawDataMatrix-2"))
        return nullptr;
    return p;
}

CMatrix* CRawData::FindMatrix(int32_t nID)
{
    if (!VCHECK(!m_plMatrices.empty(), "CRawData::FindMatrix-1"))
        return nullptr;
    if (nID < 0) {
        // A negative number is reported as a misuse, while an id that no matrix has gives null
        // without a report.
        VCHECK(false, "CRawData::FindMatrix-2");
        return nullptr;
    }
    for (auto& m : m_plMatrices)
        if (m->GetMatrixId() == nID)
            return m.get();
    return nullptr;
}

SVectorPropsRef CRawData::GetVectorProps(int32_t nDimensionKind)
{
    SVectorPropsRef r;
    // Kinds 1 and 2 both lead to the variable records and 3 to the sample records. The answer
    // points at the table's own lists, so it is valid only as long as the table is.
    if (nDimensionKind == 1 || nDimensionKind == 2)
        r.pVarProps = &m_plVarProps;
    else if (nDimensionKind == 3)
        r.pSamProps = &m_plSamProps;
    return r;
}

void CRawData::RefreshVarDataBufs()
{
    CMatrix* m = m_plMatrices.empty() ? nullptr : m_plMatrices.front().get();
    // Only a matrix held in memory has a buffer that the records can point into.
    float* buf = (m && m->GetDataStorage() == MDS_MEMORY) ? m->GetDataBuf() : nullptr;
    // Direct column pointers make sense only when the values lie column by column and each record
    // has its own column. If any of this fails, all records get null instead of a wrong address.
    bool ok = buf && m->GetWidth() == GetNumVar() && m->GetDataSequence() == SEQ_COLUMNVISE;
    // Column i starts i times the height into the buffer: with 10 samples the third variable
    // starts at element 20. The product is formed in size_t, so large tables do not overflow 32
    // bits. Any step that replaces the matrix or the variable records has to run this again.
    for (size_t i = 0; i < m_plVarProps.size(); ++i)
        m_plVarProps[i]->SetColData(ok ? buf + i * size_t(m->GetHeight()) : nullptr);
}

void CRawData::SetupVarDataBufs()
{
    CMatrix* m = m_plMatrices.empty() ? nullptr : m_plMatrices.front().get();
    // Both checks only report. The refresh below runs in either case and sets the pointers to null
    // when there is no matrix in memory.
    if (VCHECK(m != nullptr, "CRawData::SetupVarDataBufs-1"))
        VCHECK(m->GetDataStorage() == MDS_MEMORY, "CRawData::SetupVarDataBufs-2");
    RefreshVarDataBufs();
}

void CRawData::SetupRawVectorNumbers()
{
    std::unique_ptr<CMatrixInfo> pMI = CreateMatrixInfo(0, false);
    if (!VCHECK(pMI != nullptr, "CRawData::SetupRawVectorNumbers-1"))
        return;
    const CMatrix* m = pMI->GetMatrixPtr();
    // A record's number is its position plus the start of the matrix: with a start column of 1 the
    // records get 1, 2, 3 and so on. `m` is obtained through pMI, which stays alive until both
    // loops are done.
    for (size_t i = 0; i < m_plVarProps.size(); ++i) {
        m_plVarProps[i]->SetRawVecNo(m->GetStartCol() + int32_t(i));
        m_plVarProps[i]->SetSpare(0);
    }
    for (size_t i = 0; i < m_plSamProps.size(); ++i) {
        m_plSamProps[i]->SetRawVecNo(m->GetStartRow() + int32_t(i));
        m_plSamProps[i]->SetSpare(0);
    }
}

void CRawData::GetAllowedInteractions(CSet* /*pSet*/, int32_t /*nA*/, int32_t /*nB*/)
{
    VCHECK(!"Not implemented!", "CRawData::GetAllowedInteractions");
}

// --- sets ------------------------------------------------------------------------------------------------

CSet& CRawData::PredefinedSet(CSetList& list, int32_t nType, bool bInitialize)
{
    // Returns the first set of the type that is already there, so repeated calls do not add
    // duplicates. A new one goes to the end, which leaves the positions that the default set
    // numbers refer to unchanged.
    for (auto& s : list)
        if (s->GetSetType() == nType)
            return *s;
    auto s = std::make_unique<CSet>();
    if (bInitialize)
        s->Initialize();
    s->SetSetType(nType);
    // Taken before the pointer is moved. The set itself stays where it is on the heap, so the
    // reference remains valid when the list grows.
    CSet& r = *s;
    list.push_back(std::move(s));
    return r;
}

void CRawData::UpdatePredefinedSets()
{
    auto ensure = [](CSetList& list, int32_t nType, int32_t nCount) {
        CSet& set = PredefinedSet(list, nType, false);
        // The interval is rewritten at each call, which is how the set follows the table after
        // vectors are added or deleted. It is set only for a positive count, since 1 to 0 is no
        // interval.
        if (nCount > 0)
            set.SetInterval(1, nCount);
    };
    ensure(m_plSamSets, SET_ALLSAMS, GetNumSam());
    ensure(m_plVarSets, SET_ALLVARS, GetNumVar());
}

void CRawData::RefreshPredefinedSetTypes()
{
    // The variable sets of a three-way table are left as loaded, while the sample sets are treated
    // for all tables.
    if (!Is3DDataSet())
        for (auto& s : m_plVarSets)
            if (s->IsPredefined())
                s->SetSetType(s->GetSetType());
    for (auto& s : m_plSamSets)
        if (s->IsPredefined())
            s->SetSetType(s->GetSetType());
}

void CRawData::ShiftSets(int32_t n, bool bVarSets, bool bRemoval)
{
    for (auto& s : bVarSets ? m_plVarSets : m_plSamSets) {
        // Only user sets move with their vectors. The predefined ones are set from the counts by
        // UpdatePredefinedSets, and a shift as well would count the change twice.
        if (!IsTableUserSet(*s))
            continue;
        if (bRemoval)
            s->RemoveShift(n);
        else
            s->InsertShift(n);
    }
}

void CRawData::ClipUserSets()
{
    auto clip = [](CSetList& list, int32_t nCount) {
        for (auto& s : list) {
            // Sets that are empty or already inside the range are left untouched.
            if (!IsTableUserSet(*s) || s->IsEmpty() || (s->GetMin() >= 1 && s->GetMax() <= nCount))
                continue;
            // With 10 samples and a set of 3 and 9 to 12, `inside` is 3, 9 and 10, so 11 and 12
            // are taken away. With a count of 0 the range is empty and the set loses all its
            // members.
            CSet inside = CSet::Intersection(*s, nCount > 0 ? CSet(1, nCount) : CSet());
            // The outside members are subtracted from a full copy instead of storing the
            // intersection, so whatever the set carries besides its members still comes from the
            // set itself. The object stays the same, and pointers to it remain valid.
            CSet kept = *s;
            kept -= (*s - inside);
            *s = kept;
        }
    };
    clip(m_plSamSets, GetNumSam());
    clip(m_plVarSets, GetNumVar());
}

void CRawData::FinishReshape()
{
    // Called once the matrix and records have their new sizes, because all three steps work from
    // the new counts.
    UpdatePredefinedSets();
    ClipUserSets();
    RefreshVarDataBufs();
}

int32_t CRawData::PositionOf(const CSetList& list, const CSet* p)
{
    // Compares addresses and not contents, so two sets with equal members are told apart.
    // Positions count from 1, which leaves 0 for a set that is not in the list.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == p)
            return int32_t(i + 1);
    return 0;
}

CRawData::SDefaultSets CRawData::RememberDefaultSets() const
{
    // Turns the numbers into pointers, since a number changes its meaning when a set before it is
    // removed. A number outside the list gives null.
    auto at = [](const CSetList& list, int32_t n) -> const CSet* {
        return (n >= 1 && size_t(n) <= list.size()) ? list[size_t(n - 1)].get() : nullptr;
    };
    return {at(m_plSamSets, m_nDefSamSet), at(m_plVarSets, m_nDefXVarSet), at(m_plVarSets, m_nDefYVarSet)};
}

void CRawData::RestoreDefaultSets(const SDefaultSets& d)
{
    auto place = [](const CSetList& list, const CSet* p, int32_t nAllType, int32_t& rn) {
        if (!p)
            return; // a number that named no set stays as it was
        // If the default X set is number 4 and set 2 is removed, its pointer is now found at 3 and
        // the number follows. If the default set itself was removed, the search by type picks the
        // set of all vectors instead. The old pointer is only compared, not followed.
        int32_t pos = PositionOf(list, p);
        if (pos == 0)
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i]->GetSetType() == nAllType)
                    pos = int32_t(i + 1);
        if (pos > 0)
            rn = pos;
    };
    place(m_plSamSets, d.pSam, SET_ALLSAMS, m_nDefSamSet);
    place(m_plVarSets, d.pXVar, SET_ALLVARS, m_nDefXVarSet);
    place(m_plVarSets, d.pYVar, SET_ALLVARS, m_nDefYVarSet);
}

CSet* CRawData::GetSamSet(const char* sSetName)
{
    if (!VCHECK(sSetName != nullptr, "CRawData::GetSamSet-1"))
        return nullptr;
    // The first match in list order wins; AddSamSet refuses a name that is already in use.
    for (auto& s : m_plSamSets)
        if (SameText(s->GetSetName(), sSetName))
            return s.get();
    return nullptr;
}

CSet* CRawData::GetVarSet(const char* sSetName)
{
    if (!VCHECK(sSetName != nullptr, "CRawData::GetVarSet-1"))
        return nullptr;
    for (auto& s : m_plVarSets)
        if (SameText(s->GetSetName(), sSetName))
            return s.get();
    return nullptr;
}

CSet* CRawData::FindSamSetByType(int32_t nType)
{
    // Several user sets can share one type, so a search by such a type would have no single
    // answer.
    if (IsUserSetType(nType))
        return nullptr;
    for (auto& s : m_plSamSets)
        if (s->GetSetType() == nType)
            return s.get();
    return nullptr;
}

CSet* CRawData::FindVarSetByType(int32_t nType)
{
    if (IsUserSetType(nType))
        return nullptr;
    for (auto& s : m_plVarSets)
        if (s->GetSetType() == nType)
            return s.get();
    return nullptr;
}

int32_t CRawData::AddSamSet(std::unique_ptr<CSet> ApSamSet)
{
    // The method takes the set over at the call: if a check refuses it, it is destroyed on return
    // and the table is unchanged. The answer is the set's position counted from 1, as the default
    // set numbers use it, or 0 when refused.
    if (!VCHECK(ApSamSet != nullptr, "CRawData::AddSamSet-1"))
        return 0;
    if (!VCHECK(ApSamSet->GetSetType() != SET_ANY && ApSamSet->IsSampleSet(), "CRawData::AddSamSet-2"))
        return 0;
    if (!VCHECK(!ApSamSet->IsPredefined(), "CRawData::AddSamSet-3"))
        return 0;
    if (!VCHECK(!SamSetExists(ApSamSet->GetSetName().c_str()), "CRawData::AddSamSet-4"))
        return 0;
    m_plSamSets.push_back(std::move(ApSamSet));
    // The set may have been made without regard to this table's size, so members beyond the sample
    // count are dropped.
    ClipUserSets();
    return GetNumSam() >= 0 ? int32_t(m_plSamSets.size()) : 0;
}

int32_t CRawData::AddVarSet(std::unique_ptr<CSet> ApVarSet)
{
    if (!VCHECK(ApVarSet != nullptr, "CRawData::AddVarSet-1"))
        return 0;
    if (!VCHECK(ApVarSet->GetSetType() != SET_ANY && ApVarSet->IsVariableSet(), "CRawData::AddVarSet-2"))
        return 0;
    if (!VCHECK(!ApVarSet->IsPredefined(), "CRawData::AddVarSet-3"))
        return 0;
    // Variable sets and sample sets live in separate lists, so a name needs to be unique only
    // within its own.
    if (!VCHECK(!VarSetExists(ApVarSet->GetSetName().c_str()), "CRawData::AddVarSet-4"))
        return 0;
    m_plVarSets.push_back(std::move(ApVarSet));
    ClipUserSets();
    return int32_t(m_plVarSets.size());
}

std::unique_ptr<CSet> CRawData::RemoveSamSet(const char* AsSamSetName)
{
    if (!VCHECK(AsSamSetName != nullptr, "CRawData::RemoveSamSet-1"))
        return nullptr;
    CSet* p = GetSamSet(AsSamSetName);
    // An unknown name and a set that spans the whole mode both give null without a report;
    // RestoreDefaultSets needs the latter to fall back on.
    if (!p || IsTableAllSet(*p))
        return nullptr;
    int32_t pos = PositionOf(m_plSamSets, p);
    if (!VCHECK(pos > 0, "CRawData::RemoveSamSet-2"))
        return nullptr;
    // The defaults must be remembered before the list changes, while their numbers still name the
    // right sets.
    SDefaultSets d = RememberDefaultSets();
    // The move leaves a null entry in the list, so the entry is erased before RestoreDefaultSets
    // walks the list. The caller owns the set that is returned.
    std::unique_ptr<CSet> out = std::move(m_plSamSets[size_t(pos - 1)]);
    m_plSamSets.erase(m_plSamSets.begin() + (pos - 1));
    RestoreDefaultSets(d);
    return out;
}

std::unique_ptr<CSet> CRawData::RemoveVarSet(const char* AsVarSetName)
{
    if (!VCHECK(AsVarSetName != nullptr, "CRawData::RemoveVarSet-1"))
        return nullptr;
    CSet* p = GetVarSet(AsVarSetName);
    if (!p || IsTableAllSet(*p))
        return nullptr;
    int32_t pos = PositionOf(m_plVarSets, p);
    if (!VCHECK(pos > 0, "CRawData::RemoveVarSet-2"))
        return nullptr;
    // Both the X and the Y default refer to this list. If the removed set served as both, each
    // falls back to the set of all variables.
    SDefaultSets d = RememberDefaultSets();
    std::unique_ptr<CSet> out = std::move(m_plVarSets[size_t(pos - 1)]);
    m_plVarSets.erase(m_plVarSets.begin() + (pos - 1));
    RestoreDefaultSets(d);
    return out;
}

namespace {
void DefaultByName(const CSetList& list, const char* sName, int32_t& rn)
{
    // Runs through the whole list, so the last match would win. A name that is not found leaves
    // the default number as it was.
    for (size_t i = 0; i < list.size(); ++i)
        if (SameText(list[i]->GetSetName(), sName))
            rn = int32_t(i + 1);
}
} // namespace

void CRawData::SetDefSamSet(const char* AsDefSamSetName)
{
    if (VCHECK(AsDefSamSetName != nullptr, "CRawData::SetDefSamSet-1"))
        DefaultByName(m_plSamSets, AsDefSamSetName, m_nDefSamSet);
}

void CRawData::SetDefXVarSet(const char* AsDefXVarSetName)
{
    if (VCHECK(AsDefXVarSetName != nullptr, "CRawData::SetDefXVarSet-1"))
        DefaultByName(m_plVarSets, AsDefXVarSetName, m_nDefXVarSet);
}

void CRawData::SetDefYVarSet(const char* AsDefYVarSetName)
{
    if (VCHECK(AsDefYVarSetName != nullptr, "CRawData::SetDefYVarSet-1"))
        DefaultByName(m_plVarSets, AsDefYVarSetName, m_nDefYVarSet);
}

// --- registration ----------------------------------------------------------------------------------------

void RegisterDataTableClasses()
{
    // Each factory ties a file type code to a class and hands a new object to its caller. The
    // codes have to be registered before objects of these types can be created by code.
    RegisterMatrixStructs();
    RegisterFileableFactory(FTC_DATADEFAULTS, [] { return std::unique_ptr<CFIB>(new CDataDefs); });
    RegisterFileableFactory(FTC_DATA, [] { return std::unique_ptr<CFIB>(new CRawData); });
    RegisterFileableFactory(FTC_DATA_3D, [] { return std::unique_ptr<CFIB>(new CRaw3DData); });
    // Designed tables whose design classes are not registered are read as designed tables.
    for (int32_t n : {FTC_DATA_DES_FRACFACTORIAL, FTC_DATA_DES_FULLFACTORIAL, FTC_DATA_DES_COMBINED,
                      FTC_DATA_DES_CENTRALCOMPOSITE, FTC_DATA_DES_PLACKETTBURMAN, FTC_DATA_DES_BOXBEHNKEN,
                      FTC_DATA_DES_DOPTIMAL, FTC_DATA_DES_LATTICE, FTC_DATA_DES_CENTROID, FTC_DATA_DES_AXIAL,
                      FTC_DATA_DES_DOPTMIXTURE})
        RegisterFallbackFileableFactory(n, [] { return std::unique_ptr<CFIB>(new CRawDesignData); });
}
