/*
 * Exports a PCR, PLS or MLR result as an NSAS calibration file. An offer with names, component
 * limits and header defaults is built from the result, a chooser turns it into a choice, and the
 * choice is checked before the constants are fetched and the file image is built in memory and
 * saved. X and Y variables that are kept out are skipped in the same way for the offer and for the
 * constants, so positions in the one fit the other.
 */
#include "impexp/NsasExport.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "impexp/ResModelExport.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "numeric/Msg.h"
#include "platform/SafeSave.h"
#include "results/Model.h"
#include "results/ResData.h"
#include "store/KestStdFile.h"

#include <ctime>
#include <filesystem>
#include <memory>

namespace {

bool IsNsasResult(const CResData* p)
{
    if (!p)
        return false;
    const int32_t c = p->GetFileTypeCode();
    return c == FTC_RES_PCR || c == FTC_RES_PLS1 || c == FTC_RES_PLS2 || c == FTC_RES_MLR;
}

// Local time in the order of the header's date words; tm counts months from 0 and years from 1900,
// hence the two additions.
std::array<int32_t, 6> Now()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// The members 1..n that are not kept out, ascending.
std::vector<int32_t> Used(int32_t n, const CSet& kept)
{
    std::vector<int32_t> v;
    for (int32_t i = 1; i <= n; ++i)
        if (!kept.HasMember(i))
            v.push_back(i);
    return v;
}

// The value of row r, column c (from 1) of plane p (from 1) of a matrix; missing outside.
float At(const CMatrix& m, int32_t r, int32_t c, int32_t p)
{
    if (r < 1 || c < 1 || p < 1 || r > m.GetHeight() || c > m.GetWidth() || p > m.GetDepth())
        return fMissing;
    // Callers count from 1 within the matrix, while GetValue takes indices that begin at the
    // matrix's own start column, row and plane.
    return m.GetValue(m.GetStartCol() + c - 1, m.GetStartRow() + r - 1, m.GetStartPln() + p - 1);
}

} // namespace

// Answers from preset members without asking. A component count of 0 or less means the recommended
// one. The preset comments and math blocks replace those of the offer, so the pretreatments stored
// by the import do not pass through here.
bool CDirectNsasChooser::ChooseNsas(const SNsasOffer& offer, SNsasChoice& choice)
{
    m_Offer = offer;
    choice.sPath = m_sPath;
    choice.nPCs = m_nPCs > 0 ? m_nPCs : offer.nRecommendedPCs;
    choice.nYPos = m_nYPos;
    choice.values = offer.values;
    choice.values.sComments = m_sComments;
    choice.values.math = m_Math;
    return m_bAnswer;
}

// Returns false when the result cannot be exported, and the offer may then be half filled. Names
// are collected for used variables only, in ascending order of their numbers.
bool MakeNsasOffer(CResData& res, bool bVision, SNsasOffer& o)
{
    o = SNsasOffer();
    o.bVision = bVision;
    o.sModelFileName = res.GetFileName();
    o.log = res.GetEventLog();
    const bool bMlr = res.GetFileTypeCode() == FTC_RES_MLR;
    // MLR results have no components: the coefficients of plane 1, no choice.
    if (!bMlr) {
        const std::unique_ptr<CModel> pModel = MakeExportModel(res);
        o.nMaxPCs = pModel ? pModel->GetNumPCs() : 0;
        o.nRecommendedPCs = res.GetRecommendedPC();
        // A recommendation outside 1 to the maximum becomes the maximum: with 5 components, both 0
        // and 7 turn into 5.
        if (o.nRecommendedPCs < 1 || o.nRecommendedPCs > o.nMaxPCs)
            o.nRecommendedPCs = o.nMaxPCs;
    } else {
        o.nRecommendedPCs = 1;
    }
    std::unique_ptr<CMatrixInfo> mi = res.CreateMatrixInfo(39, false);
    if (!VCHECK_EXPR(mi != nullptr, "pMatrixInfo != NULL", "CExportNSASDlg::OnInitDialog-1"))
        return false;
    const CMatrix& b = mi->GetMatrix();
    // Columns are X-variables and rows are Y-variables. The lists hold variable numbers from 1,
    // which is why the start index is added and 1 taken off when the names are read.
    const std::vector<int32_t> xUsed = Used(b.GetWidth(), res.GetKeepOutXVarSet());
    const std::vector<int32_t> yUsed = Used(b.GetHeight(), res.GetKeepOutYVarSet());
    for (int32_t c : xUsed)
        o.xNames.push_back(mi->GetColName(b.GetStartCol() + c - 1));
    for (int32_t r : yUsed)
        o.yNames.push_back(mi->GetRowName(b.GetStartRow() + r - 1));
    if (!VCHECK_EXPR(int32_t(o.xNames.size()) == res.GetNumUsedXVar(),
                     "m_ColNameArray.GetSize() == m_nNumXVars", "CExportNSASDlg::OnInitDialog-2"))
        return false;
    // Kept-out variables count by their numbers in the step check.
    if (const int32_t bad = CheckNsasXNames(o.xNames, xUsed); bad != 0) {
        InformationMsg("The model must contain x-variables with numeric names in an equal spaced increasing "
                       "order. \nX-variable %i is not accepted.",
                       bad);
        return false;
    }
    // The header's defaults: the instrument parameters the NSAS import stored, else these.
    const CInstrumentInfo& info = res.GetDataSetInfo().GetInstrumentInfo();
    // Leaves out untouched when the key is missing, so a text field stays empty and its code in
    // the header becomes 0.
    auto param = [&info](const char* key, std::string& out) {
        if (!info.HasInstrParam(key))
            return false;
        out = info.GetInstrParam(key);
        return true;
    };
    // The default applies only to a missing key; a stored text without a leading number gives 0.
    auto integer = [&](const char* key, int32_t def) {
        std::string s;
        return param(key, s) ? LeadingInt(s) : def;
    };
    // Three states: -1 for a missing key, 1 for "Yes", 0 for any other text.
    auto check = [&](const char* key) {
        std::string s;
        return param(key, s) ? (s == "Yes" ? 1 : 0) : -1;
    };
    SNsasExportValues& v = o.values;
    v.nInstrumentModel = integer("NSAS_InstrumentModel", 6500);
    v.nNumConstituents = integer("NSAS_NumberOfConstituents", 1);
    v.nNumXVars = static_cast<int32_t>(o.xNames.size());
    // This can differ from nNumXVars: a model using 600 of 700 imported points has 700 here and
    // 600 in the other count, and the header stores both.
    v.nNumDataPoints = integer("NSAS_NumberOfDataPoints", v.nNumXVars);
    v.nStartWaveLength =
        integer("NSAS_StartingWaveLength", o.xNames.empty() ? 0 : LeadingInt(o.xNames.front()));
    v.nEndWaveLength = integer("NSAS_EndWaveLength", o.xNames.empty() ? 0 : LeadingInt(o.xNames.back()));
    param("NSAS_CellType", v.sCellType);
    param("NSAS_Volume", v.sVolume);
    param("NSAS_AmpType", v.sAmpType);
    v.nNumScans = integer("NSAS_NumScans", 0);
    v.nSampleTransport = check("NSAS_HasSampleTransport");
    v.nRefInRefPos = check("NSAS_ReferenceAcquiredInRefPos");
    v.nSamInSamPos = check("NSAS_SampleAcquiredInSamPos");
    v.nOnline = check("NSAS_OnlineInstrument");
    // The math pretreatments the import stored (the sheet checks the types against its lists).
    for (int32_t i = 0; i < 3; ++i) {
        const std::string k = "NSAS_Math" + std::to_string(i + 1) + "_";
        SNsasMath& m = v.math[size_t(i)];
        m.nType = integer((k + "Type").c_str(), 0);
        m.nSegment = integer((k + "SegmentSize").c_str(), 2);
        m.nGap = integer((k + "GapSize").c_str(), 2);
        m.nDivisor = integer((k + "DivisorPoint").c_str(), 0);
    }
    const std::array<int32_t, 6> now = Now();
    const char* date[] = {"Day", "Month", "Year", "Hour", "Minute", "Second"};
    for (size_t i = 0; i < 6; ++i)
        v.creation[i] = integer((std::string("NSAS_Creation") + date[i]).c_str(), now[i]);
    // Only a first proposal; ExportNSAS puts in the name of the Y-variable that was chosen.
    if (!o.yNames.empty())
        v.sYName = o.yNames.front();
    return true;
}

// Returns the constant followed by the coefficients of one Y-variable, in the order of the offer's
// X-names. An empty vector means failure, which is unambiguous because NsasConstants returns at
// least 32 elements.
std::vector<float> GetNsasCalibrationConstants(CResData& res, int32_t nYPos, int32_t nPCs)
{
    const bool bMlr = res.GetFileTypeCode() == FTC_RES_MLR;
    std::unique_ptr<CMatrixInfo> b0 = res.CreateMatrixInfo(bMlr ? 40 : 43, false);
    std::unique_ptr<CMatrixInfo> b = res.CreateMatrixInfo(bMlr ? 39 : 42, false);
    if (!VCHECK_EXPR(b0 && b, "pB0 != NULL && pB != NULL", "CExportNSASDlg::GetCalibrationConstants-1"))
        return {};
    const CMatrix& mb = b->GetMatrix();
    const std::vector<int32_t> yUsed = Used(mb.GetHeight(), res.GetKeepOutYVarSet());
    const std::vector<int32_t> xUsed = Used(mb.GetWidth(), res.GetKeepOutXVarSet());
    // MLR results use plane 1 whatever nPCs says; for the others the plane is the number of
    // components.
    const int32_t plane = bMlr ? 1 : nPCs;
    if (!VCHECK_EXPR(nYPos >= 1 && nYPos <= int32_t(yUsed.size()) && plane >= 1 && plane <= mb.GetDepth() &&
                         plane <= b0->GetMatrix().GetDepth(),
                     "IsValidPosition", "CExportNSASDlg::GetCalibrationConstants-2"))
        return {};
    // nYPos counts used variables only, so it must be mapped to a row: with variables 1 to 4 and
    // number 2 kept out, position 2 is row 3.
    const int32_t y = yUsed[static_cast<size_t>(nYPos - 1)];
    std::vector<float> coefs;
    for (int32_t x : xUsed)
        coefs.push_back(At(mb, y, x, plane));
    return NsasConstants(At(b0->GetMatrix(), y, 1, plane), coefs);
}

// Returns 2 when the result type, the offer, the choice or the values are refused, in each case
// before the destination is opened.
int ExportNSAS(CResData* pResData, bool bVision, CNsasChooser& chooser)
{
    if (!VCHECK_EXPR(pResData != nullptr, "pResData != NULL", "ExportNSAS-1") ||
        !VCHECK_EXPR(
            IsNsasResult(pResData),
            "m_nModelFTC == FTC_RES_PCR || m_nModelFTC == FTC_RES_PLS1 || m_nModelFTC == FTC_RES_PLS2 || "
            "m_nModelFTC == FTC_RES_MLR",
            "ExportNSAS-2"))
        return 2;
    try {
        SNsasOffer offer;
        if (!MakeNsasOffer(*pResData, bVision, offer))
            return 2;
        SNsasChoice choice;
        if (!chooser.ChooseNsas(offer, choice))
            return 2;
        if (choice.sPath.empty()) {
            InformationMsg("No filename entered");
            return 2;
        }
        // The check is skipped when the offer has no component count; GetNsasCalibrationConstants
        // still tests the plane against both matrices.
        if (offer.nMaxPCs > 0 && (choice.nPCs < 1 || choice.nPCs > offer.nMaxPCs)) {
            InformationMsg("Please enter a PC no. between %ld and %ld", 1L, static_cast<long>(offer.nMaxPCs));
            return 2;
        }
        if (!VCHECK_EXPR(choice.nYPos >= 1 && choice.nYPos <= int32_t(offer.yNames.size()),
                         "IsValidYPosition", "ExportNSAS-3"))
            return 2;
        // The X count, Y-name and export time are set here over whatever the chooser returned, so
        // that the header agrees with the constants and the wavelength table.
        SNsasExportValues v = choice.values;
        v.nNumXVars = static_cast<int32_t>(offer.xNames.size());
        v.sYName = offer.yNames[static_cast<size_t>(choice.nYPos - 1)];
        v.exported = Now();
        std::array<uint8_t, 512> header{};
        const std::vector<float> constants =
            GetNsasCalibrationConstants(*pResData, choice.nYPos, choice.nPCs);
        std::string image;
        // Values that do not fit the file's 16-bit words are refused before anything is written.
        if (constants.empty() || !FillNsasHeader(v, header) ||
            !BuildNsasCalFile(header, constants, offer.xNames, image)) {
            InformationMsg("Unable to export model file");
            return 2;
        }
        try {
            plat::CSafeSave save(choice.sPath, false, plat::ELinkTarget::writeThrough);
            save.File().Write(image.data(), image.size());
            save.Commit();
        } catch (const CInternErrException&) {
            throw;
        } catch (const std::exception& e) {
            ReportCaughtException("Unable to open destination model file", e);
        }
        return 1;
    } catch (const CInternErrException&) {
        throw;
    } catch (const std::exception& e) {
        ReportCaughtException("Unable to export model file", e);
        return 2;
    }
}

// Loads the result from disk and hands it to ExportNSAS. A null name is treated as an empty one
// and reported as a file not found.
int ExportNSASFromFile(const char* fileName, bool bVision, CNsasChooser& chooser)
{
    try {
        const std::string path = fileName ? fileName : "";
        std::error_code ec;
        if (path.empty() || !std::filesystem::is_regular_file(path, ec))
            throw CExtFileException(plat::CFileException::fileNotFound, path);
        const int32_t code = CKestStdFile::GetFileTypeCode(path);
        // An object is created only for result file types. The cast below gives null both when
        // there is none and when it is not a CResData, so one test covers both cases.
        std::unique_ptr<CFIB> obj = IsResultFileType(code) ? CQORAStdFile::NewFileableObject(code) : nullptr;
        auto* pRes = dynamic_cast<CResData*>(obj.get());
        if (!pRes)
            throw CExtFileException(FE_NOT_RESULT_DATA_FILE, path);
        pRes->Initialize();
        pRes->FastLoadFromFile(path.c_str(), MDS_MEMORY, true, false, false);
        // obj still owns the result and must live until the export returns, because pRes only
        // borrows it.
        return ExportNSAS(pRes, bVision, chooser);
    } catch (const CInternErrException&) {
        throw;
    } catch (const std::exception& e) {
        ReportCaughtException("Unable to export model file", e);
        return 2;
    }
}
