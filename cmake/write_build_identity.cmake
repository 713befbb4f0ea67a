# Writes the packaged identity's source from its template: the build's
# release tag and its source, state-layout, compiler-layout and
# asset-manifest digests. Run with cmake -P and:
#   TEMPLATE         runtime/replay/packaged_identity.cpp.in
#   OUT              the source to write (left alone when unchanged)
#   ROOT             the source tree
#   SOURCE_DIRS      folders (and files) of ROOT whose files make the source
#   LAYOUT           the generated state descriptor table
#   PROVENANCE       the asset root's talvex_provenance.json
#   COMPILER_LAYOUT  a text naming the compiler, target and guest options
#   VERSION          the toolchain and runtime version
#
# source_sha256 is the SHA-256 of a sha256sum-style listing ("<digest>  <path>"
# a line, sorted by path) of every file under SOURCE_DIRS; the state layout
# and the asset manifest are the SHA-256 of their files; the release tag is
# the version and the first 12 digits of the source digest, so it needs
# nothing but the tree.
set(files "")
foreach(entry IN LISTS SOURCE_DIRS)
  if(IS_DIRECTORY "${ROOT}/${entry}")
    file(GLOB_RECURSE found RELATIVE "${ROOT}" "${ROOT}/${entry}/*")
    list(APPEND files ${found})
  else()
    list(APPEND files "${entry}")
  endif()
endforeach()
list(SORT files)
set(listing "")
foreach(path IN LISTS files)
  file(SHA256 "${ROOT}/${path}" digest)
  string(APPEND listing "${digest}  ${path}\n")
endforeach()
string(SHA256 SOURCE_SHA256 "${listing}")
file(SHA256 "${LAYOUT}" STATE_LAYOUT_SHA256)
file(SHA256 "${PROVENANCE}" ASSET_MANIFEST_SHA256)
string(SHA256 COMPILER_LAYOUT_SHA256 "${COMPILER_LAYOUT}")
string(SUBSTRING "${SOURCE_SHA256}" 0 12 source_prefix)
set(RELEASE_ID "${VERSION}+src.${source_prefix}")
configure_file("${TEMPLATE}" "${OUT}" @ONLY)
