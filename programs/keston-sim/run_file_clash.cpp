#include "programs/keston-sim/run_file_clash.h"

#include <limits.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "app/run_files.h"
#include "platforms/hosted/dos_names.h"
#include "sim/vpc/machine_file.h"

namespace vpc {
namespace {

struct KnownFile {
    std::string path;  // as it is opened
    std::string what;  // for the message
};

std::string folder_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder as the disk knows it, so that "x", "./x" and "/dir/x" compare
// alike; as written when it does not exist (nothing can be created there).
std::string real_folder(const std::string& path) {
    char resolved[PATH_MAX];
    const std::string folder = folder_of(path);
    return ::realpath(folder.c_str(), resolved) != nullptr ? std::string(resolved) : folder;
}

bool same_file(const std::string& a, const std::string& b) {
    struct stat info_a {};
    struct stat info_b {};
    if (::stat(a.c_str(), &info_a) == 0 && ::stat(b.c_str(), &info_b) == 0 && info_a.st_dev == info_b.st_dev &&
        info_a.st_ino == info_b.st_ino) {
        return true;
    }
    return real_folder(a) == real_folder(b) && ::strcasecmp(base_of(a).c_str(), base_of(b).c_str()) == 0;
}

// The path the utility reaches under one of its file names: an existing file
// whatever the letter case of the name, otherwise the name itself.
std::string utility_path(const char* name) {
    char resolved[PATH_MAX];
    if (!dos_resolve_name(name, resolved, sizeof resolved, nullptr)) return name;
    return resolved;
}

const char* role_text(RunFileRole role) {
    switch (role) {
        case RUN_IMAGE_FILE: return "the image file ";
        case RUN_ADDRESS_LIST: return "the address list ";
        case RUN_ADDRESS_LOG: return "the address log ";
        case RUN_ADDRESS_LOG_BACKUP: return "the address log's backup ";
    }
    return "the file ";
}

// The files of the utility's run, or none when its command line ends it at
// once (help, an error).
std::vector<KnownFile> utility_files(const SimOptions& options, bool& dumps) {
    std::vector<std::string> storage = options.program_arguments;
    std::vector<char*> argv;
    for (std::string& arg : storage) argv.push_back(arg.data());
    argv.push_back(nullptr);
    RunFiles files;
    std::vector<KnownFile> known;
    dumps = false;
    if (!run_files(static_cast<int>(argv.size() - 1), argv.data(), files)) return known;
    for (int i = 0; i < files.count; ++i) {
        known.push_back(
            {utility_path(files.files[i].name), role_text(files.files[i].role) + std::string(files.files[i].name)});
    }
    dumps = files.dumps;
    return known;
}

// The dump file a run may create under this path: its name comes from a
// card's address as it stands at the dump, which the run itself may have
// just programmed, so every name of that form in the current folder counts.
bool may_be_dump_file(const std::string& path) {
    char current[PATH_MAX];
    return ::getcwd(current, sizeof current) != nullptr && real_folder(path) == current &&
           run_is_dump_file_name(base_of(path).c_str());
}

std::string clash_of(const KnownFile& own, const std::vector<KnownFile>& files, bool dumps) {
    for (const KnownFile& file : files) {
        if (same_file(own.path, file.path)) return own.path + ": " + own.what + " must not be " + file.what;
    }
    if (dumps && may_be_dump_file(own.path))
        return own.path + ": " + own.what + " must not be a dump file the run writes";
    return "";
}

}  // namespace

std::string run_file_clash(const SimOptions& options, const LoadedMachine& loaded) {
    bool dumps = false;
    std::vector<KnownFile> files = utility_files(options, dumps);
    if (!options.machine_file.empty()) {
        const std::string clash = clash_of({options.machine_file, "the machine file"}, files, dumps);
        if (!clash.empty()) return clash;
    }
    if (options.trace_file.empty()) return "";
    if (!options.machine_file.empty()) files.push_back({options.machine_file, "the machine file"});
    for (const std::string& dump_file : machine_dump_files(loaded.description, machine_folder(loaded))) {
        files.push_back({dump_file, "the dump file " + dump_file + " the machine is loaded from"});
    }
    return clash_of({options.trace_file, "the trace"}, files, dumps);
}

}  // namespace vpc
