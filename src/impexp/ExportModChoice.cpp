/*
 * Turns a result's type code and model size into the set of exports that can be chosen, then
 * routes the choice to its exporter. ReadResultModelSize supplies the size that ExportModOffer
 * needs, and DoExportModel takes a format number and a path. ExportModelOfResult serves menu
 * commands instead and works on a result already in memory. Both dispatchers need the chosen
 * format's chooser and give 2 without it.
 */
#include "impexp/ExportModChoice.h"

#include "base/Codes.h"
#include "base/Exceptions.h"
#include "impexp/AsciiModExport.h"
#include "impexp/NsasExport.h"
#include "impexp/TrackerExport.h"
#include "impexp/V5ModExport.h"
#include "results/Model.h"
#include "results/ResData.h"
#include "store/KestStdFile.h"

#include <filesystem>
#include <memory>

const char* ExportModFormatText(int32_t nFormat)
{
    switch (nFormat) {
    case MEXP_ASCIIMOD:
        return "&Ascii-Mod";
    case MEXP_V5:
        return "&Veltrane 5";
    case MEXP_NSAS:
        return "&NSAS";
    case MEXP_VISION:
        return "&Vision";
    case MEXP_TRACKER:
        return "&Tracker model";
    default:
        return "";
    }
}

bool SExportModOffer::IsEnabled(int32_t nFormat) const
{
    switch (nFormat) {
    case MEXP_ASCIIMOD:
        return bAsciiMod;
    case MEXP_V5:
        return bV5;
    case MEXP_NSAS:
        return bNsas;
    case MEXP_VISION:
        return bVision;
    case MEXP_TRACKER:
        return bTracker;
    default:
        return false;
    }
}

SExportModOffer ExportModOffer(int32_t nFileTypeCode, int32_t nModelSize)
{
    // Starts with every format enabled and ASCII-Mod selected; the branches below only switch
    // formats off.
    SExportModOffer o;
    const bool bSmall = nModelSize == MS_MINIMUM || nModelSize == MS_MICRO;
    if (nFileTypeCode == FTC_RES_PCA) {
        o.bNsas = o.bVision = false;
        o.bAsciiMod = o.bV5 = !bSmall;
        // A small PCA model leaves Tracker as the one enabled format, so the default selection
        // would rest on a disabled one.
        if (bSmall)
            o.nSelected = MEXP_TRACKER;
    } else if (nFileTypeCode == FTC_RES_MLR) {
        o.bV5 = o.bTracker = false;
    } else {
        o.bV5 = o.bNsas = o.bVision = !bSmall;
        // MS_MINIMUM therefore offers ASCII-Mod and Tracker, MS_MICRO ASCII-Mod alone.
        o.bTracker = nModelSize != MS_MICRO;
    }
    return o;
}

int32_t ReadResultModelSize(const std::string& sPath, int32_t nFileTypeCode)
{
    if (nFileTypeCode == FTC_RES_MLR)
        return 0;
    std::error_code ec;
    // With ec passed, a failed status query does not throw but yields false, so it ends as
    // fileNotFound, as a directory does.
    if (!std::filesystem::is_regular_file(sPath, ec))
        throw CExtFileException(plat::CFileException::fileNotFound, sPath);
    std::unique_ptr<CFIB> obj =
        IsResultFileType(nFileTypeCode) ? CQORAStdFile::NewFileableObject(nFileTypeCode) : nullptr;
    // The cast of a null obj is null too, so a type code that is no result and an object of
    // another class share one exception. obj keeps ownership.
    auto* pRes = dynamic_cast<CResData*>(obj.get());
    if (!pRes)
        throw CExtFileException(FE_NOT_RESULT_DATA_FILE, sPath);
    pRes->Initialize();
    pRes->FastLoadFromFile(sPath.c_str(), MDS_MEMORY, true, false, false);
    return pRes->GetModelSize();
}

int DoExportModel(int32_t nFormat, const std::string& sPath, const SModelExportChoosers& c)
{
    int r = 2;
    const char* f = sPath.c_str();
    switch (nFormat) {
    case MEXP_ASCIIMOD:
        r = c.pAsciiMod ? ExportASCIIMODFile(f, *c.pAsciiMod) : 2;
        break;
    case MEXP_V5:
        r = c.pV5 ? ExportV5ModFromFile(f, *c.pV5) : 2;
        break;
    case MEXP_NSAS:
    case MEXP_VISION:
        r = c.pNsas ? ExportNSASFromFile(f, nFormat == MEXP_VISION, *c.pNsas) : 2;
        break;
    case MEXP_TRACKER:
        r = c.pTracker ? ExportTrackerFromFile(f, *c.pTracker) : 2;
        break;
    default:
        break;
    }
    // Folds whatever else an exporter returns into 2, unlike ExportModelOfResult.
    return r == 1 ? 1 : 2;
}

int ExportModelOfResult(int32_t nCommand, CResData* pResult, const SModelExportChoosers& c)
{
    switch (nCommand) {
    case 42301:
        return c.pAsciiMod ? ExportASCIIMOD(pResult, *c.pAsciiMod) : 2;
    case 42302:
        return c.pV5 ? ExportV5Mod(pResult, *c.pV5) : 2;
    case 42303:
    case 42304:
        // NSAS and Vision share one exporter; the flag is true for Vision (42304).
        return c.pNsas ? ExportNSAS(pResult, nCommand == 42304, *c.pNsas) : 2;
    case 42305:
        return c.pTracker ? ExportTracker(pResult, *c.pTracker) : 2;
    default:
        return 2;
    }
}
