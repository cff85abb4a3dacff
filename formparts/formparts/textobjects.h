#pragma once
// The text objects of a user screen: the static that shows received data, the edit and the
// combo box. Each keeps its own settings in the child Property of its CTRL element (the
// combo also a child ComboRect), read with per-attribute defaults; a present value that does
// not convert raises the load error of the form (formparts/attributes.h).
//
// CBaseStatic turns every text given to SetTitle into its display text by its display kind:
//   1  the text itself                 16  date then time of yyyymmddhhmmss..
//   2  a number (below)                32  an up/down mark code (the text itself; drawn)
//   4  date of yyyymmdd                64  a code looked up in two ';' lists
//   8  time of hhmm, hhmmss, hhmmsscc  any other kind: an empty text
// Numbers: the integer part from the leading digits (64-bit), shown without its sign unless
// use sign is set ("+" too with use plus sign), grouped in threes with use comma, then the
// text's own fraction unchanged; a zero value is shown by the zero display kind (0 as is,
// 1 empty for a plain zero, 2 "-" for a plain zero, other kinds empty). The sign of the
// last number picks the text colour when use number colour is set. A plain zero is "0" or
// "0." followed by zeros only.
//
// CBaseEdit keeps a numeric range that is 64-bit wide: a cleared edit has the widest range
// less one at each end, an edit read without RangeMin or RangeMax the 32-bit limits.
//
// CBaseCombo keeps two rectangles: the edit box, always 20 pixels tall, which is the
// object's rect, and the list rectangle, the whole combo with its list area. The list is
// always shown for combo type 0 and shown in the design view of a drop-down combo while it
// is open (combo mode 1, after a hit inside the down button). GetRect and SetRect work on
// the list rectangle while it is shown and taller than 20 pixels, else on the edit box.
#include "formparts/baseobject.h"

#ifndef FORMPARTS_API
#define FORMPARTS_API PLATFORM_EXPORT
#endif

namespace formparts {

// Display kinds of a static.
enum StaticDisplayKind : int {
  kStaticText = 1,
  kStaticNumber = 2,
  kStaticDate = 4,
  kStaticTime = 8,
  kStaticDateTime = 16,
  kStaticUpDownMark = 32,
  kStaticCodeLookup = 64,
};

class FORMPARTS_API CBaseStatic : public CBaseObject {
 public:
  CBaseStatic();
  ~CBaseStatic() override;

  void Clear() override;
  CBaseObject* CreateObject() override;
  // Every stored setting and the fixed background; not the received data or the sign.
  void Copy(CBaseObject* pSource) override;
  void DrawObject(CDC* pDC, CRect rect) override;
  // Makes the display text of a received text the title.
  void SetTitle(CString strTitle) override;
  void LoadObjectEX(IXMLDOMElementPtr pChild) override;
  void SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) override;

  virtual void SetLimitLength(int nLength);
  virtual void SetDSPKind(int nKind);
  virtual void SetDateDSPKind(int nKind);
  virtual void SetDateOPTKind(int nKind);
  virtual void SetTimeOPTKind(int nKind);
  virtual void SetUseComma(BOOL bUse);
  virtual void SetUseSign(BOOL bUse);
  virtual void SetUsePSign(BOOL bUse);
  virtual void SetDrawObject(BOOL bDraw);
  virtual void SetUseNumColor(BOOL bUse);
  virtual void SetPlusColor(COLORREF clr);
  virtual void SetMinusColor(COLORREF clr);
  virtual void SetZeroColor(COLORREF clr);
  virtual void SetZeroDSPKind(int nKind);
  virtual void SetSaveRcvData(BOOL bSave);
  virtual void SetDiplayData(CString strData);
  virtual void SetTransData(CString strData);

  int GetLimitLength() const { return m_nLimitLength; }
  int GetDSPKind() const { return m_nDSPKind; }
  int GetDateDSPKind() const { return m_nDateDSPKind; }
  int GetDateOPTKind() const { return m_nDateOPTKind; }
  int GetTimeOPTKind() const { return m_nTimeOPTKind; }
  BOOL IsUseComma() const { return m_bUseComma; }
  BOOL IsUseSign() const { return m_bUseSign; }
  BOOL IsUsePSign() const { return m_bUsePSign; }
  BOOL IsDrawObject() const { return m_bDrawObject; }
  BOOL IsUseNumColor() const { return m_bUseNumColor; }
  COLORREF GetPlusColor() const { return m_clrPlus; }
  COLORREF GetMinusColor() const { return m_clrMinus; }
  COLORREF GetZeroColor() const { return m_clrZero; }
  int GetZeroDSPKind() const { return m_nZeroDSPKind; }
  BOOL IsSaveRcvData() const { return m_bSaveRcvData; }
  CString GetDisplayData() const { return m_strDisplayData; }
  CString GetTransData() const { return m_strTransData; }
  // The last received text, kept with save received data and for display kind 64.
  void SetData(CString strData) { m_strData = strData; }
  CString GetData() const { return m_strData; }
  // 1, -1 or 0 by the last number shown.
  int GetSignState() const { return m_nSignState; }

  // Item nIndex of "/|:|<unit words>|-": the date and time separators by their kind.
  static CString GetDSPItem(int nIndex);
  // yyyymmdd by the date display and separator kinds.
  CString GetDateString(UINT nValue);
  // hhmm, hhmmss or hhmmsscc by the time separator kind; other lengths give "".
  CString GetTimeString(UINT nValue);
  // The first nLength characters of pszText with thousands separators: a leading sign stays
  // in front, the last nTrailing characters (with the '.' before them) follow unchanged.
  static CString ConvComma(const char* pszText, int nLength, int nTrailing);

 protected:
  int m_nLimitLength;
  int m_nDSPKind;
  int m_nDateDSPKind;
  int m_nDateOPTKind;
  int m_nTimeOPTKind;
  BOOL m_bUseComma;
  BOOL m_bUseSign;
  BOOL m_bUsePSign;
  BOOL m_bDrawObject;
  BOOL m_bUseNumColor;
  COLORREF m_clrPlus;
  COLORREF m_clrMinus;
  COLORREF m_clrZero;
  int m_nZeroDSPKind;
  BOOL m_bSaveRcvData;
  CString m_strDisplayData;
  CString m_strTransData;
  CString m_strData;
  int m_nSignState;

 private:
  CString NumberText(const CString& strText);
  CString LookupText(const CString& strText);
};

class FORMPARTS_API CBaseEdit : public CBaseObject {
 public:
  // The range of a cleared edit, and of one read without RangeMin or RangeMax.
  static constexpr long long kClearedRangeMin = -9223372036854775807LL;
  static constexpr long long kClearedRangeMax = 9223372036854775806LL;
  static constexpr long long kReadRangeMin = -2147483648LL;
  static constexpr long long kReadRangeMax = 2147483647LL;

  CBaseEdit();
  ~CBaseEdit() override;

  // Face in the system window colour, sunken border.
  void Clear() override;
  CBaseObject* CreateObject() override;
  void Copy(CBaseObject* pSource) override;
  // An empty field (button face while read-only) in its border; no text.
  void DrawObject(CDC* pDC, CRect rect) override;
  void LoadObjectEX(IXMLDOMElementPtr pChild) override;
  void SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) override;

  virtual void SetLimitLength(int nLength);
  virtual int GetLimitLength();
  virtual void SetDSPKind(int nKind);
  virtual int GetDSPKind();
  virtual void SetReadOnly(BOOL bReadOnly);
  virtual BOOL IsReadOnly();
  virtual void SetUseComma(BOOL bUse);
  virtual BOOL IsUseComma();
  virtual void SetRange(long long nMin, long long nMax);
  virtual void SetRangeMin(long long nMin);
  virtual void SetRangeMax(long long nMax);
  virtual void GetRange(long long& nMin, long long& nMax);
  virtual long long GetRangeMin();
  virtual long long GetRangeMax();
  virtual void SetDataFill(int nFill);
  virtual int GetDataFill();
  virtual void SetUseMask(BOOL bUse);
  virtual BOOL IsUseMasK();
  virtual void SetMaskStr(CString strMask);
  virtual CString GetMaskStr();
  virtual void SetMultiLine(BOOL bMulti);
  virtual BOOL IsUseMultiLine();
  virtual void SetUseVScroll(BOOL bUse);
  virtual BOOL IsUseVScroll();
  virtual void SetUseHScroll(BOOL bUse);
  virtual BOOL IsUseHScroll();

 protected:
  int m_nLimitLength;
  int m_nDSPKind;
  BOOL m_bReadOnly;
  BOOL m_bUseComma;
  long long m_nRangeMin;
  long long m_nRangeMax;
  int m_nDataFill;
  CString m_strMask;
  BOOL m_bUseMask;
  BOOL m_bMultiLine;
  BOOL m_bVScroll;
  BOOL m_bHScroll;
};

class FORMPARTS_API CBaseCombo : public CBaseObject {
 public:
  // The height of the edit box.
  static constexpr int kEditHeight = 20;

  CBaseCombo();
  ~CBaseCombo() override;

  void Clear() override;
  CBaseObject* CreateObject() override;
  // The settings and the list rectangle; not the selection, the mode or the hit point.
  void Copy(CBaseObject* pSource) override;
  // The edit box with its down button, or with the list below it for combo type 0; records
  // where the down button and the list went.
  void DrawObject(CDC* pDC, CRect rect) override;
  CRect GetRect() override;
  void SetRect(CRect rect) override;
  void LoadObjectEX(IXMLDOMElementPtr pChild) override;
  void SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) override;
  // 3 for combo type 0; a drop-down: 2 while open, else 1.
  UINT ResizeKind() override;

  virtual void SetComboMode(BOOL bMode);
  virtual BOOL GetComboMode();
  // A click of the design view: it opens the list when it lies inside the down button and
  // closes it otherwise.
  virtual void SetHitPoint(CPoint point);
  virtual CRect GetDnBtnRect();
  // Type 0 also forgets the down button and closes the list.
  virtual void SetType(LONG nType);
  virtual LONG GetType();
  virtual void SetDataSource(LONG nSource);
  virtual LONG GetDataSource();
  virtual void SetData(CString strData);
  virtual CString GetData();
  virtual void SetTransData(CString strData);
  virtual CString GetTransData();
  virtual void SetServiceCode(LONG nCode);
  virtual LONG GetServiceCode();
  virtual void SetFileName(CString strName);
  virtual CString GetFileName();
  virtual void SetDataExpress(LONG nExpress);
  virtual LONG GetDataExpress();
  virtual void SetMaxLength(LONG nLength);
  virtual LONG GetMaxLength();
  // The list rectangle while it is more than 20 pixels tall, else the edit box.
  virtual CRect GetComboRect();
  // A list of the rect's height below the edit box's top, or none (the edit box) for a rect
  // 20 pixels tall or less.
  virtual void SetComboRect(CRect rect);
  virtual void SetCursel(LONG nSel);
  virtual LONG GetCurSel();

 protected:
  LONG m_nType;
  LONG m_nDataSource;
  CString m_strData;
  CString m_strTransData;
  LONG m_nServiceCode;
  CString m_strFileName;
  LONG m_nDataExpress;
  LONG m_nMaxLength;
  BOOL m_bComboMode;
  CPoint m_ptHit;
  CRect m_rectDnBtn;
  CRect m_rectCombo;
  CRect m_rectEdit;
  LONG m_nCurSel;

 private:
  bool IsListShown() const { return m_bComboMode || m_nType == 0; }
};

}  // namespace formparts
