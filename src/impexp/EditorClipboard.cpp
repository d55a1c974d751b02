/*
 * Carries whole columns or rows of a data table between editor windows as one binary stream. The
 * handler offers the format, answers questions about waiting data from the stream's head alone,
 * and feeds the full stream to an import target. The writer turns a feeder's Put calls into that
 * stream through one archive, held from InitExport to ExitExport. Apart from the counts, nothing
 * in the stream says where an item belongs: the order of the Put calls is the layout, so reader
 * and writer must change together.
 */
#include "impexp/EditorClipboard.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/MissingValue.h"
#include "datatable/InstrumentInfo.h"
#include "impexp/BuiltinHandlers.h"
#include "matrix/SamProps.h"
#include "matrix/VarProps.h"
#include "sets/Set.h"

namespace {

/// Every column needs at least two class records (2 bytes each) and every cell 4 bytes.
bool FitsStream(int32_t nRows, int32_t nCols, uint64_t nBytesLeft)
{
    // Three rows and two columns need at least 3 * 2 * 4 + (3 + 2) * 4 = 44 bytes. The sign tests
    // come first because a negative count would turn into a huge unsigned one. With both counts at
    // 2^31 - 1 the sum is 2^64 - 4, so the 64-bit arithmetic does not wrap.
    return nRows >= 0 && nCols >= 0 &&
           uint64_t(nRows) * uint64_t(nCols) * 4 + (uint64_t(nRows) + uint64_t(nCols)) * 4 <= nBytesLeft;
}

// The counts keep their 0 when ReadHead is told not to read them.
struct SHead {
    int32_t nMagic = 0;
    std::string sSource;
    int32_t nFlag = 0;
    int32_t nRows = 0;
    int32_t nCols = 0;
};

/// Reads items 1 to 5 (false for a wrong magic; nothing after it is read then).
bool ReadHead(plat::CArchive& ar, SHead& h, bool bCounts)
{
    ar >> h.nMagic;
    if (h.nMagic != EDITOR_CLIP_MAGIC)
        return false;
    h.sSource = ar.ReadString();
    ar >> h.nFlag;
    // The orientation query needs no more than the flag, so it stops before the counts.
    if (bCounts)
        ar >> h.nRows >> h.nCols;
    return true;
}

} // namespace

// A format of 0 counts as not registered: CanPaste, InsertClipboardFormats and GetExportInterface
// test for it and then offer nothing.
CVeltEditorImpExpHandler::CVeltEditorImpExpHandler() : m_cfFormat(RegisterClipboardFormat("Kest Data Editor"))
{}

bool CVeltEditorImpExpHandler::CanPaste(const COleDataObject* pData, CLIPFORMAT* pFormat)
{
    if (m_cfFormat == 0 || !pData)
        return false;
    // The format is stored before the data is looked for, so it is set even when the answer is
    // false; callers must go by the result.
    if (pFormat)
        *pFormat = m_cfFormat;
    return pData->IsDataAvailable(m_cfFormat);
}

void CVeltEditorImpExpHandler::InsertClipboardFormats(COleDataSource* pSource)
{
    // Only the format is announced here; the stream is rendered when a paste or drop asks for it.
    if (m_cfFormat != 0 && pSource)
        pSource->DelayRenderData(m_cfFormat);
}

bool CVeltEditorImpExpHandler::GetClipboardSize(plat::CFile* pFile, CSize* pSize)
{
    if (!pFile || !pSize)
        return false;
    // Every reader of the stream rewinds first, so size, orientation and import can be asked for
    // in any order on the same file.
    pFile->SeekToBegin();
    plat::CArchive ar(pFile, plat::CArchive::load);
    SHead h;
    // A head that claims more cells than the stream holds is no table to make room for.
    bool bOk = ReadHead(ar, h, true) && FitsStream(h.nRows, h.nCols, ar.BytesLeft());
    ar.Abort();
    if (!bOk)
        return false;
    // Written only on success: a block of 20 rows and 5 columns gives cx 5 and cy 20.
    pSize->cx = h.nCols;
    pSize->cy = h.nRows;
    return true;
}

int32_t CVeltEditorImpExpHandler::GetClipboardOrientation(plat::CFile* pFile)
{
    if (!pFile)
        return 0;
    pFile->SeekToBegin();
    plat::CArchive ar(pFile, plat::CArchive::load);
    SHead h;
    bool bOk = ReadHead(ar, h, false);
    ar.Abort();
    if (!bOk)
        return 0;
    return h.nFlag != 0 ? 1 : 2;
}

std::unique_ptr<CExportInterface> CVeltEditorImpExpHandler::GetExportInterface(int32_t AiMethod,
                                                                               const FORMATETC* pFormatEtc)
{
    // Tested before the format, so that a file export, which names none, is turned down without a
    // failed check.
    if (AiMethod == emFileExport)
        return nullptr;
    if (!VCHECK(pFormatEtc != nullptr, "CVeltEditorImpExpHandler::GetExportInterface-1"))
        return nullptr;
    if (m_cfFormat == 0 || pFormatEtc->cfFormat != m_cfFormat)
        return nullptr;
    return std::make_unique<CVeltEditorExpInterface>(AiMethod, m_sHandlerName.c_str());
}

int32_t CVeltEditorImpExpHandler::DoImportFile(const std::string&, CImportInterface*)
{
    VCHECK_EXPR(false, "Not implemented!", "CVeltEditorImpExpHandler::DoImportFile");
    return IMPEXP_FAILED;
}

int32_t CVeltEditorImpExpHandler::DoExportFile(const std::string&, CRawData*, CExportInterface*)
{
    VCHECK_EXPR(false, "Not implemented!", "CVeltEditorImpExpHandler::DoExportFile");
    return IMPEXP_FAILED;
}

int32_t CVeltEditorImpExpHandler::DoImportClipboard(plat::CFile* pFile, CImportInterface* pTarget)
{
    if (!VCHECK(pFile && pTarget, "CVeltEditorImpExpHandler::DoImportClipboard-1"))
        return IMPEXP_FAILED;
    pFile->SeekToBegin();
    plat::CArchive ar(pFile, plat::CArchive::load);
    // The magic is read here rather than by ReadHead because a foreign stream must be turned away
    // before InitImport touches the target.
    int32_t nMagic = 0;
    ar >> nMagic;
    if (nMagic != EDITOR_CLIP_MAGIC) {
        ar.Abort();
        return IMPEXP_NOT_EDITOR_DATA;
    }
    pTarget->InitImport();
    // From here on an exception ends the target's import when the guard goes out of scope.
    CImportGuard guard(pTarget);
    try {
        std::string sSource = ar.ReadString();
        int32_t nFlag = 0, nRows = 0, nCols = 0;
        ar >> nFlag >> nRows >> nCols;
        // Checked before the target hears of any row or column; a false count takes the same path
        // as a stream that ends too early.
        if (!FitsStream(nRows, nCols, ar.BytesLeft()))
            ar.Throw(plat::CArchiveException::endOfFile);
        pTarget->SetSourceID(sSource.c_str());
        pTarget->SetSourceKind(nFlag != 0 ? SOURCE_KIND_VARS : SOURCE_KIND_SAMS);
        for (int32_t c = 0; c < nCols; ++c) {
            CVarProps vp;
            CName name;
            ar.ReadClass(RUNTIME_CLASS(CVarProps));
            vp.Serialize(ar);
            ar.ReadClass(RUNTIME_CLASS(CName));
            name.Serialize(ar);
            pTarget->PutVarProps(c, vp);
            pTarget->PutVarName(c, name);
        }
        // FitsStream has shown that nCols * 4 bytes are still there, so this buffer cannot outgrow
        // the rest of the stream.
        std::vector<float> row(static_cast<size_t>(nCols));
        for (int32_t r = 0; r < nRows; ++r) {
            CSamProps sp;
            CName name;
            ar.ReadClass(RUNTIME_CLASS(CSamProps));
            sp.Serialize(ar);
            ar.ReadClass(RUNTIME_CLASS(CName));
            name.Serialize(ar);
            pTarget->PutSamProps(r, sp);
            pTarget->PutSamName(r, name);
            ar.ReadFloats(row.data(), row.size());
            for (int32_t c = 0; c < nCols; ++c)
                pTarget->PutValue(r, c, double(row[size_t(c)]));
        }
        int32_t nParams = 0;
        ar >> nParams;
        // A string takes at least one byte, its length, so a count above the bytes left cannot be
        // true. The sets below are held to two bytes each, the least a class record takes.
        if (nParams < 0 || uint64_t(nParams) > ar.BytesLeft())
            ar.Throw(plat::CArchiveException::endOfFile);
        for (int32_t i = 0; i < nParams; ++i) {
            std::string s = ar.ReadString();
            pTarget->PutInstrParam(s.c_str());
        }
        int32_t nSets = 0;
        ar >> nSets;
        if (nSets < 0 || uint64_t(nSets) * 2 > ar.BytesLeft())
            ar.Throw(plat::CArchiveException::endOfFile);
        for (int32_t i = 0; i < nSets; ++i) {
            CSet set;
            set.Initialize();
            ar.ReadClass(RUNTIME_CLASS(CSet));
            set.Serialize(ar);
            // The type that came with the set is replaced by one that follows the flag: whole
            // variables give SET_ANYVARS, whole samples SET_ANYSAMS.
            set.SetSetType(nFlag != 0 ? SET_ANYVARS : SET_ANYSAMS);
            pTarget->PutSetUpdate(set);
        }
    } catch (...) {
        // Runs before the guard's destructor, so the archive is given up first and the target's
        // import ended after it.
        ar.Abort();
        throw;
    }
    ar.Abort();
    // Released before ExitImport, so that the guard does not end the import a second time.
    guard.Release();
    pTarget->ExitImport();
    return IMPEXP_OK;
}

// --- the writer ------------------------------------------------------------------------------------

CVeltEditorExpInterface::~CVeltEditorExpInterface()
{
    // An archive still held here means that ExitExport did not get to close it, so the stream is
    // incomplete and is given up.
    if (m_pArchive)
        m_pArchive->Abort();
}

// Needs both the base's started flag and the archive. After ExitExport, for example, a late
// PutValue is reported and writes nothing.
bool CVeltEditorExpInterface::Ready(const char* sTag) const
{
    return VCHECK_EXPR(m_bExportStarted && m_pArchive, "m_bExportStarted", sTag);
}

int32_t CVeltEditorExpInterface::InitExport(plat::CFile* ApFile, const char* sSourceID, int32_t nRows,
                                            int32_t nCols, int32_t nKind)
{
    if (!VCHECK(ApFile != nullptr, "CVeltEditorExpInterface::InitExport-1"))
        return IMPEXP_FAILED;
    if (!VCHECK(sSourceID != nullptr, "CVeltEditorExpInterface::InitExport-2"))
        return IMPEXP_FAILED;
    // The head goes out before the base marks the export as started. If writing it throws,
    // CExportGuard sees no started export and the destructor drops the archive. The feeder must
    // then deliver exactly nRows and nCols, since the reader relies on them.
    m_pArchive = std::make_unique<plat::CArchive>(ApFile, plat::CArchive::store, 4096);
    *m_pArchive << EDITOR_CLIP_MAGIC;
    m_pArchive->WriteString(sSourceID);
    *m_pArchive << int32_t(nKind == SOURCE_KIND_VARS ? 1 : 0) << nRows << nCols;
    return CExportInterface::InitExport(ApFile, sSourceID, nRows, nCols, nKind);
}

void CVeltEditorExpInterface::ExitExport()
{
    if (VCHECK(m_pArchive != nullptr, "CVeltEditorExpInterface::ExitExport-1")) {
        // Moved out first, so that m_pArchive is null even if Close throws. The export then still
        // counts as started, and a second ExitExport skips the closing and runs the base's part.
        std::unique_ptr<plat::CArchive> ar = std::move(m_pArchive);
        ar->Close();
    }
    CExportInterface::ExitExport();
}

void CVeltEditorExpInterface::PutValue(int32_t, int32_t, double dValue)
{
    // The position is not written, so cells must come row by row, in column order. Values narrow
    // to float: 0.1 arrives as about 0.100000001.
    if (Ready("CVeltEditorExpInterface::PutValue-1"))
        *m_pArchive << static_cast<float>(dValue);
}

void CVeltEditorExpInterface::PutMissing(int32_t, int32_t)
{
    // Takes the same four bytes as a value, which keeps the cells after it in step.
    if (Ready("CVeltEditorExpInterface::PutMissing-1"))
        *m_pArchive << fMissing;
}

void CVeltEditorExpInterface::PutLevelledValue(int32_t nRow, int32_t nCol, float fStored,
                                               const CVarProps& props)
{
    if (!Ready("CVeltEditorExpInterface::PutLevelledValue-1"))
        return;
    // The base would send a category level to PutText, for which the stream has no form. The code
    // can stay as it is because PutVarProps sends the levels along; a missing category cell also
    // goes out as stored.
    if (props.IsCategoryVar())
        *m_pArchive << fStored;
    else
        CExportInterface::PutLevelledValue(nRow, nCol, fStored, props);
}

void CVeltEditorExpInterface::PutText(int32_t, int32_t, const char*)
{
    VCHECK_EXPR(false, "Not implemented", "CVeltEditorExpInterface::PutText-1");
}

void CVeltEditorExpInterface::PutVarProps(int32_t, const CVarProps& props)
{
    if (!Ready("CVeltEditorExpInterface::PutVarProps-1"))
        return;
    CVarProps copy(props);
    if (copy.GetVarType() == VAR_DESIGNED) {
        copy.SetVarType(VAR_RESPONSE);
        // PutLevelledValue sends the numbers of a continuous variable, not its level codes, so the
        // properties must describe plain values here. A designed category variable keeps its
        // levels, which its codes need.
        if (copy.IsContinuousVar()) {
            copy.SetVarLevelType(VL_REAL_VALUE);
            copy.GetLevels().clear();
        }
    }
    m_pArchive->WriteClass(RUNTIME_CLASS(CVarProps));
    copy.Serialize(*m_pArchive);
}

void CVeltEditorExpInterface::PutSamProps(int32_t, const CSamProps& props)
{
    if (!Ready("CVeltEditorExpInterface::PutSamProps-1"))
        return;
    // Serialize also loads, so it cannot be called on a const object; the copy stands in for it
    // here and in the methods below.
    CSamProps copy(props);
    m_pArchive->WriteClass(RUNTIME_CLASS(CSamProps));
    copy.Serialize(*m_pArchive);
}

void CVeltEditorExpInterface::PutVarName(int32_t, const CName& name)
{
    if (!Ready("CVeltEditorExpInterface::PutVarName-1"))
        return;
    CName copy(name);
    m_pArchive->WriteClass(RUNTIME_CLASS(CName));
    copy.Serialize(*m_pArchive);
}

void CVeltEditorExpInterface::PutSamName(int32_t, const CName& name)
{
    if (!Ready("CVeltEditorExpInterface::PutSamName-1"))
        return;
    CName copy(name);
    m_pArchive->WriteClass(RUNTIME_CLASS(CName));
    copy.Serialize(*m_pArchive);
}

void CVeltEditorExpInterface::PutInstrumentInfo(const CInstrumentInfo& info)
{
    if (!Ready("CVeltEditorExpInterface::PutInstrumentInfo-1"))
        return;
    // Parameters are numbered from 1. With none, the 0 must still be written, because the reader
    // expects this count and that of the sets after the last row.
    int32_t n = info.GetNumInstrParams();
    *m_pArchive << n;
    for (int32_t i = 1; i <= n; ++i)
        m_pArchive->WriteString(info.GetFullInstrParam(i));
}

void CVeltEditorExpInterface::PutSets(const CSetList& sets)
{
    if (!Ready("CVeltEditorExpInterface::PutSets-1"))
        return;
    *m_pArchive << int32_t(sets.size());
    for (const auto& s : sets) {
        CSet copy(*s);
        m_pArchive->WriteClass(RUNTIME_CLASS(CSet));
        copy.Serialize(*m_pArchive);
    }
}

std::unique_ptr<CImpExpHandler> NewEditorHandler()
{
    return std::make_unique<CVeltEditorImpExpHandler>();
}
