#pragma once
// CScreenSearch: a search field over the screen tree and a list of results. Every change
// of the field lists the screens whose number or name holds the typed text (spaces and
// full-width spaces removed; matched case-sensitively and only at character starts of the
// GB18030 text), shows "position/count" and selects the current result in the tree. A
// double click on a screen, in the tree or the list, sends WM_TIV_OPEN_SCREEN (1577) with
// its number to the control's parent.
//
// Make mode (the menu editor's, set before Create) shows the total menu, numbers results
// "[NNNN] name" with a "V" where the edited menu already holds the screen (message 10224
// to the parent), lets screens be dragged out of the list and the tree, and turns the
// caption between tree and list into a splitter bar.
//
// Result items carry the tree's numbering (navigator/screentree.h): a main-menu result
// its index, a user-made result the main count plus its index when the tree shows that
// table. A result the tree does not number (the user menu) is found in the tree by its
// text.
#include "basekit/window_messages.h"
#include "navigator/common.h"
#include "navigator/dragdrop.h"
#include "navigator/screentree.h"
#include "platform/afxcmn.h"
#include "widgetbase/vcedit.h"

// Item data of a result the tree does not number.
constexpr DWORD kNoTreeItem = 0xFFFFFFFF;

class NAVIGATOR_API CScreenListCtrl : public CListCtrl {
  DECLARE_DYNAMIC(CScreenListCtrl)
 public:
  CScreenListCtrl();
  ~CScreenListCtrl() override;

  void SetMakeMode(int bMake) { m_bMakeMode = bMake; }
  // Report list with the number and name columns (titles from string 62604); in make
  // mode several results may be selected and the list is a drop target. 1, or 0.
  virtual BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID);
  // Rebuilds the results for a text; bUserMadeInTree: the tree shows the user-made table.
  void SearchScreen(const CString& strText, bool bUserMadeInTree = false);
  // Whether a record matches: number and name (trimmed) both non-empty and the text
  // occurs in one of them, starting at a character.
  static BOOL MatchScreen(const MAINMENU* pRecord, const CString& strText);
  // The screen number of a result item's text ("NNNN", or "[NNNN] name" in make mode).
  CString ItemNumber(int nItem) const;

  int m_bMakeMode = 0;
  CMenuOleDragDropTarget m_dropTarget;

 protected:
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnDestroy();
  afx_msg BOOL OnItemChanging(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()
};

class NAVIGATOR_API CScreenSearch : public CWnd {
  DECLARE_DYNAMIC(CScreenSearch)
 public:
  enum {
    kEditId = 1000, kDisplayId = 1001, kPrevId = 1002, kNextId = 1003,
    kTreeId = 1004, kListId = 1005, kCaptionId = 1234,
  };
  enum { kCaptionString = 62631, kSplitterCursor = 10785 };

  explicit CScreenSearch(int nReserved = 0);
  ~CScreenSearch() override;

  void SetMakeMode(int bMake) { m_bMakeMode = bMake; }
  void SetOthermenuVisible(int a, int b, int c, int d);
  using CWnd::Create;
  BOOL Create(CWnd* pParentWnd, RECT rect, UINT nID);

  void StartSearch();
  void OnPrev();
  void OnNext();

  int GetPosition() const { return m_nPosition; }
  int GetCount() const { return m_nCount; }
  const CRect& GetCaptionRect() const { return m_rectCaption; }

  CVCBaseEdit m_edit;
  CVCBaseEdit m_display;
  CButton m_btnPrev;
  CButton m_btnNext;
  CScreenTreeCtrl m_tree;
  CStatic m_caption;
  CScreenListCtrl m_list;

 protected:
  void CreateSubControl();
  void LayOut(int cx, int cy);
  void LayOutAroundCaption();
  void SelectResult(int nItem);

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnSearchEditChanged();
  afx_msg void OnUpdatePrevBtn(CCmdUI* pCmdUI);
  afx_msg void OnUpdateNextBtn(CCmdUI* pCmdUI);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnFindScreenCnt(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnScreenSearchPos(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSelectScreenID(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  int m_nReserved;
  CRect m_rectClient;
  CRect m_rectCaption;
  int m_nPosition = 0;
  int m_nCount = 0;
  int m_nOther[4] = {0, 0, 0, 0};
  int m_bMakeMode = 0;
  int m_bOverBar = 0;
  int m_bDragging = 0;
};
