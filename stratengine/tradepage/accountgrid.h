#pragma once
// The grid of the multi-account settings: one row per account entry in order, then one
// empty row whose account drop-down adds an entry. Columns: row number, account (a
// drop-down of the host's accounts not yet in the grid), password (edited in the grid's
// password editor, shown as "********"), quantity, confirmed. A password is confirmed by the
// host as soon as it is entered; the answer comes back through CIFPasswordStatus.
#include "legacytable.h"
#include "stratengine/tradepage.h"

class STRATENGINE_API CAccountSettingGird : public legacytable::CTablekitCtrl, public CIFPasswordStatus {
 public:
  enum { kColNumber = 0, kColAccount, kColPassword, kColQuantity, kColConfirmed, kCols };
  static constexpr UINT kPasswordEditID = 3000;

  // Takes over the entries of pOutput (emptied); pHostAccounts is not owned.
  CAccountSettingGird(int nTotalLimit, CPtrArray* pOutput, CPtrArray* pHostAccounts, CIFSystemChart* pHost);
  ~CAccountSettingGird() override;

  void OnSetup() override;

  int GetEntryCount() const { return static_cast<int>(m_entries.GetSize()); }
  M_ACCOUNT_INFO* GetEntry(LONG row) const;
  // Every entry has a number, a confirmed password and a quantity of at least 1.
  int IsValidRows() const;
  // New copies of the entries in row order, appended to pOut.
  void CopyEntriesTo(CPtrArray* pOut) const;

  // The buttons.
  void ConfirmAll();
  void ClearRows();
  void DeleteSelectedRow();
  void MoveSelectedRow(int nDelta);  // -1 up, +1 down

  // The account drop-down's choice on a row: replaces the row's account, or on the empty
  // row adds an entry above it. pItem is one of the host's accounts.
  void ChooseAccount(LONG row, const ACCOUNT_ITEM_INFO* pItem);
  // The host's accounts the drop-down offers on a row: those not yet in the grid.
  void GetOfferedAccounts(CPtrArray* pOut) const;
  // The password editor's ending without cancel: stores and confirms the text.
  void StorePassword(LONG row, const CString& strPassword);
  // The quantity edit's text: separators removed, the whole-number value.
  static int ParseQuantity(const char* lpszText);

  void RcvPasswordStatus(int nStatus, const char* lpszMessage) override;

 protected:
  int OnEditStart(int col, LONG row, CWnd** edit) override;
  int OnEditVerify(int col, LONG row, CWnd* edit, UINT* key) override;
  int OnEditFinish(int col, LONG row, CWnd* edit, LPCSTR text, BOOL cancelled) override;
  int OnEditContinue(int oldCol, LONG oldRow, int* newCol, LONG* newRow) override;
  int OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg LRESULT OnAfterPasswordEdit(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  class PasswordEdit : public legacytable::CUGPassWordEdit {
   public:
    const char* m_pStartText = nullptr;  // the held password the next edit starts from
   protected:
    afx_msg LRESULT OnSetTextStart(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
  };

  void FillRow(LONG row);
  void FillAllRows();
  void TakeStoredPassword(M_ACCOUNT_INFO* pEntry) const;
  // 1 when the host took the request.
  int ConfirmRow(LONG row);
  void ConfirmNext();
  void Notify(UINT message, WPARAM wParam);
  void FreeEntries();

  CPtrArray m_entries;  // M_ACCOUNT_INFO*, owned, in row order
  CPtrArray* m_pOutput;
  CPtrArray* m_pHostAccounts;
  CIFSystemChart* m_pHost;
  int m_nTotalLimit;
  LONG m_nConfirmRow = -1;
  int m_bConfirmAll = 0;
  int m_bEditConfirmed = 0;  // the row's flag when its password edit started
  CPtrArray m_offered;       // the drop-down's items, in list order (not owned)
  CString m_strDropText;
  PasswordEdit m_editPassword;
};
