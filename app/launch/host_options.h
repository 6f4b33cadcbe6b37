#pragma once

// The host options: they choose how the screen and the sound reach the host; the
// program itself takes no command line.

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace graf::app {

struct HostOptions {
  bool headless = false;
  bool terminal = false;  // the screen and keys in the terminal graf was started from
  // The window and nothing else: without it the run fails rather than going on in the
  // terminal.
  bool window = false;
  std::string terminal_drawing = "cells";  // cells, pixels (sixel) or auto
  std::string terminal_colours;            // 24bit, 256, 16 or none; empty: what the terminal has
  std::string terminal_charset;            // utf8 or ascii; empty: the locale's
  std::string terminal_blocks;             // eighths, halves or cells; empty: the default
  int scale = 0;                           // 0: the largest integer scale that fits the desktop
  bool fullscreen = false;
  std::string snapshot_png;
  std::string wav;
  // A run kept or shown: its key log written (--record) or replayed (--replay; headless
  // unless --window or --terminal asks to watch it), and its screen as an animated GIF.
  std::string record;
  std::string replay;
  std::string gif;
  // Drive C: (empty: the current directory); `dir_documents` asks for the documents
  // folder's graf folder instead, as the desktop entry does.
  std::string start_directory;
  bool dir_documents = false;
  // A graph to draw after the banner's key; its directory becomes drive C:.
  std::string open_graph;
  // --render: draw each graph's chart to NAME.png, beside it or into `render_out`.
  bool render = false;
  std::vector<std::string> render_graphs;
  std::string render_out;
  unsigned render_jobs = 0;  // graphs drawn at a time; 0: one per core the process may use
};

struct ShowHelp {};
struct ShowVersion {};
struct BadOptions {
  std::string message;
};

using ParsedOptions = std::variant<HostOptions, ShowHelp, ShowVersion, BadOptions>;

ParsedOptions parseHostOptions(const std::vector<std::string>& args);

std::string usageLine();
std::string helpText();

}  // namespace graf::app
