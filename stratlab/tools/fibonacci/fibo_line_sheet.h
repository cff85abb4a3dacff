#pragma once
// CFiboLineSheet (template 15018), the property sheet of the Fibonacci time zones with its
// one page "显示": style, colour, weight, 378 "数据显示" and 388 "上", enabled only while 378
// is ticked. The sheet edits its public record, which the tool fills before the modal run and
// takes back after any answer but Cancel; at OK the page with its box ticked writes the keys
// of FIBOLINE_SECTION.
#include "platform/afxstr.h"
#include "stratlab/tools/counting/fibonacci_line.h"
#include "stratlab/tools/fibonacci/fibo_pages.h"

class STRATLAB_API CFiboLinePage : public CFiboDisplayPageOf<FIBOLINE_STYLE> {
 public:
  CFiboLinePage();
  void SaveDefaults(const void* pRecord) override;
};

class STRATLAB_API CFiboLineSheet : public CToolSheetOf<FIBOLINE_STYLE> {
 public:
  CFiboLineSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent);

  CFiboLinePage& GetDisplayPage() { return m_DisplayPage; }

 private:
  CFiboLinePage m_DisplayPage;
};
