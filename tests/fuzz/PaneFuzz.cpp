// The stored image of a plot pane: loading any bytes either gives a pane or an archive error that
// leaves the pane as it was; what loads must store and load again.

#include "FuzzSupport.h"

#include "platform/Archive.h"
#include "platform/File.h"
#include "plotting/DocData.h"
#include "plotting/SubView.h"

#include <string>
#include <string_view>

namespace {

std::string Written(CSubView& pane, CDocData* pDocData)
{
    plat::CMemFile out;
    plat::CArchive ar(&out, plat::CArchive::store);
    pane.Serialize(ar, pDocData);
    ar.Close();
    return out.Bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartOnce();
    CDocData dd;
    dd.m_nDocumentType = PM_GENERAL;
    CSubView pane;
    pane.m_State.m_sTitle = "before";
    plat::CMemFile f(std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        plat::CArchive ar(&f, plat::CArchive::load);
        pane.Serialize(ar, &dd);
    } catch (const plat::CException&) {
        if (pane.m_State.m_sTitle != "before" || pane.GetNoOfPlots() != 0)
            fuzz::Finding("a refused pane image changed the pane");
        return 0;
    }
    try {
        const std::string first = Written(pane, &dd);
        CSubView again;
        plat::CMemFile in(first);
        plat::CArchive ar(&in, plat::CArchive::load);
        again.Serialize(ar, &dd);
        if (again.GetNoOfPlots() != pane.GetNoOfPlots() || again.m_State.m_sTitle != pane.m_State.m_sTitle)
            fuzz::Finding("a pane read back differs from the one written");
    } catch (const plat::CException&) {
        fuzz::Finding("a pane the program wrote does not read back");
    }
    return 0;
}
