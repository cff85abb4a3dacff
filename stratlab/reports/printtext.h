#pragma once
// The report text printer: a report rendered as fixed-width lines printed in pages under a
// boxed two-line heading with a page footer, or written to a text file when the print
// dialog's port is "FILE:". Lines wider than the page are cut at a column boundary and their
// remainders printed as a block below the page's lines. Widths count bytes of the system
// code page, so a Chinese character counts two.
#include "platform/afxcdlg.h"
#include "platform/afxwin.h"
#include "platform/commdlg.h"
#include "stratlab/shell/module.h"

class STRATLAB_API CPrintText {
 public:
  CPrintText();
  virtual ~CPrintText();

  // Lines separated by "\r\n".
  void SetText(LPCSTR lpszText) { m_strText = lpszText; }
  const CString& GetText() const { return m_strText; }
  // Prints the text, or writes the file for the "FILE:" port; FALSE when the dialog was
  // cancelled or failed, or nothing could be printed.
  BOOL Print(CWnd* pOwner, LPCSTR lpszDocName, LPCSTR lpszSubTitle, int bReturnDefault, int bAllowFile);
  // The print dialog: the printer's context, or the output file for the "FILE:" port.
  BOOL PrintSetup(HWND hOwner, int bAllowFile, int bReturnDefault);
  // The text file to write, from a save dialog that starts in the folder used last.
  CString GetPrintFileName();
  // Cuts the lines wider than nChars bytes, page by page of nLines lines.
  void Reflow(int nChars, int nLines);

  // Characters per line and lines per page of a printer page (body character w x h).
  static int CharsPerLine(int nHorzRes, int nCharWidth) { return (nHorzRes - 260) / nCharWidth; }
  static int LinesPerPage(int nVertRes, int nFooterHeight, int nLineHeight) {
    return (nVertRes - 700 - nFooterHeight) / nLineHeight;
  }

  char m_szTitleFace[255];
  char m_szFooterFace[255];
  int m_nTitleSize;
  int m_nFooterSize;

 protected:
  // The dialogs, so that a caller can answer them.
  virtual BOOL RunPrintDialog(PRINTDLG& pd);
  virtual INT_PTR RunFileDialog(CFileDialog& dialog);

  int DrawHeading(int nTop, LPCSTR lpszDocName, LPCSTR lpszSubTitle);
  void DrawLines(int nTop, int nCount);
  void DrawFooter(int nTop, int nPage, int nPages);
  BOOL WriteTextFile(LPCSTR lpszDocName, LPCSTR lpszSubTitle);

  CString m_strText;
  CString m_strFile;
  HDC m_hDC;
  HGLOBAL m_hDevMode;

 private:
  CFont* m_pTitleFont = nullptr;
  CFont* m_pBodyFont = nullptr;
  CFont* m_pFooterFont = nullptr;
  int m_nLineIndex = 0;
};
