#pragma once
// The "Export Model" choice for a result file: which of the model formats its type and model
// size allow, which one starts selected, and the dispatch of the chosen format to its export.

#include <cstdint>
#include <string>

class CAsciiModChooser;
class CV5ModChooser;
class CNsasChooser;
class CTrackerChooser;

/// The formats by the numbers of their radio buttons.
inline constexpr int32_t MEXP_ASCIIMOD = 48172, MEXP_V5 = 48173, MEXP_NSAS = 48174, MEXP_VISION = 48175,
                         MEXP_TRACKER = 48177;
inline constexpr int32_t kExportModFormats[] = {MEXP_ASCIIMOD, MEXP_V5, MEXP_NSAS, MEXP_VISION, MEXP_TRACKER};

/// The texts of the formats ("&Ascii-Mod", "&Veltrane 5", "&NSAS", "&Vision", "&Tracker model").
const char* ExportModFormatText(int32_t nFormat);

struct SExportModOffer {
    bool bAsciiMod = true, bV5 = true, bNsas = true, bVision = true, bTracker = true;
    int32_t nSelected = MEXP_ASCIIMOD;
    bool IsEnabled(int32_t nFormat) const;
};

/// The formats offered for a result of type `nFileTypeCode` whose model has size `nModelSize`
/// (MS_FULL ... MS_MICRO; not read for MLR).
SExportModOffer ExportModOffer(int32_t nFileTypeCode, int32_t nModelSize);

/// The model size stored in a result file (0 for an MLR result, whose size is not read). A file
/// that is no result, or fails to load, throws the file's exception.
int32_t ReadResultModelSize(const std::string& sPath, int32_t nFileTypeCode);

/// The option dialogs of the formats.
struct SModelExportChoosers {
    CAsciiModChooser* pAsciiMod = nullptr;
    CV5ModChooser* pV5 = nullptr;
    CNsasChooser* pNsas = nullptr;
    CTrackerChooser* pTracker = nullptr;
};

/// Runs the chosen format's export on the result file: 1 when it succeeded, else 2 (also for a
/// format without a chooser or no format at all).
int DoExportModel(int32_t nFormat, const std::string& sPath, const SModelExportChoosers& choosers);

class CResData;
/// The result viewer's File > Export Model commands (42301 ASCII-MOD, 42302 V5 model, 42303
/// NSAS, 42304 Vision, 42305 Tracker): the command's export of the viewer's result, whose return
/// value is the export's own (2 for another command or a missing chooser).
int ExportModelOfResult(int32_t nCommand, CResData* pResult, const SModelExportChoosers& choosers);
