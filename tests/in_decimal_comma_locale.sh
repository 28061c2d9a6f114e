#!/bin/sh
# sh in_decimal_comma_locale.sh <locale> <program> [argument ...]
# Runs a test program as on a desktop whose language writes a decimal comma:
# LANG and LC_ALL name the locale, which the Qt application object puts in
# force. Fails at once when the C library lacks the locale (scripts/deps.sh
# makes it), so that a missing locale never passes for a kept point.
locale=$1
shift
if [ "$(LC_ALL=$locale locale decimal_point 2>/dev/null)" != "," ]; then
  echo "the locale $locale with its decimal comma is not available (scripts/deps.sh makes it)" >&2
  exit 1
fi
LANG=$locale LC_ALL=$locale exec "$@"
