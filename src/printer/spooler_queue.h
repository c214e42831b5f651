#pragma once
// What the spooler says about its default queue: its name, whether it is a
// raw queue (bytes go to the printer untouched) or one with a driver (it
// takes documents such as PDF), and the paper it prints on by default.
#include <optional>
#include <string>
#include <vector>

namespace kf {

// LPDEST, then PRINTER, then what `lpstat -d` names.
std::optional<std::string> spoolerDefaultQueue(const std::vector<std::string>& environment);

// From the lines `lpoptions -p QUEUE` prints: a queue with a driver names a
// make and model other than "Local Raw Printer" (that of a raw queue). A
// queue the spooler does not describe counts as raw: its bytes then go as
// they always did.
bool optionsDescribeDriverQueue(const std::string& lpoptionsOutput);
bool spoolerQueueIsRaw(const std::vector<std::string>& environment, const std::string& queue);

// The media of `lpoptions -p QUEUE` (media=...), else the starred PageSize
// of `lpoptions -p QUEUE -l`; empty when neither says.
std::string mediaFromOptions(const std::string& options, const std::string& optionList);
std::string spoolerDefaultMedia(const std::vector<std::string>& environment);

// The queue a printer command hands its job to: for `lp`, the queue its -d
// names, else the default one; none for any other command.
std::optional<std::string> spoolerQueueOfCommand(const std::vector<std::string>& environment,
                                                 const std::string& command);
std::string spoolerQueueMedia(const std::vector<std::string>& environment, const std::string& queue);

}  // namespace kf
