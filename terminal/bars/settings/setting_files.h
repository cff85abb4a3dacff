#pragma once
// The setting record on disk: eight INI files of one section each, the user's copies in
// "\SysFiles\User\" under the current directory, the factory copies of the same names in
// "\SysFiles\Default\".
//
//   SetBaseFile.ini      [Global_Setting]       the general block
//   SetBackFile.ini      [BackColor_Setting]    background colour and picture
//   SetScreenFile.ini    [ScreenColor_Setting]  screen colour style 0-3
//   SetInfo.ini          [InfoManager_Setting]  the eight transfer choices
//   AccelFile.ini        [Accel_Setting]        accelerator switches (its other sections
//                                               belong to the accelerator page)
//   SetMainTB.ini        [MainTB_Setting]       the main toolbar's layout block
//   SetupScreenMode.ini  [MainTB_Setting]       the screen mode (SCREENLISTTB_SETTING
//                                               belongs to the screen-list setup)
//   SetupSpot.ini        [Spot_Setting]         the option quote window's block
//
// A missing file or key reads as that key's file default; a missing folder is created
// before a read; no file is copied from the factory folder. Some stored values never
// load as stored: UseOneClickCode and the link switch are always 1, UseServerTime always
// 0, a ScreenColorSel outside 0-3 is 0, TotalCount is 6. Every save replaces each file
// whole (CProfileWriter), keeping the sections and keys it does not write.
#include "core/mainframe/frame_data.h"

// The folders, under the current directory.
#define SETUP_USER_FOLDER "\\SysFiles\\User\\"
#define SETUP_DEFAULT_FOLDER "\\SysFiles\\Default\\"

// The current directory, the folder (one of the two above) and the file name.
CString SetupFilePath(LPCSTR lpszFolder, LPCSTR lpszFile);

// The file a reader of lpszSection takes: strUser when it holds the section or does not
// exist, else strFactory when that holds it. A user file that exists without the section
// (garbled, or not readable) is taken as unreadable: with bLog, taking the factory copy
// for it, or finding none, writes one line naming it to the program log (WM_TIV_WRITE_LOG
// to the main window).
CString ReadableSettingFile(const CString& strUser, const CString& strFactory, LPCSTR lpszSection, BOOL bLog);

// The file a reader takes for a user file that reads but holds a value out of its bounds
// (lpszKey of lpszSection): strFactory when it holds lpszFactorySection, else strUser. With
// bLog one line naming the user file and the key goes to the program log. Neither file is
// changed.
CString FactoryForDamagedKey(const CString& strUser, const CString& strFactory, LPCSTR lpszFactorySection,
                             LPCSTR lpszSection, LPCSTR lpszKey, BOOL bLog);

// Fills the record from the eight user files. Nothing for a null record.
void LoadSetupFiles(SETUP_INFO* pInfo);

// Writes the record to the eight user files, each replaced whole. A file that cannot be
// replaced stays as it was and the others are still written; the answer is then FALSE,
// with the path of the first such file in *pFailedFile (when given) and its error as the
// last error (ERROR_NOT_ENOUGH_MEMORY when memory ran out while it was made). TRUE,
// writing nothing, for a null record.
BOOL SaveSetupFiles(const SETUP_INFO* pInfo, CString* pFailedFile = nullptr);

// SaveSetupFiles as the main frame makes it: when a file is not written, one line goes to
// the program log (WM_TIV_WRITE_LOG to pFrame) and one message box (kind 4, owned by
// pFrame) names the first such file, after lpszAlsoUnsaved: the files of the same save
// that were not written before it (one a line; the box is shown for them alone when every
// record file was written). The record itself is not touched.
BOOL SaveSetupFilesReported(const SETUP_INFO* pInfo, CWnd* pFrame, LPCSTR lpszAlsoUnsaved = nullptr);

// Tells the trader that the settings files named (one a line) were not written: one box
// (kind 4, owned by pFrame) naming them all, saying memory ran out when bOutOfMemory and
// that they could not be written otherwise. Nothing for an empty list.
void TellSettingsNotSaved(CWnd* pFrame, const CString& strFiles, BOOL bOutOfMemory = FALSE);

// The factory values of one section, from its file under "\SysFiles\Default\" with the
// same keys and file defaults as LoadSetupFiles. Nothing for a null record.
void LoadDefaultGlobalSetting(SETUP_INFO* pInfo);       // SetBaseFile.ini
void LoadDefaultBackColorSetting(SETUP_INFO* pInfo);    // SetBackFile.ini
void LoadDefaultScreenColorSetting(SETUP_INFO* pInfo);  // SetScreenFile.ini
void LoadDefaultInfoManagerSetting(SETUP_INFO* pInfo);  // SetInfo.ini
void LoadDefaultAccelSetting(SETUP_INFO* pInfo);        // AccelFile.ini
void LoadDefaultMainTBSetting(SETUP_INFO* pInfo);       // SetMainTB.ini
void LoadDefaultSpotSetting(SETUP_INFO* pInfo);         // SetupSpot.ini
// The seven above in the order of the list; the screen-mode block has no factory copy
// and keeps its values.
void LoadDefaultSetupFiles(SETUP_INFO* pInfo);
