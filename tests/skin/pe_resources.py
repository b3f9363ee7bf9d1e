#!/usr/bin/env python3
"""Lists the resources of a PE module with pefile, an independent reader.

Prints one JSON object: the optional-header kind, whether the stored checksum matches the
one pefile computes, and every resource as [type, name, language, size, sha1 of the data].
"""
import hashlib
import json
import sys

import pefile


def label(entry):
    return str(entry.name) if entry.name is not None else "#%d" % entry.id


def main(path):
    pe = pefile.PE(path)
    out = {
        "magic": pe.OPTIONAL_HEADER.Magic,
        "machine": pe.FILE_HEADER.Machine,
        "dll": bool(pe.FILE_HEADER.Characteristics & 0x2000),
        "checksum_ok": pe.OPTIONAL_HEADER.CheckSum == pe.generate_checksum(),
        "sections": [s.Name.rstrip(b"\0").decode() for s in pe.sections],
        "resources": [],
    }
    for rtype in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        for rname in rtype.directory.entries:
            for lang in rname.directory.entries:
                data = pe.get_data(lang.data.struct.OffsetToData, lang.data.struct.Size)
                out["resources"].append([label(rtype), label(rname), lang.id, len(data),
                                         hashlib.sha1(data).hexdigest()])
    print(json.dumps(out))


if __name__ == "__main__":
    main(sys.argv[1])
