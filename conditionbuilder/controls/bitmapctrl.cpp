// CBitmapCtrl: a bitmap file stretched over a static control.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "conditionbuilder/itemwindows.h"
#include "legacykit.h"
#include "platform/winfile.h"

namespace {

constexpr size_t kFileHeaderSize = 14;
// The file is read this far into its buffer, so that the info header after the 14-byte
// file header lies on a 4-byte boundary.
constexpr size_t kLead = 2;
constexpr int64_t kMaxSide = 32768;
// Pictures of condition items are small; anything larger is not one.
constexpr DWORD kMaxFileSize = 16 * 1024 * 1024;

uint32_t U32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }
int32_t I32(const unsigned char* p) { return static_cast<int32_t>(U32(p)); }

}  // namespace

bool CBitmapCtrl::IsSoundBitmap(const unsigned char* pBytes, size_t nSize) {
  if (pBytes == nullptr || nSize < kFileHeaderSize + sizeof(BITMAPINFOHEADER)) return false;
  if (pBytes[0] != 'B' || pBytes[1] != 'M') return false;
  const unsigned char* info = pBytes + kFileHeaderSize;
  const uint32_t infoSize = U32(info);
  if (infoSize != 40 && infoSize != 108 && infoSize != 124) return false;
  const int64_t width = I32(info + 4);
  const int64_t height = I32(info + 8);
  const uint16_t planes = U16(info + 12);
  const uint16_t bits = U16(info + 14);
  const uint32_t compression = U32(info + 16);
  const uint32_t colorsUsed = U32(info + 32);
  const int64_t rows = height < 0 ? -height : height;
  if (width < 1 || rows < 1 || width > kMaxSide || rows > kMaxSide || planes != 1) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  uint64_t masks = 0;
  if (compression == BI_BITFIELDS && (bits == 16 || bits == 32)) {
    masks = infoSize == 40 ? 12 : 0;  // the larger headers hold their masks
  } else if (compression != BI_RGB) {
    return false;
  }
  uint64_t colors = colorsUsed;
  if (bits <= 8) {
    if (colors > (1u << bits)) return false;
    if (colors == 0) colors = 1u << bits;
  } else if (colors > 256) {
    return false;
  }
  const uint64_t tableEnd = kFileHeaderSize + uint64_t(infoSize) + masks + colors * 4;
  if (tableEnd > nSize) return false;
  const uint64_t offset = U32(pBytes + 10);
  if (offset < kFileHeaderSize + infoSize || offset > nSize) return false;
  const uint64_t stride = ((uint64_t(width) * bits + 31) / 32) * 4;
  return stride * uint64_t(rows) <= nSize - offset;
}

BEGIN_MESSAGE_MAP(CBitmapCtrl, CStatic)
  ON_WM_CREATE()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CBitmapCtrl::CBitmapCtrl() = default;

CBitmapCtrl::~CBitmapCtrl() { FreeImage(); }

BOOL CBitmapCtrl::Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  m_strFileName = lpszText ? lpszText : "";
  return CStatic::Create("", dwStyle, rect, pParentWnd, nID);
}

int CBitmapCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CStatic::OnCreate(lpCreateStruct) == -1) return -1;
  LoadBitmapFile();
  return 0;
}

void CBitmapCtrl::FreeImage() {
  std::free(m_pFileImage);
  m_pFileImage = nullptr;
  m_pBitmapInfo = nullptr;
  m_pPixels = nullptr;
  m_nWidth = 0;
  m_nHeight = 0;
}

void CBitmapCtrl::LoadBitmapFile() {
  FreeImage();
  if (m_strFileName.IsEmpty()) return;
  HANDLE file = ::CreateFile(m_strFileName, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const DWORD size = ::GetFileSize(file, nullptr);
  unsigned char* block = nullptr;
  DWORD read = 0;
  if (size != INVALID_FILE_SIZE && size > 0 && size <= kMaxFileSize) {
    block = static_cast<unsigned char*>(std::malloc(size + kLead));
    if (block != nullptr && (!::ReadFile(file, block + kLead, size, &read, nullptr) || read != size)) {
      std::free(block);
      block = nullptr;
    }
  }
  ::CloseHandle(file);
  if (block == nullptr) return;
  const unsigned char* bytes = block + kLead;
  if (!IsSoundBitmap(bytes, read)) {
    TRACE("%s is not a bitmap file that can be shown.\n", m_strFileName.GetString());
    std::free(block);
    return;
  }
  m_pFileImage = block;
  m_pBitmapInfo = reinterpret_cast<BITMAPINFO*>(block + kLead + kFileHeaderSize);
  m_pPixels = block + kLead + U32(bytes + 10);
  m_nWidth = I32(bytes + 18);
  m_nHeight = I32(bytes + 22);
}

void CBitmapCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // Without a picture the control shows the wizard's face, not what lay there before.
  if (m_pFileImage == nullptr) {
    dc.FillSolidRect(&client, legacykit::TIV_AFX_DATA::GetData().clrBtnFace);
    return;
  }
  const int rows = m_nHeight < 0 ? -m_nHeight : m_nHeight;
  ::StretchDIBits(dc.GetSafeHdc(), 0, 0, client.Width(), client.Height(), 0, 0, m_nWidth, rows, m_pPixels, m_pBitmapInfo,
                  DIB_RGB_COLORS, SRCCOPY);
}
