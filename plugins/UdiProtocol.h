#pragma once
// The import library protocol: C functions on an integer handle, each answering 0 or an error
// code. A library exports all eleven names below; the host checks `udiProtocolVersion` before it
// looks up anything else. Texts are written by the library into buffers that the host owns.

#include <stdint.h>

#define VELT_UDI_PROTOCOL_VERSION 1

/* Bytes of the host's name buffer the library may use, terminating zero included. */
#define VELT_UDI_NAME_BYTES 20
/* Bytes of the host's value buffer the library may use, terminating zero included. */
#define VELT_UDI_VALUE_BYTES 30

/* Error codes a library answers. */
#define VELT_UDI_E_GENERAL 4096
#define VELT_UDI_E_FILE 4097
#define VELT_UDI_E_FILE2 4099
#define VELT_UDI_E_NOTHING 4100
#define VELT_UDI_E_TOO_WIDE 4101
#define VELT_UDI_E_TOO_LONG 4102
#define VELT_UDI_E_TOO_WIDE2 4103

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t (*VeltUdiProtocolVersionFn)(void);
typedef int32_t (*VeltUdiOpenHandleFn)(int32_t* pHandle);
typedef int32_t (*VeltUdiImportDataUIFn)(int32_t handle);
typedef int32_t (*VeltUdiImportDataFn)(int32_t handle);
typedef int32_t (*VeltUdiAddFileNameFn)(int32_t handle, const char* pszFileName);
typedef int32_t (*VeltUdiCountFn)(int32_t handle, int32_t* pnCount);
typedef int32_t (*VeltUdiNameFn)(int32_t handle, int32_t index, char* pszName);
typedef int32_t (*VeltUdiDataFn)(int32_t handle, int32_t nSam, int32_t nVar, char* pszValue);
typedef int32_t (*VeltUdiCloseHandleFn)(int32_t handle);

#ifdef __cplusplus
}
#endif

/* The exported names, in the order the host looks them up. */
#define VELT_UDI_FN_VERSION "udiProtocolVersion"
#define VELT_UDI_FN_OPEN "openHandleUDI"
#define VELT_UDI_FN_IMPORT_UI "importDataUI"
#define VELT_UDI_FN_IMPORT "importData"
#define VELT_UDI_FN_ADD_FILE "addFileName"
#define VELT_UDI_FN_SAMPLES "getNumberOfSamples"
#define VELT_UDI_FN_VARIABLES "getNumberOfVariables"
#define VELT_UDI_FN_VAR_NAME "getVariableName"
#define VELT_UDI_FN_SAM_NAME "getSampleName"
#define VELT_UDI_FN_DATA "getData"
#define VELT_UDI_FN_CLOSE "closeHandleUDI"

/* The BFF-3 reader's three further functions (VeltUdiCountFn each): how its variables divide
   into ingredients (the first columns), sensor values (next) and spectral points (the rest). */
#define VELT_UDI_FN_INGREDIENTS "getNumberOfIngredientsVars"
#define VELT_UDI_FN_SENSORS "getNumberOfSensorVars"
#define VELT_UDI_FN_SPECTRA "getNumberOfSpectraVars"
