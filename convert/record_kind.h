// The kinds of record of a data file, and how a record's kind follows from
// the flags the record parser leaves on the document (CXmlDoc).
//
// The parser's flags that make a kind (all members of CXmlDoc):
//   m_bSkipRecord   set by ParseRecord for an empty record outside a value;
//   m_bInValue      set by ParseFieldStart when the record does not end with
//                   a quote (the value goes on), cleared by ContinueValue
//                   at the record that ends it;
//   m_bValueMiddle  set by ContinueValue for a record inside an open value;
//   m_bValueEnds    set by ContinueValue for the record that ends it.
// The writer clears m_bValueMiddle and m_bValueEnds when it writes a closing
// record, and all three value flags when the records end inside a value
// (CloseOpenValue).
//
// A new kind of record touches these files:
//   1. here: a value of RecordKind, and the flags that make it in
//      RecordKindOf (and the table above it);
//   2. convert/record_parser.cpp: the parser sets those flags for the
//      records of the new kind (ParseRecord, ParseFieldStart or
//      ContinueValue);
//   3. convert/xmldoc.h and convert/xmldoc.cpp, only when the four flags
//      cannot tell the kind: a new flag member, set FALSE in the
//      constructor and passed by RecordKindNow to RecordKindOf;
//   4. convert/xfdf_writer.cpp: what WriteRecord writes for the kind (the
//      compiler names this switch, which handles every value), and which
//      flags it clears afterwards;
//   5. the tests: the table of RecordKindFromTheFlags and the records of
//      RecordKindNow in tests/convert/parser_test.cpp, the cases of
//      FieldsByRecordKind in tests/convert/writer_test.cpp, and a data file
//      with the XFDF file it must give, written by hand by
//      tests/data/make_documents.py (every NAME.txt with a NAME.xfdf there
//      is a case of tests/convert/documents_test.cpp).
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
