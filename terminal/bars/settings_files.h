#pragma once
// The settings files of the terminal's settings record, in ".\SysFiles\User\".
#include "core/mainframe/frame_data.h"

// The folder of the settings files (relative to the program folder), with a trailing '\'.
#define SETUP_FILES_FOLDER ".\\SysFiles\\User\\"

// Fills the record from the settings files; a missing file or key gives that key's
// default. TRUE always (the files are optional).
BOOL LoadSetupFiles(SETUP_INFO& info);
BOOL LoadSetupFiles(SETUP_INFO& info, LPCSTR lpszFolder);
// Writes the record to the settings files. Each file is written to a sibling temporary
// file and renamed over the old one, so a failure leaves the old file as it was. FALSE
// when a file could not be replaced.
BOOL SaveSetupFiles(const SETUP_INFO& info);
BOOL SaveSetupFiles(const SETUP_INFO& info, LPCSTR lpszFolder);
