/*
 * Ties each design file type code to its concrete design class by two routes. NewDesignObject
 * builds the object directly through a switch, while RegisterDesignClasses gives the store one
 * factory per code, which hands the same class out as a CFIB. Both routes list the same ten codes
 * and have to stay in step: a code present in only one of them could be created but not loaded, or
 * loaded but not created. Either way the object is only constructed; Initialize is not called
 * here.
 */
#include "design/DesignClasses.h"

#include "base/Codes.h"
#include "design/DoptDsg.h"
#include "design/FracFactDsg.h"
#include "design/ScreeningDsg.h"
#include "design/SimplexDsg.h"
#include "store/KestStdFile.h"

std::unique_ptr<CBaseDesign> NewDesignObject(int32_t nFileTypeCode)
{
    switch (nFileTypeCode) {
    case FTC_DATA_DES_FRACFACTORIAL:
        return std::make_unique<CFracFactDsg>();
    case FTC_DATA_DES_FULLFACTORIAL:
        return std::make_unique<CFullFactDsg>();
    case FTC_DATA_DES_CENTRALCOMPOSITE:
        return std::make_unique<CCentCompDsg>();
    case FTC_DATA_DES_PLACKETTBURMAN:
        return std::make_unique<CPlacBurmDsg>();
    case FTC_DATA_DES_BOXBEHNKEN:
        return std::make_unique<CBoxBehnkenDsg>();
    case FTC_DATA_DES_LATTICE:
        return std::make_unique<CLatticeDsg>();
    case FTC_DATA_DES_CENTROID:
        return std::make_unique<CCentroidDsg>();
    case FTC_DATA_DES_AXIAL:
        return std::make_unique<CAxialDsg>();
    case FTC_DATA_DES_DOPTMIXTURE:
        return std::make_unique<CDoptMixDsg>();
    case FTC_DATA_DES_DOPTIMAL:
        return std::make_unique<CDoptCubeDsg>();
    // An unlisted code is a normal answer and reports nothing, so the caller has to test for null.
    default:
        return nullptr;
    }
}

void RegisterDesignClasses()
{
    RegisterDataTableClasses();
    // The factories capture nothing and make a new object on each call, so the store can keep and
    // call them at any time.
    RegisterFileableFactory(FTC_DATA_DES_FRACFACTORIAL,
                            [] { return std::unique_ptr<CFIB>(new CFracFactDsg); });
    RegisterFileableFactory(FTC_DATA_DES_FULLFACTORIAL,
                            [] { return std::unique_ptr<CFIB>(new CFullFactDsg); });
    RegisterFileableFactory(FTC_DATA_DES_CENTRALCOMPOSITE,
                            [] { return std::unique_ptr<CFIB>(new CCentCompDsg); });
    RegisterFileableFactory(FTC_DATA_DES_PLACKETTBURMAN,
                            [] { return std::unique_ptr<CFIB>(new CPlacBurmDsg); });
    RegisterFileableFactory(FTC_DATA_DES_BOXBEHNKEN,
                            [] { return std::unique_ptr<CFIB>(new CBoxBehnkenDsg); });
    RegisterFileableFactory(FTC_DATA_DES_LATTICE, [] { return std::unique_ptr<CFIB>(new CLatticeDsg); });
    RegisterFileableFactory(FTC_DATA_DES_CENTROID, [] { return std::unique_ptr<CFIB>(new CCentroidDsg); });
    RegisterFileableFactory(FTC_DATA_DES_AXIAL, [] { return std::unique_ptr<CFIB>(new CAxialDsg); });
    RegisterFileableFactory(FTC_DATA_DES_DOPTMIXTURE, [] { return std::unique_ptr<CFIB>(new CDoptMixDsg); });
    RegisterFileableFactory(FTC_DATA_DES_DOPTIMAL, [] { return std::unique_ptr<CFIB>(new CDoptCubeDsg); });
}
