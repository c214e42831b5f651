#include "cli/command_line_print.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <memory>
#include <strings.h>

#include "hostfs/dos.h"
#include "hostfs/host_names.h"
#include "hostfs/temporary_files.h"
#include "pdf/pdf_job_renderer.h"
#include "cli/checked_output.h"
#include "cli/text_job_renderer.h"
#include "printcore/file_run.h"
#include "printcore/page_count.h"
#include "printcore/page_layout.h"
#include "printcore/printer_output.h"
#include "printer/printer_device.h"
#include "settings/settings_file.h"

extern char** environ;

namespace kf {

namespace {

constexpr size_t countChunkSize = 256 * 1024;  // the count holds no page of the file, only counters

// A file of the host, read in the chunks the print job uses.
class HostFile {
 public:
  // "-" is standard input.
  explicit HostFile(const std::string& path)
      : standardInput_(path == "-"), fd_(standardInput_ ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ < 0) error_ = errno;
  }
  ~HostFile() {
    if (fd_ >= 0 && !standardInput_) ::close(fd_);
  }
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;

  bool ok() const { return fd_ >= 0; }
  int error() const { return error_; }
  // Bytes read, 0 at the end, -1 on a failure.
  ssize_t read(uint8_t* buffer, size_t count) {
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, count);
      if (n >= 0 || errno != EINTR) {
        if (n < 0) error_ = errno;
        return n;
      }
    }
  }
  // Bytes at `offset` from where the next read starts, without moving it;
  // 0 at the end, -1 on a failure.
  ssize_t readAhead(uint8_t* buffer, size_t count, off_t offset) const {
    const off_t here = ::lseek(fd_, 0, SEEK_CUR);
    if (here < 0) return -1;
    for (;;) {
      const ssize_t n = ::pread(fd_, buffer, count, here + offset);
      if (n >= 0 || errno != EINTR) return n;
    }
  }
  bool stat(struct stat& st) const { return fstat(fd_, &st) == 0; }
  DosDateTime dateTime() const {
    struct stat st {};
    if (fstat(fd_, &st) != 0) return {};
    return toDosDateTime(static_cast<int64_t>(st.st_mtime));
  }

 private:
  bool standardInput_;
  int fd_;
  int error_ = 0;
};

LocalTime localNow() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday, tm.tm_hour, tm.tm_min, tm.tm_sec, 0};
}

std::string hostPathOf(const std::string& name, const CommandLineContext& context) {
  if (name.empty() || name[0] == '/' || name == "-" || context.workingFolder.empty()) return name;
  return context.workingFolder + "/" + name;
}

// One print job without a screen: the same rules, the same bytes. A failed
// file or printer ends it with a message instead of a dialogue.
class CommandLineJob {
 public:
  CommandLineJob(SettingsBlock& settings, PrinterDevice& printer, std::ostream& err)
      : printer_(printer), err_(err), output_(settings, job_, printer),
        layout_(job_, settings, &output_, formFeedsOff_), fileRun_(job_, settings, output_, printer, layout_) {}

  int run(const CommandLineOptions& options, const CommandLineContext& context) {
    if (!printer_.open()) return printerFailed();
    if (printer_.target().implicit)
      err_ << "kestrafon: no spooler destination; printing into " << printer_.target().where << "\n";
    output_.sendStartCodes();
    if (options.pages) {
      job_.rangeActive = true;
      job_.skippingPages = true;
      job_.startPage = options.pages->first;
      job_.lastPage = options.pages->second;
    }
    // A file that fails is reported and the others are still printed.
    int status = 0;
    for (const std::string& name : options.files) {
      if (job_.startPage <= 1) job_.skippingPages = false;
      const FileResult result = printFile(name, hostPathOf(name, context));
      if (result == FileResult::failed) status = 1;
      if (result == FileResult::printerFailed) return printerFailed();
      if (result == FileResult::jobEnded) break;
      if (result == FileResult::done && options.pages && job_.skippingPages)
        err_ << "kestrafon: " << name << ": warning: " << job_.pageNumber << (job_.pageNumber == 1 ? " page" : " pages")
             << ", nothing from page " << job_.startPage << " on\n";
    }
    output_.settle();
    if (output_.printerNotReady) return printerFailed();
    output_.sendEndCode();
    if (status != 0 && printer_.target().pdf && printer_.target().kind == PrinterTarget::Kind::file) {
      // A job that failed is no document: the one that was there stays.
      printer_.abandon();
      printer_.finish(0);
      err_ << "kestrafon: " << printer_.target().where << " is left as it was\n";
      return status;
    }
    if (!printer_.close()) return printerFailed();
    return status;
  }

 private:
  enum class FileResult { done, jobEnded, failed, printerFailed };

  int printerFailed() {
    printer_.close();
    if (printer_.target().kind == PrinterTarget::Kind::standardOutput) {
      // Closed under the print (a pipe whose reader left): quietly, as a
      // filter does.
      if (printer_.failureErrno() == EPIPE) return closedPipeStatus;
      // The reason names standard output itself.
      err_ << "kestrafon: "
           << (printer_.failureReason().empty() ? std::string("standard output: cannot write")
                                                : printer_.failureReason())
           << "\n";
      return 1;
    }
    err_ << "kestrafon: the printer failed: "
         << (printer_.failureReason().empty() ? std::string("cannot write") : printer_.failureReason()) << "\n";
    return 1;
  }

  // A file of the host through the file run: it takes whole chunks, and a
  // failed printer ends the job (the status says so, not a question).
  class Source : public PrintSource {
   public:
    explicit Source(HostFile& file) : file_(file) {}
    std::optional<uint64_t> size() override {
      struct stat st {};
      if (file_.stat(st) && S_ISREG(st.st_mode)) return static_cast<uint64_t>(st.st_size);
      return std::nullopt;
    }
    std::optional<size_t> read(uint8_t* buffer, size_t count) override {
      const ssize_t got = file_.read(buffer, count);
      if (got < 0) return std::nullopt;
      return static_cast<size_t>(got);
    }
    // A regular file is read through once before it is printed; a pipe is
    // judged as it comes.
    std::optional<bool> wholeIsUtf8(uint8_t* buffer, size_t count) override {
      if (!size()) return std::nullopt;
      Utf8Check check;
      for (off_t at = 0; !check.broken();) {
        const ssize_t got = file_.readAhead(buffer, count, at);
        if (got <= 0) break;
        check.feed(buffer, static_cast<size_t>(got));
        at += got;
      }
      return check.whole();
    }

   private:
    HostFile& file_;
  };
  struct Hooks final : FileRunHooks {
    size_t bytesPerLook() const override { return FileRun::chunkSize; }
    bool retryAfterFault() override { return false; }
  };

  FileResult printFile(const std::string& name, const std::string& path) {
    HostFile file(path);
    if (!file.ok()) {
      err_ << "kestrafon: " << name << ": " << std::strerror(file.error()) << "\n";
      return FileResult::failed;
    }
    // The name as the user typed it, in the printer's code page.
    const std::string cp437Name = cp437FromHostName(name);
    std::array<uint8_t, PrintEngineNameSize> shown{};
    std::memcpy(shown.data(), cp437Name.data(), std::min(cp437Name.size(), shown.size() - 1));
    Source source(file);
    Hooks hooks;
    switch (fileRun_.run(source, {shown.data(), localNow(), file.dateTime()}, hooks)) {
      case FileRunEnd::done:
      case FileRunEnd::aborted:
        return FileResult::done;
      case FileRunEnd::endJob:
        return FileResult::jobEnded;
      case FileRunEnd::gaveUp:
      case FileRunEnd::restart:
        return FileResult::printerFailed;
      case FileRunEnd::readFailed:
        break;
    }
    err_ << "kestrafon: " << name << ": " << std::strerror(file.error()) << "\n";
    return FileResult::failed;
  }

  static constexpr size_t PrintEngineNameSize = 66;

  PrinterDevice& printer_;
  std::ostream& err_;
  PrintJob job_;
  bool formFeedsOff_ = false;
  PrinterOutput output_;
  PageLayout layout_;
  FileRun fileRun_;
};

// The pages of one file in every print mode, in one pass. Returns 0 or the
// errno of the failure.
int countPagesOf(const std::string& path, const SettingsBlock& settings, uint64_t (&pages)[4], uint8_t* buffer) {
  PageCounter counter(settings);
  HostFile file(path);
  if (!file.ok()) return file.error();
  for (;;) {
    const ssize_t got = file.read(buffer, countChunkSize);
    if (got < 0) return file.error();
    if (got == 0) break;
    counter.add(buffer, static_cast<size_t>(got));
  }
  for (int mode = 0; mode < PageCounter::modes; ++mode) pages[mode] = counter.pages(mode);
  return 0;
}

void applyOptions(const CommandLineOptions& options, SettingsBlock& settings) {
  if (options.pmode) settings.pmode = *options.pmode;
  if (options.noHeader) settings.headerOff = 1;
  if (options.lineNumbers) settings.lineNumbersOn = 1;
  if (options.box) settings.userBoxSet = 1;
}

}  // namespace

PrinterTarget commandLineTarget(const CommandLineOptions& options, const CommandLineContext& context) {
  PrinterTarget target = options.output ? parsePrinterSetting(*options.output, context.workingFolder)
                         : options.text ? PrinterTarget{PrinterTarget::Kind::standardOutput, {}}
                                        : choosePrinterTarget(context.environment, context.workingFolder);
  // A terminal shows text; the printer's bytes would be escape codes and
  // code page 437 it cannot show.
  const bool toTerminal = target.kind == PrinterTarget::Kind::standardOutput && context.outputIsTerminal &&
                          !options.raw && !options.pdf && !target.pdf;
  if (options.text || toTerminal) {
    target.pdf = false;
    target.text = true;
    return target;
  }
  const std::string& where = target.where;
  const bool pdfName = target.kind == PrinterTarget::Kind::file && where.size() > 4 &&
                       strcasecmp(where.c_str() + where.size() - 4, ".pdf") == 0;
  if (!options.pdf && !pdfName) return target;
  target.pdf = true;
  // A spooler queue takes a document as it is; the fallback file is named for it.
  if (target.kind == PrinterTarget::Kind::command && where == "lp -o raw") target.where = "lp";
  if (target.implicit && where.size() > 4 && where.compare(where.size() - 4, 4, ".prn") == 0)
    target.where = where.substr(0, where.size() - 4) + ".pdf";
  return target;
}

SettingsBlock loadCommandLineSettings(const CommandLineContext& context) {
  // The same file the full-screen program would read, found the same way.
  return loadSettingsFromEnvironment(context.environment, context.workingFolder, false);
}

int runCommandLinePrint(const CommandLineOptions& options, SettingsBlock& settings,
                        const CommandLineContext& context) {
  const PrinterTarget target = commandLineTarget(options, context);
  // The spooler's own queue: what lp says on its output is read for the
  // request id. A command of the user's own writes on standard output.
  const std::optional<std::string> printerSetting = findEnvironmentValue(context.environment, "KESTRAFON_PRINTER");
  const bool spooler = !options.output && target.kind == PrinterTarget::Kind::command &&
                       (!printerSetting || printerSetting->empty());
  PrinterDevice printer(context.environment, context.workingFolder,
                        spooler ? ChildOutput::capture : ChildOutput::captureErrors);
  printer.setRendererFactory(target.text ? textJobRendererFactory() : pdfJobRendererFactory(context.environment));
  printer.useTarget(target);
  if (target.text) useTextFormSettings(settings);
  CommandLineJob job(settings, printer, context.err);
  const int status = job.run(options, context);
  // As lp says it: the id that lpstat and cancel know the job by.
  if (!printer.requestId().empty()) context.err << "request id is " << printer.requestId() << " (1 file(s))\n";
  return status;
}

int runCommandLineCount(const CommandLineOptions& options, SettingsBlock& settings,
                        const CommandLineContext& context) {
  std::unique_ptr<uint8_t[]> buffer(new uint8_t[countChunkSize]);
  int status = 0;
  for (const std::string& name : options.files) {
    uint64_t pages[4] = {1, 1, 1, 1};
    const int failure = countPagesOf(hostPathOf(name, context), settings, pages, buffer.get());
    if (failure != 0) {
      context.err << "kestrafon: " << name << ": " << std::strerror(failure) << "\n";
      status = 1;
      continue;
    }
    char line[96];
    std::snprintf(line, sizeof line, "%7llu %7llu %7llu %7llu ", static_cast<unsigned long long>(pages[0]),
                  static_cast<unsigned long long>(pages[1]), static_cast<unsigned long long>(pages[2]),
                  static_cast<unsigned long long>(pages[3]));
    context.out << line << name << "\n";
  }
  return status;
}

int runCommandLine(const std::vector<std::string>& args, const CommandLineContext& context) {
  const CommandLineOptions options = parseCommandLine(args);
  switch (options.action) {
    case CommandLineOptions::Action::fullScreen:
      if (options.error.empty()) return -1;
      context.err << "kestrafon: " << options.error << "\nTry 'kestrafon --help'.\n";
      return 2;
    case CommandLineOptions::Action::help:
      context.out << commandLineUsage();
      return 0;
    case CommandLineOptions::Action::version:
      context.out << "kestrafon " << KESTRAFON_VERSION << "\n";
      return 0;
    default:
      break;
  }
  if (!options.error.empty()) {
    context.err << "kestrafon: " << options.error << "\nTry 'kestrafon --help'.\n";
    return 2;
  }
  SettingsBlock settings = loadCommandLineSettings(context);
  applyOptions(options, settings);
  if (options.action == CommandLineOptions::Action::count) return runCommandLineCount(options, settings, context);
  return runCommandLinePrint(options, settings, context);
}

int runCommandLine(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (args.empty()) return -1;
  removeTemporariesOnTermination();
  CheckedOutput standardOutput(STDOUT_FILENO);
  std::ostream out(&standardOutput);
  CommandLineContext context{{}, {}, out, std::cerr, ::isatty(STDOUT_FILENO) == 1};
  for (char** e = environ; e && *e; ++e) context.environment.emplace_back(*e);
  char folder[4096];
  if (getcwd(folder, sizeof folder)) context.workingFolder = folder;
  const int runStatus = runCommandLine(args, context);
  const int status = statusAfterOutput(runStatus, standardOutput.finish(), closedPipeStatus, std::cerr);
  if (status == closedPipeStatus) {
    // Ended as a filter whose reader has gone is: by SIGPIPE.
    std::signal(SIGPIPE, SIG_DFL);
    std::raise(SIGPIPE);
  }
  return status;
}

}  // namespace kf
