/*
 * Tells a reader of a printer byte stream how far each ESC sequence extends. The command list is
 * expanded at compile time into 256 shapes, so a lookup is a plain index by the byte after ESC.
 * For a counted shape the caller first collects the stated number of parameter bytes, then passes
 * them to countedDataLength to learn how much data follows. countedDataIsPacked tells whether that
 * length measures the bytes as sent or as unpacked. No state is kept between calls.
 */
#include "pdf/escape_sequences.h"

#include <array>

namespace kf {

namespace {

using K = EscapeShape;
// Shorthands for the shapes that repeat in the list. The number counts the bytes after the command
// byte, without ESC or the command itself.
constexpr EscapeShape none{K::plain, 0}, one{K::fixed, 1}, two{K::fixed, 2}, three{K::fixed, 3};

// The order of the entries does not affect lookup, but each code may appear only once, or the
// later shape would win. The parameter number of a counted entry must cover the highest index
// countedDataLength reads for it, and a new counted command needs a case there, or its data length
// comes out as 0.
constexpr EscapeCommand commands[] = {
    {0x0E, none, "double width for one line"},
    {0x0F, none, "condensed on"},
    {0x19, one, "cut-sheet feeder control"},
    {' ', one, "space between characters"},
    {'!', one, "print mode bits"},
    {'#', none, "cancel the high bit control"},
    {'$', two, "absolute horizontal position"},
    {'%', one, "select the downloaded character set"},
    {'&', {K::counted, 3}, "download characters: NUL first last, then 12 bytes for each"},
    {'(', {K::counted, 3}, "extended command: letter nL nH and nL+256nH data bytes"},
    {'*', {K::counted, 3}, "bit image: mode nL nH and the columns' data"},
    {'+', one, "line spacing n/360 inch"},
    {'-', one, "underline on or off"},
    {'.', {K::counted, 6}, "raster graphics: packing v h rows nL nH and the rows' data"},
    {'/', one, "select a vertical tab channel"},
    {'0', none, "line spacing 1/8 inch"},
    {'1', none, "line spacing 7/72 inch"},
    {'2', none, "line spacing 1/6 inch"},
    {'3', one, "line spacing n/216 inch"},
    {'4', none, "italic on"},
    {'5', none, "italic off"},
    {'6', none, "print the upper control codes"},
    {'7', none, "do not print the upper control codes"},
    {'8', none, "paper-out detector off"},
    {'9', none, "paper-out detector on"},
    {':', three, "copy the built-in characters to the download area"},
    {'<', none, "unidirectional printing for one line"},
    {'=', none, "high bit off"},
    {'>', none, "high bit on"},
    {'?', two, "reassign a bit image mode"},
    {'@', none, "reset"},
    {'A', one, "line spacing n/72 inch"},
    {'B', {K::untilNul, 0}, "vertical tab stops, ended by NUL"},
    {'C', one, "page length in lines (NUL n: in inches)"},
    {'D', {K::untilNul, 0}, "horizontal tab stops, ended by NUL"},
    {'E', none, "bold on"},
    {'F', none, "bold off"},
    {'G', none, "double strike on"},
    {'H', none, "double strike off"},
    {'I', one, "print the lower control codes"},
    {'J', one, "feed n/216 inch"},
    {'K', {K::counted, 2}, "single-density graphics: nL nH and the columns"},
    {'L', {K::counted, 2}, "double-density graphics: nL nH and the columns"},
    {'M', none, "elite (12 per inch)"},
    {'N', one, "skip over the perforation"},
    {'O', none, "cancel the skip over the perforation"},
    {'P', none, "pica (10 per inch)"},
    {'Q', one, "right margin"},
    {'R', one, "international character set"},
    {'S', one, "superscript or subscript"},
    {'T', none, "cancel superscript and subscript"},
    {'U', one, "unidirectional printing on or off"},
    {'W', one, "double width on or off"},
    {'X', three, "select a font by pitch and point"},
    {'Y', {K::counted, 2}, "double-speed graphics: nL nH and the columns"},
    {'Z', {K::counted, 2}, "quadruple-density graphics: nL nH and the columns"},
    {'\\', two, "relative horizontal position"},
    {'^', {K::counted, 3}, "9-pin graphics: mode nL nH and two bytes a column"},
    {'a', one, "justification"},
    {'b', {K::untilNul, 1}, "vertical tabs of a channel: channel, then stops ended by NUL"},
    {'c', two, "horizontal motion index"},
    {'e', two, "fixed tab unit"},
    {'f', two, "skip horizontally or vertically"},
    {'g', none, "15 characters per inch"},
    {'i', one, "immediate print"},
    {'j', one, "reverse feed n/216 inch"},
    {'k', one, "typeface"},
    {'l', one, "left margin"},
    {'m', one, "printing of the upper control codes"},
    {'n', one, "printer-specific mode"},
    {'p', one, "proportional spacing on or off"},
    {'q', one, "character style"},
    {'r', one, "colour"},
    {'s', one, "half speed on or off"},
    {'t', one, "character table"},
    {'w', one, "double height on or off"},
    {'x', one, "near letter quality on or off"},
    {'y', one, "printer-specific mode"},
};

// One entry for each value a uint8_t can take, so escapeShape needs no range check.
constexpr std::array<EscapeShape, 256> shapes = [] {
  std::array<EscapeShape, 256> table{};
  for (const EscapeCommand& c : commands) table[c.code] = c.shape;
  return table;
}();

}  // namespace

std::span<const EscapeCommand> escapeCommands() { return commands; }

EscapeShape escapeShape(uint8_t command) { return shapes[command]; }

// `p` must already hold all the parameters of the command's shape: for '.' the code reads as far
// as p[5]. Two-byte counts come low byte first. A command without a case gives 0.
uint32_t countedDataLength(uint8_t command, const uint8_t* p) {
  switch (command) {
    case 'K': case 'L': case 'Y': case 'Z':
      // One byte a column: nL = 44 and nH = 1 give 44 + 256 = 300 bytes.
      return p[0] + 256u * p[1];
    case '*': {
      // Mode 33 with nL = 44 and nH = 1 has 300 columns of three bytes, so 900 bytes.
      const uint32_t columns = p[1] + 256u * p[2];
      const uint8_t m = p[0];
      // 8-dot modes take one byte a column, 24-dot modes three, 48-dot six.
      const uint32_t bytesPerColumn = m >= 64 ? 6 : m >= 32 ? 3 : 1;
      return columns * bytesPerColumn;
    }
    case '^':
      // Nine dots a column: two bytes each, whatever the density.
      return (p[1] + 256u * p[2]) * 2;
    // Both end codes are included: 65 to 70 is 6 characters and 72 bytes. A last code below the
    // first means no data; without that test the unsigned sum would wrap round to a huge length.
    case '&':
      // NUL, the first and the last code; each character an attribute byte
      // and eleven columns.
      return p[2] >= p[1] ? (p[2] - p[1] + 1u) * 12 : 0;
    case '(':
      // p[0] is the letter of the extended command.
      return p[1] + 256u * p[2];
    case '.': {
      // p: packing, vertical and horizontal density, rows, nL nH (dots a row).
      const uint32_t dots = p[4] + 256u * p[5];
      // Each row is filled up to whole bytes: 100 dots take (100 + 7) / 8 = 13 bytes, so 24 such
      // rows make 312.
      return p[3] * ((dots + 7) / 8);
    }
    default:
      return 0;
  }
}

// The parameters are read only once the command is known to be '.', so for other commands the
// pointer is not touched.
bool countedDataIsPacked(uint8_t command, const uint8_t* parameters) {
  return command == '.' && parameters[0] == 1;
}

}  // namespace kf
