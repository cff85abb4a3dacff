/*
 * Ties windows to data through raw pointers: a frame remembers its active view, a view points to
 * its document, a document lists its views and its template, and the document manager lists the
 * templates. Templates hold runtime classes, from which document, frame and view objects can be
 * made, and a CCreateContext carries the choice through window creation. Frames, views, documents
 * and templates each override OnCmdMsg, so a command can be offered to one after another. The
 * lists are untyped CPtrLists that do not own what they hold, so an object must be taken out of
 * its list before it is destroyed.
 */
#pragma once
// Frames, views and documents: CFrameWnd, the MDI frames, CMiniFrameWnd, CView,
// CScrollView, CDocument, the document templates and the document manager.
// Included by afxwin.h.

class CControlBar;
class CDockBar;

// Passed by pointer through Create, LoadFrame, OnCreateClient and CreateView. Every member starts
// as null, so a caller fills in only what applies, and with no destructor the struct frees none of
// the objects it names.
struct PLATFORM_AFX_API CCreateContext {
  CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
  CView* m_pLastView = nullptr;
  CFrameWnd* m_pCurrentFrame = nullptr;
};

// ---------------------------------------------------------------------------------------
// CFrameWnd.

class PLATFORM_AFX_API CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)
 public:
  static const CRect rectDefault;  // CW_USEDEFAULT placement
  // Dynamic creation needs this constructor without arguments. The window itself comes later, from
  // Create or LoadFrame.
  CFrameWnd();
  ~CFrameWnd() override;

  // Not virtual, and the MDI child and mini frames declare their own Create with other parameters,
  // which hides this one. A call through a CFrameWnd pointer therefore reaches this version
  // whatever the object is.
  BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
              const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCSTR lpszMenuName = nullptr,
              DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
  // The title is string nIDResource's first line (when the string exists).
  virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
  CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);

  virtual CFrameWnd* GetActiveFrame();
  virtual CDocument* GetActiveDocument();
  CView* GetActiveView() const { return m_pViewActive; }
  void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
  // -1 is none of the SW_ values, so it stands for a caller with no wish about how the frame is
  // shown.
  virtual void ActivateFrame(int nCmdShow = -1);
  virtual void RecalcLayout(BOOL bNotify = TRUE);
  virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
  virtual void OnUpdateFrameMenu(HMENU hMenuAlt);
  virtual void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
  virtual HACCEL GetDefaultAccelerator() { return m_hAccelTable; }
  virtual BOOL IsFrameWnd() const { return TRUE; }
  void UpdateFrameTitleForDocument(LPCSTR lpszDocName);
  // Only stores the string; the caption on screen does not change through this call.
  void SetTitle(LPCSTR lpszTitle) { m_strTitle = lpszTitle; }
  CString GetTitle() const { return m_strTitle; }
  void SetMessageText(LPCSTR lpszText);
  void BeginModalState();
  void EndModalState();
  // Tests a count and not a flag, so modal states can nest: with two begun and one ended the count
  // is 1 and the frame is still modal. Each BeginModalState needs its EndModalState.
  BOOL InModalState() const { return m_cModalStack != 0; }

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Belongs to WM_NCDESTROY, the last message a window receives, so cleanup that still needs the
  // window or its children goes in OnDestroy.
  void PostNcDestroy() override;

  // Control bars and docking (the bars' files define these).
  void EnableDocking(DWORD dwDockStyle);
  // A plain 0 as the second argument converts equally well to an ID and to a CDockBar pointer,
  // which makes the call ambiguous. Leave the argument out or pass a value of type UINT.
  void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
  void DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect = nullptr);
  // The literal repeats the value of CBRS_ALIGN_TOP, so the two must stay equal.
  void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = 0x2000L /* CBRS_ALIGN_TOP */);
  void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
  CControlBar* GetControlBar(UINT nID);
  void AddControlBar(CControlBar* pBar);
  void RemoveControlBar(CControlBar* pBar);
  void SaveBarState(LPCSTR lpszProfileName) const;
  void LoadBarState(LPCSTR lpszProfileName);
  void DelayRecalcLayout(BOOL bNotify = TRUE);
  virtual CWnd* GetMessageBar();
  // The prompt of a command: the first line of its string resource.
  virtual void GetMessageString(UINT nID, CString& rMessage) const;
  // Holds untyped pointers and deletes no bar. A bar destroyed without RemoveControlBar would
  // leave a dangling entry here.
  CPtrList m_listControlBars;
  DWORD m_dwDockStyle = 0;
  CRuntimeClass* m_pFloatingFrameClass = nullptr;
  UINT m_nIDTracking = 0;
  UINT m_nIDLastMessage = 0;

  BOOL m_bAutoMenuEnable = TRUE;  // items without a handler are disabled
  int m_nWindow = -1;             // the frame's number among its document's frames (-1: none)
  HMENU m_hMenuDefault = nullptr;
  HACCEL m_hAccelTable = nullptr;
  UINT m_nIDHelp = 0;
  CString m_strTitle;

 protected:
  virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
  int OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext);

  // Follows the WM_CREATE convention: 0 lets creation go on, and -1 makes Windows destroy the
  // window, so the creating call fails.
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnClose();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
  // The answer to WM_QUERYENDSESSION: FALSE objects to the end of the Windows session.
  afx_msg BOOL OnQueryEndSession();
  afx_msg void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
  afx_msg BOOL OnBarCheck(UINT nID);
  afx_msg BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnUpdateKeyIndicator(CCmdUI* pCmdUI);
  afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
  void SetMessageString(UINT nID);

  // Not owned, and null while no view is active, so users of GetActiveView must check for null.
  CView* m_pViewActive = nullptr;
  int m_cModalStack = 0;
  BOOL m_bAddToTitle = FALSE;
  BOOL m_bPrefixTitle = FALSE;
  BOOL m_bInRecalcLayout = FALSE;
  BOOL m_bHelpMode = FALSE;
  CRect m_rectBorder;
  CString m_strMessage;
  // The friends can reach the protected state directly, m_pViewActive and m_cModalStack included,
  // so a change to what those members mean has to be followed up in CView and CWinThread too.
  friend class CView;
  friend class CWinThread;
  DECLARE_MESSAGE_MAP()
};

// ---------------------------------------------------------------------------------------
// MDI.

class PLATFORM_AFX_API CMDIFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIFrameWnd)
 public:
  CMDIFrameWnd();

  // The MDICLIENT window that fills the frame. It, and not the frame, is the parent of the child
  // windows and the target of the WM_MDI messages, so the MDI calls need it to exist first.
  HWND m_hWndMDIClient = nullptr;

  BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
  // Windows appends the list of open child windows to the menu given as pWindowMenu.
  virtual BOOL CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu);

  void MDIActivate(CWnd* pWndActivate);
  // Without an open child there is no active one, so callers must be ready for null. pbMaximized
  // may be left out when the state does not matter.
  CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
  void MDIIconArrange();
  void MDIMaximize(CWnd* pWnd);
  void MDINext();
  void MDIPrev();
  void MDIRestore(CWnd* pWnd);
  void MDITile();
  void MDITile(int nType);
  void MDICascade();
  void MDICascade(int nType);
  CMDIChildWnd* CreateNewChild(CRuntimeClass* pClass, UINT nResource, HMENU hMenu = nullptr,
                               HACCEL hAccel = nullptr);

  // The active frame of an MDI application can be a child. GetActiveView is not virtual and
  // returns the m_pViewActive of the object it is called on, so ask it of the frame returned here
  // and not of the main frame.
  CFrameWnd* GetActiveFrame() override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  // An MDI frame window needs DefFrameProc, which also takes the client window's handle, in place
  // of the ordinary default procedure.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnUpdateFrameTitle(BOOL bAddToTitle) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
  afx_msg BOOL OnMDIWindowCmd(UINT nID);
  afx_msg void OnWindowNew();
  afx_msg void OnUpdateMDIWindowCmd(CCmdUI* pCmdUI);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};

// A document window inside the MDI client area. Being a CFrameWnd, it has its own active view,
// title and accelerator table; its parent window is the MDI client, so GetMDIFrame is the way to
// the main frame.
class PLATFORM_AFX_API CMDIChildWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIChildWnd)
 public:
  CMDIChildWnd();

  virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName,
                      DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                      CMDIFrameWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
  // Default arguments follow the static type of the pointer, not the object. Called through a
  // CFrameWnd pointer without a style, this override receives WS_OVERLAPPEDWINDOW and
  // FWS_ADDTOTITLE but neither WS_CHILD nor WS_VISIBLE.
  BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
  CMDIFrameWnd* GetMDIFrame() const;
  void MDIDestroy();
  void MDIActivate();
  void MDIMaximize();
  void MDIRestore();

  // Windows expects an MDI child to be closed by WM_MDIDESTROY sent to the client window, which
  // keeps track of the active child and the window list.
  BOOL DestroyWindow() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void ActivateFrame(int nCmdShow = -1) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnUpdateFrameTitle(BOOL bAddToTitle) override;

  HMENU m_hMenuShared = nullptr;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  // Windows sends WM_MDIACTIVATE both to the child losing activation and to the one gaining it;
  // bActivate tells which side this window is on. The other window can be null, as when the first
  // child opens.
  afx_msg void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};

// A small tool window frame with a thin caption.
class PLATFORM_AFX_API CMiniFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMiniFrameWnd)
 public:
  CMiniFrameWnd();
  // Neither this nor CreateEx takes a CCreateContext, so a caller cannot name a view class for the
  // frame here.
  BOOL Create(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd = nullptr,
              UINT nID = 0);
  BOOL CreateEx(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd = nullptr, UINT nID = 0) ;
};

// ---------------------------------------------------------------------------------------
// Views.

class PLATFORM_AFX_API CView : public CWnd {
  DECLARE_DYNAMIC(CView)
 public:
  CView();
  ~CView() override;

  // Null until a document has taken the view in, so do not use it in a view's constructor.
  CDocument* GetDocument() const { return m_pDocument; }
  virtual void OnInitialUpdate();
  // Receives the three arguments of CDocument::UpdateAllViews. A hint of 0 with a null object says
  // nothing about what changed, so an override must then refresh everything.
  virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
  // Also draws the printed pages unless OnPrint is overridden, so an override must not assume a
  // screen DC or the window's size.
  virtual void OnDraw(CDC* pDC) = 0;
  // pInfo is set while printing (page by page), NULL for the screen.
  virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
  virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
  virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd);
  virtual BOOL IsSelected(const CObject* pDocItem) const { return FALSE; }

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void PostNcDestroy() override;

  // Printing (CPrintInfo is in afxext.h). OnFilePrint runs the job: OnPreparePrinting
  // (whose default calls DoPreparePrinting: the print dialog, or the application's
  // printer for ID_FILE_PRINT_DIRECT), OnBeginPrinting, then per page OnPrepareDC and
  // OnPrint (default: OnDraw) between StartPage and EndPage, and OnEndPrinting.
  virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
  // Pairs with OnEndPrinting: GDI objects used on all pages can be made here and released there.
  virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
  virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
  virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
  // Shows the print dialog, so page limits meant to appear in it must be set on pInfo with
  // SetMinPage and SetMaxPage before this call.
  BOOL DoPreparePrinting(CPrintInfo* pInfo);
  afx_msg void OnFilePrint();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);

  CDocument* m_pDocument = nullptr;
  // Lets the document set m_pDocument, which has no public setter, so that the view's pointer and
  // the document's view list can be kept in step.
  friend class CDocument;
  DECLARE_MESSAGE_MAP()
};

// A view with a logical size larger than its window, scrolled by the scroll messages.
class PLATFORM_AFX_API CScrollView : public CView {
  DECLARE_DYNAMIC(CScrollView)
 public:
  CScrollView();
  static const SIZE sizeDefault;

  void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                      const SIZE& sizeLine = sizeDefault);
  CPoint GetScrollPosition() const { return m_ptScroll; }
  CSize GetTotalSize() const { return m_totalLog; }
  void ScrollToPosition(POINT pt);
  int GetMapMode() const { return m_nMapMode; }
  // Brings the mapping mode and scroll position to the DC before drawing. A derived override that
  // does not call it would draw as if the view were not scrolled.
  void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
  virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  // zDelta counts in units of 120 per wheel notch, positive when turned away from the user, so 240
  // is two notches; pt is in screen coordinates.
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  // Being const, it only works out a result; the scrolling is left to the handlers. nPos means
  // something only for the thumb codes.
  int ScrollCode(int nBar, UINT nSBCode, UINT nPos) const;

  // No mapping mode has the value 0 (MM_TEXT is 1), so 0 shows that no scroll sizes have been set
  // yet.
  int m_nMapMode = 0;
  CSize m_totalLog, m_pageDev, m_lineDev;
  CPoint m_ptScroll;
  DECLARE_MESSAGE_MAP()
};

// ---------------------------------------------------------------------------------------
// Documents.

class PLATFORM_AFX_API CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)
 public:
  CDocument();
  ~CDocument() override;

  const CString& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(LPCSTR lpszTitle);
  const CString& GetPathName() const { return m_strPathName; }
  virtual void SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU = TRUE);
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
  virtual BOOL IsModified() { return m_bModified; }
  // Nothing sets the flag by watching the data: code that edits the document must call this, or
  // IsModified goes on returning FALSE.
  virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

  void AddView(CView* pView);
  void RemoveView(CView* pView);
  virtual POSITION GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }
  // Returns the view at rPosition and then advances it. With two views the second call returns the
  // last one and leaves rPosition null, which ends the loop; calling again with null is not
  // allowed.
  virtual CView* GetNextView(POSITION& rPosition) const { return (CView*)m_viewList.GetNext(rPosition); }
  // pSender is the view that made the change and is skipped; pass null to reach all the views.
  void UpdateAllViews(CView* pSender, LPARAM lHint = 0L, CObject* pHint = nullptr);
  void UpdateFrameCounts();

  // Does nothing here. A document class that holds data overrides it to empty the object without
  // destroying it, so that the same object can take another file.
  virtual void DeleteContents() {}
  virtual BOOL OnNewDocument();
  virtual BOOL OnOpenDocument(LPCSTR lpszPathName);
  // Writes through a sibling temporary file renamed into place.
  virtual BOOL OnSaveDocument(LPCSTR lpszPathName);
  virtual void OnCloseDocument();
  virtual void OnChangedViewList();
  virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
  // FALSE means the user cancelled or the save failed, and the caller must then not close the
  // document.
  virtual BOOL SaveModified();
  virtual void PreCloseFrame(CFrameWnd* pFrame) {}
  virtual void ReportSaveLoadException(LPCSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault);

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  CString m_strTitle;
  CString m_strPathName;
  CDocTemplate* m_pDocTemplate = nullptr;
  CPtrList m_viewList;
  BOOL m_bModified = FALSE;
  BOOL m_bAutoDelete = TRUE;  // deleted when its last view goes
  BOOL m_bEmbedded = FALSE;

 protected:
  afx_msg void OnFileClose();
  afx_msg void OnFileSave();
  friend class CDocTemplate;
  DECLARE_MESSAGE_MAP()
};

// Binds a resource ID to the document, frame and view classes that go together. It stores no
// documents itself: the derived templates keep a list or a single pointer and supply the pure
// virtuals that walk it.
class PLATFORM_AFX_API CDocTemplate : public CCmdTarget {
  DECLARE_DYNAMIC(CDocTemplate)
 protected:
  CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass);

 public:
  ~CDocTemplate() override;
  // Each value is the zero-based place of a field in m_strDocStrings, so the order is fixed by the
  // resource strings. In "App\nDoc\n\nText\n.txt" filterExt (4) is ".txt" and fileNewName (2) is
  // empty; an empty field must keep its newline.
  enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
  // Runs from 0 to 5 in rising order of certainty, so answers of several templates can be compared
  // as numbers; a new value must go in its proper place.
  enum Confidence {
    noAttempt,
    maybeAttemptForeign,
    maybeAttemptNative,
    yesAttemptForeign,
    yesAttemptNative,
    yesAlreadyOpen
  };

  virtual POSITION GetFirstDocPosition() const = 0;
  virtual CDocument* GetNextDoc(POSITION& rPos) const = 0;
  virtual void AddDocument(CDocument* pDoc);
  virtual void RemoveDocument(CDocument* pDoc);
  virtual BOOL GetDocString(CString& rString, DocStringIndex index) const;
  virtual CDocument* CreateNewDocument();
  virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
  virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
  virtual BOOL SaveAllModified();
  virtual void CloseAllDocuments(BOOL bEndSession);
  // A null path asks for a new, untitled document instead of a file.
  virtual CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
  virtual void SetDefaultTitle(CDocument* pDocument) = 0;
  virtual void LoadTemplate();
  // rpDocMatch is an output, meaningful when the answer is yesAlreadyOpen: it then names the
  // document that already has the file.
  virtual Confidence MatchDocType(LPCSTR lpszPathName, CDocument*& rpDocMatch);

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  UINT m_nIDResource;
  CRuntimeClass* m_pDocClass;
  CRuntimeClass* m_pFrameClass;
  CRuntimeClass* m_pViewClass;
  CString m_strDocStrings;  // the resource string: title\ndoc name\nnew name\n...
  HMENU m_hMenuShared = nullptr;
  HACCEL m_hAccelTable = nullptr;
  BOOL m_bAutoDelete = TRUE;
};

class PLATFORM_AFX_API CMultiDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CMultiDocTemplate)
 public:
  CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                    CRuntimeClass* pViewClass);
  ~CMultiDocTemplate() override;

  POSITION GetFirstDocPosition() const override { return m_docList.GetHeadPosition(); }
  CDocument* GetNextDoc(POSITION& rPos) const override { return (CDocument*)m_docList.GetNext(rPos); }
  void AddDocument(CDocument* pDoc) override;
  void RemoveDocument(CDocument* pDoc) override;
  CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
  void SetDefaultTitle(CDocument* pDocument) override;

  CPtrList m_docList;
  UINT m_nUntitledCount = 0;
};

class PLATFORM_AFX_API CSingleDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CSingleDocTemplate)
 public:
  CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                     CRuntimeClass* pViewClass);
  ~CSingleDocTemplate() override;

  // There is no list behind this template, so the POSITION is only a token to hand to GetNextDoc
  // and must not be used with a CPtrList.
  POSITION GetFirstDocPosition() const override;
  CDocument* GetNextDoc(POSITION& rPos) const override;
  void AddDocument(CDocument* pDoc) override;
  void RemoveDocument(CDocument* pDoc) override;
  CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
  void SetDefaultTitle(CDocument* pDocument) override;

  CDocument* m_pOnlyDoc = nullptr;
};

class PLATFORM_AFX_API CDocManager : public CObject {
  DECLARE_DYNAMIC(CDocManager)
 public:
  CDocManager();
  ~CDocManager() override;

  virtual void AddDocTemplate(CDocTemplate* pTemplate);
  virtual POSITION GetFirstDocTemplatePosition() const { return m_templateList.GetHeadPosition(); }
  virtual CDocTemplate* GetNextDocTemplate(POSITION& pos) const { return (CDocTemplate*)m_templateList.GetNext(pos); }
  virtual int GetDocumentCount();
  virtual BOOL SaveAllModified();
  virtual void CloseAllDocuments(BOOL bEndSession);
  virtual void OnFileNew();
  virtual void OnFileOpen();
  virtual CDocument* OpenDocumentFile(LPCSTR lpszFileName);
  // The base handles no DDE command; FALSE reports that, and a derived manager overrides it to act
  // on one.
  virtual BOOL OnDDECommand(LPSTR lpszCommand) { return FALSE; }

  CPtrList m_templateList;
};

// The parsed command line (ParseCommandLine / ProcessShellCommand).
class PLATFORM_AFX_API CCommandLineInfo : public CObject {
 public:
  CCommandLineInfo();
  ~CCommandLineInfo() override;
  // Takes one argument at a time. bFlag marks a switch, passed without its leading '-' or '/', and
  // bLast marks the final argument.
  virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);

  // FileNew is 0 and FileNothing is -1, so a zeroed value asks for a new document, not for no
  // action.
  enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 } m_nShellCommand;
  BOOL m_bShowSplash = TRUE;
  BOOL m_bRunEmbedded = FALSE;
  BOOL m_bRunAutomated = FALSE;
  CString m_strFileName;
};
