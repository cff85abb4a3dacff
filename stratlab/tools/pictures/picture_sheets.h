#pragma once
// The picture tools' property sheets, one page "显示" each: CPictureAssistToolSheet (colour and
// size of an arrow or a triangle), CPictureNumberSheet and CPictureSmileSheet (symbol, colour
// and size of a number or a face). Each is given the tool's kind, keeps the page it allocates
// for that kind and, with "设置为默认" ticked, stores the record in the kind's section of the
// tools' defaults file at OK. The sheets keep no tool; the tool copies its style into m_Record
// before the run and takes it back after OK.
#include <memory>

#include "stratlab/tools/pictures/pictures.h"
#include "stratlab/tools/sheets/tool_sheet.h"
#include "widgetlegacy/colors.h"
#include "widgetlegacy/combos.h"

// The arrows' and triangles' page.
class STRATLAB_API CPictureAssistToolStylePage : public CToolRecordPage<PICTURE_STYLE> {
 public:
  explicit CPictureAssistToolStylePage(int nKind);
  void SaveDefaults(const void* pRecord) override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  int m_nKind;
  widgetlegacy::CTivColorPicker m_cpColor;
  CComboBox m_cbSize;
};

// The number's and the face's page: nPictureKind 1 draws the symbol combo's items as numbers
// (ten of them), 0 as faces (three).
class STRATLAB_API CPictureSymbolStylePage : public CToolRecordPage<PICTURE_SYMBOL_STYLE> {
 public:
  void SaveDefaults(const void* pRecord) override;

 protected:
  CPictureSymbolStylePage(UINT nIDTemplate, int nKind, int nPictureKind, int nSymbols);
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  int m_nKind;
  int m_nPictureKind;
  int m_nSymbols;
  widgetlegacy::CBitmapComboBox m_cbSymbol;
  widgetlegacy::CTivColorPicker m_cpColor;
  CComboBox m_cbSize;
};

class STRATLAB_API CPictureNumberStylePage : public CPictureSymbolStylePage {
 public:
  explicit CPictureNumberStylePage(int nKind);
};

class STRATLAB_API CPictureSmileStylePage : public CPictureSymbolStylePage {
 public:
  explicit CPictureSmileStylePage(int nKind);
};

class STRATLAB_API CPictureAssistToolSheet : public CToolSheetOf<PICTURE_STYLE> {
 public:
  CPictureAssistToolSheet(int nKind, const CString& strCaption, CWnd* pParent);
  ~CPictureAssistToolSheet() override;
  int GetKind() const { return m_nKind; }
  CPictureAssistToolStylePage& GetStylePage() { return *m_pPage; }

 private:
  int m_nKind;
  std::unique_ptr<CPictureAssistToolStylePage> m_pPage;
};

// The number's and the face's sheets share their opening and OK.
template <class Page>
class CPictureSymbolSheetOf : public CToolSheetOf<PICTURE_SYMBOL_STYLE> {
 public:
  CPictureSymbolSheetOf(UINT nIDTemplate, int nKind, const CString& strCaption, CWnd* pParent,
                        void (*pLoad)(PICTURE_SYMBOL_STYLE*))
      : CToolSheetOf<PICTURE_SYMBOL_STYLE>(nIDTemplate, strCaption, nullptr, pParent),
        m_nKind(nKind),
        m_pPage(new Page(nKind)) {
    AddToolPage(m_pPage.get());
    pLoad(&m_Record);
  }
  int GetKind() const { return m_nKind; }
  Page& GetStylePage() { return *m_pPage; }

 private:
  int m_nKind;
  std::unique_ptr<Page> m_pPage;
};

class STRATLAB_API CPictureNumberSheet : public CPictureSymbolSheetOf<CPictureNumberStylePage> {
 public:
  CPictureNumberSheet(int nKind, const CString& strCaption, CWnd* pParent);
};

class STRATLAB_API CPictureSmileSheet : public CPictureSymbolSheetOf<CPictureSmileStylePage> {
 public:
  CPictureSmileSheet(int nKind, const CString& strCaption, CWnd* pParent);
};
