/*
 * Keeps open files as numbered entries and moves bytes between callers and the host, the screen or
 * the keystroke source. An item to write goes byte by byte into its entry's buffer, and writeBack
 * hands the buffer to the host when it is full, after each device byte, and at closing. Reading
 * runs the other way: Input asks readByte, which refills the buffer through fillBuffer once it is
 * used up. Both directions share the entry's count, so an entry serves one mode from opening to
 * closing. Closing decides whether the host keeps the written file or discards it.
 */
#include "console/files/file_table.h"

#include <algorithm>
#include <new>

#include "console/errors/errors.h"
#include "console/numbers/number_text.h"

namespace graf::console {

namespace {

constexpr int kMinFileNumber = 1;
constexpr int kMaxFileNumber = 255;
constexpr std::size_t kDiskBufferBytes = 512;
constexpr std::uint8_t kEndOfFileMark = 26;

bool validNumber(int number) {
  return number >= kMinFileNumber && number <= kMaxFileNumber;
}

}  // namespace

// The handle stays -1 for the screen and the keyboard, so each host call on an entry must be
// guarded by its target.
struct FileTable::Input::Entry {
  int number = 0;
  FileMode mode = FileMode::kInput;
  FileTable::Target target = FileTable::Target::kHost;
  host::FileHandle handle = -1;
  bool is_device = false;
  std::vector<std::uint8_t> buffer;
  std::size_t count = 0;     // output: bytes waiting; input: valid bytes
  std::size_t position = 0;  // input: the next byte to hand out
  // Set for disk output only. The old contents are cut at the first write back, not at opening,
  // and the flag stays set if the cut fails, so a retry cuts again.
  bool truncate_pending = false;
  // Once false it stays false, so reading past the end never asks the host again.
  bool data_left = true;
  // Room for one byte; -1 means none, which keeps a returned byte 0 distinct from an empty slot.
  int put_back = -1;
  std::string full_name;
};

FileTable::FileTable(host::HostFiles& host, FileDevices devices)
    : host_(host), devices_(std::move(devices)) {}

FileTable::~FileTable() {
  abandonAllFiles();
}

bool FileTable::isOpen(int number) const {
  return find(number) != nullptr;
}

FileTable::Entry* FileTable::find(int number) const {
  for (const auto& entry : entries_)
    if (entry->number == number) return entry.get();
  return nullptr;
}

// The name is judged before the number, so a bad name given with a number already in use reports
// the name's error.
void FileTable::OpenFile(std::string_view name, int number, FileMode mode) {
  if (name.empty()) raiseError(kBadFileNameOrNumber);
  const std::optional<DeviceKind> device = deviceNamed(name);
  ResolvedName resolved;
  if (!device) {
    resolved = resolveFileName(name, host_.currentDrive(),
                               [this](char drive) { return host_.currentDirectory(drive); });
    if (resolved.error != 0) raiseError(resolved.error);
  }
  if (!validNumber(number)) raiseError(kBadFileNameOrNumber);
  if (find(number) != nullptr) raiseError(kFileAlreadyOpen);
  if (device) {
    openDevice(*device, number, mode);
    return;
  }
  // Output needs the file to itself within this table: with it open as 1 for input, opening it as
  // 2 for output is refused, while two input openings pass.
  if (mode == FileMode::kOutput) {
    for (const auto& entry : entries_)
      if (entry->target == Target::kHost && entry->full_name == resolved.full_name)
        raiseError(kFileAlreadyOpen);
  }
  const host::OpenResult opened =
      host_.open(resolved.full_name,
                 mode == FileMode::kInput ? host::OpenMode::kRead : host::OpenMode::kWrite);
  if (opened.error != 0) raiseError(opened.error);
  // An ordinary name may still lead to a host device, which then gets the one-byte buffer and is
  // never truncated.
  addEntry(number, mode, Target::kHost, opened.handle, host_.isDevice(opened.handle),
           std::move(resolved.full_name));
}

void FileTable::openDevice(DeviceKind kind, int number, FileMode mode) {
  const auto requireMode = [mode](FileMode allowed) {
    if (mode != allowed) raiseError(kBadFileMode);
  };
  switch (kind) {
    case DeviceKind::kPipe:
    case DeviceKind::kCom1:
    case DeviceKind::kCom2:
      // No serial port and no pipe device on this host.
      raiseError(kDeviceUnavailable);
    case DeviceKind::kKeyboard:
      requireMode(FileMode::kInput);
      addEntry(number, mode, Target::kKeyboard, -1, true, {});
      return;
    case DeviceKind::kScreen:
    case DeviceKind::kConsole:
      requireMode(FileMode::kOutput);
      addEntry(number, mode, Target::kScreen, -1, true, {});
      return;
    case DeviceKind::kLpt1:
    case DeviceKind::kLpt2:
    case DeviceKind::kLpt3: {
      // Opened for appending and entered as a device, so earlier printing is not cut off.
      requireMode(FileMode::kOutput);
      const host::OpenResult opened =
          host_.open(printerFileName(kind, host_.currentDrive()), host::OpenMode::kAppend);
      if (opened.error != 0) raiseError(opened.error);
      addEntry(number, mode, Target::kHost, opened.handle, true, {});
      return;
    }
  }
}

void FileTable::addEntry(int number, FileMode mode, Target target, host::FileHandle handle,
                         bool is_device, std::string full_name) {
  // Until the entry is in the table nothing owns the open handle, so running out of memory must
  // close it here.
  try {
    auto entry = std::make_unique<Entry>();
    entry->number = number;
    entry->mode = mode;
    entry->target = target;
    entry->handle = handle;
    entry->is_device = is_device;
    // One byte for a device also makes each read ask for a single byte, so input does not wait for
    // a whole block.
    entry->buffer.resize(is_device ? 1 : kDiskBufferBytes);
    entry->truncate_pending = target == Target::kHost && !is_device && mode == FileMode::kOutput;
    entry->full_name = std::move(full_name);
    entries_.push_back(std::move(entry));
  } catch (const std::bad_alloc&) {
    if (target == Target::kHost) host_.close(handle);
    raiseError(kOutOfMemory);
  }
}

FileTable::Entry& FileTable::outputEntry(int number) {
  Entry* entry = validNumber(number) ? find(number) : nullptr;
  if (entry == nullptr) raiseError(kBadFileNameOrNumber);
  if (entry->mode != FileMode::kOutput) raiseError(kBadFileMode);
  return *entry;
}

void FileTable::WriteItem(int number, std::string_view text) {
  std::string item(text);
  item += "\r\n";
  putBytes(number, item);
}

// The blank ends the number when a field is read back, and the reader then takes the line end
// along with it.
void FileTable::WriteItem(int number, float value) {
  putBytes(number, NumberToText(value) + " \r\n");
}

void FileTable::putBytes(int number, std::string_view bytes) {
  Entry& entry = outputEntry(number);
  // A write error may destroy the entry, but it leaves by raising, so the loop never touches the
  // dead reference.
  for (char c : bytes) putByte(entry, static_cast<std::uint8_t>(c));
}

void FileTable::putByte(Entry& entry, std::uint8_t byte) {
  if (entry.target == Target::kScreen) {
    if (devices_.screen_output) devices_.screen_output(byte);
    return;
  }
  // A full buffer waits for the next byte: the 513th byte of a disk file causes the first write.
  // If that write is refused, the new byte is not stored.
  if (entry.count == entry.buffer.size()) writeBackOrRaise(entry);
  entry.buffer[entry.count++] = byte;
  // A device takes every byte as it comes rather than one call late.
  if (entry.is_device) writeBackOrRaise(entry);
}

void FileTable::writeBackOrRaise(Entry& entry) {
  bool full = false;
  if (const int error = writeBack(entry, full)) {
    // A full medium ends the file; a refusal leaves it open for another try.
    if (full) removeEntry(entry);
    raiseError(error);
  }
}

int FileTable::writeBack(Entry& entry, bool& full) {
  full = false;
  // Comes before the empty check, so a file opened for output and closed without any item still
  // ends up empty.
  if (entry.truncate_pending) {
    if (const int error = host_.truncate(entry.handle)) return error;
    entry.truncate_pending = false;
  }
  if (entry.count == 0) return 0;
  const host::TransferResult written =
      host_.write(entry.handle, std::span<const std::uint8_t>(entry.buffer.data(), entry.count));
  // Whatever the host took is gone from the buffer, so that a retry never doubles it.
  const std::size_t taken = std::min(written.bytes, entry.count);
  std::copy(entry.buffer.begin() + static_cast<std::ptrdiff_t>(taken),
            entry.buffer.begin() + static_cast<std::ptrdiff_t>(entry.count), entry.buffer.begin());
  // With 512 bytes waiting and 500 taken without an error, 12 move to the front and remain, and
  // the disk counts as full.
  entry.count -= taken;
  if (written.error != 0) return written.error;
  if (entry.count != 0) {
    full = true;
    return entry.is_device ? kDeviceIoError : kDiskFull;
  }
  return 0;
}

void FileTable::removeEntry(Entry& entry) {
  // A file that could not be written whole keeps its old contents.
  if (entry.target == Target::kHost) host_.discard(entry.handle);
  std::erase_if(entries_, [&entry](const auto& e) { return e.get() == &entry; });
}

// The entry is gone afterwards even on failure, and the error is returned rather than raised so
// that CloseAllFiles can go on.
int FileTable::closeEntry(Entry& entry) {
  int error = 0;
  if (entry.target == Target::kHost) {
    if (entry.mode == FileMode::kOutput) {
      bool full = false;
      error = writeBack(entry, full);
    }
    // Bytes that did not reach the file must not replace the old contents, nor bytes of a
    // run that ended while they were written.
    const bool commit = error == 0 && (entry.mode != FileMode::kOutput || !devices_.may_commit ||
                                       devices_.may_commit());
    const int close_error = commit ? host_.close(entry.handle) : host_.discard(entry.handle);
    // A failed write back outranks whatever the discard reports.
    if (error == 0) error = close_error;
  }
  std::erase_if(entries_, [&entry](const auto& e) { return e.get() == &entry; });
  return error;
}

// A number out of range or not open is passed over quietly, unlike in writing.
void FileTable::CloseFile(int number) {
  Entry* entry = validNumber(number) ? find(number) : nullptr;
  if (entry == nullptr) return;
  if (const int error = closeEntry(*entry)) raiseError(error);
}

void FileTable::CloseAllFiles() {
  // Every file is closed even when one fails; the first failure is the one reported.
  int first_error = 0;
  while (!entries_.empty()) {
    const int error = closeEntry(*entries_.front());
    if (first_error == 0) first_error = error;
  }
  if (first_error != 0) raiseError(first_error);
}

void FileTable::abandonAllFiles() {
  for (const auto& entry : entries_)
    if (entry->target == Target::kHost) host_.discard(entry->handle);
  entries_.clear();
}

// The result refers to the entry itself, so it must not be used after the file is closed.
FileTable::Input FileTable::input(int number) {
  Entry* entry = validNumber(number) ? find(number) : nullptr;
  if (entry == nullptr) raiseError(kBadFileNameOrNumber);
  if (entry->mode != FileMode::kInput) raiseError(kInputPastEnd);
  return Input(*this, *entry);
}

int FileTable::readByte(Entry& entry) {
  if (entry.put_back >= 0) {
    const int byte = entry.put_back;
    entry.put_back = -1;
    return byte;
  }
  if (!entry.data_left) return -1;
  if (entry.target == Target::kKeyboard) {
    const int key = devices_.read_keystroke ? devices_.read_keystroke() : -1;
    if (key < 0) entry.data_left = false;
    return key < 0 ? -1 : key & 0xFF;
  }
  // Both start at 0, so the first read fills the buffer.
  if (entry.position == entry.count && !fillBuffer(entry)) return -1;
  const std::uint8_t byte = entry.buffer[entry.position++];
  // Bytes behind the mark stay unread, even those already buffered; from a device the mark is an
  // ordinary byte.
  if (byte == kEndOfFileMark && !entry.is_device) {
    entry.data_left = false;
    return -1;
  }
  return byte;
}

bool FileTable::fillBuffer(Entry& entry) {
  // Called before the entry changes, so a throw here loses no data.
  if (devices_.before_read) devices_.before_read();
  const host::TransferResult got = host_.read(entry.handle, entry.buffer);
  if (got.error != 0) raiseError(got.error);
  entry.position = 0;
  entry.count = std::min(got.bytes, entry.buffer.size());
  // Only an empty read is the end; a short block is used as it is.
  if (entry.count == 0) entry.data_left = false;
  return entry.count != 0;
}

// With 65 0 0 0 66 buffered and the first 0 just read, skipping 0 moves the position from 2 to 4,
// and 66 comes next. Keyboard bytes are not skipped here, so the caller must still cope with
// repeats.
void FileTable::skipRun(Entry& entry, std::uint8_t byte) {
  if (entry.put_back >= 0) {
    if (entry.put_back != byte) return;
    entry.put_back = -1;
  }
  // The end-of-file mark ends a disk file; it is never passed over here.
  if (entry.target != Target::kHost || (byte == kEndOfFileMark && !entry.is_device)) return;
  while (entry.data_left) {
    while (entry.position < entry.count && entry.buffer[entry.position] == byte) ++entry.position;
    if (entry.position < entry.count || !fillBuffer(entry)) return;
  }
}

int FileTable::Input::next() {
  return table_.readByte(entry_);
}

// A second call before the next read replaces the first byte.
void FileTable::Input::putBack(std::uint8_t byte) {
  entry_.put_back = byte;
}

void FileTable::Input::skipRun(std::uint8_t byte) {
  table_.skipRun(entry_, byte);
}

bool FileTable::Input::isDevice() const {
  return entry_.is_device;
}

}  // namespace graf::console
