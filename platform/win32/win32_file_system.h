// The file system on the Win32 API, which SystemFileSystem() gives on Windows, and the mapping
// of the system's error codes to our faults, which it uses for every failure.
#pragma once

#include "picture/file_system.h"

// The fault for a system error code (GetLastError) that opening or examining a file gave;
// CannotOpen for one that has no words of our own, which then go with the system's text.
PictureFileFault Win32PictureFileFault(unsigned long error);

// The failure for a system error code: its fault with the system's own words for it.
CFileFailure Win32FileFailure(unsigned long error);
