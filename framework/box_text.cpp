#include "framework/box_text.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::string_view kEllipsis = "…";

bool IsSeparator(char ch) { return ch == '\\' || ch == '/'; }
bool EndsRun(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

// Where each character of run begins, and run's size at the end: a byte
// that continues a UTF-8 sequence begins none.
std::vector<std::size_t> CharacterStarts(std::string_view run) {
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < run.size(); ++at)
        if ((static_cast<unsigned char>(run[at]) & 0xC0) != 0x80) starts.push_back(at);
    starts.push_back(run.size());
    return starts;
}

// The number of characters at the end of run (count of them) that a cut to
// keep characters keeps: the longest end that begins with a separator and
// takes at most half of them; else the file's name when it leaves a quarter
// for the beginning; else half.
std::size_t KeptEnd(std::string_view run, const std::vector<std::size_t>& starts, std::size_t keep) {
    const std::size_t count = starts.size() - 1;
    for (std::size_t n = keep / 2; n > 0; --n)
        if (IsSeparator(run[starts[count - n]])) return n;
    for (std::size_t n = keep / 2 + 1; n <= keep - keep / 4; ++n)
        if (IsSeparator(run[starts[count - n]])) return n;
    return keep / 2;
}

// run cut to most characters (at least 3, at most its own): its beginning
// up to a separator where it has one, "…", and its end.
std::string CutInTheMiddle(std::string_view run, std::size_t most) {
    const std::vector<std::size_t> starts = CharacterStarts(run);
    const std::size_t count = starts.size() - 1;
    const std::size_t keep = most - 1;
    const std::size_t tail = KeptEnd(run, starts, keep);
    std::size_t head = keep - tail;  // characters kept at the beginning
    for (std::size_t n = head; n > 0; --n)
        if (IsSeparator(run[starts[n - 1]])) {
            head = n;
            break;
        }
    return std::string(run.substr(0, starts[head])) + std::string(kEllipsis) +
           std::string(run.substr(starts[count - tail]));
}

// run in lines of at most width characters, broken after the last
// separator of a line, or inside a name longer than a line.
std::string Wrap(std::string_view run, std::size_t width) {
    const std::vector<std::size_t> starts = CharacterStarts(run);
    const std::size_t count = starts.size() - 1;
    std::string out;
    std::size_t line = 0;  // the character that begins the current line
    while (count - line > width) {
        std::size_t end = line + width;
        for (std::size_t n = line + width; n > line + 1; --n)
            if (IsSeparator(run[starts[n - 1]])) {
                end = n;
                break;
            }
        out.append(run.substr(starts[line], starts[end] - starts[line])).append("\r\n");
        line = end;
    }
    return out.append(run.substr(starts[line]));
}

std::size_t LineCount(std::string_view text) {
    std::size_t lines = 1;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) ++lines;
    return lines;
}

// A run in at most mostLines lines of width: wrapped whole when it fits,
// else cut shorter and shorter until it does.
std::string FitRun(std::string_view run, std::size_t width, std::size_t mostLines) {
    const std::size_t count = CharacterStarts(run).size() - 1;
    if (count <= width) return std::string(run);
    std::string fitted = Wrap(run, width);
    std::size_t most = std::min(count, width * mostLines + 1);
    while (LineCount(fitted) > mostLines && most > 3) {
        --most;
        fitted = Wrap(CutInTheMiddle(run, most), width);
    }
    return fitted;
}

}  // namespace

std::string FitForMessageBox(std::string_view text, std::size_t lineWidth, std::size_t mostLines) {
    if (lineWidth < 2 || mostLines == 0) return std::string(text);
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = at;
        while (end < text.size() && !EndsRun(text[end])) ++end;
        out += FitRun(text.substr(at, end - at), lineWidth, mostLines);
        for (at = end; at < text.size() && EndsRun(text[at]); ++at) out += text[at];
    }
    return out;
}
