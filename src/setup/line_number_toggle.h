#pragma once
// Ctrl-N on the file list (and a click on its status glyph): printed line
// numbers on or off, confirmed in a small box.
namespace kf {

class Screen;
class Browser;
struct SettingsBlock;

void toggleLineNumbers(Screen& screen, SettingsBlock& settings, Browser& browser);

}  // namespace kf
