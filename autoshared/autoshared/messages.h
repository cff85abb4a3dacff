#pragma once
// The automation line's numbered messages in the user's language, the language choice and
// the program folder the library records when it is loaded.
//
// When the library is loaded it joins the extension-library chain and takes the language
// from key LANGUAGE of section CUSTOM of ".\TivLib.ini" (the system's default language when
// there is none): CHINA makes the Chinese table current, KOREA the Korean one; for any other
// language every message reads as empty.
#include "platform/afx.h"

#ifndef AUTOSHARED_API
#define AUTOSHARED_API PLATFORM_EXPORT
#endif

namespace autoshared {

// Language ids of the tables and of GetRCPostfix.
constexpr int kSpotLangChinese = 4;
constexpr int kSpotLangEnglish = 9;
constexpr int kSpotLangJapanese = 17;
constexpr int kSpotLangKorean = 18;
constexpr int kSpotLangUnknown = 127;

// The text of a message of the current table; "" without a current table or for a number
// outside the table. Owned by the table.
AUTOSHARED_API LPCSTR GetSpotMsg(int nMessage);
// Message 28 of the current table ("不能打开%s文件." in Chinese) with the file's path; the
// Chinese text when no table is current, so that a refused file is never named by nothing.
AUTOSHARED_API CString CannotOpenFileMessage(LPCSTR lpszPath);
// The message shown when the XML document object cannot be made.
AUTOSHARED_API LPCSTR NoXmlInstanceMessage();
// 4 makes the Chinese table current, 18 the Korean one (result 1); other ids change nothing (0).
AUTOSHARED_API int SetLangID(int nLangID);
// The resource-library postfix of the configured language ("ChsRC", "hangulres", "JpnRC",
// "EngRC", or "" for an unknown name) and its id.
AUTOSHARED_API CString GetRCPostfix(int& nLangID);
// The same from another settings file and system default language id (the low ten bits
// are the primary language).
AUTOSHARED_API CString GetRCPostfix(int& nLangID, LPCSTR lpszSettingsFile, LANGID wSystemLangID);

// The drive and folder of the running executable, ending in a separator, as recorded when
// the library was loaded; the automation line's Spot folder is below it.
AUTOSHARED_API CString GetSpotBaseFolder();
// Records another base folder (tests and tools); it should end in a separator.
AUTOSHARED_API void SetSpotBaseFolder(LPCSTR lpszFolder);

// Joins the extension-library chain and chooses the language; FALSE when it cannot join.
// Done when the library is loaded; later calls do nothing.
AUTOSHARED_API BOOL InitAutoshared();

}  // namespace autoshared
