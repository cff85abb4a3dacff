#pragma once
// The instrument information bar (name, exchange abbreviation and a corner mark when the
// instrument has a memo), the composite of a bar and a side label that screens embed, the
// memo pop-up with its category panel, and the watcher thread of the memo folder.
//
// Memo files: "data\memo\<full code>.mem" under the program folder (the current
// directory), the memo text exactly as typed in the system code page, no header or
// terminator; an empty memo has no file. A code that could name a path outside the folder
// ('/', '\', ':', "..", control characters) has no memo; a file above kMemoMaxBytes is
// not loaded, and a memo that was not loaded is never written back or deleted.
//
// The watcher waits on two change notifications (file names in data\memo, folder names
// in data) with a 100 ms time-out that only serves to notice the stop request, and sends
// WM_MEMO_FOLDER_CHANGED to its bar: wParam 0 a memo file came or went, wParam 1 a folder
// of data came or went (the bar then answers at once, re-creates data\memo and restarts
// the watcher). A notification that cannot be re-armed stops being watched; the next
// change of the data folder starts a new watcher. The bar stops its watcher by clearing
// the running flag and waits, serving sent messages, at most kWatcherStopWaitMs for the
// thread to end; the thread frees itself.
#include "platform/afxrich.h"
#include "platform/afxwin.h"
#include "symboltable/symboltable.h"
#include "widgetplus/buttons.h"
#include "widgetplus/statics.h"

#ifndef SYMBOLPICK_API
#define SYMBOLPICK_API PLATFORM_EXPORT
#endif

#define WM_MEMO_FOLDER_CHANGED 9999  // watcher to its bar: wParam 0 memo files, 1 data folders; 1

#define IDC_INFOBAR_MARK 10241
#define IDC_INFOBAR_EXCHANGE 10242
#define IDC_INFOBAR_NAME 10243
#define IDC_MEMO_CLOSE 454

namespace symbolpick {

inline constexpr ULONGLONG kMemoMaxBytes = 1024 * 1024;
inline constexpr DWORD kWatcherStopWaitMs = 2000;

// "<program folder>\data\memo\" and "<program folder>\data\".
SYMBOLPICK_API CString MemoFolder();
SYMBOLPICK_API CString DataFolder();
// The memo file of a full code; empty when the code may not name a memo.
SYMBOLPICK_API CString MemoFilePath(const CString& strFullCode);

enum class MemoRead { Loaded, Missing, TooLarge, Failed };
// Loaded: text holds the whole file. Missing: no file (an empty memo). TooLarge and
// Failed leave text empty and the file must be left as it is.
SYMBOLPICK_API MemoRead ReadMemoFile(const CString& strPath, CString& strText);
// Replaces the file atomically with the text, or deletes it for an empty text; a file
// error is thrown as CTivException and leaves the old memo as it was. The memo folder is
// created when missing.
SYMBOLPICK_API void WriteMemoFile(const CString& strPath, const CString& strText);

}  // namespace symbolpick

class CMemoFileNotifyThread;
class COleDropSource;
class CResizingMan;

// The watcher's parameter record, owned by the thread object.
struct MEMO_NOTIFY_PARAM {
  CMemoFileNotifyThread* pThread;
  CWnd* pWnd;   // the bar; messages go to hWnd while it is a window
  HWND hWnd;
  UINT nMsg;    // WM_MEMO_FOLDER_CHANGED
  int bRunning;
};

class SYMBOLPICK_API CMemoFileNotifyThread : public CWinThread {
 public:
  // Creates the memo folder when missing and opens both notifications.
  CMemoFileNotifyThread();
  ~CMemoFileNotifyThread() override;

  // Takes the record (freed with the thread object) and makes it the thread parameter.
  void SetParams(MEMO_NOTIFY_PARAM* pParam);
  static UINT ThreadFunc(LPVOID pParam);
  // The wait loop; ends with 1 once the running flag is clear.
  virtual int WaitLoop(MEMO_NOTIFY_PARAM* pParam);
  // Clears the running flag under the lock. The thread may end and free itself at once.
  void RequestStop();

  // Watcher objects alive in the process (for tests and leak checks).
  static int LiveCount();

 private:
  bool IsRunning();

  HANDLE m_hNotify[2] = {INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE};  // memo files, data folders
  CRITICAL_SECTION m_cs;
  MEMO_NOTIFY_PARAM* m_pParam = nullptr;
};

class CJongInfoExplainWnd;

class SYMBOLPICK_API CJongmokInfoBaseWnd : public CWnd {
 public:
  CJongmokInfoBaseWnd();
  ~CJongmokInfoBaseWnd() override;

  BOOL Create(const RECT& rect, CWnd* pParent, UINT nID, int nStyle = 1);
  // 0 for no record or the record already shown, 1 when a new record is shown.
  int SetCodeTable(CODE_TABLE* pCode);
  int SetFullCode(LPCSTR lpszCode) { return SetCodeTable(CCodeTableMan::GetCodeRecord(lpszCode, 1)); }
  void SetDeviceID(LONG nDeviceID) { m_nDeviceID = nDeviceID; }
  void SetDefaultSize(int cx, int cy) { m_rcDefault.SetRect(0, 0, cx, cy); }
  // Updates the memo-exists flag for the record.
  void ExistMemoFile(CODE_TABLE* pCode);

  CODE_TABLE* GetCodeTable() const { return m_pCode; }
  BOOL HasMemo() const { return m_bMemoExists; }
  CJongInfoExplainWnd* GetPopup() const { return m_pPopup; }
  CColorStatic& Label(int n) { return m_label[n]; }
  // A new thread object per restart; counts the watchers this bar has started.
  int WatcherStarts() const { return m_nWatcherStarts; }

  virtual void MoveControl(int cx, int cy, CODE_TABLE* pCode);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg void OnNcPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnDetailInfo();
  afx_msg LRESULT OnNotifyFileChange(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnBroadCastChangeColor(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  void StartWatcher();
  void StopWatcher();
  void OpenPopup(int bMemoFirst);
  void StartDrag(COleDropSource* pSource);

  CODE_TABLE* m_pCode = nullptr;
  CODE_TABLE* m_pLastCode = nullptr;
  BOOL m_bMemoExists = FALSE;
  CColorStatic m_label[3];  // 10241 mark band, 10242 exchange, 10243 name
  LONG m_nDeviceID = 2;
  int m_nStyle = 1;
  CRect m_rcDefault;
  int m_bOwnResizing = 0;
  CJongInfoExplainWnd* m_pPopup = nullptr;
  CMemoFileNotifyThread* m_pWatcher = nullptr;
  HANDLE m_hWatcherThread = nullptr;  // a duplicate, waited on when stopping
  int m_bAfterDrag = 0;
  int m_nWatcherStarts = 0;
  int m_bStopping = 0;  // inside StopWatcher's wait, which serves the watcher's messages
  int m_bClosing = 0;   // from WM_DESTROY on: no watcher is started again
};

class SYMBOLPICK_API CJongmokInfoWnd : public CWnd {
 public:
  CJongmokInfoWnd();
  ~CJongmokInfoWnd() override;

  BOOL Create(const RECT& rect, CWnd* pParent, UINT nID, int nBarStyle = 1, int bSplit = 0, LONG nSideWidth = 0);
  void SetCodeTable(CODE_TABLE* pCode);
  CODE_TABLE* GetCodeTable() const { return m_pCode; }
  void SetDeviceID(LONG nDeviceID);
  void SetUpjongWidth(LONG nWidth) { m_nSideWidth = nWidth; }
  void MoveControls(int cx, int cy);

  CJongmokInfoBaseWnd& Bar() { return m_bar; }
  CColorStatic& SideLabel() { return m_side; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnIsOwnResizingWnd(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CJongmokInfoBaseWnd m_bar;
  CColorStatic m_side;
  int m_bSplit = 0;
  LONG m_nSideWidth = 0;
  int m_nBarStyle = 1;
  LONG m_nDeviceID = 2;
  CODE_TABLE* m_pCode = nullptr;
  int m_bOwnResizing = 0;
  CResizingMan* m_pResizing = nullptr;  // with own resizing: places the bar and the label
  CRect m_rcCreate;
};

// The category panel of the pop-up: an off-screen picture of its client size.
class SYMBOLPICK_API CJongMokDetailInfoWnd : public CWnd {
 public:
  CJongMokDetailInfoWnd() = default;
  ~CJongMokDetailInfoWnd() override = default;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

  CBitmap m_bitmap;
  CSize m_size;
};

// The pop-up below a bar: the category view and the memo editor. It deletes itself when
// its window is gone, after saving the memo and clearing the owner's slot.
class SYMBOLPICK_API CJongInfoExplainWnd : public CWnd {
 public:
  CJongInfoExplainWnd(const CString& strFullCode, LONG nDeviceID, int bMemoFirst);
  ~CJongInfoExplainWnd() override;

  // rect in screen coordinates; *ppSlot is cleared when the pop-up is gone.
  BOOL CreatePopup(const RECT& rect, CWnd* pParent, CJongInfoExplainWnd** ppSlot);

  BOOL IsMemoView() const { return m_bMemoView; }
  CRichEditCtrl* GetMemoEdit() { return m_edit.GetSafeHwnd() ? &m_edit : nullptr; }
  // Whether the memo file was read whole (or absent): only then is it written back.
  BOOL IsMemoLoaded() const { return m_bMemoLoaded; }
  CColorStatic* TabLabel(int n) { return m_tab[n].GetSafeHwnd() ? &m_tab[n] : nullptr; }

 protected:
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void PostNcDestroy() override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnActivate(UINT nState, CWnd* pOther, BOOL bMinimized);
  afx_msg void OnCloseButton();
  afx_msg void OnCategoryView();
  afx_msg void OnMemoView();
  DECLARE_MESSAGE_MAP()

  void ShowCategoryView();
  void ShowMemoView();
  void StyleTabs();

  CString m_strFullCode;
  LONG m_nDeviceID;
  int m_bMemoFirst;
  CJongInfoExplainWnd** m_ppSlot = nullptr;
  CColorExButton m_btnClose;
  CColorStatic m_tab[3];
  CJongMokDetailInfoWnd m_panel;
  CRichEditCtrl m_edit;
  BOOL m_bMemoView = FALSE;
  BOOL m_bMemoLoaded = FALSE;
};
