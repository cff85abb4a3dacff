#pragma once
// The pages of the Fibonacci tools' sheets and of the sheets that share their records.
//
// A display page edits the display record at the head of the sheet's record: style combo 8035,
// colour picker 10623 and weight combo 8037 for its first three fields, one check box per
// further field; boxes that depend on "数据显示" (378) are enabled only while it is ticked.
//
// The input page (CFiboArcValue) shows the anchors' date-times in the statics 11129 and 11130
// and their values in the edits 10022 and 10023; only the values come back. Its default box
// stays hidden: anchor values are never defaults.
//
// The ratio page (CFiboArcProperty) edits up to eight levels: row i is box 9600 + i and edit
// 10022 + i holding the percentage with two decimals (empty: no level). "初始值" (10146) writes
// the tool's built-in levels into the rows; the table changes only at OK, where an empty text
// gives ratio 0 and flag 0 and any other text its value and the box, count adding the boxes.
//
// The input and ratio pages find their record in the sheet's at the offset they are given.
#include <cstddef>

#include "stratlab/tools/fibonacci/fibo_levels.h"
#include "stratlab/tools/sheets/tool_sheet.h"
#include "widgetlegacy/colors.h"
#include "widgetlegacy/combos.h"
#include "widgetlegacy/edits.h"

// A check box of a display page and the int32 field of the display record it edits.
struct FiboCheckBox {
  int id;
  int field;
};

class STRATLAB_API CFiboDisplayPage : public CToolPenPage {
 public:
  // pBoxes and pDependents are static tables (nDependents may be 0).
  CFiboDisplayPage(UINT nIDTemplate, const FiboCheckBox* pBoxes, int nBoxes, const int* pDependents, int nDependents);

 protected:
  // The display record's fields, lineStyle, lineColor and lineWeight first.
  virtual int32_t* Fields() = 0;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnShowValue();
  DECLARE_MESSAGE_MAP()


  const FiboCheckBox* m_pBoxes;
  int m_nBoxes;
  const int* m_pDependents;
  int m_nDependents;
};

// A display page over the display record Style, which heads the sheet's record.
template <class Style>
class CFiboDisplayPageOf : public CFiboDisplayPage {
 public:
  using CFiboDisplayPage::CFiboDisplayPage;
  void SetValues(const void* pRecord) override { m_Style = *static_cast<const Style*>(pRecord); }
  int GetValues(void* pRecord) override {
    *static_cast<Style*>(pRecord) = m_Style;
    return 1;
  }

  Style m_Style;

 protected:
  int32_t* Fields() override { return reinterpret_cast<int32_t*>(&m_Style); }
};

class STRATLAB_API CFiboArcValue : public CToolPage {
 public:
  // nOffset: where the ANCHOR_VALUE_INFO lies in the sheet's record; with bHideDefaultBox the
  // page's "设置为默认" box is hidden and disabled.
  CFiboArcValue(UINT nIDTemplate, size_t nOffset, bool bHideDefaultBox = false);

  void SetValues(const void* pRecord) override;
  // The edited values (when the page was opened) and the record copied out.
  int GetValues(void* pRecord) override;
  void SaveDefaults(const void* pRecord) override {}

  ANCHOR_VALUE_INFO m_Values;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  size_t m_nOffset;
  bool m_bHideDefaultBox;
  int m_nBase = 1;
  CString m_strStart, m_strEnd;
  CString m_strValue1, m_strValue2;
  widgetlegacy::CNumEdit m_edValue1, m_edValue2;
};

class STRATLAB_API CFiboArcProperty : public CToolPage {
 public:
  // nOffset: where the RATIO_TABLE lies in the sheet's record; pSection and pKeyStem name the
  // tool's ratio keys, pBuiltIn gives its built-in levels. The keys are read at once.
  CFiboArcProperty(UINT nIDTemplate, size_t nOffset, const char* pSection, const char* pKeyStem,
                   FIBO_LEVELS (*pBuiltIn)());

  // Keeps the table and shows it in the rows.
  void SetRatios(const RATIO_TABLE& table);
  // The rows as a table (see the file's opening comment).
  RATIO_TABLE GetRatios() const;

  void SetValues(const void* pRecord) override;
  int GetValues(void* pRecord) override;
  // The ratio keys of the record's table.
  void SaveDefaults(const void* pRecord) override;

  const RATIO_TABLE& GetTable() const { return m_Table; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnInitValues();
  DECLARE_MESSAGE_MAP()

  void ShowRow(int nRow, float fRatio, int nFlag);

  size_t m_nOffset;
  const char* m_pSection;
  const char* m_pKeyStem;
  FIBO_LEVELS (*m_pBuiltIn)();
  RATIO_TABLE m_Table;
  CString m_strRatio[kFiboLevelCount];
  int m_nFlag[kFiboLevelCount] = {};
  widgetlegacy::CNumEdit m_edRatio[kFiboLevelCount];
};
