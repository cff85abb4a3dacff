#pragma once
// The strategy window's script-object pane: a tool bar that adds objects of each kind,
// switches the option-data and reference-data objects and deletes the selected object, over
// a tree of the strategy's objects with the properties, methods and events the object
// information gives for each class. Selecting an object shows its properties, a member its
// description, in the property pane. It makes Main when it is created, shows loaded objects
// and keeps the naming counters ahead of them, and places new objects: input parameters at
// the end, other kinds before the first input parameter, the option-data and reference-data
// objects right after Main. A double click writes the entry's reference, call or event
// handler into the script; events whose handler the script holds show their own image.
#include <map>
#include <memory>
#include <vector>

#include "platform/afxbars.h"
#include "platform/afxcmn.h"
#include "platform/afxwin.h"
#include "hierview.h"

class CXTPPropExchangeXMLNode;

namespace autostudio {

class CAutostudioView;
class CChildFrame;
class CSpotObject;
class CScriptPropertyPane;
struct SPOT_MEMBER_INFO;

class CScriptObjectPane : public CWnd {
 public:
  enum NodeKind { kNodeObject = 1, kNodeProperty = 2, kNodeMethod = 3, kNodeEvent = 4 };
  // The item data of every tree entry.
  struct Node {
    int nKind = kNodeObject;
    Node* pOwner = nullptr;
    CSpotObject* pObject = nullptr;            // objects
    const SPOT_MEMBER_INFO* pMember = nullptr;  // members
  };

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
  // Selects the object's entry; its properties show in the property pane.
  void SelectObject(CSpotObject* pObject);
  CSpotObject* GetSelectedObject() const { return m_pSelected; }
  // The object's entry shows the text (its name after a rename).
  void SetObjectText(CSpotObject* pObject, LPCSTR lpszText);
  int GetNamingCounter(int nKind) const;
  CTreeGridCtrl& GetTree() { return m_wndTree; }
  CToolBar& GetToolBar() { return m_wndToolBar; }
  // The tree entry of an object; null when it has none.
  CTreeGridItem* FindObjectItem(const CSpotObject* pObject) const;
  // The display name of a data type: the field of string 60014 its name (blanks removed,
  // case ignored) gives.
  static CString GetTypeDisplayName(const CString& type);
  // Col0Width and Col1Width of the section ChildFrame_Pane_ScriptObject (100 when absent).
  void ExchangeSettings(CXTPPropExchangeXMLNode* pSection);

  // The commands 301 to 314 (tool bar; the window routes them here too).
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  void AddOfCommand(UINT nID);
  void SwitchObject(int nKind);
  void DeleteSelectedObject();
  // The script text of a double-clicked entry: an input parameter's name, "<object>.<property>",
  // "<object>.<method>(<parameters>)" (several prototypes: the one chosen from a pop-up menu),
  // or an event's handler, found when the script has it and written at its end otherwise.
  void DoubleClickItem(CTreeGridItem* hItem);
  // Events with a handler in the view's script get their image (after a strategy opened).
  void RefreshEventImages(CAutostudioView* pView);
  // Every event's image by whether the script has its handler (after each change of the text).
  void RefreshEventImages(const CString& strText);
  // The first menu entry of the prototypes' pop-up.
  static constexpr UINT kFirstPrototype = 395;

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnTreeDblClk(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnPrototype(UINT nID);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowObject(CSpotObject* pObject, CTreeGridItem* hAfter);
  CTreeGridItem* ItemBefore(const CSpotObject* pObject) const;
  void SelectionChanged(CTreeGridItem* hItem);
  void MarkModified();
  BOOL CanDeleteSelected() const;
  CAutostudioView* EditorView() const;
  // The event images: 4 with a handler in the text, else 3 (or left as they are, bClear FALSE).
  void UpdateEventImages(const CString& strScript, BOOL bClear);

  CChildFrame* m_pFrame = nullptr;
  CScriptPropertyPane* m_pProperties = nullptr;
  CSpotObject* m_pSelected = nullptr;
  std::map<int, int> m_counters;
  CTreeGridCtrl m_wndTree;
  CImageList m_imageList;
  CToolBar m_wndToolBar;
  std::vector<std::unique_ptr<Node>> m_nodes;
};

}  // namespace autostudio
