#pragma once
// The picture tools' property sheets: CPictureAssistToolSheet (colour and size of an arrow or a
// triangle), CPictureNumberSheet and CPictureSmileSheet (number or face, colour and size).
// They show nothing yet: each holds a copy of its tool's style and answers IDOK with it
// unchanged, or what SetNextAnswer gave it. SaveAsDefault writes the copy as the kind's
// default to the tools' settings file, as the sheets' default button does.
#include "platform/afxstr.h"
#include "stratlab/tools/pictures/pictures.h"

class CCanvas;
class CWnd;

class STRATLAB_API CPictureAssistToolSheet {
 public:
  CPictureAssistToolSheet(CWnd* pParent, CPicAssistTool* pTool, CCanvas* pCanvas);
  int DoModal();
  void SaveAsDefault();

  PICTURE_STYLE m_Style;

  // The next sheet's answer, and the style it ends with (null: unchanged).
  static void SetNextAnswer(int nAnswer, const PICTURE_STYLE* pStyle = nullptr);

 private:
  CWnd* m_pParent;
  CPicAssistTool* m_pTool;
  CCanvas* m_pCanvas;
};

// The number's and the face's sheets.
class STRATLAB_API CPictureMarkSheet {
 public:
  CPictureMarkSheet(CWnd* pParent, CPicAssistTool* pTool, CCanvas* pCanvas);
  int DoModal();

  PICTURE_MARK_STYLE m_Style;

  static void SetNextAnswer(int nAnswer, const PICTURE_MARK_STYLE* pStyle = nullptr);

 protected:
  CWnd* m_pParent;
  CPicAssistTool* m_pTool;
  CCanvas* m_pCanvas;
};

class STRATLAB_API CPictureNumberSheet : public CPictureMarkSheet {
 public:
  using CPictureMarkSheet::CPictureMarkSheet;
  void SaveAsDefault();
};

class STRATLAB_API CPictureSmileSheet : public CPictureMarkSheet {
 public:
  using CPictureMarkSheet::CPictureMarkSheet;
  void SaveAsDefault();
};
