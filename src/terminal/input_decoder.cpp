#include "terminal/input_decoder.h"

#include <algorithm>
#include <variant>

#include "codepage/cp437_glyphs.h"
#include "terminal/key_table.h"

namespace kf {

namespace {

constexpr uint8_t ESC = 0x1B;
constexpr size_t maxSequence = 32;  // longer is not a sequence anyone sends
constexpr size_t maxScan = 256;     // give up looking for the end after this

// What a parse found before it becomes an InputEvent: a key stroke (which
// an ESC in front of it can still turn into an Alt stroke), a key code
// with no modifier meaning (a code page character), or a mouse report.
struct Parsed {
  DecodeResult::Kind kind = DecodeResult::Kind::garbage;
  size_t length = 0;
  std::variant<KeyStroke, KeyCode, InputEvent> what{};
  uint8_t held = 0;
};

bool isParamByte(uint8_t b) { return b >= 0x30 && b <= 0x3F; }
bool isIntermediateByte(uint8_t b) { return b >= 0x20 && b <= 0x2F; }
bool isFinalByte(uint8_t b) { return b >= 0x40 && b <= 0x7E; }

uint8_t modsFromParam(int value) { return value > 1 ? static_cast<uint8_t>((value - 1) & 0x0F) : 0; }

// Numbers of a parameter string "1;5": an empty field is -1. False when it
// holds anything but digits and semicolons.
bool parseParams(std::span<const uint8_t> text, std::vector<int>& out) {
  out.clear();
  int current = -1;
  for (uint8_t b : text) {
    if (b == ';') {
      out.push_back(current);
      current = -1;
    } else if (b >= '0' && b <= '9') {
      current = std::min((current < 0 ? 0 : current) * 10 + (b - '0'), 100000);
    } else {
      return false;
    }
  }
  out.push_back(current);
  return true;
}

class Parser {
 public:
  Parser(std::span<const uint8_t> bytes, bool final, uint8_t held) : b_(bytes), final_(final), held_(held) {}

  Parsed parse() {
    uint8_t c = b_[0];
    if (c == ESC) return escape();
    if (c < 0x20 || c == 0x7F) return stroke(1, controlByteStroke(c));
    if (c < 0x80) return stroke(1, {NamedKey::character, static_cast<char>(c), 0});
    return utf8();
  }

 private:
  Parsed stroke(size_t len, KeyStroke s) { return {DecodeResult::Kind::event, len, s, held_}; }
  Parsed code(size_t len, KeyCode k) { return {DecodeResult::Kind::event, len, k, held_}; }
  Parsed mouse(size_t len, InputEvent e) { return {DecodeResult::Kind::event, len, e, e.buttons}; }
  Parsed partial() { return {DecodeResult::Kind::partial, 0, KeyStroke{}, held_}; }
  Parsed garbage(size_t len) { return {DecodeResult::Kind::garbage, std::max<size_t>(len, 1), KeyStroke{}, held_}; }
  // Bytes have run out before the sequence was complete.
  Parsed cutShort() { return final_ ? garbage(b_.size()) : partial(); }
  static KeyStroke withAlt(KeyStroke s) {
    s.mods |= modifier::alt;
    return s;
  }

  Parsed escape() {
    if (b_.size() == 1) return final_ ? stroke(1, {NamedKey::esc, 0, 0}) : partial();
    uint8_t c = b_[1];
    if (c == '[') return csi();
    if (c == 'O') return ss3();
    if (c == ESC) return escapeEscape();
    if (c < 0x20 || c == 0x7F) return stroke(2, withAlt(controlByteStroke(c)));
    if (c < 0x80) return stroke(2, {NamedKey::character, static_cast<char>(c), modifier::alt});
    return stroke(1, {NamedKey::esc, 0, 0});
  }

  // ESC in front of a whole sequence (rxvt's Alt-Up is ESC ESC [ A) is Alt
  // with that key; two ESC bytes alone are two Esc keys, since a quick
  // double Esc must close two menus. A third ESC makes the first a plain
  // Esc at once, so a run of ESC bytes is decided byte by byte and the
  // look-ahead never goes deeper than one sequence.
  Parsed escapeEscape() {
    if (b_.size() >= 3 && b_[2] == ESC) return stroke(1, {NamedKey::esc, 0, 0});
    Parsed inner = Parser(b_.subspan(1), final_, held_).parse();
    if (inner.kind == DecodeResult::Kind::partial) return partial();
    if (inner.kind == DecodeResult::Kind::event && inner.length > 1)
      if (auto* s = std::get_if<KeyStroke>(&inner.what)) return stroke(inner.length + 1, withAlt(*s));
    return stroke(1, {NamedKey::esc, 0, 0});
  }

  Parsed csi() {
    if (b_.size() == 2) return final_ ? stroke(2, {NamedKey::character, '[', modifier::alt}) : partial();
    uint8_t c = b_[2];
    if (c == '[') return linuxFunctionKey();
    if (c == '<') return sgrMouse();
    if (c == 'M') return x10Mouse();
    size_t j = 2;
    while (j < b_.size() && j < maxScan && isParamByte(b_[j])) ++j;
    size_t paramEnd = j;
    // rxvt ends shifted keys with '$', which is otherwise an intermediate.
    if (j < b_.size() && b_[j] == '$') return csiComplete(paramEnd, false, j + 1);
    while (j < b_.size() && j < maxScan && isIntermediateByte(b_[j])) ++j;
    if (j >= maxScan) return garbage(j);
    if (j == b_.size()) return cutShort();
    if (!isFinalByte(b_[j])) return garbage(j);
    return csiComplete(paramEnd, j > paramEnd, j + 1);
  }

  Parsed csiComplete(size_t paramEnd, bool intermediates, size_t len) {
    char final = static_cast<char>(b_[len - 1]);
    std::vector<int> p;
    if (len > maxSequence || intermediates || !parseParams(b_.subspan(2, paramEnd - 2), p)) return garbage(len);
    auto param = [&](size_t i) { return i < p.size() ? p[i] : -1; };

    if (final == '~' || final == '^' || final == '$' || final == '@') {
      uint8_t mods = modsFromParam(param(1));
      if (final == '^') mods |= modifier::ctrl;
      if (final == '$') mods |= modifier::shift;
      if (final == '@') mods |= modifier::ctrl | modifier::shift;
      if (param(0) == 27 && p.size() == 3) return typedCode(len, param(2), mods);  // modifyOtherKeys
      auto s = lookupSequence(Introducer::csi, param(0), '~');
      if (!s) return garbage(len);
      s->mods |= mods;
      return stroke(len, *s);
    }
    if (final == 'u' && param(0) >= 0) return typedCode(len, param(0), modsFromParam(param(1)));
    if (final == 'M' && p.size() == 3) return mouseReport(len, param(0) - 32, param(1), param(2), false, false);
    // Letter forms: the modifier is the second parameter (ESC [ 1 ; 5 A),
    // or the only one in older forms (ESC [ 5 A).
    uint8_t mods = p.size() >= 2 ? modsFromParam(param(1)) : modsFromParam(param(0));
    auto s = lookupSequence(Introducer::csi, 0, final);
    if (!s) return garbage(len);
    s->mods |= mods;
    return stroke(len, *s);
  }

  // A key reported by its character code (CSI u, modifyOtherKeys).
  Parsed typedCode(size_t len, int ch, uint8_t mods) {
    if (ch < 0 || ch > 0x7F) return garbage(len);
    KeyStroke s = (ch < 0x20 || ch == 0x7F) ? controlByteStroke(static_cast<uint8_t>(ch))
                                            : KeyStroke{NamedKey::character, static_cast<char>(ch), 0};
    s.mods |= mods;
    return stroke(len, s);
  }

  Parsed linuxFunctionKey() {
    if (b_.size() < 4) return cutShort();
    uint8_t f = b_[3];
    if (!isFinalByte(f)) return garbage(3);
    auto s = lookupSequence(Introducer::linuxConsole, 0, static_cast<char>(f));
    return s ? stroke(4, *s) : garbage(4);
  }

  Parsed ss3() {
    if (b_.size() == 2) return final_ ? stroke(2, {NamedKey::character, 'O', modifier::alt}) : partial();
    size_t j = 2;
    int modParam = -1;
    while (j < b_.size() && j < 6 && b_[j] >= '0' && b_[j] <= '9') {
      modParam = (modParam < 0 ? 0 : modParam) * 10 + (b_[j] - '0');
      ++j;
    }
    if (j == b_.size()) return cutShort();
    if (!isFinalByte(b_[j])) {
      // ESC O and then something else: Alt-O, when nothing came between.
      if (j == 2) return stroke(2, {NamedKey::character, 'O', modifier::alt});
      return garbage(j);
    }
    auto s = lookupSequence(Introducer::ss3, 0, static_cast<char>(b_[j]));
    if (!s) return garbage(j + 1);
    s->mods |= modsFromParam(modParam);
    return stroke(j + 1, *s);
  }

  // ESC [ < button ; column ; row M (press, motion) or m (release).
  Parsed sgrMouse() {
    size_t j = 3;
    while (j < b_.size() && j < maxScan && (isDigit(b_[j]) || b_[j] == ';')) ++j;
    if (j >= maxScan) return garbage(j);
    if (j == b_.size()) return cutShort();
    if (b_[j] != 'M' && b_[j] != 'm') return garbage(isFinalByte(b_[j]) ? j + 1 : j);
    if (j + 1 > maxSequence) return garbage(j + 1);
    std::vector<int> p;
    parseParams(b_.subspan(3, j - 3), p);
    if (p.size() != 3 || p[0] < 0 || p[1] < 0 || p[2] < 0) return garbage(j + 1);
    return mouseReport(j + 1, p[0], p[1], p[2], true, b_[j] == 'm');
  }

  // ESC [ M and three bytes, each a value plus 32 (mouse without SGR).
  Parsed x10Mouse() {
    if (b_.size() < 6) return cutShort();
    return mouseReport(6, b_[3] - 32, b_[4] - 32, b_[5] - 32, false, false);
  }

  static bool isDigit(uint8_t b) { return b >= '0' && b <= '9'; }

  // Button codes as xterm sends them: low two bits the button (0 left,
  // 1 middle, 2 right, 3 none), +32 motion, +64 wheel; positions count
  // from 1.
  Parsed mouseReport(size_t len, int button, int x, int y, bool sgr, bool release) {
    if (button < 0) return garbage(len);
    if (button & 64) {
      if (button & 128) return garbage(len);
      int wheel = button & 3;
      if (wheel == 0) return stroke(len, {NamedKey::up, 0, 0});
      if (wheel == 1) return stroke(len, {NamedKey::down, 0, 0});
      return garbage(len);  // sideways wheel
    }
    if (button & 128) return garbage(len);  // buttons 8 and up
    int low = button & 3;
    uint8_t bit = low == 0 ? 1 : low == 1 ? 4 : low == 2 ? 2 : 0;
    uint8_t held = held_;
    if (button & 32)
      held = low == 3 ? 0 : static_cast<uint8_t>(held | bit);  // motion says what is held
    else if (sgr)
      held = release ? static_cast<uint8_t>(held & ~bit) : static_cast<uint8_t>(held | bit);
    else
      held = low == 3 ? 0 : static_cast<uint8_t>(held | bit);  // X10 release names no button
    int row = std::max(y, 1) - 1;
    int col = std::max(x, 1) - 1;
    return mouse(len, InputEvent::ofMouse(row, col, held));
  }

  Parsed utf8() {
    uint8_t lead = b_[0];
    size_t need = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (need == 0) return garbage(1);
    char32_t cp = lead & (need == 2 ? 0x1F : need == 3 ? 0x0F : 0x07);
    for (size_t k = 1; k < need; ++k) {
      if (k >= b_.size()) return cutShort();
      if ((b_[k] & 0xC0) != 0x80) return garbage(k);
      cp = cp << 6 | (b_[k] & 0x3F);
    }
    bool overlong = (need == 3 && cp < 0x800) || (need == 4 && cp < 0x10000);
    if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return garbage(need);
    auto code437 = unicodeToCp437(cp);
    if (!code437) return garbage(need);
    return code(need, makeKey(*code437, 0));
  }

  std::span<const uint8_t> b_;
  bool final_;
  uint8_t held_;
};

}  // namespace

DecodeResult decodeInput(std::span<const uint8_t> bytes, bool final, uint8_t buttonsHeld) {
  if (bytes.empty()) return {DecodeResult::Kind::partial, 0, {}, buttonsHeld};
  Parsed p = Parser(bytes, final, buttonsHeld).parse();
  DecodeResult r{p.kind, p.length, {}, p.held};
  if (p.kind != DecodeResult::Kind::event) return r;
  if (auto* s = std::get_if<KeyStroke>(&p.what)) {
    auto k = biosKey(*s);
    if (!k) return {DecodeResult::Kind::garbage, p.length, {}, buttonsHeld};
    r.event = InputEvent::ofKey(*k);
  } else if (auto* k = std::get_if<KeyCode>(&p.what)) {
    r.event = InputEvent::ofKey(*k);
  } else {
    r.event = std::get<InputEvent>(p.what);
  }
  return r;
}

// ------------------------------------------------------------ InputDecoder

uint64_t InputDecoder::timeoutFor(size_t partialLength) {
  return partialLength <= 2 ? escapeTimeoutMs : sequenceTimeoutMs;
}

std::span<const uint8_t> InputDecoder::from(size_t at, size_t limit) const {
  return std::span<const uint8_t>(bytes_).subspan(at, limit - at);
}

void InputDecoder::feed(std::span<const uint8_t> bytes, uint64_t nowMs) {
  if (bytes.empty()) return;
  // Whatever was held has had its time if it expired before these bytes
  // came: decide it now, so that the new bytes do not join it.
  if (auto d = deadline(); d && nowMs >= *d) cutTail();
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  lastFeedMs_ = nowMs;
  scanAhead();
}

void InputDecoder::feed(std::string_view bytes, uint64_t nowMs) {
  feed(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), nowMs);
}

void InputDecoder::scanAhead() {
  const size_t end = bytes_.size();
  while (scan_ < end) {
    DecodeResult r = decodeInput(from(scan_, end), false, scanHeld_);
    if (r.kind == DecodeResult::Kind::partial) {
      if (end - scan_ > maxUndecided) cutTail();
      return;
    }
    scanHeld_ = r.buttonsHeld;
    scan_ += std::clamp<size_t>(r.length, 1, end - scan_);
  }
}

void InputDecoder::cutTail() {
  const size_t end = bytes_.size();
  if (scan_ >= end) return;
  // Decided as if nothing more were coming; only the button state after it
  // is needed here, the units themselves are taken by step.
  while (scan_ < end) {
    DecodeResult r = decodeInput(from(scan_, end), true, scanHeld_);
    scanHeld_ = r.buttonsHeld;
    scan_ += std::clamp<size_t>(r.length, 1, end - scan_);
  }
  cuts_.push_back(end);
}

void InputDecoder::compact() {
  if (head_ < compactAfter || head_ * 2 < bytes_.size()) return;
  bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(head_));
  scan_ -= head_;
  for (size_t& cut : cuts_) cut -= head_;
  head_ = 0;
}

InputDecoder::Step InputDecoder::decodeFront(uint64_t nowMs) {
  while (!cuts_.empty() && cuts_.front() <= head_) cuts_.pop_front();
  if (head_ >= bytes_.size()) return {};
  // No unit reaches past a cut: the bytes before it had their time.
  const bool cut = !cuts_.empty();
  const size_t limit = cut ? cuts_.front() : bytes_.size();
  std::span<const uint8_t> view = from(head_, limit);
  DecodeResult r = decodeInput(view, false, held_);
  if (r.kind == DecodeResult::Kind::partial) {
    if (!cut && nowMs < lastFeedMs_ + timeoutFor(view.size())) return {Step::Kind::partial, {}, 0};
    r = decodeInput(view, true, held_);
  }
  held_ = r.buttonsHeld;
  const size_t n = std::clamp<size_t>(r.length, 1, view.size());
  head_ += n;
  if (head_ > scan_) {
    // A held tail was decided here: what is left of it is the tail now.
    scan_ = head_;
    scanHeld_ = held_;
    scanAhead();
  }
  compact();
  return {r.kind == DecodeResult::Kind::event ? Step::Kind::event : Step::Kind::garbage, r.event, n};
}

InputDecoder::Step InputDecoder::step(uint64_t nowMs) { return decodeFront(nowMs); }

std::optional<InputEvent> InputDecoder::next(uint64_t nowMs) {
  for (;;) {
    Step s = step(nowMs);
    if (s.kind == Step::Kind::event) return s.event;
    if (s.kind != Step::Kind::garbage) return std::nullopt;
  }
}

std::optional<uint64_t> InputDecoder::deadline() const {
  if (scan_ >= bytes_.size()) return std::nullopt;
  return lastFeedMs_ + timeoutFor(bytes_.size() - scan_);
}

}  // namespace kf
