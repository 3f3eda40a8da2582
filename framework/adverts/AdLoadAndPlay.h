#pragma once
#include <cstdint>
#include <string>

#include "engine/ResetHooks.h"
#include "engine/Template.h"
#include "engine/Widgets.h"

// The overlay shown while a request waits for an advert to load, on the top layer; created
// from its template on first use and kept. It gives up after 30 s.
class AdLoadAndPlay : public engine::Behaviour, public engine::Bindable {
 public:
  static constexpr int32_t GIVE_UP = 30;
  // The overlay, loaded on first use; null while there is no scene root.
  static AdLoadAndPlay* Ist();

  engine::Text* txt = nullptr;
  int32_t count = 0;  // seconds shown

  void SetActive(bool v);
  bool shown() const { return attached_; }
  void CloseTimer();
  void ShowMsg();
  void ShowErrorMsg(const std::string& msg);

  void Bind(engine::Binder& b) override;
  void OnDestroy() override;

 private:
  void Detach();
  static inline AdLoadAndPlay* ist_ = nullptr;
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] { ist_ = nullptr; });  // between tests
  bool attached_ = false;
};
