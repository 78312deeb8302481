#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "sandbox/prompt/line_source.hpp"

namespace sandbox::prompt {

inline constexpr const char* kPromptText = "sandbox> ";

// What every interactive prompt shares, however it reads its lines.
class PromptSource : public LineSource {
 public:
  [[nodiscard]] std::string Name() const override { return "<stdin>"; }
  [[nodiscard]] std::filesystem::path BaseDirectory() const override {
    return std::filesystem::current_path();
  }
  [[nodiscard]] bool StopsAtError() const override { return false; }
  [[nodiscard]] bool ForAPerson() const override { return true; }
  // The person typed the line a moment ago; its number tells them nothing.
  [[nodiscard]] std::string Where(std::size_t /*line*/) const override { return "error"; }
};

}  // namespace sandbox::prompt
