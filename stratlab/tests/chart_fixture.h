#pragma once
// The chart tests' process: the application, a parent window for chart frames, a host that
// answers the settings queries and records what the frame tells it, canvases that record the
// updates they are handed, and the frame's message boxes collected as texts.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_view.h"
#include "charthost.h"
#include "legacykit.h"
#include "platform/afxwin.h"
#include "platform/testing/display.h"
#include "stratlab/shell/chartview.h"
#include "stratlab/shell/toolbars/statusbar.h"

namespace charttests {

inline CWinApp& App() {
  static CWinApp* app = [] {
    CWinApp* a = AfxGetApp();
    if (!a) a = new CWinApp("stratlab_tests");  // lives as long as the process
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    return a;
  }();
  return *app;
}

// The test host with the settings queries answered and the code texts recorded.
class Host : public charttest::TestChartHost {
 public:
  std::vector<int> actions;  // every TivSetEXTAction code
  std::vector<std::string> codeTexts;
  std::vector<std::pair<std::string, int>> timeZones;  // handed out for action 102
  std::vector<std::pair<std::string, int>> hostList;   // handed out for action 100
  long number108 = 0;
  long labelAnswer = 0;  // action 1: a double click on a price label, handled when non-zero
  HWND barWnd = nullptr;

  long TivSetEXTAction(int nAction, void* pData) override {
    actions.push_back(nAction);
    if ((nAction == 102 || nAction == 100) && pData)
      for (const auto& [name, value] : nAction == 102 ? timeZones : hostList) {
        auto* entry = new HostListEntry;
        entry->strText = name.c_str();
        entry->nValue = value;
        static_cast<CPtrArray*>(pData)->Add(entry);
      }
    if (nAction == 100) return hostList.empty() ? 0 : 1;
    if (nAction == 108) return number108;
    if (nAction == 1) return labelAnswer;
    if (nAction == 1001 && pData) {
      const auto* notice = static_cast<const CANVAS_SYSTEM_LOG_NOTICE*>(pData);
      systemLogFlags.assign(notice->flags, 5);
      systemLogCount = notice->count;
      systemLogText = notice->log ? static_cast<const char*>(notice->log) : "";
    }
    if (nAction == 101) return periodGiven;
    if (nAction == 2) return extActionWidth;
    return TestChartHost::TivSetEXTAction(nAction, pData);
  }
  // The strategy's setting log (action 1001), the answer to action 101, the account check's
  // answer and the extended blocks the host copied.
  std::string systemLogFlags, systemLogText;
  int systemLogCount = -1;
  long periodGiven = 0;
  long extActionWidth = 0;  // action 2: pixels kept free right of the plotting area
  int accountAnswer = 1;
  std::vector<void*> copiedExtBlocks;
  int TivCheckAccountInfo(void*, void*) override { return accountAnswer; }
  // The passwords the host saved, by account number.
  std::map<std::string, std::string> savedPasswords;
  void TivGetAccountPassword(const char* pszAccount, CString& strPassword) override {
    auto it = savedPasswords.find(pszAccount ? pszAccount : "");
    strPassword = it == savedPasswords.end() ? "" : it->second.c_str();
  }
  // The host's float-menu items {flag, text} and the items chosen.
  std::vector<std::pair<int, std::string>> menuItems;
  std::vector<int> menuEvents;
  void TivGetEXTMenuItem(int, CPtrArray* pItems) override {
    for (const auto& [flag, text] : menuItems) {
      auto* entry = new HostListEntry;
      entry->nValue = flag;
      entry->strText = text.c_str();
      pItems->Add(entry);
    }
  }
  void TivSetEXTMenuEvent(int nIndex) override { menuEvents.push_back(nIndex); }
  void* TivGetCopyTradeExtendInfo(void* pBlock, void*) override {
    copiedExtBlocks.push_back(pBlock);
    return pBlock ? ::operator new(8) : nullptr;
  }
  void TivSetCodeText(int, const char* pszText, int) override { codeTexts.emplace_back(pszText ? pszText : ""); }
  int endRequests = 0;
  void TivEndDataRequest() override { ++endRequests; }
  // Codes the host refuses as a canvas's main code, and the flags it sets on known codes.
  std::vector<std::string> codeErrors;
  void TivNotifyCodeError(const char* pszCode) override { codeErrors.emplace_back(pszCode ? pszCode : ""); }
  int32_t notMainChart = 0, asksSettings = 0, orderFlag = 0;
  int TivGetCodeInfo(const char* pszCode, CODE_INFO* pOut) override {
    const int known = TestChartHost::TivGetCodeInfo(pszCode, pOut);
    if (known && pOut) {
      std::memcpy(reinterpret_cast<char*>(pOut) + 182, &notMainChart, 4);
      std::memcpy(reinterpret_cast<char*>(pOut) + 174, &asksSettings, 4);
      pOut->orderFlag = orderFlag;
    }
    return known;
  }
  HWND TivGetMainWindow() override { return barWnd; }
  // The dropped codes the host was asked about {mode, code}, and its answer.
  std::vector<std::pair<int, std::string>> dropChecks;
  int dropAnswer = 1;
  int TivCheckDropCode(int nMode, const char* pszCode) override {
    dropChecks.emplace_back(nMode, pszCode ? pszCode : "");
    return dropAnswer;
  }
  // The split codes the host answers, and the pane count it was asked with.
  std::string screenText;
  int screenPanes = -1;
  CString TivGetScreenText(CString& strOut, CString, int nPaneCount) override {
    screenPanes = nPaneCount;
    strOut = screenText.c_str();
    return strOut;
  }
  // The basic chart form the host names, its ability flags and report titles.
  std::string basicFormName;
  int basicFormFullPath = 0;
  unsigned limitAbility = 0;
  std::string reportTitle;
  void TivGetBasicChartForm(CString& strName, int, int& nFullPath) override {
    strName = basicFormName.c_str();
    nFullPath = basicFormFullPath;
  }
  void TivGetLimitAbility(unsigned int& uFlags) override { uFlags = limitAbility; }
  // The code the host's symbol control has selected.
  std::string selectedCode;
  void TivGetCodeSelect(CString& strCode, int) override { strCode = selectedCode.c_str(); }
  // Every TivSetRequestInfo: kind, period, request kind, count, start, end, list value, unit.
  std::vector<std::vector<int>> requestInfos;
  int TivSetRequestInfo(int nKind, int nPeriod, int nRequestKind, int nCount, int nStart, int nEnd, int nList,
                        int nUnit) override {
    requestInfos.push_back({nKind, nPeriod, nRequestKind, nCount, nStart, nEnd, nList, nUnit});
    return 1;
  }
  // Whether the host offers the item list of the short-cut bar (asked with option 0).
  int kindListPresent = 0;
  void TivGetKindList(void* pRecord, int) override {
    if (pRecord) *static_cast<int*>(pRecord) = kindListPresent;
  }
  CString& TivGetReportTitle(int, CString& strTitle) override {
    strTitle = reportTitle.c_str();
    return strTitle;
  }
  int Count(int nAction) const {
    int n = 0;
    for (int a : actions) n += a == nAction;
    return n;
  }
};

// A canvas that keeps a copy of every update it is handed.
class RecordingCanvas : public CCanvas {
 public:
  struct Update {
    int32_t kind = 0, flag = 0;
    int size = 0;
    int extra = 0;
    bool extended = false;
    UPDATECHART_DATA record{};
  };
  std::vector<Update> updates;

  void TakeUpdate(void* pHeader, int nSize) override { Keep(pHeader, nSize, 0, false); }
  void TakeUpdateEX(void* pHeader, int nSize, int nExtra) override { Keep(pHeader, nSize, nExtra, true); }

 private:
  void Keep(void* pHeader, int nSize, int nExtra, bool bExtended) {
    const auto* h = static_cast<const UPDATE_DATA_HEADER*>(pHeader);
    Update u;
    u.kind = h->kind;
    u.flag = h->flag;
    u.size = nSize;
    u.extra = nExtra;
    u.extended = bExtended;
    std::memcpy(&u.record, h->record, sizeof u.record);
    updates.push_back(u);
  }
};

// A frame whose canvases record their updates, or pass them to their engines.
class TestFrame : public CStratlabChart {
 public:
  bool recording = true;
  RecordingCanvas* Canvas(int i) {
    POSITION pos = GetCanvasList()->FindIndex(i);
    return pos ? static_cast<RecordingCanvas*>(GetCanvasList()->GetAt(pos)) : nullptr;
  }

 protected:
  CCanvas* NewCanvasObject() override { return recording ? new RecordingCanvas : new CCanvas; }
};

// A parent window of the frames, the host, and message boxes collected as texts.
class ChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    parent_.CreateEx(0, AfxRegisterWndClass(0), "chart parent", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 700, nullptr,
                     nullptr);
    legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
    savedUsage_ = data.nLibraryUsage;
    data.nLoadCount = 1;  // message boxes that ask nothing are collected
    data.arLoadMessages.RemoveAll();
  }
  void TearDown() override {
    for (HWND frame : frames_)
      if (::IsWindow(frame)) ::DestroyWindow(frame);  // the frame deletes itself
    parent_.DestroyWindow();
    legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
    data.nLoadCount = 0;
    data.arLoadMessages.RemoveAll();
    data.nLibraryUsage = savedUsage_;
  }

  // A created frame of the mode over the parent's client area; null when creation failed.
  // Frame is TestFrame or a test's own frame derived from it; pMemory, when given, is where
  // the frame object is built (operator new of its size).
  // withToolBar 1 asks for the top tool bar.
  template <class Frame = TestFrame>
  Frame* MakeFrame(int nMode, CRect rect = CRect(0, 0, 1000, 700), void* pMemory = nullptr, int withToolBar = 0) {
    auto* frame = pMemory ? new (pMemory) Frame : new Frame;
    CHART_CREATE_INFO info;
    info.hParent = parent_.GetSafeHwnd();
    info.host = &host_;
    info.rect = rect;
    info.mode = nMode;
    info.withToolBar = withToolBar;
    if (!frame->Create(info)) {
      delete frame;
      return nullptr;
    }
    frames_.push_back(frame->GetSafeHwnd());
    return frame;
  }

  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    const CStringArray& list = legacykit::TIV_AFX_DATA::GetData().arLoadMessages;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) texts.emplace_back(static_cast<LPCSTR>(list[i]));
    return texts;
  }

  // The height the frame's status bar takes at the bottom; 0 without one.
  static int StatusBarHeight(CStratlabChart* frame) {
    CWnd* bar = frame->GetStatusBar();
    if (bar == nullptr || !bar->GetSafeHwnd() || !bar->IsWindowVisible()) return 0;
    CRect rect;
    bar->GetWindowRect(&rect);
    return rect.Height();
  }

  // Sends a command as a menu would, after asking for its state; false when it was disabled.
  static bool Command(CStratlabChart* frame, UINT nID);
  static bool IsEnabled(CStratlabChart* frame, UINT nID);

  CWnd parent_;
  Host host_;
  std::vector<HWND> frames_;
  int savedUsage_ = 0;
};

// Records the state a command-UI update gives an id.
class StateProbe : public CCmdUI {
 public:
  BOOL enabled = TRUE;
  int checked = -1;
  void Enable(BOOL bOn = TRUE) override { enabled = bOn; }
  void SetCheck(int nCheck = 1) override { checked = nCheck; }
};

inline bool ChartTest::IsEnabled(CStratlabChart* frame, UINT nID) {
  StateProbe probe;
  probe.m_nID = nID;
  frame->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &probe, nullptr);
  return probe.enabled != FALSE;
}

inline bool ChartTest::Command(CStratlabChart* frame, UINT nID) {
  if (!IsEnabled(frame, nID)) return false;
  frame->SendMessage(WM_COMMAND, nID, 0);
  return true;
}

}  // namespace charttests
