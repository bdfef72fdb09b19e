// Another program on the desktop, as the end-to-end tests need one under Wine, where there is
// no file manager to drag from and no picture program to paste into: it drops files on a window
// found by its title, puts a file's bytes on the clipboard as a picture or as a copied file, and
// writes the clipboard's picture back to a file. Each command does its one thing and ends with
// status 0, or says why not on its error output and ends with status 1.
#include <windows.h>
// After windows.h, whose types it uses.
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/windows_error.h"

namespace {

using Bytes = std::vector<unsigned char>;

int Fail(const char* what) {
  std::fprintf(stderr, "picture_peer: %s: %s\n", what, WindowsErrorText(::GetLastError()).c_str());
  return 1;
}

std::string Narrow(const wchar_t* text) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
  if (size > 1) ::WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), size, nullptr, nullptr);
  return narrow;
}

bool ReadFileBytes(const wchar_t* path, Bytes& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool WriteFileBytes(const wchar_t* path, const unsigned char* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

// A movable global block holding a copy of the bytes, as the clipboard and a drop take them;
// nothing when the system has no memory for it.
HGLOBAL GlobalCopy(const Bytes& bytes) {
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (block == nullptr) return nullptr;
  std::memcpy(::GlobalLock(block), bytes.data(), bytes.size());
  ::GlobalUnlock(block);
  return block;
}

// The block a drop and a copied file list share: a DROPFILES header, then the wide names, each
// ended by a zero, and one more zero after the last.
Bytes FileListBlock(int count, wchar_t** paths) {
  DROPFILES header{};
  header.pFiles = sizeof(DROPFILES);
  header.fWide = TRUE;
  Bytes block(reinterpret_cast<const unsigned char*>(&header),
              reinterpret_cast<const unsigned char*>(&header) + sizeof(header));
  for (int i = 0; i < count; ++i) {
    const auto* name = reinterpret_cast<const unsigned char*>(paths[i]);
    block.insert(block.end(), name, name + (std::wcslen(paths[i]) + 1) * sizeof(wchar_t));
  }
  block.insert(block.end(), sizeof(wchar_t), 0);
  return block;
}

// How far into its memory a drop's block lies in the receiving process.
constexpr std::size_t DROP_LEAD = 64;

// drop TITLE PATH...: the files land on the window as a drop from a file manager does, with
// the point of the drop at its client area's corner. A handle of this process means nothing in
// the window's, so the block is written into the window's process, where a fixed global block
// is its address. The receiver's DragFinish hands the block to its heap, which looks at the bytes
// before it, finds no block of its own and keeps away from it; so the block lies a little way
// into zeroed memory, and these few bytes stay with the receiver until it ends.
int Drop(const wchar_t* title, int count, wchar_t** paths) {
  HWND window = ::FindWindowW(nullptr, title);
  if (window == nullptr) return Fail("no window has that title");
  DWORD processId = 0;
  ::GetWindowThreadProcessId(window, &processId);
  HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
  if (process == nullptr) return Fail("the window's process cannot be opened");
  const Bytes block = FileListBlock(count, paths);
  auto* base = static_cast<unsigned char*>(::VirtualAllocEx(
      process, nullptr, DROP_LEAD + block.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  unsigned char* there = base != nullptr ? base + DROP_LEAD : nullptr;
  const bool written = there != nullptr && ::WriteProcessMemory(process, there, block.data(),
                                                                block.size(), nullptr) != FALSE;
  ::CloseHandle(process);
  if (!written) return Fail("the drop could not be written into the window's process");
  if (!::PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(there), 0)) {
    return Fail("the drop could not be posted");
  }
  return 0;
}

// The clipboard format a name stands for: "DIB", or a registered format such as "PNG".
UINT ClipboardFormat(const wchar_t* name) {
  if (std::wcscmp(name, L"DIB") == 0) return CF_DIB;
  return ::RegisterClipboardFormatW(name);
}

// Opens the clipboard; another program may hold it for a moment.
bool OpenTheClipboard() {
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (::OpenClipboard(nullptr)) return true;
    ::Sleep(20);
  }
  return false;
}

// What goes on the clipboard in a format: a DIB is a BMP file without its file header.
Bytes ClipboardBytes(UINT format, const Bytes& file) {
  const std::size_t skip = format == CF_DIB ? sizeof(BITMAPFILEHEADER) : 0;
  return Bytes(file.begin() + static_cast<std::ptrdiff_t>(std::min(skip, file.size())), file.end());
}

// put FILE FORMAT...: the file's bytes on the clipboard in each format, as a picture program
// puts a picture there; put-files PATH...: the paths as a copied file list (CF_HDROP).
int Put(const std::vector<std::pair<UINT, Bytes>>& items) {
  if (!OpenTheClipboard()) return Fail("the clipboard stays busy");
  if (!::EmptyClipboard()) {
    ::CloseClipboard();
    return Fail("the clipboard cannot be emptied");
  }
  for (const auto& [format, bytes] : items) {
    HGLOBAL block = GlobalCopy(bytes);
    if (block == nullptr || ::SetClipboardData(format, block) == nullptr) {
      if (block != nullptr) ::GlobalFree(block);
      ::CloseClipboard();
      return Fail("the clipboard took no data");
    }
  }
  ::CloseClipboard();
  return 0;
}

// The file header that makes a DIB a BMP file: the pixels follow the header, the colour masks
// of a BI_BITFIELDS picture with a plain header, and the palette.
BITMAPFILEHEADER FileHeaderFor(const unsigned char* dib, std::size_t size) {
  BITMAPINFOHEADER info;
  std::memcpy(&info, dib, sizeof(info));
  std::size_t offset = info.biSize;
  if (info.biSize == sizeof(BITMAPINFOHEADER) && info.biCompression == BI_BITFIELDS) offset += 12;
  std::size_t colours = info.biClrUsed;
  if (colours == 0 && info.biBitCount <= 8) colours = std::size_t{1} << info.biBitCount;
  offset += colours * sizeof(RGBQUAD);
  BITMAPFILEHEADER header{};
  header.bfType = 0x4D42;
  header.bfSize = static_cast<DWORD>(sizeof(header) + size);
  header.bfOffBits = static_cast<DWORD>(sizeof(header) + offset);
  return header;
}

// get FORMAT FILE: the clipboard's data in that format written to the file, a DIB as a BMP.
int Get(const wchar_t* name, const wchar_t* path) {
  const UINT format = ClipboardFormat(name);
  if (!OpenTheClipboard()) return Fail("the clipboard stays busy");
  HANDLE data = ::GetClipboardData(format);
  if (data == nullptr) {
    ::CloseClipboard();
    std::fprintf(stderr, "picture_peer: the clipboard holds no %s\n", Narrow(name).c_str());
    return 1;
  }
  const auto* bytes = static_cast<const unsigned char*>(::GlobalLock(data));
  const std::size_t size = ::GlobalSize(data);
  bool written = bytes != nullptr;
  if (written && format == CF_DIB) {
    if (size < sizeof(BITMAPINFOHEADER)) {
      written = false;
    } else {
      const BITMAPFILEHEADER header = FileHeaderFor(bytes, size);
      const auto* head = reinterpret_cast<const unsigned char*>(&header);
      Bytes file(head, head + sizeof(header));
      file.insert(file.end(), bytes, bytes + size);
      written = WriteFileBytes(path, file.data(), file.size());
    }
  } else if (written) {
    written = WriteFileBytes(path, bytes, size);
  }
  if (bytes != nullptr) ::GlobalUnlock(data);
  ::CloseClipboard();
  if (!written) {
    std::fprintf(stderr, "picture_peer: the %s could not be written\n", Narrow(name).c_str());
    return 1;
  }
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: picture_peer drop TITLE PATH... | put FILE FORMAT... | put-files PATH... "
               "| get FORMAT FILE\n(FORMAT: DIB, or a registered name such as PNG)\n");
  return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return Usage();
  const std::wstring command = argv[1];
  if (command == L"drop" && argc >= 4) return Drop(argv[2], argc - 3, argv + 3);
  if (command == L"get" && argc == 4) return Get(argv[2], argv[3]);
  if (command == L"put-files") {
    return Put({{CF_HDROP, FileListBlock(argc - 2, argv + 2)}});
  }
  if (command == L"put" && argc >= 4) {
    Bytes file;
    if (!ReadFileBytes(argv[2], file)) return Fail("the file cannot be read");
    std::vector<std::pair<UINT, Bytes>> items;
    for (int i = 3; i < argc; ++i) {
      const UINT format = ClipboardFormat(argv[i]);
      items.emplace_back(format, ClipboardBytes(format, file));
    }
    return Put(items);
  }
  return Usage();
}
