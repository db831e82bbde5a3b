#include "view/windows_href.h"

#include "fill/fill_error.h"
#include "fill/xfdf/form_path.h"
#include "fill/xfdf/valid_utf8.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace pdfform {

namespace {

bool IsUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = Utf8SequenceLength(text);
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// True when the text is UTF-16 or its XML declaration names an encoding
// other than UTF-8.
bool DeclaresOtherEncoding(std::string_view text) {
    if (text.size() >= 2 && ((text[0] == '\xFE' && text[1] == '\xFF') ||
                             (text[0] == '\xFF' && text[1] == '\xFE')))
        return true;
    if (text.substr(0, 5) != "<?xml") return false;
    const std::string_view declaration = text.substr(0, text.find("?>"));
    const std::size_t key = declaration.find("encoding");
    if (key == std::string_view::npos) return false;
    const std::size_t open = declaration.find_first_of("\"'", key);
    if (open == std::string_view::npos) return false;
    const std::size_t close = declaration.find(declaration[open], open + 1);
    if (close == std::string_view::npos) return false;
    const std::string name = Lower(declaration.substr(open + 1, close - open - 1));
    return name != "utf-8" && name != "utf8";
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Where the href value of the f element starting at tag begins and ends
// (the closing quote), or npos.
std::pair<std::size_t, std::size_t> HrefValue(std::string_view text, std::size_t tag) {
    constexpr auto none = std::make_pair(std::string_view::npos, std::string_view::npos);
    const std::size_t tagEnd = text.find('>', tag);
    std::size_t at = tag + 2;
    while (at < tagEnd) {
        const std::size_t key = text.find("href", at);
        if (key == std::string_view::npos || key >= tagEnd) return none;
        at = key + 4;
        if (!IsSpace(text[key - 1])) continue;
        while (at < text.size() && IsSpace(text[at])) ++at;
        if (at >= text.size() || text[at] != '=') continue;
        ++at;
        while (at < text.size() && IsSpace(text[at])) ++at;
        if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) return none;
        const std::size_t close = text.find(text[at], at + 1);
        if (close == std::string_view::npos) return none;
        return {at + 1, close};
    }
    return none;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string Preferred(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// "\\server\share\..." or "//server/share/...".
bool IsNetworkPath(std::string_view path) {
    return path.size() > 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
}

bool HasDrive(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

// The drive ("C:") or the share ("\\server\share") a path lies on; empty
// for a path without either.
std::string RootOf(const std::string& path) {
    if (HasDrive(path)) return path.substr(0, 2);
    if (!IsNetworkPath(path)) return {};
    std::size_t end = path.find_first_of("\\/", 2);
    if (end != std::string::npos) end = path.find_first_of("\\/", end + 1);
    return path.substr(0, end);
}

// The folder of path: all before its last separator, the separator too
// where it follows the drive ("C:\").
std::string FolderOf(const std::string& path) {
    const std::size_t last = path.find_last_of("\\/");
    if (last == std::string::npos) return HasDrive(path) ? path.substr(0, 2) : std::string();
    if (last == 2 && HasDrive(path)) return path.substr(0, 3);
    return path.substr(0, last);
}

// The path of a "file:" URL by Windows' rules. "file:///C:/forms/x.pdf"
// gives "C:/forms/x.pdf"; a URL of another computer names a file of its
// share, as Windows reads it: "file://server/share/x.pdf" and
// "file:////server/share/x.pdf" both give "//server/share/x.pdf".
std::string PathOfFileUrl(const std::string& href) {
    std::string host;
    std::string local = href;
    if (href.size() > 7 && href.compare(5, 2, "//") == 0 && href[7] != '/') {
        const std::size_t slash = href.find('/', 7);
        host = href.substr(7, slash == std::string::npos ? std::string::npos : slash - 7);
        if (Lower(host) == "localhost") host.clear();
        local = "file:" + (slash == std::string::npos ? std::string("/") : href.substr(slash));
    }
    std::string path = ResolveFormPath({}, local);  // decoded; a zero byte refused
    if (!host.empty()) {
        if (host.find_first_of("%\\") != std::string::npos || path.size() < 2)
            throw FillError(FillErrorKind::hrefRefused, href, "it names no share of that computer");
        return "//" + host + path;
    }
    if (path.size() >= 3 && path[0] == '/' && path[2] == ':') path.erase(0, 1);  // the drive comes first
    return path;
}

}  // namespace

std::string WithAnsiFormHref(std::string_view bytes, const AnsiToUtf8& toUtf8) {
    std::string text(bytes);
    if (DeclaresOtherEncoding(text)) return text;
    for (std::size_t tag = text.find("<f"); tag != std::string::npos; tag = text.find("<f", tag + 2)) {
        if (tag + 2 >= text.size() || !IsSpace(text[tag + 2])) continue;
        const auto [begin, end] = HrefValue(text, tag);
        if (begin == std::string::npos) continue;
        const std::string_view value = std::string_view(text).substr(begin, end - begin);
        if (IsUtf8(value)) continue;
        if (const auto converted = toUtf8(value)) text.replace(begin, end - begin, *converted);
    }
    return text;
}

std::string FormFileByWindowsRules(const std::string& xfdfPath, const std::string& href) {
    if (href.empty()) return {};
    if (href.size() >= 5 && Lower(href.substr(0, 5)) == "file:") return Preferred(PathOfFileUrl(href));
    if (IsNetworkPath(href) || HasDrive(href)) return Preferred(href);
    if (IsSeparator(href[0])) return Preferred(RootOf(xfdfPath) + href);
    const std::string folder = FolderOf(xfdfPath);
    if (folder.empty()) return Preferred(href);
    return Preferred(IsSeparator(folder.back()) ? folder + href : folder + "\\" + href);
}

}  // namespace pdfform
