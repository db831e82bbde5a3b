# What the Wine case scripts share, sourced by them: the tally of the cases
# and the registry through Wine's reg.

passed=0
failed=0
pass() { passed=$((passed + 1)); echo "PASS $1"; }
fail() { failed=$((failed + 1)); echo "FAIL $1: $2"; }
# Case $1 passes when the texts $2 (expected) and $3 are the same.
expect_equal() {
  if [ "$2" = "$3" ]; then
    pass "$1"
  else
    fail "$1" "differs"
    diff <(printf '%s\n' "$2") <(printf '%s\n' "$3") | sed 's/^/    /'
  fi
}
# Prints the tally; the status is 0 when no case failed.
finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}

reg_set_value() { wine reg add "$1" /v "$2" /d "$3" /f >/dev/null 2>&1; }
reg_set_default() { wine reg add "$1" /ve /d "$2" /f >/dev/null 2>&1; }
reg_remove() { wine reg delete "$1" /f >/dev/null 2>&1 || true; }
# Every key and value under $1, as text: reg writes the OEM code page (852),
# names the default value in Czech, and a key without values only by its
# subkeys. Nothing for a missing key.
reg_dump() {
  wine reg query "$1" /s 2>/dev/null | iconv -f CP852 -t UTF-8 | tr -d '\r' |
    sed -e '/^$/d' -e '/^reg: /d' -e 's/^    (výchozí)    /    (Default)    /'
}
