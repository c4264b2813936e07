# tubalon --help and --version answer on standard output at once, without a display and
# whatever platform the environment names, and open no window.
# -DPROGRAM=<tubalon> -DVERSION=<project version>
foreach(case "--help|^usage: tubalon \\[CASE\\.cdp\\]\n.*tubalon --help . --version\n"
             "-h|^usage: tubalon \\[CASE\\.cdp\\]\n"
             "--version|^tubalon ${VERSION}\n$")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 option)
  list(GET parts 1 out_re)
  foreach(platform "" xcb wayland)
    set(env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM)
    if(platform)
      list(APPEND env QT_QPA_PLATFORM=${platform})
    endif()
    string(TIMESTAMP start "%s")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} ${PROGRAM} ${option}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 10)
    string(TIMESTAMP end "%s")
    math(EXPR seconds "${end} - ${start}")
    if(NOT rc EQUAL 0 OR NOT out MATCHES "${out_re}" OR NOT err STREQUAL "" OR seconds GREATER 3)
      message(SEND_ERROR "tubalon ${option} (platform '${platform}'): exit ${rc} after "
                         "${seconds} s\nstdout:\n${out}\nstderr:\n${err}")
    endif()
  endforeach()
endforeach()
