#pragma once
// The short-cut side bar beside a chart (the left pane of the chart's top window): a search
// line over a stack of folders the host chooses (chart types, the four formula trees, the
// watch list, strategy tools, formula-editor short-cuts, market formulas, reference data).
// The open folder and one-click mode are kept per chart mode in ".\TivChartShortCut.ini";
// the trees' expand states go with the chart:
//   frame: int 1, int 1, open folder, one-click flag, the bar's block
//   bar:   int 1, int 1, folder count, per folder its caption, 1 when it shows a window
//          (then the count of its group states and each name and state) else 0
#include "platform/afxcmn.h"
#include "platform/afxwin.h"
#include "stratlab/shell/shortcuttree.h"
#include "stratlab/shell/sidebar.h"
#include "toolkitex/xtoutbar.h"
#include "widgetlegacy/buttons.h"

class CArchive;
class CFormulaTreeCtrl;
class CFormulaMarketTreeCtrl;
class CChartTypeTreeCtrl;
class CInterestItemTreeCtrl;
class CReferItemTreeCtrl;
class CStratlabChart;

// The folder bar: its own caption layout and drawing, and the trees' expand states.
class STRATLAB_API CSyntheticShortCutBar : public CXTOutBarCtrl {
  DECLARE_DYNCREATE(CSyntheticShortCutBar)
 public:
  CSyntheticShortCutBar();
  ~CSyntheticShortCutBar() override;

  void GetFolderRect(int nFolder, CRect& rect) const override;
  void Serialize(CArchive& ar) override;
  void SetCaptionBackColor(COLORREF color) { m_clrCaptionBack = color; }

 protected:
  void DrawFolder(CDC* pDC, int nFolder, CRect rect, BOOL bHot) override;
  void DrawItem(CDC* pDC, int nIndex, CRect rect, BOOL bHot) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

  COLORREF m_clrCaptionBack;
  bool m_bHoldsImages = false;
};

class STRATLAB_API CShortCutBarFrame : public CWnd {
  DECLARE_DYNCREATE(CShortCutBarFrame)
 public:
  // Folder kinds, one bit each, in the order of their default captions.
  enum : int {
    kFolderChartTypes = 1,
    kFolderIndicators = 2,
    kFolderShowMe = 4,
    kFolderPaintBar = 8,
    kFolderSignals = 16,
    kFolderWatchList = 32,
    kFolderStrategyTools = 64,
    kFolderEditor = 128,
    kFolderMarket = 256,
    kFolderReference = 512,
  };
  enum : UINT { kIdBar = 10000, kIdCombo = 10010, kIdFind = 10011, kIdNext = 10012, kIdOneClick = 10013 };

  CShortCutBarFrame();
  ~CShortCutBarFrame() override;

  // Ready once its folders are built; the top window shows the column only then.
  BOOL IsReady() const { return m_folderList.nFlag != 0 && m_pBar != nullptr; }
  // The top window has made its chart view.
  void OnChartViewCreated(CStratlabChart* pView);
  // The items of a watch-list group, delivered by the host.
  void ReceiveInterestItemsByGroup(void* pGroupInfo, int nInterestKind);
  void Serialize(CArchive& ar) override;
  CWnd* GetTopWindow() const { return m_pTopWindow; }

  CSyntheticShortCutBar* GetBar() const { return m_pBar; }
  // The folder index of a folder kind (0 when absent) and whether it exists.
  int GetFolderIndex(int nKindBit) const;
  CFormulaTreeCtrl* GetFormulaTree(int nFormulaKind) const;
  CFormulaMarketTreeCtrl* GetMarketTree() const { return m_pMarketTree; }
  CChartTypeTreeCtrl* GetChartTypeTree() const { return m_pChartTypeTree; }
  CInterestItemTreeCtrl* GetInterestTree() const { return m_pInterestTree; }
  CReferItemTreeCtrl* GetReferTree() const { return m_pReferTree; }
  CComboBox& GetSearchCombo() { return m_comboSearch; }
  int GetOneClick() const { return m_bOneClick; }
  int GetOpenFolder() const { return m_nOpenFolder; }
  // Searchable folders in folder order: their folder indices.
  int GetSearchFolder(int nPair) const;
  int GetSearchCount() const { return static_cast<int>(m_searchList.GetSize()); }

  // Find (the combo's text) and Next.
  void Find();
  void FindNext();

 protected:
  // Starts the program folder's formula editor by its absolute path; FALSE when absent.
  virtual BOOL StartFormulaEditor(const CString& strPath);
  // The settings section of the chart mode ("RealTime", "Simulation", "Synthetic"), or null.
  LPCSTR Section() const;
  void PostNcDestroy() override;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnBarNotify(WPARAM wParam, LPARAM lParam);
  afx_msg void OnFind();
  afx_msg void OnNext();
  afx_msg void OnOneClick();
  DECLARE_MESSAGE_MAP()

 private:
  void BuildFolders();
  void ItemClicked(int nItem);
  void ShowOneClickBitmap();
  void SetModified();
  CString Caption(int nEntry, int nBit) const;

  struct SearchPair {
    int nFolder;
    CXTTreeCtrl* pTree;
  };

  CSyntheticShortCutBar* m_pBar;
  CFormulaTreeCtrl* m_pIndicatorTree;
  CFormulaTreeCtrl* m_pShowMeTree;
  CFormulaTreeCtrl* m_pPaintBarTree;
  CFormulaTreeCtrl* m_pSignalTree;
  CFormulaMarketTreeCtrl* m_pMarketTree;
  CChartTypeTreeCtrl* m_pChartTypeTree;
  CInterestItemTreeCtrl* m_pInterestTree;
  CReferItemTreeCtrl* m_pReferTree;
  CPtrArray m_searchList;  // SearchPair*, owned
  int m_nFolderIndex[10];
  bool m_bFolderMade[10];
  int m_nOpenFolder;
  CComboBox m_comboSearch;
  widgetlegacy::CXTTipButton m_btnFind;
  widgetlegacy::CXTTipButton m_btnNext;
  widgetlegacy::CXTRollOverButton m_btnOneClick;
  CString m_strSearch;
  int m_nSearchPair;
  int m_bRestart;
  HTREEITEM m_hSearchItem;
  CWnd* m_pTopWindow;
  CShortCutChartLink* m_pLink;
  int m_bOneClick;
  ShortCutFolderList m_folderList;
  int m_nChartMode;
};
