// What the script host's tests share: a log window that keeps the script log's lines, and
// script objects derived from the host, as the screen and its controls are.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "formrunner/scripthost.h"
#include "platform/objbase.h"
#include "platform/winuser.h"

namespace script_test {

inline std::vector<std::string>& LogLines() {
  static std::vector<std::string> lines;
  return lines;
}

inline LRESULT CALLBACK LogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kScriptLogMessage) {
    LogLines().emplace_back(reinterpret_cast<const char*>(wParam));
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Registers itself as the script log for its life.
class LogWindow {
 public:
  LogWindow() {
    WNDCLASSEX wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = LogProc;
    wc.lpszClassName = "ScriptHostTestLog";
    RegisterClassEx(&wc);
    hwnd_ = CreateWindowEx(0, "ScriptHostTestLog", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    LogLines().clear();
    SetScriptLogWindow(hwnd_);
  }
  ~LogWindow() {
    SetScriptLogWindow(nullptr);
    DestroyWindow(hwnd_);
  }

 private:
  HWND hwnd_;
};

inline std::string Narrow(BSTR b) {
  std::string s;
  if (b)
    for (UINT i = 0; i < SysStringLen(b); ++i) s.push_back(static_cast<char>(b[i]));
  return s;
}

inline VARIANT Long(LONG v) {
  VARIANT x;
  x.vt = VT_I4;
  x.lVal = v;
  return x;
}

inline VARIANT Text(const char16_t* s) {
  VARIANT x;
  x.vt = VT_BSTR;
  x.bstrVal = SysAllocString(s);
  return x;
}

// A script object whose members the test answers.
class TestObject : public CActiveFormrunner {
 public:
  using Body = std::function<HRESULT(DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result)>;
  explicit TestObject(const platform::AutomationClass& cls, Body body = {}) : CActiveFormrunner(cls), body_(body) {}
  Body body_;
  using CActiveFormrunner::m_mapNamedItems;

 protected:
  HRESULT InvokeMember(DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) override {
    return body_ ? body_(id, flags, args, result) : DISP_E_MEMBERNOTFOUND;
  }
};

}  // namespace script_test
