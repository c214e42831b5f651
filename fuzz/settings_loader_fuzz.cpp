// The settings loader on a file of any content and length: the record takes
// the file's leading bytes (at most 502) and keeps its defaults after them,
// with the fields the loader derives set as it sets them; the save then
// writes back exactly the record.
#include <cstring>

#include "fuzz_support.h"
#include "hostfs/dos.h"
#include "settings/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kf::fuzz::TemporaryFolder folder;
  folder.write("vorn56.dat", std::string_view(reinterpret_cast<const char*>(data), size));
  kf::Dos dos({{'C', folder.path().string()}}, {}, folder.path().string());

  kf::SettingsBlock settings = kf::SettingsBlock::defaults();
  KF_FUZZ_CHECK(kf::loadSettings(dos, settings, "vorn56.dat"), "an existing file is read");

  kf::SettingsBlock expected = kf::SettingsBlock::defaults();
  std::memcpy(expected.bytes(), data, std::min<size_t>(size, sizeof expected));
  expected.listAttr = expected.normalAttr;
  if (expected.sortMode > 2) expected.sortMode = 0;
  expected.sortMessageRef = expected.sortMode;
  KF_FUZZ_CHECK(std::memcmp(settings.bytes(), expected.bytes(), sizeof expected) == 0,
                "the record is the file's leading bytes over the defaults");

  KF_FUZZ_CHECK(kf::saveSettings(dos, settings, "vorn56.dat"), "the save writes the file");
  const std::string saved = folder.read("vorn56.dat");
  KF_FUZZ_CHECK(saved.size() == sizeof settings && std::memcmp(saved.data(), settings.bytes(), saved.size()) == 0,
                "the save writes back the record");
  return 0;
}
