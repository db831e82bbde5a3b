// box_runner: starts a program, answers every message box it shows and
// writes down what happened, for the tests of pdfform.exe under Wine.
//
//   box_runner.exe REPORT SECONDS PROGRAM [ARGUMENT...]
//
// It starts PROGRAM with the arguments and watches its windows. Each message
// box of the program (a dialog with a message text) is read (caption, text,
// buttons, owner) and then closed with its OK button. When the program has
// ended, the runner waits for the processes the program started that are
// still running (so that their work is done when the runner returns), and
// writes REPORT in UTF-8:
//
//   box caption=<caption> buttons=<button texts> owner=<owner caption> owner-visible=<yes|no>
//   text=<message text, CR as \r and LF as \n>
//   ...one pair of lines per box, in the order they appeared...
//   exit=<exit status of PROGRAM>
//
// When PROGRAM is still running after SECONDS, it is ended and the report
// says "exit=timeout". The runner's own exit status is 0 when it could
// start PROGRAM and write the report, 1 otherwise.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// after windows.h
#include <tlhelp32.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

// A message box's text is the static control with this id.
constexpr int kMessageTextId = 0xFFFF;
constexpr DWORD kPollMilliseconds = 25;

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                   0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

std::wstring TextOf(HWND window) {
    int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    int got = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// CR and LF written as \r and \n, so that the report stays one line a box.
std::string Escaped(const std::wstring& text) {
    std::wstring out;
    for (wchar_t ch : text) {
        if (ch == L'\r')
            out += L"\\r";
        else if (ch == L'\n')
            out += L"\\n";
        else
            out += ch;
    }
    return Utf8(out);
}

// Quotes one argument for CreateProcess by the rules of the C run-time's
// command-line split.
std::wstring Quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos)
        return argument;
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t ch : argument) {
        if (ch == L'\\') {
            ++backslashes;
            continue;
        }
        if (ch == L'"')
            out.append(backslashes * 2 + 1, L'\\');
        else
            out.append(backslashes, L'\\');
        backslashes = 0;
        out += ch;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

struct BoxSearch {
    DWORD processId;
    std::vector<HWND> boxes;
};

BOOL CALLBACK CollectBox(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<BoxSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window) && ClassOf(window) == L"#32770" &&
        GetDlgItem(window, kMessageTextId) != nullptr) {
        search->boxes.push_back(window);
    }
    return TRUE;
}

BOOL CALLBACK CollectButton(HWND window, LPARAM context) {
    auto* names = reinterpret_cast<std::wstring*>(context);
    if (ClassOf(window) == L"Button" && IsWindowVisible(window)) {
        if (!names->empty()) *names += L",";
        *names += TextOf(window);
    }
    return TRUE;
}

std::string Describe(HWND box) {
    std::wstring buttons;
    EnumChildWindows(box, CollectButton, reinterpret_cast<LPARAM>(&buttons));
    HWND owner = GetWindow(box, GW_OWNER);
    std::string line = "box caption=" + Utf8(TextOf(box)) + " buttons=" + Utf8(buttons);
    line += " owner=" + (owner ? Utf8(TextOf(owner)) : std::string("none"));
    line += std::string(" owner-visible=") + (owner && IsWindowVisible(owner) ? "yes" : "no");
    line += "\ntext=" + Escaped(TextOf(GetDlgItem(box, kMessageTextId))) + "\n";
    return line;
}

void PressOk(HWND box) {
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
}

// Reads and answers the boxes that have appeared since the last look.
void AnswerBoxes(DWORD processId, std::set<HWND>& answered, std::string& report) {
    BoxSearch search{processId, {}};
    EnumWindows(CollectBox, reinterpret_cast<LPARAM>(&search));
    for (HWND box : search.boxes) {
        if (!answered.insert(box).second) continue;
        report += Describe(box);
        PressOk(box);
    }
}

// Waits until every process that parent started has ended.
void WaitForChildren(DWORD parentId, ULONGLONG deadline) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return;
    std::vector<HANDLE> children;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ParentProcessID != parentId || entry.th32ProcessID == parentId) continue;
        HANDLE child = OpenProcess(SYNCHRONIZE, FALSE, entry.th32ProcessID);
        if (child) children.push_back(child);
    }
    CloseHandle(snapshot);
    for (HANDLE child : children) {
        ULONGLONG now = GetTickCount64();
        WaitForSingleObject(child, now < deadline ? static_cast<DWORD>(deadline - now) : 0);
        CloseHandle(child);
    }
}

bool WriteReport(const wchar_t* path, const std::string& report) {
    FILE* file = _wfopen(path, L"wb");
    if (!file) return false;
    bool ok = std::fwrite(report.data(), 1, report.size(), file) == report.size();
    return std::fclose(file) == 0 && ok;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) {
        std::fputs("usage: box_runner REPORT SECONDS PROGRAM [ARGUMENT...]\n", stderr);
        return 1;
    }
    std::wstring commandLine = Quoted(argv[3]);
    for (int i = 4; i < argc; ++i) commandLine += L" " + Quoted(argv[i]);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "box_runner: cannot start the program (error %lu)\n", GetLastError());
        return 1;
    }
    const ULONGLONG deadline = GetTickCount64() + _wtoi(argv[2]) * 1000ULL;
    std::string report;
    std::set<HWND> answered;
    bool ended = false;
    while (!ended && GetTickCount64() < deadline) {
        AnswerBoxes(process.dwProcessId, answered, report);
        ended = WaitForSingleObject(process.hProcess, kPollMilliseconds) == WAIT_OBJECT_0;
    }
    DWORD status = 0;
    if (ended) {
        GetExitCodeProcess(process.hProcess, &status);
        report += "exit=" + std::to_string(status) + "\n";
    } else {
        TerminateProcess(process.hProcess, 1);
        report += "exit=timeout\n";
    }
    WaitForChildren(process.dwProcessId, deadline);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return WriteReport(argv[1], report) ? 0 : 1;
}
