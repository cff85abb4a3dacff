// Views, documents, document templates, the document manager and the command line.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "afximpl.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"

IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CScrollView, CView)
IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CDocManager, CObject)

// ---------------------------------------------------------------------------------------
// CView.

BEGIN_MESSAGE_MAP(CView, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_MOUSEACTIVATE()
  ON_MESSAGE_VOID(WM_INITIALUPDATE, &CView::OnInitialUpdate)
END_MESSAGE_MAP()

CView::CView() = default;

CView::~CView() {
  if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) {
    afximpl::RegisterStandardClasses();
    cs.lpszClass = AFX_WNDFRAMEORVIEW;
  }
  cs.style |= WS_CLIPSIBLINGS;
  return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  CCreateContext* pContext = (CCreateContext*)lpcs->lpCreateParams;
  if (pContext && pContext->m_pCurrentDoc) pContext->m_pCurrentDoc->AddView(this);
  return 0;
}

void CView::OnDestroy() {
  CFrameWnd* pFrame = GetParentFrame();
  if (pFrame && pFrame->GetActiveView() == this) pFrame->SetActiveView(nullptr);
  CWnd::OnDestroy();
}

void CView::PostNcDestroy() { delete this; }

void CView::OnPaint() {
  CPaintDC dc(this);
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  int nResult = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
  if (nResult == MA_NOACTIVATE || nResult == MA_NOACTIVATEANDEAT) return nResult;
  CFrameWnd* pParentFrame = GetParentFrame();
  if (pParentFrame) pParentFrame->SetActiveView(this);
  return nResult;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView* pSender, LPARAM, CObject*) {
  if (pSender != this) Invalidate(TRUE);
}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*) {
  if (bActivate && pActivateView == this) {
    CFrameWnd* pFrame = GetParentFrame();
    CWnd* pTop = pFrame ? pFrame->GetTopLevelParent() : nullptr;
    if (pTop && ::GetFocus() != m_hWnd && pFrame->IsWindowVisible() && ::GetActiveWindow() == pTop->m_hWnd)
      SetFocus();
  }
}

void CView::OnActivateFrame(UINT, CFrameWnd*) {}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  _AFX_THREAD_STATE* st = AfxGetThreadState();
  CView* old = st->m_pRoutingView;
  st->m_pRoutingView = this;
  BOOL handled = CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) ||
                 (m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo));
  st->m_pRoutingView = old;
  return handled;
}

// ---------------------------------------------------------------------------------------
// CScrollView. The scroll position is kept by the view; the window's scroll bars follow
// once the window manager has them.

const SIZE CScrollView::sizeDefault = {0, 0};

BEGIN_MESSAGE_MAP(CScrollView, CView)
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CScrollView::CScrollView() = default;

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine) {
  m_nMapMode = nMapMode;
  m_totalLog = sizeTotal;
  m_pageDev = sizePage;
  m_lineDev = sizeLine;
  if (m_pageDev.cx == 0) m_pageDev.cx = m_totalLog.cx / 10;
  if (m_pageDev.cy == 0) m_pageDev.cy = m_totalLog.cy / 10;
  if (m_lineDev.cx == 0) m_lineDev.cx = m_pageDev.cx / 10;
  if (m_lineDev.cy == 0) m_lineDev.cy = m_pageDev.cy / 10;
  ScrollToPosition(m_ptScroll);
}

void CScrollView::ScrollToPosition(POINT pt) {
  CRect client;
  if (m_hWnd) GetClientRect(&client);
  int maxX = m_totalLog.cx - client.Width(), maxY = m_totalLog.cy - client.Height();
  if (pt.x > maxX) pt.x = maxX;
  if (pt.y > maxY) pt.y = maxY;
  if (pt.x < 0) pt.x = 0;
  if (pt.y < 0) pt.y = 0;
  if (pt.x != m_ptScroll.x || pt.y != m_ptScroll.y) {
    m_ptScroll = pt;
    if (m_hWnd) Invalidate();
  }
}

BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll) {
  CPoint before = m_ptScroll;
  CPoint target(m_ptScroll.x + sizeScroll.cx, m_ptScroll.y + sizeScroll.cy);
  if (!bDoScroll) return target != before;
  ScrollToPosition(target);
  return m_ptScroll != before;
}

int CScrollView::ScrollCode(int nBar, UINT nSBCode, UINT nPos) const {
  int line = nBar ? m_lineDev.cy : m_lineDev.cx;
  int page = nBar ? m_pageDev.cy : m_pageDev.cx;
  int cur = nBar ? m_ptScroll.y : m_ptScroll.x;
  int total = nBar ? m_totalLog.cy : m_totalLog.cx;
  switch (nSBCode) {
    case 0: return -line;              // SB_LINEUP
    case 1: return line;               // SB_LINEDOWN
    case 2: return -page;              // SB_PAGEUP
    case 3: return page;               // SB_PAGEDOWN
    case 4:                            // SB_THUMBPOSITION
    case 5: return (int)nPos - cur;    // SB_THUMBTRACK
    case 6: return -cur;               // SB_TOP
    case 7: return total - cur;        // SB_BOTTOM
    default: return 0;
  }
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (pScrollBar && pScrollBar->m_hWnd) return CView::OnHScroll(nSBCode, nPos, pScrollBar);
  OnScrollBy(CSize(ScrollCode(0, nSBCode, nPos), 0));
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (pScrollBar && pScrollBar->m_hWnd) return CView::OnVScroll(nSBCode, nPos, pScrollBar);
  OnScrollBy(CSize(0, ScrollCode(1, nSBCode, nPos)));
}

BOOL CScrollView::OnMouseWheel(UINT, short zDelta, CPoint) {
  int lines = zDelta / WHEEL_DELTA * 3;
  return OnScrollBy(CSize(0, -lines * m_lineDev.cy));
}

void CScrollView::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  ScrollToPosition(m_ptScroll);
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) { CView::OnPrepareDC(pDC, pInfo); }

// ---------------------------------------------------------------------------------------
// CDocument.

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
  ON_COMMAND(ID_FILE_CLOSE, &CDocument::OnFileClose)
  ON_COMMAND(ID_FILE_SAVE, &CDocument::OnFileSave)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

CDocument::~CDocument() {
  // Views that still point here forget their document.
  POSITION pos = m_viewList.GetHeadPosition();
  while (pos) static_cast<CView*>(m_viewList.GetNext(pos))->m_pDocument = nullptr;
  m_viewList.RemoveAll();
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCSTR lpszTitle) {
  m_strTitle = lpszTitle;
  POSITION pos = GetFirstViewPosition();
  while (pos) {
    CView* pView = GetNextView(pos);
    if (CFrameWnd* pFrame = pView->GetParentFrame()) pFrame->OnUpdateFrameTitle(TRUE);
  }
}

void CDocument::SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU) {
  m_strPathName = lpszPathName;
  CString name = lpszPathName;
  int slash = name.ReverseFind('/');
  int back = name.ReverseFind('\\');
  if (back > slash) slash = back;
  SetTitle(slash >= 0 ? name.Mid(slash + 1) : name);
  if (bAddToMRU && AfxGetApp()) AfxGetApp()->AddToRecentFileList(lpszPathName);
}

void CDocument::AddView(CView* pView) {
  m_viewList.AddTail(pView);
  pView->m_pDocument = this;
  OnChangedViewList();
}

void CDocument::RemoveView(CView* pView) {
  POSITION pos = m_viewList.Find(pView);
  if (!pos) return;
  m_viewList.RemoveAt(pos);
  pView->m_pDocument = nullptr;
  OnChangedViewList();
}

void CDocument::OnChangedViewList() {
  // A document without views goes away (when it deletes itself).
  if (m_viewList.IsEmpty() && m_bAutoDelete) {
    OnCloseDocument();
    return;
  }
  UpdateFrameCounts();
}

void CDocument::UpdateFrameCounts() {
  int nFrames = 0;
  CPtrList frames;
  POSITION pos = GetFirstViewPosition();
  while (pos) {
    CFrameWnd* pFrame = GetNextView(pos)->GetParentFrame();
    if (pFrame && !frames.Find(pFrame)) {
      frames.AddTail(pFrame);
      ++nFrames;
    }
  }
  int n = 1;
  pos = frames.GetHeadPosition();
  while (pos) {
    CFrameWnd* pFrame = (CFrameWnd*)frames.GetNext(pos);
    pFrame->m_nWindow = nFrames == 1 ? 0 : n++;
  }
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
  POSITION pos = GetFirstViewPosition();
  while (pos) {
    CView* pView = GetNextView(pos);
    if (pView != pSender) pView->OnUpdate(pSender, lHint, pHint);
  }
}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.Empty();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR lpszPathName) {
  CFile file;
  CFileException fe;
  if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe)) {
    ReportSaveLoadException(lpszPathName, &fe, FALSE, 0);
    return FALSE;
  }
  DeleteContents();
  SetModifiedFlag(TRUE);
  try {
    CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
    ar.m_pDocument = this;
    Serialize(ar);
    ar.Close();
  } catch (CException* e) {
    file.Abort();
    DeleteContents();
    ReportSaveLoadException(lpszPathName, e, FALSE, 0);
    e->Delete();
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCSTR lpszPathName) {
  // The archive goes into the replacement's temporary file; Commit puts it in place.
  platform::AtomicFile replacement;
  auto reportLastError = [&]() {
    LONG os = (LONG)::GetLastError();
    CFileException error(CFileException::OsErrorToException(os), os, lpszPathName);
    ReportSaveLoadException(lpszPathName, &error, TRUE, 0);
    return FALSE;
  };
  if (!replacement.Open(platform::ResolvePath(lpszPathName))) return reportLastError();
  CFile file;
  CFileException fe;
  if (!file.Open(platform::ToSystemPath(replacement.TempPath()).c_str(), CFile::modeWrite | CFile::shareExclusive,
                 &fe)) {
    ReportSaveLoadException(lpszPathName, &fe, TRUE, 0);
    return FALSE;
  }
  try {
    CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
    ar.m_pDocument = this;
    Serialize(ar);
    ar.Close();
    file.Close();
  } catch (CException* e) {
    file.Abort();
    replacement.Abandon();
    ReportSaveLoadException(lpszPathName, e, TRUE, 0);
    e->Delete();
    return FALSE;
  }
  if (!replacement.Commit()) return reportLastError();
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::ReportSaveLoadException(LPCSTR lpszPathName, CException* e, BOOL bSaving, UINT) {
  char message[512] = {};
  if (!e || !e->GetErrorMessage(message, sizeof message))
    std::snprintf(message, sizeof message, bSaving ? "Cannot save %s." : "Cannot open %s.",
                  lpszPathName ? lpszPathName : "");
  AfxMessageBox(message, MB_ICONEXCLAMATION);
}

void CDocument::OnCloseDocument() {
  BOOL bAutoDelete = m_bAutoDelete;
  m_bAutoDelete = FALSE;  // the views going away must not delete us halfway
  while (!m_viewList.IsEmpty()) {
    CView* pView = (CView*)m_viewList.GetHead();
    CFrameWnd* pFrame = pView->GetParentFrame();
    if (pFrame) {
      PreCloseFrame(pFrame);
      pFrame->DestroyWindow();
    } else {
      pView->DestroyWindow();
    }
    if (!m_viewList.IsEmpty() && (CView*)m_viewList.GetHead() == pView) RemoveView(pView);
  }
  m_bAutoDelete = bAutoDelete;
  DeleteContents();
  if (m_bAutoDelete) delete this;
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrameArg) {
  POSITION pos = GetFirstViewPosition();
  while (pos) {
    CFrameWnd* pFrame = GetNextView(pos)->GetParentFrame();
    if (pFrame && pFrame != pFrameArg) return TRUE;  // another frame stays open
  }
  return SaveModified();
}

BOOL CDocument::SaveModified() {
  if (!IsModified()) return TRUE;
  CString prompt;
  prompt.Format("Save changes to %s?", m_strPathName.IsEmpty() ? m_strTitle.GetString() : m_strPathName.GetString());
  switch (AfxMessageBox(prompt, MB_YESNOCANCEL)) {
    case IDCANCEL:
      return FALSE;
    case IDYES:
      return m_strPathName.IsEmpty() ? FALSE : OnSaveDocument(m_strPathName);
    default:
      return TRUE;
  }
}

void CDocument::OnFileClose() {
  if (!SaveModified()) return;
  OnCloseDocument();
}

void CDocument::OnFileSave() {
  if (!m_strPathName.IsEmpty()) OnSaveDocument(m_strPathName);
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---------------------------------------------------------------------------------------
// Templates.

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass) {}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate() {
  if (m_strDocStrings.IsEmpty()) afximpl::LoadString(m_nIDResource, m_strDocStrings);
}

BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const {
  return AfxExtractSubString(rString, m_strDocStrings, (int)index);
}

void CDocTemplate::AddDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = this; }

void CDocTemplate::RemoveDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = nullptr; }

CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCSTR lpszPathName, CDocument*& rpDocMatch) {
  rpDocMatch = nullptr;
  POSITION pos = GetFirstDocPosition();
  while (pos) {
    CDocument* pDoc = GetNextDoc(pos);
    if (pDoc->GetPathName().CompareNoCase(lpszPathName) == 0) {
      rpDocMatch = pDoc;
      return yesAlreadyOpen;
    }
  }
  CString ext;
  if (GetDocString(ext, filterExt) && !ext.IsEmpty()) {
    CString path = lpszPathName;
    if (path.GetLength() >= ext.GetLength() && path.Right(ext.GetLength()).CompareNoCase(ext) == 0)
      return yesAttemptNative;
  }
  return yesAttemptForeign;
}

CDocument* CDocTemplate::CreateNewDocument() {
  if (!m_pDocClass) return nullptr;
  CObject* pObject = m_pDocClass->CreateObject();
  CDocument* pDocument = pObject && pObject->IsKindOf(RUNTIME_CLASS(CDocument)) ? (CDocument*)pObject : nullptr;
  if (!pDocument) {
    delete pObject;
    return nullptr;
  }
  AddDocument(pDocument);
  return pDocument;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
  if (!m_pFrameClass) return nullptr;
  CCreateContext context;
  context.m_pCurrentFrame = pOther;
  context.m_pCurrentDoc = pDoc;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pNewDocTemplate = this;
  CObject* pObject = m_pFrameClass->CreateObject();
  CFrameWnd* pFrame = pObject && pObject->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? (CFrameWnd*)pObject : nullptr;
  if (!pFrame) {
    delete pObject;
    return nullptr;
  }
  CWnd* pParent = nullptr;
  if (pFrame->IsKindOf(RUNTIME_CLASS(CMDIChildWnd))) pParent = AfxGetMainWnd();
  if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, pParent, &context)) return nullptr;
  return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
  pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

BOOL CDocTemplate::SaveAllModified() {
  POSITION pos = GetFirstDocPosition();
  while (pos) {
    if (!GetNextDoc(pos)->SaveModified()) return FALSE;
  }
  return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
  POSITION pos = GetFirstDocPosition();
  while (pos) {
    CDocument* pDoc = GetNextDoc(pos);
    pDoc->OnCloseDocument();
    pos = GetFirstDocPosition();  // the list changed
  }
}

BOOL CDocTemplate::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {
  LoadTemplate();
}

CMultiDocTemplate::~CMultiDocTemplate() {
  POSITION pos = m_docList.GetHeadPosition();
  while (pos) static_cast<CDocument*>(m_docList.GetNext(pos))->m_pDocTemplate = nullptr;
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc) {
  CDocTemplate::AddDocument(pDoc);
  m_docList.AddTail(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc) {
  CDocTemplate::RemoveDocument(pDoc);
  if (POSITION pos = m_docList.Find(pDoc)) m_docList.RemoveAt(pos);
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument) {
  CString name;
  if (!GetDocString(name, docName) || name.IsEmpty()) name = "Untitled";
  CString title;
  title.Format("%s%u", name.GetString(), m_nUntitledCount + 1);
  pDocument->SetTitle(title);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible) {
  CDocument* pDocument = CreateNewDocument();
  if (!pDocument) {
    AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
    return nullptr;
  }
  BOOL bAutoDelete = pDocument->m_bAutoDelete;
  pDocument->m_bAutoDelete = FALSE;  // a failed frame must not delete the document
  CFrameWnd* pFrame = CreateNewFrame(pDocument, nullptr);
  pDocument->m_bAutoDelete = bAutoDelete;
  if (!pFrame) {
    AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
    delete pDocument;
    return nullptr;
  }
  if (!lpszPathName) {
    SetDefaultTitle(pDocument);
    if (!bMakeVisible) pDocument->m_bEmbedded = TRUE;
    if (!pDocument->OnNewDocument()) {
      pFrame->DestroyWindow();
      return nullptr;
    }
    ++m_nUntitledCount;
  } else {
    if (!pDocument->OnOpenDocument(lpszPathName)) {
      pFrame->DestroyWindow();
      return nullptr;
    }
    pDocument->SetPathName(lpszPathName);
  }
  InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
  return pDocument;
}

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                       CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {
  LoadTemplate();
}

CSingleDocTemplate::~CSingleDocTemplate() {
  if (m_pOnlyDoc) m_pOnlyDoc->m_pDocTemplate = nullptr;
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const { return m_pOnlyDoc ? BEFORE_START_POSITION : nullptr; }

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const {
  CDocument* pDoc = rPos == BEFORE_START_POSITION ? m_pOnlyDoc : nullptr;
  rPos = nullptr;
  return pDoc;
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc) {
  CDocTemplate::AddDocument(pDoc);
  m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc) {
  CDocTemplate::RemoveDocument(pDoc);
  if (m_pOnlyDoc == pDoc) m_pOnlyDoc = nullptr;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument) {
  CString name;
  if (!GetDocString(name, docName) || name.IsEmpty()) name = "Untitled";
  pDocument->SetTitle(name);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible) {
  CDocument* pDocument = m_pOnlyDoc;
  CFrameWnd* pFrame = nullptr;
  BOOL bCreated = FALSE;
  if (pDocument) {
    if (!pDocument->SaveModified()) return nullptr;
    POSITION pos = pDocument->GetFirstViewPosition();
    if (pos) pFrame = pDocument->GetNextView(pos)->GetParentFrame();
  } else {
    pDocument = CreateNewDocument();
    if (!pDocument) {
      AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
      return nullptr;
    }
    bCreated = TRUE;
    BOOL bAutoDelete = pDocument->m_bAutoDelete;
    pDocument->m_bAutoDelete = FALSE;
    pFrame = CreateNewFrame(pDocument, nullptr);
    pDocument->m_bAutoDelete = bAutoDelete;
    if (!pFrame) {
      AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
      delete pDocument;
      return nullptr;
    }
  }
  if (!lpszPathName) {
    SetDefaultTitle(pDocument);
    if (!pDocument->OnNewDocument()) {
      if (bCreated) pFrame->DestroyWindow();
      return nullptr;
    }
  } else {
    if (!pDocument->OnOpenDocument(lpszPathName)) {
      if (bCreated) pFrame->DestroyWindow();
      return nullptr;
    }
    pDocument->SetPathName(lpszPathName);
  }
  CWinApp* pApp = AfxGetApp();
  if (bCreated && pApp && !pApp->m_pMainWnd) pApp->m_pMainWnd = pFrame;
  InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
  return pDocument;
}

// ---------------------------------------------------------------------------------------
// CDocManager.

CDocManager::CDocManager() = default;

CDocManager::~CDocManager() {
  POSITION pos = m_templateList.GetHeadPosition();
  while (pos) {
    CDocTemplate* pTemplate = (CDocTemplate*)m_templateList.GetNext(pos);
    if (pTemplate->m_bAutoDelete) delete pTemplate;
  }
  m_templateList.RemoveAll();
}

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate) {
  if (!pTemplate) return;
  pTemplate->LoadTemplate();
  m_templateList.AddTail(pTemplate);
}

int CDocManager::GetDocumentCount() {
  int n = 0;
  POSITION pos = GetFirstDocTemplatePosition();
  while (pos) {
    CDocTemplate* pTemplate = GetNextDocTemplate(pos);
    POSITION docPos = pTemplate->GetFirstDocPosition();
    while (docPos) {
      pTemplate->GetNextDoc(docPos);
      ++n;
    }
  }
  return n;
}

BOOL CDocManager::SaveAllModified() {
  POSITION pos = GetFirstDocTemplatePosition();
  while (pos) {
    if (!GetNextDocTemplate(pos)->SaveAllModified()) return FALSE;
  }
  return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL bEndSession) {
  POSITION pos = GetFirstDocTemplatePosition();
  while (pos) GetNextDocTemplate(pos)->CloseAllDocuments(bEndSession);
}

void CDocManager::OnFileNew() {
  if (m_templateList.IsEmpty()) {
    AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
    return;
  }
  // With several templates the user chooses one; the first stands in until that dialog exists.
  CDocTemplate* pTemplate = (CDocTemplate*)m_templateList.GetHead();
  pTemplate->OpenDocumentFile(nullptr);
}

void CDocManager::OnFileOpen() {}

CDocument* CDocManager::OpenDocumentFile(LPCSTR lpszFileName) {
  CDocTemplate* pBestTemplate = nullptr;
  CDocument* pOpenDocument = nullptr;
  CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
  POSITION pos = GetFirstDocTemplatePosition();
  while (pos) {
    CDocTemplate* pTemplate = GetNextDocTemplate(pos);
    CDocument* pOpen = nullptr;
    CDocTemplate::Confidence match = pTemplate->MatchDocType(lpszFileName, pOpen);
    if (match > bestMatch) {
      bestMatch = match;
      pBestTemplate = pTemplate;
      pOpenDocument = pOpen;
    }
    if (match == CDocTemplate::yesAlreadyOpen) break;
  }
  if (pOpenDocument) {
    POSITION viewPos = pOpenDocument->GetFirstViewPosition();
    if (viewPos) {
      CFrameWnd* pFrame = pOpenDocument->GetNextView(viewPos)->GetParentFrame();
      if (pFrame) pFrame->ActivateFrame();
    }
    return pOpenDocument;
  }
  return pBestTemplate ? pBestTemplate->OpenDocumentFile(lpszFileName) : nullptr;
}

// ---------------------------------------------------------------------------------------
// The application's document functions and the command line.

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
  if (!m_pDocManager) m_pDocManager = new CDocManager;
  m_pDocManager->AddDocTemplate(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const {
  return m_pDocManager ? m_pDocManager->GetFirstDocTemplatePosition() : nullptr;
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const { return m_pDocManager->GetNextDocTemplate(pos); }

BOOL CWinApp::SaveAllModified() { return m_pDocManager ? m_pDocManager->SaveAllModified() : TRUE; }

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
  if (m_pDocManager) m_pDocManager->CloseAllDocuments(bEndSession);
}

void CWinApp::AddToRecentFileList(LPCSTR) {}

CDocument* CWinApp::OpenDocumentFile(LPCSTR lpszFileName) {
  return m_pDocManager ? m_pDocManager->OpenDocumentFile(lpszFileName) : nullptr;
}

void CWinApp::OnFileNew() {
  if (m_pDocManager) m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen() {
  if (m_pDocManager) m_pDocManager->OnFileOpen();
}

CCommandLineInfo::CCommandLineInfo() : m_nShellCommand(FileNew) {}
CCommandLineInfo::~CCommandLineInfo() = default;

void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL) {
  if (bFlag) {
    if (::strcasecmp(pszParam, "Embedding") == 0) {
      m_bRunEmbedded = TRUE;
      m_bShowSplash = FALSE;
    } else if (::strcasecmp(pszParam, "Automation") == 0) {
      m_bRunAutomated = TRUE;
      m_bShowSplash = FALSE;
    } else if (::strcasecmp(pszParam, "p") == 0) {
      m_nShellCommand = FilePrint;
    }
    return;
  }
  if (m_strFileName.IsEmpty()) {
    m_strFileName = pszParam;
    if (m_nShellCommand == FileNew) m_nShellCommand = FileOpen;
  }
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
  std::string line = m_lpCmdLine ? m_lpCmdLine : "";
  std::vector<std::string> args;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    std::string arg;
    if (line[i] == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string::npos) end = line.size();
      arg = line.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      size_t end = line.find(' ', i);
      if (end == std::string::npos) end = line.size();
      arg = line.substr(i, end - i);
      i = end;
    }
    args.push_back(arg);
  }
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    BOOL bFlag = !a.empty() && (a[0] == '-' || a[0] == '/');
    rCmdInfo.ParseParam(bFlag ? a.c_str() + 1 : a.c_str(), bFlag, k + 1 == args.size());
  }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
  switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
      if (!AfxGetApp()->OnCmdMsg(ID_FILE_NEW, 0, nullptr, nullptr)) OnFileNew();
      return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
      return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    case CCommandLineInfo::FileNothing:
    default:
      return TRUE;
  }
}
