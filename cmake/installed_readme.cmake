# The README as the Debian package installs it (cmake -P, with INPUT and
# OUTPUT): its links lead only to files the package ships. The picture of
# the example goes along beside it; the licence is in the copyright file;
# the documents of the source tree are named as such, without a link.
file(READ ${INPUT} text)
string(REPLACE "[LICENSE](LICENSE)" "[copyright](copyright)" text "${text}")
string(REGEX REPLACE "\\[(docs/[a-z]+\\.md|fuzz/README\\.md)\\]\\([^)]*\\)" "\\1 of pdfform's source" text "${text}")
file(WRITE ${OUTPUT} "${text}")
