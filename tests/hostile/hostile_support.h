// A stage for running the programs on hostile input: a folder of their own
// with a work folder (their current folder), a private home with XDG
// folders and no display, and a recorder to register as a desktop
// application; what they print, and every file under the stage before and
// after, so that a case can say exactly what was written or removed.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace hostile {

struct Result {
    int status = -1;  // the exit status; -1 when a signal ended the program
    std::string out;  // standard output
    std::string err;  // standard error
};

// What lies under a folder: each path (relative, sorted) with what it is:
// "file:" and its bytes, "dir", "link:" and its target, "fifo", or "other".
using Snapshot = std::map<std::string, std::string>;

class Stage {
public:
    Stage();
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // The path of name under the stage ("work/x", "home/cache/...").
    std::string operator/(const std::string& name) const;
    const std::string& root() const { return root_; }

    void Write(const std::string& name, const std::string& bytes) const;
    void Fifo(const std::string& name) const;
    void Link(const std::string& name, const std::string& target) const;
    void Folder(const std::string& name) const;

    // Registers an application: a desktop entry with this Name and Exec
    // ("RECORDER" in exec stands for the recorder's path), the default for
    // each of mimeTypes.
    void AddApplication(const std::string& id, const std::string& name, const std::string& exec,
                        const std::vector<std::string>& mimeTypes) const;

    // Runs the shell command line in the work folder, with the stage's home
    // and runtime folder ("runtime") and no display, PATH holding the stage's
    // bin folder first.
    Result Run(const std::string& commandLine) const;

    // The arguments the recorder was started with; waits a while for it
    // when wait is set, else only a moment. Empty when it was not started.
    std::vector<std::string> Recorded(bool wait = true) const;

    // Every file under the stage, the output files of Run and the
    // recorder's record left out.
    Snapshot Take() const;

private:
    std::string root_;
};

// The changes from before to after, one line each, sorted by path: "+path"
// for a new path, "-path" for a path that is gone, "~path" for a changed one.
std::vector<std::string> Changes(const Snapshot& before, const Snapshot& after);

// text quoted for the shell.
std::string Quoted(const std::string& text);

// command with its first word name (the program) replaced by the quoted
// path of the program's executable.
std::string WithProgram(std::string command, const std::string& name, const std::string& executable);

}  // namespace hostile
