/*
 * Holds one cell's properties as plain fields plus a bit mask, m_propSetFlags, that says which of
 * those fields count. Setting, testing, clearing and merging all turn on that mask, so a field can
 * hold a value that the cell does not carry. AddCellInfo lays one cell over another and
 * CopyCellInfo makes an exact copy; the To and From methods are the same two calls with the
 * direction spelled out. CUGCellFormat is the hook that a cell points to through m_format, and it
 * can rewrite a cell before it is shown.
 */
#pragma once
// The cell record: one cell's content and look. Every property has a bit that says
// whether it is set; only set properties take part in copying and merging, so a cell
// can carry a few properties that override another cell's.
#include "tablekit/ugdefine.h"

class TABLEKIT_API CUGCell : public CObject {
  DECLARE_DYNAMIC(CUGCell)
 public:
  // The underlying type is fixed, so any 32-bit value can be stored here without undefined
  // behaviour, including one that matches neither name.
  enum CELL_KIND : uint32_t { CELL_KIND_NONE = 0, CELL_KIND_NORMAL = 1 };

  CUGCell();
  ~CUGCell() override;

  // Construction and clearing.
  void ClearAll();
  int SetDefaultInfo();

  // Flags.
  LONG IsPropertySet(LONG bits) const { return m_propSetFlags & bits; }
  // Replaces the whole mask and leaves the fields alone. A bit switched on here exposes whatever
  // its field holds at that moment, so write the value first.
  void SetPropertyFlags(LONG flags) { m_propSetFlags = flags; }
  LONG GetPropertyFlags() const { return m_propSetFlags; }
  // Drops the given bits, one or several at once, but keeps the stored values. With flags 0x7 and
  // bit 0x2 the mask becomes 0x5. ClearProperty has the same effect, so neither of them frees
  // memory or resets a field.
  void ClearPropertySetFlag(LONG bit) { m_propSetFlags &= ~bit; }
  void ClearProperty(LONG bit) { m_propSetFlags &= ~bit; }

  // Text and values.
  int SetText(LPCSTR text);
  int AppendText(LPCSTR text);
  int GetText(CString* text) const;
  LPCSTR GetText() const;
  int GetTextLength() const;
  int SetStrData(LPCSTR text);
  int GetStrData(CString* text) const;
  // Reads the field without testing its bit. The pointer goes into the cell's own string, so it is
  // good only until that string changes or the cell is destroyed.
  LPCSTR GetStrData() const { return m_strData; }
  int SetMask(LPCSTR mask);
  int GetMask(CString* mask) const;
  LPCSTR GetMask() const;
  int SetLabelText(LPCSTR label);
  int GetLabelText(CString* label) const;
  LPCSTR GetLabelText() const;
  int SetBool(int state);
  int GetBool() const;
  int SetNumber(double number);
  double GetNumber() const;
  int GetNumber(int* number) const;
  int GetNumber(long* number) const;
  int GetNumber(float* number) const;
  int GetNumber(double* number) const;
  int SetNumberDecimals(int decimals);
  int GetNumberDecimals() const;
  int SetTime(int second, int minute, int hour, int day, int month, int year);
  int GetTime(int* second, int* minute, int* hour, int* day, int* month, int* year) const;
  int StringToTime(CString* text, int* second, int* minute, int* hour, int* day, int* month, int* year) const;
  int StringToBool(CString* text, int* state) const;
  int StringToNumber(CString* text, double* number) const;
  int SetDataType(short type);
  short GetDataType() const;

  // Look and behaviour.
  int SetTextColor(COLORREF color);
  COLORREF GetTextColor() const;
  int SetBackColor(COLORREF color);
  COLORREF GetBackColor() const;
  int SetHTextColor(COLORREF color);
  COLORREF GetHTextColor() const;
  int SetHBackColor(COLORREF color);
  COLORREF GetHBackColor() const;
  int SetAlignment(short align);
  short GetAlignment() const;
  int SetBorder(short style);
  int ModifyBorder(short style) { return SetBorder(style); }
  short GetBorder() const;
  int SetBorderColor(CPen* pen);
  int ModifyBorderColor(CPen* pen) { return SetBorderColor(pen); }
  CPen* GetBorderColor() const;
  int SetFont(CFont* font);
  CFont* GetFont() const;
  int SetBitmap(CBitmap* bitmap);
  CBitmap* GetBitmap() const;
  int SetReadOnly(int state);
  int GetReadOnly() const;
  int SetCellType(int type);
  int GetCellType() const;
  int SetCellTypeEx(LONG style);
  LONG GetCellTypeEx() const;
  // The parameter is pointer-sized: programs keep record addresses in it.
  int SetParam(LONG_PTR param);
  LONG_PTR GetParam() const;
  int SetFormatClass(CUGCellFormat* format);
  CUGCellFormat* GetFormatClass() const;
  int SetCellStyle(CUGCell* style);
  CUGCell* GetCellStyle() const;
  int SetJoinInfo(int origin, int col, LONG row);
  int GetJoinInfo(int* origin, int* col, LONG* row) const;

  // Extra memory owned by the cell.
  void* AllocExtraMem(LONG size);
  void* GetExtraMemPtr() const;
  LONG GetExtraMemSize() const;
  int ClearExtraMem();

  // Fill and frame, percent bar, cell kind, bottom line.
  void SetFrameFill(COLORREF fill, int keepFrame, COLORREF frame);
  // The two colours stay stored, and setting the bit again brings them back.
  void ResetFrameFill() { ClearProperty(UGCELL_FRAMEFILL_SET); }
  int GetStateFrameFill() const { return IsPropertySet(UGCELL_FRAMEFILL_SET) ? 1 : 0; }
  // Stores the colour without setting UGCELL_FRAMEFILL_SET, so on a cell without that bit the fill
  // still counts as absent. The same holds for SetFrameColor.
  void SetFillColor(COLORREF color) { m_fillColor = color; }
  void SetFrameColor(COLORREF color) { m_frameColor = color; }
  COLORREF GetFillColor() const { return m_fillColor; }
  COLORREF GetFrameColor() const { return m_frameColor; }
  void SetPercentBar(COLORREF color, int percent, int mode, bool gap);
  void ResetPercentBar() { ClearProperty(UGCELL_PERCENTBAR_SET); }
  // Returns the masked bit itself, not 0 or 1 as GetStateFrameFill does, so test it for nonzero
  // and never compare it with 1.
  LONG GetStatePercentBar() const { return IsPropertySet(UGCELL_PERCENTBAR_SET); }
  // Neither sets the percent bar's bit nor limits the number; a value below 0 or above 100 is
  // stored as given.
  void SetPercentValue(int percent) { m_percentValue = percent; }
  void SetPercentGap(bool gap) { m_percentGap = gap; }
  int GetPercentValue() const { return m_percentValue; }
  bool GetPercentGap() const { return m_percentGap; }
  COLORREF GetPercentBarColor() const { return m_percentBarColor; }
  int IsAlignBar() const { return m_percentBarMode; }
  // The cast does no range check, so GetCellKind can return a number other than 0 or 1.
  void SetCellKind(UINT kind) { m_cellKind = static_cast<CELL_KIND>(kind); }
  CELL_KIND GetCellKind() const { return m_cellKind; }
  // A plain field with no property bit involved in either the setter or the getter.
  void SetDrawBottomLine(int flag) { m_drawBottomLine = flag; }
  int IsDrawBottomLine() const { return m_drawBottomLine; }

  // Copying: merge the set properties of src into dst, or make dst carry exactly the
  // set properties of src.
  static int AddCellInfo(CUGCell* src, CUGCell* dst);
  // This cell is the source here and the destination in AddInfoFrom. Swapping the two overwrites
  // the wrong cell.
  int AddInfoTo(CUGCell* dst) { return AddCellInfo(this, dst); }
  int AddInfoFrom(CUGCell* src) { return AddCellInfo(src, this); }
  // Unlike a merge, this leaves no property on dst that src lacks: if src has only a text and dst
  // only a back colour, dst ends up with the text alone, where AddCellInfo would leave it with
  // both.
  static int CopyCellInfo(CUGCell* src, CUGCell* dst);
  int CopyInfoTo(CUGCell* dst) { return CopyCellInfo(this, dst); }
  int CopyInfoFrom(CUGCell* src) { return CopyCellInfo(src, this); }

 protected:
  // Zero means that a new cell carries nothing; the initial values of the fields below do not
  // count as set.
  LONG m_propSetFlags = 0;
  CUGCellFormat* m_format = nullptr;
  CUGCell* m_cellStyle = nullptr;
  CString m_string;
  CString m_strData;
  CString m_mask;
  CString m_label;
  short m_dataType = UGCELLDATA_STRING;
  int m_readOnly = 0;
  LONG_PTR m_param = -1;
  int m_numDecimals = 0;
  int m_cellType = -1;
  LONG m_cellTypeEx = -1;
  COLORREF m_textColor = 0;
  COLORREF m_backColor = 0;
  COLORREF m_hTextColor = 0;
  COLORREF m_hBackColor = 0;
  short m_borderStyle = 0;
  CPen* m_borderColor = nullptr;
  CFont* m_font = nullptr;
  CBitmap* m_bitmap = nullptr;
  short m_alignment = 0;
  void* m_extraMem = nullptr;
  LONG m_extraMemSize = 0;
  int m_joinOrigin = 0;
  int m_joinCol = -1;
  LONG m_joinRow = -1;
  COLORREF m_fillColor = RGB(255, 255, 255);
  COLORREF m_frameColor = RGB(255, 0, 0);
  COLORREF m_percentBarColor = RGB(0, 255, 0);
  int m_percentValue = 0;
  bool m_percentGap = true;
  int m_percentBarMode = 0;
  CELL_KIND m_cellKind = CELL_KIND_NORMAL;
  int m_drawBottomLine = 0;
};

// The format hook: a cell carrying a format object is formatted for display when it is
// composed.
class TABLEKIT_API CUGCellFormat : public CObject {
  DECLARE_DYNAMIC(CUGCellFormat)
 public:
  CUGCellFormat();
  ~CUGCellFormat() override;
  // The cell comes by non-const pointer, so an override changes the very object it is handed.
  virtual void ApplyFormat(CUGCell* cell);
  virtual int ValidateFormat(CUGCell* cell);
};
