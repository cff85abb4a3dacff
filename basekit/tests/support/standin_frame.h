#pragma once
// The tests' stand-in for the terminal's main frame: it answers the main-frame messages of
// the base library's records as the terminal does and records what it was asked. A test
// suite answers its own deliverable's messages through Answer(), and keeps what those
// record in a records type that it mixes in with CStandInMainFrameWith.
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "platform/afxwin.h"

namespace testframe {

// One WM_TIV_SHOW_MESSAGE that was shown.
struct ShownBox {
  std::string text;     // the given text, else the string of its id
  std::string caption;  // the given caption, else the terminal's default
  HWND owner;           // the given owner, else the main window
  bool owned;           // an owner was given
  UINT style;
  UINT stringId;
  int suppressible;
};

class CStandInMainFrame : public CFrameWnd {
 public:
  using Handler = std::function<LRESULT(WPARAM, LPARAM)>;

  // From now on message is answered by handler, in place of any answer below; an empty
  // handler gives the message back to those.
  void Answer(UINT message, Handler handler) { answers_[message] = std::move(handler); }
  // The handler message is answered by now; empty when none was given.
  Handler AnswerOf(UINT message) const {
    const auto it = answers_.find(message);
    return it != answers_.end() ? it->second : Handler();
  }

  // WM_TIV_SHOW_MESSAGE: recorded and answered nAnswer; a suppressible box is neither
  // while the user's message option is off.
  std::vector<ShownBox> boxes;
  BOOL bShowMessages = TRUE;
  int nAnswer = IDOK;

  // WM_TIV_MAINFRAME_REQUEST: the askers in order. The option receiver window is
  // accepted; an opened screen goes on as WM_TIV_OPEN_SCREEN, a menu command (from 64000)
  // as WM_COMMAND, except screens 257 and 911, which open nothing and answer 1.
  std::vector<HWND> requesters;
  // WM_TIV_OPEN_SCREEN: number and argument, answered nOpenScreenAnswer.
  std::vector<std::pair<UINT, void*>> openedScreens;
  LRESULT nOpenScreenAnswer = 0;
  // WM_COMMAND from 64000: recorded and answered 1.
  std::vector<UINT> commands;

  // WM_TIV_GET_OWNER_SCREEN: ownerScreen when set, else the nearest window of
  // ownerScreenClass among the asker and its parents, else 0.
  void* ownerScreen = nullptr;
  CRuntimeClass* ownerScreenClass = nullptr;

  // WM_TIV_GET_TRADING_DATE: answered as it is (0 included), the asks counted.
  LONG lTradingDate = 0;
  int nTradingDateAsks = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  LRESULT ShowMessage(const SCREEN_MSGBOX_INFO* info);
  LRESULT Request(const MAINFRAME_REQUEST* request);
  LRESULT OwnerScreen(CWnd* asker) const;

  std::unordered_map<UINT, Handler> answers_;
};

// The stand-in with a suite's records mixed in; Records::AnswerOn(frame) installs the
// suite's answers when the frame is made.
template <class Records>
class CStandInMainFrameWith : public CStandInMainFrame, public Records {
 public:
  CStandInMainFrameWith() { Records::AnswerOn(*this); }
};

}  // namespace testframe
