#pragma once
// The base of all cell types and the normal cell type of every grid: how a cell is
// drawn (border, background, text, frame) and how it reacts to the mouse and keys.
#include "tablekit/ugcell.h"

class TABLEKIT_API CUGCellType : public CObject {
  DECLARE_DYNAMIC(CUGCellType)
 public:
  CUGCellType();
  ~CUGCellType() override;

  virtual LPCSTR GetName();
  virtual const UGID* GetUGID();
  virtual int GetEditArea(RECT* rect);
  virtual int SetOption(LONG option, LONG value);
  virtual int GetOption(LONG option, LONG* value);
  virtual int OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point);
  virtual int OnRClicked(int col, LONG row, int updn, RECT* rect, POINT* point);
  virtual int OnDClicked(int col, LONG row, RECT* rect, POINT* point);
  virtual int OnKeyDown(int col, LONG row, UINT* key);
  virtual int OnKeyUp(int col, LONG row, UINT* key);
  virtual int OnCharDown(int col, LONG row, UINT* key);
  virtual int OnMouseMove(int col, LONG row, POINT* point, UINT flags);
  virtual void OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current);
  virtual void OnDrawPrint(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current);
  virtual int OnDrawFocusRect(CDC* dc, RECT* rect, int col, LONG row);
  virtual void OnPrint(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell);
  virtual void OnSetFocus(int col, LONG row, CUGCell* cell);
  virtual void OnKillFocus(int col, LONG row, CUGCell* cell);
  virtual void OnChangedCellWidth(int col, LONG row, int* width);
  virtual void OnChangingCellWidth(int col, LONG row, int* width);
  virtual void OnChangedCellHeight(int col, LONG row, int* height);
  virtual void OnChangingCellHeight(int col, LONG row, int* height);
  virtual void GetBestSize(CDC* dc, CSize* size, CUGCell* cell);
  virtual void OnScrolled(int col, LONG row, CUGCell* cell);
  virtual int OnSystemChange();
  virtual LONG OnNotify(LONG value);

  int CanTextEdit() const { return m_canTextEdit; }
  int SetTextEditMode(int mode) {
    m_canTextEdit = mode ? 1 : 0;
    return UG_SUCCESS;
  }
  int DrawTextOrLabel(int mode) {
    m_drawLabelText = mode;
    return UG_SUCCESS;
  }
  int CanOverLap(CUGCell* cell);
  int GetCellOverlapInfo(CDC* dc, int col, LONG row, int* startCol, CUGCell* cell);
  void DrawBorder(CDC* dc, RECT* rect, RECT* inner, CUGCell* cell);
  void DrawBorderLine(CDC* dc, RECT* rect, RECT* inner, CUGCell* cell);
  void DrawText(CDC* dc, RECT* rect, int offset, int col, LONG row, CUGCell* cell, int selected, int current);
  int DrawBitmap(CDC* dc, CBitmap* bitmap, RECT* rect, COLORREF back);
  int GetID() const { return m_ID; }
  int SetID(int id) {
    m_ID = id;
    return UG_SUCCESS;
  }
  CUGCtrl* GetGridCtrl() const { return m_ctrl; }
  void SetGridCtrl(CUGCtrl* ctrl) { m_ctrl = ctrl; }
  void SetBitmapMargin(int margin) { m_bitmapMargin = margin; }

 protected:
  // The classic (system-colour) or the system's own border style, with or without
  // Excel-style grid lines.
  void DrawBorderCommon(CDC* dc, RECT* rect, RECT* inner, CUGCell* cell, bool classic);

  int m_canTextEdit = 1;
  int m_drawLabelText = 0;
  int m_canOverLap = 1;
  double m_dScaleFactor = 1.0;
  CUGCtrl* m_ctrl = nullptr;
  int m_ID = -1;
  int m_bitmapMargin = 2;
};

// The default type under its own name.
typedef CUGCellType CUGNormalCellType;

// The built-in types registered after the normal type.
class CUGLstBox;

// Drop-list extended style: the button shows on the current cell only.
#define UGCT_DROPLISTCURRENTONLY 0x0400
// Cell-type notifications of the drop list: before the list opens (param: the lines, a
// CStringList* the owner may change; 0 keeps it closed), after a line was chosen (param:
// its index), and with the chosen text (param: a CString*; 0 keeps the cell unchanged).
#define UGCT_DROPLISTSTART 100
#define UGCT_DROPLISTSELECT 101
#define UGCT_DROPLISTSELECTED 102

// The lines of the list are the pieces of the cell's label that end with a line feed.
class TABLEKIT_API CUGDropListType : public CUGCellType {
  DECLARE_DYNAMIC(CUGDropListType)
 public:
  CUGDropListType();
  ~CUGDropListType() override;
  LPCSTR GetName() override;
  const UGID* GetUGID() override;
  int GetEditArea(RECT* rect) override;
  int OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point) override;
  int OnDClicked(int col, LONG row, RECT* rect, POINT* point) override;
  int OnKeyDown(int col, LONG row, UINT* key) override;
  int OnCharDown(int col, LONG row, UINT* key) override;
  int OnMouseMove(int col, LONG row, POINT* point, UINT flags) override;
  void OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) override;
  void OnKillFocus(int col, LONG row, CUGCell* cell) override;
  // Opens the list under the cell; 1 when nothing opened.
  int StartDropList();
  CUGLstBox* GetListBox() const { return m_listBox; }

  int m_btnWidth = 15;
  int m_btnDown = 0;
  int m_btnCol = -1;
  LONG m_btnRow = -1;
  RECT m_btnRect{};

 protected:
  CUGLstBox* m_listBox = nullptr;
};

// Check-box extended styles.
#define UGCT_CHECKBOXCHECKMARK 0x1000
#define UGCT_CHECKBOXBOXONLY 4
#define UGCT_CHECKBOX3DRECESS 0x100
#define UGCT_CHECKBOX3DRAISED 0x200
#define UGCT_CHECKBOX3STATE 0x2000
#define UGCT_CHECKBOXFLAT 0x4000
#define UGCT_CHECKBOXRED 0x100000
#define UGCT_CHECKBOXGREEN 0x200000
// The cell-type notification of a check-box state change.
#define UGCT_CHECKBOXSET 53

// Arrow extended styles.
#define UGCT_ARROWRIGHT 0x10
#define UGCT_ARROWLEFT 0x20
#define UGCT_ARROWDRIGHT 0x40
#define UGCT_ARROWDLEFT 0x80
#define UGCT_ARROWTRIANGLE 0x100

// The cell's number is the state: 0 unchecked, 1 checked, 2 third state.
class TABLEKIT_API CUGCheckBoxType : public CUGCellType {
  DECLARE_DYNAMIC(CUGCheckBoxType)
 public:
  CUGCheckBoxType();
  ~CUGCheckBoxType() override;
  LPCSTR GetName() override;
  const UGID* GetUGID() override;
  int OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point) override;
  int OnDClicked(int col, LONG row, RECT* rect, POINT* point) override;
  int OnCharDown(int col, LONG row, UINT* key) override;
  void OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) override;
  // The box inside a cell rectangle; 1 when the cell is too low for a box.
  static int GetBoxRect(const RECT& rect, LONG style, short alignment, RECT* box);

 protected:
  int NextState(CUGCell* cell) const;
  CUGCell m_cell;
  static CPen* m_lightPen;
  static CPen* m_shadowPen;
  static CPen* m_headingPen;
  static CBrush* m_patternBrush;
  static CBitmap* m_patternBitmap;
  static int m_sharedCount;
};

class TABLEKIT_API CUGArrowType : public CUGCellType {
  DECLARE_DYNAMIC(CUGArrowType)
 public:
  LPCSTR GetName() override;
  const UGID* GetUGID() override;
  void OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) override;
};
