// The system clipboard as another program uses it, for the window tests: each layer sets and
// reads it in the test's process through its own system's clipboard (Qt's on Linux, the
// clipboard API on Windows), never through the window under test.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "picture/picture.h"

// A picture offered as its file's bytes: a BMP file as the system's bitmap type carries it
// (on Windows the device-independent bitmap without the file header), or a PNG file.
enum class OfferedPicture { Bmp, Png };
void OfferPictureOnClipboard(OfferedPicture type, const std::vector<std::uint8_t>& file);
void OfferTextOnClipboard(const std::string& text);
// Files as a file manager copies them.
void OfferFilesOnClipboard(const std::vector<std::string>& paths);
void EmptyTheClipboard();

// The clipboard's text, empty when it holds none.
std::string ClipboardText();
// The picture the clipboard offers as the system's bitmap, as cell colours; nothing when it
// offers none.
std::optional<CLoadedImage> ClipboardBitmap();
