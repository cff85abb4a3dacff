#pragma once
// The favourites boards' panes and selectors. CFavoriteBaseWnd is one pane of the
// watch-list boards: a result grid filled from a watch-list group or, through TR 1111,
// from the symbols of an exchange. CExchangeBar and CInterestBar are rows of toggles, one
// per exchange or group, with four scroll buttons; CInterestListWnd is a group number edit
// beside a drop-down list of the groups. The three tell their parent the choice with
// WM_BOARD_SELECT_FAVORITE and can be set from outside without telling.
#include "boardviews/resultgrid.h"
#include "widgetplus/buttons.h"
#include "widgetplus/combos.h"
#include "widgetplus/edits.h"
#include "widgetplus/layout.h"

#define WM_BOARD_SELECT_FAVORITE 2528  // wParam CString* exchange code or group name, lParam 0
#define IDC_RESULT_GRID 536
#define IDC_BAR_FIRST 10145
#define IDC_BAR_PREV 10146
#define IDC_BAR_NEXT 10147
#define IDC_BAR_LAST 10148
#define IDC_BAR_TOGGLE_FIRST 10241
#define IDC_BAR_TOGGLE_LAST 11241
#define IDC_GROUP_NUMBER 10022
#define IDC_GROUP_LIST 10077

// ---------------------------------------------------------------------------------------
class BOARDVIEWS_API CFavoriteBaseWnd : public CExtSplitterBaseWnd {
  DECLARE_DYNCREATE(CFavoriteBaseWnd)
 public:
  CFavoriteBaseWnd();
  ~CFavoriteBaseWnd() override;

  CResultBaseGrid* GetResultGrid() const { return m_pGrid; }
  CString GetSelectGroupName() const { return m_strGroup; }
  CString GetSelectExchangeName() const { return m_strExchange; }
  // 1 when the group gave a list that is not empty.
  int SetSelectInterestGroup(CString group);
  // 1 when a TR 1111 request was sent.
  int SetSelectExchangeCode(CString exchange);
  // Forgets the group and the exchange and empties the grid.
  void ClearSelection();
  // Modes 0 and 1 take the viewer scheme, 2 the skin colours.
  void BackColorChange(int mode);
  int GetBackMode() const { return m_nBackMode; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnNcDestroy();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnNotifyDataLoad(WPARAM wParam, LPARAM lParam);
  // After the data server's new log-in.
  afx_msg LRESULT OnDataLinkRestored(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

  void SetStatus(const CString& text);

  CResultBaseGrid* m_pGrid = nullptr;
  CString m_strGroup;
  CString m_strExchange;
  CString m_strFailedExchange;  // the exchange whose list the server did not give
  int m_nBackMode = 2;
};

// ---------------------------------------------------------------------------------------
// The shape both bars share: the entries (label and the text sent), their toggles and the
// four scroll buttons.
class BOARDVIEWS_API CSelectorBar : public CWnd {
 public:
  ~CSelectorBar() override;

  // Marks the entries whose text is text (letter case ignored) without telling the parent.
  void SelectEntry(CString text);
  void SetBarColor(COLORREF colour);
  void RelayoutBar();

  int GetEntryCount() const { return static_cast<int>(m_texts.GetSize()); }
  CString GetEntryText(int i) const { return m_texts[i]; }
  CPublicToggleButton* GetToggle(int i) const { return static_cast<CPublicToggleButton*>(m_toggles[i]); }
  CString GetSelectedText() const { return m_strSelected; }
  int GetSelectedIndex() const { return m_nSelected; }
  int GetFirstVisible() const { return m_nFirstVisible; }
  int GetToggleSpace() const { return m_nSpace; }

 protected:
  explicit CSelectorBar(bool groups);
  void LoadEntries();
  void BuildToggles();
  void LayoutToggles();
  void FreeToggles();

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnFirst();
  afx_msg void OnPrev();
  afx_msg void OnNext();
  afx_msg void OnLast();
  afx_msg BOOL OnToggle(UINT id);
  afx_msg LRESULT OnSkinChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnGroupsChanged(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

  const bool m_bGroups;
  CXTRollOverButton m_btnFirst, m_btnPrev, m_btnNext, m_btnLast;
  CStringArray m_labels;
  CStringArray m_texts;
  CPtrArray m_toggles;  // CPublicToggleButton*, owned
  CString m_strSelected;
  int m_nSelected = -1;
  int m_nFirstVisible = 0;
  int m_nSpace = 0;
  COLORREF m_clrBack;
};

// One toggle per exchange of the code tables; the text sent is the exchange code.
class BOARDVIEWS_API CExchangeBar : public CSelectorBar {
 public:
  CExchangeBar() : CSelectorBar(false) {}
};

// One toggle per watch-list group; rebuilt when the groups change (2524).
class BOARDVIEWS_API CInterestBar : public CSelectorBar {
 public:
  CInterestBar() : CSelectorBar(true) {}
};

// ---------------------------------------------------------------------------------------
class BOARDVIEWS_API CInterestListWnd : public CWnd {
 public:
  CInterestListWnd();
  ~CInterestListWnd() override;

  // Chooses the group's entry; without quiet the parent is told as for a user's choice.
  void SelectGroup(CString name, int quiet);
  void SetListColor(COLORREF colour);
  CString GetSelectedGroup() const { return m_strSelected; }
  CColorAdjustWidthCombo& List() { return m_list; }
  CColorEditWnd& NumberEdit() { return m_edit; }
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void LoadList();
  void TakeListChoice();
  void OnNumberEntered();

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnListChosen();
  afx_msg LRESULT OnSkinChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnGroupsChanged(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

  CColorAdjustWidthCombo m_list;
  CColorEditWnd m_edit;
  CStringList m_names;
  CUIntArray m_indexes;
  CString m_strSelected;
  COLORREF m_clrBack;
};
