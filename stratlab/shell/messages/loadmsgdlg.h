#pragma once
// The message list dialog CLoadMsgDlg (template 15006 of the resource library) and its
// one-column grid CMsgGrid; stratlab/messagelist.h opens and fills it after a load.
#include "legacytable.h"
#include "platform/afxwin.h"
#include "stratengine/dialogs.h"
#include "stratlab/shell/module.h"

// The one-column grid of the dialog.
class STRATLAB_API CMsgGrid : public legacytable::CTablekitCtrl {
 public:
  CMsgGrid();
  ~CMsgGrid() override;
  void OnSetup() override;

  // Inserts the text at the top with its line breaks removed; bBand gives the row clrBand.
  void AddMessageRow(const CString& strText, BOOL bBand, COLORREF clrBand);
  // Row r's text, as shown.
  CString GetRowText(LONG nRow);

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

  LONG m_arColWidths[1];  // in ten-thousandths of the grid's width; the column takes the rest
};

class STRATLAB_API CLoadMsgDlg : public CDefDlg {
 public:
  CLoadMsgDlg();
  ~CLoadMsgDlg() override;

  // Creates the hidden modeless dialog; *ppOwnerPointer is cleared when it is destroyed. The
  // object deletes itself after its window is gone. 0 on failure (the object stays the
  // caller's).
  BOOL Create(CLoadMsgDlg** ppOwnerPointer, CWnd* pParent);
  // Grid updating off, then on again with a repaint.
  void BeginAdd();
  void EndAdd();
  // One message on top; when the grid had an even number of rows it carries the band colour.
  void AddMessage(LPCSTR lpszText);

  CMsgGrid& GetGrid() { return m_Grid; }
  COLORREF GetBandColor() const { return m_clrBand; }
  BOOL OnInitDialog() override;

 protected:
  void OnOK() override;
  void PostNcDestroy() override;

  CMsgGrid m_Grid;
  CLoadMsgDlg** m_ppOwnerPointer;
  BOOL m_bSelfDelete;
  COLORREF m_clrBand;  // the dialog's alternate row background
};

