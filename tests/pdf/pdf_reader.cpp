/*
 * Runs poppler's command-line tools as child processes and turns their results into values. Page
 * count, text and word boxes come from the captured output, while a rendered page goes through a
 * PGM file written beside the PDF. A failed count gives -1, a failed render an empty page.
 */
#include "pdf/pdf_reader.h"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "e2e/process_runner.h"

namespace kf::test {

bool popplerToolsPresent() {
  for (const char* tool : {"pdfinfo", "pdftotext", "pdftoppm"}) {
    // command -v is built into the shell, so it needs sh to run it.
    if (e2e::runProcess({"sh", "-c", std::string("command -v ") + tool}).exitCode != 0) return false;
  }
  return true;
}

int pdfPageCount(const std::filesystem::path& pdf) {
  const e2e::ProcessResult r = e2e::runProcess({"pdfinfo", pdf.string()});
  std::smatch m;
  const std::regex pages(R"(Pages:\s+(\d+))");
  if (r.exitCode != 0 || !std::regex_search(r.output, m, pages)) return -1;
  return std::atoi(m[1].str().c_str());
}

std::string pdfText(const std::filesystem::path& pdf, bool layout) {
  std::vector<std::string> argv{"pdftotext"};
  if (layout) argv.push_back("-layout");
  argv.push_back(pdf.string());
  // The final "-" sends the text to standard output, where runProcess captures it.
  argv.push_back("-");
  return e2e::runProcess(argv).output;
}

PdfWords pdfWords(const std::filesystem::path& pdf) {
  PdfWords result;
  const e2e::ProcessResult r = e2e::runProcess({"pdftotext", "-f", "1", "-l", "1", "-bbox", pdf.string(), "-"});
  std::smatch m;
  const std::regex page(R"re(<page width="([\d.]+)" height="([\d.]+)")re");
  // Without a match the page size stays 0 by 0.
  if (std::regex_search(r.output, m, page)) {
    result.pageWidth = std::stod(m[1]);
    result.pageHeight = std::stod(m[2]);
  }
  const std::regex word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(r.output.begin(), r.output.end(), word); it != std::sregex_iterator(); ++it) {
    const std::smatch& w = *it;
    result.words.push_back({std::stod(w[1]), std::stod(w[2]), std::stod(w[3]), std::stod(w[4]), w[5]});
  }
  return result;
}

GreyPage renderFirstPage(const std::filesystem::path& pdf, int dpi) {
  GreyPage page;
  // For out/a.pdf the image is out/a-grey.pgm: -singlefile keeps a page number out of the name.
  const std::filesystem::path stem = pdf.parent_path() / (pdf.stem().string() + "-grey");
  if (e2e::runProcess({"pdftoppm", "-gray", "-r", std::to_string(dpi), "-f", "1", "-l", "1", "-singlefile",
                       pdf.string(), stem.string()})
          .exitCode != 0)
    return page;
  std::ifstream in(stem.string() + ".pgm", std::ios::binary);
  std::string magic;
  int maxValue = 0;
  in >> magic >> page.width >> page.height >> maxValue;
  // One whitespace byte ends the header; skipping more could swallow pixels valued 10 or 32.
  in.get();
  // A maximum of 255 means one byte per pixel, as the resize and read below assume.
  if (magic != "P5" || maxValue != 255) return {};
  page.pixels.resize(static_cast<size_t>(page.width) * page.height);
  in.read(reinterpret_cast<char*>(page.pixels.data()), static_cast<std::streamsize>(page.pixels.size()));
  return page;
}

}  // namespace kf::test
