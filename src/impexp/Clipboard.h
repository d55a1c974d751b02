#pragma once
// The small clipboard layer the exchange handlers talk to: registered format numbers, the
// requested-format record, the data object a paste reads from and the data source a copy offers
// its formats on. The user interface wraps the desktop clipboard in these; tests and the exchange
// driver use the in-memory forms below.

#include "platform/File.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

/// A clipboard format number.
using CLIPFORMAT = uint32_t;

/// The plain text format.
inline constexpr CLIPFORMAT CF_TEXT = 1;

/// The number of a named format, registered on first use (numbers from 0xC000, the same number
/// for the same name for the life of the process). An empty name gives 0.
CLIPFORMAT RegisterClipboardFormat(const std::string& sName);
/// The name of a registered format ("" for CF_TEXT and unknown numbers).
std::string GetClipboardFormatName(CLIPFORMAT cf);

/// The format a clipboard rendering is asked for.
struct FORMATETC {
    CLIPFORMAT cfFormat = 0;
};

/// The size of a clipboard table: columns (cx) and rows (cy).
struct CSize {
    int32_t cx = 0;
    int32_t cy = 0;
};

/// Clipboard or drop data offered to a paste.
class COleDataObject {
public:
    virtual ~COleDataObject() = default;
    /// True when the data hold the format.
    virtual bool IsDataAvailable(CLIPFORMAT cf) const = 0;
    /// The data of the format as a file positioned at its start (the caller owns it), or null.
    virtual std::unique_ptr<plat::CFile> GetFileData(CLIPFORMAT cf) const = 0;
};

/// A data source about to go on the clipboard: records the formats offered for later rendering.
class COleDataSource {
public:
    virtual ~COleDataSource() = default;
    /// Offers a format for delayed rendering.
    virtual void DelayRenderData(CLIPFORMAT cf) { m_aOffered.push_back(cf); }
    const std::vector<CLIPFORMAT>& GetOffered() const { return m_aOffered; }

private:
    std::vector<CLIPFORMAT> m_aOffered;
};

/// Clipboard data held in memory, one byte string per format.
class CMemDataObject : public COleDataObject {
public:
    void SetData(CLIPFORMAT cf, std::string bytes) { m_mData[cf] = std::move(bytes); }
    bool IsDataAvailable(CLIPFORMAT cf) const override { return m_mData.count(cf) != 0; }
    std::unique_ptr<plat::CFile> GetFileData(CLIPFORMAT cf) const override;

private:
    std::map<CLIPFORMAT, std::string> m_mData;
};
