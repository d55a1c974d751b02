/*
 * Lists the spectrum files of one folder for one of five formats and turns the user's selection
 * into an import choice. Fill walks the folder, filters by name pattern and first bytes, and has
 * Scan read the remaining files into records that carry a "|"-separated row text. The first file
 * selected becomes the reference, and entries that do not fit it turn grey and drop out of the
 * selection. Selection, reference and caret are positions in the entry list, so a new listing
 * resets them all. Ok runs a further check on GRAMS files, then fills the choice and remembers the
 * folder.
 */
#include "impexpdlg/SpectrumFolderDlg.h"

#include "appcore/ImportFolders.h"
#include "base/ErrorMsg.h"
#include "impexp/Grams.h"
#include "impexp/GuidedWave.h"
#include "impexp/Jcamp.h"
#include "impexp/Spectral.h"
#include "platform/File.h"
#include "platform/UserHooks.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string Num(int64_t n)
{
    return std::to_string(n);
}

// Builds the row text that GetColumns splits again. The parts must stand in the order of the
// format's column headings in SpectrumDlgLayout.
std::string Join(const std::vector<std::string>& parts)
{
    std::string s;
    for (size_t i = 0; i < parts.size(); ++i)
        s += (i ? "|" : "") + parts[i];
    return s;
}

std::string Lower(std::string s)
{
    // The cast is needed because std::tolower is undefined for negative values, which a plain char
    // above 0x7F can have.
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// --- the formats' records --------------------------------------------------------------------

class CJcampListed : public CListedSpectrumFile {
public:
    bool IsCompatible(const CListedSpectrumFile& ref) const override
    {
        // The static_cast relies on a list holding records of a single format, which Scan ensures
        // by choosing the record class from m_eFormat. The reference is the first argument and
        // this entry the second; the other formats' checks keep the same order.
        return IsJcampCompatible(&static_cast<const CJcampListed&>(ref).m_File, m_File);
    }
    std::string InfoText() const override
    {
        const auto f = InfoFields();
        return "Title:\t" + f[0] + "\nOrigin:\t" + f[1] + "\nOwner:\t" + f[2] + "\nData formats:\t" + f[3];
    }
    // Four values in a fixed order: title, origin, owner, data format. InfoText uses them by
    // index, and GetInfoFields gives four empty texts when there is no caret entry, so a change in
    // their number has to be made in all three places.
    std::vector<std::string> InfoFields() const override
    {
        // Every data format other than JC_XYDATA is shown as "XYPoints".
        const char* form = m_File.m_nDataFormat == JC_XYDATA ? "XYData" : "XYPoints";
        return {m_File.m_sTitle, m_File.m_sOrigin, m_File.m_sOwner, form};
    }
    CJcampFile m_File;
};

// Holds its file through a pointer because the object is either a CGramsSpcFile or a
// CGramsCflFile, depending on the list mode when it was scanned. Scan sets the pointer before the
// record is used; the methods here dereference it without a test.
class CGramsListed : public CListedSpectrumFile {
public:
    bool IsCompatible(const CListedSpectrumFile& ref) const override
    {
        return m_pFile->IsCompatible(static_cast<const CGramsListed&>(ref).m_pFile.get());
    }
    std::string InfoText() const override
    {
        std::string s = "Title:\t" + m_pFile->GetFileName();
        // The origin exists only in the single-spectrum class, so for a CGramsCflFile the cast
        // gives null and the line is left out.
        if (const auto* spc = dynamic_cast<const CGramsSpcFile*>(m_pFile.get()))
            s += "\nOrigin:\t" + spc->m_sSource;
        return s + "\nDate:\t" + m_pFile->GetDateText() + "\nComment:\t" + m_pFile->GetComment();
    }
    std::unique_ptr<CGramsFile> m_pFile;
};

class CGuidedWaveListed : public CListedSpectrumFile {
public:
    bool IsCompatible(const CListedSpectrumFile& ref) const override
    {
        return IsGuidedWaveCompatible(&static_cast<const CGuidedWaveListed&>(ref).m_File, m_File);
    }
    std::string InfoText() const override
    {
        const CGuidedWaveFile& f = m_File;
        // Pairs each label with a pointer to its text, so the loop below can leave out the lines
        // whose text is empty.
        const std::pair<const char*, const std::string*> lines[] = {
            {"System Name:\t", &f.m_sSystemName},
            {"AnalyzerID:\t", &f.m_sAnalyzerID},
            {"Channel Number:\t", &f.m_sChannelNumber},
            {"Analyzer Temperature:\t", &f.m_sAnalyzerTemperature},
            {"Process Steam Name:\t", &f.m_sProcessStreamName},
            {"Scan Data:\t", &f.m_sScanDate},
            {"Scan Time:\t", &f.m_sScanTime},
        };
        std::string s;
        for (const auto& [label, value] : lines)
            if (!value->empty())
                s += label + *value + "\n";
        // A space counts as no data type, and the line is then left out like the empty texts
        // above.
        if (f.m_cScanDataType != ' ')
            s += std::string("Scan Data Type:\t") + f.m_cScanDataType + "\n";
        return s;
    }
    CGuidedWaveFile m_File;
};

/// A version byte as lower-case hexadecimal with a point after the first digit (0x61: "6.1").
std::string VersionText(uint8_t v)
{
    static const char* digits = "0123456789abcdef";
    std::string s;
    // A value below 16 has a single digit and ends in the point: 5 gives "5.", while 0x6a gives
    // "6.a".
    if (v >= 16)
        s = std::string(1, digits[v >> 4]) + "." + digits[v & 15];
    else
        s = std::string(1, digits[v]) + ".";
    return s;
}

class CSpectralListed : public CListedSpectrumFile {
public:
    bool IsCompatible(const CListedSpectrumFile& ref) const override
    {
        return IsSpectralCompatible(&static_cast<const CSpectralListed&>(ref).m_File, m_File);
    }
    std::string InfoText() const override
    {
        std::string s;
        // The company line appears only when there is a name; the two version lines are shown in
        // any case.
        if (!m_File.m_sCompanyName.empty())
            s += "Company Name:\t" + m_File.m_sCompanyName + "\n";
        return s + "Program Ver:\t" + VersionText(m_File.m_cProgramVersion) + "\nFile Ver:\t\t" +
               VersionText(m_File.m_cFileVersion) + "\n";
    }
    CSpectralImportFile m_File;
};

class CF3dListed : public CListedSpectrumFile {
public:
    bool IsCompatible(const CListedSpectrumFile& ref) const override
    {
        return IsF3dCompatible(&static_cast<const CF3dListed&>(ref).m_File, m_File);
    }
    std::string InfoText() const override
    {
        return "Ordinate Max:\t" + Num(m_File.m_nOrdinateMax) + "\nOrdinate Min:\t" +
               Num(m_File.m_nOrdinateMin) + "\nOrdinate Interval:\t" + Num(m_File.m_nOrdinateInterval) + "\n";
    }
    CF3dImportFile m_File;
};

// Fills one of the three pattern fields of the Guided Wave layout; the other two take every name.
// MayBeOfFormat looks at the contents in both cases.
const char* kGuidedWaveTyped = "*.NEW;*.COMPLETE;*.SCN;*.H03;*.304;*.AUTOSCAN";

/// Whether a file name fits the patterns; "*.*" takes every file, as it does where the patterns
/// come from.
bool Fits(const std::string& sName, const std::string& sPatterns)
{
    // Takes the patterns one by one between semicolons and stops at the first that fits:
    // "*.JDX;*.DX" is tried as "*.JDX", then as "*.DX". An empty piece matches nothing, so an
    // empty pattern text refuses every file.
    size_t at = 0;
    for (;;) {
        const size_t semi = sPatterns.find(';', at);
        const std::string p =
            spectrum::Trim(sPatterns.substr(at, semi == std::string::npos ? std::string::npos : semi - at));
        if (p == "*.*" || p == "*")
            return true;
        if (!p.empty() && spectrum::MatchesPatterns(sName, p))
            return true;
        if (semi == std::string::npos)
            return false;
        at = semi + 1;
    }
}

/// The first bytes of a regular file ("" when it cannot be read; a pipe or a device is not read).
std::string Head(const std::string& sPath, size_t n)
{
    std::string s;
    plat::ReadFileHead(sPath, n, s);
    return s;
}

/// Whether a file of a folder listed with every pattern can be of the format at all, from its
/// first bytes: the readers take whole files, which a folder of large other files would make slow.
bool MayBeOfFormat(ESpectrumFormat f, const std::string& sPath)
{
    if (f == ESpectrumFormat::GuidedWave) {
        const std::string head = Head(sPath, 256);
        // Only the first line counts. If the 256 bytes hold no line end, find_first_of gives npos
        // and the whole head is taken as the line.
        const std::string line = spectrum::Trim(head.substr(0, head.find_first_of("\r\n")));
        return CGuidedWaveUtil::GetCodeValue(line, "1", nullptr);
    }
    if (f == ESpectrumFormat::Spectral) {
        // Upper case is compared, so "asd" passes as "ASD". A file that cannot be read gives an
        // empty signature and is refused.
        std::string sig = spectrum::Trim(Head(sPath, 3));
        for (char& c : sig)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        return sig == "ASD" || sig == "AS5" || sig == "AS3" || sig == "AS6";
    }
    // For the other formats the name patterns are the only filter before Scan reads the file.
    return true;
}

} // namespace

const SSpectrumDlgLayout& SpectrumDlgLayout(ESpectrumFormat f)
{
    // Indexed by the numeric value of ESpectrumFormat, so the rows must stay in the order of its
    // enumerators. The column headings of a row must match the parts that Scan joins for that
    // format.
    static const SSpectrumDlgLayout layouts[] = {
        {"JCAMPDX",
         "JCAMP-DX Import",
         4107,
         "Select the folder where you want to search for JCAMP files.",
         "JCAMP file information",
         {{"File name:", false}, {"X-vars"}, {"Y-vars"}, {"Samples"}},
         {{IDC_SPF_SAMPLENO, "Include Sample number", false}},
         true,
         false,
         "*.JDX;*.DX",
         "*.JDX;*.DX",
         "*.JDX;*.DX"},
        {"GRAMS",
         "GRAMS32 Import",
         4108,
         "Select the folder where you want to search for GRAMS files.",
         "GRAMS32 file information",
         {{"File name:", false}, {"Samples"}, {"X-vars"}, {"Y-vars"}},
         {{IDC_SPF_ADDNAME, "&Add file name to sample name", false}},
         false,
         true,
         kGramsSpectrumPatterns,
         kGramsSpectrumPatterns,
         kGramsSpectrumPatterns},
        {"GUIDEDWAVE",
         "CLASS-PA & SpectrOn Import",
         4109,
         "Select the folder where you want to search for Guided Wave files.",
         "File information",
         {{"File name:", false}, {"X-vars"}, {"First X-var"}, {"Last X-var"}, {"Step"}, {"Y-vars"}},
         {{IDC_SPF_ADDNAME, "&Add file name to sample name", false},
          {IDC_SPF_IMPORTY, "&Import Y- Variables", true},
          {IDC_SPF_PREDY, "Import &Predicted Y- Variables", true}},
         false,
         false,
         "*.*",
         "*.*",
         kGuidedWaveTyped},
        {"SPECTRAL",
         "Indico Import",
         4110,
         "Select the folder where you want to search for Spectral files.",
         "File information",
         {{"File name:", false}, {"X-vars"}, {"First X-var"}, {"Last X-var"}, {"Step"}},
         {{IDC_SPF_ADDNAME, "&Add file name to sample name", false}},
         false,
         false,
         "*.*",
         "*.*",
         "*.001;*.ASF;*.ASD"},
        {"F3D",
         "F3D Import",
         4111,
         "Select the folder where you want to search for F3d files.",
         "File information",
         {{"File name:", false},
          {"Ex\nStart"},
          {"Ex\nEnd"},
          {"Ex\nInterval"},
          {"Em\nStart"},
          {"Em\nEnd"},
          {"Em\nInterval"},
          {"NoEx\nVar"},
          {"NoEm\nVar"}},
         {{IDC_SPF_ADDNAME, "&Add file name to sample name", false}},
         false,
         false,
         "*.F3D",
         "*.F3D",
         "*.F3D"},
    };
    return layouts[static_cast<int>(f)];
}

// The comparison is exact, including case. A null or empty handler name selects GRAMS; for an
// unknown name the answer is false and f keeps its old value.
bool SpectrumFormatOfHandler(const char* sHandlerName, ESpectrumFormat& f)
{
    const std::string s = sHandlerName ? sHandlerName : "";
    if (s == "JCAMP-DX")
        f = ESpectrumFormat::Jcamp;
    else if (s.empty())
        f = ESpectrumFormat::Grams;
    else if (s == "GUIDED-WAVE")
        f = ESpectrumFormat::GuidedWave;
    else if (s == "SPECTRAL")
        f = ESpectrumFormat::Spectral;
    else if (s == "F3D")
        f = ESpectrumFormat::F3d;
    else
        return false;
    return true;
}

// --- the dialog --------------------------------------------------------------------------------

CSpectrumFolderDlg::CSpectrumFolderDlg(ESpectrumFormat f, std::string sFolder)
    : m_eFormat(f), m_sFolder(std::move(sFolder))
{
    // The folder comes from the caller, else from the last import of this format, else from the
    // current directory. The error_code form of current_path does not throw but gives an empty
    // path on failure.
    if (m_sFolder.empty())
        m_sFolder = GetLastImportFolder(Layout().sKey);
    if (m_sFolder.empty()) {
        std::error_code ec;
        m_sFolder = fs::current_path(ec).string();
    }
    // Only the check boxes of this format's layout get an entry; GetCheck answers false for the
    // others.
    for (const SSpectrumCheck& c : Layout().checks)
        m_Checks.emplace_back(c.nId, c.bInitial);
}

CSpectrumFolderDlg::~CSpectrumFolderDlg() = default;

void CSpectrumFolderDlg::Open()
{
    Fill(m_sFolder, Layout().sStartPatterns);
}

// For GRAMS the list mode decides and the given patterns are ignored; the other formats use them
// as they are.
std::string CSpectrumFolderDlg::CurrentPatterns(const std::string& sPatterns) const
{
    if (m_eFormat == ESpectrumFormat::Grams)
        return m_bGramsLists ? kGramsListPatterns : kGramsSpectrumPatterns;
    return sPatterns;
}

void CSpectrumFolderDlg::Clear()
{
    // The version counts the clearings. Positions taken from the list before one no longer apply,
    // which is why selection, reference and caret are reset together with the entries.
    ++m_nListVersion;
    m_Entries.clear();
    m_Selected.clear();
    m_nReference = -1;
    m_nCaret = -1;
}

// Reads one file and gives its record, or null when the file is to stay out of the list. Each case
// picks the record class that the casts in IsCompatible and Ok expect for the format.
std::unique_ptr<CListedSpectrumFile> CSpectrumFolderDlg::Scan(const std::string& sPath) const
{
    const std::string sName = spectrum::FileName(sPath), sBase = spectrum::BaseName(sPath);
    switch (m_eFormat) {
    case ESpectrumFormat::Jcamp: {
        auto p = std::make_unique<CJcampListed>();
        p->m_File.m_sFileName = sPath;
        CJcampUtil u;
        if (u.CheckJcampFile(p->m_File) != JCERR_OK)
            return nullptr;
        const CJcampFile& f = p->m_File;
        p->m_sText = Join({sBase, Num(f.m_nNoOfX), Num(f.m_nNoOfY), Num(f.m_nNoOfSam)});
        return p;
    }
    case ESpectrumFormat::Grams: {
        auto p = std::make_unique<CGramsListed>();
        // The list mode picks the reader here and the patterns in CurrentPatterns; both must
        // follow the same flag, or files would go to the wrong reader.
        if (m_bGramsLists)
            p->m_pFile = std::make_unique<CGramsCflFile>();
        else
            p->m_pFile = std::make_unique<CGramsSpcFile>();
        const int32_t r = p->m_pFile->ReadFileInfo(sPath);
        if (r != IMPEXP_OK) {
            // IMPEXP_FAILED leaves the file out without a message; any other failure is told to
            // the user first.
            if (r != IMPEXP_FAILED)
                KestErrorMsg(nullptr, ("Cannot read file " + sName +
                                       ".\nThe file is corrupt or has an unknown format.")
                                          .c_str());
            return nullptr;
        }
        const CGramsFile& f = *p->m_pFile;
        p->m_sText = Join({sName, Num(f.m_nNumSamples), Num(f.m_nNumXVars), Num(f.m_nNumYVars)});
        return p;
    }
    case ESpectrumFormat::GuidedWave: {
        auto p = std::make_unique<CGuidedWaveListed>();
        p->m_File.m_sFileName = sPath;
        CGuidedWaveUtil u;
        // Any answer other than 100 keeps the file out of the list, without a message here; the
        // two cases below do the same.
        if (u.ReadFileInfo(p->m_File) != 100)
            return nullptr;
        const CGuidedWaveFile& f = p->m_File;
        p->m_sText = Join({f.m_sName, Num(f.m_nNoOfX), Num(f.m_nXStart), Num(f.m_nXStop), Num(f.m_nXStep),
                           Num(f.m_nNoOfY)});
        return p;
    }
    case ESpectrumFormat::Spectral: {
        auto p = std::make_unique<CSpectralListed>();
        p->m_File.m_sFileName = sPath;
        CSpectralUtil u;
        if (u.ReadFileInfo(p->m_File) != 100)
            return nullptr;
        const CSpectralImportFile& f = p->m_File;
        p->m_sText =
            Join({f.m_sName, Num(f.m_nChannels), Num(f.m_nFirstX), Num(f.m_nLastX), Num(f.m_nStepX)});
        return p;
    }
    case ESpectrumFormat::F3d: {
        auto p = std::make_unique<CF3dListed>();
        p->m_File.m_sFileName = sPath;
        CF3dUtil u;
        if (u.ReadFileInfo(p->m_File) != 100)
            return nullptr;
        const CF3dImportFile& f = p->m_File;
        p->m_sText =
            Join({f.m_sName, Num(f.m_nExStart), Num(f.m_nExEnd), Num(f.m_nExInterval), Num(f.m_nEmStart),
                  Num(f.m_nEmEnd), Num(f.m_nEmInterval), Num(f.m_nNoOfEx), Num(f.m_nNoOfEm)});
        return p;
    }
    }
    return nullptr;
}

void CSpectrumFolderDlg::Fill(const std::string& sFolder, const std::string& sPatterns)
{
    plat::Hooks().BeginWaitCursor();
    // The destructor ends the wait cursor on every way out of the function, an exception included.
    struct SEnd {
        ~SEnd() { plat::Hooks().EndWaitCursor(); }
    } endWait;
    Clear();
    const std::string patterns = CurrentPatterns(sPatterns);
    std::vector<std::string> paths;
    std::error_code ec;
    // If the folder cannot be opened, ec ends the loop at once and the list stays empty; an error
    // during the walk keeps the files found so far. The walk is finished before any file is
    // scanned, so a message from Scan does not come in the middle of it.
    for (fs::directory_iterator it(sFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code ec2;
        // Hidden entries, folders and anything but a plain file (a pipe would never end) stay out.
        if (name.empty() || name[0] == '.' || !fs::is_regular_file(it->path(), ec2))
            continue;
        if (Fits(name, patterns) && MayBeOfFormat(m_eFormat, it->path().string()))
            paths.push_back(it->path().string());
    }
    for (const std::string& p : paths)
        if (auto e = Scan(p)) {
            // Scan fills the row text but not the path, which Ok later hands to the import.
            e->m_sPath = p;
            m_Entries.push_back(std::move(e));
        }
    // By name without regard to case, then by the whole text.
    auto name = [](const CListedSpectrumFile& e) { return Lower(e.m_sText.substr(0, e.m_sText.find('|'))); };
    // The text up to the first "|" is the name: "b.spc" comes before "C.spc" because both are
    // compared in lower case. Entries with equal row texts keep the order of the folder walk.
    std::stable_sort(m_Entries.begin(), m_Entries.end(), [&](const auto& a, const auto& b) {
        const std::string na = name(*a), nb = name(*b);
        return na != nb ? na < nb : a->m_sText < b->m_sText;
    });
}

bool CSpectrumFolderDlg::ValidateFolder(const std::string& sText)
{
    std::error_code ec;
    const bool bExists = !sText.empty() && fs::is_directory(sText, ec);
    if (bExists) {
        // The listed folder again (however it is written) is not listed anew.
        std::error_code ec2;
        // Has to be compared before m_sFolder takes the new text. If either path cannot be
        // resolved, the folders count as different and the new one is listed.
        const bool bSame = fs::equivalent(sText, m_sFolder, ec2) && !ec2;
        m_sFolder = sText;
        if (!bSame) {
            m_bListEnabled = true;
            Fill(m_sFolder, Layout().sTypedPatterns);
        }
        return true;
    }
    // The list is emptied and disabled before the message appears. The refused text stays in
    // m_sFolder, so going back to the earlier folder counts as a change and lists it again.
    m_bListEnabled = false;
    Clear();
    m_sFolder = sText;
    const std::string msg = sText.empty() ? std::string("No folder given.") : sText + "\nFolder not found.";
    plat::Hooks().MessageBox(msg, plat::MB_OK | plat::MB_ICONWARNING, 0);
    return false;
}

// An empty folder changes nothing. Unlike ValidateFolder, this lists the folder again even if it
// is the one already shown, and it does not test whether the folder exists.
void CSpectrumFolderDlg::Browse(const std::string& sFolder)
{
    if (sFolder.empty())
        return;
    m_sFolder = sFolder;
    m_bListEnabled = true;
    Fill(m_sFolder, Layout().sBrowsePatterns);
}

void CSpectrumFolderDlg::SetGramsLists(bool bLists)
{
    m_bGramsLists = bLists;
    // While the list is disabled only the flag changes; the next Fill picks it up.
    if (m_bListEnabled)
        Fill(m_sFolder, Layout().sStartPatterns);
}

// Expects a valid position. Empty parts are kept, so "a||3" gives "a", "" and "3", and there is at
// least one column even for an empty text.
std::vector<std::string> CSpectrumFolderDlg::GetColumns(size_t i) const
{
    std::vector<std::string> cols;
    const std::string& s = m_Entries[i]->m_sText;
    size_t at = 0;
    for (;;) {
        const size_t bar = s.find('|', at);
        cols.push_back(s.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
        if (bar == std::string::npos)
            return cols;
        at = bar + 1;
    }
}

// Compares the first column exactly, including case, and gives the first match in list order, or
// -1.
int CSpectrumFolderDlg::Find(const std::string& sName) const
{
    for (size_t i = 0; i < m_Entries.size(); ++i)
        if (GetColumns(i)[0] == sName)
            return int(i);
    return -1;
}

// Takes the positions marked in the list and answers with those that may stay marked, sorted and
// without duplicates or positions past the end.
std::vector<size_t> CSpectrumFolderDlg::SelectionChanged(std::vector<size_t> selected, int nCaret)
{
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    selected.erase(
        std::remove_if(selected.begin(), selected.end(), [&](size_t i) { return i >= m_Entries.size(); }),
        selected.end());
    // The caret may stand on a grey entry; its file information is still shown.
    m_nCaret = nCaret >= 0 && size_t(nCaret) < m_Entries.size() ? nCaret : -1;
    // The reference holds while several entries are selected: after {2}, a selection of {1, 2}
    // keeps 2 as the reference, although 1 is now in front. A single selected entry becomes the
    // new reference, and an empty selection drops it, so nothing is grey.
    if (selected.empty())
        m_nReference = -1;
    else if (m_nReference < 0 || selected.size() == 1)
        m_nReference = int(selected.front());
    m_Selected.clear();
    // Must follow the choice of the reference, because IsGrey compares with it.
    for (size_t i : selected)
        if (!IsGrey(i))
            m_Selected.push_back(i);
    return m_Selected;
}

bool CSpectrumFolderDlg::IsSelected(size_t i) const
{
    return std::find(m_Selected.begin(), m_Selected.end(), i) != m_Selected.end();
}

bool CSpectrumFolderDlg::IsGrey(size_t i) const
{
    return m_nReference >= 0 && i < m_Entries.size() &&
           !m_Entries[i]->IsCompatible(*m_Entries[size_t(m_nReference)]);
}

std::string CSpectrumFolderDlg::GetInfoText() const
{
    return m_nCaret >= 0 ? m_Entries[size_t(m_nCaret)]->InfoText() : std::string();
}

std::vector<std::string> CSpectrumFolderDlg::GetInfoFields() const
{
    if (m_nCaret >= 0)
        return m_Entries[size_t(m_nCaret)]->InfoFields();
    // The format with separate information fields gets four empty texts to blank them; the others
    // get none.
    return Layout().bInfoFields ? std::vector<std::string>(4) : std::vector<std::string>();
}

bool CSpectrumFolderDlg::GetCheck(int nId) const
{
    for (const auto& [id, b] : m_Checks)
        if (id == nId)
            return b;
    return false;
}

void CSpectrumFolderDlg::SetCheck(int nId, bool b)
{
    for (auto& [id, v] : m_Checks)
        if (id == nId)
            v = b;
}

// False without a message when nothing is chosen. The choice is written after all checks, so a
// refused OK leaves an earlier one unchanged.
bool CSpectrumFolderDlg::Ok()
{
    std::vector<size_t> chosen;
    for (size_t i : m_Selected)
        if (!IsGrey(i))
            chosen.push_back(i);
    if (chosen.empty())
        return false;
    if (m_eFormat == ESpectrumFormat::Grams) {
        // The strict comparison applies once there are files to merge; a single file is compared
        // with null and not strictly.
        const bool bStrict = chosen.size() > 1;
        CGramsFile* pPrev = nullptr;
        for (size_t i : chosen) {
            CGramsFile* pFile = static_cast<CGramsListed&>(*m_Entries[i]).m_pFile.get();
            const int32_t r = pFile->CompareXRange(pPrev, bStrict);
            if (r == GRAMS_XRANGES) {
                KestErrorMsg(nullptr,
                             ("The File " + spectrum::FileName(pFile->GetFileName()) +
                              " has samples with more than one X range.\nThis file cannot be merged with "
                              "other files")
                                 .c_str());
                return false;
            }
            if (r != IMPEXP_OK) {
                if (r != IMPEXP_FAILED)
                    KestErrorMsg(nullptr,
                                 "The selected files has conflicting x ranges, and cannot be merged");
                return false;
            }
            // Each file is compared with the one before it: for A, B and C the pairs are null and
            // A, A and B, B and C.
            pPrev = pFile;
        }
    }
    // Starts from a fresh choice, so the two Y flags keep their defaults for formats other than
    // Guided Wave. The files go in by list position, since the selection is sorted.
    m_Choice = CSpectrumImportChoice();
    for (size_t i : chosen)
        m_Choice.asFiles.push_back(m_Entries[i]->m_sPath);
    m_Choice.bAddFileName = GetCheck(IDC_SPF_ADDNAME);
    m_Choice.bIncludeSampleNo = GetCheck(IDC_SPF_SAMPLENO);
    if (m_eFormat == ESpectrumFormat::GuidedWave) {
        m_Choice.bImportY = GetCheck(IDC_SPF_IMPORTY);
        m_Choice.bImportPredY = GetCheck(IDC_SPF_PREDY);
    }
    // The folder is remembered for this format after a successful OK only, not when files are
    // merely listed.
    SetLastImportFolder(Layout().sKey, m_sFolder);
    return true;
}
