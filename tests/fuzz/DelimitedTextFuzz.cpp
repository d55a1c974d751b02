// Delimited text from files and pastes: the first byte chooses the delimiters, the qualifier, the
// layout and the names; the second the header lines and, for a stream, the table's size. A paste
// measures the text first and fills a new table of that size, as the editor's paste does. With the
// two lowest bits of the second byte set, the rest is single-precision values of a table instead,
// written with our writer under the first byte's delimiter and names and read back, where every
// value must come back as the same float. A file import first takes what the import dialog's look
// at the text proposes when the third bit of the second byte is set.
// The second byte's highest bits also choose the desktop's decimal sign. VELTRANE_FUZZ_TEXT_MODE=read
// or =writer holds a run to reading (files and pastes) or to the writer's round trip.

#include "FuzzSupport.h"
#include "tests/datatable/SmallTable.h"

#include "base/MissingValue.h"
#include "datatable/RawData.h"
#include "impexp/AsciiDialogs.h"
#include "impexp/AsciiHandler.h"
#include "impexp/TableImportTarget.h"
#include "matrix/Matrix.h"
#include "matrix/VarProps.h"
#include "platform/File.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

void WriteAndReadBack(fuzz::CInput& in, const CAsciiOptions& read)
{
    const int nVars = read.nNumVars, nSams = 1 + read.nNumSamples % 4;
    auto t = dt_test::MemoryTable(nVars, nSams, [&in](int, int) {
        const float x = in.Float();
        return std::isfinite(x) ? x : fMissing;
    });
    CAsciiOptions o = CAsciiOptions::FileExportDefaults();
    o.sDelimiters = read.sDelimiters.substr(0, 1);
    o.bVarNames = read.bVarNames;
    o.bSamNames = read.bSamNames;
    CAsciiExpInterface w(emFileExport, "Ascii", &o);
    plat::CMemFile f;
    w.InitExport(&f, "", nSams, nVars, 0);
    CImpExpHandler::ExportCrossSet(*t, CSet(1, nSams), CSet(1, nVars), &w);
    w.ExitExport();
    CAsciiOptions back;
    back.sDelimiters = o.sDelimiters;
    back.cNameQualifier = o.cNameQualifier;
    back.bVarNames = o.bVarNames;
    back.bSamNames = o.bSamNames;
    const std::string text = f.Bytes();
    plat::CMemFile g{std::string_view(text)};
    CAsciiImpExpHandler h;
    CTableImportTarget target;
    if (h.DoImport(&g, &target, back) != 0)
        fuzz::Finding("a written text did not read back");
    std::unique_ptr<CRawData> r = target.TakeTable();
    if (!r || r->GetNumSam() != nSams || r->GetNumVar() != nVars)
        fuzz::Finding("a written text read back in another size");
    const CMatrix* m = t->GetRawDataMatrix();
    const CMatrix* rm = r->GetRawDataMatrix();
    for (int v = 1; v <= nVars; ++v)
        for (int s = 1; s <= nSams; ++s) {
            const float want = m->GetValue(v, s, m->GetStartPln()),
                        got = rm->GetValue(v, s, rm->GetStartPln());
            const bool bSame = IsMiss(want) ? IsMiss(got)
                               : want == 0  ? got == 0
                                            : std::bit_cast<uint32_t>(got) == std::bit_cast<uint32_t>(want);
            if (!bSame)
                fuzz::Finding("a written value read back changed");
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartOnce({RegisterDataTableClasses});
    fuzz::CInput in(data, size);
    static const int nMode = [] { // -1 as the bytes say, 0 held to reading, 1 to the writer
        const char* m = std::getenv("VELTRANE_FUZZ_TEXT_MODE");
        return !m ? -1 : std::string(m) == "writer" ? 1 : std::string(m) == "read" ? 0 : -1;
    }();
    uint8_t kind = in.Byte(), shape = in.Byte();
    if (nMode == 1) {
        kind = uint8_t(kind & ~128);
        shape = uint8_t(shape | 3);
    } else if (nMode == 0 && (shape & 3) == 3) {
        shape = uint8_t(shape & ~1);
    }
    static const char* const kDelimiters[] = {",", ";", "\t", " ", ", \t", ";\t"};
    CAsciiOptions o;
    o.sDelimiters = kDelimiters[kind % 6];
    o.cNameQualifier = kind & 8 ? '"' : 0;
    o.cNumQualifier = kind & 16 ? '\'' : 0;
    o.bVarNames = (kind & 32) != 0;
    o.bSamNames = (kind & 64) != 0;
    o.nLayout = kind & 128 ? ASCII_STREAM : ASCII_BLOCK;
    o.nHeaderLines = shape % 3;
    o.nNumVars = 1 + (shape >> 2) % 8;
    o.nNumSamples = 1 + (shape >> 5);
    try {
        if ((shape & 3) == 3 && o.nLayout == ASCII_BLOCK) {
            WriteAndReadBack(in, o);
            return 0;
        }
        plat::CMemFile f{std::string_view(in.RestText())};
        CAsciiImpExpHandler h;
        // A desktop of the point, of the comma or without a decimal sign.
        constexpr EDecimalSign kDesktops[] = {EDecimalSign::POINT, EDecimalSign::COMMA,
                                              EDecimalSign::UNSETTLED};
        h.SetDesktopDecimalSign(kDesktops[(shape >> 5) % 3]);
        if (shape & 2) { // a paste or drop of the clipboard's text, read as the look proposes
            h.m_ImportClipOptions = o;
            CSize s;
            if (!h.GetClipboardSize(&f, &s) || s.cx <= 0 || s.cy <= 0)
                return 0;
            // A drop on cells, on the names row or on the names column, asked as a drop asks.
            const int32_t nMode = shape & 32 ? IMPORT_DROP + (shape >> 6) % 3 : IMPORT_PASTE;
            f.SeekToBegin();
            if (nMode != IMPORT_PASTE && (!h.PrepareDrop(&f, &s) || s.cx <= 0 || s.cy <= 0))
                return 0;
            if (f.GetPosition() != 0)
                fuzz::Finding("the drop's question moved the file");
            CTableImportTarget paste(nMode);
            if (!paste.CanImportClipboard(s))
                return 0;
            f.SeekToBegin();
            if (h.DoImportClipboard(&f, &paste) == 0 && !paste.TakeTable() &&
                (nMode == IMPORT_PASTE || nMode == IMPORT_DROP))
                fuzz::Finding("a paste that succeeded gave no table");
        } else {
            if (shape & 4) {
                o = ProposeAsciiImportOptions(&f, o);
                if (f.GetPosition() != 0)
                    fuzz::Finding("the look moved the file");
            }
            CTableImportTarget target;
            if (h.DoImport(&f, &target, o) == 0 && !target.TakeTable())
                fuzz::Finding("an import that succeeded gave no table");
        }
    } catch (const plat::CException&) {
    }
    return 0;
}
