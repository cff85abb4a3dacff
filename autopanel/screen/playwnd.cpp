// The play window: one host and one play-grid row per applied strategy, the order and
// script message lists, and the applied strategies in the layout text.
#include <algorithm>
#include <cstring>

#include "autoengine/config.h"
#include "autopanel/popupwnds.h"
#include "autopanel/screen.h"
#include "basekit/kitdata.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "screen/spotlayout.h"
#include "tradewatch/ledger.h"
#include "tradewatch/trademanager.h"
#include "widgetplus/layout.h"

namespace playwnd {

enum : UINT { kModeNames = 8020, kRunCaptions = 1234, kHeadings = 60969, kViewCaption = 60970, kTabCaptions = 60971,
              kStatusHeadings = 60972 };
enum : UINT { kTabId = 1000, kPlayId = 1001, kStatusId = 1002, kOrderMessagesId = 1003, kScriptMessagesId = 1004 };
constexpr int kOrderLogKind = 112;

struct Column {
  int nWidth;
  bool bFixed;
};
constexpr Column kColumns[10] = {{35, true},  {20, true},  {20, true},   {100, false}, {35, true},
                                 {35, true},  {80, false}, {120, false}, {120, false}, {160, false}};

// The request detail of order messages (request code 14).
struct ORDER_MESSAGE_REQ {
  int nAction;  // 1 subscribe, 0 unsubscribe, 2 a message
  int nKind;
  int nScreen;
  int nLength;
  const char* pszText;
};

CString InputVarText(const SPOT_INPUTVAR_ITEM& var, const char* pszEnd) {
  CString text;
  text.Format(var.DataType == 0 ? "%s(\"%s\")%s" : "%s(%s)%s", var.Name.GetString(), var.InitValue.GetString(), pszEnd);
  return text;
}

bool SamePath(CString a, CString b) {
  a.Replace('\\', '/');
  b.Replace('\\', '/');
  return a.CompareNoCase(b) == 0;
}

}  // namespace playwnd

// ---- Names ------------------------------------------------------------------------------------

bool autopanel::IsPlainStrategyName(const CString& strName) {
  if (strName.IsEmpty() || strName.Find("..") >= 0 || strName.FindOneOf("\\/:") >= 0) return false;
  for (int i = 0; i < strName.GetLength(); ++i)
    if (static_cast<unsigned char>(strName[i]) < 0x20 || strName[i] == 0x7F) return false;
  return true;
}

CString autopanel::SpotFolder() { return autoengine::GetModulePath() + "Spot\\"; }

CString autopanel::FirstAndOthers(const CString& strFirst, int nOthers) {
  CString text;
  if (nOthers > 0)
    text.Format("%s 외(%d)", strFirst.GetString(), nOthers);
  else
    text = strFirst;
  if (text.GetLength() > 254) text = text.Left(254);
  return text;
}

// ---- Play grid --------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CStrategyPlayGrid, CSpotBaseGrid)

CString CStrategyPlayGrid::ModeText(int nMode) {
  return spottext::Piece(playwnd::kModeNames, nMode >= 0 && nMode <= 2 ? nMode + 1 : 1);
}

COLORREF CStrategyPlayGrid::ModeColor(int nMode) {
  switch (nMode) {
    case 1: return 0xCC9933;
    case 2: return 0x6666FF;
    default: return 0x7F7F7F;
  }
}

CString CStrategyPlayGrid::RunCaption(int nPaused) {
  CString text = spottext::Resource(playwnd::kRunCaptions);
  const int line = text.Find('\n');
  text = line >= 0 ? text.Mid(line + 1) : CString();
  CString caption;
  AfxExtractSubString(caption, text, nPaused ? 1 : 0, '|');
  return caption;
}

void CStrategyPlayGrid::OnSetup() {
  CSpotBaseGrid::OnSetup();
  m_nButtonIndex = AddCellType(&m_button);
  SetNumberCols(10, FALSE);
  for (int col = 0; col < 10; ++col) {
    SetColWidth(col, playwnd::kColumns[col].nWidth);
    QuickSetText(col, -1, spottext::Piece(playwnd::kHeadings, col));
  }
  JoinCells(0, -1, 2, -1);
  LockColumns(3);
}

void CStrategyPlayGrid::OnColSizing(int col, int* width) {
  if (width != nullptr && col >= 0 && col < 10 && playwnd::kColumns[col].bFixed) *width = playwnd::kColumns[col].nWidth;
}

CWrapSpotWnd* CStrategyPlayGrid::HostAt(LONG nRow) {
  if (nRow < 0 || nRow >= GetNumberRows()) return nullptr;
  CUGCell cell;
  GetCell(0, nRow, &cell);
  return reinterpret_cast<CWrapSpotWnd*>(cell.GetParam());
}

void CStrategyPlayGrid::FillRow(LONG nRow, CWrapSpotWnd* pHost) {
  if (pHost == nullptr || nRow < 0 || nRow >= GetNumberRows()) return;
  CUGCell cell;
  GetCell(0, nRow, &cell);
  cell.SetParam(reinterpret_cast<LONG_PTR>(pHost));
  cell.SetCellType(m_nButtonIndex);
  cell.SetText(ModeText(pHost->GetApplyMode()));
  cell.SetTextColor(0xFFFFFF);
  cell.SetBackColor(ModeColor(pHost->GetApplyMode()));
  cell.SetHBackColor(ModeColor(pHost->GetApplyMode()));
  cell.SetAlignment(36);
  SetCell(0, nRow, &cell);
  QuickSetText(1, nRow, RunCaption(0));
  QuickSetBackColor(1, nRow, 0xE6E6E6);
  QuickSetCellType(1, nRow, m_nButtonIndex);
  QuickSetText(2, nRow, "X");
  QuickSetBackColor(2, nRow, 0xE6E6E6);
  QuickSetCellType(2, nRow, m_nButtonIndex);
  QuickSetText(3, nRow, pHost->GetStrategyName());
  for (int col = 1; col <= 3; ++col) {
    QuickSetAlignment(col, nRow, 36);
    QuickSetHTextColor(col, nRow, 0x000000);
  }
  CString inputs;
  if (CPtrArray* vars = pHost->GetInputVars(); vars != nullptr && vars->GetSize() > 0) {
    const auto* first = static_cast<const SPOT_INPUTVAR_ITEM*>(vars->GetAt(0));
    inputs = autopanel::FirstAndOthers(playwnd::InputVarText(*first, ""), static_cast<int>(vars->GetSize()) - 1);
  }
  QuickSetText(6, nRow, inputs);
  CStringArray accounts, stocks;
  pHost->GetAccounts(accounts);
  pHost->GetStocks(stocks);
  QuickSetText(7, nRow, accounts.GetSize() > 0 ? autopanel::FirstAndOthers(accounts[0], static_cast<int>(accounts.GetSize()) - 1) : CString());
  QuickSetText(8, nRow, stocks.GetSize() > 0 ? autopanel::FirstAndOthers(stocks[0], static_cast<int>(stocks.GetSize()) - 1) : CString());
  for (int col = 6; col <= 8; ++col) QuickSetAlignment(col, nRow, 33);
  if (GetSafeHwnd() != nullptr) RedrawAll();
}

void CStrategyPlayGrid::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  CSpotBaseGrid::OnLClicked(col, row, updn, rect, point, processed);
  if (updn != 0) return;
  if (m_pDescription != nullptr && m_pDescription->GetSafeHwnd() != nullptr) m_pDescription->DestroyWindow();
  CWrapSpotWnd* host = HostAt(row);
  // The tab control holds the grid: the play window is further up.
  CStrategyPlayWnd* play = nullptr;
  for (CWnd* wnd = GetParent(); wnd != nullptr && play == nullptr; wnd = wnd->GetParent())
    play = DYNAMIC_DOWNCAST(CStrategyPlayWnd, wnd);
  if (play == nullptr || host == nullptr) return;
  if (col == 0) {
    play->ChangeSettings(row);
  } else if (col == 1) {
    play->ToggleRun(row);
  } else if (col == 2) {
    play->RemoveStrategy(row);
  } else if (col == 6) {
    CString text;
    if (CPtrArray* vars = host->GetInputVars())
      for (INT_PTR i = 0; i < vars->GetSize(); ++i)
        text += playwnd::InputVarText(*static_cast<const SPOT_INPUTVAR_ITEM*>(vars->GetAt(i)), "\r\n");
    ShowDescription(col, row, text);
  } else if (col == 9) {
    // The whole of what the column may cut: the state and the latest message.
    ShowDescription(col, row, QuickGetText(col, row));
  } else if (col == 7 || col == 8) {
    CStringArray items;
    if (col == 7) host->GetAccounts(items);
    else host->GetStocks(items);
    if (items.GetSize() < 2) return;
    CString text;
    for (INT_PTR i = 0; i < items.GetSize(); ++i) text += items[i] + "\r\n";
    ShowDescription(col, row, text);
  }
}

CStrategyPlayGrid::~CStrategyPlayGrid() {
  delete m_pChartMenu;
  delete m_pGridMenu;
}

int CStrategyPlayGrid::OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) {
  if (typeId == m_nButtonIndex && msg == UGCT_BUTTONCLICK && (col == 4 || col == 5)) {
    ShowPopupMenu(col, row);
    return 1;
  }
  return CSpotBaseGrid::OnCellTypeNotify(typeId, col, row, msg, param);
}

void CStrategyPlayGrid::ShowPopupMenu(int nCol, LONG nRow) {
  CWrapSpotWnd* host = HostAt(nRow);
  if (host == nullptr || (nCol != 4 && nCol != 5) || GetSafeHwnd() == nullptr) return;
  const int kind = nCol == 4 ? 0 : 1;
  CChartShowHideList*& menu = kind == 0 ? m_pChartMenu : m_pGridMenu;
  if (menu == nullptr) {
    menu = new CChartShowHideList;
    if (!menu->Create(CWnd::GetDesktopWindow(), CRect(0, 0, 0, 0), kind == 0 ? 10145 : 10146)) {
      delete menu;
      menu = nullptr;
      return;
    }
  }
  CPtrArray entries;
  autopanel::GetPopupWnds(entries, host, kind);
  menu->SetObjectMode(kind);
  menu->SetMainWnd(this);
  CRect cell;
  GetCellRect(nCol, nRow, &cell);
  ClientToScreen(&cell);
  menu->ShowChartListMenu(&entries, CPoint(cell.left - 1, cell.bottom + 22));
}

void CStrategyPlayGrid::ShowDescription(int nCol, LONG nRow, const CString& strText) {
  if (strText.IsEmpty() || GetSafeHwnd() == nullptr) return;
  CRect cell;
  GetCellRect(nCol, nRow, &cell);
  ClientToScreen(&cell);
  m_pDescription = new CScriptionView;
  if (!m_pDescription->Create(cell.left, cell.bottom + GetRowHeight(nRow), &m_pDescription)) {
    delete m_pDescription;
    m_pDescription = nullptr;
    return;
  }
  m_pDescription->SetFont(&TIV_AFX_DATA::GetData().fontNormal);
  m_pDescription->SetText(strText);
}

// ---- Description pop-up ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CScriptionView, CStatic)
  ON_WM_KILLFOCUS()
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CScriptionView::CScriptionView() { m_brush.CreateSolidBrush(0xE1FFFF); }
CScriptionView::~CScriptionView() = default;

int CScriptionView::Create(int nLeft, int nTop, CScriptionView** ppSlot) {
  m_nLeft = nLeft;
  m_nTop = nTop;
  m_ppSlot = ppSlot;
  return CreateEx(WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE | WS_BORDER, CRect(nLeft, nTop, nLeft, nTop),
                  CWnd::GetDesktopWindow(), 0) ? 1 : 0;
}

void CScriptionView::SetFont(CFont* pFont) {
  m_pFont = pFont;
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont != nullptr ? pFont->GetSafeHandle() : nullptr), TRUE);
}

void CScriptionView::SetText(const CString& strText) {
  CString lines = strText;
  while (!lines.IsEmpty() && (lines.Right(1) == "\r" || lines.Right(1) == "\n")) lines.Delete(lines.GetLength() - 1);
  int widest = 0, tallest = 0, count = 0;
  if (!lines.IsEmpty()) {
    CClientDC dc(this);
    CFont* font = m_pFont != nullptr ? m_pFont : CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    CFont* old = font != nullptr ? dc.SelectObject(font) : nullptr;
    int start = 0;
    while (start <= lines.GetLength()) {
      int end = lines.Find("\r\n", start);
      if (end < 0) end = lines.GetLength();
      const CSize size = dc.GetTextExtent(lines.Mid(start, end - start));
      widest = std::max(widest, static_cast<int>(size.cx));
      tallest = std::max(tallest, static_cast<int>(size.cy));
      ++count;
      start = end + 2;
    }
    if (old != nullptr) dc.SelectObject(old);
  }
  MoveWindow(m_nLeft, m_nTop, widest + 5, count * tallest + 5);
  SetWindowText(strText);
}

void CScriptionView::OnKillFocus(CWnd* pNewWnd) {
  CStatic::OnKillFocus(pNewWnd);
  DestroyWindow();
}

HBRUSH CScriptionView::CtlColor(CDC* pDC, UINT) {
  pDC->SetBkColor(0xE1FFFF);
  return static_cast<HBRUSH>(m_brush.GetSafeHandle());
}

void CScriptionView::PostNcDestroy() {
  if (m_ppSlot != nullptr) *m_ppSlot = nullptr;
  delete this;
}

IMPLEMENT_DYNAMIC(CStrategyStatusGrid, CSpotBaseGrid)

void CStrategyStatusGrid::OnSetup() {
  CSpotBaseGrid::OnSetup();
  SetNumberCols(15, FALSE);
  for (int col = 0; col < 15; ++col) QuickSetText(col, -1, spottext::Piece(playwnd::kStatusHeadings, col));
  LockColumns(5);
}

// ---- Window -----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CStrategyPlayWnd, CSplitterPageWnd)

BEGIN_MESSAGE_MAP(CStrategyPlayWnd, CSplitterPageWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_COPYDATA()
  ON_MESSAGE(WM_TIV_MAINFRAME_REQUEST, &CStrategyPlayWnd::OnMainframeRequest)
  ON_MESSAGE(WM_TIV_SPOT_ACCOUNT_UPDATE, &CStrategyPlayWnd::OnAccountUpdate)
END_MESSAGE_MAP()

CStrategyPlayWnd::~CStrategyPlayWnd() {
  for (INT_PTR i = 0; i < hosts.GetSize(); ++i) {
    if (hosts[i]->GetSafeHwnd() != nullptr) hosts[i]->DestroyWindow();
    delete hosts[i];
  }
  hosts.RemoveAll();
  delete m_pTabs;
}

int CStrategyPlayWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CSplitterPageWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_pTabs = new CXTFlatManyColorTab;
  m_pTabs->Create(0x56000800, CRect(0, 0, 0, 0), this, playwnd::kTabId);
  m_pTabs->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(TIV_AFX_DATA::GetData().fontNormal.GetSafeHandle()), TRUE);
  m_pTabs->SetBoxDrawMode(1);
  m_playGrid.CreateGrid(this, CRect(0, 0, 0, 0), playwnd::kPlayId, "newSpotPlayGrid");
  m_statusGrid.CreateGrid(this, CRect(0, 0, 0, 0), playwnd::kStatusId, "ApplyGrid");
  m_statusGrid.ShowWindow(SW_HIDE);
  m_orderMessages.Create(this, CRect(0, 0, 0, 0), playwnd::kOrderMessagesId);
  m_scriptMessages.Create(this, CRect(0, 0, 0, 0), playwnd::kScriptMessagesId);
  m_pTabs->AddControl(spottext::Piece(playwnd::kTabCaptions, 0), &m_playGrid, -1, -1);
  m_pTabs->AddControl(spottext::Piece(playwnd::kTabCaptions, 1), &m_orderMessages, -1, -1);
  m_pTabs->AddControl(spottext::Piece(playwnd::kTabCaptions, 2), &m_scriptMessages, -1, -1);
  m_pTabs->SendMessage(TCM_SETCURSEL, 0, 0);
  m_pTabs->ActivateView(&m_playGrid);
  if (CWnd* main = AfxGetMainWnd()) {
    m_pTradeManager = reinterpret_cast<CTradeManger*>(main->SendMessage(WM_TIV_GET_TRADE_MANAGER));
    if (m_pTradeManager != nullptr) m_pTradeManager->RegTivSpotScreen(this);
  }
  return 0;
}

void CStrategyPlayWnd::OnSize(UINT nType, int cx, int cy) {
  CSplitterPageWnd::OnSize(nType, cx, cy);
  if (m_pTabs != nullptr && m_pTabs->GetSafeHwnd() != nullptr) m_pTabs->MoveWindow(0, 0, cx, cy);
}

void CStrategyPlayWnd::OnDestroy() {
  if (m_playGrid.m_pDescription != nullptr) m_playGrid.m_pDescription->DestroyWindow();
  if (m_pTradeManager != nullptr) m_pTradeManager->RegTivSpotScreen(nullptr);
  if (m_pScreen != nullptr) SubscribeOrderMessages(0);
  if (m_pTabs != nullptr && m_pTabs->GetSafeHwnd() != nullptr) m_pTabs->DeleteAllViews(FALSE);
  CSplitterPageWnd::OnDestroy();
}

void CStrategyPlayWnd::SubscribeOrderMessages(int bOn) {
  CWnd* main = AfxGetMainWnd();
  if (main == nullptr || GetSafeHwnd() == nullptr) return;
  playwnd::ORDER_MESSAGE_REQ detail = {bOn ? 1 : 0, playwnd::kOrderLogKind, 0, 0, nullptr};
  MAINFRAME_REQUEST request = {autopanel::kOrderMessageRequest, m_hWnd, &detail};
  main->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
}

void CStrategyPlayWnd::SetScreen(CTivSpotScreen* pScreen) {
  m_pScreen = pScreen;
  m_playGrid.m_pScreen = pScreen;
  if (pScreen == nullptr) return;
  if (CWnd* main = AfxGetMainWnd()) {
    CStringArray lines;
    main->SendMessage(WM_TIV_GET_ORDER_LOG, reinterpret_cast<WPARAM>(&lines), static_cast<LPARAM>(pScreen->m_nScreenID));
    m_orderMessages.SetNumberRows(static_cast<LONG>(lines.GetSize()), FALSE);
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
      CString line = lines[lines.GetSize() - 1 - i];
      line.Remove('\r');
      line.Remove('\n');
      m_orderMessages.QuickSetText(0, static_cast<LONG>(i), line);
      m_orderMessages.QuickSetAlignment(0, static_cast<LONG>(i), 33);
    }
    if (lines.GetSize() > 0 && m_orderMessages.GetSafeHwnd() != nullptr) m_orderMessages.RedrawAll();
  }
  SubscribeOrderMessages(1);
}

LRESULT CStrategyPlayWnd::OnMainframeRequest(WPARAM, LPARAM lParam) {
  const auto* request = reinterpret_cast<const MAINFRAME_REQUEST*>(lParam);
  if (request == nullptr || request->nRequestCode != autopanel::kOrderMessageRequest || m_pScreen == nullptr) return 0;
  const auto* detail = static_cast<const playwnd::ORDER_MESSAGE_REQ*>(request->pData);
  if (detail == nullptr || detail->nAction != 2 || detail->nScreen != m_pScreen->m_nScreenID) return 0;
  if (detail->pszText != nullptr && detail->nLength > 0) m_orderMessages.AddTopLine(CString(detail->pszText, detail->nLength));
  return 0;
}

LRESULT CStrategyPlayWnd::OnAccountUpdate(WPARAM wParam, LPARAM) {
  const auto* update = reinterpret_cast<const SPOT_ACCOUNT_UPDATE*>(wParam);
  if (update == nullptr) return 0;
  for (INT_PTR i = 0; i < hosts.GetSize(); ++i)
    hosts[i]->OnUpdateAccount(update->szBrokerID, update->szAccount, update->strSymbol, update->nKind);
  return 0;
}

BOOL CStrategyPlayWnd::OnCopyData(CWnd*, COPYDATASTRUCT* pData) {
  if (pData == nullptr || pData->lpData == nullptr || pData->cbData < sizeof(int)) return FALSE;
  const int kind = *static_cast<const int*>(pData->lpData);
  if (kind == 5 || kind == 7) return TRUE;
  if (kind != 6) return FALSE;
  constexpr DWORD kOldName = 264, kNewName = 1044;
  if (pData->cbData <= kNewName) return TRUE;
  const char* data = static_cast<const char*>(pData->lpData);
  const CString oldName(data + kOldName, static_cast<int>(strnlen(data + kOldName, kNewName - kOldName)));
  const CString newName(data + kNewName, static_cast<int>(strnlen(data + kNewName, pData->cbData - kNewName)));
  for (INT_PTR i = 0; i < hosts.GetSize(); ++i)
    if (hosts[i]->GetStrategyName() == oldName) {
      hosts[i]->SetStrategyName(newName);
      m_playGrid.QuickSetText(3, static_cast<LONG>(i), newName);
    }
  if (m_playGrid.GetSafeHwnd() != nullptr) m_playGrid.RedrawAll();
  return TRUE;
}

CWrapSpotWnd* CStrategyPlayWnd::CreateHost(const CString& strPath) {
  auto* host = new CWrapSpotWnd;
  CString title = strPath;
  title.Replace('\\', '/');
  title = title.Mid(title.ReverseFind('/') + 1);
  if (title.ReverseFind('.') >= 0) title = title.Left(title.ReverseFind('.'));
  if (!host->Create(title, strPath, this)) {
    delete host;
    return nullptr;
  }
  return host;
}

void CStrategyPlayWnd::AppendHost(CWrapSpotWnd* pHost) {
  hosts.Add(pHost);
  pHost->SetScreen(m_pScreen);
  const LONG row = m_playGrid.GetNumberRows();
  m_playGrid.SetNumberRows(row + 1, FALSE);
  m_playGrid.FillRow(row, pHost);
}

CWrapSpotWnd* CStrategyPlayWnd::ApplyStrategy(const char* pszPath) {
  if (pszPath == nullptr) return nullptr;
  // Only strategy files of the Spot folder run: a name, the extension qssx.
  CString path(pszPath), folder = path, name;
  folder.Replace('\\', '/');
  const int slash = folder.ReverseFind('/');
  name = folder.Mid(slash + 1);
  folder = folder.Left(slash + 1);
  const int dot = name.ReverseFind('.');
  if (dot <= 0 || name.Mid(dot + 1).CompareNoCase("qssx") != 0 || !autopanel::IsPlainStrategyName(name.Left(dot)) ||
      !playwnd::SamePath(folder, autopanel::SpotFolder()))
    return nullptr;
  CWrapSpotWnd* host = CreateHost(path);
  if (host == nullptr) return nullptr;
  WaitForOptionData(host);
  if (!RunSettingDialog(host, true)) return nullptr;  // cancelled: the host is gone
  AppendHost(host);
  host->Run();
  ShowRunState(host);
  return host;
}

void CStrategyPlayWnd::WaitForOptionData(CWrapSpotWnd* pHost) {
  CCheckOptLoadDlg wait(pHost, this);
  wait.DoModal();
}

int CStrategyPlayWnd::RunSettingDialog(CWrapSpotWnd* pHost, bool bNew) {
  if (pHost == nullptr || m_bSettingBusy) return 0;
  m_bSettingBusy = true;
  CPtrArray accounts;
  pHost->GetAccounts(accounts);
  CSetupSpotdlg dialog(pHost->GetApplyMode(), this, pHost->GetInputVars(), &accounts);
  m_pSettingDialog = &dialog;
  const INT_PTR answer = dialog.DoModal();
  m_pSettingDialog = nullptr;
  m_bSettingBusy = false;
  if (answer == IDOK) {
    pHost->SetApplyMode(dialog.m_nApplyMode);
    return 1;
  }
  if (bNew) {
    if (pHost->GetSafeHwnd() != nullptr) pHost->DestroyWindow();
    delete pHost;
    return 0;
  }
  return 1;
}

void CStrategyPlayWnd::ChangeSettings(LONG nRow) {
  if (nRow < 0 || nRow >= hosts.GetSize()) return;
  CWrapSpotWnd* host = hosts[nRow];
  if (RunSettingDialog(host, false) == 0) return;
  // The row follows the host: removed while the dialog was open, it is not refilled.
  for (INT_PTR i = 0; i < hosts.GetSize(); ++i)
    if (hosts[i] == host) m_playGrid.FillRow(static_cast<LONG>(i), host);
}

void CStrategyPlayWnd::RunAll() {
  for (INT_PTR i = 0; i < hosts.GetSize(); ++i) hosts[i]->Run();
}

void CStrategyPlayWnd::ToggleRun(LONG nRow) {
  if (nRow < 0 || nRow >= hosts.GetSize()) return;
  CWrapSpotWnd* host = hosts[nRow];
  const int state = host->GetRunState();
  if (state == CWrapSpotCore::kRunPaused || state == CWrapSpotCore::kRunStopped || host->IsPaused()) host->Play();
  else host->Pause();
  ShowRunState(host);
}

void CStrategyPlayWnd::ShowRunState(CWrapSpotWnd* pHost) {
  for (INT_PTR i = 0; i < hosts.GetSize(); ++i) {
    if (hosts[i] != pHost) continue;
    const LONG row = static_cast<LONG>(i);
    const int state = pHost->GetRunState();
    const bool halted = state == CWrapSpotCore::kRunPaused || state == CWrapSpotCore::kRunStopped;
    m_playGrid.QuickSetText(1, row, CStrategyPlayGrid::RunCaption(halted ? 1 : 0));
    m_playGrid.QuickSetText(9, row, pHost->RunStateText());
    if (m_playGrid.GetSafeHwnd() != nullptr) m_playGrid.RedrawRow(row);
    return;
  }
}

void CStrategyPlayWnd::RemoveStrategy(LONG nRow) {
  if (nRow < 0 || nRow >= hosts.GetSize()) return;
  CWrapSpotWnd* host = hosts[nRow];
  if (host->GetSafeHwnd() != nullptr) host->DestroyWindow();
  hosts.RemoveAt(nRow);
  delete host;
  m_playGrid.DeleteRow(nRow);
  if (m_playGrid.GetSafeHwnd() != nullptr) m_playGrid.RedrawAll();
}

void CStrategyPlayWnd::ShowHostMessage(CWrapSpotWnd* pHost, LPCSTR lpszText) {
  hostMessages.push_back({pHost, lpszText != nullptr ? lpszText : ""});
  if (pHost != nullptr) pHost->SetLatestMessage(lpszText != nullptr ? lpszText : "");
  ShowRunState(pHost);
}

void CStrategyPlayWnd::AddScriptMessage(LPCSTR lpszText) {
  scriptMessages.InsertAt(0, lpszText != nullptr ? lpszText : "");
  if (m_scriptMessages.GetSafeHwnd() != nullptr) m_scriptMessages.AddTopLine(lpszText != nullptr ? lpszText : "");
}

void CStrategyPlayWnd::OnHostPaused(CWrapSpotWnd* pHost) {
  pausedHosts.push_back(pHost);
  ShowRunState(pHost);
}

void CStrategyPlayWnd::ForwardOrder(const SPOT_ORDER_NOTE& note) {
  orders.push_back(note);
  if (m_pOrderList != nullptr) m_pOrderList->AddOrder(&note);
}

void CStrategyPlayWnd::ShowViewButton(CWrapSpotWnd* pHost, int nCol) {
  for (LONG row = m_playGrid.GetNumberRows() - 1; row >= 0; --row) {
    if (m_playGrid.HostAt(row) != pHost) continue;
    m_playGrid.QuickSetText(nCol, row, spottext::Piece(playwnd::kViewCaption, 0));
    m_playGrid.QuickSetCellType(nCol, row, m_playGrid.m_nButtonIndex);
    m_playGrid.QuickSetAlignment(nCol, row, 36);
    m_playGrid.QuickSetBackColor(nCol, row, 0xC0C0C0);
    m_playGrid.QuickSetHBackColor(nCol, row, 0xC0C0C0);
    if (m_playGrid.GetSafeHwnd() != nullptr) m_playGrid.RedrawRow(row);
  }
}

void CStrategyPlayWnd::SavePageSetting(const IXMLDOMDocument2Ptr& document, const IXMLDOMElementPtr& main) {
  if (document == nullptr || main == nullptr) return;
  IXMLDOMElementPtr status = spotlayout::Append(document, main, "SpotStatus_new");
  m_playGrid.SaveColumnSetting(document, status);
  m_statusGrid.SaveColumnSetting(document, status);
  IXMLDOMElementPtr applied = spotlayout::Append(document, status, "AppliedSpots");
  for (INT_PTR i = 0; i < hosts.GetSize(); ++i) {
    IXMLDOMElementPtr spot = spotlayout::Append(document, applied, "AppliedSpot");
    spotlayout::SetText(spot, "SpotName", hosts[i]->GetStrategyName());
    spotlayout::SetNumber(spot, "ApplyMode", hosts[i]->GetApplyMode());
    hosts[i]->SaveStrategySettings(document, spot);
  }
}

void CStrategyPlayWnd::LoadPageSetting(const IXMLDOMElementPtr& main) {
  IXMLDOMElementPtr status = spotlayout::Child(main, "SpotStatus_new");
  if (status == nullptr) return;
  m_playGrid.LoadColumnSetting(status);
  m_statusGrid.LoadColumnSetting(status);
  IXMLDOMElementPtr applied = spotlayout::Child(status, "AppliedSpots");
  if (applied == nullptr) return;
  IXMLDOMNodeListPtr spots = applied->selectNodes("AppliedSpot");
  if (spots == nullptr) return;
  for (LONG i = 0; i < spots->Getlength(); ++i) {
    IXMLDOMElementPtr spot = spots->Getitem(i);
    if (spot == nullptr) continue;
    int mode = 0;
    if (spotlayout::Text(spot, "ApplyMode", "\x01") == "\x01" || !spotlayout::Number(spot, "ApplyMode", 0, mode)) continue;
    const CString name = spotlayout::Text(spot, "SpotName", "");
    // A saved name only ever names a file of the Spot folder.
    if (!autopanel::IsPlainStrategyName(name)) continue;
    CString path;
    path.Format("%s%s.%s", autopanel::SpotFolder().GetString(), name.GetString(), "qssx");
    CWrapSpotWnd* host = CreateHost(path);
    if (host == nullptr) continue;
    WaitForOptionData(host);
    if (!host->LoadStrategySettings(nullptr, spot)) {
      CString text;
      text.Format("Can't load %s.\nExamine this strategy.", name.GetString());
      AfxMessageBox(text, MB_OK | MB_ICONWARNING);
      host->DestroyWindow();
      delete host;
      continue;
    }
    host->SetApplyMode(mode);
    AppendHost(host);
  }
}
