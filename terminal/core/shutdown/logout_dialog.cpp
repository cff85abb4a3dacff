// The log-out dialog and its place in the closing question of the main frame.
#include "core/shutdown/logout_dialog.h"

#include <cstring>

#include "basekit/kitdata.h"
#include "basekit/kitpath.h"
#include "core/app/resource_texts.h"
#include "core/mainframe/mainframe.h"
#include "core/outside/outside_requests.h"
#include "core/protocol/window_messages.h"
#include "gateway/commdef.h"
#include "gateway/commthread.h"
#include "platform/winprofile.h"
#include "platform/winsock.h"
#include "tradewatch/accountbooks.h"

namespace {

constexpr UINT kOkBitmap = 776;
constexpr UINT kCancelBitmap = 773;
constexpr int kButtonCellWidth = 53;
constexpr int kButtonCellHeight = 22;
constexpr UINT kOkLayout = 11320;
constexpr UINT kCancelLayout = 10471;
constexpr UINT kStartLayout = 10462;
constexpr UINT kEndLayout = 10461;
constexpr UINT kUsageLayout = 10460;
constexpr UINT kWorkingLayout = 10463;
constexpr UINT kWorkingFormat = 10464;
constexpr UINT kWebLinkFileString = 61158;
constexpr char kWebLinkFileDefault[] = ".\\SysFiles\\Default\\WebLinkURL.ini";

// The background picture of the installation's language, as a path of this system.
CString BackgroundPath() {
  CString path = GetCurrentDirectoryA();
  path += IsKoreanVersion() == 'C' ? "\\SysFiles\\Default\\Image\\LogOutCha.bmp"
                                   : "\\SysFiles\\Default\\Image\\LogOutKor.bmp";
  path.Replace('\\', '/');
  return path;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTivLogOutDlg, CRGNDlg)
  ON_WM_DESTROY()
  ON_WM_NCHITTEST()
  ON_WM_PAINT()
  ON_MESSAGE(WM_TIV_RCV_DATA, &CTivLogOutDlg::OnRcvData)
  ON_UPDATE_COMMAND_UI(IDOK, &CTivLogOutDlg::OnUpdateEnable)
  ON_UPDATE_COMMAND_UI(IDCANCEL, &CTivLogOutDlg::OnUpdateEnable)
  ON_UPDATE_COMMAND_UI(10150, &CTivLogOutDlg::OnUpdateEnable)
  ON_UPDATE_COMMAND_UI(10106, &CTivLogOutDlg::OnUpdateEnable)
  ON_UPDATE_COMMAND_UI(10107, &CTivLogOutDlg::OnUpdateEnable)
  ON_UPDATE_COMMAND_UI(10108, &CTivLogOutDlg::OnUpdateEnable)
  ON_COMMAND(10150, &CTivLogOutDlg::OnRegister)
  ON_COMMAND(10106, &CTivLogOutDlg::OnOutRegister)
  ON_COMMAND(10107, &CTivLogOutDlg::OnCertHelp)
  ON_COMMAND(10108, &CTivLogOutDlg::OnHomePage)
  ON_MESSAGE(WM_KICKIDLE, &CTivLogOutDlg::OnKickIdle)
END_MESSAGE_MAP()

CTivLogOutDlg::CTivLogOutDlg(CWnd* pParent)
    : CRGNDlg(IDD_TIV_LOGOUT, pParent, "IDR_RGN1"),
      m_stcStart(RGB(0, 0, 0), DT_VCENTER),
      m_stcEnd(RGB(0, 0, 0), DT_VCENTER),
      m_stcUsage(RGB(0, 0, 0), DT_VCENTER),
      m_stcWorking(RGB(192, 0, 0), DT_VCENTER | DT_CENTER) {}

CTivLogOutDlg::~CTivLogOutDlg() {
  if (m_hBackground != nullptr) ::DeleteObject(m_hBackground);
}

INT_PTR CTivLogOutDlg::Run(LPCSTR lpszUserId, LPCSTR lpszAddress, int nWorkingOrders) {
  m_strUserId = lpszUserId != nullptr ? lpszUserId : "";
  m_strAddress = lpszAddress != nullptr ? lpszAddress : "";
  m_nWorkingOrders = nWorkingOrders > 0 ? nWorkingOrders : 0;
  return DoModal();
}

void CTivLogOutDlg::DoDataExchange(CDataExchange* pDX) {
  CRGNDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LOGOUT_START, m_stcStart);
  DDX_Control(pDX, IDC_LOGOUT_END, m_stcEnd);
  DDX_Control(pDX, IDC_LOGOUT_USAGE, m_stcUsage);
  DDX_Control(pDX, IDC_LOGOUT_WORKING, m_stcWorking);
  DDX_Control(pDX, IDOK, m_btnOK);
  DDX_Control(pDX, IDCANCEL, m_btnCancel);
}

void CTivLogOutDlg::PlaceControl(CWnd& wnd, UINT nLayoutString) {
  if (wnd.GetSafeHwnd() != nullptr) wnd.MoveWindow(ReadLayoutRect(basekit::ResourceString(nLayoutString)), FALSE);
}

BOOL CTivLogOutDlg::OnInitDialog() {
  CRGNDlg::OnInitDialog();

  m_hBackground = static_cast<HBITMAP>(::LoadImage(nullptr, BackgroundPath(), IMAGE_BITMAP, 0, 0,
                                                   LR_LOADFROMFILE | LR_CREATEDIBSECTION | LR_DEFAULTSIZE | LR_SHARED));

  CFont* pFont = &TIV_AFX_DATA::GetData().fontSmall;
  for (CGradientTransparentStatic* pLine : {&m_stcStart, &m_stcEnd, &m_stcUsage, &m_stcWorking})
    if (pFont->GetSafeHandle() != nullptr) pLine->SetFont(pFont);
  m_btnOK.SetBitmaps(kOkBitmap, kButtonCellWidth, kButtonCellHeight);
  m_btnCancel.SetBitmaps(kCancelBitmap, kButtonCellWidth, kButtonCellHeight);

  PlaceControl(m_btnOK, kOkLayout);
  PlaceControl(m_btnCancel, kCancelLayout);
  PlaceControl(m_stcStart, kStartLayout);
  PlaceControl(m_stcEnd, kEndLayout);
  PlaceControl(m_stcUsage, kUsageLayout);
  PlaceControl(m_stcWorking, kWorkingLayout);
  if (m_nWorkingOrders > 0) {
    CString count;
    count.Format("%d", m_nWorkingOrders);
    CString line;
    line.FormatMessage(basekit::ResourceString(kWorkingFormat), static_cast<LPCSTR>(count));
    m_stcWorking.SetCaption(line);
  }
  m_stcWorking.ShowWindow(m_nWorkingOrders > 0 ? SW_SHOW : SW_HIDE);

  char body[kSessionTimeBodyLen];
  BuildSessionTimeBody(m_strUserId, m_strAddress, body);
  DATA_REQRECORD request{};
  request.hdr.Init();
  request.hdr.nReserved = 1;
  request.hdr.nTrCode = kSessionTimeTrCode;
  request.pInData = body;
  CWnd* pMain = m_pParentWnd != nullptr ? m_pParentWnd : AfxGetMainWnd();
  if (pMain == nullptr || pMain->GetSafeHwnd() == nullptr) return TRUE;
  return static_cast<BOOL>(
      pMain->SendMessage(WM_TIV_REQUEST_DATA, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(&request)));
}

void CTivLogOutDlg::OnOK() { EndDialog(IDOK); }

void CTivLogOutDlg::OnCancel() { EndDialog(IDCANCEL); }

void CTivLogOutDlg::OnDestroy() {
  if (m_hBackground != nullptr) {
    ::DeleteObject(m_hBackground);
    m_hBackground = nullptr;
  }
  CRGNDlg::OnDestroy();
}

LRESULT CTivLogOutDlg::OnNcHitTest(CPoint point) {
  // The whole surface outside the buttons drags the window.
  LRESULT hit = CRGNDlg::OnNcHitTest(point);
  return hit == HTCLIENT ? HTCAPTION : hit;
}

void CTivLogOutDlg::OnPaint() {
  CPaintDC dc(this);
  if (m_hBackground == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  CDC mem;
  if (!mem.CreateCompatibleDC(&dc)) return;
  HGDIOBJ hOld = ::SelectObject(mem.GetSafeHdc(), m_hBackground);
  dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  ::SelectObject(mem.GetSafeHdc(), hOld);
}

LRESULT CTivLogOutDlg::OnRcvData(WPARAM wParam, LPARAM lParam) {
  const auto* pHead = reinterpret_cast<const DATA_RCVHEADER*>(lParam);
  if (pHead == nullptr || pHead->nTrCode != kSessionTimeTrCode) return 0;
  SESSION_TIME_LINES lines;
  const auto* pBody = reinterpret_cast<const BYTE*>(pHead) + sizeof(DATA_RCVHEADER);
  if (!ParseSessionTimeReply(pHead, pBody, static_cast<int>(wParam), basekit::ResourceString(IDS_SESSION_TIME_FORMAT), lines))
    return 0;
  m_stcStart.SetCaption(lines.strStart);
  m_stcEnd.SetCaption(lines.strEnd);
  m_stcUsage.SetCaption(lines.strUsage);
  return 1;
}

void CTivLogOutDlg::OnUpdateEnable(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

LRESULT CTivLogOutDlg::OnKickIdle(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  return 0;
}

BOOL CTivLogOutDlg::OpenWebLink(UINT nCmd) {
  LPCSTR lpszSection = nullptr, lpszKey = nullptr;
  if (!LogoutWebLinkKey(nCmd, lpszSection, lpszKey)) return FALSE;
  CString file = basekit::ResourceString(kWebLinkFileString);
  if (file.IsEmpty()) file = kWebLinkFileDefault;
  char value[260] = {};
  ::GetPrivateProfileStringA(lpszSection, lpszKey, "0", value, sizeof(value), file);
  // Only http and https addresses reach the desktop's opener; "0" and the rest do not.
  return OpenWebAddress(value, m_hWnd);
}

void CTivLogOutDlg::OnRegister() { OpenWebLink(10150); }
void CTivLogOutDlg::OnOutRegister() { OpenWebLink(10106); }
void CTivLogOutDlg::OnCertHelp() { OpenWebLink(10107); }
void CTivLogOutDlg::OnHomePage() { OpenWebLink(10108); }

// ---------------------------------------------------------------------------------------
// Main frame side

BOOL ConfirmLogOutOnClose(CMainFrame* pFrame) {
  if (pFrame == nullptr) return TRUE;
  CCommThread* pThread = nullptr;
  for (int i = pFrame->m_ConnList.GetCount() - 1; i >= 0 && pThread == nullptr; --i) {
    CONNECTION_ENTRY* pEntry = pFrame->m_ConnList.GetAt(i);
    if (pEntry != nullptr && pEntry->nState == CONN_CONNECTED) pThread = pEntry->GetThread();
  }
  if (pThread == nullptr) return TRUE;

  const char* pId = pFrame->m_LoginInfo.szLoginID;
  CString user(pId, static_cast<int>(strnlen(pId, 15)));
  CString address;
  SOCKET s = pThread->GetSocketHandle();
  sockaddr_in addr{};
  int nLen = sizeof(addr);
  if (s != INVALID_SOCKET && ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &nLen) == 0) {
    const auto* b = reinterpret_cast<const BYTE*>(&addr.sin_addr.s_addr);
    address = FormatSessionAddress(b[0], b[1], b[2], b[3]);
  }
  CTivLogOutDlg dlg(pFrame);
  return dlg.Run(user, address, books::CountWorkingOrders()) == IDOK;
}
