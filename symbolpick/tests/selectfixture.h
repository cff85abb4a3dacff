#pragma once
// Fixture of the code selector and list tests: a main window that maps the two history
// files of the program folder as the terminal does and answers their messages, hands out
// an owner screen, and records the interlocking requests; a notify window that records
// WM_CODE_SELECTED; the manual clock for the 200 ms notification.
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "sptest.h"

namespace sptest {

struct LinkRequest {
  std::string code;
  unsigned char flags[3];
  CWnd* screen;
  CODE_TABLE* record;
};

// Answers the resize ratio (1, 1) and records the controls' requests.
class CTestScreen : public CWnd {
 public:
  std::vector<int> requestCodes;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CSelectFrame : public CTestMainFrame {
 public:
  ~CSelectFrame() override;
  // Maps ".\SysFiles\default\jongcomboGts.dat" and "jongcombo.dat" (created, blank-filled).
  bool MapHistoryFiles();
  void UnmapHistoryFiles();

  GTS_HISTORY_FILE* gts = nullptr;
  LOCAL_HISTORY_FILE* local = nullptr;
  CWnd* ownerScreen = nullptr;
  CCodeSelectList* totalList = nullptr;
  CCodeSelectList* recentList = nullptr;
  std::vector<LinkRequest> links;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  HANDLE files_[2] = {INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE};
  HANDLE maps_[2] = {nullptr, nullptr};
};

class CNotifyWnd : public CWnd {
 public:
  std::vector<CODE_TABLE*> chosen;
  LRESULT answer = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class SelectTest : public SymbolPickTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  CSelectFrame& SFrame() { return *static_cast<CSelectFrame*>(frame_); }
  // A selector in the host, telling the notify window.
  CJongCodeSelect& NewSelect(int bExchangeMode = 0, UINT nType = 0x7F, CRect rc = CRect(10, 10, 230, 32));
  // Types the text into the focused edit of the selector and presses Enter.
  void TypeAndEnter(CJongCodeSelect& s, const char* text);
  void Key(CWnd& target, UINT message, UINT vk);
  // Advances the manual clock and serves the timers.
  void Advance(int ms);
  static CODE_TABLE* Code(const char* code) { return CCodeTableMan::GetCodeRecord(code, 1); }
  // The trimmed code of the exchange history record i.
  std::string GtsCode(int i) const;
  std::string GtsExchange(int i) const;
  // Adds instruments to the exchange history, oldest first.
  void Choose(CJongCodeSelect& s, std::initializer_list<const char*> codes);

  std::unique_ptr<platform::ManualClock> clock_;
  CTestScreen* screen_ = nullptr;
  CNotifyWnd* notify_ = nullptr;
  std::vector<std::unique_ptr<CJongCodeSelect>> selects_;
};

}  // namespace sptest
