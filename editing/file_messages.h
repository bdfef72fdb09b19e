// The messages that tell the user a picture file could not be loaded or saved: each names the
// file as FileNameText shows it, then gives the reason, and a save that left its temporary file
// behind names that file too. Beside them, those of the clipboard, which name it instead.
#pragma once

#include <string>

#include "picture/replacing_write.h"

std::string LoadFailureMessage(const std::string& path, const std::string& reason);
std::string SaveFailureMessage(const std::string& path, const CReplacingWriteFailure& failure);

// A paste that found no picture and no file on the clipboard: nothing at all, or text.
std::string NothingToPasteMessage(bool heldText);
// A paste of a picture that could not be read, and a copy the clipboard did not take.
std::string PasteFailureMessage(const std::string& reason);
std::string CopyFailureMessage(const std::string& reason);
