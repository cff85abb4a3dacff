// The MDI client of the main frame: six dock stations, the work-space background and the
// work-group files.
#include <cstring>
#include <memory>

#include "core/mainframe/mainframe.h"
#include "basekit/cipher.h"
#include "basekit/kitpath.h"
#include "basekit/screenmsg.h"
#include "basekit/tivexcept.h"
#include "bars/frame_bars.h"

namespace {

constexpr COLORREF kWorkSpaceGrey = RGB(128, 128, 128);
constexpr COLORREF kLogoMask = RGB(51, 255, 0);
constexpr int kLogoMargin = 30;
constexpr char kProfileSection[] = "MDIClient";

CMainFrame* OwnerFrame(const CWnd* pClient) {
  CWnd* pParent = pClient->GetSafeHwnd() ? pClient->GetParent() : nullptr;
  return pParent ? DYNAMIC_DOWNCAST(CMainFrame, pParent) : nullptr;
}

CString ExceptionText(CException* e) {
  char text[512] = {};
  if (!e->GetErrorMessage(text, sizeof(text))) return CString("work group file error");
  return CString(text);
}

}  // namespace

BOOL IsValidWorkGroupName(LPCSTR lpszName, int nLength) {
  if (lpszName == nullptr) return FALSE;
  const int n = nLength < 0 ? (int)strlen(lpszName) : (int)strnlen(lpszName, (size_t)nLength);
  if (n == 0 || n > MAX_PATH) return FALSE;
  if (lpszName[0] == '.') return FALSE;
  for (int i = 0; i < n; ++i) {
    const unsigned char c = (unsigned char)lpszName[i];
    if (c < 0x20 || c == 0x7F || c == '\\' || c == '/') return FALSE;
    if (c == '.' && i + 1 < n && lpszName[i + 1] == '.') return FALSE;
    // A double-byte character's trail byte is never taken for a separator.
    if (::IsDBCSLeadByte((BYTE)c) && i + 1 < n) ++i;
  }
  return TRUE;
}

IMPLEMENT_DYNAMIC(CMDIClient, CWnd)

BEGIN_MESSAGE_MAP(CMDIClient, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_NCCALCSIZE()
  ON_WM_RBUTTONDOWN()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_TIV_MDI_ESCAPE, &CMDIClient::OnStationEscape)
  ON_MESSAGE(WM_TIV_MAINFRAME_REQUEST, &CMDIClient::OnMainframeRequest)
END_MESSAGE_MAP()

CMDIClient::CMDIClient() : m_clrBack(kWorkSpaceGrey) { ResetBackground(); }

CMDIClient::~CMDIClient() { DeleteStations(); }

void CMDIClient::ResetBackground() {
  m_nOriginX = m_nOriginY = 0;
  m_nDisplayMode = 1;
  m_strLogoFile.Empty();
  m_imgLogo.DeleteImageList();
  m_nLogoWidth = m_nLogoHeight = 0;
  SetBkColor(kWorkSpaceGrey);
  if (GetSafeHwnd()) Invalidate();
}

// The work space is always grey, whatever colour is asked for.
void CMDIClient::SetBkColor(COLORREF) {
  m_clrBack = kWorkSpaceGrey;
  m_brBack.DeleteObject();
  m_brBack.CreateSolidBrush(m_clrBack);
}

void CMDIClient::DeleteStations() {
  for (CDockStation*& pStation : m_pStations) {
    if (pStation == nullptr) continue;
    if (pStation->GetSafeHwnd()) pStation->DestroyWindow();
    delete pStation;
    pStation = nullptr;
  }
}

void CMDIClient::CreateStations() {
  DeleteStations();
  for (int i = 0; i < kWorkGroupStationCount; ++i) {
    auto* pStation = new CDockStation;
    if (!pStation->Create(CRect(0, 0, 0, 0), this, kMDIClientStationFirstID + i)) {
      delete pStation;
      continue;
    }
    pStation->SetMDIModeFlag(m_bMDIMode);
    m_pStations[i] = pStation;
  }
}

BOOL CMDIClient::SubclassMDIClient(HWND hWndClient) {
  if (hWndClient == nullptr || GetSafeHwnd() != nullptr) return FALSE;
  if (!SubclassWindow(hWndClient)) return FALSE;
  CreateStations();
  if (m_bUseProfile == 1) ReadProfile();
  return TRUE;
}

int CMDIClient::GetCurrentGroup() const {
  if (CMainFrame* pFrame = OwnerFrame(this)) return pFrame->GetScreenGroup();
  return m_nCurrentGroup;
}

CDockStation* CMDIClient::GetStation(int nGroup) const {
  if (nGroup < 0 || nGroup >= kWorkGroupStationCount) return nullptr;
  return m_pStations[nGroup];
}

void CMDIClient::SelectGroup(int nGroup) {
  if (nGroup < 0 || nGroup >= kWorkGroupStationCount) return;
  m_nCurrentGroup = nGroup;
  for (int i = 0; i < kWorkGroupStationCount; ++i)
    if (m_pStations[i]) m_pStations[i]->ShowDockStation(i == nGroup ? SW_SHOW : SW_HIDE);
  if (GetSafeHwnd()) Invalidate();
}

void CMDIClient::SetMDIMode(int bMDIMode) {
  m_bMDIMode = bMDIMode ? 1 : 0;
  CRect rc(0, 0, 0, 0);
  if (GetSafeHwnd()) GetClientRect(&rc);
  for (int i = 0; i < kWorkGroupStationCount; ++i) {
    CDockStation* pStation = m_pStations[i];
    if (pStation == nullptr) continue;
    UINT nShow = m_bMDIMode || i != GetCurrentGroup() ? SWP_HIDEWINDOW : SWP_SHOWWINDOW;
    pStation->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                           SWP_FRAMECHANGED | SWP_NOZORDER | nShow);
    pStation->OnRecalcLayout(0, 0);
    pStation->SetMDIModeFlag(m_bMDIMode);
  }
  SelectGroup(GetCurrentGroup());
}

CScreenBase* CMDIClient::GetActiveScreen() const {
  CDockStation* pStation = GetCurrentStation();
  return pStation ? pStation->GetActiveScreenBase() : nullptr;
}

void CMDIClient::ShowCurrentStation(int nCmdShow) {
  if (!m_bMDIMode) return;
  if (CDockStation* pStation = GetCurrentStation()) pStation->ShowDockStation(nCmdShow);
}

void CMDIClient::ActivateScreen(CScreenBase* pScreen, int bShowOnly) {
  if (pScreen == nullptr) return;
  for (int i = 0; i < kWorkGroupStationCount; ++i) {
    CDockStation* pStation = m_pStations[i];
    if (pStation == nullptr) continue;
    CPtrList list;
    pStation->GetScreenList(list, 0);
    if (list.Find(pScreen) == nullptr) continue;
    if (bShowOnly) {
      pStation->ShowDockStation2(SW_SHOW, pScreen);
    } else {
      SelectGroup(i);
      if (CMainFrame* pFrame = OwnerFrame(this)) pFrame->SelectScreenGroup(i);
    }
    pStation->SetActiveScreenBase(pScreen);
    return;
  }
}

void CMDIClient::GetAllScreens(CPtrList& list, int nFlag) {
  for (CDockStation* pStation : m_pStations)
    if (pStation) pStation->GetScreenList(list, nFlag);
}

void CMDIClient::GetAllScreens(CPtrArray& list, int nFlag) {
  for (CDockStation* pStation : m_pStations)
    if (pStation) pStation->GetScreenList(list, nFlag);
}

void CMDIClient::GetGroupButtonScreens(int nGroup, CPtrArray& screens) {
  screens.RemoveAll();
  CDockStation* pStation = GetStation(nGroup);
  CPtrArray* pList = pStation ? pStation->GetBtnScreenList() : nullptr;
  if (pList == nullptr) return;
  for (INT_PTR i = 0; i < pList->GetSize(); ++i) screens.Add(pList->GetAt(i));
}

BOOL CMDIClient::HasAnyScreen() {
  for (CDockStation* pStation : m_pStations) {
    if (pStation == nullptr) continue;
    CPtrList list;
    if (pStation->GetScreenList(list, 0) > 0 || !list.IsEmpty()) return TRUE;
  }
  return FALSE;
}

BOOL CMDIClient::CanCloseWorkSpace(int nFlag1, int nFlag2, int nFlag3) {
  for (CDockStation* pStation : m_pStations)
    if (pStation && pStation->CheckCloseWorkSpace(nFlag1, nFlag2, nFlag3) == 0) return FALSE;
  return TRUE;
}

void CMDIClient::TerminateAllScreens() {
  for (CDockStation* pStation : m_pStations)
    if (pStation) pStation->TerminateAllScreen();
}

void CMDIClient::TerminateGroupScreens(int nGroup) {
  if (CDockStation* pStation = GetStation(nGroup)) pStation->TerminateAllScreen();
}

void CMDIClient::SetModifyAllFalse() {
  for (CDockStation* pStation : m_pStations)
    if (pStation) pStation->SetModifyAllFALSE();
}

void CMDIClient::ClearStationFlags(int nValue) {
  for (CDockStation* pStation : m_pStations)
    if (pStation) pStation->m_bChanged = nValue;
}

BOOL CMDIClient::IsAnyStationChanged() const {
  for (CDockStation* pStation : m_pStations)
    if (pStation && pStation->m_bChanged) return TRUE;
  return FALSE;
}

void CMDIClient::BroadcastToScreens(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIV_SKIN_CHANGED) CDockStation::ReloadTabThemeBitmap();
  for (CDockStation* pStation : m_pStations)
    if (pStation) pStation->SendMsgToScreenBaseNDescendants(message, wParam, lParam);
}

void CMDIClient::SetNonTitlePane(int bNonTitle) {
  if (m_bMDIMode) return;
  for (CDockStation* pStation : m_pStations)
    if (pStation) pStation->SetNonTitlePane(bNonTitle);
}

void CMDIClient::StartInterlocking(CScreenBase* pScreen, void* pData, int bAllGroups) {
  if (pScreen == nullptr) return;
  if (!m_bMDIMode) {
    pScreen->StartChainLinkInterlocking(pData);
    return;
  }
  int nValue = 0;
  for (CDockStation* pStation : m_pStations)
    if (pStation && pStation->GetScreenInterlockingGroupValue(pScreen, nValue) == 1) break;
  if (nValue == 0) return;
  if (CDockStation* pCurrent = GetCurrentStation()) pCurrent->StartMDIInterlocking(pScreen, pData, nValue);
  if (!bAllGroups) return;
  for (int i = 0; i < kWorkGroupStationCount; ++i)
    if (i != GetCurrentGroup() && m_pStations[i]) m_pStations[i]->StartMDIInterlocking(pScreen, pData, nValue);
}

// ---------------------------------------------------------------------------------------
// Background

BOOL CMDIClient::LoadLogo(LPCSTR, UINT nLoadFlags) {
  CString path = GetCurrentDirectoryA() + "\\SysFiles\\default\\Image\\img_logo.bmp";
  m_strLogoFile = path;
  HBITMAP hBitmap = (HBITMAP)::LoadImage(nullptr, path, IMAGE_BITMAP, 0, 0, nLoadFlags | LR_LOADFROMFILE);
  if (hBitmap == nullptr) return FALSE;
  CBitmap bitmap;
  bitmap.Attach(hBitmap);
  m_imgLogo.DeleteImageList();
  if (GetSafeHwnd()) Invalidate();
  BITMAP info{};
  bitmap.GetBitmap(&info);
  m_nLogoWidth = info.bmWidth;
  m_nLogoHeight = info.bmHeight;
  if (m_imgLogo.Create(m_nLogoWidth, m_nLogoHeight, ILC_COLORDDB | ILC_MASK, 1, 1)) m_imgLogo.Add(&bitmap, kLogoMask);
  SetBkColor(m_clrBack);
  bitmap.DeleteObject();
  return TRUE;
}

void CMDIClient::ReadProfile() {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) return;
  m_nDisplayMode = (int)pApp->GetProfileInt(kProfileSection, "DisplayMode", 0);
  m_nOriginX = (int)pApp->GetProfileInt(kProfileSection, "OriginX", 0);
  m_nOriginY = (int)pApp->GetProfileInt(kProfileSection, "OriginY", 0);
  SetBkColor((COLORREF)pApp->GetProfileInt(kProfileSection, "BkColor", ::GetSysColor(COLOR_APPWORKSPACE)));
  m_strLogoFile = pApp->GetProfileString(kProfileSection, "FileName", "");
  if (!m_strLogoFile.IsEmpty()) LoadLogo(m_strLogoFile, LR_LOADMAP3DCOLORS);
}

void CMDIClient::WriteProfile() {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) return;
  pApp->WriteProfileInt(kProfileSection, "DisplayMode", m_nDisplayMode);
  pApp->WriteProfileInt(kProfileSection, "OriginX", m_nOriginX);
  pApp->WriteProfileInt(kProfileSection, "OriginY", m_nOriginY);
  pApp->WriteProfileInt(kProfileSection, "BkColor", (int)m_clrBack);
  pApp->WriteProfileString(kProfileSection, "FileName", m_strLogoFile);
}

void CMDIClient::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillRect(&rc, &m_brBack);
  if (!m_bMDIMode || m_imgLogo.GetSafeHandle() == nullptr) return;
  CDC mem;
  if (!mem.CreateCompatibleDC(&dc)) return;
  CBitmap buffer;
  if (!buffer.CreateCompatibleBitmap(&dc, m_nLogoWidth, m_nLogoHeight)) return;
  CBitmap* pOld = mem.SelectObject(&buffer);
  CRect rcLogo(0, 0, m_nLogoWidth, m_nLogoHeight);
  mem.FillRect(&rcLogo, &m_brBack);
  m_imgLogo.Draw(&mem, 0, CPoint(0, 0), ILD_TRANSPARENT);
  dc.BitBlt(rc.right - kLogoMargin - m_nLogoWidth, rc.bottom - kLogoMargin - m_nLogoHeight, m_nLogoWidth,
            m_nLogoHeight, &mem, 0, 0, SRCCOPY);
  mem.SelectObject(pOld);
}

BOOL CMDIClient::OnEraseBkgnd(CDC*) { return TRUE; }

void CMDIClient::OnSize(UINT nType, int cx, int cy) {
  if (m_bMDIMode) {
    if (nType != SIZE_MINIMIZED && m_nDisplayMode != 0) Invalidate();
  } else {
    for (CDockStation* pStation : m_pStations)
      if (pStation && pStation->GetSafeHwnd()) pStation->MoveWindow(0, 0, cx, cy, TRUE);
  }
  CWnd::OnSize(nType, cx, cy);
}

// No sunken edge: the client area reaches 2 pixels further on every side, never beyond
// the window itself.
void CMDIClient::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp) {
  if (lpncsp == nullptr) return CWnd::OnNcCalcSize(bCalcValidRects, lpncsp);
  const RECT rcWindow = lpncsp->rgrc[0];
  ::InflateRect(&lpncsp->rgrc[0], 2, 2);
  CWnd::OnNcCalcSize(bCalcValidRects, lpncsp);
  ::IntersectRect(&lpncsp->rgrc[0], &lpncsp->rgrc[0], &rcWindow);
}

void CMDIClient::OnRButtonDown(UINT nFlags, CPoint point) {
  if (CMainFrame* pFrame = OwnerFrame(this)) {
    if (CWnd* pBar = pFrame->GetMainToolbar(); pBar && pBar->GetSafeHwnd()) {
      CPoint pt = point;
      MapWindowPoints(pFrame, &pt, 1);
      pBar->SendMessage(WM_RBUTTONDOWN, nFlags, MAKELPARAM(pt.x, pt.y));
    }
  }
  CWnd::OnRButtonDown(nFlags, point);
}

void CMDIClient::OnDestroy() {
  if (m_bUseProfile == 1) WriteProfile();
  DeleteStations();
  CWnd::OnDestroy();
}

LRESULT CMDIClient::OnStationEscape(WPARAM, LPARAM) {
  if (CDockStation* pStation = GetCurrentStation()) pStation->OnEscape();
  return 0;
}

LRESULT CMDIClient::OnMainframeRequest(WPARAM, LPARAM lParam) {
  auto* pRequest = reinterpret_cast<MAINFRAME_REQUEST*>(lParam);
  if (pRequest == nullptr || pRequest->nRequestCode != kRequestStationGroup) return 1;
  auto* pQuery = static_cast<const STATION_GROUP_QUERY*>(pRequest->pData);
  if (pQuery == nullptr) return 1;
  if (pQuery->nWord == 1) return GetCurrentGroup();
  if (pQuery->nWord != 0) return 1;
  const CDockStation* pStation = pQuery->pStation;
  for (int i = 0; i < kWorkGroupStationCount; ++i)
    if (pStation != nullptr && m_pStations[i] == pStation) return i;
  return 0;
}

// ---------------------------------------------------------------------------------------
// Work-group files

// Writes the plain file: magic, five words, the layout block, the stations' data and the
// tab-title value. Throws on any error.
void CMDIClient::WriteWorkGroup(CFile& file, int nTabTitle) {
  file.Write(kWorkGroupMagic, kWorkGroupMagicLength);
  std::unique_ptr<BYTE[]> block(new BYTE[kWorkGroupLayoutSize]);
  memset(block.get(), 0, kWorkGroupLayoutSize);
  {
    CArchive arFile(&file, CArchive::store, 4096);
    arFile << (int)1 << (int)2 << (int)m_bMDIMode << (int)kWorkGroupStationCount << (int)GetCurrentGroup();
    arFile.Write(block.get(), kWorkGroupLayoutSize);  // placeholder
    // A fixed memory file: a station writing past the block raises a memory error.
    CMemFile memLayout(block.get(), kWorkGroupLayoutSize, 0);
    CArchive arLayout(&memLayout, CArchive::store, 4096);
    for (CDockStation* pStation : m_pStations) {
      if (pStation == nullptr) AfxThrowArchiveException(CArchiveException::genericException, nullptr);
      CPtrList list;
      pStation->GetScreenList(list, 0);
      int nIndex = 0;
      for (POSITION pos = list.GetHeadPosition(); pos;)
        static_cast<CScreenBase*>(list.GetNext(pos))->m_nSerialIndex = nIndex++;
      if (m_bMDIMode) {
        pStation->MDIScreenSerilize(arLayout, arFile);
      } else {
        pStation->DockTabSerialize(arLayout, arFile);
        pStation->FloatTabSerialize(arLayout, arFile);
      }
    }
    arFile << (int)nTabTitle;
    arFile.Close();
    arLayout.Close();  // flushes into the block
    memLayout.Detach();
  }
  file.Seek(kWorkGroupLayoutOffset, CFile::begin);
  file.Write(block.get(), kWorkGroupLayoutSize);
  file.Flush();
}

int CMDIClient::SaveWorkGroup(LPCSTR lpszPath, int nTabTitle) {
  m_strLastError.Empty();
  // The plain file is built in memory, then enciphered into the target, which FileEncode
  // replaces atomically: the old file survives a failure.
  CMemFile plain(64 * 1024);
  try {
    WriteWorkGroup(plain, nTabTitle);
    plain.SeekToBegin();
    FileEncode(plain, lpszPath, kWorkGroupMagicLength);
  } catch (CException* e) {
    m_strLastError = ExceptionText(e);
    e->Delete();
    ScreenMsgBox(5, 0, OwnerFrame(this), MB_OK | MB_ICONSTOP, m_strLastError);
    return 0;  // nothing saved: the stations stay marked changed
  }
  ClearStationFlags(0);
  SetModifyAllFalse();
  return 1;
}

// Reads the six stations from a loading archive placed after the five header words.
void CMDIClient::ReadStations(CArchive& ar, int bFileMDIMode) {
  std::unique_ptr<BYTE[]> block(new BYTE[kWorkGroupLayoutSize]);
  if (ar.Read(block.get(), kWorkGroupLayoutSize) != kWorkGroupLayoutSize)
    AfxThrowArchiveException(CArchiveException::endOfFile, nullptr);
  CMemFile memLayout(block.get(), kWorkGroupLayoutSize, 0);
  CArchive arLayout(&memLayout, CArchive::load, 4096);
  for (CDockStation* pStation : m_pStations) {
    if (pStation == nullptr) AfxThrowArchiveException(CArchiveException::genericException, nullptr);
    pStation->SetMDIModeFlag(bFileMDIMode);
    pStation->ShowDockStation(SW_HIDE);
    if (bFileMDIMode) {
      pStation->MDIScreenSerilize(arLayout, ar);
    } else {
      pStation->DockTabSerialize(arLayout, ar);
      pStation->FloatTabSerialize(arLayout, ar);
      pStation->OnRecalcLayout(0, 0);
    }
    CPtrList list;
    pStation->GetScreenList(list, 0);
    int nGiven = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
      auto* pScreen = static_cast<CScreenBase*>(list.GetNext(pos));
      if (pScreen->GetBtnIndex() == 0) pScreen->SetBtnIndex(++nGiven);
    }
    pStation->m_nBtnCount = nGiven > 0 ? nGiven : (int)list.GetCount();
    for (POSITION pos = list.GetHeadPosition(); pos;)
      static_cast<CScreenBase*>(list.GetNext(pos))->OnInitialScreenBase(1);
  }
  for (CDockStation* pStation : m_pStations) {
    CPtrList list;
    pStation->GetScreenList(list, 0);
    for (POSITION pos = list.GetHeadPosition(); pos;)
      static_cast<CScreenBase*>(list.GetNext(pos))->OnInitialScreenBaseFinished(1);
  }
  arLayout.Close();
  memLayout.Detach();
}

int CMDIClient::LoadWorkGroup(LPCSTR lpszPath, int* pTabTitle) {
  TerminateAllScreens();
  DWORD attr = ::GetFileAttributes(lpszPath);
  if (attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY))
    ::SetFileAttributes(lpszPath, attr & ~(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  CFile source;
  if (!source.Open(lpszPath, CFile::modeReadWrite | CFile::modeNoTruncate | CFile::shareDenyWrite)) return 0;
  char magic[kWorkGroupMagicLength] = {};
  UINT nRead = source.Read(magic, kWorkGroupMagicLength);
  if (nRead < kWorkGroupMagicLength || memcmp(magic, kWorkGroupMagic, kWorkGroupMagicLength) != 0) {
    source.Close();
    AfxThrowGeneralTivException(0);
  }
  int nGroup = 0;
  try {
    source.SeekToBegin();
    CFile plain;
    FileDecode(source, plain, kWorkGroupMagicLength);
    source.Close();
    {
      CArchive ar(&plain, CArchive::load, 4096);
      int nFormat1 = 0, nFormat2 = 0, bFileMDIMode = 0, nCount = 0;
      ar >> nFormat1 >> nFormat2 >> bFileMDIMode >> nCount >> nGroup;
      if (nGroup > 6) nGroup = 0;
      const BOOL bRead = nFormat1 >= 1 && nFormat2 >= 1 && nCount == kWorkGroupStationCount && nGroup >= 0 &&
                         nGroup < kWorkGroupStationCount;
      if (bRead) {
        ReadStations(ar, bFileMDIMode ? 1 : 0);
        if (nFormat2 >= 2) {
          int nTabTitle = 0;
          ar >> nTabTitle;
          if (pTabTitle != nullptr) *pTabTitle = nTabTitle;
        }
      }
      ar.Close();
    }
    plain.Close();  // the deciphered copy goes with its handle
  } catch (CException* e) {
    e->Delete();
    return 0;
  }
  // No group 6 or below 0 exists: such a file shows group 0.
  if (nGroup < 0 || nGroup >= kWorkGroupStationCount) nGroup = 0;
  SetMDIMode(m_bMDIMode);
  SelectGroup(nGroup);
  if (CMainFrame* pFrame = OwnerFrame(this)) pFrame->SelectScreenGroup(nGroup);
  return 1;
}
