// impexp_driver: the exchange handlers from the command line.
//
//   impexp_driver list
//   impexp_driver import <position|name> <file> <out.00D> [--clipboard] [--opt key=value]...
//   impexp_driver export <position|name> <in.00D> <file> [--samples S] [--vars V]
//                        [--clipboard FORMAT] [--opt key=value]...
//   impexp_driver dump <in.00D>
//   impexp_driver propose <file>
//
// A handler is named by its position in the import (export) table or by its handler or class
// name. --clipboard reads the file as clipboard data of the handler's format (a paste into a new
// table), or renders the whole table in a clipboard format ("Text", "Biff", "Biff3", "Biff4",
// "XlTable", "Kest Data Editor") into the file. Options of the delimited text records:
// layout=block|stream, vars=N, samples=N, header=N, varnames=0|1, samnames=0|1, delim=TEXT
// (\t for a tab), qualifier=C, numqualifier=C, missing=TEXT. MAT-file imports: data=NAME,
// samnames=NAME, varnames=NAME. The spectrum formats take the options of
// CDirectSpectrumChooser::SetOption (file=PATH adds a chosen file, xvars=SET, format=xydata ...).
// The database import (position 31) takes --connect TEXT and --query TEXT (the file is not read).
// Prints the result code and its text; exits 1 on failure, 2 on a usage error.

#include "base/Codes.h"
#include "base/MissingValue.h"
#include "datatable/RawData.h"
#include "impexp/AsciiDialogs.h"
#include "impexp/AsciiHandler.h"
#include "impexp/Database.h"
#include "impexp/ImpExpHandler.h"
#include "impexp/MatlabHandler.h"
#include "impexp/MvaCdfHandler.h"
#include "impexp/SpectrumCommon.h"
#include "impexp/TableImportTarget.h"
#include "matrix/VarProps.h"
#include "platform/SafeSave.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

int Usage()
{
    std::cerr
        << "usage: impexp_driver list\n"
           "       impexp_driver import <position|name> <file> <out.00D> [--clipboard] [--opt key=value]...\n"
           "       impexp_driver export <position|name> <in.00D> <file> [--samples S] [--vars V] "
           "[--clipboard FORMAT] [--opt key=value]...\n"
           "       impexp_driver dump <in.00D>\n"
           "       impexp_driver propose <file>\n";
    return 2;
}

// Resolves a handler by position first, then by m_sHandlerName or class name. Returns null when
// nothing matches, and Run uses that to try a second table or to report the missing handler.
CImpExpHandler* FindHandler(CImpExpHandler* const* table, int n, const std::string& key)
{
    int pos = -1;
    auto r = std::from_chars(key.data(), key.data() + key.size(), pos);
    // The whole key has to be digits to count as a position. "31" indexes the table, while "31a"
    // stops early at 'a' and is looked up as a name. A number outside 0..n-1, such as "-1", gives
    // null without a name search.
    if (r.ec == std::errc() && r.ptr == key.data() + key.size())
        return pos >= 0 && pos < n ? table[pos] : nullptr;
    // The scan ends at n or at the first null entry, whichever comes first, so a partly filled
    // table is never dereferenced past its last handler.
    for (int i = 0; i < n && table[i]; ++i)
        if (table[i]->m_sHandlerName == key || key == table[i]->GetClassName())
            return table[i];
    return nullptr;
}

// Applies one key=value pair to a set of text options. False means no '=', an unknown key or a
// malformed number, and Run answers that with the usage text.
bool SetOption(CAsciiOptions& o, const std::string& kv)
{
    size_t eq = kv.find('=');
    if (eq == std::string::npos)
        return false;
    // The split is at the first '=', so the value may contain more of them: "delim==" gives the
    // key "delim" and the value "=".
    std::string k = kv.substr(0, eq), v = kv.substr(eq + 1);
    // Accepts a number only if it uses up the whole value, so "12x" and an empty value both return
    // false. With "12x" the 12 has already been stored in out by then.
    auto num = [&v](int32_t& out) {
        auto r = std::from_chars(v.data(), v.data() + v.size(), out);
        return r.ec == std::errc() && r.ptr == v.data() + v.size();
    };
    // A tab is awkward to type in a shell, so the two characters backslash and t stand for it.
    // This happens before the key is examined and so applies to every text option, not just delim.
    if (v == "\\t")
        v = "\t";
    // Any value other than "stream" selects the block layout. In the same way, varnames and
    // samnames are on only for exactly "1".
    if (k == "layout")
        o.nLayout = v == "stream" ? ASCII_STREAM : ASCII_BLOCK;
    else if (k == "vars")
        return num(o.nNumVars);
    else if (k == "samples")
        return num(o.nNumSamples);
    else if (k == "header")
        return num(o.nHeaderLines);
    else if (k == "varnames")
        o.bVarNames = v == "1";
    else if (k == "samnames")
        o.bSamNames = v == "1";
    else if (k == "delim")
        o.sDelimiters = v;
    else if (k == "qualifier")
        o.cNameQualifier = v.empty() ? 0 : v[0];
    else if (k == "numqualifier")
        o.cNumQualifier = v.empty() ? 0 : v[0];
    else if (k == "missing")
        o.sMissing = v;
    else
        return false;
    return true;
}

/// MAT-file import choices: data=NAME, samnames=NAME, varnames=NAME (character arrays).
bool SetMatlabOption(CImpExpHandler* h, const std::string& kv)
{
    auto* mat = dynamic_cast<CMatlabImpExpHandler*>(h);
    size_t eq = kv.find('=');
    // False here covers both another kind of handler and a malformed pair. Run then offers the
    // same argument to the delimited text options.
    if (!mat || eq == std::string::npos)
        return false;
    std::string k = kv.substr(0, eq), v = kv.substr(eq + 1);
    if (k != "data" && k != "samnames" && k != "varnames")
        return false;
    // The nested conditional picks a member by reference and the value is assigned into it, so the
    // check of the three keys above must stay: any other key would land in m_sVarNames.
    CDirectMatlabChooser& c = mat->DirectChooser();
    (k == "data" ? c.m_sData : k == "samnames" ? c.m_sSamNames : c.m_sVarNames) = v;
    return true;
}

/// The sets the MVACDF and MAT-file exports write.
void UseSets(CImpExpHandler* h, const std::string& sSams, const std::string& sVars)
{
    // Handlers of other types are left alone; the delimited text handler gets its sets through the
    // chooser Run passes to it.
    if (auto* cdf = dynamic_cast<CMVACDFImpExpHandler*>(h)) {
        cdf->DirectChooser().m_sSamSet = sSams;
        cdf->DirectChooser().m_sVarSet = sVars;
    } else if (auto* mat = dynamic_cast<CMatlabImpExpHandler*>(h)) {
        mat->DirectChooser().m_sSamSet = sSams;
        mat->DirectChooser().m_sVarSet = sVars;
    }
}

// Prints the code with its text and maps it to the exit status: 0 for success, 1 for anything
// else.
int Report(int32_t code)
{
    std::string text;
    std::cout << "result " << code << ": " << (code == 0 ? "OK" : GetImpExpErrorText(code, text)) << "\n";
    return code == 0 ? 0 : 1;
}

// The dump command gets here before CreateImpExpHandlers has run, so nothing in this function may
// depend on the handler tables.
std::unique_ptr<CRawData> LoadTable(const std::string& path)
{
    RegisterDataTableClasses();
    auto t = std::make_unique<CRawData>();
    t->Initialize();
    t->FastLoadFromFile(path.c_str(), MDS_MEMORY, true, true, false);
    return t;
}

std::string Csv(const std::string& s)
{
    // Only text holding a comma, a quote or a line break needs quoting. Inner quotes are doubled,
    // so a"b becomes "a""b".
    if (s.find_first_of(",\"\r\n") == std::string::npos)
        return s;
    std::string out = "\"";
    for (char c : s) {
        out += c;
        if (c == '"')
            out += c;
    }
    return out + "\"";
}

int Dump(const std::string& path)
{
    auto t = LoadTable(path);
    const CMatrix* m = t->GetRawDataMatrix();
    std::cout << "name";
    // Variables and samples count from 1, but the name lists are indexed from 0, hence the v - 1
    // here and the s - 1 below.
    for (int v = 1; v <= t->GetNumVar(); ++v)
        std::cout << "," << Csv(m->GetColNames()[size_t(v - 1)]->GetName());
    std::cout << "\n";
    for (int s = 1; s <= t->GetNumSam(); ++s) {
        std::cout << Csv(m->GetRowNames()[size_t(s - 1)]->GetName());
        for (int v = 1; v <= t->GetNumVar(); ++v) {
            // GetValue takes the variable before the sample, the reverse of the loop nesting.
            float f = m->GetValue(v, s, m->GetStartPln());
            const CVarProps* vp = t->GetXVarProps(v);
            std::cout << ",";
            // Missing values are caught before any conversion, so the marker is never passed on as
            // a category value or a number.
            if (IsMiss(f)) {
                std::cout << "m";
            } else if (vp->IsCategoryVar() && vp->GetVarLevelType() != VL_REAL_VALUE) {
                std::cout << Csv(vp->GetStringFromValue(f));
            } else {
                char b[32];
                // Without a precision, to_chars gives the shortest text that reads back as the
                // same value, independent of locale. It writes no terminating zero, so the string
                // is built from the range up to r.ptr.
                auto r = std::to_chars(b, b + sizeof b, vp->GetFloatFromValue(f));
                std::cout << std::string(b, r.ptr);
            }
        }
        std::cout << "\n";
    }
    return 0;
}

std::string ReadAll(const std::string& path)
{
    plat::CFile f(path, plat::CFile::modeRead | plat::CFile::shareDenyWrite);
    std::string s(size_t(f.GetLength()), '\0');
    f.ReadExact(s.data(), s.size());
    return s;
}

/// What a look at a text proposes for the "Import ASCII" dialog, a line per option.
int Propose(const std::string& sPath)
{
    plat::CFile f(sPath, plat::CFile::modeRead);
    const CAsciiOptions o = ProposeAsciiImportOptions(&f, CAsciiOptions::ImportDefaults());
    std::string delims;
    // Shows a tab as \t, the spelling that --opt delim= accepts, so a proposal can be typed back
    // in.
    for (char c : o.sDelimiters)
        delims += c == '\t' ? std::string("\\t") : std::string(1, c);
    std::cout << "header " << o.nHeaderLines << "\ndelimiters \"" << delims << "\"\nvarnames " << o.bVarNames
              << "\nsamnames " << o.bSamNames << "\nqualifier " << (o.cNameQualifier ? o.cNameQualifier : '-')
              << "\nmissing \"" << o.sMissing << "\"\nsingleblanks " << o.bSingleBlanks << "\nplaces "
              << o.anFieldStarts.size() << "\n";
    return 0;
}

int Run(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    std::string cmd = argv[1];
    // dump and propose need no handlers and return before the tables are created.
    if (cmd == "dump")
        return argc == 3 ? Dump(argv[2]) : Usage();
    if (cmd == "propose")
        return argc == 3 ? Propose(argv[2]) : Usage();
    // Must come before the list command and before any FindHandler call, since both read the
    // global tables.
    CreateImpExpHandlers();
    if (cmd == "list") {
        // Walks each table up to its null entry rather than by a count, so the tables have to end
        // with one. The number printed is the position FindHandler accepts for the import and
        // export tables.
        auto list = [](const char* title, CImpExpHandler* const* t) {
            for (int i = 0; t[i]; ++i)
                std::cout << title << " " << i << " " << t[i]->GetClassName() << " \"" << t[i]->m_sHandlerName
                          << "\" \"" << t[i]->m_sImportFilter << "\" \"" << t[i]->m_sExportFilter << "\"\n";
        };
        list("import", g_apImportHandlers);
        list("export", g_apExportHandlers);
        list("paste", g_apPasteHandlers);
        list("copy", g_apCopyHandlers);
        return 0;
    }
    // Five arguments are the program, the command, the handler and the two paths; options start at
    // index 5.
    if ((cmd != "import" && cmd != "export") || argc < 5)
        return Usage();
    const bool bImport = cmd == "import";
    CImpExpHandler* h = bImport ? FindHandler(g_apImportHandlers, NUM_IMPORTHANDLERS, argv[2])
                                : FindHandler(g_apExportHandlers, NUM_EXPORTHANDLERS, argv[2]);
    if (!bImport && !h) // clipboard formats live in the copy table
        h = FindHandler(g_apCopyHandlers, NUM_CLIPHANDLERS, argv[2]);
    if (!h && bImport)
        h = FindHandler(g_apPasteHandlers, NUM_CLIPHANDLERS, argv[2]);
    if (!h) {
        std::cerr << "no handler " << argv[2] << "\n";
        return 2;
    }
    // The casts decide which options the loop below accepts; each is null for a handler of another
    // kind. The choosers and the prompt are handed over by address, so they are declared at this
    // level to outlive the import or export call.
    auto* ascii = dynamic_cast<CAsciiImpExpHandler*>(h);
    CDirectAsciiChooser chooser;
    auto* spec = dynamic_cast<CSpectrumImpExpHandler*>(h);
    CDirectSpectrumChooser specChooser;
    auto* db = dynamic_cast<CDBImpExpHandler*>(h);
    VeltDBClientNs::CFixedDBClientPrompt dbPrompt;
    bool bClipboard = false;
    std::string sFormat;
    for (int i = 5; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--connect" && i + 1 < argc && db) { // the database client's connection and query
            dbPrompt.m_sConnection = argv[++i];
        } else if (a == "--query" && i + 1 < argc && db) {
            dbPrompt.m_sQuery = argv[++i];
        } else if (a == "--opt" && i + 1 < argc && spec) { // the spectrum formats' chooser options
            // A spectrum handler takes every --opt itself, so a key its chooser refuses is a usage
            // error and is not tried elsewhere.
            if (!specChooser.SetOption(argv[++i]))
                return Usage();
        } else if (a == "--opt" && i + 1 < argc && SetMatlabOption(h, argv[i + 1])) {
            // The test above only peeked at argv[i + 1]. The index moves on success alone, so a
            // refused pair is still there for the next branch.
            ++i;
        } else if (a == "--opt" && i + 1 < argc) {
            if (!ascii ||
                !SetOption(bImport ? ascii->m_ImportFileOptions : ascii->m_ExportFileOptions, argv[++i]))
                return Usage();
            // The same pair also goes to the clipboard options, because --clipboard may come later
            // on the command line. argv[i] is already the pair here, and its text passed the check
            // just above.
            if (ascii)
                SetOption(bImport ? ascii->m_ImportClipOptions : ascii->m_ExportClipOptions, argv[i]);
        } else if (a == "--samples" && i + 1 < argc) {
            chooser.m_sSamSet = argv[++i];
        } else if (a == "--vars" && i + 1 < argc) {
            chooser.m_sVarSet = argv[++i];
        } else if (a == "--clipboard") {
            bClipboard = true;
            // Only an export names a format after --clipboard. For an import the switch stands
            // alone, and a following word is parsed as the next option.
            if (!bImport && i + 1 < argc)
                sFormat = argv[++i];
        } else {
            return Usage();
        }
    }
    if (ascii)
        ascii->SetChooser(&chooser);
    if (spec)
        spec->SetChooser(&specChooser);
    if (db)
        db->SetPrompt(&dbPrompt);
    // Copies the set names by value, so it has to follow the option loop. They are empty when
    // --samples or --vars was not given.
    UseSets(h, chooser.m_sSamSet, chooser.m_sVarSet);
    if (bImport) {
        int32_t code;
        CTableImportTarget target(bClipboard ? IMPORT_PASTE : IMPORT_FILE);
        if (bClipboard) {
            plat::CMemFile clip(ReadAll(argv[3]));
            CSize size;
            if (!h->GetClipboardSize(&clip, &size) || size.cx <= 0 || size.cy <= 0) {
                std::cout << "result " << IMPEXP_NOTHING << ": the data are not in the handler's format\n";
                return 1;
            }
            // The size check read from the same stream, so it is rewound before the import parses
            // it.
            clip.SeekToBegin();
            if (!target.CanImportClipboard(size))
                return Report(IMPEXP_FAILED);
            code = h->DoImportClipboard(&clip, &target);
        } else {
            code = h->DoImportFile(argv[3], &target);
        }
        // The output table is written only after a successful import; on failure argv[4] is not
        // touched.
        if (code == 0) {
            auto t = target.TakeTable();
            if (!t)
                return Report(IMPEXP_FAILED);
            t->SaveToFile(argv[4]);
            std::cout << "table " << t->GetNumSam() << " x " << t->GetNumVar() << "\n";
        }
        return Report(code);
    }
    auto t = LoadTable(argv[3]);
    if (!bClipboard) {
        std::unique_ptr<CExportInterface> sink = h->GetExportInterface(emFileExport, nullptr);
        if (!sink)
            return Report(IMPEXP_FAILED);
        return Report(h->DoExportFile(argv[4], t.get(), sink.get()));
    }
    FORMATETC fe;
    fe.cfFormat = sFormat == "Text" ? CF_TEXT : RegisterClipboardFormat(sFormat);
    std::unique_ptr<CExportInterface> sink;
    // The first copy handler that offers a sink for the format wins, which makes table order
    // matter. The handler named on the command line does not take part in this choice.
    for (int i = 0; g_apCopyHandlers[i] && !sink; ++i)
        sink = g_apCopyHandlers[i]->GetExportInterface(emClipboardExport, &fe);
    if (!sink) {
        std::cerr << "no handler renders " << sFormat << "\n";
        return 2;
    }
    const CSet* sams = t->GetSamSet(chooser.m_sSamSet.c_str());
    const CSet* vars = t->GetVarSet(chooser.m_sVarSet.c_str());
    if (!sams || !vars) {
        std::cerr << "no such set\n";
        return 2;
    }
    plat::CMemFile out;
    // The sink is told the sample and variable counts before any data. A nonzero code skips the
    // rest, and no file is written.
    int32_t code =
        sink->InitExport(&out, "impexp_driver", sams->GetSize(), vars->GetSize(), SOURCE_KIND_VARS);
    if (code == 0) {
        CImpExpHandler::ExportCrossSet(*t, *sams, *vars, sink.get());
        sink->PutInstrumentInfo(t->GetInstrumentInfo());
        sink->PutSets(t->GetVarSets());
        sink->ExitExport();
        // The bytes are taken only after ExitExport, when the sink has finished its output.
        plat::SafeSaveBytes(argv[4], out.Bytes());
    }
    return Report(code);
}

} // namespace

int main(int argc, char** argv)
{
    try {
        int r = Run(argc, argv);
        // Runs after every normal return, including dump, propose and usage errors that never
        // created the handlers, so it has to cope with that state.
        DestroyImpExpHandlers();
        return r;
    } catch (const std::exception& e) {
        std::cerr << "failed: " << e.what() << "\n";
        int32_t code = ImpExpCodeFromException(e);
        // A code of 0 would make Report print OK and exit with 0, so an exception without a code
        // of its own is reported as IMPEXP_GENERAL.
        return Report(code == 0 ? IMPEXP_GENERAL : code);
    }
}
