// The script window and the request mix-in's defaults.
#include <cstring>

#include "basekit/kitdata.h"
#include "basekit/ownedwindow.h"
#include "basekit/window_messages.h"
#include "quoteviews/greeksboard.h"
#include "quoteviews/screenentry.h"
#include "symbolpick/codelists.h"
#include "symbolpick/codeselect.h"
#include "symbolpick/symboldialog.h"
#include "symboltable/symboltable.h"

namespace {
constexpr int kSymbolKeyLength = 40;  // exchange (9), full code (31)
constexpr int kExchangeLength = 9;
constexpr char kChoosePrompt[] = "点击选择期权";

CString FieldOf(const char* p, size_t n) {
  CString s(p, static_cast<int>(::strnlen(p, n)));
  s.Trim();
  return s;
}
}  // namespace

int CIFRequestInfo::InquiryData(CODE_TABLE*) { return 0; }
int CIFRequestInfo::SetIFCodeSelect(CODE_TABLE*) { return 0; }
CODE_TABLE* CIFRequestInfo::GetIFCodeSelect() { return nullptr; }
void CIFRequestInfo::SetRequestInfoText(CString) {}
CString CIFRequestInfo::GetRequestInfoText() { return CString(); }

IMPLEMENT_DYNCREATE(CQuoteviewsScript, CScriptDllBaseWnd)

BEGIN_MESSAGE_MAP(CQuoteviewsScript, CScriptDllBaseWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_SETCURSOR()
  ON_MESSAGE(WM_TIV_SCREEN_INIT_DELAYED, &CQuoteviewsScript::OnDefaultOption)
END_MESSAGE_MAP()

CQuoteviewsScript::CQuoteviewsScript() : CScriptDllBaseWnd(CString()) { SetClassName("CQuoteviewsScript"); }

CQuoteviewsScript::~CQuoteviewsScript() { delete m_pGrid; }

int CQuoteviewsScript::OnDLLScrnChangeCode(char* lpszCode) {
  if (lpszCode == nullptr) return 0;
  // A host may pass less than 40 bytes: stop at the first NUL.
  const size_t n = ::strnlen(lpszCode, kSymbolKeyLength);
  CString key(lpszCode, static_cast<int>(n));
  key.TrimRight(' ');
  const CString code = key.GetLength() > kExchangeLength ? key.Mid(kExchangeLength) : CString();
  CODE_TABLE* pRecord = code.IsEmpty() ? nullptr : CCodeTableMan::GetCodeRecord(code, 1);
  ShowOption(pRecord);
  return 0;
}

void CQuoteviewsScript::ShowOption(CODE_TABLE* pOption) {
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr)
    m_pGrid->SendMessage(WM_TIV_CODE_CHANGE, reinterpret_cast<WPARAM>(pOption), 0);
  if (GetSafeHwnd() != nullptr) InvalidateRect(CRect(0, 0, 32767, kGreeksTitleHeight), FALSE);
}

CString CQuoteviewsScript::GetTitleText() const {
  CODE_TABLE* pOption = m_pGrid != nullptr ? m_pGrid->GetOption() : nullptr;
  if (pOption == nullptr) return m_bFollower ? CString() : CString(kChoosePrompt);
  CString text = FieldOf(pOption->szCode, sizeof pOption->szCode);
  const CString name = FieldOf(pOption->szName, sizeof pOption->szName);
  if (!name.IsEmpty()) text += "  " + name;
  return text;
}

CODE_TABLE* CQuoteviewsScript::PickOption(CODE_TABLE* pCurrent) {
  CJongMokSelectDlg dialog(this, SYMSEL_OPTIONS, CPoint(-1, -1));
  if (pCurrent != nullptr) dialog.SetLastCode(pCurrent, 0, 0);
  return dialog.DoModal() == IDOK ? dialog.GetSelectedCodeTable() : nullptr;
}

BOOL CQuoteviewsScript::ChooseOption() {
  if (m_bFollower || m_pGrid == nullptr) return FALSE;
  CODE_TABLE* pChosen = PickOption(m_pGrid->GetOption());
  if (pChosen == nullptr || pChosen->cInstKind != '6') return FALSE;
  CGtsCodeFullDownList::RecordChoice(pChosen);
  ShowOption(pChosen);
  return TRUE;
}

LRESULT CQuoteviewsScript::OnDefaultOption(WPARAM, LPARAM) {
  if (m_pGrid == nullptr || m_pGrid->GetOption() != nullptr) return 0;
  if (CODE_TABLE* pOption = CJongCodeSelect::GetDefaultOption()) ShowOption(pOption);
  return 0;
}

void CQuoteviewsScript::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  rc.bottom = kGreeksTitleHeight;
  const TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  dc.FillSolidRect(&rc, kit.clrGridTitleBack);
  CFont* pOld = dc.SelectObject(const_cast<CFont*>(&kit.fontBold));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(kit.clrTextSteady);
  CRect text = rc;
  text.DeflateRect(6, 0);
  dc.DrawText(GetTitleText(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  if (!m_bFollower) {
    // The drop mark: the title is a chooser.
    const int x = rc.right - 14;
    const int y = rc.top + kGreeksTitleHeight / 2 - 2;
    for (int i = 0; i < 4; ++i) dc.FillSolidRect(x - 3 + i, y + i, 7 - 2 * i, 1, kit.clrTextSteady);
  }
  dc.SelectObject(pOld);
}

void CQuoteviewsScript::OnLButtonDown(UINT nFlags, CPoint point) {
  CScriptDllBaseWnd::OnLButtonDown(nFlags, point);
  if (point.y < kGreeksTitleHeight) ChooseOption();
}

BOOL CQuoteviewsScript::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (!m_bFollower && pWnd == this && nHitTest == HTCLIENT) {
    ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
    return TRUE;
  }
  return CScriptDllBaseWnd::OnSetCursor(pWnd, nHitTest, message);
}

int CQuoteviewsScript::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CScriptDllBaseWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CRect rc;
  GetClientRect(&rc);
  rc.InflateRect(1, 1);
  rc.top = kGreeksTitleHeight;
  m_pGrid = new COptGreeksGrid;
  if (!m_pGrid->Create(this, rc, static_cast<UINT>(-1))) {
    delete m_pGrid;
    m_pGrid = nullptr;
    return 0;
  }
  m_pGrid->BringWindowToTop();
  m_pSingleChild = m_pGrid;
  PostMessage(WM_TIV_SCREEN_INIT_DELAYED);  // to itself: the default option when the host has handed none
  return 0;
}

void CQuoteviewsScript::OnSize(UINT nType, int cx, int cy) {
  CScriptDllBaseWnd::OnSize(nType, cx, cy);
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr)
    m_pGrid->MoveWindow(0, kGreeksTitleHeight, cx, cy - kGreeksTitleHeight);
}

void CQuoteviewsScript::OnDestroy() {
  m_pSingleChild = nullptr;
  DestroyOwnedWindow(m_pGrid);
  CScriptDllBaseWnd::OnDestroy();
}
