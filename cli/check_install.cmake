# Installs the build into a scratch prefix and checks that the command-line program, its
# manual page and its bash completion are where a system looks for them, and that the
# installed program runs:
#   cmake -DBUILD_DIR=<build> -DPREFIX=<scratch prefix> -P cli/check_install.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(path
    bin/korva77-cli
    share/man/man1/korva77-cli.1
    share/bash-completion/completions/korva77-cli)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
execute_process(COMMAND "${PREFIX}/bin/korva77-cli" --version
                RESULT_VARIABLE result OUTPUT_VARIABLE version)
if(NOT result EQUAL 0 OR NOT version MATCHES "^korva77-cli [0-9]")
  message(FATAL_ERROR "the installed korva77-cli does not run: ${result} ${version}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
