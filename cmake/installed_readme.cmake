# The README as the Debian package installs it (cmake -P, with INPUT and
# OUTPUT): its links lead only to files the package ships. The picture of
# the example goes along beside it; the licence is in the copyright file;
# the documents of the source tree are named as such, without a link. The
# lines for building from the source tree (between the comments
# source-tree and /source-tree) are left out: the package's reader has the
# programs already.
file(READ ${INPUT} text)
string(FIND "${text}" "<!-- source-tree -->\n" from)
string(FIND "${text}" "<!-- /source-tree -->\n" to)
if(from EQUAL -1 OR to LESS from)
  message(FATAL_ERROR "${INPUT}: no lines between <!-- source-tree --> and <!-- /source-tree -->")
endif()
string(LENGTH "<!-- /source-tree -->\n" end_length)
math(EXPR to "${to} + ${end_length}")
string(SUBSTRING "${text}" 0 ${from} before)
string(SUBSTRING "${text}" ${to} -1 after)
string(REGEX REPLACE "\n+$" "\n" before "${before}")
set(text "${before}${after}")
string(REPLACE "[LICENSE](LICENSE)" "[copyright](copyright)" text "${text}")
string(REGEX REPLACE "\\[(docs/[a-z]+\\.md|fuzz/README\\.md)\\]\\([^)]*\\)" "\\1 of pdfform's source" text "${text}")
file(WRITE ${OUTPUT} "${text}")
