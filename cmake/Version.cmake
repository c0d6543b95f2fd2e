# The version text `siegeball --version` prints: the project's version, and for a developer's
# build from a checkout what `git describe` says of it (read when CMake configures). A package
# says only the version it carries.
option(SIEGEBALL_VERSION_FROM_GIT "Add git describe to the version a build from a checkout prints" ON)
set(SIEGEBALL_VERSION_TEXT "${PROJECT_VERSION}")
find_package(Git QUIET)
if(SIEGEBALL_VERSION_FROM_GIT AND GIT_FOUND AND EXISTS "${PROJECT_SOURCE_DIR}/.git")
  execute_process(
    COMMAND ${GIT_EXECUTABLE} describe --tags --always --dirty
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE SIEGEBALL_GIT_DESCRIBE
    OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET
    RESULT_VARIABLE SIEGEBALL_GIT_RESULT)
  if(SIEGEBALL_GIT_RESULT EQUAL 0 AND SIEGEBALL_GIT_DESCRIBE)
    set(SIEGEBALL_VERSION_TEXT "${PROJECT_VERSION} (git ${SIEGEBALL_GIT_DESCRIBE})")
  endif()
endif()
