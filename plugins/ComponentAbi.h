#pragma once
// The user-defined component interface: a library exports one C function, `veltComponentEntry`,
// that answers the description of its one component for the interface version asked for (or
// NULL when it does not speak that version). Members answer 0 or a positive status for success
// and a negative status for failure. Store and Restore use buffers of pointer size counts.

#include <stddef.h>
#include <stdint.h>

#define VELT_COMPONENT_ABI_VERSION 1

/* Component kinds. */
#define VELT_COMPONENT_TRANSFORMATION 1
#define VELT_COMPONENT_ANALYSIS3D 2

/* Capability bits answered by GetCapabilities. */
#define VELT_CAP_PARAMETERS 1
#define VELT_CAP_INSERT_COLUMNS 4
#define VELT_CAP_DELETE_COLUMNS 8
#define VELT_CAP_INSERT_ROWS 16
#define VELT_CAP_DELETE_ROWS 32

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes of the data objects' members. */
#define VELT_S_OK 0
#define VELT_E_POINTER ((int32_t)0x80004003u)
#define VELT_E_INVALIDARG ((int32_t)0x80070057u)
#define VELT_E_UNEXPECTED ((int32_t)0x8000FFFFu)
#define VELT_E_ACCESSDENIED ((int32_t)0x80070005u)
#define VELT_E_NOTIMPL ((int32_t)0x80004001u)

/* The data a component works on; its members are given by the host in `VeltDataArrayOps`.
   Indices count from 0 over the columns (variables) and rows (samples) shown to the component.
   Values are the table's single-precision values; a missing cell holds the marker GetMissing
   answers. Vector members read or write `nCount` values; a run that passes the last row or
   column is cut when reading (`pnRead` tells how many) and refused whole when writing. Inserts
   with nAfter -1 go in front of the first column or row; deletes take a first and a last index. */
typedef struct VeltDataArray VeltDataArray;

typedef struct VeltDataArrayOps {
    int32_t (*GetDimensions)(VeltDataArray* self, int32_t* pnColumns, int32_t* pnRows);
    int32_t (*GetMissing)(VeltDataArray* self, double* pMissing);
    int32_t (*GetValue)(VeltDataArray* self, int32_t nColumn, int32_t nRow, double* pValue);
    int32_t (*SetValue)(VeltDataArray* self, int32_t nColumn, int32_t nRow, double value);
    int32_t (*GetColumnVector)(VeltDataArray* self, int32_t nColumn, int32_t nStartRow, int32_t nCount,
                               double* pValues, int32_t* pnRead);
    int32_t (*SetColumnVector)(VeltDataArray* self, int32_t nColumn, int32_t nStartRow, int32_t nCount,
                               const double* pValues);
    int32_t (*GetRowVector)(VeltDataArray* self, int32_t nStartColumn, int32_t nRow, int32_t nCount,
                            double* pValues, int32_t* pnRead);
    int32_t (*SetRowVector)(VeltDataArray* self, int32_t nStartColumn, int32_t nRow, int32_t nCount,
                            const double* pValues);
    int32_t (*InsertColumns)(VeltDataArray* self, int32_t nAfter, int32_t nCount, const char* pszName);
    int32_t (*InsertRows)(VeltDataArray* self, int32_t nAfter, int32_t nCount, const char* pszName);
    int32_t (*DeleteColumns)(VeltDataArray* self, int32_t nFirst, int32_t nLast);
    int32_t (*DeleteRows)(VeltDataArray* self, int32_t nFirst, int32_t nLast);
    /* Writes at most nBytes bytes, terminating zero included. */
    int32_t (*GetColumnName)(VeltDataArray* self, int32_t nColumn, char* pszName, size_t nBytes);
} VeltDataArrayOps;

/* The three-way data of an analysis: samples x primary x secondary variables. Indices count from 0
   over the shown primary variables, secondary variables and samples. A row run steps through the
   (primary, secondary) pairs with the secondary fastest and never passes the last pair; a write that
   would pass it is refused with VELT_E_ABORT before anything is written. The number vectors
   receive the table numbers (from 1) of a mode, as many as GetDimensions gave. */
#define VELT_E_ABORT ((int32_t)0x80004004u)

typedef struct VeltDataArray3D VeltDataArray3D;

typedef struct VeltDataArray3DOps {
    int32_t (*GetDimensions)(VeltDataArray3D* self, int32_t* pnPrimary, int32_t* pnSecondary,
                             int32_t* pnSamples);
    int32_t (*GetMissing)(VeltDataArray3D* self, double* pMissing);
    int32_t (*GetValue)(VeltDataArray3D* self, int32_t nPri, int32_t nSec, int32_t nSam, double* pValue);
    int32_t (*SetValue)(VeltDataArray3D* self, int32_t nPri, int32_t nSec, int32_t nSam, double value);
    int32_t (*GetColumnVector)(VeltDataArray3D* self, int32_t nPri, int32_t nSec, int32_t nStartSam,
                               int32_t nCount, double* pValues, int32_t* pnRead);
    int32_t (*SetColumnVector)(VeltDataArray3D* self, int32_t nPri, int32_t nSec, int32_t nStartSam,
                               int32_t nCount, const double* pValues);
    int32_t (*GetRowVector)(VeltDataArray3D* self, int32_t nPri, int32_t nSec, int32_t nSam, int32_t nCount,
                            double* pValues, int32_t* pnRead);
    int32_t (*SetRowVector)(VeltDataArray3D* self, int32_t nPri, int32_t nSec, int32_t nSam, int32_t nCount,
                            const double* pValues);
    int32_t (*GetPrimaryVariableVector)(VeltDataArray3D* self, int32_t* pNumbers, int32_t nCapacity);
    int32_t (*GetSecondaryVariableVector)(VeltDataArray3D* self, int32_t* pNumbers, int32_t nCapacity);
    int32_t (*GetSamplesVector)(VeltDataArray3D* self, int32_t* pNumbers, int32_t nCapacity);
} VeltDataArray3DOps;

/* A component instance, made and destroyed through its member table. */
typedef struct VeltComponent VeltComponent;

typedef struct VeltTransformationMembers {
    VeltComponent* (*Create)(void);
    void (*Destroy)(VeltComponent* self);
    int32_t (*GetCapabilities)(VeltComponent* self, int32_t nColumns, int32_t nRows,
                               int32_t* pnCapabilityMap);
    int32_t (*ModifyParameters)(VeltComponent* self, int32_t nColumns, int32_t nRows);
    /* Writes at most nBytes bytes, terminating zero included, into pszParams. */
    int32_t (*GetParamString)(VeltComponent* self, char* pszParams, size_t nBytes);
    int32_t (*GetStorageSize)(VeltComponent* self, size_t* pnBufferSize);
    int32_t (*Store)(VeltComponent* self, size_t nBufferSize, uint8_t* pBuffer);
    int32_t (*Restore)(VeltComponent* self, size_t nBufferSize, const uint8_t* pBuffer);
    int32_t (*ApplyOn)(VeltComponent* self, VeltDataArray* pData, const VeltDataArrayOps* pOps);
} VeltTransformationMembers;

typedef struct VeltAnalysis3DMembers {
    VeltComponent* (*Create)(void);
    void (*Destroy)(VeltComponent* self);
    /* The sizes of the chosen modes and their interval texts, the y variables' interval and the
       table's size text "( samples x primary x secondary )". */
    int32_t (*ModifyParameters)(VeltComponent* self, int32_t nPrimary, int32_t nSecondary, int32_t nSamples,
                                const char* pszSamples, const char* pszPrimary, const char* pszSecondary,
                                const char* pszY, const char* pszSize);
    int32_t (*GetParamString)(VeltComponent* self, char* pszParams, size_t nBytes);
    int32_t (*GetStorageSize)(VeltComponent* self, size_t* pnBufferSize);
    int32_t (*Store)(VeltComponent* self, size_t nBufferSize, uint8_t* pBuffer);
    int32_t (*Restore)(VeltComponent* self, size_t nBufferSize, const uint8_t* pBuffer);
    int32_t (*ApplyOn)(VeltComponent* self, VeltDataArray3D* pData3D, const VeltDataArray3DOps* pOps3D,
                       VeltDataArray* pData2D, const VeltDataArrayOps* pOps2D);
} VeltAnalysis3DMembers;

typedef struct VeltComponentInfo {
    uint32_t abi;        /* VELT_COMPONENT_ABI_VERSION the table was built for */
    uint32_t kind;       /* VELT_COMPONENT_TRANSFORMATION or VELT_COMPONENT_ANALYSIS3D */
    const char* classId; /* "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" */
    const char* name;    /* e.g. "ScaleShift.Linear" */
    const void* members; /* VeltTransformationMembers or VeltAnalysis3DMembers by kind */
} VeltComponentInfo;

typedef const VeltComponentInfo* (*VeltComponentEntryFn)(uint32_t abi);

#ifdef __cplusplus
}
#endif

#define VELT_COMPONENT_FN_ENTRY "veltComponentEntry"
