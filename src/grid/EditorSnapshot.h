#pragma once
// Selected vectors of a grid carried out to the clipboard or a drag: the snapshot (values
// column-major, names, records, instrument parameters and the travelling sets, all in screen
// order) taken at Copy or at the start of a drag, the data source that renders it on demand in
// any format of the copy handlers, the data object a paste reads such a source through, and the
// clipboard as the core sees it.

#include "datatable/InstrumentInfo.h"
#include "impexp/Clipboard.h"
#include "impexp/ExportInterface.h"
#include "matrix/SamProps.h"
#include "matrix/VarProps.h"
#include "sets/Set.h"
#include "store/SmallRecords.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CGridRenderer;

/// The identifier of data copied from a dialog grid.
inline constexpr const char* SNAPSHOT_DUMMY_ID = "DummyID";

class CEditorSnapshot {
public:
    CEditorSnapshot() = default;
    virtual ~CEditorSnapshot() = default;
    CEditorSnapshot(const CEditorSnapshot&) = delete;
    CEditorSnapshot& operator=(const CEditorSnapshot&) = delete;

    /// Captures the selected vectors of the renderer in screen order, whole vectors only: every
    /// row of each selected column (orientation 1), or every column of each selected row
    /// (orientation 2). Checks "CEditorSnapshot::Initialize-1" (not yet captured), "-2" (a
    /// selection exists) and "-3" (every record and name is there); nothing is captured after a
    /// failed check. Sizes above the grid's limits raise the memory exception.
    void Initialize(const CGridRenderer& r, const std::string& sName, const CInstrumentInfo& info,
                    const CSetList& sets);
    bool IsCaptured() const { return m_bCaptured; }

    /// Writes the snapshot through the export interface into the file: false when the interface
    /// refuses to start. An exception after the start ends the export and passes on. Checks
    /// "CEditorSnapshot::Render-1" (a file).
    bool Render(plat::CFile* pFile, CExportInterface& x) const;

    int32_t GetNumCols() const { return m_nCols; }
    int32_t GetNumRows() const { return m_nRows; }
    /// 1 whole variables, 2 whole samples.
    int32_t GetOrientation() const { return m_nOrientation; }
    const std::string& GetName() const { return m_sName; }
    /// The value of captured row i and column j (from 0).
    float GetValue(int32_t i, int32_t j) const
    {
        return m_afCellData[size_t(i) + size_t(j) * size_t(m_nRows)];
    }
    const std::vector<float>& GetCellData() const { return m_afCellData; }
    const CVarProps& GetVarProps(int32_t j) const { return *m_varProps[size_t(j)]; }
    const CSamProps& GetSamProps(int32_t i) const { return *m_samProps[size_t(i)]; }
    const CName& GetVarName(int32_t j) const { return *m_varNames[size_t(j)]; }
    const CName& GetSamName(int32_t i) const { return *m_samNames[size_t(i)]; }
    const CInstrumentInfo& GetInstrumentInfo() const { return m_InstrumentInfo; }
    const CSetList& GetSets() const { return m_sets; }

private:
    bool m_bCaptured = false;
    int32_t m_nCols = 0;
    int32_t m_nRows = 0;
    int32_t m_nOrientation = 0;
    std::string m_sName;
    std::vector<std::unique_ptr<CVarProps>> m_varProps;
    std::vector<std::unique_ptr<CSamProps>> m_samProps;
    std::vector<std::unique_ptr<CName>> m_varNames;
    std::vector<std::unique_ptr<CName>> m_samNames;
    std::vector<float> m_afCellData;
    CInstrumentInfo m_InstrumentInfo;
    CSetList m_sets;
};

/// One snapshot offered in the formats of the copy handlers, each rendered when asked for.
class CEditorDataSource : public COleDataSource {
public:
    CEditorDataSource() = default;
    CEditorSnapshot& GetSnapshot() { return m_Snapshot; }
    const CEditorSnapshot& GetSnapshot() const { return m_Snapshot; }
    /// Renders a format into the file: the first copy handler with an export interface for the
    /// clipboard and that format writes it; when it throws, the next one is tried. False when no
    /// handler rendered it.
    bool RenderFileData(CLIPFORMAT cf, plat::CFile* pFile) const;
    /// The bytes of a format, or nothing when no handler renders it.
    std::optional<std::string> RenderFormat(CLIPFORMAT cf) const;

private:
    CEditorSnapshot m_Snapshot;
};

/// A data source read as clipboard data: each offered format is rendered when first asked for.
class CDataSourceObject : public COleDataObject {
public:
    explicit CDataSourceObject(std::shared_ptr<const CEditorDataSource> p) : m_pSource(std::move(p)) {}
    bool IsDataAvailable(CLIPFORMAT cf) const override;
    std::unique_ptr<plat::CFile> GetFileData(CLIPFORMAT cf) const override;
    const std::shared_ptr<const CEditorDataSource>& GetSource() const { return m_pSource; }

private:
    std::shared_ptr<const CEditorDataSource> m_pSource;
};

/// The sets that travel with a copy of the renderer's selection (caller owns them): of the user's
/// variable sets (selected columns) or sample sets (selected rows), each that shares members with
/// the selection, renumbered to the positions of those members in the copied block (screen
/// order), with its name, type and spectra flag; a variable set keeps the interaction and square
/// terms whose variables were all copied. Predefined sets never travel. Checks
/// "CreateClipboardSetInfo-1" (a selection).
CSetList CreateClipboardSetInfo(const CGridRenderer& r, const CSetList& varSets, const CSetList& samSets);

/// The desktop clipboard as the core sees it.
class IEditorClipboard {
public:
    virtual ~IEditorClipboard() = default;
    /// Puts a data source on the clipboard (the previous contents go); false when it cannot.
    virtual bool SetData(std::shared_ptr<CEditorDataSource> pSource) = 0;
    /// The clipboard's present data, or null when it cannot be opened.
    virtual std::unique_ptr<COleDataObject> GetData() = 0;
};

/// A clipboard held in the process (the default; tests use it): holds the last data source or
/// the raw formats put on it.
class CMemClipboard : public IEditorClipboard {
public:
    bool SetData(std::shared_ptr<CEditorDataSource> pSource) override;
    std::unique_ptr<COleDataObject> GetData() override;
    /// Replaces the contents by raw bytes of formats (another program copied).
    void SetRaw(std::shared_ptr<CMemDataObject> pData);
    void Clear();
    const std::shared_ptr<CEditorDataSource>& GetSource() const { return m_pSource; }
    /// Whether GetData reports a clipboard that cannot be opened.
    bool bFailOpen = false;

private:
    std::shared_ptr<CEditorDataSource> m_pSource;
    std::shared_ptr<CMemDataObject> m_pRaw;
};

/// The clipboard in use (a process-wide CMemClipboard until the user interface installs its own;
/// null restores that default).
IEditorClipboard& EditorClipboard();
void SetEditorClipboard(IEditorClipboard* p);

/// A new data source over a snapshot of the renderer's selection, not on the clipboard (a drag
/// carries it); null after a failure (out of memory or a failed check).
std::shared_ptr<CEditorDataSource> CreateSelectionDataSource(const CGridRenderer& r, const std::string& sName,
                                                             const CInstrumentInfo& info,
                                                             const CSetList& sets);
/// The same, then put on the clipboard; null when building or placing it failed.
std::shared_ptr<CEditorDataSource> CopySelectionToClipboard(const CGridRenderer& r, const std::string& sName,
                                                            const CInstrumentInfo& info,
                                                            const CSetList& sets);
