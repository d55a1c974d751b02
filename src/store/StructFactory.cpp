// The classes of the structure identifiers that the store itself defines.

#include "store/Directory.h"
#include "store/FIB.h"
#include "store/SAQueue.h"
#include "store/SmallRecords.h"
#include "store/System.h"
#include "store/UDIDllProps.h"
#include "store/User.h"

namespace {

// Gives each record class a plain function with one common signature, so BuiltinStructFactory can
// return its address. T needs a default constructor and must derive from CChunkable.
template <class T>
std::unique_ptr<CChunkable> Make()
{
    return std::make_unique<T>();
}

} // namespace

// Hands back a way to make the object; nothing is constructed until the caller invokes it.
StructFactory BuiltinStructFactory(int32_t nStructID)
{
    switch (nStructID) {
    case SID_NAME:
        return &Make<CName>;
    case SID_WEIGHT:
        return &Make<CWeight>;
    case SID_GENERATOR:
        return &Make<CGenerator>;
    case SID_CONFPATTERN:
        return &Make<CConfPattern>;
    case SID_USERTIME:
        return &Make<CUserTime>;
    case SID_USER:
        return &Make<CUser>;
    case SID_FIB:
        return &Make<CFIB>;
    case SID_REFPOINT:
        return &Make<CRefPoint>;
    case SID_DIRECTORY:
        return &Make<CDirectory>;
    case SID_DIRENTRY:
        return &Make<CDirEntry>;
    case SID_DIRENTRYFIELD:
        return &Make<CDirEntryField>;
    case SID_MISSINGVALUE:
        return &Make<CMissingValue>;
    case SID_MENULOG:
        return &Make<CMenuLog>;
    case SID_UDIDLLPROPS:
        return &Make<CUDIDllProps>;
    // An identifier without a case gives null, so callers must test the result before calling it.
    default:
        return nullptr;
    }
}
