#pragma once
// For the benchmarks that run programs: where to find them, and running one with one of its
// output streams read back.
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace idletree::bench {

inline std::optional<std::filesystem::path> FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return std::nullopt;
    const std::string all = path;
    std::size_t start = 0;
    while (start <= all.size()) {
        const std::size_t end = all.find(':', start);
        const std::filesystem::path candidate =
            std::filesystem::path(all.substr(start, end == std::string::npos ? std::string::npos : end - start)) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return std::nullopt;
}

// $IDLETREE_BIN, else the game built beside this benchmark (build/bench/.. -> build/src/idletree).
inline std::optional<std::filesystem::path> FindGame() {
    if (const char* bin = std::getenv("IDLETREE_BIN")) {
        if (access(bin, X_OK) == 0) return std::filesystem::path(bin);
        return std::nullopt;
    }
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    const std::filesystem::path game = self.parent_path().parent_path() / "src" / "idletree";
    if (access(game.c_str(), X_OK) == 0) return game;
    return std::nullopt;
}

// A started program and the stream it writes to be read.
struct Spawned {
    pid_t pid = 0;
    FILE* out = nullptr;
};

// Starts args[0] with args and this process's environment plus `extraEnv`; the stream `captured`
// (STDOUT_FILENO or STDERR_FILENO) comes back through the pipe, the other goes to /dev/null.
// Empty when it could not be started.
inline std::optional<Spawned> SpawnReading(std::vector<std::string> args, int captured,
                                           const std::vector<std::string>& extraEnv = {}) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], captured);
    posix_spawn_file_actions_addopen(&actions, captured == STDOUT_FILENO ? STDERR_FILENO : STDOUT_FILENO, "/dev/null",
                                     O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return std::nullopt;
    }
    return Spawned{pid, fdopen(fds[0], "r")};
}

}  // namespace idletree::bench
