#pragma once
// Window-procedure hooks: an object sees a window's messages before the window's own
// procedure, without deriving from the window's class. Several hooks may sit on one
// window; the newest sees a message first.
#include "platform/afxwin.h"

#ifndef WIDGETBASE_API
#define WIDGETBASE_API PLATFORM_EXPORT
#endif

class WIDGETBASE_API CSubclassWnd2 : public CObject {
  DECLARE_DYNAMIC(CSubclassWnd2)
 public:
  CSubclassWnd2();
  ~CSubclassWnd2() override;

  // With a window: puts this hook at the head of its chain; with null: takes the hook
  // out of its chain. TRUE.
  BOOL HookWindow(CWnd* pWnd);
  BOOL HookWindow(HWND hWnd);
  BOOL IsHooked() const { return m_pWndHooked != nullptr; }
  CWnd* GetHookedWnd() const { return m_pWndHooked; }
  HWND GetHookedHwnd() const { return m_hWndHooked; }
  CSubclassWnd2* GetNextHook() const { return m_pNext; }

  // Handles a message; the base passes it to the next hook, or to the window's previous
  // procedure after the last hook.
  virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp);
  // The current message of the hooked window, passed on down the chain.
  LRESULT Default();

  // Unhooks every hook of the window.
  static void RemoveAllHooks(HWND hWnd);
  // The first hook of a window, or null.
  static CSubclassWnd2* FindHook(HWND hWnd);

 protected:
  CWnd* m_pWndHooked;       // the hooked window
  WNDPROC m_pOldWndProc;    // its procedure before the first hook
  CSubclassWnd2* m_pNext;   // the next hook of the same window
  HWND m_hWndHooked;

 private:
  friend class CSubclassWnd2Map;
  static LRESULT CALLBACK HookWndProc(HWND hWnd, UINT msg, WPARAM wp, LPARAM lp);
  CSubclassWnd2(const CSubclassWnd2&) = delete;
  CSubclassWnd2& operator=(const CSubclassWnd2&) = delete;
};

// HWND -> first hook of that window; one per process.
class WIDGETBASE_API CSubclassWnd2Map : private CMapPtrToPtr {
 public:
  CSubclassWnd2Map();
  ~CSubclassWnd2Map() override;
  static CSubclassWnd2Map& GetHookMap();

  void Add(HWND hWnd, CSubclassWnd2* pHook);
  void Remove(CSubclassWnd2* pHook);
  void RemoveAll(HWND hWnd);
  CSubclassWnd2* Lookup(HWND hWnd) const;
};
