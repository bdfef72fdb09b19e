// The text slots: a short fixed list, searched by id under the one mutex.
#include "platform/published_state.h"

#include <algorithm>

void CPublishedState::AddTextSlot(int id) {
  std::scoped_lock lock(m_mutex);
  if (Slot(id) == nullptr) m_texts.push_back(TextSlot{id});
}

// Takes no lock itself: std::mutex is not recursive, so each caller must already hold m_mutex and
// use the pointer only while it does.
CPublishedState::TextSlot* CPublishedState::Slot(int id) {
  for (TextSlot& slot : m_texts) {
    if (slot.id == id) return &slot;
  }
  return nullptr;
}

bool CPublishedState::PublishText(int id, std::string_view text) {
  std::scoped_lock lock(m_mutex);
  TextSlot* slot = Slot(id);
  if (slot == nullptr) return false;
  // A 70-byte text keeps its first 64 bytes; no terminator is stored, so length alone marks the
  // end.
  slot->length = std::min(text.size(), slot->text.size());
  std::copy_n(text.data(), slot->length, slot->text.data());
  slot->dirty = true;
  return true;
}

void CPublishedState::DropText(int id) {
  std::scoped_lock lock(m_mutex);
  // The old bytes stay, but TakeTexts skips the slot until PublishText marks it again.
  if (TextSlot* slot = Slot(id)) slot->dirty = false;
}
