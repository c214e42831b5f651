#pragma once
// What a command or a menu leaves the main loop to do once it has returned.
// Commands say what they changed; the main loop alone decides how to show
// it, so no command sets a flag for the loop to find later.
#include <cstdint>

namespace kf {

class Outcome {
 public:
  enum class Kind : uint8_t {
    nothing,  // back to the command input
    redraw,   // the look changed (colours, a read asked for): the main screen anew
    rescan,   // the folder's entries changed: read it again and draw the list
    chain,    // open pull-down `menu()` next (Left and Right walk the menu bar)
    quit,     // end the program
  };

  static constexpr Outcome nothing() { return Outcome(Kind::nothing, 0); }
  static constexpr Outcome redraw() { return Outcome(Kind::redraw, 0); }
  static constexpr Outcome rescan() { return Outcome(Kind::rescan, 0); }
  static constexpr Outcome chainTo(int menu) { return Outcome(Kind::chain, menu); }
  static constexpr Outcome quit() { return Outcome(Kind::quit, 0); }

  constexpr Kind kind() const { return kind_; }
  // The pull-down to open next; 0 unless kind() is chain.
  constexpr int menu() const { return menu_; }
  // Whether the main screen is to be read and drawn again.
  constexpr bool redrawsList() const { return kind_ == Kind::redraw || kind_ == Kind::rescan; }
  // The more of two outcomes: a redraw asked for by one part of a command
  // is not lost to a later part that changed nothing.
  constexpr Outcome orElse(Outcome other) const { return kind_ == Kind::nothing ? other : *this; }
  constexpr bool operator==(const Outcome&) const = default;

 private:
  constexpr Outcome(Kind what, int next) : kind_(what), menu_(next) {}
  Kind kind_;
  int menu_;
};

}  // namespace kf
