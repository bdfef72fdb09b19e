// Pipe plumbing for ChildProcess: fork/exec with the child's stdin and stdout on pipes, and
// non-blocking parent ends driven by poll with deadlines.
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

void CloseFd(int& fd)
{
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

}  // namespace

ChildProcess::ChildProcess(const std::string& path, const std::vector<std::string>& arguments)
{
    // A child that ends while input is still being written must not kill the test with SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);

    int toChild[2];
    int fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    if (::pipe2(fromChild, O_CLOEXEC) != 0) {
        ::close(toChild[0]);
        ::close(toChild[1]);
        throw std::runtime_error("pipe failed");
    }

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    m_pid = ::fork();
    if (m_pid == 0) {
        // The test may run with fds 0 and 1 closed, so a pipe end can itself be 0 or 1; moving
        // both ends above 2 first keeps the two dup2 calls from overwriting each other.
        const int input = ::fcntl(toChild[0], F_DUPFD_CLOEXEC, 3);
        const int output = ::fcntl(fromChild[1], F_DUPFD_CLOEXEC, 3);
        if (input < 0 || output < 0 || ::dup2(input, 0) < 0 || ::dup2(output, 1) < 0) {
            ::_exit(127);
        }
        ::signal(SIGPIPE, SIG_DFL);
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    m_input = toChild[1];
    m_output = fromChild[0];
    if (m_pid < 0) {
        CloseFd(m_input);
        CloseFd(m_output);
        throw std::runtime_error("fork failed");
    }
    ::fcntl(m_input, F_SETFL, ::fcntl(m_input, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_output, F_SETFL, ::fcntl(m_output, F_GETFL) | O_NONBLOCK);
}

ChildProcess::~ChildProcess()
{
    CloseFd(m_input);
    CloseFd(m_output);
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

void ChildProcess::Send(std::string_view text)
{
    const Clock::time_point deadline = Clock::now() + CHILD_DEADLINE;
    while (!text.empty() && m_input >= 0 && Clock::now() < deadline) {
        pollfd fds[2] = {{m_input, POLLOUT, 0}, {m_output, POLLIN, 0}};
        const nfds_t count = m_outputEnded ? 1 : 2;
        if (::poll(fds, count, MillisecondsUntil(deadline)) < 0 && errno != EINTR) {
            return;
        }
        if (fds[0].revents & (POLLOUT | POLLERR | POLLHUP)) {
            const ssize_t written = ::write(m_input, text.data(), text.size());
            if (written > 0) {
                text.remove_prefix(static_cast<std::size_t>(written));
            } else if (written < 0 && errno != EAGAIN && errno != EINTR) {
                return;  // EPIPE: the child no longer reads its input
            }
        }
        if (count == 2 && fds[1].revents != 0) {
            Collect(Clock::now());
        }
    }
}

void ChildProcess::CloseInput()
{
    CloseFd(m_input);
}

void ChildProcess::Collect(Clock::time_point deadline)
{
    if (m_outputEnded) {
        return;
    }
    pollfd fds = {m_output, POLLIN, 0};
    if (::poll(&fds, 1, MillisecondsUntil(deadline)) <= 0) {
        return;
    }
    char buffer[65536];
    ssize_t got = 0;
    do {
        got = ::read(m_output, buffer, sizeof buffer);
    } while (got < 0 && errno == EINTR);
    if (got > 0) {
        m_received.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EAGAIN) {
        m_outputEnded = true;
    }
}

std::string ChildProcess::Receive(std::size_t count, std::chrono::milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    while (m_received.size() < count && !m_outputEnded && Clock::now() < deadline) {
        Collect(deadline);
    }
    const std::size_t taken = std::min(count, m_received.size());
    std::string result = m_received.substr(0, taken);
    m_received.erase(0, taken);
    return result;
}

std::string ChildProcess::ReceiveAll(std::chrono::milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    while (!m_outputEnded && m_received.size() < CHILD_OUTPUT_LIMIT && Clock::now() < deadline) {
        Collect(deadline);
    }
    std::string result;
    result.swap(m_received);
    return result;
}

ChildExit ChildProcess::Wait(std::chrono::milliseconds timeout)
{
    ChildExit result;
    if (m_pid <= 0) {
        return result;
    }
    const Clock::time_point deadline = Clock::now() + timeout;
    int status = 0;
    pid_t reaped = 0;
    while ((reaped = ::waitpid(m_pid, &status, WNOHANG)) == 0 && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (reaped == 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &status, 0);
    } else if (reaped > 0 && WIFEXITED(status)) {
        result.exited = true;
        result.status = WEXITSTATUS(status);
    }
    m_pid = -1;
    return result;
}

RunResult RunProgram(const std::string& path, std::string_view input,
                     const std::vector<std::string>& arguments)
{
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
