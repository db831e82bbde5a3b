// The data file of pdfform-convert: a file, or standard input ("-"). It is
// read into the form document, and its first bytes are kept for the checks
// of convert/datafile_check.h.
#pragma once

#include "convert/xmldoc.h"

#include <string>
#include <vector>

class DataInput {
public:
    // argument: the data file as the command line gives it.
    explicit DataInput(std::string argument) : m_argument(std::move(argument)) {}

    // Reads the data file into doc. Failures are reported through the
    // framework's failure reporter (a read error of standard input is
    // thrown as CFileException); returns whether it was read.
    bool Load(CXmlDoc& doc);

    // The data file as the messages name it.
    std::string Name() const;
    // Whether the data file has no byte at all.
    bool IsEmpty() const { return m_empty; }
    // What looks wrong in the data file, one sentence each.
    std::vector<std::string> Warnings() const;

private:
    bool IsStandardInput() const { return m_argument == "-"; }
    bool LoadStandardInput(CXmlDoc& doc);
    void ReadStart();

    std::string m_argument;
    std::string m_start;      // the data file's first bytes
    bool m_complete = true;   // m_start is the whole data file
    bool m_empty = false;
};
