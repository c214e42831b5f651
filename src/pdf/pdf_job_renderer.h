#pragma once
// The renderer of a PDF destination: the software printer feeding PDF pages.
#include <memory>
#include <string>
#include <vector>

#include "printer/job_renderer.h"
#include "pdf/paper.h"

namespace kf {

// A renderer that refuses the job with `refusal` when it is not empty.
std::unique_ptr<JobRenderer> makePdfJobRenderer(const Paper& paper, JobRenderer::Sink sink,
                                                std::string refusal = {});

// The factory a printer device uses: the paper is chosen afresh for each
// job from the environment, the spooler queue the job goes to, the
// system's paper and the locale.
JobRendererFactory pdfJobRendererFactory(std::vector<std::string> environment);

}  // namespace kf
