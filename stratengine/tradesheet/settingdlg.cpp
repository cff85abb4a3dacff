// The trade and back-test settings dialog of one strategy: its pages by chart type and mode,
// the header of the active page, the checks of OK in order, the record collected from the
// pages, the formula settings written back to the formula file, and the formula editor.
#include <cstring>
#include <filesystem>
#include <memory>

#include "formulaui/execution.h"
#include "legacykit.h"
#include "platform/winmodule.h"
#include "platform/winprocess.h"
#include "stratengine/bases.h"
#include "stratengine/main.h"
#include "stratengine/profitchart.h"
#include "stratengine/series.h"
#include "stratengine/strategy.h"
#include "stratengine/tradesheet.h"

namespace {

constexpr UINT kTab = 10794;
constexpr UINT kEditButton = 8002;
constexpr UINT kProfitButton = 10590;

constexpr UINT kCaption = 61049;          // "程序化交易设置 - "
constexpr UINT kCheckEndTime = 60249;     // the same-day time may not be 00:00
constexpr UINT kEnterQuantity = 60739;    // "请输入下单数量."
constexpr UINT kAskPyramiding = 60871;
constexpr UINT kHeaderParameters = 62632, kHeaderDisplay = 62633, kHeaderPyramiding = 62634, kHeaderCost = 62635,
               kHeaderStop = 62636, kHeaderTrade = 62637;
// The pyramiding page uses the same number for an edit of its own. There is no clash, because Stay
// looks the ID up on the page it is given.
constexpr UINT kQuantityEdit = 10914;  // on the cost page
constexpr UINT kEndTimeEdit = 10137;   // on the exit page

constexpr char kEditorClass[] = "FormulaEditorClass_4";
constexpr int kEditorRequestOpen = 6;
constexpr int kCodeTextBytes = 40;

// The settings file's host operations through the chart host.
class FileHost : public CSysTradeSettingHost {
 public:
  // The chart host is borrowed, not owned, and must not be null because the calls go straight
  // through it. PrepareFile makes a FileHost only when there is a chart.
  explicit FileHost(CIFSystemChart* host) : host_(host) {}
  long TivSetEXTAction(int nAction, void* pData) override { return host_->TivSetEXTAction(nAction, pData); }
  void TivSetSaveDefaultEXParam(void* pExtInfo) override { host_->TivSetSaveDefaultEXParam(pExtInfo); }

 private:
  CIFSystemChart* host_;
};

CString CodeText(const CODE_INFO& code) {
  // At most 40 bytes are read, so a code without a terminator still ends there. A cleared record
  // gives empty text, which SaveMemePageInfo takes as no symbol.
  return CString(code.shortCode, static_cast<int>(strnlen(code.shortCode, kCodeTextBytes)));
}

// The header string and picture of a page.
struct PageHeader {
  // Resource ID of one string that holds both the title (part 0) and the description (part 1).
  UINT text;
  UINT bitmap;
};

// The settings file of a symbol, chart kind and pop-up mode for the formula, with pChart (when
// there is one) as its host through host, which must outlive the file's use.
void PrepareFile(CSysTradeSettingFile& file, const CODE_INFO* pCode, int nChartType, int bExPop,
                 CIFSystemChart* pChart, std::unique_ptr<FileHost>& host, _FORMULA_BASICINFO* pFormula) {
  file.SetCodeInfo(pCode);
  file.SetChartType(nChartType);
  file.SetExPopMode(bExPop);
  if (pChart != nullptr) {
    host = std::make_unique<FileHost>(pChart);
    file.SetHost(host.get());
  }
  file.SetFormula(pFormula);
}

}  // namespace

IMPLEMENT_DYNAMIC(CSysTradeSettingDlg, CDefDlg)

BEGIN_MESSAGE_MAP(CSysTradeSettingDlg, CDefDlg)
  ON_MESSAGE(WM_KICKIDLE, &CSysTradeSettingDlg::OnKickIdle)
  ON_UPDATE_COMMAND_UI(IDOK, &CSysTradeSettingDlg::SetControlsStatus)
  ON_BN_CLICKED(kEditButton, &CSysTradeSettingDlg::OnChangeSystemEdit)
  ON_MESSAGE(WM_TABSHEET_SELCHANGE, &CSysTradeSettingDlg::OnTabChange)
  ON_BN_CLICKED(kProfitButton, &CSysTradeSettingDlg::OnProfitChartSetting)
  ON_MESSAGE(WM_TIV_FORMULA_FILE_CHANGED, &CSysTradeSettingDlg::OnForceExit)
END_MESSAGE_MAP()

const char* const CSysTradeSettingDlg::kEditorFile = "formulapad.exe";

CSysTradeSettingDlg::CSysTradeSettingDlg(int nChartType, long lMarketKind, CWnd* pParent, int nReserved, int nOpenType)
    : CDefDlg(IDD, pParent),
      m_nChartType(nChartType),
      m_lMarketKind(lMarketKind),
      m_nOpenType(nOpenType),
      m_nReserved(nReserved),
      m_bExPop(0),
      m_bChangeOptimize(0),
      m_nSaveFlags(0),
      m_code{},
      m_pSetup(new SYSTRADE_SETUP),
      m_pFormula(nullptr),
      m_pWorkFormula(nullptr),
      m_pExecute(nullptr),
      m_pSpecial(nullptr),
      m_chOrderRight('0'),
      m_lSystemKind(0),
      m_bLoadedFromFile(0),
      m_nResult(0),
      m_pPropertyData(nullptr),
      m_pPropertyList(nullptr),
      m_pParentMain(pParent),
      m_pParamPage(nullptr),
      m_pDisplayPage(nullptr),
      m_pPyramidPage(nullptr),
      m_pCostPage(nullptr),
      m_pStopPage(nullptr),
      m_pTradePage(nullptr),
      m_pExtPage(nullptr),
      m_pHeader(nullptr) {
  // The record starts from the defaults so that it is usable before SetParam replaces it. It
  // belongs to the dialog, though the account list and ExtInfo it points to may not.
  CSysTradeSettingFile::SetDefaultSysTradeInfo(m_pSetup);
  if (auto* main = dynamic_cast<CSysTradeMain*>(pParent)) main->SetSimulationContinueInfo(0);
}

CSysTradeSettingDlg::~CSysTradeSettingDlg() {
  // The account list and ExtInfo passed to the owner.
  delete m_pParamPage;
  delete m_pDisplayPage;
  delete m_pPyramidPage;
  delete m_pCostPage;
  delete m_pStopPage;
  delete m_pTradePage;
  delete m_pExtPage;
  delete m_pHeader;
  // TRUE goes with the formula made by new in SetParam. FALSE is passed for stack copies and the
  // caller's formula, whose objects must remain.
  if (m_pWorkFormula != nullptr) CFormulaManager::DeleteFormulaPointer(m_pWorkFormula, TRUE);
  delete m_pSetup;
}

CIFSystemChart* CSysTradeSettingDlg::GetHost() const {
  // The parent need not be a strategy main window. The cast then fails and the result is null,
  // which callers treat as working without a host.
  auto* main = dynamic_cast<CSysTradeMain*>(m_pParentMain);
  return main != nullptr ? main->GetHost() : nullptr;
}

void CSysTradeSettingDlg::SetPropertyData(void* pData, CPtrArray* pList) {
  m_pPropertyData = pData;
  m_pPropertyList = pList;
}

void CSysTradeSettingDlg::SetParam(const SYSTRADE_SETUP* pSetup, const CODE_INFO* pCode, CString strName,
                                   char chOrderRight, long lSystemKind, SpecialFuncInfo* pSpecial,
                                   CExecuteLang* pExecute, _FORMULA_BASICINFO* pFormula) {
  if (pCode != nullptr) m_code = *pCode;
  m_strName = strName;
  m_chOrderRight = chOrderRight;
  m_lSystemKind = lSystemKind;
  m_pSpecial = pSpecial;
  m_pExecute = pExecute;
  m_pFormula = pFormula;
  // SetParam may be called again, so the earlier working copy is released before a new one is
  // made.
  if (m_pWorkFormula != nullptr) CFormulaManager::DeleteFormulaPointer(m_pWorkFormula, TRUE);
  m_pWorkFormula = new _FORMULA_BASICINFO;
  // The pages edit this copy. The caller's formula is replaced in OnOK and nowhere else, so a
  // cancelled dialog leaves it as it was.
  if (pFormula != nullptr) CFormulaManager::CopyFormulaPointer(m_pWorkFormula, pFormula);
  if (pSetup != nullptr) {
    *m_pSetup = *pSetup;
  } else {
    // Records that the account list came from the settings file and not from a caller's record, so
    // SaveMemePageInfo may delete the list itself.
    m_bLoadedFromFile = 1;
    CSysTradeSettingFile file;
    std::unique_ptr<FileHost> host;
    // The pop-up mode takes part in choosing the settings, so m_bExPop has to be set before this
    // call.
    PrepareFile(file, pCode, m_nChartType, m_bExPop, GetHost(), host, m_pWorkFormula);
    file.LoadParam(CSysTradeSettingFile::GetSavedKind());
    *m_pSetup = *file.GetSysTradeSetup();
  }
  // A symbol whose trading direction is 0 overrides the direction in the passed or loaded
  // settings.
  if (m_code.tradingDirection == 0) m_pSetup->Trade.TradeDirection = 0;
}

// ---- Number notation -----------------------------------------------------------------

void CSysTradeSettingDlg::SetBaseEditCtrl(widgetlegacy::CNumEdit* pEdit, const CODE_INFO* pCode, int nDecimals) {
  if (pEdit == nullptr) return;
  if (pCode != nullptr) {
    // With a symbol, its own decimals and notation decide and nDecimals is ignored; nDecimals
    // counts only when there is no symbol.
    pEdit->SetInitNumEdit(9, pCode->priceDecimals);
    pEdit->SetBases(pCode->notationBase, pCode->notationSubBase);
  } else {
    pEdit->SetInitNumEdit(9, nDecimals);
    pEdit->SetBases(1, 0);
  }
}

void CSysTradeSettingDlg::SetBaseEditCostCtrl(widgetlegacy::CNumEdit* pEdit, const CODE_INFO* pCode, int nDecimals) {
  if (pEdit == nullptr) return;
  if (pCode != nullptr) {
    // Cost fields take two more decimals than the price: a symbol with 2 price decimals gets 4
    // here.
    pEdit->SetInitNumEdit(9, pCode->priceDecimals + 2);
    pEdit->SetBases(pCode->notationBase, pCode->notationSubBase);
  } else {
    pEdit->SetInitNumEdit(9, nDecimals);
    pEdit->SetBases(1, 0);
  }
}

CString CSysTradeSettingDlg::GetStrBaseValue(double dValue, const CODE_INFO* pCode, int nDecimals) {
  if (pCode == nullptr) return legacykit::ConvertDoubleToString(dValue, 1, 0, nDecimals, 0);
  return legacykit::ConvertDoubleToString(dValue, pCode->notationBase, pCode->notationSubBase, pCode->priceDecimals, 0);
}

CString CSysTradeSettingDlg::GetStrBaseCostValue(double dValue, const CODE_INFO* pCode, int nDecimals) {
  // Plain decimal notation, with or without a symbol. The price decimals are raised by two and
  // never go below four: 1 gives 3 and is lifted to 4, while 3 gives 5.
  if (pCode == nullptr || pCode->notationBase <= 1) {
    const int decimals = pCode != nullptr ? pCode->priceDecimals + 2 : nDecimals;
    return legacykit::ConvertDoubleToString(dValue, 1, 0, decimals < 4 ? 4 : decimals, 0);
  }
  // A notation base above 1 is shown with the symbol's own decimals, without the two extra ones.
  return legacykit::ConvertDoubleToString(dValue, pCode->notationBase, pCode->notationSubBase, pCode->priceDecimals, 0);
}

double CSysTradeSettingDlg::GetBaseNValue(CString strText, const CODE_INFO* pCode) {
  // strText is a copy, so the caller keeps its separators. Without a symbol, or with a notation
  // base of 1 or less, the text is converted with base 1.
  strText.Remove(',');
  return legacykit::ConvertStringToDouble(strText, pCode != nullptr && pCode->notationBase > 1 ? pCode->notationBase : 1);
}

CString CSysTradeSettingDlg::UnitName(const CODE_INFO* pCode) {
  if (pCode == nullptr) return CString();
  // The name is read as text from the bytes that start at hostValue1: at most ten, ending early at
  // a zero byte, with trailing blanks cut off.
  const char* text = reinterpret_cast<const char*>(&pCode->hostValue1);
  CString name(text, static_cast<int>(strnlen(text, 10)));
  name.TrimRight();
  return name;
}

// ---- Pages ---------------------------------------------------------------------------

void CSysTradeSettingDlg::AddPages() {
  // Open type 1 leaves out the formula pages. The trade page needs chart type 0 outside pop-up
  // mode, while the cost and stop pages are always made. Code elsewhere must therefore test the
  // other page pointers for null.
  const bool formulaPages = m_nOpenType != 1;
  const bool tradePages = !m_bExPop && m_nChartType == 0;
  if (formulaPages) {
    const bool qesg = legacykit::GetExtFromPath(m_pWorkFormula != nullptr ? m_pWorkFormula->path : CString())
                          .CompareNoCase("qesg") == 0;
    m_pParamPage = new CSystemPropertyPage;
    // Optimisation ranges are for chart type 1, outside pop-up mode and not for a qesg file. The 1
    // passed with them also hides the save-as-default box; all other cases pass 0.
    const bool optimise = m_nChartType == 1 && !qesg && !m_bExPop;
    m_pParamPage->ConstructPage(optimise ? CSystemPropertyPage::kKindOptimize : CSystemPropertyPage::kKindInputs,
                                optimise ? 1 : 0);
    m_tab.AddPage(m_pParamPage);
    if (!m_bExPop) {
      m_pDisplayPage = new CSystemPropertyPage;
      m_pDisplayPage->ConstructPage(CSystemPropertyPage::kKindDisplay, 0);
      m_tab.AddPage(m_pDisplayPage);
    }
    m_pPyramidPage = new CSystemPropertyPage;
    m_pPyramidPage->ConstructPage(CSystemPropertyPage::kKindPyramiding, 0);
    m_tab.AddPage(m_pPyramidPage);
  }
  m_pCostPage = new CSystemSettingCostPage;
  m_pCostPage->SetSystemInfo(m_pSetup, &m_code);
  m_tab.AddPage(m_pCostPage);
  m_pStopPage = new CSystemSettingStopPage;
  // Without special function data the locks stay zero.
  int locks[kLockCount] = {};
  if (m_pSpecial != nullptr)
    for (int i = 0; i < kLockCount; ++i) locks[i] = m_pSpecial->reserved[i];
  m_pStopPage->SetSystemInfo(m_pSetup, &m_code, locks);
  m_tab.AddPage(m_pStopPage);
  if (tradePages) {
    CIFSystemChart* host = GetHost();
    m_pTradePage = CreateTradePage();
    m_pTradePage->SetParam(m_pSetup, &m_code, m_chOrderRight, m_lSystemKind, host);
    m_tab.AddPage(m_pTradePage);
    // The additional page exists only beside a trade page and when the host asks for it, so
    // m_pExtPage can be null while m_pTradePage is not.
    if (host != nullptr && host->TivGetUseSettingOrderEX() != 0) {
      m_pExtPage = new CSystemSettingMemeEXPage;
      m_pExtPage->SetParam(m_pSetup, &m_code, host);
      m_tab.AddPage(m_pExtPage);
    }
  }
}

CSystemSettingMemePage* CSysTradeSettingDlg::CreateTradePage() { return new CSystemSettingMemePage; }

void CSysTradeSettingDlg::ActivatePage(CPropertyPage* pPage) {
  // A null page, or one that was not added to the tab, is ignored and the current page stays.
  if (pPage == nullptr || m_tab.GetPageIndex(pPage) < 0) return;
  m_tab.SetActivePage(pPage);
  ShowHeader();
}

void CSysTradeSettingDlg::ShowHeader() {
  // The tab's selection is the page being shown: the sheet tells of a tab change before it
  // switches its own page.
  CPropertyPage* active = m_tab.GetActivePage();
  if (CTabCtrl* tabs = m_tab.GetTabControl(); tabs != nullptr && tabs->GetSafeHwnd() != nullptr) {
    const int selected = tabs->GetCurSel();
    // The tab's selection is used only when it names an existing page; otherwise the sheet's own
    // active page stands.
    if (selected >= 0 && selected < m_tab.GetPageCount()) active = m_tab.GetPage(selected);
  }
  // The cost page has no branch of its own below: its header is the default.
  PageHeader header{kHeaderCost, 580};
  // From here active is not null, so a page pointer left null because its page was not made cannot
  // match by accident.
  if (active == nullptr) return;
  if (active == m_pParamPage)
    header = {kHeaderParameters, 581};
  else if (active == m_pDisplayPage)
    header = {kHeaderDisplay, 579};
  else if (active == m_pPyramidPage)
    header = {kHeaderPyramiding, 578};
  else if (active == m_pStopPage)
    header = {kHeaderStop, 576};
  else if (active == m_pTradePage || active == m_pExtPage)
    header = {kHeaderTrade, 577};
  m_strTitle = legacykit::ExtractSubString(header.text, 0);
  m_strDesc = legacykit::ExtractSubString(header.text, 1);
  // The texts are kept in the members even when there is no header window to show them yet.
  if (m_pHeader == nullptr) return;
  m_pHeader->SetTitleText(m_strTitle);
  m_pHeader->SetDescText(m_strDesc);
  m_pHeader->SetBitmap(header.bitmap, 48, 48, RGB(255, 255, 255));
}

void CSysTradeSettingDlg::DoDataExchange(CDataExchange* pDX) {
  CDefDlg::DoDataExchange(pDX);
  // The exchange can run more than once, and the tab may be attached only the first time.
  if (m_tab.m_hWnd == nullptr) DDX_Control(pDX, kTab, m_tab);
}

BOOL CSysTradeSettingDlg::OnInitDialog() {
  // The pages are added before the base call, because its data exchange attaches m_tab to the tab
  // control.
  AddPages();
  CDefDlg::OnInitDialog();
  if (m_nChartType == 0)
    if (CWnd* button = GetDlgItem(kProfitButton)) button->ShowWindow(SW_HIDE);
  SetWindowText(legacykit::LoadResString(kCaption) + m_strName);
  // On chart type 0 the dialog opens on the trade page, although the formula pages come before it
  // in the tab.
  if (m_nOpenType != 1 && !m_bExPop && m_nChartType == 0 && m_pTradePage != nullptr) m_tab.SetActivePage(m_pTradePage);
  m_pHeader = new legacykit::CDialogHeader;
  if (m_pHeader->Init(this)) {
    ShowHeader();
    m_pHeader->MoveCtrls(this);
  } else {
    ShowHeader();
  }
  // Runs the idle work once straight away, so that the OK button and the two lower buttons are
  // right before the first real idle moment.
  SendMessage(WM_KICKIDLE, 0, 0);
  return TRUE;
}

// ---- Idle and OK state ---------------------------------------------------------------

LRESULT CSysTradeSettingDlg::OnKickIdle(WPARAM, LPARAM) {
  // This asks each control for its state and so reaches SetControlsStatus for OK. FALSE leaves
  // controls without an update handler enabled.
  UpdateDialogControls(this, FALSE);
  if (m_nChartType == 1) {
    // On chart type 1 the profit chart and editor buttons take turns: the first shows on the
    // display page, the second on all others.
    const bool display = m_pDisplayPage != nullptr && m_tab.GetActivePage() == m_pDisplayPage;
    if (CWnd* w = GetDlgItem(kProfitButton)) w->ShowWindow(display ? SW_SHOW : SW_HIDE);
    if (CWnd* w = GetDlgItem(kEditButton)) w->ShowWindow(display ? SW_HIDE : SW_SHOW);
  }
  return 0;
}

// Runs on idle, so the active page's record follows what is typed. Other pages are not read here;
// OnOK collects every page that has a window.
void CSysTradeSettingDlg::CollectActivePage() {
  CPropertyPage* active = m_tab.GetActivePage();
  if (active == nullptr) return;
  if (active == m_pStopPage) m_pStopPage->PutValues();
  if (active == m_pCostPage) m_pCostPage->PutValues();
  if (active == m_pExtPage) m_pExtPage->PutValues();
  if (active == m_pTradePage) {
    m_pTradePage->PutValues();
    if (m_pExtPage != nullptr) {
      const SYSTRADE_SETUP* s = m_pTradePage->GetSetup();
      // The additional functions need execution mode 2 and a single account. Anything else clears
      // and disables both groups on the additional page, even though that page is not the active
      // one.
      if (s->Excute != 2 || s->MultiAccount) {
        m_pExtPage->SetUseDelay(0);
        m_pExtPage->SetUseModTime(0);
      } else {
        CIFSystemChart* host = GetHost();
        const bool extended = host != nullptr && (host->TivIsExtendPriceKind(s->EnterPrice) != 0 ||
                                                  host->TivIsExtendPriceKind(s->ExitPrice) != 0);
        m_pExtPage->SetUseDelay(1);
        // One extended price kind, for entry or exit, is enough to switch off automatic
        // modification; the delayed entry stays available.
        m_pExtPage->SetUseModTime(extended ? 0 : 1);
      }
    }
  }
}

void CSysTradeSettingDlg::SetControlsStatus(CCmdUI* pCmdUI) {
  // The values are collected first, so that GetOKStatus judges what is on screen now.
  CollectActivePage();
  BOOL enable = TRUE;
  // Without a trade page there is nothing to check and OK stays enabled.
  if (m_nChartType == 0 && !m_bExPop && m_pTradePage != nullptr) enable = m_pTradePage->GetOKStatus() != 0;
  pCmdUI->Enable(enable);
}

// ---- OK --------------------------------------------------------------------------------

void CSysTradeSettingDlg::Stay(CPropertyPage* pPage, UINT nFocus) {
  // The page comes to the front first: its controls exist only once its window has been made, and
  // a hidden edit cannot usefully take the focus.
  ActivatePage(pPage);
  if (pPage == nullptr) return;
  if (auto* edit = static_cast<CEdit*>(pPage->GetDlgItem(static_cast<int>(nFocus)))) {
    edit->SetFocus();
    // Selects the whole text, so that typing replaces the refused value.
    edit->SetSel(0, -1);
  }
}

// The steps run from checks to writes. Returns before step 9 keep the dialog open, except for the
// host's refusal of the accounts, and at that point the account list in m_pSetup and the caller's
// formula are still unchanged.
void CSysTradeSettingDlg::OnOK() {
  CIFSystemChart* host = GetHost();
  // 1. The formula must compile.
  if (m_pWorkFormula != nullptr && m_pWorkFormula->data != nullptr) {
    _FORMULA_BASICINFO copy;
    // The parser works on a copy, so the working formula that the pages point into is not touched.
    // The copy is freed before the result is tested, which covers both ways out.
    CFormulaManager::CopyFormulaPointer(&copy, m_pWorkFormula);
    CExecuteLang compiler;
    const int compiled = compiler.ParseExecute(&copy, 1, m_hWnd);
    CFormulaManager::DeleteFormulaPointer(&copy, FALSE);
    if (!compiled) {
      CString text;
      // Only the first error is reported; if the compiler lists none, the text is empty.
      if (CPtrArray* errors = compiler.GetErrorInfo())
        if (errors->GetSize() > 0) text = static_cast<const ERROR_INFO*>(errors->GetAt(0))->text;
      legacykit::ScreenMsgBox(1, 0, this, MB_OK | MB_ICONWARNING, text);
      return;
    }
  }
  // 2. The pages' records; the trade page's takes the cost page's quantities to exits.
  if (m_pTradePage != nullptr && m_pTradePage->GetSafeHwnd() != nullptr) m_pTradePage->PutValues();
  // Only pages with a window have controls to read. A page the user never opened keeps the record
  // it was given in AddPages.
  if (m_pCostPage->GetSafeHwnd() != nullptr) m_pCostPage->PutValues();
  if (m_pStopPage->GetSafeHwnd() != nullptr) m_pStopPage->PutValues();
  if (m_pExtPage != nullptr && m_pExtPage->GetSafeHwnd() != nullptr) m_pExtPage->PutValues();
  const SYSTRADE_SETUP& cost = *m_pCostPage->GetSetup();
  SYSTRADE_SETUP& stop = *m_pStopPage->GetSetup();
  // This is a separate record, so putting the cost and stop values into it does not change the
  // trade page's own. Without a trade page it starts from m_pSetup.
  SYSTRADE_SETUP trade = m_pTradePage != nullptr ? m_pTradePage->GetSysTradeSetup() : *m_pSetup;
  // The cost page supplies the whole block first, and the stop page then overwrites its tail from
  // kTradeInfoStopPart to the end. In the other order the stop settings would be lost. A new stop
  // field must be placed after that offset to be carried over.
  trade.Trade = cost.Trade;
  std::memcpy(reinterpret_cast<char*>(&trade.Trade) + kTradeInfoStopPart,
              reinterpret_cast<const char*>(&stop.Trade) + kTradeInfoStopPart, sizeof(TRADE_INFO) - kTradeInfoStopPart);
  const int excute = m_bExPop ? 0 : trade.Excute;
  // 3. The host checks the price kinds and takes the additional settings.
  if (!m_bExPop && host != nullptr) {
    if (host->TivCheckOrderSetting(trade.EnterPrice, trade.ExitPrice, trade.ExtInfo) == 1) return;
    // The host puts the additional settings into trade.ExtInfo here, before SaveMemePageInfo
    // copies that block into the dialog's record.
    if (m_pExtPage != nullptr)
      host->TivSetSystemOrderSettingEX(CodeText(m_code), trade.ExtInfo, m_pExtPage->GetSOrderSettingEX());
  }
  // 4. The host checks the accounts; a refusal closes the dialog as cancelled.
  if (!m_bExPop && excute != 0 && host != nullptr && host->TivCheckOrderAccounts(CodeText(m_code), trade.AccountList) == 0) {
    EndDialog(IDCANCEL);
    return;
  }
  // 5. The formula pages.
  if (m_pParamPage != nullptr) m_pParamPage->OnOK();
  if (m_pDisplayPage != nullptr && m_nOpenType != 1) m_pDisplayPage->OnOK();
  if (m_pPyramidPage != nullptr) m_pPyramidPage->OnOK();
  // Read after the pyramiding page's OnOK, which has just stored its mode and limits in the
  // working formula.
  if (const FormulaSignalPyramiding* p = CStructManager::GetFormulaPyramiding(m_pWorkFormula)) {
    m_pSetup->Trade.PyramidingMode = p->pyramiding;
    m_pSetup->Trade.EntryLimit = p->openEntries;
    m_pSetup->Trade.ContractLimit = p->openContracts;
  }
  // 6. The last confirmations.
  if (m_bExPop) {
    trade.Excute = 0;
  } else {
    if (trade.Excute == 2 && m_pTradePage != nullptr) {
      // The trade page is shown before its confirmation, so the user sees the settings being
      // confirmed. A refusal leaves the dialog on that page.
      ActivatePage(m_pTradePage);
      if (!m_pTradePage->AutoOrderConfirm(&trade)) return;
    }
    if (cost.Trade.PyramidingMode != 0 &&
        legacykit::ScreenMsgBox(4, kAskPyramiding, this, MB_YESNO | MB_ICONQUESTION) != IDYES)
      return;
  }
  // 7. A quantity is needed for orders of the same quantity.
  if (cost.Trade.SizingMethod == 0 && trade.Excute != 0 && cost.Trade.FixedContracts == 0) {
    legacykit::ScreenMsgBox(4, kEnterQuantity, this, MB_OK | MB_ICONWARNING);
    Stay(m_pCostPage, kQuantityEdit);
    return;
  }
  // 8. A same-day exit time of 00:00 is no time on a trading chart.
  if (stop.Trade.StopEndOfDay.Enabled == 1 && m_nChartType == 0 && stop.Trade.StopEndOfDay.Time < 1) {
    legacykit::ScreenMsgBox(4, kCheckEndTime, this, MB_OK | MB_ICONWARNING);
    Stay(m_pStopPage, kEndTimeEdit);
    return;
  }
  // 9. Into the record.
  if (!m_bExPop && m_pTradePage != nullptr) SaveMemePageInfo(trade);
  // A record from pop-up mode always ends with execution off, whatever it held before.
  if (m_bExPop) m_pSetup->Excute = 0;
  SaveCostPageInfo(cost);
  SaveStopPageInfo(stop);
  // 10. The formula.
  SaveFormulaInfo();
  // This must come after SaveFormulaInfo, which starts from the caller's formula as it was and
  // adds just the groups ticked for saving. Copied earlier, all changes of this session would go
  // into the formula file.
  if (m_pFormula != nullptr && m_pWorkFormula != nullptr) {
    // FALSE clears the contents but keeps the object, because the caller still holds the pointer
    // and it is filled again on the next line.
    CFormulaManager::DeleteFormulaPointer(m_pFormula, FALSE);
    CFormulaManager::CopyFormulaPointer(m_pFormula, m_pWorkFormula);
    // The old inputs have just been freed, so the executor is given the new array.
    if (m_pExecute != nullptr)
      if (CPtrArray* inputs = CStructManager::GetFormulaInputPtr(m_pFormula)) m_pExecute->SetParameter(inputs);
  }
  m_nResult = IDOK;
  // 11. The settings file (the record in memory holds the settings either way).
  if (!m_bExPop) SaveSettingsFile();
  CDefDlg::OnOK();
}

void CSysTradeSettingDlg::SaveSettingsFile() {
  CSysTradeSettingFile file;
  std::unique_ptr<FileHost> host;
  PrepareFile(file, &m_code, m_nChartType, m_bExPop, GetHost(), host, m_pWorkFormula);
  *file.GetSysTradeSetup() = *m_pSetup;
  // A nonzero result means the file was written. A failure is only reported: the result is already
  // IDOK, and the dialog still closes with the record in memory.
  if (file.SaveParam(CSysTradeSettingFile::GetSavedKind())) return;
  CString text;
  text.Format("设置未能保存: 无法写入文件\n%s\n本次运行中设置仍然有效。", CSysTradeSettingFile::kFileName);
  legacykit::ScreenMsgBox(4, 0, this, MB_OK | MB_ICONSTOP, text);
}

void CSysTradeSettingDlg::SaveMemePageInfo(const SYSTRADE_SETUP& trade) {
  // Without a symbol code nothing from the trade page is taken over.
  if (CodeText(m_code).IsEmpty()) return;
  SYSTRADE_SETUP& s = *m_pSetup;
  CIFSystemChart* host = GetHost();
  s.EnterPrice = trade.EnterPrice;
  s.ExitPrice = trade.ExitPrice;
  s.Excute = trade.Excute;
  // The first accounts of the old and new lists are compared before the old entries are removed
  // below; afterwards oldFirst would point to freed data.
  const auto* oldFirst = s.AccountList != nullptr && s.AccountList->GetSize() > 0
                             ? static_cast<const M_ACCOUNT_INFO*>(s.AccountList->GetAt(0))
                             : nullptr;
  const auto* newFirst = trade.AccountList != nullptr && trade.AccountList->GetSize() > 0
                             ? static_cast<const M_ACCOUNT_INFO*>(trade.AccountList->GetAt(0))
                             : nullptr;
  // The message goes out when notices were on and the first account is replaced or removed. Going
  // from account A to B, or to an empty list, notifies A. SmsOn still has its old value here,
  // since the new one is stored further down.
  if (s.SmsOn == 1 && oldFirst != nullptr && (newFirst == nullptr || newFirst->Number != oldFirst->Number) &&
      host != nullptr) {
    host->TivSendSMS(oldFirst->Number, CodeText(m_code), 2);
    // The strategy of the main series notices again on its next check.
    if (auto* main = dynamic_cast<CSysTradeMain*>(m_pParentMain))
      if (CStockBase* stock = main->GetMainStockObject())
        if (CSystemBase* system = stock->GetSystemObject()) system->SetForceExitSMS();
  }
  // The old list's entries go; a list loaded from the file is the dialog's own.
  if (s.AccountList != nullptr) {
    // The entries are always removed, but the list object is deleted only if it came from the
    // file. An owner's list is emptied and refilled in place, so the owner's pointer stays good.
    CSystemSettingMemePage::RemoveAllAccountInfo(s.AccountList);
    if (m_bLoadedFromFile) {
      delete s.AccountList;
      s.AccountList = nullptr;
    }
  }
  if (s.AccountList == nullptr) s.AccountList = new CPtrArray;
  CSystemSettingMemePage::CopyAccountInfo(trade.AccountList, s.AccountList);
  if (host != nullptr) {
    void* old = s.ExtInfo;
    s.ExtInfo = host->TivGetCopyTradeExtendInfo(trade.ExtInfo, old);
    // The host may reuse the old block or return another one. Freeing it without this test could
    // release the block the record now points to.
    if (s.ExtInfo != old) ::operator delete(old);
  }
  s.Trade.TradeDirection = trade.Trade.TradeDirection;
  s.Start = trade.Start;
  s.SmsOn = trade.SmsOn;
  s.MultiAccount = trade.MultiAccount;
  for (int i = 0; i < 4; ++i) s.AlertSounds[i] = trade.AlertSounds[i];
  s.Mail = trade.Mail;
  s.GroupIndex = trade.GroupIndex;
  s.SignalKey = trade.SignalKey;
}

void CSysTradeSettingDlg::SaveCostPageInfo(const SYSTRADE_SETUP& cost) {
  // The fields are copied one by one because the cost page's block also holds values that are not
  // its own. Copying it whole would undo the pyramiding values set in step 5 of OnOK.
  TRADE_INFO& t = m_pSetup->Trade;
  const TRADE_INFO& c = cost.Trade;
  t.SizingMethod = c.SizingMethod;
  t.FixedContracts = c.FixedContracts;
  t.TradeAmount = c.TradeAmount;
  t.ContractUnit = c.ContractUnit;
  t.EntryCommission = c.EntryCommission;
  t.ExitCommission = c.ExitCommission;
  t.EntrySlippage = c.EntrySlippage;
  t.ExitSlippage = c.ExitSlippage;
  t.CommissionMethod = c.CommissionMethod;
  t.SlippageMethod = c.SlippageMethod;
  t.UseMinCommission = c.UseMinCommission;
  t.MinCommission = c.MinCommission;
}

void CSysTradeSettingDlg::SaveStopPageInfo(const SYSTRADE_SETUP& stop) {
  // The stop settings are one run of bytes from kTradeInfoStopPart to the end of TRADE_INFO; what
  // lies before it stays as it is. OnOK uses the same split.
  std::memcpy(reinterpret_cast<char*>(&m_pSetup->Trade) + kTradeInfoStopPart,
              reinterpret_cast<const char*>(&stop.Trade) + kTradeInfoStopPart, sizeof(TRADE_INFO) - kTradeInfoStopPart);
}

void CSysTradeSettingDlg::SaveFormulaInfo() {
  // The flags come from the pages' save-as-default boxes. With none ticked, the formula file is
  // not touched.
  if (m_nSaveFlags == 0 || m_pFormula == nullptr || m_pWorkFormula == nullptr) return;
  _FORMULA_BASICINFO copy;
  // Starting from the caller's formula, not the working one, keeps changes in groups that were not
  // ticked out of the file.
  CFormulaManager::CopyFormulaPointer(&copy, m_pFormula);
  if (copy.data == nullptr) return;
  if (m_nSaveFlags & kSaveParameters) {
    const CPtrArray* from = CStructManager::GetFormulaInputPtr(m_pWorkFormula);
    CPtrArray* to = CStructManager::GetFormulaInputPtr(&copy);
    // Inputs are paired by position up to the end of the shorter list, and a null entry on either
    // side is passed over.
    for (INT_PTR i = 0; from != nullptr && to != nullptr && i < from->GetSize() && i < to->GetSize(); ++i) {
      const auto* a = static_cast<const FormulaInput*>(from->GetAt(i));
      auto* b = static_cast<FormulaInput*>(to->GetAt(i));
      if (a == nullptr || b == nullptr) continue;
      b->name = a->name;
      b->value = a->value;
    }
    // The quick optimisation method and count are saved together with the parameters.
    const OptimizeKind* a = CStructManager::GetOptimizeKind(m_pWorkFormula);
    if (OptimizeKind* b = CStructManager::GetOptimizeKind(&copy); a != nullptr && b != nullptr) *b = *a;
  }
  if (m_nSaveFlags & kSaveSignalDisplay) {
    for (int i = 0; i < 4; ++i) {
      const FormulaSignalProperty* a = CStructManager::GetFormulaSignalProperty(m_pWorkFormula, i);
      if (FormulaSignalProperty* b = CStructManager::GetFormulaSignalProperty(&copy, i); a != nullptr && b != nullptr) *b = *a;
    }
    const FormulaSignalShow* a = CStructManager::GetFormulaSignalShow(m_pWorkFormula);
    if (FormulaSignalShow* b = CStructManager::GetFormulaSignalShow(&copy); a != nullptr && b != nullptr) *b = *a;
  }
  if (m_nSaveFlags & kSavePyramiding) {
    const FormulaSignalPyramiding* a = CStructManager::GetFormulaPyramiding(m_pWorkFormula);
    if (FormulaSignalPyramiding* b = CStructManager::GetFormulaPyramiding(&copy); a != nullptr && b != nullptr) *b = *a;
  }
  if (copy.kind == KIND_SIGNAL) {
    auto* block = static_cast<SIGNAL*>(copy.data);
    // Signal formulas up to header version 3 take their four order kinds from a fresh compile of
    // the merged copy. If it does not compile, the stored kinds stay.
    if (block->header.version <= 3) {
      CExecuteLang compiler;
      if (compiler.ParseExecute(&copy, 0, m_hWnd))
        if (const SpecialFuncInfo* special = compiler.GetSpecialFuncInfo())
          for (int i = 0; i < 4; ++i) block->orderKinds[i] = special->orderKinds[i];
    }
  }
  CFormulaManager manager;
  // Here nonzero means failure, the reverse of SaveParam in SaveSettingsFile.
  if (manager.SaveFormula(&copy) != 0) {
    // The chart takes the settings all the same; only the formula's defaults are not stored.
    CString text;
    text.Format("设置未能保存: 无法写入文件\n%s\n本次运行中设置仍然有效。", static_cast<LPCSTR>(copy.path));
    legacykit::ScreenMsgBox(4, 0, this, MB_OK | MB_ICONSTOP, text);
  }
  // Reached after a failed save too, so the copy's contents are released either way.
  CFormulaManager::DeleteFormulaPointer(&copy, FALSE);
}

// Returns 1 when the optimisation settings of the working formula differ from the caller's. A
// missing block or lists of different length give 0, as nothing can be compared. It is useful only
// until OnOK copies one formula over the other.
int CSysTradeSettingDlg::IsSaveOptimizeInfo() {
  const OptimizeKind* a = CStructManager::GetOptimizeKind(m_pWorkFormula);
  const OptimizeKind* b = CStructManager::GetOptimizeKind(m_pFormula);
  const CPtrArray* x = CStructManager::GetFormulaOptimizeArr(m_pWorkFormula);
  const CPtrArray* y = CStructManager::GetFormulaOptimizeArr(m_pFormula);
  if (a == nullptr || b == nullptr || x == nullptr || y == nullptr || x->GetSize() != y->GetSize()) return 0;
  if (a->method != b->method || a->value != b->value) return 1;
  for (INT_PTR i = 0; i < x->GetSize(); ++i) {
    const auto* p = static_cast<const OptimizeInput*>(x->GetAt(i));
    const auto* q = static_cast<const OptimizeInput*>(y->GetAt(i));
    if (p == nullptr || q == nullptr) continue;
    // The working values began as copies of the originals, so an exact comparison is enough: a
    // start changed from 5 to 10 returns 1.
    if (p->name != q->name || p->use != q->use || p->value != q->value || p->start != q->start || p->end != q->end ||
        p->step != q->step)
      return 1;
  }
  return 0;
}

// ---- Editor, profit chart and formula notices ----------------------------------------

CString CSysTradeSettingDlg::EditorPath() {
  // A null module means the running program, so the folder does not depend on the current
  // directory.
  char module[1024] = {};
  ::GetModuleFileName(nullptr, module, sizeof module);
  std::filesystem::path folder = std::filesystem::path(module).parent_path();
  // The program folder's editor may carry its file name without the ".exe".
  const std::filesystem::path named = folder / kEditorFile;
  // stem drops the extension, giving "formulapad" in the same folder.
  const std::filesystem::path bare = folder / named.stem();
  // With an error code, a missing file or folder gives false instead of an exception. If neither
  // file exists, the full name is returned and OnChangeSystemEdit finds that it is not there.
  std::error_code error;
  if (!std::filesystem::is_regular_file(named, error) && std::filesystem::is_regular_file(bare, error))
    return CString(bare.string().c_str());
  return CString(named.string().c_str());
}

int CSysTradeSettingDlg::StartEditor(const CString& strPath) {
  // The quotes keep a path with blanks together; without them Windows could take the part before
  // the first blank as the program. WinExec returns a value above 31 on success.
  return ::WinExec("\"" + strPath + "\"", SW_SHOWNORMAL) > 31 ? 1 : 0;
}

void CSysTradeSettingDlg::OnChangeSystemEdit() {
  // A running editor is brought to the front instead of starting a second one.
  if (HWND editor = ::FindWindow(kEditorClass, nullptr)) {
    ::SetForegroundWindow(editor);
  } else {
    // Only the program folder's editor, by its absolute path.
    const CString path = EditorPath();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path.GetString(), error) || !StartEditor(path)) return;
  }
  // By now the editor is in front or started; the request to open a file follows only for a signal
  // formula.
  if (m_pWorkFormula == nullptr || m_pWorkFormula->kind != KIND_SIGNAL) return;
  _EDITOR_DATA data{};
  data.kind = -2;
  data.parameter = 0;
  // One byte is held back, and data starts zeroed, so a path that is too long is cut but still
  // terminated.
  std::strncpy(data.path, m_pWorkFormula->path, sizeof data.path - 1);
  CFormulaManager::SendEditorSetData(kEditorRequestOpen, &data);
}

INT_PTR CSysTradeSettingDlg::RunProfitChartDialog(PROFITCHART_INFO& info) {
  CProfitChartSettingDlg dialog(info, &m_code, 0, this);
  const INT_PTR result = dialog.DoModal();
  // The caller's info changes only on OK; after a cancel it holds what was passed in.
  if (result == IDOK) info = dialog.GetProfitChartInfo();
  return result;
}

void CSysTradeSettingDlg::OnProfitChartSetting() {
  PROFITCHART_INFO info = m_pSetup->ProfitChart;
  // The profit chart settings go into m_pSetup as soon as that dialog is confirmed, without
  // waiting for OnOK here.
  if (RunProfitChartDialog(info) == IDOK) m_pSetup->ProfitChart = info;
}

LRESULT CSysTradeSettingDlg::OnTabChange(WPARAM, LPARAM) {
  ShowHeader();
  return 0;
}

LRESULT CSysTradeSettingDlg::OnForceExit(WPARAM, LPARAM lParam) {
  // lParam carries the changed file's path as a char pointer, which has to stay valid during the
  // message. The answer is 1 if this dialog's formula depends on that file and 0 if not; nothing
  // is closed here.
  const char* path = reinterpret_cast<const char*>(lParam);
  if (path == nullptr || m_pWorkFormula == nullptr) return 0;
  if (m_pWorkFormula->path == path) return 1;
  // A strategy can also be affected through one of its signals, so its signal list is searched
  // next. Other kinds depend on their own path alone.
  if (m_pWorkFormula->kind != KIND_STRATEGY || m_pWorkFormula->data == nullptr) return 0;
  CString file = legacykit::GetFileNameFromPath(path);
  legacykit::ConvertBackSlashToSlash(file);
  // The strategy lists its signals by name, so folder and extension are dropped: a path ending in
  // abc.ext is looked up as "abc", without regard to case.
  const CString name(std::filesystem::path(file.GetString()).stem().string().c_str());
  const CPtrArray* signals = static_cast<const STRATEGY*>(m_pWorkFormula->data)->signals;
  for (INT_PTR i = 0; signals != nullptr && i < signals->GetSize(); ++i)
    if (const auto* entry = static_cast<const SignalNameInStrategy*>(signals->GetAt(i)))
      if (entry->name.CompareNoCase(name) == 0) return 1;
  return 0;
}
