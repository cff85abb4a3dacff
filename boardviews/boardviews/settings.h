#pragma once
// The result grids' settings in ./SysFiles/User/JongmokSearch.cfg: the item list (which
// columns a grid shows, in which order) with its dialog and two list grids, and the
// auto-rotation setting with its dialog.
//
// Item keys 0..25 name the column kinds; key 0 (the name) is always the first entry and
// can be neither removed nor moved. The list edits are plain functions on the list and a
// selection of list positions, so that the dialog and its callers share one rule.
#include "platform/afxwin.h"
#include "tablekit/layer.h"
#include "widgetplus/edits.h"

#ifndef BOARDVIEWS_API
#define BOARDVIEWS_API PLATFORM_EXPORT
#endif

#define IDD_TOTAL_ROTATE_SETTING 15268
#define IDD_TOTAL_GRID_SETTING 15269

// Titles of the 26 item keys ('|'-separated, first line), and the name title pattern.
#define IDS_TOTAL_ITEM_TITLES 60479

// The auto-rotation of a result grid.
struct ROTATE_SETTING {
  int Time = 5;   // seconds between steps, 2..60
  int Type = 0;   // at the end of a loop: 0 nothing, 1 stop, 2 play the sound
  CString Path;   // the wave file
};

namespace boardviews {

constexpr int kItemKinds = 26;

// "./SysFiles/User/JongmokSearch.cfg".
BOARDVIEWS_API CString SearchSettingsPath();
// Makes ./SysFiles/User when it is missing, before the file is written: the settings
// writes do not make folders.
BOARDVIEWS_API void PrepareSettingsFolder();
// 0, 1, 2, 3, 5, 17, 4, 6, 8, 20, 21, 22.
BOARDVIEWS_API void DefaultItemList(CUIntArray& items);
// Title of an item key from string 60479; empty outside 0..25.
BOARDVIEWS_API CString ItemTitle(UINT key);

// The list edits. A selection holds list positions (1.. size-1; position 0 is the name
// and is ignored), ascending; the moves answer the positions the selected entries have
// afterwards.
BOARDVIEWS_API void AppendAllItems(CUIntArray& items);
// Appends the keys 1..25 that are not listed yet.
BOARDVIEWS_API void AppendItems(CUIntArray& items, const CUIntArray& keys);
BOARDVIEWS_API void RemoveItems(CUIntArray& items, const CUIntArray& positions);
BOARDVIEWS_API void MoveItemsTop(CUIntArray& items, CUIntArray& positions);
BOARDVIEWS_API void MoveItemsBottom(CUIntArray& items, CUIntArray& positions);
BOARDVIEWS_API void MoveItemsUp(CUIntArray& items, CUIntArray& positions);
BOARDVIEWS_API void MoveItemsDown(CUIntArray& items, CUIntArray& positions);

}  // namespace boardviews

// Every item key, one row each; row 0 (the name) in the grid-line colour.
class BOARDVIEWS_API CTotalLeftGrid : public CBaseGridCtrl {
 public:
  CTotalLeftGrid();
  ~CTotalLeftGrid() override;
  void OnSetup() override;
  void OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) override;
  // The selected rows, ascending.
  void GetSelectedRows(CUIntArray& rows);
};

// The chosen items without the name: row i shows list entry i + 1.
class BOARDVIEWS_API CTotalRightGrid : public CBaseGridCtrl {
 public:
  CTotalRightGrid();
  ~CTotalRightGrid() override;
  void OnSetup() override;
  void OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) override;
  void Fill(const CUIntArray& items);
  void GetSelectedRows(CUIntArray& rows);
  void SelectRows(const CUIntArray& rows);
};

class BOARDVIEWS_API CTotalGridSettingDlg : public CDialog {
 public:
  // An empty or null list takes the default list and result-check 1.
  CTotalGridSettingDlg(CUIntArray* pItems, int nResultCheck, CWnd* pParent = nullptr);
  ~CTotalGridSettingDlg() override;

  // Fills items and resultCheck from the settings file, upgrading an older layout in the
  // file (mode is not used). At most 26 entries are read; keys outside 0..25 are skipped.
  static void LoadItem(CUIntArray& items, int& resultCheck, int mode);

  const CUIntArray& Items() const { return m_arrItems; }
  int ResultCheck() const { return m_nResultCheck; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  afx_msg void OnTotalAdd();
  afx_msg void OnAdd();
  afx_msg void OnDel();
  afx_msg void OnTotalDel();
  afx_msg void OnTop();
  afx_msg void OnUp();
  afx_msg void OnDown();
  afx_msg void OnBottom();
  afx_msg void OnDefault();
  afx_msg void OnCheckResult();
  afx_msg LRESULT OnKickIdle(WPARAM, LPARAM);
  afx_msg void OnUpdateLeft(CCmdUI* pCmdUI);
  afx_msg void OnUpdateRight(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

 protected:
  // The right grid's selection as list positions.
  void SelectedPositions(CUIntArray& positions);
  void Refill();
  void Refill(const CUIntArray& positions);

  CUIntArray m_arrItems;
  int m_nResultCheck;
  CTotalLeftGrid m_gridLeft;
  CTotalRightGrid m_gridRight;
};

class BOARDVIEWS_API CTotalRotateSettingDlg : public CDialog {
 public:
  CTotalRotateSettingDlg(int nMode, CWnd* pParent = nullptr);
  ~CTotalRotateSettingDlg() override;

  // Section "STAutoRotate" for mode 0. Time is kept within 2..60.
  static ROTATE_SETTING LoadRotateSetting(int nMode);
  void SaveRotateSetting(const ROTATE_SETTING& setting);

  const ROTATE_SETTING& Setting() const { return m_setting; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  // Shows the open-file dialog; FALSE when the user cancels.
  virtual BOOL RunFileDialog(const CString& strInitial, const CString& strFolder, CString& strChosen);

  afx_msg void OnTypeChosen(UINT nID);
  afx_msg void OnFindSound();
  DECLARE_MESSAGE_MAP()

 protected:
  void ShowPath();

  int m_nMode;
  ROTATE_SETTING m_setting;
  CTivMaskEdit m_editTime;
};
