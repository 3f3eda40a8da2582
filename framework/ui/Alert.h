#pragma once
#include <cstdint>
#include <string>

#include "engine/ResetHooks.h"
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/core/JXEventType.h"

enum class AlertType { yes = 1, no = 2 };

// The modal yes/no dialog on the top layer. Callers add a handler to event_onclick, then Show;
// every answer empties the event, so a handler runs at most once.
class Alert : public engine::Behaviour, public engine::Bindable {
 public:
  static inline Alert* ist = nullptr;
  static inline JXEventType<AlertType> event_onclick;
  static inline int32_t lastClickTime = 0;
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    ist = nullptr;
    event_onclick.Clear();
    lastClickTime = 0;
  });

  engine::Text* msg = nullptr;
  engine::Text* btnLable1 = nullptr;
  engine::Text* btnLable2 = nullptr;
  engine::Button* yesBtn = nullptr;
  engine::Button* noBtn = nullptr;

  static void Show(const std::string& str);
  static void Show(const std::string& str, const std::string& btn1, const std::string& btn2);
  static void Show(const std::string& str, int64_t timestamp, const std::string& btn1, const std::string& btn2);

  void OnClickYes();
  void OnCloseClick();

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  static Alert* Open(const std::string& str);
  void Answer(AlertType answer);
};
