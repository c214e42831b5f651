#pragma once
// The only road to the printer: single bytes by one of the two methods, the
// fault state of the last byte, and the seven control sequences of the
// settings record.
#include <cstdint>

#include "printcore/print_job_state.h"
#include "printer/printer_device.h"
#include "settings/settings_block.h"

namespace kf {

namespace printerError {
constexpr uint8_t none = 0, writeFailed = 1, gaveUp = 5;
}

class PrinterOutput {
 public:
  static constexpr int maxCodeValues = 9;

  PrinterOutput(const SettingsBlock& settings, const PrintJob& job, PrinterDevice& device)
      : settings_(settings), job_(job), device_(device) {}

  uint8_t printerErrorCode = printerError::none;
  bool printerNotReady = false;  // the last byte sent could not be written

  PrinterDevice& device() { return device_; }

  // Nothing while pages are skipped. "Parallel" (the handle write) reports a
  // failed byte; "Serial" (the character output) reports nothing.
  void sendPrinterByte(uint8_t byte) {
    if (job_.skippingPages) return;
    printerErrorCode = printerError::none;
    printerNotReady = false;
    if (!device_.put(byte) && settings_.serialPrinter == 0) {
      printerNotReady = true;
      printerErrorCode = printerError::writeFailed;
    }
  }
  // The same for a run of bytes, with the fault state of its last byte.
  void sendPrinterBytes(const uint8_t* bytes, size_t count);
  // The character output, whatever the method: no fault is reported (the
  // digits of a line number go this way).
  void sendCharacter(uint8_t byte) { device_.put(byte); }

  // At most nine values, up to the first 0xFF.
  void sendPrinterCode(const uint8_t* code);
  // Init, then Compress, Pica, NLQ, Special as selected; sent even while
  // pages are skipped.
  void sendStartCodes();
  void sendFormFeedCode() { sendPrinterCode(settings_.formFeedCode); }
  void sendEndCode() { sendPrinterCode(settings_.endCode); }
  // Bytes that go out even while pages are skipped (start codes, header).
  void sendUnskipped(const uint8_t* bytes, size_t count);

  // Writes what the device holds, so that a failure of the last bytes shows
  // in the fault state (the "Parallel" method only).
  void settle();

 private:
  const SettingsBlock& settings_;
  const PrintJob& job_;
  PrinterDevice& device_;
};

}  // namespace kf
