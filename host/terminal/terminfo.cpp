/*
 * Turns a compiled terminfo entry into the few facts the host needs: colours, cursor addressing,
 * alternate screen, reverse video, keypad strings, cursor shapes and direct colour. A search list
 * is built from the environment, each directory is tried for the terminal's name, and the first
 * file that parses gives the result. Parsing is one forward pass, since each section's position
 * follows from the sizes of those before it. Reads past the end set a lasting failure flag in the
 * reader, so the parser can read a whole group of fields and check once before it relies on them.
 */
#include "host/terminal/terminfo.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace graf::host {
namespace {

// The legacy format, and the one with 32-bit numbers that ncurses 6.1 added.
constexpr int kMagic16 = 0432;
// Both are octal: 01036 is 542, stored low byte first as the bytes 1E 02. The magic changes only
// the width of the numbers; counts and string offsets stay 16-bit.
constexpr int kMagic32 = 01036;

// Indices in the standard lists of terminfo(5).
constexpr int kMaxColours = 13;
constexpr int kCursorAddress = 10;
constexpr int kEnterCaMode = 28;
constexpr int kEnterReverseMode = 34;
constexpr int kKeypadLocal = 88;
constexpr int kKeypadXmit = 89;
// The index spaces are separate: this 28 counts booleans, kEnterCaMode's 28 counts strings and
// kMaxColours counts numbers.
constexpr int kBackColourErase = 28;

// A terminfo file never comes near this; a larger one is not one.
constexpr std::size_t kMaxEntryBytes = 64 * 1024;

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  std::size_t at() const { return at_; }
  int i16() {
    if (!need(2)) return 0;
    // The cast through int16_t keeps the sign: FF FF becomes -1, the mark of an absent capability,
    // not 65535.
    const int v = static_cast<std::int16_t>(static_cast<unsigned char>(bytes_[at_]) |
                                            static_cast<unsigned char>(bytes_[at_ + 1]) << 8);
    at_ += 2;
    return v;
  }
  int i32() {
    if (!need(4)) return 0;
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(bytes_[at_ + k]);
    at_ += 4;
    return static_cast<std::int32_t>(v);
  }
  void skip(std::size_t n) {
    if (need(n)) at_ += n;
  }
  void alignEven() {
    if (at_ % 2 != 0) skip(1);
  }
  bool atEnd() const { return at_ >= bytes_.size(); }
  // The string at `offset` in the table of `size` bytes that starts at `table`.
  std::optional<std::string_view> string(std::size_t table, std::size_t size, int offset) const {
    // A negative offset marks an absent or cancelled capability. Failing here leaves ok() alone,
    // so one bad string does not spoil the entry.
    if (offset < 0 || static_cast<std::size_t>(offset) >= size) return std::nullopt;
    // substr throws when `table` lies past the end, so callers must first have skipped the whole
    // table and seen ok() hold.
    const std::string_view all = bytes_.substr(table, size);
    const std::size_t begin = static_cast<std::size_t>(offset);
    const std::size_t end = all.find('\0', begin);
    if (end == std::string_view::npos) return std::nullopt;
    return all.substr(begin, end - begin);
  }

 private:
  // Once this fails it keeps failing: the position stays put and later reads give 0, so a 0 means
  // something only while ok() holds.
  bool need(std::size_t n) {
    if (!ok_ || at_ + n > bytes_.size()) ok_ = false;
    return ok_;
  }
  std::string_view bytes_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace

// A fault in the standard part refuses the entry; one in the extended part returns what the
// standard part gave.
std::optional<TerminfoEntry> parseTerminfo(std::string_view bytes) {
  Reader r(bytes);
  const int magic = r.i16();
  if (magic != kMagic16 && magic != kMagic32) return std::nullopt;
  const int name_size = r.i16(), bool_count = r.i16(), number_count = r.i16(),
            string_count = r.i16(), table_size = r.i16();
  // Negative counts must go before the casts to size_t, which would make them huge. Being 16-bit,
  // a count is at most 32767, which also bounds the vectors below.
  if (!r.ok() || name_size < 0 || bool_count < 0 || number_count < 0 || string_count < 0 ||
      table_size < 0) {
    return std::nullopt;
  }
  r.skip(static_cast<std::size_t>(name_size));
  TerminfoEntry entry;
  for (int i = 0; i < bool_count; ++i) {
    const std::size_t at = r.at();
    r.skip(1);
    // skip() does not move when it fails, so `at` may be the end of the bytes; ok() has to be
    // tested before indexing.
    if (i == kBackColourErase && r.ok()) entry.back_colour_erase = bytes[at] == 1;
  }
  // Numbers start at an even offset. With the 12-byte header, 20 bytes of names and 37 booleans
  // the position is 69, so one padding byte is skipped.
  r.alignEven();
  const auto number = [&] { return magic == kMagic32 ? r.i32() : r.i16(); };
  for (int i = 0; i < number_count; ++i) {
    const int v = number();
    if (i == kMaxColours && v >= 0) entry.colours = v;
  }
  std::vector<int> offsets(static_cast<std::size_t>(string_count));
  for (int& offset : offsets) offset = r.i16();
  const std::size_t table = r.at();
  r.skip(static_cast<std::size_t>(table_size));
  if (!r.ok()) return std::nullopt;
  const auto text = [&](int index) -> std::optional<std::string_view> {
    // Entries may leave out the tail of the standard list, so an index past the count means the
    // capability is absent.
    if (index >= string_count) return std::nullopt;
    return r.string(table, static_cast<std::size_t>(table_size),
                    offsets[static_cast<std::size_t>(index)]);
  };
  entry.cursor_addressing = text(kCursorAddress).has_value();
  entry.alternate_screen = text(kEnterCaMode).has_value();
  entry.reverse_video = text(kEnterReverseMode).has_value();
  // Only as a pair: a mode switched on must be switched off again.
  if (const auto on = text(kKeypadXmit), off = text(kKeypadLocal); on && off) {
    entry.keypad_on = *on;
    entry.keypad_off = *off;
  }

  // The extended capabilities (Ss among them) follow, named in their own table.
  r.alignEven();
  if (r.atEnd()) return entry;
  const int ext_bools = r.i16(), ext_numbers = r.i16(), ext_strings = r.i16();
  // Read only to move past it; the sizes used below come from the other four fields.
  r.i16();  // the number of offsets, values and names together
  const int ext_table_size = r.i16();
  if (!r.ok() || ext_bools < 0 || ext_numbers < 0 || ext_strings < 0 || ext_table_size < 0) {
    return entry;
  }
  std::vector<bool> bool_values(static_cast<std::size_t>(ext_bools));
  for (int i = 0; i < ext_bools; ++i) {
    const std::size_t at = r.at();
    r.skip(1);
    bool_values[static_cast<std::size_t>(i)] = r.ok() && bytes[at] == 1;
  }
  r.alignEven();
  std::vector<int> number_values(static_cast<std::size_t>(ext_numbers));
  for (int& value : number_values) value = number();
  std::vector<int> value_offsets(static_cast<std::size_t>(ext_strings));
  for (int& offset : value_offsets) offset = r.i16();
  // One name for each capability, in the order booleans, numbers, strings. The sum is at most 3 *
  // 32767, well within an int.
  std::vector<int> name_offsets(static_cast<std::size_t>(ext_bools + ext_numbers + ext_strings));
  for (int& offset : name_offsets) offset = r.i16();
  const std::size_t ext_table = r.at();
  r.skip(static_cast<std::size_t>(ext_table_size));
  if (!r.ok()) return entry;
  const auto size = static_cast<std::size_t>(ext_table_size);
  // The names start after the last of the values.
  std::size_t names = 0;
  for (const int offset : value_offsets) {
    // Name offsets count from the end of the values. A single value of 9 characters at offset 0
    // gives names = 0 + 9 + 1 = 10, so name offset 0 is byte 10 of the table. Absent values do not
    // count, and with none at all the names start at 0.
    if (const auto value = r.string(ext_table, size, offset)) {
      names = std::max(names, static_cast<std::size_t>(offset) + value->size() + 1);
    }
  }
  // Each capability's name, then whether the entry gives it a value.
  for (int i = 0; i < ext_bools + ext_numbers + ext_strings; ++i) {
    const int name_offset = name_offsets[static_cast<std::size_t>(i)];
    if (name_offset < 0 || names + static_cast<std::size_t>(name_offset) >= size) continue;
    const auto name = r.string(ext_table, size, static_cast<int>(names) + name_offset);
    bool given = false;
    if (i < ext_bools) {
      given = bool_values[static_cast<std::size_t>(i)];
    } else if (i < ext_bools + ext_numbers) {
      given = number_values[static_cast<std::size_t>(i - ext_bools)] >= 0;
    } else {
      // With 1 boolean, no numbers and 2 strings, i = 2 is the second string and reads
      // value_offsets[1].
      given = r.string(ext_table, size,
                       value_offsets[static_cast<std::size_t>(i - ext_bools - ext_numbers)])
                  .has_value();
    }
    if (!given) continue;
    // Ss counts only as a string capability. A name that could not be read is an empty optional
    // and equals neither literal.
    if (name == "Ss" && i >= ext_bools + ext_numbers) entry.cursor_shapes = true;
    // RGB may be a flag, a number of bits or a string of them; any says 24-bit colour.
    if (name == "RGB" || name == "Tc") entry.direct_colour = true;
  }
  return entry;
}

// Earlier directories win: TERMINFO, then the one under HOME, then TERMINFO_DIRS, with the
// system's own last unless the list has placed them. Unset and empty variables are treated alike.
std::vector<std::string> terminfoDirectories(const std::function<const char*(const char*)>& env) {
  const auto value = [&](const char* name) -> std::string {
    const char* v = env(name);
    return v ? v : "";
  };
  static const std::vector<std::string> kSystem = {"/etc/terminfo", "/lib/terminfo",
                                                   "/usr/share/terminfo"};
  std::vector<std::string> dirs;
  if (const std::string own = value("TERMINFO"); !own.empty()) dirs.push_back(own);
  if (const std::string home = value("HOME"); !home.empty()) dirs.push_back(home + "/.terminfo");
  const std::string list = value("TERMINFO_DIRS");
  bool system_added = false;
  if (!list.empty()) {
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = list.find(':', start);
      const std::string dir = list.substr(start, end - start);
      // An empty element stands for the system directories: "/a::/b" gives /a, the three system
      // ones, then /b, and they are not added again at the end. A trailing colon leaves an empty
      // last element too.
      if (dir.empty()) {
        dirs.insert(dirs.end(), kSystem.begin(), kSystem.end());
        system_added = true;
      } else {
        dirs.push_back(dir);
      }
      // On the last element `end` is npos; the length passed to substr above is then larger than
      // what is left, and substr cuts it to the rest.
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  if (!system_added) dirs.insert(dirs.end(), kSystem.begin(), kSystem.end());
  return dirs;
}

// A file that is missing, too large or does not parse only moves the search on, so a broken entry
// in one directory does not hide a good one in a later one.
std::optional<TerminfoEntry> findTerminfo(std::string_view name,
                                          const std::vector<std::string>& directories) {
  // TERM comes from outside: a name with a slash or a leading dot would be a path.
  if (name.empty() || name.size() > 128 || name[0] == '.' ||
      name.find_first_of("/\\") != std::string_view::npos) {
    return std::nullopt;
  }
  char hex[3];
  // For "xterm" the subdirectories are "x" and "78". The cast keeps a byte above 7F to two digits
  // where char is signed.
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(name[0]));
  for (const std::string& dir : directories) {
    // Linux keeps entries under their first letter, some systems under its hex code.
    for (const std::string& sub : {std::string(1, name[0]), std::string(hex)}) {
      std::ifstream file(dir + "/" + sub + "/" + std::string(name), std::ios::binary);
      if (!file) continue;
      std::string bytes;
      // One byte more than the limit is asked for, so that an oversized file shows itself by
      // filling it. A shorter file ends the read early, and gcount() gives its real length.
      bytes.resize(kMaxEntryBytes + 1);
      file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      bytes.resize(static_cast<std::size_t>(file.gcount()));
      if (bytes.size() > kMaxEntryBytes) continue;
      if (auto entry = parseTerminfo(bytes)) return entry;
    }
  }
  return std::nullopt;
}

}  // namespace graf::host
