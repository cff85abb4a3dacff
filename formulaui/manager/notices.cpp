// Notices to the formula editor, the condition wizard and the open strategy charts: one
// WM_COPYDATA record per window, only to windows of the system's own programs.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "formulaui/manager.h"
#include "platform/afxfile.h"
#include "platform/winprocess.h"
#include "platform/winprofile.h"
#include "platform/winuser.h"

namespace {

const char kEditorClass[] = "FormulaEditorClass_4";
constexpr int kMaxCharts = 4096;

// A record's text field, cut to its size and ended; null is empty.
template <size_t N>
void CopyField(char (&to)[N], LPCSTR from) {
  std::strncpy(to, from != nullptr ? from : "", N - 1);
  to[N - 1] = 0;
}

// A window that exists and belongs to one of the system's programs.
bool IsSystemWindow(HWND hWnd) {
  if (hWnd == nullptr || !::IsWindow(hWnd)) return false;
  DWORD pid = 0;
  ::GetWindowThreadProcessId(hWnd, &pid);
  return ::IsSystemProcess(pid) != FALSE;
}

int SendRecord(HWND hWnd, int nCode, const void* pData, DWORD nSize) {
  if (!IsSystemWindow(hWnd)) return 0;
  COPYDATASTRUCT cds{static_cast<ULONG_PTR>(static_cast<uint32_t>(nCode)), pData ? nSize : 0,
                     const_cast<void*>(pData)};
  return static_cast<int>(::SendMessage(hWnd, WM_COPYDATA, reinterpret_cast<WPARAM>(hWnd),
                                        reinterpret_cast<LPARAM>(&cds)));
}

HWND HandleFromWord(uint32_t value) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(value)); }

CString ChartListFile() { return CString(CFormulaManager::GetExcuteDirectory()) + "\\SystemChart.dat"; }

// The handles of the chart window list, in key order; 0 for a missing key.
std::vector<HWND> ListedCharts() {
  std::vector<HWND> handles;
  const CString file = ChartListFile();
  const int count = static_cast<int>(::GetPrivateProfileInt("p_list", "count", 0, file));
  if (count <= 0) return handles;
  // The list is any program's to write: a count beyond any number of open charts is cut.
  const int listed = std::min(count, kMaxCharts);
  for (int i = 0; i < listed; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "%d", i);
    handles.push_back(HandleFromWord(::GetPrivateProfileInt("p_list", key, 0, file)));
  }
  return handles;
}

int SendToCharts(int nCode, const void* pData, DWORD nSize) {
  int answered = 0;
  for (HWND hWnd : ListedCharts())
    if (hWnd != nullptr && SendRecord(hWnd, nCode, pData, nSize) == 1) ++answered;
  return answered > 0 ? 1 : 0;
}

}  // namespace

HWND CFormulaManager::FindFormulaEditor() {
  // Any program may register the editor's class: the first window of it that belongs to
  // the system is the editor.
  for (HWND hWnd = ::FindWindowEx(nullptr, nullptr, kEditorClass, nullptr); hWnd != nullptr;
       hWnd = ::FindWindowEx(nullptr, hWnd, kEditorClass, nullptr))
    if (IsSystemWindow(hWnd)) return hWnd;
  return nullptr;
}

int CFormulaManager::SendEditorSetData(int nCode, _EDITOR_DATA* pData) {
  HWND hWnd = FindFormulaEditor();
  return hWnd ? SendRecord(hWnd, nCode, pData, sizeof(_EDITOR_DATA)) : 0;
}

int CFormulaManager::SendConditionbuilderSetData(int nCode, _EDITOR_DATA* pData) {
  CFile file;
  if (!file.Open(".\\Conditionbuilder.dat", CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return 0;
  uint8_t bytes[4] = {};
  UINT got = 0;
  try {
    got = file.Read(bytes, sizeof bytes);
  } catch (CException* e) {
    e->Delete();
    got = 0;
  }
  file.Close();
  uint32_t value = 0;
  if (got == sizeof bytes) value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
  if (value == 0) return 0;
  return SendRecord(HandleFromWord(value), nCode, pData, sizeof(_EDITOR_DATA));
}

int CFormulaManager::SendFormulaEditorData(int nCode, MODIFY_FORMULA* pData) {
  return SendToCharts(nCode, pData, sizeof(MODIFY_FORMULA));
}

int CFormulaManager::SendFormulaEditorData(int nCode, _MODIFY_FORMULA_TREE* pData) {
  return SendToCharts(nCode, pData, sizeof(_MODIFY_FORMULA_TREE));
}

int CFormulaManager::SendFormulaNotice(int nCode, int nKind, LPCSTR lpszPath, LPCSTR lpszNewPath, LPCSTR lpszName,
                                       LPCSTR lpszNewName) {
  MODIFY_FORMULA record{};
  record.kind = nKind;
  CopyField(record.path, lpszPath);
  CopyField(record.newPath, lpszNewPath);
  CopyField(record.name, lpszName);
  CopyField(record.newName, lpszNewName);
  return SendFormulaEditorData(nCode, &record);
}

int CFormulaManager::SendFormulaTreeNotice(int nAction, int nKind, int nNodeKind, LPCSTR lpszName, LPCSTR lpszPath,
                                           LPCSTR lpszOldName, LPCSTR lpszOldPath) {
  _MODIFY_FORMULA_TREE record{};
  record.action = nAction;
  record.kind = nKind;
  record.nodeKind = nNodeKind;
  CopyField(record.name, lpszName);
  CopyField(record.path, lpszPath);
  CopyField(record.previousName, lpszOldName);
  CopyField(record.previousPath, lpszOldPath);
  return SendFormulaEditorData(FORMULA_NOTICE_TREE, &record);
}

HWND CFormulaManager::IsThereAnyChart() {
  for (HWND hWnd : ListedCharts())
    if (IsSystemWindow(hWnd)) return hWnd;
  return nullptr;
}
