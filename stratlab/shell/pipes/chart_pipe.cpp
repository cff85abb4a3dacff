// The chart proxies' link to a host program: host requests answered from the container's
// callback (on the listener thread, or posted to the GUI thread), and the lost host.
#include "stratlab/shell/pipes/chart_pipe.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/detail/text.h"
#include "platform/winkernel.h"
#include "stratlab/shell/sidebartrees/interestgroups.h"
#include "stratlab/shell/sidebar.h"
#include "stratengine/stratengine.h"
#include "stratlab/shell/exsystemchart.h"
#include "stratengine/ifsystemchart.h"
#include "stratlab/shell/pipeprotocol.h"

// Answers what a chart host program asks back over its link, and winds the link's charts down when
// that host is lost. Each request carries a token, which HandlePipeRequest turns into the
// container callback stored by Attach; it then serves the request at once through ServeOnListener
// or returns PIPE_REPLY_ON_GUI. A record posted to CPipeManWnd is looked up again by its token,
// run by RunGuiRequest and freed there. The listener and GUI threads share m_attached, so it is
// read and changed under m_listLock. The serving code copies fixed records straight from the
// payload and counts on the lengths that AcceptsPayload allows.
const char kPipeLostHostText[] = "정상적이지 않아 강제종료 합니다. 다시 생성해 주세요.";

namespace {

constexpr int kMaxText = 1024;  // a code text from the host

// A new reply of n zero bytes in the record.
char* Reply(PipeRequestRecord* r, int n) {
  // The spare byte past n stays zero and is not counted in header.reply. An earlier r->reply would
  // be overwritten without being freed, so a request path calls this once.
  r->reply = new char[static_cast<size_t>(n) + 1]();
  r->header.reply = n;
  return r->reply;
}

// A text from the payload: up to its first zero byte, within the payload.
std::string PayloadText(const PipeRequestRecord& r) {
  if (!r.payload) return {};
  return std::string(r.payload, strnlen(r.payload, static_cast<size_t>(r.header.length)));
}

int32_t PayloadInt(const PipeRequestRecord& r, int offset = 0) {
  // Copied rather than read through a cast, since the payload has no promised alignment. Nothing
  // here checks the length; the commands that call this are ones AcceptsPayload holds to exactly 4
  // bytes.
  int32_t v = 0;
  std::memcpy(&v, r.payload + offset, sizeof v);
  return v;
}

void CopyText(char* field, size_t size, const char* text) {
  // The rest of the field is zeros, but a text that fills it leaves no zero at the end, so a
  // reader must stop at the width. A 60-character name in a 50-byte field keeps its first 50
  // characters; a null text gives all zeros.
  std::memset(field, 0, size);
  if (text) std::memcpy(field, text, std::min(size, std::strlen(text)));
}

// The reference groups the container hands out (ours once it returns), at most 20 of at most
// 50 items: a 50-byte name, the item count, then per item a 40-byte code, a zero byte, the
// text in 52 bytes and a zero byte.
std::string EncodeReferGroups(CPtrArray& groups) {
  // Room for the count, which is known only after the loop because null groups are passed over. A
  // group of 3 items adds 50 + 4 + 3 * 94 = 336 bytes.
  std::string out(4, '\0');
  int32_t count = 0;
  for (INT_PTR i = 0; i < groups.GetSize(); ++i) {
    auto* group = static_cast<ReferItemGroup*>(groups[i]);
    if (!group) continue;
    if (count < kPipeMaxItemGroups) {
      char name[50];
      CopyText(name, sizeof name, group->strName);
      out.append(name, sizeof name);
      const int32_t items = static_cast<int32_t>(std::min<INT_PTR>(group->items.GetSize(), kPipeMaxGroupMembers));
      out.append(reinterpret_cast<const char*>(&items), 4);
      for (int32_t k = 0; k < items; ++k) {
        const auto* item = static_cast<const ReferItem*>(group->items[k]);
        // A null item still sends its 94 zero bytes, since the item count is already written. The
        // text starts at 41, after the 40-byte code and its zero, and ends at 92, which leaves
        // byte 93 as its zero.
        char record[94] = {};
        if (item) {
          CopyText(record, 40, item->strCode);
          CopyText(record + 41, 52, item->strText);
        }
        out.append(record, sizeof record);
      }
      ++count;
    }
    // Groups past the limit are freed as well, so the loop must not stop once count is full.
    delete group;
  }
  std::memcpy(&out[0], &count, 4);
  return out;
}

// The folders the container wants: the flag, the count (at most 20) and 55-byte entries with
// the folder bit, '1' or '0' for a text, and the text blank-filled in 50 bytes.
std::string EncodeFolderList(const ShortCutFolderList& list) {
  // Here a null entry keeps its slot, blank and marked '0', so the size is known beforehand: 3
  // entries give 8 + 3 * 55 = 173 bytes.
  const int32_t count = static_cast<int32_t>(std::min<INT_PTR>(list.entries.GetSize(), kPipeMaxList55));
  std::string out(8 + sizeof(PIPE_LIST55_ENTRY) * static_cast<size_t>(count), '\0');
  std::memcpy(&out[0], &list.nFlag, 4);
  std::memcpy(&out[4], &count, 4);
  for (int32_t i = 0; i < count; ++i) {
    const auto* entry = static_cast<const ShortCutFolderEntry*>(list.entries[i]);
    PIPE_LIST55_ENTRY wire;
    std::memset(&wire, ' ', sizeof wire);
    wire.folder = entry ? entry->nKind : 0;
    // The shortest of the stated length, the text's own end and the field wins: nLength 80 with 60
    // characters gives 50, nLength 10 with "ABC" gives 3. A negative nLength is caught before the
    // cast would turn it into a huge size.
    const size_t length = entry && entry->pszText && entry->nLength > 0
                              ? std::min<size_t>({static_cast<size_t>(entry->nLength), strnlen(entry->pszText, sizeof wire.text)})
                              : 0;
    wire.hasText = length > 0 ? '1' : '0';
    if (length > 0) std::memcpy(wire.text, entry->pszText, length);
    std::memcpy(&out[8 + sizeof wire * static_cast<size_t>(i)], &wire, sizeof wire);
  }
  return out;
}

// The container's time-zone list (ours once it returns): the count, then per entry the text
// in 100 bytes and the value; no more entries than a reply may carry.
std::string EncodeExtList(CPtrArray& entries) {
  // The 4 bytes of the count come off the payload limit before it is divided, so the count and the
  // last entry both fit.
  constexpr INT_PTR kMaxEntries = (CBasePipe::kMaxVariablePayload - 4) / sizeof(PIPE_EXT_ENTRY);
  std::string out(4, '\0');
  int32_t count = 0;
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
    auto* entry = static_cast<HostListEntry*>(entries[i]);
    if (entry && count < kMaxEntries) {
      PIPE_EXT_ENTRY wire;
      CopyText(wire.text, sizeof wire.text, entry->strText);
      wire.value = entry->nValue;
      out.append(reinterpret_cast<const char*>(&wire), sizeof wire);
      ++count;
    }
    delete entry;
  }
  std::memcpy(&out[0], &count, 4);
  return out;
}

// Window handles travel as 32 bits and are widened here with their sign, the counterpart of
// HandleNumber on the proxy's side.
HWND WindowOf(int32_t v) { return reinterpret_cast<HWND>(static_cast<INT_PTR>(v)); }

// Serves the requests that run on the listener thread.
int ServeOnListener(CIFSystemChart* host, PipeRequestRecord* r) {
  // The container's callback runs on the listener thread here, so a request that must touch
  // windows belongs in RunGuiRequest instead. A command that makes no reply leaves header.reply at
  // the 0 set by HandlePipeRequest.
  switch (r->header.command) {
    case PIPEREQ_GET_CODE_INFO: {
      CODE_INFO code;
      std::memset(&code, 0, sizeof code);
      const int32_t result = host->TivGetCodeInfo(PayloadText(*r).c_str(), &code);
      char* out = Reply(r, kPipeCodeInfoReplyBytes);
      std::memcpy(out, &result, 4);
      std::memcpy(out + 4, &code, sizeof code);
      return PIPE_REPLY_NOW;
    }
    case PIPEREQ_GET_CODE_ITEMS: {
      CPtrArray items;
      host->TivGetPriceStepTable(PayloadText(*r).c_str(), &items);
      const int32_t count = static_cast<int32_t>(items.GetSize());
      // Two 4-byte numbers, then 16 bytes a step: 5 steps make 88 bytes. A null step keeps its
      // place as zeros, and each record is deleted once copied.
      char* out = Reply(r, 8 + 16 * count);
      const int32_t one = 1;
      std::memcpy(out, &one, 4);
      std::memcpy(out + 4, &count, 4);
      for (int32_t i = 0; i < count; ++i) {
        auto* item = static_cast<PIPE_PRICE_STEP*>(items[i]);
        if (item) std::memcpy(out + 8 + 16 * i, item, sizeof *item);
        delete item;
      }
      return PIPE_REPLY_NOW;
    }
    case PIPEREQ_SET_REQUEST_INFO: {
      PIPE_REQUEST_INFO p;
      std::memcpy(&p, r->payload, sizeof p);
      host->TivSetRequestInfo(p.p[0], p.p[1], p.p[2], p.p[3], p.p[5], p.p[6], p.p[7], p.p[4]);
      return PIPE_REPLY_NOW;
    }
    case PIPEREQ_QUERY:
      // The payload's single number picks the query. An unknown one is still answered, with an
      // empty reply, unlike an unknown command.
      switch (PayloadInt(*r)) {
        case PIPEHQ_USER_INFO: {
          TIV_USERINFO user;
          std::memset(&user, 0, sizeof user);
          host->TivGetUserInfo(&user);
          std::memcpy(Reply(r, sizeof user), &user, sizeof user);
          break;
        }
        case PIPEHQ_RELEASE_REQUESTS:
          host->TivReleaseRequests();
          break;
        case PIPEHQ_MAIN_FRAME_REQUEST:
          host->TivMainFrameRequest();
          break;
        case PIPEHQ_MAIN_WINDOW: {
          const int32_t v = static_cast<int32_t>(reinterpret_cast<INT_PTR>(host->TivGetMainWindow()));
          std::memcpy(Reply(r, 4), &v, 4);
          break;
        }
        case PIPEHQ_INTEREST_KIND: {
          const int32_t v = host->TivGetInterestKind();
          std::memcpy(Reply(r, 4), &v, 4);
          break;
        }
        case PIPEHQ_GROUP_LIST: {
          // The container's group records are ours once it returns; at most 50 names go.
          CPtrArray groups;
          host->TivGetInterestGroupList(&groups);
          const int32_t count = static_cast<int32_t>(std::min<INT_PTR>(groups.GetSize(), kPipeMaxGroupNames));
          char* out = Reply(r, 4 + static_cast<int>(sizeof(PIPE_GROUP_NAME)) * count);
          std::memcpy(out, &count, 4);
          // Goes through the whole list although count stops at the limit, since the groups past
          // it must be freed too. A null group among the first ones leaves its name slot zero.
          for (INT_PTR i = 0; i < groups.GetSize(); ++i) {
            auto* group = static_cast<INTEREST_GROUP*>(groups[i]);
            if (!group) continue;
            if (i < count) CopyText(out + 4 + sizeof(PIPE_GROUP_NAME) * i, sizeof(PIPE_GROUP_NAME), interestgroups::GroupName(*group));
            interestgroups::FreeGroup(group);
          }
          break;
        }
        case PIPEHQ_GROUP_ITEMS: {
          CPtrArray groups;
          host->TivGetInterestGroupItems(&groups);
          const std::string out = EncodeReferGroups(groups);
          std::memcpy(Reply(r, static_cast<int>(out.size())), out.data(), out.size());
          break;
        }
        default:
          break;
      }
      return PIPE_REPLY_NOW;
    case PIPEREQ_GET_LIST55: {
      ShortCutFolderList list;
      host->TivGetKindList(&list, PayloadInt(*r));
      const std::string out = EncodeFolderList(list);
      std::memcpy(Reply(r, static_cast<int>(out.size())), out.data(), out.size());
      return PIPE_REPLY_NOW;
    }
    case PIPEREQ_GET_EXT_LIST: {
      CPtrArray entries;
      host->TivSetEXTAction(102, &entries);
      const std::string out = EncodeExtList(entries);
      std::memcpy(Reply(r, static_cast<int>(out.size())), out.data(), out.size());
      return PIPE_REPLY_NOW;
    }
    case PIPEREQ_GET_BASIC_CHART_FORM: {
      CString name;
      int fullPath = 0;
      host->TivGetBasicChartForm(name, PayloadInt(*r), fullPath);
      PIPE_CHART_FORM form;
      form.fullPath = fullPath;
      CopyText(form.text, sizeof form.text, name);
      std::memcpy(Reply(r, sizeof form), &form, sizeof form);
      return PIPE_REPLY_NOW;
    }
    case PIPEREQ_NOTIFY:
      host->TivNotifyChart(PayloadText(*r).c_str());
      return PIPE_REPLY_NOW;
    case PIPEREQ_NOP:
      return PIPE_REPLY_NOW;
    default:
      return PIPE_REPLY_UNKNOWN;
  }
}

// Whether a data request's bytes after its head hold the whole record its kind names.
bool SendRequestHoldsItsRecord(const PipeRequestRecord& r) {
  PIPE_SEND_REQUEST head;
  std::memcpy(&head, r.payload, sizeof head);
  size_t record = 0;
  switch (head.kind) {
    case REQKIND_BARS: record = sizeof(BAR_REQUEST); break;
    case REQKIND_SIGNAL_SYSTEM: record = sizeof(SIGNAL_SYSTEM_REQUEST); break;
    case REQKIND_PRICE_MASTER: record = sizeof(PRICE_MASTER_REQUEST); break;
    default: break;
  }
  // The subtraction is unsigned and would wrap for a payload shorter than the head, so it counts
  // on AcceptsPayload refusing such a length. A kind not in the switch needs 0 bytes and passes
  // with whatever follows the head.
  return static_cast<size_t>(r.header.length) - sizeof head >= record;
}

}  // namespace

CChartPipe::~CChartPipe() {
  if (m_hProcess) ::CloseHandle(m_hProcess);
}

bool CChartPipe::AcceptsPayload(int nCommand, int nLength) const {
  // Handlers copy records of fixed size without a check of their own, so a limit loosened here
  // lets them read past the payload's end. A new command must be added here as well, or the
  // default refuses it.
  switch (nCommand) {
    case PIPEREQ_SEND_REQUEST:
      return nLength >= static_cast<int>(sizeof(PIPE_SEND_REQUEST)) && nLength <= kMaxVariablePayload;
    case PIPEREQ_GET_CODE_SELECT:
    case PIPEREQ_QUERY:
    case PIPEREQ_GET_BASIC_CHART_FORM:
    case PIPEREQ_GET_LIST55:
      return nLength == 4;
    case PIPEREQ_GET_CODE_INFO:
    case PIPEREQ_GET_CODE_ITEMS:
      return nLength > 0 && nLength <= kMaxText;
    case PIPEREQ_SET_REQUEST_INFO:
      return nLength == static_cast<int>(sizeof(PIPE_REQUEST_INFO));
    case PIPEREQ_SET_WINDOW_POS:
      return nLength == static_cast<int>(sizeof(PIPE_WINDOW_POS));
    case PIPEREQ_ITEMS_BY_GROUP:
      return nLength == static_cast<int>(sizeof(PIPE_GROUP_NAME));
    case PIPEREQ_NOTIFY:
    case PIPEREQ_NOP:
    case PIPEREQ_GET_EXT_LIST:
    case PIPEREQ_CLOSE:
      return nLength >= 0 && nLength <= kMaxVariablePayload;
    default:
      return false;
  }
}

int CChartPipe::Attach(CEXSystemChart* pChart, CIFSystemChart* pHost) {
  static int s_nextToken = 0;
  // The counter is shared by all links, so tokens of different pipes do not clash; FindHost relies
  // on that when it searches the pipes one after another. It is raised outside the lock, which is
  // why Attach stays on the GUI thread.
  if (++s_nextToken <= 0) s_nextToken = 1;
  CSingleLock lock(&m_listLock, TRUE);
  m_attached.push_back({pChart, s_nextToken, pHost});
  return s_nextToken;
}

void CChartPipe::Detach(CEXSystemChart* pChart) {
  CSingleLock lock(&m_listLock, TRUE);
  // Once the entry is gone HostOf returns null for its token, so later host requests for this
  // proxy get PIPE_REPLY_UNKNOWN. Does nothing when the proxy is not in the list.
  m_attached.erase(std::remove_if(m_attached.begin(), m_attached.end(),
                                  [pChart](const Attached& a) { return a.chart == pChart; }),
                   m_attached.end());
}

CIFSystemChart* CChartPipe::HostOf(int nToken) {
  CSingleLock lock(&m_listLock, TRUE);
  for (const Attached& a : m_attached)
    if (a.token == nToken) return a.host;
  return nullptr;
}

int CChartPipe::AttachedCount() {
  CSingleLock lock(&m_listLock, TRUE);
  return static_cast<int>(m_attached.size());
}

int CChartPipe::HandlePipeRequest(PipeRequestRecord* r) {
  r->header.reply = 0;
  CIFSystemChart* host = HostOf(r->header.target);
  if (!host) return PIPE_REPLY_UNKNOWN;
  switch (r->header.command) {
    case PIPEREQ_SEND_REQUEST:
      // The host reads the record of the request's kind whole: one cut short is not passed on.
      if (!SendRequestHoldsItsRecord(*r)) return PIPE_REPLY_UNKNOWN;
      return PIPE_REPLY_ON_GUI;
    case PIPEREQ_GET_CODE_SELECT:
    case PIPEREQ_SET_WINDOW_POS:
    case PIPEREQ_ITEMS_BY_GROUP:
      return PIPE_REPLY_ON_GUI;
    case PIPEREQ_CLOSE:
      return PIPE_REPLY_AND_STOP;
    default:
      return ServeOnListener(host, r);
  }
}

void CChartPipe::OnPipeBroken(CWnd* pRequestWnd) {
  CBasePipe::OnPipeBroken(pRequestWnd);
  if (m_nChartCount == 0) return;  // the last chart was destroyed normally
  const std::string text = platform::Utf8ToAcp(kPipeLostHostText);
  AfxMessageBox(text.c_str(), MB_OK);
  std::vector<Attached> attached;
  {
    // Swapped out under the lock, so host requests stop finding a callback at once and the lock is
    // not held during the waits below.
    CSingleLock lock(&m_listLock, TRUE);
    attached.swap(m_attached);
  }
  const HWND wnd = pRequestWnd ? pRequestWnd->GetSafeHwnd() : nullptr;
  for (size_t i = 0; i < attached.size(); ++i) {
    attached[i].chart->initPipe();
    // Only the last message carries the pipe, so it is deleted after the other proxies have let go
    // of it: three charts get 0, 0 and this.
    const LPARAM link = i + 1 == attached.size() ? reinterpret_cast<LPARAM>(this) : 0;
    // A post can fail, for example on a full message queue; 50 tries at 100 ms give up after about
    // 5 seconds for a chart.
    for (int attempt = 0; wnd && attempt < 50; ++attempt) {
      if (::PostMessage(wnd, WM_PIPE_FORCE_EXIT, reinterpret_cast<WPARAM>(attached[i].chart), link)) break;
      ::Sleep(100);
    }
  }
}

namespace chartpipe {

CIFSystemChart* FindHost(int nToken) {
  for (INT_PTR i = 0; i < CEXSystemChart::m_pipeArray.GetSize(); ++i)
    if (CIFSystemChart* host = static_cast<CChartPipe*>(CEXSystemChart::m_pipeArray[i])->HostOf(nToken))
      return host;
  return nullptr;
}

void RunGuiRequest(CIFSystemChart* host, const PipeRequestRecord& r) {
  switch (r.header.command) {
    case PIPEREQ_SEND_REQUEST: {
      PIPE_SEND_REQUEST head;
      std::memcpy(&head, r.payload, sizeof head);
      REQUEST_RECORD request;
      request.hWnd = WindowOf(head.window);
      request.kind = head.kind;
      // Points into the payload, which is freed after the call, so the container can use it only
      // until TivRequestData returns. HandlePipeRequest has already checked that the whole record
      // is there.
      request.data = r.payload + sizeof head;
      host->TivRequestData(&request);
      break;
    }
    case PIPEREQ_GET_CODE_SELECT: {
      CString code;
      const int32_t kind = PayloadInt(r);
      host->TivGetCodeSelect(code, kind);
      PIPE_CODE_SELECT chosen;
      CopyText(chosen.code, sizeof chosen.code, code);
      chosen.kind = kind;
      host->TivSetEXTAction(4, &chosen);
      break;
    }
    case PIPEREQ_ITEMS_BY_GROUP: {
      // The container may answer later with the record it was given, so the records stay,
      // one per group name.
      CString name(r.payload, static_cast<int>(strnlen(r.payload, sizeof(PIPE_GROUP_NAME))));
      // Names may come padded with blanks; without the trim "AB  " and "AB" would get two records.
      name.TrimRight(' ');
      static CPtrArray* s_asked = new CPtrArray;  // INTEREST_GROUP*, for the process's life
      INTEREST_GROUP* group = nullptr;
      for (INT_PTR i = 0; i < s_asked->GetSize() && !group; ++i) {
        auto* known = static_cast<INTEREST_GROUP*>((*s_asked)[i]);
        if (interestgroups::GroupName(*known) == name) group = known;
      }
      if (!group) {
        group = new INTEREST_GROUP;
        group->nameLength = name.GetLength();
        group->name = new char[static_cast<size_t>(name.GetLength()) + 1];
        std::memcpy(group->name, name.GetString(), static_cast<size_t>(name.GetLength()) + 1);
        s_asked->Add(group);
      }
      host->TivGetItemListByInterestGroup(group);
      break;
    }
    case PIPEREQ_SET_WINDOW_POS: {
      // The handle comes from another program, so it is checked before use. The record holds edges
      // while SetWindowPos wants a size: left 100 and right 500 give a width of 400.
      PIPE_WINDOW_POS pos;
      std::memcpy(&pos, r.payload, sizeof pos);
      const HWND wnd = WindowOf(pos.window);
      DWORD process = 0;
      // Only a window of this process moves.
      if (!::IsWindow(wnd) || !::GetWindowThreadProcessId(wnd, &process) || process != ::GetCurrentProcessId())
        break;
      ::SetWindowPos(wnd, HWND_TOP, pos.left, pos.top, pos.right - pos.left, pos.bottom - pos.top, SWP_NOACTIVATE);
      break;
    }
    default:
      break;
  }
}

}  // namespace chartpipe

BEGIN_MESSAGE_MAP(CPipeManWnd, CWnd)
  ON_MESSAGE(WM_PIPE_FORCE_EXIT, &CPipeManWnd::OnPipeForceExit)
  ON_MESSAGE(WM_PIPE_REQUEST, &CPipeManWnd::OnPipeRequestMessage)
END_MESSAGE_MAP()

BOOL CPipeManWnd::CreateManWnd() {
  // A hidden window of its own: a child of the desktop is not possible here, so a pop-up
  // that is never shown stands in.
  return CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0);
}

LRESULT CPipeManWnd::OnPipeForceExit(WPARAM wParam, LPARAM lParam) {
  auto* chart = reinterpret_cast<CEXSystemChart*>(wParam);
  auto* pipe = reinterpret_cast<CChartPipe*>(lParam);
  // The proxy may have been deleted while the message waited, so its address is looked up before
  // it is followed. If the proxy is gone, a pipe that came with the message must still be removed
  // here, or it would stay in the array.
  if (chart && chartpipe::IsLiveChart(chart))
    chart->ForceExitWindow(pipe);
  else if (pipe)
    CEXSystemChart::RemovePipe(pipe);
  return 0;
}

LRESULT CPipeManWnd::OnPipeRequestMessage(WPARAM, LPARAM lParam) {
  auto* record = reinterpret_cast<PipeRequestRecord*>(lParam);
  if (!record) return 0;
  // The token is looked up again because the proxy may have been destroyed since the post; the
  // request is then dropped. The message passes ownership of the record, so it is freed on either
  // path.
  if (CIFSystemChart* host = chartpipe::FindHost(record->header.target)) chartpipe::RunGuiRequest(host, *record);
  FreePipeRequest(record);
  return 0;
}
