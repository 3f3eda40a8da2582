#pragma once

// The gift-code tip.
// INTERIM: the gift-code tip is not built; Show opens nothing.
class Gift {
 public:
  // Opens the gift-code tip.
  static void Show() {}
};
