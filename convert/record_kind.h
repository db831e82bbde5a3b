// The kinds of record of a data file, and how a record's kind follows from
// the flags the record parser leaves on the document (CXmlDoc). A new kind
// is added here, with its flags in RecordKindOf; the compiler then names
// every switch that must handle it (the writer's, in xfdf_writer.cpp).
#pragma once

enum class RecordKind {
    skipped,     // an empty record while no value is open: nothing is written
    complete,    // starts a field and closes its value
    opening,     // starts a field and leaves its value open
    continuing,  // goes on with the open value, without closing it
    closing,     // closes the open value
    // Flags the parser never leaves (a value both open and closed, or a
    // middle without an open value): nothing is written, nothing changes.
    inconsistent,
};

// The kind of the record the parser has just read, from its flags:
//   skipped       skip
//   complete      !inValue, !middle, !ends
//   opening        inValue, !middle, !ends
//   continuing     inValue,  middle, !ends
//   closing       !inValue,  either,  ends
//   inconsistent   anything else
constexpr RecordKind RecordKindOf(bool skip, bool inValue, bool middle, bool ends) {
    if (skip) return RecordKind::skipped;
    if (ends) return inValue ? RecordKind::inconsistent : RecordKind::closing;
    if (inValue) return middle ? RecordKind::continuing : RecordKind::opening;
    return middle ? RecordKind::inconsistent : RecordKind::complete;
}
