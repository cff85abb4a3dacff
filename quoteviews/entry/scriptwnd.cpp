// The script window and the request mix-in's defaults.
#include <cstring>

#include "quoteviews/greeksboard.h"
#include "quoteviews/screenentry.h"
#include "symboltable/symboltable.h"

namespace {
constexpr int kSymbolKeyLength = 40;  // exchange (9), full code (31)
constexpr int kExchangeLength = 9;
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
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr)
    m_pGrid->SendMessage(WM_TIV_CODE_CHANGE, reinterpret_cast<WPARAM>(pRecord), 0);
  return 0;
}

int CQuoteviewsScript::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CScriptDllBaseWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CRect rc;
  GetClientRect(&rc);
  rc.InflateRect(1, 1);
  m_pGrid = new COptGreeksGrid;
  if (!m_pGrid->Create(this, rc, static_cast<UINT>(-1))) {
    delete m_pGrid;
    m_pGrid = nullptr;
    return 0;
  }
  m_pGrid->BringWindowToTop();
  m_pSingleChild = m_pGrid;
  return 0;
}

void CQuoteviewsScript::OnSize(UINT nType, int cx, int cy) {
  CScriptDllBaseWnd::OnSize(nType, cx, cy);
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->MoveWindow(0, 0, cx, cy);
}

void CQuoteviewsScript::OnDestroy() {
  m_pSingleChild = nullptr;
  if (m_pGrid != nullptr) {
    if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->DestroyWindow();
    delete m_pGrid;
    m_pGrid = nullptr;
  }
  CScriptDllBaseWnd::OnDestroy();
}
