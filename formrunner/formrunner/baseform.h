// _IFBaseForm: what a user screen asks of the window that hosts it. The runtime holds the
// host's interface in the form (CBaseForm::SetIFBaseForm) and calls the host only through
// it; the host windows implement it. The slot order is the interface.
#pragma once
#include "formrunner/export.h"
#include "platform/afxwin.h"

class COleDataObject;
class CImageList;

struct _IFBaseForm {
  // The form starts and ends being read; screenWindow is the screen's window.
  virtual void OnSetBaseFormPreCreate(CWnd* pScreenWnd) = 0;
  virtual void OnSetBaseFormInitCreate(CWnd* pScreenWnd) = 0;
  // A request of the facade pScreen (a CWrappingScreen), its 24-byte descriptor.
  virtual int OnSetBaseFormReqData(void* pScreen, BYTE* pDescriptor, int nContinuation) = 0;
  virtual int OnSetBaseFormReqUpdate(void* pReceiver, BYTE* pCodeList, long nMode) = 0;
  virtual int OnGetBaseFormCodeInfo(BYTE* pCodeInfo, int nKind, long lParam) = 0;
  virtual void OnSetBaseFormMoveWindow(void* pScreen, CRect rect) = 0;
  virtual CWnd* OnGetBaseFormScreenBaseWnd() = 0;
  virtual void OnSetBaseFormChangeCode(char* lpszCode, char* lpszOther) = 0;
  virtual void OnSetBaseFormStringtoStatusBar(CString strText) = 0;
  virtual void OnGetBaseFormSelTabColor(DWORD& clrFace, DWORD& clrText, DWORD& clrLine) = 0;
  virtual void OnSetBaseFormDataCodeList(void* pScreen, CString strEntries, long nSelector, long nTrCode) = 0;
  virtual int OnSetDLLReqData(void* wParam, void* lParam) = 0;
  virtual int OnSetDLLReqUpdate(void* wParam, void* lParam) = 0;
  virtual void OnOpenScreen(const char* lpszScreen, long nMode, long nDataId) = 0;
  virtual CString OnGetUserInfo(long nKind) = 0;
  virtual CImageList* OnGetBaseFormDragImageList(COleDataObject*, CPoint) { return nullptr; }
  virtual DWORD OnGetBaseFormDragOver(COleDataObject*, DWORD, CPoint) { return 0; }
  virtual BOOL OnGetBaseFormDrop(COleDataObject*, DWORD, CPoint) { return FALSE; }
  virtual void OnGetBaseFormDragLeave(CWnd*) {}
  virtual long OnGetBaseFormHostDateTime(long nKind) = 0;
  virtual CString OnGetBaseFormOrderShortCodeToFullCode(const char* lpszCode) = 0;
  virtual void OnDlgClose(int) {}
  virtual void OnSetBaseFormTitle(CString strTitle) = 0;
  virtual long OnGetBaseFormCommission() = 0;
  virtual long OnGetBaseFormTax(long nKind) = 0;
  virtual long OnGetBaseFormTradeUnit(long nCodeTable) = 0;
  virtual long OnGetBaseFormAccountKind(CString strAccount) = 0;
  virtual void OnSetBaseFormChangeMainTab(CString strScreen, CString strUnused) = 0;
  // Reads the head of a real-time push into a three-integer record.
  virtual void OnGetBaseFormAUTORCVINFO(void* pOut, BYTE* pPush) = 0;
  virtual CString OnGetBaseFormTranAccount(CString strAccount) = 0;
  virtual CString OnGetBaseFormDelayFlag(const char*) { return CString(); }
  virtual BOOL OnGetBaseFormCheckUserCert(int) { return FALSE; }
  virtual BOOL OnGetBaseFormCheckPrivateSecurity() { return FALSE; }
  virtual CString OnGetBaseFormShortCode(long nCodeInfo) = 0;
  virtual CString OnGetBaseFormGetCodeData(CString strCode, long nKind) = 0;
  virtual long OnGetBaseFormGetDecimalUnit(long nCodeInfo) = 0;
  virtual CString OnGetBaseFormGetCodeTableInfo(long nCodeTable, long nField) = 0;
  virtual long OnGetBaseFormGetCodeRecord(CString strCode) = 0;
  virtual long OnGetBaseFormBaseCodeInfo(long nCodeTable) = 0;
  virtual long OnGetBaseFormGetCodeRecordByShortCode(CString strCode, long nKind) = 0;
  virtual CString OnGetBaseFormGetThemeInfo(CString strTheme, long nKind) = 0;
  virtual void OnSetBaseFormSetDataInfo(long nKind, CString strValue) = 0;
  virtual void OnPopUpScreen(const char* lpszScreen, long nUnused, long nDataId, long nLeft, long nTop) = 0;
  virtual BOOL OnGetBaseFormInvestorConfirm(int, int) = 0;
  virtual CString OnGetBaseFormGetIOSNationName(CString strIsoCode) = 0;
  virtual void OnDestroyScreen(int nCode) = 0;

 protected:
  ~_IFBaseForm() = default;  // hosts own themselves; never deleted through this
};
