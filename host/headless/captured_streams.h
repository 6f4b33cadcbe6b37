#pragma once

#include <string>

#include "host/host.h"

namespace graf::host {

// Standard streams held in memory: standard input from a given text, or the console.
class CapturedStreams final : public Streams {
 public:
  CapturedStreams() = default;
  // Redirected standard input with these bytes.
  explicit CapturedStreams(std::string input) : input_(std::move(input)), input_console_(false) {}

  void setOutputIsConsole(bool console) { output_console_ = console; }

  bool inputIsConsole() override { return input_console_; }
  bool outputIsConsole() override { return output_console_; }
  int readInputByte() override {
    if (read_ >= input_.size()) return -1;
    return static_cast<unsigned char>(input_[read_++]);
  }
  void writeOutput(std::string_view bytes) override { output_.append(bytes); }
  void writeError(std::string_view bytes) override { error_.append(bytes); }

  const std::string& output() const { return output_; }
  const std::string& error() const { return error_; }

 private:
  std::string input_;
  std::size_t read_ = 0;
  bool input_console_ = true;
  bool output_console_ = true;
  std::string output_;
  std::string error_;
};

}  // namespace graf::host
