#include "view/filled_copy.h"

#include "framework/cfile.h"
#include "framework/exceptions.h"
#include "framework/fnv_hash.h"
#include "fill/fs_path.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace pdfform {

namespace {

// The list of the copies the program wrote, one name a line.
constexpr char kListName[] = ".pdfform-copies";

bool EndsWithNoCase(const std::string& text, const std::string& ending) {
    if (text.size() < ending.size()) return false;
    for (std::size_t i = 0; i < ending.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[text.size() - ending.size() + i]);
        if (std::tolower(c) != ending[i]) return false;
    }
    return true;
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return fs::equivalent(PathOf(a), PathOf(b), error) && !error;
}

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// A name the program gives its copies: a plain name ending in ".pdf".
bool IsCopyName(const std::string& name) {
    return name.size() > 4 && name.ends_with(".pdf") && name != "." && name != ".." &&
           name.find('/') == std::string::npos && std::none_of(name.begin(), name.end(), IsControl);
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// A name of FilledCopyPath's making: "NAME-" and eight hexadecimal digits,
// then ".pdf" or ".filled.pdf".
bool IsOwnNaming(const std::string& name) {
    if (!IsCopyName(name)) return false;
    std::string stem = name.substr(0, name.size() - 4);
    if (stem.ends_with(".filled")) stem.resize(stem.size() - 7);
    constexpr std::size_t kHash = 8;
    if (stem.size() < kHash + 2 || stem[stem.size() - kHash - 1] != '-') return false;
    return std::all_of(stem.end() - kHash, stem.end(), IsHexDigit);
}

std::string ListPath(const std::string& folder) { return folder + "/" + kListName; }

std::vector<std::string> ReadList(const std::string& folder) {
    std::vector<std::string> names;
    std::istringstream in(ReadCopyList(ListPath(folder)).value_or(std::string()));
    for (std::string line; std::getline(in, line);) {
        if (IsCopyName(line)) names.push_back(line);
    }
    return names;
}

// Writes the list anew, beside the old one first, so that it is never cut.
void WriteList(const std::string& folder, const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += name + "\n";
    try {
        CFile file;
        if (!file.CreateBeside(CString(ListPath(folder)), nullptr, true)) return;  // never another user's
        const CString temp = file.GetFilePath();
        file.Write(text.data(), static_cast<unsigned>(text.size()));
        file.Close();
        CFile::Replace(temp, CString(ListPath(folder)));
    } catch (const CFileException&) {
    }
}

bool IsOldCopy(const fs::path& path, std::chrono::seconds maxAge) {
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(path, error)) || error) return false;
    const auto changed = fs::last_write_time(path, error);
    return !error && fs::file_time_type::clock::now() - changed > maxAge;
}

// The first bytes of text up to max, not cutting a UTF-8 sequence.
std::string CutTo(std::string text, std::size_t max) {
    if (text.size() <= max) return text;
    std::size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

constexpr std::size_t kMaxStemBytes = 200;

bool IsPlainFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(PathOf(path), error)) && !error;
}

// Removes the file at path when it is a plain file (never a link); whether
// it was removed.
bool RemovePlainFile(const std::string& path) {
    std::error_code error;
    return IsPlainFile(path) && fs::remove(PathOf(path), error);
}

// Removes the listed copies that exist and that remove says to remove,
// when each is a plain file; returns the names of those that are still
// there, once each, and with keepMissing those not there (yet: another run
// may be filling it).
std::vector<std::string> RemoveListed(const std::string& folder, const std::vector<std::string>& listed,
                                      const std::function<bool(const std::string&)>& remove, bool keepMissing) {
    std::vector<std::string> kept;
    std::set<std::string> seen;
    for (const std::string& name : listed) {
        if (!seen.insert(name).second) continue;
        const std::string path = folder + "/" + name;
        std::error_code error;
        if (!fs::exists(fs::symlink_status(PathOf(path), error))) {
            if (keepMissing) kept.push_back(name);
            continue;
        }
        if (remove(path) && RemovePlainFile(path)) continue;
        kept.push_back(name);
    }
    return kept;
}

// Removes the plain files of the program's naming that are not on the list
// and that remove says to remove (the list may have lost them); whether
// every such file is gone.
bool RemoveUnlisted(const std::string& folder, const std::vector<std::string>& listed,
                    const std::function<bool(const std::string&)>& remove) {
    const std::set<std::string> onList(listed.begin(), listed.end());
    std::error_code error;
    fs::directory_iterator entries(PathOf(folder), error);
    if (error) return false;
    bool all = true;
    for (const fs::directory_entry& entry : entries) {
        const std::u8string wide = entry.path().filename().u8string();
        const std::string name(wide.begin(), wide.end());
        if (!IsOwnNaming(name) || onList.contains(name)) continue;
        const std::string path = folder + "/" + name;
        if (!IsPlainFile(path)) continue;
        if (remove(path) && !RemovePlainFile(path)) all = false;
    }
    return all;
}

}  // namespace

std::string FilledCopyFolder(const std::string& cacheHome) { return cacheHome + "/pdfform"; }

std::string FilledCopyPath(const std::string& folder, const std::string& xfdfPath,
                           const std::string& formPath) {
    std::string stem = xfdfPath.substr(xfdfPath.rfind('/') + 1);
    if (EndsWithNoCase(stem, ".xfdf")) stem.resize(stem.size() - 5);
    std::replace_if(stem.begin(), stem.end(), IsControl, '_');
    if (stem.empty()) stem = "form";
    const std::string base = folder + "/" + CutTo(stem, kMaxStemBytes) + "-" + Fnv1a32FoldedHex(xfdfPath);
    const std::string path = base + ".pdf";
    return SameFile(path, formPath) ? base + ".filled.pdf" : path;
}

void RecordCopy(const std::string& folder, const std::string& path) {
    const std::string name = path.substr(path.rfind('/') + 1);
    if (!IsCopyName(name)) return;
    const CopyListLock lock(folder);
    std::vector<std::string> names = ReadList(folder);
    if (std::find(names.begin(), names.end(), name) != names.end()) return;
    if (AppendToCopyList(ListPath(folder), name + "\n")) return;
    names.push_back(name);
    WriteList(folder, names);
}

void ForgetCopy(const std::string& folder, const std::string& path) {
    const std::string name = path.substr(path.rfind('/') + 1);
    std::error_code error;
    const CopyListLock lock(folder);
    if (fs::exists(fs::symlink_status(PathOf(path), error))) return;
    std::vector<std::string> names = ReadList(folder);
    if (std::erase(names, name) > 0) WriteList(folder, names);
}

std::vector<FieldProblem> FillListedCopy(const FillRequest& request) {
    try {
        return FillFormIsolated(request);
    } catch (const FillError&) {
        if (!SameFile(request.outPath, request.formPath)) RemovePlainFile(request.outPath);
        throw;
    }
}

void RemoveOldCopies(const std::string& folder, std::chrono::seconds maxAge,
                     const std::vector<std::string>& keep) {
    const auto spared = [&](const std::string& path) {
        return std::any_of(keep.begin(), keep.end(), [&](const std::string& file) { return SameFile(path, file); });
    };
    const CopyListLock lock(folder);
    const std::vector<std::string> listed = ReadList(folder);
    const auto remove = [&](const std::string& path) { return !spared(path) && IsOldCopy(PathOf(path), maxAge); };
    std::vector<std::string> kept = RemoveListed(folder, listed, remove, true);
    if (kept != listed) WriteList(folder, kept);
    RemoveUnlisted(folder, kept, remove);
}

bool RemoveAllCopies(const std::string& folder, bool purge) {
    const auto always = [](const std::string&) { return true; };
    bool left = false;
    {
        const CopyListLock lock(folder);
        const std::vector<std::string> listed = ReadList(folder);
        std::vector<std::string> kept = RemoveListed(folder, listed, always, false);
        // What is left and is not a plain file was never a copy.
        std::erase_if(kept, [&](const std::string& name) { return !IsPlainFile(folder + "/" + name); });
        if (kept.empty()) {
            RemovePlainFile(ListPath(folder));
        } else if (kept != listed) {
            WriteList(folder, kept);
        }
        left = !kept.empty();
        if (purge) left = !RemoveUnlisted(folder, kept, always) || left;
    }
    RemoveCopyFolderIfEmpty(folder);
    return !left;
}

}  // namespace pdfform
