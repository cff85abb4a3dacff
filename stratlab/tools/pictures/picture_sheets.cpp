#include "stratlab/tools/pictures/picture_sheets.h"

#include "platform/afxwin.h"

namespace {

constexpr const char* kSettingsFile = ".\\AssistToolIniDefine.ini";

template <class Style>
struct NextAnswer {
  int answer = IDOK;
  bool withStyle = false;
  Style style;

  void Set(int nAnswer, const Style* pStyle) {
    answer = nAnswer;
    withStyle = pStyle != nullptr;
    if (pStyle) style = *pStyle;
  }
  int Take(Style* pStyle) {
    const int taken = answer;
    if (withStyle) *pStyle = style;
    answer = IDOK;
    withStyle = false;
    return taken;
  }
};

NextAnswer<PICTURE_STYLE> g_PictureAnswer;
NextAnswer<PICTURE_MARK_STYLE> g_MarkAnswer;

void WriteInt(const char* section, const char* key, int value) {
  CString text;
  text.Format("%d", value);
  ::WritePrivateProfileString(section, key, text, kSettingsFile);
}

}  // namespace

CPictureAssistToolSheet::CPictureAssistToolSheet(CWnd* pParent, CPicAssistTool* pTool, CCanvas* pCanvas)
    : m_pParent(pParent), m_pTool(pTool), m_pCanvas(pCanvas) {}

void CPictureAssistToolSheet::SetNextAnswer(int nAnswer, const PICTURE_STYLE* pStyle) { g_PictureAnswer.Set(nAnswer, pStyle); }

int CPictureAssistToolSheet::DoModal() { return g_PictureAnswer.Take(&m_Style); }

void CPictureAssistToolSheet::SaveAsDefault() {
  const char* section = PictureSection(m_pTool ? m_pTool->GetObjectKind() : 0);
  WriteInt(section, "picture_linecolor", m_Style.color);
  WriteInt(section, "picture_linesize", m_Style.size);
}

CPictureMarkSheet::CPictureMarkSheet(CWnd* pParent, CPicAssistTool* pTool, CCanvas* pCanvas)
    : m_pParent(pParent), m_pTool(pTool), m_pCanvas(pCanvas) {}

void CPictureMarkSheet::SetNextAnswer(int nAnswer, const PICTURE_MARK_STYLE* pStyle) { g_MarkAnswer.Set(nAnswer, pStyle); }

int CPictureMarkSheet::DoModal() { return g_MarkAnswer.Take(&m_Style); }

void CPictureNumberSheet::SaveAsDefault() {
  const char* section = PictureSection(TOOL_KIND_NUMBER);
  WriteInt(section, "Picture_Number_Type", m_Style.kind);
  WriteInt(section, "PIcture_Number_Color", m_Style.color);
  WriteInt(section, "PIcture_Number_Size", m_Style.size);
}

void CPictureSmileSheet::SaveAsDefault() {
  const char* section = PictureSection(TOOL_KIND_SMILE);
  WriteInt(section, "Picture_Smile_Type", m_Style.kind);
  WriteInt(section, "PIcture_Smile_Color", m_Style.color);
  WriteInt(section, "PIcture_Smile_Size", m_Style.size);
}
