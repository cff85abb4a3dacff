#pragma once
// The bar-pattern dialog: names and explains the candle patterns of a marked bar's pattern
// code from the definition file .\DATA\PTN\BarPattern.xml, with a picture of the last bars
// up to that bar. A pattern code packs up to three pattern indexes (1 to 99) as two-digit
// decimal groups, the first pattern leftmost: 1203 names 12 and 3.
#include "platform/afxwin.h"
#include "stratengine/dialogs.h"
#include "stratlab/canvas/dspbarstatic.h"
#include "stratlab/shell/module.h"

class STRATLAB_API CBarPatternDlg : public CDefDlg {
 public:
  enum : UINT { IDD = 832, kPicture = 10251, kName = 10249, kDescription = 10022, kList = 390 };

  explicit CBarPatternDlg(CWnd* pParent);
  ~CBarPatternDlg() override;

  // The pattern index in group 0, 1 or 2 of a code; 0 when there is none.
  static int GetPatternIndex(int nCode, int nPosition);
  // "name|" for every pattern of the code the file defines; empty when the file cannot be
  // read or defines none of them.
  static CString GetPatternNames(int nCode);
  // The definition file under the current folder.
  static CString GetDefinitionPath();

  // Forwarded to the picture; called before the dialog is shown.
  void SetBars(CDataObjectArray* pBars, int nLastIndex, int nBarCount) {
    m_BarStatic.SetBars(pBars, nLastIndex, nBarCount);
  }
  void SetBarColors(COLORREF clrUp, COLORREF clrDown, COLORREF clrUpFill, COLORREF clrDownFill, int bUpFilled,
                    int bDownFilled);
  void SetPatternCode(int nCode) { m_nPatternCode = nCode; }
  int GetPatternCode() const { return m_nPatternCode; }
  // Whether the caller passed a candle style (the picture's defaults otherwise).
  bool HasBarColors() const { return m_bColors; }
  CDSPBarStatic& GetBarPicture() { return m_BarStatic; }
  const CStringArray& GetDescriptions() const { return m_Descriptions; }

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void FillPatterns(int nCode);
  afx_msg void OnSelChangePatternList();
  DECLARE_MESSAGE_MAP()

  CFont m_NameFont;
  CDSPBarStatic m_BarStatic;
  int m_nPatternCode = -1;
  CStringArray m_Descriptions;
  bool m_bColors = false;
};
