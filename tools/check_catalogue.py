#!/usr/bin/env python3
"""Fails when a Korean text of the program has no English translation.

Every string literal in the sources that contains Hangul must pass through _T or N_ (so it is
extracted into the catalogue template), and every extracted text must have a finished
translation in locale/en-US.po. The build-time skin painter (tools/) is left out: it paints
its captions into the Korean and the English sheets itself.
"""
import re
import subprocess
import sys
import tempfile
from pathlib import Path

HANGUL = re.compile(r"[\uac00-\ud7a3\u1100-\u11ff\u3130-\u318f]")
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
SOURCE_DIRS = ["app", "audio", "skin", "windows", "options", "services"]


# Korean that is not interface text: a font's family name, and the Korean values the desktop
# entry and the file-type definitions carry for desktops in Korean.
NOT_INTERFACE_TEXT = {
    "돋움",
    "음악 플레이어",
    "음악 파일과 폴더, 오디오 CD, 인터넷 라디오를 재생합니다",
    "재생목록에 추가",
    "바로 재생",
}
NOT_INTERFACE_FILES = {"options/FileTypes.cpp"}


def po_entries(path):
    """msgid -> (msgstr, fuzzy) of a .po or .pot file."""
    entries, msgid, msgstr, fuzzy, field = {}, None, None, False, None

    def flush():
        if msgid is not None:
            entries[msgid] = (msgstr or "", fuzzy)

    for line in Path(path).read_text(encoding="utf-8").splitlines():
        line = line.strip()
        if line.startswith("#,"):
            fuzzy = "fuzzy" in line
        elif line.startswith("msgid "):
            flush()
            msgid, msgstr, field = unquote(line[6:]), None, "id"
        elif line.startswith("msgstr "):
            msgstr, field = unquote(line[7:]), "str"
        elif line.startswith('"'):
            if field == "id":
                msgid += unquote(line)
            elif field == "str":
                msgstr += unquote(line)
        elif not line:
            flush()
            msgid, msgstr, fuzzy, field = None, None, False, None
    flush()
    return entries


def unquote(text):
    return bytes(text.strip()[1:-1], "utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    with tempfile.TemporaryDirectory() as tmp:
        pot = Path(tmp) / "sorabi.pot"
        subprocess.run([str(root / "tools/extract_messages.sh"), str(root), str(pot)],
                       check=True, stderr=subprocess.DEVNULL)
        extracted = set(po_entries(pot)) - {""}
    english = po_entries(root / "locale/en-US.po")

    problems = []
    for directory in SOURCE_DIRS:
        for path in sorted((root / directory).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            if str(path.relative_to(root)) in NOT_INTERFACE_FILES:
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            # Adjacent literals split over lines are one text, as the compiler sees them.
            text = re.sub(r'"[ \t]*\n[ \t]*"', "", text)
            for number, line in enumerate(text.splitlines(), 1):
                if line.lstrip().startswith("//"):
                    continue
                for match in LITERAL.finditer(line):
                    literal = match.group(1)
                    if (HANGUL.search(literal) and literal not in extracted and
                            literal not in NOT_INTERFACE_TEXT):
                        problems.append(f"{path.relative_to(root)}:{number}: not marked for "
                                        f"translation: \"{literal}\"")
    for msgid in sorted(extracted):
        translation, fuzzy = english.get(msgid, ("", False))
        if not translation or fuzzy:
            problems.append(f"locale/en-US.po: no English for \"{msgid}\"")
    for problem in problems:
        print(problem)
    print(f"{len(extracted)} texts checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
