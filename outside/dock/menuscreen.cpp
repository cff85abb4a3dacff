// The menu screen: a list of screens to open by number.
#include "dock_internal.h"

using namespace dock;

namespace {
// The id ties three places together: the list is created with it, the message map routes its
// double-clicks by it, and Windows reports it as the control's id.
constexpr UINT kListId = 100;
}

IMPLEMENT_DYNCREATE(CMenuScreen, CScreenBase)

BEGIN_MESSAGE_MAP(CMenuScreen, CScreenBase)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_LBN_DBLCLK(kListId, &CMenuScreen::OnListDblClk)
END_MESSAGE_MAP()

CMenuScreen::CMenuScreen() : CScreenBase(CScreenBase::GetScreenID("ID_SCREEN_MENU")) {}
CMenuScreen::~CMenuScreen() = default;

// The two arrays run in parallel, and the list box has no LBS_SORT style, so a row's index is also
// its index in both. Number 7 with the title "Chart" shows as "[0007] Chart". The return value is
// the new entry's index.
int CMenuScreen::AddMenuEntry(int nScreenNumber, LPCSTR lpszTitle) {
  CString text;
  text.Format("[%04d] %s", nScreenNumber, lpszTitle ? lpszTitle : "");
  m_numbers.Add(nScreenNumber);
  m_titles.Add(lpszTitle ? lpszTitle : "");
  if (m_list.m_hWnd) m_list.AddString(text);
  return (int)m_numbers.GetSize() - 1;
}

void CMenuScreen::RemoveAllEntries() {
  m_numbers.RemoveAll();
  m_titles.RemoveAll();
  if (m_list.m_hWnd) m_list.ResetContent();
}

int CMenuScreen::GetEntryCount() const { return (int)m_numbers.GetSize(); }

int CMenuScreen::OpenEntry(int nIndex) {
  // GetCurSel gives LB_ERR, which is -1, when no row is selected, so the range check also covers a
  // double-click on empty space.
  if (nIndex < 0 || nIndex >= m_numbers.GetSize()) return 0;
  CWnd* pMain = MainWnd();
  if (!pMain) return 0;
  // Posting lets the list's double-click handler finish before the main window acts on the
  // request.
  pMain->PostMessage(WM_TIV_OPEN_SCREEN, (WPARAM)m_numbers[nIndex], 0);
  return 1;
}

// Entries are saved with the screen: the count, then number and title of each.
void CMenuScreen::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << (int)m_numbers.GetSize();
    for (INT_PTR i = 0; i < m_numbers.GetSize(); ++i) ar << m_numbers[i] << m_titles[i];
  } else {
    int count = 0;
    ar >> count;
    // The count is checked before the old entries are dropped, so a rejected record leaves the
    // menu as it was.
    if (count < 0 || count > 100000) AfxThrowArchiveException(CArchiveException::badIndex, nullptr);
    RemoveAllEntries();
    for (int i = 0; i < count; ++i) {
      int number = 0;
      CString title;
      ar >> number >> title;
      AddMenuEntry(number, title);
    }
  }
  CScreenBase::Serialize(ar);
}

int CMenuScreen::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CScreenBase::OnCreate(lpCreateStruct) == -1) return -1;
  CRect rc;
  GetClientRect(&rc);
  if (!m_list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, rc, this, kListId))
    return -1;
  m_list.SetFont(&m_fontNormal);
  // Entries can be added before the window exists, for instance by Serialize; AddMenuEntry then
  // fills just the arrays, and this loop shows them.
  for (INT_PTR i = 0; i < m_numbers.GetSize(); ++i) {
    CString text;
    text.Format("[%04d] %s", m_numbers[i], (LPCSTR)m_titles[i]);
    m_list.AddString(text);
  }
  return 0;
}

void CMenuScreen::OnSize(UINT nType, int cx, int cy) {
  CScreenBase::OnSize(nType, cx, cy);
  if (m_list.m_hWnd) m_list.MoveWindow(0, 0, cx, cy);
}

void CMenuScreen::OnListDblClk() { OpenEntry(m_list.GetCurSel()); }
