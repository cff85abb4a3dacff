// The chart host program's commands: checked on the listener thread, run on the GUI thread in
// arrival order, each chart a CSystemChart in a top-level frame of its own.
#include "host_link.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "basekit/convert.h"
#include "forwarding_host.h"
#include "platform/testing/capture.h"
#include "platform/winkernel.h"
#include "platform/winpipe.h"
#include "stratlab/shell/sidebartrees/interestgroups.h"
#include "stratengine/stratengine.h"
#include "stratlab/shell/pipeprotocol.h"
#include "stratlab/shell/systemchart.h"

namespace tivchart {

namespace {

// Carries a Job pointer in lParam to HostWindow::OnJob; whoever receives the message takes over
// the job.
constexpr UINT kJobMessage = WM_APP + 1;
constexpr UINT_PTR kParentTimer = 1;
constexpr DWORD kQueryWait = 60000;  // a GUI thread that hangs longer is lost anyway

// Whether the caller reads the command's reply.
bool IsValueQuery(const PipeRequestHeader& h, const char* payload) {
  // These commands have Run put a value into the job's reply, so the listener has to wait for
  // them. The list must stay in step with Run: a command that fills a reply but is missing here is
  // answered before it has run, and its reply is dropped.
  if (h.command == PIPECMD_CREATE || h.command == PIPECMD_GET_PERIOD || h.command == PIPECMD_GET_REQUEST_PERIOD)
    return true;
  if (h.command != PIPECMD_QUERY) return false;
  int32_t sub = 0;
  // Reading four bytes relies on AcceptsPayload, which fixes a query's payload at 8 bytes.
  std::memcpy(&sub, payload, 4);
  // These two sub-codes set a value on the chart and leave the reply empty, so there is nothing to
  // wait for.
  return sub != PIPEQ_DLL_USAGE && sub != PIPEQ_AXIS_MODE;
}

// Copies the bytes out because a payload offset need not be aligned for T. There is no bounds
// check: the lengths in AcceptsPayload and the checks in HandlePipeRequest must already guarantee
// offset + sizeof(T) bytes.
template <class T>
T Read(const std::vector<char>& payload, size_t offset = 0) {
  T value;
  std::memcpy(&value, payload.data() + offset, sizeof value);
  return value;
}

// Appends the raw bytes of the value, so T has to be a plain struct or integer with the layout the
// caller expects.
template <class T>
void Put(std::vector<char>& reply, const T& value) {
  const auto* p = reinterpret_cast<const char*>(&value);
  reply.insert(reply.end(), p, p + sizeof value);
}

// The size a PIPECMD_SET_DATA payload must have for its kind and count; -1 for a kind it
// cannot carry or a head too short to say.
long long SetDataSize(const char* payload, int length) {
  // The first 8 bytes are the head, with the kind at offset 4; the record's fixed part starts at
  // offset 8.
  if (length < 8) return -1;
  int32_t kind = 0, count = 0;
  std::memcpy(&kind, payload + 4, 4);
  int fixed, countAt, item;
  if (!PipeDataLayout(kind, &fixed, &countAt, &item)) return -1;
  // The count lies inside the fixed part, so that part must be present before the count is read.
  if (length < 8 + fixed) return -1;
  std::memcpy(&count, payload + 8 + countAt, 4);
  if (count < 0) return -1;
  // Computed in 64 bits so that a huge count cannot wrap round to a plausible length. With a fixed
  // part of 20 bytes, items of 12 and a count of 3, the payload must be 8 + 20 + 36 = 64 bytes.
  return 8LL + fixed + static_cast<long long>(item) * count;
}

}  // namespace

// ---- listener thread ----------------------------------------------------------------------

bool HostLink::AcceptsPayload(int nCommand, int nLength) const {
  // The lengths here are what lets Run read its structs without checking again: 8 bytes hold a
  // PIPE_PAIR, 16 a PIPE_RECT or PIPE_REQUEST_PERIOD. A struct that changes size needs its case
  // changed too.
  switch (nCommand) {
    case PIPECMD_CREATE:
      return nLength == static_cast<int>(sizeof(PIPE_CREATE_INFO));
    case PIPECMD_SET_POSITION:
    case PIPECMD_SET_REQUEST_PERIOD:
      return nLength == 16;
    case PIPECMD_DESTROY:
      return nLength == 4;
    case PIPECMD_ACTION:
    case PIPECMD_SET_ASSIST_TOOL:
    case PIPECMD_CHANGE_PERIOD:
    case PIPECMD_GET_PERIOD:
    case PIPECMD_QUERY:
    case PIPECMD_GET_REQUEST_PERIOD:
      return nLength == 8;
    case PIPECMD_SET_CODE:
      return nLength == static_cast<int>(sizeof(PIPE_SET_CODE));
    case PIPECMD_SET_DATA:
      // Just a range, because the exact size depends on the kind and count inside the payload;
      // HandlePipeRequest compares that through SetDataSize.
      return nLength >= 8 && nLength <= kMaxVariablePayload;
    case PIPECMD_INTEREST_GROUP:
      // The head followed by whole items of 94 bytes, up to kPipeMaxGroupItems of them. A head
      // plus 188 bytes passes as two items; a head plus 100 leaves a remainder of 6 and is
      // refused.
      return nLength >= static_cast<int>(sizeof(PIPE_INTEREST_GROUP)) &&
             nLength <= static_cast<int>(sizeof(PIPE_INTEREST_GROUP)) + 94 * kPipeMaxGroupItems &&
             (nLength - static_cast<int>(sizeof(PIPE_INTEREST_GROUP))) % 94 == 0;
    case PIPECMD_SERIALIZE:
      return nLength == static_cast<int>(sizeof(PIPE_SERIALIZE));
    default:
      return false;
  }
}

int HostLink::HandlePipeRequest(PipeRequestRecord* r) {
  // Stays 0 unless a query brings back bytes, so replies without a body announce no length.
  r->header.reply = 0;
  const PipeRequestHeader& h = r->header;
  // Every command but the first create names one of our charts.
  if (h.command != PIPECMD_CREATE && !m_window->HasChart(h.target)) return PIPE_REPLY_UNKNOWN;
  // SetDataSize gives -1 for an unknown kind or a negative count, which matches no accepted
  // length, so those are refused here too.
  if (h.command == PIPECMD_SET_DATA && SetDataSize(r->payload, h.length) != h.length) return PIPE_REPLY_UNKNOWN;
  if (h.command == PIPECMD_INTEREST_GROUP) {
    int32_t count = 0;
    std::memcpy(&count, r->payload + offsetof(PIPE_INTEREST_GROUP, count), 4);
    // AcceptsPayload saw just the length; here the count must agree with it, since Run loops over
    // the count and reads an item each time.
    if (count < 0 || static_cast<int>(sizeof(PIPE_INTEREST_GROUP)) + 94 * count != h.length)
      return PIPE_REPLY_UNKNOWN;
  }
  // The job gets its own copy of header and payload, because for commands that are not waited for
  // this method returns before the GUI thread has read them.
  auto* job = new Job;
  job->header = h;
  if (h.length > 0) job->payload.assign(r->payload, r->payload + h.length);
  const bool wait = IsValueQuery(h, r->payload);
  // Created before the post, so that OnJob sees a non-null event and knows that the listener, not
  // itself, will free the job.
  if (wait) job->done = ::CreateEvent(nullptr, TRUE, FALSE, nullptr);
  // If the post fails no one else will ever see the job, so it and its event are freed here.
  if (!::PostMessage(m_window->GetSafeHwnd(), kJobMessage, 0, reinterpret_cast<LPARAM>(job))) {
    if (job->done) ::CloseHandle(job->done);
    delete job;
    return PIPE_REPLY_UNKNOWN;
  }
  if (!wait) return PIPE_REPLY_NOW;
  // The GUI thread fills the reply and signals; the job is ours again then.
  HANDLE done = job->done;
  if (::WaitForSingleObject(done, kQueryWait) != WAIT_OBJECT_0) return PIPE_REPLY_UNKNOWN;  // left to leak
  ::CloseHandle(done);
  // The reply is empty when the chart was destroyed before the query ran, or when Run did not know
  // the sub-code; the answer then has length 0.
  if (!job->reply.empty()) {
    r->reply = new char[job->reply.size()];
    std::memcpy(r->reply, job->reply.data(), job->reply.size());
    r->header.reply = static_cast<int32_t>(job->reply.size());
  }
  delete job;
  return PIPE_REPLY_NOW;
}

// WM_QUIT goes to the GUI thread by its id, because PostQuitMessage would act on the calling
// thread's queue, and this runs on the listener.
void HostLink::OnPipeBroken(CWnd* pRequestWnd) {
  CBasePipe::OnPipeBroken(pRequestWnd);
  // The caller is gone: nothing is left to show for.
  ::PostThreadMessage(m_guiThread, WM_QUIT, 0, 0);
}

bool HostLink::ConnectCaller(const char* pszName) { return ConnectClientPipe(pszName) != FALSE; }

// ---- GUI thread -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(HostWindow, CWnd)
  ON_MESSAGE(kJobMessage, &HostWindow::OnJob)
  ON_WM_TIMER()
END_MESSAGE_MAP()

HostWindow::HostWindow(HostLink* link) : m_link(link) {}

HostWindow::~HostWindow() {
  // The chart's window goes before the frame that contains it. The frame is a raw pointer and
  // needs its own delete; the chart and host objects follow when the map is destroyed, the chart
  // first because Chart declares the host before it.
  for (auto& entry : m_charts) {
    entry.second.chart->DestroyWnd();
    if (entry.second.frame) {
      entry.second.frame->DestroyWindow();
      delete entry.second.frame;
    }
  }
}

BOOL HostWindow::CreateHostWindow() {
  // A popup of zero size without WS_VISIBLE: it never shows and serves as the target for job
  // messages and the timer.
  if (!CreateEx(0, AfxRegisterWndClass(0), "TivChart", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0)) return FALSE;
  SetTimer(kParentTimer, 500, nullptr);
  return TRUE;
}

bool HostWindow::HasChart(int id) {
  // Called from the listener while the GUI thread adds and removes ids, hence the lock. m_ids
  // exists so that the listener never has to touch m_charts, which belongs to the GUI thread
  // alone.
  CSingleLock lock(&m_idLock, TRUE);
  for (int known : m_ids)
    if (known == id) return true;
  return false;
}

int HostWindow::ChartCount() {
  CSingleLock lock(&m_idLock, TRUE);
  return static_cast<int>(m_ids.size());
}

void HostWindow::OnTimer(UINT_PTR nIDEvent) {
  // The parent process ended without a word: so does this one.
  if (nIDEvent == kParentTimer && m_link->GetPeerProcess() &&
      ::WaitForSingleObject(m_link->GetPeerProcess(), 0) == WAIT_OBJECT_0)
    ::PostQuitMessage(3);
}

// Takes over the job from lParam. Once the event is set the listener may delete the job at once,
// so nothing after that point may read it; Capture works from m_charts only.
LRESULT HostWindow::OnJob(WPARAM, LPARAM lParam) {
  auto* job = reinterpret_cast<Job*>(lParam);
  Run(*job);
  if (job->done) {
    ::SetEvent(job->done);  // the listener takes the job back
  } else {
    delete job;
  }
  if (std::getenv("TIVCHART_CAPTURE_DIR")) Capture();
  return 0;
}

void HostWindow::Capture() {
  const std::string dir = std::getenv("TIVCHART_CAPTURE_DIR");
  for (auto& entry : m_charts)
    if (entry.second.frame) {
      // RDW_UPDATENOW paints before the call returns, so the picture shows the state after the job
      // just run. Chart 3 goes to tivchart_chart3.png in that directory, the same name each time.
      entry.second.frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      platform::test::CaptureWindowToPng(entry.second.frame->GetSafeHwnd(),
                                         dir + "/tivchart_chart" + std::to_string(entry.first) + ".png");
    }
}

void HostWindow::CreateChart(const Job& job, std::vector<char>& reply) {
  const auto info = Read<PIPE_CREATE_INFO>(job.payload);
  // The client end is shared by all charts, so it is opened just while there is no handle yet and
  // a pipe name was sent.
  if (info.pipeName[0] && !m_link->GetClientHandle()) m_link->ConnectCaller(FieldText(info.pipeName, 100, FieldTrim::None));
  Chart chart;
  chart.host = std::make_unique<CForwardingHost>(m_link, info.token);
  chart.chart = std::make_unique<CSystemChart>();
  chart.frame = new CWnd;
  const CRect rect(info.rect.left, info.rect.top, info.rect.right, info.rect.bottom);
  if (!chart.frame->CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)),
                             "TivChart", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, rect, nullptr, 0)) {
    // Nothing has been registered yet: the frame is deleted by hand, while the chart and host
    // objects go with the local Chart. The reply 0 cannot be mistaken for a chart, since ids start
    // at 1.
    delete chart.frame;
    Put(reply, int32_t{0});
    return;
  }
  CRect client;
  chart.frame->GetClientRect(&client);
  // Usage type and axis mode are set before Create, so they are already in place while the chart
  // is being created.
  chart.chart->SetDLLUsageType(info.usageType);
  chart.chart->SetAxisMode(info.axisMode);
  // The chart keeps its host pointer across the move into the map below, because moving a
  // unique_ptr does not move the object it owns.
  chart.chart->Create(chart.frame->GetSafeHwnd(), chart.host.get(), client, info.mode, info.toolBar);
  const int id = ++m_nextId;
  m_charts.emplace(id, std::move(chart));
  {
    // The id is published after the chart is in the map and before the reply goes out, so the
    // caller's next command with this id passes HasChart. The braces keep the lock to this one
    // change.
    CSingleLock lock(&m_idLock, TRUE);
    m_ids.push_back(id);
  }
  Put(reply, int32_t{id});
}

void HostWindow::DestroyChart(int id, bool last) {
  auto it = m_charts.find(id);
  if (it != m_charts.end()) {
    // Same order as in the destructor: chart window, frame, then the objects through erase.
    it->second.chart->DestroyWnd();
    if (it->second.frame) {
      it->second.frame->DestroyWindow();
      delete it->second.frame;
    }
    m_charts.erase(it);
    CSingleLock lock(&m_idLock, TRUE);
    // Ids are handed out once each, so at most one entry matches.
    for (size_t i = 0; i < m_ids.size(); ++i)
      if (m_ids[i] == id) m_ids.erase(m_ids.begin() + static_cast<long>(i));
  }
  // The program ends only when the caller marks this as the last chart and none is left. With the
  // mark set but another chart still open, it keeps running.
  if (last && m_charts.empty()) {
    // SendRequest's reply buffer is not needed and is freed here; the caller is told before the
    // quit is posted.
    delete[] m_link->SendRequest(PIPEREQ_CLOSE, 0, 0, nullptr);
    ::PostQuitMessage(0);
  }
}

void HostWindow::Run(Job& job) {
  const PipeRequestHeader& h = job.header;
  if (h.command == PIPECMD_CREATE) {
    CreateChart(job, job.reply);
    return;
  }
  auto it = m_charts.find(h.target);
  // HasChart was asked when the command arrived, but an earlier job may have destroyed the chart
  // since. With a destroy and then a query queued for chart 2, the query ends here with an empty
  // reply, and OnJob still wakes the listener.
  if (it == m_charts.end()) return;
  CSystemChart& chart = *it->second.chart;
  switch (h.command) {
    case PIPECMD_SET_POSITION: {
      const auto r = Read<PIPE_RECT>(job.payload);
      if (CWnd* frame = it->second.frame) {
        // The rectangle holds edges, SetWindowPos wants a size: 100, 50, 700, 450 becomes 600 by
        // 400 at 100, 50. The chart then gets the frame's client area, as its coordinates are
        // relative to the frame.
        frame->SetWindowPos(nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
        CRect client;
        frame->GetClientRect(&client);
        chart.SetChartPosition(client);
      }
      break;
    }
    // The reference chart is dead after this call, so nothing below may use it in this case.
    case PIPECMD_DESTROY:
      DestroyChart(h.target, Read<int32_t>(job.payload) == 1);
      break;
    case PIPECMD_ACTION: {
      const auto a = Read<PIPE_PAIR>(job.payload);
      // The first number picks the action; the second matters just for network cancel, toggle item
      // and back color.
      switch (a.first) {
        case PIPEACT_DATA_VIEW: chart.SetDataViewWnd(); break;
        case PIPEACT_PERFORMANCE: chart.SetSystemPerformanceWnd(); break;
        case PIPEACT_OPTIMIZED_REPORT: chart.SetOptimizedReportWnd(); break;
        case PIPEACT_PORTFOLIO_REPORT: chart.SetPortfolioReportWnd(); break;
        case PIPEACT_SAVE_DATA: chart.SaveData(); break;
        case PIPEACT_LOAD_DATA: chart.LoadData(); break;
        case PIPEACT_SAVE_LOAD: chart.DataSaveLoad(); break;
        case PIPEACT_SELECT_INDICATOR: chart.SelectIndicator(); break;
        case PIPEACT_SELECT_SYSTEM: chart.SelectSystem(); break;
        case PIPEACT_SELECT_SHOWME: chart.SelectShowMe(); break;
        case PIPEACT_SELECT_PAINTBAR: chart.SelectPaintBar(); break;
        case PIPEACT_DELETE_CANVAS: chart.DeleteCanvas(); break;
        case PIPEACT_REF_STOCK_INSERT: chart.SetRefStockInsert(); break;
        case PIPEACT_ACTIVATE: chart.SetActivate(1); break;
        // The handle travels as a number and is widened through INT_PTR. FromHandlePermanent gives
        // null for a window that has no CWnd object in this process.
        case PIPEACT_NETWORK_CANCEL: chart.SetNetWorkCancel(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(static_cast<INT_PTR>(a.second)))); break;
        case PIPEACT_FORCE_SIMULATION_EXIT: chart.SetForceSimulationExit(); break;
        case PIPEACT_TOGGLE_ITEM: chart.SetToggleItem(a.second); break;
        case PIPEACT_MAIN_BACK_COLOR: chart.SetChartMainBackColor(static_cast<COLORREF>(a.second), TRUE); break;
        default: break;
      }
      break;
    }
    case PIPECMD_SET_ASSIST_TOOL: {
      const auto a = Read<PIPE_PAIR>(job.payload);
      chart.SetAssistToolKind(static_cast<UINT>(a.first), a.second);
      break;
    }
    case PIPECMD_CHANGE_PERIOD: {
      const auto a = Read<PIPE_PAIR>(job.payload);
      chart.DirectChangePeriod(a.first, a.second);
      break;
    }
    case PIPECMD_GET_PERIOD: {
      int kind = 0, period = 0;
      chart.GetCurrentPeriod(kind, period);
      Put(job.reply, PIPE_PAIR{kind, period});
      break;
    }
    case PIPECMD_QUERY: {
      const auto q = Read<PIPE_PAIR>(job.payload);
      // Each case that puts a reply must count as a value query in IsValueQuery. An unknown
      // sub-code is waited for as well and comes back empty.
      switch (q.first) {
        case PIPEQ_RESPONSE_WAIT_MODE: Put(job.reply, int32_t{chart.GetResponseWaitMode()}); break;
        case PIPEQ_STOCK_COUNT: Put(job.reply, int32_t{chart.GetStockCnt()}); break;
        case PIPEQ_DLL_USAGE: chart.SetDLLUsageType(q.second); break;
        case PIPEQ_TOGGLE_STATE: Put(job.reply, int32_t{chart.GetToggleItemState(q.second)}); break;
        case PIPEQ_AXIS_MODE: chart.SetAxisMode(q.second); break;
        case PIPEQ_EXIST_SYSTEM: Put(job.reply, int32_t{chart.IsExistSystem()}); break;
        case PIPEQ_MAIN_FULL_CODE:
        case PIPEQ_REQUEST_MAIN_CODE: {
          CString code;
          if (q.first == PIPEQ_MAIN_FULL_CODE)
            chart.GetMainStockFullCode(code);
          else
            chart.GetRequestMainFullCode(code);
          char field[40] = {};
          // The reply is always 40 bytes. A code of 6 characters is followed by 34 zeros; one of
          // 40 or more fills the field and has no terminating zero.
          std::memcpy(field, code.GetString(), std::min<size_t>(sizeof field, code.GetLength()));
          job.reply.assign(field, field + sizeof field);
          break;
        }
        default: break;
      }
      break;
    }
    case PIPECMD_SET_CODE: {
      const auto c = Read<PIPE_SET_CODE>(job.payload);
      const CString code = FieldText(c.code, sizeof c.code, FieldTrim::None);
      // Flag 2 adds the code as a reference through InsertRefCode; any other value goes to
      // SetCodeInfo, with the mode and request flag that the first path ignores.
      if (c.flag == 2)
        chart.InsertRefCode(code, -1);
      else
        chart.SetCodeInfo(code, c.mode, c.notRequest);
      break;
    }
    case PIPECMD_SET_DATA: {
      // Rebuilt as the caller held it: the fixed bytes with the item pointer after them.
      const auto head = Read<PIPE_SET_DATA>(job.payload);
      const char* body = job.payload.data() + 8;
      int fixed = 0, countAt = 0, item = 0;
      // The result needs no check here, because SetDataSize has already refused every kind without
      // a layout.
      PipeDataLayout(head.kind, &fixed, &countAt, &item);
      std::vector<char> record(static_cast<size_t>(fixed) + sizeof(void*));
      std::memcpy(record.data(), body, static_cast<size_t>(fixed));
      const char* items = body + fixed;
      // The pointer is copied in bytewise because the fixed part may end at an unaligned offset.
      // It points into job.payload, so the record is valid only while the job lives, which covers
      // the SetData call.
      std::memcpy(record.data() + fixed, &items, sizeof items);
      REQUEST_RECORD packet;
      packet.hWnd = reinterpret_cast<HWND>(static_cast<INT_PTR>(head.window));
      packet.kind = head.kind;
      packet.data = record.data();
      // The length passed is the fixed part plus the items as they travelled, without the 8-byte
      // head and without the pointer added here.
      chart.SetData(&packet, static_cast<int>(job.payload.size()) - 8);
      break;
    }
    case PIPECMD_SET_REQUEST_PERIOD: {
      const auto p = Read<PIPE_REQUEST_PERIOD>(job.payload);
      chart.SetRequestPeriod(p.kind, p.count, p.startDate, p.endDate);
      break;
    }
    case PIPECMD_GET_REQUEST_PERIOD: {
      int kind = 0, count = 0, start = 0, end = 0;
      chart.GetRequestPeriod(kind, count, start, end);
      Put(job.reply, PIPE_REQUEST_PERIOD{kind, count, start, end});
      break;
    }
    case PIPECMD_INTEREST_GROUP: {
      // The group as the chart takes it, the items' codes and names within their fields.
      const auto head = Read<PIPE_INTEREST_GROUP>(job.payload);
      auto* group = new INTEREST_GROUP;
      group->loaded = 1;
      const CString name = FieldText(head.name, sizeof head.name, FieldTrim::None);
      group->nameLength = name.GetLength();
      // One byte more than the length, for the terminating zero that the copy below brings along.
      group->name = new char[static_cast<size_t>(name.GetLength()) + 1];
      std::memcpy(group->name, name.GetString(), static_cast<size_t>(name.GetLength()) + 1);
      for (int32_t i = 0; i < head.count; ++i) {
        // Items follow the head back to back, so item 2 starts two item sizes past it. The item
        // size must equal the 94 used in the length checks, or the reads would drift off the
        // records.
        const auto wire = Read<PIPE_INTEREST_ITEM>(job.payload, sizeof head + sizeof(PIPE_INTEREST_ITEM) * i);
        auto* item = new INTEREST_ITEM;
        // Cleared first, so that whatever the two copies do not cover is zero.
        std::memset(item, 0, sizeof *item);
        std::memcpy(item->code, wire.code, sizeof wire.code);
        std::memcpy(item->name, wire.text, sizeof wire.text);
        group->items.Add(item);
      }
      chart.ReceiveInterestItemsByGroup(group, head.kind);
      // The group is freed as soon as the chart returns, so the chart must not hold on to the
      // pointer.
      interestgroups::FreeGroup(group);
      break;
    }
    case PIPECMD_SERIALIZE: {
      const auto s = Read<PIPE_SERIALIZE>(job.payload);
      // Direction 0 is passed on as 0 and every other value as 1. This command is not waited for,
      // so the caller has its answer before the work is done.
      chart.Serialize(s.direction == 0 ? 0L : 1L, FieldText(s.path, sizeof s.path, FieldTrim::None));
      break;
    }
    default:
      break;
  }
}

}  // namespace tivchart
