// Spreadsheet files through the database service: the input as an .xls workbook, its first
// worksheet imported with both name ranges, as the import command does with the direct chooser.
// An input that is no compound file (nor a zip) is taken as the workbook stream itself and put
// into a compound file first, so that the records reach the workbook reader directly.

#include "FuzzSupport.h"

#include "datatable/RawData.h"
#include "impexp/Biff.h"
#include "impexp/TableImportTarget.h"
#include "platform/dbservice/XlsFormulaCells.h"

#include <string>
#include <vector>

namespace {

void Put32(std::string& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = char(v >> (8 * i) & 0xFF);
}

void Put16(std::string& b, size_t at, uint32_t v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8 & 0xFF);
}

/// A compound file (512-byte sectors) whose only stream "Workbook" is `stream`, padded to the
/// 4096 bytes below which a stream would live in the mini stream.
std::string CompoundFileOf(std::string stream)
{
    if (stream.size() < 4096)
        stream.resize(4096, '\0');
    const size_t nStream = (stream.size() + 511) / 512;
    size_t nFat = 1;
    while (nFat * 128 < nStream + 1 + nFat)
        ++nFat;
    if (nFat > 109)
        return {};
    const uint32_t dirSector = uint32_t(nStream), fat0 = dirSector + 1;
    std::string b(512 * (1 + nStream + 1 + nFat), '\0');
    b.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    Put16(b, 0x18, 0x3E);
    Put16(b, 0x1A, 3);
    Put16(b, 0x1C, 0xFFFE);
    Put16(b, 0x1E, 9);
    Put16(b, 0x20, 6);
    Put32(b, 0x2C, uint32_t(nFat));
    Put32(b, 0x30, dirSector);
    Put32(b, 0x38, 4096);
    Put32(b, 0x3C, 0xFFFFFFFEu);
    Put32(b, 0x44, 0xFFFFFFFEu);
    for (size_t i = 0; i < 109; ++i)
        Put32(b, 0x4C + 4 * i, i < nFat ? fat0 + uint32_t(i) : 0xFFFFFFFFu);
    b.replace(512, stream.size(), stream);
    // The directory: the root and the workbook stream.
    const size_t dir = 512 * (1 + nStream);
    auto entry = [&](size_t e, const char* name, uint8_t type, uint32_t start, uint32_t size) {
        const size_t at = dir + 128 * e;
        size_t n = 0;
        for (; name[n]; ++n)
            Put16(b, at + 2 * n, uint8_t(name[n]));
        Put16(b, at + 64, uint32_t(2 * (n + 1)));
        b[at + 66] = char(type);
        Put32(b, at + 68, 0xFFFFFFFFu);
        Put32(b, at + 72, 0xFFFFFFFFu);
        Put32(b, at + 76, e == 0 ? 1 : 0xFFFFFFFFu);
        Put32(b, at + 116, start);
        Put32(b, at + 120, size);
    };
    entry(0, "Root Entry", 5, 0xFFFFFFFEu, 0);
    entry(1, "Workbook", 2, 0, uint32_t(stream.size()));
    // The sector table: the stream's chain, the directory, the table's own sectors.
    const size_t fat = 512 * (1 + nStream + 1);
    for (size_t s = 0; s < nFat * 128; ++s) {
        uint32_t v = 0xFFFFFFFFu;
        if (s + 1 < nStream)
            v = uint32_t(s + 1);
        else if (s + 1 == nStream || s == dirSector)
            v = 0xFFFFFFFEu;
        else if (s >= fat0 && s < fat0 + nFat)
            v = 0xFFFFFFFDu;
        Put32(b, fat + 4 * s, v);
    }
    return b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartOnce({RegisterDataTableClasses});
    try {
        std::string bytes(reinterpret_cast<const char*>(data), size);
        const bool bFile =
            size >= 2 && ((data[0] == 0xD0 && data[1] == 0xCF) || (data[0] == 'P' && data[1] == 'K'));
        if (!bFile)
            bytes = CompoundFileOf(bytes);
        const std::string path =
            fuzz::WriteInput("in.xls", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        CBiffImpExpHandler h;
        CTableImportTarget target;
        if (h.DoImportFile(path, &target) == 0)
            (void)target.TakeTable();
        (void)VeltDBServiceNs::ReadFormulaResults(bytes);
    } catch (const plat::CException&) {
    }
    return 0;
}
