// The script editor link: records to the editor's window, bounded in time.
#include "autoengine/editorlink.h"

#include <cstring>

#include "autoengine/config.h"
#include "platform/winnls.h"
#include "platform/winprofile.h"

namespace {

CString g_strEditorClass;  // empty until read with a value
SCRIPT_PRINT_RECORD g_printRecord;

// Copies at most nLimit bytes of text, cut on a character boundary; the bytes copied.
int CopyWhole(char* pTarget, LPCSTR lpszText, int nLength, int nLimit) {
  if (lpszText == nullptr || nLength <= 0) return 0;
  const int n = autoengine::WholeCharacterPrefix(lpszText, nLength, nLimit);
  std::memcpy(pTarget, lpszText, static_cast<size_t>(n));
  return n;
}

int Length(LPCSTR lpsz) { return lpsz != nullptr ? static_cast<int>(std::strlen(lpsz)) : 0; }

}  // namespace

CString ReadScriptEditorClass() {
  char name[256] = {};
  ::GetPrivateProfileString(autoengine::kEngineSettingsSection, "ScriptEditor", "", name, sizeof name,
                            autoengine::kEngineSettingsFile);
  return CString(name);
}

int SendToScriptEditor(int cbData, int dwData, LPVOID lpData) {
  if (g_strEditorClass.IsEmpty()) g_strEditorClass = ReadScriptEditorClass();
  if (g_strEditorClass.IsEmpty()) return 0;
  HWND editor = ::FindWindow(g_strEditorClass, nullptr);
  if (editor == nullptr) return 0;
  COPYDATASTRUCT cds{};
  cds.dwData = static_cast<ULONG_PTR>(dwData);
  cds.cbData = static_cast<DWORD>(cbData);
  cds.lpData = lpData;
  DWORD_PTR answer = 0;
  // An editor that hangs or takes longer than the bound does not hold the GUI thread.
  if (!::SendMessageTimeout(editor, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds), SMTO_ABORTIFHUNG,
                            kScriptEditorSendTimeoutMs, &answer))
    return 0;
  return static_cast<int>(answer);
}

namespace autoengine {

int WholeCharacterPrefix(LPCSTR lpszText, int nLength, int nLimit) {
  if (lpszText == nullptr || nLength <= 0 || nLimit <= 0) return 0;
  if (nLength <= nLimit) return nLength;
  // Walk whole characters from the start (lead bytes alone cannot tell where one begins).
  const char* const start = lpszText;
  const char* const end = lpszText + nLength;
  const char* p = start;
  while (p < end) {
    const char* next = ::CharNext(p);
    if (next <= p || next > end) next = p + 1;  // a broken character counts as its bytes
    if (next - start > nLimit) break;
    p = next;
  }
  return static_cast<int>(p - start);
}

int BuildPrintRecord(SCRIPT_PRINT_RECORD& record, LPCSTR lpszName, LPCSTR lpszText, int nLength) {
  std::memset(&record, 0, sizeof record);
  CopyWhole(record.szName, lpszName, Length(lpszName), SCRIPT_PRINT_RECORD::kNameBytes - 1);
  const int n = CopyWhole(record.szText, lpszText, nLength, SCRIPT_PRINT_RECORD::kMaxText);
  return SCRIPT_PRINT_RECORD::kNameBytes + n + 1;
}

void BuildMessageRecord(SCRIPT_MESSAGE_RECORD& record, LPCSTR lpszName, LPCSTR lpszText, int nKind, int nLine,
                        int nColumn) {
  std::memset(&record, 0, sizeof record);
  record.nLine = nLine;
  record.nColumn = nColumn;
  record.nKind = nKind;
  CopyWhole(record.szName, lpszName, Length(lpszName), SCRIPT_MESSAGE_RECORD::kNameBytes - 1);
  CopyWhole(record.szText, lpszText, Length(lpszText), SCRIPT_MESSAGE_RECORD::kTextBytes - 1);
}

int SendPrintToScriptEditor(LPCSTR lpszName, LPCSTR lpszText, int nLength) {
  const int cb = BuildPrintRecord(g_printRecord, lpszName, lpszText, nLength);
  return SendToScriptEditor(cb, static_cast<int>(SCRIPTEDITOR_PRINT), &g_printRecord);
}

int SendMessageToScriptEditor(LPCSTR lpszName, LPCSTR lpszText, int nKind, int nLine, int nColumn) {
  SCRIPT_MESSAGE_RECORD record;
  BuildMessageRecord(record, lpszName, lpszText, nKind, nLine, nColumn);
  return SendToScriptEditor(sizeof record, static_cast<int>(SCRIPTEDITOR_MESSAGE), &record);
}

int SendClearToScriptEditor() { return SendToScriptEditor(0, static_cast<int>(SCRIPTEDITOR_CLEAR), nullptr); }

int SendResultPathToScriptEditor(LPCSTR lpszPath) {
  const int n = Length(lpszPath);
  return SendToScriptEditor(n, static_cast<int>(SCRIPTEDITOR_DBRESULT), const_cast<char*>(lpszPath != nullptr ? lpszPath : ""));
}

void ForgetScriptEditorClass() { g_strEditorClass.Empty(); }

}  // namespace autoengine
