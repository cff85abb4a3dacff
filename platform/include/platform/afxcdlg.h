#pragma once
// The framework's common dialogs: CFileDialog, CColorDialog, CFontDialog, CPrintDialog,
// CPageSetupDialog and CFindReplaceDialog on the layer's common dialogs, as CDialog
// objects attached to the dialog windows; and the rich edit control's wrapper
// (afxrich.h).
#include "platform/afxdlg.h"
#include "platform/afxrich.h"
#include "platform/afxwin.h"
#include "platform/commdlg.h"
#include "platform/richedit.h"

// The base of the common dialogs: OK and Cancel go to the dialog's own handling.
class PLATFORM_AFX_API CCommonDialog : public CDialog {
  DECLARE_DYNAMIC(CCommonDialog)
 public:
  explicit CCommonDialog(CWnd* pParentWnd);
  ~CCommonDialog() override;

 protected:
  void OnOK() override;
  void OnCancel() override;
};

// ---- File open and save ------------------------------------------------------------------

class PLATFORM_AFX_API CFileDialog : public CCommonDialog {
  DECLARE_DYNAMIC(CFileDialog)
 public:
  // The filter is "text|pattern|text|pattern||"; dwSize and bVistaStyle are accepted for
  // the callers' sake (every dialog is explorer style).
  explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
                       DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = nullptr,
                       CWnd* pParentWnd = nullptr, DWORD dwSize = 0, BOOL bVistaStyle = TRUE);
  ~CFileDialog() override;

  OPENFILENAME m_ofn;
  OPENFILENAME& GetOFN() { return m_ofn; }
  const OPENFILENAME& GetOFN() const { return m_ofn; }

  INT_PTR DoModal() override;

  // While the dialog is open these ask it; afterwards they read the result.
  CString GetPathName() const;
  CString GetFileName() const;   // name and extension
  CString GetFileExt() const;    // without the dot
  CString GetFileTitle() const;  // name without the extension
  CString GetFolderPath() const; // only while the dialog is open
  BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }
  // Several files (OFN_ALLOWMULTISELECT): a walk over the chosen paths.
  POSITION GetStartPosition() const;
  CString GetNextPathName(POSITION& pos) const;

  void SetControlText(int nID, LPCSTR lpsz);
  void HideControl(int nID);
  void SetDefExt(LPCSTR lpsz);

  BOOL m_bOpenFileDialog;
  CString m_strFilter;

 protected:
  // TRUE keeps the dialog open.
  virtual BOOL OnFileNameOK();
  virtual UINT OnShareViolation(LPCSTR lpszPathName);
  virtual void OnLBSelChangedNotify(UINT nIDBox, UINT iCurSel, UINT nCode);
  virtual void OnInitDone();
  virtual void OnFileNameChange();
  virtual void OnFolderChange();
  virtual void OnTypeChange();
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  friend UINT_PTR CALLBACK AfxCommonDialogHook(HWND, UINT, WPARAM, LPARAM);

  char m_szFileTitle[64];
  char m_szFileName[MAX_PATH];
  CString m_strDefExt;
};

// ---- Colour --------------------------------------------------------------------------------

class PLATFORM_AFX_API CColorDialog : public CCommonDialog {
  DECLARE_DYNAMIC(CColorDialog)
 public:
  explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
  ~CColorDialog() override;

  CHOOSECOLOR m_cc;
  INT_PTR DoModal() override;
  COLORREF GetColor() const { return m_cc.rgbResult; }
  // While the dialog is open: makes clr the dialog's colour.
  void SetCurrentColor(COLORREF clr);
  // The 16 custom colours every colour dialog of the process shares.
  static COLORREF* PASCAL GetSavedCustomColors();

 protected:
  // TRUE keeps the dialog open (the colour is refused).
  virtual BOOL OnColorOK();
  friend UINT_PTR CALLBACK AfxCommonDialogHook(HWND, UINT, WPARAM, LPARAM);
};

// ---- Font ------------------------------------------------------------------------------------

class PLATFORM_AFX_API CFontDialog : public CCommonDialog {
  DECLARE_DYNAMIC(CFontDialog)
 public:
  explicit CFontDialog(LPLOGFONT lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                       CDC* pdcPrinter = nullptr, CWnd* pParentWnd = nullptr);
  explicit CFontDialog(const CHARFORMAT& charformat, DWORD dwFlags = CF_SCREENFONTS, CDC* pdcPrinter = nullptr,
                       CWnd* pParentWnd = nullptr);
  ~CFontDialog() override;

  CHOOSEFONT m_cf;
  LOGFONT m_lf;
  INT_PTR DoModal() override;

  // While open: the font chosen so far; afterwards the result.
  void GetCurrentFont(LPLOGFONT lplf);
  CString GetFaceName() const { return CString(m_lf.lfFaceName); }
  CString GetStyleName() const { return CString(m_szStyleName); }
  int GetSize() const { return m_cf.iPointSize; }  // tenths of a point
  COLORREF GetColor() const { return m_cf.rgbColors; }
  int GetWeight() const { return m_lf.lfWeight; }
  BOOL IsStrikeOut() const { return m_lf.lfStrikeOut != 0; }
  BOOL IsUnderline() const { return m_lf.lfUnderline != 0; }
  BOOL IsBold() const { return m_lf.lfWeight >= FW_SEMIBOLD; }
  BOOL IsItalic() const { return m_lf.lfItalic != 0; }
  // The choice as a rich edit format, and a rich edit format as the initial font.
  void GetCharFormat(CHARFORMAT& cf) const;
  DWORD FillInLogFont(const CHARFORMAT& cf);

 protected:
  char m_szStyleName[64];
};

// ---- Printing ----------------------------------------------------------------------------------

class PLATFORM_AFX_API CPrintDialog : public CCommonDialog {
  DECLARE_DYNAMIC(CPrintDialog)
 public:
  explicit CPrintDialog(BOOL bPrintSetupOnly,
                        DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                        PD_NOSELECTION,
                        CWnd* pParentWnd = nullptr);
  ~CPrintDialog() override;

  PRINTDLG m_pd;
  INT_PTR DoModal() override;
  // The default printer's settings into m_pd without a dialog.
  BOOL GetDefaults();

  int GetCopies() const;
  BOOL PrintCollate() const;
  BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
  BOOL PrintAll() const { return !PrintRange() && !PrintSelection(); }
  BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
  int GetFromPage() const { return PrintRange() ? m_pd.nFromPage : -1; }
  int GetToPage() const { return PrintRange() ? m_pd.nToPage : -1; }
  // Locked for the caller (as the framework hands it out).
  LPDEVMODE GetDevMode() const;
  CString GetDriverName() const;
  CString GetDeviceName() const;
  CString GetPortName() const;  // the PDF file of the layer's printer
  HDC GetPrinterDC() const { return m_pd.hDC; }
  // A new device context for the chosen printer (the caller deletes it).
  HDC CreatePrinterDC();
};

class PLATFORM_AFX_API CPageSetupDialog : public CCommonDialog {
  DECLARE_DYNAMIC(CPageSetupDialog)
 public:
  explicit CPageSetupDialog(DWORD dwFlags = PSD_MARGINS | PSD_INWININIINTLMEASURE, CWnd* pParentWnd = nullptr);
  ~CPageSetupDialog() override;

  PAGESETUPDLG m_psd;
  INT_PTR DoModal() override;
  CSize GetPaperSize() const { return CSize(m_psd.ptPaperSize.x, m_psd.ptPaperSize.y); }
  void GetMargins(LPRECT lpRectMargins, LPRECT lpRectMinMargins) const;
  LPDEVMODE GetDevMode() const;
  CString GetDriverName() const;
  CString GetDeviceName() const;
  CString GetPortName() const;
  HDC CreatePrinterDC();

  // The sample page's painting: non-zero answers keep the dialog from drawing that part.
  virtual UINT PreDrawPage(WORD wPaper, WORD wFlags, LPPAGESETUPDLG pPSD);
  virtual UINT OnDrawPage(CDC* pDC, UINT nMessage, LPRECT lpRect);
};

// ---- Find and replace ----------------------------------------------------------------------------

// Modeless; made with new and deleted when its window goes. The owner hears requests as
// the registered message FINDMSGSTRING and finds the dialog with GetNotifier.
class PLATFORM_AFX_API CFindReplaceDialog : public CCommonDialog {
  DECLARE_DYNAMIC(CFindReplaceDialog)
 public:
  CFindReplaceDialog();
  ~CFindReplaceDialog() override;

  FINDREPLACE m_fr;
  virtual BOOL Create(BOOL bFindDialogOnly, LPCSTR lpszFindWhat, LPCSTR lpszReplaceWith = nullptr,
                      DWORD dwFlags = FR_DOWN, CWnd* pParentWnd = nullptr);
  static CFindReplaceDialog* PASCAL GetNotifier(LPARAM lParam);

  CString GetReplaceString() const { return CString(m_fr.lpstrReplaceWith); }
  CString GetFindString() const { return CString(m_fr.lpstrFindWhat); }
  BOOL SearchDown() const { return (m_fr.Flags & FR_DOWN) != 0; }
  BOOL FindNext() const { return (m_fr.Flags & FR_FINDNEXT) != 0; }
  BOOL MatchCase() const { return (m_fr.Flags & FR_MATCHCASE) != 0; }
  BOOL MatchWholeWord() const { return (m_fr.Flags & FR_WHOLEWORD) != 0; }
  BOOL ReplaceCurrent() const { return (m_fr.Flags & FR_REPLACE) != 0; }
  BOOL ReplaceAll() const { return (m_fr.Flags & FR_REPLACEALL) != 0; }
  BOOL IsTerminating() const { return (m_fr.Flags & FR_DIALOGTERM) != 0; }

 protected:
  void PostNcDestroy() override;
  char m_szFindWhat[128];
  char m_szReplaceWith[128];
};
