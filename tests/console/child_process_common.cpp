// The parts of the child-process harness that every platform shares: taking output as it
// arrives, up to a count or to its end, and one whole run of a program.
#include <algorithm>
#include <chrono>

#include "tests/console/child_process.h"

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

std::string ChildProcess::Receive(std::size_t count, std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (m_received.size() < count && !m_outputEnded && Clock::now() < deadline) {
    Collect(deadline);
  }
  const std::size_t taken = std::min(count, m_received.size());
  std::string result = m_received.substr(0, taken);
  m_received.erase(0, taken);
  return result;
}

std::string ChildProcess::ReceiveAll(std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (!m_outputEnded && m_received.size() < CHILD_OUTPUT_LIMIT && Clock::now() < deadline) {
    Collect(deadline);
  }
  std::string result;
  result.swap(m_received);
  return result;
}

RunResult RunProgram(const std::string& path, std::string_view input,
                     const std::vector<std::string>& arguments) {
  ChildProcess child(path, arguments);
  child.Send(input);
  child.CloseInput();
  RunResult result;
  result.output = child.ReceiveAll();
  // A program still printing at the output limit will not end by itself.
  const bool runaway = result.output.size() >= CHILD_OUTPUT_LIMIT;
  result.exit = child.Wait(runaway ? std::chrono::milliseconds(0) : CHILD_DEADLINE);
  return result;
}
