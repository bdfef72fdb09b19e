// What the window does with the items the user dropped on it, or copied to the clipboard as
// files: the first item is loaded as Load image loads a file, an address that names no file of
// this computer is refused in words of its own, and the user is told when the others were left.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/dropped_item.h"

struct CDropPlan {
  // The path to load as a chosen file is loaded; the picture reading refuses a folder or a file
  // that is no picture with its own reasons.
  std::optional<std::string> load;
  // The message that refuses the first item instead, when it names no local file.
  std::optional<std::string> refusal;
  // The message that tells the user the items after the first were not loaded, shown after the
  // first item's load or refusal.
  std::optional<std::string> othersLeft;
};

// Nothing at all for no items.
CDropPlan PlanDrop(std::span<const CDroppedItem> items);

// The refusal of an address that names no local file, and the note on the items left.
std::string RemoteItemMessage(const std::string& address);
std::string OthersLeftMessage(std::size_t items);
