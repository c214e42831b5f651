/*
 * Puts the printer emulator and the PDF page writer behind the JobRenderer interface: a job's
 * bytes go into the emulator, the emulator feeds pages_, and pages_ writes to the sink. The
 * factory chooses the paper anew for each job.
 */
#include "pdf/pdf_job_renderer.h"

#include "pdf/pdf_pages.h"
#include "pdf/printer_emulator.h"
#include "printer/spooler_queue.h"

namespace kf {

namespace {

class PdfJobRenderer : public JobRenderer {
 public:
  PdfJobRenderer(const Paper& paper, Sink sink, std::string refusal)
      : pages_(paper, std::move(sink)), printer_(pages_), refusal_(std::move(refusal)) {}

  void take(const uint8_t* bytes, size_t count) override { printer_.feed(bytes, count); }
  void textIsUtf8(bool utf8) override { printer_.setEncoding(utf8 ? TextEncoding::utf8 : TextEncoding::cp437); }
  void countedPages(bool counted) override { printer_.setCountedPages(counted); }
  void pageEnd() override { printer_.pageEnd(); }
  bool finish() override {
    // The emulator finishes first, because pages_.finish writes the page tree and trailer, after
    // which no page can be added.
    printer_.finish();
    return pages_.finish();
  }
  bool healthy() const override { return !pages_.failed(); }
  std::string refusal() const override { return refusal_; }

 private:
  // Declared ahead of printer_, whose constructor is given it: members are built in this order and
  // destroyed in reverse.
  PdfPages pages_;
  PrinterEmulator printer_;
  std::string refusal_;
};

}  // namespace

std::unique_ptr<JobRenderer> makePdfJobRenderer(const Paper& paper, JobRenderer::Sink sink, std::string refusal) {
  return std::make_unique<PdfJobRenderer>(paper, std::move(sink), std::move(refusal));
}

JobRendererFactory pdfJobRendererFactory(std::vector<std::string> environment) {
  // The closure owns the environment, since it is called for jobs after this function has
  // returned.
  return [environment = std::move(environment)](JobRenderer::Sink sink, const PrinterTarget& target) {
    // The queue's media only when the job goes to a queue: a file of PDF
    // pages takes the system's paper.
    std::string media;
    if (target.kind == PrinterTarget::Kind::command) {
      if (const std::optional<std::string> queue = spoolerQueueOfCommand(environment, target.where))
        media = spoolerQueueMedia(environment, *queue);
    }
    // With `media` left empty, the queue has no say in the choice.
    const PaperChoice choice = choosePaper(environment, media);
    return makePdfJobRenderer(choice.paper, std::move(sink), choice.refusal);
  };
}

}  // namespace kf
