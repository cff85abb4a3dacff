// The symbol code picker of user screens. CWrapScriptJongCode is the facade the runtime's
// symbol code control embeds: it keeps the form's settings, makes the picker
// (CScriptJongCodeSelect, on the symbol selector of symbolpick) with its default symbol, sets
// and reads the chosen symbol in several forms, and reports every accepted symbol and every
// exchange change through its virtual callbacks.
//
// Code style bits (the kinds accepted; default 127): 0x1 kinds '1', '2', '8', '9'; 0x2 '4'
// (futures); 0x4 '6' (options); 0x8 '5'; 0x10 'G'; 0x40 'L'; 0x200 'S'. Symbols of kinds '1',
// '2', '8' and '9' ask the main frame for their information (TR 1223 or 1222) when the picker
// has its information grid, and are announced again when the answer comes. GUI thread only.
#pragma once
#include "formwidgets/export.h"
#include "platform/afxwin.h"
#include "symbolpick/codeselect.h"
#include "symbolpick/infobar.h"
#include "tablekit/quotegrid.h"
#include "widgetplus/buttons.h"
#include "widgetplus/statics.h"

class CScriptJongCodeSelect;

class FORMWIDGETS_API CWrapScriptJongCode {
 public:
  CWrapScriptJongCode();
  virtual ~CWrapScriptJongCode();
  // The facade owns its picker.
  CWrapScriptJongCode(const CWrapScriptJongCode&) = delete;
  CWrapScriptJongCode& operator=(const CWrapScriptJongCode&) = delete;

  // ---- Callbacks, empty here ----
  virtual void SetFocusJongCode();
  virtual void KillFocusJongCode();
  // Every accepted symbol, with its 31-character full code.
  virtual void OnChangeCode(const char* lpszFullCode);
  // The exchange combo's new 9-character code, or "".
  virtual void OnExchangeCombo(const char* lpszExchange);
  virtual void OnJongCodeCreate();

  // 1 when the picker was made (and its default symbol loaded), 0 when not.
  int CreateJongCode(CWnd* pParent, void* pCallback, CRect rect, UINT nID, CWnd* pReserved, CWnd* pNotify,
                     int nItemNameWidth, int bShowExchangeCombo, long nOrderCodeMode, int nGridWidth);
  void SetMode(int bHistoryBtn, int bItemName, int nThird, int bInfoGrid);
  void SetJongCodeStyle(UINT nCodeStyle, UINT nCategory);
  // Nation 1 "", 2 "CHN", 3 "VNM", 4 "IDN", 5 "TWN", 6 "USA"; exchange 1 "", 2 "SZSE", 3
  // "SSE_", 4 "HKSE", 5 "XSTC", 6 "HSTC", 7 "XJKT", 8 "XTAI", 9 "ROCO", 10 "XNYQ", 11 "XASQ",
  // 12 "XNSQ", 13 "XOTC", 14 "XPCQ"; other numbers keep the text. An empty nation with an
  // exchange takes the exchange's nation.
  void SetGtsNatExchangeInfo(int nNation, int nExchange);
  UINT GetCodeStyle() const { return m_nCodeStyle; }
  UINT GetCategory() const { return m_nCategory; }
  CString GetNationText() const { return m_strNation; }
  CString GetExchangeText() const { return m_strExchange; }
  void ChangeSetCategory(UINT nFlags);

  // An empty code clears the symbol; a code the master knows is offered to the picker.
  void SendSetFullCode(const char* lpszCode);
  // Kinds 1 and 2 only.
  void SendSetShortCode(const char* lpszCode, long nKind);
  // The text is the exchange code (9) then the full code (31); a shorter text is padded with
  // blanks to 40 first. 0 for an empty text (which clears), for the chosen symbol itself and
  // for a refused one; 1 when accepted.
  int SetComplexCode(CString strText);

  CString RecvGetFullCode();
  CString RecvGetShortCode();
  CString RecvGetDisplayCode();
  CString RecvGetExchangeCode();
  // 40 characters; 40 spaces without a symbol.
  CString RecvGetExchangeFullCode();
  CString RecvGetNationCode();
  CString RecvGetOrderCode();

  void SetCodeTable(void* pCode) { m_pCode = static_cast<CODE_TABLE*>(pCode); }
  void* GetCodeTable() const { return m_pCode; }
  void EnableWindow(int bEnable);
  void SetFocus();
  CWnd* GetScriptWnd() const;
  CScriptJongCodeSelect* GetPicker() const { return m_pPicker; }
  void SetJongCodeFont(CFont* pFont);
  void ChangeSize(int cx, int cy) { m_rcPlace.SetRect(0, 0, cx, cy); }
  void SetResizeRate(float fHorizontal, float fVertical);
  void DestroyJongCode();
  // The picker's window went: it is forgotten.
  void ForgetPicker() { m_pPicker = nullptr; }

  // The default kind and default-code mode of the category flags and code style.
  static void DefaultKindOf(UINT nCategory, UINT nCodeStyle, char* pKind, int* pMode);

 protected:
  int m_bHistoryBtn;
  int m_bItemName;
  int m_nThird;
  int m_bInfoGrid;
  UINT m_nCodeStyle;
  UINT m_nCategory;
  CString m_strNation;
  CString m_strExchange;
  CRect m_rcPlace;
  CScriptJongCodeSelect* m_pPicker;  // owned
  CODE_TABLE* m_pCode;
};

// The information grid: type 1 two half-width columns, type 2 one full-width column; one row.
class FORMWIDGETS_API CScriptJongInfoGrid : public CBasicGridCtrl {  // a CIFBaseControl through its base
  DECLARE_DYNCREATE(CScriptJongInfoGrid)
 public:
  CScriptJongInfoGrid();
  ~CScriptJongInfoGrid() override;

  void SetGridType(int nType);
  int GetGridType() const { return m_nGridType; }
  void SetGridWidth(int nWidth) { m_nGridWidth = nWidth; }
  void OnSetup() override;
  void ResetGridCell() override;
  void OnDrawFocusRect(CDC* pDC, RECT* pRect) override;
  void ApplyLayout();

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

  int m_nGridWidth;
  int m_nGridType;
};

// The information panel of the item-name window: three text children along one line;
// real-time records are not processed.
class FORMWIDGETS_API CScriptJongmokBaseInfo : public CJongmokInfoBaseWnd {
  DECLARE_DYNCREATE(CScriptJongmokBaseInfo)
 public:
  CScriptJongmokBaseInfo();
  ~CScriptJongmokBaseInfo() override;

  int Create(RECT* pRect, CWnd* pParent, UINT nID, UINT nValue);
  void SetResizeScreen(int bResize) { m_bResizeScreen = bResize; }
  void SetBaseChangeRate(float fHorizontal, float fVertical);
  void MoveControl(int cx, int cy, CODE_TABLE* pCode) override;
  int RcvAutoUpdateData(long /*nLen*/, BYTE* /*pData*/) { return 0; }
  unsigned int GetScreenID() { return 0; }

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  int m_nValue;
  int m_bResizeScreen;
  CFont* m_pFont;
  float m_fHorizontal;
  float m_fVertical;
};

// The item-name window: the information panel and a text field beside it.
class FORMWIDGETS_API CScriptJongmokInfoWnd : public CJongmokInfoWnd {
 public:
  CScriptJongmokInfoWnd();
  ~CScriptJongmokInfoWnd() override;

  BOOL Create(const RECT& rect, CWnd* pParent, UINT nID, int nValue, int bSplit, int nSplitWidth);
  // Nothing when it is the shown one; else the panel shows it and the text field empties.
  void ShowCode(CODE_TABLE* pCode);
  CODE_TABLE* GetShownCode() const { return m_pShown; }
  void SetDevice(LONG nDeviceID);
  void SetZoom(float fHorizontal, float fVertical);
  CScriptJongmokBaseInfo* GetPanel() const { return m_pPanel; }

 protected:
  void Layout();
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CScriptJongmokBaseInfo* m_pPanel;  // owned
  CColorStatic m_text;
  int m_bSplitMode;
  int m_nSplitWidth;
  int m_nPanelValue;
  CODE_TABLE* m_pShown;
  CRect m_rcLaid;
  float m_fHorizontal;
  float m_fVertical;
};

// The picker window.
class FORMWIDGETS_API CScriptJongCodeSelect : public CJongCodeSelect {
  DECLARE_DYNAMIC(CScriptJongCodeSelect)
 public:
  CScriptJongCodeSelect();
  ~CScriptJongCodeSelect() override;

  void SetFacade(CWrapScriptJongCode* pFacade) { m_pFacade = pFacade; }
  CWrapScriptJongCode* GetFacade() const { return m_pFacade; }
  void SetOrderCodeMode(long nMode) { m_nOrderCodeMode = nMode; }
  void SetGridWidth(int nWidth) { m_nGridWidth = nWidth; }
  void SetItemNameWidth(int nWidth) { m_nNameWidth = nWidth; }
  void SetInfoGridMode(int bMode) { m_bInfoGridMode = bMode; }
  void SetCreateRect(CRect rect) { m_rcCreate = rect; }
  void SetZoom(float fX, float fY) { m_fZoomX = fX, m_fZoomY = fY; }
  CScriptJongInfoGrid* GetInfoGrid() const { return m_pInfoGrid; }
  CScriptJongmokInfoWnd* GetScriptItemNameWnd() const;
  CRect GetEditFrame() const { return m_rcEditFrame; }

  // Accepts the record when the code style allows its kind, shows it, and tells the facade.
  int ChangeCode(CODE_TABLE* pCode) override;
  int CreateItemNameWnd(CRect rc) override;
  void SetItemNameWndCode(CODE_TABLE* pCode) override;
  // Clears the symbol, the exchange combo and the edit.
  void ClearCode();
  // The information request of a symbol of kind '1', '2', '8' or '9'.
  void RequestInfo(CODE_TABLE* pCode);
  // An information reply: head and body as the main frame delivers them.
  void TakeInfoReply(const BYTE* pData, long nBodyLength);

 protected:
  int CreateInfoGrid(int nLeft, int nTop, int nRight, int nBottom);
  void Layout(int cx, int cy);
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnTimer(UINT_PTR nID);
  afx_msg LRESULT OnPickerExchangeChange(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnInfoReply(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
  void PostNcDestroy() override;

  int m_nNameWidth;
  int m_nGridWidth;
  CScriptJongInfoGrid* m_pInfoGrid;  // owned
  int m_bInfoGridMode;
  long m_nOrderCodeMode;
  CWrapScriptJongCode* m_pFacade;
  CRect m_rcCreate;
  CRect m_rcEditFrame;
  float m_fZoomX;
  float m_fZoomY;
  BOOL m_bSelfDelete;  // its window went without the facade: the object goes with it
};

// A dynamically creatable roll-over button.
class FORMWIDGETS_API CScriptRollOverButton : public CXTRollOverButton {
  DECLARE_DYNCREATE(CScriptRollOverButton)
};
