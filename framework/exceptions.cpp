/*
 * Turns the framework's exceptions into English messages. what() stores GetErrorMessage() in
 * m_what so that the returned pointer outlives the temporary CString. A file error's message joins
 * the escaped file name with either the system's own text or the cause's fixed phrase, and
 * PrintableName does the escaping.
 */
#include "framework/exceptions.h"

#include "framework/os/osfile.h"

const char* CException::what() const noexcept {
    try {
        // m_what is mutable, so each call overwrites the text an earlier pointer points to.
        m_what = GetErrorMessage().Str();
        return m_what.c_str();
    } catch (...) {
        // Building the message allocates, and nothing may escape a noexcept function, so a fixed
        // literal is returned instead.
        return "pdfform: an error occurred (its description needs more memory than is free)";
    }
}

CString CFileException::DescribeCause(int cause) {
    switch (cause) {
        case none: return "no error";
        case fileNotFound: return "the file was not found";
        case badPath: return "the path is not valid (its folder is missing)";
        case tooManyOpenFiles: return "too many files are open";
        case accessDenied: return "access was denied";
        case invalidFile: return "the file is not open";
        case removeCurrentDir: return "the current folder cannot be removed";
        case directoryFull: return "the folder is full";
        case badSeek: return "the file position could not be set";
        case hardIO: return "a hardware input/output error occurred";
        case sharingViolation: return "the file is in use by another program";
        case lockViolation: return "part of the file is locked by another program";
        case diskFull: return "the disk is full";
        case endOfFile: return "the file ended unexpectedly";
        case notAFile: return "it is a folder or a device, not a file";
        case pathTooLong: return "the path is too long";
        case nameHoldsZeroByte: return "the name holds a zero byte";
        case nameHoldsControlByte: return "the name holds a control character (a byte below 0x20)";
        case fileTooLarge: return "the file would be larger than the system allows this program to write";
        // genericException and any number outside the enum end up here.
        default: return "an unexpected file error occurred";
    }
}

CString CFileException::GetErrorMessage() const {
    CString message = "File error on \"";
    message += PrintableName(m_strFileName);
    message += "\": ";
    // Only genericException asks the system for its text; when that text is empty, DescribeCause
    // gives the default phrase.
    const std::string system = m_cause == genericException ? os::DescribeSystemError(m_lOsError) : std::string();
    message += system.empty() ? DescribeCause(m_cause) : CString(system);
    message += ".";
    return message;
}

CString PrintableName(const CString& name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (const char ch : name.View()) {
        const auto byte = static_cast<unsigned char>(ch);
        // The unsigned cast keeps bytes 0x80 and above as they are, so UTF-8 names pass through
        // unchanged.
        if (byte >= 0x20) {
            text += ch;
            continue;
        }
        // For example, byte 0x1B becomes "\x1B": kHex[1] is '1' and kHex[0xB] is 'B'.
        text += "\\x";
        text += kHex[byte >> 4];
        text += kHex[byte & 0xF];
    }
    return CString(text);
}
