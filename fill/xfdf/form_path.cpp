/*
 * Turns the href of an XFDF file's f element into a file system path. A "file:" URL is
 * percent-decoded and must name this computer, an absolute path passes through, and a relative one
 * is joined to the XFDF file's folder.
 */
#include "fill/xfdf/form_path.h"

#include "fill/fill_error.h"

#include "framework/os/osfile.h"

#include <cctype>

namespace pdfform {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string PercentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' is decoded only when two hex digits follow it, and is otherwise copied as is:
        // "%41" gives 4*16+1 = 65, the byte 'A', while "%4" stays as written.
        if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
            HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // prefix must be written in lower case, because only the text's characters are lowered
        // before they are compared.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

bool IsLocalHost(const std::string& host) {
    return host.empty() || (host.size() == 9 && StartsWithNoCase(host, "localhost"));
}

// "file:///p", "file://localhost/p" and "file:/p" all give "/p". A URL of
// another host, or one whose path holds a zero byte (which would end the
// path early for the system), is refused.
std::string PathOfFileUrl(const std::string& url) {
    // Drops the five bytes of the "file:" scheme, whatever their case.
    std::string rest = url.substr(5);
    if (rest.rfind("//", 0) == 0) {
        const std::size_t slash = rest.find('/', 2);
        const std::string host = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
        if (!IsLocalHost(host)) throw FillError(FillErrorKind::hrefRefused, url, "it names another computer");
        rest = slash == std::string::npos ? std::string() : rest.substr(slash);
    }
    std::string path = PercentDecoded(rest);
    if (os::HoldsZeroByte(path))
        throw FillError(FillErrorKind::hrefRefused, url, "its path holds a zero byte");
    return path;
}

}  // namespace

std::string ResolveFormPath(const std::string& xfdfPath, const std::string& href) {
    if (href.empty()) return {};
    if (StartsWithNoCase(href, "file:")) return PathOfFileUrl(href);
    if (href[0] == '/') return href;
    // A relative href keeps the XFDF path up to and including its last slash: "dir/data.xfdf" and
    // "f.pdf" give "dir/f.pdf".
    const std::size_t slash = xfdfPath.rfind('/');
    if (slash == std::string::npos) return href;
    return xfdfPath.substr(0, slash + 1) + href;
}

}  // namespace pdfform
