#pragma once
// The menu editor: CMenuMakeWnd holds the screen search in make mode on the left and the
// menu view on the right, with Save (11117) and Apply (577) above the view. Screens are
// appended by double clicking them in the search (1577) or dragged onto the view; every
// entry is edited in CMenuPropertySheet, whose pages fill the fields of its MAINMENU
// record. Apply saves the base table, records the base menu as the user's choice and has
// the main frame reload its menus (1632).
//
// The sheet works on the caller's record: a copy for Modify, a new all-blank record for
// Insert and Add. Mode 0 shows only the general page with the number read-only; a
// nonzero mode (full editing) adds the level and basic pages.
#include "navigator/common.h"
#include "navigator/menuview.h"
#include "navigator/screensearch.h"
#include "widgetplus/buttons.h"
#include "widgetplus/layout.h"

class NAVIGATOR_API CMenuTab1 : public CPropertyPage {
  DECLARE_DYNAMIC(CMenuTab1)
 public:
  enum { IDD = 985 };
  enum {
    kNumberId = 10022, kNameId = 10023, kShortId = 10024, kSeparatorId = 10217, kPopupId = 10218,
    kRepeatId = 10219, kLinkId = 10220, kSendId = 10221,
  };
  CMenuTab1();
  ~CMenuTab1() override;
  void SetRecord(MAINMENU* pRecord, int nMode) {
    m_pRecord = pRecord;
    m_nMode = nMode;
  }
  // Writes the controls into the record (and a screen's short name to the user table).
  void SaveData();

 protected:
  BOOL OnInitDialog() override;
  void ApplySeparator();
  void ApplyPopup();
  void ApplySend();
  void KeepTyped();
  afx_msg void OnSeparator();
  afx_msg void OnPopup();
  afx_msg void OnLink();
  DECLARE_MESSAGE_MAP()

  MAINMENU* m_pRecord = nullptr;
  int m_nMode = 0;
  CString m_strShortName;
  CString m_strName;  // the name typed before Separator or Pop-up emptied it
};

class NAVIGATOR_API CMenuTab2 : public CPropertyPage {
  DECLARE_DYNAMIC(CMenuTab2)
 public:
  enum { IDD = 986 };
  enum { kFirstLevelId = 10217, kLevelCount = 12, kShowId = 10230, kUserId = 10231, kGrayedId = 10232, kAdminId = 10233 };
  CMenuTab2();
  ~CMenuTab2() override;
  void SetRecord(MAINMENU* pRecord) { m_pRecord = pRecord; }
  void SaveData();

 protected:
  BOOL OnInitDialog() override;
  void UpdateGroups();
  afx_msg void OnLevel(UINT nId);
  afx_msg void OnAdmin();
  afx_msg void OnUser();
  afx_msg void OnShow();
  DECLARE_MESSAGE_MAP()

  MAINMENU* m_pRecord = nullptr;
};

class NAVIGATOR_API CMenuTab3 : public CPropertyPage {
  DECLARE_DYNAMIC(CMenuTab3)
 public:
  enum { IDD = 987 };
  enum {
    kDivisionId = 10077, kOrderId = 10217, kBasicId = 10218, kOptionId = 10219, kFutureId = 10220,
    kScriptTabId = 10022, kWidthId = 10023, kHeightId = 10024, kGroupNoId = 10025, kGroupModeId = 10026,
    kReserveId = 10027, kScreenDefId = 10028, kArgId = 543, kArgExtId = 544, kImageId = 10030,
    kFixedFontId = 10221, kUseArgId = 10222, kNoStatusBarId = 10223, kResizingId = 10224, kChangeTitleId = 10225,
  };
  CMenuTab3();
  ~CMenuTab3() override;
  void SetRecord(MAINMENU* pRecord) { m_pRecord = pRecord; }
  void SaveData();

 protected:
  BOOL OnInitDialog() override;
  MAINMENU* m_pRecord = nullptr;
};

class NAVIGATOR_API CMenuPropertySheet : public CDialog {
  DECLARE_DYNAMIC(CMenuPropertySheet)
 public:
  enum { IDD = 984, kTabId = 10794 };
  CMenuPropertySheet(CWnd* pParent, void* pRecord, int nMode);
  ~CMenuPropertySheet() override;

  CXTPageTabCtrl m_tab;
  CMenuTab1 m_tab1;
  CMenuTab2 m_tab2;
  CMenuTab3 m_tab3;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void ShowPage(CPropertyPage* pPage);

  MAINMENU* m_pRecord;
  int m_nMode;
};

class NAVIGATOR_API CMenuMakeWnd : public CWnd {
  DECLARE_DYNAMIC(CMenuMakeWnd)
 public:
  enum { kSaveId = 11117, kApplyId = 577, kViewId = 516, kButtonString = 63453, kSaveQuestion = 60013 };
  enum { kSearchRight = 250 };

  CMenuMakeWnd();
  ~CMenuMakeWnd() override;

  // 1 when the names list holds the name, without regard to letter case.
  int FindName(CString strName);

  CScreenSearch* m_pSearch = nullptr;  // owned
  CMenuView* m_pView = nullptr;        // owned
  CPublicCustomButton m_btnSave;
  CPublicCustomButton m_btnApply;
  int m_nMode = 1;
  CStringArray m_names;
  CString m_strMenuName;

 protected:
  // The view the window makes; tests give one of their own.
  virtual CMenuView* MakeView(int nMode);

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnLeftSelect(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT IsUseMenu(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSave();
  afx_msg void OnApply();
  DECLARE_MESSAGE_MAP()
};
