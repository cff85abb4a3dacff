// The layout frame: two splitters around the strategy list, the play window and the order
// list, and the XML layout text of pane sizes, grid columns and applied strategies.
#include <cstdlib>

#include "autopanel/screen.h"
#include "autoshared/storage.h"
#include "basekit/kitdata.h"
#include "screen/spotlayout.h"

// ---- XML helpers ------------------------------------------------------------------------------

namespace spotlayout {

// Builds the frame that holds the strategy list on the left and, in a nested splitter, the play
// window above the order list, and turns its arrangement into XML text and back. OnCreate makes
// the panes and links the list pane to the play pane and the play pane to the order pane; later
// calls go through the stored pane pointers and pass over a missing one. SaveLayout writes the
// pane sizes and lets the panes add to the Main element, and LoadLayout reads it back the same
// way. The spotlayout helpers do the attribute and element work for both directions.
CString Text(const IXMLDOMElementPtr& element, LPCSTR lpszName, LPCSTR lpszDefault) {
  if (element == nullptr) return lpszDefault;
  try {
    _variant_t value = element->getAttribute(lpszName);
    // MSXML gives a null variant for an attribute that is not there, so absence becomes the
    // default while an attribute present but empty comes back as empty text.
    if (value.vt == VT_NULL || value.vt == VT_EMPTY) return lpszDefault;
    _variant_t text;
    text.ChangeType(VT_BSTR, &value);
    return CString(static_cast<const char*>(_bstr_t(text)));
  } catch (_com_error&) {
    return lpszDefault;
  }
}

// The \x01 passed as the default marks absence, since that character cannot occur in XML 1.0 text.
// So a missing attribute yields nDefault and true, "240" yields 240, and "24px" or an empty value
// yields false with nValue left as the caller set it.
bool Number(const IXMLDOMElementPtr& element, LPCSTR lpszName, int nDefault, int& nValue) {
  const CString text = Text(element, lpszName, "\x01");
  if (text == "\x01") {
    nValue = nDefault;
    return true;
  }
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (text.IsEmpty() || *end != '\0') return false;
  nValue = static_cast<int>(value);
  return true;
}

void SetText(const IXMLDOMElementPtr& element, LPCSTR lpszName, const CString& strValue) {
  element->setAttribute(lpszName, _variant_t(strValue.GetString()));
}

void SetNumber(const IXMLDOMElementPtr& element, LPCSTR lpszName, int nValue) {
  element->setAttribute(lpszName, _variant_t(static_cast<long>(nValue)));
}

IXMLDOMElementPtr Child(const IXMLDOMElementPtr& parent, LPCSTR lpszName) {
  if (parent == nullptr) return nullptr;
  IXMLDOMNodePtr node = parent->selectSingleNode(lpszName);
  IXMLDOMElementPtr element = node;
  return element;
}

IXMLDOMElementPtr Append(const IXMLDOMDocument2Ptr& document, const IXMLDOMElementPtr& parent, LPCSTR lpszName) {
  IXMLDOMElementPtr element = document->createElement(lpszName);
  parent->appendChild(element);
  return element;
}

}  // namespace spotlayout

namespace spottext {

CString Resource(UINT nID) {
  CString text;
  text.LoadString(nID);
  return text;
}

// Takes one item by its zero-based place: index 1 of "A|B|C" gives "B". A negative index skips the
// lookup and an index past the end finds nothing, so both leave the text empty.
CString Piece(UINT nID, int nIndex) {
  CString item;
  if (nIndex >= 0) AfxExtractSubString(item, Resource(nID), nIndex, '|');
  return item;
}

}  // namespace spottext

// ---- Panes ------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CSplitterPageWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterPageWnd, CWnd)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CSplitterPageWnd::SavePageSetting(const IXMLDOMDocument2Ptr&, const IXMLDOMElementPtr&) {}
void CSplitterPageWnd::LoadPageSetting(const IXMLDOMElementPtr&) {}
BOOL CSplitterPageWnd::OnEraseBkgnd(CDC*) { return FALSE; }

// Runs after the window handle is gone, as the last call MFC makes on the window, so the object
// can free itself here. The flag must stay off for a pane that is a member or a local, which would
// otherwise be freed twice.
void CSplitterPageWnd::PostNcDestroy() {
  if (m_bDeleteOnDestroy) delete this;
}

// ---- Grids ------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CSpotBaseGrid, CTablekitCtrl2)

BOOL CSpotBaseGrid::CreateGrid(CWnd* pParent, RECT rect, UINT nID, const char* pszName) {
  // The name becomes the element name in the saved layout, so it has to be a legal XML name and
  // differ from other grids saved under the same parent, because the lookup takes the first match.
  m_strName = pszName != nullptr ? pszName : "";
  return CBaseGridCtrl::Create(pParent, rect, nID);
}

void CSpotBaseGrid::OnSetup() {
  CBaseGridCtrl::OnSetup();
  SetDefRowHeight(22);
  SetMargin(5);
  SetDefFont(&TIV_AFX_DATA::GetData().fontNormal);
  SetHighlightRow(TRUE);
  SetCurrentCellMode(2);
  SetTH_NumberRows(1);
  SetTH_Height(22);
  SetVS_Width(16);
  SetSH_Width(0);
}

CString CSpotBaseGrid::HeadingText(int nCol) {
  CString text;
  QuickGetText(nCol, -1, &text);
  return text;
}

void CSpotBaseGrid::SaveColumnSetting(const IXMLDOMDocument2Ptr& document, const IXMLDOMElementPtr& parent) {
  if (document == nullptr || parent == nullptr) return;
  IXMLDOMElementPtr grid = spotlayout::Append(document, parent, m_strName);
  for (int col = 0; col < GetNumberCols(); ++col) {
    IXMLDOMElementPtr column = spotlayout::Append(document, grid, "Columns");
    spotlayout::SetText(column, "ColName", HeadingText(col));
    spotlayout::SetNumber(column, "ColWidth", GetColWidth(col));
  }
}

// Widths are matched by heading text, not by position, so a column that has moved keeps its width
// and an entry whose heading is gone is dropped. This needs headings that differ within a grid.
void CSpotBaseGrid::LoadColumnSetting(const IXMLDOMElementPtr& parent) {
  IXMLDOMElementPtr grid = spotlayout::Child(parent, m_strName);
  if (grid == nullptr) return;
  IXMLDOMNodeListPtr children = grid->GetchildNodes();
  if (children == nullptr) return;
  for (LONG i = 0; i < children->Getlength(); ++i) {
    IXMLDOMElementPtr column = children->Getitem(i);
    if (column == nullptr) continue;
    const CString name = spotlayout::Text(column, "ColName", "");
    for (int col = 0; col < GetNumberCols(); ++col) {
      if (HeadingText(col) != name) continue;
      int width = 100;
      // A missing width sets 100; one that is not a number leaves the column as it is.
      if (spotlayout::Number(column, "ColWidth", 100, width)) SetColWidth(col, width);
      break;
    }
  }
}

IMPLEMENT_DYNAMIC(CSpotMessageGrid, CMessageLineGrid)

void CSpotMessageGrid::AddTopLine(CString strText) {
  strText.Remove('\r');
  strText.Remove('\n');
  if (GetNumberRows() > 0)
    InsertRow(0);
  else
    SetNumberRows(1, FALSE);
  QuickSetText(0, 0, strText);
  QuickSetAlignment(0, 0, 33);
  if (GetSafeHwnd() != nullptr) RedrawAll();
}

CString CSpotMessageGrid::LineAt(LONG nRow) {
  CString text;
  if (nRow >= 0 && nRow < GetNumberRows()) QuickGetText(0, nRow, &text);
  return text;
}

// ---- Frame ------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CSpotBase, CFrameWnd)

BEGIN_MESSAGE_MAP(CSpotBase, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_COPYDATA()
END_MESSAGE_MAP()

int CSpotBase::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  auto* context = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
  if (!m_outer.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST)) return -1;
  // The inner splitter takes the id of the outer one's right-hand cell, which makes it that cell's
  // pane. The && chain stops at the first failure, so a later step runs only when the window it
  // needs exists.
  const bool made = m_outer.CreateView(0, 0, RUNTIME_CLASS(CStrategyListWnd), CSize(0, 0), context) &&
                    m_inner.CreateStatic(&m_outer, 2, 1, WS_CHILD | WS_VISIBLE, m_outer.IdFromRowCol(0, 1)) &&
                    m_inner.CreateView(0, 0, RUNTIME_CLASS(CStrategyPlayWnd), CSize(0, 0), context) &&
                    m_inner.CreateView(1, 0, RUNTIME_CLASS(COrderListWnd), CSize(0, 0), context);
  if (!made) {
    if (m_inner.GetSafeHwnd() != nullptr) m_inner.DestroyWindow();
    m_outer.DestroyWindow();
    return -1;
  }
  m_pListPane = DYNAMIC_DOWNCAST(CStrategyListWnd, m_outer.GetPane(0, 0));
  m_pPlayPane = DYNAMIC_DOWNCAST(CStrategyPlayWnd, m_inner.GetPane(0, 0));
  m_pOrderPane = DYNAMIC_DOWNCAST(COrderListWnd, m_inner.GetPane(1, 0));
  // These panes were created on the heap by CreateView, so they have to free themselves when their
  // windows go.
  for (CSplitterPageWnd* pane : {static_cast<CSplitterPageWnd*>(m_pListPane), static_cast<CSplitterPageWnd*>(m_pPlayPane),
                                 static_cast<CSplitterPageWnd*>(m_pOrderPane)})
    if (pane != nullptr) pane->m_bDeleteOnDestroy = TRUE;
  if (m_pListPane != nullptr) m_pListPane->SetPlayWindow(m_pPlayPane);
  if (m_pPlayPane != nullptr) m_pPlayPane->SetOrderListPane(m_pOrderPane);
  m_outer.SetColumnInfo(0, autopanel::kDefaultPaneSize, 0);
  m_inner.SetRowInfo(0, autopanel::kDefaultPaneSize, 0);
  return 0;
}

void CSpotBase::OnSize(UINT nType, int cx, int cy) {
  CFrameWnd::OnSize(nType, cx, cy);
  if (m_outer.GetSafeHwnd() != nullptr) m_outer.MoveWindow(0, 0, cx, cy, TRUE);
}

BOOL CSpotBase::OnEraseBkgnd(CDC*) { return TRUE; }

// Passes list notices on with SendMessage because the block belongs to the sender and is valid
// just while the message is handled. The list pane gets it first; the play pane gets it too when
// the leading int is 6, the kind for a changed strategy.
BOOL CSpotBase::OnCopyData(CWnd*, COPYDATASTRUCT* pData) {
  if (pData == nullptr || pData->dwData != static_cast<ULONG_PTR>(autopanel::kListNoticeData)) return FALSE;
  const auto message = reinterpret_cast<LPARAM>(pData);
  if (m_pListPane != nullptr && m_pListPane->GetSafeHwnd() != nullptr) m_pListPane->SendMessage(WM_COPYDATA, 0, message);
  if (pData->lpData != nullptr && pData->cbData >= sizeof(int) && *static_cast<const int*>(pData->lpData) == 6 &&
      m_pPlayPane != nullptr && m_pPlayPane->GetSafeHwnd() != nullptr)
    m_pPlayPane->SendMessage(WM_COPYDATA, 0, message);
  return TRUE;
}

void CSpotBase::SetScreen(CTivSpotScreen* pScreen) {
  if (m_pListPane != nullptr) m_pListPane->SetScreen(pScreen);
  if (m_pPlayPane != nullptr) m_pPlayPane->SetScreen(pScreen);
  if (m_pOrderPane != nullptr) m_pOrderPane->SetScreen(pScreen);
}

LRESULT CSpotBase::NotifyTrade(const TRADE_NOTIFY_HEADER* pHead, const char* pData) {
  return m_pOrderPane != nullptr ? m_pOrderPane->NotifyTrade(pHead, pData) : 0;
}

void CSpotBase::RunAll() {
  if (m_pPlayPane != nullptr) m_pPlayPane->RunAll();
}

// A COM error part way gives an empty string, not half a layout, and LoadLayout ignores an empty
// string.
CString CSpotBase::SaveLayout() {
  IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
  if (document == nullptr) return CString();
  try {
    document->appendChild(document->createProcessingInstruction("xml", "version='1.0'"));
    document->appendChild(document->createProcessingInstruction("encoding", "UTF-8"));
    IXMLDOMElementPtr main = document->createElement("Main");
    document->appendChild(main);
    CRect client;
    if (m_pListPane != nullptr && m_pListPane->GetSafeHwnd() != nullptr) m_pListPane->GetClientRect(&client);
    spotlayout::SetNumber(main, "LeftWidth", client.Width());
    // Cleared so that a missing play pane saves a height of 0 instead of the list pane's height.
    client.SetRectEmpty();
    if (m_pPlayPane != nullptr && m_pPlayPane->GetSafeHwnd() != nullptr) m_pPlayPane->GetClientRect(&client);
    spotlayout::SetNumber(main, "TopHeight", client.Height());
    for (CSplitterPageWnd* pane : {static_cast<CSplitterPageWnd*>(m_pListPane), static_cast<CSplitterPageWnd*>(m_pPlayPane),
                                   static_cast<CSplitterPageWnd*>(m_pOrderPane)})
      if (pane != nullptr) pane->SavePageSetting(document, main);
    return CString(static_cast<const char*>(document->Getxml()));
  } catch (_com_error&) {
    return CString();
  }
}

// Text that is empty, does not parse or has no Main element leaves the current layout alone.
void CSpotBase::LoadLayout(CString strLayout) {
  IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
  if (document == nullptr || strLayout.IsEmpty()) return;
  try {
    if (document->loadXML(_bstr_t(strLayout.GetString())) != VARIANT_TRUE) return;
    IXMLDOMNodePtr node = document->selectSingleNode("Main");
    IXMLDOMElementPtr main = node;
    if (main == nullptr) return;
    // Preset because Number leaves its output untouched for a value that is not a number.
    int width = autopanel::kDefaultPaneSize, height = autopanel::kDefaultPaneSize;
    spotlayout::Number(main, "LeftWidth", autopanel::kDefaultPaneSize, width);
    spotlayout::Number(main, "TopHeight", autopanel::kDefaultPaneSize, height);
    if (m_outer.GetSafeHwnd() != nullptr) {
      m_outer.SetColumnInfo(0, width, 0);
      m_inner.SetRowInfo(0, height, 0);
      // The outer layout comes first since it sets the room the inner splitter divides.
      m_outer.RecalcLayout();
      m_inner.RecalcLayout();
    }
    for (CSplitterPageWnd* pane : {static_cast<CSplitterPageWnd*>(m_pListPane), static_cast<CSplitterPageWnd*>(m_pPlayPane),
                                   static_cast<CSplitterPageWnd*>(m_pOrderPane)})
      if (pane != nullptr) pane->LoadPageSetting(main);
  } catch (_com_error&) {
  }
}
