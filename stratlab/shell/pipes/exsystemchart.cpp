// The chart proxy: each operation the host must see is one command on the link of its host
// program; the operations the host cannot answer are answered here.
#include "stratlab/shell/exsystemchart.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "legacykit.h"
#include "stratlab/shell/pipes/chart_pipe.h"
#include "platform/detail/modules.h"
#include "platform/winkernel.h"
#include "platform/winprocess.h"
#include "stratlab/shell/sidebartrees/interestgroups.h"
#include "stratengine/stratengine.h"
#include "stratengine/ifsystemchart.h"
#include "stratlab/shell/pipeprotocol.h"
#include "stratlab/shell/systemchart.h"

// Drives a chart that runs in a separate host program. Create takes a pipe with room from
// m_pipeArray or starts a new host, and the chart id in the host's answer addresses the commands
// that follow. An operation meant for the host packs its arguments into a record, sends it through
// Command and deletes the reply. With no pipe, before Create and after DestroyWnd or
// ForceExitWindow, Command sends nothing. A pipe is shared by several proxies and removed with its
// last chart. The static array and counters have no lock, so this code belongs on the GUI thread.
CPipeManWnd* CEXSystemChart::m_PipeManWnd = nullptr;
// Goes up with each newly constructed proxy and is not lowered by the destructor; Create puts it
// into the host pipe's name.
int CEXSystemChart::m_dCount = 0;
// Owns the CChartPipe objects: RemovePipe takes one out and deletes it. chartpipe::FindHost
// searches the same array.
CPtrArray CEXSystemChart::m_pipeArray;
CString CEXSystemChart::s_strHostProgram;

namespace {

// The proxies alive, so a forced exit posted for a proxy deleted since is dropped.
std::set<const CEXSystemChart*>& LiveCharts() {
  // Allocated once and not deleted, so proxies destroyed while the process shuts down can still
  // take themselves out.
  static auto* live = new std::set<const CEXSystemChart*>;
  return *live;
}

// Keeps the low 32 bits, which are all a window handle uses, so the number has the same size on
// the wire in 32-bit and 64-bit builds.
int32_t HandleNumber(HWND h) { return static_cast<int32_t>(reinterpret_cast<INT_PTR>(h)); }

void CopyText(char* field, size_t size, const char* text) {
  std::memset(field, 0, size);
  if (text) std::memcpy(field, text, strnlen(text, size));
}

CString HostProgram() {
  if (!CEXSystemChart::s_strHostProgram.IsEmpty()) return CEXSystemChart::s_strHostProgram;
  return (platform::ProgramFolder() + "/TivChart").c_str();
}

// The running program's file name without its folder.
CString ProgramFileName() {
  const std::string path = platform::ProgramPath();
  const size_t slash = path.find_last_of("/\\");
  return path.substr(slash == std::string::npos ? 0 : slash + 1).c_str();
}

// Starts the host program hidden; its process handle, or null when it did not start.
HANDLE StartHost(const CString& hostPipe, DWORD* pId) {
  CString commandLine;
  // The first word only stands where a program name is expected; the file that runs comes from
  // HostProgram. The argument joins the host's pipe name and the caller's file name, as in
  // TivChart.exe 1f0a40_3|Trade.exe.
  commandLine.Format("TivChart.exe %s|%s", hostPipe.GetString(), ProgramFileName().GetString());
  STARTUPINFO si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION pi{};
  // CreateProcess takes a writable command line, hence the copy; the + 1 brings the ending zero
  // along.
  std::vector<char> line(commandLine.GetString(), commandLine.GetString() + commandLine.GetLength() + 1);
  if (!::CreateProcess(HostProgram(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return nullptr;
  // The thread handle is not needed. The comparison keeps a handle that stands for both from being
  // closed here, since the caller is still to own pi.hProcess.
  if (pi.hThread && pi.hThread != pi.hProcess) ::CloseHandle(pi.hThread);
  *pId = pi.dwProcessId;
  return pi.hProcess;
}

HWND MainWindowOfThread() {
  CWinThread* thread = AfxGetThread();
  CWnd* main = thread ? thread->m_pMainWnd : nullptr;
  return main ? main->GetSafeHwnd() : nullptr;
}

}  // namespace

CEXSystemChart::CEXSystemChart() {
  // The first proxy makes the window for all. Its messages arrive on the thread that creates it,
  // so the first proxy must be constructed on the GUI thread.
  if (!m_PipeManWnd) {
    m_PipeManWnd = new CPipeManWnd;  // lives as long as the process
    m_PipeManWnd->CreateManWnd();
  }
  ++m_dCount;
  LiveCharts().insert(this);
}

CEXSystemChart::CEXSystemChart(const CEXSystemChart& other)
    : m_pPipe(other.m_pPipe), m_nChartID(other.m_nChartID), m_pHost(other.m_pHost), m_nToken(other.m_nToken) {
  LiveCharts().insert(this);
}

// Takes the address out of the live set, so a forced exit still in the queue is dropped. It does
// not close the chart in the host; that is done by DestroyWnd, which also detaches the proxy and
// so has to come first.
CEXSystemChart::~CEXSystemChart() { LiveCharts().erase(this); }

// Compares addresses only, so a pointer to a deleted proxy can be passed.
bool chartpipe::IsLiveChart(const CEXSystemChart* pChart) { return LiveCharts().count(pChart) != 0; }

HANDLE CEXSystemChart::GetOpenHandle() { return m_pPipe ? m_pPipe->GetClientHandle() : nullptr; }

// Picks the oldest link that has room; null makes Create start another host program.
CChartPipe* CEXSystemChart::GetUsePipe() {
  for (INT_PTR i = 0; i < m_pipeArray.GetSize(); ++i) {
    auto* pipe = static_cast<CChartPipe*>(m_pipeArray[i]);
    if (pipe->m_nChartCount < kMaxCharts) return pipe;
  }
  return nullptr;
}

int CEXSystemChart::GetPipeIndex(CChartPipe* pPipe) {
  for (INT_PTR i = 0; i < m_pipeArray.GetSize(); ++i)
    if (m_pipeArray[i] == pPipe) return static_cast<int>(i);
  return -1;
}

// The pipe leaves the array before it closes, so GetUsePipe and FindHost no longer hand it out
// meanwhile. A second call with the same pointer finds no index and returns without following it.
void CEXSystemChart::RemovePipe(CChartPipe* pPipe) {
  if (!pPipe) return;
  const int index = GetPipeIndex(pPipe);
  if (index < 0) return;  // already gone
  m_pipeArray.RemoveAt(index);
  pPipe->CloseServerPipe();
  delete pPipe;
}

void CEXSystemChart::ForceExitWindow(CChartPipe* pPipe) {
  // Cleared before the container is told, so a call it makes back into this proxy sends nothing
  // over the lost link. The proxy need not detach: OnPipeBroken has already emptied the attached
  // list.
  m_pPipe = nullptr;
  if (m_pHost) m_pHost->TivSetEXTAction(5, nullptr);
  if (pPipe) RemovePipe(pPipe);
}

char* CEXSystemChart::Command(int nCommand, const void* pPayload, int nLength, int* pReplyLength) {
  // The length is zeroed before the link is checked, so a caller can test it on either path. The
  // reply belongs to the caller, who frees it with delete[]; that accepts the null returned
  // without a link.
  if (pReplyLength) *pReplyLength = 0;
  if (!m_pPipe) return nullptr;
  return m_pPipe->SendRequest(nCommand, m_nChartID, nLength, pPayload, pReplyLength);
}

void CEXSystemChart::Action(int nSubCode, int nArgument) {
  const PIPE_PAIR pair{nSubCode, nArgument};
  delete[] Command(PIPECMD_ACTION, &pair, sizeof pair);
}

int CEXSystemChart::QueryInt(int nSubCode, int nArgument) {
  const PIPE_PAIR pair{nSubCode, nArgument};
  int length = 0;
  char* reply = Command(PIPECMD_QUERY, &pair, sizeof pair, &length);
  int32_t value = 0;
  // Without a link, or with fewer than 4 bytes of reply, the value stays 0, so callers cannot tell
  // that from a real 0.
  if (reply && length >= 4) std::memcpy(&value, reply, 4);
  delete[] reply;
  return value;
}

void CEXSystemChart::QueryText(int nSubCode, CString& str) {
  const PIPE_PAIR pair{nSubCode, 0};
  int length = 0;
  char* reply = Command(PIPECMD_QUERY, &pair, sizeof pair, &length);
  // At most 40 bytes are taken, up to the first zero; a 64-byte reply without one gives 40
  // characters. Without a reply str keeps what it held.
  if (reply) str = CString(reply, static_cast<int>(strnlen(reply, std::min(length, 40))));
  delete[] reply;
}

int CEXSystemChart::Create(HWND hParentWnd, CIFSystemChart* pHost, CRect rect, int nMode, int bToolBar) {
  if (m_pPipe) return 0;  // this proxy already drives a chart
  PIPE_CREATE_INFO info;
  // The pipe name stays zero when a running link is reused, since it was sent with the Create that
  // opened the link.
  std::memset(&info, 0, sizeof info);
  CChartPipe* pipe = GetUsePipe();
  if (!pipe) {
    CString callbackName;
    // The object's address makes the name distinct within the process, and the count sets apart a
    // later proxy at the same address: address 1f0a40 with m_dCount at 3 gives 1f0a40 for
    // callbacks and 1f0a40_3 for the host.
    callbackName.Format("%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(this)));
    CString hostName;
    hostName.Format("%s_%d", callbackName.GetString(), m_dCount);
    pipe = new CChartPipe;
    m_pipeArray.Add(pipe);
    DWORD id = 0;
    if (HANDLE process = StartHost(hostName, &id)) {
      pipe->m_hProcess = process;
      pipe->SetPeerProcess(id, process);
      // Another process of the user may hold the same name: this process's id sets it apart.
      bool listening = pipe->CreateServerPipe(callbackName, m_PipeManWnd) != FALSE;
      if (!listening) {
        // Only the callback name changes on the retry; the host already has its own pipe name from
        // the command line. Process 4660 adds _1234.
        callbackName.AppendFormat("_%lx", static_cast<unsigned long>(::GetCurrentProcessId()));
        listening = pipe->CreateServerPipe(callbackName, m_PipeManWnd) != FALSE;
      }
      if (listening) pipe->ConnectClientPipe(hostName);
    }
    // Copied only now, after the retry may have lengthened it: this record is how the host learns
    // the name.
    CopyText(info.pipeName, sizeof info.pipeName, callbackName);
  }
  m_pPipe = pipe;
  m_pHost = pHost;
  // Counted and attached before PIPECMD_CREATE goes out, so a request the host makes with the new
  // token while it is still creating the chart finds its callback.
  pipe->m_nChartCount += 1;
  m_nToken = pipe->Attach(this, pHost);

  const legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
  info.mainWnd = HandleNumber(MainWindowOfThread());
  info.parentWnd = HandleNumber(hParentWnd);
  info.token = m_nToken;
  info.rect = PIPE_RECT{rect.left, rect.top, rect.right, rect.bottom};
  info.mode = nMode;
  info.toolBar = bToolBar;
  info.usageType = data.nLibraryUsage;
  // Mode 17 is sent as 0 and every other mode as 1.
  info.axisMode = data.nAxisMode != 17 ? 1 : 0;
  int length = 0;
  char* reply = Command(PIPECMD_CREATE, &info, sizeof info, &length);
  // Later commands go out under this id. Create returns 1 whether or not a reply came; 0 means
  // only that the proxy was already in use.
  if (reply && length >= 4) std::memcpy(&m_nChartID, reply, 4);
  delete[] reply;
  return 1;
}

void CEXSystemChart::DestroyWnd() {
  CChartPipe* pipe = m_pPipe;
  if (!pipe) return;
  const int count = pipe->m_nChartCount;
  // Detached first, so requests the host sends while it tears the chart down are refused instead
  // of reaching the container.
  pipe->Detach(this);
  // Lowered before the command: if the host ends on it, OnPipeBroken must see 0 to know that the
  // last chart went normally and show no box.
  pipe->m_nChartCount = count - 1;
  ::SetFocus(MainWindowOfThread());
  // With three charts the host gets 0 and the pipe stays with a count of 2; with one it gets 1 and
  // the pipe is removed below.
  const int32_t last = count == 1 ? 1 : 0;
  delete[] Command(PIPECMD_DESTROY, &last, sizeof last);
  // A destroyed chart sends nothing more, whether or not its link stays for others.
  m_pPipe = nullptr;
  if (count == 1) RemovePipe(pipe);
}

void CEXSystemChart::SetChartPosition(CRect rect) {
  const PIPE_RECT r{rect.left, rect.top, rect.right, rect.bottom};
  delete[] Command(PIPECMD_SET_POSITION, &r, sizeof r);
}

void CEXSystemChart::SetActivate(int) { Action(PIPEACT_ACTIVATE); }
void CEXSystemChart::SetDataViewWnd() { Action(PIPEACT_DATA_VIEW); }
void CEXSystemChart::SetSystemPerformanceWnd() { Action(PIPEACT_PERFORMANCE); }
void CEXSystemChart::SetOptimizedReportWnd() { Action(PIPEACT_OPTIMIZED_REPORT); }
void CEXSystemChart::SetPortfolioReportWnd() { Action(PIPEACT_PORTFOLIO_REPORT); }
void CEXSystemChart::SaveData() { Action(PIPEACT_SAVE_DATA); }
void CEXSystemChart::LoadData() { Action(PIPEACT_LOAD_DATA); }
void CEXSystemChart::DataSaveLoad() { Action(PIPEACT_SAVE_LOAD); }
void CEXSystemChart::DeleteAllAssistTools() { Action(PIPEACT_SAVE_LOAD); }
void CEXSystemChart::SelectIndicator() { Action(PIPEACT_SELECT_INDICATOR); }
void CEXSystemChart::SelectSystem() { Action(PIPEACT_SELECT_SYSTEM); }
void CEXSystemChart::SelectShowMe() { Action(PIPEACT_SELECT_SHOWME); }
void CEXSystemChart::SelectPaintBar() { Action(PIPEACT_SELECT_PAINTBAR); }
void CEXSystemChart::DeleteCanvas() { Action(PIPEACT_DELETE_CANVAS); }
void CEXSystemChart::SetRefStockInsert() { Action(PIPEACT_REF_STOCK_INSERT); }
void CEXSystemChart::SetForceSimulationExit() { Action(PIPEACT_FORCE_SIMULATION_EXIT); }
void CEXSystemChart::SetToggleItem(int lKind) { Action(PIPEACT_TOGGLE_ITEM, lKind); }
void CEXSystemChart::SetChartMainBackColor(COLORREF lBK, int) {
  Action(PIPEACT_MAIN_BACK_COLOR, static_cast<int>(lBK));
}
void CEXSystemChart::SetNetWorkCancel(void* pWnd) {
  // Callers hand a window object or its handle.
  HWND wnd = nullptr;
  // Tested as a handle first, because IsWindow accepts any value, while GetSafeHwnd would follow a
  // handle as if it were an object. Null is sent as 0.
  if (pWnd) wnd = ::IsWindow(static_cast<HWND>(pWnd)) ? static_cast<HWND>(pWnd) : static_cast<CWnd*>(pWnd)->GetSafeHwnd();
  Action(PIPEACT_NETWORK_CANCEL, HandleNumber(wnd));
}

void CEXSystemChart::SetAssistToolKind(UINT nKind, int nMode) {
  const PIPE_PAIR pair{static_cast<int32_t>(nKind), nMode};
  delete[] Command(PIPECMD_SET_ASSIST_TOOL, &pair, sizeof pair);
}

void CEXSystemChart::DirectChangePeriod(int nKind, int nPeriod) {
  const PIPE_PAIR pair{nKind, nPeriod};
  delete[] Command(PIPECMD_CHANGE_PERIOD, &pair, sizeof pair);
}

void CEXSystemChart::GetCurrentPeriod(int& nKind, int& nPeriod) {
  const PIPE_PAIR zero{0, 0};
  int length = 0;
  char* reply = Command(PIPECMD_GET_PERIOD, &zero, sizeof zero, &length);
  // Both values are set together from a whole reply; without one the caller's variables keep what
  // they held.
  if (reply && length >= static_cast<int>(sizeof(PIPE_PAIR))) {
    PIPE_PAIR pair;
    std::memcpy(&pair, reply, sizeof pair);
    nKind = pair.first;
    nPeriod = pair.second;
  }
  delete[] reply;
}

int CEXSystemChart::GetResponseWaitMode() { return QueryInt(PIPEQ_RESPONSE_WAIT_MODE, 0); }
int CEXSystemChart::GetStockCnt() { return QueryInt(PIPEQ_STOCK_COUNT, 0); }
int CEXSystemChart::GetToggleItemState(int lKind) { return QueryInt(PIPEQ_TOGGLE_STATE, lKind); }
int CEXSystemChart::IsExistSystem() { return QueryInt(PIPEQ_EXIST_SYSTEM, 0); }
void CEXSystemChart::GetMainStockFullCode(CString& str) { QueryText(PIPEQ_MAIN_FULL_CODE, str); }
void CEXSystemChart::GetRequestMainFullCode(CString& str) { QueryText(PIPEQ_REQUEST_MAIN_CODE, str); }

void CEXSystemChart::SetDLLUsageType(int nKind) {
  // Kept in the process-wide data even without a link, because Create reads it there for charts
  // made later; a chart already running is told at once.
  legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = nKind;
  if (m_pPipe) QueryInt(PIPEQ_DLL_USAGE, nKind);
}

void CEXSystemChart::SetAxisMode(int mode) {
  CSystemChart::SetAxisModeBase(mode);
  if (m_pPipe) QueryInt(PIPEQ_AXIS_MODE, mode);
}

void CEXSystemChart::SetAccInterface(INT_PTR pInterface) {
  // Stays in this process: a pointer would mean nothing to the host program.
  legacykit::TIV_AFX_DATA::GetData().pAccountIF = reinterpret_cast<void*>(pInterface);
}

void CEXSystemChart::SetBaseShiftTime(int time) { legacykit::TIV_AFX_DATA::GetData().lBaseShiftTime = time; }

int CEXSystemChart::SetCodeInfo(const char* strFullCode, int nMode, int bNotReq) {
  PIPE_SET_CODE code;
  // The flag stays 0 here; InsertRefCode sends the same command with flag 2 and the other numbers
  // 0. The return of 1 does not depend on the host.
  std::memset(&code, 0, sizeof code);
  CopyText(code.code, sizeof code.code, strFullCode);
  code.mode = nMode;
  code.notRequest = bNotReq;
  delete[] Command(PIPECMD_SET_CODE, &code, sizeof code);
  return 1;
}

int CEXSystemChart::InsertRefCode(const char* strFullCode, int) {
  PIPE_SET_CODE code;
  std::memset(&code, 0, sizeof code);
  CopyText(code.code, sizeof code.code, strFullCode);
  code.flag = 2;
  delete[] Command(PIPECMD_SET_CODE, &code, sizeof code);
  return 1;
}

void CEXSystemChart::SetData(void* pSetData, int) {
  const auto* packet = static_cast<const REQUEST_RECORD*>(pSetData);
  if (!packet || !packet->data || !m_pPipe) return;
  const auto* data = static_cast<const char*>(packet->data);
  // The kind's fixed bytes, where its count sits in them, the size of one item and where
  // the pointer to the items is held.
  int fixed, countAt, item;
  // The caller's record is flattened, since its pointer to the items is useless in another
  // process. With 100 fixed bytes and 3 items of 40, the payload is 8 + 100 + 120 = 228 bytes and
  // the items start at 108. A kind without a layout is dropped.
  if (!PipeDataLayout(packet->kind, &fixed, &countAt, &item)) return;
  int32_t count = 0;
  std::memcpy(&count, data + countAt, 4);
  // Worked out before the size, so neither a negative count nor one beyond what a payload may
  // carry reaches the multiplication.
  const int limit = (CBasePipe::kMaxVariablePayload - 8 - fixed) / item;
  if (count < 0 || count > limit) return;
  const char* items = nullptr;
  std::memcpy(&items, data + fixed, sizeof items);
  if (count > 0 && !items) return;
  const size_t size = 8 + static_cast<size_t>(fixed) + static_cast<size_t>(item) * count;
  static std::vector<char> payload;  // kept between hand-overs (GUI thread only)
  // The buffer only grows, so it may hold bytes of an earlier, longer call; the exact size passed
  // to Command keeps them off the wire.
  if (payload.size() < size) payload.resize(size);
  const PIPE_SET_DATA head{HandleNumber(packet->hWnd), packet->kind};
  std::memcpy(payload.data(), &head, sizeof head);
  std::memcpy(payload.data() + 8, data, static_cast<size_t>(fixed));
  if (count > 0) std::memcpy(payload.data() + 8 + fixed, items, static_cast<size_t>(item) * count);
  delete[] Command(PIPECMD_SET_DATA, payload.data(), static_cast<int>(size));
}

void CEXSystemChart::Serialize(long kind, const char* file) {
  PIPE_SERIALIZE record;
  std::memset(&record, 0, sizeof record);
  record.direction = kind == 0 ? 0 : 1;
  CopyText(record.path, sizeof record.path, file);
  delete[] Command(PIPECMD_SERIALIZE, &record, sizeof record);
}

void CEXSystemChart::SetModifyUserInfo(void* pMUserInfo) {
  if (!pMUserInfo) return;
  delete[] Command(PIPECMD_ACTION, pMUserInfo, 8);
}

void CEXSystemChart::GetTivUserInfo(void* pUserInfo) {
  if (!pUserInfo) return;
  delete[] Command(PIPECMD_ACTION, pUserInfo, 8);
}

void CEXSystemChart::SetRequestPeriod(int lKind, int lCnt, int lSDate, int lEDate) {
  const PIPE_REQUEST_PERIOD period{lKind, lCnt, lSDate, lEDate};
  delete[] Command(PIPECMD_SET_REQUEST_PERIOD, &period, sizeof period);
}

void CEXSystemChart::GetRequestPeriod(int& pKind, int& pCnt, int& pSDate, int& pEDate) {
  const PIPE_PAIR zero{0, 0};
  int length = 0;
  char* reply = Command(PIPECMD_GET_REQUEST_PERIOD, &zero, sizeof zero, &length);
  // All four values change together or none does.
  if (reply && length >= static_cast<int>(sizeof(PIPE_REQUEST_PERIOD))) {
    PIPE_REQUEST_PERIOD period;
    std::memcpy(&period, reply, sizeof period);
    pKind = period.kind;
    pCnt = period.count;
    pSDate = period.startDate;
    pEDate = period.endDate;
  }
  delete[] reply;
}

void CEXSystemChart::ReceiveInterestItemsByGroup(void* lpGroupInfo, int nInterestKind) {
  const auto* group = static_cast<const INTEREST_GROUP*>(lpGroupInfo);
  if (!group || !m_pPipe) return;  // the wire carries a group, never its absence
  // Items past the limit are left out, and the count sent is the reduced one, so it matches the
  // items that follow.
  const int count = static_cast<int>(std::min<INT_PTR>(group->items.GetSize(), kPipeMaxGroupItems));
  std::vector<char> payload(sizeof(PIPE_INTEREST_GROUP) + sizeof(PIPE_INTEREST_ITEM) * static_cast<size_t>(count));
  PIPE_INTEREST_GROUP head;
  head.kind = nInterestKind;
  CopyText(head.name, sizeof head.name, interestgroups::GroupName(*group));
  head.count = count;
  std::memcpy(payload.data(), &head, sizeof head);
  for (int i = 0; i < count; ++i) {
    const auto* item = static_cast<const INTEREST_ITEM*>(group->items[i]);
    PIPE_INTEREST_ITEM wire;
    // A null item is sent as zeros to keep the count right. The copies take whole fields, so
    // item->code and item->name must be at least as wide as the wire's.
    std::memset(&wire, 0, sizeof wire);
    if (item) {
      std::memcpy(wire.code, item->code, sizeof wire.code);
      std::memcpy(wire.text, item->name, sizeof wire.text);
    }
    std::memcpy(payload.data() + sizeof head + sizeof wire * static_cast<size_t>(i), &wire, sizeof wire);
  }
  delete[] Command(PIPECMD_INTEREST_GROUP, payload.data(), static_cast<int>(payload.size()));
}

// Answered here, without the host.
void CEXSystemChart::GetChartTitle(CString&) {}
// From here on no command is sent. Calls without a result do nothing, and those with output
// arguments leave them as the caller set them, so callers must give those a start value.
void CEXSystemChart::SetNewCanvas() {}
void CEXSystemChart::SetSplitForm(const char*) {}
void CEXSystemChart::SaveSplitForm() {}
UINT CEXSystemChart::GetAssistToolKind() { return 0; }
void CEXSystemChart::SelectTivSignal(int) {}
void CEXSystemChart::SetShowAssistToolBar() {}
int CEXSystemChart::SetShowAssistMenu() { return 0; }
void CEXSystemChart::SetIndicator(const char*, int, int) {}
void CEXSystemChart::SetSystem(const char*, int) {}
void CEXSystemChart::SetShowMe(const char*, int) {}
void CEXSystemChart::SetPaintBar(const char*, int) {}
int CEXSystemChart::SetRefCode(const char*, int, int) { return -1; }
void CEXSystemChart::SetDataInfo(int, CHART_INFO) {}
void CEXSystemChart::SetStyle(int, CHART_STYLE) {}
void CEXSystemChart::SetStyle_Candle(int, CHART_STYLE_CANDLE) {}
void CEXSystemChart::SetScaling(int, CHART_STYLE_SCALING) {}
void CEXSystemChart::SetCanvasInfo(CANVAS_DSP_INFO) {}
void CEXSystemChart::SetCanvasBK(CANVAS_DSP_BKINFO) {}
void CEXSystemChart::SetCanvasFontInfo(CANVAS_DSP_FONT_INFO) {}
void CEXSystemChart::SetUpdateData(void*, int) {}
void CEXSystemChart::AllResetUpdateCode() {}
// Puts nothing into the archive and takes nothing out; the overload with a file name is the one
// passed to the host.
void CEXSystemChart::Serialize(CArchive&) {}
void CEXSystemChart::SetChartMode(int) {}
CPtrArray* CEXSystemChart::GetVolumePeriod(int, CString&) { return nullptr; }
void CEXSystemChart::SetAlertWnd(HWND) {}
void CEXSystemChart::SetPasswordStatus(int, const char*) {}
void CEXSystemChart::GetSystemInfo(CPtrArray*) {}
void CEXSystemChart::SelectRemoveAssistTools() {}
void CEXSystemChart::SetYAxisSplitInfo(void*) {}
// This and the two below give null, so a caller must test the result before using the control.
CWnd* CEXSystemChart::CreateLineWeightComboBox(HWND, CRect, UINT, int) { return nullptr; }
CWnd* CEXSystemChart::CreateLineStyleComboBox(HWND, CRect, UINT, int) { return nullptr; }
CWnd* CEXSystemChart::CreateColorPicker(HWND, CRect, UINT, int) { return nullptr; }
long CEXSystemChart::GetEXTCtrlCurSel(HWND) { return -1; }
void CEXSystemChart::SetFixTimeAxisInfo(SET_FIXAXIS_INFO) {}
void CEXSystemChart::ResetFixTimeAxisInfo() {}
void CEXSystemChart::SetPropertyDirectory(const char*, const char*) {}
void CEXSystemChart::GetDataInfo(int, void*) {}
void CEXSystemChart::GetStyle(int, void*) {}
void CEXSystemChart::GetStyle_Candle(int, void*) {}
void CEXSystemChart::GetScaling(int, void*) {}
void CEXSystemChart::GetCanvasInfo(void*) {}
void CEXSystemChart::GetCanvasBK(void*) {}
void CEXSystemChart::GetCanvasFontInfo(void*) {}
void CEXSystemChart::SetModuleState(void*) {}
void CEXSystemChart::SetHideSubCanvas(int, int) {}
int CEXSystemChart::GetHideSubCanvas(int) { return 0; }
void CEXSystemChart::SetMarketInfo(void*) {}
void CEXSystemChart::GetMainMaster(void*, HWND) {}
// Returns 1 with both arguments untouched, so the result does not mean they were filled.
int CEXSystemChart::GetCloseChart(int&, int&) { return 1; }
void CEXSystemChart::SetModifyRefMerge(int, int) {}
void CEXSystemChart::GetRefMerge(int, int&) {}
void CEXSystemChart::SetUseScrollExtMode(int) {}
void CEXSystemChart::SetUpdateDataEX(void*, int, int) {}
void CEXSystemChart::SetRemoveRefChart(int) {}
void CEXSystemChart::SetFDatePreClose(void*) {}
void CEXSystemChart::SetInitMiniCanvas() {}
void CEXSystemChart::SetFitBarCnt(int) {}
int CEXSystemChart::SetCodeInfoEX(const char*, CHART_INFO) { return 0; }
void CEXSystemChart::CanvasFormSaveLoad(const char*, int) {}
void CEXSystemChart::GetFullPathBasicChtForm(CString&) {}
int CEXSystemChart::GetSubCanvasIndex(int) { return -1; }
void CEXSystemChart::SetSubCanvasIndex(int, int, int) {}
int CEXSystemChart::SetHideBasicChart(int, int) { return 0; }
int CEXSystemChart::GetHideBasicChart(int) { return 0; }
int CEXSystemChart::SetHideIndicator(const char*, int) { return 0; }
int CEXSystemChart::GetHideIndicator(const char*) { return 0; }
void CEXSystemChart::SetActiveViewWndScrollMode(int) {}
void CEXSystemChart::SetSystemAction(int, HWND) {}
void CEXSystemChart::SetDefReportInfo(int) {}
void CEXSystemChart::SetModifyState(int) {}
int CEXSystemChart::GetModifyState() { return 0; }
void CEXSystemChart::SetMainSerializeVer(int, int) {}
int CEXSystemChart::GetSplitCanvasCnt() { return 1; }
void CEXSystemChart::SetSwitchChartSize() {}
int CEXSystemChart::IsUsedAccountPassword(HWND) { return 0; }
int CEXSystemChart::SetPriceLine(int, LONGLONG, const char*, void*) { return 0; }
void* CEXSystemChart::GetPriceLine(LONGLONG, const char*) { return nullptr; }
int CEXSystemChart::DirectMarketKind(int) { return -1; }
int CEXSystemChart::GetMarketKind() { return -1; }
void CEXSystemChart::SetSignalKey(const char*, HWND) {}
void CEXSystemChart::GetPriceFX(HWND, double&, double&) {}
void CEXSystemChart::SetSelectSignalKey(const char*, const char*) {}
void CEXSystemChart::GetStockMaster(int, CPtrArray*) {}
int CEXSystemChart::CheckIn(const char*, void*) { return 0; }
// The chart's window belongs to the host program, so there is no window object for it here.
CWnd* CEXSystemChart::GetChartWnd() { return nullptr; }
void CEXSystemChart::StartDragBtn(int) {}
int CEXSystemChart::SetChart(INT_PTR) { return 0; }
void* CEXSystemChart::GetSystemLogEX() { return nullptr; }
