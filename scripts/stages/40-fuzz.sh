#!/bin/bash
# The fuzz targets under AddressSanitizer and UndefinedBehaviorSanitizer:
# each replays its regression inputs, then fuzzes for FUZZ_SECONDS (60 by
# default). Any finding fails the stage.
set -euo pipefail
cd "$(dirname "$0")/../.."
FUZZ_SECONDS="${FUZZ_SECONDS:-60}" bash fuzz/run.sh
