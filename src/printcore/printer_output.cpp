/*
 * Hands bytes to the printer device and records in printerErrorCode and printerNotReady whether it
 * took them. The sends here clear both before they write, and a failure is recorded only while
 * serialPrinter is 0.
 */
#include "printcore/printer_output.h"

namespace kf {

void PrinterOutput::sendPrinterBytes(const uint8_t* bytes, size_t count) {
  if (job_.skippingPages || count == 0) return;
  printerErrorCode = printerError::none;
  printerNotReady = false;
  if (!device_.write(bytes, count) && settings_.serialPrinter == 0) {
    printerNotReady = true;
    printerErrorCode = printerError::writeFailed;
  }
}

void PrinterOutput::sendUnskipped(const uint8_t* bytes, size_t count) {
  if (count == 0) return;
  printerErrorCode = printerError::none;
  printerNotReady = false;
  if (!device_.write(bytes, count) && settings_.serialPrinter == 0) {
    printerNotReady = true;
    printerErrorCode = printerError::writeFailed;
  }
}

void PrinterOutput::sendPrinterCode(const uint8_t* code) {
  // The bound is tested first, so a code that fills all nine values needs no 0xFF and nothing past
  // it is read.
  for (int i = 0; i < maxCodeValues && code[i] != 0xFF; ++i) sendPrinterByte(code[i]);
}

void PrinterOutput::sendStartCodes() {
  auto sendCode = [this](const uint8_t* code) {
    int count = 0;
    while (count < maxCodeValues && code[count] != 0xFF) ++count;
    for (int i = 0; i < count; ++i) sendUnskipped(&code[i], 1);
  };
  sendCode(settings_.initCode);
  if (settings_.compressOn == 1) sendCode(settings_.compressCode);
  if (settings_.picaOn == 1) sendCode(settings_.picaCode);
  if (settings_.nlqOn == 1) sendCode(settings_.nlqCode);
  if (settings_.specialOn == 1) sendCode(settings_.specialCode);
}

void PrinterOutput::settle() {
  // Nothing is cleared here, so a fault from an earlier send outlives a flush that succeeds.
  if (!device_.flush() && settings_.serialPrinter == 0) {
    printerNotReady = true;
    printerErrorCode = printerError::writeFailed;
  }
}

}  // namespace kf
