// BFF-3 instrument files, as the reader library takes them: the header of a listed file, why it
// cannot be read in full, and the full read with every name and value handed over. The first byte
// chooses whether the file is read twice (as two chosen files) and with the file name added.

#include "FuzzSupport.h"

#include "plugins/bff3/core/Bff3ListModel.h"
#include "plugins/bff3/core/Bff3Reader.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartOnce();
    fuzz::CInput in(data, size);
    const uint8_t kind = in.Byte();
    bff3::CBff3FileInfo info;
    info.fileName = "A.DAT";
    info.path = fuzz::WriteInput(info.fileName, in.Rest(), in.Left());
    if (!bff3::ReadHeader(info))
        return 0;
    (void)bff3::ListText(info);
    const std::string why = bff3::ReadProblem(info, nullptr);
    std::vector<bff3::CBff3FileInfo> chosen(kind & 1 ? 2 : 1, info);
    bff3::CBff3Reader reader;
    reader.SetChoice(chosen, (kind & 2) != 0);
    const int32_t code = reader.ImportData();
    // the check before the read and the read agree on whether the file can be read
    fuzz::Check(why.empty() == (code == bff3::kOk), "ReadProblem and ImportData disagree");
    if (code != bff3::kOk)
        return 0;
    int32_t nSam = 0, nVar = 0;
    fuzz::Check(reader.GetNumberOfSamples(&nSam) == bff3::kOk &&
                    reader.GetNumberOfVariables(&nVar) == bff3::kOk,
                "counts of an imported file");
    char name[bff3::kNameBytes], value[bff3::kValueBytes];
    for (int32_t v = 0; v < nVar; ++v)
        fuzz::Check(reader.GetVariableName(v, name) == bff3::kOk, "variable name");
    for (int32_t s = 0; s < nSam; ++s) {
        fuzz::Check(reader.GetSampleName(s, name) == bff3::kOk, "sample name");
        for (int32_t v = 0; v < nVar; ++v)
            fuzz::Check(reader.GetData(s, v, value) == bff3::kOk, "value");
    }
    bff3::CBff3ListModel list;
    list.List(fuzz::Folder());
    return 0;
}
