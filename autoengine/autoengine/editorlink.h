#pragma once
// The one-way link from running strategies to the script editor in another process: records
// sent with WM_COPYDATA (the code in dwData) to the top-level window whose class key
// ScriptEditor of section [Config] of ".\autoengine.ini" names. A send waits for the editor
// at most kScriptEditorSendTimeoutMs (and not at all for a hung one); a record no editor
// took answers 0 and is dropped.
//
// The records cross into the other process byte for byte: text in the system code page,
// integers little-endian. Names and texts are cut at the last whole character within their
// room, so that no multibyte character arrives broken.
#include <cstddef>

#include "platform/afx.h"
#include "platform/winuser.h"

#ifndef AUTOENGINE_API
#define AUTOENGINE_API PLATFORM_EXPORT
#endif

// dwData codes of the records.
constexpr ULONG_PTR SCRIPTEDITOR_PRINT = 2003;     // SCRIPT_PRINT_RECORD, cbData 52 + text length
constexpr ULONG_PTR SCRIPTEDITOR_MESSAGE = 2004;   // SCRIPT_MESSAGE_RECORD, cbData 1088
constexpr ULONG_PTR SCRIPTEDITOR_CLEAR = 2006;     // no data
constexpr ULONG_PTR SCRIPTEDITOR_DBRESULT = 2007;  // a file's full path, no terminator

constexpr UINT kScriptEditorSendTimeoutMs = 500;

// Message kinds.
constexpr int kScriptMessageInformation = 1;
constexpr int kScriptMessageError = 2;

#pragma pack(push, 1)
// Printed text: the strategy name (at most 50 bytes, zero-padded), the text and one zero; the
// record is sent as far as that zero.
struct SCRIPT_PRINT_RECORD {
  static constexpr int kNameBytes = 51;
  static constexpr int kMaxText = 32716;
  char szName[kNameBytes];
  char szText[kMaxText + 1];
};
// One message of the editor's list.
struct SCRIPT_MESSAGE_RECORD {
  static constexpr int kNameBytes = 51;
  static constexpr int kTextBytes = 1024;
  int nLine;    // in the strategy's own script, -1 for none
  int nColumn;  // end column of the faulty code, -1 for none
  int nKind;    // kScriptMessageInformation or kScriptMessageError
  char szName[kNameBytes];
  char szText[kTextBytes];  // at most 1023 bytes and a zero
  char cEnd;                // zero
};
#pragma pack(pop)

static_assert(sizeof(SCRIPT_PRINT_RECORD) == 32768);
static_assert(offsetof(SCRIPT_PRINT_RECORD, szText) == 51);
static_assert(sizeof(SCRIPT_MESSAGE_RECORD) == 1088);
static_assert(offsetof(SCRIPT_MESSAGE_RECORD, nColumn) == 4);
static_assert(offsetof(SCRIPT_MESSAGE_RECORD, nKind) == 8);
static_assert(offsetof(SCRIPT_MESSAGE_RECORD, szName) == 12);
static_assert(offsetof(SCRIPT_MESSAGE_RECORD, szText) == 63);
static_assert(offsetof(SCRIPT_MESSAGE_RECORD, cEnd) == 1087);

// Key ScriptEditor of [Config] of ".\autoengine.ini", at most 255 characters; "" when absent.
AUTOENGINE_API CString ReadScriptEditorClass();
// Sends one record to the editor: its answer, or 0 when no editor class is configured, no
// such window exists, or it did not answer within the bound. The class name is kept from the
// first non-empty read to process end.
AUTOENGINE_API int SendToScriptEditor(int cbData, int dwData, LPVOID lpData);

namespace autoengine {

// The length of the longest start of text[0, nLength) that fits nLimit bytes and ends on a
// whole character of the system code page.
AUTOENGINE_API int WholeCharacterPrefix(LPCSTR lpszText, int nLength, int nLimit);

// Fills a cleared record; the print record's size to send is the result.
AUTOENGINE_API int BuildPrintRecord(SCRIPT_PRINT_RECORD& record, LPCSTR lpszName, LPCSTR lpszText, int nLength);
AUTOENGINE_API void BuildMessageRecord(SCRIPT_MESSAGE_RECORD& record, LPCSTR lpszName, LPCSTR lpszText, int nKind,
                                       int nLine = -1, int nColumn = -1);

// The senders' forms: the print record in the process's one buffer, a message, the clear
// request and a query result's path.
AUTOENGINE_API int SendPrintToScriptEditor(LPCSTR lpszName, LPCSTR lpszText, int nLength);
AUTOENGINE_API int SendMessageToScriptEditor(LPCSTR lpszName, LPCSTR lpszText, int nKind, int nLine = -1,
                                             int nColumn = -1);
AUTOENGINE_API int SendClearToScriptEditor();
AUTOENGINE_API int SendResultPathToScriptEditor(LPCSTR lpszPath);

// Forgets the editor class read (tests, which change the key within one process).
AUTOENGINE_API void ForgetScriptEditorClass();

}  // namespace autoengine
