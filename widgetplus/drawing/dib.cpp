// The device-independent bitmap with its file reader and writer.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/winglobal.h"
#include "widgetplus/drawing.h"

namespace {

// Keeps a bitmap in two global memory blocks, one with a 40-byte header and its colour table, one
// with the pixels, plus a palette made from that table. Reading checks the headers against the
// file length and against each other before either block is allocated, and any refusal leaves the
// object empty with an error text. Saving, painting and the property getters lock the blocks only
// while they use them. The global-handle functions go through the same file reader and writer by
// way of a memory file.
constexpr WORD kBitmapType = 0x4D42;  // "BM"
constexpr DWORD kMaxSide = 32768;     // pixels
// The largest sides at 32 bits would need 32768 * 32768 * 4 bytes, which is 2^32 and overflows 32
// bits, so sizes are computed in 64 bits and compared with this limit.
constexpr unsigned long long kMaxImage = 256ull * 1024 * 1024;
constexpr DWORD kLargestInfoHeader = 124;

// Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
// is 4, giving 16 bytes for 15 bytes of colour.
unsigned long long RowBytes(unsigned bits, unsigned long long width) { return ((bits * width + 31) / 32) * 4; }

// Locks a global block for the life of the object.
class Locked {
 public:
  // Locks on a global block are counted, so a method may hold one while it calls another that
  // locks the same block, as Paint does with Height. A null handle or a failed lock makes as()
  // return null, and then nothing is unlocked.
  explicit Locked(HGLOBAL h) : h_(h), p_(h ? ::GlobalLock(h) : nullptr) {}
  ~Locked() {
    if (p_) ::GlobalUnlock(h_);
  }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  template <class T>
  T* as() const {
    return static_cast<T*>(p_);
  }

 private:
  HGLOBAL h_;
  void* p_;
};

}  // namespace

// ---- CDib -------------------------------------------------------------------------------

CDib::CDib() : m_pPalette(nullptr), m_hBits(nullptr), m_hBitmapInfo(nullptr) {}

CDib::~CDib() { Free(); }

// Leaves every member null, so it can run repeatedly; the destructor, Read and Refuse all depend
// on that.
void CDib::Free() {
  if (m_hBits) {
    ::GlobalFree(m_hBits);
    m_hBits = nullptr;
  }
  if (m_hBitmapInfo) {
    ::GlobalFree(m_hBitmapInfo);
    m_hBitmapInfo = nullptr;
  }
  delete m_pPalette;
  m_pPalette = nullptr;
}

// Empties the object, keeps the reason and returns 0, the failure value of Read, so that a check
// can refuse and return in one statement.
DWORD CDib::Refuse(LPCSTR lpszWhy) {
  Free();
  m_strError = lpszWhy;
  return 0;
}

// Returns the number of bytes the bitmap occupies from the starting position, or 0 on refusal. The
// previous image is dropped first, so a failed read does not bring it back.
DWORD CDib::Read(CFile& file) {
  Free();
  m_strError.Empty();
  try {
    const ULONGLONG start = file.GetPosition();
    const ULONGLONG length = file.GetLength();
    // Offsets in the file header count from where the bitmap begins, which need not be the start
    // of the file, so they are compared with the bytes left from there.
    const ULONGLONG avail = length > start ? length - start : 0;

    BITMAPFILEHEADER bf{};
    if (file.Read(&bf, sizeof bf) != sizeof bf) return Refuse("the file is shorter than a bitmap file header");
    if (bf.bfType != kBitmapType) return Refuse("the file does not start with \"BM\"");
    if (bf.bfOffBits < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER))
      return Refuse("the pixel offset lies inside the headers");
    if (bf.bfOffBits > avail) return Refuse("the pixel offset lies beyond the end of the file");

    const DWORD headers = bf.bfOffBits - (DWORD)sizeof(BITMAPFILEHEADER);
    std::vector<BYTE> head(headers);
    if (file.Read(head.data(), headers) != headers) return Refuse("the file ends inside its headers");
    BITMAPINFOHEADER bi;
    // The offset check above guarantees at least 40 header bytes, so this copy stays inside the
    // vector.
    std::memcpy(&bi, head.data(), sizeof bi);

    if (bi.biSize < sizeof(BITMAPINFOHEADER) || bi.biSize > kLargestInfoHeader || bi.biSize > headers)
      return Refuse("the information header size does not fit the file");
    if (bi.biPlanes != 1) return Refuse("the bitmap does not have one plane");
    const WORD bits = bi.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
      return Refuse("the bit count is not 1, 4, 8, 16, 24 or 32");
    if (bi.biWidth <= 0 || (DWORD)bi.biWidth > kMaxSide) return Refuse("the width is out of range");
    if (bi.biHeight < 0) return Refuse("top-down bitmaps are not supported");
    if (bi.biHeight == 0 || (DWORD)bi.biHeight > kMaxSide) return Refuse("the height is out of range");
    const bool rle = bi.biCompression == BI_RLE8 || bi.biCompression == BI_RLE4;
    if (bi.biCompression != BI_RGB && !rle) return Refuse("the compression is not supported");
    if ((bi.biCompression == BI_RLE8 && bits != 8) || (bi.biCompression == BI_RLE4 && bits != 4))
      return Refuse("the compression does not match the bit count");

    // Colour table: at most one entry per pixel value (256 for the optional table of
    // deeper bitmaps), and all of it before the pixels.
    const DWORD maxColours = bits <= 8 ? (1u << bits) : 256u;
    if (bi.biClrUsed > maxColours) return Refuse("the colour table is larger than the bit count allows");
    // Zero used colours means a full table up to 8 bits, such as 16 entries for 4 bits, and no
    // table for deeper bitmaps.
    const DWORD colours = bi.biClrUsed ? bi.biClrUsed : (bits <= 8 ? (1u << bits) : 0u);
    const unsigned long long tableBytes = 4ull * colours;
    if (bi.biSize + tableBytes > headers) return Refuse("the colour table does not fit before the pixels");

    const unsigned long long stride = RowBytes(bits, (unsigned long long)bi.biWidth);
    const unsigned long long rows = stride * (unsigned long long)bi.biHeight;
    if (rows > kMaxImage) return Refuse("the image is too large");
    unsigned long long imageBytes = rows;
    if (rle) {
      // The length of run-length data does not follow from width and height, so here the header
      // has to state it.
      if (bi.biSizeImage == 0 || bi.biSizeImage > kMaxImage) return Refuse("the compressed image size is missing or too large");
      imageBytes = bi.biSizeImage;
    } else if (bi.biSizeImage != 0 && bi.biSizeImage < rows) {
      return Refuse("the image size does not match the rows and their stride");
    }
    if ((unsigned long long)bf.bfOffBits + imageBytes > avail) return Refuse("the pixel rows run past the end of the file");

    HGLOBAL info = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(BITMAPINFOHEADER) + (SIZE_T)tableBytes);
    if (!info) return Refuse("out of memory");
    {
      Locked l(info);
      BYTE* p = l.as<BYTE>();
      BITMAPINFOHEADER kept = bi;
      // Longer information headers are cut to the basic 40 bytes, with the colour table directly
      // behind. CreatePalette and Save rely on this layout.
      kept.biSize = sizeof(BITMAPINFOHEADER);
      std::memcpy(p, &kept, sizeof kept);
      if (tableBytes) std::memcpy(p + sizeof kept, head.data() + bi.biSize, (size_t)tableBytes);
    }
    HGLOBAL pixels = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (SIZE_T)imageBytes);
    if (!pixels) {
      ::GlobalFree(info);
      return Refuse("out of memory");
    }
    UINT got;
    {
      Locked l(pixels);
      got = file.Read(l.as<BYTE>(), (UINT)imageBytes);
    }
    if (got != imageBytes) {
      ::GlobalFree(pixels);
      ::GlobalFree(info);
      return Refuse("the file ends inside the pixel rows");
    }
    // From here the object owns both blocks and Free releases them. They are set before
    // CreatePalette, which reads the colour table through m_hBitmapInfo.
    m_hBitmapInfo = info;
    m_hBits = pixels;
    CreatePalette();
    return bf.bfOffBits + (DWORD)imageBytes;
  } catch (CException* e) {
    e->Delete();
    return Refuse("the file cannot be read");
  }
}

// Writes file header, information header with colour table, and pixels without gaps, and returns
// the total. A 5 by 2 image of 24 bits has 32 pixel bytes, a pixel offset of 54 and a file size of
// 86.
DWORD CDib::Save(CFile& file) {
  if (!IsValid() || !m_hBits) return 0;
  Locked info(m_hBitmapInfo);
  auto* bi = info.as<BITMAPINFOHEADER>();
  DWORD image;
  if (bi->biCompression == BI_RLE8 || bi->biCompression == BI_RLE4) {
    image = bi->biSizeImage;
  } else {
    image = (DWORD)(RowBytes(bi->biBitCount, (unsigned long long)bi->biWidth) * (unsigned long long)bi->biHeight);
    // Updates the kept header too, so the file states the real size even if the source said 0.
    bi->biSizeImage = image;
  }
  const DWORD palette = PaletteSize();
  const DWORD have = (DWORD)::GlobalSize(m_hBits);
  // Checked before the first write, so a pixel block that is too short produces no output at all.
  if (have < image) return 0;
  BITMAPFILEHEADER bf{};
  bf.bfType = kBitmapType;
  bf.bfSize = bi->biSize + palette + image + (DWORD)sizeof(BITMAPFILEHEADER);
  bf.bfOffBits = (DWORD)sizeof(BITMAPFILEHEADER) + bi->biSize + palette;
  file.Write(&bf, sizeof bf);
  file.Write(bi, (UINT)(sizeof(BITMAPINFOHEADER) + palette));
  Locked pixels(m_hBits);
  file.Write(pixels.as<BYTE>(), image);
  return (DWORD)sizeof(BITMAPFILEHEADER) + (DWORD)sizeof(BITMAPINFOHEADER) + palette + image;
}

DWORD CDib::ReadFromHandle(HGLOBAL hGlobal) {
  if (!hGlobal) return Refuse("no memory block");
  SIZE_T size = ::GlobalSize(hGlobal);
  Locked l(hGlobal);
  if (!l.as<BYTE>() || size == 0) return Refuse("the memory block is empty");
  CMemFile mem(l.as<BYTE>(), (UINT)size);
  DWORD result = Read(mem);
  mem.Detach();  // the block stays the caller's
  return result;
}

// Returns a new global block holding a complete bitmap file, which the caller must free, or null
// if saving or allocating fails.
HGLOBAL CDib::CopyToHandle() {
  CMemFile mem(4096);
  try {
    if (!Save(mem)) return nullptr;
  } catch (CException* e) {
    e->Delete();
    return nullptr;
  }
  const SIZE_T size = (SIZE_T)mem.GetLength();
  // Detach hands over the memory file's buffer, which then has to be released here with free.
  BYTE* data = mem.Detach();
  HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, size);
  if (h) {
    Locked l(h);
    std::memcpy(l.as<BYTE>(), data, size);
  }
  std::free(data);
  return h;
}

BOOL CDib::Paint(HDC hDC, LPRECT lpDCRect, LPRECT lpDIBRect) const {
  if (!IsValid() || !m_hBits || !hDC || !lpDCRect || !lpDIBRect) return FALSE;
  Locked info(m_hBitmapInfo);
  Locked bits(m_hBits);
  HPALETTE old = nullptr;
  if (m_pPalette && m_pPalette->GetSafeHandle()) {
    old = ::SelectPalette(hDC, (HPALETTE)m_pPalette->GetSafeHandle(), TRUE);
    ::RealizePalette(hDC);
  }
  ::SetStretchBltMode(hDC, COLORONCOLOR);
  const int dw = lpDCRect->right - lpDCRect->left, dh = lpDCRect->bottom - lpDCRect->top;
  const int sw = lpDIBRect->right - lpDIBRect->left, sh = lpDIBRect->bottom - lpDIBRect->top;
  // The source rectangle counts from the top, but SetDIBitsToDevice wants the distance from the
  // bottom row: with height 100 and a rectangle from 10 to 30, it is 70.
  const int fromBottom = (int)Height() - lpDIBRect->bottom;
  BOOL ok;
  if (dw == sw && dh == sh) {
    ok = ::SetDIBitsToDevice(hDC, lpDCRect->left, lpDCRect->top, (DWORD)dw, (DWORD)dh, lpDIBRect->left, fromBottom, 0,
                             Height(), bits.as<BYTE>(), info.as<BITMAPINFO>(), DIB_RGB_COLORS) != 0;
  } else {
    // The bottom-up source is addressed from the top here; the call flips it.
    ok = ::StretchDIBits(hDC, lpDCRect->left, lpDCRect->top, dw, dh, lpDIBRect->left, lpDIBRect->top, sw, sh,
                         bits.as<BYTE>(), info.as<BITMAPINFO>(), DIB_RGB_COLORS, SRCCOPY) != 0;
  }
  // Puts the previous palette back so that the caller's device context does not keep one that Free
  // may delete.
  if (old) ::SelectPalette(hDC, old, TRUE);
  return ok;
}

BOOL CDib::CreatePalette() {
  if (!IsValid()) return FALSE;
  const WORD n = NumColors();
  // Bitmaps without a colour table need no palette, and that counts as success.
  if (n == 0) return TRUE;
  std::vector<BYTE> buf(sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = n;
  {
    Locked info(m_hBitmapInfo);
    const auto* table = reinterpret_cast<const RGBQUAD*>(info.as<BYTE>() + sizeof(BITMAPINFOHEADER));
    // Copied field by field because RGBQUAD stores blue first and PALETTEENTRY red first.
    for (WORD i = 0; i < n; ++i) {
      lp->palPalEntry[i].peRed = table[i].rgbRed;
      lp->palPalEntry[i].peGreen = table[i].rgbGreen;
      lp->palPalEntry[i].peBlue = table[i].rgbBlue;
      lp->palPalEntry[i].peFlags = 0;
    }
  }
  delete m_pPalette;
  m_pPalette = new CPalette;
  if (!m_pPalette->CreatePalette(lp)) {
    delete m_pPalette;
    m_pPalette = nullptr;
    return FALSE;
  }
  return TRUE;
}

DWORD CDib::Width() const {
  if (!IsValid()) return 0;
  Locked info(m_hBitmapInfo);
  return (DWORD)info.as<BITMAPINFOHEADER>()->biWidth;
}

DWORD CDib::Height() const {
  if (!IsValid()) return 0;
  Locked info(m_hBitmapInfo);
  return (DWORD)info.as<BITMAPINFOHEADER>()->biHeight;
}

WORD CDib::BitCount() const {
  if (!IsValid()) return 0;
  Locked info(m_hBitmapInfo);
  return info.as<BITMAPINFOHEADER>()->biBitCount;
}

DWORD CDib::Compression() const {
  if (!IsValid()) return 0;
  Locked info(m_hBitmapInfo);
  return info.as<BITMAPINFOHEADER>()->biCompression;
}

WORD CDib::NumColors() const {
  if (!IsValid()) return 0;
  Locked info(m_hBitmapInfo);
  const auto* bi = info.as<BITMAPINFOHEADER>();
  // A stated count wins over the bit count: an 8-bit image with 16 used colours has 16. Read
  // allows at most 256, so the value fits a WORD.
  if (bi->biClrUsed) return (WORD)bi->biClrUsed;
  switch (bi->biBitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

WORD CDib::PaletteSize() const { return (WORD)(NumColors() * sizeof(RGBQUAD)); }

// Each successful call needs a matching UnlockBits, and the pointer must not be used after it.
// Uncompressed rows start with the bottom one and are padded to four bytes.
const BYTE* CDib::LockBits() const { return m_hBits ? static_cast<const BYTE*>(::GlobalLock(m_hBits)) : nullptr; }

void CDib::UnlockBits() const {
  if (m_hBits) ::GlobalUnlock(m_hBits);
}
