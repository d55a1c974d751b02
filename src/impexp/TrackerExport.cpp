/*
 * Checks that a result holds an exportable model, offers its PC and Y variable choices to a
 * chooser, and has the engine write the chosen model to an ".INP" file. ExportTracker builds the
 * offer from a probe model and the result's Y names, and refuses a bad choice before anything is
 * written. The engine call runs inside RunModelExport, with a record of the result in scope, and
 * its status becomes a message or an exception.
 */
#include "impexp/TrackerExport.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "engine/ModelExport.h"
#include "impexp/ModelExportRun.h"
#include "impexp/ResModelExport.h"
#include "impexp/V5ModExport.h"
#include "numeric/Msg.h"
#include "platform/UserHooks.h"
#include "results/ResData.h"
#include "store/KestStdFile.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

// Pads with blanks up to width and never cuts: a path of 40 characters gets 216 blanks at width
// 256, one of 300 stays as it is.
std::string Field(const std::string& s, size_t width)
{
    std::string out = s;
    if (out.size() < width)
        out.resize(width, ' ');
    return out;
}

} // namespace

std::string TrackerModelPath(const STrackerChoice& choice)
{
    std::string folder = choice.sFolder;
    // An empty folder gets no separator, so the path stays relative instead of starting at the
    // root.
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder + choice.sModelName + ".INP";
}

int ExportTracker(CResData* pResData, CTrackerChooser& chooser)
{
    if (!VCHECK_EXPR(pResData != nullptr, "pResData != NULL", "ExportTracker-1"))
        return 3001;
    const int32_t ftc = pResData->GetFileTypeCode();
    if (!VCHECK_EXPR(
            IsExportableModel(pResData) && ftc != FTC_RES_MLR,
            "( nModelFTC == FTC_RES_PCA ) || ( nModelFTC == FTC_RES_PCR ) || ( nModelFTC == FTC_RES_PLS1 ) "
            "|| ( nModelFTC == FTC_RES_PLS2 )",
            "ExportTracker-2"))
        return 3001;
    STrackerOffer offer;
    offer.sResultPath = pResData->GetFileName();
    offer.bPca = ftc == FTC_RES_PCA;
    // The probe only supplies the PC counts; the model that is exported is made anew further down.
    std::unique_ptr<CModel> probe = MakeExportModel(*pResData);
    if (!VCHECK(probe != nullptr, "ExportTracker-3"))
        return 3001;
    offer.nMaxPCs = probe->GetNumPCs();
    // The inner max keeps the upper bound at 1 or more, since clamp is undefined when it lies
    // below the lower one. With at most 5 PCs, a suggestion of 0 becomes 1 and 9 becomes 5.
    offer.nStartPCs = std::clamp(probe->GetSuggestedNumPCs(), 1, std::max(1, offer.nMaxPCs));
    const CSet& keptY = pResData->GetKeepOutYVarSet();
    for (int32_t v = 1; v <= pResData->GetNumYVar(); ++v) {
        // Kept-out variables leave no gap in the offer: with 2 of 3 kept out, position 2 of the
        // list is variable 3.
        if (keptY.HasMember(v))
            continue;
        const CNameList& names = pResData->GetYVarNameList();
        if (!VCHECK_EXPR(static_cast<size_t>(v) <= names.size() && names[static_cast<size_t>(v) - 1],
                         "NamePos != NULL", "ExportTracker-3"))
            return 3001;
        offer.yNames.push_back(names[static_cast<size_t>(v) - 1]->GetName());
    }
    STrackerChoice choice;
    if (!chooser.ChooseTracker(offer, choice) || choice.sModelName.empty())
        return 2;
    // The dialog's checks: an existing folder, PCs within the bounds.
    std::string folder = choice.sFolder.empty() ? std::filesystem::current_path().string() : choice.sFolder;
    std::error_code ec;
    // With the error code argument a failing file system query counts as a missing folder instead
    // of throwing.
    if (!std::filesystem::exists(folder, ec)) {
        InformationMsg("%s\nInvalid path", folder.c_str());
        return 2;
    }
    if (choice.nPCs < offer.nMinPCs || choice.nPCs > offer.nMaxPCs) {
        InformationMsg("Please enter a PC no. between %ld and %ld", static_cast<long>(offer.nMinPCs),
                       static_cast<long>(offer.nMaxPCs));
        return 2;
    }
    if (!offer.bPca && (choice.nYVar < 1 || choice.nYVar > static_cast<int32_t>(offer.yNames.size())))
        return 2;
    choice.sFolder = folder;
    const std::string path = TrackerModelPath(choice);
    return RunModelExport([&] {
        auto record = std::make_unique<CResModelExportData>(pResData);
        record->Initialize();
        std::unique_ptr<CModel> model = MakeExportModel(*pResData);
        // The PC number is set before the copy and the image are made, so that both carry it.
        model->SetNumPCsUsed(choice.nPCs);
        record->GetModelList().push_back(std::make_unique<CModel>(*model));
        const std::vector<uint8_t> image = MakeModelImage(*model);
        const SV5ModArgs names = MakeV5ModArgs(*pResData);
        int32_t status = 0, cause = 0;
        {
            // The inner block ends the scope before any message is shown.
            CExportModelScope scope(*record, CSet());
            EXPTRACKERMOD(Field(path, 256), image.data(), offer.bPca ? -1 : choice.nYVar,
                          names.xNames.empty() ? "" : names.xNames.data(), status, cause);
        }
        switch (status) {
        case 0:
            break;
        case 1:
            InformationMsg("Unable to get write access to Tracker model file '%s'",
                           choice.sModelName.c_str());
            break;
        case 2:
            InformationMsg("Disk full, Tracker model file was deleted");
            break;
        case 3:
            InformationMsg("Out of memory, Tracker model file was deleted");
            break;
        default:
            // Causes from 1000 up carry a file error code, so 1013 gives 13; lower ones become the
            // generic error.
            throw CExtFileException(cause >= 1000 ? cause - 1000 : plat::CFileException::genericException,
                                    pResData->GetFileName());
        }
        return 1;
    });
}

int ExportTrackerFromFile(const char* fileName, CTrackerChooser& chooser)
{
    return ExportModelFromResultFile(fileName,
                                     [&chooser](CResData* pRes) { return ExportTracker(pRes, chooser); });
}
