#pragma once
// File > Save Plot: what a pane shows written as an image file. The file's extension chooses the
// format (BMP, JPEG, GIF, PNG or TIFF); a name without one takes the chosen filter's. The BMP is
// 32 bits per pixel with one colour-table entry and its pixels at offset 58; the other formats are
// encoded by the window layer. Every file is written whole through a safe save: a failed save
// leaves an existing file as it was, and is told.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class EPlotImageFormat : uint8_t { Bmp, Jpeg, Gif, Png, Tiff };

/// The dialog's title and its filters, in the order of the formats.
inline constexpr const char* kSavePlotTitle = "Save Plot";
inline constexpr const char* kSavePlotFilter =
    "Bitmap (*.bmp)|*.bmp|jpeg  (*.jpg)|*.jpg|gif  (*.gif)|*.gif|portable network graphics (*.png)|*.png|"
    "TIFF (*.tif)|*.tif";
inline constexpr const char* kSavePlotFailed = "Couldn't save the plot as image";

/// The format of a name's extension (its text from the last "." of the name, in any case).
std::optional<EPlotImageFormat> PlotImageFormatOf(const std::string& sPath);
/// The extension of a format (".bmp", ".jpg", ".gif", ".png", ".tif").
const char* PlotImageExtension(EPlotImageFormat f);

/// A picture: cx × cy pixels 0x00RRGGBB, rows from the top.
struct SPlotPicture {
    int32_t cx = 0, cy = 0;
    std::vector<uint32_t> pixels;
};

/// The BMP file of a picture.
std::vector<uint8_t> MakePlotBmp(const SPlotPicture& pic);

/// Encodes a picture as one of the formats other than BMP; false when it cannot.
class IPlotImageEncoder {
public:
    virtual ~IPlotImageEncoder() = default;
    virtual bool Encode(EPlotImageFormat f, const SPlotPicture& pic, std::vector<uint8_t>& out) = 0;
};

/// The path a chosen name is saved under: the name itself when its extension is one of the five;
/// with the extension of the filter (0 to 4) appended when it has none; nothing for another one.
std::optional<std::string> PlotImagePath(const std::string& sChosen, int32_t nFilter);

enum class ESavePlot : uint8_t { Saved, Cancelled, Failed };

/// Saves the picture under a chosen name (empty: the dialog was cancelled, nothing is written).
/// A name with another extension, a picture without pixels, an encoding or a write that fails
/// writes nothing and shows kSavePlotFailed. A name without extension whose completed name exists
/// asks before it is replaced.
ESavePlot SavePlotImage(const std::string& sChosen, int32_t nFilter, const SPlotPicture& pic,
                        IPlotImageEncoder& encoder);
