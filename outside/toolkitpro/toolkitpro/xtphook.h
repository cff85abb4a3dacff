#pragma once
// The hook manager: objects that see the messages of a window before the window's own
// procedure, without deriving from its class. Several hooks may watch one window; the
// newest sees each message first.
#include "toolkitpro/xtpglobals.h"

class TOOLKITPRO_API CXTPHookManagerHookAble {
 public:
  virtual ~CXTPHookManagerHookAble();
  // Returns TRUE when the message is done, with its answer in lResult; FALSE lets it go
  // on to the older hooks and the window. wParam and lParam may be changed on the way.
  virtual int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) = 0;
};

class TOOLKITPRO_API CXTPHookManager {
 public:
  static CXTPHookManager& Instance();
  void SetHook(HWND hWnd, CXTPHookManagerHookAble* pHook);
  void RemoveHook(HWND hWnd, CXTPHookManagerHookAble* pHook);
  // Every hook of the object, on every window.
  void RemoveAll(CXTPHookManagerHookAble* pHook);
  int GetHookCount(HWND hWnd) const;
  // The answer of the window's own procedure (and the older hooks) to the message
  // being handled, for a hook that wants it before adding its own work.
  LRESULT Default();
  LRESULT Default(WPARAM wParam, LPARAM lParam);

 private:
  CXTPHookManager();
  friend LRESULT CALLBACK XTPHookProc(HWND, UINT, WPARAM, LPARAM);
};
TOOLKITPRO_API CXTPHookManager* XTPHookManager();
