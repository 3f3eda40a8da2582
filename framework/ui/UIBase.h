#pragma once
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/Template.h"
#include "framework/core/JXEventType.h"

// A handle to a panel component that reads as null once the component is destroyed or freed,
// so lists, items and extensions that point at each other never reach one that went first.
template <class T>
class UiRef {
 public:
  UiRef() = default;
  UiRef(T* p) : p_(p), life_(p ? p->Life() : std::weak_ptr<void>()) {}
  T* get() const { return p_ && !life_.expired() && !p_->destroyed() ? p_ : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  T* p_ = nullptr;
  std::weak_ptr<void> life_;
};

class UIBase;

// Shows, hides and reports the visibility of the panel on its object in place of the panel's
// root (an animated panel, for example).
class BaseUIExtension : public engine::Behaviour {
 public:
  UiRef<UIBase> ui;  // set by the panel
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsVisible() = 0;
};

// A screen panel that shows and hides a root object, or lets an extension on the same object do
// it. Its creation step shows it, or hides it when hideOnAwake is set.
class UIBase : public engine::Behaviour, public engine::Bindable {
 public:
  engine::NodeRef root;  // unset (or gone): the component's own object
  bool hideOnAwake = false;
  JXEventType<> eventShow;
  JXEventType<> eventHide;
  bool isAwaken = false;
  BaseUIExtension* uiExtension = nullptr;  // found again by every ValidateRoot

  void Bind(engine::Binder& b) override;
  void Awake() override;
  virtual void Show();
  virtual void Hide();
  virtual void SetVisible(bool isVisible);
  virtual bool IsVisible();
  void ValidateRoot();
  // Every text and image below the panel's object, hidden ones included.
  void SetEnableGraphics(bool isEnable);
  void SetGraphicsAlpha(float alpha);

  // Expires when the component is freed; guards calls out to handlers that may destroy it.
  std::weak_ptr<void> Life() const { return life_; }

 protected:
  // Whether the component is still there after a call out (to a handler, an extension, an
  // activation) that may have destroyed it.
  static bool Alive(const std::weak_ptr<void>& life, const engine::Behaviour* self) {
    return !life.expired() && !self->destroyed();
  }
  // An optional object field of the template.
  static engine::NodeRef OptionalNode(engine::Binder& b, const std::string& field);

 private:
  void SetShown(bool shown);
  std::shared_ptr<char> life_ = std::make_shared<char>();
};
