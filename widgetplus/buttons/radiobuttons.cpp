// The radio window, the coloured check box and radio button, and the creatable toolkit
// button.
#include "basekit/kitdata.h"
#include "widgetplus/buttons.h"

// ---- CRadioWnd ----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CRadioWnd, CWnd)

BEGIN_MESSAGE_MAP(CRadioWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CRadioWnd::CRadioWnd() = default;

// Also covers a window that was never created. After OnDestroy the list is already empty and the
// call does nothing.
CRadioWnd::~CRadioWnd() { DestroyAllRadio(); }

// Call this before creating the window: the buttons are built during OnCreate, and an entry added
// later gets no button of its own. The list owns the entry until DestroyAllRadio.
void CRadioWnd::AddRadio(CString strCaption, CString strData) {
  auto* entry = new Entry;
  entry->caption = strCaption;
  entry->data = strData;
  m_radios.Add(entry);
}

// The pointer refers into the entry and is invalid after DestroyAllRadio; an index out of range
// gives null.
CTPBaseButton* CRadioWnd::GetRadio(int nIndex) const {
  if (nIndex < 0 || nIndex >= m_radios.GetSize()) return nullptr;
  return &static_cast<Entry*>(m_radios[nIndex])->button;
}

CString CRadioWnd::GetSelData() const {
  if (m_nSel < 0 || m_nSel >= m_radios.GetSize()) return CString();
  return static_cast<Entry*>(m_radios[m_nSel])->data;
}

void CRadioWnd::ChangeRadio(int, CString) {}

int CRadioWnd::CreateControls() {
  if (m_radios.GetSize() == 0) return 0;
  CFont* font = &TIV_AFX_DATA::GetData().fontNormal;
  CClientDC dc(this);
  CFont* oldFont = font->GetSafeHandle() ? dc.SelectObject(font) : nullptr;
  CRect prev(0, 0, 0, 0);
  for (INT_PTR i = 0; i < m_radios.GetSize(); ++i) {
    auto* entry = static_cast<Entry*>(m_radios[i]);
    const int width = dc.GetTextExtent(entry->caption).cx + 20;
    // Places each button right after the previous one. Widths 60 and 50 give x ranges 0 to 60 and
    // 60 to 110 in a row, or y ranges 0 to 24 and 24 to 48 in a column.
    CRect rc = m_bVertical ? CRect(0, prev.bottom, width, prev.bottom + 24)
                           : CRect(prev.right, prev.top, prev.right + width, prev.top + 24);
    const DWORD style = i == 0 ? 0x50030009u : 0x50010009u;
    // IDs follow the list order, which lets OnCmdMsg turn an ID back into an index.
    entry->button.Create(entry->caption, style, rc, this, static_cast<UINT>(kFirstRadioId + i));
    if (font->GetSafeHandle()) entry->button.SetFont(font);
    prev = rc;
  }
  if (oldFont) dc.SelectObject(oldFont);
  // SetCheck sends no click, so m_nSel is set by hand and ChangeRadio is not called for this
  // initial choice.
  static_cast<Entry*>(m_radios[0])->button.SetCheck(BST_CHECKED);
  m_nSel = 0;
  return 1;
}

void CRadioWnd::DestroyAllRadio() {
  for (INT_PTR i = 0; i < m_radios.GetSize(); ++i) {
    auto* entry = static_cast<Entry*>(m_radios[i]);
    if (entry->button.GetSafeHwnd()) entry->button.DestroyWindow();
    delete entry;
  }
  m_radios.RemoveAll();
  m_nSel = -1;
}

int CRadioWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  // An empty list makes the creation fail.
  if (m_radios.GetSize() == 0) return -1;
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CFont& font = TIV_AFX_DATA::GetData().fontNormal;
  if (font.GetSafeHandle()) SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), 0);
  CreateControls();
  return 0;
}

void CRadioWnd::OnDestroy() {
  // The entries go with the window, so creating it again needs new AddRadio calls.
  DestroyAllRadio();
  CWnd::OnDestroy();
}

void CRadioWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, TIV_AFX_DATA::GetData().clrScreenBack);
}

void CRadioWnd::OnSize(UINT nType, int cx, int cy) { CWnd::OnSize(nType, cx, cy); }

BOOL CRadioWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // A null pHandlerInfo means the command is really being carried out, not just looked up; code 0
  // is a button click.
  if (!pHandlerInfo && nCode == 0) {
    const INT_PTR index = static_cast<INT_PTR>(nID) - kFirstRadioId;
    if (index >= 0 && index < m_radios.GetSize()) {
      // Set before the call, so GetSelData already returns the new choice inside ChangeRadio.
      m_nSel = static_cast<int>(index);
      ChangeRadio(m_nSel, static_cast<Entry*>(m_radios[index])->data);
    }
  }
  return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- Coloured check box and radio, toolkit button -------------------------------------------

CColorCheckBox::CColorCheckBox() = default;
CColorCheckBox::~CColorCheckBox() = default;
CColorRadio::CColorRadio() = default;
CColorRadio::~CColorRadio() = default;

// Creation at run time needs a constructor without arguments, which this class adds by passing
// nullptr to CXTButton.
IMPLEMENT_DYNCREATE(CXTExtendBtn, CXTButton)
BEGIN_MESSAGE_MAP(CXTExtendBtn, CXTButton)
END_MESSAGE_MAP()

CXTExtendBtn::CXTExtendBtn() : CXTButton(nullptr) {}
CXTExtendBtn::~CXTExtendBtn() = default;
