// The framework's exceptions. They are thrown by value and caught by
// reference (const CException&); what() gives the same English sentence as
// GetErrorMessage().
#pragma once

#include "framework/cstring.h"

#include <exception>
#include <string>

class CException : public std::exception {
public:
    // One sentence, in English, saying what went wrong.
    virtual CString GetErrorMessage() const = 0;
    // GetErrorMessage(), valid until the next call or the exception's end.
    const char* what() const noexcept override;

private:
    mutable std::string m_what;
};

// Memory exhaustion, or a string that would grow past its limit.
class CMemoryException : public CException {
public:
    CString GetErrorMessage() const override { return "There is not enough memory."; }
};

// A string or a list that would grow past what it can hold (2 GB of bytes,
// or as many items as an int counts), however much memory is free.
class CTooLargeException : public CMemoryException {
public:
    CString GetErrorMessage() const override { return "The data is too large (2 GB or more in one piece)."; }
};

// A failure of a file operation: its cause, the system's own error number
// (0 when there is none) and the file concerned.
class CFileException : public CException {
public:
    enum Cause {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
        notAFile,              // a folder, device or pipe where a file was expected
        pathTooLong,           // over the framework's or the system's limit
        nameHoldsZeroByte,     // the system would end the name there
        nameHoldsControlByte,  // a byte below 0x20 in the name of a new file
        fileTooLarge,          // past the largest file the system lets this process write
    };

    CFileException(int cause = none, long osError = 0, CString fileName = CString())
        : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName)) {}

    // "<kind of error>" in a few English words, e.g. "the disk is full".
    static CString DescribeCause(int cause);
    // GetErrorMessage names the file (its bytes below 0x20 written as \xNN,
    // see PrintableName) and describes the cause; a failure the
    // framework has no cause for (genericException) is described in the
    // system's own words when the system gave an error number.
    CString GetErrorMessage() const override;

    int m_cause;
    long m_lOsError;
    CString m_strFileName;
};

// A data file that is read no further: what is wrong with it, in a few
// words that follow the file's name ("line 3 is longer than 128 MB").
class CDataFileException : public CException {
public:
    explicit CDataFileException(CString description) : m_strDescription(std::move(description)) {}
    CString GetErrorMessage() const override {
        return "The data file cannot be read: " + m_strDescription + ".";
    }

    CString m_strDescription;
};

// name as a message shows it: each byte below 0x20 (a zero byte, a line
// break, a control character) written as \xNN, so that the message is
// neither cut short nor garbled by it.
CString PrintableName(const CString& name);
