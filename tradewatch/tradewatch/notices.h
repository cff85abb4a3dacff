#pragma once
// Trade notices: every order answer, refusal and fill the trade manager receives becomes a
// notice record with a kind, a kind text and a colour, and goes to the sound, the notice
// button of the main frame, the notice list and a pop-up as the order settings say.
// GUI thread only.
#include <functional>

#include "platform/afxcoll.h"
#include "platform/afxdlg.h"
#include "platform/afxwin.h"
#include "toolkitpro_frame.h"

#ifndef TRADEWATCH_API
#define TRADEWATCH_API PLATFORM_EXPORT
#endif

// One trade notice as the pop-ups and the notice list read it.
struct TRADE_NOTIFY_ITEM {
  int nTime = 0;                 // local time as HHMMSS
  CString strOrderNo;            // up to 21 characters
  char szSymbolName[21] = {};    // blank or NUL padded
  int nNoticeKind = 0;           // tradenotices::Kind..., 0 none
  CString strQty;
  CString strPrice;
  CString strAccount;            // at most 15 characters
  CString strAccountName;
  CString strKindText;
  CString strMessage;            // answer text of a refused order
  COLORREF clrKind = 0;          // colour of the kind text
};

namespace tradenotices {

// Notice kinds.
enum Kind : int {
  kKindNone = 0,
  kKindAcceptBuy = 100, kKindAcceptSell = 101, kKindCancelConfirmed = 103,
  kKindAcceptSellClose = 104, kKindAcceptBuyClose = 105,
  kKindExerciseAccepted = 106, kKindExerciseCancelled = 107,
  kKindRefusedOrder = 200, kKindRefusedModify = 201, kKindRefusedCancel = 202,
  kKindRefusedExercise = 203, kKindRefusedExerciseCancel = 204,
  kKindFillBuy = 300, kKindFillSell = 301, kKindFillSellClose = 304, kKindFillBuyClose = 305,
};

// Classes of the settings' bits and of the sounds. Buy fills are 300 and 304, sell fills
// 301 and 305.
enum NoticeClass { kClassNone, kClassAccept, kClassBuyFill, kClassSellFill };
TRADEWATCH_API NoticeClass ClassOf(int nKind);

// String-table texts whose '|' fields the notices use.
enum TextId : UINT {
  kTextFillLabels = 62784,      // fill pop-up rows
  kTextAcceptKinds = 62794,     // field kind - 100
  kTextRefusedKinds = 62795,    // field kind - 200
  kTextAcceptLabels = 62796,    // order-accepted pop-up rows
  kTextRefusedHeadings = 62797,
  kTextExerciseLabels = 62799,  // exercise-accepted pop-up rows
  kTextFillKinds = 62808,       // field kind - 300
};
// Field nField of text nId (the language resources, else the built-in text); empty when
// the field is missing.
TRADEWATCH_API CString NoticeText(UINT nId, int nField);

// Request code of WM_TIV_MAINFRAME_REQUEST whose data is a TRADE_NOTIFY_ITEM*: blink the
// notice button.
constexpr int kRequestNoticeButton = 5;

// What the "Order Info" section of OrderSet.ini says for one notice; the file is read again
// whenever it changed since the last notice.
struct NoticeRoute {
  bool bList = false;
  bool bPopup = false;
  bool bBlink = false;
  CString strSound;  // the wave file to play, empty for none
};
TRADEWATCH_API NoticeRoute ReadNoticeRoute(int nKind);

// Plays the route's sound (asynchronously) and, when it says so, asks the main frame
// (hMain, else the application's main window) to blink its notice button.
TRADEWATCH_API void SoundAndBlink(TRADE_NOTIFY_ITEM* pItem, const NoticeRoute& route, HWND hMain = nullptr);

}  // namespace tradenotices

class CTradeNotifyListViewGrid;
class CTivCaption;
namespace tradenotices {
struct NoticeListSettings;
}

// The notice list window: the trade notices since it was created, newest first. One
// modeless window at most, owned by the main window; closing hides it. GUI thread only.
class TRADEWATCH_API CTradeNotifyListViewWnd : public CDialog {
 public:
  enum : UINT { IDD = 15249 };
  static constexpr UINT_PTR kHideTimer = 60722;

  CTradeNotifyListViewWnd();
  ~CTradeNotifyListViewWnd() override;

  // The one window of the process (null when none).
  static CTradeNotifyListViewWnd* s_pWnd;

  // The modeless dialog with pParent as owner (the calling thread's main window when
  // null); *ppSelf is cleared when the window is destroyed.
  int Create(CWnd** ppSelf, CWnd* pParent);
  // Adds the TRADE_NOTIFY_ITEM at pItem as the top row (arming the auto-hide) and shows
  // the window without activating it.
  void Run(void* pItem, void* pHead);
  // As Run, with the list settings already read for this notice.
  void RunWith(void* pItem, const tradenotices::NoticeListSettings& settings);
  // Applies "ViewKejaInfo" to the window when it is shown.
  static void ModifyTradeNotifyViewWndOption();

  void ChangeKejaMode(int nMode);
  int IsKejaItemShowMode();
  int GetWindowRunPos();
  int GetWindowDelayTime();
  // Places the window by "ViewWndPos" unless that code was applied last.
  void WindowForceMove();
  // -1 when no monitor spans pt.x; else bit 1 near the monitor's right edge, bit 2 near its
  // bottom.
  int IsScreenValidZone(POINT pt);
  // With the in-front choice: the window stays in front of the terminal's screens and main
  // window (following them as they come forward) and behind its dialogs and message boxes;
  // never in front of other programs' windows. Without it: an ordinary owned window.
  void WindowStyleChange();
  // Takes the place the in-front choice gives the window now.
  void KeepInFront();
  void LoadSelfProperty();
  void SaveSelfProperty();
  // Registers (1) or unregisters (0) the window in the main frame's pop-up window list.
  int SendTivPopupWnd(int nRegister);

  int GetKejaMode() const { return m_nKejaMode; }
  int IsShownByNotice() const { return m_bShownByNotice; }
  UINT_PTR GetHideTimer() const { return m_nHideTimer; }
  int IsTopMost() const { return m_bTopMost; }
  CTradeNotifyListViewGrid* GetGrid() { return m_pGrid; }

  // Fills the TRADE_NOTIFY_ITEM at pItem from a TRADE_NOTIFY_HEADER and its data (an
  // RCV_CONTRACT, or a refusal's text of the head's data length). Answers 1.
  static int ConvTradeRcvData(void* pHead, void* pData, void* pItem);
  // The whole notice of one result; both null opens the list. Answers 1, 0 when the list
  // was asked for and could not be created (one argument alone does nothing).
  static int CreateTradeNotifyViewWnd(void* pHead, void* pData);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void PostNcDestroy() override;
  void StopHideTimer();
  void ArmHideTimer();
  void UpdateButtons();

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnSendExcel();
  afx_msg void OnAlwayUpStyle();
  afx_msg void OnDelAllItem();
  afx_msg void OnDelSelItem();
  afx_msg void OnJumunSetting();
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnBroadCastChangeColor(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnKeepInFront(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  struct Controls;
  Controls* m_pControls;
  CTradeNotifyListViewGrid* m_pGrid = nullptr;
  CWnd** m_ppSelf = nullptr;
  int m_bTopMost = 1;
  int m_nKejaMode = 0;
  int m_nLastPos = -1;
  int m_bShownByNotice = 0;
  int m_bModalBusy = 0;
  UINT_PTR m_nHideTimer = 0;
};

// Notice pop-ups of the trade notices and of the terminal: one process-wide list of shown
// pop-ups (it owns them), at most one pop-up of a kind, stacking clear of the others.
inline constexpr int kPopupCloseItemID = 32784;
inline constexpr int kTradeNotifyPopupKind = 3;
// The close button's bitmap of a skin (0 to 3; any other: that of skin 0).
TRADEWATCH_API UINT PopupCloseBitmap(int nSkin);

class TRADEWATCH_API CTivPopupControl : public CXTPPopupControl {
 public:
  // nPlacement: 0 bottom left, 1 bottom right, 2 top right, 3 top left, 4 centred on the
  // middle line, anything else bottom right 8 pixels in. The position point is the
  // pop-up's bottom-right corner.
  CTivPopupControl(int nKind, SIZE size, int nPlacement);
  ~CTivPopupControl() override;

  int GetPopupControlKind() const { return m_nKind; }
  void SetPopupControlKind(int nKind) { m_nKind = nKind; }
  int GetCellRowCount() const { return m_nRows; }
  void SetCellRowCount(int nRows) { m_nRows = nRows > 0 ? nRows : 1; }
  int GetCellCilumnCount() const { return m_nCols; }
  void SetCellColumnCount(int nCols) { m_nCols = nCols; }
  double GetColumn1Ratio() const { return m_dColumn1Ratio; }
  void SetColumn1Ratio(double dRatio) { m_dColumn1Ratio = dRatio; }
  // The rectangle at the position point (screen coordinates).
  CRect GetAnchorRect() const;

  // The title text (the program's title when empty) and the close button over rect; 0 and
  // nothing added when rect is empty in width or in height.
  int CreatePopupControlTitleBar(CRect rect, const char* lpszText);

  static int AddPopupControl(CObject* pPopup);
  // Removes the last entry equal to pPopup without deleting it; 0 when not listed.
  static int DelPopupControl(CObject* pPopup);
  // Closes and deletes every listed pop-up, the last first.
  static void DelAllPopupControl();
  static CPtrArray* GetPopupControlList();
  // The first listed pop-up of pPopup's kind, or null.
  static CTivPopupControl* GetSameClassExist(CTivPopupControl* pPopup);
  // Moves the position point up until the pop-up meets no listed one.
  static void FindBestPosition(CSize size, CTivPopupControl* pPopup);
  static SIZE CalcPopupControlStringWidth(CFont* pFont, const char* lpszText);
  // The owner's message 10061: the close button closes its pop-up; a closed listed pop-up
  // leaves the list and is deleted. Answers 1.
  static long OnTivPopupControlNotify(WPARAM wParam, LPARAM lParam);

 protected:
  // 1581: the skin's bitmap set is loaded again and the pop-up repainted.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  int m_nKind;
  int m_nRows = 1;
  int m_nCols = 1;
  double m_dColumn1Ratio = 1.0;
};

// The pop-up of every trade notice: kind 3, bottom right.
class TRADEWATCH_API CTradeNotifyPopupControl : public CTivPopupControl {
 public:
  CTradeNotifyPopupControl(int cx, int cy);
  ~CTradeNotifyPopupControl() override;
};

// The look of the pop-ups: title strip and logo of the skin, frame and body, and the
// rectangles the builders use. The skin's bitmap set is shared by every pop-up: loaded at
// the first paint and again after a skin change (1581).
class TRADEWATCH_API CTivPopupControlPaintMan : public CXTPPopupPaintManager {
 public:
  explicit CTivPopupControlPaintMan(CTivPopupControl* pControl);
  ~CTivPopupControlPaintMan() override;
  CRect GetTitleRect() const;  // (0, 0, cx - 2, 21)
  CRect GetWorkRect() const;   // (5, 22, cx - 5, cy + 1)
  CRect GetCellRect(int nColumn, int nRow) const;
  // The label cell's fill of the body grid.
  void DrawGridBackground(CDC* pDC, int nColumn, int nRow);
  void PaintBackground(CDC* pDC);  // the title strip
  int PaintLogo(CDC* pDC);         // answers 18
  void PaintCaption(CDC* pDC);
  // Drops the bitmap set and loads the current skin's.
  static void ReloadBitmaps();
  static void DeleteBitmaps();
  // The set is loaded again at the next paint (the skin changed).
  static void InvalidateBitmaps();
  // How many times a set was loaded.
  static int GetBitmapLoadCount();
  void DrawBackground(CDC* pDC, CXTPPopupControl* pControl, CRect rcClient) override;
  using CXTPPopupPaintManager::DrawItem;
  // The body below the title bar.
  virtual void DrawItem(CDC* pDC, CRect rcBody);

  static COLORREF m_nBackColor;
  static CBitmap m_BmpActive[2];
  static CBitmap m_BmpDeActive[2];
  static CImageList m_hImgList_Logo[2];
  static CImageList m_hImgList_Close[2];
  static CImageList m_hImgList_Min[2];
  static CImageList m_hImgList_Max[2];
  static CImageList m_hImgList_Restore[2];

 protected:
  // The label/value grid of the body over nGridRows rows (all when 0), its top moved down
  // by nShift.
  void DrawGridBody(CDC* pDC, CRect rcBody, int nShift, int nGridRows);

  CTivPopupControl* m_pControl;
};

#define TIV_DECLARE_POPUP_PAINTMAN(name)                          \
  class TRADEWATCH_API name : public CTivPopupControlPaintMan {   \
   public:                                                        \
    explicit name(CTivPopupControl* pControl);                    \
    ~name() override;                                             \
    void DrawItem(CDC* pDC, CRect rcBody) override;               \
  };
TIV_DECLARE_POPUP_PAINTMAN(CTradeNotifyPopupControlPaintMan)
TIV_DECLARE_POPUP_PAINTMAN(CAcceptGoodNotifyPopupControlPaintMan)
TIV_DECLARE_POPUP_PAINTMAN(CSysSignalNotifyPopupControlPaintMan)
TIV_DECLARE_POPUP_PAINTMAN(CTivCommStatusNotifyPopupControlPaintMan)
TIV_DECLARE_POPUP_PAINTMAN(CAcceptFailNotifyPopupControlPaintMan)
TIV_DECLARE_POPUP_PAINTMAN(CLastAccessInfoNotifyPopupControlPaintMan)
TIV_DECLARE_POPUP_PAINTMAN(CMarketInfoNotifyPopupControlPaintMan)
#undef TIV_DECLARE_POPUP_PAINTMAN

namespace tradenotices {

// The trade notices' pop-ups, built and titled but not shown; the shown trade pop-up is
// closed first.
TRADEWATCH_API CTradeNotifyPopupControl* CreateAcceptGoodNotifyPopup(const TRADE_NOTIFY_ITEM& item);
TRADEWATCH_API CTradeNotifyPopupControl* CreateExecAcceptNotifyPopup(const TRADE_NOTIFY_ITEM& item);
TRADEWATCH_API CTradeNotifyPopupControl* CreateAcceptFailNotifyPopup(const TRADE_NOTIFY_ITEM& item);
TRADEWATCH_API CTradeNotifyPopupControl* CreateContractNotifyPopup(const TRADE_NOTIFY_ITEM& item);
// The pop-up of the notice's kind, stacked and shown for 5 s with the main window as owner;
// kept back while the deferral holds it.
TRADEWATCH_API void ShowTradeNotifyPopup(const TRADE_NOTIFY_ITEM* pItem);
// The host's hold on pop-ups while its screen is locked: given the showing, it answers true
// when it keeps it to run after unlocking. Empty: shown at once.
using PopupDeferral = std::function<bool(std::function<void()>)>;
TRADEWATCH_API void SetPopupDeferral(PopupDeferral fnDefer);
// True when the deferral kept fnShow for after unlocking; false: the caller shows it now.
TRADEWATCH_API bool HoldWhileLocked(std::function<void()> fnShow);

}  // namespace tradenotices
