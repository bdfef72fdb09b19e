// The messages that tell the user a picture file could not be loaded or saved: each names the
// file as FileNameText shows it, then gives the reason, and a save that left its temporary file
// behind names that file too.
#pragma once

#include <string>

#include "picture/replacing_write.h"

std::string LoadFailureMessage(const std::string& path, const std::string& reason);
std::string SaveFailureMessage(const std::string& path, const CReplacingWriteFailure& failure);
