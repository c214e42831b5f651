#pragma once
// The print job as text for a terminal or an editor: the same pages, header
// and line numbers as the printer gets, with the code page 437 characters
// as UTF-8, line ends as LF and the form feeds between pages kept. What a
// terminal would take as a command never passes: carriage returns are
// dropped, and the other control bytes (ESC among them) show as their code
// page 437 glyphs, as on the screen. A file's own UTF-8 text passes as it
// is, with U+25A0 for a byte that breaks UTF-8 and for a C1 control.
//
// The printer codes of the settings are no part of the text: the job is
// run on settings without them (useTextFormSettings).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "printer/job_renderer.h"
#include "settings/settings_block.h"

namespace kf {

class TextJobRenderer final : public JobRenderer {
 public:
  explicit TextJobRenderer(Sink sink);

  void take(const uint8_t* bytes, size_t count) override;
  void textIsUtf8(bool utf8) override;
  bool finish() override;
  bool healthy() const override { return healthy_; }
  std::string refusal() const override { return {}; }

 private:
  // One byte of the printer's code page.
  void putCodePageByte(uint8_t byte);
  // One byte of UTF-8 text, through the sequence it belongs to.
  void putUtf8Byte(uint8_t byte);
  // A sequence that broke off: one replacement character for it.
  void dropSequence();
  void send();

  struct Glyph {
    std::array<char, 3> bytes;
    uint8_t size;
  };

  Sink sink_;
  bool healthy_ = true;
  bool utf8_ = false;
  std::array<Glyph, 256> glyphs_{};
  std::string out_;
  // A UTF-8 sequence being read: its bytes so far, how many it has, and
  // the range its next byte must be in.
  std::array<char, 4> sequence_{};
  uint8_t sequenceSize_ = 0;
  uint8_t sequenceLength_ = 0;
  uint8_t nextLow_ = 0x80, nextHigh_ = 0xBF;
};

JobRendererFactory textJobRendererFactory();

// The settings of a job in the text form: no start, printer-mode or end
// code, and a plain form feed at the end of each page.
void useTextFormSettings(SettingsBlock& settings);

}  // namespace kf
