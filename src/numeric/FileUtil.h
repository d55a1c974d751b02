#pragma once
// Groups of files: opening with retries, deleting and copying by pattern, version comparison.
// Folder paths end in '/'.

#include "platform/File.h"

#include <cstdint>

/// Tries to open the file through pFile->Open until it succeeds or nTimeOut seconds have passed,
/// sleeping a second between attempts (at least one attempt; no messages are pumped). Checks
/// "WaitOpenFile-1" to "-3" (file object, name, timeout >= 0).
bool WaitOpenFile(plat::CFile* pFile, const char* sFileName, uint32_t nOpenFlags, int nTimeOut,
                  plat::CFileException* pError);

/// Deletes the files of folder sPath (ending in '/') that match sMask; names beginning with '.'
/// are skipped. Every file is first opened for writing with exclusive sharing: when one is in use
/// the CFileException of that open is thrown and nothing is deleted. A failure while deleting
/// throws from the middle of the list. Checks "RemoveFiles-1" to "-5".
void RemoveFiles(const char* sPath, const char* sMask);

/// Copies the files of folder sFromPath into sToPath (both ending in '/'), never over an existing
/// file; with bRecursive also the sub-folders (symbolic links to folders are not followed). Names
/// beginning with '.' are skipped. Stops at the first failure and returns false; a partly written
/// file is removed. Checks "CopyFiles-1" to "-6".
bool CopyFiles(const char* sFromPath, const char* sToPath, bool bRecursive);

/// Compares a module's version resource with nVersionMS / nVersionLS: 0 equal, -1 lower, 1 higher,
/// -2 no readable version. Files here carry no version resource, so the result is -2.
int CompareFileVersion(const char* sModuleFileName, uint32_t nVersionMS, uint32_t nVersionLS);

// The platform the program runs on, as the answers of a current NT-family system.
/// 1 NT family (2 Win32s, 3 the 95 family never occur).
int GetWindowsPlatform();
/// True: the major version is above 3.
bool IsWindows4OrLater();
/// True: windows are dragged with their contents shown.
bool IsDragFullWindows();
