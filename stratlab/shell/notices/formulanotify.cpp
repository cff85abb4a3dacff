// The formula notice window: the sender and size checks, then each notice applied to the
// chart frames of the process.
#include "stratlab/shell/formulanotify.h"
#include "stratlab/objects/system.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "basekit/tivexcept.h"
#include "stratlab/canvas/canvas.h"
#include "formulaui/manager.h"
#include "stratlab/shell/formulas/chartformulas.h"
#include "stratlab/graphs/optvalmanager.h"
#include "legacykit.h"
#include "stratlab/shell/notices/chartlist.h"
#include "stratlab/objects/formulachart.h"
#include "platform/afxdlg.h"
#include "platform/afxprop.h"
#include "platform/afxstate.h"
#include "platform/msgsender.h"
#include "platform/winprocess.h"
#include "stratengine/realtime.h"
#include "stratlab/shell/chartview.h"
#include "stratlab/shell/sidebar.h"
#include "stratlab/shell/systemchart.h"

namespace {

constexpr UINT kControlId = 6000;
constexpr ULONG_PTR kRealtimeCode = 4444;
constexpr DWORD kNoticeSize = 1028;       // MODIFY_FORMULA without its spare byte
constexpr DWORD kTreeNoticeSize = 1292;   // _MODIFY_FORMULA_TREE without its spare byte
constexpr DWORD kRealtimeHead = 12;       // kind, flag, the sender's 4-byte record field
// A realtime block is 12 + 172 = 184 bytes or 12 + 56 = 68 bytes. Realtime takes these two sizes
// exactly, while the formula notices accept longer blocks and ignore the excess.
constexpr DWORD kRealtimeFull = kRealtimeHead + 172;
constexpr DWORD kRealtimeSimple = kRealtimeHead + 56;
constexpr int kUserFunctionKind = 2;

// The one notice window of the process, owned here: CreateFormulaNotify sets it and
// DestroyFormulaNotify clears it. Null means there is nothing to unlist at exit.
CRcvFormulaNotify* g_pNotify = nullptr;
bool g_bExitHookSet = false;

// A text field that ends inside its bytes.
bool Terminated(const char* field, size_t size) { return std::memchr(field, '\0', size) != nullptr; }

bool SignalFile(const CString& path) {
  const int dot = path.ReverseFind('.');
  return dot >= 0 && path.Mid(dot).CompareNoCase(".qsg") == 0;
}

// Without a separator both searches give -1, so the title starts at 0. "C:\sig\Cross.qsg" gives
// "Cross"; a name whose only dot comes first, such as ".qsg", stays whole.
CString FileTitle(const CString& path) {
  CString title = path.Mid(std::max(path.ReverseFind('\\'), path.ReverseFind('/')) + 1);
  const int dot = title.ReverseFind('.');
  return dot > 0 ? title.Left(dot) : title;
}

BOOL CALLBACK CollectTopWindow(HWND hWnd, LPARAM lParam) {
  reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
  return TRUE;
}

// The process's dialogs and property sheets that show the formula close.
void CloseDialogsOfFormula(const char* lpszPath) {
  std::vector<HWND> windows;
  ::EnumWindows(CollectTopWindow, reinterpret_cast<LPARAM>(&windows));
  // The handles are collected before any is used, because closing one dialog can take others with
  // it; each is therefore tested again on its turn.
  for (HWND hWnd : windows) {
    if (!::IsWindow(hWnd)) continue;
    char cls[16] = {};
    ::GetClassName(hWnd, cls, sizeof cls);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    if (std::strcmp(cls, "#32770") != 0 || pid != ::GetCurrentProcessId()) continue;
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    if (wnd == nullptr || !(wnd->IsKindOf(RUNTIME_CLASS(CDialog)) || wnd->IsKindOf(RUNTIME_CLASS(CPropertySheet))))
      continue;
    // A nonzero answer lets the window be closed. The handler may already have destroyed it, hence
    // the second IsWindow. The path pointer is only lent for the duration of the send.
    if (::SendMessage(hWnd, WM_TIV_FORMULA_FILE_CHANGED, 0, reinterpret_cast<LPARAM>(lpszPath)) != 0 && ::IsWindow(hWnd))
      ::DestroyWindow(hWnd);
  }
}

// Takes over the exception: it is deleted once shown, so the caller must not touch it afterwards.
void ShowError(CTivException* e) {
  legacykit::ScreenMsgBox(5, 0, nullptr, MB_OK | MB_ICONERROR, e->GetErrorMessage());
  e->Delete();
}

void UnlistAtExit() {
  if (g_pNotify != nullptr && g_pNotify->GetSafeHwnd() != nullptr)
    stratlab::notices::UnregisterChartWindow(g_pNotify->GetSafeHwnd());
}

// ---- The notices -------------------------------------------------------------------------------

LRESULT Realtime(const COPYDATASTRUCT& data) {
  if ((data.cbData != kRealtimeFull && data.cbData != kRealtimeSimple) || data.lpData == nullptr) return 0;
  // Copies first: once released, the sender may free its block and its COPYDATASTRUCT.
  const DWORD blockSize = data.cbData;
  unsigned char block[kRealtimeFull];
  std::memcpy(block, data.lpData, blockSize);
  // Releases a sender in another thread or process before the charts do their work, so it does not
  // wait for them. The value returned at the end then reaches only a caller on this thread.
  if (::InSendMessage()) ::ReplyMessage(1);
  CPtrArray& frames = stratlab::formulas::AllFrames();
  UPDATE_DATA_HEADER header{};
  std::memcpy(&header.kind, block, 4);
  std::memcpy(&header.flag, block + 4, 4);
  // Bytes 8 to 11 hold the sender's own record field and are skipped; the record is read from the
  // local copy at byte 12. That copy is on the stack, so the pointer ends with this call.
  header.record = block + kRealtimeHead;
  // Counts kind, flag and record without the sender's 4-byte field: 184 gives 180 (4 + 4 + 172),
  // 68 gives 64.
  const int size = static_cast<int>(blockSize) - 4;
  for (INT_PTR i = 0; i < frames.GetSize(); ++i) static_cast<CStratlabChart*>(frames[i])->OnChartUpdateData(&header, size);
  return 1;
}

// The module state the chart control saved through SetModuleState; the current one when
// none was saved.
AFX_MODULE_STATE* ChartModuleState() {
  auto* saved = static_cast<AFX_MODULE_STATE*>(CSystemChart::GetModuleState());
  return saved != nullptr ? saved : AfxGetModuleState();
}

LRESULT TreeNotice(const COPYDATASTRUCT& data) {
  if (data.cbData < kTreeNoticeSize || data.lpData == nullptr) return 0;
  _MODIFY_FORMULA_TREE tree{};
  std::memcpy(&tree, data.lpData, kTreeNoticeSize);
  // The fields are read as C strings later, so one text without a terminator refuses the whole
  // notice.
  if (!Terminated(tree.group, sizeof tree.group) || !Terminated(tree.name, sizeof tree.name) ||
      !Terminated(tree.path, sizeof tree.path) || !Terminated(tree.previousName, sizeof tree.previousName))
    return 0;
  AFX_MANAGE_STATE(ChartModuleState());
  sidebar::ApplyFormulaNotice(&tree);  // the side bars' master and live trees
  return 0;
}

// Updates the stored option values first, then each canvas. Returns 1 when at least one canvas was
// touched, either by the formula itself or through a strategy that uses the signal.
LRESULT Modified(const CPtrArray& frames, const MODIFY_FORMULA& notice) {
  const CString path(notice.path);
  COptValManager::GetStore().ModifyFormula(path, notice.newPath);
  CPtrArray canvases;
  stratlab::formulas::ListCanvases(frames, canvases);
  CFormulaChart* first = nullptr;
  int changed = 0;
  for (INT_PTR c = 0; c < canvases.GetSize(); ++c) {
    auto* canvas = static_cast<CCanvas*>(canvases[c]);
    // Realtime stays suspended while formulas and strategy are exchanged, and resumes before the
    // recalculation below.
    canvas->SuspendRealtime(1);
    int touched = canvas->ModifyFormula(path, notice.newPath);
    if (SignalFile(path)) {
      // Strategies refer to signals by name, not by path, so the file's title is what is compared,
      // ignoring case.
      const CString signal = FileTitle(path);
      if (CSystem* system = canvas->GetSystemObject()) {
        CStringArray& names = system->GetSignalNames();
        for (INT_PTR n = 0; n < names.GetSize(); ++n) {
          if (names[n].CompareNoCase(signal) != 0) continue;
          COptValManager::GetStore().DeleteStrategyOptimize(system->GetName());
          // Caught inside the loop, so a strategy that fails to reapply still reaches the matching
          // SuspendRealtime(0) and the remaining canvases are handled. The canvas counts as
          // touched even then.
          try {
            system->Reapply();
          } catch (CTivException* e) {
            ShowError(e);
          }
          touched = 1;
          break;
        }
      }
    }
    canvas->SuspendRealtime(0);
    if (!touched) continue;
    // Looks through all frames for one applied formula with this path and keeps the first found,
    // so the question after the loop comes once, however many canvases changed.
    if (first == nullptr) {
      CPtrArray formulas;
      stratlab::formulas::CollectFormulas(frames, 0, formulas);
      for (INT_PTR i = 0; i < formulas.GetSize() && first == nullptr; ++i)
        if (static_cast<CFormulaChart*>(formulas[i])->GetFormulaPath().CompareNoCase(path) == 0)
          first = static_cast<CFormulaChart*>(formulas[i]);
    }
    if (CStratlabChart* frame = canvas->GetFrame()) frame->SendMessage(WM_CHART_FORMULA_CHANGED, 0, 0);
    canvas->RecalcFormulas();
    changed = 1;
  }
  // The applied formula took its new information; the user decides whether the charts keep it.
  if (first != nullptr) stratlab::formulas::AskChangedFormula(frames, first);
  return changed;
}

// Only canvases that report a renamed formula are recalculated; the result is 1 when there was at
// least one.
LRESULT Renamed(const CPtrArray& frames, const MODIFY_FORMULA& notice) {
  COptValManager::GetStore().RenameFormula(notice.path, notice.newPath);
  CPtrArray canvases;
  stratlab::formulas::ListCanvases(frames, canvases);
  int changed = 0;
  for (INT_PTR c = 0; c < canvases.GetSize(); ++c) {
    auto* canvas = static_cast<CCanvas*>(canvases[c]);
    if (!canvas->RenameFormula(notice.path, notice.newPath)) continue;
    canvas->RecalcFormulas();
    changed = 1;
  }
  return changed;
}

LRESULT FormulaNotice(ULONG_PTR code, const COPYDATASTRUCT& data) {
  if (data.cbData < kNoticeSize || data.lpData == nullptr) return 0;
  MODIFY_FORMULA notice{};
  std::memcpy(&notice, data.lpData, kNoticeSize);
  if (!Terminated(notice.path, sizeof notice.path)) return 0;
  if ((code == FORMULA_NOTICE_CHANGED || code == FORMULA_NOTICE_RENAMED) &&
      (!Terminated(notice.newPath, sizeof notice.newPath) || !Terminated(notice.name, sizeof notice.name) ||
       !Terminated(notice.newName, sizeof notice.newName)))
    return 0;
  CPtrArray& frames = stratlab::formulas::AllFrames();
  // Without a chart frame the notice ends here: no dialog closes and the option value store is
  // left alone.
  if (frames.GetSize() == 0) return 0;
  AFX_MANAGE_STATE(ChartModuleState());
  // The in-use notice is a query and leaves the dialogs open. The others close them before the
  // formula is changed, removed or renamed.
  if (code != FORMULA_NOTICE_IN_USE) CloseDialogsOfFormula(notice.path);
  // For a user function, changed, deleted and renamed are handled alike: canvases reload the
  // formulas concerned, and the answer is 1 even if none had any. The switch below is not reached.
  if (code != FORMULA_NOTICE_IN_USE && notice.kind == kUserFunctionKind) {
    CPtrArray canvases;
    stratlab::formulas::ListCanvases(frames, canvases);
    for (INT_PTR c = 0; c < canvases.GetSize(); ++c) {
      auto* canvas = static_cast<CCanvas*>(canvases[c]);
      if (canvas->ReloadUserFunctionFormulas()) canvas->RecalcFormulas();
    }
    return 1;
  }
  // A CTivException is shown here and becomes the answer 0 instead of leaving the message handler.
  try {
    switch (code) {
      case FORMULA_NOTICE_IN_USE: return stratlab::formulas::IsFormulaApplied(frames, notice.path);
      case FORMULA_NOTICE_CHANGED: return Modified(frames, notice);
      case FORMULA_NOTICE_DELETED:
        COptValManager::GetStore().DeleteFormula(1, &notice);
        return stratlab::formulas::RemoveEverywhere(frames, notice.path);
      case FORMULA_NOTICE_RENAMED: return Renamed(frames, notice);
      default: return 0;
    }
  } catch (CTivException* e) {
    ShowError(e);
    return 0;
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CRcvFormulaNotify, CWnd)
  ON_MESSAGE(WM_COPYDATA, &CRcvFormulaNotify::OnCopyData)
END_MESSAGE_MAP()

CRcvFormulaNotify::CRcvFormulaNotify() : m_bListed(FALSE) {}

CRcvFormulaNotify::~CRcvFormulaNotify() {
  if (GetSafeHwnd() != nullptr) Destroy();
}

// May be called again while the window exists. A failed registration does not fail the creation;
// m_bListed remembers it, so Destroy unlists only what was listed.
BOOL CRcvFormulaNotify::Create() {
  if (GetSafeHwnd() != nullptr) return TRUE;
  if (!CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 0, 0), CWnd::GetDesktopWindow(), kControlId))
    return FALSE;
  m_bListed = stratlab::notices::RegisterChartWindow(GetSafeHwnd());
  return TRUE;
}

void CRcvFormulaNotify::Destroy() {
  if (GetSafeHwnd() == nullptr) return;
  // Unlisted while the handle is still valid, since the list entry is found by its value;
  // afterwards GetSafeHwnd gives null.
  if (m_bListed) stratlab::notices::UnregisterChartWindow(GetSafeHwnd());
  m_bListed = FALSE;
  DestroyWindow();
}

LRESULT CRcvFormulaNotify::OnCopyData(WPARAM, LPARAM lParam) {
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  if (data == nullptr) return 0;
  // 0: sent from this thread, so from this process.
  const DWORD sender = ::GetMessageSenderProcessId();
  // Notices from another process are dropped with 0 unless IsSystemProcess accepts the sender's
  // process id.
  if (sender != 0 && !::IsSystemProcess(sender)) return 0;
  return HandleNotice(*data);
}

LRESULT CRcvFormulaNotify::HandleNotice(const COPYDATASTRUCT& data) {
  if (data.dwData == kRealtimeCode) return Realtime(data);
  if (data.dwData == FORMULA_NOTICE_TREE) return TreeNotice(data);
  if (data.dwData >= FORMULA_NOTICE_IN_USE && data.dwData <= FORMULA_NOTICE_RENAMED)
    return FormulaNotice(data.dwData, data);
  return 0;
}

namespace stratlab {

// Returns the existing window, or gives an object that has lost its window a new one. If creation
// fails, the object is deleted, whether new or reused, and the result is null.
CRcvFormulaNotify* CreateFormulaNotify() {
  if (g_pNotify != nullptr && g_pNotify->GetSafeHwnd() != nullptr) return g_pNotify;
  auto* notify = g_pNotify != nullptr ? g_pNotify : new CRcvFormulaNotify;
  if (!notify->Create()) {
    delete notify;
    g_pNotify = nullptr;
    return nullptr;
  }
  g_pNotify = notify;
  // A process that ends without unloading the library still leaves the list.
  if (!g_bExitHookSet) g_bExitHookSet = std::atexit(UnlistAtExit) == 0;
  return g_pNotify;
}

void DestroyFormulaNotify() {
  CRcvFormulaNotify* notify = g_pNotify;
  // Cleared before the window goes, so GetFormulaNotify and the exit hook no longer see an object
  // that is being destroyed.
  g_pNotify = nullptr;
  if (notify == nullptr) return;
  notify->Destroy();
  delete notify;
}

// Null before creation and after destruction; the caller does not own the result.
CRcvFormulaNotify* GetFormulaNotify() { return g_pNotify; }

}  // namespace stratlab
