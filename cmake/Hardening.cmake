# Build-time hardening for release-type builds (Release, RelWithDebInfo,
# MinSizeRel): a position-independent executable, full RELRO with immediate
# binding, stack protector on functions with arrays or address-taken locals,
# stack clash and control-flow protection, and fortified libc calls.
#
# _FORTIFY_SOURCE needs the optimiser, so it is left out of builds without
# optimisation (the Debug sanitizer build), where glibc would warn about it.
# Level 3 (GCC 12 and later) checks copies whose size is only known at run
# time as well; at level 2 every copy in the guide has a size the compiler can
# prove safe, so none is checked and the executable shows no fortified call.
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# The fortify level, which the hardening test also compiles its probe with.
set(QUORVANE_FORTIFY_LEVEL 3)
set(QUORVANE_FORTIFY_FLAGS "-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=${QUORVANE_FORTIFY_LEVEL}")
set(_quorvane_release_type "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
add_compile_options(
    "$<${_quorvane_release_type}:-fstack-protector-strong>"
    "$<${_quorvane_release_type}:-U_FORTIFY_SOURCE>"
    "$<${_quorvane_release_type}:-D_FORTIFY_SOURCE=${QUORVANE_FORTIFY_LEVEL}>"
    "$<${_quorvane_release_type}:-fstack-clash-protection>"
    "$<${_quorvane_release_type}:-fcf-protection>")
set(_quorvane_executable "$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>")
add_link_options(
    "$<$<AND:${_quorvane_release_type},${_quorvane_executable}>:-pie>"
    "$<${_quorvane_release_type}:LINKER:-z,relro,-z,now>")
unset(_quorvane_executable)
unset(_quorvane_release_type)
