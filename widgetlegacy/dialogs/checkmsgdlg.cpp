// The check message dialog: a notice the user may switch off per topic.
#include <algorithm>

#include "widgetlegacy/dialogs.h"
#include "toolkitex/xtglobals.h"

namespace widgetlegacy {

namespace {
const char kAgreeFile[] = ".\\saree.ini";
}

BEGIN_MESSAGE_MAP(CTivCheckMsgDlg, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CTivCheckMsgDlg::CTivCheckMsgDlg(const char* lpszTopic, const char* lpszText, CWnd* pParent)
    : CDialog(15006, pParent), m_strSection(lpszTopic ? lpszTopic : "") {
  ReadAgree();
  if (m_bAgree == 0) CalcText(lpszText ? lpszText : "");
}

CTivCheckMsgDlg::CTivCheckMsgDlg(const char* lpszTopic, UINT nStringID, CWnd* pParent)
    : CDialog(15006, pParent), m_strSection(lpszTopic ? lpszTopic : ""), m_nStringID(nStringID) {
  ReadAgree();
  if (m_bAgree == 0) {
    CString text;
    if (!text.LoadString(nStringID)) text = LoadKitString(nStringID);
    CalcText(text);
  }
}

CTivCheckMsgDlg::~CTivCheckMsgDlg() = default;

void CTivCheckMsgDlg::ReadAgree() {
  legacykit::CProfile profile(kAgreeFile, m_strSection);
  m_bAgree = profile.GetProfileIntA("AGREE", 0);
}

void CTivCheckMsgDlg::CalcText(const CString& strText) {
  m_arrLines.RemoveAll();
  m_strLongest.Empty();
  int start = 0;
  for (;;) {
    int lf = strText.Find('\n', start);
    CString line = lf < 0 ? strText.Mid(start) : strText.Mid(start, lf - start);
    m_arrLines.Add(line);
    if (line.GetLength() > m_strLongest.GetLength()) m_strLongest = line;
    if (lf < 0) break;
    start = lf + 1;
  }
  m_nLineCount = (int)m_arrLines.GetSize();
}

INT_PTR CTivCheckMsgDlg::DoModal() {
  if (m_bAgree == 1) return IDOK;
  CKitResourceSwitch kit;
  return CDialog::DoModal();
}

BOOL CTivCheckMsgDlg::OnInitDialog() {
  SetWindowText(AfxGetAppName() ? AfxGetAppName() : "");
  {
    CClientDC dc(this);
    CSize size = dc.GetTextExtent(m_strLongest.IsEmpty() ? CString(" ") : m_strLongest);
    m_nTextWidth = size.cx;
    m_nLineHeight = size.cy;
  }
  int w = std::max(m_nTextWidth, 200);
  int h = m_nLineHeight;
  int H = std::max(m_nLineCount * (h + 6), 36) + 6;
  if (CWnd* pText = GetDlgItem(10276)) pText->MoveWindow(10, 10, w - 10, H - 10);
  int dlgW = w + 2 * ::GetSystemMetrics(SM_CXEDGE);
  int dlgH = ::GetSystemMetrics(SM_CYCAPTION) + 2 * ::GetSystemMetrics(SM_CYEDGE) + 30 + H;
  MoveWindow(0, 0, dlgW, dlgH);
  if (CWnd* pOK = GetDlgItem(IDOK)) pOK->MoveWindow(w - 100, dlgH - 50, 100, 20);
  if (CWnd* pCheck = GetDlgItem(9600)) {
    CRect rc;
    pCheck->GetWindowRect(&rc);
    ScreenToClient(&rc);
    pCheck->MoveWindow(rc.left, dlgH - 50, rc.Width(), 20);
  }
  CenterWindow();
  return CDialog::OnInitDialog();
}

void CTivCheckMsgDlg::OnOK() {
  m_bAgree = IsDlgButtonChecked(9600) == BST_CHECKED ? 1 : 0;
  if (m_bAgree == 1) {
    legacykit::CProfile profile(kAgreeFile, m_strSection);
    profile.WriteProfileInt("AGREE", 1);
  }
  EndDialog(IDOK);
}

void CTivCheckMsgDlg::OnPaint() {
  CPaintDC dc(this);
  CRect rcClient;
  GetClientRect(&rcClient);
  COLORREF clrWindow = CXTAuxData::GetData().clrWindow;
  dc.FillSolidRect(&rcClient, clrWindow);
  CRect rcText(0, 0, 0, 0);
  if (CWnd* pText = GetDlgItem(10276)) {
    pText->GetWindowRect(&rcText);
    ScreenToClient(&rcText);
  }
  int placeholderBottom = rcText.bottom;
  rcText.left += 41;
  rcText.right -= 5;
  HBITMAP hBitmap = LoadKitBitmap(800);
  if (hBitmap != nullptr) {
    HBITMAP hCopy = legacykit::ReplaceColor(hBitmap, POINT{0, 0}, clrWindow, dc.m_hDC);
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    HGDIOBJ old = ::SelectObject(mem.m_hDC, hCopy ? hCopy : hBitmap);
    dc.BitBlt(5, (placeholderBottom + rcClient.top) / 2 - 18, 36, 36, &mem, 0, 0, SRCCOPY);
    ::SelectObject(mem.m_hDC, old);
    if (hCopy) ::DeleteObject(hCopy);
    ::DeleteObject(hBitmap);
  }
  CFont* pOld = dc.SelectObject(legacykit::TIV_AFX_DATA::GetData().GetStandardFont());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  int h = m_nLineHeight;
  if (m_nLineCount == 1) rcText.top = (rcText.top + rcText.bottom) / 2 - h / 2;
  for (int i = 0; i < m_nLineCount; i++) {
    CRect rcLine(rcText.left, rcText.top, rcText.right, rcText.top + h + 4);
    dc.DrawText(m_arrLines[i], &rcLine, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    rcText.top += h + 4;
  }
  dc.SelectObject(pOld);
}

}  // namespace widgetlegacy
