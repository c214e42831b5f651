#include "cli/text_job_renderer.h"

#include <utility>

#include "codepage/cp437_glyphs.h"

namespace kf {

namespace {

constexpr uint8_t tab = 0x09, lineFeed = 0x0A, formFeed = 0x0C, carriageReturn = 0x0D;
constexpr char replacement[] = "\xE2\x96\xA0";  // U+25A0, as the viewer shows a broken byte
constexpr uint8_t emptyCode = 0xFF;

// The bytes of `ch` in UTF-8 (at most three: code page 437 lies in the BMP).
std::pair<std::array<char, 3>, uint8_t> utf8Of(char32_t ch) {
  if (ch < 0x80) return {{static_cast<char>(ch), 0, 0}, 1};
  if (ch < 0x800)
    return {{static_cast<char>(0xC0 | (ch >> 6)), static_cast<char>(0x80 | (ch & 0x3F)), 0}, 2};
  return {{static_cast<char>(0xE0 | (ch >> 12)), static_cast<char>(0x80 | ((ch >> 6) & 0x3F)),
           static_cast<char>(0x80 | (ch & 0x3F))},
          3};
}

}  // namespace

TextJobRenderer::TextJobRenderer(Sink sink) : sink_(std::move(sink)) {
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<uint8_t>(code);
    Glyph& glyph = glyphs_[byte];
    if (byte == carriageReturn) {
      glyph.size = 0;  // LF alone ends a line; a CR would only show as ^M
    } else if (byte == tab || byte == lineFeed || byte == formFeed || (byte >= 0x20 && byte < 0x7F)) {
      glyph = {{static_cast<char>(byte), 0, 0}, 1};
    } else {
      const auto [bytes, size] = utf8Of(cp437ToUnicode(byte));
      glyph = {bytes, size};
    }
  }
}

void TextJobRenderer::putCodePageByte(uint8_t byte) {
  const Glyph& glyph = glyphs_[byte];
  out_.append(glyph.bytes.data(), glyph.size);
}

void TextJobRenderer::dropSequence() {
  out_.append(replacement);
  sequenceSize_ = 0;
  nextLow_ = 0x80;
  nextHigh_ = 0xBF;
}

void TextJobRenderer::putUtf8Byte(uint8_t byte) {
  if (sequenceSize_ > 0) {
    if (byte >= nextLow_ && byte <= nextHigh_) {
      sequence_[sequenceSize_++] = static_cast<char>(byte);
      nextLow_ = 0x80;
      nextHigh_ = 0xBF;
      if (sequenceSize_ < sequenceLength_) return;
      // U+0080..U+009F are controls to a terminal, not text.
      const bool c1Control = sequenceLength_ == 2 && static_cast<uint8_t>(sequence_[0]) == 0xC2 && byte < 0xA0;
      if (c1Control)
        out_.append(replacement);
      else
        out_.append(sequence_.data(), sequenceLength_);
      sequenceSize_ = 0;
      return;
    }
    // The sequence broke off; this byte starts afresh.
    dropSequence();
  }
  if (byte < 0x80) {
    putCodePageByte(byte);
    return;
  }
  // The lead byte: the length of the sequence and the range of its second
  // byte (no overlong form, no surrogate, nothing past U+10FFFF).
  if (byte >= 0xC2 && byte <= 0xDF) {
    sequenceLength_ = 2;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    sequenceLength_ = 3;
    if (byte == 0xE0) nextLow_ = 0xA0;
    if (byte == 0xED) nextHigh_ = 0x9F;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    sequenceLength_ = 4;
    if (byte == 0xF0) nextLow_ = 0x90;
    if (byte == 0xF4) nextHigh_ = 0x8F;
  } else {
    out_.append(replacement);
    return;
  }
  sequence_[0] = static_cast<char>(byte);
  sequenceSize_ = 1;
}

void TextJobRenderer::send() {
  if (!out_.empty() && healthy_) healthy_ = sink_(reinterpret_cast<const uint8_t*>(out_.data()), out_.size());
  out_.clear();
}

void TextJobRenderer::take(const uint8_t* bytes, size_t count) {
  if (utf8_) {
    for (size_t i = 0; i < count; ++i) putUtf8Byte(bytes[i]);
  } else {
    for (size_t i = 0; i < count; ++i) putCodePageByte(bytes[i]);
  }
  send();
}

void TextJobRenderer::textIsUtf8(bool utf8) {
  if (sequenceSize_ > 0) dropSequence();
  send();
  utf8_ = utf8;
}

bool TextJobRenderer::finish() {
  if (sequenceSize_ > 0) dropSequence();
  send();
  return healthy_;
}

JobRendererFactory textJobRendererFactory() {
  return [](JobRenderer::Sink sink, const PrinterTarget&) { return std::make_unique<TextJobRenderer>(std::move(sink)); };
}

void useTextFormSettings(SettingsBlock& settings) {
  settings.initCode[0] = emptyCode;
  settings.endCode[0] = emptyCode;
  settings.compressOn = 0;
  settings.picaOn = 0;
  settings.nlqOn = 0;
  settings.specialOn = 0;
  settings.formFeedCode[0] = formFeed;
  settings.formFeedCode[1] = emptyCode;
}

}  // namespace kf
