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

// One signal of a chart's strategy as its event carries it, the symbol already a display code.
struct SIGNAL_ITEM {
  CString code;
  int apply = 0;
  int count = 0;
  int date = 0;  // yyyymmdd
  CString name;
  double price = 0;
  int signalKind = 0;
  int signalType = 0;
  int time = 0;  // read as unsigned
};

// What both signal objects are: one item, valid while a chart's event hands it to the script.
template <class Item>
class CScriptSignalOf : public CScriptObject {
 public:
  // The instance from the class's table, whether or not the catalogue lists the class.
  int Initialize(CSpotCoreManager* pCore) override { return InitializeFromTable(pCore, false); }
  // Takes the item's fields; valid is left as it was.
  void Fill(const Item& item) { m_signal = item; }

  Item m_signal;
  int m_bValid = 0;
};

class CScriptSignal : public CScriptSignalOf<SIGNAL_ITEM> {
 public:
  const SCRIPT_CLASS* GetScriptClass() const override;
};

class CScriptIncompleteSignal : public CScriptSignalOf<INCOMPLETE_SIGNAL_ITEM> {
 public:
  const SCRIPT_CLASS* GetScriptClass() const override;
};
