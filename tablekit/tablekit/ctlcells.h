#pragma once
// Cell types that put a small control into a cell (spin buttons, a date field with a
// drop-down calendar, a slider, progress bars, a pie chart), the in-place editor of
// password cells and the option chain grid.
#include "tablekit/ugcelltype.h"
#include "tablekit/ugctrl.h"
#if __has_include("tablekit/quotegrid.h")
#include "tablekit/quotegrid.h"
#endif

// ---- Notification codes of the control cell types --------------------------------------
#define UGCT_SPINUP 16
#define UGCT_SPINDOWN 17
#define UGCT_DATETIME_SHOWCAL 201
#define UGCT_DATETIME_SELECTED 200
#define UGCT_SLIDER_MOVED 100

// Extended style bits the control types read.
#define UGCT_CTL_BASEWHENNOTCURRENT 512
#define UGCT_PIE_SWATCH 64
#define UGCT_PIE_SWATCHLEFT 128
#define UGCT_PIE_OFFSET 16
#define UGCT_PROGRESS_LABEL 1

// ---- Spin buttons ---------------------------------------------------------------------

class TABLEKIT_API CUGSpinButtonType : public CUGCellType {
  DECLARE_DYNAMIC(CUGSpinButtonType)
 public:
  CUGSpinButtonType();
  ~CUGSpinButtonType() override;
  LPCSTR GetName() override;
  const UGID* GetUGID() override;
  int GetEditArea(RECT* rect) override;
  int OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point) override;
  int OnDClicked(int col, LONG row, RECT* rect, POINT* point) override;
  int OnMouseMove(int col, LONG row, POINT* point, UINT flags) override;
  void OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) override;
  // 1 right (default), 0 left.
  void SetSpinPosition(char side) { m_side = side ? 1 : 0; }

  int m_btnWidth;
  int m_upPressed = 0;
  int m_downPressed = 0;
  int m_pressedHalf = 0;  // 1 up, 2 down
  int m_pressedCol = -1;
  LONG m_pressedRow = -1;
  RECT m_pressedRect{};
  char m_side = 1;

 protected:
  // The button column of a cell rectangle.
  RECT ButtonRect(const RECT& cell, int width) const;
  virtual void DrawButtons(CDC* dc, const RECT& button, int pressedUp, int pressedDown);
  CPen m_pen;
  CBrush m_brush;
};

class TABLEKIT_API CUGCTCustomSpin : public CUGSpinButtonType {
  DECLARE_DYNAMIC(CUGCTCustomSpin)
 public:
  CUGCTCustomSpin();
  int OnMouseMove(int col, LONG row, POINT* point, UINT flags) override;
  int m_hoverUp = 0;
  int m_hoverDown = 0;

 protected:
  void DrawButtons(CDC* dc, const RECT& button, int pressedUp, int pressedDown) override;
  void DrawHalf(CDC* dc, const RECT& half, bool up, bool pressed, bool hover);
};

// ---- Date field with a drop-down calendar -----------------------------------------------

#pragma pack(push, 4)
// What the owner may change before the calendar shows (code 201).
struct UGCT_DATETIME_CALINFO {
  int nStyle;           // calendar styles masked with 0x1C
  int nFirstDayOfWeek;
  int nMonthDelta;
  int nMonthsAcross;
  int nMonthsDown;
  LOGFONTA font;
  COLORREF clrBack, clrText, clrMonthBack, clrTitleText, clrTitleBack, clrTrailingText;
  double dDate;  // days since 1899-12-30
  int nValid;
};
// The chosen date (code 200).
struct UGCT_DATETIME_RESULT {
  double dDate;
  int nValid;
  CString* pText;
};
#pragma pack(pop)

class TABLEKIT_API CUGCTDateTimePicker : public CUGCellType {
  DECLARE_DYNAMIC(CUGCTDateTimePicker)
 public:
  CUGCTDateTimePicker();
  ~CUGCTDateTimePicker() override;
  LPCSTR GetName() override;
  const UGID* GetUGID() override;
  int GetEditArea(RECT* rect) override;
  int OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point) override;
  int OnDClicked(int col, LONG row, RECT* rect, POINT* point) override;
  int OnKeyDown(int col, LONG row, UINT* key) override;
  int OnCharDown(int col, LONG row, UINT* key) override;
  int OnMouseMove(int col, LONG row, POINT* point, UINT flags) override;
  void OnKillFocus(int col, LONG row, CUGCell* cell) override;
  void OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) override;

  // The date alone, as yyyy-mm-dd.
  virtual void ConvertDateToString(const COleDateTime& date, CString& text);
  virtual BOOL ConvertStringToDate(LPCSTR text, COleDateTime& date);
  virtual void AdjustMonthCalPosition(RECT* rect);
  // Opens the calendar under the current cell and runs it until a date is chosen or it
  // is cancelled; 0 when a date was accepted.
  int DisplayMonthCalendar();
  void GetMonthCalReqRect(RECT* rect) const;
  int SetMonthCalDimension(int cols, int rows, int extraWidth, int extraHeight);

  int m_btnWidth;
  int m_btnDown = 0;
  int m_btnCol = -1;
  LONG m_btnRow = -1;
  RECT m_btnRect{};
  int m_calOpen = 0;
  int m_calCols = 1, m_calRows = 1, m_calExtraWidth = 0, m_calExtraHeight = 0;
  // The calendar of the running DisplayMonthCalendar, else null.
  HWND m_calWnd = nullptr;

 protected:
  static CPen* m_sharedPen;
  static CBrush* m_sharedBrush;
  static int m_sharedCount;
};

// ---- Slider and progress bars -----------------------------------------------------------

class TABLEKIT_API CUGSliderType : public CUGCellType {
  DECLARE_DYNAMIC(CUGSliderType)
 public:
  CUGSliderType();
  ~CUGSliderType() override;
  LPCSTR GetName() override;
  const UGID* GetUGID() override;
  int OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point) override;
  int OnMouseMove(int col, LONG row, POINT* point, UINT flags) override;
  void OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) override;
  // x of the thumb's centre for a value in a cell.
  static int ThumbX(const RECT& cell, int value);
  static int ValueOf(CUGCell* cell);

  int m_dragging = 0;
  int m_dragCol = -1;
  LONG m_dragRow = -1;
  RECT m_dragRect{};

 protected:
  CPen m_blackPen, m_lightPen, m_darkPen, m_whitePen;
};

class TABLEKIT_API CUGProgressType : public CUGCellType {
  DECLARE_DYNAMIC(CUGProgressType)
 public:
  LPCSTR GetName() override;
  const UGID* GetUGID() override;
  void OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) override;
};

class TABLEKIT_API CUGAdvProgressType : public CUGCellType {
  DECLARE_DYNAMIC(CUGAdvProgressType)
 public:
  CUGAdvProgressType();
  // preset 1: green, yellow, red; 0: one green section; 255: a hundred shaded sections.
  CUGAdvProgressType(int adjustable, int graduation, int preset);
  ~CUGAdvProgressType() override;
  LPCSTR GetName() override;
  const UGID* GetUGID() override;
  int OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point) override;
  int OnDClicked(int col, LONG row, RECT* rect, POINT* point) override;
  int OnMouseMove(int col, LONG row, POINT* point, UINT flags) override;
  void OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) override;

  int SetNumberSections(int count);
  int SetSectionPercent(int index, int percent);
  int SetSectionColor(int index, COLORREF color);
  int SetGraduationLinePercent(int percent);
  int SetCanAdjust(int flag);
  int SetDirection(int direction);
  int SetMargin(int margin);
  int CalcPointFromValue() { return 0; }
  int GetNumberSections() const { return m_sections; }
  int GetSectionPercent(int index) const { return index >= 0 && index < m_sections ? m_bounds[index] : -1; }
  COLORREF GetSectionColor(int index) const { return index >= 0 && index < m_sections ? m_colors[index] : 0; }
  // The value (0 to 100) a point gives on a cell's bar; snap pulls the ends to 0 and 100.
  int ValueFromPoint(const RECT& cell, POINT point, bool snap) const;

  int m_pressed = 0;
  int m_canAdjust = 0;
  int m_pressedCol = -1;
  LONG m_pressedRow = -1;
  RECT m_pressedRect{};

 protected:
  void Preset(int preset);
  void Reallocate(int count);
  RECT BarRect(const RECT& cell) const;
  int m_sections = 0;
  int* m_bounds = nullptr;
  COLORREF* m_colors = nullptr;
  int m_graduation = 5;
  int m_direction = 2;
  int m_margin = 4;
};

class TABLEKIT_API CUGPieChartType : public CUGCellType {
  DECLARE_DYNAMIC(CUGPieChartType)
 public:
  CUGPieChartType();
  LPCSTR GetName() override;
  const UGID* GetUGID() override;
  int GetEditArea(RECT* rect) override;
  void OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) override;
  int SetSliceOffset(int offset);
  // The block a pie cell names ("col\nrow\ncol\nrow\n"); false when the text is not such
  // a block or the block is larger than the grid allows.
  static bool ParseBlock(LPCSTR text, int* startCol, LONG* startRow, int* endCol, LONG* endRow);
  // The slices (degrees) of a list of values; 0 where a slice is skipped. Empty when the
  // sum is not positive.
  static int SliceDegrees(const double* values, int count, int* degrees);

  int m_swatchWidth;
  int m_sliceOffset = 0;
  int m_keepRound = 1;
  // A block of more cells than this is not drawn.
  static constexpr long kMaxBlockCells = 4096;
};

// ---- Password cell editor ---------------------------------------------------------------

namespace widgetbase {
class CKDefenseLancher;
}

// Hands the keyboard-protection launcher to all password editors (null: plain mode).
TABLEKIT_API void SetKDefenseLauncherForGrid(widgetbase::CKDefenseLancher* launcher);
TABLEKIT_API widgetbase::CKDefenseLancher* GetKDefenseLauncherForGrid();

// The in-place editor of password cells. The cell itself only ever holds a mask text
// ('*' per character); the typed password is kept by the editor per cell and handed
// out by GetCellPassword. Copies, drags, prints and exports of the grid therefore see
// the mask only.
class TABLEKIT_API CUGPassWordEdit : public CUGMaskedEdit {
  DECLARE_DYNAMIC(CUGPassWordEdit)
 public:
  CUGPassWordEdit();
  ~CUGPassWordEdit() override;

  int GetWindowTextLength() override;
  int GetWindowText(char* text, int size) override;
  void GetWindowText(CString& text) override;
  void SetWindowText(LPCSTR text);

  // The mask a password of this length shows.
  static CString MaskText(int length);
  // Stores a password for a cell and puts its mask into the cell.
  void SetCellPassword(int col, LONG row, LPCSTR secret);
  BOOL GetCellPassword(int col, LONG row, CString& secret) const;
  void ForgetCellPassword(int col, LONG row);
  void ForgetAllPasswords();

 protected:
  struct Secrets;
  Secrets* m_secrets;
  // The end of an edit: the grid is told the mask, the password goes to the store.
  void FinishMasked(BOOL cancelled, BOOL continueEdit, int dCol, LONG dRow);
  void WipeWindowText();

  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnKillFocus(CWnd* next);
  afx_msg void OnKeyDown(UINT ch, UINT rep, UINT flags);
  afx_msg LRESULT OnSetTextMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

// ---- Option chain grid ------------------------------------------------------------------

#define IDS_OPTION_CHAIN_TITLES 60530

// Draws a cell as the normal type does, never marked as selected or current.
class TABLEKIT_API CUGNoneSelectCell : public CUGCellType {
  DECLARE_DYNAMIC(CUGNoneSelectCell)
 public:
  void OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) override;
  int OnDrawFocusRect(CDC* dc, RECT* rect, int col, LONG row) override;
};

#if __has_include("tablekit/quotegrid.h")
// Calls, strike, puts: one row per strike.
class TABLEKIT_API COptionGrid : public CBasicGridCtrl {
  DECLARE_DYNCREATE(COptionGrid)
 public:
  COptionGrid();
  ~COptionGrid() override;
  void OnSetup() override;
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) override;
  void Resize();
  LONG_PTR GetItemData(int col, LONG row);
  void SetCurrentRow(LONG row);
  int GetNoneSelectCellType() const { return m_nNoneSelectIndex; }

  int m_nClickRow = -1;
  int m_nClickCol = -1;
  int m_nNoneSelectIndex = -1;
  CUGNoneSelectCell m_noneSelectCell;
};
#endif
