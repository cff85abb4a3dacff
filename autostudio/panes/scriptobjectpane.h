#pragma once
// The strategy window's script-object pane: the list work the document relies on, without
// its tree yet. It makes Main when it is created, shows loaded objects and keeps the naming
// counters ahead of them, and places new objects: input parameters at the end, other kinds
// before the first input parameter, the option-data and reference-data objects right after Main.
#include <map>

#include "platform/afxwin.h"

namespace autostudio {

class CChildFrame;
class CSpotObject;
class CScriptPropertyPane;

class CScriptObjectPane : public CWnd {
 public:
  BOOL Create(CWnd* pParent, CChildFrame* pFrame, CScriptPropertyPane* pProperties);
  // An object the window just made and loaded: listed at the end; its kind's counter goes up.
  void AddLoadedObject(CSpotObject* pObject);
  // A new object of the kind; an empty name gives "<class><counter>".
  CSpotObject* AddObject(int nKind, LPCSTR lpszName);
  // The option-data (1) or reference-data (9) object, named after its class, after Main.
  CSpotObject* AddSingleObject(int nKind);
  // Deletes the first object of the kind; FALSE without one.
  BOOL RemoveObjectOfKind(int nKind);
  // An item record of the terminal, for the selected object; a taken one marks the strategy
  // modified.
  int OnSelectItem(const char* pRecord);
  // The selected object, whose properties the property pane shows.
  void SelectObject(CSpotObject* pObject);
  CSpotObject* GetSelectedObject() const { return m_pSelected; }
  // The object's entry shows the text (its name after a rename).
  void SetObjectText(CSpotObject* pObject, LPCSTR lpszText);
  int GetNamingCounter(int nKind) const;

 private:
  CChildFrame* m_pFrame = nullptr;
  CScriptPropertyPane* m_pProperties = nullptr;
  CSpotObject* m_pSelected = nullptr;
  std::map<int, int> m_counters;
};

}  // namespace autostudio
