#pragma once
// The exercise order dialog CExecOrderDlg: the caller's exercise frame (order kind 11)
// gets the quantity to exercise, 1 to the position's quantity, and the two exercise flags
// on OK; Cancel leaves the frame as it was.
#include "gateway/orderrecords.h"
#include "platform/afxwin.h"
#include "widgetplus/edits.h"

#ifndef DEALPAD_API
#define DEALPAD_API PLATFORM_EXPORT
#endif

#define IDD_EXEC_ORDER 1109
#define IDC_EXEC_NAME 635
#define IDC_EXEC_POSITION 633
#define IDC_EXEC_QTY 636
#define IDC_EXEC_ACTION 637
#define IDC_EXEC_CLOSE 10217

class DEALPAD_API CExecOrderDlg : public CDialog {
 public:
  // The frame must outlive the dialog.
  CExecOrderDlg(CWnd* pParent, ORDER_COMMONFRAME* pFrame);

  // Writes quantity and flags into the frame; FALSE (frame untouched) when the quantity
  // is not 1 to the position's quantity.
  BOOL GetValueUpdate();
  CColorIntNumEdit& QtyEdit() { return m_edQty; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  ORDER_COMMONFRAME* m_pFrame;
  CColorIntNumEdit m_edQty;
  int m_nPosition = 0;
};
