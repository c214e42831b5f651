#pragma once
// The renderer of a PDF destination: the software printer feeding PDF pages.
#include <memory>
#include <string>
#include <vector>

#include "printer/job_renderer.h"
#include "pdf/paper.h"

namespace kf {

std::unique_ptr<JobRenderer> makePdfJobRenderer(const Paper& paper, JobRenderer::Sink sink);

// The factory a printer device uses: the paper is chosen afresh for each
// job from the environment, the spooler and the locale.
JobRendererFactory pdfJobRendererFactory(std::vector<std::string> environment);

}  // namespace kf
