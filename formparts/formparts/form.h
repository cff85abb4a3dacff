#pragma once
// CBaseForm: the in-memory form of one user screen and the reader and writer of its file.
// The file is one XML document, enciphered whole (formparts/encipheredxml.h):
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <Form FormName="..">
//     <Rect Left=".." Top=".." Right=".." Bottom=".."/>
//     <Property BkDSPKind=".." clrBkgnd=".." FixBkgnd=".." DLL=".." ... SecondScrnNum=".."/>
//     <ATTRS><TR NUM=".."/>...</ATTRS>            (only with a TR list)
//     <Controls><CTRL Type="..">...</CTRL>...</Controls>
//     <Script Language=".." EKey="..">code</Script>
//   </Form>
//
// The writer writes the children in that order and each element's attributes in a fixed
// order; the reader finds the children of Form by name and takes every child element of
// ATTRS and Controls, whatever its name.
//
// The form keeps no objects of its own: AddBaseObject, GetBaseObject and GetDrawBaseObject
// are the derived screen window's, which owns the objects LoadForm hands it.
//
// Loading fails in two ways. A file that is missing, unreadable, not enciphered or not XML
// leaves the form as it was and returns quietly. A file whose Form lacks a required element
// or attribute, holds a value that does not convert or a child that is not an element
// raises a _com_error to the caller; what was read before stays, objects already added
// included. Either way GetLoadError says why: the file, then the reason (the parser's line
// and column, or the element and attribute at fault), the same text as the raised error's
// description. A load that completes leaves it empty.
#include "formparts/baseobject.h"
#include "formparts/dragdrop.h"
#include "platform/afxwin.h"
#include "platform/ole2.h"

#ifndef FORMPARTS_API
#define FORMPARTS_API PLATFORM_EXPORT
#endif

class COleDataObject;
class CImageList;
// The host window's interface of a form (the user-screen runtime defines it); the form
// only keeps the pointer.
struct _IFBaseForm;

namespace formparts {

class FORMPARTS_API CBaseForm : public CWnd {
  DECLARE_DYNAMIC(CBaseForm)

 public:
  CBaseForm();
  ~CBaseForm() override;

  // Disable and enable the window.
  virtual void BeginModalState();
  virtual void EndModalState();

  // ---- The object list, kept by the derived window (empty here) ----
  virtual void AddBaseObject(CBaseObject* pObject);
  virtual CBaseObject* GetBaseObject(int nIndex);
  virtual CBaseObject* GetDrawBaseObject(int nIndex);
  // A new, cleared object for a control's Type (exact case), or null for an unknown type.
  virtual CBaseObject* GetNewBaseObject(CString strType);

  // ---- The file ----
  virtual void LoadForm(CString strPath);
  virtual void SaveForm(CString strPath);

  // ---- Settings ----
  virtual void SetBKDSPKind(int nKind);
  virtual int GetBKDSPKind();
  // Stores the colour and gives it to every object whose IsFixBkgnd is 0.
  virtual void SetBackgroundColor(COLORREF clr);
  virtual CRect GetRect();
  virtual void SetRect(CRect rect);
  virtual CRect GetActiveRect();
  virtual void SetActiveRect(CRect rect);

  // ---- Drawing ----
  virtual void DrawBackground(CDC* pDC, CRect rect);
  virtual void EraseBackground(CDC* pDC, CRect rect);
  // Each object of GetDrawBaseObject, in index order, into its GetRect.
  virtual void DrawObjects(CDC* pDC);
  virtual void Draw(CDC* pDC, CRect rect);
  virtual CRect GetDrawRect();
  // The form rect becomes (0, 0, cx, cy).
  virtual void SetLoadingSize(CSize size);

  virtual BOOL IsFixBkgnd();
  virtual void SetFixBkgnd(BOOL bFix);
  virtual void SetSizeMode(int nMode);
  virtual int GetSizeMode();
  virtual _IFBaseForm* GetIFBaseForm();
  virtual void SetIFBaseForm(_IFBaseForm* pIFBaseForm);

  // ---- Drag and drop, asked by the form's drop target; the base refuses every drop ----
  virtual DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
  virtual void OnDragLeave(CWnd* pWnd);
  virtual CImageList* OnCreateDragImageList(COleDataObject* pDataObject, CPoint point);

  // Called by LoadForm before and after a file is read.
  virtual void BaseFormPreCreate();
  virtual void BaseFormInitCreate();

  virtual void SetDLLForm(BOOL bDLL);
  virtual BOOL IsDLLForm();
  virtual void SetDLLName(CString strName);
  virtual CString GetDLLName();
  virtual void SetDLLArgument(CString strArgument);
  virtual CString GetDLLArgument();
  virtual TCHAR GetFormMode();
  virtual CString GetTranAccount(CString strAccount);
  virtual CString GetShortCode(int nIndex);
  virtual void SetSplitMode(int nMode);
  virtual int GetSplitMode();
  virtual void SetFirstScrnTitle(CString strTitle);
  virtual CString GetSecondScrnTitle();
  virtual void SetSecondScrnTitle(CString strTitle);
  virtual CString GetFirstScrnTitle();
  virtual void SetSplitterWidth(int nWidth);
  virtual int GetSplitterWidth();
  virtual void SetDefRect(CRect rect);
  virtual CRect GetDefRect();

  // ---- Plain operations ----
  CString GetFormName() const { return m_strFormName; }
  void SetFormName(CString strName) { m_strFormName = strName; }
  CString GetScreenNumber() const { return m_strScreenNumber; }
  void SetScreenNumber(CString strNumber) { m_strScreenNumber = strNumber; }
  CString GetScriptLanguage() const { return m_strScriptLanguage; }
  void SetScriptLanguage(CString strLanguage) { m_strScriptLanguage = strLanguage; }
  CString GetScriptCode() const { return m_strScriptCode; }
  // Stores the code, then rebuilds the event keys of the items' owners: "Screen" (any
  // case) the form's, another name the first object of that name (any case).
  void SetScriptCode(CString strCode, const CEventItemArray* pItems);
  // Rebuilds the form's event key from one entry list.
  void SetCheckItemArray(const CEventEntryArray* pEntries);
  COLORREF GetBackgroundColor() const { return m_clrBkgnd; }
  void SetThreadFlag(BOOL bUse) { m_bUseThread = bUse; }
  BOOL IsUseThread() const { return m_bUseThread; }
  void SetThreadSec(int nSec) { m_nThreadSec = nSec; }
  int GetThreadSec() const { return m_nThreadSec; }
  CString GetEventKey() const { return m_strEventKey; }
  // The TR numbers of ATTRS, in file order.
  CDWordArray& GetTRList() { return m_arTRList; }
  // The form window's drop target, which the screen window registers for itself.
  CBaseIDropTarget& GetDropTarget() { return m_dropTarget; }
  // Why the last LoadForm did not complete; empty after a complete load.
  CString GetLoadError() const { return m_strLoadError; }
  // The kind of that failure; for an XML error, where the parser stopped (1-based).
  enum LoadFailure { kLoadDone, kLoadCannotOpen, kLoadCannotDecipher, kLoadNotForm, kLoadXmlError, kLoadBadForm };
  LoadFailure GetLoadFailure() const { return m_nLoadFailure; }
  long GetLoadErrorLine() const { return m_nLoadErrorLine; }
  long GetLoadErrorColumn() const { return m_nLoadErrorColumn; }

  // FormName of the file's Form, read as LoadForm reads; no form is touched. Raises a
  // _com_error when the file has no Form (it cannot be read or is not a user-screen file)
  // or its Form has no FormName.
  static CString GetFormName(LPCTSTR lpszPath);

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

  CString m_strFormName;
  CString m_strScreenNumber;
  CString m_strScriptLanguage;
  CString m_strScriptCode;
  int m_nBkDSPKind;
  COLORREF m_clrBkgnd;
  CRect m_rect;
  CRect m_rectActive;
  BOOL m_bFixBkgnd;
  int m_nSizeMode;
  CDWordArray m_arTRList;
  CBaseIDropTarget m_dropTarget;
  BOOL m_bDLLForm;
  CString m_strDLLName;
  CString m_strDLLArgument;
  CString m_strEventKey;
  BOOL m_bUseThread;
  int m_nThreadSec;
  CString m_strFirstScrnTitle;
  CString m_strSecondScrnTitle;
  int m_nSplitMode;
  int m_nSplitterWidth;
  CRect m_rectDef;
  _IFBaseForm* m_pIFBaseForm;
  CString m_strLoadError;
  LoadFailure m_nLoadFailure = kLoadDone;
  long m_nLoadErrorLine = 0;
  long m_nLoadErrorColumn = 0;

 private:
  void ReadForm(IXMLDOMElementPtr pForm, const CString& strPath);
  // The failure kind of a document read (a DocumentRead) that gave no Form element.
  void NoteReadFailure(int nRead, IXMLDOMDocument2Ptr pDocument);
  void ReadProperty(IXMLDOMElementPtr pProperty);
  void ReadControls(IXMLDOMElementPtr pControls);
  IXMLDOMDocument2Ptr BuildDocument();
};

// A new synchronous DOM document for a form or its screen, or null after telling the user.
FORMPARTS_API IXMLDOMDocument2Ptr NewFormDocument();

}  // namespace formparts
