// Which item of an open pull-down a left click chooses, and the clicks on
// its left and right edges that move to the neighbouring menu.
#include "screen/screen.h"

namespace kf {

MenuClickResult Screen::menuClick() {
  menuMissFlag = false;
  if (mouseX == limitLeft_) return MenuClickResult::leftEdge;
  if (mouseX == limitRight_) return MenuClickResult::rightEdge;
  return menuItemAt() ? MenuClickResult::itemChosen : MenuClickResult::miss;
}

bool Screen::menuItemAt() {
  menuMissFlag = false;
  const int offset = mouseY - limitTop_;
  if (offset < 0 || offset % 16 != 0 || offset / 16 >= 8) {
    menuMissFlag = true;
    return false;
  }
  recolourRow(dialogAttr);
  menuItem = offset / 16 + 1;
  CursorPos.row = static_cast<int8_t>(limitTop_ / 8 + 2 * (menuItem - 1));
  recolourRow(settings_.hiliteAttr);
  return true;
}

}  // namespace kf
