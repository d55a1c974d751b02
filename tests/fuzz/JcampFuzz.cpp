// JCAMP-DX: the first byte chooses between the import of the rest as one file (even) or twice as
// a group of files (odd: the two must agree), and the writer (bit 1): the rest as single-precision
// spectra under numeric X names with up to two concentrations each, written in one of the two
// table forms and read back, where every value must come back as the same float.
// VELTRANE_FUZZ_JCAMP_MODE=read or =writer holds a run to one of the two.

#include "FuzzSupport.h"

#include "base/MissingValue.h"
#include "datatable/RawData.h"
#include "impexp/Jcamp.h"
#include "impexp/TableImportTarget.h"
#include "matrix/Matrix.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int32_t ImportFiles(const std::vector<std::string>& files, CTableImportTarget& target)
{
    CJcampImpExpHandler h;
    CDirectSpectrumChooser chooser;
    for (const std::string& f : files)
        chooser.SetOption("file=" + f);
    h.SetChooser(&chooser);
    const int32_t code = h.DoImportFile("", &target);
    h.SetChooser(nullptr);
    return code;
}

void WriteAndReadBack(fuzz::CInput& in)
{
    const uint8_t sizes = in.Byte();
    const int nSam = 1 + sizes % 3, nY = (sizes >> 2) % 3, nX = 1 + in.Byte() % 24;
    const uint8_t axis = in.Byte();
    const bool bPoints = (axis & 1) != 0;
    std::vector<float> x(size_t(nSam) * size_t(nX)), y(size_t(nSam) * size_t(nY));
    for (std::vector<float>* values : {&x, &y})
        for (float& v : *values) {
            v = in.Float();
            if (!std::isfinite(v))
                v = fMissing;
        }
    CJcampUtil u;
    u.m_nNoOfSam = nSam;
    u.m_nNoOfX = nX;
    u.m_nNoOfY = nY;
    for (int j = 0; j < nY; ++j)
        u.m_YVarNames.push_back("Y" + std::to_string(j + 1));
    u.m_nDataFormat = bPoints ? JC_XYPOINTS : JC_XYDATA;
    int step = 1 + (axis >> 1) % 8, pos = 400;
    for (int p = 0; p < nX; ++p, pos += axis & 0x80 ? step + p % 3 : step)
        u.m_XVarNames.push_back(std::to_string(pos));
    for (int s = 0; s < nSam; ++s)
        u.m_SampleNames.push_back("S" + std::to_string(s + 1));
    u.m_sTitle = "T";
    u.m_sJcampVersion = " 4.24";
    std::string text;
    if (!u.BuildJcampText(text, x.data(), nY > 0 ? y.data() : nullptr, true, ""))
        fuzz::Finding("the writer refused numeric X names");
    const std::string path =
        fuzz::WriteInput("out.jdx", reinterpret_cast<const uint8_t*>(text.data()), text.size());
    CTableImportTarget target;
    if (ImportFiles({path}, target) != 0)
        fuzz::Finding("a written file did not read back");
    std::unique_ptr<CRawData> t = target.TakeTable();
    if (!t || t->GetNumSam() != nSam || t->GetNumVar() != nX + nY)
        fuzz::Finding("a written file read back in another size");
    const CMatrix* m = t->GetRawDataMatrix();
    for (int s = 0; s < nSam; ++s)
        for (int p = 0; p < nX + nY; ++p) {
            const float want = p < nX ? x[size_t(s) + size_t(p) * size_t(nSam)]
                                      : y[size_t(s) + size_t(p - nX) * size_t(nSam)];
            const float got = m->GetValue(p + 1, s + 1, m->GetStartPln());
            const bool bSame = IsMiss(want) ? IsMiss(got)
                               : want == 0  ? got == 0 // a negative zero comes back as 0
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
    static const int nMode = [] { // -1 as the first byte says, else the writer bit it is held to
        const char* m = std::getenv("VELTRANE_FUZZ_JCAMP_MODE");
        return !m ? -1 : std::string(m) == "writer" ? 2 : std::string(m) == "read" ? 0 : -1;
    }();
    const uint8_t kind = nMode < 0 ? in.Byte() : uint8_t((in.Byte() & ~2) | nMode);
    try {
        if (kind & 2) {
            WriteAndReadBack(in);
            return 0;
        }
        const std::string a = fuzz::WriteInput("a.jdx", in.Rest(), in.Left());
        std::vector<std::string> files = {a};
        if (kind & 1)
            files.push_back(fuzz::WriteInput("b.jdx", in.Rest(), in.Left()));
        CTableImportTarget target;
        if (ImportFiles(files, target) == 0 && !target.TakeTable())
            fuzz::Finding("an import that succeeded gave no table");
    } catch (const plat::CException&) {
    }
    return 0;
}
