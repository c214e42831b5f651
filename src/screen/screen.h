#pragma once
// The screen and input toolkit: the text screen with its output window and
// save stack, markup strings and frames; keyboard, mouse and speaker; line
// input, number parsing and the click rules of pull-down menus. Every screen
// and dialogue of the program is built from these services, and they are the
// only way to the video memory and the input devices.
#include <array>
#include <cstdint>
#include <optional>

#include "platform/key_codes.h"
#include "platform/machine.h"

namespace kf {

struct CursorPosition {
  int8_t row = 0;   // signed: a negative row is taken as row 0 by setCursor
  uint8_t col = 0;
  bool operator==(const CursorPosition&) const = default;
};

struct WindowRect {
  uint8_t left = 0, top = 0, right = 79, bottom = 24;  // inclusive
  bool operator==(const WindowRect&) const = default;
};

// A DOS buffered-input record: [max][count][chars...][0x0D][0].
template <size_t Capacity>
struct LineBufferOf {
  std::array<uint8_t, Capacity + 4> bytes{};
  uint8_t* data() { return bytes.data(); }
  uint8_t max() const { return bytes[0]; }
  uint8_t count() const { return bytes[1]; }
  const uint8_t* text() const { return bytes.data() + 2; }
};

// The options the toolkit reads, as live views of the fields of the settings
// record that hold them, so a change made by any screen is seen at once.
struct ToolkitSettings {
  const uint8_t& hiliteAttr;        // the highlighted letters of markup and the menu bar
  const uint8_t& mouseReversed;     // 1: the buttons swap
  const uint8_t& soundOff;          // 1: beep is silent
  const uint8_t& mouseScrollSpeed;  // pace of held-button scrolling
};

enum class MenuClickResult : uint8_t { leftEdge, rightEdge, itemChosen, miss };

class Screen {
 public:
  Screen(Machine& machine, const ToolkitSettings& settings);

  Machine& machine() { return machine_; }

  // ----- output state (text screen) -----
  CursorPosition CursorPos;
  WindowRect TextWindow;
  uint8_t CurrentAttr = 0x07;
  uint8_t dialogAttr = 0x1F;
  bool skipSpaces = false;
  uint8_t logoFill = 0xFA;
  bool monochromeScreen = false;
  uint8_t adapterClass = 5;
  int outputCell = 0;  // the cell the next character goes to

  // Frame characters: top-right, bottom-left, top-left, bottom-right, vertical, horizontal.
  std::array<uint8_t, 6> frameChars{0xBB, 0xC8, 0xC9, 0xBC, 0xBA, 0xCD};

  // ----- text screen -----
  void detectVideo();
  void locateOutput();
  void setCursor();
  void hideCursor();
  void showUnderlineCursor();
  void putChar(uint8_t ch);
  void printMarkupString(const uint8_t* text);
  void printMarkupString(const char* text) { printMarkupString(reinterpret_cast<const uint8_t*>(text)); }
  void printLogoMarkup(const uint8_t* text);
  void printLogoMarkup(const char* text) { printLogoMarkup(reinterpret_cast<const uint8_t*>(text)); }
  void fillScreen();
  void clearWindow();
  void clearScreen();
  void scrollWindowUp();
  void scrollWindowDown();
  // INT 10h functions 06h and 07h on a rectangle of the caller's: scroll by
  // `lines`, the freed rows blank in CurrentAttr.
  void scrollRectUp(int top, int left, int bottom, int right, int lines);
  void scrollRectDown(int top, int left, int bottom, int right, int lines);
  void drawFrame();
  bool pushWindow();
  void popWindow();
  void recolourCells();
  void recolourRow(uint8_t attr);
  // The BIOS cell services (INT 10h functions 08h, 09h and 0Ah) for the
  // screens that keep their state in the cells: read a character or an
  // attribute, write both, or write the character and keep the colours.
  uint8_t readCharAt(int row, int col) const;
  uint8_t readAttrAt(int row, int col) const;
  void writeCharAttr(int row, int col, uint8_t ch, uint8_t attr);
  void writeCharOnly(int row, int col, uint8_t ch);
  // Convenience used by every dialogue: position and print in one call.
  void printAt(int row, int col, const char* markup);
  void setWindow(int top, int left, int bottom, int right);

  // Window save stack.
  static constexpr size_t windowStoreSize = 7470;
  size_t windowStoreUsed() const { return stackTop_; }
  int windowDepth() const { return depth_; }

  // ----- keyboard -----
  // The checks (keyWaiting, takeKey, pollMouse, mousePressedSince) never
  // wait. A loop that waits for the user checks, and when nothing it acts
  // on came, waits in waitForInput (or waits for a key, a key or a click,
  // a release) before it checks again.
  KeyCode readKey();
  std::optional<KeyCode> keyWaiting();
  // Waits for a key and leaves it waiting: the wait of a prompt.
  KeyCode waitForKey() { return machine_.waitForKey(); }
  // Waits until a key or a mouse event came that the checks have not seen,
  // and leaves it for them; shows the screen first.
  void waitForInput() { machine_.waitForInput(); }
  void flushKeys();
  // Looks at the keyboard, flushes it and returns the key (the usual way
  // every menu takes one key).
  std::optional<KeyCode> takeKey();
  void numLockOff() {}
  void saveKeyboardFlags();
  void restoreKeyboardFlags();
  std::optional<KeyCode> waitKeyOrClick();
  // Leaves a message on the screen for `ms`, cut short by a key or a mouse
  // button, which stays for whoever reads input next.
  void holdMessage(int ms);
  // The same until a key or a mouse button comes, however long that takes.
  void holdMessageUntilInput();

  // ----- mouse -----
  bool mousePresent = false;
  int mouseX = 0;
  int mouseY = 0;
  uint8_t leftDown = 0;
  uint8_t rightDown = 0;
  uint8_t anyDown = 0;

  void resetMouse();
  void defineMousePointer();
  void showMouse();
  void hideMouse();
  void pollMouse();
  void mousePressedSince();
  void waitMouseRelease();
  void setMouseLimits(int left, int right, int top, int bottom);
  void setListMouseLimits();
  void moveMouse();
  void mouseToCell();
  void cellToMouse();
  void mouseScrollDelay();
  int mouseLimitLeft() const { return limitLeft_; }
  int mouseLimitRight() const { return limitRight_; }
  int mouseLimitTop() const { return limitTop_; }
  int mouseLimitBottom() const { return limitBottom_; }

  // ----- sound and delays -----
  void beep();
  void shortDelay();

  // ----- line input, numbers, menu clicks -----
  LineBufferOf<3> numberBuffer;
  uint8_t lineInputCount = 0;
  void lineInput(uint8_t* lineBuffer);
  // The same editor in a field of `fieldWidth` cells from CursorPos on its
  // row: the echo never leaves the field; a longer line scrolls in it, so
  // that its end and the cursor stay in sight.
  void lineInput(uint8_t* lineBuffer, int fieldWidth);
  // Up to three characters into numberBuffer at the cursor, with the
  // underline cursor shown meanwhile; lineInputCount says what came.
  void inputNumber();
  std::optional<uint16_t> parseDecimal();
  static uint8_t upperCase(uint8_t ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<uint8_t>(ch - 32) : ch; }

  // The open menu's state for the click rules.
  // The first item stands on the row of the top mouse limit; the bar row is
  // the row of CursorPos.
  int menuItem = 1;
  bool menuMissFlag = false;
  MenuClickResult menuClick();
  bool menuItemAt();

 private:
  void writeMarkup(const uint8_t* text, bool logo);

  Machine& machine_;
  ToolkitSettings settings_;
  std::array<uint8_t, windowStoreSize> store_{};
  size_t stackTop_ = 0;     // where the next record begins
  int depth_ = 0;           // records on the stack
  std::array<uint8_t, 64> pushRefused_{};     // per nesting level: was that push refused
  std::array<uint16_t, 64> recordStarts_{};   // per nesting level: where its record begins
  int limitLeft_ = 0, limitRight_ = 632, limitTop_ = 0, limitBottom_ = 192;
};

}  // namespace kf
