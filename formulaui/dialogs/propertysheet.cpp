// The formula property sheet: a deep copy of the caller's descriptor edited on the kind's
// pages, the parts marked as defaults written back into the formula file after OK, the
// editor button and the charts' probe.
#include <cstring>

#include "formulaui/dialogs.h"
#include "formulaui/execution.h"
#include "formulacore/engine.h"
#include "platform/msgsender.h"
#include "platform/winfile.h"
#include "platform/winprocess.h"

namespace {

enum : UINT { kTextSheetTitle = 20056, kTextEditor = 20008, kTextButtons = 20139 };

constexpr char kEditorProgram[] = "formulapad.exe";

CString Resource(UINT nID) {
  CResrcSwitcher switcher;
  return switcher.LoadString(nID);
}

int Count(const CPtrArray* list) { return list != nullptr ? static_cast<int>(list->GetSize()) : 0; }

// Entry by entry at the same index; the target keeps its own length.
template <typename T>
void CopyEntries(CPtrArray* target, const CPtrArray* source) {
  const int n = Count(target) < Count(source) ? Count(target) : Count(source);
  for (int i = 0; i < n; ++i)
    if (target->GetAt(i) != nullptr && source->GetAt(i) != nullptr)
      *static_cast<T*>(target->GetAt(i)) = *static_cast<const T*>(source->GetAt(i));
}

void CopyInputs(CPtrArray* target, const CPtrArray* source) {
  const int n = Count(target) < Count(source) ? Count(target) : Count(source);
  for (int i = 0; i < n; ++i) {
    auto* to = static_cast<FormulaInput*>(target->GetAt(i));
    const auto* from = static_cast<const FormulaInput*>(source->GetAt(i));
    if (to == nullptr || from == nullptr) continue;
    to->name = from->name;
    to->value = from->value;
  }
}

void ReplaceFillStyles(INDICATOR* target, const INDICATOR* source) {
  if (target->fillStyles != nullptr) {
    for (int i = 0; i < Count(target->fillStyles); ++i) delete static_cast<FormulaFillStyle*>(target->fillStyles->GetAt(i));
    delete target->fillStyles;
    target->fillStyles = nullptr;
  }
  if (source->fillStyles == nullptr) return;
  target->fillStyles = new CPtrArray;
  for (int i = 0; i < Count(source->fillStyles); ++i)
    if (const auto* entry = static_cast<const FormulaFillStyle*>(source->fillStyles->GetAt(i)))
      target->fillStyles->Add(new FormulaFillStyle(*entry));
}

// The signal and strategy parts the bits name.
template <typename T>
void CopySignalParts(T* to, const T* from, int bits) {
  if (bits & 1) {
    CopyInputs(to->inputs, from->inputs);
    to->optimizeKind = from->optimizeKind;
  }
  if (bits & 2) {
    for (int i = 0; i < 4; ++i) to->properties[i] = from->properties[i];
    to->show.option1 = from->show.option1;
    to->show.option2 = from->show.option2;
    to->show.option3 = from->show.option3;
  }
  if (bits & 4) to->pyramiding = from->pyramiding;
}

}  // namespace

IMPLEMENT_DYNAMIC(CFormulaPropertySheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CFormulaPropertySheet, CPropertySheet)
  ON_WM_DESTROY()
  ON_MESSAGE(WM_KICKIDLE, &CFormulaPropertySheet::OnKickIdle)
  ON_MESSAGE(CFormulaPropertySheet::kProbeMessage, &CFormulaPropertySheet::OnFomulaRemoveDlg)
  ON_BN_CLICKED(CFormulaPropertySheet::kEditorButton, &CFormulaPropertySheet::OnExecuteYesEdit)
END_MESSAGE_MAP()

CFormulaPropertySheet::CFormulaPropertySheet(_FORMULA_BASICINFO* pInfo, int bEditorButton, int nDefaultFlag,
                                             int nOptimize, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet("", pParentWnd, iSelectPage) {
  showEditorButton = bEditorButton;
  if (pInfo != nullptr && (pInfo->securityFlags & FORMULA_SECURITY_CODE) != 0) showEditorButton = 0;
  defaultFlag = nDefaultFlag;
  optimizeMode = nOptimize;
  callerInfo = pInfo;
  workInfo = new _FORMULA_BASICINFO;
  if (pInfo != nullptr) CFormulaManager::CopyFormulaPointer(workInfo, pInfo);
  if (const FormulaHeader* header = CFormulaManager::GetFormulaHeader(workInfo)) blockReadOnly = header->readOnly;

  CResrcSwitcher switcher;
  switcher.SwitchInstance();
  switch (workInfo->kind) {
    case KIND_INDICATOR:
      AddLayoutPage(pages[1], 0);
      AddLayoutPage(pages[2], 1);
      AddLayoutPage(pages[3], 2);
      AddLayoutPage(pages[0], 3);
      break;
    case KIND_FUNCTION:
      AddLayoutPage(pages[0], 0);
      break;
    case KIND_SIGNAL:
    case KIND_STRATEGY:
      AddLayoutPage(pages[1], optimizeMode != 0 ? 4 : 0);
      AddLayoutPage(pages[2], 1);
      AddLayoutPage(pages[5], 2);
      AddLayoutPage(pages[0], 3);
      break;
    case KIND_SEARCH:
      AddLayoutPage(pages[1], 0);
      AddLayoutPage(pages[4], 1);
      AddLayoutPage(pages[0], 2);
      break;
    case KIND_SHOWME:
    case KIND_PAINTBAR:
      AddLayoutPage(pages[1], 0);
      AddLayoutPage(pages[2], 1);
      AddLayoutPage(pages[0], 2);
      break;
    default:
      break;
  }
  m_psh.dwFlags |= PSH_NOAPPLYNOW;
  CString title;
  title.Format(switcher.LoadString(kTextSheetTitle), CFormulaManager::GetFormulaKindString(workInfo->kind).GetString());
  CString name;
  name.Format(" (%s)", pInfo != nullptr ? pInfo->name.GetString() : "");
  SetTitle(title + name);
  switcher.RestoreInstance();
}

CFormulaPropertySheet::~CFormulaPropertySheet() {
  CFormulaManager::DeleteFormulaPointer(workInfo, TRUE);
  workInfo = nullptr;
}

void CFormulaPropertySheet::AddLayoutPage(CFormulaPropertyPage& page, int nPageIndex) {
  page.SetConstruct(workInfo->kind, nPageIndex);
  AddPage(&page);
}

INT_PTR CFormulaPropertySheet::DoModal() {
  CResrcSwitcher switcher;
  switcher.SwitchInstance();
  const INT_PTR result = CPropertySheet::DoModal();
  switcher.RestoreInstance();
  // Defaults marked on the pages reach the file only when the user confirmed them.
  if (result == IDOK && basicSaveFlags != 0) SaveDefaults();
  return result;
}

int CFormulaPropertySheet::SaveDefaults() {
  if (callerInfo == nullptr || callerInfo->data == nullptr || workInfo->data == nullptr ||
      workInfo->kind != callerInfo->kind)
    return -1;
  _FORMULA_BASICINFO fresh;
  if (!CFormulaManager::CopyFormulaPointer(&fresh, callerInfo)) return -1;
  fresh.kind = callerInfo->kind;
  fresh.name = callerInfo->name;
  fresh.path = callerInfo->path;
  const int bits = basicSaveFlags;
  switch (fresh.kind) {
    case KIND_INDICATOR: {
      auto* to = static_cast<INDICATOR*>(fresh.data);
      const auto* from = static_cast<const INDICATOR*>(workInfo->data);
      if (bits & 1) CopyInputs(to->inputs, from->inputs);
      if (bits & 2) {
        CopyEntries<FormulaPlotProperty>(to->plots, from->plots);
        ReplaceFillStyles(to, from);
      }
      if (bits & 4) to->scale = from->scale;
      break;
    }
    case KIND_SIGNAL:
      CopySignalParts(static_cast<SIGNAL*>(fresh.data), static_cast<const SIGNAL*>(workInfo->data), bits);
      break;
    case KIND_STRATEGY:
      CopySignalParts(static_cast<STRATEGY*>(fresh.data), static_cast<const STRATEGY*>(workInfo->data), bits);
      break;
    case KIND_SEARCH: {
      auto* to = static_cast<SEARCH*>(fresh.data);
      const auto* from = static_cast<const SEARCH*>(workInfo->data);
      if (bits & 1) CopyInputs(to->inputs, from->inputs);
      if (bits & 2) to->minimumBar = from->minimumBar;
      break;
    }
    case KIND_SHOWME:
    case KIND_PAINTBAR: {
      auto* to = static_cast<SHOWME*>(fresh.data);
      const auto* from = static_cast<const SHOWME*>(workInfo->data);
      if (bits & 1) CopyInputs(to->inputs, from->inputs);
      if (bits & 2) CopyEntries<FormulaPlotProperty>(to->plots, from->plots);
      break;
    }
    default:
      break;
  }
  if (fresh.kind == KIND_SIGNAL && static_cast<SIGNAL*>(fresh.data)->header.version <= 3) {
    CExecuteLang executor;
    if (executor.ParseExecute(&fresh, 0, nullptr))
      if (const SpecialFuncInfo* special = executor.GetSpecialFuncInfo())
        for (int i = 0; i < 4; ++i) static_cast<SIGNAL*>(fresh.data)->orderKinds[i] = special->orderKinds[i];
  }
  CFormulaManager manager;
  const int code = manager.SaveFormula(&fresh);
  CFormulaManager::DeleteFormulaPointer(&fresh, FALSE);
  return code;
}

BOOL CFormulaPropertySheet::OnInitDialog() {
  CPropertySheet::OnInitDialog();
  const CString buttons = Resource(kTextButtons);
  CString ok, cancel;
  AfxExtractSubString(ok, buttons, 0, '|');
  AfxExtractSubString(cancel, buttons, 1, '|');
  if (CWnd* button = GetDlgItem(IDOK)) button->SetWindowText(ok);
  if (CWnd* button = GetDlgItem(IDCANCEL)) button->SetWindowText(cancel);
  CWnd* okButton = GetDlgItem(IDOK);
  if (showEditorButton != 0 && okButton != nullptr) {
    CRect sheet, okRect;
    GetWindowRect(&sheet);
    okButton->GetWindowRect(&okRect);
    ScreenToClient(&sheet);
    ScreenToClient(&okRect);
    const CRect place(sheet.left + 10, okRect.top, sheet.left + 90, okRect.bottom);
    editorButton.Create(Resource(kTextEditor), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, place, this,
                        kEditorButton);
    editorButton.SetFont(GetFont());
  }
  return FALSE;
}

LRESULT CFormulaPropertySheet::OnKickIdle(WPARAM, LPARAM) {
  if (blockReadOnly == 1 && editorButton.GetSafeHwnd() == nullptr)
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(FALSE);
  UpdateDialogControls(this, FALSE);
  return 0;
}

LRESULT CFormulaPropertySheet::AnswerProbe(LPCSTR lpszPath) const {
  if (lpszPath == nullptr || callerInfo == nullptr) return 0;
  return std::strcmp(lpszPath, callerInfo->path) == 0 ? 1 : 0;
}

LRESULT CFormulaPropertySheet::OnFomulaRemoveDlg(WPARAM, LPARAM lParam) {
  // The text lies in the sender's memory: only senders of this process are answered.
  const DWORD sender = ::GetMessageSenderProcessId();
  if (sender != 0 && sender != ::GetCurrentProcessId()) return 0;
  return AnswerProbe(reinterpret_cast<LPCSTR>(lParam));
}

void CFormulaPropertySheet::OnExecuteYesEdit() {
  HWND editor = CFormulaManager::FindFormulaEditor();
  if (editor != nullptr) {
    ::SetForegroundWindow(editor);
    ::SetFocus(editor);
  } else {
    // The editor is started from the program folder only, never found on a search path.
    CString program = CString(CFormulaManager::GetExcuteDirectory()) + "\\" + kEditorProgram;
    CString folder = CFormulaManager::GetExcuteDirectory();
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process = {};
    if (::CreateProcess(program, nullptr, nullptr, nullptr, FALSE, 0, nullptr, folder, &startup, &process)) {
      ::CloseHandle(process.hThread);
      ::CloseHandle(process.hProcess);
    }
  }
  _EDITOR_DATA data = {};
  data.kind = KIND_NONE;
  if (callerInfo != nullptr) std::strncpy(data.path, callerInfo->path, sizeof(data.path) - 1);
  CFormulaManager::SendEditorSetData(FORMULA_NOTICE_OPEN_FILE, &data);
}

void CFormulaPropertySheet::OnDestroy() {
  if (ContinueModal()) EndDialog(IDCANCEL);
  CWnd::OnDestroy();
}
