#pragma once
// The user-module dialog (802): a module's name, comment and parameters, and for a function
// its body between a read-only header "function <name>(<parameters>)\n{" and footer "}". OK
// takes the values into the module and ends only with a valid name that no other module has.
#include <memory>

#include "autoshared/document.h"
#include "platform/afxcmn.h"
#include "platform/afxdlg.h"
#include "platform/afxstdctl.h"
#include "toolkitpro/xtpsyntaxedit.h"

namespace autostudio {

// A module name: the first byte an ASCII letter, '_' or a lead byte of the system code page;
// every other byte that or an ASCII digit.
BOOL IsValidModuleName(LPCSTR lpszName);

class CUserModuleDlg : public CDialog {
 public:
  enum { IDD = 802 };
  enum ControlId : UINT {
    kNameEdit = 1008, kAddButton = 1009, kParameterName = 1010, kParameterComment = 1011, kModifyButton = 1012,
    kDeleteButton = 1013, kParameterList = 1014, kCommentEdit = 1015, kHeaderFrame = 1016, kFooterFrame = 1017,
    kBodyFrame = 1018, kNameLabel = 1019
  };
  static constexpr int kFunctionObjectWidth = 355;

  // The module is the caller's; the list is copied for the name check, without the module's
  // own name when bExcludeOwnName (an edit).
  CUserModuleDlg(autoshared::_USER_MODULE* pModule, const autoshared::_USER_MODULES& modules, BOOL bExcludeOwnName,
                 CWnd* pParent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  CXTPSyntaxEditCtrl& GetHeader() { return m_header; }
  CXTPSyntaxEditCtrl& GetBody() { return m_body; }
  CXTPSyntaxEditCtrl& GetFooter() { return m_footer; }
  CListCtrl& GetParameterList() { return m_parameters; }
  // The header of the name edit's text and the module's parameters (a function only).
  void UpdateHeader();
  // Whether OK ended the dialog with the values taken.
  BOOL IsAccepted() const { return m_bAccepted; }

 protected:
  afx_msg void OnNameChange();
  afx_msg void OnAddParameter();
  afx_msg void OnModifyParameter();
  afx_msg void OnDeleteParameter();
  afx_msg void OnParameterSelected(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  autoshared::_USER_MODULE_PARAM* Parameter(int nIndex) const;
  int SelectedParameter() const;
  void ClearParameterEdits();
  CString KindField() const;

  autoshared::_USER_MODULE* m_pModule;
  BOOL m_bAccepted = FALSE;
  autoshared::_USER_MODULES m_others;
  CListCtrl m_parameters;
  CXTPSyntaxEditCtrl m_header;
  CXTPSyntaxEditCtrl m_body;
  CXTPSyntaxEditCtrl m_footer;
};

}  // namespace autostudio
