// picture_bench: pictures loaded on the Qt layer as the window loads them, through DecodePicture
// and CQtPictureCodec, each beside QImageReader alone on the same bytes by the same route (the
// same reduced size when the codec reduces while it decodes, the whole picture otherwise): a
// 24-megapixel JPEG photo and a 4096 x 4096 PNG, fitted and clipped into the field. Then the
// peak memory of loading the largest allowed picture from a file, as PNG and as JPEG, and of a
// PNG whose header claims 100000 x 100000 pixels, each in a process of its own. The pictures
// are made here and left in a folder for the Win32 benchmark to load the same bytes.
#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSize>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/picture_load_figures.h"
#include "platform/qt/qt_picture_codec.h"

extern char** environ;

namespace {

constexpr double GOAL_FITTED_JPEG_MS = 500;
constexpr const char* LAYER = "Qt";
// Qt's middle compression for PNG (zlib's level 4): the largest picture then fits well within
// the file limit, and is written in seconds rather than in a quarter of a minute.
constexpr int LARGEST_PNG_COMPRESSION = 50;

// A picture with the make-up of a photograph: broad smooth gradients of light and colour, with
// fine grain of up to grain levels a channel over them.
QImage MakePhoto(int width, int height, int grain) {
  QImage image(width, height, QImage::Format_RGB32);
  std::vector<std::array<int, 3>> across(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) {
    const double u = static_cast<double>(x) / width;
    across[static_cast<std::size_t>(x)] = {static_cast<int>(60 * std::sin(6.0 * u) + 40 * u),
                                           static_cast<int>(50 * std::cos(4.3 * u + 1)),
                                           static_cast<int>(45 * std::sin(9.1 * u + 2))};
  }
  std::uint32_t state = 2463534242u;
  const int span = 2 * grain + 1;
  for (int y = 0; y < height; ++y) {
    const double v = static_cast<double>(y) / height;
    const int down[3] = {static_cast<int>(120 + 50 * std::cos(5.0 * v)),
                         static_cast<int>(110 + 60 * std::sin(3.7 * v + 0.5)),
                         static_cast<int>(100 + 40 * v)};
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      int c[3];
      for (int k = 0; k < 3; ++k) {
        const int noise = static_cast<int>((state >> (8 * k)) & 0xFF) % span - grain;
        c[k] = std::clamp(down[k] + across[static_cast<std::size_t>(x)][k] + noise, 0, 255);
      }
      line[x] = qRgb(c[0], c[1], c[2]);
    }
  }
  return image;
}

std::vector<std::uint8_t> Encode(const QImage& image, const char* format, int quality,
                                 int compression) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (quality >= 0) writer.setQuality(quality);
  if (compression >= 0) writer.setCompression(compression);
  if (!writer.write(image)) {
    std::printf("picture_bench: Qt could not write a %s picture: %s\n", format,
                writer.errorString().toStdString().c_str());
    std::exit(1);
  }
  return std::vector<std::uint8_t>(data.begin(), data.end());
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void AppendChunk(std::vector<std::uint8_t>& png, const char* type,
                 const std::vector<std::uint8_t>& data) {
  const auto be32 = [&png](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
      png.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  be32(static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  be32(Crc32(png.data() + typeAt, png.size() - typeAt));
}

// A PNG of a few hundred bytes whose header claims 100000 x 100000 RGB pixels: its image data
// is the start of a deflate stream of 200 zero bytes, and the file ends as a PNG ends.
std::vector<std::uint8_t> ClaimingPng() {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  constexpr std::uint32_t SIDE = 100000;
  std::vector<std::uint8_t> header;
  for (int k = 0; k < 2; ++k) {
    for (int shift = 24; shift >= 0; shift -= 8)
      header.push_back(static_cast<std::uint8_t>(SIDE >> shift));
  }
  header.insert(header.end(), {8, 2, 0, 0, 0});
  AppendChunk(png, "IHDR", header);
  std::vector<std::uint8_t> data = {0x78, 0x01, 0x00, 200, 0, static_cast<std::uint8_t>(~200),
                                    0xFF};
  data.resize(data.size() + 200, 0);
  AppendChunk(png, "IDAT", data);
  AppendChunk(png, "IEND", {});
  return png;
}

bool DecodeAlone(std::span<const std::uint8_t> bytes, bool scaled, int width, int height) {
  const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<qsizetype>(bytes.size()));
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  if (scaled) reader.setScaledSize(QSize(width, height));
  return !reader.read().isNull();
}

// A figure of this process from /proc/self/status, in bytes.
std::uint64_t StatusBytes(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word) {
    if (word == key) {
      std::uint64_t kb = 0;
      status >> kb;
      return kb * 1024;
    }
  }
  return 0;
}

// The loading process: its peak so far set back to its present size, then one load.
int LoadInChild(const std::string& path, bool fit, const std::string& resultPath) {
  CQtPictureCodec codec;
  std::ofstream("/proc/self/clear_refs") << "5";
  LoadForMemory(
      path, fit, resultPath, SystemFileSystem(), codec, [] { return StatusBytes("VmRSS:"); },
      [] { return StatusBytes("VmHWM:"); });
  return 0;
}

CMemoryFigures MeasureInChild(const std::filesystem::path& folder, const CMemoryCase& c) {
  const std::string picture = (folder / c.file).string();
  const std::string result = (folder / "memory-result.txt").string();
  std::filesystem::remove(result);
  std::string self = "/proc/self/exe";
  std::string mode = "--load-for-memory";
  std::string fit = c.fit ? "fit" : "clip";
  std::vector<char*> args = {self.data(),
                             mode.data(),
                             const_cast<char*>(picture.c_str()),
                             fit.data(),
                             const_cast<char*>(result.c_str()),
                             nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, self.c_str(), nullptr, nullptr, args.data(), environ) != 0) return {};
  int status = 0;
  waitpid(child, &status, 0);
  return ReadMemoryResult(result);
}

double Megabytes(const std::vector<std::uint8_t>& bytes) {
  return static_cast<double>(bytes.size()) / BYTES_PER_MB;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc == 5 && std::strcmp(argv[1], "--load-for-memory") == 0) {
    return LoadInChild(argv[2], std::strcmp(argv[3], "fit") == 0, argv[4]);
  }
  // The pictures stay in the folder given with --pictures; otherwise in one of their own that
  // goes at the end.
  std::filesystem::path folder;
  const bool keep = argc == 3 && std::strcmp(argv[1], "--pictures") == 0;
  if (keep) {
    folder = argv[2];
  } else {
    std::string made = (std::filesystem::temp_directory_path() / "mottle-pictures.XXXXXX").string();
    if (mkdtemp(made.data()) == nullptr) return 1;
    folder = made;
  }
  std::filesystem::create_directories(folder);

  std::printf(
      "picture_bench: pictures loaded through DecodePicture on Qt %s's image readers, "
      "beside QImageReader alone\n",
      qVersion());
  const QImage photo = MakePhoto(PHOTO_WIDTH, PHOTO_HEIGHT, 14);
  const std::vector<std::uint8_t> jpeg = Encode(photo, "jpeg", 90, -1);
  const std::vector<std::uint8_t> png = Encode(MakePhoto(PNG_SIDE, PNG_SIDE, 2), "png", -1, -1);
  WriteFile(folder / JPEG_24MP_FILE, jpeg);
  WriteFile(folder / PNG_4096_FILE, png);
  {
    const QImage largest = MakePhoto(LARGEST_SIDE, LARGEST_SIDE, 1);
    const std::vector<std::uint8_t> largestPng =
        Encode(largest, "png", -1, LARGEST_PNG_COMPRESSION);
    const std::vector<std::uint8_t> largestJpeg = Encode(largest, "jpeg", 90, -1);
    WriteFile(folder / PNG_64MP_FILE, largestPng);
    WriteFile(folder / JPEG_64MP_FILE, largestJpeg);
    std::printf(
        "pictures: the 6000x4000 JPEG photo (quality 90) %.1f MB, the 4096x4096 PNG %.1f "
        "MB, the 8000x8000 PNG %.1f MB and JPEG %.1f MB\n\n",
        Megabytes(jpeg), Megabytes(png), Megabytes(largestPng), Megabytes(largestJpeg));
  }
  WriteFile(folder / PNG_CLAIMING_FILE, ClaimingPng());

  CQtPictureCodec codec;
  RunLoads(LAYER, jpeg, png, GOAL_FITTED_JPEG_MS, codec, DecodeAlone);
  RunMemory(LAYER, [&folder](const CMemoryCase& c) { return MeasureInChild(folder, c); });

  if (!keep) std::filesystem::remove_all(folder);
  return 0;
}
