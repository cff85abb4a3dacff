// The automation screen: its frame, the start of restored strategies, the closing check,
// the hosts' trade notices and pop-up requests, and the saved state.
#include <cstdlib>

#include "autopanel/popupwnds.h"
#include "autopanel/screen.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "gateway/orderrecords.h"

namespace spotscreen {
enum : UINT { kCloseAsk = 8027, kCloseForced = 8026 };
// Byte positions in m_linkInfo: one flag byte at 4 and a four-byte block at 155, so the buffer
// must hold at least 159 bytes.
constexpr int kLinkFlagOffset = 4;
constexpr int kLinkBlockOffset = 155;

// Copies bytes instead of casting, as offset 155 is not aligned for a pointer. At most four bytes
// are read, matching the four that OnInitialScreenBaseFinished clears; the rest of a wider pointer
// stays zero. The caller only tests the result for null.
void* LinkBlock(const BYTE* pLinkInfo) {
  void* block = nullptr;
  std::memcpy(&block, pLinkInfo + kLinkBlockOffset, sizeof block < 4 ? sizeof block : 4);
  return block;
}
}  // namespace spotscreen

IMPLEMENT_DYNCREATE(CTivSpotScreen, CScreenBase)

BEGIN_MESSAGE_MAP(CTivSpotScreen, CScreenBase)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_TIV_INIT_SCREEN, &CTivSpotScreen::OnInitScreenNotice)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CTivSpotScreen::OnSkinChanged)
END_MESSAGE_MAP()

CTivSpotScreen::CTivSpotScreen() : CScreenBase(CScreenBase::GetScreenID("ID_SCREEN_TIVSPOT")) {}

CTivSpotScreen::~CTivSpotScreen() {
  if (m_pFrame != nullptr && m_pFrame->GetSafeHwnd() != nullptr) m_pFrame->DestroyWindow();
  delete m_pFrame;
  m_pFrame = nullptr;
}

// The frame starts with an empty rectangle and gets its size from OnSize. When its creation fails,
// -1 stops the creation of the screen and m_pFrame stays set for the destructor to delete.
int CTivSpotScreen::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CScreenBase::OnCreate(lpCreateStruct) == -1) return -1;
  autopanel::RegisterPopupClass();
  m_pFrame = new CSpotBase;
  if (!m_pFrame->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this)) return -1;
  m_pFrame->SetScreen(this);
  return 0;
}

void CTivSpotScreen::OnSize(UINT nType, int cx, int cy) {
  CScreenBase::OnSize(nType, cx, cy);
  // Size messages can come before OnCreate has made the frame, hence both checks.
  if (m_pFrame != nullptr && m_pFrame->GetSafeHwnd() != nullptr) m_pFrame->MoveWindow(0, 0, cx, cy, TRUE);
}

// WM_DESTROY reaches a parent before its children, so the hosts still exist and can be asked for
// their screen. They are collected first and closed afterwards, which keeps the walk over the
// shared entry list apart from the calls that shorten it.
void CTivSpotScreen::OnDestroy() {
  // The pop-up windows of this screen's strategies; those of another open automation screen
  // stay, as its strategies still write to them.
  CPtrArray hosts;
  const CPtrArray& entries = autopanel::PopupEntries();
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
    CWrapSpotWnd* host = static_cast<SPOT_POPUP_ENTRY*>(entries[i])->pHost;
    if (host == nullptr || host->GetScreen() == this) hosts.Add(host);
  }
  for (INT_PTR i = 0; i < hosts.GetSize(); ++i) {
    POPUP_WND_REQ request{0, 0, nullptr, static_cast<CWrapSpotWnd*>(hosts[i]), nullptr, nullptr};
    autopanel::ClosePopupWnds(&request);
  }
  CScreenBase::OnDestroy();
}

LRESULT CTivSpotScreen::OnSkinChanged(WPARAM wParam, LPARAM lParam) {
  autopanel::SendToPopupWnds(WM_TIV_SKIN_CHANGED, wParam, lParam);
  Invalidate(TRUE);
  return 0;
}

void CTivSpotScreen::OnInitialScreenBaseFinished(int bRestored) {
  CScreenBase::OnInitialScreenBaseFinished(bRestored);
  // The notice is a member because PostMessage returns before it is handled; a local would be gone
  // by then. The flag bit and the cleared block set here are what OnInitScreenNotice checks before
  // it starts anything.
  m_startNotice = {autopanel::kStartNoticeCode, m_linkInfo};
  m_linkInfo[spotscreen::kLinkFlagOffset] = 0x80;
  std::memset(m_linkInfo + spotscreen::kLinkBlockOffset, 0, 4);
  if (GetSafeHwnd() != nullptr) PostMessage(WM_TIV_INIT_SCREEN, reinterpret_cast<WPARAM>(&m_startNotice), 0);
}

LRESULT CTivSpotScreen::OnInitScreenNotice(WPARAM wParam, LPARAM) {
  const auto* notice = reinterpret_cast<const decltype(m_startNotice)*>(wParam);
  if (notice == nullptr || notice->nCode != autopanel::kStartNoticeCode) return 0;
  const BYTE* link = static_cast<const BYTE*>(notice->pLinkInfo);
  if (link == nullptr || (link[spotscreen::kLinkFlagOffset] & 0x80) == 0 || spotscreen::LinkBlock(link) != nullptr) return 0;
  // Sent, not posted, so the main window has dealt with the account password request before the
  // strategies start.
  if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_TIV_OPEN_ACCOUNT_PASSWORD_DLG, 1, reinterpret_cast<LPARAM>(this));
  if (m_pFrame != nullptr) m_pFrame->RunAll();
  return 0;
}

int CTivSpotScreen::IsCloseScreenBase(int& nFlag, int nFlag1, int nFlag2) { return IsTerminateWindowOK(nFlag, nFlag1, nFlag2); }

// Returns 1 when the screen may close, which is at once if it has no hosts. With hosts, nFlag2 ==
// 0 refuses without a message; otherwise nFlag becomes 1 and nFlag1 decides: 0 asks the user, and
// only No gives 0, while any other value shows a notice and gives 1.
int CTivSpotScreen::IsTerminateWindowOK(int& nFlag, int nFlag1, int nFlag2) {
  if (m_pFrame == nullptr || m_pFrame->m_pPlayPane == nullptr || m_pFrame->m_pPlayPane->hosts.GetSize() == 0) return 1;
  if (nFlag2 == 0) return 0;
  nFlag = 1;
  if (nFlag1 == 0)
    return ScreenMsgBox(4, spotscreen::kCloseAsk, this, MB_YESNO | MB_ICONQUESTION) == IDNO ? 0 : 1;
  ScreenMsgBox(4, spotscreen::kCloseForced, this, MB_ICONHAND | MB_TOPMOST);
  return 1;
}

LRESULT CTivSpotScreen::NotifyTrade(const TRADE_NOTIFY_HEADER* pHead, const char* pData, int nLength) {
  if (pHead == nullptr) return 0;
  // A notice of kind 2098 is dropped only if neither the screen number nor the requesting window
  // is this screen's; one match is enough. Notices of other kinds all pass.
  if (pHead->nNoticeKind == 2098 && static_cast<UINT>(pHead->nScreenTrNo) != m_nScreenTR &&
      reinterpret_cast<HWND>(static_cast<intptr_t>(pHead->nReqWnd)) != m_hWnd)
    return 0;
  Notice n;
  // Header and data are copied by length, so zero bytes inside them survive and the caller's
  // buffers need not outlive the call.
  n.head.assign(reinterpret_cast<const char*>(pHead), sizeof *pHead);
  if (pData != nullptr && nLength > 0) n.data.assign(pData, static_cast<size_t>(nLength));
  notices.push_back(std::move(n));
  if (m_pFrame != nullptr) m_pFrame->NotifyTrade(pHead, pData);
  return 1;
}

void CTivSpotScreen::Serialize(CArchive& ar) {
  CScreenBase::Serialize(ar);
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(1) << static_cast<int32_t>(1);
    ar << (m_pFrame != nullptr ? m_pFrame->SaveLayout() : CString());
  } else {
    int32_t first = 0, second = 0;
    // Both numbers must be read, though unused, to bring the archive to the layout text. The
    // layout is likewise read even when there is no frame to take it.
    ar >> first >> second;
    CString layout;
    ar >> layout;
    if (m_pFrame != nullptr) m_pFrame->LoadLayout(layout);
  }
}

LRESULT CTivSpotScreen::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    return m_pFrame != nullptr && m_pFrame->GetSafeHwnd() != nullptr ? m_pFrame->SendMessage(WM_COPYDATA, 0, lParam) : 0;
  }
  if (message == WM_TIV_MAINFRAME_REQUEST) {
    const auto* request = reinterpret_cast<const MAINFRAME_REQUEST*>(lParam);
    if (request != nullptr && request->nRequestCode == autopanel::kPopupRequestCode) {
      ++nPopupRequests;
      auto* popup = static_cast<POPUP_WND_REQ*>(request->pData);
      if (popup == nullptr) return 0;
      if (popup->nAction == 1) {
        if (!autopanel::OpenPopupWnd(GetTopLevelParent(), popup)) return 0;
        // The new window shows at once, without taking the focus from the terminal.
        const CPtrArray& entries = autopanel::PopupEntries();
        // The last entry of the list is taken to be the window just opened.
        if (entries.GetSize() > 0)
          if (CWnd* window = static_cast<SPOT_POPUP_ENTRY*>(entries[entries.GetSize() - 1])->pWnd)
            window->ShowWindow(SW_SHOWNOACTIVATE);
        if (m_pFrame != nullptr && m_pFrame->m_pPlayPane != nullptr) {
          // Kind 0 is what CWrapSpotWnd::CreateChartWnd asks for, and kind 1 what CreateGridWnd
          // asks for.
          if (popup->nWindowKind == 0) m_pFrame->m_pPlayPane->ShowChartButton(popup->pHost);
          else m_pFrame->m_pPlayPane->ShowGridButton(popup->pHost);
        }
        return 1;
      }
      // After closing, control goes on to the base class, whose result is the answer the sender
      // gets.
      if (popup->nAction == 0) autopanel::ClosePopupWnds(popup);
    }
  }
  return CScreenBase::WindowProc(message, wParam, lParam);
}
