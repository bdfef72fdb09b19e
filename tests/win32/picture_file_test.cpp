// Hostile choices in the system's file-open dialog of the real Win32 window, and hostile paths
// handed to the layer's own reading: what is no picture file is refused at once with the
// reason, a file that shrinks while it loads never brings in anything but the whole picture,
// the system's errors are told in plain words, paths of any length are safe, and loading a
// picture at the pixel limit again and again keeps the memory where it was.
#include "platform/win32/win32_api.h"

#include <dlgs.h>
#include <psapi.h>
#include <winioctl.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/cell_grid.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/picture_file_cases.h"
#include "tests/win32/win32_session.h"

namespace {

std::string TempPath(const std::string& name) {
  wchar_t base[MAX_PATH];
  ::GetTempPathW(MAX_PATH, base);
  return win32::Narrow(base) + "mottle-pf-" + std::to_string(::GetCurrentProcessId()) + "-" + name;
}

// What choosing a path in the file dialog came to.
struct Chosen {
  bool taken = false;  // the dialog closed with the path chosen
  std::optional<std::string> warning;
};

Chosen ChooseInTheDialog(Win32Session& s, const std::string& path) {
  Chosen chosen;
  std::string told;
  const bool warned = WithModal(
      [&] {
        EXPECT_TRUE(WithModal([&] { s.Click(IDC_LOAD_IMAGE); },
                              [&](HWND dialog) {
                                const int field =
                                    ::GetDlgItem(dialog, cmb13) != nullptr ? cmb13 : edt1;
                                ::SetDlgItemTextW(dialog, field, win32::Widen(path).c_str());
                                ::SendMessageW(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
                                chosen.taken = !::IsWindow(dialog) || !::IsWindowVisible(dialog);
                                if (!chosen.taken) {
                                  ::SendMessageW(::GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
                                }
                              }));
      },
      [&](HWND box) {
        told = StaticTexts(box);
        ::SendMessageW(::GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
      });
  if (warned) chosen.warning = told;
  return chosen;
}

std::string Refusal(const std::string& path, const std::string& reason) {
  return "The file \"" + path + "\" could not be read as a bitmap:\n" + reason;
}

std::vector<COLORREF> Cells(const CAutomatonDlg& dlg) {
  return std::vector<COLORREF>(dlg.m_cells, dlg.m_cells + GRID_CELLS);
}

// Writes `bytes`, then sets the file's end at `length` bytes, a hole of zeros after them.
bool SaveSparseFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                    std::int64_t length) {
  if (!SaveBmpFile(path, bytes)) return false;
  HANDLE file = ::CreateFileW(win32::Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD unused = 0;
  ::DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &unused, nullptr);
  LARGE_INTEGER end{};
  end.QuadPart = length;
  const bool done = ::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(file);
  ::CloseHandle(file);
  return done;
}

class NotAPictureChoices : public ::testing::TestWithParam<NotAPictureCase> {
 protected:
  ~NotAPictureChoices() override {
    if (m_pipe != INVALID_HANDLE_VALUE) ::CloseHandle(m_pipe);
    if (!m_made.empty()) {
      ::DeleteFileW(win32::Widen(m_made).c_str());
      ::RemoveDirectoryW(win32::Widen(m_made).c_str());
    }
  }
  // Makes the thing to choose and gives its path.
  std::string Make(NotAPicture kind) {
    switch (kind) {
      case NotAPicture::NamedPipe: {
        // A pipe whose server never writes: reading it would wait for ever.
        const std::string name =
            "\\\\.\\pipe\\mottle-test-" + std::to_string(::GetCurrentProcessId());
        m_pipe = ::CreateNamedPipeW(win32::Widen(name).c_str(), PIPE_ACCESS_OUTBOUND,
                                    PIPE_TYPE_BYTE | PIPE_WAIT, PIPE_UNLIMITED_INSTANCES, 0, 0, 0,
                                    nullptr);
        EXPECT_NE(m_pipe, INVALID_HANDLE_VALUE) << ::GetLastError();
        return name;
      }
      case NotAPicture::Nul:
        return "NUL";
      case NotAPicture::Con:
        return "CON";
      case NotAPicture::Folder:
        m_made = TempPath("folder");
        EXPECT_TRUE(::CreateDirectoryW(win32::Widen(m_made).c_str(), nullptr));
        return m_made;
      case NotAPicture::Sparse:
        m_made = TempPath("sparse.bmp");
        EXPECT_TRUE(
            SaveSparseFile(m_made, BmpBytes(bmp_cases::Plain(24), 24), SPARSE_PICTURE_FILE_BYTES));
        return m_made;
      default:
        ADD_FAILURE() << "no such thing on this system";
        return {};
    }
  }

  HANDLE m_pipe = INVALID_HANDLE_VALUE;
  std::string m_made;
};

// Each is refused at once, by what it is, with nothing of it read.
TEST_P(NotAPictureChoices, AreRefusedAtOnceWithTheReason) {
  const NotAPictureCase& c = GetParam();
  const std::string path = Make(c.kind);

  const DWORD start = ::GetTickCount();
  const CImageLoadResult loaded = TestPlatform().LoadBitmapFile(path, BMP_CASE_MAX_PIXELS);
  const DWORD took = ::GetTickCount() - start;
  EXPECT_FALSE(loaded.ok);
  EXPECT_EQ(loaded.error, c.reason);
  EXPECT_LT(took, 1000u) << "the refusal waited or read";

  Win32Session s;
  s.Run([&](HWND) {
    const std::vector<COLORREF> before = Cells(s.Dlg());
    const Chosen chosen = ChooseInTheDialog(s, path);
    if (c.kind == NotAPicture::Folder) {
      // The system's dialog opens a chosen folder instead of closing.
      EXPECT_FALSE(chosen.taken) << "the dialog closed on a folder";
      EXPECT_FALSE(chosen.warning.has_value());
    } else if (chosen.taken) {
      ASSERT_TRUE(chosen.warning.has_value()) << "the user was not told";
      // The dialog may hand on a device name with the folder it was in.
      std::printf("%s\n", chosen.warning->c_str());
      // Wine's dialog hands a pipe's name on as a file in C:\pipe; the name is then its own.
      if (c.kind != NotAPicture::NamedPipe) {
        EXPECT_NE(
            chosen.warning->find("\" could not be read as a bitmap:\n" + std::string(c.reason)),
            std::string::npos)
            << *chosen.warning;
      }
      if (c.kind == NotAPicture::Sparse) {
        EXPECT_NE(chosen.warning->find(Refusal(path, c.reason)), std::string::npos);
      }
    } else {
      std::printf("the system's dialog did not take %s\n", path.c_str());
    }
    EXPECT_EQ(Cells(s.Dlg()), before) << "cells changed";
    const DWORD answer = ::GetTickCount();
    s.Click(IDC_STEP);
    EXPECT_TRUE(s.WaitIdle());
    EXPECT_EQ(s.Text(IDC_GENERATION), "1");
    EXPECT_LT(::GetTickCount() - answer, 1000u);
  });
}

INSTANTIATE_TEST_SUITE_P(FileDialog, NotAPictureChoices, ::testing::ValuesIn(NotAPictureCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The system's reasons for not opening a path, in plain words, and paths of every length.
TEST(PictureFileErrors, TheSystemsReasonIsToldInPlainWords) {
  const auto reasonFor = [](const std::string& path) {
    const CImageLoadResult loaded = TestPlatform().LoadBitmapFile(path, BMP_CASE_MAX_PIXELS);
    EXPECT_FALSE(loaded.ok) << path.size();
    return loaded.error;
  };
  EXPECT_EQ(reasonFor(TempPath("missing.bmp")), PICTURE_FILE_NO_SUCH_FILE);
  EXPECT_EQ(reasonFor(TempPath("missing\\in\\folders.bmp")), PICTURE_FILE_NO_SUCH_FILE);

  // Over MAX_PATH, and over the 32767 characters any path may have; a long name in the path
  // has its own limit of 255.
  for (std::size_t length :
       {std::size_t{MAX_PATH} + 1, std::size_t{1000}, std::size_t{32768}, std::size_t{100000}}) {
    std::string path = "C:";
    while (path.size() < length) path += "\\" + std::string(200, 'p');
    path.resize(length);
    const std::string reason = reasonFor(path);
    EXPECT_TRUE(reason == PICTURE_FILE_NAME_TOO_LONG || reason == PICTURE_FILE_NO_SUCH_FILE)
        << length << ": " << reason;
    std::printf("a path of %zu characters: %s\n", length, reason.c_str());
  }
  // Wine tells every one of these as a missing file, never as a name too long.
  std::printf("one name of 40000 characters: %s\n",
              reasonFor("C:\\" + std::string(40000, 'n')).c_str());
}

TEST(PictureFileErrors, TheMappingOfTheSystemsErrors) {
  const struct {
    DWORD error;
    PictureFileFault fault;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, PictureFileFault::NoSuchFile},
      {ERROR_PATH_NOT_FOUND, PictureFileFault::NoSuchFile},
      {ERROR_ACCESS_DENIED, PictureFileFault::AccessDenied},
      {ERROR_CANT_RESOLVE_FILENAME, PictureFileFault::LinkLoop},
      {ERROR_FILENAME_EXCED_RANGE, PictureFileFault::NameTooLong},
      {ERROR_READ_FAULT, PictureFileFault::ReadError},
      {ERROR_SHARING_VIOLATION, PictureFileFault::CannotOpen},
  };
  for (const auto& c : cases) EXPECT_EQ(Win32PictureFileFault(c.error), c.fault) << c.error;
  EXPECT_EQ(Win32PictureFileFailure(ERROR_ACCESS_DENIED).error, PICTURE_FILE_ACCESS_DENIED);
  // An error without words of ours keeps the system's own.
  EXPECT_FALSE(Win32PictureFileFailure(ERROR_SHARING_VIOLATION).error.empty());
}

// A file that another program holds open without sharing: the system denies the read.
TEST(PictureFileErrors, AFileHeldWithoutSharingIsRefusedWithTheSystemsWords) {
  const std::string path = TempPath("held.bmp");
  ASSERT_TRUE(SaveBmpFile(path, BmpBytes(bmp_cases::Plain(24), 24)));
  HANDLE held = ::CreateFileW(win32::Widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const CImageLoadResult loaded = TestPlatform().LoadBitmapFile(path, BMP_CASE_MAX_PIXELS);
  ::CloseHandle(held);
  ::DeleteFileW(win32::Widen(path).c_str());
  EXPECT_FALSE(loaded.ok);
  std::printf("a file held without sharing: %s\n", loaded.error.c_str());
  EXPECT_FALSE(loaded.error.empty());
}

// A second thread cuts the file short and writes it back while the window loads it again and
// again through the system's file dialog.
TEST(ShrinkingPicture, EachLoadIsTheWholePictureOrARefusal) {
  const std::string path = TempPath("shrinking.bmp");
  BmpPicture picture{64, 48, {}};
  for (int j = 0; j < picture.height; ++j) {
    for (int i = 0; i < picture.width; ++i) {
      picture.pixels.push_back(RGB(static_cast<std::uint8_t>(4 * i),
                                   static_cast<std::uint8_t>(5 * j),
                                   static_cast<std::uint8_t>(255 - 3 * i)));
    }
  }
  Win32Session s;
  int whole = 0, refused = 0, cycles = 0;
  s.Run([&](HWND) {
    std::vector<COLORREF> loadedCells = Cells(s.Dlg());
    const int x0 = (s.Dlg().m_width - picture.width) / 2;
    const int y0 = (s.Dlg().m_height - picture.height) / 2;
    for (int j = 0; j < picture.height; ++j) {
      for (int i = 0; i < picture.width; ++i) {
        loadedCells[CellIndex(x0 + i, y0 + j)] = picture.At(i, j);
      }
    }
    CShrinkingFile file(path, BmpBytes(picture, 24));
    for (int load = 0; load < 50; ++load) {
      const std::vector<COLORREF> before = Cells(s.Dlg());
      const Chosen chosen = ChooseInTheDialog(s, path);
      ASSERT_TRUE(chosen.taken);
      if (chosen.warning) {
        ++refused;
        EXPECT_NE(chosen.warning->find("The file \"" + path + "\" could not be read"),
                  std::string::npos)
            << *chosen.warning;
        ASSERT_EQ(Cells(s.Dlg()), before) << "a refused load changed cells, load " << load;
      } else {
        ++whole;
        ASSERT_EQ(Cells(s.Dlg()), loadedCells) << "a load brought in part of it, load " << load;
      }
    }
    cycles = file.Cycles();
  });
  ::DeleteFileW(win32::Widen(path).c_str());
  std::printf("50 loads: %d whole, %d refused, while the file was cut %d times\n", whole, refused,
              cycles);
  EXPECT_GT(cycles, 0);
}

struct Memory {
  std::size_t workingSetKiB;
  std::size_t privateKiB;
};

Memory ProcessMemory() {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  ::GetProcessMemoryInfo(::GetCurrentProcess(),
                         reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
  // Wine leaves PrivateUsage at zero; the commit charge is the same figure there.
  const SIZE_T committed =
      counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage;
  return {counters.WorkingSetSize / 1024, committed / 1024};
}

// Two hundred loads in a row of a 48 MiB picture at the pixel limit through the layer's own
// reading: the memory after the last stands within 2 MB of where it stood after the tenth.
TEST(PictureMemory, TwoHundredLoadsAtThePixelLimitDoNotGrowTheMemory) {
  const std::string path = TempPath("largest.bmp");
  {
    const auto rows = BmpRows(4096, 4096, 24, BmpRowOrder::BottomUp,
                              [](int i, int j) { return static_cast<std::uint32_t>(i * 7 + j); });
    BmpLayout layout;
    layout.bitsPerPixel = 24;
    ASSERT_TRUE(SaveBmpFile(path, BmpFile(layout, 4096, 4096, rows)));
  }
  Memory after10{}, after200{};
  for (int load = 1; load <= 200; ++load) {
    const CImageLoadResult loaded = TestPlatform().LoadBitmapFile(path, BMP_CASE_MAX_PIXELS);
    ASSERT_TRUE(loaded.ok) << loaded.error;
    if (load == 10) after10 = ProcessMemory();
  }
  after200 = ProcessMemory();
  ::DeleteFileW(win32::Widen(path).c_str());
  RecordProperty("working_set_kib_after_10_loads", std::to_string(after10.workingSetKiB));
  RecordProperty("working_set_kib_after_200_loads", std::to_string(after200.workingSetKiB));
  std::printf(
      "working set: %zu KiB after 10 loads, %zu KiB after 200; private bytes: %zu KiB, "
      "%zu KiB\n",
      after10.workingSetKiB, after200.workingSetKiB, after10.privateKiB, after200.privateKiB);
  EXPECT_LE(
      static_cast<long long>(after200.privateKiB) - static_cast<long long>(after10.privateKiB),
      2048);
}

}  // namespace
