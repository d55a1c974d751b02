/*
 * Maps six structure ids to factories that each build a default-constructed object, so that a
 * reader knowing only the id gets the matching class.
 */
#include "matrix/MatrixStructs.h"

#include "matrix/Matrix.h"
#include "matrix/ObjectWarnLimits.h"
#include "matrix/SamProps.h"
#include "matrix/VarProps.h"
#include "store/SAQueue.h"

namespace {

// The return type is the base class, which gives every factory the same signature.
template <class T>
std::unique_ptr<CChunkable> Make()
{
    return std::make_unique<T>();
}

} // namespace

void RegisterMatrixStructs()
{
    RegisterStructFactory(SID_MATRIX, &Make<CMatrix>);
    RegisterStructFactory(SID_SAMPROPS, &Make<CSamProps>);
    RegisterStructFactory(SID_VARPROPS, &Make<CVarProps>);
    RegisterStructFactory(SID_VARLEVELCAT, &Make<CVarLevelCat>);
    RegisterStructFactory(SID_VARLEVELCONT, &Make<CVarLevelCont>);
    RegisterStructFactory(SID_OBJWARNLIMITS, &Make<CObjectWarnLimits>);
}
