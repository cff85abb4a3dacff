// The strategy manager: the user's strategies, the legs of the selected one and the two
// pages the legs are picked from (at-the-money presets of the near or far month, futures).
#include <algorithm>
#include <cstdlib>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/kitpath.h"
#include "basekit/profile.h"
#include "basekit/resourcestring.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "optdesk/strategytemplates.h"
#include "widgetplus/dialogs.h"

namespace {

namespace st = optdesk::strategy;

// The path is relative, so the file is found through the current directory. The template pages use
// the same file under a section of their own.
constexpr char kAnalysisFile[] = ".\\SysFiles\\user\\OptAnalysis.cfg";
constexpr char kManagerSection[] = "FuOptStrategyManagerSetting";

// Where a note shows bars, the string is a table and Part cuts one entry out of it by index. The
// order of the entries in the resource is therefore part of the code: near must stay entry 0 of
// kLegWords and far entry 1.
constexpr UINT kLegTitles = 60700;      // NO.|品种名|区分|数量
constexpr UINT kSellText = 60703;       // 做空
constexpr UINT kBuyText = 60706;        // 做多
constexpr UINT kFuturesTitle = 60707;   // 品种
constexpr UINT kFuturesRow = 60711;     // 期货近月份(标的物)
constexpr UINT kLegWords = 60714;       // 近月份|远月份|C|P
constexpr UINT kPresets = 60720;        // ATM + 5|...|ATM - 5
constexpr UINT kSaveCaptions = 60517;   // 保存|设置完成
constexpr UINT kFileFutures = 60998;    // 期货当月合约(合约标的)|期货下月合约(合约标的)
constexpr UINT kCopyWord = 60736;       // 副本
constexpr UINT kLimitText = 100;
constexpr UINT kDeleteAllAsk = 60332;
constexpr UINT kSaveAsk = 60410;
constexpr UINT kEmptyName = 60705;
constexpr UINT kNoStrategy = 60708;
constexpr UINT kNameExists = 60709;
constexpr UINT kDeleteAsk = 60715;
constexpr UINT kRenameExists = 60731;
constexpr UINT kCloseAsk = 60732;
constexpr UINT kSaveFailed = 60733;
constexpr UINT kDropAsk = 60734;

// A preset's offset from the money is kAtmRow minus its row: row 0 gives 5 - 0 = +5, row 5 gives 0
// and row 10 gives -5.
constexpr int kPresetRows = 11;
constexpr int kAtmRow = 5;

// The index of an id here is also the index of its control in m_buttons. Entry 10 is the button
// whose caption UpdateCommands switches, so reordering the ids means changing that index too.
const UINT kButtonIds[12] = {815, 817, 818, 822, 825, 826, 833, 844, 845, 846, 812, 813};

CString Part(UINT nID, int nIndex) { return ConvertStringTable(basekit::ResourceString(nID), nIndex); }

// The page's grandparent: page, sheet, dialog.
CWnd* DialogOf(CWnd* pPage) {
  // Null comes back when the page or its sheet has no parent, so callers test the result before
  // sending to it.
  CWnd* sheet = pPage->GetParent();
  return sheet != nullptr ? sheet->GetParent() : nullptr;
}

}  // namespace

// ---- Option page ------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CStrategyManagerOptionPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CStrategyManagerOptionPage, CPropertyPage)
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_COMMAND_RANGE(CStrategyManagerOptionPage::kNear, CStrategyManagerOptionPage::kFar, &CStrategyManagerOptionPage::OnMonth)
  ON_MESSAGE(WM_TIV_OPTION_PICKED, &CStrategyManagerOptionPage::OnGridDblClk)
END_MESSAGE_MAP()

CStrategyManagerOptionPage::CStrategyManagerOptionPage() : CPropertyPage(IDD_STRATEGY_OPTION_PAGE) {}
CStrategyManagerOptionPage::~CStrategyManagerOptionPage() = default;

void CStrategyManagerOptionPage::DoDataExchange(CDataExchange* pDX) { CPropertyPage::DoDataExchange(pDX); }

BOOL CStrategyManagerOptionPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // The clamp keeps kNear + m_nMonth on one of the two radio buttons whatever the profile holds: a
  // stored 7 becomes 1, a stored -3 becomes 0.
  m_nMonth = std::clamp(CProfile(kAnalysisFile, kManagerSection).GetProfileIntA("SelectedMonth", 0), 0, 1);
  CheckRadioButton(kNear, kFar, kNear + m_nMonth);
  if (m_grid.AttachGrid(this, kGrid)) {
    m_grid.SetNumberRows(kPresetRows);
    const CString presets = basekit::ResourceString(kPresets);
    // A negative cell type is not applied, and the captions then keep the grid's default type.
    const int none = m_grid.GetNoneSelectCellType();
    // Column 1 carries the captions between the two pickable columns, 0 for C and 2 for P. The
    // handlers that add legs skip column 1 for that reason.
    for (int r = 0; r < kPresetRows; ++r) {
      m_grid.QuickSetText(1, r, ConvertStringTable(presets, r));
      m_grid.QuickSetAlignment(1, r, UG_ALIGNCENTER | UG_ALIGNVCENTER);
      if (none >= 0) m_grid.QuickSetCellType(1, r, none);
      const bool atm = r == kAtmRow;
      m_grid.QuickSetTextColor(1, r, atm ? RGB(223, 2, 2) : RGB(0, 0, 0));
      m_grid.QuickSetBackColor(1, r, atm ? RGB(255, 233, 208) : RGB(240, 240, 240));
    }
    // The cursor starts on a caption cell, which does not count as a pick, so opening the page
    // chooses no leg.
    m_grid.GotoCell(1, kAtmRow);
    m_grid.RedrawAll();
  }
  return TRUE;
}

// The result is 0 for near and 1 for far, which holds as long as the two radio ids follow each
// other. AddOptionLeg reads it when a leg is added; rows already in the list keep their month.
void CStrategyManagerOptionPage::OnMonth(UINT nID) { m_nMonth = static_cast<int>(nID - kNear); }

// The dialog takes the double click from the grid itself.
LRESULT CStrategyManagerOptionPage::OnGridDblClk(WPARAM, LPARAM) { return 0; }

void CStrategyManagerOptionPage::OnSize(UINT nType, int cx, int cy) {
  CPropertyPage::OnSize(nType, cx, cy);
  // Size messages can come while the dialog is being created, before AttachGrid has given the grid
  // a window.
  if (m_grid.GetSafeHwnd() != nullptr) m_grid.Resize();
}

// This runs only for a page whose window was created, so a page that was never opened leaves the
// stored month as it was.
void CStrategyManagerOptionPage::OnDestroy() {
  CProfile(kAnalysisFile, kManagerSection).WriteProfileInt("SelectedMonth", m_nMonth);
  CPropertyPage::OnDestroy();
}

// ---- Futures page -----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CStrategyManagerSunmulPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CStrategyManagerSunmulPage, CPropertyPage)
  ON_NOTIFY(NM_DBLCLK, CStrategyManagerSunmulPage::kList, &CStrategyManagerSunmulPage::OnListDblClk)
END_MESSAGE_MAP()

CStrategyManagerSunmulPage::CStrategyManagerSunmulPage() : CPropertyPage(IDD_STRATEGY_FUTURES_PAGE) {}
CStrategyManagerSunmulPage::~CStrategyManagerSunmulPage() = default;

void CStrategyManagerSunmulPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kList, m_list);
}

BOOL CStrategyManagerSunmulPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  CRect rc;
  m_list.GetClientRect(&rc);
  // Four pixels less than the client width leave room at the edge; the lower bound of 0 covers a
  // list that has no width yet.
  m_list.InsertColumn(0, basekit::ResourceString(kFuturesTitle), LVCFMT_CENTER, std::max(0, rc.Width() - 4));
  // This text is copied into the leg list as it stands. RowLeg takes a row for a futures leg
  // because its text begins with neither month word, so the wording must not start with one of
  // them.
  m_list.InsertItem(0, basekit::ResourceString(kFuturesRow));
  return TRUE;
}

// The row index goes to the dialog in lParam, and OnFuturesChosen reads the text back from this
// list. SendMessage returns after the leg has been handled, so the row is still there when it is
// read.
void CStrategyManagerSunmulPage::OnListDblClk(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  CWnd* dialog = DialogOf(this);
  POSITION pos = m_list.GetFirstSelectedItemPosition();
  while (pos != nullptr && dialog != nullptr) {
    // The call also moves pos on to the next selected item, which is what ends the loop.
    const int row = m_list.GetNextSelectedItem(pos);
    dialog->SendMessage(WM_STRATEGY_FUTURES_CHOSEN, 0, row);
  }
}

// ---- The dialog -------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CStrategyManager, CDialog)

BEGIN_MESSAGE_MAP(CStrategyManager, CDialog)
  ON_WM_DESTROY()
  ON_COMMAND_RANGE(CStrategyManager::kBuy, CStrategyManager::kSell, &CStrategyManager::OnSideRadio)
  ON_COMMAND_RANGE(CStrategyManager::kSave, CStrategyManager::kDown, &CStrategyManager::OnCommandRange)
  ON_LBN_SELCHANGE(CStrategyManager::kStrategies, &CStrategyManager::OnStrategyChange)
  ON_NOTIFY(NM_DBLCLK, CStrategyManager::kLegs, &CStrategyManager::OnLegListDblClk)
  ON_MESSAGE(WM_STRATEGY_FUTURES_CHOSEN, &CStrategyManager::OnFuturesChosen)
  ON_MESSAGE(WM_TIV_OPTION_PICKED, &CStrategyManager::OnOptionPicked)
  ON_MESSAGE(WM_KICKIDLE, &CStrategyManager::OnKickIdle)
END_MESSAGE_MAP()

CStrategyManager::CStrategyManager(CWnd* pParent) : CDialog(IDD_STRATEGY_MANAGER, pParent) {
  // The order fixes the page indexes: 0 is the option page, 1 the futures page. AddChosenLegs,
  // OnOptionPicked, IsCommandEnabled and the stored SelectedJongmok value depend on it.
  m_pageTab.AddPage(&m_optionPage);
  m_pageTab.AddPage(&m_futuresPage);
}

CStrategyManager::~CStrategyManager() = default;

void CStrategyManager::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  for (int i = 0; i < 12; ++i) DDX_Control(pDX, static_cast<int>(kButtonIds[i]), m_buttons[i]);
  DDX_Control(pDX, kPageTab, m_pageTab);
  DDX_Control(pDX, kStrategies, m_strategyList);
  DDX_Control(pDX, kLegs, m_legList);
  DDX_Control(pDX, kQty, m_qty);
  DDX_Control(pDX, kSpin, m_spin);
}

// The stored settings are read first, then the base call attaches the controls through
// DoDataExchange. Whatever touches a control has to come after that call.
BOOL CStrategyManager::OnInitDialog() {
  CProfile profile(kAnalysisFile, kManagerSection);
  m_nStartPage = std::clamp(profile.GetProfileIntA("SelectedJongmok", 0), 0, 1);
  m_strQtyText = profile.GetProfileStringA("MeVol", "1");
  m_nSide = std::clamp(profile.GetProfileIntA("MeKind", 0), 0, 1);
  CDialog::OnInitDialog();
  m_pageTab.SetActivePage(m_nStartPage);
  m_legList.SetExtendedStyle(m_legList.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  const CString titles = basekit::ResourceString(kLegTitles);
  // The columns are number, leg text, side and quantity. Other methods address them by these
  // indexes, and RowLeg rebuilds a leg from columns 1 to 3.
  const int widths[4] = {40, 150, 50, 50};
  for (int c = 0; c < 4; ++c) m_legList.InsertColumn(c, ConvertStringTable(titles, c), LVCFMT_LEFT, widths[c]);
  // This selects and loads a strategy at once, so a faulty file can bring up its message box
  // before the dialog is fully set up.
  FillStrategyList();
  m_qty.SetRange(1, 1000000);
  m_qty.SetDefaultText(m_strQtyText);
  m_qty.Verbose(1);
  m_qty.SetWindowText(m_strQtyText);
  // The 32-bit call is needed because 1000000 does not fit the 16-bit range message. The limits
  // match those of the edit field above.
  m_spin.SetRange32(1, 1000000);
  CheckRadioButton(kBuy, kSell, kBuy + m_nSide);
  // Sets the buttons for the strategy just loaded, without waiting for the first idle message.
  UpdateCommands();
  return TRUE;
}

// Side, quantity and page are stored however the dialog is closed, after a cancel too. The values
// are read before the base call, while the child controls still exist.
void CStrategyManager::OnDestroy() {
  CProfile profile(kAnalysisFile, kManagerSection);
  CString qty;
  if (m_qty.GetSafeHwnd() != nullptr) m_qty.GetWindowText(qty);
  profile.WriteProfileStringA("MeVol", qty.IsEmpty() ? CString("1") : qty);
  profile.WriteProfileInt("MeKind", m_nSide);
  // A negative index, meaning no active page, is stored as 0 so the next start opens the option
  // page.
  profile.WriteProfileInt("SelectedJongmok", m_pageTab.GetSafeHwnd() != nullptr ? std::max(0, m_pageTab.GetActiveIndex()) : 0);
  CDialog::OnDestroy();
}

int CStrategyManager::ShowBox(UINT nID, UINT nStyle, LPCSTR lpszText) {
  // A given text takes the place of the resource string: the id is then passed as 0. Callers that
  // build their message can therefore name any id.
  return ScreenMsgBox(4, lpszText != nullptr ? 0 : nID, this, nStyle, lpszText);
}

// strName is written only after IDOK and may still be empty then, so callers check both the result
// and the text.
INT_PTR CStrategyManager::AskName(CString strInitial, CString& strName) {
  CNewGroupNameDlg dlg(this);
  const INT_PTR result = dlg.DoModal(strInitial);
  if (result == IDOK) strName = dlg.getValue();
  return result;
}

// Case is ignored because a name also becomes a file name, and Windows treats names that differ
// only in case as one file. The result is a list index, or -1 when the name is free.
int CStrategyManager::FindName(const CString& strName) const {
  int found = -1;
  for (int i = 0; i < m_strategyList.GetCount(); ++i) {
    CString text;
    m_strategyList.GetText(i, text);
    if (text.CompareNoCase(strName) == 0) found = i;
  }
  return found;
}

// ---- Strategies -------------------------------------------------------------------------

void CStrategyManager::FillStrategyList() {
  // Current index and modified flag are reset before anything is selected. OnSelectStrategy at the
  // end then neither takes the new selection for the old one nor asks to save legs that are gone.
  m_strategyList.ResetContent();
  m_legList.DeleteAllItems();
  m_nCurrent = -1;
  m_bModified = 0;
  CString pattern;
  pattern.Format("%s*.%s", "", "sty");
  std::vector<CString> names = st::ListTemplateTitles(st::UserFolder(), pattern);
  // The comparison is by bytes, so capitals come before small letters: "B" is handed over ahead of
  // "a".
  std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return std::strcmp(a, b) < 0; });
  for (const CString& name : names) m_strategyList.AddString(name);
  if (names.empty()) return;
  // A remembered name that is no longer in the list gives -1, and the first strategy is chosen
  // instead.
  const int remembered = m_strRemembered.IsEmpty() ? -1 : FindName(m_strRemembered);
  m_strategyList.SetCurSel(remembered >= 0 ? remembered : 0);
  // SetCurSel sends no selection message, so the load has to be started by hand.
  OnSelectStrategy();
}

void CStrategyManager::OnStrategyChange() { OnSelectStrategy(); }

// m_nCurrent is the strategy whose legs are on screen, while the list box may already show another
// selection. This method brings the two together again, either by loading the new strategy or by
// putting the selection back.
void CStrategyManager::OnSelectStrategy() {
  const int sel = m_strategyList.GetCurSel();
  // Clicking the current strategy again must not reload it, since that would throw away unsaved
  // legs.
  if (sel == m_nCurrent) return;
  // The order of the tests matters: saving is tried only after Yes. If it fails, the selection
  // goes back and the edited legs stay; after No the edits are dropped by the load below.
  if (m_nCurrent >= 0 && m_bModified && ShowBox(kSaveAsk, MB_YESNO | MB_ICONQUESTION) == IDYES && !SaveStrategy()) {
    m_strategyList.SetCurSel(m_nCurrent);
    return;
  }
  m_bModified = 0;
  m_nCurrent = sel;
  CString name;
  // Without a selection the name stays empty, and LoadStrategy then just clears the leg list.
  if (sel >= 0) m_strategyList.GetText(sel, name);
  LoadStrategy(name);
}

// The file is read twice: once as a whole to find faults, then line by line to build the rows.
// Legs are kept nowhere but in the list control, so these rows are what SaveStrategy later writes.
void CStrategyManager::LoadStrategy(const CString& strName) {
  m_legList.DeleteAllItems();
  m_bModified = 0;
  if (strName.IsEmpty()) return;
  // A damaged file or one of more legs than the list holds shows no rows.
  STRATEGY_TEMPLATE whole;
  if (st::ReadTemplateFile(st::UserFile(strName), whole, 0) && whole.nFault != STRATEGY_FILE_READ) {
    ShowBox(0, MB_ICONERROR | MB_TOPMOST, st::TemplateFaultText(whole));
    return;
  }
  CStdioFile file;
  // A strategy just created has no file yet, which leaves an empty list without a message.
  if (!file.Open(st::UserFile(strName), CFile::modeRead | CFile::shareDenyNone | CFile::typeText)) return;
  char buffer[200];
  while (file.ReadString(buffer, sizeof buffer) != nullptr) {
    STRATEGY_TEMPLATE one;
    // Each line is parsed into a fresh template, so front() is the leg of this very line. A line
    // that yields no leg is skipped.
    st::ParseTemplateLine(buffer, one, 0);
    if (one.arrParam.empty()) continue;
    const STRATEGY_PARAM& leg = one.arrParam.front();
    // Only the kinds the manager writes; kind is compared as its text.
    CString line(buffer);
    // Kind, side and quantity come from the raw line as fields 1, 5 and 6, while month, type and
    // offset come from the parsed leg.
    const CString kind = ConvertStringTable(line, 1);
    if (kind != "0" && kind != "1") continue;
    CString text;
    if (kind == "1")
      text = Part(kFileFutures, leg.nMonth == 1 ? 1 : 0);
    else
      text = OptionLegText(leg.nMonth == 1 ? 1 : 0, leg.nType, leg.nOffset);
    const int row = m_legList.GetItemCount();
    InsertLegRow(row, text);
    // Only the text "0" counts as buy; any other value is shown as sell.
    m_legList.SetItemText(row, 2, basekit::ResourceString(ConvertStringTable(line, 5) == "0" ? kBuyText : kSellText));
    m_legList.SetItemText(row, 3, ConvertStringTable(line, 6));
  }
  file.Close();
  m_bModified = 0;
}

// Builds the text RowLeg later takes apart, so the two must change together. Near month, type 0,
// offset 2 gives the near word, three spaces, "C" and " ATM + 2"; offset -3 ends in " ATM - 3".
CString CStrategyManager::OptionLegText(int nMonth, int nType, int nOffset) {
  CString text = nMonth == 1 ? Part(kLegWords, 1) : Part(kLegWords, 0) + "  ";
  text += " " + Part(kLegWords, nType == 0 ? 2 : 3);
  // At the money there is no number, and RowLeg reads the missing digits as offset 0.
  if (nOffset == 0)
    text += " ATM ";
  else if (nOffset >= -5 && nOffset <= 5)
    text.AppendFormat(" ATM %c %d", nOffset > 0 ? '+' : '-', std::abs(nOffset));
  return text;
}

// Turns a displayed row back into a leg. It compares with the same resource words that built the
// row, so a text inserted in another wording would be read as something else.
STRATEGY_PARAM CStrategyManager::RowLeg(int nRow) {
  STRATEGY_PARAM leg;
  const CString text = m_legList.GetItemText(nRow, 1);
  const CString side = m_legList.GetItemText(nRow, 2);
  // Any text other than the buy word is taken as sell.
  leg.nSide = side == basekit::ResourceString(kBuyText) ? 0 : 1;
  leg.nQty = std::atoi(m_legList.GetItemText(nRow, 3));
  const CString nearWord = Part(kLegWords, 0), farWord = Part(kLegWords, 1);
  if (text.Left(nearWord.GetLength()) != nearWord && text.Left(farWord.GetLength()) != farWord) {
    // A futures row: picked on the futures page (near) or read from a file.
    leg.nKind = 1;
    // Only the exact far-month text from the file wording gives month 1. The row picked on the
    // futures page matches neither file text and becomes near, 0.
    leg.nMonth = text == Part(kFileFutures, 1) ? 1 : 0;
    return leg;
  }
  leg.nMonth = text.Left(farWord.GetLength()) == farWord ? 1 : 0;
  const int at = text.Find(" ATM");
  // The type letter is the single character directly before " ATM".
  const CString typeWord = at > 0 ? text.Mid(at - 1, 1) : CString();
  leg.nType = typeWord == Part(kLegWords, 3) ? 1 : 0;
  if (at >= 0) {
    const CString rest = text.Mid(at + 4);  // " + 2", " - 3" or " "
    // With " - 3" the sign is -1 and the digits give 3, so the offset is -3. With " + 2" it is 2,
    // and a lone blank gives 0.
    const int sign = rest.Find('-') >= 0 ? -1 : 1;
    int digits = 0;
    for (int i = 0; i < rest.GetLength(); ++i)
      if (rest[i] >= '0' && rest[i] <= '9') digits = digits * 10 + (rest[i] - '0');
    // The clamp keeps the offset within the eleven presets.
    leg.nOffset = std::clamp(sign * digits, -5, 5);
  }
  return leg;
}

// Returns 1 only when the file has been written. The modified flag is left alone, so clearing it
// is up to the caller.
int CStrategyManager::SaveStrategy() {
  if (m_nCurrent < 0) return 0;
  CString name;
  // The name is taken at m_nCurrent and not at the selection: when OnSelectStrategy saves, the
  // list box has already moved on to the next strategy.
  m_strategyList.GetText(m_nCurrent, name);
  std::vector<STRATEGY_PARAM> legs;
  // The legs are written in row order, so moving rows changes the file.
  for (int r = 0; r < m_legList.GetItemCount(); ++r) legs.push_back(RowLeg(r));
  // The folder under the program folder, then the file replaced as a whole.
  MakeDirectory(GetCurrentDirectoryA() + "/DATA/PositionGroup/Strategy/User");
  int error = 0;
  // On failure error holds the cause, which is added to the message. The rows stay on screen for
  // another try.
  if (!st::WriteStrategyFile(st::UserFile(name), name, legs, &error)) {
    ShowBox(kSaveFailed, MB_ICONERROR | MB_TOPMOST, basekit::ResourceString(kSaveFailed) + "\n" + st::WriteFailureReason(error));
    return 0;
  }
  return 1;
}

// Returns 1 when the caller may go on to another strategy. Saving is tried first without asking;
// the question about dropping the changes comes only after it fails.
int CStrategyManager::SaveOrDropBeforeLeaving() {
  if (SaveStrategy()) return 1;
  if (ShowBox(kDropAsk, MB_YESNO | MB_ICONQUESTION) != IDYES) return 0;
  // A strategy that was never written leaves the list with its changes.
  CString name;
  m_strategyList.GetText(m_nCurrent, name);
  // With a file on disk the entry stays and keeps its last saved legs. Without one, removing the
  // entry shifts the later indexes, so callers must use the index AddString returns afterwards.
  if (::GetFileAttributes(st::UserFile(name)) == INVALID_FILE_ATTRIBUTES) {
    m_strategyList.DeleteString(static_cast<UINT>(m_nCurrent));
    if (m_strRemembered.CompareNoCase(name) == 0) m_strRemembered.Empty();
    m_nCurrent = -1;
  }
  m_bModified = 0;
  return 1;
}

// ---- Leg rows ---------------------------------------------------------------------------

int CStrategyManager::IsLegListFull() {
  // The full list is reported here, so callers only have to stop when they see the result.
  if (m_legList.GetItemCount() < kMaxLegs) return 0;
  CString text;
  // The number in the message is a literal and does not follow kMaxLegs; a new limit has to be
  // entered in both places.
  text.Format(basekit::ResourceString(kLimitText), "100");
  ShowBox(kLimitText, MB_ICONERROR, text);
  return 1;
}

// The number is right for the new row only. After an insertion in the middle the rows below keep
// their old numbers until Renumber runs.
int CStrategyManager::InsertLegRow(int nPosition, const CString& strText) {
  CString number;
  number.Format("%d", nPosition + 1);
  const int row = m_legList.InsertItem(nPosition, number);
  m_legList.SetItemText(row, 1, strText);
  return row;
}

int CStrategyManager::AddOptionLeg(int nPosition, int nColumn, int nGridRow) {
  if (IsLegListFull()) return -1;
  // The grid row becomes an offset here: row 3 gives 5 - 3 = +2, row 8 gives -3. Column 0 is type
  // 0 (C); the other pickable column is type 1 (P).
  const int row = InsertLegRow(nPosition, OptionLegText(m_optionPage.m_nMonth, nColumn == 0 ? 0 : 1, kAtmRow - nGridRow));
  m_legList.SetItemText(row, 2, basekit::ResourceString(m_nSide == 0 ? kBuyText : kSellText));
  CString qty;
  m_qty.GetWindowText(qty);
  // An empty quantity field counts as 1, the same value OnDestroy stores for it.
  m_legList.SetItemText(row, 3, qty.IsEmpty() ? CString("1") : qty);
  return row;
}

// The text goes into the row unchanged, since RowLeg recognises futures by it. Like AddOptionLeg,
// it returns the new row, or -1 when the list is full.
int CStrategyManager::AddFuturesLeg(int nPosition, const CString& strText, int) {
  if (IsLegListFull()) return -1;
  const int row = InsertLegRow(nPosition, strText);
  m_legList.SetItemText(row, 2, basekit::ResourceString(m_nSide == 0 ? kBuyText : kSellText));
  CString qty;
  m_qty.GetWindowText(qty);
  m_legList.SetItemText(row, 3, qty.IsEmpty() ? CString("1") : qty);
  return row;
}

void CStrategyManager::Renumber() {
  for (int r = 0; r < m_legList.GetItemCount(); ++r) {
    CString number;
    number.Format("%d", r + 1);
    m_legList.SetItemText(r, 0, number);
  }
}

// The rows come in ascending order. Callers rely on it: front is the topmost row, back the lowest,
// and deleting or moving down walks the result backwards.
std::vector<int> CStrategyManager::SelectedLegRows() {
  std::vector<int> rows;
  for (int r = 0; r < m_legList.GetItemCount(); ++r)
    if (m_legList.GetItemState(r, LVIS_SELECTED) & LVIS_SELECTED) rows.push_back(r);
  return rows;
}

void CStrategyManager::SwapRows(int a, int b) {
  // Column 0 is left out because the number belongs to the position and not to the leg.
  for (int c = 1; c < 4; ++c) {
    const CString ta = m_legList.GetItemText(a, c), tb = m_legList.GetItemText(b, c);
    m_legList.SetItemText(a, c, tb);
    m_legList.SetItemText(b, c, ta);
  }
  // The selection travels with the leg, so pressing the button again moves the same legs further.
  const UINT sa = m_legList.GetItemState(a, LVIS_SELECTED), sb = m_legList.GetItemState(b, LVIS_SELECTED);
  m_legList.SetItemState(a, sb, LVIS_SELECTED);
  m_legList.SetItemState(b, sa, LVIS_SELECTED);
}

// ---- Commands ---------------------------------------------------------------------------

void CStrategyManager::OnAddLegs() {
  // Both are needed: a selected entry in the list box and a strategy whose legs are actually
  // shown.
  if (m_strategyList.GetCurSel() < 0 || m_nCurrent < 0) {
    ShowBox(kNoStrategy, MB_ICONERROR | MB_TOPMOST);
    return;
  }
  const int added = AddChosenLegs(m_legList.GetItemCount(), true);
  if (added > 0) m_bModified = 1;
}

// Adds the active page's selection from nPosition on, in its own order, and returns how many legs
// went in. When the list fills up it stops, and the legs added so far stay. With
// bPagesMayBeMissing a page without a window counts as having no selection.
int CStrategyManager::AddChosenLegs(int nPosition, bool bPagesMayBeMissing) {
  int added = 0;
  int position = nPosition;
  if (m_pageTab.GetActiveIndex() == 1) {
    CJongmokListCtrl& list = m_futuresPage.GetList();
    POSITION pos =
        !bPagesMayBeMissing || list.GetSafeHwnd() != nullptr ? list.GetFirstSelectedItemPosition() : nullptr;
    while (pos != nullptr) {
      const int row = list.GetNextSelectedItem(pos);
      if (AddFuturesLeg(position, list.GetItemText(row, 0), 0) < 0) break;
      ++position;
      ++added;
    }
  } else {
    COptionGrid& grid = m_optionPage.GetGrid();
    int col = 0;
    LONG row = 0;
    // The 1 stands for a failed enumeration, so the loop ends at once when the grid has no window.
    for (int more = !bPagesMayBeMissing || grid.GetSafeHwnd() != nullptr ? grid.EnumFirstSelected(&col, &row) : 1;
         more == UG_SUCCESS; more = grid.EnumNextSelected(&col, &row)) {
      // Selected caption cells are passed over; continue still moves on to the next selected cell.
      if (col != 0 && col != 2) continue;
      if (AddOptionLeg(position, col, static_cast<int>(row)) < 0) break;
      ++position;
      ++added;
    }
  }
  return added;
}

void CStrategyManager::OnInsertLegs() {
  if (m_strategyList.GetCurSel() < 0 || m_nCurrent < 0) {
    ShowBox(kNoStrategy, MB_ICONERROR | MB_TOPMOST);
    return;
  }
  const std::vector<int> selected = SelectedLegRows();
  if (selected.empty()) return;
  // The new legs go above the topmost selected row.
  const int added = AddChosenLegs(selected.front(), false);
  // Two legs inserted at row 1 of a three-row list leave the numbers 1, 2, 3, 2, 3, which this
  // call puts right.
  Renumber();
  if (added > 0) m_bModified = 1;
}

void CStrategyManager::OnDeleteLegs() {
  const std::vector<int> selected = SelectedLegRows();
  if (selected.empty()) return;
  // Deleting from the bottom up keeps the remaining indexes valid: with rows 1 and 3 selected,
  // removing 1 first would turn 3 into 2.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) m_legList.DeleteItem(*it);
  Renumber();
  m_bModified = 1;
}

void CStrategyManager::OnDeleteAllLegs() {
  if (ShowBox(kDeleteAllAsk, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  m_legList.DeleteAllItems();
  // The file keeps its legs until the strategy is saved.
  m_bModified = 1;
}

void CStrategyManager::OnMoveUp() {
  const std::vector<int> selected = SelectedLegRows();
  // With the top row selected nothing moves at all, so a selection keeps its shape.
  if (selected.empty() || selected.front() == 0) return;
  // Ascending order carries a block up as one. With rows 2 and 3 selected, 2 swaps with 1 and then
  // 3 with 2, and the leg from row 1 ends up at 3.
  for (int r : selected) SwapRows(r, r - 1);
  m_bModified = 1;
}

void CStrategyManager::OnMoveDown() {
  const std::vector<int> selected = SelectedLegRows();
  if (selected.empty() || selected.back() == m_legList.GetItemCount() - 1) return;
  // Downwards the lowest row has to go first, otherwise a selected leg would be swapped with its
  // selected neighbour.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) SwapRows(*it, *it + 1);
  m_bModified = 1;
}

void CStrategyManager::OnNewStrategy() {
  CString name;
  if (AskName("", name) != IDOK || name.IsEmpty()) return;
  if (FindName(name) >= 0) {
    ShowBox(kNameExists, MB_ICONERROR | MB_TOPMOST);
    return;
  }
  // Asked after the name has been accepted, so giving up the name dialog leaves the old strategy
  // and its edits untouched.
  if (m_bModified && m_nCurrent >= 0 && !SaveOrDropBeforeLeaving()) return;
  m_legList.DeleteAllItems();
  const int at = m_strategyList.AddString(name);
  m_strategyList.SetCurSel(at);
  // The index is set directly instead of through OnSelectStrategy, which would look for a file
  // that does not exist yet.
  m_nCurrent = at;
  // The strategy exists only in the list until it is saved, so it counts as modified although it
  // has no legs.
  m_bModified = 1;
}

void CStrategyManager::OnCopyStrategy() {
  if (m_nCurrent < 0) return;
  CString current, name;
  m_strategyList.GetText(m_nCurrent, current);
  if (AskName(current + " " + basekit::ResourceString(kCopyWord), name) != IDOK || name.IsEmpty()) return;
  if (FindName(name) >= 0) {
    ShowBox(kNameExists, MB_ICONERROR | MB_TOPMOST);
    return;
  }
  // Unsaved changes are first written to the strategy being copied; the copy then starts from the
  // same rows.
  if (m_bModified && !SaveOrDropBeforeLeaving()) return;
  // The legs stay: they become the new strategy's.
  const int at = m_strategyList.AddString(name);
  m_strategyList.SetCurSel(at);
  m_nCurrent = at;
  m_bModified = 1;
}

void CStrategyManager::OnRenameStrategy() {
  if (m_nCurrent < 0) return;
  CString old, name;
  m_strategyList.GetText(m_nCurrent, old);
  if (AskName(old, name) != IDOK) return;
  if (name.IsEmpty()) {
    ShowBox(kEmptyName, MB_ICONERROR | MB_TOPMOST);
    return;
  }
  if (FindName(name) >= 0) {
    ShowBox(kRenameExists, MB_ICONERROR | MB_TOPMOST);
    return;
  }
  ::MoveFile(st::UserFile(old), st::UserFile(name));
  // A list box cannot change an entry's text, so it is removed and put back at the same index. The
  // legs and the modified flag are not touched, and m_nCurrent stays valid.
  m_strategyList.DeleteString(static_cast<UINT>(m_nCurrent));
  m_strategyList.InsertString(m_nCurrent, name);
  m_strategyList.SetCurSel(m_nCurrent);
  if (m_strRemembered.CompareNoCase(old) == 0) m_strRemembered = name;
}

void CStrategyManager::OnDeleteStrategy() {
  if (m_nCurrent < 0) return;
  if (ShowBox(kDeleteAsk, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  CString name;
  m_strategyList.GetText(m_nCurrent, name);
  ::DeleteFile(st::UserFile(name));
  m_legList.DeleteAllItems();
  const int at = m_nCurrent;
  m_strategyList.DeleteString(static_cast<UINT>(at));
  // Without this reset, deleting row 1 of three would select the new row 1, OnSelectStrategy would
  // see no change, and the next strategy's legs would not be loaded.
  m_nCurrent = -1;
  m_bModified = 0;
  if (m_strRemembered.CompareNoCase(name) == 0) m_strRemembered.Empty();
  const int count = m_strategyList.GetCount();
  if (count > 0) {
    // The entry that moved up is selected, or the new last one when the last was deleted.
    m_strategyList.SetCurSel(std::min(at, count - 1));
    OnSelectStrategy();
  }
}

// One button does two jobs, as its caption shows: with changes it saves and leaves the dialog
// open, without changes it closes.
void CStrategyManager::OnSaveOrClose() {
  if (m_bModified && m_nCurrent >= 0) {
    if (!SaveStrategy()) return;
    // The opening page reads this name after the dialog closes and selects the strategy last
    // saved.
    m_strategyList.GetText(m_nCurrent, m_strRemembered);
    m_bModified = 0;
    UpdateCommands();
    return;
  }
  EndDialog(IDOK);
}

// The Enter key takes the same way as the button, so it saves first when there are changes.
void CStrategyManager::OnOK() { OnSaveOrClose(); }

void CStrategyManager::OnCancel() {
  // Closing without saving is asked about only when there are changes; answering anything but Yes
  // keeps the dialog open.
  if (m_bModified && ShowBox(kCloseAsk, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  EndDialog(IDCANCEL);
}

// The side applies to legs added from now on; rows already in the list keep theirs.
void CStrategyManager::OnSideRadio(UINT nID) { m_nSide = static_cast<int>(nID - kBuy); }

// The message map sends the whole id range here, so ids between those of the buttons also arrive
// and end in the default case.
void CStrategyManager::OnCommandRange(UINT nID) {
  switch (nID) {
    case kNew: OnNewStrategy(); break;
    case kCopy: OnCopyStrategy(); break;
    case kRename: OnRenameStrategy(); break;
    case kDeleteStrategy: OnDeleteStrategy(); break;
    case kAdd: OnAddLegs(); break;
    case kInsert: OnInsertLegs(); break;
    case kDeleteLegs: OnDeleteLegs(); break;
    case kDeleteAll: OnDeleteAllLegs(); break;
    case kUp: OnMoveUp(); break;
    case kDown: OnMoveDown(); break;
    case kSave: OnSaveOrClose(); break;
    case kCancel: OnCancel(); break;
    default: break;
  }
}

void CStrategyManager::OnLegListDblClk(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  // A double click removes all selected rows, not only the one under the mouse.
  OnDeleteLegs();
}

LRESULT CStrategyManager::OnFuturesChosen(WPARAM, LPARAM lParam) {
  // Without a strategy the pick is ignored silently, unlike the add button, which shows a message.
  if (m_nCurrent < 0) return 0;
  CJongmokListCtrl& list = m_futuresPage.GetList();
  if (AddFuturesLeg(m_legList.GetItemCount(), list.GetItemText(static_cast<int>(lParam), 0), 0) >= 0) m_bModified = 1;
  return 1;
}

LRESULT CStrategyManager::OnOptionPicked(WPARAM, LPARAM) {
  if (m_nCurrent < 0 || m_pageTab.GetActiveIndex() != 0) return 0;
  COptionGrid& grid = m_optionPage.GetGrid();
  // The clicked cell is checked here because the grid's members are used as they stand: only the C
  // and P columns and the eleven preset rows make a leg.
  if ((grid.m_nClickCol != 0 && grid.m_nClickCol != 2) || grid.m_nClickRow < 0 || grid.m_nClickRow >= kPresetRows) return 0;
  if (AddOptionLeg(m_legList.GetItemCount(), grid.m_nClickCol, grid.m_nClickRow) >= 0) m_bModified = 1;
  return 1;
}

// The Delete key is caught before the controls see it. Comparing the window handle leaves the key
// to the quantity field while that has the focus.
BOOL CStrategyManager::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_DELETE) {
    if (pMsg->hwnd == m_strategyList.GetSafeHwnd()) {
      OnDeleteStrategy();
      return TRUE;
    }
    if (pMsg->hwnd == m_legList.GetSafeHwnd()) {
      OnDeleteLegs();
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(pMsg);
}

int CStrategyManager::IsCommandEnabled(UINT nID) {
  const bool selected = m_strategyList.GetSafeHwnd() != nullptr && m_strategyList.GetCurSel() >= 0;
  const bool legSelected = !SelectedLegRows().empty();
  const int legs = m_legList.GetSafeHwnd() != nullptr ? m_legList.GetItemCount() : 0;
  // Uses the same column test as AddChosenLegs, so a selection of captions alone does not enable
  // the add and insert buttons.
  auto pageHasSelection = [&] {
    if (m_pageTab.GetActiveIndex() == 1)
      return m_futuresPage.GetList().GetSafeHwnd() != nullptr && m_futuresPage.GetList().GetSelectedCount() > 0;
    COptionGrid& grid = m_optionPage.GetGrid();
    if (grid.GetSafeHwnd() == nullptr) return false;
    int col = 0;
    LONG row = 0;
    for (int more = grid.EnumFirstSelected(&col, &row); more == UG_SUCCESS; more = grid.EnumNextSelected(&col, &row))
      if (col == 0 || col == 2) return true;
    return false;
  };
  switch (nID) {
    case kCopy:
    case kRename:
    case kDeleteStrategy: return selected;
    case kAdd: return selected && pageHasSelection();
    case kInsert: return selected && pageHasSelection() && legSelected;
    case kDeleteLegs: return legSelected;
    case kDeleteAll: return legs > 0;
    case kUp:
    // Only the number of rows is checked here; the limits at the top and bottom are kept by
    // OnMoveUp and OnMoveDown.
    case kDown: return legSelected && legs > 1;
    // New, save and cancel fall through to here and stay enabled.
    default: return 1;
  }
}

void CStrategyManager::UpdateCommands() {
  for (int i = 0; i < 12; ++i) {
    if (m_buttons[i].GetSafeHwnd() == nullptr) continue;
    const BOOL enable = IsCommandEnabled(kButtonIds[i]) ? TRUE : FALSE;
    // This runs at every idle message, so a button is touched only when its state really changes;
    // otherwise it would keep repainting.
    if (m_buttons[i].IsWindowEnabled() != enable) m_buttons[i].EnableWindow(enable);
  }
  if (m_buttons[10].GetSafeHwnd() != nullptr) {
    // Entry 0 is the save caption and entry 1 the finished caption, matching what OnSaveOrClose
    // will do next.
    const CString caption = Part(kSaveCaptions, m_bModified ? 0 : 1);
    CString now;
    m_buttons[10].GetWindowText(now);
    if (now != caption) m_buttons[10].SetWindowText(caption);
  }
}

LRESULT CStrategyManager::OnKickIdle(WPARAM, LPARAM) {
  UpdateCommands();
  // Zero tells MFC's modal loop that no more idle work is wanted until the next message.
  return 0;
}
