// Runs a program under a memory bound and checks how it ended, for the CTest cases of big
// inputs (CTest's TIMEOUT bounds the time). The program's peak resident memory is watched while
// it runs (it is killed the moment it passes the bound, so a runaway never takes the machine
// down) and read exactly once it has ended; its output is passed through and checked.
//
//   velmora_bounded_run --rss-mb 300 --exit 1 --line "at most 20 pools" -- velmora --check-level big.json
//
// --exit N      the exit status expected (default 0)
// --line TEXT   TEXT must appear in the output (stdout and stderr together)
// --once TEXT   TEXT must appear exactly once
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Options {
    long rssMegabytes = 300;
    int exitStatus = 0;
    std::vector<std::string> lines, once;
    std::vector<char*> command;
};

long ResidentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") return status >> value ? value : 0;
        status.ignore(4096, '\n');
    }
    return 0;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

int Fail(const std::string& why) {
    std::printf("bounded run: FAILED: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; i += 2) {
        if (i + 1 >= argc) return Fail(std::string(argv[i]) + " needs a value");
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--rss-mb") options.rssMegabytes = std::atol(value.c_str());
        else if (flag == "--exit") options.exitStatus = std::atoi(value.c_str());
        else if (flag == "--line") options.lines.push_back(value);
        else if (flag == "--once") options.once.push_back(value);
        else return Fail("unknown flag " + flag);
    }
    for (++i; i < argc; ++i) options.command.push_back(argv[i]);
    if (options.command.empty()) return Fail("no program given after --");
    options.command.push_back(nullptr);

    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return Fail("cannot make a pipe");
    const pid_t child = ::fork();
    if (child < 0) return Fail("cannot fork");
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::dup2(pipeEnds[1], STDERR_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        ::execvp(options.command[0], options.command.data());
        std::perror("bounded run: exec");
        ::_exit(127);
    }
    ::close(pipeEnds[1]);

    const long boundKilobytes = options.rssMegabytes * 1024;
    std::string output;
    bool killedForMemory = false;
    long seenKilobytes = 0;
    for (bool open = true; open;) {
        pollfd readable{pipeEnds[0], POLLIN, 0};
        if (::poll(&readable, 1, 10) > 0) {
            char chunk[4096];
            const ssize_t got = ::read(pipeEnds[0], chunk, sizeof chunk);
            if (got <= 0) open = false;
            else output.append(chunk, static_cast<std::size_t>(got));
        }
        seenKilobytes = std::max(seenKilobytes, ResidentKilobytes(child));
        if (seenKilobytes > boundKilobytes && !killedForMemory) {
            killedForMemory = true;
            ::kill(child, SIGKILL);
        }
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    std::fwrite(output.data(), 1, output.size(), stdout);

    const long peakKilobytes = std::max(seenKilobytes, static_cast<long>(usage.ru_maxrss));
    std::printf("bounded run: peak resident memory %ld MB (bound %ld MB)\n", peakKilobytes / 1024, options.rssMegabytes);
    if (killedForMemory || peakKilobytes > boundKilobytes) return Fail("the program took more memory than the bound");
    if (WIFSIGNALED(status)) return Fail(std::string("the program was killed by signal ") + std::to_string(WTERMSIG(status)));
    if (WEXITSTATUS(status) != options.exitStatus)
        return Fail("the program exited " + std::to_string(WEXITSTATUS(status)) + ", not " + std::to_string(options.exitStatus));
    for (const std::string& line : options.lines)
        if (Count(output, line) == 0) return Fail("no \"" + line + "\" in the output");
    for (const std::string& line : options.once)
        if (const std::size_t n = Count(output, line); n != 1)
            return Fail("\"" + line + "\" is in the output " + std::to_string(n) + " times, not once");
    std::printf("bounded run: passed\n");
    return 0;
}
