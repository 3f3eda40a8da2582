/*
 * Reads the selection settings common to all lists from the template.
 */
#include "framework/ui/UIList.h"

namespace {
bool ReadMode(engine::Binder& b, const char* field, UIDataItemSelectionMode& out) {
  int mode = static_cast<int>(out);
  b.Value(field, mode);
  // Checked before the cast, so out keeps its previous mode when the number names none.
  if (mode < 0 || mode > 3) return false;
  out = static_cast<UIDataItemSelectionMode>(mode);
  return true;
}
}  // namespace

void UIList<>::Bind(engine::Binder& b) {
  UIBase::Bind(b);
  if (!ReadMode(b, "selectionMode", selectionMode)) b.Fail("selectionMode", "not a selection mode (0 to 3)");
  int limit = limitSelection;
  b.Value("limitSelection", limit);
  limitSelection = limit;
}
