/*
 * Reads the template's "attachments" list into the component, resolving each path to a node below
 * the binder's root while binding. The first bad entry reports a failure and ends the read, so the
 * sets before it stay in the vector.
 */
#include "framework/ui/AttachmentSetBehaviour.h"

REGISTER_COMPONENT(AttachmentSetBehaviour);

void AttachmentSetBehaviour::Bind(engine::Binder& b) {
  const nlohmann::json* list = b.Raw("attachments");
  if (!list) return;
  if (!list->is_array()) return b.Fail("attachments", "not a list");
  // Reached only with a real list, so an absent or mistyped one leaves the old sets untouched.
  attachments.clear();
  for (const auto& entry : *list) {
    if (!entry.is_object()) return b.Fail("attachments", "an entry that is not an object");
    AttachmentSet set;
    // False means a value of the wrong type; an absent key succeeds and leaves the output empty.
    auto text = [&](const char* key, std::string& out) {
      auto it = entry.find(key);
      if (it == entry.end()) return true;
      if (!it->is_string()) return false;
      out = it->get<std::string>();
      return true;
    };
    std::string joint, item;
    if (!text("attachmentSetName", set.attachmentSetName) || !text("attachmentJoint", joint) ||
        !text("attachmentItem", item))
      return b.Fail("attachments", "a name or path that is not a text");
    for (auto& [path, ref] : {std::pair{&joint, &set.attachmentJoint}, std::pair{&item, &set.attachmentItem}}) {
      if (path->empty()) continue;
      engine::Node* n = b.root()->Find(*path);
      if (!n) return b.Fail("attachments", "no node '" + *path + "'");
      *ref = n;
    }
    attachments.push_back(std::move(set));
  }
}
