# Run after the module is linked (cmake -P): writes the service worker into
# SITE and packs SITE into the release archive ARCHIVE, rooted at ROOT.
#   SITE, VERSION, WORKER_IN, EPOCH, ARCHIVE, ROOT
file(REMOVE ${SITE}/sw.js)
file(GLOB _files RELATIVE ${SITE} ${SITE}/*)
list(SORT _files)
# The cache's name: the release and a digest of every file it holds, so that
# a rebuild with other contents installs as a new release too.
set(_digests "")
set(FILES "\"./\"")
foreach(_file IN LISTS _files)
    file(SHA256 ${SITE}/${_file} _digest)
    string(APPEND _digests "${_digest} ${_file}\n")
    string(APPEND FILES ", \"${_file}\"")
endforeach()
string(SHA256 _all "${_digests}")
string(SUBSTRING ${_all} 0 12 _short)
set(CACHE_NAME "${VERSION}-${_short}")
configure_file(${WORKER_IN} ${SITE}/sw.js @ONLY)

# The archive: names sorted, one owner, one time, fixed modes, so that two
# builds of one source give the same bytes.
find_program(_tar tar REQUIRED)
find_program(_xz xz REQUIRED)
get_filename_component(_parent ${SITE} DIRECTORY)
get_filename_component(_name ${SITE} NAME)
execute_process(
    COMMAND ${_tar} --create --file=- --sort=name --format=gnu --owner=0 --group=0
            --numeric-owner --mode=u=rwX,go=rX --mtime=@${EPOCH}
            --transform=s,^${_name},${ROOT}, -C ${_parent} ${_name}
    COMMAND ${_xz} -9 --threads=1 --check=crc64
    OUTPUT_FILE ${ARCHIVE}
    RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
    message(FATAL_ERROR "cannot pack ${SITE}")
endif()
