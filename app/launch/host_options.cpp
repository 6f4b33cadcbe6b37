/*
 * Turns the argument list into one of four outcomes: filled options, a request for the help text,
 * a request for the version, or a message saying what is wrong. One pass from left to right sets
 * fields and gathers graph names; rules that need the whole command line, such as modes that
 * exclude each other, are checked after it. Nothing is printed or opened here, so the caller
 * chooses the output stream and the exit status. The usage and help texts take the program's name
 * and closing lines from the platform's own record.
 */
#include "app/launch/host_options.h"

#include <charconv>

#include "app/launch/platform_help.h"

namespace graf::app {

namespace {

// Succeeds only when the whole text is a number in range: "4x" stops at the x, so ptr is not the
// end, and an empty text is an error from from_chars. A number out of range, such as 17, is still
// stored in scale before the result is false, so the caller must drop the options then.
bool parseScale(const std::string& text, int& scale) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, scale);
  return ec == std::errc{} && ptr == end && scale >= 1 && scale <= 16;
}

// Past a thousand threads a run only waits on memory and the disk.
constexpr unsigned kMostJobs = 1024;

// Parsing into an unsigned type makes from_chars refuse "-1" instead of wrapping it. Zero is
// refused too, which leaves 0 in render_jobs free to mean that --jobs was not given.
bool parseJobs(const std::string& text, unsigned& jobs) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, jobs);
  return ec == std::errc{} && ptr == end && jobs >= 1 && jobs <= kMostJobs;
}

bool isColourDepth(const std::string& text) {
  return text == "24bit" || text == "256" || text == "16" || text == "none";
}

// The options that name a file the run writes or reads, or nullptr.
std::string* fileOption(HostOptions& options, const std::string& arg) {
  // The pointer leads into the caller's options, so the parse loop can store the value of any of
  // these options with one assignment.
  if (arg == "--snapshot") return &options.snapshot_png;
  if (arg == "--wav") return &options.wav;
  if (arg == "--record") return &options.record;
  if (arg == "--replay") return &options.replay;
  if (arg == "--gif") return &options.gif;
  return nullptr;
}

}  // namespace

// The first problem met ends the parse. Options may be repeated, and for those with a value the
// last one wins.
ParsedOptions parseHostOptions(const std::vector<std::string>& args) {
  HostOptions options;
  std::vector<std::string> graphs;
  bool only_files = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Says only that another argument follows, not that it looks like a value: "--wav --gif" names
    // a sound file called "--gif".
    const bool has_value = i + 1 < args.size();
    // A name that begins with '-' is given after "--" (or as ./-name).
    if (only_files || arg.empty() || arg[0] != '-') {
      graphs.push_back(arg);
      continue;
    }
    if (arg == "--") {
      // From here on each argument is a graph name, even a second "--".
      only_files = true;
      continue;
    }
    // Returns at once, so what follows is not checked: "--help --bogus" shows the help, while
    // "--bogus --help" reports the unknown option.
    if (arg == "--help" || arg == "-h") return ShowHelp{};
    if (arg == "--version") return ShowVersion{};
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--window") {
      options.window = true;
    } else if (arg == "--terminal") {
      options.terminal = true;
    } else if (arg.rfind("--terminal=", 0) == 0) {
      // Giving a drawing mode also selects the terminal. The prefix includes the equals sign, so
      // "--terminal-colors=" does not match here; "--terminal=" with nothing after it leaves an
      // empty mode, which is refused below.
      options.terminal = true;
      options.terminal_drawing = arg.substr(std::string("--terminal=").size());
      if (options.terminal_drawing != "cells" && options.terminal_drawing != "pixels" &&
          options.terminal_drawing != "auto") {
        return BadOptions{"--terminal takes cells, pixels or auto"};
      }
    } else if (arg.rfind("--terminal-colors=", 0) == 0) {
      // Does not select the terminal by itself: a POSIX window run that falls back to the terminal
      // uses this setting as well.
      options.terminal_colours = arg.substr(std::string("--terminal-colors=").size());
      if (!isColourDepth(options.terminal_colours)) {
        return BadOptions{"--terminal-colors takes 24bit, 256, 16 or none"};
      }
    } else if (arg.rfind("--terminal-charset=", 0) == 0) {
      options.terminal_charset = arg.substr(std::string("--terminal-charset=").size());
      if (options.terminal_charset != "utf8" && options.terminal_charset != "ascii") {
        return BadOptions{"--terminal-charset takes utf8 or ascii"};
      }
    } else if (arg.rfind("--terminal-blocks=", 0) == 0) {
      options.terminal_blocks = arg.substr(std::string("--terminal-blocks=").size());
      if (options.terminal_blocks != "eighths" && options.terminal_blocks != "halves" &&
          options.terminal_blocks != "cells") {
        return BadOptions{"--terminal-blocks takes eighths, halves or cells"};
      }
    } else if (arg == "--fullscreen") {
      options.fullscreen = true;
    } else if (arg == "--scale") {
      // has_value must be tested first, because the increment would otherwise read past the end
      // when --scale is the last argument. The increment also makes the loop skip the value.
      if (!has_value || !parseScale(args[++i], options.scale)) {
        return BadOptions{"--scale takes a whole number from 1 to 16"};
      }
    } else if (std::string* file = fileOption(options, arg)) {
      // An empty name is refused because an empty field stands for an option that was not given,
      // and the checks after the loop rely on that.
      if (!has_value || args[i + 1].empty()) return BadOptions{arg + " takes a file name"};
      *file = args[++i];
    } else if (arg == "--dir" || arg == "--out") {
      // arg is a reference bound before the index moves, so it still names the option after the
      // increment below. The conditional picks the field itself, not a copy, and the assignment
      // goes into it.
      if (!has_value || args[i + 1].empty()) return BadOptions{arg + " takes a directory"};
      (arg == "--dir" ? options.start_directory : options.render_out) = args[++i];
    } else if (arg == "--jobs") {
      if (!has_value || !parseJobs(args[++i], options.render_jobs)) {
        return BadOptions{"--jobs takes a whole number from 1 to " + std::to_string(kMostJobs)};
      }
    } else if (arg == "--dir-documents") {
      options.dir_documents = true;
    } else if (arg == "--render") {
      options.render = true;
    } else {
      return BadOptions{"unknown option " + arg};
    }
  }
  // Each flag counts as 0 or 1, so "--window --terminal=auto" adds up to 2 and is refused.
  if (int(options.headless) + int(options.terminal) + int(options.window) > 1) {
    return BadOptions{"--window, --headless and --terminal cannot be used together"};
  }
  // The joined text is empty only when all three names are, so one test covers them.
  if (options.render && !(options.record + options.replay + options.gif).empty()) {
    return BadOptions{"--record, --replay and --gif do not go with --render"};
  }
  // A replay is headless unless it is to be watched.
  if (!options.replay.empty() && !options.window && !options.terminal) options.headless = true;
  // The same list of names serves both modes: rendering takes one or more graphs, an ordinary run
  // at most one.
  if (options.render) {
    if (graphs.empty()) return BadOptions{"--render takes at least one graph file"};
    options.render_graphs = std::move(graphs);
  } else {
    if (!options.render_out.empty()) return BadOptions{"--out goes with --render"};
    // parseJobs never accepts 0, so any other value proves that --jobs was given.
    if (options.render_jobs != 0) return BadOptions{"--jobs goes with --render"};
    if (graphs.size() > 1) return BadOptions{"only one graph file can be opened"};
    if (!graphs.empty()) options.open_graph = graphs.front();
  }
  return options;
}

// Has no newline at its end; callers add their own. The name is copied into a string because the
// pieces are joined with +, which a string_view does not offer here.
std::string usageLine() {
  const std::string program(platformHelp().program);
  return "usage: " + program +
         " [--window | --headless | --terminal[=cells|pixels|auto]] "
         "[--terminal-colors=DEPTH] [--terminal-charset=utf8|ascii] "
         "[--terminal-blocks=eighths|halves|cells] [--scale N] "
         "[--fullscreen] [--dir DIR | --dir-documents] [--snapshot FILE.png] "
         "[--wav FILE.wav] [--record FILE.keys] [--replay FILE.keys] [--gif FILE.gif] "
         "[FILE.grf] | " +
         program + " --render FILE.grf... [--out DIR] [--jobs N] | " + program + " --help | " +
         program + " --version";
}

// The platform's closing lines come last and bring the final newline, so the result can be printed
// as it is.
std::string helpText() {
  return usageLine() +
         "\n\n"
         "A bar-chart program for a 640x480 sixteen-colour screen. The program itself takes\n"
         "no arguments; these options only choose how its screen and sound reach you.\n\n"
         "  --window             the window only (by default a run without a display\n"
         "                       goes on in the terminal it was started from)\n"
         "  --headless           no window and no sound device; time is virtual\n"
         "  --terminal           the screen as text and block cells in this terminal\n"
         "  --terminal=pixels    the exact pixels as sixel graphics (cells where the\n"
         "                       terminal has none); =auto: pixels where it has them\n"
         "  --terminal-colors=D  24bit, 256, 16 or none instead of what the terminal has\n"
         "  --terminal-charset=C utf8 or ascii instead of the locale's character set\n"
         "  --terminal-blocks=B  bar edges in eighths (default), halves or whole cells\n"
         "  --scale N            show the screen N times enlarged (default: what fits)\n"
         "  --fullscreen         start in full screen (Alt+Enter toggles it)\n"
         "  --snapshot FILE.png  write the last screen as a PNG when the program ends\n"
         "  --wav FILE.wav       also record the sound (tune and bell) to a WAV file\n"
         "  --record FILE.keys   keep the run's keys in a key log, to replay it exactly\n"
         "  --replay FILE.keys   run again as the log says: headless and fast, or\n"
         "                       watched at its own pace with --window or --terminal\n"
         "  --gif FILE.gif       write the run's screen as an animated GIF\n"
         "  --dir DIR            keep graph files in DIR (drive C:); default: here\n"
         "  --dir-documents      keep them in the documents folder's graf folder\n"
         "  FILE.grf             after the banner, draw this graph (its folder is C:)\n"
         "  --render FILE.grf... write each graph's chart as NAME.png, no keys needed\n"
         "  --out DIR            with --render: write the pictures into DIR\n"
         "  --jobs N             with --render: draw N graphs at a time (default: the\n"
         "                       cores graf may run on)\n"
         "  --help               show this text\n"
         "  --version            show the version\n\n" +
         std::string(platformHelp().closing);
}

}  // namespace graf::app
