#include "host/session/key_log_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "host/session/key_log_format.h"

namespace graf::host {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// A day's session at ten keys a second is some 20 MB; what goes on past this (a device
// such as /dev/zero given as the log) is not read for ever.
constexpr std::uint64_t kMostBytes = 64ull << 20;

// The next line without its end, at most kKeyLogLineLimit bytes of it; false at the end.
// `read` counts the bytes read so far; past kMostBytes the line ends, too long.
bool nextLine(std::FILE* file, std::string& line, bool& too_long, std::uint64_t& read) {
  line.clear();
  too_long = false;
  int c = 0;
  bool any = false;
  while ((c = std::fgetc(file)) != EOF) {
    any = true;
    if (++read > kMostBytes) {
      too_long = true;
      return true;
    }
    if (c == '\n') return true;
    if (line.size() < kKeyLogLineLimit) {
      line.push_back(static_cast<char>(c));
    } else {
      too_long = true;
    }
  }
  return any;
}

std::string atLine(int number, const std::string& why) {
  return "line " + std::to_string(number) + ": " + why;
}

}  // namespace

std::optional<KeyLog> readKeyLog(const std::string& path, std::string& why) {
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  return readKeyLog(file.get(), why);
}

std::optional<KeyLog> readKeyLog(std::FILE* file, std::string& why) {
  KeyLog log;
  std::string text;
  bool too_long = false;
  int number = 0;
  std::uint64_t checks = 0;
  std::uint64_t read = 0;
  while (nextLine(file, text, too_long, read)) {
    ++number;
    KeyLogLine line;
    if (read > kMostBytes) {
      line.type = KeyLogLine::Type::kBad;
      line.why = "the log goes on past " + std::to_string(kMostBytes >> 20) + " MB";
    } else if (too_long) {
      line.type = KeyLogLine::Type::kBad;
      line.why = "the line is longer than " + std::to_string(kKeyLogLineLimit) + " bytes";
    } else {
      line = parseKeyLogLine(text, number == 1, log.header);
    }
    const bool in_header = log.events.empty();
    if (line.type == KeyLogLine::Type::kHeader && !in_header) {
      line.type = KeyLogLine::Type::kBad;
      line.why = "a header line after the events";
    }
    if (line.type == KeyLogLine::Type::kBad) {
      // A header this graf cannot read decides nothing yet, so the run is not started.
      if (in_header) {
        why = atLine(number, line.why);
        return std::nullopt;
      }
      log.bad_line = number;
      log.bad_reason = line.why;
      return log;
    }
    if (line.type == KeyLogLine::Type::kEvent) {
      checks += line.event.empty_looks + line.event.checks;
      if (checks > kKeyLogMostChecks) {
        log.bad_line = number;
        log.bad_reason =
            "the log counts more than " + std::to_string(kKeyLogMostChecks) + " key checks";
        return log;
      }
      line.event.line = number;
      log.events.push_back(line.event);
    }
  }
  if (std::ferror(file)) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  if (number == 0) {
    why = atLine(1, "this is not a graf key log");
    return std::nullopt;
  }
  return log;
}

}  // namespace graf::host
