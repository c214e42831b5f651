#pragma once
// The real program for the tests of the settings editors: started on a
// settings file of the test's choice, with the printer set to a file of the
// start folder.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "harness/test_app.h"
#include "print/engine_fixture.h"
#include "settings/settings_block.h"

namespace kf::test {

inline AppOptions printerToFile() {
  AppOptions o;
  o.environment = {"KESTRAFON_PRINTER=printer.out"};
  return o;
}

inline std::string recordBytes(const SettingsBlock& s) { return std::string(reinterpret_cast<const char*>(s.bytes()), sizeof s); }

class SetupTest : public ::testing::Test {
 protected:
  SetupTest() : t(printerToFile()) {}

  // Writes the settings file (the defaults with `change` applied) and starts
  // the program on it, up to the main screen.
  void startWith(const std::function<void(SettingsBlock&)>& change) {
    SettingsBlock s = SettingsBlock::defaults();
    change(s);
    t.writeFile("vorn56.dat", recordBytes(s));
    // A fixed date, so that the file's entry on the list looks the same on any day.
    setFileTime(t.hostPath("vorn56.dat").string());
    t.startToMainScreen();
  }
  void openSettingsScreen() {
    t.key(asciiKey('s'));
    t.key(asciiKey('s'));
    ASSERT_EQ(t.text(7, 3, 16), "DEFAULT SETTINGS");
  }
  void openCodeEditor() {
    openSettingsScreen();
    t.key(asciiKey('s'));
    ASSERT_EQ(t.text(8, 3, 50), "PRESS HIGHLIGHTED LETTER OF PRINTER CODE TO ADJUST");
  }
  // Each value typed and ended with Enter.
  void enterValues(std::initializer_list<const char*> values) {
    for (const char* v : values) {
      t.type(v);
      t.key(keys::enter);
    }
  }
  SettingsBlock& settings() { return t.app().settings; }
  // The free-space figure of row 1 depends on the disk of the machine the
  // test runs on; a golden screen shows a fixed figure in its place.
  void fixFreeSpaceFigure() {
    for (int c = 69; c <= 77; ++c) t.app().machine.writeCell(1, c, '9', t.attrAt(1, c));
  }

  TestApp t;
};

}  // namespace kf::test
