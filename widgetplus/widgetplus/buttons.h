#pragma once
// Buttons: the skinned public push buttons of screens, the order buttons, the roll-over
// image button, the image-strip button, the drop-down text button, the coloured check box
// and radio button with the radio window, the creatable toolkit button, and the colour
// picker of property pages.
#include "basekit/window_messages.h"
#include "platform/afxwin.h"
#include "toolkitex/xtbutton.h"
#include "toolkitex/xtcolor.h"
#include "widgetbase/tpbutton.h"
#include "widgetplus/common.h"

// ---- Public push buttons ----------------------------------------------------------------

// Paints the public-button face. nState: 0 normal, 1 hover, 2 pressed, 3 disabled.
struct WpFaceStyle {
  COLORREF clrCorner;
  COLORREF clrText[4];
  const COLORREF* pFillUpper;  // null: the skin's fills
  const COLORREF* pFillLower;
  BOOL bFocusRect;
};
WIDGETPLUS_API void WpDrawPublicFace(CWnd* pButton, LPDRAWITEMSTRUCT lpDIS, int nState, const WpFaceStyle& style);

class WIDGETPLUS_API CPublicButton : public CButton {
  DECLARE_DYNAMIC(CPublicButton)
 public:
  CPublicButton();
  ~CPublicButton() override;
  void SetBackColor(COLORREF clr) { m_clrBack = clr; }
  COLORREF GetBackColor() const { return m_clrBack; }
  void LinkScreen(UINT nScreen, void* pData, CWnd* pWnd);
  void LinkScreen(UINT nScreen, UINT nControl, void* pData, CWnd* pWnd);
  void Redraw();
  void OnSizeDynamic(int bOn);
  void DrawItem(LPDRAWITEMSTRUCT) override {}
  virtual void OnSize(UINT nType, int cx, int cy);

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 protected:
  UINT m_nCtrlID;
  int m_bDynamic;
  COLORREF m_clrBack;
};

class WIDGETPLUS_API CPublicCustomButton : public CTPBaseButton {
  DECLARE_DYNCREATE(CPublicCustomButton)
 public:
  CPublicCustomButton();
  ~CPublicCustomButton() override;
  void SetBackColor(COLORREF clr) override { CTPBaseButton::SetBackColor(clr); }
  void SetDesignArea(int) {}
  void LinkScreen(UINT nScreen, void* pData, CWnd* pWnd);
  void LinkScreen(UINT nScreen, UINT nControl, void* pData, CWnd* pWnd);
  void Redraw();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 protected:
  UINT m_nCtrlID;
};

class WIDGETPLUS_API CPublicCustomButtonEx : public CButton {
  DECLARE_DYNCREATE(CPublicCustomButtonEx)
 public:
  CPublicCustomButtonEx();
  ~CPublicCustomButtonEx() override;
  void SetBackColor(COLORREF clr) { m_clrCorner = clr; }
  void SetDesignArea(int nArea) { m_nDesignArea = nArea; }
  COLORREF GetCornerColor() const { return m_clrCorner; }
  void LinkScreen(UINT nScreen, void* pData, CWnd* pWnd);
  void LinkScreen(UINT nScreen, UINT nControl, void* pData, CWnd* pWnd);
  void Redraw();
  void OnSizeDynamic(int bOn);
  int GetDrawState(UINT nItemState) const;
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

 protected:
  virtual WpFaceStyle FaceStyle(int nState);
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 protected:
  int m_bTracking;
  int m_bHoverTracking;
  int m_bHover;
  COLORREF m_clrCorner;
  int m_nDesignArea;
  UINT m_nCtrlID;
  int m_bDynamic;
};

class WIDGETPLUS_API CUserSetTextColorButton : public CPublicCustomButtonEx {
  DECLARE_DYNCREATE(CUserSetTextColorButton)
 public:
  CUserSetTextColorButton();
  ~CUserSetTextColorButton() override;
  void SetUserTextColor(int bUse, COLORREF clr);

 protected:
  WpFaceStyle FaceStyle(int nState) override;
  int m_bUseUserText;
  COLORREF m_clrUserText;
};

class WIDGETPLUS_API CPublicToggleButton : public CButton {
  DECLARE_DYNCREATE(CPublicToggleButton)
 public:
  CPublicToggleButton();
  ~CPublicToggleButton() override;
  void SetBackColor(COLORREF clr) { m_clrCorner = clr; }
  void SetSelectTextColor(int bUse, COLORREF clr) {
    m_bUseSelText = bUse;
    m_clrSelText = clr;
  }
  int SelectButton(int bSelected);
  int IsSelected() const { return m_bSelected; }
  void LinkScreen(UINT nScreen, void* pData, CWnd* pWnd);
  void LinkScreen(UINT nScreen, UINT nControl, void* pData, CWnd* pWnd);
  void Redraw();
  void OnSizeDynamic(int bOn);
  int GetDrawState(UINT nItemState) const;
  // The font a state draws its caption in.
  CFont* StateFont(int nState);
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 protected:
  int m_bTracking;
  int m_bHoverTracking;
  int m_bHover;
  int m_bUseSelText;
  COLORREF m_clrSelText;
  COLORREF m_clrCorner;
  UINT m_nCtrlID;
  int m_bDynamic;
  CFont* m_pFont;
  int m_bSelected;
  CWnd* m_pOwnerScreen;
  int m_nResizeMode;
};

class WIDGETPLUS_API CPushButton : public CButton {
  DECLARE_DYNAMIC(CPushButton)
 public:
  CPushButton();
  ~CPushButton() override;
  void SetClickBackColor(COLORREF clrUpper, COLORREF clrLower) {
    m_clrLatchUpper = clrUpper;
    m_clrLatchLower = clrLower;
  }
  int GetClickMode() const { return m_bLatched; }
  void OnChangeClick();
  void LinkScreen(UINT nScreen, void* pData, CWnd* pWnd);
  void LinkScreen(UINT nScreen, UINT nControl, void* pData, CWnd* pWnd);
  void Redraw();
  void OnSizeDynamic(int bOn);
  int GetDrawState(UINT nItemState) const;
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  virtual void OnSize(UINT nType, int cx, int cy);

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 protected:
  COLORREF m_clrLatchUpper;
  COLORREF m_clrLatchLower;
  int m_bTracking;
  int m_bDynamic;
  int m_bHover;
  int m_bLatched;
};

// ---- Order buttons ----------------------------------------------------------------------

class WIDGETPLUS_API COrderButton : public CButton {
  DECLARE_DYNAMIC(COrderButton)
 public:
  COrderButton();
  ~COrderButton() override;

  void SetColorFace(COLORREF clrFace);
  COLORREF GetFaceColor() const { return m_clrFace; }
  COLORREF GetHoverColor() const { return m_clrHover; }
  void Redraw();
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 protected:
  COLORREF m_clrFace;
  COLORREF m_clrHover;
  COLORREF m_clrText;
  UINT m_nLastState;
  int m_bHover;
  int m_bTracking;
};

class WIDGETPLUS_API COrderCustomButton : public CButton {
  DECLARE_DYNAMIC(COrderCustomButton)
 public:
  enum ORDER_BTN_KIND { ORDER_BTN_BUY = 0, ORDER_BTN_SELL, ORDER_BTN_MODIFY, ORDER_BTN_CANCEL, ORDER_BTN_NORMAL };
  // Groups of the colour table, each with one colour per state (normal, hover,
  // pressed, disabled).
  enum { CLR_FRAME = 0, CLR_UPPER, CLR_LOWER, CLR_TEXT };

  COrderCustomButton();
  ~COrderCustomButton() override;

  void SetColorFace(COLORREF clrBack) { m_clrBack = clrBack; }
  void SetColor(int nKind);
  COLORREF GetTableColor(int nGroup, int nState) const { return m_clrTable[nGroup][nState]; }
  // The state column a draw request with these item-state bits uses.
  int StateIndex(UINT nItemState) const;
  void Redraw();
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 protected:
  COLORREF m_clrBack;
  int m_bHover;
  int m_bTracking;
  COLORREF m_clrTable[4][4];
};

// The rectangle the caption block takes, centred in rcClient (both buttons).
WIDGETPLUS_API CRect WpOrderCaptionRect(CDC* pDC, const CString& strCaption, const CRect& rcClient);

// ---- Roll-over image button -------------------------------------------------------------

struct ROLLOVER_IMAGE {
  UINT nBitmapID;
  int nRefCount;
  int nWidth;
  int nHeight;
  CImageList imageList;
};

class WIDGETPLUS_API CRollOverButtonImageManager : public CObject {
 public:
  CRollOverButtonImageManager();
  ~CRollOverButtonImageManager() override;

  static CRollOverButtonImageManager& Instance();
  ROLLOVER_IMAGE* AcquireImage(UINT nBitmapID, int cx, int cy, COLORREF clrMask, int nInitial, int nGrow);
  void ReleaseImage(ROLLOVER_IMAGE* pImage);
  ROLLOVER_IMAGE* FindImage(UINT nBitmapID, int& nIndex);
  int GetCount() const { return (int)m_images.GetSize(); }

 private:
  CPtrArray m_images;
};

class WIDGETPLUS_API CXTRollOverButton : public CXTButton {
  DECLARE_DYNCREATE(CXTRollOverButton)
 public:
  CXTRollOverButton();
  ~CXTRollOverButton() override;

  virtual int SetResizingMode();
  virtual int SetBitmaps(UINT nBitmapID, int cx, int cy, COLORREF clrMask = RGB(51, 255, 0), int nInitial = 3,
                         int nGrow = 1);
  void SetDesignArea(int nArea);
  int GetDesignArea() const { return m_nDesignArea; }
  void SetBkColor(COLORREF clr);
  COLORREF GetBkColor() const { return m_clrBack; }
  void SetTransBackColor(COLORREF clr) { m_clrBack = clr; }
  void SetRcvColorMessage(BOOL bOn) { m_bFollowColor = bOn; }
  void SetColorTab(COLORREF clr);
  void SetBorder(BOOL bBorder) { m_bBorder = bBorder; }
  int SetImageOffset(int nOffset);
  int SetTextOffset(int nOffset);
  CPoint SetImagePos(CPoint pt);
  CPoint SetTextPos(CPoint pt);
  void SetSelectCheck(BOOL b);
  BOOL GetSelectCheck() const { return m_bSelectCheck; }
  void SetNewCheck(BOOL b) { m_bCheckState = b; }
  BOOL GetNewCheck() const { return m_bCheckState; }
  BOOL HasImage() const { return m_pImage != nullptr; }
  void GetImageSize(int& cx, int& cy) const;
  int GetCurrentBitmapID() const { return m_pImage ? (int)m_pImage->nBitmapID : 0; }
  void CheckPointForCentering(CPoint& pt, int cx, int cy);
  void Redraw();
  // The strip image a draw request with these item-state bits shows.
  int ImageIndex(UINT nItemState) const;
  BOOL IsHover() const { return m_bHover; }
  // Where the image and the caption go for the current layout (-1 centring applied).
  CPoint ImagePoint(const CString& strCaption, int cx, int cy);
  CPoint TextPoint(CDC* pDC, const CString& strCaption);
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

  BOOL m_bSelectCheck;
  BOOL m_bCheckBoxMode;

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 protected:
  CWnd* m_pOwnerScreen;
  int m_nResizingMode;
  int m_nDesignArea;
  COLORREF m_clrBack;
  BOOL m_bAutoLayout;
  CPoint m_ptImage;
  CPoint m_ptText;
  int m_nImageOffset;
  int m_nTextOffset;
  ROLLOVER_IMAGE* m_pImage;
  bool m_bColorTab;
  COLORREF m_clrTab;
  BOOL m_bBorder;
  BOOL m_bHover;
  BOOL m_bTracking;
  BOOL m_bCheckState;
  BOOL m_bFollowColor;
};

// ---- Image-strip button -----------------------------------------------------------------

// An owner-drawn push button showing one image of a strip of up to four (normal, hover,
// pressed, disabled), a caption and optional border lines.
class WIDGETPLUS_API CColorExButton : public CButton {
 public:
  CColorExButton();
  ~CColorExButton() override;

  int SetButtonImage(UINT nBitmapID, int nCount, COLORREF clrMask);
  int SetButtonImageEx(CBitmap* pBitmap, int nCount, COLORREF clrMask);
  int SettingOkImage(COLORREF clrMask);
  int SetAlignStyle(DWORD dwStyle) {
    m_dwAlign = dwStyle;
    return 1;
  }
  void SetGabSize(int nHorz, int nTop, int nBottom) {
    m_nGapH = nHorz;
    m_nGapTop = nTop;
    m_nGapBottom = nBottom;
  }
  void SetUserBGColor(COLORREF clrNormal, COLORREF clrHover, int bUse) {
    m_clrUserNormal = clrNormal;
    m_clrUserHover = clrHover;
    m_bUseUser = bUse;
  }
  void SetDefaultBGColor(int bFlag) { m_bDefaultFace = bFlag; }
  void SetBackLine(int bFlag) { m_bBackLine = bFlag; }
  void SetTextColor(COLORREF clr) { m_clrText = clr; }
  void GetImagePosition(int& nNormal, int& nHover, int& nPressed, int& nDisabled) const;
  void GetFontSize(CDC* pDC);
  void ReCalculateSettings();
  void SetTextPosition(CDC* pDC, unsigned nOffset, int nState);
  void OnSizeDynamic(int bOn);
  void Redraw();
  CRect GetImageRect() const { return m_rcImage; }
  int GetImageCount() const { return m_nCount; }
  BOOL IsImageLoaded() const { return m_bLoaded; }
  BOOL IsHover() const { return m_bHover; }
  // The strip image the button draws for the state, -1 for none.
  int ImageForState(BOOL bDisabled, BOOL bHover, BOOL bPressed) const;

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  virtual void OnSize(UINT nType, int cx, int cy);

 protected:
  void PreSubclassWindow() override;
  void DropImage();
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  UINT m_nLastAction = 0, m_nLastState = 0;
  BOOL m_bTracking = 0, m_bHover = 0;
  int m_bDynamicSize = 0;
  int m_cxText = 0, m_cyText = 0;
  int m_nGapH = 0, m_nGapTop = 0, m_nGapBottom = 0;
  COLORREF m_clrUserNormal = 0, m_clrUserHover = 0;
  int m_bDefaultFace = 0, m_bUseUser = 0;
  int m_bBackLine = 1;
  COLORREF m_clrText = 0xFFFFFF;
  int m_cxStrip = 0, m_cyStrip = 0;
  DWORD m_dwAlign = 0xE0;
  CRect m_rcImage;
  BOOL m_bLoaded = 0;
  CImageList m_images;
  CBitmap m_bitmap;
  CBitmap* m_pBitmap = nullptr;
  COLORREF m_clrMask = 0;
  BOOL m_bExternal = 0;
  int m_nCount = 0;
};

// ---- Drop-down text button --------------------------------------------------------------

class WIDGETPLUS_API CTextDropDownBtn : public CWnd {
  DECLARE_DYNCREATE(CTextDropDownBtn)
 public:
  enum { IDC_MAIN_BTN = 1122, IDC_ARROW_BTN = 1123 };

  CTextDropDownBtn();
  ~CTextDropDownBtn() override;

  int Create(DWORD dwStyle, LPCTSTR lpszText, const RECT& rect, CRect rcArrow, CWnd* pParent, UINT nID);
  void SetMainBtnText(CString strText);
  void SetMainBtnWidth(int nWidth);
  void SetSubMenu(UINT nMenuID, int nSubMenu);
  void SetUseArrow(int bUse) { m_bUseCheck = bUse; }
  void SetBitmapArrow(UINT nBitmapID, int cx, int cy, COLORREF clrMask);
  int EnableWindow(int bEnable);

  CPublicCustomButton& MainButton() { return m_btnMain; }
  CXTRollOverButton& ArrowButton() { return m_btnArrow; }

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const override;

 protected:
  afx_msg void OnArrow();
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

  CPublicCustomButton m_btnMain;
  CXTRollOverButton m_btnArrow;
  CWnd* m_pOwner = nullptr;
  UINT m_nMenuID = 0;
  int m_nSubMenu = 0;
  int m_bUseCheck = 1;
};

// ---- Check box, radio button and radio window -------------------------------------------

class WIDGETPLUS_API CColorCheckBox : public CTPBaseButton {
 public:
  CColorCheckBox();
  ~CColorCheckBox() override;
};

class WIDGETPLUS_API CColorRadio : public CTPBaseButton {
 public:
  CColorRadio();
  ~CColorRadio() override;
  void SetBkColor(COLORREF clr) { CTPBaseButton::SetBackColor(clr); }
};

// A row or column of radio buttons built from caption and data pairs.
class WIDGETPLUS_API CRadioWnd : public CWnd {
  DECLARE_DYNCREATE(CRadioWnd)
 public:
  CRadioWnd();
  ~CRadioWnd() override;
  void AddRadio(CString strCaption, CString strData);
  void SetPosInfo(BYTE bVertical) { m_bVertical = bVertical; }
  CString GetSelData() const;
  int GetSelIndex() const { return m_nSel; }
  int GetRadioCount() const { return static_cast<int>(m_radios.GetSize()); }
  CTPBaseButton* GetRadio(int nIndex) const;
  int CreateControls();
  void DestroyAllRadio();
  virtual void ChangeRadio(int nIndex, CString strData);
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  enum { kFirstRadioId = 11032 };

 protected:
  struct Entry {
    CTPBaseButton button;
    CString caption;
    CString data;
  };
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

  BYTE m_bVertical = 0;
  CPtrArray m_radios;  // Entry*
  int m_nSel = -1;
};

// ---- Creatable toolkit button -----------------------------------------------------------

// The toolkit button, creatable by run-time class.
class WIDGETPLUS_API CXTExtendBtn : public CXTButton {
  DECLARE_DYNCREATE(CXTExtendBtn)
 public:
  CXTExtendBtn();
  ~CXTExtendBtn() override;
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override { CXTButton::DrawItem(lpDIS); }

 protected:
  void PreSubclassWindow() override { CXTButton::PreSubclassWindow(); }
  DECLARE_MESSAGE_MAP()
};

// ---- Colour picker ----------------------------------------------------------------------

// Name of the user-colour file inside the user folder.
#define TIV_USERCOLOR_FILENAME "UserColor.dat"
// Most user colours kept: one row of the popup.
#define TIV_USERCOLOR_MAX 8

// The colour button of property pages: a swatch (optionally with its caption) and a drop
// arrow; it opens a popup with an automatic or no-fill button, the standard colours, a
// row of user colours kept in the user folder, and a more-colours button. The popup's
// choice arrives at the picker's owner as the toolkit's notifications 10025 to 10030
// (lParam the picker's control id).
class WIDGETPLUS_API CTivColorPicker : public CXTColorPicker {
  DECLARE_DYNAMIC(CTivColorPicker)
 public:
  CTivColorPicker();
  ~CTivColorPicker() override;

  // A different colour becomes the selected one and the picker is redrawn at once; no
  // notification.
  void SetCurSel(int nColor);
  int GetCurSel() const { return static_cast<int>(GetColor()); }
  virtual void RegisterDefaultItem(DWORD dwColor);

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

  // The folder that holds the user-colour file. By default the program folder's
  // "SysFiles\User", fixed when first asked, so a later change of the current directory
  // does not move the file. An empty text restores the default.
  static void SetUserColorFolder(LPCSTR lpszFolder);
  static CString GetUserColorFolder();
  static CString GetUserColorFile();
  // Reads the file into the toolkit's user-colour list (which it empties first): the
  // newest colours present, at most TIV_USERCOLOR_MAX; a count beyond what the file holds
  // gives the colours present. With the default folder, a file from before the user
  // folder (".\UserColor.dat" of the program folder) is read when the user folder holds
  // none. FALSE when no file
  // could be read (the list stays empty).
  static BOOL LoadUserColors();
  // Writes the list (its newest TIV_USERCOLOR_MAX colours) through a sibling temporary
  // file renamed into place; FALSE, with the previous file untouched, on any failure.
  static BOOL SaveUserColors();

 protected:
  void RedrawNow();
  afx_msg LRESULT OnShowPopup(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
