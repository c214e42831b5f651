#include "pdf/pdf_job_renderer.h"

#include "pdf/pdf_pages.h"
#include "pdf/printer_emulator.h"
#include "printer/spooler_queue.h"

namespace kf {

namespace {

class PdfJobRenderer : public JobRenderer {
 public:
  PdfJobRenderer(const Paper& paper, Sink sink) : pages_(paper, std::move(sink)), printer_(pages_) {}

  void take(const uint8_t* bytes, size_t count) override { printer_.feed(bytes, count); }
  void textIsUtf8(bool utf8) override { printer_.setEncoding(utf8 ? TextEncoding::utf8 : TextEncoding::cp437); }
  bool finish() override {
    printer_.finish();
    return pages_.finish();
  }
  bool healthy() const override { return !pages_.failed(); }

 private:
  PdfPages pages_;
  PrinterEmulator printer_;
};

}  // namespace

std::unique_ptr<JobRenderer> makePdfJobRenderer(const Paper& paper, JobRenderer::Sink sink) {
  return std::make_unique<PdfJobRenderer>(paper, std::move(sink));
}

JobRendererFactory pdfJobRendererFactory(std::vector<std::string> environment) {
  return [environment = std::move(environment)](JobRenderer::Sink sink) {
    return makePdfJobRenderer(choosePaper(environment, spoolerDefaultMedia(environment)), std::move(sink));
  };
}

}  // namespace kf
