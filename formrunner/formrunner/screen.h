// The screens of the runtime. CWrappingScreen is what a host window holds: it owns one
// screen manager window, the loaded user screen, and forwards to it. The manager is the
// form itself (formparts' CBaseForm): it reads the form file, makes one control per form
// object, starts the script or a screen library, lays the controls out and paints the
// objects without a window. The facade also carries the process-wide folder of screen
// files and the data-ID store through which screens and other windows share named values.
//
// A screen library is named by its form with a bare name (letters, digits, '_', '-' and
// '.'; no separator, no ".."); it is loaded from the program folder only, through the
// platform's module names (lib<name>.so or <name>.so), and its CreateDLLScreen makes the
// library screen inside the manager.
#pragma once
#include <memory>
#include <vector>

#include "basekit/dllscreen.h"
#include "basekit/rtreceiver.h"
#include "formparts/form.h"
#include "formrunner/baseform.h"
#include "formrunner/binding.h"
#include "formrunner/export.h"
#include "formrunner/scripthost.h"
#include "platform/msxml.h"

class CBaseTRManager;
class CBaseTREntity;
class CScreenTRLink;
class CScreenManager;
class CScreenSplitterWnd;
class CWrappingScreen;

// The real-time receiver interface of the runtime: the main frame's pushes reach a
// facade through it.
typedef CIFAutoCommRcv CIFRealData;

// ---- The Screen and MainAPI script objects -------------------------------------------------

// The Screen object of one screen: the named item "Screen" of its script. The manager
// raises its events; each is raised only when the form's event key has '1' at the
// event's position (counted from 1). Every raise is an entry of its manager.
class FORMRUNNER_API CScreen : public CActiveFormrunner {
 public:
  // Event DISPIDs, in the order of the event table.
  enum Event {
    eventCreate = 1,
    eventNotifyDataLoad,
    eventNotifyAutoUpdate,
    eventNotifyReqData,
    eventNotifyDataLoadEX,
    eventEventReceiveData,
    eventEventReceiveDataID,
    eventApply,
    eventEventCheckReqData,
    eventNotifyConclusion,
    eventGetNetworkMessage,
    eventGetReqExchangeCode,
    eventNotifyDataLoadFinished,
    eventSerializeData,
    eventTimer,
    eventNotifyAcceptance,
    eventDestory,
    eventSize,
  };
  // Member DISPIDs, in the order of the member table.
  enum Member {
    memberString = 1,
    memberMessageBox,
    memberMessageLog,
    memberOpenScreen,
    memberRequestData,
    memberRequestUpdate,
    memberGetDataByIndex,
    memberGetLoopDataByIndex,
    memberGetAutoDataByIndex,
    memberExpandWindow,
    memberMakeData,
    memberSetActData,
    memberGetActData,
    memberSetConvActData,
    memberGetConvActData,
    memberSendActMakeTRData,
    memberRemoveActData,
    memberRemoveData,
    memberActiveData,
    memberNewCodeParam,
    memberReleaseCodeParam,
    memberGetCodeParam,
    memberSendData,
    memberGetTitle,
    memberGetScreenObject,
    memberRemoveDataID,
    memberSetDataValue,
    memberGetDataValue,
    memberSendDataID,
    memberGetDataMaker,
    memberMakeDataID,
    memberGetParentScreenObject,
    memberGetOtherScreenObject,
    memberSetStatusText,
    memberSetFormTitle,
    memberGetBkgColor,
    memberInitOutputData,
    memberGetDataPointParam,
    memberSendVirtualTRData,
    memberGetDataByOffset,
    memberShellExcute,
    memberSetBkgColor,
    memberGetSplitScreenObject,
    memberGetProfile,
    memberWriteProfile,
    memberPopUpScreen,
    memberUserMessageBox,
    memberSetTimer,
    memberKillTimer,
    memberDestroyScreen,
    memberGetWidth,
    memberGetHeight,
    memberSendDataID2I,
  };
  // The size of the text GetProfile reads, its terminating zero included.
  static constexpr int kProfileBuffer = 1024;
  // The keys under which notices are screen data while their event runs.
  static constexpr long kConclusionKey = 99999;
  static constexpr long kAcceptanceKey = 99998;

  explicit CScreen(CScreenManager* pManager);
  ~CScreen() override;

  CScreenManager* GetScreenManager() const { return m_pScreenManager; }
  // The screen's TR manager, through which the TR members reach its entities (NULL: none);
  // its owner clears it before the TR manager goes.
  void SetTRManager(CBaseTRManager* pManager) { m_pTRManager = pManager; }
  CBaseTRManager* GetTRManager() const { return m_pTRManager; }
  CString GetString() const { return m_strString; }
  void SetString(const CString& strText) { m_strString = strText; }

  // Raises the event with its arguments (consumed) when the event key lets it through;
  // answers the handler's value, the neutral value (0 or "") when it was not raised.
  _variant_t RaiseEvent(int nDispid, std::vector<VARIANT> args = {});
  // The caller's data is the current screen data under the key while the event runs;
  // afterwards the entry goes without freeing the data.
  _variant_t AttachAndRaise(long nKey, BYTE* pData, long nLength, int nDispid, std::vector<VARIANT> args = {});

  // Screen data: keyed byte buffers, one of them current.
  void MakeData(long nKey, long nLength);
  void ActiveData(long nKey);
  void RemoveActData();
  void RemoveData(long nKey);
  BYTE* GetScrnData(long nKey) const;
  BYTE* GetCurrentData() const { return m_pCurrentData; }
  // Writes and reads a field of the current buffer in host byte order by its type ("STR",
  // "STRN", "LONG", "ULONG", "SHORT", "USHORT", "DOUBLE"; "XNUM" and others do nothing).
  // A field outside the buffer, or longer than its number type, is neither written nor
  // read; reads then give empty text.
  void SetActData(long nOffset, long nLength, const char* lpszValue, const char* lpszType);
  CString GetActData(long nOffset, long nLength, const char* lpszType) const;
  // The same in network byte order ("XNUM" too: the value right-aligned to end at
  // offset + length, a decimal number read back).
  void SetConvActData(long nOffset, long nLength, const char* lpszValue, const char* lpszType);
  CString GetConvActData(long nOffset, long nLength, const char* lpszType) const;
  // A network-order read of any bytes of that length (GetDataByOffset on an entity's data).
  static CString ReadNetworkField(const BYTE* pField, long nLength, const char* lpszType);

  // The settings-file path of a script's file argument: the current directory followed by
  // the file, no separator added. Empty for a file with a ".." component or a drive (a
  // script's text with a NUL in it is refused before).
  static CString ProfilePath(const char* lpszFile);
  // Whether ShellExcute refuses the file: a program (an executable file, or a program of
  // the system by name).
  static BOOL IsProgramFile(const char* lpszFile);

  // Argument helpers.
  static VARIANT Long(long nValue);

  // A code record of NewCodeParam that a control takes over (a grid's code cell); NULL, with
  // one log line, for a handle that is not one of this screen's records.
  CODE_PARAM* HandOverCodeParam(long nHandle) { return TakeCodeParam(nHandle); }

 protected:
  HRESULT InvokeMember(DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) override;
  // Logged by the host; the first error of an entry also shows in the host's status line.
  HRESULT OnSiteScriptError(IActiveScriptError* pError) override;

 private:
  struct ScreenData {
    long nKey;
    BYTE* pBuffer;  // owned when made by MakeData
    bool bOwned;
    long nLength;
  };
  // The current buffer's bytes at the field, or null when the field is not inside it.
  BYTE* FieldAt(long nOffset, long nLength) const;
  // The screen's members other than String.
  HRESULT InvokeScreenMember(DISPID id, std::vector<VARIANT>& args, VARIANT* result);
  // The request entity and the real-time entity of a TR number, or NULL.
  CBaseTREntity* RequestEntity(long nTRNumber) const;
  CBaseTREntity* RealtimeEntity(long nTRNumber) const;
  // A position handle nOffset bytes into an entity's current data, or 0.
  LONG LendPosition(const CBaseTREntity* pEntity, long nOffset);
  // The Screen object of another screen manager (a reference added), or NULL.
  static IDispatch* ScreenDispatchOf(CWnd* pWnd);
  IDispatch* ParentScreenObject();
  IDispatch* SplitScreenObject(const CString& strName);
  int FindData(long nKey) const;
  void FreeData(ScreenData& data);

  // A code record of NewCodeParam: the script's until ReleaseCodeParam frees it or hands it
  // to an entity; those left go with the Screen object.
  CODE_PARAM* TakeCodeParam(long nHandle);
  void FreeCodeParam(CODE_PARAM* pRecord);

  CString m_strString;
  CScreenManager* m_pScreenManager;
  std::vector<ScreenData> m_data;
  std::vector<CODE_PARAM*> m_codeParams;  // owned
  CBaseTRManager* m_pTRManager = nullptr;
  // Entities' current data lent to positions (GetDataPointParam), each with the depth of the
  // event it was lent in; taken back when that event returns.
  struct LentData {
    DWORD dwBuffer;
    int nDepth;
  };
  std::vector<LentData> m_lentData;
  int m_nEventDepth = 0;
  BYTE* m_pCurrentData = nullptr;
  int m_nCurrentData = -1;
};

// The MainAPI object of one screen: the named item "MainAPI".
class FORMRUNNER_API CMainAPI : public CActiveFormrunner {
 public:
  // Member DISPIDs, in the order of the member table.
  enum Member {
    memberConvComma = 1,
    memberRemoveComma,
    memberGetUserInfo,
    memberGetHostDateTime,
    memberGetOrderShortCodeToFullCode,
    memberGetCurrentDirectory,
    memberGetCommission,
    memberGetTax,
    memberGetTradeUnit,
    memberGetSignString,
    memberGetAccountKind,
    memberGetDefColor,
    memberGetColorKey,
    memberGetRealDataDelayFlag,
    memberCheckUserCert,
    memberCheckPrivateSecurity,
    memberGetSysString,
    memberGetCodeData,
    memberGetDecimalUnit,
    memberGetCodeTableInfo,
    memberGetCodeInfo,
    memberGetBaseCodeInfo,
    memberGetCodeInfoByShortCode,
    memberGetThemeInfo,
    memberSetDataInfo,
    memberCheckInvestorConfirm,
    memberGetIOSNationName,
    memberConvToRGB,
    memberReleaseBaseCodeInfo,
    memberPlaySound,
  };

  explicit CMainAPI(CScreenManager* pManager);
  ~CMainAPI() override;
  CScreenManager* GetScreenManager() const { return m_pScreenManager; }

  // The local conversions.
  static CString GetSignString(const char* lpszNumber, int nDigits, int nDecimals, BOOL bShowPlus);
  // Entry of the default colour table (0-15) and of the rise/flat/fall table (0-2); 0 outside.
  static COLORREF GetDefColor(long nIndex);
  static COLORREF GetColorKey(long nIndex);
  // Piece index (from 0) of resource string id split at the separator's first character;
  // the whole string for a negative index.
  static CString GetSysString(UINT nId, const char* lpszSeparator, long nIndex);

 protected:
  HRESULT InvokeMember(DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) override;

 private:
  _IFBaseForm* Host() const;

  CScreenManager* m_pScreenManager;
};

// ---- Screen managers ----------------------------------------------------------------------

class FORMRUNNER_API CScreenManager : public formparts::CBaseForm, public _IFScreenMgr {
  DECLARE_DYNAMIC(CScreenManager)

 public:
  CScreenManager();
  ~CScreenManager() override;

  // Registers the class, makes the window (which reads the form and builds the controls)
  // and starts the script or the library screen. 0 on failure, with nothing left built.
  virtual int CreateScreenWindow(const char* lpszPath, CRect rect, CWnd* pParent, UINT nID);
  virtual BOOL IsSubScreen() const { return FALSE; }
  void InitScreen(int nArg);

  // ---- CBaseForm ----
  void AddBaseObject(formparts::CBaseObject* pObject) override;
  formparts::CBaseObject* GetBaseObject(int nIndex) override;
  formparts::CBaseObject* GetDrawBaseObject(int nIndex) override;
  formparts::CBaseObject* GetNewBaseObject(CString strType) override;
  void SetBackgroundColor(COLORREF clr) override;
  void DrawObjects(CDC* pDC) override;
  void SetLoadingSize(CSize size) override;
  void SetSizeMode(int nMode) override;
  DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
  void OnDragLeave(CWnd* pWnd) override;
  CImageList* OnCreateDragImageList(COleDataObject* pDataObject, CPoint point) override;
  CString GetTranAccount(CString strAccount) override;
  CString GetShortCode(int nIndex) override;
  void BaseFormPreCreate() override;
  void BaseFormInitCreate() override;

  virtual COLORREF GetScreenBkColor();
  virtual void SaveScreenData(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pElement);
  virtual void LoadScreenData(IXMLDOMElementPtr pElement);
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // ---- _IFScreenMgr ----
  int OnScrnMgrReqData(void* wParam, void* lParam) override;
  int OnScrnMgrReqUpdate(void* wParam, void* lParam) override;
  BYTE* OnScrnMgrGetScrnData(LONG lKey) override;
  void FireDataEvent(int nDataId) override;
  int CreateDataId() override;
  CString OnScrnMgrGetDataValue(LONG lDataId, const char* lpszKey, BOOL bRemove) override;
  void OnScrnMgrRemoveDataID(LONG lDataId) override;
  void AddDataValue(int nDataId, const char* lpszKey, const char* lpszValue) override;

  // ---- For the facade ----
  int ReceiveData(long nTrCode, BYTE* pData, long nLen, int nNext);
  int ReceiveAutoData(BYTE* pData, long nLen);
  int ReceiveConclusion(BYTE* pData, long nLen);
  int ReceiveAcceptance(BYTE* pData, long nLen);
  int OnChangeCode(char* lpszCode);
  int SendData(long nId);
  void SetBoldFont(CFont* pFont);
  void SetScreenActivate();
  void EnableAllControls(BOOL bEnable);
  void ExpandWindow(int nDelta, BOOL bMoveControls, BOOL bVertical);
  // Each control's form object rectangle scaled by the factors, rounded half up.
  void ScaleObjectRects(double fx, double fy);

  // A button's request of the TR with that number (bNext: a continuation) through the TR
  // manager; 0 when nothing was sent.
  int SendTRRequest(int nTRNumber, BOOL bNext);
  CIFControl* GetSymbolCodeControl() const { return m_pSymbolCode; }
  // The control that gets the focus back after the next reply.
  void SetRefocusControl(CIFControl* pControl) { m_pLastRequester = pControl; }
  CIFControl* GetRefocusControl() const { return m_pLastRequester; }

  // ---- The order inputs (order price, order count and price-type controls) ----
  // Every order input whose form object follows that symbol code control gets the record
  // (SetCodeTable), which becomes the current symbol record.
  void HandCodeToOrderInputs(long nJongCodeID, void* pCodeRecord);
  // The price condition to every order price that follows that symbol code control.
  void SetOrderPriceCondition(int nHokaType, long nJongCodeID);
  // The last record handed to the order inputs; NULL before any.
  void* GetCurrentCodeRecord() const { return m_pCurrentCode; }
  const std::vector<CIFControl*>& GetOrderInputs() const { return m_orderInputs; }

  CScreen& GetScreen() { return m_screen; }
  CMainAPI& GetMainAPI() { return m_mainAPI; }
  // The screen's TR manager (script forms; NULL for a library form or before the window).
  CBaseTRManager* GetTRManager() const { return m_pTRManager; }
  CWrappingScreen* GetWrappingScreen() const { return m_pWrappingScreen; }
  void SetWrappingScreen(CWrappingScreen* pScreen) { m_pWrappingScreen = pScreen; }
  CSize GetDesignSize() const { return m_sizeDesign; }
  void SetDesignSize(CSize size) { m_sizeDesign = size; }
  CString GetScreenPath() const { return m_strScreenPath; }
  float GetRatioX() const { return m_fRatioX; }
  float GetRatioY() const { return m_fRatioY; }
  CFont* GetBoldFont() const { return m_pBoldFont; }
  CFont* GetScaledFont() const { return m_pScaledFont; }
  _IFDLLScreen* GetDLLScreen() const { return m_pDLLScreen; }
  HINSTANCE GetDLLHandle() const { return m_hDLL; }
  const std::vector<CIFControl*>& GetControls() const { return m_controls; }
  const std::vector<formparts::CBaseObject*>& GetWindowlessObjects() const { return m_windowless; }
  BOOL IsInitialized() const { return m_bInitialized; }
  void SetOPTTab(int nFlag) { m_nOPTTab = nFlag; }
  int GetOPTTab() const { return m_nOPTTab; }
  void SetSplitterWnd(int nFlag) { m_nSplitPane = nFlag; }
  int IsSplitterWnd() const { return m_nSplitPane; }
  // The splitter of a split form (NULL otherwise) and the controls that embed screens.
  CScreenSplitterWnd* GetSplitter() const { return m_pSplitter; }
  const std::vector<CIFControl*>& GetEmbeddingControls() const { return m_embedding; }
  // The loaded screens of the embedding controls, in form order.
  std::vector<CWrappingScreen*> EmbeddedScreens() const;

  // Whether the name may name a screen library: letters, digits, '_', '-', '.', no "..".
  static BOOL IsSafeLibraryName(const CString& strName);
  // The library's file name formed as ".\%s.dll" in the program folder.
  static CString LibraryPathOf(const CString& strName);

  // A delivery or script entry of this manager runs further up the stack while it lives;
  // a destruction asked for meanwhile is carried out when the outermost one ends.
  class CEntry {
   public:
    explicit CEntry(CScreenManager* pManager);
    ~CEntry();
    CEntry(const CEntry&) = delete;
    CEntry& operator=(const CEntry&) = delete;

   private:
    CScreenManager* m_pManager;
  };
  BOOL IsInEntry() const { return m_nEntries > 0; }
  // Whether the pointer names a manager that still exists.
  static BOOL IsLive(const CScreenManager* pManager);
  // The first script error of the running entry shows in the status line; later ones of
  // the same entry are only logged.
  BOOL TakeErrorReport();
  // A script error shown in the status line stays there until a request succeeds: other
  // texts of the screen and of its requests do not replace it meanwhile.
  void ShowScriptError(const CString& strText);
  BOOL HoldsScriptError() const { return m_bScriptErrorShown; }
  void ReleaseScriptError() { m_bScriptErrorShown = FALSE; }
  // A status text of the screen, unless a script error holds the line.
  void ShowStatus(const CString& strText);
  // The facade lets go of the manager: destroyed now, or posted for the end of the
  // running entry.
  void Release();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnReleaseLater(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRealDataReady(WPARAM wParam, LPARAM lParam);
  // The data server logged in again: the automatic requests go out again (quietly).
  afx_msg LRESULT OnDataLinkRestored(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
  void PostNcDestroy() override;

  // The control of a form object of that type, and its window object for InitControl, or
  // NULL for an object without a control class of its own: it then gets a windowless bare
  // CIFControl.
  virtual CIFControl* CreateControlFor(const CString& strType, formparts::CBaseObject* pObject, CWnd** ppSelf);
  // Tell the host at either end of reading (main managers only).
  virtual BOOL TellsHost() const { return TRUE; }

  void StartScript();
  // The splitter of a split form, built while the window is created.
  void BuildSplitter();
  void DeleteSplitter();
  // The TR manager of a script form: its entities for the controls and, when the form asks
  // for one, its real-time thread; its registrations and thread end with the window.
  void StartTRLayer();
  void EndTRLayer();
  void LoadLibraryScreen();
  void ZoomScale(CRect rect);
  void ApplyScaledFont(CIFControl* pControl, bool bFontsMade);
  void Anchor(CRect rectNew, CRect rectOld);
  void RedrawAfterData();
  void DeleteControls();
  int ScaledFontHeight() const;
  CRect ScaledRect(CRect rect) const;

  int m_bCreated = 0;
  CSize m_sizeDesign;
  CString m_strScreenPath;
  CScreen m_screen;
  CMainAPI m_mainAPI;
  CScreenTRLink* m_pTRLink = nullptr;      // owned
  CBaseTRManager* m_pTRManager = nullptr;  // owned
  std::vector<CBaseTREntity*> m_autoRequests;  // sent after "OnCreate"
  BOOL m_bTREnded = FALSE;                     // registrations and thread ended
  HFONT m_hFont = nullptr;
  CFont* m_pScaledFont = nullptr;      // owned
  CFont* m_pScaledBoldFont = nullptr;  // owned
  CFont* m_pBoldFont = nullptr;
  float m_fRatioX = 1.0f;
  float m_fRatioY = 1.0f;
  std::vector<formparts::CBaseObject*> m_objects;  // owned, form order
  std::vector<CIFControl*> m_controls;             // owned, form order
  std::vector<formparts::CBaseObject*> m_windowless;
  std::vector<CIFControl*> m_orderInputs;  // of m_controls
  void* m_pCurrentCode = nullptr;
  CWrappingScreen* m_pWrappingScreen = nullptr;
  _IFDLLScreen* m_pDLLScreen = nullptr;
  HINSTANCE m_hDLL = nullptr;
  CIFControl* m_pRadioHead = nullptr;
  int m_nRadioCount = 0;
  CIFControl* m_pPendingAccount = nullptr;
  CIFControl* m_pFirstFocus = nullptr;
  CIFControl* m_pLastRequester = nullptr;
  CIFControl* m_pSymbolCode = nullptr;  // the screen's symbol code control
  BYTE m_bInitialized = 0;
  int m_nOPTTab = 0;
  int m_nSplitPane = 0;
  CScreenSplitterWnd* m_pSplitter = nullptr;  // owned
  std::vector<CIFControl*> m_embedding;       // sub-screen controls and script tabs
  int m_nEntries = 0;
  BOOL m_bErrorReported = FALSE;  // in the running entry
  BOOL m_bScriptErrorShown = FALSE;
  BOOL m_bReleased = FALSE;
  BOOL m_bOwnsObject = FALSE;      // deleted when its window goes (a postponed release)
  BOOL m_bDeleteWhenDone = FALSE;  // its window went during an entry
  BOOL m_bDropRegistered = FALSE;
};

// The manager of a screen of its own: it tells its host when reading starts and ends.
class FORMRUNNER_API CMainScreenManager : public CScreenManager {
 public:
  CMainScreenManager() = default;
};

// The manager of a screen inside another screen (sub-screen control, tab page, split
// pane): no host notices, no focus at start, no font scaling.
class FORMRUNNER_API CSubScreenManager : public CScreenManager {
  DECLARE_DYNCREATE(CSubScreenManager)

 public:
  CSubScreenManager() = default;
  BOOL IsSubScreen() const override { return TRUE; }

 protected:
  BOOL TellsHost() const override { return FALSE; }
};

// ---- The facade -----------------------------------------------------------------------------

class FORMRUNNER_API CWrappingScreen : public CIFRealData {
 public:
  explicit CWrappingScreen(UINT nSubScreen = 0);
  CWrappingScreen(const CWrappingScreen& other);
  CWrappingScreen& operator=(const CWrappingScreen& other);
  virtual ~CWrappingScreen();

  // ---- CIFRealData ----
  int RcvAutoUpdateData(LONG nLen, BYTE* pData) override;
  unsigned int GetScreenID() override { return 0; }

  // ---- Life and loading ----
  // host: the host's _IFBaseForm. 1 when the screen is loaded, 0 when not (nothing kept).
  int LoadScreen(const char* lpszPath, CRect rect, CWnd* pParent, void* pHost, UINT nID, long nDataId);
  void InitScreen(int nArg);
  void DestroyScreen();
  // Why the last LoadScreen answered 0 (the form's load error); empty after a load.
  CString GetLoadError() const { return m_strLoadError; }
  // The kind of the form's failure and, for an XML error, the parser's line and column.
  formparts::CBaseForm::LoadFailure GetLoadFailure() const { return m_nLoadFailure; }
  long GetLoadErrorLine() const { return m_nLoadErrorLine; }
  long GetLoadErrorColumn() const { return m_nLoadErrorColumn; }
  void SetScreenWnd(CWnd* pWnd);
  CWnd* GetScreenWnd() const;
  CScreenManager* GetScreenManager() const { return m_pScreenMgr; }
  // The facade that owns the live screen manager window of that handle, or NULL.
  CWrappingScreen* GetSendWrapClass(HWND hWnd);
  void SetActiveScreen(long nScreen) { m_nActiveScreen = nScreen; }
  long GetActiveScreen() const { return m_nActiveScreen; }

  // ---- Window, size and look ----
  CRect GetRect() const;
  int GetSizeMode() const;
  void SetSizeMode(int nMode);
  void MoveScreen(int cx, int cy);
  void MoveScreen(int x, int y, int cx, int cy);
  void MoveScreen(CSize size, CSize grow);
  void ZoomScreen(int cx, int cy);
  void ZoomScreen(int x, int y, int cx, int cy);
  void ZoomScreen(int x, int y, float fRatioX, float fRatioY);
  void SetDefaultSize(CSize size);
  CSize GetDefaultSize() const;
  void SetBkColor(COLORREF clr);
  void SetFont(CFont* pFont);
  void SetBoldFont(CFont* pFont);
  void ShowScreen(BOOL bShow);
  void SetScreenActivate();
  void SetOPTTab(int nFlag);
  void SetSplitterWnd(int nFlag);
  int IsSplitterWnd() const;
  CString GetScreenName() const;
  CString GetScreenNumber() const;
  IDispatch* GetScreenDispatch();

  // ---- Data in ----
  int ReceiveData(long nTrCode, BYTE* pData, long nLen, int nNext);
  int ReceiveAutoData(BYTE* pData, long nLen);
  int ReceiveConclusion(BYTE* pData, long nLen);
  int ReceiveAcceptance(BYTE* pData, long nLen);
  int OnChangeCode(char* lpszCode);
  int SendData(long nId);
  void FireEventSendDataID(long nId);
  void FireEventApply();

  // ---- Questions to the script ----
  CString GetNetworkMessage(long nFirst, long nSecond);
  CString GetReqExchangeCode(long nValue);

  // ---- Screen data of the Screen object ----
  void MakeScrnData(long nKey, long nLen);
  void SetActScrnData(long nOffset, long nLength, const char* lpszValue, const char* lpszType);
  CString GetActScrnData(long nOffset, long nLength, const char* lpszType);
  void RemoveActScrnData();
  void RemoveScrnData(long nKey);
  void ActiveScrnData(long nKey);

  // ---- Saved state ----
  CString SaveScreen();
  void LoadScreen(CString strXml);

  // ---- Data IDs ----
  long MakeDataID();
  void SetDataValue(long nId, const char* lpszName, const char* lpszValue);
  CString GetDataValue(long nId, const char* lpszName, BOOL bRemove);
  void RemoveDataID(long nId);
  static long StaticMakeDataID(void* pMaker);
  static void* StaticGetDataMaker(long nId);
  static CString StaticGetDataValue(long nId, const char* lpszName, BOOL bRemove);
  static void StaticSetDataValue(long nId, const char* lpszName, const char* lpszValue);
  static void StaticRemoveDataID(long nId);
  // The maker goes: its entries stay (no ID moves) but no longer name it.
  static void StaticForgetMaker(void* pMaker);

  // ---- Paths and log ----
  static void SetScreenPath(CString strPath);
  static CString GetScreenPath(CString strName);
  void SetHWNDToLogMsg(HWND hWnd);

  static CString m_strPath;

 private:
  long m_nActiveScreen = 0;
  CScreenManager* m_pScreenMgr = nullptr;  // owned
  UINT m_nSubScreen;
  CString m_strLoadError;
  formparts::CBaseForm::LoadFailure m_nLoadFailure = formparts::CBaseForm::kLoadDone;
  long m_nLoadErrorLine = 0;
  long m_nLoadErrorColumn = 0;
};
