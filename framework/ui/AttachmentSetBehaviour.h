#pragma once
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Template.h"

// A named place to hang an object on, and the object hung there.
struct AttachmentSet {
  std::string attachmentSetName;
  engine::NodeRef attachmentJoint;
  engine::NodeRef attachmentItem;
};

// Holds attachment sets for whoever reads them; it does nothing itself. A template gives them
// as "attachments": [{"attachmentSetName": text, "attachmentJoint": path, "attachmentItem":
// path}], the paths relative to the component's object, the two paths optional.
class AttachmentSetBehaviour : public engine::Behaviour, public engine::Bindable {
 public:
  std::vector<AttachmentSet> attachments;

  void Bind(engine::Binder& b) override;
};
