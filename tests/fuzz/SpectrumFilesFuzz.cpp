// Spectrum and instrument files: the first byte chooses the reader of the rest: SPC (0), Guided
// Wave (1), Spectral (2), F3D (3) or APC (4, a header and its observation file: the next two bytes
// give the header's length). Bit 3 imports the file twice, as a group of files.

#include "FuzzKinds.h"
#include "FuzzSupport.h"

#include "datatable/RawData.h"
#include "impexp/Apc.h"
#include "impexp/Grams.h"
#include "impexp/GuidedWave.h"
#include "impexp/Spectral.h"
#include "impexp/TableImportTarget.h"

#include <algorithm>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartOnce({RegisterDataTableClasses});
    fuzz::CInput in(data, size);
    const uint8_t kind = in.Byte();
    try {
        CTableImportTarget target;
        int32_t code = 0;
        if (kind % 5 == 4) {
            const size_t hi = in.Byte(), lo = in.Byte();
            const size_t nHeader = std::min(in.Left(), hi * 256 + lo);
            fuzz::WriteInput("SER.OBS", in.Rest() + nHeader, in.Left() - nHeader);
            CApcImpExpHandler h;
            code = h.DoImportFile(fuzz::WriteInput("SER.hdr", in.Rest(), nHeader), &target);
        } else {
            static const char* const kNames[] = {"a.spc", "a.scn", "a.asd", "a.f3d"};
            const std::unique_ptr<CSpectrumImpExpHandler> h =
                fuzz::MakeKind<CSpectrumImpExpHandler, CGramsImpExpHandler, CGuidedWaveImpExpHandler,
                               CSpectralImpExpHandler, CF3dImpExpHandler>(kind % 5);
            CDirectSpectrumChooser chooser;
            const std::string path = fuzz::WriteInput(kNames[kind % 5], in.Rest(), in.Left());
            chooser.SetOption("file=" + path);
            if (kind & 8)
                chooser.SetOption("file=" + path);
            if (kind & 16)
                chooser.SetOption("addname=1");
            h->SetChooser(&chooser);
            code = h->DoImportFile("", &target);
            h->SetChooser(nullptr);
        }
        if (code == 0) // 0 also when the user went on without the file: a table or none
            (void)target.TakeTable();
    } catch (const plat::CException&) {
    }
    return 0;
}
