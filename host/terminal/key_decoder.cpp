#include "host/terminal/key_decoder.h"

#include <optional>

#include "host/terminal/key_codes.h"

namespace graf::host {
namespace {

using K = LogicalKey;

struct Csi {
  char prefix = 0;
  // Parameters; each may have sub-parameters after ':' (kitty's shifted key, event type).
  std::vector<std::vector<int>> params;
  std::string intermediates;
  char final = 0;

  int param(std::size_t i, int fallback) const {
    if (i >= params.size() || params[i].empty()) return fallback;
    return params[i][0];
  }
  int sub(std::size_t i, std::size_t j, int fallback) const {
    if (i >= params.size() || j >= params[i].size()) return fallback;
    return params[i][j];
  }
};

// Parses CSI ... at bytes[2...]; returns the length used, 0 when unfinished, npos when
// malformed (a control byte inside).
std::size_t parseCsi(std::string_view bytes, Csi& csi) {
  std::size_t i = 2;
  if (i < bytes.size() &&
      (bytes[i] == '?' || bytes[i] == '>' || bytes[i] == '<' || bytes[i] == '=')) {
    csi.prefix = bytes[i++];
  }
  csi.params.emplace_back();
  bool in_number = false;
  for (; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= '0' && c <= '9') {
      if (!in_number) csi.params.back().push_back(0);
      in_number = true;
      int& v = csi.params.back().back();
      if (v < 100'000'000) v = v * 10 + (c - '0');
    } else if (c == ';') {
      csi.params.emplace_back();
      in_number = false;
    } else if (c == ':') {
      if (!in_number) csi.params.back().push_back(0);
      in_number = false;
    } else if (c == '$' && csi.prefix == 0 && in_number) {
      // rxvt ends Shift with a key so (CSI 2 $); our queries' answers that hold a '$'
      // all begin with '?'.
      csi.final = '$';
      return i + 1;
    } else if (c >= 0x20 && c <= 0x2F) {
      csi.intermediates.push_back(static_cast<char>(c));
    } else if (c >= 0x40 && c <= 0x7E) {
      csi.final = static_cast<char>(c);
      return i + 1;
    } else {
      return std::string_view::npos;
    }
  }
  return 0;
}

TerminalInput replyOf(const Csi& csi) {
  TerminalInput in;
  in.kind = TerminalInput::Kind::kReply;
  in.reply.prefix = csi.prefix;
  for (const auto& p : csi.params) in.reply.params.push_back(p.empty() ? 0 : p[0]);
  in.reply.intermediates = csi.intermediates;
  in.reply.final = csi.final;
  return in;
}

// A complete CSI as a key, a reply, or nothing.
std::optional<TerminalInput> csiInput(const Csi& csi) {
  // The device attributes come with '?' (or '>'), so CSI c is rxvt's Shift+Right.
  const bool is_reply = csi.prefix == '?' || csi.prefix == '>' || !csi.intermediates.empty() ||
                        csi.final == 't' || csi.final == 'n';
  if (is_reply && !(csi.prefix == 0 && csi.final == 'u')) return replyOf(csi);
  if (csi.prefix != 0) return std::nullopt;
  const int event = csi.sub(1, 1, 1);
  if (event == 3) return std::nullopt;  // a key release
  Modifiers mods = modifiersOf(csi.param(1, 1));
  std::optional<TerminalInput> in;
  switch (csi.final) {
    case '~':
    case '$':
    case '^':
    case '@': {
      const int number = csi.param(0, 0);
      if (number == 27) {  // modifyOtherKeys: CSI 27 ; mods ; code ~
        in = codeKey(csi.param(2, 0), modifiersOf(csi.param(1, 1)));
        break;
      }
      if (csi.final == '$' || csi.final == '@') mods.shift = true;
      if (csi.final == '^' || csi.final == '@') mods.ctrl = true;
      const LogicalKey key = tildeKey(number);
      if (key != K::kNone) in = keyInput(key, mods);
      break;
    }
    case 'u':
      in = codeKey(csi.param(0, 0), mods);
      break;
    case 'Z':
      mods.shift = true;
      in = keyInput(K::kTab, mods);
      break;
    case 'a':
    case 'b':
    case 'c':
    case 'd':
      // rxvt: Shift with an arrow.
      mods.shift = true;
      in = keyInput(letterFinalKey(static_cast<char>(csi.final - 'a' + 'A')), mods);
      break;
    default:
      if (const LogicalKey key = letterFinalKey(csi.final); key != K::kNone) {
        // Older terminals put the modifiers first and alone: CSI 5 D is Ctrl+Left.
        if (csi.params.size() == 1 && csi.param(0, 1) > 1) mods = modifiersOf(csi.param(0, 1));
        in = keyInput(key, mods);
      }
      break;
  }
  if (in) in->repeat = event == 2;
  return in;
}

// The keypad's keys as SS3 sends them in application keypad mode (part of keypad-transmit
// where terminfo's smkx has it): the digits and operators they type, with Num Lock on.
std::optional<TerminalInput> keypadTransmitKey(char final) {
  // j..o: * + , - . /
  static constexpr LogicalKey kOperatorKeys[] = {K::kKeypadMultiply, K::kKeypadPlus,
                                                 K::kComma,          K::kKeypadMinus,
                                                 K::kKeypadPeriod,   K::kKeypadDivide};
  Modifiers m;
  m.num_lock = true;
  if (final >= 'p' && final <= 'y') return keyInput(keypadDigitKey(final - 'p'), m);
  if (final >= 'j' && final <= 'o') {
    return keyInput(kOperatorKeys[final - 'j'], m);
  }
  if (final == 'X') return keyInput(K::kEquals);
  return std::nullopt;
}

// The length of a UTF-8 sequence from its lead byte; 0 for a byte that cannot lead.
std::size_t utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

std::optional<char32_t> decodeUtf8(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  const std::size_t n = s.size();
  char32_t ch = n == 1 ? lead : n == 2 ? lead & 0x1F : n == 3 ? lead & 0x0F : lead & 0x07;
  for (std::size_t i = 1; i < n; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) != 0x80) return std::nullopt;
    ch = ch << 6 | (c & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (ch < kMin[n] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return std::nullopt;
  return ch;
}

}  // namespace

namespace {

constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";
// What a paste keeps: no answer takes more, and an endless one must not fill the memory.
constexpr std::size_t kMaxPastedBytes = 64 * 1024;

}  // namespace

std::vector<TerminalInput> KeyDecoder::feed(std::string_view bytes) {
  buffer_.append(bytes);
  std::vector<TerminalInput> out;
  while (!buffer_.empty()) {
    if (in_paste_) {
      const std::size_t end = buffer_.find(kPasteEnd);
      // Keep what could be the start of the end marker for the next read.
      std::size_t take = end;
      if (end == std::string::npos) {
        take = buffer_.size();
        for (std::size_t k = std::min(buffer_.size(), kPasteEnd.size() - 1); k > 0; --k) {
          if (kPasteEnd.substr(0, k) == std::string_view(buffer_).substr(buffer_.size() - k)) {
            take = buffer_.size() - k;
            break;
          }
        }
      }
      pasted_.append(buffer_, 0,
                     std::min(take, kMaxPastedBytes - std::min(kMaxPastedBytes, pasted_.size())));
      if (end == std::string::npos) {
        buffer_.erase(0, take);
        break;
      }
      buffer_.erase(0, end + kPasteEnd.size());
      in_paste_ = false;
      TerminalInput in;
      in.kind = TerminalInput::Kind::kPaste;
      in.pasted = std::move(pasted_);
      pasted_.clear();
      out.push_back(std::move(in));
      continue;
    }
    if (buffer_.rfind(kPasteStart, 0) == 0) {
      buffer_.erase(0, kPasteStart.size());
      in_paste_ = true;
      continue;
    }
    if (expect_position_ && buffer_.size() > 2 && buffer_[0] == '\x1b' && buffer_[1] == '[') {
      Csi csi;
      const std::size_t used = parseCsi(buffer_, csi);
      if (used == 0) break;
      if (used != std::string_view::npos && csi.final == 'R' && csi.prefix == 0 &&
          csi.params.size() == 2) {
        expect_position_ = false;
        out.push_back(replyOf(csi));
        buffer_.erase(0, used);
        continue;
      }
    }
    const std::size_t used = decodeOne(buffer_, false, out);
    if (used == 0) break;
    buffer_.erase(0, used);
  }
  return out;
}

std::vector<TerminalInput> KeyDecoder::timeout() {
  std::vector<TerminalInput> out;
  // A paste waits for its end however long it takes (a slow link); the start of its end
  // marker kept back is text after all when the bytes stop.
  if (in_paste_) return out;
  while (!buffer_.empty()) {
    const std::size_t used = decodeOne(buffer_, true, out);
    buffer_.erase(0, used == 0 ? 1 : used);
  }
  return out;
}

std::size_t KeyDecoder::decodeOne(std::string_view bytes, bool force,
                                  std::vector<TerminalInput>& out) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead == 0x1B) return decodeEscape(bytes, force, out);
  if (lead < 0x20 || lead == 0x7F) {
    out.push_back(controlInput(lead));
    return 1;
  }
  const std::size_t n = utf8Length(lead);
  if (n == 0) return 1;  // a stray continuation byte
  if (bytes.size() < n) {
    if (!force) {
      // Unfinished only while the bytes so far can still continue it.
      bool can_continue = true;
      for (std::size_t i = 1; i < bytes.size(); ++i) {
        can_continue = can_continue && (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80;
      }
      if (can_continue) return 0;
    }
    return 1;
  }
  if (const auto ch = decodeUtf8(bytes.substr(0, n))) {
    if (*ch >= 0xA0 || (*ch >= 0x20 && *ch < 0x7F)) out.push_back(textInput(*ch));
    return n;
  }
  return 1;
}

std::size_t KeyDecoder::decodeEscape(std::string_view bytes, bool force,
                                     std::vector<TerminalInput>& out) {
  if (bytes.size() < 2) {
    if (!force) return 0;
    out.push_back(keyInput(K::kEscape));
    return 1;
  }
  const char kind = bytes[1];
  if (kind == '[') {
    // The Linux console's F1..F5: ESC [ [ A..E.
    if (bytes.size() >= 3 && bytes[2] == '[') {
      if (bytes.size() < 4) return force ? 3 : 0;
      const char c = bytes[3];
      if (c >= 'A' && c <= 'E') out.push_back(keyInput(functionKey(c - 'A' + 1)));
      return 4;
    }
    Csi csi;
    const std::size_t used = parseCsi(bytes, csi);
    if (used == std::string_view::npos) return 2;
    if (used == 0) {
      if (!force) return 0;
      // Alt+[ and whatever followed, typed.
      Modifiers m;
      m.alt = true;
      out.push_back(keyInput(K::kLeftBracket, m));
      return 2;
    }
    if (auto in = csiInput(csi)) out.push_back(std::move(*in));
    return used;
  }
  if (kind == 'O') {  // SS3, with the modifiers before the letter in some terminals
    std::size_t i = 2;
    int mod_param = 1;
    while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') {
      mod_param = bytes[i++] - '0';
    }
    if (i >= bytes.size()) {
      if (!force) return 0;
      Modifiers m;
      m.alt = true;
      m.shift = true;
      out.push_back(keyInput(K::kO, m));
      return 2;
    }
    if (const auto keypad = keypadTransmitKey(bytes[i])) {
      out.push_back(*keypad);
    } else if (bytes[i] >= 'a' && bytes[i] <= 'd') {
      // rxvt: Ctrl with an arrow.
      Modifiers m;
      m.ctrl = true;
      out.push_back(keyInput(letterFinalKey(static_cast<char>(bytes[i] - 'a' + 'A')), m));
    } else if (const LogicalKey key = letterFinalKey(bytes[i]); key != K::kNone) {
      out.push_back(keyInput(key, modifiersOf(mod_param)));
    }
    return i + 1;
  }
  if (kind == 'P' || kind == ']' || kind == '_' || kind == '^' || kind == 'X') {
    // A string up to ST (ESC \) or BEL: a DCS is a reply, the others are dropped.
    for (std::size_t i = 2; i < bytes.size(); ++i) {
      const bool bel = bytes[i] == '\a';
      const bool st = bytes[i] == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '\\';
      if (bel || st) {
        if (kind == 'P') {
          TerminalInput in;
          in.kind = TerminalInput::Kind::kReply;
          in.reply.dcs = true;
          in.reply.body = std::string(bytes.substr(2, i - 2));
          out.push_back(std::move(in));
        }
        return i + (bel ? 1 : 2);
      }
    }
    if (!force) return 0;
    return bytes.size();
  }
  if (kind == 0x1B) {
    // Esc Esc: Alt with a sequence (some terminals send Alt+Up so), or two Esc keys.
    std::vector<TerminalInput> inner;
    const std::size_t used = decodeEscape(bytes.substr(1), force, inner);
    if (used == 0) return 0;
    if (inner.size() == 1 && inner[0].kind == TerminalInput::Kind::kKey &&
        inner[0].key != K::kEscape) {
      inner[0].mods.alt = true;
      out.push_back(inner[0]);
      return used + 1;
    }
    out.push_back(keyInput(K::kEscape));
    return 1;
  }
  // Alt with a character.
  const auto lead = static_cast<unsigned char>(kind);
  const std::size_t n = utf8Length(lead);
  if (n == 0) {
    out.push_back(keyInput(K::kEscape));
    return 1;
  }
  if (bytes.size() < 1 + n) {
    if (!force) return 0;
    out.push_back(keyInput(K::kEscape));
    return 1;
  }
  if (const auto ch = decodeUtf8(bytes.substr(1, n))) {
    // A C1 control is no character, with Alt or without.
    if (*ch < 0x80 || *ch >= 0xA0) out.push_back(charInput(*ch, true));
    return 1 + n;
  }
  out.push_back(keyInput(K::kEscape));
  return 1;
}

}  // namespace graf::host
