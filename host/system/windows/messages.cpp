#include "host/system/messages.h"

#include <windows.h>

#include <iostream>
#include <streambuf>
#include <string>

#include "host/system/windows/wide_names.h"

namespace graf::host {

namespace {

// Collects what std::cerr is given and writes it, converted, at every flush; a character
// cut between two writes waits for its rest.
class ConsoleTextBuffer final : public std::streambuf {
 public:
  explicit ConsoleTextBuffer(unsigned code_page) : code_page_(code_page) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    pending_ += traits_type::to_char_type(c);
    return c;
  }

  std::streamsize xsputn(const char* text, std::streamsize count) override {
    pending_.append(text, static_cast<std::size_t>(count));
    return count;
  }

  int sync() override {
    std::size_t whole = pending_.size();
    // Back over the continuation bytes and the lead byte of an unfinished character.
    std::size_t back = 0;
    while (back < whole && back < 4 &&
           (static_cast<unsigned char>(pending_[whole - 1 - back]) & 0xC0) == 0x80)
      ++back;
    if (back < whole) {
      const auto lead = static_cast<unsigned char>(pending_[whole - 1 - back]);
      const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      if (length > back + 1) whole -= back + 1;
    }
    std::string out;
    for (const char c : pending_.substr(0, whole)) {
      if (c == '\n') out += '\r';
      out += c;
    }
    pending_.erase(0, whole);
    if (code_page_ != CP_UTF8) out = inCodePage(out);
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD written = 0;
    for (std::size_t done = 0; done < out.size(); done += written) {
      if (WriteFile(error, out.data() + done, static_cast<DWORD>(out.size() - done), &written,
                    nullptr) == 0 ||
          written == 0)
        return 0;  // a closed standard error loses the message, as on POSIX
    }
    return 0;
  }

 private:
  std::string inCodePage(const std::string& utf8) const {
    const std::wstring wide = utf8ToWide(utf8);
    if (wide.empty()) return {};
    const int size = WideCharToMultiByte(code_page_, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(code_page_, 0, wide.data(), static_cast<int>(wide.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
  }

  unsigned code_page_;
  std::string pending_;
};

}  // namespace

void writeMessagesAsTheConsoleShows() {
  // No console at all (a service, a test under a pipe of its own): UTF-8, as written.
  const UINT code_page = GetConsoleOutputCP();
  static ConsoleTextBuffer buffer(code_page == 0 ? CP_UTF8 : code_page);
  std::cerr.rdbuf(&buffer);
}

}  // namespace graf::host
