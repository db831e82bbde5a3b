// recorder: stands in for the PDF viewer in the tests of pdfform.exe under
// Wine. It appends one line per argument ("arg=<argument>", UTF-8) and then
// "end" to recorder.log in its own folder, and ends at once.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const wchar_t* text) {
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(size) - 1);
    return out;
}

std::wstring LogPath() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.find_last_of(L"\\/") + 1) + L"recorder.log";
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::string lines;
    for (int i = 1; i < argc; ++i) lines += "arg=" + Utf8(argv[i]) + "\n";
    lines += "end\n";
    FILE* log = _wfopen(LogPath().c_str(), L"ab");
    if (!log) return 1;
    std::fwrite(lines.data(), 1, lines.size(), log);
    return std::fclose(log) == 0 ? 0 : 1;
}
