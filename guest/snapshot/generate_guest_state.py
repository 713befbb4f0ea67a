#!/usr/bin/env python3
"""Generates the guest state from its manifest.

One manifest row per guest global (guest/snapshot/state_manifest.tsv) and one
line per string literal (guest/core/literals.txt) become:

  guest/guest_state.h            declarations, one exported symbol per global
  guest_state_storage.cpp        the globals themselves
  guest_registration.cpp         aot_register_guest_state
  guest/guest_literals.h         the literal table, sorted by signed key
  state_snapshot_image.cpp       the snapshot writer and restore, straight-line
  state_descriptor_table.cpp     the packaged state descriptor
  guest_state_catalog.cpp        every global with its address, for tests
  guest/state_snapshot_layout.h  the image's size and counts
  guest_state_symbols.txt        every exported global's symbol, one a line

Ordering rules (all names compared byte by byte):
  registration  scalars by dotted name; arrays by (path, field); then the
                literals by string key read as a signed 32-bit integer
  image         image scalars by dotted name; then image collections by
                (path, field); entries back to back from byte 0
"""

import argparse
import json
import os
import re
import sys

FNV_BASIS = 0x811C9DC5
FNV_PRIME = 16777619

SCALAR_TYPES = {"i32", "f32", "bool"}
ARRAY_TYPES = {"i32", "f32", "bool", "u8"}
IMAGE_WIDTH = {"i32": 4, "f32": 4, "bool": 1, "u8": 1}
CXX_TYPE = {"i32": "int32_t", "bool": "int32_t", "f32": "float", "u8": "uint8_t"}
IDENTIFIER = re.compile(r"^[a-z][a-z0-9_]*$")
CXX_KEYWORDS = set("""
alignas alignof and and_eq asm auto bitand bitor bool break case catch char
char8_t char16_t char32_t class compl concept const consteval constexpr
constinit const_cast continue co_await co_return co_yield decltype default
delete do double dynamic_cast else enum explicit export extern false float for
friend goto if inline int long mutable namespace new noexcept not not_eq
nullptr operator or or_eq private protected public register reinterpret_cast
requires return short signed sizeof static static_assert static_cast struct
switch template this thread_local throw true try typedef typeid typename union
unsigned using virtual void volatile wchar_t while xor xor_eq""".split())

HEADER_NOTE = "// Generated from guest/snapshot/state_manifest.tsv by generate_guest_state.py. Do not edit.\n"


def fnv1a(data, value=FNV_BASIS):
    for byte in data:
        value = ((value ^ byte) * FNV_PRIME) & 0xFFFFFFFF
    return value


def signed32(value):
    return value - (1 << 32) if value >= (1 << 31) else value


def name_bytes(name):
    return name.encode("ascii")


class ManifestError(Exception):
    pass


class Global:
    """One guest global: a scalar, a plain array, a record column or a companion."""

    def __init__(self, name, kind, type_, capacity, interface, line):
        self.name = name
        self.kind = kind  # scalar | array | column | companion
        self.type = type_
        self.capacity = capacity
        self.interface = interface
        self.line = line
        self.initial = 0
        self.owner = None  # for a companion: its array or first column
        if kind == "column":
            self.path, _, self.field = name.rpartition(".")
        else:
            self.path, self.field = name, ""
        self.namespace = []
        self.identifier = ""

    @property
    def is_scalar(self):
        return self.kind in ("scalar", "companion")

    @property
    def symbol(self):
        prefix = "talvex_state_scalar__" if self.is_scalar else "talvex_state_array__"
        return prefix + self.name.replace(".", "__")

    @property
    def cxx_name(self):
        return "::" + "::".join(self.namespace + [self.identifier])

    def order_key(self):
        if self.is_scalar:
            return (name_bytes(self.name),)
        return (name_bytes(self.path), name_bytes(self.field))


def read_manifest(path):
    globals_ = []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            cells = line.split("\t")
            where = f"{path}:{number}"
            if len(cells) != 5:
                raise ManifestError(f"{where}: expected 5 tab-separated cells, found {len(cells)}")
            name, kind, type_, capacity, scope = cells
            if kind not in ("scalar", "array", "column"):
                raise ManifestError(f"{where}: unknown kind '{kind}'")
            if scope not in ("image", "interface"):
                raise ManifestError(f"{where}: unknown scope '{scope}'")
            if not capacity.isdigit() or int(capacity) < 1:
                raise ManifestError(f"{where}: capacity must be a positive integer")
            capacity = int(capacity)
            segments = name.split(".")
            for segment in segments:
                if not IDENTIFIER.match(segment) or segment in CXX_KEYWORDS:
                    raise ManifestError(f"{where}: '{segment}' is not a usable name segment")
            if kind == "scalar":
                if type_ not in SCALAR_TYPES:
                    raise ManifestError(f"{where}: a scalar is i32, f32 or bool")
                if capacity != 1:
                    raise ManifestError(f"{where}: a scalar has capacity 1")
                if segments[-1] in ("length", "max_length"):
                    raise ManifestError(f"{where}: length companions are derived, not listed")
            else:
                if type_ not in ARRAY_TYPES:
                    raise ManifestError(f"{where}: an array is i32, f32, bool or u8")
                if kind == "column" and len(segments) < 2:
                    raise ManifestError(f"{where}: a column is named <record>.<field>")
            globals_.append(Global(name, kind, type_, capacity, scope == "interface", where))
    return globals_


def add_companions(globals_):
    """Derives the .length/.max_length pair of every array path and record."""
    collections = {}
    for g in globals_:
        if g.kind == "scalar":
            continue
        first = collections.setdefault(g.path, g)
        if first is g:
            continue
        if g.kind != "column" or first.kind != "column":
            raise ManifestError(f"{g.line}: '{g.path}' is both a plain array and a record")
        if g.capacity != first.capacity or g.interface != first.interface:
            raise ManifestError(f"{g.line}: every column of '{g.path}' needs the same capacity and scope")
    companions = []
    for path, first in collections.items():
        for suffix, initial in (("length", 0), ("max_length", first.capacity)):
            companion = Global(f"{path}.{suffix}", "companion", "i32", 1, first.interface, first.line)
            companion.initial = initial
            companion.owner = first
            companions.append(companion)
    return globals_ + companions


def assign_cxx_names(globals_):
    """Dots become namespaces; a plain array's companions sit beside it as
    <array>_length and <array>_max_length, since the array's own name cannot
    also be a namespace."""
    for g in globals_:
        if g.kind == "companion" and g.owner.kind == "array":
            segments = g.owner.name.split(".")
            g.namespace = segments[:-1]
            g.identifier = segments[-1] + "_" + g.name.rpartition(".")[2]
        else:
            segments = g.name.split(".")
            g.namespace = segments[:-1]
            g.identifier = segments[-1]
    seen = {}
    namespaces = set()
    for g in globals_:
        full = tuple(g.namespace + [g.identifier])
        if full in seen:
            raise ManifestError(f"{g.line}: '{g.name}' and '{seen[full].name}' both become {g.cxx_name}")
        seen[full] = g
        for i in range(1, len(g.namespace) + 1):
            namespaces.add(tuple(g.namespace[:i]))
    for full, g in seen.items():
        if full in namespaces:
            raise ManifestError(f"{g.line}: '{g.name}' is also a namespace of other globals")
    symbols = {}
    for g in globals_:
        if g.symbol in symbols:
            raise ManifestError(f"{g.line}: '{g.name}' and '{symbols[g.symbol].name}' share symbol {g.symbol}")
        symbols[g.symbol] = g


def read_literals(path):
    texts = []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            text = json.loads(line)
            if not isinstance(text, str) or "\0" in text:
                raise ManifestError(f"{path}:{number}: expected one JSON string without NUL")
            texts.append(text)
    by_key = {}
    for text in texts:
        key = fnv1a(text.encode("utf-8"))
        if key in by_key:
            raise ManifestError(f"{path}: '{text}' and '{by_key[key]}' share key {key:#010x}")
        by_key[key] = text
    return sorted(texts, key=lambda t: signed32(fnv1a(t.encode("utf-8"))))


def cxx_string(text):
    out = []
    for byte in text.encode("utf-8"):
        ch = chr(byte)
        if ch in '"\\':
            out.append("\\" + ch)
        elif 0x20 <= byte < 0x7F and ch != "?":
            out.append(ch)
        else:
            out.append(f"\\{byte:03o}")
    return '"' + "".join(out) + '"'


# ---------------------------------------------------------------------------
# Layout

class ImageEntry:
    def __init__(self, g, offset):
        self.g = g
        self.offset = offset
        self.count = 1 if g.is_scalar else g.capacity
        self.width = IMAGE_WIDTH[g.type]

    @property
    def size(self):
        return self.count * self.width


def image_layout(globals_):
    scalars = sorted((g for g in globals_ if g.is_scalar and not g.interface), key=Global.order_key)
    collections = sorted((g for g in globals_ if not g.is_scalar and not g.interface), key=Global.order_key)
    entries = []
    offset = 0
    for g in scalars + collections:
        entry = ImageEntry(g, offset)
        entries.append(entry)
        offset += entry.size
    return entries, offset


# ---------------------------------------------------------------------------
# Writers

def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def by_namespace(globals_):
    return sorted(globals_, key=lambda g: (g.namespace, g.identifier))


def declaration(g):
    extent = "" if g.is_scalar else f"[{g.capacity}]"
    note = "  // bool" if g.type == "bool" else ""
    return f"extern {CXX_TYPE[g.type]} {g.identifier}{extent} __asm__(\"{g.symbol}\");{note}"


def emit_namespaced(globals_, render):
    lines = []
    current = None
    for g in by_namespace(globals_):
        if g.namespace != current:
            if current:
                lines.append(f"}}  // namespace {'::'.join(current)}")
                lines.append("")
            current = g.namespace
            if current:
                lines.append(f"namespace {'::'.join(current)} {{")
        lines.append(render(g))
    if current:
        lines.append(f"}}  // namespace {'::'.join(current)}")
    return "\n".join(lines) + "\n"


def gen_state_header(globals_):
    return (HEADER_NOTE +
            "// Every guest global, declared under its natural C++ name and exported\n"
            "// under its symbol talvex_state_scalar__<name> / talvex_state_array__<name>.\n"
            "// A bool is an int32_t cell holding 0 or 1.\n"
            "#pragma once\n\n#include <cstdint>\n\n" +
            emit_namespaced(globals_, declaration))


def gen_storage(globals_):
    def definition(g):
        if g.is_scalar:
            return f"{CXX_TYPE[g.type]} {g.identifier} = {g.initial};"
        return f"{CXX_TYPE[g.type]} {g.identifier}[{g.capacity}] = {{}};"
    return (HEADER_NOTE + "// Storage of every guest global: zero at start, but each .max_length\n"
            "// companion, which starts at its array's capacity.\n"
            '#include "guest/guest_state.h"\n\n' + emit_namespaced(globals_, definition))


def gen_registration(globals_, literals):
    lines = [HEADER_NOTE,
             "// The registration entry: binds every guest global and registers every",
             "// string literal in the runtime's key store, in a fixed order.",
             '#include "guest/app/registration.h"', "",
             "#include <string_view>", "",
             '#include "guest/guest_literals.h"',
             '#include "guest/guest_state.h"',
             '#include "runtime/key_store.h"',
             '#include "runtime/state_key.h"', "",
             "namespace {",
             "consteval uint32_t key(std::string_view name) { return talvex::fnv1a(name); }",
             "}  // namespace", "",
             "int32_t aot_register_guest_state(void) {"]
    scalars = sorted((g for g in globals_ if g.is_scalar), key=Global.order_key)
    arrays = sorted((g for g in globals_ if not g.is_scalar), key=Global.order_key)
    lines.append(f"  // {len(scalars)} scalars, by dotted name.")
    for g in scalars:
        bind = "aot_bind_f32_scalar" if g.type == "f32" else "aot_bind_i32_scalar"
        lines.append(f'  {bind}(key("{g.name}"), &{g.cxx_name});')
    lines.append(f"  // {len(arrays)} arrays, by (array or record, field).")
    for g in arrays:
        bind = {"f32": "aot_bind_f32_array", "u8": "aot_bind_u8_array"}.get(g.type, "aot_bind_i32_array")
        field = f'key("{g.field}")' if g.field else "0"
        lines.append(f'  {bind}(key("{g.path}"), {field}, {g.cxx_name}, {g.capacity});')
    lines.append(f"  // {len(literals)} literals, by signed string key.")
    lines.append("  aot_clear_literals();")
    for i in range(len(literals)):
        lines.append(f"  aot_register_literal(guest::kLiterals[{i}].key, guest::kLiterals[{i}].text);")
    lines.append("  return 0;")
    lines.append("}")
    return "\n".join(lines) + "\n"


def gen_literals_header(literals):
    lines = [HEADER_NOTE,
             "// The guest's string literals, sorted by string key read as a signed",
             "// 32-bit integer. Keys are computed here, while compiling.",
             "#pragma once", "",
             "#include <cstddef>",
             "#include <cstdint>",
             "#include <string_view>", "",
             '#include "runtime/state_key.h"', "",
             "namespace guest {", "",
             "struct Literal {",
             "  const char* text;",
             "  uint32_t length;",
             "  uint32_t key;",
             "};", "",
             "consteval Literal literal(std::string_view text) {",
             "  return Literal{text.data(), static_cast<uint32_t>(text.size()), talvex::fnv1a(text)};",
             "}", "",
             f"inline constexpr size_t kLiteralCount = {len(literals)};",
             "inline constexpr Literal kLiterals[kLiteralCount] = {"]
    for text in literals:
        lines.append(f"    literal({cxx_string(text)}),")
    lines += ["};", "", "}  // namespace guest"]
    return "\n".join(lines) + "\n"


# One state hash digests the domain text with its zero byte, then per
# element a 64-bit name length, the name, a type code and the element.
STATE_HASH_DOMAIN_BYTES = len("talvex.simulation-state.v1") + 1


def element_name_length(entry, index):
    """A scalar is known by its path, element i of a collection by
    path[i].field ("]." stands even when the field is empty)."""
    if entry.g.is_scalar:
        return len(entry.g.path)
    return len(entry.g.path) + 1 + len(str(index)) + 2 + len(entry.g.field)


def gen_layout_header(entries, size, globals_):
    scalars = [e for e in entries if e.g.is_scalar]
    elements = sum(e.count for e in entries)
    hashed = STATE_HASH_DOMAIN_BYTES + sum(
        8 + element_name_length(e, i) + 1 + e.width for e in entries for i in range(e.count))
    return (HEADER_NOTE + "// Size and counts of the state snapshot image.\n#pragma once\n\n#include <cstdint>\n\n"
            f"inline constexpr int32_t kStateSnapshotBytes = {size};\n"
            f"inline constexpr int32_t kStateSnapshotScalarBytes = {sum(e.size for e in scalars)};\n"
            f"inline constexpr uint64_t kStateSnapshotEntryCount = {len(entries)};\n"
            f"inline constexpr uint64_t kStateSnapshotScalarCount = {len(scalars)};\n"
            f"inline constexpr uint64_t kStateSnapshotElementCount = {elements};\n"
            f"// Bytes one state hash digests over this image's descriptor.\n"
            f"inline constexpr uint64_t kStateSnapshotHashedBytes = {hashed};\n"
            f"inline constexpr uint64_t kGuestGlobalCount = {len(globals_)};\n")


IMAGE_CHUNK = 64


def gen_image(entries):
    """Writer and restore, in image order. Each is cut into parts of at most
    IMAGE_CHUNK entries: the same straight-line steps, but in functions small
    enough for the optimiser to handle quickly."""
    def call(prefix, e):
        suffix = "" if e.g.is_scalar else "_array"
        return f"  {prefix}_{e.g.type}{suffix}(image + {e.offset}, {e.g.cxx_name});"
    chunks = [entries[i:i + IMAGE_CHUNK] for i in range(0, len(entries), IMAGE_CHUNK)]
    lines = [HEADER_NOTE,
             "// The state snapshot image: one step per scalar and one counted loop per",
             "// collection, in image order, at offsets fixed when the program is built.",
             '#include "guest/snapshot/snapshot_codec.h"',
             '#include "guest/guest_state.h"', "",
             "namespace {"]
    for prefix, image_type in (("put", "uint8_t*"), ("take", "const uint8_t*")):
        for number, chunk in enumerate(chunks):
            lines += ["", f"void {prefix}_part_{number}({image_type} image) {{"]
            lines += [call(prefix, e) for e in chunk]
            lines += ["}"]
    lines += ["", "}  // namespace", "", "void snapshot_write_image(uint8_t* image) {"]
    lines += [f"  put_part_{n}(image);" for n in range(len(chunks))]
    lines += ["}", "", "void snapshot_restore_image(const uint8_t* image) {"]
    lines += [f"  take_part_{n}(image);" for n in range(len(chunks))]
    lines += ["}"]
    return "\n".join(lines) + "\n"


def gen_descriptor(entries, size):
    lines = [HEADER_NOTE,
             "// The packaged state descriptor: the image's layout as data.",
             '#include "guest/snapshot/state_snapshot.h"', "",
             "namespace {", "",
             f"constexpr StateDescriptorEntry kEntries[{len(entries)}] = {{"]
    for e in entries:
        kind = "scalar" if e.g.is_scalar else "collection"
        lines.append(f'    {{"{kind}", "{e.g.path}", "{e.g.field}", "{e.g.type}", {e.offset}, {e.count}, {e.width}}},')
    lines += ["};", "", "}  // namespace", "",
              f"const StateDescriptor packaged_state_descriptor = {{{size}, kEntries, {len(entries)}}};"]
    return "\n".join(lines) + "\n"


def gen_catalog(globals_, entries):
    offsets = {id(e.g): e.offset for e in entries}
    lines = [HEADER_NOTE,
             "// Every guest global with its address, for checks over the whole state.",
             '#include "guest/snapshot/guest_state_catalog.h"', "",
             '#include "guest/guest_state.h"', "",
             f"const GuestGlobalInfo guest_state_catalog[{len(globals_)}] = {{"]
    for g in sorted(globals_, key=lambda g: g.symbol):
        address = f"&{g.cxx_name}" if g.is_scalar else g.cxx_name
        lines.append(f'    {{"{g.name}", "{g.symbol}", "{g.kind}", "{g.type}", {g.capacity}, '
                     f'{"true" if g.interface else "false"}, {g.initial}, {offsets.get(id(g), -1)}, {address}}},')
    lines += ["};", f"const size_t guest_state_catalog_size = {len(globals_)};"]
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--manifest", required=True)
    parser.add_argument("--literals", required=True)
    parser.add_argument("--out", required=True, help="output folder")
    args = parser.parse_args()
    try:
        globals_ = add_companions(read_manifest(args.manifest))
        assign_cxx_names(globals_)
        literals = read_literals(args.literals)
    except (ManifestError, ValueError) as error:
        print(f"generate_guest_state: {error}", file=sys.stderr)
        return 1
    entries, size = image_layout(globals_)

    header_dir = os.path.join(args.out, "guest")
    os.makedirs(header_dir, exist_ok=True)
    outputs = {
        os.path.join(header_dir, "guest_state.h"): gen_state_header(globals_),
        os.path.join(header_dir, "guest_literals.h"): gen_literals_header(literals),
        os.path.join(header_dir, "state_snapshot_layout.h"): gen_layout_header(entries, size, globals_),
        os.path.join(args.out, "guest_state_storage.cpp"): gen_storage(globals_),
        os.path.join(args.out, "guest_registration.cpp"): gen_registration(globals_, literals),
        os.path.join(args.out, "state_snapshot_image.cpp"): gen_image(entries),
        os.path.join(args.out, "state_descriptor_table.cpp"): gen_descriptor(entries, size),
        os.path.join(args.out, "guest_state_catalog.cpp"): gen_catalog(globals_, entries),
        os.path.join(args.out, "guest_state_symbols.txt"): "".join(g.symbol + "\n" for g in sorted(globals_, key=lambda g: g.symbol)),
    }
    for path, text in outputs.items():
        write_if_changed(path, text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
