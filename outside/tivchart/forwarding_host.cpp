// A chart's requests to the caller's container, as pipe requests.
#include "forwarding_host.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "stratlab/shell/sidebartrees/interestgroups.h"
#include "stratengine/stratengine.h"
#include "stratlab/shell/pipeprotocol.h"
#include "stratlab/shell/pipetransport.h"
#include "stratlab/shell/sidebar.h"

// The one way to the link for every request here. The caller owns the returned buffer and frees it
// with delete[], which also accepts null. The length is set to 0 first, so the length checks of
// the callers hold without a link too.
char* CForwardingHost::Ask(int nRequest, const void* pPayload, int nLength, int* pReplyLength) {
  if (pReplyLength) *pReplyLength = 0;
  return m_pLink ? m_pLink->SendRequest(nRequest, m_nToken, nLength, pPayload, pReplyLength) : nullptr;
}

int CForwardingHost::AskInt(int nSubCode) {
  const int32_t sub = nSubCode;
  int length = 0;
  char* reply = Ask(PIPEREQ_QUERY, &sub, sizeof sub, &length);
  int32_t value = 0;
  // A missing or short reply gives 0, which the caller cannot tell from an answer of 0.
  if (reply && length >= 4) std::memcpy(&value, reply, 4);
  delete[] reply;
  return value;
}

// Returns 1 once the request has been handed to the link, whether or not a reply came, and 0 when
// nothing was sent.
int CForwardingHost::TivRequestData(void* pRequest) {
  const auto* request = static_cast<const REQUEST_RECORD*>(pRequest);
  if (!request || !m_pLink || !m_pLink->GetClientHandle()) return 0;
  size_t size = 0;
  // The data is a bare pointer, so its size follows from the kind alone. A new kind needs its own
  // case here, or it is not sent.
  switch (request->kind) {
    case REQKIND_BARS:
      size = sizeof(BAR_REQUEST);
      break;
    case REQKIND_SIGNAL_SYSTEM:
      size = sizeof(SIGNAL_SYSTEM_REQUEST);
      break;
    case REQKIND_PRICE_MASTER:
      size = sizeof(PRICE_MASTER_REQUEST);
      break;
    default:
      return 0;
  }
  if (!request->data) return 0;
  std::vector<char> payload(sizeof(PIPE_SEND_REQUEST) + size);
  // The window handle travels as 32 bits in front of the record.
  const PIPE_SEND_REQUEST head{static_cast<int32_t>(reinterpret_cast<INT_PTR>(request->hWnd)), request->kind};
  std::memcpy(payload.data(), &head, sizeof head);
  std::memcpy(payload.data() + sizeof head, request->data, size);
  // The reply carries nothing that is used here; it is only freed.
  delete[] Ask(PIPEREQ_SEND_REQUEST, payload.data(), static_cast<int>(payload.size()));
  return 1;
}

void CForwardingHost::TivGetCodeSelect(CString& strCode, int nFlag) {
  // The container answers later, through its own extended action.
  strCode.Empty();
  const int32_t kind = nFlag;
  delete[] Ask(PIPEREQ_GET_CODE_SELECT, &kind, sizeof kind);
}

int CForwardingHost::TivGetCodeInfo(const char* pszCode, CODE_INFO* pOut) {
  if (!pszCode || !*pszCode) return 0;
  int length = 0;
  // The code is sent without its zero and cut at 1024 bytes.
  char* reply = Ask(PIPEREQ_GET_CODE_INFO, pszCode, static_cast<int>(strnlen(pszCode, 1024)), &length);
  int32_t result = 0;
  // Only a reply of exactly the expected length is used: the result in the first 4 bytes, the
  // record after it. Otherwise the result is 0 and *pOut keeps what it had.
  if (reply && length == kPipeCodeInfoReplyBytes) {
    std::memcpy(&result, reply, 4);
    if (pOut) std::memcpy(pOut, reply + 4, sizeof(CODE_INFO));
  }
  delete[] reply;
  return result;
}

int CForwardingHost::TivGetPriceStepTable(const char* pszCode, CPtrArray* pOut) {
  if (!pszCode || !*pszCode) return 0;
  int length = 0;
  char* reply = Ask(PIPEREQ_GET_CODE_ITEMS, pszCode, static_cast<int>(strnlen(pszCode, 1024)), &length);
  int32_t result = 0, count = 0;
  // A head of 8 bytes, then 16 for each step. Dividing the length, rather than multiplying the
  // count, cannot overflow: 40 bytes allow (40 - 8) / 16 = 2 steps. With a count that does not
  // fit, or no pOut, the result is set back to 0.
  if (reply && length >= 8) {
    std::memcpy(&result, reply, 4);
    std::memcpy(&count, reply + 4, 4);
    // The count must fit the bytes that came.
    if (count >= 0 && count <= (length - 8) / 16 && pOut) {
      for (int32_t i = 0; i < count; ++i) {
        // Each step is allocated singly and passes to the caller with the array.
        auto* item = new PIPE_PRICE_STEP;
        std::memcpy(item, reply + 8 + 16 * i, sizeof *item);
        pOut->Add(item);
      }
    } else {
      result = 0;
    }
  }
  delete[] reply;
  return result;
}

// nCountUnit is the last parameter here but the fifth number on the wire. All are plain ints, so
// the compiler would not notice a wrong order.
int CForwardingHost::TivSetRequestInfo(int nPeriodKind, int nPeriod, int nRequestKind, int nCount, int nStartDate,
                                       int nEndDate, int nMarketKind, int nCountUnit) {
  // The container calls (p0, p1, p2, p3, p5, p6, p7, p4).
  PIPE_REQUEST_INFO info{{nPeriodKind, nPeriod, nRequestKind, nCount, nCountUnit, nStartDate, nEndDate, nMarketKind}};
  delete[] Ask(PIPEREQ_SET_REQUEST_INFO, &info, sizeof info);
  return 0;
}

int CForwardingHost::TivGetUserInfo(TIV_USERINFO* pInfo) {
  const int32_t sub = PIPEHQ_USER_INFO;
  int length = 0;
  char* reply = Ask(PIPEREQ_QUERY, &sub, sizeof sub, &length);
  // The size must match exactly, so a record of another layout is never copied. A null pInfo still
  // gets 1 when the reply is whole.
  const bool filled = reply && length == static_cast<int>(sizeof(TIV_USERINFO));
  if (filled && pInfo) std::memcpy(pInfo, reply, sizeof *pInfo);
  delete[] reply;
  return filled ? 1 : 0;
}

int CForwardingHost::TivReleaseRequests() {
  AskInt(PIPEHQ_RELEASE_REQUESTS);
  return 0;
}

int CForwardingHost::TivMainFrameRequest() {
  AskInt(PIPEHQ_MAIN_FRAME_REQUEST);
  return 0;
}

HWND CForwardingHost::TivGetMainWindow() {
  // The 32-bit answer is widened to pointer size before the cast; no answer gives a null window.
  return reinterpret_cast<HWND>(static_cast<INT_PTR>(AskInt(PIPEHQ_MAIN_WINDOW)));
}

int CForwardingHost::TivGetInterestKind() { return AskInt(PIPEHQ_INTEREST_KIND); }

void CForwardingHost::TivGetBasicChartForm(CString& strName, int nKind, int& nFullPath) {
  const int32_t kind = nKind;
  int length = 0;
  char* reply = Ask(PIPEREQ_GET_BASIC_CHART_FORM, &kind, sizeof kind, &length);
  // nFullPath is an output as well as the name. Both are set on either path, so the caller never
  // keeps old values.
  if (reply && length == static_cast<int>(sizeof(PIPE_CHART_FORM))) {
    PIPE_CHART_FORM form;
    std::memcpy(&form, reply, sizeof form);
    nFullPath = form.fullPath;
    // The length is bounded by the field, as a text that fills it has no zero.
    strName = CString(form.text, static_cast<int>(strnlen(form.text, sizeof form.text)));
  } else {
    strName.Empty();
    nFullPath = 0;
  }
  delete[] reply;
}

void CForwardingHost::TivNotifyChart(const char* pszText) {
  if (!pszText) return;
  // Here the terminating zero is sent too, unlike with the codes above.
  delete[] Ask(PIPEREQ_NOTIFY, pszText, static_cast<int>(std::strlen(pszText)) + 1);
}

void CForwardingHost::TivGetInterestGroupList(void* pList) {
  auto* list = static_cast<CPtrArray*>(pList);
  if (!list) return;
  const int32_t sub = PIPEHQ_GROUP_LIST;
  int length = 0;
  char* reply = Ask(PIPEREQ_QUERY, &sub, sizeof sub, &length);
  int32_t count = 0;
  if (reply && length >= 4) std::memcpy(&count, reply, 4);
  // The count must fit the bytes that came and the wire's limit.
  if (count > 0 && count <= kPipeMaxGroupNames && 4 + 100 * count == length) {
    for (int32_t i = 0; i < count; ++i) {
      const char* field = reply + 4 + 100 * i;
      // Group and name are separate allocations that go to the caller's list. The reply must be
      // exactly 4 + 100 * count bytes, so three groups take 304, and the limit tested before keeps
      // that product small.
      auto* group = new INTEREST_GROUP;
      group->nameLength = static_cast<int>(strnlen(field, 100));
      // A name may fill all 100 bytes without a zero, so one more byte is allocated for it.
      group->name = new char[static_cast<size_t>(group->nameLength) + 1];
      std::memcpy(group->name, field, static_cast<size_t>(group->nameLength));
      group->name[group->nameLength] = 0;
      list->Add(group);
    }
  }
  delete[] reply;
}

void CForwardingHost::TivGetItemListByInterestGroup(void* pGroup) {
  const auto* group = static_cast<const INTEREST_GROUP*>(pGroup);
  if (!group) return;
  PIPE_GROUP_NAME name;
  // Clearing the record first leaves no stray stack bytes after a short name. A longer name is cut
  // at the field width and then has no zero.
  std::memset(&name, 0, sizeof name);
  const CString text = interestgroups::GroupName(*group);
  std::memcpy(name.name, text.GetString(), std::min<size_t>(sizeof name.name, static_cast<size_t>(text.GetLength())));
  delete[] Ask(PIPEREQ_ITEMS_BY_GROUP, &name, sizeof name);
}

// The container's folder list: kept only when its count fits the wire's limit and the bytes
// that came; a text loses its trailing blanks.
void CForwardingHost::TivGetKindList(void* pRecord, int nOption) {
  auto* list = static_cast<ShortCutFolderList*>(pRecord);
  if (!list) return;
  const int32_t option = nOption;
  int length = 0;
  char* reply = Ask(PIPEREQ_GET_LIST55, &option, sizeof option, &length);
  // A count of -1 makes a missing or short reply fail the test below, while a count of 0 is a
  // valid empty list that still sets nFlag.
  int32_t flag = 0, count = -1;
  if (reply && length >= 8) {
    std::memcpy(&flag, reply, 4);
    std::memcpy(&count, reply + 4, 4);
  }
  const int entry = static_cast<int>(sizeof(PIPE_LIST55_ENTRY));
  if (count >= 0 && count <= kPipeMaxList55 && length == 8 + entry * count) {
    list->nFlag = flag;
    for (int32_t i = 0; i < count; ++i) {
      PIPE_LIST55_ENTRY wire;
      std::memcpy(&wire, reply + 8 + entry * i, sizeof wire);
      auto* folder = new ShortCutFolderEntry;
      folder->nKind = wire.folder;
      // The mark is the character '1', not the number. Without it the folder gets its kind alone,
      // and its text and length stay as they were constructed.
      if (wire.hasText == '1') {
        size_t n = strnlen(wire.text, sizeof wire.text);
        while (n > 0 && wire.text[n - 1] == ' ') --n;
        folder->pszText = new char[n + 1];
        std::memcpy(folder->pszText, wire.text, n);
        folder->pszText[n] = 0;
        // The length after the trailing blanks are dropped: "AB" and three blanks give 2. A text
        // of blanks alone becomes an empty string, not a null pointer.
        folder->nLength = static_cast<int32_t>(n);
      }
      list->entries.Add(folder);
    }
  }
  delete[] reply;
}

// Action 102 asks the container for its time-zone list, kept only when the count fits the
// bytes that came; no other action travels. The list carries the answer, so the result is 0.
long CForwardingHost::TivSetEXTAction(int nAction, void* pData) {
  auto* list = static_cast<CPtrArray*>(pData);
  if (nAction != 102 || !list) return 0;
  int length = 0;
  char* reply = Ask(PIPEREQ_GET_EXT_LIST, nullptr, 0, &length);
  int32_t count = -1;
  if (reply && length >= 4) std::memcpy(&count, reply, 4);
  const int entry = static_cast<int>(sizeof(PIPE_EXT_ENTRY));
  // The count is first bounded by a division, so the product in the exact test after it cannot
  // overflow. Bytes left over at the end refuse the whole list.
  if (count >= 0 && count <= (length - 4) / entry && length == 4 + entry * count) {
    for (int32_t i = 0; i < count; ++i) {
      PIPE_EXT_ENTRY wire;
      std::memcpy(&wire, reply + 4 + entry * i, sizeof wire);
      // The caller's list receives the item and with it the duty to free it.
      auto* item = new HostListEntry;
      item->strText = CString(wire.text, static_cast<int>(strnlen(wire.text, sizeof wire.text)));
      item->nValue = wire.value;
      list->Add(item);
    }
  }
  delete[] reply;
  return 0;
}

// The container's reference groups: the whole reply is checked against its counts before
// any group is made.
void CForwardingHost::TivGetInterestGroupItems(void* pList) {
  auto* list = static_cast<CPtrArray*>(pList);
  if (!list) return;
  const int32_t sub = PIPEHQ_GROUP_ITEMS;
  int length = 0;
  char* reply = Ask(PIPEREQ_QUERY, &sub, sizeof sub, &length);
  // Starts at -1, so a reply too short to hold the count is refused, not read as zero groups.
  int32_t groups = -1;
  if (reply && length >= 4) std::memcpy(&groups, reply, 4);
  bool fits = groups >= 0 && groups <= kPipeMaxItemGroups;
  std::vector<std::pair<int, int32_t>> layout;  // offset of each group, its item count
  int at = 4;
  // First pass: walks the groups by their own counts and notes where each begins. A group is 54
  // bytes, a name of 50 and the item count, followed by 94 for each item. One group of two items
  // ends at 4 + 54 + 188 = 246.
  for (int32_t g = 0; fits && g < groups; ++g) {
    int32_t items = -1;
    // Reads the count only when the whole head lies within the reply; otherwise items stays -1 and
    // ends the walk.
    if (at + 54 <= length) std::memcpy(&items, reply + at + 50, 4);
    fits = items >= 0 && items <= kPipeMaxGroupMembers && at + 54 + 94 * items <= length;
    if (fits) {
      layout.emplace_back(at, items);
      at += 54 + 94 * items;
    }
  }
  // The walk must stop exactly at the end of the reply. Since nothing was allocated before this
  // point, a refused reply leaves the list untouched and nothing to free.
  if (fits && at == length) {
    for (const auto& [offset, items] : layout) {
      auto* group = new ReferItemGroup;
      group->strName = CString(reply + offset, static_cast<int>(strnlen(reply + offset, 50)));
      for (int32_t k = 0; k < items; ++k) {
        const char* record = reply + offset + 54 + 94 * k;
        auto* item = new ReferItem;
        // An item is a code of 41 bytes and a text of 53. The last byte of each is not read, so at
        // most 40 and 52 characters are taken.
        item->strCode = CString(record, static_cast<int>(strnlen(record, 40)));
        item->strText = CString(record + 41, static_cast<int>(strnlen(record + 41, 52)));
        group->items.Add(item);
      }
      list->Add(group);
    }
  }
  delete[] reply;
}
