#include "view/filled_copy.h"

#include "framework/cfile.h"
#include "framework/exceptions.h"
#include "framework/fnv_hash.h"
#include "fill/fs_path.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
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

void RemovePlainFile(const std::string& path) {
    std::error_code error;
    if (fs::is_regular_file(fs::symlink_status(PathOf(path), error)) && !error) fs::remove(PathOf(path), error);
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
    std::vector<std::string> names = ReadList(folder);
    if (std::find(names.begin(), names.end(), name) != names.end()) return;
    if (AppendToCopyList(ListPath(folder), name + "\n")) return;
    names.push_back(name);
    WriteList(folder, names);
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
    const std::vector<std::string> listed = ReadList(folder);
    if (listed.empty()) return;
    std::vector<std::string> kept;
    std::set<std::string> seen;
    for (const std::string& name : listed) {
        if (!seen.insert(name).second) continue;
        const std::string path = folder + "/" + name;
        std::error_code error;
        if (!fs::exists(fs::symlink_status(PathOf(path), error))) continue;
        const bool spared = std::any_of(keep.begin(), keep.end(),
                                        [&](const std::string& file) { return SameFile(path, file); });
        if (!spared && IsOldCopy(PathOf(path), maxAge) && fs::remove(PathOf(path), error)) continue;
        kept.push_back(name);
    }
    if (kept != listed) WriteList(folder, kept);
}

}  // namespace pdfform
