#pragma once
// The property sheets of the level tools: CQuadrantLineSheet (template 15035) and
// CTironeLevelSheet (15054), each with a property page (the span's times shown, the apply
// item, the extensions and, for the Tirone levels, the method) and a display page (line style,
// colour, weight and the four label switches). OK ends with IDOK only when a field other than
// the date-only flag changed; ticked default boxes write their keys even then. Each sheet
// class opens on the tab it last closed on. The sheet owns the apply list it is given.
#include <cstring>

#include "stratlab/tools/levels/level_tools.h"
#include "stratlab/tools/sheets/tool_sheet.h"
#include "widgetlegacy/colors.h"
#include "widgetlegacy/combos.h"

class CObList;

// The fields both property pages edit; the Tirone page adds the method.
class STRATLAB_API CLevelPropertyPage : public CToolPage {
 public:
  CLevelPropertyPage(UINT nIDTemplate, bool bTirone);
  void SetValues(const void* pRecord) override;
  int GetValues(void* pRecord) override;
  void SaveDefaults(const void* pRecord) override;

  TIRONE_PROPERTY m_Values;  // the page's part in the wider layout

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  bool m_bTirone;
  CString m_strStart, m_strEnd;
  CComboBox m_cbApply;
};

class STRATLAB_API CQuadrantLinePropertyPage : public CLevelPropertyPage {
 public:
  CQuadrantLinePropertyPage();
};

class STRATLAB_API CTironeLevelPropertyPage : public CLevelPropertyPage {
 public:
  CTironeLevelPropertyPage();
};

// The display page of both tools.
class STRATLAB_API CQuadrantLineStylePage : public CToolPenPage {
 public:
  CQuadrantLineStylePage();
  void SetValues(const void* pRecord) override;
  int GetValues(void* pRecord) override;
  void SaveDefaults(const void* pRecord) override;

  TIRONE_PROPERTY m_Values;

 protected:
  CQuadrantLineStylePage(UINT nIDTemplate, bool bTirone);
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnDisplayValue();
  DECLARE_MESSAGE_MAP()

  bool m_bTirone;
};

class STRATLAB_API CTironeLevelStylePage : public CQuadrantLineStylePage {
 public:
  CTironeLevelStylePage();
};

// What both sheets share: the apply list, the remembered tab and the OK rule.
class STRATLAB_API CLevelSheet : public CToolSheet {
 public:
  CLevelSheet(UINT nIDTemplate, const CString& strCaption, CToolObject* pTool, CWnd* pParent, int* pLastTab);
  ~CLevelSheet() override;

  // The owner indicator's plot names, owned from here on (null: none).
  void SetApplyItemList(CObList* pList);
  CObList* GetApplyItemList() const { return m_pApplyList; }

 protected:
  // Whether the edited copy differs from the record (the date-only flag aside).
  virtual bool Differs(const void* pLocal) = 0;
  void OnOK() override;

  CObList* m_pApplyList = nullptr;
};

// A level sheet over its record, with its property and display pages in that tab order; the
// record starts from the defaults file. A change is any field but the date-only flag.
template <class Record, class PropertyPage, class StylePage>
class CLevelSheetOf : public CLevelSheet {
 public:
  CLevelSheetOf(UINT nIDTemplate, const CString& strCaption, CToolObject* pTool, CWnd* pParent, int* pLastTab,
                void (*pLoadDefaults)(Record*))
      : CLevelSheet(nIDTemplate, strCaption, pTool, pParent, pLastTab) {
    AddToolPage(&m_PropertyPage);
    AddToolPage(&m_StylePage);
    pLoadDefaults(&m_Record);
  }

  Record m_Record;
  PropertyPage& GetPropertyPage() { return m_PropertyPage; }
  StylePage& GetStylePage() { return m_StylePage; }

 protected:
  void* SheetRecord() override { return &m_Record; }
  void* NewLocalCopy() override { return new Record(m_Record); }
  void CommitLocal(void* pLocal) override { m_Record = *static_cast<Record*>(pLocal); }
  void FreeLocal(void* pLocal) override { delete static_cast<Record*>(pLocal); }
  bool Differs(const void* pLocal) override {
    Record edited = *static_cast<const Record*>(pLocal);
    edited.dateOnly = m_Record.dateOnly;
    return std::memcmp(&edited, &m_Record, sizeof edited) != 0;
  }

  PropertyPage m_PropertyPage;
  StylePage m_StylePage;
};

class STRATLAB_API CQuadrantLineSheet
    : public CLevelSheetOf<QUADRANT_PROPERTY, CQuadrantLinePropertyPage, CQuadrantLineStylePage> {
 public:
  CQuadrantLineSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent);

  static int m_nLastTab;
};

class STRATLAB_API CTironeLevelSheet
    : public CLevelSheetOf<TIRONE_PROPERTY, CTironeLevelPropertyPage, CTironeLevelStylePage> {
 public:
  CTironeLevelSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent);

  static int m_nLastTab;
};
