#pragma once

// Numbered sequential text files: the table of open files with their 512-byte buffers,
// the devices of the console layer, and the writing of items.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/files/name_resolution.h"
#include "host/host_files.h"

namespace graf::console {

enum class FileMode { kInput = 1, kOutput = 2 };

// What the devices SCRN:, CONS: and KYBD: reach in the rest of the console layer.
struct FileDevices {
  std::function<void(std::uint8_t)> screen_output;
  // The next keystroke's byte, 0..255; a negative value when none can come any more.
  std::function<int()> read_keystroke;
  // Runs before every read from the host and may throw, so that break, the close button
  // and the end signals also work while a long file is read.
  std::function<void()> before_read;
  // Asked once a file's bytes are written back, before they replace the old file: false
  // when the run has been cut short meanwhile (a terminal gone while a save was written),
  // and the file is abandoned then, as at an end that cuts it short.
  std::function<bool()> may_commit;
};

class FileTable {
 public:
  FileTable(host::HostFiles& host, FileDevices devices);
  // Abandons what is still open: a table that goes without an end having closed its
  // files belongs to a run that did not finish, whose half-written files must not count.
  ~FileTable();
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  void OpenFile(std::string_view name, int number, FileMode mode);
  // The bytes of the text exactly as they are, then the line end.
  void WriteItem(int number, std::string_view text);
  // The number text form, one blank, then the line end.
  void WriteItem(int number, float value);
  void CloseFile(int number);
  void CloseAllFiles();
  // Closes every file keeping nothing written since it was opened: a file being saved
  // leaves the one it would replace as it was. For a run that was cut short.
  void abandonAllFiles();

  bool isOpen(int number) const;

  // The byte stream of one file open for input, as the field reader sees it.
  class Input {
   public:
    // The next byte, 0..255, or -1 at the end of the file.
    int next();
    // The byte just read comes again at the next call.
    void putBack(std::uint8_t byte);
    // Passes over the bytes equal to `byte` that come next, a block at a time, so that a
    // long run of bytes a field drops costs little more than reading it.
    void skipRun(std::uint8_t byte);
    // A device: nothing is read ahead after a carriage return.
    bool isDevice() const;

   private:
    friend class FileTable;
    struct Entry;
    Input(FileTable& table, Entry& entry) : table_(table), entry_(entry) {}
    FileTable& table_;
    Entry& entry_;
  };
  // Error 52 when `number` is not open, 62 when it is open for output.
  Input input(int number);

 private:
  using Entry = Input::Entry;
  enum class Target { kHost, kScreen, kKeyboard };

  Entry* find(int number) const;
  Entry& outputEntry(int number);
  void openDevice(DeviceKind kind, int number, FileMode mode);
  void addEntry(int number, FileMode mode, Target target, host::FileHandle handle, bool is_device,
                std::string full_name);
  void putByte(Entry& entry, std::uint8_t byte);
  void putBytes(int number, std::string_view bytes);
  // 0, or the error; `full` when the host took fewer bytes than given.
  int writeBack(Entry& entry, bool& full);
  void writeBackOrRaise(Entry& entry);
  int closeEntry(Entry& entry);
  void removeEntry(Entry& entry);
  int readByte(Entry& entry);
  void skipRun(Entry& entry, std::uint8_t byte);
  // Reads the next block of a disk file into the buffer; false at the end of the file.
  bool fillBuffer(Entry& entry);

  host::HostFiles& host_;
  FileDevices devices_;
  std::vector<std::unique_ptr<Entry>> entries_;  // in opening order
};

}  // namespace graf::console
