# Every dependency comes from a Debian 12 package (scripts/install-deps); nothing is downloaded.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(Bullet REQUIRED)
find_package(SDL2 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
find_path(STB_INCLUDE_DIR stb_image_write.h PATH_SUFFIXES stb REQUIRED)

add_library(siegeball_bullet INTERFACE)
target_include_directories(siegeball_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(siegeball_bullet INTERFACE ${BULLET_LIBRARIES})

add_library(siegeball_stb INTERFACE)
target_include_directories(siegeball_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})

if(SIEGEBALL_TESTS)
  find_package(GTest REQUIRED)
endif()
if(SIEGEBALL_BENCH)
  find_package(benchmark REQUIRED)
endif()
