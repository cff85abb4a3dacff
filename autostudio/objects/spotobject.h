#pragma once
// The design-time script objects: each wraps one data object of the automation base, shows
// its settings in the property grid (every accepted edit written into the data object at
// once), takes the symbol the terminal sends for it, and saves and loads it in the strategy
// file.
#include <functional>
#include <memory>
#include <vector>

#include "autoshared/objects.h"
#include "platform/afxwin.h"
#include "platform/msxml.h"
#include "toolkitpro/xtppropertygrid.h"

namespace autostudio {

class CChildFrame;
class CCheckScriptChartPropItem;

class CSpotObject {
 public:
  explicit CSpotObject(autoshared::CBaseObject* pData) : m_pData(pData) {}
  CSpotObject(const CSpotObject&) = delete;
  CSpotObject& operator=(const CSpotObject&) = delete;
  virtual ~CSpotObject();

  // Empties the property grid and fills it with the object's categories and items.
  virtual void BuildProperties(CXTPPropertyGrid* pGrid);
  // An item record of the terminal for this object (four 256-byte fields: name, code, short
  // code, exchange): 1 taken; the base takes none.
  virtual int OnSelectItem(const char* pRecord);
  // 1 when the data object appended its element.
  virtual int SaveObject(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pParent);
  virtual int LoadObject(IXMLDOMElementPtr pElement);

  CString GetName() const { return m_pData->GetObjectName(); }
  void SetName(LPCSTR lpszName) { m_pData->SetObjectName(lpszName); }
  CString GetClassName() const { return m_pData->GetClassName(); }
  int GetKind() const { return m_pData->GetObjectID(); }
  autoshared::CBaseObject* GetData() const { return m_pData.get(); }

  CChildFrame* m_pOwner = nullptr;

 protected:
  // The common category 2000 with the name item 2001; read-only for Main and Reference, and
  // for Option while the option table is empty.
  void BuildCommon(CXTPPropertyGrid* pGrid);
  // Whether this object's items are the ones the grid shows now.
  BOOL IsShown() const { return m_pShownGrid != nullptr && m_pShownGrid->GetContentOwner() == this; }
  // The grid the object last filled.
  CXTPPropertyGrid* m_pShownGrid = nullptr;

 private:
  std::unique_ptr<autoshared::CBaseObject> m_pData;
};

// One wrapper class per kind.
class CSpotMainAPI : public CSpotObject { using CSpotObject::CSpotObject; };
class CSpotInputVar : public CSpotObject {
 public:
  using CSpotObject::CSpotObject;
  void BuildProperties(CXTPPropertyGrid* pGrid) override;
};

// Kinds 3 and 15: a symbol chosen in the terminal, and the day counts, over the symbol and the
// periods both data objects keep.
class CSpotSymbolObject : public CSpotObject {
 public:
  using CSpotObject::CSpotObject;
  int OnSelectItem(const char* pRecord) override;

 protected:
  autoshared::CBaseMarketData* Market() const;
  // The common category, then 2200 (name, code and the kind's third item: its text and where
  // an edit of it goes) and 2204 (day data and its count), within the historical range read
  // into nMin and nMax.
  void BuildSymbol(CXTPPropertyGrid* pGrid, LPCSTR lpszRequest, UINT nThirdID, const CString& strThird,
                   std::function<void(const CString&)> setThird, int& nMin, int& nMax);
  CXTPPropertyGridItem* m_pNameItem = nullptr;
  CXTPPropertyGridItem* m_pCodeItem = nullptr;
  CXTPPropertyGridItem* m_pThirdItem = nullptr;  // short code (3), FDM (15)
};

// The investor days too, when the settings offer the reference object.
class CSpotStock : public CSpotSymbolObject {
 public:
  using CSpotSymbolObject::CSpotSymbolObject;
  void BuildProperties(CXTPPropertyGrid* pGrid) override;
};

class CSpotFX : public CSpotSymbolObject {
 public:
  using CSpotSymbolObject::CSpotSymbolObject;
  void BuildProperties(CXTPPropertyGrid* pGrid) override;
};

class CSpotOptionData : public CSpotObject {
 public:
  using CSpotObject::CSpotObject;
  void BuildProperties(CXTPPropertyGrid* pGrid) override;
  // The product changed (item 3401): the months start empty, the monthly items take the new
  // product's months, the k-th of them (when it has one) as their value and the data's month.
  void OnGoodsChanged(CXTPPropertyGrid* pGrid);
  // Monthly item k changed: the data's k-th month is its text without '/'.
  void OnMonthChanged(CXTPPropertyGridItem* pItem);
  // The months of each monthly item.
  const std::vector<std::vector<CString>>& GetMonthLists() const { return m_monthLists; }

 private:
  std::vector<std::vector<CString>> m_monthLists;
};

class CSpotAccount : public CSpotObject {
 public:
  using CSpotObject::CSpotObject;
  void BuildProperties(CXTPPropertyGrid* pGrid) override;
};
class CSpotChart : public CSpotObject {
 public:
  using CSpotObject::CSpotObject;
  void BuildProperties(CXTPPropertyGrid* pGrid) override;
};
// The extended chart: the base symbol (Data1), ten reference-symbol slots (Data2 to Data11),
// five indicator slots and a trading system, shown in the grid; slots switch on in order, and
// symbols, indicators and systems come from the terminal.
class CSpotChartEx : public CSpotObject {
 public:
  using CSpotObject::CSpotObject;
  void BuildProperties(CXTPPropertyGrid* pGrid) override;
  // The terminal's symbol for the item waiting for one: 1 in every case.
  int OnSelectItem(const char* pRecord) override;
  // A chart-property item's button: nonzero when something was obtained.
  virtual int RequestChartItem(CCheckScriptChartPropItem* pItem);
  // An on/off item of a slot (group 1 reference data, 2 indicators, 3 system use) switched.
  virtual void OnSlotSwitched(int nGroup, int nSlot, BOOL bState);

  // The exchange file (the program folder's PropertMan.dat unless a test sets another).
  void SetExchangeFile(const CString& strPath) { m_strExchangeFile = strPath; }
  CString GetExchangeFile() const;
  const std::vector<CString>& GetIndicatorNames() const { return m_indicatorNames; }
  const std::vector<CString>& GetReferenceCodes() const { return m_referenceCodes; }

 protected:
  // Sends the request record to the terminal and answers what it answered (a test's seam).
  virtual int SendChartProperty(void* pRecord, int cbRecord);
  // The ReqItemForChart request (a test's seam).
  virtual int SendItemRequest();

 private:
  autoshared::CBaseChartEx* Chart() const;
  void BuildReferenceCategory(CXTPPropertyGrid* pGrid);
  void BuildIndicatorCategory(CXTPPropertyGrid* pGrid);
  // The summary of the system settings; the grid keeps its scroll position.
  void FillSummary();
  // Reads the terminal's answer for a system (kind 1) or an indicator slot (kind 0): FALSE,
  // and nothing changed, when the file cannot be opened or is damaged.
  BOOL TakeAnswer(int nKind, int nSlot);

  CXTPPropertyGridItem* m_pReferenceCategory = nullptr;
  CXTPPropertyGridItem* m_pIndicatorCategory = nullptr;
  CXTPPropertyGridItem* m_pSystemCategory = nullptr;
  CCheckScriptChartPropItem* m_pPendingItem = nullptr;
  CXTPPropertyGridItem* m_pSystemSettings = nullptr;
  CXTPPropertyGridItem* m_pSystemName = nullptr;
  CXTPPropertyGridItem* m_pParameters = nullptr;
  CXTPPropertyGridItem* m_pPyramiding = nullptr;
  CXTPPropertyGridItem* m_pEntrySettings = nullptr;
  CXTPPropertyGridItem* m_pCostQuantity = nullptr;
  CXTPPropertyGridItem* m_pContracts = nullptr;
  CXTPPropertyGridItem* m_pCapital = nullptr;
  CXTPPropertyGridItem* m_pUnitCount = nullptr;
  CXTPPropertyGridItem* m_pForcedExit = nullptr;
  CXTPPropertyGridItem* m_pStopLoss = nullptr;
  CXTPPropertyGridItem* m_pTrailingStop = nullptr;
  CXTPPropertyGridItem* m_pInactivityStop = nullptr;
  CXTPPropertyGridItem* m_pEndOfDay = nullptr;
  CXTPPropertyGridItem* m_pExitTiming = nullptr;
  CXTPPropertyGridItem* m_pProfitTarget = nullptr;
  std::vector<CString> m_indicatorNames;
  std::vector<CString> m_referenceCodes;
  // The slot of the pending symbol item (-1 the base symbol, -2 none), kept for an answer
  // that comes after the grid moved on.
  int m_nPendingSlot = -2;
  CString m_strExchangeFile;
};

// The summary's texts of the system settings.
namespace chartsummary {
// Six decimals, trailing zeros removed, and the point when nothing follows it.
CString Number(double dValue);
CString StopLoss(const autoshared::STOP_LOSS& stop);
CString TrailingStop(const autoshared::STOP_TRAILING& stop);
CString ProfitTarget(const autoshared::STOP_PROFITTARGET& stop);
CString InactivityStop(const autoshared::STOP_INACTIVITY& stop);
CString EndOfDayExit(const autoshared::STOP_ENDOFDAY& stop);
CString ExitTiming(int nTiming);
}  // namespace chartsummary

class CSpotReferenceData : public CSpotObject { using CSpotObject::CSpotObject; };
class CSpotLibrary : public CSpotObject {
 public:
  using CSpotObject::CSpotObject;
  void BuildProperties(CXTPPropertyGrid* pGrid) override;
};
class CSpotDataBase : public CSpotObject {
 public:
  using CSpotObject::CSpotObject;
  void BuildProperties(CXTPPropertyGrid* pGrid) override;
};
class CSpotExcel : public CSpotObject {
 public:
  using CSpotObject::CSpotObject;
  void BuildProperties(CXTPPropertyGrid* pGrid) override;
};
class CSpotDDE : public CSpotObject {
 public:
  using CSpotObject::CSpotObject;
  void BuildProperties(CXTPPropertyGrid* pGrid) override;
};
class CSpotGrid : public CSpotObject {
 public:
  using CSpotObject::CSpotObject;
  void BuildProperties(CXTPPropertyGrid* pGrid) override;
};
// The base behaviour only; nothing creates it.
class CSpotOrder : public CSpotObject { using CSpotObject::CSpotObject; };

// The day-count range of .\autostudio.ipc [MarketData] HistoricalMinCount (default 1) and
// HistoricalMaxCount (default 100).
void ReadHistoricalRange(int& nMin, int& nMax);

// The wrapper of a kind with a new data object of that kind; null for 5, 6 and outside 0 to 15.
CSpotObject* CreateSpotObject(int nKind);

}  // namespace autostudio
