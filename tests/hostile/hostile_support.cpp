/*
 * Builds a throwaway folder tree under the system temp folder, runs a shell command inside it, and
 * compares what lies under it before and after. The constructor makes the fixed subfolders and a
 * recorder script. Write, Fifo, Link, Folder and AddApplication fill the stage. Run executes a
 * command with HOME, the XDG folders and PATH pointed into the stage and captures its output under
 * run/, and Recorded reads back the recorder's zero-separated arguments. Take walks the tree into
 * a Snapshot, leaving out run and the recorder's files, and Changes compares two snapshots.
 */
#include "tests/hostile/hostile_support.h"

#include "tests/support/test_files.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace hostile {

namespace fs = std::filesystem;

namespace {

// Outside the snapshot: what Run captures and what the recorder writes.
const char* const kUntracked[] = {"run", "recorded"};

// symlink_status makes a link show as a link with its target, not as what it leads to. Files over
// 1u<<20 = 1048576 bytes are recorded by size only, so a snapshot stays small while a change in
// size still shows as "~".
void Describe(const fs::path& path, const std::string& name, Snapshot& into) {
    const fs::file_status status = fs::symlink_status(path);
    switch (status.type()) {
        case fs::file_type::regular:
            // Large files are told by their size.
            into[name] = fs::file_size(path) > (1u << 20) ? "file of " + std::to_string(fs::file_size(path)) + " bytes"
                                                          : "file:" + testsupport::ReadFile(path);
            break;
        case fs::file_type::directory: into[name] = "dir"; break;
        case fs::file_type::symlink: into[name] = "link:" + fs::read_symlink(path).string(); break;
        case fs::file_type::fifo: into[name] = "fifo"; break;
        default: into[name] = "other"; break;
    }
}

}  // namespace

Stage::Stage() {
    std::string pattern = (fs::temp_directory_path() / "pdfform-hostile-XXXXXX").string();
    // mkdtemp fills in the trailing XXXXXX in place, so afterwards pattern holds the path of the
    // folder it created.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    for (const char* folder : {"work", "home/data/applications", "home/config", "home/cache", "bin", "run", "runtime"})
        fs::create_directories(root_ + "/" + folder);
    // The recorder writes its arguments, each ended by a zero byte, to recorded.part and then
    // renames that to recorded, so Recorded never reads a half-written record; Take leaves out
    // both names.
    Write("bin/recorder", "#!/bin/sh\nprintf '%s\\0' \"$@\" > " + Quoted(root_ + "/recorded.part") + "\nmv " +
                              Quoted(root_ + "/recorded.part") + " " + Quoted(root_ + "/recorded") + "\n");
    // owner_all gives mode 0700, which lets the shell run the script.
    fs::permissions(root_ + "/bin/recorder", fs::perms::owner_all);
}

Stage::~Stage() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(root_, ignored);
}

std::string Stage::operator/(const std::string& name) const { return root_ + "/" + name; }

void Stage::Write(const std::string& name, const std::string& bytes) const {
    fs::create_directories(fs::path(*this / name).parent_path());
    testsupport::WriteFile(*this / name, bytes);
}

void Stage::Fifo(const std::string& name) const {
    if (::mkfifo((*this / name).c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
}

void Stage::Link(const std::string& name, const std::string& target) const {
    fs::create_symlink(target, *this / name);
}

void Stage::Folder(const std::string& name) const { fs::create_directories(*this / name); }

void Stage::AddApplication(const std::string& id, const std::string& name, const std::string& exec,
                           const std::vector<std::string>& mimeTypes) const {
    std::string line = exec;
    // 8 is the length of "RECORDER"; each occurrence becomes the recorder's full path.
    for (auto at = line.find("RECORDER"); at != std::string::npos; at = line.find("RECORDER"))
        line.replace(at, 8, *this / "bin/recorder");
    std::string types;
    for (const std::string& type : mimeTypes) types += type + ";";
    Write("home/data/applications/" + id,
          "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + line + "\nMimeType=" + types + "\n");
    std::string defaults = "[Default Applications]\n";
    for (const std::string& type : mimeTypes) defaults += type + "=" + id + "\n";
    Write("home/config/mimeapps.list", defaults);
}

Result Stage::Run(const std::string& commandLine) const {
    // env -u drops the display and session bus variables, so the program finds no display.
    // XDG_DATA_DIRS and XDG_CONFIG_DIRS name "none", which the constructor does not create, so
    // only the stage's own home folders hold settings.
    const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS HOME=" +
                            Quoted(*this / "home") + " XDG_DATA_HOME=" + Quoted(*this / "home/data") +
                            " XDG_CONFIG_HOME=" + Quoted(*this / "home/config") + " XDG_CACHE_HOME=" +
                            Quoted(*this / "home/cache") + " XDG_DATA_DIRS=" + Quoted(*this / "none") +
                            " XDG_CONFIG_DIRS=" + Quoted(*this / "none") + " XDG_RUNTIME_DIR=" +
                            Quoted(*this / "runtime") + " PATH=" +
                            Quoted(*this / "bin" + ":/usr/bin:/bin");
    // The command runs in the work folder, and its output goes to files under run/, which Take
    // leaves out.
    const std::string script = "cd " + Quoted(*this / "work") + " && " + env + " /bin/sh -c " +
                               Quoted(commandLine) + " >" + Quoted(*this / "run/out") + " 2>" +
                               Quoted(*this / "run/err");
    const int status = std::system(script.c_str());
    Result result;
    // std::system returns a wait status. A program ended by a signal, such as SIGXFSZ, does not
    // count as exited and gives -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = testsupport::ReadFile(*this / "run/out");
    result.err = testsupport::ReadFile(*this / "run/err");
    return result;
}

std::vector<std::string> Stage::Recorded(bool wait) const {
    // Up to a minute, for a loaded machine: it ends as soon as the record is there.
    const int tries = wait ? 1200 : 5;
    for (int i = 0; i < tries && !fs::exists(*this / "recorded"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::vector<std::string> args;
    const std::string bytes = testsupport::ReadFile(*this / "recorded");
    // Splits at zero bytes: "a\0b\0" gives {"a", "b"}. A last piece with no zero byte after it is
    // kept, and empty bytes give an empty list.
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find('\0', at);
        args.push_back(bytes.substr(at, end - at));
        at = end == std::string::npos ? bytes.size() : end + 1;
    }
    return args;
}

Snapshot Stage::Take() const {
    Snapshot snapshot;
    for (auto it = fs::recursive_directory_iterator(root_); it != fs::recursive_directory_iterator(); ++it) {
        // Lexically: a link is named where it lies, not where it leads.
        const std::string name = it->path().lexically_relative(root_).string();
        const std::string top = name.substr(0, name.find('/'));
        if (std::find(std::begin(kUntracked), std::end(kUntracked), top) != std::end(kUntracked) ||
            top == "recorded.part") {
            // Skips the contents of a left-out folder as well, so run/out and run/err never reach
            // the snapshot.
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        Describe(it->path(), name, snapshot);
    }
    return snapshot;
}

std::vector<std::string> Changes(const Snapshot& before, const Snapshot& after) {
    std::vector<std::string> changes;
    // The first pass finds added and changed paths and the second finds removed ones. The sort
    // ignores the leading sign, so lines order by path: "-a" comes before "+b".
    for (const auto& [path, what] : after) {
        const auto old = before.find(path);
        if (old == before.end())
            changes.push_back("+" + path);
        else if (old->second != what)
            changes.push_back("~" + path);
    }
    for (const auto& [path, what] : before) {
        if (after.find(path) == after.end()) changes.push_back("-" + path);
    }
    std::sort(changes.begin(), changes.end(),
              [](const std::string& a, const std::string& b) { return a.substr(1) < b.substr(1); });
    return changes;
}

std::string Quoted(const std::string& text) {
    std::string out = "'";
    // Each ' becomes '\'' (close the quote, add an escaped quote, reopen), so it's becomes
    // 'it'\''s'.
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string WithProgram(std::string command, const std::string& name, const std::string& executable) {
    std::size_t at = 0;
    while ((at = command.find(name, at)) != std::string::npos) {
        // A match counts only when spaces or the string's ends bound it, so "pdfform" inside
        // "pdfform-convert" or inside a path is left alone. In "ulimit -f 4; exec pdfform
        // data.txt", only the word after "exec " is replaced.
        const bool wordStart = at == 0 || command[at - 1] == ' ';
        const bool wordEnd = at + name.size() == command.size() || command[at + name.size()] == ' ';
        if (wordStart && wordEnd) return command.replace(at, name.size(), Quoted(executable));
        at += name.size();
    }
    return command;
}

}  // namespace hostile
