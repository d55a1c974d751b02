// The BFF-3 reader library: the import library protocol over the handle table, its three group
// counts, and the file choice in the reader's own dialog.
#include "plugins/UdiProtocol.h"
#include "plugins/bff3/core/Bff3Reader.h"
#include "plugins/bff3/ui/Bff3ImportChoice.h"

// Puts the C functions of the import protocol over CBff3Reader objects that live in one handle
// table. openHandleUDI has to come first: the handle it writes is what the other calls, the
// version query aside, pass back until closeHandleUDI. Calls on an open reader go through
// OnReader, which finds the reader, hands its result code on unchanged and turns exceptions into
// codes.
#define VELT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

bff3::CHandleTable& Table()
{
    static bff3::CHandleTable t;
    return t;
}

// Runs `op` on the reader of a valid handle; a table code or any other failure is answered.
template <class Op>
int32_t OnReader(int32_t handle, Op op)
{
    try {
        // The downcast holds because openHandleUDI, which alone adds to the table here, adds
        // CBff3Reader objects; another reader type in the table would break it.
        return op(static_cast<bff3::CBff3Reader&>(Table().Get(handle)));
    } catch (const bff3::CErrCodeUDIException& e) {
        return e.Code();
    } catch (...) {
        // An exception must not cross the C boundary, so one without a code of its own, such as
        // std::bad_alloc, becomes kNoReader (4176).
        return bff3::kNoReader;
    }
}

} // namespace

VELT_EXPORT int32_t udiProtocolVersion(void)
{
    return VELT_UDI_PROTOCOL_VERSION;
}

VELT_EXPORT int32_t openHandleUDI(int32_t* pHandle)
{
    // Tested before the table is touched, so that no reader is added whose handle could not be
    // given back.
    if (!pHandle)
        return bff3::kNullAddress;
    try {
        // The chooser is set before the reader is added; later opens set the same function again.
        // When this or Add throws, *pHandle keeps its old value.
        bff3::SetFileChooser(&bff3::RunImportDialog);
        *pHandle = Table().Add(std::make_unique<bff3::CBff3Reader>());
        return bff3::kOk;
    } catch (...) {
        return bff3::kNoReader;
    }
}

VELT_EXPORT int32_t closeHandleUDI(int32_t handle)
{
    // Works on the table itself and not on a reader, hence its own handlers in place of OnReader.
    try {
        Table().Close(handle);
        return bff3::kOk;
    } catch (const bff3::CErrCodeUDIException& e) {
        return e.Code();
    } catch (...) {
        return bff3::kNoReader;
    }
}

VELT_EXPORT int32_t importDataUI(int32_t handle)
{
    return OnReader(handle, [](bff3::CBff3Reader& r) { return r.ImportDataUI(); });
}

VELT_EXPORT int32_t importData(int32_t handle)
{
    return OnReader(handle, [](bff3::CBff3Reader& r) { return r.ImportData(); });
}

VELT_EXPORT int32_t addFileName(int32_t handle, const char* pszFileName)
{
    return OnReader(handle, [&](bff3::CBff3Reader& r) { return r.AddFileName(pszFileName); });
}

VELT_EXPORT int32_t getNumberOfSamples(int32_t handle, int32_t* pn)
{
    return OnReader(handle, [&](bff3::CBff3Reader& r) { return r.GetNumberOfSamples(pn); });
}

VELT_EXPORT int32_t getNumberOfVariables(int32_t handle, int32_t* pn)
{
    return OnReader(handle, [&](bff3::CBff3Reader& r) { return r.GetNumberOfVariables(pn); });
}

VELT_EXPORT int32_t getVariableName(int32_t handle, int32_t index, char* pszName)
{
    return OnReader(handle, [&](bff3::CBff3Reader& r) { return r.GetVariableName(index, pszName); });
}

VELT_EXPORT int32_t getSampleName(int32_t handle, int32_t index, char* pszName)
{
    return OnReader(handle, [&](bff3::CBff3Reader& r) { return r.GetSampleName(index, pszName); });
}

VELT_EXPORT int32_t getData(int32_t handle, int32_t nSam, int32_t nVar, char* pszValue)
{
    // The sample index comes before the variable index, as in VeltUdiDataFn; swapping two int32_t
    // would compile unnoticed.
    return OnReader(handle, [&](bff3::CBff3Reader& r) { return r.GetData(nSam, nVar, pszValue); });
}

VELT_EXPORT int32_t getNumberOfIngredientsVars(int32_t handle, int32_t* pn)
{
    return OnReader(handle, [&](bff3::CBff3Reader& r) { return r.GetNumberOfIngredientsVars(pn); });
}

VELT_EXPORT int32_t getNumberOfSensorVars(int32_t handle, int32_t* pn)
{
    return OnReader(handle, [&](bff3::CBff3Reader& r) { return r.GetNumberOfSensorVars(pn); });
}

VELT_EXPORT int32_t getNumberOfSpectraVars(int32_t handle, int32_t* pn)
{
    return OnReader(handle, [&](bff3::CBff3Reader& r) { return r.GetNumberOfSpectraVars(pn); });
}
