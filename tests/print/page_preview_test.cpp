// The page preview: its window, its counts, Esc, and that every count is
// the page a print of the whole file ends on.
#include "engine_fixture.h"

namespace kf::test {
namespace {

class Preview : public PrintEngineTest {
 protected:
  // The four counts as the window showed them when it waited.
  std::vector<std::string> countsShown() const {
    const auto shown = lastWaitShowing(16, " In print mode");
    if (!shown) return {};
    std::vector<std::string> counts;
    for (int m = 0; m < 4; ++m) counts.push_back((*shown)[18 + m].substr(45, 5));
    return counts;
  }
  static std::string column(int pages) {
    std::string s = std::to_string(pages);
    return std::string(5 - s.size(), ' ') + s;
  }
};

TEST_F(Preview, TheWindowFromTheFileList) {
  drive.write("A.TXT", "x\n");
  showList({"A.TXT"});
  keys({asciiKey(' ')});
  engine.previewPageCounts(PreviewVariant::fileList);
  const auto shown = lastWaitShowing(16, " In print mode");
  ASSERT_TRUE(shown);
  const std::vector<std::string>& w = *shown;
  EXPECT_EQ(w[16].substr(0, 30), "\xBA" "A.TXT       " " In print mode   ");
  EXPECT_EQ(w[16].substr(30, 33), "\xBA                 will print     ");
  EXPECT_EQ(w[17], "\xBA" + std::string(78, '\xCD') + "\xBA");
  for (int m = 0; m < 4; ++m)
    EXPECT_EQ(w[18 + m].substr(1, 59), std::string(23, ' ') + std::to_string(m) + "     \xBA" + std::string(18, ' ') +
                                           "1 page(s). ");
  EXPECT_EQ(text(16, 1, 5), std::string(5, ' '));  // closed again
  EXPECT_EQ(screen.windowDepth(), 0);
}

TEST_F(Preview, EmptyFileIsOnePageInEveryMode) {
  drive.write("E.TXT", "");
  showList({"E.TXT"});
  keys({asciiKey(' ')});
  engine.previewPageCounts(PreviewVariant::fileList);
  EXPECT_EQ(countsShown(), std::vector<std::string>(4, column(1)));
}

TEST_F(Preview, SixtyLinesWithoutHeaderAreTwoPages) {
  settings.headerOff = 1;
  drive.write("A.TXT", numberedLines(60));
  showList({"A.TXT"});
  keys({asciiKey(' ')});
  engine.previewPageCounts(PreviewVariant::fileList);
  EXPECT_EQ(countsShown()[1], column(2));
  EXPECT_EQ(countsShown()[0], column(1));  // 66 lines a page in mode 0
}

TEST_F(Preview, BlankLinesCountInModesZeroAndOneOnly) {
  drive.write("B.TXT", std::string(200, '\n'));
  showList({"B.TXT"});
  keys({asciiKey(' ')});
  engine.previewPageCounts(PreviewVariant::fileList);
  // With the header: 61 lines on the first page of mode 0, 55 of mode 1.
  EXPECT_EQ(countsShown(), (std::vector<std::string>{column(4), column(4), column(1), column(1)}));
}

TEST_F(Preview, TheUsersModeComesBack) {
  settings.pmode = 2;
  drive.write("A.TXT", "x\n");
  showList({"A.TXT"});
  browser.readNameAt(browser.currentName());
  keys({asciiKey(' ')});
  engine.previewPageCounts(PreviewVariant::printMenu);
  EXPECT_EQ(settings.pmode, 2);
}

// The keyboard is looked at once a chunk, and the console only every so
// many looks: the file is long enough for the Esc to arrive in the first count.
TEST_F(Preview, EscFromTheFileListStopsEverything) {
  drive.write("A.TXT", numberedLines(700000));
  showList({"A.TXT"});
  console.whileBusy = [sent = false]() mutable -> std::optional<InputEvent> {
    if (sent) return std::nullopt;
    sent = true;
    return InputEvent::ofKey(keys::esc);
  };
  engine.previewPageCounts(PreviewVariant::fileList);
  EXPECT_FALSE(lastWaitShowing(16, " In print mode"));  // closed without waiting
  EXPECT_EQ(screen.windowDepth(), 0);
}

TEST_F(Preview, EscFromThePrintMenuStopsOnlyTheCountInProgress) {
  drive.write("A.TXT", numberedLines(700000));
  showList({"A.TXT"});
  browser.readNameAt(browser.currentName());
  console.whileBusy = [sent = false]() mutable -> std::optional<InputEvent> {
    if (sent) return std::nullopt;
    sent = true;
    return InputEvent::ofKey(keys::esc);
  };
  keys({asciiKey(' ')});
  engine.previewPageCounts(PreviewVariant::printMenu);
  const std::vector<std::string> counts = countsShown();
  ASSERT_EQ(counts.size(), 4u);
  EXPECT_LT(std::stoi(counts[0]), 9000);  // stopped early
  for (int m = 1; m < 4; ++m) EXPECT_GT(std::stoi(counts[m]), 11000) << m;
}

// Every count equals the page number a print of the file ends on.
struct AgreementFile {
  const char* name;
  std::string content;
};

class PreviewAgreesWithTheJob : public Preview, public ::testing::WithParamInterface<AgreementFile> {};

TEST_P(PreviewAgreesWithTheJob, InEveryMode) {
  const std::string& content = GetParam().content;
  for (uint8_t headerOff = 0; headerOff < 2; ++headerOff) {
    settings.headerOff = headerOff;
    drive.write("F.TXT", content);
    showList({"F.TXT"});
    snapshots.clear();
    keys({asciiKey(' ')});
    engine.previewPageCounts(PreviewVariant::fileList);
    const std::vector<std::string> counts = countsShown();
    ASSERT_EQ(counts.size(), 4u);
    for (uint8_t mode = 0; mode < 4; ++mode) {
      settings.pmode = mode;
      keys({keys::enter});
      engine.runPrintJob(false);
      EXPECT_EQ(counts[mode], column(engine.job.pageNumber)) << "mode " << int(mode) << " header " << int(headerOff);
    }
  }
}

std::string mixedText() {
  std::string s;
  for (int i = 0; i < 900; ++i) {
    if (i % 7 == 0) s += "\n\n\n";
    if (i % 50 == 0) s += "\f";
    if (i % 13 == 0) s += std::string(170, 'w') + "\r\n";
    if (i % 11 == 0) s += "   \t\x1B\r\n";
    s += "text line " + std::to_string(i) + "\r\n";
  }
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Files, PreviewAgreesWithTheJob,
    ::testing::Values(AgreementFile{"Numbered", numberedLines(500)}, AgreementFile{"Mixed", mixedText()},
                      AgreementFile{"OnlyLineFeeds", std::string(500, '\n')},
                      AgreementFile{"OneLongLine", std::string(30000, 'q')},
                      AgreementFile{"FormFeedsOnly", std::string(7, '\f')}),
    [](const ::testing::TestParamInfo<AgreementFile>& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace kf::test

namespace kf::test {
namespace {

// 110,000 pages in mode 0 (and more in mode 1) do not fit the five
// digits: 99999 and a + beside them, past the 16 bits of the page number.
TEST_F(Preview, ACountTooLargeForFiveDigitsShowsTheLargestAndAPlus) {
  settings.headerOff = 1;
  drive.write("A.TXT", std::string(66 * 110000, '\n'));
  showList({"A.TXT"});
  keys({asciiKey(' ')});
  engine.previewPageCounts(PreviewVariant::fileList);
  const auto shown = lastWaitShowing(16, " In print mode");
  ASSERT_TRUE(shown);
  for (int m = 0; m < 2; ++m) EXPECT_EQ((*shown)[18 + m].substr(45, 15), "99999+page(s). ") << m;
  EXPECT_EQ((*shown)[21].substr(45, 15), "    1 page(s). ");
}

}  // namespace
}  // namespace kf::test
