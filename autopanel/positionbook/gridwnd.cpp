// The position book's left pane as a plain window: its owner, its start message and its part
// of the screen layout.
#include "positionbook/gridwnd.h"

#include <cstdint>

#include "basekit/kitdata.h"
#include "basekit/window_messages.h"

namespace autopanel {

namespace {

constexpr int32_t kMaxTextLength = 1024;

void StoreText(CArchive& ar, const CString& text) {
  ar << static_cast<int32_t>(text.GetLength());
  if (!text.IsEmpty()) ar.Write(text.GetString(), static_cast<UINT>(text.GetLength()));
}

CString LoadText(CArchive& ar) {
  int32_t length = 0;
  ar >> length;
  if (length <= 0) return CString();
  // Account ids and codes are short; a longer length is a damaged layout.
  if (length > kMaxTextLength) AfxThrowArchiveException(CArchiveException::badIndex);
  CString text;
  ar.EnsureRead(text.GetBuffer(length), static_cast<UINT>(length));
  text.ReleaseBuffer(length);
  return text;
}

}  // namespace

IMPLEMENT_DYNCREATE(COPBGridWnd, CWnd)

BEGIN_MESSAGE_MAP(COPBGridWnd, CWnd)
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_TIV_INIT_SCREEN, &COPBGridWnd::OnInitScreenMsg)
END_MESSAGE_MAP()

COPBGridWnd::COPBGridWnd() = default;

COPBGridWnd::~COPBGridWnd() { delete m_pUnderlying; }

void COPBGridWnd::SetMainWnd(COPBMainWnd* pMainWnd, OPB_PROPERTY* pProperty) {
  m_pMainWnd = pMainWnd;
  m_pProperty = pProperty;
}

void COPBGridWnd::StartScreen(int) {
  if (GetSafeHwnd() != nullptr) PostMessage(WM_TIV_INIT_SCREEN, 0, 0);
}

LRESULT COPBGridWnd::OnInitScreenMsg(WPARAM, LPARAM) { return 0; }

CODE_TABLE* COPBGridWnd::GetUnderlyingCode() const {
  const OPB_UNDERLYING* underlying = GetUnderlyingRecord();
  return underlying != nullptr ? underlying->pCode : nullptr;
}

void COPBGridWnd::SerializeState(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(kStateVersion);
    StoreText(ar, m_strBrokerId);
    StoreText(ar, m_strUserId);
    StoreText(ar, m_strUnderlying);
    StoreText(ar, m_strExchange);
    ar << static_cast<int32_t>(m_bQuoteAlert);
    return;
  }
  int32_t version = 0;
  ar >> version;
  if (version < 1) return;
  m_strBrokerId = LoadText(ar);
  m_strUserId = LoadText(ar);
  m_strUnderlying = LoadText(ar);
  m_strExchange = LoadText(ar);
  int32_t alert = 0;
  ar >> alert;
  m_bQuoteAlert = alert;
}

BOOL COPBGridWnd::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, TIV_AFX_DATA::GetData().clrScreenBack);
  return TRUE;
}

void COPBGridWnd::PostNcDestroy() { delete this; }

}  // namespace autopanel
