#!/usr/bin/env bash
# Extracts every text passed through _T or N_ from the sources into a .pot file and merges it
# into the translations. Usage: extract_messages.sh SOURCE_DIR OUTPUT_POT [--merge]
set -euo pipefail
src="$1"
pot="$2"
cd "$src"
mapfile -t files < <(find app audio skin windows options services -name '*.cpp' -o -name '*.h' | sort)
xgettext --from-code=UTF-8 --language=C++ --keyword=_T --keyword=N_ --add-location=file \
    --package-name=Sorabi --msgid-bugs-address=sorabi --sort-by-file -o "$pot" "${files[@]}"
if [ "${3:-}" = "--merge" ]; then
    for po in locale/*.po; do
        msgmerge --quiet --update --backup=none --no-fuzzy-matching "$po" "$pot"
    done
fi
