// The combo's edit: four digits open their screen at once, Enter opens a typed number or
// name, letters start the name search, Up and Down walk the open list.
#include <cstdlib>

#include "basekit/screenmsg.h"
#include "navigator/screencombo.h"

namespace {

constexpr UINT kNotFoundString = 60048;  // "%04d : 不存在的界面号."

CString Lowered(const CString& s) {
  CString t(s);
  t.MakeLower();
  return t;
}

BOOL StartsWithDigit(const CString& s) { return !s.IsEmpty() && s[0] >= '0' && s[0] <= '9'; }

}  // namespace

IMPLEMENT_DYNAMIC(CScreenComboEdit, CColorEdit)

BEGIN_MESSAGE_MAP(CScreenComboEdit, CColorEdit)
  ON_WM_CHAR()
  ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CScreenComboEdit::CScreenComboEdit() = default;

CScreenComboEdit::~CScreenComboEdit() = default;

CScreenComboWnd* CScreenComboEdit::Combo() const { return DYNAMIC_DOWNCAST(CScreenComboWnd, GetParent()); }

void CScreenComboEdit::ShowNotFound(long nNumber) {
  CString format, text;
  format.LoadString(kNotFoundString);
  text.Format(format, static_cast<int>(nNumber));
  ScreenMsgBox(4, 0, this, MB_ICONSTOP, text);
}

void CScreenComboEdit::OpenScreen(MAINMENU* pRecord) {
  if (pRecord == nullptr) return;
  const CString number = CString(pRecord->screenNo, 4).TrimRight();
  const CString name = CString(pRecord->title, sizeof(pRecord->title)).TrimRight();
  if (pRecord->division == 'U' && name.IsEmpty()) {
    ShowNotFound(std::atol(number));
    return;
  }
  if (CWnd* pMain = AfxGetMainWnd()) pMain->SendMessage(WM_TIV_OPEN_SCREEN, static_cast<WPARAM>(std::atol(number)), 0);
  if (CScreenComboWnd* pCombo = Combo()) pCombo->SendMessage(WM_TIV_OPEN_SCREEN, reinterpret_cast<WPARAM>(pRecord), 0);
  if (::IsWindow(m_hWnd)) {
    CWnd::SetFocus();
    SetSel(0, -1);
  }
}

BOOL CScreenComboEdit::OnEnter() {
  CWnd* pMain = AfxGetMainWnd();
  if (auto* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, pMain)) {
    MSG msg{};
    msg.hwnd = m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_RETURN;
    if (pFrame->m_hAccelTable != nullptr && ::TranslateAccelerator(pFrame->m_hWnd, pFrame->m_hAccelTable, &msg))
      return TRUE;
  }
  CString text;
  GetWindowTextA(text);
  text = Lowered(text);
  MAINMENU* pRecord = nullptr;
  if (StartsWithDigit(text)) pRecord = CMainMenuMan::GetMenuRecordbyID(std::atol(text), 0);
  if (pRecord == nullptr && !text.IsEmpty()) pRecord = CMainMenuMan::GetMenuRecordbyName(text);
  if (pRecord != nullptr)
    OpenScreen(pRecord);
  else if (CScreenComboWnd* pCombo = Combo())
    pCombo->IsApplyCode();
  return TRUE;
}

BOOL CScreenComboEdit::PreTranslateMessage(MSG* pMsg) {
  CScreenComboWnd* pCombo = Combo();
  if (pMsg->message == WM_KEYDOWN && pCombo != nullptr) {
    switch (pMsg->wParam) {
      case VK_TAB: {
        CWnd* pNext = pCombo->GetWindow(GW_HWNDNEXT);
        if (pNext == nullptr && pCombo->GetParent() != nullptr) pNext = pCombo->GetParent()->GetWindow(GW_CHILD);
        if (pNext != nullptr) pNext->SetFocus();
        pCombo->CheckHideListCtrl();
        break;
      }
      case VK_RETURN:
        return OnEnter();
      case VK_ESCAPE:
        pCombo->CheckHideListCtrl();
        break;
      case VK_UP:
      case VK_DOWN:
        pCombo->OnRCV_VK_UPDOWN(static_cast<UINT>(pMsg->wParam));
        return TRUE;
      default:
        break;
    }
  } else if (pMsg->message == WM_KEYUP && pCombo != nullptr && pMsg->wParam >= 'A' && pMsg->wParam <= 'Z') {
    pCombo->StartSearch();
  } else if (pMsg->message == WM_LBUTTONUP) {
    SetSel(0, -1);
  }
  return CColorEdit::PreTranslateMessage(pMsg);
}

void CScreenComboEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  CColorEdit::OnChar(nChar, nRepCnt, nFlags);
  // Only a typed digit completes a number: control keys (Ctrl+A, Backspace) and letters
  // leave a number already complete alone.
  if (nChar < '0' || nChar > '9' || !m_bOpenOnFourDigits) return;
  CString text;
  GetWindowTextA(text);
  text = Lowered(text);
  if (text.GetLength() != 4 || !StartsWithDigit(text)) return;
  const long nNumber = std::atol(text);
  if (MAINMENU* pRecord = CMainMenuMan::GetMenuRecordbyID(nNumber, 0))
    OpenScreen(pRecord);
  else
    ShowNotFound(nNumber);
}

void CScreenComboEdit::OnSetFocus(CWnd* pOldWnd) {
  CColorEdit::OnSetFocus(pOldWnd);
  SetSel(0, -1);
}
