#pragma once
// Strategy templates of the strategy-analysis screen: the template files (delivered basic
// templates and the user's own strategies), the two pages that list them, the strategy
// form that turns a template into legs at the current at-the-money strike, and the
// strategy manager in which the user composes his strategies.
#include <string>
#include <vector>

#include "optdesk/analysis.h"
#include "optdesk/pagetabctrl.h"
#include "platform/afxcmn.h"
#include "platform/afxdlgs.h"
#include "symbolpick/optionselect.h"
#include "tablekit/ctlcells.h"
#include "widgetbase/tabbase.h"
#include "widgetbase/tpbutton.h"
#include "widgetplus/edits.h"
#include "widgetplus/layout.h"
#include "widgetplus/lists.h"

struct CODE_TABLE;
class COptionMainWnd;

#define WM_STRATEGY_PAGE_ACTIVE 3027     // page to the form: 0, 0 basic page / 0, 1 user page
#define WM_STRATEGY_TEMPLATE_CHOSEN 3028 // page to the form on a double click; 0, 0
#define WM_STRATEGY_FUTURES_CHOSEN 3029  // futures page to the manager; lParam the row

enum {
  IDD_STRATEGY_FUTURES_PAGE = 15283,
  IDD_STRATEGY_OPTION_PAGE = 15284,
  IDD_STRATEGY_MANAGER = 15285,
  IDD_STRATEGY_BASIC_PAGE = 15301,
  IDD_STRATEGY_USER_PAGE = 15302,
  IDD_STRATEGY_FORM = 15303,
};

// One leg of a template, the six fields of its "Jongmok" record.
struct STRATEGY_PARAM {
  int nKind = 0;    // 1 futures, else option
  int nMonth = 0;   // 1 next month, else near month
  int nType = 0;    // options: 0 call, else put
  int nOffset = 0;  // strike steps from the at-the-money strike, + towards higher strikes
  int nSide = 0;    // 0 buy, 1 sell
  int nQty = 0;     // -1 in a basic template: derived from the standard leg
};

// Why a template file was refused (STRATEGY_TEMPLATE::nFault); a refused template has no
// legs.
enum {
  STRATEGY_FILE_READ = 0,
  STRATEGY_FILE_DAMAGED = 1,        // bytes no text holds, or no "Name" record
  STRATEGY_FILE_TOO_MANY_LEGS = 2,  // more legs than a strategy holds
};

struct STRATEGY_TEMPLATE {
  CString strName;
  CString strImage;        // picture file of the img folder, empty without "[IMG]"
  int bStandard = 0;       // 1 after "StandardJongmokIndex"
  int nStandardIndex = 0;
  std::vector<STRATEGY_PARAM> arrParam;
  int nFault = STRATEGY_FILE_READ;
  CString strFile;         // the file's name without its folder, for messages
};

namespace optdesk::strategy {

// The folders under the program folder (the process's current directory when the program
// runs): basic templates, their pictures and the user strategies (with the separator).
OPTDESK_API CString BasicFolder(const CString& strProgram);
OPTDESK_API CString PictureFolder(const CString& strProgram);
OPTDESK_API CString UserFolder();
OPTDESK_API CString UserFile(const CString& strName);

// One line applied to a template: "Name", "Jongmok", "[IMG]" and, for a basic template,
// "StandardJongmokIndex"; other keys (compared exactly) are ignored.
OPTDESK_API void ParseTemplateLine(const char* pszLine, STRATEGY_TEMPLATE& tmpl, int bBasic);
// The legs a strategy holds at most (the strategy manager's rows).
inline constexpr int kMaxStrategyLegs = 100;
// A file's lines in pieces of at most 199 bytes; 0 when it cannot be opened. A file with
// bytes that no text line holds or without a "Name" record is refused as damaged, one with
// more than kMaxStrategyLegs legs as too long (read no further than the leg after the
// last): the template keeps no legs and nFault says why.
OPTDESK_API int ReadTemplateFile(const CString& strPath, STRATEGY_TEMPLATE& tmpl, int bBasic);
// The refusal of a template that nFault marks, naming its file; empty for one read whole.
OPTDESK_API CString TemplateFaultText(const STRATEGY_TEMPLATE& tmpl);
// The caption of a basic template in the list: its picture's name, else its displayed
// name (its file's title without the three classification digits).
OPTDESK_API CString TemplateCaption(const STRATEGY_TEMPLATE& tmpl);
// The titles of the files matching the pattern in the folder, in the order found.
OPTDESK_API std::vector<CString> ListTemplateTitles(const CString& strFolder, const CString& strPattern);
// "%d%d%d*.sty" for kind 0 (or less), "%d*.sty" for the others.
OPTDESK_API CString BasicPattern(int nKind, int nDirection, int nVolatility);
// The picture name without its first three characters and its extension.
OPTDESK_API CString PictureCaption(const CString& strImage);
// A picture name that stays inside the img folder (no separator, no "..").
OPTDESK_API int IsPlainFileName(const CString& strName);

// The offset as the files write it: "0", or a sign and the number.
OPTDESK_API CString OffsetText(int nOffset);
// A strategy file's bytes: the "Name" record and one "Jongmok" record per leg, CR LF ends.
OPTDESK_API std::string FormatStrategy(const CString& strName, const std::vector<STRATEGY_PARAM>& legs);
// Writes a strategy file atomically (a sibling temporary file renamed over the old one),
// creating the folder; 0 when anything fails, the old file left as it was, and the errno
// of the failure in *pError when given.
OPTDESK_API int WriteStrategyFile(const CString& strPath, const CString& strName, const std::vector<STRATEGY_PARAM>& legs,
                                  int* pError = nullptr);
// Why a file could not be written, in the trader's words, for an errno.
OPTDESK_API CString WriteFailureReason(int nError);

// The explanation text of a basic template file: its "[Condition]", "[Strategy]" and
// "[Detail]" records under the headings of string 15657. A file that begins with the UTF-16
// byte-order mark is read as UTF-16 and converted to the system code page.
OPTDESK_API CString ExplanationText(const CString& strPath, const CString& strTemplateName);

// The candidate index nearest the price in strikes ordered highest first (a tie keeps the
// earlier, higher strike); 0 without candidates.
// The face brush of the base library, the face colour set as the text background.
OPTDESK_API HBRUSH FaceBrush(CDC* pDC);

OPTDESK_API int NearestStrikeIndex(const std::vector<double>& strikesHighFirst, double dPrice);

}  // namespace optdesk::strategy

// ---- Template pages ---------------------------------------------------------------------

class OPTDESK_API CStrategyTabCtrl : public CTivPageTabCtrl {
  DECLARE_DYNAMIC(CStrategyTabCtrl)
 public:
  CStrategyTabCtrl();
  ~CStrategyTabCtrl() override;
  // The sheet over the control less the selector's strip, the active page over the sheet's
  // page area (the sheet places a page by its template's size).
  void PlaceSheet();

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
  DECLARE_MESSAGE_MAP()
};

// What the basic and the user template pages share: the form told of the page's activation
// (with the page's index) and of a template chosen, the screen's face behind the page and its
// controls.
class OPTDESK_API CStrategyPageBase : public CPropertyPage {
  DECLARE_DYNAMIC(CStrategyPageBase)
 public:
  CStrategyPageBase(UINT nIDTemplate, int nIndex);

 protected:
  BOOL OnSetActive() override;
  // The form told that the page's current template was chosen.
  void NotifyTemplateChosen();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

  int m_nPageIndex;
};

// The basic templates by kind and outlook, with their pictures and explanation.
class OPTDESK_API CStrategyBasicPage : public CStrategyPageBase {
  DECLARE_DYNAMIC(CStrategyBasicPage)
 public:
  enum { kList = 11419, kKindFirst = 11410, kDirectionFirst = 11413, kVolatilityFirst = 11416, kView = 100 };
  CStrategyBasicPage();
  ~CStrategyBasicPage() override;

  std::vector<STRATEGY_TEMPLATE>& GetTemplates() { return m_arrTemplates; }
  int GetCurrentIndex() const { return m_nCurrent; }
  const STRATEGY_TEMPLATE* GetCurrentTemplate() const;
  int GetKind() const { return m_nKind; }
  CListCtrl& GetList() { return m_list; }
  CRichEditCtrl& GetView() { return m_view; }
  void LoadTemplates();
  void ReloadTemplates();
  void FillTemplateList();
  void ShowTemplateDetail();
  // The radio command of a control, as a click on it.
  void SelectRadio(UINT nID);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnRadio(UINT nID);
  afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
  void ShowRadios();
  DECLARE_MESSAGE_MAP()

 protected:
  CListCtrl m_list;
  int m_nKind = 0;
  int m_nDirection = 0;
  int m_nVolatility = 0;
  std::vector<STRATEGY_TEMPLATE> m_arrTemplates;
  CString m_strProgram;
  int m_nCurrent = -1;
  CRichEditCtrl m_view;
  CImageList m_images;
};

// The user's own strategies and the manager's button.
class OPTDESK_API CStrategyUserPage : public CStrategyPageBase {
  DECLARE_DYNAMIC(CStrategyUserPage)
 public:
  enum { kList = 11422, kManager = 11421 };
  CStrategyUserPage();
  ~CStrategyUserPage() override;

  std::vector<STRATEGY_TEMPLATE>& GetTemplates() { return m_arrTemplates; }
  CListBox& GetList() { return m_list; }
  int GetSelection() const;
  void LoadUserStrategies();
  // The manager run modally and the list reloaded after OK.
  void OnOpenManager();

 protected:
  // Runs the manager; IDOK or IDCANCEL (a test answers it).
  virtual INT_PTR RunManager(class CStrategyManager& dlg);
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  // The list box keeps its own colours.
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnListDblClk();
  DECLARE_MESSAGE_MAP()

 protected:
  std::vector<STRATEGY_TEMPLATE> m_arrTemplates;
  CListBox m_list;
  CTPBaseButton m_btnManager;
};

// ---- Strategy form ----------------------------------------------------------------------

// One candidate contract of an application.
struct STRATEGY_ITEM {
  int nSide = 0;
  int nQty = 1;
  int nPrice = 0;
  CODE_TABLE* pCode = nullptr;
  char cInstKind = 0;
  CString strName;
  CString strCode;
};

// The left pane of the strategy-analysis screen: the option selection window, the two
// template pages and the Add and Apply buttons.
class OPTDESK_API CStrategyFormWnd : public CFormWnd, public CIFOptSelWndMan {
  DECLARE_DYNCREATE(CStrategyFormWnd)
 public:
  enum { kOptSel = 5000, kTab = 11429, kAdd = 11426, kApply = 11425, kExplain = 11428 };
  explicit CStrategyFormWnd(CWnd* pMain = nullptr);
  ~CStrategyFormWnd() override;

  BOOL Create(CWnd* pParent, UINT nID, CWnd* pMain);
  void CreateOptSelWnd(CODE_TABLE* pUnderlying);
  void ChangeUnderlyingCode(CODE_TABLE* pCode);
  void ChangeUL(CODE_TABLE* pCode);
  void LoadLastSetting();
  void SaveLastSetting();
  void Serialize(CArchive& ar) override;

  int SelChangeMonthCombo(CString strExchange, CString strUnderlying, CString strFutures, CString strMonth) override;
  void REQ_ForATMPrice(CString strExchange, CString strUnderlying);
  // Apply (0) or Add (1).
  void LoadOption(int bAppend);
  void OnAcceptOk();
  void OnAcceptAdd();

  COptionSelectWnd& GetOptSelWnd() { return m_optSel; }
  CStrategyBasicPage& GetBasicPage() { return m_basicPage; }
  CStrategyUserPage& GetUserPage() { return m_userPage; }
  CStrategyTabCtrl& GetTabCtrl() { return m_tabCtrl; }
  CTPBaseButton& GetAddButton() { return m_btnAdd; }
  CTPBaseButton& GetApplyButton() { return m_btnApply; }
  double GetAtmBasePrice() const { return m_dAtmBasePrice; }
  int IsPriceArrived() const { return m_bPriceArrived; }
  const CStringArray& GetMonthList() const { return m_arrMonths; }
  // Whether Apply and Add are enabled now.
  int CanApply();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnInitialUpdate() override;
  virtual LRESULT OnTabChange(WPARAM wParam, LPARAM lParam);
  COptionMainWnd* Main() const;
  const STRATEGY_TEMPLATE* ChosenTemplate();
  int ActivePage() const;
  void CatchJong(int nAtmIndex, std::vector<STRATEGY_ITEM*>& candidates, int bSkipFutures);
  void LoadFuture(int bDerive, int nNotional, const STRATEGY_PARAM& leg, int bSkipFirst, int bByMonth);
  void LoadKospiOptionNext(int bDerive, int nNotional, const STRATEGY_PARAM& leg);
  CODE_TABLE* TransFormTable(CODE_TABLE* pCode);
  void TransFormBasketInfo(const STRATEGY_ITEM& item);
  void SendInterest(int bAppend);
  // Hands the basket to the analysis window, whose leg grid takes the records.
  virtual void HandOver(CPtrArray& basket, int bAppend);
  void DeleteStarategyItems();
  void MergeMonth(const CString& strMonth);
  void ShowError(UINT nID);
  CString SettingsSection();

  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg LRESULT OnNotifyDataLoad(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnListDbClicked(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPageActive(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPlacePage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg void OnApplyClicked();
  afx_msg void OnAddClicked();
  DECLARE_MESSAGE_MAP()

 protected:
  COptionSelectWnd m_optSel;
  CStrategyUserPage m_userPage;
  CStrategyBasicPage m_basicPage;
  CStrategyTabCtrl m_tabCtrl;
  CTPBaseButton m_btnAdd;
  CTPBaseButton m_btnApply;
  CTabBaseCtrl m_tabStrip;
  double m_dAtmBasePrice = 0;
  int m_bPriceArrived = 0;
  CPtrArray m_arrBasket;
  CWnd* m_pMainWnd = nullptr;
  int m_bHasLegs = 1;
  int m_bPutConversion = 0;
  int m_bAllStrikesFound = 1;
  CStringArray m_arrMonths;
  int m_nPendingPage = -1;
};

// ---- Strategy manager -------------------------------------------------------------------

// The option page: near or far month and the at-the-money presets for calls and puts.
class OPTDESK_API CStrategyManagerOptionPage : public CPropertyPage {
  DECLARE_DYNAMIC(CStrategyManagerOptionPage)
 public:
  enum { kNear = 979, kFar = 980, kGrid = 10241 };
  CStrategyManagerOptionPage();
  ~CStrategyManagerOptionPage() override;
  int m_nMonth = 0;
  COptionGrid& GetGrid() { return m_grid; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnMonth(UINT nID);
  afx_msg LRESULT OnGridDblClk(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  COptionGrid m_grid;
};

// The futures page: one row, the near-month futures.
class OPTDESK_API CStrategyManagerSunmulPage : public CPropertyPage {
  DECLARE_DYNAMIC(CStrategyManagerSunmulPage)
 public:
  enum { kList = 978 };
  CStrategyManagerSunmulPage();
  ~CStrategyManagerSunmulPage() override;
  CJongmokListCtrl& GetList() { return m_list; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

  CJongmokListCtrl m_list;
};

class OPTDESK_API CStrategyManager : public CDialog {
  DECLARE_DYNAMIC(CStrategyManager)
 public:
  enum {
    kNew = 815, kCopy = 817, kRename = 818, kDeleteStrategy = 822, kAdd = 825, kInsert = 826, kDeleteLegs = 833,
    kDeleteAll = 844, kUp = 845, kDown = 846, kSave = 812, kCancel = 813, kStrategies = 814, kLegs = 823,
    kQty = 827, kSpin = 832, kBuy = 829, kSell = 830, kPageTab = 847,
  };
  enum { kMaxLegs = optdesk::strategy::kMaxStrategyLegs };
  explicit CStrategyManager(CWnd* pParent = nullptr);
  ~CStrategyManager() override;

  CString m_strRemembered;
  int GetCurrentIndex() const { return m_nCurrent; }
  int IsModified() const { return m_bModified; }
  CListBox& GetStrategyList() { return m_strategyList; }
  CJongmokListCtrl& GetLegList() { return m_legList; }
  CStrategyManagerOptionPage& GetOptionPage() { return m_optionPage; }
  CStrategyManagerSunmulPage& GetFuturesPage() { return m_futuresPage; }
  CXTPageTabCtrl& GetPageTab() { return m_pageTab; }

  void FillStrategyList();
  void OnSelectStrategy();
  void LoadStrategy(const CString& strName);
  // Shows the reason when the save fails.
  int SaveStrategy();
  // Before New or Copy leave a modified strategy: its save, or, when that fails, the
  // trader's consent to drop its changes (a strategy never written leaves the list).
  int SaveOrDropBeforeLeaving();
  // The leg of a row (its description parsed back); the offset outside -5..5 becomes 0.
  STRATEGY_PARAM RowLeg(int nRow);
  int IsLegListFull();
  int AddOptionLeg(int nPosition, int nColumn, int nGridRow);
  int AddFuturesLeg(int nPosition, const CString& strText, int bNextMonth);
  // The legs chosen on the active page (the futures list's selected rows, or the option grid's
  // selected call and put cells) added from nPosition on; how many were added. With
  // bPagesMayBeMissing a page without its window adds none.
  int AddChosenLegs(int nPosition, bool bPagesMayBeMissing);
  // The commands, as their buttons give them.
  void OnNewStrategy();
  void OnCopyStrategy();
  void OnRenameStrategy();
  void OnDeleteStrategy();
  void OnAddLegs();
  void OnInsertLegs();
  void OnDeleteLegs();
  void OnDeleteAllLegs();
  void OnMoveUp();
  void OnMoveDown();
  void OnSaveOrClose();
  void OnCancel() override;
  void OnOK() override;
  // The leg description of an option leg (month 0 near, 1 far; type 0 call).
  static CString OptionLegText(int nMonth, int nType, int nOffset);
  // The command's enabled state (its update handler).
  int IsCommandEnabled(UINT nID);

 protected:
  // The name dialog; IDOK with the entered name (a test answers it).
  virtual INT_PTR AskName(CString strInitial, CString& strName);
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnDestroy();
  afx_msg void OnSideRadio(UINT nID);
  afx_msg void OnCommandRange(UINT nID);
  afx_msg void OnStrategyChange();
  afx_msg void OnLegListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg LRESULT OnFuturesChosen(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnOptionPicked(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void UpdateCommands();
  void Renumber();
  int InsertLegRow(int nPosition, const CString& strText);
  std::vector<int> SelectedLegRows();
  int FindName(const CString& strName) const;
  int ShowBox(UINT nID, UINT nStyle, LPCSTR lpszText = nullptr);
  void SwapRows(int a, int b);
  DECLARE_MESSAGE_MAP()

 protected:
  CButton m_buttons[12];
  CStrategyManagerOptionPage m_optionPage;
  CStrategyManagerSunmulPage m_futuresPage;
  CXTPageTabCtrl m_pageTab;
  CListBox m_strategyList;
  CJongmokListCtrl m_legList;
  CEditIntNum m_qty;
  CSpinButtonCtrl m_spin;
  int m_nSide = 0;
  int m_nCurrent = -1;
  int m_bModified = 0;
  int m_nStartPage = 0;
  CString m_strQtyText = "1";
};
