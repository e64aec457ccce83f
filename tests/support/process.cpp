#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace testing_support {
namespace {

void drain(int out_fd, int err_fd, const std::string& input, int in_fd, ProcessResult& result) {
    size_t written = 0;
    bool out_open = true, err_open = true, in_open = in_fd >= 0;
    char buffer[4096];
    while (out_open || err_open) {
        pollfd fds[3] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}, {in_open ? in_fd : -1, POLLOUT, 0}};
        if (poll(fds, 3, -1) < 0) continue;
        if (in_open && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = written < input.size() ? write(in_fd, input.data() + written, input.size() - written) : 0;
            if (n > 0) written += static_cast<size_t>(n);
            if (n <= 0 || written >= input.size()) {
                close(in_fd);
                in_open = false;
            }
        }
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (i == 0 ? result.out : result.err).append(buffer, static_cast<size_t>(n));
            } else {
                (i == 0 ? out_open : err_open) = false;
            }
        }
    }
    if (in_open) close(in_fd);
}

// Writes beyond the limit then fail with EFBIG instead of ending the child.
void limit_file_size(size_t bytes) {
    const rlimit limit{bytes, bytes};
    signal(SIGXFSZ, SIG_IGN);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
}

}  // namespace

ProcessResult run_process(const std::string& program, const std::vector<std::string>& args,
                          const std::optional<std::string>& input, const std::string& directory,
                          std::optional<size_t> file_size_limit) {
    int out_pipe[2], err_pipe[2], in_pipe[2] = {-1, -1};
    if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    if (input && pipe2(in_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        if (input) {
            dup2(in_pipe[0], 0);
        } else {
            close(0);
        }
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(127);
        if (file_size_limit) limit_file_size(*file_size_limit);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(out_pipe[1]);
    close(err_pipe[1]);
    if (input) close(in_pipe[0]);
    ProcessResult result;
    drain(out_pipe[0], err_pipe[0], input.value_or(""), input ? in_pipe[1] : -1, result);
    close(out_pipe[0]);
    close(err_pipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    return result;
}

ProcessResult run_in_child(const std::function<void()>& body) {
    int err_pipe[2];
    if (pipe2(err_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(err_pipe[1], 2);
        body();
        _exit(127);
    }
    close(err_pipe[1]);
    ProcessResult result;
    char buffer[4096];
    ssize_t count;
    while ((count = read(err_pipe[0], buffer, sizeof buffer)) > 0)
        result.err.append(buffer, static_cast<size_t>(count));
    close(err_pipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    return result;
}

}  // namespace testing_support
