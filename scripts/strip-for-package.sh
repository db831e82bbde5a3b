#!/bin/sh
# The strip command of the Debian package's build: as Debian's own tools
# strip, the compiler's notes (.comment, .note) go as well.
exec strip --remove-section=.comment --remove-section=.note "$@"
