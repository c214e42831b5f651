/*
 * Pins two results down to the byte: the settings path derived from an environment block, and the
 * record that defaults() produces. Both tests compare against literal tables, so a change to the
 * name search or to the stored layout fails here.
 */
#include <gtest/gtest.h>

#include <string>

#include "settings/settings_file.h"

namespace kf {
namespace {

// Each entry gets its own zero byte and one more zero closes the block, so {"A=1"} becomes A=1
// followed by two zeros. An empty list gives a single zero.
std::string block(std::initializer_list<std::string> entries) {
  std::string b;
  for (const std::string& e : entries) b += e + '\0';
  return b + '\0';
}

struct PathCase {
  std::string environment;
  bool monochrome;
  std::string path;
};

TEST(SettingsPath, ComposedFromTheFirstVariableInTheBlock) {
  // Longer than the limit on purpose: the expected path keeps 65 of the 70 characters and then
  // adds the backslash and file name.
  const std::string seventy(70, 'a');
  const PathCase cases[] = {
      {block({"PATH=/bin"}), false, "vorn56.dat"},
      {block({"VIRUZORE=C:\\DATA"}), false, "C:\\DATA\\vorn56.dat"},
      {block({"VIRUZORE=C:\\DATA\\"}), false, "C:\\DATA\\vorn56.dat"},
      {block({"VIRUZORE="}), false, "vorn56.dat"},
      {block({"VIRUZORE=C:\\DATA"}), true, "C:\\DATA\\vorn56.mon"},
      {block({"XVIRUZORE=D:\\S"}), false, "D:\\S\\vorn56.dat"},
      {block({"A=1", "VIRUZORE=" + seventy}), false, std::string(65, 'a') + "\\vorn56.dat"},
      {block({"VIRUZORE=C:\\X\x01"}), false, "C:\\X\\vorn56.dat"},
      {block({"VIRUZORE=C:\\X\r\nMORE"}), false, "C:\\X\\vorn56.dat"},
      {block({"VIRUZORE=C:\\ONE", "VIRUZORE=C:\\TWO"}), false, "C:\\ONE\\vorn56.dat"},
  };
  for (const PathCase& c : cases)
    EXPECT_EQ(buildSettingsPath(c.environment, c.monochrome), c.path) << c.environment;
}

TEST(SettingsBlockDefaults, MatchTheStoredLayout) {
  const SettingsBlock s = SettingsBlock::defaults();
  const uint8_t* b = s.bytes();
  const uint8_t head[] = {0x07, 0x07, 0x31, 0x1F, 0x6E, 0x09, 0x00, 0x01, 0x00, '*', '.', '*'};
  for (size_t i = 0; i < sizeof head; ++i) EXPECT_EQ(b[i], head[i]) << "offset " << i;
  // The head covers offsets 0 to 11, so this run starts at 12 and stops just before 77.
  for (size_t i = 12; i < 77; ++i) EXPECT_EQ(b[i], 0) << "offset " << i;
  EXPECT_EQ(b[77], 0x07);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 82), 12), "+++++|-++++#");
  const struct {
    size_t offset, width;
    int first;  // -1: every byte FF
  } codes[] = {{97, 11, -1}, {108, 11, 0x0C}, {119, 22, -1}, {141, 11, -1}, {152, 11, -1}, {163, 11, -1}, {174, 11, -1}};
  // Only the field at 108 starts with a value, 0x0C; its other ten bytes are FF, like the whole of
  // the other fields.
  for (const auto& c : codes) {
    EXPECT_EQ(b[c.offset], c.first < 0 ? 0xFF : c.first) << c.offset;
    for (size_t i = 1; i < c.width; ++i) EXPECT_EQ(b[c.offset + i], 0xFF) << c.offset + i;
  }
  // Single bytes between and after the code fields. Offsets left out, such as 198 and 211, are not
  // checked by this test.
  const struct {
    size_t offset;
    uint8_t value;
  } bytes[] = {{94, 0},  {95, 0},   {96, 0},  {185, 0x42}, {186, 0}, {187, 1}, {188, 0}, {189, 0},
               {190, 1}, {191, 0},  {192, 0}, {193, 75},   {194, 0}, {195, 0}, {196, 0}, {197, 0},
               {199, 8}, {200, 0},  {201, 0}, {205, 0},    {208, 66}, {209, 0}, {210, 6}, {212, 60}};
  for (const auto& e : bytes) EXPECT_EQ(b[e.offset], e.value) << "offset " << e.offset;
}

}  // namespace
}  // namespace kf
