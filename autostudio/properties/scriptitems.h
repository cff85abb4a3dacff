#pragma once
// The studio's own property-grid items: they check what the user enters against the other
// objects of the strategy window (names, files, symbols), against the account list and the
// option table, or against a range, before it reaches the bound field of a data object.
#include <initializer_list>
#include <vector>

#include "autoshared/objects.h"
#include "toolkitpro/xtppropertygrid.h"

namespace autostudio {

class CChildFrame;
class CSpotChartEx;
class CAccountList;
class COptionTable;

// The tables the account and option items choose from: the main frame's unless a test sets
// its own.
struct PropertyTables {
  const CAccountList* pAccounts = nullptr;
  const COptionTable* pOptions = nullptr;
};
PropertyTables& PropertyTablesOverride();
const CAccountList* PropertyAccounts();
const COptionTable* PropertyOptions();

// A string of the resource library; empty when it has none.
CString StudioString(UINT nID);
// The '|'-separated field of a text; empty past the last.
CString StudioField(const CString& text, int nIndex);
// A month shown with '/' after its fourth character, and the shown form back without '/'.
CString MonthWithSlash(const CString& month);
CString MonthWithoutSlash(const CString& shown);

// The object's name: unique in the window, without regard to case.
class CCheckScriptNameItem : public CXTPPropertyGridItem {
 public:
  CCheckScriptNameItem(UINT nID, LPCSTR lpszValue, CString* pBindString, CChildFrame* pOwner)
      : CXTPPropertyGridItem(nID, lpszValue, pBindString), m_pOwner(pOwner) {}
  void SetValue(CString strValue) override;

 private:
  CChildFrame* m_pOwner;
};

// The account, chosen from the account list only.
class CCheckScriptAccountNumberItem : public CXTPPropertyGridItem {
 public:
  CCheckScriptAccountNumberItem(UINT nID, autoshared::CBaseAccount* pAccount, CChildFrame* pOwner);
  void SetValue(CString strValue) override;

 private:
  autoshared::CBaseAccount* m_pAccount;
  CChildFrame* m_pOwner;
};

// The option product, chosen from the option table only.
class CGridScriptOptionGoodsItem : public CXTPPropertyGridItem {
 public:
  CGridScriptOptionGoodsItem(UINT nID, autoshared::CBaseOptionData* pData, CChildFrame* pOwner);
  void SetValue(CString strValue) override;
  // The table entry whose code the data object has; -1 when none.
  int CurrentEntry() const;

 private:
  autoshared::CBaseOptionData* m_pData;
  CChildFrame* m_pOwner;
};

// The k-th month of the option data, chosen from its own copy of the product's months.
class CGridScriptOptionMonthlyItem : public CXTPPropertyGridItem {
 public:
  CGridScriptOptionMonthlyItem(UINT nID, int nIndex, CChildFrame* pOwner);
  void SetValue(CString strValue) override { CXTPPropertyGridItem::SetValue(strValue); }
  // The product's months become the choices (shown with '/'); the one equal to the current
  // month is made current and shown.
  void SetMonths(const std::vector<CString>& months, const CString& current);
  int GetMonthIndex() const { return m_nIndex; }
  const std::vector<CString>& GetMonths() const { return m_months; }

 private:
  int m_nIndex;
  CChildFrame* m_pOwner;
  std::vector<CString> m_months;
};

// A symbol: its button asks the terminal (the request name, ReqStock or ReqFX), whose answer
// arrives later as an item record.
class CCheckScriptStockItem : public CXTPPropertyGridItem {
 public:
  CCheckScriptStockItem(UINT nID, LPCSTR lpszValue, CChildFrame* pOwner);
  void SetRequest(LPCSTR lpszRequest) { m_strRequest = lpszRequest; }
  CString GetRequest() const { return m_strRequest; }
  void OnInplaceButtonDown() override;

 private:
  CChildFrame* m_pOwner;
  CString m_strRequest = "ReqStock";
};

// An extended chart's symbol, indicator or system: its button hands the item to the chart
// object's request, with the item's tags (all -1 until set).
class CCheckScriptChartPropItem : public CXTPPropertyGridItem {
 public:
  CCheckScriptChartPropItem(UINT nID, LPCSTR lpszValue, CSpotChartEx* pChart, CChildFrame* pOwner);
  void SetRequestTags(int nKind, int nSubKind, int nIndex) {
    m_nReqKind = nKind;
    m_nReqSubKind = nSubKind;
    m_nIndex = nIndex;
  }
  int GetRequestKind() const { return m_nReqKind; }
  int GetRequestSubKind() const { return m_nReqSubKind; }
  int GetSlotIndex() const { return m_nIndex; }
  void OnInplaceButtonDown() override;

 private:
  CSpotChartEx* m_pChart;
  CChildFrame* m_pOwner;
  int m_nReqKind = -1;
  int m_nReqSubKind = -1;
  int m_nIndex = -1;
};

// An on/off item that tells its listener (an extended chart) the group, slot and new state.
class CXTPPropertyGridItemNotifyBool : public CXTPPropertyGridItemBool {
 public:
  CXTPPropertyGridItemNotifyBool(UINT nID, BOOL bValue) : CXTPPropertyGridItemBool(nID, bValue) {}
  CXTPPropertyGridItemNotifyBool(LPCSTR lpszCaption, BOOL bValue) : CXTPPropertyGridItemBool(lpszCaption, bValue) {}
  void SetNotifyTags(CSpotChartEx* pListener, int nGroup, int nIndex) {
    m_pListener = pListener;
    m_nGroup = nGroup;
    m_nIndex = nIndex;
  }
  void SetBool(BOOL bValue) override;

 private:
  CSpotChartEx* m_pListener = nullptr;
  int m_nGroup = -1;
  int m_nIndex = -1;
};

// A file (library 10, Excel 12) chosen with the file dialog, or a DSN typed in (id 2801):
// no two objects of the window use the same one.
class CScriptFileDlgGridItem : public CXTPPropertyGridItem {
 public:
  CScriptFileDlgGridItem(UINT nID, LPCSTR lpszValue, CChildFrame* pOwner, int nKind, LPCSTR lpszDefExt = "",
                         LPCSTR lpszFilter = "");
  void SetValue(CString strValue) override;
  void OnInplaceButtonDown() override;
  BOOL OnDrawItemValue(CDC& dc, CRect rcValue) override;
  // A file chosen in the dialog: a file of the import folder by its name alone, any other
  // by its path; taken and reported when it differs from the value.
  void TakeChosenFile(const CString& path);
  // Program folder + "Spot\Import\".
  static CString ImportFolder();
  // What is drawn: the part after the last '\'.
  static CString DrawnText(const CString& value);

 private:
  CChildFrame* m_pOwner;
  int m_nKind;
  CString m_strDefExt;
  CString m_strFilter;
};

// A choice list of stored values bound to an integer.
class CXTPPropertyGridComboItem : public CXTPPropertyGridItem {
 public:
  CXTPPropertyGridComboItem(UINT nID, int* pBindIndex = nullptr);
  void SetValue(CString strValue) override;
  void OnBeforeInsert() override;
  virtual void SetIndexValue(int nValue);
  virtual int GetIndexValue() const { return m_nIndex; }
  virtual void BindToIndex(int* pBindIndex);

 private:
  int m_nIndex = 0;
  int* m_pBindIndex = nullptr;
};

// Fills a combo item's choices from the '|'-separated fields of a string with the stored
// values; the choice of the current value is the default, then shown.
void FillComboFromString(CXTPPropertyGridComboItem* pItem, UINT nStringID, int nCurrent, std::initializer_list<int> values);

// A whole number within a range (60007 outside it).
class CXTPPropertyGridNumberItem : public CXTPPropertyGridItemNumber {
 public:
  CXTPPropertyGridNumberItem(UINT nID, long nValue) : CXTPPropertyGridItemNumber(nID, nValue) {}
  void SetRange(int nMin, int nMax) {
    m_nMin = nMin;
    m_nMax = nMax;
  }
  int GetMin() const { return m_nMin; }
  int GetMax() const { return m_nMax; }
  void SetValue(CString strValue) override;

 private:
  int m_nMin = INT_MIN;
  int m_nMax = INT_MAX;
};

}  // namespace autostudio
