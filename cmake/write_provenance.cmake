# Writes ROOT/talvex_provenance.json: every file under ROOT with its size and
# SHA-256, in path order, as one line of JSON (no trailing newline, so the
# program logs it as one line).
#   cmake -DROOT=<asset root> -P write_provenance.cmake
file(GLOB_RECURSE files RELATIVE ${ROOT} LIST_DIRECTORIES false ${ROOT}/*)
list(REMOVE_ITEM files talvex_provenance.json)
list(SORT files)
set(entries "")
foreach(relative IN LISTS files)
  file(SHA256 ${ROOT}/${relative} digest)
  file(SIZE ${ROOT}/${relative} size)
  string(REPLACE "\\" "\\\\" name "${relative}")
  string(REPLACE "\"" "\\\"" name "${name}")
  list(APPEND entries "{\"path\":\"${name}\",\"bytes\":${size},\"sha256\":\"${digest}\"}")
endforeach()
list(JOIN entries "," joined)
file(WRITE ${ROOT}/talvex_provenance.json
  "{\"package\":\"quilby_and_reruruv\",\"files\":[${joined}]}")
