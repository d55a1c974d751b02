#pragma once
// One user's defaults and that user's context directory, kept in the file "USERDEFS.<initials>"
// of the system directory (file type 104). The tree holds the sections "General", "FillMissing",
// "Editor", "Viewer", "Guidance" and "Engine", the viewer defaults below "Viewer" (one directory per plot
// type), and whatever other sections the rest of the program keeps there.
//
// Record (276 bytes): 0-259 file information block; 260-275 the context directory's tree record.

#include "store/Directory.h"
#include "store/FIB.h"
#include "store/ViewerDefs.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* DIR_E_GENERAL = "General";
inline constexpr const char* DIR_E_FILLMISS = "FillMissing";
inline constexpr const char* DIR_E_EDITOR = "Editor";
inline constexpr const char* DIR_E_VIEWER = "Viewer";
inline constexpr const char* DIR_E_GUIDANCE = "Guidance";
inline constexpr const char* DIR_E_ENGINE = "Engine";

inline constexpr const char* DIR_F_USERMODE = "UserMode";
inline constexpr const char* DIR_F_MRUSIZE = "MRUSize";
inline constexpr const char* DIR_F_SAVECONTEXT = "SaveContext";
inline constexpr const char* DIR_F_CONFIRMDELETION = "ConfirmDeletion";
inline constexpr const char* DIR_F_KILLSUBWINSONCLOSE = "KillSubwinsOnClose";
inline constexpr const char* DIR_F_COPYDATANOTESTORESULTNOTES = "CopyDataNotesToResultNotes";
inline constexpr const char* DIR_F_AUTOFILLMISS = "AutoFillMissing";
inline constexpr const char* DIR_F_NOTIFY = "NotifyFillMissing";
inline constexpr const char* DIR_F_METHOD = "FillMissingMethod";
inline constexpr const char* DIR_F_SCALE = "ScaleData";
inline constexpr const char* DIR_F_CENT = "CenterData";
inline constexpr const char* DIR_F_GRIDVISIBLE = "GridVisible";
inline constexpr const char* DIR_F_AUTOADJUSTCOLUMNS = "AutoAdjustColumns";
inline constexpr const char* DIR_F_INCLUDENAMEWIDTHS = "IncludeNameWidths";
inline constexpr const char* DIR_F_DECIMALS = "Decimals";
inline constexpr const char* DIR_F_FORMAT = "Format";
inline constexpr const char* DIR_F_MIXCOMPUNIT = "MixCompUnit";
inline constexpr const char* DIR_F_BLACKTEXT = "BlackText";
inline constexpr const char* DIR_F_BLACKGRAPHICS = "BlackGraphics";
inline constexpr const char* DIR_F_OVERVIEWASDEFAULT = "OverviewAsDefault";
inline constexpr const char* DIR_F_REMEMBERPLOTSETTING = "RememberPlotSetting";
inline constexpr const char* DIR_F_DISABLEBROWSERFORLARGEMODELS = "DisableBrowserForLargeModels";
inline constexpr const char* DIR_F_USENUMBERSFORBLANKMARKERS = "UseNumbersForBlankMarkers";
inline constexpr const char* DIR_F_CLIPBOARDFORMAT = "ClipboardFormat";
inline constexpr const char* DIR_F_COLORS = "Colors";
inline constexpr const char* DIR_F_AUTOEXECUTE = "AutoExecute";
inline constexpr const char* DIR_F_THREADS = "Threads";

/// Mixture component units.
inline constexpr int32_t MCU_PERCENTAGES = 0;
inline constexpr int32_t MCU_FRACTIONS = 1;
/// Clipboard formats of plots.
inline constexpr int32_t CLIP_PICTURE = 0;
inline constexpr int32_t CLIP_BITMAP = 1;
/// First colour value of a "Colors" field that holds no stored colours yet.
inline constexpr uint32_t COLORS_NOT_STORED = 0x0FFFFFFFu;

class CUserDefs : public CFIB {
public:
    static constexpr int32_t STRUCT_SIZE = 276;

    CUserDefs() = default;
    CUserDefs(const CUserDefs&) = default;
    CUserDefs& operator=(const CUserDefs&) = default;
    ~CUserDefs() override = default;

    /// File type 104; writes the defaults of the General and Editor sections, the viewer
    /// defaults and the Viewer section into the tree (other sections and fields stay).
    void Initialize() override;
    int64_t GetChunkSize(bool bOwnRecord) const override;
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }
    bool IsFileTypeAccepted(int32_t nFileTypeCode) const override;

    /// Checks each entry the program reads from the loaded tree (its kind and size, and the sizes
    /// of the recent-file list and the decimals within their ranges): one that fails goes, so that
    /// it takes its default and is written anew, and is noted (TakeFailedEntries); then reads the
    /// viewer defaults back, checked the same way. A file of a newer program (a creator version
    /// past this program's) throws CExtFileException with FE_FUTURE_VERSION naming the file, one of
    /// this program's version or an older one with a top record longer than this class's or records
    /// that were never read throws FE_RECORDS_DAMAGED, before any entry is changed.
    void PostLoadFromFile(const std::string& sFileName) override;
    /// The check of PostLoadFromFile for an entry another part of the program reads from the tree
    /// (of kind DFT_INT, DFT_BOOL or DFT_BYTES): where it is there and does not read as that kind,
    /// it goes and is noted for TakeFailedEntries.
    void CheckEntry(const std::string& sSection, const std::string& sField, int32_t nKind);
    /// The entries the last load found failing ("General\\MRUSize"), in the tree's order; the
    /// list is empty afterwards.
    std::vector<std::string> TakeFailedEntries();
    /// Stamps the object, then writes the viewer defaults into the tree.
    void PreSaveToFile(const std::string& sFileName, CUser* pUser) override;
    void BuildCommonObjectInfo(CStringList* AplText) override;
    void BuildSpecificObjectInfo(CStringList* AplText) override;

    CDirectory& GetContextDir() { return ContextDir; }
    const CDirectory& GetContextDir() const { return ContextDir; }
    CViewerDefs& GetViewerDefs() { return m_ViewerDefs; }
    const CViewerDefs& GetViewerDefs() const { return m_ViewerDefs; }

    // General
    void SetGnUserMode(int32_t n);
    int32_t GetGnUserMode() const;
    void SetGnMRUSize(int32_t n);
    int32_t GetGnMRUSize() const;
    void SetGnSaveContext(bool b);
    bool GetGnSaveContext() const;
    void SetGnConfirmDeletion(bool b);
    bool GetGnConfirmDeletion() const;
    void SetGnKillSubwinsOnClose(bool b);
    bool GetGnKillSubwinsOnClose() const;
    void SetGnCopyDataNotesToResultNotes(bool b);
    bool GetGnCopyDataNotesToResultNotes() const;
    // FillMissing
    void SetAutoFillMissing(bool b);
    bool GetAutoFillMissing() const;
    void SetNotifyInfo(bool b);
    bool GetNotifyInfo() const;
    void SetFillMissMethod(int32_t n);
    int32_t GetFillMissMethod() const;
    void SetScaleData(bool b);
    bool GetScaleData() const;
    void SetCenterData(bool b);
    bool GetCenterData() const;
    // Editor
    void SetEdGridVisible(bool b);
    bool GetEdGridVisible() const;
    void SetEdAutoAdjustColumns(bool b);
    bool GetEdAutoAdjustColumns() const;
    void SetEdIncludeNameWidths(bool b);
    bool GetEdIncludeNameWidths() const;
    void SetEdDecimals(int32_t n);
    int32_t GetEdDecimals() const;
    void SetEdFormat(int32_t n);
    int32_t GetEdFormat() const;
    void SetEdMixCompUnit(int32_t n);
    int32_t GetEdMixCompUnit() const;
    // Viewer
    void SetVwBlackText(bool b);
    bool GetVwBlackText() const;
    void SetVwBlackGraphics(bool b);
    bool GetVwBlackGraphics() const;
    void SetVwOverviewAsDefault(bool b);
    bool GetVwOverviewAsDefault() const;
    void SetVwRememberPlotSetting(bool b);
    bool GetVwRememberPlotSetting() const;
    void SetVwDisableBrowserForLargeModels(bool b);
    bool GetVwDisableBrowserForLargeModels() const;
    void SetVwUseNumbersForBlankMarkers(bool b);
    bool GetVwUseNumbersForBlankMarkers() const;
    void SetVwClipboardFormat(int32_t n);
    int32_t GetVwClipboardFormat() const;
    /// Stores a copy of the colour values (at least one: check "CUserDefs::SetVwColors-3").
    void SetVwColors(const uint32_t* pColors, int32_t nCount);
    /// The stored colours; one value COLORS_NOT_STORED when the field is absent.
    std::vector<uint32_t> GetVwColors() const;
    // Guidance
    void SetGdAutoExecuteSimpleSteps(bool b);
    bool GetGdAutoExecuteSimpleSteps() const;
    // Engine: the number of threads of the calculations (0, the default: the cores present; 1: the
    // calling thread alone)
    void SetEnThreads(int32_t n);
    int32_t GetEnThreads() const;

private:
    void SetInt(const char* sSection, const char* sField, int32_t n, const char* sTag);
    void SetBool(const char* sSection, const char* sField, bool b, const char* sTag);
    int32_t GetInt(const char* sSection, const char* sField, int32_t nAbsent, const char* sTag) const;
    bool GetBool(const char* sSection, const char* sField, bool bAbsent, const char* sTag) const;

    CDirectory ContextDir;
    CViewerDefs m_ViewerDefs;
    std::vector<std::string> m_failedEntries;
};
