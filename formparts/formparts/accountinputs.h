#pragma once
// The account inputs of order screens: the account picker, the account password, the date
// input, and the country and exchange pickers that go together. Each keeps its own
// settings in a child Property of its element, after the base's Rect and BaseProperty:
//
//   <CTRL Type="AccountNo"> ... <Property AccName=".." AccStyle=".." ShowTrust=".."/></CTRL>
//   <CTRL Type="PassWord">  ... <Property CommitBtn=".."/></CTRL>
//   <CTRL Type="DateTime">  ... <Property Type=".." DSPKind=".."/></CTRL>
//   <CTRL Type="Nation">    ... <Property ExchangeID=".."/></CTRL>
//   <CTRL Type="Exchange">  ... <Property NationID=".." NationCode=".."/></CTRL>
//
// A missing attribute takes its read default, which may differ from the value a new or
// cleared object has; a present one that does not convert raises the load error. The
// objects hold no account, password, date or exchange data: they describe the live
// controls that the user-screen runtime builds, and draw their look for the designer.
// Every class resizes freely (ResizeKind 1).
#include "formparts/baseobject.h"

namespace formparts {

// The account picker: a combo of accounts, optionally followed by a box with the chosen
// account's name.
class FORMPARTS_API CBaseAccountNo : public CBaseObject {
 public:
  CBaseAccountNo();
  ~CBaseAccountNo() override;

  // Also makes the picker no tab stop; a loaded one takes TabStop from BaseProperty.
  void Clear() override;
  CBaseObject* CreateObject() override;
  void Copy(CBaseObject* pSource) override;
  // A combo of at most 105 pixels; in a wider object with the name box on, the name box
  // follows one pixel to its right, at most 150 pixels wide.
  void DrawObject(CDC* pDC, CRect rect) override;
  void LoadObjectEX(IXMLDOMElementPtr pChild) override;
  void SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) override;
  UINT ResizeKind() override;

  // The name box beside the combo (AccName; read default 1, cleared 1).
  void SetAccNameWndMode(BOOL bMode) { m_bAccNameWndMode = bMode; }
  BOOL IsAccNameWndMode() const { return m_bAccNameWndMode; }
  // Staff mode: not stored in the file.
  void SetStaffMode(BOOL bMode) { m_bStaffMode = bMode; }
  BOOL IsStaffMode() const { return m_bStaffMode; }
  // The live account window's combo style (AccStyle; read default 0x80000, cleared 1).
  void SetAccComboStyle(DWORD dwStyle) { m_dwAccComboStyle = dwStyle; }
  DWORD GetAccComboStyle() const { return m_dwAccComboStyle; }
  // Handed to the live account window as it is (ShowTrust; read default 30, cleared 0).
  void SetShowTrust(int nShow) { m_nShowTrust = nShow; }
  int IsShowTrust() const { return m_nShowTrust; }

 protected:
  BOOL m_bAccNameWndMode;
  BOOL m_bStaffMode;
  DWORD m_dwAccComboStyle;
  int m_nShowTrust;
};

// The account password input, optionally followed by a commit button. It holds no
// password.
class FORMPARTS_API CBasePassWord : public CBaseObject {
 public:
  CBasePassWord();
  ~CBasePassWord() override;

  // Also makes the input no tab stop; a loaded one takes TabStop from BaseProperty.
  void Clear() override;
  CBaseObject* CreateObject() override;
  void Copy(CBaseObject* pSource) override;
  // An edit of at most 57 pixels; in a wider object with the commit button on, the button
  // follows one pixel to its right, at most 30 pixels wide, in the face colour and the
  // border style.
  void DrawObject(CDC* pDC, CRect rect) override;
  void LoadObjectEX(IXMLDOMElementPtr pChild) override;
  void SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) override;
  UINT ResizeKind() override;

  // The commit button after the edit (CommitBtn; read default 1, cleared 1).
  void SetCommitBtnMode(BOOL bMode) { m_bCommitBtnMode = bMode; }
  BOOL IsCommitBtnMode() const { return m_bCommitBtnMode; }

 protected:
  BOOL m_bCommitBtnMode;
};

// The country picker; it names the exchange picker of the same screen that follows it.
class FORMPARTS_API CBaseNation : public CBaseObject {
 public:
  CBaseNation();
  ~CBaseNation() override;

  void Clear() override;
  CBaseObject* CreateObject() override;
  void Copy(CBaseObject* pSource) override;
  // A closed combo 20 pixels tall, whatever the height of rect.
  void DrawObject(CDC* pDC, CRect rect) override;
  void LoadObjectEX(IXMLDOMElementPtr pChild) override;
  void SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) override;
  UINT ResizeKind() override;

  // The control id of the exchange picker that follows this one, 0 for none (ExchangeID;
  // read default 0, cleared 0).
  virtual void SetExchangeCtrlID(int nID);
  virtual int GetExchangeCtrlID();

 protected:
  int m_nExchangeCtrlID;
};

// The exchange picker that follows a country picker of the same screen.
class FORMPARTS_API CBaseExchange : public CBaseObject {
 public:
  CBaseExchange();
  ~CBaseExchange() override;

  void Clear() override;
  CBaseObject* CreateObject() override;
  void Copy(CBaseObject* pSource) override;
  // A closed combo 20 pixels tall, whatever the height of rect.
  void DrawObject(CDC* pDC, CRect rect) override;
  void LoadObjectEX(IXMLDOMElementPtr pChild) override;
  void SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) override;
  UINT ResizeKind() override;

  // The control id of the country picker this one follows, 0 for none (NationID; read
  // default 0, cleared 0).
  virtual void SetNationCtrlID(int nID);
  virtual int GetNationCtrlID();
  // A country code kept for the runtime (NationCode; read default 1, cleared 1).
  virtual void SetNationCode(int nCode);
  virtual int GetNationCode();

 protected:
  int m_nNationCtrlID;
  int m_nNationCode;
};

// The date input: today's date (local time, from the platform's clock) as a full date with
// its weekday, a date, or a year and month, with a drop-down button or a pair of spin
// buttons.
class FORMPARTS_API CBaseDateTime : public CBaseObject {
 public:
  CBaseDateTime();
  ~CBaseDateTime() override;

  void Clear() override;
  CBaseObject* CreateObject() override;
  void Copy(CBaseObject* pSource) override;
  // A white sunken field, the button in its rightmost 20 pixels and today's date in the
  // object's font, text colour and alignment. A local time that cannot be had raises a
  // COleException (E_INVALIDARG).
  void DrawObject(CDC* pDC, CRect rect) override;
  void LoadObjectEX(IXMLDOMElementPtr pChild) override;
  void SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) override;
  UINT ResizeKind() override;

  // 0 a full date with the weekday, 1 a date, 2 a year and month; other types show no
  // text (Type; read default 1, cleared 1).
  virtual void SetDateType(int nType);
  virtual int GetDateType();
  // Spin buttons in place of the drop-down button; not stored in the file.
  virtual void SetSpinCtrl(BOOL bSpin);
  virtual BOOL IsSpinCtrl();
  // 1 separates the parts of a date with '-', other kinds with '/' (DSPKind; read default
  // 1, cleared 1).
  virtual void SetDSPKind(int nKind);
  virtual int GetDSPKind();

 protected:
  // The weekday's name, 1 for Sunday to 7 for Saturday; other numbers name Sunday.
  CString GetDayOfWeek(unsigned short nDay);

  int m_nDateType;
  BOOL m_bSpinCtrl;
  int m_nDSPKind;
};

}  // namespace formparts
