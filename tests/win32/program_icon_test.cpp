// The program icon as the system reads it from the executable's resources (this test program
// carries the same icon resource as Mottle.exe): every size the .ico holds shows the program's
// picture, and the main window's title bar and task bar icons are that resource.
#include "platform/win32/win32_api.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "shell/icon_pattern.h"
#include "tests/win32/win32_session.h"

namespace {

constexpr int PROGRAM_ICON_ID = 1;

// The colour pixels of an icon, 0xAARRGGBB in rows from the top; empty when unreadable.
std::vector<std::uint32_t> IconPixels(WIN_HICON icon, int size) {
  ICONINFO info{};
  if (!::GetIconInfo(icon, &info)) return {};
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = size;
  bi.bmiHeader.biHeight = -size;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> pixels(std::size_t(size) * size);
  HDC screen = ::GetDC(nullptr);
  const int rows = ::GetDIBits(screen, info.hbmColor, 0, size, pixels.data(), &bi, DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, screen);
  BITMAP bm{};
  ::GetObjectW(info.hbmColor, sizeof bm, &bm);
  ::DeleteObject(info.hbmColor);
  ::DeleteObject(info.hbmMask);
  if (rows != size || bm.bmWidth != size || bm.bmHeight != size) return {};
  return pixels;
}

// Each size of the .ico, the 24 pixels too, is there at its own size and is the picture drawn
// at that size, pixel for pixel.
TEST(ProgramIcon, EachSizeOfTheResourceShowsThePattern) {
  for (int size : {16, 24, 32, 48, 256}) {
    SCOPED_TRACE(size);
    WIN_HICON icon = static_cast<WIN_HICON>(::LoadImageW(
        ::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(PROGRAM_ICON_ID), IMAGE_ICON, size, size, 0));
    ASSERT_NE(icon, nullptr) << "no icon resource " << PROGRAM_ICON_ID;
    const std::vector<std::uint32_t> pixels = IconPixels(icon, size);
    ::DestroyIcon(icon);
    ASSERT_FALSE(pixels.empty()) << "the icon loaded is not " << size << " pixels square";
    int wrong = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x)
        wrong += pixels[std::size_t(y) * size + x] != IconPixelAt(size, x, y);
    }
    EXPECT_EQ(wrong, 0) << "pixels unlike the pattern's";
  }
}

// The window's big and small icons are the resource's images at the system's two icon sizes:
// the small one is the resource's own small image, not the large one to be shrunk (which a
// shared load gives, since the system keeps one shared icon per resource). That the title bar
// shows the small image pixel for pixel is MinimisesFromTheSystemMenuAndShowsTheIcon's part.
TEST(ProgramIcon, MainWindowHasTheResourceAtBothSizes) {
  Win32Session s;
  s.Run([&](HWND hwnd) {
    for (const auto& [which, metric] :
         {std::pair{ICON_BIG, SM_CXICON}, std::pair{ICON_SMALL, SM_CXSMICON}}) {
      SCOPED_TRACE(which == ICON_BIG ? "big" : "small");
      const auto icon = reinterpret_cast<WIN_HICON>(::SendMessageW(hwnd, WM_GETICON, which, 0));
      ASSERT_NE(icon, nullptr);
      EXPECT_FALSE(IconPixels(icon, ::GetSystemMetrics(metric)).empty())
          << "the icon is not " << ::GetSystemMetrics(metric) << " pixels square";
    }
  });
}

}  // namespace
