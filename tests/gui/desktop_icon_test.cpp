// The program icon: the PNG files the build draws for the desktop, read back by Qt's own PNG
// reader, are the picture of the window's icon, compressed; and at every size of either
// platform the picture keeps its large, distinct cells and the edge and frame that set it off
// from dark and light panels.
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/resource_lookup.h"
#include "shell/icon_pattern.h"
#include "shell/resource_ids.h"

namespace {

constexpr int DESKTOP_SIZES[] = {16, 32, 48, 64, 128, 256};
constexpr int ALL_SIZES[] = {16, 24, 32, 48, 64, 128, 256};

std::vector<std::uint32_t> IconAt(int size) {
  std::vector<std::uint32_t> pixels(std::size_t(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) pixels[std::size_t(y) * size + x] = IconPixelAt(size, x, y);
  }
  return pixels;
}

// Lightness from 0 to 1, weighting the channels as the eye does.
double Lightness(std::uint32_t rgb) {
  return (0.2126 * ((rgb >> 16) & 0xFF) + 0.7152 * ((rgb >> 8) & 0xFF) + 0.0722 * (rgb & 0xFF)) /
         255.0;
}

// The largest difference in any one channel.
int ChannelDistance(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift : {16, 8, 0}) {
    const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
    most = std::max(most, d < 0 ? -d : d);
  }
  return most;
}

// Each file is the picture at its size pixel for pixel, opaque as the picture is, and stored
// compressed: together they stay small enough that the package hardly notices them.
TEST(DesktopIcon, FilesAreThePictureCompressed) {
  qint64 total = 0;
  for (int size : DESKTOP_SIZES) {
    SCOPED_TRACE(size);
    QFile file(QString(MOTTLE_ICON_DIR "/%1.png").arg(size));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QByteArray bytes = file.readAll();
    total += bytes.size();
    // Stored without compression the RGBA data alone would be four bytes a pixel.
    EXPECT_LT(bytes.size(), qint64(size) * size) << "the file is hardly compressed";
    QImage image;
    ASSERT_TRUE(image.loadFromData(bytes, "PNG"));
    ASSERT_EQ(image.size(), QSize(size, size));
    const std::vector<std::uint32_t> expected = IconAt(size);
    int wrong = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x)
        wrong += image.pixel(x, y) != expected[std::size_t(y) * size + x];
    }
    EXPECT_EQ(wrong, 0);
  }
  EXPECT_LE(total, 60 * 1024);
}

// At every size, the 24 pixels of Windows too, the picture is opaque, shows each cell's colour
// at the middle of where the cell lies at 16 pixels scaled up, has a light outermost ring for
// dark panels and a dark ring inside it for light ones, and no colour takes over the picture.
TEST(DesktopIcon, EverySizeShowsTheCellsInsideEdgeAndFrame) {
  for (int size : ALL_SIZES) {
    SCOPED_TRACE(size);
    const std::vector<std::uint32_t> pixels = IconAt(size);
    const auto at = [&](int x, int y) { return pixels[std::size_t(y) * size + x] & 0xFFFFFF; };
    int wrong = 0;
    std::map<std::uint32_t, int> uses;
    for (std::uint32_t p : pixels) {
      wrong += (p >> 24) != 0xFF;
      ++uses[p];
    }
    EXPECT_EQ(wrong, 0) << "pixels not opaque";
    for (const auto& [colour, count] : uses) {
      EXPECT_LE(count, size * size / 3) << std::hex << colour << " covers too much";
    }
    // At 16 pixels: a pixel of edge, a pixel of frame, then cells of three pixels.
    for (int cy = 0; cy < ICON_CELLS; ++cy) {
      for (int cx = 0; cx < ICON_CELLS; ++cx) {
        const int x = (2 * (2 + 3 * cx) + 3) * size / 32;
        const int y = (2 * (2 + 3 * cy) + 3) * size / 32;
        wrong += at(x, y) != IconCellColour(cx, cy);
      }
    }
    EXPECT_EQ(wrong, 0) << "cells not at their places";
    const int ring = size / 16;
    for (int i = 0; i < size; ++i) {
      for (const auto& [x, y] :
           {std::pair{i, 0}, std::pair{0, i}, std::pair{i, size - 1}, std::pair{size - 1, i}}) {
        wrong += Lightness(at(x, y)) < 0.85;
      }
      if (i >= ring && i < size - ring) {
        for (const auto& [x, y] : {std::pair{i, ring}, std::pair{ring, i},
                                   std::pair{i, size - 1 - ring}, std::pair{size - 1 - ring, i}}) {
          wrong += Lightness(at(x, y)) > 0.15;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "edge not light or frame not dark";
  }
}

// Side-by-side cells differ clearly in colour, and every cell stands out from the dark frame
// and the light edge, so that the cells stay apart at 16 pixels on any panel.
TEST(DesktopIcon, CellsAreDistinct) {
  for (int cy = 0; cy < ICON_CELLS; ++cy) {
    for (int cx = 0; cx < ICON_CELLS; ++cx) {
      SCOPED_TRACE(std::to_string(cx) + "," + std::to_string(cy));
      const std::uint32_t cell = IconCellColour(cx, cy);
      if (cx + 1 < ICON_CELLS) {
        EXPECT_GE(ChannelDistance(cell, IconCellColour(cx + 1, cy)), 128);
      }
      if (cy + 1 < ICON_CELLS) {
        EXPECT_GE(ChannelDistance(cell, IconCellColour(cx, cy + 1)), 128);
      }
      EXPECT_GE(ChannelDistance(cell, ICON_FRAME), 128);
      EXPECT_GE(ChannelDistance(cell, ICON_EDGE), 128);
    }
  }
}

// The window shows the same two images that the 32 and 16 pixel PNG files hold.
TEST(DesktopIcon, WindowIconIsThePicture) {
  const HICON icon = FindIconResource(IDR_MAINFRAME);
  ASSERT_NE(icon, nullptr);
  for (const IconImage& image : {icon->large, icon->small}) {
    SCOPED_TRACE(image.size);
    const std::vector<std::uint32_t> expected = IconAt(image.size);
    EXPECT_EQ(std::vector<std::uint32_t>(image.pixels, image.pixels + expected.size()), expected);
  }
}

}  // namespace
