#include "view/win32/xfdf_file.h"

#include "fill/form_path.h"
#include "fill/valid_utf8.h"
#include "fill/fill_error.h"
#include "view/win32/wide_text.h"

#include "platform/win32/windows_api.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace pdfform::win32 {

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

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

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

std::string ReadXfdfBytes(const std::filesystem::path& path) {
    const std::string name = Utf8OfPath(path);
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        throw FillError(FillErrorKind::xfdfUnreadable, name, std::strerror(EISDIR));
    std::unique_ptr<std::FILE, FileCloser> file(_wfopen(path.c_str(), L"rb"));
    if (!file) {
        const int failure = errno;
        const auto kind = failure == ENOENT || failure == ENOTDIR ? FillErrorKind::xfdfMissing
                                                                  : FillErrorKind::xfdfUnreadable;
        throw FillError(kind, name, std::strerror(failure));
    }
    std::string bytes;
    char buffer[65536];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, count);
    if (std::ferror(file.get())) throw FillError(FillErrorKind::xfdfUnreadable, name, std::strerror(EIO));
    return WithAnsiFormHref(bytes, GetACP());
}

XfdfData ReadXfdf(const std::filesystem::path& path) { return ParseXfdf(ReadXfdfBytes(path), Utf8OfPath(path)); }

std::filesystem::path FormFileOf(const std::filesystem::path& xfdfPath, const std::string& href) {
    if (href.empty()) return {};
    if (href.size() >= 5 && Lower(href.substr(0, 5)) == "file:") {
        // "file:///C:/forms/x.pdf" gives "/C:/forms/x.pdf": the drive comes first.
        std::string local = ResolveFormPath({}, href);
        if (local.size() >= 3 && local[0] == '/' && local[2] == ':') local.erase(0, 1);
        return PathOfUtf8(local).make_preferred();
    }
    std::filesystem::path form = PathOfUtf8(href);
    // A network path ("\\server\share\x.pdf") is absolute as well.
    const bool network = href.size() > 2 && (href[0] == '\\' || href[0] == '/') &&
                         (href[1] == '\\' || href[1] == '/');
    if (!network) form = xfdfPath.parent_path() / form;
    return form.make_preferred();
}

}  // namespace pdfform::win32
