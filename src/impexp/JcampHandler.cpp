// The JCAMP-DX handler: import of chosen files into one table, export of chosen sets.

#include "impexp/Jcamp.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "datatable/RawData.h"
#include "matrix/VarProps.h"
#include "platform/UserHooks.h"
#include "scopes/RawDataScopeInfo.h"
#include "sets/Set.h"

#include <optional>

namespace {

/// Collects the names and values of a cross of sets (as ExportCrossSet hands them out).
class CCollectSink : public CExportInterface {
public:
    // Every cell starts as missing, so a cell that arrives as text, as missing or not at all needs
    // no further write. For 3 rows and 2 columns that makes 6 values, 2 variable names and 3
    // sample names, the names empty until they are put.
    CCollectSink(int32_t nRows, int32_t nCols)
        : CExportInterface(emFileExport, "JCAMP-DX"), m_nRows(nRows),
          values(size_t(nRows) * size_t(nCols), fMissing), varNames(size_t(nCols)), samNames(size_t(nRows))
    {}
    void PutValue(int32_t r, int32_t c, double v) override
    {
        // The sign tests come before the casts: a negative index cast to size_t wraps round, and
        // the sum could wrap back into the range. Values lie column after column, so with 3 rows
        // the cell at row 1, column 2 is element 1 + 2 * 3 = 7.
        if (r >= 0 && c >= 0 && size_t(r) + size_t(c) * size_t(m_nRows) < values.size())
            values[size_t(r) + size_t(c) * size_t(m_nRows)] = IsMiss(v) ? fMissing : float(v);
    }
    void PutText(int32_t, int32_t, const char*) override {} // a category level: no number
    // Nothing to store, because the constructor has already filled the cell with fMissing.
    void PutMissing(int32_t, int32_t) override {}
    void PutVarProps(int32_t, const CVarProps&) override {}
    void PutSamProps(int32_t, const CSamProps&) override {}
    void PutVarName(int32_t c, const CName& n) override
    {
        if (c >= 0 && size_t(c) < varNames.size())
            varNames[size_t(c)] = n.GetName();
    }
    void PutSamName(int32_t r, const CName& n) override
    {
        if (r >= 0 && size_t(r) < samNames.size())
            samNames[size_t(r)] = n.GetName();
    }
    void PutInstrumentInfo(const CInstrumentInfo&) override {}
    void PutSets(const CSetList&) override {}

    // The distance between neighbouring columns in values; it must stay the row count that values
    // was sized with.
    int32_t m_nRows;
    std::vector<float> values; ///< column after column
    std::vector<std::string> varNames, samNames;
};

// Fills the sink with the cross of both sets, with the export marked as started for just that
// call. The result is always true, and the callers do not look at it.
bool Collect(const CRawData& doc, const CSet& sams, const CSet& vars, CCollectSink& sink)
{
    sink.m_bExportStarted = true;
    CImpExpHandler::ExportCrossSet(doc, sams, vars, &sink);
    sink.m_bExportStarted = false;
    return true;
}

} // namespace

// This and the other Put methods of the class only report that they are not implemented:
// DoExportFile gathers its data through CCollectSink and never sends any to the interface it is
// given.
void CJcampExpInterface::PutValue(int32_t, int32_t, double)
{
    ReportNotImplemented("CJcampExpInterface::PutValue-1");
}
void CJcampExpInterface::PutLevelledValue(int32_t, int32_t, float, const CVarProps&)
{
    ReportNotImplemented("CJcampExpInterface::PutLevelledValue-1");
}
void CJcampExpInterface::PutText(int32_t, int32_t, const char*)
{
    ReportNotImplemented("CJcampExpInterface::PutText-1");
}
void CJcampExpInterface::PutMissing(int32_t, int32_t)
{
    ReportNotImplemented("CJcampExpInterface::PutMissing-1");
}
void CJcampExpInterface::PutVarProps(int32_t, const CVarProps&)
{
    ReportNotImplemented("CJcampExpInterface::PutVarProps-1");
}
void CJcampExpInterface::PutSamProps(int32_t, const CSamProps&)
{
    ReportNotImplemented("CJcampExpInterface::PutSamProps-1");
}
void CJcampExpInterface::PutVarName(int32_t, const CName&)
{
    ReportNotImplemented("CJcampExpInterface::PutVarName-1");
}
void CJcampExpInterface::PutSamName(int32_t, const CName&)
{
    ReportNotImplemented("CJcampExpInterface::PutSamName-1");
}
void CJcampExpInterface::PutInstrumentInfo(const CInstrumentInfo&)
{
    ReportNotImplemented("CJcampExpInterface::PutInstrumentInfo-1");
}
void CJcampExpInterface::PutSets(const CSetList&)
{
    ReportNotImplemented("CJcampExpInterface::PutSets-1");
}

// Import takes two patterns under one label, parted by ";", while export offers only "*.jdx".
CJcampImpExpHandler::CJcampImpExpHandler()
{
    m_sHandlerName = "JCAMP-DX";
    m_sImportFilter = "JCAMP-DX|*.jdx;*.dx|";
    m_nImport = 1;
    m_sExportFilter = "JCAMP-DX|*.jdx|";
    m_nExport = 1;
}

std::unique_ptr<CExportInterface> CJcampImpExpHandler::GetExportInterface(int32_t AiMethod, const FORMATETC*)
{
    if (!VCHECK(AiMethod == emFileExport, "CJcampImpExpHandler::GetExportInterface-1"))
        return nullptr;
    return std::make_unique<CJcampExpInterface>(AiMethod, m_sHandlerName.c_str());
}

// Works in two passes: the first scans the chosen files and settles the size of the whole table,
// the second reads each accepted file into its own block of rows. The target is not touched until
// the first pass is over, so a cancel or a total failure before that leaves it as it was.
int32_t CJcampImpExpHandler::DoImportFile(const std::string& sFileName, CImportInterface* pTarget)
{
    if (!VCHECK(pTarget != nullptr, "CJcampImpExpHandler::DoImportFile-1"))
        return IMPEXP_FAILED;
    CSpectrumImportChoice choice;
    if (Choose(sFileName, choice) != IMPEXP_OK)
        return IMPEXP_NOTHING;
    // Scan the chosen files; those that cannot be read or do not fit the first are left out. The
    // scans keep up to 32 MB of the texts they read for the reading (the rest is read again).
    CJcampUtil& u = m_JcampUtil;
    u.KeepScannedTexts(size_t(32) << 20);
    // Sets the budget for kept texts back to 0 on whichever return leaves the function, and also
    // when an exception does.
    struct SDropKept {
        CJcampUtil& u;
        ~SDropKept() { u.KeepScannedTexts(0); }
    } dropKept{u};
    std::vector<CJcampFile> files;
    for (const std::string& path : choice.asFiles) {
        CJcampFile f;
        f.m_sFileName = path;
        u.m_bIncludeSampleNo = choice.bIncludeSampleNo;
        if (u.CheckJcampFile(f) != JCERR_OK) {
            std::string text = "Reading file " + path + ":\n" + u.m_sErrMsg +
                               "\n\nImport will continue without data from this file!";
            // Cancel gives up the whole import, including files already accepted; OK leaves out
            // only this one.
            if (plat::Hooks().MessageBox(text, plat::MB_OKCANCEL | plat::MB_ICONWARNING, 0) != plat::IDOK)
                return IMPEXP_FAILED;
            continue;
        }
        // The reference is the first file accepted, not the first chosen: if the first one cannot
        // be read, the second is tested against nullptr and becomes the reference.
        if (!IsJcampCompatible(files.empty() ? nullptr : &files.front(), f)) {
            std::string text =
                "The file " + path +
                " does not have the dimensions of the first file and is left out of the import.";
            plat::Hooks().MessageBox(text, plat::MB_OK | plat::MB_ICONWARNING, 0);
            continue;
        }
        files.push_back(std::move(f));
    }
    if (files.empty())
        return IMPEXP_FAILED;
    u.m_nNoOfX = files.front().m_nNoOfX;
    u.m_nNoOfY = files.front().m_nNoOfY;
    u.m_nNoOfFiles = int32_t(files.size());
    m_sProposedDocTitle = spectrum::BaseName(files.front().m_sFileName);
    // Summed in 64 bits so that the limit can be tested before the casts below: two files of
    // 1,500,000,000 rows give 3,000,000,000, which an int32_t cannot hold.
    int64_t nRows = 0;
    for (const CJcampFile& f : files)
        nRows += f.GetMatrixHeight();
    const int32_t nCols = u.m_nNoOfX + u.m_nNoOfY;
    if (nRows > INT32_MAX)
        return IMPEXP_TOO_HIGH;
    // Both ends of a range are inclusive, hence the - 1. These ranges span all files for the
    // CanImport question; the reading loop then narrows the data and sample name ranges to one
    // file at a time.
    u.m_DataRange = CCellRange(0, int32_t(nRows) - 1, 0, nCols - 1);
    u.m_VarNameRange = CCellRange(0, 0, 0, nCols - 1);
    u.m_SamNameRange = CCellRange(0, int32_t(nRows) - 1, 0, 0);
    if (!pTarget->CanImport(u.m_DataRange, u.m_VarNameRange, u.m_SamNameRange))
        return IMPEXP_FAILED;
    pTarget->InitImport();
    CImportGuard guard(pTarget);
    // Shared by all reads through its address, so that ReadJcampFile can tell the first file from
    // the later ones.
    bool bFirst = true;
    int32_t nRow = 0, r = IMPEXP_OK, nDelivered = 0;
    for (const CJcampFile& f : files) {
        const int32_t h = f.GetMatrixHeight();
        // Files of 2 and 3 rows get rows 0 to 1 and 2 to 4.
        u.m_DataRange = CCellRange(nRow, nRow + h - 1, 0, nCols - 1);
        u.m_SamNameRange = CCellRange(nRow, nRow + h - 1, 0, 0);
        u.m_bIncludeSampleNo = choice.bIncludeSampleNo;
        r = u.ReadJcampFile(f, pTarget, &bFirst);
        // A failed read ends the loop, but ExitImport is still called below and the code of the
        // failure is returned.
        if (r != IMPEXP_OK)
            break;
        nDelivered += u.m_bDelivered ? 1 : 0;
        // Advances even when the file delivered nothing, so later files keep the rows planned for
        // them.
        nRow += h;
    }
    guard.Release();
    pTarget->ExitImport();
    // Gone on without every file: a table of empty rows is no import.
    return r == IMPEXP_OK && nDelivered == 0 ? IMPEXP_NOTHING : r;
}

// Offers defaults to the chooser, collects the chosen X and Y blocks in memory, then hands them to
// the writer with the header texts.
int32_t CJcampImpExpHandler::DoExportFile(const std::string& sFileName, CRawData* pDoc,
                                          CExportInterface* pSink)
{
    if (!VCHECK(pDoc != nullptr, "CJcampImpExpHandler::DoExportFile-1"))
        return IMPEXP_FAILED;
    CJcampUtil& u = m_JcampUtil;
    // Set before the SetDefaultParam calls, which look up the header defaults.
    u.m_pInstrPars = &pDoc->GetInstrumentInfo();
    CJcampExportChoice c;
    c.nDataFormat = JC_XYPOINTS;
    c.sTitle = u.SetDefaultParam("##TITLE=", "");
    c.sOrigin = u.SetDefaultParam("##ORIGIN=", "");
    c.sOwner = u.SetDefaultParam("##OWNER=", "");
    c.sSamplingProc = u.SetDefaultParam("##SAMPLING PROCEDURE=", "");
    c.sDataProcessing = u.SetDefaultParam("##DATA PROCESSING=", "");
    c.sDataType = u.SetDefaultParam("##DATA TYPE=", "INFRARED SPECTRUM");
    c.sXUnits = u.SetDefaultParam("##XUNITS=", "NANOMETERS");
    c.sYUnits = u.SetDefaultParam("##YUNITS=", "REFLECTANCE");
    std::optional<CRawDataScopeInfo> ownScope;
    // The own scope is built only when none was set from outside; ownScope keeps it alive until
    // the function returns, so pScope stays valid for the chooser.
    CScopeInfo* pScope = m_pExportScope ? m_pExportScope : &ownScope.emplace(pDoc);
    if (!GetChooser()->ChooseJcampExport(*pDoc, pScope, c))
        return IMPEXP_NOTHING;
    const CSet* pSams = pDoc->GetSamSet(c.sSamSet.c_str());
    const CSet* pX = pDoc->GetVarSet(c.sXVarSet.c_str());
    // An empty name means no Y variables and is allowed; a name that finds no set is caught by the
    // check below.
    const CSet* pY = c.sYVarSet.empty() ? nullptr : pDoc->GetVarSet(c.sYVarSet.c_str());
    if (!VCHECK(pSams && pX && (c.sYVarSet.empty() || pY), "CJcampImpExpHandler::DoExportFile-2"))
        return IMPEXP_FAILED;
    if (pSams->GetSize() < 1 || pX->GetSize() < 1) {
        KestErrorMsg(nullptr,
                     pSams->GetSize() < 1 ? "No sample set selected." : "No x-variable set selected.");
        return IMPEXP_FAILED;
    }
    CCollectSink xs(pSams->GetSize(), pX->GetSize());
    Collect(*pDoc, *pSams, *pX, xs);
    std::unique_ptr<CCollectSink> ys;
    // An empty Y set counts as none: ys stays null, and the writer gets a count of 0, no names and
    // a null pointer.
    if (pY && pY->GetSize() > 0) {
        ys = std::make_unique<CCollectSink>(pSams->GetSize(), pY->GetSize());
        Collect(*pDoc, *pSams, *pY, *ys);
    }
    u.m_nNoOfSam = pSams->GetSize();
    u.m_nNoOfX = pX->GetSize();
    u.m_nNoOfY = ys ? pY->GetSize() : 0;
    u.m_nDataFormat = c.nDataFormat;
    u.m_sTitle = c.sTitle;
    u.m_sOrigin = c.sOrigin;
    u.m_sOwner = c.sOwner;
    u.m_sSamplingProc = c.sSamplingProc;
    u.m_sDataProcessing = c.sDataProcessing;
    u.m_sDataType = c.sDataType;
    u.m_sXUnits = c.sXUnits;
    u.m_sYUnits = c.sYUnits;
    // From here on the header values come straight from the defaults, not from the user's choice.
    u.m_sJcampVersion = u.SetDefaultParam("##JCAMP-DX=", " 4.24");
    u.m_sApcom = u.SetDefaultParam("##APCOM=", "");
    u.m_sAverage = u.SetDefaultParam("##AVERAGE=", "");
    u.m_sGain = u.SetDefaultParam("##GAIN=", "");
    u.m_sBaselineC = u.SetDefaultParam("##BASELINEC=", "");
    u.m_SampleNames = c.bUseSampleNames ? xs.samNames : std::vector<std::string>();
    u.m_XVarNames = xs.varNames;
    u.m_YVarNames = ys ? ys->varNames : std::vector<std::string>();
    (void)pSink; // the export runs through the writer's own steps
    // The pointers lead into xs and ys, which live until the call returns. Both blocks use the
    // same sample set, so a row means the same sample in each.
    return u.WriteJcampFile(sFileName, xs.values.data(), ys ? ys->values.data() : nullptr, c.bUseSampleNames,
                            c.sSampleText);
}

std::unique_ptr<CImpExpHandler> NewJcampHandler()
{
    return std::make_unique<CJcampImpExpHandler>();
}
