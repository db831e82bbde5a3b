#include "view/win32/xfdf_file.h"

#include "fill/file_bytes.h"
#include "fill/xfdf/form_path.h"
#include "fill/xfdf/valid_utf8.h"
#include "fill/fill_error.h"

#include "framework/os/win32/wide_text.h"
#include "platform/win32/windows_api.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace pdfform::win32 {

using os::win32::PathOfUtf8;
using os::win32::Utf8OfCodePage;
using os::win32::Utf8OfPath;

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

}  // namespace

std::string WithAnsiFormHref(std::string_view bytes, unsigned codePage) {
    std::string text(bytes);
    if (DeclaresOtherEncoding(text)) return text;
    for (std::size_t tag = text.find("<f"); tag != std::string::npos; tag = text.find("<f", tag + 2)) {
        if (tag + 2 >= text.size() || !IsSpace(text[tag + 2])) continue;
        const auto [begin, end] = HrefValue(text, tag);
        if (begin == std::string::npos) continue;
        const std::string_view value = std::string_view(text).substr(begin, end - begin);
        if (IsUtf8(value)) continue;
        text.replace(begin, end - begin, Utf8OfCodePage(value, codePage));
    }
    return text;
}

// Read through the file layer, as on Linux: only a disk file (a device such
// as COM1 is refused before any read) of at most kMaxFileBytes.
std::string ReadXfdfBytes(const std::filesystem::path& path) {
    const std::string name = Utf8OfPath(path);
    std::string bytes;
    if (const int failure = ReadFileBytes(name, bytes)) {
        const auto kind = failure == ENOENT || failure == ENOTDIR ? FillErrorKind::xfdfMissing
                                                                  : FillErrorKind::xfdfUnreadable;
        throw FillError(kind, name, FileBytesProblem(failure));
    }
    return WithAnsiFormHref(bytes, GetACP());
}

XfdfData ReadXfdf(const std::filesystem::path& path) { return ParseXfdf(ReadXfdfBytes(path), Utf8OfPath(path)); }

namespace {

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

std::filesystem::path FormFileOf(const std::filesystem::path& xfdfPath, const std::string& href) {
    if (href.empty()) return {};
    if (href.size() >= 5 && Lower(href.substr(0, 5)) == "file:")
        return PathOfUtf8(PathOfFileUrl(href)).make_preferred();
    std::filesystem::path form = PathOfUtf8(href);
    // A network path ("\\server\share\x.pdf") is absolute as well.
    const bool network = href.size() > 2 && (href[0] == '\\' || href[0] == '/') &&
                         (href[1] == '\\' || href[1] == '/');
    if (!network) form = xfdfPath.parent_path() / form;
    return form.make_preferred();
}

}  // namespace pdfform::win32
