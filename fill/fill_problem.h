// A value of the XFDF file that did not go into the form as it stands.
#pragma once

#include <string>

namespace pdfform {

struct FieldProblem {
    enum class Kind {
        noSuchField,    // the form has no field of that name; value: the first value
        valueNotTaken,  // the field cannot take value (an unknown option, text in a button)
        severalValues,  // several values for a field that takes one; value: the one used
        linesJoined,    // a value of several lines in a one-line field: shown on one line
        notDrawn,       // characters no font of the copy has, drawn as "?"; value: those characters
        cutOff,         // the value does not fit its field even in the smallest letters: part of it
                        // is not shown
        linesHidden,    // a value of several lines does not fit its field even in the smallest
                        // letters: its last lines are not shown; value: how many (digits)
        fontTooLarge,   // the form's font for the field holds a program too large to use: the
                        // value is drawn in our own font; value: the font's name
    };
    static constexpr Kind kLastKind = Kind::fontTooLarge;
    Kind kind;
    std::string field;
    std::string value;

    bool operator==(const FieldProblem&) const = default;
};

}  // namespace pdfform
