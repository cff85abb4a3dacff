// CQVPicture: the script-visible picture, a file of the image folder stretched to the client
// area.
#include "formparts/panels.h"
#include "formrunner/controls.h"
#include "platform/winfile.h"

namespace {

using platform::AutomationClass;
using platform::AutomationMember;

// CurrentFolder gives no trailing separator for an ordinary folder, so the constant brings its
// own, and it ends in one so that a bare name can follow. With C:\App as the current folder,
// logo.bmp becomes C:\App\SysFiles\default\Image\logo.bmp.
constexpr char kImageFolder[] = "\\SysFiles\\default\\Image\\";

// {8C67E2B3-E16C-4E1A-BCF1-F22CD73F90C6}
constexpr CLSID kPictureClsid = {0x8C67E2B3, 0xE16C, 0x4E1A, {0xBC, 0xF1, 0xF2, 0x2C, 0xD7, 0x3F, 0x90, 0xC6}};
// {9057FB91-8F6B-4B59-ADBE-55D45DAF94DC}
constexpr IID kPictureDispatch = {0x9057FB91, 0x8F6B, 0x4B59, {0xAD, 0xBE, 0x55, 0xD4, 0x5D, 0xAF, 0x94, 0xDC}};
// {ECDB95B9-7A2B-467D-865E-63806B6230DD}
constexpr IID kPictureEvents = {0xECDB95B9, 0x7A2B, 0x467D, {0x86, 0x5E, 0x63, 0x80, 0x6B, 0x62, 0x30, 0xDD}};

// SetBitmap has its own case in InvokeMember, while ShowWindow falls through to
// InvokeWindowMember. The last list is empty because this class declares no events.
const AutomationClass kPictureClass{
    "QVPicture",
    kPictureClsid,
    kPictureDispatch,
    kPictureEvents,
    {
        {"SetBitmap", AutomationMember::kMethod, VT_EMPTY, {VT_BSTR}},
        {"ShowWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
    },
    {},
};
FORMRUNNER_REGISTER_CLASS(kPictureClass);

CString CurrentFolder() {
  char buffer[MAX_PATH * 2] = {};
  const DWORD n = ::GetCurrentDirectory(sizeof(buffer), buffer);
  // The call returns 0 on failure and the needed size, terminator included, when the buffer is too
  // short. Just a value strictly between the two means that the buffer holds a complete path.
  return n > 0 && n < sizeof(buffer) ? CString(buffer) : CString();
}

}  // namespace

IMPLEMENT_DYNAMIC(CQVPicture, CStatic)

BEGIN_MESSAGE_MAP(CQVPicture, CStatic)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CQVPicture::CQVPicture() : CScriptControl(kPictureClass, this) {}

CQVPicture::~CQVPicture() {
  // Destroying the window here, while the object is still a CQVPicture, lets OnDestroy run and
  // free the bitmap. In a base destructor this class's message map would no longer apply.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

void CQVPicture::CreateControl(CWnd* pParent) {
  auto* object = static_cast<formparts::CBasePicture*>(m_pBaseObject);
  if (object == nullptr || pParent == nullptr) return;
  DWORD style = GetWindowStyle() | SS_BITMAP;
  if (object->IsUseBorder()) style |= WS_BORDER;
  if (!Create("", style, object->GetRect(), pParent, static_cast<UINT>(object->GetCtrlID()))) return;
  // This must follow Create, because LoadPicture refuses to work without a window and takes the
  // bitmap size from its client area.
  LoadPicture(object->GetFileName());
}

BOOL CQVPicture::IsSafePictureName(const CString& strName) {
  if (strName.IsEmpty() || strName == "." || strName == "..") return FALSE;
  for (const char* p = strName.GetString(); *p != '\0'; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') return FALSE;
  // Names with two dots in a row are refused anywhere, so a..b.bmp fails here although it passed
  // the loop.
  return strName.Find("..") < 0;
}

CString CQVPicture::PicturePathOf(const CString& strName) { return CurrentFolder() + kImageFolder + strName; }

BOOL CQVPicture::LoadPicture(const CString& strName) {
  if (strName.IsEmpty() || GetSafeHwnd() == nullptr) return FALSE;
  // The name comes from the form or the script: it may name a file of the folder only.
  if (!IsSafePictureName(strName)) {
    WriteScriptLogF("### Picture %s: not a file name of the image folder ###", strName.GetString());
    return FALSE;
  }
  const CString path = PicturePathOf(strName);
  const DWORD attributes = ::GetFileAttributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return FALSE;
  CRect client;
  GetClientRect(&client);
  // The bitmap is scaled once, to the client size at load time. No size handler reloads it, so a
  // later resize keeps the old pixels.
  auto* bitmap = static_cast<HBITMAP>(
      ::LoadImage(nullptr, path, IMAGE_BITMAP, client.Width(), client.Height(), LR_LOADFROMFILE));
  if (bitmap == nullptr) return FALSE;
  // SetBitmap hands back the previous handle, which the control does not free. It is deleted after
  // the new one is in place, so the window never holds a deleted bitmap.
  HBITMAP old = SetBitmap(bitmap);
  if (old != nullptr && old != bitmap) ::DeleteObject(old);
  return TRUE;
}

void CQVPicture::OnDestroy() {
  // The bitmap is detached before it is deleted, and this is done while the window still exists to
  // answer.
  HBITMAP bitmap = SetBitmap(nullptr);
  if (bitmap != nullptr) ::DeleteObject(bitmap);
  CStatic::OnDestroy();
}

HRESULT CQVPicture::InvokeMember(DISPID id, WORD, std::vector<VARIANT>& args, VARIANT*) {
  switch (id) {
    case memberSetBitmap:
      // A refused or missing file keeps the picture already shown, and the script still receives
      // S_OK.
      LoadPicture(ArgText(args[0]));
      return S_OK;
    default:
      return InvokeWindowMember(this, id, args);
  }
}
