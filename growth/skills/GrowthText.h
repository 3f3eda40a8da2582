#pragma once
#include <initializer_list>
#include <string>

// Fills "{0}", "{1}", ... of a text with the values in order; every occurrence is replaced.
inline std::string FormatText(std::string text, std::initializer_list<std::string> values) {
  int index = 0;
  for (const std::string& value : values) {
    const std::string mark = "{" + std::to_string(index++) + "}";
    for (size_t p = text.find(mark); p != std::string::npos; p = text.find(mark, p + value.size()))
      text.replace(p, mark.size(), value);
  }
  return text;
}
