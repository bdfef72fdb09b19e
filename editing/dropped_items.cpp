// The rules for dropped items, and their words.
#include "editing/dropped_items.h"

#include "picture/file_name_text.h"

std::string RemoteItemMessage(const std::string& address) {
  return "The address \"" + FileNameText(address) +
         "\" could not be loaded:\nit names no file on this computer";
}

// The first item is named "taken" rather than "loaded": it may yet be refused.
std::string OthersLeftMessage(std::size_t items) {
  const std::string others =
      items == 2 ? "the other one was" : std::to_string(items - 1) + " others were";
  return "Only one picture is loaded at a time: the first of the " + std::to_string(items) +
         " items was taken, and " + others + " not loaded.";
}

CDropPlan PlanDrop(std::span<const CDroppedItem> items) {
  CDropPlan plan;
  if (items.empty()) return plan;
  const CDroppedItem& first = items.front();
  if (first.local) {
    plan.load = first.text;
  } else {
    plan.refusal = RemoteItemMessage(first.text);
  }
  if (items.size() > 1) plan.othersLeft = OthersLeftMessage(items.size());
  return plan;
}
