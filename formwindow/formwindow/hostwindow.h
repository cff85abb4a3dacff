#pragma once
// CScriptBaseWnd: the window in which one user screen lives inside the terminal. It has no
// looks of its own: it owns the screen's facade (CWrappingScreen) over its client area,
// answers the runtime's host interface (_IFBaseForm) and turns the screen's requests,
// registrations, orders and questions into messages to the terminal's main frame (the
// thread's main window). Replies and trade notices come back to it as messages and go to
// the facade of the screen that asked, a sub-screen's included.
//
// The records that cross the host stay in the process: they are read and written by field
// name, pointers in them are real pointers. The order data of a screen is the exception: a
// byte record of fixed layout whose symbol is a script handle (SCRIPT_ORDER_DATA).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "basekit/window_messages.h"
#include "formrunner/baseform.h"
#include "formrunner/screen.h"
#include "platform/afxwin.h"

#ifndef FORMWINDOW_API
#define FORMWINDOW_API PLATFORM_EXPORT
#endif

struct CODE_TABLE;
struct CODE_PARAM;
struct DATA_RCVHEADER;
struct TRADE_NOTIFY_HEADER;
class CArchive;
class CScriptDlg;
class CScriptPopupWnd;

namespace formwindow {

// Main-frame messages the host sends.
constexpr UINT kMsgRequestDataRaw = WM_TIV_REQUEST_DATA_RAW;  // wParam RAW_REQUEST_INFO*, lParam DATA_REQRECORD*
constexpr UINT kMsgExchangeNumber = WM_TIV_PING;              // lParam an exchange code; the connection number
constexpr UINT kMsgModeCode = WM_TIV_GET_MODE_CODE;           // wParam "", lParam a code; a character
constexpr UINT kMsgLoginBlock = WM_TIV_GET_LOGIN_INFO;        // the log-in information block
constexpr UINT kMsgReserved10829 = WM_TIV_RESERVED_10829;     // wParam int* length; a text or NULL
constexpr UINT kMsgFlagB = WM_TIV_GET_SESSION_FLAG_B;         // the address of a flag character
constexpr UINT kMsgSetFlagB = WM_TIV_SET_SESSION_FLAG_B;      // lParam 1 or other
constexpr UINT kMsgSessionBlockA = WM_TIV_GET_SESSION_BLOCK_A;// the address of a block
constexpr UINT kMsgIsSimulation = WM_TIV_IS_SIMULATION;       // BOOL
constexpr UINT kMsgCheckUserCert = 3537;                      // wParam the host window, lParam a value
constexpr UINT kMsgInvestorConfirm = 1621;                    // wParam MAKELONG(a, b), lParam the host window
// Messages to the outer host (the parent) and its frame.
constexpr UINT kMsgParentScreenNumber = 4147;                 // the parent's screen number
constexpr UINT kMsgSetFrameTitle = 4153;                      // to the parent frame: wParam CString* title
constexpr UINT kMsgDragDrop = 4197;                           // wParam COleDataObject*
constexpr UINT kMsgDragImageList = 4198;                      // wParam COleDataObject*, lParam CPoint*
constexpr UINT kMsgFrameSize = 4205;                          // wParam width, lParam height
constexpr UINT kMsgDesignSize = 4210;                         // wParam width, lParam height
constexpr UINT kMsgCloseHost = 4213;                          // posted: the outer host closes

// Request kinds of a descriptor.
constexpr int kKindData = 0;
constexpr int kKindDataNext = 1;
constexpr int kKindAccountQuery = 2;
constexpr int kKindOrder = 3;
constexpr int kKindTradeRequest = 4;

// The runtime's head before an account query's body, and the order data's length.
constexpr int kAccountQueryHead = 35;
constexpr int kBrokerQueryMinLength = 59;     // TR 52001 and 52002 read data bytes 46 to 58
constexpr int kOrderDataLength = 156;
constexpr int kCodeListEntry = 41;            // exchange 9, symbol 31, one more character
constexpr int kRealtimeEntry = 45;

// TR monitor copies.
constexpr char kTrMonitorClass[] = "TivTRMonitor";
constexpr ULONG_PTR kMonitorRequest = 1;
constexpr ULONG_PTR kMonitorReply = 2;
constexpr int kMonitorHead = 22;              // "%10s|%10d|"

// Settings.
constexpr char kLoggingIni[] = ".\\MakeBrevantoPathglow.ini";
constexpr char kTabSizeIni[] = ".\\SysFiles\\default\\BuilderTabSize.ini";
constexpr char kCountryTable[] = "Table\\iso_country.tbl";

// Link codes of a screen opened by another.
constexpr int kLinkDataID = 3001;    // data: the address of the data ID
constexpr int kLinkSymbol = 2001;    // data: a TIV_DRAG_RECORD

// One byte range of request data to blank in a monitor copy.
struct ByteRange {
  int nOffset;
  int nLength;
};

}  // namespace formwindow

#pragma pack(push, 1)

// What the runtime passes to OnSetBaseFormReqData (in-process record).
struct SCRIPT_REQUEST {
  int nTrCode;
  int nDataLen;
  int nKind;       // formwindow::kKind...
  int nSelector;   // 0 own data server; 1 or 2 an exchange trading connection
  int nReplyForm;  // kinds 0 and 1: 1 asks the reply form
  BYTE* pData;
};

// The real-time code list of OnSetBaseFormReqUpdate (in-process record); pEntries holds
// nCount entries of 45 bytes: exchange 9, symbol 31, category 1, option int.
struct SCRIPT_REALTIME_LIST {
  int nOnOff;      // 1 registers
  int nCount;
  BYTE* pEntries;
};

// The order data of a kind-3 request: a byte record, integers little-endian.
struct SCRIPT_ORDER_DATA {
  int nHeader;               // 0
  int nOrderKind;            // 4
  char cConfirmMode;         // 8
  char szAccountNo[15];      // 9
  char szPassword[40];       // 24
  int nQty;                  // 64
  int nPrice;                // 68
  int nPriceType;            // 72
  int nOrderCond;            // 76
  BYTE reserved1[20];        // 80: five ints
  BYTE cReserved2;           // 100
  BYTE reserved3[20];        // 101
  BYTE cReserved4;           // 121
  BYTE cReserved5;           // 122
  int nRefPrice;             // 123: becomes a double
  char cErrOrderCheck;       // 127
  BYTE reserved6[16];        // 128
  int nHedgeMode;            // 144
  int nReplaceKind;          // 148
  int32_t nSymbolHandle;     // 152: script handle of the symbol record
};

#pragma pack(pop)

// The head of a real-time push as the host reads it for the runtime (in-process record).
struct AUTO_RCV_INFO {
  int nReserved;
  int nTrCode;     // the real-time TR number
  BYTE* pData;     // the record's body
};

// The link handed to a screen of the terminal that another screen opens (in-process).
struct SCREEN_OPEN_LINK {
  int nLinkCode;     // 0 none, formwindow::kLink...
  void* pLinkData;
};

static_assert(sizeof(SCRIPT_ORDER_DATA) == formwindow::kOrderDataLength);
static_assert(offsetof(SCRIPT_ORDER_DATA, szPassword) == 24 && offsetof(SCRIPT_ORDER_DATA, nQty) == 64);
static_assert(offsetof(SCRIPT_ORDER_DATA, cReserved2) == 100 && offsetof(SCRIPT_ORDER_DATA, nRefPrice) == 123);
static_assert(offsetof(SCRIPT_ORDER_DATA, nHedgeMode) == 144 && offsetof(SCRIPT_ORDER_DATA, nSymbolHandle) == 152);

// The host interface's record arguments of type long (a code table, a code record) carry
// the record's address; values too small to be one answer as NULL.
class FORMWINDOW_API CScriptBaseWnd : public CWnd, public _IFBaseForm {
  DECLARE_DYNAMIC(CScriptBaseWnd)

 public:
  CScriptBaseWnd();
  ~CScriptBaseWnd() override;

  // Passes the argument to the facade's InitScreen once the outer host stands.
  virtual void InitScreen(int nArg);

  using CWnd::Create;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID, CString strScreenNumber, CString strFormName);
  // The screen number is "%04d" of the parent's answer to its screen-number message.
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID, CString strFormName);
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID, CString strFormName, int nSizeMode);

  long GetScreenLinkDataID() const { return m_nDataID; }
  void SendDataID(long nId);
  void SetDataID(long nId);
  void ScreenActivate();
  // The symbol (CODE_TABLE*) and the account the screen offers as its link.
  void* GetCodeTable();
  CString GetAccountNo();

  static long StaticMakeDataID(void* pMaker);
  static void* StaticGetDataMaker(long nId);
  static CString StaticGetDataValue(long nId, const char* lpszName, int bRemove);
  static void StaticSetDataValue(long nId, const char* lpszName, const char* lpszValue);
  static void StaticRemoveDataID(long nId);

  // A text in the owning screen's status line; nothing without an owning screen.
  void SetStatusBarText(const char* lpszText);
  // The status text of a request (state -1), a reply (0) or an error (1). None of them
  // replaces a script error shown, until a reply of the screen succeeds and the host lets
  // go of it with ReleaseScriptErrors before the reply is spread.
  void SetStatusBarText(void* pScreen, long nTrCode, long nState, CString strMessage);
  void ReleaseScriptErrors(void* pScreen);
  // The message of a form that could not be loaded: the screen, the file and the reason.
  static CString FormFailureText(const CWrappingScreen& screen, const CString& strNumber, const CString& strPath);
  // That message goes to a message box, or (set before Create) to the script log only: a
  // board's embedded panel fails without a box over the board.
  void SetFormFailureLogged(BOOL bLogged) { m_bFormFailureLogged = bLogged; }
  void GetNetworkParam(void* pScreen, long nTrCode, long nSelector, long& nServerKind, long& nServerNumber);

  // Message handlers (also called directly by the outer hosts).
  afx_msg LRESULT OnNotifyDataLoad(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNotifyTrade(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCodeSelected(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnBroadCastChangeColor(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  void Serialize(CArchive& ar) override;

  CWrappingScreen* GetWrappingScreen() const { return m_pWrappingScreen; }
  CString GetScreenNumber() const { return m_strScreenNumber; }
  CString GetFormName() const { return m_strFormName; }
  int GetSizeModeKept() const { return m_nSizeMode; }
  BOOL IsAccountListener() const { return m_bAccountListener; }

  static int GetInstanceCount() { return s_nInstanceCount; }
  static int IsLoggingScript() { return s_bLoggingScript; }

  // ---- _IFBaseForm ----
  void OnSetBaseFormPreCreate(CWnd* pScreenWnd) override;
  void OnSetBaseFormInitCreate(CWnd* pScreenWnd) override;
  int OnSetBaseFormReqData(void* pScreen, BYTE* pDescriptor, int nContinuation) override;
  int OnSetBaseFormReqUpdate(void* pReceiver, BYTE* pCodeList, long nMode) override;
  int OnGetBaseFormCodeInfo(BYTE* pCodeInfo, int nKind, long lParam) override;
  void OnSetBaseFormMoveWindow(void* pScreen, CRect rect) override;
  CWnd* OnGetBaseFormScreenBaseWnd() override;
  void OnSetBaseFormChangeCode(char* lpszCode, char* lpszOther) override;
  void OnSetBaseFormStringtoStatusBar(CString strText) override;
  void OnGetBaseFormSelTabColor(DWORD& clrFace, DWORD& clrText, DWORD& clrLine) override;
  void OnSetBaseFormDataCodeList(void* pScreen, CString strEntries, long nSelector, long nTrCode) override;
  int OnSetDLLReqData(void* wParam, void* lParam) override;
  int OnSetDLLReqUpdate(void* wParam, void* lParam) override;
  void OnOpenScreen(const char* lpszScreen, long nMode, long nDataId) override;
  CString OnGetUserInfo(long nKind) override;
  CImageList* OnGetBaseFormDragImageList(COleDataObject* pDataObject, CPoint point) override;
  DWORD OnGetBaseFormDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  BOOL OnGetBaseFormDrop(COleDataObject* pDataObject, DWORD dropEffect, CPoint point) override;
  long OnGetBaseFormHostDateTime(long nKind) override;
  CString OnGetBaseFormOrderShortCodeToFullCode(const char* lpszCode) override;
  void OnDlgClose(int nHow) override;
  void OnSetBaseFormTitle(CString strTitle) override;
  long OnGetBaseFormCommission() override;
  long OnGetBaseFormTax(long nKind) override;
  long OnGetBaseFormTradeUnit(long nCodeTable) override;
  long OnGetBaseFormAccountKind(CString strAccount) override;
  void OnSetBaseFormChangeMainTab(CString strScreen, CString strUnused) override;
  void OnGetBaseFormAUTORCVINFO(void* pOut, BYTE* pPush) override;
  CString OnGetBaseFormTranAccount(CString strAccount) override;
  CString OnGetBaseFormDelayFlag(const char* lpszCode) override;
  BOOL OnGetBaseFormCheckUserCert(int nValue) override;
  BOOL OnGetBaseFormCheckPrivateSecurity() override;
  CString OnGetBaseFormShortCode(long nCodeInfo) override;
  CString OnGetBaseFormGetCodeData(CString strCode, long nKind) override;
  long OnGetBaseFormGetDecimalUnit(long nCodeInfo) override;
  CString OnGetBaseFormGetCodeTableInfo(long nCodeTable, long nField) override;
  long OnGetBaseFormGetCodeRecord(CString strCode) override;
  long OnGetBaseFormBaseCodeInfo(long nCodeTable) override;
  long OnGetBaseFormGetCodeRecordByShortCode(CString strCode, long nKind) override;
  CString OnGetBaseFormGetThemeInfo(CString strTheme, long nKind) override;
  void OnSetBaseFormSetDataInfo(long nKind, CString strValue) override;
  void OnPopUpScreen(const char* lpszScreen, long nUnused, long nDataId, long nLeft, long nTop) override;
  BOOL OnGetBaseFormInvestorConfirm(int nFirst, int nSecond) override;
  CString OnGetBaseFormGetIOSNationName(CString strIsoCode) override;
  void OnDestroyScreen(int nCode) override;

  static int s_nInstanceCount;
  static int s_bLoggingScript;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  DECLARE_MESSAGE_MAP()

 protected:
  // The main frame: the thread's main window.
  virtual CWnd* MainFrame() const;
  // A new facade for the screen.
  virtual CWrappingScreen* CreateWrappingScreen();
  // The owning docked screen, as the main frame reports it for this window; NULL when none.
  CWnd* OwningScreen() const;
  // The screen-window handle of a facade as the requester tag writes it.
  static HWND ScreenWindowOf(void* pScreen);
  // The byte ranges of a request's data that came from password inputs (blanked in the
  // TR monitor copy).
  virtual void PasswordRangesOf(void* pScreen, long nTrCode, int nKind, std::vector<formwindow::ByteRange>& ranges);

  int SendDataRequest(void* pScreen, const SCRIPT_REQUEST& request, int nContinuation);
  int SendAccountQuery(void* pScreen, const SCRIPT_REQUEST& request);
  int SendOrder(void* pScreen, const SCRIPT_REQUEST& request);
  int SendTradeRequest(void* pScreen, const SCRIPT_REQUEST& request);
  // The TR monitor copy of request (direction 1) or reply (2) data, when logging is on.
  void CopyToMonitor(ULONG_PTR nDirection, const CString& strScreenNumber, long nCode, const BYTE* pData, int nLength,
                     const std::vector<formwindow::ByteRange>& blank = {});
  static CString ScreenNumberOf(void* pScreen);

  CWrappingScreen* m_pWrappingScreen = nullptr;  // owned
  CString m_strScreenNumber;
  CString m_strFormName;
  // The modeless dialog and the pop-up this host opened (by CScriptOpeningHost); each clears
  // its field when it goes.
  CScriptDlg* m_pModelessDlg = nullptr;
  CScriptPopupWnd* m_pPopupWnd = nullptr;
  long m_nDataID = -1;
  int m_bAccountListener = 0;
  int m_nSizeMode = -1;
  BOOL m_bFormFailureLogged = FALSE;
};
