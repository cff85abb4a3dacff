#pragma once
// CScriptExcel, the script class Excel: the cells of one workbook, driven through the
// spreadsheet application's automation interface. The objects of the process share the
// workbooks they opened (one application each, closed with saving by the last user) and use a
// workbook in place when it is open in an application that was running before the first of
// them was made.
#include "objects/scriptobject.h"
#include "platform/oleauto.h"

// An IDispatch pointer released on reset and at the end.
class CDispatchHolder {
 public:
  CDispatchHolder() = default;
  CDispatchHolder(const CDispatchHolder&) = delete;
  CDispatchHolder& operator=(const CDispatchHolder&) = delete;
  ~CDispatchHolder() { Reset(); }
  // Takes over the reference.
  void Reset(IDispatch* p = nullptr) {
    if (m_p != nullptr) m_p->Release();
    m_p = p;
  }
  IDispatch* Get() const { return m_p; }
  explicit operator bool() const { return m_p != nullptr; }

 private:
  IDispatch* m_p = nullptr;
};

class CScriptExcel : public CScriptObject {
 public:
  CScriptExcel();
  ~CScriptExcel() override;

  int Initialize(CSpotCoreManager* pCore) override;
  // Binds the workbook of the settings' path: 1 bound (or a verification run), 0 failed.
  int Prepare() override;
  const SCRIPT_CLASS* GetScriptClass() const override;

  autoshared::CBaseExcel* Excel() const { return static_cast<autoshared::CBaseExcel*>(m_pData); }
  // Sheets.Count: false when the call failed.
  bool QuerySheetCount(int& nCount);
  // The range cell1:cell2 of the sheet becomes the current range (activated while the object
  // activates on selection): false when a call failed.
  bool SelectRange(int nSheet, const CString& strCell1, const CString& strCell2);

  CDispatchHolder m_sheets;
  CDispatchHolder m_sheet;
  CDispatchHolder m_range;
  int m_bBound = 0;
  int m_bActivate = 1;
};
