#pragma once
// A host of user screens for tests, benchmarks and fuzz targets: every operation of the host
// interface answers its neutral result (0, an empty text, nothing done). A test host derives
// from it and overrides what it records or answers.
#include "formrunner/baseform.h"

class CNeutralHost : public _IFBaseForm {
 public:
  void OnSetBaseFormPreCreate(CWnd*) override {}
  void OnSetBaseFormInitCreate(CWnd*) override {}
  int OnSetBaseFormReqData(void*, BYTE*, int) override { return 0; }
  int OnSetBaseFormReqUpdate(void*, BYTE*, long) override { return 0; }
  int OnGetBaseFormCodeInfo(BYTE*, int, long) override { return 0; }
  void OnSetBaseFormMoveWindow(void*, CRect) override {}
  CWnd* OnGetBaseFormScreenBaseWnd() override { return nullptr; }
  void OnSetBaseFormChangeCode(char*, char*) override {}
  void OnSetBaseFormStringtoStatusBar(CString) override {}
  void OnGetBaseFormSelTabColor(DWORD&, DWORD&, DWORD&) override {}
  void OnSetBaseFormDataCodeList(void*, CString, long, long) override {}
  int OnSetDLLReqData(void*, void*) override { return 0; }
  int OnSetDLLReqUpdate(void*, void*) override { return 0; }
  void OnOpenScreen(const char*, long, long) override {}
  CString OnGetUserInfo(long) override { return CString(); }
  long OnGetBaseFormHostDateTime(long) override { return 0; }
  CString OnGetBaseFormOrderShortCodeToFullCode(const char*) override { return CString(); }
  void OnSetBaseFormTitle(CString) override {}
  long OnGetBaseFormCommission() override { return 0; }
  long OnGetBaseFormTax(long) override { return 0; }
  long OnGetBaseFormTradeUnit(long) override { return 0; }
  long OnGetBaseFormAccountKind(CString) override { return 0; }
  void OnSetBaseFormChangeMainTab(CString, CString) override {}
  void OnGetBaseFormAUTORCVINFO(void*, BYTE*) override {}
  CString OnGetBaseFormTranAccount(CString) override { return CString(); }
  CString OnGetBaseFormShortCode(long) override { return CString(); }
  CString OnGetBaseFormGetCodeData(CString, long) override { return CString(); }
  long OnGetBaseFormGetDecimalUnit(long) override { return 0; }
  CString OnGetBaseFormGetCodeTableInfo(long, long) override { return CString(); }
  long OnGetBaseFormGetCodeRecord(CString) override { return 0; }
  long OnGetBaseFormBaseCodeInfo(long) override { return 0; }
  long OnGetBaseFormGetCodeRecordByShortCode(CString, long) override { return 0; }
  CString OnGetBaseFormGetThemeInfo(CString, long) override { return CString(); }
  void OnSetBaseFormSetDataInfo(long, CString) override {}
  void OnPopUpScreen(const char*, long, long, long, long) override {}
  BOOL OnGetBaseFormInvestorConfirm(int, int) override { return FALSE; }
  CString OnGetBaseFormGetIOSNationName(CString) override { return CString(); }
  void OnDestroyScreen(int) override {}
};
