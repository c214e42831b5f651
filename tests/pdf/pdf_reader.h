#pragma once
// Reads PDF files back with poppler's tools: page count, text, word boxes
// and pages rendered to grey pixels.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kf::test {

// Whether pdfinfo, pdftotext and pdftoppm are installed.
bool popplerToolsPresent();

int pdfPageCount(const std::filesystem::path& pdf);
// pdftotext, with -layout when asked: the text at its columns.
std::string pdfText(const std::filesystem::path& pdf, bool layout);

struct PdfWord {
  double xMin, yMin, xMax, yMax;
  std::string text;
};
struct PdfWords {
  double pageWidth = 0, pageHeight = 0;
  std::vector<PdfWord> words;  // of the first page
};
PdfWords pdfWords(const std::filesystem::path& pdf);

struct GreyPage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // 0 black, 255 white
  uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
// The first page at `dpi` dots per inch.
GreyPage renderFirstPage(const std::filesystem::path& pdf, int dpi);

}  // namespace kf::test
