#pragma once
// The ticker bars that fill the cells of the ticker lines: the plain bar (frame, background
// and title), the price bars that ask the data server for quotes, follow them in real time
// and show one symbol at a time in their inner strip, and the watch-list bar that takes its
// symbols from its section of Ticker_Interest.ini. The pop-up list of a bar's symbols is
// here too.
#include <map>
#include <string>

#include "bars/ticker/ticker_quotes.h"
#include "terminal.h"
#include "platform/afxwin.h"

class CCurPriceUpdateRcvThread;
class CXTRollOverButton;
class CImageList;
class CBaseGridCtrl;
class CGridforOLE;
struct CODE_TABLE;
struct RT_PUSH;
struct TIV_DRAG_RECORD;

inline constexpr UINT kTickerSlotCtrlID = 10241;     // the cell's, the bar's and the strip's id
inline constexpr UINT WM_TICKER_REALTIME_READY = 1112;
inline constexpr UINT WM_TICKER_OPEN_SETTINGS = 1678;
inline constexpr UINT kTickerRotateTimer = 999;
inline constexpr UINT kTickerListButtonID = 9847;

namespace ticker {
inline constexpr int kTrQuotes = 1110;
inline constexpr int kTrExchangeQuotes = 1111;
inline constexpr int kMaxRequestEntries = 9999;  // "%04d" in five bytes
inline constexpr int kLinkTypeSymbol = 2001;

// The skin's colours of the bars and strips (skin index outside 0-3: skin 0).
struct BarColors {
  COLORREF back, frame, title, text, rise, fall;
};
TERMINAL_API BarColors BarColorsOf(int nSkin);
// Registers the window class lpszName: double clicks, the arrow cursor, stock brush nBrush as
// its background; whether it is registered.
TERMINAL_API bool RegisterPlainClass(LPCSTR lpszName, int nBrush);
}  // namespace ticker

#pragma pack(push, 1)
// Link detail of request 1038 from a ticker: link type 2001 and the symbol link record.
struct SCREEN_LINK_DETAIL {
  int nLinkType;
  TIV_DRAG_RECORD* pRecord;
};
#pragma pack(pop)

class CTickerBarParent;

// The pop-up list of a bar's symbols: one grid row per quote, updated in real time.
class TERMINAL_API CTickerJongmokGrid : public CWnd {
 public:
  static constexpr UINT kGridCtrlID = 4352;
  static constexpr int kRowHeight = 15;
  static constexpr COLORREF kUpdatedBack = 0xBDFFFF;  // a row just updated in real time

  CTickerJongmokGrid();
  ~CTickerJongmokGrid() override;

  BOOL Create(CWnd* pParent, int left, int top, int right, int bottom);
  void AddRow(const CStockData& rec);
  void ClearRows();
  void RefillRows();
  // 1 when the row of the record's code took it; 0 for an unknown code or a stale update.
  int UpdateRow(const CStockData& rec);
  void SetHeading(const CString& strHeading);
  int GetRowCount() const { return static_cast<int>(m_arRows.GetSize()); }
  const CStockData* GetRow(int i) const { return static_cast<const CStockData*>(m_arRows.GetAt(i)); }
  CString GetHeading() const;
  // Data rows of the grid (0 without it).
  int GetShownRows() const;
  CBaseGridCtrl* GetGrid() const;

 protected:
  // The row's cells from the record; every cell gets the back colour unless it is CLR_NONE.
  void FillRow(int nRow, const CStockData& rec, COLORREF back = CLR_NONE);

  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnActivate(UINT nState, CWnd* pOther, BOOL bMinimized);
  afx_msg void OnNcPaint();
  afx_msg LRESULT OnSkinChanged(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 protected:
  CGridforOLE* m_pGrid = nullptr;
  CPtrArray m_arRows;  // CStockData*, owned; the index is the row number
  CMapStringToPtr m_rowIndex;  // CodeKey -> row number
  CString m_strHeading;
};

// The inner strip of a price bar: the shown quote's items, and the list button in list mode.
class TERMINAL_API CTickerBarBase : public CWnd {
 public:
  CTickerBarBase(CTickerBarParent* pParent, int bListMode);
  ~CTickerBarBase() override;

 protected:
  void LoadPictures();
  void FreePictures();

  CTickerBarParent* m_pParentBar;
  int m_bListMode;
  CBitmap m_bmpBack;
  CXTRollOverButton* m_pListButton = nullptr;
  CImageList* m_pArrows = nullptr;
};

class TERMINAL_API CCurrentPriceBar : public CTickerBarBase {
 public:
  CCurrentPriceBar(CTickerBarParent* pParent, int bListMode);
  ~CCurrentPriceBar() override;

  void SetQuote(const CStockData& rec, int nMask, int nItems);
  const CStockData& GetQuote() const { return m_quote; }
  int GetMask() const { return m_nMask; }
  CXTRollOverButton* GetListButton() const { return m_pListButton; }
  // The texts drawn for the shown quote, in order (what the strip paints).
  int FormatItems(CStringArray& texts) const;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint pt);
  afx_msg void OnListButton();
  afx_msg LRESULT OnSkinChanged(WPARAM, LPARAM);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 protected:
  CStockData m_quote;
  int m_nMask = 0;
  int m_nItems = 0;
};

// The plain bar: frame, background and title; the base of the price bars.
class TERMINAL_API CTickerBarParent : public CWnd {
  DECLARE_DYNAMIC(CTickerBarParent)
 public:
  explicit CTickerBarParent(int nNumber);
  ~CTickerBarParent() override;

  // Stored only; the bar draws its own title.
  void SetTitles(CString strTitle1, CString strTitle2);
  void InvokeLoadSetting() { LoadBarSettings(); }
  void SetScrollTimer(int bOn, int nPeriod);
  int GetNumber() const { return m_nNumber; }
  int IsRotating() const { return m_bScrollTimer; }
  const CString& GetTitle() const { return m_strTitle; }
  CCurrentPriceBar* GetInnerBar() const { return m_pInnerBar; }
  int GetOutstanding() const { return m_nOutstanding; }
  int GetRegisteredCount() const { return static_cast<int>(m_arRegistered.GetSize()); }
  int GetRequestedCount() const { return static_cast<int>(m_arRequested.GetSize()); }
  CODE_TABLE* GetRequested(int i) const { return static_cast<CODE_TABLE*>(m_arRequested.GetAt(i)); }

  virtual void CreateInnerBar();
  virtual void RedrawInnerBar() {}
  virtual void LoadBarSettings() {}
  virtual int RequestData() { return 0; }
  // After the data server's new log-in: the bar's quotes are asked for again.
  virtual void RefreshData() { RequestData(); }
  virtual int OnDataReply(const BYTE* pReply, long nBodyLen) { (void)pReply, (void)nBodyLen; return 0; }
  virtual void OnDataError() {}
  virtual int OnRealtimeRecord(const RT_PUSH* pRecord) { (void)pRecord; return 1; }
  virtual void ShowNextSymbol() {}
  virtual int GetRegisterKind() { return 1; }
  virtual void RegisterRealtime();
  virtual void UnregisterRealtime();
  virtual void OnBarClick() {}
  virtual void ShowSymbolList() {}

  int m_nBorderFlags = 0;  // bit 0: last cell of its line; bit 1 always set
  CString m_strTitle1;
  CString m_strTitle2;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnRcvData(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRealtimeReady(WPARAM, LPARAM);
  afx_msg LRESULT OnOpenSettings(WPARAM, LPARAM);
  afx_msg LRESULT OnSkinChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnDataLinkRestored(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 protected:
  // Sends a data request for the TR with its input; FALSE when the frame refused it.
  BOOL SendDataRequest(int nTrCode, void* pInput);
  // Applies the records kept while the bar was hidden.
  void ApplyPending();
  void LoadBackground();
  static CWnd* MainWindow();

  int m_nNumber;
  int m_nToday = 0;
  CString m_strTitle;
  CBitmap m_bmpBack;
  CCurrentPriceBar* m_pInnerBar = nullptr;
  CPtrArray m_arRequested;   // CODE_TABLE*
  CPtrArray m_arRegistered;  // CODE_TABLE*
  CCurPriceUpdateRcvThread* m_pThread = nullptr;
  int m_bBusy = 0;
  int m_bScrollTimer = 0;
  int m_nOutstanding = 0;
  // Newest record per full code taken off the thread while the bar was hidden.
  std::map<std::string, RT_PUSH*> m_pending;
};

class TERMINAL_API CCurrentPriceBarParent : public CTickerBarParent {
  DECLARE_DYNAMIC(CCurrentPriceBarParent)
 public:
  explicit CCurrentPriceBarParent(int nNumber);
  ~CCurrentPriceBarParent() override;

  void CreateInnerBar() override;
  void RedrawInnerBar() override;
  int RequestData() override;
  int OnDataReply(const BYTE* pReply, long nBodyLen) override;
  void OnDataError() override;
  int OnRealtimeRecord(const RT_PUSH* pRecord) override;
  void ShowNextSymbol() override;
  void ShowSymbolList() override;
  virtual void ParseQuoteRecord(const char* pRow, CStockData& rec) { rec.ReadReplyRow(pRow); }
  virtual CString GetSymbolTitle(const CODE_TABLE* pCode);

  CStockArticle& GetArticle() { return m_article; }
  CTickerJongmokGrid* GetSymbolList() const { return m_pList; }
  int GetMask() const { return m_nMask; }
  int GetListFlag() const { return m_bListMode; }
  const CString& GetListTitle() const { return m_strListTitle; }

 protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
  afx_msg LRESULT OnSkinChangedPrice(WPARAM, LPARAM);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 protected:
  // The common tail of every reply: first quote shown, list refilled, registration.
  void FinishReply();
  void RequestFailed();

  CStockArticle m_article;
  int m_nMask = 15;
  int m_nItems = 4;
  int m_bListMode = 0;
  CTickerJongmokGrid* m_pList = nullptr;
  CString m_strListTitle;
};

class TERMINAL_API CInterestBarParent : public CCurrentPriceBarParent {
  DECLARE_DYNAMIC(CInterestBarParent)
 public:
  explicit CInterestBarParent(int nNumber);
  ~CInterestBarParent() override;

  void LoadBarSettings() override;
  void RefreshData() override;
  int OnDataReply(const BYTE* pReply, long nBodyLen) override;
  void OnBarClick() override;
  void ParseQuoteRecord(const char* pRow, CStockData& rec) override;

  int GetMode() const { return m_nMode; }
  int GetClickScreen() const { return m_nClickScreen; }
  int GetPeriod() const { return m_nPeriod; }

 protected:
  afx_msg LRESULT OnBroadcast2524(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  void LoadGroup();

  int m_nMode = 0;
  CString m_strCode;
  CString m_strGroup;
  int m_nClickScreen = 1000;
  int m_nPeriod = 3;
};
