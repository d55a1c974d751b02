/*
 * Turns the pixels of a pane into an image file. SavePlotImage drives the work: it completes the
 * chosen path, refuses an unusable picture, builds the file's bytes in memory and only then
 * touches the disk. BMP bytes are laid out here, the other formats come from the encoder passed
 * in. The refusals and failures it detects end in one shared message, while a cancelled dialog or
 * a declined replacement ends silently.
 */
#include "viewing/PlotImage.h"

#include "base/Format.h"
#include "platform/Exceptions.h"
#include "platform/SafeSave.h"
#include "platform/UserHooks.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <exception>
#include <filesystem>

namespace {

// Stores the low byte first, as BMP requires. The buffer must already reach past the last byte
// written, since nothing is checked here.
void PutU16(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (size_t k = 0; k < 4; ++k)
        b[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

// The index is both the value of EPlotImageFormat and the dialog's filter number, so the three
// orders must change together.
constexpr std::array<const char*, 5> kExtensions = {".bmp", ".jpg", ".gif", ".png", ".tif"};

/// The name's extension, from its last "." (empty when the file name has none).
std::string ExtensionOf(const std::string& sPath)
{
    const size_t slash = sPath.find_last_of('/');
    // A dot before the last slash belongs to a folder: "a.b/plot" has no extension. A trailing dot
    // counts as one, so "plot." yields ".".
    const size_t dot = sPath.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string s = sPath.substr(dot);
    // The cast to unsigned char matters because tolower is undefined for negative values other
    // than EOF.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool WriteWhole(const std::string& sPath, const std::vector<uint8_t>& bytes)
{
    try {
        plat::CSafeSave save(sPath, false, plat::ELinkTarget::writeThrough);
        save.File().Write(bytes.data(), bytes.size());
        // Commit comes last, so an exception while writing leaves before the new content is put in
        // place.
        save.Commit();
        return true;
    } catch (const plat::CException&) {
        return false;
    }
}

ESavePlot Failed()
{
    plat::Hooks().MessageBox(kSavePlotFailed, plat::MB_OK | plat::MB_ICONEXCLAMATION, 0);
    return ESavePlot::Failed;
}

} // namespace

std::optional<EPlotImageFormat> PlotImageFormatOf(const std::string& sPath)
{
    const std::string ext = ExtensionOf(sPath);
    for (size_t k = 0; k < kExtensions.size(); ++k)
        if (ext == kExtensions[k])
            return static_cast<EPlotImageFormat>(k);
    return std::nullopt;
}

const char* PlotImageExtension(EPlotImageFormat f)
{
    return kExtensions[static_cast<size_t>(f)];
}

std::vector<uint8_t> MakePlotBmp(const SPlotPicture& pic)
{
    constexpr size_t kPixels = 14 + 40 + 4;
    // Negative sizes become 0 first; cast directly to size_t they would ask for a huge buffer.
    const size_t cx = static_cast<size_t>(std::max(pic.cx, 0)), cy = static_cast<size_t>(std::max(pic.cy, 0));
    // At four bytes a pixel each row is already a multiple of four, so no row padding is needed. A
    // 2 x 3 picture takes 24 bytes, 82 with the headers.
    const size_t image = cx * cy * 4;
    std::vector<uint8_t> b(kPixels + image, 0);
    b[0] = 'B';
    b[1] = 'M';
    PutU32(b, 2, static_cast<uint32_t>(b.size()));
    PutU32(b, 10, kPixels);
    PutU32(b, 14, 40);
    PutU32(b, 18, static_cast<uint32_t>(cx));
    // A positive height tells readers that the rows run bottom-up, which the copy loop relies on.
    PutU32(b, 22, static_cast<uint32_t>(cy));
    PutU16(b, 26, 1);
    PutU16(b, 28, 32);
    PutU32(b, 34, static_cast<uint32_t>(image));
    // Rows bottom-up, each pixel blue, green, red and a zero byte.
    for (size_t y = 0; y < cy && pic.pixels.size() >= cx * cy; ++y) {
        // With cy = 3, file row 0 reads picture row 2. Too few pixels skip the loop and leave the
        // image zeroed.
        const uint32_t* row = pic.pixels.data() + (cy - 1 - y) * cx;
        uint8_t* out = b.data() + kPixels + y * cx * 4;
        for (size_t x = 0; x < cx; ++x) {
            const uint32_t p = row[x];
            out[4 * x] = static_cast<uint8_t>(p);
            out[4 * x + 1] = static_cast<uint8_t>(p >> 8);
            out[4 * x + 2] = static_cast<uint8_t>(p >> 16);
        }
    }
    return b;
}

std::optional<std::string> PlotImagePath(const std::string& sChosen, int32_t nFilter)
{
    if (PlotImageFormatOf(sChosen))
        return sChosen;
    // "plot" with filter 3 becomes "plot.png", while "plot.txt" is refused rather than given a
    // second extension.
    if (!ExtensionOf(sChosen).empty() || nFilter < 0 || nFilter >= static_cast<int32_t>(kExtensions.size()))
        return std::nullopt;
    return sChosen + kExtensions[static_cast<size_t>(nFilter)];
}

ESavePlot SavePlotImage(const std::string& sChosen, int32_t nFilter, const SPlotPicture& pic,
                        IPlotImageEncoder& encoder)
{
    if (sChosen.empty())
        return ESavePlot::Cancelled;
    const std::optional<std::string> path = PlotImagePath(sChosen, nFilter);
    // The signs are tested before the product, which is formed in size_t so that large sizes do
    // not overflow 32 bits.
    if (!path || pic.cx <= 0 || pic.cy <= 0 || pic.pixels.size() != size_t(pic.cx) * size_t(pic.cy))
        return Failed();
    std::error_code ec;
    if (*path != sChosen && std::filesystem::exists(*path, ec)) {
        // The dialog asked about the name as typed; the completed one is asked here.
        const std::string q = StrFormat("%s already exists.\nDo you want to replace it?", path->c_str());
        if (plat::Hooks().MessageBox(q, plat::MB_YESNO | plat::MB_ICONEXCLAMATION | plat::MB_DEFBUTTON2, 0) !=
            plat::IDYES)
            return ESavePlot::Cancelled;
    }
    // PlotImagePath returns only names ending in a known extension, so this optional holds a
    // value.
    const EPlotImageFormat f = *PlotImageFormatOf(*path);
    std::vector<uint8_t> bytes;
    if (f == EPlotImageFormat::Bmp)
        bytes = MakePlotBmp(pic);
    else if (!encoder.Encode(f, pic, bytes) || bytes.empty())
        return Failed();
    return WriteWhole(*path, bytes) ? ESavePlot::Saved : Failed();
}
