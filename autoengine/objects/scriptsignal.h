#pragma once
// The signal objects of the chart objects: Signal holds one signal of a chart's strategy,
// IncompleteSignal one of its incomplete signals. Read-only properties, readable only while
// the object holds a signal (valid); a chart object refills its embedded ones for each event.
#include "objects/scriptobject.h"

// One incomplete signal as a chart event carries it, the symbol already a display code.
struct INCOMPLETE_SIGNAL_ITEM {
  int signalType = 0;
  int aux = 0;
  int signalKind = 0;
  int count = 0;
  CString code;
  int date = 0;  // yyyymmdd
  int time = 0;  // read as unsigned
  double price = 0;
  CString name;
};

class CScriptSignal : public CScriptObject {
 public:
  int Initialize(CSpotCoreManager* pCore) override;
  const SCRIPT_CLASS* GetScriptClass() const override;

  CString m_strCode;
  int m_nApply = 0;
  int m_nCount = 0;
  int m_nDate = 0;
  CString m_strName;
  double m_dPrice = 0;
  int m_nSignalKind = 0;
  int m_nSignalType = 0;
  int m_nTime = 0;
  int m_bValid = 0;
};

class CScriptIncompleteSignal : public CScriptObject {
 public:
  int Initialize(CSpotCoreManager* pCore) override;
  const SCRIPT_CLASS* GetScriptClass() const override;
  // Takes the item's fields; valid is left as it was.
  void Fill(const INCOMPLETE_SIGNAL_ITEM& item);

  INCOMPLETE_SIGNAL_ITEM m_signal;
  int m_bValid = 0;
};
